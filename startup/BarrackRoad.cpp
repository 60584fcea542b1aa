#include "startup/BarrackRoad.h"

#include "engine/ui/UITestDriver.h"
#include "startup/UIPanel_BarrackMain.h"
#include "startup/UIPopup_FamilyCreate.h"
#include "startup/UIPopup_ChangeGroupName.h"
#include "ui/framework/UIManager.h"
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
    case eStage::SnapshotApplied: return "enter-world snapshot applied";
    case eStage::LoadingScreen: return "loading screen";
    case eStage::RunSceneRequested: return "run scene requested";
  }
  return "?";
}

void BarrackRoad::SetListener(Listener listener) { barrackroad::Road().listener = std::move(listener); }

bool BarrackRoad::PressStart() {
  auto* panel = UIManager::GetWindow<UIPanel_BarrackMain>();
  if (!panel || !panel->IsShow() || !panel->_btnStart) return false;
  if (auto* b = panel->_btnStart.Get(); !b->gameObject()->activeInHierarchy() || !b->interactable()) return false;
  engine::UITestDriver::Press(panel->_btnStart.Get()->gameObject());
  return true;
}

void BarrackRoad::ResetForTests() {
  barrackroad::Road().stage = eStage::NONE;
  barrackroad::Road().listener = nullptr;
}

void RegisterBarrackWindows() {
  RegisterWindowTemplate<UIPanel_BarrackMain>();
  RegisterWindowTemplate<UIPopup_ChangeGroupName>();
  RegisterWindowTemplate<UIPopup_FamilyCreate>();
}

bool BarrackGameWindows::IsFamilyCreateDone() {
  auto* popup = UIManager::GetWindow<UIPopup_FamilyCreate>();
  return popup && popup->IsDoneCreate();
}

}  // namespace VORN
