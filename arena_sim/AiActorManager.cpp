#include "arena_sim/AiActorManager.h"

#include <algorithm>
#include <memory>
#include <type_traits>

#include "arena_sim/AiArena.h"
#include "arena_sim/AiCharacter.h"
#include "arena_sim/AiLinkBuffGroupManager.h"
#include "arena_sim/AiMonster.h"
#include "arena_sim/AiObjectAreaManager.h"

namespace AiArenaLib {

bool AiActorManager::s_reuseRetired = true;

AiActorManager::AiActorManager(AiArena* arena, runtime::Random* random, eTeamSideType side, const ParamFamily& family,
                               AiObjectAreaManager* objManager, AiLinkBuffGroupManager* links,
                               const AiEventCallback* callback)
    : arena_(arena), objManager_(objManager), links_(links) {
  _attackList = family.AttackList;
  _defenseList = family.DefenseList;
  _utilityList = family.UtilityList;
  PetUid = family.PetUid;
  PetGrade = family.PetGrade;
  _config = family.Config;
  _listActor.reserve(16);
  _reserveActorList.reserve(8);
  orderScratch_.reserve(16);
  owned_.reserve(32);
  retired_.reserve(16);
  summonScratch_.reserve(DefineAi::SUMMON_MAX_COUNT);
  for (const ParamCharacter& p : family.Characters) {
    if (p.CharIdx == 0) continue;  // an empty slot
    owned_.push_back(std::make_unique<AiCharacter>(random, side, p, this, objManager, links, p.BuffList,
                                                   _config.StartHp, _config.StartSp, callback));
    _listActor.push_back(owned_.back().get());
    ActorStorage::Reserve(*owned_.back());
  }
  MakeSummonStock(random, side, objManager, links, callback);
}

namespace {

// The most summons a character keeps at once by its own skills, and the
// monster they summon.
int32_t SummonCap(const AiActor& a, int64_t& monsterIdx) {
  int32_t cap = 0;
  auto scan = [&](const AiSkill* s) {
    if (!s) return;
    for (const AbilityValueRecord* r : s->SkillAbilityValueRecords)
      if (I(r->getAbilityType()) == AbilityType::SUMMON_MONSTER && r->ABILITY_TYPE_VALUE_03 > cap) {
        cap = static_cast<int32_t>(std::min<int64_t>(r->ABILITY_TYPE_VALUE_03, DefineAi::SUMMON_MAX_COUNT * 2));
        monsterIdx = r->ABILITY_TYPE_VALUE_01;
      }
  };
  for (const auto& s : a.Skills) scan(s.get());
  scan(a._passiveSkill.get());
  return cap;
}

}  // namespace

void AiActorManager::MakeSummonStock(runtime::Random* random, eTeamSideType side, AiObjectAreaManager* objManager,
                                     AiLinkBuffGroupManager* links, const AiEventCallback* callback) {
  // Monsters made now only for their storage: they start retired, so the
  // summons of the battle are built in them (one more per summoner for a
  // summon that is gone but still pointed to).
  int32_t count = 0;
  int64_t monsterIdx = 0;
  for (const AiActor* a : _listActor) {
    int64_t idx = 0;
    if (const int32_t cap = SummonCap(*a, idx); cap > 0) {
      count += cap + 1;
      monsterIdx = idx;
    }
  }
  if (count == 0) return;
  for (const AiActor* a : _listActor) {
    int64_t idx = 0;
    if (SummonCap(*a, idx) > 0) {
      auto list = std::make_unique<std::vector<AiMonster*>>();
      list->reserve(DefineAi::SUMMON_MAX_COUNT * 2);
      spareSummonLists_.push_back(std::move(list));
    }
  }
  if (!TableManager::monsterBasicTable()->ContainsKey(monsterIdx)) return;
  ParamCharacter p;
  p.CharIdx = monsterIdx;
  p.Lv = 1;
  p.Stats->assign(eNetStatType::COUNT, 0.0f);  // its own: building a monster floors its stat array
  retired_.reserve(static_cast<size_t>(count) + retired_.size());
  for (int32_t i = 0; i < count; ++i) {
    try {
      auto m = std::make_unique<AiMonster>(random, side, p, this, objManager, links, nullptr, 0.0f, 0.0f, callback);
      ActorStorage::Reserve(*m);
      retired_.push_back(m.get());
      owned_.push_back(std::move(m));
    } catch (const std::exception&) {
      return;  // a data fault of the monster's records shows when it is really summoned
    }
  }
}

AiActorManager::~AiActorManager() = default;

AiMonster* AiActorManager::CreateMonster(runtime::Random* random, eTeamSideType side, const ParamCharacter& param,
                                         AiObjectAreaManager* objManager, AiLinkBuffGroupManager* links,
                                         std::shared_ptr<std::vector<sNetDBBuffInfoT>> startBuffs, float startHp,
                                         float startSp, const AiEventCallback* callback) {
  if (AiMonster* m = s_reuseRetired ? TakeUnreferencedRetired() : nullptr) {
    // Built again at the same address: nothing points to the old monster, and
    // the new one starts from a new monster's values with the old storage.
    ForgetDistances(m);
    ActorStorage storage;
    storage.TakeFrom(*m);
    std::destroy_at(m);
    try {
      std::construct_at(m, random, side, param, this, objManager, links, std::move(startBuffs), startHp, startSp,
                        callback, &storage);
    } catch (...) {
      // The object is gone; its slot must not destroy it again.
      for (auto& a : owned_)
        if (a.get() == m) {
          a.release();
          ::operator delete(static_cast<void*>(m));
        }
      std::erase(owned_, nullptr);
      throw;
    }
    ++rebuilt_;
    return m;
  }
  auto m = std::make_unique<AiMonster>(random, side, param, this, objManager, links, std::move(startBuffs), startHp,
                                       startSp, callback);
  AiMonster* raw = m.get();
  owned_.push_back(std::move(m));
  return raw;
}

void AiActorManager::ForgetDistances(const AiMonster* m) {
  // The opposing actors keep a distance for every id they have met. Once no
  // other actor of the battle has the retired monster's id and nothing
  // points to it, nobody can ask for that id again: drop it, so the tables
  // only hold the actors still around.
  const AiActorManager* teams[2] = {this, nullptr};
  if (arena_) teams[1] = arena_->HomeActorManager() == this ? arena_->AwayActorManager() : arena_->HomeActorManager();
  for (const AiActorManager* team : teams)
    if (team)
      for (const auto& a : team->owned_)
        if (a.get() != m && a->ActorId == m->ActorId) return;
  for (const AiActorManager* team : teams)
    if (team)
      for (const auto& a : team->owned_) a->_distanceFromEnemys.Erase(m->ActorId);
}

std::unique_ptr<std::vector<AiMonster*>> AiActorManager::NewSummonList() {
  if (spareSummonLists_.empty()) return std::make_unique<std::vector<AiMonster*>>();
  auto list = std::move(spareSummonLists_.back());
  spareSummonLists_.pop_back();
  return list;
}

AiMonster* AiActorManager::TakeUnreferencedRetired() {
  for (auto it = retired_.begin(); it != retired_.end(); ++it) {
    if (IsReferenced(*it)) continue;
    AiMonster* m = *it;
    retired_.erase(it);
    return m;
  }
  return nullptr;
}

bool AiActorManager::IsReferenced(const AiMonster* m) const {
  auto lists = [m](const AiActor* a) {
    return a->_summonList && std::find(a->_summonList->begin(), a->_summonList->end(), m) != a->_summonList->end();
  };
  auto points = [m, &lists](const AiActor* a) {
    return a != m && (a->_targetActor == m || a->Owner == m || lists(a));
  };
  const AiActorManager* teams[2] = {this, nullptr};
  if (arena_) teams[1] = arena_->HomeActorManager() == this ? arena_->AwayActorManager() : arena_->HomeActorManager();
  for (const AiActorManager* team : teams) {
    if (!team) continue;
    for (const AiActor* a : team->_listActor)
      if (a == m || points(a)) return true;
    for (const AiActor* a : team->_reserveActorList)
      if (a == m || points(a)) return true;
    // A retired monster never acts again, so its target is never read; it
    // may still be reached through a summon list, which reads its owner.
    for (const AiActor* a : team->retired_)
      if (a != m && (a->Owner == m || lists(a))) return true;
  }
  if (objManager_)
    for (const AiObjectArea* a : objManager_->Active())
      if (points(a)) return true;
  if (links_)
    for (auto e : links_->m_linkSkillList)
      if (e.value->actorList.Contains(const_cast<AiMonster*>(m))) return true;
  return false;
}

// A hero's update is the actor's step, taken into the team's loop below.
static_assert(std::is_same_v<decltype(&AiCharacter::Update), decltype(&AiActor::Update)>,
              "AiCharacter has an Update of its own: the team's loop must call it");

void AiActorManager::Update(int64_t t, ActorList& ownList, ActorList& enemyList) {
  // Called by kind, not through the virtual table: in a team of heroes and
  // summons the indirect jump is often mispredicted.
  for (size_t i = 0; i < ownList.size(); ++i) {
    AiActor* a = ownList[i];
    switch (a->kind()) {
      case AiActor::Kind::Character:
        a->Step(t, ownList, enemyList);
        break;
      case AiActor::Kind::Monster:
        static_cast<AiMonster*>(a)->Update(t, ownList, enemyList);
        break;
      default:
        a->Update(t, ownList, enemyList);
        break;
    }
  }
}

void AiActorManager::ApplyReserveActorsState() {
  for (AiActor* a : _listActor) a->ApplyReserveActorState();
}

int32_t AiActorManager::GetSurvivorCount() const {
  int32_t n = 0;
  for (const AiActor* a : _listActor)
    if (a->isCharacter() && !a->isDead() && !a->IsDeadReserve()) ++n;
  return n;
}

void AiActorManager::AddSummon(AiMonster* monster) { _reserveActorList.push_back(monster); }

void AiActorManager::JoinAndRetireSummons() {
  if (!_reserveActorList.empty()) {
    for (AiActor* a : _reserveActorList) _listActor.push_back(a);
    _reserveActorList.clear();
  }
  for (size_t i = 0; i < _listActor.size();) {
    if (_listActor[i]->isMonster() && _listActor[i]->isDead()) {
      retired_.push_back(_listActor[i]->GetMonster());
      _listActor.erase(_listActor.begin() + static_cast<std::ptrdiff_t>(i));
    } else
      ++i;
  }
}

}  // namespace AiArenaLib
