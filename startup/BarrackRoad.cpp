#include "startup/BarrackRoad.h"

#include "engine/ui/UITestDriver.h"
#include "shell/GameServices.h"
#include "startup/BarrackTestWorld.h"
#include "startup/UIPanel_BarrackMain.h"
#include "startup/UIPanel_BarrackMakeTeam_New.h"
#include "startup/UIPanel_BarrackStartTeam_New.h"
#include "startup/UIPopup_FamilyCreate.h"
#include "startup/UIPopup_ChangeGroupName.h"
#include "state/DataManager.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UISlot_CharacterIcon.h"
#include "ui/framework/UITemplates.h"

namespace VORN {

namespace barrackroad {

struct RoadState {
  BarrackRoad::eStage stage = BarrackRoad::eStage::NONE;
  BarrackRoad::Listener listener;
};

RoadState& Road() {
  static RoadState state;
  return state;
}

UIPanel_BarrackStartTeam_New* ShownStartTeam() {
  auto* panel = UIManager::GetWindow<UIPanel_BarrackStartTeam_New>();
  return panel && panel->IsShow() ? panel : nullptr;
}

bool PressIfLive(engine::Button* button) {
  if (!button || !button->gameObject()->activeInHierarchy() || !button->interactable()) return false;
  engine::UITestDriver::Press(button->gameObject());
  return true;
}

UISlot_StartTeamEntry_New* ShownTeamSlot(int32_t slotIndex) {
  UIPanel_BarrackStartTeam_New* panel = ShownStartTeam();
  if (!panel || slotIndex < 0 || static_cast<size_t>(slotIndex) >= panel->_teamSlot.size()) return nullptr;
  return panel->_teamSlot[static_cast<size_t>(slotIndex)].Get();
}

}  // namespace barrackroad

BarrackRoad::eStage BarrackRoad::Stage() { return barrackroad::Road().stage; }

void BarrackRoad::SetStage(eStage stage) {
  auto& road = barrackroad::Road();
  if (road.stage == stage) return;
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
  return "?";
}

void BarrackRoad::SetListener(Listener listener) { barrackroad::Road().listener = std::move(listener); }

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
  // A refused name stays in the input: the player types over it.
  popup->_inputFamilyName.Get()->SetText("");
  engine::UITestDriver::Type(popup->_inputFamilyName.Get(), name);
  return barrackroad::PressIfLive(popup->_btnCreateFamily.Get());
}

bool BarrackRoad::TouchStartHero(int64_t characterIndex) {
  if (!barrackroad::ShownStartTeam()) return false;
  auto* hall = BarrackTestWorld::Registered();
  return hall && hall->TouchHero(characterIndex);
}

bool BarrackRoad::PressTeamSlot(int32_t slotIndex) {
  UISlot_StartTeamEntry_New* slot = barrackroad::ShownTeamSlot(slotIndex);
  if (!slot) return false;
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
  auto* hall = BarrackTestWorld::Registered();
  DataManager* data = DataManager::inst();
  if (!hall || !data || !barrackroad::ShownStartTeam()) return false;
  for (int64_t index : hall->startHeroes()) {
    if (data->FindUserCharacterUid(index) == 0) continue;
    const int32_t leader = data->LeaderSlotIndex();
    return TouchStartHero(index) && PressTeamSlot(leader) && PressTeamStart();
  }
  return false;
}

void BarrackRoad::ResetForTests() {
  barrackroad::Road().stage = eStage::NONE;
  barrackroad::Road().listener = nullptr;
}

void RegisterBarrackWindows() {
  RegisterWindowTemplate<UIPanel_BarrackMain>();
  RegisterWindowTemplate<UIPopup_ChangeGroupName>();
  RegisterWindowTemplate<UIPopup_FamilyCreate>();
  RegisterStartTeamTemplates();
  RegisterMakeTeamTemplates();
  RegisterCharacterIconTemplates();
}

bool BarrackGameWindows::IsFamilyCreateDone() {
  auto* popup = UIManager::GetWindow<UIPopup_FamilyCreate>();
  return popup && popup->IsDoneCreate();
}

}  // namespace VORN
