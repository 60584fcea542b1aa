// The skill areas: every shape in and out, the area search's near hits,
// line of sight and count, the target-order conditions, the auto-hunt range.
#include <string>
#include <vector>

#include "engine/physics/Colliders.h"
#include "shell/Consts.h"
#include "state/cOptionData.h"
#include "tables/gen/cSkillBasicTable.h"
#include "tables/gen/cSkillLevelTable.h"
#include "tests/world/WorldTestSupport.h"
#include "world/zone/SkillAreas.h"

namespace worldtest {
namespace {

using engine::Vector3;
using VORN::ePawnType;
using VORN::SkillAreaSpec;
using VORN::sTargetOrderCondition;
using VORN::ZoneWorld;
using P = VORN::eNetSkillTargetPatternType;

// One row of the pattern table: the area, a target position seen from a caster at the origin, the
// target's radius and the expected answer. The radius widens some patterns and not others, so a
// row that leaves it at 0 pins the bare shape.
struct ShapeCase {
  const char* name;
  SkillAreaSpec spec;
  Vector3 target;
  float radius;
  bool inside;
};

// The rows share one caster frame, so x is the sideways and z the forward offset. The same field
// of a spec means different things per pattern: RECT reads 2 and 5 as width and length, CIRCLE_4
// reads 5 and 1 as offset and radius, and FANWISE reads 6 and 90 as reach and full angle.
TEST(SkillAreaShapes, EveryPatternInAndOut) {
  // U at the origin facing +Z, right +X.
  const Vector3 u(0, 0, 0), f(0, 0, 1), r(1, 0, 0);
  // A 90 degree fan reaches 45 to each side: {2, 0, 4} lies at about 27 and is in, {4, 0, 2} at
  // about 63 is out, and {3, 0, 2.5} at about 50 gets in through its radius of 0.6. For RECT the
  // radius counts at the corners: {1.3, 0, 5.2} is about 0.36 from the corner {1, 0, 5}, within
  // 0.5, while {1.3, 0, 2.5} is 0.3 from the long side and stays out.
  const std::vector<ShapeCase> cases = {
      {"NONE in", {P::NONE, 5}, {0, 0, 4.9f}, 0, true},
      {"NONE out at the bound", {P::NONE, 5}, {0, 0, 5}, 0, false},
      {"NONE widened", {P::NONE, 5}, {0, 0, 5.5f}, 1, true},
      {"HALF_CIRCLE ahead", {P::HALF_CIRCLE, 0, 0, 4}, {1, 0, 3}, 0.5f, true},
      {"HALF_CIRCLE behind", {P::HALF_CIRCLE, 0, 0, 4}, {0, 0, -3}, 0.5f, false},
      {"HALF_CIRCLE too far", {P::HALF_CIRCLE, 0, 0, 4}, {0, 0, 4.6f}, 0.5f, false},
      {"FANWISE inside 90 degrees", {P::FANWISE, 0, 0, 6, 90}, {2, 0, 4}, 0, true},
      {"FANWISE beside", {P::FANWISE, 0, 0, 6, 90}, {4, 0, 2}, 0, false},
      {"FANWISE beside, a sample point inside", {P::FANWISE, 0, 0, 6, 90}, {3, 0, 2.5f}, 0.6f, true},
      {"FANWISE too far", {P::FANWISE, 0, 0, 6, 90}, {0, 0, 6.1f}, 0, false},
      {"FANWISE_4 never", {P::FANWISE_4, 0, 0, 6, 360}, {0, 0, 1}, 1, false},
      {"RECT ahead", {P::RECT, 0, 0, 2, 5}, {0.9f, 0, 4.9f}, 0, true},
      {"RECT behind", {P::RECT, 0, 0, 2, 5}, {0, 0, -1}, 0, false},
      {"RECT behind with back attack", {P::RECT, 0, 0, 2, 5, true}, {0, 0, -1}, 0, true},
      {"RECT wide of it", {P::RECT, 0, 0, 2, 5}, {1.1f, 0, 2}, 0, false},
      {"RECT widened only at a corner", {P::RECT, 0, 0, 2, 5}, {1.3f, 0, 5.2f}, 0.5f, true},
      {"RECT side not widened", {P::RECT, 0, 0, 2, 5}, {1.3f, 0, 2.5f}, 0.5f, false},
      {"RECT_CENTER in", {P::RECT_CENTER, 0, 0, 2, 4}, {0.5f, 0, -1.5f}, 0, true},
      {"RECT_CENTER out", {P::RECT_CENTER, 0, 0, 2, 4}, {0, 0, 2.5f}, 0, false},
      {"RECT_BOTHSIDE left", {P::RECT_BOTHSIDE, 0, 3, 2, 2}, {-3, 0, 0.5f}, 0, true},
      {"RECT_BOTHSIDE right", {P::RECT_BOTHSIDE, 0, 3, 2, 2}, {3.5f, 0, 0}, 0, true},
      {"RECT_BOTHSIDE between", {P::RECT_BOTHSIDE, 0, 3, 2, 2}, {0, 0, 0}, 0, false},
      {"RECT_CROSS arm", {P::RECT_CROSS, 0, 0, 2, 5}, {-4.5f, 0, 0.5f}, 0, true},
      {"RECT_CROSS centre", {P::RECT_CROSS, 0, 0, 2, 5}, {0.5f, 0, 0.5f}, 0, true},
      {"RECT_CROSS between arms", {P::RECT_CROSS, 0, 0, 2, 5}, {3, 0, 3}, 0, false},
      {"CIRCLE in, height ignored", {P::CIRCLE, 0, 0, 3}, {2, 9, 2}, 0, true},
      {"CIRCLE out", {P::CIRCLE, 0, 0, 3}, {3, 0, 1}, 0, false},
      {"CIRCLE widened", {P::CIRCLE, 0, 0, 3}, {3, 0, 1}, 0.2f, true},
      {"CIRCLE_4 behind", {P::CIRCLE_4, 0, 5, 1}, {0, 0, -5.5f}, 0, true},
      {"CIRCLE_4 right", {P::CIRCLE_4, 0, 5, 1}, {5, 0, 0.5f}, 0, true},
      {"CIRCLE_4 centre", {P::CIRCLE_4, 0, 5, 1}, {0, 0, 0}, 0, false},
      {"DOUNUT inner hole", {P::DOUNUT, 0, 0, 3, 2}, {0, 0, 1.9f}, 1, false},
      {"DOUNUT ring", {P::DOUNUT, 0, 0, 3, 2}, {0, 0, 2.1f}, 1, true},
      {"DOUNUT outer edge", {P::DOUNUT, 0, 0, 3, 2}, {0, 0, 6}, 1, true},
      {"DOUNUT beyond", {P::DOUNUT, 0, 0, 3, 2}, {0, 0, 6.1f}, 1, false},
      {"BEAM never", {P::BEAM, 9, 0, 9, 9}, {0, 0, 1}, 1, false},
      {"RUSH never", {P::RUSH, 9, 0, 9, 9}, {0, 0, 1}, 1, false},
  };
  // Work lists handed to every row's call and kept between rows, so a shape test must not count on
  // finding them empty.
  std::vector<Vector3> corners, sub;
  for (const ShapeCase& c : cases)
    EXPECT_EQ(VORN::SkillAreas::IsInside(c.spec, u, f, r, c.target, c.radius, corners, sub), c.inside) << c.name;
}

// The table above gets false for FANWISE_4 through IsInside, so the four-way test is called
// directly here. {0, 0, -3} lies straight behind and {-3, 0, 0.2} about 4 degrees off the left,
// and both count as inside.
TEST(SkillAreaShapes, TheUncalledFourWayFanLooksEveryWay) {
  std::vector<Vector3> points;
  const Vector3 u(0, 0, 0), f(0, 0, 1), r(1, 0, 0);
  // Half of 60 degrees in radians is 0.52: any direction within about 58 degrees.
  EXPECT_TRUE(VORN::SkillAreas::IsFanwise_4TypeRangeInner(u, f, r, {0, 0, -3}, 5, 60, 0, points));
  EXPECT_TRUE(VORN::SkillAreas::IsFanwise_4TypeRangeInner(u, f, r, {-3, 0, 0.2f}, 5, 60, 0, points));
  EXPECT_FALSE(VORN::SkillAreas::IsFanwise_4TypeRangeInner(u, f, r, {-3, 0, 0}, 2, 60, 0, points)) << "too far";
  // The reach is inclusive here: distance 2 against reach 2 is in, whereas NONE in the table
  // refuses a target exactly at its bound.
  EXPECT_TRUE(VORN::SkillAreas::IsFanwise_4TypeRangeInner(u, f, r, {0, 0, 2}, 2, 60, 0, points)) << "at its very reach";
  // Four calls have used this one list and it holds five points, so a call refills it instead of
  // adding to it.
  EXPECT_EQ(points.size(), 5u);
}

// Searches from a player at the origin of an open field. The skill and level rows are plain
// records that each test fills in before it searches, so no table rows are needed for them.
class SkillAreaSearch : public WorldTest {
 public:
  ZoneWorld* zone = nullptr;
  FakePawn* caster = nullptr;
  VORN::tbl::cSkillBasicTable_Record skill;
  VORN::tbl::cSkillLevelTable_Record level;

  void SetUp() override {
    WorldTest::SetUp();
    zone = OpenField(100);
    // A fatal failure in SetUp keeps the test body from running, so the tests use the zone without
    // checking it again.
    ASSERT_NE(zone, nullptr);
    caster = MakePawn(1, ePawnType::PLAYER);
    skill.SKILL_USE_TARGET_TYPE = VORN::eNetSkillUseTargetType::ENEMY;
  }
  FakePawn* Monster(int32_t id, const Vector3& at) { return MakePawn(id, ePawnType::MONSTER, at); }
  // A thin obstacle, 0.2 deep along z and 4 high, for blocking the line of sight. Its name and
  // layer matter as much as its size, because the sight test treats some of them as no obstacle.
  static engine::GameObject* Box(const char* name, const Vector3& at, int layer = 0, float width = 4) {
    auto* go = engine::GameObject::Create(name);
    go->transform()->SetPosition(at);
    go->AddComponent<engine::BoxCollider>()->SetSize({width, 4, 0.2f});
    go->SetLayer(layer);
    return go;
  }
  // Runs the area search at the origin over exactly the pawns given, with the current skill and
  // level rows. The ids come back in hit order, so a comparison also checks the sorting; an except
  // id of 0 leaves nobody out.
  std::vector<int32_t> Hits(const std::vector<VORN::BasePawn*>& candidates, int32_t except = 0,
                            sTargetOrderCondition condition = {}) {
    return zone->FindRangeInnerPawnIds(caster, candidates, Vector3::zero(), skill, level, false, except, condition);
  }
};

// The search has distance bands. Below 1.5 a pawn is hit whatever the pattern, which is why BEAM,
// a shape that contains nothing, still hits at 1.49. At 1.5 the shape decides and the wall does
// not: width 2 hits, width 1 misses. At 3 the wall stops a pawn that lies well inside the circle
// of 5.
TEST_F(SkillAreaSearch, NearHitsNeedNoShapeAndNoSightAndWallsStopOnlyTheFarOnes) {
  Box("Wall", {0, 0, 1.0f});
  struct {
    const char* name;
    P pattern;
    float width;
    float at;
    bool hit;
  } cases[] = {
      {"1.49 behind a wall, a pattern without shape", P::BEAM, 0, 1.49f, true},
      {"1.5 behind a wall gets the shape test only (in)", P::CIRCLE, 2, 1.5f, true},
      {"1.5 behind a wall gets the shape test only (out)", P::CIRCLE, 1, 1.5f, false},
      {"3 behind a wall inside the circle", P::CIRCLE, 5, 3, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    level.TARGET_PATTERN_TYPE = c.pattern;
    level.SKILL_WIDTH = c.width;
    FakePawn* m = Monster(50, {0, 0, c.at});
    EXPECT_EQ(Hits({m}), c.hit ? std::vector<int32_t>{50} : std::vector<int32_t>{});
    // Every row makes its monster with id 50 again, so the old one is destroyed and a tick run
    // before the next row.
    engine::Object::Destroy(m->gameObject());
    Tick();
  }
}

// The three obstacles differ in name, layer and width, and only the plain one blocks. The ray from
// the origin to {2, 0, 4} passes x = 0.75 at z = 1.5, and the one to {-2, 0, 4} passes x = -0.75.
// The boxes are narrow enough that each touches just its own ray; wider ones would let one
// obstacle decide two results.
TEST_F(SkillAreaSearch, APawnInBetweenDoesNotBlockAndAColliderVolumeNeither) {
  level.TARGET_PATTERN_TYPE = P::CIRCLE;
  level.SKILL_WIDTH = 8;
  // Each stands where the ray to one monster crosses z = 1.5.
  Box("Hero", {0, 0, 1.5f}, VORN::Consts::LAYER_INDEX_CHARACTER, 0.8f);
  // Same layer and size as the rock below, so it is the name that lets the ray through.
  Box("TriggerCollider", {0.75f, 0, 1.5f}, 0, 0.5f);
  Box("Rock", {-0.75f, 0, 1.5f}, 0, 0.5f);
  FakePawn* ahead = Monster(51, {0, 0, 4});
  FakePawn* right = Monster(52, {2, 0, 4});
  FakePawn* left = Monster(53, {-2, 0, 4});
  EXPECT_EQ(Hits({ahead, right, left}), (std::vector<int32_t>{51, 52}));
}

// The monsters stand at 10, 8, 6, 4 and 2 for ids 60 to 64, in the reverse of the hit order, so a
// search that kept the list order would show.
TEST_F(SkillAreaSearch, TheSkipsAndTheCountKeepTheOrderOfTheCondition) {
  level.TARGET_PATTERN_TYPE = P::CIRCLE;
  level.SKILL_WIDTH = 20;
  std::vector<VORN::BasePawn*> five;
  for (int i = 0; i < 5; ++i) five.push_back(Monster(60 + i, {0, 0, 10.0f - 2.0f * static_cast<float>(i)}));
  // Nearest first without a condition: 64, 63, ...
  level.SKILL_TARGET_COUNT = 2;
  EXPECT_EQ(Hits(five), (std::vector<int32_t>{64, 63}));
  // Zero lifts the limit in this search; the cast's own hit list treats a count of 0 as no hits at
  // all.
  level.SKILL_TARGET_COUNT = 0;
  // Ids 63, 62 and 61 in turn. The dying 62 is still hit and drops out only below, once its state
  // is STATE_DEAD.
  FakePawnOps::Fake(*five[3]).offMesh = true;
  FakePawnOps::Fake(*five[2]).dying = true;
  pawns->notTargets = {61};
  EXPECT_EQ(Hits(five, 64), (std::vector<int32_t>{62, 60})) << "off the mesh, the excepted and refused left out";
  FakePawnOps::Fake(*five[2]).SetState(VORN::ePawnState::STATE_DEAD);
  EXPECT_EQ(Hits(five, 64), (std::vector<int32_t>{60})) << "a dead pawn is left out";
}

// A condition holds how its two parts combine (1 AND, 2 OR) and then two pairs of kind and value.
// Kinds 1 and 2 filter by attack type and job, 3 and 4 order by distance and hp. Ids 72 and 73
// share distance 1, so their places show whether equals keep an earlier order.
TEST_F(SkillAreaSearch, OrderConditionsFilterWithoutEmptyingAndSortByDistanceWhenTheyOrder) {
  auto* a = Monster(71, {0, 0, 3});
  auto* b = Monster(72, {0, 0, 1});
  auto* c = Monster(73, {0, 0, 1});
  auto* d = Monster(74, {0, 0, 2});
  FakePawnOps::Fake(*a).attackType = 2;
  FakePawnOps::Fake(*d).attackType = 2;
  FakePawnOps::Fake(*b).hp = 50;
  FakePawnOps::Fake(*c).hp = 10;
  FakePawnOps::Fake(*a).jobType = 3;
  const std::vector<VORN::BasePawn*> all = {a, b, c, d};
  auto ids = [](const std::vector<VORN::BasePawn*>& pawns) {
    std::vector<int32_t> out;
    for (auto* p : pawns) out.push_back(p->GetPawnID());
    return out;
  };
  using C = sTargetOrderCondition;
  // A filter that would leave nobody is dropped, as attack type 9 shows, and a pure filter keeps
  // the list order: 71 at 3 comes before 74 at 2. Once a part orders, the result is sorted by
  // distance, and the part's own order survives between equals: 73 with hp 10 goes before 72 with
  // hp 50, both at 1.
  const struct {
    const char* name;
    C condition;
    std::vector<int32_t> order;
  } cases[] = {
      {"none: nearest first, stable", C{}, {72, 73, 74, 71}},
      {"attack type 2", C{1, 1, 2, 0, 0}, {71, 74}},
      {"attack type 9 matches none: unfiltered", C{1, 1, 9, 0, 0}, {71, 72, 73, 74}},
      {"AND attack 2 and job 3", C{1, 1, 2, 2, 3}, {71}},
      {"AND attack 2 and job 9: the first kept", C{1, 1, 2, 2, 9}, {71, 74}},
      {"OR attack 9 then job 3", C{2, 1, 9, 2, 3}, {71, 72, 73, 74}},
      {"HP lowest first AND: by distance, hp between equals", C{1, 4, 2, 0, 0}, {73, 72, 74, 71}},
      {"distance descending", C{1, 3, 2, 0, 0}, {72, 73, 74, 71}},
      {"attack 2 AND HP: the second orders, so the kept by distance", C{1, 1, 2, 4, 1}, {74, 71}},
  };
  std::vector<VORN::BasePawn*> out;
  for (const auto& k : cases) {
    zone->FinderTargetOrderConditoin(caster, Vector3::zero(), all, k.condition, 0.0f, out);
    EXPECT_EQ(ids(out), k.order) << k.name;
  }
  // One condition alone: descending distance, beyond the bound counts as 0.
  std::vector<VORN::BasePawn*> list = all;
  // Kind 3 with value 2 puts the farthest first, with a bound of 2.5. Id 71 at 3 is beyond it and
  // counts as 0, so it goes last, behind 74 at 2 and the two at 1.
  zone->UnitFilterTargetOrderCondition(caster, Vector3::zero(), list, 3, 2.0f, 2.5f);
  EXPECT_EQ(ids(list), (std::vector<int32_t>{74, 72, 73, 71}));
  list = all;
  // Kind 4 with value 1 puts the highest hp first: 50, then 10, then 71 and 74, which follow in
  // list order.
  zone->UnitFilterTargetOrderCondition(caster, Vector3::zero(), list, 4, 1.0f, 0.0f);
  EXPECT_EQ(ids(list), (std::vector<int32_t>{72, 73, 71, 74}));
}

// The nearest monster, at 1, is off the mesh, so each search here must pass over it and settle for
// one farther away or for none.
TEST_F(SkillAreaSearch, TheGenericFindersKeepReachableTargetsInTheConditionsOrder) {
  auto* far = Monster(81, {0, 0, 9});
  auto* near = Monster(82, {0, 0, 2});
  auto* offMesh = Monster(83, {0, 0, 1});
  auto* mid = Monster(84, {0, 0, 5});
  FakePawnOps::Fake(*offMesh).offMesh = true;
  const std::vector<VORN::BasePawn*> all = {far, near, offMesh, mid};
  std::vector<VORN::BasePawn*> out;
  // A range of 0 means no limit: pawns at 2 and 5 are found, and the count of 2 cuts off the one
  // at 9.
  ASSERT_TRUE(zone->FindNearbyPawns(Vector3::zero(), caster, all, VORN::eNetSkillUseTargetType::ENEMY, 2, 0.0f,
                                    nullptr, {}, out));
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0], near);
  EXPECT_EQ(out[1], mid);
  // With a count of 0 the finder fails and also empties the list, which still held the two pawns
  // of the call before.
  EXPECT_FALSE(zone->FindNearbyPawns(Vector3::zero(), caster, all, VORN::eNetSkillUseTargetType::ENEMY, 0, 0.0f,
                                     nullptr, {}, out));
  EXPECT_TRUE(out.empty());
  const std::vector<int32_t> except = {82};
  // Within 6 stand 82 at 2 and 84 at 5 on the mesh; with 82 excepted, 84 is left.
  EXPECT_EQ(zone->FindNearbyPawn(Vector3::zero(), caster, all, VORN::eNetSkillUseTargetType::ENEMY, 6.0f, &except,
                                 VORN::eQuestDoningTargetType::NONE, 0, {}),
            mid);
  EXPECT_EQ(zone->FindNearbyPawn(Vector3::zero(), caster, all, VORN::eNetSkillUseTargetType::ENEMY, 1.5f, nullptr,
                                 VORN::eQuestDoningTargetType::NONE, 0, {}),
            nullptr)
      << "the one in reach is off the mesh";
}

// A transform passed along with a pivot type other than CUSTOM is not kept, so switching back to
// the leader also drops the old observer.
TEST_F(SkillAreaSearch, TheLodPivotKeepsItsTransformOnlyWhenCustom) {
  using Pivot = ZoneWorld::LOD_PIVOT_TYPE;
  EXPECT_EQ(zone->LodPivotType(), Pivot::LEADER_PAWN);
  engine::Transform* observer = engine::GameObject::Create("Observer")->transform();
  zone->SetLodPivotType(Pivot::CUSTOM, observer);
  EXPECT_EQ(zone->LodPivotType(), Pivot::CUSTOM);
  EXPECT_EQ(zone->CustomLodPivot(), observer);
  zone->SetLodPivotType(Pivot::LEADER_PAWN, observer);
  EXPECT_EQ(zone->LodPivotType(), Pivot::LEADER_PAWN);
  EXPECT_EQ(zone->CustomLodPivot(), nullptr);
}

// Outside the holding modes the distance runs from the start position and is held against the
// limit plus the added reach: from x = 1 to 12 is 11, out at limit 10 and in again with 2 added.
// In a holding mode it runs from the search position and is held against the added reach alone, so
// 5 against 2 is out. A zero start counts as no start.
TEST_F(SkillAreaSearch, TheAutoHuntRangeHoldsToTheLimitAlongTheMeshAndInHoldingModesToTheReach) {
  ASSERT_TRUE(Run(zone->InitPawn()));
  const struct {
    const char* name;
    bool hunting;
    VORN::eTeamSelectMode mode;
    float limit;
    Vector3 start;
    Vector3 search, position;
    float add;
    bool out;
  } cases[] = {
      // The free range first: no option sets the limit back to 0.
      {"free range", true, VORN::eTeamSelectMode::SINGLE_SELECT, 0, {1, 0, 1}, {}, {30, 0, 0}, 0, false},
      {"holding: beyond its own reach", true, VORN::eTeamSelectMode::ALL_SELECT_HOLDING, 0, {}, {0, 0, 0}, {5, 0, 0}, 2, true},
      {"holding, not hunting", false, VORN::eTeamSelectMode::ALL_SELECT_HOLDING, 0, {}, {0, 0, 0}, {5, 0, 0}, 2, false},
      {"no start", true, VORN::eTeamSelectMode::SINGLE_SELECT, 10, {0, 0, 0}, {}, {30, 0, 0}, 0, false},
      {"within the limit", true, VORN::eTeamSelectMode::SINGLE_SELECT, 10, {1, 0, 0}, {}, {10, 0, 0}, 0, false},
      {"beyond the limit", true, VORN::eTeamSelectMode::SINGLE_SELECT, 10, {1, 0, 0}, {}, {12, 0, 0}, 0, true},
      {"widened by the reach", true, VORN::eTeamSelectMode::SINGLE_SELECT, 10, {1, 0, 0}, {}, {12, 0, 0}, 2, false},
      {"the 20 limit", true, VORN::eTeamSelectMode::SINGLE_SELECT, 20, {1, 0, 0}, {}, {12, 0, 0}, 0, false},
      {"off the mesh: no path, not out", true, VORN::eTeamSelectMode::SINGLE_SELECT, 10, {1, 0, 0}, {}, {400, 0, 0}, 0, false},
  };
  for (const auto& c : cases) {
    dm->UserAutoHunting().SetValue(c.hunting);
    zone->TeamSelectMode()->SetValue(c.mode);
    // Only limits of 10 and 20 map to an option; any other positive number in a row would select
    // the 20 option and stop at the assert below.
    if (c.limit > 0.0f) {
      using M = VORN::eOptionAutoManual;
      const M range = c.limit == 10.0f ? M::AUTOBATTLE_TARGET_RANGE_10M : M::AUTOBATTLE_TARGET_RANGE_20M;
      dm->OptionData().SetConfigDataCategory(VORN::eOptionCategory::AUTO_MANUAL, static_cast<int32_t>(range));
      dm->OptionData().SetExternalData(VORN::eOptionCategory::AUTO_MANUAL);
    }
    ASSERT_EQ(dm->OptionData().AutoHuntLimitDistance(), c.limit) << c.name;
    // Set after the hunting switch, because starting to hunt moves the start position to the
    // leader and would overwrite the row's value.
    zone->SetAutoHuntRangeStartPosition(c.start);
    EXPECT_EQ(zone->IsOutAutoHuntRange(c.search, c.position, c.add), c.out) << c.name;
  }
}

}  // namespace
}  // namespace worldtest
