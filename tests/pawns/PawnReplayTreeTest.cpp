// The shipped trees of other players' heroes and of pets, on the flat test
// mesh at 60 frames a second: a replayed move and its arrival hold, the
// attack and the death branch, the idle reach that ignores height, and the
// pet's follow distances with their rounding.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/Animator.h"
#include "engine/NavMeshAgent.h"
#include "engine/behavior/BehaviorTree.h"
#include "engine/behavior/ExternalBehavior.h"
#include "pawns/behaviour/ReplayTasks.h"
#include "pawns/kinds/PetPawn.h"
#include "pawns/kinds/PlayerPawn.h"
#include "shell/Consts.h"
#include "state/cOtherPawnData.h"
#include "tests/navmesh/NavTestSupport.h"
#include "tests/pawns/support/PawnTestSupport.h"

namespace {

using engine::Vector3;
using VORN::ePawnState;
using VORN::PlayerPawn;

class pawn_replay_tree : public pawntest::PawnTest {
 public:
  pawn_replay_tree() { treeAssets = {"VORN_BehaviorTree_Other", "VORN_BehaviorTree_Pet"}; }
  void SetUp() override {
    PawnTest::SetUp();
    navtest::PlaceMesh("flat");
    Tick();
  }
  // Another player's hero as the factory puts it on the map.
  PlayerPawn* Hero(int32_t pawnId, const Vector3& at, uint64_t family = 0) {
    record = Other(pawnId, 100, 0, family);
    record->SetPosition(at);
    record->SetTotalSpeedsForTests(3.0f, 1.0f, 1000.0f);
    auto* pawn = RentNow<PlayerPawn>(100);
    EXPECT_NE(pawn, nullptr);
    if (!pawn) return nullptr;
    pawn->gameObject()->AddComponent<engine::NavMeshAgent>();
    pawn->transform()->SetPosition(at);
    pawn->InitPawn(record, nullptr);
    zone.AddOtherPawn(pawnId, pawn);
    Tick();
    return pawn;
  }
  // Frames until `done` holds, or -1 after `limit`.
  template <class F>
  static int FramesUntil(F done, int limit) {
    for (int f = 0; f <= limit; ++f) {
      if (done()) return f;
      Tick();
    }
    return -1;
  }
  static float Flat(const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }
  std::shared_ptr<VORN::cOtherPawnData> record;
};

TEST_F(pawn_replay_tree, TheShippedTreesParseWithEveryTaskKnown) {
  for (const char* name : {"VORN_BehaviorTree_Other", "VORN_BehaviorTree_Pet"}) {
    SCOPED_TRACE(name);
    std::string error;
    auto tree = engine::behavior::ExternalBehavior::Parse(name, ReadTreeAsset(name), &error);
    ASSERT_TRUE(tree) << error;
    EXPECT_GE(tree->FindVariable("_pawn"), 0);
    EXPECT_GE(tree->FindVariable("_data"), 0);
    // The root picks a branch per state; each branch starts with its state test.
    const auto& nodes = tree->nodes();
    ASSERT_FALSE(nodes.empty());
    EXPECT_EQ(nodes[0].type->name, "Selector");
    for (int i = 0; i < nodes[0].childCount; ++i) {
      const int branch = tree->children()[nodes[0].firstChild + i];
      const int first = tree->children()[nodes[branch].firstChild];
      EXPECT_EQ(nodes[first].type->name, "Common_Behavior_IsMatchState");
    }
  }
}

TEST_F(pawn_replay_tree, AnOtherHeroWalksToTheReportedPositionAndHoldsArrivalBeforeStanding) {
  PlayerPawn* hero = Hero(308, {5, 0, 5});
  ASSERT_NE(hero, nullptr);
  ASSERT_NE(hero->BehaviorTree()->externalBehavior(), nullptr) << "the other tree is attached";
  EXPECT_EQ(hero->CurState(), ePawnState::STATE_IDLE);
  Tick(10);
  EXPECT_EQ(hero->CurState(), ePawnState::STATE_IDLE) << "at its reported position it stands";

  // The state keeps the reported position and announces the move.
  const Vector3 to{9, 0, 9};
  record->SetPosition(to);
  bus->OnOtherCharacterMoveEvent(308, to, 0.0f, 3.0f, nullptr);
  EXPECT_EQ(hero->CurState(), ePawnState::STATE_MOVE);
  const Vector3 from = hero->transform()->position();
  const int arrive = FramesUntil([&] { return hero->IsDestinationArrival(); }, 600);
  ASSERT_GT(arrive, 0);
  EXPECT_GT(Flat(hero->transform()->position(), from), 5.0f) << "it walked";
  EXPECT_EQ(hero->CurState(), ePawnState::STATE_MOVE);
  // Arrived: idle only after 0.2 s of frame time (12 frames, and the frame
  // that answers).
  const int idle = FramesUntil([&] { return hero->CurState() == ePawnState::STATE_IDLE; }, 60);
  EXPECT_GE(idle, 12);
  EXPECT_LE(idle, 14);
  Tick(30);
  EXPECT_EQ(hero->CurState(), ePawnState::STATE_IDLE);
  EXPECT_LT(Flat(hero->transform()->position(), to), 0.2f);
}

TEST_F(pawn_replay_tree, TheIdleReachIsHorizontal) {
  struct Case {
    Vector3 reported;
    ePawnState after;
  };
  const Case cases[] = {
      {{5, -5, 5}, ePawnState::STATE_IDLE},     // 5 below: same place
      {{5.19f, 0, 5}, ePawnState::STATE_IDLE},  // within 0.2
      {{5.3f, 0, 5}, ePawnState::STATE_MOVE},   // beyond: walks there
  };
  int32_t id = 320;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reported.x);
    PlayerPawn* hero = Hero(id++, {5, 0, 5});
    ASSERT_NE(hero, nullptr);
    Tick(3);
    record->SetPosition(c.reported);
    Tick(2);
    EXPECT_EQ(hero->CurState(), c.after);
    if (c.after == ePawnState::STATE_MOVE) { EXPECT_EQ(hero->DestinationPosition().x, c.reported.x); }
  }
}

// The attack count of the swing is the combo count the server announced.
TEST_F(pawn_replay_tree, AReportedAttackPlaysItsAnimationAndTheHeroReturnsToIdle) {
  for (const int16_t comboUseCount : {int16_t{1}, int16_t{2}}) {
    SCOPED_TRACE(comboUseCount);
    PlayerPawn* hero = Hero(330 + comboUseCount, {5, 0, 5});
    ASSERT_NE(hero, nullptr);
    Tick(3);
    // A skill without a record is a basic attack.
    hero->OnAttack(777001, {5, 0, 5}, 0.0f, {5, 0, 6}, 0.0f, 1, 2, comboUseCount, 0);
    // Its turn to the announced direction ends in the battle state with the
    // server's skill applied.
    EXPECT_GE(FramesUntil([&] { return hero->CurAnimationType() == VORN::eCharacterAnimation::ATTACK; }, 30), 0);
    ASSERT_NE(hero->Animator(), nullptr);
    // Once the hero has turned to its announced direction.
    EXPECT_GE(FramesUntil([&] {
      return hero->Animator()->GetInteger(VORN::Consts::ANIM_PARAM_HASH_ATTACKCOUNT) == comboUseCount;
    }, 30), 0);
    EXPECT_GE(FramesUntil([&] { return hero->CurState() == ePawnState::STATE_IDLE; }, 600), 0);
  }
}

TEST_F(pawn_replay_tree, ADeadHeroWaitsItsDeathClipAndASecondThenLeavesTheMap) {
  PlayerPawn* hero = Hero(340, {5, 0, 5});
  ASSERT_NE(hero, nullptr);
  Tick(3);
  record->SetHp(0);
  hero->SetState(ePawnState::STATE_DEAD);
  Tick();
  EXPECT_EQ(hero->CurAnimationType(), VORN::eCharacterAnimation::DEAD);
  EXPECT_TRUE(hero->IsDying());
  const float wait = hero->GetDeadAnimationLength() + 1.0f;
  const int gone = FramesUntil([&] { return zone.others.count(340) == 0; }, 600);
  ASSERT_GT(gone, 0);
  EXPECT_NEAR(gone / 60.0f, wait, 3.0f / 60.0f);
  EXPECT_EQ(dm->OtherPawnDatas().Find(340), nullptr) << "its record is dropped";
}

TEST(pawn_pet_rounding, TheDistanceIsTakenToOneDecimalHalvesToEven) {
  struct Case {
    float distance;
    double rounded;
    bool arrived;  // within the minimum distance of 1.5
  };
  for (const Case c : {Case{1.54f, 1.5, true}, Case{1.56f, 1.6, false}, Case{1.45f, 1.5, true},
                       Case{1.55f, 1.5, true}, Case{1.25f, 1.2, true}, Case{2.35f, 2.3, false}}) {
    SCOPED_TRACE(c.distance);
    EXPECT_DOUBLE_EQ(VORN::PetPawn::RoundedFollowDistance(c.distance), c.rounded);
    EXPECT_EQ(VORN::PetPawn::RoundedFollowDistance(c.distance) <= VORN::PetPawn::FOLLOW_MIN_DISTANCE, c.arrived);
  }
}

class pawn_pet_tree : public pawn_replay_tree {
 public:
  void SetUp() override {
    pawn_replay_tree::SetUp();
    owner = Hero(41, kOwner, kFamily);
    ASSERT_NE(owner, nullptr);
    owner->transform()->SetRotation(engine::Quaternion::identity());  // facing +z
    zone.familyPawns[kFamily] = 41;
    zone.leaderSpeed = 4.0f;
    factory->OnOtherPetUpdate(kFamily, 902);
    for (int i = 0; i < 30 && !zone.pets.count(kFamily); ++i) Tick();
    ASSERT_EQ(zone.pets.count(kFamily), 1u);
    pet = zone.pets[kFamily].Get();
    ASSERT_NE(pet, nullptr);
    ASSERT_NE(pet->gameObject()->GetComponent<engine::behavior::BehaviorTree>(), nullptr);
  }
  // `at` from the hero.
  void PlaceAndSettle(const Vector3& at, ePawnState state) {
    pet->transform()->SetPosition(kOwner + at);
    pet->SetState(state);
  }
  static constexpr uint64_t kFamily = 4100;
  static constexpr Vector3 kOwner{2, 0, 2};
  PlayerPawn* owner = nullptr;
  VORN::PetPawn* pet = nullptr;
};

TEST_F(pawn_pet_tree, FollowingDistanceStartsTheRunAndTheMinimumEndsIt) {
  // Strictly below 2.5 stays; 2.5 starts moving.
  PlaceAndSettle({0, 0, 2.49f}, ePawnState::STATE_IDLE);
  Tick(2);
  EXPECT_EQ(pet->CurState(), ePawnState::STATE_IDLE);
  PlaceAndSettle({0, 0, 2.5f}, ePawnState::STATE_IDLE);
  Tick();
  EXPECT_EQ(pet->CurState(), ePawnState::STATE_MOVE);
  // It runs towards its hero and stops once within 1.5 (rounded).
  PlaceAndSettle({0, 0, 6.0f}, ePawnState::STATE_MOVE);
  Tick();
  EXPECT_LT(pet->transform()->position().z - kOwner.z, 6.0f);
  EXPECT_EQ(pet->CurAnimation(), VORN::ePetAnimation::RUN);
  const int idle = FramesUntil([&] { return pet->CurState() == ePawnState::STATE_IDLE; }, 300);
  ASSERT_GT(idle, 0);
  const float d = pet->transform()->position().z - kOwner.z;
  EXPECT_LE(VORN::PetPawn::RoundedFollowDistance(d), 1.5);
  EXPECT_GT(d, 1.3f) << "stopped at the first step within reach";
}

TEST_F(pawn_pet_tree, BeyondTheMaximumItJumpsBehindItsHeroAtExactlyTheMaximumItRuns) {
  PlaceAndSettle({0, 0, 9.99f}, ePawnState::STATE_MOVE);
  Tick();
  const float ran = pet->transform()->position().z - kOwner.z;
  EXPECT_GT(ran, 9.5f) << "ran one step";
  EXPECT_LT(ran, 9.99f);
  PlaceAndSettle({0, 0, 10.5f}, ePawnState::STATE_MOVE);
  Tick();
  EXPECT_NEAR(pet->transform()->position().z, kOwner.z - 1.5f, 1e-3f) << "1.5 behind a hero facing +z";
  EXPECT_NEAR(pet->transform()->position().x, kOwner.x, 1e-3f);
}

TEST_F(pawn_pet_tree, APetWithoutAHeroCountsAsArrivedAndStaysIdle) {
  zone.familyPawns.erase(kFamily);
  PlaceAndSettle({0, 0, 30.0f}, ePawnState::STATE_IDLE);
  Tick(3);
  EXPECT_EQ(pet->CurState(), ePawnState::STATE_IDLE);
  PlaceAndSettle({0, 0, 30.0f}, ePawnState::STATE_MOVE);
  Tick();
  EXPECT_EQ(pet->transform()->position().z, kOwner.z + 30.0f) << "no jump without a target";
  EXPECT_EQ(pet->CurState(), ePawnState::STATE_MOVE);
}

TEST_F(pawn_pet_tree, TheIdleMotionComesEveryTenToTwentySeconds) {
  PlaceAndSettle({0, 0, 1.0f}, ePawnState::STATE_IDLE);
  Tick();
  const float first = pet->IdleMotionRotationTime();
  EXPECT_GE(first, 10.0f - 1.0f / 60.0f);
  EXPECT_LE(first, 20.0f);
  const int due = FramesUntil([&] { return pet->CurAnimation() == VORN::ePetAnimation::IDLE; }, 21 * 60);
  ASSERT_GT(due, 0);
  EXPECT_NEAR(due / 60.0f, first, 3.0f / 60.0f);
  EXPECT_TRUE(pet->IsReservationIdleMotion());
  // Once the idle clip plays the reservation is cleared.
  EXPECT_GE(FramesUntil([&] { return !pet->IsReservationIdleMotion(); }, 10), 0);
  EXPECT_TRUE(pet->IsPlayingIdleAnimation());
  // Playing the same animation again changes nothing.
  pet->PlayAnimation(VORN::ePetAnimation::IDLE);
  EXPECT_EQ(pet->CurAnimation(), VORN::ePetAnimation::IDLE);
}

}  // namespace
