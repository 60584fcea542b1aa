// The animation step of a crowded field: 200 animators on one controller of
// 20 states and 40 transitions whose clips carry events, stepped once a frame
// with parameters written between frames as pawns do. Goal: at most 100 us a
// frame for all of them, and no allocation once running (counted, reported
// per frame).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/Animation.h"
#include "engine/Animator.h"
#include "engine/AnimatorController.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/animation/AnimatorContent.h"
#include "tests/support/AllocationCounter.h"

namespace {

int g_events = 0;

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
    clips += std::string(i ? "," : "") + R"({"name": "clip)" + n + R"(", "length": )" + std::to_string(0.5 + 0.05 * i) +
             R"(, "events": [{"time": 0.1, "functionName": "Footstep"}, {"time": 0.3, "functionName": "TargetHit", "int": 1}]})";
    states += std::string(i ? "," : "") + R"({"name": "S)" + n + R"(", "clip": "clip)" + n + R"(", "loop": )" +
              (i % 4 == 0 ? "true" : "false") + "}";
    transitions += std::string(i ? "," : "") + R"({"from": "S)" + n + R"(", "to": "S)" + std::to_string((i + 1) % 20) +
                   R"(", "hasExitTime": true, "exitTime": 1, "duration": 0.1})";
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
  engine::AnimatorController controller("Crowd", engine::AnimatorContent::ParseController(CrowdController()));
  std::vector<engine::Animator*> animators;
  for (int i = 0; i < 200; ++i) {
    auto* go = engine::GameObject::Create("MODEL");
    auto* a = go->AddComponent<engine::Animator>();
    go->AddComponent<CountingReceiver>();
    a->SetRuntimeAnimatorController(&controller);
    animators.push_back(a);
  }
  const int attack = engine::Animator::StringToHash("Attack");
  const int count = engine::Animator::StringToHash("AttackCount");
  const int moveSpeed = engine::Animator::StringToHash("MoveSpeed");
  engine::Engine::Tick(1.0f / 60.0f);  // sets the frame time the steps below use
  int frame = 0;
  auto write = [&] {
    // Pawns write a few parameters a frame.
    for (int k = 0; k < 10; ++k) {
      engine::Animator* a = animators[static_cast<size_t>((frame * 10 + k) % 200)];
      a->SetBool(attack, (frame + k) % 5 == 0);
      a->SetInteger(count, (frame + k) % 3);
      a->SetFloat(moveSpeed, static_cast<float>(k & 1));
    }
    ++frame;
  };
  for (int warm = 0; warm < 600; ++warm) {  // ten seconds: every state and transition seen
    write();
    engine::Animator::StepAll();
  }
  g_events = 0;
  const uint64_t before = vorn::test::AllocationCount();
  for (auto _ : state) {
    write();
    engine::Animator::StepAll();
  }
  const uint64_t allocations = vorn::test::AllocationCount() - before;
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
  state.counters["events/frame"] = benchmark::Counter(static_cast<double>(g_events), benchmark::Counter::kAvgIterations);
  engine::Engine::Reset();
}
BENCHMARK(BM_AnimatorCrowdStep)->Unit(benchmark::kMicrosecond);

}  // namespace
