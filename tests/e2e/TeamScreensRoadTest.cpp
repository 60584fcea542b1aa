// The team panel in the booted client on the field, against the game peer:
// the player opens it from the field menu, picks the second slot's hero for
// the leader's slot (the two change places) and accepts; the game server
// seats both, the leader moves with its hero and the field shows their
// pawns in their new places.
#include <unistd.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/ui/UITestDriver.h"
#include "framework/WorldControl.h"
#include "pawns/core/BasePawn.h"
#include "state/DataManager.h"
#include "state/cCharacterData.h"
#include "state/cItemData.h"
#include "state/cUserPawnData.h"
#include "tests/e2e/RoadPlay.h"
#include "ui/framework/UIManager.h"
#include "ui/hud/panel/RunMainMenuRules.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/framework/UILoopHorizontalScrollRect.h"
#include "ui/framework/UISystem_MessagePanel.h"
#include "ui/screens/character/equip/UIPanel_EquipChange.h"
#include "ui/screens/character/hero/UICharaterList.h"
#include "ui/screens/character/team/UIEntry_TeamFreeSet.h"
#include "ui/screens/character/team/UIPanel_TeamManage.h"
#include "ui/screens/character/team/UIPopup_FreeSetSetting.h"
#include "ui/screens/character/team/UIPopup_NameSetting.h"
#include "ui/screens/character/team/UIPopup_TeamSelect.h"
#include "ui/screens/pet/UIEntry_PetIcon.h"
#include "state/cPetData.h"
#include "world/manager/WorldManager.h"
#include "world/zone/ZoneWorld.h"

namespace {

namespace fs = std::filesystem;
using VORN::UIPanel_TeamManage;
using VORN::UIPopup_TeamSelect;
using Menu = VORN::runmain::eMenuButton;

constexpr uint64_t kLeader = 7000001;
constexpr uint64_t kPicked = 7000002;

using vorn::e2e::Tap;

// A closed window keeps its object (its canvas is off): open means listed.
template <class T>
T* ShownWindow() {
  return VORN::UIManager::HasOpenWindow<T>() ? VORN::UIManager::GetWindow<T>() : nullptr;
}

TEST(e2e_field, TheTeamPanelFromTheFieldMenuSwapsTheLeadersHeroAndTheFieldSeatsBothPawns) {
  const fs::path dir = fs::temp_directory_path() / ("vorn-e2e-teams-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  int phase = 0;
  double phaseAt = 0, pressedAt = 0, acceptedAt = -1;
  std::string failure, waited = "the field";
  std::vector<int64_t> savedBefore, savedAfter;
  int32_t leaderSlotAfter = -1;
  bool pawnsShown = false;
  const auto saved = [](VORN::DataManager& d) {
    std::vector<int64_t> out;
    for (const auto& pawn : d.UserPawnDatas()) out.push_back(pawn ? pawn->TableIndex() : 0);
    return out;
  };
  vorn::e2e::Script script;
  auto tap = [&](engine::Component* widget, double now) {
    if (now < pressedAt + 1 || !Tap(widget)) return false;
    pressedAt = now;
    return true;
  };
  auto next = [&](double now) {
    ++phase;
    phaseAt = now;
  };
  script.then = [&](double now) {
    VORN::ZoneWorld* zone = VORN::WorldManager::curZoneWorld();
    VORN::WorldManager* wm = VORN::WorldManager::inst();
    VORN::DataManager* dm = VORN::DataManager::inst();
    if (phase > 0 && now > phaseAt + 20) {
      failure = "phase " + std::to_string(phase) + " timed out";
      return true;
    }
    switch (phase) {
      case 0: {
        auto* hud = VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>();
        if (!zone || !wm || wm->IsMoving() || Arvelin::WorldControl::isLoadingWorld || !hud || !zone->GetLeaderPawn() ||
            !dm)
          return false;
        waited = "the drop menu";
        if (hud->IsOpenDropMenu()) {
          savedBefore = saved(*dm);
          next(now);
        } else {
          tap(hud->MenuButton(Menu::DropMenuOpen), now);
        }
        return false;
      }
      case 1: {
        auto* hud = VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>();
        waited = "the team panel";
        if (ShownWindow<UIPanel_TeamManage>()) {
          next(now);
        } else {
          tap(hud ? hud->MenuButton(Menu::TeamMain) : nullptr, now);
        }
        return false;
      }
      case 2: {
        UIPanel_TeamManage* panel = ShownWindow<UIPanel_TeamManage>();
        waited = "the picker of slot 0";
        if (!panel) return false;
        if (ShownWindow<UIPopup_TeamSelect>()) {
          next(now);
        } else {
          auto* entry = panel->TeamSlots()[0].Get();
          tap(entry && entry->_icon ? entry->_icon->_btnClick.Get() : nullptr, now);
        }
        return false;
      }
      case 3: {
        UIPopup_TeamSelect* picker = ShownWindow<UIPopup_TeamSelect>();
        waited = "the picked hero in the picker";
        if (!picker || !picker->CharacterList()) return false;
        if (picker->charData() && picker->charData()->Uid() == kPicked) {
          next(now);
          return false;
        }
        // The player scrolls the hero to view first.
        VORN::UICharaterList_Vertical& list = *picker->CharacterList();
        if (!list.GetViewItem(1002)) {
          const int row = list.GetCharSlotIdx(1002);
          if (row >= 0) list.ScrollToCell(row, 0.0f);
          return false;
        }
        for (const auto& slot : list.ViewItemList())
          if (auto* cell = dynamic_cast<VORN::UISlot_CharacterIcon*>(slot.Get());
              cell && cell->CharData() && cell->CharData()->Uid() == kPicked)
            tap(cell->BtnSelected(), now);
        return false;
      }
      case 4: {
        UIPopup_TeamSelect* picker = ShownWindow<UIPopup_TeamSelect>();
        UIPanel_TeamManage* panel = ShownWindow<UIPanel_TeamManage>();
        waited = "the swapped heroes";
        if (panel)
          waited += ": slots hold " + std::to_string(panel->copy().Uid(0)) + " " + std::to_string(panel->copy().Uid(1)) +
                    (picker ? ", the picker open" : "");
        if (picker) {
          tap(picker->BtnApply(), now);
          return false;
        }
        if (!panel || panel->copy().Uid(0) != kPicked || panel->copy().Uid(1) != kLeader ||
            !panel->BtnAcceptTeam()->IsInteractable())
          return false;
        if (tap(panel->BtnAcceptTeam(), now)) {
          acceptedAt = now;
          next(now);
        }
        return false;
      }
      case 5: {
        waited = "the seated heroes' pawns";
        if (!dm || !zone) return false;
        savedAfter = saved(*dm);
        leaderSlotAfter = dm->LeaderSlotIndex();
        pawnsShown = zone->FindUserPawnFormCharUid(kPicked) && zone->FindUserPawnFormCharUid(kLeader);
        if (savedAfter != std::vector<int64_t>{1002, 1001, 1003} || !pawnsShown) return false;
        next(now);
        return true;
      }
      default: return true;
    }
  };
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(vorn::test::Scenario::Named("teams"), {true, nullptr}, dir,
                                                     VORN_CLIENT_CONTENT, 200, 0, script);
  fs::remove_all(dir);
  ASSERT_TRUE(run.failure.empty() && failure.empty() && phase == 6)
      << run.failure << failure << "\nphase " << phase << " waiting for " << waited << "\n" << run.peers << run.log;
  EXPECT_EQ(savedBefore, (std::vector<int64_t>{1001, 1002, 1003}));
  EXPECT_EQ(savedAfter, (std::vector<int64_t>{1002, 1001, 1003})) << "the client state took the server's seats";
  EXPECT_EQ(leaderSlotAfter, 1) << "the leader moved with its hero";
  EXPECT_TRUE(pawnsShown);
  // The game server heard one hero change after accept, with the three slots.
  std::vector<std::string> changes;
  for (const auto& e : run.peerEntries)
    if (e.server == "game" && e.request == "CharacterChange") changes.push_back(e.fields + " -> " + e.outcome);
  ASSERT_EQ(changes.size(), 1u) << run.peers;
  EXPECT_NE(changes[0].find("{ Slot: 0, DcharUid: 7000002 }, sNetCharacterChangeInfo { Slot: 1, DcharUid: 7000001 }, "
                            "sNetCharacterChangeInfo { Slot: 2, DcharUid: 7000003 }"),
            std::string::npos)
      << changes[0];
  EXPECT_NE(changes[0].find("LeaderCharUid: 7000001"), std::string::npos) << changes[0];
  EXPECT_NE(changes[0].find("team;"), std::string::npos) << "the team model answered: " << changes[0];
}

// A vertical hero list scrolled until the hero's cell is in view; its tap button or none.
Arvelin::UIButton* HeroCellButton(VORN::UICharaterList_Vertical& list, int64_t index) {
  if (!list.GetViewItem(index)) {
    const int row = list.GetCharSlotIdx(index);
    if (row >= 0) list.ScrollToCell(row, 0.0f);
    return nullptr;
  }
  for (const auto& slot : list.ViewItemList())
    if (auto* cell = dynamic_cast<VORN::UISlot_CharacterIcon*>(slot.Get());
        cell && cell->CharData() && cell->CharData()->TableIndex() == index)
      return cell->BtnSelected();
  return nullptr;
}

// The pet, then the presets, on the team panel from the field menu: the
// player picks a pet in the picker and accepts (the pet request, then the
// hero change), copies the team into the first preset, renames it, edits it
// in the preset editor (the mage to the first place, which leads, the knight
// to the last) and applies it, which saves by one deck exchange; the game
// server keeps each and seats the preset's heroes, and the field shows
// their pawns.
TEST(e2e_field, TheTeamPanelWearsAPetAndSavesRenamesEditsAndAppliesAPresetWithTheGameServer) {
  using VORN::UIEntry_TeamFreeSet;
  using VORN::UIPopup_FreeSetSetting;
  using VORN::UIPopup_NameSetting;
  constexpr int64_t kPet = 5002;
  constexpr uint64_t kMage = 7000003;
  const fs::path dir = fs::temp_directory_path() / ("vorn-e2e-presets-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  int phase = 0;
  double phaseAt = 0, pressedAt = 0;
  std::string failure, waited = "the field", presetName;
  std::vector<int64_t> savedAfter;
  int64_t wornAfter = 0;
  int32_t leaderSlotAfter = -1;
  size_t edit = 0;
  bool pawnsShown = false;
  const auto saved = [](VORN::DataManager& d) {
    std::vector<int64_t> out;
    for (const auto& pawn : d.UserPawnDatas()) out.push_back(pawn ? pawn->TableIndex() : 0);
    return out;
  };
  const auto preset = [](VORN::DataManager& d) -> std::shared_ptr<VORN::NetPacket::sNetDeckInfoT> {
    const auto* held = d.TeamFreeSetList().Find(1);
    return held ? *held : nullptr;
  };
  vorn::e2e::Script script;
  auto tap = [&](engine::Component* widget, double now) {
    if (now < pressedAt + 1 || !Tap(widget)) return false;
    pressedAt = now;
    return true;
  };
  auto next = [&](double now) {
    ++phase;
    phaseAt = now;
  };
  script.then = [&](double now) {
    VORN::ZoneWorld* zone = VORN::WorldManager::curZoneWorld();
    VORN::WorldManager* wm = VORN::WorldManager::inst();
    VORN::DataManager* dm = VORN::DataManager::inst();
    auto* message = VORN::UIManager::GetWindow<VORN::UISystem_MessagePanel>();
    if (phase > 0 && now > phaseAt + 20) {
      failure = "phase " + std::to_string(phase) + " timed out" + (message ? ", message " + message->LastText() : "");
      return true;
    }
    UIPanel_TeamManage* panel = ShownWindow<UIPanel_TeamManage>();
    UIEntry_TeamFreeSet* presets = panel ? panel->_entryFreeSet.Get() : nullptr;
    VORN::UISlot_FreeSet* first = presets ? presets->_slotFreeSet[0].Get() : nullptr;
    switch (phase) {
      case 0: {
        auto* hud = VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>();
        if (!zone || !wm || wm->IsMoving() || Arvelin::WorldControl::isLoadingWorld || !hud || !zone->GetLeaderPawn() ||
            !dm || dm->PetData().HavePetDatas().Count() == 0)
          return false;
        waited = "the drop menu";
        if (hud->IsOpenDropMenu()) next(now);
        else tap(hud->MenuButton(Menu::DropMenuOpen), now);
        return false;
      }
      case 1: {
        auto* hud = VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>();
        waited = "the team panel";
        if (panel) next(now);
        else tap(hud ? hud->MenuButton(Menu::TeamMain) : nullptr, now);
        return false;
      }
      case 2:
        waited = "the pet picker";
        if (!panel) return false;
        if (ShownWindow<UIPopup_TeamSelect>()) next(now);
        else tap(panel->_slotPetEntry->btnEmpty.Get(), now);
        return false;
      case 3: {
        UIPopup_TeamSelect* picker = ShownWindow<UIPopup_TeamSelect>();
        waited = "the pet chosen in the picker";
        if (!picker || !picker->PetList()) return false;
        if (picker->petData() && picker->petData()->Index() == kPet) {
          next(now);
          return false;
        }
        for (const auto& c : picker->PetList()->ViewItemList())
          if (auto* cell = dynamic_cast<VORN::UISlot_PetIcon*>(c.Get()); cell && cell->Index() == kPet)
            tap(cell->BtnSelect(), now);
        return false;
      }
      case 4: {
        UIPopup_TeamSelect* picker = ShownWindow<UIPopup_TeamSelect>();
        waited = "the pet in the team's copy";
        if (picker) {
          tap(picker->BtnApply(), now);
          return false;
        }
        if (!panel || panel->copy().PetIndex() != kPet || !panel->BtnAcceptTeam()->IsInteractable()) return false;
        if (tap(panel->BtnAcceptTeam(), now)) next(now);
        return false;
      }
      case 5:
        waited = "the pet worn";
        if (!dm || dm->PetData().EquipPetIdx() != kPet || !panel) return false;
        if (tap(panel->_btnFreeSet.Get(), now)) next(now);
        return false;
      case 6:
        waited = "the first preset selected";
        if (!first) return false;
        if (first->_objSelect->activeSelf()) {
          if (tap(presets->_btnCopy.Get(), now)) next(now);
        } else {
          tap(first->_btnClickSlot.Get(), now);
        }
        return false;
      case 7:
        waited = "the team saved into the first preset";
        if (!dm || !preset(*dm) || !first) return false;
        if (ShownWindow<UIPopup_NameSetting>()) next(now);
        else tap(first->_btnChangeName.Get(), now);
        return false;
      case 8: {
        auto* popup = ShownWindow<UIPopup_NameSetting>();
        waited = "the rename";
        if (popup) {
          if (now < pressedAt + 1) return false;
          popup->_inpteamSetName->SetText("Vanguard");
          tap(popup->_btnOk.Get(), now);
          return false;
        }
        if (!dm || !preset(*dm) || preset(*dm)->Name.value_or("") != "Vanguard") return false;
        presetName = first ? first->_txtFreeSetName->text() : "";
        next(now);
        return false;
      }
      case 9:
        waited = "the preset editor";
        if (ShownWindow<UIPopup_FreeSetSetting>()) next(now);
        else if (presets) tap(presets->_btnEdit.Get(), now);
        return false;
      case 10: {
        // The knight and the mage taken out, then placed again: the mage
        // in the first place, which leads, the knight in the last.
        struct EditTap {
          int64_t hero;
          size_t place;
          uint64_t after;
        };
        static constexpr EditTap kEdits[] = {{1001, 0, 0}, {1003, 2, 0}, {1003, 0, kMage}, {1001, 2, kLeader}};
        auto* editor = ShownWindow<UIPopup_FreeSetSetting>();
        waited = "the preset edited in the editor, step " + std::to_string(edit);
        if (!editor || !editor->CharacterList() || !editor->DeckInfo()) return false;
        const EditTap& step = kEdits[edit];
        if (editor->DeckInfo()->CharInfo[step.place]->CharUid == step.after) {
          if (++edit == std::size(kEdits)) next(now);
          return false;
        }
        if (Arvelin::UIButton* cell = HeroCellButton(*editor->CharacterList(), step.hero)) tap(cell, now);
        return false;
      }
      case 11: {
        auto* editor = ShownWindow<UIPopup_FreeSetSetting>();
        waited = "the editor's save";
        if (editor && tap(editor->_btnApply.Get(), now)) next(now);
        return false;
      }
      case 12:
        waited = "the edited preset saved";
        if (ShownWindow<UIPopup_FreeSetSetting>() || !dm || !preset(*dm) || preset(*dm)->CharInfo[0]->CharUid != kMage ||
            !presets)
          return false;
        if (tap(presets->_btnApply.Get(), now)) next(now);
        return false;
      case 13:
        waited = "the preset in the team's copy";
        if (!panel || panel->copy().Uid(0) != kMage || !panel->BtnAcceptTeam()->IsInteractable()) return false;
        if (tap(panel->BtnAcceptTeam(), now)) next(now);
        return false;
      case 14:
        waited = "the preset's heroes seated";
        if (!dm || !zone) return false;
        savedAfter = saved(*dm);
        wornAfter = dm->PetData().EquipPetIdx();
        leaderSlotAfter = dm->LeaderSlotIndex();
        pawnsShown = zone->FindUserPawnFormCharUid(kMage) && zone->FindUserPawnFormCharUid(kLeader);
        waited += ": slots hold " + std::to_string(savedAfter[0]) + " " + std::to_string(savedAfter[1]) + " " +
                  std::to_string(savedAfter[2]);
        if (savedAfter != std::vector<int64_t>{1003, 1002, 1001} || !pawnsShown) return false;
        next(now);
        return true;
      default: return true;
    }
  };
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(vorn::test::Scenario::Named("teams"), {true, nullptr}, dir,
                                                     VORN_CLIENT_CONTENT, 240, 0, script);
  fs::remove_all(dir);
  ASSERT_TRUE(run.failure.empty() && failure.empty() && phase == 15 && edit == 4)
      << run.failure << failure << "\nphase " << phase << " waiting for " << waited << "\n" << run.peers << run.log;
  EXPECT_EQ(presetName, "Vanguard") << "the preset shows its new name";
  EXPECT_EQ(savedAfter, (std::vector<int64_t>{1003, 1002, 1001}));
  EXPECT_EQ(leaderSlotAfter, 0) << "the mage leads from the preset's first place";
  EXPECT_EQ(wornAfter, kPet) << "the preset brings its pet";
  // What the game server heard, in order, and what its team model answered.
  std::vector<std::string> heard;
  for (const auto& e : run.peerEntries)
    if (e.server == "game" && (e.request.rfind("Pet", 0) == 0 || e.request.rfind("Deck", 0) == 0 ||
                               e.request == "CharacterChange"))
      heard.push_back(e.request + " " + e.fields + " -> " + e.outcome);
  std::string all;
  for (const auto& h : heard) all += h + "\n";
  ASSERT_EQ(heard.size(), 6u) << all;
  const char* const expected[][2] = {
      {"PetEquip", "PetIndex: 5002"},
      {"CharacterChange", "{ Slot: 0, DcharUid: 7000001 }, sNetCharacterChangeInfo { Slot: 1, DcharUid: 7000002 }, "
                          "sNetCharacterChangeInfo { Slot: 2, DcharUid: 7000003 }"},
      {"DeckSave", "Slot: 1, PetIndex: 5002"},
      {"DeckNameChange", "Name: \"Vanguard\""},
      {"DeckSave", "CharUid: 7000003, SkillStance: 0 }, sNetDeckCharInfo { CharUid: 7000002, SkillStance: 0 }, "
                   "sNetDeckCharInfo { CharUid: 7000001"},
      {"DeckExchange", "Slot: 1"},
  };
  for (size_t i = 0; i < heard.size(); ++i) {
    EXPECT_EQ(heard[i].rfind(expected[i][0], 0), 0u) << heard[i];
    EXPECT_NE(heard[i].find(expected[i][1]), std::string::npos) << heard[i];
    EXPECT_NE(heard[i].find("-> team; #"), std::string::npos) << "the team model took it: " << heard[i];
  }
  EXPECT_NE(heard[5].find("LeaderUid: 7000003"), std::string::npos) << heard[5];
}

// The knight 1001 and the fighter 1005 trade swords on the equipment change
// panel, opened from the field menu, in quick mode; the game server takes the
// plan and the client reads both heroes' equipment back.
TEST(e2e_field, TheEquipmentChangePanelFromTheFieldMenuTradesTwoFightersSwordsWithTheGameServer) {
  using VORN::UIPanel_EquipChange;
  using VORN::UISlot_ChangeItem;
  using VORN::UISlot_SwapItemIcon;
  using E = VORN::eNetEquipType;
  constexpr uint64_t kFighter = 7000005;
  const fs::path dir = fs::temp_directory_path() / ("vorn-e2e-equip-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  int phase = 0;
  double phaseAt = 0, pressedAt = 0;
  std::string failure, waited = "the field", strip;
  bool picked = false, saveAfter = true;
  int64_t shownKnight = 0, shownFighter = 0;
  vorn::e2e::Script script;
  auto tap = [&](engine::Component* widget, double now) {
    if (now < pressedAt + 1 || !Tap(widget)) return false;
    pressedAt = now;
    return true;
  };
  auto next = [&](double now) {
    ++phase;
    phaseAt = now;
  };
  const auto worn = [](uint64_t uid) -> int64_t {
    auto* dm = VORN::DataManager::inst();
    const auto hero = dm ? dm->GetHaveCharacterData(uid) : nullptr;
    const auto item = hero ? hero->GetEquippedItem(E::WEAPON) : nullptr;
    return item ? item->Index() : 0;
  };
  // The weapon icon of a hero's live row, as the player sees it.
  const auto sword = [](UIPanel_EquipChange& p, uint64_t uid) -> UISlot_SwapItemIcon* {
    for (int i = 0; i < static_cast<int>(p.Rows().size()); ++i) {
      if (p.Rows()[static_cast<size_t>(i)]->Uid() != uid) continue;
      auto* row = dynamic_cast<UISlot_ChangeItem*>(p.SwapScroll()->GetItemFromIndex(i));
      if (!row) return nullptr;
      for (auto& icon : row->_itemIcons)
        if (icon && icon->gameObject()->activeInHierarchy() && icon->GetEquipType() == E::WEAPON) return icon.Get();
    }
    return nullptr;
  };
  const auto shown = [&](UIPanel_EquipChange& p, uint64_t uid) -> int64_t {
    auto* icon = sword(p, uid);
    return icon && icon->SwapIconData() && icon->SwapIconData()->_itemData ? icon->SwapIconData()->_itemData->Index()
                                                                            : 0;
  };
  script.then = [&](double now) {
    VORN::ZoneWorld* zone = VORN::WorldManager::curZoneWorld();
    VORN::WorldManager* wm = VORN::WorldManager::inst();
    auto* message = VORN::UIManager::GetWindow<VORN::UISystem_MessagePanel>();
    if (phase > 0 && now > phaseAt + 20) {
      failure = "phase " + std::to_string(phase) + " timed out" + (message ? ", message " + message->LastText() : "");
      return true;
    }
    UIPanel_EquipChange* panel = ShownWindow<UIPanel_EquipChange>();
    switch (phase) {
      case 0: {
        auto* hud = VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>();
        if (!zone || !wm || wm->IsMoving() || Arvelin::WorldControl::isLoadingWorld || !hud || !zone->GetLeaderPawn())
          return false;
        waited = "the drop menu";
        if (hud->IsOpenDropMenu()) next(now);
        else tap(hud->MenuButton(Menu::DropMenuOpen), now);
        return false;
      }
      case 1: {
        auto* hud = VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>();
        waited = "the equipment change panel";
        if (panel) next(now);
        else tap(hud ? hud->MenuButton(Menu::EquipChange) : nullptr, now);
        return false;
      }
      case 2:
        waited = "quick mode";
        if (!panel) return false;
        if (panel->EquipChangeType() == UIPanel_EquipChange::eEquipChangeType::QUICK) next(now);
        else tap(panel->_tglQuickEdit.Get(), now);
        return false;
      case 3: {
        waited = "the knight's sword picked";
        UISlot_SwapItemIcon* icon = panel ? sword(*panel, kLeader) : nullptr;
        if (!icon) return false;
        if (icon->_select && icon->_select->activeInHierarchy()) {
          picked = true;
          next(now);
        } else {
          tap(icon->_btnSelect.Get(), now);
        }
        return false;
      }
      case 4: {
        waited = "the planned exchange";
        if (!panel) return false;
        if (panel->PlanData().Count() == 1) next(now);
        else tap(sword(*panel, kFighter) ? sword(*panel, kFighter)->_btnSelect.Get() : nullptr, now);
        return false;
      }
      case 5:
        waited = "the save";
        if (panel && tap(panel->BtnSave(), now)) next(now);
        return false;
      case 6:
        waited = "the swords moved";
        if (!panel || worn(kLeader) != 1102 || worn(kFighter) != 1101 || panel->PlanData().Count() != 0) return false;
        shownKnight = shown(*panel, kLeader);
        shownFighter = shown(*panel, kFighter);
        saveAfter = panel->BtnSave()->IsInteractable();
        strip = message ? message->LastText() : "";
        next(now);
        return true;
      default: return true;
    }
  };
  // A few seconds more for the second hero's equipment read.
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(vorn::test::Scenario::Named("teams"), {true, nullptr}, dir,
                                                     VORN_CLIENT_CONTENT, 200, 3, script);
  fs::remove_all(dir);
  ASSERT_TRUE(run.failure.empty() && failure.empty() && phase == 7)
      << run.failure << failure << "\nphase " << phase << " waiting for " << waited << "\n" << run.peers << run.log;
  EXPECT_TRUE(picked) << "the picked sword shows its mark";
  EXPECT_EQ(shownKnight, 1102) << "the rows show the real state";
  EXPECT_EQ(shownFighter, 1101);
  EXPECT_FALSE(saveAfter) << "nothing left to save";
  EXPECT_EQ(strip, "MSG_EQUIP_CHANGE");
  // One swap with the plan, then each hero's equipment read back.
  std::vector<std::string> asked;
  for (const auto& e : run.peerEntries)
    if (e.server == "game" && (e.request == "EquipSwap" || e.request == "EquipList"))
      asked.push_back(e.request + " " + e.fields + " -> " + e.outcome);
  ASSERT_EQ(asked.size(), 3u) << run.peers;
  EXPECT_EQ(asked[0].rfind("EquipSwap", 0), 0u) << asked[0];
  EXPECT_NE(asked[0].find("SwapCnt: 1"), std::string::npos) << asked[0];
  EXPECT_NE(asked[0].find("FirstCharUid: 7000001, SecondCharUid: 7000005, EquipType: WEAPON"), std::string::npos)
      << asked[0];
  const std::string reads = asked[1] + " | " + asked[2];
  EXPECT_EQ(asked[1].rfind("EquipList", 0) + asked[2].rfind("EquipList", 0), 0u) << reads;
  for (const char* hero : {"7000001", "7000005"}) EXPECT_NE(reads.find(hero), std::string::npos) << hero << ": " << reads;
}

}  // namespace
