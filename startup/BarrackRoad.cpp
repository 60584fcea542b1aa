/*
 * Keeps one process-wide record of how far the barrack flow has come and presses its screens from
 * outside. Screens report through SetStage, which passes each change to the listener. A press
 * finds its window, gives up if that is not shown, and goes through PressIfLive to Tap, which uses
 * the installed tap or the hit-tested default. Heroes in the hall are reached differently:
 * TouchStartHero scripts a touch at a screen point and learns the outcome from the camera on a
 * later call. PickFirstTeam builds on that, so both are called repeatedly until they answer true.
 */
#include "startup/BarrackRoad.h"

#include "engine/Time.h"
#include "engine/input/InputScript.h"
#include "engine/ui/UITestDriver.h"
#include "framework/BaseWorldManager.h"
#include "shell/GameServices.h"
#include "startup/UIPanel_BarrackMain.h"
#include "startup/UIPanel_BarrackMakeTeam_New.h"
#include "startup/UIPanel_BarrackStartTeam_New.h"
#include "ui/screens/character/hero/UICharaterList.h"
#include "startup/UIPopup_FamilyCreate.h"
#include "state/DataManager.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UISlot_CharacterIcon.h"
#include "ui/framework/UITemplates.h"
#include "pawns/kinds/PlayerPawn.h"
#include "world/worlds/BarrackHallWorld.h"

namespace VORN {

namespace barrackroad {

struct RoadState {
  BarrackRoad::eStage stage = BarrackRoad::eStage::NONE;
  BarrackRoad::Listener listener;
  BarrackRoad::Tap tap;
  // The hall tap in flight: its hero and when it was scripted (real time).
  int64_t tappedHero = 0;
  // A negative time means no tap is waiting for its answer. It is set and cleared together with
  // tappedHero.
  double tappedAt = -1.0;
};

// How long a tap has to turn into the hall's zoom before it is tapped again.
constexpr double kTapAnswerSeconds = 1.0;
// A finger's stay on the screen: a tap, well under the hall's drag limit.
constexpr double kTapHoldSeconds = 0.1;

// The state is built on first use, so a caller does not depend on the order in which static
// objects are initialised.
RoadState& Road() {
  static RoadState state;
  return state;
}

// A window that exists but is hidden counts as absent, so callers need only one null check.
UIPanel_BarrackStartTeam_New* ShownStartTeam() {
  auto* panel = UIManager::GetWindow<UIPanel_BarrackStartTeam_New>();
  return panel && panel->IsShow() ? panel : nullptr;
}

// A finger's tap at the widget's centre: it lands only where nothing lies over it.
bool FingerTap(engine::Component* widget) {
  engine::GameObject* go = widget->gameObject();
  return engine::UITestDriver::LandingOf(go).reaches && engine::UITestDriver::Click(go);
}

bool Tap(engine::Component* widget) {
  const BarrackRoad::Tap& tap = Road().tap;
  return tap ? tap(widget) : FingerTap(widget);
}

// A missing, hidden or disabled button is refused before any tap is tried. Otherwise the answer is
// the tap's own, so a tap that missed also gives false.
bool PressIfLive(engine::Button* button) {
  if (!button || !button->gameObject()->activeInHierarchy() || !button->interactable()) return false;
  return Tap(button);
}

UISlot_StartTeamEntry_New* ShownTeamSlot(int32_t slotIndex) {
  UIPanel_BarrackStartTeam_New* panel = ShownStartTeam();
  // The negative test comes before the cast to an unsigned size. With three slots, 0 to 2 pass,
  // while -1 and 3 give null.
  if (!panel || slotIndex < 0 || static_cast<size_t>(slotIndex) >= panel->_teamSlot.size()) return nullptr;
  return panel->_teamSlot[static_cast<size_t>(slotIndex)].Get();
}

}  // namespace barrackroad

BarrackRoad::eStage BarrackRoad::Stage() { return barrackroad::Road().stage; }

void BarrackRoad::SetStage(eStage stage) {
  auto& road = barrackroad::Road();
  // Reporting the current stage again is silent, so the listener hears changes only.
  if (road.stage == stage) return;
  // Stored before the listener runs, so a listener that calls Stage() already sees the new value.
  road.stage = stage;
  if (road.listener) road.listener(stage);
}

std::string_view BarrackRoad::StageName(eStage stage) {
  switch (stage) {
    case eStage::NONE: return "none";
    case eStage::FamilyCreate: return "family creation";
    case eStage::StartTeam: return "first team";
    case eStage::BarrackMain: return "barrack main";
    case eStage::CharacterInitSent: return "CharacterInit sent";
    case eStage::CharacterInitRefused: return "CharacterInit refused";
    case eStage::CharacterInitLost: return "CharacterInit lost";
    case eStage::SnapshotApplied: return "enter-world snapshot applied";
    case eStage::LoadingScreen: return "loading screen";
    case eStage::RunSceneRequested: return "run scene requested";
  }
  // Reached only by a value outside the enum, such as one cast from a stray integer. Leaving out a
  // default case lets the compiler warn when a new stage has no name.
  return "?";
}

// The listener is not told the current stage on installation. One that is set late has to read
// Stage() itself.
void BarrackRoad::SetListener(Listener listener) { barrackroad::Road().listener = std::move(listener); }

void BarrackRoad::SetTap(Tap tap) { barrackroad::Road().tap = std::move(tap); }

bool BarrackRoad::PressStart() {
  auto* panel = UIManager::GetWindow<UIPanel_BarrackMain>();
  return panel && panel->IsShow() && barrackroad::PressIfLive(panel->_btnStart.Get());
}

bool BarrackRoad::PressQuit() {
  auto* panel = UIManager::GetWindow<UIPanel_BarrackMain>();
  return panel && panel->IsShow() && barrackroad::PressIfLive(panel->_btnQuit.Get());
}

bool BarrackRoad::CreateFamily(std::string_view name) {
  auto* popup = UIManager::GetWindow<UIPopup_FamilyCreate>();
  if (!popup || !popup->IsShow() || !popup->_inputFamilyName) return false;
  engine::InputField* field = popup->_inputFamilyName.Get();
  // The field takes the keys once a tap has focused it.
  if (!field->gameObject()->activeInHierarchy() || !barrackroad::Tap(field) || !field->isFocused()) return false;
  // A refused name stays in the input: the player types over it.
  field->SetText("");
  // The field was emptied first, so the new name is not joined to one left from an earlier
  // refusal.
  engine::UITestDriver::Type(field, name);
  // True means the create button took the tap, not that the name was accepted. That answer comes
  // through BarrackGameWindows::IsFamilyCreateDone.
  return barrackroad::PressIfLive(popup->_btnCreateFamily.Get());
}

// Call this again until it answers true. The call that scripts the touch still answers false,
// because the zoom can only be seen by a later call; nothing here waits.
bool BarrackRoad::TouchStartHero(int64_t characterIndex) {
  if (!barrackroad::ShownStartTeam()) return false;
  auto* hall = Arvelin::BaseWorldManager::GetWorld<WORLD_BarrackHall_01>();
  if (!hall) return false;
  // Done once the hall has zoomed in on that hero.
  barrackroad::RoadState& road = barrackroad::Road();
  PlayerPawn* zoomed = hall->CurSelectedPawn();
  if (hall->BarrackCameraState() == WORLD_BarrackHall_01::eCameraState::ZOOMIN && zoomed &&
      zoomed->TableIndex() == characterIndex) {
    // Forgetting the answered tap lets a later touch of the same hero go out at once instead of
    // being held back by the old time.
    road.tappedHero = 0;
    road.tappedAt = -1.0;
    return true;
  }
  const double now = engine::Time::realtimeSinceStartupAsDouble();
  // Holds back a second touch while the first may still be answered. After a tap at 10.0 s, a call
  // at 10.4 s does nothing and one at 11.0 s taps again. Another hero's index is not held back.
  if (road.tappedHero == characterIndex && road.tappedAt >= 0.0 && now - road.tappedAt < barrackroad::kTapAnswerSeconds) return false;
  const std::optional<engine::Vector2> at = hall->StartHeroScreenPoint(characterIndex);
  // Nothing is recorded when the hero has no screen point, so the next call tries again without
  // the one-second pause.
  if (!at) return false;
  engine::input::InputScript().TouchBegin(0, *at).Wait(barrackroad::kTapHoldSeconds).TouchEnd(0, *at);
  road.tappedHero = characterIndex;
  road.tappedAt = now;
  return false;
}

bool BarrackRoad::PressTeamSlot(int32_t slotIndex) {
  UISlot_StartTeamEntry_New* slot = barrackroad::ShownTeamSlot(slotIndex);
  if (!slot) return false;
  // A filled slot is pressed through its hero icon, an empty one through its own button.
  if (slot->Data()) {
    UISlot_CharacterItem* icon = slot->_icon.Get();
    return icon && barrackroad::PressIfLive(icon->_btnSelected.Get());
  }
  return barrackroad::PressIfLive(slot->_btnEmpty.Get());
}

bool BarrackRoad::PressTeamSlotClear(int32_t slotIndex) {
  UISlot_StartTeamEntry_New* slot = barrackroad::ShownTeamSlot(slotIndex);
  return slot && barrackroad::PressIfLive(slot->_btnClear.Get());
}

bool BarrackRoad::PressTeamStart() {
  UIPanel_BarrackStartTeam_New* panel = barrackroad::ShownStartTeam();
  return panel && barrackroad::PressIfLive(panel->_btnStart.Get());
}

bool BarrackRoad::PickFirstTeam() {
  DataManager* data = DataManager::inst();
  if (!data || !barrackroad::ShownStartTeam()) return false;
  std::vector<int64_t> heroes;
  // Without a hall the list stays empty and the pick answers false. Null pawns are skipped.
  if (auto* hall = Arvelin::BaseWorldManager::GetWorld<WORLD_BarrackHall_01>()) {
    for (const auto& pawn : hall->StartBarrackCharacterList())
      if (pawn) heroes.push_back(pawn->TableIndex());
  }
  for (int64_t index : heroes) {
    // A uid of 0 means the family does not own this hero, so the search moves on to the next one.
    if (data->FindUserCharacterUid(index) == 0) continue;
    const int32_t leader = data->LeaderSlotIndex();
    // The chain stops at the first false, so neither the slot nor start is pressed before the hall
    // has zoomed in. The return also means that only the first owned hero is tried; a failed press
    // does not move on to another.
    return TouchStartHero(index) && PressTeamSlot(leader) && PressTeamStart();
  }
  return false;
}

void BarrackRoad::ResetForTests() {
  // Drops the stage, listener, tap and pending touch together. The assignment bypasses SetStage,
  // so no listener hears the return to NONE.
  barrackroad::Road() = {};
}

void RegisterBarrackWindows() {
  UIPanel_BarrackMain::RegisterTemplate();
  UIPopup_FamilyCreate::RegisterTemplate();
  RegisterStartTeamTemplates();
  RegisterMakeTeamTemplates();
  RegisterCharacterIconTemplates();
}

bool BarrackGameWindows::IsFamilyCreateDone() {
  auto* popup = UIManager::GetWindow<UIPopup_FamilyCreate>();
  // A popup that does not exist counts as not done.
  return popup && popup->IsDoneCreate();
}

}  // namespace VORN
