// A crowd in sight on the recording stand-ins (scripted animator, no trace,
// effects asked for but never handed over): 300 template monsters and 10
// bosses, each announcing a three- to seven-stage skill every 3 s (cast
// times 0.5-3 s from a fixed seed), for 10 simulated minutes at 60 fps.
// Goals: under 0.05 ms per frame for the scripts (the stand-ins' own frame
// work is measured alone and taken out), at most 10 allocations per staged
// skill after warm-up, flat key maps; Setup with subscriptions under 20 us.
// The same crowd on real pawns (real monster, tree, animator simulator on
// controllers generated from the chains, effect pools, update manager),
// each announcement the server's cast push with its 0.2 s turn, taking the
// monster count (300, 1,000, 3,000; with 10 bosses). Goals: the cost per
// monster flat within 1.2x over the counts, 3,000 monsters at most 4 ms a
// frame and 8 ms in the worst frame, at most 5 allocations a staged skill,
// and the crowd built in time linear in its size; the three counts are
// also run one after the other for their ratio (3,000 within 1.25x of 300). The frame is also taken
// in the thread's own time; the label's digest folds what every
// monster shows (its state, animation state and place).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>

#include "engine/AnimatorController.h"
#include "engine/AssetCatalogue.h"
#include "pawns/expansion/ControllerGenerator.h"
#include "pawns/expansion/ExpansionClasses.h"
#include "pawns/expansion/TemplateSpec.h"
#include "pawns/kinds/PawnExpansion.h"
#include "shell/events/EventRecords.h"
#include "tests/pawns/expansion/support/ExpansionFakes.h"
#include "tests/pawns/support/PawnContent.h"
#include "tests/support/AllocationCounter.h"

namespace bench_pawns_expansion_crowd_bench {

namespace {

using exptest::ExpansionField;
using exptest::FakeMonster;

struct Caster {
  const char* cls;
  int64_t skill;  // the announced index
  std::vector<int64_t> timed;  // the records whose cast times the seed sets
};

// Three- to seven-stage template chains and the direct bosses.
const Caster kCrowd[] = {
    {"MonsterPawnExpansion_Jabberwock", 3500006200, {3500006200}},
    {"MonsterPawnExpansion_SwampSpiderCrab", 3500015400, {3500015400}},
    {"MonsterPawnExpansion_Sabertiger", 3500011500, {3500011500}},
    {"MonsterPawnExpansion_SwampMonkeySunfla", 3200110800, {3200110800}},
};
const Caster kBosses[] = {
    {"MonsterPawnExpansion_DoctorVudaduz", 3200103800, {3200103800}},
    {"MonsterPawnExpansion_Chimera", 3200101600, {3200101600}},
    {"MonsterPawnExpansion_FranMothtein", 3500006900, {3500006900}},
    {"MonsterPawnExpansion_TreasureGolem", 3200100100, {3200100100}},
    {"MonsterPawnExpansion_DilosLatemn", 3200100900, {3200100900}},
};

struct Member {
  FakeMonster* pawn = nullptr;
  VORN::MonsterPawnExpansion* script = nullptr;
  int64_t skill = 0;
  float next = 0.0f;
};

struct Crowd {
  std::unique_ptr<ExpansionField> field = std::make_unique<ExpansionField>();
  std::vector<Member> members;
  std::mt19937 random{20261229};

  Crowd() {
    field->Open();
    // Cast times 0.5-3 s for the announced skills.
    auto doc = nlohmann::json::parse(exptest::ReadExpansionFixture("tables.json"));
    std::uniform_int_distribution<int32_t> cast(500, 3000);
    for (auto& row : doc["skillBasicTable"]) {
      const int64_t index = row["SKILL_INDEX"].get<int64_t>();
      const auto set = [&](const Caster& c) {
        for (int64_t t : c.timed)
          if (t == index) row["CAST_FIRE_TIME"] = cast(random);
      };
      for (const Caster& c : kCrowd) set(c);
      for (const Caster& c : kBosses) set(c);
    }
    exptest::ExpansionRows(VORN::TableManager::skillBasicTable(), doc["skillBasicTable"]);
    std::uniform_real_distribution<float> length(0.3f, 0.6f), phase(0.0f, 3.0f);
    const auto add = [&](const Caster& c) {
      Member m;
      m.pawn = field->MakePawn<FakeMonster>(c.cls);
      m.pawn->pawnId = int32_t(members.size()) + 100;
      m.pawn->record = false;
      m.pawn->pool = nullptr;
      for (int32_t n = 1; n <= 5; ++n)
        for (int32_t v = 1; v <= 9; ++v) m.pawn->lengths[FakeMonster::SkillState(n, v)] = length(random);
      m.script = dynamic_cast<VORN::MonsterPawnExpansion*>(VORN::FindExpansionClass(c.cls)->add(*m.pawn->gameObject()));
      m.pawn->script = m.script;
      m.script->Setup(m.pawn);
      m.script->SetupAnimatorStateMachineTrigger(m.pawn->Triggers());
      m.skill = c.skill;
      m.next = ExpansionField::Now() + phase(random);
      members.push_back(m);
    };
    for (int i = 0; i < 300; ++i) add(kCrowd[size_t(i) % std::size(kCrowd)]);
    for (int i = 0; i < 10; ++i) add(kBosses[size_t(i) % std::size(kBosses)]);
  }
  ~Crowd() { ExpansionField::Reset(); }

  // Announces what is due; the number of skills staged.
  int Announce() {
    int staged = 0;
    const float now = ExpansionField::Now();
    for (Member& m : members) {
      if (now < m.next) continue;
      m.next += 3.0f;
      m.pawn->lastType = VORN::eCharacterAnimation::NONE;
      m.script->OnAttack(m.skill, {1, 0, 1}, 0.0f, {5, 0, 5}, 0.0f, 1, 1, 42);
      ++staged;
    }
    return staged;
  }
  size_t Keys() const {
    size_t n = 0;
    for (const Member& m : members) n += m.script->DelayCallKeys().size();
    return n;
  }
};

void BM_CrowdForTenMinutes(benchmark::State& state) {
  constexpr float kFrame = 1.0f / 60.0f;
  constexpr int kMinute = 60 * 60;
  for (auto _ : state) {
    Crowd crowd;
    for (int i = 0; i < kMinute; ++i) {
      crowd.Announce();
      engine::Engine::RunFrames(1, kFrame);
    }  // the first minute is the warm-up
    size_t warmKeys = 0, warmPending = 0;
    for (int i = 0; i < kMinute; ++i) {
      crowd.Announce();
      engine::Engine::RunFrames(1, kFrame);
      warmKeys = std::max(warmKeys, crowd.Keys());
      warmPending = std::max(warmPending, VORN::UpdateManager::PendingDelayCallCount());
    }
    uint64_t allocs = 0;
    int staged = 0;
    double seconds = 0.0;
    size_t lateKeys = 0, latePending = 0;
    for (int i = 0; i < 8 * kMinute; ++i) {
      const uint64_t before = vorn::test::AllocationCount();
      const auto t0 = std::chrono::steady_clock::now();
      staged += crowd.Announce();
      engine::Engine::RunFrames(1, kFrame);
      seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      allocs += vorn::test::AllocationCount() - before;
      if (i >= 7 * kMinute) {
        lateKeys = std::max(lateKeys, crowd.Keys());
        latePending = std::max(latePending, VORN::UpdateManager::PendingDelayCallCount());
      }
    }
    // The same frames with nothing announced and nothing pending: the
    // stand-ins' and the engine's share.
    for (Member& m : crowd.members) m.script->Clear();
    const uint64_t idleBefore = vorn::test::AllocationCount();
    const auto i0 = std::chrono::steady_clock::now();
    engine::Engine::RunFrames(kMinute, kFrame);
    const double idle = std::chrono::duration<double>(std::chrono::steady_clock::now() - i0).count() / kMinute;
    const uint64_t idleAllocs = (vorn::test::AllocationCount() - idleBefore) * 8;
    const int frames = 8 * kMinute;
    state.counters["ms/frame"] = 1000.0 * seconds / frames;
    state.counters["ms/frame stand-ins"] = 1000.0 * idle;
    state.counters["ms/frame scripts"] = 1000.0 * (seconds / frames - idle);
    state.counters["allocs/skill"] = double(allocs - std::min(allocs, idleAllocs)) / double(std::max(staged, 1));
    state.counters["skills"] = staged;
    state.counters["keys min 2"] = double(warmKeys);
    state.counters["keys min 10"] = double(lateKeys);
    state.counters["pending min 2"] = double(warmPending);
    state.counters["pending min 10"] = double(latePending);
  }
}
BENCHMARK(BM_CrowdForTenMinutes)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_BossSetupWithSubscriptions(benchmark::State& state) {
  ExpansionField field;
  field.Open();
  FakeMonster* pawn = field.MakePawn<FakeMonster>("Boss");
  auto* script = dynamic_cast<VORN::MonsterPawnExpansion*>(
      VORN::FindExpansionClass("MonsterPawnExpansion_FranMothtein")->add(*pawn->gameObject()));
  for (auto _ : state) {
    script->Clear();
    script->Setup(pawn);
    script->SetupAnimatorStateMachineTrigger(pawn->Triggers());
  }
  state.counters["subscriptions"] = double(script->AnimatorSubscriberCount());
  ExpansionField::Reset();
}
BENCHMARK(BM_BossSetupWithSubscriptions);

// ---- The crowd on real pawns.

struct RealCaster {
  const char* cls;
  int64_t skill;
};

const RealCaster kRealCrowd[] = {
    {"MonsterPawnExpansion_Jabberwock", 3500006200},
    {"MonsterPawnExpansion_SwampSpiderCrab", 3500015400},
    {"MonsterPawnExpansion_Sabertiger", 3500011500},
    {"MonsterPawnExpansion_SwampMonkeySunfla", 3200110800},
};
// Bosses staging on generated controllers: the five-stage chain with its
// own follow-up, a five-skill boss, and the generic boss's basic attack.
const RealCaster kRealBosses[] = {
    {"MonsterPawnExpansion_Mufasar_MainBoss", 3500035300},
    {"MonsterPawnExpansion_Novia", 3500027600},
    {"MonsterPawnExpansion_BossMonster", 1100201},
};

// FNV-1a over what the crowd shows.
struct Digest {
  uint64_t h = 1469598103934665603ull;
  void Add(uint32_t v) {
    for (int b = 0; b < 4; ++b) h = (h ^ ((v >> (8 * b)) & 0xffu)) * 1099511628211ull;
  }
  void Add(float f) {
    uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    Add(bits);
  }
  void Add(const std::string& text) {
    for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
    Add(uint32_t(text.size()));
  }
};

struct RealMember {
  engine::Ref<VORN::MonsterPawn> pawn;
  VORN::MonsterPawnExpansion* script = nullptr;
  int64_t skill = 0;
  float next = 0.0f;
};

struct RealCrowd {
  std::unique_ptr<pawntest::PawnField> field = std::make_unique<pawntest::PawnField>();
  std::vector<RealMember> members;
  std::mt19937 random{20261229};
  VORN::cBattleCastingSkillEvent cast;

  double buildSeconds = 0.0;
  int buildFrames = 0;
  // The build's steps: the appear pushes, the frames until every pawn has
  // its model, the scripts and controllers put on them.
  double appearSeconds = 0.0, framesSeconds = 0.0, scriptsSeconds = 0.0;
  // The monsters already shown, summed over those frames: each frame runs
  // every one of them.
  double shownFrames = 0.0;

  explicit RealCrowd(int monsters) {
    const auto built0 = std::chrono::steady_clock::now();
    field->latency = 1;
    field->Open();
    pawntest::PawnField::PoolLimit(std::max(400, monsters + 100));
    VORN::PawnFactory::SetAppearQueueLimitForTests(static_cast<size_t>(monsters) + 100);
    using TM = VORN::TableManager;
    pawntest::TableRows(TM::monsterBasicTable(), nlohmann::json::parse(R"([
        {"MONSTER_INDEX": 500, "MONSTER_CODE": "Slime", "MONSTER_TYPE": "MONSTER",
         "SKILL_INDEX_01": 1100101, "SKILL_INDEX_02": 1100102, "SKILL_INDEX_03": 1100201}])"));
    auto doc = nlohmann::json::parse(pawntest::ReadFixture("expansion/tables.json"));
    std::uniform_int_distribution<int32_t> castTime(500, 3000);
    for (auto& row : doc["skillBasicTable"]) row["CAST_FIRE_TIME"] = castTime(random);
    pawntest::TableRows(TM::skillBasicTable(), doc["skillBasicTable"]);
    pawntest::TableRows(TM::skillLevelTable(), doc["skillLevelTable"]);
    std::vector<const RealCaster*> plan;
    for (int i = 0; i < monsters; ++i) plan.push_back(&kRealCrowd[size_t(i) % std::size(kRealCrowd)]);
    for (int i = 0; i < 10; ++i) plan.push_back(&kRealBosses[size_t(i) % std::size(kRealBosses)]);
    const auto appear0 = std::chrono::steady_clock::now();
    for (size_t i = 0; i < plan.size(); ++i) field->Monster(int32_t(1000 + i), 500);
    const auto frames0 = std::chrono::steady_clock::now();
    const int32_t last = int32_t(1000 + plan.size() - 1);
    const int most = 20 * static_cast<int>(plan.size()) + 1000;
    for (; buildFrames < most && !(field->zone.FindPawn(last) && field->zone.FindPawn(last)->Model()); ++buildFrames) {
      shownFrames += double(field->zone.monsters.size());
      pawntest::PawnField::Tick();
    }
    const auto scripts0 = std::chrono::steady_clock::now();
    appearSeconds = std::chrono::duration<double>(frames0 - appear0).count();
    framesSeconds = std::chrono::duration<double>(scripts0 - frames0).count();
    std::map<std::string, engine::RuntimeAnimatorController*> controllers;
    std::uniform_real_distribution<float> length(0.3f, 0.6f), phase(0.0f, 3.0f);
    std::map<std::string, float> lengths;
    for (int32_t n = 1; n <= 5; ++n)
      for (int32_t v = 1; v <= 7; ++v) lengths[VORN::expansion::SkillStateName(n, v)] = length(random);
    for (size_t i = 0; i < plan.size(); ++i) {
      auto* pawn = dynamic_cast<VORN::MonsterPawn*>(field->zone.FindPawn(int32_t(1000 + i)));
      const VORN::ExpansionClass* c = VORN::FindExpansionClass(plan[i]->cls);
      if (!pawn || !pawn->Model() || !c) throw std::runtime_error(std::string("no real pawn for ") + plan[i]->cls);
      if (c->spec) {
        auto& controller = controllers[c->name];
        if (!controller) {
          const std::string key = "GEN_CROWD_" + c->name;
          engine::AnimatorController::RegisterJson(key, VORN::expansion::GenerateControllerJson(*c->spec, key, lengths));
          controller = dynamic_cast<engine::RuntimeAnimatorController*>(engine::AssetCatalogue::LoadAsset(key));
        }
        if (controller) pawn->Model()->SetupAnimatorController(controller);
      }
      c->add(*pawn->Model()->gameObject());
      pawn->Init({});
      pawn->CachedTransform()->SetPosition({float(i % 20) * 3.0f, 0.0f, float(i / 20) * 3.0f});
      RealMember m;
      m.pawn = pawn;
      m.script = pawn->GetMonsterPawnExpansion();
      m.skill = plan[i]->skill;
      m.next = engine::Time::realtimeSinceStartup() + phase(random);
      if (!m.script) throw std::runtime_error(std::string("no script on ") + plan[i]->cls);
      members.push_back(m);
    }
    cast._endSkillPos = {3, 0, 3};
    cast._endSkillDir = 90.0f;
    cast._motionNo = cast._comboNo = cast._comboUseCount = 1;
    const auto built1 = std::chrono::steady_clock::now();
    scriptsSeconds = std::chrono::duration<double>(built1 - scripts0).count();
    buildSeconds = std::chrono::duration<double>(built1 - built0).count();
  }
  ~RealCrowd() {
    members.clear();
    field.reset();
    pawntest::PawnField::Reset();
  }

  int Announce() {
    int staged = 0;
    const float now = engine::Time::realtimeSinceStartup();
    for (RealMember& m : members) {
      VORN::MonsterPawn* pawn = m.pawn.Get();
      if (!pawn || now < m.next) continue;
      m.next += 3.0f;
      cast._castPawnId = pawn->PawnId();
      cast._skillIdx = m.skill;
      pawn->PlayBattleCastingSkill(cast);
      ++staged;
    }
    return staged;
  }
  size_t Keys() const {
    size_t n = 0;
    for (const RealMember& m : members) n += m.script->DelayCallKeys().size();
    return n;
  }
  // The stand-in zone writes down every skill indicator it is asked to
  // show; kept for ten minutes, the list's growth made the worst frames.
  void Forget() { field->zone.indicators.clear(); }
  // How many show a skill state; what each shows goes into `digest`, so that
  // a faster crowd can be checked to show the same.
  size_t Entered(Digest& digest) const {
    size_t n = 0;
    for (const RealMember& m : members) {
      VORN::MonsterPawn* p = m.pawn.Get();
      if (!p) continue;
      const std::string& name = p->GetCurrAnimationName();
      n += name.rfind("Skill_", 0) == 0;
      digest.Add(name);
      digest.Add(static_cast<uint32_t>(p->CurState()));
    }
    return n;
  }
  void Place(Digest& digest) const {
    for (const RealMember& m : members) {
      VORN::MonsterPawn* p = m.pawn.Get();
      if (!p) continue;
      const engine::Vector3 at = p->CachedTransform()->position();
      const engine::Quaternion turn = p->CachedTransform()->rotation();
      for (float f : {at.x, at.y, at.z, turn.x, turn.y, turn.z, turn.w}) digest.Add(f);
    }
  }
};

double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void BM_RealCrowdForTenMinutes(benchmark::State& state) {
  constexpr int kMinute = 60 * 60;
  const int monsters = static_cast<int>(state.range(0));
  for (auto _ : state) {
    RealCrowd crowd(monsters);
    for (int i = 0; i < 2 * kMinute; ++i) {
      crowd.Announce();
      pawntest::PawnField::Tick();
      crowd.Forget();
    }  // the first two minutes are the warm-up
    const size_t warmPending = VORN::UpdateManager::PendingDelayCallCount();
    const size_t warmKeys = crowd.Keys();
    uint64_t allocs = 0;
    int staged = 0;
    double seconds = 0.0, worst = 0.0, cpuSeconds = 0.0, worstCpu = 0.0;
    size_t latePending = 0, lateKeys = 0, inSkill = 0;
    Digest digest;
    for (int i = 0; i < 8 * kMinute; ++i) {
      const uint64_t before = vorn::test::AllocationCount();
      const double cpu0 = ThreadSeconds();
      const auto t0 = std::chrono::steady_clock::now();
      const int now = crowd.Announce();
      pawntest::PawnField::Tick();
      const double frame = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      // On a shared machine the wall clock's worst frames are mostly another
      // process's turn on the core; the thread's own time shows the crowd's.
      const double cpu = ThreadSeconds() - cpu0;
      cpuSeconds += cpu;
      worstCpu = std::max(worstCpu, cpu);
      staged += now;
      seconds += frame;
      worst = std::max(worst, frame);
      allocs += vorn::test::AllocationCount() - before;
      digest.Add(uint32_t(now));
      inSkill = std::max(inSkill, crowd.Entered(digest));
      if (i % kMinute == 0) crowd.Place(digest);
      crowd.Forget();
      if (i >= 7 * kMinute) {
        latePending = std::max(latePending, VORN::UpdateManager::PendingDelayCallCount());
        lateKeys = std::max(lateKeys, crowd.Keys());
      }
    }
    const int frames = 8 * kMinute;
    state.counters["ms/frame"] = 1000.0 * seconds / frames;
    state.counters["us/monster frame"] = 1e6 * seconds / frames / double(crowd.members.size());
    state.counters["us/monster frame cpu"] = 1e6 * cpuSeconds / frames / double(crowd.members.size());
    state.counters["ms worst frame"] = 1000.0 * worst;
    state.counters["ms worst frame cpu"] = 1000.0 * worstCpu;
    state.counters["build s"] = crowd.buildSeconds;
    state.counters["build us/monster"] = 1e6 * crowd.buildSeconds / double(crowd.members.size());
    state.counters["build frames"] = crowd.buildFrames;
    state.counters["allocs/skill"] = double(allocs) / double(std::max(staged, 1));
    state.counters["skills"] = staged;
    state.counters["most in a skill state"] = double(inSkill);
    state.counters["pending min 2"] = double(warmPending);
    state.counters["pending min 10"] = double(latePending);
    state.counters["keys min 2"] = double(warmKeys);
    state.counters["keys min 10"] = double(lateKeys);
    crowd.Place(digest);
    char label[32];
    std::snprintf(label, sizeof label, "digest %016llx", static_cast<unsigned long long>(digest.h));
    state.SetLabel(label);
  }
}
BENCHMARK(BM_RealCrowdForTenMinutes)->Arg(300)->Arg(1000)->Arg(3000)->Iterations(1)->Unit(benchmark::kMillisecond);

// The cost a monster a frame at 300, 1,000 and 3,000, the crowds built one
// after the other in this process (half a minute's warm-up, one minute
// measured each), so that their ratios hold on a shared machine.
void BM_RealCrowdFlatness(benchmark::State& state) {
  constexpr int kCounts[] = {300, 1000, 3000};
  constexpr int kWarm = 30 * 60, kMeasured = 60 * 60;
  double wall[3] = {0, 0, 0}, cpu[3] = {0, 0, 0};
  double build[3][4] = {}, shown[3] = {};
  for (auto _ : state) {
    for (size_t c = 0; c < std::size(kCounts); ++c) {
      RealCrowd crowd(kCounts[c]);
      const double size = double(crowd.members.size());
      const double steps[4] = {crowd.buildSeconds, crowd.appearSeconds, crowd.framesSeconds, crowd.scriptsSeconds};
      for (size_t k = 0; k < 4; ++k) build[c][k] += 1e6 * steps[k] / size;
      shown[c] += 1e6 * crowd.framesSeconds / std::max(crowd.shownFrames, 1.0);
      for (int i = 0; i < kWarm; ++i) {
        crowd.Announce();
        pawntest::PawnField::Tick();
        crowd.Forget();
      }
      const double cpu0 = ThreadSeconds();
      const auto t0 = std::chrono::steady_clock::now();
      for (int i = 0; i < kMeasured; ++i) {
        crowd.Announce();
        pawntest::PawnField::Tick();
        crowd.Forget();
      }
      const double each = double(kMeasured) * double(crowd.members.size());
      wall[c] += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / each;
      cpu[c] += (ThreadSeconds() - cpu0) / each;
    }
  }
  const double n = static_cast<double>(state.iterations());
  for (size_t c = 0; c < std::size(kCounts); ++c) {
    const std::string count = std::to_string(kCounts[c]);
    state.counters["us/monster frame " + count] = 1e6 * wall[c] / n;
    state.counters["build us/monster " + count] = build[c][0] / n;
    state.counters["build us/monster " + count + " appear"] = build[c][1] / n;
    state.counters["build us/monster " + count + " frames"] = build[c][2] / n;
    state.counters["build us/monster " + count + " scripts"] = build[c][3] / n;
    state.counters["build frames us/shown monster " + count] = shown[c] / n;
  }
  state.counters["flatness_1000_300"] = wall[1] / wall[0];
  state.counters["flatness_3000_300"] = wall[2] / wall[0];
  state.counters["flatness_3000_300 cpu"] = cpu[2] / cpu[0];
}
BENCHMARK(BM_RealCrowdFlatness)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace bench_pawns_expansion_crowd_bench
