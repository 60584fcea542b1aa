/*
 * Puts the time before each message, wraps the two plain kinds in colour markup and passes the
 * line to the engine log, returning before any of that work when the log is not read.
 */
#include "net/tcp/NetDebug.h"

#include <string>

#include "engine/Log.h"
#include "runtime/DateTime.h"

namespace VORN::NetDebug {

namespace {
std::string Stamp() {
  return runtime::DateTime::Now().ToString("HH:mm:ss.ffff");
}
// Logged lines are built in one kept buffer: the ping's line, mid-field,
// allocates nothing.
std::string& LineBuffer() {
  // One string per thread, so concurrent lines cannot mix; the reference returned is good only
  // until the same thread asks again, which empties it.
  thread_local std::string line;
  line.clear();
  return line;
}
void Colored(std::string_view color, std::string_view message) {
  if (!engine::Log::IsRead()) return;
  std::string& line = LineBuffer();
  line += "<color=";
  line += color;
  line += ">[";
  line += Stamp();
  line += "] ";
  line += message;
  line += "</color>";
  engine::Log::Info(line);
}
}  // namespace

void Log(std::string_view message) { Colored("#FF00FFFF", message); }
void LogNet(std::string_view message) { Colored("#00FFFFFF", message); }
bool Shown() { return engine::Log::IsRead(); }

void LogError(std::string_view message) {
  if (!engine::Log::IsRead()) return;
  std::string& line = LineBuffer();
  line += "[";
  line += Stamp();
  line += "] ";
  line += message;
  engine::Log::Error(line);
}

}  // namespace VORN::NetDebug
