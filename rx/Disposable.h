#pragma once
// Subscription handles. Disposing cancels what the handle stands for;
// disposing again, or after the thing has finished, does nothing.
#include <functional>
#include <memory>
#include <vector>

namespace rx {

class IDisposable {
 public:
  virtual ~IDisposable() = default;
  virtual void Dispose() = 0;
  virtual bool IsDisposed() const = 0;
};

// A shared handle; copies refer to the same subscription. An empty handle
// counts as already disposed.
class Disposable {
 public:
  Disposable() = default;
  explicit Disposable(std::shared_ptr<IDisposable> impl) : impl_(std::move(impl)) {}

  static Disposable Create(std::function<void()> onDispose);
  static Disposable Empty() { return {}; }

  void Dispose() const {
    if (impl_) impl_->Dispose();
  }
  bool IsDisposed() const { return !impl_ || impl_->IsDisposed(); }
  explicit operator bool() const { return impl_ != nullptr; }

 private:
  std::shared_ptr<IDisposable> impl_;
};

// Holds many handles and disposes them together; anything added after the
// composite was disposed is disposed at once.
class CompositeDisposable {
 public:
  CompositeDisposable() = default;
  CompositeDisposable(const CompositeDisposable&) = delete;
  CompositeDisposable& operator=(const CompositeDisposable&) = delete;
  ~CompositeDisposable() = default;  // like the original: dropping is not disposing

  void Add(Disposable d);
  // Disposes the held handles but stays usable.
  void Clear();
  void Dispose();
  bool IsDisposed() const { return disposed_; }
  size_t Count() const { return items_.size(); }

 private:
  std::vector<Disposable> items_;
  bool disposed_ = false;
};

}  // namespace rx
