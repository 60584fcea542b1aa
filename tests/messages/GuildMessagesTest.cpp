// Party, instance, expedition and guild messages: ids, enumerations, buffers
// made by flatc -b from the JSON fixtures, the push checks and the record
// helpers (guild marks, party list changes, tower rounds, battle times).
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "messages/c2s/GuildPushChecks.h"
#include "messages/c2s/Ids_records.h"
#include "messages/c2s/Instance_records.h"
#include "messages/c2s/PacketIds.h"
#include "messages/c2s/Party_records.h"
#include "messages/c2s/TaxReward_records.h"
#include "messages/c2s/TradeShip_records.h"
#include "messages/common/ExpeditionRecords_records.h"
#include "messages/common/Codec.h"
#include "messages/common/GuildBattlePast.h"
#include "messages/common/GuildBattleTime.h"
#include "messages/common/GuildMark.h"
#include "messages/common/GuildRecords_records.h"
#include "messages/common/PartyChange.h"
#include "messages/common/TableRegistry.h"
#include "messages/common/TowerRound.h"
#include "tests/messages/Golden.h"
#include "tests/messages/PairChecks.h"

namespace VORN::NetPacket {
namespace {

using test::Golden;

using test::LogLines;

using C2S::eNetRecvPID;
using C2S::eNetSendPID;

// ---- ids -----------------------------------------------------------------

// Written from the message tables: request, reply.
const std::vector<std::pair<uint32_t, uint32_t>> kGuildPairs = {
    {1200, 1300}, {1202, 1304}, {1203, 1305}, {1204, 1308}, {1205, 1311}, {1206, 1313}, {1208, 1317},
    {1212, 1328}, {1213, 1320}, {1214, 1329}, {1215, 1330}, {1216, 1331}, {1217, 1332}, {1300, 1400},
    {1302, 1402}, {1303, 1403}, {1306, 1414}, {1307, 1416}, {1700, 1801}, {1701, 1802}, {1702, 1803},
    {1703, 1804}, {1705, 1807}, {1706, 1810}, {1707, 1812}, {1708, 1848}, {1709, 1849}, {1710, 1817},
    {1711, 1818}, {1712, 1819}, {1713, 1820}, {1714, 1821}, {1716, 1822}, {1717, 1823}, {1718, 1824},
    {1719, 1825}, {1720, 1826}, {1721, 1827}, {1722, 1828}, {1723, 1829}, {1724, 1832}, {1725, 1833},
    {1726, 1837}, {1727, 1851}, {1728, 1852}, {1729, 1853}, {1730, 1854}, {1731, 1855}, {1732, 1856},
    {1733, 1858}, {1734, 1859}, {1735, 1860}, {1736, 1861}, {1737, 1862}, {1738, 1863}, {1900, 2000},
    {1901, 2001}, {1902, 2007}, {1903, 2008}, {1904, 108},  {1905, 2010}, {1906, 2011}, {1907, 108},
    {2500, 2700}, {2501, 2701}, {2502, 2702}, {2503, 2703}, {2504, 2704}, {2505, 2706}, {2506, 2707},
    {4400, 4400}, {4401, 4401},
};
// Every id in this set is also a request in kGuildPairs, for example 1208 with its reply 1317, so
// these requests do have a reply. An id added here needs its pair in the table above as well.
const std::set<uint32_t> kGuildNoWait = {1208, 1212, 1213, 1217, 1901, 1902, 1903, 2500, 2501, 2502, 2503, 2504, 2505};
// None of these ids is a request in kGuildPairs. They fill gaps in its numbering, such as 1201
// between 1200 and 1202, so a request belongs either in the pair table or here.
const std::set<uint32_t> kGuildOneWay = {1201, 1207, 1209, 1210, 1211, 1301, 1304, 1305, 1704, 1715};

TEST(GuildMessageIds, PairsWaitingWindowAndOneWayRequests) {
  // The count catches a row lost or added by accident while editing the table. Requests are unique
  // in it but replies are not: 108 answers both 1904 and 1907, so the table can't be turned round
  // into a map from reply to request.
  ASSERT_EQ(kGuildPairs.size(), 72u);
  test::ExpectPairs(kGuildPairs, kGuildNoWait, kGuildOneWay);
}

// The names are compared letter for letter. Requests and replies are separate enumerations that
// may use the same number, which is why 4400 is checked once in each direction.
TEST(GuildMessageIds, NamesAsSpelled) {
  const std::vector<std::pair<uint32_t, std::string>> send = {
      {1200, "PartyCreate"}, {1201, "NtfyPartyInvite"}, {1211, "NtfyPartySummonMember"},
      {1217, "PartyListEnterOut"}, {1305, "NtfyInstanceQuickMatching"}, {1715, "NtfyGuildUpdateMemberMemo"},
      {1738, "GuildDestinationLimitInfo"}, {1904, "MoveTargetTrace"}, {2506, "ExpeditionTicketInfo"},
      {4400, "TaxReawrdGuildMemberList"}, {4401, "TaxRewardGuildDistribute"}};
  const std::vector<std::pair<uint32_t, std::string>> recv = {
      {1300, "PartyCreate"}, {1302, "NtfyPartyDestroy"}, {1315, "PartyChangePrivate"},
      {1409, "NtfyMoveServer"}, {1844, "NtfyGuildBattleEnd"}, {1847, "NtfyGuildBattleObserver"},
      {1857, "PreInstantCompleteGuildTrade"}, {1860, "GuildTradeTicketCharge"}, {2009, "NtfyBaronHistoryInfo"},
      {2705, "NtfyExpeditionInfo"}, {4400, "TaxReawrdGuildMemberList"}};
  // The cast chooses the overload of EnumText, so the two loops must keep their own id type. The
  // id is printed on failure because the text alone would not show which row was wrong.
  for (const auto& [id, name] : send) EXPECT_EQ(C2S::EnumText(static_cast<eNetSendPID>(id)), name) << id;
  for (const auto& [id, name] : recv) EXPECT_EQ(C2S::EnumText(static_cast<eNetRecvPID>(id)), name) << id;
  // 1315 has a table but no request answers it
  for (const auto& p : C2S::PairNetPids()) EXPECT_NE(static_cast<uint32_t>(p.recv), 1315u);
}

// ---- enumerations --------------------------------------------------------

template <class E>
void ExpectGuildMembers(const std::vector<std::pair<int, std::string>>& members) {
  // E can't be deduced from the argument, so callers name it explicitly. A value without a member
  // is expected to give its decimal number, which is how the lists below check the fallback, for
  // example 129 giving "129".
  for (const auto& [v, name] : members) EXPECT_EQ(EnumText(static_cast<E>(v)), name) << v;
}

// The lists both message tables state (they agree) and the widths they give.
TEST(GuildEnumerations, MembersAndWidths) {
  // Width and sign decide how many bytes a field takes in a buffer and how they are read back, so
  // a mismatch should stop the build. This type needs the unsigned byte: its member 128 does not
  // fit in a signed one.
  static_assert(sizeof(eNetPartyChangeType) == 1 && std::is_unsigned_v<std::underlying_type_t<eNetPartyChangeType>>);
  static_assert(sizeof(eNetMoveServerType) == 2 && std::is_unsigned_v<std::underlying_type_t<eNetMoveServerType>>);
  static_assert(sizeof(eNetDeckContentType) == 1 && std::is_unsigned_v<std::underlying_type_t<eNetDeckContentType>>);
  // Signed, because NONE is -1 here. Read as unsigned, the same byte would be 255 and match no
  // member.
  static_assert(sizeof(eNetCityType) == 1 && std::is_signed_v<std::underlying_type_t<eNetCityType>>);
  static_assert(sizeof(eNetGuildMemberPosition) == 1 && std::is_signed_v<std::underlying_type_t<eNetGuildMemberPosition>>);
  ExpectGuildMembers<eNetPartyType>({{0, "NORMAL"}, {1, "INSTANCE"}, {2, "UNABLE"}});
  ExpectGuildMembers<eNetPartyJoinType>({{0, "AUTO"}, {1, "APPROVE"}});
  ExpectGuildMembers<eNetPartyInviteType>({{0, "EVERYONE"}, {1, "LEADER"}});
  // The members other than NONE are single bits that can be combined. 129 is 128 + 1, TEXT and
  // JOIN_TYPE together; the combination has no name of its own, so the number is printed.
  ExpectGuildMembers<eNetPartyChangeType>({{0, "NONE"}, {1, "JOIN_TYPE"}, {2, "INVITE_TYPE"}, {4, "LEVEL"},
                                      {8, "CHANGE_LEADER"}, {16, "RESERVE1"}, {32, "RESERVE2"}, {64, "RESERVE3"},
                                      {128, "TEXT"}, {129, "129"}});
  ExpectGuildMembers<eNetPartyInviteAnswerType>({{0, "ACCEPT"}, {1, "REFUSE"}, {2, "CLOSE"}});
  ExpectGuildMembers<eNetPartySummonType>({{0, "NONE"}, {1, "TELEPORT"}, {2, "WALK"}});
  ExpectGuildMembers<eNetPartyHuntType>({{0, "NONE"}, {1, "LEADER_AROUND"}, {2, "LEADER_TARGET"}});
  ExpectGuildMembers<eNetCityType>({{-1, "NONE"}, {0, "VELDRAMONT"}, {1, "SARNHOLT"}, {2, "ILVEN"}, {3, "TORMAGNE"},
                               {4, "QUESSARD"}, {5, "HELSWIND"}, {6, "DRELMOOR"}, {7, "OSTRAVE"}, {8, "DUNGEON"}});
  ExpectGuildMembers<eNetLeaveType>({{0, "NONE"}, {1, "SELF"}, {2, "DEPORT"}, {3, "SYSTEM"}, {4, "INSTANCE"}});
  ExpectGuildMembers<eNetMapDifficulty>(
      {{0, "NONE"}, {1, "EASY"}, {2, "NORMAL"}, {3, "HARD"}, {4, "NIGHTMARE"}, {5, "HELL_01"}});
  ExpectGuildMembers<eNetInstanceType>({{0, "NONE"}, {1, "BOSS"}, {2, "HIDDEN"}, {3, "VEVIRURE"}, {4, "QUEST"},
                                   {5, "GUILD_DUNGEON"}, {6, "GUILD_BATTLE"}});
  ExpectGuildMembers<eNetInstanceEnterTargetType>(
      {{0, "NONE"}, {1, "USER"}, {2, "PARTY"}, {3, "GUILD"}, {4, "GUILD_BATTLE"}});
  ExpectGuildMembers<eNetInstanceState>({{0, "NONE"}, {1, "WAIT"}, {2, "START"}, {3, "START_BOSS"}, {4, "DIED_BOSS"},
                                    {5, "CLEAR"}, {6, "REWARD"}, {7, "REWARD_VIEW"}, {8, "END"}, {9, "DESTROY"}});
  ExpectGuildMembers<eNetInstanceResult>({{0, "SUCCESS"}, {1, "TIME_OVER"}, {2, "DEAD_ALL"}, {3, "DEAD_MONSTER"}});
  ExpectGuildMembers<eNetMoveServerType>({{0, "NONE"}, {1, "INSTANCE_ENTER"}, {2, "INSTANCE_LEAVE"}, {3, "MOVE_PORTAL"},
                                     {4, "WAYPOINT"}, {5, "RETURN"}, {6, "MAPLIMIT_ENTER"}, {7, "MAPLIMIT_LEAVE"},
                                     {8, "RESURRECT"}, {9, "ADMIN"}, {10, "MOVE_CHANNEL"}});
  ExpectGuildMembers<eNetLessType>({{0, "NONE"}, {1, "SAIL"}, {2, "PIRATE"}, {3, "LOOTING"}});
  ExpectGuildMembers<eNetGuildJoinType>({{0, "NONE"}, {1, "PRIVATE"}, {2, "APPROVAL"}, {3, "PASSWORD"}});
  // The values jump from 2 to 99, so 3 checks that a number inside the gap prints as a number and
  // is not taken for a neighbouring member.
  ExpectGuildMembers<eNetGuildMemberPosition>({{0, "NORMAL"}, {1, "ELITE"}, {2, "SUBLEADER"}, {99, "LEADER"}, {3, "3"}});
  ExpectGuildMembers<eNetGuildDiplomacy>({{0, "NONE"}, {1, "FRIENDLY"}, {2, "ANTAGONISTIC"},
                                     {3, "DECLARE_ANTAGONISTIC"}, {4, "DECLARED_ANTAGONISTIC"}});
  ExpectGuildMembers<eNetGuildDonationType>({{0, "NORMAL"}, {1, "PAID"}});
  ExpectGuildMembers<eNetGuildBattleResult>({{0, "NONE"}, {1, "WIN"}, {2, "LOSE"}});
  ExpectGuildMembers<eNetTaxRewardType>({{0, "NONE"}, {1, "GUILD_BATTLE"}});
  ExpectGuildMembers<eNetTradeShipStatusType>(
      {{0, "NONE"}, {1, "DOCK"}, {2, "WAIT_BOARDING"}, {3, "SAILING"}, {4, "COMPLETE"}});
  ExpectGuildMembers<eNetGuildTradeCompleteStatus>({{0, "NONE"}, {1, "UNSAFE"}, {2, "NORMAL"}, {3, "SAFE"}});
  ExpectGuildMembers<eNetBaronBattleResultType>({{0, "NONE"}, {1, "DEAD"}, {2, "KILL"}});
  ExpectGuildMembers<eNetBaronHistoryNtfyType>(
      {{0, "BARON_HISTORY_ADD"}, {1, "BARON_HISTORY_UPDATE"}, {2, "BARON_HISTORY_DELETE"}});
  ExpectGuildMembers<eNetAreaPkType>({{0, "NONE"}, {1, "SAFE"}, {2, "FREE_PK"}, {3, "PK"}, {4, "FREE_PK_ALL"}});
  // A sample of the ranges, not the full list: ends of the DECK, ARENA and GUILD_BATTLE groups,
  // and 6, which lies just past DECK_5 and has no name. Values above 127, such as 150, rely on the
  // unsigned byte checked above.
  ExpectGuildMembers<eNetDeckContentType>({{0, "NONE"}, {1, "DECK_1"}, {5, "DECK_5"}, {100, "ARENA_1"}, {102, "ARENA_3"},
                                      {110, "GUILD_BATTLE_1"}, {112, "GUILD_BATTLE_3"}, {113, "GUILD_BATTLE_MAX"},
                                      {150, "TEMP_NEXT"}, {6, "6"}});
}

// ---- buffers -------------------------------------------------------------

template <class Table>
const uint8_t* FieldByte(const std::vector<uint8_t>& bytes, flatbuffers::voffset_t slot) {
  // The lookup goes through the table's vtable and gives null when the field was left out of the
  // buffer. The pointer leads into the bytes passed in, so that vector must outlive it; a
  // temporary would leave it dangling.
  return flatbuffers::GetRoot<flatbuffers::Table>(bytes.data())->GetAddressOf(slot);
}

// Checks tables without fields against both the fixtures and the table registry. The smallest
// finished buffer is 12 bytes: 4 for the root offset, 4 for a vtable holding just its two sizes,
// and 4 for the table's offset back to that vtable.
TEST(GuildGoldenBytes, FieldlessTablesAreEmptyTables) {
  const std::vector<std::string> names = {
      "C2S.sNetSend_PartyLeave",          "C2S.sNetSend_NtfyPartySummonMember",
      "C2S.sNetSend_PartyMoveLeader",     "C2S.sNetSend_InstanceLeave",
      "C2S.sNetSend_NtfyInstanceSkipCutScene", "C2S.sNetSend_ExpeditionTicketBuy",
      "C2S.sNetSend_GuildLeave",          "C2S.sNetSend_GuildAttendance",
      "C2S.sNetSend_GuildAllAchievementReward", "C2S.sNetSend_GuildCompleteAchievementReward",
      "C2S.sNetSend_GuildBattleRegist",   "C2S.sNetSend_GuildBattleRegistCancel",
      "C2S.sNetSend_GuildTradeTicketInfo", "C2S.sNetSend_GuildTradeTicketCharge",
      "C2S.sNetSend_GuildDestinationLimitInfo", "C2S.sNetSend_BaronInfo",
      "C2S.sNetSend_BaronLevelList",      "C2S.sNetRecv_NtfyGuildBattleEnd",
      "C2S.sNetSend_TaxReawrdGuildMemberList"};
  for (const auto& name : names) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Golden(name + ".empty").size(), 12u);
    // Without this flag a name missing from the registry would skip the checks inside the loop,
    // and the test would pass without having compared anything.
    bool found = false;
    for (const auto& t : Samples::AllTables()) {
      if ("VORN.NetPacket." + name == t.fullName) {
        found = true;
        EXPECT_EQ(t.fieldCount, 0);
        // With no fields there is nothing for the sample's argument to change, so the packed
        // sample must equal the fixture byte for byte.
        EXPECT_EQ(t.packSample(1), Golden(name + ".empty"));
      }
    }
    EXPECT_TRUE(found);
  }
}

// An absent member and a present one with no content are different buffers. The test packs both
// forms of the notice, then does the same kind of check for a list of ids.
TEST(GuildGoldenBytes, EmptyNoticeAndEmptyMemberListArePresent) {
  C2S::sNetSend_PartyCreateT create;
  create.PartyType = eNetPartyType::INSTANCE;
  create.InstanceIdx = 1000012;
  create.Difficulty = eNetMapDifficulty::HARD;
  create.LevelMax = 200;
  // NoticeText has not been touched yet, so this also shows that a new record starts with the
  // member absent. The order matters: the next assignment changes the same record into the second
  // fixture.
  EXPECT_EQ(EncodeToVector(create), Golden("C2S.sNetSend_PartyCreate.null_notice"));
  create.NoticeText = "";  // the lobby sends an empty notice, present
  EXPECT_EQ(EncodeToVector(create), Golden("C2S.sNetSend_PartyCreate.empty_notice"));
  // The comparison is with an optional, so decoding must keep the present text apart from no text;
  // a reader that turned one into the other would fail here.
  EXPECT_EQ(Decode<C2S::sNetSend_PartyCreate>(Golden("C2S.sNetSend_PartyCreate.empty_notice"))->NoticeText,
            std::optional<std::string>(""));

  C2S::sNetSend_TaxRewardGuildDistributeT distribute;
  distribute.Type = eNetTaxRewardType::GUILD_BATTLE;
  distribute.ItemIdx = 5001;
  // Marks the list as present with zero elements. Leaving this call out would describe a list that
  // is absent, which packs without the field.
  distribute.GuidMemberList.AssignEmpty();
  // Kept in a local because the root pointer taken from it below leads into these bytes.
  const auto golden = Golden("C2S.sNetSend_TaxRewardGuildDistribute.no_members");
  EXPECT_EQ(EncodeToVector(distribute), golden);
  // A generated accessor returns null for a vector that was not written, so a non-null result
  // proves that the field itself is in the buffer, with a length of zero.
  EXPECT_NE(flatbuffers::GetRoot<C2S::sNetSend_TaxRewardGuildDistribute>(golden.data())->GuidMemberList(), nullptr);
}

TEST(GuildGoldenBytes, OddWidthsAndValues) {
  // NONE of the towns is -1, one byte 0xFF
  const auto search = Golden("C2S.sNetSend_PartySearch.city_none");
  const uint8_t* city = FieldByte<C2S::sNetSend_PartySearch>(search, C2S::sNetSend_PartySearch::VT_CITYTYPE);
  // Stops the test before the pointer is read: it is null when the field is missing from the
  // buffer.
  ASSERT_NE(city, nullptr);
  EXPECT_EQ(*city, 0xFF);
  C2S::sNetSend_PartySearchT s;
  s.CityType = eNetCityType::NONE;
  // The bytes agree in the other direction too. -1 differs from the default 0, so the packer must
  // write the field.
  EXPECT_EQ(EncodeToVector(s), search);
  EXPECT_EQ(EncodeToVector(C2S::sNetSend_PartySearchT{}).size(), 12u);  // VELDRAMONT (0) is left out

  const auto leader = Decode<sNetGuildMemberInfo>(Golden("sNetGuildMemberInfo.leader"));
  ASSERT_TRUE(leader);
  EXPECT_EQ(static_cast<int>(leader->Position), 99);
  // The value is 2^64 - 616. Kept in a signed 64-bit integer it would turn into -616, so the id
  // must stay unsigned on the whole way from the buffer to the record.
  EXPECT_EQ(leader->UserUid, 18446744073709551000ull);  // above 2^63
  EXPECT_EQ(EncodeToVector(*leader), Golden("sNetGuildMemberInfo.leader"));

  // an OR-ed change set and unknown values pass through unchanged, print as numbers
  for (const char* name : {"sNetPartyChangeInfo.two_bits", "C2S.sNetSend_NtfyPartyChangeSetting.unknown_bits",
                           "C2S.sNetRecv_NtfyPartyChangeSetting.unknown_join", "sNetGuildDiplomacyInfo.unknown"}) {
    SCOPED_TRACE(name);
    const auto bytes = Golden(name);
    const std::string full = std::string("VORN.NetPacket.") + name;
    // Finds the registry entry for a fixture name by testing whether the table's full name starts
    // it. The dot is added before comparing so that a table whose name merely begins another
    // table's name does not match: a table "X.Ab" would otherwise claim the fixture "X.Abc.full".
    const auto* table = [&]() -> const Samples::TableInfo* {
      for (const auto& t : Samples::AllTables()) {
        // rfind with position 0 can match at the very start and nowhere else, which makes it a
        // starts-with test.
        if (full.rfind(std::string(t.fullName) + ".", 0) == 0) return &t;
      }
      return nullptr;
    }();
    ASSERT_NE(table, nullptr);
    // Reading the bytes and packing them again must give the same bytes, so an unknown number may
    // not be clamped, dropped or replaced by a default on the way.
    EXPECT_EQ(table->repack(bytes), bytes);
  }
  const auto change = Decode<sNetPartyChangeInfo>(Golden("sNetPartyChangeInfo.two_bits"));
  // 129 is 128 | 1. The record keeps the combined number, and the text falls back to digits
  // because no single member has that value.
  EXPECT_EQ(EnumText(change->ChangeType), "129");
  const auto setting = Decode<C2S::sNetRecv_NtfyPartyChangeSetting>(Golden("C2S.sNetRecv_NtfyPartyChangeSetting.unknown_join"));
  EXPECT_EQ(EnumText(setting->JoinType), "7");
  const auto relation = Decode<sNetGuildDiplomacyInfo>(Golden("sNetGuildDiplomacyInfo.unknown"));
  EXPECT_EQ(EnumText(relation->Diplomacy), "9");
  // The largest unsigned 64-bit value, 2^64 - 1, which a signed reading would show as -1.
  EXPECT_EQ(relation->GuildUid, 18446744073709551615ull);
}

// Both records are written to one string, so each search below covers the text of both. A new
// member holding a password or user id should get the same check here.
TEST(GuildGoldenBytes, PasswordsAndUserIdsStayOutOfLogs) {
  C2S::sNetSend_GuildJoinT join;
  join.Password = 482913;
  sNetGuildMemberInfoT member;
  member.UserUid = 76543210987;
  member.FamilyName = "Bram";
  std::string log;
  AppendLogText(log, join);
  AppendLogText(log, member);
  EXPECT_EQ(log.find("482913"), std::string::npos) << log;
  EXPECT_EQ(log.find("76543210987"), std::string::npos) << log;
  // The family name is expected in the text. This also proves that the searches above did not
  // succeed merely because nothing was logged.
  EXPECT_NE(log.find("Bram"), std::string::npos);
}

// ---- push checks ---------------------------------------------------------

TEST(GuildPushChecks, PushesWithoutTheirRecordAreDropped) {
  // Must be declared before the case table, because the messages are decoded while that table is
  // being initialised and their log lines have to be captured already.
  LogLines log;
  struct Case {
    const char* what;
    bool kept;
    const char* missing;
  };
  // A braced initialiser is evaluated from first to last, so the pushes are decoded in the order
  // written. That is what lets line i of the log be matched with case i below; decoding elsewhere
  // in another order would break the pairing.
  const Case cases[] = {
      {"1805", C2S::DecodePush<C2S::sNetRecv_NtfyGuildJoinRes>(Golden("C2S.sNetRecv_NtfyGuildJoinRes.no_info")) != nullptr,
       "Info"},
      {"1835", C2S::DecodePush<C2S::sNetRecv_NtfyGuildBattleInfo>(Golden("C2S.sNetRecv_NtfyGuildBattleInfo.no_b_team")) !=
                   nullptr,
       "BTeamInfo"},
      {"2002",
       C2S::DecodePush<C2S::sNetRecv_NtfyBaronInfoUpdate>(Golden("C2S.sNetRecv_NtfyBaronInfoUpdate.no_info")) != nullptr,
       "BaronInfo"},
      {"2009",
       C2S::DecodePush<C2S::sNetRecv_NtfyBaronHistoryInfo>(Golden("C2S.sNetRecv_NtfyBaronHistoryInfo.no_info")) != nullptr,
       "Info"},
  };
  // One line per dropped push, no more and no fewer. It is an ASSERT because the loop uses the
  // same index for the lines and the cases.
  ASSERT_EQ(log.lines.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].what);
    EXPECT_FALSE(cases[i].kept);
    // The line has to name the missing member, so a push dropped for a different reason does not
    // count as a pass.
    EXPECT_NE(log.lines[i].find(std::string(cases[i].missing) + " absent; message dropped"), std::string::npos)
        << log.lines[i];
  }
}

// The counterpart of the test above: the same four pushes with their records present must be kept.
// NtfyMoveServer is different, as its Pos may be absent without the message being dropped.
TEST(GuildPushChecks, CompletePushesAndMoveWithoutPosAreKept) {
  LogLines log;
  EXPECT_NE(C2S::DecodePush<C2S::sNetRecv_NtfyGuildJoinRes>(Golden("C2S.sNetRecv_NtfyGuildJoinRes.full")), nullptr);
  EXPECT_NE(C2S::DecodePush<C2S::sNetRecv_NtfyGuildBattleInfo>(Golden("C2S.sNetRecv_NtfyGuildBattleInfo.full")), nullptr);
  EXPECT_NE(C2S::DecodePush<C2S::sNetRecv_NtfyBaronInfoUpdate>(Golden("C2S.sNetRecv_NtfyBaronInfoUpdate.full")), nullptr);
  EXPECT_NE(C2S::DecodePush<C2S::sNetRecv_NtfyBaronHistoryInfo>(Golden("C2S.sNetRecv_NtfyBaronHistoryInfo.full")), nullptr);
  const auto move = C2S::DecodePush<C2S::sNetRecv_NtfyMoveServer>(Golden("C2S.sNetRecv_NtfyMoveServer.no_pos"));
  ASSERT_NE(move, nullptr);  // its handler returns to the start scene
  // The missing record shows up as a null pointer, so code that uses a decoded move has to test
  // Pos before following it.
  EXPECT_EQ(move->Pos, nullptr);
  EXPECT_EQ(move->MoveType, eNetMoveServerType::INSTANCE_LEAVE);
  EXPECT_TRUE(log.lines.empty());
}

// ---- record helpers ------------------------------------------------------

TEST(GuildRecordHelpers, GuildMarks) {
  struct Case {
    int32_t mark;
    GuildMarkParts want;
  };
  // A mark holds two numbers: the lower 15 bits and everything above them. Each is then split into
  // its hundreds and the rest. For (305 << 15) | 112 the upper 305 gives 300 and 5, and the lower
  // 112 gives 100 and 12. INT32_MIN shifted right by 15 is -65536, which gives -65500 and -36,
  // while its lower bits are 0.
  const Case cases[] = {
      {(305 << 15) | 112, {{300, 5}, {100, 12}}},
      {kDefaultGuildMark, {{100, 1}, {5100, 1}}},
      {0, {{0, 0}, {0, 0}}},
      {-1, {{0, -1}, {32700, 67}}},  // an arithmetic shift; division towards zero
      {INT32_MIN, {{-65500, -36}, {0, 0}}},
  };
  // The signed overload keeps the sign in the upper number. With the unsigned one, 0xFFFFFFFF
  // shifts to 131071, giving 131000 and 71, although its bits are those of -1. The type of the
  // argument therefore changes the result.
  for (const auto& c : cases) EXPECT_EQ(SplitGuildMark(c.mark), c.want) << c.mark;
  // the outlaw records' unsigned marks shift in zeros
  EXPECT_EQ(SplitGuildMark(uint32_t{0xFFFFFFFFu}), (GuildMarkParts{{131000, 71}, {32700, 67}}));
  // Zero is replaced by the default. 3314669 is 101 * 32768 + 5101, which agrees with the parts
  // 100, 1 and 5100, 1 expected for kDefaultGuildMark above.
  EXPECT_EQ(GuildMarkOrDefault(0), 3314669);
  // A negative mark counts as set and is returned unchanged, so the test for a missing mark must
  // be equality with zero, not "zero or less".
  EXPECT_EQ(GuildMarkOrDefault(-5), -5);
  EXPECT_EQ(GuildMarkOrDefault((305 << 15) | 112), (305 << 15) | 112);
}

TEST(GuildRecordHelpers, PartyListChanges) {
  struct Case {
    const char* what;
    uint8_t type;
    uint64_t value;
    bool applied;
  };
  // How the 64-bit value is read depends on the type. For the join type, 257 is 0x0101 and its low
  // byte 1 means APPROVE. The level value packs four 16-bit parts, 1, 7, 60 and 9 from the bottom;
  // the first is the minimum and the third the maximum, while 7 and 9 must be ignored. The leader
  // uses all 64 bits, including the top one.
  const Case cases[] = {
      {"join type, low byte", 1, 257, true},
      {"invite type", 2, 0xFF01, true},
      {"level", 4, 1 | (uint64_t{7} << 16) | (uint64_t{60} << 32) | (uint64_t{9} << 48), true},
      {"leader, whole value", 8, 0x8000000000000123ull, true},
      {"two bits together", 3, 1, false},
      {"text", 128, 1, false},
      {"a reserve bit", 16, 1, false},
      {"none", 0, 1, false},
      {"join type and text", 129, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The starting values differ from the results expected below, so a change that was reported as
    // applied but did nothing would be noticed.
    sNetNormalPartyListInfoT entry;
    entry.JoinType = eNetPartyJoinType::AUTO;
    entry.InviteType = eNetPartyInviteType::EVERYONE;
    entry.LevelMin = 10;
    entry.LevelMax = 20;
    entry.LeaderUserUid = 5;
    // A full copy, not a reference, so that a refused change can be shown to leave the whole entry
    // as it was.
    const sNetNormalPartyListInfoT before = entry;
    sNetPartyChangeInfoT change;
    change.ChangeType = static_cast<eNetPartyChangeType>(c.type);
    change.Value = c.value;
    EXPECT_EQ(ApplyPartyChange(change, entry), c.applied);
    // Combined types are refused even when both bits are known: 3 is JOIN_TYPE and INVITE_TYPE
    // together and must change neither member. The continue keeps refused types out of the switch,
    // which has no branch for them.
    if (!c.applied) {
      EXPECT_TRUE(entry == before);
      continue;
    }
    switch (c.type) {
      case 1:
        EXPECT_EQ(entry.JoinType, eNetPartyJoinType::APPROVE);
        break;
      case 2:
        EXPECT_EQ(entry.InviteType, eNetPartyInviteType::LEADER);
        break;
      case 4:
        // Bits 0 to 15 of the value give 1 and bits 32 to 47 give 60. Reading the neighbouring
        // 16-bit parts instead would give 7 or 9.
        EXPECT_EQ(entry.LevelMin, 1);
        EXPECT_EQ(entry.LevelMax, 60);
        break;
      case 8:
        EXPECT_EQ(entry.LeaderUserUid, 0x8000000000000123ull);
        break;
    }
  }
}

TEST(GuildRecordHelpers, TowerRoundsAndBattleTimes) {
  // The index is the round times 10000 plus a remainder, so 1000012 splits into 100 and 12, and an
  // index below 10000 belongs to round 0.
  EXPECT_EQ(SplitTowerIndex(100 * 10000 + 12), (TowerRound{100, 12}));
  EXPECT_EQ(SplitTowerIndex(12), (TowerRound{0, 12}));
  // Division goes towards zero, so both parts carry the sign: -10012 gives -1 and -12, not -2 and
  // 9988.
  EXPECT_EQ(SplitTowerIndex(-10012), (TowerRound{-1, -12}));
  // INT64_MIN ends in the digits 5808, so the remainder is -5808. Negating the index first to work
  // with a positive number would overflow for this input.
  EXPECT_EQ(SplitTowerIndex(INT64_MIN).round, -5808);
  EXPECT_EQ(MatchingOf(-2), GuildBattleMatching::OpponentDissolved);
  EXPECT_EQ(MatchingOf(-1), GuildBattleMatching::Failed);
  EXPECT_EQ(MatchingOf(0), GuildBattleMatching::NotYet);
  // The states -2, -1 and 0 are matched exactly. Other numbers count as a start time, including -3
  // and INT64_MIN, so a test such as "below zero means failed" would be wrong here.
  for (int64_t start : {int64_t{1767225600}, int64_t{1}, int64_t{-3}, INT64_MIN}) {
    EXPECT_EQ(MatchingOf(start), GuildBattleMatching::Matched) << start;
  }
}

}  // namespace
}  // namespace VORN::NetPacket

// ---- the previous battle's text ------------------------------------------

namespace VORN::NetPacket {
namespace {

// Writes the bytes as hex so that a separator or line break inside a name can't be confused with
// the ones Dump adds: "a|" becomes "s:617c". The "s:" prefix keeps a present text without
// characters apart from an absent one, written "null".
std::string Hex(const std::optional<std::string>& s) {
  if (!s) return "null";
  std::string out = "s:";
  // Room for two hex digits and the terminating zero that snprintf adds.
  char buf[3];
  // The bytes must be taken as unsigned. Where plain char is signed, a byte such as 0xE9 would
  // become negative and print as "ffffffe9", cut short by the buffer.
  for (const unsigned char c : *s) {
    std::snprintf(buf, sizeof buf, "%02x", c);
    out += buf;
  }
  return out;
}

// What the reader made of a text, in the vectors' form; null members, which
// the reader leaves out, are left out of the expectation too.
std::string Dump(const std::optional<GuildBattlePast>& past) {
  if (!past) return "none";
  // A won battle with the name "Bram" and no members gives "ok|1;s:4272616d". The layout has to
  // stay equal to the one in past_vectors.txt, since the two are compared as plain strings.
  std::string out = std::string("ok|") + (past->win ? "1" : "0") + ";" + Hex(past->name);
  for (const auto& m : past->list) {
    // Adds one part per member in list order, so a reordered list fails. The position is converted
    // to int to print it as a number.
    out += "|" + Hex(m.FamilyName) + ";" + std::to_string(static_cast<int>(m.position)) + ";" + (m.join ? "1" : "0") +
           ";" + std::to_string(m.kill) + ";" + std::to_string(m.point);
  }
  return out;
}

// Splits at '|' and drops a part only when the whole of it is "null".
// "ok|1;null|null|s:61;0;1;2;3" becomes "ok|1;null|s:61;0;1;2;3": the absent battle name stays
// because it is just a piece of its part.
std::string WithoutNullMembers(const std::string& v) {
  std::string out;
  size_t from = 0;
  for (;;) {
    const size_t bar = v.find('|', from);
    const std::string part = v.substr(from, bar == std::string::npos ? std::string::npos : bar - from);
    if (part != "null") out += (out.empty() ? "" : "|") + part;
    // The exit comes after the part has been added, so the text behind the last bar, or a text
    // with no bar, is not lost.
    if (bar == std::string::npos) return out;
    from = bar + 1;
  }
}

TEST(GuildBattlePastText, ReadAsTheReferenceReaderReadsIt) {
  const std::string dir = std::string(VORN_SOURCE_DIR) + "/tests/fixtures/reference/json/";
  std::ifstream cases(dir + "past_cases.txt");
  std::ifstream vectors(dir + "past_vectors.txt");
  // A missing file must fail here; otherwise both loops would simply read nothing.
  ASSERT_TRUE(cases && vectors);
  std::vector<std::pair<std::string, std::string>> texts;
  for (std::string line; std::getline(cases, line);) {
    // Blank lines and comments are skipped in the case file but not in the vector file, which
    // therefore needs exactly one line per case in the same order.
    if (line.empty() || line[0] == '#') continue;
    const auto tab = line.find('\t');
    std::string text = line.substr(tab + 1);
    // A case takes up one line, so a line break in its text is written as a backslash and an n and
    // turned into a real one here. As a result a case can't contain those two characters
    // literally.
    for (size_t at; (at = text.find("\\n")) != std::string::npos;) text.replace(at, 2, "\n");
    texts.emplace_back(line.substr(0, tab), text);
  }
  size_t i = 0;
  for (std::string line; std::getline(vectors, line); ++i) {
    // Guards the index when the vector file has more lines than there are cases. The name
    // comparison below then catches two files that have drifted apart in order.
    ASSERT_LT(i, texts.size());
    const auto tab = line.find('\t');
    ASSERT_EQ(line.substr(0, tab), texts[i].first);
    SCOPED_TRACE(texts[i].first);
    const std::string want = line.substr(tab + 1);
    // Created anew for each case, so the line counts below concern this one text.
    LogLines log;
    std::optional<GuildBattlePast> past;
    ASSERT_NO_THROW(past = ReadGuildBattlePast(texts[i].second));
    // Tested before the expected value is looked at, so whatever the vector file says for this
    // text, the result must be no battle and no log line.
    if (texts[i].second == "{}") {
      EXPECT_FALSE(past.has_value());  // exactly "{}" is no previous battle
      EXPECT_TRUE(log.lines.empty());
    } else if (want == "error") {
      EXPECT_FALSE(past.has_value());
      // An ASSERT, because the next check reads the first line and would run past the end of an
      // empty list.
      ASSERT_EQ(log.lines.size(), 1u);  // none, with a log line
      EXPECT_NE(log.lines[0].find("Past: "), std::string::npos);
    } else {
      EXPECT_EQ(Dump(past), WithoutNullMembers(want));
      EXPECT_TRUE(log.lines.empty());
    }
  }
  // The loop follows the vector file, so cases left without a vector would go unnoticed without
  // this check.
  EXPECT_EQ(i, texts.size());
  // Keeps the test from passing when both files have been emptied or cut down together.
  EXPECT_GE(i, 20u);
}

TEST(GuildBattlePastText, AbsentLongAndDeepTextsAreNone) {
  LogLines log;
  EXPECT_FALSE(ReadGuildBattlePast(std::nullopt).has_value());
  EXPECT_FALSE(ReadGuildBattlePast(std::string("{}")).has_value());
  // No text and exactly "{}" are ordinary ways of saying there is no battle, so unlike a refused
  // text they leave no log line.
  EXPECT_TRUE(log.lines.empty());
  // a space makes it an object with nothing set: a battle, as the reader sees it
  const auto spaced = ReadGuildBattlePast(std::string("{ }"));
  ASSERT_TRUE(spaced.has_value());
  EXPECT_TRUE(spaced->list.empty());

  // The name alone is as long as the limit and the JSON around it adds 11 bytes, so the text is
  // over by 11. It is otherwise well formed, which leaves the length as the reason for refusing
  // it.
  std::string longText = R"({"name":")" + std::string(kMaxGuildBattlePastBytes, 'a') + R"("})";
  EXPECT_FALSE(ReadGuildBattlePast(longText).has_value());
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("too long"), std::string::npos);

  // One hundred thousand open brackets would take a recursive reader just as many calls deep and
  // could exhaust the stack, so the depth has to be limited before or while parsing.
  const std::string deep = R"({"list":)" + std::string(100000, '[') + std::string(100000, ']') + "}";
  EXPECT_FALSE(ReadGuildBattlePast(deep).has_value());
  // The log is shared by the whole test, so the line for this text is the second one, after the
  // one about the length.
  ASSERT_EQ(log.lines.size(), 2u);
  EXPECT_NE(log.lines[1].find("nested too deep"), std::string::npos);
  // brackets inside texts are not nesting
  const auto quoted = ReadGuildBattlePast(R"({"name":")" + std::string(200, '[') + R"(\"]"})");
  ASSERT_TRUE(quoted.has_value());
  // The name holds 200 opening brackets, then an escaped quote that reads as one character, then a
  // closing bracket: 202 in total. The escape also checks that the depth count does not take \"
  // for the end of the text.
  EXPECT_EQ(quoted->name->size(), 202u);
}

}  // namespace
}  // namespace VORN::NetPacket
