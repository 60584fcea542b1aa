// Automatic movement in a fixture field: the plan over the portal graph, the
// leader's walk leg by leg, the arrival actions and the ends of a movement.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/Navigation.h"
#include "state/models/cQuestData.h"
#include "state/models/cQuestDatas.h"
#include "tables/gen/cNPCSpawnTable.h"
#include "tables/gen/cQuestBasicTable.h"
#include "tests/world/WorldTestSupport.h"
#include "world/manager/RouteSearch.h"

namespace worldtest {
namespace {

using VORN::eEventType;
using VORN::ePawnType;
using VORN::WorldManager;
using VORN::ZoneWorld;
using Kind = WorldManager::AUTO_MOVE_TYPE;

// Fixture with one field on map 100 and one player pawn as the leader. The tests give wm a plan or
// a single leg and put the leader where a walk would have brought it. They then tick so that the
// arrival check runs, and read the result from leader->gotos, the recorded events and the popup
// panels.
class AutoMove : public WorldTest {
 public:
  ZoneWorld* zone = nullptr;
  FakePawn* leader = nullptr;

  void SetUp() override {
    WorldTest::SetUp();
    SetParty({{11, 1, 100}});
    zone = OpenField(100);
    // A fatal assertion in SetUp keeps the test body from running, so the tests can use zone and
    // leader without checking them for null.
    ASSERT_NE(zone, nullptr);
    ASSERT_TRUE(Run(zone->InitPawn()));
    leader = MakePawn(11, ePawnType::PLAYER);
    zone->AppearMyPawn(0, leader);
    // These are the event types that the tests pass to Count.
    Record({eEventType::COMMON_SAVINGMODE_EVENT, eEventType::MINIMAP_AUTOHUNT_RANGE_UPDATE,
            eEventType::COMMON_AUTOMOVE_INTERACTION, eEventType::QUEST_SELECT});
  }
  // Writes the position straight into the transform, so a test stands in for the walk by placing
  // the leader and then ticking.
  void Place(FakePawn* pawn, const engine::Vector3& at) { pawn->transform()->SetPosition(at); }
  bool Searched() { return RouteSearched(); }
  size_t Count(eEventType type) const { return static_cast<size_t>(std::count(events.begin(), events.end(), type)); }
  // Matches the whole text against every panel still held, not just the latest. A test that loops
  // over cases has to clear popups->panels first, or a message from an earlier case would satisfy
  // it.
  bool Shown(const std::string& text) const {
    return std::any_of(popups->panels.begin(), popups->panels.end(), [&](const auto& p) { return p.text == text; });
  }
  // A graph of the test's own rows: {portal, map, position, arrival} with a link to `to`.
  struct Edge {
    // `to` is the portal on the other side, and 0 means no link: the portal row is still added,
    // but nothing leads on from it.
    int64_t portal, map;
    engine::Vector3 at, arrival;
    int64_t to;
  };
  // Replaces the portal graph with one built from these edges. Both row lists are complete before
  // Build runs, so an edge may link to a portal that comes later in the list. An empty list gives
  // a graph in which no map has portals.
  void Graph(const std::vector<Edge>& edges) {
    std::vector<VORN::RoutePortalRow> portals;
    std::vector<VORN::RoutePortalLinkRow> links;
    for (const Edge& e : edges) {
      portals.push_back({e.portal, true, e.map, 0, e.at, e.arrival});
      if (e.to) links.push_back({e.portal, e.to});
    }
    wm->SetAutoMoveMapDataDicForTests(VORN::PortalGraph::Build(portals, links));
  }
};

TEST_F(AutoMove, AGoalOnAMapWithoutPortalListIsOneStraightLeg) {
  Graph({});
  wm->SetupAutoMoveDestination(100, {0, 0, 0}, 100, {10, 0, 0}, Kind::QUEST_HUNT, 0.5f, false);
  EXPECT_FALSE(wm->IsRouteSearching());
  ASSERT_FALSE(leader->gotos.empty());
  EXPECT_EQ(leader->gotos.back(), engine::Vector3(10, 0, 0));
  EXPECT_EQ(wm->IsAutoMoveTrigger(), Kind::QUEST_HUNT);
  EXPECT_FALSE(wm->HasAutoMoveNextDestinationData());
  EXPECT_EQ(wm->LastAutoMoveDestinationData()._mapIndex, 100);
  // The leg runs from (0,0,0) to (10,0,0), so its stored length is 10.
  EXPECT_FLOAT_EQ(wm->LastAutoMoveDestinationData()._distance, 10.0f);
  EXPECT_TRUE(wm->IsCalculatingDistance());

  // Short of the stopping distance nothing ends; within it the hunt starts.
  Place(leader, {9.0f, 0, 0});
  // At x = 9.0 the leader is 1.0 from the goal, over the stopping distance of 0.5. At x = 9.6 it
  // is 0.4 away, which ends the walk.
  Tick(6);
  EXPECT_EQ(wm->IsAutoMoveTrigger(), Kind::QUEST_HUNT);
  EXPECT_FLOAT_EQ(wm->Distance(), 1.0f);
  Place(leader, {9.6f, 0, 0});
  Tick(6);
  EXPECT_EQ(wm->IsAutoMoveTrigger(), Kind::None);
  EXPECT_TRUE(dm->UserAutoHunting().Value());
  EXPECT_EQ(leader->CurState(), VORN::ePawnState::STATE_IDLE);
  EXPECT_EQ(Count(eEventType::MINIMAP_AUTOHUNT_RANGE_UPDATE), 1u);
  EXPECT_EQ(Count(eEventType::COMMON_SAVINGMODE_EVENT), 0u) << "a hunt raises no waiting";
  // Arrival also drops the stored leg, so nothing is left to resume.
  EXPECT_TRUE(wm->LastAutoMoveDestinationData().IsNone());
  EXPECT_FALSE(wm->IsCalculatingDistance());
}

// With no portals on the start map the refusal comes at once, without waiting for a search, and
// the selected quest goes back to 0. A search that starts and then finds no route leaves the
// selection alone, as the next test shows.
TEST_F(AutoMove, AGoalOnAnotherMapWithoutAStartListIsRefusedWithTheMessage) {
  Graph({});
  dm->QuestDatas().CurSelectedQuestIndex(7001);
  wm->SetupAutoMoveDestination(100, {0, 0, 0}, 200, {10, 0, 0}, Kind::QUEST_TALK, 1.0f, false);
  EXPECT_TRUE(Shown("No way there"));
  EXPECT_EQ(dm->QuestDatas().CurSelectedQuestIndex(), 0);
  EXPECT_EQ(wm->IsAutoMoveTrigger(), Kind::None);
  EXPECT_TRUE(leader->gotos.empty());
}

TEST_F(AutoMove, ARouteThatIsNotThereEndsTheMovementWithTheMessageAndKeepsTheQuest) {
  const struct {
    const char* name;
    std::vector<Edge> edges;
  } cases[] = {
      // Portal 1 leads into map 300, which has no list.
      {"dead end", {{1, 100, {10, 0, 0}, {}, 2}, {2, 300, {0, 0, 0}, {1, 0, 0}, 0}}},
      {"every portal back into the start", {{1, 100, {10, 0, 0}, {9, 0, 0}, 2}, {2, 100, {-10, 0, 0}, {-9, 0, 0}, 1}}},
  };
  // In the second case portals 1 and 2 both lie on map 100 and link to each other, so following
  // them never reaches map 200. Each case selects quest 7001 again and clears the panels, so its
  // result does not depend on the case before it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    popups->panels.clear();
    Graph(c.edges);
    dm->QuestDatas().CurSelectedQuestIndex(7001);
    wm->SetupAutoMoveDestination(100, {0, 0, 0}, 200, {10, 0, 0}, Kind::QUEST_TALK, 1.0f, false);
    // The message and the reset of the kind are the outcome of the search, so it has to finish
    // before they are checked.
    ASSERT_TRUE(Searched());
    EXPECT_TRUE(Shown("No way there"));
    EXPECT_EQ(wm->IsAutoMoveTrigger(), Kind::None);
    EXPECT_EQ(dm->QuestDatas().CurSelectedQuestIndex(), 7001);
    EXPECT_TRUE(leader->gotos.empty());
  }
}

TEST_F(AutoMove, ALeaderAlreadyAtTheGoalDoesNotWalk) {
  Place(leader, {5, 0, 5});
  // On the ground the goal is about 0.14 away; with the height of 3 counted it would be over 3 and
  // the leader would walk. The second call is 0.3 away and does walk, although the stopping
  // distance passed is 1.0, so the check for being there already is tighter than that distance.
  wm->LeaderGoMove(Kind::QUEST_TALK, {5.1f, 3.0f, 5.1f}, 1.0f, 100);
  EXPECT_TRUE(leader->gotos.empty());
  EXPECT_EQ(wm->IsAutoMoveTrigger(), Kind::None);
  EXPECT_FALSE(wm->IsCalculatingDistance());
  // The goal takes the leader's height.
  wm->LeaderGoMove(Kind::QUEST_TALK, {5.3f, 3.0f, 5.0f}, 1.0f, 100);
  ASSERT_EQ(leader->gotos.size(), 1u);
  EXPECT_EQ(leader->gotos.back(), engine::Vector3(5.3f, 0.0f, 5.0f));
}

TEST_F(AutoMove, AGroundTouchEndsWithinThreeThoughItsStoppingDistanceIsZero) {
  dm->QuestDatas().CurSelectedQuestIndex(0);
  wm->LeaderGoMove(Kind::NoneTarget, {20, 0, 0}, 0.0f, 0);
  ASSERT_EQ(leader->gotos.size(), 1u);
  // 16.5 is 3.5 short of the goal at 20 and the walk goes on; 17.5 is 2.5 short and ends it.
  Place(leader, {16.5f, 0, 0});
  Tick(6);
  EXPECT_EQ(wm->IsAutoMoveTrigger(), Kind::NoneTarget);
  Place(leader, {17.5f, 0, 0});
  Tick(6);
  EXPECT_EQ(wm->IsAutoMoveTrigger(), Kind::None);
  EXPECT_EQ(Count(eEventType::COMMON_SAVINGMODE_EVENT), 1u);
  EXPECT_EQ(Count(eEventType::QUEST_SELECT), 0u) << "with no quest picked, the end of the walk picks none";
  EXPECT_FALSE(wm->IsCalculatingDistance());
}

TEST_F(AutoMove, ALeaderOffTheMeshIsNotMeasuredAndTheCheckKeepsPolling) {
  wm->LeaderGoMove(Kind::QUEST_HUNT, {10, 0, 0}, 0.5f, 100);
  leader->offMesh = true;
  // The leader stands exactly on the goal, so only being off the mesh can keep the walk from
  // ending.
  Place(leader, {10, 0, 0});
  Tick(10);
  EXPECT_EQ(wm->IsAutoMoveTrigger(), Kind::QUEST_HUNT);
  EXPECT_TRUE(wm->IsCalculatingDistance());
  leader->offMesh = false;
  // No new order is given here: the check that kept running sees the arrival once the leader can
  // be measured again.
  Tick(6);
  EXPECT_EQ(wm->IsAutoMoveTrigger(), Kind::None);
}

TEST_F(AutoMove, ATwoMapRouteWalksLegOneThenLegTwoWithThePlannedKindAndTalksAtTheEnd) {
  // From the tables: map 100's portal 1001 (10,0,10) and 1003 (0,0,-20) lead
  // to map 200; map 200 has no list of its own (named in the log).
  wm->SetupAutoMoveDestination(100, {0, 0, 0}, 200, {6, 0, 7}, Kind::QUEST_TALK, 1.0f, false);
  EXPECT_TRUE(wm->IsRouteSearching());
  const auto& graph = WorldManager::AutoMoveMapDataDic();
  EXPECT_NE(std::find(graph.LinkedMapsWithoutList().begin(), graph.LinkedMapsWithoutList().end(), 200),
            graph.LinkedMapsWithoutList().end());
  ASSERT_TRUE(Searched());
  ASSERT_EQ(leader->gotos.size(), 1u);
  // From the origin, portal 1001 is about 14.1 away and portal 1003 is 20.
  EXPECT_EQ(leader->gotos[0], engine::Vector3(10, 0, 10)) << "the shorter of the two portals";
  // The first leg has already been handed to the leader, so the list holds only what is still to
  // come.
  ASSERT_EQ(wm->AutoMoveNextDestinationDatas().size(), 1u);
  EXPECT_EQ(wm->AutoMoveNextDestinationDatas()[0]._mapIndex, 200);
  EXPECT_EQ(wm->PreMoveTriggerType(), Kind::QUEST_TALK);
  // Legs remain: reaching the portal ends nothing.
  Place(leader, {10, 0, 10});
  Tick(6);
  EXPECT_EQ(wm->IsAutoMoveTrigger(), Kind::QUEST_TALK);

  // Across the portal the kind was reset; the arrival resumes with the plan's.
  wm->AutoMoveTrigger().SetValue(Kind::None);
  dm->curMapIndexEvent().SetValue(200);
  Place(leader, {0, 0, 0});
  // The NPC stands 0.5 from the goal and accepts interaction, so the arrival has someone to
  // target.
  FakePawn* npc = MakePawn(-7, ePawnType::NPC, {6.5f, 0, 7});
  npc->interaction = true;
  zone->AddNpcPawn(-7, npc);
  // Takes the next leg from the plan: it issues the second walk order, restores the planned kind
  // and leaves the list empty.
  wm->CheckAutoMove();
  ASSERT_EQ(leader->gotos.size(), 2u);
  EXPECT_EQ(leader->gotos[1], engine::Vector3(6, 0, 7));
  EXPECT_EQ(wm->IsAutoMoveTrigger(), Kind::QUEST_TALK);
  EXPECT_FALSE(wm->HasAutoMoveNextDestinationData());

  // The reset kind took the stopping distance back to its default 0.1.
  Place(leader, {6, 0, 6.5f});
  // At z = 6.5 the leader is 0.5 from the goal, which the planned distance of 1.0 would have
  // accepted but 0.1 does not. At z = 6.95 it is 0.05 away and the walk ends.
  Tick(6);
  EXPECT_EQ(wm->IsAutoMoveTrigger(), Kind::QUEST_TALK);
  Place(leader, {6, 0, 6.95f});
  Tick(6);
  EXPECT_EQ(wm->IsAutoMoveTrigger(), Kind::None);
  EXPECT_EQ(wm->TargetPawn(), npc);
  EXPECT_EQ(Count(eEventType::COMMON_AUTOMOVE_INTERACTION), 1u) << "the talk starts with the nearest NPC";
  EXPECT_EQ(Count(eEventType::COMMON_SAVINGMODE_EVENT), 1u);
  EXPECT_FALSE(dm->UserAutoHunting().Value());
}

TEST_F(AutoMove, ANewPlanSupersedesTheSearchUnderWayAndStopDropsEverything) {
  Graph({{1, 100, {10, 0, 0}, {9, 0, 0}, 2}, {2, 200, {-10, 0, 0}, {-9, 0, 0}, 1},
         {3, 100, {0, 0, 10}, {0, 0, 9}, 4}, {4, 300, {0, 0, -10}, {0, 0, -9}, 3}});
  wm->SetupAutoMoveDestination(100, {0, 0, 0}, 200, {1, 0, 1}, Kind::QUEST_TALK, 1.0f, false);
  // Issued before the first search has finished. Had the first plan survived, the leader would
  // have been sent to portal 1 at (10,0,0).
  wm->SetupAutoMoveDestination(100, {0, 0, 0}, 300, {2, 0, 2}, Kind::Shop, 1.0f, false);
  ASSERT_TRUE(Searched());
  ASSERT_EQ(leader->gotos.size(), 1u);
  EXPECT_EQ(leader->gotos[0], engine::Vector3(0, 0, 10)) << "only the second plan's legs are walked";
  ASSERT_EQ(wm->AutoMoveNextDestinationDatas().size(), 1u);
  EXPECT_EQ(wm->AutoMoveNextDestinationDatas()[0]._mapIndex, 300);

  wm->StopAutoMove();
  EXPECT_EQ(wm->IsAutoMoveTrigger(), Kind::None);
  EXPECT_FALSE(wm->HasAutoMoveNextDestinationData());
  EXPECT_FALSE(wm->SetLastAutoMove()) << "no last leg after a stop";
  // The count is still 1, so neither the stop nor the refused resume sent the leader anywhere.
  EXPECT_EQ(leader->gotos.size(), 1u);
}

// While the walk goes on its leg is walked again with its kind; once the
// walk is stopped (the quest row, the auto button, the channel list and the
// tutorials stop the leader; a new plan stops everyone) the idle leader
// finds no leg to resume.
TEST_F(AutoMove, TheLastLegIsWalkedAgainWithThePlannedKindUntilTheWalkStops) {
  Graph({});
  // Before any plan there is no leg to repeat, and the call reports that by returning false.
  EXPECT_FALSE(wm->SetLastAutoMove());
  EXPECT_TRUE(leader->gotos.empty());
  const struct {
    const char* name;
    std::function<void()> stop;
  } stops[] = {{"the leader stopped", [this] { wm->LeaderMoveStop(); }},
               {"everyone stopped", [this] { wm->AllMoveStop(); }},
               {"the kind dropped", [this] { wm->AutoMoveTrigger().SetValue(Kind::None); }}};
  // Each way of stopping gets a fresh plan, because the one before it has dropped its leg.
  for (const auto& s : stops) {
    SCOPED_TRACE(s.name);
    leader->gotos.clear();
    wm->SetupAutoMoveDestination(100, {0, 0, 0}, 100, {12, 0, 0}, Kind::Shop, 1.0f, false);
    ASSERT_EQ(leader->gotos.size(), 1u);
    // Repeating the leg issues a second order to the same goal, hence two entries. After the stop
    // the count has to stay at two.
    EXPECT_TRUE(wm->SetLastAutoMove());
    ASSERT_EQ(leader->gotos.size(), 2u);
    EXPECT_EQ(leader->gotos[1], engine::Vector3(12, 0, 0));
    EXPECT_EQ(wm->IsAutoMoveTrigger(), Kind::Shop);
    s.stop();
    EXPECT_FALSE(wm->SetLastAutoMove()) << "the stopped walk does not come back";
    EXPECT_EQ(leader->gotos.size(), 2u);
    EXPECT_EQ(wm->IsAutoMoveTrigger(), Kind::None);
  }
}

// Setting a final leg sets the kind at once but sends no walk order; the leader starts only when
// CheckAutoMove runs.
TEST_F(AutoMove, OneFinalLegWaitsForTheNextResume) {
  Graph({});
  wm->SetupAutoMoveLastDestination(100, {0, 0, 15}, Kind::NoneTarget, 0.0f);
  EXPECT_TRUE(leader->gotos.empty());
  EXPECT_EQ(wm->IsAutoMoveTrigger(), Kind::NoneTarget);
  wm->CheckAutoMove();
  ASSERT_EQ(leader->gotos.size(), 1u);
  EXPECT_EQ(leader->gotos[0], engine::Vector3(0, 0, 15));
}

TEST_F(AutoMove, TargetingPutsTheLeaderOrTheWholeTeamIntoBattle) {
  // Targeting takes only a kind and no goal: the kind is set and the leader is put into battle
  // once.
  wm->TargetingMove(Kind::MonsterTargeting);
  EXPECT_EQ(wm->IsAutoMoveTrigger(), Kind::MonsterTargeting);
  EXPECT_EQ(leader->battleStates, 1);
}

TEST_F(AutoMove, AQuestOnAnotherMapOffersItsNearestWaypointAndWalksUnlessTheJumpGoesOut) {
  // Quest 7101 points through START_MOVE_INDEX to spawn row 501, which places its start on map 200
  // at (5,0,5), away from the leader's map. The rows are in place before the quest data is
  // initialized.
  Rows(VORN::TableManager::questBasicTable(),
       R"([{"QUEST_INDEX":7101,"QUEST_TITLE":"QUEST_TITLE_7001","START_MOVE_INDEX":501}])");
  Rows(VORN::TableManager::npcSpawnTable(),
       R"([{"NPC_SPAWN_INDEX":501,"NPC_INDEX":100,"MAP_INDEX":200,"POS_X":5,"POS_Y":0,"POS_Z":5}])");
  dm->QuestDatas().InitializeQuestDatas();
  auto quest = dm->QuestDatas().GetQuestData(7101);
  ASSERT_NE(quest, nullptr);
  quest->SetQuestState(VORN::cQuestData::E_QUEST_STATE::QUEST_CAN_ACCEPT);
  ASSERT_EQ(quest->State(), VORN::cQuestData::E_QUEST_STATE::QUEST_CAN_ACCEPT);
  // Map 100 leads to map 200 through portal 1001.
  Graph({{1001, 100, {10, 0, 10}, {}, 2001}, {2001, 200, {5, 0, 5}, {6, 0, 7}, 0}});
  auto waypoint = std::make_shared<VORN::tbl::cWaypointTable_Record>();
  waypoint->WAYPOINT_INDEX = 33;
  waypoint->MAP_INDEX = 200;
  // The price decides between the cases: 299 is one short, while exactly 300 is enough. The
  // declined case holds 1000, so there the walk follows from the answer and not from a lack of
  // money.
  waypoint->PRICE_VALUE = 300;
  VORN::TableManager::customWayPointTables().Set(
      int64_t{200}, VORN::TableManager::RecordList<VORN::tbl::cWaypointTable_Record>{waypoint});
  const std::string lack = VORN::TableManager::GetLocalizeString("UI_POPUP_ENCHANT_VIS_LACK");
  const struct {
    const char* name;
    bool confirm;
    int64_t vis;
    bool requested;
    bool lackShown;
  } cases[] = {
      {"declined: the leader walks", false, 1000, false, false},
      {"short of VIS: the message, then the walk", true, 299, false, true},
      {"confirmed with the price: the jump is asked for", true, 300, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    popups->costs.clear();
    popups->panels.clear();
    net->portalRequests.clear();
    leader->gotos.clear();
    dm->SetCurrencyCount(VORN::eNetCurrencyType::VIS, c.vis);
    wm->SetAutoMoveQuest(7101, true);
    EXPECT_EQ(dm->QuestDatas().CurSelectedQuestIndex(), 7101);
    ASSERT_EQ(popups->costs.size(), 1u);
    EXPECT_TRUE(popups->costs.back().isFreeText);
    EXPECT_EQ(popups->costs.back().amount, 300);
    // Plays the player's answer to the cost popup; what happens next depends on it and on the VIS
    // held.
    popups->costs.back().onClickAction(c.confirm);
    // The emptiness test comes first because back() on an empty vector is undefined. Comparing
    // with lackShown also makes the case fail if the message appears when it should not.
    EXPECT_EQ(!popups->panels.empty() && popups->panels.back().text == lack, c.lackShown);
    if (c.requested) {
      // The request may go out some ticks after the answer, so the test waits for it before
      // reading it.
      ASSERT_TRUE(TickUntil([this] { return !net->portalRequests.empty(); }));
      EXPECT_EQ(std::get<1>(net->portalRequests.back()), 33);
      EXPECT_TRUE(leader->gotos.empty()) << "the jump replaces the walk";
      // Answers the request by hand, then waits until the movement is over so that no jump is left
      // under way.
      net->portalReply(PortalReply(VORN::eNetResultType::SUCCESS, 0, 100));
      ASSERT_TRUE(TickUntil([this] { return !wm->IsMoving(); }));
      continue;
    }
    // Both remaining cases fall back to the route search, and its first leg leads to portal 1001.
    ASSERT_TRUE(Searched());
    EXPECT_TRUE(net->portalRequests.empty());
    ASSERT_FALSE(leader->gotos.empty());
    EXPECT_EQ(leader->gotos[0], engine::Vector3(10, 0, 10)) << "towards the portal to map 200";
  }
}

// Uses WorldTest directly, so no field is open and no leader exists until the test sets one up.
class route_search_world : public WorldTest {};

TEST_F(route_search_world, TheNearestWaypointIsTheFirstOfATieAndPathLengthsNeedTwoCorners) {
  auto waypoint = [](int64_t index, float x, float z) {
    auto record = std::make_shared<VORN::tbl::cWaypointTable_Record>();
    record->WAYPOINT_INDEX = index;
    record->MAP_INDEX = 100;
    record->POS_X = x;
    // All waypoints lie at height 40 while one query below asks from -50, so a height that counted
    // would change the distances.
    record->POS_Y = 40.0f;
    record->POS_Z = z;
    return record;
  };
  auto& byMap = VORN::TableManager::customWayPointTables();
  // This is the table manager's own container, not a copy, so it is emptied before the first query
  // and again after the last one.
  byMap.Clear();
  EXPECT_EQ(WorldManager::GetNearestWayPoint(100, {0, 0, 0}), nullptr);
  // Measured from the origin, waypoint 1 is 10 away and the others are 3 away, so the order in the
  // list decides among them.
  byMap.Set(100, VORN::TableManager::RecordList<VORN::tbl::cWaypointTable_Record>{
                     waypoint(1, 10, 0), waypoint(2, 0, 3), waypoint(3, -3, 0), waypoint(4, 0, -3)});
  // Height does not count: 2 and 3 tie at 3, 2 comes first.
  EXPECT_EQ(WorldManager::GetNearestWayPoint(100, {0, -50, 0})->WAYPOINT_INDEX, 2);
  EXPECT_EQ(WorldManager::GetNearestWayPoint(100, {9, 0, 0})->WAYPOINT_INDEX, 1);
  // Map 200 has no entry, and the result is null just as with an empty table, so a caller has to
  // check before using it.
  EXPECT_EQ(WorldManager::GetNearestWayPoint(200, {0, 0, 0}), nullptr);
  byMap.Clear();

  ZoneWorld* zone = OpenField(100);
  ASSERT_NE(zone, nullptr);
  // Sides of 6 and 8 give a straight path of 10.
  EXPECT_NEAR(WorldManager::GetTotalDistance({0, 0, 0}, {6, 0, 8}), 10.0f, 0.05f);
  // A missing path is reported as 0, so a caller must not read 0 as having arrived.
  EXPECT_EQ(WorldManager::GetTotalDistance({0, 0, 0}, {400, 0, 0}), 0.0f) << "no path";
}

}  // namespace
}  // namespace worldtest
