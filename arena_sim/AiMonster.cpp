/*
 * Runs summoned monsters and the summoner's side of their life cycle. onSummonMonster retires the
 * oldest summons above the cap, fills a parameter object, gets a monster from the manager and
 * places it near the summoner. From then on Update steps the monster and acts once its survival
 * time has passed. ActorStorage carries the buffers of a retired actor over to a new one, so a
 * summon made during a battle can reuse memory that is already allocated. The constructor checks
 * that handed-over skills and stats fit before it takes them.
 */
#include "arena_sim/AiMonster.h"

#include <memory>

#include "arena_sim/AiActorManager.h"
#include "arena_sim/AiCharacter.h"

namespace AiArenaLib {

AiMonster::AiMonster(runtime::Random* random, eTeamSideType side, const ParamCharacter& param, AiActorManager* manager,
                     AiObjectAreaManager* objManager, AiLinkBuffGroupManager* links,
                     std::shared_ptr<std::vector<sNetDBBuffInfoT>> startBuffs, float startHp, float startSp,
                     const AiEventCallback* callback, ActorStorage* storage)
    : AiActor(random, side, param, manager, objManager, links, stConfig(startHp, startSp), callback, storage) {
  kind_ = Kind::Monster;
  // The raw pointer owns nothing, so the table has to keep the record for as long as the monster
  // lives.
  MonsterBasicRecord_ = NeedRecord(TableManager::monsterBasicTable(), "MonsterBasicTable", Idx).get();
  const MonsterBasicRecord* m = MonsterBasicRecord_;
  // The first skill is taken without a zero test, and the other two are packed behind it. Indexes
  // 5, 0, 7 give wanted = {5, 7, 0} and n = 2.
  int64_t wanted[3] = {m->SKILL_INDEX_01, 0, 0};
  size_t n = 1;
  if (m->SKILL_INDEX_02 != 0) wanted[n++] = m->SKILL_INDEX_02;
  if (m->SKILL_INDEX_03 != 0) wanted[n++] = m->SKILL_INDEX_03;
  // Skills handed over by a retired summon of the same kind differ from new
  // ones only in their cool-down.
  bool same = Skills.size() == n;
  // The comparison goes by position, so the same skills in another order count as different and
  // are built anew.
  for (size_t i = 0; same && i < n; ++i) same = Skills[i]->SkillIdx == wanted[i] && Skills[i]->SkillLevel == 1;
  if (same) {
    for (auto& sk : Skills) sk->ResetCooltime();
  } else {
    Skills.clear();
    for (size_t i = 0; i < n; ++i) Skills.push_back(std::make_unique<AiSkill>(wanted[i], 1, eSkillOrderType::Third, 0.0f));
  }
  InitBenefit();
  // A retired summon's stats object is rebuilt in place unless something
  // else (an area it placed) still holds it.
  if (storage && storage->stats && storage->stats.use_count() == 1 &&
      dynamic_cast<AiStats_Monster*>(storage->stats.get())) {
    // The condition above has already proved the type and that storage is the sole owner, so
    // nobody else can see the object being torn down. Rebuilding inside the same shared_ptr saves
    // a new allocation.
    auto* st = static_cast<AiStats_Monster*>(storage->stats.get());
    std::destroy_at(st);
    std::construct_at(st, this, param.Stats);
    Stats_ = std::move(storage->stats);
  } else {
    Stats_ = std::make_shared<AiStats_Monster>(this, param.Stats);
  }
  Stats_->Init(this);
  AiActor::initialize(std::move(startBuffs));
}

// The walk speed tested is the table's, not the MSPD stat, so a slow that brings the stat down to
// 0 does not by itself make this answer false.
bool AiMonster::IsMoveable(int64_t playTicks) {
  if (isDead() || MonsterBasicRecord_->WALK_SPEED == 0.0f || BuffManager->isMezDontMove()) return false;
  return !IsMotionRecovery(playTicks);
}

// MEZ_IMMUNITY is a bit mask, and one shared bit is enough to refuse. A mask of 6 refuses bits 2
// and 4 and lets bit 1 through.
bool AiMonster::IsMezable(int32_t abilityType) {
  if (isDead()) return false;
  if (MezImmunityBit(abilityType) & MonsterBasicRecord_->MEZ_IMMUNITY) return false;
  return !isDead();
}

bool AiMonster::IsApplyBeneficailEffects() const {
  if (IsTotem()) return false;
  return MonsterBasicRecord_ ? MonsterBasicRecord_->APPLY_BENEFICIAL_EFFECTS : false;
}

// Jobs 1 to 5 map to entries 0 to 4, so job 3 reads rates[2]. Jobs outside that range, such as 0
// or 6, take the neutral rate 1.
float AiMonster::getJobDamageRate(int32_t job) const {
  const auto& rates = MonsterBasicRecord_->JOB_DAMAGE_RATE;
  if (job < 1 || job > 5) return 1.0f;
  // A rate array shorter than five entries is a data fault: the missing jobs take 1.
  const size_t i = static_cast<size_t>(job - 1);
  return i < rates.size() ? rates[i] : 1.0f;
}

// The order of Skills is the priority: the first skill that is off cool-down and meets its
// condition wins, and later ones are not looked at.
bool AiMonster::SelectSkill(int64_t t, AiActor*& target, AiSkill*& skill, ActorList& ownList) {
  target = nullptr;
  for (auto& s : Skills) {
    if (s->IsCooltime(t)) continue;
    AiActor* tg = nullptr;
    if (IsConditionBenefit(tg, s.get(), ownList)) {
      skill = s.get();
      return true;
    }
  }
  skill = nullptr;
  return false;
}

void AiMonster::Update(int64_t t, ActorList& ownList, ActorList& enemyList) {
  // The step comes before the expiry test, so the monster still acts in the update in which its
  // time runs out.
  Step(t, ownList, enemyList);
  if (IsSummonSurvivalTime(t)) {
    // A suicide bomber is not killed here. It is put into the prepare state instead, and again on
    // each later update while the expiry stands.
    if (IsSuicideBombing())
      ActorStateType = eNetActorStateType::SKILL_PREPARE;
    else
      OnSuicide();
  }
}

bool AiMonster::onDead() {
  AiActor::onDead();
  // A monster with an owner gets no Disappear event from this override; OnSuicide raises it for a
  // summon that is retired.
  if (!Owner && HasListener()) {
    _aeDisappear.From(_curTick, this);
    Raise(eAiEventState::Disappear, &_aeDisappear);
  }
  return true;
}

void AiMonster::OnSuicide() {
  onDead();
  if (HasListener()) {
    _aeDisappear.From(_curTick, this);
    Raise(eAiEventState::Disappear, &_aeDisappear);
  }
}

// For k = 0 the direction is (0, 0, 1), so the monster stands at the summoner's position plus (0,
// 0, 2). The offset follows the world axes, not the way the summoner faces.
void AiMonster::SetSummonPosition(Vec3 s) {
  const int32_t k = _summonAngle++;
  const double rad = static_cast<double>(70.0f * static_cast<float>(k)) * 3.14159265358979323846 / 180.0;
  // The forward axis (0, 0, 1) turned about the up axis; k is 0 for every summon.
  const Vec3 dir{static_cast<float>(std::sin(rad)), 0.0f, static_cast<float>(std::cos(rad))};
  Position = s + dir * 2.0f;
}

// ---- storage of retired summons ----

namespace {

template <class List>
void Hand(List& from, List& to) {
  // Clearing after the move keeps the capacity but drops the entries, so no pointer left from a
  // retired actor reaches the next one.
  to = std::move(from);
  to.clear();
}

template <class T, class Policy>
void HandRecycled(RecycleList<T, Policy>& from, RecycleList<T, Policy>& to) {
  to = std::move(from);
  to.Clear();
}

}  // namespace

// Leaves the actor without buff manager, skills and stats, so it may be called only on an actor
// that will not act again.
void ActorStorage::TakeFrom(AiActor& a) {
  buffManager = std::move(a.BuffManager);
  skills = std::move(a.Skills);
  // Just this one reference moves. If an area still holds the stats, use_count stays above 1 and
  // the next monster makes a new object.
  stats = std::move(a.Stats_);
  distances = std::move(a._distanceFromEnemys);
  distances.Clear();
  Hand(a._tagetList, tagetList);
  Hand(a._linkTargetList, linkTargetList);
  Hand(a._recycleSeen, recycleSeen);
  for (int i = 0; i < 3; ++i) Hand(a._orderScratch[i], orderScratch[i]);
  Hand(a._recycleVectorList1, recycleVectorList1);
  Hand(a._recycleVectorList2, recycleVectorList2);
  Hand(a._recycleIds, recycleIds);
  HandRecycled(a._aeSkillCast.CastInfo.TargetActerList, castTargets);
  HandRecycled(a._aeUpdateBuff.UpdateInfo.BuffInfoList, updateBuffs);
  HandRecycled(a._aeUpdateBuff.UpdateInfo.DelBuffList, updateDeleted);
}

// Does not hand over the stats, because rebuilding them needs the new monster's parameters; the
// AiMonster constructor takes them from the storage itself.
void ActorStorage::GiveTo(AiActor& a) {
  if (buffManager) {
    buffManager->Recycle(&a, a._linkBUffGroupManager);
    a.BuffManager = std::move(buffManager);
  }
  a.Skills = std::move(skills);  // the monster keeps them only when they are its own
  a._distanceFromEnemys = std::move(distances);
  Hand(tagetList, a._tagetList);
  Hand(linkTargetList, a._linkTargetList);
  Hand(recycleSeen, a._recycleSeen);
  for (int i = 0; i < 3; ++i) Hand(orderScratch[i], a._orderScratch[i]);
  Hand(recycleVectorList1, a._recycleVectorList1);
  Hand(recycleVectorList2, a._recycleVectorList2);
  Hand(recycleIds, a._recycleIds);
  HandRecycled(castTargets, a._aeSkillCast.CastInfo.TargetActerList);
  HandRecycled(updateBuffs, a._aeUpdateBuff.UpdateInfo.BuffInfoList);
  HandRecycled(updateDeleted, a._aeUpdateBuff.UpdateInfo.DelBuffList);
}

void ActorStorage::Reserve(AiActor& a) {
  constexpr size_t kTargets = 8, kBuffs = 12, kListed = 4;
  a.BuffManager->Reserve(static_cast<int32_t>(kBuffs));
  auto& targets = a._aeSkillCast.CastInfo.TargetActerList;
  // Has to come before the loop, which indexes all eight entries to give each its own inner lists.
  targets.Reserve(kTargets);
  for (size_t i = 0; i < kTargets; ++i) {
    targets[i].AddBuffList.Reserve(kListed);
    targets[i].DelBuffList.Reserve(kListed);
  }
  a._aeUpdateBuff.UpdateInfo.BuffInfoList.Reserve(kBuffs);
  a._aeUpdateBuff.UpdateInfo.DelBuffList.Reserve(kBuffs);
  a._tagetList.reserve(kTargets);
  a._linkTargetList.reserve(kTargets);
  a._recycleSeen.reserve(kTargets);
  for (auto& l : a._orderScratch) l.reserve(kTargets * 2);
  a._recycleIds.reserve(kTargets);
  a._distanceFromEnemys.Reserve(32);
}

// ---- summoning (on the summoner) ----

bool AiActor::onSummonMonster(int64_t monsterIdx, int32_t count, int32_t maxCount, int64_t survivalTime,
                              float startHp, float startSp) {
  // A request that is above the cap on its own is refused whole, before any living summon is
  // retired.
  if (maxCount < count) return false;
  AiActorManager* manager = _actorManager;
  if (!_summonList) _summonList = manager->NewSummonList();
  // With count 1, three living summons and a cap of 3 the excess is 1, so the oldest goes. With
  // one living summon it is -1 and nobody does.
  const int32_t excess =
      runtime::WrapSub(runtime::WrapAdd(count, static_cast<int32_t>(_summonList->size())), maxCount);
  if (excess > 0) {
    const size_t n = std::min<size_t>(static_cast<size_t>(excess), _summonList->size());
    std::vector<AiMonster*>& old = manager->SummonScratch();
    // Works on a copy because OnSuicide may change _summonList, which would upset a loop running
    // over it. The second loop then removes those still listed.
    old.assign(_summonList->begin(), _summonList->begin() + static_cast<std::ptrdiff_t>(n));
    for (AiMonster* m : old) m->OnSuicide();
    for (AiMonster* m : old) {
      auto it = std::find(_summonList->begin(), _summonList->end(), m);
      if (it != _summonList->end()) _summonList->erase(it);
    }
  }
  ParamCharacter& p = manager->SummonParam();
  // ActorId 7 with summonActorId 2 gives 7002, and the next summon gets 7003.
  p.ActorId = runtime::WrapAdd(runtime::WrapMul(ActorId, 1000), summonActorId);
  summonActorId += 1;
  p.CharIdx = monsterIdx;
  p.Lv = Lv;
  // A placeholder; SetSummonPosition sets the real position once the monster exists.
  p.StartPos = {};
  p.Forward = Forward;
  p.Stats = Stats_->Stats;  // shared with the summoner
  AiMonster* m = manager->CreateMonster(_random, TeamSide, p, _objManager, _linkBUffGroupManager, _buffList,
                                        startHp, startSp, _onAiEvent);
  m->SetOwner(this);
  // Turns a duration into an expiry tick. A survivalTime of 0 or less leaves the expiry at 0,
  // which means no limit.
  if (survivalTime > 0) m->SetSurvivalTime(_curTick + survivalTime);
  m->SetSummonPosition(Position);
  manager->AddSummon(m);
  // Appending keeps the list in order of age, which the retiring of the oldest summons above
  // relies on.
  _summonList->push_back(m);
  if (HasListener()) {
    // The record is filled from the monster, so this comes after its owner, expiry and position
    // are set.
    _aeAppear.From(_curTick, m, survivalTime, ActorId, 0);
    Raise(eAiEventState::Appear, &_aeAppear);
  }
  return true;
}

void AiActor::RemoveSummonerList(int64_t idx) {
  if (!GetOwner() || !_summonList) return;
  for (auto it = _summonList->begin(); it != _summonList->end(); ++it)
    if ((*it)->Idx == idx) {
      _summonList->erase(it);
      return;
    }
}

void AiActor::RemoveSummonList() {
  if (!_summonList) return;
  while (!_summonList->empty()) {
    AiMonster* m = _summonList->front();
    m->OnSuicide();
    // OnSuicide may already have taken m off the list. Without the comparison the next summon
    // would be erased without being retired.
    if (!_summonList->empty() && _summonList->front() == m) _summonList->erase(_summonList->begin());
  }
}

}  // namespace AiArenaLib
