// Guild trade ships against a loopback web-API server and game server: the
// loading chain (ships, docks with the day's conditions beside, destinations,
// passengers), a failed step ending it, the daily condition refresh, the
// repair tables and the requests of the trade screens.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/web/WebRequest.h"
#include "messages/c2s/Ids_generated.h"
#include "messages/c2s/TradeShip_records.h"
#include "messages/c2wb/GuildActivity_records.h"
#include "messages/c2wb/TradeShip_records.h"
#include "messages/common/Codec.h"
#include "messages/common/GuildRecords_records.h"
#include "messages/common/ItemRecords_records.h"
#include "messages/common/TradeShipRecords_records.h"
#include "net/http/NetHttpClient.h"
#include "shell/events/EventRecords.h"
#include "state/DataManager.h"
#include "state/cCharacterData.h"
#include "state/cItemData.h"
#include "state/models/cGuildData.h"
#include "tables/gen/cDestinationTable.h"
#include "tables/gen/cGuildDockSlotTable.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cItemFunctionTable.h"
#include "tables/gen/cTradeShipBasicTable.h"
#include "tests/fixtures/peers/CdnPeerTrust.h"
#include "tests/fixtures/peers/ScriptedHttps.h"
#include "tests/fixtures/peers/TestCertificates.h"
#include "tests/fixtures/peers/TlsHttpServer.h"
#include "tests/state/LoopbackFixture.h"
#include "tests/state/models/ModelHarness.h"
#include "tables/detail/Rows.h"

namespace {

using namespace VORN;
using TM = TableManager;
namespace TradeNP = NetPacket;
namespace TradeC2S = NetPacket::C2S;
namespace TradeC2WB = NetPacket::C2WB;
using Ship = eNetTradeShipStatusType;
using Pos = eNetGuildMemberPosition;

// Set as the own family in SetUp and used as the key under which the player's own heroes stand in
// the passenger lists and in _otherChars.
constexpr uint64_t kTradeOwnFamily = 77;
// The load test looks for this whole text in the request bodies and for its first part in the log
// lines, so it has to be a text that turns up nowhere else.
constexpr const char* kTradeToken = "TRADE-SECRET-TOKEN";

// Builds a ship record as the web API sends it. The key stays 1, like both rows of the ship table
// in SetUp, so the index alone picks the row: 10 or 20. Trade counts keep their defaults unless a
// test sets them.
std::shared_ptr<TradeNP::sNetTradeShipInfoT> TradeShipInfo(uint64_t uid, int64_t index, Ship status, int64_t durability) {
  auto s = std::make_shared<TradeNP::sNetTradeShipInfoT>();
  s->TradeShipUid = uid;
  s->TradeShipIndex = index;
  s->TradeShipKey = 1;
  s->Status = status;
  s->Durability = durability;
  return s;
}

// Heroes are given as table indices (300), not as the uids (5001) by which the player's own heroes
// are held.
std::shared_ptr<TradeNP::sNetTradePassengerInfoT> TradePassenger(uint64_t family, std::vector<int64_t> heroes) {
  auto p = std::make_shared<TradeNP::sNetTradePassengerInfoT>();
  p->UserUid = family;
  p->CharIdxList = std::move(heroes);
  return p;
}

// The windows of the harness, plus the repair-kit list refreshes.
class TradeShipWindows final : public IModelWindows {
 public:
  // Window calls go on to the harness's recorder, so tests can still read windows.open and the
  // recorded arguments; the kit lists are kept here.
  explicit TradeShipWindows(modeltest::RecordingWindows& inner) : inner_(inner) {}
  void OpenWindow(std::string_view c, engine::AnyArgs a) override { inner_.OpenWindow(c, std::move(a)); }
  void CloseWindow(std::string_view c, bool d) override { inner_.CloseWindow(c, d); }
  bool HasOpenWindow(std::string_view c) override { return inner_.HasOpenWindow(c); }
  // One entry per refresh, so a test can check how often the list was shown as well as what was in
  // it.
  void RefeshCommonUISlot(const std::vector<std::shared_ptr<cItemData>>& items) override { kitLists.push_back(items); }
  std::vector<std::vector<std::shared_ptr<cItemData>>> kitLists;

 private:
  // Not owned: the recorder has to outlive this object.
  modeltest::RecordingWindows& inner_;
};

// Each test gets its own HTTPS and game server and a small set of table rows, and the numbers
// expected in the tests come from those rows. A test scripts the replies first, then calls the
// guild model, then pumps until the completion or a popup shows that the reply was handled. Most
// tests begin with Load().
class TradeShips : public statetest::Loopback<modeltest::ModelTest> {
 protected:
  // The certificate authority is made once for the suite, and each test's server gets its
  // certificate from it.
  static void SetUpTestSuite() { ca_ = vorn::test::TrustSuiteCa("trade-ship"); }
  static void TearDownTestSuite() { vorn::test::ForgetSuiteCa(ca_); }
  void SetUp() override {
    Loopback::SetUp();
    // Notes the moment the passenger list is asked for. ScriptLoad holds back the daily conditions
    // until then, which fixes the order of two replies that could otherwise arrive either way.
    https_ = std::make_unique<vorn::test::ScriptedHttps>(*ca_, [this](const vorn::test::HttpRequest& r) {
      if (r.PathWithoutQuery() == "/GuildBoardingPassengerList") passengersAsked_ = true;
    });
    ASSERT_TRUE(nm->Http().SetAddress("127.0.0.1", https_->port(), "application/octet-stream"));
    nm->Http().SetTimeOut(5.0);
    const std::string token = kTradeToken;
    // The client takes the token as shared bytes, so the text is copied into a byte vector without
    // a closing zero.
    nm->Http().SetToken(std::make_shared<const std::vector<uint8_t>>(token.begin(), token.end()));
    ASSERT_TRUE(ConnectGame());

    // Puts tradeWindows in the place of the plain recorder; without it the kit list refreshes
    // would not reach kitLists.
    ModelServices::Set({&tradeWindows, &modelWorld, &pawns});
    // Four rows give the four slots the load test expects, and SlotOf relies on their numbers
    // running from 1 without a gap.
    Rows(TM::guildDockSlotTable(), R"([{"GUILD_DOCK_SLOT_INDEX":1},{"GUILD_DOCK_SLOT_INDEX":2},
      {"GUILD_DOCK_SLOT_INDEX":3},{"GUILD_DOCK_SLOT_INDEX":4}])");
    // Both ships share key 1, but the item function row below names ship 10 alone as its value.
    // Ship 10 therefore gets completion item 9001, while ship 20 has none and is dropped on
    // loading.
    Rows(TM::tradeShipBasicTable(), R"([
      {"TRADE_SHIP_INDEX":10,"TRADE_SHIP_KEY":1,"SHIP_NAME":"SHIP_CARRACK","DURABILITY_VALUE":1000,
       "ADVANCEMENT_01":"TOTAL_TRADE","ADVANCEMENT_VALUE_01":5,"ADVANCEMENT_02":"SAFE_TRADE","ADVANCEMENT_VALUE_02":3},
      {"TRADE_SHIP_INDEX":20,"TRADE_SHIP_KEY":1,"SHIP_NAME":"SHIP_NO_ITEM","DURABILITY_VALUE":500}])");
    Rows(TM::itemFunctionTable(), R"([{"ITEM_INDEX":9001,"ITEM_FUNCTION_TYPE":"GIVE_TRADE_SHIP_COMPLETION",
      "ITEM_FUNCTION_VALUE_01":10}])");
    Rows(TM::destinationTable(), R"([{"DESTINATION_INDEX":500},{"DESTINATION_INDEX":501}])");
    // VARIABLE_VALUE reads differently by type: 100 is durability points for item 7001, 25 is
    // percent of the ship's maximum for item 7002. Item 7003 carries a value too but is no repair
    // kit, so a check on the value alone would let it through.
    Rows(TM::itemBasicTable(), R"([
      {"ITEM_INDEX":7001,"ITEM_TYPE_02":"TRADE_SHIP_REFIT","VARIABLE_VALUE":100},
      {"ITEM_INDEX":7002,"ITEM_TYPE_02":"TRADE_SHIP_REFIT_RATE","VARIABLE_VALUE":25},
      {"ITEM_INDEX":7003,"ITEM_TYPE_02":"RAID_TICKET","VARIABLE_VALUE":100}])");
    // These strings echo their own key with the arguments in brackets, so a popup test can tell
    // which string was picked and what was filled in. The last number is the count of arguments.
    EchoStrings({"UI_POPUP_GUILD_TRADE_PRODUCT_CHAT_READY", "UI_POPUP_GUILD_TRADE_GRADE_UP_CLEAR"}, 1);
    EchoStrings({"GUILD_TRADE_NEED_LEADER_CHARACTERS", "UI_GUILD_TRADE_SHIP_DURABILITY_REFIT_NOT_USE",
                 "NOT_ENOUGH_GUILD_TRADE_TICKET", "GUILD_TRADE_REWARD_CONTENTS", "SHIP_CARRACK"},
                0);

    dm->SetFamilyUid(kTradeOwnFamily);
    // Uid and table index differ on purpose: hero 300 of a passenger list has to be turned into
    // uid 5001, and mixing up the two kinds of number would show.
    for (auto [uid, index] : {std::pair<uint64_t, int64_t>{5001, 300}, {5002, 301}}) {
      auto hero = cCharacterData::New();
      hero->SetUid(uid);
      hero->SetTableIndex(index);
      dm->HaveCharacterDatas().Set(uid, hero);
    }
    Guild().SetUid(9);
    Guild().SetPositionType(Pos::LEADER);
    cGuildData::MemberList members;
    // The member list decides who can be shown aboard: family 99 is not in it and is left out.
    // Chief (79) is the one with a rank here, which the sailing test needs.
    for (auto [uid, name, pos] : {std::tuple<uint64_t, const char*, Pos>{kTradeOwnFamily, "Me", Pos::NORMAL},
                                  {78, "Ally", Pos::NORMAL},
                                  {79, "Chief", Pos::SUBLEADER}}) {
      auto m = std::make_shared<TradeNP::sNetApiGuildMemberInfoT>();
      m->UserUid = uid;
      m->FamilyName = name;
      m->FamilyLevel = 30;
      m->Position = pos;
      members.push_back(m);
    }
    Guild().SetMemberDatas(members);
  }
  // Requests still on the way are aborted before their server goes, and the base is taken down
  // last, since the server's callback points into this fixture.
  void TearDown() override {
    engine::WebRequestSystem::Instance().AbortAll();
    https_.reset();
    Loopback::TearDown();
  }

  cGuildData& Guild() { return dm->GuildData(); }
  // Encodes a record into the body of a reply and leaves the status at its default; the failing
  // case sets its own status instead.
  template <class R>
  static vorn::test::HttpResponse Ok(const R& record) {
    const auto bytes = TradeNP::EncodeToVector(record);
    vorn::test::HttpResponse res;
    res.body.assign(bytes.begin(), bytes.end());
    return res;
  }
  void Script(const std::string& path, vorn::test::HttpResponse response) { https_->Script(path, std::move(response)); }
  size_t Asked(const std::string& path) const { return https_->Requests(path); }
  // Counts the packets of one kind that reached the game server, so a test can prove that a
  // request was held back or sent just once.
  size_t Sent(TradeC2S::eNetSendPID pid) const {
    const auto pids = Pids();
    return static_cast<size_t>(std::count(pids.begin(), pids.end(), static_cast<uint16_t>(pid)));
  }
  // Pumps until the condition holds and returns whether it did. Where a test expects nothing to
  // happen there is no condition to wait for, so it pumps for a fixed time instead.
  static bool Until(const std::function<bool()>& done) { return statetest::LoopbackGame::PumpUntil(done); }
  // Lets replies in flight arrive, on a still clock.
  static void Settle() { nettest::PumpFor(std::chrono::milliseconds(60)); }

  // The guild's trade state as the servers tell it:
  //   ship 1 (DOCK, 700) in slot 1, bound for 500; ship 2 has no completion
  //   item and is left out; ship 3 (COMPLETE) in slot 2 with the own family
  //   (hero 300 and an unknown hero), family 78 and the stranger 99; ship 4
  //   (COMPLETE) in slot 3 with family 78 only; slot 4 names an unknown ship.
  void ScriptLoad(bool failDestinations = false) {
    TradeC2WB::sNetRecv_TradeShipListT ships;
    ships.List = {TradeShipInfo(1, 10, Ship::DOCK, 700), TradeShipInfo(2, 20, Ship::DOCK, 500),
                  TradeShipInfo(3, 10, Ship::COMPLETE, 1000), TradeShipInfo(4, 10, Ship::COMPLETE, 1000)};
    Script("/TradeShipList", Ok(ships));
    TradeC2WB::sNetRecv_GuildDockListT docks;
    // Slot and ship numbers are out of step: slot 2 holds ship 3 and slot 3 holds ship 4. A lookup
    // that took one for the other would fail.
    for (auto [slot, ship] : {std::pair<int32_t, uint64_t>{1, 1}, {2, 3}, {3, 4}, {4, 555}}) {
      auto d = std::make_shared<TradeNP::sNetGuildDockInfoT>();
      d->SlotIdx = slot;
      d->TradeShipUid = ship;
      docks.List.Items().push_back(d);
    }
    Script("/GuildDockList", Ok(docks));
    TradeC2WB::sNetRecv_GuildExpeditionConditionListT conditions;
    // Two rows per destination, to be gathered into one list each: 500 gets {1, 2} and 501 gets
    // {3, 4}.
    for (auto [dest, type] : {std::pair<int64_t, int64_t>{500, 1}, {500, 2}, {501, 3}, {501, 4}}) {
      auto c = std::make_shared<TradeNP::sNetGuildExpeditionConditionlnfoT>();
      c->DestinationIdx = dest;
      c->ConditionTypeIdx = type;
      conditions.List.Items().push_back(c);
    }
    auto conditionReply = Ok(conditions);
    // The day's conditions arrive last, after the destinations were applied.
    if (!failDestinations) conditionReply.hold = [this](const std::function<bool()>&) {
      // The wait ends after five seconds even if the passengers are never asked for, so a broken
      // chain fails in the test's own checks and does not hang the server.
      const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
      while (!passengersAsked_ && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    };
    Script("/GuildExpeditionConditionList", conditionReply);
    // The passenger list is not scripted on this path, as it should not be asked for. For the same
    // reason the conditions are not held back above: they would wait for a request that never
    // comes.
    if (failDestinations) {
      vorn::test::HttpResponse fail;
      fail.status = 500;
      fail.reason = "Internal Server Error";
      Script("/GuildDestinationList", fail);
      return;
    }
    TradeC2WB::sNetRecv_GuildDestinationListT destinations;
    auto voyage = std::make_shared<TradeNP::sNetGuildExpeditionInfoT>();
    voyage->SlotIdx = 1;
    voyage->TradeShipUid = 1;
    voyage->DestinationIdx = 500;
    voyage->StartTime = 1000;
    voyage->EndTime = 2000;
    // Differs from the {1, 2} the daily list gives for destination 500, so the loaded value tells
    // which of the two won.
    voyage->ConditionList = std::vector<int64_t>{7};
    destinations.List = {voyage};
    Script("/GuildDestinationList", Ok(destinations));
    TradeC2WB::sNetRecv_GuildBoardingPassengerListT passengers;
    auto on3 = std::make_shared<TradeNP::sNetTradePassengerListInfoT>();
    on3->TradeShipUid = 3;
    // Three cases in one list: the own family with one owned hero (300) and one not owned (999), a
    // known member, and a family outside the guild.
    on3->List = {TradePassenger(kTradeOwnFamily, {300, 999}), TradePassenger(78, {400}), TradePassenger(99, {1})};
    auto on4 = std::make_shared<TradeNP::sNetTradePassengerListInfoT>();
    on4->TradeShipUid = 4;
    on4->List = {TradePassenger(78, {401})};
    passengers.List = {on3, on4};
    Script("/GuildBoardingPassengerList", Ok(passengers));
  }
  // Loads the scripted state; true once the completion ran and the day's
  // conditions arrived.
  bool Load() {
    // Waits for destination 501 because it comes from the daily list alone. Destination 500 also
    // comes with the voyage, so its presence would not prove that the held reply has arrived.
    ScriptLoad();
    int done = 0;
    Guild().SetGuildTradeData([&done] { ++done; });
    return Until([&] { return done == 1 && Guild().GuildTradeConditions().ContainsKey(501); }) && done == 1;
  }
  // Fails the test on an unknown uid but still returns an empty ship, so the caller can go on
  // reading its fields without a null pointer.
  cGuildData::TradeShipPtr ShipOf(uint64_t uid) {
    for (const auto& s : Guild().HaveShipList())
      if (s->_uid == uid) return s;
    ADD_FAILURE() << "no ship " << uid;
    return std::make_shared<cGuildData::cGuildTradeShip>();
  }
  // Slot numbers count from 1 and the list from 0. A number outside the list throws from at() and
  // does not read past the end.
  cGuildData::TradeSlotPtr SlotOf(int32_t num) { return Guild().TradeShipSlotList().at(static_cast<size_t>(num - 1)); }

  static inline vorn::test::KeyAndCert* ca_ = nullptr;
  std::unique_ptr<vorn::test::ScriptedHttps> https_;
  // Atomic because the server's callback sets it while the held reply polls it, away from the
  // test's own thread.
  std::atomic<bool> passengersAsked_{false};
  // Binds to the harness's recorder, a base class member and so already built at this point.
  TradeShipWindows tradeWindows{windows};
};

// The whole chain, with the day's condition list arriving after the
// destinations: the destination's own list stands.
TEST_F(TradeShips, LoadingBuildsShipsDocksPassengersAndConditions) {
  ASSERT_TRUE(Load());
  std::vector<uint64_t> uids;
  for (const auto& s : Guild().HaveShipList()) uids.push_back(s->_uid);
  EXPECT_EQ(uids, (std::vector<uint64_t>{1, 3, 4})) << "the ship without a completion item is left out";
  const auto ship1 = ShipOf(1);
  // Found backwards through the item function table: 9001 is the item whose value is ship index
  // 10.
  EXPECT_EQ(ship1->_itemIndex, 9001);
  EXPECT_EQ(ship1->_durability, 700);
  EXPECT_EQ(ship1->_slotIndex, 1);
  ASSERT_NE(ship1->_destinationRecord, nullptr);
  EXPECT_EQ(ship1->_destinationRecord->DESTINATION_INDEX, 500);
  EXPECT_EQ(ship1->_waitTime, 1000.0) << "the voyage's start, its boarding timer's base";
  EXPECT_EQ(ship1->_endTime, 2000.0);
  ASSERT_EQ(Guild().TradeShipSlotList().size(), 4u);
  EXPECT_EQ(SlotOf(1)->_registShipData, ship1);
  EXPECT_EQ(SlotOf(3)->_registShipData, ShipOf(4));
  EXPECT_EQ(SlotOf(4)->_registShipData, nullptr) << "a dock naming a ship the guild does not own";

  const auto ship3 = ShipOf(3);
  std::vector<uint64_t> aboard;
  for (const auto& [family, join] : ship3->_otherChars) aboard.push_back(family);
  EXPECT_EQ(aboard, (std::vector<uint64_t>{kTradeOwnFamily, 78})) << "the stranger is not in the member list";
  EXPECT_EQ(ship3->_otherChars.At(78)->_name, "Ally");
  // The list shown for a family keeps the indices as sent, 999 included; the own heroes below are
  // filtered by what the player holds.
  EXPECT_EQ(ship3->_otherChars.At(kTradeOwnFamily)->_charList, (std::vector<int64_t>{300, 999}));
  EXPECT_EQ(ship3->_myChars, std::vector<uint64_t>{5001}) << "only owned heroes, by uid";

  // The daily reply came after the voyage and brought {1, 2} for 500, yet {7} stays. Destination
  // 501 has no voyage and takes the daily list.
  EXPECT_EQ(*Guild().GuildTradeConditions().Find(500), std::vector<int64_t>{7});
  EXPECT_EQ(*Guild().GuildTradeConditions().Find(501), (std::vector<int64_t>{3, 4}));
  for (const char* path : {"/TradeShipList", "/GuildDockList", "/GuildExpeditionConditionList",
                           "/GuildDestinationList", "/GuildBoardingPassengerList"})
    EXPECT_EQ(Asked(path), 1u) << path;

  // The space after the 2 keeps the search from matching a longer number that begins with 2.
  EXPECT_EQ(logs.Count(engine::LogType::Error, "unknown ship 2 "), 1u);
  EXPECT_EQ(logs.Count(engine::LogType::Error, "unknown slot 4 or ship 555"), 1u);

  // The answers of the trade screens.
  EXPECT_FALSE(SlotOf(1)->IsCheckReward()) << "not completed";
  // Slot 2 holds ship 3, which is complete and has the own family aboard; the slots checked before
  // and after each miss one of these two conditions.
  EXPECT_TRUE(SlotOf(2)->IsCheckReward());
  EXPECT_FALSE(SlotOf(3)->IsCheckReward()) << "completed, but the own family is not aboard";
  // The braces pick the overload: uint64_t looks for a hero's uid and can leave one ship out,
  // int64_t looks for a table index. Hero 5001 is aboard ship 3 alone, so leaving out ship 3 gives
  // false and leaving out ship 1 still gives true.
  EXPECT_TRUE(Guild().IsBoardingTradeChar(uint64_t{5001}, nullptr));
  EXPECT_FALSE(Guild().IsBoardingTradeChar(uint64_t{5001}, ship3)) << "the ship left out has the hero";
  EXPECT_TRUE(Guild().IsBoardingTradeChar(uint64_t{5001}, ship1));
  EXPECT_FALSE(Guild().IsBoardingTradeChar(uint64_t{5002}, nullptr));
  EXPECT_TRUE(Guild().IsBoardingTradeChar(int64_t{300}));
  EXPECT_FALSE(Guild().IsBoardingTradeChar(int64_t{301}));

  // The web token went with every request, and into no log line.
  for (const auto& r : https_->server().Requests())
    EXPECT_NE(r.body.find(kTradeToken), std::string::npos) << r.path;
  // Searches for the first part of the token, so a log line that cuts it short is caught as well.
  for (const auto& e : logs.entries()) EXPECT_EQ(e.message.find("TRADE-SECRET"), std::string::npos) << e.message;
}

TEST_F(TradeShips, AFailedDestinationListEndsTheChainWithoutTheCompletion) {
  ScriptLoad(true);
  int done = 0;
  Guild().SetGuildTradeData([&done] { ++done; });
  // Two entries mean the daily conditions have arrived, 500 and 501. The destination request may
  // be counted before its failure is handled, hence the further 200 ms before the completion is
  // checked.
  ASSERT_TRUE(Until([&] { return Asked("/GuildDestinationList") == 1 && Guild().GuildTradeConditions().Count() == 2; }));
  nettest::PumpFor(std::chrono::milliseconds(200));
  EXPECT_EQ(done, 0);
  EXPECT_EQ(Asked("/GuildBoardingPassengerList"), 0u);
  // What the replies before the failure brought stays.
  EXPECT_EQ(Guild().HaveShipList().size(), 3u);
  // The docks were applied before the chain broke, so the slots are filled although destinations
  // and passengers are missing.
  EXPECT_EQ(SlotOf(2)->_registShipData, ShipOf(3));
  EXPECT_EQ(ShipOf(1)->_destinationRecord, nullptr);
  EXPECT_TRUE(ShipOf(3)->_otherChars.Count() == 0);
}

// Leaders and sub-leaders ask for the day's conditions 5 s after the next
// daily reset, once; members never.
TEST_F(TradeShips, TheConditionsAreAskedFiveSecondsAfterTheDailyResetInEveryZone) {
  SystemValue("SYSTEM_RESET_TIME", "STRING", runtime::NrbfValue::String("05:00:00"));
  TradeC2WB::sNetRecv_GuildExpeditionConditionListT none;
  // More replies than the one request expected, so a repeated request would be answered like the
  // first and show in the count.
  for (int i = 0; i < 3; ++i) Script("/GuildExpeditionConditionList", Ok(none));
  // One hour before the reset, which puts the request 3605 s after this start.
  const int64_t fourOClock = modeltest::TestClock::kDefaultStart + 4 * 3600;

  clock->Start(fourOClock);
  Guild().SetPositionType(Pos::NORMAL);
  Guild().RefreshTradeConditions();
  // One second past the moment a leader's refresh would fire, so the silence comes from the rank
  // and not from the time.
  clock->Advance(3606, 1.0f);
  nettest::PumpFor(std::chrono::milliseconds(100));
  EXPECT_EQ(Asked("/GuildExpeditionConditionList"), 0u) << "a member arms nothing";

  clock->Start(fourOClock);
  Guild().SetPositionType(Pos::SUBLEADER);
  Guild().RefreshTradeConditions();
  // One second short of 3605; the next step of 2 s crosses it.
  clock->Advance(3604, 1.0f);
  nettest::PumpFor(std::chrono::milliseconds(100));
  EXPECT_EQ(Asked("/GuildExpeditionConditionList"), 0u) << "an hour and 4 s";
  clock->Advance(2, 0.1f);
  ASSERT_TRUE(Until([&] { return Asked("/GuildExpeditionConditionList") == 1; }));
  nettest::PumpFor(std::chrono::milliseconds(200));
  // The same moment of the next day is 86399 s away, so this passes it by 11 s. A timer that armed
  // itself again would have fired.
  clock->Advance(86400 + 10, 60.0f);
  nettest::PumpFor(std::chrono::milliseconds(100));
  EXPECT_EQ(Asked("/GuildExpeditionConditionList"), 1u) << "not again the day after";

  // Leaving the guild stops an armed refresh.
  Guild().RefreshTradeConditions();
  // Comes right after a new refresh was armed. The clock then runs past the next reset, so without
  // the stop a second request would be counted.
  Guild().ClearData(true);
  clock->Advance(86400 + 10, 60.0f);
  nettest::PumpFor(std::chrono::milliseconds(100));
  EXPECT_EQ(Asked("/GuildExpeditionConditionList"), 1u);
}

TEST_F(TradeShips, RepairEstimatesAndKitCounts) {
  ASSERT_TRUE(Load());
  const auto ship = ShipOf(1);  // durability 1000 at most
  // Serves both tables below. There, expect is durability points in the first and a number of kits
  // in the second.
  struct Case {
    const char* what;
    int64_t durability, item, count;
    int32_t expect;
  };
  // The estimate is the smaller of what the kits give and what is missing. At 750 of 1000, three
  // kits of 100 give 300 but 250 is missing, so 250; at 400, two rate kits give 2 x 250 = 500 of
  // the missing 600.
  const Case estimates[] = {
      {"fixed kit, 3 of 100, missing 250: only what is missing", 750, 7001, 3, 250},
      {"fixed kit, 3 of 100, missing 400", 600, 7001, 3, 300},
      {"rate kit, 2 of 25 %, missing 600", 400, 7002, 2, 500},
      {"not a repair kit", 0, 7003, 3, 0},
      {"no item record", 0, 12345, 3, 0},
  };
  for (const auto& c : estimates) {
    SCOPED_TRACE(c.what);
    ship->_durability = c.durability;
    EXPECT_EQ(Guild().GetTradeShipRePairExpectValue(ship, c.item, c.count), c.expect);
  }
  // Single precision: 40 x 0.01 x 25 reads 9.999999, so 9, not 10.
  auto small = std::make_shared<cGuildData::cGuildTradeShip>(*ship);
  // The copied ship still shares its table record with the first one. It gets a record of its own,
  // or the new maximum of 40 would change the other ship too.
  small->_shipBasicRecord = std::make_shared<tbl::cTradeShipBasicTable_Record>(*ship->_shipBasicRecord);
  small->_shipBasicRecord->DURABILITY_VALUE = 40;
  small->_durability = 0;
  EXPECT_EQ(Guild().GetTradeShipRePairExpectValue(small, 7002, 1), 9);

  // The number of kits is rounded up and then held to the stack: 250 missing at 100 each needs 3,
  // a stack of 2 allows 2. A rate kit gives 25 % of 1000, so 1000 missing takes 4 of the 9.
  const Case kits[] = {
      {"missing 250, kits of 100, a stack of 5", 750, 7001, 5, 3},
      {"missing 250, kits of 100, a stack of 2", 750, 7001, 2, 2},
      {"at full durability", 1000, 7001, 5, 0},
      {"rate kits of 250, missing 1000", 0, 7002, 9, 4},
      {"not a repair kit", 0, 7003, 5, 0},
      {"an empty stack", 0, 7001, 0, 0},
  };
  for (const auto& c : kits) {
    SCOPED_TRACE(c.what);
    ship->_durability = c.durability;
    cItemData kit(c.item, c.count);
    EXPECT_EQ(Guild().GetTradeShipUseRepairKitMaxCount(ship, kit), c.expect);
  }

  // Upgrades need both counts and both advancement kinds.
  ship->_totalTradeCount = 5;
  // The table asks for 5 trades and 3 safe ones. The total is met here and the safe count is one
  // short.
  ship->_safeTradeCount = 2;
  EXPECT_FALSE(cGuildData::CheckUpGradeCondition(ship));
  ship->_safeTradeCount = 3;
  EXPECT_TRUE(cGuildData::CheckUpGradeCondition(ship));
  // Both counts are enough for this ship, so the missing second advancement kind is what refuses
  // the upgrade.
  small->_shipBasicRecord->ADVANCEMENT_02 = eGuildAdvancementType::NONE;
  small->_totalTradeCount = 5;
  small->_safeTradeCount = 3;
  EXPECT_FALSE(cGuildData::CheckUpGradeCondition(small));
}

// Ship 4 is loaded in slot 3 and goes to slot 4, which is empty because its dock named an unknown
// ship. Slot, index and state are checked with no ship refresh scripted, so they have to follow
// from the docking reply.
TEST_F(TradeShips, DockingPlacesTheShipAtOnceAndOneRequestPerShipIsOnTheWay) {
  ASSERT_TRUE(Load());
  const auto ship = ShipOf(4);
  const auto slot = SlotOf(4);
  Reply(TradeC2S::eNetSendPID::DockingTradeShip, TradeC2S::sNetRecv_DockingTradeShipT{});
  windows.open.push_back("UIPopup_GuildShip");
  int done = 0;
  Guild().SendPkt_DockingTradeShip(ship, slot, [&done] { ++done; });
  Guild().SendPkt_DockingTradeShip(ship, slot, [&done] { ++done; });  // the ship is busy: dropped
  ASSERT_TRUE(Until([&] { return done == 1; }));
  // Leaves time for a second packet or a second completion to turn up before both are counted.
  Settle();
  EXPECT_EQ(done, 1);
  EXPECT_EQ(Sent(TradeC2S::eNetSendPID::DockingTradeShip), 1u);
  EXPECT_EQ(logs.Count(engine::LogType::Error, "has a request on the way"), 1u);
  EXPECT_EQ(slot->_registShipData, ship);
  EXPECT_EQ(ship->_slotIndex, 4);
  EXPECT_EQ(ship->_state, Ship::DOCK);
  EXPECT_FALSE(windows.HasOpenWindow("UIPopup_GuildShip"));

  // Free again once answered; a refusal shows the result's own name.
  TradeC2S::sNetRecv_DockingTradeShipT refused;
  // The popup below is expected to show the name that belongs to this value, so the number has to
  // stay in step with the result enum.
  refused.Result = static_cast<eNetResultType>(863);
  Reply(TradeC2S::eNetSendPID::DockingTradeShip, refused);
  Guild().SendPkt_DockingTradeShip(ship, SlotOf(1), [&done] { ++done; });
  ASSERT_TRUE(Until([&] { return !popups->Texts().empty(); }));
  EXPECT_EQ(popups->Texts().back(), "NOT_ENOUGH_GUILD_TRADE_TICKET()");
  // Still 1: a refused request does not run its completion.
  EXPECT_EQ(done, 1);
  EXPECT_EQ(SlotOf(4)->_registShipData, ship) << "a refusal changes nothing";
}

// An accepted undocking is followed by a web request for the ship, and the new state comes from
// that reply. The durability falls from 700 to 650 so that the refresh can be seen.
TEST_F(TradeShips, UndockingRefreshesTheShipButTheSlotKeepsItUntilTheNextLoad) {
  ASSERT_TRUE(Load());
  const auto ship = ShipOf(1);
  Reply(TradeC2S::eNetSendPID::UnDockingTradeShip, TradeC2S::sNetRecv_UnDockingTradeShipT{});
  TradeC2WB::sNetRecv_TradeShipInfoT info;
  info.Info = TradeShipInfo(1, 10, Ship::NONE, 650);
  info.Info->TotalTradeCount = 9;
  Script("/TradeShipInfo", Ok(info));
  int done = 0;
  Guild().SendPkt_UnDockingTradeShip(ship, [&done] { ++done; });
  ASSERT_TRUE(Until([&] { return done == 1; }));
  EXPECT_EQ(ship->_state, Ship::NONE);
  EXPECT_EQ(ship->_durability, 650);
  EXPECT_EQ(ship->_totalTradeCount, 9);
  EXPECT_EQ(SlotOf(1)->_registShipData, ship);
  // The refresh let the ship go: another request for it goes out.
  Script("/TradeShipInfo", Ok(info));
  // Asks for the refresh directly. Were the ship still marked as busy, this call would be dropped
  // and the count would stay at 1.
  Guild().SendPkt_GuildTradeShipInfo(ship, [&done] { ++done; });
  ASSERT_TRUE(Until([&] { return done == 2; }));
}

TEST_F(TradeShips, TestsBeforeSendingStopSailingWithoutALeaderAndRepairAtFullDurability) {
  ASSERT_TRUE(Load());
  // Ship 4 carries only an ordinary member.
  Guild().SendPkt_TradeShipSailing(ShipOf(4));
  // A full ship is not repaired.
  ShipOf(1)->_durability = 1000;
  int done = 0;
  Guild().SendPkt_GuildTradeShipRepair(ShipOf(1), 7001, 1, 100, [&done] { ++done; });
  // Time for a packet that should not have been sent to reach the server; the two counts below
  // would prove little without it.
  Settle();
  EXPECT_EQ(Sent(TradeC2S::eNetSendPID::TradeShipSailing), 0u);
  EXPECT_EQ(Sent(TradeC2S::eNetSendPID::RepairGuildTradeShip), 0u);
  EXPECT_EQ(popups->Texts(), (std::vector<std::string>{"GUILD_TRADE_NEED_LEADER_CHARACTERS()",
                                                       "UI_GUILD_TRADE_SHIP_DURABILITY_REFIT_NOT_USE()"}));

  // With the sub-leader aboard it sails, and the ship view follows the refresh.
  recorder.Record<cGuildTradeChangeCategoryEvent>(eEventType::GUILD_TRADE_CHANGE_CATEGORY);
  // The record is left empty, so the family number 79 it is stored under is what brings the
  // sub-leader aboard.
  auto join = std::make_shared<cGuildData::cGuildTradeJoinMemberInfo>();
  ShipOf(4)->_otherChars.Set(79, join);
  Reply(TradeC2S::eNetSendPID::TradeShipSailing, TradeC2S::sNetRecv_TradeShipSailingT{});
  TradeC2WB::sNetRecv_TradeShipInfoT sailing;
  sailing.Info = TradeShipInfo(4, 10, Ship::SAILING, 1000);
  Script("/TradeShipInfo", Ok(sailing));
  Guild().SendPkt_TradeShipSailing(ShipOf(4));
  // The event is waited for in place of a completion, as sailing takes none. It has to come after
  // the refresh, because the state checked next is the one the web reply brought.
  ASSERT_TRUE(Until([&] { return recorder.delivered.size() == 1; }));
  EXPECT_EQ(ShipOf(4)->_state, Ship::SAILING);
  const auto& shown = recorder.At<cGuildTradeChangeCategoryEvent>(0);
  EXPECT_EQ(static_cast<int32_t>(shown._categoryChange), 2);
  EXPECT_EQ(shown._shipData, ShipOf(4));
}

TEST_F(TradeShips, RewardsOfTwoSlotsShowInOneToastAndARefusalEmptiesTheList) {
  ASSERT_TRUE(Load());
  // Ship 4 was loaded without the own family. It is put aboard here so that the reward has
  // something to clear on both ships.
  ShipOf(4)->_otherChars.Set(kTradeOwnFamily, std::make_shared<cGuildData::cGuildTradeJoinMemberInfo>());
  ShipOf(4)->_myChars = {5002};
  TradeC2S::sNetRecv_RewardGuildTradeT reward;
  for (auto [slot, items] : {std::pair<int32_t, std::vector<int64_t>>{2, {7001, 7002}}, {3, {7003}}}) {
    auto info = std::make_shared<TradeNP::sNetGuildTradeRewardInfoT>();
    info->SlotIdx = slot;
    for (int64_t item : items) {
      auto i = std::make_shared<TradeNP::sNetItemIdxCntT>();
      i->ItemIdx = item;
      i->ItemCnt = 2;
      info->RewardItemList.Items().push_back(i);
    }
    reward.RewardInfoList.Items().push_back(info);
  }
  reward.RewardInfoList = reward.RewardInfoList.Items();
  Reply(TradeC2S::eNetSendPID::RewardGuildTrade, reward);
  int done = 0;
  // Slots 2 and 3 hold ships 3 and 4, whose passengers are checked below by ship uid.
  Guild().SendPkt_RewardGuildTrade({2, 3}, [&done] { ++done; });
  ASSERT_TRUE(Until([&] { return done == 1; }));
  std::vector<std::pair<int64_t, int64_t>> items;
  for (const auto& i : Guild().TradeRewardList()) items.emplace_back(i->Index(), i->StackCount());
  // The items of both slots stand in one list, in the order of the reply.
  EXPECT_EQ(items, (std::vector<std::pair<int64_t, int64_t>>{{7001, 2}, {7002, 2}, {7003, 2}}));
  for (uint64_t uid : {3u, 4u}) {
    SCOPED_TRACE(uid);
    EXPECT_FALSE(ShipOf(uid)->_otherChars.ContainsKey(kTradeOwnFamily));
    EXPECT_TRUE(ShipOf(uid)->_myChars.empty());
  }
  EXPECT_TRUE(ShipOf(3)->_otherChars.ContainsKey(78)) << "the others stay aboard";
  // One toast for the whole reply, not one per slot: its second argument carries all three items.
  ASSERT_EQ(windows.Count("UIPopup_Toast_Rewad_Mini"), 1u);
  const auto& toast = windows.Last("UIPopup_Toast_Rewad_Mini");
  EXPECT_EQ(toast.Arg<std::string>(0), "GUILD_TRADE_REWARD_CONTENTS()");
  EXPECT_EQ(toast.Arg<std::vector<std::shared_ptr<cItemData>>>(1).size(), 3u);

  TradeC2S::sNetRecv_RewardGuildTradeT refused;
  refused.Result = static_cast<eNetResultType>(65000);  // no member of that value
  Reply(TradeC2S::eNetSendPID::RewardGuildTrade, refused);
  Guild().SendPkt_RewardGuildTrade({2}, [&done] { ++done; });
  ASSERT_TRUE(Until([&] { return !popups->Texts().empty(); }));
  // A result without a name is shown as its plain number.
  EXPECT_EQ(popups->Texts().back(), "65000");
  // Three items were left from the first reward, so an empty list shows that the refusal cleared
  // them.
  EXPECT_TRUE(Guild().TradeRewardList().empty());
  EXPECT_EQ(done, 1);
}

TEST_F(TradeShips, ARepairReloadsTheInventoryAndListsTheKitsLeft) {
  ASSERT_TRUE(Load());
  const auto ship = ShipOf(1);
  windows.open.push_back("UIPopup_Common_UISlot");
  Reply(TradeC2S::eNetSendPID::RepairGuildTradeShip, TradeC2S::sNetRecv_RepairGuildTradeShipT{});
  TradeC2WB::sNetRecv_GuildInventoryListT inventory;
  // Item 62 is a raid ticket between two kits, there to be filtered out; the kits cover both
  // types, fixed and rate.
  for (auto [uid, idx, cnt] : {std::tuple<uint64_t, int64_t, int64_t>{61, 7001, 4}, {62, 7003, 1}, {63, 7002, 2}}) {
    auto i = std::make_shared<TradeNP::sNetApiGuildItemInfoT>();
    i->ItemUid = uid;
    i->ItemIdx = idx;
    i->ItemCnt = cnt;
    inventory.List.Items().push_back(i);
  }
  Script("/GuildInventoryList", Ok(inventory));
  TradeC2WB::sNetRecv_TradeShipInfoT repaired;
  // The ship was loaded with 700, so 900 can only come from this refresh.
  repaired.Info = TradeShipInfo(1, 10, Ship::DOCK, 900);
  Script("/TradeShipInfo", Ok(repaired));
  int done = 0;
  Guild().SendPkt_GuildTradeShipRepair(ship, 7001, 2, 200, [&done] { ++done; });
  // Waits for the completion and the kit list together, so the test does not depend on which of
  // them comes first.
  ASSERT_TRUE(Until([&] { return done == 1 && tradeWindows.kitLists.size() == 1; }));
  EXPECT_EQ(ship->_durability, 900);
  EXPECT_EQ(Guild().GetItemCount(uint64_t{61}), 4);
  std::vector<uint64_t> kits;
  for (const auto& k : tradeWindows.kitLists[0]) kits.push_back(k->Uid());
  EXPECT_EQ(kits, (std::vector<uint64_t>{61, 63}));
}

TEST_F(TradeShips, ADestinationThenBoardingShowTheShipAndAnnounceTheVoyage) {
  ASSERT_TRUE(Load());
  recorder.Record<cGuildTradeChangeCategoryEvent>(eEventType::GUILD_TRADE_CHANGE_CATEGORY);
  const auto ship = ShipOf(4);
  Reply(TradeC2S::eNetSendPID::RegistGuildExpedition, TradeC2S::sNetRecv_RegistGuildExpeditionT{});
  // Taken from the table itself, since the ship is later compared with this same pointer and not
  // with an equal copy.
  const auto destination = detail::Row(TM::destinationTable(), cDestinationTable::Key(501));
  ASSERT_NE(destination, nullptr);
  Guild().SendPkt_RegistGuildExpedition(ship, destination);
  ASSERT_TRUE(Until([&] { return recorder.delivered.size() == 1; }));
  EXPECT_EQ(ship->_state, Ship::WAIT_BOARDING);
  EXPECT_EQ(ship->_destinationRecord, destination);
  // The ship's name is a string key of its own, echoed without arguments inside the outer text.
  EXPECT_EQ(popups->Texts().front(), "UI_POPUP_GUILD_TRADE_PRODUCT_CHAT_READY(SHIP_CARRACK())");
  EXPECT_EQ(Sent(TradeC2S::eNetSendPID::RegistGuildExpedition), 1u);

  Reply(TradeC2S::eNetSendPID::TradeShipBoarding, TradeC2S::sNetRecv_TradeShipBoardingT{});
  windows.open.push_back("UIPopup_GuildTradeSelect");
  auto join = std::make_shared<cGuildData::cGuildTradeJoinMemberInfo>();
  join->_name = "Me";
  join->_charList = {300, 301};
  // The same two heroes in three forms: uids for _myChars, table indices in the record to send,
  // and the join record that is stored under the own family as it is.
  Guild().SendPkt_TradeShipBoarding(ship, {5001, 5002}, TradePassenger(kTradeOwnFamily, {300, 301}), join);
  ASSERT_TRUE(Until([&] { return recorder.delivered.size() == 2; }));
  EXPECT_EQ(ship->_myChars, (std::vector<uint64_t>{5001, 5002}));
  EXPECT_EQ(ship->_otherChars.At(kTradeOwnFamily), join);
  EXPECT_TRUE(ship->_otherChars.ContainsKey(78));
  EXPECT_FALSE(windows.HasOpenWindow("UIPopup_GuildTradeSelect"));
  // Hero 301 was on no ship after loading, so this answer comes from the boarding.
  EXPECT_TRUE(Guild().IsBoardingTradeChar(int64_t{301}));
  for (size_t i = 0; i < 2; ++i) EXPECT_EQ(recorder.At<cGuildTradeChangeCategoryEvent>(i)._shipData, ship);
}

// Needs no Load(): tickets and voyage limits are asked from the game server and do not depend on
// ships or slots.
TEST_F(TradeShips, TicketCountsAndVoyagesLeftPerDestination) {
  TradeC2S::sNetRecv_GuildTradeTicketInfoT held;
  held.Info = std::make_shared<TradeNP::sNetGuildTradeTicketInfoT>();
  held.Info->TicketCount = 3;
  held.Info->UsePayTicketCount = 1;
  Reply(TradeC2S::eNetSendPID::GuildTradeTicketInfo, held);
  int done = 0;
  Guild().SendPkt_GuildTradeTicketInfo([&done] { ++done; });
  ASSERT_TRUE(Until([&] { return done == 1; }));
  EXPECT_EQ(Guild().TradeCount(), 3);
  EXPECT_EQ(Guild().PayTradeCount(), 1);

  TradeC2S::sNetRecv_GuildTradeTicketChargeT refused;
  refused.Result = eNetResultType::NOT_ENOUGH_GUILD_TRADE_TICKET;
  Reply(TradeC2S::eNetSendPID::GuildTradeTicketCharge, refused);
  Guild().SendPkt_GuildTradeTicketCharge([&done] { ++done; });
  ASSERT_TRUE(Until([&] { return !popups->Texts().empty(); }));
  EXPECT_EQ(popups->Texts().back(), "NOT_ENOUGH_GUILD_TRADE_TICKET()");
  // The refused charge leaves the count from the first reply as it was.
  EXPECT_EQ(Guild().TradeCount(), 3);

  TradeC2S::sNetRecv_GuildDestinationLimitInfoT limits;
  // A destination with no voyages left is sent as 0 and has to stay in the list as 0, not be
  // dropped.
  for (auto [dest, left] : {std::pair<int64_t, int32_t>{500, 2}, {501, 0}}) {
    auto l = std::make_shared<TradeNP::sNetGuildDestinationLimitInfoT>();
    l->DestinationIdx = dest;
    l->RemainCount = left;
    limits.List.Items().push_back(l);
  }
  Reply(TradeC2S::eNetSendPID::GuildDestinationLimitInfo, limits);
  Guild().SendPkt_GuildDestinationChanceInfo([&done] { ++done; });
  // The refused charge did not run its completion, so the third request brings the count to 2.
  ASSERT_TRUE(Until([&] { return done == 2; }));
  EXPECT_EQ(Guild().GuildDestinationLimitChance().Count(), 2);
  EXPECT_EQ(Guild().GuildDestinationLimitChance().At(500), 2);
  EXPECT_EQ(Guild().GuildDestinationLimitChance().At(501), 0);
}

}  // namespace
