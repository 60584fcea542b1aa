// The family battle-power ranking against a loopback web-API server (the
// 30-second cache, unranked entries, unreadable replies, escaped names) and
// the hero rotation of the day.
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/web/WebRequest.h"
#include "messages/c2wb/Ranking_records.h"
#include "messages/common/Codec.h"
#include "messages/common/RankingRecords_records.h"
#include "messages/common/Records_records.h"
#include "net/http/NetHttpClient.h"
#include "runtime/DateTime.h"
#include "state/DataManager.h"
#include "state/models/cRankData.h"
#include "state/models/cRotationData.h"
#include "tables/gen/cRotationBasicTable.h"
#include "tables/gen/cRotationCharacter.h"
#include "tests/fixtures/peers/CdnPeerTrust.h"
#include "tests/fixtures/peers/ScriptedHttps.h"
#include "tests/fixtures/peers/TestCertificates.h"
#include "tests/fixtures/peers/TlsHttpServer.h"
#include "tests/state/LoopbackFixture.h"
#include "tests/state/models/ModelHarness.h"

namespace {

using namespace VORN;
using TM = TableManager;
namespace RankNP = NetPacket;
namespace RankC2WB = NetPacket::C2WB;
using Category = cRankData::eRankCategory;
using Item = cBaseRankItemData;

// Puts a scripted HTTPS server beside the loopback game so that the real request path runs end to
// end. Tests queue replies per path with Script, ScriptRaw or ScriptMine, let the model ask, and
// then check both what it hands back and how many requests reached the server.
class Rankings : public statetest::Loopback<modeltest::ModelTest> {
 protected:
  // The certificate authority is made once for the whole suite and shared by its tests through the
  // static ca_; each test's own server is built from it.
  static void SetUpTestSuite() { ca_ = vorn::test::TrustSuiteCa("ranking"); }
  static void TearDownTestSuite() { vorn::test::ForgetSuiteCa(ca_); }
  void SetUp() override {
    Loopback::SetUp();
    https_ = std::make_unique<vorn::test::ScriptedHttps>(*ca_);
    // The server must already exist here, because its port is read from it. A failure ends SetUp
    // at this line, so the names below would not be set.
    ASSERT_TRUE(nm->Http().SetAddress("127.0.0.1", https_->port(), "application/octet-stream"));
    nm->Http().SetTimeOut(5.0);
    // The family and guild names carry markup on purpose: they are what the escaping checks of the
    // first test work on.
    dm->SetFamilyName("<b>Me");
    dm->GuildData().SetUid(9);
    dm->GuildData().SetName("Red<i>");
    dm->GuildData().SetupMarkIdx(0);
    dm->RankData().Init();
  }
  void TearDown() override {
    // Requests still open are aborted before the server they talk to is destroyed, and both steps
    // come before the base fixture takes down its own state.
    engine::WebRequestSystem::Instance().AbortAll();
    https_.reset();
    Loopback::TearDown();
  }
  template <class R>
  void Script(const std::string& path, const R& record) {
    const auto bytes = RankNP::EncodeToVector(record);
    // The string is built from an iterator range, so zero bytes inside the encoded record do not
    // cut the body short.
    https_->Answer(path, std::string(bytes.begin(), bytes.end()));
  }
  void ScriptRaw(const std::string& path, std::string body) { https_->Answer(path, std::move(body)); }
  // Only rank and power come from the reply; the names and the guild mark of the own entry come
  // from the player's data in dm. Rank 0 stands for an unranked player.
  void ScriptMine(uint32_t rank, int64_t power) {
    RankC2WB::sNetRecv_RankingMyBattlePowerT r;
    r.Rank = rank;
    r.Battlepower = power;
    Script("/RankingMyBattlePower", r);
  }
  size_t Asked(const std::string& path) const { return https_->Requests(path); }
  // Asks for the own entry and waits for the answer.
  std::shared_ptr<Item> Mine(bool& answered) {
    std::shared_ptr<Item> got;
    // Cleared before the call, because an entry served from memory may run the callback inside
    // GetMyRanking. It also lets a caller tell an answer of null from no answer at all.
    answered = false;
    dm->RankData().GetMyRanking<Item>(Category::FAMILY_BATTLE_POWER, [&](std::shared_ptr<Item> item) {
      got = std::move(item);
      answered = true;
    });
    // An EXPECT, since gtest's ASSERT macros cannot be used in a function that returns a value. On
    // a timeout the result is null and answered stays false.
    EXPECT_TRUE(statetest::LoopbackGame::PumpUntil([&] { return answered; }));
    return got;
  }

  static inline vorn::test::KeyAndCert* ca_ = nullptr;
  std::unique_ptr<vorn::test::ScriptedHttps> https_;
};

TEST_F(Rankings, TheOwnEntryIsServedFromMemoryForThirtySeconds) {
  ScriptMine(12, 5000);
  // The second reply waits in the queue until a second request is made, so the rank seen below
  // tells which request it came from: 12 for the first, 11 for the second.
  ScriptMine(11, 5200);
  bool answered = false;
  const auto first = Mine(answered);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->_ranking, 12);
  EXPECT_EQ(first->_point, 5000);
  EXPECT_EQ(first->_changeRanking, 0);
  // Player-chosen names are shown as rich text: their tags stay literal.
  EXPECT_EQ(first->_familyName, "<noparse><</noparse>b>Me");
  // Only the opening bracket is wrapped, which is enough to break the tag: "Red<i>" keeps its "i>"
  // as plain text.
  EXPECT_EQ(first->_guildName, "Red<noparse><</noparse>i>");
  EXPECT_EQ(first->_guildMark, cGuildData::kDefaultMark);

  clock->Advance(10, 1.0f);
  // Compares the pointers, so it must be the very same entry and not a new one with equal values.
  EXPECT_EQ(Mine(answered), first) << "10 s later: from memory";
  EXPECT_EQ(Asked("/RankingMyBattlePower"), 1u);
  // Together with the ten seconds above this makes 31, just past the thirty for which the entry is
  // served from memory.
  clock->Advance(21, 1.0f);
  const auto second = Mine(answered);
  EXPECT_EQ(Asked("/RankingMyBattlePower"), 2u) << "31 s after the reply";
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->_ranking, 11);

  // Init drops the entry but not the moment: the missing entry asks at once.
  dm->RankData().Init();
  // Both earlier replies are used up by now, so the third request needs one of its own.
  ScriptMine(11, 5200);
  Mine(answered);
  EXPECT_EQ(Asked("/RankingMyBattlePower"), 3u);
}

TEST_F(Rankings, UnrankedAndUnreadableAnswersAndOtherCategories) {
  // Outside a guild the entry carries no guild.
  dm->GuildData().ClearData(true);
  ScriptMine(0, 300);
  bool answered = false;
  const auto unranked = Mine(answered);
  // Being unranked is still an answer: the entry exists and carries the power, unlike the null of
  // a failed reply.
  ASSERT_NE(unranked, nullptr);
  EXPECT_EQ(unranked->_guildName, "");
  EXPECT_EQ(unranked->_guildMark, 0);
  // Ranking 0 is never served from memory.
  ScriptMine(0, 300);
  // The clock has not moved since the first reply, so the second request can only come from the
  // rank of 0.
  Mine(answered);
  EXPECT_EQ(Asked("/RankingMyBattlePower"), 2u);

  // A body that does not decode answers none and keeps the entry held.
  ScriptRaw("/RankingMyBattlePower", "not a buffer");
  EXPECT_EQ(Mine(answered), nullptr);
  // A failure still runs the callback, with null, so a waiting caller is not left hanging.
  EXPECT_TRUE(answered);
  // Reads the held entry straight from the ranking class, which sends no request and so leaves the
  // count below alone.
  const auto held = dm->RankData().FAMILY_BATTLE_POWER_RANK.GetMyRanking<Item>();
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(held->_point, 300);

  // Categories without a ranking here answer none at once, asking nothing.
  for (Category c : {Category::PEERAGE, Category::PVP}) {
    int calls = 0;
    dm->RankData().GetMyRanking<Item>(c, [&](std::shared_ptr<Item> item) {
      ++calls;
      EXPECT_EQ(item, nullptr);
    });
    dm->RankData().GetRankingList<Item>(c, [&](const IRank::List<Item>* list) {
      ++calls;
      EXPECT_EQ(list, nullptr);
    });
    // Nothing is pumped between the calls and this check, so both callbacks must have run inside
    // the calls themselves.
    EXPECT_EQ(calls, 2);
  }
  EXPECT_EQ(dm->RankData().GetRankClass(Category::PVP), nullptr);
  // Two requests for the unranked answers and one for the unreadable body; the loop over the other
  // categories added none.
  EXPECT_EQ(Asked("/RankingMyBattlePower"), 3u);
}

TEST_F(Rankings, TheListKeepsTheServersOrderAndItsOwnThirtySeconds) {
  RankC2WB::sNetRecv_RankingBattlePowerListT list;
  for (auto [rank, name] : {std::pair<int32_t, const char*>{1, "Ann"}, {2, "<color=red>Bo"}}) {
    auto e = std::make_shared<RankNP::sNetBattlePowerRankingInfoT>();
    e->Ranking = rank;
    // Values derived from the rank make a mixed-up row visible: rank 2 has a change of -2 and a
    // power of 1000 - 2 = 998.
    e->ChangeRanking = -rank;
    e->FamilyName = name;
    e->GuildName = "Owls";
    e->GuildMark = 77;
    e->BattlePower = 1000 - rank;
    list.List.Items().push_back(e);
  }
  Script("/RankingBattlePowerList", list);
  // Holds bare pointers to the list, one per answer. The rows of an answer are read before a later
  // reply can change the list.
  std::vector<const IRank::List<Item>*> answers;
  const auto ask = [&] {
    dm->RankData().GetRankingList<Item>(Category::FAMILY_BATTLE_POWER,
                                        [&](const IRank::List<Item>* l) { answers.push_back(l); });
  };
  ask();
  ASSERT_TRUE(statetest::LoopbackGame::PumpUntil([&] { return answers.size() == 1; }));
  ASSERT_NE(answers[0], nullptr);
  ASSERT_EQ(answers[0]->size(), 2u);
  EXPECT_EQ((*answers[0])[0]->_familyName, "Ann");
  EXPECT_EQ((*answers[0])[1]->_familyName, "<noparse><</noparse>color=red>Bo");
  EXPECT_EQ((*answers[0])[1]->_changeRanking, -2);
  EXPECT_EQ((*answers[0])[1]->_point, 998);
  EXPECT_EQ((*answers[0])[1]->_guildMark, 77);
  clock->Advance(29, 1.0f);
  ask();
  // Checked without pumping: at 29 seconds the second answer has to arrive inside the call.
  EXPECT_EQ(answers.size(), 2u) << "answered at once from memory";
  EXPECT_EQ(Asked("/RankingBattlePowerList"), 1u);
  // The list's moment is its own: the own entry still asks.
  ScriptMine(3, 10);
  bool answered = false;
  Mine(answered);
  EXPECT_EQ(Asked("/RankingMyBattlePower"), 1u);

  // Past its thirty seconds: an unreadable answer keeps the list held and
  // asks again at once; an empty one empties it.
  clock->Advance(2, 1.0f);
  // The clock now stands 31 seconds after the list's reply, so this body is really fetched.
  ScriptRaw("/RankingBattlePowerList", "not a message");
  ask();
  ASSERT_TRUE(statetest::LoopbackGame::PumpUntil([&] { return answers.size() == 3; }));
  EXPECT_EQ(answers[2], nullptr);
  const auto* held = dm->RankData().GetRankClass(Category::FAMILY_BATTLE_POWER)->GetRankingList<Item>();
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(held->size(), 2u) << "kept on a failure";
  Script("/RankingBattlePowerList", RankC2WB::sNetRecv_RankingBattlePowerListT{});
  // The clock is not moved after the failure. A third request therefore shows that a failed answer
  // does not count as a fresh one.
  ask();
  ASSERT_TRUE(statetest::LoopbackGame::PumpUntil([&] { return answers.size() == 4; }));
  EXPECT_EQ(Asked("/RankingBattlePowerList"), 3u) << "the failure did not restart the delay";
  // An empty list arrives as a valid pointer to no rows, whereas a failure arrives as null.
  ASSERT_NE(answers[3], nullptr);
  EXPECT_TRUE(answers[3]->empty()) << "an empty answer empties the list";
}

// --- Rotation heroes ----------------------------------------------------------------------

class RotationHeroes : public modeltest::ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    auto server = std::make_shared<RankNP::sNetServerInfoT>();
    // The rotations are filtered by the connected server's world, so this id decides which
    // APPLY_WORLD texts match.
    server->WorldId = 1;
    dm->SetConnetedChannelServerInfo(server);
  }
  // The table's text (UTC) for a local wall-clock time.
  static std::string UtcText(runtime::DateTime local) {
    // The time is marked as local so that the conversion applies the zone's offset. In a zone two
    // hours ahead of UTC, local midnight is written as 22:00:00 of the day before.
    return runtime::DateTime::SpecifyKind(local, runtime::DateTimeKind::Local)
        .ToUniversalTime()
        .ToString("yyyy-MM-dd HH:mm:ss");
  }
  // Rotations around today's local date, each in its own group.
  void Rotations() {
    // Follows the test clock, so the clock has to be set before the rows are built.
    const runtime::DateTime today = runtime::DateTime::Now().Date();
    struct Row {
      int64_t index;
      const char* world;
      runtime::DateTime start, end;
    };
    // The day decides, not the moment. In UTC at noon, row 1 is still listed though it ended at
    // 10:00, and row 2 is not yet listed though it began at 10:00. Row 5 ends exactly at
    // tomorrow's midnight and still counts tomorrow.
    const Row rows[] = {
        {1, "1", today.AddDays(-1), today.AddHours(10)},                      // ends today
        {2, "1", today.AddHours(10), today.AddDays(3)},                       // starts later today
        {3, "1", today.AddDays(-3), today.AddSeconds(-1)},                    // ended yesterday
        {4, "11", today.AddDays(-1), today.AddDays(1)},                       // another world
        {5, "3, 1", today.AddDays(-1), today.AddDays(1)},                     // a list naming it
    };
    std::string json = "[";
    for (const auto& r : rows) {
      // The text starts as a lone bracket, so a size above 1 means that a row has already been
      // written.
      if (json.size() > 1) json += ",";
      json += R"({"ROTATION_INDEX":)" + std::to_string(r.index) + R"(,"ROTATION_GROUP_INDEX":)" +
              std::to_string(r.index * 10) + R"(,"APPLY_WORLD":")" + r.world + R"(","ROTATION_START":")" +
              UtcText(r.start) + R"(","ROTATION_END":")" + UtcText(r.end) + R"("})";
    }
    json += "]";
    Rows(TM::rotationBasicTable(), json);
    // Group numbers are ten times the rotation index. With rotations 1 and 5 active, groups 10 and
    // 50 give heroes 300, 302 and 305, while 301 belongs to rotation 2.
    Rows(TM::rotationCharacter(), R"([
      {"ROTATION_GROUP_INDEX":10,"ROTATION_GROUP_SUB_KEY":1,"CHARACTER_INDEX_01":300},
      {"ROTATION_GROUP_INDEX":20,"ROTATION_GROUP_SUB_KEY":1,"CHARACTER_INDEX_01":301},
      {"ROTATION_GROUP_INDEX":10,"ROTATION_GROUP_SUB_KEY":2,"CHARACTER_INDEX_01":302},
      {"ROTATION_GROUP_INDEX":50,"ROTATION_GROUP_SUB_KEY":1,"CHARACTER_INDEX_01":305}])");
  }
  std::vector<int64_t> Active() {
    std::vector<int64_t> out;
    for (const auto& r : dm->RotationData().CurRotationBasicList()) out.push_back(r->ROTATION_INDEX);
    return out;
  }
  std::vector<int64_t> Heroes() {
    std::vector<int64_t> out;
    for (const auto& c : dm->RotationData().CurRotationCharList()) out.push_back(c->CHARACTER_INDEX_01);
    return out;
  }
};

TEST_F(RotationHeroes, TheRotationsOfTodayOnThisWorldInEveryZone) {
  // The July start falls in northern summer time, so the conversion between local time and UTC is
  // also tried with that offset.
  for (int64_t start : {modeltest::TestClock::kDefaultStart, int64_t{1'784'116'800} /* 2026-07-15 12:00 UTC */}) {
    SCOPED_TRACE(start);
    clock->Start(start);
    Rotations();
    dm->RotationData().SetRotationData();
    EXPECT_EQ(Active(), (std::vector<int64_t>{1, 5}));
    EXPECT_EQ(Heroes(), (std::vector<int64_t>{300, 302, 305}));
    // The main HUD starts again: the lists are not doubled.
    dm->RotationData().SetRotationData();
    EXPECT_EQ(Active(), (std::vector<int64_t>{1, 5}));
    // Tomorrow the one that started late today is on, the one that ended is off.
    clock->Start(start + 86400);
    dm->RotationData().SetRotationData();
    EXPECT_EQ(Active(), (std::vector<int64_t>{2, 5}));
    dm->RotationData().Clear();
    EXPECT_TRUE(Active().empty());
    EXPECT_TRUE(Heroes().empty());
  }
}

TEST_F(RotationHeroes, WorldListsNameWholeNumbers) {
  struct Case {
    const char* text;
    int32_t world;
    bool applies;
  };
  // Runs of digits are compared as whole numbers, whatever stands between or around them: "11" is
  // not world 1, yet "x1y" is. An empty text matches no world here, and a number too large for 32
  // bits does not match world 1.
  const Case cases[] = {{"1", 1, true},       {"11", 1, false},       {"1,11", 11, true}, {"[2, 3]", 3, true},
                        {"21", 2, false},     {"", 1, false},         {"99999999999", 1, false},
                        {"x1y", 1, true}};
  for (const auto& c : cases) EXPECT_EQ(cRotationData::AppliesToWorld(c.text, c.world), c.applies) << c.text;
  // A row with dates that do not read is left out.
  Rows(TM::rotationBasicTable(), R"([{"ROTATION_INDEX":1,"ROTATION_GROUP_INDEX":1,"APPLY_WORLD":"1",
    "ROTATION_START":"soon","ROTATION_END":"2999-01-01 00:00:00"}])");
  dm->RotationData().SetRotationData();
  // The row names this world and ends in 2999, so only the unreadable start can keep it out.
  EXPECT_TRUE(Active().empty());
  EXPECT_EQ(logs.Count(engine::LogType::Error, "bad dates"), 1u);
}

}  // namespace
