// The hero screen's equipment tab as the hero panel hosts it: a FIGHTER with a
// bag pushed by the game server; the tab's mode switches through its bars'
// buttons, the grade filter against "EXTRACT_MAX_COUNT" (3 in the pack), a
// range pick, and a tab whose decomposition bar is missing.
#include "messages/c2s/Inventory_records.h"
#include "messages/c2s/ItemCraft_records.h"
#include "messages/common/ContentRecords_records.h"
#include "shell/EventManager.h"
#include "state/cInventoryData.h"
#include "state/cItemData.h"
#include "tables/TableManager.h"
#include "tables/gen/cAssetTable.h"
#include "tables/gen/cItemResourceTable.h"
#include "tests/ui/screens/support/ScreenBed.h"
#include "ui/screens/character/equip/UIEntry_CharacterInven.h"
#include "ui/screens/character/hero/UIEntry_CharacterInfo.h"
#include "ui/screens/character/hero/UIPanel_CharacterManage_New.h"
#include "ui/hud/panel/RunMainMenuRules.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/screens/items/inventory/InventoryGroups.h"
#include "ui/screens/items/inventory/UIEntry_InventoryGroupList.h"
#include "ui/screens/items/tooltip/UIPopup_ItemTooltip_New.h"

namespace screentest {
namespace {

using VORN::UIEntry_CharacterInven;
using InvenMode = VORN::eInventoryMode;
using InvenInfoTab = VORN::UIEntry_CharacterInfo::TYPE;
namespace InvenNP = VORN::NetPacket;

// Builds one item of stack 1. The base record is a separate shared object, so it has to be created
// before its fields are set. The uid tells apart pieces with the same index, such as 31 and 32
// below.
std::shared_ptr<InvenNP::sNetItemDetailInfoT> BagItem(uint64_t uid, int64_t index) {
  auto d = std::make_shared<InvenNP::sNetItemDetailInfoT>();
  d->ItemBaseInfo = std::make_shared<InvenNP::sNetItemBaseInfoT>();
  d->ItemBaseInfo->Uid = uid;
  d->ItemBaseInfo->Idx = index;
  d->ItemBaseInfo->Stack = 1;
  return d;
}

// The tests start with the hero panel open on its equipment tab and the bag loaded. What a test
// does to the tab goes through its buttons, its methods or the client's events.
class CharacterInvenTest : public ScreenBed {
 protected:
  std::string Pack() const override { return "items"; }
  void SetUp() override {
    ScreenBed::SetUp();
    // The hero has to be in the model and be the leader before the panel opens, because the panel
    // is opened on that hero.
    state.Hero(9001, 101, 10).Apply();
    dm->SetLeaderUid(9001);
    dm->inventoryData().UpdateInvenMaxCapacity(300);
    // Four grade-1 pieces of equipment, a grade-1 consumable, a grade-3 sword.
    InvenNP::C2S::sNetRecv_NtfyInventoryListT bag;
    // The whole bag travels in one message.
    bag.Sequence = 1;
    for (auto [uid, index] : std::initializer_list<std::pair<uint64_t, int64_t>>{
             {31, 1005}, {32, 1005}, {33, 1006}, {34, 1004}, {35, 2001}, {36, 1001}})
      bag.List.push_back(BagItem(uid, index));
    net().Push(600, bag);
    // Pumps until the last item of the list is in the model, which shows that the message has been
    // handled. A fatal failure in SetUp makes the test framework skip the test's body, so the
    // tests can rely on the bag and on the tab.
    ASSERT_TRUE(GameScript::PumpUntil([this] { return dm->inventoryData().GetInvenItem(36) != nullptr; }));
    auto* panel = Open<VORN::UIPanel_CharacterManage_New>(engine::AnyList{dm->GetHaveCharacterData(9001), InvenInfoTab::Equip}, 4);
    ASSERT_NE(panel, nullptr);
    // The panel holds the tab through a more general type. The cast gives null for anything else,
    // so the check after it covers both a missing tab and a wrong one.
    tab = dynamic_cast<UIEntry_CharacterInven*>(panel->_charInfo->_charInven.Get());
    ASSERT_NE(tab, nullptr) << "the hero panel's template builds the tab";
    Tick(3);
  }
  // Presses the widget's object directly. The null check leaves this helper alone, so the test
  // goes on and fails at its next expectation.
  static void Tap(engine::Component* widget) {
    ASSERT_NE(widget, nullptr);
    Tick(10);  // past the buttons' click interval
    engine::UITestDriver::Press(widget->gameObject());
    Tick(2);
  }
  // Keeps the order in which the tab holds its selection; the range test relies on that order.
  std::vector<uint64_t> Selected() const {
    std::vector<uint64_t> out;
    for (const auto& item : tab->SelectedItems()) out.push_back(item->Uid());
    return out;
  }
  // Raises the event that the filter's toggles stand for, so the test needs no toggle and reaches
  // the tab through its subscription.
  void GradeFilter(VORN::eNetGradeType grade, bool on) {
    VORN::EventManager::inst()->OnInventoryDecompositionGradeFilterEvent(grade, on);
    Tick(1);
  }
  // Searches what the list shows, not the model's bag, so the flags read from the result are those
  // of the listed item. Null when the uid is not listed.
  std::shared_ptr<VORN::cItemData> Listed(uint64_t uid) const {
    for (const auto& item : tab->_groupList->EntryItems())
      if (item->Uid() == uid) return item;
    return nullptr;
  }

  // Filled by SetUp and owned by the hero panel.
  UIEntry_CharacterInven* tab = nullptr;
};

TEST_F(CharacterInvenTest, TheBarsSwitchTheTabsModes) {
  struct InvenShown {
    InvenMode mode;
    bool inven, decomposition, quickSlot;
  };
  // Compares the mode and the three parts together, so a part left over from the mode before is
  // caught. The mode's number is added to the message to tell the calls apart.
  const auto expect = [this](const InvenShown& s) {
    EXPECT_EQ(tab->Mode(), s.mode);
    EXPECT_EQ(tab->_groupInven->IsShow(), s.inven) << static_cast<int>(s.mode);
    EXPECT_EQ(tab->_groupDecomposition->IsShow(), s.decomposition) << static_cast<int>(s.mode);
    EXPECT_EQ(tab->_quickSlot->IsShow(), s.quickSlot) << static_cast<int>(s.mode);
  };
  expect({InvenMode::Character, true, false, false});
  // The way into decomposition starts on the inventory bar and the way out on the decomposition
  // bar, so the two bars have to take each other's place for the round trip to work.
  Tap(tab->_groupInven->_btnDecomposition.Get());
  expect({InvenMode::Character_Decomposition, false, true, false});
  Tap(tab->_groupDecomposition->_btnCancel.Get());
  expect({InvenMode::Character, true, false, false});
  Tap(tab->BtnQuickSlot());
  expect({InvenMode::QuickSlotRegist, true, false, true});
  // The tutorials point at the first slot of the editor's page.
  ASSERT_NE(tab->BtnQuickSlotItem(), nullptr);
  EXPECT_TRUE(tab->BtnQuickSlotItem()->gameObject()->activeInHierarchy());
  ASSERT_NE(tab->QuickScrollRect(), nullptr) << "the editor's page strip";
  EXPECT_TRUE(tab->QuickScrollRect()->gameObject()->activeInHierarchy());
  // The same button opens and closes the quick slot editor. The inventory bar stays up in both
  // modes, unlike in decomposition.
  Tap(tab->BtnQuickSlot());
  expect({InvenMode::Character, true, false, false});

  // A tap in the hero's mode opens the tooltip on the item alone.
  tab->OnSelectItem(true, Listed(36));
  Tick(3);
  EXPECT_TRUE(VORN::UIManager::HasOpenWindow<VORN::UIPopup_ItemTooltip_New>()) << ::testing::PrintToString(History());
  EXPECT_EQ(Selected(), (std::vector<uint64_t>{36}));
  // A decompose press with nothing chosen does nothing.
  tab->SetUI(InvenMode::Character_Decomposition);
  EXPECT_TRUE(Selected().empty()) << "a mode switch empties the selection";
  // The flag on the item is checked as well as the list, since the two are kept separately and a
  // stale flag would leave a mark on an item that is no longer chosen.
  EXPECT_FALSE(Listed(36)->IsSelected);
  // The selection has just been emptied by the mode switch, so the press finds nothing to
  // decompose and the popup must stay closed.
  Tap(tab->_groupDecomposition->_btnDecomposition.Get());
  EXPECT_FALSE(VORN::UIManager::HasOpenWindow(
      VORN::UIManager::ResolveWindowType("UIPopup_Decomposition", Arvelin::UIPopup::StaticType())));
}

TEST_F(CharacterInvenTest, GradeFilterChoosesEquipmentUpToTheLimit) {
  tab->SetUI(InvenMode::Character_Decomposition);
  // The bag has four pieces of grade-1 equipment, 31 to 34, and the pack's limit is 3: three are
  // chosen, the fourth is refused, and the notice appears.
  GradeFilter(VORN::eNetGradeType::NORMAL, true);
  EXPECT_EQ(Selected().size(), 3u) << "the limit stops the walk";
  EXPECT_EQ(Strip(), "MSG_EXTRACT_MAX_COUNT_OVER");
  for (uint64_t uid : Selected()) EXPECT_TRUE(Listed(uid)->IsSelected) << uid;
  // A copy taken while the filter is on, because the next event empties the selection.
  const auto chosen = Selected();
  EXPECT_EQ(std::count(chosen.begin(), chosen.end(), 35u), 0) << "the consumable is no equipment";
  GradeFilter(VORN::eNetGradeType::NORMAL, false);
  EXPECT_TRUE(Selected().empty());
  // Covers all four pieces, including the one the limit kept out, so no flag may be left behind on
  // any of them.
  for (uint64_t uid : {31u, 32u, 33u, 34u}) EXPECT_FALSE(Listed(uid)->IsSelected) << uid;
}

TEST_F(CharacterInvenTest, ARangePickSelectsEverythingBetween) {
  tab->SetUI(InvenMode::Character_Decomposition);
  // The order of the list decides what lies between two picks, so the expected uids are taken from
  // the list itself and not written down as numbers.
  const auto items = tab->_groupList->EntryItems();
  ASSERT_GE(items.size(), 4u);
  tab->OnSelectItem(true, items[0]);
  // The flag is set between the two picks: the first gives the start of the range, and the second
  // is then taken as its end.
  tab->SetIsMultiOn(true);
  tab->OnSelectItem(true, items[3]);
  // The picked end comes before the items between: with picks 0 and 3 the order is 0, 3, 1, 2.
  EXPECT_EQ(Selected(), (std::vector<uint64_t>{items[0]->Uid(), items[3]->Uid(), items[1]->Uid(), items[2]->Uid()}));
  // The flag lasts for one range; the pick that used it has cleared it.
  EXPECT_FALSE(tab->IsMultiOn());

  // Picked backwards, the range holds only the picked item.
  tab->ClearSelectedItems();
  tab->OnSelectItem(true, items[3]);
  tab->SetIsMultiOn(true);
  tab->OnSelectItem(true, items[1]);
  // From 3 back to 1 the item at 2 is left out, and just the two picks remain.
  EXPECT_EQ(Selected(), (std::vector<uint64_t>{items[3]->Uid(), items[1]->Uid()}));
}

TEST_F(CharacterInvenTest, AMissingDecompositionBarIsSkipped) {
  // Destroyed at once rather than at the end of the frame, so the mode switch on the next line
  // already finds the bar gone.
  engine::Object::DestroyImmediate(tab->_groupDecomposition->gameObject());
  tab->SetUI(InvenMode::Character_Decomposition);
  EXPECT_EQ(tab->Mode(), InvenMode::Character_Decomposition);
  // The switch still does the rest of its work: the mode changes and the inventory bar goes,
  // although nothing takes its place.
  EXPECT_FALSE(tab->_groupInven->IsShow());
  // Without the bar's multi-selection a tap opens the tooltip.
  tab->OnSelectItem(true, Listed(31));
  Tick(3);
  EXPECT_TRUE(VORN::UIManager::HasOpenWindow<VORN::UIPopup_ItemTooltip_New>());
}

// The client's seams reach the tab through the hero panel: the auto-extract
// reply runs the tab's mark, and Left-Shift's range flag and selection count
// (the input windows ask the loaded hero screen) are the tab's own.
TEST_F(CharacterInvenTest, TheAutoExtractReplyAndLeftShiftReachTheTab) {
  auto* anim = tab->_groupInven->_animAutoExtract.Get();
  ASSERT_NE(anim, nullptr) << "the template builds the mark";
  // The mark starts switched off, so the later check shows that the reply turned it on.
  EXPECT_FALSE(anim->enabled());
  // The same settings object is used again further down with its switch turned off, and so is the
  // reply, which carries no more than the result.
  auto settings = std::make_shared<InvenNP::sNetAutoExtractT>();
  settings->Active = true;
  dm->SendPkt_AutoExtractOption(settings, nullptr);
  // The request has to be taken before its answer is sent; the mark changes on the answer.
  ASSERT_TRUE(net().Expect<InvenNP::C2S::sNetSend_AutoExtractOptionT>(4300));
  InvenNP::C2S::sNetRecv_AutoExtractOptionT reply;
  reply.Result = VORN::eNetResultType::SUCCESS;
  net().Reply(4300, reply);
  Tick(2);
  EXPECT_TRUE(anim->enabled()) << "the hero panel passes the switch to its tab";

  tab->SetUI(InvenMode::Character_Decomposition);
  const auto items = tab->_groupList->EntryItems();
  ASSERT_GE(items.size(), 3u);
  // The count comes from a free function that finds the hero screen itself. Starting at 0 shows
  // that it follows the tab's selection.
  EXPECT_EQ(VORN::LoadedCharacterInvenSelectedCount(), 0);
  tab->OnSelectItem(true, items[0]);
  EXPECT_EQ(VORN::LoadedCharacterInvenSelectedCount(), 1);
  VORN::SetLoadedCharacterInvenMultiSelect(true);
  EXPECT_TRUE(tab->IsMultiOn());
  // With the flag set from outside, picks 0 and 2 also bring in item 1, which makes three.
  tab->OnSelectItem(true, items[2]);
  EXPECT_EQ(VORN::LoadedCharacterInvenSelectedCount(), 3) << "the range between the two";
  // The range pick has used up the flag, so it is set once more to give the release something to
  // clear.
  VORN::SetLoadedCharacterInvenMultiSelect(true);
  VORN::SetLoadedCharacterInvenMultiSelect(false);
  EXPECT_FALSE(tab->IsMultiOn()) << "the key's release clears it";

  // The field screen's mark follows the switch whenever the screen exists.
  EnterField();
  // The field window is opened after the switch was turned on, so it cannot have seen that reply
  // and has to read the state from the model.
  auto* field = VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>();
  ASSERT_TRUE(field && field->_invenAutoExtract);
  EXPECT_TRUE(field->_invenAutoExtract->activeSelf()) << "opened on the model's switch";
  // This time the window is already open, so the mark has to follow the reply itself.
  settings->Active = false;
  dm->SendPkt_AutoExtractOption(settings, nullptr);
  ASSERT_TRUE(net().Expect<InvenNP::C2S::sNetSend_AutoExtractOptionT>(4300));
  net().Reply(4300, reply);
  Tick(2);
  EXPECT_FALSE(field->_invenAutoExtract->activeSelf());
}

// The hero screen the field menu opens shows the hero's equipped items beside
// the status and the equipment tab; a tap on one marks it and opens its
// tooltip for that hero.
class HeroEquippedSlotsTest : public ScreenBed {
 protected:
  std::string Pack() const override { return "items"; }
  void SetUp() override {
    ScreenBed::SetUp();
    state.Hero(9001, 101, 10);
    // The weapon is added to the pending hero record, so it has to be there before Apply. It is
    // worn and not part of the bag.
    state.Last().Equip.push_back(BagItem(41, 1001));
    state.Apply();
    dm->SetLeaderUid(9001);
    // The icon is found in steps: item 1001 names the key ICON_1001, the asset row turns that key
    // into the sprite name SPR_Item_1001, and the atlas supplies the sprite. A missing link would
    // leave the slot without the picture the test looks for.
    auto resource = std::make_shared<VORN::tbl::cItemResourceTable_Record>();
    resource->ITEM_INDEX = 1001;
    resource->ITEM_ICON_ASSETKEY = "ICON_1001";
    VORN::TableManager::itemResourceTable()->AddRecord(resource);
    auto asset = std::make_shared<VORN::tbl::cAssetTable_Record>();
    asset->ASSETKEY = "ICON_1001";
    asset->ASSET_NAME = "SPR_Item_1001";
    VORN::TableManager::assetTable()->AddRecord(asset);
    Atlas("UIAtlas_Icon_Item", {"SPR_Item_1001"});
  }
  // Gives a readable word instead of failing on a missing image or sprite, so a failed comparison
  // prints what was there.
  static std::string SpriteOf(const engine::Image* image) {
    return image && image->sprite() ? image->sprite()->name() : std::string("(none)");
  }
};

TEST_F(HeroEquippedSlotsTest, TheFieldMenusHeroScreenShowsTheWornItemsAndATapOpensItsTooltip) {
  using Place = VORN::UIEntry_InventoryGroupWeapon::eEquipType;
  EnterField();
  auto* hud = VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>();
  ASSERT_NE(hud, nullptr);
  // The hero screen is opened through the field's menu, the way a player gets there, and not by
  // the fixture's Open as in the tests above.
  hud->DisplayMainMenu(true, true);
  Tick();
  ASSERT_TRUE(PressDirect(hud->MenuButton(VORN::runmain::eMenuButton::HeroMain)));
  Tick(3);
  auto* panel = VORN::UIManager::GetWindow<VORN::UIPanel_CharacterManage_New>();
  ASSERT_TRUE(panel && IsOpen<VORN::UIPanel_CharacterManage_New>());
  VORN::UIEntry_CharacterInfo& info = *panel->_charInfo;
  ASSERT_NE(info._charWeapon, nullptr) << "the hero screen's template builds the equipment places";
  const auto& slots = info._charWeapon->_slotEquipItems;
  // Fetched here but not used before the null check further down, since a place may have no slot.
  const auto* weapon = slots[static_cast<size_t>(Place::WEAPON)].Get();
  // Returns the indices of the places in view. It reads the slots at each call, so it can be used
  // again after the tabs have changed; empty references are skipped.
  const auto shownPlaces = [&] {
    std::vector<size_t> out;
    for (size_t i = 0; i < slots.size(); ++i)
      if (slots[i] && slots[i]->gameObject()->activeInHierarchy()) out.push_back(i);
    return out;
  };
  // The character tab: the worn weapon alone, with its icon.
  EXPECT_EQ(info.type(), InvenInfoTab::Character);
  EXPECT_TRUE(Shown(info._charWeapon.Get()));
  // The hero wears one item, so the other places must be hidden and not merely empty.
  EXPECT_EQ(shownPlaces(), (std::vector<size_t>{static_cast<size_t>(Place::WEAPON)}));
  ASSERT_NE(weapon, nullptr);
  EXPECT_EQ(SpriteOf(weapon->_imgIcon.Get()), "SPR_Item_1001");
  EXPECT_FALSE(weapon->_select->activeSelf());
  for (const auto& toggle : info._charWeapon->_tglCharacters) EXPECT_FALSE(Shown(toggle.Get())) << "one hero here";
  EXPECT_FALSE(Shown(info._charWeapon->_btnGoCharactermanager.Get())) << "no way to the screen shown";

  ASSERT_TRUE(Click(weapon->BtnSelect()));
  Tick(3);
  auto* tooltip = VORN::UIManager::GetWindow<VORN::UIPopup_ItemTooltip_New>();
  ASSERT_TRUE(tooltip && VORN::UIManager::HasOpenWindow<VORN::UIPopup_ItemTooltip_New>());
  EXPECT_EQ(tooltip->Mode(), InvenMode::Character);
  ASSERT_NE(tooltip->Info()->ItemData(), nullptr);
  EXPECT_EQ(tooltip->Info()->ItemData()->Uid(), 41u);
  // The mark on the slot and the screen's selection are separate, so both are checked: the slot
  // shows its mark and the selection holds the same uid, 41.
  EXPECT_TRUE(weapon->_select->activeSelf()) << "the tapped item is marked";
  ASSERT_EQ(info.selectedItems().size(), 1u);
  EXPECT_EQ(info.selectedItems()[0]->Uid(), 41u);
  // Closed before the tabs are clicked, because the tooltip could otherwise take the taps meant
  // for them.
  tooltip->OnClick_Close();
  Tick(3);

  // The skill tab hides the places, the equipment tab shows them again.
  const struct {
    engine::Component* tab;
    bool shown;
  } tabs[] = {{panel->_tglSkillTab.Get(), false}, {panel->_tglEquipTab.Get(), true}};
  // The skill tab comes first, so the equipment tab has to bring the places back and cannot pass
  // by leaving them as they were.
  for (const auto& t : tabs) {
    ASSERT_TRUE(Click(t.tab));
    Tick(2);
    EXPECT_EQ(Shown(info._charWeapon.Get()), t.shown) << static_cast<int>(info.type());
  }
  // Coming back must not reveal the empty places: the weapon's is again the one in view.
  EXPECT_EQ(shownPlaces(), (std::vector<size_t>{static_cast<size_t>(Place::WEAPON)}));
}

}  // namespace
}  // namespace screentest
