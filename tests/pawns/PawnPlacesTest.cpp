// Where the server puts a pawn: positions the navigation layer would not
// take are refused like those that are not numbers, one line a pawn, and a
// hunted target that stays out of reach is dropped after its time-out.
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/NavMeshAgent.h"
#include "engine/Transform.h"
#include "pawns/kinds/PawnKinds.h"
#include "pawns/kinds/PlayerPawn.h"
#include "state/cMonsterPawnData.h"
#include "state/cTargetData.h"
#include "state/cUserPawnData.h"
#include "tests/navmesh/NavTestSupport.h"
#include "tests/pawns/support/PawnTestSupport.h"

namespace {

using engine::Vector3;

// The fixture turns the pawn trees off, lays the flat navigation mesh and keeps each log line in a
// list, so a test can move monsters by bus events and then count what was logged for one pawn id.
class pawn_places : public pawntest::PawnTest {
 public:
  void SetUp() override {
    withTrees = false;
    PawnTest::SetUp();
    navtest::PlaceMesh("flat");
    Tick();
    // Read after the mesh has had a frame. The tests use this height as y, so that their pawns
    // start on the mesh and not above or below it.
    surface = navtest::SurfaceY(0, 0);
    engine::Log::SetSink([this](engine::LogType, std::string_view line) { lines.emplace_back(line); });
  }
  void TearDown() override {
    // The sink holds a pointer to this fixture. It is taken out before the base tears down, or a
    // line logged later would be written into a list that no longer exists.
    engine::Log::SetSink({});
    PawnTest::TearDown();
  }
  // Counts lines, not occurrences: each comparison adds 0 or 1, so a line holding the text twice
  // still counts once.
  size_t Lines(const std::string& text) const {
    size_t n = 0;
    for (const auto& l : lines) n += l.find(text) != std::string::npos;
    return n;
  }
  // A monster's appear at `at`, built by the factory as the client builds it.
  VORN::MonsterPawn* MonsterAt(int32_t id, const Vector3& at) {
    auto a = std::make_shared<VORN::NetPacket::sNetActorInfoT>();
    a->ActorBaseInfo = std::make_shared<VORN::NetPacket::sNetActorBaseInfoT>();
    a->ActorBaseInfo->Type = VORN::eNetActorType::MONSTER;
    a->ActorBaseInfo->ActorId = id;
    a->ActorBaseInfo->TableIdx = 500;
    a->ActorBaseInfo->Hp = 300;
    a->ActorBaseInfo->MaxHp = 1000;
    a->ActorBaseInfo->Pos = std::make_shared<VORN::NetPacket::sNetPositionT>();
    a->ActorBaseInfo->Pos->X = at.x;
    a->ActorBaseInfo->Pos->Y = at.y;
    a->ActorBaseInfo->Pos->Z = at.z;
    dm->RecvPkt_Appear(a.get(), nullptr, false);
    // The appearance may need several frames. If none has come after 30, the cast of a null
    // pointer gives null, and each test asserts on that before it uses the monster.
    for (int i = 0; i < 30 && !zone.monsters[id].Get(); ++i) Tick();
    return dynamic_cast<VORN::MonsterPawn*>(zone.monsters[id].Get());
  }
  // Puts an own hero in slot 0. The record gets its position and the pawn its agent before
  // InitPawn, so the set-up finds both; null means that no pawn could be rented.
  VORN::PlayerPawn* HeroAt(int32_t id, const Vector3& at) {
    auto record = std::make_shared<VORN::cUserPawnData>(9000 + id, id, 100, 500);
    record->SetHpMax(1000);
    record->SetPosition(at);
    dm->SetUserPawnData(0, record);
    auto* pawn = RentNow<VORN::PlayerPawn>(100);
    if (!pawn) return nullptr;
    pawn->gameObject()->AddComponent<engine::NavMeshAgent>();
    pawn->InitPawn(record, nullptr);
    zone.SetUserPawn(0, pawn);
    return pawn;
  }
  float surface = 0.0f;
  std::vector<std::string> lines;
};

TEST_F(pawn_places, PositionsBeyondTheNavigationBoundAreRefusedLikeNotNumbersOneLineAPawn) {
  VORN::MonsterPawn* monster = MonsterAt(301, {2, surface, 2});
  ASSERT_NE(monster, nullptr);
  // Taken from the transform and not from the requested place, since set-up may have moved the
  // monster a little and the comparisons below are against where it really stands.
  const Vector3 at = monster->transform()->position();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // Far out on x and on z, a NaN, an infinite height, and a value only moderately large: 1.0001e6
  // is an ordinary float, so a mere test for finite numbers would let it through.
  const Vector3 refused[] = {{1e30f, 0, 0}, {0, 0, -3e38f}, {nan, 0, 0}, {0, inf, 0}, {1.0001e6f, 0, 0}};
  for (const Vector3& p : refused) {
    SCOPED_TRACE(p.x + p.y + p.z);
    bus->OnMonsterFarAwayEvent(301, p, 0.0f);
    EXPECT_EQ(monster->transform()->position(), at) << "not applied";
    EXPECT_TRUE(monster->IsServerPlaceRefused());
  }
  monster->ResetPosition({1e30f, 0, 0}, engine::Quaternion::identity());
  EXPECT_EQ(monster->transform()->position(), at);
  // Five events and one ResetPosition make six refusals, yet the pawn has logged a single line.
  EXPECT_EQ(Lines("for pawn 301"), 1u);
  EXPECT_EQ(monster->PawnData()->Hp(), 300) << "the record kept";

  // A place within the bound is taken again.
  bus->OnMonsterFarAwayEvent(301, {4, surface, 4}, 0.0f);
  EXPECT_FALSE(monster->IsServerPlaceRefused());
  EXPECT_NEAR(monster->transform()->position().x, 4.0f, 1e-4f);

  // Another pawn has its own line; one built at such a place stays unplaced.
  VORN::MonsterPawn* second = MonsterAt(302, {1e30f, 0, 0});
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(second->IsServerPlaceRefused());
  // Its requested place was refused, so the transform must hold some other position that the
  // navigation layer can take.
  EXPECT_TRUE(engine::NavMesh::IsWithinBounds(second->transform()->position()));
  EXPECT_EQ(Lines("for pawn 302"), 1u);
  EXPECT_EQ(Lines("for pawn 301"), 1u);
}

TEST_F(pawn_places, AHitsSlipIsTakenOnlyToAPlaceWithinTheBound) {
  VORN::MonsterPawn* monster = MonsterAt(321, {2, surface, 2});
  ASSERT_NE(monster, nullptr);
  monster->SetState(VORN::ePawnState::STATE_IDLE);
  const Vector3 at = monster->transform()->position();
  // The hits differ only in the place they push to, so a different outcome can come only from that
  // place.
  auto slip = [&](const Vector3& to) {
    using R = VORN::eNetAttackResultType;
    return std::make_shared<VORN::cTargetData>(static_cast<int32_t>(R::DAMAGE), 903, 321, nullptr, 250, 10, 0,
                                               std::vector<int64_t>{7001}, 0, to, std::span<const VORN::sBuffData>{},
                                               false, int16_t{1}, int16_t{1});
  };
  monster->AttackHit(slip({1e30f, 0, 0}), false);
  // The refusal covers the whole slip: without a usable end point the monster must not enter the
  // knock-back state either.
  EXPECT_FALSE(monster->HasMezState());
  // Half a second or so of frames gives a slide that starts late the time to show before the
  // position is compared.
  Tick(30);
  EXPECT_EQ(monster->transform()->position(), at);
  EXPECT_EQ(Lines("a hit's slip with a position"), 1u);
  // Within the bound the knock-back plays.
  monster->AttackHit(slip(at + Vector3(3, 0, 0)), false);
  EXPECT_TRUE(monster->HasMezState());
}

TEST_F(pawn_places, AHuntedTargetOutOfReachForItsTimeOutIsDroppedForEveryOwnPawn) {
  VORN::PlayerPawn* hero = HeroAt(1, {0, surface, 0});
  ASSERT_NE(hero, nullptr);
  ASSERT_TRUE(hero->Agent() && hero->Agent()->isOnNavMesh());
  // The first monster stands on the mesh and only its later place is refused, the second was
  // accepted at a place the mesh does not reach, and the third is the reachable counterpart that
  // must be kept.
  const struct {
    const char* name;
    int32_t id;
    Vector3 at;
    bool farAwayTo1e30;
    bool dropped;
  } cases[] = {
      {"its place refused", 311, {3, surface, 3}, true, true},
      {"off every mesh", 312, {300, 0, 300}, false, true},
      {"on the hero's mesh", 313, {6, surface, 6}, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    VORN::MonsterPawn* monster = MonsterAt(c.id, c.at);
    ASSERT_NE(monster, nullptr);
    if (c.farAwayTo1e30) bus->OnMonsterFarAwayEvent(c.id, {1e30f, 0, 0}, 0.0f);
    hero->SetInteractionTarget(monster);
    EXPECT_EQ(hero->IsAttackable(monster, 1e4f, false, false), !c.dropped);
    // One hero and one zone serve all three cases, so the ids removed in an earlier case have to
    // go before this one is checked.
    zone.removedTargets.clear();
    const int frames = static_cast<int>(VORN::PlayerPawn::kUnreachableTargetSeconds / kDt);
    bool gaveUp = false;
    int at = 0;
    // The increment runs before the condition is tested again, so `at` ends as the number of calls
    // made, the one that gave up included. A target dropped on the first call would leave 1.
    for (; at <= frames + 2 && !gaveUp; ++at) {
      gaveUp = hero->GiveUpUnreachableTarget();
      Tick();
    }
    EXPECT_EQ(gaveUp, c.dropped);
    if (c.dropped) {
      EXPECT_GE(at, frames) << "not before its time-out";
      EXPECT_EQ(hero->InteractionTarget(), nullptr);
      // Comparing the whole list also shows that the target was removed once and that no other id
      // went with it.
      EXPECT_EQ(zone.removedTargets, std::vector<int32_t>{c.id});
      EXPECT_EQ(Lines("target " + std::to_string(c.id) + " of pawn 1 stayed out of reach"), 1u);
    } else {
      EXPECT_EQ(hero->InteractionTarget(), monster);
      EXPECT_TRUE(zone.removedTargets.empty());
    }
  }
}

TEST_F(pawn_places, TheOutOfReachTimeOutCountsOnlyWhileTheTargetStaysOutOfReach) {
  VORN::PlayerPawn* hero = HeroAt(1, {0, surface, 0});
  ASSERT_NE(hero, nullptr);
  VORN::MonsterPawn* monster = MonsterAt(321, {3, surface, 3});
  ASSERT_NE(monster, nullptr);
  hero->SetInteractionTarget(monster);
  const int frames = static_cast<int>(VORN::PlayerPawn::kUnreachableTargetSeconds / kDt);
  // Out of reach for a moment, then back and fought for longer than the time-out.
  bus->OnMonsterFarAwayEvent(321, {1e30f, 0, 0}, 0.0f);
  // This first call starts the time-out; it must not drop the target at once.
  EXPECT_FALSE(hero->GiveUpUnreachableTarget());
  bus->OnMonsterFarAwayEvent(321, {3, surface, 3}, 0.0f);
  // GiveUpUnreachableTarget is not called in this loop, so the time begun above has to lapse by
  // some other way than that method seeing the target in reach.
  for (int i = 0; i <= frames + 2; ++i) {
    ASSERT_TRUE(hero->IsAttackable(monster, 1e4f, false, false));
    Tick();
  }
  // Out of reach again: the time-out runs from now, not from the first moment.
  bus->OnMonsterFarAwayEvent(321, {1e30f, 0, 0}, 0.0f);
  int at = 0;
  bool gaveUp = false;
  for (; at <= frames + 2 && !gaveUp; ++at) {
    gaveUp = hero->GiveUpUnreachableTarget();
    Tick();
  }
  EXPECT_TRUE(gaveUp);
  // Had the first moment still counted, more than the whole time-out would already have passed,
  // and the first call here would give up with `at` at 1.
  EXPECT_GE(at, frames) << "dropped before it stayed out of reach for its time-out";
  EXPECT_EQ(Lines("target 321 of pawn 1 stayed out of reach"), 1u);
}

}  // namespace
