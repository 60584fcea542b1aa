// The direct bosses as rows: what each announced index starts and what each
// entered state does.
#include "pawns/core/CharacterPawn.h"
#include "pawns/expansion/DirectBosses.h"

namespace VORN::expansion {

namespace {

using A = eCharacterAnimation;
using Dilos = MonsterPawnExpansion_DilosLatemn;
using Golem = MonsterPawnExpansion_TreasureGolem;

// Sets only the class name and zone; the rest of the spec keeps its defaults until the boss's own
// builder fills it in.
DirectBossSpec Boss(std::string className, std::string zone) {
  DirectBossSpec b;
  b.base.className = std::move(className);
  b.base.bossZone = std::move(zone);
  return b;
}

// Skills 1-5 are subscribed where they have a chain.
void UseChains(TemplateSpec& s) {
  // The flags are read off the chains as they stand now, so call this after the last chain is
  // filled. A chain added later would keep use false. Vudaduz and Chimera leave chains[4] empty,
  // so their fifth skill stays off.
  for (size_t i = 0; i < 5; ++i) s.use[i] = !s.chains[i].empty();
}

// "Attack_0N_01": its event, then the acts after it and, given, a step after its length.
Stage BasicStage(int32_t n, std::vector<Act> post, std::vector<Act> after = {}) {
  Stage s;
  // Only 1 is tested: any other n gives the second attack's state.
  s.state = n == 1 ? "Attack_01_01" : "Attack_02_01";
  s.post = std::move(post);
  // With no after acts, then keeps its default and the stage plans no step of its own. Dilos
  // passes {kIdle} here, while BasicFxStages passes nothing.
  if (!after.empty()) {
    s.then = Then::After;
    s.after = std::move(after);
  }
  return s;
}

// Placed, Keyed and Waiting take a finished stage by value and hand back the changed copy, so they
// can be wrapped around AfterStage or NextStage, and around each other, inside a chain's list.
Stage Placed(Stage s) {
  s.fixPos = true;
  return s;
}

// Overwrites whatever key the stage had, even when the new one is empty.
Stage Keyed(Stage s, std::string key) {
  s.key = std::move(key);
  return s;
}

// Writes both fields: leaving clip out clears one that was set before.
Stage Waiting(Stage s, Wait wait, std::string clip = {}) {
  s.wait = wait;
  s.clip = std::move(clip);
  return s;
}

// Runs its post acts on entry and plans nothing further. The step has to come from elsewhere: from
// fields the caller sets afterwards, or from a custom act that starts the next stage itself.
Stage Plain(int32_t n, int32_t v, std::vector<Act> post = {}) {
  Stage s;
  s.state = SkillStateName(n, v);
  s.post = std::move(post);
  return s;
}

// Names the second cast's index as well as its stage, because that cast has skill records of its
// own. Play, below, names only a stage and so stays within the same skill.
Act FollowUp(int64_t index, int32_t n, int32_t v) { return {.verb = Verb::FollowUp, .index = index, .n = n, .v = v}; }
Act Play(int32_t n, int32_t v) { return {.verb = Verb::PlaySkill, .n = n, .v = v}; }
const Act kEnd{.verb = Verb::End};
const Act kIdle{.verb = Verb::Idle};

void BasicFxStages(TemplateSpec& s) {
  // Dilos does not use this pair: its basic attacks run a custom act and then go idle.
  s.basics[0] = {BasicStage(1, {{.verb = Verb::BasicFx, .n = 1}})};
  s.basics[1] = {BasicStage(2, {{.verb = Verb::BasicFx, .n = 2}})};
}

DirectBossSpec Vudaduz() {
  // For this boss a second cast's index is its first cast's plus 10, as in 3200103800 and
  // 3200103810. FranMothtein's indexes do not keep to that, so do not compute one from the other.
  constexpr int64_t IDX_BASIC_ATTACK_1 = 3200103600, IDX_BASIC_ATTACK_2 = 3200103700, IDX_SKILL_ATTACK_1_1 = 3200103800,
                    IDX_SKILL_ATTACK_1_2 = 3200103810, IDX_SKILL_ATTACK_2_1 = 3200103900,
                    IDX_SKILL_ATTACK_2_2 = 3200103910, IDX_SKILL_ATTACK_3_1 = 3200104000,
                    IDX_SKILL_ATTACK_3_2 = 3200104010, IDX_SKILL_ATTACK_4_1 = 3200104100,
                    IDX_SKILL_ATTACK_4_2 = 3200104110;
  auto b = Boss("MonsterPawnExpansion_DoctorVudaduz", "WORLD_VudaduzBoss_01");
  TemplateSpec& s = b.base;
  const std::string p = "FX_Skill_Mon_DoctorVudaduz_DoctorVudaduz_Skill_";
  // The effect name need not carry the event's own number: 02_05 shows the effect named 02_02, and
  // 03_05 the one named 03_02. Changing one name can therefore leave another stage still showing
  // it.
  s.fx = {{SKILL_01_02_ENTER, true, p + "01_02"}, {SKILL_01_03_ENTER, false, p + "01_03"},
          {SKILL_01_04_ENTER, true, p + "01_04"}, {SKILL_01_05_ENTER, false, p + "01_05"},
          {SKILL_02_02_ENTER, true, p + "02_02"}, {SKILL_02_03_ENTER, false, p + "02_03"},
          {SKILL_02_05_ENTER, true, p + "02_02"}, {SKILL_02_06_ENTER, false, p + "02_06"},
          {SKILL_03_02_ENTER, true, p + "02_02"}, {SKILL_03_03_ENTER, false, p + "03_03"},
          {SKILL_03_05_ENTER, true, p + "03_02"}, {SKILL_03_06_ENTER, false, p + "03_06"},
          {SKILL_04_02_ENTER, true, p + "04_02"}, {SKILL_04_03_ENTER, false, p + "04_03"},
          {SKILL_04_04_ENTER, true, p + "04_04"}, {SKILL_04_05_ENTER, false, p + "04_05"}};
  BasicFxStages(s);
  // Each skill: a first cast, then the second cast the script starts itself.
  s.chains[0] = {NextStage(1, 1, 2, 3, false), NextStage(1, 2, 3, 3, true),
                 AfterStage(1, 3, {FollowUp(IDX_SKILL_ATTACK_1_2, 1, 4)}), NextStage(1, 4, 5, 5, true),
                 AfterStage(1, 5, {kEnd})};
  // The announcement of 2_1 starts stage 1, which leads to 2 and then 3. Stage 3's step starts the
  // second cast, 2_2, at stage 4, which leads through 5 to 6, and stage 6 ends the skill. Both
  // releases, 3 and 6, are placed at the fixed point that the start row takes from the
  // announcement.
  s.chains[1] = {NextStage(2, 1, 2, 3, false),
                 NextStage(2, 2, 3, 3, true),
                 Placed(AfterStage(2, 3, {FollowUp(IDX_SKILL_ATTACK_2_2, 2, 4)})),
                 NextStage(2, 4, 5, 6, false),
                 NextStage(2, 5, 6, 6, true),
                 Placed(AfterStage(2, 6, {kEnd}))};
  // Same path as skill 2, but only the first release, stage 3, uses the fixed point; stage 6 does
  // not.
  s.chains[2] = {NextStage(3, 1, 2, 3, false),
                 NextStage(3, 2, 3, 3, true),
                 Placed(AfterStage(3, 3, {FollowUp(IDX_SKILL_ATTACK_3_2, 3, 4)})),
                 NextStage(3, 4, 5, 6, false),
                 NextStage(3, 5, 6, 6, true),
                 AfterStage(3, 6, {kEnd})};
  // The second cast has two stages here, not three, so the chain ends at 5. Stages 3, 4 and 5 all
  // use the fixed point. The announcement of 4_2 is ignored and so does not move that point
  // between the casts.
  s.chains[3] = {NextStage(4, 1, 2, 3, false), NextStage(4, 2, 3, 3, true),
                 Placed(AfterStage(4, 3, {FollowUp(IDX_SKILL_ATTACK_4_2, 4, 4)})), Placed(NextStage(4, 4, 5, 5, true)),
                 Placed(AfterStage(4, 5, {kEnd}))};
  UseChains(s);
  // OnAttack drops these indexes before it stores the announcement or cancels any step. The chains
  // above start the second casts themselves; if the announcements got through as well, they would
  // replace the attack data the running chain works with.
  s.ignored = {IDX_SKILL_ATTACK_1_2, IDX_SKILL_ATTACK_2_2, IDX_SKILL_ATTACK_4_2, IDX_SKILL_ATTACK_3_2};
  // This list is only looked at for an index that is also in ignored, so 3_2 has to be in both.
  // Its announcement then starts no animation but still raises INTERACTION_FX.
  b.interactions = {IDX_SKILL_ATTACK_3_2};
  // Makes LoadSkill set the casting clock as soon as the records are found, before a start row is
  // looked up.
  b.tableSetsClock = true;
  // Skill 3's first cast places its release at the model, not at an earlier skill's point.
  b.starts = {{IDX_BASIC_ATTACK_1, A::ATTACK, 1, 1},
              {IDX_BASIC_ATTACK_2, A::ATTACK, 2, 1},
              {IDX_SKILL_ATTACK_1_1, A::SKILL, 1, 1},
              {IDX_SKILL_ATTACK_2_1, A::SKILL, 2, 1, true, Fix::FromEnd},
              {IDX_SKILL_ATTACK_3_1, A::SKILL, 3, 1, true, Fix::Zero},
              {IDX_SKILL_ATTACK_4_1, A::SKILL, 4, 1, true, Fix::FromEnd}};
  return b;
}

DirectBossSpec Chimera() {
  // Skill 4 has a single index: it has no follow-up to ignore.
  constexpr int64_t IDX_BASIC_ATTACK_1 = 3200101200, IDX_BASIC_ATTACK_2 = 3200101300, IDX_SKILL_ATTACK_1_1 = 3200101400,
                    IDX_SKILL_ATTACK_1_2 = 3200101410, IDX_SKILL_ATTACK_2_1 = 3200101500,
                    IDX_SKILL_ATTACK_2_2 = 3200101510, IDX_SKILL_ATTACK_3_1 = 3200101600,
                    IDX_SKILL_ATTACK_3_2 = 3200101610, IDX_SKILL_ATTACK_4 = 3200101700;
  auto b = Boss("MonsterPawnExpansion_Chimera", "WORLD_PortoBelloBoss_01");
  TemplateSpec& s = b.base;
  const std::string p = "FX_Skill_Mon_Chimera_";
  s.fx = {{SKILL_01_02_ENTER, true, p + "Hellfire_02"},
          {SKILL_01_03_ENTER, false, p + "Hellfire_03"},
          {SKILL_02_02_ENTER, true, p + "Lightning_Designate_Spawn_02"},
          {SKILL_02_03_ENTER, false, p + "Lightning_Designate_Spawn_03"},
          {SKILL_03_02_ENTER, true, p + "Frozen_Area_C_02"},
          {SKILL_03_03_ENTER, false, p + "Frozen_Area_C_03"},
          {SKILL_04_01_ENTER, false, p + "Indiscriminate_01"},
          {SKILL_04_02_ENTER, true, p + "Indiscriminate_02"},
          {SKILL_04_03_ENTER, false, p + "Indiscriminate_03"}};
  BasicFxStages(s);
  // Skill n lives in slot n - 1, so these go to slots 0, 1 and 3. Skill 3 is built apart because
  // its release is changed below.
  for (int32_t n : {1, 2, 4}) s.chains[size_t(n - 1)] = EndingChain(n);
  // The frozen area: laid silently by the release, set off by its follow-up's
  // announcement or once that follow-up's cast time has run, whichever is first.
  s.chains[2] = EndingChain(3);
  // Both levels count from zero, so [2][2] is skill 3, stage 3. The effect table has a row for
  // this stage with the same name as the act below; with fx left on, the release would show it too
  // early.
  s.chains[2][2].fx = false;
  // Replaces the stage's whole post list. The index is the follow-up's, not that of the skill
  // being cast, since it is the follow-up that sets the area off.
  s.chains[2][2].post = {
      {.verb = Verb::InteractionArea, .index = IDX_SKILL_ATTACK_3_2, .n = 3, .v = 3, .name = p + "Frozen_Area_C_03"}};
  UseChains(s);
  s.ignored = {IDX_SKILL_ATTACK_1_2, IDX_SKILL_ATTACK_2_2, IDX_SKILL_ATTACK_3_2};
  // Lets the ignored 3_2 still raise the event that can set the area off. 1_2 and 2_2 are dropped
  // without a trace.
  b.interactions = {IDX_SKILL_ATTACK_3_2};
  // The basic attacks pass warn as false, so Attack only plays their animation. As this boss does
  // not set tableSetsClock, they leave the casting clock untouched too.
  b.starts = {{IDX_BASIC_ATTACK_1, A::ATTACK, 1, 0, false}, {IDX_BASIC_ATTACK_2, A::ATTACK, 2, 0, false},
              {IDX_SKILL_ATTACK_1_1, A::SKILL, 1, 1},       {IDX_SKILL_ATTACK_2_1, A::SKILL, 2, 1},
              {IDX_SKILL_ATTACK_3_1, A::SKILL, 3, 1},       {IDX_SKILL_ATTACK_4, A::SKILL, 4, 1}};
  return b;
}

DirectBossSpec FranMothtein() {
  // Only 1_2 is its first cast's index plus 10; the later parts go up by 100, as from 3500006900
  // to 3500007000. Look each one up here.
  constexpr int64_t IDX_BASIC_ATTACK_1 = 3500006600, IDX_BASIC_ATTACK_2 = 3500006700, IDX_SKILL_ATTACK_1_1 = 3500006800,
                    IDX_SKILL_ATTACK_1_2 = 3500006810, IDX_SKILL_ATTACK_2_1 = 3500006900,
                    IDX_SKILL_ATTACK_2_2 = 3500007000, IDX_SKILL_ATTACK_2_3 = 3500007100,
                    IDX_SKILL_ATTACK_2_4 = 3500007200, IDX_SKILL_ATTACK_3_1 = 3500007300,
                    IDX_SKILL_ATTACK_3_2 = 3500007400, IDX_SKILL_ATTACK_4_1 = 3500007500,
                    IDX_SKILL_ATTACK_4_2 = 3500007600, IDX_SKILL_ATTACK_5_1 = 3500007700;
  auto b = Boss("MonsterPawnExpansion_FranMothtein", "WORLD_JaquinBoss_01");
  TemplateSpec& s = b.base;
  const std::string p = "FX_Skill_Mon_FranMothtein_FranMothtein";
  // Rows for 02_04 and 02_05 too, though no stage raises them.
  s.fx = ByEvent(p, true,
                 {SKILL_01_02_ENTER, SKILL_01_04_ENTER, SKILL_02_02_ENTER, SKILL_02_04_ENTER, SKILL_02_06_ENTER,
                  SKILL_03_02_ENTER, SKILL_03_04_ENTER, SKILL_04_02_ENTER, SKILL_04_04_ENTER});
  // ByEvent gives all its rows the same flag, so the two kinds are made in two calls and joined
  // into one table.
  for (FxRow& row : ByEvent(p, false,
                            {SKILL_01_03_ENTER, SKILL_02_03_ENTER, SKILL_02_05_ENTER, SKILL_02_07_ENTER,
                             SKILL_03_03_ENTER, SKILL_03_05_ENTER, SKILL_04_03_ENTER, SKILL_04_05_ENTER}))
    s.fx.push_back(std::move(row));
  BasicFxStages(s);
  // Stage 1 leads to 2 and 3, stage 3's step starts followUp at stage 4, and stage 5 ends the
  // skill. The key goes on stage 3's step; skills 1 and 3 pass none and so write an empty one.
  const auto twoPart = [](int32_t n, int64_t followUp, std::string key = {}) {
    return std::vector<Stage>{NextStage(n, 1, 2, 3, false), NextStage(n, 2, 3, 3, true),
                              Keyed(AfterStage(n, 3, {FollowUp(followUp, n, 4)}), std::move(key)),
                              NextStage(n, 4, 5, 5, true), AfterStage(n, 5, {kEnd})};
  };
  s.chains[0] = twoPart(1, IDX_SKILL_ATTACK_1_2);
  // This chain has stages 1, 2, 3, 6 and 7, so a position in the list is not a stage number: the
  // fourth entry is stage 6. Parts 2_2 and 2_4 are only warned of, on entering stage 1 and after
  // stage 3, while 2_3 is the cast that continues at stage 6.
  s.chains[1] = {
      Plain(2, 1, {{.verb = Verb::Warn, .index = IDX_SKILL_ATTACK_2_2}}), NextStage(2, 2, 3, 3, true),
      AfterStage(2, 3, {FollowUp(IDX_SKILL_ATTACK_2_3, 2, 6), {.verb = Verb::Warn, .index = IDX_SKILL_ATTACK_2_4}}),
      Keyed(NextStage(2, 6, 7, 7, true), "Skill_02_07"), AfterStage(2, 7, {kEnd})};
  // Plain gave stage 1 its warning but no step. These four lines add one with the numbers other
  // first stages hand to NextStage: on to stage 2, with 3 as the last.
  s.chains[1][0].then = Then::Next;
  s.chains[1][0].n = 2;
  s.chains[1][0].next = 2;
  s.chains[1][0].last = 3;
  s.chains[2] = twoPart(3, IDX_SKILL_ATTACK_3_2);
  s.chains[3] = twoPart(4, IDX_SKILL_ATTACK_4_2, "Skill_04_04");
  // A single stage that goes idle when its time is up; it has no row in the effect table.
  s.chains[4] = {AfterStage(5, 1, {kIdle})};
  UseChains(s);
  s.ignored = {IDX_SKILL_ATTACK_1_2, IDX_SKILL_ATTACK_2_2, IDX_SKILL_ATTACK_2_3,
               IDX_SKILL_ATTACK_2_4, IDX_SKILL_ATTACK_3_2, IDX_SKILL_ATTACK_4_2};
  b.tableSetsClock = true;
  // While this index's level record is loaded, Attack sets the clock but shows no warning. Its
  // announcement is ignored, so OnAttack never loads it.
  b.noWarnLevelIndex = IDX_SKILL_ATTACK_1_2;
  b.starts = {{IDX_BASIC_ATTACK_1, A::ATTACK, 1, 1},  {IDX_BASIC_ATTACK_2, A::ATTACK, 2, 1},
              {IDX_SKILL_ATTACK_1_1, A::SKILL, 1, 1}, {IDX_SKILL_ATTACK_2_1, A::SKILL, 2, 1},
              {IDX_SKILL_ATTACK_3_1, A::SKILL, 3, 1}, {IDX_SKILL_ATTACK_4_1, A::SKILL, 4, 1},
              {IDX_SKILL_ATTACK_5_1, A::SKILL, 5, 1}};
  return b;
}

DirectBossSpec MakeDilos() {
  auto b = Boss("MonsterPawnExpansion_DilosLatemn", "WORLD_AlQueltMorezaBoss_01");
  TemplateSpec& s = b.base;
  const std::string p = "FX_Skill_Mon_DilosLatemn_";
  s.fx = {{SKILL_01_01_ENTER, false, p + "DarknessCircle"},
          {SKILL_01_02_ENTER, false, p + "DarknessCircle"},
          {SKILL_01_03_ENTER, true, p + "Teleport_DarknessCircle_Casting"},
          {SKILL_01_04_ENTER, false, p + "Teleport_DarknessCircle"},
          {SKILL_02_02_ENTER, true, p + "DarknessExplosion_Casting"},
          {SKILL_02_03_ENTER, false, p + "DarknessExplosion"},
          {SKILL_03_01_ENTER, false, p + "SpiritHaunt"},
          {SKILL_03_02_ENTER, true, p + "SpiritHaunt_Casting"},
          {SKILL_04_01_ENTER, false, p + "DarknessTempest"}};
  // Handled by RunCustom, which builds the effect names from the monster and skill codes.
  const Act basicFx{.verb = Verb::Custom, .slot = Dilos::kBasicFx};
  s.basics[0] = {BasicStage(1, {basicFx}, {kIdle})};
  s.basics[1] = {BasicStage(2, {basicFx}, {kIdle})};
  // The sinking lands the boss (or takes it out); the rising warns of the strike.
  s.chains[0] = {AfterStage(1, 1, {{.verb = Verb::Custom, .slot = Dilos::kLandOrLeave}}),
                 Plain(1, 2, {{.verb = Verb::Custom, .slot = Dilos::kRisen}}), Plain(1, 3), AfterStage(1, 4, {kIdle})};
  // Once risen, the boss goes on to stage 3. That stage has no step of its own: the strike's
  // delayed call in SkillAttack_1 plays stage 4 when the cast is due.
  s.chains[0][1].then = Then::After;
  s.chains[0][1].after = {Play(1, 3)};
  s.chains[1] = {AfterStage(2, 1, {Play(2, 2)}), Waiting(AfterStage(2, 2, {Play(2, 3)}), Wait::Cast),
                 AfterStage(2, 3, {kIdle})};
  s.chains[2] = {AfterStage(3, 1, {Play(3, 2)}), AfterStage(3, 2, {Play(3, 3)}), AfterStage(3, 3, {kIdle})};
  // The clip named here is the next stage's, not that of stage 2, since the first hit to allow for
  // comes in stage 3.
  s.chains[3] = {AfterStage(4, 1, {Play(4, 2)}),
                 Waiting(AfterStage(4, 2, {Play(4, 3)}), Wait::CastBeforeFirstHit, "Skill_04_03"),
                 AfterStage(4, 3, {kIdle})};
  UseChains(s);
  // Rows with a custom value go to CustomStart and never reach Attack, so their warn flag has no
  // effect. The strike, 1_2, has no row because OnAttack holds it back until the teleport is done.
  b.starts = {{3200100700, A::ATTACK, 1, 0, false},
              {3200100710, A::ATTACK, 2, 0, false},
              {Dilos::IDX_SKILL_ATTACK_1_1, A::SKILL, 1, 1, false, Fix::Keep, Dilos::kTeleport},
              {3200100900, A::SKILL, 2, 1, true, Fix::Keep, Dilos::kSkill2Or4},
              {3200101000, A::SKILL, 3, 1, false},
              {3200101100, A::SKILL, 4, 1, true, Fix::Keep, Dilos::kSkill2Or4}};
  return b;
}

DirectBossSpec MakeGolem() {
  auto b = Boss("MonsterPawnExpansion_TreasureGolem", "WORLD_TetraBoss_01");
  TemplateSpec& s = b.base;
  const std::string p = "FX_Skill_Mon_TreasureGolem_";
  s.fx = {{SKILL_01_01_ENTER, false, p + "AtomicShockWave_01"}, {SKILL_01_02_ENTER, true, p + "AtomicShockWave_02"},
          {SKILL_01_03_ENTER, false, p + "AtomicShockWave_03"}, {SKILL_02_01_ENTER, false, p + "TG_Dounut_1"},
          {SKILL_02_02_ENTER, true, p + "TG_Dounut_Casting"},   {SKILL_02_03_ENTER, false, p + "TG_Dounut_3"},
          {SKILL_02_04_ENTER, true, p + "TG_Dounut_Casting"},   {SKILL_02_05_ENTER, false, p + "TG_Dounut_5"},
          {SKILL_02_06_ENTER, true, p + "TG_Dounut_Casting"},   {SKILL_02_07_ENTER, false, p + "TG_Dounut_7"},
          {SKILL_05_01_ENTER, false, p + "TG_Debuff_SpdDown"}};
  BasicFxStages(s);
  // Plays the following stage when the cast is due: atCast(2, 4) leads to stage 5.
  const auto atCast = [](int32_t n, int32_t v) { return Waiting(AfterStage(n, v, {Play(n, v + 1)}), Wait::Cast); };
  // Stages 3 and 5 of skill 2 meet the server's parts 2 and 3; stage 3's
  // step is keyed as stage 2.
  const auto meet = [](int32_t v, int32_t flag, int64_t index, int32_t next, std::string key) {
    // The act's fields are reused: n carries the flag's slot and v the stage to start, and
    // RunCustom unpacks them in that sense. The stage plans no step because Rendezvous starts the
    // next one.
    return Plain(2, v,
                 {{.verb = Verb::Custom, .slot = Golem::kRendezvous, .index = index, .n = flag, .v = next,
                   .name = std::move(key)}});
  };
  s.chains[0] = {AfterStage(1, 1, {Play(1, 2)}), atCast(1, 2), AfterStage(1, 3, {kIdle})};
  // Stages 3 and 5 are the joints: the chain stops there until both the stage and the matching
  // announcement have come, then goes on at 4 or 6.
  s.chains[1] = {AfterStage(2, 1, {Play(2, 2)}),
                 atCast(2, 2),
                 meet(3, 0, Golem::IDX_SKILL_ATTACK_2_2, 4, "Skill_02_02"),
                 atCast(2, 4),
                 meet(5, 1, Golem::IDX_SKILL_ATTACK_2_3, 6, "Skill_02_05"),
                 atCast(2, 6),
                 AfterStage(2, 7, {kIdle})};
  s.chains[2] = {AfterStage(3, 1, {kIdle})};
  s.chains[3] = {AfterStage(4, 1, {kIdle})};
  s.chains[4] = {AfterStage(5, 1, {Play(5, 2)}),
                 Waiting(AfterStage(5, 2, {Play(5, 3)}), Wait::CastBeforeFirstHit, "Skill_05_03"),
                 AfterStage(5, 3, {kIdle})};
  UseChains(s);
  // Parts 2 and 3 start at stages 4 and 6. CustomStart and the meet entries above hold the same
  // numbers, so change them together.
  b.starts = {{3200100000, A::ATTACK, 1, 0, false},
              {3200100010, A::ATTACK, 2, 0, false},
              {3200100100, A::SKILL, 1, 1},
              {Golem::IDX_SKILL_ATTACK_2_1, A::SKILL, 2, 1, true, Fix::Keep, Golem::kPart1},
              {Golem::IDX_SKILL_ATTACK_2_2, A::SKILL, 2, 4, true, Fix::Keep, Golem::kPart2},
              {Golem::IDX_SKILL_ATTACK_2_3, A::SKILL, 2, 6, true, Fix::Keep, Golem::kPart3},
              {3200100310, A::SKILL, 3, 1, false},
              {3200100320, A::SKILL, 4, 1, false},
              {3200100400, A::SKILL, 5, 1}};
  return b;
}

}  // namespace

std::vector<const DirectBossSpec*> DirectBossSpecs() {
  // Built once, on the first call, and never resized, so the pointers handed out stay good for the
  // rest of the run.
  static const std::vector<DirectBossSpec> specs = {Vudaduz(), Chimera(), FranMothtein()};
  std::vector<const DirectBossSpec*> out;
  for (const DirectBossSpec& s : specs) out.push_back(&s);
  return out;
}

const DirectBossSpec& DilosLatemnSpec() {
  // Being local to the function, the spec is ready whenever a boss is first constructed. The
  // script keeps its address, so it has to be this one lasting object and not a copy.
  static const DirectBossSpec spec = MakeDilos();
  return spec;
}

const DirectBossSpec& TreasureGolemSpec() {
  static const DirectBossSpec spec = MakeGolem();
  return spec;
}

}  // namespace VORN::expansion
