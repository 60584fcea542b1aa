#include "engine/platform/Reachability.h"

#include <ifaddrs.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

namespace engine {

namespace {

// A change the kernel does not announce (or all changes, where the netlink
// socket would not open) shows within this; one walk a second costs the
// thread next to nothing.
constexpr std::chrono::milliseconds kReachabilityPeriod{1000};

std::function<NetworkReachability()>& ReachabilityOverrideProbe() {
  static std::function<NetworkReachability()> probe;
  return probe;
}

// Set once the shared watch is being destroyed at exit: a call after that
// reads the interfaces itself.
std::atomic<bool> sharedWatchEnded{false};

struct SharedWatch {
  ReachabilityWatch watch{ReadNetworkInterfaces, kReachabilityPeriod, true};
  ~SharedWatch() { sharedWatchEnded.store(true, std::memory_order_release); }
};

// Started at first use, which takes the first reading on the asking thread
// before it returns. Destroyed at exit, which joins the thread; in a forked
// child that exits, the copy lets the parent's thread be.
ReachabilityWatch& SharedReachabilityWatch() {
  static SharedWatch shared;
  return shared.watch;
}

// Receives taken per wake: a storm of notices must not keep the watch from
// seeing a stop. What is left wakes the next wait at once.
constexpr int kMaxNoticeReceives = 64;

int OpenLinkNotices() {
  const int fd = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC | SOCK_NONBLOCK, NETLINK_ROUTE);
  if (fd < 0) return -1;
  sockaddr_nl local{};
  local.nl_family = AF_NETLINK;
  local.nl_groups = RTMGRP_LINK | RTMGRP_IPV4_IFADDR | RTMGRP_IPV6_IFADDR;
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Empties the socket, or takes a bounded share of it; what the notices say
// does not matter, only that one came. False when the socket has failed for
// good.
bool DrainLinkNotices(int fd) {
  alignas(nlmsghdr) char buffer[8192];
  for (int i = 0; i < kMaxNoticeReceives; ++i) {
    if (::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT) >= 0) continue;
    // ENOBUFS: notices were dropped, which only says that something changed.
    if (errno == EINTR || errno == ENOBUFS) continue;
    return errno == EAGAIN || errno == EWOULDBLOCK;
  }
  return true;
}

void CloseIfOpen(int fd) {
  if (fd >= 0) ::close(fd);
}

}  // namespace

NetworkReachability ReadNetworkInterfaces() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
  bool up = false;
  for (ifaddrs* a = list; a; a = a->ifa_next) {
    if (!a->ifa_addr || (a->ifa_flags & IFF_LOOPBACK) || !(a->ifa_flags & IFF_UP)) continue;
    if (a->ifa_addr->sa_family == AF_INET || a->ifa_addr->sa_family == AF_INET6) {
      up = true;
      break;
    }
  }
  freeifaddrs(list);
  return up ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

struct ReachabilityWatch::State {
  State(Read r, std::chrono::milliseconds p) : read(std::move(r)), period(std::max(p, std::chrono::milliseconds(1))) {}

  NetworkReachability ReadOnce() const {
    try {
      return read ? read() : NetworkReachability::NotReachable;
    } catch (...) {
      return NetworkReachability::NotReachable;
    }
  }

  void Run() {
    while (!stop.load(std::memory_order_acquire)) {
      Wait();
      if (stop.load(std::memory_order_acquire)) break;
      value.store(ReadOnce(), std::memory_order_release);
    }
  }

  // Returns once the period has passed, a change notice came or stop is asked.
  void Wait() {
    if (wakeFd < 0) {
      WaitForStop();
      return;
    }
    const auto ms = std::min<std::chrono::milliseconds::rep>(period.count(), INT_MAX);
    pollfd fds[2] = {{wakeFd, POLLIN, 0}, {netlinkFd, POLLIN, 0}};
    const nfds_t count = listening ? 2 : 1;
    const int ready = ::poll(fds, count, static_cast<int>(ms));
    if (ready < 0 && errno != EINTR) {
      WaitForStop();  // poll fails for good (no memory): the period, not a spin
      return;
    }
    // EINTR or a time-out alike end the wait: the caller reads again either way.
    if (ready <= 0) return;
    if (fds[0].revents != 0 && !stop.load(std::memory_order_acquire)) {
      // Woken with no stop asked: nothing should write it then, but left
      // readable it would end every later wait at once.
      uint64_t wakes = 0;
      [[maybe_unused]] const ssize_t n = ::read(wakeFd, &wakes, sizeof wakes);
    }
    if (count < 2 || fds[1].revents == 0) return;
    // A socket that failed for good is left out of later waits (the period
    // alone from here on) and closed with the rest by the destructor.
    if (!DrainLinkNotices(netlinkFd)) listening = false;
  }

  void WaitForStop() {
    std::unique_lock<std::mutex> lock(stopMutex);
    stopAsked.wait_for(lock, period, [this] { return stop.load(std::memory_order_acquire); });
  }

  const Read read;
  const std::chrono::milliseconds period;
  std::atomic<NetworkReachability> value{NetworkReachability::NotReachable};
  std::atomic<bool> stop{false};
  bool listening = false;  // the watch's thread's own once it runs
  int wakeFd = -1;  // eventfd beside the socket: stop; without the socket, the condition below
  std::mutex stopMutex;
  std::condition_variable stopAsked;
  int netlinkFd = -1;  // link and address notices; -1 for the period alone
  pid_t owner = ::getpid();  // the process whose thread it is
  std::thread thread;
};

ReachabilityWatch::ReachabilityWatch(Read read, std::chrono::milliseconds period, bool listenForChanges)
    : state_(std::make_unique<State>(std::move(read), period)) {
  State& s = *state_;
  s.value.store(s.ReadOnce(), std::memory_order_release);
  if (listenForChanges) s.netlinkFd = OpenLinkNotices();
  if (s.netlinkFd >= 0) {
    // A wait on the socket sees a stop through the eventfd beside it.
    s.wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (s.wakeFd < 0) {
      ::close(s.netlinkFd);
      s.netlinkFd = -1;
    }
  }
  s.listening = s.netlinkFd >= 0;
  try {
    s.thread = std::thread([&s] { s.Run(); });
  } catch (...) {
    CloseIfOpen(s.netlinkFd);
    CloseIfOpen(s.wakeFd);
    throw;
  }
}

ReachabilityWatch::~ReachabilityWatch() {
  State& s = *state_;
  if (::getpid() != s.owner) {
    // A forked child's copy. The thread stayed in the parent; the eventfd is
    // the parent's too (a write would wake its thread for good), and the lock
    // and condition may be mid-use by that thread (destroying the condition
    // would wait for a waiter that is not here). Close the copies of the
    // descriptors and leave the rest as it is.
    CloseIfOpen(s.netlinkFd);
    CloseIfOpen(s.wakeFd);
    [[maybe_unused]] State* left = state_.release();
    return;
  }
  {
    std::lock_guard<std::mutex> lock(s.stopMutex);
    s.stop.store(true, std::memory_order_release);
  }
  s.stopAsked.notify_all();
  if (s.wakeFd >= 0) {
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(s.wakeFd, &one, sizeof one);
  }
  if (s.thread.joinable()) s.thread.join();
  CloseIfOpen(s.netlinkFd);
  CloseIfOpen(s.wakeFd);
}

NetworkReachability ReachabilityWatch::Current() const { return state_->value.load(std::memory_order_acquire); }

NetworkReachability InternetReachability() {
  if (auto& probe = ReachabilityOverrideProbe()) return probe();
  if (sharedWatchEnded.load(std::memory_order_acquire)) return ReadNetworkInterfaces();
  try {
    return SharedReachabilityWatch().Current();
  } catch (const std::system_error&) {
    return ReadNetworkInterfaces();  // no thread to be had: the next call tries again
  }
}

void SetInternetReachabilityOverride(std::function<NetworkReachability()> probe) {
  ReachabilityOverrideProbe() = std::move(probe);
}

}  // namespace engine
