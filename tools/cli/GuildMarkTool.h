#pragma once
// `vorn-tool guild-mark`: the guild mark viewer's conversion of packed mark
// indexes into crest and colour names, the packing, and its report.
#include <string>
#include <vector>

namespace VORN::Tool {

extern const char* const kGuildMarkToolUsage;
int RunGuildMarkTool(const std::vector<std::string>& args);

}  // namespace VORN::Tool
