#pragma once
// `vorn-tool tool-flow`: the tool build's start run headless, from the init
// scene through the start panel to the asset tester scene, printing the
// order of its steps; then the graphics options table.
#include <string>
#include <vector>

namespace VORN::Tool {

extern const char* const kToolFlowToolUsage;
int RunToolFlowTool(const std::vector<std::string>& args);

}  // namespace VORN::Tool
