// The inventory window and the item tooltip as the client opens them: the
// bag arrives through the inventory push, heroes through the hero list push,
// requests go through the real network manager to the loopback game server.
#include "tests/ui/screens/support/ScreenBed.h"

#include "engine/AssetCatalogue.h"
#include "framework/BaseAssetManager.h"
#include "messages/c2s/Inventory_records.h"
#include "messages/c2s/Costume_records.h"
#include "messages/c2s/ItemCraft_records.h"
#include "messages/c2s/ItemEquip_records.h"
#include "messages/common/Records_records.h"
#include "shell/UISettings.h"
#include "state/StateServices.h"
#include "state/cCharacterData.h"
#include "state/cCostumeData.h"
#include "state/cInventoryData.h"
#include "state/cItemData.h"
#include "ui/screens/character/hero/UIPanel_CharacterManage_New.h"
#include "ui/screens/items/inventory/AutoEquip.h"
#include "ui/screens/items/inventory/UIEntry_DecompositionGradeFilter.h"
#include "ui/screens/items/inventory/UIPopup_Decomposition.h"
#include "ui/screens/items/inventory/UIPopup_InventoryMain_New.h"
#include "ui/screens/items/tooltip/UIPopup_ItemTooltip_New.h"
#include "ui/framework/UIEntry_ItemName.h"
#include "ui/screens/shop/UIPopup_NpcShop_Trade.h"
#include "tests/ui/hud/support/TapReach.h"

namespace screentest {
namespace {

using namespace VORN;
using namespace VORN::NetPacket;
using namespace VORN::NetPacket::C2S;

// Uid of the leader in these tests. Tests that need a second hero add 9002 by hand, and the
// replies built below name this uid, so both must agree with what Arrange put in the state.
constexpr uint64_t kHero = 9001;
constexpr uint16_t kInventoryListPush = 600;
// Equip and swap are separate requests with separate replies. Which one the client sends depends
// on whether the target slot is empty, so a test waiting for the wrong id would miss the request.
constexpr uint16_t kEquipSend = 703, kSwapSend = 705;
constexpr uint16_t kEquipReply = 609, kSwapReply = 611;
// The same id serves the request and its reply, unlike the equip, swap and lock pairs here, which
// use one id per direction.
constexpr uint16_t kAutoExtractOption = 4300;
constexpr uint16_t kItemLockSend = 707, kItemLockReply = 613;

// Builds an item as the server would send it, with uid, table index and stack filled in.
// Everything else keeps the message's defaults, so the item arrives unlocked and without an end
// time unless the caller sets more through the returned pointer, as the period test does with
// PeriodEndTime.
std::shared_ptr<sNetItemDetailInfoT> Item(uint64_t uid, int64_t index, int64_t stack = 1) {
  auto d = std::make_shared<sNetItemDetailInfoT>();
  d->ItemBaseInfo = std::make_shared<sNetItemBaseInfoT>();
  d->ItemBaseInfo->Uid = uid;
  d->ItemBaseInfo->Idx = index;
  d->ItemBaseInfo->Stack = stack;
  return d;
}

// Fixture for the inventory and tooltip tests. A test normally arranges a hero and a bag, opens a
// window, taps its widgets, takes the request from the loopback server with Expect and answers it
// with Reply. The ticks in between let the windows open, close or repaint, so they belong to the
// steps and are not padding.
class ui_screens_items : public ScreenBed {
 protected:
  std::string Pack() const override { return "items"; }

  // A FIGHTER leader (optionally wearing an item) and a bag pushed by the
  // game server.
  void Arrange(std::vector<std::shared_ptr<sNetItemDetailInfoT>> bag,
               std::shared_ptr<sNetItemDetailInfoT> worn = nullptr) {
    // The worn item has to go into the hero's record before Apply, because Apply hands the records
    // to the client. Last() is the hero added just before, so the item must be added before
    // another hero is.
    state.Hero(kHero, 101, 10);
    if (worn) state.Last().Equip.push_back(std::move(worn));
    state.Apply();
    dm->SetLeaderUid(kHero);
    // The limit is set to a round 300 before the bag arrives, which gives the tests room to spare.
    // Tests about a full bag lower it afterwards, relative to what is already used.
    dm->inventoryData().UpdateInvenMaxCapacity(300);
    sNetRecv_NtfyInventoryListT list;
    list.Sequence = 1;
    // The bag is taken by value, so its pointers can be moved into the push. A caller that still
    // needs an item must keep its own copy of the pointer.
    for (auto& item : bag) list.List.push_back(std::move(item));
    net().Push(kInventoryListPush, list);
  }
  // The bag most tests share: five single pieces of equipment, counting the artifact 3001, and one
  // stack of five potions. Uids 11 to 16 follow the order of the list, while the table indexes
  // decide kind, grade and class. Several expectations hang on this exact content, such as the
  // sort order and the capacity text.
  void DefaultBag(std::shared_ptr<sNetItemDetailInfoT> worn = nullptr) {
    Arrange({Item(11, 1001), Item(12, 1002), Item(13, 1003), Item(14, 1004), Item(15, 2001, 5), Item(16, 3001)},
            std::move(worn));
  }

  // Without arguments the window starts in inventory mode; a list holding an eInventoryMode starts
  // it in that mode. The check is an EXPECT because gtest's ASSERT macros cannot be used in a
  // function that returns a value, so callers assert the pointer themselves.
  UIPopup_InventoryMain_New* OpenInventory(engine::AnyArgs args = std::nullopt) {
    auto* w = Open<UIPopup_InventoryMain_New>(std::move(args), 4);
    EXPECT_NE(w, nullptr);
    return w;
  }
  // The inventory opened in decomposition mode and settled.
  UIPopup_InventoryMain_New* OpenDecomposition() {
    auto* w = OpenInventory(engine::AnyList{engine::Any(eInventoryMode::Decomposition)});
    // A cell ignores taps until its interval has passed, so the wait here lets a test tap at once.
    // A null window skips it and goes back to the caller, whose own assertion reports it.
    if (w) Tick(10);
    return w;
  }
  static UIEntry_DecompositionGradeFilter* GradeFilter(UIPopup_InventoryMain_New* w) {
    // The window holds the filter through a more general reference, so the concrete type is
    // recovered with a cast. It gives null if the template placed another entry there, and callers
    // assert on that.
    return dynamic_cast<UIEntry_DecompositionGradeFilter*>(w->_groupList->_decompositionGradeFilter.Get());
  }
  // The templates carry no screen layout, so taps go straight to the
  // widget's handlers.
  static void Tap(engine::Component* widget) {
    // A failed ASSERT in a helper leaves the helper and not the test, so the test goes on with its
    // next line. The guard keeps a missing widget from being dereferenced.
    ASSERT_NE(widget, nullptr);
    // The press goes to the object itself and skips the hit test. It therefore proves that the
    // handler works, not that a finger could reach the widget; tests that care about that use
    // Click instead.
    engine::UITestDriver::Press(widget->gameObject());
    Tick();
  }
  // Table indexes in list order, duplicates included, so one comparison checks both which items
  // are listed and how they are sorted. It reads the list's items, not its live cells, so rows
  // scrolled out of view count as well.
  static std::vector<int64_t> ListIndexes(UIPopup_InventoryMain_New* w) {
    std::vector<int64_t> out;
    for (const auto& item : w->_groupList->EntryItems()) out.push_back(item->Index());
    return out;
  }
  // Takes the tab's position in the row, which is not the order of the filter values: position 5
  // filters consumables and 6 artifacts. The position is not range checked.
  static void ClickTab(UIPopup_InventoryMain_New* w, int tab) {
    Tap(w->_groupList->Tabs()[tab]._mainTglTap.Get());
    Tick(2);
  }
  // Taps the list cell of an item (the first with that index).
  static void TapCell(UIPopup_InventoryMain_New* w, int64_t itemIndex) {
    Tick(10);  // the cell's tap interval
    // Cells exist for the rows in view, so an item scrolled out of sight may have none, and the
    // assertion below then names it. Items sharing an index cannot be told apart here; tests with
    // duplicates walk the live cells instead.
    UISlot_ItemIcon* cell = w->_groupList->GetViewItem(itemIndex, false);
    ASSERT_NE(cell, nullptr) << "no live cell for item " << itemIndex;
    Tap(cell->BtnSelect());
    Tick(2);
  }
  // Returns the tooltip while it is open, otherwise null. Both questions are needed because a
  // tooltip closed with CloseWindow(false) can still be found as a window, ready for reuse,
  // although it is no longer showing.
  static UIPopup_ItemTooltip_New* Tooltip() {
    auto* t = UIManager::GetWindow<UIPopup_ItemTooltip_New>();
    return t && UIManager::HasOpenWindow<UIPopup_ItemTooltip_New>() ? t : nullptr;
  }
  // Horizontal place of the main pane, which tells the ways of opening apart: 100 for a bag item
  // in inventory mode, 50 for a worn one and 0 for a plain tooltip.
  static float MainX(UIPopup_ItemTooltip_New* t) { return t->Info()->Rect()->anchoredPosition().x; }
  static UIEntry_ItemTooltipGroupBtn* Buttons(UIPopup_ItemTooltip_New* t) { return t->Info()->_groupBtn.Get(); }
  // Answers an equip or swap request with one successful result. The two replies are different
  // messages with differently named uid fields, hence the two branches; any id other than
  // kEquipReply takes the swap form.
  void ReplyEquip(uint16_t replyId, uint64_t uid) {
    if (replyId == kEquipReply) {
      sNetRecv_ItemEquipT reply;
      reply.CharUid = kHero;
      auto r = std::make_shared<sNetItemEquipResultT>();
      r->ItemUid = uid;
      r->Result = eNetResultType::SUCCESS;
      reply.Result.push_back(r);
      net().Reply(replyId, reply);
    } else {
      sNetRecv_ItemSwapT reply;
      reply.CharUid = kHero;
      auto r = std::make_shared<sNetItemSwapResultT>();
      r->EquipUid = uid;
      r->UnEquipType = eNetEquipType::WEAPON;
      r->Result = eNetResultType::SUCCESS;
      reply.Result.push_back(r);
      net().Reply(replyId, reply);
    }
    // The success handler updates the model and closes the tooltip, and the frames let that finish
    // before the test looks at either.
    Tick(3);
  }
};

// Checks the sort order and the tab filters on the default bag. The potion 2001 ranks behind the
// equipment the leader can use but ahead of 1002, which the leader cannot use although its grade
// is higher.
TEST_F(ui_screens_items, OpeningListsTheBagWithTheLeadersUsableItemsFirstAndTabsFiveAndSixSwapped) {
  DefaultBag();
  auto* w = OpenInventory();
  ASSERT_TRUE(w);
  EXPECT_EQ(w->Mode(), eInventoryMode::Inventory);
  EXPECT_EQ(w->CharInfo()->Uid(), kHero);
  // Usable first (equipment, then higher grade), the WIZARD's legendary last.
  EXPECT_EQ(ListIndexes(w), (std::vector<int64_t>{3001, 1001, 1003, 1004, 2001, 1002}));
  ClickTab(w, 5);
  EXPECT_EQ(w->_groupList->CurrentFilter(), eInventoryFilterType::CONSUME);
  EXPECT_EQ(ListIndexes(w), (std::vector<int64_t>{2001}));
  ClickTab(w, 6);
  EXPECT_EQ(w->_groupList->CurrentFilter(), eInventoryFilterType::ARTIFACT);
  EXPECT_EQ(ListIndexes(w), (std::vector<int64_t>{3001}));
  // The weapon tab has a bar: its sub tab 1 shows weapons only.
  ClickTab(w, 1);
  ASSERT_GE(w->_groupList->Tabs()[1]._tglSubTaps.size(), 2u);
  EXPECT_TRUE(Shown(w->_groupList->Tabs()[1]._tglZired.Get()));
  // The ring 1003, the artifact and the potion drop out. The three weapons keep the relative order
  // of the full list, with the unusable 1002 still last, so filtering does not sort anew.
  EXPECT_EQ(ListIndexes(w), (std::vector<int64_t>{1001, 1004, 1002}));
}

// The filter row as a finger meets it: each tab and each sub tab of the bar
// it shows takes a tap at its centre, and the tap filters the list.
TEST_F(ui_screens_items, EachFilterTabAndSubTabTakesAFingersTap) {
  DefaultBag();
  auto* w = OpenInventory();
  ASSERT_TRUE(w);
  const auto& tabs = w->_groupList->Tabs();
  ASSERT_FALSE(tabs.empty());
  // Climbs from the first tab's toggle past its own holder to the row that contains all tabs. It
  // relies on the template's nesting; one more level in the template would make the scan below
  // cover too little.
  engine::GameObject* row = tabs[0]._mainTglTap->transform()->parent()->parent()->gameObject();
  for (size_t j = 0; j < tabs.size(); ++j) {
    size_t seen = 0;
    // The scan runs again before each tab because the tab chosen in the round before may have
    // opened its bar of sub tabs, which changes what is shown in the row and what could lie over
    // it.
    const auto misses = hudtest::tapreach::TapMisses({row}, seen);
    ASSERT_TRUE(misses.empty()) << "before tab " << j << ":" << hudtest::tapreach::MissList(misses);
    // Click goes through the hit test, so a toggle covered by another widget fails here even
    // though its handler is fine.
    ASSERT_TRUE(Click(tabs[j]._mainTglTap.Get())) << "tab " << j;
    Tick(2);
    EXPECT_EQ(w->_groupList->CurrentFilter(), tabs[j]._filterType) << "tab " << j;
    // Not every tab has a bar of sub tabs. Where there is one, its last sub tab is tried, the one
    // farthest along the bar.
    if (tabs[j]._tglZired) {
      EXPECT_TRUE(Shown(tabs[j]._tglZired.Get())) << "tab " << j;
      ASSERT_TRUE(Click(tabs[j]._tglSubTaps.back().Get())) << "tab " << j;
      EXPECT_TRUE(tabs[j]._tglSubTaps.back()->isOn()) << "tab " << j;
    }
  }
}

// Every control the bag shows beside the hero's pane takes a finger's tap,
// in both modes that show the pane, and the back costume turns on and off by
// a tap.
TEST_F(ui_screens_items, EveryControlOfTheBagWithTheHerosPaneTakesAFingersTap) {
  DefaultBag();
  auto* w = OpenInventory();
  ASSERT_TRUE(w);
  Tick(3);
  // Inventory mode comes last on purpose of order: the costume buttons below are then tried in the
  // mode the window normally opens in. SetUI switches the mode in place, without closing the
  // window.
  for (eInventoryMode mode : {eInventoryMode::Character, eInventoryMode::Inventory}) {
    SCOPED_TRACE(static_cast<int>(mode));
    w->SetUI(mode);
    Tick(3);
    size_t seen = 0;
    const auto misses = hudtest::tapreach::TapMisses({w->gameObject()}, seen);
    EXPECT_TRUE(misses.empty()) << hudtest::tapreach::MissList(misses);
    // A scan that found no controls would also report no misses. The lower bound on the number
    // seen keeps the check above from passing on an empty or hidden window.
    EXPECT_GT(seen, 8u);
  }
  auto* pane = w->_groupWeapon.Get();
  // The two buttons show the present state and a tap leads to the other one. The costume starts
  // off, so the inactive button is up first; after the tap they change places, and the second tap
  // brings the first back.
  ASSERT_TRUE(Shown(pane->_btnInActiveBackCostume.Get()));
  ASSERT_TRUE(Click(pane->_btnInActiveBackCostume.Get()));
  EXPECT_TRUE(Shown(pane->_btnActiveBackCostume.Get()));
  EXPECT_FALSE(Shown(pane->_btnInActiveBackCostume.Get()));
  ASSERT_TRUE(Click(pane->_btnActiveBackCostume.Get()));
  EXPECT_TRUE(Shown(pane->_btnInActiveBackCostume.Get()));
}

// Pins down that inventory mode places the pane without the two-frame wait of other modes. The
// test taps the cell by hand because TapCell runs two more frames, after which a late placement
// could no longer be told from an immediate one.
TEST_F(ui_screens_items, AWeaponCellOpensTheTooltipWithEquipAtOnceInInventoryMode) {
  DefaultBag();
  auto* w = OpenInventory();
  ASSERT_TRUE(w);
  Tick(10);
  UISlot_ItemIcon* cell = w->_groupList->GetViewItem(1001, false);
  ASSERT_TRUE(cell);
  Tap(cell->BtnSelect());
  auto* t = Tooltip();
  ASSERT_TRUE(t);
  EXPECT_EQ(t->Mode(), eInventoryMode::Inventory);
  EXPECT_FLOAT_EQ(MainX(t), 100.0f) << "placed in the opening frame";
  // In inventory mode the tooltip leaves its full background off. Refine mode shows it, and a tap
  // on it there closes the tooltip.
  EXPECT_FALSE(Shown(t->_backgroundBtn.Get()));
  EXPECT_EQ(Buttons(t)->_txtApplyTitle->StringKey(), "UI_INVEN_EQUIP_BUTTON");
  EXPECT_TRUE(Shown(Buttons(t)->_btnApply.Get()));
  // The tap does two things: it opens the tooltip and makes the item the window's single selected
  // one. Closing the tooltip clears that selection again.
  ASSERT_EQ(w->SelectedItems().size(), 1u);
  EXPECT_EQ(w->SelectedItems()[0]->Uid(), 11u);
}

// The player's road: the field screen's bag button, then a tap on the
// weapon's cell and on the tooltip's equip button through the hit test.
TEST_F(ui_screens_items, TheBagButtonOfTheFieldOpensTheInventoryAndClicksReachTheEquipButton) {
  DefaultBag();
  EnterField();
  auto* run = UIManager::GetWindow<UIPanel_RunMain>();
  ASSERT_TRUE(run);
  // The field screen's template lays nothing out: its buttons overlap, so
  // this one is pressed directly; the item screens' own are clicked.
  Tap(run->MenuButton(runmain::eMenuButton::InventoryMain));
  // The HUD is already transparent after the one frame that Tap runs. The window itself is given
  // four more frames before it is looked for.
  EXPECT_EQ(run->_rightHud->alpha(), 0.0f);
  Tick(4);
  auto* w = UIManager::GetWindow<UIPopup_InventoryMain_New>();
  ASSERT_TRUE(w && IsOpen<UIPopup_InventoryMain_New>()) << "opened by its class name";
  Tick(10);
  UISlot_ItemIcon* cell = w->_groupList->GetViewItem(1001, false);
  ASSERT_TRUE(cell);
  ASSERT_TRUE(Click(cell->BtnSelect())) << "the cell is under nothing";
  Tick(2);
  auto* t = Tooltip();
  ASSERT_TRUE(t);
  ASSERT_TRUE(Click(Buttons(t)->_btnApply.Get())) << "the equip button is under nothing";
  auto sent = net().Expect<sNetSend_ItemEquipT>(kEquipSend);
  ASSERT_TRUE(sent);
  // The generated message's list is copied into a plain vector so that gtest can compare it and
  // print both sides on failure.
  EXPECT_EQ(std::vector<uint64_t>(sent->ItemUid.begin(), sent->ItemUid.end()), (std::vector<uint64_t>{11}));
  ReplyEquip(kEquipReply, 11);
  // The reply closed the tooltip, which has to be gone before the next click, since that click
  // goes through the hit test to the close button of the window beneath.
  EXPECT_FALSE(Tooltip());
  // The window's close button brings the right HUD back.
  ASSERT_TRUE(Click(w->_btnClose.Get()));
  Tick(2);
  EXPECT_FALSE(IsOpen<UIPopup_InventoryMain_New>());
  EXPECT_EQ(run->_rightHud->alpha(), 1.0f);
}

// Covers the modes that place the pane late. An opening in refine mode leaves the pane where it
// was and moves it two frames on, whereas inventory mode places it at once.
TEST_F(ui_screens_items, ModesThatWaitPlaceThePaneAfterTwoFrames) {
  DefaultBag();
  auto item = dm->inventoryData().GetInvenItem(13);
  ASSERT_TRUE(item);
  UIManager::OpenWindow<UIPopup_ItemTooltip_New>(engine::AnyList{engine::Any(item), engine::Any(eInventoryMode::Refine)});
  Tick(1);
  auto* t = Tooltip();
  ASSERT_TRUE(t);
  // An odd position serves as a marker. Right after the second opening x must still read -7, which
  // proves nothing was placed yet; two frames later it reads 100 while y keeps its 3, so the
  // placement touches x alone.
  t->Info()->Rect()->SetAnchoredPosition({-7.0f, 3.0f});
  // Open is called on the live window, so the same pane and the marker position set above carry
  // over into the new opening.
  t->Open(engine::AnyList{engine::Any(item), engine::Any(eInventoryMode::Refine)});
  EXPECT_FLOAT_EQ(MainX(t), -7.0f);
  Tick(2);
  EXPECT_FLOAT_EQ(MainX(t), 100.0f);
  EXPECT_FLOAT_EQ(t->Info()->Rect()->anchoredPosition().y, 3.0f) << "the vertical position stays";
  EXPECT_TRUE(Shown(t->_backgroundBtn.Get()));
  for (auto* b : {Buttons(t)->_btnApply.Get(), Buttons(t)->_btnRefine.Get(), Buttons(t)->_btnEnchant.Get(),
                 Buttons(t)->_btnDelete.Get(), Buttons(t)->_btnSell.Get()})
    EXPECT_FALSE(Shown(b)) << "no buttons in refine mode";

  // An item alone: plain tooltip, no hero, no buttons, x = 0.
  t->Open(engine::AnyList{engine::Any(item)});
  Tick(2);
  // With no mode given the tooltip falls back to its plain mode. The same window was in refine
  // mode just before, so this also shows that the mode is not carried over.
  EXPECT_EQ(t->Mode(), eInventoryMode::Tooltip);
  EXPECT_FLOAT_EQ(MainX(t), 0.0f);
  EXPECT_FALSE(Buttons(t)->IsShow());
  // A tap beside the pane lands on the background and closes the tooltip.
  Advance(kClickGap);
  // A raw pointer press near the corner of the screen, away from the pane. It names no widget, so
  // it reaches the background by the hit test, as a player's tap would.
  engine::EventSystem::PointerDown({4.0f, 4.0f});
  engine::EventSystem::PointerUp({4.0f, 4.0f});
  Tick(2);
  EXPECT_FALSE(Tooltip());
}

// The normal road for an empty slot: tap, one equip request, reply. The client does not run ahead
// of the server; the tooltip stays until the success arrives, and then the model, the list and the
// selection change together.
TEST_F(ui_screens_items, EquipSendsOneRequestAndItsSuccessClosesTheTooltipWithTheItemWorn) {
  DefaultBag();
  auto* w = OpenInventory();
  ASSERT_TRUE(w);
  TapCell(w, 1001);
  auto* t = Tooltip();
  ASSERT_TRUE(t);
  Tap(Buttons(t)->_btnApply.Get());
  auto sent = net().Expect<sNetSend_ItemEquipT>(kEquipSend);
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->CharUid, kHero);
  EXPECT_EQ(std::vector<uint64_t>(sent->ItemUid.begin(), sent->ItemUid.end()), (std::vector<uint64_t>{11}));
  // Guards against a doubled request, and against a swap being sent along with the equip when the
  // slot is empty.
  net().ExpectNothingMore();
  EXPECT_TRUE(Tooltip()) << "open until the reply";

  ReplyEquip(kEquipReply, 11);
  EXPECT_FALSE(Tooltip());
  // Read from the hero's data rather than from the window, so it shows that the reply reached the
  // model itself.
  auto worn = dm->GetHaveCharacterData(kHero)->GetEquippedItem(eNetEquipType::WEAPON);
  ASSERT_TRUE(worn);
  EXPECT_EQ(worn->Uid(), 11u);
  const auto rows = ListIndexes(w);
  EXPECT_EQ(std::count(rows.begin(), rows.end(), 1001), 0) << "the worn weapon left the bag list";
  EXPECT_TRUE(w->SelectedItems().empty());
}

// With weapon 21 already worn, the same button sends a swap instead of an equip. The request names
// the new weapon, 11, and not the one it replaces.
TEST_F(ui_screens_items, AnOccupiedSlotSendsASwap) {
  DefaultBag(Item(21, 1005));
  auto* w = OpenInventory();
  ASSERT_TRUE(w);
  TapCell(w, 1001);
  auto* t = Tooltip();
  ASSERT_TRUE(t);
  Tap(Buttons(t)->_btnApply.Get());
  auto sent = net().Expect<sNetSend_ItemSwapT>(kSwapSend);
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->CharUid, kHero);
  EXPECT_EQ(std::vector<uint64_t>(sent->ItemUid.begin(), sent->ItemUid.end()), (std::vector<uint64_t>{11}));
  net().ExpectNothingMore();
  ReplyEquip(kSwapReply, 11);
  EXPECT_FALSE(Tooltip());
}

// The request outlives the window that sent it. The reply must still update the hero and the bag
// list, and its handling may not rely on the tooltip, which has been destroyed by then.
TEST_F(ui_screens_items, AReplyAfterTheTooltipIsGoneUpdatesTheModelOnly) {
  DefaultBag();
  auto* w = OpenInventory();
  ASSERT_TRUE(w);
  TapCell(w, 1001);
  ASSERT_TRUE(Tooltip());
  Tap(Buttons(Tooltip())->_btnApply.Get());
  ASSERT_TRUE(net().Expect<sNetSend_ItemEquipT>(kEquipSend));
  // The argument true destroys the window, where false keeps it for reuse. The assertion two lines
  // on confirms it is really gone; otherwise the late reply would meet a hidden tooltip and the
  // case would not be tested.
  UIManager::CloseWindow<UIPopup_ItemTooltip_New>(true);
  Tick(3);
  ASSERT_FALSE(UIManager::GetWindow<UIPopup_ItemTooltip_New>()) << "destroyed";
  ReplyEquip(kEquipReply, 11);
  EXPECT_EQ(dm->GetHaveCharacterData(kHero)->GetEquippedItem(eNetEquipType::WEAPON)->Uid(), 11u);
  const auto rows = ListIndexes(w);
  EXPECT_EQ(std::count(rows.begin(), rows.end(), 1001), 0);
}

// Switches one open window through four modes and checks which panes belong to each. Inventory and
// Character share a layout, which makes three layouts for the four modes.
TEST_F(ui_screens_items, TheThreeModesShowTheirPanesAndListOffsets) {
  DefaultBag();
  auto* w = OpenInventory();
  ASSERT_TRUE(w);
  // One expected layout. The last column is the lower edge of the list area: it is raised by 100
  // in the two modes that show the quick slots or the decomposition bar, and is 0 in the others.
  struct Row {
    eInventoryMode mode;
    bool weapon, decomposition, quick, command;
    float bottom;
  };
  const Row rows[] = {
      {eInventoryMode::QuickSlotRegist, false, false, true, false, 100.0f},
      {eInventoryMode::Decomposition, false, true, false, false, 100.0f},
      {eInventoryMode::Inventory, true, false, false, true, 0.0f},
      {eInventoryMode::Character, true, false, false, true, 0.0f},
  };
  // The window is not closed between rows, so each mode must also hide what the mode before it
  // showed.
  for (const Row& r : rows) {
    w->SetUI(r.mode);
    Tick(1);
    EXPECT_EQ(w->_groupWeapon->IsShow(), r.weapon) << static_cast<int>(r.mode);
    EXPECT_EQ(Shown(w->_btnWeaponHidOn.Get()), r.weapon) << static_cast<int>(r.mode);
    // The two weapon buttons are opposites: the off button shows exactly when the weapon pane does
    // not, so checking both catches a mode that shows both or neither.
    EXPECT_EQ(Shown(w->_btnWeaponHidOff.Get()), !r.weapon) << static_cast<int>(r.mode);
    EXPECT_EQ(w->_groupDecomposition->IsShow(), r.decomposition) << static_cast<int>(r.mode);
    EXPECT_EQ(w->_quickSlot->IsShow(), r.quick) << static_cast<int>(r.mode);
    EXPECT_EQ(w->_groupInven->IsShow(), r.command) << static_cast<int>(r.mode);
    EXPECT_FLOAT_EQ(w->_decompositionRect->offsetMin().y, r.bottom) << static_cast<int>(r.mode);
  }
  // Opening with a mode starts in it; the team list starts with the leader.
  UIManager::CloseWindow<UIPopup_InventoryMain_New>(false);
  Tick(3);
  // The pointer is taken afresh from the new opening instead of reusing the one from before the
  // close.
  w = OpenInventory(engine::AnyList{engine::Any(eInventoryMode::Decomposition)});
  EXPECT_EQ(w->Mode(), eInventoryMode::Decomposition);
  EXPECT_TRUE(w->_groupDecomposition->IsShow());
  EXPECT_FALSE(w->_groupInven->IsShow());
}

// Three items can be selected for extraction. A fourth tap is refused with a message and leaves
// the selection alone, and giving one up makes room for another.
TEST_F(ui_screens_items, DecompositionTapsStopAtTheExtractLimit) {
  Arrange({Item(31, 1005), Item(32, 1005), Item(33, 1005), Item(34, 1006), Item(35, 1004)});
  auto* w = OpenDecomposition();
  ASSERT_TRUE(w);
  // Three items share the index 1005, so a lookup by index would find the same cell each time. The
  // test therefore gathers the live cells, skipping those without an item.
  const auto cells = w->_groupList->loopVerticalScroll()->ViewItemList();
  std::vector<UISlot_ItemIcon*> slots;
  for (const auto& c : cells)
    if (auto* s = dynamic_cast<UISlot_ItemIcon*>(c.Get()); s && s->ItemData()) slots.push_back(s);
  ASSERT_GE(slots.size(), 4u);
  for (int i = 0; i < 3; ++i) {
    Tap(slots[i]->BtnSelect());
    // Presses that follow too closely are ignored, so the wait stands between taps. Without it the
    // second tap might not count and the selection would fall short of three.
    Tick(35);
  }
  EXPECT_EQ(w->SelectedItems().size(), 3u);
  EXPECT_FALSE(Tooltip()) << "decomposition taps select";
  Tap(slots[3]->BtnSelect());
  Tick(3);
  EXPECT_EQ(Strip(), "MSG_EXTRACT_MAX_COUNT_OVER");
  EXPECT_EQ(w->SelectedItems().size(), 3u);
  EXPECT_FALSE(slots[3]->ItemData()->IsSelected) << "the refused item shows unselected";
  Tick(35);
  // Tapping a selected item again takes it out. The count goes from 3 to 2, and the tap on the
  // fourth cell then brings it back to 3, this time with that item in it.
  Tap(slots[0]->BtnSelect());  // deselect one
  Tick(35);
  Tap(slots[3]->BtnSelect());
  Tick(3);
  EXPECT_EQ(w->SelectedItems().size(), 3u);
  EXPECT_TRUE(slots[3]->ItemData()->IsSelected);
}

// The multi-selection switch of the decomposition bar: off clears what was
// collected, and a tap then opens the tooltip with that item alone.
TEST_F(ui_screens_items, SwitchingMultipleSelectionOffClearsItAndTapsOpenTheTooltip) {
  Arrange({Item(31, 1005), Item(32, 1005), Item(34, 1006)});
  auto* w = OpenInventory(engine::AnyList{engine::Any(eInventoryMode::Decomposition)});
  ASSERT_TRUE(w);
  auto* toggle = w->_groupDecomposition->_tglMultipleSelection.Get();
  ASSERT_TRUE(toggle);
  // Checked before anything is tapped, because the taps below collect items only while the switch
  // is on.
  EXPECT_TRUE(toggle->isOn()) << "on at every entry into the mode";
  Tick(10);
  std::vector<UISlot_ItemIcon*> slots;
  for (const auto& c : w->_groupList->loopVerticalScroll()->ViewItemList())
    if (auto* s = dynamic_cast<UISlot_ItemIcon*>(c.Get()); s && s->ItemData()) slots.push_back(s);
  ASSERT_GE(slots.size(), 3u);
  for (int i = 0; i < 2; ++i) {
    Tap(slots[i]->BtnSelect());
    Tick(35);
  }
  // Two items are collected first, so that the emptiness checked after the switch is caused by the
  // switch.
  ASSERT_EQ(w->SelectedItems().size(), 2u);
  Tap(toggle);
  Tick(2);
  EXPECT_FALSE(toggle->isOn());
  EXPECT_TRUE(w->SelectedItems().empty());
  // Emptying the window's list is not enough: each item carries its own mark, which the cell
  // draws, and that must be cleared too.
  EXPECT_FALSE(slots[0]->ItemData()->IsSelected);
  Tick(35);
  Tap(slots[2]->BtnSelect());
  Tick(2);
  auto* t = Tooltip();
  ASSERT_TRUE(t) << "with the switch off a tap opens the tooltip";
  EXPECT_EQ(t->Mode(), eInventoryMode::Decomposition);
  ASSERT_EQ(w->SelectedItems().size(), 1u);
  // Compares pointers, so the selection must hold the very object the cell shows and not a copy
  // with the same uid.
  EXPECT_EQ(w->SelectedItems()[0], slots[2]->ItemData());
}

// What the keyboard's Left Shift reads and sets: the loaded window's
// selection count, its multiple selection, and the item the tooltip shows.
TEST_F(ui_screens_items, TheShiftKeyAnswersReadAndSetTheLoadedInventorysSelection) {
  // The helpers must answer before any inventory exists: the count is zero, the tooltip's item is
  // an empty optional, and setting the switch does nothing.
  EXPECT_EQ(LoadedInventorySelectedCount(), 0) << "no window loaded";
  EXPECT_FALSE(OpenItemTooltipItemIndex());
  SetLoadedInventoryMultiSelect(true);  // nothing to set, nothing breaks
  Arrange({Item(31, 1005), Item(32, 1005), Item(34, 1006)});
  auto* w = OpenDecomposition();
  ASSERT_TRUE(w);
  std::vector<UISlot_ItemIcon*> slots;
  for (const auto& c : w->_groupList->loopVerticalScroll()->ViewItemList())
    if (auto* s = dynamic_cast<UISlot_ItemIcon*>(c.Get()); s && s->ItemData()) slots.push_back(s);
  ASSERT_GE(slots.size(), 3u);
  Tap(slots[0]->BtnSelect());
  Tick(35);
  EXPECT_EQ(LoadedInventorySelectedCount(), 1);
  // Has the same effect as the toggle in the decomposition bar, which the next check reads. Going
  // off also drops the item collected before.
  SetLoadedInventoryMultiSelect(false);
  Tick(2);
  EXPECT_FALSE(w->_groupDecomposition->_tglMultipleSelection->isOn());
  Tap(slots[2]->BtnSelect());
  Tick(3);
  ASSERT_TRUE(Tooltip()) << "one at a time: the tap opens the tooltip";
  // The answer is the table index and not the uid. The cell tapped is the one of item 34, so 1006
  // is expected and not 34.
  EXPECT_EQ(OpenItemTooltipItemIndex(), std::optional<int64_t>(1006));
  SetLoadedInventoryMultiSelect(true);
  Tick(35);
  Tap(slots[1]->BtnSelect());
  Tick(3);
  // The count can be followed step by step: one item from the first tap, none after the switch
  // goes off, one from the tap that opened the tooltip, two after this tap. Switching on again
  // does not clear what is selected.
  EXPECT_EQ(LoadedInventorySelectedCount(), 2) << "several again: the tap adds to the selection";
}

// The decompose button stays usable with nothing selected and answers with a message.
TEST_F(ui_screens_items, DecomposingNothingSaysSo) {
  DefaultBag();
  auto* w = OpenInventory(engine::AnyList{engine::Any(eInventoryMode::Decomposition)});
  ASSERT_TRUE(w);
  Tap(w->_groupDecomposition->_btnDecomposition.Get());
  Tick(3);
  EXPECT_EQ(Strip(), "ERRMSG_EXTRACT_NONE_SELECT");
}

// Throwing a single item away is asked first: the question's cancel keeps the
// item, its OK sends the discard.
TEST_F(ui_screens_items, DiscardingFromTheTooltipAsksAndItsCancelKeepsTheItem) {
  DefaultBag();
  auto* w = OpenInventory();
  ASSERT_TRUE(w);
  // The values are positions of the dialog's buttons, 0 to cancel and 2 to confirm. Cancel goes
  // first because the item must still be in the bag for the second round.
  for (const size_t answer : {size_t{0}, size_t{2}}) {
    TapCell(w, 1004);
    auto* t = Tooltip();
    ASSERT_TRUE(t);
    // The same button either discards or decomposes, depending on the item, and its title says
    // which. Here it is the discard; the stack 2002 in the next test gets the extract title.
    EXPECT_EQ(Buttons(t)->_txtDeleteTitle->StringKey(), "UI_INVEN_DUMP_BUTTON");
    Tap(Buttons(t)->_btnDelete.Get());
    Tick(2);
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_EQ(Text(Dialog()->_txtContents.Get()), "UI_POPUP_INVEN_DUMP_TEXT");
    // The question must come before the request. Were the discard sent already, the cancel could
    // not keep the item.
    net().ExpectNothingMore();
    ASSERT_TRUE(PressDialog(answer));
    EXPECT_EQ(Dialog(), nullptr);
    if (answer == 0) {
      net().ExpectNothingMore();
      EXPECT_TRUE(dm->inventoryData().GetInvenItem(14)) << "the cancelled discard keeps the item";
      // After the cancel the tooltip is put away by hand, so the second round starts from the bag,
      // as the first did.
      UIManager::CloseWindow<UIPopup_ItemTooltip_New>(false);
      Tick(2);
    }
  }
  // Taken after the loop: the first round was shown to send nothing, so this request belongs to
  // the confirmed round.
  auto sent = net().Expect<sNetSend_ItemDestroyT>(706);
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->ItemUid, 14u);
  EXPECT_EQ(sent->StackCnt, 1);
}

// A stack goes through the count popup: the player picks how many of it
// the request carries.
TEST_F(ui_screens_items, DecomposingAStackFromTheTooltipAsksHowManyAndSendsThatCount) {
  Arrange({Item(31, 2002, 5), Item(11, 1001)});
  auto* w = OpenInventory();
  ASSERT_TRUE(w);
  TapCell(w, 2002);
  auto* t = Tooltip();
  ASSERT_TRUE(t);
  EXPECT_EQ(Buttons(t)->_txtDeleteTitle->StringKey(), "UI_INVEN_EXTRACT_BUTTON");
  Tap(Buttons(t)->_btnDelete.Get());
  Tick(2);
  // The count popup is the one the shop uses for trades, set up here for decomposition. Having it
  // open is checked apart from finding it, since a window can exist without showing.
  auto* trade = UIManager::GetWindow<UIPopup_NpcShop_Trade>();
  ASSERT_TRUE(trade && UIManager::HasOpenWindow<UIPopup_NpcShop_Trade>()) << "the count popup took its set-up";
  EXPECT_FALSE(UIManager::HasOpenWindow<UIPopup_Decomposition>());
  // The player's taps on the slider's own buttons, through the hit test.
  UICountSlider* slider = trade->_countBG.Get();
  ASSERT_TRUE(Click(slider->_btnPlus.Get()));
  // The slider starts at 1, so the taps can be traced: plus gives 2, max gives 5, another plus
  // stays at 5, and minus gives 4. The request must carry that 4, not the stack's 5.
  EXPECT_EQ(slider->CurrentCount(), 2);
  ASSERT_TRUE(Click(slider->_btnMax.Get()));
  EXPECT_EQ(slider->CurrentCount(), 5) << "up to the whole stack";
  EXPECT_EQ(Text(slider->_textCount.Get()), "5");
  ASSERT_TRUE(Click(slider->_btnPlus.Get()));
  EXPECT_EQ(slider->CurrentCount(), 5) << "never past the stack";
  ASSERT_TRUE(Click(slider->_btnMinus.Get()));
  ASSERT_TRUE(Click(trade->_btnConfirm.Get()));
  auto sent = net().Expect<sNetSend_ItemExtractT>(709);
  ASSERT_TRUE(sent);
  ASSERT_EQ(sent->ItemList.size(), 1u);
  EXPECT_EQ(sent->ItemList[0]->ItemUid, 31u);
  // SellCount carries the number to decompose. A value other than 1 or 5 was picked so that
  // neither the starting count nor the full stack could pass for the player's choice.
  EXPECT_EQ(sent->ItemList[0]->SellCount, 4);
  Tick(3);
  EXPECT_FALSE(UIManager::HasOpenWindow<UIPopup_NpcShop_Trade>());
  EXPECT_FALSE(Tooltip());

  // The popup has closed by the reply: a refusal still says why, and the
  // stack stays whole.
  sNetRecv_ItemExtractT refused;
  refused.Result = eNetResultType::FAIL;
  net().Reply(615, refused);
  Tick(3);
  EXPECT_EQ(Strip(), "ERRMSG_FAIL");
  std::shared_ptr<cItemData> held;
  ASSERT_TRUE(dm->inventoryData().TryGetInvenItem(31, held) && held);
  // The count is not lowered when the request goes out; it would have read 1 here if four had been
  // taken off early.
  EXPECT_EQ(held->StackCount(), 5);
}

// Compares a weapon from the bag with a stronger worn one. The compare pane holds the worn item,
// and the arrow and number on the main pane give the difference from that item's point of view.
TEST_F(ui_screens_items, CompareOpensBesideTheMainPaneAndItsCloseResetsTheArrow) {
  DefaultBag(Item(21, 1008));  // worn: the 40 one; compared: one without power
  auto* w = OpenInventory();
  ASSERT_TRUE(w);
  TapCell(w, 1001);
  auto* t = Tooltip();
  ASSERT_TRUE(t);
  auto* compare = t->Info()->_groupRestriction->_btnCompare.Get();
  // The compare link is offered while the hero wears something in that slot. The empty slot is
  // covered by the restriction test, where the link answers with a message.
  ASSERT_TRUE(Shown(compare)) << "the hero wears a weapon";
  Tap(compare);
  EXPECT_TRUE(t->IsOpenComparePopup());
  EXPECT_EQ(t->CompareInfo()->ItemData()->Uid(), 21u);
  EXPECT_EQ(t->CompareInfo()->Mode(), eInventoryMode::Inventory);
  EXPECT_FALSE(t->CompareInfo()->_groupBtn->IsShow()) << "a compare pane has no buttons";
  const auto* compared = t->CompareInfo()->_groupRestriction.Get();
  EXPECT_FALSE(Shown(compared->_btnCompare.Get())) << "nor a link row";
  EXPECT_TRUE(Shown(compared->_txtSafeUpgrade.Get())) << "its lines stay";
  EXPECT_TRUE(Shown(t->Info()->_groupRestriction->_btnDescription.Get())) << "the main pane keeps its links";
  const float mainX = MainX(t);
  // The compare pane sits to the left by its neighbour's width plus a gap of 20. With the main
  // pane at 100, its x is 80 minus that width.
  EXPECT_FLOAT_EQ(t->CompareInfo()->Rect()->anchoredPosition().x, mainX - (t->Info()->Rect()->rect().width + 20.0f));
  const int64_t difference = t->Info()->ItemData()->TotalBattlePower() - 
                             dm->GetHaveCharacterData(kHero)->GetEquippedItem(eNetEquipType::WEAPON)->TotalBattlePower();
  // Makes sure the chosen items really give a loss. With equal or better power the arrow checks
  // below would be testing another case.
  ASSERT_LT(difference, 0);
  EXPECT_TRUE(Shown(t->Info()->_groupBasic->_imgUpArrow.Get())) << "the compare marks the loss";
  // There is one arrow image for both directions: a vertical scale of -1 turns the up arrow over.
  // The number beside it is shown without a sign, so the arrow alone tells a loss from a gain.
  EXPECT_EQ(t->Info()->_groupBasic->_imgUpArrow->transform()->localScale().y, -1.0f) << "pointing down";
  EXPECT_EQ(Text(t->Info()->_groupBasic->_txtUpValue.Get()), std::to_string(-difference));
  Tap(t->CompareInfo()->_closeBtn.Get());
  EXPECT_FALSE(t->IsOpenComparePopup());
  EXPECT_FALSE(Shown(t->Info()->_groupBasic->_imgUpArrow.Get()));
  EXPECT_TRUE(Tooltip()) << "closing the compare pane leaves the tooltip";
}

// The tooltip listens to item events while it is open and must react to those of its own item
// alone: a change repaints it, a destruction closes it.
TEST_F(ui_screens_items, AnItemRefreshRefreshesTheTooltipAndADestroyClosesIt) {
  DefaultBag();
  auto* w = OpenInventory();
  ASSERT_TRUE(w);
  TapCell(w, 1003);
  ASSERT_TRUE(Tooltip());
  auto item = dm->inventoryData().GetInvenItem(13);
  auto other = dm->inventoryData().GetInvenItem(14);
  auto* name = Tooltip()->Info()->_groupBasic->_entryItemName->_txtItemName.Get();
  // Writes a wrong text into the widget, so that a repaint can be seen. The real name comes back
  // only if the refresh sets the text again.
  name->SetText("stale");
  // The destroyed item is the neighbour with uid 14. This goes first, while the tooltip is open,
  // because the item's own destruction ends the test.
  EventManager::inst()->OnItemRefresh(other, cItemRefresh::eType::Destroy);
  Tick(1);
  EXPECT_TRUE(Tooltip()) << "another item's destruction";
  EventManager::inst()->OnItemRefresh(item, cItemRefresh::eType::Modify);
  Tick(1);
  EXPECT_TRUE(Tooltip());
  EXPECT_NE(Text(name).find("NAME_1003"), std::string::npos) << "refreshed: " << Text(name);
  EventManager::inst()->OnItemRefresh(item, cItemRefresh::eType::Destroy);
  Tick(3);
  EXPECT_FALSE(Tooltip());
  EXPECT_TRUE(w->SelectedItems().empty()) << "the close clears the inventory's selection";
}

// Opening the tooltip on a worn item turns the apply button into a take-off button. Taking off
// needs a free place in the bag, so with none left a dialog appears and no request goes out.
TEST_F(ui_screens_items, AnEquippedItemOffersTakeOffAndAFullBagRefusesIt) {
  DefaultBag(Item(21, 1005));
  // Capacity() is the room already used. Setting the maximum to the same number fills the bag
  // exactly, whatever the default bag happens to hold.
  dm->inventoryData().UpdateInvenMaxCapacity(dm->inventoryData().Capacity());
  auto worn = dm->GetHaveCharacterData(kHero)->GetEquippedItem(eNetEquipType::WEAPON);
  ASSERT_TRUE(worn);
  UIManager::OpenWindow<UIPopup_ItemTooltip_New>(engine::AnyList{
      engine::Any(worn), engine::Any(eInventoryMode::Inventory), engine::Any(dm->GetHaveCharacterData(kHero))});
  Tick(2);
  auto* t = Tooltip();
  ASSERT_TRUE(t);
  // Worn items are placed at 50 and bag items at 100, although both are opened in inventory mode.
  EXPECT_FLOAT_EQ(MainX(t), 50.0f) << "an equipped item sits at 50";
  EXPECT_EQ(Buttons(t)->_txtApplyTitle->StringKey(), "UI_INVEN_LIFT_EQUIP_BUTTON");
  Tap(Buttons(t)->_btnApply.Get());
  Tick(2);
  ASSERT_TRUE(Dialog());
  net().ExpectNothingMore();
}

// ---- The command bar.

TEST_F(ui_screens_items, AutoEquipSwapsInTheOwnArtifactThenEquipsTheFirstOfEqualWeapons) {
  // Worn: another hero's artifact. Bag: two weapons of equal power for the
  // empty weapon slot, an ownerless artifact and the hero's own one.
  Arrange({Item(41, 1005), Item(42, 1006), Item(43, 3001), Item(44, 3002)}, Item(21, 3003));
  auto* w = OpenInventory();
  ASSERT_TRUE(w);
  // The button has two meanings, equip or take off everything, and the type tells which one a tap
  // will carry out. With an empty weapon slot and a better artifact in the bag it offers to equip.
  EXPECT_EQ(w->_groupInven->AutoEquipType(), eInvenAutoEquipBtnType::ALL_AUTO_EQUIP);
  EXPECT_EQ(Text(w->_groupInven->_txtAutoEquip.Get()), "UI_INVEN_AUTOMATIC_INSTALLATION");
  Tap(w->_groupInven->_btnAutoEquip.Get());
  auto swap = net().Expect<sNetSend_ItemSwapT>(kSwapSend);
  auto equip = net().Expect<sNetSend_ItemEquipT>(kEquipSend);
  ASSERT_TRUE(swap && equip);
  // Of the artifacts, 44 is the hero's own and replaces the worn 21, which belongs to another
  // hero; the ownerless 43 is passed over. The occupied slot makes this a swap, while the empty
  // weapon slot makes the other an equip.
  EXPECT_EQ(std::vector<uint64_t>(swap->ItemUid.begin(), swap->ItemUid.end()), (std::vector<uint64_t>{44}));
  // Weapons 41 and 42 have equal power, so the first one found stays the choice. A comparison that
  // let equals replace it would send 42.
  EXPECT_EQ(std::vector<uint64_t>(equip->ItemUid.begin(), equip->ItemUid.end()), (std::vector<uint64_t>{41}));
  EXPECT_EQ(equip->CharUid, kHero);
  net().ExpectNothingMore();
  ReplyEquip(kSwapReply, 44);
  ReplyEquip(kEquipReply, 41);
  // Once both replies are in, nothing better is left in the bag, and the same button changes to
  // taking everything off.
  EXPECT_EQ(w->_groupInven->AutoEquipType(), eInvenAutoEquipBtnType::ALL_LIFT_EQUIP);
  EXPECT_EQ(Text(w->_groupInven->_txtAutoEquip.Get()), "UI_INVEN_ALL_LIFT_EQUIP_BUTTON");
}

// The hero wears their own artifact, 3002, while the bag holds an ownerless one and another
// hero's. Neither may replace it, so there is no swap, yet the equip request still goes out with
// an empty list.
TEST_F(ui_screens_items, AnOwnArtifactWornIsNeverReplacedAndTheEmptyEquipListStillGoes) {
  Arrange({Item(43, 3001), Item(45, 3003)}, Item(21, 3002));
  auto* w = OpenInventory();
  ASSERT_TRUE(w);
  // The request is called directly and not through the button, because a tap does whatever the
  // button's current type says, which may be taking everything off.
  w->_groupInven->SendPkt_AutoEquipItems();
  auto equip = net().Expect<sNetSend_ItemEquipT>(kEquipSend);
  ASSERT_TRUE(equip);
  EXPECT_TRUE(equip->ItemUid.empty());
  net().ExpectNothingMore();
}

// Three items are worn and the bag has room for two, so the request must be cut to the first two
// in slot order: weapon 21 and ring 22 go, artifact 23 stays on.
TEST_F(ui_screens_items, TakeEverythingOffSendsOnlyAsManyItemsAsTheBagHasRoomFor) {
  state.Hero(kHero, 101, 10);
  // Arrange can put on one item, so the hero is built here by hand in the same order of steps:
  // record, equipment, Apply, leader, then the bag.
  for (auto worn : {Item(21, 1005), Item(22, 1003), Item(23, 3002)}) state.Last().Equip.push_back(worn);
  state.Apply();
  dm->SetLeaderUid(kHero);
  sNetRecv_NtfyInventoryListT list;
  list.Sequence = 1;
  list.List.push_back(Item(15, 2001, 5));
  net().Push(kInventoryListPush, list);
  // The limit is stated relative to the used room, which leaves exactly two free places even if
  // the way items are counted against the bag should change.
  dm->inventoryData().UpdateInvenMaxCapacity(dm->inventoryData().Capacity() + 2);
  auto* w = OpenInventory();
  ASSERT_TRUE(w);
  ASSERT_EQ(w->_groupInven->AutoEquipType(), eInvenAutoEquipBtnType::ALL_LIFT_EQUIP);
  Tap(w->_groupInven->_btnAutoEquip.Get());
  auto off = net().Expect<sNetSend_ItemUnEquipT>(704);
  ASSERT_TRUE(off);
  EXPECT_EQ(std::vector<uint64_t>(off->ItemUid.begin(), off->ItemUid.end()), (std::vector<uint64_t>{21, 22}))
      << "the first two in slot order";
  net().ExpectNothingMore();
}

// The limit belongs to the red side: 270 of 300 is exactly nine tenths and turns red, 269 does
// not.
TEST_F(ui_screens_items, CapacityTurnsRedAtNineTenthsInSinglePrecision) {
  // In float, 270 / 300 rounds to the same value as the constant 0.9f, so the two compare as
  // equal. Against a double 0.9 that float would lie slightly below, and the text would stay
  // yellow at exactly nine tenths.
  EXPECT_EQ(inventory::CapacityText(270, 300), "<color=#FF0000>270</color>/300");
  EXPECT_EQ(inventory::CapacityText(269, 300), "<color=#FFAF32>269</color>/300");
  EXPECT_EQ(inventory::CapacityText(300, 300), "<color=#FF0000>300</color>/300");
  DefaultBag();
  auto* w = OpenInventory();
  ASSERT_TRUE(w);
  // The default bag has six entries but reads 5, since the potion stack takes no slot.
  EXPECT_EQ(Text(w->_groupInven->_entryCapacity.Get()), "<color=#FFAF32>5</color>/300") << "equipment takes the slots";
}

// The auto-extract switch comes back in the option reply; the command bar's
// running mark follows it while the window is shown.
TEST_F(ui_screens_items, TheAutoExtractReplyRunsTheCommandBarsMark) {
  DefaultBag();
  auto* w = OpenInventory();
  ASSERT_TRUE(w);
  auto* anim = w->_groupInven->_animAutoExtract.Get();
  ASSERT_TRUE(anim) << "the template builds the mark";
  // The mark must start off, so that the change after the reply is known to come from the reply.
  EXPECT_FALSE(anim->enabled()) << "off as the model says at opening";
  auto settings = std::make_shared<sNetAutoExtractT>();
  settings->Active = true;
  // Sent through the data manager rather than by a tap: the test is about the way back, from the
  // reply through the model to the window's mark.
  dm->SendPkt_AutoExtractOption(settings, nullptr);
  ASSERT_TRUE(net().Expect<sNetSend_AutoExtractOptionT>(kAutoExtractOption));
  sNetRecv_AutoExtractOptionT reply;
  // The test fills in the result and nothing else. The switch's new state is thus the one asked
  // for in the request, which takes effect on success.
  reply.Result = eNetResultType::SUCCESS;
  net().Reply(kAutoExtractOption, reply);
  Tick(2);
  EXPECT_TRUE(anim->enabled());
}

// ---- Bulk decomposition.

TEST_F(ui_screens_items, OutputsOfOneItemAndOfStacksMergeByItemIndex) {
  Arrange({Item(51, 2002, 5), Item(52, 2003, 3), Item(53, 1007)});
  auto& bag = dm->inventoryData();
  auto rows = UIPopup_Decomposition::GetDecompositionOutpuItemIconVisualDatas({bag.GetInvenItem(51), bag.GetInvenItem(52)});
  ASSERT_EQ(rows.Count(), 1);
  // The stacks hold 5 and 3 units, each giving one to two of item 5001. That makes 5 + 3 = 8 at
  // the least and 10 + 6 = 16 at the most, in a single row.
  EXPECT_EQ(rows.Find(5001)->MinimumCount, 8);
  EXPECT_EQ(rows.Find(5001)->MaximumCount, 16);
  // Outputs 01 and 03 of one record name the same item: one row.
  rows = UIPopup_Decomposition::GetDecompositionOutpuItemIconVisualDatas({bag.GetInvenItem(53)});
  ASSERT_EQ(rows.Count(), 2);
  EXPECT_EQ(rows.Find(5001)->MinimumCount, 5);
  EXPECT_EQ(rows.Find(5002)->MaximumCount, 3);
  // A huge stack wraps in 32 bits instead of overflowing.
  auto huge = std::make_shared<cItemData>(uint64_t{60}, int64_t{2002}, int64_t{3000000000});
  rows = UIPopup_Decomposition::GetDecompositionOutpuItemIconVisualDatas({huge});
  // One unit gives at least 1, so the total of 3000000000 does not fit a signed 32-bit count and
  // wraps to -1294967296. The expectation fixes the wrap, so a wider type or a clamp would fail
  // here.
  EXPECT_EQ(rows.Find(5001)->MinimumCount, static_cast<int32_t>(3000000000u));
}

// A grade toggle selects no more than the extract limit, as the taps do.
TEST_F(ui_screens_items, AGradeToggleSelectsUpToTheExtractLimitAndSaysSo) {
  // Five weapons of one grade against a limit of three, so the toggle has more to take than it
  // may.
  Arrange({Item(11, 1001), Item(12, 1001), Item(13, 1001), Item(14, 1001), Item(15, 1001)});
  auto* w = OpenDecomposition();
  ASSERT_TRUE(w);
  auto* grades = GradeFilter(w);
  ASSERT_TRUE(grades);
  // One tap stands for many selections. The limit has to hold inside that one action, and the
  // message tells the player why two items were left out.
  Tap(grades->GetToggle(eNetGradeType::RARE));
  Tick(3);
  EXPECT_EQ(w->SelectedItems().size(), 3u) << "the limit of three";
  EXPECT_EQ(Strip(), "MSG_EXTRACT_MAX_COUNT_OVER");
}

TEST_F(ui_screens_items, ADecompositionRunsFromSelectionToRewardAndBackToInventoryMode) {
  // Enough rows for the list to scroll.
  std::vector<std::shared_ptr<sNetItemDetailInfoT>> bag{Item(51, 2002, 5), Item(52, 2003, 3), Item(53, 1007),
                                                        Item(11, 1001)};
  // Thirty more rows make the list longer than its view. Without them it could not scroll, and the
  // later check on the kept position would mean nothing.
  for (uint64_t uid = 100; uid < 130; ++uid) bag.push_back(Item(uid, 5002));
  Arrange(std::move(bag));
  auto* w = OpenDecomposition();
  ASSERT_TRUE(w);
  // The RARE toggle selects the unworn decomposable equipment of that grade.
  auto* grades = GradeFilter(w);
  ASSERT_TRUE(grades);
  Tap(grades->GetToggle(eNetGradeType::RARE));
  std::vector<uint64_t> selected;
  for (const auto& i : w->SelectedItems()) selected.push_back(i->Uid());
  // 1001 and 1007 are the equipment of that grade. The stacks 51 and 52 are left out even though
  // they can be decomposed, because the toggle picks equipment.
  EXPECT_EQ(selected, (std::vector<uint64_t>{11, 53}));
  EXPECT_EQ(Text(grades->_tglControlGoup[2]._txtCount.Get()), "2");
  Tick(35);  // the toggle's press interval
  Tap(grades->GetToggle(eNetGradeType::RARE));
  // The toggle works both ways: a second tap takes its items out again, which leaves an empty
  // selection for the stacks picked next.
  EXPECT_TRUE(w->SelectedItems().empty());
  // Select the two stacks by hand.
  for (int64_t index : {2002, 2003}) {
    Tick(35);
    UISlot_ItemIcon* cell = w->_groupList->GetViewItem(index, false);
    ASSERT_TRUE(cell);
    Tap(cell->BtnSelect());
  }
  ASSERT_EQ(w->SelectedItems().size(), 2u);
  w->_groupList->loopVerticalScroll()->SetVerticalNormalizedPosition(0.5f);
  Tick(2);
  // The position is read back instead of assuming 0.5, as the list may settle slightly elsewhere.
  // The check that it is above 0 matters too, since a list that jumped to the top could otherwise
  // pass for one that kept its place.
  const float scrolled = w->_groupList->loopVerticalScroll()->verticalNormalizedPosition();
  ASSERT_GT(scrolled, 0.0f);
  Tap(w->_groupDecomposition->_btnDecomposition.Get());
  Tick(3);
  auto* popup = UIManager::GetWindow<UIPopup_Decomposition>();
  ASSERT_TRUE(popup && UIManager::HasOpenWindow<UIPopup_Decomposition>());
  Tick(3);
  // Both stacks give the same item, so their outputs merge into one row, shown as the range 8~16
  // worked out in the test above.
  ASSERT_EQ(popup->_scrollRect->ViewItemList().size(), 1u);
  auto* row = dynamic_cast<UISlot_ItemDecompositionList*>(popup->_scrollRect->ViewItemList()[0].Get());
  ASSERT_TRUE(row);
  EXPECT_EQ(Text(row->_txtAcquireCnt.Get()), "8~16");
  EXPECT_EQ(Text(row->_txtName.Get()), "NAME_5001");
  ASSERT_TRUE(row->ItemData()) << "the row's icon shows its item";
  EXPECT_EQ(row->ItemData()->Index(), 5001);

  // A refusal keeps the popup and says why.
  Tap(popup->_btnDecomposition.Get());
  auto sent = net().Expect<sNetSend_ItemExtractT>(709);
  ASSERT_TRUE(sent);
  // One entry per selected stack, each with its full count: bulk decomposition does not ask how
  // many.
  ASSERT_EQ(sent->ItemList.size(), 2u);
  EXPECT_EQ(sent->ItemList[0]->SellCount, 5);
  sNetRecv_ItemExtractT refused;
  refused.Result = eNetResultType::FAIL;
  net().Reply(615, refused);
  Tick(3);
  // The popup has to survive the refusal with its selection intact, because the same button is
  // pressed again below to send the second attempt.
  EXPECT_TRUE(UIManager::HasOpenWindow<UIPopup_Decomposition>());
  EXPECT_EQ(Strip(), "ERRMSG_FAIL");

  // Success: the reward popup, the window back in inventory mode.
  Tick(35);  // the button's press interval
  Tap(popup->_btnDecomposition.Get());
  ASSERT_TRUE(net().Expect<sNetSend_ItemExtractT>(709));
  sNetRecv_ItemExtractT done;
  done.Result = eNetResultType::SUCCESS;
  // The reply lists the uids used up and, apart from them, the items gained. The first removes the
  // stacks from the bag; the second fills the reward popup.
  done.DelUidList.push_back(51);
  done.DelUidList.push_back(52);
  auto out = std::make_shared<sNetItemInfo_BaseT>();
  out->ItemIdx = 5001;
  // The server picks the amount; 11 lies inside the announced range of 8 to 16.
  out->SellCount = 11;
  done.ResultList.push_back(out);
  net().Reply(615, done);
  Tick(4);
  EXPECT_FALSE(UIManager::HasOpenWindow<UIPopup_Decomposition>());
  auto* reward = UIManager::GetWindow<UIPopup_DecompositionReward>();
  ASSERT_TRUE(reward && UIManager::HasOpenWindow<UIPopup_DecompositionReward>());
  ASSERT_EQ(reward->_scroll->ItemSetupArgList().size(), 1u);
  EXPECT_TRUE(Shown(reward->_particleObj.Get()));
  ASSERT_TRUE(reward->_aniFx);
  EXPECT_TRUE(reward->_aniFx->isPlaying());
  // Success ends decomposition mode by itself. The change of mode rebuilds the list, which is why
  // the scroll position is checked again here.
  EXPECT_EQ(w->Mode(), eInventoryMode::Inventory);
  EXPECT_NEAR(w->_groupList->loopVerticalScroll()->verticalNormalizedPosition(), scrolled, 1e-4f)
      << "back at the same place in the list";
  const auto rows = ListIndexes(w);
  EXPECT_EQ(std::count(rows.begin(), rows.end(), 2002), 0);
  Tap(reward->_btnClose.Get());
  Tick(3);
  EXPECT_FALSE(Shown(reward->_particleObj.Get()));
}

// ---- The equipment pane.

// The own pawns on the map, as the world layer hands them to the state.
struct PawnSpy final : IStatePlayerPawn {
  int64_t tableIndex = 0;
  // Keeps the back costume calls in order, with their arguments as text. The other calls of the
  // interface are ignored, so a test can compare the whole list.
  std::vector<std::string> calls;
  int64_t TableIndex() const override { return tableIndex; }
  void CreateWeaponRefineEffect() override {}
  void ReturnWpnRefineEffect() override {}
  void ClearBackCostume(bool value) override { calls.push_back(value ? "clear(true)" : "clear(false)"); }
  void SetupBackCostume(int64_t index) override { calls.push_back("setup(" + std::to_string(index) + ")"); }
};
// Stands in for both the world and its zone, returning itself as the current zone, so one object
// is enough to reach the pawns.
struct ZoneSpy final : IStateZoneWorld, IStateWorld {
  // Plain pointers to pawns owned by the test. The span handed out looks straight into this
  // vector, so it should not be changed while a caller is walking it.
  std::vector<IStatePlayerPawn*> pawns;
  std::span<IStatePlayerPawn* const> UserPawns() override { return pawns; }
  void SetEquipBackCostume(uint64_t) override {}
  IStateZoneWorld* curZoneWorld() override { return this; }
  void ClearAutoMoveDestination() override {}
};

// Follows the worn items to their slots, then changes heroes by the pane's toggles. The team has
// two members, so the second hero with no equipment shows whether the slots are cleared when
// switching.
TEST_F(ui_screens_items, TheEquipmentPaneShowsTheWornItemsByTheirSlotsAndSwitchesHeroes) {
  state.Hero(kHero, 101, 10);
  for (auto worn : {Item(21, 1005), Item(22, 1003), Item(23, 3002)}) state.Last().Equip.push_back(worn);
  state.Hero(9002, 102, 10);
  state.Apply();
  dm->SetLeaderUid(kHero);
  state.FieldTeam({{kHero, 101}, {9002, 102}});
  // An empty bag is still pushed, so what the test sees comes from worn items alone.
  net().Push(kInventoryListPush, sNetRecv_NtfyInventoryListT{});
  auto* w = OpenInventory();
  ASSERT_TRUE(w);
  auto* pane = w->_groupWeapon.Get();
  using E = UIEntry_InventoryGroupWeapon::eEquipType;
  const auto slot = [&](E e) { return pane->_slotEquipItems[static_cast<size_t>(e)].Get(); };
  ASSERT_EQ(pane->_slotEquipItems.size(), 11u);
  EXPECT_EQ(UIEntry_InventoryGroupWeapon::GetNetEquipType(E::ARCANE), eNetEquipType::ARCANE);
  // Max is the end mark of the enumeration and not a slot, so it must map to NONE instead of
  // running past the known kinds.
  EXPECT_EQ(UIEntry_InventoryGroupWeapon::GetNetEquipType(E::Max), eNetEquipType::NONE);
  ASSERT_TRUE(Shown(slot(E::WEAPON)));
  EXPECT_EQ(slot(E::WEAPON)->ItemData()->Uid(), 21u);
  EXPECT_EQ(slot(E::RING)->ItemData()->Uid(), 22u);
  EXPECT_EQ(slot(E::ARTIFACT)->ItemData()->Uid(), 23u);
  EXPECT_FALSE(Shown(slot(E::ARMOR)));
  // A team of two: the third toggle hides; the leader's toggle is on.
  ASSERT_EQ(w->TeamCharacters().size(), 2u);
  EXPECT_TRUE(pane->_tglCharacters[0]->isOn());
  EXPECT_TRUE(Shown(pane->_tglCharacters[1].Get()));
  EXPECT_FALSE(Shown(pane->_tglCharacters[2].Get()));
  // A worn item taps like a bag item: the tooltip with take-off.
  Tick(10);
  Tap(slot(E::WEAPON)->BtnSelect());
  Tick(2);
  ASSERT_TRUE(Tooltip());
  EXPECT_EQ(Buttons(Tooltip())->_txtApplyTitle->StringKey(), "UI_INVEN_LIFT_EQUIP_BUTTON");
  UIManager::CloseWindow<UIPopup_ItemTooltip_New>(false);
  Tick(3);
  // The second hero's toggle shows that hero and tells the window.
  Tap(pane->_tglCharacters[1].Get());
  Tick(2);
  // The window and the pane each keep the shown hero. Both are checked because the toggle belongs
  // to the pane, and the window has to be told.
  EXPECT_EQ(w->CharInfo()->Uid(), 9002u);
  EXPECT_EQ(pane->CharInfo()->Uid(), 9002u);
  EXPECT_FALSE(Shown(slot(E::WEAPON))) << "the second hero wears nothing";
}

// The pane shows the shown hero's large picture, the one of the hero a
// toggle picks next, and its button opens that hero's equipment tab.
TEST_F(ui_screens_items, TheEquipmentPaneShowsTheHerosPictureAndJumpsToTheirEquipmentTab) {
  // Each name gets a factory that makes a sprite of that name, so the test can tell pictures apart
  // by name. The lambda keeps just the pointer, which is fine for string literals, as they live
  // for the whole program.
  for (const char* name : {"IMG_Portrait_101", "IMG_Portrait_102"})
    engine::AssetCatalogue::RegisterAsset(name, [name] { return std::make_unique<engine::Sprite>(name, ""); });
  // Must follow the registration: the locators are refreshed here, before any window asks for the
  // new assets.
  Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
  state.Hero(kHero, 101, 10);
  state.Hero(9002, 102, 10);
  state.Apply();
  dm->SetLeaderUid(kHero);
  state.FieldTeam({{kHero, 101}, {9002, 102}});
  net().Push(kInventoryListPush, sNetRecv_NtfyInventoryListT{});
  auto* w = OpenInventory();
  ASSERT_TRUE(w);
  Tick(3);
  auto* pane = w->_groupWeapon.Get();
  ASSERT_TRUE(pane->_imgCurWeaponCharacter) << "the template builds the picture";
  // Gives an empty string when no sprite is set, so a picture that failed to load shows up as a
  // plain mismatch and not as a crash.
  const auto picture = [&] {
    const engine::Sprite* s = pane->_imgCurWeaponCharacter->sprite();
    return s ? s->name() : std::string();
  };
  EXPECT_EQ(picture(), "IMG_Portrait_101");
  Tap(pane->_tglCharacters[1].Get());
  Tick(3);
  EXPECT_EQ(picture(), "IMG_Portrait_102");
  // The toggle has just been pressed; the wait lets the press interval pass before the jump button
  // is used.
  Tick(35);
  Tap(pane->_btnGoCharactermanager.Get());
  Tick(4);
  auto* panel = UIManager::GetWindow<UIPanel_CharacterManage_New>();
  ASSERT_TRUE(panel && IsOpen<UIPanel_CharacterManage_New>());
  EXPECT_EQ(panel->currentTab(), UIEntry_CharacterInfo::TYPE::Equip);
}

// A skill book's use leads to the hero's skill tab, as the character screen
// reads its tab.
TEST_F(ui_screens_items, UsingASkillBookOpensTheHerosSkillTab) {
  // One stack of skill books and nothing else. The apply button's title is checked before the tap,
  // because the same button equips other items.
  Arrange({Item(73, 2006, 2)});
  auto* w = OpenInventory();
  ASSERT_TRUE(w);
  TapCell(w, 2006);
  auto* t = Tooltip();
  ASSERT_TRUE(t);
  ASSERT_EQ(Buttons(t)->_txtApplyTitle->StringKey(), "UI_INVEN_USE_BUTTON");
  Tap(Buttons(t)->_btnApply.Get());
  Tick(4);
  EXPECT_FALSE(Tooltip()) << "the tooltip closes first";
  auto* panel = UIManager::GetWindow<UIPanel_CharacterManage_New>();
  ASSERT_TRUE(panel && IsOpen<UIPanel_CharacterManage_New>());
  EXPECT_EQ(panel->currentTab(), UIEntry_CharacterInfo::TYPE::Skill);
}

// Follows the switch to its three effects: a message to the server, the stored setting, and a call
// on the pawn in the world.
TEST_F(ui_screens_items, TheBackCostumeSwitchReachesTheHerosOwnPawn) {
  DefaultBag();
  ZoneSpy zone;
  PawnSpy other, own;
  other.tableIndex = 102;
  own.tableIndex = 101;
  // The other hero's pawn comes first in the list, so picking by position would hit the wrong one.
  // The right pawn is found by its table index, 101, which is the leader's.
  zone.pawns = {&other, &own};
  // The services are copied, changed in one field and set again, so everything else the manager
  // was given stays as it was.
  StateServices services = dm->Services();
  services.world = &zone;
  dm->SetServices(services);
  // Set before the window opens, because the pane reads the setting to decide which of the two
  // buttons to show.
  dm->CostumeData().SetBackCostumeVisible(kHero, true);
  auto* w = OpenInventory();
  ASSERT_TRUE(w);
  auto* pane = w->_groupWeapon.Get();
  ASSERT_TRUE(Shown(pane->_btnActiveBackCostume.Get()));
  EXPECT_FALSE(Shown(pane->_btnInActiveBackCostume.Get()));
  Tick(10);
  Tap(pane->_btnActiveBackCostume.Get());
  auto hide = net().Expect<VORN::NetPacket::C2S::sNetSend_NtfyCharacterBackVisibleT>(1103);
  ASSERT_TRUE(hide);
  EXPECT_EQ(hide->CharUid, kHero);
  EXPECT_FALSE(hide->IsVisible);
  // Hiding reaches the hero's own pawn as one clear call, recorded with its argument. The other
  // pawn's list must stay empty.
  EXPECT_EQ(own.calls, (std::vector<std::string>{"clear(false)"}));
  EXPECT_TRUE(other.calls.empty());
  EXPECT_FALSE(dm->CostumeData().GetBackCostumeVisible(kHero));
  EXPECT_TRUE(Shown(pane->_btnInActiveBackCostume.Get()));
  Tick(35);
  Tap(pane->_btnInActiveBackCostume.Get());
  auto show = net().Expect<VORN::NetPacket::C2S::sNetSend_NtfyCharacterBackVisibleT>(1103);
  ASSERT_TRUE(show);
  EXPECT_TRUE(show->IsVisible);
  EXPECT_EQ(own.calls.size(), 2u);
  EXPECT_TRUE(dm->CostumeData().GetBackCostumeVisible(kHero));
  // The zone and the pawns are locals of this test. The manager has to let go of them before they
  // leave scope, or it would hold a pointer to a destroyed object.
  services.world = nullptr;
  dm->SetServices(services);
}

// Checks the links of the restriction group in their refusing forms: a button may look disabled or
// have nothing to show, yet still answer a tap with a reason.
TEST_F(ui_screens_items, TheRestrictionGroupLinksToCompareAndExplainsAnUncollectedItem) {
  DefaultBag();
  auto* w = OpenInventory();
  ASSERT_TRUE(w);
  TapCell(w, 1001);
  auto* t = Tooltip();
  ASSERT_TRUE(t);
  auto* group = t->Info()->_groupRestriction.Get();
  // Equipment used by no collection: the collection button looks disabled
  // and explains itself when tapped.
  ASSERT_TRUE(Shown(group->_btnCollection.Get()));
  // The disabled state is a look and not a block. The tap below still reaches the handler, which
  // is how the player learns why the item cannot be registered.
  EXPECT_TRUE(group->_btnCollection->IsDisabledState());
  EXPECT_EQ(Text(group->_txtCollectionRegistCnt.Get()), "");
  Tick(10);
  Tap(group->_btnCollection.Get());
  Tick(2);
  EXPECT_EQ(Strip(), "ERRMSG_COLLECTION_NOT_COLLECT_ITEM");
  // An empty weapon slot: the compare link shows and says nothing is worn.
  ASSERT_TRUE(Shown(group->_btnCompare.Get()));
  Tap(group->_btnCompare.Get());
  Tick(2);
  EXPECT_EQ(Strip(), "ERRMSG_AUCTION_UNFITTED_EQUIP");
  // The message takes the place of the pane: with nothing worn there is nothing to compare, so the
  // compare pane must stay shut.
  EXPECT_FALSE(t->IsOpenComparePopup());
  EXPECT_TRUE(Shown(group->_txtSafeUpgrade.Get())) << "refinable equipment has a safe step";
  // A consumable has no collection button.
  UIManager::OpenWindow<UIPopup_ItemTooltip_New>(engine::AnyList{
      engine::Any(dm->inventoryData().GetInvenItem(15)), engine::Any(eInventoryMode::Inventory), engine::Any(w->CharInfo())});
  Tick(2);
  // The group pointer was taken for the weapon and is still good here, because the second opening
  // reuses the same window. That makes this a check that old buttons are hidden as well.
  EXPECT_FALSE(Shown(group->_btnCollection.Get()));
  EXPECT_FALSE(Shown(group->_txtSafeUpgrade.Get()));
}

// The description box sits below the safe-refine line of equipment (whose
// refine bit hides the line but not its room) and higher for other items.
TEST_F(ui_screens_items, TheDescriptionMakesRoomForTheSafeRefineLineOfEquipment) {
  DefaultBag();
  struct Case {
    int64_t item;
    bool safeLine;
    float top;
  };
  // The middle case is the telling one: 1012 shows no safe-refine line but keeps the lower top of
  // -76 that 1008 has, so the room follows from being equipment. The potion starts higher, at -50.
  const Case cases[] = {{1008, true, -76.0f}, {1012, false, -76.0f}, {2001, false, -50.0f}};
  for (const Case& c : cases) {
    // The items are made straight from their table index, without uid or place in the bag; a plain
    // tooltip needs no more than that.
    UIManager::OpenWindow<UIPopup_ItemTooltip_New>(
        engine::AnyList{engine::Any(std::make_shared<cItemData>(c.item)), engine::Any(eInventoryMode::Tooltip)});
    Tick(3);
    auto* t = Tooltip();
    ASSERT_TRUE(t) << c.item;
    auto* group = t->Info()->_groupRestriction.Get();
    EXPECT_EQ(Shown(group->_txtSafeUpgrade.Get()), c.safeLine) << c.item;
    const auto* rect = group->_txtDescription->gameObject()->GetComponent<engine::RectTransform>();
    ASSERT_TRUE(rect);
    EXPECT_EQ(rect->offsetMax().y, c.top) << c.item;
    EXPECT_EQ(rect->offsetMin().x, 10.0f) << c.item;
    EXPECT_EQ(rect->offsetMin().y, 5.0f) << c.item;
    UIManager::CloseWindow<UIPopup_ItemTooltip_New>(false);
    Tick(2);
  }
}

// A bag item held for a time counts down on its tooltip; below a day it
// takes the running-out colours.
TEST_F(ui_screens_items, ThePeriodOfABagItemCountsDownAndRunsOutBelowADay) {
  constexpr int64_t kNow = 1'767'182'400;
  clocks.SetUtc(runtime::DateTime::FromUnixSeconds(kNow));
  // These strings are made to print their key with the arguments in brackets, one argument for the
  // first and two for the others. The expected texts can then show how the strings are nested and
  // which numbers went in.
  EchoStrings({"UI_CASH_SHOP_TEMPORARY_LIMIT_TIME"}, 1);
  EchoStrings({"UI_CASH_SHOP_TEMPORARY_LIMIT_HOUR", "UI_CASH_SHOP_TEMPORARY_LIMIT_DAY"}, 2);
  const engine::Color runOut = UISettings::COLOR_REMAIN_TIME_RUN_OUT_OF_TIME_TEXT();
  const engine::Color normal = UISettings::COLOR_REMAIN_TIME_NORMAL_TEXT();
  // If both colours were the same, the checks below would pass whichever one was used.
  ASSERT_NE(runOut, normal);
  // The time left is in seconds. 86399 is 23 hours, 59 minutes and 59 seconds, shown as 23 and 59
  // with the seconds dropped. 86400 is exactly one day and no longer counts as running out; 86401
  // reads the same, as the extra second is dropped too.
  const struct Case {
    int64_t item, left;
    const char* text;
    bool runningOut;
  } cases[] = {
      {2020, 86399, "UI_CASH_SHOP_TEMPORARY_LIMIT_TIME[UI_CASH_SHOP_TEMPORARY_LIMIT_HOUR[23|59]]", true},
      // no end yet, after one running out: the shop's words in the normal colours
      {2023, -kNow, "UI_ITEM_PERIOD_SHOP", false},
      {2021, 86400, "UI_CASH_SHOP_TEMPORARY_LIMIT_TIME[UI_CASH_SHOP_TEMPORARY_LIMIT_DAY[01|00]]", false},
      {2022, 86401, "UI_CASH_SHOP_TEMPORARY_LIMIT_TIME[UI_CASH_SHOP_TEMPORARY_LIMIT_DAY[01|00]]", false},
  };
  std::vector<std::shared_ptr<sNetItemDetailInfoT>> bag;
  for (const Case& c : cases) {
    bag.push_back(Item(static_cast<uint64_t>(c.item), c.item));
    // The end time is absolute, so it is built from the fixed clock. A rest of -kNow gives an end
    // time of 0, which stands for an item whose period has not begun.
    bag.back()->PeriodEndTime = kNow + c.left;
  }
  Arrange(std::move(bag));
  auto* w = OpenInventory();
  ASSERT_TRUE(w);
  // The items are consumables, so this tab lists them all and keeps their cells in reach.
  ClickTab(w, 5);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.left);
    TapCell(w, c.item);
    auto* t = Tooltip();
    ASSERT_TRUE(t);
    auto* period = t->Info()->_periodEndTime.Get();
    ASSERT_TRUE(Shown(period));
    EXPECT_EQ(period->_txt->text(), c.text);
    EXPECT_EQ(period->_txt->color(), c.runningOut ? runOut : normal);
    EXPECT_EQ(period->_bg->color(), c.runningOut ? UISettings::COLOR_REMAIN_TIME_RUN_OUT_OF_TIME_BG()
                                                 : UISettings::COLOR_REMAIN_TIME_NORMAL_BG());
    // The exact day is the boundary: one second later 86399 are left, so both text and colour must
    // change while the tooltip stays open.
    if (c.left == 86400) {
      // A second on, the open tooltip shows the day gone.
      clocks.AdvanceUtc(runtime::TimeSpan::FromSeconds(1));
      // Runs slightly more than a second of game time, enough for a once-a-second update to come
      // round. Moving the clock alone would not repaint the line.
      Advance(1.1f);
      EXPECT_EQ(period->_txt->text(), "UI_CASH_SHOP_TEMPORARY_LIMIT_TIME[UI_CASH_SHOP_TEMPORARY_LIMIT_HOUR[23|59]]");
      EXPECT_EQ(period->_txt->color(), runOut);
      // Puts the clock back, because the end times of the remaining cases were computed from the
      // unmoved start.
      clocks.AdvanceUtc(runtime::TimeSpan::FromSeconds(-1));
    }
    UIManager::CloseWindow<UIPopup_ItemTooltip_New>(false);
    Tick(2);
  }
}

// The description link opens the box over the pane with the item's name and
// the pane's description; its own close, the pane's close and the next
// opening each put it away.
TEST_F(ui_screens_items, TheDescriptionBoxShowsTheItemsNameAndDescriptionUntilClosed) {
  Arrange({Item(21, 2004), Item(22, 2005)});
  auto* w = OpenInventory();
  ASSERT_TRUE(w);
  TapCell(w, 2004);
  auto* t = Tooltip();
  ASSERT_TRUE(t);
  auto* pane = t->Info();
  auto* box = pane->_itemDescription.Get();
  ASSERT_TRUE(box);
  EXPECT_FALSE(box->IsShow());
  auto* group = pane->_groupRestriction.Get();
  // The body is read from the pane before the box is opened, so the box is compared with what the
  // pane really shows.
  const std::string body = Text(group->_txtDescription.Get());
  ASSERT_FALSE(body.empty());
  // Each opening waits first, so that a link pressed shortly before accepts the tap again.
  auto openBox = [&] {
    Tick(10);
    Tap(group->_btnDescription.Get());
    Tick(2);
  };
  openBox();
  ASSERT_TRUE(box->IsShow());
  EXPECT_EQ(box->_txtTitle->text(), TableManager::GetLocalizeString("NAME_2004"));
  EXPECT_EQ(box->_txtDescription->text(), body);
  Tick(10);
  Tap(box->_btnClose.Get());
  EXPECT_FALSE(box->IsShow()) << "its own close";
  EXPECT_TRUE(Tooltip()) << "the tooltip stays";
  // Opened again on purpose, so that the tooltip is closed while its box is still showing. That is
  // the case in which the box could wrongly reappear with the next item.
  openBox();
  ASSERT_TRUE(box->IsShow());
  // The next opening of the tooltip starts without it.
  UIManager::CloseWindow<UIPopup_ItemTooltip_New>(false);
  Tick(2);
  TapCell(w, 2005);
  ASSERT_TRUE(Tooltip());
  EXPECT_FALSE(Tooltip()->Info()->_itemDescription->IsShow()) << "a new opening";
  openBox();
  ASSERT_TRUE(box->IsShow());
  EXPECT_EQ(box->_txtTitle->text(), TableManager::GetLocalizeString("NAME_2005"));
}

// The auction link shows for an item the auction trades: its kind is an
// auction category and it, or the item it stands for, is offered there.
TEST_F(ui_screens_items, TheAuctionLinkShowsForItemsTheAuctionTrades) {
  DefaultBag();
  struct Case {
    int64_t item;
    bool shown;
  };
  // Two items that are traded and two that are not. All four are shown as plain tooltips, with no
  // hero passed in, so the link depends on the item.
  const Case cases[] = {{1013, true}, {1014, true}, {1003, false}, {1001, false}};
  for (const Case& c : cases) {
    UIManager::OpenWindow<UIPopup_ItemTooltip_New>(
        engine::AnyList{engine::Any(std::make_shared<cItemData>(c.item)), engine::Any(eInventoryMode::Tooltip)});
    Tick(3);
    auto* t = Tooltip();
    ASSERT_TRUE(t) << c.item;
    EXPECT_EQ(Shown(t->Info()->_groupRestriction->_btnAuction.Get()), c.shown) << c.item;
    UIManager::CloseWindow<UIPopup_ItemTooltip_New>(false);
    Tick(2);
  }
}

// The head of the pane: the main ability of equipment, the type lines of
// everything else; a pane reused for a potion keeps nothing of the weapon.
TEST_F(ui_screens_items, TheBasicGroupShowsTheMainAbilityOfEquipmentAndTheTypesOfOtherItems) {
  Arrange({Item(61, 1008), Item(62, 2001, 5)});
  auto* w = OpenInventory();
  ASSERT_TRUE(w);
  TapCell(w, 1008);
  auto* t = Tooltip();
  ASSERT_TRUE(t);
  // The pointer is kept across the close and the next opening. Both use the same pane, so the
  // later checks see what the potion left in place of the weapon's texts.
  auto* basic = t->Info()->_groupBasic.Get();
  EXPECT_EQ(Text(basic->_txtString1.Get()), "UI_ITEM_EQUIP_MHP_IN");
  EXPECT_TRUE(Shown(basic->_txtMainAbilityValue.Get()));
  EXPECT_EQ(Text(basic->_txtMainAbilityValue.Get()), "40");
  EXPECT_EQ(Text(basic->_txtString2.Get()), "") << "no limits asked";
  EXPECT_NE(Text(basic->_txtGrade.Get()), "");
  // The weapon's grade text is remembered because its exact wording does not matter here; the
  // potion's must merely differ from it.
  const std::string weaponGrade = Text(basic->_txtGrade.Get());

  UIManager::CloseWindow<UIPopup_ItemTooltip_New>(false);
  TapCell(w, 2001);
  t = Tooltip();
  ASSERT_TRUE(t);
  EXPECT_EQ(Text(basic->_txtString1.Get()), "ITEM_TYPE2_HP_POTION");
  EXPECT_FALSE(Shown(basic->_txtMainAbilityValue.Get()));
  EXPECT_EQ(Text(basic->_txtString2.Get()), "ITEM_TYPE1_CONSUME");
  EXPECT_NE(Text(basic->_txtGrade.Get()), weaponGrade);
}

// A +3 weapon made from the tables carries its refine share in its own main
// ability already: the head shows it once.
TEST_F(ui_screens_items, ATableItemsRefineShareCountsOnceInTheMainAbility) {
  DefaultBag();
  // Built at refine step 3 from the tables, with no server values. The share of 7 is already
  // inside its main ability, so the head must read 40 + 7 = 47; adding the share again would give
  // 54.
  UIManager::OpenWindow<UIPopup_ItemTooltip_New>(engine::AnyList{engine::Any(cItemData::WithRefine(1010, 1, 3))});
  Tick(3);
  auto* t = Tooltip();
  ASSERT_TRUE(t);
  EXPECT_EQ(Text(t->Info()->_groupBasic->_txtMainAbilityValue.Get()), "47") << "40 and the +3 share of 7";
}

// Without the compare pane the head's own arrow stays off while the icon
// marks a gain over the empty slot; an item weaker than the worn one marks
// nothing on the icon.
TEST_F(ui_screens_items, TheHeadsIconMarksAGainOverTheWornItem) {
  Arrange({Item(61, 1008), Item(62, 1001)});
  auto* w = OpenInventory();
  ASSERT_TRUE(w);
  TapCell(w, 1008);
  auto* t = Tooltip();
  ASSERT_TRUE(t);
  // Taken once and used for all three openings, as the tooltip's pane is reused.
  auto* basic = t->Info()->_groupBasic.Get();
  ASSERT_TRUE(basic->_itemIcon && basic->_itemIcon->_imgUpArrow);
  EXPECT_FALSE(Shown(basic->_imgUpArrow.Get())) << "the compare pane is closed";
  EXPECT_TRUE(Shown(basic->_itemIcon->_imgUpArrow.Get())) << "40 over an empty weapon slot";
  UIManager::CloseWindow<UIPopup_ItemTooltip_New>(false);
  // Worn: the 40 one; shown: the 0 one.
  TapCell(w, 1008);
  ASSERT_TRUE(Tooltip());
  Tap(Buttons(Tooltip())->_btnApply.Get());
  // The weapon with power is now worn, so the slot is no longer empty. The next item shown has
  // none, and the same icon must take its mark down again.
  ReplyEquip(kEquipReply, 61);
  TapCell(w, 1001);
  ASSERT_TRUE(Tooltip());
  EXPECT_FALSE(Shown(basic->_itemIcon->_imgUpArrow.Get())) << "weaker than the worn weapon";
}

// The lock toggle of the head: a tap asks the server, the reply turns the
// icon and disables what a locked item cannot do; LOCK_ABLE set hides it.
TEST_F(ui_screens_items, TheLockToggleLocksThroughTheServerAndAnUnlockableItemHasNone) {
  Arrange({Item(61, 1008), Item(63, 1009)});
  auto* w = OpenInventory();
  ASSERT_TRUE(w);
  TapCell(w, 1008);
  auto* t = Tooltip();
  ASSERT_TRUE(t);
  auto* lock = t->Info()->_groupBasic->_entryLock.Get();
  ASSERT_TRUE(lock);
  // The button and its two icons are separate: the button shows that locking is possible, the
  // icons show the present state. An unlocked item shows the off icon.
  EXPECT_TRUE(Shown(lock->_btnLock.Get()));
  EXPECT_TRUE(Shown(lock->_imgOffIcon.Get()));
  EXPECT_FALSE(Shown(lock->_imgOnIcon.Get()));
  // Read before the lock, so the disabled state seen after the reply is known to be caused by it.
  EXPECT_FALSE(Buttons(t)->_btnEnchant->IsDisabledState());
  Tap(lock->_btnLock.Get());
  auto sent = net().Expect<sNetSend_ItemLockT>(kItemLockSend);
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->ItemUid, 61u);
  EXPECT_TRUE(sent->IsLock);
  sNetRecv_ItemLockT reply;
  reply.Result = eNetResultType::SUCCESS;
  // The reply as built here carries the result and the new state but no item, so the client must
  // know from its own request which item the answer is for.
  reply.IsLock = true;
  net().Reply(kItemLockReply, reply);
  Tick(2);
  EXPECT_TRUE(Shown(lock->_imgOnIcon.Get()));
  EXPECT_FALSE(Shown(lock->_imgOffIcon.Get()));
  EXPECT_TRUE(Buttons(t)->_btnEnchant->IsDisabledState()) << "a locked item cannot be enchanted";

  UIManager::CloseWindow<UIPopup_ItemTooltip_New>(false);
  TapCell(w, 1009);
  ASSERT_TRUE(Tooltip());
  // The whole entry hides, not just its button. The same entry was showing a locked weapon a
  // moment ago, so this also covers the reuse of the pane.
  EXPECT_FALSE(Shown(lock)) << "LOCK_ABLE set: the item cannot be locked";
}

// A locked item's buttons say why they refuse and open nothing: a weapon's
// refine, the use of a skill book and of an enchant stone.
TEST_F(ui_screens_items, ALockedItemsButtonsSayWhyAndOpenNothing) {
  Arrange({Item(61, 1008), Item(64, 2006, 3), Item(65, 2007, 3)});
  auto* w = OpenInventory();
  ASSERT_TRUE(w);
  // The refusals come in two forms: refining answers on the message strip, while using an item
  // answers with a dialog that has to be dismissed.
  enum class Said { Strip, Dialog };
  const struct {
    uint64_t uid;
    int64_t index;
    // A pointer to member, so a table row can name its button before any tooltip exists; it is
    // applied to the open tooltip's button group in the loop.
    engine::Ref<UIButtonColor> UIEntry_ItemTooltipGroupBtn::*button;
    Said where;
    const char* text;
  } rows[] = {
      {61, 1008, &UIEntry_ItemTooltipGroupBtn::_btnRefine, Said::Strip, "ERRMSG_INVEN_LOCK_REIN_FAIL"},
      {64, 2006, &UIEntry_ItemTooltipGroupBtn::_btnApply, Said::Dialog, "ERRMSG_INVEN_LOCK_USE_FAIL"},
      {65, 2007, &UIEntry_ItemTooltipGroupBtn::_btnApply, Said::Dialog, "ERRMSG_INVEN_LOCK_ENCHANT_FAIL"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::string(r.text) + " " + std::to_string(r.index));
    // Closing at the start of a round gives each row a newly opened tooltip; in the first round
    // there is none to close.
    UIManager::CloseWindow<UIPopup_ItemTooltip_New>(false);
    TapCell(w, r.index);
    auto* t = Tooltip();
    ASSERT_TRUE(t);
    // The item is locked through the same tap and reply a player would cause, and not by setting a
    // flag. An item that is locked already must not be tapped, since that would ask for the
    // opposite.
    if (!dm->inventoryData().GetInvenItem(r.uid)->IsLocked()) {
      Tap(t->Info()->_groupBasic->_entryLock->_btnLock.Get());
      ASSERT_TRUE(net().Expect<sNetSend_ItemLockT>(kItemLockSend));
      sNetRecv_ItemLockT reply;
      reply.Result = eNetResultType::SUCCESS;
      reply.IsLock = true;
      net().Reply(kItemLockReply, reply);
      Tick(2);
      ASSERT_TRUE(dm->inventoryData().GetInvenItem(r.uid)->IsLocked());
    }
    Advance(kClickGap);
    Tap((Buttons(t)->*r.button).Get());
    Tick(2);
    if (r.where == Said::Strip) {
      // Looks at the last message shown. An empty history becomes an empty string, so a missing
      // message fails as a mismatch.
      const auto& said = UISystem_MessagePanel::ShownHistory();
      EXPECT_EQ(said.empty() ? std::string() : said.back(), r.text);
    } else {
      auto* d = Dialog();
      ASSERT_TRUE(d);
      EXPECT_EQ(Text(d->_txtContents.Get()), r.text);
      // The dialog must be gone before the next round, as it would otherwise still be up when the
      // next item is tapped.
      ASSERT_TRUE(PressDialog(0));
    }
    EXPECT_TRUE(Tooltip()) << "the tooltip stays";
  }
  // Goes through every window opened during the test. Allowing just these four proves that no
  // refusal also opened the screen it was refusing, even for a moment.
  for (const auto& opened : History())
    EXPECT_TRUE(opened == "UIPanel_BaseMain" || opened == "UIPopup_InventoryMain_New" ||
                opened == "UIPopup_ItemTooltip_New" || opened == "UIPopup_Common")
        << opened << ": no refine, enchant or hero window";
}

// The head of the pane shows the item in the shared icon and name widgets;
// an artefact made for one hero names that hero in its own colour instead
// of the limits, and a pane reused for other equipment keeps none of it.
// A name wider than the head scrolls after the start delay; a short one
// stands still.
TEST_F(ui_screens_items, ANameWiderThanTheHeadScrollsAndAShortOneStandsStill) {
  Arrange({Item(17, 2013), Item(15, 2001, 5)});
  auto* w = OpenInventory();
  ASSERT_TRUE(w);
  // Opens the item's tooltip afresh and returns its name widget. The return type is written out
  // because one branch returns nullptr, which a deduced type could not join with the widget
  // pointer.
  const auto open = [&](int64_t index) -> UIEntry_ItemName* {
    UIManager::CloseWindow<UIPopup_ItemTooltip_New>(false);
    TapCell(w, index);
    auto* t = Tooltip();
    EXPECT_TRUE(t);
    // Lets the layout settle, since the widths and the starting position read next depend on it.
    Tick(3);
    return t ? t->Info()->_groupBasic->_entryItemName.Get() : nullptr;
  };
  const auto contentX = [](UIEntry_ItemName* name) { return name->_rtmContentRect->transform()->position().x; };

  auto* name = open(2013);
  ASSERT_TRUE(name);
  EXPECT_FLOAT_EQ(name->_rtmViewRect->rect().width, 240.0f) << "the head's room for the name";
  EXPECT_GT(name->_rtmContentRect->rect().width, name->_rtmViewRect->rect().width) << "the content takes the name";
  const float start = contentX(name);
  // Long enough to pass the start delay and some of the movement. The test asks for a shift to the
  // left and not for a distance, so the speed may be tuned freely.
  Advance(3.0f);
  EXPECT_LT(contentX(name), start) << "moved left after the start delay";

  name = open(2001);
  ASSERT_TRUE(name);
  // A name that fits is the condition for standing still. The same widget scrolled the long name
  // just before, so it must also have stopped and gone back to rest.
  EXPECT_LE(name->_rtmContentRect->rect().width, name->_rtmViewRect->rect().width);
  const float still = contentX(name);
  Advance(3.0f);
  EXPECT_FLOAT_EQ(contentX(name), still);
}

// Shows three items in turn in one reused pane: another hero's artifact, the leader's own, and a
// weapon. The second line and its colour must change with each of them.
TEST_F(ui_screens_items, TheHeadShowsTheIconAndNameAndAnArtefactNamesItsHero) {
  Arrange({Item(43, 3002), Item(44, 3003), Item(61, 1008)});
  auto* w = OpenInventory();
  ASSERT_TRUE(w);
  TapCell(w, 3003);
  auto* t = Tooltip();
  ASSERT_TRUE(t);
  auto* basic = t->Info()->_groupBasic.Get();
  ASSERT_TRUE(basic->_itemIcon && basic->_entryItemName) << "the template builds both widgets";
  ASSERT_TRUE(basic->_itemIcon->ItemData());
  EXPECT_EQ(basic->_itemIcon->ItemData()->Uid(), 44u);
  EXPECT_NE(Text(basic->_entryItemName->_txtItemName.Get()).find("NAME_3003"), std::string::npos);
  // The text gives the key and its argument, so the hero named, CHAR_102, can be read directly.
  // The artifact 3002 below gives CHAR_101, the leader's.
  EXPECT_EQ(Text(basic->_txtString2.Get()), "UI_ITEM_ARTIFACT_OPTION|CHAR_102");
  EXPECT_EQ(basic->_txtString2->color(), UISettings::COLOR_ARTIFACT_NONSAMECHAR()) << "another hero's";

  UIManager::CloseWindow<UIPopup_ItemTooltip_New>(false);
  TapCell(w, 3002);
  ASSERT_TRUE(Tooltip());
  EXPECT_EQ(Text(basic->_txtString2.Get()), "UI_ITEM_ARTIFACT_OPTION|CHAR_101");
  EXPECT_EQ(basic->_txtString2->color(), UISettings::COLOR_ARTIFACT_SAMECHAR()) << "the leader's own";
  // Its skill line: one skill, one line.
  auto* info = t->Info()->_groupInfo.Get();
  // The pane has two lines for artifact skills and this artifact has one skill, so the spare line
  // must be hidden and not left blank.
  ASSERT_EQ(info->_slotArtifactOptions.size(), 2u);
  EXPECT_TRUE(Shown(info->_slotArtifactOptions[0].Get()));
  EXPECT_FALSE(Shown(info->_slotArtifactOptions[1].Get()));

  UIManager::CloseWindow<UIPopup_ItemTooltip_New>(false);
  TapCell(w, 1008);
  ASSERT_TRUE(Tooltip());
  EXPECT_EQ(basic->_itemIcon->ItemData()->Uid(), 61u);
  EXPECT_EQ(Text(basic->_txtString2.Get()), "");
  // Back to plain white. An artifact's colour left behind here would tint whatever text the next
  // item puts on this line.
  EXPECT_EQ(basic->_txtString2->color(), engine::Color(1, 1, 1, 1));
  for (const auto& line : info->_slotArtifactOptions) EXPECT_FALSE(Shown(line.Get())) << "not an artefact";
}

// A consumable that casts a skill lists the skill's effects, one number for
// a range whose ends agree (the template cut at "~"), and its description names the skill's duration.
TEST_F(ui_screens_items, ASkillConsumableListsItsEffectsAndItsDuration) {
  Arrange({Item(71, 2004, 3)});
  auto* w = OpenInventory();
  ASSERT_TRUE(w);
  ClickTab(w, 0);
  TapCell(w, 2004);
  auto* t = Tooltip();
  ASSERT_TRUE(t);
  auto* info = t->Info()->_groupInfo.Get();
  ASSERT_GE(info->_slotBasicOptions.size(), 3u);
  // The effect runs from 15 to 15, so a single number is shown. The next one, with different ends,
  // keeps both as 10 - 20.
  EXPECT_EQ(Text(info->_slotBasicOptions[0]->_txtItemOption.Get()), "ATK 15");
  EXPECT_EQ(Text(info->_slotBasicOptions[1]->_txtItemOption.Get()), "ATK 10 - 20");
  EXPECT_TRUE(Shown(info->_slotBasicOptions[1].Get()));
  // Two effects fill two lines; the third belongs to the pane and has to stay hidden.
  EXPECT_FALSE(Shown(info->_slotBasicOptions[2].Get()));
  const std::string description = t->Info()->_groupRestriction->Description();
  // A find that may match at position 0 alone, in other words a test that the text starts with
  // this key. What follows the bar is the argument.
  EXPECT_EQ(description.rfind("DESC_2004|", 0), 0u) << description;
  EXPECT_GT(description.size(), std::string("DESC_2004|").size()) << "the duration fills the argument";
}

// The set line counts the hero's worn pieces of the item's set against its
// kinds of piece, and its button opens the set sub tooltip; a random box
// whose odds are public offers them and no set line.
TEST_F(ui_screens_items, TheSetLineCountsWornPiecesAndARandomBoxOffersItsOdds) {
  Arrange({Item(13, 1003), Item(72, 2005)}, Item(22, 1011));
  auto* w = OpenInventory();
  ASSERT_TRUE(w);
  TapCell(w, 1003);
  auto* t = Tooltip();
  ASSERT_TRUE(t);
  auto* group = t->Info()->_groupRestriction.Get();
  ASSERT_TRUE(Shown(group->_btnItemSetEffect.Get()));
  // One piece is worn, the belt 1011, out of two kinds in the set. The ring on show lies in the
  // bag and does not count.
  EXPECT_EQ(Text(group->_txtItemSetEffect.Get()), "UI_ITEM_SET_COUNT|1|2") << "the belt of the ring and belt set";
  ASSERT_EQ(group->ItemSetEffectList().size(), 1u);
  EXPECT_EQ(group->ItemSetEffectList()[0]->Uid(), 22u);
  EXPECT_FALSE(Shown(group->_btnProbability.Get()));
  EXPECT_FALSE(Shown(group->_btnCraft.Get())) << "no recipe uses the ring";
  EXPECT_FALSE(Shown(group->_btnAuction.Get())) << "the auction is no content here";
  EXPECT_FALSE(Shown(t->Info()->_setItemTooltip.Get()));
  Tap(group->_btnItemSetEffect.Get());
  auto* set = t->Info()->_setItemTooltip.Get();
  ASSERT_TRUE(Shown(set));
  // A row per slot type (ring, then belt), the worn belt highlighted.
  ASSERT_EQ(set->Rows().size(), 2u);
  // Collects the texts of a row's name lines, since a slot type may offer several pieces of the
  // set.
  const auto names = [](UISlot_SetItemInfo* row) {
    std::vector<std::string> out;
    for (auto* line : row->NameLines()) out.push_back(line->text());
    return out;
  };
  EXPECT_EQ(names(set->Rows()[0].Get()), (std::vector<std::string>{"NAME_1003"}));
  EXPECT_EQ(set->Rows()[0]->NameLines()[0]->color(), UISettings::SET_ITEM_TOOLTIP_COLOR_NO_EQUIP());
  EXPECT_EQ(names(set->Rows()[1].Get()), (std::vector<std::string>{"NAME_1011"}));
  EXPECT_EQ(set->Rows()[1]->NameLines()[0]->color(), UISettings::SET_ITEM_TOOLTIP_COLOR_EQUIPED());
  // Step 1 (two effects, reached with one piece worn), step 2 (its first
  // effect NONE: the second without a step label, not reached). The template
  // line is copied for the lines beyond it, in step order.
  ASSERT_EQ(set->_txtSubs.size(), 3u);
  // Each row is the step's label, the effect and whether it is reached. Only the first line of
  // step 1 carries the label; the second line leaves it empty.
  const struct {
    const char* step;
    const char* desc;
    bool reached;
  } lines[] = {{"UI_POPUP_ITEM_SET_NUMBER", "UI_ITEM_MINER_ABILITY_MHP_IN", true},
               {"", "UI_ITEM_MINER_ABILITY_MHP_IN_RATE", true},
               {"", "UI_ITEM_MINER_ABILITY_MHP_DE", false}};
  for (size_t i = 0; i < 3; ++i) {
    auto* line = set->_txtSubs[i].Get();
    EXPECT_TRUE(Shown(line)) << i;
    EXPECT_EQ(Text(line->_setIndex.Get()), lines[i].step) << i;
    EXPECT_EQ(Text(line->_desc.Get()), lines[i].desc) << i;
    EXPECT_EQ(line->_desc->color(), lines[i].reached ? UISettings::SET_ITEM_TOOLTIP_COLOR_EQUIPED_ABILITY()
                                                     : UISettings::SET_ITEM_TOOLTIP_COLOR_NO_EQUIP_ABILITY())
        << i;
    // Copied lines must stand directly after one another among their siblings, because that order
    // decides where the layout puts them. A copy added at the end would break the step order on
    // screen.
    if (i > 0) {
      EXPECT_EQ(line->transform()->GetSiblingIndex(), set->_txtSubs[i - 1]->transform()->GetSiblingIndex() + 1);
    }
  }
  Tap(set->_btnClose.Get());
  EXPECT_FALSE(Shown(set));
  // Closing also drops the rows, so the next set starts from none instead of adding to the old
  // ones.
  EXPECT_TRUE(set->Rows().empty());

  UIManager::CloseWindow<UIPopup_ItemTooltip_New>(false);
  // Back to the tab that lists everything, in which the box appears.
  ClickTab(w, 0);
  TapCell(w, 2005);
  ASSERT_TRUE(Tooltip());
  EXPECT_TRUE(Shown(group->_btnProbability.Get()));
  // The group has just shown the ring's set line, so the box must hide it as well as bring up its
  // own button.
  EXPECT_FALSE(Shown(group->_btnItemSetEffect.Get()));
}

// Refine abilities unlock at step 6. Below that the pane previews the step 6 values in an inactive
// form, and without data for that step it shows no line.
TEST_F(ui_screens_items, RefineLinesBelowSixShowTheStepSixValuesInactiveAndMissingStepsHide) {
  DefaultBag();
  // A +3 weapon shown from the tables: its refine line reads step 6.
  UIManager::OpenWindow<UIPopup_ItemTooltip_New>(engine::AnyList{engine::Any(cItemData::WithRefine(1005, 1, 3))});
  Tick(3);
  auto* t = Tooltip();
  ASSERT_TRUE(t);
  auto* info = t->Info()->_groupInfo.Get();
  ASSERT_GE(info->_slotUpgradeOptions.size(), 2u);
  auto* line = info->_slotUpgradeOptions[0].Get();
  ASSERT_TRUE(Shown(line));
  // The key is the inactive form of the ability, as the weapon is at step 3. UpgradeVal beside it
  // gives the step at which the line becomes active.
  EXPECT_EQ(Text(line->_txtItemOption.Get()), "UI_DEACTIV_REIN_ABILITY_MHP_IN");
  EXPECT_EQ(line->UpgradeVal(), 6) << "the line keeps the step it unlocks at";
  EXPECT_FALSE(Shown(info->_slotUpgradeOptions[1].Get())) << "an empty ability key leaves its line hidden";
  // Refine data without a step-6 record: no refine lines.
  t->Open(engine::AnyList{engine::Any(cItemData::WithRefine(1006, 1, 3))});
  Tick(3);
  for (const auto& l : info->_slotUpgradeOptions) EXPECT_FALSE(Shown(l.Get()));
}

}  // namespace
}  // namespace screentest
