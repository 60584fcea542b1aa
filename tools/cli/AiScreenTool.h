#pragma once
// `vorn-tool ai-screen`: the AI simulator's scene opened headless as a
// developer opens it, its screen driven by a script file, with the teams,
// the heroes in the world and the battle's ticks printed after each step.
#include <string>
#include <vector>

namespace VORN::Tool {

extern const char* const kAiScreenToolUsage;
int RunAiScreenTool(const std::vector<std::string>& args);

}  // namespace VORN::Tool
