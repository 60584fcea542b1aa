#pragma once
// The character pawn kinds of the monster table: the monster with its script
// and tree, the destroyable monster object, and the party's mate.
#include <memory>
#include <string>
#include <vector>

#include "pawns/core/CharacterPawn.h"
#include "pawns/kinds/ExpansionPawnPorts.h"
#include "pawns/kinds/NonPlayerPawn.h"
#include "pawns/kinds/PlayerPawn.h"

namespace VORN {

class MonsterPawnExpansion;
class PawnQuestMark;
class cQuestData;

class MonsterPawn : public CharacterPawn, public IExpansionMonsterPawn {
  VORN_ENGINE_TYPE(MonsterPawn, CharacterPawn)

 public:
  ePawnType PawnType() const override { return ePawnType::MONSTER; }
  void Init(engine::AnyArgs args_) override;
  // Back to idle, then the animator state handlers: entering an attack plays
  // its sound and clears the triple, leaving any state returns to idle,
  // leaving a skill clears the triple (or the script takes the triggers).
  void ResetObservableStateMachine() override;
  void PlayAttackSound(int32_t attackStateNumber, float attackSpeed) override;
  void PlaySkillSound(int32_t skillMainNumber, int32_t skillSubNumber, float playSpeed) override;

  // The presentation script of the monster's template (none without one).
  MonsterPawnExpansion* GetMonsterPawnExpansion() const;
  // Where a template carries it: on the pawn object or, usually, on its model.
  template <class Script>
  Script* FindTemplateScript() {
    if (auto* onPawn = gameObject()->GetComponent<Script>()) return onPawn;
    engine::GameObject* model = ModelObject();
    return model ? model->GetComponent<Script>() : nullptr;
  }
  engine::GameObject* ModelObject() const;
  bool HasMonsterPawnExpansion() const { return GetMonsterPawnExpansion() != nullptr; }

  // The animation control of the monster tree and the scripts: nothing when
  // the triple is the last one played; attack and skill number 0 derive the
  // animation from the cast skill.
  void PlayAnimation(eCharacterAnimation animType, int32_t animNumber, int32_t animValue);
  void PlayAnimation(eCharacterAnimation animation) override;
  // The attack facing wrapped into [-1, 359) with a floor modulo.
  static float WrapAttackYaw(float yaw);
  // Turns over 0.2 s to the attack facing, then battle (or the script's attack).
  void OnAttack(int64_t skillIndex, const engine::Vector3& startSkillPos, float startSkillDir,
                const engine::Vector3& endSkillPos, float endSkillDir, int16_t motionNo, int16_t comboNo,
                int16_t comboUseCount, int32_t targetPawnId) override;
  using CharacterPawn::OnAttack;
  // A script that takes over the leaving is handed it with the cast (and
  // returns the pawn itself); otherwise the pawn goes back to the pool.
  void DisappearSkillCastingData(const CastingInfo& skillCastingData) override;

  // What its presentation script asks of the monster (MonsterPawnExpansionPort.cpp).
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
  void ExpansionSetLODType(int32_t lodType) override { SetLODType(lodType); }
  void ExpansionPlayAnimation(eCharacterAnimation animType, int32_t animNumber, int32_t animValue) override {
    PlayAnimation(animType, animNumber, animValue);
  }
  void ExpansionPlayStand() override { PlayStand(); }
  void ExpansionPlayAttackSound(int32_t attackStateNumber, float attackSpeed) override {
    PlayAttackSound(attackStateNumber, attackSpeed);
  }
  void ExpansionPlaySkillSound(int32_t skillMainNumber, int32_t skillSubNumber, float playSpeed) override;
  void ExpansionPlayBasicAttackFx(int32_t attackNumber) override;
  std::string ExpansionBasicAttackFxName(int32_t attackNumber) override;
  void ExpansionSetFightMode(bool fightMode) override;
  engine::Vector3 ExpansionWorldPos() override { return WorldPos(); }
  bool ExpansionSampleOnMesh(const engine::Vector3& pos, engine::Vector3& onMesh) override;
  void ExpansionSetWorldPos(const engine::Vector3& pos) override { SetWorldPos(pos); }
  void ExpansionSetYaw(float radians) override;
  void ExpansionSetDestination(const engine::Vector3& pos) override { SetDestination(pos, false); }
  void ExpansionPlayMeteoFx(const std::string& fxName, const engine::Vector3& pos, float dirDeg) override {
    PlayMeteoFx(fxName, pos, dirDeg);
  }
  void ExpansionReturnPawn() override;

  // Movement: a server move sets the destination, the speed and the move
  // state (a move of speed 0 is ignored; a moving cast goes to the cast);
  // the tree's move task steps towards it each frame without overshoot.
  void OnMonsterMove(const cMonsterMoveEvent& e) override;
  void MoveSkillCastingData(const CastingInfo& skillCastingData) override;
  void SetMove(bool isOnlyPositionMove) override;
  void RefreshBattleMode();
  bool IsRun() const;
  float MoveSpeed() const { return _moveSpeed; }

  // Effects: "FX_Attack_Mon_{code}_{n:0#}", else the stance's player name.
  virtual const std::string& GetBasicAttackFxName(int32_t value) const;
  void PlayBasicAttackFx(int32_t attackNumber);
  void PlaySkillFx();
  void PlayDeadFx();
  // Loot flying from the dead monster into the party leader, once a life and
  // only for a kill by the own party (unless `isNotCondition`).
  void ShowObtainFx(bool isNotCondition);
  bool IsObtainLoadFx() const { return _isObtainLoadFx; }

  // Attack clips the model's controller left empty; the random trigger picks
  // among the attacks that have a clip (0 when none).
  bool IsEmptyAttackAnim(int32_t count) const;
  bool IsEmptyFistAttackAnim() const { return IsAnimationEmpty("Attack_01_01"); }
  bool IsEmptySecondAttackAnim() const { return IsAnimationEmpty("Attack_02_01"); }
  int32_t GetRandomAttackTriggerNameHash() const;

  // The monster's party, read by the world's nearby-pawn search.
  int64_t PartyIndex = 0;
  const std::string& MeshName() const { return _meshName; }
  PawnQuestMark* QuestMark() const { return _questMark.Get(); }
  void ActionInitialize() override;
  // The fight flag drives "Fight"; leaving fight withdraws the floating panel.
  virtual void ObservableFightMode();

  // Quest marks: the running quests that hunt or gather this monster; the
  // mark is made once per pawn object, a pooled pawn reuses it.
  void UpdateHaveQuests() override;
  void CreateQuestmark();
  void ShowQuestMark();
  bool IsQuestTarget() const { return !_questDoing.empty(); }
  const std::vector<std::shared_ptr<cQuestData>>& QuestDoing() const { return _questDoing; }
  bool IsCreateQuestMark() const { return _isCreateQuestMark; }

  // A hit taken: the radar hears of it, and the floating panel is asked for
  // once until fight ends or the panel reports that it went.
  void AttackHit(const std::shared_ptr<cTargetData>& targetData, bool isShowFloating) override;
  bool HasFloatingUI() const { return _hasFloatingUI; }
  void OnFloatingPanelGone() override { _hasFloatingUI = false; }
  // The server's jump of a monster that ran out of sight: only when it lands
  // elsewhere than where the pawn stands.
  void OnMonsterFarAway(const engine::Vector3& position, float directionDeg);
  void ResetPawn() override;

 protected:
  // A kind that shows its panel from the start asks for it once too.
  void SetHasFloatingUI(bool value) { _hasFloatingUI = value; }
  // Through the attack-effect player, its dependants played.
  void PlayAttackEffect(const std::string& name, float speed, float distance);

 private:
  void SetMonsterData();
  void ApplyArenaSpeed();
  void PlayDerivedAttack();
  void PlayDerivedSkill();
  void StartAppearingCast();

  engine::Ref<MonsterPawnExpansion> _monsterPawnExpansion;
  engine::Ref<PawnQuestMark> _questMark;
  std::vector<std::shared_ptr<cQuestData>> _questDoing;
  bool _isCreateQuestMark = false;
  std::string _meshName;
  bool _isObtainLoadFx = false;
  bool _hasFloatingUI = false;
  rx::Disposable _fightModeObserver;
  float _moveSpeed = 0.0f;
  eCharacterAnimation _curAnimationType = eCharacterAnimation::NONE;
  int32_t _curAnimationNumber = 0;
  int32_t _curAnimationValue = 0;
};

// A destroyable object of the monster table (a crate, a barricade): it
// stands, takes hits and breaks; no movement, attacks, script or tree.
class MonsterObjectPawn final : public CharacterPawn {
  VORN_ENGINE_TYPE(MonsterObjectPawn, CharacterPawn)

 public:
  ePawnType PawnType() const override { return ePawnType::MONSTER_OBJECT; }
  // Missing or dead data asks for its own removal; a status with no hp left
  // plays "Die", or removes the object at once when it has no death.
  void Init(engine::AnyArgs args_) override;
  void ResetPawn() override;
  // DEAD fires "Die" every time; other kinds set nothing.
  void PlayAnimation(eCharacterAnimation animation) override;
  // The floating panel is asked for on the first hit after each withdrawal.
  void AttackHit(const std::shared_ptr<cTargetData>& targetData, bool isShowFloating) override;
  // Entering "Die_01_01" plays the dead effect.
  void ResetObservableStateMachine() override;
  void OnStatusNoHpLeft() override;
  void OnFloatingPanelGone() override { _hasFloatingUI = false; }
  void PlayDeadFx();
  bool HasFloatingUI() const { return _hasFloatingUI; }

 private:
  void RequestDisappear();

  bool _hasFloatingUI = false;
};

class MatePawn final : public MonsterPawn {
  VORN_ENGINE_TYPE(MatePawn, MonsterPawn)

 public:
  // The survival mate leaves this long after its survival end.
  static constexpr float kRemoveAfterSurvivalSeconds = 5.0f;

  ePawnType PawnType() const override { return ePawnType::MATE; }
  void Init(engine::AnyArgs args_) override;
  void ResetPawn() override;
  // Dead: never; else the flag, then a quest, then a function of its record.
  bool IsInteraction() const override;
  void SetIsInteraction(bool value) override { _isInteraction = value; }
  bool hasFunctionType() const;
  // The first quest of its list, or none.
  std::shared_ptr<cQuestData> GetHaveQuestData() const override;
  // Registers every trigger slot's value, slot 1 first; the last one's value.
  int64_t SetTriggerSystem() override;
  // A trigger slot reads as NONE: the screens list only real functions.
  eNpcFunctionType GetFunctionType1() const override;
  eNpcFunctionType GetFunctionType2() const override;
  eNpcFunctionType GetFunctionType3() const override;
  int64_t GetFunctionValue1() const override;
  int64_t GetFunctionValue2() const override;
  int64_t GetFunctionValue3() const override;
  int64_t GetTalkGroupIndex() const override;
  bool HasRemoveTimer() const { return static_cast<bool>(_removeTimer); }
  // "Fight" and the interaction follow the fight flag; the panel stays.
  void ObservableFightMode() override;
  // The guild battle's structures stand: no push, grab or crowd control.
  void ApplySlipState(const engine::Vector3& castPos, std::span<const int64_t> skillAbilityValueIndexs,
                      const engine::Vector3& destPos) override;
  void ApplyMezState(const sBuffData& buffData, int32_t castPawnId) override;
  // A mate without animations shows its skill effect at the fire time,
  // without turning or changing state.
  void OnAttack(int64_t skillIndex, const engine::Vector3& startSkillPos, float startSkillDir,
                const engine::Vector3& endSkillPos, float endSkillDir, int16_t motionNo, int16_t comboNo,
                int16_t comboUseCount, int32_t targetPawnId) override;
  using MonsterPawn::OnAttack;
  // "FX_Attack_Mate_{code}_{n:0#}" where it exists, else the monster's.
  const std::string& GetBasicAttackFxName(int32_t value) const override;

 private:
  void RefreshInteraction();
  bool IsGuildBattleStructure() const;
  void PlayAppearFx();

  mutable std::string _mateAttackFxName;

  bool _isInteraction = false;
  rx::Disposable _removeTimer;
  rx::Disposable _fightModeSubscriber;
};

}  // namespace VORN
