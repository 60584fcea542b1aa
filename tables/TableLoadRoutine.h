#pragma once
// The routine a table's LoadAsync returns: fetch the text asset named by the
// table's FileName, parse it into the table, record the outcome in IsLoaded and
// release the asset by the same key.
#include <functional>

#include "tables/Table.h"

namespace Arvelin {

// Receives the delivered asset; shared by the routine and the request's callback.
struct TableLoadClosure {
  TextAssetPtr tableTextAsset;
  void Assign(TextAssetPtr asset) { tableTextAsset = std::move(asset); }
};

class TableLoadRoutine final : public IStepRoutine {
 public:
  // hasStore answers whether the table has a record store at the moment.
  TableLoadRoutine(cBaseTable* table, std::function<bool()> hasStore)
      : table_(table), hasStore_(std::move(hasStore)) {}
  bool MoveNext() override;
  StepRoutinePtr Current() const override { return current_; }
  int Step() const { return step_; }

 private:
  int step_ = 0;
  StepRoutinePtr current_;
  cBaseTable* table_;
  std::function<bool()> hasStore_;
  std::shared_ptr<TableLoadClosure> closure_;
  std::string fileName_;
};

}  // namespace Arvelin
