// Monsters on their presentation scripts against the game peer: Pollux and
// the boss Mufasar, each model's controller generated from its script's own
// chains, stand ahead of the team; the casts the peer pushes play through
// the scripts after the turn, stage by stage on the virtual clock.
#include <unistd.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/input/InputScript.h"
#include "framework/WorldControl.h"
#include "pawns/expansion/ControllerGenerator.h"
#include "pawns/expansion/ExpansionClasses.h"
#include "pawns/expansion/MonsterPawnExpansion_Template.h"
#include "pawns/expansion/TemplateSpec.h"
#include "pawns/fx/FxEntry.h"
#include "pawns/indicators/IndicatorFactory.h"
#include "pawns/indicators/SkillIndicator.h"
#include "pawns/kinds/PawnExpansion.h"
#include "pawns/kinds/PawnKinds.h"
#include "pawns/model/PawnModel.h"
#include "shell/GameServices.h"
#include "shell/UISettings.h"
#include "state/DataManager.h"
#include "apps/vorn-client/Player.h"
#include "tests/e2e/RoadPlay.h"
#include "world/manager/WorldManager.h"
#include "world/zone/ZoneWorld.h"

namespace {

namespace fs = std::filesystem;

constexpr int32_t kPolluxId = 310, kMufasarId = 311;
constexpr int64_t kPolluxSkill = 3200003830, kPolluxBasic = 3200003800;
constexpr float kStageSeconds = 0.3f;
constexpr double kPolluxSkillCastSeconds = 1.5;  // its CAST_FIRE_TIME in the road's rows

VORN::ZoneWorld* PresentationField() {
  VORN::ZoneWorld* zone = VORN::WorldManager::curZoneWorld();
  VORN::WorldManager* wm = VORN::WorldManager::inst();
  VORN::DataManager* dm = VORN::DataManager::inst();
  if (!zone || !wm || !dm || dm->curMapIndex() != 100 || wm->IsMoving() || Arvelin::WorldControl::isLoadingWorld ||
      VORN::GameServices::Windows().Exists("UIPanel_LoadingMain"))
    return nullptr;
  return zone;
}

// The road's game server answers the leader's first move with the
// monster's cast: once the leader and the monster are shown, the leader
// steps, and the run ends `watch` seconds after. `phase` is 1 once it has.
std::function<bool(double)> StepOnceShown(const vorn::e2e::Script& script, int32_t monsterId, double watch, int& phase) {
  auto walkedAt = std::make_shared<double>(0);
  return [&script, monsterId, watch, &phase, walkedAt](double now) {
    if (script.each) script.each(now);
    VORN::ZoneWorld* zone = PresentationField();
    if (!zone) return false;
    if (phase == 0) {
      auto* pawn = dynamic_cast<VORN::MonsterPawn*>(zone->FindPawn(monsterId));
      if (!zone->GetLeaderPawn() || !pawn || !pawn->Model()) return false;
      engine::input::InputScript().Wait(0.05).Key(engine::KeyCode::D, 0.3);
      *walkedAt = now;
      phase = 1;
      return false;
    }
    return now > *walkedAt + watch;
  };
}

// The hit events the road's boss clips carry: a script that times a stage by
// a clip's first hit reads them.
struct ClipHitEvent {
  const char* controller;
  const char* clip;
  float time;
};
constexpr ClipHitEvent kClipHitEvents[] = {
    {"MON_TreasureGolem_GeneratedController", "Skill_05_03", 0.1f},
    {"MON_Medusa_GeneratedController", "Attack_01_01", 0.4f},
};

// The controller a content model names, as the generator makes it from its
// script's chains (each skill stage 0.3 s), with the clips' hit events.
std::string GeneratedControllerJson(const char* scriptClass, const std::string& key) {
  const VORN::ExpansionClass* c = VORN::FindExpansionClass(scriptClass);
  if (!c || !c->spec) return {};
  std::map<std::string, float> lengths;
  for (int32_t n = 1; n <= 5; ++n)
    for (int32_t v = 1; v <= 7; ++v) lengths[VORN::expansion::SkillStateName(n, v)] = kStageSeconds;
  nlohmann::json doc = nlohmann::json::parse(VORN::expansion::GenerateControllerJson(*c->spec, key, lengths));
  for (const ClipHitEvent& e : kClipHitEvents) {
    if (key != e.controller) continue;
    for (auto& clip : doc["clips"])
      if (clip["name"] == e.clip) clip["events"].push_back({{"time", e.time}, {"functionName", "TargetHit"}, {"int", 1}});
  }
  return doc.dump();
}

// One monster's clips as they changed.
struct PresentationClips {
  std::string last;
  std::vector<std::pair<std::string, double>> seen;
  void Look(VORN::CharacterPawn* m, double now) {
    if (!m || !m->Model()) return;
    const std::string clip = m->GetCurrAnimationName();
    if (clip == last) return;
    seen.push_back({clip, now});
    last = clip;
  }
  double FirstAfter(const std::string& name, double from) const {
    for (const auto& [clip, at] : seen)
      if (clip == name && at >= from) return at;
    return -1;
  }
  std::string Trace() const {
    std::string out;
    for (const auto& [clip, at] : seen) out += clip + "@" + std::to_string(at) + " ";
    return out;
  }
};

// The number of live skill warnings from a time on.
struct PresentationWarnings {
  std::string count;
  double at;
};

// The peer answers the leader's first move with Pollux's second skill cast
// at the leader: its script takes the cast once the 0.2 s turn is over and
// plays its chain, holding its middle stage until the casting time, under
// the skill's area warning. A later move's answer carries the basic attacks
// of Pollux and of the boss Mufasar, each playing its first attack clip
// after its own turn.
TEST(e2e_field, APresentationMonstersPushedCastsPlayThroughItsScriptStageByStage) {
  const fs::path dir = fs::temp_directory_path() / ("vorn-e2e-field-presentation-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  // The content's documents are the generator's, up to layout.
  for (const auto& [cls, key] : {std::pair{"MonsterPawnExpansion_Pollux", "MON_Pollux_GeneratedController"},
                                 std::pair{"MonsterPawnExpansion_Mufasar", "MON_Mufasar_GeneratedController"},
                                 std::pair{"MonsterPawnExpansion_DilosLatemn", "MON_DilosLatemn_GeneratedController"},
                                 std::pair{"MonsterPawnExpansion_Mufasar_MainBoss", "MON_MufasarMain_GeneratedController"},
                                 std::pair{"MonsterPawnExpansion_SharffenbergerCurse",
                                           "MON_SharffenbergerCurse_GeneratedController"},
                                 std::pair{"MonsterPawnExpansion_Chimera", "MON_Chimera_GeneratedController"},
                                 std::pair{"MonsterPawnExpansion_TreasureGolem", "MON_TreasureGolem_GeneratedController"},
                                 std::pair{"MonsterPawnExpansion_PasiarCaptain", "MON_PasiarCaptain_GeneratedController"},
                                 std::pair{"MonsterPawnExpansion_Castor", "MON_Castor_GeneratedController"},
                                 std::pair{"MonsterPawnExpansion_Medusa", "MON_Medusa_GeneratedController"},
                                 std::pair{"MonsterPawnExpansion_FranMothtein", "MON_FranMothtein_GeneratedController"}}) {
    std::ifstream in(fs::path(VORN_CLIENT_CONTENT) / "Controllers" / (std::string(key) + ".json"));
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string made = GeneratedControllerJson(cls, key);
    ASSERT_FALSE(made.empty()) << cls << " has no chains to make a controller of";
    const nlohmann::json have = nlohmann::json::parse(text, nullptr, false);
    if (have.is_discarded() || !(have == nlohmann::json::parse(made, nullptr, false))) {
      const fs::path fresh = fs::temp_directory_path() / (std::string(key) + ".json");
      std::ofstream(fresh) << nlohmann::json::parse(made, nullptr, false).dump(1) << "\n";
      FAIL() << "tests/fixtures/client/content/Controllers/" << key << ".json is not the generator's: see " << fresh;
    }
  }
  int phase = 0;
  double walkedAt = 0;
  std::string scriptName;
  PresentationClips pollux, mufasar;
  std::vector<int64_t> scriptSkills;
  std::vector<PresentationWarnings> warnings;
  size_t lastWarnings = 0;
  // Each frame: the warnings, both monsters' clips and the casts Pollux's script took.
  auto look = [&](double now) {
    VORN::ZoneWorld* zone = VORN::WorldManager::curZoneWorld();
    if (VORN::IndicatorFactory* f = zone ? zone->indicatorFactory() : nullptr;
        f && f->LiveSkillIndicatorCount() != lastWarnings) {
      lastWarnings = f->LiveSkillIndicatorCount();
      warnings.push_back({std::to_string(lastWarnings), now});
    }
    auto* polluxPawn = zone ? dynamic_cast<VORN::MonsterPawn*>(zone->FindPawn(kPolluxId)) : nullptr;
    pollux.Look(polluxPawn, now);
    mufasar.Look(zone ? dynamic_cast<VORN::MonsterPawn*>(zone->FindPawn(kMufasarId)) : nullptr, now);
    if (!polluxPawn || !polluxPawn->Model()) return;
    if (VORN::MonsterPawnExpansion* s = polluxPawn->GetMonsterPawnExpansion();
        s && s->Attack().skillIndex != 0 && (scriptSkills.empty() || scriptSkills.back() != s->Attack().skillIndex))
      scriptSkills.push_back(s->Attack().skillIndex);
  };
  vorn::e2e::Script script;
  script.each = look;
  script.then = [&](double now) {
    look(now);
    VORN::ZoneWorld* zone = PresentationField();
    if (!zone) return false;
    auto* polluxPawn = dynamic_cast<VORN::MonsterPawn*>(zone->FindPawn(kPolluxId));
    auto* mufasarPawn = dynamic_cast<VORN::MonsterPawn*>(zone->FindPawn(kMufasarId));
    if (phase == 0) {
      if (!zone->GetLeaderPawn() || !polluxPawn || !polluxPawn->Model() || !mufasarPawn || !mufasarPawn->Model())
        return false;
      for (VORN::MonsterPawn* m : {polluxPawn, mufasarPawn})
        if (auto* s = dynamic_cast<VORN::MonsterPawnExpansion_Template*>(m->GetMonsterPawnExpansion()))
          scriptName += s->Spec().className + " ";
      // A short step right: its first move is answered with the skill.
      engine::input::InputScript().Wait(0.05).Key(engine::KeyCode::D, 0.3);
      walkedAt = now;
      phase = 1;
      return false;
    }
    if (phase == 1) {
      if (now < walkedAt + 3.0) return false;
      // A longer walk back: more than the dozen moves before the basic attack's answer.
      engine::input::InputScript().Key(engine::KeyCode::A, 1.5);
      walkedAt = now;
      phase = 2;
      return false;
    }
    return now > walkedAt + 4.0;
  };
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(vorn::test::Scenario::Named("field-presentation"),
                                                     {true, nullptr}, dir, VORN_CLIENT_CONTENT, 200, 0, script);
  fs::remove_all(dir);
  ASSERT_TRUE(run.failure.empty() && phase == 2) << run.failure << "\nphase " << phase << "\n" << run.log;
  EXPECT_EQ(scriptName, "MonsterPawnExpansion_Pollux MonsterPawnExpansion_Mufasar ");

  // When the peer pushed each cast, with the moves that carried them.
  double skillPushed = -1, basicPushed = -1;
  for (const auto& e : run.peerEntries) {
    if (e.server != "game" || e.request != "Move" || e.outcome.find("CastActorId: 310") == std::string::npos) continue;
    if (skillPushed < 0 && e.outcome.find("SkillIdx: " + std::to_string(kPolluxSkill)) != std::string::npos)
      skillPushed = e.time;
    if (basicPushed < 0 && e.outcome.find("SkillIdx: " + std::to_string(kPolluxBasic)) != std::string::npos)
      basicPushed = e.time;
  }
  ASSERT_GE(skillPushed, 0) << run.peers;
  ASSERT_GT(basicPushed, skillPushed + 2.0) << run.peers;
  EXPECT_EQ(scriptSkills, (std::vector<int64_t>{kPolluxSkill, kPolluxBasic}));

  std::string trace = pollux.Trace() + "| warnings";
  for (const auto& w : warnings) trace += " " + w.count + "@" + std::to_string(w.at);
  auto firstAfter = [&pollux](const std::string& name, double from) { return pollux.FirstAfter(name, from); };
  // The turn, the first stage for its clip, the held stage until the
  // skill's casting time (1.5 s from the skill's start), then the last.
  const double s1 = firstAfter("Skill_02_01", skillPushed);
  const double s2 = firstAfter("Skill_02_02", s1);
  const double s3 = firstAfter("Skill_02_03", s2);
  ASSERT_GE(s1, 0) << trace;
  ASSERT_GE(s2, 0) << trace;
  ASSERT_GE(s3, 0) << trace;
  EXPECT_NEAR(s1 - skillPushed, 0.2, 3.0 / 60) << trace;
  EXPECT_NEAR(s2 - s1, kStageSeconds, 2.0 / 60) << trace;
  EXPECT_NEAR(s3 - s1, kPolluxSkillCastSeconds, 2.0 / 60) << trace;
  EXPECT_NEAR(firstAfter("Idle_01_01", s3) - s3, kStageSeconds, 2.0 / 60) << trace;
  // The skill's area warning, shown with its first stage, gone at its casting time.
  ASSERT_EQ(warnings.size(), 2u) << trace;
  EXPECT_EQ(warnings[0].count, "1") << trace;
  EXPECT_NEAR(warnings[0].at - s1, 0.0, 2.0 / 60) << trace;
  EXPECT_EQ(warnings[1].count, "0") << trace;
  EXPECT_NEAR(warnings[1].at - s1, kPolluxSkillCastSeconds, 2.0 / 60) << trace;
  // The pushed basic attack, after its own turn, with no warning.
  const double a1 = firstAfter("Attack_01_01", basicPushed);
  ASSERT_GE(a1, 0) << trace;
  EXPECT_NEAR(a1 - basicPushed, 0.2, 3.0 / 60) << trace;
  EXPECT_EQ(lastWarnings, 0u) << trace;
  // The boss's basic attack, pushed with it, after the boss's own turn.
  const double b1 = mufasar.FirstAfter("Attack_01_01", basicPushed);
  ASSERT_GE(b1, 0) << mufasar.Trace();
  EXPECT_NEAR(b1 - basicPushed, 0.2, 3.0 / 60) << mufasar.Trace();
  EXPECT_EQ(mufasar.FirstAfter("Attack_01_01", 0), b1) << "it attacked before its push: " << mufasar.Trace();
}

// One boss pawn followed from its appearance: its clips, where it stood
// when each began, and when the player stopped seeing it.
struct FollowedBoss {
  int32_t id = 0;
  engine::Ref<VORN::MonsterPawn> pawn;
  bool held = false;
  PresentationClips clips;
  std::vector<engine::Vector3> at;  // where it stood as each clip began
  double leftSightAt = -1;          // out of the zone's registry
  double goneAt = -1;               // its pawn back in the pool
  double deadAt = -1;               // its record at 0 HP
  void Look(VORN::ZoneWorld* zone, double now) {
    auto* found = zone ? dynamic_cast<VORN::MonsterPawn*>(zone->FindPawn(id)) : nullptr;
    if (found && !held) {
      pawn = found;
      held = true;
    }
    if (!held) return;
    if (!found && leftSightAt < 0) leftSightAt = now;
    VORN::MonsterPawn* p = pawn.Get();
    const bool shown = p && p->PawnId() == id && p->gameObject()->activeInHierarchy();
    if (!shown) {
      if (goneAt < 0) goneAt = now;
      return;
    }
    if (deadAt < 0 && p->PawnData() && p->PawnData()->Hp() == 0) deadAt = now;
    const size_t before = clips.seen.size();
    clips.Look(p, now);
    if (clips.seen.size() != before) at.push_back(p->CachedTransform()->position());
  }
  size_t ClipAt(const std::string& name, double from) const {
    for (size_t i = 0; i < clips.seen.size(); ++i)
      if (clips.seen[i].first == name && clips.seen[i].second >= from) return i;
    return clips.seen.size();
  }
};

// Three bosses on their scripts, pushed after the map load. The left Dilos
// Latemn, told to teleport with its strike announced before it has risen,
// sinks, comes up at the announced point and strikes there once risen; told
// later that it leaves sight with a cast, it sinks once more and only then
// is gone. The right one makes a basic attack and, at 0 HP, its script takes
// the death: the pawn leaves without the monsters' dying clip. One main
// Mufasar plays its fifth skill's stages and leaves sight with a cast; the
// other's script takes its death and shows nothing of it: no dying clip,
// and the pawn stays until it leaves sight.
TEST(e2e_field, ABossScriptTakesItsTeleportItsLeavingAndItsDeath) {
  const fs::path dir = fs::temp_directory_path() / ("vorn-e2e-field-boss-leave-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  FollowedBoss left{.id = 320}, right{.id = 321}, mufasar{.id = 322}, fallen{.id = 323};
  std::string scriptName;
  size_t mostWarnings = 0;
  auto look = [&](double now) {
    VORN::ZoneWorld* zone = VORN::WorldManager::curZoneWorld();
    for (FollowedBoss* b : {&left, &right, &mufasar, &fallen}) b->Look(zone, now);
    if (VORN::IndicatorFactory* f = zone ? zone->indicatorFactory() : nullptr)
      mostWarnings = std::max(mostWarnings, f->LiveSkillIndicatorCount());
    if (scriptName.empty())
      if (VORN::MonsterPawn* p = left.pawn.Get(); p && p->Model())
        if (auto* s = dynamic_cast<VORN::MonsterPawnExpansion_Template*>(p->GetMonsterPawnExpansion()))
          scriptName = s->Spec().className;
  };
  vorn::e2e::Script script;
  script.each = look;
  script.then = [&](double now) {
    look(now);
    double last = 0;
    for (const FollowedBoss* b : {&left, &right, &mufasar, &fallen}) {
      if (b->goneAt < 0) return false;
      last = std::max(last, b->goneAt);
    }
    return now > last + 1.0;
  };
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(vorn::test::Scenario::Named("field-boss-leave"),
                                                     {true, nullptr}, dir, VORN_CLIENT_CONTENT, 60, 0, script);
  fs::remove_all(dir);
  const std::string trace =
      "left: " + left.clips.Trace() + "\nright: " + right.clips.Trace() + "\nmufasar: " + mufasar.clips.Trace() +
                            "\nfallen: " + fallen.clips.Trace();
  ASSERT_TRUE(run.failure.empty()) << run.failure << "\n" << trace << "\n" << run.log;
  EXPECT_EQ(scriptName, "MonsterPawnExpansion_DilosLatemn");

  // The teleport: sink, rise at the announced point under the strike's
  // warning, hold, and the strike once risen.
  const size_t sink = left.ClipAt("Skill_01_01", 0);
  const size_t rise = left.ClipAt("Skill_01_02", 0);
  const size_t hold = left.ClipAt("Skill_01_03", 0);
  const size_t strike = left.ClipAt("Skill_01_04", 0);
  ASSERT_LT(strike, left.clips.seen.size()) << trace;
  EXPECT_LT(sink, rise) << trace;
  EXPECT_LT(rise, hold) << trace;
  EXPECT_LT(hold, strike) << trace;
  const engine::Vector3 risenAt = left.at[rise];
  EXPECT_NEAR(risenAt.x, -2.0f, 0.5f) << trace;
  EXPECT_NEAR(risenAt.z, 3.0f, 0.5f) << trace;
  EXPECT_GE(mostWarnings, 1u) << "the strike's warning at the landing";

  // Leaving sight with a cast: it sinks, then it is gone, not before.
  ASSERT_GE(left.leftSightAt, 0) << trace;
  ASSERT_GE(left.goneAt, 0) << trace;
  const size_t leaving = left.ClipAt("Skill_01_01", left.leftSightAt);
  ASSERT_LT(leaving, left.clips.seen.size()) << "it vanished without sinking: " << trace;
  EXPECT_NEAR(left.goneAt - left.clips.seen[leaving].second, kStageSeconds, 3.0 / 60) << trace;

  // The basic attack, then the death the script takes: gone within frames, no dying clip.
  EXPECT_LT(right.ClipAt("Attack_01_01", 0), right.clips.seen.size()) << trace;
  ASSERT_GE(right.deadAt, 0) << trace;
  ASSERT_GE(right.goneAt, 0) << trace;
  EXPECT_LE(right.goneAt - right.deadAt, 3.0 / 60) << trace;
  EXPECT_EQ(right.ClipAt("Die_01_01", 0), right.clips.seen.size()) << trace;

  // The fifth skill stage by stage, then gone as it leaves sight with a cast.
  const size_t five1 = mufasar.ClipAt("Skill_05_01", 0);
  const size_t five2 = mufasar.ClipAt("Skill_05_02", 0);
  const size_t five3 = mufasar.ClipAt("Skill_05_03", 0);
  ASSERT_LT(five3, mufasar.clips.seen.size()) << trace;
  EXPECT_LT(five1, five2) << trace;
  EXPECT_LT(five2, five3) << trace;
  ASSERT_GE(mufasar.leftSightAt, 0) << trace;
  EXPECT_LE(mufasar.goneAt - mufasar.leftSightAt, 2.0 / 60) << trace;
  // A death with nothing shown: no dying clip, the pawn kept until it leaves sight.
  ASSERT_GE(fallen.deadAt, 0) << trace;
  EXPECT_EQ(fallen.ClipAt("Die_01_01", 0), fallen.clips.seen.size()) << trace;
  ASSERT_GE(fallen.goneAt, 0) << trace;
  EXPECT_GT(fallen.goneAt - fallen.deadAt, 2.5) << "it was taken away at its death: " << trace;
}

// The same cast in a list push, as the server also sends casts.
vorn::test::Scenario MonsterSkillByList() {
  std::ifstream in(vorn::test::Scenario::Directory() + "/field-monster-skill.json");
  nlohmann::json moves = nlohmann::json::parse(in)["servers"]["game"]["Move"];
  for (auto& step : moves) {
    if (!step.contains("pushes")) continue;
    nlohmann::json list = nlohmann::json::array();
    for (const auto& push : step["pushes"]) list.push_back(push["message"]["CastingSkillInfo"]);
    step["pushes"] = nlohmann::json::array({{{"push", "NtfyCastingSkillList"}, {"message", {{"List", list}}}}});
  }
  return vorn::test::Scenario::Parse(
      nlohmann::json{{"base", "field-monster-skill"}, {"servers", {{"game", {{"Move", moves}}}}}}.dump(),
      "field-monster-skill-listed");
}

// A plain slime, with no presentation script, casts at the leader in the
// answer to the leader's first move: its own skill (its third, the spit, in
// a push of its own or in a list push), or its bite. After its turn it plays the cast's state, and the player sees the
// cast's effect played at the slime for as long as it lasts.
TEST(e2e_field, APlainMonstersCastPlaysItsStateWithItsEffectAtTheMonster) {
  struct Case {
    const char* name;
    int64_t skill;
    const char* clip;
    const char* fx;
    bool listed;  // the cast in a list push
  };
  const Case cases[] = {
      {"the spit", 9003, "Skill_01_01", "FX_Skill_Mon_Slime_Spit", false},
      {"the spit in a list", 9003, "Skill_01_01", "FX_Skill_Mon_Slime_Spit", true},
      {"the bite", 9001, "Attack_01_01", "FX_Attack_Mon_Slime_01", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = fs::temp_directory_path() / ("vorn-e2e-field-monster-skill-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    constexpr int32_t kSlimeId = 301;
    int phase = 0;
    double fxAt = -1, fxUntil = -1;
    float fxOff = -1;
    PresentationClips slime;
    engine::Ref<VORN::FxEntry> shown;  // the pool may destroy the entry between frames
    vorn::e2e::Script script;
    script.each = [&](double now) {
      VORN::ZoneWorld* zone = VORN::WorldManager::curZoneWorld();
      auto* pawn = zone ? dynamic_cast<VORN::MonsterPawn*>(zone->FindPawn(kSlimeId)) : nullptr;
      slime.Look(pawn, now);
      if (const VORN::FxEntry* entry = shown.Get()) {
        if (entry->IsRented()) fxUntil = now;
        else shown = nullptr;
      }
      if (!pawn || fxAt >= 0) return;
      // The effect the slime plays now, where the player sees it.
      if (VORN::FxEntry* fx = pawn->CurAttackFx(); fx && fx->IsRented() && fx->FxName() == c.fx) {
        fxAt = fxUntil = now;
        shown = fx;
        fxOff = engine::Vector3::Distance(fx->transform()->position(), pawn->transform()->position());
      }
    };
    script.then = StepOnceShown(script, kSlimeId, 4.0, phase);
    const std::string skill = std::to_string(c.skill);
    // The spit is the scenario's own cast; the bite takes its place.
    const std::string bite =
        R"({"base": "field-monster-skill", "servers": {"game": {"Move": [{"reply": {"List": []}, "pushes": [)"
        R"({"push": "NtfyCastingSkill", "message": {"CastingSkillInfo": {"CastActorId": 301, "TableIdx": 500,)"
        R"( "SkillIdx": )" + skill + R"(, "SkillLevel": 1, "StartPos": {"X": 4, "Y": 0, "Z": 3, "Direction": 270},)"
        R"( "EndPos": {"X": 4, "Y": 0, "Z": 3, "Direction": 270}, "ComboNo": 1, "ComboUseCnt": 1, "MotionNo": 1,)"
        R"( "TargetActorId": 1}}}]}, {"reply": {"List": []}}]}}})";
    const vorn::test::Scenario scenario = c.listed           ? MonsterSkillByList()
                                          : c.skill == 9003 ? vorn::test::Scenario::Named("field-monster-skill")
                                                            : vorn::test::Scenario::Parse(bite, "field-monster-bite");
    const vorn::e2e::RoadRun run =
        vorn::e2e::PlayRoad(scenario, {true, nullptr}, dir, VORN_CLIENT_CONTENT, 200, 0, script);
    fs::remove_all(dir);
    ASSERT_TRUE(run.failure.empty() && phase == 1) << run.failure << "\nphase " << phase << "\n" << run.log;
    double pushed = -1;
    for (const auto& e : run.peerEntries)
      if (pushed < 0 && e.server == "game" && e.request == "Move" &&
          e.outcome.find("SkillIdx: " + skill) != std::string::npos)
        pushed = e.time;
    ASSERT_GE(pushed, 0) << run.peers;
    const double s1 = slime.FirstAfter(c.clip, pushed);
    ASSERT_GE(s1, 0) << slime.Trace();
    EXPECT_NEAR(s1 - pushed, 0.2, 3.0 / 60) << slime.Trace();
    EXPECT_GE(slime.FirstAfter("Idle_01_01", s1), s1) << "the cast's state never ended: " << slime.Trace();
    ASSERT_GE(fxAt, 0) << "no effect shown: " << slime.Trace();
    EXPECT_NEAR(fxAt - s1, 0.0, 2.0 / 60) << slime.Trace();
    EXPECT_GE(fxUntil - fxAt, 0.1) << "the effect went within frames of its start";
    EXPECT_LT(fxOff, 1.5f) << "the effect is played away from the slime";
  }
}

// Another family's knight stands ahead in a builder's stance, one a hero
// script stages; the server tells of his cast of the stance's first skill.
// The player sees the whole skill: its first stage, the held stage until
// it fires, the finishing stage, then the knight back at rest.
TEST(e2e_field, AnotherPlayersStagedSkillPlaysEveryStageTheServersCastTells) {
  const fs::path dir = fs::temp_directory_path() / ("vorn-e2e-field-other-stages-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  constexpr int32_t kKnight = 201;
  PresentationClips knight;
  double castAt = -1;
  vorn::e2e::Script script;
  script.each = [&](double now) {
    VORN::ZoneWorld* zone = VORN::WorldManager::curZoneWorld();
    knight.Look(zone ? zone->FindPawn(kKnight) : nullptr, now);
  };
  script.then = [&](double now) {
    script.each(now);
    if (castAt < 0 && knight.FirstAfter("Skill_01_01", 0) >= 0) castAt = now;
    return castAt >= 0 && now > castAt + 4.0;
  };
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(vorn::test::Scenario::Named("field-other-stages"),
                                                     {true, nullptr}, dir, VORN_CLIENT_CONTENT, 60, 0, script);
  fs::remove_all(dir);
  ASSERT_TRUE(run.failure.empty()) << run.failure << "\n" << knight.Trace() << "\n" << run.log;
  const double first = knight.FirstAfter("Skill_01_01", 0);
  ASSERT_GE(first, 0) << "the cast never began: " << knight.Trace();
  const double hold = knight.FirstAfter("Skill_01_02", first);
  const double finish = knight.FirstAfter("Skill_01_03", first);
  ASSERT_GE(hold, 0) << "the held stage never came: " << knight.Trace();
  ASSERT_GE(finish, 0) << "the finishing stage never came: " << knight.Trace();
  // The first stage's 0.5 s, then held until the skill fires 1.2 s after it began.
  EXPECT_NEAR(hold - first, 0.5, 3.0 / 60) << knight.Trace();
  EXPECT_NEAR(finish - first, 1.2, 3.0 / 60) << knight.Trace();
  EXPECT_GE(knight.FirstAfter("Idle_01_01", finish), finish) << "never back at rest: " << knight.Trace();
}

// Another family's knight in the sword stance casts the stance's blink,
// which the server says ends four metres to his side. At his skill clip's
// flash he stands there at once, not walked there.
TEST(e2e_field, AnotherPlayersBlinkPutsHimAtItsEndAtTheClipsFlash) {
  const fs::path dir = fs::temp_directory_path() / ("vorn-e2e-field-flash-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  constexpr int32_t kKnight = 201;
  constexpr double kFlashSeconds = 0.3;  // the flash event of the blink's clip
  const engine::Vector3 end(4.0f, 0.0f, 3.0f);
  PresentationClips knight;
  double castAt = -1, arrivedAt = -1;
  float awayBefore = -1;  // from the end, the frame before he stood there
  vorn::e2e::Script script;
  script.each = [&](double now) {
    VORN::ZoneWorld* zone = VORN::WorldManager::curZoneWorld();
    VORN::CharacterPawn* pawn = zone ? zone->FindPawn(kKnight) : nullptr;
    knight.Look(pawn, now);
    if (!pawn || arrivedAt >= 0) return;
    const engine::Vector3 at = pawn->transform()->position();
    const float away = std::hypot(at.x - end.x, at.z - end.z);
    if (away < 0.3f) arrivedAt = now;
    else awayBefore = away;
  };
  script.then = [&](double now) {
    script.each(now);
    if (castAt < 0 && knight.FirstAfter("Skill_02_01", 0) >= 0) castAt = now;
    return castAt >= 0 && now > castAt + 3.0;
  };
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(vorn::test::Scenario::Named("field-flash"), {true, nullptr}, dir,
                                                     VORN_CLIENT_CONTENT, 60, 0, script);
  fs::remove_all(dir);
  ASSERT_TRUE(run.failure.empty()) << run.failure << "\n" << knight.Trace() << "\n" << run.log;
  const double cast = knight.FirstAfter("Skill_02_01", 0);
  ASSERT_GE(cast, 0) << "the blink never began: " << knight.Trace();
  ASSERT_GE(arrivedAt, 0) << "he never stood at the blink's end: " << knight.Trace();
  EXPECT_NEAR(arrivedAt - cast, kFlashSeconds, 2.0 / 60) << knight.Trace();
  EXPECT_GT(awayBefore, 3.5f) << "he went there by steps";
}

// A monster shown as a hero, a duelist in the sword stance on its table
// rows, casts at the leader in the answer to the leader's first move. Its
// basic attack shows the duelist's sword strike, since no monster strike of
// its code exists, played at the sword its stance put in its hand; its
// first skill shows the hero effect of that skill.
TEST(e2e_field, AMonsterShownAsAHeroCastsWithTheHeroesEffects) {
  struct Case {
    const char* name;
    int64_t skill;
    const char* clip;
    const char* fx;
    bool atSword;  // authored on the weapon's effect point
  };
  const Case cases[] = {
      {"the basic attack", 9001, "Attack_01_01", "FX_Attack_PC_DUELIST_Sword_01", true},
      {"the first skill", 7012, "Skill_01_01", "FX_Skill_PC_DUELIST_Sword_Chain", false},
  };
  constexpr int32_t kDuelistId = 330;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = fs::temp_directory_path() / ("vorn-e2e-field-duelist-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    int phase = 0;
    double fxAt = -1;
    float fxOff = -1, fxOffSword = -1;
    size_t swords = 0;
    std::string scriptName;
    PresentationClips duelist;
    vorn::e2e::Script script;
    script.each = [&](double now) {
      VORN::ZoneWorld* zone = VORN::WorldManager::curZoneWorld();
      auto* pawn = zone ? dynamic_cast<VORN::MonsterPawn*>(zone->FindPawn(kDuelistId)) : nullptr;
      duelist.Look(pawn, now);
      if (!pawn || fxAt >= 0) return;
      if (scriptName.empty())
        if (auto* s = dynamic_cast<VORN::MonsterPawnExpansion_Template*>(pawn->GetMonsterPawnExpansion()))
          scriptName = s->Spec().className;
      // The effect shown now, where the player sees it.
      for (VORN::FxEntry* fx : engine::Object::FindObjectsOfType<VORN::FxEntry>())
        if (fx->IsRented() && fx->FxName() == c.fx) {
          fxAt = now;
          fxOff = engine::Vector3::Distance(fx->transform()->position(), pawn->transform()->position());
          if (VORN::PawnModel* model = pawn->Model()) {
            swords = model->Weapons().size();
            const auto& points = model->TmWpnEffectPoints();
            if (const engine::Transform* point = points.empty() ? nullptr : points[0].Get())
              fxOffSword = engine::Vector3::Distance(fx->transform()->position(), point->position());
          }
          break;
        }
    };
    script.then = StepOnceShown(script, kDuelistId, 4.0, phase);
    const std::string skill = std::to_string(c.skill);
    const std::string named =
        R"({"base": "field-duelist", "servers": {"game": {"Move": [{"reply": {"List": []}, "pushes": [)"
        R"({"push": "NtfyCastingSkill", "message": {"CastingSkillInfo": {"CastActorId": 330, "TableIdx": 590,)"
        R"( "SkillIdx": )" + skill + R"(, "SkillLevel": 1, "StartPos": {"X": 0, "Y": 0, "Z": 4, "Direction": 180},)"
        R"( "EndPos": {"X": 0, "Y": 0, "Z": 4, "Direction": 180}, "ComboNo": 1, "ComboUseCnt": 1, "MotionNo": 1,)"
        R"( "TargetActorId": 1}}}]}, {"reply": {"List": []}}]}}})";
    const vorn::test::Scenario scenario = c.skill == 9001 ? vorn::test::Scenario::Named("field-duelist")
                                                          : vorn::test::Scenario::Parse(named, "field-duelist-skill");
    const vorn::e2e::RoadRun run =
        vorn::e2e::PlayRoad(scenario, {true, nullptr}, dir, VORN_CLIENT_CONTENT, 200, 0, script);
    fs::remove_all(dir);
    ASSERT_TRUE(run.failure.empty() && phase == 1) << run.failure << "\nphase " << phase << "\n" << run.log;
    EXPECT_EQ(scriptName, "MonsterPawnExpansion_PlayerCharacter");
    double pushed = -1;
    for (const auto& e : run.peerEntries)
      if (pushed < 0 && e.server == "game" && e.request == "Move" &&
          e.outcome.find("SkillIdx: " + skill) != std::string::npos)
        pushed = e.time;
    ASSERT_GE(pushed, 0) << run.peers;
    const double s1 = duelist.FirstAfter(c.clip, pushed);
    ASSERT_GE(s1, 0) << duelist.Trace();
    ASSERT_GE(fxAt, 0) << "no " << c.fx << " shown: " << duelist.Trace();
    EXPECT_NEAR(fxAt - s1, 0.0, 2.0 / 60) << duelist.Trace();
    EXPECT_EQ(swords, 1u) << "the stance put no sword in the duelist's hand";
    if (c.atSword) {
      ASSERT_GE(fxOffSword, 0.0f) << "the sword has no effect point";
      EXPECT_LT(fxOffSword, 0.01f) << "the strike is played away from the sword";
    } else {
      EXPECT_LT(fxOff, 1.5f) << "the effect is played away from the duelist";
    }
  }
}

// Medusa, a bow in her hand, casts her first basic attack at the leader in
// the answer to the leader's first move. Her script plays no strike but
// arms a projectile, which leaves her bow's effect point at the attack
// clip's hit and flies to the leader.
TEST(e2e_field, MedusasFirstBasicAttackLoosesItsProjectileFromHerBowAtTheClipsHit) {
  constexpr int32_t kMedusaId = 380;
  constexpr double kHitSeconds = 0.4;  // the hit event of her attack clip
  constexpr const char* kProjectile = "FX_Attack_Mon_Medusa_01_Projectile";
  const fs::path dir = fs::temp_directory_path() / ("vorn-e2e-field-medusa-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  int phase = 0;
  double loosedAt = -1;
  float fromBow = -1, nearestLeader = 1e9f;
  std::string scriptName;
  PresentationClips medusa;
  engine::Ref<VORN::FxEntry> flying;
  vorn::e2e::Script script;
  script.each = [&](double now) {
    VORN::ZoneWorld* zone = VORN::WorldManager::curZoneWorld();
    auto* pawn = zone ? dynamic_cast<VORN::MonsterPawn*>(zone->FindPawn(kMedusaId)) : nullptr;
    medusa.Look(pawn, now);
    if (!pawn) return;
    if (scriptName.empty())
      if (auto* s = dynamic_cast<VORN::MonsterPawnExpansion_Template*>(pawn->GetMonsterPawnExpansion()))
        scriptName = s->Spec().className;
    // Where the shot is, from the frame it shows to the frame it goes.
    if (const VORN::FxEntry* shot = flying.Get(); shot && shot->IsRented()) {
      if (VORN::BasePawn* leader = zone->GetLeaderPawn())
        nearestLeader = std::min(nearestLeader, engine::Vector3::Distance(shot->transform()->position(),
                                                                          leader->transform()->position()));
      return;
    }
    if (loosedAt >= 0) return;
    for (VORN::FxEntry* fx : engine::Object::FindObjectsOfType<VORN::FxEntry>())
      if (fx->IsRented() && fx->FxName() == kProjectile) {
        loosedAt = now;
        flying = fx;
        if (VORN::PawnModel* model = pawn->Model(); model && !model->TmWpnEffectPoints().empty())
          if (const engine::Transform* bow = model->TmWpnEffectPoints()[0].Get())
            fromBow = engine::Vector3::Distance(fx->transform()->position(), bow->position());
        break;
      }
  };
  script.then = StepOnceShown(script, kMedusaId, 4.0, phase);
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(vorn::test::Scenario::Named("field-medusa"), {true, nullptr}, dir,
                                                     VORN_CLIENT_CONTENT, 200, 0, script);
  fs::remove_all(dir);
  ASSERT_TRUE(run.failure.empty() && phase == 1) << run.failure << "\nphase " << phase << "\n" << run.log;
  EXPECT_EQ(scriptName, "MonsterPawnExpansion_Medusa");
  double pushed = -1;
  for (const auto& e : run.peerEntries)
    if (pushed < 0 && e.server == "game" && e.request == "Move" &&
        e.outcome.find("SkillIdx: 3500022000") != std::string::npos)
      pushed = e.time;
  ASSERT_GE(pushed, 0) << run.peers;
  const double attack = medusa.FirstAfter("Attack_01_01", pushed);
  ASSERT_GE(attack, 0) << medusa.Trace();
  ASSERT_GE(loosedAt, 0) << "no shot left her bow: " << medusa.Trace();
  EXPECT_NEAR(loosedAt - attack, kHitSeconds, 2.0 / 60) << medusa.Trace();
  ASSERT_GE(fromBow, 0.0f) << "her bow has no effect point";
  EXPECT_LT(fromBow, 0.5f) << "the shot left away from her bow";
  EXPECT_LT(nearestLeader, 1.0f) << "the shot never reached the leader";
}

// Medusa's second basic attack is the template's: a strike with its area's
// warning until it fires, which wears the colours of an enemy's basic
// attack, not of its skills.
TEST(e2e_field, MedusasSecondBasicAttackWarnsInTheColoursOfAnEnemysBasicAttack) {
  constexpr int32_t kMedusaId = 380;
  const fs::path dir = fs::temp_directory_path() / ("vorn-e2e-field-medusa-two-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  int phase = 0;
  std::vector<engine::Color> shown;  // each warning's main colour, as it first showed
  std::vector<float> intensity;      // and its intensity then: the warning goes back to its pool after
  std::vector<const VORN::SkillIndicator*> seen;
  vorn::e2e::Script script;
  script.each = [&](double) {
    for (VORN::SkillIndicator* w : engine::Object::FindObjectsOfType<VORN::SkillIndicator>())
      if (w->gameObject()->activeInHierarchy() && std::find(seen.begin(), seen.end(), w) == seen.end()) {
        seen.push_back(w);
        shown.push_back(w->propertyBlock().GetColor(VORN::SkillIndicator::MAIN_COLOR));
        intensity.push_back(w->mainColorIntensity());
      }
  };
  script.then = StepOnceShown(script, kMedusaId, 3.0, phase);
  std::ifstream in(vorn::test::Scenario::Directory() + "/field-medusa.json");
  nlohmann::json doc = nlohmann::json::parse(in);
  doc["servers"]["game"]["Move"][0]["pushes"][0]["message"]["CastingSkillInfo"]["SkillIdx"] = 3500022100;
  doc.erase("description");
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(vorn::test::Scenario::Parse(doc.dump(), "field-medusa-two"),
                                                     {true, nullptr}, dir, VORN_CLIENT_CONTENT, 200, 0, script);
  fs::remove_all(dir);
  ASSERT_TRUE(run.failure.empty() && phase == 1) << run.failure << "\nphase " << phase << "\n" << run.log;
  ASSERT_EQ(shown.size(), 1u) << "one warning for the strike";
  EXPECT_EQ(shown[0], VORN::SkillIndicator::CalcHdrColor(VORN::UISettings::COLOR_INDICATOR_ENEMY_BASIC_ATTACK_MAIN(),
                                                         intensity[0]));
  EXPECT_NE(shown[0], VORN::SkillIndicator::CalcHdrColor(VORN::UISettings::COLOR_INDICATOR_ENEMY_SKILL_ATTACK_MAIN(),
                                                         intensity[0]))
      << "the road's colours tell a basic attack from a skill";
}

// The cursed Sharffenberger casts its fourth skill at the leader in the
// answer to the leader's first move. The player sees the skill's four
// stages: the lead-in, the hold until the cast fires, the release and, once
// the release has played, the follow-up the client stages by itself under
// a warning of the follow-up's own, for the follow-up's own time.
TEST(e2e_field, ACursedSharffenbergersFourthSkillStagesItsFollowUpUnderItsOwnWarning) {
  const fs::path dir = fs::temp_directory_path() / ("vorn-e2e-field-curse-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  constexpr int32_t kCurseId = 340;
  constexpr double kSkillCastSeconds = 1.0, kFollowUpCastSeconds = 0.8;  // their CAST_FIRE_TIME in the rows
  int phase = 0;
  PresentationClips curse;
  std::vector<PresentationWarnings> warnings;
  size_t lastWarnings = 0;
  auto look = [&](double now) {
    VORN::ZoneWorld* zone = VORN::WorldManager::curZoneWorld();
    if (VORN::IndicatorFactory* f = zone ? zone->indicatorFactory() : nullptr;
        f && f->LiveSkillIndicatorCount() != lastWarnings) {
      lastWarnings = f->LiveSkillIndicatorCount();
      warnings.push_back({std::to_string(lastWarnings), now});
    }
    curse.Look(zone ? dynamic_cast<VORN::MonsterPawn*>(zone->FindPawn(kCurseId)) : nullptr, now);
  };
  vorn::e2e::Script script;
  script.each = look;
  script.then = StepOnceShown(script, kCurseId, 5.0, phase);
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(vorn::test::Scenario::Named("field-curse"), {true, nullptr}, dir,
                                                     VORN_CLIENT_CONTENT, 200, 0, script);
  fs::remove_all(dir);
  ASSERT_TRUE(run.failure.empty() && phase == 1) << run.failure << "\nphase " << phase << "\n" << run.log;
  double pushed = -1;
  for (const auto& e : run.peerEntries)
    if (pushed < 0 && e.server == "game" && e.request == "Move" && e.outcome.find("SkillIdx: 3200112100") != std::string::npos)
      pushed = e.time;
  ASSERT_GE(pushed, 0) << run.peers;
  std::string trace = curse.Trace() + "| warnings";
  for (const auto& w : warnings) trace += " " + w.count + "@" + std::to_string(w.at);
  const double s1 = curse.FirstAfter("Skill_04_01", pushed);
  const double s2 = curse.FirstAfter("Skill_04_02", s1);
  const double s3 = curse.FirstAfter("Skill_04_03", s2);
  const double s4 = curse.FirstAfter("Skill_04_04", s3);
  ASSERT_GE(s1, 0) << trace;
  ASSERT_GE(s2, 0) << trace;
  ASSERT_GE(s3, 0) << trace;
  ASSERT_GE(s4, 0) << "the follow-up never played: " << trace;
  EXPECT_NEAR(s2 - s1, kStageSeconds, 2.0 / 60) << trace;
  EXPECT_NEAR(s3 - s1, kSkillCastSeconds, 2.0 / 60) << trace;
  EXPECT_NEAR(s4 - s3, kStageSeconds, 2.0 / 60) << trace;
  EXPECT_NEAR(curse.FirstAfter("Idle_01_01", s4) - s4, kStageSeconds, 2.0 / 60) << trace;
  // The skill's warning until its cast, then the follow-up's until its own.
  ASSERT_EQ(warnings.size(), 4u) << trace;
  const std::vector<std::pair<std::string, double>> expected = {
      {"1", s1}, {"0", s1 + kSkillCastSeconds}, {"1", s4}, {"0", s4 + kFollowUpCastSeconds}};
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(warnings[i].count, expected[i].first) << i << ": " << trace;
    EXPECT_NEAR(warnings[i].at, expected[i].second, 2.0 / 60) << i << ": " << trace;
  }
}

// The boss Chimera's third skill lays a frozen area at the team when its
// release is entered. The area bursts when the server announces the skill's
// follow-up or, unannounced, once the follow-up's cast time has run: the
// player sees the area go and its burst where it lay.
TEST(e2e_field, TheChimerasFrozenAreaBurstsAtItsFollowUpsAnnouncementOrItsCastTime) {
  struct Case {
    const char* name;
    bool announced;
  };
  constexpr int32_t kChimeraId = 350;
  constexpr int64_t kFollowUp = 3200101610;
  constexpr double kFollowUpCastSeconds = 2.0;  // its CAST_FIRE_TIME in the rows
  constexpr double kTurnSeconds = 0.2;
  for (const Case c : {Case{"announced", true}, Case{"left to its cast time", false}}) {
    SCOPED_TRACE(c.name);
    const fs::path dir = fs::temp_directory_path() / ("vorn-e2e-field-chimera-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    PresentationClips chimera;
    double areaAt = -1, areaGoneAt = -1, burstAt = -1;
    engine::Vector3 areaPos, burstPos;
    engine::Ref<VORN::FxEntry> area;
    vorn::e2e::Script script;
    script.each = [&](double now) {
      VORN::ZoneWorld* zone = VORN::WorldManager::curZoneWorld();
      chimera.Look(zone ? dynamic_cast<VORN::MonsterPawn*>(zone->FindPawn(kChimeraId)) : nullptr, now);
      if (areaAt >= 0 && areaGoneAt < 0) {
        VORN::FxEntry* held = area.Get();
        if (held && held->IsRented() && held->FxName() == "FX_Skill_Mon_Chimera_Frozen_Area_C_03")
          areaPos = held->transform()->position();
        else
          areaGoneAt = now;
      }
      for (VORN::FxEntry* fx : engine::Object::FindObjectsOfType<VORN::FxEntry>()) {
        if (!fx->IsRented()) continue;
        if (areaAt < 0 && fx->FxName() == "FX_Skill_Mon_Chimera_Frozen_Area_C_03") {
          areaAt = now;
          area = fx;
          areaPos = fx->transform()->position();
        }
        if (burstAt < 0 && fx->FxName() == "FX_Skill_Mon_Chimera_Frozen_Area_C_Burst") {
          burstAt = now;
          burstPos = fx->transform()->position();
        }
      }
    };
    double loadedAt = -1;
    script.then = [&](double now) {
      script.each(now);
      if (!PresentationField()) return false;
      if (loadedAt < 0) loadedAt = now;
      return (burstAt >= 0 && now > burstAt + 1.0) || now > loadedAt + 15.0;
    };
    std::ifstream in(vorn::test::Scenario::Directory() + "/field-chimera.json");
    nlohmann::json doc = nlohmann::json::parse(in);
    if (!c.announced) doc["field"]["game"]["inject"].erase(2);
    doc.erase("description");
    const vorn::e2e::RoadRun run =
        vorn::e2e::PlayRoad(vorn::test::Scenario::Parse(doc.dump(), std::string("field-chimera-") + (c.announced ? "a" : "b")),
                            {true, nullptr}, dir, VORN_CLIENT_CONTENT, 200, 0, script);
    fs::remove_all(dir);
    ASSERT_TRUE(run.failure.empty()) << run.failure << "\n" << run.log;
    double announcedAt = -1;
    for (const auto& e : run.peerEntries)
      if (announcedAt < 0 && e.server == "game" && e.outcome.find("SkillIdx: " + std::to_string(kFollowUp)) != std::string::npos)
        announcedAt = e.time;
    EXPECT_EQ(announcedAt >= 0, c.announced) << run.peers;
    const double release = chimera.FirstAfter("Skill_03_03", 0);
    ASSERT_GE(release, 0) << chimera.Trace();
    ASSERT_GE(areaAt, 0) << "no frozen area laid: " << chimera.Trace();
    EXPECT_NEAR(areaAt - release, 0.0, 3.0 / 60) << chimera.Trace();
    ASSERT_GE(burstAt, 0) << "the area never burst: " << chimera.Trace();
    EXPECT_NEAR(areaGoneAt, burstAt, 1.5 / 60) << "the area stays beside its burst";
    EXPECT_LT(engine::Vector3::Distance(burstPos, areaPos), 0.1f) << "the burst is away from the area";
    // The announcement is taken after the boss's turn, as every cast is.
    const double due = c.announced ? announcedAt + kTurnSeconds : areaAt + kFollowUpCastSeconds;
    EXPECT_NEAR(burstAt, due, 2.0 / 60) << chimera.Trace();
  }
}

// The boss FranMothtein's skills come in two parts and the boss stages the
// second by itself: the server's own announcement of a follow-up, pushed
// while the first part holds its cast, changes nothing. Its second skill
// warns of a second area as it starts and of two more with its follow-up,
// which jumps to its sixth stage; its first skill's follow-up warns of
// nothing. Each follow-up holds its casting stage for its own cast time.
TEST(e2e_field, FranMothteinStagesItsFollowUpsItselfUnderTheirOwnWarnings) {
  struct Warning {
    float width;     // the circle's width: each skill of the rows has its own
    double from, to; // from the announced skill's first stage
  };
  struct Case {
    const char* name;
    int64_t skill, followUp;
    std::vector<std::string> stages;
    double followUpCast;  // the follow-up's CAST_FIRE_TIME in the rows
    std::vector<Warning> warnings;
  };
  constexpr int32_t kBossId = 390;
  constexpr double kCastSeconds = 1.0;  // both first parts' CAST_FIRE_TIME in the rows
  const double s = kStageSeconds;
  const Case cases[] = {
      {"the first skill", 3500006800, 3500006810,
       {"Skill_01_01", "Skill_01_02", "Skill_01_03", "Skill_01_04", "Skill_01_05"}, 0.8, {{2.0f, 0, kCastSeconds}}},
      {"the second skill", 3500006900, 3500007100,
       {"Skill_02_01", "Skill_02_02", "Skill_02_03", "Skill_02_06", "Skill_02_07"}, 0.8,
       {{2.0f, 0, kCastSeconds},
        {4.0f, 0, 1.5},
        {6.0f, kCastSeconds + s, kCastSeconds + s + 0.8},
        {8.0f, kCastSeconds + s, kCastSeconds + s + 1.2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = fs::temp_directory_path() / ("vorn-e2e-field-franmothtein-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    PresentationClips boss;
    struct Seen {
      const VORN::SkillIndicator* at;
      uint32_t rent;
      float width;
      double from, to;
    };
    std::vector<Seen> seen;
    vorn::e2e::Script script;
    script.each = [&](double now) {
      VORN::ZoneWorld* zone = VORN::WorldManager::curZoneWorld();
      boss.Look(zone ? dynamic_cast<VORN::MonsterPawn*>(zone->FindPawn(kBossId)) : nullptr, now);
      for (VORN::SkillIndicator* w : engine::Object::FindObjectsOfType<VORN::SkillIndicator>()) {
        if (!w->gameObject()->activeInHierarchy()) continue;
        auto it = std::find_if(seen.begin(), seen.end(),
                               [w](const Seen& x) { return x.at == w && x.rent == w->rentGeneration(); });
        if (it == seen.end()) {
          seen.push_back({w, w->rentGeneration(), w->recycleVector3().x, now, now});
        } else {
          it->to = now;
        }
      }
    };
    double loadedAt = -1;
    script.then = [&](double now) {
      script.each(now);
      if (!PresentationField()) return false;
      if (loadedAt < 0) loadedAt = now;
      return now > loadedAt + 8.0;
    };
    std::ifstream in(vorn::test::Scenario::Directory() + "/field-franmothtein.json");
    nlohmann::json doc = nlohmann::json::parse(in);
    doc["field"]["game"]["inject"][1]["message"]["CastingSkillInfo"]["SkillIdx"] = c.skill;
    doc["field"]["game"]["inject"][2]["message"]["CastingSkillInfo"]["SkillIdx"] = c.followUp;
    doc.erase("description");
    const vorn::e2e::RoadRun run =
        vorn::e2e::PlayRoad(vorn::test::Scenario::Parse(doc.dump(), "field-franmothtein-" + std::to_string(c.skill)),
                            {true, nullptr}, dir, VORN_CLIENT_CONTENT, 200, 0, script);
    fs::remove_all(dir);
    ASSERT_TRUE(run.failure.empty()) << run.failure << "\n" << run.log;
    bool followUpPushed = false;
    for (const auto& e : run.peerEntries)
      followUpPushed = followUpPushed || (e.server == "game" &&
                                          e.outcome.find("SkillIdx: " + std::to_string(c.followUp)) != std::string::npos);
    EXPECT_TRUE(followUpPushed) << run.peers;
    const double start = boss.FirstAfter(c.stages[0], 0);
    ASSERT_GE(start, 0) << "the boss never staged its skill: " << boss.Trace();
    std::vector<std::string> stages;
    std::vector<double> at;
    for (const auto& [clip, when] : boss.seen)
      if (when >= start && clip.starts_with("Skill_")) {
        stages.push_back(clip);
        at.push_back(when - start);
      }
    ASSERT_EQ(stages, c.stages) << boss.Trace();
    const double tolerance = 2.0 / 60;
    EXPECT_NEAR(at[1], s, tolerance) << boss.Trace();
    EXPECT_NEAR(at[2], kCastSeconds, tolerance) << "the cast is held until it fires: " << boss.Trace();
    EXPECT_NEAR(at[3], kCastSeconds + s, tolerance) << "the follow-up after the release: " << boss.Trace();
    EXPECT_NEAR(at[4] - at[3], c.followUpCast, tolerance) << "held for the follow-up's cast: " << boss.Trace();
    std::string trace;
    for (const Seen& w : seen)
      trace += " " + std::to_string(w.width) + "@" + std::to_string(w.from - start) + "-" + std::to_string(w.to - start);
    ASSERT_EQ(seen.size(), c.warnings.size()) << trace;
    std::sort(seen.begin(), seen.end(), [](const Seen& a, const Seen& b) { return a.width < b.width; });
    for (size_t i = 0; i < seen.size(); ++i) {
      EXPECT_NEAR(seen[i].width, c.warnings[i].width, 0.01f) << i << ":" << trace;
      EXPECT_NEAR(seen[i].from - start, c.warnings[i].from, tolerance) << i << ":" << trace;
      // Last seen a frame before it goes.
      EXPECT_NEAR(seen[i].to - start, c.warnings[i].to, 3.0 / 60) << i << ":" << trace;
    }
  }
}

// The treasure golem's second skill comes in three parts, each announced by
// the server. Each later part starts once both its announcement has come
// and the part before has played its last stage: at the end of that stage
// when the announcement came first, at the announcement (after the golem's
// turn) when it came late. Each part holds its casting stage under its own
// warning until its own cast time.
TEST(e2e_field, TheTreasureGolemsThreePartSkillMeetsEachAnnouncementAndThePartBefore) {
  struct Case {
    const char* name;
    double second, third;  // the announcements of parts 2 and 3, from the map load
  };
  constexpr int32_t kGolemId = 360;
  constexpr double kTurnSeconds = 0.2;
  const double casts[3] = {1.0, 0.8, 0.6};  // the parts' CAST_FIRE_TIME in the rows
  for (const Case c : {Case{"announced while the first part plays", 2.5, 3.0}, Case{"announced late", 6.0, 9.0}}) {
    SCOPED_TRACE(c.name);
    const fs::path dir = fs::temp_directory_path() / ("vorn-e2e-field-golem-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    PresentationClips golem;
    std::vector<double> warned;  // when a warning came up
    size_t lastWarnings = 0;
    double loadedAt = -1;
    vorn::e2e::Script script;
    script.each = [&](double now) {
      VORN::ZoneWorld* zone = VORN::WorldManager::curZoneWorld();
      golem.Look(zone ? dynamic_cast<VORN::MonsterPawn*>(zone->FindPawn(kGolemId)) : nullptr, now);
      if (VORN::IndicatorFactory* f = zone ? zone->indicatorFactory() : nullptr) {
        if (f->LiveSkillIndicatorCount() > lastWarnings) warned.push_back(now);
        lastWarnings = f->LiveSkillIndicatorCount();
      }
    };
    script.then = [&](double now) {
      script.each(now);
      if (!PresentationField()) return false;
      if (loadedAt < 0) loadedAt = now;
      return now > loadedAt + 14.0;
    };
    std::ifstream in(vorn::test::Scenario::Directory() + "/field-golem.json");
    nlohmann::json doc = nlohmann::json::parse(in);
    doc["field"]["game"]["inject"][2]["after"] = c.second;
    doc["field"]["game"]["inject"][3]["after"] = c.third;
    doc.erase("description");
    const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(vorn::test::Scenario::Parse(doc.dump(), "field-golem-case"),
                                                       {true, nullptr}, dir, VORN_CLIENT_CONTENT, 200, 0, script);
    fs::remove_all(dir);
    ASSERT_TRUE(run.failure.empty()) << run.failure << "\n" << run.log;
    std::vector<double> announced;
    for (const char* idx : {"3200100200", "3200100210", "3200100220"})
      for (const auto& e : run.peerEntries)
        if (e.server == "game" && e.outcome.find(std::string("SkillIdx: ") + idx) != std::string::npos) {
          announced.push_back(e.time);
          break;
        }
    ASSERT_EQ(announced.size(), 3u) << run.peers;
    std::string trace = golem.Trace() + "| warned";
    for (double w : warned) trace += " " + std::to_string(w);
    double stage[8] = {};
    for (int32_t v = 1; v <= 7; ++v) {
      stage[v] = golem.FirstAfter(VORN::expansion::SkillStateName(2, v), v == 1 ? announced[0] : stage[v - 1]);
      ASSERT_GE(stage[v], 0) << "stage " << v << " never played: " << trace;
    }
    EXPECT_NEAR(stage[1] - announced[0], kTurnSeconds, 3.0 / 60) << trace;
    // Each part's casting stage until its own cast time, counted from the part's start.
    EXPECT_NEAR(stage[3] - stage[1], casts[0], 2.0 / 60) << trace;
    EXPECT_NEAR(stage[5] - stage[4], casts[1], 2.0 / 60) << trace;
    EXPECT_NEAR(stage[7] - stage[6], casts[2], 2.0 / 60) << trace;
    // A later part: after the stage before it, or at its late announcement.
    for (const auto& [part, before] : {std::pair{4, 3}, std::pair{6, 5}}) {
      const double announcement = announced[size_t(part / 2 - 1)] + kTurnSeconds;
      EXPECT_NEAR(stage[part], std::max(stage[before] + kStageSeconds, announcement), 2.0 / 60)
          << "part " << part / 2 << ": " << trace;
    }
    EXPECT_NEAR(golem.FirstAfter("Idle_01_01", stage[7]) - stage[7], kStageSeconds, 2.0 / 60) << trace;
    ASSERT_EQ(warned.size(), 3u) << trace;
    for (size_t i = 0; i < 3; ++i)
      EXPECT_NEAR(warned[i], stage[i == 0 ? 1 : 2 * i + 2], 2.0 / 60) << "part " << i + 1 << "'s warning: " << trace;
  }
}

// The treasure golem's fifth skill holds its casting stage until the cast
// fires less the time from the start of its last stage's clip to that
// clip's first hit, so the hit the player sees lands at the cast time.
TEST(e2e_field, TheTreasureGolemsFifthSkillLandsItsFirstHitAtTheCastTime) {
  constexpr int32_t kGolemId = 360;
  constexpr double kTurnSeconds = 0.2, kCastSeconds = 1.0;  // its CAST_FIRE_TIME in the rows
  constexpr double kFirstHitSeconds = 0.1;                   // the hit event of its last stage's clip
  const fs::path dir = fs::temp_directory_path() / ("vorn-e2e-field-golem-five-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  PresentationClips golem;
  size_t warnings = 0, lastWarnings = 0;
  double loadedAt = -1;
  vorn::e2e::Script script;
  script.each = [&](double now) {
    VORN::ZoneWorld* zone = VORN::WorldManager::curZoneWorld();
    golem.Look(zone ? dynamic_cast<VORN::MonsterPawn*>(zone->FindPawn(kGolemId)) : nullptr, now);
    if (VORN::IndicatorFactory* f = zone ? zone->indicatorFactory() : nullptr) {
      if (f->LiveSkillIndicatorCount() > lastWarnings) ++warnings;
      lastWarnings = f->LiveSkillIndicatorCount();
    }
  };
  script.then = [&](double now) {
    script.each(now);
    if (!PresentationField()) return false;
    if (loadedAt < 0) loadedAt = now;
    return now > loadedAt + 5.0;
  };
  // The golem's appearance, then its fifth skill in place of the second's parts.
  std::ifstream in(vorn::test::Scenario::Directory() + "/field-golem.json");
  nlohmann::json doc = nlohmann::json::parse(in);
  nlohmann::json& inject = doc["field"]["game"]["inject"];
  nlohmann::json cast = inject[1];
  cast["message"]["CastingSkillInfo"]["SkillIdx"] = 3200100400;
  inject = nlohmann::json::array({inject[0], cast});
  doc.erase("description");
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(vorn::test::Scenario::Parse(doc.dump(), "field-golem-five"),
                                                     {true, nullptr}, dir, VORN_CLIENT_CONTENT, 200, 0, script);
  fs::remove_all(dir);
  ASSERT_TRUE(run.failure.empty()) << run.failure << "\n" << run.log;
  double announced = -1;
  for (const auto& e : run.peerEntries)
    if (announced < 0 && e.server == "game" && e.outcome.find("SkillIdx: 3200100400") != std::string::npos)
      announced = e.time;
  ASSERT_GE(announced, 0) << run.peers;
  const std::string trace = golem.Trace();
  const double first = golem.FirstAfter("Skill_05_01", announced);
  ASSERT_GE(first, 0) << "the skill never began: " << trace;
  const double hold = golem.FirstAfter("Skill_05_02", first);
  const double last = golem.FirstAfter("Skill_05_03", first);
  ASSERT_GE(hold, 0) << "the casting stage never came: " << trace;
  ASSERT_GE(last, 0) << "the last stage never came: " << trace;
  EXPECT_NEAR(first - announced, kTurnSeconds, 3.0 / 60) << trace;
  EXPECT_NEAR(hold - first, kStageSeconds, 2.0 / 60) << trace;
  EXPECT_NEAR(last + kFirstHitSeconds - first, kCastSeconds, 2.0 / 60) << "the hit missed the cast time: " << trace;
  EXPECT_NEAR(golem.FirstAfter("Idle_01_01", last) - last, kStageSeconds, 2.0 / 60) << trace;
  EXPECT_EQ(warnings, 1u) << trace;
}

// The Pasiar captain's second skill: its release effect, authored to last
// two seconds, is taken back as the release stage is left, so the player
// sees it only while the release plays.
TEST(e2e_field, ThePasiarCaptainsReleaseEffectGoesAsItsReleaseIsLeft) {
  const fs::path dir = fs::temp_directory_path() / ("vorn-e2e-field-pasiar-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  constexpr int32_t kCaptainId = 370;
  constexpr double kSkillCastSeconds = 0.8;  // its CAST_FIRE_TIME in the rows
  PresentationClips captain;
  double fxAt = -1, fxGoneAt = -1, loadedAt = -1;
  engine::Ref<VORN::FxEntry> shown;
  const std::string release = "FX_Skill_Mon_PasiarCaptain_PasiarCaptain_Skill_04_03";
  vorn::e2e::Script script;
  script.each = [&](double now) {
    VORN::ZoneWorld* zone = VORN::WorldManager::curZoneWorld();
    captain.Look(zone ? dynamic_cast<VORN::MonsterPawn*>(zone->FindPawn(kCaptainId)) : nullptr, now);
    if (fxAt >= 0) {
      VORN::FxEntry* fx = shown.Get();
      if (fxGoneAt < 0 && !(fx && fx->IsRented() && fx->FxName() == release)) fxGoneAt = now;
      return;
    }
    for (VORN::FxEntry* fx : engine::Object::FindObjectsOfType<VORN::FxEntry>())
      if (fx->IsRented() && fx->FxName() == release) {
        fxAt = now;
        shown = fx;
      }
  };
  script.then = [&](double now) {
    script.each(now);
    if (!PresentationField()) return false;
    if (loadedAt < 0) loadedAt = now;
    return (fxGoneAt >= 0 && now > fxGoneAt + 1.0) || now > loadedAt + 10.0;
  };
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(vorn::test::Scenario::Named("field-pasiar"), {true, nullptr}, dir,
                                                     VORN_CLIENT_CONTENT, 200, 0, script);
  fs::remove_all(dir);
  ASSERT_TRUE(run.failure.empty()) << run.failure << "\n" << run.log;
  const double s1 = captain.FirstAfter("Skill_02_01", 0);
  const double s3 = captain.FirstAfter("Skill_02_03", s1);
  ASSERT_GE(s1, 0) << captain.Trace();
  ASSERT_GE(s3, 0) << captain.Trace();
  EXPECT_NEAR(s3 - s1, kSkillCastSeconds, 2.0 / 60) << captain.Trace();
  const double left = captain.FirstAfter("Idle_01_01", s3);
  ASSERT_GE(left, 0) << captain.Trace();
  ASSERT_GE(fxAt, 0) << "no release effect: " << captain.Trace();
  EXPECT_NEAR(fxAt, s3, 2.0 / 60) << captain.Trace();
  ASSERT_GE(fxGoneAt, 0) << "the release effect stayed: " << captain.Trace();
  EXPECT_NEAR(fxGoneAt, left, 2.0 / 60) << "taken back as the release is left: " << captain.Trace();
}

// Castor's third skill: 0.4 s after its release is entered a projectile
// leaves Castor and flies as far as the skill reaches, then goes.
TEST(e2e_field, CastorsReleaseSendsItsProjectileALittleLaterAsFarAsTheSkillReaches) {
  const fs::path dir = fs::temp_directory_path() / ("vorn-e2e-field-castor-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  constexpr int32_t kCastorId = 380;
  constexpr double kDelaySeconds = 0.4;
  constexpr float kSkillLength = 6.0f;  // its SKILL_LENGTH in the rows
  PresentationClips castor;
  double fxAt = -1, fxGoneAt = -1, loadedAt = -1;
  float startOff = -1, farthest = 0;
  engine::Vector3 start;
  engine::Ref<VORN::FxEntry> shown;
  const std::string projectile = "FX_Skill_Mon_Castor_Castor_Skill_03_03_Projectile";
  vorn::e2e::Script script;
  script.each = [&](double now) {
    VORN::ZoneWorld* zone = VORN::WorldManager::curZoneWorld();
    auto* pawn = zone ? dynamic_cast<VORN::MonsterPawn*>(zone->FindPawn(kCastorId)) : nullptr;
    castor.Look(pawn, now);
    if (fxAt >= 0) {
      VORN::FxEntry* fx = shown.Get();
      if (fxGoneAt >= 0) return;
      if (fx && fx->IsRented() && fx->FxName() == projectile)
        farthest = std::max(farthest, engine::Vector3::Distance(fx->transform()->position(), start));
      else
        fxGoneAt = now;
      return;
    }
    for (VORN::FxEntry* fx : engine::Object::FindObjectsOfType<VORN::FxEntry>())
      if (pawn && fx->IsRented() && fx->FxName() == projectile) {
        fxAt = now;
        shown = fx;
        start = fx->transform()->position();
        startOff = engine::Vector3::Distance(start, pawn->transform()->position());
      }
  };
  script.then = [&](double now) {
    script.each(now);
    if (!PresentationField()) return false;
    if (loadedAt < 0) loadedAt = now;
    return (fxGoneAt >= 0 && now > fxGoneAt + 1.0) || now > loadedAt + 10.0;
  };
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(vorn::test::Scenario::Named("field-castor"), {true, nullptr}, dir,
                                                     VORN_CLIENT_CONTENT, 200, 0, script);
  fs::remove_all(dir);
  ASSERT_TRUE(run.failure.empty()) << run.failure << "\n" << run.log;
  const double release = castor.FirstAfter("Skill_03_03", 0);
  ASSERT_GE(release, 0) << castor.Trace();
  ASSERT_GE(fxAt, 0) << "no projectile: " << castor.Trace();
  // The effect is made on its first use: a frame or so on top.
  EXPECT_NEAR(fxAt - release, kDelaySeconds, 3.0 / 60) << castor.Trace();
  EXPECT_LT(startOff, 1.5f) << "the projectile starts away from Castor";
  ASSERT_GE(fxGoneAt, 0) << "the projectile never ended";
  EXPECT_NEAR(farthest, kSkillLength, 0.5f) << "as far as the skill reaches";
}

// Muertos the chieftain's third basic attack, one his script alone listens
// for: entering its clip shows his third attack effect at once and lets him
// go back to rest, where an unheard clip would show nothing.
TEST(e2e_field, MuertosThirdBasicAttackShowsItsEffectAndHeGoesBackToRest) {
  const fs::path dir = fs::temp_directory_path() / ("vorn-e2e-field-muertos-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  constexpr int32_t kMuertosId = 381;
  PresentationClips muertos;
  double fxAt = -1, loadedAt = -1;
  const std::string effect = "FX_Attack_Mon_MuertosChieftain_03";
  vorn::e2e::Script script;
  script.each = [&](double now) {
    VORN::ZoneWorld* zone = VORN::WorldManager::curZoneWorld();
    auto* pawn = zone ? dynamic_cast<VORN::MonsterPawn*>(zone->FindPawn(kMuertosId)) : nullptr;
    muertos.Look(pawn, now);
    if (fxAt >= 0 || !pawn) return;
    for (VORN::FxEntry* fx : engine::Object::FindObjectsOfType<VORN::FxEntry>())
      if (fx->IsRented() && fx->FxName() == effect) fxAt = now;
  };
  script.then = [&](double now) {
    script.each(now);
    if (!PresentationField()) return false;
    if (loadedAt < 0) loadedAt = now;
    return (fxAt >= 0 && now > fxAt + 2.0) || now > loadedAt + 10.0;
  };
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(vorn::test::Scenario::Named("field-muertos"), {true, nullptr}, dir,
                                                     VORN_CLIENT_CONTENT, 200, 0, script);
  fs::remove_all(dir);
  ASSERT_TRUE(run.failure.empty()) << run.failure << "\n" << run.log;
  const double attack = muertos.FirstAfter("Attack_03_01", 0);
  ASSERT_GE(attack, 0) << muertos.Trace();
  ASSERT_GE(fxAt, 0) << "no third attack effect: " << muertos.Trace();
  EXPECT_NEAR(fxAt, attack, 2.0 / 60) << muertos.Trace();
  EXPECT_GE(muertos.FirstAfter("Idle_01_01", attack), attack) << "never back at rest: " << muertos.Trace();
}

}  // namespace
