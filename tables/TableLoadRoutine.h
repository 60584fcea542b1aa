#pragma once
// The routine a table's LoadAsync returns: fetch the text asset named by the
// table's FileName through the asset manager, parse it into the table, record
// the outcome in IsLoaded and release the asset by the same key.
#include <functional>

#include "engine/Ref.h"
#include "tables/Table.h"

namespace Arvelin {

// Receives the delivered asset; shared by the routine and the request's callback.
struct TableLoadClosure {
  engine::Ref<engine::TextAsset> tableTextAsset;
  void Assign(engine::TextAsset* asset) { tableTextAsset = asset; }
};

class TableLoadRoutine final : public engine::IStepRoutine {
 public:
  // hasStore answers whether the table has a record store at the moment.
  TableLoadRoutine(cBaseTable* table, std::function<bool()> hasStore)
      : table_(table), hasStore_(std::move(hasStore)) {}
  bool MoveNext() override;
  // Null before the first advance, then the asset request's routine.
  const engine::StepValue& Current() const override { return current_; }
  void Reset() override;  // not supported
  void Dispose() override {}
  int Step() const { return step_; }

 private:
  int step_ = 0;
  engine::StepValue current_;
  cBaseTable* table_;
  std::function<bool()> hasStore_;
  std::shared_ptr<TableLoadClosure> closure_;
  std::string fileName_;
};

}  // namespace Arvelin
