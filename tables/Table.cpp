/*
 * Gives the table bases their out-of-line parts: a base table's load is a shared routine with no
 * work in it.
 */
#include "tables/Table.h"

#include "runtime/Exceptions.h"

namespace Arvelin {

cTable::~cTable() = default;

bool cBaseTable::useEncryptTable = true;

namespace {
class EmptyRoutine final : public engine::IStepRoutine {
 public:
  bool MoveNext() override { return false; }
  // The value stays default-constructed, since MoveNext ends at once and sets nothing.
  const engine::StepValue& Current() const override { return current_; }
  void Reset() override { throw runtime::NotSupportedException("Specified method is not supported."); }
  void Dispose() override {}

 private:
  engine::StepValue current_;
};
}  // namespace

StepRoutinePtr cBaseTable::LoadAsync() { return std::make_shared<EmptyRoutine>(); }

}  // namespace Arvelin
