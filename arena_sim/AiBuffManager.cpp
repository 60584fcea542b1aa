/*
 * Holds the buffs of one actor, from renting them out of a pool to giving them back. onApplyBuff
 * either feeds a cast into the running buff of the same group and ability or creates a new one,
 * and addBuff files that in the main set and in the indexes by group, ability type and kind.
 * UpdateBuffs runs once per step and does almost nothing until some buff is due. Removal has to
 * undo the indexes, the link group and the owner's stats before the buff returns to the pool,
 * because the same object is rented again. Loops that remove buffs mostly walk a copy in scratch_.
 */
#include "arena_sim/AiBuffManager.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>

#include "arena_sim/AiActor.h"
#include "arena_sim/AiLinkBuffGroupManager.h"
#include "arena_sim/ArenaClock.h"

namespace AiArenaLib {

// Keeps the vector sorted by buff id, so walks run in id order and lookups can halve the range. A
// second buff with an id already present is refused.
bool BuffSet::Add(AiBuff* b) {
  // CompareTo subtracts the ids, which cannot overflow for the ids getNextBuffId hands out, as
  // they are all positive.
  auto it = std::lower_bound(items_.begin(), items_.end(), b,
                             [](const AiBuff* x, const AiBuff* y) { return x->CompareTo(*y) < 0; });
  if (it != items_.end() && (*it)->m_buffId == b->m_buffId) return false;
  items_.insert(it, b);
  return true;
}

// Matches by id alone and returns the member that was held, which may be a different object from
// the one passed in.
AiBuff* BuffSet::Take(const AiBuff* b) {
  auto it = std::lower_bound(items_.begin(), items_.end(), b,
                             [](const AiBuff* x, const AiBuff* y) { return x->CompareTo(*y) < 0; });
  if (it == items_.end() || (*it)->m_buffId != b->m_buffId) return nullptr;
  AiBuff* member = *it;
  items_.erase(it);
  return member;
}

// Removes the buff only if this very object is the member. A buff that merely shares its id with a
// member leaves that member in place.
AiBuff* BuffSet::TakeMember(const AiBuff* b) {
  auto it = std::lower_bound(items_.begin(), items_.end(), b,
                             [](const AiBuff* x, const AiBuff* y) { return x->CompareTo(*y) < 0; });
  if (it == items_.end() || *it != b) return nullptr;
  AiBuff* member = *it;
  items_.erase(it);
  return member;
}

// Hands out the next buff never used since the last reset. The blocks own the objects and buffs_
// only points at them, so growing buffs_ never moves a buff that is in use.
AiBuff* BuffPool::NewBuff(size_t more) {
  if (made_ == buffs_.size()) {
    blocks_.push_back(std::make_unique<AiBuff[]>(more));
    // Grows to at least twice the need, so adding small blocks does not reallocate the pointer
    // list each time.
    if (buffs_.capacity() < buffs_.size() + more) buffs_.reserve(std::max<size_t>(16, 2 * (buffs_.size() + more)));
    for (size_t i = 0; i < more; ++i) buffs_.push_back(&blocks_.back()[i]);
  }
  return buffs_[made_++];
}

// Called with an empty queue: the queue becomes `size` new buffs.
void BuffPool::Create(int32_t size) {
  // Nothing is built here: the new buffs are only counted in fresh_, and NewBuff makes them when
  // they are asked for.
  head_ = 0;
  count_ = 0;
  fresh_ = static_cast<size_t>(size);
}

// Builds the counted buffs early and sizes the ring for the given number of returns, so that later
// rentals and returns within those numbers need no allocation.
void BuffPool::MakeAhead(size_t returned) {
  if (buffs_.size() < made_ + fresh_) {
    const size_t more = made_ + fresh_ - buffs_.size();
    blocks_.push_back(std::make_unique<AiBuff[]>(more));
    buffs_.reserve(std::max<size_t>(16, buffs_.size() + more));
    for (size_t i = 0; i < more; ++i) buffs_.push_back(&blocks_.back()[i]);
  }
  if (ring_.size() < returned) {
    std::vector<AiBuff*> grown(returned, nullptr);
    // Unrolls the ring in queue order. With 4 slots, head 3 and count 2, the buffs in slots 3 and
    // 0 move to slots 0 and 1.
    for (size_t i = 0; i < count_; ++i) grown[i] = ring_[(head_ + i) % ring_.size()];
    ring_.swap(grown);
    head_ = 0;
  }
}

// Makes every buff blank again without freeing its block. Building anew also clears the fields
// Initialize keeps, such as the buff id, so a reset pool behaves like a new one.
void BuffPool::Reset() {
  for (AiBuff* b : buffs_) {
    std::destroy_at(b);
    std::construct_at(b);
  }
  // Handing out starts over at the first block, so no buff rented earlier may still be in use.
  made_ = 0;
  Create(initialSize_);
}

// Works as a queue: new buffs go out first, then returned ones, oldest first. The order matters
// because a rented buff carries over a few fields of its last use.
AiBuff* BuffPool::rentalObject() {
  // An empty queue is refilled with three new buffs.
  if (fresh_ == 0 && count_ == 0) Create(3);
  AiBuff* b;
  if (fresh_ > 0) {
    // New buffs were queued before any buff was given back.
    b = NewBuff(fresh_);
    --fresh_;
  } else {
    b = ring_[head_];
    head_ = (head_ + 1) % ring_.size();
    --count_;
  }
  // Cleared on the way out, not on return, so a returned buff can still be read until its next
  // rental.
  b->Initialize();
  return b;
}

// Puts the buff at the end of the queue. The queue does not look for duplicates, so a buff must
// come back once per rental.
void BuffPool::returnObject(AiBuff* buff) {
  if (count_ == ring_.size()) {
    // The ring grows from 0 to 8, 24 and 56 slots, copied in queue order so the head can restart
    // at 0.
    std::vector<AiBuff*> grown(ring_.size() * 2 + 8, nullptr);
    for (size_t i = 0; i < count_; ++i) grown[i] = ring_[(head_ + i) % ring_.size()];
    ring_.swap(grown);
    head_ = 0;
  }
  ring_[(head_ + count_) % ring_.size()] = buff;
  ++count_;
}

// Readies the manager for another battle while keeping its memory. The pool reset blanks every
// buff, so the sets, maps and single pointers to them have to be emptied with it.
void AiBuffManager::Recycle(AiActor* owner, AiLinkBuffGroupManager* links) {
  _buffPool.Reset();
  m_pOwner = owner;
  reportLeft_ = true;  // records handed over from storage may hold a report: the next update looks
  m_setBuffList.Clear();
  for (BuffSet* set : {&m_setBuffListByMez, &m_setBuffListByBuffClear, &m_setBuffListByDebuff,
                       &m_setBuffListByMezImmunity, &m_setHitCntByBuff, &m_setHitCntByDebuff})
    set->Clear();
  // The lowest bound makes the next update look at the set instead of skipping it.
  walk_.dueFrom = INT64_MIN;
  for (auto e : m_mapBuffListByGroup) {
    e.value->Clear();
    // Emptied groups and sets are kept as spares, which NewGroup and NewBuffSet hand out again.
    spareGroups_.push_back(std::move(e.value));
  }
  m_mapBuffListByGroup.Clear();
  for (auto e : m_mapBuffListByAbilityType) {
    e.value->Clear();
    spareSets_.push_back(std::move(e.value));
  }
  m_mapBuffListByAbilityType.Clear();
  m_mapEnemyKillCnt.Clear();
  m_nextBuffId = 0;
  m_pMonsterCombo = nullptr;
  m_pReinHpBuff = nullptr;
  m_pLinkDmgRateBuff = nullptr;
  m_pLinkDmgDeRateBuff = nullptr;
  _linkBuffGroupManager = links;
  scratch_.clear();
}

// Allocates up front for about the given number of buffs at once, so that a battle within that
// size seldom has to allocate.
void AiBuffManager::Reserve(int32_t buffs) {
  const size_t n = static_cast<size_t>(buffs);
  _buffPool.MakeAhead(n + 16);
  m_setBuffList.Reserve(n);
  for (BuffSet* set : {&m_setBuffListByMez, &m_setBuffListByBuffClear, &m_setBuffListByDebuff,
                       &m_setBuffListByMezImmunity, &m_setHitCntByBuff, &m_setHitCntByDebuff})
    set->Reserve(n);
  scratch_.reserve(n);
  // Assigning a new dictionary would drop its entries, so the capacity is only set while the map
  // is empty.
  if (m_mapBuffListByGroup.Count() == 0) m_mapBuffListByGroup = decltype(m_mapBuffListByGroup)(buffs);
  if (m_mapBuffListByAbilityType.Count() == 0)
    m_mapBuffListByAbilityType = decltype(m_mapBuffListByAbilityType)(std::max(buffs, kAbilityTypesAtOnce));
  // Spare indexes for the ability types and buff groups an actor holds at
  // once; emptied ones come back to the spares.
  const size_t spares = n / 2;
  // Room beyond the present spares lets emptied indexes come back without a reallocation.
  spareSets_.reserve(n + spareSets_.size());
  spareGroups_.reserve(n + spareGroups_.size());
  while (spareSets_.size() < spares) {
    auto set = std::make_shared<BuffSet>();
    set->Reserve(4);
    spareSets_.push_back(std::move(set));
  }
  while (spareGroups_.size() < spares)
    spareGroups_.push_back(std::make_shared<runtime::Dictionary<int64_t, AiBuff*>>(4));
}

// Takes a spare set if there is one. Spares are cleared before they are stored, so the caller gets
// an empty set either way.
std::shared_ptr<BuffSet> AiBuffManager::NewBuffSet() {
  if (spareSets_.empty()) return std::make_shared<BuffSet>();
  auto s = std::move(spareSets_.back());
  spareSets_.pop_back();
  return s;
}

std::shared_ptr<runtime::Dictionary<int64_t, AiBuff*>> AiBuffManager::NewGroup() {
  if (spareGroups_.empty()) return std::make_shared<runtime::Dictionary<int64_t, AiBuff*>>();
  auto g = std::move(spareGroups_.back());
  spareGroups_.pop_back();
  return g;
}

int64_t AiBuffManager::NowUnixSeconds() { return ArenaClock::NowUnixSeconds(); }

// Ids run from 1 to 2147483646 and then start at 1 again, so 0 is never given.
int32_t AiBuffManager::getNextBuffId() {
  m_nextBuffId = m_nextBuffId == 2147483646 ? 1 : m_nextBuffId + 1;
  return m_nextBuffId;
}

// Sets a new id on the rented buff, since Initialize leaves the one from its last use.
AiBuff* AiBuffManager::rentalBuff() {
  AiBuff* b = _buffPool.rentalObject();
  b->setBuffId(getNextBuffId());
  return b;
}

// Starts the buffs an actor brings from storage and reports each one that starts. One that cannot
// start goes straight back to the pool.
void AiBuffManager::initBuffManager(const std::vector<sNetDBBuffInfoT>& list) {
  for (const sNetDBBuffInfoT& info : list) {
    AiBuff* buff = _buffPool.rentalObject();  // keeps the id of its previous use
    const int32_t id = getNextBuffId();
    if (buff->initBuff(id, m_pOwner, info, NowUnixSeconds())) {
      // addBuff writes the link group id back through a reference. Starting from 0 gives a stored
      // link buff a group of its own.
      int32_t zero = 0;
      addBuff(0, buff, zero);
      if (m_pOwner->HasListener()) {
        m_pOwner->_aeBuff.From(0, m_pOwner, *buff);
        m_pOwner->Raise(eAiEventState::BuffAdd, &m_pOwner->_aeBuff);
      }
    } else {
      returnBuff(buff);
    }
  }
}

// Removes the actor's buffs, or at a death only those that do not outlast it.
bool AiBuffManager::initBuffAll(bool isDead) {
  // A copy is walked because the loop takes members out of the set.
  scratch_.assign(m_setBuffList.begin(), m_setBuffList.end());
  for (AiBuff* b : scratch_) {
    // Only DIE_NOT_DESTROY without FAMILY_BUFF survives a death.
    const int64_t kept = b->_abilityValueRecord->BUFF_FLAG &
                         (eNetBuffFlagType::DIE_NOT_DESTROY | eNetBuffFlagType::FAMILY_BUFF);
    if (isDead && kept == eNetBuffFlagType::DIE_NOT_DESTROY) continue;
    m_setBuffList.Remove(b);
    // Without an id list, delBuff reports nothing and leaves the owner's stats alone, so this path
    // does not take the buffs' values back out.
    delBuff(b, nullptr);
  }
  return true;
}

bool AiBuffManager::initialize() {
  initBuffAll(false);
  scratch_.assign(m_setBuffList.begin(), m_setBuffList.end());
  for (AiBuff* b : scratch_) returnBuff(b);
  // The next id handed out is 2, whereas after Recycle it is 1.
  m_nextBuffId = 1;
  m_pLinkDmgRateBuff = nullptr;
  m_pLinkDmgDeRateBuff = nullptr;
  return true;
}

// Applies a cast and returns the buff that now carries it, or null if the cast was refused.
// linkGroupId is read and may be written when a link buff is created.
AiBuff* AiBuffManager::onApplyBuff(int64_t playTicks, AiActor* caster, Vec3 castPos, const SkillBasicRecord* b,
                                   const AbilityValueRecord* a, const SkillLevelRecord* l, float& value,
                                   int32_t& linkGroupId, int64_t durationTime) {
  // An actor carries one monster combo at a time, and a second is dropped while the first runs.
  if (m_pMonsterCombo && I(a->getBuffType()) == BuffType::MONSTER_COMBO) return nullptr;
  const int64_t g = a->getBuffGroupIdx();
  if (g > 0) {
    // Within a group, only a buff of the same ability absorbs the cast. Another ability of that
    // group gets a buff of its own.
    if (AiBuff* existing = getBuffByGroupIdx(g, a->getAbilityIdx())) {
      const float old = existing->m_calcValue;
      if (!existing->addEffect(caster, a, l, old, durationTime)) return nullptr;
      // Stats hold the old value already, so a rise is booked as its removal followed by the new
      // value: going from 10 to 20 books -10 and then 20.
      if (existing->m_calcValue - old > 0.0f && existing->getAbilitySubType() == SubType::DURATION) {
        m_pOwner->calcRefValuesAndStats(playTicks, I(a->getAbilityType()), -old, false);
        m_pOwner->calcRefValuesAndStats(playTicks, I(a->getAbilityType()), existing->m_calcValue, false);
      }
      return existing;
    }
  }
  return createBuff(playTicks, caster, b, a, l, value, linkGroupId, castPos, durationTime);
}

// Rents and starts a buff. A RELEASE buff is returned without entering the main set or the
// indexes, and its caller has to keep the pointer.
AiBuff* AiBuffManager::createBuff(int64_t playTicks, AiActor* caster, const SkillBasicRecord* b,
                                  const AbilityValueRecord* a, const SkillLevelRecord* l, float& value,
                                  int32_t& linkGroupId, Vec3 castPos, int64_t durationTime) {
  AiBuff* buff = rentalBuff();
  // A buff that fails to start stays out of the pool, as in the battle rules
  // (only memory use depends on it; the pool grows three at a time).
  if (!buff->initBuff(playTicks, m_pOwner, caster, castPos, b, a, l, value, durationTime)) return nullptr;
  if (I(a->getBuffType()) != BuffType::RELEASE) {
    addBuff(playTicks, buff, linkGroupId);
    return buff;
  }
  // A RELEASE buff names a skill in value 4 and a level in value 5, whose abilities become buffs
  // joined to it.
  const SkillLevelRecord* join =
      FindSkillLevel(static_cast<int32_t>(a->ABILITY_TYPE_VALUE_04), static_cast<int32_t>(a->ABILITY_TYPE_VALUE_05));
  if (!join) return buff;
  for (int64_t idx : join->SKILL_ABILITYVALUE_INDEXS) {
    const AbilityValueRecord* r = FindAbilityValue(idx);
    if (!r) continue;
    // Each joined ability gets a value of its own, worked out from the caster toward this owner,
    // not the value of the RELEASE buff.
    const float v = m_pOwner->calcAbilityValue(caster, m_pOwner, r);
    AiBuff* j = rentalBuff();
    if (j->initBuff(playTicks, m_pOwner, caster, castPos, b, r, l, v, 0)) {
      // Joined buffs skip addBuff, so their stats are booked here. delReinBuff takes them out
      // again.
      m_pOwner->calcRefValuesAndStats(0, j->getAbilityType(), j->m_calcValue, false);
      buff->addJoinBuff(j);
    } else {
      returnBuff(j);
    }
  }
  return buff;
}

// Keeps the single RELEASE buff in m_pReinHpBuff, creating it at the first cast. Null means the
// cast gave nothing.
AiBuff* AiBuffManager::onApplyBuff_ReinForce(int64_t playTicks, AiActor* caster, Vec3 castPos,
                                             const SkillBasicRecord* b, const AbilityValueRecord* a,
                                             const SkillLevelRecord* l, float value) {
  if (I(a->getBuffType()) != BuffType::RELEASE) return nullptr;
  const bool existed = m_pReinHpBuff != nullptr;
  if (!existed) {
    int32_t zero = 0;
    m_pReinHpBuff = createBuff(playTicks, caster, b, a, l, value, zero, castPos, 0);
    if (!m_pReinHpBuff) return nullptr;
  }
  switch (I(a->getOverlapStackType())) {
    case OverlapType::STACK:
      // The cast that creates the buff also counts as a stack: with a maximum of 3, casts one to
      // three succeed and the fourth returns null.
      if (m_pReinHpBuff->isStackFull()) return nullptr;
      m_pReinHpBuff->onStack_ReinForce(caster);
      return m_pReinHpBuff;
    case OverlapType::NONE:
      // Without stacking only the creating cast succeeds, and later ones leave the running buff as
      // it is.
      return existed ? nullptr : m_pReinHpBuff;
    default:
      delReinBuff(playTicks, false, nullptr);
      return nullptr;
  }
}

// Files a started buff in each index that applies to it. delBuff is the counterpart, so an index
// added here needs its removal there or in returnBuff.
bool AiBuffManager::addBuff(int64_t playTicks, AiBuff* buff, int32_t& linkGroupId) {
  const int64_t g = buff->getBuffGroupIdx();
  // Group 0 means no group, and such buffs are never found by onApplyBuff for renewal.
  if (g > 0) {
    auto* inner = m_mapBuffListByGroup.Find(g);
    if (!inner) {
      m_mapBuffListByGroup.Add(g, NewGroup());
      inner = m_mapBuffListByGroup.Find(g);
    }
    (*inner)->Set(buff->GetAbilityIdx(), buff);
  }
  const int32_t type = buff->getAbilityType();
  auto* set = m_mapBuffListByAbilityType.Find(type);
  if (!set) {
    m_mapBuffListByAbilityType.Add(type, NewBuffSet());
    set = m_mapBuffListByAbilityType.Find(type);
  }
  (*set)->Add(buff);
  m_setBuffList.Add(buff);
  if (buff->getBuffType() == BuffType::BUFF) {
    // onBuffClear starts from this set, so a buff held back here does not trigger its own removal.
    if (!isNotClearBuff(buff)) m_setBuffListByBuffClear.Add(buff);
    if (type == AbilityType::MEZ_IMMUN) m_setBuffListByMezImmunity.Add(buff);
  }
  addMezBuff(buff);
  addDebuff(buff);
  addEnemyHitCntBuff(buff);
  // May create a link group and write its id to linkGroupId, through which the caller can pass it
  // on to the next actor.
  addLinkBuff(buff, linkGroupId);
  if (buff->getBuffType() == BuffType::MONSTER_COMBO) m_pMonsterCombo = buff;
  // Only a DURATION buff raises stats for as long as it runs. The others act through their ticks.
  if (buff->getAbilitySubType() == SubType::DURATION && buff->m_calcValue > 0.0f)
    m_pOwner->calcRefValuesAndStats(playTicks, type, buff->m_calcValue, false);
  return true;
}

void AiBuffManager::addMezBuff(AiBuff* buff) {
  if (buff->getBuffType() == BuffType::MEZ) m_setBuffListByMez.Add(buff);
}

void AiBuffManager::addDebuff(AiBuff* buff) {
  if (buff->getBuffType() == BuffType::DEBUFF) m_setBuffListByDebuff.Add(buff);
}

void AiBuffManager::addEnemyHitCntBuff(AiBuff* buff) {
  // Hit counting needs a calculation type from 11 to 14 and a buff that lasts, so ticking buffs
  // are left out.
  if (!buff->isHitCntCalulationType() || buff->getAbilitySubType() != SubType::DURATION) return;
  if (buff->getBuffType() == BuffType::DEBUFF) m_setHitCntByDebuff.Add(buff);
  if (buff->getBuffType() == BuffType::BUFF) m_setHitCntByBuff.Add(buff);
}

void AiBuffManager::addEnemyKillCntBuff(AiBuff* buff) {
  if (buff->_abilityValueRecord->KILL_COUNT > 0)
    m_mapEnemyKillCnt.Add(buff->getAbilityValueIdx(), std::make_pair(buff, 0));
}

void AiBuffManager::delBuffByGroup(AiBuff* buff) {
  const int64_t g = buff->getBuffGroupIdx();
  auto* inner = m_mapBuffListByGroup.Find(g);
  if (!inner) return;
  (*inner)->Remove(buff->GetAbilityIdx());
  if ((*inner)->Count() == 0) {
    // Holds the group across Remove, which would otherwise drop the map's reference before the
    // group can become a spare.
    auto spare = *inner;
    m_mapBuffListByGroup.Remove(g);
    spare->Clear();
    spareGroups_.push_back(std::move(spare));
  }
}

// Takes the buff out of its kind's set and its ability type index. The type's set stays in the map
// even when empty, and the immunity set is left to returnBuff.
void AiBuffManager::delBuffByAbilityType(AiBuff* buff) {
  switch (buff->getBuffType()) {
    case BuffType::MEZ: m_setBuffListByMez.Remove(buff); break;
    case BuffType::DEBUFF: m_setBuffListByDebuff.Remove(buff); break;
    case BuffType::BUFF: m_setBuffListByBuffClear.Remove(buff); break;
    default: break;
  }
  if (auto* set = m_mapBuffListByAbilityType.Find(buff->getAbilityType())) (*set)->Remove(buff);
}

void AiBuffManager::delEnemyHitCnt(AiBuff* buff) {
  if (!buff->isHitCntCalulationType()) return;
  if (buff->getBuffType() == BuffType::BUFF) m_setHitCntByBuff.Remove(buff);
  if (buff->getBuffType() == BuffType::DEBUFF) m_setHitCntByDebuff.Remove(buff);
}

// Takes the buff out of the sets before it is queued, so none of them still points at it when it
// is rented again. The group and ability type indexes are not covered and must be handled first.
void AiBuffManager::returnBuff(AiBuff* buff) {
  m_setBuffList.RemoveMember(buff);
  for (BuffSet* set : {&m_setBuffListByMez, &m_setBuffListByBuffClear, &m_setBuffListByDebuff,
                       &m_setBuffListByMezImmunity, &m_setHitCntByBuff, &m_setHitCntByDebuff})
    set->RemoveMember(buff);
  _buffPool.returnObject(buff);
}

// Removes one buff completely. Passing a list both reports the id and takes the value out of the
// owner's stats; null does neither.
void AiBuffManager::delBuff(AiBuff* buff, RecycleList<int32_t>* idList) {
  if (!buff) return;
  // The id of a monster combo never enters the list.
  if (buff->getBuffType() == BuffType::MONSTER_COMBO)
    m_pMonsterCombo = nullptr;
  else if (idList)
    idList->Add(buff->m_buffId);
  delBuffByGroup(buff);
  delBuffByAbilityType(buff);
  delEnemyHitCnt(buff);
  delLinkBuff(buff);
  if (idList) m_pOwner->calcRefValuesAndStats(0, buff->getAbilityType(), -buff->m_calcValue, false);
  // Last, because the steps above still read the buff's record and value.
  returnBuff(buff);
}

// Ends the RELEASE buff together with its joined buffs. The removal is added to the given list or,
// without one, raised as an event of its own if sendClient asks for it.
void AiBuffManager::delReinBuff(int64_t playTicks, bool sendClient, RecycleList<int32_t>* list) {
  AiBuff* r = m_pReinHpBuff;
  if (!r) return;
  for (AiBuff* j : r->m_joinBuffList) {
    // Taken out here because delBuff with a null list does not touch the stats, so each joined
    // value is removed once.
    m_pOwner->calcRefValuesAndStats(playTicks, j->getAbilityType(), -j->m_calcValue, false);
    delBuff(j, nullptr);
  }
  r->m_joinBuffList.clear();
  if (sendClient) {
    if (list) {
      list->Add(r->m_buffId);
    } else if (m_pOwner->HasListener()) {
      AEUpdateBuff& rec = m_pOwner->_aeUpdateBuff;
      PoolPolicysNetUpdateBuffInfoT().Return(rec.UpdateInfo);
      rec.UpdateInfo.ActorId = m_pOwner->getActorId();
      rec.UpdateInfo.DelBuffList.Add(r->m_buffId);
      // The shared record now holds this removal, so the next update must take the full path,
      // which empties it first.
      reportLeft_ = true;
      rec.From(playTicks, m_pOwner);
      m_pOwner->Raise(eAiEventState::UpdateBuff, &rec);
    }
  }
  // The reinforced HP goes with the buff that granted it.
  if (m_pOwner->getCurrReinHp() > 0) m_pOwner->setCurrReinHp(0);
  delBuff(r, nullptr);
  m_pReinHpBuff = nullptr;
}

void AiBuffManager::delBuffByAbilityTypeAll(int64_t playTicks, int32_t type, RecycleList<int32_t>& list,
                                            bool isAllClear) {
  auto* entry = m_mapBuffListByAbilityType.Find(type);
  if (!entry) return;
  // This second reference keeps the set alive when its map entry is removed below. returnBuff does
  // not touch the ability type index, so the loop can walk the set directly.
  std::shared_ptr<BuffSet> set = *entry;
  for (AiBuff* b : *set) {
    b->m_linkBuffList.clear();
    m_setBuffList.Remove(b);
    if (b->getBuffGroupIdx() >= 1) delBuffByGroup(b);
    if (b->getBuffType() == BuffType::MEZ) m_setBuffListByMez.Remove(b);
    if (b->getBuffType() == BuffType::DEBUFF && !isAllClear) m_setBuffListByDebuff.Remove(b);
    // Mirrors addBuff, which raises stats for DURATION buffs only.
    if (b->getAbilitySubType() == SubType::DURATION)
      m_pOwner->calcRefValuesAndStats(playTicks, b->getAbilityType(), -b->m_calcValue, false);
    // The id is noted while the buff is still this method's to read.
    list.Add(b->m_buffId);
    returnBuff(b);
  }
  m_mapBuffListByAbilityType.Remove(type);
  set->Clear();
  spareSets_.push_back(std::move(set));
}

void AiBuffManager::onMezClear(int64_t playTicks, const AbilityValueRecord* a, RecycleList<int32_t>& list) {
  // The record's own ability type says which buffs to clear.
  if (I(a->getBuffType()) == BuffType::MEZ_CLEAR) delBuffByAbilityTypeAll(playTicks, I(a->getAbilityType()), list, false);
}

void AiBuffManager::onDebuffClear(int64_t playTicks, const AbilityValueRecord* a, RecycleList<int32_t>& list) {
  if (I(a->getAbilityType()) != AbilityType::DEBUFF_CLEAR) return;
  // The five values are themselves ability types to clear, and those of 0 or less are unused
  // slots: 3, 0, 7, 0, 0 clears types 3 and 7.
  for (int64_t v : {a->ABILITY_TYPE_VALUE_01, a->ABILITY_TYPE_VALUE_02, a->ABILITY_TYPE_VALUE_03,
                    a->ABILITY_TYPE_VALUE_04, a->ABILITY_TYPE_VALUE_05})
    if (v > 0) delBuffByAbilityTypeAll(playTicks, static_cast<int32_t>(v), list, false);
}

void AiBuffManager::onDebuffClearAll(int64_t playTicks, const AbilityValueRecord* a, RecycleList<int32_t>& list) {
  if (I(a->getAbilityType()) != AbilityType::DEBUFF_CLEAR_ALL) return;
  scratch_.assign(m_setBuffListByDebuff.begin(), m_setBuffListByDebuff.end());
  // Two debuffs of one type are harmless: the first call removes both and the second finds no
  // entry. The type can still be read from a returned buff, as it is cleared only when rented.
  for (AiBuff* b : scratch_) delBuffByAbilityTypeAll(playTicks, b->getAbilityType(), list, true);
  m_setBuffListByDebuff.Clear();
}

void AiBuffManager::onBuffClear(int64_t playTicks, const AbilityValueRecord* a, RecycleList<int32_t>& list) {
  if (I(a->getAbilityType()) != AbilityType::BUFF_CLEAR) return;
  scratch_.assign(m_setBuffListByBuffClear.begin(), m_setBuffListByBuffClear.end());
  // Removal goes by ability type, so a clearable buff takes the others of its type with it.
  for (AiBuff* b : scratch_) delBuffByAbilityTypeAll(playTicks, b->getAbilityType(), list, false);
  m_setBuffListByBuffClear.Clear();
}

void AiBuffManager::onMezSleepClear(int64_t playTicks, RecycleList<int32_t>& list) {
  delBuffByAbilityTypeAll(playTicks, AbilityType::SLEEP, list, false);
}

// Without buffs nothing is reported (onUpdate does not call this): the
// update record is only read inside the event, which is not raised.
void AiBuffManager::UpdateBuffs(int64_t playTicks) {
  // Most steps report nothing and no buff is due: each one only takes the
  // step's time, and nothing changes the set. A buff before the first due
  // one gets from the full update what it got here, so one pass serves.
  if (!reportLeft_) {
    // Before the bound nothing is due: the members read the step's time
    // from the walk.
    if (playTicks < walk_.dueFrom) {
      // One counter and one tick stand in for writing every member. With a bound of 5000, a step
      // at 4000 ends here and the buffs read 4000 through NowTick.
      ++walk_.idleUpdates;
      walk_.idleTick = playTicks;
      return;
    }
    int64_t dueFrom = INT64_MAX;
    for (AiBuff* b : m_setBuffList) {
      // The buffs already stepped are stepped again by the full update, with the same result.
      if (b->IsDue(playTicks)) return UpdateDueBuffs(playTicks);
      b->IdleStep(playTicks);
      dueFrom = std::min(dueFrom, b->getTickTime());
    }
    // The bound can lie too low after a removal, which costs one extra pass and misses nothing. An
    // empty set gives the highest bound.
    walk_.dueFrom = dueFrom;
    return;
  }
  UpdateDueBuffs(playTicks);
}

// Updates the buffs one by one, collects ticks and removals in the owner's record and raises a
// single event for the step.
void AiBuffManager::UpdateDueBuffs(int64_t playTicks) {
  AEUpdateBuff& rec = m_pOwner->_aeUpdateBuff;
  sNetUpdateBuffInfoT& info = rec.UpdateInfo;
  // Clears what the last report left, so that old ticks and removals are not sent again.
  if (!info.BuffInfoList.empty() || !info.DelBuffList.empty()) PoolPolicysNetUpdateBuffInfoT().Return(info);
  _buffIdList.clear();
  _applyBuffInfoList.clear();
  info.ActorId = m_pOwner->getActorId();
  // A snapshot: an ability applied by a tick may change the set.
  scratch_.assign(m_setBuffList.begin(), m_setBuffList.end());
  for (AiBuff* b : scratch_) {
    const AiBuff::BUFF_STATE s = b->onUpdate(playTicks);
    if (s == AiBuff::BUFF_STATE::APPLY_TICK || s == AiBuff::BUFF_STATE::APPLY_TICK_END) {
      // A combo tick is reported by onUpdate itself as a skill cast and has no place in this list.
      if (b->getBuffType() != BuffType::MONSTER_COMBO) b->copyToNetBuffInfo(m_pOwner, info.BuffInfoList.Add());
      if (s == AiBuff::BUFF_STATE::APPLY_TICK_END) onUpdateTimeOver(playTicks, b, info);
    } else if (s == AiBuff::BUFF_STATE::TIME_OVER) {
      onUpdateTimeOver(playTicks, b, info);
    }
  }
  if ((!info.DelBuffList.empty() || !info.BuffInfoList.empty()) && m_pOwner->HasListener()) {
    rec.From(playTicks, m_pOwner);
    m_pOwner->Raise(eAiEventState::UpdateBuff, &rec);
  }
  // An ended buff has left the set on its way back to the pool (and may be
  // in use again under another id); what else ended leaves it here.
  for (AiBuff* b : scratch_)
    if (b->IsTimeOver()) m_setBuffList.RemoveMember(b);
  // A filled record sends the next step down the full path, even with nothing due, so that it gets
  // emptied.
  reportLeft_ = !info.BuffInfoList.empty() || !info.DelBuffList.empty();
  // Built anew from the members that remain. Lower turns a due tick of 0 into the lowest bound, so
  // such a buff is seen at the next step.
  walk_.dueFrom = INT64_MAX;
  for (AiBuff* b : m_setBuffList) walk_.Lower(b->getTickTime());
}

void AiBuffManager::onUpdateTimeOver(int64_t, AiBuff* buff, sNetUpdateBuffInfoT& info) {
  // Copied before delBuff, which gives the buff back. A DURATION_END buff was already copied when
  // its closing tick was applied.
  if (buff->getAbilitySubType() != SubType::DURATION_END) buff->copyToNetBuffInfo(m_pOwner, info.BuffInfoList.Add());
  delBuff(buff, &info.DelBuffList);
}

// One shared bit with any immunity blocks the effect: bits 4 against an immunity of 6 is refused,
// bits 1 is allowed.
bool AiBuffManager::isMezable(int32_t bits) const {
  if (m_setBuffListByMezImmunity.empty()) return true;
  for (AiBuff* b : m_setBuffListByMezImmunity)
    if ((bits & b->m_mezImmunValue) >= 1) return false;
  return true;
}

bool AiBuffManager::hasMezEffect(int64_t bits) const {
  for (AiBuff* b : m_setBuffListByMez)
    if (b->hasMezEffect(bits)) return true;
  return false;
}

bool AiBuffManager::hasEffect(int64_t bits) const {
  for (AiBuff* b : m_setBuffList)
    if (b->hasMezEffect(bits)) return true;
  return false;
}

AiBuff* AiBuffManager::getBuffByGroupIdx(int64_t group, int64_t abilityIdx) {
  if (group == 0) return nullptr;
  auto* inner = m_mapBuffListByGroup.Find(group);
  if (!inner) return nullptr;
  AiBuff** b = (*inner)->Find(abilityIdx);
  return b ? *b : nullptr;
}

AiBuff* AiBuffManager::getBuffByAbilityValueIdx(int64_t idx) {
  const AbilityValueRecord* r = FindAbilityValue(idx);
  if (!r) return nullptr;
  return getBuffByGroupIdx(r->getBuffGroupIdx(), idx);
}

void AiBuffManager::addEnemyHitCnt(int64_t charUid, bool isNormalAttack, AddDmgList& list, int32_t buffType) {
  // Only DEBUFF and BUFF have hit counters, and any other type leaves the list unchanged.
  const BuffSet* set = buffType == BuffType::DEBUFF ? &m_setHitCntByDebuff
                       : buffType == BuffType::BUFF ? &m_setHitCntByBuff
                                                    : nullptr;
  if (!set) return;
  for (AiBuff* b : *set) b->addEnemyHitCnt(charUid, isNormalAttack, list);
}

float AiBuffManager::getAbilityTypeValue_LINK_DMG_RATE() {
  AiBuff* b = m_pLinkDmgRateBuff;
  if (!b) return 1.0f;
  stLinkBuffGroupInfo* g = _linkBuffGroupManager->getLinkBuffGroupInfo(b->m_linkBuffGroupId);
  const int32_t n = g ? g->actorList.Count() : 0;
  if (n - 1 == 0) return 1.0f;
  // Grows with the other members of the group, up to double: a value of 10 in a group of 4 gives
  // 0.1 * 3 + 1 = 1.3.
  return FMin(((b->m_calcValue * 0.01f) * static_cast<float>(n - 1)) + 1.0f, 2.0f);
}

float AiBuffManager::getAbilityTypeValue_LINK_DMG_DE_RATE() {
  AiBuff* b = m_pLinkDmgDeRateBuff;
  if (!b) return 1.0f;
  // A value of 30 lets 0.7 of the damage through. The floor of 0.1 holds from 90 upward, so damage
  // is never cut to nothing or below.
  return FMax((b->m_calcValue * -0.01f) + 1.0f, 0.1f);
}

// Puts a link buff in its slot and its owner in the group. An id of 0 founds a group and is
// replaced by the new id; any other id joins that group.
void AiBuffManager::addLinkBuff(AiBuff* buff, int32_t& groupId) {
  if (!buff || !isLinkBuffType(buff->getAbilityType())) return;
  if (!createLinkBuffGroup(groupId)) return;
  if (buff->getAbilityType() == AbilityType::LINK_DMG_RATE)
    m_pLinkDmgRateBuff = buff;
  else
    m_pLinkDmgDeRateBuff = buff;
  buff->m_linkBuffGroupId = groupId;
}

bool AiBuffManager::createLinkBuffGroup(int32_t& groupId) {
  if (groupId != 0) {
    _linkBuffGroupManager->addActor(groupId, m_pOwner);
    return true;
  }
  groupId = _linkBuffGroupManager->createLinkBuffGroup(m_pOwner);
  // A 0 from the group manager means no group was made, and addLinkBuff then leaves the buff
  // unlinked.
  return groupId != 0;
}

void AiBuffManager::delLinkBuff(AiBuff* buff) {
  AiBuff** slot = nullptr;
  if (buff->getAbilityType() == AbilityType::LINK_DMG_DE_RATE)
    slot = &m_pLinkDmgDeRateBuff;
  else if (buff->getAbilityType() == AbilityType::LINK_DMG_RATE)
    slot = &m_pLinkDmgRateBuff;
  if (!slot || !*slot) return;
  // The id is read before the slot is emptied, since it is needed to take the owner out of the
  // group.
  const int32_t id = (*slot)->m_linkBuffGroupId;
  *slot = nullptr;
  if (id != 0) _linkBuffGroupManager->deleteActor(id, m_pOwner);
}

AiBuff* AiBuffManager::getLinkBuff(int32_t type) const {
  if (type == AbilityType::LINK_DMG_RATE) return m_pLinkDmgRateBuff;
  if (type == AbilityType::LINK_DMG_DE_RATE) return m_pLinkDmgDeRateBuff;
  return nullptr;
}

// Returns 0 when no such link buff runs, the same value that asks addLinkBuff for a new group.
int32_t AiBuffManager::getLinkBuffGroupId(int32_t type) const {
  AiBuff* b = getLinkBuff(type);
  return b ? b->m_linkBuffGroupId : 0;
}

}  // namespace AiArenaLib
