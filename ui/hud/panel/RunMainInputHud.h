#pragma once
// The field screen's answer to the input manager: the hot keys press the
// screen's buttons and reach its entries through it. With no field screen
// loaded every key does nothing.
#include "presentation/input/InputServices.h"
#include "world/manager/WorldHud.h"

namespace VORN {

class UIPanel_RunMain;

class RunMainInputHud final : public IInputHud {
 public:
  bool PressAutoButton() override;
  bool PressChangeSelectModeButton() override;
  bool PressHomeButton() override;
  void RadarKey() override;
  void OpenPartyUI() override;
  void DisplayMainMenu(bool show, bool showRightHud) override;
  bool IsOpenWhisperChat() override;
  void InvokeInteractionPawnList() override;
  std::function<void()> MailRedDotOff() override;

 private:
  static UIPanel_RunMain* Panel();
};

// Registers the answer with the input manager's services (the client's boot).
void InstallRunMainInputHud();

// The world manager's interaction list reaches the field screen's control
// group; with no field screen it goes nowhere.
class RunMainWorldHud final : public IWorldHud {
 public:
  void SetInteractionList(const std::vector<engine::Ref<BasePawn>>& pawns) override;
  bool IsFieldScreenLoaded() override;
  void SetGvGEventObserverUI(bool isActive) override;
};

void InstallRunMainWorldHud();

}  // namespace VORN
