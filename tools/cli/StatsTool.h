#pragma once
// `vorn-tool stats`: the attacker and victim totals of one hero, as the
// pawn data compute them, for designers and as a reference for tests.
#include <string>
#include <vector>

namespace VORN::Tool {

extern const char* const kStatsToolUsage;
int RunStatsTool(const std::vector<std::string>& args);

}  // namespace VORN::Tool
