#pragma once
// `vorn-tool battle-screen`: the battle simulator's scene opened headless as
// a developer opens it, its screen driven by the presses, typed searches
// and keys of a script file, with what the screen and the world show
// printed after each step.
#include <string>
#include <vector>

namespace VORN::Tool {

extern const char* const kBattleScreenToolUsage;
int RunBattleScreenTool(const std::vector<std::string>& args);

}  // namespace VORN::Tool
