// The bag in the booted client on the field, against the game peer's item
// model: the player opens the inventory from the field menu, equips a sword
// from its tooltip, lets auto-equip swap in the better sword and put on the
// ring, takes everything off again, and breaks two stacks of charms into
// dust. The game server keeps the bag and the worn items and answers from
// them, so each step shows what the server made of the last.
#include <unistd.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "engine/ui/UITestDriver.h"
#include "framework/WorldControl.h"
#include "state/DataManager.h"
#include "state/cCharacterData.h"
#include "state/cInventoryData.h"
#include "state/cItemData.h"
#include "tests/e2e/RoadPlay.h"
#include "ui/framework/UIPopup_CommonDialogs.h"
#include "ui/framework/UISlot_ItemIcon.h"
#include "ui/framework/UIManager.h"
#include "ui/hud/panel/RunMainMenuRules.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/screens/items/enchant/UIPanel_EnchantMain_New.h"
#include "ui/screens/items/inventory/UIPopup_Decomposition.h"
#include "ui/screens/items/inventory/UIPopup_InventoryMain_New.h"
#include "ui/screens/items/refine/UIEntry_RefineMulti.h"
#include "ui/screens/items/refine/UIPanel_RefineMain.h"
#include "ui/screens/items/refine/UIPopup_RefineReward.h"
#include "ui/screens/items/tooltip/UIPopup_ItemTooltip_New.h"
#include "ui/screens/items/upgrade/UIPopup_Upgrade.h"
#include "world/manager/WorldManager.h"
#include "world/zone/ZoneWorld.h"

namespace {

namespace fs = std::filesystem;
using namespace VORN;
using Menu = runmain::eMenuButton;

constexpr uint64_t kKnight = 7000001;
constexpr uint64_t kSword = 8000001, kSteelSword = 8000002, kRing = 8000003;
constexpr uint64_t kCharms = 8000006, kMoreCharms = 8000007;

bool Live(const engine::Component* widget) { return widget && widget->gameObject()->activeInHierarchy(); }

std::string Text(const engine::Component* label) {
  if (const auto* text = dynamic_cast<const engine::Text*>(label)) return text->text();
  return {};
}

template <class W>
W* Shown() {
  auto* w = UIManager::GetWindow<W>();
  return w && UIManager::HasOpenWindow<W>() && w->gameObject()->activeInHierarchy() ? w : nullptr;
}

// Buttons take a press only some time after the last one: a second apart.
struct Presser {
  double pressedAt = 0;
  bool Tap(engine::Component* widget, double now) {
    if (now < pressedAt + 1 || !Live(widget)) return false;
    engine::UITestDriver::Press(widget->gameObject());
    pressedAt = now;
    return true;
  }
  // On the settled field, the field menu's bag button (through the drop
  // menu when it is folded); true once the bag is open.
  bool OpenBag(double now) {
    ZoneWorld* zone = WorldManager::curZoneWorld();
    WorldManager* wm = WorldManager::inst();
    auto* hud = UIManager::GetWindow<UIPanel_RunMain>();
    if (!zone || !wm || wm->IsMoving() || Arvelin::WorldControl::isLoadingWorld || !hud || !zone->GetLeaderPawn())
      return false;
    if (Shown<UIPopup_InventoryMain_New>()) return true;
    if (!Tap(hud->MenuButton(Menu::InventoryMain), now) && !hud->IsOpenDropMenu())
      Tap(hud->MenuButton(Menu::DropMenuOpen), now);
    return false;
  }
};

// The knight's worn item uids by slot order, none when nothing is worn.
std::vector<uint64_t> Worn() {
  std::vector<uint64_t> out;
  auto* dm = DataManager::inst();
  const auto knight = dm ? dm->GetHaveCharacterData(kKnight) : nullptr;
  if (!knight) return out;
  for (const auto& [slot, item] : knight->EquipItemDatas())
    if (item) out.push_back(item->Uid());
  std::sort(out.begin(), out.end());
  return out;
}

// The result the peer's log gives a reply ("...{ Result: SUCCESS, ..."), empty for none.
std::string ReplyResult(const std::string& outcome) {
  const size_t at = outcome.find("Result: ");
  if (at == std::string::npos) return {};
  const size_t from = at + 8;
  return outcome.substr(from, outcome.find_first_of(",} ", from) - from);
}

bool InBag(uint64_t uid) {
  auto* dm = DataManager::inst();
  return dm && dm->inventoryData().GetInvenItem(uid) != nullptr;
}

TEST(e2e_field, TheBagEquipsAutoEquipsTakesOffAndDecomposesAgainstTheGameServer) {
  const fs::path dir = fs::temp_directory_path() / ("vorn-e2e-items-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  int phase = 0;
  double phaseAt = 0;
  std::string failure, waited = "the field", confirmation, autoLabel;
  bool rewardShown = false, backInInventory = false, dustInBag = false;
  vorn::e2e::Script script;
  Presser presser;
  auto tap = [&](engine::Component* widget, double now) { return presser.Tap(widget, now); };
  auto next = [&](double now) {
    ++phase;
    phaseAt = now;
  };
  auto cell = [](UIPopup_InventoryMain_New* w, int64_t index) -> engine::Component* {
    UISlot_ItemIcon* c = w && w->_groupList ? w->_groupList->GetViewItem(index, false) : nullptr;
    return c ? c->BtnSelect() : nullptr;
  };
  script.then = [&](double now) {
    auto* bag = Shown<UIPopup_InventoryMain_New>();
    auto* tooltip = Shown<UIPopup_ItemTooltip_New>();
    if (phase > 0 && now > phaseAt + 20) {
      failure = "phase " + std::to_string(phase) + " timed out";
      return true;
    }
    switch (phase) {
      case 0:
        waited = "the bag button";
        if (presser.OpenBag(now)) next(now);
        return false;
      case 1:
        waited = "the sword's cell, then its tooltip";
        if (tooltip && tooltip->Info() && tooltip->Info()->ItemIndex() == 1101) {
          next(now);
        } else {
          tap(cell(bag, 1101), now);
        }
        return false;
      case 2: {
        waited = "the equip button";
        auto* buttons = tooltip && tooltip->Info() ? tooltip->Info()->_groupBtn.Get() : nullptr;
        if (!buttons || Text(buttons->_txtApplyTitle.Get()) != "UI_INVEN_EQUIP_BUTTON") return false;
        if (tap(buttons->_btnApply.Get(), now)) next(now);
        return false;
      }
      case 3:
        waited = "the sword worn and the tooltip closed";
        if (tooltip || Worn() != std::vector<uint64_t>{kSword} || !bag) return false;
        autoLabel = Text(bag->_groupInven->_txtAutoEquip.Get());
        if (tap(bag->_groupInven->_btnAutoEquip.Get(), now)) next(now);
        return false;
      case 4:
        waited = "the steel sword and the ring worn";
        if (Worn() != std::vector<uint64_t>{kSteelSword, kRing} || !InBag(kSword) || !bag) return false;
        if (bag->_groupInven->AutoEquipType() != eInvenAutoEquipBtnType::ALL_LIFT_EQUIP) return false;
        if (tap(bag->_groupInven->_btnAutoEquip.Get(), now)) next(now);
        return false;
      case 5:
        waited = "everything taken off";
        if (!Worn().empty() || !InBag(kSteelSword) || !InBag(kRing) || !bag) return false;
        if (tap(bag->_groupInven->_btnDecomposition.Get(), now)) next(now);
        return false;
      case 6: {
        waited = "both charm stacks selected";
        if (!bag || bag->Mode() != eInventoryMode::Decomposition) return false;
        const auto& picked = bag->SelectedItems();
        const bool first = std::any_of(picked.begin(), picked.end(), [](auto& i) { return i->Uid() == kCharms; });
        const bool second = std::any_of(picked.begin(), picked.end(), [](auto& i) { return i->Uid() == kMoreCharms; });
        if (!first) {
          tap(cell(bag, 2201), now);
        } else if (!second) {
          tap(cell(bag, 2202), now);
        } else if (tap(bag->_groupDecomposition->_btnDecomposition.Get(), now)) {
          next(now);
        }
        return false;
      }
      case 7: {
        waited = "the confirmation";
        auto* popup = Shown<UIPopup_Decomposition>();
        if (!popup || popup->_scrollRect->ViewItemList().empty()) return false;
        if (auto* row = dynamic_cast<UISlot_ItemDecompositionList*>(popup->_scrollRect->ViewItemList()[0].Get()))
          confirmation = Text(row->_txtAcquireCnt.Get());
        if (tap(popup->_btnDecomposition.Get(), now)) next(now);
        return false;
      }
      case 8: {
        waited = "the reward";
        auto* reward = Shown<UIPopup_DecompositionReward>();
        if (!reward || Shown<UIPopup_Decomposition>()) return false;
        rewardShown = true;
        backInInventory = bag && bag->Mode() == eInventoryMode::Inventory;
        next(now);
        return false;
      }
      default: {
        // The dust the server made arrives in its own push.
        auto* dm = DataManager::inst();
        dustInBag = dm && dm->inventoryData().GetInvenItem(9000000) != nullptr;
        return dustInBag || now > phaseAt + 5;
      }
    }
  };
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(vorn::test::Scenario::Named("items"), {true, nullptr}, dir,
                                                     VORN_CLIENT_CONTENT, 200, 0, script);
  fs::remove_all(dir);
  ASSERT_TRUE(run.failure.empty() && failure.empty() && phase == 9)
      << run.failure << failure << "\nphase " << phase << " waiting for " << waited << "\n" << run.peers << run.log;
  EXPECT_EQ(autoLabel, "UI_INVEN_AUTOMATIC_INSTALLATION") << "a better sword in the bag offers auto-equip";
  EXPECT_EQ(confirmation, "8~16") << "stacks of 5 and 3 at one to two dust each";
  EXPECT_TRUE(rewardShown);
  EXPECT_TRUE(backInInventory) << "the window is back in inventory mode";
  EXPECT_TRUE(dustInBag) << "the server's new dust reached the bag";
  EXPECT_FALSE(InBag(kCharms) || InBag(kMoreCharms));
  // What the game server heard of the bag, in order, and what it answered.
  std::vector<std::string> heard;
  for (const auto& e : run.peerEntries)
    if (e.server == "game" && e.request.rfind("Item", 0) == 0) heard.push_back(e.request + " " + e.fields);
  const std::vector<std::string> expected{
      "ItemEquip sNetSend_ItemEquip { CharUid: 7000001, ItemUid: [8000001] }",
      "ItemSwap sNetSend_ItemSwap { CharUid: 7000001, ItemUid: [8000002] }",
      "ItemEquip sNetSend_ItemEquip { CharUid: 7000001, ItemUid: [8000003] }",
      "ItemUnEquip sNetSend_ItemUnEquip { CharUid: 7000001, ItemUid: [8000002, 8000003] }",
      "ItemExtract sNetSend_ItemExtract { ItemList: [sNetItemInfo_Base { ItemUid: 8000006, ItemIdx: 2201, SellCount: 5 }, "
      "sNetItemInfo_Base { ItemUid: 8000007, ItemIdx: 2202, SellCount: 3 }] }",
  };
  EXPECT_EQ(heard, expected) << run.peers;
  for (const auto& e : run.peerEntries)
    if (e.server == "game" && e.request.rfind("Item", 0) == 0)
      EXPECT_EQ(e.outcome.find("refused"), std::string::npos) << e.request << ": " << e.outcome;
}

// The refine road: the sword's tooltip opens the refine window, the player
// picks a weapon stone from its list and refines twice; the game server
// refines the sword to the step asked with one stone a step, and the window
// and the bag show what it answered. Then the safe stone on the unsure third
// step: the player agrees to the notice, the server fails the step and keeps
// the sword (362), and the result popup shows the kept sword.
TEST(e2e_field, TheSwordIsRefinedFromItsTooltipWithAStoneAgainstTheGameServer) {
  constexpr uint64_t kStones = 8000008, kSafeStone = 8000009;
  const fs::path dir = fs::temp_directory_path() / ("vorn-e2e-refine-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  int phase = 0;
  double phaseAt = 0;
  std::string failure, waited = "the field", slotName;
  vorn::e2e::Script script;
  Presser presser;
  auto tap = [&](engine::Component* widget, double now) { return presser.Tap(widget, now); };
  auto next = [&](double now) {
    ++phase;
    phaseAt = now;
  };
  auto bagItem = [](uint64_t uid) {
    auto* dm = DataManager::inst();
    return dm ? dm->inventoryData().GetInvenItem(uid) : nullptr;
  };
  // Picks `uid` from the refine window's material list; true once it is in the slot.
  auto pick = [&](UIPanel_RefineMain* refine, uint64_t uid, double now) {
    if (!refine || !refine->_slotEquipItem->ItemData() || refine->_slotEquipItem->ItemData()->Uid() != kSword)
      return false;
    if (refine->_slotMaterialItem->ItemData() && refine->_slotMaterialItem->ItemData()->Uid() == uid) return true;
    for (const auto& slot : refine->Inventory()->_materialInvenScrollRect->ViewItemList()) {
      auto* cell = dynamic_cast<UISlot_ItemIcon*>(slot.Get());
      if (cell && cell->ItemData() && cell->ItemData()->Uid() == uid) tap(cell->BtnSelect(), now);
    }
    return false;
  };
  script.then = [&](double now) {
    auto* bag = Shown<UIPopup_InventoryMain_New>();
    auto* tooltip = Shown<UIPopup_ItemTooltip_New>();
    auto* refine = Shown<UIPanel_RefineMain>();
    if (phase > 0 && now > phaseAt + 20) {
      failure = "phase " + std::to_string(phase) + " timed out";
      return true;
    }
    switch (phase) {
      case 0:
        waited = "the bag button";
        if (presser.OpenBag(now)) next(now);
        return false;
      case 1: {
        waited = "the sword's tooltip";
        if (tooltip && tooltip->Info() && tooltip->Info()->ItemIndex() == 1101) {
          next(now);
        } else if (bag && bag->_groupList) {
          UISlot_ItemIcon* c = bag->_groupList->GetViewItem(1101, false);
          if (c) tap(c->BtnSelect(), now);
        }
        return false;
      }
      case 2: {
        waited = "the refine button";
        auto* buttons = tooltip && tooltip->Info() ? tooltip->Info()->_groupBtn.Get() : nullptr;
        if (refine) {
          next(now);
        } else if (buttons && buttons->_btnRefine && buttons->_btnRefine->interactable()) {
          tap(buttons->_btnRefine.Get(), now);
        }
        return false;
      }
      case 3:
        waited = "the stone in the refine window's list";
        if (pick(refine, kStones, now)) next(now);
        return false;
      case 4:
        waited = "the refine press";
        if (refine && tap(refine->BtnRefine(), now)) next(now);
        return false;
      case 5: {
        waited = "the sword at step 1 and one stone used";
        const auto sword = bagItem(kSword);
        const auto stones = bagItem(kStones);
        if (!sword || sword->RefineCount() != 1 || !stones || stones->StackCount() != 2 || !refine) return false;
        slotName = Text(refine->_slotEquipItem->_txtItemName.Get());
        next(now);
        return false;
      }
      case 6: {
        // A press while the last result still plays is let go: press again.
        waited = "the sword at step 2 and a second stone used";
        const auto sword = bagItem(kSword);
        const auto stones = bagItem(kStones);
        if (sword && sword->RefineCount() == 2 && stones && stones->StackCount() == 1) {
          next(now);
        } else if (refine) {
          tap(refine->BtnRefine(), now);
        }
        return false;
      }
      case 7:
        waited = "the safe stone in the refine window's list";
        if (pick(refine, kSafeStone, now)) next(now);
        return false;
      case 8: {
        waited = "the safe stone's notice";
        auto* notice = Shown<UIPopup_Common_Consent>();
        if (notice && notice->_btnAnswers.size() > 2) {
          if (tap(notice->_btnAnswers[2].Get(), now)) next(now);
        } else if (Shown<UIPopup_RefineReward>()) {
          next(now);  // the notice is skipped for today
        } else if (refine) {
          tap(refine->BtnRefine(), now);
        }
        return false;
      }
      case 9: {
        waited = "the kept sword in the result popup";
        auto* reward = Shown<UIPopup_RefineReward>();
        if (!reward) return false;
        if (Live(reward->_waitInfo.Get())) {
          tap(reward->_waitInfo->_btnClose.Get(), now);
        } else if (Live(reward->_successInfo.Get()) && reward->_successInfo->_objSafeEfc->activeInHierarchy()) {
          next(now);
        }
        return false;
      }
      case 10: {
        waited = "the popup closed with the sword at step 2 and the safe stone used";
        auto* reward = Shown<UIPopup_RefineReward>();
        if (reward) {
          if (Live(reward->_successInfo.Get())) tap(reward->_successInfo->_btnClose.Get(), now);
          return false;
        }
        const auto sword = bagItem(kSword);
        if (sword && sword->RefineCount() == 2 && !bagItem(kSafeStone) && refine) next(now);
        return false;
      }
      default:
        return true;
    }
  };
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(vorn::test::Scenario::Named("refine"), {true, nullptr}, dir,
                                                     VORN_CLIENT_CONTENT, 200, 0, script);
  fs::remove_all(dir);
  ASSERT_TRUE(run.failure.empty() && failure.empty() && phase == 11)
      << run.failure << failure << "\nphase " << phase << " waiting for " << waited << "\n" << run.peers << run.log;
  EXPECT_NE(slotName.find("+1"), std::string::npos) << slotName;
  std::vector<std::string> heard, answered;
  for (const auto& e : run.peerEntries)
    if (e.server == "game" && e.request == "ItemRefine") {
      heard.push_back(e.fields);
      EXPECT_EQ(e.outcome.find("refused"), std::string::npos) << e.outcome;
      answered.push_back(ReplyResult(e.outcome));
    }
  EXPECT_EQ(heard, (std::vector<std::string>{
                       "sNetSend_ItemRefine { CharUid: 0, Type: WEAPON, ItemUid: 8000001, ResourceUid: 8000008, ApplyRefine: 1 }",
                       "sNetSend_ItemRefine { CharUid: 0, Type: WEAPON, ItemUid: 8000001, ResourceUid: 8000008, ApplyRefine: 2 }",
                       "sNetSend_ItemRefine { CharUid: 0, Type: WEAPON, ItemUid: 8000001, ResourceUid: 8000009, ApplyRefine: 3 }"}))
      << run.peers;
  EXPECT_EQ(answered, (std::vector<std::string>{"SUCCESS", "SUCCESS", "FAIL_REFINE_SAFE_ITEM"})) << run.peers;
}

// The multi refine road: from the first sword's refine window the player
// picks the stone, turns to the multi refine, registers the second sword
// beside the first and aims both at step 2, below the safe step; the game
// server takes each to step 2 in one request, a stone and the price a step,
// and the bag and the purse show it.
TEST(e2e_field, TwoSwordsAreRefinedTogetherToOneStepAgainstTheGameServer) {
  constexpr uint64_t kSecondSword = 8000004, kStones = 8000008;
  const fs::path dir = fs::temp_directory_path() / ("vorn-e2e-multi-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  int phase = 0;
  double phaseAt = 0;
  std::string failure, waited = "the field";
  int64_t visBefore = 0, visAfter = 0;
  vorn::e2e::Script script;
  Presser presser;
  auto tap = [&](engine::Component* widget, double now) { return presser.Tap(widget, now); };
  auto next = [&](double now) {
    ++phase;
    phaseAt = now;
  };
  auto bagItem = [](uint64_t uid) {
    auto* dm = DataManager::inst();
    return dm ? dm->inventoryData().GetInvenItem(uid) : nullptr;
  };
  auto vis = [] {
    auto* dm = DataManager::inst();
    return dm ? dm->GetCurrencyCount(eNetCurrencyType::VIS) : 0;
  };
  auto registered = [](UIEntry_RefineMulti* m) {
    std::vector<uint64_t> uids;
    for (const auto& s : m->_multiSlots)
      if (s && s->ItemData()) uids.push_back(s->ItemData()->Uid());
    return uids;
  };
  script.then = [&](double now) {
    auto* bag = Shown<UIPopup_InventoryMain_New>();
    auto* tooltip = Shown<UIPopup_ItemTooltip_New>();
    auto* refine = Shown<UIPanel_RefineMain>();
    auto* multi = refine ? refine->_multiRefine.Get() : nullptr;
    if (phase > 0 && now > phaseAt + 20) {
      failure = "phase " + std::to_string(phase) + " timed out";
      return true;
    }
    switch (phase) {
      case 0:
        waited = "the bag button";
        if (presser.OpenBag(now)) next(now);
        return false;
      case 1: {
        waited = "the first sword's tooltip";
        const auto shown = tooltip && tooltip->Info() ? tooltip->Info()->ItemData() : nullptr;
        if (shown && shown->Uid() == kSword) {
          next(now);
        } else if (bag && bag->_groupList && bag->_groupList->loopVerticalScroll()) {
          for (const auto& slot : bag->_groupList->loopVerticalScroll()->ViewItemList()) {
            auto* c = dynamic_cast<UISlot_ItemIcon*>(slot.Get());
            if (c && c->ItemData() && c->ItemData()->Uid() == kSword) tap(c->BtnSelect(), now);
          }
        }
        return false;
      }
      case 2: {
        waited = "the refine button";
        auto* buttons = tooltip && tooltip->Info() ? tooltip->Info()->_groupBtn.Get() : nullptr;
        if (refine) {
          next(now);
        } else if (buttons && buttons->_btnRefine && buttons->_btnRefine->interactable()) {
          tap(buttons->_btnRefine.Get(), now);
        }
        return false;
      }
      case 3: {
        waited = "the stone in the refine window's list";
        if (!refine || !refine->_slotEquipItem->ItemData()) return false;
        if (refine->_slotMaterialItem->ItemData() && refine->_slotMaterialItem->ItemData()->Uid() == kStones) {
          next(now);
          return false;
        }
        for (const auto& slot : refine->Inventory()->_materialInvenScrollRect->ViewItemList()) {
          auto* cell = dynamic_cast<UISlot_ItemIcon*>(slot.Get());
          if (cell && cell->ItemData() && cell->ItemData()->Uid() == kStones) tap(cell->BtnSelect(), now);
        }
        return false;
      }
      case 4:
        waited = "the multi refine";
        if (multi && Live(multi)) {
          next(now);
        } else if (refine) {
          tap(refine->_tglMultiRefine.Get(), now);
        }
        return false;
      case 5: {
        waited = "the second sword registered";
        if (!multi) return false;
        if (registered(multi) == std::vector<uint64_t>{kSword, kSecondSword}) {
          next(now);
          return false;
        }
        for (const auto& slot : refine->Inventory()->_inventoryScrollRect->ViewItemList()) {
          auto* cell = dynamic_cast<UISlot_ItemIcon*>(slot.Get());
          if (cell && cell->ItemData() && cell->ItemData()->Uid() == kSecondSword) tap(cell->BtnSelect(), now);
        }
        return false;
      }
      case 6:
        waited = "step 2 aimed at";
        if (multi && multi->RefineType() == eRefineType::MULTI_AUTO && multi->_btnRefine->interactable()) {
          next(now);
        } else if (multi) {
          tap(multi->_btnSections[1].Get(), now);
        }
        return false;
      case 7:
        waited = "the multi refine press";
        visBefore = vis();
        if (multi && tap(multi->_btnRefine.Get(), now)) next(now);
        return false;
      case 8: {
        waited = "both swords at step 2 and three stones used";
        const auto first = bagItem(kSword), second = bagItem(kSecondSword), stones = bagItem(kStones);
        if (!first || first->RefineCount() != 2 || !second || second->RefineCount() != 2 || !stones ||
            stones->StackCount() != 2 || vis() == visBefore)
          return false;
        visAfter = vis();
        next(now);
        return false;
      }
      default:
        return true;
    }
  };
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(vorn::test::Scenario::Named("refine-multi"), {true, nullptr}, dir,
                                                     VORN_CLIENT_CONTENT, 200, 0, script);
  fs::remove_all(dir);
  ASSERT_TRUE(run.failure.empty() && failure.empty() && phase == 9)
      << run.failure << failure << "\nphase " << phase << " waiting for " << waited << "\n" << run.peers << run.log;
  EXPECT_EQ(visBefore - visAfter, 500) << "100 + 200 for the first sword, 200 for the second";
  std::vector<std::string> heard;
  for (const auto& e : run.peerEntries)
    if (e.server == "game" && e.request == "ItemMultiRefine") {
      heard.push_back(e.fields);
      EXPECT_EQ(e.outcome.find("refused"), std::string::npos) << e.outcome;
    }
  EXPECT_EQ(heard, (std::vector<std::string>{
                       "sNetSend_ItemMultiRefine { ItemList: [sNetMultiRefineItemBase { ItemUid: 8000001, CharUid: 0 }, "
                       "sNetMultiRefineItemBase { ItemUid: 8000004, CharUid: 0 }], ApplyRefine: 2, ResourceList: [8000008] }"}))
      << run.peers;
}

// The enchant road: the sword's tooltip opens the enchant window on it, the
// player picks an enchant stone and enchants; the game server sets the
// sword's ability to the top of the stone's range for the group's price,
// and the window's gauge, the bag and the purse show it.
TEST(e2e_field, TheSwordIsEnchantedFromItsTooltipAgainstTheGameServer) {
  constexpr uint64_t kStone = 8000010;
  const fs::path dir = fs::temp_directory_path() / ("vorn-e2e-enchant-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  int phase = 0;
  double phaseAt = 0;
  std::string failure, waited = "the field", gaugeText;
  int64_t visBefore = 0, visAfter = 0;
  vorn::e2e::Script script;
  Presser presser;
  auto tap = [&](engine::Component* widget, double now) { return presser.Tap(widget, now); };
  auto next = [&](double now) {
    ++phase;
    phaseAt = now;
  };
  auto bagItem = [](uint64_t uid) {
    auto* dm = DataManager::inst();
    return dm ? dm->inventoryData().GetInvenItem(uid) : nullptr;
  };
  auto vis = [] {
    auto* dm = DataManager::inst();
    return dm ? dm->GetCurrencyCount(eNetCurrencyType::VIS) : 0;
  };
  script.then = [&](double now) {
    auto* bag = Shown<UIPopup_InventoryMain_New>();
    auto* tooltip = Shown<UIPopup_ItemTooltip_New>();
    auto* enchant = Shown<UIPanel_EnchantMain_New>();
    if (phase > 0 && now > phaseAt + 20) {
      failure = "phase " + std::to_string(phase) + " timed out";
      return true;
    }
    switch (phase) {
      case 0:
        waited = "the bag button";
        if (presser.OpenBag(now)) next(now);
        return false;
      case 1: {
        waited = "the sword's tooltip";
        if (tooltip && tooltip->Info() && tooltip->Info()->ItemIndex() == 1101) {
          next(now);
        } else if (bag && bag->_groupList) {
          UISlot_ItemIcon* c = bag->_groupList->GetViewItem(1101, false);
          if (c) tap(c->BtnSelect(), now);
        }
        return false;
      }
      case 2: {
        waited = "the enchant button";
        auto* buttons = tooltip && tooltip->Info() ? tooltip->Info()->_groupBtn.Get() : nullptr;
        if (enchant) {
          next(now);
        } else if (buttons && buttons->_btnEnchant && buttons->_btnEnchant->interactable()) {
          tap(buttons->_btnEnchant.Get(), now);
        }
        return false;
      }
      case 3: {
        waited = "the stone in the enchant window's list";
        if (!enchant || !enchant->EquipSlotItem() || enchant->EquipSlotItem()->Uid() != kSword) return false;
        if (enchant->MaterialSlotItem() && enchant->MaterialSlotItem()->Uid() == kStone) {
          next(now);
          return false;
        }
        for (const auto& slot : enchant->_inventory->_materialInvenScrollRect->ViewItemList()) {
          auto* cell = dynamic_cast<UISlot_ItemIcon*>(slot.Get());
          if (cell && cell->ItemData() && cell->ItemData()->Uid() == kStone) tap(cell->BtnSelect(), now);
        }
        return false;
      }
      case 4:
        waited = "the enchant press";
        visBefore = vis();
        if (enchant && tap(enchant->BtnEnchant(), now)) next(now);
        return false;
      case 5: {
        waited = "the sword's ability and one stone used";
        const auto sword = bagItem(kSword);
        const auto stone = bagItem(kStone);
        const auto& abilities = sword ? sword->EnchantDatas() : nullptr;
        if (!abilities || abilities->empty() || !abilities->at(0) || !stone || stone->StackCount() != 1 ||
            vis() == visBefore || !enchant)
          return false;
        visAfter = vis();
        gaugeText = Text(enchant->EnchantInfoView()->_abilitiesValue[0].Get());
        next(now);
        return false;
      }
      default:
        return true;
    }
  };
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(vorn::test::Scenario::Named("enchant"), {true, nullptr}, dir,
                                                     VORN_CLIENT_CONTENT, 200, 0, script);
  fs::remove_all(dir);
  ASSERT_TRUE(run.failure.empty() && failure.empty() && phase == 6)
      << run.failure << failure << "\nphase " << phase << " waiting for " << waited << "\n" << run.peers << run.log;
  EXPECT_EQ(gaugeText, "5") << "the top of the value-1 range";
  EXPECT_EQ(visBefore - visAfter, 50);
  std::vector<std::string> heard;
  for (const auto& e : run.peerEntries)
    if (e.server == "game" && e.request == "ItemEnchant") {
      heard.push_back(e.fields);
      EXPECT_EQ(e.outcome.find("refused"), std::string::npos) << e.outcome;
    }
  EXPECT_EQ(heard, (std::vector<std::string>{
                       "sNetSend_ItemEnchant { CharUid: 0, Type: WEAPON, ItemUid: 8000001, ResourceUid: 8000010 }"}))
      << run.peers;
}

// The upgrade road: a sword at the highest step shows the upgrade button on
// its tooltip; the popup finds the other such sword and the charms, and the
// player upgrades. The game server turns the sword into the magic sword,
// using the other sword, two charms and the price, and the popup's result
// view, the bag and the purse show it.
TEST(e2e_field, ASwordAtTheTopStepIsUpgradedWithTheOtherFromItsTooltipAgainstTheGameServer) {
  constexpr uint64_t kOther = 8000004, kCharmStack = 8000006;
  const fs::path dir = fs::temp_directory_path() / ("vorn-e2e-upgrade-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  int phase = 0;
  double phaseAt = 0;
  std::string failure, waited = "the field";
  uint64_t upgraded = 0;
  int64_t visBefore = 0, visAfter = 0;
  vorn::e2e::Script script;
  Presser presser;
  auto tap = [&](engine::Component* widget, double now) { return presser.Tap(widget, now); };
  auto next = [&](double now) {
    ++phase;
    phaseAt = now;
  };
  auto bagItem = [](uint64_t uid) {
    auto* dm = DataManager::inst();
    return dm ? dm->inventoryData().GetInvenItem(uid) : nullptr;
  };
  auto vis = [] {
    auto* dm = DataManager::inst();
    return dm ? dm->GetCurrencyCount(eNetCurrencyType::VIS) : 0;
  };
  script.then = [&](double now) {
    auto* bag = Shown<UIPopup_InventoryMain_New>();
    auto* tooltip = Shown<UIPopup_ItemTooltip_New>();
    auto* popup = Shown<UIPopup_Upgrade>();
    if (phase > 0 && now > phaseAt + 20) {
      failure = "phase " + std::to_string(phase) + " timed out";
      return true;
    }
    switch (phase) {
      case 0:
        waited = "the bag button";
        if (presser.OpenBag(now)) next(now);
        return false;
      case 1: {
        waited = "a sword's tooltip";
        if (tooltip && tooltip->Info() && tooltip->Info()->ItemIndex() == 1101) {
          upgraded = tooltip->Info()->ItemData()->Uid();
          next(now);
        } else if (bag && bag->_groupList) {
          UISlot_ItemIcon* c = bag->_groupList->GetViewItem(1101, false);
          if (c) tap(c->BtnSelect(), now);
        }
        return false;
      }
      case 2: {
        waited = "the upgrade button";
        auto* buttons = tooltip && tooltip->Info() ? tooltip->Info()->_groupBtn.Get() : nullptr;
        if (popup) {
          next(now);
        } else if (buttons && buttons->_btnRefine && buttons->_btnRefine->interactable()) {
          tap(buttons->_btnRefine.Get(), now);
        }
        return false;
      }
      case 3:
        waited = "the upgrade press";
        visBefore = vis();
        if (popup && popup->_upgradeInfo && popup->_upgradeInfo->_btnUpgrade->interactable() &&
            tap(popup->_upgradeInfo->_btnUpgrade.Get(), now))
          next(now);
        return false;
      case 4: {
        waited = "the magic sword, the other sword and two charms used";
        const auto sword = bagItem(upgraded);
        const auto charms = bagItem(kCharmStack);
        if (!sword || sword->Index() != 1102 || bagItem(upgraded == kSword ? kOther : kSword) || !charms ||
            charms->StackCount() != 1 || vis() == visBefore || !popup || !Live(popup->_upgradeReward.Get()))
          return false;
        visAfter = vis();
        next(now);
        return false;
      }
      default:
        return true;
    }
  };
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(vorn::test::Scenario::Named("upgrade"), {true, nullptr}, dir,
                                                     VORN_CLIENT_CONTENT, 200, 0, script);
  fs::remove_all(dir);
  ASSERT_TRUE(run.failure.empty() && failure.empty() && phase == 5)
      << run.failure << failure << "\nphase " << phase << " waiting for " << waited << "\n" << run.peers << run.log;
  EXPECT_EQ(visBefore - visAfter, 500);
  const uint64_t other = upgraded == kSword ? kOther : kSword;
  std::vector<std::string> heard;
  for (const auto& e : run.peerEntries)
    if (e.server == "game" && e.request == "ItemUpgrade") {
      heard.push_back(e.fields);
      EXPECT_EQ(e.outcome.find("refused"), std::string::npos) << e.outcome;
    }
  EXPECT_EQ(heard, (std::vector<std::string>{"sNetSend_ItemUpgrade { UpgradeIdx: 900, ItemUid: " + std::to_string(upgraded) +
                                             ", EquipList: [" + std::to_string(upgraded) + ", " + std::to_string(other) +
                                             "] }"}))
      << run.peers;
}

}  // namespace
