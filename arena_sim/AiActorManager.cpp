#include "arena_sim/AiActorManager.h"

#include "arena_sim/AiCharacter.h"
#include "arena_sim/AiMonster.h"

namespace AiArenaLib {

AiActorManager::AiActorManager(AiArena* arena, runtime::Random* random, eTeamSideType side, const ParamFamily& family,
                               AiObjectAreaManager* objManager, AiLinkBuffGroupManager* links,
                               const AiEventCallback* callback)
    : arena_(arena) {
  _attackList = family.AttackList;
  _defenseList = family.DefenseList;
  _utilityList = family.UtilityList;
  PetUid = family.PetUid;
  PetGrade = family.PetGrade;
  _config = family.Config;
  _listActor.reserve(16);
  _reserveActorList.reserve(8);
  orderScratch_.reserve(16);
  for (const ParamCharacter& p : family.Characters) {
    if (p.CharIdx == 0) continue;  // an empty slot
    owned_.push_back(std::make_unique<AiCharacter>(random, side, p, this, objManager, links, p.BuffList,
                                                   _config.StartHp, _config.StartSp, callback));
    _listActor.push_back(owned_.back().get());
  }
}

AiActorManager::~AiActorManager() = default;

AiMonster* AiActorManager::CreateMonster(runtime::Random* random, eTeamSideType side, const ParamCharacter& param,
                                         AiObjectAreaManager* objManager, AiLinkBuffGroupManager* links,
                                         std::shared_ptr<std::vector<sNetDBBuffInfoT>> startBuffs, float startHp,
                                         float startSp, const AiEventCallback* callback) {
  auto m = std::make_unique<AiMonster>(random, side, param, this, objManager, links, std::move(startBuffs), startHp,
                                       startSp, callback);
  AiMonster* raw = m.get();
  owned_.push_back(std::move(m));
  return raw;
}

void AiActorManager::Update(int64_t t, ActorList& ownList, ActorList& enemyList) {
  for (size_t i = 0; i < ownList.size(); ++i) ownList[i]->Update(t, ownList, enemyList);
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

void AiActorManager::ReserveSummon() {
  if (!_reserveActorList.empty()) {
    for (AiActor* a : _reserveActorList) _listActor.push_back(a);
    _reserveActorList.clear();
  }
  for (size_t i = 0; i < _listActor.size();) {
    if (_listActor[i]->isMonster() && _listActor[i]->isDead())
      _listActor.erase(_listActor.begin() + static_cast<std::ptrdiff_t>(i));
    else
      ++i;
  }
}

}  // namespace AiArenaLib
