// The sound manager under a burst: 64 pooled sources sounding and 500
// effect requests in one frame, and a frame of 64 playing sources advanced
// and following their targets. Both report their heap allocations per
// frame, which must be 0 once the pool is warm.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/AssetCatalogue.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/audio/AudioClip.h"
#include "framework/BaseAssetManager.h"
#include "presentation/sound/SoundManager.h"
#include "tests/support/AllocationCounter.h"

namespace bench_presentation_sound_bench {

namespace {

class BenchSoundAssets : public Arvelin::BaseAssetManager {
  VORN_ENGINE_TYPE(BenchSoundAssets, Arvelin::BaseAssetManager)
};

// The simulated step of each frame, independent of how long the frame really takes.
constexpr float kBenchDt = 1.0f / 60.0f;

// Builds the controller's settings as JSON, with groups that differ in how volume is chosen and
// how a repeated sound is treated, so a burst runs through several rules and not just one.
std::string BenchSettings() {
  std::string hits;
  // Gives three quoted names ending in 01, 02 and 03, with a comma before all but the first. The
  // single-character digit works up to 9.
  for (int i = 1; i <= 3; ++i) hits += (i > 1 ? "," : "") + std::string("\"SE_PC_KNIGHT_Attack_Common_Hit_0") + char('0' + i) + "\"";
  return R"({"_soundControlGroupDatas":[
    {"_soundGroupType":"CHARACTER_SE_ATTACK_HIT","_soundNames":[)" + hits + R"(],
     "_valueData":{"_volumeLowValue":0.7,"_volumeHighValue":0.9,"_pitchLowValue":0.95,"_pitchHighValue":1.05,
                   "_muteRate":0.1}},
    {"_soundGroupType":"MONSTER_SE_ATTACK","_soundNames":["SE_MON_WOLF_Attack_CommonBattle_01"],
     "_valueData":{"_isFixVolumeValue":true,"_fixVolumeValue":0.8,"_replayDelay":0.05}},
    {"_soundGroupType":"CHARACTER_VOICE_ATTACK","_soundNames":["VOICE_PC_KNIGHT_Attack_Shout_M_01"],
     "_valueData":{"_isFixVolumeValue":true,"_fixVolumeValue":1.0,"_continueOutputType":"BLOCK_NEW_SOUND"}}],
   "_soundControlUnitDatas":[
    {"_soundName":"SE_Unit_Override","_valueData":{"_isFixVolumeValue":true,"_fixVolumeValue":1.0,
                                                   "_continueOutputType":"OVERRIDE_SOUND"}}]})";
}

// A fresh sound world for each call of a benchmark. The targets are raw transforms owned by engine
// objects, so they are valid just until the engine is reset.
struct SoundBenchWorld {
  std::vector<engine::Transform*> targets;
  std::vector<std::string> names;

  SoundBenchWorld() {
    engine::Engine::Reset();
    VORN::SoundManager::ResetForTests();
    engine::Log::SetEnabled(false);
    VORN::SoundManager::RegisterEngineAssets();
    // The first six names appear in the settings above. The last one does not, so requests without
    // an entry of their own are part of the burst too.
    names = {"SE_PC_KNIGHT_Attack_Common_Hit_01", "SE_PC_KNIGHT_Attack_Common_Hit_02",
             "SE_PC_KNIGHT_Attack_Common_Hit_03", "SE_MON_WOLF_Attack_CommonBattle_01",
             "VOICE_PC_KNIGHT_Attack_Shout_M_01", "SE_Unit_Override", "SE_Default_Long_Effect_Name"};
    // At a length of 0.4 these clips last 24 frames of kBenchDt, while the held clip below lasts
    // about six million and so keeps sounding through a run.
    for (const auto& n : names) engine::AudioClip::Register(n, 0.4f);
    engine::AudioClip::Register("SE_Held_Long_Effect_Name", 100000.0f);
    // The text has to be registered before OnLoadSoundController is called below.
    engine::AssetCatalogue::RegisterText("SoundController", BenchSettings());
    engine::GameObject* main = engine::GameObject::Create("GAME_MAIN");
    auto* assets = main->AddComponent<BenchSoundAssets>();
    assets->StartRoutine(assets->Initialize());
    auto* sound = engine::GameObject::Create("SoundManager")->AddComponent<VORN::SoundManager>();
    sound->StartRoutine(sound->Initialize());
    // Lets the two Initialize routines advance before the settings are loaded; the frames after
    // the load do the same for the loading.
    engine::Engine::RunFrames(4, kBenchDt);
    VORN::SoundManager::OnLoadSoundController();
    engine::Engine::RunFrames(4, kBenchDt);
    for (int i = 0; i < 64; ++i) {
      engine::GameObject* go = engine::GameObject::Create("Pawn");
      go->transform()->SetPosition({static_cast<float>(i), 0.0f, 0.0f});
      targets.push_back(go->transform());
    }
  }
  // Takes the sound manager down while the engine's objects still exist, then resets the engine.
  ~SoundBenchWorld() {
    VORN::SoundManager::ResetForTests();
    engine::Engine::Reset();
  }
  // Every pooled source sounding a long effect on its own moving target.
  void FillPool() {
    // One request for each of the 64 targets, which is what the benchmarks rely on to start with
    // the pool in use.
    for (engine::Transform* t : targets) VORN::SoundManager::TryPlaySound(t, "SE_Held_Long_Effect_Name", 0.0f, true, 1.0f);
    engine::Engine::RunFrames(3, kBenchDt);
  }
};

// Times 500 requests together with the frame that follows them, so the result is the cost of a
// whole busy frame and not of one request.
void BM_BurstOf500RequestsWith64Sounding(benchmark::State& state) {
  SoundBenchWorld world;
  world.FillPool();
  // Warm: every name has its registry list and stamp.
  for (int i = 0; i < 500; ++i)
    VORN::SoundManager::TryPlaySound(world.targets[i % 64], world.names[i % world.names.size()], 0.0f, false, 1.0f);
  engine::Engine::RunFrames(2, kBenchDt);
  uint64_t allocations = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    const uint64_t before = vorn::test::AllocationCount();
    // Targets and names advance together. Since 64 and 7 share no factor, the first 448 requests
    // are all different pairs and request 448 repeats the first. The first three names are asked
    // for 72 times each, the other four 71 times.
    for (int i = 0; i < 500; ++i)
      VORN::SoundManager::TryPlaySound(world.targets[i % 64], world.names[i % world.names.size()], 0.0f, false, 1.0f);
    engine::Engine::RunFrames(1, kBenchDt);
    allocations += vorn::test::AllocationCount() - before;
    ++frames;
  }
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
  // Taken after the last frame, so it shows whether the pool was still in use at the end of the
  // run.
  state.counters["sounding"] = static_cast<double>(VORN::SoundManager::PlayingSourceCount());
}
BENCHMARK(BM_BurstOf500RequestsWith64Sounding)->Unit(benchmark::kMicrosecond);

void BM_FrameOf64PlayingSources(benchmark::State& state) {
  SoundBenchWorld world;
  world.FillPool();
  engine::Engine::RunFrames(2, kBenchDt);
  uint64_t allocations = 0;
  int64_t frames = 0;
  float x = 0.0f;
  for (auto _ : state) {
    x += 0.01f;
    // One target moves per frame, in turn: round 0 puts target 0 at x 0.01, round 1 puts target 1
    // at 0.02, and round 64 brings target 0 to 0.65. The move is timed but stands before the
    // allocation count is read.
    world.targets[frames % 64]->SetPosition({x, 0.0f, 0.0f});
    const uint64_t before = vorn::test::AllocationCount();
    engine::Engine::RunFrames(1, kBenchDt);
    allocations += vorn::test::AllocationCount() - before;
    ++frames;
  }
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
  state.counters["sounding"] = static_cast<double>(VORN::SoundManager::PlayingSourceCount());
}
BENCHMARK(BM_FrameOf64PlayingSources)->Unit(benchmark::kMicrosecond);

// The engine frame alone: what the frame costs besides the sounds.
void BM_EmptySoundFrame(benchmark::State& state) {
  // Same world and targets as the others but without FillPool, so no sound is requested.
  // Subtracting this time from the 64-source frame leaves roughly the cost of the sources and of
  // moving one target.
  SoundBenchWorld world;
  uint64_t allocations = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    const uint64_t before = vorn::test::AllocationCount();
    engine::Engine::RunFrames(1, kBenchDt);
    allocations += vorn::test::AllocationCount() - before;
    ++frames;
  }
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}
BENCHMARK(BM_EmptySoundFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace bench_presentation_sound_bench
