#pragma once
// A skill effect left on the ground, owned by the actor it was placed for.
#include "arena_sim/AiActor.h"

namespace AiArenaLib {

class AiObjectArea final : public AiActor {
 public:
  AiSkill* _skill = nullptr;  // the manager's record of the skill, shared by the areas that fire it
  const SkillLevelRecord* _skillLevelRecord = nullptr;
  const AbilityValueRecord* _abilityValueRecord = nullptr;
  int64_t _startTicktime = 0;
  int64_t _tick = 0;
  int32_t _currTickCnt = 0;
  std::vector<AiActor*> _actorList;  // no rule adds to it
  int32_t _ownerActorId = 0;
  ActorList _targetList;

  AiObjectArea(runtime::Random* random, int32_t id, AiObjectAreaManager* manager, AiLinkBuffGroupManager* links,
               const AiEventCallback* callback);
  void initializeObjectArea();
  bool initObjectArea(int64_t playTicks, AiActor* owner, int64_t skillIdx, const SkillLevelRecord* level,
                      const AbilityValueRecord* r, Vec3 castPos);
  bool setOwnerStats(AiActor* owner);
  void Update(int64_t playTicks, ActorList& ownList, ActorList& enemyList) override;
  bool AreaIsDead() const;
  bool onDead() override;
  bool IsDead() { return const_cast<const AiObjectArea*>(this)->isDead() ? (onDead(), true) : false; }

 private:
  int32_t SubTypeOf() const { return _abilityValueRecord ? I(_abilityValueRecord->getAbilitySubType()) : 0; }
};

class AiObjectAreaManager {
 public:
  static constexpr int32_t SIZE = 100;
  AiObjectAreaManager(runtime::Random* random, AiLinkBuffGroupManager* links, const AiEventCallback* callback);
  bool InitObjectArea(int64_t playTicks, AiActor* owner, int64_t skillIdx, const SkillLevelRecord* level,
                      const AbilityValueRecord* r, Vec3 castPos);
  void Update(int64_t playTicks, ActorList& homeList, ActorList& awayList);
  void Reset();
  const std::vector<AiObjectArea*>& Active() const { return _objAreaList; }
  // The skill object areas fire for (skill index, level), made on first use.
  // Areas never read or set a cool-down, so one object serves them all.
  AiSkill* AreaSkill(int64_t skillIdx, int16_t level);
  // Makes at the start the skills of the areas the actors' own skills place.
  void PrepareAreaSkills(const std::vector<AiActor*>& actors);
  decltype(sNetCastSkillInfoT::TargetActerList)& CastTargets() { return _castTargets; }

 private:
  void Enqueue(AiObjectArea* a);
  AiObjectArea* Dequeue();
  std::vector<std::unique_ptr<AiObjectArea>> owned_;
  std::vector<AiObjectArea*> _que;
  size_t queHead_ = 0;
  std::vector<AiObjectArea*> _objAreaList;
  std::vector<std::unique_ptr<AiSkill>> skills_;
  decltype(sNetCastSkillInfoT::TargetActerList) _castTargets;
  AiLinkBuffGroupManager* _linkBUffGroupManager;
  runtime::Random* _random;
  const AiEventCallback* _onAiEvent;
  int32_t seq_ = 0;
};

}  // namespace AiArenaLib
