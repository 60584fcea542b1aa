// The game's extension operations: Brotli wrappers, the tier and remaining
// time texts, the comma list, NPC shops and the typed reading of arguments.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "engine/TextAsset.h"
#include "runtime/Exceptions.h"
#include "shell/Extensions.h"
#include "tables/TableManager.h"
#include "tables/gen/cNPCBasicTable.h"
#include "tables/gen/cStringTable.h"

namespace {

using VORN::Extensions;

class ExtensionsText : public ::testing::Test {
 protected:
  void SetUp() override {
    VORN::TableManager::ResetForTests();
    // Each text shows its key and its arguments, so a wrong key or a wrong
    // argument shows in the result.
    std::string json = "[";
    for (const char* k : {"UI_ITEM_LIMIT_LEVEL_NOVICE", "UI_ITEM_LIMIT_LEVEL_PAGE", "UI_ITEM_LIMIT_LEVEL_SQUIRE",
                          "UI_ITEM_LIMIT_LEVEL_EXPERT", "UI_ITEM_LIMIT_LEVEL_VETERAN", "UI_ITEM_LIMIT_LEVEL_MASTER",
                          "UI_ITEM_LIMIT_LEVEL_HIGHMASTER", "UI_ITEM_LIMIT_LEVEL_GRANDMASTER"})
      json += std::string(R"({"STRKEY":")") + k + R"(","ID_ID":")" + (k + 20) + R"( {0}"},)";
    for (int i = 1; i <= 4; ++i) {
      json += R"({"STRKEY":"UI_CASHSHOP_SEASEON_REMAIN_TIME_0)" + std::to_string(i) + R"(","ID_ID":"shop)" +
              std::to_string(i) + (i == 4 ? R"( {0}"},)" : R"( {0}|{1}"},)");
      json += R"({"STRKEY":"UI_PVP_SEASEON_START_TIME0)" + std::to_string(i) + R"(","ID_ID":"pvp)" +
              std::to_string(i) + R"( {0}|{1}"},)";
    }
    json.back() = ']';
    engine::TextAsset asset("strings", std::vector<uint8_t>(json.begin(), json.end()));
    ASSERT_TRUE(VORN::TableManager::stringTable()->Parse(&asset));
  }
  void TearDown() override { VORN::TableManager::ResetForTests(); }
};

TEST_F(ExtensionsText, LevelTierBands) {
  const std::vector<std::pair<int, const char*>> cases = {
      {1, "NOVICE 1"},   {60, "NOVICE 60"},   {61, "PAGE 1"},          {80, "PAGE 20"},
      {100, "SQUIRE 20"}, {101, "EXPERT 1"},  {121, "VETERAN 1"},      {141, "MASTER 1"},
      {161, "HIGHMASTER 1"}, {180, "HIGHMASTER 20"}, {181, "GRANDMASTER 1"}, {250, "GRANDMASTER 70"}};
  for (const auto& [level, text] : cases) EXPECT_EQ(Extensions::ToStringLevelTier(level), text) << level;
}

TEST_F(ExtensionsText, RemainTimeBandsAndKinds) {
  using VORN::eContentsType;
  const int64_t day = 86400;
  const std::vector<std::tuple<int64_t, eContentsType, const char*>> cases = {
      {-5, eContentsType::CASH_SHOP, "shop4 00"},
      {0, eContentsType::CASH_SHOP, "shop4 00"},
      {5, eContentsType::CASH_SHOP, "shop4 05"},
      {59, eContentsType::CASH_SHOP, "shop4 59"},
      {61, eContentsType::CASH_SHOP, "shop3 01|01"},
      {3599, eContentsType::CASH_SHOP, "shop3 59|59"},
      {3600, eContentsType::CASH_SHOP, "shop2 01|00"},
      {day + 3600 + 61, eContentsType::CASH_SHOP, "shop1 01|01"},
      {100 * day, eContentsType::CASH_SHOP, "shop1 100|00"},
      {61, eContentsType::ARENA, "pvp3 01|01"},
  };
  for (const auto& [s, kind, text] : cases) EXPECT_EQ(Extensions::ToStringRemainTime(s, kind), text) << s;
}

TEST_F(ExtensionsText, RemainTimeOfAFloatTruncatesAndTreatsNonFiniteAsBelowOne) {
  EXPECT_EQ(Extensions::ToStringRemainTime(0.9f), "shop4 00");
  EXPECT_EQ(Extensions::ToStringRemainTime(59.99f), "shop4 59");
  EXPECT_EQ(Extensions::ToStringRemainTime(std::numeric_limits<float>::infinity()), "shop4 00");
  EXPECT_EQ(Extensions::ToStringRemainTime(std::nanf("")), "shop4 00");
}

TEST(Extensions, BrotliRoundTripWhateverQualityAndWindow) {
  const std::vector<uint8_t> raw = {1, 2, 3, 3, 3, 3, 3, 3, 250};
  for (const auto& [q, w] : std::vector<std::pair<int, int>>{{0, 10}, {11, 24}, {-3, 99}})
    EXPECT_EQ(Extensions::DecompressFromBrotli(Extensions::CompressToBrotli(raw, q, w)), raw);
  EXPECT_THROW(Extensions::DecompressFromBrotli(raw), runtime::InvalidDataException);
}

TEST(Extensions, ParseParameterConsumesNullButNotAMismatch) {
  const engine::AnyArgs args = engine::AnyList{engine::Any(5), engine::Any(), engine::Any("text")};
  int index = 0;
  EXPECT_EQ(Extensions::ParseParameter<int>(args, index, -1), 5);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(Extensions::ParseParameter<int>(args, index, -1), -1);
  EXPECT_EQ(index, 2);
  EXPECT_EQ(Extensions::ParseParameter<int>(args, index, -1), -1);
  EXPECT_EQ(index, 2);
  EXPECT_EQ(Extensions::ParseParameter<std::string>(args, index, ""), "text");
  EXPECT_EQ(index, 3);
  EXPECT_EQ(Extensions::ParseParameter<int>(args, index, 7), 7) << "past the end";
  EXPECT_EQ(index, 3);

  int none = 0;
  EXPECT_EQ(Extensions::ParseParameter<int>(engine::AnyArgs{}, none, 9), 9) << "no list at all";
  int64_t wide = 0;
  int at = 0;
  EXPECT_EQ(Extensions::ParseParameter<int64_t>(engine::AnyList{engine::Any(5)}, at, wide), 0)
      << "a boxed int is not an int64";
}

TEST(Extensions, ParseParameterTakesADerivedSharedRecord) {
  struct Base {
    virtual ~Base() = default;
    int v = 1;
  };
  struct Derived : Base {};
  const engine::AnyArgs args = engine::AnyList{engine::Any(std::make_shared<Derived>())};
  int index = 0;
  auto got = Extensions::ParseParameter<std::shared_ptr<Base>>(args, index, nullptr);
  ASSERT_TRUE(got);
  EXPECT_EQ(index, 1);
}

TEST(Extensions, CommaListAcceptsBracketsAndBlanksAndRefusesText) {
  EXPECT_EQ(Extensions::ToIntArrayCommaSplit("[1, 2,3]"), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(Extensions::ToIntArrayCommaSplit("1,2,3"), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(Extensions::ToIntArrayCommaSplit("1,,-4,"), (std::vector<int32_t>{1, -4}));
  EXPECT_TRUE(Extensions::ToIntArrayCommaSplit("").empty());
  EXPECT_TRUE(Extensions::ToIntArrayCommaSplit("[]").empty());
  EXPECT_THROW(Extensions::ToIntArrayCommaSplit("1,x"), runtime::FormatException);
  EXPECT_THROW(Extensions::ToIntArrayCommaSplit("4294967296"), runtime::OverflowException);
}

TEST(Extensions, NpcShopTypeCountsWarpButShopIndexSkipsIt) {
  using VORN::eNpcFunctionType;
  VORN::tbl::cNPCBasicTable_Record npc;
  npc.FUNCTION_TYPE_01 = eNpcFunctionType::WARP;
  npc.FUNCTION_VALUE_01 = 11;
  npc.FUNCTION_TYPE_02 = eNpcFunctionType::CONSUME_SHOP;
  npc.FUNCTION_VALUE_02 = 22;
  EXPECT_EQ(Extensions::GetNpcShopType(npc), eNpcFunctionType::WARP);
  EXPECT_EQ(Extensions::GetShopIndex(npc), 22);

  VORN::tbl::cNPCBasicTable_Record market;
  market.FUNCTION_TYPE_01 = eNpcFunctionType::MARKET;
  market.FUNCTION_VALUE_01 = 5;
  EXPECT_EQ(static_cast<int>(Extensions::GetNpcShopType(market)), 0);
  EXPECT_EQ(Extensions::GetShopIndex(market), 0);
}

TEST(Extensions, SmallTests) {
  EXPECT_TRUE(Extensions::ContainNoneASCII(""));
  EXPECT_TRUE(Extensions::ContainNoneASCII("plain ~"));
  EXPECT_FALSE(Extensions::ContainNoneASCII("caf\xc3\xa9"));
  for (int64_t i : {11, 12, 13, 101, 102, 103}) EXPECT_TRUE(Extensions::IsCurrencyType(i)) << i;
  for (int64_t i : {10, 14, 100, 104, 401}) EXPECT_FALSE(Extensions::IsCurrencyType(i)) << i;
  EXPECT_TRUE(Extensions::IsPeeragePoint(401));
  EXPECT_TRUE(Extensions::IsLessDistance({0, 0, 0}, {3, 4, 0}, 5.0f)) << "equality counts";
  EXPECT_FALSE(Extensions::IsLessDistance({0, 0, 0}, {3, 4, 0.01f}, 5.0f));
  const std::vector<int> three = {1, 2, 3};
  EXPECT_TRUE(Extensions::IsLastIndex<int>(three, 2));
  EXPECT_FALSE(Extensions::IsValidIndex<int>(three, 3));
  EXPECT_FALSE(Extensions::IsValidIndex<int>(three, -1));
  using M = VORN::eTeamSelectMode;
  EXPECT_TRUE(Extensions::IsAllSelectMode(M::ALL_SELECT_HOLDING));
  EXPECT_FALSE(Extensions::IsAllSelectMode(M::SINGLE_SELECT_HOLDING));
  EXPECT_TRUE(Extensions::IsHoldingMode(M::SINGLE_SELECT_HOLDING));
  EXPECT_FALSE(Extensions::IsHoldingMode(M::ALL_SELECT));
}

}  // namespace
