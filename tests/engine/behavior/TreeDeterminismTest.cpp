// 300 scripted trees run twice from the same seed give the same hook log.
#include <cstdint>
#include <random>

#include "tests/engine/behavior/TreeTestSupport.h"

namespace treetest {
namespace {

using engine::behavior::BehaviorTree;

// Builds random behaviour trees from one seeded generator, drives them for 120 frames with random
// restarts, disables and enables, and folds every hook line into one 64-bit hash. The same
// generator supplies the tree shapes and then the choices of each frame, so the seed fixes the
// whole run. The test compares hash and line count for one seed run twice, then checks that
// another seed gives a different hash.
struct ScriptedForest {
  std::mt19937 rng;
  int counter = 0;

  explicit ScriptedForest(uint32_t seed) : rng(seed) {}

  int Pick(int n) { return static_cast<int>(rng() % static_cast<uint32_t>(n)); }

  std::string Script() {
    std::string s;
    const int n = 1 + Pick(6);
    for (int i = 0; i < n; ++i) s += "SFR"[Pick(3)];
    return s;
  }

  std::string Tree(const std::string& prefix, int depth) {
    const std::string label = prefix + "n" + std::to_string(counter++);
    // Tree is first called with depth 1, so a branch ends at depth 4 at the latest; above that,
    // one node in three is a leaf.
    if (depth >= 4 || Pick(3) == 0) return Pick(2) ? A(label, Script()) : C(label, Script());
    static const char* const kAborts[] = {"", "Self", "LowerPriority", "Both"};
    std::vector<std::string> kids;
    const int n = 1 + Pick(4);
    for (int i = 0; i < n; ++i) kids.push_back(Tree(prefix, depth + 1));
    const std::string abort = kAborts[Pick(4)];
    switch (Pick(3)) {
      case 0: return Seq(kids, abort);
      case 1: return Sel(kids, abort);
      default: return Pick(2) ? L(label, kids, abort) : LSel(label, kids, abort);
    }
  }
};

uint64_t Fnv(uint64_t h, const std::string& s) {
  for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
  // The closing 0xff marks the end of a line, so "ab" then "c" is not fed in as the same bytes as
  // "a" then "bc".
  return (h ^ 0xff) * 1099511628211ull;
}

class TreeDeterminism : public TreeTest {
 protected:
  // The hash of every hook of 300 trees over 120 frames, with restarts and
  // re-enables on the way.
  uint64_t Run(uint32_t seed, size_t* lines) {
    engine::Engine::Reset();
    // Both runs share one test body, so world state left by the first must not reach the second.
    World() = TreeWorld{};
    ScriptedForest forest(seed);
    std::vector<BehaviorTree*> trees;
    for (int t = 0; t < 300; ++t) {
      BehaviorTree* bt = MakeTree(forest.Tree("t" + std::to_string(t), 1), "Tree" + std::to_string(t));
      bt->EnableBehavior();
      trees.push_back(bt);
    }
    uint64_t h = 1469598103934665603ull;
    *lines = 0;
    for (int frame = 0; frame < 120; ++frame) {
      for (int k = 0; k < 5; ++k) {
        BehaviorTree* bt = trees[static_cast<size_t>(forest.Pick(300))];
        switch (forest.Pick(3)) {
          case 0: bt->Restart(); break;
          case 1: bt->DisableBehavior(); break;
          default: bt->EnableBehavior(); break;
        }
      }
      Frame();
      for (const std::string& line : TakeLog()) {
        h = Fnv(h, line);
        ++*lines;
      }
    }
    return h;
  }
};

TEST_F(TreeDeterminism, TwoRunsGiveTheSameHookLog) {
  size_t first = 0, second = 0, other = 0;
  const uint64_t a = Run(20240611u, &first);
  const uint64_t b = Run(20240611u, &second);
  EXPECT_EQ(a, b);
  EXPECT_EQ(first, second);
  // Two empty logs would compare equal as well; this floor rules that out.
  EXPECT_GT(first, 30000u) << "the trees did run";
  EXPECT_NE(Run(7u, &other), a) << "another script gives another log";
}

}  // namespace
}  // namespace treetest
