// The map's gadgets and waypoints: spawned gadgets by the server's events,
// memorials and waypoints near the leader, the finders of a gadget index.
#include <memory>
#include <set>
#include <vector>

#include "engine/NavMeshAgent.h"
#include "pawns/factory/GadgetPawnFactory.h"
#include "pawns/kinds/GadgetPawn.h"
#include "pawns/kinds/TriggerGadgetPawn.h"
#include "tables/gen/cGadgetBasicTable.h"
#include "tables/gen/cGadgetMemorialTable.h"
#include "tables/gen/cGadgetSpawnTable.h"
#include "tables/gen/cWaypointResourceTable.h"
#include "tests/world/WorldTestSupport.h"

namespace worldtest {
namespace {

using engine::Vector3;
using VORN::TableManager;
using VORN::ZoneWorld;

// Fixture for one zone on map 100. Its rows mix entries the zone must take with ones it must drop:
// other maps' rows, and rows whose gadget or resource index has no table row. Set-up fills the
// tables, opens the zone, runs its pawn initialisation and puts a leader at the origin, so every
// distance in the tests starts from there.
class Gadgets : public WorldTest {
 public:
  ZoneWorld* zone = nullptr;
  FakePawn* leader = nullptr;

  void SetUp() override {
    WorldTest::SetUp();
    // 1 gather, 2 trigger, 3 box.
    Rows(TableManager::gadgetBasicTable(), R"([{"GADGET_INDEX":1,"GADGET_TYPE":"GATHER"},
                                              {"GADGET_INDEX":2,"GADGET_TYPE":"TRIGGER"},
                                              {"GADGET_INDEX":3,"GADGET_TYPE":"BOX"}])");
    // 501 and 502 can be placed. 503 names gadget 9, which has no basic row, and 504 belongs to
    // map 200.
    Rows(TableManager::gadgetSpawnTable(), R"([
        {"MAP_INDEX":100,"GADGET_SPAWN_INDEX":501,"GADGET_INDEX":1,"POS_X":3,"POS_Y":0,"POS_Z":4,"ROT_Y":90},
        {"MAP_INDEX":100,"GADGET_SPAWN_INDEX":502,"GADGET_INDEX":3,"POS_X":-3,"POS_Y":0,"POS_Z":4,"ROT_Y":0},
        {"MAP_INDEX":100,"GADGET_SPAWN_INDEX":503,"GADGET_INDEX":9,"POS_X":1,"POS_Y":0,"POS_Z":1,"ROT_Y":0},
        {"MAP_INDEX":200,"GADGET_SPAWN_INDEX":504,"GADGET_INDEX":1,"POS_X":1,"POS_Y":0,"POS_Z":1,"ROT_Y":0}])");
    // 61 and 62 lie just either side of the 40-unit range, and 63 is a trigger far outside it. 64
    // names the missing gadget 8, and 65 is on map 200.
    Rows(TableManager::gadgetMemorialTable(), R"([
        {"GADGET_MEMORIAL_INDEX":61,"MAP_INDEX":100,"GADGET_INDEX":1,"POS_X":39,"POS_Y":0,"POS_Z":0,"ROT_Y":45},
        {"GADGET_MEMORIAL_INDEX":62,"MAP_INDEX":100,"GADGET_INDEX":1,"POS_X":-41,"POS_Y":0,"POS_Z":0},
        {"GADGET_MEMORIAL_INDEX":63,"MAP_INDEX":100,"GADGET_INDEX":2,"POS_X":0,"POS_Y":0,"POS_Z":100},
        {"GADGET_MEMORIAL_INDEX":64,"MAP_INDEX":100,"GADGET_INDEX":8,"POS_X":1,"POS_Y":0,"POS_Z":1},
        {"GADGET_MEMORIAL_INDEX":65,"MAP_INDEX":200,"GADGET_INDEX":1,"POS_X":1,"POS_Y":0,"POS_Z":1}])");
    Rows(TableManager::waypointResourceTable(), R"([{"RESOURCE_INDEX":7}])");
    Rows(TableManager::waypointTable(), R"([
        {"WAYPOINT_INDEX":31,"MAP_INDEX":100,"RESOURCE_INDEX":7,"POS_X":0,"POS_Y":0,"POS_Z":-20,"ROT_Y":90},
        {"WAYPOINT_INDEX":32,"MAP_INDEX":100,"RESOURCE_INDEX":99,"POS_X":0,"POS_Y":0,"POS_Z":-5}])");
    SetParty({{11, 1, 100}});
    zone = OpenField(100);
    // A fatal failure in SetUp keeps the test body from running, so the tests use the zone without
    // checking it again.
    ASSERT_NE(zone, nullptr);
    ASSERT_TRUE(Run(zone->InitPawn()));
    leader = MakePawn(11, VORN::ePawnType::PLAYER, {0, 0, 0});
    zone->AppearMyPawn(0, leader);
  }
  // Moving the leader alone changes nothing; the frames after it let the zone's periodic check see
  // the new position.
  void LeaderTo(const Vector3& at) {
    leader->transform()->SetPosition(at);
    Tick(8);  // past a 100 ms check
  }
  // True only while a pawn stands for the memorial; a row in the zone's list is not enough.
  bool Memorial(int64_t index) const { return zone->GetMemorialGadgetPawn(index) != nullptr; }
};

TEST_F(Gadgets, TheMapsListsHoldItsRowsWithAGadgetOrAResource) {
  ASSERT_EQ(zone->MemorialList().size(), 3u) << "another map's and a gadget-less memorial left out";
  EXPECT_EQ(zone->MemorialList()[2].type, VORN::eGadgetType::TRIGGER);
  // Memorial 61 is within range of the leader, yet it is not visible until a check has run.
  EXPECT_FALSE(zone->MemorialList()[0].isVisible);
  ASSERT_EQ(zone->WaypointList().size(), 1u) << "a waypoint without its resource row is left out";
}

TEST_F(Gadgets, MemorialsShowWithinFortyUnitsOfTheLeaderAndTriggersAlways) {
  Tick(8);
  EXPECT_TRUE(Memorial(61)) << "39 units away";
  EXPECT_FALSE(Memorial(62)) << "41 units away";
  EXPECT_TRUE(Memorial(63)) << "a trigger 100 units away";
  {
    VORN::GadgetPawn* at39 = zone->GetMemorialGadgetPawn(61);
    EXPECT_EQ(at39->SpawnIdx(), 61);
    EXPECT_EQ(at39->transform()->position(), Vector3(39, 0, 0));
    EXPECT_NE(dynamic_cast<VORN::GatherGadgetPawn*>(at39), nullptr) << "rented by its kind";
    EXPECT_NE(dynamic_cast<VORN::TriggerGadgetPawn*>(zone->GetMemorialGadgetPawn(63)), nullptr);
  }
  EXPECT_NE(zone->GetWaypointPawn(31), nullptr) << "the waypoint 20 units away";
  // Row 31 has a yaw of 90, so identity here cannot come from a zero in the table.
  EXPECT_EQ(zone->GetWaypointPawn(31)->transform()->rotation(), engine::Quaternion::identity())
      << "a waypoint's yaw from the table is not applied";

  LeaderTo({3.9f, 0, 0});
  EXPECT_FALSE(Memorial(62)) << "3.9 units of movement is no update";
  LeaderTo({-4.0f + 3.9f, 0, 0});
  EXPECT_FALSE(Memorial(62)) << "still within 4 of the last update";
  // The last step is only 3.9 long, from -0.1 to -4.0, but it ends 4 from the origin, where the
  // last update was made. Movement is therefore measured from that point, not from the previous
  // check.
  LeaderTo({-4.0f, 0, 0});
  EXPECT_TRUE(Memorial(62)) << "4 units: updated, 37 away now";
  EXPECT_FALSE(Memorial(61)) << "43 away now: given back";
  EXPECT_TRUE(Memorial(63));
}

TEST_F(Gadgets, SpawnedGadgetsFollowTheServersEvents) {
  bus->OnGadgetAppearEvent(501);
  bus->OnGadgetAppearEvent(501);
  EXPECT_EQ(zone->SpawnGadgetCount(), 1u) << "a double appear places one gadget";
  VORN::GadgetPawn* gather = zone->GetSpawnGadgetPawn(501);
  ASSERT_NE(gather, nullptr);
  EXPECT_EQ(gather->transform()->position(), Vector3(3, 0, 4));
  EXPECT_NEAR(gather->transform()->rotation().eulerAngles().y, 90.0f, 0.01f);
  EXPECT_EQ(gather->SpawnIdx(), 501);

  bus->OnGadgetDisappearEvent(777);
  EXPECT_EQ(zone->SpawnGadgetCount(), 1u) << "a disappear for a gadget never placed changes nothing";
  // The list adds to what is placed: 501 stays and 502 joins it, which gives the count of 2 below.
  bus->OnGadgetListEvent(std::make_shared<std::vector<int64_t>>(std::vector<int64_t>{502, 503, 504}));
  EXPECT_NE(dynamic_cast<VORN::BoxGadgetPawn*>(zone->GetSpawnGadgetPawn(502)), nullptr);
  EXPECT_EQ(zone->SpawnGadgetCount(), 2u) << "no gadget row, another map's row: nothing placed";
  bus->OnGadgetDisappearEvent(501);
  EXPECT_EQ(zone->GetSpawnGadgetPawn(501), nullptr);
  // The pool is counted by gadget index, here 1, not by the spawn index 501.
  EXPECT_EQ(zone->gadgetFactory()->PooledPawnCount(1), 1u) << "back in the pool";

  // A world change takes the rest off the map and back to the pool.
  VORN::GadgetPawn* box = zone->GetSpawnGadgetPawn(502);
  ASSERT_NE(box, nullptr);
  ASSERT_TRUE(box->gameObject()->activeSelf());
  zone->ForceDisappearAllPawn(true);
  EXPECT_EQ(zone->SpawnGadgetCount(), 0u);
  EXPECT_FALSE(box->gameObject()->activeSelf());
}

TEST_F(Gadgets, TheFindersOfAGadgetIndexMeasureAlongTheMesh) {
  bus->OnGadgetListEvent(std::make_shared<std::vector<int64_t>>(std::vector<int64_t>{501}));
  Tick(8);  // memorial 61 (index 1) at 39 units
  auto* seeker = engine::GameObject::Create("Seeker");
  seeker->transform()->SetPosition({0.5f, 0, 0.5f});
  auto* agent = seeker->AddComponent<engine::NavMeshAgent>();
  Tick();
  Vector3 destination;
  EXPECT_EQ(zone->FindNearbyGadgetPawn(agent, 1, destination), zone->GetSpawnGadgetPawn(501));
  EXPECT_NEAR(destination.x, 3.0f, 0.3f);
  EXPECT_EQ(zone->FindNearbyGadgetPawn(agent, 5, destination), nullptr);
  // The earlier search left a point near x = 3 here, so a search without a match must reset it.
  EXPECT_EQ(destination, Vector3::zero());
  // From (0.5, 0.5) to (3, 4) is 2.5 by 3.5, about 4.3 in a straight line.
  EXPECT_NEAR(zone->GetTotalDistance(agent, zone->GetSpawnGadgetPawn(501)), 4.3f, 0.3f);

  std::set<VORN::GadgetPawn*> picked;
  // Spawned gadget 501 and memorial 61 both have index 1, and the limit of 3 admits both. With 64
  // draws, missing one of them by chance is very unlikely.
  for (int i = 0; i < 64; ++i) picked.insert(zone->RandomFindNearByGadgetPawn(agent, 1, 3));
  EXPECT_EQ(picked.size(), 2u) << "either of the two gadgets of the index";
  EXPECT_EQ(zone->RandomFindNearByGadgetPawn(agent, 1, 1), zone->GetSpawnGadgetPawn(501)) << "the nearest only";
}

}  // namespace
}  // namespace worldtest
