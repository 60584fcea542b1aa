// Readers and bit sets of the item, event and battle-pass messages, and the
// records their push handlers need.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "messages/c2s/Event_records.h"
#include "messages/c2s/ItemPushChecks.h"
#include "messages/common/Codec.h"
#include "messages/common/ItemFlags.h"
#include "messages/common/ListTexts.h"

namespace VORN::NetPacket {
namespace {

TEST(ListTexts, MapLists) {
  struct Case {
    std::optional<std::string> text;
    std::vector<int64_t> maps;
  };
  const Case cases[] = {
      {"[10,20]", {10, 20}},
      {"[12, x,13]", {12, 13}},
      {"[]", {}},
      {"", {}},
      {std::nullopt, {}},
      {"[[[7]]", {7}},
      {"20,10,20", {10, 20}},                                  // a set: ordered, each once
      {"[ -3 ,+4,,5]", {-3, 4, 5}},                             // blanks and signs, empty pieces skipped
      {"[9223372036854775807,9223372036854775808]", {9223372036854775807ll}},  // past int64 is no number
      {"[1.5,0x10,1e3,2]", {2}},
      {"[3]junk[", {}},                                         // brackets inside are part of the piece
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.value_or("(absent)"));
    EXPECT_EQ(ReadMapList(c.text), c.maps);
  }
}

TEST(ListTexts, AbilityLists) {
  using E = AbilityListEntry;
  struct Case {
    std::optional<std::string> text;
    std::vector<E> entries;
  };
  const Case cases[] = {
      {"[[5,10],[7,3]]", {{5, 10}, {7, 3}}},
      {"[5,10]", {{5, 10}}},
      {"[[5],[7,3]]", {{7, 3}}},
      {"[10],[20]", {}},
      {"[[5,10], [7,3]]", {{5, 3}}},  // no "],[" without the blank: one piece, "10]" and " [7" skipped
      {"", {}},
      {std::nullopt, {}},
      {"[[1,2,3],[4,5]]", {{1, 2}, {4, 5}}},
      {"[[x,1,2]]", {{1, 2}}},
      {"[[2147483648,1],[-2147483648,-1]]", {{-2147483648, -1}}},  // past int32 is skipped
      // brackets left inside a piece spoil the number they touch
      {"[[7,3]],[[8,4]]", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.value_or("(absent)"));
    EXPECT_EQ(ReadAbilityList(c.text), c.entries);
  }
}

TEST(ItemFlags, EventRowsByDayBits) {
  struct Case {
    int64_t bits;
    std::vector<int64_t> rewarded;
  };
  const Case cases[] = {
      {5, {1, 3}},
      {0, {}},
      {-1, {}},
      {INT64_MAX, {1, 2, 3, 62, 63}},
      {int64_t{1} << 62, {63}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bits);
    std::vector<int64_t> got;
    for (int64_t row : {-1ll, 0ll, 1ll, 2ll, 3ll, 62ll, 63ll, 64ll, 65ll, 127ll}) {
      if (IsEventRowRewarded(c.bits, row)) got.push_back(row);
    }
    EXPECT_EQ(got, c.rewarded);
  }
}

TEST(ItemFlags, BattlePassStepsByRewardBits) {
  EXPECT_TRUE(IsBattlePassStepClaimed(1u << 31, 32));
  EXPECT_FALSE(IsBattlePassStepClaimed(1u << 31, 31));
  // C# would mask 33 to a shift of 1 and read step 2's bit
  EXPECT_FALSE(IsBattlePassStepClaimed(0xffffffffu, 33));
  EXPECT_FALSE(IsBattlePassStepClaimed(0xffffffffu, 0));
  EXPECT_FALSE(IsBattlePassStepClaimed(0xffffffffu, -1));
  EXPECT_TRUE(IsBattlePassStepClaimed(0b101u, 1));
  EXPECT_FALSE(IsBattlePassStepClaimed(0b101u, 2));
  EXPECT_TRUE(IsBattlePassStepClaimed(0b101u, 3));
}

TEST(ItemFlags, AutoExtractPositions) {
  struct Case {
    eNetEquipType kind;
    std::optional<int> position;
  };
  const Case kinds[] = {
      {eNetEquipType::NONE, std::nullopt}, {eNetEquipType::WEAPON, 0},         {eNetEquipType::RING, 3},
      {eNetEquipType::SHOES, 8},           {eNetEquipType::BACK, std::nullopt}, {eNetEquipType::ARCANE, std::nullopt},
      {static_cast<eNetEquipType>(-5), std::nullopt},
  };
  for (const auto& c : kinds) EXPECT_EQ(AutoExtractEquipPosition(c.kind), c.position) << EnumText(c.kind);
  // NORMAL 1, MAGIC 2, RARE 3; EPIC and above have no flag
  EXPECT_EQ(AutoExtractGradePosition(0), std::nullopt);
  EXPECT_EQ(AutoExtractGradePosition(1), 9);
  EXPECT_EQ(AutoExtractGradePosition(3), 11);
  EXPECT_EQ(AutoExtractGradePosition(4), std::nullopt);
}

TEST(ItemFlags, AutoExtractOptionsAndBits) {
  struct Case {
    NetList<bool> options;
    uint32_t bits;
  };
  const Case cases[] = {
      {{true, false, false, false, false, false, false, false, false, false, false, false, false}, 2},
      {{false, false, false, false, false, false, false, false, false, false, false, false, true}, 8192},
      {{true, true, true, true, true, true, true, true, true, true, true, true, true}, 16382},
      // ten flags: positions 10 to 12 read as off
      {{false, true, false, false, false, false, false, false, false, true}, 4 + 1024},
      {{}, 0},
      {NetList<bool>{}, 0},  // null
      // a 14th flag has no position
      {{false, false, false, false, false, false, false, false, false, false, false, false, false, true}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bits);
    EXPECT_EQ(AutoExtractOptionBits(c.options), c.bits);
  }
  for (uint32_t bits : {0u, 2u, 4u + 1024u, 8192u, 16382u}) {
    const auto options = AutoExtractOptions(bits);
    ASSERT_EQ(options.size(), 13u);
    EXPECT_FALSE(options.IsNull());
    EXPECT_EQ(AutoExtractOptionBits(options), bits);
  }
  // bit 0 (NONE) and bits past COLLECTION are no option
  const auto stray = AutoExtractOptions(1u | (1u << 14) | 0x80000000u);
  EXPECT_EQ(AutoExtractOptionBits(stray), 0u);
  EXPECT_EQ(stray.size(), 13u);
}

TEST(ItemPushChecks, PushesWithoutTheirInfoAreDropped) {
  const auto empty = EncodeToVector(C2S::sNetRecv_NtfyTimeChargeTicketInfoT{});
  SetDecodeLogSink([](std::string_view) {});
  EXPECT_EQ(C2S::DecodePush<C2S::sNetRecv_NtfyTimeChargeTicketInfo>(empty), nullptr);
  EXPECT_EQ(C2S::DecodePush<C2S::sNetRecv_NtfyBattlePassMissionUpdate>(empty), nullptr);
  // the event-drop handler shows the failure itself: kept without Data
  const auto drop = C2S::DecodePush<C2S::sNetRecv_NtfyEventMonsterDrop>(empty);
  ASSERT_NE(drop, nullptr);
  EXPECT_EQ(drop->Data, nullptr);
  SetDecodeLogSink({});

  C2S::sNetRecv_NtfyBattlePassMissionUpdateT mission;
  mission.Info = std::make_shared<sNetBattlePassMissionInfoT>();
  mission.Info->SubIdx = 0x100000002ll;
  const auto kept = C2S::DecodePush<C2S::sNetRecv_NtfyBattlePassMissionUpdate>(EncodeToVector(mission));
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->Info->SubIdx, 0x100000002ll);
  C2S::sNetRecv_NtfyTimeChargeTicketInfoT ticket;
  ticket.Info = std::make_shared<sNetTimeChargeTicketInfoT>();
  EXPECT_NE(C2S::DecodePush<C2S::sNetRecv_NtfyTimeChargeTicketInfo>(EncodeToVector(ticket)), nullptr);
}

}  // namespace
}  // namespace VORN::NetPacket
