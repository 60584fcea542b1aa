#include "tables/TableLoadRoutine.h"

#include "tables/TableAssetSource.h"

namespace Arvelin {

namespace {
// What a missing asset source delivers: no asset, at once.
class NoAsset final : public IStepRoutine {
 public:
  explicit NoAsset(std::function<void(TextAssetPtr)> assign) : assign_(std::move(assign)) {}
  bool MoveNext() override {
    if (assign_) {
      auto a = std::move(assign_);
      assign_ = nullptr;
      a(nullptr);
    }
    return false;
  }
  StepRoutinePtr Current() const override { return nullptr; }

 private:
  std::function<void(TextAssetPtr)> assign_;
};
}  // namespace

bool TableLoadRoutine::MoveNext() {
  if (step_ == 0) {
    step_ = -1;
    closure_ = std::make_shared<TableLoadClosure>();
    if (!hasStore_()) table_->New();
    closure_->tableTextAsset = nullptr;
    fileName_ = table_->FileName();
    auto closure = closure_;
    std::function<void(TextAssetPtr)> assign = [closure](TextAssetPtr asset) { closure->Assign(std::move(asset)); };
    ITableAssetSource* source = TableAssetSource();
    current_ = source ? source->LoadAssetAsync(fileName_, std::move(assign)) : std::make_shared<NoAsset>(std::move(assign));
    step_ = 1;
    return true;
  }
  if (step_ == 1) {
    step_ = -1;
    if (IsAlive(closure_->tableTextAsset)) {
      table_->IsLoaded(table_->Parse(closure_->tableTextAsset));
      if (ITableAssetSource* source = TableAssetSource()) source->ReleaseAsset(fileName_, false);
    }
    return false;
  }
  return false;
}

}  // namespace Arvelin
