#pragma once
// `vorn-tool auction-probe`: the auction test panel's requests, sent one by
// one to an auction server through a client of its own, their replies
// written out as the panel logs them.
#include <string>
#include <vector>

namespace VORN::Tool {

extern const char* const kAuctionProbeToolUsage;
int RunAuctionProbeTool(const std::vector<std::string>& args);

}  // namespace VORN::Tool
