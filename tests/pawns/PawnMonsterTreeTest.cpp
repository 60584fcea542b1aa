// The monster tree as the client lists it: its shape, and a monster that the
// factory binds running it through a server move, an attack and its death
// on the test clock.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/behavior/BehaviorTree.h"
#include "engine/behavior/ExternalBehavior.h"
#include "pawns/behaviour/PawnTasks.h"
#include "pawns/expansion/ExpansionClasses.h"
#include "pawns/kinds/PawnExpansion.h"
#include "shell/events/EventRecords.h"
#include "tables/gen/cSkillBasicTable.h"
#include "tables/gen/cSkillLevelTable.h"
#include "tests/pawns/support/PawnTestSupport.h"

namespace {

using VORN::ePawnState;
using VORN::MonsterPawn;

// Has to match SKILL_INDEX_01 of monster 500 and the SKILL_INDEX of the skill row in SetUp. Both
// are literals inside the JSON text, so a change here must be repeated there.
constexpr int64_t kMonsterSkill1 = 9001;

// Keeps each attack sound as the code, a space and the number, such as "Slime 1". The cast test
// uses the first entry as the sign that the attack has begun, and the entry count to show that it
// was not repeated.
struct TreeSoundLog final : VORN::IPawnSound {
  std::vector<std::string> attacks;
  void PlaySE_MonsterAttack(engine::Transform*, std::string_view code, int32_t n) override {
    attacks.push_back(std::string(code) + " " + std::to_string(n));
  }
};

class pawn_monster_tree : public pawntest::PawnTest {
 public:
  void SetUp() override {
    PawnTest::SetUp();
    // The services receive the address of the fixture's own sound log, so attack sounds raised by
    // the pawns land in `sound`, where the tests can read them.
    VORN::PawnServices::Set({&pawnWorld, &windows, &sound, nullptr});
    // The two speeds are the thresholds the walk test relies on: 3.0 lies between them and leaves
    // fight mode off, 4.0 equals the run speed and turns it on, and 1.5 equals the walk speed and
    // gives a blend of 0.
    pawntest::TableRows(VORN::TableManager::monsterBasicTable(), nlohmann::json::parse(R"([
        {"MONSTER_INDEX": 500, "MONSTER_CODE": "Slime", "MONSTER_TYPE": "MONSTER", "WALK_SPEED": 1.5,
         "RUN_SPEED": 4.0, "SKILL_INDEX_01": 9001, "SKILL_INDEX_02": 9002}])"));
    pawntest::TableRows(VORN::TableManager::skillBasicTable(),
                        nlohmann::json::parse(R"([{"SKILL_INDEX": 9001, "SKILL_CODE": "Bite",
                                                   "SKILL_ATTACK_TYPE": "NORMAL"}])"));
  }
  // Requests a monster of row 500 and ticks up to 30 frames until the zone holds it with a model.
  // Returns null if no MonsterPawn is found by then, so callers assert on the result. The position
  // is set last, once the pawn exists.
  MonsterPawn* Shown(int32_t id, engine::Vector3 at) {
    Monster(id, 500);
    for (int i = 0; i < 30 && !(zone.FindPawn(id) && zone.FindPawn(id)->Model()); ++i) Tick();
    auto* m = dynamic_cast<MonsterPawn*>(zone.FindPawn(id));
    if (m) m->CachedTransform()->SetPosition(at);
    return m;
  }
  // Goes through the bus rather than calling the pawn, so the routing by pawn id is exercised as
  // well.
  void Move(int32_t id, engine::Vector3 to, float speed) {
    bus->OnMonsterMoveEvent(id, to, 0.0f, speed, nullptr);
  }
  TreeSoundLog sound;
};

// The outline is compared as text, so a renamed node, a changed property or a different indent
// fails it. The order carries meaning: a selector tries its children from the top, which puts
// death ahead of mez, battle, move and idle.
TEST_F(pawn_monster_tree, TheMonsterTreeHasItsBranchesInOrder) {
  auto tree = factory->GetPawnBehaviorTree("VORN_BehaviorTree_Monster");
  ASSERT_TRUE(tree);
  EXPECT_EQ(pawntest::TreeOutline(*tree),
            "Selector\n"
            "  Sequence\n"
            "    Common_Behavior_IsMatchState _pawnState=STATE_DEAD\n"
            "    Selector\n"
            "      Sequence\n"
            "        Monster_Behavior_IsNotOverrideDead\n"
            "        Monster_Behavior_PlayDeadAnimation\n"
            "        Common_Behavior_WaitForDeadAnimation\n"
            "        Monster_Behaivor_Dead\n"
            "      Monster_Behavior_OverrideDead\n"
            "  Sequence\n"
            "    Common_Behavior_IsMatchState _pawnState=STATE_MEZ\n"
            "    Common_Behavior_OnStartMez\n"
            "    Common_Behavior_OnUpdateMez\n"
            "    Common_Behavior_SetState _state=STATE_IDLE\n"
            "  Sequence abort=Self\n"
            "    Common_Behavior_IsMatchState _pawnState=STATE_BATTLE\n"
            "    Monster_Behavior_IsNotOverrideAttack\n"
            "    Monster_Behavior_Attack\n"
            "    VORN_Behavior_Running\n"
            "  Sequence\n"
            "    Common_Behavior_IsMatchState _pawnState=STATE_MOVE\n"
            "    Selector\n"
            "      Sequence\n"
            "        Common_Behavior_IsDestinationArrival\n"
            "        Common_Behavior_SetState _state=STATE_IDLE\n"
            "      Sequence\n"
            "        Common_Behavior_RefreshMoveDirection\n"
            "        Monster_Behavior_Move\n"
            "  Sequence\n"
            "    Common_Behavior_IsMatchState _pawnState=STATE_IDLE\n"
            "    Monster_Behavior_Idle\n");
  // The six names all load; those still to be authored are one node.
  for (const char* name : VORN::PawnFactory::kBehaviorTreeAssets) {
    auto t = factory->GetPawnBehaviorTree(name);
    ASSERT_TRUE(t) << name;
    EXPECT_GE(t->nodes().size(), 1u) << name;
  }
}

TEST_F(pawn_monster_tree, AServerMoveWalksTheMonsterThereWithoutOvershootAndBackToIdle) {
  MonsterPawn* slime = Shown(40, {1, 0, 1});
  ASSERT_NE(slime, nullptr);
  auto* bt = slime->BehaviorTree();
  ASSERT_TRUE(bt && bt->IsRunning());
  EXPECT_EQ(bt->externalBehavior()->name(), "VORN_BehaviorTree_Monster");

  // Speed 0 and a position that is not a number are ignored.
  Move(40, {5, 0, 1}, 0.0f);
  Move(40, {std::numeric_limits<float>::quiet_NaN(), 0, 1}, 3.0f);
  // Gives the tree a few frames to act, so that a wrongly accepted move would show up as a changed
  // state or position.
  Tick(3);
  EXPECT_EQ(slime->CurState(), ePawnState::STATE_IDLE);
  EXPECT_NEAR(slime->CachedTransform()->position().x, 1.0f, 1e-5f);

  Move(40, {4, 0, 1}, 3.0f);
  // No tick lies between the event and this check: the state, speed and blend must change within
  // the event call itself.
  EXPECT_EQ(slime->CurState(), ePawnState::STATE_MOVE);
  EXPECT_FLOAT_EQ(slime->MoveSpeed(), 3.0f);
  EXPECT_FLOAT_EQ(slime->Animator()->GetFloat(engine::Animator::StringToHash("MoveSpeed")), 1.0f);
  EXPECT_FALSE(slime->IsFightMode()) << "slower than a run, no target";
  int frames = 0;
  float lastX = 1.0f;
  // The cap of 240 frames ends the loop if the monster never arrives; the state check after it
  // then fails instead of the test hanging.
  while (slime->CurState() == ePawnState::STATE_MOVE && frames < 240) {
    Tick();
    ++frames;
    const float x = slime->CachedTransform()->position().x;
    EXPECT_LE(x, 4.0f + 1e-4f) << "never past the goal";
    EXPECT_GE(x, lastX - 1e-5f);
    lastX = x;
  }
  // 3 units at 3 per second once the run clip plays, then the arrival.
  EXPECT_GE(frames, 60);
  // 3 units at 3 per second take 60 frames, which leaves up to 15 for the start of the run clip
  // and the arrival.
  EXPECT_LE(frames, 75);
  EXPECT_EQ(slime->CurState(), ePawnState::STATE_IDLE);
  EXPECT_NEAR(slime->CachedTransform()->position().x, 4.0f, 1e-4f);
  EXPECT_NEAR(slime->CachedTransform()->eulerAngles().y, 90.0f, 1.0f) << "turned along the walk";

  // A run speed turns fight mode on; the walk speed sets the walk blend.
  Move(40, {4, 0, 6}, 4.0f);
  EXPECT_TRUE(slime->IsFightMode());
  Move(40, {4, 0, 6}, 1.5f);
  EXPECT_FLOAT_EQ(slime->Animator()->GetFloat(engine::Animator::StringToHash("MoveSpeed")), 0.0f);
}

TEST_F(pawn_monster_tree, ACastTurnsFightsAndTheDeathWaitsTheClipAndASecond) {
  MonsterPawn* slime = Shown(41, {2, 0, 2});
  ASSERT_NE(slime, nullptr);
  // The cast has to interrupt a walk. Walking along +z means facing about 0 degrees, so the cast's
  // 270 asks for a quarter turn before the attack.
  Move(41, {2, 0, 5}, 3.0f);
  Tick(10);
  ASSERT_EQ(slime->CurState(), ePawnState::STATE_MOVE);

  VORN::cBattleCastingSkillEvent cast;
  cast._castPawnId = 41;
  cast._skillIdx = kMonsterSkill1;
  cast._endSkillDir = 270.0f;
  cast._motionNo = cast._comboNo = cast._comboUseCount = 1;
  slime->PlayBattleCastingSkill(cast);
  Tick(11);
  EXPECT_NE(slime->CurState(), ePawnState::STATE_BATTLE) << "still turning";
  // Starts at 11 to include the frames already ticked, so `frames` counts from the cast. The sound
  // may therefore come at frame 12 at the earliest.
  int frames = 11;
  while (sound.attacks.empty() && frames < 60) {
    Tick();
    ++frames;
  }
  ASSERT_EQ(sound.attacks, (std::vector<std::string>{"Slime 1"}));
  EXPECT_GE(frames, 12);
  EXPECT_EQ(slime->GetCurrAnimationName(), "Attack_01_01");
  EXPECT_NEAR(slime->CachedTransform()->eulerAngles().y, 270.0f, 0.5f);
  EXPECT_EQ(slime->CurState(), ePawnState::STATE_BATTLE);
  Tick(60);
  EXPECT_EQ(slime->CurState(), ePawnState::STATE_IDLE) << "leaving the attack returns to idle";
  EXPECT_EQ(slime->GetCurrAnimationName(), "Idle_01_01");
  EXPECT_EQ(sound.attacks.size(), 1u) << "the tree does not replay the attack";

  std::vector<std::string> deathEvents;
  // Subscribed before the state is set, so the start event cannot be missed. Both handlers write
  // to the local `deathEvents` by reference, which is why they are disposed before the test
  // returns.
  auto starts = VORN::EventManager::OnEventAsObservable<VORN::cPawnStartDeadAnimEvent>(
                    VORN::eEventType::PAWN_START_DEADANIM)
                    .Subscribe([&](const auto&) { deathEvents.push_back("start"); });
  // A distinct text for an event without a pawn makes the later comparison also prove that the
  // pawn was still attached when the end was announced.
  auto ends = VORN::EventManager::OnEventAsObservable<VORN::cPawnEndDeadAnimEvent>(
                  VORN::eEventType::PAWN_END_DEADANIM)
                  .Subscribe([&](const auto& e) { deathEvents.push_back(e && e->_Pawn ? "end" : "end of none"); });
  slime->SetState(ePawnState::STATE_DEAD);
  Tick(3);
  EXPECT_EQ(deathEvents, (std::vector<std::string>{"start"}));
  EXPECT_TRUE(slime->IsDying());
  EXPECT_EQ(slime->GetCurrAnimationName(), "Die_01_01");
  // The clip is 1.6 s: the wait ends after 2.6 s of frames.
  frames = 3;
  // Counting continues from the 3 frames ticked above, so the total runs from the moment of death:
  // 2.6 s at 60 frames is 156, accepted within 3.
  while (deathEvents.size() < 2 && frames < 400) {
    Tick();
    ++frames;
  }
  EXPECT_NEAR(frames, 2.6f * 60.0f, 3.0f);
  EXPECT_EQ(deathEvents, (std::vector<std::string>{"start", "end"}));
  Tick(3);
  // Checked by id through the zone; `slime` must not be used any more from here.
  EXPECT_EQ(zone.FindPawn(41), nullptr) << "the monster left";
  starts.Dispose();
  ends.Dispose();
}

// While its script takes the attacks over, a monster in battle plays none of
// its own; once the script is gone, its tree plays the monster's attack.
TEST_F(pawn_monster_tree, AMonsterInBattleResumesItsOwnAttackWhenItsOverridingScriptGoes) {
  MonsterPawn* slime = Shown(43, {2, 0, 2});
  ASSERT_NE(slime, nullptr);
  const VORN::ExpansionClass* pollux = VORN::FindExpansionClass("MonsterPawnExpansion_Pollux");
  ASSERT_NE(pollux, nullptr);
  // The script goes onto the model's object, and the pawn must be initialised again afterwards to
  // pick it up, since it was bound before the script existed.
  auto* script = dynamic_cast<VORN::MonsterPawnExpansion*>(pollux->add(*slime->Model()->gameObject()));
  slime->Init({});  // bound with the script its model carries
  ASSERT_EQ(slime->GetMonsterPawnExpansion(), script);
  ASSERT_TRUE(script->IsOverrideOnAttack());

  VORN::cBattleCastingSkillEvent cast;
  cast._castPawnId = 43;
  cast._skillIdx = kMonsterSkill1;
  cast._endSkillDir = 90.0f;
  cast._motionNo = cast._comboNo = cast._comboUseCount = 1;
  slime->PlayBattleCastingSkill(cast);
  int frames = 0;
  // The turn comes first, so battle is not reached at once. Entering it without the attack clip is
  // the state the next loop holds for 30 frames.
  while (slime->CurState() != ePawnState::STATE_BATTLE && frames < 60) {
    Tick();
    ++frames;
  }
  ASSERT_EQ(slime->CurState(), ePawnState::STATE_BATTLE) << "the script took the attack";
  for (int i = 0; i < 30; ++i) {
    Tick();
    ASSERT_NE(slime->GetCurrAnimationName(), "Attack_01_01") << "frame " << i;
  }

  // No second cast follows: the monster is still in battle, and the tree alone must start the
  // attack within ten frames. `script` is not to be used after this.
  engine::Object::Destroy(script);
  frames = 0;
  while (slime->GetCurrAnimationName() != "Attack_01_01" && frames < 10) {
    Tick();
    ++frames;
  }
  EXPECT_EQ(slime->GetCurrAnimationName(), "Attack_01_01");
  EXPECT_EQ(slime->CurState(), ePawnState::STATE_BATTLE);
}

}  // namespace
