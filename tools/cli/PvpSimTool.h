#pragma once
// `vorn-tool pvp-sim`: the arena simulator's fight between a blue and a red
// team file, through the arena model's deck conversion.
#include <string>
#include <vector>

namespace VORN::Tool {

extern const char* const kPvpSimToolUsage;
int RunPvpSimTool(const std::vector<std::string>& args);

}  // namespace VORN::Tool
