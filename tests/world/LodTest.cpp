// The level-of-detail pass: the level each pawn is handed for its size on
// screen, its distance and the camera's planes; the crowd levels; the job
// collected by force; membership changes while a job runs; power saving.
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "engine/Camera.h"
#include "pawns/core/PawnServices.h"
#include "presentation/camera/CMPawnCamera.h"
#include "tests/world/WorldTestSupport.h"
#include "world/zone/LodJob.h"

namespace worldtest {
namespace {

using engine::Vector3;
using VORN::ePawnType;
using VORN::ZoneWorld;

// Answers true for one window class, and only while saving is set. Every other class name gets
// false, so a test switches power saving on and off through the flag without opening a window.
class SavingModeWindows final : public VORN::IPawnWindows {
 public:
  bool saving = false;
  bool IsEnableWindowType(std::string_view windowClass) override {
    return saving && windowClass == "UIPanel_SavingMode";
  }
};

class Lod : public WorldTest {
 public:
  ZoneWorld* zone = nullptr;
  FakePawn* leader = nullptr;
  // PawnServices is given a pointer to this member, so TearDown resets the services before the
  // fixture goes away.
  SavingModeWindows savingWindows;

  void SetUp() override {
    WorldTest::SetUp();
    // Both indexes are static and pick the threshold set by crowd size. A crowd in one test would
    // leave coarser thresholds for the next, so each test starts from set 1, which is index 0.
    ZoneWorld::monsterLODDisIndex = 0;
    ZoneWorld::characterLODDisIndex = 0;
    VORN::PawnServices services;
    services.windows = &savingWindows;
    VORN::PawnServices::Set(services);
    SetParty({{11, 1, 100}, {12, 2, 100}});
    zone = OpenField(100);
    ASSERT_NE(zone, nullptr);
    leader = MakePawn(11, ePawnType::PLAYER, {0, 0, 0});
    zone->AppearMyPawn(0, leader);
    zone->InitMyPawn();  // takes the field camera
    VORN::CMPawnCamera* cam = VORN::CameraManager::camWorldMain();
    ASSERT_NE(cam, nullptr);
    ASSERT_NE(cam->Camera(), nullptr);
    // At the origin looking along +z, 60 degrees: the size factor is 0.866.
    cam->Camera()->transform()->SetPosition({0, 0, 0});
    cam->Camera()->transform()->SetRotation(engine::Quaternion::identity());
  }
  void TearDown() override {
    ZoneWorld::lodJobRunner = nullptr;
    VORN::PawnServices::Reset();
    WorldTest::TearDown();
  }
  // The width decides the size here: 0.866 times twice halfWidth over the distance. At 20 units a
  // half width of 0.5 gives 0.043, and 0.001 gives about 0.00009. The box's half height stays 1.
  FakePawn* In(int32_t id, ePawnType kind, const Vector3& at, float halfWidth = 0.5f) {
    FakePawn* p = MakePawn(id, kind, at);
    p->boxExtents = {halfWidth, 1, halfWidth};
    zone->AddLODGroup(p);
    return p;
  }
  // One pass, then the wait for its job: each cycle collects the job of
  // the one before and schedules the next.
  void Cycle() {
    zone->OnUpdateCull();
    // The job runs beside the test, so this polls up to 2000 times, 1 ms apart, and then fails. An
    // ASSERT here ends only Cycle, and the test goes on.
    for (int i = 0; i < 2000 && !zone->AreLodJobsDone(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(zone->AreLodJobsDone());
  }
  static int32_t Last(const FakePawn* p) { return p->lods.empty() ? -1 : p->lods.back(); }
};

TEST_F(Lod, EachPawnGetsItsLevelBySizeDistanceAndTheCamerasPlanes) {
  struct Case {
    const char* name;
    ePawnType kind;
    Vector3 at;
    float halfWidth;
    int32_t level;
  };
  const std::vector<Case> cases = {
      {"near and large", ePawnType::MONSTER, {0, 0, 5}, 0.5f, 0},
      {"smaller on screen", ePawnType::MONSTER, {0, 0, 20}, 0.5f, 1},
      {"too small but 20 from the leader: coarse", ePawnType::MONSTER, {0, 0, 20}, 0.001f, 2},
      {"too small and 30 away", ePawnType::MONSTER, {0, 0, 30}, 0.001f, 3},
      {"another player 70 away, large: hidden", ePawnType::PLAYER, {0, 0, 70}, 10, 3},
      {"a gadget 70 away is not hidden for distance", ePawnType::GADGET, {0, 0, 70}, 10, 0},
      {"behind the near plane", ePawnType::MONSTER, {0, 0, -5}, 0.5f, 4},
      {"left of the view", ePawnType::MONSTER, {-40, 0, 10}, 0.5f, 4},
      {"right of the view", ePawnType::MONSTER, {40, 0, 10}, 0.5f, 4},
      {"only above the top plane: not culled", ePawnType::MONSTER, {0, 40, 10}, 0.5f, 1},
  };
  std::vector<FakePawn*> pawnsIn;
  for (size_t i = 0; i < cases.size(); ++i)
    pawnsIn.push_back(In(100 + static_cast<int32_t>(i), cases[i].kind, cases[i].at, cases[i].halfWidth));
  // An own hero where the other player is hidden.
  FakePawn* own = MakePawn(12, ePawnType::PLAYER, {0, 0, 70});
  // At 70 units a half width of 10 gives 0.866 * 20 / 70 = 0.247, so size is not what coarsens
  // these pawns: distance is. The other player gets 3 for it, the own pawn stops at 2 and the
  // gadget keeps 0.
  own->boxExtents = {10, 1, 10};
  zone->AppearMyPawn(1, own);
  zone->AddLODGroup(own);
  Cycle();
  Cycle();
  for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(Last(pawnsIn[i]), cases[i].level) << cases[i].name;
  EXPECT_EQ(Last(own), 2) << "an own pawn is never hidden";
  // Eight of the ten cases are monsters, in bucket 1. Three of them get level 4, which leaves five
  // in the count.
  EXPECT_EQ(zone->LodMemberCount(1), 8);
  EXPECT_EQ(zone->LodInCount(1), 5) << "monsters at levels up to 3 count, the four out of view do not";
  EXPECT_EQ(zone->LodInCount(0), 3) << "the hidden other player, the gadget and the own pawn";
}

// A pawn that walks takes the level of where it now stands.
TEST_F(Lod, AWalkingPawnsLevelFollowsItsPlace) {
  FakePawn* walker = In(300, ePawnType::MONSTER, {0, 0, 5});
  In(301, ePawnType::MONSTER, {0, 0, 20});  // a second member stays put
  Cycle();
  Cycle();
  ASSERT_EQ(Last(walker), 0);
  // Each place needs two cycles: the first collects a job scheduled before the move, the second
  // one scheduled after it. Going back to z = 5 shows that a coarser level does not stick.
  for (const auto& [at, level] : {std::pair<Vector3, int32_t>{{0, 0, -5}, 4}, {{0, 0, 20}, 1}, {{0, 0, 5}, 0}}) {
    SCOPED_TRACE(at.z);
    walker->transform()->SetPosition(at);
    Cycle();
    Cycle();
    EXPECT_EQ(Last(walker), level);
  }
}

TEST_F(Lod, TheFifteenthMonsterInViewCoarsensTheMonsterThresholds) {
  std::vector<FakePawn*> crowd;
  // Relative height 0.866 / 5 = 0.173: level 0 in set 1, level 1 in set 2.
  for (int i = 0; i < 14; ++i) crowd.push_back(In(200 + i, ePawnType::MONSTER, {0, 0, 5}));
  Cycle();
  Cycle();
  EXPECT_EQ(zone->LodInCount(1), 14);
  EXPECT_EQ(ZoneWorld::monsterLODDisIndex, 0) << "14 in view";
  EXPECT_EQ(Last(crowd.front()), 0);
  crowd.push_back(In(214, ePawnType::MONSTER, {0, 0, 5}));
  Cycle();  // the running job's snapshot still holds 14
  Cycle();
  // The index moves in the pass that collects the 15, but that job was computed with the old
  // thresholds, so its levels are still those of set 1.
  EXPECT_EQ(zone->LodInCount(1), 15);
  EXPECT_EQ(ZoneWorld::monsterLODDisIndex, 1) << "the 15th moves it on the next pass";
  EXPECT_EQ(ZoneWorld::characterLODDisIndex, 0) << "the other bucket's crowd is its own";
  EXPECT_EQ(Last(crowd.front()), 0) << "not yet rebuilt";
  Cycle();
  EXPECT_EQ(Last(crowd.front()), 1) << "rebuilt from set 2";
  EXPECT_FLOAT_EQ(ZoneWorld::DefaultScreenRelativeTransitionHeight(ePawnType::MONSTER_OBJECT)[0], 0.2f);
}

// The sleep comes before the work, so passes called back to back find the job unfinished. They
// must all run inside its 400 ms.
void SlowLodJob(const VORN::LODCalculateJob& job) {
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  job.Execute();
}

TEST_F(Lod, ASleepingJobIsCollectedByForceAtTheSixthPassAndNothingIsRescheduledBefore) {
  FakePawn* m = In(300, ePawnType::MONSTER, {0, 0, 5});
  ZoneWorld::lodJobRunner = &SlowLodJob;
  zone->OnUpdateCull();
  ASSERT_TRUE(zone->IsLodJobRunning(1));
  FakePawn* late = In(301, ePawnType::MONSTER, {0, 0, 5});
  for (int pass = 1; pass < ZoneWorld::kLodForcedPass; ++pass) zone->OnUpdateCull();
  EXPECT_TRUE(m->lods.empty()) << "five passes wait for the job";
  EXPECT_EQ(zone->LodMemberCount(1), 1) << "an addition waits while the job runs";
  zone->OnUpdateCull();
  ASSERT_EQ(m->lods.size(), 1u) << "the sixth pass completes it";
  EXPECT_EQ(Last(m), 0);
  EXPECT_EQ(zone->LodMemberCount(1), 2) << "and the waiting addition joins the next job";
  // The job then under way was started with the slow runner. The first Cycle waits it out and the
  // second collects it.
  ZoneWorld::lodJobRunner = nullptr;
  Cycle();
  Cycle();
  EXPECT_EQ(Last(late), 0);
}

TEST_F(Lod, AMonsterRemovedWhileItsJobRunsLeavesAtTheNextScheduling) {
  FakePawn* a = In(400, ePawnType::MONSTER, {0, 0, 5});
  FakePawn* b = In(401, ePawnType::MONSTER, {0, 0, 6});
  Cycle();
  // Running here means scheduled and not yet collected: Cycle has already seen the job done, yet
  // its levels are still to be handed out.
  ASSERT_TRUE(zone->IsLodJobRunning(1));
  zone->RemoveLODGroup(b);
  EXPECT_EQ(zone->LodMemberCount(1), 2) << "a removal waits while the job runs";
  Cycle();
  EXPECT_EQ(zone->LodMemberCount(1), 1);
  ASSERT_EQ(b->lods.size(), 1u) << "the job it was in still hands it a level";
  Cycle();
  EXPECT_EQ(b->lods.size(), 1u) << "out of the snapshot, no more levels";
  EXPECT_EQ(a->lods.size(), 2u);

  engine::Object::Destroy(a->gameObject());
  Tick();  // gone at the frame's end
  FakePawn* c = In(402, ePawnType::MONSTER, {0, 0, 5});
  // The job collected here was scheduled while the destroyed pawn was still a member, so
  // collecting has to cope with a pawn that is gone.
  Cycle();
  Cycle();
  EXPECT_EQ(Last(c), 0);
  EXPECT_EQ(zone->LodMemberCount(1), 1) << "the destroyed pawn left with the new snapshot";
}

TEST_F(Lod, WhilePowerSavingNoJobIsScheduledAndLevelsStay) {
  FakePawn* m = In(500, ePawnType::MONSTER, {0, 0, 5});
  Cycle();
  Cycle();
  savingWindows.saving = true;
  Cycle();  // collects the job that ran, schedules none
  const size_t seen = m->lods.size();
  Cycle();
  Cycle();
  EXPECT_FALSE(zone->IsLodJobRunning(1));
  EXPECT_EQ(m->lods.size(), seen);
  savingWindows.saving = false;
  Cycle();
  Cycle();
  EXPECT_GT(m->lods.size(), seen);
}

TEST_F(Lod, TheTimerRunsThePassAndTheWorldsEndStopsIt) {
  FakePawn* m = In(600, ePawnType::MONSTER, {0, 0, 5});
  Tick(30);  // half a second: ten passes, the sixth after a schedule collects at the latest
  EXPECT_GE(m->lods.size(), 1u);
  zone->OnDestroyLOD();
  const size_t seen = m->lods.size();
  Tick(30);
  EXPECT_EQ(m->lods.size(), seen);
  EXPECT_EQ(zone->LodMemberCount(1), 0);
}

TEST(LodJob, TheJobsLevelRuleAndPlaneTest) {
  VORN::Float8 three;
  // The level is the place of the first threshold the value passes. 0.05 fails 0.1 and passes
  // 0.01, so it gets 1; 0.0001 fails all three and passes the zero that follows, so it gets 3.
  three.v = {0.1f, 0.01f, 0.001f, 0, 0, 0, 0, 0};
  EXPECT_EQ(VORN::LODCalculateJob::LevelOf(three, 0.2f), 0);
  EXPECT_EQ(VORN::LODCalculateJob::LevelOf(three, 0.05f), 1);
  EXPECT_EQ(VORN::LODCalculateJob::LevelOf(three, 0.005f), 2);
  EXPECT_EQ(VORN::LODCalculateJob::LevelOf(three, 0.0001f), 3);
  VORN::Float8 eight;
  eight.v = {8, 7, 6, 5, 4, 3, 2, 1};
  // 0.5 passes none of the eight and comes out as 0, while 1.5 passes just the last, giving 7.
  EXPECT_EQ(VORN::LODCalculateJob::LevelOf(eight, 0.5f), 0) << "all eight passed";
  EXPECT_EQ(VORN::LODCalculateJob::LevelOf(eight, 1.5f), 7);
  // Perspective gives 2 * 0.5 / tan(30 degrees) = 1.732, twice the factor of the fixture's camera.
  // Orthographic uses the size instead: 0.5 / 4 = 0.125.
  EXPECT_FLOAT_EQ(ZoneWorld::SettingCamera(false, 0, 60, 2), 2 * 0.5f / std::tan(30 * 0.017453292f));
  EXPECT_FLOAT_EQ(ZoneWorld::SettingCamera(true, 4, 60, 1), 0.125f);
  EXPECT_TRUE(ZoneWorld::UpdateCharacterLODDistance(10));
  EXPECT_EQ(ZoneWorld::characterLODDisIndex, 1);
  EXPECT_FALSE(ZoneWorld::UpdateCharacterLODDistance(19));
  EXPECT_TRUE(ZoneWorld::UpdateCharacterLODDistance(30));
  EXPECT_EQ(ZoneWorld::characterLODDisIndex, 3);
  // No fixture resets the static index for this test, so it puts it back itself.
  ZoneWorld::characterLODDisIndex = 0;
}

}  // namespace
}  // namespace worldtest
