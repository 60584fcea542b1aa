// The boss instance as the booted client plays it against the local server
// set on virtual time: from the field through a portal to the second game
// server and the boss map, whose map-load notice that server answers with the
// instance's states from the start to the reward.
#include <unistd.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Layers.h"
#include "engine/PlayableDirector.h"
#include "engine/Transform.h"
#include "framework/WorldControl.h"
#include "pawns/core/CharacterPawn.h"
#include "pawns/model/PawnModel.h"
#include "presentation/cutscene/BaseCutScene.h"
#include "shell/Consts.h"
#include "shell/EventManager.h"
#include "shell/GameServices.h"
#include "state/DataManager.h"
#include "state/cMonsterPawnData.h"
#include "state/models/cInstanceDungeonData.h"
#include "tests/e2e/RoadPlay.h"
#include "tests/e2e/ScreenRoad.h"
#include "ui/hud/control/UIEntry_MonsterHp.h"
#include "ui/hud/panel/UIEntry_RunMain_TopArea.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/screens/dungeon/DungeonInstanceWindows.h"
#include "ui/screens/dungeon/UIPanel_DungeonReward.h"
#include "ui/screens/death/UIPanel_Emergency.h"
#include "world/manager/WorldManager.h"
#include "world/worlds/BossZoneWorld.h"
#include "world/worlds/ChallengeWorld.h"
#include "world/zone/ZoneWorld.h"

namespace {

namespace fs = std::filesystem;
using VORN::eNetInstanceState;

constexpr int64_t kBossInstanceMap = 900;

// Into the portal of link 5001 on the settled field of map 100; false until
// the field is there, and `failure` says when the portal is missing.
bool IntoTheBossPortal(std::string& failure) {
  const vorn::e2e::PortalStep step = vorn::e2e::IntoFieldPortal(100, 5001);
  if (step == vorn::e2e::PortalStep::Missing) failure = "no portal of link 5001";
  return step != vorn::e2e::PortalStep::Waiting;
}

bool Under(engine::Transform* t, const engine::Transform* ancestor) {
  for (; t; t = t->parent()) {
    if (t == ancestor) return true;
  }
  return false;
}

engine::Transform* Named(engine::Transform* t, const std::string& name) {
  if (!t) return nullptr;
  if (t->gameObject()->name() == name) return t;
  for (engine::Transform* child : t->children()) {
    if (engine::Transform* found = Named(child, name)) return found;
  }
  return nullptr;
}

// The own heroes standing in the world, and how many of them are drawn.
std::pair<int, int> HeroesDrawn(VORN::ZoneWorld& world) {
  int looked = 0, drawn = 0;
  for (int32_t slot = 0; slot < 3; ++slot) {
    auto* hero = dynamic_cast<VORN::CharacterPawn*>(world.UserSlotPawn(slot));
    VORN::PawnModel* model = hero ? hero->Model() : nullptr;
    if (!model) continue;
    ++looked;
    if (model->IsShowRenderer()) ++drawn;
  }
  return {looked, drawn};
}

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
        if (IntoTheBossPortal(failure)) {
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


// A floor of the challenge tower, its boss dead: the portal outtro plays
// where the floor's dungeon resource row puts its exit, with the three heroes
// on its stage; its end is told to the server, whose clear takes it away.
TEST(e2e_world, AChallengeFloorsBossDeadPlaysThePortalOuttroAtTheFloorsExitUntilTheClear) {
  const fs::path dir = fs::temp_directory_path() / ("vorn-e2e-challenge-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  int phase = 0;
  std::string failure;
  bool challengeWorld = false, window = false, gone = false;
  int heroesOnStage = 0;
  engine::Vector3 exitAt{-1, -1, -1};
  vorn::e2e::Script script;
  script.then = [&](double) {
    auto* world = dynamic_cast<VORN::WORLD_BaseVevirureChallenge*>(VORN::WorldManager::curZoneWorld());
    VORN::DataManager* dm = VORN::DataManager::inst();
    switch (phase) {
      case 0:
        if (IntoTheBossPortal(failure)) phase = 1;
        break;
      case 1:  // the outtro on stage
        if (VORN::BaseCutScene* outro = world ? world->OuttroCutScene() : nullptr) {
          challengeWorld = true;
          window = vorn::e2e::OpenWindow<VORN::UIPanel_DungeonCutScene>() != nullptr;
          exitAt = outro->transform()->position();
          for (VORN::BasePawn* hero : {world->GetLeaderPawn(), world->GetLeftPawn(), world->GetRightPawn()})
            if (hero && Under(hero->transform(), outro->transform())) ++heroesOnStage;
          phase = 2;
        }
        break;
      case 2:  // cleared and rewarded: the outtro taken away
        if (dm && dm->InstanceDungeonData().InstanceState == eNetInstanceState::REWARD && world &&
            !world->OuttroCutScene()) {
          gone = true;
          phase = 3;
        }
        break;
      default: break;
    }
    return phase == 3 || !failure.empty();
  };
  vorn::client::Player::Options options{true, nullptr};
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(vorn::test::Scenario::Named("challenge-outro"), options, dir,
                                                     VORN_CLIENT_CONTENT, 200, 0, script);
  fs::remove_all(dir);
  ASSERT_TRUE(run.failure.empty() && failure.empty())
      << run.failure << failure << "\nphase " << phase << "\n" << run.peers << run.log;
  EXPECT_TRUE(challengeWorld) << "map 930 opens a challenge floor";
  EXPECT_TRUE(window) << "the cut scene's window";
  EXPECT_FLOAT_EQ(exitAt.x, 4.5f);
  EXPECT_FLOAT_EQ(exitAt.y, 1.5f);
  EXPECT_FLOAT_EQ(exitAt.z, -7.25f);
  EXPECT_EQ(heroesOnStage, 3) << "the heroes walk through the portal";
  const std::vector<std::string> instance = vorn::e2e::RequestsTo(run, "game2");
  EXPECT_EQ(std::count(instance.begin(), instance.end(), "NtfyInstanceSkipCutScene"), 2)
      << "the floor's missing intro, then the outtro's end: " << ::testing::PrintToString(instance);
  EXPECT_TRUE(gone);
}

// The boss instance lost: the instance's server tells the time is over and
// ends the instance; the result window opens on its own, with the failure's
// act, the heroes standing.
TEST(e2e_world, ABossInstanceWhoseTimeIsOverOpensTheResultWindowWithItsFailure) {
  const fs::path dir = fs::temp_directory_path() / ("vorn-e2e-boss-lost-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  int phase = 0;
  std::string failure;
  bool rewardShown = false, failShown = false;
  VORN::eNetInstanceResult told = VORN::eNetInstanceResult::SUCCESS;
  vorn::e2e::Script script;
  script.then = [&](double) {
    if (phase == 0) {
      if (IntoTheBossPortal(failure)) phase = 1;
      return !failure.empty();
    }
    auto* reward = vorn::e2e::OpenWindow<VORN::UIPanel_DungeonReward>();
    VORN::DataManager* dm = VORN::DataManager::inst();
    if (!reward || !dm || dm->InstanceDungeonData().InstanceState != eNetInstanceState::END) return false;
    rewardShown = true;
    told = dm->InstanceDungeonData().ResultInstanceData.ResultType;
    VORN::UIEntry_DungeonClear* clear = reward->_Clear.Get();
    failShown = clear && clear->_actFail && clear->_actFail->gameObject()->activeInHierarchy();
    return failShown;
  };
  vorn::client::Player::Options options{true, nullptr};
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(vorn::test::Scenario::Named("boss-instance-lost"), options, dir,
                                                     VORN_CLIENT_CONTENT, 200, 0, script);
  fs::remove_all(dir);
  ASSERT_TRUE(run.failure.empty() && failure.empty())
      << run.failure << failure << "\nphase " << phase << "\n" << run.peers << run.log;
  EXPECT_TRUE(rewardShown) << "the result window opened";
  EXPECT_EQ(told, VORN::eNetInstanceResult::TIME_OVER);
  EXPECT_TRUE(failShown) << "the failure's act shows";
}

// The whole team falls in the boss instance, which the player plays alone:
// no death screen opens, since no party member fights on; the instance's
// server then tells everyone fell and ends it, and the result window opens
// with the failure.
TEST(e2e_world, ATeamFallenAloneInABossInstanceWaitsForTheResultWithoutADeathScreen) {
  const fs::path dir = fs::temp_directory_path() / ("vorn-e2e-boss-fallen-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  using J = nlohmann::json;
  const auto push = [](const char* name, J message) { return J{{"push", name}, {"message", std::move(message)}}; };
  const auto fallen = [&push](int32_t actor) {
    return push("NtfyUpdateHp", {{"Info", {{"ActorId", actor}, {"Hp", 0}, {"MaxHp", 800}}}});
  };
  const J doc = {
      {"base", "boss-instance"},
      {"servers",
       {{"game2",
         {{"NtfyMapLoadComPlete",
           {{{"pushes", {push("NtfyInstanceChangeState", {{"State", "START"}}),
                         push("NtfyInstanceChangeState", {{"State", "START_BOSS"}}), fallen(1), fallen(2), fallen(3)}}}}},
          // The keep-alive's answer, half a minute on, brings the end.
          {"Ping",
           {{{"reply", J::object()},
             {"pushes", {push("NtfyInstanceResult", {{"Result", "DEAD_ALL"}}),
                         push("NtfyInstanceChangeState", {{"State", "END"}})}}},
            {{"reply", J::object()}}}}}}}}};
  int phase = 0;
  std::string failure;
  bool allFallen = false, deathScreen = false, failShown = false;
  VORN::eNetInstanceResult told = VORN::eNetInstanceResult::SUCCESS;
  vorn::e2e::Script script;
  script.then = [&](double) {
    if (phase == 0) {
      if (IntoTheBossPortal(failure)) phase = 1;
      return !failure.empty();
    }
    VORN::DataManager* dm = VORN::DataManager::inst();
    allFallen = allFallen || (dm && dm->IsUserPawnAllDead());
    if (allFallen) deathScreen = deathScreen || vorn::e2e::OpenWindow<VORN::UIPanel_Emergency>() != nullptr;
    auto* reward = vorn::e2e::OpenWindow<VORN::UIPanel_DungeonReward>();
    if (!reward || !dm || dm->InstanceDungeonData().InstanceState != eNetInstanceState::END) return false;
    told = dm->InstanceDungeonData().ResultInstanceData.ResultType;
    VORN::UIEntry_DungeonClear* clear = reward->_Clear.Get();
    failShown = clear && clear->_actFail && clear->_actFail->gameObject()->activeInHierarchy();
    return failShown;
  };
  vorn::client::Player::Options options{true, nullptr};
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(vorn::test::Scenario::Parse(doc.dump(), "boss-instance-fallen"),
                                                     options, dir, VORN_CLIENT_CONTENT, 200, 0, script);
  fs::remove_all(dir);
  ASSERT_TRUE(run.failure.empty() && failure.empty())
      << run.failure << failure << "\nphase " << phase << "\n" << run.peers << run.log;
  EXPECT_TRUE(allFallen) << "the team fell";
  EXPECT_FALSE(deathScreen) << "no death screen while no party member fights on";
  EXPECT_EQ(told, VORN::eNetInstanceResult::DEAD_ALL);
  EXPECT_TRUE(failShown) << "the failure's act shows";
}

// The boss came with the start: its intro takes the boss's model on stage
// with the scene's item in its hand, plays to its end before the server hears
// of it, and gives the model back to the boss, without the item, when the
// server starts the fight. His death brings his outro on his model, whose end
// the server hears before it clears the instance.
TEST(e2e_world, TheBossIntroAndOutroPlayOnTheBossModelToTheirEndsBeforeTheServerGoesOn) {
  const fs::path dir = fs::temp_directory_path() / ("vorn-e2e-boss-intro-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");

  struct Seen {
    bool window = false, bossOnStage = false, bossShown = false, itemInHand = false;
    int sceneLayer = -1, bossLayer = -1;
    double introAt = -1;
    // Heroes drawn while the scene plays, sampled each frame to its end.
    int heroesLooked = 0, heroesDrawn = 0;
  } during;
  struct After {
    bool introGone = false, bossHome = false, itemGone = false, bossBar = false;
    int bossLayer = -1, heroesDrawn = 0;
    double at = -1;
  } after;
  struct Outro {
    bool bossOnStage = false, gone = false;
    double at = -1;
    eNetInstanceState finalState = eNetInstanceState::NONE;
  } outro;
  int phase = 0;
  std::string failure;
  const int defaultLayer = engine::LayerMask::NameToLayer("Default");
  vorn::e2e::Script script;
  script.then = [&](double now) {
    auto* world = dynamic_cast<VORN::BossZoneWorld*>(VORN::WorldManager::curZoneWorld());
    auto* boss = world ? dynamic_cast<VORN::CharacterPawn*>(world->BossMonsterPawn()) : nullptr;
    VORN::PawnModel* model = boss ? boss->Model() : nullptr;
    switch (phase) {
      case 0:
        if (IntoTheBossPortal(failure)) phase = 1;
        break;
      case 1:  // the intro on stage
        if (VORN::BossCutScene* intro = world ? world->IntroCutScene() : nullptr; intro && model) {
          if (!vorn::e2e::OpenWindow<VORN::UIPanel_DungeonCutScene>()) break;
          during.introAt = now;
          during.window = true;
          during.bossOnStage = Under(model->transform(), intro->transform());
          during.bossShown = model->IsShowRenderer();
          during.sceneLayer = intro->gameObject()->layer();
          during.bossLayer = model->gameObject()->layer();
          engine::Transform* hand = Named(model->transform(), "Bip001 R Hand");
          during.itemInHand = hand && Named(hand, "CUT_Item");
          phase = 2;
        }
        break;
      case 2:  // the fight started: the stage is given back
        if (VORN::BossCutScene* intro = world ? world->IntroCutScene() : nullptr;
            intro && intro->_timeline && intro->_timeline->state() == engine::PlayState::Playing) {
          const auto [looked, drawn] = HeroesDrawn(*world);
          during.heroesLooked += looked;
          during.heroesDrawn += drawn;
        }
        if (VORN::DataManager* dm = VORN::DataManager::inst();
            dm && dm->InstanceDungeonData().InstanceState == eNetInstanceState::START_BOSS && world &&
            !world->IntroCutScene()) {
          after.at = now;
          phase = 3;
        }
        break;
      case 3:  // once the fade is over, the boss's bar over the fight
        if (now - after.at < 3.0) break;
        after.introGone = world && !world->IntroCutScene();
        after.bossHome = model && boss && model->transform()->parent() &&
                         Under(model->transform(), boss->transform());
        after.bossLayer = boss ? boss->gameObject()->layer() : -1;
        after.itemGone = model && !Named(model->transform(), "CUT_Item");
        after.heroesDrawn = world ? HeroesDrawn(*world).second : 0;
        if (auto* main = vorn::e2e::OpenWindow<VORN::UIPanel_RunMain>(); main && main->_topArea) {
          VORN::UIEntry_MonsterHp* bar = main->_topArea->_MonsterHpHud.Get();
          after.bossBar = bar && bar->gameObject()->activeInHierarchy() && bar->MonsterData() &&
                          bar->MonsterData()->PawnId() == 901;
        }
        phase = 4;
        break;
      case 4:  // the boss died: his outro plays on his model
        if (VORN::BossCutScene* scene = world ? world->OuttroCutScene() : nullptr; scene && model) {
          outro.at = now;
          outro.bossOnStage = Under(model->transform(), scene->transform());
          phase = 5;
        }
        break;
      case 5:  // the outro's end told, the instance cleared and rewarded
        if (VORN::DataManager* dm = VORN::DataManager::inst();
            dm && dm->InstanceDungeonData().InstanceState == eNetInstanceState::REWARD && now - outro.at > 9.0) {
          outro.gone = world && !world->OuttroCutScene();
          outro.finalState = world ? world->State() : eNetInstanceState::NONE;
          phase = 6;
        }
        break;
      default: break;
    }
    return phase == 6 || !failure.empty();
  };
  vorn::client::Player::Options options{true, nullptr};
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(vorn::test::Scenario::Named("boss-intro"), options, dir,
                                                     VORN_CLIENT_CONTENT, 200, 20, script);
  fs::remove_all(dir);
  ASSERT_TRUE(run.failure.empty() && failure.empty())
      << run.failure << failure << "\nphase " << phase << "\n" << run.peers << run.log;

  EXPECT_TRUE(during.window) << "the cut scene's window with its skip button";
  EXPECT_TRUE(during.bossOnStage) << "the boss's model plays inside the cut scene";
  EXPECT_TRUE(during.bossShown);
  EXPECT_EQ(during.sceneLayer, defaultLayer) << "the scene is drawn on the default layer";
  EXPECT_EQ(during.bossLayer, VORN::Consts::LAYER_INDEX_CHARACTER) << "Uraeus's intro draws him as a character";
  EXPECT_TRUE(during.itemInHand) << "the scene's item is fastened to the boss's hand";
  // The heroes' detail meshes arrive after the scene hid them: they stay hidden.
  EXPECT_GT(during.heroesLooked, 0);
  EXPECT_EQ(during.heroesDrawn, 0) << "hero frames drawn under the intro";
  EXPECT_EQ(after.heroesDrawn, 3) << "the three heroes drawn again over the fight";
  // The eight-second intro ends, and a second and a half later the server
  // hears of it; it starts the fight then.
  EXPECT_GE(after.at - during.introAt, 9.4);
  const std::vector<std::string> instance = vorn::e2e::RequestsTo(run, "game2");
  EXPECT_EQ(std::count(instance.begin(), instance.end(), "NtfyInstanceSkipCutScene"), 2)
      << "the intro's end and the outro's: " << ::testing::PrintToString(instance);

  EXPECT_TRUE(after.introGone);
  EXPECT_TRUE(after.bossHome) << "the model is back under its boss";
  EXPECT_EQ(after.bossLayer, VORN::Consts::LAYER_INDEX_CHARACTER);
  EXPECT_TRUE(after.itemGone) << "the boss keeps none of the scene's items";
  EXPECT_TRUE(after.bossBar) << "the boss's bar shows over the fight";

  EXPECT_TRUE(outro.bossOnStage) << "the fallen boss's model plays in his outro";
  EXPECT_TRUE(outro.gone) << "the clear takes the outro down";
  EXPECT_EQ(outro.finalState, eNetInstanceState::REWARD);
}

}  // namespace
