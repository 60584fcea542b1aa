#include "framework/Debug.h"

#include <atomic>
#include <mutex>

#include "engine/Log.h"

namespace {

// The engine has no developer console of its own; its two settings live here.
// Any thread may make the first call: the set-up runs once, under the lock,
// and a setting made after it is never undone by a late first use.
struct ConsoleState {
  std::mutex setUp;
  std::atomic<bool> initialized{false};
  std::atomic<bool> consoleEnabled{true};
  std::atomic<bool> consoleVisible{true};
};

ConsoleState& State() {
  static ConsoleState state;
  return state;
}

}  // namespace

void Debug::EnsureInitialized() {
  ConsoleState& s = State();
  if (s.initialized.load(std::memory_order_acquire)) return;
  std::lock_guard<std::mutex> lock(s.setUp);
  if (s.initialized.load(std::memory_order_relaxed)) return;
  engine::Log::SetEnabled(false);
  s.consoleEnabled = false;
  s.consoleVisible = false;
  s.initialized.store(true, std::memory_order_release);
}

bool Debug::Logger::logEnabled() const { return engine::Log::IsEnabled(); }
void Debug::Logger::SetLogEnabled(bool enabled) const { engine::Log::SetEnabled(enabled); }

Debug::Logger Debug::logger() {
  EnsureInitialized();
  return Logger{};
}

bool Debug::developerConsoleEnabled() {
  EnsureInitialized();
  return State().consoleEnabled;
}
void Debug::SetDeveloperConsoleEnabled(bool enabled) {
  EnsureInitialized();
  State().consoleEnabled = enabled;
}
bool Debug::developerConsoleVisible() {
  EnsureInitialized();
  return State().consoleVisible;
}
void Debug::SetDeveloperConsoleVisible(bool visible) {
  EnsureInitialized();
  State().consoleVisible = visible;
}
bool Debug::isDebugBuild() {
  EnsureInitialized();
#ifdef NDEBUG
  return false;
#else
  return true;
#endif
}

void Debug::ResetForTests() {
  ConsoleState& s = State();
  std::lock_guard<std::mutex> lock(s.setUp);
  s.initialized = false;
  s.consoleEnabled = true;
  s.consoleVisible = true;
}
