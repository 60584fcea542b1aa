// Deck and arena messages of the game server and the arena server against
// buffers that flatc -b made from the JSON fixtures in tests/fixtures/messages.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "messages/c2ars/Arena_records.h"
#include "messages/c2s/Arena_records.h"
#include "messages/c2s/Deck_records.h"
#include "messages/c2s/Ids_generated.h"
#include "messages/c2s/PacketIds.h"
#include "messages/common/ArenaEnums.h"
#include "messages/common/AuctionFields.h"
#include "messages/common/Codec.h"
#include "tests/messages/Golden.h"

namespace VORN::NetPacket {
namespace {

using test::Golden;

// Leaves SkillPriorityInfoList null. The caller decides whether it stays absent, is present and
// empty, or has entries, and each choice packs to different bytes.
std::shared_ptr<sNetArenaDeckCharInfoT> Position(uint64_t uid, int64_t stance) {
  auto p = std::make_shared<sNetArenaDeckCharInfoT>();
  p->CharUid = uid;
  p->SkillStance = stance;
  return p;
}

// Ties a fixture name to a function that builds and packs the matching record. Packing is delayed
// until the test calls it, so a failure inside it still falls under the trace that names the
// fixture.
struct GoldenCase {
  std::string fixture;
  std::function<std::vector<uint8_t>()> pack;
};

// The list is a function static: it is built on the first call and lives until the program ends,
// so the returned reference stays valid.
const std::vector<GoldenCase>& Cases() {
  static const std::vector<GoldenCase> cases = {
      {"C2S.sNetSend_ArenaBattleStart.no_decks",
       [] {
         C2S::sNetSend_ArenaBattleStartT r;
         r.IsFeso = true;
         r.HealPer = 0.5f;
         r.SpPer = 0.25f;
         r.ArenaDeckInfos.AssignEmpty();  // no stored deck: present and empty
         return EncodeToVector(r);
       }},
      {"C2S.sNetSend_ArenaBattleStart.full",
       [] {
         C2S::sNetSend_ArenaBattleStartT r;
         r.IsFeso = true;
         r.HealPer = 0.5f;
         r.SpPer = 0.25f;
         auto deck = std::make_shared<sNetArenaDeckSaveInfoT>();
         deck->Slot = static_cast<uint8_t>(eNetDeckContentType::ARENA_1);
         deck->PetIndex = 40001;
         deck->LeaderSlot = 1;
         deck->FormationIndex = 7;
         deck->BattlePower = -1;
         auto a = Position(700002, 3);
         auto skill = std::make_shared<sNetArenaSkillPriorityInfoT>();
         skill->SkillIdx = 7001;
         skill->SkillPriority = static_cast<uint8_t>(eSkillOrderType::None);
         a->SkillPriorityInfoList = {skill};
         auto b = Position(700003, 4);
         b->SkillPriorityInfoList.AssignEmpty();  // owned hero, stance without skills
         deck->CharInfo = {a, b};
         r.ArenaDeckInfos = {deck};
         return EncodeToVector(r);
       }},
      {"C2S.sNetSend_ArenaBattleStart.positions",
       [] {
         C2S::sNetSend_ArenaBattleStartT r;
         // The other fields of the request keep their defaults and so add nothing to the buffer.
         // What this case fixes is the difference between the two positions.
         auto deck = std::make_shared<sNetArenaDeckSaveInfoT>();
         deck->Slot = static_cast<uint8_t>(eNetDeckContentType::ARENA_2);
         auto owned = Position(700002, 0);
         owned->SkillPriorityInfoList.AssignEmpty();
         deck->CharInfo = {owned, Position(0, 0)};  // an empty position has no list
         r.ArenaDeckInfos = {deck};
         return EncodeToVector(r);
       }},
      {"C2S.sNetSend_DeckNameChange.full",
       [] {
         C2S::sNetSend_DeckNameChangeT r;
         r.Slot = 255;
         // Assigning an empty text makes the field present with length 0, which is not the same as
         // leaving it unset.
         r.Name = "";
         return EncodeToVector(r);
       }},
      {"C2S.sNetSend_ArenaRematching.empty", [] { return EncodeToVector(C2S::sNetSend_ArenaRematchingT{}); }},
      {"C2ARS.sNetSend_ArenaHistory.no_token", [] { return EncodeToVector(C2ARS::sNetSend_ArenaHistoryT{}); }},
      {"C2ARS.sNetSend_ArenaHistory.token",
       [] {
         C2ARS::sNetSend_ArenaHistoryT r;
         r.Token = {1, 2, 255};
         return EncodeToVector(r);
       }},
      {"C2ARS.sNetSend_ArenaLobbyEnter.full",
       [] {
         C2ARS::sNetSend_ArenaLobbyEnterT r;
         r.Token = {9, 8, 7};
         // The greatest unsigned 32-bit value; a signed field would read it as -1.
         r.ServerId = 4294967295u;
         return EncodeToVector(r);
       }},
  };
  return cases;
}

TEST(ArenaMessages, PackedRecordsEqualFlatcOutput) {
  for (const auto& c : Cases()) {
    SCOPED_TRACE(c.fixture);
    EXPECT_EQ(c.pack(), Golden(c.fixture));
  }
  // Twelve bytes is a flatbuffers table without fields: 4 for the root offset, 4 for a vtable that
  // holds just its two sizes, and 4 for the table's offset to that vtable. An absent token
  // therefore costs nothing.
  EXPECT_EQ(Golden("C2S.sNetSend_ArenaRematching.empty").size(), 12u);
  EXPECT_EQ(Golden("C2ARS.sNetSend_ArenaHistory.no_token").size(), 12u);
}

TEST(ArenaMessages, PresentEmptyListsStayApartFromAbsentOnes) {
  const auto bytes = Golden("C2S.sNetSend_ArenaBattleStart.positions");
  // Reads through the flatbuffers view and not through Decode, since unpacking would turn the
  // absent list into an empty one. The view points into bytes, which must stay alive as long as it
  // is used.
  const auto* view = flatbuffers::GetRoot<C2S::sNetSend_ArenaBattleStart>(bytes.data());
  const auto* positions = view->ArenaDeckInfos()->Get(0)->CharInfo();
  ASSERT_EQ(positions->size(), 2u);
  ASSERT_NE(positions->Get(0)->SkillPriorityInfoList(), nullptr);
  EXPECT_EQ(positions->Get(0)->SkillPriorityInfoList()->size(), 0u);
  // Null here means the field was never written, while the position before it has a vector of
  // length 0.
  EXPECT_EQ(positions->Get(1)->SkillPriorityInfoList(), nullptr);
  const auto none = Golden("C2S.sNetSend_ArenaBattleStart.no_decks");
  ASSERT_NE(flatbuffers::GetRoot<C2S::sNetSend_ArenaBattleStart>(none.data())->ArenaDeckInfos(), nullptr);
}

TEST(ArenaMessages, TokenIsAbsentUntilOneExistsAndNeverLogged) {
  const auto absent = Golden("C2ARS.sNetSend_ArenaHistory.no_token");
  const auto present = Golden("C2ARS.sNetSend_ArenaHistory.token");
  EXPECT_EQ(flatbuffers::GetRoot<C2ARS::sNetSend_ArenaHistory>(absent.data())->Token(), nullptr);
  // Decode stands in for the raw view here because the token is present and its content is what
  // matters.
  const auto back = Decode<C2ARS::sNetSend_ArenaHistory>(present);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Token.Items(), (std::vector<uint8_t>{1, 2, 255}));

  C2ARS::sNetSend_ArenaLobbyEnterT lobby;
  lobby.Token = {9, 8, 7};
  lobby.ServerId = 5;
  C2ARS::sNetSend_TokenT token;
  token.AccountId = "acct-7";
  token.Authkey = "secret-key";
  C2ARS::sNetRecv_ArenaMatchingT match;
  match.VsUserUid = 4100000002u;
  match.VsFamilyName = "Rival";
  // The three records append to one string, so each search below covers them all.
  std::string log;
  AppendLogText(log, lobby);
  AppendLogText(log, token);
  AppendLogText(log, match);
  // The first pattern is how the start of the token 9, 8, 7 would look if its bytes were printed
  // with a comma and a space between them.
  for (const char* hidden : {"9, 8", "acct-7", "secret-key", "4100000002"}) {
    EXPECT_EQ(log.find(hidden), std::string::npos) << hidden << " in " << log;
  }
  // These two searches must succeed. Without them an empty log would pass the checks above.
  EXPECT_NE(log.find("Rival"), std::string::npos);
  EXPECT_NE(log.find("ServerId: 5"), std::string::npos);
}

TEST(ArenaMessages, UnknownEnumerationValuesPassThrough) {
  const auto result = Decode<C2S::sNetRecv_NtfyArenaBattleResult>(Golden("C2S.sNetRecv_NtfyArenaBattleResult.full"));
  ASSERT_TRUE(result);
  // The fixture holds 40 as the rank step. The number has to survive decoding, and EnumText has to
  // fall back to printing it as digits.
  EXPECT_EQ(static_cast<int>(result->RankStep), 40);
  EXPECT_EQ(EnumText(result->RankStep), "40");
  EXPECT_EQ(result->RankNo, 4294967295u);
  ASSERT_EQ(result->RoundInfo.size(), 1u);
  EXPECT_EQ(result->RoundInfo[0]->ReportInfo[0]->DamagePoint, 2147483647);
  const auto season = Decode<C2ARS::sNetRecv_ArenaSeasonInfo>(Golden("C2ARS.sNetRecv_ArenaSeasonInfo.full"));
  ASSERT_TRUE(season);
  EXPECT_EQ(EnumText(season->SeasonStatus), "9");
  std::string log;
  AppendLogText(log, *result);
  // The fallback must also work inside a whole record's log text, not just when EnumText is called
  // directly.
  EXPECT_NE(log.find("RankStep: 40"), std::string::npos) << log;
}

TEST(ArenaMessages, DeckAndArenaIds) {
  using C2S::eNetRecvPID;
  using C2S::eNetSendPID;
  // request, reply, name; written from the message tables
  const std::tuple<uint32_t, uint32_t, const char*> pairs[] = {
      {2200, 2400, "DeckSave"},          {2201, 2401, "DeckNameChange"},
      {2202, 2402, "DeckExchange"},      {2203, 2404, "GuildBattleDeckSave"},
      {2600, 2903, "ArenaFormationLevelUp"}, {2601, 2904, "ArenaBattleStart"},
      {2602, 2905, "ArenaRematching"},
  };
  // A reply id cannot be computed from its request id. 2200 to 2202 are answered 200 higher, but
  // 2203 is answered by 2404, because 2403 is a push.
  for (const auto& [send, recv, name] : pairs) {
    SCOPED_TRACE(name);
    const auto reply = C2S::PairedRecvPid(static_cast<eNetSendPID>(send));
    // Stops the test before the reply is dereferenced when the request has no pair.
    ASSERT_TRUE(reply);
    EXPECT_EQ(static_cast<uint32_t>(*reply), recv);
    EXPECT_STREQ(C2S::EnumNameeNetSendPID(static_cast<eNetSendPID>(send)), name);
    EXPECT_STREQ(C2S::EnumNameeNetRecvPID(*reply), name);
    EXPECT_FALSE(C2S::IsIgnorePairPacket(static_cast<eNetSendPID>(send)));
  }
  for (uint32_t push : {2403u, 2900u, 2901u, 2902u, 2906u}) {
    const std::string name = C2S::EnumNameeNetRecvPID(static_cast<eNetRecvPID>(push));
    // Searching backwards from position 0 can match nowhere but at the start, so this tests for
    // the prefix Ntfy.
    EXPECT_EQ(name.rfind("Ntfy", 0), 0u) << push;
  }
  // the arena server: one id for a request and its reply, the member name its path
  EXPECT_STREQ(C2ARS::EnumNameeNetSendPID(C2ARS::eNetSendPID::ArenaRankingTop50), "ArenaRankingTop50");
  EXPECT_EQ(static_cast<uint32_t>(C2ARS::eNetRecvPID::ArenaSeasonInfo), 7u);
}

// A -0.0 that a peer wrote equals the default, which packing leaves out: the
// record holds the 0.0 it packs to, so a repacked message reads the same.
TEST(ArenaMessages, NegativeZeroReadsAsTheZeroItPacksTo) {
  flatbuffers::FlatBufferBuilder fbb;
  // The builder normally leaves out a value equal to the default, and -0.0 compares equal to 0.0.
  // Without this switch the field would never reach the buffer and the test would read a plain
  // default.
  fbb.ForceDefaults(true);
  C2ARS::sNetRecv_ArenaLobbyEnterBuilder b(fbb);
  b.add_RankRate(-0.0f);
  fbb.Finish(b.Finish());
  const std::vector<uint8_t> bytes(fbb.GetBufferPointer(), fbb.GetBufferPointer() + fbb.GetSize());
  const auto r = Decode<C2ARS::sNetRecv_ArenaLobbyEnter>(bytes);
  ASSERT_TRUE(r);
  // The sign bit is tested because -0.0 == 0.0 is true, so a comparison of values would not notice
  // the difference.
  EXPECT_FALSE(std::signbit(r->RankRate));
  // Packs the record and reads it again to show that nothing changes on the second pass.
  const auto again = Decode<C2ARS::sNetRecv_ArenaLobbyEnter>(EncodeToVector(*r));
  ASSERT_TRUE(again);
  EXPECT_TRUE(*again == *r);
}

TEST(AuctionFields, GradeListAndRefineRange) {
  // Grades 1 to 6 follow bits 1 to 6: 2 + 16 sets bits 1 and 4 and gives "1,4". Grade 7 does not
  // follow bit 7. The filter 2147483645 has bit 7 set and bit 1 clear, and it gives neither 1 nor
  // 7.
  const std::pair<int32_t, std::string> grades[] = {
      {2147483647, "1,2,3,4,5,6,7"},
      {2 + 16, "1,4"},
      {0, ""},
      {64, "6"},
      {1, ""},  // no member is bit 0 alone
      {-1, "1,2,3,4,5,6,7"},
      {2147483647 - 2, "2,3,4,5,6"},  // ALL needs every bit
  };
  for (const auto& [filter, text] : grades) EXPECT_EQ(GradeListText(filter), text) << filter;

  // The upper bound sits in the high four bits and the lower bound in the low four: 3 to 7 is 7 *
  // 16 + 3 = 115. 0 to 10 is 160, which a signed byte holds as -96. 15 to 15 is 255, held as -1. A
  // bound of 16 or -1 does not fit in four bits and gives no value.
  const std::tuple<int, int, std::optional<int8_t>> ranges[] = {
      {0, 10, int8_t{-96}}, {3, 7, int8_t{115}}, {0, 0, int8_t{0}},   {15, 15, int8_t{-1}},
      {0, 16, std::nullopt}, {-1, 3, std::nullopt}, {16, 0, std::nullopt},
  };
  for (const auto& [lo, hi, byte] : ranges) EXPECT_EQ(RefineRangeByte(lo, hi), byte) << lo << " " << hi;
}

}  // namespace
}  // namespace VORN::NetPacket
