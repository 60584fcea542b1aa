/*
 * Moves one fighter of an arena battle through its states: sight, chase, prepare, casting, fire
 * and over, then back to sight or straight into the next prepare. Each handler leaves the
 * following state in ActorStateType. They share the chosen skill and target, and the ticks that
 * prepare sets for casting and over to wait on. Choices that differ by kind of actor go through
 * WithActorKind, and events are built only when somebody listens. Results must repeat exactly from
 * a seed, so the order of float operations, sorting and event calls is part of the behaviour.
 */
#include "arena_sim/AiActor.h"

#include "arena_sim/AiActorKinds.h"
#include "arena_sim/AiActorManager.h"
#include "arena_sim/AiArena.h"
#include "arena_sim/AiMonster.h"
#include "arena_sim/AiObjectAreaManager.h"
#include "runtime/IntroSort.h"

namespace AiArenaLib {

AiActor::AiActor() { _tagetList.reserve(8); }

AiActor::AiActor(runtime::Random* random, int32_t actorId, AiActorManager* manager, AiObjectAreaManager* objManager,
                 AiLinkBuffGroupManager* links, const AiEventCallback* callback)
    : _random(random), _onAiEvent(callback), ActorId(actorId), _actorManager(manager), _objManager(objManager),
      _linkBUffGroupManager(links) {
  // A ground area fires its manager's skill through its own target list: it
  // holds no skill and never runs the fire state or the link pass, whose
  // lists stay empty.
  BuffManager = std::make_unique<AiBuffManager>(this, links);
}

// Builds a fighter from its parameters, optionally on top of storage handed over by the caller. It
// starts in the sight state; Hp and Sp are filled later by initialize().
AiActor::AiActor(runtime::Random* random, eTeamSideType side, const ParamCharacter& param, AiActorManager* manager,
                 AiObjectAreaManager* objManager, AiLinkBuffGroupManager* links, stConfig config,
                 const AiEventCallback* callback, ActorStorage* storage)
    : _random(random), _onAiEvent(callback), _actorManager(manager), _objManager(objManager),
      _linkBUffGroupManager(links),
      _config(config) {
  // Comes before the reserves and the BuffManager test, so that they work on what the storage
  // gave: reserve does nothing on a vector that is already large enough, and a new manager is made
  // only if there is none.
  if (storage) storage->GiveTo(*this);
  Skills.reserve(DefineAi::SKILL_COUNT);
  _tagetList.reserve(8);
  _linkTargetList.reserve(3);
  _recycleVectorList1.reserve(4);
  _recycleVectorList2.reserve(4);
  _distanceFromEnemys.Reserve(DefineAi::ACTOR_MAX_COUNT * DefineAi::SUMMON_MAX_COUNT);
  if (!BuffManager) BuffManager = std::make_unique<AiBuffManager>(this, links);
  From(param);
  ActorStateType = eNetActorStateType::IDLE_SIGHT;
  TeamSide = side;
}

AiActor::~AiActor() = default;

void AiActor::From(const ParamCharacter& param) {
  ActorId = param.ActorId;
  Position = param.StartPos;
  Forward = param.Forward;
  Idx = param.CharIdx;
  Lv = param.Lv;
  StanceIdx = param.StanceIdx;
  Equip = param.Equips;
}

// Monsters and actors without stats get the shared default, so callers need no null test.
StStat_Reference AiActor::getStatRef(int32_t statType) {
  if (isMonster() || !Stats_) return DEFAULT_STATS_REF;
  return Stats_->getSumStatRef(statType);
}

// Both rates are percentages of the original value and do not compound. With value 200, inc 10,
// in_rate 20, de 5 and de_rate 10 the result is (10 + 40 + 200) - (5 + 20) = 225. The grouping is
// kept because float rounding depends on it.
int32_t AiActor::calcValue(const StStat_Reference& r, float value) {
  return Trunc(((r.inc + (r.in_rate * value) * 0.01f) + value) - (r.de + (r.de_rate * value) * 0.01f));
}

void AiActor::initialize(std::shared_ptr<std::vector<sNetDBBuffInfoT>> startBuffs) {
  _buffList = std::move(startBuffs);
  Hp = getMaxHp();
  Sp = static_cast<float>(getMaxSp());
  ReinHp = 0;
}

// Collects the ability bits of all skills into the actor's own mask. The skills must be in place
// first, and bits are only added, never cleared.
void AiActor::InitBenefit() {
  for (auto& s : Skills) HasAbilityGroupType |= s->HasAbilityGroupType;
}

bool AiActor::IsMoveable(int64_t) { return !isDead() && !BuffManager->isMezDontMove(); }

bool AiActor::IsMezable(int32_t) { return !isDead(); }

// Death is only reserved here: ActorStateType keeps its value until ApplyReserveActorState() runs.
// Code in between that needs to know must ask isDead().
bool AiActor::onDead() {
  eNetActorStateReserveType = eNetActorStateType::DEATH;
  RemoveSummonerList(Idx);
  RemoveSummonList();
  return true;
}

// Reports success with no skill. When UpdateOver() gets this answer it enters prepare with a null
// skill, and UpdatePrepare() then returns the actor to sight.
bool AiActor::SelectSkill(int64_t, AiSkill*& skill) {
  skill = nullptr;
  return true;
}

bool AiActor::SelectSkill(int64_t, AiActor*& target, AiSkill*& skill, ActorList&) {
  target = nullptr;
  skill = nullptr;
  return true;
}

bool AiActor::IsCastAble(int64_t, int32_t, AiSkill*) { return true; }

int32_t AiActor::ComboCnt(const SkillBasicRecord* basic) { return basic->COMBO_MAX_COUNT; }

float AiActor::getCollisionCircle() const {
  return CharacterBasicRecord_ ? CharacterBasicRecord_->COLLISION_CIRCLE : 0.0f;
}

void AiActor::ApplyReserveActorState() {
  if (eNetActorStateReserveType != eNetActorStateType::NONE) {
    ActorStateType = eNetActorStateReserveType;
    eNetActorStateReserveType = eNetActorStateType::NONE;
  }
}

float AiActor::GetDistanceFromEnemy(int32_t actorId) const {
  // A pair that never had a distance reads 0 (the actors always do).
  const float* d = _distanceFromEnemys.Find(actorId);
  return d ? *d : 0.0f;
}

void AiActor::CalcDistance(ActorList& opposing) {
  for (AiActor* e : opposing) CalcDistanceTo(e);
}

// One calculation is stored in both actors, so a pair always agrees on its distance after this
// call.
void AiActor::CalcDistanceTo(AiActor* e) {
  const Vec3 d = Position - e->Position;
  const float len = std::sqrt(((d.x * d.x) + (d.y * d.y)) + (d.z * d.z));
  // Not without effect in float: the multiplication and division can move the last bit, and near a
  // whole number that can change what TruncF returns.
  const float q = (len * 100.0f) / 100.0f;
  const float stored = TruncF(q);
  SetDistanceFromEnemy(e->ActorId, stored);
  e->SetDistanceFromEnemy(ActorId, stored);
}

// A positive result puts a after b. Death outweighs distance: a dead actor that is nearer scores
// 10000 - 1000 = 9000 against a living one, so the living one still comes first. Equal keys give 0
// and leave the order to the sort.
int32_t AiActor::SortPriorityAttackTarget(const AiActor* a, const AiActor* b) {
  int32_t r = 0;
  const bool ad = a->_sightKeyDead, bd = b->_sightKeyDead;
  if (ad && !bd) r = 10000;
  else if (!ad && bd) r = -10000;
  const float da = a->_sightKeyDistance, db = b->_sightKeyDistance;
  if (da > db) r += 1000;
  else if (da < db) r -= 1000;
  return r;
}

bool AiActor::useNextSkill(int64_t skillIdx, int16_t level, bool forBuff) {
  // The skill is only handed on, never changed: while the ability names the
  // same one, the last object serves again.
  if (_nextSkill && _nextSkill->SkillIdx == skillIdx && _nextSkill->SkillLevel == level)
    _nextSkill->ResetCooltime();
  else
    _nextSkill = std::make_unique<AiSkill>(skillIdx, level, eSkillOrderType::Third, 0.0f);
  // The actor keeps ownership and passes a plain pointer, which dies as soon as a call with
  // another skill or level replaces the object.
  return useNextSkill(_nextSkill.get(), forBuff);
}

void AiActor::Update(int64_t t, ActorList& ownList, ActorList& enemyList) { Step(t, ownList, enemyList); }

void AiActor::UpdateIdleSight(int64_t t, ActorList& ownList, ActorList& enemyList) {
  // Working copies, because the selection writes through references; the members change only once
  // its outcome is known.
  AiActor* target = _targetActor;
  AiSkill* skill = _curSkill;
  // The time test comes first, so no skill is selected while the last cast still runs. Either
  // failure clears both the skill and the target.
  if (t < _castingOverTick ||
      !WithActorKind(this, [&](auto* self) { return self->SelectSkill(t, target, skill, ownList); })) {
    _curSkill = nullptr;
    _targetActor = nullptr;
    return;
  }
  _curSkill = skill;
  _targetActor = target;
  if (!isCastableSkill(skill)) return;
  // A target that came with the skill leads straight to prepare, without a distance test or a
  // chase.
  if (target) {
    ActorStateType = eNetActorStateType::SKILL_PREPARE;
  } else {
    // The opposing team's own list is reordered: it is that team's update order too.
    for (AiActor* e : enemyList) {
      // The sort keys are stored before sorting, so the comparison reads plain fields and needs no
      // distance lookup for each pair.
      e->_sightKeyDead = e->isDead();
      e->_sightKeyDistance = GetDistanceFromEnemy(e->ActorId);
    }
    runtime::IntroSort(std::span<AiActor*>(enemyList),
                       [](AiActor* a, AiActor* b) { return SortPriorityAttackTarget(a, b); });
    // An empty opposing team leaves the actor idle without a target.
    _targetActor = enemyList.empty() ? nullptr : enemyList[0];
    if (_targetActor) {
      // In range the actor prepares, out of range it chases if it can move. Otherwise it stays in
      // sight but keeps its target, and the event below is still raised.
      if (skill && skill->IsFireAbleDistance(GetDistanceFromEnemy(_targetActor->ActorId)))
        ActorStateType = eNetActorStateType::SKILL_PREPARE;
      else if (WithActorKind(this, [&](auto* self) { return self->IsMoveable(t); }))
        ActorStateType = eNetActorStateType::TAGET_CHASE;
    }
  }
  if (_targetActor && HasListener()) {
    _aeSight.From(t, this, _targetActor);
    Raise(eAiEventState::Sight, &_aeSight);
  }
}

// An actor that cannot move stays in this state and tries again at the next call, without looking
// at its target.
void AiActor::UpdateChase(int64_t t) {
  if (!WithActorKind(this, [&](auto* self) { return self->IsMoveable(t); })) return;
  AiActor* target = _targetActor;
  if (!target || target->isDead()) {
    ActorStateType = eNetActorStateType::IDLE_SIGHT;
    return;
  }
  const float speed = GetMaxSpeed();
  const Vec3 dir = Normalize(target->Position - Position);
  Forward = dir;
  // The goal lies 0.9 short of the target on the line between them, so the chaser does not end up
  // on top of it.
  const Vec3 goal = target->Position - dir * 0.9f;
  Position = MoveTowards(Position, goal, speed * PlayTick::PLAY_TICK_FLOAT);
  bool moved = true;
  // Uses the stored distance, which the move above has not refreshed.
  if (_curSkill && _curSkill->IsFireAbleDistance(GetDistanceFromEnemy(target->ActorId))) {
    ActorStateType = eNetActorStateType::SKILL_PREPARE;
    moved = false;
  }
  if (HasListener()) {
    _aeTargetChase.From(t, this, target->ActorId, target->Position, speed, moved);
    Raise(eAiEventState::TargetChase, &_aeTargetChase);
  }
}

void AiActor::UpdatePrepare(int64_t t, ActorList&, ActorList&) {
  AiSkill* skill = _curSkill;
  AiActor* target = _targetActor;
  // Without a skill or a target (a monster after its skill, or a bomber forced
  // here) the actor goes back to idle.
  if (!skill || !target) {
    ActorStateType = eNetActorStateType::IDLE_SIGHT;
    return;
  }
  // The state is left alone here, so the actor waits in prepare and asks again, while the failures
  // below send it back to sight.
  if (!isCastableSkill(skill)) return;
  if (target->isDead() && !(skill->HasAbilityGroupType & AbilityGroup::RESURRECT)) {
    ActorStateType = eNetActorStateType::IDLE_SIGHT;
    return;
  }
  const int32_t attackType = skill->AttackType();
  if (!WithActorKind(this, [&](auto* self) { return self->IsCastAble(t, attackType, skill); })) {
    ActorStateType = eNetActorStateType::IDLE_SIGHT;
    return;
  }
  // Type 2 scales its times by CSPD and shortens its cooldown, type 1 scales by ASPD, and others
  // use the plain times. The stat multiplies the duration: a CASTING_TIME of 1500 at 0.8 ends
  // 12000000 ticks after t, so a smaller value is faster.
  float speed = 1.0f, rate = 0.0f;
  if (attackType == 2) {
    speed = getStatValue(eNetStatType::CSPD);
    rate = getStatValue(eNetStatType::COOL_TIME_RATE);
  } else if (attackType == 1) {
    speed = getStatValue(eNetStatType::ASPD);
  }
  const SkillBasicRecord* basic = skill->SkillBasicRecord_;
  // A speed stat far out (1e19) saturates the conversion; the sum wraps as the runtime's does.
  _castingOverTick =
      runtime::WrapAdd(t, Trunc64(speed * static_cast<float>(static_cast<int64_t>(basic->CASTING_TIME) * 10000)));
  _skillFireTick =
      runtime::WrapAdd(t, Trunc64(speed * static_cast<float>(static_cast<int64_t>(basic->CAST_FIRE_TIME) * 10000)));
  // Holds the tick at which the cooldown ends, not its length. A COOL_TIME of 5000 with rate 0.2
  // ends 40000000 ticks after t.
  skill->CoolTime = runtime::WrapAdd(
      t, Trunc64((1.0f - rate) * static_cast<float>(static_cast<int64_t>(basic->COOL_TIME) * 10000)));

  const SkillLevelRecord* level = skill->SkillLevelRecord_;
  const bool enemyObject = skill->TargetObjectType() == 2;
  Vec3 aim = Position;
  auto single = [&]() {
    if (enemyObject) {
      aim = target->Position;
      Forward = Normalize(target->Position - Position);
    } else {
      aim = Position;
    }
  };
  if (level->SKILL_TARGET_COUNT == 1) {
    single();
  } else {
    // The candidates are the away list for enemy skills and the home list
    // otherwise, whatever the caster's own team.
    AiActorManager* home = _actorManager ? _actorManager->Arena()->HomeActorManager() : nullptr;
    AiActorManager* away = _actorManager ? _actorManager->Arena()->AwayActorManager() : nullptr;
    AiActorManager* side = enemyObject ? away : home;
    // The list is the manager's shared scratch space, so its content counts only until the next
    // user fills it; nothing here keeps it.
    ActorList* ordered = side ? &_actorManager->OrderScratch() : nullptr;
    // An actor outside a battle has no candidates: it aims as a single-target skill does.
    if (ordered)
      GetTargetOrderCondition(*ordered, side->GetActors(), Vec3{}, basic->targetOrderCondition,
                              level->SKILL_USE_DISTANCE);
    if (ordered && !ordered->empty()) {
      const ActorList& o = *ordered;
      aim = o[0]->Position;
      // When the caster itself is first, the direction would have no length, so it keeps facing
      // the way it did.
      if (o[0] != this) Forward = Normalize(o[0]->Position - Position);
    } else {
      single();
    }
  }
  // CalcCasterEndPos() may move Position. The end point is kept in _newPosition, the angle and the
  // event are worked out from there, and the last line puts the actor back until UpdateOver()
  // applies the move.
  const Vec3 before = Position;
  _isChangePos = CalcCasterEndPos(target, aim, skill);
  if (_isChangePos) _newPosition = Position;
  const Vec3 dir = Normalize(target->Position - Position);
  // The factor turns radians into degrees. With x as first argument the angle is 0 along +z and 90
  // along +x.
  const float angle = Atan2F(dir.x, dir.z) * 57.29578f;
  if (HasListener()) {
    _aeSkillCasting.From(t, this, target->ActorId, skill->SkillIdx, level->SKILL_LEVEL_INDEX, aim, angle,
                         target->Position, angle, _isChangePos, getStatValue(eNetStatType::ASPD),
                         getStatValue(eNetStatType::CSPD));
    Raise(eAiEventState::SkillCasting, &_aeSkillCasting);
  }
  ActorStateType = eNetActorStateType::SKILL_CASTING;
  if (_isChangePos) Position = before;
}

void AiActor::UpdateCasting(int64_t t) {
  if (!isCastableSkill(_curSkill) || t < _skillFireTick) return;
  if ((_targetActor && !_targetActor->isDead()) || (_curSkill->HasAbilityGroupType & AbilityGroup::RESURRECT)) {
    ActorStateType = eNetActorStateType::SKILL_FIRE;
  } else {
    // The target died during the cast. Clearing the end tick lets UpdateOver() finish without
    // waiting; the cooldown set in prepare stays.
    _castingOverTick = 0;
    ActorStateType = eNetActorStateType::SKILL_OVER;
  }
}

void AiActor::UpdateFire(int64_t t, ActorList& ownList, ActorList& enemyList) {
  AiSkill* skill = _curSkill;
  if (!isCastableSkill(skill)) return;
  _tagetList.clear();
  const Vec3 hitPos = skill->TargetObjectType() == 2 && _targetActor ? _targetActor->Position : Position;
  // An exact comparison, not a bit test: only a skill with no other ability takes the chosen
  // target directly. One that also does something else goes through the normal target search.
  if (skill->HasAbilityGroupType == AbilityGroup::RESURRECT) {
    if (_targetActor) _tagetList.push_back(_targetActor);
  } else {
    GetTargetWhenSkillFire(_tagetList, skill, this, hitPos, ownList, enemyList);
  }
  // The cost is passed as a negative change and taken once, before the hits, however many combos
  // follow and even if there are none.
  calcCurrSp(t, runtime::WrapNeg(skill->SkillLevelRecord_->SPEND_SP), false);
  int32_t n = 0;
  bool area = false;
  for (const AbilityValueRecord* r : skill->SkillAbilityValueRecords)
    if (I(r->getAbilityRangeType()) == 3) area = true;
  // A skill with any ability of range type 3 is applied once; otherwise the kind of actor decides
  // the number of hits.
  n = area ? 1 : WithActorKind(this, [&](auto* self) { return self->ComboCnt(skill->SkillBasicRecord_); });
  if (n <= 0) {
    ActorStateType = eNetActorStateType::SKILL_OVER;
    return;
  }
  for (int32_t combo = 1; combo <= n; ++combo) {
    // Read again for each hit, because the one before may have moved the target. The target list
    // itself stays as it was first gathered.
    const Vec3 castPos = _targetActor ? _targetActor->Position : Position;
    onApplySkillF(t, _tagetList, skill, castPos, static_cast<int16_t>(combo));
  }
  ActorStateType = eNetActorStateType::SKILL_OVER;
}

void AiActor::UpdateOver(int64_t t) {
  if (t < _castingOverTick) return;
  // Carries out the move that prepare worked out and put off. The flag is cleared so that it
  // happens once for each cast.
  if (_isChangePos) {
    _isChangePos = false;
    Position = _newPosition;
    _newPosition = {};
  }
  if (HasListener()) {
    _aeSkillOver.From(t, this, _curSkill ? _curSkill->SkillIdx : 0);
    Raise(eAiEventState::SkillOver, &_aeSkillOver);
  }
  AiSkill* next = nullptr;
  // The tests run in order, so a new skill is selected only against a living enemy. After a skill
  // on an ally the actor therefore goes back to sight, while one on an enemy can follow with the
  // next cast on the same target.
  if (!_targetActor || _targetActor->isDead() || !isEnemy(_targetActor) || !SelectSkill(t, next)) {
    ActorStateType = eNetActorStateType::IDLE_SIGHT;
  } else {
    _curSkill = next;
    ActorStateType = eNetActorStateType::SKILL_PREPARE;
  }
}

}  // namespace AiArenaLib
