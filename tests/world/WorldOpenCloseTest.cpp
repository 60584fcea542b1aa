// Opening and closing worlds from the fixture scenes, the field world's
// portals, its portal check and the routing of pawn events.
#include <set>
#include <string>
#include <vector>

#include "engine/SceneManager.h"
#include "engine/physics/Colliders.h"
#include "pawns/fx/FxFactory.h"
#include "tests/world/WorldTestSupport.h"

namespace worldtest {
namespace {

using VORN::eEventType;
using VORN::ePawnType;
using VORN::WorldManager;
using VORN::ZoneWorld;

// Scene loads and unloads as the engine reports them, in order.
class SceneLog {
 public:
  // Both callbacks capture this, so the log has to stay at one address while it listens, and the
  // ids are kept for the destructor. Scenes loaded before construction are absent from lines.
  SceneLog() {
    loadedId_ = engine::SceneManager::AddSceneLoaded(
        [this](engine::Scene s, engine::LoadSceneMode) { lines.push_back("load " + s.name()); });
    unloadedId_ = engine::SceneManager::AddSceneUnloaded([this](engine::Scene s) { lines.push_back("unload " + s.name()); });
  }
  // Takes both listeners off again; a scene event after the log's scope would otherwise run a
  // callback on a dead object, and TearDown resets the engine after the test body has ended.
  ~SceneLog() {
    engine::SceneManager::RemoveListener(loadedId_);
    engine::SceneManager::RemoveListener(unloadedId_);
  }
  // Public because a test can push its own markers between the scene entries, as the close test
  // does to fix the order of an event against the unloads.
  std::vector<std::string> lines;

 private:
  int loadedId_ = 0;
  int unloadedId_ = 0;
};

class world_open_close : public WorldTest {};

// The fixture registers part scenes 01, 02 and 04 but no 03, so loading is expected to stop at the
// gap: part 04 exists and still stays out of both the log and the part count of 2.
TEST_F(world_open_close, PartMapsOneTwoAndFourLoadOnlyOneAndTwo) {
  SceneLog log;
  ZoneWorld* zone = OpenField(100);
  ASSERT_NE(zone, nullptr);
  EXPECT_EQ(zone->GetType().name, std::string("WORLD_Fixture_01"));
  Arvelin::CoreMap* core = zone->coreMap();
  ASSERT_NE(core, nullptr);
  EXPECT_EQ(core->gameObject()->name(), "MAP_Fixture_01");
  EXPECT_EQ(core->PartMapCount(), 2);
  // Parts are looked up by the number in their scene name, counted from one, so 2 is the last
  // valid number here and gives PART_02.
  ASSERT_NE(core->GetPartMap(2), nullptr);
  EXPECT_EQ(core->GetPartMap(2)->gameObject()->name(), "MAP_Fixture_01_PART_02");
  EXPECT_EQ(log.lines, (std::vector<std::string>{"load WORLD_Fixture_01", "load MAP_Fixture_01",
                                                 "load MAP_Fixture_01_PART_01", "load MAP_Fixture_01_PART_02"}));
  // The map scene is the active one, although two part scenes were loaded after it.
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "MAP_Fixture_01");
}

// Three opens in a row: the field world, the hall, then the field world's class again with another
// map. The last one finds the class already registered, so no world scene loads and the current
// class stays the hall's.
TEST_F(world_open_close, ReopeningARegisteredWorldLoadsOnlyTheMapAndKeepsTheCurrentClass) {
  ASSERT_NE(OpenField(100), nullptr);
  ASSERT_TRUE(Run(WorldManager::OpenWorldAsync("WORLD_FixtureHall_01", "MAP_FixtureHall_01")));
  ASSERT_EQ(Arvelin::BaseWorldManager::curWorldType(), &WORLD_FixtureHall_01::StaticType());
  // Created after the first two opens, so that it holds just what the third one loads.
  SceneLog log;
  ASSERT_TRUE(Run(WorldManager::OpenWorldAsync("WORLD_Fixture_01", "MAP_Fixture_02")));
  EXPECT_EQ(log.lines, (std::vector<std::string>{"load MAP_Fixture_02"}));
  EXPECT_EQ(Arvelin::BaseWorldManager::curWorldType(), &WORLD_FixtureHall_01::StaticType());
  // With the hall still current, the field world has to be fetched by its class.
  auto* fixture = Arvelin::BaseWorldManager::GetWorld<WORLD_Fixture_01>();
  ASSERT_NE(fixture, nullptr);
  EXPECT_EQ(fixture->coreMap()->gameObject()->name(), "MAP_Fixture_02");
}

TEST_F(world_open_close, CloseRaisesCloseCurWorldOnceBeforeAnyUnloadAndLeavesNoZoneWorld) {
  ASSERT_NE(OpenField(100), nullptr);
  SceneLog log;
  // The marker goes into the same list as the scene entries, which gives one sequence to compare.
  // The callback refers to a local, and TearDown disposes subs before it resets the managers.
  subs.push_back(VORN::EventManager::OnEventAsObservable(eEventType::CLOSE_CUR_WORLD).Subscribe([&log](const auto&) {
    log.lines.push_back("CLOSE_CUR_WORLD");
  }));
  ASSERT_TRUE(Run(WorldManager::CloseWorldAsync()));
  // Parts unload in ascending order, not in the reverse of their loading; then comes the map they
  // belong to and last the world scene.
  EXPECT_EQ(log.lines, (std::vector<std::string>{"CLOSE_CUR_WORLD", "unload MAP_Fixture_01_PART_01",
                                                 "unload MAP_Fixture_01_PART_02", "unload MAP_Fixture_01",
                                                 "unload WORLD_Fixture_01"}));
  EXPECT_EQ(WorldManager::curZoneWorld(), nullptr);
  EXPECT_EQ(Arvelin::BaseWorldManager::curWorldType(), nullptr);
  EXPECT_EQ(Arvelin::BaseWorldManager::GetWorld<WORLD_Fixture_01>(), nullptr);
  EXPECT_FALSE(VORN::CameraManager::IsCamera(VORN::CameraManager::kWorldMain));
  // A second close finds no world and unloads nothing.
  log.lines.clear();
  // The CLOSE_CUR_WORLD subscription is still live here, so an empty log also shows that the
  // second close raises no event.
  ASSERT_TRUE(Run(WorldManager::CloseWorldAsync()));
  EXPECT_TRUE(log.lines.empty());
}

TEST_F(world_open_close, TheHallWorldAndUnknownOrMissingWorldsGiveNoZoneWorld) {
  ASSERT_TRUE(Run(WorldManager::OpenWorldAsync("WORLD_FixtureHall_01", "MAP_FixtureHall_01")));
  // The hall counts as a current world, but the zone accessor gives null for it, so a non-null
  // curWorld does not promise a zone.
  EXPECT_NE(Arvelin::BaseWorldManager::curWorld(), nullptr);
  EXPECT_EQ(WorldManager::curZoneWorld(), nullptr);

  SceneLog log;
  ASSERT_TRUE(Run(WorldManager::OpenWorldAsync("WORLD_Nowhere_01", "MAP_Fixture_01")));
  EXPECT_TRUE(log.lines.empty()) << "an unknown world class loads nothing";
  // A class the table knows whose scene the catalogue lacks: nothing past the world.
  VORN::WorldClasses::Register<WORLD_Fixture_02>();
  // SetUp has already registered this scene's text, so it is taken out again to leave a known
  // class without content. Run must still return true: the open has to end and not hang.
  engine::AssetCatalogue::Unregister("world/WORLD_Fixture_02");
  ASSERT_TRUE(Run(WorldManager::OpenWorldAsync("WORLD_Fixture_02", "MAP_Fixture_02")));
  EXPECT_TRUE(std::find(log.lines.begin(), log.lines.end(), "load MAP_Fixture_02") == log.lines.end());
}

TEST_F(world_open_close, ThePortalListComesFromTheTablesOnePortalALinkTheFirstOfSeveral) {
  // The list comes from the tables loaded in SetUp and a map index, so no world has to be open.
  const auto portals = ZoneWorld::BuildMapPortalInfos(100);
  std::vector<int64_t> links;
  for (const auto& p : portals) links.push_back(p.PortalLinkIndex);
  // 1003 starts two links (the first kept), 1004 none, 1005's destination is missing.
  EXPECT_EQ(links, (std::vector<int64_t>{5001, 5002, 5003}));
  ASSERT_EQ(portals.size(), 3u);
  EXPECT_EQ(portals[0].Position, engine::Vector3(10, 0, 10));
  EXPECT_EQ(portals[0].Radius, 2.0f);
  EXPECT_EQ(portals[0].DestMapIndex, 200);
  EXPECT_EQ(portals[0].DestPosition, engine::Vector3(6, 0, 7));
  EXPECT_EQ(portals[0].ArrowPosition, engine::Vector3(10, 1, 12));
  EXPECT_EQ(portals[0].ArrowRotation, engine::Vector3(0, 90, 0));
  // The second portal leads back to the map it starts on; such a link is kept like the others.
  EXPECT_EQ(portals[1].DestMapIndex, 100);
  EXPECT_TRUE(ZoneWorld::BuildMapPortalInfos(200).empty());
  EXPECT_TRUE(ZoneWorld::BuildMapPortalInfos(777).empty());
}

TEST_F(world_open_close, TheFirstFrameBuildsOneColliderAndArrowPerPortalThenOpensTheZone) {
  // Recording starts before the open, because OpenField already runs frames and the event could be
  // raised inside it.
  Record({eEventType::OPEN_ZONE_WORLD});
  ZoneWorld* zone = OpenField(100);
  ASSERT_NE(zone, nullptr);
  ASSERT_TRUE(TickUntil([this] { return !events.empty(); }));
  EXPECT_EQ(events.size(), 1u);
  ASSERT_EQ(zone->PortalColliders().size(), 3u);
  ASSERT_EQ(zone->PortalArrows().size(), 3u);
  // The three lists run in parallel: collider i, arrow i and portal info i describe the same
  // portal.
  for (size_t i = 0; i < 3; ++i) {
    engine::GameObject* collider = zone->PortalColliders()[i].Get();
    ASSERT_NE(collider, nullptr);
    EXPECT_EQ(collider->name(), "GO_MapPortalCollider");
    EXPECT_EQ(collider->transform()->parent(), zone->TmEnvRoot());
    EXPECT_EQ(collider->transform()->position(), zone->MapPortalInfos()[i].Position);
    auto* sphere = collider->GetComponent<engine::SphereCollider>();
    ASSERT_NE(sphere, nullptr);
    // A kinematic trigger without gravity stays at the portal's position and reports overlaps
    // instead of pushing pawns away.
    EXPECT_TRUE(sphere->isTrigger());
    EXPECT_EQ(sphere->radius(), zone->MapPortalInfos()[i].Radius);
    auto* body = collider->GetComponent<engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->isKinematic());
    EXPECT_FALSE(body->useGravity());
    EXPECT_EQ(zone->PortalArrows()[i]->transform()->position(), zone->MapPortalInfos()[i].ArrowPosition);
  }
  EXPECT_FALSE(zone->TriangulatedNavMesh().indices.empty()) << "the world scene carries the map's mesh";
}

TEST_F(world_open_close, AMapWithoutPortalsOrWithoutArrowsStillOpensTheZone) {
  Record({eEventType::OPEN_ZONE_WORLD});
  ZoneWorld* empty = OpenField(200);
  ASSERT_NE(empty, nullptr);
  Tick(2);
  EXPECT_EQ(events.size(), 1u);
  EXPECT_TRUE(empty->PortalColliders().empty());
  ASSERT_TRUE(Run(WorldManager::CloseWorldAsync()));

  // The first open's event has to go, or TickUntil would return at once without waiting for the
  // second open.
  events.clear();
  VORN::FxFactory::ResetMadeRecord();
  // The injected failure costs the arrows, while the colliders are still built and the zone still
  // opens.
  engine::AssetCatalogue::InjectFailure("FX_MapPortalArrow_01");
  ZoneWorld* zone = OpenField(100);
  ASSERT_NE(zone, nullptr);
  ASSERT_TRUE(TickUntil([this] { return !events.empty(); }));
  EXPECT_EQ(zone->PortalColliders().size(), 3u);
  EXPECT_TRUE(zone->PortalArrows().empty());
  // What a run reports of the effects it could not make names the arrow.
  EXPECT_EQ(VORN::FxFactory::MadeRecord().unmade, std::set<std::string>{"FX_MapPortalArrow_01"});
}

class world_open_close_portal : public WorldTest {
 protected:
  ZoneWorld* zone = nullptr;
  FakePawn* leader = nullptr;

  // The three frames before the leader is made let the zone build its portal colliders. The leader
  // starts at the origin, about 14 units from the portal at (10, 0, 10), so it is well clear of it
  // until a test moves it.
  void SetUp() override {
    WorldTest::SetUp();
    SetParty({{11, 1, 100}});
    zone = OpenField(100);
    ASSERT_NE(zone, nullptr);
    Tick(3);
    leader = MakePawn(11, ePawnType::PLAYER, {0, 0, 0});
    // FakePawn ignores trigger contacts without this flag.
    leader->leader = true;
    leader->gameObject()->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    // With 0.5 here and a radius of 2 on the first portal, contact begins 2.5 units from that
    // portal's centre.
    leader->gameObject()->AddComponent<engine::SphereCollider>()->SetRadius(0.5f);
    zone->AppearMyPawn(0, leader);
  }
  // Jumps straight to the point, so nothing on the way is touched; the frames after it let physics
  // report the contact and the zone react.
  void WalkInto(const engine::Vector3& to) {
    leader->transform()->SetPosition(to);
    Tick(3);
  }
};

TEST_F(world_open_close_portal, EnteringAPortalSendsItsLinkOnceAndNothingMoreWhileTheMoveRuns) {
  WalkInto({10, 0, 10});
  ASSERT_TRUE(TickUntil([this] { return !net->sent.empty(); }));
  EXPECT_EQ(net->sent, (std::vector<int>{101}));
  EXPECT_EQ(net->portalRequests[0], std::make_tuple(VORN::eNetPortalType::PORTAL, int64_t{5001}, int64_t{0}));
  // Sending uses up the flag that FakePawn raised on contact.
  EXPECT_FALSE(Arvelin::WorldControl::isTriggerLeader);
  // Stepping out first makes the return a new contact, so the silence that follows is not just a
  // missing trigger.
  WalkInto({0, 0, 0});
  WalkInto({10, 0, 10});
  Tick(10);
  EXPECT_EQ(net->sent.size(), 1u) << "the loading window marks the move under way";
}

TEST_F(world_open_close_portal, NothingIsSentWhileAWorldIsLoading) {
  Arvelin::WorldControl::isLoadingWorld = true;
  WalkInto({-10, 0, 10});
  Tick(10);
  EXPECT_TRUE(net->sent.empty());
  EXPECT_TRUE(Arvelin::WorldControl::isTriggerLeader) << "the flag waits for the load to end";
}

class world_open_close_routing : public WorldTest {
 protected:
  ZoneWorld* zone = nullptr;
  void SetUp() override {
    WorldTest::SetUp();
    SetParty({{11, 1, 100}, {12, 2, 100}});
    zone = OpenField(100);
    ASSERT_NE(zone, nullptr);
    ASSERT_TRUE(Run(zone->InitPawn()));
  }
  // Raises the event through the bus, so the zone's own subscription is exercised too, which a
  // direct RouteTarget call would not do.
  void Victim(int32_t actorId) {
    auto target = std::make_shared<VORN::cTargetData>(0, 1, actorId, nullptr, 10, 5, 0, std::span<const int64_t>{}, 0,
                                                      engine::Vector3{}, std::span<const VORN::sBuffData>{}, false,
                                                      int16_t{0}, int16_t{0});
    bus->OnBattleVictimEvent(target, false);
  }
};

TEST_F(world_open_close_routing, ABattleVictimReachesTheMonsterAndNeverAnNpc) {
  FakePawn* monster = MakePawn(300, ePawnType::MONSTER);
  FakePawn* npc = MakePawn(-7, ePawnType::NPC);
  zone->AddMonsterPawn(300, monster);
  zone->AddNpcPawn(-7, npc);
  Victim(300);
  Victim(-7);
  // No pawn has this id, so the event must pass without reaching either pawn.
  Victim(4242);
  EXPECT_EQ(monster->heard, (std::vector<eEventType>{eEventType::BATTLE_VICTIM}));
  EXPECT_TRUE(npc->heard.empty());
}

TEST_F(world_open_close_routing, EachEventGoesToTheFirstOfSlotsOthersMonstersAndMates) {
  FakePawn* own = MakePawn(11, ePawnType::PLAYER);
  FakePawn* other = MakePawn(20, ePawnType::PLAYER);
  FakePawn* monster = MakePawn(30, ePawnType::MONSTER);
  FakePawn* mate = MakePawn(40, ePawnType::MATE);
  FakePawn* twin = MakePawn(20, ePawnType::MONSTER);  // a monster under an other player's id
  zone->AppearMyPawn(0, own);
  zone->AddOtherPawn(20, other);
  zone->AddMonsterPawn(30, monster);
  zone->AddMatePawn(40, mate);
  zone->AddMonsterPawn(20, twin);
  // Results are compared by pointer. Id 20 belongs to both other and twin, so getting other shows
  // that other players are searched before monsters.
  const struct {
    eEventType type;
    int32_t id;
    VORN::BasePawn* expected;
  } cases[] = {
      {eEventType::PAWN_UPDATE_STATUS, 11, own},      {eEventType::PAWN_UPDATE_STATUS, 20, other},
      {eEventType::BATTLE_CASTING_SKILL, 30, monster}, {eEventType::BUFF_ADD, 40, mate},
      {eEventType::GADGET_INTERACTION_END, 99, nullptr},
      // Level-up and stance match the slot data's id and never monsters or mates.
      {eEventType::USER_CHARACTER_LEVEL_UP, 11, own},  {eEventType::COMMON_CHARACTER_CHANGE_STANCE, 30, nullptr},
      {eEventType::COMMON_CHARACTER_CHANGE_STANCE, 20, other},
      // The second slot's hero has no pawn: nothing receives it.
      {eEventType::USER_CHARACTER_LEVEL_UP, 12, nullptr},
  };
  for (const auto& c : cases) EXPECT_EQ(zone->RouteTarget(c.type, c.id), c.expected) << static_cast<int>(c.type) << " " << c.id;
  // A destroyed pawn reads as absent.
  engine::Object::DestroyImmediate(monster->gameObject());
  EXPECT_EQ(zone->RouteTarget(eEventType::BATTLE_VICTIM, 30), nullptr);
}

TEST_F(world_open_close_routing, InTheArenaBattleEventsAreNotRoutedButLevelUpAndStanceAre) {
  // SetUp already ran InitPawn for the field, so it runs again after the area type changes. Battle
  // routing from the first run must not survive, and the single stance entry below shows that a
  // second run does not deliver an event twice.
  dm->SetCurMapAreaType(VORN::eNetAreaType::INSTANCE_PVP);
  ASSERT_TRUE(Run(zone->InitPawn()));
  FakePawn* other = MakePawn(20, ePawnType::PLAYER);
  zone->AddOtherPawn(20, other);
  FakePawn* monster = MakePawn(30, ePawnType::MONSTER);
  zone->AddMonsterPawn(30, monster);
  Victim(30);
  bus->OnPawnChangeStance(20, nullptr);
  EXPECT_TRUE(monster->heard.empty());
  EXPECT_EQ(other->heard, (std::vector<eEventType>{eEventType::COMMON_CHARACTER_CHANGE_STANCE}));
}

TEST_F(world_open_close_routing, ThePawnSetUpReadsSettingsAndTheStoredSelectMode) {
  EXPECT_EQ(zone->PcSightRange(), 40.0f);
  // The square of the sight range above: 40 * 40 = 1600.
  EXPECT_EQ(zone->SqrPcSightRange(), 1600.0f);
  EXPECT_EQ(zone->TeamSingleSelectDistanceLimit(), 8.0f);
  EXPECT_EQ(zone->TeamAllSelectDistanceLimit(), 5.0f);
  EXPECT_EQ(zone->UiInteractionIconOutPut(), 16.0f);
  EXPECT_EQ(zone->VillageSprintSpeed(), 9.0f);
  const std::string key = std::to_string(dm->FamilyUid()) + "_USER_SELECT_MODE";
  const struct {
    std::optional<int32_t> stored;
    bool keepHuntOpen;
    VORN::eTeamSelectMode expected;
  } cases[] = {
      {std::nullopt, false, VORN::eTeamSelectMode::ALL_SELECT},
      {3, false, VORN::eTeamSelectMode::ALL_SELECT},
      {2, false, VORN::eTeamSelectMode::ALL_SELECT},
      {3, true, VORN::eTeamSelectMode::ALL_SELECT_HOLDING},
      {0, false, VORN::eTeamSelectMode::SINGLE_SELECT},
  };
  // A stored 3 gives the holding mode only while the contents row is present; without it the same
  // 3 falls back to ALL_SELECT, which is also the result when nothing is stored.
  for (const auto& c : cases) {
    // Clears what the previous case stored; otherwise the cases would depend on their order.
    engine::PlayerPrefs::ResetForTests();
    if (c.stored) VORN::ConfigManager::SetInt(VORN::eConfigCategoryType::USER, key, *c.stored);
    Rows(VORN::TableManager::contentsOpenTable(),
         c.keepHuntOpen ? R"([{"CONTENTS_INDEX":28,"CONDITION_TYPE_01":"SERVER_INTEGRATION","CONDITION_VALUE_01":1}])"
                        : "[]");
    ASSERT_TRUE(Run(zone->InitPawn()));
    EXPECT_EQ(zone->TeamSelectModeValue(), c.expected) << c.stored.value_or(-1) << " " << c.keepHuntOpen;
  }
}

}  // namespace
}  // namespace worldtest
