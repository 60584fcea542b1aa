// The enchant window as the client opens it: from the tooltip's enchant
// button, with the bag and VIS pushed by the game server and the request
// through the real network manager.
#include "tests/ui/screens/items/refine/RaiseBed.h"
#include "tests/ui/screens/support/TutorialRecord.h"

#include "engine/Animation.h"
#include "engine/ui/Slider.h"
#include "messages/c2s/Growth_records.h"
#include "messages/c2s/Inventory_records.h"
#include "messages/c2s/ItemRefine_records.h"
#include "messages/common/Records_records.h"
#include "state/cInventoryData.h"
#include "state/cItemData.h"
#include "tables/gen/cItemAbilityTable.h"
#include "ui/screens/items/enchant/UIPanel_EnchantMain_New.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/items/tooltip/UIPopup_ItemTooltip_New.h"
#include "ui/tutorial/TutorialRegistry.h"
#include "ui/tutorial/UITutorial_Quest_14_Enchant.h"
#include "tests/ui/hud/support/TapReach.h"

namespace screentest {
namespace enchanttest {

using namespace VORN;
using namespace VORN::NetPacket;
using namespace VORN::NetPacket::C2S;

using raise::Item;
// The numbers of the request and its reply, by which the scripted game server matches what the
// window sends and what it gets back.
constexpr uint16_t kEnchantSend = 710, kEnchantReply = 616;

class ui_screens_enchant : public ScreenBed {
 protected:
  // The enchant window is tested with the same data pack as the refine window, so a change to
  // those tables can move the numbers expected in both.
  std::string Pack() const override { return "refine"; }
  void SetUp() override {
    ScreenBed::SetUp();
    // Tutorial state outlives a single test, so it is reset on the way in and again on the way
    // out. Otherwise the opening counts would depend on which test ran before.
    tutorial::ResetForTests();
    ReceiveTutorialRecord(*dm);
  }
  void TearDown() override {
    tutorial::ResetForTests();
    ScreenBed::TearDown();
  }
  // The screen's tutorial windows open now (they stand outside the window list).
  static int TutorialOpenings() { return UIManager::GetWindow<UITutorial_Quest_14_Enchant>() ? tutorial::OpenCount() : 0; }

  // The ring 13 with one enchant ability, the barred ring 19, and two
  // enchant stones: group 1 (81) and group 2 (83).
  void Arrange(int32_t ringValue, int64_t vis = 5000) {
    // The hero, the leader and the bag's capacity are in place before the items are pushed. The
    // ring value chooses the case: 30 is the top of its ability, so the window asks before
    // enchanting, while a lower one is sent at once.
    state.Hero(9001, 101, 10);
    state.Apply();
    dm->SetLeaderUid(9001);
    dm->inventoryData().UpdateInvenMaxCapacity(300);
    raise::PushBag(net(), {Item(13, 1003, 1, 0, {{eNetAbilityType::MHP_IN, ringValue}}), Item(19, 1009),
                           Item(81, 7001, 5), Item(83, 7003, 5)});
    raise::PushVis(net(), vis);
  }
  std::shared_ptr<cItemData> Bag(uint64_t uid) { return dm->inventoryData().GetInvenItem(uid); }
  // The clock moves on by the click gap first, since a button refuses a second press that follows
  // too soon. The ASSERT leaves only this helper: on a null widget the failure is recorded, but
  // the calling test goes on.
  static void Tap(engine::Component* widget) {
    ASSERT_NE(widget, nullptr);
    Advance(kClickGap);
    engine::UITestDriver::Press(widget->gameObject());
    Tick();
  }
  // Returns null if the tooltip or the enchant window did not open, so callers have to check it.
  // The checks inside are EXPECTs because gtest's ASSERT cannot be used in a function that returns
  // a value.
  UIPanel_EnchantMain_New* OpenFromTooltip(uint64_t uid) {
    UIManager::OpenWindow<UIPopup_ItemTooltip_New>(
        engine::AnyList{engine::Any(Bag(uid)), engine::Any(eInventoryMode::Inventory)});
    Tick(3);
    auto* tooltip = UIManager::GetWindow<UIPopup_ItemTooltip_New>();
    EXPECT_TRUE(tooltip);
    if (!tooltip) return nullptr;
    Tap(tooltip->Info()->_groupBtn->_btnEnchant.Get());
    Tick(3);
    auto* w = UIManager::GetWindow<UIPanel_EnchantMain_New>();
    return w && IsOpen<UIPanel_EnchantMain_New>() ? w : nullptr;
  }
};

// Two stone values share each group, 1 and 2 the first, 3 and 4 the second, and values outside
// give group 0. The gauge grades change just above 20 and 30, so the limit itself still has the
// lower grade.
TEST_F(ui_screens_enchant, TheStoneGroupTheTopValueAndTheGaugeGradeFollowTheTable) {
  for (const auto& [v, g] : std::vector<std::pair<int64_t, int32_t>>{{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 0}})
    EXPECT_EQ(enchant::StoneGroup(v), g) << v;
  const auto records = enchant::AbilityRecords(400);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(enchant::TopValue(*records[0]), 30) << "no fourth range";
  EXPECT_EQ(enchant::TopValue(*records[1]), 16);
  const struct {
    int64_t value;
    int32_t grade;
  } grades[] = {{20, 1}, {21, 2}, {30, 2}, {31, 3}};
  for (const auto& c : grades) EXPECT_EQ(enchant::GaugeGrade(c.value, *records[0]), c.grade) << c.value;
}

TEST_F(ui_screens_enchant, TheTooltipOpensTheWindowOnTheRingWithItsGaugesAndTheTutorialOnce) {
  Arrange(30);
  auto* w = OpenFromTooltip(13);
  ASSERT_TRUE(w) << "opened by class name through the boot's templates";
  EXPECT_EQ(w->_inventory->CurrentFilter(), eInventoryFilterType::ACCESSARY);
  ASSERT_TRUE(w->EquipSlotItem());
  EXPECT_EQ(w->EquipSlotItem()->Uid(), 13u);
  EXPECT_FALSE(w->MaterialSlotItem());
  std::vector<uint64_t> equips;
  for (const auto& i : w->_inventory->EquipItems()) equips.push_back(i->Uid());
  EXPECT_EQ(equips, (std::vector<uint64_t>{13})) << "the enchant-barred ring stays out";
  EXPECT_EQ(w->_inventory->Stones().size(), 2u);
  auto* info = w->EnchantInfoView();
  EXPECT_EQ(Text(info->_txtNotice.Get()), "UI_ENCHANT_NONE_MATERIAL_ITEM_TEXT");
  EXPECT_EQ(info->Cost(), 0);
  // The same value 30 is read against different ranges in this test: grade 3 while no stone is
  // chosen, grade 2 once a stone of group 1 lies in the slot.
  EXPECT_EQ(info->Grades()[0], 3) << "without a stone the second group's ranges count";
  EXPECT_EQ(Text(info->_abilitiesValue[0].Get()), "30");
  EXPECT_EQ(Text(info->_abilitiesValue[1].Get()), "?");
  EXPECT_TRUE(Shown(info->_abilityGauges[2].Get()));
  EXPECT_FALSE(Shown(info->_abilityGauges[3].Get())) << "three slots, three gauges";
  EXPECT_FALSE(Shown(w->BtnAbilityInfo()));
  // The tutorial is given a few more frames before it is counted, as it opens after the window
  // does.
  Tick(3);
  EXPECT_EQ(TutorialOpenings(), 1) << "the tutorial opens while Enchant is not done";
  ASSERT_TRUE(w->InvenMaterialInvenViewRT()) << "the tutorial points at the stone list";
  EXPECT_EQ(w->InvenMaterialInvenViewRT(), w->_inventory->_materialInvenScrollRect->viewport());
  EXPECT_EQ(w->InvenMaterialSlotIdx(), -1) << "the stone list holds no refine stone";

  // The window's handler is called directly here, without a tap on the list, since this part is
  // about what follows a choice.
  w->OnSelectMaterialItem(true, Bag(81));
  ASSERT_TRUE(Shown(w->BtnAbilityInfo()));
  Tap(w->BtnAbilityInfo());
  auto* options = w->_enchantInfoPopup.Get();
  ASSERT_TRUE(Shown(options));
  ASSERT_EQ(options->_infos->ItemSetupArgList().size(), 2u) << "every ability of the stone's group";
  // The setup arguments are there at once, but the row objects are read only after two more
  // frames. A row taken from the view list earlier might not exist yet.
  Tick(2);
  auto* row = dynamic_cast<UISlot_EnchantOptionItemInfo*>(options->_infos->ViewItemList().at(0).Get());
  ASSERT_TRUE(row);
  EXPECT_EQ(Text(row->_optionName.Get()), "UI_REIN_ENCH_ABILITY_MHP_IN");
  EXPECT_EQ(Text(row->_optionValue.Get()), "1 ~ 30");
  EXPECT_EQ(Text(row->_txtProbability.Get()), "60%");
  Tap(options->_btnClose.Get());
  EXPECT_FALSE(Shown(options));
  EXPECT_EQ(info->Cost(), 500);
  EXPECT_EQ(info->Grades()[0], 2) << "equal to the third range's end keeps grade 2";
  EXPECT_EQ(Text(info->_abilitiesValue[0].Get()), "30UI_ENCHANT_MAX_VALUE");
  EXPECT_TRUE(Shown(w->BtnAbilityInfo()));
  // A tap on the slotted stone empties its slot, and the window follows.
  Tap(w->_slotMaterialItem->_itemIcon->BtnSelect());
  EXPECT_FALSE(w->MaterialSlotItem());
  EXPECT_FALSE(Shown(w->BtnAbilityInfo()));
  EXPECT_EQ(Text(info->_txtNotice.Get()), "UI_ENCHANT_NONE_MATERIAL_ITEM_TEXT");
  EXPECT_EQ(info->Cost(), 0);
  // The selection mark lives on the item itself, which the list and the slot share. Emptying the
  // slot has to clear it, or the row would go on looking chosen.
  EXPECT_FALSE(Bag(81)->IsSelected) << "the stone rows lose their mark";
  ASSERT_TRUE(w->EquipSlotItem()) << "the ring stays";

  // Opened again with a stone as its only argument, the window must forget the ring and go back to
  // the whole bag. The test keeps using the old pointer, so it relies on the same window object
  // being shown again.
  UIManager::OpenWindow<UIPanel_EnchantMain_New>(engine::AnyList{engine::Any(Bag(83))});
  Tick(3);
  EXPECT_EQ(w->_inventory->CurrentFilter(), eInventoryFilterType::ALL);
  EXPECT_FALSE(w->EquipSlotItem());
  ASSERT_TRUE(w->MaterialSlotItem());
  EXPECT_EQ(w->MaterialSlotItem()->Uid(), 83u);
  Tick(3);
  EXPECT_EQ(TutorialOpenings(), 1) << "not opened again while it is open";
}

// The ring's tab shows its bar from the filter table; a tab without sub
// filters lengthens the list by the bar's height and leaving it for a tab
// with a bar gives the room back.
TEST_F(ui_screens_enchant, TheListsSubTabBarsFilterByTheirNumberAndGiveTheirRoomToTabsWithout) {
  Arrange(30);
  auto* w = OpenFromTooltip(13);
  ASSERT_TRUE(w);
  auto* list = w->_inventory.Get();
  const auto& tabs = list->_tglFilters;
  ASSERT_EQ(tabs.size(), 8u);
  ASSERT_TRUE(tabs[3]._tglZired);
  ASSERT_EQ(tabs[3]._tglSubTaps.size(), 2u);
  EXPECT_TRUE(Shown(tabs[3]._tglZired.Get()));
  EXPECT_FALSE(tabs[0]._tglZired) << "no sub filter 1 for the whole bag";
  // The offset reads 120 while a bar is shown and 180 while there is none, which makes the bar 60
  // high. The later return to exactly 120 proves that switching tabs does not add the shift up.
  EXPECT_FLOAT_EQ(-list->_rtInven->offsetMax().y, 120.0f);

  Tap(tabs[3]._tglSubTaps[1].Get());
  EXPECT_EQ(list->CurrentSubFilterIdx(), 1);
  ASSERT_EQ(list->EquipItems().size(), 1u);
  EXPECT_EQ(list->EquipItems()[0]->Uid(), 13u);

  Tap(tabs[0]._mainTglTap.Get());
  EXPECT_EQ(list->CurrentFilter(), eInventoryFilterType::ALL);
  // Sub filter 1 was chosen on the ring's tab. Changing the tab has to set it back to 0, or the
  // new list would be filtered by a number meant for another tab.
  EXPECT_EQ(list->CurrentSubFilterIdx(), 0);
  EXPECT_FALSE(Shown(tabs[3]._tglZired.Get()));
  EXPECT_FLOAT_EQ(-list->_rtInven->offsetMax().y, 180.0f);
  Tap(tabs[1]._mainTglTap.Get());
  EXPECT_EQ(list->CurrentFilter(), eInventoryFilterType::WEAPON);
  EXPECT_TRUE(Shown(tabs[1]._tglZired.Get()));
  EXPECT_TRUE(tabs[1]._tglSubTaps[0]->isOn());
  EXPECT_FLOAT_EQ(-list->_rtInven->offsetMax().y, 120.0f);

  // The artifacts' tab (5) and the consumables' (6) each have a bar by their
  // own records but take their sub tabs from each other's: two sub filters
  // of the consumables, one of the artifacts.
  ASSERT_TRUE(tabs[5]._tglZired);
  ASSERT_TRUE(tabs[6]._tglZired);
  // The first sub tab stands for the whole tab, so there is one more than there are sub filters: 2
  // + 1 for tab 5 and 1 + 1 for tab 6.
  EXPECT_EQ(tabs[5]._tglSubTaps.size(), 3u);
  EXPECT_EQ(tabs[6]._tglSubTaps.size(), 2u);
  Tap(tabs[6]._mainTglTap.Get());
  EXPECT_TRUE(Shown(tabs[6]._tglZired.Get()));
  EXPECT_FALSE(Shown(tabs[5]._tglZired.Get()));
  Tap(tabs[6]._tglSubTaps[1].Get());
  EXPECT_EQ(list->CurrentSubFilterIdx(), 1);
}

// The filter row as a finger meets it: each tab and each sub tab of the bar
// it shows takes a tap at its centre, and the tap filters the list.
TEST_F(ui_screens_enchant, EachFilterTabAndSubTabTakesAFingersTap) {
  Arrange(30);
  // Marked as done before the window opens; otherwise the tutorial would open as well and its
  // window could take the taps.
  dm->SetTutorialState(Types::eTutorialSaveType::Enchant, true);
  auto* w = OpenFromTooltip(13);
  ASSERT_TRUE(w);
  auto* list = w->_inventory.Get();
  const auto& tabs = list->_tglFilters;
  ASSERT_FALSE(tabs.empty());
  engine::GameObject* row = tabs[0]._mainTglTap->transform()->parent()->parent()->gameObject();
  for (size_t j = 0; j < tabs.size(); ++j) {
    size_t seen = 0;
    // Reach is measured again before each tab, because the tap before it may have shown or hidden
    // a bar in the same row.
    const auto misses = hudtest::tapreach::TapMisses({row}, seen);
    ASSERT_TRUE(misses.empty()) << "before tab " << j << ":" << hudtest::tapreach::MissList(misses);
    ASSERT_TRUE(Click(tabs[j]._mainTglTap.Get())) << "tab " << j;
    Tick(2);
    EXPECT_EQ(list->CurrentFilter(), tabs[j]._filterType) << "tab " << j;
    if (tabs[j]._tglZired) {
      EXPECT_TRUE(Shown(tabs[j]._tglZired.Get())) << "tab " << j;
      ASSERT_TRUE(Click(tabs[j]._tglSubTaps.back().Get())) << "tab " << j;
      EXPECT_TRUE(tabs[j]._tglSubTaps.back()->isOn()) << "tab " << j;
    }
  }
}

// The whole screen as a finger meets it, opened from the tooltip: with the
// equipment chosen (the bag and its stones shown), then with a stone chosen
// too, every control takes a tap at its centre.
TEST_F(ui_screens_enchant, EveryControlOfTheScreenTakesAFingersTapWithAndWithoutItsStone) {
  Arrange(30);
  dm->SetTutorialState(Types::eTutorialSaveType::Enchant, true);
  auto* w = OpenFromTooltip(13);
  ASSERT_TRUE(w);
  for (const char* state : {"the equipment chosen", "a stone chosen too"}) {
    SCOPED_TRACE(state);
    if (std::string(state) == "a stone chosen too") {
      w->OnSelectMaterialItem(true, Bag(81));
      Tick(2);
    }
    size_t seen = 0;
    const auto misses = hudtest::tapreach::TapMisses({w->gameObject()}, seen);
    EXPECT_TRUE(misses.empty()) << hudtest::tapreach::MissList(misses);
    // An empty list of misses would also come from finding no control at all, so the number of
    // controls seen needs a lower bound.
    EXPECT_GT(seen, 8u);
  }
}

TEST_F(ui_screens_enchant, AnAbilityAtItsTopAsksFirstAndASuccessPlaysItsEffectUntilItEnds) {
  Arrange(30);
  dm->SetTutorialState(Types::eTutorialSaveType::Enchant, true);
  auto* w = Open<UIPanel_EnchantMain_New>(engine::AnyList{engine::Any(Bag(13))}, 4);
  ASSERT_TRUE(w);
  EXPECT_EQ(TutorialOpenings(), 0) << "a tutorial done opens nothing";
  w->OnSelectMaterialItem(true, Bag(81));
  Tap(w->BtnEnchant());
  auto* dialog = Dialog();
  ASSERT_TRUE(dialog);
  EXPECT_EQ(Text(dialog->_txtContents.Get()), "UI_POPUP_ENCHANT_MAX_VALUE");
  // Nothing may leave before the dialog is answered. The request is expected only after the tap on
  // answer 2.
  net().ExpectNothingMore();
  EXPECT_FALSE(w->EnchantInfoView()->_gaugeAnims[0]->isPlaying()) << "a plain redraw plays nothing";
  Tap(dialog->_btnAnswers[2].Get());
  auto sent = net().Expect<sNetSend_ItemEnchantT>(kEnchantSend);
  ASSERT_TRUE(sent);
  // The ring lies in the bag and is worn by nobody, so the request names no character.
  EXPECT_EQ(sent->CharUid, 0u);
  EXPECT_EQ(sent->Type, eNetEquipType::RING);
  EXPECT_EQ(sent->ItemUid, 13u);
  EXPECT_EQ(sent->ResourceUid, 81u);
  sNetRecv_ItemEnchantT done;
  done.Result = eNetResultType::SUCCESS;
  done.Info = Item(13, 1003, 1, 0, {{eNetAbilityType::MHP_IN, 12}});
  net().Reply(kEnchantReply, done);
  Tick(2);
  EXPECT_EQ(Bag(13)->EnchantDatas()->at(0)->value, 12);
  EXPECT_EQ(Text(w->EnchantInfoView()->_abilitiesValue[0].Get()), "12");
  EXPECT_TRUE(w->EnchantInfoView()->_gaugeAnims[0]->isPlaying()) << "the result plays the gauge";
  EXPECT_TRUE(Shown(w->_enchantEfc.Get()));
  // While the success effect is shown a press sends nothing. Only after it has ended, within 1.6
  // seconds, does the button send again.
  Tap(w->BtnEnchant());
  net().ExpectNothingMore();
  Advance(1.6f);
  EXPECT_FALSE(Shown(w->_enchantEfc.Get())) << "the effect ends its presentation by itself";
  Tap(w->BtnEnchant());
  ASSERT_TRUE(net().Expect<sNetSend_ItemEnchantT>(kEnchantSend)) << "below the top: sent at once";
  sNetRecv_ItemEnchantT refused;
  refused.Result = eNetResultType::NOT_ENOUGH_ITEM_COUNT;
  net().Reply(kEnchantReply, refused);
  Tick(2);
  EXPECT_EQ(Strip(), "ERRMSG_NOT_ENOUGH_ITEM_COUNT");
}

// The price is 900: a purse of 899 brings the dialog and one of 900 pays, so the comparison must
// accept equality. The second press also shows that new VIS counts without reopening the window.
TEST_F(ui_screens_enchant, APriceAboveThePurseOffersTheShopAndOneEqualToItIsPaid) {
  Arrange(5, 899);
  dm->SetTutorialState(Types::eTutorialSaveType::Enchant, true);
  auto* w = Open<UIPanel_EnchantMain_New>(engine::AnyList{engine::Any(Bag(13))}, 4);
  ASSERT_TRUE(w);
  w->OnSelectMaterialItem(true, Bag(83));
  EXPECT_EQ(w->EnchantInfoView()->Cost(), 900);
  Tap(w->BtnEnchant());
  auto* dialog = Dialog();
  ASSERT_TRUE(dialog);
  EXPECT_EQ(Text(dialog->_txtContents.Get()), "UI_POPUP_ENCHANT_VIS_LACK");
  Tap(dialog->_btnAnswers[0].Get());
  net().ExpectNothingMore();
  raise::PushVis(net(), 900);
  Tap(w->BtnEnchant());
  EXPECT_TRUE(net().Expect<sNetSend_ItemEnchantT>(kEnchantSend));
}

}  // namespace enchanttest
}  // namespace screentest
