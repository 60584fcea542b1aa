#pragma once
// The network layer's log lines: MyDebug's, so that one switch shows or
// hides them with the rest of the client's log (errors always show).
#include <string_view>

namespace VORN::NetDebug {

void Log(std::string_view message);     // colour #FF00FFFF
void LogNet(std::string_view message);  // colour #00FFFFFF
void LogError(std::string_view message);

}  // namespace VORN::NetDebug
