#pragma once
// `vorn-tool asset-screen`: the tool build started headless over asset
// folders, the start panel's asset tester button pressed, and the asset
// tester's screen driven by a script file, with what it shows printed after
// each step.
#include <string>
#include <vector>

namespace VORN::Tool {

extern const char* const kAssetScreenToolUsage;
int RunAssetScreenTool(const std::vector<std::string>& args);

}  // namespace VORN::Tool
