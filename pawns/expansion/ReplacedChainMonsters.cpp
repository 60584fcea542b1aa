// Template monsters that replace one to three of the template's chains:
// single stages ending in IDLE, releases that end in any case, delayed
// second warnings and projectiles, and warnings moved to a later stage.
#include "pawns/expansion/ExpansionClasses.h"
#include "pawns/expansion/TemplateSpec.h"
#include "runtime/Format.h"

namespace VORN::expansion {

namespace {

TemplateSpec Spec(std::string name, std::array<int64_t, 2> basic, std::array<int64_t, 5> skill,
                  std::array<bool, 5> use) {
  TemplateSpec s;
  s.className = "MonsterPawnExpansion_" + std::move(name);
  s.basic = basic;
  s.skill = skill;
  s.use = use;
  return s;
}

void Append(std::vector<FxRow>& rows, std::vector<FxRow> more) { rows.insert(rows.end(), more.begin(), more.end()); }

std::vector<Stage> SingleIdle(int32_t n) { return {AfterStage(n, 1, {{.verb = Verb::Idle}})}; }

// Leaving the state runs the acts; no event.
Stage OnLeaving(int32_t n, int32_t v, Verb verb) {
  Stage s;
  s.state = SkillStateName(n, v);
  s.exit = true;
  s.raise = false;
  s.pre = {{.verb = verb}};
  return s;
}

constexpr std::array<bool, 5> kUseAll{true, true, true, true, true};

// The Abyss Gloom and the Abyss, ancient skeleton, big Cockatries and Castor.
void AddAbysses(std::vector<TemplateSpec>& v) {
  {
    // Skill 3's second index is staged as skill 3; every skill-3 start warns
    // a second time 0.35 s later, for as much longer.
    auto s = Spec("AbyssGloom", {3200101800, 3200101900}, {3200102000, 3200102100, 3200102200, 3200102300, 0},
                  kUse1234);
    const std::string p = "FX_Skill_Mon_AbyssGloom_";
    s.fx = {{SkillEv(1, 2), true, p + "Unbroke_Curses_02"},       {SkillEv(1, 3), false, p + "Unbroke_Curses_03"},
            {SkillEv(2, 2), true, p + "Black_Hole_02"},           {SkillEv(2, 3), false, p + "Black_Hole_03"},
            {SkillEv(3, 1), false, p + "Sinister_Quad_Wave_01"},  {SkillEv(3, 2), true, p + "Sinister_Quad_Wave_02"},
            {SkillEv(3, 3), false, p + "Sinister_Quad_Wave_03"},  {SkillEv(4, 1), false, p + "Curses_Aurora"}};
    s.lodInGuildBattle = true;
    s.keepEndFor = {3200102100};
    s.remap = {{3200102210, 3200102200}};
    s.second = {3, 3200102210, 0.35f, "SKILL_ATTACK_3_2"};
    s.chains[1] = EndingChain(2);
    s.chains[1][1].fixPos = true;
    s.chains[1][2].fixPos = true;
    s.chains[3] = SingleIdle(4);
    v.push_back(std::move(s));
  }
  {
    auto s = Spec("Abyss", {3200102400, 3200102500}, {3200102600, 3200102700, 3200102800, 3200102900, 3200103000},
                  kUseAll);
    const std::string p = "FX_Skill_Mon_Abyss_";
    s.fx = {{SkillEv(2, 2), true, p + "Tomb_Invincibility_02"}, {SkillEv(2, 3), false, p + "Tomb_Invincibility_03"},
            {SkillEv(3, 2), true, p + "Domination_Aurora_02"},  {SkillEv(4, 2), true, p + "Area_of_Curses_02"},
            {SkillEv(4, 3), false, p + "Area_of_Curses_03"},    {SkillEv(5, 1), false, p + "Frenzy_Destroyer"}};
    s.chains[0] = SingleIdle(1);
    s.chains[4] = SingleIdle(5);
    v.push_back(std::move(s));
  }
  {
    // Its later effects are casting effects, held until the next event.
    auto s = Spec("AncientSkeleton", {3500014100, 3500014200}, {3500014300, 3500014400, 3500014500, 0, 0}, kUse123);
    const std::string p = "FX_Skill_Mon_AncientSkeleton_AncientSkeleton";
    Append(s.fx, ByEvent(p, true, {SkillEv(1, 2), SkillEv(2, 2), SkillEv(2, 3), SkillEv(3, 2), SkillEv(3, 3)}));
    Append(s.fx, ByEvent(p, false, {SkillEv(1, 3)}));
    for (int32_t n = 1; n <= 3; ++n) s.chains[size_t(n - 1)] = EndingChain(n);
    s.bossZone = "WORLD_DozoviBoss_01";
    v.push_back(std::move(s));
  }
  {
    auto s = Spec("BigCockatries", {3200109900, 3200110000}, {3200110100, 3200110200, 3200110500, 0, 0}, kUse123);
    const std::string p = "FX_Skill_Mon_BigCockatries_CockatriesBig_Skill_";
    s.fx = {{SkillEv(1, 2), true, p + "01_02"},  {SkillEv(2, 2), true, p + "01_02"},
            {SkillEv(1, 3), false, p + "01_03"}, {SkillEv(2, 3), false, p + "02_03"},
            {SkillEv(3, 1), false, p + "03_01"}};
    s.chains[2] = SingleIdle(3);
    v.push_back(std::move(s));
  }
  {
    // Skill 3's release sends a projectile 0.4 s later, as far as the skill reaches.
    auto s = Spec("Castor", {3200106200, 3200106300}, {3200106400, 3200106500, 3200106600, 0, 0}, kUse123);
    const std::string p = "FX_Skill_Mon_Castor_Castor";
    Append(s.fx, ByEvent(p, true, {SkillEv(1, 2), SkillEv(2, 2), SkillEv(3, 2)}));
    Append(s.fx, ByEvent(p, false, {SkillEv(1, 3), SkillEv(2, 3), SkillEv(3, 3)}));
    s.chains[2] = EndingChain(3);
    s.chains[2][2].post = {{.verb = Verb::DelayedProjectile, .slot = 400, .index = 3200106600, .n = 3, .v = 3,
                            .name = p + "_Skill_03_03_Projectile"}};
    v.push_back(std::move(s));
  }
}

// Necrobus, Oannes, the Pasiar captain and the Sabertiger.
void AddReplacedChains(std::vector<TemplateSpec>& v) {
  {
    // Skills 1 and 2 start without a warning: their first stage moves the
    // cast later by its own length, the second warns (skill 2 also for its
    // follow-up); skill 4 keeps the template's chain and warns at its start.
    auto s = Spec("Necrobus", {3500008400, 3500008500}, {3500008600, 3500008700, 0, 3500008900, 0},
                  {true, true, false, true, false});
    const std::string p = "FX_Skill_Mon_Necrobus_";
    const char* words[2] = {"DeliriousSleep", "DangerousTemptation"};
    for (int32_t n = 1; n <= 2; ++n)
      for (int32_t v2 = 1; v2 <= 4; ++v2)
        s.fx.push_back({SkillEv(n, v2), v2 == 3, runtime::Format("{0}{1}_{2:00}", {p, words[n - 1], v2})});
    s.fx.push_back({SkillEv(4, 1), false, p + "CorruptFlash_01"});
    s.fx.push_back({SkillEv(4, 2), true, p + "CorruptFlash_02"});
    s.fx.push_back({SkillEv(4, 3), false, p + "CorruptFlash_03"});
    s.warnAtStartOnly = 3500008900;
    for (int32_t n = 1; n <= 2; ++n) {
      Stage first = AfterStage(n, 1, {{.verb = Verb::PlaySkill, .n = n, .v = 2}});
      first.pre = {{.verb = Verb::CastAddLength}};
      Stage second = NextStage(n, 2, 3, 4, false);
      second.post = {{.verb = Verb::WarnCurrent}};
      if (n == 2) second.post.push_back({.verb = Verb::Warn, .index = 3500008800});
      s.chains[size_t(n - 1)] = {std::move(first), std::move(second), NextStage(n, 3, 4, 4, true),
                                 AfterStage(n, 4, {{.verb = Verb::End}})};
    }
    s.ignored = {3500008800};
    v.push_back(std::move(s));
  }
  {
    auto s = Spec("Oannes", {3500024000, 3500024100}, {3500024200, 3500024300, 3500024400, 0, 0}, kUse123);
    Append(s.fx, ByEvent("FX_Skill_Mon_Oannes_FieldBoss_Oannes", true, {SkillEv(1, 2), SkillEv(2, 2), SkillEv(3, 2),
                                                                        SkillEv(3, 4)}));
    Append(s.fx, ByEvent("FX_Skill_Mon_Oannes_FieldBoss_Oannes", false, {SkillEv(1, 3), SkillEv(2, 3), SkillEv(3, 3),
                                                                         SkillEv(3, 5)}));
    s.chains[2] = FiveStage(3, 3500024410, 3);
    s.ignored = {3500024410};
    v.push_back(std::move(s));
  }
  {
    // Skill 2's release effect is taken back when its state is left.
    auto s = Spec("PasiarCaptain", {3200105700, 3200105800}, {3200105900, 3200106000, 3200106100, 0, 0}, kUse123);
    const std::string p = "FX_Skill_Mon_PasiarCaptain_PasiarCaptain_Skill_";
    s.fx = {{SkillEv(1, 2), true, p + "03_02"},  {SkillEv(1, 3), false, p + "03_03"},
            {SkillEv(2, 2), true, p + "04_02"},  {SkillEv(2, 3), false, p + "04_03"},
            {SkillEv(3, 1), false, p + "05_01"}};
    s.chains[1] = EndingChain(2);
    s.chains[1].push_back(OnLeaving(2, 3, Verb::RemoveAttackFx));
    s.chains[2] = SingleIdle(3);
    v.push_back(std::move(s));
  }
  {
    auto s = Spec("Sabertiger", {3500011100, 3500011200}, {3500011300, 3500011400, 3500011500, 3500011510, 3500011520},
                  kUseAll);
    const std::string p = "FX_Skill_Mon_Sabertiger_Sabertiger_Skill_";
    s.fx = {{SkillEv(1, 2), true, p + "01_02"},  {SkillEv(1, 3), false, p + "01_03"},
            {SkillEv(2, 2), true, p + "02_02"},  {SkillEv(2, 3), false, p + "02_03"},
            {SkillEv(3, 2), true, p + "03_02"},  {SkillEv(3, 3), false, p + "03_03"},
            {SkillEv(4, 2), true, p + "03_04"},  {SkillEv(4, 3), false, p + "03_05"},
            {SkillEv(5, 2), true, p + "03_06"},  {SkillEv(5, 3), false, p + "03_07"}};
    for (int32_t n = 3; n <= 5; ++n) s.chains[size_t(n - 1)] = EndingChain(n);
    v.push_back(std::move(s));
  }
}

}  // namespace

std::vector<const TemplateSpec*> ReplacedChainMonsterSpecs() {
  static const std::vector<TemplateSpec> specs = [] {
    std::vector<TemplateSpec> v;
    AddAbysses(v);
    AddReplacedChains(v);
    return v;
  }();
  std::vector<const TemplateSpec*> out;
  for (const TemplateSpec& s : specs) out.push_back(&s);
  return out;
}

}  // namespace VORN::expansion
