// The expedition market as the market NPC's service opens it: the day's
// prices over HTTPS, the bag through the server's inventory push, the sale
// over the game connection.
#include <string>
#include <vector>

#include "engine/AssetCatalogue.h"
#include "messages/c2s/Expedition_records.h"
#include "messages/c2s/Inventory_records.h"
#include "messages/c2wb/Ranking_records.h"
#include "messages/common/ExpeditionRecords_records.h"
#include "messages/common/ItemRecords_records.h"
#include "tests/ui/screens/support/ScreenBed.h"
#include "state/cInventoryData.h"
#include "ui/framework/UICountSlider.h"
#include "ui/hud/control/UIEntry_PawnList.h"
#include "ui/screens/expedition/ExpeditionMarket.h"

namespace {

using namespace VORN;
namespace C2S = VORN::NetPacket::C2S;
namespace C2WB = VORN::NetPacket::C2WB;

// 2026-12-31 06:00:00 UTC: the day's 05:00 reset has passed.
constexpr int64_t kMarketNow = 1'798'696'800;
// Queued answers, held replies, failures and request counts all go by this one name, so they all
// speak of the same list request.
constexpr const char* kMarketList = "ExpeditionMarketList";

// idx is the row of the market table, not the item: row 3 is the good the tests read as NAME_5003.
// The price is for one unit.
struct MarketLine {
  int64_t idx;
  int64_t price;
};

// A test queues the list's answer first, then opens the panel with OpenFromNpc, and only then
// reads cells or sells. The queue has to come first because opening already sends the list
// request.
class screens_expedition_market : public screentest::ScreenBed {
 protected:
  std::string Pack() const override { return "expedition"; }
  void SetUp() override {
    ScreenBed::SetUp();
    // 540 minutes puts the player nine hours ahead of UTC, so the reset hour in the notice differs
    // from the UTC hour and a missing conversion would show.
    clocks.SetLocalOffset(std::chrono::minutes(540));
    clocks.SetUtc(runtime::DateTime::FromUnixSeconds(kMarketNow));
    web();
    // Two goods held: 5 of 5001 and 2 of 5002.
    dm->inventoryData().UpdateInvenMaxCapacity(300);
    C2S::sNetRecv_NtfyInventoryListT bag;
    bag.Sequence = 1;
    // Uid, item index and stack, in that order. The first element spells out std::tuple because
    // the braced second one gives the loop no type to deduce from.
    for (auto [uid, index, stack] : {std::tuple{uint64_t{801}, int64_t{5001}, int64_t{5}}, {uint64_t{802}, int64_t{5002}, int64_t{2}}}) {
      auto d = std::make_shared<NetPacket::sNetItemDetailInfoT>();
      d->ItemBaseInfo = std::make_shared<NetPacket::sNetItemBaseInfoT>();
      d->ItemBaseInfo->Uid = uid;
      d->ItemBaseInfo->Idx = index;
      d->ItemBaseInfo->Stack = stack;
      bag.List.push_back(d);
    }
    net().Push(600, bag);
  }
  // The lines go out in the order given. AnswerTheDaysList mixes its rows (3, 5, 2, 4, 1) on
  // purpose for the checks: any order seen in the cells then comes from the panel's sorting, not
  // from the reply.
  void AnswerList(std::initializer_list<MarketLine> lines) {
    C2WB::sNetRecv_ExpeditionMarketListT reply;
    for (const auto& l : lines) {
      auto line = std::make_shared<NetPacket::sNetApiExpeditionMarketInfoT>();
      line->TableIdx = l.idx;
      line->Price = l.price;
      reply.List.push_back(line);
    }
    web().Answer(kMarketList, reply);
  }
  // The day's list: held 5001 at 150 %, held 5002 at 100 %, unheld 5003
  // and 5004 both at 150 %, unheld 5005 without a reference price.
  void AnswerTheDaysList() { AnswerList({{3, 1500}, {5, 700}, {2, 1000}, {4, 1500}, {1, 1500}}); }
  // The market NPC's service as the field's pawn list gives it its action.
  UIPanel_ExpeditionTradeMain* OpenFromNpc() {
    // Each step that finds nothing returns null instead of failing here, so every test asserts on
    // the window it gets back.
    auto* base = dynamic_cast<engine::GameObject*>(engine::AssetCatalogue::LoadAsset("UIEntry_PawnList"));
    if (!base) return nullptr;
    auto* list = engine::GameObject::Instantiate(base)->GetComponent<UIEntry_PawnList>();
    auto market = std::make_shared<cInteractionFunctionInfo>();
    market->npcFunctionType = eNpcFunctionType::MARKET;
    InteractionFunctionList services{market};
    // The list writes the callback into the entry it is handed. services shares that entry with
    // market, which is why the action can be read from market afterwards.
    list->GetActionInfo(services);
    if (!market->action) return nullptr;
    // Counted before the action runs, so the wait below is for the request this opening makes and
    // not for an earlier one.
    const size_t before = web().Requests(kMarketList);
    market->action();
    Tick(3);
    // This waits for the request, not for its answer: a test that holds the reply back still gets
    // its window. The ticks after it give an answer that did arrive time to reach the cells.
    web().WaitRequests(kMarketList, before + 1);
    Tick(2);
    return UIManager::GetWindow<UIPanel_ExpeditionTradeMain>();
  }
  // Returns the visible cells in the order of the view's item list, which is the order the tests
  // compare. Entries that are empty, hidden or of another cell type are left out.
  static std::vector<UISlot_ExpeditionTradeItem*> Cells(UIPanel_ExpeditionTradeMain* w) {
    std::vector<UISlot_ExpeditionTradeItem*> out;
    for (const auto& s : w->_items->ViewItemList())
      if (auto* cell = dynamic_cast<UISlot_ExpeditionTradeItem*>(s.Get()); cell && Shown(cell)) out.push_back(cell);
    return out;
  }
  static UISlot_ExpeditionTradeItem* CellNamed(UIPanel_ExpeditionTradeMain* w, const std::string& name) {
    for (auto* c : Cells(w))
      if (Text(c->_txtItemName.Get()) == name) return c;
    // gtest's fatal ASSERT macros need a function returning void, so a missing name is recorded as
    // a failure and null is returned.
    ADD_FAILURE() << "no cell " << name;
    return nullptr;
  }
  // The clock moves on by kClickGap before each press, so presses made in a loop count as separate
  // clicks. A null widget fails the test, but the ASSERT leaves only this helper, not the calling
  // test.
  static void Press(engine::Component* widget) {
    ASSERT_NE(widget, nullptr);
    Advance(kClickGap);
    engine::UITestDriver::Press(widget->gameObject());
    Tick();
  }
  // Selects a held good and sells `count` of it; the request as sent.
  std::shared_ptr<C2S::sNetSend_ExpeditionMarketSellT> Sell(UIPanel_ExpeditionTradeMain* w, const std::string& name, int count) {
    auto* cell = CellNamed(w, name);
    if (!cell) return nullptr;
    Press(cell->_button.Get());
    auto* box = w->_tradeInfo.Get();
    if (!Shown(box)) return nullptr;
    // The box opens at a count of one, so the loop starts at 1: selling 2 takes a single press of
    // plus.
    for (int i = 1; i < count; ++i) Press(box->_countSlider->_btnPlus.Get());
    Press(box->_btnSell.Get());
    // Only the request is taken here. The server's reply is left to the caller, who decides
    // whether the sale succeeds or is refused.
    return net().Expect<C2S::sNetSend_ExpeditionMarketSellT>(2504);
  }
};

TEST_F(screens_expedition_market, TheMarketNpcShowsTheDaysPricesHeldGoodsFirst) {
  // An echoed string shows its key and then its arguments in brackets. With one argument the
  // notice reveals the hour it was given.
  EchoStrings({"UI_EXPEDITION_MARKET_INFO"}, 1);
  AnswerTheDaysList();
  auto* w = OpenFromNpc();
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(w->IsShow());
  // 05:00 UTC is 14:00 in the player's zone.
  EXPECT_EQ(Text(w->_txtNotice.Get()), "UI_EXPEDITION_MARKET_INFO[14]");
  std::vector<std::string> names, rates, prices;
  std::vector<bool> blinds;
  // All four columns are read in one pass, so the same position in each vector belongs to the same
  // cell.
  for (auto* c : Cells(w)) {
    names.push_back(Text(c->_txtItemName.Get()));
    rates.push_back(Text(c->_txtCostRate.Get()));
    prices.push_back(Text(c->_txtCostVal.Get()));
    blinds.push_back(Shown(c->_imgBlind.Get()));
  }
  // Held goods first; the higher rate, then the higher market index.
  EXPECT_EQ(names, (std::vector<std::string>{"NAME_5001", "NAME_5002", "NAME_5004", "NAME_5003", "NAME_5005"}));
  EXPECT_EQ(rates, (std::vector<std::string>{"150%\u25B2", "100%-", "150%\u25B2", "150%\u25B2", "0%-"}));
  EXPECT_EQ(prices, (std::vector<std::string>{"1,500", "1,000", "1,500", "1,500", "700"}));
  // The blind covers the three goods that are not in the bag.
  EXPECT_EQ(blinds, (std::vector<bool>{false, false, true, true, true}));
  EXPECT_FALSE(Shown(w->_tradeInfo.Get()));
  EXPECT_EQ(UIManager::ResolveWindowType("UIPanel_ExpeditionTradeMain", Arvelin::UIPanel::StaticType()),
            &UIPanel_ExpeditionTradeMain::StaticType());
}

TEST_F(screens_expedition_market, ASaleSendsTheCountAndThePriceSeenThenAsksTheListAgain) {
  EchoStrings({"ERRMSG_EXPEDITION_MARKET_NOT_HAVE_ITEM"}, 0);
  AnswerTheDaysList();
  auto* w = OpenFromNpc();
  ASSERT_NE(w, nullptr);
  // A good not held is refused and selects nothing.
  Press(CellNamed(w, "NAME_5003")->_button.Get());
  EXPECT_EQ(Strip(), "ERRMSG_EXPEDITION_MARKET_NOT_HAVE_ITEM");
  EXPECT_FALSE(Shown(w->_tradeInfo.Get()));
  // One selection at a time.
  Press(CellNamed(w, "NAME_5002")->_button.Get());
  EXPECT_TRUE(Shown(CellNamed(w, "NAME_5002")->_imgSelect.Get()));
  Press(CellNamed(w, "NAME_5001")->_button.Get());
  EXPECT_FALSE(Shown(CellNamed(w, "NAME_5002")->_imgSelect.Get()));
  EXPECT_TRUE(Shown(CellNamed(w, "NAME_5001")->_imgSelect.Get()));
  auto* box = w->_tradeInfo.Get();
  ASSERT_TRUE(Shown(box));
  EXPECT_EQ(Text(box->_txtItemName.Get()), "NAME_5001");
  EXPECT_EQ(Text(box->_txtCostVal.Get()), "1,500");
  // The stack of five bounds the count.
  for (int i = 0; i < 6; ++i) Press(box->_countSlider->_btnPlus.Get());
  // Starting from one, six presses would reach 7. The count stops at the five held.
  EXPECT_EQ(box->RegistCnt(), 5);
  Press(box->_countSlider->_btnMinus.Get());
  Press(box->_countSlider->_btnMinus.Get());
  // Two presses of minus leave 3, and the box shows the total: 3 * 1,500 = 4,500.
  EXPECT_EQ(Text(box->_txtCostVal.Get()), "4,500");

  // Queued before the sale, because a successful reply makes the panel ask for the list at once.
  AnswerTheDaysList();
  Press(box->_btnSell.Get());
  auto sent = net().Expect<C2S::sNetSend_ExpeditionMarketSellT>(2504);
  ASSERT_NE(sent, nullptr);
  ASSERT_EQ(sent->ItemInfos.size(), 1u);
  const auto& info = *sent->ItemInfos.Items().front();
  // The sale names the stack by its uid, 801, not by the item index 5001. SellCost is the price of
  // one unit as the player saw it, 1500, not the 4,500 total in the box.
  EXPECT_EQ(info.ItemUid, 801u);
  EXPECT_EQ(info.SellCount, 3);
  EXPECT_EQ(info.SellCost, 1500);
  C2S::sNetRecv_ExpeditionMarketSellT sold;
  net().Reply(2704, sold);
  Tick(2);
  EXPECT_FALSE(Shown(box)) << "a sale closes the box";
  // Two requests in all: one from opening the panel and one from the sale.
  EXPECT_TRUE(web().WaitRequests(kMarketList, 2)) << "and the list is asked again";
}

TEST_F(screens_expedition_market, ARefusedSaleKeepsTheBoxAndAMovedPriceSaysSo) {
  AnswerTheDaysList();
  auto* w = OpenFromNpc();
  ASSERT_NE(w, nullptr);
  ASSERT_NE(Sell(w, "NAME_5002", 2), nullptr);
  C2S::sNetRecv_ExpeditionMarketSellT refused;
  refused.Result = eNetResultType::NOT_ENOUGH_ITEM_COUNT;
  net().Reply(2704, refused);
  Tick(2);
  // Settling first gives a wrongly repeated list request time to show up before the count is
  // checked.
  web().Settle();
  EXPECT_EQ(Strip(), "ERRMSG_NOT_ENOUGH_ITEM_COUNT");
  EXPECT_TRUE(Shown(w->_tradeInfo.Get())) << "the box stays for another try";
  EXPECT_EQ(web().Requests(kMarketList), 1u) << "a refusal asks nothing again";

  // The day's price moved before the sale reached the server.
  Press(w->_tradeInfo->_btnSell.Get());
  // The good was not selected again, so a second request here proves that selection and count
  // outlived the refusal.
  ASSERT_NE(net().Expect<C2S::sNetSend_ExpeditionMarketSellT>(2504), nullptr);
  refused.Result = eNetResultType::INVALID_EXPEDITION_MARKET_SELL_COST;
  net().Reply(2704, refused);
  Tick(2);
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_EQ(Text(Dialog()->_txtContents.Get()), "UI_POPUP_EXPEDITION_MARKET_NOT_MATCH");
  // The box closes and the list is asked again once the dialog has been answered, so both are
  // checked after this press.
  ASSERT_TRUE(PressDialog(1));
  EXPECT_FALSE(Shown(w->_tradeInfo.Get()));
  EXPECT_TRUE(web().WaitRequests(kMarketList, 2)) << "the list shows the server's price again";
}

TEST_F(screens_expedition_market, AfterTodaysResetTheListIsAskedAgainAtTomorrowsOnly) {
  AnswerTheDaysList();
  auto* w = OpenFromNpc();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(web().Requests(kMarketList), 1u);
  // 06:00 now; tomorrow's 05:00 is 23 h away.
  web().Fail(kMarketList, 403);
  // 23 h less a minute stops just short of the reset, at about 04:59. The 61 seconds further down
  // then carry the clock past 05:00.
  engine::Engine::Tick(23 * 3600.0f - 60.0f);
  Tick(2);
  web().Settle();
  EXPECT_EQ(web().Requests(kMarketList), 1u);
  engine::Engine::Tick(61.0f);
  EXPECT_TRUE(web().WaitRequests(kMarketList, 2));
  // A failed list keeps the rows it had.
  EXPECT_EQ(Cells(w).size(), 5u);
  EXPECT_EQ(Text(Cells(w).front()->_txtItemName.Get()), "NAME_5001");
  // Closed, the timer ends with the panel.
  w->Close(std::nullopt);
  Tick(2);
  // 25 hours span another reset whatever the hour, so a timer still alive would send a third
  // request.
  engine::Engine::Tick(25 * 3600.0f);
  Tick(2);
  web().Settle();
  EXPECT_EQ(web().Requests(kMarketList), 2u);
}

}  // namespace

namespace {

TEST_F(screens_expedition_market, AListAnsweredAfterTheCloseIsDropped) {
  // The hold is set before the panel opens, so the reply to its first request is the one kept back
  // until after the close.
  web().HoldNext(kMarketList);
  AnswerTheDaysList();
  auto* w = OpenFromNpc();
  ASSERT_NE(w, nullptr);
  w->Close(std::nullopt);
  Tick(2);
  web().ReleaseHeld();
  web().Settle();
  Tick(2);
  EXPECT_TRUE(w->_items->ItemSetupArgList().empty()) << "a closed market fills no rows";
}

}  // namespace
