// The team panel in the booted client on the field, against the game peer:
// the player opens it from the field menu, picks the second slot's hero for
// the leader's slot (the two change places) and accepts; the game server
// seats both, the leader moves with its hero and the field shows their
// pawns in their new places.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/UITestDriver.h"
#include "pawns/core/BasePawn.h"
#include "state/DataManager.h"
#include "state/cCharacterData.h"
#include "state/cItemData.h"
#include "state/cPetData.h"
#include "state/cUserPawnData.h"
#include "tables/TableManager.h"
#include "tests/e2e/PopupSteps.h"
#include "tests/e2e/ScreenRoad.h"
#include "ui/framework/UILoopHorizontalScrollRect.h"
#include "ui/framework/UILoopVerticalScrollRect.h"
#include "ui/framework/UIPopup_BuffDetailView.h"
#include "ui/framework/UIPopup_Common.h"
#include "ui/hud/community/UIEntry_Community.h"
#include "ui/hud/panel/RunMainMenuRules.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/hud/team/UIEntry_BuffItem.h"
#include "ui/hud/team/UIEntry_CharacterGroup.h"
#include "ui/screens/character/equip/UIPanel_EquipChange.h"
#include "ui/screens/character/growth/UISystem_CharacterPowerUpgrade.h"
#include "ui/screens/character/hero/UICharaterList.h"
#include "ui/screens/character/team/UIEntry_TeamFreeSet.h"
#include "ui/screens/character/team/UIPanel_TeamManage.h"
#include "ui/screens/character/team/UIPopup_FreeSetSetting.h"
#include "ui/screens/character/team/UIPopup_NameSetting.h"
#include "ui/screens/character/team/UIPopup_TeamSelect.h"
#include "ui/screens/death/UIPanel_Emergency.h"
#include "ui/screens/pet/UIEntry_PetIcon.h"
#include "ui/screens/pet/UIPopup_PetFilter.h"
#include "world/manager/WorldManager.h"
#include "world/zone/ZoneWorld.h"

namespace {

using VORN::UIPanel_TeamManage;
using VORN::UIPopup_TeamSelect;
using Menu = VORN::runmain::eMenuButton;
using namespace vorn::e2e;

// These are hero uids, which the panel's copy, the decks and the requests use; the hero lists and
// SavedHeroes speak in table indices instead. The tests pair them as 7000001 with 1001, 7000002
// with 1002, 7000003 with 1003 and 7000005 with 1005, so a comparison has to pick the right kind
// of number.
constexpr uint64_t kLeader = 7000001;
constexpr uint64_t kPicked = 7000002;

// A vertical hero list scrolled until the hero's cell is in view; its tap button or none.
Arvelin::UIButton* HeroCellButton(VORN::UICharaterList_Vertical& list, int64_t index) {
  // Scrolling and finding are split over two calls: when the hero is out of view this call scrolls
  // and returns null, and the caller, whose step runs again later, finds the cell then. A null
  // therefore means "not yet" and callers must simply try again.
  if (!list.GetViewItem(index)) {
    // A negative row means the list has no slot for this hero. Nothing scrolls then, and the
    // caller goes on waiting in its phase.
    const int row = list.GetCharSlotIdx(index);
    if (row >= 0) list.ScrollToCell(row, 0.0f);
    return nullptr;
  }
  // The cell is matched by the hero it holds now, not by its position in the view list. Empty
  // entries and cells of another type drop out through the cast, and a cell without hero data is
  // passed over.
  for (const auto& slot : list.ViewItemList())
    if (auto* cell = dynamic_cast<VORN::UISlot_CharacterIcon*>(slot.Get());
        cell && cell->CharData() && cell->CharData()->TableIndex() == index)
      return cell->BtnSelected();
  // Reached when the list reports the hero in view but no hero cell carries its data. It reads the
  // same to the caller as a scroll under way: try again.
  return nullptr;
}

// The heroes the family has seated, slot by slot, by table index.
std::vector<int64_t> SavedHeroes(VORN::DataManager& d) {
  // An empty seat becomes 0 instead of being dropped, so the position in the result stays the slot
  // number. Seats holding 1001, nobody and 1003 give {1001, 0, 1003}.
  std::vector<int64_t> out;
  for (const auto& pawn : d.UserPawnDatas()) out.push_back(pawn ? pawn->TableIndex() : 0);
  return out;
}

// The step below is a small state machine: it is called again and again with the current time,
// returns false to go on and true to end the run. A phase taps towards its goal and, in most
// cases, moves on when a later call sees the result on screen or in the client's data, so a tap
// that did not take is made again.
TEST(e2e_field, TheTeamPanelFromTheFieldMenuSwapsTheLeadersHeroAndTheFieldSeatsBothPawns) {
  RoadPhases road;
  // The text names what the run is waiting for at the moment. The phases rewrite it as they go,
  // and the failing assertion prints a story built from the run and this road, so keep it in step
  // with the condition being checked.
  road.waited = "the field";
  std::vector<int64_t> savedBefore, savedAfter;
  // No slot has the number -1, so a run that never reads the leader's slot cannot match the
  // expected 1 by accident.
  int32_t leaderSlotAfter = -1;
  bool pawnsShown = false;
  // When the accept's cool-down showed on its timer, and when the timer was full again.
  double coolFrom = -1, coolTo = -1;
  // The windows are looked up anew on each call because they open and close between calls; a
  // pointer kept from an earlier call could outlive its window. A null panel or picker is the
  // normal state of a closed one.
  const auto step = [&](double now) {
    VORN::ZoneWorld* zone = VORN::WorldManager::curZoneWorld();
    VORN::DataManager* dm = VORN::DataManager::inst();
    UIPanel_TeamManage* panel = OpenWindow<UIPanel_TeamManage>();
    UIPopup_TeamSelect* picker = OpenWindow<UIPopup_TeamSelect>();
    // This watch stands before the switch so that it runs in phase 4 as well as phase 5: the
    // cool-down may begin while the seats are still being awaited. It also has to come before
    // phase 5 reads coolTo in the same call.
    if (road.phase >= 4 && panel && panel->_imgTimer) {
      const float fill = panel->_imgTimer->fillAmount();
      // Both times are taken once. With a full timer nothing happens; a fill of 0.9 at second 12
      // sets coolFrom to 12, and the first full fill after that, say at 14, sets coolTo to 14. A
      // later dip changes neither, as both are then no longer negative.
      if (fill < 1.0f && coolFrom < 0) coolFrom = now;
      if (fill >= 1.0f && coolFrom >= 0 && coolTo < 0) coolTo = now;
    }
    switch (road.phase) {
      case 0:
        if (!vorn::client::FieldSettled() || !dm) return false;
        road.waited = "the team panel";
        // Taken before the panel is asked for, and kept by the emptiness check on the calls that
        // follow, so it holds the seats as they were before an edit.
        if (savedBefore.empty()) savedBefore = SavedHeroes(*dm);
        // The phase moves on when the window is found open, not when the menu is pressed. The
        // press is repeated from call to call until the panel is there.
        if (panel) road.Next(now);
        else PressMenu(road, Menu::TeamMain, now);
        return false;
      case 1: {
        road.waited = "the picker of slot 0";
        if (!panel) return false;
        if (picker) {
          road.Next(now);
        } else {
          auto* entry = panel->TeamSlots()[0].Get();
          road.Tapped(entry && entry->_icon ? entry->_icon->_btnClick.Get() : nullptr, now);
        }
        return false;
      }
      case 2:
        road.waited = "the picked hero in the picker";
        if (!picker || !picker->CharacterList()) return false;
        // The picker's own selection decides, compared by uid, while the cell to tap is looked up
        // by table index 1002. Until the two agree on the same hero the cell is tapped again.
        if (picker->charData() && picker->charData()->Uid() == kPicked) road.Next(now);
        else if (Arvelin::UIButton* cell = HeroCellButton(*picker->CharacterList(), 1002)) road.Tapped(cell, now);
        return false;
      case 3:
        road.waited = "the swapped heroes";
        if (panel)
          road.waited += ": slots hold " + std::to_string(panel->copy().Uid(0)) + " " +
                         std::to_string(panel->copy().Uid(1)) + (picker ? ", the picker open" : "");
        // While the picker is open its apply button is the one to tap, and the call ends there.
        // The panel's accept below is reached once the picker has closed.
        if (picker) {
          road.Tapped(picker->BtnApply(), now);
          return false;
        }
        // Both slots are checked because the pick has to swap, not copy: {7000001, 7000002} must
        // become {7000002, 7000001}. The accept button must also have come alive, or the tap would
        // be spent on a dimmed button.
        if (!panel || panel->copy().Uid(0) != kPicked || panel->copy().Uid(1) != kLeader ||
            !panel->BtnAcceptTeam()->IsInteractable())
          return false;
        // Here the phase moves on with the tap itself, when Tapped returns true, so that the
        // accept is not pressed a second time. The check after the run expects exactly one
        // CharacterChange at the game server.
        if (road.Tapped(panel->BtnAcceptTeam(), now)) road.Next(now);
        return false;
      case 4:
        road.waited = "the seated heroes' pawns";
        if (!dm || !zone) return false;
        // Read anew on each call, so that after a run which stops here the last seen seats are at
        // hand. The client's data, not the panel's copy, is read: the copy already showed the swap
        // before the accept.
        savedAfter = SavedHeroes(*dm);
        leaderSlotAfter = dm->LeaderSlotIndex();
        // Pawns are found by hero uid. The data may change before the field does, so the phase
        // holds until both swapped heroes also have a pawn in the zone.
        pawnsShown = zone->FindUserPawnFormCharUid(kPicked) && zone->FindUserPawnFormCharUid(kLeader);
        if (savedAfter != std::vector<int64_t>{1002, 1001, 1003} || !pawnsShown) return false;
        road.Next(now);
        return false;
      case 5:
        road.waited = "the accept's cool-down to run out on its timer";
        // coolTo is set by the watch above the switch once the timer has dipped and filled again;
        // a timer that never dips leaves the run waiting here.
        if (coolTo < 0) return false;
        road.Next(now);
        return true;
      default: return true;
    }
  };
  ScreenRoad teams{.scenario = "teams", .content = VORN_CLIENT_CONTENT};
  const RoadRun run = teams.Play(road, step);
  // Cases 0 to 5 call Next once apiece, so a complete run ends in phase 6. A phase added or
  // removed changes this number. It is an ASSERT because the values checked below are filled by
  // those phases.
  ASSERT_TRUE(teams.Done(run, road, 6)) << teams.Story(run, road);
  // The accept waits out the team slot's cool-down after the server's answer.
  EXPECT_GE(coolTo - coolFrom, 1.0) << "from " << coolFrom << " to " << coolTo;
  EXPECT_EQ(savedBefore, (std::vector<int64_t>{1001, 1002, 1003}));
  EXPECT_EQ(savedAfter, (std::vector<int64_t>{1002, 1001, 1003})) << "the client state took the server's seats";
  // The leader 7000001 began in slot 0 and was swapped into slot 1. The index has to follow the
  // hero: a 0 here would mean that the picked hero had taken over the lead along with the slot.
  EXPECT_EQ(leaderSlotAfter, 1) << "the leader moved with its hero";
  EXPECT_TRUE(pawnsShown);
  // The game server heard one hero change after accept, with the three slots.
  std::vector<std::string> changes;
  for (const auto& e : Heard(run, "game", [](const std::string& r) { return r == "CharacterChange"; }))
    changes.push_back(e.fields + " -> " + e.outcome);
  // An ASSERT, since changes[0] is read right after it; a second entry would mean that the accept
  // was sent twice.
  ASSERT_EQ(changes.size(), 1u) << run.peers;
  EXPECT_NE(changes[0].find("{ Slot: 0, DcharUid: 7000002 }, sNetCharacterChangeInfo { Slot: 1, DcharUid: 7000001 }, "
                            "sNetCharacterChangeInfo { Slot: 2, DcharUid: 7000003 }"),
            std::string::npos)
      << changes[0];
  // The leader's uid in the request is the same hero as before the swap, which is what lets the
  // slot index move from 0 to 1.
  EXPECT_NE(changes[0].find("LeaderCharUid: 7000001"), std::string::npos) << changes[0];
  EXPECT_NE(changes[0].find("team;"), std::string::npos) << "the team model answered: " << changes[0];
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
  // A pet is known by one index throughout: in the picker, the panel's copy, the deck and the
  // requests. Heroes, in contrast, have a uid as well as a table index.
  constexpr int64_t kPet = 5002;
  constexpr uint64_t kMage = 7000003;
  RoadPhases road;
  road.waited = "the field";
  std::string presetName;
  std::vector<int64_t> savedAfter;
  int64_t wornAfter = 0;
  int32_t leaderSlotAfter = -1;
  // Counts the finished edits of phase 9. It lives outside the step because the step starts afresh
  // on each call, and the final assertion reads it too.
  size_t edit = 0;
  bool pawnsShown = false;
  // The first preset is stored under key 1, although its slot on screen is index 0 of
  // _slotFreeSet. Null means that nothing has been saved there yet, which phase 6 uses to tell
  // when the copy has arrived.
  const auto preset = [](VORN::DataManager& d) -> std::shared_ptr<VORN::NetPacket::sNetDeckInfoT> {
    const auto* held = d.TeamFreeSetList().Find(1);
    return held ? *held : nullptr;
  };
  const auto step = [&](double now) {
    VORN::ZoneWorld* zone = VORN::WorldManager::curZoneWorld();
    VORN::DataManager* dm = VORN::DataManager::inst();
    UIPanel_TeamManage* panel = OpenWindow<UIPanel_TeamManage>();
    UIEntry_TeamFreeSet* presets = panel ? panel->_entryFreeSet.Get() : nullptr;
    VORN::UISlot_FreeSet* first = presets ? presets->_slotFreeSet[0].Get() : nullptr;
    switch (road.phase) {
      case 0:
        // The menu is not pressed until the client holds at least one pet, because phase 2 looks
        // for the pet in the picker's list.
        if (!vorn::client::FieldSettled() || !dm || dm->PetData().HavePetDatas().Count() == 0) return false;
        road.waited = "the team panel";
        if (panel) road.Next(now);
        else PressMenu(road, Menu::TeamMain, now);
        return false;
      case 1:
        road.waited = "the pet picker";
        if (!panel) return false;
        if (OpenWindow<UIPopup_TeamSelect>()) road.Next(now);
        else road.Tapped(panel->_slotPetEntry->btnEmpty.Get(), now);
        return false;
      case 2: {
        UIPopup_TeamSelect* picker = OpenWindow<UIPopup_TeamSelect>();
        road.waited = "the pet chosen in the picker";
        if (!picker || !picker->PetList()) return false;
        // The choice is confirmed from the picker's own data before the phase moves on; the cells
        // are searched only while another pet, or none, is chosen.
        if (picker->petData() && picker->petData()->Index() == kPet) {
          road.Next(now);
          return false;
        }
        // Unlike HeroCellButton this does not scroll: the pet is looked for among the cells in
        // view, so the scenario's pet list must show pet 5002 without scrolling.
        for (const auto& c : picker->PetList()->ViewItemList())
          if (auto* cell = dynamic_cast<VORN::UISlot_PetIcon*>(c.Get()); cell && cell->Index() == kPet)
            road.Tapped(cell->BtnSelect(), now);
        return false;
      }
      case 3: {
        UIPopup_TeamSelect* picker = OpenWindow<UIPopup_TeamSelect>();
        road.waited = "the pet in the team's copy";
        if (picker) {
          road.Tapped(picker->BtnApply(), now);
          return false;
        }
        // The pet must have reached the panel's copy and the accept must be alive before the
        // accept is tapped. The worn pet changes later, which is what the next phase waits for.
        if (!panel || panel->copy().PetIndex() != kPet || !panel->BtnAcceptTeam()->IsInteractable()) return false;
        if (road.Tapped(panel->BtnAcceptTeam(), now)) road.Next(now);
        return false;
      }
      case 4:
        road.waited = "the pet worn";
        // The presets are opened after the pet is really worn, since the team is copied into a
        // preset next and the save is expected to carry PetIndex 5002.
        if (!dm || dm->PetData().EquipPetIdx() != kPet || !panel) return false;
        if (road.Tapped(panel->_btnFreeSet.Get(), now)) road.Next(now);
        return false;
      case 5:
        road.waited = "the first preset selected";
        if (!first) return false;
        // The copy acts on the selected preset, so the slot is tapped until its selection mark
        // shows and the copy comes on a later call. The phase moves on with the copy's tap, which
        // keeps it to one DeckSave.
        if (first->_objSelect->activeSelf()) {
          if (road.Tapped(presets->_btnCopy.Get(), now)) road.Next(now);
        } else {
          road.Tapped(first->_btnClickSlot.Get(), now);
        }
        return false;
      case 6:
        road.waited = "the team saved into the first preset";
        // The preset appears in the client's data once the copy is saved. Renaming waits for that,
        // as there is no deck to carry the name before it.
        if (!dm || !preset(*dm) || !first) return false;
        if (OpenWindow<UIPopup_NameSetting>()) road.Next(now);
        else road.Tapped(first->_btnChangeName.Get(), now);
        return false;
      case 7: {
        auto* popup = OpenWindow<UIPopup_NameSetting>();
        road.waited = "the rename";
        if (popup) {
          // Asked before the text is set, so that the field is filled in the same call that taps
          // OK and not on the calls in between.
          if (road.TooSoon(now, popup->_btnOk.Get())) return false;
          popup->_inpteamSetName->SetText("Vanguard");
          road.Tapped(popup->_btnOk.Get(), now);
          return false;
        }
        // Reached with the popup closed. The name is optional in the deck, so a deck without one
        // reads as an empty string and the wait goes on until "Vanguard" is in the client's data.
        if (!dm || !preset(*dm) || preset(*dm)->Name.value_or("") != "Vanguard") return false;
        presetName = first ? first->_txtFreeSetName->text() : "";
        road.Next(now);
        return false;
      }
      case 8:
        road.waited = "the preset editor";
        if (OpenWindow<UIPopup_FreeSetSetting>()) road.Next(now);
        else if (presets) road.Tapped(presets->_btnEdit.Get(), now);
        return false;
      case 9: {
        // The knight and the mage taken out, then placed again: the mage
        // in the first place, which leads, the knight in the last.
        struct EditTap {
          // The table index of the hero whose cell is tapped, as HeroCellButton expects it.
          int64_t hero;
          size_t place;
          // The uid the place must hold after the tap, with 0 for a place the hero has left. It
          // must differ from what the place held before, because the check below would otherwise
          // count the edit as done without a tap.
          uint64_t after;
        };
        // Starting from {7000001, 7000002, 7000003}: tapping 1001 gives {0, 7000002, 7000003},
        // tapping 1003 gives {0, 7000002, 0}, tapping 1003 again puts it in place 0 for {7000003,
        // 7000002, 0}, and tapping 1001 fills place 2 for {7000003, 7000002, 7000001}. Both heroes
        // are out before the first goes back, so the order of the taps decides the places.
        static constexpr EditTap kEdits[] = {{1001, 0, 0}, {1003, 2, 0}, {1003, 0, kMage}, {1001, 2, kLeader}};
        auto* editor = OpenWindow<UIPopup_FreeSetSetting>();
        road.waited = "the preset edited in the editor, step " + std::to_string(edit);
        if (!editor || !editor->CharacterList() || !editor->DeckInfo()) return false;
        const EditTap& edited = kEdits[edit];
        // The result of the previous tap is looked for before another tap is made. The same cell
        // both takes a hero out and puts it in, so an extra tap would undo the edit.
        if (editor->DeckInfo()->CharInfo[edited.place]->CharUid == edited.after) {
          // After the fourth edit the counter is 4 and the phase changes in the same call, so
          // kEdits is not read past its end.
          if (++edit == std::size(kEdits)) road.Next(now);
          return false;
        }
        if (Arvelin::UIButton* cell = HeroCellButton(*editor->CharacterList(), edited.hero)) road.Tapped(cell, now);
        return false;
      }
      case 10: {
        auto* editor = OpenWindow<UIPopup_FreeSetSetting>();
        road.waited = "the editor's save";
        if (editor && road.Tapped(editor->_btnApply.Get(), now)) road.Next(now);
        return false;
      }
      case 11:
        road.waited = "the edited preset saved";
        // The first place tells the edited deck from the copied one: the copy held 7000001 there,
        // the edited deck holds the mage. The editor must be closed as well before the preset is
        // applied.
        if (OpenWindow<UIPopup_FreeSetSetting>() || !dm || !preset(*dm) ||
            preset(*dm)->CharInfo[0]->CharUid != kMage || !presets)
          return false;
        if (road.Tapped(presets->_btnApply.Get(), now)) road.Next(now);
        return false;
      case 12:
        road.waited = "the preset in the team's copy";
        // Applying the preset fills the panel's copy; nothing is seated until the accept. This
        // accept goes out as a DeckExchange, whereas the one in phase 3 went out as a PetEquip and
        // a CharacterChange.
        if (!panel || panel->copy().Uid(0) != kMage || !panel->BtnAcceptTeam()->IsInteractable()) return false;
        if (road.Tapped(panel->BtnAcceptTeam(), now)) road.Next(now);
        return false;
      case 13:
        road.waited = "the preset's heroes seated";
        if (!dm || !zone) return false;
        savedAfter = SavedHeroes(*dm);
        wornAfter = dm->PetData().EquipPetIdx();
        leaderSlotAfter = dm->LeaderSlotIndex();
        pawnsShown = zone->FindUserPawnFormCharUid(kMage) && zone->FindUserPawnFormCharUid(kLeader);
        road.waited += ": slots hold " + std::to_string(savedAfter[0]) + " " + std::to_string(savedAfter[1]) + " " +
                       std::to_string(savedAfter[2]);
        // The expected seats are the preset's places by table index: mage, the unmoved second
        // hero, knight. The pawns of the two moved heroes must stand in the zone too.
        if (savedAfter != std::vector<int64_t>{1003, 1002, 1001} || !pawnsShown) return false;
        road.Next(now);
        return true;
      default: return true;
    }
  };
  ScreenRoad teams{.scenario = "teams", .content = VORN_CLIENT_CONTENT, .virtualLimit = 240};
  const RoadRun run = teams.Play(road, step);
  // Cases 0 to 13 lead to phase 14, and edit must have counted all four taps of the table in phase
  // 9.
  ASSERT_TRUE(teams.Done(run, road, 14) && edit == 4) << teams.Story(run, road);
  EXPECT_EQ(presetName, "Vanguard") << "the preset shows its new name";
  EXPECT_EQ(savedAfter, (std::vector<int64_t>{1003, 1002, 1001}));
  EXPECT_EQ(leaderSlotAfter, 0) << "the mage leads from the preset's first place";
  EXPECT_EQ(wornAfter, kPet) << "the preset brings its pet";
  // What the game server heard, in order, and what its team model answered.
  std::vector<std::string> heard;
  // The rfind with position 0 is a "starts with" test. Other requests of the session, such as
  // pings, are left out, while an unexpected Pet or Deck request is kept and so upsets the count
  // of six.
  for (const auto& e : Heard(run, "game", [](const std::string& r) {
         return r.rfind("Pet", 0) == 0 || r.rfind("Deck", 0) == 0 || r == "CharacterChange";
       }))
    heard.push_back(e.request + " " + e.fields + " -> " + e.outcome);
  std::string all;
  for (const auto& h : heard) all += h + "\n";
  // The loop below indexes the six expected rows by the position in heard, and heard[5] is read
  // after it, so the count has to be settled first.
  ASSERT_EQ(heard.size(), 6u) << all;
  // The rows pair a request's name with a piece of its fields, in the order they must arrive. The
  // first CharacterChange still has the heroes in their old order, since that accept changed the
  // pet alone; the two DeckSave rows are the copy and the edited deck.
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

// The team panel's own edits before an accept: the third slot's hero
// cleared, the second slot's hero dragged onto the emptied slot, the
// automatic line-up (the strongest heroes from the leader's slot on, with
// the best pet), then its pet cleared; the accept sends the line-up the
// panel shows.
TEST(e2e_field, TheTeamPanelClearsDragsAndLinesUpItsHeroesBeforeTheAccept) {
  constexpr uint64_t kThird = 7000003;
  // The steps given to Then are run one after another by road.Step during Play, further down. What
  // they capture by reference, such as the vectors and flags here, must therefore live in the test
  // body and not in an inner scope.
  PopupSteps road;
  const auto panel = [] { return OpenWindow<UIPanel_TeamManage>(); };
  // This reads the panel's working copy, which shows edits before they are accepted. SavedHeroes
  // reads the client's saved seats; the test compares the two kinds at different moments.
  const auto slotsOf = [](const UIPanel_TeamManage& p) {
    return std::vector<uint64_t>{p.copy().Uid(0), p.copy().Uid(1), p.copy().Uid(2)};
  };
  // An emptied slot keeps its entry but does not show its hero icon, so null stands for "no hero
  // to tap or drag here" as well as for a slot that is not built yet.
  const auto heroIcon = [](UIPanel_TeamManage& p, int slot) -> VORN::UISlot_TeamCharacter* {
    VORN::UISlot_TeamManageEntry* entry = p.TeamSlots()[static_cast<size_t>(slot)].Get();
    VORN::UISlot_TeamCharacter* icon = entry ? entry->_icon.Get() : nullptr;
    return icon && icon->gameObject()->activeInHierarchy() ? icon : nullptr;
  };
  road.FromMenu<UIPanel_TeamManage>(Menu::TeamMain, "the team panel");
  std::vector<uint64_t> before, cleared, dragged, lined;
  // These flags start at the opposite of what the test expects, here and for acceptAfterLineUp
  // further down, so a step that never wrote them cannot pass.
  bool leaderClearShown = true;
  bool acceptAfterClear = false;
  road.Then("the third slot's hero cleared", [&](double now) {
    UIPanel_TeamManage* p = panel();
    if (!p) return false;
    // The line-up and the leader's clear button are noted on the first call that sees the panel,
    // ahead of the first clear tap, and are not overwritten by later calls.
    if (before.empty()) {
      before = slotsOf(*p);
      VORN::UISlot_TeamCharacter* leader = heroIcon(*p, 0);
      leaderClearShown = leader && leader->_btnClear && leader->_btnClear->gameObject()->activeInHierarchy();
    }
    if (p->copy().Uid(2) == 0) {
      cleared = slotsOf(*p);
      // Read in the same call as the cleared slots, so that the button's state belongs to exactly
      // this line-up.
      acceptAfterClear = p->BtnAcceptTeam()->IsInteractable();
      return true;
    }
    VORN::UISlot_TeamCharacter* third = heroIcon(*p, 2);
    road.Tapped(third ? third->_btnClear.Get() : nullptr, now);
    return false;
  });
  // The time of the last drag, negative for none. Both drag steps share it, so the second one also
  // keeps its distance from the first one's drag.
  double draggedAt = -1;
  road.Then("the second slot's hero dragged onto the third", [&](double now) {
    UIPanel_TeamManage* p = panel();
    if (!p) return false;
    if (p->copy().Uid(2) == kPicked) {
      dragged = slotsOf(*p);
      return true;
    }
    VORN::UISlot_TeamCharacter* second = heroIcon(*p, 1);
    // The target is the slot's entry, not its hero icon: the third slot was just cleared and
    // heroIcon would give null for it. The source does need the icon, as that is what gets
    // dragged.
    VORN::UISlot_TeamManageEntry* third = p->TeamSlots()[2].Get();
    // A drag is repeated at most once a second, which gives the panel time to show the result.
    // After a drag at second 10 the next one is made at 11 at the earliest, and not at all if slot
    // 2 holds the hero by then.
    if (!second || !third || (draggedAt >= 0 && now < draggedAt + 1)) return false;
    engine::UITestDriver::Drag(engine::UITestDriver::ScreenCenter(second->gameObject()),
                               engine::UITestDriver::ScreenCenter(third->gameObject()), 6);
    draggedAt = now;
    return false;
  });
  int64_t linedPet = 0;
  road.Then("the automatic line-up", [&](double now) {
    UIPanel_TeamManage* p = panel();
    if (!p) return false;
    // The previous step left the second slot empty, as {7000001, 0, 7000002}, so this cannot hold
    // before the automatic line-up has done its work. The pet is asked for as well because the
    // next step clears it.
    if (p->copy().Uid(0) != 0 && p->copy().Uid(1) != 0 && p->copy().Uid(2) != 0 && p->copy().PetIndex() != 0) {
      lined = slotsOf(*p);
      linedPet = p->copy().PetIndex();
      return true;
    }
    road.Tapped(p->_btnAutoTeamSet.Get(), now);
    return false;
  });
  bool acceptAfterLineUp = true;
  road.Then("the pet cleared", [&](double now) {
    UIPanel_TeamManage* p = panel();
    if (!p) return false;
    // With the pet gone the copy equals the saved team again: the same three heroes in the same
    // order and no pet. The accept button is read at that moment, and is expected to be dimmed.
    if (p->copy().PetIndex() == 0) {
      acceptAfterLineUp = p->BtnAcceptTeam()->IsInteractable();
      return true;
    }
    VORN::UISlot_TeamPet* pet = p->_slotPetEntry ? p->_slotPetEntry->_petIcon.Get() : nullptr;
    road.Tapped(pet ? pet->_btnClear.Get() : nullptr, now);
    return false;
  });
  // The second and third slots' heroes change places by a drag.
  road.Then("the second slot's hero dragged onto the third again", [&](double now) {
    UIPanel_TeamManage* p = panel();
    if (!p) return false;
    // The third slot is filled this time, so the drag must swap: {7000001, 7000002, 7000003}
    // becomes {7000001, 7000003, 7000002}. The slots are compared after the run through accepted.
    if (p->copy().Uid(2) == kPicked) return true;
    VORN::UISlot_TeamCharacter* second = heroIcon(*p, 1);
    VORN::UISlot_TeamManageEntry* third = p->TeamSlots()[2].Get();
    if (!second || !third || (draggedAt >= 0 && now < draggedAt + 1)) return false;
    engine::UITestDriver::Drag(engine::UITestDriver::ScreenCenter(second->gameObject()),
                               engine::UITestDriver::ScreenCenter(third->gameObject()), 6);
    draggedAt = now;
    return false;
  });
  std::vector<uint64_t> accepted;
  std::vector<int64_t> savedAfter;
  road.Then("the swapped heroes seated", [&](double now) {
    VORN::DataManager* dm = VORN::DataManager::inst();
    UIPanel_TeamManage* p = panel();
    // A change from the starting seats ends the step, whatever the new order is. The exact order
    // is checked after the run, so a wrong seating fails with its values shown and not as a wait
    // that ran out.
    if (dm && SavedHeroes(*dm) != std::vector<int64_t>{1001, 1002, 1003}) {
      savedAfter = SavedHeroes(*dm);
      return true;
    }
    if (p && p->BtnAcceptTeam()->IsInteractable()) {
      // Noted right before the tap, so it is the line-up the accept sends. Once the accept has
      // dimmed the button the value stays as it was.
      accepted = slotsOf(*p);
      road.Tapped(p->BtnAcceptTeam(), now);
    }
    return false;
  });
  road.Close<UIPanel_TeamManage>("the panel closed by its back button",
                                 [](UIPanel_TeamManage& p) { return p.BtnBack(); });
  bool fieldAgain = false;
  road.Then("the field screen again", [&](double) {
    auto* hud = VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>();
    // Both halves are needed: the field screen must be showing and the team panel gone.
    fieldAgain = hud && hud->IsShow() && !OpenWindow<UIPanel_TeamManage>();
    return fieldAgain;
  });
  ScreenRoad teams{.scenario = "teams", .content = VORN_CLIENT_CONTENT, .virtualLimit = 240};
  const RoadRun run = teams.Play(road, [&](double now) { return road.Step(now); });
  // The steps are counted by the road itself, so adding a Then needs no change here, unlike the
  // phase numbers of the tests built on RoadPhases.
  ASSERT_TRUE(teams.Done(run, road, road.Last())) << teams.Story(run, road);
  EXPECT_EQ(before, (std::vector<uint64_t>{kLeader, kPicked, kThird}));
  EXPECT_FALSE(leaderClearShown) << "the leader's slot offers no clear";
  EXPECT_EQ(cleared, (std::vector<uint64_t>{kLeader, kPicked, 0}));
  EXPECT_TRUE(acceptAfterClear) << "a changed line-up may be accepted";
  EXPECT_EQ(dragged, (std::vector<uint64_t>{kLeader, 0, kPicked})) << "the dragged hero leaves its slot";
  // The automatic line-up seats the family's three strongest from the leader on, and the best pet.
  EXPECT_EQ(lined, (std::vector<uint64_t>{kLeader, kPicked, kThird}));
  EXPECT_NE(linedPet, 0) << "the line-up brings the best pet";
  // The automatic line-up brought back the heroes of the saved team, so the pet was its one
  // difference. An accept button still alive here would mean that the comparison with the saved
  // team is off.
  EXPECT_FALSE(acceptAfterLineUp) << "without the pet the line-up is the saved team: nothing to accept";
  EXPECT_EQ(accepted, (std::vector<uint64_t>{kLeader, kThird, kPicked})) << "a drag onto a filled slot swaps the two";
  EXPECT_EQ(savedAfter, (std::vector<int64_t>{1001, 1003, 1002}));
  EXPECT_TRUE(fieldAgain) << "the back button leaves the panel for the field";
  // The game server was asked to seat what the panel showed.
  std::vector<std::string> changes;
  for (const auto& e : Heard(run, "game", [](const std::string& r) { return r == "CharacterChange"; }))
    changes.push_back(e.fields + " -> " + e.outcome);
  ASSERT_EQ(changes.size(), 1u) << run.peers;
  // The third slot must carry the second hero and the second slot the third hero. The request is
  // built from the panel's copy, so this matches the accepted vector above, uid for uid.
  EXPECT_NE(changes[0].find("{ Slot: 0, DcharUid: 7000001 }, sNetCharacterChangeInfo { Slot: 1, DcharUid: 7000003 }, "
                            "sNetCharacterChangeInfo { Slot: 2, DcharUid: 7000002 }"),
            std::string::npos)
      << changes[0];
  EXPECT_NE(changes[0].find("team;"), std::string::npos) << changes[0];
}

// The preset editor's places and pets: a placed hero tapped leaves its place,
// the pets tab lists the family's pets, a pet cell puts the pet in the deck
// and a tap on the deck's pet takes it out again; the pet filter's apply
// lists the pets again, and a second pick stays for the save, which the game
// server keeps; the back key then leaves the panel.
TEST(e2e_field, ThePresetEditorTakesAHeroOutAndPutsAPetInAndOutBeforeItsSave) {
  using VORN::UIEntry_TeamFreeSet;
  using VORN::UIPopup_FreeSetSetting;
  constexpr int64_t kPet = 5002;
  PopupSteps road;
  // The entry belongs to the panel even while the presets are folded away, so its being active is
  // what counts. The step named "the presets" relies on this null to know that it still has to tap
  // the button.
  const auto presets = []() -> UIEntry_TeamFreeSet* {
    UIPanel_TeamManage* p = OpenWindow<UIPanel_TeamManage>();
    UIEntry_TeamFreeSet* entry = p ? p->_entryFreeSet.Get() : nullptr;
    return entry && entry->gameObject()->activeInHierarchy() ? entry : nullptr;
  };
  // The manager is fetched inside, as this is also called after the run to look at the saved deck.
  // Key 1 is the first preset, and null means none saved.
  const auto preset = []() -> std::shared_ptr<VORN::NetPacket::sNetDeckInfoT> {
    VORN::DataManager* dm = VORN::DataManager::inst();
    const auto* held = dm ? dm->TeamFreeSetList().Find(1) : nullptr;
    return held ? *held : nullptr;
  };
  const auto editor = [] { return OpenWindow<UIPopup_FreeSetSetting>(); };
  // Null is given while the pet list is not on screen, so the result also tells whether the pets
  // tab is open. Hidden cells are passed over even when their index matches, since a tap could not
  // reach them.
  const auto petCell = [&](int64_t pet) -> Arvelin::UIButton* {
    UIPopup_FreeSetSetting* e = editor();
    if (!e || !vorn::client::Live(e->_petList.Get())) return nullptr;
    for (const auto& c : e->_petList->ViewItemList())
      if (auto* cell = dynamic_cast<VORN::UISlot_PetIcon*>(c.Get()); cell && vorn::client::Live(cell) && cell->Index() == pet)
        return cell->BtnSelect();
    return nullptr;
  };
  road.Then("the team panel, the pets told", [&](double now) {
    VORN::DataManager* dm = VORN::DataManager::inst();
    if (OpenWindow<UIPanel_TeamManage>()) return true;
    // The pets must have been told to the client before the panel is opened, because the editor's
    // pet list is needed several steps later.
    if (vorn::client::FieldSettled() && dm && dm->PetData().HavePetDatas().Count() > 0) PressMenu(road, Menu::TeamMain, now);
    return false;
  });
  road.Then("the presets", [&](double now) {
    if (presets()) return true;
    if (UIPanel_TeamManage* p = OpenWindow<UIPanel_TeamManage>()) road.Tapped(p->_btnFreeSet.Get(), now);
    return false;
  });
  road.Then("the team copied into the first preset", [&](double now) {
    UIEntry_TeamFreeSet* entry = presets();
    VORN::UISlot_FreeSet* first = entry ? entry->_slotFreeSet[0].Get() : nullptr;
    if (!first) return false;
    // Checked before the tap, so the step ends as soon as the copy is in the client's data. The
    // slot has to be selected first; the copy goes to the selected preset.
    if (preset()) return true;
    if (first->_objSelect->activeSelf()) road.Tapped(entry->_btnCopy.Get(), now);
    else road.Tapped(first->_btnClickSlot.Get(), now);
    return false;
  });
  road.Then("the preset editor", [&](double now) {
    if (editor()) return true;
    if (UIEntry_TeamFreeSet* entry = presets()) road.Tapped(entry->_btnEdit.Get(), now);
    return false;
  });
  road.Then("the third place's hero tapped out", [&](double now) {
    UIPopup_FreeSetSetting* e = editor();
    if (!e || !e->DeckInfo()) return false;
    // The copied team fills all three places, so a 0 here can only come from the tap. This tap
    // goes to the icon in the place itself, where the test above used the hero list's cells.
    if (e->DeckInfo()->CharInfo[2]->CharUid == 0) return true;
    VORN::UISlot_CharacterIcon* placed = e->_SlotDatas[2]._SlotChar.Get();
    road.Tapped(vorn::client::Live(placed) ? placed->BtnSelected() : nullptr, now);
    return false;
  });
  std::vector<int64_t> petCells;
  road.Then("the pets tab", [&](double now) {
    UIPopup_FreeSetSetting* e = editor();
    if (!e) return false;
    // A found cell for the pet is proof that the tab is open and filled. The indices are collected
    // on this one call, as the step then ends.
    if (petCell(kPet)) {
      for (const auto& c : e->_petList->ViewItemList())
        if (auto* cell = dynamic_cast<VORN::UISlot_PetIcon*>(c.Get()); cell && vorn::client::Live(cell)) petCells.push_back(cell->Index());
      return true;
    }
    road.Tapped(e->_tglPets.Get(), now);
    return false;
  });
  road.Then("the pet put in the deck", [&](double now) {
    UIPopup_FreeSetSetting* e = editor();
    if (!e || !e->DeckInfo()) return false;
    // Both the deck's data and the pet's icon in the editor are asked for. The next step taps that
    // icon, so having the index alone would not be enough.
    if (e->DeckInfo()->PetIndex == kPet && vorn::client::Live(e->_slotPet.Get())) return true;
    road.Tapped(petCell(kPet), now);
    return false;
  });
  road.Then("the deck's pet tapped out", [&](double now) {
    UIPopup_FreeSetSetting* e = editor();
    if (!e || !e->DeckInfo()) return false;
    // The reverse of the step before: the index is back to 0 and the icon is gone. Waiting for
    // both keeps a late refresh from being taken for the new state.
    if (e->DeckInfo()->PetIndex == 0 && !vorn::client::Live(e->_slotPet.Get())) return true;
    road.Tapped(vorn::client::Live(e->_slotPet.Get()) ? e->_slotPet->BtnSelect() : nullptr, now);
    return false;
  });
  road.Then("the pet filter", [&](double now) {
    if (OpenWindow<VORN::UIPopup_PetFilter>()) return true;
    if (UIPopup_FreeSetSetting* e = editor()) road.Tapped(e->_btnPetFilter.Get(), now);
    return false;
  });
  bool listedAgain = false;
  road.Then("the filter applied", [&](double now) {
    // While the filter is open its apply is tapped. The first call that finds it closed notes
    // whether the pet is listed and ends the step either way, so a list that stayed empty is told
    // by the expectation after the run.
    if (auto* filter = OpenWindow<VORN::UIPopup_PetFilter>()) {
      road.Tapped(filter->_btnApply.Get(), now);
      return false;
    }
    listedAgain = petCell(kPet) != nullptr;
    return true;
  });
  road.Then("the pet picked again", [&](double now) {
    UIPopup_FreeSetSetting* e = editor();
    if (!e || !e->DeckInfo()) return false;
    if (e->DeckInfo()->PetIndex == kPet) return true;
    road.Tapped(petCell(kPet), now);
    return false;
  });
  road.Then("the editor's save", [&](double now) {
    const auto held = preset();
    // A closed editor is not enough: the pet must have reached the stored preset. The team was
    // copied without a pet, so 5002 in the preset can only come from this save.
    if (!editor() && held && held->PetIndex == kPet) return true;
    if (UIPopup_FreeSetSetting* e = editor()) road.Tapped(e->_btnApply.Get(), now);
    return false;
  });
  // The back key leaves the panel, its presets open, for the field.
  road.Shut<UIPanel_TeamManage>("the panel left by the back key");
  ScreenRoad teams{.scenario = "teams", .content = VORN_CLIENT_CONTENT, .virtualLimit = 240};
  const RoadRun run = teams.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(teams.Done(run, road, road.Last())) << teams.Story(run, road);
  EXPECT_NE(std::find(petCells.begin(), petCells.end(), kPet), petCells.end()) << ::testing::PrintToString(petCells);
  EXPECT_TRUE(listedAgain) << "the filter's apply lists the pets again";
  // Read from the client's data after the run has ended. The ASSERT stands before the first use
  // because the preset lookup may give null.
  const auto held = preset();
  ASSERT_TRUE(held);
  EXPECT_EQ(held->CharInfo[2]->CharUid, 0u) << "the hero tapped out stays out";
  // The copy, then the edited deck: the third place empty, the pet in.
  std::vector<std::string> saves;
  for (const auto& e : Heard(run, "game", [](const std::string& r) { return r == "DeckSave"; }))
    saves.push_back(e.fields + " -> " + e.outcome);
  // Two saves are expected, the copy of the team and the editor's apply. The taps inside the
  // editor must not reach the server by themselves; one that did would make a third entry.
  ASSERT_EQ(saves.size(), 2u) << run.peers;
  EXPECT_NE(saves[1].find("PetIndex: 5002"), std::string::npos) << saves[1];
  // An emptied place is still sent, with uid 0, so the places after it keep their numbers.
  EXPECT_NE(saves[1].find("sNetDeckCharInfo { CharUid: 0"), std::string::npos) << saves[1];
  EXPECT_NE(saves[1].find("team;"), std::string::npos) << saves[1];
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
  RoadPhases road;
  road.waited = "the field";
  std::string strip;
  // Both start at the value the test does not expect, so they have to be written by the run to
  // pass.
  bool picked = false, saveAfter = true;
  int64_t shownKnight = 0, shownFighter = 0;
  // The index of the weapon in the client's data, or 0 when the hero is not known or holds none.
  // The shown helper below reads the same from the panel's rows, and the test wants the two to
  // agree after the trade.
  const auto worn = [](uint64_t uid) -> int64_t {
    auto* dm = VORN::DataManager::inst();
    const auto hero = dm ? dm->GetHaveCharacterData(uid) : nullptr;
    const auto item = hero ? hero->GetEquippedItem(E::WEAPON) : nullptr;
    return item ? item->Index() : 0;
  };
  // The weapon icon of a hero's live row, as the player sees it.
  const auto sword = [](UIPanel_EquipChange& p, uint64_t uid) -> UISlot_SwapItemIcon* {
    // The row data and the scroll's cells share one index: the uid is looked up in the data, then
    // the cell at that index is fetched. A row without a live cell gives null, which callers take
    // as "not on screen yet".
    for (int i = 0; i < static_cast<int>(p.Rows().size()); ++i) {
      if (p.Rows()[static_cast<size_t>(i)]->Uid() != uid) continue;
      auto* row = dynamic_cast<UISlot_ChangeItem*>(p.SwapScroll()->GetItemFromIndex(i));
      if (!row) return nullptr;
      // Hidden icons are skipped, so that the weapon icon returned is one a tap can reach.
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
  const auto step = [&](double now) {
    UIPanel_EquipChange* panel = OpenWindow<UIPanel_EquipChange>();
    switch (road.phase) {
      case 0:
        if (!vorn::client::FieldSettled()) return false;
        road.waited = "the equipment change panel";
        if (panel) road.Next(now);
        else PressMenu(road, Menu::EquipChange, now);
        return false;
      case 1:
        road.waited = "quick mode";
        if (!panel) return false;
        if (panel->EquipChangeType() == UIPanel_EquipChange::eEquipChangeType::QUICK) road.Next(now);
        else road.Tapped(panel->_tglQuickEdit.Get(), now);
        return false;
      case 2: {
        road.waited = "the knight's sword picked";
        UISlot_SwapItemIcon* icon = panel ? sword(*panel, kLeader) : nullptr;
        if (!icon) return false;
        // The mark is looked for before the tap, so a sword already picked is not tapped a second
        // time.
        if (icon->_select && icon->_select->activeInHierarchy()) {
          picked = true;
          road.Next(now);
        } else {
          road.Tapped(icon->_btnSelect.Get(), now);
        }
        return false;
      }
      case 3:
        road.waited = "the planned exchange";
        if (!panel) return false;
        // One trade between two heroes is one entry in the plan. Nothing has been sent at this
        // point; the save in the next phase sends it.
        if (panel->PlanData().Count() == 1) road.Next(now);
        else road.Tapped(sword(*panel, kFighter) ? sword(*panel, kFighter)->_btnSelect.Get() : nullptr, now);
        return false;
      case 4:
        road.waited = "the save";
        if (panel && road.Tapped(panel->BtnSave(), now)) road.Next(now);
        return false;
      case 5:
        road.waited = "the swords moved";
        // The knight ends with sword 1102 and the fighter with 1101. Both heroes are checked
        // because their equipment is read back by separate requests, so one may be up to date
        // before the other; the plan must also have been emptied.
        if (!panel || worn(kLeader) != 1102 || worn(kFighter) != 1101 || panel->PlanData().Count() != 0) return false;
        // The message strip loads with its first message: the text shows a few frames after the reply.
        road.waited = "the swords moved and the strip's message";
        if (StripText().empty()) return false;
        shownKnight = shown(*panel, kLeader);
        shownFighter = shown(*panel, kFighter);
        // Read together with the rows and the message, once the data has settled, so that the
        // dimmed save button belongs to the finished trade.
        saveAfter = panel->BtnSave()->IsInteractable();
        strip = StripText();
        road.Next(now);
        return true;
      default: return true;
    }
  };
  // A few seconds more for the second hero's equipment read.
  ScreenRoad teams{.scenario = "teams", .content = VORN_CLIENT_CONTENT, .after = 3};
  const RoadRun run = teams.Play(road, step);
  ASSERT_TRUE(teams.Done(run, road, 6)) << teams.Story(run, road);
  EXPECT_TRUE(picked) << "the picked sword shows its mark";
  EXPECT_EQ(shownKnight, 1102) << "the rows show the real state";
  EXPECT_EQ(shownFighter, 1101);
  EXPECT_FALSE(saveAfter) << "nothing left to save";
  EXPECT_EQ(strip, "Equipment changed");
  // One swap with the plan, then each hero's equipment read back.
  std::vector<std::string> asked;
  for (const auto& e : Heard(run, "game", [](const std::string& r) { return r == "EquipSwap" || r == "EquipList"; }))
    asked.push_back(e.request + " " + e.fields + " -> " + e.outcome);
  // One EquipSwap and two EquipList. The ASSERT covers the three entries indexed below.
  ASSERT_EQ(asked.size(), 3u) << run.peers;
  EXPECT_EQ(asked[0].rfind("EquipSwap", 0), 0u) << asked[0];
  EXPECT_NE(asked[0].find("SwapCnt: 1"), std::string::npos) << asked[0];
  EXPECT_NE(asked[0].find("FirstCharUid: 7000001, SecondCharUid: 7000005, EquipType: WEAPON"), std::string::npos)
      << asked[0];
  const std::string reads = asked[1] + " | " + asked[2];
  // For a string that starts with the word rfind gives 0, otherwise npos, the largest size_t. The
  // sum is 0 only when both match: one miss gives npos, and two wrap around to npos - 1.
  EXPECT_EQ(asked[1].rfind("EquipList", 0) + asked[2].rfind("EquipList", 0), 0u) << reads;
  // The two reads may come in either order, so the uids are searched for in both joined together.
  for (const char* hero : {"7000001", "7000005"}) EXPECT_NE(reads.find(hero), std::string::npos) << hero << ": " << reads;
}

// The field screen's team slots: the leader's buff row opens the buff detail
// on the buff tab.
TEST(e2e_field, TheLeadersBuffRowOpensTheBuffDetailOnTheBuffTab) {
  vorn::e2e::RoadPhases road;
  road.waited = "the field";
  bool buffTab = false;
  vorn::e2e::ScreenRoad field{.scenario = "field-team", .content = VORN_CLIENT_CONTENT};
  const auto step = [&](double now) {
    auto* hud = VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>();
    VORN::UIEntry_CharacterGroup* hudGroup = hud ? hud->_charGroupUI.Get() : nullptr;
    VORN::UIEntry_MyTeamCharacterGroup* group = hudGroup ? hudGroup->_myTeamCharacterGroup.Get() : nullptr;
    road.waited = "the leader's buff row";
    // The HUD is built up in layers, so the group, its list of slots and the leader's slot at
    // index 0 are all checked before use; until they are there the step just waits.
    if (!vorn::client::FieldSettled() || !group || group->_myTeamItem.empty() || !group->_myTeamItem[0]) return false;
    if (auto* detail = vorn::e2e::OpenWindow<VORN::UIPopup_BuffDetailView>()) {
      // The debuff toggle must be off as well, so a detail with both toggles on does not count. A
      // debuff toggle that is not there is taken as off.
      buffTab = detail->_tglShowBuff && detail->_tglShowBuff->isOn() &&
                !(detail->_tglShowDebuff && detail->_tglShowDebuff->isOn());
      road.Next(now);
      return true;
    }
    VORN::UIEntry_BuffItem* buffs = group->_myTeamItem[0]->_buffItem.Get();
    if (buffs) road.Tapped(buffs->_btnBuffDetailView.Get(), now);
    return false;
  };
  const vorn::e2e::RoadRun run = field.Play(road, step);
  // The step has a single phase and calls Next once, hence 1.
  ASSERT_TRUE(field.Done(run, road, 1)) << field.Story(run, road);
  EXPECT_TRUE(buffTab) << "the detail opens on the buffs, not the debuffs";
}

// The leader's buffs as the game server pushes them: a mage's buff of two
// stacks, and a damage-over-time tick that takes the leader to 750 HP. The
// leader's bar shows the tick; the buff row opens the detail, whose row for
// the buff shows its stacks and the time left.
TEST(e2e_field, ABuffAndATickOnTheLeaderShowOnItsBarAndInTheBuffDetail) {
  vorn::e2e::RoadPhases road;
  road.waited = "the field";
  float hpBar = -1.0f;
  std::vector<std::string> rows;
  std::vector<std::string> barIcons;    // the sprites of the leader's buff bar
  std::vector<std::string> buffLines;  // the detail row's lines: icon | text
  vorn::e2e::ScreenRoad field{.scenario = "field-buffs", .content = VORN_CLIENT_CONTENT};
  // An empty string stands for an image that is hidden or has no sprite yet. The checks below use
  // it as the sign that an icon is still loading.
  const auto spriteOf = [](const engine::Image* image) {
    return image && image->gameObject()->activeInHierarchy() && image->sprite() ? image->sprite()->name()
                                                                                 : std::string();
  };
  const auto step = [&](double now) {
    auto* hud = VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>();
    VORN::UIEntry_CharacterGroup* hudGroup = hud ? hud->_charGroupUI.Get() : nullptr;
    VORN::UIEntry_MyTeamCharacterGroup* group = hudGroup ? hudGroup->_myTeamCharacterGroup.Get() : nullptr;
    road.waited = "the leader's bar after the tick";
    if (!vorn::client::FieldSettled() || !group || group->_myTeamItem.empty() || !group->_myTeamItem[0]) return false;
    VORN::UISlot_MyTeamCharacterSlot& leader = *group->_myTeamItem[0];
    engine::Slider* bar = leader._myTeamChar.SldHp.Get();
    // The bar starts full, so anything below the value for 800 of 800 shows that the tick has
    // arrived. Its exact value is left to the expectation after the run.
    if (!bar || bar->value() >= VORN::heroteam::BarPercent(800, 800)) return false;
    hpBar = bar->value();
    road.waited = "the buff detail's rows";
    if (auto* detail = vorn::e2e::OpenWindow<VORN::UIPopup_BuffDetailView>()) {
      // The detail is read afresh on each call until it is complete; without the clearing, the
      // lines of an unfinished read would be added to the next one.
      rows.clear();
      buffLines.clear();
      if (auto* list = detail->_buffDetailScroll.Get())
        for (const auto& c : list->ViewItemList())
          if (auto* row = dynamic_cast<VORN::UISlot_BuffDetailInfo*>(c.Get()); row && row->_txtSkillName) {
            rows.push_back(row->_txtSkillName->text());
            // Icons and texts are paired by index, as far as the shorter of the two lists goes.
            // Lines whose text is hidden are unused by this buff and left out.
            for (size_t i = 0; i < row->_imgBuffInfos.size() && i < row->_txtBuffInfos.size(); ++i)
              if (const engine::Text* line = row->_txtBuffInfos[i].Get();
                  line && line->gameObject()->activeInHierarchy())
                buffLines.push_back(spriteOf(row->_imgBuffInfos[i].Get()) + " | " + line->text());
          }
      // A line that begins with " | " has no icon name in front, so its sprite has not loaded. " |
      // Guard +50" waits for another call, "SPR_Icon_Buff_Def | Guard +50" passes.
      if (rows.empty() || buffLines.empty() || buffLines[0].rfind(" | ", 0) == 0) return false;
      road.Next(now);
      return true;
    }
    VORN::UIEntry_BuffItem* buffs = leader._buffItem.Get();
    if (!buffs) return false;
    // The bar's icons once loaded, before the detail is asked for.
    road.waited = "the buff bar's icons";
    std::vector<std::string> icons;
    for (const auto& slot : buffs->BuffItems())
      if (slot && slot->gameObject()->activeInHierarchy()) icons.push_back(spriteOf(slot->_imgBuff.Get()));
    // One icon without a name is enough to wait. The detail is not tapped before the bar is
    // complete, because once it opens the branch above returns before the bar is read again.
    if (icons.empty() || std::find(icons.begin(), icons.end(), std::string()) != icons.end()) return false;
    barIcons = icons;
    road.Tapped(buffs->_btnBuffDetailView.Get(), now);
    return false;
  };
  const vorn::e2e::RoadRun run = field.Play(road, step);
  ASSERT_TRUE(field.Done(run, road, 1)) << field.Story(run, road) << ::testing::PrintToString(barIcons)
                                        << ::testing::PrintToString(buffLines);
  // The tick took 50 of 800 HP. The expected value goes through BarPercent so that the test speaks
  // in points and need not know the bar's scale.
  EXPECT_FLOAT_EQ(hpBar, VORN::heroteam::BarPercent(750, 800)) << "the tick's HP shows on the leader's bar";
  // The buff's icon, on the bar and on its detail line, is its ability's icon
  // group's; the tick is no bar item.
  EXPECT_EQ(barIcons, (std::vector<std::string>{"SPR_Icon_Buff_Def"}));
  EXPECT_EQ(buffLines, (std::vector<std::string>{"SPR_Icon_Buff_Def | Guard +50"}));
  // The buff tab holds the stat buff alone; the damage-over-time is a debuff.
  ASSERT_EQ(rows.size(), 1u) << ::testing::PrintToString(rows);
  // The row's text begins with the stack count, followed by the name and the time left.
  EXPECT_EQ(rows[0].rfind("+2 ", 0), 0u) << rows[0];
  // back() on an empty string is undefined, so emptiness is ruled out first.
  ASSERT_FALSE(rows[0].empty());
  EXPECT_NE(rows[0].back(), ' ') << "the time left follows the name: " << rows[0];
}

// The heroes' vital values as the game server pushes them every way it has
// (one actor's SP, lists of HP and SP, a buff's damage tick, an ability's
// healing, a list of casts, a batched update) each show on that hero's bars in the team slots; a summon's end
// naming a hero's actor id leaves the hero on the field.
TEST(e2e_field, EachWayTheServerPushesVitalValuesShowsOnTheHerosBars) {
  // The final state expected of one hero: several pushes reach a hero, and the test checks where
  // its bars stand after them, not the values in between.
  struct Bars {
    int32_t pawnId;
    int64_t hp, hpMax, sp, spMax;
  };
  const std::vector<Bars> expected{
      {1, 600, 800, 60, 120},  // its SP alone, then its HP batched
      {2, 300, 800, 30, 120},  // HP and SP in lists, a blow in a list of casts
      {3, 700, 800, 90, 120},  // a buff's tick, a healing ability, then SP in a list
  };
  RoadPhases road;
  road.waited = "the field";
  double changedAt = -1;
  std::vector<std::pair<float, float>> seen;  // hp and sp bars, in expected's order
  bool rangerStands = false;
  vorn::e2e::ScreenRoad field{.scenario = "field-vitals", .content = VORN_CLIENT_CONTENT};
  const auto step = [&](double now) {
    auto* hud = VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>();
    VORN::UIEntry_CharacterGroup* hudGroup = hud ? hud->_charGroupUI.Get() : nullptr;
    VORN::UIEntry_MyTeamCharacterGroup* group = hudGroup ? hudGroup->_myTeamCharacterGroup.Get() : nullptr;
    road.waited = "the knight's batched HP on its bar";
    if (!vorn::client::FieldSettled() || !group) return false;
    // Slots are found by pawn id, so the test does not depend on the order in which the HUD lists
    // the heroes.
    const auto slotOf = [&](int32_t pawnId) -> VORN::UISlot_MyTeamCharacterSlot* {
      for (const auto& slot : group->_myTeamItem)
        if (slot && slot->PawnId() == pawnId) return slot.Get();
      return nullptr;
    };
    VORN::UISlot_MyTeamCharacterSlot* knight = slotOf(1);
    engine::Slider* knightHp = knight ? knight->_myTeamChar.SldHp.Get() : nullptr;
    // The knight's HP falling below full marks the arrival of the batched update. The time is
    // taken once, and the bars are read a second later.
    if (changedAt < 0) {
      if (knightHp && knightHp->value() < VORN::heroteam::BarPercent(800, 800)) changedAt = now;
      return false;
    }
    // The pushes after the batch land within a frame or two.
    if (now < changedAt + 1) return false;
    seen.clear();
    for (const Bars& b : expected) {
      VORN::UISlot_MyTeamCharacterSlot* slot = slotOf(b.pawnId);
      engine::Slider* hp = slot ? slot->_myTeamChar.SldHp.Get() : nullptr;
      engine::Slider* sp = slot ? slot->_myTeamChar.SldMp.Get() : nullptr;
      // A bar that is not there is noted as -1, so seen keeps one entry per expected hero and the
      // two lists stay in step for the comparison by index.
      seen.emplace_back(hp ? hp->value() : -1.0f, sp ? sp->value() : -1.0f);
    }
    VORN::ZoneWorld* zone = VORN::WorldManager::curZoneWorld();
    // Taken in the same call as the bars, after the summon's end has had its time to arrive.
    rangerStands = zone && zone->FindPawn(2) != nullptr;
    road.Next(now);
    return true;
  };
  const vorn::e2e::RoadRun run = field.Play(road, step);
  ASSERT_TRUE(field.Done(run, road, 1)) << field.Story(run, road);
  ASSERT_EQ(seen.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    const Bars& b = expected[i];
    EXPECT_FLOAT_EQ(seen[i].first, VORN::heroteam::BarPercent(b.hp, b.hpMax)) << "HP bar of pawn " << b.pawnId;
    EXPECT_FLOAT_EQ(seen[i].second, VORN::heroteam::BarPercent(b.sp, b.spMax)) << "SP bar of pawn " << b.pawnId;
  }
  EXPECT_TRUE(rangerStands) << "a summon's end naming a hero takes no hero off the field";
}

// A fallen hero's slot on the HUD, tapped with a Soul Crystal in the bag,
// asks whether to use the crystal; the yes uses it at the game server.
TEST(e2e_field, AFallenHerosSlotOffersTheSoulCrystalWhoseYesUsesItAtTheGameServer) {
  vorn::e2e::PopupSteps road;
  // Picks the slot by pawn id 2, the ranger. That the hero is down comes from the scenario; this
  // lookup does not check it.
  const auto fallen = []() -> VORN::UISlot_MyTeamCharacterSlot* {
    auto* hud = VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>();
    VORN::UIEntry_CharacterGroup* hudGroup = hud ? hud->_charGroupUI.Get() : nullptr;
    VORN::UIEntry_MyTeamCharacterGroup* group = hudGroup ? hudGroup->_myTeamCharacterGroup.Get() : nullptr;
    if (!group) return nullptr;
    for (const auto& slot : group->_myTeamItem)
      if (slot && slot->PawnId() == 2) return slot.Get();
    return nullptr;
  };
  std::string asked;
  road.Then("the crystal offered for the fallen ranger", [&](double now) {
    if (auto* ask = vorn::e2e::ShownWindow<VORN::UIPopup_Common>()) {
      // The question's text is kept while the popup is open, as the next step closes it.
      asked = vorn::client::LabelText(ask->_txtContents.Get());
      return true;
    }
    VORN::UISlot_MyTeamCharacterSlot* slot = vorn::client::FieldSettled() ? fallen() : nullptr;
    if (slot) road.Tapped(slot->_myTeamChar.BtnSelect.Get(), now);
    return false;
  });
  road.Then("the crystal used", [&](double now) {
    auto* ask = vorn::e2e::ShownWindow<VORN::UIPopup_Common>();
    // The popup being gone counts as the yes having gone through. What it led to is checked from
    // the game server's record after the run.
    if (!ask) return true;
    road.Tapped(ask->BtnConfirm(), now);
    return false;
  });
  vorn::e2e::ScreenRoad field{.scenario = "field-fallen-crystal", .content = VORN_CLIENT_CONTENT, .after = 2};
  const vorn::e2e::RoadRun run = field.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(field.Done(run, road, road.Last())) << field.Story(run, road);
  // Compared with the localized text by its key, so a change of wording in the table does not
  // break the test.
  EXPECT_EQ(asked, VORN::TableManager::GetLocalizeString("SOULCRYSTAL_DIE_USE"));
  const auto uses = vorn::e2e::Heard(run, "game", [](const std::string& r) { return r == "ItemUse"; });
  ASSERT_EQ(uses.size(), 1u) << run.peers;
  EXPECT_NE(uses[0].fields.find("ItemIdx: 8501, ItemCnt: 1"), std::string::npos) << uses[0].fields;
}

// The knight's worn sword deleted by the game server (a period ran out, say):
// the knight's battle power drop shows, and he wears no weapon any more.
TEST(e2e_field, AWornSwordTheGameServerDeletesLeavesTheKnightUnarmedAndShowsHisPowerDrop) {
  // kSword is the uid of the item itself, not its table index, and must stay the same number as in
  // the pushed List below.
  constexpr uint64_t kKnight = 7000001, kSword = 8100001;
  vorn::e2e::PopupSteps road;
  std::string before, change;
  bool swordWorn = true;
  // This step taps nothing: the change comes from the server's push, and the power window opens by
  // itself.
  road.Then("the power change shown", [&](double) {
    auto* shown = vorn::e2e::ShownWindow<VORN::UISystem_CharacterPowerUpgrade>();
    if (!shown) return false;
    before = vorn::client::LabelText(shown->_preBattlePower.Get());
    change = vorn::client::LabelText(shown->_addBattlePower.Get());
    const auto knight = VORN::DataManager::inst()->GetHaveCharacterData(kKnight);
    const auto weapon = knight ? knight->GetEquippedItem(VORN::eNetEquipType::WEAPON) : nullptr;
    // Compared by uid, so the flag speaks of this one sword and not of another of its kind.
    swordWorn = weapon && weapon->Uid() == kSword;
    return true;
  });
  // The scenario is "teams" with the game peer's answers to Ping replaced: the first entry replies
  // and then pushes the deletion of item 8100001, the second replies without a push.
  const std::string json = R"({"base": "teams", "servers": {"game": {"Ping": [)"
                           R"({"reply": {}, "pushes": [{"push": "NtfyItemDelete", "message": {"List": [8100001]}}]},)"
                           R"({"reply": {}}]}}})";
  vorn::e2e::ScreenRoad field{.scenario = "teams-sword-deleted", .json = json, .content = VORN_CLIENT_CONTENT};
  const vorn::e2e::RoadRun run = field.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(field.Done(run, road, road.Last())) << field.Story(run, road);
  EXPECT_FALSE(before.empty());
  // The label shows the difference, so a minus sign is what tells a drop from a gain.
  EXPECT_NE(change.find('-'), std::string::npos) << "a drop: " << change;
  EXPECT_FALSE(swordWorn) << "the knight still wears the deleted sword";
}

// The ranger fallen at the arrival is raised by the game server while the
// player's return to the city waits for its answer, the loading screen up
// and the pawns' appearances held; the server then refuses the return. Back
// on the field, the raised ranger stands among the team again.
TEST(e2e_field, AHeroRaisedWhileAReturnToTheCityWaitsStandsOnceTheReturnIsRefused) {
  vorn::e2e::PopupSteps road;
  const auto ranger = []() -> VORN::BasePawn* {
    VORN::ZoneWorld* zone = VORN::WorldManager::curZoneWorld();
    return zone ? zone->FindPawnBase(2) : nullptr;
  };
  bool fallenAtFirst = false;
  road.Then("the return's question", [&](double now) {
    if (vorn::e2e::ShownWindow<VORN::UIPopup_Common>()) return true;
    auto* hud = VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>();
    if (!vorn::client::FieldSettled() || !hud || !hud->_communityUI) return false;
    // The start is noted once, on the first call with a settled field, and the home button is
    // tapped after road.stand has passed from there. A negative value means that the wait has not
    // begun.
    if (road.standingSince < 0) road.standingSince = now;
    if (now < road.standingSince + road.stand) return false;
    // Noted just before the tap on the way home, while the server has not yet raised anyone. A
    // ranger without a pawn counts as fallen too.
    fallenAtFirst = !ranger() || ranger()->IsDead();
    road.Tapped(hud->_communityUI->_btnHome.Get(), now);
    return false;
  });
  road.Then("the return asked", [&](double now) {
    auto* ask = vorn::e2e::ShownWindow<VORN::UIPopup_Common>();
    if (!ask) return true;
    road.Tapped(ask->BtnConfirm(), now);
    return false;
  });
  road.Then("the ranger standing on the field", [&](double) {
    // The pawn is looked at only when the field is settled again, so a ranger raised behind the
    // loading screen does not end the step. He was fallen before, so this cannot hold until the
    // raise has taken effect.
    const VORN::BasePawn* pawn = vorn::client::FieldSettled() ? ranger() : nullptr;
    return pawn && !pawn->IsDead();
  });
  // The entry for ReturnCity has no reply, just two pushes, and their order is the point: actor 2
  // goes to 800 of 800 HP while the return is still unanswered, and then the error message refuses
  // it.
  const std::string json = R"({"base": "field-fallen-crystal", "servers": {"game": {"ReturnCity": [{"pushes": [)"
                           R"({"push": "NtfyUpdateHp", "message": {"Info": {"ActorId": 2, "Hp": 800, "MaxHp": 800}}},)"
                           R"({"push": "NtfyErrorMsg", "message": {"SendPid": "ReturnCity", "Result": "FAIL"}}]}]}}})";
  vorn::e2e::ScreenRoad field{.scenario = "field-raised-on-the-way", .json = json, .content = VORN_CLIENT_CONTENT};
  const vorn::e2e::RoadRun run = field.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(field.Done(run, road, road.Last())) << field.Story(run, road);
  EXPECT_TRUE(fallenAtFirst) << "the ranger came in fallen";
  const auto returns = Heard(run, "game", [](const std::string& r) { return r == "ReturnCity"; });
  EXPECT_EQ(returns.size(), 1u) << run.peers;
}

// The whole team falling opens the emergency screen; its revival in town,
// on a map that is its own resurrection map, asks the game server for the
// team's revival and the heroes stand again where they fell, their bars full.
TEST(e2e_field, ATeamThatFallsIsRevivedInTownFromTheEmergencyScreen) {
  RoadPhases road;
  road.waited = "the field";
  bool homeShown = false, closed = false;
  std::vector<float> bars;
  vorn::e2e::ScreenRoad field{.scenario = "team-down", .content = VORN_CLIENT_CONTENT};
  const auto step = [&](double now) {
    auto* hud = VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>();
    VORN::UIEntry_CharacterGroup* hudGroup = hud ? hud->_charGroupUI.Get() : nullptr;
    VORN::UIEntry_MyTeamCharacterGroup* group = hudGroup ? hudGroup->_myTeamCharacterGroup.Get() : nullptr;
    auto* emergency = vorn::e2e::ShownWindow<VORN::UIPanel_Emergency>();
    switch (road.phase) {
      case 0:
        road.waited = "the emergency screen once all three fell";
        if (!emergency) return false;
        // Noted once, when the screen first shows; the next phase taps this button and closes the
        // screen.
        homeShown = vorn::client::Live(emergency->_btnHome.Get());
        road.Next(now);
        return false;
      default: {
        road.waited = "the screen closed and the heroes' bars full";
        // The button is tapped until the screen has closed. The bars are not read before that.
        if (emergency) {
          road.Tapped(emergency->_btnHome.Get(), now);
          return false;
        }
        if (!group) return false;
        closed = true;
        // Rebuilt on each call, so bars from an earlier look do not count towards the three that
        // are needed.
        bars.clear();
        for (const auto& slot : group->_myTeamItem)
          if (slot && slot->_myTeamChar.SldHp) bars.push_back(slot->_myTeamChar.SldHp->value());
        // Fewer than three bars would let the check below pass for a part of the team, so the
        // count comes first.
        if (bars.size() < 3) return false;
        for (float b : bars)
          if (b < VORN::heroteam::BarPercent(800, 800)) return false;
        road.Next(now);
        return true;
      }
    }
  };
  const vorn::e2e::RoadRun run = field.Play(road, step);
  // Phase 0 and the default branch call Next once apiece, which makes 2. The bars are printed as
  // well, to show how far the revival got.
  ASSERT_TRUE(field.Done(run, road, 2)) << field.Story(run, road) << ::testing::PrintToString(bars);
  EXPECT_TRUE(homeShown) << "the field's layout offers the revival in town";
  EXPECT_TRUE(closed);
  const auto asked = Heard(run, "game", [](const std::string& r) { return r == "Resurrect"; });
  ASSERT_EQ(asked.size(), 1u) << run.peers;
  // The kind of revival and the team flag are checked apart from each other: the first says where,
  // the second that one request covers all three heroes.
  EXPECT_NE(asked[0].fields.find("ResurrectType: CITY"), std::string::npos) << asked[0].fields;
  EXPECT_NE(asked[0].fields.find("IsTeamResurrect: true"), std::string::npos) << asked[0].fields;
}

}  // namespace
