#pragma once
// The field HUD as the world manager reaches it: the interaction buttons of
// the pawns next to the leader. The client's boot installs the HUD's answer;
// until then the list goes nowhere.
#include <memory>
#include <vector>

#include "engine/Ref.h"

namespace VORN {

class BasePawn;

class IWorldHud {
 public:
  virtual ~IWorldHud() = default;
  virtual void SetInteractionList(const std::vector<engine::Ref<BasePawn>>& /*pawns*/) {}
  // UIPanel_RunMain is loaded (shown or not); no field screen without an answer.
  virtual bool IsFieldScreenLoaded() { return false; }
  // The field screen's observer view of a guild battle, on or off.
  virtual void SetGvGEventObserverUI(bool /*isActive*/) {}
};

IWorldHud& WorldHud();
// None restores the neutral answer.
void SetWorldHud(std::shared_ptr<IWorldHud> hud);
const std::shared_ptr<IWorldHud>& WorldHudAnswer();

}  // namespace VORN
