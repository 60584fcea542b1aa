#pragma once
// `vorn-tool asset-catalogue`: the asset tester's catalogue of a content
// catalogue's keys.
#include <string>
#include <vector>

namespace VORN::Tool {

extern const char* const kAssetCatalogueToolUsage;
int RunAssetCatalogueTool(const std::vector<std::string>& args);

}  // namespace VORN::Tool
