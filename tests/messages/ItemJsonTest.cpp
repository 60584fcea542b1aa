// The auction ItemJson readers against what the original runtime's JSON
// library reads from the same texts (tests/fixtures/reference/itemjson).
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "messages/common/Codec.h"
#include "messages/common/ItemJson.h"
#include "tests/support/Fixtures.h"

namespace VORN::NetPacket {
namespace {

std::string Lines(const std::vector<ItemJsonAbility>& lines) {
  std::string s;
  for (const auto& a : lines) {
    if (!s.empty()) s += ",";
    s += std::to_string(static_cast<int>(a.type)) + ":" + std::to_string(a.value);
  }
  return s;
}

std::string Lines(const NetList<std::shared_ptr<sNetItemAbilityT>>& lines) {
  std::vector<ItemJsonAbility> v;
  for (const auto& a : lines) v.push_back({a->Type, a->Value});
  return Lines(v);
}

// The reference reads forms beyond strict JSON that the servers never write
// and our reader refuses.
const std::set<std::string> kKnownDifferences = {"single_quotes", "unquoted_keys"};

struct Reference {
  std::string text;
  bool absent = false;
  std::string rows, withdraw;
};

std::map<std::string, Reference> LoadReference() {
  std::map<std::string, Reference> cases;
  for (const auto& line : vorn::test::FixtureLines("reference/itemjson/cases.txt")) {
    const auto tab = line.find('\t');
    Reference& r = cases[line.substr(0, tab)];
    r.text = tab == std::string::npos ? "" : line.substr(tab + 1);
    r.absent = r.text == "<absent>";
  }
  for (const auto& line : vorn::test::FixtureLines("reference/itemjson/vectors.txt")) {
    const auto tab = line.find('\t');
    const auto bar = line.find('|', tab);
    Reference& r = cases.at(line.substr(0, tab));
    r.rows = line.substr(tab + 1, bar - tab - 1);
    r.withdraw = line.substr(bar + 1);
  }
  return cases;
}

class ItemJson : public ::testing::Test {
 protected:
  void SetUp() override {
    SetDecodeLogSink([this](std::string_view line) { log.emplace_back(line); });
  }
  void TearDown() override { SetDecodeLogSink(nullptr); }
  std::vector<std::string> log;
};

TEST_F(ItemJson, EveryCaseReadsAsTheReferenceDoes) {
  const auto cases = LoadReference();
  ASSERT_GE(cases.size(), 50u);
  for (const auto& [name, r] : cases) {
    if (kKnownDifferences.count(name)) continue;
    SCOPED_TRACE(name + ": " + r.text);
    const std::string_view text = r.absent ? std::string_view{} : std::string_view{r.text};
    log.clear();
    const std::string rows = Lines(ReadItemJsonEnchantSums(text));
    const bool rowsFailed = !log.empty();
    log.clear();
    const auto item = ReadItemJsonAbilities(text);
    const bool withdrawFailed = !log.empty();
    // Where the reference throws, ours gives no lines and says why.
    if (r.rows == "error") {
      EXPECT_TRUE(rowsFailed);
      EXPECT_EQ(rows, "");
    } else {
      EXPECT_FALSE(rowsFailed);
      EXPECT_EQ(rows, r.rows);
    }
    if (r.withdraw == "error") {
      EXPECT_TRUE(withdrawFailed);
      EXPECT_EQ(Lines(item.EnchantAbility) + "/" + Lines(item.MinorAbility), "/");
    } else {
      EXPECT_FALSE(withdrawFailed);
      EXPECT_EQ(Lines(item.EnchantAbility) + "/" + Lines(item.MinorAbility), r.withdraw);
    }
    // The withdrawn item always gets lists, empty or not.
    EXPECT_FALSE(item.EnchantAbility.IsNull());
    EXPECT_FALSE(item.MinorAbility.IsNull());
  }
}

TEST_F(ItemJson, StrictJsonOnlyWhereTheReferenceIsLenient) {
  for (const char* text : {"{'enchants':[{'type':5,'value':7}]}", "{enchants:[{type:5,value:7}]}"}) {
    log.clear();
    EXPECT_EQ(Lines(ReadItemJsonEnchantSums(text)), "");
    EXPECT_EQ(log.size(), 1u) << text;
  }
}

// What the tables' JSON library takes beyond the plain form, and what it
// refuses anywhere in the text, read alike by the item texts.
TEST_F(ItemJson, TheLibrarysFormsAndRefusalsHoldForTheWholeText) {
  const std::string good = R"({"enchants":[{"type":5,"value":7}])";
  const struct {
    std::string text;
    std::string lines;  // "" for a refused text
  } cases[] = {
      {"\xEF\xBB\xBF" + good + "}", "5:7"},                                 // a byte-order mark
      {good + std::string("}\0 tail", 7), "5:7"},                            // a NUL ends the text
      {R"({"\u0065nchants":[{"type":5,"value":"\u0037"}]})", "5:7"},         // escapes in names and texts
      {good + " // note\n}", "5:7"},                                         // a line comment
      {R"({"enchants":[{"type":5,"value":1e-400}]})", "5:0"},                // an underflow reads as zero
      {good + R"(,"x":100000000000000000000000000})", "5:7"},               // a long whole number elsewhere
      {good + R"(,"x":)" + std::string(63, '[') + std::string(63, ']') + "}", "5:7"},  // 64 levels
      {good + R"(,"x":)" + std::string(64, '[') + std::string(64, ']') + "}", ""},     // 65 levels
      {good + R"(,"x":1e999})", ""},                                         // a number past the double range
      {good + ",\"n\":\"\xC0\xAF\"}", ""},                                   // ill-formed UTF-8
      {good + R"(,"n":"\udc00"})", ""},                                      // a lone low surrogate
      {good + " /* open}", ""},                                              // an unclosed comment
      {good + ", }", ""},                                                    // a trailing comma
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    log.clear();
    EXPECT_EQ(Lines(ReadItemJsonEnchantSums(c.text)), c.lines);
    EXPECT_EQ(log.size(), c.lines.empty() ? 1u : 0u);
  }
}

TEST_F(ItemJson, LongOrDeepTextsAreRefusedUnread) {
  std::string longText = R"({"enchants":[)";
  while (longText.size() <= kMaxItemJsonBytes) longText += R"({"type":5,"value":1},)";
  longText += R"({"type":5,"value":1}]})";
  EXPECT_EQ(Lines(ReadItemJsonEnchantSums(longText)), "");
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("too long"), std::string::npos) << log[0];

  // An array text inside a string is held to the same bound.
  log.clear();
  std::string deep(100000, '[');
  const std::string nested = R"({"enchants":")" + deep + R"("})";
  EXPECT_EQ(Lines(ReadItemJsonEnchantSums(nested)), "");
  EXPECT_EQ(Lines(ReadItemJsonEnchantSums(R"({"x":)" + deep + "}")), "");
  EXPECT_EQ(log.size(), 2u);
}

TEST_F(ItemJson, LogLinesNameTheFormNotTheText) {
  ReadItemJsonAbilities(R"({"enchants":[{"type":5,"value":"secret-ish 7"}]})");
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("withdrawn item"), std::string::npos) << log[0];
  EXPECT_EQ(log[0].find("secret-ish"), std::string::npos) << log[0];
}

}  // namespace
}  // namespace VORN::NetPacket
