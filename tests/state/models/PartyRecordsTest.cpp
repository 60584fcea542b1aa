// The party's records: placeholder pawns for members out of sight, hero HP,
// and the party advert read back from another player's chat line.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "state/cOtherPawnData.h"
#include "state/cUserPawnData.h"
#include "tests/state/models/PartyFixture.h"

namespace {

using namespace partytest;
using VORN::cPartyMemberInfo;
using VORN::sPartyPromotionData;

using PartyRecords = PartyTest;

// Building the info from the record is what registers the pawns, so the setup comes before the
// constructor. Heroes 70, 71 and 72 take three paths: 70 is the player's own and gets no entry, 71
// is new and gets a placeholder, 72 is registered already and stays as it was.
TEST_F(PartyRecords, AMemberRegistersPlaceholdersOnlyForOtherFamiliesHeroesAndKeepsExistingPawnData) {
  dm->SetUserPawnData(0, std::make_shared<VORN::cUserPawnData>(11, 70, 101, 300));  // an own hero
  // Table index 9999 and HP 55 differ from what a fresh placeholder gets (5071 and 100 for hero
  // 71), so an overwrite of the existing entry would show in the checks below.
  dm->AddOtherDummyData(2000, 72, 9999, 55, 60, 0, {9, 9, 9});                     // already known
  MemberSpec spec{2000, "friend", 12, false, {70, 71, 72}};
  auto record = Member(spec);
  // Element 1 is hero 71, the one that gets a placeholder; with no position in the record it is
  // placed at the origin.
  record->CharacterInfo[1]->Pos.reset();  // no position
  const cPartyMemberInfo m(*record);

  ASSERT_EQ(m._partyCharacterInfo.size(), 3u);
  EXPECT_EQ(m._partyCharacterInfo[0].get(), record->CharacterInfo[0].get());  // the record itself, not a copy
  EXPECT_EQ(dm->GetOtherPawnData(70, true), nullptr);
  const auto placed = dm->GetOtherPawnData(71, true);
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->FamilyUid(), 2000u);
  EXPECT_EQ(placed->GetTableIndex(), 5071);
  EXPECT_EQ(placed->Hp(), 100);
  EXPECT_EQ(placed->Position(), (engine::Vector3{0, 0, 0}));
  const auto known = dm->GetOtherPawnData(72, true);
  ASSERT_NE(known, nullptr);
  EXPECT_EQ(known->GetTableIndex(), 9999);
  EXPECT_EQ(known->Hp(), 55);
}

TEST_F(PartyRecords, HeroHpChangesOnlyForAListedPawnAndTheInfoTakesTheRecordsOption) {
  cPartyMemberInfo m(*Member({2000, "friend", 12, false, {71, 72}}));
  // HP is matched by pawn id, not by slot: 72 sits at index 1, and hero 71 at index 0 must keep
  // its 100.
  m.RefreshCharacterHp(72, 30, 90);
  m.RefreshCharacterHp(99, 1, 1);  // not listed
  EXPECT_EQ(m._partyCharacterInfo[0]->CurHP, 100);
  EXPECT_EQ(m._partyCharacterInfo[1]->CurHP, 30);
  EXPECT_EQ(m._partyCharacterInfo[1]->MaxHP, 90);

  auto info = Party(5, {{2000, "friend", 12, true, {71}}}, VORN::eNetPartyType::INSTANCE);
  info->Option->IsPrivate = true;
  info->Option->JoinType = VORN::eNetPartyJoinType::APPROVE;
  const VORN::cPartyInfo party(*info);
  EXPECT_EQ(party._partyId, 5u);
  EXPECT_EQ(party._leaderUid, 2000u);
  EXPECT_EQ(party._partyType, VORN::eNetPartyType::INSTANCE);
  EXPECT_EQ(party._partyJoinType, VORN::eNetPartyJoinType::APPROVE);
  EXPECT_EQ(party._promotionText, "come along");
  EXPECT_TRUE(party._isPrivate);
  EXPECT_EQ(party._levelMin, 0);
  EXPECT_EQ(party._levelMax, 200);
  EXPECT_FLOAT_EQ(party._advantageExp, 1.0f);
}

TEST(PartyAdvert, ToJsonReadsBackAndAChatLineOffersItsParty) {
  const sPartyPromotionData seven{7};
  EXPECT_EQ(seven.ToJson(), R"({"_partyId":7})");
  std::string_view text;
  // The text holds a '#' of its own, so the advert has to be found at the last one; cutting at the
  // first would leave " for the boss#" in front of the JSON, which could not be read.
  const auto line = "Join us # for the boss#" + seven.ToJson();
  const auto read = sPartyPromotionData::FromChatLine(line, &text);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->_partyId, 7u);
  EXPECT_EQ(text, "Join us # for the boss");
  const sPartyPromotionData largest{UINT64_MAX};
  // The largest id checks that the number survives as an unsigned 64-bit value; a detour through a
  // double or a signed integer would lose it.
  EXPECT_EQ(sPartyPromotionData::FromJson(largest.ToJson())->_partyId, UINT64_MAX);
  EXPECT_FALSE(sPartyPromotionData::FromChatLine("no advert here").has_value());
}

TEST(PartyAdvert, OnlyOneObjectWithOnePartyIdIsAccepted) {
  const struct {
    std::string_view json;
    // An empty optional marks input that must be refused, which keeps 0 free as a valid id.
    std::optional<uint64_t> id;
  } cases[] = {
      {R"({"_partyId":7})", 7},
      {" {\n\t\"_partyId\" : 42 } ", 42},
      {R"({"_partyId":0})", 0},
      {R"({"_partyId":18446744073709551615})", UINT64_MAX},
      {R"({"_partyId":18446744073709551616})", std::nullopt},  // does not fit
      {R"({"_partyId":-1})", std::nullopt},
      {R"({"_partyId":07})", std::nullopt},
      {R"({"_partyId":7.0})", std::nullopt},
      {R"({"_partyId":7e3})", std::nullopt},
      {R"({"_partyId":"7"})", std::nullopt},
      {R"({"_partyId":7,"x":1})", std::nullopt},
      {R"({"x":1,"_partyId":7})", std::nullopt},
      {R"({"_partyid":7})", std::nullopt},
      {R"({"_party\u0049d":7})", std::nullopt},
      {R"({"_partyId":{"_partyId":7}})", std::nullopt},
      {R"([{"_partyId":7}])", std::nullopt},
      {R"({"_partyId":7})"
       "}",
       std::nullopt},
      {R"({"_partyId":7)", std::nullopt},
      {"", std::nullopt},
      {std::string_view("{\"_partyId\":7}\0", 15), std::nullopt},
  };
  for (const auto& c : cases) {
    const auto read = sPartyPromotionData::FromJson(c.json);
    // This fatal check comes first, so whenever read is set, c.id is set too and can be
    // dereferenced.
    ASSERT_EQ(read.has_value(), c.id.has_value()) << c.json;
    if (read) {
      EXPECT_EQ(read->_partyId, *c.id) << c.json;
    }
  }
  // Beyond the size cap even a well-formed advert is refused.
  const std::string padded = "{\"_partyId\":7" + std::string(sPartyPromotionData::kMaxJsonSize, ' ') + "}";
  // The text is kMaxJsonSize + 14 bytes long: 13 before the spaces, then the closing brace. Spaces
  // around the id are accepted above, so the length alone causes the refusal.
  EXPECT_FALSE(sPartyPromotionData::FromJson(padded).has_value());
}

}  // namespace
