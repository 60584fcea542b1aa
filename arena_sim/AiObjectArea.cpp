/*
 * Runs the areas that skills leave on the ground, from a pool made at the start. InitObjectArea
 * takes an area from the queue, binds it to its owner and table records and puts it on the active
 * list. Update then moves each active area on, and a TICK area fires its skill at intervals until
 * its count is used up. Dead areas are wiped and queued again. Skill objects and the cast target
 * list belong to the manager and are shared by the areas.
 */
#include "arena_sim/AiObjectArea.h"

namespace AiArenaLib {

AiObjectArea::AiObjectArea(runtime::Random* random, int32_t id, AiObjectAreaManager* manager,
                           AiLinkBuffGroupManager* links, const AiEventCallback* callback)
    : AiActor(random, id, nullptr, manager, links, callback) {
  kind_ = Kind::ObjectArea;
  _targetList.reserve(8);
  _recycleVectorList1.reserve(4);
  _recycleVectorList2.reserve(4);
}

void AiObjectArea::initializeObjectArea() {
  Owner = nullptr;
  _ownerActorId = 0;
  _skillLevelRecord = nullptr;
  _abilityValueRecord = nullptr;
  _currTickCnt = 0;
  // Zero marks the area as idle, and Update returns at once on it.
  _startTicktime = 0;
  _tick = 0;
  ActorStateType = eNetActorStateType::NONE;
  Position = {};
  _actorList.clear();
  // Nothing reads a free area's stats (placing it sets them first); letting
  // go of the owner's object lets a retired summon rebuild it in place.
  Stats_.reset();
}

// Lends the owner's stats to the area. As the pointer is shared, later changes to those stats
// count for the area too, and the object outlives the owner's own reference. Owners that are
// neither character nor monster are refused.
bool AiObjectArea::setOwnerStats(AiActor* owner) {
  if (!owner->isCharacter() && !owner->isMonster()) return false;
  Stats_ = owner->Stats_;  // the owner's store itself
  return true;
}

bool AiObjectArea::initObjectArea(int64_t t, AiActor* owner, int64_t skillIdx, const SkillLevelRecord* level,
                                  const AbilityValueRecord* r, Vec3 castPos) {
  // Tested before any other field is written, so a refusal leaves the area unbound.
  if (!setOwnerStats(owner)) return false;
  Owner = owner;
  _skillLevelRecord = level;
  _abilityValueRecord = r;
  _ownerActorId = owner->ActorId;
  Position = castPos;
  // The first two ability values name the skill the area fires and its level. The skillIdx
  // parameter is the skill that placed the area and goes just into the Appear event.
  const int64_t skillIdx2 = r->ABILITY_TYPE_VALUE_01;
  const int16_t level2 = static_cast<int16_t>(r->ABILITY_TYPE_VALUE_02);
  _skill = _objManager->AreaSkill(skillIdx2, level2);
  TeamSide = owner->TeamSide;
  const int32_t st = SubTypeOf();
  if (st == SubType::DURATION) {
    // For a DURATION area this field holds the last tick of its life; for a TICK area it holds the
    // next firing time.
    _startTicktime = t + r->ABILITY_TYPE_VALUE_05;  // play ticks, not multiplied
  } else if (st == SubType::TICK) {
    _startTicktime = t;
    // The total time is split over the number of firings: 3000 over 3 firings gives 1000, times
    // 10000 is 10000000 ticks. A count of 0 skips the division, and AreaIsDead then ends the area
    // before it fires.
    _tick = r->ABILITY_TYPE_VALUE_04 == 0 ? 0 : (r->ABILITY_TYPE_VALUE_05 / r->ABILITY_TYPE_VALUE_04) * 10000;
  }
  if (HasListener()) {
    _aeAppear.From(t, this, 0, _ownerActorId, skillIdx);
    Raise(eAiEventState::Appear, &_aeAppear);
  }
  return true;
}

// The cast is unchecked, so this must be reached only for an actor that is an area.
bool AiActor::isAreaDead() const { return static_cast<const AiObjectArea*>(this)->AreaIsDead(); }

// A DURATION area still lives at its end tick and is dead one tick later. A TICK area is dead once
// it has fired as often as its fourth ability value says.
bool AiObjectArea::AreaIsDead() const {
  const int32_t st = SubTypeOf();
  if (st == SubType::DURATION) return !(_startTicktime >= _curTick);
  if (st == SubType::TICK) return !(_currTickCnt < _abilityValueRecord->ABILITY_TYPE_VALUE_04);
  return false;
}

bool AiObjectArea::onDead() {
  eNetActorStateReserveType = eNetActorStateType::DEATH;
  if (Owner && HasListener()) {
    _aeDisappear.From(_curTick, this);
    Raise(eAiEventState::Disappear, &_aeDisappear);
  }
  return true;
}

void AiObjectArea::Update(int64_t t, ActorList& ownList, ActorList& enemyList) {
  // Set first because AreaIsDead compares the end time with _curTick.
  _curTick = t;
  if (_startTicktime == 0) return;
  // isDead runs the death itself when it answers true.
  if (IsDead()) {
    onDead();
    return;
  }
  if (SubTypeOf() != SubType::TICK) return;
  if (t < _startTicktime) return;
  // The next firing counts from the actual tick, so a late update shifts the later firings instead
  // of making up for lost ones. The first firing is due at the tick of placement.
  _startTicktime = t + _tick;
  _currTickCnt += 1;
  _targetList.clear();
  // Targets are gathered anew for each firing, so an actor that walks in later can be hit and one
  // that has left is spared.
  GetTargetWhenSkillFire(_targetList, _skill, this, Position, ownList, enemyList);
  // The cast record's target list lives in the manager while the area fires:
  // one storage for all areas, since a receiver copies a record during its
  // event and a firing starts by emptying the list.
  auto& targets = _aeSkillCast.CastInfo.TargetActerList;
  std::swap(targets, _objManager->CastTargets());
  onApplySkill(t, _targetList, _skill, Position, 1, 1);
  // Hands the storage back, with any capacity it gained, for the next area that fires.
  std::swap(targets, _objManager->CastTargets());
}

AiObjectAreaManager::AiObjectAreaManager(runtime::Random* random, AiLinkBuffGroupManager* links,
                                         const AiEventCallback* callback)
    : _linkBUffGroupManager(links), _random(random), _onAiEvent(callback) {
  _castTargets.Reserve(8);
  for (size_t i = 0; i < 8; ++i) {
    _castTargets[i].AddBuffList.Reserve(4);
    _castTargets[i].DelBuffList.Reserve(4);
  }
  // Used entries stay at the front of the queue until it is compacted, hence more room than there
  // are areas.
  _que.reserve(SIZE * 2);
  _objAreaList.reserve(SIZE);
  // Ids run from -1 down to -100, and areas made later go on from -101.
  for (int32_t id = -1; id >= -SIZE; --id) {
    seq_ = id;
    owned_.push_back(std::make_unique<AiObjectArea>(random, id, this, links, callback));
    owned_.back()->initializeObjectArea();
    Enqueue(owned_.back().get());
  }
}

// The objects sit behind unique_ptr, so a returned pointer stays valid when skills_ grows.
AiSkill* AiObjectAreaManager::AreaSkill(int64_t skillIdx, int16_t level) {
  for (const auto& s : skills_)
    if (s->SkillIdx == skillIdx && s->SkillLevel == level) return s.get();
  skills_.push_back(std::make_unique<AiSkill>(skillIdx, level, eSkillOrderType::Third, 0.0f));
  return skills_.back().get();
}

void AiObjectAreaManager::PrepareAreaSkills(const std::vector<AiActor*>& actors) {
  skills_.reserve(16);
  auto scan = [this](const AiSkill* s) {
    if (!s) return;
    for (const AbilityValueRecord* r : s->SkillAbilityValueRecords) {
      if (I(r->getAbilityType()) != AbilityType::AREA) continue;
      const int16_t level = static_cast<int16_t>(r->ABILITY_TYPE_VALUE_02);
      if (!FindSkillLevel(r->ABILITY_TYPE_VALUE_01, level)) continue;  // a data fault shows when it is placed
      // A skill that cannot be built is left out here, since the constructor throws before
      // anything is stored. The error comes up again when the area is placed.
      try {
        AreaSkill(r->ABILITY_TYPE_VALUE_01, level);
      } catch (const std::exception&) {
      }
    }
  };
  for (const AiActor* a : actors) {
    for (const auto& s : a->Skills) scan(s.get());
    scan(a->_passiveSkill.get());
  }
}

// The queue is a vector with a head index. Once all entries are used it starts over from the front
// and keeps its capacity.
void AiObjectAreaManager::Enqueue(AiObjectArea* a) {
  if (queHead_ > 0 && queHead_ == _que.size()) {
    _que.clear();
    queHead_ = 0;
  }
  _que.push_back(a);
}

AiObjectArea* AiObjectAreaManager::Dequeue() {
  if (queHead_ >= _que.size()) return nullptr;
  AiObjectArea* a = _que[queHead_++];
  // Compacts when more than 256 entries, and over half of the vector, are used: head 257 of 400
  // erases 257 and leaves 143. This spares a shift of the vector on each call.
  if (queHead_ > 256 && queHead_ * 2 > _que.size()) {
    _que.erase(_que.begin(), _que.begin() + static_cast<std::ptrdiff_t>(queHead_));
    queHead_ = 0;
  }
  return a;
}

bool AiObjectAreaManager::InitObjectArea(int64_t t, AiActor* owner, int64_t skillIdx, const SkillLevelRecord* level,
                                         const AbilityValueRecord* r, Vec3 castPos) {
  AiObjectArea* a = Dequeue();
  // An empty queue is no reason to refuse an area; the pool grows by one.
  if (!a) {
    seq_ -= 1;
    owned_.push_back(std::make_unique<AiObjectArea>(_random, seq_, this, _linkBUffGroupManager, _onAiEvent));
    a = owned_.back().get();
  }
  // An area refused by its owner is dropped, as the battle rules do.
  if (!a->initObjectArea(t, owner, skillIdx, level, r, castPos)) return false;
  _objAreaList.push_back(a);
  return true;
}

void AiObjectAreaManager::Update(int64_t t, ActorList& homeList, ActorList& awayList) {
  for (size_t i = 0; i < _objAreaList.size();) {
    AiObjectArea* a = _objAreaList[i];
    if (a->TeamSide == eTeamSideType::Home)
      a->Update(t, homeList, awayList);
    else
      a->Update(t, awayList, homeList);
    if (a->IsDead()) {
      // The next area slides into slot i, so the index stays where it is.
      _objAreaList.erase(_objAreaList.begin() + static_cast<std::ptrdiff_t>(i));
      a->initializeObjectArea();
      Enqueue(a);
    } else {
      ++i;
    }
  }
}

// Takes the active areas back without running onDead, so no Disappear event is raised.
void AiObjectAreaManager::Reset() {
  while (!_objAreaList.empty()) {
    AiObjectArea* a = _objAreaList.front();
    _objAreaList.erase(_objAreaList.begin());
    a->initializeObjectArea();
    Enqueue(a);
  }
}

}  // namespace AiArenaLib
