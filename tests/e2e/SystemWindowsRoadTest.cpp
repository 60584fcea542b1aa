// The system windows of the booted client on the field, against the local
// server set: the field menu's quit asks first and its cancel keeps the game
// running; a leader standing below the low-HP share at the field's first
// showing has the warning drawn over the field; a service notice from the
// chat hub runs along the top of the field, and the system's ticker after
// it scrolls across and stays until it has passed; that wounded leader's tap on
// the HUD's HP potion, or on a quick slot the bag gave the potion, uses one
// potion of the bag at the game server, a potion with a cool-down holds the
// next tap until it ends, and a swipe down the HP potion turns its automatic
// use on.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "apps/vorn-client/PressPhases.h"
#include "engine/input/InputDevices.h"
#include "engine/Transform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UITestDriver.h"
#include "framework/Utils.h"
#include "tests/fixtures/peers/set/Scenario.h"
#include "tables/TableManager.h"
#include "tests/e2e/PopupSteps.h"
#include "tests/e2e/ScreenRoad.h"
#include "ui/framework/UIPopup_Common.h"
#include "ui/framework/UISystem_NoticeMessage.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/hud/control/UIEntry_ControlGroup.h"
#include "ui/hud/skills/UIEntry_ControlPotion.h"
#include "ui/hud/skills/UIEntry_MainQuickSlot.h"
#include "ui/framework/UIInventoryQuickSlot.h"
#include "ui/framework/UISlot_ItemIcon.h"
#include "ui/screens/items/inventory/UIPopup_InventoryMain_New.h"
#include "ui/screens/items/tooltip/UIPopup_ItemTooltip_New.h"
#include "state/DataManager.h"
#include "state/cItemData.h"
#include "state/cQuickSlotData.h"
#include "ui/hud/panel/RunMainMenuRules.h"
#include "ui/screens/death/UIPanel_Emergency.h"

namespace {

using vorn::client::LabelText;
using vorn::client::Live;
using vorn::e2e::ShownWindow;

TEST(e2e_system, TheFieldMenusQuitAsksFirstAndItsCancelKeepsTheGame) {
  vorn::e2e::PopupSteps road;
  std::string title;
  bool quitAfterCancel = true;
  road.FromMenu<VORN::UIPopup_EndGame>(VORN::runmain::eMenuButton::ExitGame, "the quit question");
  road.Then("the question's title", [&](double) {
    auto* ask = ShownWindow<VORN::UIPopup_EndGame>();
    return ask && !(title = LabelText(ask->_txtTitle.Get())).empty();
  });
  road.Close<VORN::UIPopup_EndGame>("the question cancelled",
                                    [](VORN::UIPopup_EndGame& w) { return w._btnAnswers[0].Get(); });
  road.Then("the game still running", [&](double) {
    quitAfterCancel = Arvelin::Utils::App::IsQuit;
    return true;
  });
  vorn::e2e::ScreenRoad quit{.scenario = "field-team", .content = VORN_CLIENT_CONTENT};
  const vorn::e2e::RoadRun run = quit.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(quit.Done(run, road, road.Last())) << quit.Story(run, road);
  EXPECT_EQ(title, VORN::TableManager::GetLocalizeString("UI_GAME_QUIT_TITLE"));
  EXPECT_FALSE(quitAfterCancel);
}

TEST(e2e_system, ALeaderBelowTheLowHpShareHasTheWarningDrawnOverTheField) {
  vorn::e2e::PopupSteps road;
  bool effectShown = false;
  road.Then("the low-HP warning over the field", [&](double) {
    auto* warning = ShownWindow<VORN::UISystem_Emergency>();
    effectShown = warning && Live(warning->_effect.Get());
    return effectShown;
  });
  vorn::e2e::ScreenRoad low{.scenario = "low-hp", .content = VORN_CLIENT_CONTENT, .phaseLimit = 30};
  const vorn::e2e::RoadRun run = low.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(low.Done(run, road, road.Last())) << low.Story(run, road);
  EXPECT_TRUE(effectShown);
}

// The wounded leader's field with the bag of the item road (five HP
// potions among it); the game server takes a potion's use.
// `more` joins the bag.
std::string WoundedWithPotions(const nlohmann::json& more = nlohmann::json::array()) {
  std::ifstream in(vorn::test::Scenario::Directory() + "/items.json");
  const nlohmann::json items = nlohmann::json::parse(in);
  nlohmann::json doc = {{"base", "low-hp"},
                        {"servers", {{"game", {{"ItemUse", {{{"reply", {{"Result", "SUCCESS"}}}}}}}}}},
                        {"items", items["items"]}};
  for (const auto& entry : more) doc["items"]["game"]["bag"].push_back(entry);
  return doc.dump();
}

// The HUD's HP potion slot, once the field shows.
VORN::UISlot_ControlPotionSlot* HudHpPotion() {
  auto* hud = ShownWindow<VORN::UIPanel_RunMain>();
  VORN::UIEntry_ControlPotion* potions = hud ? hud->_controlPotion.Get() : nullptr;
  return potions ? potions->GetItemSlot(VORN::eNetItemSubType::HP_POTION) : nullptr;
}

std::vector<std::string> ItemUsesHeard(const vorn::e2e::RoadRun& run) {
  std::vector<std::string> uses;
  for (const auto& e : run.peerEntries)
    if (e.server == "game" && e.request == "ItemUse") uses.push_back(e.fields);
  return uses;
}

// A moment after the slot `find` gives has shown (at `shownAt`), as a
// player's finger comes, one tap on it; then a second for the server's answer.
template <class Find>
void OneTapOnThePotion(vorn::e2e::PopupSteps& road, const char* what, Find find, const double& shownAt) {
  auto tappedAt = std::make_shared<double>(-1);
  road.Then(what, [find, &shownAt, tappedAt](double now) {
    auto* slot = find();
    if (!slot || now < shownAt + 1.0 || !vorn::client::Tap(slot->_btnSelect.Get())) return false;
    *tappedAt = now;
    return true;
  });
  road.Then("the server's answer", [tappedAt](double now) { return now > *tappedAt + 1.0; });
}

// The wounded field's road, for up to half a minute a phase.
vorn::e2e::ScreenRoad WoundedRoad(double after = 0) {
  return {.scenario = "low-hp-potions", .json = WoundedWithPotions(), .content = VORN_CLIENT_CONTENT,
          .phaseLimit = 30, .after = after};
}

// The game server heard one use of one HP potion.
void ExpectOnePotionUsed(const vorn::e2e::RoadRun& run) {
  const std::vector<std::string> uses = ItemUsesHeard(run);
  ASSERT_EQ(uses.size(), 1u) << run.peers;
  EXPECT_NE(uses[0].find("ItemIdx: 2101, ItemCnt: 1"), std::string::npos) << uses[0];
}

TEST(e2e_system, AWoundedLeadersTapOnTheHudsHpPotionUsesOnePotionAtTheGameServer) {
  vorn::e2e::PopupSteps road;
  int64_t heldBefore = 0;
  double shownAt = -1;
  road.Then("the HP potion on the HUD, held in the bag", [&](double now) {
    VORN::UISlot_ControlPotionSlot* slot = HudHpPotion();
    if (!slot || slot->StackCount() <= 0 || !slot->_btnSelect) return false;
    heldBefore = slot->StackCount();
    shownAt = now;
    return true;
  });
  OneTapOnThePotion(road, "one tap on the potion", HudHpPotion, shownAt);
  vorn::e2e::ScreenRoad wounded = WoundedRoad();
  const vorn::e2e::RoadRun run = wounded.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(wounded.Done(run, road, road.Last())) << wounded.Story(run, road);
  EXPECT_EQ(heldBefore, 5);
  ExpectOnePotionUsed(run);
}

// The potion the server takes heals the wounded leader to full: the warning
// drawn over the field goes with the danger.
TEST(e2e_system, TheLowHpWarningGoesOnceAPotionHealsTheLeaderAboveTheShare) {
  vorn::e2e::PopupSteps road;
  const auto warning = [] {
    auto* w = ShownWindow<VORN::UISystem_Emergency>();
    return w && Live(w->_effect.Get());
  };
  double shownAt = -1;
  road.Then("the low-HP warning and the HUD's HP potion", [&](double now) {
    VORN::UISlot_ControlPotionSlot* slot = HudHpPotion();
    if (!warning() || !slot || slot->StackCount() <= 0 || !slot->_btnSelect) return false;
    shownAt = now;
    return true;
  });
  OneTapOnThePotion(road, "one tap on the potion", HudHpPotion, shownAt);
  road.Then("the warning gone", [&](double) { return !warning(); });
  nlohmann::json doc = nlohmann::json::parse(WoundedWithPotions());
  doc["servers"]["game"]["ItemUse"][0]["pushes"] = nlohmann::json::array(
      {{{"push", "NtfyUpdateHpList"}, {"message", {{"List", {{{"ActorId", 1}, {"Hp", 800}, {"MaxHp", 800}}}}}}}});
  vorn::e2e::ScreenRoad healed{
      .scenario = "low-hp-healed", .json = doc.dump(), .content = VORN_CLIENT_CONTENT, .phaseLimit = 30};
  const vorn::e2e::RoadRun run = healed.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(healed.Done(run, road, road.Last())) << healed.Story(run, road);
  ExpectOnePotionUsed(run);
}

// The HP potion as a potion that casts its heal with a ten-second cool-down:
// after the server takes the tap's use, the slot's cool-down gauge stays and
// drains, a tap while it runs sends nothing, and the gauge goes at its end.
TEST(e2e_system, AnHpPotionsUseStartsItsCoolDownOnTheHudSlotWhichHoldsTheNextTapUntilItEnds) {
  vorn::e2e::PopupSteps road;
  double shownAt = -1;
  road.Then("the HP potion on the HUD, held in the bag", [&](double now) {
    VORN::UISlot_ControlPotionSlot* slot = HudHpPotion();
    if (!slot || slot->StackCount() <= 0 || !Live(slot->_btnSelect.Get())) return false;
    shownAt = now;
    return true;
  });
  OneTapOnThePotion(road, "one tap on the potion", HudHpPotion, shownAt);
  std::vector<float> drained;
  double coolingSince = -1;
  road.Then("the gauge draining", [&](double now) {
    VORN::UISlot_ControlPotionSlot* slot = HudHpPotion();
    if (!slot || !slot->_coolTime || !slot->_coolTime->activeInHierarchy() || !slot->_sldCoolTime) return false;
    if (coolingSince < 0) coolingSince = now;
    drained.push_back(slot->_sldCoolTime->value());
    return now > coolingSince + 3.0;
  });
  road.Then("a tap while it cools", [&](double) {
    VORN::UISlot_ControlPotionSlot* slot = HudHpPotion();
    return slot && vorn::client::Tap(slot->_btnSelect.Get());
  });
  double goneAt = -1;
  road.Then("the gauge gone at the cool-down's end", [&](double now) {
    VORN::UISlot_ControlPotionSlot* slot = HudHpPotion();
    if (!slot || (slot->_coolTime && slot->_coolTime->activeInHierarchy())) return false;
    goneAt = now;
    return true;
  });
  nlohmann::json doc = nlohmann::json::parse(WoundedWithPotions());
  doc["patch"] = "potion-cooldown";
  vorn::e2e::ScreenRoad wounded{
      .scenario = "low-hp-potion-cooldown", .json = doc.dump(), .content = VORN_CLIENT_CONTENT, .phaseLimit = 30};
  const vorn::e2e::RoadRun run = wounded.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(wounded.Done(run, road, road.Last())) << wounded.Story(run, road);
  ExpectOnePotionUsed(run);
  ASSERT_GE(drained.size(), 2u);
  EXPECT_LT(drained.back(), drained.front()) << ::testing::PrintToString(drained);
  EXPECT_GT(drained.back(), 0.0f);
  EXPECT_GT(goneAt, coolingSince + 6.0) << "the gauge stays its ten seconds";
}

// A finger drawn down the HP potion and let go below it (no tap) turns its
// automatic use on: the slot shows its automatic mark and sits lower, in its
// automatic place; the tap's use is not sent.
TEST(e2e_system, ASwipeDownTheHpPotionTurnsItsAutomaticUseOn) {
  vorn::e2e::PopupSteps road;
  double shownAt = -1;
  float placedAt = 0, movedTo = 0;
  bool marked = false;
  road.Then("the HP potion on the HUD, held in the bag", [&](double now) {
    VORN::UISlot_ControlPotionSlot* slot = HudHpPotion();
    if (!slot || slot->StackCount() <= 0 || !vorn::client::Live(slot->_btnSelect.Get()) || !slot->Rect()) return false;
    shownAt = now;
    placedAt = slot->Rect()->anchoredPosition().y;
    return true;
  });
  road.Then("a swipe down the potion", [&](double now) {
    VORN::UISlot_ControlPotionSlot* slot = HudHpPotion();
    if (!slot || now < shownAt + 1.0) return false;
    engine::UITestDriver::Drag(slot->_btnSelect->gameObject(), {0.0f, -60.0f});
    return true;
  });
  road.Then("the potion's automatic mark", [&](double) {
    VORN::UISlot_ControlPotionSlot* slot = HudHpPotion();
    marked = slot && slot->_autoUsing && slot->_autoUsing->activeSelf();
    if (marked && slot->Rect()) movedTo = slot->Rect()->anchoredPosition().y;
    return marked;
  });
  vorn::e2e::ScreenRoad wounded = WoundedRoad(2);
  const vorn::e2e::RoadRun run = wounded.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(wounded.Done(run, road, road.Last())) << wounded.Story(run, road);
  EXPECT_TRUE(marked);
  EXPECT_LT(movedTo, placedAt) << "the automatic place is below the slot's own";
  EXPECT_TRUE(ItemUsesHeard(run).empty()) << run.peers;
}

// With a stronger potion in the bag beside the plain one, a finger held on
// the HUD's HP potion brings up the potions it can change to; slid onto the
// stronger one and let go there, the slot takes it (its count shows that
// potion's stack) and the offers go; slid onto it and off again before the
// finger lifts, the slot keeps its own. The release is no tap, so nothing is
// used.
TEST(e2e_system, HoldingTheHpPotionAndSlidingOntoAnOfferChangesTheSlotsPotion) {
  constexpr int64_t kPlain = 2101, kStronger = 2102;
  struct Case {
    const char* name;
    bool slidOff;      // on past the offer before the finger lifts
    int64_t potion;    // the slot's potion after
    const char* count;  // its count shown
  };
  for (const Case& c : {Case{"lifted on the stronger offer", false, kStronger, "3"},
                        Case{"slid off the offer before lifting", true, kPlain, "5"}}) {
    SCOPED_TRACE(c.name);
    vorn::e2e::PopupSteps road;
    double shownAt = -1;
    bool offered = false;
    road.Then("the HP potion on the HUD, held in the bag", [&](double now) {
      VORN::UISlot_ControlPotionSlot* slot = HudHpPotion();
      if (!slot || slot->StackCount() <= 0 || !Live(slot->_btnSelect.Get()) || slot->_potionChangeSlots.size() < 2)
        return false;
      shownAt = now;
      return true;
    });
    double downAt = -1;
    road.Then("a finger down on the potion", [&](double now) {
      VORN::UISlot_ControlPotionSlot* slot = HudHpPotion();
      VORN::UISlot_ControlPotionChangeSlot* offer = slot ? slot->_potionChangeSlots[1].Get() : nullptr;
      if (!offer || offer->_itemIndex != kStronger || now < shownAt + 1.0) return false;
      if (!engine::UITestDriver::TouchDown(slot->_btnSelect->gameObject())) return false;
      downAt = now;
      return true;
    });
    road.Then("the offers shown while it is held", [&](double now) {
      VORN::UISlot_ControlPotionSlot* slot = HudHpPotion();
      offered = slot && Live(slot->_potionChangeSlots[1].Get());
      return offered || now > downAt + 3;
    });
    double liftedAt = -1;
    road.Then("the finger slid onto the stronger offer and lifted", [&](double now) {
      VORN::UISlot_ControlPotionSlot* slot = HudHpPotion();
      if (!slot) return false;
      const engine::Vector2 offer = engine::UITestDriver::ScreenCenter(slot->_potionChangeSlots[1]->gameObject());
      engine::EventSystem::PointerMove(offer);
      // On past the offer, away from the slot: a release on the slot is its tap.
      if (c.slidOff)
        engine::EventSystem::PointerMove(offer * 2.0f - engine::UITestDriver::ScreenCenter(slot->_btnSelect->gameObject()));
      engine::UITestDriver::TouchUp();
      liftedAt = now;
      return true;
    });
    std::string count;
    int64_t potion = 0;
    bool offersGone = false;
    road.Then("a moment after the finger lifted", [&](double now) {
      VORN::UISlot_ControlPotionSlot* slot = HudHpPotion();
      if (!slot || now < liftedAt + 1.0) return false;
      potion = slot->TableIndex();
      count = LabelText(slot->_txtCount.Get());
      offersGone = !Live(slot->_potionChangeSlots[0].Get()) && !Live(slot->_potionChangeSlots[1].Get());
      return true;
    });
    vorn::e2e::ScreenRoad wounded{.scenario = "low-hp-potion-change",
                                  .json = WoundedWithPotions({{{"uid", 8000101}, {"item", kStronger}, {"stack", 3}}}),
                                  .content = VORN_CLIENT_CONTENT,
                                  .phaseLimit = 30};
    const vorn::e2e::RoadRun run = wounded.Play(road, [&](double now) { return road.Step(now); });
    ASSERT_TRUE(wounded.Done(run, road, road.Last())) << wounded.Story(run, road);
    EXPECT_TRUE(offered);
    EXPECT_EQ(potion, c.potion);
    EXPECT_EQ(count, c.count) << "the slot's potion's stack";
    EXPECT_TRUE(offersGone) << "the offers go at the release";
    EXPECT_TRUE(ItemUsesHeard(run).empty()) << "a release on an offer is no tap\n" << run.peers;
  }
}

// The quick-slot bar's potion button opens its HP potion picker, which
// offers the potions of a healing strength with the bag's count of each and
// the bag's total; the stronger one's tap closes the picker and puts it on
// the bar's HP potion slot, where the automatic use takes it from.
TEST(e2e_system, TheQuickSlotBarsPotionPickerPutsThePickedHpPotionOnItsSlot) {
  vorn::e2e::PopupSteps road;
  constexpr int64_t kStronger = 2102;
  const auto bar = []() -> VORN::UIEntry_MainQuickSlot* {
    auto* hud = ShownWindow<VORN::UIPanel_RunMain>();
    VORN::UIEntry_ControlGroup* control = hud ? hud->_controlGroupUI.Get() : nullptr;
    return control ? control->_quickSlot.Get() : nullptr;
  };
  int64_t before = 0;
  std::string offeredCount, total;
  // The bar starts with its picker put away.
  road.Then("the bar with its picker shut", [&](double) {
    VORN::UIEntry_MainQuickSlot* b = bar();
    return b && b->_quickPotionSlot && Live(b->_btnQuickPotionSlot.Get()) && !b->_quickPotionSlot->activeInHierarchy();
  });
  road.Then("the picker opened from the bar's potion button", [&](double now) {
    VORN::UIEntry_MainQuickSlot* b = bar();
    if (!b || !b->_hpPotionItem || b->_btnHpPotions.empty() || !b->_btnHpPotions[0]) return false;
    if (b->_quickPotionSlot->activeInHierarchy()) {
      if (!Live(b->_btnHpPotions[0].Get())) return false;
      offeredCount = LabelText(b->_txtHpPotionCounts[0].Get());
      total = LabelText(b->_txtTotalHpPotionCount.Get());
      return true;
    }
    before = b->_hpPotionItem->ItemIndex();
    road.Tapped(b->_btnQuickPotionSlot.Get(), now);
    return false;
  });
  bool closed = false;
  road.Then("the stronger potion picked", [&](double now) {
    VORN::UIEntry_MainQuickSlot* b = bar();
    if (!b) return false;
    if (b->_hpPotionItem->ItemIndex() == kStronger) {
      closed = !b->_quickPotionSlot->activeInHierarchy();
      return true;
    }
    road.Tapped(b->_btnHpPotions[0].Get(), now);
    return false;
  });
  vorn::e2e::ScreenRoad wounded{.scenario = "low-hp-potion-pick",
                                .json = WoundedWithPotions({{{"uid", 8000101}, {"item", kStronger}, {"stack", 3}}}),
                                .content = VORN_CLIENT_CONTENT,
                                .phaseLimit = 30};
  const vorn::e2e::RoadRun run = wounded.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(wounded.Done(run, road, road.Last())) << wounded.Story(run, road);
  EXPECT_NE(before, kStronger) << "the bar starts on the plain potion";
  EXPECT_EQ(offeredCount, "3") << "the stronger potion's stack";
  EXPECT_EQ(total.substr(0, total.find('/')), "8") << "all HP potions of the bag: " << total;
  EXPECT_TRUE(closed) << "the pick closes the picker";
  EXPECT_EQ(VORN::DataManager::inst()->QuickSlotData().HpPosionIndex(), kStronger);
}

// In the open bag's quick-slot mode, `item`'s cell picked, its tooltip put
// away, then quick slot `slot` of the first page: the slot holds the item.
void PutOnAQuickSlotFromTheBag(vorn::e2e::PopupSteps& road, int64_t item, int32_t slot) {
  const auto bagSlot = [slot]() -> VORN::UISlot_InventoryQuickSlotItem* {
    auto* bag = ShownWindow<VORN::UIPopup_InventoryMain_New>();
    VORN::UIEntry_InventoryQuickSlot* slots = bag ? bag->_quickSlot.Get() : nullptr;
    VORN::UISlot_InventoryQuickSlot* page = slots ? slots->Page(0) : nullptr;
    return page ? page->_itemSlots[static_cast<size_t>(slot)].Get() : nullptr;
  };
  road.Then("the bag's quick-slot mode", [&road](double now) {
    auto* bag = ShownWindow<VORN::UIPopup_InventoryMain_New>();
    if (!bag || !bag->_quickSlot || !bag->_groupInven) return false;
    if (bag->_quickSlot->gameObject()->activeInHierarchy()) return true;
    road.Tapped(bag->_groupInven->BtnQuickSlot(), now);
    return false;
  });
  road.Then("item " + std::to_string(item) + "'s cell picked for a slot", [&road, bagSlot, item](double now) {
    auto* bag = ShownWindow<VORN::UIPopup_InventoryMain_New>();
    VORN::UISlot_InventoryQuickSlotItem* cell = bagSlot();
    if (!bag || !bag->_groupList || !cell) return false;
    if (cell->_selectNoti && cell->_selectNoti->gameObject()->activeSelf()) return true;
    VORN::UISlot_ItemIcon* icon = bag->_groupList->GetViewItem(item, true);
    if (icon) {
      road.Tapped(icon->BtnSelect(), now);
      return false;
    }
    // Beyond the cells shown: the consumables' tab brings it up.
    for (const auto& tab : bag->_groupList->Tabs())
      if (tab._filterType == VORN::eInventoryFilterType::CONSUME && tab._mainTglTap && !tab._mainTglTap->isOn())
        road.Tapped(tab._mainTglTap.Get(), now);
    return false;
  });
  road.Shut<VORN::UIPopup_ItemTooltip_New>("the item's tooltip put away");
  road.Then("quick slot " + std::to_string(slot) + " holding item " + std::to_string(item),
            [&road, bagSlot, item, slot](double now) {
              VORN::DataManager* dm = VORN::DataManager::inst();
              if (dm && dm->QuickSlotData().GetQuickSlotDataItemIndex(0, slot) == item) return true;
              if (VORN::UISlot_InventoryQuickSlotItem* cell = bagSlot()) road.Tapped(cell->_btnSelect.Get(), now);
              return false;
            });
}

// The field's quick slot `slot` of the page shown.
VORN::UISlot_MainQuickSlotItem* HudQuickSlot(int32_t slot) {
  auto* hud = ShownWindow<VORN::UIPanel_RunMain>();
  VORN::UIEntry_ControlGroup* control = hud ? hud->_controlGroupUI.Get() : nullptr;
  VORN::UIEntry_MainQuickSlot* bar = control ? control->_quickSlot.Get() : nullptr;
  VORN::UISlot_MainQuickSlot* page = bar ? bar->CurQuickSlot() : nullptr;
  return page && page->_itemSlots.size() > static_cast<size_t>(slot) ? page->_itemSlots[static_cast<size_t>(slot)].Get()
                                                                      : nullptr;
}

// The bag's quick-slot mode puts the potion on a quick slot (its cell
// picked, its tooltip put away, then the slot); back on the field that
// quick slot's tap, or the keyboard's key of that slot (F5 the first),
// uses one potion at the game server.
void PutAPotionOnAQuickSlotAndUseIt(bool byHotKey) {
  vorn::e2e::PopupSteps road;
  constexpr int64_t kPotion = 2101;
  // A slot other than the page's last: each of the four takes its own press.
  constexpr int32_t kSlot = 1;
  road.FromMenu<VORN::UIPopup_InventoryMain_New>(VORN::runmain::eMenuButton::InventoryMain, "the bag");
  PutOnAQuickSlotFromTheBag(road, kPotion, kSlot);
  road.Shut<VORN::UIPopup_InventoryMain_New>("the bag shut");
  double shownAt = -1;
  const auto hudSlot = [] { return HudQuickSlot(kSlot); };
  road.Then("the potion on the field's quick slot", [&](double now) {
    VORN::UISlot_MainQuickSlotItem* slot = hudSlot();
    if (!slot || slot->ItemIndex() != kPotion || !vorn::client::Live(slot->_btnSelect.Get())) return false;
    shownAt = now;
    return true;
  });
  double pressedAt = -1;  // read by steps that run after this block
  if (byHotKey) {
    const auto key = static_cast<engine::KeyCode>(static_cast<int32_t>(engine::KeyCode::F5) + kSlot);
    const auto send = [](engine::input::DeviceEvent::Type type) {
      engine::input::InputDevices::QueueEvent({type, 0, false, key, {}});
    };
    road.Then("the quick slot's key pressed", [&, send](double now) {
      if (now < shownAt + 1.0) return false;
      send(engine::input::DeviceEvent::Type::KeyDown);
      pressedAt = now;
      return true;
    });
    road.Then("the key let go", [send](double) {
      send(engine::input::DeviceEvent::Type::KeyUp);
      return true;
    });
    road.Then("the server's answer", [&](double now) { return now > pressedAt + 1.0; });
  } else {
    OneTapOnThePotion(road, "one tap on the quick slot", hudSlot, shownAt);
  }
  vorn::e2e::ScreenRoad wounded = WoundedRoad();
  const vorn::e2e::RoadRun run = wounded.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(wounded.Done(run, road, road.Last())) << wounded.Story(run, road);
  ExpectOnePotionUsed(run);
}

TEST(e2e_system, APotionPutOnAQuickSlotFromTheBagIsUsedByTheQuickSlotsTapOrItsKey) {
  for (const bool byHotKey : {false, true}) {
    SCOPED_TRACE(byHotKey ? "the slot's key" : "a tap on the slot");
    PutAPotionOnAQuickSlotAndUseIt(byHotKey);
  }
}

// The game server keeps its answer to a quick slot's use: the bar takes no
// second use while one waits, and lets the next tap through two seconds on.
TEST(e2e_system, AQuickSlotUseTheServerNeverAnswersHoldsTheBarForTwoSeconds) {
  vorn::e2e::PopupSteps road;
  constexpr int64_t kPotion = 2101;
  constexpr int32_t kSlot = 1;
  road.FromMenu<VORN::UIPopup_InventoryMain_New>(VORN::runmain::eMenuButton::InventoryMain, "the bag");
  PutOnAQuickSlotFromTheBag(road, kPotion, kSlot);
  road.Shut<VORN::UIPopup_InventoryMain_New>("the bag shut");
  double shownAt = -1;
  road.Then("the potion on the field's quick slot", [&](double now) {
    VORN::UISlot_MainQuickSlotItem* slot = HudQuickSlot(kSlot);
    if (!slot || slot->ItemIndex() != kPotion || !Live(slot->_btnSelect.Get())) return false;
    shownAt = now;
    return true;
  });
  // A tap on the slot at `after` seconds from the first.
  double firstAt = -1;
  const auto tapAt = [&](double after) {
    return [&, after](double now) {
      if (now < (firstAt < 0 ? shownAt + 1.0 : firstAt + after)) return false;
      VORN::UISlot_MainQuickSlotItem* slot = HudQuickSlot(kSlot);
      if (!slot || !vorn::client::Tap(slot->_btnSelect.Get())) return false;
      if (firstAt < 0) firstAt = now;
      return true;
    };
  };
  road.Then("the first tap", tapAt(0));
  road.Then("a tap while it waits", tapAt(1.0));
  road.Then("a tap two seconds on", tapAt(2.5));
  road.Then("the server's answer", [&](double now) { return now > firstAt + 3.5; });
  nlohmann::json doc = nlohmann::json::parse(WoundedWithPotions());
  doc["servers"]["game"]["ItemUse"] = nlohmann::json::array({{{"fault", "Silent"}}, {{"reply", {{"Result", "SUCCESS"}}}}});
  vorn::e2e::ScreenRoad wounded{.scenario = "low-hp-potions-silent", .json = doc.dump(), .content = VORN_CLIENT_CONTENT,
                                .phaseLimit = 30};
  const vorn::e2e::RoadRun run = wounded.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(wounded.Done(run, road, road.Last())) << wounded.Story(run, road);
  std::vector<double> uses;
  for (const auto& e : run.peerEntries)
    if (e.server == "game" && e.request == "ItemUse") uses.push_back(e.time);
  ASSERT_EQ(uses.size(), 2u) << "the first, then the one two seconds on\n" << run.peers;
  EXPECT_GT(uses[1] - uses[0], 2.0) << run.peers;
}

// Two buff items of one and the same buff, put on two quick slots from the
// bag: a finger drawn down the first turns its automatic use on (its mark
// shows, the choice is kept); drawn down the second, the same buff already
// used automatically is refused with its message and the second stays off;
// drawn up the first, its automatic use goes off again.
TEST(e2e_system, ASwipeDownABuffsQuickSlotTurnsItsAutomaticUseOnOnceABuff) {
  vorn::e2e::PopupSteps road;
  constexpr int64_t kFirst = 2451, kSecond = 2452;
  road.FromMenu<VORN::UIPopup_InventoryMain_New>(VORN::runmain::eMenuButton::InventoryMain, "the bag");
  PutOnAQuickSlotFromTheBag(road, kFirst, 0);
  PutOnAQuickSlotFromTheBag(road, kSecond, 1);
  road.Shut<VORN::UIPopup_InventoryMain_New>("the bag shut");
  double shownAt = -1;
  road.Then("both buffs on the field's quick slots", [&](double now) {
    VORN::UISlot_MainQuickSlotItem* first = HudQuickSlot(0);
    VORN::UISlot_MainQuickSlotItem* second = HudQuickSlot(1);
    if (!first || !second || first->ItemIndex() != kFirst || second->ItemIndex() != kSecond ||
        !Live(first->_btnSelect.Get()) || !Live(second->_btnSelect.Get()))
      return false;
    shownAt = now;
    return true;
  });
  // The kept choice of quick slot `sub` of the first page.
  const auto stored = [](int32_t sub) {
    const auto* page = VORN::DataManager::inst()->QuickSlotData().SlotDatas().Find(0);
    const VORN::cQuickSlotInfo* info = page ? page->Find(sub) : nullptr;
    return info && info->_isAutoUse;
  };
  struct Look {
    bool firstAuto = false, firstMarked = false, secondAuto = true, firstStored = false, secondStored = true;
  };
  const auto look = [stored] {
    VORN::UISlot_MainQuickSlotItem* first = HudQuickSlot(0);
    VORN::UISlot_MainQuickSlotItem* second = HudQuickSlot(1);
    if (!first || !second) return Look{};
    return Look{first->IsAutoUse(), first->_autoUsing && first->_autoUsing->activeSelf(), second->IsAutoUse(),
                stored(0), stored(1)};
  };
  const auto swipe = [](int32_t slot, float dy) {
    return [slot, dy](double) {
      VORN::UISlot_MainQuickSlotItem* item = HudQuickSlot(slot);
      if (!item) return false;
      engine::UITestDriver::Drag(item->_btnSelect->gameObject(), {0.0f, dy});
      return true;
    };
  };
  Look afterFirst, afterSecond, afterUp;
  std::string refusal;
  road.Then("a swipe down the first buff", [&](double now) { return now > shownAt + 1.0 && swipe(0, -60.0f)(now); });
  road.Then("its automatic mark", [&](double) {
    afterFirst = look();
    return afterFirst.firstMarked;
  });
  road.Then("a swipe down the second buff", swipe(1, -60.0f));
  road.Then("the same buff's refusal", [&](double) {
    refusal = vorn::e2e::StripText();
    afterSecond = look();
    return !refusal.empty();
  });
  road.Then("a swipe up the first buff", swipe(0, 60.0f));
  road.Then("its automatic use off", [&](double) {
    afterUp = look();
    return !afterUp.firstAuto;
  });
  vorn::e2e::ScreenRoad wounded{
      .scenario = "low-hp-buff-slots",
      .json = WoundedWithPotions({{{"uid", 8000111}, {"item", kFirst}, {"stack", 2}},
                                  {{"uid", 8000112}, {"item", kSecond}, {"stack", 2}}}),
      .content = VORN_CLIENT_CONTENT,
      .phaseLimit = 30};
  const vorn::e2e::RoadRun run = wounded.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(wounded.Done(run, road, road.Last())) << wounded.Story(run, road);
  EXPECT_TRUE(afterFirst.firstAuto && afterFirst.firstStored) << "the first buff's automatic use is on and kept";
  EXPECT_EQ(refusal, VORN::TableManager::GetLocalizeString("ERRMSG_QUICKSLOT_SAME_BUFF"));
  EXPECT_FALSE(afterSecond.secondAuto || afterSecond.secondStored) << "the same buff twice is refused";
  EXPECT_TRUE(afterSecond.firstAuto) << "the refusal leaves the first on";
  EXPECT_FALSE(afterUp.firstStored) << "a swipe up turns it off and keeps that";
  EXPECT_TRUE(ItemUsesHeard(run).empty()) << "swipes are no taps, and no one fights\n" << run.peers;
}

// A finger drawn left along the quick-slot strip turns to its next page:
// that page's light comes on and the strip slides one page over; drawn
// right, back to the first page.
TEST(e2e_system, ASwipeAlongTheQuickSlotStripTurnsItsPage) {
  const auto bar = []() -> VORN::UIEntry_MainQuickSlot* {
    auto* hud = ShownWindow<VORN::UIPanel_RunMain>();
    VORN::UIEntry_ControlGroup* control = hud ? hud->_controlGroupUI.Get() : nullptr;
    return control ? control->_quickSlot.Get() : nullptr;
  };
  // The page whose light is on, -1 for none or more than one.
  const auto lit = [&] {
    int on = -1;
    VORN::UIEntry_MainQuickSlot* b = bar();
    for (size_t i = 0; b && i < b->_tglSlotLight.size(); ++i)
      if (b->_tglSlotLight[i] && b->_tglSlotLight[i]->activeSelf()) on = on < 0 ? static_cast<int>(i) : -2;
    return on;
  };
  const auto stripX = [&] {
    VORN::UIEntry_MainQuickSlot* b = bar();
    return b && b->_scrollRectTransform ? b->_scrollRectTransform->anchoredPosition().x : 1.0f;
  };
  vorn::e2e::PopupSteps road;
  double shownAt = -1;
  road.Then("the quick-slot strip on its first page", [&](double now) {
    if (!HudQuickSlot(0) || !Live(HudQuickSlot(0)->_btnSelect.Get()) || lit() != 0) return false;
    shownAt = now;
    return true;
  });
  const auto swipe = [&](float dx) {
    return [&, dx](double now) {
      if (now < shownAt + 1.0 || !HudQuickSlot(0)) return false;
      engine::UITestDriver::Drag(HudQuickSlot(0)->_btnSelect->gameObject(), {dx, 0.0f});
      return true;
    };
  };
  int litAfterLeft = -1;
  float stripAfterLeft = 0;
  road.Then("a swipe left", swipe(-120.0f));
  road.Then("the second page", [&](double now) {
    litAfterLeft = lit();
    stripAfterLeft = stripX();
    if (litAfterLeft != 1 || std::abs(stripAfterLeft + bar()->_scrollTotalSpacing) > 0.5f) return false;
    shownAt = now;
    return true;
  });
  road.Then("a swipe right", swipe(120.0f));
  road.Then("the first page again", [&](double) { return lit() == 0 && std::abs(stripX()) < 0.5f; });
  vorn::e2e::ScreenRoad wounded = WoundedRoad();
  const vorn::e2e::RoadRun run = wounded.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(wounded.Done(run, road, road.Last())) << wounded.Story(run, road) << "\nlit " << litAfterLeft
                                                    << ", strip at " << stripAfterLeft;
}

TEST(e2e_system, AServiceNoticeFromTheChatHubRunsOverTheField) {
  vorn::e2e::PopupSteps road;
  std::string said;
  road.Then("the notice over the field", [&](double) {
    auto* notice = ShownWindow<VORN::UISystem_NoticeMessage>();
    return notice && !(said = LabelText(notice->msgText.Get())).empty();
  });
  vorn::e2e::ScreenRoad hub{.scenario = "notice", .content = VORN_CLIENT_CONTENT};
  const vorn::e2e::RoadRun run = hub.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(hub.Done(run, road, road.Last())) << hub.Story(run, road);
  EXPECT_EQ(said, "The bridge opens at noon");
}

// The system's ticker waits for the service notice's clip, starts right of
// the centre, runs leftwards, and the strip stays on until its text has
// passed (and for two seconds at least).
TEST(e2e_system, TheSystemsTickerAfterAServiceNoticeScrollsAcrossAndLeavesOnceItHasPassed) {
  vorn::e2e::PopupSteps road;
  VORN::UISystem_NoticeMessage* notice = nullptr;
  auto labelX = [&] { return notice->msgText->transform()->localPosition().x; };
  std::string first;
  float startX = 0, endX = 0;
  double since = 0, gone = 0;
  road.Then("the service notice over the field", [&](double) {
    notice = ShownWindow<VORN::UISystem_NoticeMessage>();
    return notice && !(first = LabelText(notice->msgText.Get())).empty();
  });
  road.Then("the ticker on the strip", [&](double now) {
    if (LabelText(notice->msgText.Get()) != "Maintenance tonight") return false;
    startX = labelX();
    since = now;
    return true;
  });
  road.Then("the ticker running left", [&](double) { return labelX() < startX - 40.0f; });
  road.Then("the strip gone", [&](double now) {
    if (ShownWindow<VORN::UISystem_NoticeMessage>()) return false;
    endX = labelX();
    gone = now;
    return true;
  });
  vorn::e2e::ScreenRoad hub{.scenario = "notice-ticker", .content = VORN_CLIENT_CONTENT, .phaseLimit = 90};
  const vorn::e2e::RoadRun run = hub.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(hub.Done(run, road, road.Last())) << hub.Story(run, road);
  EXPECT_EQ(first, "The bridge opens at noon") << "the service notice comes first";
  const int screen = engine::Screen::width();
  // Read a frame into its run: within one frame's step of its start.
  EXPECT_NEAR(startX, static_cast<float>(screen / 2 - screen / 10), 2.0f) << "the ticker starts right of the centre";
  EXPECT_LT(endX, -static_cast<float>(screen / 2 - screen / 10)) << "it left only once its text had passed";
  EXPECT_GE(gone - since, 2.0) << "a ticker stays two seconds at least";
}

}  // namespace
