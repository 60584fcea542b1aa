#pragma once
// `vorn-tool package-finder`: the package item finder's search and report.
#include <string>
#include <vector>

namespace VORN::Tool {

extern const char* const kPackageFinderToolUsage;
int RunPackageFinderTool(const std::vector<std::string>& args);

}  // namespace VORN::Tool
