// The market's buy tab against a loopback auction server: the category tabs
// the table builds, the type list's pages, cache, search and filters, the
// filter popup, and the rows of its lists.
#include "tests/ui/screens/auction/AuctionBed.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <sstream>
#include <utility>

#include "messages/c2au/Auction_records.h"
#include "messages/c2wb/Player_records.h"
#include "messages/c2s/Auction_records.h"
#include "messages/common/AuctionRecords_records.h"
#include "messages/common/ItemRecords_records.h"
#include "shell/EventManager.h"
#include "state/cInventoryData.h"
#include "state/cItemData.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cItemEquipTable.h"
#include "tests/support/Fixtures.h"
#include "tests/ui/hud/support/TapReach.h"
#include "ui/screens/auction/AuctionCells.h"
#include "ui/screens/auction/AuctionRules.h"
#include "ui/screens/auction/UIEntry_AuctionBuyList.h"
#include "ui/screens/auction/UIPanel_AuctionMain.h"
#include "ui/screens/auction/UIPopup_AuctionBuyMultiItem.h"
#include "ui/screens/auction/UIPopup_AuctionTransactionItemInfo.h"
#include "ui/screens/items/tooltip/UIEntry_ItemTooltip_New.h"
#include "ui/screens/items/tooltip/UIPopup_ItemTooltip_New.h"
#include "ui/screens/shop/UIPopup_CashShop_DetailInfo.h"
#include "ui/framework/UIOtherSlots.h"
#include "ui/screens/collection/UIPopup_ItemSearch.h"
#include "engine/storage/PlayerPrefs.h"
#include "ui/framework/UIDoubleSlider.h"

namespace screentest {
namespace {

using namespace VORN;
using namespace VORN::NetPacket;
using BuyList = UIEntry_AuctionBuyList;
using Represent = C2AU::sNetSend_AuctionRepresentListT;

// The tests read the request count on this path to tell a cached view from a fetched one: a count
// that stays the same proves the client drew from its cache, and one that grows proves it asked
// the server again.
const std::string kTypeList = "/AuctionRepresentList";
// The lookup of a single item has its own path, so a test can show that a search sent one request
// here and none to the paged list.
const std::string kFind = "/AuctionRepresentListByItemIdx";
constexpr int64_t kMaterials = 601;  // fifty items 6001..6050 of one grade

// The base of the buy tab's tests. The usual course is to script replies, open the market with
// OpenBuyTab, pick a main tab with Choose, wait for the request count and then read Rows. Replies
// must be scripted before the step that sends the request, since the client works against a live
// loopback peer. The later fixtures in this file derive from it and add their own helpers.
class ui_screens_auction_buy : public AuctionHttpsBed {
 protected:
  // The buy list tables are built from the item rows already loaded, so the base has to seed
  // first. A fixture that adds items of its own must build them after its last row, as
  // ui_screens_auction_type_order does.
  void SeedTables() override {
    AuctionHttpsBed::SeedTables();
    TableManager::SetCustomAuctionBuyListTables();
  }
  // The base brings up the HTTPS peer and points both clients at it before EnterField, because
  // entering the field already sends requests. The clock is fixed before that too, as list
  // freshness, listing ends and sale periods are all judged against it.
  void SetUp() override {
    AuctionHttpsBed::SetUp();
    clocks.SetUtc(runtime::DateTime(2026, 12, 30, 12, 0, 0, runtime::DateTimeKind::Utc));
    EnterField();
  }
  // Scripts the opening's replies, opens the market and returns its buy tab, or null when the
  // window did not open, so callers assert on the result before using it. The window itself stays
  // in `panel` for the header's buttons. An item index passed in `args` opens the tab on a search
  // for that item.
  BuyList* OpenBuyTab(engine::AnyArgs args = std::nullopt) {
    // The opening's own requests, answered so that no wait hangs on them.
    C2AU::sNetRecv_AuctionMySellListT listings;
    listings.ResultType = eNetResultType::SUCCESS;
    AnswerOpening(listings);
    panel = Open<UIPanel_AuctionMain>(std::move(args));
    EXPECT_NE(panel, nullptr);
    return panel ? panel->_buyList.Get() : nullptr;
  }
  // A page of the type list: items `from` down to `to`, each listed at a
  // price of ten times its index.
  static C2AU::sNetRecv_AuctionRepresentListT Page(int64_t from, int64_t to, int32_t listCount,
                                                   eNetResultType code = eNetResultType::SUCCESS) {
    // Both ends are included and the indexes count down: Page(6045, 6026, 45) holds 20 rows, the
    // first priced 60450. With `from` below `to` the loop never runs, so Page(0, 1, 0) is the
    // empty reply used for failures and empty categories.
    C2AU::sNetRecv_AuctionRepresentListT r;
    r.ResultType = code;
    // This is the number of listed kinds over all pages, not the rows in this one. The client
    // compares it with what it has received: 20 rows of 45 leave pages to fetch, while 10 rows of
    // 10 complete the list at once.
    r.ListCount = listCount;
    for (int64_t i = from; i >= to; --i) {
      auto e = std::make_shared<sNetAuctionRepresentT>();
      e->ItemIdx = i;
      e->Price = static_cast<double>(i * 10);
      e->Count = 2;
      r.ItemList.Items().push_back(e);
    }
    return r;
  }
  // Switches the tab through its own toggle call, without a tap. A failed assertion here ends just
  // this helper and the calling test runs on. The type list request goes out over HTTP, so callers
  // still have to wait for it before they read the rows.
  static void Choose(BuyList* buy, int64_t mainKey) {
    const auto it = buy->MainTaps().find(mainKey);
    ASSERT_NE(it, buy->MainTaps().end()) << "main tab " << mainKey;
    it->second->SetToggleClick(true);
    Tick(2);
  }
  // The item indexes the type list holds, in order.
  static std::vector<int64_t> Rows(BuyList* buy) {
    // Reads the setup arguments of the scroll list instead of its cell widgets, so rows scrolled
    // out of view are included. Rows whose first argument is of another type are passed over.
    std::vector<int64_t> out;
    for (auto& row : buy->_typeItems->ItemSetupArgList()) {
      cAuctionData::sBuySlotTypeData d;
      if (!row.empty() && row[0].TryGet(d)) out.push_back(d.itemIdx);
    }
    return out;
  }
  // Returns -1 when there is no row or the row holds other data. That keeps a missing row apart
  // from a price of 0, which is what a kind without listings shows.
  static double FirstPrice(BuyList* buy) {
    cAuctionData::sBuySlotTypeData d;
    auto& rows = buy->_typeItems->ItemSetupArgList();
    return !rows.empty() && !rows[0].empty() && rows[0][0].TryGet(d) ? d.itemPrice : -1.0;
  }
  // Descending with both ends included, the order Page uses: Range(6045, 6026) has 20 entries.
  static std::vector<int64_t> Range(int64_t from, int64_t to) {
    std::vector<int64_t> out;
    for (int64_t i = from; i >= to; --i) out.push_back(i);
    return out;
  }
  // Set by OpenBuyTab, or by hand where something else opens the market. It is a plain pointer the
  // fixture does not own, and it is null until then.
  UIPanel_AuctionMain* panel = nullptr;
};

TEST_F(ui_screens_auction_buy, CategoryTabsFollowTheTable) {
  // The main key is the category index with its last two digits dropped: 299 gives 200, 300 stays
  // 300, and 99 falls to 0.
  for (auto [index, key] : {std::pair{299, 200}, {300, 300}, {201, 200}, {101, 100}, {99, 0}})
    EXPECT_EQ(AuctionMainKey(index), key) << index;

  BuyList* buy = OpenBuyTab();
  ASSERT_NE(buy, nullptr);
  std::vector<int64_t> keys;
  for (const auto& [key, tab] : buy->MainTaps()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<int64_t>{100, 200, 300, 600}));
  const auto& subs = buy->SubTaps();
  EXPECT_EQ(subs.count(100), 0u) << "a record of sub category 0 makes no sub tab";
  EXPECT_EQ(subs.count(600), 0u);
  ASSERT_EQ(subs.count(300), 1u);
  ASSERT_EQ(subs.at(300).size(), 2u);
  EXPECT_EQ(subs.at(300)[0]->gameObject()->name(), "300+,1");
  EXPECT_EQ(subs.at(300)[1]->gameObject()->name(), "300+,2");
  EXPECT_TRUE(buy->MainTaps().at(100)->ToggleClick()) << "the buy tab opens on the first main tab";
  EXPECT_EQ(Requests(kTypeList), 0u) << "the first tab asks for no type list";

  // A main key without sub tabs opens its first category.
  Answer(kTypeList, Page(6050, 6050, 1));
  Choose(buy, 600);
  ASSERT_TRUE(WaitRequests(kTypeList, 1));
  const auto sent = Sent<Represent>(kTypeList);
  ASSERT_EQ(sent.size(), 1u);
  ASSERT_TRUE(sent[0]);
  EXPECT_EQ(sent[0]->AuctionCategoryType, static_cast<eNetAuctionCategoryType>(kMaterials));
  EXPECT_EQ(sent[0]->ItemType, eNetItemType::RESOURCE);
  EXPECT_EQ(sent[0]->PageNo, 0);
  // The refine range travels in one signed byte, the minimum plus 16 times the maximum. For 0 to
  // 10 that is 0 + 160 = 160, which reads as 160 - 256 = -96.
  EXPECT_EQ(sent[0]->ItemRefine, -96) << "refine 0 to 10";
  // Grades go out as a comma-separated list of numbers, so an open filter names each of them.
  // Filtering by MAGIC alone sends just "2", as the filter test below shows.
  EXPECT_EQ(sent[0]->ItemGradeList.value_or(""), "1,2,3,4,5,6,7");

  // Choosing the tab already on changes nothing.
  Choose(buy, 600);
  // A request that must not happen cannot be waited for by count. SettleHttps lets the active
  // requests finish and then pumps a little longer, so a wrongly sent request would still reach
  // the count below.
  SettleHttps();
  EXPECT_EQ(Requests(kTypeList), 1u);
}

// A finger on each tab: every main tab, every sub tab of the one shown and
// every control of the screen take a tap at their centre, and the tap lights
// the tab it lands on.
TEST_F(ui_screens_auction_buy, EveryTabAndControlTakesAFingersTapInEachState) {
  BuyList* buy = OpenBuyTab();
  ASSERT_NE(buy, nullptr);
  struct Case {
    const char* state;
    int64_t main;
    size_t sub;  // the sub tab tapped after the main tab, counted from 1; 0 for none
  };
  // The cases share one open window, so each starts in the state the case before it left. The
  // second taps main tab 300 while it is already on and then moves to its second sub tab.
  for (const Case& c : {Case{"a tab with sub tabs", 300, 0}, Case{"its second sub tab", 300, 2},
                        Case{"a tab without sub tabs", 600, 0}, Case{"the first tab", 100, 0}}) {
    // Scripted afresh in each pass, whether or not the tab asks for a list, so that a request sent
    // by the tap finds its reply and SettleHttps does not have to sit out its time limit.
    Answer(kTypeList, Page(6050, 6050, 1));
    UIEntry_AuctionTapToggle* main = buy->MainTaps().at(c.main).Get();
    ASSERT_TRUE(Click(main->_tglTapType.Get())) << c.state;
    // `lit` is the tab tapped last. Both it and the main tab are checked below, because a main tab
    // has to stay on while one of its sub tabs is chosen.
    UIEntry_AuctionTapToggle* lit = main;
    if (c.sub > 0) {
      ASSERT_GE(buy->SubTaps().at(c.main).size(), c.sub) << c.state;
      lit = buy->SubTaps().at(c.main)[c.sub - 1].Get();
      ASSERT_TRUE(Click(lit->_tglTapType.Get())) << c.state;
    }
    SettleHttps();
    EXPECT_TRUE(main->_tglTapType->isOn()) << c.state;
    EXPECT_TRUE(lit->_tglTapType->isOn()) << c.state;
    size_t seen = 0;
    const std::vector<std::string> misses = hudtest::tapreach::TapMisses({panel->gameObject()}, seen);
    EXPECT_TRUE(misses.empty()) << misses.size() << " of " << seen << " controls take no tap with " << c.state << ":"
                                << hudtest::tapreach::MissList(misses);
    // An empty list of misses would also come from a scan that found nothing. The lower bound
    // rules that out: with the four main tabs of this pack, at least seven controls must have been
    // looked at.
    EXPECT_GE(seen, buy->MainTaps().size() + 3) << c.state;
  }
}

TEST_F(ui_screens_auction_buy, PagesComeInTheServersOrderThenTheUnlistedItems) {
  BuyList* buy = OpenBuyTab();
  ASSERT_NE(buy, nullptr);
  // Replies queued on one path are served in order, one per request. These three hold 20, 20 and 5
  // rows, together the 45 that each of them announces. The category has fifty items, so 6046 to
  // 6050 are left without a listing.
  Answer(kTypeList, Page(6045, 6026, 45));
  Answer(kTypeList, Page(6025, 6006, 45));
  Answer(kTypeList, Page(6005, 6001, 45));
  Choose(buy, 600);
  ASSERT_TRUE(WaitRequests(kTypeList, 1));
  // With 20 of 45 listed kinds received, the view is cut to 20 rows. If the cached kinds without
  // listings were shown now, the rows of the next two pages would have to be pushed in above them.
  EXPECT_EQ(Rows(buy), Range(6045, 6026)) << "the first page alone, though the cache holds fifty";
  EXPECT_FALSE(Shown(buy->_imgTypeItemLoadAnim.Get()));

  ScrollToEnd(buy->_typeItems.Get());
  ASSERT_TRUE(WaitRequests(kTypeList, 2));
  Advance(0.5f);
  Tick(2);
  EXPECT_EQ(Rows(buy).size(), 40u);
  ScrollToEnd(buy->_typeItems.Get());
  ASSERT_TRUE(WaitRequests(kTypeList, 3));
  Advance(0.5f);
  Tick(2);
  EXPECT_EQ(Rows(buy), Range(6045, 6001));
  std::vector<int> pages;
  // A record that does not decode becomes -1, so the comparison fails with a readable value
  // instead of dereferencing null.
  for (const auto& s : Sent<Represent>(kTypeList)) pages.push_back(s ? s->PageNo : -1);
  EXPECT_EQ(pages, (std::vector<int>{0, 1, 2}));

  // Every listed item is in: the items without a listing follow, from the table.
  ScrollToEnd(buy->_typeItems.Get());
  Advance(0.5f);
  Tick(2);
  auto expected = Range(6045, 6001);
  for (int64_t i = 6050; i >= 6046; --i) expected.push_back(i);
  EXPECT_EQ(Rows(buy), expected);
  // The fourth pull adds the last five rows from the cache, so the count of requests stays at
  // three although the list grew from 45 to 50.
  EXPECT_EQ(Requests(kTypeList), 3u);
  ScrollToEnd(buy->_typeItems.Get());
  EXPECT_EQ(Rows(buy).size(), 50u) << "nothing more to add";
}

TEST_F(ui_screens_auction_buy, TheRefreshButtonShowsTheCacheForTenSeconds) {
  BuyList* buy = OpenBuyTab();
  ASSERT_NE(buy, nullptr);
  Answer(kTypeList, Page(6050, 6041, 10));
  Choose(buy, 600);
  ASSERT_TRUE(WaitRequests(kTypeList, 1));
  ASSERT_EQ(Rows(buy).size(), 50u) << "one page holds every listed item: the rest follow at once";

  // Freshness is judged by the UTC clock from the time of the fetch. Nine seconds is inside the
  // limit. The two added below make eleven since the fetch, so the refresh pressed here did not
  // restart the count.
  clocks.AdvanceUtc(runtime::TimeSpan::FromSeconds(9));
  Press(panel->_btnRefresh.Get());
  SettleHttps();
  EXPECT_EQ(Requests(kTypeList), 1u) << "still fresh";
  EXPECT_EQ(Rows(buy).size(), 50u);
  EXPECT_EQ(Rows(buy).front(), 6050);
  EXPECT_EQ(FirstPrice(buy), 60500.0);

  clocks.AdvanceUtc(runtime::TimeSpan::FromSeconds(2));
  auto cheaper = Page(6050, 6050, 1);
  // The page holds shared pointers, so the change reaches the entry that gets encoded. 5.5 cannot
  // be mistaken for the cached 60500, which shows where the row's price came from.
  cheaper.ItemList.Items()[0]->Price = 5.5;
  Answer(kTypeList, cheaper);
  Press(panel->_btnRefresh.Get());
  ASSERT_TRUE(WaitRequests(kTypeList, 2));
  EXPECT_EQ(Sent<Represent>(kTypeList).back()->PageNo, 0);
  EXPECT_EQ(Rows(buy).front(), 6050);
  EXPECT_EQ(FirstPrice(buy), 5.5) << "the new first page's price";
}

TEST_F(ui_screens_auction_buy, FiltersFetchAgainOrRebuildTheItemSet) {
  // The last argument of EchoStrings is how many values the string takes, and the echo makes them
  // visible. With 0 the text is the key itself, with 1 it is "KEY[a]", and with 2 it is
  // "KEY[a|b]". That is why the colour strings below come out wrapped around the grade names.
  EchoStrings({"UI_AUCTION_RESCAN_RESULTS_OPTION_STR_9", "UI_AUCTION_RESCAN_RESULTS_OPTION_STR_10", "ITEM_GRADE_NORMAL",
               "ITEM_GRADE_MAGIC", "ITEM_GRADE_RARE", "ITEM_GRADE_EPIC", "ITEM_GRADE_LEGENDARY", "ITEM_GRADE_MYTHIC"},
              0);
  EchoStrings({"COLOR_NORMAL", "COLOR_MAGIC", "COLOR_RARE", "COLOR_EPIC", "COLOR_LEGENDARY", "COLOR_MYTHIC"}, 1);
  BuyList* buy = OpenBuyTab();
  ASSERT_NE(buy, nullptr);
  const std::string grades =
      "COLOR_NORMAL[ITEM_GRADE_NORMAL],COLOR_MAGIC[ITEM_GRADE_MAGIC],COLOR_RARE[ITEM_GRADE_RARE],"
      "COLOR_EPIC[ITEM_GRADE_EPIC],COLOR_LEGENDARY[ITEM_GRADE_LEGENDARY],COLOR_MYTHIC[ITEM_GRADE_MYTHIC]";
  EXPECT_EQ(buy->_txtFilterOption->text(), "0 ~ 10UI_AUCTION_RESCAN_RESULTS_OPTION_STR_10, " + grades);
  Answer(kTypeList, Page(6050, 6050, 1));
  Choose(buy, 600);
  ASSERT_TRUE(WaitRequests(kTypeList, 1));

  // The refine range through the popup: the items stay, page 0 comes again.
  Press(buy->_btnFilterOption.Get());
  auto* popup = UIManager::GetWindow<UIPopup_AuctionFilterOption>();
  ASSERT_TRUE(popup && popup->IsShow());
  // Setting both ends to 1 gives a range of a single value. That changes the label's form from "0
  // ~ 10" to a lone "1" with a different string, and it changes the packed value sent to the
  // server.
  popup->_sliderRefineVal->SetMinGaugeVal(1.0f);
  popup->_sliderRefineVal->SetMaxGaugeVal(1.0f);
  Answer(kTypeList, Page(6040, 6040, 1));
  Press(popup->_btnApply.Get());
  EXPECT_FALSE(popup->IsShow());
  ASSERT_TRUE(WaitRequests(kTypeList, 2));
  auto sent = Sent<Represent>(kTypeList);
  ASSERT_EQ(sent.size(), 2u);
  // Minimum 1 plus 16 times maximum 1, so 17; this one fits the signed byte without wrapping.
  EXPECT_EQ(sent[1]->ItemRefine, 1 + 16 * 1);
  EXPECT_EQ(sent[1]->PageNo, 0);
  EXPECT_EQ(buy->_txtFilterOption->text(), "1UI_AUCTION_RESCAN_RESULTS_OPTION_STR_9, " + grades)
      << "a maximum of 1 names it alone; every grade is always named";
  EXPECT_EQ(Rows(buy), (std::vector<int64_t>{6040})) << "a narrowed range shows the page as it came";

  // A grade the category does not hold: the set is rebuilt empty of items
  // but the request still names the category by one of them.
  Answer(kTypeList, Page(0, 1, 0));
  // Calls the tab directly with the values the popup's apply callback hands over: low, high and
  // grade. The range is back to 0 to 10, so the grade is the sole filter left.
  buy->OnRefreshFilterOption(0, 10, eGradeFilterType::MAGIC);
  ASSERT_TRUE(WaitRequests(kTypeList, 3));
  sent = Sent<Represent>(kTypeList);
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[2]->ItemGradeList.value_or(""), "2");
  EXPECT_TRUE(Rows(buy).empty());
  EXPECT_TRUE(Shown(buy->_txtTypeListNotice.Get()));
  // TapData gives the category's cached item set. It is empty here, yet the request above was
  // still sent, so building the request must not depend on the filtered set having an item.
  EXPECT_EQ(buy->TapData(kMaterials)->list.Count(), 0);
}

TEST_F(ui_screens_auction_buy, ABoundItemIsSearchedThroughItsConnectedItem) {
  EchoStrings({"NAME_3003"}, 0);
  C2AU::sNetRecv_AuctionRepresentListByItemIdxT found;
  found.ResultType = eNetResultType::SUCCESS;
  found.Item = std::make_shared<sNetAuctionRepresentT>();
  found.Item->ItemIdx = 3001;
  found.Item->Price = 750;
  found.Item->Count = 3;
  Answer(kFind, found);
  // Opening the market with an item index starts a search instead of the first tab. 3003 is a
  // bound item, and the market lists the item connected to it, 3001.
  BuyList* buy = OpenBuyTab(engine::AnyList{engine::Any(int64_t{3003})});
  ASSERT_NE(buy, nullptr);
  ASSERT_TRUE(WaitRequests(kFind, 1));
  const auto sent = Sent<C2AU::sNetSend_AuctionRepresentListByItemIdxT>(kFind);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]->ItemIdx, 3001);
  EXPECT_EQ(sent[0]->AuctionCategoryType, eNetAuctionCategoryType::ARMOR);
  EXPECT_TRUE(buy->SubTaps().at(300)[0]->ToggleClick()) << "the searched item's own sub tab";
  EXPECT_EQ(Rows(buy), (std::vector<int64_t>{3001}));
  EXPECT_EQ(buy->FindItemIdx(), 0) << "the search ends with its reply";
  // The server was asked for 3001, but the header keeps the name of the item the player came with.
  EXPECT_EQ(panel->_txtSearchItemName->text(), "NAME_3003");
  EXPECT_EQ(panel->_txtSearchItemName->color(), engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
  EXPECT_EQ(Requests(kTypeList), 0u) << "a search asks for its item alone";

  // A pull past the end normally asks for the next page. After a search the list holds one result,
  // so the pull must leave the paged path untouched.
  ScrollToEnd(buy->_typeItems.Get());
  SettleHttps();
  EXPECT_EQ(Requests(kTypeList), 0u) << "a lone search result does not page";
}

// The tooltip of an item the market trades links to the market, which opens
// on the buy tab searching that item; the tooltip goes.
TEST_F(ui_screens_auction_buy, TheTooltipsAuctionLinkOpensTheBuyTabOnItsItem) {
  EchoStrings({"NAME_3002"}, 0);
  C2AU::sNetRecv_AuctionMySellListT listings;
  listings.ResultType = eNetResultType::SUCCESS;
  // The tooltip's link opens the market here, not OpenBuyTab, so the opening's replies have to be
  // scripted by hand before the link is pressed.
  AnswerOpening(listings);
  C2AU::sNetRecv_AuctionRepresentListByItemIdxT found;
  found.ResultType = eNetResultType::SUCCESS;
  found.Item = std::make_shared<sNetAuctionRepresentT>();
  found.Item->ItemIdx = 3002;
  found.Item->Price = 900;
  found.Item->Count = 1;
  Answer(kFind, found);
  // The market is open to this family.
  const std::string open = "[{\"CONTENTS_INDEX\": " + std::to_string(static_cast<int>(eContentsType::AUCTION)) +
                           ", \"VIEW_TYPE\": 0, \"CONDITION_TYPE_01\": 0, \"CONDITION_VALUE_01\": 0}]";
  engine::TextAsset rows("rows", std::vector<uint8_t>(open.begin(), open.end()));
  ASSERT_TRUE(TableManager::contentsOpenTable()->Parse(&rows));
  UIManager::OpenWindow<UIPopup_ItemTooltip_New>(
      engine::AnyList{engine::Any(std::make_shared<cItemData>(3002)), engine::Any(eInventoryMode::Tooltip)});
  Tick(3);
  auto* tooltip = UIManager::GetWindow<UIPopup_ItemTooltip_New>();
  ASSERT_TRUE(tooltip && tooltip->IsShow() && tooltip->Info() && tooltip->Info()->_groupRestriction);
  auto* link = tooltip->Info()->_groupRestriction->_btnAuction.Get();
  ASSERT_TRUE(link && Shown(link));
  Press(link);
  ASSERT_TRUE(WaitRequests(kFind, 1));
  EXPECT_EQ(Sent<C2AU::sNetSend_AuctionRepresentListByItemIdxT>(kFind).at(0)->ItemIdx, 3002);
  // The link opened the window, so `panel` is still null and has to be fetched before the header
  // can be checked.
  panel = UIManager::GetWindow<UIPanel_AuctionMain>();
  ASSERT_TRUE(panel && panel->IsShow());
  EXPECT_TRUE(panel->_tglBuy->isOn());
  EXPECT_EQ(panel->_txtSearchItemName->text(), "NAME_3002");
  EXPECT_FALSE(UIManager::HasOpenWindow<UIPopup_ItemTooltip_New>());
}

TEST_F(ui_screens_auction_buy, TheSearchBarFindsAuctionedItemsByNameAndTheChoiceSearchesTheBuyTab) {
  // PlayerPrefs outlive a window, and the search popup shows its saved history when it opens. The
  // keys are cleared first so that earlier searches cannot appear here, and the auction key is
  // cleared again at the end for the tests that follow.
  engine::PlayerPrefs::DeleteKey("ItemSearchHistoryAUCTION");
  engine::PlayerPrefs::DeleteKey("ItemSearchHistory");
  EchoStrings({"NAME_1001", "NAME_1002", "NAME_3001", "NAME_3002", "NAME_3003", "NAME_3101"}, 0);
  BuyList* buy = OpenBuyTab();
  ASSERT_NE(buy, nullptr);
  SettleHttps();
  ASSERT_TRUE(Shown(panel->_btnSearchArea.Get())) << "the buy tab shows its search bar";
  EXPECT_EQ(panel->_txtSearchItemName->color(), engine::Color(1.0f, 1.0f, 1.0f, 0.2f)) << "no item searched: the faint hint";
  Press(panel->_btnSearchArea.Get());
  auto* popup = UIManager::GetWindow<UIPopup_ItemSearch>();
  ASSERT_TRUE(popup && popup->IsShow());
  EXPECT_EQ(popup->SearchPopupType(), eSearchPopupType::AUCTION);
  // The search matches part of a name, so "NAME_3" reaches all four armour items and the filter
  // then has to drop the bound one.
  popup->_itemSearchField->SetText("NAME_3");
  EXPECT_EQ(popup->ShownItems(), (std::vector<int64_t>{3001, 3002, 3101})) << "the bound 3003 is never found";
  // This matches 1001 and 1002, whose names are echoed above, so the empty result comes from the
  // auction filter and not from a lack of matching names.
  popup->_itemSearchField->SetText("NAME_100");
  EXPECT_TRUE(popup->ShownItems().empty()) << "items the auction house does not take";
  EXPECT_EQ(Text(popup->_txtNotice.Get()), "UI_AUCTION_NOT_SEARCH_ITEM");

  C2AU::sNetRecv_AuctionRepresentListByItemIdxT found;
  found.ResultType = eNetResultType::SUCCESS;
  found.Item = std::make_shared<sNetAuctionRepresentT>();
  found.Item->ItemIdx = 3002;
  found.Item->Price = 900;
  found.Item->Count = 1;
  Answer(kFind, found);
  popup->_itemSearchField->SetText("NAME_3002");
  Tick(2);
  // The scroll list can hold hidden cells besides the shown ones, so the loop keeps to cells that
  // are visible. The full name typed above narrows the result to one item, which makes the cell
  // found the right one.
  UISlot_ItemInfo* cell = nullptr;
  for (const auto& c : popup->_items->ViewItemList())
    if (auto* i = dynamic_cast<UISlot_ItemInfo*>(c.Get()); i && Shown(i)) cell = i;
  ASSERT_NE(cell, nullptr);
  Press(cell->_btnSelect.Get());
  ASSERT_TRUE(WaitRequests(kFind, 1));
  EXPECT_EQ(Sent<C2AU::sNetSend_AuctionRepresentListByItemIdxT>(kFind).at(0)->ItemIdx, 3002);
  EXPECT_FALSE(popup->IsShow()) << "the window closes the popup on its choice";
  EXPECT_EQ(panel->_txtSearchItemName->text(), "NAME_3002");
  // Each kind of search stores its history under its own key, so a choice made in the market must
  // not turn up in the item book.
  EXPECT_EQ(engine::PlayerPrefs::GetString("ItemSearchHistoryAUCTION"), "3002");
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("ItemSearchHistory")) << "the item book keeps its own";

  panel->_tglSell->SetIsOn(true);
  Tick(3);
  EXPECT_FALSE(Shown(panel->_btnSearchArea.Get())) << "no search bar beside the own listings";
  panel->_tglBuy->SetIsOn(true);
  Tick(3);
  EXPECT_TRUE(Shown(panel->_btnSearchArea.Get()));
  engine::PlayerPrefs::DeleteKey("ItemSearchHistoryAUCTION");
}

// An item with a sale period is found, and kept in the history view, only
// from its start to its end, both included.
TEST_F(ui_screens_auction_buy, TheSearchFindsAnItemOnlyWithinItsSalePeriod) {
  // Moves the clock away from the date set by the fixture, because the sale periods of 7101 to
  // 7105 are laid out around this very second. It has to happen before the popup works out which
  // items are on sale.
  clocks.SetUtc(runtime::DateTime(2026, 6, 1, 12, 0, 0, runtime::DateTimeKind::Utc));
  // All five items are put into the history, so the history view has to apply the sale period
  // itself and not rely on expired items never having been saved.
  engine::PlayerPrefs::SetString("ItemSearchHistoryAUCTION", "7101,7102,7103,7104,7105");
  EchoStrings({"NAME_7101", "NAME_7102", "NAME_7103", "NAME_7104", "NAME_7105"}, 0);
  BuyList* buy = OpenBuyTab();
  ASSERT_NE(buy, nullptr);
  SettleHttps();
  Press(panel->_btnSearchArea.Get());
  auto* popup = UIManager::GetWindow<UIPopup_ItemSearch>();
  ASSERT_TRUE(popup && popup->IsShow());
  // 7101 starts a second from now, 7102 now; 7103 ends now, 7104 ended a
  // second ago; 7105 has no start and ended a month ago.
  const std::vector<int64_t> inPeriod{7102, 7103};
  EXPECT_EQ(popup->ShownItems(), inPeriod) << "the history view";
  popup->_itemSearchField->SetText("NAME_71");
  EXPECT_EQ(popup->ShownItems(), inPeriod) << "the search";
  engine::PlayerPrefs::DeleteKey("ItemSearchHistoryAUCTION");
}

TEST_F(ui_screens_auction_buy, AListFailureOffersARetry) {
  BuyList* buy = OpenBuyTab();
  ASSERT_NE(buy, nullptr);
  // The failure carries no rows, so the tab has nothing to show and puts up its notice along with
  // the dialog.
  Answer(kTypeList, Page(0, 1, 0, eNetResultType::FAIL_DB));
  Choose(buy, 600);
  ASSERT_TRUE(WaitRequests(kTypeList, 1));
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_TRUE(Shown(buy->_txtTypeListNotice.Get()));
  Answer(kTypeList, Page(6050, 6050, 1));
  // Button 2 of the dialog repeats the request and button 0, used further down, leaves the market.
  // The good reply is queued before the press because the press sends the request.
  ASSERT_TRUE(PressDialog(2)) << "retry";
  ASSERT_TRUE(WaitRequests(kTypeList, 2));
  EXPECT_EQ(Dialog(), nullptr);
  EXPECT_EQ(Rows(buy).front(), 6050);
  EXPECT_TRUE(UIManager::HasOpenWindow<UIPanel_AuctionMain>());

  // Eleven seconds take the list past its ten seconds of freshness. Without this the refresh would
  // be served from the cache, and the second failure would never be fetched.
  clocks.AdvanceUtc(runtime::TimeSpan::FromSeconds(11));
  Answer(kTypeList, Page(0, 1, 0, eNetResultType::FAIL_DB));
  Press(panel->_btnRefresh.Get());
  ASSERT_TRUE(WaitRequests(kTypeList, 3));
  ASSERT_TRUE(PressDialog(0)) << "exit";
  Tick(3);
  EXPECT_FALSE(UIManager::HasOpenWindow<UIPanel_AuctionMain>()) << "the exit button closes the market";
}

// The filter popup's grade toggles: index 0 is every grade, k the bit 1 << k.
TEST_F(ui_screens_auction_buy, FilterPopupGradeToggles) {
  // Start values that no apply can produce here, so the checks at the end also prove that the
  // callback ran.
  int32_t lo = -1, hi = -1;
  eGradeFilterType applied = eGradeFilterType::NONE;
  UIPopup_AuctionFilterOption::ApplyFunc apply = [&](int32_t a, int32_t b, eGradeFilterType g) {
    lo = a;
    hi = b;
    applied = g;
  };
  // The arguments are the low and high refine, the grade mask and the callback. MAGIC is bit 2 and
  // EPIC bit 4, so the mask is 4 + 16 = 20 and toggles 2 and 4 come up on. Toggle 0 stays off
  // because the mask does not cover all grades.
  auto* popup = Open<UIPopup_AuctionFilterOption>(engine::AnyList{
      engine::Any(int32_t{2}), engine::Any(int32_t{7}),
      engine::Any(static_cast<eGradeFilterType>(static_cast<int32_t>(eGradeFilterType::MAGIC) |
                                                static_cast<int32_t>(eGradeFilterType::EPIC))),
      engine::Any(apply)});
  ASSERT_NE(popup, nullptr);
  auto on = [&] {
    std::vector<bool> out;
    for (auto& t : popup->_tglGrades) out.push_back(t->isOn());
    return out;
  };
  EXPECT_EQ(on(), (std::vector<bool>{false, false, true, false, true, false, false}));
  EXPECT_EQ(popup->_sliderRefineVal->MinGaugeVal(), 2.0f);
  EXPECT_EQ(popup->_sliderRefineVal->MaxGaugeVal(), 7.0f);

  Press(popup->_btnReset.Get());
  EXPECT_EQ(popup->CurGradeType(), eGradeFilterType::ALL);
  EXPECT_EQ(on(), std::vector<bool>(7, true));
  EXPECT_EQ(popup->_sliderRefineVal->MinGaugeVal(), 0.0f);
  EXPECT_EQ(popup->_sliderRefineVal->MaxGaugeVal(), 10.0f);

  // From all grades, touching NORMAL leaves every other grade.
  Press(popup->_tglGrades[1].Get());
  // ALL is 0x7FFFFFFF, with every bit below the sign set and not just those of the shown grades.
  // Taking out NORMAL, bit 1, leaves 0x7FFFFFFD.
  EXPECT_EQ(static_cast<int32_t>(popup->CurGradeType()), 0x7FFFFFFF ^ 2);
  EXPECT_FALSE(popup->_tglGrades[0]->isOn());
  // Every remaining grade off: all grades again.
  for (size_t k = 2; k < 7; ++k) Press(popup->_tglGrades[k].Get());
  EXPECT_EQ(popup->CurGradeType(), eGradeFilterType::ALL);
  EXPECT_EQ(on(), std::vector<bool>(7, true));

  Press(popup->_tglGrades[3].Get());
  Press(popup->_btnApply.Get());
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 10);
  // Bit 3 taken out of ALL. The reset above had put the range back to 0 to 10, which is what the
  // callback receives along with it.
  EXPECT_EQ(static_cast<int32_t>(applied), 0x7FFFFFFF ^ 8);
  EXPECT_FALSE(popup->IsShow());
}

TEST(auction_type_page_cut, ShowsWholePagesReceived) {
  // `shown` is the number of rows the view could show, `cached` the size of the category's cache,
  // and `kept` how many rows remain after the cut.
  struct Case {
    int32_t pageCount, total, received;
    size_t shown, cached, kept;
  };
  // While listed kinds are outstanding, the view is held to the rows received: 20 of 45 keeps 20,
  // and 40 of 45 keeps 40. Once received reaches the total, all 50 stay. A view shorter than the
  // cut is left as it is, so 12 stays 12. A cache no larger than what was received, or a page size
  // of 0, means no cut.
  for (const Case& c : {Case{20, 45, 20, 50, 50, 20}, Case{20, 45, 40, 50, 50, 40}, Case{20, 45, 45, 50, 50, 50},
                        Case{20, 20, 20, 50, 50, 50}, Case{20, 45, 20, 12, 50, 12}, Case{20, 45, 20, 30, 20, 30},
                        Case{0, 45, 20, 50, 50, 50}}) {
    EXPECT_EQ(AuctionTypePageCut(c.pageCount, c.total, c.received, c.shown, c.cached), c.kept)
        << c.pageCount << " " << c.total << " " << c.received << " " << c.shown << " " << c.cached;
  }
}

TEST(auction_unit_price, MatchesTheReferenceRuntime) {
  const auto lines = vorn::test::FixtureLines("reference/auction_price/vectors.txt");
  // Without this, an empty fixture would let the loop pass with nothing compared.
  ASSERT_FALSE(lines.empty());
  for (const std::string& line : lines) {
    // Each line reads as price, stack, a separator and the expected text. The separator is read
    // and dropped. Extraction stops at white space, so the expected text has to be a single word.
    std::istringstream in(line);
    int64_t price = 0;
    int32_t stack = 0;
    std::string arrow, text;
    in >> price >> stack >> arrow >> text;
    EXPECT_EQ(AuctionUnitPriceText(price, stack), text) << line;
  }
  EXPECT_EQ(AuctionUnitPriceText(700, 0), "700") << "no stack: the price is its own unit";
}

// The armour category with grades and main abilities to order by: 3001 and
// 3002 of the pack, five more, one of them (3008) without an equipment row.
class ui_screens_auction_type_order : public ui_screens_auction_buy {
 protected:
  // Calls the seeding of AuctionHttpsBed and not that of the direct parent, which would build the
  // buy list tables before the extra items exist. They are built once, at the end, when the added
  // rows are in.
  void SeedTables() override {
    AuctionHttpsBed::SeedTables();
    // An empty `mainAbility` means that the item gets no equipment row at all, which is not the
    // same as an ability of 0.
    struct Armour {
      int64_t index;
      eNetGradeType grade;
      std::optional<int64_t> mainAbility;
    };
    for (const Armour& a : {Armour{3004, eNetGradeType(5), 150}, Armour{3005, eNetGradeType(5), 90},
                            Armour{3006, eNetGradeType(4), 10}, Armour{3007, eNetGradeType(3), 200},
                            Armour{3008, eNetGradeType(3), std::nullopt}}) {
      auto item = std::make_shared<tbl::cItemBasicTable_Record>();
      item->ITEM_INDEX = a.index;
      item->ITEM_TYPE_01 = eItemType::EQUIP;
      item->ITEM_TYPE_02 = static_cast<eNetItemSubType>(65542);
      item->ITEM_GRADE_TYPE = a.grade;
      item->MAXSTACK_COUNT = 1;
      item->AUCTION_ON = true;
      TableManager::itemBasicTable()->AddRecord(item);
      // Leaves 3008 with a basic row alone. Its main ability cannot be compared, so its place
      // among items of the same grade falls to its index.
      if (!a.mainAbility) continue;
      auto equip = std::make_shared<tbl::cItemEquipTable_Record>();
      equip->ITEM_INDEX = a.index;
      equip->MAIN_ABILITY_VALUE = *a.mainAbility;
      TableManager::itemEquipTable()->AddRecord(equip);
    }
    TableManager::SetCustomAuctionBuyListTables();
  }
  // The announced total equals the rows sent, so one reply completes the list and the kinds
  // without listings follow at once. The prices are all 100, which keeps price from having a part
  // in the order under test.
  static C2AU::sNetRecv_AuctionRepresentListT Listed(std::initializer_list<int64_t> items) {
    C2AU::sNetRecv_AuctionRepresentListT r;
    r.ResultType = eNetResultType::SUCCESS;
    r.ListCount = static_cast<int32_t>(items.size());
    for (int64_t i : items) {
      auto e = std::make_shared<sNetAuctionRepresentT>();
      e->ItemIdx = i;
      e->Price = 100.0;
      e->Count = 1;
      r.ItemList.Items().push_back(e);
    }
    return r;
  }
};

// Listed kinds first, then by grade, main ability (between two with an
// equipment row) and index, each higher first; pages merged into the cache
// keep that order, a kind new to the cache included.
TEST_F(ui_screens_auction_type_order, MergedPagesShowListedKindsFirstInGradeAbilityAndIndexOrder) {
  BuyList* buy = OpenBuyTab();
  ASSERT_NE(buy, nullptr);
  Answer(kTypeList, Listed({3001, 3006}));
  Choose(buy, 300);
  ASSERT_TRUE(WaitRequests(kTypeList, 1));
  // 3006 and 3001 are listed and lead. Among the rest, 3004 and 3005 share grade 5 and their
  // abilities decide, 150 before 90. 3008 and 3007 share grade 3, but 3008 has no ability to
  // compare, so the higher index goes first despite the 200 of 3007.
  EXPECT_EQ(Rows(buy), (std::vector<int64_t>{3006, 3001, 3004, 3005, 3002, 3008, 3007}));

  // A stale cache asks again; 3101 of the next category is new to this one.
  clocks.AdvanceUtc(runtime::TimeSpan::FromSeconds(11));
  Answer(kTypeList, Listed({3002, 3101}));
  Press(panel->_btnRefresh.Get());
  ASSERT_TRUE(WaitRequests(kTypeList, 2));
  // The second reply names 3002 and 3101, and the first one's 3006 and 3001 still count as listed,
  // so four kinds lead. 3101 was not in the cache before, which takes the list from seven rows to
  // eight.
  EXPECT_EQ(Rows(buy), (std::vector<int64_t>{3002, 3006, 3001, 3101, 3004, 3005, 3008, 3007}))
      << "the earlier listings stay in the cache";
}

class ui_screens_auction_cells : public ui_screens_auction_buy {
 protected:
  // The message history is static and outlives a test, so it is cleared after the base has entered
  // the field. What Messages returns is then the work of the test itself.
  void SetUp() override {
    ui_screens_auction_buy::SetUp();
    UISystem_MessagePanel::ShownHistory().clear();
  }
  // The material category's type list, with 6050 listed twice, 6048 once
  // and the rest not.
  BuyList* ShowMaterials() {
    // The reply is queued before the window opens. The second entry comes from another Page call
    // and is shared into this one. 1234.5 is chosen for the price text, which needs both a group
    // separator and a decimal.
    auto page = Page(6050, 6050, 1);
    page.ItemList.Items()[0]->Price = 1234.5;
    auto once = Page(6048, 6048, 1);
    once.ItemList.Items()[0]->Count = 1;
    page.ItemList.Items().push_back(once.ItemList.Items()[0]);
    Answer(kTypeList, page);
    BuyList* buy = OpenBuyTab();
    if (!buy) return nullptr;
    Choose(buy, 600);
    EXPECT_TRUE(WaitRequests(kTypeList, 1));
    Tick(3);
    return buy;
  }
  // Returns the live cell widgets, for pressing and reading texts, where Rows gives the data
  // behind the list. The list shows the listed 6050 and 6048 ahead of 6049, and widgets need not
  // be held in display order, so they are sorted by index, highest first: cells[0] is 6050,
  // cells[1] is 6049 and cells[2] is 6048.
  static std::vector<UISlot_AuctionTypeItem*> Cells(UIEntry_AuctionBuyList* buy) {
    std::vector<UISlot_AuctionTypeItem*> out;
    for (const auto& cell : buy->_typeItems->ViewItemList())
      if (auto* c = dynamic_cast<UISlot_AuctionTypeItem*>(cell.Get())) out.push_back(c);
    std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->Data().itemIdx > b->Data().itemIdx; });
    return out;
  }
  // A few frames run first, so that a message raised by the last press has reached the history.
  // The result is a copy and does not change when more messages come in.
  static std::vector<std::string> Messages() {
    Tick(3);
    const auto& h = UISystem_MessagePanel::ShownHistory();
    return {h.begin(), h.end()};
  }
};

TEST_F(ui_screens_auction_cells, ATypeRowShowsItsPriceAndGreysAnItemWithoutListings) {
  EchoStrings({"UI_AUCTION_SALE_LIST_BUTTON"}, 1);
  EchoStrings({"ERRMSG_AUCTION_NOT_REGIST_ITEM", "NAME_6050", "NAME_6049"}, 0);
  // The grade's format wraps the name at {0}, so the test can see in plain text that the row went
  // through the colour of its grade.
  TableManager::gradeColorString().Set(eNetGradeType::NORMAL, std::string("<c>{0}</c>"));
  UIEntry_AuctionBuyList* buy = ShowMaterials();
  ASSERT_NE(buy, nullptr);
  const auto cells = Cells(buy);
  ASSERT_GE(cells.size(), 2u);
  UISlot_AuctionTypeItem* listed = cells[0];
  UISlot_AuctionTypeItem* unlisted = cells[1];
  ASSERT_EQ(listed->Data().itemIdx, 6050);
  ASSERT_EQ(unlisted->Data().itemIdx, 6049);
  EXPECT_FALSE(Shown(listed->_imgBlind.Get()));
  EXPECT_EQ(listed->_txtSellPrice->text(), "1,234.5");
  EXPECT_EQ(listed->_txtSellListName->text(), "UI_AUCTION_SALE_LIST_BUTTON[2]");
  EXPECT_EQ(listed->_txtItemName->text(), "<c>NAME_6050</c>") << "in its grade's colour";
  EXPECT_FALSE(Shown(listed->_txtItemAbility.Get())) << "no ability line for a material";
  EXPECT_TRUE(Shown(unlisted->_imgBlind.Get()));
  EXPECT_EQ(unlisted->_txtSellPrice->text(), "0");
  // A kind without listings passes an empty count, not a "0", so the brackets of the echoed string
  // stay empty.
  EXPECT_EQ(unlisted->_txtSellListName->text(), "UI_AUCTION_SALE_LIST_BUTTON[]");
  ASSERT_GE(cells.size(), 3u);
  ASSERT_EQ(cells[2]->Data().itemIdx, 6048);
  EXPECT_EQ(cells[2]->_txtSellListName->text(), "UI_AUCTION_SALE_LIST_BUTTON[1]") << "a single listing is counted";

  Press(unlisted->_btnSellList.Get());
  EXPECT_EQ(Messages(), (std::vector<std::string>{"ERRMSG_AUCTION_NOT_REGIST_ITEM"}));
}

TEST_F(ui_screens_auction_cells, ATypeRowBookmarksUpToTheLimit) {
  EchoStrings({"ERRMSG_BOOKMARK_OVER"}, 0);
  UIEntry_AuctionBuyList* buy = ShowMaterials();
  ASSERT_NE(buy, nullptr);
  // A reference to the model's own list, so each press on a toggle can be read here straight away.
  auto& marks = dm->AuctionData().BookmarkIdxs();
  // Two marks set beforehand leave room for one more under the limit of three.
  marks = {{7001, true}, {7002, false}};
  auto cells = Cells(buy);
  ASSERT_GE(cells.size(), 2u);
  Press(cells[1]->_tglBookmark.Get());
  ASSERT_EQ(marks.size(), 3u);
  EXPECT_EQ(marks[2].itemIdx, 6049);
  EXPECT_FALSE(marks[2].isRegisted) << "an item without listings";
  Press(cells[0]->_tglBookmark.Get());
  EXPECT_EQ(marks.size(), 3u) << "the limit is three";
  // The refused press has to be undone on the widget as well, or the toggle would show a bookmark
  // that the model does not have.
  EXPECT_FALSE(cells[0]->_tglBookmark->isOn());
  EXPECT_EQ(Messages(), (std::vector<std::string>{"ERRMSG_BOOKMARK_OVER"}));
  Press(cells[1]->_tglBookmark.Get());
  ASSERT_EQ(marks.size(), 2u) << "switched off: removed";
  // The removal made room again, so the same press that was refused now succeeds. 6050 is listed,
  // so its mark is flagged as registered, unlike that of 6049.
  Press(cells[0]->_tglBookmark.Get());
  ASSERT_EQ(marks.size(), 3u);
  EXPECT_TRUE(marks[2].isRegisted);
}


// --- The listings of an item, the multi-buy choice and the bookmarks -----------------------------------

const std::string kListings = "/AuctionList";

// Adds the second level of the buy tab, the listings of one item, to the base fixture.
// ShowListingsOf3001 walks there as a player would, and Slots and ListingCell then read the detail
// list by the listing's uid.
class ui_screens_auction_listings : public ui_screens_auction_buy {
 protected:
  void SetUp() override {
    ui_screens_auction_buy::SetUp();
    UISystem_MessagePanel::ShownHistory().clear();
  }
  static std::shared_ptr<sNetAuctionSimpleT> Goods(uint64_t slot, int64_t item, int32_t refine, int64_t price,
                                                   int64_t stack = 1, int64_t expireIn = 3600) {
    auto g = std::make_shared<sNetAuctionSimpleT>();
    g->AuctionUid = slot;
    g->ItemUid = slot + 1000;
    g->ItemIdx = item;
    g->Refine = static_cast<uint8_t>(refine);
    g->Price = price;
    g->Stack = stack;
    // The end is counted from the clock at the time of the call, so listings have to be made after
    // SetUp has set the date. The default hour keeps a listing alive for a whole test.
    g->ExpireTime = runtime::DateTime::UtcNow().ToUnixSeconds() + expireIn;
    return g;
  }
  // The total announced is the number of goods sent, so this one reply is the complete list.
  static C2AU::sNetRecv_AuctionListT Listings(std::initializer_list<std::shared_ptr<sNetAuctionSimpleT>> goods) {
    C2AU::sNetRecv_AuctionListT r;
    r.ResultType = eNetResultType::SUCCESS;
    r.ListCount = static_cast<int32_t>(goods.size());
    for (const auto& g : goods) r.GoodsList.Items().push_back(g);
    return r;
  }
  // The armour tab's type list with 3001 listed, then its listings.
  BuyList* ShowListingsOf3001(const C2AU::sNetRecv_AuctionListT& listings) {
    Answer(kTypeList, Page(3001, 3001, 1));
    BuyList* buy = OpenBuyTab();
    if (!buy) return nullptr;
    Choose(buy, 300);
    EXPECT_TRUE(WaitRequests(kTypeList, 1));
    Tick(3);
    // The cell is looked up by item index, since the armour tab also holds kinds without listings
    // and the widgets' positions say nothing certain. The listings reply is queued before the
    // press that asks for it.
    UISlot_AuctionTypeItem* cell = nullptr;
    for (const auto& c : buy->_typeItems->ViewItemList())
      if (auto* t = dynamic_cast<UISlot_AuctionTypeItem*>(c.Get()); t && t->Data().itemIdx == 3001) cell = t;
    EXPECT_NE(cell, nullptr);
    if (!cell) return nullptr;
    Answer(kListings, listings);
    Press(cell->_btnSellList.Get());
    EXPECT_TRUE(WaitRequests(kListings, 1));
    Tick(3);
    return buy;
  }
  // In the detail list the listing's data is the second setup argument, where the type list has it
  // first. That is why a row needs more than one argument to count.
  static std::vector<uint64_t> Slots(BuyList* buy) {
    std::vector<uint64_t> out;
    for (auto& row : buy->_detailItems->ItemSetupArgList()) {
      cAuctionData::sBuySlotDetailData d;
      if (row.size() > 1 && row[1].TryGet(d)) out.push_back(d.slotUid);
    }
    return out;
  }
  // Gives null when no live cell shows that listing.
  static UISlot_AuctionBuyItem* ListingCell(BuyList* buy, uint64_t slot) {
    for (const auto& c : buy->_detailItems->ViewItemList())
      if (auto* l = dynamic_cast<UISlot_AuctionBuyItem*>(c.Get()); l && l->Data().slotUid == slot) return l;
    return nullptr;
  }
  static std::vector<std::string> Messages() {
    Tick(3);
    const auto& h = UISystem_MessagePanel::ShownHistory();
    return {h.begin(), h.end()};
  }
};

TEST_F(ui_screens_auction_listings, SingleItemsShowTheHigherRefineFirstAndThePriceOrderFlips) {
  // Refine goes first, 7 before 3, and price decides within the same refine. So 13 at 400 precedes
  // 12 at 500, and 11 comes last. Turning the order swaps 12 and 13 and leaves 11 where it is,
  // because the direction concerns price alone.
  BuyList* buy = ShowListingsOf3001(Listings({Goods(11, 3001, 3, 500), Goods(12, 3001, 7, 500), Goods(13, 3001, 7, 400)}));
  ASSERT_NE(buy, nullptr);
  const auto sent = Sent<C2AU::sNetSend_AuctionListT>(kListings);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]->ItemIdx, 3001);
  EXPECT_EQ(sent[0]->ListFindType, eNetAuctionListType::ITEM_IDX);
  EXPECT_EQ(sent[0]->AuctionCategoryType, eNetAuctionCategoryType::ARMOR);
  EXPECT_EQ(sent[0]->PageNo, 0);
  EXPECT_TRUE(buy->IsShowDetailList());
  EXPECT_FALSE(Shown(buy->_typeItems.Get()));
  EXPECT_EQ(Slots(buy), (std::vector<uint64_t>{13, 12, 11})) << "refine 7 first, the cheaper of them first";
  Press(buy->_btnSortDir.Get());
  EXPECT_EQ(Slots(buy), (std::vector<uint64_t>{12, 13, 11})) << "dearer first within a refine";

  Press(buy->_btnPrevList.Get());
  EXPECT_FALSE(buy->IsShowDetailList());
  EXPECT_TRUE(Shown(buy->_typeItems.Get()));
}

TEST_F(ui_screens_auction_listings, TheChoiceStopsAtItsMostAndTheAllBuyButtonCountsIt) {
  EchoStrings({"UI_AUCTION_BUTTON_BUY_SELECT_ITEM"}, 2);
  EchoStrings({"MSG_AUCTION_SELECT_ITEM_MAX_COUNT"}, 0);
  BuyList* buy = ShowListingsOf3001(Listings({Goods(11, 3001, 1, 300), Goods(12, 3001, 2, 200), Goods(13, 3001, 3, 100)}));
  ASSERT_NE(buy, nullptr);
  EXPECT_FALSE(Shown(buy->_btnAllBuy.Get())) << "nothing chosen";
  for (uint64_t slot : {11u, 12u}) Press(ListingCell(buy, slot)->_tglBuyMark.Get());
  EXPECT_EQ(buy->BuyItemDatas().size(), 2u);
  EXPECT_TRUE(Shown(buy->_btnAllBuy.Get()));
  // The brackets hold the number chosen and the most allowed, both 2 at this point.
  EXPECT_EQ(buy->_txtAllBuyName->text(), "UI_AUCTION_BUTTON_BUY_SELECT_ITEM[2|2]");
  UISlot_AuctionBuyItem* third = ListingCell(buy, 13);
  // The press past the limit must leave three things as they were: the toggle goes back off, the
  // map keeps its two entries, and listing 13 is not among them.
  Press(third->_tglBuyMark.Get());
  EXPECT_FALSE(third->_tglBuyMark->isOn());
  EXPECT_EQ(buy->BuyItemDatas().size(), 2u) << "the most is two";
  EXPECT_EQ(buy->BuyItemDatas().count(13), 0u);
  EXPECT_EQ(Messages(), (std::vector<std::string>{"MSG_AUCTION_SELECT_ITEM_MAX_COUNT"}));

  // The multi-buy popup gets the choice itself.
  Press(buy->_btnAllBuy.Get());
  EXPECT_TRUE(IsOpen<UIPopup_AuctionBuyMultiItem>());
}

TEST_F(ui_screens_auction_listings, AListingCloseToItsEndCountsAsOver) {
  // Listing 11 ends in 5 seconds, inside the ten by which the model ends listings early, so it
  // counts as over from the moment it arrives and gets no row. Listing 12 has an hour left.
  BuyList* buy = ShowListingsOf3001(Listings({Goods(11, 3001, 1, 300, 1, 5), Goods(12, 3001, 2, 200)}));
  ASSERT_NE(buy, nullptr);
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->IsTimeOverProduct(11)) << "the model ends a listing ten seconds early";
  EXPECT_EQ(Slots(buy), (std::vector<uint64_t>{12}));
  EXPECT_FALSE(panel->IsTimeOverProduct(12));
  EXPECT_TRUE(panel->IsShowBuyItemList());
}

TEST_F(ui_screens_auction_listings, BuyingTheLastListingLeavesTheKindWithoutAPrice) {
  BuyList* buy = ShowListingsOf3001(Listings({Goods(11, 3001, 1, 300)}));
  ASSERT_NE(buy, nullptr);
  // Raises the purchase event by hand, with no purchase sent, so the test covers just how the tab
  // reacts to it.
  EventManager::inst()->OnBuyAuctionEvent(11, 3001, true);
  Tick(3);
  EXPECT_TRUE(Slots(buy).empty());
  EXPECT_TRUE(Shown(buy->_txtDetailListNotice.Get()));
  // 301 is the first sub category of main key 300. The kind has to stay in its cached set after
  // the last listing goes: a price of 0 is what marks it as unlisted, and removing the entry would
  // take its row out of the type list.
  const auto* tap = buy->TapData(301);
  ASSERT_NE(tap, nullptr);
  const auto* entry = tap->list.Find(3001);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->itemPrice, 0.0) << "no listing left";
}

// A listed kind whose last listing is bought goes among the unlisted kinds
// in their grade order; the listed kind behind it comes first.
TEST_F(ui_screens_auction_type_order, AKindWhoseLastListingIsBoughtGoesAmongTheUnlisted) {
  BuyList* buy = OpenBuyTab();
  ASSERT_NE(buy, nullptr);
  Answer(kTypeList, Listed({3001, 3006}));
  Choose(buy, 300);
  ASSERT_TRUE(WaitRequests(kTypeList, 1));
  Tick(3);
  ASSERT_EQ(Rows(buy), (std::vector<int64_t>{3006, 3001, 3004, 3005, 3002, 3008, 3007}));
  UISlot_AuctionTypeItem* cell = nullptr;
  for (const auto& c : buy->_typeItems->ViewItemList())
    if (auto* t = dynamic_cast<UISlot_AuctionTypeItem*>(c.Get()); t && t->Data().itemIdx == 3006) cell = t;
  ASSERT_NE(cell, nullptr);
  // The reply is put together by hand because this fixture does not derive from the one that has
  // Goods and Listings.
  C2AU::sNetRecv_AuctionListT listings;
  listings.ResultType = eNetResultType::SUCCESS;
  listings.ListCount = 1;
  auto goods = std::make_shared<sNetAuctionSimpleT>();
  goods->AuctionUid = 11;
  goods->ItemUid = 1011;
  goods->ItemIdx = 3006;
  goods->Price = 300;
  goods->Stack = 1;
  goods->ExpireTime = runtime::DateTime::UtcNow().ToUnixSeconds() + 3600;
  listings.GoodsList.Items().push_back(goods);
  Answer(kListings, listings);
  Press(cell->_btnSellList.Get());
  ASSERT_TRUE(WaitRequests(kListings, 1));
  Tick(3);
  EventManager::inst()->OnBuyAuctionEvent(11, 3006, true);
  Tick(3);
  // 3006 leaves the front and 3001 leads alone. At grade 4 it now stands among the unlisted, after
  // the two of grade 5 and 3002 and before the two of grade 3.
  EXPECT_EQ(Rows(buy), (std::vector<int64_t>{3001, 3004, 3005, 3002, 3006, 3008, 3007}));
}

// The tooltip a listing's icon opens buys that listing: at its price or more
// FESO the confirmation shows it and the server is asked for its uid; short
// of it the FESO shop opens with what is missing and nothing is sent. A
// tooltip of an item kind, with no listing shown, buys nothing.
TEST_F(ui_screens_auction_listings, TheTooltipsBuyButtonConfirmsTheListingItShows) {
  using Confirm = UIPopup_AuctionTransactionItemInfo;
  // The FESO shop names the shortfall in its text.
  EchoStrings({"UI_CASH_SHOP_POPUP_BUY_INDUCEMENT"}, 1);
  dm->inventoryData().UpdateInvenMaxCapacity(300);
  BuyList* buy = ShowListingsOf3001(Listings({Goods(11, 3001, 1, 300), Goods(12, 3001, 7, 500)}));
  ASSERT_NE(buy, nullptr);
  C2AU::sNetRecv_AuctionItemDetailT detail;
  detail.ResultType = eNetResultType::SUCCESS;
  detail.ItemIdx = 3001;
  Answer("/AuctionItemDetail", detail);
  UISlot_AuctionBuyItem* cell = ListingCell(buy, 12);
  ASSERT_TRUE(cell && cell->_itemIcon);
  Press(cell->_itemIcon->BtnSelect());
  auto* tooltip = UIManager::GetWindow<UIPopup_ItemTooltip_New>();
  ASSERT_TRUE(tooltip && tooltip->IsShow() && tooltip->Info());
  UIEntry_ItemTooltipGroupBtn* group = tooltip->Info()->_groupBtn.Get();
  ASSERT_TRUE(group && group->BtnApply());
  EXPECT_FALSE(group->BtnApply()->IsDisabledState());

  struct Case {
    int64_t feso;
    bool confirms;
  };
  // One FESO short, one over and the exact price of 500. The exact case is last because the loop
  // breaks out with its confirmation still open, and the purchase below goes on from there. The
  // same tooltip serves all three, so the balance has to be read at the press and not when the
  // tooltip opens.
  for (const Case& c : {Case{499, false}, Case{501, true}, Case{500, true}}) {
    SCOPED_TRACE(c.feso);
    dm->SetCurrencyCount(eNetCurrencyType::FESO, c.feso);
    Press(group->BtnApply());
    auto* shop = UIManager::GetWindow<UIPopup_CashShop_Feso>();
    auto* popup = UIManager::GetWindow<Confirm>();
    EXPECT_EQ(shop && shop->IsShow(), !c.confirms);
    ASSERT_EQ(popup && popup->IsShow(), c.confirms);
    if (!c.confirms) {
      EXPECT_EQ(Text(shop->_desc.Get()), "UI_CASH_SHOP_POPUP_BUY_INDUCEMENT[1]");
      UIManager::CloseWindow<UIPopup_CashShop_Feso>(false);
      Tick(2);
      continue;
    }
    EXPECT_EQ(popup->AuctionType(), eAuctionType::BUY);
    EXPECT_EQ(Text(popup->_txtTitle.Get()), "UI_AUCTION_POPUP_BUY_CHECK_TITLE");
    EXPECT_EQ(Text(popup->_txtBuyPrice.Get()), "500");
    EXPECT_EQ(popup->TotalPrice(), 500);
    if (c.feso == 500) break;
    Press(popup->_btnCancel.Get());
  }
  // Opening the shop or the confirmation must not have sent anything. The purchase goes out with
  // the confirm button and not before.
  net().ExpectNothingMore();
  auto* popup = UIManager::GetWindow<Confirm>();
  ASSERT_TRUE(popup && popup->IsShow());
  Press(popup->_btnConfirm.Get());
  auto sent = net().Expect<C2S::sNetSend_AuctionPurchaseT>(4002);
  ASSERT_NE(sent, nullptr);
  EXPECT_EQ(sent->AuctionUid, 12u) << "the listing the tooltip was opened from";

  // Back on the kinds, a kind's tooltip has no listing to buy.
  C2S::sNetRecv_AuctionPurchaseT refused;
  refused.ResultType = eNetResultType::FAIL;
  // Answers the purchase that is still open with a refusal, so the listing is not bought and the
  // rest of the test starts with no request pending.
  net().Reply(4002, refused);
  Tick(3);
  UIManager::CloseWindow<Confirm>(false);
  UIManager::CloseWindow<UIPopup_ItemTooltip_New>(false);
  Tick(3);
  UISystem_MessagePanel::ShownHistory().clear();
  Press(buy->_btnPrevList.Get());
  ASSERT_FALSE(buy->IsShowDetailList());
  UISlot_AuctionTypeItem* kind = nullptr;
  for (const auto& k : buy->_typeItems->ViewItemList())
    if (auto* t = dynamic_cast<UISlot_AuctionTypeItem*>(k.Get()); t && t->Data().itemIdx == 3001) kind = t;
  ASSERT_TRUE(kind && kind->_itemIcon);
  // Far more than any price here, so a refused purchase below cannot be put down to a lack of
  // FESO.
  dm->SetCurrencyCount(eNetCurrencyType::FESO, 1000000);
  Press(kind->_itemIcon->BtnSelect());
  tooltip = UIManager::GetWindow<UIPopup_ItemTooltip_New>();
  ASSERT_TRUE(tooltip && tooltip->IsShow() && tooltip->Info());
  group = tooltip->Info()->_groupBtn.Get();
  ASSERT_TRUE(group && group->BtnApply());
  EXPECT_TRUE(group->BtnApply()->IsDisabledState());
  // The button looks disabled but still takes the press and answers with a message, so both its
  // look and its reaction are checked.
  Press(group->BtnApply());
  EXPECT_FALSE(IsOpen<Confirm>());
  EXPECT_EQ(Messages(), (std::vector<std::string>{"ERRMSG_AUCTION_NOT_SELECT_ITEM"}));
  net().ExpectNothingMore();
}

TEST_F(ui_screens_auction_listings, ReorderedBookmarksAreSavedWhenTheWindowCloses) {
  auto& marks = dm->AuctionData().BookmarkIdxs();
  marks = {{3001, false}, {3002, false}, {3101, false}};
  C2AU::sNetRecv_AuctionBookmarkRegistedListT registered;
  registered.ResultType = eNetResultType::SUCCESS;
  // The server names 3002 as the one bookmark that has listings now, and its flag alone is set.
  // The marks themselves come from the model, filled before the window opens.
  registered.ItemUidList.Items().push_back(3002);
  Answer("/AuctionBookmarkRegistedList", registered);
  BuyList* buy = OpenBuyTab();
  ASSERT_NE(buy, nullptr);
  ASSERT_TRUE(WaitRequests("/AuctionBookmarkRegistedList", 1));
  Tick(3);
  EXPECT_TRUE(marks[1].isRegisted);
  EXPECT_FALSE(marks[0].isRegisted);
  ASSERT_EQ(buy->_bookmarkItems->ItemSetupArgList().size(), 3u);

  Press(buy->_btnBookmarkEdit.Get());
  EXPECT_TRUE(buy->IsEditBookmark());
  // Edit button 0 moves the picked bookmark to the end and button 3 moves it to the start. With
  // nothing picked, the press gives a message.
  Press(buy->_btnBookmarkEdits[0].Get());
  EXPECT_EQ(Messages(), (std::vector<std::string>{"ERRMSG_AUCTION_NOT_SELECT"})) << "nothing picked";
  UISlot_AuctionBookmarkItem* b = nullptr;
  for (const auto& c : buy->_bookmarkItems->ViewItemList())
    if (auto* m = dynamic_cast<UISlot_AuctionBookmarkItem*>(c.Get()); m && m->Data().itemIdx == 3002) b = m;
  ASSERT_NE(b, nullptr);
  // Its grade background plays the grade's state.
  const auto row = cItemData(3002).ItemBasicTableRecord();
  ASSERT_TRUE(row && b->_animItemBG);
  EXPECT_EQ(b->_animItemBG->LastPlayed(0).state, row->GetGradeAniKey());
  Press(b->_btnSelect.Get());
  Press(buy->_btnBookmarkEdits[0].Get());
  std::vector<int64_t> order;
  for (const auto& m : marks) order.push_back(m.itemIdx);
  EXPECT_EQ(order, (std::vector<int64_t>{3001, 3101, 3002})) << "to the end";
  Press(buy->_btnBookmarkEdits[0].Get());
  EXPECT_EQ(Messages().back(), "ERRMSG_AUCTION_NOT_MOVE") << "already last";
  Press(buy->_btnBookmarkEdits[3].Get());
  order.clear();
  for (const auto& m : marks) order.push_back(m.itemIdx);
  // Going to the start swaps the picked mark with the first one and does not shift the others
  // along: 3001, 3101, 3002 becomes 3002, 3101, 3001.
  EXPECT_EQ(order, (std::vector<int64_t>{3002, 3101, 3001})) << "to the start: exchanged with the first";

  C2WB::sNetRecv_BookMarkSaveT stored;
  stored.ResultType = eNetResultType::SUCCESS;
  Answer("/BookMarkSave", stored);
  // Closing the window is what sends the new order, so the reply has to be queued before it. The
  // order goes out as one comma-separated string.
  UIManager::CloseWindow<UIPanel_AuctionMain>(false);
  ASSERT_TRUE(WaitRequests("/BookMarkSave", 1));
  const auto saved = Sent<C2WB::sNetSend_BookMarkSaveT>("/BookMarkSave");
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0]->Data.value_or(""), "3002,3101,3001");

  // Unchanged: nothing is saved.
  BuyList* again = OpenBuyTab();
  ASSERT_NE(again, nullptr);
  Tick(3);
  UIManager::CloseWindow<UIPanel_AuctionMain>(false);
  SettleHttps();
  EXPECT_EQ(Requests("/BookMarkSave"), 1u);
}

TEST_F(ui_screens_auction_listings, TheFirstTabShowsTheRecommendations) {
  C2AU::sNetRecv_AuctionRecommandT rec;
  rec.ResultType = eNetResultType::SUCCESS;
  rec.ItemList.Items().push_back(Goods(21, 3002, 0, 900));
  // Queued ahead of the empty recommendation list that OpenBuyTab scripts on the same path, so the
  // single request of the opening gets this one.
  Answer("/AuctionRecommand", rec);
  BuyList* buy = OpenBuyTab();
  ASSERT_NE(buy, nullptr);
  ASSERT_TRUE(WaitRequests("/AuctionRecommand", 1));
  Tick(3);
  EXPECT_EQ(Requests("/AuctionRecommand"), 1u) << "one opening, one request";
  EXPECT_TRUE(Shown(buy->_mainItems.Get()));
  EXPECT_FALSE(Shown(buy->_txtRecommendNotice.Get()));
  EXPECT_TRUE(Shown(buy->_txtBookmarkNotice.Get())) << "no bookmarks";
  ASSERT_EQ(buy->_mainItems->ViewItemList().size(), 1u);
  auto* cell = dynamic_cast<UISlot_AuctionRecommendItem*>(buy->_mainItems->ViewItemList()[0].Get());
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->ItemIdx(), 3002);
  // Its row opens the item's category and searches it.
  C2AU::sNetRecv_AuctionRepresentListByItemIdxT found;
  found.ResultType = eNetResultType::SUCCESS;
  Answer(kFind, found);
  Press(cell->_btnSelect.Get());
  ASSERT_TRUE(WaitRequests(kFind, 1));
  EXPECT_EQ(Sent<C2AU::sNetSend_AuctionRepresentListByItemIdxT>(kFind)[0]->ItemIdx, 3002);
}

// --- The multi-buy popup -----------------------------------------------------------------------------

class ui_screens_auction_multibuy : public ui_screens_auction_listings {
 protected:
  using Multi = UIPopup_AuctionBuyMultiItem;
  using Line = UISlot_AuctionBuyMultiItem;
  // The purchase request and its reply use the same number, so it serves both Expect and Reply.
  static constexpr uint16_t kPurchase = 4002;
  void SetUp() override {
    ui_screens_auction_listings::SetUp();
    EchoStrings({"UI_AUCTION_POPUP_MULTI_BUY_CHECK_TEXT", "UI_AUCTION_POPUP_MULTI_BUY_CHECK_STACK_TEXT",
                 "UI_AUCTION_POPUP_MULTI_BUY_SUCCESS_TEXT"},
                1);
    EchoStrings({"UI_AUCTION_TRANS_STACK", "UI_AUCTION_POPUP_MULTI_BUY_FAIL_TEXT"}, 0);
    dm->inventoryData().UpdateInvenMaxCapacity(300);
  }
  // Puts the whole amount in the free currency and sets the charged one to 0, so the FESO held is
  // exactly the number given.
  void Feso(int64_t feso) { dm->UpdateCurrency(eNetCurrencyType::FESO_FREE, feso, eNetCurrencyType::FESO_CHARGED, 0); }
  // Builds the client's own row for a listing, without a server reply, so the popup can be tested
  // on choices that no list has shown.
  static cAuctionData::sBuySlotDetailData Of(uint64_t slot, int64_t item, int32_t refine, int32_t count, int64_t price) {
    cAuctionData::sBuySlotDetailData l;
    l.slotUid = slot;
    l.itemUid = slot + 1000;
    l.itemIdx = item;
    l.itemRefine = refine;
    l.itemCnt = count;
    l.itemPrice = price;
    return l;
  }
  // The popup as the buy tab opens it: its own choice map and callback.
  Multi* OpenWith(const std::vector<cAuctionData::sBuySlotDetailData>& chosen) {
    // The choice is shared with the popup, as it is with the buy tab, so a line taken out there
    // disappears here too. It is keyed by the listing's uid. `told` gathers the callback's calls
    // and is not cleared between popups.
    choice = std::make_shared<Multi::Selection>();
    for (const auto& l : chosen) choice->emplace(l.slotUid, l);
    Multi::BuyItemsFunc done = [this](bool isCancel, int64_t itemIdx) { told.emplace_back(isCancel, itemIdx); };
    return Open<Multi>(engine::AnyList{engine::Any(choice), engine::Any(std::move(done))});
  }
  static std::vector<uint64_t> Lines(Multi* p) {
    std::vector<uint64_t> out;
    for (auto& row : p->_buyItems->ItemSetupArgList()) {
      cAuctionData::sBuySlotDetailData l;
      if (!row.empty() && row[0].TryGet(l)) out.push_back(l.slotUid);
    }
    return out;
  }
  static Line* LineOf(Multi* p, uint64_t slot) {
    for (const auto& c : p->_buyItems->ViewItemList())
      if (auto* l = dynamic_cast<Line*>(c.Get()); l && l->Data().slotUid == slot) return l;
    return nullptr;
  }
  // Gives 0 when no purchase was sent. No listing in these tests has the uid 0, so a missing
  // request always fails the comparison.
  uint64_t ExpectPurchase() {
    auto sent = net().Expect<C2S::sNetSend_AuctionPurchaseT>(kPurchase);
    return sent ? sent->AuctionUid : 0;
  }
  // The reply for a stackable item, which comes in `Item`. Equipment comes in `Equip` with its
  // details, as the next test builds by hand.
  static C2S::sNetRecv_AuctionPurchaseT BoughtItem(uint64_t slot, uint64_t uid, int64_t item, int64_t stack) {
    C2S::sNetRecv_AuctionPurchaseT r;
    r.ResultType = eNetResultType::SUCCESS;
    r.Item = std::make_shared<sNetAuctionPurchaseItemT>();
    r.Item->AuctionUid = slot;
    r.Item->Uid = uid;
    r.Item->Idx = item;
    r.Item->Stack = stack;
    return r;
  }
  static C2S::sNetRecv_AuctionPurchaseT Refused() {
    C2S::sNetRecv_AuctionPurchaseT r;
    r.ResultType = eNetResultType::AUCTION_ITEM_NOT_REGIST;
    return r;
  }
  std::shared_ptr<Multi::Selection> choice;
  std::vector<std::pair<bool, int64_t>> told;
};

// From the buy tab: the marked listings, better refine first, bought one
// after another; what was not bought is marked and the tab reloads.
TEST_F(ui_screens_auction_multibuy, TheMarkedListingsAreBoughtAndTheTabReloads) {
  // Exactly 500 + 300, the border at which the total still shows white.
  Feso(800);
  BuyList* buy = ShowListingsOf3001(Listings({Goods(11, 3001, 0, 500), Goods(12, 3001, 2, 300)}));
  ASSERT_NE(buy, nullptr);
  for (uint64_t slot : {11u, 12u}) Press(ListingCell(buy, slot)->_tglBuyMark.Get());
  Press(buy->_btnAllBuy.Get());
  auto* p = UIManager::GetWindow<Multi>();
  ASSERT_TRUE(p && p->IsShow());
  EXPECT_EQ(Lines(p), (std::vector<uint64_t>{12, 11}));
  EXPECT_EQ(Text(p->_txtEstimatePrice.Get()), "800");
  EXPECT_EQ(p->_txtEstimatePrice->color(), engine::Color(1.0f, 1.0f, 1.0f, 1.0f)) << "exactly enough FESO";
  EXPECT_EQ(Text(p->_txtBuyNoticeInfo.Get()), "UI_AUCTION_POPUP_MULTI_BUY_CHECK_TEXT[2]");
  EXPECT_FALSE(Shown(p->_txtEstimateUnitPrice.Get())) << "equipment has no unit price";
  EXPECT_FALSE(Shown(p->_txtCompletePurchasePrice.Get()));
  EXPECT_FALSE(Shown(p->_btnConfirm.Get()));
  ASSERT_NE(LineOf(p, 11), nullptr);
  EXPECT_EQ(Text(LineOf(p, 11)->_txtBuyTotalPrice.Get()), "500");
  EXPECT_FALSE(Shown(LineOf(p, 11)->_transactionResult.Get()));

  EventSpy<cAuctionCompleteBuyEvent> bought(eEventType::AUCTION_COMPLETE_BUY);
  Press(p->_btnBuy.Get());
  // Purchases go out one at a time, in the order of the lines, and the next is sent after the
  // reply to the one before. The test therefore has to answer listing 12 before it can expect
  // listing 11.
  ASSERT_EQ(ExpectPurchase(), 12u);
  C2S::sNetRecv_AuctionPurchaseT got;
  got.ResultType = eNetResultType::SUCCESS;
  // What is left after the first purchase: 800 - 300.
  got.FesoFree = 500;
  got.Equip = std::make_shared<sNetAuctionPurchaseEquipT>();
  got.Equip->AuctionUid = 12;
  got.Equip->Equip = std::make_shared<sNetItemDetailInfoT>();
  got.Equip->Equip->ItemBaseInfo = std::make_shared<sNetItemBaseInfoT>();
  got.Equip->Equip->ItemBaseInfo->Uid = 9012;
  got.Equip->Equip->ItemBaseInfo->Idx = 3001;
  got.Equip->Equip->ItemBaseInfo->Stack = 1;
  net().Reply(kPurchase, got);
  ASSERT_EQ(ExpectPurchase(), 11u);
  net().Reply(kPurchase, Refused());
  Tick(3);

  EXPECT_NE(dm->inventoryData().GetInvenItem(9012), nullptr);
  ASSERT_EQ(bought.seen.size(), 1u);
  EXPECT_EQ(bought.seen[0].slotUid, 12u);
  // The flag is set on this event although a refused purchase came after it. It marks the last
  // success, not the last request; otherwise a refusal at the end would leave the list without its
  // reload.
  EXPECT_TRUE(bought.seen[0].isUpdateList);
  const auto& trades = dm->AuctionData().TransactionDatas();
  ASSERT_EQ(trades.size(), 1u);
  EXPECT_TRUE(trades[0].isBuyType);
  EXPECT_EQ(trades[0].price, 300);
  EXPECT_EQ(trades[0].fee, 600);
  EXPECT_EQ(trades[0].refineVal, 2);
  EXPECT_EQ(Text(p->_txtBuyNoticeInfo.Get()), "UI_AUCTION_POPUP_MULTI_BUY_SUCCESS_TEXT[1]");
  EXPECT_TRUE(Shown(p->_txtCompletePurchasePrice.Get()));
  EXPECT_EQ(Text(p->_txtCompletePurchasePrice.Get()), "300");
  Line* missed = nullptr;
  for (const auto& c : p->_buyItems->ViewItemList())
    if (auto* l = dynamic_cast<Line*>(c.Get()); l && l->Data().slotUid == 11) missed = l;
  ASSERT_NE(missed, nullptr);
  EXPECT_TRUE(Shown(missed->_transactionResult.Get()));
  EXPECT_FALSE(Shown(LineOf(p, 12)->_transactionResult.Get()));
  EXPECT_TRUE(Shown(p->_btnConfirm.Get()));
  EXPECT_FALSE(Shown(p->_btnBuy.Get()));
  EXPECT_FALSE(Shown(p->_btnCancel.Get()));
  EXPECT_EQ(Messages().back(), "MSG_AUCTION_POPUP_BUY_PART");

  Answer(kListings, Listings({Goods(11, 3001, 0, 500)}));
  Press(p->_btnConfirm.Get());
  EXPECT_FALSE(p->IsShow());
  EXPECT_TRUE(WaitRequests(kListings, 2)) << "the item's listings are asked for again";
}

TEST_F(ui_screens_auction_multibuy, LinesGoCheapestFirstAndTheTotalWeighsTheFesoHeld) {
  struct Case {
    const char* what;
    std::vector<cAuctionData::sBuySlotDetailData> chosen;
    std::vector<uint64_t> first;  // the order's start that the rules fix
  };
  // The unstackable lines sort by refine first, so 2 and 3 precede 1, and then by price, 300
  // before 400. The stacks cost 100, 80 and 100 a unit. Listings 1 and 3 tie, so the test fixes
  // just the first place, listing 2.
  const Case cases[] = {
      {"unstackable: the higher refine, then the lower price",
       {Of(1, 3001, 0, 1, 500), Of(2, 3001, 2, 1, 300), Of(3, 3001, 2, 1, 400)},
       {2, 3, 1}},
      {"stackable: the lower unit price", {Of(1, 6001, 0, 10, 1000), Of(2, 6001, 0, 5, 400), Of(3, 6001, 0, 2, 200)}, {2}},
  };
  for (const Case& c : cases) {
    auto* p = OpenWith(c.chosen);
    ASSERT_NE(p, nullptr);
    const auto lines = Lines(p);
    ASSERT_GE(lines.size(), c.first.size()) << c.what;
    EXPECT_EQ(std::vector<uint64_t>(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(c.first.size())), c.first)
        << c.what;
    UIManager::CloseWindow<Multi>(false);
    Tick(2);
  }

  // Five stacks totalling 1,002: 200.4 each, shown whole.
  Feso(1'001);
  auto* p = OpenWith({Of(1, 6001, 0, 2, 200), Of(2, 6001, 0, 2, 200), Of(3, 6001, 0, 2, 200), Of(4, 6001, 0, 2, 200),
                      Of(5, 6001, 0, 2, 202)});
  ASSERT_NE(p, nullptr);
  // The average is taken over the five lines and not over the ten units in them: 1,002 / 5 =
  // 200.4, cut to 200.
  EXPECT_EQ(Text(p->_txtEstimateUnitPrice.Get()), "UI_AUCTION_TRANS_STACK200");
  EXPECT_TRUE(Shown(p->_txtEstimateUnitPrice.Get()));
  EXPECT_EQ(Text(p->_txtBuyNoticeInfo.Get()), "UI_AUCTION_POPUP_MULTI_BUY_CHECK_STACK_TEXT[5]");
  EXPECT_EQ(Text(p->_txtEstimatePrice.Get()), "1,002");
  EXPECT_EQ(p->_txtEstimatePrice->color(), engine::Color(1.0f, 0.0f, 0.0f, 1.0f)) << "one FESO short";
  // A line taken out is unmarked in the shared choice too.
  p->DeleteSlotItem(5);
  EXPECT_EQ(choice->size(), 4u);
  EXPECT_EQ(Text(p->_txtEstimatePrice.Get()), "800");
  EXPECT_EQ(p->_txtEstimatePrice->color(), engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
  Press(p->_btnCancel.Get());
  EXPECT_FALSE(p->IsShow());
  // A single entry, although two popups were closed before this one. Those were closed through the
  // UI manager, which does not call back; the cancel button does, with the item's index.
  EXPECT_EQ(told, (std::vector<std::pair<bool, int64_t>>{{true, 6001}}));

  // An item the table lacks: only the count, and nothing to buy with.
  p = OpenWith({Of(1, 999'999, 0, 1, 10)});
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(Text(p->_txtBuyNoticeInfo.Get()), "UI_AUCTION_POPUP_MULTI_BUY_CHECK_TEXT[1]");
  EXPECT_FALSE(Shown(p->_btnBuy.Get()));
  EXPECT_FALSE(Shown(p->_txtEstimateUnitPrice.Get()));
}

// Two of three stacks bought: each joins the bag, the last purchase's event
// alone says the list may reload, and the total counts only what was bought.
TEST_F(ui_screens_auction_multibuy, TwoOfThreeBoughtCountOnlyTheirPrices) {
  Feso(10'000);
  ASSERT_NE(OpenBuyTab(), nullptr);
  auto* p = OpenWith({Of(11, 6001, 0, 2, 100), Of(12, 6001, 0, 2, 200), Of(13, 6001, 0, 2, 3'000)});
  ASSERT_NE(p, nullptr);
  EventSpy<cAuctionCompleteBuyEvent> bought(eEventType::AUCTION_COMPLETE_BUY);
  Press(p->_btnBuy.Get());
  // By price per unit the order is 50, 100 and 1,500, so the requests follow as 11, 12 and 13. The
  // refusal of 12 in the middle must not stop the third.
  ASSERT_EQ(ExpectPurchase(), 11u);
  net().Reply(kPurchase, BoughtItem(11, 7011, 6001, 2));
  ASSERT_EQ(ExpectPurchase(), 12u);
  net().Reply(kPurchase, Refused());
  ASSERT_EQ(ExpectPurchase(), 13u);
  net().Reply(kPurchase, BoughtItem(13, 7011, 6001, 2));
  Tick(3);
  net().ExpectNothingMore();

  const auto held = dm->inventoryData().GetInvenItem(7011);
  ASSERT_NE(held, nullptr);
  // Both replies name the same item uid, 7011, with 2 each, so the bag must add them up to 4 and
  // not replace the first stack with the second.
  EXPECT_EQ(held->StackCount(), 4) << "the second stack joins the first";
  EXPECT_EQ(dm->inventoryData().GetNonInvenItemCnt(6001), 2);
  ASSERT_EQ(bought.seen.size(), 2u);
  EXPECT_FALSE(bought.seen[0].isUpdateList);
  EXPECT_TRUE(bought.seen[1].isUpdateList);
  const auto& trades = dm->AuctionData().TransactionDatas();
  ASSERT_EQ(trades.size(), 2u);
  EXPECT_EQ(trades[1].price, 3'000);
  EXPECT_EQ(trades[1].fee, 6'000);
  EXPECT_TRUE(!trades[1].enchantAbilities || trades[1].enchantAbilities->Count() == 0) << "no abilities for a stack";
  EXPECT_EQ(Text(p->_txtBuyNoticeInfo.Get()), "UI_AUCTION_POPUP_MULTI_BUY_SUCCESS_TEXT[2]");
  // 100 + 3,000. The 200 of the refused listing 12 is left out.
  EXPECT_EQ(Text(p->_txtCompletePurchasePrice.Get()), "3100") << "no group separators";
  EXPECT_TRUE(Shown(LineOf(p, 12)->_transactionResult.Get()));
  EXPECT_FALSE(Shown(LineOf(p, 13)->_transactionResult.Get()));
  Press(p->_btnConfirm.Get());
  EXPECT_FALSE(p->IsShow());
  // Confirming after a purchase reports false for the cancel flag, which is how the buy tab tells
  // this closing from the cancel button's.
  EXPECT_EQ(told, (std::vector<std::pair<bool, int64_t>>{{false, 6001}}));
}

}  // namespace
}  // namespace screentest
