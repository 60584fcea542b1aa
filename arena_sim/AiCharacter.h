/*
 * Declares the hero form of AiActor, which answers most actor queries straight from its character
 * and stance records or from BuffManager. Those record pointers are set in the constructor, so the
 * inline getters use them without a null check. Skill choice, control immunity and equipment sums
 * are worked out in the source file.
 */
#pragma once
// A hero of a team.
#include "arena_sim/AiActor.h"
#include "arena_sim/AiInventoryEquip.h"

namespace AiArenaLib {

class AiCharacter final : public AiActor {
 public:
  // Owned here; getEquipItems lends out a plain pointer that must not outlive the character.
  std::unique_ptr<AiInventoryEquip> _equipItems;
  // Work space of getEquipAllAbilityList: pieces per set index, the set bonuses reached.
  std::vector<std::pair<int64_t, int32_t>> _setIdxList;
  std::vector<AiItemObject::stItemSetEffctKeyData> _effectList;

  AiCharacter(runtime::Random* random, eTeamSideType side, const ParamCharacter& param, AiActorManager* manager,
              AiObjectAreaManager* objManager, AiLinkBuffGroupManager* links,
              std::shared_ptr<std::vector<sNetDBBuffInfoT>> startBuffs, float startHp, float startSp,
              const AiEventCallback* callback);

  int32_t getActorId() const override { return static_cast<int32_t>(CharacterBasicRecord_->CHARACTER_INDEX); }
  void initialize(std::shared_ptr<std::vector<sNetDBBuffInfoT>> startBuffs) override;
  bool useNextSkill(AiSkill*, bool) override { return true; }
  // Widened to 64 bits before multiplying: a record value of 300000 gives 3000000000, which int32
  // could not hold.
  int64_t getKnockbackGetupTime() const override {
    return static_cast<int64_t>(StanceBasicRecord_->KNOCKBACK_GETUP_TIME) * 10000;
  }
  // Only the buff manager is set up again here; skills and equipment stay as they were built.
  void onInitAfterDead() override { BuffManager->initialize(); }
  bool IsMoveable(int64_t) override { return !isDead() && !BuffManager->isMezDontMove(); }
  bool IsMezable(int32_t abilityType) override;
  float getCollisionCircle() const override { return CharacterBasicRecord_->COLLISION_CIRCLE; }
  int32_t getCurrJobType() const override { return I(CharacterBasicRecord_->JOB_TYPE); }
  // Stores the value as given, without the death and immunity tests of calcCurrReinHp.
  void setCurrReinHp(int32_t v) override { ReinHp = v; }
  int32_t calcCurrReinHp(int32_t change, bool isRegen) override;
  bool SelectSkill(int64_t playTicks, AiSkill*& skill) override;
  bool SelectSkill(int64_t playTicks, AiActor*& target, AiSkill*& skill, ActorList& ownList) override;
  bool IsCastAble(int64_t playTicks, int32_t attackType, AiSkill* skill) override;
  int32_t ComboCnt(const SkillBasicRecord* basic) override;
  AiInventoryEquip* getEquipItems() override { return _equipItems.get(); }
  int32_t getEquipAbilityValue(int32_t includeKind, int32_t type) override {
    return _equipItems ? _equipItems->getEquipAbilityValue(includeKind, type) : 0;
  }
  void getEquipAllAbilityList(std::vector<std::pair<int32_t, int32_t>>& map) override;

 private:
  // The test shared by both SelectSkill forms, so a change here affects selection with and without
  // a target.
  bool Qualifies(int64_t t, AiSkill* s) const;
};

}  // namespace AiArenaLib
