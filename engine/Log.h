#pragma once
// The engine's log. Every message goes to the installed sink (stderr by
// default) while the log is enabled, and to every open LogCapture whether or
// not it is enabled, so tests can assert on what was logged. Safe to call
// from any thread.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

const char* LogTypeName(LogType type);

struct LogEntry {
  LogType type;
  std::string message;
};

class Log {
 public:
  using Sink = std::function<void(LogType, std::string_view)>;

  static void Write(LogType type, std::string_view message);
  static void Info(std::string_view message) { Write(LogType::Log, message); }
  static void Warning(std::string_view message) { Write(LogType::Warning, message); }
  static void Error(std::string_view message) { Write(LogType::Error, message); }
  static void Exception(std::string_view message) { Write(LogType::Exception, message); }

  // The engine logger's enabled flag; off means the sink sees nothing.
  static void SetEnabled(bool enabled);
  static bool IsEnabled();
  // Whether a message would reach anyone (enabled, or a capture is open):
  // a caller may skip building a line nobody reads.
  static bool IsRead();
  // Replaces the output sink; an empty sink restores stderr.
  static void SetSink(Sink sink);
  // Back to enabled with the stderr sink (tests).
  static void Reset();
};

// Collects every message written while it lives (nested captures each get a copy).
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogEntry> entries() const;
  // Number of entries of that type whose message contains `fragment`.
  size_t Count(LogType type, std::string_view fragment = {}) const;
  bool Contains(std::string_view fragment) const;
  void Clear();

 private:
  friend class Log;
  void Add(LogType type, std::string_view message);
  std::vector<LogEntry> entries_;
};

}  // namespace engine
