#pragma once
// The equipment units a pawn model hangs on its bones: weapons and the back
// item, each a pooled object whose display model (UnitModel, under its
// "MODEL" child) follows the pawn's layer, level of detail, visibility and
// dissolve. The pool key rides on the unit (WeaponKey).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Animation.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Renderer.h"
#include "engine/Transform.h"
#include "framework/PawnControl.h"
#include "tables/gen/Enums.h"

namespace VORN {

class CustomLOD;

class UnitModel final : public Arvelin::Control {
  VORN_ENGINE_TYPE(UnitModel, Arvelin::Control)

 public:
  // Every renderer below the model.
  void SetupRenderers();
  void ShowRenderer();
  void HideRenderer();
  void SetDissovle(float value);
  void SetLayer(int layer);
  void UpdataState(int32_t lodLevel, bool ignoreDirty);
  void SetEffectPoint(engine::Transform* tm) { _tmEffectPoint = tm; }
  void SetSTPoint(engine::Transform* tm) { _tmRefineEffectPoint = tm; }
  // The template names its points by their path below the model; they are
  // found on first use, once the model's children are there.
  void SetEffectPointPath(std::string path) { _effectPointPath = std::move(path); }
  void SetRefinePointPath(std::string path) { _refinePointPath = std::move(path); }
  engine::Transform* TmEffectPoint() const { return Point(_tmEffectPoint, _effectPointPath); }
  engine::Transform* TmRefineEffectPoint() const { return Point(_tmRefineEffectPoint, _refinePointPath); }
  // Rewinds and plays the part's own animation (a wing's beat), if it has one.
  void StartWingAnimation();
  engine::Animation* AnimWing() const { return _animWing.Get(); }

  bool IsShowRenderer() const { return _isShowRenderer; }
  float DissovleValue() const { return _dissovleValue; }
  int32_t CurLODIndex() const { return _curLODIndex; }

 protected:
  void Awake() override;

 private:
  void UpdateLOD();
  engine::Transform* Point(engine::Ref<engine::Transform>& held, const std::string& path) const;

  engine::Ref<CustomLOD> _customLOD;
  std::vector<engine::Ref<engine::Renderer>> _renderers;
  std::vector<engine::Ref<engine::Material>> _materials;
  mutable engine::Ref<engine::Transform> _tmEffectPoint;
  mutable engine::Ref<engine::Transform> _tmRefineEffectPoint;
  std::string _effectPointPath, _refinePointPath;
  engine::Ref<engine::Animation> _animWing;
  bool _isShowRenderer = true;
  float _dissovleValue = 0.0f;
  int32_t _curLODIndex = 0;
  bool _sLoadedMeshAsset = true;
  uint32_t _meshRequest = 0;
};

class BaseUnit : public Arvelin::UnitControl {
  VORN_ENGINE_TYPE(BaseUnit, Arvelin::UnitControl)

 public:
  void Init(engine::AnyArgs args_) override;
  virtual void InitModel();
  void SetLayer(int layer);
  void SetWeaponKey(std::string key) { _weaponKey = std::move(key); }
  const std::string& WeaponKey() const { return _weaponKey; }
  void UpdataState(int32_t lodLevel, bool ignoreDirty);
  UnitModel* Model() const { return _model.Get(); }
  engine::Transform* ModelTM() const { return _modelTm.Get(); }
  int Layer() const { return _layer; }

 protected:
  BaseUnit() = default;

  engine::Ref<engine::Transform> _modelTm;
  engine::Ref<UnitModel> _model;
  std::string _weaponKey;
  int _layer = 0;
};

class WeaponEquipUnit final : public BaseUnit {
  VORN_ENGINE_TYPE(WeaponEquipUnit, BaseUnit)

 public:
  void Initialize();
  void ShowRenderer();
  void HideRenderer();
  void SetDissovle(float value);
  engine::Transform* TmEffectPoint() const;
  // The weapon's glow: shown unless the weapon is refined.
  void SetCostumeEffect(const std::string& assetName, bool isRefineWeapon);
  void CreateWeaponRefineEffect(int32_t refineCount, eCostumeSubType subType);
  // Gives the costume effect to the effect pool; the unit still names it.
  void ReturnCostumeEffect();
  void ReturnRefineEffect();
  void InitModel() override;

  int32_t RefineCount() const { return _refineCount; }
  const std::string& CostumeEffectName() const { return _costumeEffectName; }
  bool IsCostumeEffectShown() const { return _isCostumeEffectShown; }
  engine::GameObject* EffectCostume() const { return _effectCostume.Get(); }
  engine::GameObject* EffectRefine() const { return _effectRefine.Get(); }

 protected:
  void Awake() override;

 private:
  void ShowCostumeEffect(bool shown);

  // The costume effect comes with the weapon's template (the first object
  // under the model's effect point); a refined weapon loads its own.
  engine::Ref<engine::GameObject> _effectCostume;
  engine::Ref<engine::GameObject> _effectRefine;
  uint32_t _refineRequest = 0;
  std::string _costumeEffectName;
  bool _isCostumeEffectShown = false;
  int32_t _refineCount = 0;
  eCostumeSubType _refineSubType{};
};

class BackEquipUnit final : public BaseUnit {
  VORN_ENGINE_TYPE(BackEquipUnit, BaseUnit)

 public:
  void ShowRenderer();
  void SetDissovle(float value);
  // Loads a new, non-empty effect under the effect point once.
  void SetBackUnitEffect(const std::string& assetName);
  // Replays the wing and its effect's animation together.
  void PlayWingAnim();
  engine::GameObject* Effect() const { return _effect.Get(); }
  const std::string& EffectName() const { return _effectName; }
  engine::Transform* TmEffectPoint() const;

 private:
  engine::Ref<engine::GameObject> _effect;
  engine::Ref<engine::Animation> _fxAnim;
  std::string _effectName;
};

}  // namespace VORN
