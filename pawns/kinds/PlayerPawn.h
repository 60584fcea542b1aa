#pragma once
// The on-map controller of a hero: the own party's three (the leader moved
// by the pad, the others following it in formation) and other players'
// heroes, which replay what the servers announce. Movement, following
// speeds and the publishing of an own hero's position, from which the
// client state's throttled move batch sends it, are here.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Ref.h"
#include "engine/physics/Colliders.h"
#include "pawns/core/CharacterPawn.h"
#include "pawns/core/TargetOrderCondition.h"
#include "pawns/kinds/ExpansionPawnPorts.h"
#include "rx/ReactiveProperty.h"

namespace engine {
class NavMeshPath;
}

namespace VORN {

class PawnFormation;
class WorldCamera;
class cPawnChangeStance;
namespace tbl {
struct cStanceBasicTable_Record;
struct cSkillBasicTable_Record;
struct cSkillLevelTable_Record;
}
class cSkillData;
namespace NetPacket {
struct sNetVector3T;
}

class PlayerPawnExpansion;
class IStatePlayerPawn;
class cOtherCharacterMoveEvent;
class cUserChangeLeaderEvent;
enum class eTeamSelectMode : int32_t;
enum class eNetCostumeType : int8_t;

class PlayerPawn : public CharacterPawn, public IExpansionHeroPawn, public engine::TriggerReceiver {
  VORN_ENGINE_TYPE(PlayerPawn, CharacterPawn)

 public:
  static constexpr float kFarAwayCheckSeconds = 0.5f;
  static constexpr int kNamePlateRetryFrames = 30;
  static constexpr float kTrailingMoveSendSeconds = 1.0f;

  PlayerPawn();
  ~PlayerPawn() override;

  ePawnType PawnType() const override { return ePawnType::PLAYER; }
  void Init(engine::AnyArgs args_) override;
  void ResetObservableStateMachine() override;
  void ResetPawn() override;
  void ResetPosition(const engine::Vector3& position, const engine::Quaternion& rotation) override;
  // The party leader's hero.
  bool IsLeader() const;
  bool IsSendSkillPacket() const { return _isUserPawn; }

  // Set-up of an own hero.
  void SetInfo(int32_t slotIdx, PawnFormation* pawnFormation);
  // The follow camera, given with the party slot: it follows the leader and
  // turns the pad; without one the leader ignores the pad.
  void SetPawnCam(WorldCamera* pawnCam);
  WorldCamera* PawnCam() const;
  int32_t SlotIndex() const { return _slotIndex; }
  PawnFormation* Formation() const;
  // What the client state's move batch reads of this hero.
  IStatePlayerPawn* StateView() const { return _stateView.get(); }

  // Formation.
  void SetDestinationToFormation(bool isForceRefreshFormation);
  engine::Vector3 GetDestinationFromFormation() const;
  void RefreshPawnFormation();
  void ForceRefreshFormation();

  // Movement and speeds.
  void OnPlayerInput_Moving(float x, float y);
  void SetMove(bool isOnlyPositionMove) override;
  engine::Vector3 CameraDirection(const engine::Vector3& movementDirection) const;
  void SetupMoveBlendTreeValue(float speedValue);
  float GetMaxSpeedValue(float speed) const;
  bool IsMaxSpeed() override;
  void InitCurSpeed() { _curSpeed = _curSpeedValue = _minMoveSpeed; }
  void GotoPosition(const engine::Vector3& position);
  void GotoTarget(engine::Transform* target);
  void SetBattleState();
  void SaveHoldingPosition();
  void SetAnimEndReservationPos(const engine::Vector3& pos, float dir);
  // Publishes the position: an own hero's record, the watched position
  // (whose exact changes send the move batch) and facing.
  void OnValueChange_Position();

  bool IsMoving() const { return _isMoving.Value(); }
  void SetIsMoving(bool moving) { _isMoving.SetValue(moving); }
  float TotalMoveSpeed() const { return _totalMoveSpeed; }
  float CurSpeed() const { return _curSpeed; }
  float CurSpeedValue() const { return _curSpeedValue; }
  float MinMoveSpeed() const { return _minMoveSpeed; }
  float DefaultSprintSpeed() const { return _defaultSprintSpeed; }
  void SetDefaultSprintSpeed(float v) { _defaultSprintSpeed = v; }
  float PadMagnitude() const { return _padMagnitude; }
  bool IsFollowing() const { return _isFollowing; }
  const engine::Vector3& HoldingHuntStartPos() const { return _holdingHuntStartPos; }
  const engine::Vector3& CurrPawnWorldPos() const { return _currPawnWorldPos; }
  float CurrPawnDirection() const { return _currPawnDirection; }
  bool IsInputMoving() const { return _isInputMoving; }
  void SetIsInputMoving(bool v) { _isInputMoving = v; }
  bool IsForceGathering() const { return _isForceGathering; }
  void SetIsForceGathering(bool v) { _isForceGathering = v; }
  bool IsCancelBattleState() const { return _isCancelBattleState; }
  void SetIsCancelBattleState(bool v) { _isCancelBattleState = v; }
  bool IsWaitForStanceChange() const { return _isWaitForStanceChange; }
  bool IsNotStanceController() const { return _isNotStanceController; }
  // The name-plate retry runs.
  bool HasNamePlateRetry() const { return _namePlateRetryStep != 0 || static_cast<bool>(_createFloating); }
  // The far-away check of an other hero runs.
  bool HasFarAwayCheck() const { return static_cast<bool>(_farAwayCheck); }

  // Stances and animation.
  using StanceRecord = std::shared_ptr<tbl::cStanceBasicTable_Record>;
  void SetStanceData(const StanceRecord& row);
  // Loads the controller of the costume and stance. Every way out clears
  // the wait flag: a stance that cannot load leaves the pawn without a
  // stance controller, never waiting for ever.
  void SetStanceAnimatorController(bool isDisplay, bool isForceNoweapon);
  void UpdateCaracterChangeStance(const cPawnChangeStance& e);
  void SetupStanceWeapon(int64_t stanceIndex, int64_t weaponCostumeIndex);
  const StanceRecord& StanceBasicTableRecord() const { return _stanceBasicTableRecord; }
  int64_t StanceIndex() const { return _stanceIndex; }
  bool IsNoWeapon() const { return _isNoWeapon; }
  int64_t BasicAttackSkillIndex() const { return _basicAttackSkillIndex; }
  using CharacterPawn::PlayAnimation;
  void PlayAnimation(eCharacterAnimation animation) override;
  void PlayAnimation(eCharacterAnimation animType, int64_t skillIndex, int32_t attackCount, bool autoTypeChange);
  eCharacterAnimation CurAnimationType() const { return _curAnimationType; }
  void InitAnimatorParameter() override;
  // The stance slot (1 to 4) of a skill, 0 when it is in none.
  int32_t SkillSlot(int64_t skillIndex) const;
  float GetCalBasicAttackAnimationSpeed(int32_t attackCount) override;
  bool IsNextAttackPossible() const { return _isNextAttackPossible; }
  void StopNextAttackSubscriber();
  void ActionInitialize() override;
  // "FX_Attack_PC_{hero}_{stance}_{n:0#}" (with the costume's effect code
  // when it has one); the n = 0 name when the catalogue lacks it.
  const std::string& GetBasicAttackFxName(int32_t number);
  float GetAttackSpeedValue() const { return _attackSpeed; }

  // Skill animation, stance effects and sounds.
  // The skill's slot 1-4 in the stance, 0 when in none.
  int32_t GetStanceSkillSlot(int64_t skillIndex) const;
  float GetUseSkillAnimationLength(int64_t skillIndex) const;
  int32_t GetUseSkillAnimatorParameterNameHash(int64_t skillIndex) const;
  float GetUseSkillTotalAnimationLength(std::span<const std::string_view> animationNames) const;
  bool IsFirstAttacking() const;
  bool IsLastAttacking() const;
  bool IsEmptyNextAttackAnimation() const;
  bool IsPlayingReviveAnimation() const;
  bool IsPlayReviveAnim() const { return _isPlayReviveAnim; }
  void SetIsPlayReviveAnim(bool v) { _isPlayReviveAnim = v; }
  std::string GetSkillFxName(int64_t skillIndex) const;
  void LoadStanceBasicAttackFx(int64_t stanceIndex);
  void UnloadStanceBasicAttackFx(int64_t stanceIndex);
  void PlayFootStep() override;
  void PlayFootstepSound() override;
  void PlayAttackSound(int32_t attackStateNumber, float attackSpeed) override;
  void PlaySkillSound(float skillSpeed) override;
  void PlayDieSound() override;

  // Barrack and display (PlayerPawnBarrack.cpp).
  // The walk to the seat, and the waits on it, give up after this long:
  // the hero is then put on the seat.
  static constexpr float kDefaultBarrackWalkTimeoutSeconds = 10.0f;
  static float BarrackWalkTimeoutSeconds();
  static void SetBarrackWalkTimeoutSeconds(float seconds);
  static constexpr float kBarrackWalkSpeed = 1.5f;
  void SetupBarrackWeaponData(int64_t characterIndex);
  void ObservableStateMachineBarrackMotion();
  // "FX_Barrack_PC_{code}_01_{motion}_Index_{index}".
  std::string GetBarrackFxName(int32_t index, std::string_view motion) const;
  engine::Routine GotoBarrackPosition(engine::Vector3 targetPos, engine::Transform* parent);
  engine::Routine WaitUntil_FinishSelectMotion();
  engine::Routine WaitUntil_ArriveBarrackPos();
  bool CheckSelectMotion() const { return _checkSelectMotion; }
  bool FinishSelectMotion() const { return _finishSelectMotion; }
  bool ArriveBarrackPos() const { return _arriveBarrackPos; }
  void SetLobbyAnimatorController();
  void DisplaySetAnimatorController(int64_t stanceIndex, std::function<void()> act);
  void ForcePlaySkillAnimation(int64_t stanceIndex, int64_t skillIndex);

  // Costume: nothing without a model.
  void SetupStanceWeapon(int64_t stanceIdx, int64_t costumeIndex, std::function<void()> action);
  void SetupBackCostume(int64_t itemIndex);
  void ShowBackCostume(int64_t itemIndex, uint64_t charUid);
  void ClearBackCostume(bool isUnEquip = false);
  void CreateWeaponRefineEffect();
  void SetModelScale() override;
  void ApplyTableIndex(int64_t tableIndex) override;
  // The leader's look of the control mark (the arena replay marks its deck leaders).
  void SetLeaderControlMark();
  // The audio listener onto this hero (the guild battle's observer leaves a target).
  void AttachAudioListener();

  // An announced move of this other hero (the factory routes it here).
  void OnOtherCharacterMove(const cOtherCharacterMoveEvent& e) override;
  // A weapon or back costume another player changed.
  void OnOtherCostumeChange(eNetCostumeType type, int64_t costumeIndex);

  // What its presentation script asks of the hero (PlayerPawnExpansionPort.cpp).
  engine::Component* ExpansionComponent() override { return this; }
  CharacterPawn* ExpansionCharacterPawn() override { return this; }
  int32_t ExpansionPawnId() const override { return PawnId(); }
  int64_t ExpansionTableIndex() const override { return TableIndex(); }
  int64_t ExpansionCastSkillIndex() const override { return CastSkillIndex(); }
  bool TryGetPawnInfluenceType(eNetInfluenceType& type) const override;
  engine::Transform* ExpansionTransform() override;
  void ExpansionSetState(ePawnState state) override { SetState(state); }
  std::string ExpansionCurrAnimationName() const override { return GetCurrAnimationName(); }
  float ExpansionAnimationLength(std::string_view clipName) const override { return GetAnimationLength(clipName); }
  float ExpansionAnimationFirstHitEventSec(std::string_view clipName) const override {
    return GetAnimationFirstHitEventSec(clipName);
  }
  void ExpansionPlayFx(const std::string& fxName, FxArrival arrival, eFxType fixFxType,
                       const engine::Vector3& fixStartPos) override;
  void ExpansionPlayAttackFx(const std::string& fxName, float speed, float distance, float playTime, eFxType fixFxType,
                             bool isPlayDependance, const engine::Vector3& fixStartPos,
                             const engine::Vector3& fixStartRot, int64_t interactionIdx) override;
  void ExpansionRemoveCurAttackFx() override { RemoveCurAttackFx(); }
  void ExpansionSetCurAttackDependanceFxData(eFxDependanceType type, const std::string& fxName) override {
    SetCurAttackDependanceFxData(type, fxName);
  }
  bool ExpansionHasCurUseSkill() const override { return CastSkillIndex() != 0; }
  bool TryGetCurUseSkillCastFireTime(int32_t& castFireTimeMs) const override;
  void ExpansionSkillEnter(const std::string& animationName) override;
  void ExpansionSkillExit() override;
  void ExpansionPlayAnimation(eCharacterAnimation animType, int64_t skillIndex, int32_t attackCount,
                              bool autoTypeChange) override {
    PlayAnimation(animType, skillIndex, attackCount, autoTypeChange);
  }
  std::string ExpansionSkillFxName(int64_t skillIndex) override;
  // In a staged stance the script takes the skills and hands the hero's
  // own basic-attack, gathering and death handlers each trigger.
  void ExpansionClearObservable() override {
    ClearObservable();
    _animatorSubscribers.clear();
  }
  void ExpansionReviveObservable(rx::ObservableStateMachineTrigger* trigger) override {
    Animator_ReviveObservable(trigger);
  }
  void ExpansionBasicAttackObservable(rx::ObservableStateMachineTrigger* trigger) override {
    Animator_BasicAttackObservable(trigger);
  }
  void ExpansionGatherObservable(rx::ObservableStateMachineTrigger* trigger) override {
    Animator_GatherObservable(trigger);
  }
  void ExpansionDeadObservable(rx::ObservableStateMachineTrigger* trigger) override {
    Animator_DeadObservable(trigger);
  }
  // The skill in use (own heroes unless said otherwise).
  using SkillRow = std::shared_ptr<tbl::cSkillBasicTable_Record>;
  using SkillLevelRow = std::shared_ptr<tbl::cSkillLevelTable_Record>;
  void ApplyUseSkill(const cSkillData& skill);
  void ApplyBasicAttackSkillIndex();
  void RemoveUseSkill();
  void RemoveTargetData();
  void ClearAllBattleData();
  bool HasCurUseSkill() const { return _castSkillIndex != 0; }
  int64_t CurUseSkillIndex() const { return _castSkillIndex; }
  int16_t CurUseSkillLv() const { return _curUseSkillLv; }
  const SkillRow& CurUseSkillData() const { return _curUseSkillData; }
  void SetCurUseSkillData(SkillRow skill) { _curUseSkillData = std::move(skill); }
  const SkillLevelRow& CurUseSkillLevelData() const { return _curUserSkillLevelData; }
  const sTargetOrderCondition& CurUseSkillTargetOrderCondition() const { return _curUserSkillTargetOrderCondition; }
  bool IsCurSkillIsBasicAttack() const { return _castSkillIndex == _basicAttackSkillIndex; }
  int64_t OtherUseSkillIndex() const { return _otherUseSkillIndex; }
  int16_t OtherSkillComboCount() const { return _otherSkillComboCount; }
  const engine::Vector3& SkillUsePos() const { return _skillUsePos; }
  float GetAttackRange() override;
  float GetCollisionCircle() const;
  // In range (path length, or straight for a flash); the wall check needs
  // the first thing hit from a unit above to be a character or monster.
  // A target whose place the server gave out of every bound is never in range.
  bool IsAttackable(CharacterPawn* targetPawn, float range, bool isWallCheck, bool isFlashSkill);
  // While out of range: a target no path leads to (another island, off every
  // mesh) or without a known place for kUnreachableTargetSeconds is dropped
  // by every own pawn, logged; true then. The time runs while the target
  // stays out of reach: found in reach by IsAttackable, it starts anew.
  static constexpr float kUnreachableTargetSeconds = 3.0f;
  bool GiveUpUnreachableTarget();
  bool IsCurTargetTeamTarget();
  void CastingSkillStop() override;

  // Requests: the casting notice (the tree holds its decisions until the
  // attack ends, at the latest kTreeLockLimitSec later), its stop, and the
  // hit request of each hit point.
  void SendPkt_CastingCurUseSkill();
  void SendPkt_CastingSkill(int64_t skillIndex, int16_t skillLevel, const engine::Vector3& startSkillPos,
                            const engine::Vector3& endSkillPos);
  void SendPkt_CastingSkillStop(int64_t skillIndex);
  void CastSkill_TargetSearch(int64_t skillIndex, const SkillRow& skill, const SkillLevelRow& level,
                              int16_t motionNo, int16_t comboNo, int32_t hitCount) override;
  void SendPkt_CastSkill(int64_t skillIndex, int64_t skillLv, int16_t motionNo, int16_t comboNo, int16_t comboUseCnt,
                         const engine::Vector3& castSkillPos, std::span<const int32_t> targets) override;
  // The tree lock is looked at again every kTreeLockCheckSec after the first
  // kTreeLockFirstCheckSec; a clip that loops or an echo that never comes
  // releases the hero after the limit.
  static constexpr float kTreeLockFirstCheckSec = 1.5f;
  static constexpr float kTreeLockCheckSec = 0.5f;
  static float TreeLockLimitSec();
  static void SetTreeLockLimitSec(float seconds);

  // Animation-driven.
  using CharacterPawn::OnAttack;
  void OnAttack(int64_t skillIndex, const engine::Vector3& startSkillPos, float startSkillDir,
                const engine::Vector3& endSkillPos, float endSkillDir, int16_t atkMotionNo, int16_t comboNo,
                int16_t comboUseCnt, int32_t targetPawnId) override;
  void ObservableStateMachine(int64_t stanceIndex, bool isNoWeaponObserve);
  void ClearObservable();
  void Animator_SkillEnter(const std::string& animationName);
  // A script's stance keeps the pawn's own non-skill handlers on each trigger
  // (its subscriptions). Reviving plays through the hero's own states: the
  // trigger gets no handler.
  void Animator_ReviveObservable(rx::ObservableStateMachineTrigger* /*trigger*/) {}
  void Animator_BasicAttackObservable(rx::ObservableStateMachineTrigger* trigger);
  void Animator_GatherObservable(rx::ObservableStateMachineTrigger* trigger);
  void Animator_DeadObservable(rx::ObservableStateMachineTrigger* trigger);
  void Animator_SkillExit();
  void SkillAnimation_PostProcessing();
  void Animator_AttackEnter(int32_t attackNumber, const std::string& animationName);
  // A basic attack's state left: the combo steps on, the tree lock goes.
  void Animator_AttackExit(bool isLastAttack);
  void TargetHit(int32_t hitCount) override;
  // An own hero's projectiles: to its fixed target, or one to each target
  // around the attack's end point; an other hero's only with every user's
  // effects shown.
  void ThrowProjectile(int32_t bindingIndex, int64_t skillIndex) override;
  // The projectile dependant of the clip playing (empty when none), read
  // from a rented effect that goes straight back to its pool.
  void GetProjectileName(std::function<void(const sFxDependanceData&)> completion);
  void Flash() override;
  // Damage taken: an own hero notes its attacker (radar, the lists of who
  // attacked, the attacked-by-a-player message) and counters it.
  void AttackHit(const std::shared_ptr<cTargetData>& targetData, bool isShowFloating) override;
  // Sends the stance change the hero's record holds in reserve.
  void SetChangeReservationStance();
  // Attack and skill effects: not with every user effect off, and an other
  // hero's not with only the own effects on.
  bool ShowsAttackFx() const;
  void ShowSkillRangeIndicator(const std::string& animName);
  void ApplyOtherSkillData(int64_t useSkillIndex, const engine::Vector3& start, float startDir,
                           const engine::Vector3& end, float endDir, int16_t atkMotionNo, int16_t skillComboCount,
                           int32_t targetPawnId);
  void ApplyOtherSkillIndex() {}

 protected:
  engine::Routine Start() override;
  void OnDestroy() override;

  void MovementInitialize();
  void MyInitialize();
  void OtherInitialize();
  // The skill and multi-target events, the portal trigger.
  void SubscribeOwnEvents();
  void SubscribeOtherEvents();
  void OnTriggerEnter(const engine::Ref<engine::Collider>& other) override;
  void OnChangeLeader(const cUserChangeLeaderEvent& e);
  void OnTeamSelectMode(eTeamSelectMode mode);
  void StartNamePlateRetry();
  void NamePlateRetryStep();
  void StopNamePlateRetry();
  void SpeedStep();
  // The row-fed values every binding starts from: collision, speed, attack
  // counter and the stance of the record.
  void InitCommonData();
  void CheckFarAway();
  void RootMotionStep();
  void SetFollowControlMark();

  // What an other player's every frame reads of its own (its frame streams
  // and the move step), side by side: two cache lines, not six.
  // _namePlateRetryStep: the speed step an other player's name-plate retry
  // rides on (0: none, or its own stream).
  uint32_t _namePlateRetryStep = 0;
  // The number of the speed step held in _soleSpeedStep (0: none yet).
  uint32_t _soleSpeedStepNumber = 0;
  float _curSpeedValue = 0.0f;
  float _totalMoveSpeed = 0.0f;
  float _minMoveSpeed = 1.4f;
  float _defaultSprintSpeed = 0.0f;
  bool _isNotStanceController = false;
  bool _isInputMoving = false;
  // The tree asks for the playing animation each frame.
  eCharacterAnimation _curAnimationType = eCharacterAnimation::NONE;
  // The late root-motion step settles while it is zero: a writer of a
  // nonzero value must raise the pawn's wake slot (engine::wake).
  engine::Vector3 _knockBackPos;
  // The facing along the last move's unit direction.
  struct MoveLook {
    engine::Vector3 unit;
    engine::Quaternion look;
    bool valid = false;
  };
  MoveLook _moveLook;
  rx::ReactiveProperty<bool> _isMoving{false};

  engine::Ref<PlayerPawnExpansion> _playerPawnExpansion;
  rx::Disposable _createFloating;
  // Speed steps subscribed so far.
  uint32_t _speedSteps = 0;
  rx::Disposable _soleSpeedStep;
  rx::Disposable _farAwayCheck;
  rx::Disposable _nextAttackSubscriber;
  int64_t _stanceIndex = 0;
  bool _isNoWeapon = true;
  bool _isNextAttackPossible = true;
  float _padMagnitude = 0.0f;
  float _curSpeed = 0.0f;
  bool _isFollowing = false;
  float _accelValue = 12.0f;
  float _decelValue = 8.0f;
  engine::Quaternion TurnTowards(const engine::Quaternion& current, const engine::Vector3& direction);
  engine::Vector3 _holdingHuntStartPos;
  bool _isWaitForStanceChange = false;
  engine::Vector3 _currPawnWorldPos;
  float _currPawnDirection = 0.0f;
  int32_t _slotIndex = 0;
  engine::Ref<PawnFormation> _pawnFormation;
  engine::Ref<WorldCamera> _pawnCam;
  engine::Vector3 _dir;
  float _formationRefreshValue = 0.0f;
  bool _isCancelBattleState = false;
  bool _isForceGathering = false;
  bool _isUseFlashMotion = false;
  engine::Vector3 _animEndReservationPos;
  float _animEndReservationDir = 0.0f;
  StanceRecord _stanceBasicTableRecord;
  int64_t _basicAttackSkillIndex = 0;
  float _attackSpeed = 0.0f;
  int64_t _curAnimationSkillIndex = 0;
  int32_t _curAnimationAttackCount = 0;
  // Counts the controller loads: an older load's completion is dropped.
  uint32_t _stanceLoad = 0;
  // The skill in use and the other hero's announced attack.
  int16_t _curUseSkillLv = 0;
  SkillRow _curUseSkillData;
  SkillLevelRow _curUserSkillLevelData;
  sTargetOrderCondition _curUserSkillTargetOrderCondition;
  engine::Vector3 _skillUsePos;
  std::unique_ptr<engine::NavMeshPath> _attackablePath;
  // The target found out of reach, and since when (scaled seconds).
  int32_t _unreachableTargetId = 0;
  float _unreachableSince = 0.0f;
  int64_t _otherUseSkillIndex = 0;
  engine::Vector3 _otherSkillStartPos;
  float _otherSkillStartDir = 0.0f;
  engine::Vector3 _otherSkillEndPos;
  float _otherSkillEndDir = 0.0f;
  int16_t _otherAtkMotionNo = 0;
  int16_t _otherSkillComboCount = 0;
  int32_t _otherTargetPawnId = 0;
  // The announced attack waiting for the hero's turn to end.
  struct PendingAttack {
    int64_t skillIndex = 0;
    engine::Vector3 startPos;
    float startDir = 0.0f;
    engine::Vector3 endPos;
    float endDir = 0.0f;
    int16_t motionNo = 0;
    int16_t comboUseCnt = 0;
    int32_t targetPawnId = 0;
  };
  PendingAttack _pendingAttack;
  void OnAttackTurned();
  // The tree lock: since when it is held, whether the echo came.
  float _treeLockSince = 0.0f;
  bool _castEchoPending = false;
  std::string _treeLockKey;
  void ArmTreeLockCheck(float seconds);
  void CheckTreeLock(int32_t pawnId);
  // The casting notice's record, reused from one cast to the next.
  std::shared_ptr<NetPacket::sNetCastingSkillInfoT> _castingInfo;
  // A hit's target lists and sent position, likewise from one hit to the next.
  std::vector<int32_t> _hitTargets, _sentTargets;
  std::shared_ptr<NetPacket::sNetVector3T> _castPosition;

 private:
  // The skill animation's and sounds' state.
  bool _isPlayReviveAnim = false;
  float _lastPlayFootstepSoundSec = -1e9f;
  float _footstepSfxDuration = 0.2f;
  // The skill animation: its parameters, kept apart from the other kinds.
  void PlaySkillAnimation(int64_t skillIndex, int32_t attackCount, float arenaSpeed);
  // The keyed delayed call of the trailing move send ("<id>_MOVE_TRAIL"):
  // re-arming it cancels only itself.
  std::string _moveTrailKey;
  std::unique_ptr<IStatePlayerPawn> _stateView;
  // The barrack select motion and the walk to the seat.
  bool _checkSelectMotion = false;
  bool _finishSelectMotion = false;
  bool _arriveBarrackPos = false;
  void PlaceOnBarrackSeat(engine::Transform* parent);
  void ReturnBarrackFx();
  engine::Routine ForcePlaySkillAnimationRoutine(int64_t stanceIndex, int64_t skillIndex);
};

}  // namespace VORN
