/*
 * Turns the two sub-weapon animation events into showing or hiding the weapon object and leaves
 * other events to PawnModel.
 */
#include "pawns/model/RavevurirPawnModel.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace VORN {

void RavevurirPawnModel::OnAnimatorEvent(const engine::AnimationEvent& e) {
  if (e.functionName == "SHOW_SUB_WEAPON" || e.functionName == "HIDE_SUB_WEAPON") {
    // An assigned Weapon wins over the path; a failed lookup is tried again on the next event.
    if (!Weapon && !_weaponPath.empty())
      if (engine::Transform* found = transform()->Find(_weaponPath)) Weapon = found->gameObject();
    if (engine::GameObject* weapon = Weapon.Get()) weapon->SetActive(e.functionName == "SHOW_SUB_WEAPON");
    return;
  }
  PawnModel::OnAnimatorEvent(e);
}

}  // namespace VORN
