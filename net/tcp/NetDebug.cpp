#include "net/tcp/NetDebug.h"

#include "framework/MyDebug.h"

namespace VORN::NetDebug {

void Log(std::string_view message) { MyDebug::Log(message); }
void LogNet(std::string_view message) { MyDebug::LogNet(message); }
void LogError(std::string_view message) { MyDebug::LogError(message); }

}  // namespace VORN::NetDebug
