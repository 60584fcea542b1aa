#pragma once
// The visual model of a character pawn (heroes, monsters, NPCs): the
// animator of BaseModel, the attach points effects, cameras and bars use,
// the relay of its clips' events to the owning pawn, the weapons, back item
// and aura loaded per stance, motion and costume, and its visibility with
// the level of detail passed on to the units. The pawn owns the model
// object; the model refers back to the pawn without owning it.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/Animation.h"
#include "engine/Ref.h"
#include "engine/Renderer.h"
#include "engine/Routine.h"
#include "engine/math/Ray.h"
#include "engine/Transform.h"
#include "engine/math/Vector3.h"
#include "pawns/model/BaseModel.h"
#include "pawns/model/Blink.h"
#include "rx/Disposable.h"

namespace VORN {

class CharacterPawn;
class WeaponEquipUnit;
class BackEquipUnit;

// Where a model hangs its weapons, per stance and motion set (template data).
struct sPawnWeaponAttachInfo {
  struct sWeaponAttachment {
    std::string WeaponKey;   // the weapon's mesh asset name
    std::string WeaponName;  // the object's name; empty: no weapon in the slot
    engine::Ref<engine::Transform> ParentTM;
  };
  struct sMotionAttachment {
    std::string MotionCode;  // "Common", "Barrack", "Stand"
    std::vector<sWeaponAttachment> WeaponAttachments;  // slot 0 first
  };
  std::string StanceCode;
  std::vector<sMotionAttachment> MotionAttachments;
};

struct sPawnBackCostumeAttachInfo {
  std::string BackCostumeKey;
  engine::Ref<engine::Transform> ParentTM;
  // Weapon holders shown and hidden with the back costume.
  std::vector<engine::Ref<engine::Transform>> HideParentTM;
};

class PawnModel : public BaseModel, public engine::IAnimationEventReceiver {
  VORN_ENGINE_TYPE(PawnModel, BaseModel)

 public:
  using AnimationValue = std::variant<float, int32_t, bool>;

  PawnModel();
  ~PawnModel() override;

  // Weapons (virtual: the hero variants load more).
  virtual void SetupStanceWeapon(int64_t stanceIndex, int64_t weaponCostumeIndex, int32_t refineCount,
                                 const std::string& motionCode, std::function<void()> completeAct);
  virtual void WeaponLoadComplete() {}
  virtual void CustomFunction(const std::string& /*value*/) {}

  void SetupPawnControl(CharacterPawn* pawn);
  CharacterPawn* Pawn() const;
  // Sets the parameter of the name as the controller declares it; a value of
  // another kind, or a parameter the model lacks, is ignored. A trigger is
  // set whatever the value.
  void PlayAnimation(std::string_view parameterName, AnimationValue value);
  engine::Vector3 GetBarPosition();
  void JumpModel(float height, float sec);
  static float EaseInQuad(float start, float end, float value) { return (end - start) * value * value + start; }
  static float EaseOutQuad(float start, float end, float value) {
    return start - (end - start) * value * (value - 2.0f);
  }

  // Clip events, by receiver name.
  void OnAnimationEvent(std::string_view functionName) override;
  void OnAnimatorEvent(const engine::AnimationEvent& e) override;

  // Weapons, back item and aura.
  void SetWeaponDefaultKey(int64_t tableIndex);
  void RefreshWeaponAssetName(const std::vector<std::string>& assetNames, const std::vector<std::string>& objNames);
  void OnEvent_ChangeMotionWeaponTM(const std::string& motionCode);
  void CreateWeaponItem(const std::string& weaponKey, const std::string& objName, engine::Transform* parent,
                        std::function<void(WeaponEquipUnit*)> callback);
  void ClearWeapons();
  void ShowWeapons();
  void HideWeapons();
  void SetWeaponScale(float weapon1Scale, float weapon2Scale);
  void ReturnWpnRefineEffect();
  void SetupBackCostume(int64_t itemIndex, uint64_t charUid);
  void ClearBackCostume();
  void ShowBackCostume();
  void HideBackCostume();
  void CreateBackItem(const std::string& weaponKey, const std::string& objName, engine::Transform* parent,
                      std::function<void(BackEquipUnit*)> callback, bool instantiateInWorldSpace);
  void SetTmBack(engine::Transform* tm) { _backCostumeAttachInfos.ParentTM = tm; }
  BackEquipUnit* CurBackCostume() const;
  void CreateOraEffect(int64_t oraType);
  void ReturnOraEffect();
  engine::GameObject* PeerageFx() const { return _oraFx.Get(); }

  // Render components, layers and picking.
  void SetRenderers();
  void SetRenderers(const std::vector<engine::Renderer*>& renderers);
  const std::vector<engine::Ref<engine::Renderer>>& Renderers() const { return _renderers; }
  void SetAllLayer(int layer);
  static void SetAllLayer(engine::GameObject* go, int layer);
  // Whether the ray meets a render component of the model other than the
  // particle renderers.
  bool IntersectRay(const engine::Ray& ray) const;

  // Visibility and level of detail.
  void ShowRenderer();
  void HideRenderer();
  void SetLayer(int layer);
  void UpdateStateLOD(int32_t lodLevel, bool ignoreDirty);
  void AddCustomLodObject(engine::GameObject* go);
  bool HasCutomLodObject(const engine::GameObject* go) const;
  void ActiveCustomLodObject();
  void ForceSetActiveCustomLodObject(bool isActive);

  // Fades: the hit flash and the death dissolve, routines on the game clock.
  void InitMaterialEF() { _dissovleValue = _hitBlending = 0.0f; }
  void ShowHitFX();
  // Plays the dissolve and then hides the model; onDeadFinished runs at its end.
  void ShowDeadFX(std::function<void()> onDeadFinished);
  // The death effect where the pawn died, a second later.
  void CreatDeadEffects();
  float DissovleValue() const { return _dissovleValue; }
  float HitBlending() const { return _hitBlending; }
  bool IsHitFxRunning() const { return _hitFxRoutine.IsRunning(); }
  bool IsDeadFxRunning() const { return _deadFxRoutine.IsRunning(); }
  // Longest a death effect is kept when its particles never report an end.
  static constexpr float kDeadEffectMaxSeconds = 5.0f;
  // The shader properties of both fades.
  static constexpr const char* kDissovleValue = "_DissovleValue";
  static constexpr const char* kHitBlending = "_HitBlending";

  // The built-in eye blink, run from the model's own late-frame stream on
  // real time; face mesh and curves come with the template. The stream is
  // made only once a started model has both: most models have no face.
  void SetBlinkSkinnedMeshRenderer(engine::SkinnedMeshRenderer* skinnedMesh);
  void SetBlinkCurves(Blink::Curves curves);
  engine::SkinnedMeshRenderer* blinkSkinnedMeshRenderer() const { return _blinkSkinnedMeshRenderer.Get(); }
  int blinkBlendShapeIndex() const { return _blinkBlendShapeIndex; }
  float patternChangeWaitTime() const { return _patternChangeWaitTime; }
  const Blink::Curves& blinkCurves() const { return _blinkCurves; }
  void OnEnableBlink();
  void OnDisableBlink();
  void SetBlinkWeight(float weight);
  void UpdateBlink();
  void StartRandomBlink();
  bool IsBlinkRunning() const { return _blinkRoutine.IsRunning(); }

  // Template data and what is loaded.
  std::vector<sPawnWeaponAttachInfo>& WeaponAttachInfos() { return _weaponAttachInfos; }
  // The template's weapon attach data as its document writes it: entries
  // "StanceCode,MotionCode,WeaponKey,WeaponName,BonePath" split by ';', the
  // slots of one stance and motion in order. The bones are found below the
  // model at the first weapon set-up, once the template's children exist.
  // Throws std::invalid_argument for a malformed entry.
  void SetWeaponAttachDescription(std::string_view text);
  // The template's back attach point as its path below the model, found at
  // the first back set-up like the weapon bones.
  void SetBackAttachPath(std::string path) { _pendingBackAttachPath = std::move(path); }
  // The template's head point as its path below the model, found when the
  // model wakes; without one the head is the hit target.
  void SetHeadPath(std::string path) { _headPath = std::move(path); }
  // The hit target (without one, the "Root/Bip01" or "Root/Bip001" bone) and
  // the root of the meshes guild-battle structures recolour, likewise.
  void SetHitTargetPath(std::string path) { _hitTargetPath = std::move(path); }
  void SetLODRootPath(std::string path) { _lodRootPath = std::move(path); }
  // The template's blink: the face mesh by its path below the model, found
  // when the model wakes, its eyelid shape, the pause and the curves.
  void SetBlinkMeshPath(std::string path) { _blinkMeshPath = std::move(path); }
  void SetBlinkBlendShapeIndex(int index) { _blinkBlendShapeIndex = index; }
  void SetPatternChangeWaitTime(float seconds) { _patternChangeWaitTime = seconds; }
  sPawnBackCostumeAttachInfo& BackCostumeAttachInfos() { return _backCostumeAttachInfos; }
  std::vector<WeaponEquipUnit*> Weapons() const;
  // Weapons the model did not load itself (a viewer's): the units by slot,
  // an empty slot kept empty, and the effect points of those present.
  void SetWeaponUnits(std::vector<engine::Ref<WeaponEquipUnit>> units,
                      std::vector<engine::Ref<engine::Transform>> effectPoints);
  const std::vector<engine::Ref<engine::Transform>>& TmWpnEffectPoints() const { return _tmWpnEffectPoints; }
  // Effect attach points: the bindings and the barrack motions' bindings
  // (a barrack effect fills an empty slot with the weapon point).
  std::vector<engine::Ref<engine::Transform>>& TmFxBindings() { return _tmFxBindings; }
  std::vector<engine::Ref<engine::Transform>>& TmFxBindingsSelectMotion1() { return _tmFxBindingsSelectMotion1; }
  std::vector<engine::Ref<engine::Transform>>& TmFxBindingsSelectMotion2() { return _tmFxBindingsSelectMotion2; }
  std::vector<engine::Ref<engine::Transform>>& TmFxBindingsBarrackMotion() { return _tmFxBindingsBarrackMotion; }
  engine::Transform* TmCameraTarget() const { return _tmCameraTarget.Get(); }
  bool IsShowRenderer() const { return _isShowRenderer; }
  bool IsUseDeadFx() const { return _UseDeadFx; }
  void SetUseDeadFx(bool use) { _UseDeadFx = use; }
  bool UseCustomLodObject() const { return _UseCustomLodObject; }
  void SetUseCustomLodObject(bool use) { _UseCustomLodObject = use; }
  engine::Transform* LODRoot() const { return _LODRoot.Get(); }
  int64_t BarrackCharIndex() const { return _barrackCharIndex; }
  void SetBarrackCharIndex(int64_t index) { _barrackCharIndex = index; }
  int Layer() const { return _layer; }
  float DeadFxDelayTime() const { return _deadFxDelayTime; }
  void SetDeadEffectAssetName(std::string name) { _deadEffectAssetName = std::move(name); }

 protected:
  void Awake() override;
  void OnEnable() override;
  engine::Routine Start() override;
  void OnDisable() override;
  void OnDestroy() override;

  engine::Ref<engine::SkinnedMeshRenderer> _blinkSkinnedMeshRenderer;
  int _blinkBlendShapeIndex = 0;
  float _patternChangeWaitTime = 2.0f;
  Blink::Curves _blinkCurves;
  int _playBlinkIndex = 0;
  float _playTime = 0.0f;
  float _playMaxTime = 1.0f;
  engine::RoutineHandle _blinkRoutine;
  rx::Disposable _blinkStream;
  bool _blinkWatchable = false;  // started
  void WatchBlink();
  float _barTargetYOffset = 0.35f;
  std::vector<sPawnWeaponAttachInfo> _weaponAttachInfos;
  sPawnBackCostumeAttachInfo _backCostumeAttachInfos;
  bool _UseDeadFx = true;
  engine::Ref<engine::Transform> _LODRoot;
  bool _UseCustomLodObject = false;
  std::vector<engine::Ref<engine::GameObject>> _CustomLodObject;
  engine::Ref<engine::Transform> _tmCameraTarget;
  std::vector<engine::Ref<WeaponEquipUnit>> _weaponUnits;
  engine::Ref<BackEquipUnit> _backUnit;
  engine::Ref<engine::GameObject> _oraFx;
  std::vector<engine::Ref<engine::Transform>> _tmWpnEffectPoints;
  std::vector<engine::Ref<engine::Renderer>> _renderers;
  // The renderers' own materials, taken once: the fades write these.
  std::vector<engine::Ref<engine::Material>> _materials;
  int64_t _barrackCharIndex = 0;
  uint64_t _charUid = 0;
  int _layer = 0;
  bool _isShowRenderer = true;
  float hitFXSpeed = 2.0f;
  float deadFXSpeed = 0.5f;
  float _deadFxDelayTime = 1.0f;
  float _dissovleValue = 0.0f;
  float _hitBlending = 0.0f;
  std::function<void()> _onDeadFinished;
  engine::RoutineHandle _hitFxRoutine;
  engine::RoutineHandle _deadFxRoutine;
  engine::RoutineHandle _backItemLoad;
  engine::RoutineHandle _weaponLoad;
  std::vector<engine::Ref<engine::Transform>> _tmFxBindings;
  std::vector<engine::Ref<engine::Transform>> _tmFxBindingsSelectMotion1;
  std::vector<engine::Ref<engine::Transform>> _tmFxBindingsSelectMotion2;
  std::vector<engine::Ref<engine::Transform>> _tmFxBindingsBarrackMotion;
  std::string _deadEffectAssetName;
  engine::Ref<CharacterPawn> _pawn;

 private:
  engine::Routine HitFxRoutine();
  engine::Routine DeadFxRoutine();
  // Puts the fade values on the model's materials and returns how many
  // materials took them.
  void WriteHitBlending();
  void WriteDissovle();
  void WriteFade(const char* property, float value);
  void CollectMaterials();
  bool IsBackCostumeVisible() const;
  void SetHideParentActive(bool active);
  // Loads of an earlier SetupStanceWeapon that arrive later go back to the
  // pool: each set-up has its own generation.
  uint32_t _weaponGeneration = 0;
  uint32_t _backGeneration = 0;
  // Bone paths of the described slots still to be found.
  struct PendingAttachBone {
    size_t info = 0, motion = 0, slot = 0;
    std::string path;
  };
  std::vector<PendingAttachBone> _pendingAttachBones;
  void FindWeaponAttachBones();
  std::string _pendingBackAttachPath;
  std::string _headPath;
  std::string _blinkMeshPath;
  std::string _hitTargetPath;
  std::string _lodRootPath;
  void FindBackAttachPoint();
};

// The shader of the pawns' model materials, with the hit flash and the
// death dissolve the model writes; content materials name it.
inline constexpr const char* kPawnModelShader = "VORN/Character";
void RegisterPawnModelShader();

}  // namespace VORN
