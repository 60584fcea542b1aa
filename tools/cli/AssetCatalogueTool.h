#pragma once
// `vorn-tool asset-catalogue`: the asset tester's catalogue of a content
// catalogue's keys.
#include <optional>
#include <string>
#include <vector>

#include "tools/cli/ToolCli.h"

namespace engine {
class ContentCatalogue;
}

namespace VORN::Tool {

// Reads DIR/catalogue.json of --content: no folder or an unreadable file is
// bad input, no catalogue missing data.
std::optional<ToolFailure> ReadToolCatalogue(const std::string& content, engine::ContentCatalogue& out);

extern const char* const kAssetCatalogueToolUsage;
int RunAssetCatalogueTool(const std::vector<std::string>& args);

}  // namespace VORN::Tool
