// Template monsters that replace one to three of the template's chains:
// single stages ending in IDLE, releases that end in any case, delayed
// second warnings and projectiles, and warnings moved to a later stage.
#include <iterator>
#include <string>

#include "pawns/expansion/ExpansionClasses.h"
#include "pawns/expansion/TemplateSpec.h"
#include "runtime/Format.h"

namespace VORN::expansion {

namespace {

// Leaving the state runs the acts; no event.
Stage OnLeaving(int32_t n, int32_t v, Verb verb) {
  Stage s;
  // The verb sits in pre of a stage with exit set, so it runs when state n, v is left; with raise
  // off, the stage adds no skill event beside the one raised on entry.
  s.state = SkillStateName(n, v);
  s.exit = true;
  s.raise = false;
  s.pre = {{.verb = verb}};
  return s;
}

// One flag per skill slot, in the order of the five skill indexes; the specs that take it fill all
// five slots with real indexes.
constexpr std::array<bool, 5> kUseAll{true, true, true, true, true};

// The Abyss Gloom and the Abyss, ancient skeleton, big Cockatries and Castor.
void AddAbysses(std::vector<TemplateSpec>& v) {
  {
    // Skill 3's second index is staged as skill 3; every skill-3 start warns
    // a second time 0.35 s later, for as much longer.
    auto s = MonsterSpec("MonsterPawnExpansion_AbyssGloom", {3200101800, 3200101900},
                         {3200102000, 3200102100, 3200102200, 3200102300, 0}, kUse1234);
    const std::string p = "FX_Skill_Mon_AbyssGloom_";
    // Each row holds a skill event, a flag that marks a casting effect, and the effect's name.
    // Skill 4 has a row for its first stage alone because its chain becomes a single stage below.
    s.fx = {
        {SKILL_01_02_ENTER, true, p + "Unbroke_Curses_02"},      {SKILL_01_03_ENTER, false, p + "Unbroke_Curses_03"},
        {SKILL_02_02_ENTER, true, p + "Black_Hole_02"},          {SKILL_02_03_ENTER, false, p + "Black_Hole_03"},
        {SKILL_03_01_ENTER, false, p + "Sinister_Quad_Wave_01"}, {SKILL_03_02_ENTER, true, p + "Sinister_Quad_Wave_02"},
        {SKILL_03_03_ENTER, false, p + "Sinister_Quad_Wave_03"}, {SKILL_04_01_ENTER, false, p + "Curses_Aurora"}};
    s.lodInGuildBattle = true;
    // This is skill 2's index, repeated as a literal from the list above, so the two must change
    // together. It is also the skill whose later stages get fixPos.
    s.keepEndFor = {3200102100};
    constexpr int64_t IDX_SKILL_ATTACK_3_2 = 3200102210;
    // 3200102210 fills none of the five slots, so it is mapped to skill 3's own index, 3200102200,
    // to be staged as that skill.
    s.remap = {{IDX_SKILL_ATTACK_3_2, 3200102200}};
    // The skill number comes first, then the index to warn for, then the delay in seconds. A skill
    // 3 that starts at 10.0 s gives its second warning at 10.35 s.
    s.second = {3, IDX_SKILL_ATTACK_3_2, 0.35f, "SKILL_ATTACK_3_2"};
    // Chains are counted from zero, so chains[1] is skill 2. The assignment replaces the whole
    // chain, so fixPos has to be set after it, here on the second and third stages.
    s.chains[1] = EndingChain(2);
    s.chains[1][1].fixPos = true;
    s.chains[1][2].fixPos = true;
    s.chains[3] = SingleIdle(4);
    v.push_back(std::move(s));
  }
  {
    auto s = MonsterSpec("MonsterPawnExpansion_Abyss", {3200102400, 3200102500},
                         {3200102600, 3200102700, 3200102800, 3200102900, 3200103000}, kUseAll);
    const std::string p = "FX_Skill_Mon_Abyss_";
    // Skill 1 has no row and so names no effect, though its chain is still replaced below. Skill 5
    // has its effect on the first stage, the one stage its chain keeps.
    s.fx = {
        {SKILL_02_02_ENTER, true, p + "Tomb_Invincibility_02"}, {SKILL_02_03_ENTER, false, p + "Tomb_Invincibility_03"},
        {SKILL_03_02_ENTER, true, p + "Domination_Aurora_02"},  {SKILL_04_02_ENTER, true, p + "Area_of_Curses_02"},
        {SKILL_04_03_ENTER, false, p + "Area_of_Curses_03"},    {SKILL_05_01_ENTER, false, p + "Frenzy_Destroyer"}};
    s.chains[0] = SingleIdle(1);
    s.chains[4] = SingleIdle(5);
    v.push_back(std::move(s));
  }
  {
    // Its later effects are casting effects, held until the next event.
    auto s = MonsterSpec("MonsterPawnExpansion_AncientSkeleton", {3500014100, 3500014200},
                         {3500014300, 3500014400, 3500014500, 0, 0}, kUse123);
    const std::string p = "FX_Skill_Mon_AncientSkeleton_AncientSkeleton";
    // ByEvent makes the rows for a list of events that share one prefix and one casting flag.
    // Skills 2 and 3 have both their second and third stages here, while skill 1's third stage is
    // added below without the flag.
    AppendRows(
        s.fx, ByEvent(p, true,
                      {SKILL_01_02_ENTER, SKILL_02_02_ENTER, SKILL_02_03_ENTER, SKILL_03_02_ENTER, SKILL_03_03_ENTER}));
    AppendRows(s.fx, ByEvent(p, false, {SKILL_01_03_ENTER}));
    // n is the skill number as used in state names and n - 1 is its slot, so skills 1 to 3 fill
    // chains[0] to chains[2]; slots 4 and 5 have no index and are left alone.
    for (int32_t n = 1; n <= 3; ++n) s.chains[size_t(n - 1)] = EndingChain(n);
    s.bossZone = "WORLD_DozoviBoss_01";
    v.push_back(std::move(s));
  }
  {
    auto s = MonsterSpec("MonsterPawnExpansion_BigCockatries", {3200109900, 3200110000},
                         {3200110100, 3200110200, 3200110500, 0, 0}, kUse123);
    const std::string p = "FX_Skill_Mon_BigCockatries_CockatriesBig_Skill_";
    // Skill 2 shares skill 1's casting effect, 01_02, but has a release effect of its own, 02_03.
    // The repeated name is why these rows are written out one by one.
    s.fx = {{SKILL_01_02_ENTER, true, p + "01_02"},
            {SKILL_02_02_ENTER, true, p + "01_02"},
            {SKILL_01_03_ENTER, false, p + "01_03"},
            {SKILL_02_03_ENTER, false, p + "02_03"},
            {SKILL_03_01_ENTER, false, p + "03_01"}};
    s.chains[2] = SingleIdle(3);
    v.push_back(std::move(s));
  }
  {
    // Skill 3's release sends a projectile 0.4 s later, as far as the skill reaches.
    auto s = MonsterSpec("MonsterPawnExpansion_Castor", {3200106200, 3200106300},
                         {3200106400, 3200106500, 3200106600, 0, 0}, kUse123);
    const std::string p = "FX_Skill_Mon_Castor_Castor";
    AppendRows(s.fx, ByEvent(p, true, {SKILL_01_02_ENTER, SKILL_02_02_ENTER, SKILL_03_02_ENTER}));
    AppendRows(s.fx, ByEvent(p, false, {SKILL_01_03_ENTER, SKILL_02_03_ENTER, SKILL_03_03_ENTER}));
    const std::string SKILL_03_03_PROJECTILE_FX_NAME = p + "_Skill_03_03_Projectile";
    s.chains[2] = EndingChain(3);
    // The act is tied to the third stage, the release. slot carries the delay in milliseconds, so
    // 400 is the 0.4 s above, and index is skill 3's own index. It must follow the EndingChain
    // assignment, which would otherwise overwrite it.
    s.chains[2][2].post = {{.verb = Verb::DelayedProjectile, .slot = 400, .index = 3200106600, .n = 3, .v = 3,
                            .name = SKILL_03_03_PROJECTILE_FX_NAME}};
    v.push_back(std::move(s));
  }
}

// Necrobus, Oannes, the Pasiar captain and the Sabertiger.
void AddReplacedChains(std::vector<TemplateSpec>& v) {
  {
    // Skills 1 and 2 start without a warning: their first stage moves the
    // cast later by its own length, the second warns (skill 2 also for its
    // follow-up); skill 4 keeps the template's chain and warns at its start.
    auto s = MonsterSpec("MonsterPawnExpansion_Necrobus", {3500008400, 3500008500},
                         {3500008600, 3500008700, 0, 3500008900, 0}, {true, true, false, true, false});
    const std::string p = "FX_Skill_Mon_Necrobus_";
    const char* words[2] = {"DeliriousSleep", "DangerousTemptation"};
    // Makes eight rows, four for each skill, with the third stage as the casting one. For n = 2
    // and v2 = 3 the name is FX_Skill_Mon_Necrobus_DangerousTemptation_03, the stage number padded
    // to two digits.
    for (int32_t n = 1; n <= 2; ++n)
      for (int32_t v2 = 1; v2 <= 4; ++v2)
        s.fx.push_back({SkillEv(n, v2), v2 == 3, runtime::Format("{0}{1}_{2:00}", {p, words[n - 1], v2})});
    s.fx.push_back({SKILL_04_01_ENTER, false, p + "CorruptFlash_01"});
    s.fx.push_back({SKILL_04_02_ENTER, true, p + "CorruptFlash_02"});
    s.fx.push_back({SKILL_04_03_ENTER, false, p + "CorruptFlash_03"});
    constexpr int64_t IDX_SKILL_ATTACK_3_2 = 3500008800;
    // This is skill 4's index. Skills 1 and 2 are left out because their warning comes from the
    // second stage built below.
    s.warnAtStartOnly = 3500008900;
    for (int32_t n = 1; n <= 2; ++n) {
      // The first stage lengthens the cast before anything else, then plays stage 2 of the same
      // skill when it is over. The warning waits for that second stage, by which time the cast
      // time has already been moved.
      Stage first = AfterStage(n, 1, {{.verb = Verb::PlaySkill, .n = n, .v = 2}});
      first.pre = {{.verb = Verb::CastAddLength}};
      Stage second = NextStage(n, 2, 3, 4, false);
      second.post = {{.verb = Verb::WarnCurrent}};
      // Skill 2 warns twice from the same stage: once for the current skill and once for the
      // follow-up index 3500008800, which has no slot of its own, the third being zero.
      if (n == 2) second.post.push_back({.verb = Verb::Warn, .index = IDX_SKILL_ATTACK_3_2});
      // Stages run 1, 2, 3, 4 and the last one ends the skill. first and second are moved in, so
      // they must not be used after this line.
      s.chains[size_t(n - 1)] = {std::move(first), std::move(second), NextStage(n, 3, 4, 4, true),
                                 AfterStage(n, 4, {{.verb = Verb::End}})};
    }
    // The second stage of skill 2 already warns for this index, so its own announcement is not to
    // start anything.
    s.ignored = {IDX_SKILL_ATTACK_3_2};
    v.push_back(std::move(s));
  }
  {
    auto s = MonsterSpec("MonsterPawnExpansion_Oannes", {3500024000, 3500024100},
                         {3500024200, 3500024300, 3500024400, 0, 0}, kUse123);
    // Skill 3 has five stages, so its follow-up adds a second pair of rows: stage 4 casts like
    // stage 2, and stage 5 releases like stage 3.
    AppendRows(s.fx, ByEvent("FX_Skill_Mon_Oannes_FieldBoss_Oannes", true,
                             {SKILL_01_02_ENTER, SKILL_02_02_ENTER, SKILL_03_02_ENTER, SKILL_03_04_ENTER}));
    AppendRows(s.fx, ByEvent("FX_Skill_Mon_Oannes_FieldBoss_Oannes", false,
                             {SKILL_01_03_ENTER, SKILL_02_03_ENTER, SKILL_03_03_ENTER, SKILL_03_05_ENTER}));
    constexpr int64_t IDX_SKILL_ATTACK_3_2 = 3500024410;
    // The follow-up index is passed into the chain, which brings it in after the first three
    // stages. That is why the same index is put on the ignored list next.
    s.chains[2] = FiveStage(3, IDX_SKILL_ATTACK_3_2, 3);
    s.ignored = {IDX_SKILL_ATTACK_3_2};
    v.push_back(std::move(s));
  }
  {
    // Skill 2's release effect is taken back when its state is left.
    auto s = MonsterSpec("MonsterPawnExpansion_PasiarCaptain", {3200105700, 3200105800},
                         {3200105900, 3200106000, 3200106100, 0, 0}, kUse123);
    const std::string p = "FX_Skill_Mon_PasiarCaptain_PasiarCaptain_Skill_";
    // Effect numbers run two ahead of the skill numbers: skill 1 uses 03, skill 2 uses 04 and
    // skill 3 uses 05. The names can't be built from the event, so keep them as written.
    s.fx = {{SKILL_01_02_ENTER, true, p + "03_02"},
            {SKILL_01_03_ENTER, false, p + "03_03"},
            {SKILL_02_02_ENTER, true, p + "04_02"},
            {SKILL_02_03_ENTER, false, p + "04_03"},
            {SKILL_03_01_ENTER, false, p + "05_01"}};
    s.chains[1] = EndingChain(2);
    // This adds a further stage on the third state, run on leaving it, beside the one that runs on
    // entry. It has to come after the EndingChain assignment, which would discard it.
    s.chains[1].push_back(OnLeaving(2, 3, Verb::RemoveAttackFx));
    s.chains[2] = SingleIdle(3);
    v.push_back(std::move(s));
  }
  {
    auto s = MonsterSpec("MonsterPawnExpansion_Sabertiger", {3500011100, 3500011200},
                         {3500011300, 3500011400, 3500011500, 3500011510, 3500011520}, kUseAll);
    const std::string p = "FX_Skill_Mon_Sabertiger_Sabertiger_Skill_";
    // Skills 4 and 5 go on with skill 3's effect numbers: 04_02 plays 03_04, 04_03 plays 03_05,
    // and skill 5 takes 03_06 and 03_07.
    s.fx = {{SKILL_01_02_ENTER, true, p + "01_02"}, {SKILL_01_03_ENTER, false, p + "01_03"},
            {SKILL_02_02_ENTER, true, p + "02_02"}, {SKILL_02_03_ENTER, false, p + "02_03"},
            {SKILL_03_02_ENTER, true, p + "03_02"}, {SKILL_03_03_ENTER, false, p + "03_03"},
            {SKILL_04_02_ENTER, true, p + "03_04"}, {SKILL_04_03_ENTER, false, p + "03_05"},
            {SKILL_05_02_ENTER, true, p + "03_06"}, {SKILL_05_03_ENTER, false, p + "03_07"}};
    // Skills 1 and 2 are not touched and keep the template's chains.
    for (int32_t n = 3; n <= 5; ++n) s.chains[size_t(n - 1)] = EndingChain(n);
    v.push_back(std::move(s));
  }
}

// The Jabberwock's combo, and the Mufasar main boss and Novia with follow-ups
// inside a skill.
void AddCombosAndLateBosses(std::vector<TemplateSpec>& v) {
  {
    // Skill 2: three hits chained by the script, each with its own records;
    // the third wind-up's step is keyed as the closing stage.
    auto s = MonsterSpec("MonsterPawnExpansion_Jabberwock", {3500005900, 3500006000},
                         {3500006100, 3500006200, 3500006500, 0, 0}, kUse123);
    const std::string p = "FX_Skill_Mon_Jabberwock_FieldBoss_Jabberwock_Skill_";
    // The three wind-ups, stages 2, 4 and 6, share the effect 02_02. The first hit has its own,
    // 02_03, while the second and third hits, stages 5 and 7, share 02_04.
    s.fx = {{SKILL_01_02_ENTER, true, p + "01_02"},  {SKILL_01_03_ENTER, false, p + "01_03"},
            {SKILL_02_02_ENTER, true, p + "02_02"},  {SKILL_02_04_ENTER, true, p + "02_02"},
            {SKILL_02_06_ENTER, true, p + "02_02"},  {SKILL_02_03_ENTER, false, p + "02_03"},
            {SKILL_02_05_ENTER, false, p + "02_04"}, {SKILL_02_07_ENTER, false, p + "02_04"},
            {SKILL_03_01_ENTER, true, p + "03_01"}};
    // The two indexes are the second and third hits. The chain plays them itself, so both are also
    // listed as ignored below.
    s.chains[1] = SevenStage(2, 3500006300, 3500006400);
    // Subscript 5 is the sixth stage, the third wind-up, and it takes the name of state 7 as its
    // key.
    s.chains[1][5].key = SkillStateName(2, 7);
    s.chains[2] = SingleIdle(3);
    s.ignored = {3500006300, 3500006400};
    v.push_back(std::move(s));
  }
  {
    // Skills 2 and 3 are three-hit combos; the stomps of skill 3 land where the
    // latest announcement (its later stomps only bring positions) aimed them.
    constexpr int64_t IDX_SKILL_ATTACK_1_2 = 3500009300, IDX_SKILL_ATTACK_2_2 = 3500009500,
                      IDX_SKILL_ATTACK_2_3 = 3500009600, IDX_SKILL_ATTACK_3_2 = 3500009800,
                      IDX_SKILL_ATTACK_3_3 = 3500009900, IDX_SKILL_ATTACK_4_2 = 3500010010,
                      IDX_SKILL_ATTACK_4_3 = 3500010020, IDX_SKILL_ATTACK_4_4 = 3500010030,
                      IDX_SKILL_ATTACK_4_5 = 3500010040;
    auto s = MonsterSpec("MonsterPawnExpansion_Lavaleaf", {3500009000, 3500009100},
                         {3500009200, 3500009400, 3500009700, 3500010000, 0}, kUse1234);
    const std::string p = "FX_Skill_Mon_Lavaleaf_";
    // Stages 4 and 7 of skill 2 have no row: they lead into the next hit and show no effect. Skill
    // 3 has no such stages, so its rows run from 2 to 7 without a gap.
    s.fx = {{SKILL_01_02_ENTER, true, p + "LavaAurora_02"},     {SKILL_01_03_ENTER, false, p + "LavaAurora_03"},
            {SKILL_02_02_ENTER, true, p + "TreLavaBlow_02"},    {SKILL_02_03_ENTER, false, p + "TreLavaBlow_03"},
            {SKILL_02_05_ENTER, true, p + "TreLavaBlow_05"},    {SKILL_02_06_ENTER, false, p + "TreLavaBlow_06"},
            {SKILL_02_08_ENTER, true, p + "TreLavaBlow_08"},    {SKILL_02_09_ENTER, false, p + "TreLavaBlow_09"},
            {SKILL_03_02_ENTER, true, p + "TreLavaStomp_02"},   {SKILL_03_03_ENTER, false, p + "TreLavaStomp_03"},
            {SKILL_03_04_ENTER, true, p + "TreLavaStomp_04"},   {SKILL_03_05_ENTER, false, p + "TreLavaStomp_05"},
            {SKILL_03_06_ENTER, true, p + "TreLavaStomp_06"},   {SKILL_03_07_ENTER, false, p + "TreLavaStomp_07"},
            {SKILL_04_01_ENTER, false, p + "SummonsBiglava_01"}};
    // play moves on to another state of the same skill, while hit also names the sub-skill index
    // whose records the next blow uses.
    const auto play = [](int32_t n, int32_t v) { return Act{.verb = Verb::PlaySkill, .n = n, .v = v}; };
    const auto hit = [](int64_t index, int32_t n, int32_t v) {
      return Act{.verb = Verb::FollowUp, .index = index, .n = n, .v = v};
    };
    const Act aim{.verb = Verb::FixFromEnd};
    // The path is 1, 2, 3, then play 4, whose end starts the second hit at 5; 5, 6, then play 7,
    // whose end starts the third hit at 8; 8, 9, end. Each FollowUp names the state that the next
    // entry in the list describes, so the numbers must stay in step.
    s.chains[1] = {NextStage(2, 1, 2, 3, false),
                   NextStage(2, 2, 3, 3, true),
                   AfterStage(2, 3, {play(2, 4)}),
                   AfterStage(2, 4, {hit(IDX_SKILL_ATTACK_2_2, 2, 5)}),
                   NextStage(2, 5, 6, 6, true),
                   AfterStage(2, 6, {play(2, 7)}),
                   AfterStage(2, 7, {hit(IDX_SKILL_ATTACK_2_3, 2, 8)}),
                   NextStage(2, 8, 9, 9, true),
                   AfterStage(2, 9, {{.verb = Verb::End}})};
    // Here the hits follow directly, with no stage between them: 3 leads to 4 and 5 leads to 6.
    // aim stands before hit so that the landing position is fixed from the latest announcement
    // before the next stomp begins.
    s.chains[2] = {NextStage(3, 1, 2, 3, false),
                   NextStage(3, 2, 3, 3, true),
                   AfterStage(3, 3, {aim, hit(IDX_SKILL_ATTACK_3_2, 3, 4)}),
                   NextStage(3, 4, 5, 5, true),
                   AfterStage(3, 5, {aim, hit(IDX_SKILL_ATTACK_3_3, 3, 6)}),
                   NextStage(3, 6, 7, 7, true),
                   AfterStage(3, 7, {{.verb = Verb::End}})};
    // The first stage aims before it does anything else, and the later stages then use the fixed
    // position. That is why the loop starts at 1 and leaves the first stage out.
    s.chains[2][0].pre = {aim};
    for (size_t i = 1; i < s.chains[2].size(); ++i) s.chains[2][i].fixPos = true;
    s.chains[3] = SingleIdle(4);
    // The two lists differ on purpose. Skill 2's follow-ups need nothing from their announcements,
    // while those of skill 3 must still be stored, because aim reads the position they bring.
    s.ignored = {IDX_SKILL_ATTACK_2_2, IDX_SKILL_ATTACK_2_3};
    s.storeOnly = {IDX_SKILL_ATTACK_3_2, IDX_SKILL_ATTACK_3_3};
    // Each pair is an announced index and the skill number it starts again. Index 3500010030, for
    // example, plays skill 4 from its beginning, though it has no slot of its own.
    s.restartAs = {{IDX_SKILL_ATTACK_1_2, 1},
                   {IDX_SKILL_ATTACK_4_2, 4},
                   {IDX_SKILL_ATTACK_4_3, 4},
                   {IDX_SKILL_ATTACK_4_4, 4},
                   {IDX_SKILL_ATTACK_4_5, 4}};
    v.push_back(std::move(s));
  }
  {
    // Skill 1 in three phases: the opening blow brings five warnings in their
    // own windows, counted from its entry; the sub-skills' announcements only
    // bring positions.
    // The five timed warnings of skill 1, then its second and third phase.
    constexpr int64_t IDX_SKILL_ATTACK_1_2 = 3200109410, IDX_SKILL_ATTACK_1_3 = 3200109420,
                      IDX_SKILL_ATTACK_1_4 = 3200109430, IDX_SKILL_ATTACK_1_5 = 3200109440,
                      IDX_SKILL_ATTACK_1_6 = 3200109450, IDX_SKILL_ATTACK_1_7 = 3200109460,
                      IDX_SKILL_ATTACK_1_8 = 3200109470;
    constexpr int64_t warnings[] = {IDX_SKILL_ATTACK_1_2, IDX_SKILL_ATTACK_1_3, IDX_SKILL_ATTACK_1_4,
                                    IDX_SKILL_ATTACK_1_5, IDX_SKILL_ATTACK_1_6};
    auto s = MonsterSpec("MonsterPawnExpansion_Meatenderiser", {3200109200, 3200109300},
                         {3200109400, 3200109700, 3200109800, 0, 0}, kUse1234);
    const std::string p = "FX_Skill_Mon_Meatenderiser_Meatenderiser";
    AppendRows(
        s.fx, ByEvent(p, false,
                      {SKILL_01_01_ENTER, SKILL_01_03_ENTER, SKILL_01_05_ENTER, SKILL_02_01_ENTER, SKILL_04_01_ENTER}));
    AppendRows(s.fx, ByEvent(p, true, {SKILL_01_02_ENTER, SKILL_01_04_ENTER}));
    // The follow-up into phase two is the first act of the opening stage; the loop adds the five
    // timed warnings behind it.
    Stage opening = AfterStage(1, 1, {{.verb = Verb::FollowUp, .index = IDX_SKILL_ATTACK_1_7, .n = 1, .v = 2}});
    int64_t previous = 0;
    // Each warning carries the index of the one before it, and the first carries 0. For k = 1 the
    // name ends in 1_3, the index is 3200109420 and previous is 3200109410; names start at 2
    // because the opening blow is part 1.
    for (size_t k = 0; k < std::size(warnings); ++k) {
      opening.post.push_back({.verb = Verb::TimedWarning,
                              .index = warnings[k],
                              .name = "Skill_01_01_SKILL_ATTACK_1_" + std::to_string(k + 2),
                              .previous = previous});
      previous = warnings[k];
    }
    // The phases run 1, then 2 and 3 through the first follow-up, then 4 and 5 through the second,
    // and stage 5 ends the skill.
    s.chains[0] = {std::move(opening), NextStage(1, 2, 3, 3, true),
                   AfterStage(1, 3, {{.verb = Verb::FollowUp, .index = IDX_SKILL_ATTACK_1_8, .n = 1, .v = 4}}),
                   NextStage(1, 4, 5, 5, true), AfterStage(1, 5, {{.verb = Verb::End}})};
    for (int32_t n = 2; n <= 4; ++n) s.chains[size_t(n - 1)] = SingleIdle(n);
    // Seven indexes are stored in all: the five warnings, then the two follow-ups. The opening
    // blow and the chain start these parts themselves, so the announcements need only leave their
    // positions.
    s.storeOnly = {std::begin(warnings), std::end(warnings)};
    s.storeOnly.insert(s.storeOnly.end(), {IDX_SKILL_ATTACK_1_7, IDX_SKILL_ATTACK_1_8});
    v.push_back(std::move(s));
  }
  {
    auto s = MonsterSpec("MonsterPawnExpansion_Mufasar_MainBoss", {3500035000, 3500035100},
                         {3500035200, 3500035300, 3500035400, 3500035500, 3500035600}, kUseAll);
    const std::string p = "FX_Skill_Mon_Mufasar_Mufasar";
    AppendRows(
        s.fx, ByEvent(p, true,
                      {SKILL_01_02_ENTER, SKILL_02_02_ENTER, SKILL_03_02_ENTER, SKILL_04_02_ENTER, SKILL_05_02_ENTER}));
    // Added by hand because the second wind-up of skill 2 reuses the effect of the first, while
    // ByEvent gives one prefix to the events it is passed.
    s.fx.push_back({SKILL_02_04_ENTER, true, p + "_Skill_02_02"});
    AppendRows(s.fx, ByEvent(p, false,
                             {SKILL_01_03_ENTER, SKILL_02_03_ENTER, SKILL_02_05_ENTER, SKILL_03_03_ENTER,
                              SKILL_04_03_ENTER, SKILL_05_03_ENTER}));
    s.bossZone = "WORLD_ZidozBoss_01";
    s.overrideDisappearDie = true;
    s.ignored = {3500035310};
    // Both basic attacks, skill 1 and skill 4. These are also the attacks that land at a fixed
    // position through basicAtFixPos and the fixPos stages below.
    s.keepEndFor = {3500035000, 3500035100, 3500035200, 3500035500};
    s.basicAtFixPos = {true, true, false};
    s.chains[0] = EndingChain(1);
    // Skill 1 has its second and third stages fixed, skill 4 only its third.
    s.chains[0][1].fixPos = s.chains[0][2].fixPos = true;
    s.chains[1] = FiveStage(2, 3500035310, 3);
    s.chains[3] = EndingChain(4);
    s.chains[3][2].fixPos = true;
    v.push_back(std::move(s));
  }
  {
    // The follow-up's announcement only moves where skill 5's strikes land.
    auto s = MonsterSpec("MonsterPawnExpansion_Novia", {3500027000, 3500027100},
                         {3500027200, 3500027300, 3500027400, 3500027500, 3500027600}, kUseAll);
    const std::string p = "FX_Skill_Mon_Novia_";
    const char* words[5] = {"SonicBlasterStorm", "SnowFlower", "BlizzardStorm", "AbsoluteIce", "IceSpear"};
    // Gives every skill a casting row for stage 2 and a release row for stage 3; skill 5's
    // follow-up stages 4 and 5 are added after the loop.
    for (int32_t n = 1; n <= 5; ++n) {
      s.fx.push_back({SkillEv(n, 2), true, p + words[n - 1] + "_02"});
      s.fx.push_back({SkillEv(n, 3), false, p + words[n - 1] + "_03"});
    }
    s.fx.push_back({SKILL_05_04_ENTER, true, p + "IceSpear_04"});
    s.fx.push_back({SKILL_05_05_ENTER, false, p + "IceSpear_05"});
    s.bossZone = "WORLD_RirodidBoss_01";
    constexpr int64_t IDX_SKILL_ATTACK_5_2 = 3500027610;
    s.fixAndStop = {IDX_SKILL_ATTACK_5_2};
    // Skills 2, 3 and 5, the same three whose stages get fixPos below; keep the two in step.
    s.keepEndFor = {3500027300, 3500027400, 3500027600};
    // The chain keeps the template's shape and is written out so that fixPos can be set on its
    // stages. Skill 2 has it on every stage, skill 3 on the third alone.
    s.chains[1] = TemplateChain(2);
    for (Stage& st : s.chains[1]) st.fixPos = true;
    s.chains[2] = TemplateChain(3);
    s.chains[2][2].fixPos = true;
    s.chains[4] = FiveStage(5, IDX_SKILL_ATTACK_5_2, 3);
    // Subscripts 2 and 4 are stages 3 and 5, the two strikes; the wind-ups before them are left
    // unfixed.
    s.chains[4][2].fixPos = s.chains[4][4].fixPos = true;
    v.push_back(std::move(s));
  }
}

}  // namespace

std::vector<const TemplateSpec*> ReplacedChainMonsterSpecs() {
  // Built once, on the first call, and never changed after that, so the pointers handed out stay
  // valid for the rest of the process.
  static const std::vector<TemplateSpec> specs = [] {
    std::vector<TemplateSpec> v;
    AddAbysses(v);
    AddReplacedChains(v);
    AddCombosAndLateBosses(v);
    return v;
  }();
  std::vector<const TemplateSpec*> out;
  // The loop variable must stay a reference: the address of a copy would be dead after each turn.
  for (const TemplateSpec& s : specs) out.push_back(&s);
  return out;
}

}  // namespace VORN::expansion
