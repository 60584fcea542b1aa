#include "tables/Table.h"

namespace Arvelin {

cTable::~cTable() = default;

bool cBaseTable::useEncryptTable = true;

namespace {
// Ends on its first step and does nothing.
class EmptyRoutine final : public IStepRoutine {
 public:
  bool MoveNext() override { return false; }
  StepRoutinePtr Current() const override { return nullptr; }
};
}  // namespace

StepRoutinePtr cBaseTable::LoadAsync() { return std::make_shared<EmptyRoutine>(); }

}  // namespace Arvelin
