#pragma once
// An operation that ends on a later frame (scene load, asset load, web
// request). Completion callbacks run on the main thread, each at most once;
// one added after the end runs at once. A routine can `co_await` a
// std::shared_ptr to any operation.
#include <coroutine>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class AsyncOperation : public std::enable_shared_from_this<AsyncOperation> {
 public:
  using Callback = std::function<void(AsyncOperation&)>;

  AsyncOperation() = default;
  virtual ~AsyncOperation();
  AsyncOperation(const AsyncOperation&) = delete;
  AsyncOperation& operator=(const AsyncOperation&) = delete;

  bool isDone() const { return done_; }
  float progress() const { return done_ ? 1.0f : progress_; }
  void OnCompleted(Callback callback);

  // For the producer: ends the operation and runs the callbacks (an
  // exception from one is logged and does not stop the others).
  void Complete();
  void SetProgress(float progress) { progress_ = progress; }

 private:
  bool done_ = false;
  float progress_ = 0.0f;
  std::vector<Callback> callbacks_;
};

struct AsyncOperationAwaiter {
  std::shared_ptr<AsyncOperation> operation;
  bool await_ready() const noexcept { return !operation || operation->isDone(); }
  void await_suspend(std::coroutine_handle<> h) const;
  void await_resume() const noexcept {}
};

template <class T, class = std::enable_if_t<std::is_base_of_v<AsyncOperation, T>>>
AsyncOperationAwaiter operator co_await(const std::shared_ptr<T>& operation) {
  return AsyncOperationAwaiter{operation};
}

}  // namespace engine
