// The own guild: marks, experience, level benefits and stats, achievement
// lines, the status push, members, relations with other guilds (limits, the
// cached lists, cancel periods, pushes and their announcements) and the tax
// reward.
#include <gtest/gtest.h>

#include <climits>

#include "messages/c2s/Guild_records.h"
#include "messages/c2s/GuildActivity_records.h"
#include "messages/c2s/Ids_generated.h"
#include "messages/c2s/TaxReward_records.h"
#include "messages/c2wb/GuildActivity_records.h"
#include "messages/c2wb/Guild_records.h"
#include "messages/common/GuildRecords_records.h"
#include "messages/common/TaxRewardRecords_records.h"
#include "engine/web/WebRequest.h"
#include "messages/common/ChatRecords_generated.h"
#include "net/chat/ChatLog.h"
#include "net/http/NetHttpClient.h"
#include "net/tcp/NetworkManager.h"
#include "shell/Utils.h"
#include "shell/events/EventRecords.h"
#include "state/models/cGuildData.h"
#include "tables/gen/cGuildAchievementTable.h"
#include "tables/gen/cGuildBasicTable.h"
#include "tables/gen/cGuildBenefitTable.h"
#include "tables/gen/cGuildExpTable.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cSkillAbilityTable.h"
#include "tables/gen/cSkillAbilityValueTable.h"
#include "tables/gen/cSkillLevelTable.h"
#include "tests/fixtures/peers/FakeHttpApp.h"
#include "tests/fixtures/peers/NginxPeer.h"
#include "tests/fixtures/peers/CdnPeerTrust.h"
#include "tests/fixtures/peers/TestCertificates.h"
#include "tests/state/LoopbackFixture.h"
#include "tests/state/models/ModelHarness.h"

namespace {

using namespace VORN;
using modeltest::ModelTest;
using TM = TableManager;
namespace NP = NetPacket;
namespace C2S = NetPacket::C2S;
namespace C2WB = NetPacket::C2WB;
using Dip = eNetGuildDiplomacy;

// Builds one entry of the relation list the web API returns. For a declared hostility, time is the
// Unix second from which it may be cancelled.
std::shared_ptr<NP::sNetGuildDiplomacyT> Relation(uint64_t uid, Dip d, std::string name = {}, int64_t time = 0) {
  auto r = std::make_shared<NP::sNetGuildDiplomacyT>();
  r->GuildUid = uid;
  r->Diplomacy = d;
  r->GuildName = std::move(name);
  r->Time = time;
  return r;
}

// Fixture for the guild tests that need no connection. It fills the guild system values and the
// texts that are shared by the tests below.
class GuildModel : public ModelTest {
 public:
  void SetUp() override {
    ModelTest::SetUp();
    // These values drive several expectations: experience is capped at level 5, leaving starts a
    // 3600-second wait and the friend list holds five. There is no row for a hostile limit, and
    // the request-limit test depends on that.
    Rows(TM::guildBasicTable(), R"([
      {"SYSTEMVALUEKEY":"GUILD_LIMIT_LEVEL","TYPE":"INT32","VALUE":5},
      {"SYSTEMVALUEKEY":"GUILD_REJOIN_TIME","TYPE":"INT32","VALUE":3600},
      {"SYSTEMVALUEKEY":"GUILD_FRIENDLY_LIST_MAX_COUNT","TYPE":"INT32","VALUE":5}])");
    // An echoed text comes back as its key with the arguments in brackets, such as
    // UI_TIME_MINUTE(59). The last parameter is how many arguments the texts take, so a test can
    // check both the chosen text and what was put into it.
    EchoStrings({"UI_GUILD_CONNECTION", "UI_MAP_LIMIT_TIME_ZERO", "UI_GUILD_DIPLOMACY_INFORMATION_TEXT",
                 "ERRMSG_GUILD_FRIENDLY_MAX_COUNT", "ERRMSG_GUILD_ANTAGONISTIC_COUNT_MAX"},
                0);
    EchoStrings({"UI_TIME_MINUTE", "UI_TIME_HOUR", "UI_TIME_DAY", "UI_GUILD_FRIENDLY_START_TEXT",
                 "UI_GUILD_ANTAGONISTIC_START_TEXT", "UI_GUILD_FRIENDLY_END_TEXT", "UI_GUILD_ANTAGONISTIC_END_TEXT"},
                1);
    EchoStrings({"ERRMSG_NO_SURRENDER_TIME"}, 3);
  }
  cGuildData& Guild() { return dm->GuildData(); }
  // Relations as the list push gives them.
  void Relations(std::initializer_list<std::pair<uint64_t, Dip>> list) {
    // Goes through the real push handler, which merges: a guild already held is changed, a new one
    // is added. Repeated calls in a test therefore build up one list. The pushed entries carry no
    // guild name.
    C2S::sNetRecv_NtfyGuildDiplomacyListT pkt;
    for (const auto& [uid, d] : list) {
      auto info = std::make_shared<NP::sNetGuildDiplomacyInfoT>();
      info->GuildUid = uid;
      info->Diplomacy = d;
      pkt.List.Items().push_back(std::move(info));
    }
    Guild().OnNtfyGuildDiplomacyList(pkt);
  }
};

TEST_F(GuildModel, MarksUnpackFromTheirPackedFormAndPackBack) {
  // The packed value holds crest image plus colour above bit 15 and background image plus colour
  // below it. Each half splits into hundreds and remainder: 5217 gives image 5200 and colour 17.
  // The default 3314669 is (101 << 15) + 5101, so crest 100 with colour 1 and background 5100 with
  // colour 1. In the spill case 32700 + 99 = 32799 is 32768 + 31, which turns crest 100 into 101
  // and leaves 31 below.
  struct Case {
    const char* what;
    uint64_t uid;
    int32_t in;
    int32_t icon, iconColor, bg, bgColor, packed;
  };
  const Case cases[] = {
      {"none set: the default mark", 9, 0, 100, 1, 5100, 1, 3314669},
      {"a negative value (sign bit) counts as none", 9, INT32_MIN + 5, 100, 1, 5100, 1, 3314669},
      {"100 above bit 15 and 100 below", 9, (100 << 15) | 100, 100, 0, 100, 0, (100 << 15) | 100},
      {"colours apart from their images", 9, (5217 << 15) | 30099, 5200, 17, 30000, 99, (5217 << 15) | 30099},
      // a background past 32767 spills into the crest's lowest bit
      {"bit-15 spill", 9, Utils::PackGuildMark(100, 0, 32700, 99), 100, 1, 0, 31, (101 << 15) | 31},
      {"outside a guild every part is 0", 0, (100 << 15) | 100, 0, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The uid goes in before the mark, because the expected parts depend on being in a guild: the
    // same input that gives real parts with uid 9 gives zeros with uid 0.
    Guild().SetUid(c.uid);
    Guild().SetupMarkIdx(c.in);
    const auto m = Guild().MarkData();
    EXPECT_EQ(m.iconIdx, c.icon);
    EXPECT_EQ(m.iconColorIdx, c.iconColor);
    EXPECT_EQ(m.bgIdx, c.bg);
    EXPECT_EQ(m.bgColorIdx, c.bgColor);
    EXPECT_EQ(Guild()._GuildMarkIdx(), c.packed);
  }
  // The settings reply leaves the mark alone for a mark of 0.
  Guild().SetUid(9);
  // The last case left the uid at 0, so guild and mark are set up again before the settings reply
  // is applied.
  Guild().SetupMarkIdx((100 << 15) | 100);
  NP::sNetGuildOptionT option;
  option.Mark = 0;
  option.JoinType = eNetGuildJoinType::PASSWORD;
  option.JoinPassword = 4321;
  Guild().Apply(option);
  // Here a mark of 0 means no change. Passed through SetupMarkIdx it would have become the default
  // mark.
  EXPECT_EQ(Guild()._GuildMarkIdx(), (100 << 15) | 100);
  EXPECT_EQ(Guild().Passward(), 4321);
  EXPECT_EQ(Guild().GetJoinTypeToIdx(), 3);
  // The password must not show up in the log, so its digits are counted under both log types.
  EXPECT_EQ(logs.Count(engine::LogType::Log, "4321") + logs.Count(engine::LogType::Error, "4321"), 0u);
}

TEST_F(GuildModel, ExperienceStopsAtTheLimitLevelsFullBar) {
  // Level 5 is the limit from the system table. Level 4 has a bar of 800 as well, but that one
  // does not cap anything: 5000 is stored whole.
  Rows(TM::guildExpTable(), R"([{"GUILD_LEVEL_INDEX":1,"GUILD_LEVEL":4,"GUILD_EXP":800},
                                 {"GUILD_LEVEL_INDEX":2,"GUILD_LEVEL":5,"GUILD_EXP":1000}])");
  struct Case {
    int32_t level;
    int64_t write, stored;
  };
  const Case cases[] = {
      {5, 999, 999},    // below the full bar
      {5, 1000, 1000},  // exactly full is kept
      {5, 1001, 1000},  // past it is cut
      {4, 5000, 5000},  // below the limit level any value
      {6, 7, 7},        // a level without an experience row
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << " write " << c.write);
    // The level is set first because SetExp decides by the current level. The 10 passed here is
    // overwritten by the next call.
    Guild().GuildLevelUp(c.level, 10);
    Guild().SetExp(c.write);
    EXPECT_EQ(Guild().Exp(), c.stored);
  }
}

TEST_F(GuildModel, TheLevelGrantsItemTicketsAndTheGuildSkillsStats) {
  Rows(TM::itemBasicTable(), R"([{"ITEM_INDEX":700,"ITEM_TYPE_02":"RAID_TICKET"}])");
  // Each benefit is a type with two values: item and amount for a ticket, skill and level for a
  // skill. The slots mix both kinds, so the slot number cannot decide how the values are read.
  Rows(TM::guildBenefitTable(), R"([{"GUILD_LEVEL_INDEX":3,
      "GUILD_FUNCTION_TYPE_01":"GIVE_ITEM_TICKET","GUILD_FUNCTION_VALUE_01_01":700,"GUILD_FUNCTION_VALUE_01_02":4,
      "GUILD_FUNCTION_TYPE_02":"CALL_SKILL","GUILD_FUNCTION_VALUE_02_01":9001,"GUILD_FUNCTION_VALUE_02_02":2,
      "GUILD_FUNCTION_TYPE_03":"GIVE_ITEM_TICKET","GUILD_FUNCTION_VALUE_03_01":701,"GUILD_FUNCTION_VALUE_03_02":9}])");
  // The 0 in the second place is an empty slot that is skipped, and the third is still read.
  Rows(TM::skillLevelTable(), R"([{"SKILL_INDEX":9001,"SKILL_LEVEL_INDEX":2,
      "SKILL_ABILITYVALUE_INDEX_01":11,"SKILL_ABILITYVALUE_INDEX_02":0,"SKILL_ABILITYVALUE_INDEX_03":12}])");
  // Both values point at ability 1, so they add up under a single stat: 30 + 5 = 35.
  Rows(TM::skillAbilityValueTable(), R"([{"SKILL_ABILITYVALUE_INDEX":11,"SKILL_ABILITY_INDEX":1,"ABILITY_TYPE_VALUE_01":30},
      {"SKILL_ABILITYVALUE_INDEX":12,"SKILL_ABILITY_INDEX":1,"ABILITY_TYPE_VALUE_01":5}])");
  Rows(TM::skillAbilityTable(), R"([{"SKILL_ABILITY_INDEX":1,"ABILITY_TYPE":"ATK_IN"}])");

  Guild().GuildLevelUp(3, 0);
  // slot 3 names an item the table lacks: logged, no ticket
  ASSERT_EQ(Guild().BenefitTickets().size(), 1u);
  EXPECT_EQ(Guild().GetBenefitTicketCount(eNetItemSubType::RAID_TICKET), 4);
  EXPECT_EQ(logs.Count(engine::LogType::Error, "Not find ItemBasicTable : 701"), 1u);
  ASSERT_EQ(Guild().TotalStat().Count(), 1);
  // Stats are keyed by the ability type as an integer, hence the cast for the lookup.
  EXPECT_EQ(*Guild().TotalStat().Find(static_cast<int32_t>(eNetAbilityType::ATK_IN)), 35.0f);

  // a level without a benefit row grants nothing
  Guild().GuildLevelUp(4, 0);
  // Each level replaces the benefits of the one before. Nothing from level 3 may be left here, or
  // a guild would pile up tickets and stats as it changes level.
  EXPECT_TRUE(Guild().BenefitTickets().empty());
  EXPECT_EQ(Guild().TotalStat().Count(), 0);
}

TEST_F(GuildModel, AchievementLinesKeepTheReceivedStepsAndStartAtZero) {
  // Achievement 20 has two steps but must give one line, and 20 comes before 10 to show that lines
  // follow table order, not index order.
  Rows(TM::guildAchievementTable(), R"([{"GUILD_ACHIEVEMENT_INDEX":20,"STEP":1},{"GUILD_ACHIEVEMENT_INDEX":20,"STEP":2},
      {"GUILD_ACHIEVEMENT_INDEX":10,"STEP":1}])");
  const auto lines = [this] {
    std::vector<std::pair<int64_t, int32_t>> out;
    for (const auto& a : Guild().AchievementRewardDatas()) out.emplace_back(a->Idx, a->Step);
    return out;
  };
  // Builds one line per distinct achievement at step 0, with an extra line for index 0 in front
  // that has no table row.
  Guild().ResetAchievementData();
  EXPECT_EQ(lines(), (std::vector<std::pair<int64_t, int32_t>>{{0, 0}, {20, 0}, {10, 0}}));

  cGuildData::AchievementList received;
  // The received list has a duplicate and an unknown index. The first entry for 10 wins, so its
  // step is 3 and not 7, and 99 is dropped because it has no line.
  for (auto [idx, step] : {std::pair<int64_t, int32_t>{10, 3}, {0, 1}, {10, 7}, {99, 2}}) {
    auto r = std::make_shared<NP::sNetGuildAchievementRewardT>();
    r->Idx = idx;
    r->Step = step;
    received.Items().push_back(r);
  }
  Guild().SetupAchievement(received);
  const std::vector<std::pair<int64_t, int32_t>> expected{{0, 1}, {20, 0}, {10, 3}};
  EXPECT_EQ(lines(), expected);
  // Despite the name, a second reset does not wipe the received steps; the lines come out
  // unchanged.
  Guild().ResetAchievementData();
  EXPECT_EQ(lines(), expected);
}

TEST_F(GuildModel, TheStatusPushAndTheSinceTexts) {
  const int64_t now = clock->UnixNow();
  C2S::sNetRecv_NtfyGuildMyInfoT info;
  info.Position = eNetGuildMemberPosition::SUBLEADER;
  info.DonationCount = 3;
  info.DonationResetTime = now - 1;
  // The value is larger than 32 bits on purpose: the model keeps the low 32 bits, so 2^32 + 5
  // reads back as 5.
  info.GuildCraftPoint = (int64_t{1} << 32) + 5;
  // Set beforehand so that the check below shows the push clearing it.
  Guild().IsCompleteRegisterCraft = true;
  Guild().Apply(info);
  EXPECT_EQ(Guild().DonationCnt(), 0) << "a reset that has passed";
  EXPECT_EQ(Guild().TodayCraftPoint(), 5);
  EXPECT_FALSE(Guild().IsCompleteRegisterCraft);
  EXPECT_EQ(Guild().PositionType(), eNetGuildMemberPosition::SUBLEADER);
  // With the reset still ahead, the same count of 3 is taken as sent.
  info.DonationResetTime = now + 60;
  Guild().Apply(info);
  EXPECT_EQ(Guild().DonationCnt(), 3);

  // An ago of -1 marks the case where the time passed in is 0, which gives the connected text. The
  // others round down to whole units: 90 minutes is 1 hour, and 24.5 hours is 1 day.
  const struct {
    int64_t ago;
    const char* text;
  } since[] = {{-1, "UI_GUILD_CONNECTION()"},
               {59 * 60, "UI_TIME_MINUTE(59)"},
               {90 * 60, "UI_TIME_HOUR(1)"},
               {24 * 3600 + 30 * 60, "UI_TIME_DAY(1)"},
               {25 * 3600, "UI_TIME_DAY(1)"}};
  for (const auto& s : since)
    EXPECT_EQ(cGuildData::ConvertUnixTimeToDayTime(s.ago < 0 ? 0 : now - s.ago), s.text);
}

TEST_F(GuildModel, JoinTypesInTheSettingsSelector) {
  // The selector order differs from the enum, so each type is listed with its position. A value
  // outside the enum gives -1 rather than some valid entry.
  const std::pair<eNetGuildJoinType, int32_t> cases[] = {
      {eNetGuildJoinType::NONE, 1}, {eNetGuildJoinType::PRIVATE, 2}, {eNetGuildJoinType::APPROVAL, 0},
      {eNetGuildJoinType::PASSWORD, 3}, {static_cast<eNetGuildJoinType>(9), -1}};
  for (const auto& [type, idx] : cases) {
    Guild().SetJoinType(type);
    EXPECT_EQ(Guild().GetJoinTypeToIdx(), idx) << static_cast<int>(type);
  }
}

TEST_F(GuildModel, ClearingSetsTheRejoinWaitOnlyWhenTheFamilyLeaves) {
  Guild().SetUid(9);
  Guild().SetName("Lanterns");
  Relations({{40, Dip::FRIENDLY}});
  // The map key 5 is the uid of the stored item, and 300 is its item index with a count of 2. The
  // lookups below use both.
  Guild().InventoryDatas().Set(uint64_t{5}, sItemData{300, 2});
  int64_t count = 0;
  // The argument's type picks the overload: a signed index searches by item and reports through
  // the out parameter, while an unsigned uid returns the count directly. The explicit types in
  // these calls are needed for that.
  EXPECT_TRUE(Guild().GetItemCount(int64_t{300}, count));
  EXPECT_EQ(count, 2);
  // A failed lookup also writes to the out parameter: count goes from 2 to -1, so the return value
  // has to be checked before count is used.
  EXPECT_FALSE(Guild().GetItemCount(int64_t{0}, count));
  EXPECT_EQ(count, -1);

  // The flag tells the two kinds of reset apart: true is the reset at login, false is the family
  // leaving its guild.
  Guild().ClearData(true);
  EXPECT_EQ(Guild().ReJoinTime(), 0) << "a login is no leave";
  EXPECT_EQ(Guild().Uid(), 0u);
  EXPECT_EQ(Guild().GetItemCount(uint64_t{5}), 0);
  EXPECT_TRUE(Guild().IsFriendlyGuild(40)) << "relations stay until the next list";

  // The first clear put the uid back to 0, so the guild is entered again before leaving it.
  Guild().SetUid(9);
  Guild().ClearData(false);
  EXPECT_EQ(Guild().ReJoinTime(), clock->UnixNow() + 3600);
  // the login reset keeps what a leave set
  dm->InitializeData();
  EXPECT_EQ(Guild().ReJoinTime(), 0);
}

TEST_F(GuildModel, UnknownRecordsChangeNothing) {
  Guild().SetUid(9);
  Guild().SetName("Lanterns");
  // The cast picks one Apply overload for the null pointer. A null record leaves the model as it
  // was, which the unchanged name shows.
  Guild().Apply(static_cast<const NP::sNetApiGuildViewInfoT*>(nullptr));
  EXPECT_EQ(Guild().Name(), "Lanterns");
  // relation pushes for guilds not held
  C2S::sNetRecv_NtfyGuildChangeDiplomacyT ended;
  // The relation kind is left at its default, which the handler treats as an ended relation.
  ended.DestGuildUid = 77;
  ended.DestGuildName = std::string("Nobody");
  Guild().RecvPkt_NtfyGuildChangeDiplomacy(ended);
  // The relation list is optional, and no value means that no list has come yet. An end for an
  // unknown guild must not create an empty one.
  EXPECT_FALSE(Guild().DiplomacyDatas().has_value());
  EXPECT_EQ(logs.Count(engine::LogType::Error, "no relation with guild 77"), 1u);
  EXPECT_TRUE(windows.opened.empty());
}

TEST_F(GuildModel, HostileValuesAndCounts) {
  EXPECT_EQ(Guild().FriendlyDiplomacyCount(), 0) << "no list yet";
  // One entry for each relation kind, plus a second friend. All three hostile kinds count as
  // antagonistic whichever side declared, and NONE counts as neither, which gives 2 friends and 3
  // hostile guilds.
  Relations({{1, Dip::NONE}, {2, Dip::FRIENDLY}, {3, Dip::ANTAGONISTIC}, {4, Dip::DECLARE_ANTAGONISTIC},
             {5, Dip::DECLARED_ANTAGONISTIC}, {6, Dip::FRIENDLY}});
  const struct {
    uint64_t uid;
    bool friendly, hostile;
  } cases[] = {{1, false, false}, {2, true, false}, {3, false, true},
               {4, false, true},  {5, false, true}, {99, false, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(Guild().IsFriendlyGuild(c.uid), c.friendly) << c.uid;
    EXPECT_EQ(Guild().IsAntagonisticGuild(c.uid), c.hostile) << c.uid;
  }
  EXPECT_EQ(Guild().FriendlyDiplomacyCount(), 2);
  EXPECT_EQ(Guild().AntagonisticDiplomacyCount(), 3);
  // a push for a held guild changes it in place
  Relations({{2, Dip::DECLARED_ANTAGONISTIC}});
  // Guild 2 turns from friend to hostile in its own place: still six entries, with guild 2 at
  // position 1.
  EXPECT_TRUE(Guild().IsAntagonisticGuild(2));
  ASSERT_EQ(Guild().DiplomacyDatas()->size(), 6u);
  EXPECT_EQ(Guild().DiplomacyDatas()->at(1)->GuildUid, 2u);
  EXPECT_FALSE(Guild().DiplomacyDatas()->at(1)->GuildName.has_value()) << "filled by the next list";
}

// The bus's guild raisers change the model before they publish (leaving:
// after), and read it back for their records.
TEST_F(GuildModel, TheBusRaisersGoThroughTheModel) {
  // The recorder keeps events in the order they are published, so the join is at 0 and the mark
  // change at 1 below.
  recorder.Record<cGuildJoinResEvent>(eEventType::USER_GUILD_JOIN_RES);
  recorder.Record<cGuildChangeMarkEvent>(eEventType::USER_GUILD_MARK_CHANGE);
  recorder.Record(eEventType::USER_GUILD_DEPORT);
  auto join = std::make_shared<NP::sNetGuildJoinRecvInfoT>();
  join->GuildUid = 9;
  join->GuildName = std::string("Lanterns");
  // A join reply with mark 0 gives the guild the default mark, unlike the settings reply, where 0
  // leaves the mark alone.
  join->GuildMark = 0;
  bus->OnGuildJoinResEvent(join);
  EXPECT_EQ(Guild().Uid(), 9u);
  EXPECT_EQ(Guild().Name(), "Lanterns");
  EXPECT_EQ(Guild()._GuildMarkIdx(), cGuildData::kDefaultMark);
  // The record is filled from the model, so a 9 here shows the join was stored before the event
  // went out.
  EXPECT_EQ(recorder.At<cGuildJoinResEvent>(0)._guildUid, 9u);

  bus->OnChangeGuildMarkEvent((5217 << 15) | 30099);
  const auto& mark = recorder.At<cGuildChangeMarkEvent>(1);
  EXPECT_EQ(mark._guildUid, 9u);
  EXPECT_EQ(std::vector<int32_t>({mark._markIconIdx, mark._markIconColorIdx, mark._markBGIdx, mark._markBGColorIdx}),
            (std::vector<int32_t>{5200, 17, 30000, 99}));

  auto level = std::make_shared<C2S::sNetRecv_NtfyGuildLevelT>();
  level->Level = 4;
  level->Exp = 120;
  bus->OnGuildLevelUpEvent(level);
  EXPECT_EQ(Guild().Level(), 4);
  EXPECT_EQ(Guild().Exp(), 120);
  bus->OnChangeGuildPositionEvent(eNetGuildMemberPosition::SUBLEADER);
  bus->OnChangeGuildJoinTypeEvent(eNetGuildJoinType::PRIVATE);
  EXPECT_EQ(Guild().PositionType(), eNetGuildMemberPosition::SUBLEADER);
  EXPECT_EQ(Guild().JoinType(), eNetGuildJoinType::PRIVATE);
  bus->OnGuildCraftMaterialsAllRegisterEvent(1);
  EXPECT_TRUE(Guild().IsCompleteRegisterCraft);

  // Being removed takes the same path as leaving: the guild is cleared and the rejoin wait starts.
  bus->OnGuildDeport();
  EXPECT_EQ(recorder.Types().back(), static_cast<int>(eEventType::USER_GUILD_DEPORT));
  EXPECT_EQ(Guild().Uid(), 0u);
  EXPECT_EQ(Guild().ReJoinTime(), clock->UnixNow() + 3600);
}

// --- Requests over the game connection and the web API ---------------------------------

class GuildOnline : public statetest::Loopback<GuildModel> {
 public:
  // One certificate authority serves the whole suite and is dropped after its last test. Each test
  // then has its own server certificate made from it.
  static void SetUpTestSuite() { ca_ = vorn::test::TrustSuiteCa("guild"); }
  static void TearDownTestSuite() { vorn::test::ForgetSuiteCa(ca_); }
  // The order matters: the proxy needs the port of the web app, and the client needs the port of
  // the proxy. The game connection comes last, once the web side can answer.
  void SetUp() override {
    statetest::Loopback<GuildModel>::SetUp();
    web = std::make_unique<vorn::test::FakeHttpApp>();
    nginx = std::make_unique<vorn::test::NginxPeer>(vorn::test::MakeServerCertificate(*ca_), web->port());
    ASSERT_TRUE(nm->Http().SetAddress("127.0.0.1", nginx->port(), "application/octet-stream"));
    ASSERT_TRUE(ConnectGame());
    // No other event is recorded by this fixture, so each 95 in the expected lists below is one
    // refresh of the relation screens.
    recorder.Record(eEventType::GUILD_DIPLOMACY_REFRESH_STATE);
  }
  // Open web requests are aborted first, so none is left running against a peer that is gone. The
  // peers then go in reverse order of their creation, before the base fixture.
  void TearDown() override {
    engine::WebRequestSystem::Instance().AbortAll();
    nginx.reset();
    web.reset();
    statetest::Loopback<GuildModel>::TearDown();
  }
  // Encodes a record and scripts it as the successful answer for a path. The string is built from
  // a byte range because encoded records can contain zero bytes.
  template <class R>
  void WebReply(const std::string& path, const R& record) {
    const auto bytes = NP::EncodeToVector(record);
    web->Script(path, {vorn::test::AppReply::Ok(std::string(bytes.begin(), bytes.end()))});
  }
  // Counts the frames with this id that the test server has received so far, so it includes those
  // from earlier steps of the same test.
  size_t Sent(C2S::eNetSendPID pid) const {
    const auto pids = Pids();
    return static_cast<size_t>(std::count(pids.begin(), pids.end(), static_cast<uint16_t>(pid)));
  }
  // Lets the frames and replies in flight arrive, on a still clock.
  void Settle() { nettest::PumpFor(std::chrono::milliseconds(60)); }
  // Pumps until the condition holds and returns whether it did, so callers wrap it in ASSERT_TRUE
  // to stop at a timeout.
  static bool Until(const std::function<bool()>& done) { return statetest::LoopbackGame::PumpUntil(done); }

  static inline vorn::test::KeyAndCert* ca_ = nullptr;
  std::unique_ptr<vorn::test::FakeHttpApp> web;
  std::unique_ptr<vorn::test::NginxPeer> nginx;
};

TEST_F(GuildOnline, RequestLimitsRefuseAtTheTablesCount) {
  Guild().SetUid(9);
  Reply(C2S::eNetSendPID::GuildDiplomacyRequest, C2S::sNetRecv_GuildDiplomacyRequestT{});
  Reply(C2S::eNetSendPID::GuildDiplomacyResponse, C2S::sNetRecv_GuildDiplomacyResponseT{});
  // four friends at a limit of five: still asked
  Relations({{1, Dip::FRIENDLY}, {2, Dip::FRIENDLY}, {3, Dip::FRIENDLY}, {4, Dip::FRIENDLY}});
  // Four are held and the limit is five, so this request is the last that fits.
  Guild().Send_GuildDiplomacyRequest(50, Dip::FRIENDLY);
  ASSERT_TRUE(Until([&] { return Sent(C2S::eNetSendPID::GuildDiplomacyRequest) == 1; }));
  // five: the list is full, refused before sending; an approval too, but a
  // refusal goes out
  Relations({{5, Dip::FRIENDLY}});
  Guild().Send_GuildDiplomacyRequest(51, Dip::FRIENDLY);
  Guild().Send_GuildDiplomacyResponse(52, true, Dip::FRIENDLY);
  // A refusal adds no relation, so the full list does not hold it back. It is the one response
  // expected at the server.
  Guild().Send_GuildDiplomacyResponse(53, false, Dip::FRIENDLY);
  ASSERT_TRUE(Until([&] { return Sent(C2S::eNetSendPID::GuildDiplomacyResponse) == 1; }));
  // A missing frame cannot be waited for by condition, so time is given for a wrongly sent request
  // to arrive before the count is checked.
  Settle();
  EXPECT_EQ(Sent(C2S::eNetSendPID::GuildDiplomacyRequest), 1u);
  EXPECT_EQ(popups->Texts(), (std::vector<std::string>{"ERRMSG_GUILD_FRIENDLY_MAX_COUNT()",
                                                       "UI_GUILD_DIPLOMACY_INFORMATION_TEXT()"}));
  // the hostile list has no limit row: five apply, so four hostile ask and
  // five refuse
  Relations({{11, Dip::ANTAGONISTIC}, {12, Dip::ANTAGONISTIC}, {13, Dip::ANTAGONISTIC}, {14, Dip::DECLARE_ANTAGONISTIC}});
  // All kinds of hostility count towards the limit: three plain ones and one declared make four.
  // The five friends already held do not count here.
  Guild().Send_GuildDiplomacyRequest(60, Dip::ANTAGONISTIC);
  ASSERT_TRUE(Until([&] { return Sent(C2S::eNetSendPID::GuildDiplomacyRequest) == 2; }));
  Relations({{15, Dip::DECLARED_ANTAGONISTIC}});
  Guild().Send_GuildDiplomacyRequest(61, Dip::ANTAGONISTIC);
  Settle();
  EXPECT_EQ(Sent(C2S::eNetSendPID::GuildDiplomacyRequest), 2u);
  EXPECT_EQ(popups->Texts().back(), "ERRMSG_GUILD_ANTAGONISTIC_COUNT_MAX()");
  // Both sent requests have gone by without a refresh event; the one entry comes from the refusal.
  EXPECT_EQ(recorder.Types(), std::vector<int>{95}) << "the sent response";
}

TEST_F(GuildOnline, ADeclaredAntagonismCannotBeCancelledBeforeItsTime) {
  Guild().SetUid(9);
  // One day, two hours, three minutes and 30 seconds ahead. The popup shows 1|2|3 without the
  // seconds, and the spare 30 keep the minutes at 3 after the clock moves on by 6.
  const int64_t due = clock->UnixNow() + 86400 + 2 * 3600 + 3 * 60 + 30;
  WebReply("/GuildDiplomacyList", [&] {
    C2WB::sNetRecv_GuildDiplomacyListT r;
    r.List = {Relation(30, Dip::DECLARED_ANTAGONISTIC, "Crows", due), Relation(31, Dip::FRIENDLY, "Owls")};
    return r;
  }());
  bool listed = false;
  clock->Advance(6);
  Guild().SendHttp_GuildDiplomacyList([&](const cGuildData::DiplomacyArray&) { listed = true; }, false);
  ASSERT_TRUE(Until([&] { return listed; }));

  std::vector<bool> answers;
  Guild().Send_GuildDiplomacyCancel(30, [&](bool ok) { answers.push_back(ok); });
  // The answer is there without pumping, because the refusal comes from the time in the held list
  // and not from the server.
  EXPECT_EQ(answers, std::vector<bool>{false});
  EXPECT_EQ(popups->Texts(), std::vector<std::string>{"ERRMSG_NO_SURRENDER_TIME(1|2|3)"});

  // the UTC clock alone moves past the due time: the connection keeps its pings
  clock->Start(due + 1);
  C2S::sNetRecv_GuildDiplomacyCancelT cancelled;
  // The reply names the guild whose relation ended, and that entry is removed from the list.
  cancelled.GuildUid = 30;
  Reply(C2S::eNetSendPID::GuildDiplomacyCancel, cancelled);
  Guild().Send_GuildDiplomacyCancel(30, [&](bool ok) { answers.push_back(ok); });
  ASSERT_TRUE(Until([&] { return answers.size() == 2; }));
  EXPECT_TRUE(answers.back());
  EXPECT_FALSE(Guild().IsAntagonisticGuild(30));
  // Owls, the friend that was not cancelled, is what remains.
  ASSERT_EQ(Guild().DiplomacyDatas()->size(), 1u);
  EXPECT_EQ(recorder.Types(), std::vector<int>{95});

  // a refused cancel keeps the relation and still tells the screens
  C2S::sNetRecv_GuildDiplomacyCancelT refused;
  // Guild 31 is a friend without a set time, so the cancel goes out at once and it is the server
  // that refuses it.
  refused.Result = eNetResultType::FAIL;
  refused.GuildUid = 31;
  Reply(C2S::eNetSendPID::GuildDiplomacyCancel, refused);
  Guild().Send_GuildDiplomacyCancel(31, [&](bool ok) { answers.push_back(ok); });
  ASSERT_TRUE(Until([&] { return answers.size() == 3; }));
  EXPECT_FALSE(answers.back());
  EXPECT_TRUE(Guild().IsFriendlyGuild(31));
  EXPECT_EQ(recorder.Types(), (std::vector<int>{95, 95}));
}

TEST_F(GuildOnline, ListsAnsweredWithinFiveSecondsAreNotAskedAgainUnlessForced) {
  // outside a guild nothing is asked; the relation array becomes empty
  Guild().SendHttp_GuildDiplomacyList(nullptr, true);
  // Both calls pass no completion, which is allowed. They differ in what they leave behind: the
  // relation list becomes empty, while the request list keeps having no value.
  Guild().SendHttp_GuildDiplomacyRequestList(nullptr);
  ASSERT_TRUE(Guild().DiplomacyDatas().has_value());
  EXPECT_TRUE(Guild().DiplomacyDatas()->empty());
  EXPECT_FALSE(Guild().DiplomacyRequestDatas().has_value());

  Guild().SetUid(9);
  WebReply("/GuildDiplomacyList", [] {
    C2WB::sNetRecv_GuildDiplomacyListT r;
    r.List = {Relation(31, Dip::FRIENDLY, "Owls")};
    return r;
  }());
  WebReply("/GuildDiplomacyRequestList", [] {
    C2WB::sNetRecv_GuildDiplomacyRequestListT r;
    r.List = {Relation(44, Dip::FRIENDLY, "Hawks")};
    return r;
  }());
  std::vector<size_t> seen;
  // Records the size of each list handed over, with 99 standing for a list that has no value.
  const auto onList = [&](const cGuildData::DiplomacyArray& a) { seen.push_back(a ? a->size() : 99); };
  // never fetched: asked at once, in the first seconds after start-up too
  Guild().SendHttp_GuildDiplomacyList(onList, false);
  // The two lists are fetched and timed apart from each other, which is why they get separate
  // request counts at the end.
  Guild().SendHttp_GuildDiplomacyRequestList(onList);
  ASSERT_TRUE(Until([&] { return seen.size() == 2; }));
  EXPECT_EQ(seen, (std::vector<size_t>{1, 1}));
  EXPECT_TRUE(Guild().HasDiplomacyRequestData());
  // Four seconds are inside the five-second window, so the next two calls run their completion
  // before they return and no pumping is needed.
  clock->Advance(4.0);
  Guild().SendHttp_GuildDiplomacyList(onList, false);
  Guild().SendHttp_GuildDiplomacyRequestList(onList);
  EXPECT_EQ(seen.size(), 4u) << "both answered at once from the model";
  // That makes 5.5 seconds since the lists were fetched, past the window, so the relation list is
  // asked for again.
  clock->Advance(1.5);
  Guild().SendHttp_GuildDiplomacyList(onList, false);
  ASSERT_TRUE(Until([&] { return seen.size() == 5; }));
  // Forcing skips the window, although the last answer has only just come in.
  Guild().SendHttp_GuildDiplomacyList(onList, true);
  ASSERT_TRUE(Until([&] { return seen.size() == 6; }));
  // The three are the first fetch, the one after the window and the forced one. The request list
  // was fetched once and then served from the model.
  EXPECT_EQ(web->Requests("/GuildDiplomacyList").size(), 3u);
  EXPECT_EQ(web->Requests("/GuildDiplomacyRequestList").size(), 1u);

  // a failed list runs no completion and keeps what was held
  web->Script("/GuildDiplomacyList", {vorn::test::AppReply::Status(500)});
  // The list is forced, since the last answer is still fresh and would otherwise be used without a
  // request.
  Guild().SendHttp_GuildDiplomacyList(onList, true);
  ASSERT_TRUE(Until([&] { return web->Requests("/GuildDiplomacyList").size() == 4; }));
  // The request reaching the server does not mean the 500 has been handled, so the reply gets time
  // to arrive before checking that nothing changed.
  Settle();
  EXPECT_EQ(seen.size(), 6u);
  EXPECT_TRUE(Guild().IsFriendlyGuild(31));
}

TEST_F(GuildOnline, MembersKeepEachFamilyOnce) {
  // The call without a guild is covered by the request count further down, which has to be 1 and
  // not 2.
  Guild().SendPkt_GuildMemberData();  // no guild: nothing asked
  Guild().SetUid(9);
  C2WB::sNetRecv_GuildMemberListT members;
  // Uid 7 comes twice. The member list keeps all three lines as received, and the lookups by uid
  // still answer correctly.
  for (uint64_t uid : {7u, 8u, 7u}) {
    auto m = std::make_shared<NP::sNetApiGuildMemberInfoT>();
    m->UserUid = uid;
    members.List.Items().push_back(m);
  }
  WebReply("/GuildMemberList", members);
  Guild().SendPkt_GuildMemberData();
  ASSERT_TRUE(Until([&] { return Guild().MemberDatas().size() == 3; }));
  EXPECT_EQ(web->Requests("/GuildMemberList").size(), 1u);
  EXPECT_TRUE(Guild().IsGuildMember(7));
  EXPECT_TRUE(Guild().CheckGuildUser(8));
  EXPECT_FALSE(Guild().IsGuildMember(9));
}

// A member's arrival or leaving, pushed by the game server, has the member
// list asked for again: the guild's members are the server's new list.
TEST_F(GuildOnline, AMemberJoiningOrLeavingBringsTheServersNewList) {
  Guild().SetUid(9);
  // Builds a member list reply from uids. In the cases below, uid 8 stands for Rook.
  const auto listOf = [](std::initializer_list<uint64_t> uids) {
    C2WB::sNetRecv_GuildMemberListT members;
    for (uint64_t uid : uids) {
      auto m = std::make_shared<NP::sNetApiGuildMemberInfoT>();
      m->UserUid = uid;
      members.List.Items().push_back(m);
    }
    return members;
  };
  C2S::sNetRecv_NtfyGuildMemberJoinT joined;
  // The pushes carry a family name and no uid, so they cannot be matched to a member entry by uid;
  // the new list supplies that.
  joined.FamilyName = std::string("Rook");
  C2S::sNetRecv_NtfyGuildMemberLeaveT left;
  left.FamilyName = std::string("Rook");
  left.LeaveType = eNetLeaveType::SELF;
  struct Case {
    const char* what;
    C2S::eNetRecvPID push;
    std::vector<uint8_t> bytes;
    C2WB::sNetRecv_GuildMemberListT list;
    bool rookListed;
  };
  const Case cases[] = {
      {"a member joined", C2S::eNetRecvPID::NtfyGuildMemberJoin, NP::EncodeToVector(joined), listOf({7, 8}), true},
      {"a member left", C2S::eNetRecvPID::NtfyGuildMemberLeave, NP::EncodeToVector(left), listOf({7}), false},
  };
  size_t asked = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The reply has to be scripted before the push is sent, because the push itself sets off the
    // request.
    WebReply("/GuildMemberList", c.list);
    server.Send(static_cast<uint16_t>(c.push), c.bytes);
    // Requests add up over the cases, so the first expects one in total and the second expects
    // two.
    ++asked;
    ASSERT_TRUE(Until([&] { return web->Requests("/GuildMemberList").size() == asked; }));
    // Waits for the reply to be applied, not just requested. The expected sizes, 2 and then 1,
    // differ between the cases, so the old list cannot satisfy the second wait.
    ASSERT_TRUE(Until([&] { return Guild().MemberDatas().size() == c.list.List.Items().size(); }));
    EXPECT_TRUE(Guild().IsGuildMember(7));
    EXPECT_EQ(Guild().IsGuildMember(8), c.rookListed);
  }
}

// The guild scenario: the status push, the relation list entries, then a new
// friendship announced by the server.
TEST_F(GuildOnline, StatusThenRelationsThenANewFriend) {
  Guild().SetUid(9);
  Guild().SetName("Lanterns");
  // Moves past the five-second window measured from the start of the clock.
  clock->Advance(6);
  C2S::sNetRecv_NtfyGuildMyInfoT status;
  status.Position = eNetGuildMemberPosition::ELITE;
  status.JoinTime = clock->UnixNow() - 600;
  status.DonationResetTime = clock->UnixNow() + 600;
  status.DonationCount = 2;
  Guild().Apply(status);
  Relations({{21, Dip::ANTAGONISTIC}, {22, Dip::FRIENDLY}});

  // The web list holds the two relations already pushed plus guild 23, whose name carries markup
  // to follow into the announcement.
  C2WB::sNetRecv_GuildDiplomacyListT listed;
  listed.List = {Relation(21, Dip::ANTAGONISTIC, "Crows"), Relation(22, Dip::FRIENDLY, "Owls"),
                 Relation(23, Dip::FRIENDLY, "<color=red>Moths</color>")};
  // Scripted ahead of the push, because a new friendship makes the handler ask for the list
  // straight away.
  WebReply("/GuildDiplomacyList", listed);
  C2S::sNetRecv_NtfyGuildChangeDiplomacyT friendly;
  friendly.DestGuildUid = 23;
  friendly.DestGuildName = std::string("<color=red>Moths</color>");
  friendly.Diplomacy = Dip::FRIENDLY;
  Guild().RecvPkt_NtfyGuildChangeDiplomacy(friendly);
  // Checked without pumping: the handler adds the relation itself and does not wait for the list.
  EXPECT_TRUE(Guild().IsFriendlyGuild(23)) << "held before the list answers";
  // The refresh event is the signal that the list reply has been handled, so the checks on the
  // list below come after it.
  ASSERT_TRUE(Until([&] { return !recorder.Types().empty(); }));

  EXPECT_EQ(Guild().PositionType(), eNetGuildMemberPosition::ELITE);
  EXPECT_EQ(Guild().DonationCnt(), 2);
  EXPECT_EQ(Guild().JoinTime(), status.JoinTime);
  ASSERT_EQ(web->Requests("/GuildDiplomacyList").size(), 1u) << "forced, within the cache time of nothing";
  EXPECT_EQ(recorder.Types(), std::vector<int>{95});
  // Guild 23 came with both the push and the list, and must be held once: three entries, not four.
  ASSERT_EQ(Guild().DiplomacyDatas()->size(), 3u);
  EXPECT_EQ(Guild().FriendlyDiplomacyCount(), 2);
  // the announcement: a system chat line and an important notice, the
  // other guild's name made unable to carry markup
  const std::string shown = ChatEscapeMarkup("<color=red>Moths</color>");
  // Guards the test itself: if escaping left the name as it was, the checks on the message would
  // pass without proving anything.
  EXPECT_NE(shown, "<color=red>Moths</color>");
  const std::string message = "UI_GUILD_FRIENDLY_START_TEXT(" + shown + ")";
  const auto& system = dm->ChatTypeLog()[eChatType::SYSTEM];
  ASSERT_EQ(system.size(), 1u);
  EXPECT_EQ(system.back()._message, message);
  // The name stored beside the chat message is escaped too, not just the message text.
  EXPECT_EQ(system.back()._name, shown);
  ASSERT_EQ(windows.Count("UISystem_NoticeMessage"), 1u);
  // The notice window gets the same text as the chat line, followed by its message type.
  EXPECT_EQ(windows.Last("UISystem_NoticeMessage").Arg<std::string>(0), message);
  EXPECT_EQ(windows.Last("UISystem_NoticeMessage").Arg<eNetIngameMsgType>(1), eNetIngameMsgType::IMPORTANT);
}

TEST_F(GuildOnline, AnEndedRelationIsFoundByItsGuildNotItsName) {
  Guild().SetUid(9);
  C2WB::sNetRecv_GuildDiplomacyListT listed;
  // One friend and one hostile guild, so the two endings below must produce different texts.
  listed.List = {Relation(21, Dip::FRIENDLY, "Owls"), Relation(22, Dip::ANTAGONISTIC, "Crows")};
  WebReply("/GuildDiplomacyList", listed);
  bool held = false;
  Guild().SendHttp_GuildDiplomacyList([&](const cGuildData::DiplomacyArray&) { held = true; }, true);
  ASSERT_TRUE(Until([&] { return held; }));
  // another guild of the same name ends nothing of ours
  C2S::sNetRecv_NtfyGuildChangeDiplomacyT ended;
  // Guild 99 is not held but has the name of guild 21, so a lookup by name would end the wrong
  // relation.
  ended.DestGuildUid = 99;
  ended.DestGuildName = std::string("Owls");
  Guild().RecvPkt_NtfyGuildChangeDiplomacy(ended);
  EXPECT_EQ(Guild().DiplomacyDatas()->size(), 2u);
  EXPECT_TRUE(recorder.Types().empty());
  EXPECT_TRUE(windows.opened.empty());

  // a renamed guild still ends its relation
  ended.DestGuildUid = 22;
  // The held name is Crows and the push says Ravens. The uid finds the relation, and the
  // announcement uses the name from the push.
  ended.DestGuildName = std::string("Ravens");
  Guild().RecvPkt_NtfyGuildChangeDiplomacy(ended);
  ended.DestGuildUid = 21;
  ended.DestGuildName = std::string("Owls");
  Guild().RecvPkt_NtfyGuildChangeDiplomacy(ended);
  EXPECT_EQ(Guild().DiplomacyDatas()->size(), 0u);
  EXPECT_EQ(recorder.Types(), (std::vector<int>{95, 95}));
  const auto& system = dm->ChatTypeLog()[eChatType::SYSTEM];
  ASSERT_EQ(system.size(), 2u);
  // The push does not say which kind of relation ended, so the text follows the entry that was
  // held: hostile for guild 22, friendly for 21.
  EXPECT_EQ(system[0]._message, "UI_GUILD_ANTAGONISTIC_END_TEXT(Ravens)");
  EXPECT_EQ(system[1]._message, "UI_GUILD_FRIENDLY_END_TEXT(Owls)");
  EXPECT_EQ(web->Requests("/GuildDiplomacyList").size(), 1u) << "an end asks for no list";
}

TEST_F(GuildOnline, TaxRewardLinesAndTheirHandOut) {
  Guild().SetUid(9);
  C2S::sNetRecv_TaxReawrdGuildMemberListT refused;
  refused.Result = eNetResultType::FAIL;
  Reply(C2S::eNetSendPID::TaxReawrdGuildMemberList, refused);
  std::vector<eNetResultType> answers;
  Guild().Send_TaxReawrdGuildMemberList([&](eNetResultType r) { answers.push_back(r); });
  // The popup is what can be waited for here, as a refused reply does not run the completion.
  ASSERT_TRUE(Until([&] { return !popups->Texts().empty(); }));
  EXPECT_TRUE(answers.empty()) << "a refusal calls no completion";
  // No value means the lines have not been received, which is different from the empty list left
  // after a hand-out.
  EXPECT_FALSE(Guild().TaxRewardInfo().has_value());

  C2S::sNetRecv_TaxReawrdGuildMemberListT lines;
  auto line = std::make_shared<NP::sNetTaxRewardInfoT>();
  line->Type = eNetTaxRewardType::GUILD_BATTLE;
  line->ItemIdx = 700;
  line->Stack = 12;
  lines.GuildMemberList = {line};
  Reply(C2S::eNetSendPID::TaxReawrdGuildMemberList, lines);
  // Asks again with a successful reply scripted. The completion now runs, and its result is the
  // first entry in answers.
  Guild().Send_TaxReawrdGuildMemberList([&](eNetResultType r) { answers.push_back(r); });
  ASSERT_TRUE(Until([&] { return answers.size() == 1; }));
  ASSERT_EQ(Guild().TaxRewardInfo()->size(), 1u);
  EXPECT_EQ(Guild().TaxRewardInfo()->front()->Stack, 12);

  // handing out: one share per member line, in order; an open lobby's tab empties
  windows.open = {"UIPanel_GuildLobby"};
  std::vector<std::shared_ptr<cTaxMemBerData>> members;
  // The shares of 5 and 7 add up to the line's stack of 12.
  for (auto [uid, stack] : {std::pair<uint64_t, int64_t>{7, 5}, {8, 7}}) {
    auto m = std::make_shared<cTaxMemBerData>();
    m->memberInfoT = std::make_shared<NP::sNetTaxRewardMemberInfoT>();
    m->memberInfoT->UserUid = uid;
    m->taxStack = stack;
    members.push_back(m);
  }
  Reply(C2S::eNetSendPID::TaxRewardGuildDistribute, C2S::sNetRecv_TaxRewardGuildDistributeT{});
  Guild().Send_TaxRewardGuildDistribute(eNetTaxRewardType::GUILD_BATTLE, 700, members);
  // The window call is made once the reply has been handled, so waiting for it also covers the
  // emptied list checked below.
  ASSERT_TRUE(Until([&] { return !windows.calls.empty(); }));
  EXPECT_EQ(windows.calls, std::vector<std::string>{"clear guild tax members"});
  // The list still has a value but no lines in it.
  EXPECT_TRUE(Guild().TaxRewardInfo()->empty());
  // Keeps the payload of the last matching frame. Decoding what the server received checks the
  // request as sent, not just the model's state after it.
  std::vector<uint8_t> payload;
  for (const auto& f : server.Frames())
    if (f.pid == static_cast<uint16_t>(C2S::eNetSendPID::TaxRewardGuildDistribute)) payload = f.payload;
  const auto request = NP::Decode<C2S::sNetSend_TaxRewardGuildDistribute>(payload);
  ASSERT_NE(request, nullptr);
  ASSERT_EQ(request->GuidMemberList.Items().size(), 2u);
  // The second entry must pair uid 8 with its own share of 7, which shows that members and shares
  // stay together and in order.
  EXPECT_EQ(request->GuidMemberList.Items()[1]->UserUid, 8u);
  EXPECT_EQ(request->GuidMemberList.Items()[1]->Stack, 7);
  EXPECT_EQ(request->ItemIdx, 700);
}

}  // namespace
