#pragma once
// The auction test panel's reading of an item's JSON text: the lines it
// logs for each key present, in its fixed order.
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace VORN::Tool {

// The sample the panel checks its reading with when it opens.
extern const std::string_view kAuctionItemJsonSample;

// The lines, or the fault of a text that is not such an object (another
// shape, a number outside its key's range, too long or nested too deep).
std::variant<std::vector<std::string>, std::string> AuctionItemJsonLines(std::string_view json);

}  // namespace VORN::Tool
