// The dress room in the booted client on the field, against the game peer's
// shop and growth models: the leader's hero goes to the dress room from the
// hero panel's costume button, the player previews a clothes costume, buys it in VIS
// through the two-price popup, and the hero puts it on; then a second one,
// paid in the two replacement tickets the bag holds. The server keeps the
// balance, the bag and the family's costumes, so the hero changes only once
// it agreed.
#include <unistd.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "apps/vorn-client/PressPhases.h"
#include "engine/Input.h"
#include "engine/RenderSettings.h"
#include "engine/ui/UITestDriver.h"
#include "framework/UIButton.h"
#include "framework/WorldControl.h"
#include "pawns/kinds/PlayerPawn.h"
#include "pawns/model/EquipUnits.h"
#include "engine/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/ui/EventSystem.h"
#include "shell/Cameras.h"
#include "shell/CameraManager.h"
#include "engine/input/InputScript.h"
#include "state/DataManager.h"
#include "state/cBasePawnData.h"
#include "state/cCharacterData.h"
#include "state/cCostumeData.h"
#include "state/cInventoryData.h"
#include "tests/e2e/RoadPlay.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UISmallComponents.h"
#include "ui/hud/panel/RunMainMenuRules.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/screens/character/costume/UIEntry_CostumeInfo.h"
#include "ui/screens/character/costume/UIPanel_DressRoom.h"
#include "ui/screens/character/hero/UIEntry_CharacterList.h"
#include "ui/screens/character/hero/UIPanel_CharacterManage_New.h"
#include "ui/screens/character/hero/UIPopup_CharacterListFilter.h"
#include "ui/screens/character/hero/UISlot_PlayerCharacter.h"
#include "ui/screens/scouting/UIPopup_SemiGachaFriend.h"
#include "world/manager/WorldManager.h"
#include "world/zone/SideMaps.h"
#include "world/zone/ZoneWorld.h"

namespace {

namespace fs = std::filesystem;
using namespace VORN;

// The tests press the hero panel's costume button only while this hero is the one selected there.
constexpr int64_t kKnight = 1001;
// Paid for in VIS; its purchase is the request with ProductIdx 30.
constexpr int64_t kBoughtCostume = 11011;
// Paid for in replacement tickets; its purchase is the request with ProductIdx 31.
constexpr int64_t kTicketCostume = 11012;
constexpr int64_t kTicket = 8090;

// Gives the window only when it is registered as open, says it is shown and has an active object;
// otherwise null. The scripts read null as "not on screen" and look again on a later call, so a
// window that exists but is hidden is not pressed by mistake.
template <class W>
W* ShownWindow() {
  auto* w = UIManager::GetWindow<W>();
  return w && UIManager::HasOpenWindow<W>() && w->IsShow() && w->gameObject()->activeInHierarchy() ? w : nullptr;
}

// Looks through the cells the scroll view holds at the moment, skipping cells of another type and
// inactive ones. It returns null while the room or its list is not ready, or when the costume has
// no visible card, so callers have to ask again instead of keeping the result.
UISlot_CostumeCard* CardOf(UIPanel_DressRoom* room, int64_t costume) {
  UIEntry_CostumeInfo* list = room ? room->CostumeInfo() : nullptr;
  if (!list || !list->ScrollRect()) return nullptr;
  for (const auto& cell : list->ScrollRect()->ViewItemList())
    if (auto* card = dynamic_cast<UISlot_CostumeCard*>(cell.Get());
        card && card->CostumeIndex() == costume && card->gameObject()->activeInHierarchy())
      return card;
  return nullptr;
}

// The test is a state machine: script.then is called over and over with the run's time, looks at
// the client once, makes at most one press and returns false to be called again. Phases 0 to 4
// open the room, preview, buy with VIS and wait for the hero to wear it; 5 to 8 repeat the last
// four steps with tickets. The checks come after the run, on values noted along the way.
TEST(e2e_field, ACostumeIsBoughtInTheDressRoomAndWornOnceTheGameServerAgrees) {
  // The process id keeps test processes running side by side out of each other's stores; the
  // folder is emptied first, since a process id can come round again.
  const fs::path dir = fs::temp_directory_path() / ("vorn-e2e-dress-buy-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  int phase = 0;
  double phaseAt = 0, pressedAt = 0;
  std::string failure, waited = "the field";
  // The counts start at -1, a value none of the checks below expects, so a reading that was never
  // taken cannot pass for a real one.
  int64_t visBefore = -1, visAfter = -1, wornBefore = -1, ticketsBefore = -1, ticketsAfter = -1, visAtEnd = -1;
  // These flags start at the opposite of what the checks want: ownership and the room's fog have
  // to be seen false, the field's fog seen true.
  bool ownedBefore = true;
  bool fogOnField = false, fogInRoom = true;  // the scene fog
  vorn::e2e::Script script;
  // Buttons take a press only some time after the last one: a second apart.
  auto tap = [&](engine::Component* widget, double now) {
    // The time is noted only when the widget took the press. After a press at 10.0 nothing is
    // tried before 11.0, but a press that was not taken may be tried again on the very next call.
    if (now < pressedAt + 1 || !vorn::client::Tap(widget)) return false;
    pressedAt = now;
    return true;
  };
  // Moving on also restarts the 20 seconds the new phase is given.
  auto next = [&](double now) {
    ++phase;
    phaseAt = now;
  };
  script.then = [&](double now) {
    ZoneWorld* zone = WorldManager::curZoneWorld();
    WorldManager* wm = WorldManager::inst();
    DataManager* dm = DataManager::inst();
    auto* room = ShownWindow<UIPanel_DressRoom>();
    // Phase 0 covers the boot and has no limit of its own here; the 200 passed to PlayRoad bounds
    // it. Later phases fail after 20 seconds, and returning true ends the run.
    if (phase > 0 && now > phaseAt + 20) {
      failure = "phase " + std::to_string(phase) + " timed out";
      return true;
    }
    // Fetched anew on each call, so the phases that wait for a costume compare the hero's present
    // data and not a copy from an earlier call.
    std::shared_ptr<cCharacterData> knight;
    if (dm) dm->TryGetCharacterData(kKnight, knight);
    switch (phase) {
      case 0:
        // Nothing is read or pressed until the field stands still with a leader and the hero's
        // data has arrived; the lines below use these pointers without further checks.
        if (!zone || !wm || !dm || wm->IsMoving() || Arvelin::WorldControl::isLoadingWorld || !zone->GetLeaderPawn() ||
            !knight)
          return false;
        // These starting values are read again on each call until the costume button takes its
        // press, so the checks compare with the state just before the room was opened.
        visBefore = dm->GetCurrencyCount(eNetCurrencyType::VIS);
        ticketsBefore = dm->inventoryData().GetInvenItemCnt(kTicket);
        wornBefore = knight->ClothesCostumeIndex();
        ownedBefore = dm->CostumeData().CheckHaveCostume(kBoughtCostume);
        fogOnField = engine::RenderSettings::fog;
        // The hero panel from the field menu, opened on the leader: its costume button.
        waited = "the hero panel's costume button";
        // The steps follow from what is on screen: with the drop menu closed its opener is
        // pressed, with it open the hero entry, and once the hero panel shows, the costume button.
        if (auto* heroes = ShownWindow<UIPanel_CharacterManage_New>()) {
          if (heroes->CurrentSelectedCharacterIndex() == kKnight && tap(heroes->_btnCostume.Get(), now)) next(now);
        } else if (auto* hud = UIManager::GetWindow<UIPanel_RunMain>()) {
          tap(hud->MenuButton(hud->IsOpenDropMenu() ? runmain::eMenuButton::HeroMain : runmain::eMenuButton::DropMenuOpen),
              now);
        }
        return false;
      case 1:
      // Both purchases share these steps, and the phase number picks the costume: phase 1 takes
      // the one for VIS, phase 5 the one for tickets. The room stays open between them.
      case 5:
        // The window hears its cards once it has started: a second after it shows.
        waited = "the dress room with the costume's card";
        // The tap stands last in the condition because it has an effect: the card is pressed only
        // once the window, the stage's hero and the card itself are there.
        if (const int64_t costume = phase == 1 ? kBoughtCostume : kTicketCostume;
            room && now > phaseAt + 1 && wm->DressRoom() && wm->DressRoom()->CreateChar() && CardOf(room, costume) &&
            tap(CardOf(room, costume)->TglCostumeSelect(), now)) {
          // Sampled at both card presses; the flag turns false as soon as the fog is found off at
          // one of them.
          fogInRoom = fogInRoom && engine::RenderSettings::fog;
          next(now);
        }
        return false;
      case 2:
      case 6:
        waited = "the two-price popup";
        // This builds the text for a timeout: it shows whether the preview, the buy button or a
        // fight held the popup back.
        if (room)
          waited += " (previewing " + std::to_string(room->CurSelectCostumeIndex()) + ", item " +
                    std::to_string(room->CurSelectItemIndex()) + ", button " +
                    (room->CostumeInfo()->CostumeStateBtn()->interactable() ? "usable" : "unusable") +
                    (dm && dm->IsMyPawnsAnyFightMode().Value() ? ", fighting" : "") + ")";
        // The popup is looked for before the button is pressed, so an open popup is not followed
        // by a second press. The button waits until the room reports the wanted costume as
        // selected, since otherwise the press would buy whatever was previewed before.
        if (ShownWindow<UIPopup_SemiGachaBuyConfirm>()) {
          next(now);
        } else if (room && room->CurSelectCostumeIndex() == (phase == 2 ? kBoughtCostume : kTicketCostume)) {
          tap(room->CostumeInfo()->CostumeStateBtn(), now);
        }
        return false;
      case 3:
      case 7:
        // The price on the right, the tickets on the left.
        waited = phase == 3 ? "the price side pressed" : "the ticket side pressed";
        if (auto* choice = ShownWindow<UIPopup_SemiGachaBuyConfirm>();
            choice && tap(phase == 3 ? choice->_btnRightButton.Get() : choice->_btnLeftButton.Get(), now))
          next(now);
        return false;
      case 4:
        waited = "the costume bought and worn";
        // Wearing the costume is the last step of a purchase, after ShopBuy and
        // CharacterCostumeUpdate, so the balance read on this call already has the price taken
        // off.
        if (!dm || !knight || knight->ClothesCostumeIndex() != kBoughtCostume) return false;
        visAfter = dm->GetCurrencyCount(eNetCurrencyType::VIS);
        next(now);
        return false;
      // This is phase 8. It ends the run without calling next, which is why the check after the
      // run expects phase to be exactly 8.
      default:
        waited = "the ticket costume bought and worn";
        if (!dm || !knight || knight->ClothesCostumeIndex() != kTicketCostume) return false;
        ticketsAfter = dm->inventoryData().GetInvenItemCnt(kTicket);
        visAtEnd = dm->GetCurrencyCount(eNetCurrencyType::VIS);
        return true;
    }
  };
  // The script's lambdas hold references to the locals above, so those have to outlive this call,
  // which plays the whole run before it returns.
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(vorn::test::Scenario::Named("shop"), {true, nullptr}, dir,
                                                     VORN_CLIENT_CONTENT, 200, 0, script);
  fs::remove_all(dir);
  // Both failure texts are checked, the run's own and the script's; the phase check also catches a
  // run that ended early without either. Stopping here keeps the checks below from judging values
  // that were never read.
  ASSERT_TRUE(run.failure.empty() && failure.empty() && phase == 8)
      << run.failure << failure << "\nphase " << phase << " waiting for " << waited << "\n" << run.peers << run.log;
  EXPECT_FALSE(ownedBefore);
  EXPECT_TRUE(fogOnField);
  EXPECT_FALSE(fogInRoom) << "the dress room shows the hero without the field's fog";
  EXPECT_EQ(wornBefore, 11001) << "the knight's own clothes";
  EXPECT_EQ(visBefore, 1234);
  // 1234 less the costume's price of 200.
  EXPECT_EQ(visAfter, 1034) << "the price, as the server took it";
  EXPECT_EQ(ticketsBefore, 2);
  EXPECT_EQ(ticketsAfter, 0) << "250 over a ticket's 100: two tickets";
  EXPECT_EQ(visAtEnd, 1034) << "the second costume cost no VIS";
  // What the game server heard of the dress room, in order.
  std::vector<std::string> heard;
  // Only these two requests are kept, so other traffic to the game server does not disturb the
  // count or the order checked below.
  for (const auto& e : run.peerEntries)
    if (e.server == "game" && (e.request == "ShopBuy" || e.request == "CharacterCostumeUpdate"))
      heard.push_back(e.request + " " + e.fields);
  // It has to stop the test on failure, because the checks below index heard[0] to heard[3].
  ASSERT_EQ(heard.size(), 4u) << run.peers;
  // The whole text is compared, so a changed field, value or field order fails the check. The two
  // purchases differ in ProductIdx and in PriceFixBuyType, which tells the price in VIS from the
  // tickets.
  EXPECT_EQ(heard[0],
            "ShopBuy sNetSend_ShopBuy { ShopType: COSTUME, ShopIdx: 30, ProductIdx: 30, StepIdx: 1, Count: 1, "
            "PriceFixBuyType: CONFIRMATION_FESO, SelectList: [], RelationCharIdx: 0 }");
  EXPECT_EQ(heard[1], "CharacterCostumeUpdate sNetSend_CharacterCostumeUpdate { CharUid: 7000001, CostumeType: CLOTHES, "
                      "CostumeIdx: 11011 }");
  EXPECT_EQ(heard[2],
            "ShopBuy sNetSend_ShopBuy { ShopType: COSTUME, ShopIdx: 30, ProductIdx: 31, StepIdx: 1, Count: 1, "
            "PriceFixBuyType: REPLACE_TICKET, SelectList: [], RelationCharIdx: 0 }");
  EXPECT_EQ(heard[3], "CharacterCostumeUpdate sNetSend_CharacterCostumeUpdate { CharUid: 7000001, CostumeType: CLOTHES, "
                      "CostumeIdx: 11012 }");
  // A refused request fails the test even if a later attempt brought the expected result; each one
  // is reported, not just the first.
  for (const auto& e : run.peerEntries)
    if (e.server == "game" && e.outcome.find("refused") != std::string::npos) ADD_FAILURE() << e.request << ": " << e.outcome;
}

// The dress room's hero list: a tap on another owned hero's cell puts that
// hero on the stage and moves the list's selection frame to that cell alone;
// the list's filter button opens the filter popup, whose reset and apply keep
// every hero listed.
// Reopened after the back key, the room hands the focus to the hero picked
// last time, whose card the list keeps.
TEST(e2e_field, ADressRoomHeroCellTapShowsThatHeroAndTheFilterKeepsTheList) {
  const fs::path dir = fs::temp_directory_path() / ("vorn-e2e-dress-list-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  int phase = 0;
  double phaseAt = 0, pressedAt = 0;
  std::string failure, waited = "the field";
  // stageCostume and pickedCostume start at different values, so their comparison cannot succeed
  // unless they were read.
  int64_t picked = 0, framed = 0, cellsBefore = -1, cellsAfter = -1, stageCostume = -1, pickedCostume = -2;
  int64_t focusedHero = 0;
  int framesShown = -1;
  bool filterShown = false, resetPressed = false, backToHeroes = false;
  vorn::e2e::Script script;
  auto tap = [&](engine::Component* widget, double now) {
    if (now < pressedAt + 1 || !vorn::client::Tap(widget)) return false;
    pressedAt = now;
    return true;
  };
  auto next = [&](double now) {
    ++phase;
    phaseAt = now;
  };
  // The list's visible hero cells.
  auto cells = [](UIPanel_DressRoom* room) {
    // An empty result stands for a room that is not shown, a list that is not ready or a list
    // without visible hero cells, so callers can loop over it without a check.
    std::vector<UISlot_PlayerCharacter*> out;
    UIEntry_CharacterList* list = room ? room->EntryCharacterList() : nullptr;
    if (!list || !list->ScrollRect()) return out;
    for (const auto& slot : list->ScrollRect()->ViewItemList())
      if (auto* cell = dynamic_cast<UISlot_PlayerCharacter*>(slot.Get()); cell && cell->gameObject()->activeInHierarchy())
        out.push_back(cell);
    return out;
  };
  script.then = [&](double now) {
    ZoneWorld* zone = WorldManager::curZoneWorld();
    WorldManager* wm = WorldManager::inst();
    auto* room = ShownWindow<UIPanel_DressRoom>();
    if (phase > 0 && now > phaseAt + 20) {
      failure = "phase " + std::to_string(phase) + " timed out: " + waited;
      return true;
    }
    switch (phase) {
      case 0:
        if (!zone || !wm || wm->IsMoving() || Arvelin::WorldControl::isLoadingWorld || !zone->GetLeaderPawn()) return false;
        waited = "the hero panel's costume button";
        if (auto* heroes = ShownWindow<UIPanel_CharacterManage_New>()) {
          if (heroes->CurrentSelectedCharacterIndex() == kKnight && tap(heroes->_btnCostume.Get(), now)) next(now);
        } else if (auto* hud = UIManager::GetWindow<UIPanel_RunMain>()) {
          tap(hud->MenuButton(hud->IsOpenDropMenu() ? runmain::eMenuButton::HeroMain : runmain::eMenuButton::DropMenuOpen),
              now);
        }
        return false;
      case 1:
        waited = "another owned hero's cell in the dress room's list";
        if (!room || now <= phaseAt + 1 || !wm->DressRoom() || !wm->DressRoom()->CreateChar()) return false;
        // Takes the first visible hero that is owned and not already selected. A cell that does
        // not take the press is passed over for the next one; since picked is set only on success,
        // it names the hero really tapped.
        for (auto* cell : cells(room))
          if (cell->IsOwnedCharacter() && cell->CharacterIndex() != room->CurSelectCharacterIndex() &&
              tap(cell->BtnClick(), now)) {
            picked = cell->CharacterIndex();
            next(now);
            break;
          }
        return false;
      case 2: {
        waited = "the picked hero on the stage";
        // The window's selection and the stage's hero are waited for separately, as the stage may
        // still be empty or hold the former hero when the window has already switched.
        if (!room || room->CurSelectCharacterIndex() != picked) return false;
        PlayerPawn* hero = wm->DressRoom() ? wm->DressRoom()->CurChar() : nullptr;
        if (!hero || hero->TableIndex() != picked || !hero->PawnData()) return false;
        // The stage hero wears the clothes the window picked.
        stageCostume = hero->PawnData()->ClothesCostumeIndex();
        pickedCostume = room->CurClothesCostumeIdx();
        // The counting starts from zero here, so the -1 it began with still means "never counted".
        // framed keeps the last framed cell, which is why the checks also want exactly one frame.
        framesShown = 0;
        for (auto* cell : cells(room))
          if (cell->IsSelectShown()) {
            ++framesShown;
            framed = cell->CharacterIndex();
          }
        // Counts the heroes that pass the filter, not the visible cells, so the scroll position
        // has no bearing on the comparison with cellsAfter.
        cellsBefore = static_cast<int64_t>(room->EntryCharacterList()->FilterResult().size());
        next(now);
        return false;
      }
      case 3:
        waited = "the filter popup reset and applied";
        // filterShown tells the two times without a popup apart: before it has opened, the filter
        // button is pressed; after it has closed, the heroes are counted and the phase ends.
        if (auto* filter = ShownWindow<UIPopup_CharacterListFilter>()) {
          filterShown = true;
          // The flag takes the tap's result, so apply is not pressed until reset really was, at
          // least a second earlier.
          if (!resetPressed) resetPressed = tap(filter->_btnReset.Get(), now);
          else tap(filter->_btnApply.Get(), now);
        } else if (filterShown) {
          // With the room gone cellsAfter keeps its -1 and the comparison after the run fails.
          if (room) cellsAfter = static_cast<int64_t>(room->EntryCharacterList()->FilterResult().size());
          next(now);
        } else if (room) {
          tap(room->EntryCharacterList()->_btnFilter.Get(), now);
        }
        return false;
      case 4: {
        const bool stage = wm && wm->DressRoom() && wm->DressRoom()->IsShown();
        const bool heroes = ShownWindow<UIPanel_CharacterManage_New>() != nullptr;
        waited = std::string("the hero panel again after the back key: room ") + (room ? "shown" : "gone") +
                 (stage ? ", stage shown" : "") + (heroes ? ", heroes shown" : "");
        // Three things have to hold at once: the room's window gone, its stage put away and the
        // hero panel shown. Escape is sent only while the room shows, so waiting for the other two
        // sends no further back key to the hero panel.
        if (room || stage || !heroes) {
          if (room && now >= pressedAt + 1) {
            engine::Input::PressKey(engine::KeyCode::Escape);
            // The key press bypasses tap, so it notes its time itself; otherwise Escape would be
            // sent again on the next call.
            pressedAt = now;
          }
          return false;
        }
        backToHeroes = true;
        next(now);
        return false;
      }
      case 5:
        waited = "the dress room opened again from the hero panel";
        // The button is pressed again, a second apart, for as long as the hero panel shows; the
        // room counts as open once the panel is gone and a second of this phase has passed.
        if (auto* heroes = ShownWindow<UIPanel_CharacterManage_New>()) {
          tap(heroes->_btnCostume.Get(), now);
        } else if (room && now > phaseAt + 1) {
          next(now);
        }
        return false;
      case 6: {
        waited = "the reopened dress room's hero cells";
        if (!room || now <= phaseAt + 1 || cells(room).empty()) return false;
        // The hero picked last time holds the input focus, as a pad or a
        // key would find it.
        engine::GameObject* focused = engine::EventSystem::currentSelectedGameObject();
        // The focus lies on the cell's button object, so that is what gets compared. If no visible
        // cell has it, focusedHero stays 0 and does not match the picked hero.
        for (auto* cell : cells(room))
          if (cell->BtnClick() && focused == cell->BtnClick()->gameObject()) focusedHero = cell->CharacterIndex();
        // Advances the phase to 7 before ending, the number the check after the run asks for.
        next(now);
        return true;
      }
      default: return true;
    }
  };
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(vorn::test::Scenario::Named("shop"), {true, nullptr}, dir,
                                                     VORN_CLIENT_CONTENT, 200, 0, script);
  fs::remove_all(dir);
  ASSERT_TRUE(run.failure.empty() && failure.empty() && phase == 7)
      << run.failure << failure << "\nphase " << phase << " waiting for " << waited << "\n" << run.peers << run.log;
  EXPECT_TRUE(backToHeroes) << "the back key puts the dress room's stage away and shows the hero panel";
  EXPECT_NE(picked, kKnight);
  EXPECT_EQ(framesShown, 1) << "one cell carries the selection frame";
  EXPECT_EQ(framed, picked) << "the tapped one";
  EXPECT_EQ(stageCostume, pickedCostume) << "the stage hero in the picked clothes";
  EXPECT_NE(pickedCostume, 0) << "a hero's own clothes";
  // With a single hero listed the comparison below would say little about the filter.
  EXPECT_GT(cellsBefore, 1);
  EXPECT_EQ(cellsAfter, cellsBefore) << "the defaults filter no hero out";
  EXPECT_EQ(focusedHero, picked) << "reopened, the room gives the focus back to the hero picked last";
}

// On the dress room's stage the player lays a finger on the hero and drags
// it sideways: the hero turns about its upright axis while the finger moves,
// and stops turning once it is lifted. Then two fingers spread apart beside
// the hero: the camera rides its track towards the hero. Last the weapons'
// tab: the hero takes up the weapon of its stance, the stances to choose
// between showing.
TEST(e2e_field, OnTheDressRoomsStageADragTurnsTheHeroFingersZoomAndTheWeaponsTabArmsIt) {
  const fs::path dir = fs::temp_directory_path() / ("vorn-e2e-dress-turn-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  int phase = 0;
  double phaseAt = 0, pressedAt = 0;
  std::string failure, waited = "the field";
  // The hero's rotation before the drag, after the finger is lifted, and a second or so later with
  // nothing touching the screen.
  engine::Quaternion before, afterDrag, later;
  float trackBefore = -1, trackAfter = -1;
  engine::Vector3 cameraBefore, cameraAfter;
  size_t weapons = 0;
  int weaponsBefore = -1;
  bool stancesShown = false;
  vorn::e2e::Script script;
  // Gives null until the stage has its hero. The phases ask anew each time, so no pawn pointer is
  // carried from one call to the next.
  auto hero = [] {
    WorldManager* wm = WorldManager::inst();
    MAP_DressRoom_01* room = wm ? wm->DressRoom() : nullptr;
    return room && room->CreateChar() ? room->CurChar() : nullptr;
  };
  script.then = [&](double now) {
    ZoneWorld* zone = WorldManager::curZoneWorld();
    WorldManager* wm = WorldManager::inst();
    if (phase > 0 && now > phaseAt + 20) {
      failure = "phase " + std::to_string(phase) + " timed out";
      return true;
    }
    auto next = [&] {
      ++phase;
      phaseAt = now;
    };
    switch (phase) {
      case 0:
        if (!zone || !wm || wm->IsMoving() || Arvelin::WorldControl::isLoadingWorld || !zone->GetLeaderPawn()) return false;
        waited = "the hero panel's costume button";
        if (now < pressedAt + 1) return false;
        if (auto* heroes = ShownWindow<UIPanel_CharacterManage_New>()) {
          if (heroes->CurrentSelectedCharacterIndex() == kKnight && vorn::client::Tap(heroes->_btnCostume.Get())) next();
        } else if (auto* hud = UIManager::GetWindow<UIPanel_RunMain>()) {
          vorn::client::Tap(
              hud->MenuButton(hud->IsOpenDropMenu() ? runmain::eMenuButton::HeroMain : runmain::eMenuButton::DropMenuOpen));
        }
        // Unlike the tap of the tests above, this notes the time of each attempt, taken or not, so
        // a press that failed is also tried again only a second later.
        pressedAt = now;
        return false;
      case 1: {
        waited = "the hero on the dress room's stage";
        PlayerPawn* pawn = hero();
        auto* world = CameraManager::GetCamera<BaseCamera>(CameraManager::kWorldMain);
        engine::Camera* camera = world ? world->Camera() : nullptr;
        if (!ShownWindow<UIPanel_DressRoom>() || !pawn || !camera || now <= phaseAt + 1) return false;
        before = pawn->transform()->rotation();
        // The point lies one unit above the hero's origin, projected through the world camera, so
        // the finger lands on the body and not at the feet.
        const engine::Vector3 at = camera->WorldToScreenPoint(pawn->transform()->position() + engine::Vector3(0, 1, 0));
        const engine::Vector2 p(at.x, at.y);
        engine::input::InputScript input;
        input.TouchBegin(0, p);
        // Six moves of 25 pixels, 0.05 seconds apart, go from 25 to 150 pixels to the right, where
        // the finger is lifted after 0.35 seconds. The one second the next phase waits therefore
        // covers the whole drag.
        for (int step = 1; step <= 6; ++step) input.Wait(0.05).TouchMove(0, p + engine::Vector2(25.0f * step, 0));
        input.Wait(0.05).TouchEnd(0, p + engine::Vector2(150, 0));
        next();
        return false;
      }
      case 2:
        waited = "the finger lifted";
        if (now <= phaseAt + 1) return false;
        if (PlayerPawn* pawn = hero()) afterDrag = pawn->transform()->rotation();
        next();
        return false;
      case 3: {
        waited = "a moment after";
        if (now <= phaseAt + 1) return false;
        // Read at least a second after afterDrag; a hero that kept turning after the finger was
        // lifted would show a difference between the two.
        if (PlayerPawn* pawn = hero()) later = pawn->transform()->rotation();
        MAP_DressRoom_01* room = wm ? wm->DressRoom() : nullptr;
        engine::VirtualCamera* camera = room ? room->DressRoomCamera() : nullptr;
        if (!camera) return false;
        // The track position and the camera's place are noted before the fingers go down, as the
        // starting point for the zoom checks.
        trackBefore = room->PathPosition();
        cameraBefore = camera->transform()->position();
        // Two fingers low on the screen, away from the hero: the second spreads away.
        const engine::Vector2 first(100, 100), second(160, 100);
        engine::input::InputScript input;
        input.TouchBegin(0, first).Wait(0.05).TouchBegin(1, second);
        // The fingers start 60 pixels apart and end 300 apart: eight moves of 30 pixels add 240.
        // With the waits the gesture takes 0.55 seconds.
        for (int step = 1; step <= 8; ++step) input.Wait(0.05).TouchMove(1, second + engine::Vector2(30.0f * step, 0));
        input.Wait(0.05).TouchEnd(1, second + engine::Vector2(240, 0)).Wait(0.05).TouchEnd(0, first);
        next();
        return false;
      }
      case 4: {
        waited = "the fingers lifted";
        // The longer wait leaves the camera nearly a second after the gesture to finish its ride.
        if (now <= phaseAt + 1.5) return false;
        MAP_DressRoom_01* room = wm ? wm->DressRoom() : nullptr;
        if (!room || !room->DressRoomCamera()) return false;
        trackAfter = room->PathPosition();
        cameraAfter = room->DressRoomCamera()->transform()->position();
        next();
        return false;
      }
      case 5: {
        waited = "the weapons' tab";
        auto* dress = ShownWindow<UIPanel_DressRoom>();
        PlayerPawn* pawn = hero();
        if (!dress || !pawn || now < pressedAt + 1) return false;
        // Counted once, before the tab is first pressed; counting again on a repeated attempt
        // could find the hero already armed.
        if (weaponsBefore < 0)
          weaponsBefore = static_cast<int>(pawn->gameObject()->GetComponentsInChildren<WeaponEquipUnit>().size());
        if (vorn::client::Tap(dress->_tglChangeType_Weapon.Get())) next();
        pressedAt = now;
        return false;
      }
      case 6: {
        waited = "the hero holding the stance's weapon";
        auto* dress = ShownWindow<UIPanel_DressRoom>();
        PlayerPawn* pawn = hero();
        if (!dress || !pawn) return false;
        // The weapon may arrive some calls after the tab's press, so the count is repeated until
        // one is found. stancesShown is read on the same call and so describes the moment the
        // weapon appeared.
        weapons = pawn->gameObject()->GetComponentsInChildren<WeaponEquipUnit>().size();
        stancesShown = dress->_tfStanceTglGroup && dress->_tfStanceTglGroup->gameObject()->activeInHierarchy();
        if (weapons == 0) return false;
        next();
        return false;
      }
      default: return true;
    }
  };
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(vorn::test::Scenario::Named("shop"), {true, nullptr}, dir,
                                                     VORN_CLIENT_CONTENT, 200, 0, script);
  fs::remove_all(dir);
  ASSERT_TRUE(run.failure.empty() && failure.empty() && phase == 7)
      << run.failure << failure << "\nphase " << phase << " waiting for " << waited << "\n" << run.peers << run.log;
  // In degrees, and large enough that a mere rounding difference does not pass for a turn.
  EXPECT_GT(engine::Quaternion::Angle(before, afterDrag), 1.0f) << "the drag turned the hero";
  EXPECT_LT(engine::Quaternion::Angle(afterDrag, later), 0.01f) << "the lifted finger turns it no more";
  const engine::Vector3 axis = afterDrag.eulerAngles();
  // Adding 360 and taking the remainder brings both angles into one range, so -10 and 350 count as
  // the same tilt.
  EXPECT_NEAR(std::fmod(axis.x + 360.0f, 360.0f), std::fmod(before.eulerAngles().x + 360.0f, 360.0f), 0.5f)
      << "about the upright axis alone";
  EXPECT_GT(trackAfter, trackBefore) << "the camera rode its track";
  EXPECT_GT(cameraAfter.z, cameraBefore.z) << "towards the hero, who stands ahead of it";
  // Zero also proves the count was taken, since it starts at -1.
  EXPECT_EQ(weaponsBefore, 0) << "the clothes' tab shows the hero unarmed";
  EXPECT_GE(weapons, 1u) << "the weapons' tab arms the hero";
  EXPECT_TRUE(stancesShown) << "with the stances to choose between";
}

}  // namespace
