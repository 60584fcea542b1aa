// The boss instance as the booted client plays it against the local server
// set on virtual time: from the field through a portal to the second game
// server and the boss map, whose map-load notice that server answers with the
// instance's states from the start to the reward.
#include <unistd.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/WorldControl.h"
#include "shell/EventManager.h"
#include "shell/GameServices.h"
#include "state/DataManager.h"
#include "state/models/cInstanceDungeonData.h"
#include "tests/e2e/RoadPlay.h"
#include "world/manager/WorldManager.h"
#include "world/worlds/BossZoneWorld.h"
#include "world/zone/ZoneWorld.h"

namespace {

namespace fs = std::filesystem;
using VORN::eNetInstanceState;

constexpr int64_t kBossInstanceMap = 900;

TEST(e2e_world, TheBossMapsLoadNoticeIsAnsweredWithItsStatesToTheRewardAndTheFinal) {
  const fs::path dir = fs::temp_directory_path() / ("vorn-e2e-boss-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");

  int phase = 0;
  std::string failure;
  std::vector<eNetInstanceState> seen;
  rx::Disposable watch;
  bool bossWorld = false;
  eNetInstanceState finalState = eNetInstanceState::NONE;
  bool bossForgotten = false;
  vorn::e2e::Script script;
  script.then = [&](double) {
    switch (phase) {
      case 0:  // on the field: into the portal of link 5001
        if (VORN::ZoneWorld* zone = vorn::e2e::SettledField(100)) {
          bool found = false;
          for (const auto& info : zone->MapPortalInfos()) {
            if (info.PortalLinkIndex != 5001) continue;
            zone->SetCurTriggerPortalPos(info.Position);
            Arvelin::WorldControl::isTriggerLeader = true;
            found = true;
            break;
          }
          if (!found) failure = "no portal of link 5001";
          watch = VORN::EventManager::OnEventAsObservable<VORN::cInstanceChangeStateEvent>(
                      VORN::eEventType::INSTANCE_CHANGE_STATE)
                      .Subscribe([&seen](const auto& e) {
                        if (e) seen.push_back(e->state);
                      });
          phase = 1;
        }
        break;
      case 1:  // in the boss map until the reward came
        if (VORN::DataManager* dm = VORN::DataManager::inst();
            dm && dm->InstanceDungeonData().InstanceState == eNetInstanceState::REWARD) {
          auto* boss = dynamic_cast<VORN::BossZoneWorld*>(VORN::WorldManager::curZoneWorld());
          bossWorld = boss != nullptr;
          if (boss) {
            finalState = boss->State();
            bossForgotten = boss->BossMonsterPawn() == nullptr;
          }
          phase = 2;
        }
        break;
      default:
        watch.Dispose();
        phase = 3;
        break;
    }
    return phase == 3 || !failure.empty();
  };
  vorn::client::Player::Options options{true, nullptr};
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(vorn::test::Scenario::Named("boss-instance"), options, dir,
                                                     VORN_CLIENT_CONTENT, 200, 20, script);
  fs::remove_all(dir);
  ASSERT_TRUE(run.failure.empty() && failure.empty())
      << run.failure << failure << "\nphase " << phase << "\n" << run.peers << run.log;

  // The portal's move reconnects to the instance's server, which hears the
  // boss map's load notice.
  const std::vector<std::string> game = vorn::e2e::RequestsTo(run, "game");
  EXPECT_NE(std::find(game.begin(), game.end(), "MovePortal"), game.end()) << ::testing::PrintToString(game);
  const std::vector<std::string> instance = vorn::e2e::RequestsTo(run, "game2");
  const auto init = std::find(instance.begin(), instance.end(), "CharacterInit");
  ASSERT_NE(init, instance.end()) << ::testing::PrintToString(instance);
  EXPECT_EQ(std::count(init, instance.end(), "NtfyMapLoadComPlete"), 1) << ::testing::PrintToString(instance);
  EXPECT_TRUE(bossWorld) << "map " << kBossInstanceMap << " opens the boss world";

  // The pushes in the server's order; the world holds the last.
  const std::vector<eNetInstanceState> order{eNetInstanceState::START, eNetInstanceState::START_BOSS,
                                             eNetInstanceState::DIED_BOSS, eNetInstanceState::CLEAR,
                                             eNetInstanceState::REWARD};
  EXPECT_EQ(seen, order);

  // The skip notice once: the fight started before the intro, so only the
  // outtro, made without a boss, tells the server to go on.
  EXPECT_EQ(std::count(instance.begin(), instance.end(), "NtfyInstanceSkipCutScene"), 1)
      << ::testing::PrintToString(instance);

  // The final step at the reward.
  EXPECT_EQ(finalState, eNetInstanceState::REWARD);
  EXPECT_TRUE(bossForgotten);
}

}  // namespace
