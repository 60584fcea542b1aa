// The market model against a loopback auction server: the own-listings
// refresh with its alarms (waiting phase, expiry, sold), its errors and
// retry popup, and the value records the market screens build.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/web/WebRequest.h"
#include "messages/c2au/Auction_records.h"
#include "messages/c2s/Auction_records.h"
#include "messages/common/AuctionRecords_records.h"
#include "messages/common/Codec.h"
#include "net/http/NetHttpAuctionClient.h"
#include "state/DataManager.h"
#include "state/models/cAuctionData.h"
#include "tests/fixtures/peers/CdnPeerTrust.h"
#include "tests/fixtures/peers/ScriptedHttps.h"
#include "tests/fixtures/peers/TestCertificates.h"
#include "tests/fixtures/peers/TlsHttpServer.h"
#include "tests/state/LoopbackFixture.h"
#include "tests/state/models/ModelHarness.h"
#include "tests/support/Fixtures.h"

namespace {

namespace AucNP = VORN::NetPacket;
namespace AucC2AU = VORN::NetPacket::C2AU;
using VORN::cAuctionData;
using VORN::eNetAuctionType;
using VORN::eNetResultType;
using VORN::ePanelBtnType;
using AucState = cAuctionData::eTimerState;

// Seconds per hour as a double, so the tests can add or subtract single seconds around a boundary,
// as in `6 * kAuctionHour - 1`.
constexpr double kAuctionHour = 3600.0;

// Builds one server row. Every field not passed in is fixed or derived from `uid`, so later checks
// can name exact values: uid 8 gives ItemUid 1008, and a sale record made from it must show the
// fixed Tax of 35 as its fee. Without `itemJson` the row carries no ability data at all.
std::shared_ptr<AucNP::sNetAuctionSimpleT> AucGoodsOf(uint64_t uid, int64_t expireTime,
                                                   eNetAuctionType type = eNetAuctionType::RegistStepComplete,
                                                   std::optional<std::string> itemJson = std::nullopt) {
  auto g = std::make_shared<AucNP::sNetAuctionSimpleT>();
  g->AuctionUid = uid;
  g->ItemUid = uid + 1000;
  g->ItemIdx = 5'000'000 + static_cast<int64_t>(uid);
  g->Stack = 3;
  g->Price = 700;
  g->Tax = 35;
  g->Refine = 4;
  g->ExpireTime = expireTime;
  g->AuctionType = type;
  g->ItemJson = std::move(itemJson);
  return g;
}

// Encodes a whole reply and returns its bytes as a string, the form the scripted server takes for
// a body. With no goods it serves both as an error reply and as a successful but empty listing;
// only `result` tells the two apart.
std::string SellListBody(eNetResultType result, std::vector<std::shared_ptr<AucNP::sNetAuctionSimpleT>> goods = {}) {
  AucC2AU::sNetRecv_AuctionMySellListT r;
  r.ResultType = result;
  for (auto& g : goods) r.GoodsList.Items().push_back(std::move(g));
  const auto bytes = AucNP::EncodeToVector(r);
  return {bytes.begin(), bytes.end()};
}

// Stands in for the sell tab and only counts redraws, so a test can tell an expiry with the market
// panel open from one with it closed.
class RecordingAuctionScreens final : public VORN::IAuctionScreens {
 public:
  int refreshes = 0;
  void RefreshSellList() override { ++refreshes; }
};

// Runs the real model and HTTP client against a local TLS server. A test scripts a reply, sends a
// refresh, waits until the logs show it was handled, and then moves the fake clock to make the
// alarms fire.
class AuctionData : public statetest::Loopback<modeltest::ModelTest> {
 protected:
  // One certificate authority serves the whole suite; each test still starts its own server from
  // it. The pointer stays valid until the last test has finished.
  static void SetUpTestSuite() { ca_ = vorn::test::TrustSuiteCa("auction"); }
  static void TearDownTestSuite() { vorn::test::ForgetSuiteCa(ca_); }
  void SetUp() override {
    Loopback::SetUp();
    https_ = std::make_unique<vorn::test::ScriptedHttps>(*ca_);
    // The port is known only once the server above exists, so the server must be created first.
    ASSERT_TRUE(nm->HttpAuction().SetAddress("127.0.0.1", https_->port(), "application/octet-stream"));
    nm->HttpAuction().SetTimeOut(5.0);
    // An arbitrary token, used only for comparison: the first test decodes each request it sent
    // and expects these four bytes back.
    nm->HttpAuction().SetToken(std::make_shared<const std::vector<uint8_t>>(std::vector<uint8_t>{4, 3, 2, 1}));
    // The sale time, 24 hours, decides an alarm's first state. A listing ending in 30 hours waits
    // 30 - 24 = 6 hours; one ending in 20 hours has no waiting phase.
    SystemValue("AUCTION_SALE_TIME", "INT32", runtime::NrbfValue::Int32(24));
    // With no arguments an echoed string comes back as its key plus empty parentheses, which is
    // why the tests look for "MSG_AUCTION_END_WAITING()".
    EchoStrings({"MSG_AUCTION_END_WAITING", "MSG_AUCTION_SALE_FAIL_IN_TIME"}, 0);
    // The model is given the address of a fixture member, so TearDown has to take it back before
    // that member is destroyed.
    Auction().SetScreens(&screens_);
  }
  // Undoes SetUp in reverse: the screens are detached first, then pending requests are aborted
  // while their server still exists, then the server goes, and the base fixture comes last.
  void TearDown() override {
    Auction().SetScreens(nullptr);
    engine::WebRequestSystem::Instance().AbortAll();
    https_.reset();
    Loopback::TearDown();
  }
  cAuctionData& Auction() { return dm->AuctionData(); }
  void Answer(std::string body, int status = 200) { https_->Answer("/AuctionMySellList", std::move(body), status); }

  // One refresh answered with `body`; true once its completion was handled
  // (the result line was written) or, for a failed exchange, logged.
  bool Refresh(std::string body, bool show = false, std::function<void(bool)> callBack = {}, int status = 200) {
    Answer(std::move(body), status);
    // The count is taken before sending. Handled() is a running total, so without this mark the
    // log line of an earlier refresh would end the wait at once.
    const size_t handled = Handled();
    Auction().SendPkt_SellItemList(show, std::move(callBack));
    return statetest::LoopbackGame::PumpUntil(
        [&] { return Handled() > handled; });
  }
  // Adds up the log lines of the three ways a refresh can end: a decoded reply of any result, a
  // failed HTTP exchange, and a body that does not decode. If one of these messages is reworded,
  // Refresh() no longer sees that ending and its wait fails.
  size_t Handled() const {
    return logs.Count(engine::LogType::Log, "SendPkt_SellItemList // Result") +
           logs.Count(engine::LogType::Error, "ErrorCode : ") + logs.Count(engine::LogType::Error, "does not decode");
  }
  // An empty result means the listing has no alarm. It compares unequal to every state, so
  // `EXPECT_EQ(StateOf(1), AucState::WAIT)` fails cleanly when the alarm is missing instead of
  // reading through a null one.
  std::optional<AucState> StateOf(uint64_t uid) const {
    const auto alarm = const_cast<AuctionData*>(this)->Auction().FindAlarm(uid);
    if (!alarm) return std::nullopt;
    return alarm->state;
  }
  bool Armed(uint64_t uid) {
    const auto alarm = Auction().FindAlarm(uid);
    return alarm && static_cast<bool>(alarm->timer);
  }
  bool MarketDot() const { return dm->IsShowRunMainPanelMenuAlarm(ePanelBtnType::AUCTION); }
  // Counts from the fake clock at the moment of the call, so rows must be built after
  // clock->Start(). A negative value gives a time already past: In(-1) is one hour ago.
  int64_t In(double hours) const { return clock->UnixNow() + static_cast<int64_t>(hours * kAuctionHour); }
  // Counts exact matches among all the popup texts recorded since the panels were last cleared, so
  // the expected numbers grow over a test.
  size_t Shown(const std::string& text) const {
    size_t n = 0;
    for (const auto& t : popups->Texts()) n += t == text;
    return n;
  }
  size_t Requests() const { return https_->server().Requests().size(); }

  static vorn::test::KeyAndCert* ca_;
  // Held by pointer so that it can be built after the base SetUp and destroyed before the base
  // TearDown.
  std::unique_ptr<vorn::test::ScriptedHttps> https_;
  RecordingAuctionScreens screens_;
};
vorn::test::KeyAndCert* AuctionData::ca_ = nullptr;

// With a sale time of 24 hours a listing ending in 30 hours waits 6 hours,
// says so, and then times its expiry 24 hours later; one ending in 20 hours
// goes straight to its expiry. The alarms keep to UTC in any zone and across
// a clock change.
TEST_F(AuctionData, AListingWaitsOutItsSaleTimeThenExpiresInEveryZone) {
  // Both "across" starts lie less than 30 hours before a European clock change at 01:00 UTC. From
  // 28 March 10:00 the longer listing runs until 29 March 16:00, so an hour gained or lost would
  // miss the one-second checks below.
  const struct {
    const char* what;
    int64_t start;
  } starts[] = {
      {"winter", 1772409600},               // 2026-03-02 00:00 UTC
      {"summer", 1782864000},               // 2026-07-01 00:00 UTC
      {"across the spring change", 1774692000},  // 2026-03-28 10:00 UTC
      {"across the autumn change", 1792843200},  // 2026-10-24 12:00 UTC
  };
  for (const auto& s : starts) {
    SCOPED_TRACE(s.what);
    // The same model, popups and screens serve all four passes, so each is emptied before the
    // clock jumps to the next start.
    Auction().Init();
    popups->panels.clear();
    screens_.refreshes = 0;
    clock->Start(s.start);
    // The panel counts as open for the first expiry, which must redraw the sell tab once; it is
    // closed again before the second.
    windows.open = {"UIPanel_AuctionMain"};
    std::vector<bool> called;
    ASSERT_TRUE(Refresh(SellListBody(eNetResultType::SUCCESS, {AucGoodsOf(1, In(30)), AucGoodsOf(2, In(20))}), false,
                        [&](bool finished) { called.push_back(finished); }));
    // False tells the caller that the list held no finished listing; the callback runs exactly
    // once.
    EXPECT_EQ(called, std::vector<bool>{false});
    EXPECT_FALSE(MarketDot());
    ASSERT_EQ(Auction().SellItemDatas().size(), 2u);
    EXPECT_EQ(StateOf(1), AucState::WAIT);
    EXPECT_EQ(StateOf(2), AucState::EXPIRE);

    // Stops one second short of the 6-hour wait; the single second after it must change the state
    // and show the message.
    clock->Advance(6 * kAuctionHour - 1, 600.0f);
    EXPECT_EQ(StateOf(1), AucState::WAIT);
    EXPECT_EQ(Shown("MSG_AUCTION_END_WAITING()"), 0u);
    clock->Advance(1.0);
    EXPECT_EQ(StateOf(1), AucState::EXPIRE);
    EXPECT_EQ(Shown("MSG_AUCTION_END_WAITING()"), 1u);

    // 6 + 14 = 20 hours since the start, the exact end of listing 2.
    clock->Advance(14 * kAuctionHour, 600.0f);  // the 20-hour listing ends
    EXPECT_FALSE(StateOf(2));
    EXPECT_EQ(Shown("MSG_AUCTION_SALE_FAIL_IN_TIME()"), 1u);
    EXPECT_TRUE(MarketDot());
    EXPECT_EQ(screens_.refreshes, 1);

    // The dot is put out by hand so that the second expiry has to turn it on again itself.
    dm->HideRunMainPanelMenuAlarm(ePanelBtnType::AUCTION);
    windows.open.clear();
    // 20 + 10 = 30 hours less one second: listing 1 must still be there, and the next second ends
    // it.
    clock->Advance(10 * kAuctionHour - 1, 600.0f);
    EXPECT_EQ(StateOf(1), AucState::EXPIRE);
    clock->Advance(1.0);
    EXPECT_FALSE(StateOf(1));
    EXPECT_EQ(Shown("MSG_AUCTION_SALE_FAIL_IN_TIME()"), 2u);
    EXPECT_TRUE(MarketDot());
    EXPECT_EQ(screens_.refreshes, 1) << "no sell tab to redraw with the panel closed";
    EXPECT_TRUE(Auction().RegistedDatas().empty());
  }
  // Every request carried the auction client's token.
  for (const auto& r : https_->server().Requests()) {
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(r.body.data()), r.body.size());
    const auto sent = AucNP::Decode<AucC2AU::sNetSend_AuctionMySellList>(bytes);
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->Token.Items(), (std::vector<uint8_t>{4, 3, 2, 1}));
  }
}

// The first listing of the list ends its waiting phase last: each timer
// moves its own listing's alarm, not the first waiting one of the list.
TEST_F(AuctionData, TwoListingsInSwappedOrderEachMoveTheirOwnAlarm) {
  // Listing 1 waits 40 - 24 = 16 hours and listing 2 waits 30 - 24 = 6, so the second row is the
  // first to move.
  ASSERT_TRUE(Refresh(SellListBody(eNetResultType::SUCCESS, {AucGoodsOf(1, In(40)), AucGoodsOf(2, In(30))})));
  clock->Advance(6 * kAuctionHour, 600.0f);
  EXPECT_EQ(StateOf(1), AucState::WAIT);
  EXPECT_EQ(StateOf(2), AucState::EXPIRE);
  // The timer of listing 1 must survive the state change of listing 2.
  EXPECT_TRUE(Armed(1));
  // The steps below reach 16, 30 and 40 hours: listing 1 leaves its wait, listing 2 expires, then
  // listing 1 expires.
  clock->Advance(10 * kAuctionHour, 600.0f);
  EXPECT_EQ(StateOf(1), AucState::EXPIRE);
  EXPECT_EQ(Shown("MSG_AUCTION_END_WAITING()"), 2u);
  clock->Advance(14 * kAuctionHour, 600.0f);
  EXPECT_FALSE(StateOf(2));
  EXPECT_EQ(StateOf(1), AucState::EXPIRE);
  clock->Advance(10 * kAuctionHour, 600.0f);
  EXPECT_TRUE(Auction().RegistedDatas().empty());
  Auction().ExpireTimeItem(2);  // a listing with no alarm: logged, nothing armed
  EXPECT_EQ(logs.Count(engine::LogType::Error, "no alarm for listing 2"), 1u);
  EXPECT_TRUE(Auction().RegistedDatas().empty());
}

// A sold listing and one past its expiry get no alarm (the sold one loses
// the alarm it had) and turn the market dot on; a refresh of running ones
// only turns it off. A listing whose ItemJson is refused keeps its place,
// with no ability lines, and the listings after it are still read.
TEST_F(AuctionData, FinishedListingsDropTheirAlarmsAndTurnTheMarketDotOn) {
  ASSERT_TRUE(Refresh(SellListBody(eNetResultType::SUCCESS, {AucGoodsOf(1, In(30)), AucGoodsOf(2, In(5))})));
  ASSERT_TRUE(StateOf(1) && StateOf(2));

  std::vector<bool> called;
  // Listing 1 still has 30 hours to run, so only its type can end its alarm, while listing 3 is
  // finished by time alone. Listing 2 comes last to show that the refused JSON of the first row
  // does not stop the reading.
  ASSERT_TRUE(Refresh(SellListBody(eNetResultType::SUCCESS,
                                   {AucGoodsOf(1, In(30), eNetAuctionType::PurchaseStepComplete, "{\"enchants\":5}"),
                                    AucGoodsOf(3, In(-1)),
                                    AucGoodsOf(2, In(5), eNetAuctionType::RegistStepComplete,
                                            R"({"enchants":[{"type":7,"value":3},{"type":7,"value":"4"}]})")}),
                      false, [&](bool f) { called.push_back(f); }));
  EXPECT_EQ(called, std::vector<bool>{true});
  EXPECT_TRUE(MarketDot());
  EXPECT_FALSE(StateOf(1));
  EXPECT_FALSE(StateOf(3));
  EXPECT_EQ(StateOf(2), AucState::EXPIRE);
  // Finished listings lose their alarms but stay in the sell list.
  ASSERT_EQ(Auction().SellItemDatas().size(), 3u);
  EXPECT_EQ(Auction().SellItemDatas()[0].enchantAbilities_->Count(), 0);
  ASSERT_EQ(Auction().SellItemDatas()[2].enchantAbilities_->Count(), 1);
  // Both lines are of type 7 and add up: 3 + 4 = 7. The second value is a JSON string and is still
  // read as a number.
  EXPECT_EQ(Auction().SellItemDatas()[2].enchantAbilities_->At(static_cast<VORN::eNetAbilityType>(7)), 7);

  ASSERT_TRUE(Refresh(SellListBody(eNetResultType::SUCCESS, {AucGoodsOf(2, In(5))}), false,
                      [&](bool f) { called.push_back(f); }));
  EXPECT_EQ(called, (std::vector<bool>{true, false}));
  EXPECT_FALSE(MarketDot());
}

// An error reply changes no list and never calls back; it is shown only when
// the market panel asked, and FAIL_DB then offers a retry: the right button
// asks again, the left one closes the market panel.
// A listing withdrawn or settled elsewhere is missing from the next refresh:
// its alarm ends with it and never fires.
TEST_F(AuctionData, AListingTheServerNoLongerListsLosesItsAlarm) {
  ASSERT_TRUE(Refresh(SellListBody(eNetResultType::SUCCESS, {AucGoodsOf(1, In(30)), AucGoodsOf(2, In(5))})));
  ASSERT_TRUE(Refresh(SellListBody(eNetResultType::SUCCESS, {AucGoodsOf(2, In(5))})));
  EXPECT_FALSE(StateOf(1));
  EXPECT_EQ(StateOf(2), AucState::EXPIRE);
  ASSERT_EQ(Auction().RegistedDatas().size(), 1u);
  // Runs past every moment at which listing 1 could have fired: the end of its wait at 6 hours and
  // its expiry at 30.
  clock->Advance(40 * kAuctionHour, 3600.0f);
  EXPECT_EQ(Shown("MSG_AUCTION_END_WAITING()"), 0u);
  EXPECT_EQ(Shown("MSG_AUCTION_SALE_FAIL_IN_TIME()"), 1u) << "only the listing still there";
  EXPECT_TRUE(Auction().RegistedDatas().empty());
}

TEST_F(AuctionData, ErrorsShowOnlyWhenAskedAndFailDbOffersARetry) {
  EchoStrings({"ERRMSG_FAIL", "ERRMSG_FAIL_DB", "UI_POPUP_AUCTION_LIST_ERR"}, 0);
  // A waiting listing is in place first, so that an error reply wrongly clearing the list or the
  // alarm would be noticed.
  ASSERT_TRUE(Refresh(SellListBody(eNetResultType::SUCCESS, {AucGoodsOf(1, In(30))})));
  // The shown FAIL_DB case must stay last: the checks after the loop use the dialog it leaves
  // behind.
  const struct {
    eNetResultType result;
    bool show;
    std::vector<std::string> panel;
    size_t dialogs;
  } cases[] = {
      {eNetResultType::FAIL, false, {}, 0},
      {eNetResultType::FAIL_DB, false, {}, 0},
      {eNetResultType::FAIL, true, {"ERRMSG_FAIL()"}, 0},
      {eNetResultType::FAIL_DB, true, {"ERRMSG_FAIL_DB()"}, 1},
  };
  // Declared outside the loop because the retry runs the stored lambda, which refers to this
  // variable, after the loop has ended.
  bool called = false;  // the retry calls back with the last case's callback
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.result)) + (c.show ? " shown" : " quiet"));
    popups->panels.clear();
    popups->dialogs.clear();
    called = false;
    ASSERT_TRUE(Refresh(SellListBody(c.result), c.show, [&](bool) { called = true; }));
    EXPECT_FALSE(called);
    EXPECT_EQ(popups->Texts(), c.panel);
    EXPECT_EQ(popups->dialogs.size(), c.dialogs);
    EXPECT_EQ(Auction().SellItemDatas().size(), 1u);
    EXPECT_EQ(StateOf(1), AucState::WAIT);
  }
  const auto& setup = popups->dialogs.back().second;
  EXPECT_EQ(setup.contents, "UI_POPUP_AUCTION_LIST_ERR()");
  EXPECT_EQ(static_cast<int>(setup.buttonType), 5);
  EXPECT_EQ(setup.buttonTexts, (std::vector<std::string>{"UI_POPUP_AUCTION_EXIT_BUTTON", "UI_POPUP_AUCTION_RETRY_BUTTON"}));

  // Retry: the same request again, this time answered with no listings.
  Answer(SellListBody(eNetResultType::SUCCESS));
  const size_t before = Requests();
  popups->dialogCloses.clear();
  popups->Press(VORN::eDialogButtonType::RightButton);
  // Waits for the empty list, which only a successful reply can bring about; an error would leave
  // the one listing in place.
  ASSERT_TRUE(statetest::LoopbackGame::PumpUntil([&] { return Auction().SellItemDatas().empty(); }));
  EXPECT_EQ(Requests(), before + 1);
  EXPECT_TRUE(called);
  // Retrying leaves the market panel open.
  EXPECT_TRUE(windows.calls.empty());
  EXPECT_EQ(popups->dialogCloses, std::vector<VORN::eDialogWindow>{VORN::eDialogWindow::Common}) << "the answer hides it";

  popups->Press(VORN::eDialogButtonType::LeftButton);
  EXPECT_EQ(windows.calls, std::vector<std::string>{"close UIPanel_AuctionMain"});
  EXPECT_EQ(popups->dialogCloses.size(), 2u);
}

TEST_F(AuctionData, AFailedExchangeChangesNothingAndCallsNothing) {
  ASSERT_TRUE(Refresh(SellListBody(eNetResultType::SUCCESS, {AucGoodsOf(1, In(30))})));
  // The 404 carries a valid, empty success body. Were the status ignored, the list would be
  // emptied and the callback run, and the checks below would fail.
  bool called = false;
  // A refusal, which the transport does not send again.
  ASSERT_TRUE(Refresh(SellListBody(eNetResultType::SUCCESS), true, [&](bool) { called = true; }, 404));
  ASSERT_TRUE(Refresh("not a flatbuffer", true, [&](bool) { called = true; }));
  EXPECT_FALSE(called);
  EXPECT_EQ(Auction().SellItemDatas().size(), 1u);
  EXPECT_EQ(StateOf(1), AucState::WAIT);
}

TEST_F(AuctionData, InitStopsEveryAlarmAndEmptiesTheLists) {
  // One listing waits and the other is already in its expiry phase, so Init() has to stop an alarm
  // in each state.
  ASSERT_TRUE(Refresh(SellListBody(eNetResultType::SUCCESS, {AucGoodsOf(1, In(30)), AucGoodsOf(2, In(2))})));
  // Each list gets an entry and both flags are set to the opposite of what a reset would give, so
  // the checks show what Init() touches and what it leaves alone.
  Auction().BookmarkIdxs().emplace_back(5, true);
  Auction().UnRegistItemUids().push_back(9);
  Auction().TransactionDatas().emplace_back(Auction().SellItemDatas()[0]);
  Auction().IsRecvPkt = false;
  Auction().IsLockItem = true;
  Auction().Init();
  EXPECT_TRUE(Auction().RegistedDatas().empty());
  EXPECT_TRUE(Auction().BookmarkIdxs().empty());
  EXPECT_TRUE(Auction().UnRegistItemUids().empty());
  EXPECT_TRUE(Auction().TransactionDatas().empty());
  EXPECT_TRUE(Auction().SellItemDatas().empty());
  EXPECT_TRUE(Auction().IsRecvPkt);
  EXPECT_TRUE(Auction().IsLockItem) << "the lock flag belongs to the sell screens";
  // Passes the ends of both listings; a timer that survived Init() would show a popup here.
  clock->Advance(40 * kAuctionHour, 3600.0f);
  EXPECT_TRUE(popups->panels.empty());
}

// The records the market screens list, from the server's rows and from each
// other.
TEST_F(AuctionData, RecordsTakeTheServersRowsAsTheScreensShowThem) {
  const int64_t now = clock->UnixNow();
  auto goods = AucGoodsOf(8, now + 100, eNetAuctionType::RegistStepComplete,
                       R"({"enchants":[{"type":3,"value":10},{"type":5,"value":2},{"type":3,"value":-4}]})");
  goods->IsMine = true;
  goods->Stack = (int64_t{1} << 32) + 6;  // the low 32 bits count
  const cAuctionData::sBuySlotDetailData listing(*goods);
  EXPECT_TRUE(listing.isMine);
  EXPECT_EQ(listing.slotUid, 8u);
  // The buy record leaves the item uid at 0 although the row carries 1008; the sell record further
  // down does take it over.
  EXPECT_EQ(listing.itemUid, 0u);
  EXPECT_EQ(listing.itemCnt, 6);
  // The buy record ends 10 seconds before the server's time: now + 100 becomes now + 90.
  EXPECT_EQ(listing.expireUnixTime, now + 90);
  ASSERT_TRUE(listing.enchantAbilities);
  // Lines of the same type add up, negative ones included: 10 - 4 = 6.
  EXPECT_EQ(listing.enchantAbilities->At(static_cast<VORN::eNetAbilityType>(3)), 6);
  EXPECT_EQ(listing.enchantAbilities->At(static_cast<VORN::eNetAbilityType>(5)), 2);

  const cAuctionData::sTransactionSlotData bought(listing);
  EXPECT_TRUE(bought.isBuyType);
  EXPECT_EQ(bought.fee, 0);
  // A purchase is dated by the clock at the moment the record is made, not by the listing's
  // expiry.
  EXPECT_EQ(bought.tradeUnixTime, now);
  EXPECT_EQ(bought.enchantAbilities, listing.enchantAbilities) << "one map, shared";

  const cAuctionData::sSellSlotData slot(*goods);
  const cAuctionData::sSellSlotData sold(slot, eNetAuctionType::PurchaseStepComplete);
  EXPECT_EQ(sold.type, eNetAuctionType::PurchaseStepComplete);
  // Compares pointers, not contents: the copy with a new type shares its map with the slot, so a
  // change made through one would show in the other.
  EXPECT_EQ(sold.enchantAbilities_, slot.enchantAbilities_);
  const cAuctionData::sTransactionSlotData sale(sold);
  EXPECT_FALSE(sale.isBuyType);
  EXPECT_EQ(sale.itemUid, 1008u);
  EXPECT_EQ(sale.fee, 35);

  // Only 0 means a purchase; 1 and -1 both count as sales.
  for (const int8_t buyOrSell : {0, 1, -1}) {
    AucNP::sNetAuctionHistoryT h;
    h.BuyOrSell = buyOrSell;
    h.Tax = 12;
    h.Stack = 2;
    h.ExpireTime = 777;
    const cAuctionData::sTransactionSlotData row(h);
    EXPECT_EQ(row.isBuyType, buyOrSell == 0) << int(buyOrSell);
    EXPECT_EQ(row.tradeUnixTime, 777);
    // A history row without ability data still gets a map, an empty one, so it can be read without
    // a null check.
    EXPECT_EQ(row.enchantAbilities->Count(), 0);
  }

  const cAuctionData::sBuySlotDetailData placeholder(cAuctionData::sBuySlotTypeData(44, 12.9, 3));
  EXPECT_EQ(placeholder.itemIdx, 44);
  // The fractional price is cut, not rounded: 12.9 becomes 12.
  EXPECT_EQ(placeholder.itemPrice, 12);
  // Unlike a history row, a placeholder has no map at all, so code reading abilities from a buy
  // record must test the pointer first.
  EXPECT_FALSE(placeholder.enchantAbilities);

  VORN::NetPacket::C2S::sNetRecv_AuctionRegistT regist;
  regist.AuctionUid = 31;
  regist.ItemUid = 32;
  regist.Tax = 9;
  regist.Stack = 4;
  regist.ExpireTime = now + 50;
  // Built from the registration reply plus values passed beside it. The ability list repeats type
  // 3, and its values are summed as they are for JSON rows: 5 + 6 = 11.
  const cAuctionData::sSellSlotData fresh(regist, 5001, 2, 800, {{static_cast<VORN::eNetAbilityType>(3), 5},
                                                                 {static_cast<VORN::eNetAbilityType>(3), 6}});
  EXPECT_EQ(fresh.type, eNetAuctionType::RegistStepComplete);
  EXPECT_EQ(fresh.slotUid, 31u);
  EXPECT_EQ(fresh.count, 4);
  EXPECT_EQ(fresh.enchantAbilities_->At(static_cast<VORN::eNetAbilityType>(3)), 11);
}

}  // namespace
