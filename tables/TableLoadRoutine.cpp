/*
 * Loads one table in two advances: the first starts the asset request and offers it as the current
 * value, the second parses what arrived.
 */
#include "tables/TableLoadRoutine.h"

#include "framework/BaseAssetManager.h"
#include "runtime/Exceptions.h"

namespace Arvelin {

void TableLoadRoutine::Reset() { throw runtime::NotSupportedException("Specified method is not supported."); }

bool TableLoadRoutine::MoveNext() {
  if (step_ == 0) {
    // Set before the work, so that after an exception the next call returns false instead of
    // repeating the step.
    step_ = -1;
    closure_ = std::make_shared<TableLoadClosure>();
    if (!hasStore_()) table_->New();
    closure_->tableTextAsset = nullptr;
    fileName_ = table_->FileName();
    // The callback's own share keeps the closure alive for a delivery after the routine is gone.
    auto closure = closure_;
    std::function<void(engine::TextAsset*)> assign = [closure](engine::TextAsset* asset) { closure->Assign(asset); };
    current_ = engine::StepValue(BaseAssetManager::LoadAssetAsync<engine::TextAsset>(fileName_, std::move(assign)));
    step_ = 1;
    return true;
  }
  if (step_ == 1) {
    step_ = -1;
    if (engine::TextAsset* asset = closure_->tableTextAsset.Get()) {
      table_->IsLoaded(table_->Parse(asset));
      BaseAssetManager::ReleaseAsset(fileName_, false);
    }
    return false;
  }
  return false;
}

}  // namespace Arvelin
