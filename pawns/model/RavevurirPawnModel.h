#pragma once
// Ravevurir's model carries a sub-weapon that its animations hide and show
// ("HIDE_SUB_WEAPON", "SHOW_SUB_WEAPON").
#include <string>

#include "engine/Ref.h"
#include "pawns/model/PawnModel.h"

namespace VORN {

class RavevurirPawnModel final : public PawnModel {
  VORN_ENGINE_TYPE(RavevurirPawnModel, PawnModel)

 public:
  engine::Ref<engine::GameObject> Weapon;  // editor value

  void OnAnimatorEvent(const engine::AnimationEvent& e) override;
  // Content: the weapon object by its path under the model.
  void SetWeaponPath(std::string path) { _weaponPath = std::move(path); }

 private:
  std::string _weaponPath;
};

}  // namespace VORN
