#pragma once
// `vorn-tool boss-keys`: the battle simulator's boss skill keys, a generic
// controller's from the skill table or a preset's, and the events one key
// raises for given casters and target.
#include <string>
#include <vector>

namespace VORN::Tool {

extern const char* const kBossKeysToolUsage;
int RunBossKeysTool(const std::vector<std::string>& args);

}  // namespace VORN::Tool
