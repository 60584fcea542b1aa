#pragma once
// Base of everything that acts in a battle: state, position, skills, distances
// to the opposing team, reusable event records, and the per-step state machine
// with target search, skill application, hit and damage, abilities and HP/SP.
#include <cstdint>
#include <memory>
#include <vector>

#include "arena_sim/AiBuffManager.h"
#include "arena_sim/AiEvents.h"
#include "arena_sim/AiSkill.h"
#include "arena_sim/AiStats.h"
#include "arena_sim/ParamFamily.h"
#include "runtime/Dictionary.h"
#include "runtime/Random.h"

namespace AiArenaLib {

class AiActorManager;
class AiObjectAreaManager;
class AiLinkBuffGroupManager;
class AiMonster;
class AiInventoryEquip;

enum class SKILL_APPLY_RESULT : int32_t { FAIL = 0, SUCCESS = 1, ARTFACT_SKIP = 2 };

using ActorList = std::vector<AiActor*>;

// The storage of a retired summon, handed to the next summon built at the same
// address so that summoning allocates nothing. Only storage passes over: the
// new actor starts from its constructor's values.
struct ActorStorage {
  std::unique_ptr<AiBuffManager> buffManager;
  std::vector<std::unique_ptr<AiSkill>> skills;
  std::shared_ptr<AiStats> stats;
  std::unique_ptr<std::vector<AiMonster*>> summonList;
  DistanceTable distances;
  ActorList tagetList, linkTargetList, recycleSeen, orderScratch[3];
  std::vector<Vec3> recycleVectorList1, recycleVectorList2;
  std::vector<int32_t> recycleIds;
  decltype(sNetCastSkillInfoT::TargetActerList) castTargets;
  decltype(sNetUpdateBuffInfoT::BuffInfoList) updateBuffs;
  decltype(sNetUpdateBuffInfoT::DelBuffList) updateDeleted;
  void TakeFrom(AiActor& a);
  void GiveTo(AiActor& a);
  // Room in an actor's buff indexes, event records and work lists for what a
  // battle usually holds at once, made when the battle starts.
  static void Reserve(AiActor& a);
};

class AiActor {
 public:
  // What the actor is. Each kind's constructor sets it first thing, so while
  // the base part is built or torn down the actor counts as a plain one.
  enum class Kind : uint8_t { Actor, Character, Monster, ObjectArea };

 protected:
  // The fields every step reads of every actor come first, on a few cache
  // lines; the event records, written only when an event is raised, last.
  Kind kind_ = Kind::Actor;

 public:
  int32_t summonActorId = 0;
  StStat_Reference DEFAULT_STATS_REF;
  AddDmgList _addDmgList;
  static constexpr int64_t TICK_REGEN_HP_SP = 300000;
  runtime::Random* _random = nullptr;
  const AiEventCallback* _onAiEvent = nullptr;
  eNetActorStateType ActorStateType = eNetActorStateType::NONE;
  eNetActorStateType eNetActorStateReserveType = eNetActorStateType::NONE;
  eTeamSideType TeamSide = eTeamSideType::Home;  // the eTeamSideType field
  const CharacterBasicRecord* CharacterBasicRecord_ = nullptr;
  const StanceBasicRecord* StanceBasicRecord_ = nullptr;
  const CharacterExpRecord* CharacterExpRecord_ = nullptr;
  const CharacterLevelRecord* CharacterLevelRecord_ = nullptr;
  const MonsterBasicRecord* MonsterBasicRecord_ = nullptr;
  int32_t ActorId = 0;
  int64_t Idx = 0;
  int32_t Lv = 0;
  int32_t Hp = 0;
  float Sp = 0.0f;
  int32_t ReinHp = 0;
  int64_t StanceIdx = 0;
  std::shared_ptr<AiStats> Stats_;  // the AiStats property (an area shares its owner's)
  Vec3 Position;
  // What the last distance pass read of the actor, next to the place it
  // compares (AiArena::PreCalcDistance).
  struct DistanceMark {
    uint64_t pass = 0;  // the pass's number, 0 for none
    uint64_t tableChanges = 0;
    int32_t actorId = 0;
    uint32_t x = 0, y = 0, z = 0;
    bool same = false;  // unchanged since the pass before, in the pass that marked it
  } _distanceMark;
  DistanceTable _distanceFromEnemys;
  // An opposing actor's sight-sort keys, written by the sorting actor just
  // before its sort: a comparison reads two fields, not a death check and a
  // distance look-up for each side.
  bool _sightKeyDead = false;
  float _sightKeyDistance = 0.0f;
  Vec3 _newPosition;
  bool _isChangePos = false;
  Vec3 Forward;
  AiActor* _targetActor = nullptr;
  AiActor* Owner = nullptr;
  int32_t HasAbilityGroupType = 0;
  std::unique_ptr<AiBuffManager> BuffManager;
  int32_t _battlePower = 0;
  int64_t _tickRegenHp = 0, _tickRegenSp = 0;
  int64_t _castingOverTick = 0;
  int64_t _skillFireTick = 0;
  AiSkill* _curSkill = nullptr;
  AiActorManager* _actorManager = nullptr;
  AiObjectAreaManager* _objManager = nullptr;
  AiLinkBuffGroupManager* _linkBUffGroupManager = nullptr;
  std::shared_ptr<std::vector<sNetDBBuffInfoT>> _buffList;
  std::vector<std::unique_ptr<AiSkill>> Skills;
  EquipList Equip;
  std::unique_ptr<AiSkill> _passiveSkill;
  std::unique_ptr<AiSkill> _nextSkill;  // the last skill made by useNextSkill
  int64_t _curTick = 0;
  std::unique_ptr<std::vector<AiMonster*>> _summonList;
  stConfig _config;
  std::vector<Vec3> _recycleVectorList1, _recycleVectorList2;
  ActorList _tagetList;
  ActorList _linkTargetList;
  ActorList _recycleSeen;          // work lists of the link search
  ActorList _orderScratch[3];      // work lists of the target ordering
  std::vector<int32_t> _recycleIds;
  int64_t _motionRecoveryTick = 0;
  int32_t m_FABILITY_DMG = 0;
  float m_calcAbilityRealValue = 0.0f;
  int64_t m_abilityDurationTime = 0;
  int32_t m_evasionCount = 0;
  bool m_isAbilityChangePos = false;
  bool m_bDDHitCalc = false;
  bool m_bDDHitSucc = false;
  AiBuff* m_pMezBuff = nullptr;
  int32_t m_LEFTRATE_hitProb = 1000000;
  int32_t m_LEFTRATE_firstHitProb = 0;
  int32_t m_abilitySequence = 0;
  AESight _aeSight;
  AETargetChase _aeTargetChase;
  AESkillCasting _aeSkillCasting;
  AESkillCast _aeSkillCast;
  AESkillOver _aeSkillOver;
  AESkillCancel _aeSkillCancel;
  AEUpdateBuff _aeUpdateBuff;
  AEBuff _aeBuff;
  AEUpdateHp _aeUpdateHp;
  AEAppear _aeAppear;
  AEDisappear _aeDisappear;
  AEResurrect _aeResurrect;

  AiActor();
  // Ground areas.
  AiActor(runtime::Random* random, int32_t actorId, AiActorManager* manager, AiObjectAreaManager* objManager,
          AiLinkBuffGroupManager* links, const AiEventCallback* callback);
  // Characters and monsters.
  AiActor(runtime::Random* random, eTeamSideType side, const ParamCharacter& param, AiActorManager* manager,
          AiObjectAreaManager* objManager, AiLinkBuffGroupManager* links, stConfig config,
          const AiEventCallback* callback, ActorStorage* storage = nullptr);
  virtual ~AiActor();
  AiActor(const AiActor&) = delete;
  AiActor& operator=(const AiActor&) = delete;

  void From(const ParamCharacter& param);
  AiStats& Stats() { return *Stats_; }
  const AiStats& Stats() const { return *Stats_; }
  float getStatValue(int32_t statType) const { return Stats_ ? Stats_->getStatValue(statType, false) : 0.0f; }
  void calcRefValuesAndStats(int64_t playTicks, int32_t abilityType, float value, bool isCalcBattlePower) {
    if (Stats_) Stats_->calcRefValuesAndStats(playTicks, abilityType, value, isCalcBattlePower);
  }
  StStat_Reference getStatRef(int32_t statType);
  void setBattlePower(int32_t v) { _battlePower = v; }
  static int32_t calcValue(const StStat_Reference& r, float value);
  bool HasListener() const { return _onAiEvent && *_onAiEvent; }
  void Raise(eAiEventState s, const IAE* rec) const { (*_onAiEvent)(s, rec); }

  // Virtual operations.
  virtual void initialize(std::shared_ptr<std::vector<sNetDBBuffInfoT>> startBuffs);
  virtual void Update(int64_t playTicks, ActorList& ownList, ActorList& enemyList);
  // The step of the state machine, buffs and SP regeneration: what Update does.
  void Step(int64_t playTicks, ActorList& ownList, ActorList& enemyList);
  virtual void InitBenefit();
  virtual bool IsMoveable(int64_t playTicks);
  virtual bool IsMezable(int32_t abilityType);
  virtual bool onDead();
  // Every event reads both: from the kind, not through a virtual call. Only
  // summons and ground areas have an owner to report.
  AiActor* GetOwner() const { return kind_ == Kind::Monster || kind_ == Kind::ObjectArea ? Owner : nullptr; }
  eNetActorType getActorType() const {
    switch (kind_) {
      case Kind::Character: return eNetActorType::CHAR;
      case Kind::Monster: return eNetActorType::MONSTER;
      case Kind::ObjectArea: return eNetActorType::AREA;
      default: return eNetActorType::NONE;
    }
  }
  // The kind checks run for every actor many times a step: a field, not a
  // virtual call.
  Kind kind() const { return kind_; }
  bool isCharacter() const { return kind_ == Kind::Character; }
  bool isMonster() const { return kind_ == Kind::Monster; }
  bool IsObjectArea() const { return kind_ == Kind::ObjectArea; }
  virtual bool IsSummoned() const { return false; }
  virtual bool IsTotem() const { return false; }
  virtual AiMonster* GetMonster() { return nullptr; }
  int32_t getMaxHp() const { return Trunc(getStatValue(eNetStatType::MHP)); }
  int32_t getMaxSp() const { return Trunc(getStatValue(eNetStatType::MSP)); }
  float GetMaxSpeed() const { return getStatValue(eNetStatType::MSPD); }
  virtual int64_t getKnockbackGetupTime() const { return 0; }
  int64_t getEquipArtifactItemIdx() const { return 0; }
  virtual AiInventoryEquip* getEquipItems() { return nullptr; }
  virtual bool useNextSkill(AiSkill* /*skill*/, bool /*forBuff*/) { return true; }
  virtual void onInitAfterDead() {}
  virtual bool SelectSkill(int64_t playTicks, AiSkill*& skill);
  virtual bool SelectSkill(int64_t playTicks, AiActor*& target, AiSkill*& skill, ActorList& ownList);
  virtual bool IsCastAble(int64_t playTicks, int32_t attackType, AiSkill* skill);
  // Asked many times a step from everywhere: always inline.
  [[gnu::always_inline]] bool isDead() const {
    if (kind_ == Kind::ObjectArea) return isAreaDead();
    return (kind_ == Kind::Monster && ActorStateType == eNetActorStateType::DEATH) || Hp < 1;
  }
  virtual bool IsApplyBeneficailEffects() const { return true; }
  virtual int32_t getEquipAbilityValue(int32_t /*includeKind*/, int32_t /*type*/) { return 0; }
  virtual void getEquipAllAbilityList(std::vector<std::pair<int32_t, int32_t>>& /*map*/) {}
  virtual int32_t ComboCnt(const SkillBasicRecord* basic);
  virtual float getCollisionCircle() const;
  // Asked for every actor in most states of every step: from the kind, not
  // through a virtual call. Only a character's crowd control bars a skill.
  [[gnu::always_inline]] bool isCastableSkill(AiSkill* skill) const {
    if (kind_ != Kind::Character || !skill) return true;
    if (skill->isNormalAttack()) return !BuffManager->isMezDontCastNormalAttckSkill();
    return !BuffManager->isMezDontCastSkill();
  }
  virtual int32_t getCurrJobType() const { return 0; }
  virtual float getJobDamageRate(int32_t /*attackerJob*/) const { return 1.0f; }
  // Every cast reads both for each target: from the kind. Only a character
  // holds reinforcement HP; a monster has none to hold, the others one.
  int32_t getCurrReinHp() const { return kind_ == Kind::Character ? ReinHp : 0; }
  virtual void setCurrReinHp(int32_t /*v*/) {}
  virtual int32_t calcCurrReinHp(int32_t /*change*/, bool /*isRegen*/) { return getCurrReinHp(); }
  int32_t getMaxReinHp() const {
    return kind_ == Kind::Character ? getMaxHp() : kind_ == Kind::Monster ? 0 : 1;
  }
  virtual int32_t getActorId() const { return ActorId; }

  // State.
  void SetActorState(eNetActorStateType s) { ActorStateType = s; }
  void SetNextActorState(eNetActorStateType s) { ActorStateType = s; }
  void SetReserveActorState(eNetActorStateType s) { eNetActorStateReserveType = s; }
  void ApplyReserveActorState();
  void SetTeamSideType(eTeamSideType s) { TeamSide = s; }
  bool IsDeadReserve() const { return eNetActorStateReserveType == eNetActorStateType::DEATH; }
  float GetDistanceFromEnemy(int32_t actorId) const;
  void SetDistanceFromEnemy(int32_t actorId, float d) { _distanceFromEnemys.Set(actorId, d); }
  bool IsLessDistance(int32_t actorId, float d) const { return GetDistanceFromEnemy(actorId) < d; }
  void CalcDistance(ActorList& opposing);
  void CalcDistanceTo(AiActor* opposing);  // one pair, both tables
  bool isEnemy(const AiActor* a) const { return a->TeamSide != TeamSide; }
  bool IsDontCast(int64_t t) const { return _motionRecoveryTick > 0 && t < _motionRecoveryTick; }
  AiSkill* GetPassiveSkill() { return _passiveSkill.get(); }
  const SkillLevelRecord* getCurrStancePassiveSkillLevelTableProto() const {
    return _passiveSkill ? _passiveSkill->SkillLevelRecord_ : nullptr;
  }
  int32_t OwnerActorId() const { return Owner ? Owner->ActorId : 0; }
  Vec3 Right() const { return Normalize(Vec3{Forward.z, 0.0f, -Forward.x}); }
  AiActor* TargetActor() const { return _targetActor; }
  AiSkill* curSkill() const { return _curSkill; }
  int64_t tickRegenHp() const { return _tickRegenHp; }
  void SetTickRegenHp(int64_t t) { _tickRegenHp = t; }
  int64_t tickRegenSp() const { return _tickRegenSp; }
  void SetTickRegenSp(int64_t t) { _tickRegenSp = t; }
  int64_t motionRecoveryTick() const { return _motionRecoveryTick; }
  void SetMotionRecoveryTick(int64_t t) { _motionRecoveryTick = t; }
  // Orders two opposing actors by the sight-sort keys written before the sort.
  static int32_t SortPriorityAttackTarget(const AiActor* a, const AiActor* b);
  bool useNextSkill(int64_t skillIdx, int16_t level, bool forBuff);

  // The state handlers.
  void UpdateIdleSight(int64_t t, ActorList& ownList, ActorList& enemyList);
  void UpdateChase(int64_t t);
  void UpdatePrepare(int64_t t, ActorList& ownList, ActorList& enemyList);
  void UpdateCasting(int64_t t);
  void UpdateFire(int64_t t, ActorList& ownList, ActorList& enemyList);
  void UpdateOver(int64_t t);

  // Target search and shapes.
  void GetTargetOrderCondition(ActorList& out, const ActorList& candidates, Vec3 finder,
                               const SkillBasicRecord::sTargetOrderCondition& condition, float maxDistance);
  const ActorList& UnitFilterTargetOrderCondition(Vec3 finder, const ActorList& list, int32_t type, float value,
                                                  float maxDistance, ActorList& scratch);
  bool CalcCasterEndPos(AiActor* target, Vec3 aim, AiSkill* skill);
  bool GetTargetWhenSkillFire(ActorList& targets, AiSkill* skill, AiActor* caster, Vec3 hitPos, ActorList& ownList,
                              ActorList& enemyList);
  void IsTargetsOnPatternType(ActorList& out, Vec3 hitPos, AiActor* caster, const ActorList& candidates,
                              const SkillLevelRecord* level, int32_t maxCount, bool ally);
  bool IsTargetOnPatternType(int32_t pattern, Vec3 hitPos, AiActor* caster, AiActor* target,
                             const SkillLevelRecord* level);
  // The shape conditions of the single test, one per pattern.
  static bool IsOnPatternTypeCircle(Vec3 hitPos, Vec3 x, float radius);
  static bool IsOnPatternTypeHalfCircle(Vec3 hitPos, AiActor* caster, Vec3 x, float radius);
  static bool IsOnPatternTypeDounut(Vec3 hitPos, Vec3 x, float length, float exceptionRadius);
  static bool IsOnPatternTypeFanwise(Vec3 hitPos, AiActor* caster, Vec3 x, float radius, float angle);
  static bool IsOnPatternTypeNone(Vec3 hitPos, Vec3 x, float maxDistance);
  static bool IsOnRect(const std::vector<Vec3>& corners, Vec3 p);
  void IsOnPatternTypeRect(std::vector<Vec3>& corners, AiActor* caster, Vec3 hitPos, float w, float l);
  void IsOnPatternTypeRectCenter(std::vector<Vec3>& corners, AiActor* caster, Vec3 hitPos, float w, float l);
  bool IsOnPatternTypeRectBothSide(std::vector<Vec3>& corners, AiActor* caster, Vec3 hitPos, Vec3 x, float w,
                                   float l, float d);
  bool IsOnPatternTypeCircle4(Vec3 hitPos, AiActor* caster, float w, float p);
  // The candidates of a use-target type (no battle rule asks for them):
  // appended to targets; true when any was found.
  bool findTarget(ActorList& targets, int32_t useTargetType, const ActorList& ownList, const ActorList& enemyList);
  // Appends the members of a team that targets does not hold yet.
  void addTargetTeam(ActorList& targets, const ActorList& team);

  // Skill application.
  bool onApplySkillF(int64_t playTicks, ActorList& targets, AiSkill* skill, Vec3 castPos, int16_t comboNo);
  void onApplySkill(int64_t playTicks, ActorList& targets, AiSkill* skill, Vec3 castPos, int16_t comboNo,
                    int16_t comboUseCnt, bool linkPass = false);
  SKILL_APPLY_RESULT OnApplySkill(int64_t playTicks, AiActor* caster, AiSkill* skill, const AbilityValueRecord* a,
                                  RecycleList<sNetBuffInfoT, PoolPolicysNetBuffInfoT>& buffList,
                                  RecycleList<int32_t>& deleteBuffIdList,
                                  int32_t& tDmg, int32_t& tCounterDmg, int32_t& attackResult, Vec3 castPos,
                                  Vec3& targetMovePos, int32_t& linkBuffGroupId);
  void initApplySkillValues();
  // Asks each target whether it is dead and does nothing else.
  void applyAbility(const ActorList& targets, const ActorList& listHome, const AbilityValueRecord* a,
                    const SkillLevelRecord* level);
  bool onApplySkillAbilityByCaster(const AbilityValueRecord* a, Vec3 castPos);
  void findLinkTarget(const ActorList& targets, ActorList& linkTargets);
  bool onApplySkillLinkBuffActor(int64_t playTicks, ActorList& linkTargets, AiSkill* skill, Vec3 castPos,
                                 int16_t comboNo, int16_t comboUseCnt);
  int32_t getLinkBuffGroupId(int32_t type) const { return BuffManager->getLinkBuffGroupId(type); }

  // Hit and damage.
  bool CheckImmortal(const AbilityRecord* b) const;
  int32_t calcHitProb(AiActor* attacker, AiActor* defender, const AbilityValueRecord* a);
  bool CalcHitJudgement(AiActor* attacker, AiActor* defender, const AbilityValueRecord* a, int32_t hitType,
                        int32_t buffType, int32_t& firstHitProb, int32_t& hitProb, int32_t& sequence);
  float calcAbilityValue(AiActor* attacker, AiActor* defender, const AbilityValueRecord* a);
  float calcAbilityValue(AiActor* caster, AiActor* defender, const AbilityValueRecord* a, int64_t a1, int64_t a2,
                         int64_t a3, int64_t a4);
  static bool IsCalcDamageByAbilityType(const AbilityValueRecord* a);
  bool calcDamage(int32_t& damage, int32_t& counter, int32_t& result, AiActor* attacker, AiActor* defender,
                  const AbilityValueRecord* a, float value, bool isNormalAttack);

  // Abilities, HP and SP.
  bool onApplyAbility(int64_t playTicks, AiActor* caster, const AbilityValueRecord* a, float value, bool isForBuff);
  bool onApplyAbility_DRAIN(int64_t playTicks, const AbilityValueRecord* a);
  bool onApplyAbility_HEAL(int64_t playTicks, AiActor* caster, const AbilityValueRecord* a);
  bool onApplyAbility_HEAL_POTION(int64_t playTicks, const AbilityValueRecord* a);
  bool onApplyAbility_REINFORCE(AiActor* caster, const AbilityValueRecord* a);
  int32_t calcCurrHp(int64_t playTicks, int32_t hp, bool isRegen, AiActor* caster);
  int32_t calcCurrSp(int64_t playTicks, int32_t sp, bool isRegen);
  int32_t setCurrHp(int32_t v);
  int32_t setCurrSp(int32_t v);
  void resetCurrHp(int64_t playTicks);
  void resetCurrSp(int64_t playTicks);
  void checkRegenHp(int64_t playTicks);
  void checkRegenSp(int64_t playTicks);
  bool updateRegenHp(int64_t playTicks);
  // Every actor every step; most steps are not a regeneration step.
  [[gnu::always_inline]] bool updateRegenSp(int64_t playTicks) {
    if (_tickRegenSp == 0 || playTicks < _tickRegenSp || isDead()) return false;
    return RegenSp(playTicks);
  }
  int32_t addDamage(int64_t playTicks, AiActor* attacker, int32_t& damage);
  // Takes nothing: the battle's damage goes through addDamage.
  int32_t addDamage_(AiActor* attacker, int32_t damage);
  // An ability triggered by a condition of its provider; the battle has none.
  void onOperationAbility(VORN::eNetAbilityOperationConditionType conditionType, int64_t conditionValue,
                          AiActor* provider);
  bool onResurrect(int64_t playTicks, float hpRate, float spRate);
  bool calcTargetMovePos(int64_t playTicks, AiActor* caster, const AbilityValueRecord* a, float value,
                         Vec3& movePos, Vec3 castPos, int64_t& durationTime);
  bool isKnockbackable(int64_t playTicks);
  bool IsKnockdownable(int64_t playTicks);
  bool IsMotionRecovery(int64_t playTicks);
  bool startMotionRecoveryTick(int64_t playTicks, int64_t tick);
  bool isMezUnrecoverable() const { return BuffManager->isMezUnrecoverable(); }
  bool isMezUnrecoverableRegen() const { return BuffManager->isMezUnrecoverableRegen(); }
  bool IsConditionBenefit(AiActor*& target, AiSkill* skill, ActorList& listHome);
  bool isUseableArtiFactAbility(const AbilityValueRecord* a) const;

  // Summons.
  bool onSummonMonster(int64_t monsterIdx, int32_t count, int32_t maxCount, int64_t survivalTime, float startHp,
                       float startSp);
  void RemoveSummonerList(int64_t idx);
  void RemoveSummonList();

 private:
  bool RegenSp(int64_t playTicks);
  bool isAreaDead() const;  // a ground area's end of life
};

// In the header: the team's loop takes it in, and a step that only waits
// for a due tick makes no call.
[[gnu::always_inline]] inline void AiActor::Step(int64_t t, ActorList& ownList, ActorList& enemyList) {
  _curTick = t;
  switch (ActorStateType) {
    case eNetActorStateType::NONE:
    case eNetActorStateType::RESURRECT:
    case eNetActorStateType::WAIT:
    case eNetActorStateType::DEATH:
      return;
    // Most steps of an actor wait for a due tick: that test comes before any
    // call, and the handler runs only once it is due.
    case eNetActorStateType::IDLE_SIGHT:
      if (t < _castingOverTick) {
        _curSkill = nullptr;
        _targetActor = nullptr;
      } else {
        UpdateIdleSight(t, ownList, enemyList);
      }
      break;
    case eNetActorStateType::TAGET_CHASE:
      UpdateChase(t);
      break;
    case eNetActorStateType::SKILL_PREPARE:
      UpdatePrepare(t, ownList, enemyList);
      break;
    case eNetActorStateType::SKILL_CASTING:
      if (t >= _skillFireTick) UpdateCasting(t);
      break;
    case eNetActorStateType::SKILL_FIRE:
      UpdateFire(t, ownList, enemyList);
      break;
    case eNetActorStateType::SKILL_OVER:
      if (t >= _castingOverTick) UpdateOver(t);
      break;
    case eNetActorStateType::SKILL_CANCEL:
      if (HasListener()) {
        _aeSkillCancel.From(t, this, _curSkill ? _curSkill->SkillIdx : 0);
        Raise(eAiEventState::SkillCancel, &_aeSkillCancel);
      }
      ActorStateType = eNetActorStateType::IDLE_SIGHT;
      break;
    case eNetActorStateType::ABNORMAL_MEZ:
      if ((_motionRecoveryTick <= 0 || t >= _motionRecoveryTick) && !BuffManager->isMezDontCastSkill())
        ActorStateType = eNetActorStateType::IDLE_SIGHT;
      break;
    default:
      break;
  }
  if (IsDeadReserve()) return;
  BuffManager->onUpdate(t);
  if (!isMezUnrecoverableRegen()) updateRegenSp(t);
}

}  // namespace AiArenaLib
