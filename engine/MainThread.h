#pragma once
// Handing work to the main thread from any thread. Posted actions run in
// the EarlyUpdate phase of the next frame, in posting order.
#include <functional>

namespace engine {

class MainThread {
 public:
  static void Post(std::function<void()> action);
  static bool IsMainThread();
  static size_t PendingCount();

 private:
  friend class Engine;
  static void MarkMainThread();
  static void DrainQueue();
  static void ClearQueue();
};

}  // namespace engine
