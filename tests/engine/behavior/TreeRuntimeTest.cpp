// The runtime's hook order on the test clock: each case enables a tree and
// compares the hook log of every following frame.
#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Transform.h"
#include "tests/engine/behavior/TreeTestSupport.h"

namespace treetest {
namespace {

using engine::behavior::BehaviorTree;
using Lines = std::vector<std::string>;

// Drives behaviour trees frame by frame and compares the exact text lines that their tasks log.
// Labels tie the parts together: one label names a task in the tree, its entry in World().answers,
// its side effect in World().onUpdate and its lines in the log. Most tests follow one order: make
// a tree, enable it, empty the log, change the world, run a frame and take the log again. A table
// of cases covers the order of start, end, abort, guard and teardown hooks, and separate tests
// cover tick order, activation, the update cap and trees that are skipped while nothing they read
// has changed.
struct FrameStep {
  std::function<void(BehaviorTree&)> before;  // runs before the frame; its hooks count to the frame
  Lines expect;
};

// One tree with the log expected from enabling it and from each frame after that. The name is more
// than a label: LogsEachFrame searches it for the word "exception" to decide whether a logged
// exception is expected, so a new case must not use that word unless its task throws the same
// message.
struct HookCase {
  const char* name;
  std::string tree;
  Lines onEnable;
  std::vector<FrameStep> frames;
};

// The answer set here takes the place of the one the task's script would give and stays in force
// over the following frames until it is set again. A conditional "g1" with no script answers S,
// and after Answer("g1", 'F') it answers F each time it is looked at.
void Answer(const std::string& label, char letter) { World().answers[label] = FromLetter(letter); }

// b answers R in this tree, which keeps inner and root open at the end of a frame. In kBranchDone
// b has no script and answers S, so there the branch would finish in one tick if no side effect
// stepped in.
const std::string kBranch = L("root", {A("a"), L("inner", {A("b", "R")})});
const std::string kBranchDone = L("root", {A("a"), L("inner", {A("b")})});
// Waking goes from parent to child and from left to right through the whole tree. Of the starts,
// only the root's belongs to enabling; a, inner and b start later, inside the tick, when the run
// reaches them.
const Lines kBranchAwake = {"root.OnAwake", "a.OnAwake", "inner.OnAwake", "b.OnAwake", "root.OnStart"};
// Stops right after b.OnStart, so that each case can append what b's update does in it.
const Lines kBranchToB = {"a.OnStart", "a.OnUpdate=S", "a.OnEnd", "root.OnChildExecuted(S)", "inner.OnStart",
                          "b.OnStart"};

// The first list is taken by value, so the shared constants passed in stay as they are.
Lines Join(Lines a, const Lines& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// These constants are built at start-up in the order in which they stand here, so a joined list
// has to come after the lists it is made from.
const Lines kBranchRunning = Join(kBranchToB, {"b.OnUpdate=R"});
// b answers after its side effect has taken the instance away.
const Lines kBranchTakenAway = Join(kBranchToB, {"b.OnUpdate=S", "b.OnEnd", "inner.OnEnd", "root.OnEnd", "b.~", "a.~"});

// A single leaf with a label that kBranchDone does not use, so after the swap the lines of the new
// tree can be told from those of the old one.
std::shared_ptr<const engine::behavior::ExternalBehavior> OtherTree() { return ParseTree(Root(A("x"))); }

// A script gives one letter per update and keeps its last one, also across a new start: in the
// first case c has "RS" and answers R, S and, after the root has started again, S. A watched
// conditional that is looked at again logs only OnUpdate; the full OnStart, OnUpdate, OnEnd
// follows if its branch is then run. In the Self case, gate going from S to R leaves work running,
// while F ends work and inner, logs seq.OnConditionalAbort(0) and runs gate anew from index 0.
const HookCase kHookCases[] = {
    {"start, update and end in one tick; the root starts again on the next tick",
     L("root", {A("a"), L("inner", {C("b"), A("c", "RS")})}),
     {"root.OnAwake", "a.OnAwake", "inner.OnAwake", "b.OnAwake", "c.OnAwake", "root.OnStart"},
     {{nullptr,
       {"a.OnStart", "a.OnUpdate=S", "a.OnEnd", "root.OnChildExecuted(S)", "inner.OnStart", "b.OnStart",
        "b.OnUpdate=S", "b.OnEnd", "inner.OnChildExecuted(S)", "c.OnStart", "c.OnUpdate=R"}},
      {nullptr,
       {"c.OnUpdate=S", "c.OnEnd", "inner.OnChildExecuted(S)", "inner.OnEnd", "root.OnChildExecuted(S)",
        "root.OnEnd"}},
      {nullptr,
       {"root.OnStart", "a.OnStart", "a.OnUpdate=S", "a.OnEnd", "root.OnChildExecuted(S)", "inner.OnStart",
        "b.OnStart", "b.OnUpdate=S", "b.OnEnd", "inner.OnChildExecuted(S)", "c.OnStart", "c.OnUpdate=S", "c.OnEnd",
        "inner.OnChildExecuted(S)", "inner.OnEnd", "root.OnChildExecuted(S)", "root.OnEnd"}}}},

    {"a tree whose branches all fail at once runs one pass a tick",
     Sel({A("a", "F"), A("b", "F")}),
     {"a.OnAwake", "b.OnAwake"},
     {{nullptr, {"a.OnStart", "a.OnUpdate=F", "a.OnEnd", "b.OnStart", "b.OnUpdate=F", "b.OnEnd"}},
      {nullptr, {"a.OnStart", "a.OnUpdate=F", "a.OnEnd", "b.OnStart", "b.OnUpdate=F", "b.OnEnd"}}}},

    {"Self: a changed conditional ends the subtree innermost first and resumes at its index",
     L("seq", {C("gate"), L("inner", {A("work", "R")})}, "Self"),
     {"seq.OnAwake", "gate.OnAwake", "inner.OnAwake", "work.OnAwake", "seq.OnStart"},
     {{nullptr,
       {"gate.OnStart", "gate.OnUpdate=S", "gate.OnEnd", "seq.OnChildExecuted(S)", "inner.OnStart", "work.OnStart",
        "work.OnUpdate=R"}},
      {[](BehaviorTree&) { Answer("gate", 'R'); }, {"gate.OnUpdate=R", "work.OnUpdate=R"}},
      {[](BehaviorTree&) { Answer("gate", 'F'); },
       {"gate.OnUpdate=F", "work.OnEnd", "inner.OnEnd", "seq.OnConditionalAbort(0)", "gate.OnStart",
        "gate.OnUpdate=F", "gate.OnEnd", "seq.OnChildExecuted(F)", "seq.OnEnd"}},
      {nullptr, {"seq.OnStart", "gate.OnStart", "gate.OnUpdate=F", "gate.OnEnd", "seq.OnChildExecuted(F)", "seq.OnEnd"}}}},

    {"LowerPriority: a finished higher branch whose conditional changed takes over from the running lower one",
     LSel("top", {L("hi", {C("g1"), A("h", "R")}, "LowerPriority"), A("low", "R")}),
     {"top.OnAwake", "hi.OnAwake", "g1.OnAwake", "h.OnAwake", "low.OnAwake", "top.OnStart"},
     {{[](BehaviorTree&) { Answer("g1", 'F'); },
       {"hi.OnStart", "g1.OnStart", "g1.OnUpdate=F", "g1.OnEnd", "hi.OnChildExecuted(F)", "hi.OnEnd",
        "top.OnChildExecuted(F)", "low.OnStart", "low.OnUpdate=R"}},
      {nullptr, {"g1.OnUpdate=F", "low.OnUpdate=R"}},
      {[](BehaviorTree&) { Answer("g1", 'S'); },
       {"g1.OnUpdate=S", "low.OnEnd", "top.OnConditionalAbort(0)", "hi.OnStart", "g1.OnStart", "g1.OnUpdate=S",
        "g1.OnEnd", "hi.OnChildExecuted(S)", "h.OnStart", "h.OnUpdate=R"}},
      {nullptr, {"h.OnUpdate=R"}}}},

    {"Both: the branch aborts itself, then takes over again from the lower one",
     LSel("top", {L("hi", {C("g1"), A("h", "R")}, "Both"), A("low", "R")}),
     {"top.OnAwake", "hi.OnAwake", "g1.OnAwake", "h.OnAwake", "low.OnAwake", "top.OnStart"},
     {{nullptr,
       {"hi.OnStart", "g1.OnStart", "g1.OnUpdate=S", "g1.OnEnd", "hi.OnChildExecuted(S)", "h.OnStart",
        "h.OnUpdate=R"}},
      {[](BehaviorTree&) { Answer("g1", 'F'); },
       {"g1.OnUpdate=F", "h.OnEnd", "hi.OnConditionalAbort(0)", "g1.OnStart", "g1.OnUpdate=F", "g1.OnEnd",
        "hi.OnChildExecuted(F)", "hi.OnEnd", "top.OnChildExecuted(F)", "low.OnStart", "low.OnUpdate=R"}},
      {[](BehaviorTree&) { Answer("g1", 'S'); },
       {"g1.OnUpdate=S", "low.OnEnd", "top.OnConditionalAbort(0)", "hi.OnStart", "g1.OnStart", "g1.OnUpdate=S",
        "g1.OnEnd", "hi.OnChildExecuted(S)", "h.OnStart", "h.OnUpdate=R"}}}},

    {"LowerPriority: a branch that stopped early looks again only at what it ran, also after the root restarts",
     L("root", {LSel("hi", {C("g1"), C("g2")}, "LowerPriority"), A("low", "SR")}),
     {"root.OnAwake", "hi.OnAwake", "g1.OnAwake", "g2.OnAwake", "low.OnAwake", "root.OnStart"},
     {{[](BehaviorTree&) { Answer("g1", 'F'); },
       {"hi.OnStart", "g1.OnStart", "g1.OnUpdate=F", "g1.OnEnd", "hi.OnChildExecuted(F)", "g2.OnStart", "g2.OnUpdate=S",
        "g2.OnEnd", "hi.OnChildExecuted(S)", "hi.OnEnd", "root.OnChildExecuted(S)", "low.OnStart", "low.OnUpdate=S",
        "low.OnEnd", "root.OnChildExecuted(S)", "root.OnEnd"}},
      {[](BehaviorTree&) { Answer("g1", 'S'); },
       {"root.OnStart", "hi.OnStart", "g1.OnStart", "g1.OnUpdate=S", "g1.OnEnd", "hi.OnChildExecuted(S)", "hi.OnEnd",
        "root.OnChildExecuted(S)", "low.OnStart", "low.OnUpdate=R"}},
      // g2 answered in the last run only: not looked at again.
      {nullptr, {"g1.OnUpdate=S", "low.OnUpdate=R"}}}},

    {"the engine's own composites watch their conditionals as a composite of its own does",
     Sel({Seq({C("g1"), A("h", "R")}, "Both"), A("low", "R")}),
     {"g1.OnAwake", "h.OnAwake", "low.OnAwake"},
     {{nullptr, {"g1.OnStart", "g1.OnUpdate=S", "g1.OnEnd", "h.OnStart", "h.OnUpdate=R"}},
      {[](BehaviorTree&) { Answer("g1", 'F'); },
       {"g1.OnUpdate=F", "h.OnEnd", "g1.OnStart", "g1.OnUpdate=F", "g1.OnEnd", "low.OnStart", "low.OnUpdate=R"}},
      {[](BehaviorTree&) { Answer("g1", 'S'); },
       {"g1.OnUpdate=S", "low.OnEnd", "g1.OnStart", "g1.OnUpdate=S", "g1.OnEnd", "h.OnStart", "h.OnUpdate=R"}},
      {nullptr, {"g1.OnUpdate=S", "h.OnUpdate=R"}}}},

    {"without an abort type no conditional is looked at again",
     Sel({Seq({C("g1"), A("h", "R")}), A("low", "R")}),
     {"g1.OnAwake", "h.OnAwake", "low.OnAwake"},
     {{nullptr, {"g1.OnStart", "g1.OnUpdate=S", "g1.OnEnd", "h.OnStart", "h.OnUpdate=R"}},
      {[](BehaviorTree&) { Answer("g1", 'F'); }, {"h.OnUpdate=R"}}}},

    {"a branch whose guard fails is passed over; the first whose guard holds runs",
     Sel({Seq({G("g1"), A("a")}), Seq({G("g2"), A("b")})}),
     {"a.OnAwake", "b.OnAwake"},
     {{[](BehaviorTree&) { Answer("g1", 'F'); },
       {"g1.OnUpdate=F", "g2.OnUpdate=S", "b.OnStart", "b.OnUpdate=S", "b.OnEnd"}},
      {[](BehaviorTree&) { Answer("g2", 'F'); }, {"g1.OnUpdate=F", "g2.OnUpdate=F"}}}},

    {"a running guard holds its branch until it answers",
     Sel({Seq({G("g"), A("a")}), A("b")}),
     {"a.OnAwake", "b.OnAwake"},
     {{[](BehaviorTree&) { Answer("g", 'R'); }, {"g.OnUpdate=R"}},
      {nullptr, {"g.OnUpdate=R"}},
      {[](BehaviorTree&) { Answer("g", 'S'); }, {"g.OnUpdate=S", "a.OnStart", "a.OnUpdate=S", "a.OnEnd"}}}},

    {"only a sequence is settled by its failed guard: a selector tries its next child",
     Seq({Sel({G("g"), A("a")}), A("b")}),
     {"a.OnAwake", "b.OnAwake"},
     {{[](BehaviorTree&) { Answer("g", 'F'); },
       {"g.OnUpdate=F", "a.OnStart", "a.OnUpdate=S", "a.OnEnd", "b.OnStart", "b.OnUpdate=S", "b.OnEnd"}}}},

    {"a failed guard is watched by its lower-priority branch and takes over when it holds",
     Sel({Seq({G("g1"), A("h", "R")}, "LowerPriority"), A("low", "R")}),
     {"h.OnAwake", "low.OnAwake"},
     {{[](BehaviorTree&) { Answer("g1", 'F'); }, {"g1.OnUpdate=F", "low.OnStart", "low.OnUpdate=R"}},
      {nullptr, {"g1.OnUpdate=F", "low.OnUpdate=R"}},
      {[](BehaviorTree&) { Answer("g1", 'S'); },
       {"g1.OnUpdate=S", "low.OnEnd", "g1.OnUpdate=S", "h.OnStart", "h.OnUpdate=R"}},
      {nullptr, {"h.OnUpdate=R"}}}},

    {"a guard that stops its tree ends the branch above it",
     L("root", {Seq({G("g"), A("a")})}),
     {"root.OnAwake", "a.OnAwake", "root.OnStart"},
     {{[](BehaviorTree& bt) { World().onUpdate["g"] = [&bt] { bt.DisableBehavior(); }; },
       {"g.OnUpdate=S", "root.OnEnd", "a.~"}}}},

    {"a task whose hooks all come from its base class gets every one",
     Seq({R"({"type":"InheritingAction","fields":{"_label":"d","_script":"SR"}})"}),
     {"d.OnAwake"},
     {{nullptr, {"d.OnStart", "d.OnUpdate=S", "d.OnEnd"}}, {nullptr, {"d.OnStart", "d.OnUpdate=R"}}}},

    {"a composite of its own runs its children only while its flag holds",
     L("gather", {A("walk", "RS"), A("work")}),
     {"gather.OnAwake", "walk.OnAwake", "work.OnAwake", "gather.OnStart"},
     {{nullptr, {"walk.OnStart", "walk.OnUpdate=R"}},
      {[](BehaviorTree&) { World().gatherFlag = false; },
       {"walk.OnUpdate=S", "walk.OnEnd", "gather.OnChildExecuted(S)", "gather.OnEnd"}},
      {nullptr, {"gather.OnStart", "gather.OnEnd"}}}},

    {"restart notice mid-branch: the running tasks end at once and the root starts on the next tick",
     kBranch,
     kBranchAwake,
     {{nullptr, kBranchRunning},
      {[](BehaviorTree& bt) { bt.Restart(); }, Join({"b.OnEnd", "inner.OnEnd", "root.OnEnd", "root.OnStart"},
                                                    kBranchRunning)}}},

    {"restart notice inside a hook: the ends come after the hook, the root starts on the next tick",
     kBranch,
     kBranchAwake,
     {{[](BehaviorTree& bt) { World().onUpdate["a"] = [&bt] { bt.Restart(); }; },
       {"a.OnStart", "a.OnUpdate=S", "a.OnEnd", "root.OnEnd"}},
      {[](BehaviorTree&) { World().onUpdate.clear(); }, Join({"root.OnStart"}, kBranchRunning)}}},

    {"DisableBehavior inside OnUpdate: no further hook, OnEnd once each, the instance freed after",
     kBranchDone,
     kBranchAwake,
     {{[](BehaviorTree& bt) { World().onUpdate["b"] = [&bt] { bt.DisableBehavior(); }; }, kBranchTakenAway},
      {nullptr, {}}}},

    {"the object goes back to its pool inside the tick; activating it starts nothing",
     kBranchDone,
     kBranchAwake,
     {{[](BehaviorTree& bt) { World().onUpdate["b"] = [&bt] { bt.gameObject()->SetActive(false); }; },
       kBranchTakenAway},
      {[](BehaviorTree& bt) { bt.gameObject()->SetActive(true); }, {}}}},

    {"the object is destroyed inside the tick",
     kBranchDone,
     kBranchAwake,
     {{[](BehaviorTree& bt) { World().onUpdate["b"] = [&bt] { engine::Object::DestroyImmediate(bt.gameObject()); }; },
       kBranchTakenAway}}},

    {"the tree asset is swapped inside the tick: the new tree wakes there and first ticks on the next frame",
     kBranchDone,
     kBranchAwake,
     {{[](BehaviorTree& bt) {
         // The callback runs inside b's update, before that update logs its answer, so x.OnAwake
         // and x.OnStart stand ahead of b.OnUpdate=S. The old tasks are ended and freed only once
         // the hook has returned, because b is still executing until then.
         World().onUpdate["b"] = [&bt] {
           bt.SetExternalBehavior(OtherTree());
           bt.EnableBehavior();
         };
       },
       Join(kBranchToB, {"x.OnAwake", "x.OnStart", "b.OnUpdate=S", "b.OnEnd", "inner.OnEnd", "root.OnEnd", "b.~",
                         "a.~"})},
      {nullptr, {"x.OnUpdate=S", "x.OnEnd"}}}},

    {"an exception from a task disables its tree and stays inside the tree",
     kBranchDone,
     kBranchAwake,
     {{[](BehaviorTree&) { World().onUpdate["b"] = [] { throw std::runtime_error("the pawn is gone"); }; },
       Join(kBranchToB, {"b.OnEnd", "inner.OnEnd", "root.OnEnd", "b.~", "a.~"})},
      {nullptr, {}}}},
};

class HookOrder : public TreeTest, public ::testing::WithParamInterface<HookCase> {};

// Each log is compared as a whole, so an extra line or a changed order fails just as a missing
// line does. The log is taken after every frame, which keeps the lines of one step out of the
// next.
TEST_P(HookOrder, LogsEachFrame) {
  const HookCase& c = GetParam();
  // Opened before the tree is made, so that the count at the end covers making, enabling and every
  // frame.
  engine::LogCapture logs;
  BehaviorTree* bt = MakeTree(c.tree);
  bt->EnableBehavior();
  EXPECT_EQ(TakeLog(), c.onEnable) << "on enable";
  for (size_t i = 0; i < c.frames.size(); ++i) {
    // A nullptr in the table is an empty function and must not be called. Such a frame runs with
    // the answers and side effects that the earlier steps left in the world.
    if (c.frames[i].before) c.frames[i].before(*bt);
    Frame();
    EXPECT_EQ(TakeLog(), c.frames[i].expect) << "frame " << i + 1;
  }
  // Only the exception is logged, once.
  const bool throws = std::string(c.name).find("exception") != std::string::npos;
  EXPECT_EQ(logs.Count(engine::LogType::Exception, "the pawn is gone"), throws ? 1u : 0u);
}

// The case names hold spaces and punctuation, which gtest does not accept in parameter names, so
// the tests are named by position: Case0 is the first row of kHookCases. A row inserted in the
// middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Trees, HookOrder, ::testing::ValuesIn(kHookCases),
                         [](const ::testing::TestParamInfo<HookCase>& info) {
                           return "Case" + std::to_string(info.index);
                         });

// The two letters of answers go to x and y in that order, so "FS" makes x fail and y succeed.
// secondRuns says whether the composite should still start y once x has answered.
struct ResultCase {
  const char* composite;
  const char* answers;  // of the two children
  char result;
  bool secondRuns;
};

class CompositeResults : public TreeTest, public ::testing::WithParamInterface<ResultCase> {};

// The engine's own composites log no hooks, so the result is read from the logging parent:
// top.OnChildExecuted carries it. For Sequence with "FS", x fails, top.OnChildExecuted(F) is
// logged and y.OnStart must be absent.
TEST_P(CompositeResults, AnswerAsTheirChildrenDecide) {
  const ResultCase& c = GetParam();
  const std::string inner = Node(c.composite, "", {A("x", std::string(1, c.answers[0])),
                                                   A("y", std::string(1, c.answers[1]))});
  BehaviorTree* bt = MakeTree(L("top", {inner}));
  bt->EnableBehavior();
  TakeLog();
  Frame();
  const Lines log = TakeLog();
  auto has = [&](const std::string& line) { return std::find(log.begin(), log.end(), line) != log.end(); };
  EXPECT_TRUE(has(std::string("top.OnChildExecuted(") + c.result + ")"));
  EXPECT_EQ(has("y.OnStart"), c.secondRuns);
}

// In Sequence "FS" and Selector "SF" the first child settles the result alone. In the other four
// rows y has to run, and its answer is the result.
INSTANTIATE_TEST_SUITE_P(Trees, CompositeResults,
                         ::testing::Values(ResultCase{"Sequence", "SS", 'S', true},
                                           ResultCase{"Sequence", "FS", 'F', false},
                                           ResultCase{"Sequence", "SF", 'F', true},
                                           ResultCase{"Selector", "FS", 'S', true},
                                           ResultCase{"Selector", "SF", 'S', false},
                                           ResultCase{"Selector", "FF", 'F', true}));

TEST_F(TreeTest, TreesTickInEnableOrderAndATreeEnabledInTheTickStartsNextFrame) {
  BehaviorTree* t1 = MakeTree(A("t1", "R"), "One");
  BehaviorTree* t2 = MakeTree(A("t2", "R"), "Two");
  BehaviorTree* t3 = MakeTree(A("t3", "R"), "Three");
  t1->EnableBehavior();
  t2->EnableBehavior();
  // t3 has been made but not enabled, and none of its lines are here: making a tree wakes nothing.
  EXPECT_EQ(TakeLog(), (Lines{"t1.OnAwake", "t1.OnStart", "t2.OnAwake", "t2.OnStart"}));

  // t3 wakes and starts inside t1's update, so its two lines come before t1.OnUpdate=R. Its own
  // first update waits for the next frame, even though t3 would stand behind t2 in the order.
  World().onUpdate["t1"] = [t3] { t3->EnableBehavior(); };
  Frame();
  EXPECT_EQ(TakeLog(), (Lines{"t3.OnAwake", "t3.OnStart", "t1.OnUpdate=R", "t2.OnUpdate=R"}));
  // Left in place, the side effect would enable t3 again in every later tick of t1.
  World().onUpdate.clear();
  Frame();
  EXPECT_EQ(TakeLog(), (Lines{"t1.OnUpdate=R", "t2.OnUpdate=R", "t3.OnUpdate=R"}));

  // Enabled again, a tree goes to the end of the order.
  t1->DisableBehavior();
  t1->EnableBehavior();
  // Drops the end, free, awake and start lines of t1, so that the comparison below sees only the
  // order of the updates.
  TakeLog();
  Frame();
  EXPECT_EQ(TakeLog(), (Lines{"t2.OnUpdate=R", "t3.OnUpdate=R", "t1.OnUpdate=R"}));
}

// The tick reads trees a few places ahead of the one it runs: a tick that
// destroys or stops the next ones leaves nothing of theirs to be read.
TEST_F(TreeTest, ATickThatDestroysOrStopsTheTreesAfterItSkipsThemAndTheRestTick) {
  std::vector<BehaviorTree*> trees;
  for (int i = 1; i <= 12; ++i) {
    trees.push_back(MakeTree(A("t" + std::to_string(i), "R"), "Tree" + std::to_string(i)));
    trees.back()->EnableBehavior();
  }
  TakeLog();
  // Indexes are one below the labels: 1 to 8 destroys t2 to t9, and trees[9] is t10, which is only
  // disabled. All of this happens while t1 is being ticked, with t11 and t12 still to come in the
  // same frame.
  World().onUpdate["t1"] = [&trees] {
    for (size_t i = 1; i < 9; ++i) engine::Object::DestroyImmediate(trees[i]->gameObject());
    trees[9]->DisableBehavior();
  };
  Frame();
  // This log also holds the end and free lines of the nine trees taken away, so it is searched for
  // single updates. The next frame has no such lines and is compared whole.
  const Lines gone = TakeLog();
  for (const char* ticked : {"t1.OnUpdate=R", "t11.OnUpdate=R", "t12.OnUpdate=R"})
    EXPECT_NE(std::find(gone.begin(), gone.end(), ticked), gone.end()) << ticked;
  // Samples the first and the last destroyed tree and the one that was only disabled.
  for (const char* skipped : {"t2.OnUpdate=R", "t9.OnUpdate=R", "t10.OnUpdate=R"})
    EXPECT_EQ(std::find(gone.begin(), gone.end(), skipped), gone.end()) << skipped;
  // A second run of the side effect would go through pointers in trees whose objects have already
  // been destroyed.
  World().onUpdate.clear();
  Frame();
  EXPECT_EQ(TakeLog(), (Lines{"t1.OnUpdate=R", "t11.OnUpdate=R", "t12.OnUpdate=R"}));
}

// The tick also reads the variables of the trees ahead: a tick that replaces
// them (the old ones freed) leaves only the new ones to be read.
TEST_F(TreeTest, ATickThatReplacesTheVariablesOfTheTreesAfterItLeavesNothingOldToBeRead) {
  std::vector<BehaviorTree*> trees;
  for (int i = 1; i <= 6; ++i) {
    trees.push_back(MakeTree(A("t" + std::to_string(i), "R"), "Tree" + std::to_string(i)));
    for (const char* name : {"_a", "_b", "_c", "_d", "_e"})
      trees.back()->SetVariable(name, std::make_shared<SharedCounter>());
    trees.back()->EnableBehavior();
  }
  Frame();
  TakeLog();
  // Runs in the tick of t1, while t2 to t6 still wait for theirs. For each of them _a gets a
  // variable of another type and _c gets null, so a replaced and a removed variable are both
  // covered; _b, _d and _e stay.
  World().onUpdate["t1"] = [&trees] {
    for (size_t i = 1; i < trees.size(); ++i) {
      trees[i]->SetVariable("_a", std::make_shared<SharedName>());
      trees[i]->SetVariable("_c", nullptr);
    }
  };
  Frame();
  // Cleared before the second frame, so the variables are replaced once and the trees then tick on
  // the new ones undisturbed.
  World().onUpdate.clear();
  Frame();
  // The log holds two frames, the one with the replacement and the one after it, so each tree must
  // appear twice and in enable order.
  EXPECT_EQ(TakeLog(), (Lines{"t1.OnUpdate=R", "t2.OnUpdate=R", "t3.OnUpdate=R", "t4.OnUpdate=R", "t5.OnUpdate=R",
                              "t6.OnUpdate=R", "t1.OnUpdate=R", "t2.OnUpdate=R", "t3.OnUpdate=R", "t4.OnUpdate=R",
                              "t5.OnUpdate=R", "t6.OnUpdate=R"}));
  // t6 is the last tree the loop reaches. The cast succeeds only if _a now holds the new type, and
  // setting _c to null must leave nothing to be found under that name.
  EXPECT_TRUE(std::dynamic_pointer_cast<SharedName>(trees[5]->GetVariable("_a")));
  EXPECT_FALSE(trees[5]->GetVariable("_c"));
}

// The log is taken straight after the call, with no frame in between, so the ends and the freeing
// have to happen inside DisableBehavior itself. The frame that follows must add nothing.
TEST_F(TreeTest, DisableBehaviorOutsideTheTickEndsTheRunningTasksInnermostFirst) {
  BehaviorTree* bt = MakeTree(kBranch);
  bt->EnableBehavior();
  Frame();
  TakeLog();
  bt->DisableBehavior();
  EXPECT_EQ(TakeLog(), (Lines{"b.OnEnd", "inner.OnEnd", "root.OnEnd", "b.~", "a.~"}));
  EXPECT_FALSE(bt->IsRunning());
  Frame();
  EXPECT_TRUE(TakeLog().empty());
}

// onActivation is the log of SetActive(true) alone, taken before another frame runs, so it can
// hold wake and start lines but no update.
struct ActivationCase {
  bool startWhenEnabled;
  Lines onActivation;
};

class Activation : public TreeTest, public ::testing::WithParamInterface<ActivationCase> {};

// SetActive(false) ends and frees the task within the call, as the log taken right after it shows.
// Activation therefore cannot resume the old task: with the flag set, a is logged as waking and
// starting anew, and without it nothing happens until someone enables the tree.
TEST_P(Activation, ADeactivatedTreeStopsAndActivationStartsItOnlyWhenAsked) {
  BehaviorTree* bt = MakeTree(A("a", "R"));
  bt->SetStartWhenEnabled(GetParam().startWhenEnabled);
  bt->EnableBehavior();
  Frame();
  TakeLog();
  bt->gameObject()->SetActive(false);
  EXPECT_EQ(TakeLog(), (Lines{"a.OnEnd", "a.~"}));
  Frame();
  EXPECT_TRUE(TakeLog().empty()) << "an inactive object's tree does not tick";
  bt->gameObject()->SetActive(true);
  EXPECT_EQ(TakeLog(), GetParam().onActivation);
}

INSTANTIATE_TEST_SUITE_P(Trees, Activation,
                         ::testing::Values(ActivationCase{true, {"a.OnAwake", "a.OnStart"}},
                                           ActivationCase{false, {}}));

// The composite loops and its only child answers S at once, so nothing in the tree gives the tick
// a natural end; the cap has to. Both frames must show some updates of a, but no more than
// kMaxUpdatesPerTick.
TEST_F(TreeTest, ARunawayCompositeIsCutAtTheUpdateCapWithOneLogLine) {
  engine::LogCapture logs;
  BehaviorTree* bt = MakeTree(Node("LoggingComposite", "", {A("a")}, "loop", R"(,"_loop":true)"));
  bt->EnableBehavior();
  for (int frame = 0; frame < 2; ++frame) {
    TakeLog();
    Frame();
    const Lines log = TakeLog();
    const auto updates = std::count(log.begin(), log.end(), "a.OnUpdate=S");
    EXPECT_GT(updates, 0) << "frame " << frame;
    EXPECT_LE(updates, BehaviorTree::kMaxUpdatesPerTick) << "frame " << frame;
  }
  // The capture spans both frames, so a warning given once per frame would count 2 and fail.
  EXPECT_EQ(logs.Count(engine::LogType::Warning, "task updates in one tick"), 1u);
  // Reaching the cap ends the tick, not the tree: it stays enabled and goes on in the next frame.
  EXPECT_TRUE(bt->IsRunning());
}

// A branch passed over by its failing guard uses up the update cap as the
// loop's own steps would: each pass of the endless selector is six steps (a
// failing leaf, then the branch), which the cap does not divide.
class GuardCap : public TreeTest, public ::testing::WithParamInterface<bool> {};

// The parameter chooses how g is built, as a guard with G or as an ordinary conditional with C,
// and Bool() runs both. The expected counts are the same for the two forms, which holds the
// shorter path of a failing guard to the step count of the ordinary one.
TEST_P(GuardCap, FallsWhereTheLoopWouldPutIt) {
  engine::LogCapture logs;
  const std::string guard = GetParam() ? G("g") : C("g");
  BehaviorTree* bt = MakeTree(
      Node("LoggingComposite", "", {A("a", "F"), Seq({guard, A("b")})}, "top", R"(,"_selector":true,"_loop":true)"));
  // Set before the tree is enabled, so g fails in every pass, b is not reached and the selector
  // finds nothing that would end its loop.
  Answer("g", 'F');
  bt->EnableBehavior();
  TakeLog();
  Frame();
  const Lines log = TakeLog();
  // The last pass is cut after a and the start of the guarded branch.
  constexpr int kPasses = BehaviorTree::kMaxUpdatesPerTick / 6;
  // The cut falls between the update of a and that of g, so a is one ahead. If the cap were 100,
  // for instance, kPasses would be 16, and the test would want 17 updates of a and 16 of g.
  EXPECT_EQ(std::count(log.begin(), log.end(), "a.OnUpdate=F"), kPasses + 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "g.OnUpdate=F"), kPasses);
  EXPECT_EQ(logs.Count(engine::LogType::Warning, "task updates in one tick"), 1u);
}

INSTANTIATE_TEST_SUITE_P(Trees, GuardCap, ::testing::Bool());

// A run from the root that reached no action, on guards that named what they
// read, is not run again until one of those raises its mark.
class SettledTree : public TreeTest {
 protected:
  // The object that the W guards read has to exist before a tree first runs. It is made after the
  // base fixture's own set-up.
  void SetUp() override {
    TreeTest::SetUp();
    World().watched = engine::GameObject::Create("Watched");
  }
  // Frames until the log is quiet: the first ticks run, then the tree settles.
  static void Settle(int frames = 3) {
    // The log is emptied afterwards but not checked, so a test that relies on the tree having
    // settled must still see an empty Next().
    for (int i = 0; i < frames; ++i) Frame();
    TakeLog();
  }
  // The result holds whatever was logged since the log was last taken, so hooks set off by an
  // event between two frames are part of it too.
  static Lines Next() {
    Frame();
    return TakeLog();
  }
  static bool Has(const Lines& log, const std::string& line) {
    return std::find(log.begin(), log.end(), line) != log.end();
  }
  // Fails while the level is 0 and the object lives: a guard on the
  // selector itself, then guarded branches.
  const std::string kWatching = Sel({W("w7", 7), Seq({W("w1", 1, true), A("act", "R")}), Seq({W("w2", 2), A("two")})});
};

// Each case settles a new tree, sees it stay quiet, applies one event and looks for one line in
// the log that follows. The quiet frames matter: without them a tree that was never skipped would
// pass as one that woke.
TEST_F(SettledTree, IsSkippedAndWakesOnItsReadsChangingOrGoingOrItsRestart) {
  // The line in seen fits the event. act.OnUpdate=R appears only if w1 has stopped failing, so the
  // guards must have read the change; w7.OnUpdate=F shows that the tree was run from its root
  // again although nothing it reads has changed.
  const struct {
    const char* name;
    std::function<void(BehaviorTree&)> event;
    const char* seen;  // a line of the frame after the event
  } cases[] = {
      {"the level changes", [](BehaviorTree&) { SetLevel(1); }, "act.OnUpdate=R"},
      {"the read object is destroyed", [](BehaviorTree&) { engine::Object::DestroyImmediate(World().watched.Get()); },
       "act.OnUpdate=R"},
      {"it is destroyed at the end of a frame",
       [](BehaviorTree&) {
         // Destroy takes effect at the end of the frame, so the event runs that frame itself and
         // the tree can wake in the one after. The log is not emptied between the two, so the
         // search covers both.
         engine::Object::Destroy(World().watched.Get());
         Frame();
       },
       "act.OnUpdate=R"},
      {"the tree restarts", [](BehaviorTree& bt) { bt.Restart(); }, "w7.OnUpdate=F"},
      {"its object goes inactive and comes back",
       [](BehaviorTree& bt) {
         // Without this flag the tree would stay stopped after the object is activated again, and
         // no line of w7 would come.
         bt.SetStartWhenEnabled(true);
         bt.gameObject()->SetActive(false);
         bt.gameObject()->SetActive(true);
       },
       "w7.OnUpdate=F"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Two of the events destroy the watched object and one changes the level, so each case needs
    // both set afresh before its tree first reads them.
    World().watched = engine::GameObject::Create("Watched");
    World().level = 0;
    BehaviorTree* bt = MakeTree(kWatching);
    bt->EnableBehavior();
    Settle();
    EXPECT_TRUE(Next().empty()) << "nothing read has changed";
    // Raises the mark of an object that no guard here has read. A line in the next frame would
    // mean that the tree wakes on raises that do not concern it.
    engine::wake::Raise(engine::wake::SlotOf(engine::GameObject::Create("Other")));
    EXPECT_TRUE(Next().empty()) << "another object's raise";
    c.event(*bt);
    const Lines log = Next();
    EXPECT_TRUE(Has(log, c.seen));
    // Keeps this tree from ticking on beside the next one, whose quiet frames would otherwise show
    // its lines.
    bt->DisableBehavior();
    TakeLog();
  }
}

// A raise is seen by every tree that read the object, also when another
// that read it too has already woken and settled again since.
TEST_F(SettledTree, EachTreeOnASharedObjectSeesTheRaise) {
  // The enable order matters: poker sets the level in its update, after first has ticked and
  // before third does. So third can wake in that same frame, while first can only do so in the
  // next. Level 1 satisfies w1 in first but neither w5 nor w6, so third fails again and settles on
  // the new level.
  BehaviorTree* first = MakeTree(kWatching, "First");
  BehaviorTree* poker = MakeTree(A("poke", "R"), "Poker");
  BehaviorTree* third = MakeTree(Sel({W("w5", 5), W("w6", 6)}), "Third");
  for (BehaviorTree* bt : {first, poker, third}) bt->EnableBehavior();
  Settle();
  World().onUpdate["poke"] = [] { SetLevel(1); };
  Lines log = Next();  // first has ticked already; third wakes and settles again
  World().onUpdate.clear();
  EXPECT_FALSE(Has(log, "act.OnUpdate=R"));
  EXPECT_TRUE(Has(log, "w5.OnUpdate=F"));
  log = Next();
  EXPECT_TRUE(Has(log, "act.OnUpdate=R"));
  EXPECT_FALSE(Has(log, "w5.OnUpdate=F")) << "third settled on the new level";
}

// Trees whose run reads the clock, runs an action or a composite of its
// own, or whose guard names nothing, run every tick.
TEST_F(SettledTree, NotSkippedWhereARunMayNotRepeatItself) {
  // Every tree here also has w7, a kind of guard that lets a tree settle when nothing else stands
  // in the way. What keeps it running is thus the other part: the clock, the action, the composite
  // or the conditional that names no reads.
  const struct {
    const char* name;
    std::string tree;
    const char* each;  // a line of every frame
  } cases[] = {
      {"a guard on the clock", Sel({W("w7", 7), Seq({Clock("clock", 1.0f), A("late", "R")})}), "clock.OnUpdate=F"},
      {"a failing action", Sel({W("w7", 7), A("fallback", "F")}), "fallback.OnUpdate=F"},
      {"a composite of its own", L("own", {W("w7", 7)}), "w7.OnUpdate=F"},
      {"a guard that names nothing", Sel({W("w7", 7), C("plain", "F")}), "plain.OnUpdate=F"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BehaviorTree* bt = MakeTree(c.tree);
    bt->EnableBehavior();
    // Four frames are one more than Settle allows by default, so a tree that wrongly settled in
    // that time would be missing its line in the last one.
    for (int frame = 0; frame < 4; ++frame) EXPECT_TRUE(Has(Next(), c.each)) << "frame " << frame;
    bt->DisableBehavior();
    TakeLog();
  }
}

// The guard on the clock keeps the tree ticking, so its branch is taken
// once the time comes, with nothing raised.
TEST_F(SettledTree, AGuardOnTheClockIsTakenWhenItsTimeComes) {
  BehaviorTree* bt = MakeTree(Sel({W("w7", 7), Seq({Clock("clock", 0.25f), A("late", "R")})}));
  bt->EnableBehavior();
  // Counts the frames without the line: it stays 0 if late runs in the very first frame. The limit
  // of 60 ends the loop if the branch is not taken at all.
  int frames = 0;
  while (!Has(Next(), "late.OnUpdate=R") && frames < 60) ++frames;
  // The lower bound shows that the guard kept failing for a while and did not hold at once;
  // reaching 60 means its time never came.
  EXPECT_GE(frames, 10);
  EXPECT_LT(frames, 60);
}

// The component is added directly, without MakeTree, so no tree is set on it. Enabling it must
// give a single warning and leave it not running, and the frame that follows must not repeat the
// warning.
TEST_F(TreeTest, NoTreeMeansNothingRuns) {
  auto* go = engine::GameObject::Create("Idle");
  auto* bt = go->AddComponent<BehaviorTree>();
  engine::LogCapture logs;
  bt->EnableBehavior();
  Frame();
  EXPECT_FALSE(bt->IsRunning());
  EXPECT_EQ(logs.Count(engine::LogType::Warning, "has no tree"), 1u);
}

}  // namespace
}  // namespace treetest
