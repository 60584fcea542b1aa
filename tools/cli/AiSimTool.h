#pragma once
// `vorn-tool ai-sim`: the AI simulator's arena battle between two teams of
// heroes, driven frame by frame on the game's arena timing.
#include <string>
#include <vector>

namespace VORN::Tool {

extern const char* const kAiSimToolUsage;
int RunAiSimTool(const std::vector<std::string>& args);

}  // namespace VORN::Tool
