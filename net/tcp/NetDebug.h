#pragma once
// The network layer's log lines, in MyDebug's format ("<color=#..>
// [HH:mm:ss.ffff] text</color>", framework/MyDebug.h), written to the engine
// log whatever MyDebug's visibility switch says.
#include <string_view>

namespace VORN::NetDebug {

void Log(std::string_view message);     // colour #FF00FFFF
void LogNet(std::string_view message);  // colour #00FFFFFF
void LogError(std::string_view message);
// Whether a line would reach anyone; a frequent line is built only then.
bool Shown();

}  // namespace VORN::NetDebug
