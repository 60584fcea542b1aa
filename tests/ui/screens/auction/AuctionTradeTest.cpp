// The market's trades against the loopback game server: one request at a
// time, each run driven by its replies, the lock that holds the window open
// while a reply is awaited and gives itself back when the reply is lost; the
// sell tab and the registration popup's keypad that start them.
#include "tests/ui/screens/auction/AuctionBed.h"

#include <initializer_list>
#include <tuple>
#include <utility>

#include "messages/c2au/Auction_records.h"
#include "messages/c2wb/Player_records.h"
#include "net/http/NetHttpClients.h"
#include "messages/c2s/Auction_records.h"
#include "messages/c2s/Gadget_records.h"
#include "messages/c2s/Inventory_records.h"
#include "messages/common/AuctionRecords_records.h"
#include "messages/common/ItemRecords_records.h"
#include "messages/common/FieldRecords_records.h"
#include "shell/EventManager.h"
#include "state/cInventoryData.h"
#include "ui/screens/items/tooltip/UIEntry_ItemTooltip_New.h"
#include "ui/screens/items/tooltip/UIPopup_ItemTooltip_New.h"
#include "state/cItemData.h"
#include "tests/ui/hud/support/TapReach.h"
#include "ui/framework/UILoopVerticalScrollRect.h"
#include "ui/framework/UISmallComponents.h"
#include "ui/screens/auction/AuctionRules.h"
#include "ui/screens/auction/UIEntry_AuctionSellList.h"
#include "ui/screens/auction/UIEntry_AuctionTransactionHistoryList.h"
#include "ui/screens/auction/UIPopup_AuctionRegistItem.h"
#include "ui/screens/auction/UIPanel_AuctionMain.h"
#include "ui/screens/auction/UIPopup_AuctionBuyMultiItem.h"
#include "ui/screens/auction/UIPopup_AuctionTransactionItemInfo.h"
#include "ui/screens/shop/UIPopup_CashShop_DetailInfo.h"

namespace screentest {
namespace {

using namespace VORN;
using namespace VORN::NetPacket;
using namespace VORN::NetPacket::C2S;
using Panel = UIPanel_AuctionMain;

// The bag as the server lists it: (uid, item, stack) with a capacity.
void PushAuctionBag(GameScript& game, DataManager& dm, std::initializer_list<std::tuple<uint64_t, int64_t, int64_t>> items,
                    int32_t capacity) {
  // The capacity goes straight into the model, while the items travel as a pushed packet and so
  // pass through the client's own receiving code. Both are needed for a bag: free slots are the
  // capacity less what the list holds, so {1001, 1001} with a capacity of 2 leaves none.
  dm.inventoryData().UpdateInvenMaxCapacity(capacity);
  sNetRecv_NtfyInventoryListT list;
  list.Sequence = 1;
  for (auto [uid, index, stack] : items) {
    // Each row gets its own detail and base record, since the packet keeps shared pointers and one
    // record reused here would make every entry read as the last row. Only the uid, the item index
    // and the stack are filled; the other fields keep their defaults.
    auto d = std::make_shared<sNetItemDetailInfoT>();
    d->ItemBaseInfo = std::make_shared<sNetItemBaseInfoT>();
    d->ItemBaseInfo->Uid = uid;
    d->ItemBaseInfo->Idx = index;
    d->ItemBaseInfo->Stack = stack;
    list.List.push_back(std::move(d));
  }
  // The push happens for an empty list too, so Bag({}) still delivers a list packet, with no
  // entries in it.
  game.Push(600, list);
}

// One number serves both directions of a trade: Expect takes the request by it and Reply answers
// under the same one. The sell tab's kUnregistSend and kProceedsSend further down repeat two of
// these values, so a change here must be made there as well.
constexpr uint16_t kRegist = 4000, kUnregist = 4001, kPurchase = 4002, kProceeds = 4003;

// Runs trades by calling the window's SendPkt_ methods, mostly without the buttons that lead to
// them. A test lays out bag, balances and listings, starts a run, takes each request with one of
// the Expect helpers and answers it. A run sends its next request only after the reply to the one
// before, so a missing Reply leaves the run, and the lock, standing.
class ui_screens_auction_trade : public ScreenBed {
 protected:
  std::string Pack() const override { return "auction"; }
  void SeedTables() override {
    ScreenBed::SeedTables();
    TableManager::SetCustomMapBasicTables();
  }
  // The order matters. The clock is fixed first because listing expiries and item periods are
  // reckoned from it; net() is called for its effect alone, before the field is entered. The
  // message history is static and outlives a test, so it is emptied last, or texts shown on the
  // way in would spoil the tests that compare the whole list.
  void SetUp() override {
    ScreenBed::SetUp();
    clocks.SetUtc(runtime::DateTime(2026, 12, 30, 12, 0, 0, runtime::DateTimeKind::Utc));
    net();
    EnterField();
    UISystem_MessagePanel::ShownHistory().clear();
  }
  // EXPECT_NE notes a failure but lets the test run on with a null pointer, so callers assert on
  // the returned window again before they use it.
  Panel* OpenPanel() {
    Panel* p = Open<Panel>();
    EXPECT_NE(p, nullptr);
    return p;
  }
  // The default capacity of 300 leaves ample room, so a test that does not care about a full bag
  // can leave it out; those that do pass 1, 2 or 3.
  void Bag(std::initializer_list<std::tuple<uint64_t, int64_t, int64_t>> items, int32_t capacity = 300) {
    PushAuctionBag(net(), *dm, items, capacity);
  }
  // The own listings as the auction server lists them: (listing, item uid,
  // item, state).
  void Listings(std::initializer_list<std::tuple<uint64_t, uint64_t, int64_t, eNetAuctionType>> rows) {
    // The reply is handed to the model directly, so no HTTP request is made and the listings are
    // in place when the call returns. Rows are (listing, item uid, item, state), and the first two
    // numbers must not be mixed up: requests carry both.
    C2AU::sNetRecv_AuctionMySellListT reply;
    reply.ResultType = eNetResultType::SUCCESS;
    // One hour ahead of the fixed clock, so a listing laid out here has not ended when the test
    // begins to act on it.
    const int64_t expire = runtime::DateTime::UtcNow().ToUnixSeconds() + 3600;
    for (auto [slot, item, index, state] : rows) {
      auto g = std::make_shared<sNetAuctionSimpleT>();
      g->AuctionUid = slot;
      g->ItemUid = item;
      g->ItemIdx = index;
      g->IsMine = true;
      g->Stack = 1;
      g->Price = 100;
      g->ExpireTime = expire;
      g->AuctionType = state;
      reply.GoodsList.push_back(std::move(g));
    }
    dm->AuctionData().RecvHttp_AuctionMySellList(reply, false, {});
  }
  // Sets both purses at once. With the charged part left at 0 the free amount is all the player
  // has, which keeps shortfalls easy to reckon: 50 held against a price of 80 lacks 30.
  void Feso(int64_t freeFeso, int64_t charged = 0) {
    dm->UpdateCurrency(eNetCurrencyType::FESO_FREE, freeFeso, eNetCurrencyType::FESO_CHARGED, charged);
  }
  // Three frames pass first so that a message raised by the last step has been shown. The copy
  // holds everything since the history was last cleared, not only what is new since the previous
  // call; tests therefore clear it between steps or look at the last entry alone.
  static std::vector<std::string> Messages() {
    Tick(3);
    const auto& h = UISystem_MessagePanel::ShownHistory();
    return {h.begin(), h.end()};
  }
  // A press on the button itself; the window's art is not laid out here.
  static void Press(engine::Component* widget) {
    ASSERT_NE(widget, nullptr);
    Advance(kClickGap);
    engine::UITestDriver::Press(widget->gameObject());
    Tick(3);
  }
  // IsRecvPkt is true while no reply is awaited, so the lock is its negation. It lives in the
  // auction data, not in the window, which is why a test can set it by hand.
  static bool Locked() { return !DataManager::inst()->AuctionData().IsRecvPkt; }

  // Replies.
  static sNetRecv_AuctionPurchaseT Bought(uint64_t slot, bool equip, int64_t fesoFree) {
    sNetRecv_AuctionPurchaseT r;
    r.ResultType = eNetResultType::SUCCESS;
    r.FesoFree = fesoFree;
    if (equip) {
      r.Equip = std::make_shared<sNetAuctionPurchaseEquipT>();
      r.Equip->AuctionUid = slot;
    } else {
      r.Item = std::make_shared<sNetAuctionPurchaseItemT>();
      r.Item->AuctionUid = slot;
    }
    return r;
  }
  // Carries neither Equip nor Item, only the code. The balance of 1 is far from the sums the tests
  // hold, so a balance check after a refusal shows at once if it was applied.
  static sNetRecv_AuctionPurchaseT Refused(eNetResultType code) {
    sNetRecv_AuctionPurchaseT r;
    r.ResultType = code;
    r.FesoFree = 1;  // a refused reply's balances are never applied
    return r;
  }
  // The stack is the count that comes back, not what the bag holds afterwards. Refine and ItemJson
  // stay unset here; the test of a rebuilt item adds them to the returned reply.
  static sNetRecv_AuctionUnregistT Back(uint64_t slot, uint64_t item, int64_t index, int64_t stack,
                                         eNetResultType code = eNetResultType::SUCCESS) {
    sNetRecv_AuctionUnregistT r;
    r.ResultType = code;
    r.AuctionUid = slot;
    r.ItemUid = item;
    r.ItemIdx = index;
    r.Stack = stack;
    return r;
  }
  // The two amounts differ in kind: `got` is what this one listing paid, `total` the whole free
  // balance after it. A run adds up the first and takes the second from its last reply.
  static sNetRecv_AuctionGetProceedsT Paid(uint64_t slot, int64_t got, int64_t total,
                                            eNetResultType code = eNetResultType::SUCCESS) {
    sNetRecv_AuctionGetProceedsT r;
    r.ResultType = code;
    r.AuctionUid = slot;
    r.GetFesoFree = got;
    r.FesoFree = total;
    return r;
  }
  // A request that did not come gives 0, and so do the two helpers below. The tests use listing
  // numbers from 1 up, so comparing with the expected one fails instead of reading through a null
  // pointer.
  uint64_t ExpectPurchase() {
    auto sent = net().Expect<sNetSend_AuctionPurchaseT>(kPurchase);
    return sent ? sent->AuctionUid : 0;
  }
  uint64_t ExpectUnregist() {
    auto sent = net().Expect<sNetSend_AuctionUnregistT>(kUnregist);
    return sent ? sent->AuctionUid : 0;
  }
  uint64_t ExpectProceeds() {
    auto sent = net().Expect<sNetSend_AuctionGetProceedsT>(kProceeds);
    return sent ? sent->AuctionUid : 0;
  }
};

// Buying one listing: the window cannot be closed while the reply is
// awaited; the reply hands the purchase over, sets the balances from the
// reply, tells of it and plays the purchase sound.
TEST_F(ui_screens_auction_trade, BuyingOneListingHoldsTheWindowUntilTheReplyAndTellsOfThePurchase) {
  Feso(500, 20);
  Panel* panel = OpenPanel();
  ASSERT_NE(panel, nullptr);
  int handed = 0;
  // The callback adds 1 for each call whose purchases contain listing 77, so the later check for
  // exactly 1 proves both that it was handed over and that the callback did not run twice.
  panel->SendPkt_BuyItem(false, 300, {77}, [&](const Panel::Purchases& bought) { handed += bought.count(77); });
  EXPECT_EQ(ExpectPurchase(), 77u);
  EXPECT_TRUE(Locked());
  Press(panel->_btnClose.Get());
  Press(panel->_btnHome.Get());
  PressBackKey();
  EXPECT_TRUE(IsOpen<Panel>()) << "close, home and back do nothing while the trade is awaited";
  // A second trade meanwhile is dropped without a word.
  panel->SendPkt_BuyItem(false, 10, {78});
  net().ExpectNothingMore();
  EXPECT_TRUE(Messages().empty());

  // The balance in the reply is absolute, not a difference: 500 less the price of 300 is 200, and
  // the client is expected to show this number as it stands.
  auto reply = Bought(77, false, 200);
  reply.FesoCharged = 20;
  net().Reply(kPurchase, reply);
  EXPECT_FALSE(Locked());
  EXPECT_EQ(handed, 1);
  EXPECT_EQ(dm->GetCurrencyCount(eNetCurrencyType::FESO_FREE), 200);
  // Comparing the whole history with one entry also shows that the second trade, dropped while the
  // first was awaited, left no message behind.
  EXPECT_EQ(Messages(), std::vector<std::string>{"MSG_AUCTION_BUY_SUCCESS"});
  EXPECT_EQ(sound->played, std::vector<std::string>{"SE SE_UI_AUCTION_PURCHASE_PASS"});
  Press(panel->_btnClose.Get());
  EXPECT_FALSE(IsOpen<Panel>()) << "the window closes again once the reply is in";
}

// The window opens with its fee line and the alarm mark off; a listing's
// sale ending while it is open turns the mark on through the model.
TEST_F(ui_screens_auction_trade, TheWindowShowsTheFeeAndTheModelTurnsTheAlarmOnWhenASaleEnds) {
  Panel* panel = OpenPanel();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(Text(panel->_txtTaxInfo.Get()), "UI_AUCTION_FEE_INFO");
  EXPECT_FALSE(Shown(panel->_imgAlarmNotice.Get()));
  EXPECT_TRUE(panel->_tglBuy->isOn());
  C2AU::sNetRecv_AuctionMySellListT reply;
  reply.ResultType = eNetResultType::SUCCESS;
  auto g = std::make_shared<sNetAuctionSimpleT>();
  g->AuctionUid = 5;
  g->ItemIdx = 5001;
  // The listing is unsold and ends one second from now, so it is still running when it reaches the
  // model. Advancing 1.5 seconds carries the clock past its end with no further reply, which
  // leaves the model's own timing as the source of the mark.
  g->ExpireTime = runtime::DateTime::UtcNow().ToUnixSeconds() + 1;
  g->AuctionType = eNetAuctionType::RegistStepComplete;
  reply.GoodsList.push_back(g);
  dm->AuctionData().RecvHttp_AuctionMySellList(reply, false, {});
  Advance(1.5f);
  EXPECT_TRUE(Shown(panel->_imgAlarmNotice.Get()));
}

// A listing sold while the player is elsewhere is told by the chat hub.
TEST_F(ui_screens_auction_trade, TheHubsSoldNoticeTellsOfTheSaleAndMarksTheMarketButton) {
  hub();
  // Checked before the push, so that the wait below sees the mark change and does not pass on one
  // that was already set.
  EXPECT_FALSE(dm->IsShowRunMainPanelMenuAlarm(ePanelBtnType::AUCTION));
  ASSERT_TRUE(hub().peer().Push(vorn::test::HubPeer::Call("NtfyAuctionSold", "[77]")));
  // The notice crosses a real connection and arrives at no fixed frame, so the test pumps until
  // the mark is up. The message is read from the strip, as no auction window is open here.
  ASSERT_TRUE(GameScript::PumpUntil([&] { return dm->IsShowRunMainPanelMenuAlarm(ePanelBtnType::AUCTION); }));
  Tick(2);
  EXPECT_EQ(Strip(), "MSG_AUCTION_SALE_SUCCESS");
}

// What a purchase refuses before anything goes out.
TEST_F(ui_screens_auction_trade, APurchaseRefusesAnEmptyChoiceAFullBagAndTooLittleFeso) {
  // Two items in a bag of two leave no free slot. The price of 10 is within the 50 held, so in the
  // equipment purchase below the bag alone is the reason to refuse.
  Bag({{1, 1001, 1}, {2, 1001, 1}}, 2);
  Feso(50);
  Panel* panel = OpenPanel();
  ASSERT_NE(panel, nullptr);
  panel->SendPkt_BuyItem(false, 10, {});
  panel->SendPkt_BuyItem(true, 10, {5});
  EXPECT_EQ(Messages(), (std::vector<std::string>{"MSG_AUCTION_NO_SELECT_ITEM", "ERRMSG_INVEN_FULL_BAG"}));
  // Not equipment this time, so the same full bag does not stop it and the check goes on to the
  // money. 80 against 50 is short, and the shop opens instead of a message.
  panel->SendPkt_BuyItem(false, 80, {5});
  Tick(3);
  EXPECT_TRUE(IsOpen<UIPopup_CashShop_Feso>()) << "the shortfall of 30 opens the FESO shop";
  net().ExpectNothingMore();
  EXPECT_FALSE(Locked());
}

// With the multi-buy popup open the run goes on past refusals and stops
// when the bag is full; 1238 ends it and closes to the field.
TEST_F(ui_screens_auction_trade, AMultiBuyRunGoesOnPastRefusalsAndStopsWhenTheBagIsFull) {
  Bag({}, 2);
  Feso(10'000);
  Panel* panel = OpenPanel();
  ASSERT_NE(panel, nullptr);
  Open<UIPopup_AuctionBuyMultiItem>();
  ASSERT_TRUE(IsOpen<UIPopup_AuctionBuyMultiItem>());

  size_t handed = 0;
  // Five listings are asked for with two free slots. After the second reply the bag is full and
  // the third request is not sent, which ends the run with the shortage message. `handed` is
  // overwritten by each run with the size of its result, so it needs no reset between runs.
  panel->SendPkt_BuyItem(true, 500, {1, 2, 3, 4, 5}, [&](const Panel::Purchases& b) { handed = b.size(); });
  for (uint64_t slot : {1u, 2u}) {
    ASSERT_EQ(ExpectPurchase(), slot);
    // Each reply names a different balance, 8,999 and then 8,998, so the check below tells the
    // last one applied from the first.
    net().Reply(kPurchase, Bought(slot, true, 9'000 - static_cast<int64_t>(slot)));
  }
  net().ExpectNothingMore();
  EXPECT_EQ(handed, 2u);
  EXPECT_EQ(Messages().back(), "MSG_AUCTION_POPUP_BUY_PART_SHORTAGE_BAGSLOT");
  EXPECT_EQ(dm->GetCurrencyCount(eNetCurrencyType::FESO_FREE), 8'998);

  // The second listing is gone: the run goes on and buys the third.
  panel->SendPkt_BuyItem(false, 30, {11, 12, 13}, [&](const Panel::Purchases& b) { handed = b.size(); });
  ASSERT_EQ(ExpectPurchase(), 11u);
  net().Reply(kPurchase, Bought(11, false, 8'000));
  ASSERT_EQ(ExpectPurchase(), 12u);
  // The refusal carries a balance of 1, while 8,000 from the first reply must stay. Of three
  // listings, 11 and 13 are handed over and 12 is left out, so the size is 2 and the message
  // speaks of a part.
  net().Reply(kPurchase, Refused(eNetResultType::AUCTION_ITEM_NOT_REGIST));
  EXPECT_EQ(dm->GetCurrencyCount(eNetCurrencyType::FESO_FREE), 8'000) << "a refusal keeps the balances";
  ASSERT_EQ(ExpectPurchase(), 13u);
  net().Reply(kPurchase, Bought(13, false, 7'000));
  EXPECT_EQ(handed, 2u);
  EXPECT_EQ(Messages().back(), "MSG_AUCTION_POPUP_BUY_PART");

  // A reply naming no listing counts as not bought; the run goes on.
  panel->SendPkt_BuyItem(false, 30, {21, 22}, [&](const Panel::Purchases& b) { handed = b.size(); });
  ASSERT_EQ(ExpectPurchase(), 21u);
  sNetRecv_AuctionPurchaseT empty;
  // Success, but with both Equip and Item null, so there is no listing number to book it under.
  // The run still moves on to 22, and only that one is counted: a size of 1 from two requests.
  empty.ResultType = eNetResultType::SUCCESS;
  net().Reply(kPurchase, empty);
  ASSERT_EQ(ExpectPurchase(), 22u);
  net().Reply(kPurchase, Bought(22, false, 6'000));
  EXPECT_EQ(handed, 1u);
  EXPECT_EQ(Messages().back(), "MSG_AUCTION_POPUP_BUY_PART");

  panel->SendPkt_BuyItem(false, 30, {31, 32});
  ASSERT_EQ(ExpectPurchase(), 31u);
  // Unlike the refusal of listing 12, this code does not let the run continue: 32 is not asked
  // for. The ticks give the window and the popup on top of it their frames to close.
  net().Reply(kPurchase, Refused(eNetResultType::AUCTION_EMERGENCY_CLOSE));
  net().ExpectNothingMore();
  Tick(3);
  EXPECT_FALSE(IsOpen<Panel>());
  EXPECT_FALSE(IsOpen<UIPopup_AuctionBuyMultiItem>());
  EXPECT_EQ(Messages().back(), "ERRMSG_AUCTION_ERROR_HAPPEN");
}

// A recall-all run stops at its first refusal and says what came back; a
// single recall refused the same way shows only the code's own text.
TEST_F(ui_screens_auction_trade, ARecallAllRunStopsAtItsFirstRefusalAndSaysWhatCameBack) {
  Bag({});
  Panel* panel = OpenPanel();
  ASSERT_NE(panel, nullptr);
  Listings({{1, 101, 5001, eNetAuctionType::RegistStepComplete},
            {2, 102, 5001, eNetAuctionType::RegistStepComplete},
            {3, 103, 5001, eNetAuctionType::RegistStepComplete}});
  EventSpy<cAuctionRefreshSellItemsEvent> refreshed(eEventType::AUCTION_REFRESH_SELLITEM);
  EventSpy<cAuctionUnRegistEvent> unregistered(eEventType::AUCTION_UNREGIST);
  // The two vectors run in step: the item at an index belongs to the listing at the same index.
  // They are named variables and not literals because the call takes them by reference and may
  // shorten them.
  std::vector<uint64_t> slots{1, 2, 3}, items{101, 102, 103};
  bool called = false;
  panel->SendPkt_CancelRegistItem(slots, items, eAuctionUnregistType::ALLRECALL, [&](auto) { called = true; });
  ASSERT_EQ(ExpectUnregist(), 1u);
  net().Reply(kUnregist, Back(1, 101, 5001, 1));
  // Reached only once listing 1 has been answered. The refusal of 2 then ends the run before 3, so
  // one item is back, two listings stay and one refresh is raised. The event and the callback for
  // a finished run stay silent.
  ASSERT_EQ(ExpectUnregist(), 2u);
  net().Reply(kUnregist, Back(2, 102, 5001, 0, eNetResultType::AUCTION_FAIL_UNREGIST_STEP_1));
  net().ExpectNothingMore();
  EXPECT_EQ(Messages(), (std::vector<std::string>{"UI_AUCTION_FAIL_COLLECT", "MSG_AUCTION_COLLECT_PART"}));
  EXPECT_EQ(refreshed.seen.size(), 1u);
  EXPECT_TRUE(unregistered.seen.empty());
  EXPECT_FALSE(called);
  ASSERT_NE(dm->inventoryData().GetInvenItem(101), nullptr) << "the first listing's item is back";
  EXPECT_EQ(dm->AuctionData().SellItemDatas().size(), 2u);
  EXPECT_EQ(dm->AuctionData().UnRegistItemUids(), std::vector<uint64_t>{101});

  UISystem_MessagePanel::ShownHistory().clear();
  slots = {2};
  items = {102};
  panel->SendPkt_CancelRegistItem(slots, items, eAuctionUnregistType::RECALL);
  ASSERT_EQ(ExpectUnregist(), 2u);
  net().Reply(kUnregist, Back(2, 102, 5001, 0, eNetResultType::AUCTION_FAIL_UNREGIST_STEP_1));
  // One message, where the recall-all run gave two for the same code: a single recall adds no
  // summary. The refresh count still stands at 1 from the first run, so this refusal asked for no
  // redraw either.
  ASSERT_EQ(Messages().size(), 1u);
  // The text is derived from the code, so only its prefix is checked and the message is printed
  // when that is missing.
  EXPECT_NE(Messages()[0].find("ERRMSG_"), std::string::npos) << Messages()[0];
  EXPECT_EQ(refreshed.seen.size(), 1u);

  // The last one back ends the run with the collect message and the event.
  UISystem_MessagePanel::ShownHistory().clear();
  slots = {3};
  items = {103};
  // `called` is still false from the refused runs, so it turning true belongs to this one.
  panel->SendPkt_CancelRegistItem(slots, items, eAuctionUnregistType::RECALL, [&](auto) { called = true; });
  ASSERT_EQ(ExpectUnregist(), 3u);
  net().Reply(kUnregist, Back(3, 103, 5001, 1));
  EXPECT_EQ(Messages(), std::vector<std::string>{"MSG_AUCTION_COLLECT"});
  EXPECT_EQ(unregistered.seen.size(), 1u);
  EXPECT_TRUE(called);
}

// Equipment listings beyond the free bag slots stay out of a take-back;
// with no slot at all nothing goes out.
TEST_F(ui_screens_auction_trade, ATakeBackLeavesOutTheEquipmentTheBagHasNoRoomFor) {
  // A capacity of 3 with one item in it leaves two free slots. Listings 1, 3, 4 and 5 are
  // equipment and need a slot each; listing 2 is not and takes none of them.
  Bag({{50, 1001, 1}}, 3);
  Panel* panel = OpenPanel();
  ASSERT_NE(panel, nullptr);
  Listings({{1, 101, 1001, eNetAuctionType::RegistStepComplete},
            {2, 102, 5001, eNetAuctionType::RegistStepComplete},
            {3, 103, 1001, eNetAuctionType::RegistStepComplete},
            {4, 104, 1001, eNetAuctionType::RegistStepComplete},
            {5, 105, 1001, eNetAuctionType::RegistStepComplete}});
  std::vector<uint64_t> slots{1, 2, 3, 4, 5}, items{101, 102, 103, 104, 105};
  panel->SendPkt_CancelRegistItem(slots, items, eAuctionUnregistType::ALLRECALL);
  // The lists are cut in place: 1 and 3 use up the two slots, 2 passes freely, and 4 and 5 fall
  // out. Both vectors must lose the same positions, or the item numbers would no longer match
  // their listings.
  EXPECT_EQ(slots, (std::vector<uint64_t>{1, 2, 3}));
  EXPECT_EQ(items, (std::vector<uint64_t>{101, 102, 103}));
  ASSERT_EQ(ExpectUnregist(), 1u);
  // The request is taken and left without an answer, so the lock stays held; the next step has to
  // open it by hand before another trade can start.
  net().Withhold();
  EXPECT_TRUE(Locked());

  dm->AuctionData().IsRecvPkt = true;  // as a new login leaves it
  // One slot with one item in it is a full bag, so both equipment listings drop out, the list is
  // left empty and the message takes the place of a request.
  dm->inventoryData().UpdateInvenMaxCapacity(1);
  UISystem_MessagePanel::ShownHistory().clear();
  slots = {4, 5};
  items = {104, 105};
  panel->SendPkt_CancelRegistItem(slots, items, eAuctionUnregistType::ALLRECALL);
  EXPECT_EQ(Messages(), std::vector<std::string>{"ERRMSG_AUCTION_INVEN_FULL"});
  EXPECT_TRUE(slots.empty());
  net().ExpectNothingMore();
}

// A whole stack back is rebuilt from the reply, a repeated ability type
// replacing its value, with the period end of its table; part of a stack
// joins the item still in the bag and its lines are ignored.
TEST_F(ui_screens_auction_trade, AWithdrawnStackIsRebuiltOrJoinsTheItemStillInTheBag) {
  Bag({{201, 5001, 4}});
  Panel* panel = OpenPanel();
  ASSERT_NE(panel, nullptr);
  // The two listings take different ways back. Item 200 is not in the bag and has to be built from
  // the reply; item 201 is there with a stack of 4 and only grows.
  Listings({{1, 200, 1002, eNetAuctionType::RegistStepComplete}, {2, 201, 5001, eNetAuctionType::RegistStepComplete}});
  std::vector<uint64_t> slots{1, 2}, items{200, 201};
  panel->SendPkt_CancelRegistItem(slots, items, eAuctionUnregistType::RECALL);
  ASSERT_EQ(ExpectUnregist(), 1u);
  auto whole = Back(1, 200, 1002, 1);
  whole.Refine = 7;
  // Type 3 comes twice, with 10 and then 25. One entry must remain, holding 25 and not 35. The
  // enchant values are written as text and the minor one as a number, so both forms are read.
  whole.ItemJson = R"({"enchants":[{"type":3,"value":"10"},{"type":3,"value":"25"}],"minors":[{"type":5,"value":2}]})";
  net().Reply(kUnregist, whole);
  ASSERT_EQ(ExpectUnregist(), 2u);
  // Six come back to the four still held, which makes the stack of 10 checked below.
  auto part = Back(2, 201, 5001, 6);
  part.ItemJson = R"({"enchants":[{"type":3,"value":"99"}]})";
  net().Reply(kUnregist, part);

  const auto rebuilt = dm->inventoryData().GetInvenItem(200);
  ASSERT_NE(rebuilt, nullptr);
  EXPECT_EQ(rebuilt->RefineCount(), 7);
  ASSERT_NE(rebuilt->EnchantDatas(), nullptr);
  ASSERT_EQ(rebuilt->EnchantDatas()->size(), 1u);
  EXPECT_EQ(rebuilt->EnchantDatas()->at(0)->value, 25) << "replaced, not summed";
  // This is 61 days after the fixture's clock, at the same hour. The expected value moves with the
  // date set in SetUp, so the two must be changed together.
  EXPECT_EQ(rebuilt->PeriodEndTime(),
            runtime::DateTime(2027, 3, 1, 12, 0, 0, runtime::DateTimeKind::Utc).ToUnixSeconds());
  EXPECT_EQ(dm->inventoryData().GetInvenItem(201)->StackCount(), 10);
  EXPECT_TRUE(dm->AuctionData().SellItemDatas().empty());
  // Two listings came back in one run, which selects this text; a run of one listing ends with
  // MSG_AUCTION_COLLECT instead.
  EXPECT_EQ(Messages(), std::vector<std::string>{"MSG_AUCTION_COLLECT_ALL"});
}

// Proceeds of 100, 200 and 300: the revenue of the run, the balance of the
// last reply; a third refused leaves the two collected, estimated on top of
// the balance held.
TEST_F(ui_screens_auction_trade, AProceedsRunSumsItsRepliesAndAPartialOneEstimatesTheBalance) {
  EventSpy<cAuctionGetProceedsEvent> proceeds(eEventType::AUCTION_GET_PROCEEDS);
  // Both passes share the fixture and the spy, so messages, events and the balance are reset at
  // the top and the window is closed at the bottom. Without that the second pass would count the
  // first one's event too.
  for (bool thirdFails : {false, true}) {
    SCOPED_TRACE(thirdFails);
    UISystem_MessagePanel::ShownHistory().clear();
    proceeds.seen.clear();
    Feso(1'000);
    Panel* panel = OpenPanel();
    ASSERT_NE(panel, nullptr);
    Listings({{1, 101, 5001, eNetAuctionType::PurchaseStepComplete},
              {2, 102, 5001, eNetAuctionType::PurchaseStepComplete},
              {3, 103, 5001, eNetAuctionType::PurchaseStepComplete}});
    panel->SendPkt_GetProceeds({1, 2, 3});
    for (uint64_t slot : {1u, 2u, 3u}) {
      ASSERT_EQ(ExpectProceeds(), slot);
      const int64_t got = 100 * static_cast<int64_t>(slot);
      // The balances in the replies are 5,100, 5,200 and 5,300. A full run ends on 5,300. When the
      // third is refused the result is not 5,200 but the 1,000 held before plus the 100 and 200
      // collected, so 1,300.
      net().Reply(kProceeds, slot == 3 && thirdFails ? Paid(3, 0, 0, eNetResultType::FAIL_DB)
                                                      : Paid(slot, got, 5'000 + got));
    }
    // One event for the whole run, not one for each reply; its flag says whether every listing was
    // paid.
    ASSERT_EQ(proceeds.seen.size(), 1u);
    if (!thirdFails) {
      EXPECT_EQ(Messages(), std::vector<std::string>{"MSG_AUCTION_SALE_REVENUE"});
      EXPECT_EQ(dm->GetCurrencyCount(eNetCurrencyType::FESO_FREE), 5'300) << "the last reply's balance";
      EXPECT_TRUE(proceeds.seen[0].isAllRecvPkt);
      EXPECT_EQ(sound->played.back(), "SE SE_UI_AUCTION_SALE_SUCCESS");
      EXPECT_TRUE(dm->AuctionData().SellItemDatas().empty());
    } else {
      // Only the last message is compared here, since the refused reply may put its own text in
      // front of the revenue.
      EXPECT_EQ(Messages().back(), "MSG_AUCTION_SALE_REVENUE");
      EXPECT_EQ(dm->GetCurrencyCount(eNetCurrencyType::FESO_FREE), 1'000 + 300);
      EXPECT_FALSE(proceeds.seen[0].isAllRecvPkt);
      // Listing 3 was not paid and must stay, or the player could not collect it later.
      EXPECT_EQ(dm->AuctionData().SellItemDatas().size(), 1u);
    }
    UIManager::CloseWindowToHome(false);
    Tick(3);
  }
}

// Registration: its three refusals in order, the whole stack leaving the
// bag, part of a stack staying, and a refused reply changing nothing.
TEST_F(ui_screens_auction_trade, RegistrationRefusesInOrderAndAppliesOnlyASuccessfulReply) {
  Bag({{300, 5001, 8}, {301, 5001, 8}});
  dm->UpdateCurrency(eNetCurrencyType::VIS_FREE, 900, eNetCurrencyType::VIS_CHARGED, 0);
  Panel* panel = OpenPanel();
  ASSERT_NE(panel, nullptr);
  std::vector<std::tuple<uint64_t, uint64_t, int64_t, eNetAuctionType>> twenty;
  // A reference to the model's own list, so assigning to it sets how many listings the player has
  // without any packet. The entries are blank because only their number counts for this check.
  auto& own = dm->AuctionData().SellItemDatas();
  int calls = 0;
  int64_t seenStack = -1;
  // The stack is read inside the callback because the reply object is changed before it gets here:
  // the server sends what is left, and the caller receives what was put on sale.
  auto caller = [&](std::shared_ptr<sNetRecv_AuctionRegistT> r) {
    ++calls;
    seenStack = r->Stack;
  };
  // At the most and beyond it (the most lowered since) both refuse.
  for (size_t held : {20u, 21u}) {
    own.assign(held, cAuctionData::sSellSlotData{});
    UISystem_MessagePanel::ShownHistory().clear();
    // The count of 0 is wrong as well, yet only the listing limit is reported, which pins that
    // this check comes first.
    panel->SendPkt_RegistItem(300, 0, 10, caller);
    EXPECT_EQ(Messages(), std::vector<std::string>{"ERRMSG_AUCTION_SALE_MAX_COUNT"}) << held;
  }
  own.assign(19, cAuctionData::sSellSlotData{});
  UISystem_MessagePanel::ShownHistory().clear();
  // With 19 listings there is room for one more, so the count is judged next: 0 is too low and 101
  // is above the most a listing may hold. The bag has only 8 of the item, but the limit is the
  // text that is shown.
  panel->SendPkt_RegistItem(300, 0, 10, caller);
  panel->SendPkt_RegistItem(300, 101, 10, caller);
  EXPECT_EQ(Messages(), (std::vector<std::string>{"ERRMSG_AUCTION_LOW_SALE_QUANTITY", "ERRMSG_AUCTION_REGIST_MAX_COUNT"}));
  net().ExpectNothingMore();
  own.clear();

  panel->SendPkt_RegistItem(300, 8, 1'000, caller);
  auto sent = net().Expect<sNetSend_AuctionRegistT>(kRegist);
  ASSERT_NE(sent, nullptr);
  EXPECT_EQ(sent->Stack, 8);
  // The reply names a real item, a stack of 0 and a balance of 1. Applied by mistake, it would
  // empty the stack or change the 900 VIS, so the four checks below would catch it.
  sNetRecv_AuctionRegistT refused;
  refused.ResultType = eNetResultType::FAIL_DB;
  refused.ItemUid = 300;
  refused.VisFree = 1;
  net().Reply(kRegist, refused);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(dm->inventoryData().GetInvenItem(300)->StackCount(), 8);
  EXPECT_EQ(dm->GetCurrencyCount(eNetCurrencyType::VIS_FREE), 900);
  EXPECT_TRUE(dm->AuctionData().RegistedDatas().empty());

  sNetRecv_AuctionRegistT whole;
  whole.ResultType = eNetResultType::SUCCESS;
  whole.ItemUid = 300;
  // In a reply the stack means what is left in the bag. 0 removes the item, while the caller still
  // sees the 8 that were sent.
  whole.Stack = 0;
  whole.AuctionUid = 9;
  whole.VisFree = 850;
  whole.ExpireTime = runtime::DateTime::UtcNow().ToUnixSeconds() + 48 * 3600;
  panel->SendPkt_RegistItem(300, 8, 1'000, caller);
  ASSERT_NE(net().Expect<sNetSend_AuctionRegistT>(kRegist), nullptr);
  net().Reply(kRegist, whole);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(seenStack, 8) << "the caller reads the count put on sale";
  EXPECT_EQ(dm->inventoryData().GetInvenItem(300), nullptr);
  EXPECT_EQ(dm->GetCurrencyCount(eNetCurrencyType::VIS_FREE), 850);
  // A registered listing gets its timer entry from the reply alone, without the listings being
  // fetched again. Its expiry is 48 hours off, and the entry begins in the waiting state.
  ASSERT_NE(dm->AuctionData().FindAlarm(9), nullptr);
  EXPECT_EQ(dm->AuctionData().FindAlarm(9)->state, cAuctionData::eTimerState::WAIT);
  EXPECT_EQ(sound->played.back(), "SE SE_UI_AUCTION_SALE");

  // A copy of the first success, so the expiry and the VIS balance carry over and only the item,
  // the rest and the listing differ. Five of the eight go on sale, which leaves 3.
  auto part = whole;
  part.ItemUid = 301;
  part.Stack = 3;
  part.AuctionUid = 10;
  panel->SendPkt_RegistItem(301, 5, 1'000, caller);
  ASSERT_NE(net().Expect<sNetSend_AuctionRegistT>(kRegist), nullptr);
  net().Reply(kRegist, part);
  EXPECT_EQ(seenStack, 5);
  EXPECT_EQ(dm->inventoryData().GetInvenItem(301)->StackCount(), 3);

  // The server counts more left than the bag holds (a gain the bag missed):
  // its count stands, and the listing holds what was sent.
  auto more = whole;
  more.ItemUid = 301;
  more.Stack = 6;
  more.AuctionUid = 11;
  // The bag holds 3 and sends 2, so a plain subtraction would leave 1. The reply says 6, and 6 is
  // what the bag must show, while the caller is still told 2.
  panel->SendPkt_RegistItem(301, 2, 1'000, caller);
  ASSERT_NE(net().Expect<sNetSend_AuctionRegistT>(kRegist), nullptr);
  net().Reply(kRegist, more);
  EXPECT_EQ(dm->inventoryData().GetInvenItem(301)->StackCount(), 6);
  EXPECT_EQ(seenStack, 2);
}

// A lost reply gives the lock back, says so and asks for the own listings
// again: when the connection drops, and when the reply is overdue.
TEST_F(ui_screens_auction_trade, ALostReplyGivesTheLockBackAfterADropOrTheTimeOut) {
  Feso(1'000);
  Panel* panel = OpenPanel();
  ASSERT_NE(panel, nullptr);
  panel->SendPkt_BuyItem(false, 10, {1});
  ASSERT_EQ(ExpectPurchase(), 1u);
  net().Withhold();
  // Taken before the lock is given back, so that exactly one more request for the own listings can
  // be proved afterwards.
  const int32_t refreshes = dm->AuctionData().sellItemListRequests;
  Advance(1.2f);
  EXPECT_TRUE(Locked()) << "not yet overdue";
  // The wait is measured in real time, which is moved on its own here. The short advance after it
  // gives the running lock check its turn to see that the time is over; the same advance before
  // the jump left the lock in place.
  Clocks::AdvanceRealtime(auction_lock::kTimeOutSeconds);
  Advance(1.2f);
  EXPECT_FALSE(Locked());
  EXPECT_EQ(Messages().back(), "ERRMSG_AUCTION_ERROR_HAPPEN");
  EXPECT_EQ(dm->AuctionData().sellItemListRequests, refreshes + 1);

  // This also proves that the first lock really went: while it was held, a new purchase would have
  // been dropped and no request for listing 2 would go out.
  panel->SendPkt_BuyItem(false, 10, {2});
  ASSERT_EQ(ExpectPurchase(), 2u);
  EXPECT_TRUE(Locked());
  net().server().CloseGraceful();
  // The client learns of the closed connection only while it is being pumped. Real time is not
  // moved this time, so the lock goes because of the drop and not because the reply is overdue.
  ASSERT_TRUE(GameScript::PumpUntil([] { return !NetworkManager::inst().isConnectToGameServer(); }));
  Advance(1.2f);
  EXPECT_FALSE(Locked()) << "a dropped connection brings no reply";
}

// A reply that comes after the lock gave itself back is still the trade the
// server made: the purchase is handed over, its balances set and told.
TEST_F(ui_screens_auction_trade, APurchaseAnsweredAfterTheLockWentBackStillLandsAndIsTold) {
  Feso(1'000);
  Panel* panel = OpenPanel();
  ASSERT_NE(panel, nullptr);
  int handed = 0;
  panel->SendPkt_BuyItem(false, 300, {77}, [&](const Panel::Purchases& bought) { handed += bought.count(77); });
  ASSERT_EQ(ExpectPurchase(), 77u);
  // Withheld and not dropped: the request stays open at the server and can still be answered after
  // the lock has gone back.
  net().Withhold();
  Clocks::AdvanceRealtime(auction_lock::kTimeOutSeconds);
  Advance(1.2f);
  ASSERT_FALSE(Locked());
  ASSERT_EQ(Messages().back(), "ERRMSG_AUCTION_ERROR_HAPPEN");
  UISystem_MessagePanel::ShownHistory().clear();
  // The callback given with the request must have been kept through the time-out, or the purchase
  // would reach nobody. The balance becomes 700, which is 1,000 less the price of 300.
  net().Reply(kPurchase, Bought(77, false, 700));
  EXPECT_EQ(handed, 1);
  EXPECT_EQ(dm->GetCurrencyCount(eNetCurrencyType::FESO_FREE), 700);
  EXPECT_EQ(Messages(), std::vector<std::string>{"MSG_AUCTION_BUY_SUCCESS"});
  EXPECT_FALSE(Locked());
}

// The zone check: time left in the zone, then the weekly reset or the key
// window's end; missing rows refuse.
TEST_F(ui_screens_auction_trade, TheZoneCheckWeighsTheTimeLeftTheResetAndTheKeyWindows) {
  using runtime::DateTime;
  const auto at = [](int h, int m) { return DateTime(2026, 12, 30, h, m, 0, runtime::DateTimeKind::Utc); };
  const auto limitTime = [&](int64_t group, int64_t seconds) {
    auto e = std::make_shared<sNetMapLimitTimeInfoT>();
    e->GroupIdx = group;
    // The packet counts in milliseconds, while the cases below are written in seconds.
    e->BaseLimitTime = seconds * 1000;
    sNetRecv_NtfyMapLimitTimeInfoListT list;
    list.List = {e};
    dm->RecvPkt_NtfyMapLimitTimeInfoList(list);
  };
  struct Case {
    const char* what;
    int64_t map;
    eNetAreaType area;
    int64_t remainSeconds;  // < 0: no time entry for the zone
    DateTime now;
    bool allowed;
  };
  // The margin is ten minutes, and its edge differs by rule. Time left must be more than that: 600
  // s refuses and 601 s passes. Before the reset or a window's end exactly ten minutes is enough:
  // 4:50 passes and 4:51 refuses with a reset at 5:00. Map 901 has one window ending at 20:00 and
  // one at 23:00.
  const Case cases[] = {
      {"a field", 100, eNetAreaType::ZONE_FIELD, -1, at(12, 0), true},
      {"600 s left", 900, eNetAreaType::ZONE_LIMIT, 600, at(12, 0), false},
      {"601 s left, reset far", 900, eNetAreaType::ZONE_LIMIT, 601, at(12, 0), true},
      {"reset in 9 min", 900, eNetAreaType::ZONE_LIMIT, 5000, at(4, 51), false},
      {"reset in 10 min", 900, eNetAreaType::ZONE_LIMIT, 5000, at(4, 50), true},
      {"not weekly", 904, eNetAreaType::ZONE_LIMIT, 5000, at(4, 51), true},
      {"first window ends in 9 min", 901, eNetAreaType::ZONE_LIMIT, -1, at(19, 51), false},
      {"second window", 901, eNetAreaType::ZONE_LIMIT, -1, at(21, 5), true},
      {"second window ends in 9 min", 901, eNetAreaType::ZONE_LIMIT, -1, at(22, 51), false},
      {"window past midnight", 902, eNetAreaType::ZONE_LIMIT, -1, at(23, 30), true},
      {"no key row", 903, eNetAreaType::ZONE_LIMIT, -1, at(12, 0), false},
      {"no map row", 999, eNetAreaType::ZONE_LIMIT, -1, at(12, 0), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one model, so the area and the map are set anew for each. A negative time
    // sends no entry, which leaves the key windows or the missing rows to decide.
    dm->SetCurMapAreaType(c.area);
    dm->curMapIndexEvent().SetValue(c.map);
    if (c.remainSeconds >= 0) limitTime(c.map == 900 ? 70 : 74, c.remainSeconds);
    EXPECT_EQ(IsAuctionTradeTime(*dm, c.now, 10), c.allowed);
  }

  // Every trade asks it just before it sends.
  Feso(1'000);
  Panel* panel = OpenPanel();
  ASSERT_NE(panel, nullptr);
  dm->SetCurMapAreaType(eNetAreaType::ZONE_LIMIT);
  // Map 903 is the one without a key row in the cases above, so it refuses at any hour and the
  // outcome does not hang on the clock.
  dm->curMapIndexEvent().SetValue(903);
  UISystem_MessagePanel::ShownHistory().clear();
  panel->SendPkt_BuyItem(false, 10, {1});
  panel->SendPkt_GetProceeds({1});
  // Two copies of one text, one for each trade. The purchase is affordable and its list is not
  // empty, so the zone is what stops it.
  EXPECT_EQ(Messages(), (std::vector<std::string>(2, "MSG_AUCTION_CANNOT_USE_TIME_INSTANCE")));
  net().ExpectNothingMore();
  EXPECT_FALSE(Locked());
}

// One table answers every refused reply, by trade and code.
TEST_F(ui_screens_auction_trade, RefusedRepliesAreAnsweredByTradeAndCode) {
  using R = eNetResultType;
  using T = eAuctionTrade;
  struct Case {
    T trade;
    R code;
    eAuctionUnregistType kind;
    bool home, time, refresh, summary;
    std::string_view message;
  };
  const auto U = eAuctionUnregistType::RECALL;
  // The kind matters where a single recall and a recall-all part ways for the same code: the
  // latter gets a text, a refresh and a summary, the former none. FAIL_DB stands for a code with
  // no row of its own and shows what each trade falls back to. An empty message means the table
  // supplies no text.
  const Case cases[] = {
      {T::Regist, R::AUCTION_EMERGENCY_CLOSE, U, true, false, false, false, ""},
      {T::Regist, R::AUCTION_TIME_IS_RUNNING_OUT, U, false, true, false, false, ""},
      {T::Regist, R::AUCTION_ALREADY_SOLD, U, false, false, false, false, ""},
      {T::Unregist, R::AUCTION_FAIL_UNREGIST_STEP_1, eAuctionUnregistType::ALLRECALL, false, false, true, true, "UI_AUCTION_FAIL_COLLECT"},
      {T::Unregist, R::AUCTION_FAIL_UNREGIST_STEP_1, U, false, false, false, false, ""},
      {T::Unregist, R::AUCTION_ALREADY_SOLD, U, false, false, true, true, "ERRMSG_AUCTION_BUY_FAIL_NO_ITEM"},
      {T::Unregist, R::AUCTION_TIME_IS_RUNNING_OUT, U, false, true, true, true, ""},
      {T::Unregist, R::AUCTION_EMERGENCY_CLOSE, U, true, false, false, false, ""},
      {T::Unregist, R::FAIL_DB, U, false, false, true, true, ""},
      {T::Purchase, R::AUCTION_ITEM_NOT_REGIST, U, false, false, false, false, "ERRMSG_AUCTION_NOT_REGIST_ITEM"},
      {T::Purchase, R::AUCTION_TIME_IS_RUNNING_OUT, U, false, true, false, false, ""},
      {T::Purchase, R::FAIL_DB, U, false, false, false, false, ""},
      {T::Proceeds, R::AUCTION_EMERGENCY_CLOSE, U, true, false, false, false, ""},
      {T::Proceeds, R::AUCTION_TIME_IS_RUNNING_OUT, U, false, true, false, false, ""},
      {T::Proceeds, R::FAIL_DB, U, false, false, false, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.trade)) + " " + std::to_string(static_cast<int>(c.code)));
    const AuctionFailure f = AuctionFailureOf(c.trade, c.code, c.kind);
    EXPECT_EQ(f.closeToHome, c.home);
    EXPECT_EQ(f.timeMessage, c.time);
    EXPECT_EQ(f.refreshSellList, c.refresh);
    EXPECT_EQ(f.summary, c.summary);
    EXPECT_EQ(f.message, c.message);
  }
}


// --- The confirmation popup ---------------------------------------------------------------------------------

using Confirm = UIPopup_AuctionTransactionItemInfo;

// Opens the popup just below and exactly at the fee. The total of 1,000 gives a fee of 2,000, so
// 1,999 VIS is too little and 2,000 is enough. Below it the confirm button answers with a message,
// sends nothing and leaves the popup open. The first popup is closed by hand so that the second
// pass opens a new one with the other balance.
TEST_F(ui_screens_auction_trade, TheRegistrationFeeTurnsRedBelowItsVisAndThenRefuses) {
  ASSERT_NE(OpenPanel(), nullptr);
  auto item = std::make_shared<cItemData>(uint64_t{900}, int64_t{5001}, int64_t{3});
  for (auto [vis, red] : {std::pair{int64_t{1999}, true}, std::pair{int64_t{2000}, false}}) {
    dm->UpdateCurrency(eNetCurrencyType::VIS_FREE, vis, eNetCurrencyType::VIS_CHARGED, 0);
    // The arguments are read by position: the kind of trade, the item, the number, the unit price
    // and the total. The unit price is handed over as finished text, since 1,000 over 3 has no
    // exact value to pass on.
    auto* popup = Open<Confirm>(engine::AnyList{engine::Any(eAuctionType::SELL), engine::Any(item), engine::Any(uint64_t{900}),
                                                engine::Any(std::string("333.33")), engine::Any(int64_t{1000})});
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Text(popup->_txtRegistFee.Get()), "2,000") << "the total times the fee value";
    EXPECT_EQ(popup->FeeLacking(), red) << vis;
    EXPECT_EQ(Text(popup->_txtUnitPrice.Get()), "333.33") << "a stackable item shows its unit price";
    EXPECT_TRUE(Shown(popup->_txtUnitPrice.Get()));
    EXPECT_FALSE(Shown(popup->_txtBuyPrice.Get()));
    if (red) {
      Press(popup->_btnConfirm.Get());
      EXPECT_EQ(Messages(), std::vector<std::string>{"ERRMSG_AUCTION_FEE_VIS_LACK"});
      EXPECT_TRUE(popup->IsShow()) << "the popup stays";
      net().ExpectNothingMore();
      UIManager::CloseWindow<Confirm>(false);
      Tick(3);
      UISystem_MessagePanel::ShownHistory().clear();
    }
  }
}

// Follows one purchase from the popup's button to every place it leaves a trace: the bag, the
// completion event, the trade history and the message. The item shown has no uid before the trade;
// 4242 is given by the reply, and the bag entry is made under it.
TEST_F(ui_screens_auction_trade, AConfirmedPurchasePutsTheItemInTheBagAndRecordsTheTrade) {
  Feso(500);
  Bag({}, 300);
  ASSERT_NE(OpenPanel(), nullptr);
  EventSpy<cAuctionCompleteBuyEvent> bought(eEventType::AUCTION_COMPLETE_BUY);
  auto item = std::make_shared<cItemData>(uint64_t{0}, int64_t{5001}, int64_t{4});
  // A purchase passes its total directly after the listing number, with no unit price text between
  // them as a sale has. The position of the last argument therefore depends on the kind.
  auto* popup = Open<Confirm>(engine::AnyList{engine::Any(eAuctionType::BUY), engine::Any(item), engine::Any(uint64_t{61}),
                                              engine::Any(int64_t{300})});
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(Text(popup->_txtBuyPrice.Get()), "300");
  EXPECT_FALSE(Shown(popup->_txtRegistFee.Get()));
  Press(popup->_btnConfirm.Get());
  EXPECT_EQ(ExpectPurchase(), 61u);
  auto reply = Bought(61, false, 200);
  reply.Item->Uid = 4242;
  reply.Item->Idx = 5001;
  reply.Item->Stack = 4;
  net().Reply(kPurchase, reply);
  Tick(3);
  const auto held = dm->inventoryData().GetInvenItem(4242);
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(held->StackCount(), 4);
  ASSERT_EQ(bought.seen.size(), 1u);
  EXPECT_EQ(bought.seen[0].slotUid, 61u);
  ASSERT_EQ(dm->AuctionData().TransactionDatas().size(), 1u);
  EXPECT_EQ(dm->AuctionData().TransactionDatas()[0].price, 300);
  // The fee is recorded beside the price, not taken out of it: 300 gives 600, the same factor of
  // two as in the fee test above.
  EXPECT_EQ(dm->AuctionData().TransactionDatas()[0].fee, 600);
  EXPECT_FALSE(popup->IsShow());
  EXPECT_EQ(Messages(), std::vector<std::string>{"MSG_AUCTION_BUY_SUCCESS"});
}

// Selling a finished listing again registers what came back, only when all of it did.
TEST_F(ui_screens_auction_trade, AResaleRegistersAgainOnlyWhenTheWholeStackCameBack) {
  // All five back leads on to a new registration; four of five stops there with a message. The
  // passes share one fixture, so bag, listing and VIS are laid out again, while the window stays
  // open from the first pass.
  for (auto [back, again] : {std::pair{int64_t{5}, true}, std::pair{int64_t{4}, false}}) {
    Bag({}, 300);
    Listings({{71, 7100, 5001, eNetAuctionType::RegistStepComplete}});
    dm->UpdateCurrency(eNetCurrencyType::VIS_FREE, 100000, eNetCurrencyType::VIS_CHARGED, 0);
    if (!IsOpen<Panel>()) { ASSERT_NE(OpenPanel(), nullptr); }
    auto item = std::make_shared<cItemData>(uint64_t{7100}, int64_t{5001}, int64_t{5});
    auto* popup = Open<Confirm>(engine::AnyList{engine::Any(eAuctionType::RESELL), engine::Any(item), engine::Any(uint64_t{71}),
                                                engine::Any(std::string("20")), engine::Any(int64_t{100})});
    ASSERT_NE(popup, nullptr);
    Press(popup->_btnConfirm.Get());
    EXPECT_EQ(ExpectUnregist(), 71u);
    // The take-back must be answered first: the registration names the item by its uid in the bag,
    // and it is not there before this reply.
    net().Reply(kUnregist, Back(71, 7100, 5001, back));
    Tick(3);
    if (again) {
      auto sent = net().Expect<sNetSend_AuctionRegistT>(kRegist);
      ASSERT_NE(sent, nullptr);
      EXPECT_EQ(sent->ItemUid, 7100u);
      EXPECT_EQ(sent->Stack, 5);
      sNetRecv_AuctionRegistT r;
      r.ResultType = eNetResultType::SUCCESS;
      r.AuctionUid = 72;
      r.ItemUid = 7100;
      // Nothing is left in the bag, because the whole stack went out again. The new listing gets
      // its own number, 72, and does not reuse 71.
      r.Stack = 0;
      r.ExpireTime = runtime::DateTime::UtcNow().ToUnixSeconds() + 86400;
      net().Reply(kRegist, r);
      Tick(3);
      const auto& listings = dm->AuctionData().SellItemDatas();
      EXPECT_TRUE(std::any_of(listings.begin(), listings.end(), [](const auto& l) { return l.slotUid == 72; }));
    } else {
      net().ExpectNothingMore();
      EXPECT_EQ(Messages().back(), "ERRMSG_AUCTION_REREGIST_FAIL");
    }
    EXPECT_FALSE(popup->IsShow());
    UISystem_MessagePanel::ShownHistory().clear();
  }
}

// The rows are filled by index, and the index ends the text key: name 2 asks for the key ending in
// 2, rate 0 for the one ending in 0. The popup opens without the auction window behind it.
TEST_F(ui_screens_auction_trade, TheFeePopupNamesEachGuildRow) {
  auto* popup = Open<UIPopup_AuctionTaxInfo>();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(Text(popup->_txtGuildNames[2].Get()), "UI_AUCTION_POPUP_FEE_INFO_TEMP_2");
  EXPECT_EQ(Text(popup->_txtTaxRates[0].Get()), "UI_AUCTION_POPUP_FEE_INFO_TAX_0");
}

}  // namespace
}  // namespace screentest

namespace screentest {
namespace {

using namespace VORN;
using namespace VORN::NetPacket;

// The window's requests to the side servers, over real HTTPS: the own
// listings at every opening, the bookmarks once per window.
class ui_screens_auction_browse : public AuctionHttpsBed {
 protected:
  // Sets what the server will say to the next request for the own listings; nothing is sent by
  // this call. The state is the one thing that varies, as it decides whether the alarm mark has a
  // reason to be on.
  void AnswerListings(eNetAuctionType state) {
    C2AU::sNetRecv_AuctionMySellListT r;
    r.ResultType = eNetResultType::SUCCESS;
    auto g = std::make_shared<sNetAuctionSimpleT>();
    g->AuctionUid = 3;
    g->ItemIdx = 5001;
    g->ExpireTime = runtime::DateTime::UtcNow().ToUnixSeconds() + 3600;
    g->AuctionType = state;
    r.GoodsList.Items().push_back(g);
    Answer("/AuctionMySellList", r);
  }
};

// Both answers are set up before the window opens, since opening sends the requests at once. The
// replies come over a real connection, so each result is waited for and not read after a fixed
// number of frames.
TEST_F(ui_screens_auction_browse, OpeningAsksForTheListingsEachTimeAndTheBookmarksOnce) {
  C2WB::sNetRecv_BookMarkListT marks;
  marks.ResultType = eNetResultType::SUCCESS;
  // The middle part is not a number and has to be skipped without losing the 9 behind it, so two
  // bookmarks remain in their order.
  marks.Data = "7,x,9";
  Answer("/BookMarkList", marks);
  AnswerListings(eNetAuctionType::PurchaseStepComplete);
  auto* panel = Open<UIPanel_AuctionMain>();
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(GameScript::PumpUntil([&] { return Shown(panel->_imgAlarmNotice.Get()); }))
      << "a sold listing turns the sell tab's mark on";
  const auto& bookmarks = dm->AuctionData().BookmarkIdxs();
  ASSERT_TRUE(GameScript::PumpUntil([&] { return bookmarks.size() == 2; }));
  EXPECT_EQ(bookmarks[0].itemIdx, 7);
  EXPECT_EQ(bookmarks[1].itemIdx, 9);

  UIManager::CloseWindow<UIPanel_AuctionMain>(false);
  Tick(3);
  // The condition is never true, so this pumps for the full 200 ms and its result is ignored. It
  // gives an unwanted save the time to reach the server before the count is read.
  GameScript::PumpUntil([] { return false; }, std::chrono::milliseconds(200));
  EXPECT_EQ(https_->Requests("/BookMarkSave"), 0u) << "the list as it came was saved back unchanged";
  // Changed before the window opens again, so the second request finds a listing that is still on
  // sale and the mark has to go off.
  AnswerListings(eNetAuctionType::RegistStepComplete);
  panel = Open<UIPanel_AuctionMain>();
  ASSERT_TRUE(GameScript::PumpUntil([&] { return https_->Requests("/AuctionMySellList") == 2; }));
  // The request count rises before the reply has been worked in, so the mark is read only after
  // another wait.
  GameScript::PumpUntil([] { return false; }, std::chrono::milliseconds(200));
  EXPECT_FALSE(Shown(panel->_imgAlarmNotice.Get())) << "nothing waits for the player now";
  EXPECT_EQ(https_->Requests("/BookMarkList"), 1u) << "not again for the same window";
}


// --- The sell tab and registration ------------------------------------------------------------------

using Keypad = AuctionRegistKeypad;
using KField = AuctionRegistKeypad::eField;

// --- The keypad, alone ------------------------------------------------------------------------------------

struct KeyStep {
  char key;  // '0'-'9' a digit, 'p' price field, 'c' count field, '-', '+', 'r' reset, 'e' erase
  // Both numbers are compared after every key, also the one the key should not touch, so a digit
  // that lands in the wrong field is caught.
  int64_t price;
  int64_t count;
};

// A character without a key of its own does nothing, so a typing slip in the step table would show
// as a wrong number at that step.
void KeypadPress(Keypad& k, char key) {
  if (key >= '0' && key <= '9')
    k.Digit(key - '0');
  else if (key == 'p')
    k.TapPrice();
  else if (key == 'c')
    k.TapCount();
  else if (key == '-')
    k.Minus();
  else if (key == '+')
    k.Plus();
  else if (key == 'r')
    k.Reset();
  else if (key == 'e')
    k.Erase();
}

// All steps run on one keypad, each starting from the numbers the one before left, so a step
// cannot be moved or taken out alone. The minimum of 100 is not enforced while digits are typed,
// only when erasing, stepping down or leaving the field: 50 may stand, but 50 and then a tap on
// the count gives 100.
TEST(auction_regist_keypad, TypesReplacesAppendsAndClampsAsTheFieldsSay) {
  Keypad k;
  k.lowPrice = 100;
  k.highPrice = 1'000'000;
  k.countLimit = 10;
  // UpdateRegistCnt writes to the field that is selected, so the selection comes before the value
  // each time. The order here ends on the price, which is where the first digits are meant to go.
  k.selected = KField::Count;
  k.UpdateRegistCnt(3, false, false);
  k.selected = KField::Price;
  k.UpdateRegistCnt(1000, false, false);
  k.isFirstTouchPrice = true;
  const KeyStep steps[] = {
      {'5', 5, 3},      // the first digit replaces, and stands below the minimum while typing
      {'0', 50, 3},     // later digits append
      {'e', 0, 3},      // erased to 5, below the minimum: 0
      {'1', 1, 3},      {'2', 12, 3}, {'3', 123, 3}, {'4', 1234, 3},
      {'e', 123, 3},    // loses its last digit
      {'-', 100, 3},    // less the minimum, lifted back to it
      {'+', 200, 3},
      {'r', 0, 3},
      {'5', 5, 3},      // reset does not make the next digit replace: 0 then 5
      {'0', 50, 3},
      {'c', 100, 3},    // leaving the price field lifts 50 to the minimum
      {'7', 100, 7},    // first touch of the count replaces
      {'1', 100, 10},   // 71 is beyond the count's limit
      {'e', 100, 0},    // 10 or less erases to 0
      {'p', 100, 1},    // an empty count becomes 1 when the price field is tapped
      {'9', 9, 1},      {'9', 99, 1}, {'9', 999, 1}, {'9', 9999, 1}, {'9', 99999, 1}, {'9', 999999, 1},
      {'9', 1'000'000, 1},  // capped at the highest price
  };
  for (const KeyStep& s : steps) {
    KeypadPress(k, s.key);
    EXPECT_EQ(k.price, s.price) << "after '" << s.key << "'";
    EXPECT_EQ(k.count, s.count) << "after '" << s.key << "'";
  }
}

TEST(auction_regist_keypad, TextsComeFromTheNumbers) {
  struct Case {
    int64_t price, count;
    const char* unit;
  };
  // A fraction shows two digits and a whole result none: 100 over 3 is 33.33, 90 over 3 is 30. A
  // count of 0 gives the text 0 and not a division by zero.
  for (const Case& c : {Case{100, 3, "33.33"}, Case{90, 3, "30"}, Case{100, 0, "0"}, Case{1'000'000, 4, "250,000"}}) {
    Keypad k;
    k.price = c.price;
    k.count = c.count;
    EXPECT_EQ(k.UnitPriceText(), c.unit) << c.price << " / " << c.count;
  }
  Keypad k;
  // The text stops at eight nines and adds a plus, while the number itself keeps its value. One
  // less is still shown in full, so the limit belongs to the plain form. Counts take no thousands
  // separators, unlike prices.
  k.count = 100'000'000;
  EXPECT_EQ(k.CountText(), "99999999+") << "only a text";
  k.count = 99'999'999;
  EXPECT_EQ(k.CountText(), "99999999");
  k.lowestUnit = 1.5;
  k.count = 2;
  EXPECT_EQ(k.LowestTimesCountText(), "3");
  EXPECT_EQ(AuctionMoneyText(1.5), "1.50");
  EXPECT_EQ(AuctionMoneyText(2.0), "2");
  // Rounded at the second decimal and not cut off: 1234.567 becomes .57.
  EXPECT_EQ(AuctionMoneyText(1234.567), "1,234.57");
}

// --- The tab ------------------------------------------------------------------------------------------------

constexpr uint16_t kUnregistSend = 4001, kProceedsSend = 4003;

// Works with two servers at once: the listings, prices and history come over HTTPS, the trades
// over the game connection. Answers for HTTPS are laid out before the step that asks; game
// requests are taken and answered after it. OpenSellTab must run before a test uses `panel`, which
// is null until then.
class ui_screens_auction_sell : public AuctionHttpsBed {
 protected:
  void SeedTables() override {
    AuctionHttpsBed::SeedTables();
    TableManager::SetCustomMapBasicTables();
  }
  void SetUp() override {
    AuctionHttpsBed::SetUp();
    clocks.SetUtc(runtime::DateTime(2026, 12, 30, 12, 0, 0, runtime::DateTimeKind::Utc));
    EnterField();
    UISystem_MessagePanel::ShownHistory().clear();
    // The number says how many arguments a text shows. An echoed text reads as its key with the
    // arguments in brackets, such as HOUR[23|5] for two; with 0 it is the bare key. This lets a
    // test check the values handed to a text and not only which text was chosen.
    EchoStrings({"UI_AUCTION_SALE_STATE_ON_SALE"}, 1);
    EchoStrings({"UI_CASH_SHOP_TEMPORARY_LIMIT_DAY", "UI_CASH_SHOP_TEMPORARY_LIMIT_HOUR"}, 2);
    EchoStrings({"UI_CASH_SHOP_TEMPORARY_LIMIT_MINUTE"}, 1);
    EchoStrings({"UI_AUCTION_SALE_STATE_WAITING", "UI_CASH_SHOP_TEMPORARY_LIMIT_SECOND", "UI_AUCTION_FAIL_SELL"}, 0);
  }
  void Bag(std::initializer_list<std::tuple<uint64_t, int64_t, int64_t>> items, int32_t capacity = 300) {
    PushAuctionBag(net(), *dm, items, capacity);
  }
  // An own listing as the auction server lists it.
  static std::shared_ptr<sNetAuctionSimpleT> Own(uint64_t slot, eNetAuctionType state, int64_t expireIn, int64_t price = 100,
                                                 int64_t tax = 0) {
    auto g = std::make_shared<sNetAuctionSimpleT>();
    g->AuctionUid = slot;
    // The item's uid is the listing's number plus 100, so a test can tell which of the two a
    // request carried: listing 1 belongs to item 101.
    g->ItemUid = slot + 100;
    g->ItemIdx = 5001;
    g->IsMine = true;
    g->Stack = 1;
    g->Price = price;
    g->Tax = tax;
    // Counted from the fixed clock. A negative value makes a listing that has already ended, which
    // is how the tests get a row that can be sold again or recalled.
    g->ExpireTime = runtime::DateTime::UtcNow().ToUnixSeconds() + expireIn;
    g->AuctionType = state;
    return g;
  }
  // Opens the window and its sell tab with these listings.
  UIEntry_AuctionSellList* OpenSellTab(std::initializer_list<std::shared_ptr<sNetAuctionSimpleT>> goods) {
    C2AU::sNetRecv_AuctionMySellListT listings;
    listings.ResultType = eNetResultType::SUCCESS;
    for (const auto& g : goods) listings.GoodsList.push_back(g);
    // The answer has to be in place before the window opens, because the opening itself asks for
    // it. The first request is waited for before the answer is set again and the tab is switched,
    // so the two fetches do not mix.
    AnswerOpening(listings);
    panel = Open<UIPanel_AuctionMain>();
    EXPECT_NE(panel, nullptr);
    if (!panel) return nullptr;
    EXPECT_TRUE(WaitRequests("/AuctionMySellList", 1));
    // Without listings the tab asks for them again as it opens.
    Answer("/AuctionMySellList", listings);
    panel->_tglSell->SetIsOn(true);
    Tick(3);
    auto* sell = panel->_sellList.Get();
    EXPECT_TRUE(sell && Shown(sell));
    return sell;
  }
  // Reads the arguments the list was set up with, so it gives all rows in their order, also those
  // scrolled out of view. Rows whose first argument is not a listing are passed over.
  static std::vector<uint64_t> RowSlots(UIEntry_AuctionSellList* sell) {
    std::vector<uint64_t> out;
    for (auto& row : sell->_sellItems->ItemSetupArgList()) {
      cAuctionData::sSellSlotData d;
      if (!row.empty() && row[0].TryGet(d)) out.push_back(d.slotUid);
    }
    return out;
  }
  // Looks only through the rows that exist on screen, so a listing scrolled out of view gives null
  // even though RowSlots reports it. Look a row up again after a redraw: a row object may by then
  // show another listing.
  static UISlot_AuctionSellItem* Row(UIEntry_AuctionSellList* sell, uint64_t slot) {
    for (const auto& c : sell->_sellItems->ViewItemList())
      if (auto* r = dynamic_cast<UISlot_AuctionSellItem*>(c.Get()); r && r->Data().slotUid == slot) return r;
    return nullptr;
  }
  // Buttons are shown and hidden through the group around them, so the parent's own switch is
  // read. The button itself may stay active while its group is off.
  static bool GroupShown(const engine::Component* button) {
    return button && button->transform()->parent()->gameObject()->activeSelf();
  }
  static std::vector<std::string> Messages() {
    Tick(3);
    const auto& h = UISystem_MessagePanel::ShownHistory();
    return {h.begin(), h.end()};
  }
  UIPanel_AuctionMain* panel = nullptr;
};

TEST_F(ui_screens_auction_sell, ListingsShowTheirStateSoldFirstThenByExpiry) {
  Bag({});
  // Sold ones lead, 5 with 10 seconds left before 2 with 50 hours. The rest follow by their end: 4
  // at 30 seconds, 6 at 40 seconds, 3 after 23 hours and 1 after 30. Listing 6 has a purchase
  // under way and sorts with the unsold.
  auto* sell = OpenSellTab({Own(1, eNetAuctionType::RegistStepComplete, 30 * 3600),
                            Own(2, eNetAuctionType::PurchaseStepComplete, 50 * 3600, 1000, 50),
                            Own(3, eNetAuctionType::RegistStepComplete, 23 * 3600 + 5 * 60),
                            Own(4, eNetAuctionType::RegistStepComplete, 30),
                            Own(5, eNetAuctionType::PurchaseStepComplete, 10, 2000, 100),
                            Own(6, eNetAuctionType::PurchaseStep1, 40)});
  ASSERT_NE(sell, nullptr);
  EXPECT_EQ(RowSlots(sell), (std::vector<uint64_t>{5, 2, 4, 6, 3, 1})) << "sold first, then the earlier expiry";
  // The sum of what will be paid, with the tax taken off: 1,000 less 50 and 2,000 less 100 make
  // 950 and 1,900.
  EXPECT_EQ(Text(sell->_txtTotalSellPrice.Get()), "2,850");
  EXPECT_FALSE(sell->_btnRecvAll->IsDisabledState());
  EXPECT_TRUE(sell->_btnReCallAll->IsDisabledState()) << "nothing has ended";

  struct Case {
    uint64_t slot;
    const char* period;
  };
  // The three stand for the ways an unsold listing reads: 30 hours left is shown as waiting, 23
  // hours and 5 minutes as on sale with both numbers, and half a minute as on sale with the
  // seconds text, which takes no number.
  for (const Case& c : {Case{1, "UI_AUCTION_SALE_STATE_WAITING"},
                        Case{3, "UI_AUCTION_SALE_STATE_ON_SALE[UI_CASH_SHOP_TEMPORARY_LIMIT_HOUR[23|5]]"},
                        Case{4, "UI_AUCTION_SALE_STATE_ON_SALE[UI_CASH_SHOP_TEMPORARY_LIMIT_SECOND]"}}) {
    auto* row = Row(sell, c.slot);
    ASSERT_NE(row, nullptr) << c.slot;
    EXPECT_EQ(Text(row->_txtPeriod.Get()), c.period) << c.slot;
    EXPECT_TRUE(GroupShown(row->_btnCancel.Get())) << c.slot;
    EXPECT_FALSE(GroupShown(row->_btnSaleComplete.Get())) << c.slot;
  }
  auto* sold = Row(sell, 2);
  ASSERT_NE(sold, nullptr);
  EXPECT_EQ(Text(sold->_txtSoldPrice.Get()), "950");
  EXPECT_TRUE(Shown(sold->_imgAlarmNotice.Get()));
  EXPECT_TRUE(GroupShown(sold->_btnSaleComplete.Get()));
  // A listing stopped in the middle of a purchase is neither for sale nor sold. It shows the
  // failure notice and must not offer a cancel.
  auto* broken = Row(sell, 6);
  ASSERT_NE(broken, nullptr);
  EXPECT_EQ(Text(broken->_txtNotice.Get()), "UI_AUCTION_FAIL_SELL");
  EXPECT_FALSE(GroupShown(broken->_btnCancel.Get()));

  // The button looks disabled but still takes the press and explains itself with a message,
  // without sending anything.
  Press(sell->_btnReCallAll.Get());
  EXPECT_EQ(Messages().back(), "MSG_AUCTION_NO_ITEM_COLLECT");
  net().ExpectNothingMore();

  // Receive-all collects the sold ones in list order.
  Press(sell->_btnRecvAll.Get());
  int64_t balance = 0;
  for (auto [slot, got] : {std::pair{uint64_t{5}, int64_t{1900}}, std::pair{uint64_t{2}, int64_t{950}}}) {
    auto sent = net().Expect<C2S::sNetSend_AuctionGetProceedsT>(kProceedsSend);
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->AuctionUid, slot);
    // Each reply states the whole balance, so the sums are carried along: 1,900 after the first
    // and 2,850 after the second, which is the total the tab had promised.
    balance += got;
    C2S::sNetRecv_AuctionGetProceedsT paid;
    paid.ResultType = eNetResultType::SUCCESS;
    paid.AuctionUid = slot;
    paid.GetFesoFree = got;
    paid.FesoFree = balance;
    net().Reply(kProceedsSend, paid);
  }
  Tick(3);
  EXPECT_EQ(RowSlots(sell), (std::vector<uint64_t>{4, 6, 3, 1})) << "the collected ones leave the tab";
  EXPECT_EQ(Text(sell->_txtTotalSellPrice.Get()), "0");
  EXPECT_TRUE(sell->_btnRecvAll->IsDisabledState());
}

TEST_F(ui_screens_auction_sell, AnEndedListingOffersSellingAgainAndRecallAllTakesItBack) {
  Bag({});
  auto* sell = OpenSellTab({Own(1, eNetAuctionType::RegistStepComplete, -60), Own(2, eNetAuctionType::RegistStepComplete, 3600)});
  ASSERT_NE(sell, nullptr);
  auto* ended = Row(sell, 1);
  ASSERT_NE(ended, nullptr);
  EXPECT_TRUE(GroupShown(ended->_btnReRegist.Get()));
  EXPECT_FALSE(GroupShown(ended->_btnCancel.Get()));
  EXPECT_FALSE(sell->_btnReCallAll->IsDisabledState());
  // Neither listing is sold, so there is nothing to receive and the answer is a message.
  // Recall-all then picks only the ended one; listing 2 is still running and stays in the tab.
  Press(sell->_btnRecvAll.Get());
  EXPECT_EQ(Messages().back(), "ERRMSG_AUCTION_SALE_NOT_REVENUE");
  Press(sell->_btnReCallAll.Get());
  auto sent = net().Expect<C2S::sNetSend_AuctionUnregistT>(kUnregistSend);
  ASSERT_NE(sent, nullptr);
  EXPECT_EQ(sent->AuctionUid, 1u);
  C2S::sNetRecv_AuctionUnregistT back;
  back.ResultType = eNetResultType::SUCCESS;
  back.AuctionUid = 1;
  back.ItemUid = 101;
  back.ItemIdx = 5001;
  back.Stack = 1;
  net().Reply(kUnregistSend, back);
  Tick(3);
  EXPECT_EQ(RowSlots(sell), (std::vector<uint64_t>{2})) << "the tab redraws on the take-back";
  EXPECT_NE(dm->inventoryData().GetInvenItem(101), nullptr);
}

// Each row's own buttons act on that row's listing: collect sends its
// proceeds request, cancel opens its confirmation, sell again opens the
// registration, recall takes it back.
TEST_F(ui_screens_auction_sell, EachRowsButtonsActOnItsOwnListing) {
  Bag({});
  auto* sell = OpenSellTab({Own(1, eNetAuctionType::RegistStepComplete, -60),
                            Own(2, eNetAuctionType::PurchaseStepComplete, 3600, 1000, 50),
                            Own(3, eNetAuctionType::RegistStepComplete, 3600),
                            Own(4, eNetAuctionType::PurchaseStepComplete, 7200, 500, 20)});
  ASSERT_NE(sell, nullptr);

  ASSERT_NE(Row(sell, 4), nullptr);
  // Listing 2 is sold as well and stands above this one, so a button tied to the first sold row,
  // or to all of them, would send the wrong number here.
  Press(Row(sell, 4)->_btnSaleComplete.Get());
  auto proceeds = net().Expect<C2S::sNetSend_AuctionGetProceedsT>(kProceedsSend);
  ASSERT_NE(proceeds, nullptr);
  EXPECT_EQ(proceeds->AuctionUid, 4u);
  C2S::sNetRecv_AuctionGetProceedsT paid;
  paid.ResultType = eNetResultType::SUCCESS;
  paid.AuctionUid = 4;
  // The price of 500 less the tax of 20.
  paid.GetFesoFree = 480;
  paid.FesoFree = 480;
  net().Reply(kProceedsSend, paid);
  Tick(3);
  EXPECT_EQ(RowSlots(sell), (std::vector<uint64_t>{2, 1, 3})) << "the collected listing leaves the tab";
  EXPECT_EQ(dm->GetCurrencyCount(eNetCurrencyType::FESO_FREE), 480);

  ASSERT_NE(Row(sell, 3), nullptr);
  Press(Row(sell, 3)->_btnCancel.Get());
  auto* confirm = UIManager::GetWindow<UIPopup_AuctionTransactionItemInfo>();
  ASSERT_TRUE(confirm && confirm->IsShow());
  EXPECT_EQ(confirm->AuctionType(), eAuctionType::CANCEL);
  UIManager::CloseWindow<UIPopup_AuctionTransactionItemInfo>(false);
  Tick(2);

  ASSERT_NE(Row(sell, 1), nullptr);
  Press(Row(sell, 1)->_btnReRegist.Get());
  auto* again = UIManager::GetWindow<UIPopup_AuctionRegistItem>();
  ASSERT_TRUE(again && again->IsShow());
  UIManager::CloseWindow<UIPopup_AuctionRegistItem>(false);
  Tick(2);

  // Kept for last because its request is not answered: the lock stays held from here on, and a
  // trade started after it would be dropped.
  Press(Row(sell, 1)->_btnReCall.Get());
  auto recall = net().Expect<C2S::sNetSend_AuctionUnregistT>(kUnregistSend);
  ASSERT_NE(recall, nullptr);
  EXPECT_EQ(recall->AuctionUid, 1u);
  EXPECT_EQ(recall->ItemUid, 101u);
  net().ExpectNothingMore();
}

TEST_F(ui_screens_auction_sell, SellingAStackAgainIsRefusedWithAFullBag) {
  // The slot is taken by a different item, so the stack coming back has nothing to join and would
  // need a slot of its own. The refusal comes at the button, before the registration popup opens.
  Bag({{900, 3001, 1}}, 1);
  auto* sell = OpenSellTab({Own(3, eNetAuctionType::RegistStepComplete, -60)});
  ASSERT_NE(sell, nullptr);
  ASSERT_NE(Row(sell, 3), nullptr);
  Press(Row(sell, 3)->_btnReRegist.Get());
  EXPECT_EQ(Messages().back(), "ERRMSG_AUCTION_INVEN_FULL");
  EXPECT_FALSE(IsOpen<UIPopup_AuctionRegistItem>());
}

// A bag item goes to registration: the market's prices, the count at its
// most and the price it makes, the keypad, then the confirmation.
TEST_F(ui_screens_auction_sell, RegistrationStartsAtTheLowestPriceAndHandsTheNumbersOn) {
  // More than one listing may hold, so the popup has to begin at 100 and not at the 120 in the
  // bag.
  Bag({{700, 5001, 120}});
  dm->UpdateCurrency(eNetCurrencyType::VIS_FREE, 1'000'000, eNetCurrencyType::VIS_CHARGED, 0);
  auto* sell = OpenSellTab({});
  ASSERT_NE(sell, nullptr);
  C2AU::sNetRecv_AuctionItemDetailT detail;
  detail.ResultType = eNetResultType::SUCCESS;
  detail.ItemIdx = 5001;
  detail.TodayLowPrice = 1.5f;
  detail.WeeklyAvrPrice = 2.25f;
  detail.YesterdayAvrPrice = 2.0f;
  Answer("/AuctionItemDetail", detail);
  // Choosing the item asks the server for its prices, and the popup shows them when they are in.
  // The answer is therefore set before this call, and the request is waited for before the window
  // is looked up.
  sell->OnSelectItem(true, dm->inventoryData().GetInvenItem(700));
  ASSERT_TRUE(WaitRequests("/AuctionItemDetail", 1));
  Tick(3);
  auto* popup = UIManager::GetWindow<UIPopup_AuctionRegistItem>();
  ASSERT_TRUE(popup && popup->IsShow());
  EXPECT_EQ(Sent<C2AU::sNetSend_AuctionItemDetailT>("/AuctionItemDetail")[0]->ItemIdx, 5001);
  EXPECT_EQ(Text(popup->_txtCurLowestPrice.Get()), "1.50");
  EXPECT_EQ(Text(popup->_txtWeekAveragePrice.Get()), "2.25");
  EXPECT_EQ(Text(popup->_txtSaleCnt.Get()), "100") << "the most a listing holds";
  // The starting total is the count times today's lowest price: 100 times 1.5. The unit price
  // below it is worked back from the two.
  EXPECT_EQ(Text(popup->_txtSaleTotalPrice.Get()), "150") << "1.5 a piece";
  EXPECT_EQ(Text(popup->_txtSaleLowestPriceCnt.Get()), "150");
  EXPECT_EQ(Text(popup->_txtSaleUnitPrice.Get()), "1.50");
  EXPECT_EQ(popup->SellType(), eAuctionType::SELL);
  size_t seen = 0;
  const std::vector<std::string> misses = hudtest::tapreach::TapMisses({popup->gameObject()}, seen);
  EXPECT_TRUE(misses.empty()) << misses.size() << " of " << seen
                              << " controls take no tap:" << hudtest::tapreach::MissList(misses);
  EXPECT_GE(seen, 18u) << "the ten keys, their reset and erase, the steps, the look-ups and the sale";
  // The keys stand as a keypad's: 1 2 3 on top, 7 8 9 at the foot, 0 under 8.
  const auto at = [popup](size_t digit) { return popup->_btnNumbers[digit]->transform()->position(); };
  // The keys are compared with each other and not with fixed places. For digit 5 the column is 1
  // and the row is 1, so it must share its x with 2 and its y with 4, and lie more than 30 to the
  // right of 4 and below 2. The y axis points up, so lower means smaller.
  for (size_t digit = 1; digit <= 9; ++digit) {
    const size_t column = (digit - 1) % 3, row = (digit - 1) / 3;
    const engine::Vector3 here = at(digit);
    if (column > 0) { EXPECT_GT(here.x, at(digit - 1).x + 30.0f) << digit << " right of " << digit - 1; }
    EXPECT_NEAR(here.x, at(column + 1).x, 0.5f) << digit << " in its column";
    EXPECT_NEAR(here.y, at(row * 3 + 1).y, 0.5f) << digit << " in its row";
    if (row > 0) { EXPECT_LT(here.y, at(digit - 3).y - 30.0f) << digit << " under " << digit - 3; }
  }
  EXPECT_NEAR(at(0).x, at(8).x, 0.5f);
  EXPECT_LT(at(0).y, at(8).y - 30.0f) << "0 under 8";

  Press(popup->_btnSaleCnt.Get());
  // The first digit after the count is tapped replaces the 100 that stood there; appended, it
  // would give 1,003 and be cut to the limit.
  Press(popup->_btnNumbers[3].Get());
  EXPECT_EQ(Text(popup->_txtSaleCnt.Get()), "3");
  Press(popup->_btnSaleTotalPrice.Get());
  // The price is typed anew for the same reason: 1, 0, 0 gives 100 in place of 150. With a count
  // of 3 the unit price becomes 33.33, and both numbers must reach the confirmation unchanged.
  for (int d : {1, 0, 0}) Press(popup->_btnNumbers[static_cast<size_t>(d)].Get());
  EXPECT_EQ(Text(popup->_txtSaleTotalPrice.Get()), "100");
  EXPECT_EQ(Text(popup->_txtSaleUnitPrice.Get()), "33.33");
  Press(popup->_btnRegist.Get());
  auto* confirm = UIManager::GetWindow<UIPopup_AuctionTransactionItemInfo>();
  ASSERT_TRUE(confirm && confirm->IsShow());
  EXPECT_EQ(confirm->AuctionType(), eAuctionType::SELL);
  EXPECT_EQ(confirm->TotalPrice(), 100);
  EXPECT_EQ(Text(confirm->_txtUnitPrice.Get()), "33.33");
}


// The tooltip of an item opened at the market shows the market's prices.
TEST_F(ui_screens_auction_sell, TheMarketTooltipShowsTheItemsPricesOrThatThereAreNone) {
  auto* sell = OpenSellTab({});
  ASSERT_NE(sell, nullptr);
  C2AU::sNetRecv_AuctionItemDetailT detail;
  detail.ResultType = eNetResultType::SUCCESS;
  detail.ItemIdx = 5001;
  detail.TodayLowPrice = 1234.5f;
  // A price of 0 means there is none, so the field shows a text and its currency mark is switched
  // off. The other two prices keep theirs.
  detail.WeeklyAvrPrice = 0.0f;
  detail.YesterdayAvrPrice = 1000.0f;
  Answer("/AuctionItemDetail", detail);
  UIManager::OpenWindow<UIPopup_ItemTooltip_New>(
      engine::AnyList{engine::Any(std::make_shared<cItemData>(int64_t{5001})), engine::Any(eInventoryMode::Auction)});
  ASSERT_TRUE(WaitRequests("/AuctionItemDetail", 1));
  Tick(3);
  auto* tooltip = UIManager::GetWindow<UIPopup_ItemTooltip_New>();
  ASSERT_TRUE(tooltip && tooltip->Info());
  auto* group = tooltip->Info()->_groupAuction.Get();
  ASSERT_TRUE(group && Shown(group));
  EXPECT_EQ(Sent<C2AU::sNetSend_AuctionItemDetailT>("/AuctionItemDetail").at(0)->ItemIdx, 5001);
  EXPECT_EQ(Text(group->_txtCurLowestPrice.Get()), "1,234.50");
  EXPECT_TRUE(group->_imgCurLowestCurrency->enabled());
  EXPECT_TRUE(group->_imgSaleCurrency->enabled());
  EXPECT_EQ(Text(group->_txtWeekAveragePrice.Get()), "UI_AUCTION_PRICE_NO_INFO");
  EXPECT_FALSE(group->_imgWeekAverageCurrency->enabled());
  EXPECT_EQ(Text(group->_txtYesterDayAveragePriceVal.Get()), "1,000");
  EXPECT_EQ(Text(group->_txtYesterDayAveragePrice.Get()),
            "UI_AUCTION_PRE_DAY_AVERAGE_PRICE_INFOUI_AUCTION_LOW_PRICE_INFO_STACK")
      << "a stackable item's caption says the price is a piece's";
  // No lowest price today: both of its fields say so.
  group->OnPrices(0.0f, 2.0f, 0.0f);
  EXPECT_EQ(Text(group->_txtCurLowestPrice.Get()), "UI_AUCTION_PRICE_NO_INFO");
  EXPECT_EQ(Text(group->_txtSalePrice.Get()), "UI_AUCTION_PRICE_NO_INFO");
  EXPECT_FALSE(group->_imgSaleCurrency->enabled());
  EXPECT_EQ(Text(group->_txtWeekAveragePrice.Get()), "2");
}

// The popup goes when a registration went through; a bag update without a
// lock change leaves it.
TEST_F(ui_screens_auction_sell, TheRegistrationPopupClosesOnceARegistrationWentThrough) {
  Bag({{700, 5001, 5}});
  auto* sell = OpenSellTab({});
  ASSERT_NE(sell, nullptr);
  C2AU::sNetRecv_AuctionItemDetailT detail;
  detail.ResultType = eNetResultType::SUCCESS;
  detail.TodayLowPrice = 200.0f;
  Answer("/AuctionItemDetail", detail);
  sell->OnSelectItem(true, dm->inventoryData().GetInvenItem(700));
  ASSERT_TRUE(WaitRequests("/AuctionItemDetail", 1));
  Tick(3);
  auto* popup = UIManager::GetWindow<UIPopup_AuctionRegistItem>();
  ASSERT_TRUE(popup && popup->IsShow());
  EXPECT_EQ(Text(popup->_txtSaleTotalPrice.Get()), "1,000") << "five at 200";
  // The popup listens to bag changes, and they also occur for other reasons, so this event alone
  // must not close it.
  EventManager::inst()->OnCallEvent(eEventType::INVENTORY_UPDATE);
  Tick(3);
  EXPECT_TRUE(popup->IsShow());
  // Raises the registration event by itself, with no trade behind it, so the closing is shown to
  // depend on the event and not on a packet.
  EventManager::inst()->OnRegistAuctionItem();
  Tick(3);
  EXPECT_FALSE(popup->IsShow());
  EXPECT_FALSE(dm->AuctionData().IsLockItem);
}

// --- The history tab ---------------------------------------------------------------------------------------

class ui_screens_auction_history : public ui_screens_auction_sell {
 protected:
  // `n` records of 5001, each a minute older than the one before, from `from`.
  static C2AU::sNetRecv_AuctionHistoryT HistoryPage(int32_t total, int from, int n) {
    C2AU::sNetRecv_AuctionHistoryT r;
    r.ResultType = eNetResultType::SUCCESS;
    // The count is the server's total over all pages, not the size of this one; the list uses it
    // to know when to stop asking.
    r.ListCount = total;
    const int64_t now = runtime::DateTime::UtcNow().ToUnixSeconds();
    for (int i = from; i < from + n; ++i) {
      auto h = std::make_shared<sNetAuctionHistoryT>();
      h->AuctionUid = static_cast<uint64_t>(i + 1);
      h->ItemIdx = 5001;
      h->Stack = 1;
      h->Price = 100;
      // The age grows with the record's number across pages: page one spans 1 to 20 minutes and
      // the next begins at 21. Pages made with consecutive starts are therefore already in order,
      // newest first.
      h->ExpireTime = now - 60 * (i + 1);
      h->BuyOrSell = 1;
      r.GoodsList.push_back(std::move(h));
    }
    return r;
  }
  // The answer for the first page must be set before this is called, since switching to the tab
  // asks for it. It goes through the sell tab, as OpenSellTab also fills `panel`.
  UIEntry_AuctionTransactionHistoryList* OpenHistory() {
    if (!OpenSellTab({})) return nullptr;
    panel->_tglSellHistory->SetIsOn(true);
    Tick(3);
    return panel->_transactionHistoryList.Get();
  }
};

TEST_F(ui_screens_auction_history, PagesComeAsTheListIsPulledUntilTheServersTotal) {
  // A total of 45 in pages of 20 makes three pages, of 20, 20 and 5.
  Answer("/AuctionHistory", HistoryPage(45, 0, 20));
  auto* history = OpenHistory();
  ASSERT_NE(history, nullptr);
  ASSERT_TRUE(WaitRequests("/AuctionHistory", 1));
  Tick(3);
  auto& records = dm->AuctionData().TransactionDatas();
  EXPECT_EQ(records.size(), 20u);
  EXPECT_EQ(history->CurPage(), 1);
  // A later page holding a newer trade: it goes to the top.
  auto second = HistoryPage(45, 20, 20);
  // One second old, against a minute for the newest record of the first page, so simply appending
  // the second page would leave it at position 20. Its number is changed too, which keeps it
  // distinct from the other records.
  second.GoodsList[0]->ExpireTime = runtime::DateTime::UtcNow().ToUnixSeconds() - 1;
  second.GoodsList[0]->AuctionUid = 999;
  Answer("/AuctionHistory", second);
  ScrollToEnd(history->_transactionItems.Get());
  ASSERT_TRUE(WaitRequests("/AuctionHistory", 2));
  Advance(0.5f);
  Tick(3);
  EXPECT_EQ(records.size(), 40u);
  EXPECT_EQ(records.front().tradeUnixTime, runtime::DateTime::UtcNow().ToUnixSeconds() - 1) << "newest first across pages";
  // The request counts pages from 0, while CurPage counts those already shown: after one page
  // CurPage is 1, and 1 is also the number to ask for next.
  EXPECT_EQ(Sent<C2AU::sNetSend_AuctionHistoryT>("/AuctionHistory")[1]->PageNo, 1);
  Answer("/AuctionHistory", HistoryPage(45, 40, 5));
  ScrollToEnd(history->_transactionItems.Get());
  ASSERT_TRUE(WaitRequests("/AuctionHistory", 3));
  Advance(0.5f);
  Tick(3);
  EXPECT_EQ(records.size(), 45u);
  EXPECT_EQ(Sent<C2AU::sNetSend_AuctionHistoryT>("/AuctionHistory")[2]->PageNo, 2);
  // With 45 of 45 held, another pull must send nothing. The settling wait gives a fourth request
  // time to arrive before the three are counted.
  ScrollToEnd(history->_transactionItems.Get());
  SettleHttps();
  EXPECT_EQ(Requests("/AuctionHistory"), 3u) << "all 45 are here";
  for (size_t i = 1; i < records.size(); ++i) EXPECT_GE(records[i - 1].tradeUnixTime, records[i].tradeUnixTime);
}

// A press on the history tab already shown reloads nothing.
TEST_F(ui_screens_auction_history, TheTabPressedAgainKeepsThePagesShown) {
  Answer("/AuctionHistory", HistoryPage(45, 0, 20));
  auto* history = OpenHistory();
  ASSERT_NE(history, nullptr);
  ASSERT_TRUE(WaitRequests("/AuctionHistory", 1));
  Tick(3);
  auto& records = dm->AuctionData().TransactionDatas();
  ASSERT_EQ(records.size(), 20u);
  // Presses a toggle that is already on. A reload would show as a second request, and a cleared
  // list as fewer than 20 records.
  ASSERT_TRUE(PressDirect(panel->_tglSellHistory.Get()));
  Tick(3);
  SettleHttps();
  EXPECT_TRUE(panel->_tglSellHistory->isOn());
  EXPECT_EQ(Requests("/AuctionHistory"), 1u) << "the tab shown is not loaded again";
  EXPECT_EQ(records.size(), 20u);
  EXPECT_EQ(history->CurPage(), 1);
}

// A later page that fails is asked again by the dialog's retry, and the
// pages already shown stay.
TEST_F(ui_screens_auction_history, TheRetryAsksTheFailedPageAgain) {
  Answer("/AuctionHistory", HistoryPage(45, 0, 20));
  auto* history = OpenHistory();
  ASSERT_NE(history, nullptr);
  ASSERT_TRUE(WaitRequests("/AuctionHistory", 1));
  Tick(3);
  C2AU::sNetRecv_AuctionHistoryT failed;
  failed.ResultType = eNetResultType::FAIL_DB;
  // The failing answer replaces the first one before the list is pulled, so it meets the request
  // for the second page and the first stays loaded.
  Answer("/AuctionHistory", failed);
  ScrollToEnd(history->_transactionItems.Get());
  ASSERT_TRUE(WaitRequests("/AuctionHistory", 2));
  Tick(3);
  ASSERT_NE(Dialog(), nullptr);
  // Set before retry is pressed, as the retry sends its request at once and would otherwise meet
  // the failure again.
  Answer("/AuctionHistory", HistoryPage(45, 20, 20));
  ASSERT_TRUE(PressDialog(2)) << "retry";
  ASSERT_TRUE(WaitRequests("/AuctionHistory", 3));
  Advance(0.5f);
  Tick(3);
  const auto sent = Sent<C2AU::sNetSend_AuctionHistoryT>("/AuctionHistory");
  ASSERT_EQ(sent.size(), 3u);
  // The failed page did not count: both requests name page 1, and CurPage reaches 2 only after the
  // retry. Had the failure moved the page on, records 21 to 40 would be lost.
  EXPECT_EQ(sent[1]->PageNo, 1);
  EXPECT_EQ(sent[2]->PageNo, 1) << "the failed page again";
  EXPECT_EQ(dm->AuctionData().TransactionDatas().size(), 40u) << "the first page kept, the second added";
  EXPECT_EQ(history->CurPage(), 2);
}

// The failure dialog closed by its close button answers neither exit nor
// retry: the list stops waiting, and pulled to its end again asks the page.
TEST_F(ui_screens_auction_history, AFailedPagesDialogClosedUnansweredFreesTheList) {
  Answer("/AuctionHistory", HistoryPage(45, 0, 20));
  auto* history = OpenHistory();
  ASSERT_NE(history, nullptr);
  ASSERT_TRUE(WaitRequests("/AuctionHistory", 1));
  Tick(3);
  C2AU::sNetRecv_AuctionHistoryT failed;
  failed.ResultType = eNetResultType::FAIL_DB;
  Answer("/AuctionHistory", failed);
  ScrollToEnd(history->_transactionItems.Get());
  ASSERT_TRUE(WaitRequests("/AuctionHistory", 2));
  Tick(3);
  ASSERT_NE(Dialog(), nullptr);
  // The loading sign stands for the list's waiting state. While it waits it does not ask again, so
  // closing the dialog has to end the wait, or the later pull would do nothing.
  EXPECT_TRUE(Shown(history->_imgItemLoadAnim.Get())) << "waiting while the dialog stands";
  Advance(kClickGap);
  engine::UITestDriver::Press(Dialog()->_btnClose->gameObject());
  Tick(3);
  EXPECT_EQ(Dialog(), nullptr);
  EXPECT_TRUE(UIManager::HasOpenWindow<UIPanel_AuctionMain>()) << "not the exit";
  EXPECT_FALSE(Shown(history->_imgItemLoadAnim.Get()));
  Answer("/AuctionHistory", HistoryPage(45, 20, 20));
  // The pull after the close asks for page 1 once more, and 20 records become 40, so nothing was
  // skipped or loaded twice.
  ScrollToEnd(history->_transactionItems.Get());
  ASSERT_TRUE(WaitRequests("/AuctionHistory", 3));
  Advance(0.5f);
  Tick(3);
  EXPECT_EQ(Sent<C2AU::sNetSend_AuctionHistoryT>("/AuctionHistory")[2]->PageNo, 1);
  EXPECT_EQ(dm->AuctionData().TransactionDatas().size(), 40u);
}

TEST_F(ui_screens_auction_history, ARowShowsTheKindTheProceedsTheUnitPriceAndTheAge) {
  EchoStrings({"UI_AUCTION_TRANS_HISTORY_DAY", "UI_AUCTION_TRANS_HISTORY_HOUR", "UI_AUCTION_TRANS_HISTORY_MINUTE"}, 1);
  EchoStrings({"UI_AUCTION_TRANS_STACK", "UI_AUCTION_TRANS_HISTORY_SALE", "UI_AUCTION_TRANS_HISTORY_BUY"}, 0);
  struct Age {
    int64_t seconds;
    const char* text;
  };
  // Ages are given as negative seconds and shown in the largest unit that fits, rounded down: 90
  // minutes read as 1 hour. Under a minute the text is lifted to 1, so 59 seconds do not read as 0
  // minutes.
  for (const Age& a : {Age{-90 * 60, "UI_AUCTION_TRANS_HISTORY_HOUR[1]"}, Age{-59, "UI_AUCTION_TRANS_HISTORY_MINUTE[1]"},
                       Age{-3 * 86400, "UI_AUCTION_TRANS_HISTORY_DAY[3]"}})
    EXPECT_EQ(AuctionHistoryTimeText(a.seconds), a.text) << a.seconds;

  auto page = HistoryPage(2, 0, 2);
  // The first record is a minute younger than the second, so the sale is the upper row and the
  // purchase the lower one.
  page.GoodsList[0]->BuyOrSell = 1;  // a sale
  page.GoodsList[0]->Price = 1000;
  page.GoodsList[0]->Tax = 50;
  page.GoodsList[0]->Stack = 3;
  page.GoodsList[1]->BuyOrSell = 0;  // a purchase
  page.GoodsList[1]->Price = 90;
  page.GoodsList[1]->Stack = 3;
  Answer("/AuctionHistory", page);
  auto* history = OpenHistory();
  ASSERT_NE(history, nullptr);
  ASSERT_TRUE(WaitRequests("/AuctionHistory", 1));
  Tick(3);
  std::vector<UISlot_AuctionTransactionHistoryItem*> rows;
  for (const auto& c : history->_transactionItems->ViewItemList())
    if (auto* r = dynamic_cast<UISlot_AuctionTransactionHistoryItem*>(c.Get())) rows.push_back(r);
  ASSERT_EQ(rows.size(), 2u);
  auto* sale = rows[0];
  EXPECT_EQ(Text(sale->_txtTransactionPrice.Get()), "1,000");
  EXPECT_EQ(Text(sale->_txtProceedsPrice.Get()), "950");
  EXPECT_TRUE(Shown(sale->_txtProceedsPrice.Get()));
  // The unit price comes from the full price, 1,000 over 3, and not from the 950 left after the
  // tax.
  EXPECT_EQ(Text(sale->_txtTransactionUnitPrice.Get()), "UI_AUCTION_TRANS_STACK : 333.33");
  auto* bought = rows[1];
  EXPECT_FALSE(Shown(bought->_txtProceedsPrice.Get())) << "a purchase has no proceeds";
  EXPECT_EQ(Text(bought->_txtTransactionUnitPrice.Get()), "UI_AUCTION_TRANS_STACK : 30");
  EXPECT_EQ(Text(bought->_txtTransactionType.Get()), "UI_AUCTION_TRANS_HISTORY_SALE") << "the key goes with the buy flag";
}

}  // namespace
}  // namespace screentest
