// Template monsters with stages of their own beside the template's chains.
#include "pawns/expansion/ExpansionClasses.h"
#include "pawns/expansion/TemplateSpec.h"

namespace VORN::expansion {

namespace {

// Uraeus, Victor, VictorMighty, Vladimir and Yuruegen.
void AddChangedStagings(std::vector<TemplateSpec>& v) {
  {
    constexpr int64_t IDX_SKILL_ATTACK_5_NORMAL = 3500019710, IDX_SKILL_ATTACK_5_HARD = 3500019720,
                      IDX_SKILL_ATTACK_5_NIGHTMARE = 3500019730, IDX_SKILL_ATTACK_5_HELL = 3500019740;
    auto s = MonsterSpec("MonsterPawnExpansion_Uraeus", {3500019100, 3500019200},
                         {3500019300, 3500019400, 3500019500, 3500019600, 3500019700}, {true, true, true, true, true});
    const std::string p = "FX_Skill_Mon_Uraeus_";
    const char* names[5] = {"ShockBurst", "LandBreak", "PoisonMist_Spawn", "PoisonWave", "SpawningMinion"};
    for (int32_t n = 1; n <= 5; ++n) {
      s.fx.push_back({SkillEv(n, 2), true, p + names[n - 1] + "_02"});
      s.fx.push_back({SkillEv(n, 3), false, p + names[n - 1] + "_03"});
    }
    s.restartAs = {{IDX_SKILL_ATTACK_5_NORMAL, 5},
                   {IDX_SKILL_ATTACK_5_HARD, 5},
                   {IDX_SKILL_ATTACK_5_NIGHTMARE, 5},
                   {IDX_SKILL_ATTACK_5_HELL, 5}};
    s.bossZone = "WORLD_ZuvavovBoss_01";
    v.push_back(std::move(s));
  }
  {
    auto s = MonsterSpec("MonsterPawnExpansion_Victor", {3500028000, 3500028100},
                         {3500028200, 3500028300, 3500028400, 0, 0}, kUse123);
    const std::string p = "FX_Skill_Mon_Victor_Victor";
    AppendRows(s.fx, ByEvent(p, true, {SKILL_01_02_ENTER, SKILL_02_02_ENTER}));
    AppendRows(s.fx, ByEvent(p, false, {SKILL_01_03_ENTER, SKILL_02_03_ENTER, SKILL_03_01_ENTER}));
    s.chains[2] = SingleIdle(3);
    v.push_back(std::move(s));
  }
  {
    auto s = MonsterSpec("MonsterPawnExpansion_VictorMighty", {3200108600, 3200108700},
                         {3200108800, 3200109000, 3200109100, 0, 0}, kUse123);
    const std::string p = "FX_Skill_Mon_VictorMighty_VictorMighty";
    AppendRows(s.fx, ByEvent(p, true, {SKILL_01_02_ENTER, SKILL_01_04_ENTER, SKILL_02_02_ENTER}));
    AppendRows(s.fx, ByEvent(p, false, {SKILL_01_03_ENTER, SKILL_01_05_ENTER, SKILL_02_03_ENTER, SKILL_03_01_ENTER}));
    s.chains[0] = FiveStage(1, 3200108900, 3);
    // The hold keeps earlier casting effects; the release ends them on entry and again on exit.
    s.chains[1] = EndingChain(2);
    s.chains[1][1].removeCasting = false;
    Stage left;
    left.state = SkillStateName(2, 3);
    left.exit = true;
    left.raise = false;
    left.pre = {{.verb = Verb::RemoveCasting}};
    s.chains[1].push_back(std::move(left));
    s.chains[2] = SingleIdle(3);
    s.ignored = {3200108900};
    v.push_back(std::move(s));
  }
  {
    auto s = MonsterSpec("MonsterPawnExpansion_Vladimir", {3500004800, 3500004900},
                         {3500005000, 3500005100, 3500005300, 0, 0}, kUse123);
    const std::string p = "FX_Skill_Mon_Vladimir_Vladimir";
    AppendRows(s.fx, ByEvent(p, true, {SKILL_01_02_ENTER, SKILL_02_02_ENTER, SKILL_02_04_ENTER, SKILL_03_02_ENTER}));
    AppendRows(s.fx, ByEvent(p, false, {SKILL_01_03_ENTER, SKILL_02_03_ENTER, SKILL_02_05_ENTER, SKILL_03_03_ENTER}));
    s.chains[0] = EndingChain(1);
    s.chains[0][2].fixPos = true;
    s.chains[1] = FiveStage(2, 3500005200, 3);
    s.keepEndFor = {3500005000};
    s.ignored = {3500005200};
    v.push_back(std::move(s));
  }
  {
    auto s = MonsterSpec("MonsterPawnExpansion_Yuruegen", {3500033000, 3500033100},
                         {3500033200, 3500033300, 3500033400, 0, 0}, kUse123);
    const std::string p = "FX_Skill_Mon_Yuruegen_FieldBoss";
    AppendRows(s.fx, ByEvent(p, true, {SKILL_01_02_ENTER, SKILL_02_02_ENTER, SKILL_03_02_ENTER}));
    AppendRows(s.fx, ByEvent(p, false, {SKILL_01_03_ENTER, SKILL_02_03_ENTER, SKILL_03_03_ENTER}));
    s.chains[2] = EndingChain(3);
    s.chains[2][1].fixPos = true;
    s.chains[2][2].fixPos = true;
    s.keepEndFor = {3500033400};
    v.push_back(std::move(s));
  }
}

// Jacquinbear, Marcurse, Medusa, MuertosChieftain and Mufasar.
void AddChangedStages(std::vector<TemplateSpec>& v) {
  // A three-stage skill closing in NONE whatever is stored, its later effects placed.
  const auto placed = [](int32_t n, bool holdPlaced) {
    auto chain = EndingChain(n);
    chain[1].fixPos = holdPlaced;
    chain[2].fixPos = true;
    return chain;
  };
  {
    auto s = MonsterSpec("MonsterPawnExpansion_Jacquinbear", {3500003700, 3500003800},
                         {3500003900, 3500004000, 3500004100, 0, 0}, kUse123);
    const std::string p = "FX_Skill_Mon_Bear_FieldBoss_Jacquinbear";
    AppendRows(s.fx, ByEvent(p, true, {SKILL_01_02_ENTER, SKILL_02_02_ENTER}));
    AppendRows(s.fx, ByEvent(p, false, {SKILL_01_03_ENTER, SKILL_02_03_ENTER, SKILL_03_01_ENTER}));
    s.chains[2] = SingleIdle(3);
    v.push_back(std::move(s));
  }
  {
    // No effects at all; its third skill raises no event.
    auto s = MonsterSpec("MonsterPawnExpansion_Marcurse", {3200006400, 3200006410},
                         {3200006420, 3200006430, 3200006440, 0, 0}, kUse123);
    s.chains[2] = SingleIdle(3);
    s.chains[2][0].raise = false;
    v.push_back(std::move(s));
  }
  {
    constexpr int64_t IDX_SKILL_ATTACK_2_2 = 3500022310;
    auto s = MonsterSpec("MonsterPawnExpansion_Medusa", {3500022000, 3500022100},
                         {3500022200, 3500022300, 3500022400, 3500022500, 0}, kUse1234);
    const std::string p = "FX_Skill_Mon_Medusa_";
    s.fx = {{SKILL_01_01_ENTER, true, p + "PetrifyingGaze_01"},  {SKILL_01_02_ENTER, true, p + "PetrifyingGaze_02"},
            {SKILL_01_03_ENTER, false, p + "PetrifyingGaze_03"}, {SKILL_02_02_ENTER, true, p + "AcidRain_02"},
            {SKILL_02_03_ENTER, false, p + "AcidRain_03"},       {SKILL_03_01_ENTER, true, p + "AboveAndBelow_01"},
            {SKILL_04_02_ENTER, true, p + "NervePoison_02"},     {SKILL_04_03_ENTER, false, p + "NervePoison_03"}};
    s.chains[2] = SingleIdle(3);
    s.ignored = {IDX_SKILL_ATTACK_2_2};
    s.basic1Projectile = "FX_Attack_Mon_Medusa_01_Projectile";
    v.push_back(std::move(s));
  }
  {
    constexpr int64_t IDX_BASIC_ATTACK_3 = 3500002000, IDX_SKILL_ATTACK_1_2 = 3500002110,
                      IDX_SKILL_ATTACK_1_3 = 3500002120;
    auto s = MonsterSpec("MonsterPawnExpansion_MuertosChieftain", {3500001800, 3500001900},
                         {3500002100, 3500002200, 3500002300, 0, 0}, kUse123);
    const std::string p = "FX_Skill_Mon_MuertosChieftain_MuertosChieftain";
    AppendRows(s.fx, ByEvent(p, true, {SKILL_01_02_ENTER, SKILL_02_02_ENTER, SKILL_03_02_ENTER}));
    AppendRows(s.fx, ByEvent(p, false, {SKILL_01_03_ENTER, SKILL_02_03_ENTER, SKILL_03_03_ENTER}));
    s.chains[1] = placed(2, false);
    s.chains[2] = placed(3, false);
    s.subscribeBasic3 = true;
    s.basic3 = IDX_BASIC_ATTACK_3;
    s.ignored = {IDX_SKILL_ATTACK_1_2, IDX_SKILL_ATTACK_1_3};
    s.keepEndFor = {3500002200, 3500002300};
    v.push_back(std::move(s));
  }
  {
    auto s = MonsterSpec("MonsterPawnExpansion_Mufasar", {3500021000, 3500021100},
                         {3500021200, 3500021300, 3500021400, 3500021500, 0}, kUse1234);
    const std::string p = "FX_Skill_Mon_Mufasar_Mufasar_Skill_";
    // From skill 3 on the names do not follow the skill numbers.
    s.fx = {{SKILL_01_02_ENTER, true, p + "01_02"}, {SKILL_01_03_ENTER, false, p + "01_03"},
            {SKILL_02_02_ENTER, true, p + "02_02"}, {SKILL_02_03_ENTER, false, p + "02_03"},
            {SKILL_03_02_ENTER, true, p + "02_02"}, {SKILL_03_03_ENTER, false, p + "02_05"},
            {SKILL_04_02_ENTER, true, p + "03_02"}, {SKILL_04_03_ENTER, false, p + "03_03"}};
    s.chains[0] = placed(1, true);
    s.keepEndFor = {3500021200};
    v.push_back(std::move(s));
  }
  {
    // Skill 2's further indexes restart it with their own records and end point.
    auto s = MonsterSpec("MonsterPawnExpansion_Ghostbaron", {3500003100, 3500003200},
                         {3500003300, 3500003400, 3500003600, 0, 0}, kUse123);
    const std::string p = "FX_Skill_Mon_Ghostbaron_FieldBoss_Ghostbaron";
    AppendRows(s.fx, ByEvent(p, true, {SKILL_01_02_ENTER, SKILL_02_02_ENTER, SKILL_03_02_ENTER}));
    AppendRows(s.fx, ByEvent(p, false, {SKILL_01_03_ENTER, SKILL_02_03_ENTER, SKILL_03_03_ENTER}));
    s.chains[1] = placed(2, false);
    s.chains[2] = placed(3, false);
    s.keepEndFor = {3500003400, 3500003600, 3500003500, 3500003510};
    s.restartAs = {{3500003500, 2}, {3500003510, 2}};
    s.basic2OwnWarning = true;
    v.push_back(std::move(s));
  }
}

// The template monsters with customised skill chains.
void AddCustomisedChains(std::vector<TemplateSpec>& v) {
  {
    // Skill 4 warns for its two follow-ups too, each for its own time, and
    // keeps its hold's casting effect until its release is left.
    constexpr int64_t IDX_SKILL_ATTACK_4_2 = 3200112810, IDX_SKILL_ATTACK_4_3 = 3200112820;
    auto s = MonsterSpec("MonsterPawnExpansion_Sekhmet", {3200109200, 3200109300},
                         {3200112500, 3200112600, 3200112700, 3200112800, 3200112900}, {true, true, true, true, true});
    const std::string p = "FX_Skill_Mon_Sekhmet_Sekhmet";
    AppendRows(s.fx, ByEvent(p, true, {SKILL_02_02_ENTER, SKILL_03_02_ENTER, SKILL_04_02_ENTER}));
    AppendRows(s.fx, ByEvent(p, false, {SKILL_02_03_ENTER, SKILL_03_03_ENTER, SKILL_04_03_ENTER}));
    s.afterAttack = {
        {3200112800,
         {{.verb = Verb::Warn, .index = IDX_SKILL_ATTACK_4_2}, {.verb = Verb::Warn, .index = IDX_SKILL_ATTACK_4_3}}}};
    s.chains[3] = EndingChain(4);
    s.chains[3][2].removeCasting = false;
    Stage left;
    left.state = SkillStateName(4, 3);
    left.exit = true;
    left.raise = false;
    left.pre = {{.verb = Verb::RemoveCasting}};
    s.chains[3].push_back(std::move(left));
    s.chains[4] = SingleIdle(5);
    v.push_back(std::move(s));
  }
  {
    // Skill 3: two stages, neither waiting for the cast; the second's step
    // is keyed "Skill_03_03".
    auto s = MonsterSpec("MonsterPawnExpansion_Sharffenberger", {3200106700, 3200106800},
                         {3200106900, 3200107000, 3200107100, 0, 0}, kUse123);
    const std::string p = "FX_Skill_Mon_Sharffenberger_Sharffenberger";
    AppendRows(s.fx, ByEvent(p, true, {SKILL_01_02_ENTER, SKILL_02_02_ENTER}));
    AppendRows(s.fx, ByEvent(p, false, {SKILL_01_03_ENTER, SKILL_02_03_ENTER, SKILL_03_02_ENTER}));
    s.chains[2] = {AfterStage(3, 1, {{.verb = Verb::PlaySkill, .n = 3, .v = 2}}),
                   AfterStage(3, 2, {{.verb = Verb::End}})};
    s.chains[2][1].key = SkillStateName(3, 3);
    v.push_back(std::move(s));
  }
  {
    // Skill 2's release at its announced end; skill 4's follow-up goes through
    // the dispatch when announced, so it is not ignored.
    constexpr int64_t IDX_SKILL_ATTACK_4_2 = 3200112200;
    auto s = MonsterSpec("MonsterPawnExpansion_SharffenbergerCurse", {3200111600, 3200111700},
                         {3200111800, 3200111900, 3200112000, 3200112100, 0}, kUse1234);
    const std::string p = "FX_Skill_Mon_SharffenbergerCurse_SharffenbergerCurse";
    AppendRows(s.fx, ByEvent(p, true, {SKILL_01_02_ENTER, SKILL_02_02_ENTER, SKILL_03_02_ENTER, SKILL_04_02_ENTER}));
    AppendRows(
        s.fx, ByEvent(p, false,
                      {SKILL_01_03_ENTER, SKILL_02_03_ENTER, SKILL_03_03_ENTER, SKILL_04_03_ENTER, SKILL_04_04_ENTER}));
    s.afterAttack = {{3200111900, {{.verb = Verb::FixFromEnd}}}};
    s.chains[1] = EndingChain(2);
    s.chains[1][2].fixPos = true;
    s.chains[3] = {NextStage(4, 1, 2, 3, false), NextStage(4, 2, 3, 3, true),
                   AfterStage(4, 3, {{.verb = Verb::FollowUp, .index = IDX_SKILL_ATTACK_4_2, .n = 4, .v = 4}}),
                   AfterStage(4, 4, {{.verb = Verb::End}})};
    s.chains[3][2].key = SkillStateName(4, 4);
    v.push_back(std::move(s));
  }
  {
    // Skill 1 in seven stages over two follow-ups; skill 2's third stage is
    // left to the animation, only the hold's effect ends when it is left.
    auto s = MonsterSpec("MonsterPawnExpansion_SwampMonkeySunfla", {3200110600, 3200110700},
                         {3200110800, 3200111100, 3200111200, 0, 0}, kUse123);
    const std::string p = "FX_Skill_Mon_SwampMonkeySunfla_SwampMonkeySunfla";
    AppendRows(
        s.fx, ByEvent(p, true,
                      {SKILL_01_02_ENTER, SKILL_01_04_ENTER, SKILL_01_06_ENTER, SKILL_02_02_ENTER, SKILL_03_02_ENTER}));
    AppendRows(s.fx, ByEvent(p, false,
                             {SKILL_01_03_ENTER, SKILL_01_05_ENTER, SKILL_01_07_ENTER, SKILL_02_01_ENTER,
                              SKILL_03_01_ENTER, SKILL_03_03_ENTER}));
    s.chains[0] = SevenStage(1, 3200110900, 3200111000);
    s.chains[1] = {NextStage(2, 1, 2, 3, false), NextStage(2, 2, 3, 3, true)};
    Stage left;
    left.state = SkillStateName(2, 2);
    left.exit = true;
    left.raise = false;
    left.pre = {{.verb = Verb::RemoveCasting}};
    s.chains[1].push_back(std::move(left));
    s.ignored = {3200110900, 3200111000};
    v.push_back(std::move(s));
  }
  {
    // Basic attack 1 and skill 1's release at the announced end; skill 2 in
    // five stages over one follow-up.
    auto s = MonsterSpec("MonsterPawnExpansion_SwampSpiderCrab", {3500015100, 3500015200},
                         {3500015300, 3500015400, 3500015500, 0, 0}, kUse123);
    const std::string p = "FX_Skill_Mon_SwampSpiderCrab_SwampSpiderCrab";
    AppendRows(s.fx, ByEvent(p, true, {SKILL_01_02_ENTER, SKILL_02_02_ENTER, SKILL_03_02_ENTER}));
    s.fx.push_back({SKILL_02_04_ENTER, true, p + "_Skill_02_02"});
    AppendRows(s.fx, ByEvent(p, false, {SKILL_01_03_ENTER, SKILL_02_03_ENTER, SKILL_02_05_ENTER, SKILL_03_03_ENTER}));
    s.keepEndFor = {3500015100, 3500015300, 3500015400};
    s.basicAtFixPos[0] = true;
    s.chains[0] = EndingChain(1);
    s.chains[0][2].fixPos = true;
    s.chains[1] = FiveStage(2, 3500015410, 3);
    s.ignored = {3500015410};
    v.push_back(std::move(s));
  }
  {
    // Skill 2 in five stages; skill 3's follow-up is only ignored.
    constexpr int64_t IDX_SKILL_ATTACK_2_2 = 3500012410, IDX_SKILL_ATTACK_3_2 = 3500012510;
    auto s = MonsterSpec("MonsterPawnExpansion_Thoracotomy", {3500012100, 3500012200},
                         {3500012300, 3500012400, 3500012500, 0, 0}, kUse123);
    const std::string p = "FX_Skill_Mon_Thoracotomy_Thoracotomy";
    AppendRows(s.fx, ByEvent(p, true, {SKILL_01_02_ENTER, SKILL_02_02_ENTER, SKILL_02_04_ENTER, SKILL_03_02_ENTER}));
    AppendRows(s.fx, ByEvent(p, false, {SKILL_01_03_ENTER, SKILL_02_03_ENTER, SKILL_02_05_ENTER, SKILL_03_03_ENTER}));
    s.chains[1] = FiveStage(2, IDX_SKILL_ATTACK_2_2, 3);
    s.ignored = {IDX_SKILL_ATTACK_2_2, IDX_SKILL_ATTACK_3_2};
    v.push_back(std::move(s));
  }
}

std::vector<TemplateSpec> MakeCustomisedSpecs() {
  std::vector<TemplateSpec> v;
  {
    // Skills 2 and 4 are single stages ending in IDLE; leaving "Skill_03_03"
    // shows the sub-weapon whether or not the animation's show event came.
    auto s = MonsterSpec("MonsterPawnExpansion_Ravevurir", {3200001800, 3200001810},
                         {3200001820, 3200001830, 3200001840, 3200001850, 0}, kUse1234);
    s.lodInGuildBattle = true;
    const std::string p = "FX_Skill_Mon_Ravevurir_Ravevurir_Skill_";
    s.fx = {{SKILL_01_02_ENTER, true, p + "01_02"},  {SKILL_01_03_ENTER, false, p + "01_03"},
            {SKILL_02_01_ENTER, false, p + "02_01"}, {SKILL_03_02_ENTER, true, p + "03_02"},
            {SKILL_03_03_ENTER, false, p + "03_03"}, {SKILL_04_01_ENTER, false, p + "04_01"}};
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
  AddChangedStagings(v);
  AddChangedStages(v);
  AddCustomisedChains(v);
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
