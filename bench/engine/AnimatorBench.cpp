// The animation step of a crowded field: 200 animators on one controller of
// 20 states and 40 transitions whose clips carry events, stepped once a frame
// with parameters written between frames as pawns do. Goal: at most 100 us a
// frame for all of them, and no allocation once running (counted, reported
// per frame). Beside it, 50 timeline directors of 10 bound tracks (goal
// 20 us a frame) and 500 particle systems (goal 20 us a frame), also without
// allocation once running.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/Animation.h"
#include "engine/Animator.h"
#include "engine/AnimatorController.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/PlayableDirector.h"
#include "engine/Timeline.h"
#include "engine/animation/AnimatorContent.h"
#include "engine/audio/AudioSource.h"
#include "tests/support/AllocationCounter.h"

namespace bench_engine_animator_bench {

namespace {

// Three benchmarks share one pattern here: reset the engine, build a crowd of components, tick the
// engine once so that a frame time is set, run the step closure through a warm-up, then time the
// same closure between two readings of the allocation counter. Animators are driven by parameter
// writes, directors by a looping timeline, and particle systems by a closure that plays and stops
// them. Receivers placed on the objects add to file-level tallies, which are zeroed after the
// warm-up so that the per-frame figures cover the timed iterations alone. Each run ends with
// another reset, leaving nothing for the next one.
int g_events = 0;

// Sits on the same GameObject as an Animator and counts clip events, so events/frame shows that
// the crowd really was playing its clips.
class CountingReceiver : public engine::Behaviour, public engine::IAnimationEventReceiver {
  VORN_ENGINE_TYPE(CountingReceiver, engine::Behaviour)

 public:
  void OnAnimationEvent(std::string_view) override { ++g_events; }
};

// 20 states in a ring: each leaves by exit time to the next and, on the
// state's own condition, jumps across; two events a clip.
std::string CrowdController() {
  std::string states, transitions, clips;
  for (int i = 0; i < 20; ++i) {
    const std::string n = std::to_string(i);
    // Lengths run from 0.5 s for clip0 to 1.45 s for clip19, so both events (0.1 s and 0.3 s) lie
    // inside even the shortest clip.
    clips += std::string(i ? "," : "") + R"({"name": "clip)" + n + R"(", "length": )" + std::to_string(0.5 + 0.05 * i) +
             R"(, "events": [{"time": 0.1, "functionName": "Footstep"}, {"time": 0.3, "functionName": "TargetHit", "int": 1}]})";
    // Only S0, S4, S8, S12 and S16 loop; the other fifteen play once.
    states += std::string(i ? "," : "") + R"({"name": "S)" + n + R"(", "clip": "clip)" + n + R"(", "loop": )" +
              (i % 4 == 0 ? "true" : "false") + "}";
    // The modulo closes the ring: S19 leads back to S0.
    transitions += std::string(i ? "," : "") + R"({"from": "S)" + n + R"(", "to": "S)" + std::to_string((i + 1) % 20) +
                   R"(", "hasExitTime": true, "exitTime": 1, "duration": 0.1})";
    // Both conditions must hold: S5, for example, jumps to S12 only while Attack is true and
    // AttackCount is 2. The step of 7 shares no factor with 20, so the jumps alone could also
    // reach every state. The leading comma needs no test, as the exit transition of the same state
    // always comes before it.
    transitions += R"(,{"from": "S)" + n + R"(", "to": "S)" + std::to_string((i + 7) % 20) +
                   R"(", "conditions": [{"parameter": "Attack", "mode": "if"}, {"parameter": "AttackCount", "mode": "equals", "threshold": )" +
                   std::to_string(i % 3) + "}]}";
  }
  return R"({"parameters": [{"name": "Attack", "type": "bool"}, {"name": "AttackCount", "type": "int"},
                            {"name": "MoveSpeed", "type": "float"}, {"name": "Stand", "type": "trigger"}],
    "clips": [)" + clips + R"(], "layers": [{"name": "Base", "states": [)" + states + R"(],
    "transitions": [)" + transitions + "]}]}";
}

void BM_AnimatorCrowdStep(benchmark::State& state) {
  engine::Engine::Reset();
  // The animators are given the address of this local, so it has to outlive them; the reset at the
  // end of the function runs before it is destroyed.
  engine::AnimatorController controller("Crowd", engine::AnimatorContent::ParseController(CrowdController()));
  std::vector<engine::Animator*> animators;
  for (int i = 0; i < 200; ++i) {
    auto* go = engine::GameObject::Create("MODEL");
    auto* a = go->AddComponent<engine::Animator>();
    go->AddComponent<CountingReceiver>();
    a->SetRuntimeAnimatorController(&controller);
    animators.push_back(a);
  }
  // The names are hashed once here, so the timed loop pays for setting parameters by number and
  // not for hashing strings.
  const int attack = engine::Animator::StringToHash("Attack");
  const int count = engine::Animator::StringToHash("AttackCount");
  const int moveSpeed = engine::Animator::StringToHash("MoveSpeed");
  engine::Engine::Tick(1.0f / 60.0f);  // sets the frame time the steps below use
  int frame = 0;
  auto write = [&] {
    // Pawns write a few parameters a frame.
    for (int k = 0; k < 10; ++k) {
      // Ten animators a frame, in turn: frame 0 writes 0 to 9, frame 19 writes 190 to 199, and
      // frame 20 starts over. Each animator is thus written once in 20 frames.
      engine::Animator* a = animators[static_cast<size_t>((frame * 10 + k) % 200)];
      // An animator's turns are 20 frames apart, a multiple of 5, so it gets the same Attack value
      // each time: animator 0 gets true, animator 1 false, and 40 of the 200 get true. AttackCount
      // does change between turns: animator 0 gets 0, 2, 1 and then 0 again.
      a->SetBool(attack, (frame + k) % 5 == 0);
      a->SetInteger(count, (frame + k) % 3);
      a->SetFloat(moveSpeed, static_cast<float>(k & 1));
    }
    ++frame;
  };
  for (int warm = 0; warm < 600; ++warm) {  // ten seconds: every state and transition seen
    write();
    // Stepping the animators directly, and not through Engine::Tick, keeps the rest of the engine
    // loop out of the measured time.
    engine::Animator::StepAll();
  }
  g_events = 0;
  const uint64_t before = vorn::test::AllocationCount();
  for (auto _ : state) {
    write();
    engine::Animator::StepAll();
  }
  // Read before the counters below are filled in, since adding a named counter may allocate and
  // would be charged to the animators.
  const uint64_t allocations = vorn::test::AllocationCount() - before;
  // kAvgIterations divides the total by the number of iterations, and one iteration is one frame.
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
  state.counters["events/frame"] = benchmark::Counter(static_cast<double>(g_events), benchmark::Counter::kAvgIterations);
  engine::Engine::Reset();
}
BENCHMARK(BM_AnimatorCrowdStep)->Unit(benchmark::kMicrosecond);

int g_signals = 0;
int g_shots = 0;

// Added to the director's own GameObject, not bound to a track; it counts the markers of the
// signal track.
class BenchSignalReceiver : public engine::Behaviour, public engine::ITimelineSignalReceiver {
  VORN_ENGINE_TYPE(BenchSignalReceiver, engine::Behaviour)

 public:
  void OnTimelineSignal(engine::PlayableDirector&, const engine::TimelineMarker&) override { ++g_signals; }
};

// Added to the Brain object, which is bound to the camera track. It counts each call, whether or
// not a shot is passed with it.
class BenchShotSink : public engine::Behaviour, public engine::ITimelineCameraSink {
  VORN_ENGINE_TYPE(BenchShotSink, engine::Behaviour)

 public:
  void OnTimelineCameraShot(engine::PlayableDirector&, const engine::CameraTrack&,
                            const engine::CameraShotAsset*) override {
    ++g_shots;
  }
};

// A cut scene's timeline of 10 tracks of every bound kind, each with a clip
// (or marker) every 2 s, so that clips start and end all the time.
std::string CutSceneTimeline() {
  // Builds 30 one-second clips. Starts are 0, 2.25, 4.5, 6, 8.25 and so on, the last being 58.5,
  // so the clips of a track never overlap and the content ends within a minute. The asset is raw
  // JSON pasted in unquoted; an empty string leaves the key out, as the activation tracks need.
  auto clips = [](const std::string& asset) {
    std::string out;
    for (int k = 0; k < 30; ++k) {
      out += std::string(k ? "," : "") + R"({"start": )" + std::to_string(2 * k + (k % 3) * 0.25) +
             R"(, "duration": 1)" + (asset.empty() ? "" : R"(, "asset": )" + asset) + "}";
    }
    return out;
  };
  std::string markers;
  for (int k = 0; k < 30; ++k) {
    markers += std::string(k ? "," : "") + R"({"time": )" + std::to_string(2 * k + 0.5) + R"(, "handler": "OnCutSceneEvent"})";
  }
  const std::string anim = R"({"clip": {"name": "Skill_01_01", "length": 1}})";
  // The duration lies far beyond the authored minute, so that no director reaches the end of its
  // timeline and stops. Boss, Mate and Props each name two tracks of different kinds, which lets
  // the binding by name below give both the same object.
  return R"({"duration": 100000, "tracks": [
    {"name": "Boss", "kind": "animation", "group": "Actors", "clips": [)" + clips(anim) + R"(]},
    {"name": "Boss", "kind": "activation", "group": "Actors", "clips": [)" + clips("") + R"(]},
    {"name": "Mate", "kind": "animation", "group": "Actors", "clips": [)" + clips(anim) + R"(]},
    {"name": "Mate", "kind": "activation", "group": "Actors", "clips": [)" + clips("") + R"(]},
    {"name": "Voice_Audio", "kind": "audio", "clips": [)" + clips(R"({"clip": "VOICE", "length": 0.5})") + R"(]},
    {"name": "SE", "kind": "audio", "clips": [)" + clips(R"({"clip": "SE_Hit", "length": 2})") + R"(]},
    {"name": "Props", "kind": "control", "clips": [)" + clips(R"({"source": "Ship"})") + R"(]},
    {"name": "Cam", "kind": "camera", "clips": [)" + clips(R"({"camera": "Close"})") + R"(]},
    {"name": "Event Track", "kind": "signal", "markers": [)" + markers + R"(]},
    {"name": "Props", "kind": "activation", "clips": [)" + clips("") + R"(]}]})";
}

void BM_DirectorCrowdStep(benchmark::State& state) {
  engine::Engine::Reset();
  // Owned here while the directors are handed a raw pointer, so it must stay alive until the reset
  // at the end.
  const auto timeline = engine::AnimatorContent::ParseTimeline(CutSceneTimeline());
  std::vector<engine::PlayableDirector*> directors;
  for (int i = 0; i < 50; ++i) {
    auto* cut = engine::GameObject::Create("Cut");
    auto* director = cut->AddComponent<engine::PlayableDirector>();
    cut->AddComponent<BenchSignalReceiver>();
    director->SetPlayableAsset(timeline.get());
    auto* boss = engine::GameObject::Create("Boss");
    auto* mate = engine::GameObject::Create("Mate");
    auto* props = engine::GameObject::Create("Props");
    auto* brain = engine::GameObject::Create("Brain");
    brain->AddComponent<BenchShotSink>();
    auto* se = engine::GameObject::Create("SE")->AddComponent<engine::AudioSource>();
    auto* voice = engine::GameObject::Create("Voice")->AddComponent<engine::AudioSource>();
    boss->AddComponent<engine::Animator>();
    mate->AddComponent<engine::Animator>();
    // Walks a copy of the outputs, so that setting bindings on the same director cannot disturb
    // the loop. The asset has to be set first, since the outputs come from its tracks.
    for (const auto& o : std::vector<engine::PlayableDirector::Output>(director->outputs())) {
      // A stream name that matches none of the tests stays null, as "Event Track" does.
      engine::Object* target = nullptr;
      if (o.streamName == "Boss") target = boss;
      if (o.streamName == "Mate") target = mate;
      if (o.streamName == "Props") target = props;
      if (o.streamName == "Cam") target = brain;
      if (o.streamName == "SE") target = se;
      if (o.streamName == "Voice_Audio") target = voice;
      director->SetGenericBinding(o.sourceObject.Get(), target);
    }
    // The key must equal the "source" written in the control track's clips.
    director->SetReferenceValue("Ship", engine::GameObject::Create("Ship"));
    // Offsets go from 0 to 2.45 s in steps of three frames, which spreads clip starts over many
    // frames where they would otherwise all fall on one.
    director->SetTime(0.05 * i);  // not all in step
    director->Play();
    directors.push_back(director);
  }
  engine::Engine::Tick(1.0f / 60.0f);  // sets the frame time and makes the first steps
  int frame = 0;
  // Used by both the warm-up and the timed loop, so the frame count runs on between them. The
  // 32000 warm-up steps cover about 533 s, or some 266 plays for each source, just over the 256
  // that its log keeps.
  auto step = [&] {
    // Round the authored minute again and again (a jump fires nothing).
    if (++frame % 3000 == 0) {
      // 3000 steps last 50 s, so director 0 keeps circling between 0 and 50 s and director 49
      // between 2.45 and 52.45 s, where there are always clips ahead. The float 1/60 is the same
      // value that was given to Tick, so the jump back matches the time that was added.
      for (engine::PlayableDirector* d : directors) d->SetTime(d->time() - 3000.0 * static_cast<double>(1.0f / 60.0f));
    }
    engine::PlayableDirector::StepAll();
  };
  // Until every source's play log is full (a play every 2 s, 256 kept).
  for (int warm = 0; warm < 32000; ++warm) step();
  g_signals = g_shots = 0;
  const uint64_t before = vorn::test::AllocationCount();
  for (auto _ : state) step();
  const uint64_t allocations = vorn::test::AllocationCount() - before;
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
  state.counters["signals/frame"] = benchmark::Counter(static_cast<double>(g_signals), benchmark::Counter::kAvgIterations);
  state.counters["shots/frame"] = benchmark::Counter(static_cast<double>(g_shots), benchmark::Counter::kAvgIterations);
  // A stopped director would cost almost nothing and flatter the result, so the run is reported as
  // an error instead.
  for (engine::PlayableDirector* d : directors) {
    if (d->state() != engine::PlayState::Playing) state.SkipWithError("a director stopped");
  }
  engine::Engine::Reset();
}
BENCHMARK(BM_DirectorCrowdStep)->Unit(benchmark::kMicrosecond);

// 500 effects as a field full of them plays: looping auras, one-shot hits
// restarted as they end, and markers stopped and played again.
void BM_ParticleCrowdStep(benchmark::State& state) {
  engine::Engine::Reset();
  std::vector<engine::ParticleSystem*> systems;
  for (int i = 0; i < 500; ++i) {
    auto* ps = engine::GameObject::Create("FX")->AddComponent<engine::ParticleSystem>();
    // 167 of the 500 loop; the rest play for 0.5 to 0.99 s and then wait for tend to restart them.
    ps->SetLoop(i % 3 == 0);
    ps->SetDuration(0.5f + 0.01f * static_cast<float>(i % 50));
    ps->SetStartLifetime(0.25f);
    ps->SetSimulationSpeed(i % 7 == 0 ? 2.0f : 1.0f);
    ps->Play(false);
    systems.push_back(ps);
  }
  engine::Engine::Tick(1.0f / 60.0f);
  int frame = 0;
  // Visits five systems a frame, so each has its turn every 100 frames. That is an even number, so
  // a system meets the same frame parity each time: looping system 6 comes up on frames 1, 101,
  // 201 and is stopped on one visit and replayed on a later one, while looping system 0 comes up
  // on even frames and is never stopped.
  auto tend = [&] {
    for (int k = 0; k < 5; ++k) {
      engine::ParticleSystem* ps = systems[static_cast<size_t>((frame * 5 + k) % 500)];
      if (!ps->isPlaying()) {
        ps->Play(false);
      } else if (ps->loop() && frame % 2) {
        ps->Stop(false);
      }
    }
    ++frame;
  };
  for (int warm = 0; warm < 600; ++warm) {
    tend();
    engine::ParticleSystem::StepAll();
  }
  const uint64_t before = vorn::test::AllocationCount();
  for (auto _ : state) {
    tend();
    engine::ParticleSystem::StepAll();
  }
  const uint64_t allocations = vorn::test::AllocationCount() - before;
  // A single sample taken after the last frame, not an average; it shows how much of the crowd was
  // active.
  int playing = 0;
  for (const engine::ParticleSystem* ps : systems) playing += ps->isPlaying() ? 1 : 0;
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
  state.counters["playing"] = static_cast<double>(playing);
  engine::Engine::Reset();
}
BENCHMARK(BM_ParticleCrowdStep)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace bench_engine_animator_bench
