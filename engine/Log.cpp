/*
 * Passes a message to the open captures first and then to one output, the sink or stderr. A single
 * mutex in the shared state guards the flag, the sink, the capture list and the entries inside the
 * captures, so writers and readers on different threads take turns. A LogCapture enlists itself on
 * construction and leaves the list on destruction.
 */
#include "engine/Log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace engine {
namespace {

struct LogState {
  std::mutex mutex;
  bool enabled = true;
  Log::Sink sink;
  std::vector<LogCapture*> captures;
};

LogState& State() {
  static LogState* state = new LogState();  // outlives every static user
  return *state;
}

}  // namespace

const char* LogTypeName(LogType type) {
  switch (type) {
    case LogType::Error: return "Error";
    case LogType::Assert: return "Assert";
    case LogType::Warning: return "Warning";
    case LogType::Log: return "Log";
    case LogType::Exception: return "Exception";
  }
  return "Log";
}

void Log::Write(LogType type, std::string_view message) {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  // This comes before the enabled check so that captures still record while output is off. Add
  // takes no lock itself because this one is already held.
  for (LogCapture* capture : s.captures) capture->Add(type, message);
  if (!s.enabled) return;
  if (s.sink) {
    // The sink runs with the mutex held, and std::mutex is not recursive, so a sink must not call
    // back into Log or read a capture.
    s.sink(type, message);
  } else {
    // A string_view need not end in a null character, so its length is passed as the precision.
    std::fprintf(stderr, "[%s] %.*s\n", LogTypeName(type), static_cast<int>(message.size()),
                 message.data());
  }
}

void Log::SetEnabled(bool enabled) {
  std::lock_guard<std::mutex> lock(State().mutex);
  State().enabled = enabled;
}

bool Log::IsEnabled() {
  std::lock_guard<std::mutex> lock(State().mutex);
  return State().enabled;
}

bool Log::IsRead() {
  std::lock_guard<std::mutex> lock(State().mutex);
  return State().enabled || !State().captures.empty();
}

void Log::SetSink(Sink sink) {
  std::lock_guard<std::mutex> lock(State().mutex);
  State().sink = std::move(sink);
}

void Log::Reset() {
  std::lock_guard<std::mutex> lock(State().mutex);
  State().enabled = true;
  State().sink = nullptr;
}

LogCapture::LogCapture() {
  std::lock_guard<std::mutex> lock(State().mutex);
  State().captures.push_back(this);
}

LogCapture::~LogCapture() {
  std::lock_guard<std::mutex> lock(State().mutex);
  auto& list = State().captures;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void LogCapture::Add(LogType type, std::string_view message) {
  entries_.push_back({type, std::string(message)});
}

std::vector<LogEntry> LogCapture::entries() const {
  std::lock_guard<std::mutex> lock(State().mutex);
  // The copy is made under the lock, so the caller can walk it while other threads keep logging.
  return entries_;
}

size_t LogCapture::Count(LogType type, std::string_view fragment) const {
  std::lock_guard<std::mutex> lock(State().mutex);
  size_t n = 0;
  for (const auto& e : entries_) {
    // An empty fragment is found in any message, so the default argument counts all entries of the
    // type.
    if (e.type == type && e.message.find(fragment) != std::string::npos) ++n;
  }
  return n;
}

bool LogCapture::Contains(std::string_view fragment) const {
  std::lock_guard<std::mutex> lock(State().mutex);
  for (const auto& e : entries_) {
    if (e.message.find(fragment) != std::string::npos) return true;
  }
  return false;
}

void LogCapture::Clear() {
  std::lock_guard<std::mutex> lock(State().mutex);
  entries_.clear();
}

}  // namespace engine
