#pragma once
// The visual models of the heroes that need a little more than the common
// one: a second weapon shown only between the clip events "SHOW_SUB_WEAPON"
// and "HIDE_SUB_WEAPON", a weapon object of the model's own, or a tail shown
// in one stance only.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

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
  // The template names its weapon object by its path under the model.
  engine::GameObject* Weapon() const;
  void SetWeapon(engine::GameObject* weapon) { _weapon = weapon; }
  void SetWeaponPath(std::string path) { _weaponPath = std::move(path); }
  void CustomFunction(const std::string& value) override;

 private:
  mutable engine::Ref<engine::GameObject> _weapon;
  std::string _weaponPath;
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
  // The template names its tail object by its path under the model.
  engine::GameObject* Tail() const;
  void SetTail(engine::GameObject* tail) { _tail = tail; }
  void SetTailPath(std::string path) { _tailPath = std::move(path); }
  void SetupStanceWeapon(int64_t stanceIndex, int64_t weaponCostumeIndex, int32_t refineCount,
                         const std::string& motionCode, std::function<void()> completeAct) override;

 private:
  mutable engine::Ref<engine::GameObject> _tail;
  std::string _tailPath;
};

// The tail shows exactly in the stance whose code is "NineTail".
class NineTailPawnModel : public PawnModel {
  VORN_ENGINE_TYPE(NineTailPawnModel, PawnModel)

 public:
  static constexpr const char* kStanceCode = "NineTail";
  // The template names its tail object by its path under the model.
  engine::GameObject* Tail() const;
  void SetTail(engine::GameObject* tail) { _tail = tail; }
  void SetTailPath(std::string path) { _tailPath = std::move(path); }
  void SetupStanceWeapon(int64_t stanceIndex, int64_t weaponCostumeIndex, int32_t refineCount,
                         const std::string& motionCode, std::function<void()> completeAct) override;

 private:
  mutable engine::Ref<engine::GameObject> _tail;
  std::string _tailPath;
};

// Registers the pet model, the hero models and the gadget name plate as
// component types the scene documents may name (the boot calls it once).
void RegisterPawnModelClasses();

}  // namespace VORN
