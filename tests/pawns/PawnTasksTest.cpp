// The pawn behaviour-task framework: the bases' caches from the tree's two
// variables, a pooled pawn reading as none, the fixed and state tasks, and
// a monster's death branch ending in the end-of-animation event and its
// leaving.
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/behavior/BehaviorTree.h"
#include "engine/behavior/ExternalBehavior.h"
#include "engine/behavior/TaskRegistration.h"
#include "pawns/behaviour/PawnTasks.h"
#include "pawns/kinds/PawnExpansion.h"
#include "state/cMonsterPawnData.h"
#include "tests/pawns/support/PawnTestSupport.h"

namespace {

using engine::behavior::BehaviorTree;
using engine::behavior::ExternalBehavior;
using VORN::ePawnState;

// Records what the monster base cached on waking.
struct TaskProbeLog {
  int woke = 0;
  bool monster = false, monsterData = false, character = false;
};
TaskProbeLog& ProbeLog() {
  static TaskProbeLog log;
  return log;
}
class Probe_MonsterCache final : public VORN::Monster_Action {
 public:
  void OnAwake() override {
    Monster_Action::OnAwake();
    auto& log = ProbeLog();
    ++log.woke;
    log.monster = CachedMonster() != nullptr;
    log.monsterData = std::dynamic_pointer_cast<VORN::cMonsterPawnData>(_pawnData) != nullptr;
    log.character = static_cast<bool>(_characterPawn);
  }
  engine::behavior::TaskStatus OnUpdate() override { return engine::behavior::TaskStatus::Running; }
  BOOST_DESCRIBE_CLASS(Probe_MonsterCache, (VORN::Monster_Action), (), (), ())
};

// A monster script that starts staging the attack when a test says so.
class Probe_AttackScript final : public VORN::MonsterPawnExpansion {
  VORN_ENGINE_TYPE(Probe_AttackScript, VORN::MonsterPawnExpansion)

 public:
  void StageAttacks() { _isOverrideOnAttack = true; }
};

const char* kTreeVariables =
    R"("variables": [{"name": "_pawn", "type": "SharePawnControl"}, {"name": "_data", "type": "ShareBaseData"}])";
const char* kBound = R"("_pawn": {"var": "_pawn"}, "_data": {"var": "_data"})";

std::string TreeText(const std::string& root) { return std::string("{") + kTreeVariables + ", \"root\": " + root + "}"; }
std::string Task(const std::string& type, const std::string& fields = "") {
  return "{\"type\": \"" + type + "\", \"fields\": {" + kBound + (fields.empty() ? "" : ", " + fields) + "}}";
}

class pawn_tasks : public pawntest::PawnTest {
 public:
  void SetUp() override {
    PawnTest::SetUp();
    VORN::RegisterPawnBehaviourTasks();
    engine::behavior::TaskRegistry::Register<Probe_MonsterCache>("Probe_MonsterCache");
    ProbeLog() = {};
  }
  // The tree on the pawn, bound as the pawn's own attachment binds it.
  BehaviorTree* Attach(VORN::CharacterPawn* pawn, const std::string& text) {
    std::string error;
    auto tree = ExternalBehavior::Parse("test", text, &error);
    EXPECT_TRUE(tree) << error;
    BehaviorTree* bt = pawn->BehaviorTree();
    bt->SetExternalBehavior(tree);
    bt->SetVariable("_pawn", std::make_shared<VORN::SharePawnControl>(pawn));
    bt->SetVariable("_data", std::make_shared<VORN::ShareBaseData>(pawn->PawnData()));
    bt->EnableBehavior();
    return bt;
  }
  VORN::CharacterPawn* AppearedMonster(int32_t id, int64_t table) {
    Monster(id, table);  // the client state raises its appear
    for (int i = 0; i < 20 && !zone.FindPawn(id); ++i) Tick();
    Tick(2);
    return zone.FindPawn(id);
  }
};

TEST_F(pawn_tasks, MonsterBasesCacheTheMonsterAndItsRecordAlsoForAMate) {
  struct Case {
    int32_t id;
    int64_t table;
  };
  for (const Case c : {Case{40, 500}, Case{41, 503}}) {
    SCOPED_TRACE(c.table);
    ProbeLog() = {};
    VORN::CharacterPawn* pawn = AppearedMonster(c.id, c.table);
    ASSERT_NE(pawn, nullptr);
    Attach(pawn, TreeText(Task("Probe_MonsterCache")));
    EXPECT_EQ(ProbeLog().woke, 1);
    EXPECT_TRUE(ProbeLog().monster);
    EXPECT_TRUE(ProbeLog().monsterData);
    EXPECT_TRUE(ProbeLog().character);
  }
  // A monster base on another kind's tree caches nothing.
  auto other = Other(42);
  AppearOther(other);
  for (int i = 0; i < 20 && !zone.FindPawn(42); ++i) Tick();
  VORN::CharacterPawn* hero = zone.FindPawn(42);
  ASSERT_NE(hero, nullptr);
  ProbeLog() = {};
  Attach(hero, TreeText(Task("Probe_MonsterCache")));
  EXPECT_EQ(ProbeLog().woke, 1);
  EXPECT_FALSE(ProbeLog().monster);
  EXPECT_FALSE(ProbeLog().monsterData);
  EXPECT_TRUE(ProbeLog().character);
}

TEST_F(pawn_tasks, APooledPawnReadsAsNoneNotAsTheNextPawnOnItsObject) {
  VORN::CharacterPawn* pawn = AppearedMonster(50, 500);
  ASSERT_NE(pawn, nullptr);
  VORN::SharePawnControl share(pawn);
  EXPECT_EQ(share.Get(), pawn);
  Disappear(50);
  Tick();
  EXPECT_EQ(share.Get(), nullptr);  // pooled: id 0
  // Reused for the next monster, the same object is another pawn.
  VORN::CharacterPawn* next = AppearedMonster(51, 500);
  ASSERT_EQ(next, pawn);
  EXPECT_EQ(share.Get(), nullptr);
  share.Bind(next);
  EXPECT_EQ(share.Get(), next);
}

// The tasks point at the tree's variables without holding them: the running
// tree keeps reading the pawn it was started with after the component lets
// go of it, and stopping the tree lets the variables go.
TEST_F(pawn_tasks, ARunningTreeHoldsTheVariablesItsTasksReadUntilItStops) {
  VORN::CharacterPawn* pawn = AppearedMonster(70, 500);
  ASSERT_NE(pawn, nullptr);
  pawn->SetState(ePawnState::STATE_IDLE);
  BehaviorTree* tree =
      Attach(pawn, TreeText(R"({"type": "Sequence", "children": [)" +
                            Task("Common_Behavior_IsMatchState", R"("_pawnState": "STATE_IDLE")") + "," +
                            Task("Common_Behavior_SetState", R"("_state": "STATE_MOVE")") + "]}"));
  ASSERT_TRUE(tree->IsRunning());
  const std::weak_ptr<engine::behavior::SharedVariable<>> share = tree->GetVariable("_pawn");
  const std::weak_ptr<engine::behavior::SharedVariable<>> data = tree->GetVariable("_data");
  tree->SetVariable("_pawn", std::make_shared<VORN::SharePawnControl>());
  tree->SetVariable("_data", nullptr);
  ASSERT_FALSE(share.expired());
  ASSERT_FALSE(data.expired());
  Tick();
  EXPECT_EQ(pawn->CurState(), ePawnState::STATE_MOVE) << "the state test read the pawn it was started with";
  tree->DisableBehavior();
  EXPECT_TRUE(share.expired());
  EXPECT_TRUE(data.expired());
}

// The attack check keeps the script's flag once it saw it set, so every
// answer must still be the script's: a set-up after the first look, and a
// script destroyed after the flag was kept, are both seen.
TEST_F(pawn_tasks, TheAttackCheckFollowsItsScriptsSetUpAndDestruction) {
  using engine::behavior::TaskStatus;
  enum class Do { Nothing, Stage, Destroy };
  struct Step {
    Do before;
    TaskStatus answer;
  };
  const struct {
    const char* name;
    std::vector<Step> steps;
  } cases[] = {
      {"never staged", {{Do::Nothing, TaskStatus::Success}, {Do::Nothing, TaskStatus::Success}}},
      {"staged after the first look",
       {{Do::Nothing, TaskStatus::Success}, {Do::Stage, TaskStatus::Failure}, {Do::Nothing, TaskStatus::Failure}}},
      {"destroyed once staged",
       {{Do::Stage, TaskStatus::Failure},
        {Do::Nothing, TaskStatus::Failure},
        {Do::Destroy, TaskStatus::Success},
        {Do::Nothing, TaskStatus::Success}}},
      {"destroyed unstaged", {{Do::Destroy, TaskStatus::Success}, {Do::Nothing, TaskStatus::Success}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto* script = engine::GameObject::Create("script")->AddComponent<Probe_AttackScript>();
    VORN::Monster_Behavior_IsNotOverrideAttack check;
    check._monsterPawnExpansion = script;
    for (size_t i = 0; i < c.steps.size(); ++i) {
      if (c.steps[i].before == Do::Stage) script->StageAttacks();
      if (c.steps[i].before == Do::Destroy) engine::Object::DestroyImmediate(script->gameObject());
      EXPECT_EQ(check.OnUpdate(), c.steps[i].answer) << "step " << i;
    }
    if (check._monsterPawnExpansion) engine::Object::DestroyImmediate(script->gameObject());
  }
  // No script at all: nothing takes the attack over.
  VORN::Monster_Behavior_IsNotOverrideAttack none;
  EXPECT_EQ(none.OnUpdate(), TaskStatus::Success);
}

TEST_F(pawn_tasks, StateTasksSwitchAndFailWhileTimersCountFrameTime) {
  VORN::CharacterPawn* pawn = AppearedMonster(60, 500);
  ASSERT_NE(pawn, nullptr);
  // Idle: the first branch switches to MOVE and fails out; the second,
  // gated on MOVE, then waits 0.5 s before switching back to IDLE.
  const std::string root =
      R"({"type": "Selector", "children": [
           {"type": "Sequence", "children": [)" +
      Task("Common_Behavior_IsMatchState", R"("_pawnState": "STATE_IDLE")") + "," +
      Task("Common_Behavior_SetState", R"("_state": "STATE_MOVE")") + R"(]},
           {"type": "Sequence", "children": [)" +
      Task("Common_Behavior_IsMatchState", R"("_pawnState": "STATE_MOVE")") + "," +
      Task("Common_Behavior_WaitForSec", R"("_length": 0.5)") + "," +
      Task("Common_Behavior_ConditionSetState", R"("_conditionState": "STATE_MOVE", "_state": "STATE_IDLE")") +
      R"(]},
           {"type": "VORN_Behavior_Running"}]})";
  pawn->SetState(ePawnState::STATE_IDLE);
  BehaviorTree* tree = Attach(pawn, TreeText(root));
  ASSERT_TRUE(tree->IsRunning());
  Tick();
  EXPECT_EQ(pawn->CurState(), ePawnState::STATE_MOVE);
  int frames = 0;
  while (pawn->CurState() == ePawnState::STATE_MOVE && frames < 120) {
    Tick();
    ++frames;
  }
  EXPECT_EQ(pawn->CurState(), ePawnState::STATE_IDLE);
  EXPECT_GE(frames, 30);  // half a second at 60 frames
  EXPECT_LE(frames, 33);
  // The tree's next pass (the same task objects) waits its full time again;
  // so does a pass after a restart that cut the wait short.
  for (const bool cut : {false, true}) {
    SCOPED_TRACE(cut ? "restarted mid-wait" : "second pass");
    tree->Restart();
    Tick();
    ASSERT_EQ(pawn->CurState(), ePawnState::STATE_MOVE);
    if (cut) {
      Tick(15);
      tree->Restart();
    }
    frames = 0;
    while (pawn->CurState() == ePawnState::STATE_MOVE && frames < 120) {
      Tick();
      ++frames;
    }
    EXPECT_EQ(pawn->CurState(), ePawnState::STATE_IDLE);
    EXPECT_GE(frames, 30);
    EXPECT_LE(frames, 33);
  }

  // A wait of 0 succeeds on its first tick; the fixed tasks answer as named.
  const std::string zeroWait = R"({"type": "Sequence", "children": [)" +
                               Task("Common_Behavior_WaitForSec", R"("_length": 0)") + "," +
                               Task("Common_Behavior_SetState", R"("_state": "STATE_MOVE")") + "]}";
  Attach(pawn, TreeText(zeroWait));
  Tick();
  EXPECT_EQ(pawn->CurState(), ePawnState::STATE_MOVE);
  const std::string fixed = R"({"type": "Selector", "children": [{"type": "VORN_Behavior_Failure"},
      {"type": "Sequence", "children": [{"type": "VORN_Behavior_Success"}, )" +
                            Task("Common_Behavior_SetState", R"("_state": "STATE_IDLE")") + "]}]}";
  Attach(pawn, TreeText(fixed));
  Tick();
  EXPECT_EQ(pawn->CurState(), ePawnState::STATE_IDLE);
}

TEST_F(pawn_tasks, AMonstersDeathBranchAnnouncesTheEndOfItsAnimationAndTheMonsterLeaves) {
  VORN::CharacterPawn* pawn = AppearedMonster(70, 500);
  ASSERT_NE(pawn, nullptr);
  std::vector<int32_t> ended;
  auto sub = VORN::EventManager::OnEventAsObservable<VORN::cPawnEndDeadAnimEvent>(VORN::eEventType::PAWN_END_DEADANIM)
                 .Subscribe([&ended](const std::shared_ptr<VORN::cPawnEndDeadAnimEvent>& e) {
                   VORN::CharacterPawn* p = e ? e->_Pawn.Get() : nullptr;
                   ended.push_back(p ? p->PawnId() : -1);
                 });
  const std::string root = R"({"type": "Selector", "children": [
        {"type": "Sequence", "children": [)" +
                           Task("Common_Behavior_IsMatchState", R"("_pawnState": "STATE_DEAD")") + "," +
                           Task("Common_Behavior_WaitForDeadAnimation") + "," + Task("Monster_Behaivor_Dead") + R"(]},
        {"type": "VORN_Behavior_Running"}]})";
  BehaviorTree* tree = Attach(pawn, TreeText(root));
  engine::Ref<BehaviorTree> held(tree);
  Tick(3);
  EXPECT_TRUE(ended.empty());
  pawn->PawnData()->SetHp(0);
  pawn->SetState(ePawnState::STATE_DEAD);
  // The dead clip lasts 1.6 s: the wait is 2.6 s, the pawn dying throughout.
  int frames = 0;
  bool dyingThroughout = true;
  while (ended.empty() && frames < 400) {
    Tick();
    ++frames;
    if (ended.empty()) dyingThroughout = dyingThroughout && pawn->IsDying();
  }
  EXPECT_TRUE(dyingThroughout);
  EXPECT_GE(frames, 155);
  EXPECT_LE(frames, 159);
  EXPECT_EQ(ended, std::vector<int32_t>{70});
  EXPECT_EQ(zone.FindPawn(70), nullptr);
  EXPECT_EQ(dm->MonsterPawnDatas().Find(70), nullptr);
  EXPECT_FALSE(held && held->IsRunning());
  sub.Dispose();
}

TEST_F(pawn_tasks, TheTreeHoldsItsDecisionsWhileACastIsInFlightAndMovesOnlyUnderTheFieldScreen) {
  AppearOther(Other(75));
  for (int i = 0; i < 20 && !zone.FindPawn(75); ++i) Tick();
  VORN::CharacterPawn* hero = zone.FindPawn(75);
  ASSERT_NE(hero, nullptr);
  hero->SetState(ePawnState::STATE_IDLE);
  // The lock and the screen are watched while later branches run.
  const std::string root = R"({"type": "Selector", "children": [
        {"type": "Sequence", "abort": "Both", "children": [)" + Task("User_Behavior_IsTreeLock") +
                           R"(, {"type": "VORN_Behavior_Running"}]},
        {"type": "Sequence", "abort": "LowerPriority", "children": [{"type": "User_Behavior_IsLeaderMovable"}, )" +
                           Task("Common_Behavior_SetState", R"("_state": "STATE_MOVE")") + R"(]},
        {"type": "VORN_Behavior_Running"}]})";
  hero->SetIsTreeLock(true);
  windows.open.insert("UIPanel_RunMain");
  Attach(hero, TreeText(root));
  Tick(5);
  EXPECT_EQ(hero->CurState(), ePawnState::STATE_IDLE);  // held by the lock
  hero->SetIsTreeLock(false);
  windows.open.clear();
  Tick(5);
  EXPECT_EQ(hero->CurState(), ePawnState::STATE_IDLE);  // no field screen, no move
  windows.open.insert("UIPanel_RunMain");
  Tick();
  EXPECT_EQ(hero->CurState(), ePawnState::STATE_MOVE);
}

}  // namespace
