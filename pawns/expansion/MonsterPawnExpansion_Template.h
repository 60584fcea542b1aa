#pragma once
// The configurable monster script: two basic attacks and up to five skills
// staged as chains of animation stages, all read from a TemplateSpec. Its
// own behaviour is the default spec; a configured class is the same
// interpreter with its own spec.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "pawns/expansion/TemplateSpec.h"
#include "pawns/kinds/PawnExpansion.h"

namespace VORN {

class MonsterPawnExpansion_Template : public MonsterPawnExpansion {
  VORN_ENGINE_TYPE(MonsterPawnExpansion_Template, MonsterPawnExpansion)

 public:
  // A stage with its state-name hash and event, made once per spec.
  struct CompiledStage {
    int32_t hash = 0;
    eStateEventType event{};
    const expansion::Stage* stage = nullptr;
  };
  struct CompiledSpec {
    std::array<std::vector<CompiledStage>, 5> chains;
    std::array<int32_t, 3> basicHashes{};
    std::array<std::vector<CompiledStage>, 3> basics;
    std::array<FxData, kStateEventCount> fx;
  };

  MonsterPawnExpansion_Template();
  // The spec lives for the process (compiled in); set before Setup.
  void SetSpec(const expansion::TemplateSpec* spec);
  const expansion::TemplateSpec& Spec() const { return *_spec; }
  static const expansion::TemplateSpec& DefaultSpec();
  static const CompiledSpec& Compile(const expansion::TemplateSpec& spec);
  // Uncached, for a spec a script builds for itself.
  static void CompileInto(const expansion::TemplateSpec& spec, CompiledSpec& out);

  // The configuration: the indexes staged as basic attacks and skills (0: none) and the skills used.
  virtual int64_t IDX_BASIC_ATTACK_1() const { return _spec->basic[0]; }
  int64_t IDX_BASIC_ATTACK_2() const { return _spec->basic[1]; }
  int64_t IDX_SKILL_ATTACK_1() const { return _spec->skill[0]; }
  int64_t IDX_SKILL_ATTACK_2() const { return _spec->skill[1]; }
  int64_t IDX_SKILL_ATTACK_3() const { return _spec->skill[2]; }
  int64_t IDX_SKILL_ATTACK_4() const { return _spec->skill[3]; }
  int64_t IDX_SKILL_ATTACK_5() const { return _spec->skill[4]; }
  bool IsUseSkill01() const { return _spec->use[0]; }
  bool IsUseSkill02() const { return _spec->use[1]; }
  bool IsUseSkill03() const { return _spec->use[2]; }
  bool IsUseSkill04() const { return _spec->use[3]; }
  bool IsUseSkill05() const { return _spec->use[4]; }
  // The same by skill number (1-5), for the loops over skills.
  int64_t IDX_SKILL_ATTACK(int32_t n) const { return n >= 1 && n <= 5 ? _spec->skill[size_t(n - 1)] : 0; }
  bool IsUseSkill(int32_t n) const { return n >= 1 && n <= 5 && _spec->use[size_t(n - 1)]; }

  void Setup(IExpansionMonsterPawn* pawn) override;
  void Clear() override;
  void Disappear(const std::shared_ptr<NetPacket::sNetCastingSkillInfoT>& casting) override;
  void SetupAnimatorStateMachineTrigger(Triggers triggers) override;
  void OnAttack(int64_t skillIndex, const engine::Vector3& startSkillPos, float startSkillDir,
                const engine::Vector3& endSkillPos, float endSkillDir, int16_t atkMotionNo, int16_t attackCount,
                int32_t targetPawnId) override;
  const FxData& GetFxData(eStateEventType type) override;

  // Subscribes basic attack n's state, or skill n's three stages, on one state-machine behaviour.
  virtual void BasicAttackObservable(int32_t n, rx::ObservableStateMachineTrigger* trigger);
  virtual void SkillAttackObservable(int32_t n, rx::ObservableStateMachineTrigger* trigger);
  void BasicAttack01_Observable(rx::ObservableStateMachineTrigger* trigger) { BasicAttackObservable(1, trigger); }
  void BasicAttack02_Observable(rx::ObservableStateMachineTrigger* trigger) { BasicAttackObservable(2, trigger); }
  void BasicAttack03_Observable(rx::ObservableStateMachineTrigger* trigger) { BasicAttackObservable(3, trigger); }
  void SkillAttack01_Observable(rx::ObservableStateMachineTrigger* trigger) { SkillAttackObservable(1, trigger); }
  void SkillAttack02_Observable(rx::ObservableStateMachineTrigger* trigger) { SkillAttackObservable(2, trigger); }
  void SkillAttack03_Observable(rx::ObservableStateMachineTrigger* trigger) { SkillAttackObservable(3, trigger); }
  void SkillAttack04_Observable(rx::ObservableStateMachineTrigger* trigger) { SkillAttackObservable(4, trigger); }
  void SkillAttack05_Observable(rx::ObservableStateMachineTrigger* trigger) { SkillAttackObservable(5, trigger); }
  // Stage v of skill n with its warning until the cast moment.
  virtual void SkillAttack(int32_t animNumber, int32_t animValue);
  bool SetupSkillTable(int64_t skillIndex) { return TrySetupSkillTable(skillIndex); }
  const engine::Vector3& FixFxPos() const { return _fixFxPos; }

 protected:
  std::string_view ClassName() const override { return _spec->className; }
  void OnStage(const CompiledStage& stage, float length);
  // `length`: the entered state's length where the acts run on its entry.
  void RunActs(const std::vector<expansion::Act>& acts, float length = 0.0f);
  virtual void RunCustom(const expansion::Act& /*act*/, float /*length*/) {}
  virtual void OnBasicAttack(int32_t n);
  void ShowCurrentWarning();
  void RaiseInteractionArea(const expansion::Act& act);
  void LaunchDelayedProjectile(const expansion::Act& act);
  void ScheduleTimedWarning(const expansion::Act& act);
  void ScheduleSecondWarning();
  void CancelSecondWarning();
  void OnDestroy() override;

  const expansion::TemplateSpec* _spec = nullptr;
  const CompiledSpec* _compiled = nullptr;
  engine::Vector3 _fixFxPos;
};

}  // namespace VORN
