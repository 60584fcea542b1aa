// The auction probe's reading of an item's JSON text: the panel's lines in
// its key order whatever the text's order, and refusals of what does not fit.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "ui/screens/tests/AuctionItemJsonLines.h"

namespace {

using VORN::Tool::AuctionItemJsonLines;
using Lines = std::vector<std::string>;

// The text lists enhances first and uid near the end, yet the lines come out with uid first and
// enhances last.
TEST(AuctionItemJsonLines, PrintsThePanelsKeysInItsOrder) {
  EXPECT_EQ(std::get<Lines>(AuctionItemJsonLines(VORN::Tool::kAuctionItemJsonSample)),
            (Lines{"itemIdx:4010119002", "refine:1", "21 - 1"}));
  // The two raw literals join into one text. The empty refines list gives no line, the unknown
  // "other" is passed over, and the uid is the largest 64-bit unsigned value, kept exact. A minos
  // entry prints as type, " - ", value, so -2 gives "1 - -2".
  const auto all = AuctionItemJsonLines(
      R"({"enhances":[{"type":4,"value":9}],"lock":true,"refines":[],"minos":[{"type":1,"value":-2}],)"
      R"("expiredTime":"soon","stack":-3,"uid":18446744073709551615,"other":[[[]]]})");
  EXPECT_EQ(std::get<Lines>(all), (Lines{"itemUid:18446744073709551615", "stack:-3", "expiredTime:soon", "lock:True",
                                         "1 - -2", "type:4,value:9"}));
  EXPECT_EQ(std::get<Lines>(AuctionItemJsonLines("{}")), Lines{});
}

TEST(AuctionItemJsonLines, RefusesWhatDoesNotFit) {
  // The numbers sit one past a limit: 256 for a byte, 2147483648 for a signed 32-bit integer. The
  // last text fails on an unknown key whose five nested arrays are too deep, while three pass
  // above.
  const char* const refused[] = {
      "",
      "[1]",
      "{\"uid\":-1}",
      "{\"refine\":256}",
      "{\"stack\":2147483648}",
      "{\"idx\":1.5}",
      "{\"lock\":1}",
      "{\"expiredTime\":5}",
      "{\"minos\":{}}",
      "{\"refines\":[{\"type\":1}]}",
      "{\"enhances\":[{\"type\":1,\"value\":\"2\"}]}",
      "{\"a\":[[[[[]]]]]}",
  };
  for (const char* text : refused) {
    const auto r = AuctionItemJsonLines(text);
    ASSERT_TRUE(std::holds_alternative<std::string>(r)) << text;
    EXPECT_FALSE(std::get<std::string>(r).empty()) << text;
  }
  EXPECT_TRUE(std::holds_alternative<std::string>(AuctionItemJsonLines(std::string(64 * 1024 + 1, ' '))));
}

}  // namespace
