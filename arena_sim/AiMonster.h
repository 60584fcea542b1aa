/*
 * Declares the summoned monster, which answers many of the actor's queries straight from its table
 * record instead of keeping copies. The constructor sets the record pointer, while the summoner
 * supplies the owner and the expiry afterwards.
 */
#pragma once
// A monster; in the arena always a summon of another actor.
#include "arena_sim/AiActor.h"

namespace AiArenaLib {

class AiMonster final : public AiActor {
 public:
  // Counts the calls to SetSummonPosition, each worth 70 degrees; it does not hold an angle.
  int32_t _summonAngle = 0;
  // An absolute play tick, not a duration; 0 means the monster has no time limit.
  int64_t m_summonSurvivalTime = 0;

  AiMonster(runtime::Random* random, eTeamSideType side, const ParamCharacter& param, AiActorManager* manager,
            AiObjectAreaManager* objManager, AiLinkBuffGroupManager* links,
            std::shared_ptr<std::vector<sNetDBBuffInfoT>> startBuffs, float startHp, float startSp,
            const AiEventCallback* callback, ActorStorage* storage = nullptr);

  AiMonster* GetMonster() override { return this; }
  int32_t getActorId() const override { return static_cast<int32_t>(MonsterBasicRecord_->MONSTER_INDEX); }
  void SetOwner(AiActor* owner) { Owner = owner; }
  bool IsSummoned() const override { return Owner != nullptr; }
  bool IsTotem() const override { return MonsterBasicRecord_->WALK_SPEED == 0.0f; }
  bool IsSuicideBombing() const { return MonsterBasicRecord_->IS_SUICIDE_BOMBING; }
  int64_t getKnockbackGetupTime() const override {
    // The cast comes before the multiplication, so the product is formed in 64 bits. A table value
    // of 500 gives 5000000.
    return static_cast<int64_t>(MonsterBasicRecord_->KNOCKBACK_GETUP_TIME) * 10000;
  }
  bool IsMoveable(int64_t playTicks) override;
  bool IsMezable(int32_t abilityType) override;
  // Takes the immunity bits themselves and does not test for death, unlike IsMezable, which takes
  // an ability type.
  bool isMezable(int32_t bits) const { return (bits & MonsterBasicRecord_->MEZ_IMMUNITY) == 0; }
  bool IsApplyBeneficailEffects() const override;
  float getJobDamageRate(int32_t job) const override;
  float getCollisionCircle() const override { return MonsterBasicRecord_->COLLISION_CIRCLE; }
  bool useNextSkill(AiSkill*, bool) override { return false; }
  bool SelectSkill(int64_t playTicks, AiActor*& target, AiSkill*& skill, ActorList& ownList) override;
  bool IsCastAble(int64_t playTicks, int32_t, AiSkill* skill) override { return !skill->IsCooltime(playTicks); }
  void Update(int64_t playTicks, ActorList& ownList, ActorList& enemyList) override;
  bool onDead() override;
  void OnSuicide();
  void SetSurvivalTime(int64_t expiry) { m_summonSurvivalTime = expiry; }
  // The comparison is strict: an expiry of 1500 is not yet over at tick 1500, but is at 1501.
  bool IsSummonSurvivalTime(int64_t t) const { return m_summonSurvivalTime != 0 && m_summonSurvivalTime < t; }
  void SetSummonPosition(Vec3 summonerPos);
};

}  // namespace AiArenaLib
