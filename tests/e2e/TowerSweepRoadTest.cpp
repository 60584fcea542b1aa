// The tower's sweep in the booted client on the field, against the game
// peer: the family's cleared rounds and free admission come with its field
// entry; the dungeon screen opens on the tower (as the field's dungeon
// openers do, by class name with the round), the sweep is confirmed once,
// and the reward popup shows the two swept rounds' rewards summed. And the
// pet screen's egg and waiting-pet tabs, opened from the field menu: an egg
// registered, hatched fast and then for good, the waiting pet exchanged and
// the one it became kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "framework/WorldControl.h"
#include "state/DataManager.h"
#include "state/cInventoryData.h"
#include "state/cItemData.h"
#include "state/cPetData.h"
#include "apps/vorn-client/PressPhases.h"
#include "tests/e2e/PopupSteps.h"
#include "tables/TableManager.h"
#include "tests/e2e/RoadPlay.h"
#include "tests/e2e/ScreenRoad.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPopup_Common.h"
#include "ui/framework/UIPopup_CommonDialogs.h"
#include "ui/framework/UISlot_CharacterIcon.h"
#include "ui/framework/UISlot_ItemIcon.h"
#include "ui/framework/UISystem_MessagePanel.h"
#include "ui/hud/panel/RunMainMenuRules.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/screens/dungeon/UIEntry_DungeonList.h"
#include "ui/screens/dungeon/UIEntry_VevirureLobby.h"
#include "ui/screens/dungeon/UIPanel_Dungeon.h"
#include "ui/screens/pet/UIEntry_PetFixation.h"
#include "ui/screens/pet/UIEntry_PetIncubation.h"
#include "ui/screens/pet/UIPanel_PetMain.h"
#include "ui/screens/pet/UIPopup_PetIncubationInfo.h"
#include "ui/screens/pet/UIPopup_PetReward.h"
#include "world/manager/WorldManager.h"
#include "world/zone/ZoneWorld.h"

namespace {


// Gives the window only when it exists, is active in the hierarchy and reports itself shown, and
// null otherwise, so a phase can treat "not created", "hidden" and "closing" alike and simply look
// again on its next step.
template <class W>
W* ShownWindow() {
  auto* w = VORN::UIManager::GetWindow<W>();
  return w && w->gameObject()->activeInHierarchy() && w->IsShow() ? w : nullptr;
}

// Plays the sweep as a small state machine. Step is called again and again with the current time,
// does at most one thing for the phase it is in and returns; waiting is done by returning false.
// The phase, its start time, the last press and the waited text come from RoadPhases.
struct SweepRoad : vorn::e2e::RoadPhases {
  // Time the field was first seen ready, or -1 while it is not. Any step that finds a condition
  // broken puts it back to -1, so the two seconds below must be unbroken.
  double standingSince = -1;
  // Item index and stack count of each live reward slot, in the order the popup holds them.
  std::vector<std::pair<int64_t, int64_t>> rewards;
  bool Step(double now) {
    switch (phase) {
      case 0: {  // the field standing, with the cleared rounds known
        VORN::ZoneWorld* zone = VORN::WorldManager::curZoneWorld();
        VORN::WorldManager* wm = VORN::WorldManager::inst();
        VORN::DataManager* dm = VORN::DataManager::inst();
        auto* hud = VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>();
        // The null checks stand before the calls that need them, and || stops at the first that
        // holds. The last condition waits until the data says two rounds of 30001 are cleared;
        // opening the tower sooner would leave nothing settled to sweep.
        if (!zone || !wm || wm->IsMoving() || Arvelin::WorldControl::isLoadingWorld || !zone->GetLeaderPawn() || !dm ||
            !hud || !hud->IsShow() || dm->GetVevirureRound(30001, VORN::eNetMapDifficulty::NORMAL) != 2) {
          standingSince = -1;
          return false;
        }
        // The field settled, as a player would see it.
        if (standingSince < 0) standingSince = now;
        // With standingSince at 10.0, a step at 11.9 still waits and one at 12.0 opens the screen.
        if (now < standingSince + 2) return false;
        // The window type is looked up by its class name, and the round travels as the one opening
        // argument, written as int64_t so that the list does not hold a plain int.
        VORN::UIManager::OpenWindow(
            VORN::UIManager::ResolveWindowType("UIPanel_Dungeon", Arvelin::UIPanel::StaticType()),
            engine::AnyList{int64_t{30001}});
        Next(now);
        return false;
      }
      case 1: {  // the tower lobby: the sweep
        // Rebuilt on every step, so the text tells whether the screen was up at the latest look,
        // not at the first.
        waited = std::string("the tower lobby, the screen ") + (ShownWindow<VORN::UIPanel_Dungeon>() ? "shown" : "not shown");
        auto* screen = ShownWindow<VORN::UIPanel_Dungeon>();
        VORN::UIEntry_VevirureLobby* tower = screen ? screen->_vevirureLobby.Get() : nullptr;
        // The sweep button is left alone until the lobby is live, has a round selected and the
        // phase is a second old. The order matters: SelectedTable is reached only through a tower
        // already known to exist.
        if (!tower || !tower->gameObject()->activeInHierarchy() || !tower->SelectedTable() || now < phaseAt + 1) return false;
        // The phase moves on only when Tapped reports true; until then the next step tries again.
        if (Tapped(tower->_btnAutoReward.Get(), now)) Next(now);
        return false;
      }
      case 2: {  // one question: the free admission asks nothing more
        waited = "the sweep's question";
        auto* dialog = ShownWindow<VORN::UIPopup_Common>();
        if (!dialog) return false;
        // One confirmation ends this phase. A second question would stay unanswered, since phase 3
        // looks for nothing but the reward popup, and the road would not get its rewards.
        if (Tapped(dialog->BtnConfirm(), now)) Next(now);
        return false;
      }
      case 3: {  // the summed rewards
        waited = "the sweep's rewards";
        auto* popup = ShownWindow<VORN::UIPopup_DungeonReward_Vevirure>();
        if (!popup) return false;
        rewards.clear();
        // Slots that are inactive or carry no item are passed over, so spare slots of the popup do
        // not add entries to the list compared in the test.
        for (const auto& slot : popup->_rewards)
          if (slot && slot->gameObject()->activeInHierarchy() && slot->ItemData())
            rewards.emplace_back(slot->ItemData()->Index(), slot->ItemData()->StackCount());
        Next(now);
        return true;
      }
      default: return true;
    }
  }
};

// The road collects what the popup showed and the run records what the peers received; the test
// checks both sides, so a right popup with a repeated request still fails.
TEST(e2e_pet_tower, TheTowerSweepsItsClearedRoundsAndShowsTheirRewardsSummed) {
  SweepRoad road;
  road.waited = "the field";
  std::string failure;
  const vorn::e2e::RoadRun run = vorn::e2e::PlayPhases(
      "tower", VORN_CLIENT_CONTENT, road, [&](double now) { return road.Step(now); }, failure, 200);
  // Stops here if the road broke off: the rewards would then be empty or partial, and the checks
  // below would only hide the phase it stuck in.
  ASSERT_TRUE(run.failure.empty() && failure.empty())
      << run.failure << failure << "\nphase " << road.phase << "\n" << run.peers << run.log;
  // The vectors must match in length, order and counts: six of 6001 first, then one of 5101. A
  // popup listing an item twice instead of summing it would fail here.
  EXPECT_EQ(road.rewards, (std::vector<std::pair<int64_t, int64_t>>{{6001, 6}, {5101, 1}}))
      << "round 2 first, then round 1";

  // What the game server heard: one sweep, for the selected round's difficulty.
  const std::vector<std::string> game = vorn::e2e::RequestsTo(run, "game");
  EXPECT_EQ(std::count(game.begin(), game.end(), "VevirureSweep"), 1) << ::testing::PrintToString(game);
  // Requests and fields are parallel lists, matched by index and walked to the end of the shorter
  // one. With no sweep among them this stays empty, and the search for NORMAL below fails.
  std::string fields;
  for (size_t i = 0; i < run.requests.size() && i < run.fields.size(); ++i)
    if (run.requests[i] == "game/VevirureSweep") fields = run.fields[i];
  EXPECT_NE(fields.find("NORMAL"), std::string::npos) << fields;
}

using Menu = VORN::runmain::eMenuButton;

// The text of a label held as a plain component. A null pointer or a component of another type
// gives an empty string, so callers need no check of their own.
std::string ShownText(const engine::Component* label) {
  const auto* text = dynamic_cast<const engine::Text*>(label);
  return text ? text->text() : std::string();
}

// Plays the pet screen phase by phase. Most phases look first for the outcome they want, in the
// pet data or on a window, and tap only if it is not there yet; a tap's effect is thus noticed on
// a later step. What the screen showed is copied into the fields below for the test to check after
// the run.
struct PetTabsRoad : vorn::e2e::RoadPhases {
  // registeredAt is set when phase 4 sees the egg in the incubator, and phase 5 times its two
  // countdown readings from it.
  double standingSince = -1, registeredAt = -1;
  // What the player saw.
  std::string timerFirst, timerLater, hatchedName, fixedName;
  bool hatchMarkLit = false;
  // The starting values cannot pass for results: -1 eggs and pet 0 differ from what the test
  // expects, so a reading that was not taken shows up as a failure.
  int64_t eggsLeft = -1, exchangedTo = 0;

  // Fetched anew on each step, and null as long as there is no data manager.
  static VORN::cPetData* Pets() {
    VORN::DataManager* dm = VORN::DataManager::inst();
    return dm ? &dm->PetData() : nullptr;
  }
  // Finds the cell of incubator 1 by its index and not by its place in the list. Null means the
  // tab, its list or that cell is not there yet, and the calling phase waits.
  static VORN::UISlot_PetIncubation* Incubator(VORN::UIPanel_PetMain& panel) {
    VORN::UIEntry_PetIncubation* tab = panel._petIncubation.Get();
    if (!tab || !tab->_scrollRect) return nullptr;
    for (const auto& cell : tab->_scrollRect->ViewItemList())
      if (auto* slot = dynamic_cast<VORN::UISlot_PetIncubation*>(cell.Get()); slot && slot->IncubationIdx() == 1)
        return slot;
    return nullptr;
  }
  // Takes the front cell without looking at which pet it holds. That is enough because phase 0
  // waits for exactly one waiting pet, and the exchange in phase 10 is accepted only with one pet
  // in the list.
  static VORN::UISlot_PetFixation* WaitingCard(VORN::UIPanel_PetMain& panel) {
    VORN::UIEntry_PetFixation* tab = panel._petFixation.Get();
    if (!tab || !tab->_scrollRect || tab->_scrollRect->ViewItemList().empty()) return nullptr;
    auto* card = dynamic_cast<VORN::UISlot_PetFixation*>(tab->_scrollRect->ViewItemList().front().Get());
    return card && card->gameObject()->activeInHierarchy() ? card : nullptr;
  }
  // The panel and the pet data may both be null on any step, so each phase checks them before use.
  bool Step(double now) {
    auto* panel = ShownWindow<VORN::UIPanel_PetMain>();
    VORN::cPetData* pets = Pets();
    switch (phase) {
      case 0: {  // the field standing, the pets' state and the eggs told
        VORN::ZoneWorld* zone = VORN::WorldManager::curZoneWorld();
        VORN::WorldManager* wm = VORN::WorldManager::inst();
        auto* hud = VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>();
        VORN::DataManager* dm = VORN::DataManager::inst();
        // dm has no check of its own here: pets is non-null only when the data manager exists, and
        // !pets is tested before dm is used. Keep that order. Starting from two eggs is what makes
        // the one egg left at the end a proof.
        if (!zone || !wm || wm->IsMoving() || Arvelin::WorldControl::isLoadingWorld || !zone->GetLeaderPawn() || !hud ||
            !hud->IsShow() || !pets || pets->HavePetFixationDatas().size() != 1 || pets->HaveIncubationDatas().empty() ||
            dm->inventoryData().GetInvenItemCnt(7201) != 2) {
          standingSince = -1;
          return false;
        }
        if (standingSince < 0) standingSince = now;
        if (now >= standingSince + 2) Next(now);
        return false;
      }
      case 1: {  // the pet screen from the field menu
        waited = "the pet screen";
        if (panel) Next(now);
        else vorn::e2e::PressMenu(*this, Menu::PetMain, now);
        return false;
      }
      case 2: {  // the incubation tab
        waited = "the incubation tab";
        if (!panel) return false;
        // The tab index alone is not enough: the phase also waits for the incubator's cell, so
        // that phase 3 has something to tap.
        if (panel->PrevTapIdx() == VORN::UIPanel_PetMain::kIncubationTab && Incubator(*panel)) Next(now);
        else Tapped(panel->_tglTaps[VORN::UIPanel_PetMain::kIncubationTab].Get(), now);
        return false;
      }
      case 3: {  // the empty incubator's egg popup
        waited = "the egg popup";
        // The popup is looked for before the tap, so an incubator whose popup is already open is
        // not tapped again.
        if (ShownWindow<VORN::UIPopup_PetIncubationInfo>()) Next(now);
        else if (VORN::UISlot_PetIncubation* slot = panel ? Incubator(*panel) : nullptr) Tapped(slot->_btnSlot.Get(), now);
        return false;
      }
      case 4: {  // an egg picked and registered
        auto* popup = ShownWindow<VORN::UIPopup_PetIncubationInfo>();
        waited = "the egg's registration";
        // Tested before the popup, because the registration may close it; with the popup's check
        // first, a finished registration could go unnoticed and the phase would wait on.
        if (pets && !pets->HaveIncubationDatas().empty() && pets->HaveIncubationDatas()[0]->eggIndex == 7201) {
          registeredAt = now;
          Next(now);
          return false;
        }
        // Leaves a second after the last press, whichever phase made it. This spaces the
        // incubator's tap, the egg's and the registration's.
        if (!popup || !popup->_eggItems || now < pressedAt + 1) return false;
        VORN::UISlot_PetEggInfo* egg = nullptr;
        for (const auto& c : popup->_eggItems->ViewItemList())
          if (auto* cell = dynamic_cast<VORN::UISlot_PetEggInfo*>(c.Get()); cell && cell->EggIdx() == 7201) egg = cell;
        // Adds what the list shows to the waited text. The row count comes from the list's setup
        // arguments and not from the cells searched above, so an empty list can be told from one
        // whose egg has no cell.
        waited += std::string(": the egg ") + (egg ? "listed" : "not listed") + " among " +
                  std::to_string(popup->_eggItems->ItemSetupArgList().size()) + " rows";
        if (!egg) return false;
        // The egg first, then the registration a press later.
        if (pressedAt < phaseAt) Tapped(egg->_btnEggIcon.Get(), now);
        else Tapped(popup->_btnRegistration.Get(), now);
        return false;
      }
      case 5: {  // the incubator counting down, a second a step
        VORN::UISlot_PetIncubation* slot = panel ? Incubator(*panel) : nullptr;
        waited = "the countdown";
        if (!slot) return false;
        // Taken once, a second or more after the registration, and tried again while the label is
        // still empty.
        if (timerFirst.empty() && now >= registeredAt + 1) timerFirst = ShownText(slot->_txtHatchingTimer.Get());
        // With the registration seen at 50, the first text is read from 51 on and the second from
        // 54 on, far inside the egg's 90 seconds, so both readings fall in the countdown.
        if (now < registeredAt + 4) return false;
        timerLater = ShownText(slot->_txtHatchingTimer.Get());
        Next(now);
        return false;
      }
      case 6: {  // hatched fast for its price
        VORN::UISlot_PetIncubation* slot = panel ? Incubator(*panel) : nullptr;
        waited = "the fast hatch";
        // The finished hatch is read from the pet data's alarm. It comes first so that no further
        // tap follows once the hatch is complete.
        if (pets && pets->IsCompleteHatchAlarm()) {
          hatchMarkLit = true;
          Next(now);
          return false;
        }
        // An open cost popup is answered first. Otherwise the timer button is tapped only if
        // nothing has been pressed since the phase began, which keeps the question from being
        // asked again while the answer is on its way.
        if (auto* cost = ShownWindow<VORN::UIPopup_Common_Cost>()) Tapped(cost->BtnEnter(), now);
        else if (slot && pressedAt < phaseAt) Tapped(slot->_btnTimer.Get(), now);
        return false;
      }
      case 7: {  // hatched: the drawn pet's card
        VORN::UISlot_PetIncubation* slot = panel ? Incubator(*panel) : nullptr;
        waited = "the hatched pet's card";
        if (auto* reward = ShownWindow<VORN::UIPopup_PetReward>()) {
          // Only cards switched on are read, and their name is taken now, because phase 8 closes
          // the popup.
          for (const auto& card : reward->PetCards())
            if (card && card->Object() && card->Object()->activeSelf()) hatchedName = ShownText(card->txtName.Get());
          Next(now);
          return false;
        }
        if (slot && pressedAt < phaseAt) Tapped(slot->_btnSlot.Get(), now);
        return false;
      }
      case 8: {  // the card turned and the popup closed
        auto* reward = ShownWindow<VORN::UIPopup_PetReward>();
        waited = "the reward popup's close";
        // No check for an earlier press here, unlike the phases around it: the same button first
        // turns the card and then closes the popup, so it is tapped until the popup is gone.
        if (!reward) Next(now);
        else Tapped(reward->_btnAction.Get(), now);
        return false;
      }
      case 9: {  // the fixation tab
        waited = "the fixation tab";
        if (!panel) return false;
        // Read again on each step of this phase, so the value kept is the one from the step that
        // leaves it. Of the two eggs from phase 0, one should remain.
        if (VORN::DataManager* dm = VORN::DataManager::inst()) eggsLeft = dm->inventoryData().GetInvenItemCnt(7201);
        if (panel->PrevTapIdx() == VORN::UIPanel_PetMain::kFixationTab && WaitingCard(*panel)) Next(now);
        else Tapped(panel->_tglTaps[VORN::UIPanel_PetMain::kFixationTab].Get(), now);
        return false;
      }
      case 10: {  // the waiting cat exchanged, after the question
        VORN::UISlot_PetFixation* card = panel ? WaitingCard(*panel) : nullptr;
        waited = "the exchange";
        // Sequence 7 tells the exchanged pet from the first one, which the test expects to be sent
        // as sequence 1. The size is checked before the first element is read.
        if (pets && pets->HavePetFixationDatas().size() == 1 && pets->HavePetFixationDatas()[0]->sequence == 7) {
          exchangedTo = pets->HavePetFixationDatas()[0]->index;
          Next(now);
          return false;
        }
        // The question, once shown, is confirmed before anything else; the exchange button itself
        // is pressed only while this phase has had no press.
        if (auto* dialog = ShownWindow<VORN::UIPopup_Common>()) Tapped(dialog->BtnConfirm(), now);
        else if (card && pressedAt < phaseAt) Tapped(card->_btnExchange.Get(), now);
        return false;
      }
      case 11: {  // the owl it became kept
        VORN::UISlot_PetFixation* card = panel ? WaitingCard(*panel) : nullptr;
        waited = "the keeping";
        // The name is read before the keeping is confirmed, since the card's pet leaves the
        // waiting list with it. The first non-empty text stays.
        if (card && fixedName.empty()) fixedName = ShownText(card->_txtPetName.Get());
        if (pets && pets->HavePetFixationDatas().empty()) {
          Next(now);
          return false;
        }
        if (auto* dialog = ShownWindow<VORN::UIPopup_Common>()) Tapped(dialog->BtnConfirm(), now);
        else if (card && pressedAt < phaseAt) Tapped(card->_btnFixed.Get(), now);
        return false;
      }
      // Ends the road only when both pets, the hatched 5001 and the kept 5002, are found with a
      // value that is set. Ending right after phase 11 could stop the run before these pushes
      // arrive.
      default: {
        // The counts the server pushed after its answers.
        waited = "the pushed pet counts";
        const auto* fox = pets ? pets->HavePetDatas().Find(5001) : nullptr;
        const auto* owl = pets ? pets->HavePetDatas().Find(5002) : nullptr;
        return fox && *fox && owl && *owl;
      }
    }
  }
};

TEST(e2e_pet_tower, ThePetScreenRegistersAnEggHatchesItFastAndKeepsTheExchangedWaitingPet) {
  PetTabsRoad road;
  road.waited = "the field";
  std::string failure;
  const vorn::e2e::RoadRun run = vorn::e2e::PlayPhases(
      "pet-tower", VORN_CLIENT_CONTENT, road, [&](double now) { return road.Step(now); }, failure);
  ASSERT_TRUE(run.failure.empty() && failure.empty())
      << run.failure << failure << "\nphase " << road.phase << "\n" << run.peers << run.log;

  // What the player saw: the 90 s egg counting down, the hatch mark, the fox
  // it gave, one egg left, the cat exchanged for the owl and the owl kept.
  EXPECT_NE(road.timerFirst, road.timerLater) << "the countdown moves: " << road.timerFirst;
  // An empty later text would also differ from the first one, so the comparison above needs this
  // check to mean that the countdown moved.
  EXPECT_FALSE(road.timerLater.empty());
  EXPECT_TRUE(road.hatchMarkLit);
  EXPECT_EQ(road.hatchedName, "PET_NAME_5001");
  EXPECT_EQ(road.eggsLeft, 1) << "the registered egg left the bag";
  EXPECT_EQ(road.exchangedTo, 5002);
  EXPECT_EQ(road.fixedName, "PET_NAME_5002");

  // What the game server heard, in order, with its decoded fields.
  std::vector<std::string> heard;
  // rfind from position 0 is a starts-with test: only the game server's requests named Pet... are
  // kept, each joined with its fields and outcome into one line.
  for (const auto& e : run.peerEntries)
    if (e.server == "game" && e.request.rfind("Pet", 0) == 0) heard.push_back(e.request + " " + e.fields + " -> " + e.outcome);
  std::string all;
  for (const auto& h : heard) all += h + "\n";
  // Must stop the test, not just note a failure: the loop below uses the same index for both
  // lists, and a sixth request would read past the five expected rows.
  ASSERT_EQ(heard.size(), 5u) << all;
  // One row for each of phases 4, 6, 7, 10 and 11, in the order they were played. The exchange
  // sends pet 5003 with sequence 1, and the keeping sends the pet that took its place, 5002 with
  // sequence 7.
  const char* const expected[][2] = {
      {"PetIncubationRegist", "IncubationIdx: 1, ItemIdx: 7201"},
      {"PetIncubationFast", "IncubationIdx: 1"},
      {"PetIncubationResult", "IncubationIdx: 1"},
      {"PetConfirmExchange", "PetIndex: 5003, Seq: 1, ExclusionCubeIdx: 9503"},
      {"PetConfirm", "PetIndex: 5002, Seq: 7, ItemIdx: 9502"},
  };
  for (size_t i = 0; i < heard.size(); ++i) {
    // A prefix test, so "PetConfirm" would also accept "PetConfirmExchange"; the fields checked
    // next are what tell the last two rows apart.
    EXPECT_EQ(heard[i].rfind(expected[i][0], 0), 0u) << heard[i];
    EXPECT_NE(heard[i].find(expected[i][1]), std::string::npos) << heard[i];
    EXPECT_NE(heard[i].find("SUCCESS"), std::string::npos) << heard[i];
  }
  std::vector<uint16_t> ids;
  // Both ends of the range count, and frames outside it are dropped. The comparison below is by
  // order, so a repeated or swapped frame fails too.
  for (const auto& f : run.gameFrames)
    if (f.pid >= 2000 && f.pid <= 2008) ids.push_back(f.pid);
  EXPECT_EQ(ids, (std::vector<uint16_t>{2005, 2008, 2006, 2001, 2000}));
}

// The dungeon screen from the field menu, on its bounty-hunter tab: the
// tower's row tells the rounds the family cleared and its free admission,
// the ember rift's row its name, its day's hour and a half and the rift
// hourglasses held (none, so their button looks off); a tap on the
// tower's row opens the tower's lobby on its round.
TEST(e2e_pet_tower, TheBountyHunterTabListsTheTowerAndTheRiftAndTheTowersRowOpensItsLobby) {
  using vorn::client::LabelText;
  using vorn::client::Live;
  // The steps are only queued here and run later, inside Play. Their lambdas hold the test's
  // locals by reference, so these must live until Play returns. A step is done when its lambda
  // returns true.
  vorn::e2e::PopupSteps road;
  const auto list = []() -> VORN::UIEntry_DungeonList* {
    auto* screen = vorn::e2e::ShownWindow<VORN::UIPanel_Dungeon>();
    return screen ? screen->_list.Get() : nullptr;
  };
  // The live sub-row of kind `Row` on the bounty-hunter list, or none.
  const auto row = [&list]<class Row>(Row*) -> Row* {
    VORN::UIEntry_DungeonList* l = list();
    if (!l || !l->_bountyHunterScorll || !Live(l->_bountyHunterScorll.Get())) return nullptr;
    for (Row* r : l->_bountyHunterScorll->gameObject()->GetComponentsInChildren<Row>())
      if (Live(r)) return r;
    return nullptr;
  };
  // Filled while the rows are on screen and checked after the run, so the checks do not touch any
  // widget.
  std::string round, free, rift, riftTime, hourglasses;
  bool towerOpen = false, hourglassOff = false;
  road.FromMenu<VORN::UIPanel_Dungeon>(VORN::runmain::eMenuButton::DungeonMain, "the dungeon screen");
  road.Then("the tower's and the rift's rows on the bounty-hunter tab", [&](double now) {
    // The null pointer is not used as a value; its type alone tells the row helper which kind of
    // row to look for.
    auto* tower = row(static_cast<VORN::UISlot_VevirureListItem*>(nullptr));
    auto* demonic = row(static_cast<VORN::UISlot_DemonicListItem*>(nullptr));
    // Both rows must be live in the same step, and everything is read at once. Until then the
    // filter at index 1 is tapped to bring up the tab.
    if (tower && demonic) {
      round = LabelText(tower->_round.Get());
      free = LabelText(tower->_freeTicketValue.Get());
      towerOpen = !Live(tower->_Disabled.Get());
      rift = LabelText(demonic->_txtTitle.Get());
      // A hidden label reads as empty, so text left in it cannot pass for the time shown.
      riftTime = Live(demonic->_txtRemainTime.Get()) ? LabelText(demonic->_txtRemainTime.Get()) : "";
      hourglasses = LabelText(demonic->_textChargeItem.Get());
      // A missing button gives false here, and the check on it fails instead of passing as "off".
      hourglassOff = demonic->_btnUseChargeItem && demonic->_btnUseChargeItem->IsDisabledState();
      return true;
    }
    if (VORN::UIEntry_DungeonList* l = list()) road.Tapped(l->_tglFilters[1].Get(), now);
    return false;
  });
  // Time charges are open: the hourglass button looks for an hourglass to use.
  std::string chargeSaid;
  road.Then("the rift's hourglass button", [&](double now) {
    auto* strip = VORN::UIManager::GetWindow<VORN::UISystem_MessagePanel>();
    // The message counts only after a press made in this step. GetWindow is used rather than the
    // shown-window check, so the text is still found if the strip has already gone away.
    if (road.pressedAt > road.phaseAt && strip && !strip->LastText().empty()) {
      chargeSaid = strip->LastText();
      return true;
    }
    if (auto* demonic = row(static_cast<VORN::UISlot_DemonicListItem*>(nullptr)))
      road.Tapped(demonic->_btnUseChargeItem.Get(), now);
    return false;
  });
  road.Then("the tower's lobby from its row", [&](double now) {
    auto* screen = vorn::e2e::ShownWindow<VORN::UIPanel_Dungeon>();
    VORN::UIEntry_VevirureLobby* lobby = screen ? screen->_vevirureLobby.Get() : nullptr;
    // A live lobby is not enough; it must also have a round selected, or the ladder could be read
    // before it is set up.
    if (lobby && Live(lobby) && lobby->SelectedTable()) return true;
    if (auto* tower = row(static_cast<VORN::UISlot_VevirureListItem*>(nullptr))) road.Tapped(tower->_btn.Get(), now);
    return false;
  });
  // The round after the cleared two, picked from the ladder: its pane names
  // it, lists its rewards and shows the team; its start enters it.
  const auto pane = []() -> VORN::UIEntry_VevirureInfo* {
    // Null unless the dungeon screen is shown and the lobby's pane is live, so the steps below can
    // go on looking without checks of their own.
    auto* screen = vorn::e2e::ShownWindow<VORN::UIPanel_Dungeon>();
    VORN::UIEntry_VevirureLobby* lobby = screen ? screen->_vevirureLobby.Get() : nullptr;
    return lobby && lobby->_info && Live(lobby->_info.Get()) ? lobby->_info.Get() : nullptr;
  };
  std::string paneTitle;
  std::vector<std::string> paneRewards;
  size_t paneHeroes = 0;
  bool paneStarts = false;
  road.Then("round 3's pane from its row", [&](double now) {
    // The pane is read only when it holds round 30003; with another round in it the step goes on
    // to the ladder and taps the right row.
    if (VORN::UIEntry_VevirureInfo* info = pane(); info && info->_table && info->_table->INSTANCE_INDEX == 30003) {
      paneTitle = LabelText(info->_txtTitle.Get());
      // Each live icon becomes index, "x" and count, so three of item 2201 read "2201x3".
      for (const auto& icon : info->_rewardItems)
        if (icon && Live(icon.Get()) && icon->ItemData())
          paneRewards.push_back(std::to_string(icon->ItemData()->Index()) + "x" +
                                std::to_string(icon->ItemData()->StackCount()));
      // Adds a truth value, so each live hero icon counts one and hidden or missing ones count
      // nothing.
      for (const auto& hero : info->_charItems) paneHeroes += hero && Live(hero.Get());
      paneStarts = info->IsCanStart();
      return true;
    }
    auto* screen = vorn::e2e::ShownWindow<VORN::UIPanel_Dungeon>();
    VORN::UIEntry_VevirureLobby* lobby = screen ? screen->_vevirureLobby.Get() : nullptr;
    // Looks through the cells the list holds now. If round 3 has no live cell among them nothing
    // is tapped, and the next step looks again.
    if (lobby && lobby->_scroll)
      for (const auto& cell : lobby->_scroll->ViewItemList())
        if (auto* r = dynamic_cast<VORN::UISlot_VevirureItem*>(cell.Get());
            r && Live(r) && r->_table && r->_table->INSTANCE_INDEX == 30003)
          road.Tapped(r->_btn.Get(), now);
    return false;
  });
  road.Then("the round's start", [&](double now) {
    VORN::UIEntry_VevirureInfo* info = pane();
    return info && road.Tapped(info->_btnStart.Get(), now);
  });
  // A ticket's use is asked; the free entry asks nothing.
  road.Then("the enter request's time", [&](double now) {
    // Confirms a question if one appears but does not require one: the step ends by time alone, so
    // with a start at 60 it is done just after 61.5. Whether the request went out is left to the
    // count at the end.
    if (auto* dialog = vorn::e2e::ShownWindow<VORN::UIPopup_Common>()) road.Tapped(dialog->BtnConfirm(), now);
    return now > road.phaseAt + 1.5;
  });
  vorn::e2e::ScreenRoad towerRoad{.scenario = "tower-rows", .content = VORN_CLIENT_CONTENT};
  const vorn::e2e::RoadRun run = towerRoad.Play(road, [&](double now) { return road.Step(now); });
  // The readings below mean something only if the road got through its last step, so a road that
  // stuck stops the test here with its story.
  ASSERT_TRUE(towerRoad.Done(run, road, road.Last())) << towerRoad.Story(run, road);
  EXPECT_TRUE(towerOpen);
  EXPECT_EQ(round, "Round 2 cleared");
  EXPECT_EQ(free, "Free entries 1");
  EXPECT_EQ(rift, "Ember rift");
  EXPECT_EQ(riftTime, "1h 30m left") << "the day's provision, no time told by the server";
  EXPECT_EQ(hourglasses, "x0");
  EXPECT_TRUE(hourglassOff) << "no hourglass to charge with";
  // The expected text comes from the same string table as the client's, so a change of wording
  // does not break the check.
  EXPECT_EQ(chargeSaid, VORN::TableManager::GetLocalizeString("ERRMSG_NOT_FOUND_ITEM"));
  EXPECT_EQ(paneTitle, VORN::TableManager::GetLocalizeString("UI_POPUP_VEVIRURE_TOP", {std::string("03")}));
  EXPECT_EQ(paneRewards, (std::vector<std::string>{"2201x3", "2301x3"})) << "the round's drop, each at its least";
  EXPECT_EQ(paneHeroes, 3u) << "the team that will climb";
  EXPECT_TRUE(paneStarts) << "the round after the cleared ones";
  // Exactly one entry: none would mean the start did nothing, two that a tap or confirmation was
  // sent twice.
  EXPECT_EQ(std::count(run.requests.begin(), run.requests.end(), "game/InstanceEnter"), 1)
      << ::testing::PrintToString(run.requests);
}

}  // namespace
