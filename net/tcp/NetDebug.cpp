#include "net/tcp/NetDebug.h"

#include <string>

#include "engine/Log.h"
#include "runtime/DateTime.h"

namespace VORN::NetDebug {

namespace {
std::string Stamp() {
  return runtime::DateTime::Now().ToString("HH:mm:ss.ffff");
}
void Colored(std::string_view color, std::string_view message) {
  if (!engine::Log::IsRead()) return;
  std::string line = "<color=";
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
  std::string line = "[";
  line += Stamp();
  line += "] ";
  line += message;
  engine::Log::Error(line);
}

}  // namespace VORN::NetDebug
