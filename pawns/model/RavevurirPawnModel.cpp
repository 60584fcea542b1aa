#include "pawns/model/RavevurirPawnModel.h"

#include "engine/GameObject.h"

namespace VORN {

void RavevurirPawnModel::OnAnimatorEvent(const engine::AnimationEvent& e) {
  if (e.functionName == "SHOW_SUB_WEAPON" || e.functionName == "HIDE_SUB_WEAPON") {
    if (engine::GameObject* weapon = Weapon.Get()) weapon->SetActive(e.functionName == "SHOW_SUB_WEAPON");
    return;
  }
  PawnModel::OnAnimatorEvent(e);
}

}  // namespace VORN
