#pragma once
// Internet reachability as a platform keeps it: a value kept current off the
// main thread, so asking costs an atomic load and not a walk of the
// interfaces (a netlink dump, some 80 µs of system calls) on every frame that
// asks.
#include <chrono>
#include <functional>
#include <memory>

namespace engine {

enum class NetworkReachability {
  NotReachable,
  ReachableViaCarrierDataNetwork,
  ReachableViaLocalAreaNetwork,
};

// Whether any non-loopback network interface is up. Tests may override it:
// while an override is set it is called directly, on the asking thread. Set
// it from the main thread, with no other thread asking.
NetworkReachability InternetReachability();
void SetInternetReachabilityOverride(std::function<NetworkReachability()> probe);

// One walk of the interfaces, as the watch behind InternetReachability does it.
NetworkReachability ReadNetworkInterfaces();

// Re-reads on a thread of its own every `period`, and sooner on a kernel
// notice of a link or address change where `listenForChanges` and the netlink
// socket opens (without it, the period alone). A read that throws counts as
// NotReachable. Starting its thread may throw std::system_error.
class ReachabilityWatch {
 public:
  using Read = std::function<NetworkReachability()>;
  // The first reading is taken here, on the caller's thread, so Current() is
  // true from the start.
  ReachabilityWatch(Read read, std::chrono::milliseconds period, bool listenForChanges);
  ReachabilityWatch(const ReachabilityWatch&) = delete;
  ReachabilityWatch& operator=(const ReachabilityWatch&) = delete;
  // Wakes the thread, even mid-period, and joins it. A forked child's copy
  // only closes its descriptors: the thread is the parent's.
  ~ReachabilityWatch();

  // An atomic load: no system call, no lock.
  NetworkReachability Current() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace engine
