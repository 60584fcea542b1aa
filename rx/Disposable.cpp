/*
 * Runs a cancel action at most once, even when that action calls back into its own handle or
 * composite.
 */
#include "rx/Disposable.h"

namespace rx {

namespace {

class ActionDisposable final : public IDisposable {
 public:
  explicit ActionDisposable(std::function<void()> action) : action_(std::move(action)) {}
  void Dispose() override {
    if (disposed_) return;
    // Set before the call, so an action disposing its own handle returns at the check above.
    disposed_ = true;
    auto action = std::move(action_);
    action_ = nullptr;
    if (action) action();
  }
  bool IsDisposed() const override { return disposed_; }

 private:
  std::function<void()> action_;
  bool disposed_ = false;
};

}  // namespace

Disposable Disposable::Create(std::function<void()> onDispose) {
  return Disposable(std::make_shared<ActionDisposable>(std::move(onDispose)));
}

void CompositeDisposable::Add(Disposable d) {
  if (disposed_) {
    d.Dispose();
    return;
  }
  // Keep the list from growing with handles that finished on their own.
  if (items_.size() >= 16 && items_.size() == items_.capacity()) {
    std::erase_if(items_, [](const Disposable& x) { return x.IsDisposed(); });
  }
  items_.push_back(std::move(d));
}

void CompositeDisposable::Clear() {
  // Detached first, so an action calling Add cannot invalidate the loop.
  auto items = std::move(items_);
  items_.clear();
  for (auto& d : items) d.Dispose();
}

void CompositeDisposable::Dispose() {
  if (disposed_) return;
  // Set before Clear, so handles added by those actions are disposed, not kept.
  disposed_ = true;
  Clear();
}

}  // namespace rx
