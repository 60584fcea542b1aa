// The guild battle as the booted client plays it against the local server
// set on virtual time: from the field through a portal to the second game
// server and the battle map, whose map-load notice that server answers with
// both sides and the instance's start; the battle ends with the nexus's fall
// and the result push, and the player sees the camera over the fallen nexus
// and the result window, which leaves the instance by itself once.
#include <unistd.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <functional>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Transform.h"
#include "engine/camera/VirtualCamera.h"
#include "framework/WorldControl.h"
#include "presentation/camera/CMPawnCamera.h"
#include "shell/CameraManager.h"
#include "shell/EventManager.h"
#include "shell/GameServices.h"
#include "state/DataManager.h"
#include "state/cCharacterData.h"
#include "state/cUserPawnData.h"
#include "state/models/cGuildBattleData.h"
#include "state/models/cInstanceDungeonData.h"
#include "tests/e2e/PopupSteps.h"
#include "tests/e2e/RoadPlay.h"
#include "tests/e2e/ScreenRoad.h"
#include "ui/hud/minimap/UIEntry_RunMainSubMenuMinimap.h"
#include "ui/framework/UILoopVerticalScrollRect.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/screens/guildbattle/UIPopup_GuildBattleMap.h"
#include "ui/screens/guildbattle/UIPopup_GuildBattleSituation.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UISystem_MessagePanel.h"
#include "ui/screens/guildbattle/GuildBattleWindows.h"
#include "ui/screens/guildbattle/UIPopup_GuildBattleSelect.h"
#include "ui/screens/guildbattle/UIPopup_GvGHUD.h"
#include "world/manager/WorldManager.h"
#include "world/worlds/GuildBattleWorld.h"
#include "world/zone/ZoneWorld.h"

namespace {

namespace fs = std::filesystem;
using VORN::eNetInstanceState;

constexpr int64_t kGvgRoadMap = 950;
constexpr int64_t kBattleSeconds = 1800;

// The battle's scenario, its end half an hour ahead so that the HUD's clock
// counts, with a variant's changes.
vorn::test::Scenario Battle(const std::string& name, const std::function<void(nlohmann::json&)>& vary = {}) {
  std::ifstream in(vorn::test::Scenario::Directory() + "/guild-battle.json");
  nlohmann::json doc = nlohmann::json::parse(in);
  const int64_t end = std::chrono::duration_cast<std::chrono::seconds>(
                          std::chrono::system_clock::now().time_since_epoch()).count() + kBattleSeconds;
  for (auto& push : doc["servers"]["game2"]["NtfyMapLoadComPlete"][0]["pushes"])
    if (push["push"] == "NtfyGuildBattleInfo") push["message"]["EndTime"] = end;
  if (vary) vary(doc);
  return vorn::test::Scenario::Parse(doc.dump(), name);
}

// The same battle with the server's WAIT and START sent right after the
// character initialisation on the battle map, while the client still loads
// the battle world.
vorn::test::Scenario StartBeforeTheWorld() {
  return Battle("guild-battle-start-before-world", [](nlohmann::json& doc) {
    nlohmann::json& game2 = doc["servers"]["game2"];
    nlohmann::json& loaded = game2["NtfyMapLoadComPlete"][0]["pushes"];
    nlohmann::json states = nlohmann::json::array();
    for (auto it = loaded.begin(); it != loaded.end();) {
      if ((*it)["push"] == "NtfyInstanceChangeState") {
        states.push_back(*it);
        it = loaded.erase(it);
      } else {
        ++it;
      }
    }
    game2["CharacterInit"][0]["reply"]["TerrainIdx"] = kGvgRoadMap;
    game2["CharacterInit"][0]["pushes"] = states;
  });
}

// The same battle lost: the result push names the player's guild the loser.
vorn::test::Scenario LostBattle() {
  return Battle("guild-battle-lost", [](nlohmann::json& doc) {
    for (auto& step : doc["servers"]["game2"]["NtfyInstanceSkipCutScene"]) {
      if (!step.contains("pushes")) continue;
      for (auto& push : step["pushes"])
        if (push["push"] == "NtfyGuildBattleResult")
          for (auto& side : push["message"]["StateList"]) side["Result"] = side["GuildUid"] == 880001 ? "LOSE" : "WIN";
    }
  });
}

// The nexus the outtro flies to: the losing side's.
enum class Fallen { SideA, SideB };

void PlayBattleToItsResult(const vorn::test::Scenario& scenario, Fallen side = Fallen::SideB) {
  const fs::path dir = fs::temp_directory_path() / ("vorn-e2e-gvg-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");

  int phase = 0;
  std::string failure;
  std::vector<eNetInstanceState> seen;
  rx::Disposable watch;
  bool gvgWorld = false;
  bool resultHeld = false;
  bool readyForPlay = false;
  bool hudMade = false;
  std::string ownSide, rivalSide, ownKills;
  std::string hudClock;  // the HUD's battle clock, last read while the HUD shows
  long startMessages = 0;
  engine::Vector3 camera, fallen;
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
      case 1:  // in the battle until its result window shows
        if (auto* hud = VORN::UIManager::GetWindow<VORN::UIPopup_GvGHUD>(); hud && hud->IsShow() && hud->_txtRemainTime)
          hudClock = hud->_txtRemainTime->text();
        if (VORN::GameServices::Windows().IsShow(VORN::WORLD_GuildBattle_01::kResultWindow)) {
          for (const std::string& text : VORN::UISystem_MessagePanel::ShownHistory())
            if (text.rfind("UI_GUILDBATTLE_INGAME_BATTLE_START", 0) == 0) ++startMessages;
          auto* gvg = dynamic_cast<VORN::WORLD_GuildBattle_01*>(VORN::WorldManager::curZoneWorld());
          gvgWorld = gvg != nullptr;
          // The camera the player looks through, on the rig's fixed camera that the outtro flew.
          if (VORN::CMPawnCamera* main = VORN::CameraManager::camWorldMain()) camera = main->transform()->position();
          engine::Transform* shown =
              !gvg ? nullptr : side == Fallen::SideA ? gvg->ATeamNexusShowTr() : gvg->BTeamNexusShowTr();
          if (shown) fallen = shown->position();
          VORN::DataManager* dm = VORN::DataManager::inst();
          resultHeld = dm && dm->GuildBattleData().GuildBattleResultData() != nullptr;
          hudMade = VORN::GameServices::Windows().Exists(VORN::WORLD_GuildBattle_01::kHudPopup);
          if (auto* hud = VORN::UIManager::GetWindow<VORN::UIPopup_GvGHUD>()) {
            ownSide = hud->_TeamA_Hud->_txtName->text();
            rivalSide = hud->_TeamB_Hud->_txtName->text();
            ownKills = hud->_TeamA_Hud->_txtCount->text();
          }
          auto* ready = VORN::UIManager::GetWindow<VORN::UIPanel_GuildBattleReady>();
          readyForPlay = ready && ready->OpenType() == VORN::UIPanel_GuildBattleReady::eOpenType::PLAY_GUILDBATTLE;
          watch.Dispose();
          phase = 2;
        }
        break;
      case 2:  // the result window's countdown leaves the instance; the answer clears the battle
        if (VORN::DataManager* dm = VORN::DataManager::inst(); dm && dm->GuildBattleData().ATeamInfo().GuildUid() == 0)
          phase = 3;
        break;
      default:
        break;
    }
    return phase == 3 || !failure.empty();
  };
  vorn::client::Player::Options options{true, nullptr};
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(scenario, options, dir,
                                                     VORN_CLIENT_CONTENT, 200, 20, script);
  fs::remove_all(dir);
  ASSERT_TRUE(run.failure.empty() && failure.empty())
      << run.failure << failure << "\nphase " << phase << "\n" << run.peers << run.log;

  // The battle map's server hears its load notice (2400) once, after the
  // character initialisation; the web server is asked for the rival guild.
  const std::vector<std::string> instance = vorn::e2e::RequestsTo(run, "game2");
  const auto init = std::find(instance.begin(), instance.end(), "CharacterInit");
  ASSERT_NE(init, instance.end()) << ::testing::PrintToString(instance);
  EXPECT_EQ(std::count(init, instance.end(), "NtfyMapLoadComPlete"), 1) << ::testing::PrintToString(instance);
  const std::vector<std::string> web = vorn::e2e::RequestsTo(run, "web");
  EXPECT_NE(std::find(web.begin(), web.end(), "GuildBattleTarget"), web.end()) << ::testing::PrintToString(web);
  EXPECT_TRUE(gvgWorld) << "map " << kGvgRoadMap << " opens the guild battle world";

  // The instance's states in the server's order.
  const std::vector<eNetInstanceState> order{eNetInstanceState::WAIT, eNetInstanceState::START,
                                             eNetInstanceState::DIED_BOSS};
  EXPECT_EQ(seen, order);

  // The skip notice once for the start, after the load notice, and once when
  // the outtro ends: never again for the same state.
  const auto load = std::find(instance.begin(), instance.end(), "NtfyMapLoadComPlete");
  EXPECT_EQ(std::count(load, instance.end(), "NtfyInstanceSkipCutScene"), 2) << ::testing::PrintToString(instance);
  EXPECT_EQ(std::count(instance.begin(), load, "NtfyInstanceSkipCutScene"), 0) << ::testing::PrintToString(instance);

  // What the player sees: the ready window opened for play, then, with the
  // result push (1840) held, the result window over the camera that flew to
  // the losing side's nexus (side B when the player's side A won).
  EXPECT_TRUE(readyForPlay);
  // The battle's start is told once, and the HUD's clock counts the battle
  // down from its end.
  EXPECT_EQ(startMessages, 1);
  int minutes = -1, seconds = -1;
  ASSERT_EQ(std::sscanf(hudClock.c_str(), "%d:%d", &minutes, &seconds), 2) << "HUD clock '" << hudClock << "'";
  const int left = minutes * 60 + seconds;
  EXPECT_GT(left, kBattleSeconds - 120) << hudClock;
  EXPECT_LE(left, kBattleSeconds) << hudClock;
  EXPECT_TRUE(hudMade) << "a guild battle area opens the battle's HUD popup";
  // The HUD shows both guilds from the battle's push and the web API's rival.
  EXPECT_EQ(ownSide, "Harrow Guard");
  EXPECT_EQ(rivalSide, "Iron Tide");
  EXPECT_EQ(ownKills, "00");
  EXPECT_TRUE(resultHeld);
  EXPECT_EQ(std::count(instance.begin(), instance.end(), "InstanceLeave"), 1) << ::testing::PrintToString(instance);
  EXPECT_FLOAT_EQ(fallen.x, side == Fallen::SideA ? -30.0f : 30.0f) << "the world scene's show pose of the fallen side";
  EXPECT_LT((camera - fallen).magnitude(), 0.2f) << "camera at " << camera.x << "," << camera.y << "," << camera.z;
}

TEST(e2e_guild_battle, AGuildBattleEndsWithTheFlightToTheFallenNexusAndTheResultWindow) {
  SCOPED_TRACE("start after the map-load notice");
  PlayBattleToItsResult(Battle("guild-battle"));
}

// Lost, the outtro flies to the player's own side's nexus (side A).
TEST(e2e_guild_battle, ALostGuildBattleFliesToTheOwnSidesNexus) {
  SCOPED_TRACE("the player's guild lost");
  PlayBattleToItsResult(LostBattle(), Fallen::SideA);
}

// A WAIT and START that land before the battle's scene listens still count
// when the world is made: the team is ready, the start is told, the clock runs,
// and the set-up goes on to the battle and its end.
TEST(e2e_guild_battle, AStartPushedBeforeTheBattleWorldExistsStillStartsTheBattle) {
  SCOPED_TRACE("start with the character initialisation");
  PlayBattleToItsResult(StartBeforeTheWorld());
}

// The guild battle's hero choice, opened by its class name on the booted
// client's field (nothing of the game opens it): the confirm asks the game
// server for the chosen hero alone in the leader's place, and the team the
// player sees is that hero alone.
struct HeroChoiceRoad : vorn::e2e::RoadPhases {
  uint64_t chosen = 0;
  size_t listed = 0;
  bool closed = false;
  std::array<uint64_t, 3> team{};
  uint64_t leader = 0;

  bool Step(double now) {
    auto* popup = VORN::UIManager::GetWindow<VORN::UIPopup_GuildBattleSelect>();
    switch (phase) {
      case 0:
        waited = "the field";
        if (!vorn::e2e::SettledField(100)) return false;
        VORN::GameServices::Windows().OpenWindow("UIPopup_GuildBattleSelect");
        Next(now);
        return false;
      case 1:
        waited = "the hero choice with its first hero chosen";
        if (!popup || !popup->IsShow() || !popup->SelectedCharData()) return false;
        listed = popup->Heroes().size();
        chosen = popup->SelectedCharData()->Uid();
        if (Tapped(popup->_btnConfirm.Get(), now)) Next(now);
        return false;
      default: {
        waited = "the choice taken";
        if (popup && popup->IsShow()) return false;
        closed = true;
        VORN::DataManager* dm = VORN::DataManager::inst();
        if (!dm) return false;
        for (size_t i = 0; i < team.size(); ++i)
          team[i] = dm->UserPawnDatas()[i] ? dm->UserPawnDatas()[i]->CharUid() : 0;
        leader = dm->LeaderUid();
        return leader == chosen;
      }
    }
  }
};

TEST(e2e_guild_battle, TheHeroChoiceOpenedByNamePutsTheChosenHeroAloneInTheTeam) {
  HeroChoiceRoad road;
  road.waited = "the field";
  std::string failure;
  const vorn::e2e::RoadRun run = vorn::e2e::PlayPhases(
      "guild-battle", VORN_CLIENT_CONTENT, road, [&](double now) { return road.Step(now); }, failure, 200);
  ASSERT_TRUE(run.failure.empty() && failure.empty())
      << run.failure << failure << "\nphase " << road.phase << "\n" << run.peers << run.log;
  EXPECT_GE(road.listed, 1u);
  EXPECT_NE(road.chosen, 0u);
  EXPECT_TRUE(road.closed);
  EXPECT_EQ(road.leader, road.chosen);
  std::vector<uint64_t> fielded;
  for (uint64_t uid : road.team)
    if (uid != 0) fielded.push_back(uid);
  EXPECT_EQ(fielded, std::vector<uint64_t>{road.chosen}) << "the chosen hero alone";
  const std::vector<std::string> game = vorn::e2e::RequestsTo(run, "game");
  EXPECT_EQ(std::count(game.begin(), game.end(), "CharacterChange"), 1) << ::testing::PrintToString(game);
  for (const auto& e : run.peerEntries)
    if (e.server == "game" && e.outcome.find("refused") != std::string::npos) ADD_FAILURE() << e.request << ": " << e.outcome;
}

// In the battle, before its end: the minimap's map button opens the battle's
// map, and the battle screen's dashboard the two sides' standing.
TEST(e2e_guild_battle, InTheBattleTheMinimapOpensTheBattleMapAndTheDashboardTheSituation) {
  vorn::e2e::PopupSteps road;
  road.Then("through the portal of link 5001", [](double) {
    VORN::ZoneWorld* zone = vorn::e2e::SettledField(100);
    if (!zone) return false;
    for (const auto& info : zone->MapPortalInfos()) {
      if (info.PortalLinkIndex != 5001) continue;
      zone->SetCurTriggerPortalPos(info.Position);
      Arvelin::WorldControl::isTriggerLeader = true;
      return true;
    }
    return false;
  });
  size_t ownRows = 0;
  road.Press<VORN::UIPopup_GuildBattleMap>(
      "the battle's map",
      []() -> engine::Component* {
    auto* dm = VORN::DataManager::inst();
    auto* hud = VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>();
    if (!dm || !dm->IsCurZoneGvg() || !hud || !vorn::client::Live(hud) || !hud->IsShow()) return nullptr;
    VORN::UIEntry_RunMainSubMenuMinimap* minimap = hud->UIMainMinimap();
    return vorn::client::Live(minimap) ? static_cast<engine::Component*>(minimap->_ZoneMapButton.Get())
                                       : hud->_tglSubMenuMinimap.Get();
      });
  road.Shut<VORN::UIPopup_GuildBattleMap>("the battle's map shut");
  road.Press<VORN::UIPopup_GuildBattleSituation>(
      "the situation",
      []() -> engine::Component* {
        auto* gvg = vorn::e2e::ShownWindow<VORN::UIPopup_GvGHUD>();
        return gvg ? gvg->_btnDashboard.Get() : nullptr;
      },
      [&](VORN::UIPopup_GuildBattleSituation& w) {
        ownRows = w._MyTeamScroll ? w._MyTeamScroll->ItemSetupArgList().size() : 0;
        return true;
      });
  vorn::e2e::ScreenRoad battle{.scenario = "guild-battle", .content = VORN_CLIENT_CONTENT};
  const vorn::e2e::RoadRun run = battle.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(battle.Done(run, road, road.Last())) << battle.Story(run, road);
  EXPECT_GT(ownRows, 0u) << "the own side's members";
}

}  // namespace
