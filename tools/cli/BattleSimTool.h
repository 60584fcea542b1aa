#pragma once
// `vorn-tool battle-sim`: the battle simulator's offline fight from a
// scenario file, every event of it on stdout.
#include <string>
#include <vector>

namespace VORN::Tool {

extern const char* const kBattleSimToolUsage;
int RunBattleSimTool(const std::vector<std::string>& args);

}  // namespace VORN::Tool
