#pragma once
// The common controller of everything that fights (heroes, other players,
// monsters, mates, monster objects, NPCs): it binds the pawn to its data
// record, runs the pawn state machine, starts and stops the behaviour tree,
// takes the battle events the zone world routes to it, and owns its model
// and level of detail. Abstract: the kinds supply the pawn kind, the
// animation-state streams and their tree.
//
// Every asynchronous continuation (model, LOD mesh) checks that the object
// is alive and still carries the pawn id it had when the work started: a
// pooled object is alive and may be another pawn.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Transform.h"
#include "engine/math/Quaternion.h"
#include "pawns/core/BasePawn.h"
#include "pawns/fx/FxEntry.h"
#include "pawns/fx/FxTypes.h"
#include "rx/Disposable.h"
#include "runtime/InlineAction.h"
#include "rx/ReactiveProperty.h"
#include "tables/gen/Enums.h"

namespace engine::behavior {
class BehaviorTree;
}
namespace engine {
class NavMeshAgent;
class Animator;
class Material;
struct AnimationClip;
struct AnimationEvent;
}

namespace VORN {

class PawnModel;
class CustomLOD;
class CustomLODRendererList;
class LookAtIK;
class WeaponEquipUnit;
class BackEquipUnit;
class cBasePawnData;
class cPawnUpdateStatusEvent;
class cBattleCastingSkillEvent;
class cBattleVictimEvent;
class cBuffAddEvent;
class cTargetData;
class cOtherCharacterMoveEvent;
class cMonsterMoveEvent;
class IStateGatherPawn;
class GadgetPawn;
class PawnPartyLeaderTarget;
class cQuestData;
class SharePawnControl;
class ShareBaseData;
class sBuffData;
class IMezState;
namespace NetPacket {
struct sNetCastingSkillInfoT;
}
namespace tbl {
struct cSkillBasicTable_Record;
struct cSkillLevelTable_Record;
}

// The animation kinds a pawn plays (its kinds map them to parameters).
enum class eCharacterAnimation : int32_t {
  NONE = 0, IDLE = 1, MOVE = 2, ATTACK = 3, SKILL = 4, DEAD = 5, REVIVE = 6, GATHER = 7, BARRACK = 8,
  SELECT = 9, CANCEL = 10, JOIN = 11, KNOCKBACK = 12, STUN = 13, YES = 14, NO = 15,
};

class CharacterPawn : public BasePawn {
  VORN_ENGINE_TYPE(CharacterPawn, BasePawn)

 public:
  using CastingInfo = std::shared_ptr<NetPacket::sNetCastingSkillInfoT>;
  // The effect placement an animation event's PlayFx asks for: none.
  static constexpr int32_t kFxTypeNone = -2;

  ~CharacterPawn() override;

  // Identity and data.
  const std::shared_ptr<cBasePawnData>& PawnData() const { return _pawnData; }
  eNetInfluenceType InfluenceType() const;
  uint64_t FamilyUid() const { return _familyUid; }
  int32_t PawnId() const { return _pawnId; }
  int64_t TableIndex() const { return _tableIndex; }
  eAttackType AttackType() const { return _attackType; }
  eJobType JobType() const { return _jobType; }
  uint64_t CharUid() const;
  bool IsUserPawn() const { return _isUserPawn; }
  const std::string& PawnCode() const { return _pawnCode; }
  ePawnState PreState() const { return _preState; }
  engine::behavior::BehaviorTree* BehaviorTree() const;
  bool IsTreeLock() const { return _isTreeLock; }
  void SetIsTreeLock(bool lock) { _isTreeLock = lock; }
  float AttackRange() { return GetAttackRange(); }
  float CollisionCircle() const { return _collisionCircle; }
  float StunEndStartupSec() const { return _stunEndStartupSec; }
  void SetStunEndStartupSec(float v) { _stunEndStartupSec = v; }
  float KnockdownEndStartupSec() const { return _knockdownEndStartupSec; }
  void SetKnockdownEndStartupSec(float v) { _knockdownEndStartupSec = v; }
  float HardenEndStartupSec() const { return _hardenEndStartupSec; }
  void SetHardenEndStartupSec(float v) { _hardenEndStartupSec = v; }
  bool IsFightMode() const { return _isFightMode.Value(); }
  void SetIsFightMode(bool v) { _isFightMode.SetValue(v); }
  float FightTime() const { return _fightTime; }
  void SetFightTime(float v) { _fightTime = v; }
  bool IsDying() const { return _isDying; }
  void SetIsDying(bool v) { _isDying = v; }
  bool IsHit() const { return _isHit; }
  bool IsBattleAnimationEnd() const { return _isBattleAnimationEnd; }
  int32_t KilledMePawnId() const { return _killedMePawnId; }
  int32_t InteractionTargetPawnId() const { return _interactionTargetPawnId; }
  // The pawn this one attacks or talks to: a new one is linked by the target
  // line; the own leader's announces itself, an own summoner's is sent.
  // None once the target has gone back to its pool (or this pawn was reset).
  CharacterPawn* InteractionTarget() const;
  void SetInteractionTarget(CharacterPawn* value);
  void SendPkt_CastTargetForSummon(int32_t pawnId);
  void SetInteractionTargetId(int32_t pawnId) { _interactionTargetPawnId = pawnId; }
  // The gadget this pawn works; setting one drops the pawn target (a pawn
  // never has both), and an own leader announces it has no pawn target.
  GadgetPawn* InteractionGadget() const { return _interactionGadget.Get(); }
  const std::shared_ptr<IStateGatherPawn>& GatherView() const { return _gatherView; }
  void SetInteractionGadget(GadgetPawn* value);
  const CastingInfo& SkillCastingData() const { return _skillCastingData; }
  int64_t CastSkillIndex() const { return _castSkillIndex; }
  const engine::Vector3& CastSkillStartPos() const { return _castSkillStartPos; }
  float CastSkillStartDir() const { return _castSkillStartDir; }
  const engine::Vector3& CastSkillEndPos() const { return _castSkillEndPos; }
  float CastSkillEndDir() const { return _castSkillEndDir; }
  int64_t GetTableIndex() const override { return _tableIndex; }
  // Final: a caller that knows it holds a character reads the id in place,
  // not through the pawn's head.
  int32_t GetPawnID() const final { return _pawnId; }

  // Binding and life.
  void InitPawn(const std::shared_ptr<cBasePawnData>& pawnData, const CastingInfo& skillCastingData);
  void ApplyPawnData(const std::shared_ptr<cBasePawnData>& pawnBaseData);
  void RefreshPawnData();
  void Init(engine::AnyArgs args_) override;
  // The state machine: nothing leaves STATE_DEAD but ResetPawn, a mezzed
  // pawn only enters STATE_MEZ or STATE_DEAD, STATE_BATTLE never in a town.
  void SetState(ePawnState state);
  void SetupBehaviorTree(std::string_view behaviorTreeAssetName);
  virtual void ResetPawn();
  virtual void ResetPosition(const engine::Vector3& position, const engine::Quaternion& rotation);
  virtual void ApplyTableIndex(int64_t tableIndex) { _tableIndex = tableIndex; }

  // Crowd-control states applied to the pawn (the mez gate of SetState),
  // ordered by MezOrder; the head is in charge.
  bool HasMezState() const { return !_appliedMezStates.empty(); }
  const std::vector<std::shared_ptr<IMezState>>& AppliedMezStates() const { return _appliedMezStates; }
  void SetupMezState(std::shared_ptr<IMezState> mezState);
  bool TryGetFirstMezState(std::shared_ptr<IMezState>& mezState) const;
  void RemoveFirstMezState();
  virtual void ApplySlipState(const engine::Vector3& castPos, std::span<const int64_t> skillAbilityValueIndexs,
                              const engine::Vector3& destPos);
  virtual void ApplyMezState(const sBuffData& buffData, int32_t castPawnId);
  // Raises the floating damage numbers of a hit: a combo of n uses shows n
  // numbers of the damage divided by n, rounded up.
  void ShowDamageFloating(int32_t damage, int16_t comboUseCnt, eFloatingType floatingType, eTeamTags teamTag,
                          bool isBlocking, bool isFirstAttack);
  // No effects: the power-saving screen, or all user effects switched off.
  static bool IsEffectOff();
  const std::vector<std::string>& PlayingBuffFxNames() const { return _playingBuffFxNames; }

  // Effects placed on the pawn: the attach point of an attach kind, and the
  // dependants an effect lists (started with it, after a delay, or kept
  // pending for a hit or an animation event). Rents answer on a later
  // frame; each answer checks that the object still is this pawn.
  engine::Transform* GetFxTarget(eFxType fxType, bool isHitFx);
  void PlayFx(const std::string& fxName, const engine::Vector3& pos, const engine::Quaternion& dir, float playTime);
  void PlayAttackFx(const std::string& fxName, float speed, float distance, float playTime, eFxType fixFxType,
                    bool isPlayDependance, const engine::Vector3& fixStartPos, const engine::Quaternion& fixStartRot,
                    int64_t interactionIdx);
  void PlayAttackDependanceFx(const sFxDependanceData& dependanceData, float speed, float distance, float playTime,
                              eFxType fixFxType, const engine::Vector3& fixStartPos,
                              const engine::Quaternion& fixStartRot);
  void SetCurAttackDependanceFxData(eFxDependanceType dependanceType, const std::string& fxName);
  void ClearCurAttackDependanceFx();
  // The animator enters the next attack or skill state before it leaves the
  // last: leaving drops only a shot stored while the state left was the
  // latest entered, never the one the next state has just stored.
  void EnterAttackFxState();
  void LeaveAttackFxState();
  const std::string& CurAttackDependanceFxName() const { return _curAttackDependanceFxName; }
  eFxDependanceType CurAttackDependanceFxType() const { return _curAttackDependanceFxType; }
  FxEntry* CurAttackFx() const;
  void RemoveCurAttackFx();
  void PlayProjectileFx(const std::string& fxName, CharacterPawn* targetPawn, int32_t bindingIndex, int64_t skillIndex,
                        const std::shared_ptr<tbl::cSkillBasicTable_Record>& skillBasicTableRecord,
                        const std::shared_ptr<tbl::cSkillLevelTable_Record>& skillLevelTableRecord,
                        int16_t attackMotionNo, float distance, int16_t attackHitCount, int32_t createCount,
                        CharacterPawn* fixTarget);
  void PlayTogetherHitFx(const std::string& fxName, float speed, const std::vector<CharacterPawn*>* targets,
                         std::function<void(FxEntry*)> callback);
  void PlayMeteoFx(const std::string& fxName, const engine::Vector3& pos, float dir);
  // The hit effect of a hit taken: at most one per 0.35 s.
  void PlayHitFx(const std::shared_ptr<cTargetData>& targetData, const std::string& fixFxName, eFxType fixFxType,
                 bool isPlayDependance);
  void OnHitFxReady(FxEntry* entry, const std::shared_ptr<cTargetData>& targetData, eFxType fixFxType,
                    bool isPlayDependance);
  void PlayHitDependanceFx(const sFxDependanceData& dependanceData, const std::shared_ptr<cTargetData>& targetData,
                           eFxType fixFxType);
  // A buff's effect (its name kept while it plays; the same name twice
  // only with overlap).
  virtual void PlayBuffFx(const std::string& fxName, const sBuffData& buffData, eFxType fixFxType,
                          bool isPlayDependance, bool isOverlapPlay);
  void PlayBuffDependanceFx(const sFxDependanceData& dependanceData, const sBuffData& buffData, eFxType fixFxType);
  void PlayBarrackFx(const std::string& fxName, bool storeFxEnable, eFxType fixFxType);
  const std::vector<FxHandle>& BarrackReturnFxList() const { return _barrackReturnFxList; }
  std::string GetPCSkillFxName(std::string_view stanceCode, std::string_view skillCode) const;
  static std::string GetMonsterSkillFxName(std::string_view monsterCode, std::string_view skillCode);
  static std::string GetDeadFxName(std::string_view code);
  // The cast request of a skill use (the player pawn's casting sends it;
  // other kinds send nothing). Effects that arrive call it.
  virtual void SendPkt_CastSkill(int64_t /*skillIndex*/, int64_t /*skillLv*/, int16_t /*motionNo*/,
                                 int16_t /*comboNo*/, int16_t /*comboUseCnt*/, const engine::Vector3& /*castSkillPos*/,
                                 std::span<const int32_t> /*targets*/) {}
  // The sound of a hit taken, by the attacker's kind.
  virtual void PlayTargetHitSound(const cTargetData& targetData, CharacterPawn* attacker);
  // An arena-rank family buff shows its skill's buff effect.
  void PlayArenaRankBuffFx(const sBuffData& buffData);

  // Battle events the zone world routes here.
  void UpdateStatus(const cPawnUpdateStatusEvent& event);
  // A status with no hp left, after the pawn took its dead state.
  virtual void OnStatusNoHpLeft() {}
  // The floating panel of this pawn was withdrawn.
  virtual void OnFloatingPanelGone() {}
  void PlayBattleCastingSkill(const cBattleCastingSkillEvent& event);
  void PlayBattleVictim(const cBattleVictimEvent& event);
  void UpdateBuffAdd(const cBuffAddEvent& event);
  void UpdateGadgetInteraction();
  void OnAttack(const NetPacket::sNetCastingSkillInfoT& skillCastingData);

  // Events routed here by pawn id (the factory holds one subscription per
  // kind). A position the navigation layer would not take (not finite, or
  // beyond its bound) is refused, logged once per pawn; the pawn's place is
  // then unknown until a position is taken again.
  bool AcceptServerPosition(const engine::Vector3& position, const char* where);
  bool IsServerPlaceRefused() const { return _serverPlaceRefused; }
  virtual void OnOtherCharacterMove(const cOtherCharacterMoveEvent& /*e*/) {}
  virtual void OnMonsterMove(const cMonsterMoveEvent& /*e*/) {}
  virtual void OnCharacterFarAway(const engine::Vector3& position, float directionDeg);

  // Virtual operations the kinds and later layers refine.
  virtual float GetAttackRange() { return _attackRange; }
  virtual void SetMove(bool /*isOnlyPositionMove*/) {}
  virtual void AppearSkillCastingData(const CastingInfo& skillCastingData);
  virtual void DisappearSkillCastingData(const CastingInfo& skillCastingData);
  virtual void MoveSkillCastingData(const CastingInfo& /*skillCastingData*/) {}
  virtual void ClearInteractionTargets();
  // The marker over this pawn while the own party leader targets it: shown
  // for this pawn's id (made on the first call), hidden for another's.
  virtual void UpdatePartyLeaderTarget(int32_t pawnId);
  void CreatePartyLeaderTargetMark();
  PawnPartyLeaderTarget* PartyLeaderTargetMark() const { return _partyLeaderTargetMark.Get(); }
  void HidePartyLeaderTargetMark();
  virtual void CastingSkillStop();
  virtual void SetModelScale() {}
  virtual void PlayStand();
  virtual void PlayAnimation(eCharacterAnimation /*animation*/) { _idleMotionRotationTime = 0.0f; }
  virtual void TargetHit(int32_t hitCount);
  virtual void ThrowProjectile(int32_t bindingIndex, int64_t skillIndex);
  virtual void Flash() {}
  virtual void PlayFootStep() {}
  virtual void ForceRootMotion() { _isForceRootMotion = true; }
  virtual void BackAttackMotion() { _isBackAttackMotion = true; }
  virtual void PlayTimingEventFx();
  virtual void FixSkillUsePos() {}
  // Whether the pawn offers an interaction now; the NPC and mate kinds answer.
  virtual bool IsInteraction() const { return false; }
  virtual void SetIsInteraction(bool /*isInteraction*/) {}
  // What the talk and function screens read of a pawn; the NPC and mate
  // kinds answer from their records, every other kind has nothing.
  virtual std::shared_ptr<cQuestData> GetHaveQuestData() const { return nullptr; }
  // Registers the pawn's trigger functions; the last one's value, 0 without any.
  virtual int64_t SetTriggerSystem() { return 0; }
  virtual eNpcFunctionType GetFunctionType1() const { return eNpcFunctionType::NONE; }
  virtual eNpcFunctionType GetFunctionType2() const { return eNpcFunctionType::NONE; }
  virtual eNpcFunctionType GetFunctionType3() const { return eNpcFunctionType::NONE; }
  virtual int64_t GetFunctionValue1() const { return 0; }
  virtual int64_t GetFunctionValue2() const { return 0; }
  virtual int64_t GetFunctionValue3() const { return 0; }
  virtual int64_t GetTalkGroupIndex() const { return 0; }
  // The hit search of a skill use; the player pawn's casting fills it.
  virtual void CastSkill_TargetSearch(int64_t /*skillIndex*/,
                                      const std::shared_ptr<tbl::cSkillBasicTable_Record>& /*skill*/,
                                      const std::shared_ptr<tbl::cSkillLevelTable_Record>& /*level*/,
                                      int16_t /*motionNo*/, int16_t /*comboNo*/, int32_t /*hitCount*/) {}
  // Kept in place: a script's effect arrival wrapped for the object.
  using FxDone = runtime::InlineFunction<void(engine::GameObject*), 96>;
  virtual void PlayFx(const std::string& fxName, FxDone onDone, int32_t fxType, const engine::Vector3& startPos);
  virtual void ProjectileSelfCast() { _isProjectileSelfCast = true; }
  virtual void AttackHit(const std::shared_ptr<cTargetData>& targetData, bool isShowFloating);
  virtual void UpdateBuffAdd(const sBuffData& buffData, int32_t castPawnId);
  virtual void ResetObservableStateMachine() = 0;
  virtual void OnAttack(int64_t skillIndex, const engine::Vector3& startSkillPos, float startSkillDir,
                        const engine::Vector3& endSkillPos, float endSkillDir, int16_t motionNo, int16_t comboNo,
                        int16_t comboUseCount, int32_t targetPawnId);
  virtual void CreateAudioSource();

  // Movement and facing. The agent only answers path queries: the pawn
  // moves its own transform along MoveDirection.
  engine::NavMeshAgent* Agent() const;
  void SetAgent(engine::NavMeshAgent* agent);
  void InitAgent();
  engine::Transform* DestinationTarget() const { return _destinationTarget.Get(); }
  void SetDestinationTarget(engine::Transform* target) { _destinationTarget = target; }
  void SetDestination(engine::Transform* target);
  void SetDestination(const engine::Vector3& position, bool isReturningToHuntStartPos);
  void ClearDesination();
  engine::Vector3 DestinationPosition() const;
  const engine::Vector3& MoveDirection() const { return _moveDirection; }
  void SetMoveDirection(const engine::Vector3& v) { _moveDirection = v; }
  bool IsReturningToHuntStartPos() const { return _isReturningToHuntStartPos; }
  void RefreshMoveDirection();
  bool IsDestinationArrival();
  bool IsMove(const engine::Vector3& targetPos);
  // Always true: a distance the caller takes as an estimate.
  bool GetDistancePostion(engine::Vector3& position, float& distance);
  void GetNormalizeVector(engine::Vector3& forward, engine::Vector3& right) const;
  void SetDragged(const engine::Vector3& destPos);
  // Timed turns about the vertical axis; the callback (may be empty) runs
  // when the turn ends.
  // What a turn calls at its end: an announced attack's closure (a Ref, the
  // cast's places and numbers) is kept in place.
  using TurnDone = runtime::InlineAction<96>;
  void LookAtTarget(engine::Transform* target, TurnDone callback);
  void LookAtTarget(float destDir, TurnDone callback);
  void LookAtTarget(const engine::Vector3& targetPos, TurnDone callback);
  static float GetLookAtDirection(const engine::Vector3& startPos, const engine::Vector3& endPos);
  void SetupRandomIdleRotationTime();
  bool IsRunningIdleRotationTime();
  virtual bool IsMaxSpeed() { return false; }
  bool IsForceRootMotion() const { return _isForceRootMotion; }
  bool IsBackAttackMotion() const { return _isBackAttackMotion; }
  bool IsProjectileSelfCast() const { return _isProjectileSelfCast; }
  int32_t FixSkillUseTargetPawnId() const { return _fixSkillUseTargetPawnId; }

  // Animation queries (neutral answers without a model) and control.
  std::string GetCurrAnimationName() const;
  const std::vector<engine::AnimationEvent>* GetCurrAnimationEvents() const;
  const engine::AnimationClip* GetAnimationClip(std::string_view clipName) const;
  float GetAnimationLength(std::string_view clipName) const;
  float GetDeadAnimationLength() const;
  float GetAnimationFirstHitEventSec(std::string_view animationName) const;
  float GetAnimationEventLength(std::string_view animationName, std::string_view eventName) const;
  bool HasAnimationEvent(std::string_view animationName, std::string_view eventName) const;
  bool IsAnimationEmpty(std::string_view clipName) const;
  bool IsKnockbackAnimationEmpty() const { return IsAnimationEmpty("Knockback_01_01"); }
  bool IsAttackAnimationEmpty() const { return IsAnimationEmpty("Attack_01_01"); }
  bool IsPlayingBasicAttackAnimation() const;
  bool IsPlayingSkillAnimation() const;
  bool IsPlayingAttackAnimation() const;
  // Looks for "KnockBack", which the knock-back clips ("Knockback_*") never
  // match: callers rely on it.
  bool IsPlayingBattleAnimation() const;
  bool IsPlayingKnockdownAnimation() const;
  bool IsPlayingStunAnimation() const;
  bool IsPlayingIdleAnimation() const;
  bool IsPlayingMoveAnimation() const;
  virtual void InitAnimatorParameter();
  void StopAnimation();
  void CancelKnockBack();
  void InitAttackCount() { _atkAnimMotionNo = _atkAnimComboNo = 1; }
  int16_t AtkAnimMotionNo() const { return _atkAnimMotionNo; }
  int16_t AtkAnimComboNo() const { return _atkAnimComboNo; }
  virtual float GetCalBasicAttackAnimationSpeed(int32_t attackCount);
  float GetAttackSpeed() const;
  float GetSkillSpeed(float animLength, float tableLength) const;
  virtual void ActionInitialize() {}
  virtual void PlayBattleAnimation() {}
  virtual void PlayFootstepSound() {}
  virtual void PlayAttackSound(int32_t /*attackStateNumber*/, float /*attackSpeed*/) {}
  virtual void PlaySkillSound(float /*skillSpeed*/) {}
  virtual void PlaySkillSound(int32_t /*skillMainNumber*/, int32_t /*skillSubNumber*/, float /*skillSpeed*/) {}
  virtual void PlayDieSound() {}

  // Model and level of detail.
  PawnModel* Model() const;
  engine::Animator* Animator() const;
  engine::Transform* HitTarget() const;
  engine::Transform* BarTarget() const { return _barTarget.Get(); }
  engine::Transform* TmAudioSource() const { return _tmAudioSource.Get(); }
  int32_t CurLODIndex() const { return _curLODIndex; }
  int32_t LODType() const { return _lODType; }
  CustomLOD* CustomLod() const;
  const std::string& PawnModelAssetName() const { return _pawnModelAssetName; }
  void InitModel();
  // Makes the model from the asset; the callback gets the pawn once it is
  // bound (none when the pawn was destroyed meanwhile).
  void SetLOD(const std::string& assetName, std::function<void(CharacterPawn*)> setLodFinishCallback, int32_t lODType,
              bool isUndergroundCreate);
  void SetupModel(PawnModel* model);
  void InitModelParent();
  void SetLODType(int32_t lODType);
  void UpdateStateLOD(int32_t lodLevel, bool ignoreDirty) override;
  void OnEnableLOD();
  void ShowRenderer();
  void HideRenderer();
  void ShowShadowMark();
  void HideShadowMark();
  void ShowControlMark();
  void HideControlMark();
  void SetupBarTarget();
  void RefreshBarTargetPosition();
  void SetupModelLayer(int layer);
  void SetLookAtIK(engine::Transform* lookAt);
  void SetActiveLookAtIK(bool active);
  engine::Bounds Bounds() override;
  float ObectSize() override;
  std::span<const float> ScreenRelativeTransitionHeight() override { return BasePawn::ScreenRelativeTransitionHeight(); }
  std::vector<engine::Ref<WeaponEquipUnit>>& WeaponUnits() { return _weaponUnits; }
  // The two control-mark materials every pawn shares: leader, follower.
  static const std::vector<engine::Ref<engine::Material>>& matControlMarks();
  engine::GameObject* ControlMark() const { return _goControlMark.Get(); }
  void SetBackUnit(BackEquipUnit* unit);

 protected:
  CharacterPawn();
  void Awake() override;
  void OnEnable() override;
  engine::Routine Start() override;
  void OnDestroy() override;

  // The pawn's place from a server position: snapped onto the mesh; a
  // position AcceptServerPosition refuses keeps the pawn where it is.
  bool PlaceAt(const engine::Vector3& position, float directionDeg, const char* where);
  void UpdateLOD();
  void SetMeshData(int32_t index, CustomLODRendererList* meshSet);
  void OptionHeroHpDanger(int32_t hp, int64_t threshold, int32_t pawnId);
  void DisposeSubscriptions();

  // The bits of the pawn's wake mark (engine::wake) its settled frame steps
  // keep: the timed turn, an other hero's root-motion step.
  static constexpr uint8_t kWakeTurn = 1;
  static constexpr uint8_t kWakeRootMotion = 2;

  // What a crowd's every frame reads of the controller (the trees' checks,
  // the move step, the frame streams) comes first, right after the base's:
  // a few cache lines a pawn instead of one for each field.
  std::shared_ptr<cBasePawnData> _pawnData;
  bool _isUserPawn = false;
  bool _isReturningToHuntStartPos = false;
  engine::Ref<engine::NavMeshAgent> _agent;
  engine::Vector3 _destinationPosition;
  engine::Vector3 _moveDirection;
  engine::Ref<engine::Transform> _destinationTarget;
  // Binding a model wakes the pawn's settled frame steps (engine::wake), and
  // so does every later write of the model's local position.
  class ModelRef : public engine::Ref<PawnModel> {
   public:
    void SetWakes(uint32_t slot) { wakes_ = slot; }
    ModelRef& operator=(PawnModel* model);
    ModelRef& operator=(const engine::Ref<PawnModel>& model);
    // A pawn's model is its own: another's slot is never taken with it.
    ModelRef& operator=(const ModelRef& other) { return *this = static_cast<const engine::Ref<PawnModel>&>(other); }

   private:
    uint32_t wakes_ = 0;
  };
  ModelRef _model;
  rx::ReactiveProperty<bool> _isFightMode{false};

 private:
  engine::Ref<CharacterPawn> _interactionTarget;

 protected:
  uint64_t _familyUid = 0;
  int64_t _tableIndex = 0;
  std::string _pawnCode;
  eAttackType _attackType{};
  eJobType _jobType{};
  ePawnState _preState = ePawnState::NONE;
  engine::Ref<engine::behavior::BehaviorTree> _behaviorTree;
  bool _isTreeLock = false;
  float _attackRange = 0.0f;
  float _collisionCircle = 0.0f;
  float _stunEndStartupSec = 0.0f;
  float _knockdownEndStartupSec = 0.0f;
  float _hardenEndStartupSec = 0.0f;
  CastingInfo _skillCastingData;
  int64_t _castSkillIndex = 0;
  engine::Vector3 _castSkillStartPos;
  float _castSkillStartDir = 0.0f;
  engine::Vector3 _castSkillEndPos;
  float _castSkillEndDir = 0.0f;
  float _fightTime = 0.0f;
  bool _isDying = false;
  int32_t _killedMePawnId = 0;
  bool _isHit = false;
  bool _isBattleAnimationEnd = false;
  std::vector<rx::Disposable> _subscribers;
  std::vector<rx::Disposable> _animatorSubscribers;
  std::vector<std::shared_ptr<IMezState>> _appliedMezStates;
  std::vector<std::string> _playingBuffFxNames;
  float _hitEffectDelay = 0.35f;
  bool _isHitEffectLock = false;
  FxHandle _curAttackFx;
  std::string _curAttackDependanceFxName;
  eFxDependanceType _curAttackDependanceFxType = eFxDependanceType::NONE;
  float _curAttackDependanceFxPenetratingDistance = 0.0f;
  // Stamps of the attack and skill states entered and not yet left, oldest
  // first; the pending shot keeps the latest stamp at its store.
  uint64_t _attackFxStateStamp = 0;
  static constexpr size_t kLiveAttackFxStates = 4;
  uint64_t _liveAttackFxStates[kLiveAttackFxStates] = {};
  size_t _liveAttackFxStateCount = 0;
  uint64_t _curAttackDependanceFxStamp = 0;
  std::vector<FxHandle> _barrackReturnFxList;
  // Movement targets (the movement of the kinds).
  engine::Vector3 _fixSkillUsePosForward;
  engine::Vector3 _fixSkillUsePosRight;
  engine::Vector3 _fixSkillUseStartPos;
  engine::Vector3 _fixSkillUseEndPos;
  int32_t _fixSkillUseTargetPawnId = 0;
  bool _isForceRootMotion = false;
  bool _isBackAttackMotion = false;
  bool _isProjectileSelfCast = false;
  float _idleMotionRotationTime = 0.0f;
  int16_t _atkAnimMotionNo = 1;
  int16_t _atkAnimComboNo = 1;
  int32_t _interactionTargetPawnId = 0;

  // Model and level of detail.
  engine::Ref<engine::Transform> _modelParent;
  engine::Ref<engine::GameObject> _goControlMark;
  engine::Ref<engine::GameObject> _goShadowMark;
  engine::Ref<engine::Transform> _barTarget;
  engine::Ref<engine::Transform> _tmAudioSource;
  int32_t _curLODIndex = -1;
  std::string _pawnModelAssetName;
  engine::Ref<CustomLOD> _customLOD;
  std::function<void(CharacterPawn*)> _setLodFinishCallback;
  bool _sLoadedMeshAsset = true;
  // A cut scene has the pawn undrawn: a mesh set arriving meanwhile draws nothing.
  bool _isCutsceneHidden = false;
  int32_t _lODType = 0;
  engine::Ref<LookAtIK> _lookAtIK;
  std::vector<engine::Ref<WeaponEquipUnit>> _weaponUnits;
  engine::Ref<BackEquipUnit> _backUnit;

 private:
  // A mesh set that arrives for an older request is dropped; handing the
  // pawn back counts as a newer request.
  uint32_t _meshRequest = 0;
  void RefuseServerPosition(const engine::Vector3& position, const char* where);
  bool _loggedBadServerPosition = false;
  bool _serverPlaceRefused = false;
  float _hitEffectUnlockAt = 0.0f;
  // What the gather requests ask about this pawn.
  std::shared_ptr<IStateGatherPawn> _gatherView;
  // The far-away and leader-target subscriptions live as long as the object
  // and act only while it is bound, so a pooled pawn is bound again without
  // subscribing (or allocating) anew; the tree's two variables likewise.
  std::vector<rx::Disposable> _bindingSubscriptions;
  std::shared_ptr<SharePawnControl> _sharePawn;
  std::shared_ptr<ShareBaseData> _shareData;
  engine::Ref<GadgetPawn> _interactionGadget;
  int32_t _preSendTargetForSummonPawnId = 0;
  bool isPartyLeaderTargetMarkCreate = false;
  engine::Ref<PawnPartyLeaderTarget> _partyLeaderTargetMark;
  // The timed turn: one at a time (a new one ends the one running at
  // once), stepped by one stream kept for the object's life, so turning
  // allocates nothing after the first.
  struct TurnState {
    engine::Quaternion from, to;
    float t = 0.0f;
    bool active = false;
    int32_t pawnId = 0;
    TurnDone done;
  };
  TurnState _turn;
  rx::Disposable _turnStream;
  void StepTurn();
  void FinishTurn();
};

}  // namespace VORN
