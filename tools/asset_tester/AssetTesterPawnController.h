#pragma once
// Animates the one model the asset tester shows: walks it over the test
// world's navigation mesh in three gaits, plays the animation the screen
// picks through the game's animator parameters, chains a monster skill's
// later parts, pauses, scrubs and resumes, and reports the playing state's
// time to the screen every frame.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "framework/Control.h"
#include "runtime/Dictionary.h"
#include "rx/Disposable.h"
#include "pawns/fx/FxTypes.h"
#include "tools/asset_tester/AssetTesterClips.h"
#include "tools/asset_tester/AssetTesterTypes.h"

namespace engine {
class GameObject;
class NavMeshAgent;
class RuntimeAnimatorController;
class Transform;
}  // namespace engine

namespace VORN {

class BaseModel;
class CharacterPawn;
class FxEntry;
class WeaponEquipUnit;
enum class eCharacterAnimation : int32_t;

namespace Tool {

// The kinds of state the controller hears entered: an attack, a skill part
// (3 + 9 × (skill − 1) + (part − 1)) or a death.
enum class eAssetTesterStateEvent : int32_t { ATTACK_01_ENTER = 0, ATTACK_02_ENTER = 1, ATTACK_03_ENTER = 2, DIE_ENTER = 48 };
constexpr eAssetTesterStateEvent AssetTesterSkillStateEvent(int skill, int part) {
  return static_cast<eAssetTesterStateEvent>(3 + 9 * (skill - 1) + (part - 1));
}

class AssetTesterPawnController final : public Arvelin::Control {
  VORN_ENGINE_TYPE(AssetTesterPawnController, Arvelin::Control)

 public:
  static constexpr const char* ANIMATION_LENGTH_DELAY_CALL = "ASSET_TESTER_ANIMATION_LENGTH_DELAY_CALL";
  static constexpr const char* KNOCKBACK_DELAY_CALL = "ASSET_TESTER_ANIMATION_LENGTH_DELAY_CALLKNOCKBACK";
  static float MoveSpeedOf(eAssetTesterPawnMoveType gait);

  using Arvelin::Control::Init;
  void Init();
  void SetPawn(const std::string& pawnAssetName, engine::GameObject* pawn, BaseModel* pawnModel);
  void SetWeapon(const std::array<engine::Ref<WeaponEquipUnit>, 2>& weapons);
  void SetAnimatorController(engine::RuntimeAnimatorController* controller);
  void SetAnimationData(const std::string& stanceCode, const AssetTesterClipList& clips);
  engine::NavMeshAgent* PawnAgent() const { return _pawnAgent.Get(); }

  void PlayAnimation(const std::string& name, int32_t partIndex, bool startPause);
  void PauseAnimation(bool isPause, const std::string& stateName, float length, float time);
  void PlayPawnAnimation(eCharacterAnimation animation, eAssetTesterPawnMoveType gait);
  void InitAnimatorParameter();
  bool IsEmptyAnimation(const std::string& name) const;
  static std::string GetStateAnimationName(const std::string& code, int32_t number, int32_t value);
  static bool TryGetStateName(int32_t hash, std::string& name);

  // Read by the tests and the screen.
  eAssetTesterPawnMoveType CurMoveType() const { return _pawnMoveType; }
  float MoveSpeed() const { return _moveSpeed; }
  const std::string& CurPawnCode() const { return _curPawnCode; }
  const std::string& CurAnimationName() const { return _curAnimationName; }
  bool IsPlayingSelectAnimation() const { return _isPlayingSelectAnimation; }
  eAssetTesterStateEvent CurStateEventType() const { return _curStateEventType; }
  const runtime::Dictionary<std::string, std::array<std::string, 4>>& CharSkillCodeDic() const { return _charSkillCodeDic; }
  const std::vector<engine::Ref<FxEntry>>& PlayingFxs() const { return _playingFxs; }

 protected:
  engine::Routine Start() override;
  void Update() override;
  void LateUpdate() override;

 private:
  void ObservableStateMachine();
  void OnStateEntered(eAssetTesterStateEvent type, const std::string& code, int32_t number, int32_t value);
  // The effects of an entered state, by its kind, code, number and part.
  void CreateFx(eAssetTesterStateEvent type, const std::string& code, int32_t number, int32_t value);
  void PlayFx(const std::string& name, eFxType fixedType, bool withDependants, bool autoPlay);
  void PlayAttackDependanceFx(const sFxDependanceData& dependance, eFxType fixedType, bool autoPlay);
  engine::Transform* GetFxTarget(eFxType type);
  void InitFx();
  void SetFxTime(float time);
  std::string GetCharacterBasicAttackFxName(int32_t number) const;
  std::string GetCharacterSkillFxName(int32_t number) const;
  std::string GetMonsterBasicAttackFxName(int32_t number) const;
  void OnAnimationEnd();
  void ScheduleEnd(float seconds);
  void PlaySound();
  void PlayMonsterAttackSound();
  void PlayPCAttackSound();
  void PlayDieSound();
  void PlayPCSkillSound(const std::string& skillCode);
  void SetMove(const engine::Vector3& destination);
  engine::Vector3 CameraDirection(const engine::Vector2& pad);
  float ClipLength(const std::string& name) const { return _animationClipDic.Length(name); }
  bool IsLoopingState(const std::string& name) const;

  engine::Ref<CharacterPawn> _pawn;
  engine::Ref<engine::GameObject> _pawnObj;
  engine::Ref<BaseModel> _pawnModel;
  engine::Ref<engine::NavMeshAgent> _pawnAgent;
  engine::Ref<engine::Transform> _worldCam;
  std::string _curPawnCode;
  std::string _curStanceCode;
  runtime::Dictionary<std::string, std::array<std::string, 4>> _charSkillCodeDic;
  std::vector<rx::Disposable> _animatorSubscribers;
  eAssetTesterStateEvent _curStateEventType = eAssetTesterStateEvent::ATTACK_01_ENTER;
  eAssetTesterPawnMoveType _pawnMoveType = eAssetTesterPawnMoveType::WALK;
  engine::Vector2 _moveDirection;
  float _moveSpeed = 0.0f;
  eCharacterAnimation _curPawnAnimation{};
  eAssetTesterPawnMoveType _curPawnMoveAnimType = eAssetTesterPawnMoveType::WALK;
  std::string _curStateEnterAnimationName;
  bool _isPlayingSelectAnimation = false;
  std::string _curAnimationName;
  std::string _curAnimationSkillNameFormat;
  int32_t _curAnimationMainValue = 1;
  int32_t _curAnimationSubValue = 0;
  cAssetTesterClipDic _animationClipDic;
  std::vector<engine::Ref<FxEntry>> _playingFxs;
  // The weapons whose effect points the effects attach to, kept here: the
  // model's own weapon lists belong to the game's equipment.
  std::array<engine::Ref<WeaponEquipUnit>, 2> _weapons;
};

}  // namespace Tool
}  // namespace VORN
