#include "framework/Debug.h"

#include "engine/Log.h"

namespace {

// The engine has no developer console of its own; its two settings live here.
struct ConsoleState {
  bool initialized = false;
  bool consoleEnabled = true;
  bool consoleVisible = true;
};

ConsoleState& State() {
  static ConsoleState state;
  return state;
}

}  // namespace

void Debug::EnsureInitialized() {
  ConsoleState& s = State();
  if (s.initialized) return;
  s.initialized = true;
  engine::Log::SetEnabled(false);
  s.consoleEnabled = false;
  s.consoleVisible = false;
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

void Debug::ResetForTests() { State() = ConsoleState{}; }
