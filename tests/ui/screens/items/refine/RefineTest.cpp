// The refine window as the client opens it: the bag arrives through the
// inventory push, VIS through the currency push, the window through the
// tooltip's refine button or the boot's templates, and every request goes
// through the real network manager to the loopback game server.
#include "tests/ui/screens/items/refine/RaiseBed.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "engine/Animation.h"
#include "engine/storage/PlayerPrefs.h"
#include "tests/fixtures/peers/TestCertificates.h"
#include "tests/ui/hud/support/TapReach.h"
#include "framework/Extensions.h"
#include "messages/c2s/Growth_records.h"
#include "messages/c2s/Inventory_records.h"
#include "messages/c2s/ItemRefine_records.h"
#include "messages/common/Records_records.h"
#include "runtime/Format.h"
#include "state/StateServices.h"
#include "state/cCharacterData.h"
#include "state/cInventoryData.h"
#include "state/cItemData.h"
#include "tables/gen/cReinProTable.h"
#include "ui/framework/UIPopup_Common.h"
#include "ui/framework/UIPopup_CommonDialogs.h"
#include "ui/screens/items/refine/RefineRules.h"
#include "ui/screens/items/refine/UIPanel_RefineMain.h"
#include "ui/screens/items/refine/UIEntry_RefineMulti.h"
#include "ui/screens/items/refine/UIPopup_RefineReward.h"
#include "ui/screens/items/tooltip/UIPopup_ItemTooltip_New.h"

namespace screentest {
namespace refinetest {

using namespace VORN;
using namespace VORN::NetPacket;
using namespace VORN::NetPacket::C2S;
using refine::eMaterialKind;

constexpr uint64_t kHero = 9001;
using raise::Item;
using raise::kInventoryListPush;
// Message numbers of the refine request and its reply. They have to agree with the protocol, since
// the scripted server finds and answers requests by them.
constexpr uint16_t kRefineSend = 711, kRefineReply = 617;
constexpr uint16_t kItemModifyPush = 606, kItemDeletePush = 607;

// Bag: a weapon (uid 11), an artifact (31), a ring (13), a weapon of the
// refine-barred kind (12) and the stones: weapon 51, two-step 52, safe 53,
// lowering 54, artifact 61, artifact lowering 64, accessory 71.

class ui_screens_refine : public ScreenBed {
 protected:
  std::string Pack() const override { return "refine"; }
  void SetUp() override {
    ScreenBed::SetUp();
    // Silenced notices are kept in the player preferences. Without the reset a "skip today" stored
    // by one test would hide the notice that another test waits for.
    engine::PlayerPrefs::ResetForTests();
    // Ten in the morning lies past the reset hour of five, so a skip stored now ends at five on
    // the next day. The end times written out in the tests rest on this clock.
    clocks.SetUtc(Arvelin::Extensions::ToDateTimeUtc("2026-12-27 10:00:00"));
  }

  // The defaults put the weapon and the artifact at step 2, below the step from which a failure
  // can destroy, with enough VIS for every refine here. Tests pass other steps to get to the risky
  // range, or a small purse to run short. The bag is pushed whole, so a second call in one test
  // sets the starting state anew.
  void Arrange(int8_t weaponStep = 2, int8_t artifactStep = 2, int64_t vis = 100000) {
    state.Hero(kHero, 101, 10);
    state.Apply();
    dm->SetLeaderUid(kHero);
    dm->inventoryData().UpdateInvenMaxCapacity(300);
    raise::PushBag(net(), {Item(11, 1001, 1, weaponStep), Item(12, 1002), Item(13, 1003), Item(31, 3001, 1, artifactStep),
                           Item(51, 5101, 20), Item(52, 5102, 20), Item(53, 5103, 20), Item(54, 5104, 20),
                           Item(55, 5105, 20), Item(61, 5201, 20), Item(64, 5204, 20), Item(71, 5301, 20)});
    raise::PushVis(net(), vis);
  }
  std::shared_ptr<cItemData> Bag(uint64_t uid) { return dm->inventoryData().GetInvenItem(uid); }

  // A material uid of 0 means that no stone is passed, and the window then opens with its material
  // slot empty. The result may be null after a failed check, so callers test it before use.
  UIPanel_RefineMain* OpenRefine(uint64_t equip, uint64_t material) {
    engine::AnyList args{engine::Any(Bag(equip))};
    if (material) args.push_back(engine::Any(Bag(material)));
    auto* w = Open<UIPanel_RefineMain>(args, 4);
    EXPECT_TRUE(w && IsOpen<UIPanel_RefineMain>());
    return w;
  }
  // Presses the object itself, whatever may cover it on the screen; the reach test uses Click for
  // that question. The clock is moved first because a button ignores presses that come too close
  // together.
  static void Tap(engine::Component* widget) {
    ASSERT_NE(widget, nullptr);
    Advance(kClickGap);
    engine::UITestDriver::Press(widget->gameObject());
    Tick();
  }
  // Finding the window object is not enough, since it may be there without being open. Both are
  // asked, so the tests can read a null as "no result popup on the screen".
  static UIPopup_RefineReward* Reward() {
    auto* p = UIManager::GetWindow<UIPopup_RefineReward>();
    return p && UIManager::HasOpenWindow<UIPopup_RefineReward>() ? p : nullptr;
  }
  static UIPopup_Common_Consent* Consent() {
    auto* c = UIManager::GetWindow<UIPopup_Common_Consent>();
    return c && c->IsShow() ? c : nullptr;
  }
  // The reply carries the item as it is after the refine, so the step given here is the new one,
  // or the old one for a failure that keeps the item. The pairs in back are item index and count,
  // for what a destroyed item leaves behind. Two frames follow so that the window has reacted when
  // the helper returns.
  void ReplyRefine(eNetResultType result, uint64_t uid, int64_t index, int8_t step,
                   std::vector<std::pair<int64_t, int64_t>> back = {}) {
    sNetRecv_ItemRefineT reply;
    reply.Result = result;
    reply.Info = Item(uid, index, 1, step);
    for (const auto& [idx, count] : back) {
      auto r = std::make_shared<sNetItemInfo_BaseT>();
      r->ItemIdx = idx;
      r->SellCount = count;
      reply.FailItemList.push_back(r);
    }
    net().Reply(kRefineReply, reply);
    Tick(2);
  }
  // Gives null if no such request arrived, so a test asserts the result before reading its fields.
  std::shared_ptr<sNetSend_ItemRefineT> ExpectRefine() { return net().Expect<sNetSend_ItemRefineT>(kRefineSend); }
  // Searches the cells of the list and not the bag, and returns null if no cell shows the item.
  // The cells are built over some frames, so a test must let a few pass after opening the window.
  static UISlot_ItemIcon* MaterialCell(UIPanel_RefineMain* w, uint64_t uid) {
    for (const auto& slot : w->Inventory()->_materialInvenScrollRect->ViewItemList()) {
      auto* cell = dynamic_cast<UISlot_ItemIcon*>(slot.Get());
      if (cell && cell->ItemData() && cell->ItemData()->Uid() == uid) return cell;
    }
    return nullptr;
  }
  static bool Played(const std::vector<std::string>& log, const std::string& what) {
    return std::find(log.begin(), log.end(), what) != log.end();
  }
};

// ---- The decisions, in tables.

TEST_F(ui_screens_refine, TheRulesPickStonesStepsChancesAndPricesAsTheTablesSay) {
  using S = eNetItemSubType;
  // NONE on either side matches anything, which is how an empty slot accepts the first item or
  // stone. Shoes share the defence stone, while back and arcane items are not served by the
  // artifact stone.
  const struct {
    S equip, material;
    bool match;
  } pairs[] = {{S::WEAPON, S::WEAPON_REIN_STONE, true},      {S::WEAPON, S::DEFENSE_REIN_STONE, false},
               {S::RING, S::ACCESSARY_REIN_STONE, true},     {S::SHOES, S::DEFENSE_REIN_STONE, true},
               {S::ARTIFACT, S::ARTIFACT_REIN_STONE, true},  {S::BACK, S::ARTIFACT_REIN_STONE, false},
               {S::ARCANE, S::ARTIFACT_REIN_STONE, false},   {S::NONE, S::WEAPON_REIN_STONE, true},
               {S::ARMOR, S::NONE, true}};
  for (const auto& p : pairs)
    EXPECT_EQ(refine::IsEqualsItemType(p.equip, p.material), p.match)
        << static_cast<int>(p.equip) << " with " << static_cast<int>(p.material);

  // One table value tells two things: 100 marks a lowering stone and 1000 a safe one, and other
  // values are the number of steps. That is why AddValue must turn 1000 into 1 and not use it as a
  // jump.
  EXPECT_EQ(refine::MaterialKind(100), eMaterialKind::Lowering);
  EXPECT_EQ(refine::MaterialKind(1000), eMaterialKind::Safe);
  EXPECT_EQ(refine::MaterialKind(2), eMaterialKind::Ordinary);
  EXPECT_EQ(refine::AddValue(1000), 1) << "the safe material jumps one step";
  EXPECT_EQ(refine::AddValue(3), 3);

  // s, n, P, kind -> requested step.
  const struct {
    // Raising goes straight to the last sure step and then one step at a time. From 2 towards 8
    // with step 5 the first unsure one, the request is 4; from 4 it is 5, and from 6 it is 7. A
    // target below that border, such as 3, is requested as it is, and with no target the request
    // is the next step.
    int32_t s, n, p;
    eMaterialKind kind;
    int32_t want;
  } steps[] = {
      {2, 0, 5, eMaterialKind::Ordinary, 3}, {2, 3, 5, eMaterialKind::Ordinary, 3},
      {2, 4, 5, eMaterialKind::Ordinary, 4}, {2, 8, 5, eMaterialKind::Ordinary, 4},
      {4, 8, 5, eMaterialKind::Ordinary, 5}, {6, 8, 5, eMaterialKind::Ordinary, 7},
      {2, 8, 0, eMaterialKind::Ordinary, 3},  // all sure: one step per request, as it always was
      {1, 0, 0, eMaterialKind::Lowering, 0}, {3, 0, 0, eMaterialKind::Lowering, 2},
      {3, 1, 0, eMaterialKind::Lowering, 0}, {3, 2, 0, eMaterialKind::Lowering, 1},
      {1, 3, 0, eMaterialKind::Lowering, 0},
  };
  // For a lowering stone a chosen number stands for the step below it: from 3, number 2 asks for
  // step 1 and number 1 for step 0. With no number it goes down by one, from 3 to 2. Number 3 on
  // an item at step 1 would mean a rise, so it goes down by one as well, to 0.
  for (const auto& c : steps)
    EXPECT_EQ(refine::ApplyRefine(c.s, c.n, c.p, c.kind), c.want) << c.s << " " << c.n << " " << c.p;

  EXPECT_EQ(refine::FirstUnsureStep(20), 1);
  EXPECT_EQ(refine::FirstUnsureStep(21), 5) << "999999 millionths is not sure";
  // A result of 0 means that no unsure step was found, and ApplyRefine then goes one step at a
  // time. Step 5 counts as unsure for missing a full million by one, so sureness has to be judged
  // on the table's integers or an exact enough value.
  EXPECT_EQ(refine::FirstUnsureStep(99), 0);

  tbl::cReinProTable_Record r;
  // Chances are stored in millionths, and the double chance is a share of the successes. 500000 is
  // 50 percent; a tenth of that, 5 percent, jumps two steps, which leaves 45 percent for one step.
  r.REIN_PRO = 500000;
  r.REIN_DOUBLE_PRO = 100000;
  const auto c = refine::ChancesOf(r);
  EXPECT_EQ(refine::ChanceText(c.single - c.twice), "45");
  EXPECT_EQ(refine::ChanceText(c.twice), "5");
  r.REIN_PRO = 1000000;
  EXPECT_FALSE(refine::ChancesOf(r).single < 100.0f);
  r.REIN_PRO = 999999;
  // Whether a step is sure must be read from the number and not from its text, because 99.9999 is
  // shown as "100" by ChanceText while it is still below 100.
  EXPECT_TRUE(refine::ChancesOf(r).single < 100.0f);
  EXPECT_EQ(refine::ChanceText(refine::ChancesOf(r).single), "100") << "three places round it up";
  EXPECT_EQ(refine::RateText(refine::ChancesOf(r).single), "99.9999%") << "the float's own seven digits";

  // Prices 10 per step from the price table; outside 1..15 the step itself.
  EXPECT_EQ(refine::GetItemRefineCost(1, 3), 30);
  EXPECT_EQ(refine::GetItemRefineCost(1, 16), 16);
  EXPECT_EQ(refine::GetItemRefineCost(1, 0), 0);
  // A preview without a target pays for the next step, 3, which costs 30. With target 5 it adds
  // the steps 3, 4 and 5 to 120; the step the item already has is not paid for.
  EXPECT_EQ(refine::PreviewCost(1, 2, 0), 30);
  EXPECT_EQ(refine::PreviewCost(1, 2, 5), 30 + 40 + 50);
  EXPECT_EQ(refine::InitCost(1, 2, 5, true), 30 + 40 + 50);
  EXPECT_EQ(refine::InitCost(1, 2, 0, true), 30);
  // Lowering pays the price of each step it arrives at. From 3 down to 0 that is 20 for step 2 and
  // 10 for step 1, and the arrival at 0 is charged like step 1 with another 10. Going down to 2
  // costs the 20 alone.
  EXPECT_EQ(refine::InitCost(1, 3, 0, false), 10 + 10 + 20) << "down button 0 counts step 1 twice";
  EXPECT_EQ(refine::InitCost(1, 3, 2, false), 20);

  refine::AutoRefineState s{true, true, 5, eMaterialKind::Ordinary, 6, 2, 8};
  EXPECT_TRUE(refine::AutoRefineGoesOn(s));
  s.step = 8;
  EXPECT_FALSE(refine::AutoRefineGoesOn(s)) << "the target reached";
  // A lowering target is written as in the step table, so 3 stands for step 2. At step 3 the work
  // goes on, and at step 2 it is done.
  s = {true, true, 5, eMaterialKind::Lowering, 3, 5, 3};
  EXPECT_TRUE(refine::AutoRefineGoesOn(s));
  s.step = 2;
  EXPECT_FALSE(refine::AutoRefineGoesOn(s));
  // Here the target is still far away, so the stop comes from the first flag alone.
  s = {false, true, 5, eMaterialKind::Ordinary, 3, 2, 8};
  EXPECT_FALSE(refine::AutoRefineGoesOn(s)) << "VIS short";
}

TEST_F(ui_screens_refine, ASkipKeyHoldsUntilItsEndAndAnUnreadableOrEmptyOneNeverSkips) {
  // The reset time arrives with blanks around it and has to be trimmed before it is joined with a
  // date. At ten o'clock today's five o'clock is already past, so the stored end lies on the next
  // day.
  refine::StoreSkipToday("RefineNoticeSkipDay", " 05:00:00 ");
  EXPECT_EQ(engine::PlayerPrefs::GetString("RefineNoticeSkipDay"), "2026-12-28 05:00:00");
  EXPECT_TRUE(refine::IsSkippedToday("RefineNoticeSkipDay"));
  // The end is included: at exactly five the notice is still silent, and one second later it asks
  // again.
  clocks.SetUtc(Arvelin::Extensions::ToDateTimeUtc("2026-12-28 05:00:00"));
  EXPECT_TRUE(refine::IsSkippedToday("RefineNoticeSkipDay")) << "the end itself still skips";
  clocks.AdvanceUtc(runtime::TimeSpan::FromSeconds(1));
  EXPECT_FALSE(refine::IsSkippedToday("RefineNoticeSkipDay"));

  refine::StoreSkipToday("SafeRefineNoticeSkipDay", "  ");
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("SafeRefineNoticeSkipDay")) << "an empty reset time writes nothing";
  // The text holds a date but no time and cannot be read as an end. It counts as not skipped, so a
  // damaged entry makes the notice appear and does not silence it for good.
  engine::PlayerPrefs::SetString("SafeRefineNoticeSkipDay", "2026-12-28 ");
  EXPECT_FALSE(refine::IsSkippedToday("SafeRefineNoticeSkipDay"));
  EXPECT_FALSE(refine::IsSkippedToday("NeverStored"));
}

// ---- The window.

TEST_F(ui_screens_refine, TheTooltipsRefineButtonOpensTheWindowOnTheItemWithItsListsFiltered) {
  Arrange();
  // The tooltip is given the item and the mode it was opened from. Inventory mode is the one used
  // here to bring up its refine button.
  UIManager::OpenWindow<UIPopup_ItemTooltip_New>(
      engine::AnyList{engine::Any(Bag(11)), engine::Any(eInventoryMode::Inventory)});
  Tick(3);
  auto* tooltip = UIManager::GetWindow<UIPopup_ItemTooltip_New>();
  ASSERT_TRUE(tooltip);
  Tap(tooltip->Info()->_groupBtn->_btnRefine.Get());
  Tick(4);
  auto* w = UIManager::GetWindow<UIPanel_RefineMain>();
  ASSERT_TRUE(w && IsOpen<UIPanel_RefineMain>()) << "opened by class name through the boot's templates";
  EXPECT_FALSE(IsOpen<UIPopup_ItemTooltip_New>());
  ASSERT_TRUE(w->_slotEquipItem->ItemData());
  EXPECT_EQ(w->_slotEquipItem->ItemData()->Uid(), 11u);
  EXPECT_EQ(w->CurFilterData()->mainTapType, eInventoryFilterType::WEAPON);
  // The index is the stone's table index, so 0 can stand for "none chosen".
  EXPECT_EQ(w->Inventory()->SelectedMaterialItemIndex(), 0) << "no stone yet";
  std::vector<uint64_t> equips, materials;
  for (const auto& i : w->Inventory()->EquipItemList()) equips.push_back(i->Uid());
  for (const auto& i : w->Inventory()->MaterialListList()) materials.push_back(i->Uid());
  EXPECT_EQ(equips, (std::vector<uint64_t>{11})) << "the refine-barred weapon stays out";
  // Weapon stones only, higher grade first.
  EXPECT_EQ(materials, (std::vector<uint64_t>{53, 52, 51, 54, 55}));
  EXPECT_EQ(w->Inventory()->_inventoryScrollRect->ItemSetupArgList().size(), 1u);
  EXPECT_TRUE(Shown(w->_refineInfo->_refineStateGroup.Get()));
  EXPECT_TRUE(Shown(w->_refineInfo->_txtRefineNotice.Get()));
  // At step 2 the next step is still below the risky range, hence the green text. The test that
  // starts at step 5 expects the red one in the same label.
  EXPECT_EQ(Text(w->_refineInfo->_txtRefineNotice.Get()), "<color=#1DD816ff>UI_REIN_SAFETY_STEP</color>");
}

TEST_F(ui_screens_refine, TheAllTabPutsTheStoneTheEquipmentNeedsFirstAndMarksOnlyItValid) {
  Arrange();
  // A stone can be the only argument. It goes into the material slot, leaves the equipment slot
  // empty and chooses the tab of its own family.
  auto* w = Open<UIPanel_RefineMain>(engine::AnyList{engine::Any(Bag(61))}, 4);
  ASSERT_TRUE(w);
  EXPECT_EQ(w->CurFilterData()->mainTapType, eInventoryFilterType::ARTIFACT) << "a stone picks its tab";
  EXPECT_FALSE(w->_slotEquipItem->ItemData());
  ASSERT_TRUE(w->_slotMaterialItem->ItemData());
  EXPECT_EQ(w->_slotMaterialItem->ItemData()->Uid(), 61u);

  w = OpenRefine(11, 0);
  ASSERT_TRUE(w);
  // The reopened window starts on the weapon's tab, so the tab for everything has to be chosen by
  // hand before both lists show all families.
  Tap(w->Inventory()->_tglFilters[0]._mainTglTap.Get());
  EXPECT_EQ(w->CurFilterData()->mainTapType, eInventoryFilterType::ALL);
  std::vector<uint64_t> materials, valid;
  for (const auto& i : w->Inventory()->MaterialListList()) {
    materials.push_back(i->Uid());
    if (i->IsValiedMaterialType) valid.push_back(i->Uid());
  }
  // The weapon's own five stones stand in front, in the same order as on the weapon tab, and the
  // others follow. Those others stay visible but unmarked, which the second list checks through
  // the flag on each item.
  EXPECT_EQ(materials, (std::vector<uint64_t>{53, 52, 51, 54, 55, 71, 61, 64}));
  EXPECT_EQ(valid, (std::vector<uint64_t>{53, 52, 51, 54, 55}));
  std::vector<uint64_t> equips;
  for (const auto& i : w->Inventory()->EquipItemList()) equips.push_back(i->Uid());
  EXPECT_EQ(equips, (std::vector<uint64_t>{31, 11, 13}));
}

// The weapon tab holds the template's bar, the accessory tab gets a copy of
// it; the other tabs have no sub filters, and their list reaches into the
// bar's room. Each sub tab past the first stands for one sub-filter number.
TEST_F(ui_screens_refine, TheTabsWithSubFiltersCarryTheirBarsAndTheOthersLengthenTheList) {
  Arrange();
  engine::LogCapture log;
  auto* w = OpenRefine(11, 0);
  ASSERT_TRUE(w);
  auto* list = w->Inventory();
  ASSERT_EQ(list->_tglFilters.size(), 8u);
  // The icons of these two bars are not in the test's pack, and the window goes on without them. A
  // count of exactly 1 also shows that each bar asks for its icon once, so the log has to be
  // capturing before the window opens.
  EXPECT_EQ(log.Count(engine::LogType::Error, "Not Found Asset Key : UI_ICON_INVENTORY_SUB_FILTER_WEAPON_01"), 1u);
  EXPECT_EQ(log.Count(engine::LogType::Error, "Not Found Asset Key : UI_ICON_INVENTORY_SUB_FILTER_ACCESSARY_01"), 1u);
  const auto& tabs = list->_tglFilters;
  // Sub tabs by tab: each by its own records (no exchange of 5 and 6 here),
  // the back tab (4) by the artifacts'; 0 for none.
  const size_t subTabs[] = {0, 2, 0, 2, 2, 2, 3, 0};
  for (size_t j = 0; j < tabs.size(); ++j) {
    // A tab without sub filters has no bar object at all, so code that touches a bar must test for
    // it first.
    EXPECT_EQ(static_cast<bool>(tabs[j]._tglZired), subTabs[j] > 0) << "tab " << j;
    if (subTabs[j] > 0) { EXPECT_EQ(tabs[j]._tglSubTaps.size(), subTabs[j]) << "tab " << j; }
  }
  ASSERT_TRUE(tabs[3]._tglZired);
  // The accessory bar must be an object of its own. If both tabs shared one, hiding the weapon
  // tab's bar would take the accessories' bar away with it.
  EXPECT_NE(tabs[3]._tglZired.Get(), tabs[1]._tglZired.Get());
  // Opened on the weapon: its bar shows, the list starts under it.
  EXPECT_TRUE(Shown(tabs[1]._tglZired.Get()));
  EXPECT_TRUE(tabs[1]._tglSubTaps[0]->isOn());
  EXPECT_FLOAT_EQ(-list->_rtInven->offsetMax().y, 120.0f);
  EXPECT_FLOAT_EQ(list->_rtInven->offsetMin().y, 150.0f) << "the single mode's bottom";

  Tap(tabs[0]._mainTglTap.Get());
  EXPECT_FALSE(Shown(tabs[1]._tglZired.Get()));
  // 180 against 120 is the bar's height of 60. The step back to 120 after the next tab shows that
  // the offset is set anew and does not grow with each switch.
  EXPECT_FLOAT_EQ(-list->_rtInven->offsetMax().y, 180.0f) << "no bar: the list grows by its height";

  Tap(tabs[3]._mainTglTap.Get());
  EXPECT_TRUE(Shown(tabs[3]._tglZired.Get()));
  EXPECT_FLOAT_EQ(-list->_rtInven->offsetMax().y, 120.0f);
  Tap(tabs[3]._tglSubTaps[1].Get());
  EXPECT_EQ(list->CurrentSubFilterIdx(), 1);
  std::vector<uint64_t> equips;
  for (const auto& i : list->EquipItemList()) equips.push_back(i->Uid());
  EXPECT_EQ(equips, (std::vector<uint64_t>{13})) << "sub filter 1 of the accessories: rings";
  Tap(tabs[3]._tglSubTaps[0].Get());
  EXPECT_EQ(list->CurrentSubFilterIdx(), 0);
}

// A finger on the window: each tap lands on what it aims at, and in each
// state every control shown takes a tap at its centre.
TEST_F(ui_screens_refine, EveryControlTakesAFingersTapInEachState) {
  Arrange();
  auto* w = OpenRefine(11, 51);
  ASSERT_TRUE(w);
  auto& tabs = w->Inventory()->_tglFilters;
  ASSERT_EQ(tabs.size(), 8u);
  // Looks at the whole window in its present state, so it is called again after each change. The
  // names of the controls that a tap misses go into the message along with the state.
  const auto reachAll = [&](const char* state) {
    size_t seen = 0;
    const std::vector<std::string> misses = hudtest::tapreach::TapMisses({w->gameObject()}, seen);
    EXPECT_TRUE(misses.empty()) << misses.size() << " of " << seen << " controls take no tap with " << state << ":"
                                << hudtest::tapreach::MissList(misses);
    // At least the eight tabs and four more controls must have been found. Otherwise an empty
    // window would pass with no misses.
    EXPECT_GE(seen, tabs.size() + 4) << state;
  };
  reachAll("the weapon and its stone");
  // Click reports whether the tap reached its target, so the walk through the states stops at the
  // first control that is covered or out of reach.
  ASSERT_TRUE(Click(tabs[3]._mainTglTap.Get()));
  EXPECT_TRUE(Shown(tabs[3]._tglZired.Get()));
  ASSERT_TRUE(Click(tabs[3]._tglSubTaps[1].Get()));
  EXPECT_EQ(w->Inventory()->CurrentSubFilterIdx(), 1);
  reachAll("the accessories' second sub tab");
  ASSERT_TRUE(Click(tabs[0]._mainTglTap.Get()));
  EXPECT_FALSE(Shown(tabs[3]._tglZired.Get()));
  reachAll("the first tab, which has no bar");
  ASSERT_TRUE(Click(w->_tglMultiRefine.Get()));
  EXPECT_TRUE(Shown(w->_refineMulti.Get()));
  reachAll("the multi refine");
  ASSERT_TRUE(Click(w->_tglNomalRefine.Get()));
  EXPECT_FALSE(Shown(w->_refineMulti.Get()));
}

// ---- Requests and replies.

TEST_F(ui_screens_refine, ARefineBelowTheSafeStepShowsItsResultInTheWindow) {
  Arrange();
  // The spy has to exist before the reply arrives, since it can record only the events sent while
  // it is there.
  EventSpy<cItemRefine> refined(eEventType::ITEM_REFINE);
  auto* w = OpenRefine(11, 51);
  ASSERT_TRUE(w);
  EXPECT_EQ(w->Inventory()->SelectedMaterialItemIndex(), 5101) << "the lists know the slotted stone";
  // The weapon goes from step 2 to 3, and step 3 costs 30. After the success the same label must
  // read 40, the price of step 4.
  EXPECT_EQ(w->_refineInfo->Cost(), 30);
  EXPECT_EQ(Text(w->_refineInfo->_txtRefineCost.Get()), "30");
  EXPECT_EQ(Text(w->_refineInfo->_txtRefineStepsAfter[0].Get()), "3(50%)");
  EXPECT_FALSE(Shown(w->_refineInfo->_stepParent[1].Get())) << "a one-step stone shows one row";
  // The step the stone reaches is picked out; the others play their plain dot.
  const auto dotPlays = [&w](size_t dot, const char* clip) {
    // Asks the dot's animation for the state of one clip and whether that is enabled. A missing
    // animation or clip counts as not playing. The cast is needed because state() cannot be called
    // on a const object.
    const auto* anim = w->_refineInfo->_animRefineStates[dot].Get();
    const auto* state = anim ? const_cast<engine::Animation*>(anim)->state(clip) : nullptr;
    return state && state->enabled;
  };
  // Dots count from zero, so dot 2 is step 3, the one the stone reaches from step 2. It must play
  // the selected clip and have left the plain one.
  EXPECT_TRUE(dotPlays(2, "Ani_RefineManage_AniDot_Select"));
  EXPECT_FALSE(dotPlays(2, "Ani_RefineManage_AniDot_Normal"));
  for (size_t dot : {0u, 1u, 3u, 9u}) EXPECT_TRUE(dotPlays(dot, "Ani_RefineManage_AniDot_Normal")) << dot;
  Tap(w->BtnRefine());
  auto sent = ExpectRefine();
  ASSERT_TRUE(sent);
  // The weapon comes from the bag and not from a hero, so the character uid stays 0.
  EXPECT_EQ(sent->CharUid, 0u);
  EXPECT_EQ(sent->Type, eNetEquipType::WEAPON);
  EXPECT_EQ(sent->ItemUid, 11u);
  EXPECT_EQ(sent->ResourceUid, 51u);
  EXPECT_EQ(sent->ApplyRefine, 3);
  // This flag is raised with the request and has to be lowered on every way out: success, refusal,
  // time-out and lost connection. The tests in this file check it at each of these ends.
  EXPECT_TRUE(dm->IsWaitChangeCharStat);
  ReplyRefine(eNetResultType::SUCCESS, 11, 1001, 3);
  EXPECT_EQ(Bag(11)->RefineCount(), 3);
  EXPECT_FALSE(Reward()) << "a low step shows its result in the window";
  EXPECT_FALSE(dm->IsWaitChangeCharStat);
  EXPECT_TRUE(Played(sound->played, "SE SE_UI_REIN_SUCCESS_01"));
  ASSERT_EQ(refined.seen.size(), 1u);
  EXPECT_EQ(refined.seen[0].itemData.get(), Bag(11).get());
  EXPECT_TRUE(w->_slotEquipItem->IsShowEfc()) << "the success effect plays";
  EXPECT_EQ(Text(w->_refineInfo->_txtRefineCost.Get()), "40") << "the next step's price";
  // The server's item messages reach the slots once the effect is over.
  sNetRecv_NtfyItemModifyT modified;
  // Both pushes arrive while the success effect still plays. The slot must keep its stone until
  // the effect is over, as emptying it at once would change the picture in the middle of the
  // effect.
  modified.List.push_back(Item(51, 5101, 19));
  net().Push(kItemModifyPush, modified);
  sNetRecv_NtfyItemDeleteT deleted;
  deleted.List.push_back(51);
  net().Push(kItemDeletePush, deleted);
  ASSERT_TRUE(w->_slotMaterialItem->ItemData()) << "held while the effect plays";
  Advance(1.2f);
  EXPECT_FALSE(w->_slotEquipItem->IsShowEfc()) << "and ends by itself";
  EXPECT_FALSE(w->_slotMaterialItem->ItemData()) << "the used-up stone leaves its slot";
  EXPECT_EQ(Text(w->_slotMaterialItem->_txtItemName.Get()), "UI_REFINE_NONE_MATERIAL_ITEM_TEXT");
  // The slots share the deletion message, so each has to compare the uid. The deleted 51 is the
  // stone, and the weapon 11 must stay.
  ASSERT_TRUE(w->_slotEquipItem->ItemData()) << "a deletion of another item leaves the equipment";
  net().ExpectNothingMore();
}

TEST_F(ui_screens_refine, AtTheSafeStepTheNoticeAsksFirstATickSilencesItAndThePopupShowsTheResult) {
  // At step 5 the next step may destroy the weapon. That is why this test gets the red text, the
  // question before the request and the result in a popup.
  Arrange(5);
  auto* w = OpenRefine(11, 51);
  ASSERT_TRUE(w);
  EXPECT_EQ(Text(w->_refineInfo->_txtRefineNotice.Get()), "<color=#E10000ff>UI_REIN_DESTRUCTION_STEP</color>");
  Tap(w->BtnRefine());
  auto* notice = Consent();
  ASSERT_TRUE(notice);
  EXPECT_EQ(Text(notice->_txtContents.Get()), "UI_POPUP_SAFETY_REIN_OVER");
  net().ExpectNothingMore();
  // Answer 0 cancels. Nothing may have been sent before or after it, and the box stays unticked,
  // so the next press has to ask again.
  Tap(notice->_btnAnswers[0].Get());
  EXPECT_FALSE(Consent());
  net().ExpectNothingMore();

  Tap(w->BtnRefine());
  notice = Consent();
  ASSERT_TRUE(notice);
  // The tick alone stores nothing that is checked here; the end of the silence is read after the
  // box was confirmed with answer 2.
  notice->_tglCheckBox->SetIsOn(true);
  Tap(notice->_btnAnswers[2].Get());
  EXPECT_EQ(engine::PlayerPrefs::GetString("RefineNoticeSkipDay"), "2026-12-28 05:00:00");
  auto sent = ExpectRefine();
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->ApplyRefine, 6);
  ReplyRefine(eNetResultType::SUCCESS, 11, 1001, 6);
  auto* popup = Reward();
  ASSERT_TRUE(popup) << "a risky step shows its result in the popup";
  // Toasts are held back while the popup is open, so that no message gives the result away before
  // it is revealed. Closing the popup must release them again, which is checked at its end.
  EXPECT_TRUE(dm->IsPauseingToast().Value());
  EXPECT_TRUE(Shown(popup->_waitInfo.Get()));
  EXPECT_FALSE(Shown(popup->_stopParent.Get()));
  // Three seconds is longer than an automatic refine waits before it reveals its result. A single
  // refine must still be waiting after that.
  Advance(3.0f);
  EXPECT_TRUE(Shown(popup->_waitInfo.Get())) << "a single refine waits for the tap";
  PressBackKey();
  EXPECT_TRUE(Reward()) << "the back key leaves the popup open";
  Tap(popup->_waitInfo->_btnClose.Get());
  auto* success = popup->_successInfo.Get();
  ASSERT_TRUE(Shown(success));
  EXPECT_EQ(Text(success->_txtTitle.Get()), "UI_REIN_SUCCESS_TOP");
  EXPECT_EQ(Text(success->_txtCurAbilityValues[0].Get()), "5");
  EXPECT_EQ(Text(success->_txtAfterAbilityValues[0].Get()), "6");
  // Step 6 names refine abilities 901 (no record, so the item holds nothing
  // there) and 802 (held, none the step below): the first reads as a random
  // ability still to come, the second as the ability it is.
  const struct {
    size_t row;
    const char* name;
    const char* before;
    const char* after;
  } rows[] = {{2, "UI_REIN_ENCH_ABILITY_RANDOM", "0", "?"}, {3, "UI_REIN_ENCH_ABILITY_MHP_IN", "0", "20"}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.row);
    // A row that holds no ability is switched off, as the next one shows, so the activity is
    // checked together with the texts.
    EXPECT_TRUE(success->_rows[r.row]->activeSelf());
    EXPECT_EQ(Text(success->_txtAbilityNames[r.row].Get()), r.name);
    EXPECT_EQ(Text(success->_txtCurAbilityValues[r.row].Get()), r.before);
    EXPECT_EQ(Text(success->_txtAfterAbilityValues[r.row].Get()), r.after);
  }
  EXPECT_FALSE(success->_rows[4]->activeSelf());
  EXPECT_EQ(Bag(11)->RefineCount(), 6);
  EXPECT_TRUE(w->gameObject()->activeSelf()) << "the window stays active under the popup";
  Tap(success->_btnClose.Get());
  EXPECT_FALSE(Reward());
  EXPECT_FALSE(dm->IsPauseingToast().Value());
  EXPECT_FALSE(dm->IsWaitChangeCharStat);
  EXPECT_FALSE(w->IsRefine());

  // The second press proves the stored tick: the request leaves at once without a question, and
  // from step 6 it asks for 7.
  Tap(w->BtnRefine());
  EXPECT_FALSE(Consent()) << "silenced for today";
  sent = ExpectRefine();
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->ApplyRefine, 7);
}

// The step row of the result reads the new step, and "MAX" once it is the
// highest step there is (15 here).
TEST_F(ui_screens_refine, TheResultsStepRowReadsMaxAtTheHighestStep) {
  Arrange(13);
  auto* w = OpenRefine(11, 51);
  ASSERT_TRUE(w);
  const struct {
    int8_t from, to;
    const char* shown;
  } cases[] = {{13, 14, "14"}, {14, 15, "MAX"}};
  // The passes build on one another. The second starts from the step 14 that the first one
  // reached, so the cases cannot be reordered.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.to);
    Tap(w->BtnRefine());
    // The notice appears in the first pass only. It is ticked there, and the stored silence covers
    // the second pass, so its absence is no failure.
    if (auto* notice = Consent()) {
      notice->_tglCheckBox->SetIsOn(true);
      Tap(notice->_btnAnswers[2].Get());
    }
    auto sent = ExpectRefine();
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->ApplyRefine, c.to);
    ReplyRefine(eNetResultType::SUCCESS, 11, 1001, c.to);
    auto* popup = Reward();
    ASSERT_TRUE(popup);
    Tap(popup->_waitInfo->_btnClose.Get());
    auto* success = popup->_successInfo.Get();
    ASSERT_TRUE(Shown(success));
    EXPECT_EQ(Text(success->_txtCurAbilityValues[0].Get()), std::to_string(c.from));
    // The column before the refine shows a plain number in both cases. The word replaces the
    // number only for the new step, when that is 15.
    EXPECT_EQ(Text(success->_txtAfterAbilityValues[0].Get()), c.shown);
    Tap(success->_btnClose.Get());
    ASSERT_FALSE(Reward());
  }
}

TEST_F(ui_screens_refine, ASafeFailureKeepsTheItemAndADestructionListsWhatCameBack) {
  Arrange(5);
  auto* w = OpenRefine(11, 53);
  ASSERT_TRUE(w);
  // The safe material's cancel refines nothing; its OK refines.
  for (const size_t answer : {size_t{0}, size_t{2}}) {
    // Two questions come in a fixed order, first the one about the risky step and then the one
    // about the safe stone. The first is confirmed without its tick, so it comes back in the
    // second pass.
    Tap(w->BtnRefine());
    auto* notice = Consent();
    ASSERT_TRUE(notice);
    EXPECT_EQ(Text(notice->_txtContents.Get()), "UI_POPUP_SAFETY_REIN_OVER");
    Tap(notice->_btnAnswers[2].Get());
    notice = Consent();
    ASSERT_TRUE(notice) << "then the safe material asks on its own";
    EXPECT_EQ(Text(notice->_txtContents.Get()), "UI_POPUP_REIN_FAIL_STOP_USE_NOTI");
    net().ExpectNothingMore();
    Tap(notice->_btnAnswers[answer].Get());
    if (answer == 0) {
      EXPECT_FALSE(Consent());
      EXPECT_FALSE(w->_slotEquipItem->IsShowEfc()) << "no refine starts";
      net().ExpectNothingMore();
    }
  }
  // The request of the second pass is collected after the loop. The first pass ended in a cancel
  // and checked that nothing had been sent.
  ASSERT_TRUE(ExpectRefine());
  // The reply still carries step 5: the stone has prevented the loss and nothing has been gained.
  // The popup uses its success view for this too, with another title and its own effect.
  ReplyRefine(eNetResultType::FAIL_REFINE_SAFE_ITEM, 11, 1001, 5);
  auto* popup = Reward();
  ASSERT_TRUE(popup);
  Tap(popup->_waitInfo->_btnClose.Get());
  ASSERT_TRUE(Shown(popup->_successInfo.Get()));
  EXPECT_EQ(Text(popup->_successInfo->_txtTitle.Get()), "UI_REIN_FAIL_STOP_TOP");
  EXPECT_TRUE(Shown(popup->_successInfo->_objSafeEfc.Get()));
  Tap(popup->_successInfo->_btnClose.Get());
  EXPECT_FALSE(Reward());
  ASSERT_TRUE(w->_slotEquipItem->ItemData());
  EXPECT_EQ(w->_slotEquipItem->ItemData()->Uid(), 11u);

  // An ordinary stone's safe failure stays in the window; the ring has no
  // safe step of its own, so it asks (silenced here).
  engine::PlayerPrefs::SetString("RefineNoticeSkipDay", "2026-12-28 05:00:00");
  w = OpenRefine(13, 71);
  ASSERT_TRUE(w);
  // The ring starts at step 0, yet its result is already of the risky kind, so without the silence
  // stored above a question would stand between the press and the request.
  Tap(w->BtnRefine());
  ASSERT_TRUE(ExpectRefine());
  // The log still holds the sounds of the refine before. Clearing it makes sure that the failure
  // sound belongs to this reply.
  sound->played.clear();
  ReplyRefine(eNetResultType::FAIL_REFINE_SAFE_ITEM, 13, 1003, 0);
  EXPECT_FALSE(Reward());
  EXPECT_TRUE(Played(sound->played, "SE SE_UI_REIN_FAIL_01"));
  EXPECT_FALSE(dm->IsWaitChangeCharStat);
  EXPECT_TRUE(w->_slotEquipItem->ItemData());

  engine::PlayerPrefs::SetString("RefineNoticeSkipDay", "2026-12-28 05:00:00");
  w = OpenRefine(11, 51);
  Tap(w->BtnRefine());
  ASSERT_TRUE(ExpectRefine());
  EventSpy<cItemRefine> refined(eEventType::ITEM_REFINE);
  // Three entries try three cases: a plain count, a count of 0 that must not take a row, and
  // 100000000, which is one more than the eight digits the label can show.
  ReplyRefine(eNetResultType::FAIL_REFINE_DESTROY_ITEM, 11, 1001, 5, {{6001, 3}, {5101, 0}, {5102, 100000000}});
  popup = Reward();
  ASSERT_TRUE(popup);
  Tap(popup->_waitInfo->_btnClose.Get());
  auto* failure = popup->_failureInfo.Get();
  ASSERT_TRUE(Shown(failure));
  size_t shown = 0;
  for (const auto& row : failure->Items()) shown += Shown(row.row.Get()) ? 1 : 0;
  EXPECT_EQ(shown, 2u) << "only what came back with a count";
  EXPECT_EQ(failure->Items()[0].itemIcon->ItemData()->Index(), 6001);
  EXPECT_EQ(Text(failure->Items()[0].itemIcon->_txtCount.Get()), "3");
  // The second row belongs to the third entry, so the rows close up where the entry with count 0
  // was left out.
  EXPECT_EQ(Text(failure->Items()[1].itemIcon->_txtCount.Get()), "99999999+");
  EXPECT_FALSE(w->_slotEquipItem->ItemData()) << "the destroyed item leaves its slot";
  ASSERT_EQ(refined.seen.size(), 1u);
  // The event still goes out for a destroyed item but with a null pointer, so everyone who listens
  // to it has to allow for that.
  EXPECT_EQ(refined.seen[0].itemData, nullptr);
  Tap(failure->_btnClose.Get());
  EXPECT_FALSE(Reward());
}

// A result that is neither success nor one of the known failures must not leave the window locked.
// The message is shown, both flags are lowered, and the proof is that the next press sends again.
TEST_F(ui_screens_refine, AForeignResultShowsItsMessageAndUnlocksTheWindow) {
  Arrange();
  auto* w = OpenRefine(11, 51);
  ASSERT_TRUE(w);
  Tap(w->BtnRefine());
  ASSERT_TRUE(ExpectRefine());
  ReplyRefine(eNetResultType::NOT_ENOUGH_ITEM_COUNT, 11, 1001, 2);
  EXPECT_EQ(Strip(), "ERRMSG_NOT_ENOUGH_ITEM_COUNT");
  EXPECT_FALSE(Reward());
  EXPECT_FALSE(w->IsRefine());
  EXPECT_FALSE(dm->IsWaitChangeCharStat);
  Tap(w->BtnRefine());
  EXPECT_TRUE(ExpectRefine()) << "the window takes the next press";
}

TEST_F(ui_screens_refine, ALoweringStoneOnAnItemAtStepZeroIsRefusedAndAShortPurseAsksForTheShop) {
  Arrange(0);
  auto* w = OpenRefine(11, 0);
  ASSERT_TRUE(w);
  // The list gets time to build its cells, as the test then taps one of them and does not call the
  // window directly.
  Tick(10);
  UISlot_ItemIcon* cell = MaterialCell(w, 54);
  ASSERT_TRUE(cell);
  // An item at step 0 cannot go lower. The refusal has to undo the whole choice: the slot stays
  // empty and the item loses its selection mark, or the row would look chosen.
  Tap(cell->BtnSelect());
  auto* dialog = Dialog();
  ASSERT_TRUE(dialog);
  EXPECT_EQ(Text(dialog->_txtContents.Get()), "UI_POPUP_UNABLE_REIN");
  EXPECT_FALSE(w->_slotMaterialItem->ItemData()) << "the stone goes back";
  EXPECT_FALSE(Bag(54)->IsSelected);
  Tap(dialog->_btnAnswers[1].Get());
  EXPECT_FALSE(dialog->IsShow());
  // An ordinary stone is taken.
  cell = MaterialCell(w, 51);
  ASSERT_TRUE(cell);
  Tap(cell->BtnSelect());
  ASSERT_TRUE(w->_slotMaterialItem->ItemData());
  EXPECT_EQ(w->_slotMaterialItem->ItemData()->Uid(), 51u);

  // 30 VIS for a 30-VIS step is enough; 29 is not.
  Arrange(2, 2, 29);
  // The second Arrange has pushed the items again with a purse of 29. The window is opened anew
  // with freshly looked up items, so nothing from the first half is left in it.
  w = OpenRefine(11, 51);
  Tap(w->BtnRefine());
  dialog = Dialog();
  ASSERT_TRUE(dialog);
  EXPECT_EQ(Text(dialog->_txtContents.Get()), "UI_POPUP_REIN_VIS_LACK");
  net().ExpectNothingMore();
}

// ---- Automatic refine.

TEST_F(ui_screens_refine, AnAutomaticRefineJumpsTheSureStepsThenGoesOneStepARequest) {
  // The artifact starts at step 2 with steps up to 4 sure, 5 reached without a popup and 6 to 8
  // shown in one. A single run to 8 so passes through all three kinds of cycle.
  Arrange(2, 2);
  engine::PlayerPrefs::SetString("RefineNoticeSkipDay", "2026-12-28 05:00:00");
  auto* w = OpenRefine(31, 61);
  ASSERT_TRUE(w);
  ASSERT_TRUE(Shown(w->_sectionParent.Get())) << "an artifact shows the step row";
  // The buttons count from zero, so button 1 is step 2, which the artifact has, and button 2 is
  // step 3. Button 7 then chooses the target 8.
  EXPECT_FALSE(w->_btnSections[1]->interactable()) << "steps already reached";
  EXPECT_TRUE(w->_btnSections[2]->interactable()) << "the step after the item's own";
  Tap(w->_btnSections[7].Get());
  EXPECT_EQ(w->RefineType(), eRefineType::AUTO);
  EXPECT_EQ(w->ApplyRefineCount(), 8);
  // The cost shown is that of the whole way, steps 3 to 8, which makes 330. What one request costs
  // is less than that.
  EXPECT_EQ(w->_refineInfo->Cost(), 30 + 40 + 50 + 60 + 70 + 80);
  Tap(w->BtnRefine());
  // During the task the same button serves to cancel, and the mode cannot be changed. Both have to
  // be put back at the end, as the last lines check.
  EXPECT_EQ(Text(w->_txtRefine.Get()), "UI_REIN_CANCLE");
  EXPECT_FALSE(w->_tglMultiRefine->interactable()) << "the mode toggles lock";
  auto sent = ExpectRefine();
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->ApplyRefine, 4) << "the whole way to the last sure step at once";
  ReplyRefine(eNetResultType::SUCCESS, 31, 3001, 4);
  // The helper has already run two frames since the reply, so they are taken off the wait. No
  // request may come within 0.19 seconds, and one must have come 0.15 later, which encloses the
  // pause between two cycles.
  Advance(0.19f - 2 * kDt);
  net().ExpectNothingMore();
  Advance(0.15f);
  sent = ExpectRefine();
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->ApplyRefine, 5);
  ReplyRefine(eNetResultType::SUCCESS, 31, 3001, 5);
  // From here each cycle goes through the popup. About two seconds pass until the result is
  // revealed and as long again until the popup makes room for the next request, hence the two
  // waits of 2.1.
  for (int8_t step = 6; step <= 8; ++step) {
    Advance(0.35f);
    sent = ExpectRefine();
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->ApplyRefine, step);
    ReplyRefine(eNetResultType::SUCCESS, 31, 3001, step);
    auto* popup = Reward();
    ASSERT_TRUE(popup) << "from the safe step on, the popup";
    // The stop button belongs to the automatic refine. The single refine's popup in the test above
    // must not show it.
    EXPECT_TRUE(Shown(popup->_stopParent.Get()));
    EXPECT_TRUE(w->gameObject()->activeSelf());
    Advance(2.1f);
    EXPECT_TRUE(Shown(popup->_successInfo.Get())) << "revealed by itself";
    Advance(2.1f);
  }
  EXPECT_FALSE(Reward()) << "the target reached closes the popup";
  // One more second shows that no request for step 9 follows after the target.
  Advance(1.0f);
  net().ExpectNothingMore();
  EXPECT_EQ(Bag(31)->RefineCount(), 8);
  EXPECT_FALSE(w->IsAutoRefining());
  EXPECT_EQ(Text(w->_txtRefine.Get()), "UI_REFINE_BUTTON");
  EXPECT_TRUE(w->_tglMultiRefine->interactable());
}

TEST_F(ui_screens_refine, StoppingAnAutomaticRefineFromThePopupUnlocksTheWindow) {
  Arrange(2, 5);
  engine::PlayerPrefs::SetString("RefineNoticeSkipDay", "2026-12-28 05:00:00");
  auto* w = OpenRefine(31, 61);
  ASSERT_TRUE(w);
  // Button 8 is step 9, well above the next step, so the task would go on after this reply if the
  // stop did not end it.
  Tap(w->_btnSections[8].Get());
  Tap(w->BtnRefine());
  auto sent = ExpectRefine();
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->ApplyRefine, 6);
  // Cleared after the request, so that the list compared below contains nothing but the sounds of
  // the waiting popup.
  sound->played.clear();
  ReplyRefine(eNetResultType::SUCCESS, 31, 3001, 6);
  auto* popup = Reward();
  ASSERT_TRUE(popup);
  EXPECT_EQ(sound->played, (std::vector<std::string>{"SE LOOP SE_UI_REIN_READY"})) << "the wait loops its sound";
  Tick(2);
  // Stopped while the result is still hidden. Normally the reveal would end the looping sound, so
  // closing early has to stop it as well, or it would go on without a popup.
  Tap(popup->_btnStopAutoRefine.Get());
  EXPECT_FALSE(Reward());
  EXPECT_TRUE(Played(sound->played, "SE STOP SE_UI_REIN_READY")) << "closed before the reveal, the loop ends";
  EXPECT_FALSE(w->IsAutoRefining());
  EXPECT_TRUE(w->_tglNomalRefine->interactable()) << "every way out of the task unlocks the toggles";
  EXPECT_TRUE(w->_tglMultiRefine->interactable());
  EXPECT_EQ(Text(w->_txtRefine.Get()), "UI_REFINE_BUTTON");
  EXPECT_FALSE(dm->IsWaitChangeCharStat);
  // Longer than the pause between two cycles, so a task that was only hidden and not ended would
  // show itself by a request.
  Advance(3.0f);
  net().ExpectNothingMore();
}

// However late the reply, the automatic refine goes on from it; only the
// request's own time-out ends it (told to the player), or at once a dropped
// connection.
TEST_F(ui_screens_refine, AnAutomaticRefineGoesOnAfterALateReplyAndEndsAtTheRequestsTimeOutOrAClose) {
  Arrange(2, 2);
  auto* w = OpenRefine(31, 61);
  ASSERT_TRUE(w);
  Tap(w->_btnSections[7].Get());
  Tap(w->BtnRefine());
  auto sent = ExpectRefine();
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->ApplyRefine, 4);
  GameScript::Withhold();
  // Twelve seconds without an answer must neither end the task nor make it send a second time,
  // which could refine the item twice.
  Advance(12.0f);
  EXPECT_TRUE(w->IsAutoRefining()) << "still waiting for the reply";
  net().ExpectNothingMore();
  ReplyRefine(eNetResultType::SUCCESS, 31, 3001, 4);
  EXPECT_EQ(Bag(31)->RefineCount(), 4);
  Advance(0.35f);
  sent = ExpectRefine();
  ASSERT_TRUE(sent) << "the next cycle after the late reply";
  // The late reply is treated like a punctual one: its step 4 is taken over, and the next request
  // follows after the usual short pause.
  EXPECT_EQ(sent->ApplyRefine, 5);

  GameScript::Withhold();
  // One second is added to the manager's own limit so that it has surely run out. The constant is
  // taken from the class, so the test follows a change of the limit.
  Advance(static_cast<float>(NetworkManager::REPLY_TIME_OUT) + 1.0f);
  EXPECT_FALSE(w->IsAutoRefining()) << "ended by the request's time-out";
  EXPECT_FALSE(w->IsRefine());
  EXPECT_FALSE(dm->IsWaitChangeCharStat);
  // The message may come as a dialog or as the strip, and either is accepted. A dialog is then
  // closed so that it does not stand in the way of the next press.
  EXPECT_TRUE(Dialog() || !Strip().empty()) << "the time-out is shown";
  EXPECT_TRUE(w->_tglMultiRefine->interactable());
  EXPECT_EQ(Text(w->_txtRefine.Get()), "UI_REFINE_BUTTON");
  if (Dialog()) PressDialog(0);

  // The time-out ends the task but keeps the chosen target. One press is therefore enough to start
  // again.
  ASSERT_EQ(w->RefineType(), eRefineType::AUTO) << "the target stays chosen";
  Tap(w->BtnRefine());
  ASSERT_TRUE(ExpectRefine());
  ASSERT_TRUE(w->IsAutoRefining());
  net().server().Reset();
  // The server drops its side, and the test waits until the manager has noticed. The 0.2 seconds
  // after that are far less than the time-out, so the end can only come from the lost connection.
  GameScript::PumpUntil([] { return !NetworkManager::inst().isConnectToGameServer(); });
  Advance(0.2f);
  EXPECT_FALSE(w->IsAutoRefining()) << "a dropped connection ends it at once";
  EXPECT_FALSE(dm->IsWaitChangeCharStat);
}

// ---- The odds popup.

TEST_F(ui_screens_refine, TheOddsPopupSplitsEachStepsChanceByTheStonesJump) {
  // The one-step stone has a single chance and shows a dash for the double one. For stone 52 the
  // 50 percent split into 45 and 5, and for stone 55 the two parts add up to 47.5.
  Arrange();
  const struct {
    uint64_t stone;
    const char* one;
    const char* two;
  } rows[] = {{51, "50%", "-"}, {52, "45%", "5%"}, {55, "42.5%", "5%"}};
  for (const auto& r : rows) {
    auto* w = Open<UIPopup_RefineProbability>(
        engine::AnyList{engine::Any(Bag(11)), engine::Any(Bag(r.stone)), engine::Any(int32_t{0})}, 3);
    ASSERT_TRUE(w);
    EXPECT_EQ(Text(w->_txtOneStepRate[0].Get()), r.one) << r.stone;
    EXPECT_EQ(Text(w->_txtTwoStepRate[0].Get()), r.two) << r.stone;
    // The names in the pack end in the table index: stone 52 less 50 gives 2 and so the name
    // NAME_5102.
    EXPECT_EQ(Text(w->_txtMaterialName.Get()), "NAME_510" + std::to_string(r.stone - 50));
    Tap(w->_btnClose.Get());
    EXPECT_FALSE(IsOpen<UIPopup_RefineProbability>());
  }
  // The safe stone leaves the rows as they were.
  auto* w = Open<UIPopup_RefineProbability>(
      engine::AnyList{engine::Any(Bag(11)), engine::Any(Bag(53)), engine::Any(int32_t{0})}, 3);
  ASSERT_TRUE(w);
  // The text is left over from stone 55, the last one of the loop, because the same popup object
  // is used again. Changing the order of the rows above would change the value expected here.
  EXPECT_EQ(Text(w->_txtOneStepRate[0].Get()), "42.5%");
}

// ---- The hero's weapon on the field.

// The own pawns on the map, as the world layer hands them to the state.
struct WeaponPawnSpy final : IStatePlayerPawn {
  // The pawn is found by comparing this number with the hero's table index, so the test gives its
  // two pawns different ones.
  int64_t tableIndex = 0;
  // Calls are kept in order as words, so one comparison shows both what was called and that
  // nothing else was.
  std::vector<std::string> calls;
  int64_t TableIndex() const override { return tableIndex; }
  void CreateWeaponRefineEffect() override { calls.push_back("refine shown"); }
  void ReturnWpnRefineEffect() override { calls.push_back("refine gone"); }
};
// One object plays the world and the zone in it, and curZoneWorld simply returns itself. The pawns
// are plain pointers that the spy does not own, so they have to live as long as it does.
struct WeaponZoneSpy final : IStateZoneWorld, IStateWorld {
  std::vector<IStatePlayerPawn*> pawns;
  std::span<IStatePlayerPawn* const> UserPawns() override { return pawns; }
  void SetEquipBackCostume(uint64_t) override {}
  IStateZoneWorld* curZoneWorld() override { return this; }
  void ClearAutoMoveDestination() override {}
};

TEST_F(ui_screens_refine, AWornWeaponsRiskyResultReachesItsHerosPawnOnTheField) {
  state.Hero(kHero, 101, 10);
  // Last() is the hero added most recently, so the weapon must be given before the second hero is
  // added. Otherwise it would be worn by 9002.
  state.Last().Equip.push_back(Item(11, 1001, 1, 5));
  state.Hero(9002, 102, 10);
  state.Apply();
  dm->SetLeaderUid(kHero);
  state.FieldTeam({{kHero, 101}, {9002, 102}});
  raise::PushBag(net(), {Item(51, 5101, 20)});
  raise::PushVis(net(), 5000);
  WeaponPawnSpy mine, other;
  mine.tableIndex = 101;
  other.tableIndex = 102;
  WeaponZoneSpy zone;
  // The other hero's pawn stands first on purpose. Code that simply took the first pawn would fail
  // here.
  zone.pawns = {&other, &mine};
  // The services are copied, given the spy as their world and handed back, so the rest of them
  // stays as the bed set it up.
  StateServices services = dm->Services();
  services.world = &zone;
  dm->SetServices(services);
  engine::PlayerPrefs::SetString("RefineNoticeSkipDay", "2026-12-28 05:00:00");

  // A worn item is found with its hero and not in the bag, which holds just the stone in this
  // test. This is what makes the request name a character.
  const auto worn = dm->GetHaveCharacterData(kHero)->GetEquippedItem(eNetEquipType::WEAPON);
  ASSERT_TRUE(worn);
  auto* w = Open<UIPanel_RefineMain>(engine::AnyList{engine::Any(worn), engine::Any(Bag(51))}, 4);
  ASSERT_TRUE(w);
  Tap(w->BtnRefine());
  auto sent = ExpectRefine();
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->CharUid, kHero) << "the hero that wears it";
  ReplyRefine(eNetResultType::SUCCESS, 11, 1001, 6);
  EXPECT_EQ(mine.calls, (std::vector<std::string>{"refine shown"}));
  EXPECT_TRUE(other.calls.empty());
  Tap(Reward()->_waitInfo->_btnClose.Get());
  Tap(Reward()->_successInfo->_btnClose.Get());

  Tap(w->BtnRefine());
  ASSERT_TRUE(ExpectRefine());
  ReplyRefine(eNetResultType::FAIL_REFINE_DESTROY_ITEM, 11, 1001, 6);
  // The list grows over the two refines: the effect created by the success at step 6 is given back
  // when the weapon is destroyed.
  EXPECT_EQ(mine.calls, (std::vector<std::string>{"refine shown", "refine gone"}));
  // The zone lives on this function's stack. It has to be taken out of the services before the
  // function returns, or the state would keep a pointer to an object that is gone.
  services.world = nullptr;
  dm->SetServices(services);
}


// ---- Multi refine.

namespace multirefine {

// The multi refine has its own pair of message numbers, apart from the single refine's.
constexpr uint16_t kMultiSend = 717, kMultiReply = 624;

struct Outcome {
  uint64_t uid;
  eNetResultType result;
  int8_t step;
};

}  // namespace multirefine

TEST_F(ui_screens_refine, TheMultiRulesGroupFamiliesAndCountCostNeedAndTheRequestedStep) {
  using S = eNetItemSubType;
  using F = eInventoryFilterType;
  EXPECT_EQ(refine::GetFilterType(eItemType::EQUIP, S::RING), F::ACCESSARY);
  EXPECT_EQ(refine::GetFilterType(eItemType::EQUIP, S::GLOVE), F::DEFENSE);
  EXPECT_EQ(refine::GetFilterType(eItemType::EQUIP, S::ARTIFACT), F::ARTIFACT);
  EXPECT_EQ(refine::GetFilterType(eItemType::RESOURCE, S::ARTIFACT_REIN_STONE), F::ARTIFACT);
  // The item type and the sub type have to fit together. A stone's sub type under equipment
  // belongs to no family and falls back to ALL.
  EXPECT_EQ(refine::GetFilterType(eItemType::EQUIP, S::WEAPON_REIN_STONE), F::ALL);
  EXPECT_TRUE(refine::CheckSameRefineType(S::RING, S::EARRING));
  EXPECT_FALSE(refine::CheckSameRefineType(S::RING, S::WEAPON)) << "a weapon after rings starts afresh";
  // NONE stands for slots that are still empty, and those accept any stone. A ring and an earring
  // are of one family and can be refined together, a ring and a weapon cannot.
  EXPECT_TRUE(refine::CheckSameMaterialType(S::NONE, S::ACCESSARY_REIN_STONE));
  EXPECT_FALSE(refine::CheckSameMaterialType(S::WEAPON, S::ACCESSARY_REIN_STONE));
  EXPECT_TRUE(refine::CheckSameMaterialType(S::BELT, S::DEFENSE_REIN_STONE));

  // Prices are 10 per step.
  const struct {
    std::vector<int32_t> steps;
    int32_t target;
    bool lowering;
    int64_t vis, need;
  } costs[] = {
      {{3, 5}, 7, false, (40 + 50 + 60 + 70) + (60 + 70), 6},
      {{4, 6}, 2, true, (20 + 30 + 40) + (20 + 30 + 40 + 50 + 60), 8},
      {{3, 5}, 0, false, 0, 0},
      {{8}, 8, false, 0, 0},
  };
  // Each item pays for its own way. From 3 and 5 to target 7 that is 220 for four steps and 130
  // for two, so 350 VIS and 6 stones. With a lowering stone target 2 means step 1: the items at 4
  // and 6 pay for the steps they leave, 90 and 200, and use 3 + 5 stones. An item already at the
  // target adds nothing.
  for (const auto& c : costs) {
    std::vector<refine::MultiItem> items;
    for (int32_t s : c.steps) items.push_back({1, s});
    const auto got = refine::CalculateCost(items.data(), items.size(), c.target, c.lowering);
    EXPECT_EQ(got.vis, c.vis) << c.target;
    EXPECT_EQ(got.need, c.need) << c.target;
  }
  // lowest, target, safe step, lowering -> requested step.
  const struct {
    int32_t lowest, target, s;
    bool lowering;
    int32_t want;
  } steps[] = {{3, 7, 5, false, 5}, {5, 7, 5, false, 6}, {6, 7, 5, false, 7},
               {2, 4, 5, false, 4}, {4, 2, 0, true, 1},  {4, 0, 0, true, 0}};
  // The lowest item sets the pace. Below the safe step it is lifted straight to it, or to the
  // target if that comes first: 3 goes to 5, and 2 with target 4 to 4. From the safe step on it
  // goes one by one. Lowering ends in one request, where target 2 asks for step 1, and target 0
  // does not go below 0.
  for (const auto& c : steps)
    EXPECT_EQ(refine::GetRefeineValue(c.lowest, c.target, c.s, c.lowering), c.want) << c.lowest << " " << c.target;
}

class ui_screens_refine_multi : public ui_screens_refine {
 protected:
  // Weapons 11 and 14 are of the same kind but start at steps 3 and 5, on both sides of what the
  // first lift changes. Stone 56 is a second small stack that can be joined with 51. The notice is
  // silenced here, since these tests are about the cycles.
  void ArrangeMulti(int64_t stones = 20, int8_t secondStep = 5) {
    state.Hero(kHero, 101, 10);
    state.Apply();
    dm->SetLeaderUid(kHero);
    dm->inventoryData().UpdateInvenMaxCapacity(300);
    std::vector<std::shared_ptr<sNetItemDetailInfoT>> bag{Item(11, 1001, 1, 3),   Item(14, 1001, 1, secondStep),
                                                           Item(13, 1003),         Item(51, 5101, stones),
                                                           Item(54, 5104, 20),     Item(56, 5106, 2),
                                                           Item(71, 5301, 20)};
    raise::PushBag(net(), std::move(bag));
    raise::PushVis(net(), 100000);
    engine::PlayerPrefs::SetString("RefineNoticeSkipDay", "2026-12-28 05:00:00");
  }
  // Opens the single refine first and then switches, so the weapon and the stone of the single
  // window are carried over. Null comes back if the window did not open.
  UIEntry_RefineMulti* OpenMulti() {
    auto* w = OpenRefine(11, 51);
    if (!w) return nullptr;
    Tap(w->_tglMultiRefine.Get());
    EXPECT_TRUE(Shown(w->_refineMulti.Get()));
    return w->_multiRefine.Get();
  }
  // The flag chooses between the equipment and the stone list. Two frames pass before the search,
  // as a choice made just before may have rebuilt the cells. Null means that no cell shows the
  // item.
  static UISlot_ItemIcon* EquipCell(UIEntry_RefineMulti* m, uint64_t uid, bool material = false) {
    Tick(2);
    for (const auto& slot : material ? m->_inventory->_materialInvenScrollRect->ViewItemList()
                                     : m->_inventory->_inventoryScrollRect->ViewItemList()) {
      auto* cell = dynamic_cast<UISlot_ItemIcon*>(slot.Get());
      if (cell && cell->ItemData() && cell->ItemData()->Uid() == uid) return cell;
    }
    return nullptr;
  }
  // Reads the slots from first to last and passes over empty ones, so the order of the result is
  // the order of the slots.
  static std::vector<uint64_t> Registered(UIEntry_RefineMulti* m) {
    std::vector<uint64_t> uids;
    for (const auto& s : m->_multiSlots)
      if (s->ItemData()) uids.push_back(s->ItemData()->Uid());
    return uids;
  }
  // A multi reply has no result for the whole, only one for each item. Every item is sent with
  // index 1001, which fits the weapons 11 and 14; other items would need another helper. The pairs
  // in back work as in the single reply.
  void ReplyMulti(std::vector<multirefine::Outcome> outcomes, std::vector<std::pair<int64_t, int64_t>> back = {}) {
    sNetRecv_ItemMultiRefineT reply;
    for (const auto& [idx, count] : back) {
      auto r = std::make_shared<sNetItemInfo_BaseT>();
      r->ItemIdx = idx;
      r->SellCount = count;
      reply.FailItemList.push_back(r);
    }
    for (const auto& o : outcomes) {
      auto r = std::make_shared<sNetMultiRefineResultT>();
      r->Result = o.result;
      r->ItemInfo = Item(o.uid, 1001, 1, o.step);
      reply.ResultList.push_back(r);
    }
    net().Reply(multirefine::kMultiReply, reply);
    Tick(2);
  }
  std::shared_ptr<sNetSend_ItemMultiRefineT> ExpectMulti() {
    return net().Expect<sNetSend_ItemMultiRefineT>(multirefine::kMultiSend);
  }
  static std::vector<uint64_t> Uids(const sNetSend_ItemMultiRefineT& sent) {
    std::vector<uint64_t> uids;
    for (const auto& i : sent.ItemList) uids.push_back(i->ItemUid);
    return uids;
  }
  // Registers 14 beside 11 and chooses target 7.
  UIEntry_RefineMulti* RegisterAndAim() {
    auto* m = OpenMulti();
    if (!m) return nullptr;
    EXPECT_EQ(Registered(m), (std::vector<uint64_t>{11})) << "the window's item comes along";
    Tap(EquipCell(m, 14)->BtnSelect());
    EXPECT_EQ(Registered(m), (std::vector<uint64_t>{11, 14}));
    // Button 4 is step 5, which weapon 14 already has, so the row is limited by the highest item.
    // Button 6 then sets the target 7.
    EXPECT_FALSE(m->_btnSections[4]->interactable()) << "steps the highest item has";
    EXPECT_TRUE(m->_btnSections[5]->interactable());
    Tap(m->_btnSections[6].Get());
    EXPECT_EQ(m->RefineType(), eRefineType::MULTI_AUTO);
    // Weapon 11 pays 40 + 50 + 60 + 70 and weapon 14 pays 60 + 70, together 350.
    EXPECT_EQ(Text(m->_txtRefineCost.Get()), "350");
    EXPECT_TRUE(m->_btnRefine->interactable()) << "20 stones cover the 6 needed";
    return m;
  }
};

TEST_F(ui_screens_refine_multi, ATargetAboveTheSafeStepLiftsToItDirectlyThenCyclesThroughThePopup) {
  ArrangeMulti();
  auto* m = RegisterAndAim();
  ASSERT_TRUE(m);
  Tap(m->_btnRefine.Get());
  auto sent = ExpectMulti();
  ASSERT_TRUE(sent);
  // Weapon 14 already stands at 5 and has nothing to gain from a lift to 5, so it is left out of
  // the request though it remains registered.
  EXPECT_EQ(Uids(*sent), (std::vector<uint64_t>{11})) << "only the item below the safe step";
  EXPECT_EQ(sent->ApplyRefine, 5);
  ASSERT_EQ(sent->ResourceList.size(), 1u);
  EXPECT_EQ(sent->ResourceList[0], 51u);
  EXPECT_TRUE(dm->IsWaitChangeCharStat);
  ReplyMulti({{11, eNetResultType::SUCCESS, 5}});
  EXPECT_EQ(Bag(11)->RefineCount(), 5);
  EXPECT_FALSE(Reward()) << "up to the safe step the slots show the result";
  EXPECT_TRUE(Shown(m->_multiSlots[0]->_fxSuccess.Get()));
  EXPECT_TRUE(m->IsAutoRefining());
  Tap(EquipCell(m, 14)->BtnSelect());
  EXPECT_EQ(Registered(m).size(), 2u) << "taps are refused while the task runs";
  auto* w = UIManager::GetWindow<UIPanel_RefineMain>();
  // The toggle is set directly, without a tap, to show that the mode is guarded by the running
  // task and not merely by a locked button.
  w->_tglNomalRefine->SetIsOn(true);
  EXPECT_EQ(w->RefineType(), eRefineType::MULTI) << "the mode stays while the task runs";

  Advance(0.85f);  // the tap took half a second
  net().ExpectNothingMore();
  // Half a second from the tap, 0.85 and now 0.2 put the next request between about 1.35 and 1.55
  // seconds after the reply, long enough for the effect in the slots to be seen.
  Advance(0.2f);
  sent = ExpectMulti();
  ASSERT_TRUE(sent);
  EXPECT_EQ(Uids(*sent), (std::vector<uint64_t>{11, 14}));
  EXPECT_EQ(sent->ApplyRefine, 6);
  EventSpy<cItemRefine> refined(eEventType::ITEM_REFINE);
  // One success and one safe failure in the same reply, so the popup has to judge each item for
  // itself.
  ReplyMulti({{11, eNetResultType::SUCCESS, 6}, {14, eNetResultType::FAIL_REFINE_SAFE_ITEM, 5}});
  auto* popup = Reward();
  ASSERT_TRUE(popup) << "above the safe step each cycle shows the popup";
  auto* view = popup->_multiInfo.Get();
  EXPECT_TRUE(Shown(view));
  EXPECT_FALSE(Shown(popup->_btnStopAutoRefine.Get()));
  EXPECT_EQ(view->_multiSlots[0]->ItemData()->RefineCount(), 6) << "the view's copy takes the result";
  // The popup works on copies. Its slots can show and later forget an item without touching the
  // one in the bag.
  EXPECT_NE(view->_multiSlots[0]->ItemData().get(), Bag(11).get());
  EXPECT_EQ(Text(view->_txtRefineState.Get()), "UI_REFINE_LODING_TITLE");
  Advance(1.1f);
  EXPECT_TRUE(Shown(view->_multiSlots[1]->_fxSafe.Get()));
  EXPECT_EQ(Text(view->_txtRefineState.Get()), "UI_REFINE_LODING_TITLE") << "none at the target yet";
  EXPECT_EQ(Bag(11)->RefineCount(), 6);
  EXPECT_EQ(Bag(14)->RefineCount(), 5);
  // The cycle's results are told the other windows once, the last call flagged.
  std::vector<uint64_t> told;
  // The events may include some without an item, which are passed over. What remains must name
  // each weapon once, and the very last event carries the flag that lets listeners do their work
  // once per reply.
  for (const auto& e : refined.seen)
    if (e.itemData) told.push_back(e.itemData->Uid());
  EXPECT_EQ(told, (std::vector<uint64_t>{11, 14}));
  ASSERT_FALSE(refined.seen.empty());
  EXPECT_TRUE(refined.seen.back().isLastCall);

  Advance(2.0f);
  sent = ExpectMulti();
  ASSERT_TRUE(sent);
  // Weapon 14 is still at 5 and is the lowest, so the request says 6 although weapon 11 is there
  // already.
  EXPECT_EQ(sent->ApplyRefine, 6) << "the lowest item goes one step";
  // Weapon 14 comes back at 7, two steps up. The window takes the step from the reply and not from
  // its own request, and with both at 7 the target is reached.
  ReplyMulti({{11, eNetResultType::SUCCESS, 7}, {14, eNetResultType::SUCCESS, 7}});
  ASSERT_TRUE(Reward());
  Advance(1.1f);
  EXPECT_EQ(Text(view->_txtRefineState.Get()), "UI_REIN_SUCCESS_TOP");
  EXPECT_TRUE(Shown(view->_refineSuccess.Get()));
  Advance(2.5f);
  net().ExpectNothingMore();
  EXPECT_FALSE(Reward()) << "the target reached ends the task";
  EXPECT_FALSE(m->IsAutoRefining());
  EXPECT_FALSE(dm->IsWaitChangeCharStat);
  EXPECT_EQ(Registered(m), (std::vector<uint64_t>{11, 14}));
}

// Each result of a multi refine is a line of the network log, written only
// while the log is shown.
TEST_F(ui_screens_refine_multi, EachResultGoesToTheNetworkLog) {
  ArrangeMulti();
  auto* m = RegisterAndAim();
  ASSERT_TRUE(m);
  Tap(m->_btnRefine.Get());
  ASSERT_TRUE(ExpectMulti());
  // A line counts if it contains the result text and starts with the colour tag of the network
  // log. The general log would write the text without that tag, which the second count looks for.
  const auto netLines = [this] {
    size_t n = 0;
    for (const auto& line : logs)
      n += line.find("RecvPkt Item MultiRefine, Result : SUCCESS") != std::string::npos &&
           line.rfind("<color=#00FFFFFF>", 0) == 0;
    return n;
  };
  // The log is shown just around the reply, so lines written earlier by the requests do not enter
  // the count.
  MyDebug::SetVisible(true);
  ReplyMulti({{11, eNetResultType::SUCCESS, 5}});
  MyDebug::SetVisible(false);
  EXPECT_EQ(netLines(), 1u);
  size_t plain = 0;
  for (const auto& line : logs) plain += line.rfind("RecvPkt Item MultiRefine", 0) == 0;
  EXPECT_EQ(plain, 0u) << "not a line of the general log";
}

TEST_F(ui_screens_refine_multi, AForeignResultCancelsTheWholeReplyInBothDisplays) {
  ArrangeMulti();
  auto* m = RegisterAndAim();
  ASSERT_TRUE(m);
  Tap(m->_btnRefine.Get());
  ASSERT_TRUE(ExpectMulti());
  // Shown in the slots, the entries before the refusal are applied.
  ReplyMulti({{11, eNetResultType::SUCCESS, 5}, {14, eNetResultType::NOT_ENOUGH_ITEM_COUNT, 5}});
  // In the slots each entry is applied as it is read, so weapon 11 keeps its step 5 although the
  // entry after it is refused.
  EXPECT_EQ(Bag(11)->RefineCount(), 5);
  EXPECT_FALSE(m->IsAutoRefining()) << "the task ends";
  EXPECT_FALSE(dm->IsWaitChangeCharStat);
  Advance(3.0f);
  net().ExpectNothingMore();

  // Through the popup nothing of the reply is applied.
  Tap(m->_btnRefine.Get());
  auto sent = ExpectMulti();
  ASSERT_TRUE(sent);
  // Weapon 11 kept its step 5, so both items are now at the safe step and the next request is for
  // 6, the first one shown in the popup.
  EXPECT_EQ(sent->ApplyRefine, 6);
  ReplyMulti({{11, eNetResultType::SUCCESS, 6}, {14, eNetResultType::NOT_ENOUGH_ITEM_COUNT, 5}});
  EXPECT_FALSE(Reward());
  // The popup's way checks the whole reply before it applies anything. The step 6 of the first
  // entry is thrown away, and no popup opens for it.
  EXPECT_EQ(Bag(11)->RefineCount(), 5);
  EXPECT_FALSE(m->IsAutoRefining());
  EXPECT_FALSE(dm->IsWaitChangeCharStat);
  EXPECT_TRUE(m->_btnRefine->interactable());
  EXPECT_EQ(Registered(m), (std::vector<uint64_t>{11, 14}));
  Advance(3.0f);
  net().ExpectNothingMore();
}

TEST_F(ui_screens_refine_multi, ALoweringStoneTakesTheDownRowAndLowersEveryItemInOneRequest) {
  ArrangeMulti();
  auto* m = OpenMulti();
  ASSERT_TRUE(m);
  Tap(EquipCell(m, 14)->BtnSelect());
  Tap(m->_btnProbability.Get());
  EXPECT_TRUE(IsOpen<UIPopup_RefineProbability>()) << "the odds of the first item with the stone";
  // The odds popup is closed by its type before the test goes on, so that it does not lie over the
  // lists.
  UIManager::CloseWindow(false, &UIPopup_RefineProbability::StaticType(), std::nullopt);
  Tick();
  auto* cell = EquipCell(m, 54, true);
  ASSERT_TRUE(cell);
  Tap(cell->BtnSelect());
  ASSERT_TRUE(m->_materialSlot->ItemData());
  // The lowering stone replaces the weapon stone that came along from the single window. The kind
  // of the stone in the slot decides which row of steps is shown.
  EXPECT_EQ(m->_materialSlot->ItemData()->Uid(), 54u);
  EXPECT_TRUE(Shown(m->_downSectionParent.Get()));
  EXPECT_FALSE(Shown(m->_sectionParent.Get()));
  // Down buttons stand for the step of their own number, while the buttons of the upper row are
  // one step higher than theirs. The lowest item is at 3, so 2 is the highest step that lowers
  // every item.
  EXPECT_TRUE(m->_btnDownSections[2]->interactable()) << "down to the lowest item's step";
  EXPECT_FALSE(m->_btnDownSections[3]->interactable());
  Tap(m->_btnDownSections[1].Get());
  // Weapon 11 goes from 3 to 1 and weapon 14 from 5 to 1. The steps they leave cost 50 and 140,
  // together 190.
  EXPECT_EQ(Text(m->_txtRefineCost.Get()), runtime::Format("{0}", {(20 + 30) + (20 + 30 + 40 + 50)}));
  EXPECT_TRUE(m->_btnRefine->interactable());
  Tap(m->_btnRefine.Get());
  auto sent = ExpectMulti();
  ASSERT_TRUE(sent);
  EXPECT_EQ(Uids(*sent), (std::vector<uint64_t>{11, 14}));
  EXPECT_EQ(sent->ApplyRefine, 1);
  // Lowering cannot fail into a loss, so the whole way is made at once: one request, no popup, and
  // the task is over with the reply.
  ReplyMulti({{11, eNetResultType::SUCCESS, 1}, {14, eNetResultType::SUCCESS, 1}});
  EXPECT_FALSE(Reward());
  EXPECT_EQ(Bag(11)->RefineCount(), 1);
  EXPECT_EQ(Bag(14)->RefineCount(), 1);
  EXPECT_FALSE(m->IsAutoRefining());
  Advance(3.0f);
  net().ExpectNothingMore();
}

TEST_F(ui_screens_refine_multi, ADestroyedItemLeavesItsSlotsAndWhatCameBackIsListed) {
  ArrangeMulti();
  auto* m = RegisterAndAim();
  ASSERT_TRUE(m);
  Tap(m->_btnRefine.Get());
  ASSERT_TRUE(ExpectMulti());
  ReplyMulti({{11, eNetResultType::SUCCESS, 5}});
  // Waits out the pause after the first lift, so that both weapons take part in the risky cycle
  // that follows.
  Advance(1.6f);
  ASSERT_TRUE(ExpectMulti());
  ReplyMulti({{11, eNetResultType::SUCCESS, 6}, {14, eNetResultType::FAIL_REFINE_DESTROY_ITEM, 5}},
             {{6001, 3}, {6002, 1}});
  auto* popup = Reward();
  ASSERT_TRUE(popup);
  auto* view = popup->_multiInfo.Get();
  EXPECT_EQ(view->FailRewardList().size(), 2u);
  // The window's own slot is cleared as soon as the reply is read, while the popup keeps its copy
  // until the result is revealed about a second later.
  EXPECT_EQ(Registered(m), (std::vector<uint64_t>{11})) << "the result action clears the destroyed item's slot";
  Advance(1.1f);
  EXPECT_FALSE(view->_multiSlots[1]->ItemData()) << "the failure forgets the item";
  EXPECT_TRUE(view->_multiSlots[1]->gameObject()->activeSelf());
  EXPECT_TRUE(Shown(view->_failRewardParent.Get()));
  EXPECT_EQ(view->_failRewardScroll->ItemSetupArgList().size(), 2u);
  Advance(1.0f);
  EXPECT_FALSE(view->_multiSlots[1]->gameObject()->activeSelf()) << "and hides after a second";
  Advance(1.0f);
  auto sent = ExpectMulti();
  ASSERT_TRUE(sent);
  EXPECT_EQ(Uids(*sent), (std::vector<uint64_t>{11})) << "the survivor goes on";
  // Only weapon 11 is left and stands at 6, so the lowest step is now its own and the request is
  // for 7.
  EXPECT_EQ(sent->ApplyRefine, 7);
  ReplyMulti({{11, eNetResultType::SUCCESS, 7}});
  Advance(4.0f);
  EXPECT_FALSE(Reward());
  EXPECT_FALSE(m->IsAutoRefining());
  EXPECT_EQ(Registered(m), (std::vector<uint64_t>{11}));
  // The slots are filled up from the front after the loss, so the first slot can be relied on to
  // hold an item while any is left.
  EXPECT_EQ(m->_multiSlots[0]->ItemData()->Uid(), 11u) << "survivors first";
}

TEST_F(ui_screens_refine_multi, TheListsSelectOrOpenTheTooltipAndTutorialsFindTheStones) {
  ArrangeMulti();
  auto* w = OpenRefine(11, 51);
  ASSERT_TRUE(w);
  auto* inv = w->Inventory();
  // The lookup takes the stone's table index and not its uid, and gives its place in the list as
  // it is sorted, or -1 if the list does not hold it.
  EXPECT_EQ(inv->GetMaterialInvenSlotIdx(5104), 1) << "the weapon stones by grade, then index";
  EXPECT_EQ(inv->GetMaterialInvenSlotIdx(9999), -1);
  Tick(2);
  auto* cell = inv->GetMaterialInvenViewItem(5104);
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->ItemData()->Uid(), 54u);
  EXPECT_FLOAT_EQ(inv->_rtInven->offsetMin().y, 150.0f);
  Tap(w->_tglMultiRefine.Get());
  EXPECT_TRUE(Shown(inv->_areaSelect.Get()));
  EXPECT_TRUE(inv->_tglSelectMode->isOn());
  EXPECT_FLOAT_EQ(inv->_rtInven->offsetMin().y, 200.0f) << "the list makes room for the select area";
  EXPECT_FALSE(inv->_tglFilters[5]._mainTglTap->interactable()) << "no artifacts in a multi refine";
  // Tooltip mode: a tap on a row opens the tooltip and registers nothing.
  Tap(inv->_tglSelectMode.Get());
  auto* m = w->_multiRefine.Get();
  // Weapon 14 would be registered by the same tap in select mode. In this mode the slots have to
  // stay as they are.
  Tap(EquipCell(m, 14)->BtnSelect());
  EXPECT_EQ(Registered(m), (std::vector<uint64_t>{11}));
  EXPECT_TRUE(IsOpen<UIPopup_ItemTooltip_New>());
}

// Back in single refine the window shows what the player put in the multi
// slots: the first item there and its stone.
TEST_F(ui_screens_refine_multi, SwitchingBackToSingleRefineBringsTheFirstMultiItemAndItsStone) {
  ArrangeMulti();
  auto* w = OpenRefine(11, 0);
  ASSERT_TRUE(w);
  Tap(w->_tglMultiRefine.Get());
  auto* m = w->_multiRefine.Get();
  ASSERT_TRUE(m && Shown(m));
  Tap(EquipCell(m, 14)->BtnSelect());
  // Tapping a registered item takes it out again. With 11 gone, 14 is the first item in the slots
  // although it was added second.
  Tap(EquipCell(m, 11)->BtnSelect());
  ASSERT_EQ(Registered(m), (std::vector<uint64_t>{14})) << "the window's item taken out again";
  Tap(EquipCell(m, 51, true)->BtnSelect());
  Tap(w->_tglNomalRefine.Get());
  ASSERT_EQ(w->RefineType(), eRefineType::NORMAL);
  ASSERT_TRUE(w->_slotEquipItem->ItemData());
  // The single window was opened on 11 and without a stone, so both values must come from the
  // multi slots.
  EXPECT_EQ(w->_slotEquipItem->ItemData()->Uid(), 14u);
  ASSERT_TRUE(w->_slotMaterialItem->ItemData());
  EXPECT_EQ(w->_slotMaterialItem->ItemData()->Uid(), 51u);
}

// However late the reply, the cycles go on from it; only the request's own
// time-out ends them (the reply has no result field, and the window is
// unlocked all the same), told to the player.
TEST_F(ui_screens_refine_multi, ALateReplyGoesOnWithTheCyclesAndOnlyTheRequestsTimeOutEndsThem) {
  ArrangeMulti();
  auto* m = RegisterAndAim();
  ASSERT_TRUE(m);
  Tap(m->_btnRefine.Get());
  ASSERT_TRUE(ExpectMulti());
  GameScript::Withhold();
  Advance(12.0f);
  EXPECT_TRUE(m->IsAutoRefining()) << "still waiting";
  net().ExpectNothingMore();
  ReplyMulti({{11, eNetResultType::SUCCESS, 5}});
  EXPECT_EQ(Bag(11)->RefineCount(), 5);
  Advance(1.6f);
  auto sent = ExpectMulti();
  ASSERT_TRUE(sent) << "the next cycle after the late reply";
  EXPECT_EQ(sent->ApplyRefine, 6);

  GameScript::Withhold();
  // Time-out plus a second, as for the single refine. The weapons have to stay registered, so that
  // the player can press again without choosing them anew.
  Advance(static_cast<float>(NetworkManager::REPLY_TIME_OUT) + 1.0f);
  EXPECT_FALSE(m->IsAutoRefining()) << "ended by the request's time-out";
  EXPECT_FALSE(m->IsRefine());
  EXPECT_FALSE(dm->IsWaitChangeCharStat);
  EXPECT_TRUE(m->_btnRefine->interactable());
  EXPECT_TRUE(Dialog() || !Strip().empty()) << "the time-out is shown";
  EXPECT_EQ(Registered(m), (std::vector<uint64_t>{11, 14}));
  Advance(3.0f);
  net().ExpectNothingMore();
}

// flatc's own reading of a request as it went out, without defaults and
// without blanks.
std::string FlatcJson(const std::string& rootType, const std::string& body) {
  // The payload is written to a file, and flatc turns it into JSON beside it under the same base
  // name. Reading it with the tool itself checks the bytes against the schema, independently of
  // the client's own reader.
  const std::string bin = vorn::test::WriteTempFile("multi-refine.bin", body);
  const std::string dir = bin.substr(0, bin.rfind('/'));
  const std::string command = "flatc --json --raw-binary --strict-json -I " VORN_SOURCE_DIR "/messages/schema -o " + dir +
                              " --root-type " + rootType + " " VORN_BINARY_DIR "/gen/messages/All.fbs -- " + bin +
                              " 2>&1";
  // If the tool fails, its command line is returned as the text. The comparison in the test then
  // fails and shows what was run.
  if (std::system(command.c_str()) != 0) return "flatc failed: " + command;
  std::ifstream in(dir + "/multi-refine.json");
  // The extra brackets around the first iterator are needed: without them the line would be read
  // as the declaration of a function.
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // All blanks are removed so that the tool's line breaks and indents do not matter. Blanks inside
  // a string would go too, but the message compared here has none.
  std::erase_if(text, [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
  return text;
}

TEST_F(ui_screens_refine_multi, ConnectedStacksCountTogetherAndTheRequestCarriesEveryItemAndStack) {
  ArrangeMulti(20, 3);
  // Opened with the small stack 56 of two stones. Two weapons going from 3 to 5 need four, so it
  // cannot be enough alone.
  auto* w = OpenRefine(11, 56);
  ASSERT_TRUE(w);
  Tap(w->_tglMultiRefine.Get());
  auto* m = w->_multiRefine.Get();
  Tap(EquipCell(m, 14)->BtnSelect());
  auto* cell = EquipCell(m, 51, true);
  ASSERT_TRUE(cell);
  Tap(cell->BtnSelect());
  // The second stone joins the first and does not replace it, unlike the lowering stone in the
  // test above. The slot shows the sum 2 + 20.
  ASSERT_EQ(m->UseMaterialList().size(), 2u);
  ASSERT_TRUE(m->_materialSlot->ItemData());
  EXPECT_EQ(m->_materialSlot->ItemData()->StackCount(), 22) << "the slot shows the two stacks as one";
  Tap(m->_btnSections[4].Get());
  Tap(m->_btnRefine.Get());
  const std::string body = net().ExpectPayload(multirefine::kMultiSend);
  ASSERT_FALSE(body.empty());
  // The stacks are listed in the order in which they were chosen, 56 before 51, so the small one
  // comes first. Fields left at their defaults do not appear in the text.
  EXPECT_EQ(FlatcJson("VORN.NetPacket.C2S.sNetSend_ItemMultiRefine", body),
            R"({"ItemList":[{"ItemUid":11},{"ItemUid":14}],"ApplyRefine":5,"ResourceList":[56,51]})")
      << "one request for both items, up to the safe step";
}

}  // namespace refinetest
}  // namespace screentest
