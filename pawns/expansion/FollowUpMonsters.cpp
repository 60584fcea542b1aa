// Template monsters whose skills come in parts: the server's announcement
// of a follow-up index is ignored and the chain stages it itself; some keep
// the announced end point for their release effect.
#include "pawns/expansion/ExpansionClasses.h"
#include "pawns/expansion/TemplateSpec.h"

namespace VORN::expansion {

namespace {

// Gives several events the same effect name, for stages that reuse one effect. ByEvent instead
// derives a separate name from each event.
void Add(std::vector<FxRow>& rows, std::initializer_list<int32_t> events, bool casting, const std::string& name) {
  for (int32_t e : events) rows.push_back({e, casting, name});
}

// Builds each spec in a block of its own and moves it into the vector. A chain left empty here
// falls back to the template's three stages when the spec is compiled, so the blocks set just the
// chains that differ. A zero in the skill list means that slot has no index, and OnAttack then
// starts it by no announcement.
std::vector<TemplateSpec> MakeFollowUpSpecs() {
  std::vector<TemplateSpec> v;
  {
    constexpr int64_t IDX_SKILL_ATTACK_3_2 = 3500017510;
    auto s = MonsterSpec("MonsterPawnExpansion_BlackFish", {3500017100, 3500017200},
                         {3500017300, 3500017400, 3500017500, 0, 0}, kUse123);
    const std::string p = "FX_Skill_Mon_BlackFish_BlackFish_Skill_";
    Add(s.fx, {SKILL_01_02_ENTER}, true, p + "01_02");
    Add(s.fx, {SKILL_01_03_ENTER}, false, p + "01_03");
    Add(s.fx, {SKILL_02_02_ENTER}, true, p + "02_02");
    Add(s.fx, {SKILL_02_03_ENTER}, false, p + "02_03");
    // Stages 2 and 4 of skill 3 share the casting effect 03_02, while their releases at stages 3
    // and 5 have separate ones.
    Add(s.fx, {SKILL_03_02_ENTER, SKILL_03_04_ENTER}, true, p + "03_02");
    Add(s.fx, {SKILL_03_03_ENTER}, false, p + "03_03");
    Add(s.fx, {SKILL_03_05_ENTER}, false, p + "03_05");
    // chains is counted from zero, so [2] is skill 3. After stage 3 the chain loads the records of
    // 3500017510 and starts Skill_03_04 itself.
    s.chains[2] = FiveStage(3, IDX_SKILL_ATTACK_3_2, 5);
    // The follow-up must be listed here as well as in the chain: an announcement of it that got
    // through would run the whole of OnAttack in the middle of the skill.
    s.ignored = {IDX_SKILL_ATTACK_3_2};
    v.push_back(std::move(s));
  }
  {
    constexpr int64_t IDX_SKILL_ATTACK_1_2 = 3500013310, IDX_SKILL_ATTACK_5_2 = 3500013710;
    auto s = MonsterSpec("MonsterPawnExpansion_Boneless", {3500013100, 3500013200},
                         {3500013300, 3500013400, 3500013500, 3500013600, 3500013700}, {true, true, true, true, true});
    const std::string p = "FX_Skill_Mon_Boneless_Boneless_Skill_";
    Add(s.fx, {SKILL_01_02_ENTER, SKILL_01_04_ENTER}, true, p + "01_02");
    Add(s.fx, {SKILL_01_03_ENTER, SKILL_01_05_ENTER}, false, p + "01_03");
    // Names come from the event number: n = 2, t = 3 gives the ending 02_03. These rows are
    // casting effects at both stages, unlike skill 1, whose stages 3 and 5 are not.
    for (int32_t n = 2; n <= 5; ++n)
      for (int32_t t = 2; t <= 3; ++t) Add(s.fx, {SkillEv(n, t)}, true, p + EventDigits(SkillEv(n, t)));
    s.chains[0] = FiveStage(1, IDX_SKILL_ATTACK_1_2, 3);
    // Index 3 is the stage Skill_01_04; the flag logs its length when it hands on to stage 5.
    s.chains[0][3].logLength = true;
    // Both indexes are dropped on arrival, but skill 1 alone has a chain that stages a follow-up;
    // skill 5 keeps the default three stages.
    s.ignored = {IDX_SKILL_ATTACK_1_2, IDX_SKILL_ATTACK_5_2};
    // Setup applies this pawn as the boss when the current zone's class name equals this text.
    s.bossZone = "WORLD_DozoviBoss_01";
    v.push_back(std::move(s));
  }
  {
    auto s = MonsterSpec("MonsterPawnExpansion_Cerbera", {3200006400, 3200006410},
                         {3200006420, 3200006430, 3200006440, 0, 0}, kUse123);
    const std::string p = "FX_Skill_Mon_Marcurse_FieldBoss_Cerbera";
    AppendRows(s.fx, ByEvent(p, true, {SKILL_01_02_ENTER, SKILL_02_02_ENTER}));
    AppendRows(s.fx, ByEvent(p, false, {SKILL_01_03_ENTER, SKILL_02_03_ENTER, SKILL_03_01_ENTER}));
    s.chains[0] = EndingChain(1);
    // Stage 3 plays its effect at the stored position. That position comes from keepEndFor below,
    // which lists skill 1's index, so the two settings have to stay together.
    s.chains[0][2].fixPos = true;
    // Skill 3 is a single stage, Skill_03_01, which returns to idle once its length has passed.
    // Its effect row is therefore on stage 1.
    s.chains[2] = {AfterStage(3, 1, {{.verb = Verb::Idle}})};
    s.keepEndFor = {3200006420};
    v.push_back(std::move(s));
  }
  {
    constexpr int64_t IDX_SKILL_ATTACK_2_2 = 3500004600;
    auto s = MonsterSpec("MonsterPawnExpansion_DragonHeaded", {3500004200, 3500004300},
                         {3500004400, 3500004500, 3500004700, 0, 0}, kUse123);
    const std::string p = "FX_Skill_Mon_DragonHeaded_DragonHeaded";
    AppendRows(s.fx, ByEvent(p, true, {SKILL_01_02_ENTER, SKILL_02_02_ENTER, SKILL_02_04_ENTER, SKILL_03_02_ENTER}));
    AppendRows(s.fx, ByEvent(p, false, {SKILL_01_03_ENTER, SKILL_02_03_ENTER, SKILL_02_05_ENTER, SKILL_03_03_ENTER}));
    // Skill 2 runs five stages, with the follow-up's records loaded between stages 3 and 4.
    s.chains[1] = FiveStage(2, IDX_SKILL_ATTACK_2_2, 3);
    s.ignored = {IDX_SKILL_ATTACK_2_2};
    v.push_back(std::move(s));
  }
  {
    constexpr int64_t IDX_SKILL_ATTACK_3_2 = 3500016510;
    auto s = MonsterSpec("MonsterPawnExpansion_EscudoFrapper", {3500016100, 3500016200},
                         {3500016300, 3500016400, 3500016500, 0, 0}, kUse123);
    const std::string p = "FX_Skill_Mon_Escudofrapper_Escudofrapper";
    AppendRows(s.fx, ByEvent(p, true, {SKILL_01_02_ENTER, SKILL_02_02_ENTER, SKILL_03_02_ENTER, SKILL_03_04_ENTER}));
    AppendRows(s.fx, ByEvent(p, false, {SKILL_01_03_ENTER, SKILL_02_03_ENTER, SKILL_03_03_ENTER, SKILL_03_05_ENTER}));
    s.chains[2] = FiveStage(3, IDX_SKILL_ATTACK_3_2, 5);
    s.ignored = {IDX_SKILL_ATTACK_3_2};
    v.push_back(std::move(s));
  }
  {
    constexpr int64_t IDX_SKILL_ATTACK_2_2 = 3200108200, IDX_SKILL_ATTACK_2_3 = 3200108300,
                      IDX_SKILL_ATTACK_3_2 = 3200108500;
    auto s = MonsterSpec("MonsterPawnExpansion_HollowFootman", {3200107800, 3200107900},
                         {3200108000, 3200108100, 3200108400, 0, 0}, kUse123);
    const std::string p = "FX_Skill_Mon_HollowFootman_FieldBoss_Hollowfootmancap_Skill_";
    Add(s.fx, {SKILL_01_02_ENTER}, true, p + "01_02");
    Add(s.fx, {SKILL_02_02_ENTER, SKILL_02_04_ENTER, SKILL_02_06_ENTER}, true, p + "02_02");
    // Gives the release stages 3, 5 and 7 their own names, such as 02_05, while the casting stages
    // 2, 4 and 6 share 02_02.
    for (int32_t t : {3, 5, 7}) Add(s.fx, {SkillEv(2, t)}, false, p + EventDigits(SkillEv(2, t)));
    Add(s.fx, {SKILL_03_02_ENTER, SKILL_03_04_ENTER}, true, p + "03_02");
    for (int32_t t : {3, 5}) Add(s.fx, {SkillEv(3, t)}, false, p + EventDigits(SkillEv(3, t)));
    // Two follow-ups in a row: the first index starts stage 4 and the second stage 6, so both need
    // to be in the ignored list.
    s.chains[1] = SevenStage(2, IDX_SKILL_ATTACK_2_2, IDX_SKILL_ATTACK_2_3);
    s.chains[2] = FiveStage(3, IDX_SKILL_ATTACK_3_2, 3);
    s.ignored = {IDX_SKILL_ATTACK_2_2, IDX_SKILL_ATTACK_2_3, IDX_SKILL_ATTACK_3_2};
    v.push_back(std::move(s));
  }
  {
    constexpr int64_t IDX_SKILL_ATTACK_2_2 = 3500002800, IDX_SKILL_ATTACK_3_2 = 3500003000;
    auto s = MonsterSpec("MonsterPawnExpansion_Gehcos", {3500002400, 3500002500},
                         {3500002600, 3500002700, 3500002900, 0, 0}, kUse123);
    const std::string p = "FX_Skill_Mon_Gehcos_FieldBoss_Gehcos";
    AppendRows(
        s.fx, ByEvent(p, true,
                      {SKILL_01_02_ENTER, SKILL_02_02_ENTER, SKILL_02_04_ENTER, SKILL_03_02_ENTER, SKILL_03_04_ENTER}));
    AppendRows(
        s.fx, ByEvent(p, false,
                      {SKILL_01_03_ENTER, SKILL_02_03_ENTER, SKILL_02_05_ENTER, SKILL_03_03_ENTER, SKILL_03_05_ENTER}));
    // Skills 2 and 3 both continue into a follow-up, each with its own index and therefore its own
    // cast time and warning.
    s.chains[1] = FiveStage(2, IDX_SKILL_ATTACK_2_2, 3);
    s.chains[2] = FiveStage(3, IDX_SKILL_ATTACK_3_2, 3);
    s.ignored = {IDX_SKILL_ATTACK_2_2, IDX_SKILL_ATTACK_3_2};
    v.push_back(std::move(s));
  }
  {
    constexpr int64_t IDX_SKILL_ATTACK_1_1 = 3500008100;
    auto s = MonsterSpec("MonsterPawnExpansion_Gehvars", {3500007800, 3500007900},
                         {3500008000, 3500008200, 3500008300, 0, 0}, kUse123);
    const std::string p = "FX_Skill_Mon_Gehvars_Gehvars";
    AppendRows(s.fx, ByEvent(p, true, {SKILL_01_02_ENTER, SKILL_01_04_ENTER, SKILL_03_02_ENTER}));
    AppendRows(s.fx, ByEvent(p, false, {SKILL_01_03_ENTER, SKILL_01_05_ENTER, SKILL_03_03_ENTER}));
    // The constant's name ends in 1_1, yet it serves as the follow-up that begins stage 4; skill 1
    // itself starts from 3500008000.
    s.chains[0] = FiveStage(1, IDX_SKILL_ATTACK_1_1, 3);
    s.chains[2] = EndingChain(3);
    s.chains[2][2].fixPos = true;
    // This is skill 3's index. Its announced end point is stored at the start and used when stage
    // 3 releases its effect.
    s.keepEndFor = {3500008300};
    s.ignored = {IDX_SKILL_ATTACK_1_1};
    v.push_back(std::move(s));
  }
  {
    constexpr int64_t IDX_SKILL_ATTACK_3_2 = 3500025410;
    auto s = MonsterSpec("MonsterPawnExpansion_GrimRipper", {3500025000, 3500025100},
                         {3500025200, 3500025300, 3500025400, 0, 0}, kUse123);
    const std::string p = "FX_Skill_Mon_GrimRipper_FieldBoss_GrimRipper";
    AppendRows(s.fx, ByEvent(p, true, {SKILL_01_02_ENTER, SKILL_02_02_ENTER, SKILL_03_02_ENTER}));
    AppendRows(s.fx, ByEvent(p, false, {SKILL_01_03_ENTER, SKILL_02_03_ENTER, SKILL_03_03_ENTER}));
    // The index is dropped although no chain stages it; all three skills run on the default
    // chains.
    s.ignored = {IDX_SKILL_ATTACK_3_2};
    v.push_back(std::move(s));
  }
  return v;
}

}  // namespace

// The specs sit in a static vector that is complete before an address is taken. Compiled specs are
// cached by that address and point into the spec's stages, so the vector must not grow or be
// rebuilt later.
std::vector<const TemplateSpec*> FollowUpMonsterSpecs() {
  static const std::vector<TemplateSpec> specs = MakeFollowUpSpecs();
  std::vector<const TemplateSpec*> out;
  for (const TemplateSpec& s : specs) out.push_back(&s);
  return out;
}

}  // namespace VORN::expansion
