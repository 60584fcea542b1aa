#pragma once
// The visual models of the heroes that need a little more than the common
// one: a second weapon shown only between the clip events "SHOW_SUB_WEAPON"
// and "HIDE_SUB_WEAPON", a weapon object of the model's own, or a tail shown
// in one stance only.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "pawns/model/PawnModel.h"

namespace VORN {

// The second weapon unit (in arrival order) is hidden once loaded and
// follows the events.
class SubWeaponPawnModel : public PawnModel {
  VORN_ENGINE_TYPE(SubWeaponPawnModel, PawnModel)

 public:
  void WeaponLoadComplete() override;
  void CustomFunction(const std::string& value) override;
};

// Reacts to nothing, exactly like the common model.
class PlainHeroPawnModel : public PawnModel {
  VORN_ENGINE_TYPE(PlainHeroPawnModel, PawnModel)

 public:
  void WeaponLoadComplete() override {}
  void CustomFunction(const std::string& /*value*/) override {}
};

// A weapon object of the template follows the events.
class ExtraWeaponPawnModel : public PawnModel {
  VORN_ENGINE_TYPE(ExtraWeaponPawnModel, PawnModel)

 public:
  engine::GameObject* Weapon() const { return _weapon.Get(); }
  void SetWeapon(engine::GameObject* weapon) { _weapon = weapon; }
  void CustomFunction(const std::string& value) override;

 private:
  engine::Ref<engine::GameObject> _weapon;
};

// Every weapon unit hides on "HIDE_SUB_WEAPON" and shows on any other text.
class WeaponSetPawnModel : public PawnModel {
  VORN_ENGINE_TYPE(WeaponSetPawnModel, PawnModel)

 public:
  void CustomFunction(const std::string& value) override;
};

// The tail shows exactly in the stance whose code is "Fearless".
class FearlessTailPawnModel : public PawnModel {
  VORN_ENGINE_TYPE(FearlessTailPawnModel, PawnModel)

 public:
  static constexpr const char* kStanceCode = "Fearless";
  engine::GameObject* Tail() const { return _tail.Get(); }
  void SetTail(engine::GameObject* tail) { _tail = tail; }
  void SetupStanceWeapon(int64_t stanceIndex, int64_t weaponCostumeIndex, int32_t refineCount,
                         const std::string& motionCode, std::function<void()> completeAct) override;

 private:
  engine::Ref<engine::GameObject> _tail;
};

// The tail shows exactly in the stance whose code is "NineTail".
class NineTailPawnModel : public PawnModel {
  VORN_ENGINE_TYPE(NineTailPawnModel, PawnModel)

 public:
  static constexpr const char* kStanceCode = "NineTail";
  engine::GameObject* Tail() const { return _tail.Get(); }
  void SetTail(engine::GameObject* tail) { _tail = tail; }
  void SetupStanceWeapon(int64_t stanceIndex, int64_t weaponCostumeIndex, int32_t refineCount,
                         const std::string& motionCode, std::function<void()> completeAct) override;

 private:
  engine::Ref<engine::GameObject> _tail;
};

// Registers the pet model, the hero models and the gadget name plate as
// component types the scene documents may name (the boot calls it once).
void RegisterPawnModelClasses();

}  // namespace VORN
