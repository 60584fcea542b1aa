#pragma once
// The network layer's log lines, in the framework log's format ("<color=#..>
// [HH:mm:ss.ffff] text</color>"), written to the engine log. Stands in for
// the framework's MyDebug until that exists.
#include <string_view>

namespace VORN::NetDebug {

void Log(std::string_view message);     // colour #FF00FFFF
void LogNet(std::string_view message);  // colour #00FFFFFF
void LogError(std::string_view message);

}  // namespace VORN::NetDebug
