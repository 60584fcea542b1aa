#pragma once
// One team: its actors in update order, the summons waiting to join and the
// team-wide inputs.
#include <memory>
#include <vector>

#include "arena_sim/AiActor.h"

namespace AiArenaLib {

class AiArena;
class AiMonster;

class AiActorManager {
 public:
  AiActorManager(AiArena* arena, runtime::Random* random, eTeamSideType side, const ParamFamily& family,
                 AiObjectAreaManager* objManager, AiLinkBuffGroupManager* links, const AiEventCallback* callback);
  ~AiActorManager();

  void Update(int64_t playTicks, ActorList& ownList, ActorList& enemyList);
  void ApplyReserveActorsState();
  int32_t GetSurvivorCount() const;
  ActorList& GetActors() { return _listActor; }
  const ActorList& GetActors() const { return _listActor; }
  void AddSummon(AiMonster* monster);
  // Most steps neither bring in nor retire a summon: that test runs inline.
  void ReserveSummon() {
    if (!_reserveActorList.empty() || HasFallenSummon()) JoinAndRetireSummons();
  }
  AiMonster* CreateMonster(runtime::Random* random, eTeamSideType side, const ParamCharacter& param,
                           AiObjectAreaManager* objManager, AiLinkBuffGroupManager* links,
                           std::shared_ptr<std::vector<sNetDBBuffInfoT>> startBuffs, float startHp, float startSp,
                           const AiEventCallback* callback);
  AiArena* Arena() const { return arena_; }
  ActorList& OrderScratch() { return orderScratch_; }
  // The input record of the next summon, refilled for each one.
  ParamCharacter& SummonParam() { return summonParam_; }
  std::vector<AiMonster*>& SummonScratch() { return summonScratch_; }
  // An empty summon list for an actor's first summon, made ahead when the
  // team's skills summon.
  std::unique_ptr<std::vector<AiMonster*>> NewSummonList();
  // Monsters that have left the team, oldest first.
  const std::vector<AiMonster*>& Retired() const { return retired_; }
  // Summons built in the storage of a retired monster so far.
  int32_t RebuiltSummons() const { return rebuilt_; }
  // Whether summons reuse retired monsters (on unless a test compares).
  static void ReuseRetiredMonsters(bool on) { s_reuseRetired = on; }

  int64_t PetUid = 0;
  int32_t PetGrade = 0;
  std::vector<sNetFamilyAbilityInfoT> _attackList, _defenseList, _utilityList;
  stConfig _config;

 private:
  AiArena* arena_;
  ActorList _listActor;
  ActorList _reserveActorList;
  bool HasFallenSummon() const {
    for (const AiActor* a : _listActor)
      if (a->isMonster() && a->isDead()) return true;
    return false;
  }
  void JoinAndRetireSummons();
  // A retired monster that nothing in the battle points to any more, taken
  // out of the retired list, or null.
  AiMonster* TakeUnreferencedRetired();
  void MakeSummonStock(runtime::Random* random, eTeamSideType side, AiObjectAreaManager* objManager,
                       AiLinkBuffGroupManager* links, const AiEventCallback* callback);
  bool IsReferenced(const AiMonster* m) const;
  void ForgetDistances(const AiMonster* m);

  std::vector<std::unique_ptr<AiActor>> owned_;  // every actor of the team, alive or gone
  ActorList orderScratch_;
  AiObjectAreaManager* objManager_;
  AiLinkBuffGroupManager* links_;
  std::vector<AiMonster*> retired_;
  ParamCharacter summonParam_;
  std::vector<AiMonster*> summonScratch_;
  int32_t rebuilt_ = 0;
  std::vector<std::unique_ptr<std::vector<AiMonster*>>> spareSummonLists_;
  static bool s_reuseRetired;
};

}  // namespace AiArenaLib
