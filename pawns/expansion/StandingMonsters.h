#pragma once
// Template scripts with behaviour of their own: the generic boss (a second
// preparation pass after the template's), the stationary towers (a basic
// attack that fires and drops back to idle; the guild-battle tower's index
// and colour come from the world's tower director) and the guild-battle
// nexus, which stages nothing.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "pawns/expansion/MonsterPawnExpansion_Template.h"

namespace VORN {

class MonsterPawnExpansion_BossMonster : public MonsterPawnExpansion_Template {
  VORN_ENGINE_TYPE(MonsterPawnExpansion_BossMonster, MonsterPawnExpansion_Template)

 public:
  MonsterPawnExpansion_BossMonster();
  void Setup(IExpansionMonsterPawn* pawn) override;
  void OnAttack(int64_t skillIndex, const engine::Vector3& startSkillPos, float startSkillDir,
                const engine::Vector3& endSkillPos, float endSkillDir, int16_t atkMotionNo, int16_t attackCount,
                int32_t targetPawnId) override;
  // Sorts the boss's own skills by attack type; nothing reads the result.
  void SkillAttackIndexSetup();
  const std::vector<int64_t>& BasicAttackList() const { return Basic_AttackList; }
  const std::vector<int64_t>& SkillAttackList() const { return Skill_AttackList; }

 private:
  std::vector<int64_t> Basic_AttackList;
  std::vector<int64_t> Skill_AttackList;
  std::vector<std::pair<int64_t, std::vector<SkillRecord>>> groupSkillList;
};

// The towers' shared stage: the attack effect, then idle out of fight mode.
class MonsterPawnExpansion_Stationary : public MonsterPawnExpansion_Template {
  VORN_ENGINE_TYPE(MonsterPawnExpansion_Stationary, MonsterPawnExpansion_Template)

 public:
  void Setup(IExpansionMonsterPawn* pawn) override;

 protected:
  void OnBasicAttack(int32_t n) override;
  virtual std::string BasicAttackFxName();
};

class MonsterPawnExpansion_GARGOYLE_L_01 final : public MonsterPawnExpansion_Stationary {
  VORN_ENGINE_TYPE(MonsterPawnExpansion_GARGOYLE_L_01, MonsterPawnExpansion_Stationary)

 public:
  MonsterPawnExpansion_GARGOYLE_L_01();
};

class MonsterPawnExpansion_GuildBattleTower final : public MonsterPawnExpansion_Stationary {
  VORN_ENGINE_TYPE(MonsterPawnExpansion_GuildBattleTower, MonsterPawnExpansion_Stationary)

 public:
  static constexpr int64_t kRedTeamSkillIdx = 3600100010;
  static constexpr int64_t kBlueTeamSkillIdx = 3600100020;

  MonsterPawnExpansion_GuildBattleTower();
  // Editor values of the tower's template.
  std::string _FxName_Blue;
  std::string _FxName_Red;
  void SetBasicAttackIdx(int64_t basicAttackIdx);
  int64_t IDX_BASIC_ATTACK_1() const override { return BasicAttackSkilIdx; }
  const std::string& FxName() const { return _FxName; }

 protected:
  std::string BasicAttackFxName() override;

 private:
  int64_t BasicAttackSkilIdx = 0;
  std::string _FxName;
};

class MonsterPawnExpansion_GuildBattleNexus final : public MonsterPawnExpansion {
  VORN_ENGINE_TYPE(MonsterPawnExpansion_GuildBattleNexus, MonsterPawnExpansion)

 public:
  void Setup(IExpansionMonsterPawn* pawn) override;

 protected:
  std::string_view ClassName() const override { return "MonsterPawnExpansion_GuildBattleNexus"; }
};

}  // namespace VORN
