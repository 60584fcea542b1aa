/*
 * Runs completion callbacks once, logging what they throw, and parks awaiting coroutines in the
 * scheduler.
 */
#include "engine/AsyncOperation.h"

#include <exception>

#include "engine/Log.h"
#include "engine/internal/Scheduler.h"

namespace engine {

AsyncOperation::~AsyncOperation() = default;

void AsyncOperation::OnCompleted(Callback callback) {
  if (!callback) return;
  if (done_) {
    try {
      callback(*this);
    } catch (const std::exception& e) {
      Log::Exception(std::string("completion callback: ") + e.what());
    } catch (...) {
      Log::Exception("completion callback: unknown exception");
    }
    return;
  }
  callbacks_.push_back(std::move(callback));
}

void AsyncOperation::Complete() {
  if (done_) return;
  // Set before the callbacks run: a nested Complete returns at once, and a callback added
  // meanwhile runs immediately.
  done_ = true;
  progress_ = 1.0f;
  // A callback may drop the last outside reference; this one keeps the operation alive until the
  // loop ends.
  auto keepAlive = weak_from_this().lock();
  std::vector<Callback> callbacks;
  // Iterates over a local list, so the member is left empty and the callbacks' captures are freed
  // on return.
  callbacks.swap(callbacks_);
  for (auto& callback : callbacks) {
    try {
      callback(*this);
    } catch (const std::exception& e) {
      Log::Exception(std::string("completion callback: ") + e.what());
    } catch (...) {
      Log::Exception("completion callback: unknown exception");
    }
  }
}

void AsyncOperationAwaiter::await_suspend(std::coroutine_handle<> h) const {
  detail::WaitRecord wait;
  wait.kind = detail::WaitRecord::Kind::Operation;
  wait.operation = operation;
  detail::Scheduler::Instance().Suspend(h, std::move(wait));
}

}  // namespace engine
