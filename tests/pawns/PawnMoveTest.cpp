// Movement, facing, formation and position sending of the pawns, on the
// baked test meshes at 60 frames a second.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/NavMeshAgent.h"
#include "engine/Navigation.h"
#include "engine/Time.h"
#include "pawns/kinds/PlayerPawn.h"
#include "shell/UpdateManager.h"
#include "shell/events/EventRecords.h"
#include "state/cUserPawnData.h"
#include "tests/navmesh/NavTestSupport.h"
#include "tests/pawns/support/PawnTestSupport.h"

namespace {

using engine::Transform;
using engine::Vector3;
using VORN::ePawnState;
using VORN::eTeamSelectMode;
using VORN::PawnModel;
using VORN::PlayerPawn;

// Records each move batch that took a hero (the batch clears its flag).
class SendRecordingView final : public VORN::IStatePlayerPawn {
 public:
  explicit SendRecordingView(VORN::IStatePlayerPawn* inner, std::vector<float>* sends) : inner_(inner), sends_(sends) {}
  int64_t TableIndex() const override { return inner_->TableIndex(); }
  void CreateWeaponRefineEffect() override {}
  void ReturnWpnRefineEffect() override {}
  void ClearBackCostume(bool) override {}
  int32_t PawnId() const override { return inner_->PawnId(); }
  bool IsMoving() const override { return inner_->IsMoving(); }
  void SetMoving(bool moving) override {
    if (!moving) sends_->push_back(engine::Time::realtimeSinceStartup());
    inner_->SetMoving(moving);
  }
  bool IsDead() const override { return inner_->IsDead(); }
  Vector3 WorldPosition() const override { return inner_->WorldPosition(); }
  float RotationY() const override { return inner_->RotationY(); }
  float TotalMoveSpeed() const override { return inner_->TotalMoveSpeed(); }

 private:
  VORN::IStatePlayerPawn* inner_;
  std::vector<float>* sends_;
};

class pawn_move : public pawntest::PawnTest {
 public:
  void SetUp() override {
    // The steps are driven by hand here, not by the heroes' trees.
    withTrees = heroTrees;
    PawnTest::SetUp();
    navtest::PlaceMesh(mesh);
    Tick();
  }

  // A hero of the own party in `slot`, moving at `speed`, bound and set up
  // as the zone world sets it up.
  PlayerPawn* OwnHero(int32_t slot, int32_t pawnId, const Vector3& at, float speed = 3.0f) {
    auto record = std::make_shared<VORN::cUserPawnData>(9000 + pawnId, pawnId, 100, 500);
    record->SetHpMax(1000);
    record->SetPosition(at);
    record->SetTotalSpeedsForTests(speed, 1.0f, 1000.0f);
    dm->SetUserPawnData(slot, record);
    PlayerPawn* pawn = RentNow<PlayerPawn>(100);
    EXPECT_NE(pawn, nullptr);
    if (!pawn) return nullptr;
    pawn->gameObject()->AddComponent<engine::NavMeshAgent>();
    if (!formation) {
      formation = VORN::PawnFormation::CreatePawnFormation(&zone);
      formation->Setup();
    }
    pawn->ApplyPawnData(record);
    pawn->SetInfo(slot, formation);
    zone.SetUserPawn(slot, pawn);
    pawn->Init({});
    RecordSends();
    return pawn;
  }
  // An other player's hero bound from its record.
  PlayerPawn* OtherHero(int32_t pawnId, const Vector3& at, float speed = 3.0f) {
    auto record = Other(pawnId);
    record->SetPosition(at);
    record->SetTotalSpeedsForTests(speed, 1.0f, 1000.0f);
    PlayerPawn* pawn = RentNow<PlayerPawn>(100);
    EXPECT_NE(pawn, nullptr);
    if (!pawn) return nullptr;
    pawn->gameObject()->AddComponent<engine::NavMeshAgent>();
    pawn->InitPawn(record, nullptr);
    zone.AddOtherPawn(pawnId, pawn);
    return pawn;
  }
  void RecordSends() {
    views.clear();
    for (auto* v : zone.stateViews) views.push_back(std::make_unique<SendRecordingView>(v, &sends));
    zone.stateViews.clear();
    for (auto& v : views) zone.stateViews.push_back(v.get());
  }
  // One frame as the move tasks run it: the frame, then the move step and
  // the position publishing of each moving hero.
  void Step(std::initializer_list<PlayerPawn*> pawns) {
    Tick();
    for (PlayerPawn* p : pawns) {
      if (p->CurState() == ePawnState::STATE_MOVE && !p->IsLeader()) p->RefreshMoveDirection();
      p->SetMove(false);
      p->OnValueChange_Position();
    }
  }

  std::string mesh = "flat";
  bool heroTrees = false;
  VORN::PawnFormation* formation = nullptr;
  std::vector<float> sends;
  std::vector<std::unique_ptr<SendRecordingView>> views;
};

TEST_F(pawn_move, GetMoveDirectionAnswersByTheAgentTheMeshAndTheDestination) {
  PlayerPawn* pawn = OtherHero(301, {1, 0, 1});
  ASSERT_NE(pawn, nullptr);
  engine::NavMeshAgent* agent = pawn->Agent();
  ASSERT_NE(agent, nullptr);
  struct Case {
    const char* what;
    Vector3 at, destination;
    bool agentOn;
    Vector3 expected;
  } cases[] = {
      {"standing on the origin, which is on the mesh", {0, 0, 0}, {5, 0, 0}, true, {5, 0, 0}},
      {"no destination", {1, 0, 1}, {0, 0, 0}, true, {0, 0, 0}},
      {"agent off: the raw difference", {1, 0, 1}, {5, 0, -2}, false, {4, 0, -3}},
      {"off the mesh", {80, 0, 0}, {5, 0, 0}, true, {0, 0, 0}},
      {"a straight path's one segment", {1, 0, 1}, {6, 0, 1}, true, {5, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    agent->SetEnabled(false);
    pawn->transform()->SetPosition(c.at);
    agent->SetEnabled(c.agentOn);
    pawn->transform()->SetPosition(c.at);  // exactly there, whatever the agent's attachment did
    pawn->SetDestination(c.destination, false);
    engine::Time::AdvanceRealtime(1.0);  // a recalculation is due
    const Vector3 d = pawn->GetMoveDirection(agent, c.destination, false);
    EXPECT_NEAR(d.x, c.expected.x, 0.05f);
    EXPECT_EQ(d.y, 0.0f);
    EXPECT_NEAR(d.z, c.expected.z, 0.05f);
  }

  // A destination target destroyed: the stored position (zero) answers.
  engine::GameObject* target = engine::GameObject::Create("target");
  target->transform()->SetPosition({8, 0, 1});
  pawn->transform()->SetPosition({1, 0, 1});
  pawn->SetDestination(target->transform());
  pawn->RefreshMoveDirection();
  EXPECT_GT(pawn->MoveDirection().x, 1.0f);
  engine::Object::DestroyImmediate(target);
  engine::Time::AdvanceRealtime(1.0);
  pawn->RefreshMoveDirection();
  EXPECT_EQ(pawn->MoveDirection(), Vector3::zero());
}

class pawn_move_wall : public pawn_move {
 public:
  pawn_move_wall() { mesh = "wall"; }
};

TEST_F(pawn_move_wall, ThePathTurnsAroundTheWallAndIsRecalculatedOnlyWhenDue) {
  PlayerPawn* pawn = OtherHero(302, {0, 0, -5});
  ASSERT_NE(pawn, nullptr);
  const Vector3 goal{0, 0, 5};
  engine::Time::AdvanceRealtime(1.0);
  const Vector3 first = pawn->GetMoveDirection(pawn->Agent(), goal, false);
  // Not straight through the wall: towards one of its ends first.
  EXPECT_GT(std::abs(first.x), 5.0f);
  // Within the delay the old path answers even for another destination.
  const Vector3 again = pawn->GetMoveDirection(pawn->Agent(), {15, 0, -5}, false);
  EXPECT_EQ(again, first);
  EXPECT_TRUE(pawn->IsMove(goal));
  // One path answers every question: planned again by another (here along
  // the wall's near side), it gives the next direction within the delay too.
  EXPECT_TRUE(pawn->IsMove({15, 0, -5}));
  const Vector3 along = pawn->GetMoveDirection(pawn->Agent(), goal, false);
  EXPECT_NEAR(along.x, 15.0f, 0.05f);
  EXPECT_NEAR(along.z, 0.0f, 0.05f);
}

TEST_F(pawn_move, ReachabilityArrivalAndPathLength) {
  PlayerPawn* pawn = OtherHero(303, {1, 0, 1});
  ASSERT_NE(pawn, nullptr);
  // Where the mesh ends towards +x.
  engine::NavMeshHit edge;
  ASSERT_TRUE(engine::NavMesh::Raycast({40, 0, 0}, {60, 0, 0}, edge, engine::NavMesh::AllAreas));
  // The target is taken as it is: the path's last corner is then the mesh
  // point nearest to it.
  engine::NavMesh::SetSamplePositionHook([](const Vector3& p, float, int32_t) {
    engine::NavMeshHit h;
    h.position = p;
    h.hit = true;
    return std::optional<engine::NavMeshHit>(h);
  });
  EXPECT_TRUE(pawn->IsMove({edge.position.x + 0.9f, 0, 0})) << "0.9 m beyond the last corner";
  EXPECT_FALSE(pawn->IsMove({edge.position.x + 1.1f, 0, 0})) << "1.1 m: no path reaches it";
  engine::NavMesh::ResetHooks();

  struct Case {
    float offset;
    bool arrived;
  } arrivals[] = {{0.09f, true}, {0.1f, false}};
  const Vector3 ground = VORN::Extensions::ToSamplePosition(Vector3(1, 0, 1));
  for (const auto& c : arrivals) {
    SCOPED_TRACE(c.offset);
    pawn->transform()->SetPosition(ground);
    pawn->SetDestination(ground + Vector3(c.offset, 0, 0), true);
    EXPECT_EQ(pawn->IsDestinationArrival(), c.arrived);
    EXPECT_EQ(pawn->IsReturningToHuntStartPos(), !c.arrived) << "arrival clears the hunt return";
  }

  Vector3 far{1, 0, 11};
  float distance = 0;
  EXPECT_TRUE(pawn->GetDistancePostion(far, distance));
  EXPECT_NEAR(distance, 10.0f, 0.05f);
  Vector3 off{1, 3, 60};
  EXPECT_TRUE(pawn->GetDistancePostion(off, distance)) << "always true";
  EXPECT_LT(off.z, 50.0f) << "the caller's point is moved onto the mesh";
  const Vector3 line[] = {{0, 0, 0}, {3, 0, 4}, {3, 0, 0}};
  EXPECT_FLOAT_EQ(VORN::BasePawn::GetTotalDistance(line), 9.0f);
  EXPECT_FLOAT_EQ(VORN::BasePawn::GetTotalDistance(std::span<const Vector3>(line, 1)), 0.0f);
}

TEST_F(pawn_move, TimedTurnsSlerpAboutTheVerticalAxisAndCallBackOnce) {
  PlayerPawn* pawn = OtherHero(304, {1, 0, 1});
  ASSERT_NE(pawn, nullptr);
  pawn->transform()->SetRotation(engine::Quaternion::identity());
  int done = 0;
  pawn->LookAtTarget(Vector3(2, 0, 1), [&done] { ++done; });  // +x: 90 degrees
  Tick(6);  // 0.1 s: half way
  EXPECT_NEAR(pawn->transform()->eulerAngles().y, 45.0f, 0.5f);
  EXPECT_EQ(done, 0);
  Tick(6);
  EXPECT_NEAR(pawn->transform()->eulerAngles().y, 90.0f, 0.01f);
  EXPECT_EQ(done, 1);
  Tick(12);
  EXPECT_EQ(done, 1);
  // Standing on the point: at once, no turn.
  pawn->LookAtTarget(pawn->transform()->position(), [&done] { ++done; });
  EXPECT_EQ(done, 2);
  EXPECT_NEAR(VORN::CharacterPawn::GetLookAtDirection({0, 0, 0}, {1, 0, 0}), -90.0f, 1e-4f);

  // A pull: 0.15 s, a second one starts where the first left the pawn.
  pawn->transform()->SetPosition({1, 0, 1});
  pawn->SetDragged({1, 0, 5});
  Tick(4);
  const float halfway = pawn->transform()->position().z;
  EXPECT_GT(halfway, 1.5f);
  EXPECT_LT(halfway, 5.0f);
  pawn->SetDragged({5, 0, halfway});
  Tick(12);
  EXPECT_NEAR(pawn->transform()->position().x, 5.0f, 1e-4f);
  EXPECT_NEAR(pawn->transform()->position().z, halfway, 1e-4f);
}

// The turn steps only while its object is active, a turn started from a
// callback steps from the next frame, and a pawn destroyed mid-turn calls
// nothing back.
TEST_F(pawn_move, TurnsPauseWithTheirObjectChainFromTheirCallbackAndEndWithThePawn) {
  PlayerPawn* pawn = OtherHero(306, {1, 0, 1});
  ASSERT_NE(pawn, nullptr);
  pawn->transform()->SetRotation(engine::Quaternion::identity());
  int done = 0;
  pawn->LookAtTarget(90.0f, [&done] { ++done; });
  Tick(3);
  pawn->gameObject()->SetActive(false);
  Tick(20);
  EXPECT_NEAR(pawn->transform()->eulerAngles().y, 22.5f, 0.5f) << "no step while inactive";
  pawn->gameObject()->SetActive(true);
  pawn->transform()->SetRotation(engine::Quaternion::identity());
  pawn->LookAtTarget(90.0f, [pawn, &done] {
    ++done;
    pawn->LookAtTarget(0.0f, [&done] { done += 10; });
  });
  EXPECT_EQ(done, 1) << "the turn cut short calls back at once";
  Tick(12);
  EXPECT_NEAR(pawn->transform()->eulerAngles().y, 90.0f, 0.01f);
  EXPECT_EQ(done, 2);
  Tick(6);
  EXPECT_NEAR(pawn->transform()->eulerAngles().y, 45.0f, 0.5f) << "the chained turn from the next frame";
  Tick(6);
  EXPECT_NEAR(pawn->transform()->eulerAngles().y, 0.0f, 0.01f);
  EXPECT_EQ(done, 12);

  pawn->LookAtTarget(90.0f, [&done] { done += 100; });
  Tick(3);
  engine::Object::DestroyImmediate(pawn->gameObject());
  Tick(20);
  EXPECT_EQ(done, 12);
}

TEST_F(pawn_move, TheAnimationQueriesWithoutAModelAnswerNeutrally) {
  PlayerPawn* pawn = OtherHero(305, {1, 0, 1});
  ASSERT_NE(pawn, nullptr);
  ASSERT_NE(pawn->Model(), nullptr);
  EXPECT_FLOAT_EQ(pawn->GetAnimationLength("Attack_01_01"), 0.9f);
  EXPECT_FLOAT_EQ(pawn->GetAnimationFirstHitEventSec("Attack_01_01"), 0.4f);
  EXPECT_FLOAT_EQ(pawn->GetAnimationEventLength("Attack_01_01", "Footstep"), 0.6f);
  EXPECT_TRUE(pawn->HasAnimationEvent("Attack_01_01", "TargetHit"));
  EXPECT_FALSE(pawn->HasAnimationEvent("Attack_02_01", "TargetHit"));

  // Attack speed 1.0 s: the window is 0.72 s; a 0.9 s clip plays at 1.25
  // and the next attack may start at once. A hero takes the first clip for
  // a count outside 1..3. With 2.0 s the clip plays at 1 and the next
  // attack waits the 1.72 s window.
  struct Speed {
    float attackSpeed;
    int32_t count;
    float expected;
    bool nextAtOnce;
  } speeds[] = {{1.0f, 1, 1.25f, true}, {2.0f, 1, 1.0f, false}, {1.0f, 0, 1.25f, true},
                {1.0f, 4, 1.25f, true}, {0.28f, 1, 1.0f, true}};
  for (const auto& s : speeds) {
    SCOPED_TRACE(s.attackSpeed);
    pawn->PawnData()->SetTotalSpeedsForTests(3.0f, s.attackSpeed, 1000.0f);
    EXPECT_NEAR(pawn->GetCalBasicAttackAnimationSpeed(s.count), s.expected, 1e-5f);
    EXPECT_EQ(pawn->IsNextAttackPossible(), s.nextAtOnce);
  }
  pawn->PawnData()->SetTotalSpeedsForTests(3.0f, 2.0f, 1000.0f);
  pawn->GetCalBasicAttackAnimationSpeed(1);
  Tick(102);
  EXPECT_FALSE(pawn->IsNextAttackPossible());
  Tick(2);
  EXPECT_TRUE(pawn->IsNextAttackPossible()) << "after 1.72 s";
  pawn->PawnData()->SetTotalSpeedsForTests(3.0f, 1.0f, 1000.0f);
  EXPECT_FLOAT_EQ(pawn->GetSkillSpeed(2.0f, 1.0f), 2.0f);
  EXPECT_FLOAT_EQ(pawn->GetSkillSpeed(2.0f, 0.0f), 1.0f) << "a casting time of 0";

  PawnField::Tick();
  engine::GameObject* bare = engine::GameObject::Create("bare");
  auto* lone = bare->AddComponent<PlayerPawn>();
  EXPECT_EQ(lone->GetCurrAnimationName(), "");
  EXPECT_EQ(lone->GetCurrAnimationEvents(), nullptr);
  EXPECT_EQ(lone->GetAnimationClip("Attack_01_01"), nullptr);
  EXPECT_EQ(lone->GetAnimationLength("Attack_01_01"), 0.0f);
  EXPECT_EQ(lone->GetDeadAnimationLength(), 0.0f);
  EXPECT_EQ(lone->GetAnimationFirstHitEventSec("Attack_01_01"), 0.0f);
  EXPECT_FALSE(lone->HasAnimationEvent("Attack_01_01", "TargetHit"));
  EXPECT_FALSE(lone->IsAnimationEmpty("Attack_01_01"));
  EXPECT_FALSE(lone->IsPlayingBattleAnimation());
  EXPECT_FLOAT_EQ(lone->GetAttackSpeed(), 1.0f);
  EXPECT_FLOAT_EQ(lone->GetSkillSpeed(2.0f, 1000.0f), 1.0f);
  lone->PlayStand();
  lone->StopAnimation();
  lone->CancelKnockBack();
}

// The state value lives inside the pawn: a stream taken from it before the
// pawn is destroyed subscribes to nothing afterwards, and touches nothing.
TEST_F(pawn_move, AStateStreamTakenBeforeItsPawnIsDestroyedSubscribesToNothing) {
  PlayerPawn* pawn = OtherHero(306, {1, 0, 1});
  ASSERT_NE(pawn, nullptr);
  pawn->SetState(ePawnState::STATE_MOVE);
  std::vector<ePawnState> seen;
  auto live = pawn->CurStateAsObservable().Subscribe([&seen](const ePawnState& s) { seen.push_back(s); });
  EXPECT_EQ(seen, std::vector<ePawnState>{ePawnState::STATE_MOVE}) << "the current state first";
  auto taken = pawn->CurStateAsObservable();
  engine::Object::DestroyImmediate(pawn->gameObject());
  seen.clear();
  auto after = taken.Subscribe([&seen](const ePawnState& s) { seen.push_back(s); });
  EXPECT_TRUE(seen.empty());
  after.Dispose();
  live.Dispose();
}

TEST_F(pawn_move, FormationSlotsSpreadAndRefresh) {
  struct Slot {
    int32_t slot, leader, index;
  } slots[] = {{1, 0, 0}, {2, 0, 1}, {0, 1, 0}, {2, 1, 1}, {0, 2, 0}, {1, 2, 1}};
  for (const auto& s : slots)
    EXPECT_EQ(VORN::PawnFormation::FollowerIndex(s.slot, s.leader), s.index) << s.slot << " under " << s.leader;

  VORN::PawnFormation* f = VORN::PawnFormation::CreatePawnFormation(&zone);
  f->Setup();
  EXPECT_NEAR(f->Deg(), 21.0375f, 1e-3f);
  engine::GameObject* leader = engine::GameObject::Create("leader");
  leader->transform()->SetPosition({10, 0, 10});
  engine::GameObject* a = engine::GameObject::Create("a");
  engine::GameObject* b = engine::GameObject::Create("b");
  a->transform()->SetPosition({20, 0, 20});
  b->transform()->SetPosition({20, 0, 20});
  f->SetLeader(leader->transform());
  f->SetFollower(a->transform(), 1, 0);
  f->SetFollower(b->transform(), 2, 0);
  // While moving in an all-select mode: 0.5 ahead, 60 degrees off the facing.
  f->RefreshMovingFormationPos();
  const float s60 = std::sin(60.0f * 0.017453292f) * 0.5f, c60 = std::cos(60.0f * 0.017453292f) * 0.5f;
  EXPECT_NEAR(f->FollowerDest(0)->position().x, 10 - s60, 1e-4f);
  EXPECT_NEAR(f->FollowerDest(0)->position().z, 10 + c60, 1e-4f);
  EXPECT_NEAR(f->FollowerDest(1)->position().x, 10 + s60, 1e-4f);
  // Stopped: 1 behind at about 21.04 degrees from straight back.
  f->SetForceFormationPos();
  const Vector3 left = f->FollowerDest(0)->position() - Vector3(10, 0, 10);
  EXPECT_NEAR(left.magnitude(), 1.0f, 1e-4f);
  EXPECT_NEAR(std::atan2(-left.x, -left.z) * 57.29578f, 21.0375f, 1e-2f);
  // A single-select mode without system values: distance and spread 0;
  // forcing does nothing there.
  zone.selectMode.SetValue(eTeamSelectMode::SINGLE_SELECT);
  EXPECT_EQ(f->Distance(), 0.0f);
  EXPECT_EQ(f->Deg(), 0.0f);
  const Vector3 before = f->FollowerDest(1)->position();
  f->SetForceFormationPos();
  EXPECT_EQ(f->FollowerDest(1)->position(), before);
}

// A formation made for one world reads that world's mode and leader state
// for its life, even while another world is the current one.
TEST_F(pawn_move, TheFormationBindsToTheWorldThatMadeIt) {
  pawntest::FakePawnZone current;
  current.selectMode.SetValue(eTeamSelectMode::SINGLE_SELECT);
  zone.selectMode.SetValue(eTeamSelectMode::ALL_SELECT);
  VORN::PawnFormation* f = VORN::PawnFormation::CreatePawnFormation(&zone);
  pawnWorld.zone = &current;
  f->Setup();
  EXPECT_EQ(f->World(), static_cast<VORN::IPawnZoneWorld*>(&zone));
  EXPECT_EQ(f->transform()->parent(), zone.tmCharRoot_TeamPC());
  EXPECT_EQ(f->CurTeamSelectMode(), eTeamSelectMode::ALL_SELECT);
  EXPECT_EQ(f->Distance(), 1.0f);
  current.selectMode.SetValue(eTeamSelectMode::SINGLE_SELECT_HOLDING);
  EXPECT_EQ(f->CurTeamSelectMode(), eTeamSelectMode::ALL_SELECT) << "another world's mode";
  zone.selectMode.SetValue(eTeamSelectMode::SINGLE_SELECT);
  EXPECT_EQ(f->CurTeamSelectMode(), eTeamSelectMode::SINGLE_SELECT);
  pawnWorld.zone = &zone;
}

TEST_F(pawn_move, TheLeaderAcceleratesUnderThePadAndFollowersTakeTheirPoints) {
  PlayerPawn* leader = OwnHero(0, 61, {1, 0, 1}, 3.0f);
  PlayerPawn* left = OwnHero(1, 62, {0, 0, 0.5f}, 3.0f);
  PlayerPawn* right = OwnHero(2, 63, {2, 0, 0.5f}, 3.0f);
  ASSERT_TRUE(leader && left && right);
  ASSERT_TRUE(leader->IsLeader());
  leader->transform()->SetRotation(engine::Quaternion::Euler(0, 90, 0));
  // 2 s of pad (1, 0) at 60 frames: 12 units/s² from 1.4 up to 1.5 x 3.
  sends.clear();
  const float start = leader->transform()->position().x;
  bus->OnInputCharacterMove({1.0f, 0.0f});
  EXPECT_EQ(leader->CurState(), ePawnState::STATE_MOVE);
  EXPECT_EQ(leader->PadMagnitude(), 1.0f);
  const float t0 = engine::Time::realtimeSinceStartup();
  float expected = start, speed = 1.4f;
  for (int frame = 0; frame < 120; ++frame) {
    speed = std::min(speed + kDt * 12.0f, 4.5f);
    expected += speed * kDt;
    Step({leader});
  }
  EXPECT_NEAR(leader->transform()->position().x, expected, 1e-3f);
  EXPECT_FLOAT_EQ(leader->CurSpeed(), 4.5f);
  // Stop with a position change still unsent, as a pad released between
  // two sends leaves it.
  for (int frame = 0; frame < 6 && !leader->IsMoving(); ++frame) Step({leader});
  ASSERT_TRUE(leader->IsMoving());
  EXPECT_FLOAT_EQ(zone.leaderSpeed, 4.5f);
  // At most one batch every 0.1 s.
  ASSERT_GE(sends.size(), 18u);
  for (size_t i = 1; i < sends.size(); ++i) EXPECT_GE(sends[i] - sends[i - 1], 0.1f - 1e-4f);
  EXPECT_LE(static_cast<float>(sends.size()), (engine::Time::realtimeSinceStartup() - t0) * 10.0f + 1.0f);

  // Released: straight back to the floor speed; one trailing send after 1 s.
  bus->OnInputCharacterMove({0.0f, 0.0f});
  EXPECT_FLOAT_EQ(leader->CurSpeed(), 1.4f);
  EXPECT_EQ(leader->CurState(), ePawnState::STATE_IDLE);
  const size_t before = sends.size();
  const float stoppedAt = engine::Time::realtimeSinceStartup();
  for (int frame = 0; frame < 90; ++frame) Tick();
  ASSERT_EQ(sends.size(), before + 1) << "the trailing send";
  EXPECT_NEAR(sends.back() - stoppedAt, 1.0f, 2 * kDt);
  // The stopped leader forces the followers' points 1 behind it.
  const Vector3 l = leader->transform()->position();
  EXPECT_NEAR((formation->FollowerDest(0)->position() - l).magnitude(), 1.0f, 1e-4f);
  EXPECT_NEAR((formation->FollowerDest(1)->position() - l).magnitude(), 1.0f, 1e-4f);
  // Followers walk onto them.
  zone.followLimit = 0.0f;
  left->SetDestinationToFormation(false);
  right->SetDestinationToFormation(false);
  left->SetState(ePawnState::STATE_MOVE);
  right->SetState(ePawnState::STATE_MOVE);
  for (int frame = 0; frame < 600 && !(left->IsDestinationArrival() && right->IsDestinationArrival()); ++frame)
    Step({left, right});
  EXPECT_LT((left->transform()->position() - formation->FollowerDest(0)->position()).magnitude(), 0.1f);
  EXPECT_LT((right->transform()->position() - formation->FollowerDest(1)->position()).magnitude(), 0.1f);
}

// The same walk with the heroes' own trees: nothing moves the followers by hand.
class pawn_follow : public pawn_move {
 public:
  pawn_follow() { heroTrees = true; }
};

TEST_F(pawn_follow, TheFollowersOfALeaderWalkingByPadTakeTheirPointsAndStandWhenItStops) {
  windows.open.insert("UIPanel_RunMain");
  PlayerPawn* leader = OwnHero(0, 61, {1, 0, 1}, 3.0f);
  PlayerPawn* left = OwnHero(1, 62, {0.5f, 0, 0.5f}, 3.0f);
  PlayerPawn* right = OwnHero(2, 63, {2, 0, 0.5f}, 3.0f);
  ASSERT_TRUE(leader && left && right);
  dm->SetLeaderUid(9061);
  leader->transform()->SetRotation(engine::Quaternion::Euler(0, 90, 0));
  Tick(5);
  for (PlayerPawn* p : {leader, left, right}) EXPECT_EQ(p->CurState(), ePawnState::STATE_IDLE);
  const float leftStart = left->transform()->position().x, rightStart = right->transform()->position().x;
  bus->OnInputCharacterMove({1.0f, 0.0f});
  bool leftMoved = false, rightMoved = false;
  for (int frame = 0; frame < 120; ++frame) {
    Tick();
    leftMoved |= left->CurState() == ePawnState::STATE_MOVE;
    rightMoved |= right->CurState() == ePawnState::STATE_MOVE;
  }
  EXPECT_TRUE(leftMoved && rightMoved) << "the followers gather to the walking leader";
  EXPECT_GT(leader->transform()->position().x, 5.0f) << "the leader walked by its tree";
  EXPECT_GT(left->transform()->position().x, leftStart + 1.5f);
  EXPECT_GT(right->transform()->position().x, rightStart + 1.5f);
  // Released: the points go 1 behind the leader, the followers walk onto
  // them and stand.
  bus->OnInputCharacterMove({0.0f, 0.0f});
  for (int frame = 0; frame < 600 && !(left->CurState() == ePawnState::STATE_IDLE &&
                                       right->CurState() == ePawnState::STATE_IDLE && left->IsDestinationArrival() &&
                                       right->IsDestinationArrival());
       ++frame)
    Tick();
  EXPECT_EQ(left->CurState(), ePawnState::STATE_IDLE);
  EXPECT_EQ(right->CurState(), ePawnState::STATE_IDLE);
  const Vector3 l = leader->transform()->position();
  EXPECT_NEAR((formation->FollowerDest(0)->position() - l).magnitude(), 1.0f, 1e-4f);
  EXPECT_LT((left->transform()->position() - formation->FollowerDest(0)->position()).magnitude(), 0.1f);
  EXPECT_LT((right->transform()->position() - formation->FollowerDest(1)->position()).magnitude(), 0.1f);
  // Standing at their points while the leader stands, they stay idle.
  Tick(30);
  EXPECT_EQ(left->CurState(), ePawnState::STATE_IDLE);
  EXPECT_EQ(right->CurState(), ePawnState::STATE_IDLE);
}

// An own hero's place reaches its data on the walkable ground, with its facing.
TEST_F(pawn_move, AnOwnHerosPlaceReachesItsDataOnTheWalkableGround) {
  PlayerPawn* leader = OwnHero(0, 61, {1, 0, 1});
  ASSERT_NE(leader, nullptr);
  leader->transform()->SetPosition({2, 3, 1});  // above the flat mesh
  leader->transform()->SetRotation(engine::Quaternion::Euler(0, 90, 0));
  leader->OnValueChange_Position();
  const auto& data = dm->UserPawnDatas()[0];
  EXPECT_NEAR(data->Position().x, 2.0f, 1e-3f);
  EXPECT_NEAR(data->Position().z, 1.0f, 1e-3f);
  EXPECT_NEAR(data->Position().y, 0.0f, 0.15f) << "the flat mesh's surface, not 3 above it";
  EXPECT_NEAR(data->Direction(), 90.0f, 1e-3f);
}

TEST_F(pawn_move, TwoChangesFiftyMillisecondsApartSendTheFirstThenTheTrailingCall) {
  PlayerPawn* leader = OwnHero(0, 61, {1, 0, 1});
  ASSERT_NE(leader, nullptr);
  // A delayed call of the pawn's own (an attack effect's dependant).
  int dependant = 0;
  VORN::UpdateManager::OnDelayCall(leader->gameObject(), 0.5f, [&dependant] { ++dependant; });
  // And a real one: an attack effect whose template starts another 0.5 s in.
  pawntest::TestFx::Deps()["FX_Attack_Owner"] = {
      {VORN::eFxDependanceType::TOGETHER, "FX_Attack_Part", 0.5f, false, false}};
  leader->PlayAttackFx("FX_Attack_Owner", 1.0f, 0.0f, 0.0f, VORN::eFxType::NONE, true, Vector3::zero(),
                       engine::Quaternion::identity(), 0);
  Tick(12);
  sends.clear();
  auto move = [&](float x) {
    leader->transform()->SetPosition({x, 0, 1});
    leader->SetIsMoving(true);
    leader->OnValueChange_Position();
  };
  move(2.0f);
  ASSERT_EQ(sends.size(), 1u) << "the first is sent";
  Tick(3);  // 50 ms
  move(2.5f);
  EXPECT_EQ(sends.size(), 1u) << "the second is dropped by the 0.1 s limit";
  EXPECT_TRUE(leader->IsMoving());
  move(2.5f);  // no exact change: nothing
  Tick(57);
  EXPECT_EQ(sends.size(), 1u);
  Tick(4);
  ASSERT_EQ(sends.size(), 2u) << "then sent by the trailing call";
  EXPECT_EQ(dependant, 1) << "the sends left the pawn's other delayed call alone";
  bool partPlays = false;
  for (auto* fx : engine::Object::FindObjectsOfType<pawntest::TestFx>(false))
    partPlays = partPlays || (fx->FxName() == "FX_Attack_Part" && fx->IsRented() && fx->plays == 1);
  EXPECT_TRUE(partPlays) << "the attack effect's delayed dependant survived the sends";
  EXPECT_FALSE(leader->IsMoving());
}

TEST_F(pawn_move, PadSprintAndFollowerSpeeds) {
  PlayerPawn* leader = OwnHero(0, 61, {1, 0, 1}, 3.0f);
  PlayerPawn* follower = OwnHero(1, 62, {1, 0, 10}, 3.0f);
  ASSERT_TRUE(leader && follower);
  leader->transform()->SetRotation(engine::Quaternion::identity());
  // (0.5, 0.5): squared length 0.5, so half the current speed.
  bus->OnInputCharacterMove({0.5f, 0.5f});
  EXPECT_FLOAT_EQ(leader->PadMagnitude(), 0.5f);
  Tick();
  const Vector3 from = leader->transform()->position();
  const float v = leader->CurSpeedValue();
  leader->SetMove(false);
  EXPECT_NEAR((leader->transform()->position() - from).magnitude(), v * 0.5f * kDt, 1e-5f);
  EXPECT_FLOAT_EQ(leader->TotalMoveSpeed(), v * 0.5f);

  EXPECT_FLOAT_EQ(leader->GetMaxSpeedValue(3.0f), 4.5f) << "the field's sprint factor";
  dm->SetCurMapAreaType(VORN::eNetAreaType::ZONE_CITY);
  EXPECT_FLOAT_EQ(leader->GetMaxSpeedValue(3.0f), 7.0f) << "the town's sprint speed, whatever the pawn's";
  dm->SetCurMapAreaType(VORN::eNetAreaType::ZONE_FIELD);

  // A far follower of a moving leader takes the leader's speed at once...
  zone.followLimit = 1.0f;
  zone.leaderLimit = 5.0f;
  zone.leaderSpeed = 4.2f;
  Tick();
  EXPECT_TRUE(follower->IsFollowing());
  EXPECT_FLOAT_EQ(follower->CurSpeedValue(), zone.leaderSpeed);
  // ...in fight mode it accelerates instead.
  follower->SetIsFightMode(true);
  const float was = follower->CurSpeedValue();
  zone.leaderSpeed = 9.0f;
  Tick();
  EXPECT_NEAR(follower->CurSpeedValue(), std::min(was + 12.0f * kDt, 4.5f), 1e-5f);
  // Not following: it slows at 8 units/s² down to the floor.
  follower->SetIsFightMode(false);
  zone.followLimit = 1e9f;
  const float fast = follower->CurSpeedValue();
  ASSERT_GT(fast - 8.0f * kDt, 1.4f);
  Tick();
  EXPECT_NEAR(follower->CurSpeedValue(), fast - 8.0f * kDt, 1e-4f);
  Tick(60);
  EXPECT_FLOAT_EQ(follower->CurSpeedValue(), 1.4f);
}

TEST_F(pawn_move, HoldingAnchorsFollowTheSelectMode) {
  PlayerPawn* leader = OwnHero(0, 61, {1, 0, 1});
  PlayerPawn* follower = OwnHero(1, 62, {3, 0, 1});
  ASSERT_TRUE(leader && follower);
  zone.selectMode.SetValue(eTeamSelectMode::SINGLE_SELECT_HOLDING);
  EXPECT_EQ(leader->HoldingHuntStartPos(), leader->transform()->position());
  EXPECT_EQ(follower->HoldingHuntStartPos(), follower->transform()->position());
  EXPECT_FALSE(follower->IsForceGathering());
  leader->transform()->SetPosition({5, 0, 5});
  follower->transform()->SetPosition({6, 0, 6});
  zone.selectMode.SetValue(eTeamSelectMode::ALL_SELECT_HOLDING);
  EXPECT_EQ(leader->HoldingHuntStartPos(), Vector3(5, 0, 5));
  EXPECT_EQ(follower->HoldingHuntStartPos(), Vector3(3, follower->HoldingHuntStartPos().y, 1)) << "kept";
  EXPECT_TRUE(follower->IsForceGathering());
  zone.selectMode.SetValue(eTeamSelectMode::ALL_SELECT);
  EXPECT_EQ(leader->HoldingHuntStartPos(), Vector3::zero());
  EXPECT_EQ(follower->HoldingHuntStartPos(), Vector3::zero());
}

TEST_F(pawn_move, RootMotionIsFollowedByOwnHeroesAndFarTargetsOnly) {
  PlayerPawn* other = OtherHero(306, {1, 0, 1});
  PlayerPawn* target = OtherHero(307, {1, 0, 3});
  PlayerPawn* own = OwnHero(0, 61, {10, 0, 1});
  ASSERT_TRUE(other && target && own);
  Tick(5);  // the first-run steps subscribe the root-motion step
  struct Case {
    const char* what;
    PlayerPawn* pawn;
    float targetDistance;
    bool follows;
  } cases[] = {
      {"other, target 2 away", other, 2.0f, false},
      {"other, target 2.5 away", other, 2.5f, false},
      {"other, target 3 away", other, 3.0f, true},
      {"own, target 2 away", own, 2.0f, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Vector3 at = c.pawn->transform()->position();
    target->transform()->SetPosition(at + Vector3(0, 0, c.targetDistance));
    c.pawn->SetInteractionTargetId(target->PawnId());
    c.pawn->Model()->transform()->SetLocalPosition({0.3f, 0, 0});
    Tick();
    EXPECT_NEAR(c.pawn->transform()->position().x, at.x + (c.follows ? 0.3f : 0.0f), 1e-4f);
    EXPECT_EQ(c.pawn->Model()->transform()->localPosition(), Vector3::zero());
    c.pawn->transform()->SetPosition(at);
  }
}

// The root-motion step settles while the model stays in place and wakes on
// whatever brings a displacement back to it: a move of the model (by any
// setter), the model bound again.
TEST_F(pawn_move, SettledRootMotionWakesOnEveryChangeItReads) {
  PlayerPawn* other = OtherHero(310, {1, 0, 1});
  ASSERT_TRUE(other && other->Model());
  Tick(5);
  Transform* model = other->Model()->transform();
  PawnModel* bound = other->Model();
  struct Case {
    const char* what;
    // Displaces the model while the step cannot follow it (or at once),
    // ticking so that the step looks and settles; then lets it follow.
    void (*hide)(PlayerPawn*, Transform*, PawnModel*);
    void (*reveal)(PlayerPawn*, Transform*, PawnModel*);
  } cases[] = {
      {"model moved", [](PlayerPawn*, Transform*, PawnModel*) {},
       [](PlayerPawn*, Transform* m, PawnModel*) {
         m->SetLocalPosition({0.3f, 0, 0});
       }},
      {"model placed and turned", [](PlayerPawn*, Transform*, PawnModel*) {},
       [](PlayerPawn*, Transform* m, PawnModel*) {
         m->SetPositionAndRotation(m->parent()->TransformPoint({0.3f, 0, 0}), m->rotation());
       }},
      {"bound again",
       [](PlayerPawn* p, Transform* m, PawnModel*) {
         p->SetupModel(nullptr);
         m->SetLocalPosition({0.3f, 0, 0});
       },
       [](PlayerPawn* p, Transform*, PawnModel* b) { p->SetupModel(b); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Vector3 at = other->transform()->position();
    c.hide(other, model, bound);
    Tick(3);
    EXPECT_EQ(other->transform()->position(), at) << "not followed yet";
    c.reveal(other, model, bound);
    Tick();
    EXPECT_NEAR(other->transform()->position().x, at.x + 0.3f, 1e-4f);
    EXPECT_EQ(model->localPosition(), Vector3::zero());
    Tick(3);
  }
}

TEST_F(pawn_move, RoutedMovesReachOnlyTheirPawnAndFarOnesDisappear) {
  PlayerPawn* leader = OwnHero(0, 61, {1, 0, 1});
  PlayerPawn* a = OtherHero(308, {5, 0, 5});
  PlayerPawn* b = OtherHero(309, {6, 0, 5});
  ASSERT_TRUE(leader && a && b);
  bus->OnOtherCharacterMoveEvent(308, {9, 0, 9}, 0.0f, 3.0f, nullptr);
  EXPECT_EQ(a->CurState(), ePawnState::STATE_MOVE);
  EXPECT_EQ(a->DestinationPosition(), Vector3(9, 0, 9));
  EXPECT_NE(b->CurState(), ePawnState::STATE_MOVE);
  // Not a number: dropped, logged once for the pawn.
  engine::LogCapture log;
  const float nan = std::nanf("");
  bus->OnOtherCharacterMoveEvent(309, {nan, 0, 0}, 0.0f, 3.0f, nullptr);
  bus->OnOtherCharacterMoveEvent(309, {0, nan, 0}, 0.0f, 3.0f, nullptr);
  bus->OnCharacterFarAwayEvent(309, {0, 0, nan}, 0.0f);
  EXPECT_EQ(log.Count(engine::LogType::Error, "not a number"), 1u);
  EXPECT_NE(b->CurState(), ePawnState::STATE_MOVE);
  bus->OnCharacterFarAwayEvent(309, {20, 0, 20}, 90.0f);
  EXPECT_NEAR(b->transform()->position().x, 20.0f, 1e-3f);

  // 6 x the sector size from the leader: gone within 500 ms; size 0: off.
  dm->SetCurMapSectorSizeForTests(0);
  a->transform()->SetPosition({1, 0, 40});
  Tick(40);
  EXPECT_TRUE(zone.others.count(308));
  dm->SetCurMapSectorSizeForTests(6);
  for (int frame = 0; frame < 31 && zone.others.count(308); ++frame) Tick();
  EXPECT_FALSE(zone.others.count(308));
  EXPECT_TRUE(zone.others.count(309)) << "27 from the leader";
  EXPECT_EQ(factory->RoutedPawn(308), nullptr) << "the reset dropped its route";
  EXPECT_FALSE(a->HasFarAwayCheck());
}

// The facing a step turns towards is kept from one step to the next: each
// turn, through repeated, reversed, crossed and returning directions, is
// still bit for bit the one the step's own offset gives.
TEST_F(pawn_move, EachStepTurnsByItsOwnOffsetWhateverTheLastDirection) {
  PlayerPawn* pawn = OtherHero(311, {0, 0, 0});
  ASSERT_NE(pawn, nullptr);
  const Vector3 legs[] = {{6, 0, 0}, {6, 0, 0}, {-6, 0, 0}, {0, 0, 6}, {4, 0, 4}, {6, 0, 0}, {0, 0, -6}};
  auto bits = [](const engine::Quaternion& q) {
    return std::array<uint32_t, 4>{std::bit_cast<uint32_t>(q.x), std::bit_cast<uint32_t>(q.y),
                                   std::bit_cast<uint32_t>(q.z), std::bit_cast<uint32_t>(q.w)};
  };
  int turns = 0;
  for (size_t leg = 0; leg < std::size(legs); ++leg) {
    pawn->GotoPosition(pawn->transform()->position() + legs[leg]);
    for (int frame = 0; frame < 8; ++frame) {
      SCOPED_TRACE(testing::Message() << "leg " << leg << ", frame " << frame);
      const Vector3 from = pawn->transform()->position();
      const engine::Quaternion facing = pawn->transform()->rotation();
      Step({pawn});
      Vector3 offset = pawn->transform()->position() - from;
      offset.y = 0.0f;
      if (offset.sqrMagnitude() == 0.0f) continue;
      const engine::Quaternion expected =
          engine::Quaternion::Slerp(facing, engine::Quaternion::LookRotation(offset, Vector3::up()), 0.2f);
      EXPECT_EQ(bits(pawn->transform()->rotation()), bits(expected));
      ++turns;
    }
  }
  EXPECT_GT(turns, 40) << "the steps walked";
}

TEST_F(pawn_move, TheNamePlateIsAskedForAgainEveryThirtyFramesUntilShown) {
  int asked = 0;
  auto sub = VORN::EventManager::OnEventAsObservable<VORN::cFloatingCharacterInfoEvent>(
                 VORN::eEventType::FLOATING_CHARACTER_INFO)
                 .Subscribe([&asked](const std::shared_ptr<VORN::cFloatingCharacterInfoEvent>&) { ++asked; });
  PlayerPawn* pawn = OtherHero(310, {5, 0, 5});
  ASSERT_NE(pawn, nullptr);
  EXPECT_EQ(asked, 1);
  Tick(30);
  EXPECT_EQ(asked, 2);
  floating.plates.insert(310);
  Tick(30);
  EXPECT_EQ(asked, 2);
  EXPECT_FALSE(pawn->HasNamePlateRetry());
  sub.Dispose();
}

// An other player's retry shares the frame step that copies its speed: the
// requests still come in the order the pawns were bound, each stops on its
// own plate, and the speeds are copied on after every retry has stopped.
TEST_F(pawn_move, OtherPlayersAskForTheirPlatesInTurnAndKeepTheirSpeedsAfter) {
  std::vector<int32_t> asked;
  auto sub = VORN::EventManager::OnEventAsObservable<VORN::cFloatingCharacterInfoEvent>(
                 VORN::eEventType::FLOATING_CHARACTER_INFO)
                 .Subscribe([&asked](const std::shared_ptr<VORN::cFloatingCharacterInfoEvent>& e) {
                   asked.push_back(e->_pawn ? e->_pawn->PawnId() : -1);
                 });
  PlayerPawn* a = OtherHero(312, {5, 0, 5}, 2.0f);
  PlayerPawn* b = OtherHero(313, {6, 0, 5}, 2.5f);
  PlayerPawn* c = OtherHero(314, {7, 0, 5}, 3.5f);
  ASSERT_TRUE(a && b && c);
  struct Round {
    const char* what;
    int32_t shown;  // the plate that appears before the round (0: none)
    std::vector<int32_t> asked;
  } rounds[] = {
      {"none shown", 0, {312, 313, 314}},
      {"the second shown", 313, {312, 314}},
      {"the first shown", 312, {314}},
      {"all shown", 314, {}},
  };
  Tick(30);  // to the next retry frame
  for (const Round& r : rounds) {
    SCOPED_TRACE(r.what);
    if (r.shown) floating.plates.insert(r.shown);
    asked.clear();
    Tick(30);
    EXPECT_EQ(asked, r.asked);
    for (PlayerPawn* p : {a, b, c})
      EXPECT_EQ(p->HasNamePlateRetry(), !floating.plates.count(p->PawnId())) << p->PawnId();
  }
  for (auto [pawn, speed] : {std::pair{a, 4.0f}, std::pair{b, 1.5f}, std::pair{c, 5.0f}})
    pawn->PawnData()->SetTotalSpeedsForTests(speed, 1.0f, 1000.0f);
  Tick();
  EXPECT_FLOAT_EQ(a->CurSpeedValue(), 4.0f);
  EXPECT_FLOAT_EQ(b->CurSpeedValue(), 1.5f);
  EXPECT_FLOAT_EQ(c->CurSpeedValue(), 5.0f);
  sub.Dispose();
}

// An other player's frame steps (the speed copy with its plate retry, the
// fight-mode clock) pass over a pawn whose object is inactive and take it up
// again once it is active; the others' go on meanwhile, in their order.
TEST_F(pawn_move, AnInactiveOtherPlayerMissesItsFrameStepsUntilActiveAgain) {
  std::vector<int32_t> asked;
  auto sub = VORN::EventManager::OnEventAsObservable<VORN::cFloatingCharacterInfoEvent>(
                 VORN::eEventType::FLOATING_CHARACTER_INFO)
                 .Subscribe([&asked](const std::shared_ptr<VORN::cFloatingCharacterInfoEvent>& e) {
                   asked.push_back(e->_pawn ? e->_pawn->PawnId() : -1);
                 });
  PlayerPawn* a = OtherHero(315, {5, 0, 5}, 2.0f);
  PlayerPawn* b = OtherHero(316, {6, 0, 5}, 2.5f);
  PlayerPawn* c = OtherHero(317, {7, 0, 5}, 3.5f);
  ASSERT_TRUE(a && b && c);
  Tick(30);  // started, and at the next retry frame
  for (PlayerPawn* p : {a, b, c}) {
    p->SetIsFightMode(true);
    p->SetFightTime(0.0f);
  }
  for (auto [pawn, speed] : {std::pair{a, 4.0f}, std::pair{b, 1.5f}, std::pair{c, 5.0f}})
    pawn->PawnData()->SetTotalSpeedsForTests(speed, 1.0f, 1000.0f);
  b->gameObject()->SetActive(false);
  asked.clear();
  Tick(30);
  EXPECT_EQ(asked, (std::vector<int32_t>{315, 317}));
  EXPECT_FLOAT_EQ(a->CurSpeedValue(), 4.0f);
  EXPECT_FLOAT_EQ(b->CurSpeedValue(), 2.5f);
  EXPECT_FLOAT_EQ(c->CurSpeedValue(), 5.0f);
  EXPECT_GT(a->FightTime(), 0.0f);
  EXPECT_EQ(b->FightTime(), 0.0f);
  EXPECT_FLOAT_EQ(c->FightTime(), a->FightTime());

  b->gameObject()->SetActive(true);
  asked.clear();
  Tick(30);
  EXPECT_EQ(asked, (std::vector<int32_t>{315, 316, 317}));
  EXPECT_FLOAT_EQ(b->CurSpeedValue(), 1.5f);
  EXPECT_GT(b->FightTime(), 0.0f);
  EXPECT_TRUE(b->IsFightMode());
  sub.Dispose();
}

}  // namespace
