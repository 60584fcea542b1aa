// Template monsters with stages of their own beside the template's chains.
#include "pawns/expansion/ExpansionClasses.h"
#include "pawns/expansion/TemplateSpec.h"

namespace VORN::expansion {

namespace {

std::vector<TemplateSpec> MakeCustomisedSpecs() {
  std::vector<TemplateSpec> v;
  {
    // Skills 2 and 4 are single stages ending in IDLE; leaving "Skill_03_03"
    // shows the sub-weapon whether or not the animation's show event came.
    TemplateSpec s;
    s.className = "MonsterPawnExpansion_Ravevurir";
    s.basic = {3200001800, 3200001810};
    s.skill = {3200001820, 3200001830, 3200001840, 3200001850, 0};
    s.use = kUse1234;
    s.lodInGuildBattle = true;
    const std::string p = "FX_Skill_Mon_Ravevurir_Ravevurir_Skill_";
    s.fx = {{SkillEv(1, 2), true, p + "01_02"},  {SkillEv(1, 3), false, p + "01_03"},
            {SkillEv(2, 1), false, p + "02_01"}, {SkillEv(3, 2), true, p + "03_02"},
            {SkillEv(3, 3), false, p + "03_03"}, {SkillEv(4, 1), false, p + "04_01"}};
    s.chains[1] = {AfterStage(2, 1, {{.verb = Verb::Idle}})};
    s.chains[2] = TemplateChain(3);
    Stage shown;
    shown.state = SkillStateName(3, 3);
    shown.exit = true;
    shown.raise = false;
    shown.pre = {{.verb = Verb::ShowSubWeapon}};
    s.chains[2].push_back(std::move(shown));
    s.chains[3] = {AfterStage(4, 1, {{.verb = Verb::Idle}})};
    v.push_back(std::move(s));
  }
  return v;
}

}  // namespace

std::vector<const TemplateSpec*> CustomisedMonsterSpecs() {
  static const std::vector<TemplateSpec> specs = MakeCustomisedSpecs();
  std::vector<const TemplateSpec*> out;
  for (const TemplateSpec& s : specs) out.push_back(&s);
  return out;
}

}  // namespace VORN::expansion
