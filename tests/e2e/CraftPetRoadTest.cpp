// The craft and pet screens in the booted client on the field, against the
// game peer: the player opens the craft screen from the field menu, picks the
// weapon recipe and crafts it once; then opens the pet screen from the same
// menu, picks the cat, summons and releases it, looks at the list's filter, and on the synthesis tab
// registers the spare foxes and synthesises them, ending on the drawn pets'
// cards. What the game server heard is compared frame by frame.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/input/InputScript.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITestDriver.h"
#include "framework/WorldControl.h"
#include "pawns/core/CharacterPawn.h"
#include "pawns/kinds/PetPawn.h"
#include "state/DataManager.h"
#include "state/cItemData.h"
#include "state/cPetData.h"
#include "messages/c2s/Pet_records.h"
#include "messages/common/Codec.h"
#include "tables/TableManager.h"
#include "ui/framework/UIPopup_Common.h"
#include "tests/e2e/RoadPlay.h"
#include "tests/e2e/ScreenRoad.h"
#include "ui/framework/UILoopHorizontalScrollRect.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UISlot_ItemIcon.h"
#include "ui/framework/UISmallComponents.h"
#include "ui/framework/UISystem_MessagePanel.h"
#include "ui/hud/panel/RunMainMenuRules.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/screens/craft/CraftWindows.h"
#include "ui/screens/craft/UIPopup_CraftReward.h"
#include "ui/screens/pet/UIEntry_PetFixation.h"
#include "ui/screens/pet/UIEntry_PetIcon.h"
#include "ui/screens/pet/UIEntry_PetManage.h"
#include "ui/screens/pet/UIEntry_PetMix.h"
#include "ui/screens/pet/UIPanel_PetMain.h"
#include "ui/screens/pet/UIPopup_PetFilter.h"
#include "ui/screens/pet/UIPopup_PetInfo.h"
#include "ui/screens/pet/UIPopup_PetReward.h"
#include "world/manager/WorldManager.h"
#include "world/zone/PhotoZone.h"
#include "world/zone/ZoneWorld.h"

namespace {

using Menu = VORN::runmain::eMenuButton;

// Recipe and pet ids shared by the walks below. The scenarios also carry them as text or number
// keys ("9101", "5001"), so an id changed here has to be changed in the seeded JSON and the
// expected strings too.
constexpr int64_t kRecipe = 9101;
constexpr int64_t kCat = 5003;
constexpr int64_t kFox = 5001;

// Null counts as not live, so a pointer that is not filled yet can be passed straight in. An
// active object under an inactive parent is not live either.
bool Live(const engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); }

// A window counts as shown only when it exists, its object is active in the hierarchy and it
// reports IsShow. Anything less gives null, which the phases read as "not yet" and answer by
// waiting or tapping again on a later call.
template <class W>
W* ShownCraftPetWindow() {
  auto* w = VORN::UIManager::GetWindow<W>();
  return w && w->gameObject()->activeInHierarchy() && w->IsShow() ? w : nullptr;
}

// The cast yields null both for a null label and for a component that is not a Text, and both give
// an empty string. Several phases use that empty string as the sign that a label is not filled
// yet, so it must not be replaced by a placeholder.
std::string LabelText(const engine::Component* label) {
  const auto* text = dynamic_cast<const engine::Text*>(label);
  return text ? text->text() : std::string();
}

// Gives 0 when there is no data manager, no entry for the pet or a null entry. A phase waiting for
// an exact count, such as nine foxes, therefore cannot pass before the family's pets have arrived.
int64_t PetCopies(int64_t pet) {
  VORN::DataManager* dm = VORN::DataManager::inst();
  const auto* have = dm ? dm->PetData().HavePetDatas().Find(pet) : nullptr;
  return have && *have ? (*have)->OverlapCnt() : 0;
}

// The first test's walk as a state machine: Step looks at the screen, taps at most one thing or
// moves one phase on, and stores what it read in these fields. The test compares them only after
// the walk has ended, so a value must be read while its screen is still up.
struct CraftPetRoad : vorn::e2e::RoadPhases {
  // Time since which the field has stood without a break; negative while it does not stand.
  double standingSince = -1;
  // What the player saw.
  size_t craftRows = 0;
  std::string craftSuccesses, catName, catIcon, summonLabel, releaseLabel, possibleMixes;
  // The -1 is no pet's id, so a walk that never read the field pet cannot pass for one that did.
  int64_t summoned = 0, staged = 0, fieldPet = -1;
  int filterGrades = 0;  // the grade choices the pet list's filter offers
  bool stagedOnStand = false;
  // Negative until the drag has been sent, which keeps the drag to a single one although its phase
  // runs over many calls.
  double turnedAt = -1;
  // facing is the model's rotation before the drag, settledFacing the first one read a second
  // after it. The pair tells whether the drag turned the model; settledFacing against a still
  // later reading tells whether it stopped.
  engine::Quaternion facing, settledFacing;
  bool settledRead = false, turned = false, stoppedWithFinger = false;
  engine::Vector3 standScale;
  engine::Vector3 standAt;
  std::vector<std::string> drawnNames;

  // The field menu's button, opening the drop menu first.
  void PressMenu(Menu button, double now) {
    // Takes two calls at least when the drop menu is closed: one taps the opener and returns, and
    // a later one, finding the menu open, taps the wanted button. It is meant to be called
    // repeatedly until the target screen shows.
    auto* hud = VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>();
    if (!hud) return;
    if (!hud->IsOpenDropMenu()) {
      Tapped(hud->MenuButton(Menu::DropMenuOpen), now);
      return;
    }
    Tapped(hud->MenuButton(button), now);
  }

  // Apart from the default case every path returns false, even right after Next, so a new phase
  // starts on the following call with its windows looked up afresh. True ends the walk and comes
  // only once the pushed pet counts have arrived.
  bool Step(double now) {
    switch (phase) {
      case 0: {  // the field standing
        VORN::ZoneWorld* zone = VORN::WorldManager::curZoneWorld();
        VORN::WorldManager* wm = VORN::WorldManager::inst();
        auto* hud = VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>();
        // Nine foxes are part of the condition, so the walk does not start on a field whose pet
        // data is still to come. One failing check resets the timer: standing from 10.0, broken at
        // 11.5 and standing again from 11.6, the phase ends at 13.6 at the earliest, not at 12.0.
        if (!zone || !wm || wm->IsMoving() || Arvelin::WorldControl::isLoadingWorld || !zone->GetLeaderPawn() || !hud ||
            !hud->IsShow() || PetCopies(kFox) != 9) {
          standingSince = -1;
          return false;
        }
        if (standingSince < 0) standingSince = now;
        if (now >= standingSince + 2) Next(now);
        return false;
      }
      case 1: {  // the craft screen from the field menu
        waited = "the craft screen";
        if (ShownCraftPetWindow<VORN::UIPanel_CraftMain>()) Next(now);
        else PressMenu(Menu::CraftMain, now);
        return false;
      }
      case 2: {  // the weapon recipe picked
        auto* craft = ShownCraftPetWindow<VORN::UIPanel_CraftMain>();
        VORN::UISlot_CraftItem* cell = craft ? craft->GetViewCraftSlot(kRecipe) : nullptr;
        // The wait text is rebuilt on each call with the state of the cell and the selection, so a
        // walk stuck here tells whether the cell was not listed, not live or not picked.
        waited = std::string("the recipe's cell: ") + (cell ? "shown" : "not shown") +
                 (cell && cell->BtnCraftItem() && cell->BtnCraftItem()->gameObject()->activeInHierarchy() ? ", live" : ", not live") +
                 ", selected " + std::to_string(craft ? craft->SelectItemCraftIdx() : -1);
        // Picked: no second tap, which a slow frame could let through as a
        // pick of the same cell again.
        if (craft && craft->SelectItemCraftIdx() == kRecipe) {
          // A second must pass after the last tap before the craft button's phase starts.
          if (now > pressedAt + 1) Next(now);
          return false;
        }
        if (cell) Tapped(cell->BtnCraftItem(), now);
        return false;
      }
      case 3: {  // crafted once
        auto* craft = ShownCraftPetWindow<VORN::UIPanel_CraftMain>();
        waited = "the craft button";
        // Next follows in the same call as the accepted tap, so this phase cannot press the craft
        // button twice. The test counts on it: it expects one craft request with CraftCnt 1.
        if (craft && Tapped(craft->BtnCraft(), now)) Next(now);
        return false;
      }
      case 4: {  // the result popup, then away from the craft screen
        auto* popup = ShownCraftPetWindow<VORN::UIPopup_CraftReward>();
        waited = "the craft result";
        if (!popup) return false;
        // Rows and label are read before the tap, as closing takes the popup away. While the tap
        // is not accepted they are simply read again on the next call.
        craftRows = popup->Rows().size();
        craftSuccesses = LabelText(popup->_txtSuccessCnt.Get());
        if (Tapped(popup->_btnClose.Get(), now)) Next(now);
        return false;
      }
      case 5: {
        waited = "the craft screen's home button";
        // The home button is left alone until the result popup is gone, and the phase ends only
        // when the craft screen is no longer shown, which frees the field menu for the pet screen.
        if (ShownCraftPetWindow<VORN::UIPopup_CraftReward>()) return false;
        auto* craft = ShownCraftPetWindow<VORN::UIPanel_CraftMain>();
        if (!craft) Next(now);
        else Tapped(craft->_btnHome.Get(), now);
        return false;
      }
      case 6: {  // the pet screen from the field menu
        waited = "the pet screen";
        auto* pets = ShownCraftPetWindow<VORN::UIPanel_PetMain>();
        // The shown window alone is not enough: its manage tab must have been set up once. Between
        // the two neither branch acts, so the menu is not pressed again over an open pet screen.
        if (pets && pets->PetManage() && pets->PetManage()->SetupCount() > 0) Next(now);
        else if (!pets) PressMenu(Menu::PetMain, now);
        return false;
      }
      case 7: {  // the cat picked from the list
        auto* pets = ShownCraftPetWindow<VORN::UIPanel_PetMain>();
        VORN::UIEntry_PetManage* manage = pets ? pets->PetManage() : nullptr;
        if (!manage) return false;
        VORN::UISlot_PetIcon* cell = manage->GetViewPetSlot(kCat);
        waited = std::string("the cat's cell: ") + (cell ? "shown" : "not shown") +
                 (manage->IsLoadPet() ? ", a model loading" : "");
        // The cat must be the current pet and its model loaded before anything is read. Until then
        // the branch at the end of the phase taps its cell, but not while a model is loading.
        if (manage->CurPetIdx() == kCat && !manage->IsLoadPet()) {
          catName = LabelText(manage->_txtPetName.Get());
          // The cell can be null here, since the list gives one only while it is in view. The
          // icon's name is then left as it was last read.
          if (const engine::Sprite* icon = cell && cell->_petIcon ? cell->_petIcon->_imgIcon->sprite() : nullptr)
            catIcon = icon->name();
          // The cat's model on the preview stage, placed by its table row.
          VORN::PetPawn* model = manage->CurPetPawn();
          VORN::PhotoZone* stage = manage->Stage();
          waited = "the cat's model on the stage";
          // Model, stage and standing point are each checked, as the lines below dereference them.
          // A null one only means waiting for a later call.
          if (!model || !stage || !stage->StandingZone()) return false;
          staged = model->GetTableIndex();
          // The model has to be a child of the standing point itself, because scale and position
          // are read from that point and would otherwise say nothing about the cat.
          stagedOnStand = model->transform()->parent() == stage->StandingZone();
          standScale = stage->StandingZone()->localScale();
          standAt = stage->StandingZone()->localPosition();
          // A finger drawn across the cat's picture turns its model, and stops with the finger.
          waited = "the cat turned by the finger";
          // The first pass stores the rotation, sends the drag and returns. The drag starts at the
          // centre of the cat's picture and goes 120 units to the right in two moves of 60, so the
          // finger passes through an intermediate point instead of jumping to its end.
          if (turnedAt < 0) {
            facing = model->transform()->localRotation();
            const engine::Vector2 at = engine::UITestDriver::ScreenCenter(manage->_rawImg3DTexture->gameObject());
            engine::input::InputScript()
                .TouchBegin(0, at)
                .Wait(0.1)
                .TouchMove(0, at + engine::Vector2{60.0f, 0.0f})
                .Wait(0.1)
                .TouchMove(0, at + engine::Vector2{120.0f, 0.0f})
                .Wait(0.1)
                .TouchEnd(0, at + engine::Vector2{120.0f, 0.0f});
            turnedAt = now;
            return false;
          }
          // The script's three waits add up to 0.3, so a reading at one second comes after the
          // finger is lifted, with about 0.7 to spare for a turn that would run on.
          if (now < turnedAt + 1.0) return false;
          // The settled rotation is stored on one call and compared on a later one. Compared in
          // the same call it would be measured against itself, and a model still spinning would
          // look stopped.
          if (!settledRead) {
            settledFacing = model->transform()->localRotation();
            settledRead = true;
            return false;
          }
          // The two thresholds differ on purpose of the check: the drag has to change the angle by
          // more than 1, while between two calls after it the angle may drift by less than 0.01.
          turned = engine::Quaternion::Angle(facing, settledFacing) > 1.0f;
          stoppedWithFinger = engine::Quaternion::Angle(settledFacing, model->transform()->localRotation()) < 0.01f;
          Next(now);
          return false;
        }
        if (cell && !manage->IsLoadPet()) Tapped(cell->BtnSelect(), now);
        return false;
      }
      case 8: {  // summoned
        auto* pets = ShownCraftPetWindow<VORN::UIPanel_PetMain>();
        VORN::UIEntry_PetManage* manage = pets ? pets->PetManage() : nullptr;
        VORN::DataManager* dm = VORN::DataManager::inst();
        if (!manage || !dm) return false;
        waited = "the summon";
        // Two things must hold: the family's data names the cat as equipped, and the zone has a
        // pet pawn for the family. The data can be ahead of the pawn, so the phase waits on the
        // second separately.
        if (dm->PetData().EquipPetIdx() == kCat) {
          // The summoned pet follows the leader on the field.
          VORN::ZoneWorld* zone = VORN::WorldManager::curZoneWorld();
          VORN::BasePawn* pet = zone ? zone->GetPetPawn(dm->FamilyUid()) : nullptr;
          waited = "the summoned pet on the field";
          if (!pet) return false;
          fieldPet = pet->GetTableIndex();
          summoned = dm->PetData().EquipPetIdx();
          // Read while the cat is out, when the button already carries its release text. The next
          // phase reads the same label again after the release.
          summonLabel = LabelText(manage->_txtActionBtn.Get());
          Next(now);
          return false;
        }
        // Taps only when no tap has been recorded since the phase began, and not within its first
        // second. The same button also releases the pet, so a second tap while the answer is on
        // its way could undo the summon.
        if (phaseAt + 1 < now && pressedAt < phaseAt) Tapped(manage->BtnPetSummon(), now);
        return false;
      }
      case 9: {  // released
        auto* pets = ShownCraftPetWindow<VORN::UIPanel_PetMain>();
        VORN::UIEntry_PetManage* manage = pets ? pets->PetManage() : nullptr;
        VORN::DataManager* dm = VORN::DataManager::inst();
        if (!manage || !dm) return false;
        waited = "the release";
        VORN::ZoneWorld* zone = VORN::WorldManager::curZoneWorld();
        // The label doubles as a latch. It is filled once the equipped index is 0 and the pawn has
        // left the zone, and from then on the phase skips the release and goes on to the filter.
        if (releaseLabel.empty() && dm->PetData().EquipPetIdx() == 0 && zone && !zone->GetPetPawn(dm->FamilyUid()))
          releaseLabel = LabelText(manage->_txtActionBtn.Get());
        if (releaseLabel.empty()) {
          // One tap at most, for the same reason as with the summon: another would call the cat
          // back.
          if (pressedAt < phaseAt) Tapped(manage->BtnPetSummon(), now);
          return false;
        }
        // Released: the list's filter, read and closed.
        waited = "the pet list's filter";
        // Three states, met in this order: popup not open and no grades counted, so the filter
        // button is tapped; popup open, so the live grade toggles are counted and it is closed;
        // popup gone with a count above zero, so the phase ends. Without the count the closed
        // popup would be opened again.
        if (auto* filter = ShownCraftPetWindow<VORN::UIPopup_PetFilter>()) {
          for (const auto& grade : filter->_tglPetGrades) filterGrades += grade && Live(grade.Get());
          Tapped(filter->_btnClose.Get(), now);
        } else if (filterGrades > 0) {
          Next(now);
        } else {
          Tapped(manage->_btnFilter.Get(), now);
        }
        return false;
      }
      case 10: {  // the synthesis tab
        auto* pets = ShownCraftPetWindow<VORN::UIPanel_PetMain>();
        waited = "the synthesis tab";
        if (!pets) return false;
        // Both the tab index and the active entry are asked for, so the next phase does not act on
        // a synthesis tab that has been chosen but is not up yet.
        if (pets->PrevTapIdx() == 1 && pets->_petMix && pets->_petMix->gameObject()->activeInHierarchy()) Next(now);
        else Tapped(pets->_tglTaps[1].Get(), now);
        return false;
      }
      case 11: {  // the spare foxes registered
        auto* pets = ShownCraftPetWindow<VORN::UIPanel_PetMain>();
        VORN::UIEntry_PetMix* mix = pets ? pets->_petMix.Get() : nullptr;
        if (!mix) return false;
        waited = "the auto registration";
        // Filled slots are the sign that the registration went through. The label is read here,
        // before the next phase spends the copies.
        if (mix->TotalSlotEquipCnt() > 0) {
          possibleMixes = LabelText(mix->_txtPossibleMixCnt.Get());
          Next(now);
          return false;
        }
        // The action button has two meanings: with empty slots it registers the spare copies, with
        // filled ones it synthesises. Hence the single tap here; a second one could start the
        // synthesis before the possible count was read. The next phase taps the same button for
        // its other meaning.
        if (pressedAt < phaseAt) Tapped(mix->_btnAction.Get(), now);
        return false;
      }
      case 12: {  // synthesised
        auto* pets = ShownCraftPetWindow<VORN::UIPanel_PetMain>();
        VORN::UIEntry_PetMix* mix = pets ? pets->_petMix.Get() : nullptr;
        waited = "the synthesis button";
        if (mix && Tapped(mix->_btnAction.Get(), now)) Next(now);
        return false;
      }
      case 13: {  // the drawn pets' cards, after the draw's cut scene
        auto* reward = ShownCraftPetWindow<VORN::UIPopup_PetReward>();
        waited = "the pet reward cards";
        if (!reward) return false;
        // Cards whose object is not active are skipped, as the popup can hold more cards than were
        // drawn. The order of the cards is kept, since the test compares the names with the
        // reply's order.
        drawnNames.clear();
        for (const auto& card : reward->PetCards())
          if (card && card->Object() && card->Object()->activeSelf()) drawnNames.push_back(LabelText(card->txtName.Get()));
        Next(now);
        return false;
      }
      default:
        // The counts the server pushed after its answer.
        waited = "the pushed pet counts";
        // Nine foxes less the eight synthesised leave one, and the draw brings one fox and one
        // 5002, hence 2 and 1. Waiting for them here keeps the walk running until the pushes have
        // been applied on the client.
        return PetCopies(kFox) == 2 && PetCopies(5002) == 1;
    }
  }
};

TEST(e2e_craft_pet, TheFieldMenuCraftsAWeaponThenSummonsReleasesAndSynthesisesPetsWithTheGameServer) {
  CraftPetRoad road;
  road.waited = "the field";
  std::string failure;
  // PlayPhases drives the walk by calling Step with the time until it returns true or the run
  // fails. The road object outlives the run, so its fields can be compared below.
  const vorn::e2e::RoadRun run = vorn::e2e::PlayPhases(
      "craft-pet", VORN_CLIENT_CONTENT, road, [&](double now) { return road.Step(now); }, failure);
  // Both failure texts have to be empty, one from the run and one filled through the argument. The
  // test stops here otherwise, because the fields of an unfinished walk still hold their starting
  // values.
  ASSERT_TRUE(run.failure.empty() && failure.empty())
      << run.failure << failure << "\nphase " << road.phase << "\n" << run.peers << run.log;

  // What the player saw.
  EXPECT_EQ(road.craftRows, 1u) << "one craft, one row";
  EXPECT_EQ(road.craftSuccesses, "1") << "the reply's one success";
  EXPECT_EQ(road.catName, "PET_NAME_5003") << "the picked pet's name";
  EXPECT_EQ(road.catIcon, "SPR_Icon_Pet_Cat") << "the cat's cell shows its icon, by its resource row's asset key";
  EXPECT_EQ(road.staged, kCat) << "the picked pet's model on the preview stage";
  EXPECT_TRUE(road.stagedOnStand) << "standing on the stage's point";
  EXPECT_EQ(road.standScale, (engine::Vector3{2.0f, 2.0f, 2.0f})) << "scaled as its table row says";
  EXPECT_EQ(road.standAt, (engine::Vector3{0.0f, -0.5f, 0.0f})) << "and set where its table row says";
  EXPECT_TRUE(road.turned) << "the finger's drag turned the cat";
  EXPECT_TRUE(road.stoppedWithFinger) << "the cat stays as the finger left it";
  EXPECT_EQ(road.summoned, kCat);
  EXPECT_EQ(road.fieldPet, kCat) << "the summoned cat on the field; released, it left (the release phase waits for it)";
  EXPECT_EQ(road.summonLabel, "UI_PET_CALL_RESCISSION_BUTTON") << "a summoned pet is released by the same button";
  EXPECT_EQ(road.releaseLabel, "UI_PET_CALL_BUTTON");
  EXPECT_GT(road.filterGrades, 0) << "the pet list's filter offers the grades";
  EXPECT_EQ(road.possibleMixes, "2") << "eight spare foxes, four a synthesis";
  EXPECT_EQ(road.drawnNames, (std::vector<std::string>{"PET_NAME_5002", "PET_NAME_5001"})) << "the drawn pets, in the reply's order";

  // What the game server heard, in order, with the fields it decoded and what answered it.
  std::vector<std::string> heard;
  // rfind with position 0 is a starts-with test. Taking any request that begins with "Pet" means
  // an extra pet request, such as a second summon, raises the count below and fails the test.
  for (const auto& e : run.peerEntries)
    if (e.server == "game" && (e.request == "ItemCraft" || e.request.rfind("Pet", 0) == 0))
      heard.push_back(e.request + " " + e.fields + " -> " + e.outcome);
  std::string all;
  for (const auto& h : heard) all += h + "\n";
  // An assertion rather than an expectation: the loop indexes the four expected rows by the heard
  // ones, and heard[3] is read after it.
  ASSERT_EQ(heard.size(), 4u) << all;
  const char* const expected[][3] = {
      {"ItemCraft", "CraftIdx: 9101, CraftCnt: 1", "-> craft; #"},
      {"PetEquip", "PetIndex: 5003", "-> team; #"},
      {"PetUnEquip", "PetIndex: 5003", "-> team; #"},
      {"PetSynthetic", "PetIdx: 5001, StackCount: 8", "-> team; #"},
  };
  // The request's name must open the line, while fields and outcome may stand anywhere in it,
  // since the peer can log more than is compared. The position in the list checks the order.
  for (size_t i = 0; i < heard.size(); ++i) {
    EXPECT_EQ(heard[i].rfind(expected[i][0], 0), 0u) << heard[i];
    EXPECT_NE(heard[i].find(expected[i][1]), std::string::npos) << heard[i];
    EXPECT_NE(heard[i].find(expected[i][2]), std::string::npos) << heard[i];
    EXPECT_EQ(heard[i].find("refused"), std::string::npos) << heard[i];
  }
  // The counts are absolute values after the synthesis, not changes: 2 foxes left and 1 of the
  // drawn pet, the same numbers the walk's last phase waited for.
  EXPECT_NE(heard[3].find("NtfyPetCntModify { PetIdx: 5001, StackCnt: 2,"), std::string::npos) << heard[3];
  EXPECT_NE(heard[3].find("NtfyPetCntModify { PetIdx: 5002, StackCnt: 1,"), std::string::npos) << heard[3];
  // The frames themselves, by id: the craft, summon, release and synthesis.
  std::vector<uint16_t> ids;
  // Takes the craft's id and the whole range 2000 to 2008, both ends included, so a frame of that
  // range beyond the expected ones breaks the comparison even if the peer's log passed over it.
  for (const auto& f : run.gameFrames)
    if (f.pid == 712 || (f.pid >= 2000 && f.pid <= 2008)) ids.push_back(f.pid);
  EXPECT_EQ(ids, (std::vector<uint16_t>{712, 2002, 2003, 2007}));
}

// An epic pet the family drew waits for its fixation, as the game server
// tells with the pets on entry: the pet screen's fixation tab lists it, and
// its icon opens the pet's details.
TEST(e2e_craft_pet, APetWaitingForItsFixationOpensItsDetailsFromTheFixationTab) {
  // In a braced JSON list, a list made up only of pairs that start with a string becomes an object
  // and any other list an array. The extra pair of braces around the waiting pet therefore makes
  // "confirm" an array of one object. Its LimitTime lies far ahead, so the cat is still waiting
  // when the tab opens.
  const nlohmann::json doc = {
      {"base", "items"},
      {"servers", nlohmann::json::object()},
      {"pets",
       {{"game",
         {{"owned", {5001}},
          {"confirm", {{{"Seq", 1}, {"PetIdx", kCat}, {"ExchangeCnt", 0}, {"LimitTime", 32503680000}}}}}}}}};
  vorn::e2e::RoadPhases road;
  road.waited = "the field";
  std::string listed, details;
  vorn::e2e::ScreenRoad tour{.scenario = "pet-fixation", .json = doc.dump(), .content = VORN_CLIENT_CONTENT};
  // The windows are looked up again on each call instead of being kept, so the walk holds no
  // pointer to a screen that closed in between.
  const auto play = [&](double now) {
    auto* pets = ShownCraftPetWindow<VORN::UIPanel_PetMain>();
    VORN::UIEntry_PetFixation* fixation = pets ? pets->_petFixation.Get() : nullptr;
    switch (road.phase) {
      case 0:
        road.waited = "the pet screen";
        // The menu is pressed only while the pet screen is not shown and the field has settled, so
        // an early call does nothing but wait.
        if (pets) road.Next(now);
        else if (vorn::client::FieldSettled()) vorn::e2e::PressMenu(road, Menu::PetMain, now);
        return false;
      case 1: {  // the fixation tab's waiting cat
        road.waited = "the cat on the fixation tab";
        VORN::UISlot_PetFixation* cat = nullptr;
        // The scroll list hands out cells by their base type, hence the cast. A cell can also be
        // inactive or have no pet yet, and both are passed over before its index is read.
        if (fixation && fixation->gameObject()->activeInHierarchy() && fixation->_scrollRect)
          for (const auto& cell : fixation->_scrollRect->ViewItemList())
            if (auto* f = dynamic_cast<VORN::UISlot_PetFixation*>(cell.Get());
                f && f->gameObject()->activeInHierarchy() && f->PetData() && f->PetData()->index == kCat)
              cat = f;
        // With no cat card found, the tab is tapped instead; that covers the tab not being open as
        // well as its list not being filled. The name is taken before the tap that opens the
        // details.
        if (cat) {
          listed = LabelText(cat->_txtPetName.Get());
          if (road.Tapped(cat->_btnPetIcon.Get(), now)) road.Next(now);
        } else if (pets) {
          road.Tapped(pets->_tglTaps[VORN::UIPanel_PetMain::kFixationTab].Get(), now);
        }
        return false;
      }
      case 2: {
        road.waited = "the cat's details";
        auto* info = ShownCraftPetWindow<VORN::UIPopup_PetInfo>();
        // The popup can be up before its name is set. An empty name means waiting, so the details
        // compared at the end are not an empty string read too early.
        if (!info || LabelText(info->_txtPetName.Get()).empty()) return false;
        details = LabelText(info->_txtPetName.Get());
        road.Next(now);
        return false;
      }
      default: return true;
    }
  };
  const vorn::e2e::RoadRun run = tour.Play(road, play);
  // The 3 is the phase reached after the last numbered case, so a case added to the walk has to
  // raise it. The same holds for the number in the tests below.
  ASSERT_TRUE(tour.Done(run, road, 3)) << tour.Story(run, road);
  // The cat's own name key (the tables give it no text): not the owned fox's, nor the table's first pet's.
  EXPECT_EQ(listed, "PET_NAME_5003") << "the waiting pet is named on its tab";
  EXPECT_EQ(details, "PET_NAME_5003") << "the details are the waiting pet's";
}

// Two pets wait for their fixation: the one whose time ran out before the
// family came is confirmed by the client on its own; the other the player
// fixes from its card, after the confirmation, and it leaves the tab.
TEST(e2e_craft_pet, APetWhoseFixationTimeRanOutIsConfirmedAndTheOtherIsFixedFromItsCard) {
  constexpr int64_t kLapsed = 5002;
  // Builds one scripted answer for the confirmation of a pet: "when" ties it to the request's
  // PetIndex, and the reply repeats the pet and its sequence number. With one answer per pet,
  // either request gets its own.
  const auto confirmed = [](int64_t pet, int seq) {
    return nlohmann::json{{"when", {{"PetIndex", pet}}},
                          {"reply", {{"Result", "SUCCESS"}, {"OldPetIdx", pet}, {"OldSeq", seq}}}};
  };
  // Both pets wait under their own sequence number, the cat under 1 and the lapsed one under 2.
  // They differ in LimitTime only: the cat's is far ahead, the other's long past, which is what
  // makes the client confirm that one by itself.
  const nlohmann::json doc = {
      {"base", "items"},
      {"servers", {{"game", {{"PetConfirm", {confirmed(kLapsed, 2), confirmed(kCat, 1)}}}}}},
      {"pets",
       {{"game",
         {{"owned", {5001}},
          {"confirm", {{{"Seq", 1}, {"PetIdx", kCat}, {"ExchangeCnt", 0}, {"LimitTime", 32503680000}},
                       {{"Seq", 2}, {"PetIdx", kLapsed}, {"ExchangeCnt", 0}, {"LimitTime", 1000000000}}}}}}}}};
  vorn::e2e::RoadPhases road;
  road.waited = "the field";
  std::vector<int64_t> waitingAtFirst;
  bool catGone = false;
  vorn::e2e::ScreenRoad tour{.scenario = "pet-fixation-confirm", .json = doc.dump(), .content = VORN_CLIENT_CONTENT};
  // Collects the live cards that have a pet. The result is empty both when the tab is not open and
  // when nothing waits on it, so callers need another sign to tell the two apart.
  const auto cards = [](VORN::UIEntry_PetFixation* fixation) {
    std::vector<VORN::UISlot_PetFixation*> out;
    if (fixation && fixation->gameObject()->activeInHierarchy() && fixation->_scrollRect)
      for (const auto& cell : fixation->_scrollRect->ViewItemList())
        if (auto* f = dynamic_cast<VORN::UISlot_PetFixation*>(cell.Get()); f && Live(f) && f->PetData()) out.push_back(f);
    return out;
  };
  const auto play = [&](double now) {
    auto* pets = ShownCraftPetWindow<VORN::UIPanel_PetMain>();
    VORN::UIEntry_PetFixation* fixation = pets ? pets->_petFixation.Get() : nullptr;
    switch (road.phase) {
      case 0:
        road.waited = "the pet screen";
        if (pets) road.Next(now);
        else if (vorn::client::FieldSettled()) vorn::e2e::PressMenu(road, Menu::PetMain, now);
        return false;
      case 1: {  // the fixation tab's cards; the cat's fix
        road.waited = "the cat's card on the fixation tab";
        const auto shown = cards(fixation);
        // No card is taken to mean that the tab is not open yet, so the tab is tapped. This works
        // because the cat is certain to be waiting at this point.
        if (shown.empty()) {
          if (pets) road.Tapped(pets->_tglTaps[VORN::UIPanel_PetMain::kFixationTab].Get(), now);
          return false;
        }
        // Cleared first, because the phase runs again until the tap on the cat's button is
        // accepted, and the list would otherwise gather the same pets several times.
        waitingAtFirst.clear();
        for (auto* c : shown) waitingAtFirst.push_back(c->PetData()->index);
        for (auto* c : shown)
          if (c->PetData()->index == kCat && road.Tapped(c->_btnFixed.Get(), now)) road.Next(now);
        return false;
      }
      case 2: {  // the confirmation's OK
        road.waited = "the fixation's confirmation";
        auto* ask = ShownCraftPetWindow<VORN::UIPopup_Common>();
        if (!ask) return false;
        // The button is found by its localized text instead of its place, so the walk does not
        // depend on the order of the answers. Button i and text i belong together.
        const std::string ok = VORN::TableManager::GetLocalizeString("UI_OK_BUTTON");
        for (size_t i = 0; i < ask->_btnAnswers.size(); ++i)
          if (Live(ask->_btnAnswers[i].Get()) && LabelText(ask->_txtAnswers[i].Get()) == ok &&
              road.Tapped(ask->_btnAnswers[i].Get(), now))
            road.Next(now);
        return false;
      }
      case 3: {
        road.waited = "the cat fixed, off the tab";
        for (auto* c : cards(fixation))
          if (c->PetData()->index == kCat) return false;
        // An absent card alone could also mean that the tab is closed. The family's own list of
        // waiting pets settles it: empty, it shows that both the cat and the lapsed pet are done.
        catGone = VORN::DataManager::inst()->PetData().HavePetFixationDatas().empty();
        road.Next(now);
        return false;
      }
      default: return true;
    }
  };
  const vorn::e2e::RoadRun run = tour.Play(road, play);
  ASSERT_TRUE(tour.Done(run, road, 4)) << tour.Story(run, road);
  // One pet only, although two were seeded: had the client not confirmed the lapsed one before the
  // tab was read, 5002 would stand here too.
  EXPECT_EQ(waitingAtFirst, std::vector<int64_t>{kCat}) << "the lapsed pet was confirmed before the tab showed";
  EXPECT_TRUE(catGone) << "no pet waits any more";
  std::vector<std::pair<int64_t, int32_t>> sent;
  // The confirmations are decoded from the frames the client sent. A frame that does not decode is
  // skipped and so shows up as an entry short in the comparison, which also checks the order.
  for (const auto& f : run.gameFrames)
    if (f.pid == static_cast<uint16_t>(VORN::NetPacket::C2S::eNetSendPID::PetConfirm))
      if (auto r = VORN::NetPacket::Decode<VORN::NetPacket::C2S::sNetSend_PetConfirm>(f.payload))
        sent.emplace_back(r->PetIndex, r->Seq);
  EXPECT_EQ(sent, (std::vector<std::pair<int64_t, int32_t>>{{kLapsed, 2}, {kCat, 1}}))
      << "the lapsed pet by the client, then the cat by the player";
}

// The mix tab's cell of `pet`, shown and live; null while it is not listed.
VORN::UISlot_PetIconMix* MixCell(VORN::UIEntry_PetMix* mix, int64_t pet) {
  // Accepts a null tab, so the walks can ask for the cell at the top of each call, before the pet
  // screen is open.
  if (!mix || !mix->_scrollRect) return nullptr;
  for (const auto& cell : mix->_scrollRect->ViewItemList())
    if (auto* c = dynamic_cast<VORN::UISlot_PetIconMix*>(cell.Get()); c && Live(c) && c->Index() == pet) return c;
  return nullptr;
}

// The first set's slot counts as the player reads them ("x1", or empty).
std::vector<std::string> SlotCounts(const VORN::UIEntry_PetMix* mix) {
  // Empty labels are kept, so the position in the result is the slot: {"x1", "", "", ""} means one
  // copy in the first slot and three free ones. The tab must not be null here.
  std::vector<std::string> out;
  for (const auto& count : mix->_txtEquipCnt_1) out.push_back(LabelText(count.Get()));
  return out;
}

// The synthesis tab by hand: the list's grade filter hides the foxes and,
// reset, brings them back; two taps on the fox's cell put a copy in each of
// two slots, a slot's release button gives one back, and four copies in the
// four slots are synthesised at once.
TEST(e2e_craft_pet, TheSynthesisTabTakesFoxesByHandFollowsItsFilterAndGivesACopyBackFromItsSlot) {
  vorn::e2e::RoadPhases road;
  road.waited = "the field";
  // These start at the values that fail the test, so a step the walk did not reach cannot count as
  // seen.
  bool hiddenByFilter = false, blindWhileHidden = false, backAfterReset = false;
  std::vector<std::string> countsTwo, countsReleased;
  std::string spareTwo, spareReleased, possibleFour;
  bool rewardShown = false;
  // Nine foxes beside the cat, and the one synthesis draws an owl.
  const nlohmann::json doc = {
      {"base", "items"},
      {"servers", nlohmann::json::object()},
      {"pets",
       {{"game",
         {{"owned", {kFox, kCat}}, {"counts", {{"5001", 9}}}, {"draws", {{{"PetItemIdx", 9502}, {"PetItemCnt", 1}}}}}}}}};
  vorn::e2e::ScreenRoad tour{.scenario = "pet-mix-by-hand", .json = doc.dump(), .content = VORN_CLIENT_CONTENT};
  const auto play = [&](double now) {
    auto* pets = ShownCraftPetWindow<VORN::UIPanel_PetMain>();
    VORN::UIEntry_PetMix* mix = pets ? pets->_petMix.Get() : nullptr;
    VORN::UISlot_PetIconMix* fox = MixCell(mix, kFox);
    auto* filter = ShownCraftPetWindow<VORN::UIPopup_PetFilter>();
    switch (road.phase) {
      case 0:
        road.waited = "the pet screen";
        // Waits for the nine seeded foxes too, since the spare counts compared later are worked
        // out from them.
        if (pets && PetCopies(kFox) == 9) road.Next(now);
        else if (!pets && vorn::client::FieldSettled()) vorn::e2e::PressMenu(road, Menu::PetMain, now);
        return false;
      case 1:
        road.waited = "the synthesis tab listing the fox";
        if (pets && pets->PrevTapIdx() == 1 && Live(mix) && fox) road.Next(now);
        else if (pets) road.Tapped(pets->_tglTaps[1].Get(), now);
        return false;
      case 2:  // the first grade off in the tab's filter
        road.waited = "the filter without the first grade";
        // With the filter open, the first grade is switched off if it is on, and otherwise the
        // choice is applied. The toggle's own state picks the step, so no tap switches the grade
        // back on.
        if (filter) {
          auto* first = filter->_tglPetGrades[0].Get();
          if (first && first->isOn()) road.Tapped(first, now);
          else road.Tapped(filter->_btnApply.Get(), now);
        } else if (road.pressedAt > road.phaseAt && !fox) {
          // Reached only with the filter closed, a tap made in this phase and the fox gone from
          // the list. Without asking for the tap, a fox cell briefly not listed on entry would
          // pass for one hidden by the filter.
          hiddenByFilter = true;
          // Read on the same call that found the fox gone, before the next phase brings it back.
          blindWhileHidden = Live(mix->_imgActionBlind.Get());
          road.Next(now);
        } else if (road.pressedAt <= road.phaseAt) {
          road.Tapped(mix->_btnFilter.Get(), now);
        }
        return false;
      case 3:  // reset and applied
        road.waited = "the filter reset";
        if (filter) {
          // The last tapped button is the memory of this phase. On entry that is the apply button
          // of the phase before, so the filter is opened; then reset is tapped, then apply. With
          // apply tapped and the popup still open neither branch fires, and the walk waits for it
          // to close.
          if (road.pressedOn == filter->_btnReset.Get()) road.Tapped(filter->_btnApply.Get(), now);
          else if (road.pressedOn != filter->_btnApply.Get()) road.Tapped(filter->_btnReset.Get(), now);
        } else if (fox) {
          backAfterReset = true;
          road.Next(now);
        } else if (road.pressedOn != mix->_btnFilter.Get()) {
          road.Tapped(mix->_btnFilter.Get(), now);
        }
        return false;
      case 4:  // two copies by hand
        road.waited = "two foxes in the slots";
        if (!mix || !fox) return false;
        // The total is checked before each tap, so tapping stops once two copies are in. Slots and
        // spare count are read on the same call and belong to the same state.
        if (mix->TotalSlotEquipCnt() == 2) {
          countsTwo = SlotCounts(mix);
          spareTwo = LabelText(fox->_txtHaveCnt.Get());
          road.Next(now);
        } else {
          road.Tapped(fox->_petIcon->BtnSelect(), now);
        }
        return false;
      case 5:  // the second slot's copy given back
        road.waited = "the second slot released";
        if (!mix || !fox) return false;
        if (mix->TotalSlotEquipCnt() == 1) {
          countsReleased = SlotCounts(mix);
          spareReleased = LabelText(fox->_txtHaveCnt.Get());
          road.Next(now);
        } else if (road.pressedAt <= road.phaseAt) {
          // Index 1 is the second slot. Only one tap is made in the phase; a tap recorded at the
          // very time the phase began still belongs to the one before, hence the <= in the
          // condition.
          road.Tapped(mix->_btnReleases_1[1].Get(), now);
        }
        return false;
      case 6:  // four copies, synthesised
        road.waited = "four foxes in the slots and the synthesis";
        if (!mix) return false;
        // One copy is left from the release, so three more taps on the fox make four. The label is
        // read before the action button is tapped, while the copies are still in the slots.
        if (mix->TotalSlotEquipCnt() == 4) {
          possibleFour = LabelText(mix->_txtPossibleMixCnt.Get());
          if (road.Tapped(mix->_btnAction.Get(), now)) road.Next(now);
        } else if (fox) {
          road.Tapped(fox->_petIcon->BtnSelect(), now);
        }
        return false;
      case 7:
        road.waited = "the pet reward cards";
        rewardShown = ShownCraftPetWindow<VORN::UIPopup_PetReward>() != nullptr;
        if (rewardShown) road.Next(now);
        return false;
      default: return true;
    }
  };
  const vorn::e2e::RoadRun run = tour.Play(road, play);
  ASSERT_TRUE(tour.Done(run, road, 8)) << tour.Story(run, road);

  EXPECT_TRUE(hiddenByFilter) << "the foxes' grade filtered out, the list drops them";
  EXPECT_TRUE(blindWhileHidden) << "nothing to synthesise: the action is blinded";
  EXPECT_TRUE(backAfterReset) << "the reset filter lists the foxes again";
  // Two taps fill two slots with one copy each; a first slot reading "x2" would fail. Of the nine
  // foxes one is not spare, so 8 - 2 = 6 are left, and 7 after the release.
  EXPECT_EQ(countsTwo, (std::vector<std::string>{"x1", "x1", "", ""})) << "a copy a slot, in turn";
  EXPECT_EQ(spareTwo, "6") << "eight spare foxes, two in the slots";
  EXPECT_EQ(countsReleased, (std::vector<std::string>{"x1", "", "", ""})) << "the released slot is empty";
  EXPECT_EQ(spareReleased, "7") << "the released copy is spare again";
  EXPECT_EQ(possibleFour, "1") << "four copies, one synthesis";
  EXPECT_TRUE(rewardShown);
  // Exactly one synthesis is expected for the whole run, so a request sent by one of the earlier
  // taps would be noticed.
  const auto heard = vorn::e2e::Heard(run, "game", [](const std::string& r) { return r == "PetSynthetic"; });
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_NE(heard[0].fields.find("PetIdx: 5001, StackCount: 4"), std::string::npos) << heard[0].fields;
  EXPECT_EQ(heard[0].outcome.find("refused"), std::string::npos) << heard[0].outcome;
}

// A synthesis the game server refuses: the player is told why by the
// refusal's message, no draw plays, and the foxes stay the family's.
TEST(e2e_craft_pet, ASynthesisTheGameServerRefusesTellsThePlayerWhyAndKeepsThePets) {
  vorn::e2e::RoadPhases road;
  road.waited = "the field";
  std::string said;
  bool rewardShown = false;
  // PetCopies gives 0 at the least for a pet that is not there, so -1 stands for a count that was
  // not read at all.
  int64_t foxesAfter = -1;
  // The peer is given a ready answer for the synthesis instead of working one out. Its Result is
  // the name that returns, with a prefix, as the key of the message compared at the end.
  const nlohmann::json doc = {
      {"base", "items"},
      {"servers", {{"game", {{"PetSynthetic", {{{"reply", {{"Result", "NOT_ENOUGH_REQUIRE_PET_COUNT"}}}}}}}}}},
      {"pets", {{"game", {{"owned", {kFox, kCat}}, {"counts", {{"5001", 9}}}}}}}};
  vorn::e2e::ScreenRoad tour{.scenario = "pet-mix-refused", .json = doc.dump(), .content = VORN_CLIENT_CONTENT};
  const auto play = [&](double now) {
    auto* pets = ShownCraftPetWindow<VORN::UIPanel_PetMain>();
    VORN::UIEntry_PetMix* mix = pets ? pets->_petMix.Get() : nullptr;
    VORN::UISlot_PetIconMix* fox = MixCell(mix, kFox);
    // Looked at on each call whatever the phase and never set back, so a reward popup that shows
    // for a moment only is still caught.
    rewardShown = rewardShown || ShownCraftPetWindow<VORN::UIPopup_PetReward>() != nullptr;
    switch (road.phase) {
      case 0:
        road.waited = "the pet screen";
        if (pets && PetCopies(kFox) == 9) road.Next(now);
        else if (!pets && vorn::client::FieldSettled()) vorn::e2e::PressMenu(road, Menu::PetMain, now);
        return false;
      case 1:
        road.waited = "the synthesis tab listing the fox";
        if (pets && pets->PrevTapIdx() == 1 && Live(mix) && fox) road.Next(now);
        else if (pets) road.Tapped(pets->_tglTaps[1].Get(), now);
        return false;
      case 2:
        road.waited = "four foxes in the slots and the synthesis";
        if (!mix) return false;
        if (mix->TotalSlotEquipCnt() == 4) {
          if (road.Tapped(mix->_btnAction.Get(), now)) road.Next(now);
        } else if (fox) {
          road.Tapped(fox->_petIcon->BtnSelect(), now);
        }
        return false;
      case 3: {
        road.waited = "the refusal's message";
        // The message panel is asked for its last text without checking that it is shown. The
        // message may already have faded when the walk looks, and the text is what matters.
        auto* strip = VORN::UIManager::GetWindow<VORN::UISystem_MessagePanel>();
        said = strip ? strip->LastText() : "";
        if (said.empty()) return false;
        // Counted once the refusal's message is there, so the value is the one after the server's
        // answer.
        foxesAfter = PetCopies(kFox);
        road.Next(now);
        return false;
      }
      // The walk goes on for two seconds after the message, giving a wrongly played draw time to
      // show up in the check at the top of each call.
      default: return now > road.phaseAt + 2;
    }
  };
  const vorn::e2e::RoadRun run = tour.Play(road, play);
  ASSERT_TRUE(tour.Done(run, road, 4)) << tour.Story(run, road);
  EXPECT_EQ(said, VORN::TableManager::GetLocalizeString("ERRMSG_NOT_ENOUGH_REQUIRE_PET_COUNT"));
  EXPECT_FALSE(rewardShown) << "no draw for a refused synthesis";
  EXPECT_EQ(foxesAfter, 9) << "the foxes stay the family's";
  const auto heard = vorn::e2e::Heard(run, "game", [](const std::string& r) { return r == "PetSynthetic"; });
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_NE(heard[0].fields.find("PetIdx: 5001, StackCount: 4"), std::string::npos) << heard[0].fields;
}

// Eight weapons crafted at once, two of them failing: the result popup
// reveals its rows one after another, scrolling on as they pass the list's
// end; a tap while they reveal skips to the totals, and the next closes it.
TEST(e2e_craft_pet, EightCraftsRevealTheirRowsAndATapSkipsToTheTotals) {
  // The two outcomes split the eight crafts: six with six items made and two with none, so 6 + 2 =
  // 8 rows and a fail count of 2. Currency and the stack of twenty of item 2201 are seeded with
  // them, as the crafts have to be paid for.
  nlohmann::json doc = {
      {"base", "items"},
      {"servers", nlohmann::json::object()},
      {"shop", {{"game", {{"currencies", {{"103", 10000}}}}}}},
      {"craft",
       {{"game",
         {{"recipes",
           {{"9101",
             {{"outcomes",
               {{{"CraftResult", 2}, {"CraftResultCnt", 6}, {"ItemResultCnt", 6}},
                {{"CraftResult", 1}, {"CraftResultCnt", 2}, {"ItemResultCnt", 0}}}}}}}}}}}},
      {"items",
       {{"game",
         {{"capacity", 300},
          {"heroes", {{"7000001", 1001}, {"7000002", 1002}, {"7000003", 1003}}},
          {"bag", {{{"uid", 8000006}, {"item", 2201}, {"stack", 20}}}}}}}}};
  vorn::e2e::RoadPhases road;
  road.waited = "the field";
  size_t rows = 0;
  // Each flag starts at the value that fails its check: the totals are taken as shown until the
  // walk has seen them hidden, and as not shown until it has seen them.
  bool totalsWhileRevealing = true, totalsAfterTap = false, closed = false;
  std::string fails;
  vorn::e2e::ScreenRoad tour{.scenario = "craft-eight", .json = doc.dump(), .content = VORN_CLIENT_CONTENT};
  const auto play = [&](double now) {
    auto* craft = ShownCraftPetWindow<VORN::UIPanel_CraftMain>();
    auto* popup = ShownCraftPetWindow<VORN::UIPopup_CraftReward>();
    VORN::UISlot_CraftItem* recipe = craft ? craft->GetViewCraftSlot(kRecipe) : nullptr;
    Arvelin::UISlider* gauge = craft && craft->_craftInfo ? craft->_craftInfo->_craftGauge.Get() : nullptr;
    switch (road.phase) {
      case 0:
        road.waited = "the craft screen";
        if (craft && recipe) road.Next(now);
        else if (!craft && vorn::client::FieldSettled()) vorn::e2e::PressMenu(road, Menu::CraftMain, now);
        return false;
      case 1:
        road.waited = "the recipe picked";
        // The gauge must be live as well as the recipe selected, because the next phase raises the
        // count on it. The recipe is tapped once at most in this phase.
        if (craft && craft->SelectItemCraftIdx() == kRecipe && gauge && Live(gauge)) road.Next(now);
        else if (recipe && road.pressedAt <= road.phaseAt) road.Tapped(recipe->BtnCraftItem(), now);
        return false;
      case 2:  // the count up to eight, then crafted
        road.waited = "eight crafts asked";
        // Also covers the lines below: the gauge is taken through the craft screen and its info
        // entry, so a gauge that is not null means that neither of them is null.
        if (!gauge) return false;
        // The gauge is read before each tap on the add button and the tapping ends at eight. The
        // test then looks for CraftCnt: 8 in the request, so one step too many would show.
        if (gauge->value() >= 8.0f) {
          if (road.Tapped(craft->BtnCraft(), now)) road.Next(now);
        } else {
          road.Tapped(craft->_craftInfo->_btnCraftAdd.Get(), now);
        }
        return false;
      case 3:  // the rows revealing: a tap skips to the totals
        road.waited = "the result popup revealing";
        // The look comes 1.5 seconds after the craft tap, when the popup is up but its rows are
        // still being revealed. A faster reveal or fewer rows would need an earlier look, or the
        // totals would already be there.
        if (!popup || now < road.phaseAt + 1.5) return false;
        rows = popup->Rows().size();
        // Rows and totals are read before the tap, since this very tap ends the reveal. The popup
        // already holds its eight rows by then, revealed or not.
        totalsWhileRevealing = Live(popup->_rewardResultInfo.Get());
        // The close button has two meanings: during the reveal it skips to the totals, afterwards
        // it closes the popup. The last phase taps it again for the second, and the phase between
        // makes sure the totals are up first.
        if (road.Tapped(popup->_btnClose.Get(), now)) road.Next(now);
        return false;
      case 4:
        road.waited = "the totals";
        if (!popup || !Live(popup->_rewardResultInfo.Get())) return false;
        totalsAfterTap = true;
        fails = LabelText(popup->_txtFailCnt.Get());
        road.Next(now);
        return false;
      case 5:
        road.waited = "the popup closed";
        if (!popup) {
          closed = true;
          road.Next(now);
        } else {
          road.Tapped(popup->_btnClose.Get(), now);
        }
        return false;
      default: return true;
    }
  };
  const vorn::e2e::RoadRun run = tour.Play(road, play);
  ASSERT_TRUE(tour.Done(run, road, 6)) << tour.Story(run, road);
  EXPECT_EQ(rows, 8u) << "a row a craft";
  EXPECT_FALSE(totalsWhileRevealing) << "the totals wait for the rows";
  EXPECT_TRUE(totalsAfterTap) << "a tap skips the reveal";
  EXPECT_EQ(fails, "2");
  EXPECT_TRUE(closed);
  const auto heard = vorn::e2e::Heard(run, "game", [](const std::string& r) { return r == "ItemCraft"; });
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_NE(heard[0].fields.find("CraftCnt: 8"), std::string::npos) << heard[0].fields;
}

// The craft list's rows as the player reads them: the recipes listed, in order.
std::vector<int64_t> CraftRows(VORN::UIPanel_CraftMain* craft) {
  // Holds only the cells the scroll list has in view, not a whole long list. It is also empty when
  // there is no craft screen, so a caller first makes sure that the tab it means is lit.
  std::vector<int64_t> out;
  if (!craft || !craft->_itemScrollRect) return out;
  for (const auto& cell : craft->_itemScrollRect->ViewItemList())
    if (auto* row = dynamic_cast<VORN::UISlot_CraftItem*>(cell.Get()); row && Live(row)) out.push_back(row->CraftIdx());
  return out;
}

// The craft screen's bookmarks: the bookmark tab lists nothing, the weapon
// recipe's star marks it, the bookmark tab then lists it, and the screen
// closed from its home button saves the marks on the web server.
TEST(e2e_craft_pet, ARecipeStarredOnTheCraftScreenIsListedOnTheBookmarkTabAndSavedOnClosing) {
  vorn::e2e::RoadPhases road;
  road.waited = "the field";
  // Starts with a -1 in it because the expected list is the empty one: left empty here, it would
  // pass without the tab having been read.
  std::vector<int64_t> marksBefore{-1}, marksAfter;
  bool starLit = false, closed = false;
  vorn::e2e::ScreenRoad tour{.scenario = "craft-pet", .content = VORN_CLIENT_CONTENT};
  const auto play = [&](double now) {
    auto* craft = ShownCraftPetWindow<VORN::UIPanel_CraftMain>();
    // The tabs are taken by place: the weapons first, the bookmarks last of kTabGroups. Both are
    // null while the screen is not shown, which lit and the branches below allow for.
    VORN::UIEntry_CraftTapToggle* weapons = craft ? craft->_tglMainTaps[0].Get() : nullptr;
    VORN::UIEntry_CraftTapToggle* marks =
        craft ? craft->_tglMainTaps[VORN::UIPanel_CraftMain::kTabGroups - 1].Get() : nullptr;
    VORN::UISlot_CraftItem* recipe = craft ? craft->GetViewCraftSlot(kRecipe) : nullptr;
    const auto lit = [](VORN::UIEntry_CraftTapToggle* tab) { return tab && tab->_tglTapType && tab->_tglTapType->isOn(); };
    switch (road.phase) {
      case 0:
        road.waited = "the craft screen";
        if (craft && recipe) road.Next(now);
        else if (!craft && vorn::client::FieldSettled()) vorn::e2e::PressMenu(road, Menu::CraftMain, now);
        return false;
      case 1:  // the bookmark tab, before any mark
        road.waited = "the bookmark tab";
        // The tab has to be lit and tapped in this phase. The rows are read on that same call,
        // before anything is starred.
        if (lit(marks) && road.pressedAt > road.phaseAt) {
          marksBefore = CraftRows(craft);
          road.Next(now);
        } else if (marks) {
          road.Tapped(marks->_tglTapType.Get(), now);
        }
        return false;
      case 2:  // back on the weapons, the recipe starred
        road.waited = "the recipe's star";
        // The weapons tab comes first, because the recipe's row is not on the empty bookmark tab
        // and its star could not be reached from there. The star's state is checked before it is
        // tapped, so a lit one is not tapped again.
        if (!lit(weapons)) {
          if (weapons) road.Tapped(weapons->_tglTapType.Get(), now);
        } else if (recipe && recipe->_tglBookMark && recipe->_tglBookMark->isOn()) {
          road.Next(now);
        } else if (recipe) {
          road.Tapped(recipe->_tglBookMark.Get(), now);
        }
        return false;
      case 3:  // the bookmark tab lists the starred recipe
        road.waited = "the starred recipe on the bookmark tab";
        if (lit(marks) && road.pressedAt > road.phaseAt) {
          marksAfter = CraftRows(craft);
          // The recipe's cell was looked up on this call, with the bookmark tab lit, so this is
          // the star of the row listed there and not the one tapped on the weapons tab.
          starLit = recipe && recipe->_tglBookMark && recipe->_tglBookMark->isOn();
          road.Next(now);
        } else if (marks) {
          road.Tapped(marks->_tglTapType.Get(), now);
        }
        return false;
      case 4:
        road.waited = "the craft screen closed";
        if (!craft) {
          closed = true;
          road.Next(now);
        } else {
          road.Tapped(craft->_btnHome.Get(), now);
        }
        return false;
      default: return true;
    }
  };
  const vorn::e2e::RoadRun run = tour.Play(road, play);
  ASSERT_TRUE(tour.Done(run, road, 5)) << tour.Story(run, road);
  EXPECT_EQ(marksBefore, std::vector<int64_t>{}) << "nothing starred yet";
  EXPECT_EQ(marksAfter, std::vector<int64_t>{kRecipe}) << "the starred recipe on the bookmark tab";
  EXPECT_TRUE(starLit) << "its star lit there too";
  EXPECT_TRUE(closed);
  const auto saved = vorn::e2e::Heard(run, "web", [](const std::string& r) { return r == "BookMarkSave"; });
  // One save for the whole run: a save on each star or tab change in addition to the one on
  // closing would raise the count.
  ASSERT_EQ(saved.size(), 1u) << "saved once, as the screen closed";
  EXPECT_NE(saved[0].fields.find("9101"), std::string::npos) << saved[0].fields;
  EXPECT_NE(saved[0].outcome.find("SUCCESS"), std::string::npos) << saved[0].outcome;
}

// A material that has a recipe of its own: the weapon recipe's charm row
// shows its craft button, whose tap turns the screen to the other things'
// tab and its materials' sub-tab and picks the charm's recipe there.
TEST(e2e_craft_pet, TheWeaponRecipesCharmRowTakesThePlayerToTheCharmsOwnRecipe) {
  // Two kinds of id: 9102 is compared with recipe indexes, 2201 with the item index of a material
  // slot. They name the recipe and the item it makes.
  constexpr int64_t kCharmRecipe = 9102, kCharm = 2201;
  vorn::e2e::RoadPhases road;
  road.waited = "the field";
  bool charmButton = false, etcLit = false, materialLit = false;
  std::vector<int64_t> rows;
  int64_t picked = 0, detail = 0, back = 0;
  std::vector<int64_t> trail, trailAfter;
  // Starts as shown, so the check that it is gone passes only if the last phase has looked.
  bool trailShown = true;
  vorn::e2e::ScreenRoad tour{.scenario = "craft-chain", .content = VORN_CLIENT_CONTENT};
  const auto play = [&](double now) {
    auto* craft = ShownCraftPetWindow<VORN::UIPanel_CraftMain>();
    VORN::UIEntry_CraftInfo* info = craft ? craft->_craftInfo.Get() : nullptr;
    VORN::UISlot_CraftMaterialItem* charms = nullptr;
    // Finds the live material slot that holds the charm. Null stands for a detail panel not shown
    // or not filled, or a recipe without charms, and the phases then wait or tap elsewhere.
    if (info)
      for (const auto& m : info->_materials)
        if (m && Live(m.Get()) && m->_slotItem && m->_slotItem->ItemData() && m->_slotItem->ItemData()->Index() == kCharm)
          charms = m.Get();
    const auto lit = [](const VORN::UIEntry_CraftTapToggle* tab) {
      return tab && Live(tab) && tab->_tglTapType && tab->_tglTapType->isOn();
    };
    switch (road.phase) {
      case 0:
        road.waited = "the craft screen";
        if (craft && craft->GetViewCraftSlot(kRecipe)) road.Next(now);
        else if (!craft && vorn::client::FieldSettled()) vorn::e2e::PressMenu(road, Menu::CraftMain, now);
        return false;
      case 1:
        road.waited = "the weapon recipe's charm row";
        // The selected index alone does not tell that the detail panel's rows are filled, so the
        // charm's row is asked for as well before its button is read.
        if (craft->SelectItemCraftIdx() == kRecipe && charms) {
          charmButton = Live(charms->_btnItemCraft.Get());
          road.Next(now);
        } else if (VORN::UISlot_CraftItem* cell = craft->GetViewCraftSlot(kRecipe)) {
          road.Tapped(cell->BtnCraftItem(), now);
        }
        return false;
      case 2:
        road.waited = "the charm's recipe picked from its row";
        if (craft && craft->SelectItemCraftIdx() == kCharmRecipe) {
          // Main tab and sub-tab are found by their type and not by their place. If no tab has the
          // type, the flag stays false and its check fails.
          for (const auto& tab : craft->_tglMainTaps)
            if (tab && tab->MainType() == VORN::eCraftMainType::ETC) etcLit = lit(tab.Get());
          for (const auto& tab : craft->SubTaps(VORN::eCraftMainType::ETC))
            if (tab && tab->SubTapType() == VORN::eNetItemSubType::MATERIAL) materialLit = lit(tab.Get());
          rows = CraftRows(craft);
          picked = craft->SelectItemCraftIdx();
          // Taken from the detail panel, while picked comes from the screen. The two are kept
          // apart so the test notices a list that moved on without its details.
          detail = info ? info->CurSelectCraftIdx() : 0;
          if (info) trail = info->HistoryItemIdxs();
          road.Next(now);
        } else if (charms) {
          road.Tapped(charms->_btnItemCraft.Get(), now);
        }
        return false;
      case 3: {
        // The trail's weapon icon leads back to the weapon's recipe, and the trail is walked back.
        road.waited = "the weapon's recipe again from the trail";
        if (craft && craft->SelectItemCraftIdx() == kRecipe) {
          back = craft->SelectItemCraftIdx();
          trailAfter = info ? info->HistoryItemIdxs() : std::vector<int64_t>{1};
          trailShown = info && Live(info->_historySlots.Get());
          road.Next(now);
          // Ends the walk at once instead of on the following call. Next has already raised the
          // phase to 4, the number Done is given below.
          return true;
        }
        // Taps the live icons of the trail without telling them apart. That is enough because the
        // trail holds a single entry here, the weapon's, as the test asserts.
        if (info && info->_historySlots)
          for (const auto& cell : info->_historySlots->ViewItemList())
            if (auto* icon = dynamic_cast<VORN::UISlot_ItemIcon*>(cell.Get()); icon && Live(icon))
              road.Tapped(icon->BtnSelect(), now);
        return false;
      }
      default: return true;
    }
  };
  const vorn::e2e::RoadRun run = tour.Play(road, play);
  ASSERT_TRUE(tour.Done(run, road, 4)) << tour.Story(run, road);
  EXPECT_TRUE(charmButton) << "the charm has a recipe: its row offers it";
  EXPECT_TRUE(etcLit);
  EXPECT_TRUE(materialLit);
  EXPECT_EQ(rows, std::vector<int64_t>{kCharmRecipe}) << "the materials' sub-tab lists the charm's recipe";
  EXPECT_EQ(picked, kCharmRecipe);
  EXPECT_EQ(detail, kCharmRecipe) << "the detail panel shows the charm's recipe";
  // The length is what is checked here. That the entry is the weapon's follows from the next line,
  // where tapping its icon led back to that recipe.
  ASSERT_EQ(trail.size(), 1u) << "the weapon left on the trail";
  EXPECT_EQ(back, kRecipe);
  EXPECT_TRUE(trailAfter.empty()) << "back at the weapon, its trail is walked back";
  EXPECT_FALSE(trailShown);
}

}  // namespace
