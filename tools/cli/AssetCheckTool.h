#pragma once
// `vorn-tool asset-check`: the asset tester's naming and clip rules run over
// a content catalogue, reporting what a model would lack in the tester.
#include <string>
#include <vector>

namespace VORN::Tool {

extern const char* const kAssetCheckToolUsage;
int RunAssetCheckTool(const std::vector<std::string>& args);

}  // namespace VORN::Tool
