// Behaviour-tree runtime: 300 trees of 41 nodes ticked per frame (a selector
// of 8 branches, each gated by a state test, with Both aborts so that the
// gates of the running branch and of every earlier branch are looked at again
// each tick), and EnableBehavior of such a tree. Allocations are counted per
// frame; the tick should make none. Goals: a frame of 300 trees <= 300 us,
// EnableBehavior <= 20 us.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/behavior/BehaviorTree.h"
#include "engine/behavior/TaskRegistration.h"
#include "tests/support/AllocationCounter.h"

namespace bench_engine_behavior_tree_bench {

namespace {

using namespace engine::behavior;

// Trees are built from one JSON description, and the benchmarks time either a frame that ticks 300
// of them or the enabling of 100. The task classes are registered under the names the JSON uses,
// which must happen before it is parsed. Every branch is gated by a test of a shared state
// variable; Forest keeps a pointer to the variable it gave each tree, so writing a new value is
// all it takes to make the tree switch branches at a later tick. The empty-frame benchmark gives
// the engine's own share, to be subtracted from the tick figure.
class BenchState : public SharedVariable<int> {};

// Gate of a branch: succeeds while the tree's shared state equals this branch's number. An unbound
// variable counts as a failure, so the branch is passed over.
class BenchIsState final : public Conditional {
 public:
  TaskStatus OnUpdate() override {
    return _state && _state->Value == _pawnState ? TaskStatus::Success : TaskStatus::Failure;
  }
  int32_t _pawnState = 0;
  std::shared_ptr<BenchState> _state;

 private:
  // The described member names are the keys under "fields" in BenchTree's JSON, so a rename has to
  // be made in both places.
  BOOST_DESCRIBE_CLASS(BenchIsState, (Conditional), (_pawnState, _state), (), ())
};

class BenchAlways final : public Conditional {
 public:
  TaskStatus OnUpdate() override { return TaskStatus::Success; }
};

class BenchStep final : public Action {
 public:
  TaskStatus OnUpdate() override {
    ++count_;
    return TaskStatus::Success;
  }

 private:
  int count_ = 0;
};

// Keeps a branch running for a number of updates: with _frames at 10, nine return Running and the
// tenth Success. The count is reloaded in OnStart, so a wait that was aborted halfway begins again
// in full.
class BenchWait final : public Action {
 public:
  void OnStart() override { left_ = _frames; }
  TaskStatus OnUpdate() override { return --left_ > 0 ? TaskStatus::Running : TaskStatus::Success; }
  int32_t _frames = 20;

 private:
  int left_ = 0;
  BOOST_DESCRIBE_CLASS(BenchWait, (Action), (_frames), (), ())
};

// Runs twice in BM_EnableBehavior, once through Forest and once directly, so registering the same
// names again has to be harmless.
std::shared_ptr<const ExternalBehavior> BenchTree() {
  TaskRegistry::Register<BenchIsState>("BenchIsState");
  TaskRegistry::Register<BenchAlways>("BenchAlways");
  TaskRegistry::Register<BenchStep>("BenchStep");
  TaskRegistry::Register<BenchWait>("BenchWait");
  TaskRegistry::RegisterVariable<BenchState>("BenchState");
  std::string branches;
  for (int k = 0; k < 8; ++k) {
    // Each branch is a sequence with four children, so eight branches and the root make 1 + 8 * 5
    // = 41 nodes. Branch k waits 10 + k updates, from 10 to 17.
    branches += std::string(k ? "," : "") + R"({"type":"Sequence","abort":"Both","children":[)" +
                R"({"type":"BenchIsState","fields":{"_pawnState":)" + std::to_string(k) +
                R"(,"_state":{"var":"_state"}}},{"type":"BenchAlways"},{"type":"BenchStep"},)" +
                R"({"type":"BenchWait","fields":{"_frames":)" + std::to_string(10 + k) + "}}]}";
  }
  const std::string json = R"({"variables":[{"name":"_state","type":"BenchState"}],"root":{"type":"Selector",)"
                           R"("children":[)" + branches + "]}}";
  std::string error;
  auto tree = ExternalBehavior::Parse("BenchTree", json, &error);
  if (!tree) std::abort();
  return tree;
}

// Owns the engine's state for the length of a benchmark: it resets the engine and turns logging
// off at the start, and resets again and turns logging back on at the end. The trees are raw
// pointers that belong to their GameObjects and are not valid after that last reset.
struct Forest {
  std::vector<BehaviorTree*> trees;
  std::vector<std::shared_ptr<BenchState>> states;
  int frame = 0;

  explicit Forest(int count) {
    engine::Engine::Reset();
    engine::Log::SetEnabled(false);
    auto asset = BenchTree();
    for (int i = 0; i < count; ++i) {
      auto* bt = engine::GameObject::Create("Pawn")->AddComponent<BehaviorTree>();
      // Keeps the tree from starting by itself before it has its asset and its variable;
      // EnableBehavior below starts it once both are set.
      bt->SetStartWhenEnabled(false);
      bt->SetExternalBehavior(asset);
      auto state = std::make_shared<BenchState>();
      // Spreads the trees over all eight branches from the first frame.
      state->Value = i % 8;
      bt->SetVariable("_state", state);
      bt->EnableBehavior();
      trees.push_back(bt);
      states.push_back(state);
    }
    for (int i = 0; i < 64; ++i) Frame();  // warm up: every branch taken once
  }
  ~Forest() {
    engine::Engine::Reset();
    engine::Log::SetEnabled(true);
  }

  // The pawns change state now and then: aborts switch branches.
  void Frame() {
    ++frame;
    for (size_t i = 0; i < states.size(); ++i) {
      // Each tree changes once in 30 frames, ten trees of 300 in any frame, and 30 frames outlast
      // the longest wait of 17. The formula walks through all eight values, 0, 3, 2, 5, 4, 7, 6, 1
      // and back to 0, so changes lead both to later branches and to earlier ones.
      if ((frame + static_cast<int>(i)) % 30 == 0) states[i]->Value = (states[i]->Value * 5 + 3) % 8;
    }
    engine::Engine::Tick(1.0f / 60.0f);
  }
};

void BM_TickThreeHundredTrees(benchmark::State& state) {
  Forest forest(300);
  uint64_t allocations = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    // Counted around each frame alone, so that nothing the benchmark loop itself allocates is
    // included.
    const uint64_t before = vorn::test::AllocationCount();
    forest.Frame();
    allocations += vorn::test::AllocationCount() - before;
    ++frames;
  }
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
  // Rate and invert together give elapsed time divided by frames * 300, so the factor must follow
  // the size of the forest above.
  state.counters["time_per_tree"] = benchmark::Counter(static_cast<double>(frames) * 300.0,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TickThreeHundredTrees)->Unit(benchmark::kMicrosecond);

// The engine frame alone, without trees: what the frame costs besides them.
void BM_EmptyFrame(benchmark::State& state) {
  engine::Engine::Reset();
  for (int i = 0; i < 300; ++i) engine::GameObject::Create("Pawn");
  for (auto _ : state) engine::Engine::Tick(1.0f / 60.0f);
  engine::Engine::Reset();
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

void BM_EnableBehavior(benchmark::State& state) {
  // An empty forest, wanted only for its reset and its silenced log. Being declared first it is
  // destroyed last, and its destructor clears away the trees made below.
  Forest forest(0);
  auto asset = BenchTree();
  std::vector<BehaviorTree*> trees;
  for (int i = 0; i < 100; ++i) {
    auto* bt = engine::GameObject::Create("Pawn")->AddComponent<BehaviorTree>();
    bt->SetStartWhenEnabled(false);
    bt->SetExternalBehavior(asset);
    bt->SetVariable("_state", std::make_shared<BenchState>());
    trees.push_back(bt);
  }
  for (auto _ : state) {
    for (BehaviorTree* bt : trees) bt->EnableBehavior();
    // The trees must be disabled before they can be enabled afresh, and that work is kept out of
    // the measured time.
    state.PauseTiming();
    for (BehaviorTree* bt : trees) bt->DisableBehavior();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * 100);
  state.counters["time_per_enable"] = benchmark::Counter(static_cast<double>(state.iterations()) * 100.0,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EnableBehavior)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace bench_engine_behavior_tree_bench
