// The expedition lobby through the client's routes: the dispatches come by
// the server's push, the ticket count and collections by replies on the
// game connection, the day's ship list over HTTPS.
#include <deque>
#include <mutex>

#include "engine/AssetCatalogue.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/web/WebRequest.h"
#include "messages/c2s/Expedition_records.h"
#include "messages/c2wb/Ranking_records.h"
#include "messages/common/ContentRecords_records.h"
#include "messages/common/ExpeditionRecords_records.h"
#include "messages/common/ItemRecords_records.h"
#include "net/http/NetHttpClient.h"
#include "net/tcp/NetworkManager.h"
#include "state/models/cExpeditionData.h"
#include "tests/fixtures/peers/CdnPeerTrust.h"
#include "tests/fixtures/peers/TlsHttpServer.h"
#include "tests/ui/screens/expedition/ExpeditionTestSupport.h"
#include "tests/ui/screens/support/ScreenBed.h"
#include "shell/Consts.h"
#include "state/cCharacterData.h"
#include "ui/framework/UIListPopups.h"
#include "ui/framework/UIPopup_CommonDialogs.h"
#include "ui/framework/UISlot_ItemIcon.h"
#include "ui/screens/expedition/ExpeditionWindows.h"
#include "ui/screens/shop/UIPopup_CashShop_DetailInfo.h"

namespace {

using namespace VORN;
namespace C2S = VORN::NetPacket::C2S;
namespace C2WB = VORN::NetPacket::C2WB;

// 2026-12-31 01:00:00 UTC; the reset is at 05:00.
constexpr int64_t kLobbyNow = 1'798'678'800;

// The packets name table rows by a pair: GroupIdx is the row group, GroupKey the entry in it.
// Ships go in as (ship, 1) and conditions as (40, key). The dispatch test below shows that the
// model's conditionKey is the GroupKey half.
std::shared_ptr<NetPacket::sNetTableKeyT> LobbyKey(int64_t idx, int64_t key) {
  auto k = std::make_shared<NetPacket::sNetTableKeyT>();
  k->GroupIdx = idx;
  k->GroupKey = key;
  return k;
}

// Builds one ship under way as the server would report it. endUnix decides its state: a time after
// kLobbyNow means still away, an earlier one means home and ready to collect.
std::shared_ptr<NetPacket::sNetExpeditionDispatchT> LobbyDispatch(int8_t slot, int64_t ship, int64_t endUnix) {
  auto d = std::make_shared<NetPacket::sNetExpeditionDispatchT>();
  d->Slot = slot;
  d->EndTime = endUnix;
  d->ExpeditionInfo = std::make_shared<NetPacket::sNetExpeditionKeyT>();
  d->ExpeditionInfo->TableKey = LobbyKey(ship, 1);
  d->ExpeditionInfo->ConditionKey = LobbyKey(40, 1);
  // The single crew member's uid is 9000 plus the slot, so slot 5 carries hero 9005 and slot 3
  // hero 9003. Tests that want an owned hero to be away must give that hero the uid matching the
  // slot.
  d->CharInfo.push_back(uint64_t{9000} + static_cast<uint64_t>(slot));
  return d;
}

// One ship's line in a completion reply. A count of 0 leaves the reward list empty, which serves
// both for refusals and for callers that append their own reward lines afterwards.
std::shared_ptr<NetPacket::sNetExpeditionCompleteT> LobbyResult(eNetResultType result, int64_t item, int64_t count) {
  auto r = std::make_shared<NetPacket::sNetExpeditionCompleteT>();
  r->Result = result;
  if (count > 0) {
    auto line = std::make_shared<NetPacket::sNetItemIdxCntT>();
    line->ItemIdx = item;
    line->ItemCnt = count;
    r->Rewards.push_back(line);
  }
  return r;
}

// Joins two fake servers to one client: net() plays the game connection, and https_ answers the
// day's ship list. Tests push the dispatches first, then open the lobby, then trade requests and
// replies by message number. listRequests_ is the shared counter that tells a test when the client
// has asked for the list again.
class screens_expedition_lobby : public screentest::ScreenBed {
 protected:
  std::string Pack() const override { return "expedition"; }
  // The certificate authority is made once for the suite and shared through the static pointer,
  // while SetUp issues a fresh server certificate from it for each test.
  static void SetUpTestSuite() { ca_ = vorn::test::TrustSuiteCa("expedition-screens"); }
  static void TearDownTestSuite() { vorn::test::ForgetSuiteCa(ca_); }
  void SetUp() override {
    ScreenBed::SetUp();
    // Nine hours ahead of UTC, so that times shown to the player differ from server time and a
    // missing conversion would show: the 05:00 reset has to read 14.
    clocks.SetLocalOffset(std::chrono::minutes(540));
    // The clock is pinned before anything is pushed, because the end times in the tests are
    // offsets from kLobbyNow.
    clocks.SetUtc(runtime::DateTime::FromUnixSeconds(kLobbyNow));
    net();
    // The handler works on the fixture's own members through the captured this, so the server must
    // be gone before those members are. The mutex guards the counter that the test body reads
    // while the server may be answering.
    https_ = std::make_unique<vorn::test::TlsHttpServer>(
        vorn::test::MakeServerCertificate(*ca_), [this](const vorn::test::HttpRequest&) {
          std::lock_guard lock(mutex_);
          // Counted on arrival, before the reply is even built. A raised count therefore proves
          // that the client asked, not that it has received the ships; WaitList allows for the
          // difference.
          ++listRequests_;
          C2WB::sNetRecv_ExpeditionListT reply;
          for (int64_t ship : listed_) {
            auto k = std::make_shared<NetPacket::sNetExpeditionKeyT>();
            k->TableKey = LobbyKey(ship, 1);
            // A listed ship's condition key equals its own index, for example (40, 102), whereas
            // LobbyDispatch uses (40, 1). The two sources can thus be told apart in the model.
            k->ConditionKey = LobbyKey(40, ship);
            reply.List.push_back(k);
          }
          const auto bytes = NetPacket::EncodeToVector(reply);
          vorn::test::HttpResponse res;
          res.body.assign(bytes.begin(), bytes.end());
          return res;
        });
    // The port is read from the running server, so the server has to be created before the client
    // is given its address.
    ASSERT_TRUE(NetworkManager::inst().Http().SetAddress("127.0.0.1", https_->port(), "application/octet-stream"));
    NetworkManager::inst().Http().SetTimeOut(5.0);
  }
  void TearDown() override {
    // The order matters: requests in flight are aborted first, then the server is destroyed, then
    // the bed goes down. Without the explicit reset the server would outlive mutex_ and listed_,
    // since members are destroyed in reverse order of declaration and https_ is declared before
    // them.
    engine::WebRequestSystem::Instance().AbortAll();
    https_.reset();
    ScreenBed::TearDown();
  }
  // The server's notice at sign-in: tickets and the ships under way.
  void PushDispatches(std::vector<std::shared_ptr<NetPacket::sNetExpeditionDispatchT>> dispatches, int8_t tickets = 2) {
    // An empty dispatch list is a valid notice and means that no ship is away. The ticket count
    // sent here is replaced by the one OpenLobby replies with.
    C2S::sNetRecv_NtfyExpeditionInfoT info;
    info.ExpeditionTicketInfo = std::make_shared<NetPacket::sNetExpeditionTicketInfoT>();
    info.ExpeditionTicketInfo->TicketCnt = tickets;
    for (auto& d : dispatches) info.ExpeditionDispatchList.push_back(d);
    net().Push(2705, info);
  }
  // Opens the panel and answers its ticket question; the list comes over HTTPS.
  UIPanel_ExpeditionMain* OpenLobby(int8_t tickets = 2) {
    // Taken before the panel opens, because opening it is what triggers the list request. Read
    // afterwards, the count could already include that request, and the wait for one more would be
    // for something that does not come.
    const size_t before = ListRequests();
    auto* panel = Open<UIPanel_ExpeditionMain>();
    // Callers check the result with ASSERT_NE, since a fatal assertion cannot be used in a
    // function that returns a value.
    if (!panel) return nullptr;
    // If the question does not come, no reply is sent, but the list is still waited for and the
    // panel is still returned.
    if (auto asked = net().Expect<C2S::sNetSend_ExpeditionTicketInfoT>(2506)) {
      C2S::sNetRecv_ExpeditionTicketInfoT reply;
      reply.ExpeditionTicketInfo = std::make_shared<NetPacket::sNetExpeditionTicketInfoT>();
      reply.ExpeditionTicketInfo->TicketCnt = tickets;
      net().Reply(2707, reply);
    }
    WaitList(before + 1);
    return panel;
  }
  size_t ListRequests() {
    std::lock_guard lock(mutex_);
    return listRequests_;
  }
  // Waits in two stages. The first ends when the server has counted n requests; the second has a
  // condition that is never true, so it simply pumps for 80 ms to let the reply travel back and
  // fill the cards. Called with the current count, it is just that 80 ms pause. It asserts nothing
  // itself, so a list that fails to arrive shows up in the caller's next check.
  void WaitList(size_t n) {
    screentest::GameScript::PumpUntil([&] { return ListRequests() >= n; });
    screentest::GameScript::PumpUntil([] { return false; }, std::chrono::milliseconds(80));
  }
  // Gathers the ship cards on view, skipping hidden cells and cells of another type. Tests index
  // the result by position, so the order of the cells is part of what they check: with the default
  // list, [0] is ship 100 and [1] is ship 102.
  static std::vector<UISlot_ExpeditionShipCard*> Cards(UIPanel_ExpeditionMain* w) {
    std::vector<UISlot_ExpeditionShipCard*> out;
    for (const auto& s : w->ShipCardScrollRect()->ViewItemList())
      if (auto* card = dynamic_cast<UISlot_ExpeditionShipCard*>(s.Get()); card && Shown(card)) out.push_back(card);
    return out;
  }
  static std::vector<std::string> CardNames(UIPanel_ExpeditionMain* w) {
    std::vector<std::string> out;
    for (auto* c : Cards(w)) out.push_back(Text(c->_txtCardName.Get()));
    return out;
  }
  cExpeditionData& Model() { return dm->ExpeditionData(); }
  // Presses a widget after letting kClickGap pass, so that presses in a row are spaced apart. It
  // has to return void because of ASSERT_NE, and a null widget ends only this helper: the failure
  // is recorded, but the calling test runs on.
  static void PressPart(engine::Component* widget) {
    ASSERT_NE(widget, nullptr);
    Advance(kClickGap);
    engine::UITestDriver::Press(widget->gameObject());
    Tick();
  }
  // Counts over the whole record of sent messages, including those a test has already taken with
  // Expect. An expected total must therefore include the requests made while opening the lobby.
  size_t SentCount(uint16_t id) {
    Tick(2);
    const auto ids = net().Sent();
    return static_cast<size_t>(std::count(ids.begin(), ids.end(), id));
  }

  static vorn::test::KeyAndCert* ca_;
  std::unique_ptr<vorn::test::TlsHttpServer> https_;
  std::mutex mutex_;
  // Ship 101 is left out on purpose for the tests: it can reach the lobby only through a pushed
  // dispatch, which makes visible how ships away are added to the day's list.
  std::vector<int64_t> listed_ = {100, 102};
  size_t listRequests_ = 0;
};
vorn::test::KeyAndCert* screens_expedition_lobby::ca_ = nullptr;

TEST_F(screens_expedition_lobby, CardsListTheDaysShipsThenShipsStillAwayAndCountDown) {
  // The number is how many arguments the echoed text shows. With 2 the label reads as its key
  // followed by [a|b], so a test can check the values passed in without knowing the real wording;
  // with 0 it is the bare key.
  EchoStrings({"UI_EXPEDITION_ONE_DAY_COMPLETE_SLOT_VALUE"}, 2);
  EchoStrings({"UI_EXPEDITION_REMAIN_TIME"}, 3);
  EchoStrings({"UI_EXPEDITION_NOTI_01"}, 1);
  // Ship 101 is away for 1 h 2 min 5 s and no longer on the day's list.
  PushDispatches({LobbyDispatch(3, 101, kLobbyNow + 3725)});
  auto* w = OpenLobby();
  ASSERT_NE(w, nullptr);
  // The first number is the tickets held, the second the day's total: two free ones plus those
  // paid for. No ticket has been bought here, so both are 2.
  EXPECT_EQ(Text(w->_lobbyView->_txtDispatchCnt.Get()), "UI_EXPEDITION_ONE_DAY_COMPLETE_SLOT_VALUE[2|2]");
  // 05:00 UTC is 14:00 in the player's zone.
  EXPECT_EQ(Text(w->_lobbyView->_txtNotice.Get()), "UI_EXPEDITION_NOTI_01[14]");
  EXPECT_EQ(CardNames(w), (std::vector<std::string>{"SHIP_100", "SHIP_102", "SHIP_101"}));
  // Every ship is of the first category: only its tab shows.
  for (size_t tap = 0; tap < w->_lobbyView->_tglTaps.size(); ++tap)
    EXPECT_EQ(Shown(w->_lobbyView->_tglTaps[tap].Get()), tap == 0) << "tab " << tap;
  // Index 2 is ship 101, which follows the two listed ships. Its 3725 s split into 1 * 3600 + 2 *
  // 60 + 5, hence [1|2|5] in the notice.
  auto* away = Cards(w)[2];
  ASSERT_TRUE(Shown(away->_objDispatch.Get()));
  EXPECT_EQ(Text(away->_txtDispatchNotice.Get()), "UI_EXPEDITION_PROGRESS\nUI_EXPEDITION_REMAIN_TIME[1|2|5]");
  EXPECT_FALSE(Shown(Cards(w)[0]->_objDispatch.Get()));
  // Nothing is home: the collect-all button is covered.
  EXPECT_TRUE(w->_lobbyView->_imgReceiveBtnBlind->enabled());

  Advance(1.0f);
  EXPECT_EQ(Text(away->_txtDispatchNotice.Get()), "UI_EXPEDITION_PROGRESS\nUI_EXPEDITION_REMAIN_TIME[1|2|4]");
  // The model's own remaining time is checked as well as the label: 3725 less the one second
  // advanced is 3724, with a small tolerance for floating-point time.
  EXPECT_NEAR(Model().DispatchShipDatas().At(3)->remainTimeSec, 3724.0, 0.01);
  // The tutorial reaches the list and the first card's button.
  EXPECT_EQ(w->ShipCardScrollRect().Get(), w->_lobbyView->_shipCards.Get());
  EXPECT_TRUE(Cards(w)[0]->BtnSelect());
  EXPECT_TRUE(w->BtnHome());

  // Closed, the countdown stops with its view.
  w->Close(std::nullopt);
  Tick();
  // Closing drops the countdown that fed the view, but the dispatch itself must remain: At(3)
  // still finds it after the panel has gone.
  EXPECT_FALSE(Model().DispatchShipDatas().At(3)->viewInfoDisposable);
}

TEST_F(screens_expedition_lobby, CollectingOneShipSendsItsSlotAndShowsTheSinglePopup) {
  EchoStrings({"ERRMSG_EXPEDITION_NO_ALL_RECEIVE"}, 0);
  // Slot 0 came home five seconds ago and slot 2 has ten minutes to go, so exactly one of the two
  // can be collected.
  PushDispatches({LobbyDispatch(0, 100, kLobbyNow - 5), LobbyDispatch(2, 102, kLobbyNow + 600)});
  Tick(2);
  auto* w = OpenLobby();
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(w->_lobbyView->_imgReceiveBtnBlind->enabled());
  // Read before the collection, because a successful one makes the lobby ask for its ships again,
  // and the wait further down is for that extra request.
  const size_t lists = ListRequests();
  ASSERT_TRUE(Click(w->_lobbyView->_btnAllReceive.Get()));
  auto sent = net().Expect<C2S::sNetSend_ExpeditionCompleteT>(2503);
  ASSERT_NE(sent, nullptr);
  EXPECT_EQ(sent->Slots.ToVector(), (std::vector<int8_t>{0}));
  C2S::sNetRecv_ExpeditionCompleteT reply;
  reply.ResultInfos.push_back(LobbyResult(eNetResultType::SUCCESS, 7001, 3));
  net().Reply(2703, reply);
  Tick(3);
  auto* popup = UIManager::GetWindow<UIPopup_ExpeditionReward>();
  ASSERT_TRUE(popup && popup->IsShow());
  // One result opens the single-ship popup and must not open the one for several ships; the next
  // test covers the opposite case with two results.
  EXPECT_FALSE(UIManager::HasOpenWindow<UIPopup_ExpeditionRewards>());
  EXPECT_EQ(screentest::ExpeditionItemRows(popup->_rewardInfo->_rewardItems.Get()), (std::vector<std::string>{"7001x3"}));
  // The collected slot leaves the model while the ship still away stays. With nothing left at home
  // the button is covered again.
  EXPECT_FALSE(Model().DispatchShipDatas().ContainsKey(0));
  EXPECT_TRUE(Model().DispatchShipDatas().ContainsKey(2));
  EXPECT_TRUE(w->_lobbyView->_imgReceiveBtnBlind->enabled());
  // The single popup plays sound 01 and the several-ships popup sound 02, so the sound also tells
  // which path was taken.
  EXPECT_NE(std::find(sound->played.begin(), sound->played.end(), "SE SE_UI_EXPEDITION_RESULT_01"), sound->played.end());
  WaitList(lists + 1);  // the cards are asked for again

  // Nothing left at home: the covered button only says so.
  ASSERT_TRUE(Click(w->_lobbyView->_btnAllReceive.Get()));
  EXPECT_EQ(Strip(), "ERRMSG_EXPEDITION_NO_ALL_RECEIVE");
  net().ExpectNothingMore();
}

TEST_F(screens_expedition_lobby, CollectingSeveralShipsSendsOneRequestAndAddsTheirRewardsUp) {
  // Slots 0 and 1 are home and slot 4 is not. The request must name the first two together, in
  // slot order, and leave 4 out.
  PushDispatches({LobbyDispatch(0, 100, kLobbyNow - 5), LobbyDispatch(1, 101, kLobbyNow - 1), LobbyDispatch(4, 102, kLobbyNow + 600)});
  Tick(2);
  auto* w = OpenLobby();
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(Click(w->_lobbyView->_btnAllReceive.Get()));
  auto sent = net().Expect<C2S::sNetSend_ExpeditionCompleteT>(2503);
  ASSERT_NE(sent, nullptr);
  EXPECT_EQ(sent->Slots.ToVector(), (std::vector<int8_t>{0, 1}));
  C2S::sNetRecv_ExpeditionCompleteT reply;
  reply.ResultInfos.push_back(LobbyResult(eNetResultType::SUCCESS, 7001, 3));
  reply.ResultInfos.push_back(LobbyResult(eNetResultType::SUCCESS, 7001, 2));
  net().Reply(2703, reply);
  Tick(3);
  auto* popup = UIManager::GetWindow<UIPopup_ExpeditionRewards>();
  ASSERT_TRUE(popup && popup->IsShow());
  // Both ships bring item 7001, 3 and 2 of it, and the popup has to merge them into a single row
  // of 5 rather than show two rows.
  EXPECT_EQ(screentest::ExpeditionItemRows(popup->_rewardItems.Get()), (std::vector<std::string>{"7001x5"}));
  EXPECT_EQ(popup->Results().size(), 2u);
  // The one dispatch left is slot 4, which was never part of the request.
  EXPECT_EQ(Model().DispatchShipDatas().Count(), 1);
  EXPECT_NE(std::find(sound->played.begin(), sound->played.end(), "SE SE_UI_EXPEDITION_RESULT_02"), sound->played.end());
}

// The several-ships popup: its total tab, then one tab per ship, the tabs
// beyond the template's two copied and kept for later openings.
TEST_F(screens_expedition_lobby, SeveralResultsShowTheTotalThenEachShipOnItsTab) {
  EchoStrings({"UI_EXPEDITION_RESULT_TOP_01", "UI_EXPEDITION_RESULT_TOP_02"}, 1);
  const auto result = [](std::vector<std::pair<int64_t, int64_t>> rewards, int32_t gain, std::vector<int32_t> losses) {
    // Starts from a success with no reward lines, because LobbyResult can add one line at most;
    // the rewards, the gain and the losses are then filled in.
    auto r = LobbyResult(eNetResultType::SUCCESS, 0, 0);
    for (auto [item, count] : rewards) {
      auto line = std::make_shared<NetPacket::sNetItemIdxCntT>();
      line->ItemIdx = item;
      line->ItemCnt = count;
      r->Rewards.push_back(line);
    }
    r->GainCnt = gain;
    for (int32_t l : losses) r->LossInfos.push_back(l);
    return r;
  };
  PushDispatches({LobbyDispatch(0, 100, kLobbyNow - 5), LobbyDispatch(1, 101, kLobbyNow - 3), LobbyDispatch(4, 102, kLobbyNow - 1)});
  Tick(2);
  auto* w = OpenLobby();
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(Click(w->_lobbyView->_btnAllReceive.Get()));
  ASSERT_NE(net().Expect<C2S::sNetSend_ExpeditionCompleteT>(2503), nullptr);
  C2S::sNetRecv_ExpeditionCompleteT reply;
  // Equipment 7101 and material 7001 from the first two ships; the third lost.
  reply.ResultInfos.push_back(result({{7101, 2}, {7001, 5}}, 3, {}));
  // Items come in the opposite order to the first ship's, so the total has to add by item index
  // and not by position. The losses are present but zero, unlike the first ship, which sends none.
  reply.ResultInfos.push_back(result({{7001, 7}, {7101, 2}}, 1, {0, 0, 0}));
  reply.ResultInfos.push_back(result({}, 0, {0, 2}));
  net().Reply(2703, reply);
  Tick(3);
  auto* popup = UIManager::GetWindow<UIPopup_ExpeditionRewards>();
  ASSERT_TRUE(popup && popup->IsShow());
  // The total: a piece of equipment per row, each made with the total.
  EXPECT_TRUE(Shown(popup->_rewardItems.Get()));
  EXPECT_FALSE(Shown(popup->_rewardInfo.Get()));
  // Item 7101 adds up to 2 + 2 = 4 and is shown as four rows, each marked x4; item 7001 adds up to
  // 5 + 7 = 12 in one row.
  EXPECT_EQ(screentest::ExpeditionItemRows(popup->_rewardItems.Get()),
            (std::vector<std::string>{"7101x4", "7101x4", "7101x4", "7101x4", "7001x12"}));
  // Four tabs for three ships: the total takes index 0, so the ship at result i is on tab i + 1.
  ASSERT_EQ(popup->_tglTaps.size(), 4u);
  std::vector<std::string> names;
  for (const auto& tap : popup->_tglTaps) names.push_back(Shown(tap.Get()) ? Text(tap->_txtTapName.Get()) : "(hidden)");
  EXPECT_EQ(names, (std::vector<std::string>{"UI_EXPEDITION_RESULT_TOTAL", "DEST_100", "DEST_101", "DEST_102"}));

  // The third ship's own result.
  PressPart(popup->_tglTaps[3]->Toggle().Get());
  auto* info = popup->_rewardInfo.Get();
  ASSERT_TRUE(Shown(info));
  EXPECT_FALSE(Shown(popup->_rewardItems.Get()));
  EXPECT_EQ(Text(info->_txtTitle.Get()), "UI_EXPEDITION_RESULT_TOP_01[DEST_102]");
  // The first value is the gain, the others follow the losses in order. This ship gained 0 and
  // lost {0, 2}, so the second loss gives 2 * 2 * 10 = 40, and the last value, for which no loss
  // was sent, reads 0.
  std::vector<std::string> values;
  for (const auto& v : info->_rewardValues) values.push_back(Text(v.Get()));
  // With no exponent set: the gain (1 * 10 + 1) * 0, the losses (1 + 1) * L * 10.
  EXPECT_EQ(values, (std::vector<std::string>{"0", "0", "40", "0"}));
  EXPECT_EQ(Text(info->_txtRate.Get()), "0/0") << "ship 102 has no safety values";
  PressPart(popup->_tglTaps[1]->Toggle().Get());
  EXPECT_EQ(Text(info->_txtTitle.Get()), "UI_EXPEDITION_RESULT_TOP_02[DEST_100]");
  // The first ship's gain of 3 by the same formula: (1 * 10 + 1) * 3 = 33.
  EXPECT_EQ(Text(info->_rewardValues[0].Get()), "33");
  EXPECT_EQ(Text(info->_txtRate.Get()), "2/9");
  // On a ship's own tab the two pieces of 7101 share one row marked x2, unlike the total tab,
  // which gives a row to each piece.
  EXPECT_EQ(screentest::ExpeditionItemRows(info->_rewardItems.Get()), (std::vector<std::string>{"7101x2", "7001x5"}));
  ASSERT_TRUE(Click(popup->_btnEnter.Get()));
  Tick(2);
  EXPECT_FALSE(popup->IsShow());

  // Two ships next time: the copied tabs stay, the one not needed is off.
  PushDispatches({LobbyDispatch(2, 100, kLobbyNow - 5), LobbyDispatch(3, 101, kLobbyNow - 3)});
  Tick(2);
  w->Close(std::nullopt);
  Tick(2);
  // The panel is reopened directly instead of through OpenLobby, so the test keeps its own count
  // and waits for the new ship list before pressing the button.
  const size_t lists = ListRequests();
  w = Open<UIPanel_ExpeditionMain>();
  ASSERT_NE(w, nullptr);
  WaitList(lists + 1);
  ASSERT_TRUE(Click(w->_lobbyView->_btnAllReceive.Get()));
  ASSERT_NE(net().Expect<C2S::sNetSend_ExpeditionCompleteT>(2503), nullptr);
  C2S::sNetRecv_ExpeditionCompleteT again;
  again.ResultInfos.push_back(result({{7001, 1}}, 0, {}));
  again.ResultInfos.push_back(result({{7001, 2}}, 0, {}));
  net().Reply(2703, again);
  Tick(3);
  // The pointer from the first collection is used again: the popup was hidden, not destroyed, and
  // the same window with its copied tabs is shown a second time.
  ASSERT_TRUE(popup->IsShow());
  // The tab count stays at four although two ships need just three tabs. Index 3 is the spare one
  // and is hidden, and the total is now 1 + 2 = 3 of item 7001.
  ASSERT_EQ(popup->_tglTaps.size(), 4u);
  EXPECT_TRUE(Shown(popup->_tglTaps[2].Get()));
  EXPECT_FALSE(Shown(popup->_tglTaps[3].Get()));
  EXPECT_TRUE(Shown(popup->_rewardItems.Get())) << "each opening starts on the total";
  EXPECT_EQ(screentest::ExpeditionItemRows(popup->_rewardItems.Get()), (std::vector<std::string>{"7001x3"}));
}

TEST_F(screens_expedition_lobby, AnEmptyOrRefusedCompletionChangesNothing) {
  PushDispatches({LobbyDispatch(0, 100, kLobbyNow - 5)});
  Tick(2);
  auto* w = OpenLobby();
  ASSERT_NE(w, nullptr);
  // The empty reply goes first and the refusal second, on the same ship. The second pass works
  // only if the first left the ship in the model and the button uncovered, which is what the end
  // of each pass checks.
  for (bool empty : {true, false}) {
    ASSERT_TRUE(Click(w->_lobbyView->_btnAllReceive.Get()));
    ASSERT_NE(net().Expect<C2S::sNetSend_ExpeditionCompleteT>(2503), nullptr);
    C2S::sNetRecv_ExpeditionCompleteT reply;
    // A refusal comes as a result line whose code is not SUCCESS, while an empty reply has no line
    // at all. The first is reported by the name of its code, the second by the general failure
    // message.
    if (!empty) reply.ResultInfos.push_back(LobbyResult(eNetResultType::NOT_EXPEDITION_INFO, 0, 0));
    net().Reply(2703, reply);
    Tick(3);
    EXPECT_EQ(Strip(), empty ? "ERRMSG_FAIL" : "ERRMSG_NOT_EXPEDITION_INFO");
    EXPECT_FALSE(UIManager::HasOpenWindow<UIPopup_ExpeditionReward>()) << (empty ? "empty" : "refused");
    EXPECT_TRUE(Model().DispatchShipDatas().ContainsKey(0)) << (empty ? "empty" : "refused");
    EXPECT_FALSE(w->_lobbyView->_imgReceiveBtnBlind->enabled());
  }
}

}  // namespace

namespace {

TEST_F(screens_expedition_lobby, TheFieldMenuFindsThePanelAndATicketIsBoughtWithinTheLimit) {
  // The window is found by its name given as text, with the base type to match against, and must
  // resolve to the panel's own type object.
  EXPECT_EQ(UIManager::ResolveWindowType("UIPanel_ExpeditionMain", Arvelin::UIPanel::StaticType()),
            &UIPanel_ExpeditionMain::StaticType());
  EchoStrings({"UI_EXPEDITION_ONE_DAY_COMPLETE_SLOT_VALUE"}, 2);
  EchoStrings({"UI_CASH_SHOP_POPUP_BUY_INDUCEMENT", "MSG_CASH_SHOP_SHORTAGE_FAIL"}, 1);
  EchoStrings({"ITEM_TYPE2_VIS"}, 0);
  PushDispatches({});
  auto* w = OpenLobby(1);
  ASSERT_NE(w, nullptr);
  // The push announced two tickets and the panel's own question was answered with one. The label
  // follows the later answer.
  EXPECT_EQ(Text(w->_lobbyView->_txtDispatchCnt.Get()), "UI_EXPEDITION_ONE_DAY_COMPLETE_SLOT_VALUE[1|2]");
  // Two free tickets of four rows: the third costs 50 FESO, the fourth 30 VIS.
  // The price popup answered: confirmed, or cancelled.
  const auto confirmBuy = [&](bool confirm = true) {
    // A false return means that the price popup did not come up. True means that it was answered,
    // not that a ticket was bought: with too little currency the press leads to a message and no
    // request.
    if (!Click(w->_lobbyView->_btnDispatchAddCnt.Get())) return false;
    auto* cost = UIManager::GetWindow<UIPopup_Common_Cost>();
    if (!cost || !cost->IsShow()) return false;
    PressPart(confirm ? cost->BtnEnter() : cost->_btnCancel.Get());
    return true;
  };
  // Takes the purchase request and answers it. The paid count raises the second number on the
  // label, since that number is 2 plus paid: one bought gives [2|3], two give [3|4].
  const auto bought = [&](int8_t tickets, int8_t paid) {
    ASSERT_NE(net().Expect<C2S::sNetSend_ExpeditionTicketBuyT>(2505), nullptr);
    C2S::sNetRecv_ExpeditionTicketBuyT reply;
    reply.ExpeditionTicketInfo = std::make_shared<NetPacket::sNetExpeditionTicketInfoT>();
    reply.ExpeditionTicketInfo->TicketCnt = tickets;
    reply.ExpeditionTicketInfo->UsePayTickatCnt = paid;
    net().Reply(2706, reply);
  };
  // Short of each row's own currency: FESO has its top-up, VIS only a word;
  // neither asks for the other currency nor sends anything.
  dm->SetCurrencyCount(eNetCurrencyType::FESO, 20);
  // VIS is plentiful while FESO is short, so a check against the wrong currency would let the
  // purchase through. The third ticket costs 50 and 20 are held, which leaves the 30 named in the
  // top-up text.
  dm->SetCurrencyCount(eNetCurrencyType::VIS, 1000);
  ASSERT_TRUE(confirmBuy());
  auto* topUp = UIManager::GetWindow<UIPopup_CashShop_Feso>();
  ASSERT_TRUE(topUp && topUp->IsShow());
  EXPECT_EQ(Text(topUp->_desc.Get()), "UI_CASH_SHOP_POPUP_BUY_INDUCEMENT[30]");
  UIManager::CloseWindow<UIPopup_CashShop_Feso>(false);
  Tick(2);
  net().ExpectNothingMore();
  dm->SetCurrencyCount(eNetCurrencyType::FESO, 80);
  // Enough FESO is held this time, so the only thing that keeps the request from going out is the
  // cancel.
  ASSERT_TRUE(confirmBuy(false));
  net().ExpectNothingMore();
  ASSERT_TRUE(confirmBuy());
  bought(2, 1);
  EXPECT_EQ(Text(w->_lobbyView->_txtDispatchCnt.Get()), "UI_EXPEDITION_ONE_DAY_COMPLETE_SLOT_VALUE[2|3]");

  // The next row costs 30 VIS. The replies carry no currency, so the 80 FESO set above are still
  // held and must play no part in this check.
  dm->SetCurrencyCount(eNetCurrencyType::VIS, 10);
  ASSERT_TRUE(confirmBuy());
  EXPECT_EQ(Strip(), "MSG_CASH_SHOP_SHORTAGE_FAIL[ITEM_TYPE2_VIS]");
  EXPECT_FALSE(IsOpen<UIPopup_CashShop_Feso>()) << "80 FESO held: the VIS shortfall is no FESO top-up";
  net().ExpectNothingMore();
  // Exactly the price: holding 30 for a cost of 30 has to be enough.
  dm->SetCurrencyCount(eNetCurrencyType::VIS, 30);
  ASSERT_TRUE(confirmBuy());
  bought(3, 2);
  EXPECT_EQ(Text(w->_lobbyView->_txtDispatchCnt.Get()), "UI_EXPEDITION_ONE_DAY_COMPLETE_SLOT_VALUE[3|4]");

  // Every row bought: the dialog says so and nothing is sent.
  ASSERT_TRUE(Click(w->_lobbyView->_btnDispatchAddCnt.Get()));
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_EQ(Text(Dialog()->_txtContents.Get()), "UI_POPUP_EXPEDITION_COMPLETE_SLOT_NOT_BUY");
  net().ExpectNothingMore();
}

TEST_F(screens_expedition_lobby, TheResetAsksForTheTicketsOnceAndRefillsTheCards) {
  PushDispatches({});
  auto* w = OpenLobby();
  ASSERT_NE(w, nullptr);
  const size_t lists = ListRequests();
  // 01:00 to the 05:00 reset.
  engine::Engine::Tick(4 * 3600.0f + 1.0f);
  Tick(2);
  // The clock has just moved 4 h 1 s, from 01:00 to one second past the reset. The panel has
  // stayed open, so this question comes from the reset and not from an opening.
  auto asked = net().Expect<C2S::sNetSend_ExpeditionTicketInfoT>(2506);
  ASSERT_NE(asked, nullptr);
  C2S::sNetRecv_ExpeditionTicketInfoT reply;
  reply.ExpeditionTicketInfo = std::make_shared<NetPacket::sNetExpeditionTicketInfoT>();
  reply.ExpeditionTicketInfo->TicketCnt = 2;
  net().Reply(2707, reply);
  WaitList(lists + 1);
  // The wait accepts one request or more; this check adds that the reset causes no more than one.
  EXPECT_EQ(ListRequests(), lists + 1);
  engine::Engine::Tick(4 * 3600.0f);
  // Once: the next day's reset is the next opening's.
  EXPECT_EQ(SentCount(2506), 2u);
}

}  // namespace

namespace {

// The crew popup's hero list in its order, by table index.
std::vector<int64_t> CrewListed(UIPopup_ExpeditionSelect* crew) {
  std::vector<int64_t> out;
  // Reads the arguments the list was set up with rather than its cells, so heroes scrolled out of
  // view are included. Rows whose first argument is not a hero are skipped.
  for (const auto& row : crew->_haveChars->ItemSetupArgList()) {
    std::shared_ptr<cCharacterData> hero;
    if (!row.empty() && row[0].TryGet(hero) && hero) out.push_back(hero->TableIndex());
  }
  return out;
}
// The list cell showing hero `index`.
UISlot_ExpeditionCharacterIcon* CrewCell(UIPopup_ExpeditionSelect* crew, int64_t index) {
  // Looks only through cells that are active at present, so a hero who is not listed or has no
  // cell on view gives null. Choosing or releasing a hero changes the list, which is why the tests
  // look the cell up again for each tap.
  for (const auto& s : crew->_haveChars->ViewItemList())
    if (auto* cell = dynamic_cast<UISlot_ExpeditionCharacterIcon*>(s.Get());
        cell && cell->gameObject()->activeInHierarchy() && cell->CharData() && cell->CharData()->TableIndex() == index)
      return cell;
  return nullptr;
}
// Each member slot: "-" covered, "." free, else the hero's index.
std::string CrewSlots(UIPopup_ExpeditionSelect* crew) {
  std::string out;
  for (const auto& slot : crew->_dispatchMemberChars) {
    if (!out.empty()) out += ' ';
    const bool covered = slot->ImgShadow() && slot->ImgShadow()->gameObject()->activeSelf();
    // The icon must be showing before the hero is read, because a freed slot still holds the last
    // hero it showed. Reading CharData alone would report a hero who has left.
    if (slot->IsShowCharIcon() && slot->CharData()) out += std::to_string(slot->CharData()->TableIndex());
    else out += covered ? "-" : ".";
  }
  return out;
}

// Ship 100 asks for a fighter and a treasure hunter, three at most; hero
// 1005 is away with ship 101.
TEST_F(screens_expedition_lobby, TheCrewIsChosenFromTheHeroListAndCheckedBeforeItSails) {
  EchoStrings({"ERRMSG_EXPEDITION_NONE_ORG_CHA", "ERRMSG_EXPEDITION_COMPLETE_SLOT_NOT", "ERRMSG_EXPEDITION_MAX_COUNT_CHA",
               "ERRMSG_EXPEDITION_ANOTHER_USE", "ERRMSG_EXPEDITION_NOT_COMPULSORY_CONDITION"},
              0);
  // Each hero has a uid and a table index: requests name heroes by uid, such as 9004, while the
  // lists here are compared by index, such as 1004. Uid 9005 is the crew that LobbyDispatch gives
  // slot 5, which is what makes hero 1005 away.
  state.Hero(9001, 1001).Hero(9002, 1002).Hero(9004, 1004).Hero(9005, 1005).Apply();
  PushDispatches({LobbyDispatch(5, 101, kLobbyNow + 3600)}, 0);
  auto* w = OpenLobby(0);
  ASSERT_NE(w, nullptr);
  PressPart(Cards(w)[0]->BtnSelect().Get());
  ASSERT_TRUE(Shown(w->_shipInfoView.Get()));
  PressPart(w->BtnDispatch().Get());
  Tick(2);
  auto* crew = UIManager::GetWindow<UIPopup_ExpeditionSelect>();
  ASSERT_TRUE(crew && crew->IsShow());
  ASSERT_NE(crew->RateGaugeTF(), nullptr);
  ASSERT_EQ(crew->GroupHeroSlotTF()->transform(), crew->_dispatchMemberChars[0]->transform()->parent());
  // The hero list lies on screen, and nothing of the reward list over it.
  {
    const engine::Vector2 at = engine::UITestDriver::ScreenCenter(crew->_haveChars->gameObject());
    const float half = 0.5f * engine::RectOf(crew->_haveChars.Get())->rect().width;
    EXPECT_GE(at.x - half, 0.0f);
    EXPECT_LE(at.x + half, 1280.0f);
    // Probes the list's middle and points close to both ends, at 90 percent of its half width. A
    // point that hits nothing passes; only a hit on the reward list or something inside it fails.
    for (float x : {at.x - 0.9f * half, at.x, at.x + 0.9f * half}) {
      const engine::RaycastResult hit = engine::EventSystem::Raycast({x, at.y});
      EXPECT_FALSE(hit.gameObject.IsAlive() && hit.gameObject->transform()->IsChildOf(crew->_rewardItems->transform())) << x;
    }
  }

  // The ship as the details show it; the gauge starts at the guaranteed
  // safety (25000 rounds to 2) of 9.
  EXPECT_EQ(Text(crew->_txtDestinationName.Get()), "DEST_100");
  EXPECT_EQ(Text(crew->_txtCompleteTime.Get()), "00:10:00");
  EXPECT_EQ(Text(crew->_txtConditionName[0].Get()), "COND_FIGHTER");
  EXPECT_EQ(Text(crew->_txtConditionName[1].Get()), "COND_HUNTER");
  EXPECT_FALSE(Shown(crew->_txtConditionName[2].Get()));
  EXPECT_FALSE(Shown(crew->_txtContent.Get()));
  EXPECT_EQ(crew->ConditionTypes(), (std::vector<std::string>{"FIGHTER", "TREASURE_HUNTER"}));
  EXPECT_EQ(screentest::ExpeditionItemRows(crew->_rewardItems.Get()), (std::vector<std::string>{"7101x1", "7001x1", "5001x1"}));
  EXPECT_EQ(Text(crew->_txtDefRate.Get()), "2/9");
  EXPECT_EQ(crew->_defRateSlider->value(), 2.0f);
  EXPECT_EQ(crew->_defRateSlider->maxValue(), 9.0f);

  // Slots past the ship's three are covered; the hero away sorts last and
  // cannot be chosen.
  EXPECT_EQ(CrewSlots(crew), ". . . - -");
  EXPECT_EQ(CrewListed(crew), (std::vector<int64_t>{1004, 1002, 1001, 1005}));
  auto* away = CrewCell(crew, 1005);
  ASSERT_NE(away, nullptr);
  EXPECT_TRUE(Shown(away->ImgShadow()));
  EXPECT_FALSE(Shown(CrewCell(crew, 1001)->ImgShadow()));
  // A covered cell still takes the tap: it answers with a message and leaves the selection empty.
  ASSERT_TRUE(Click(away->BtnSelected()));
  EXPECT_EQ(Strip(), "ERRMSG_EXPEDITION_ANOTHER_USE");
  EXPECT_TRUE(crew->SelectCharUids().empty());

  // Nobody, then a fighter alone: each check speaks and nothing is sent.
  PressPart(crew->_btnDispatch.Get());
  EXPECT_EQ(Strip(), "ERRMSG_EXPEDITION_NONE_ORG_CHA");
  ASSERT_TRUE(Click(CrewCell(crew, 1001)->BtnSelected()));
  EXPECT_EQ(CrewSlots(crew), "1001 . . - -");
  // A chosen hero moves out of the list and into the first free slot, and goes back to the list on
  // release.
  EXPECT_EQ(CrewListed(crew), (std::vector<int64_t>{1004, 1002, 1005}));
  // The empty-crew message above came with no ticket held, so that check runs ahead of the ticket
  // one. A ticket is given now so that the missing treasure hunter is what stops the dispatch.
  Model().SetHaveTicketCnt(1);
  PressPart(crew->_btnDispatch.Get());
  EXPECT_EQ(Strip(), "ERRMSG_EXPEDITION_NOT_COMPULSORY_CONDITION");

  // Full, then the first slot freed and taken again by the next hero.
  ASSERT_TRUE(Click(CrewCell(crew, 1004)->BtnSelected()));
  ASSERT_TRUE(Click(CrewCell(crew, 1002)->BtnSelected()));
  EXPECT_EQ(CrewSlots(crew), "1001 1004 1002 - -");
  // With the three slots taken, auto organise reports the limit and must keep the chosen crew as
  // it is.
  PressPart(crew->_btnAutoOrganize.Get());
  EXPECT_EQ(Strip(), "ERRMSG_EXPEDITION_MAX_COUNT_CHA");
  EXPECT_EQ(crew->SelectCharUids(), (std::vector<uint64_t>{9001, 9004, 9002}));
  ASSERT_TRUE(Click(crew->_dispatchMemberChars[0]->BtnSelected()));
  EXPECT_EQ(CrewSlots(crew), ". 1004 1002 - -");
  EXPECT_EQ(CrewListed(crew), (std::vector<int64_t>{1001, 1005}));
  ASSERT_TRUE(Click(CrewCell(crew, 1001)->BtnSelected()));
  EXPECT_EQ(CrewSlots(crew), "1001 1004 1002 - -");
  // Slots and uids follow different orders. Hero 1001 returned to the first free slot, on the
  // left, but was chosen last, so the uid list ends with 9001. The request sends the uids in this
  // order of choosing.
  EXPECT_EQ(crew->SelectCharUids(), (std::vector<uint64_t>{9004, 9002, 9001}));

  // Release all empties the slots; auto organise then takes the first hero
  // of each condition in the list's order and stops once both are met.
  PressPart(crew->_btnAllRelease.Get());
  EXPECT_EQ(CrewSlots(crew), ". . . - -");
  EXPECT_EQ(CrewListed(crew), (std::vector<int64_t>{1004, 1002, 1001, 1005}));
  PressPart(crew->_btnAutoOrganize.Get());
  EXPECT_EQ(CrewSlots(crew), "1004 1002 . - -");
  EXPECT_EQ(CrewListed(crew), (std::vector<int64_t>{1001, 1005}));
  EXPECT_EQ(Text(crew->_txtDefRate.Get()), "2/9");
  // A condition's list from the popup shows table heroes: a tap there
  // chooses nobody.
  PressPart(crew->_btnConditionMenu[0].Get());
  Tick(3);
  auto* fighters = UIManager::GetWindow<UIPopup_Common_UISlot>();
  ASSERT_TRUE(fighters && fighters->IsShow());
  // Hero 1001 is the one to tap because he is a fighter not in the crew: if the tap were passed on
  // to the crew popup, his uid 9001 would be added.
  UISlot_ExpeditionCharacterIcon* free1001 = nullptr;
  for (const auto& s : fighters->_expeditionChar->ViewItemList())
    if (auto* cell = dynamic_cast<UISlot_ExpeditionCharacterIcon*>(s.Get());
        cell && Shown(cell) && cell->CharData() && cell->CharData()->TableIndex() == 1001)
      free1001 = cell;
  ASSERT_NE(free1001, nullptr);
  EXPECT_FALSE(Shown(free1001->ImgShadow()));
  PressPart(free1001->BtnSelected());
  EXPECT_EQ(crew->SelectCharUids(), (std::vector<uint64_t>{9004, 9002}));
  fighters->Back(std::nullopt);
  Tick(2);
  net().ExpectNothingMore();

  PressPart(crew->_btnDispatch.Get());
  auto sent = net().Expect<C2S::sNetSend_ExpeditionDispatchT>(2500);
  ASSERT_NE(sent, nullptr);
  ASSERT_NE(sent->TableKey, nullptr);
  EXPECT_EQ(sent->TableKey->GroupIdx, 100);
  EXPECT_EQ(sent->CharUids.ToVector(), (std::vector<uint64_t>{9004, 9002}));
  C2S::sNetRecv_ExpeditionDispatchT reply;
  // The reply names neither the ship nor the crew. The new entry in slot 6 must take both from the
  // request, while the condition key 2 comes from the reply and replaces the (40, 100) of the
  // day's list.
  reply.Slot = 6;
  reply.ConditionKey = LobbyKey(40, 2);
  reply.ExpeditionTicketInfo = std::make_shared<NetPacket::sNetExpeditionTicketInfoT>();
  reply.ExpeditionTicketInfo->TicketCnt = 0;
  net().Reply(2700, reply);
  Tick(2);
  ASSERT_TRUE(Model().DispatchShipDatas().ContainsKey(6));
  const auto& d = Model().DispatchShipDatas().At(6);
  EXPECT_EQ(d->shipData.expeditionIdx, 100);
  EXPECT_EQ(d->shipData.conditionKey, 2);
  EXPECT_EQ(d->crewCharUids, (std::vector<uint64_t>{9004, 9002}));
  // The end time is not in the reply either: it is the moment of sailing plus the ship's ten
  // minutes shown earlier as 00:10:00.
  EXPECT_NEAR(d->completeUnixTime, static_cast<double>(kLobbyNow + 600), 1.0);
  EXPECT_TRUE(d->IsCompleteArmed());
  // The ticket set by hand is used up: the reply's count of 0 replaces the 1.
  EXPECT_EQ(Model().HaveTicketCnt(), 0);
  EXPECT_FALSE(crew->IsShow());
  EXPECT_NE(std::find(sound->played.begin(), sound->played.end(), "SE SE_UI_EXPEDITION_START"), sound->played.end());
  // The details turn to the ship under way with its crew.
  EXPECT_FALSE(Shown(w->_shipInfoView->_btnDispatch.Get()));
  EXPECT_TRUE(Shown(w->_shipInfoView->_objDispatchInfo.Get()));
  EXPECT_EQ(w->_shipInfoView->_dispatchChars[0]->CharData()->TableIndex(), 1004);

  // Back returns to the lobby, where the ship now shows under way.
  w->Back(std::nullopt);
  // The argument is the count already reached, so this waits for no further request and just gives
  // the lobby 80 ms to settle.
  WaitList(ListRequests());
  EXPECT_TRUE(Shown(w->_lobbyView.Get()));
}

// Neither the dispatch nor the collection shows a waiting window: a reply
// that comes after the player left the crew popup or the ship must close
// nothing in their place.
TEST_F(screens_expedition_lobby, RepliesAfterThePlayerLeftTheCrewOrTheShipCloseNothingElse) {
  state.Hero(9001, 1001).Hero(9002, 1002).Apply();
  PushDispatches({LobbyDispatch(0, 100, kLobbyNow - 5)}, 1);
  auto* w = OpenLobby(1);
  ASSERT_NE(w, nullptr);
  // Opens a ship by its card's name, so the test does not depend on where the card stands in the
  // list. It succeeds only if the details are on view and show that same ship.
  const auto openShip = [&](const std::string& name) {
    const auto names = CardNames(w);
    const auto at = std::find(names.begin(), names.end(), name);
    if (at == names.end()) return false;
    if (!Click(Cards(w)[static_cast<size_t>(at - names.begin())]->BtnSelect().Get())) return false;
    return Shown(w->_shipInfoView.Get()) && Text(w->_shipInfoView->_txtShipName.Get()) == name;
  };
  ASSERT_TRUE(openShip("SHIP_102"));
  PressPart(w->BtnDispatch().Get());
  Tick(2);
  auto* crew = UIManager::GetWindow<UIPopup_ExpeditionSelect>();
  ASSERT_TRUE(crew && crew->IsShow());
  // Ship 102 has no conditions, so auto organise picks one hero and that is enough to send the
  // dispatch.
  PressPart(crew->_btnAutoOrganize.Get());
  PressPart(crew->_btnDispatch.Get());
  ASSERT_NE(net().Expect<C2S::sNetSend_ExpeditionDispatchT>(2500), nullptr);
  // The popup is closed between the request and its reply. When the reply comes, closing the
  // topmost window would take the panel instead, which the checks below rule out.
  PressPart(crew->_btnClose.Get());
  Tick(2);
  ASSERT_FALSE(crew->IsShow());
  C2S::sNetRecv_ExpeditionDispatchT sailed;
  // ExpeditionTicketInfo is left unset in this reply, and the ship must still be entered in the
  // model without it.
  sailed.Slot = 6;
  sailed.ConditionKey = LobbyKey(40, 1);
  net().Reply(2700, sailed);
  Tick(3);
  EXPECT_TRUE(IsOpen<UIPanel_ExpeditionMain>()) << "the panel stays";
  EXPECT_TRUE(Model().DispatchShipDatas().ContainsKey(6));
  EXPECT_TRUE(Shown(w->_shipInfoView.Get()));
  EXPECT_FALSE(Shown(w->_shipInfoView->_btnDispatch.Get())) << "the details show the ship under way";

  size_t lists = ListRequests();
  w->Back(std::nullopt);
  WaitList(lists + 1);
  ASSERT_TRUE(openShip("SHIP_100"));
  PressPart(w->_shipInfoView->_btnComplete.Get());
  ASSERT_NE(net().Expect<C2S::sNetSend_ExpeditionCompleteT>(2503), nullptr);
  lists = ListRequests();
  // The same trial for a collection: the player is back in the lobby before the reply arrives, so
  // the step back from the details must not be made a second time. The ship's slot is still
  // cleared and its reward shown.
  w->Back(std::nullopt);
  WaitList(lists + 1);
  C2S::sNetRecv_ExpeditionCompleteT collected;
  collected.ResultInfos.push_back(LobbyResult(eNetResultType::SUCCESS, 7002, 2));
  net().Reply(2703, collected);
  Tick(3);
  auto* result = UIManager::GetWindow<UIPopup_ExpeditionReward>();
  EXPECT_TRUE(result && result->IsShow()) << "the rewards stay on screen";
  EXPECT_TRUE(IsOpen<UIPanel_ExpeditionMain>());
  EXPECT_TRUE(Shown(w->_lobbyView.Get()));
  EXPECT_FALSE(Model().DispatchShipDatas().ContainsKey(0));
}

// A freed member slot still names the hero it last showed; once that hero
// sits in another slot, a tap on the empty one must not take them out.
TEST_F(screens_expedition_lobby, ATapOnAFreedMemberSlotLeavesTheCrewAsItIs) {
  state.Hero(9001, 1001).Hero(9002, 1002).Hero(9004, 1004).Apply();
  PushDispatches({});
  auto* w = OpenLobby();
  ASSERT_NE(w, nullptr);
  PressPart(Cards(w)[0]->BtnSelect().Get());
  PressPart(w->BtnDispatch().Get());
  Tick(2);
  auto* crew = UIManager::GetWindow<UIPopup_ExpeditionSelect>();
  ASSERT_TRUE(crew && crew->IsShow());
  ASSERT_TRUE(Click(CrewCell(crew, 1001)->BtnSelected()));
  ASSERT_TRUE(Click(CrewCell(crew, 1004)->BtnSelected()));
  ASSERT_EQ(CrewSlots(crew), "1001 1004 . - -");
  // The order sets up the case: slot 1 showed hero 1004 and is freed, then slot 0 is freed, then
  // 1004 takes slot 0. Slot 1 is now empty but still remembers the hero who sits in slot 0.
  ASSERT_TRUE(Click(crew->_dispatchMemberChars[1]->BtnSelected()));
  ASSERT_TRUE(Click(crew->_dispatchMemberChars[0]->BtnSelected()));
  ASSERT_EQ(CrewSlots(crew), ". . . - -");
  ASSERT_TRUE(Click(CrewCell(crew, 1004)->BtnSelected()));
  ASSERT_EQ(CrewSlots(crew), "1004 . . - -");
  // Kept to compare after the tap, since taking a hero out could change the gauge as well as the
  // slots and the list.
  const std::string gauge = Text(crew->_txtDefRate.Get());

  ASSERT_TRUE(Click(crew->_dispatchMemberChars[1]->BtnSelected()));
  EXPECT_EQ(CrewSlots(crew), "1004 . . - -");
  EXPECT_EQ(crew->SelectCharUids(), (std::vector<uint64_t>{9004}));
  // Had the tap gone by the remembered hero, 1004 would be back in this list and the uid list
  // would be empty.
  EXPECT_EQ(CrewListed(crew), (std::vector<int64_t>{1002, 1001}));
  EXPECT_EQ(Text(crew->_txtDefRate.Get()), gauge);
}

// Without conditions auto organise takes the first free hero alone; with no
// ticket left nothing is sent.
TEST_F(screens_expedition_lobby, AShipWithoutConditionsTakesOneHeroAndNeedsATicket) {
  EchoStrings({"ERRMSG_EXPEDITION_COMPLETE_SLOT_NOT"}, 0);
  state.Hero(9001, 1001).Hero(9002, 1002).Hero(9005, 1005).Apply();
  // Hero 9005 is slot 5's crew and so is away. He is listed last and passed over by auto organise,
  // which takes 1002 from the top.
  PushDispatches({LobbyDispatch(5, 101, kLobbyNow + 3600)}, 0);
  auto* w = OpenLobby(0);
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(Click(Cards(w)[1]->BtnSelect().Get()));
  ASSERT_EQ(Text(w->_shipInfoView->_txtShipName.Get()), "SHIP_102");
  PressPart(w->BtnDispatch().Get());
  Tick(2);
  auto* crew = UIManager::GetWindow<UIPopup_ExpeditionSelect>();
  ASSERT_TRUE(crew && crew->IsShow());
  EXPECT_TRUE(crew->ConditionTypes().empty());
  EXPECT_TRUE(Shown(crew->_txtContent.Get()));
  EXPECT_EQ(CrewListed(crew), (std::vector<int64_t>{1002, 1001, 1005}));
  PressPart(crew->_btnAutoOrganize.Get());
  EXPECT_EQ(CrewSlots(crew), "1002 . . - -");
  EXPECT_EQ(crew->SelectCharUids(), (std::vector<uint64_t>{9002}));
  PressPart(crew->_btnDispatch.Get());
  // One hero is a sufficient crew here and there are no conditions to miss, so the ticket is the
  // remaining reason to refuse. The popup stays open with the crew still chosen.
  EXPECT_EQ(Strip(), "ERRMSG_EXPEDITION_COMPLETE_SLOT_NOT");
  EXPECT_TRUE(crew->IsShow());
  net().ExpectNothingMore();
}

}  // namespace

namespace {

TEST_F(screens_expedition_lobby, InstantCompletionChargesTheStartedUnitsThenTheShipIsCollected) {
  EchoStrings({"UI_EXPEDITION_REMAIN_TIME_02"}, 1);
  // The crew: hero 9005, a fighter the player owns.
  state.Hero(9005, 1001).Apply();
  // The extra second puts the ship just past one unit of 600 s, so that a single second's advance
  // crosses the price step.
  PushDispatches({LobbyDispatch(5, 100, kLobbyNow + 601)});
  auto* w = OpenLobby();
  ASSERT_NE(w, nullptr);
  PressPart(Cards(w)[0]->BtnSelect().Get());
  UIEntry_ExpeditionShipInfo* info = w->_shipInfoView.Get();
  ASSERT_TRUE(Shown(info));
  ASSERT_TRUE(Shown(info->_dispatchChars[0].Get()));
  ASSERT_NE(info->_dispatchChars[0]->CharData(), nullptr);
  EXPECT_EQ(info->_dispatchChars[0]->CharData()->TableIndex(), 1001);
  EXPECT_TRUE(Shown(info->_dispatchChars[0]->_imgShadow.Get())) << "a hero away is covered";
  EXPECT_FALSE(Shown(info->_dispatchChars[1].Get()));
  EXPECT_FALSE(Shown(info->_btnDispatch.Get()));
  EXPECT_TRUE(Shown(info->_btnReturn.Get()));
  // 601 s with a 600 s unit at 10 FESO: two started units.
  EXPECT_EQ(info->ImmediateCost(), 20);
  // Minutes and seconds are written without padding: 601 s is 10:1, not 10:01.
  EXPECT_EQ(info->RemainTime(), "10:1");
  EXPECT_EQ(Text(info->_txtDispatchNotice.Get()), "UI_EXPEDITION_PROGRESS\nUI_EXPEDITION_REMAIN_TIME_02[10:1]");
  Advance(1.0f);
  // At exactly 600 s one unit counts as started, not two, so the price falls from 20 to 10.
  EXPECT_EQ(info->ImmediateCost(), 10);
  EXPECT_EQ(info->RemainTime(), "10:0");

  // 15 FESO cover the price of 10 but would not have covered the 20 asked a second earlier, so the
  // charge has to follow the current time.
  dm->SetCurrencyCount(eNetCurrencyType::FESO, 15);
  // The price popup's cancel completes nothing.
  PressPart(info->_btnComplete.Get());
  auto* cost = UIManager::GetWindow<UIPopup_Common_Cost>();
  ASSERT_TRUE(cost && cost->IsShow());
  PressPart(cost->_btnCancel.Get());
  EXPECT_FALSE(cost->IsShow());
  net().ExpectNothingMore();
  PressPart(info->_btnComplete.Get());
  cost = UIManager::GetWindow<UIPopup_Common_Cost>();
  ASSERT_TRUE(cost && cost->IsShow());
  PressPart(cost->BtnEnter());
  auto sent = net().Expect<C2S::sNetSend_ExpeditionInstantCompleteT>(2502);
  ASSERT_NE(sent, nullptr);
  EXPECT_EQ(sent->Slot, 5);
  net().Reply(2702, C2S::sNetRecv_ExpeditionInstantCompleteT{});
  // After instant completion the ship is home but not yet collected. The same button changes its
  // label and its work: pressed before, it asked for payment and sent 2502; pressed now, it sends
  // the ordinary collection 2503 for slot 5.
  EXPECT_EQ(Text(info->_txtComplete.Get()), "UI_EXPEDITION_RECEIVE_BUTTON");
  EXPECT_FALSE(Shown(info->_btnReturn.Get()));
  EXPECT_FALSE(Model().DispatchShipDatas().At(5)->IsCompleteArmed());

  PressPart(info->_btnComplete.Get());
  auto collect = net().Expect<C2S::sNetSend_ExpeditionCompleteT>(2503);
  ASSERT_NE(collect, nullptr);
  EXPECT_EQ(collect->Slots.ToVector(), (std::vector<int8_t>{5}));
  C2S::sNetRecv_ExpeditionCompleteT reply;
  reply.ResultInfos.push_back(LobbyResult(eNetResultType::SUCCESS, 7002, 4));
  net().Reply(2703, reply);
  Tick(3);
  EXPECT_TRUE(UIManager::HasOpenWindow<UIPopup_ExpeditionReward>());
  EXPECT_FALSE(Model().DispatchShipDatas().ContainsKey(5));
  // The position is not below the stay value (0): back to the lobby.
  EXPECT_TRUE(Shown(w->_lobbyView.Get()));
  EXPECT_FALSE(Shown(info));
}

}  // namespace

namespace {

TEST_F(screens_expedition_lobby, CancellingADispatchAsksFirstThenShowsTheShipAvailable) {
  PushDispatches({LobbyDispatch(1, 100, kLobbyNow + 900)});
  auto* w = OpenLobby();
  ASSERT_NE(w, nullptr);
  PressPart(Cards(w)[0]->BtnSelect().Get());
  UIEntry_ExpeditionShipInfo* info = w->_shipInfoView.Get();
  PressPart(info->_btnReturn.Get());
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_EQ(Text(Dialog()->_txtContents.Get()), "UI_POPUP_EXPEDITION_CANCEL_NOTI");
  // Pressing 0 must leave the dispatch as it was, which the second press of the return button
  // relies on; 2 is the button that confirms.
  ASSERT_TRUE(PressDialog(0));  // the left button only closes
  net().ExpectNothingMore();
  PressPart(info->_btnReturn.Get());
  ASSERT_TRUE(PressDialog(2));
  auto sent = net().Expect<C2S::sNetSend_ExpeditionDispatchCancelT>(2501);
  ASSERT_NE(sent, nullptr);
  EXPECT_EQ(sent->Slot, 1);
  // The reply carries tickets but no slot, so the client has to remove the slot it asked about.
  C2S::sNetRecv_ExpeditionDispatchCancelT reply;
  reply.ExpeditionTicketInfo = std::make_shared<NetPacket::sNetExpeditionTicketInfoT>();
  reply.ExpeditionTicketInfo->TicketCnt = 2;
  net().Reply(2701, reply);
  EXPECT_FALSE(Model().DispatchShipDatas().ContainsKey(1));
  EXPECT_TRUE(Shown(info->_btnDispatch.Get()));
  EXPECT_FALSE(Shown(info->_btnReturn.Get()));
  EXPECT_FALSE(Shown(info->_objDispatchInfo.Get()));
}

}  // namespace

namespace {

// The details of a ship as its card opens them: status, destination,
// conditions with their heroes, possible rewards, and the steps to the
// neighbouring ships the player may open.
TEST_F(screens_expedition_lobby, TheShipDetailsShowTheShipAndStepOverLockedShips) {
  Atlas(Consts::Temp::UIATLAS_ICON_JOB, {"SPR_Icon_Job_Fighter"});
  Atlas(Consts::Temp::UIATLAS_ICON_EXPEDITION, {"SPR_Icon_Expedition_Treasure_Hunter"});
  // Ship 100's pictures: a ship sprite and a sheet holding the card's and
  // the details' backgrounds.
  engine::AssetCatalogue::RegisterAsset("IMG_Ship_A", [] { return std::make_unique<engine::Sprite>("IMG_Ship_A", ""); });
  Atlas("IMG_Back_A", {"IMG_Back_A_List", "IMG_Back_A_BG"});
  // Heroes 1001 and 1005 (away with ship 101) are owned, 1004 is not.
  state.Hero(9001, 1001).Hero(9003, 1005).Hero(9010, 1002).Apply();
  // Ship 101 is locked below family level 30; away, it is listed last.
  PushDispatches({LobbyDispatch(3, 101, kLobbyNow + 3600)});
  // Ship 101's crew is uid 9003, from slot 3, which is why hero 1005 was given that uid above.
  auto* w = OpenLobby();
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(CardNames(w), (std::vector<std::string>{"SHIP_100", "SHIP_102", "SHIP_101"}));
  Tick(3);
  // An image without a sprite gives "(none)", so a missing picture fails as a readable comparison
  // and not as a null access.
  const auto spriteOf = [](const engine::Ref<engine::Image>& image) {
    return image && image->sprite() ? image->sprite()->name() : std::string("(none)");
  };
  EXPECT_EQ(spriteOf(Cards(w)[0]->_imgShip), "IMG_Ship_A");
  EXPECT_EQ(spriteOf(Cards(w)[0]->_imgBG), "IMG_Back_A_List");
  PressPart(Cards(w)[0]->BtnSelect().Get());
  UIEntry_ExpeditionShipInfo* info = w->_shipInfoView.Get();
  ASSERT_TRUE(Shown(info));

  Tick(3);
  EXPECT_EQ(spriteOf(info->_imgShip), "IMG_Ship_A");
  EXPECT_EQ(spriteOf(info->_imgBG), "IMG_Back_A_BG");
  EXPECT_EQ(Text(info->_txtDestinationName.Get()), "DEST_100");
  EXPECT_EQ(Text(info->_txtCompleteTime.Get()), "00:10:00");
  EXPECT_FALSE(Shown(info->_objStatus.Get()));
  ASSERT_TRUE(Click(info->_btnOpenStatus.Get()));
  ASSERT_TRUE(Shown(info->_objStatus.Get()));
  std::vector<std::string> status;
  // Label and value are joined into one string per row, so a value on the wrong row fails too. The
  // 2~9 in the second row is the range that the crew popup's gauge shows as 2/9.
  for (size_t i = 0; i < UIEntry_ExpeditionShipInfo::kStatusRows; ++i)
    status.push_back(Text(info->_txtShipStatus[i].Get()) + " " + Text(info->_txtShipStatusVals[i].Get()));
  EXPECT_EQ(status, (std::vector<std::string>{"UI_EXPEDITION_SHIP_INFO_01 1~3", "UI_EXPEDITION_SHIP_INFO_02 2~9",
                                              "UI_EXPEDITION_SHIP_INFO_03 1~4",
                                              "UI_EXPEDITION_SHIP_INFO_04 UI_EXPEDITION_SHIP_SPEED_FAST"}));
  std::vector<bool> stars;
  for (const auto& s : info->_imgGrades) stars.push_back(Shown(s.Get()));
  EXPECT_EQ(stars, (std::vector<bool>{true, true, false, false, false}));

  // Two compulsory conditions, each in its own group with its icon.
  Tick(3);
  EXPECT_EQ(Text(info->_txtConditionName[0].Get()), "COND_FIGHTER");
  EXPECT_EQ(Text(info->_txtConditionName[1].Get()), "COND_HUNTER");
  EXPECT_TRUE(Shown(info->_txtConditionName[1].Get()));
  EXPECT_FALSE(Shown(info->_txtConditionName[2].Get()));
  // The text for ships without conditions and the condition names exclude each other; ship 102
  // shows the reverse further down.
  EXPECT_FALSE(Shown(info->_txtContent.Get()));
  ASSERT_NE(info->_imgConditionMark[0]->sprite(), nullptr);
  EXPECT_EQ(info->_imgConditionMark[0]->sprite()->name(), "SPR_Icon_Job_Fighter");
  ASSERT_NE(info->_imgConditionMark[1]->sprite(), nullptr);
  EXPECT_EQ(info->_imgConditionMark[1]->sprite()->name(), "SPR_Icon_Expedition_Treasure_Hunter");

  // The rewards: the higher grade first, then the higher index, each once,
  // with its most as the count.
  std::vector<std::string> rewards;
  // Each entry pairs the item index with the count text. The text is a range from 0 to the most
  // the ship can bring, such as 0~4 for item 7101.
  for (const auto& s : info->_rewardItems->ViewItemList())
    if (auto* cell = dynamic_cast<UISlot_ItemIcon*>(s.Get()); cell && Shown(cell))
      rewards.push_back(std::to_string(cell->ItemData()->Index()) + " " + Text(cell->_txtCount.Get()));
  EXPECT_EQ(rewards, (std::vector<std::string>{"7101 0~4", "7001 0~8", "5001 0~12"}));

  // The fighters: owned and free, owned and away, then not owned.
  ASSERT_TRUE(Click(info->_btnConditionMenu[0].Get()));
  Tick(3);
  auto* heroes = UIManager::GetWindow<UIPopup_Common_UISlot>();
  ASSERT_TRUE(heroes && heroes->IsShow());
  EXPECT_EQ(Text(heroes->_txtTitle.Get()), "COND_FIGHTER");
  std::vector<int64_t> listed;
  for (const auto& row : heroes->_expeditionChar->ItemSetupArgList()) {
    std::shared_ptr<cCharacterData> hero;
    if (!row.empty() && row[0].TryGet(hero) && hero) listed.push_back(hero->TableIndex());
  }
  EXPECT_EQ(listed, (std::vector<int64_t>{1001, 1005, 1004}));
  // Each cell darkens a hero that cannot sail; only the owned one away says why.
  std::vector<std::string> covers;
  // Three cases are told apart: a free hero is plain, an owned hero away is covered with a note,
  // and one not owned is covered without it.
  for (const auto& s : heroes->_expeditionChar->ViewItemList()) {
    auto* cell = dynamic_cast<UISlot_ExpeditionCharacterIcon*>(s.Get());
    if (!cell || !Shown(cell) || !cell->CharData()) continue;
    covers.push_back(std::to_string(cell->CharData()->TableIndex()) + (Shown(cell->ImgShadow()) ? " covered" : " plain") +
                     (Shown(cell->_txtShadowNotice.Get()) ? " noted" : ""));
  }
  EXPECT_EQ(covers, (std::vector<std::string>{"1001 plain", "1005 covered noted", "1004 covered"}));
  heroes->Back(std::nullopt);
  Tick(2);

  // Next is ship 102, which has no condition; ship 101 beyond it is locked.
  EXPECT_FALSE(Shown(info->_btnPrev.Get()));
  ASSERT_TRUE(Shown(info->_btnNext.Get()));
  ASSERT_TRUE(Click(info->_btnNext.Get()));
  // The step moves by position among the cards: ship 100 is 0 and ship 102 is 1. Ship 101 at 2 is
  // locked, so there is no next button from here.
  EXPECT_EQ(info->CurDataIdx(), 1);
  EXPECT_EQ(Text(info->_txtShipName.Get()), "SHIP_102");
  EXPECT_TRUE(Shown(info->_btnPrev.Get()));
  EXPECT_FALSE(Shown(info->_btnNext.Get()));
  for (const auto& name : info->_txtConditionName) EXPECT_FALSE(Shown(name.Get()));
  EXPECT_TRUE(Shown(info->_txtContent.Get()));
  EXPECT_EQ(Text(info->_txtContent.Get()), "UI_EXPEDITION_COMPULSORY_CONDITION_NONE");
  // Ship 102 has no rewards either, so the rows of ship 100 must be cleared and not left over from
  // the step.
  EXPECT_EQ(screentest::ExpeditionItemRows(info->_rewardItems.Get()), std::vector<std::string>{});
  ASSERT_TRUE(Click(info->_btnPrev.Get()));
  EXPECT_EQ(Text(info->_txtShipName.Get()), "SHIP_100");
}

}  // namespace
