// The guild battle as the booted client plays it against the local server
// set on virtual time: from the field through a portal to the second game
// server and the battle map, whose map-load notice that server answers with
// both sides and the instance's start; the battle ends with the nexus's fall
// and the result push, and the player sees the camera over the fallen nexus
// and the result window, which leaves the instance by itself once.
#include <unistd.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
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
#include "tables/TableManager.h"
#include "tests/e2e/PopupSteps.h"
#include "tests/e2e/RoadPlay.h"
#include "tests/e2e/ScreenRoad.h"
#include "ui/hud/minimap/UIEntry_RunMainSubMenuMinimap.h"
#include "ui/framework/UILoopVerticalScrollRect.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/screens/guildbattle/UIPopup_GuildBattleMap.h"
#include "ui/screens/guildbattle/UIPopup_GuildBattleSituation.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPopup_Common.h"
#include "ui/screens/guildbattle/GuildBattleWindows.h"
#include "ui/screens/guildbattle/UIPopup_GuildBattleSelect.h"
#include "ui/screens/guildbattle/UIEntry_GuildBattleNoticeMessage.h"
#include "ui/screens/guildbattle/UIPanel_GuildBattleResult.h"
#include "ui/screens/guildbattle/UIPopup_GvGHUD.h"
#include "world/manager/WorldManager.h"
#include "world/worlds/GuildBattleWorld.h"
#include "world/zone/ZoneWorld.h"

namespace {

namespace fs = std::filesystem;
using VORN::eNetInstanceState;

constexpr int64_t kGvgRoadMap = 950;

TEST(e2e_guild_battle, AGuildBattleEndsWithTheFlightToTheFallenNexusAndTheResultWindow) {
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
        if (VORN::GameServices::Windows().IsShow(VORN::WORLD_GuildBattle_01::kResultWindow)) {
          auto* gvg = dynamic_cast<VORN::WORLD_GuildBattle_01*>(VORN::WorldManager::curZoneWorld());
          gvgWorld = gvg != nullptr;
          // The camera the player looks through, on the rig's fixed camera that the outtro flew.
          if (VORN::CMPawnCamera* main = VORN::CameraManager::camWorldMain()) camera = main->transform()->position();
          if (engine::Transform* shown = gvg ? gvg->BTeamNexusShowTr() : nullptr) fallen = shown->position();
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
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(vorn::test::Scenario::Named("guild-battle"), options, dir,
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
  // the losing side's nexus (side B: the player's side A won).
  EXPECT_TRUE(readyForPlay);
  EXPECT_TRUE(hudMade) << "a guild battle area opens the battle's HUD popup";
  // The HUD shows both guilds from the battle's push and the web API's rival.
  EXPECT_EQ(ownSide, "Harrow Guard");
  EXPECT_EQ(rivalSide, "Iron Tide");
  EXPECT_EQ(ownKills, "00");
  EXPECT_TRUE(resultHeld);
  EXPECT_EQ(std::count(instance.begin(), instance.end(), "InstanceLeave"), 1) << ::testing::PrintToString(instance);
  EXPECT_FLOAT_EQ(fallen.x, 30.0f) << "the world scene's side B show pose";
  EXPECT_LT((camera - fallen).magnitude(), 0.2f) << "camera at " << camera.x << "," << camera.y << "," << camera.z;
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

// The field's portal of link 5001 into the battle, once the field stands.
bool ThroughTheBattlePortal(double) {
  VORN::ZoneWorld* zone = vorn::e2e::SettledField(100);
  if (!zone) return false;
  for (const auto& info : zone->MapPortalInfos()) {
    if (info.PortalLinkIndex != 5001) continue;
    zone->SetCurTriggerPortalPos(info.Position);
    Arvelin::WorldControl::isTriggerLeader = true;
    return true;
  }
  return false;
}

// In the battle, before its end: the minimap's map button opens the battle's
// map, and the battle screen's dashboard the two sides' standing.
TEST(e2e_guild_battle, InTheBattleTheMinimapOpensTheBattleMapAndTheDashboardTheSituation) {
  vorn::e2e::PopupSteps road;
  road.Then("through the portal of link 5001", ThroughTheBattlePortal);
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

// What the battle's server pushes while it runs: the members' kills on the
// HUD's counts and both sides' members in the situation, the boss's
// summons on the notice stack, and with the leave after the result the
// battle's end, on which the client asks the web server for the battle again.
TEST(e2e_guild_battle, TheBattlesPushedKillsSummonsAndEndReachTheHudTheSituationAndTheWebServer) {
  vorn::e2e::PopupSteps road;
  road.Then("through the portal of link 5001", ThroughTheBattlePortal);
  auto hud = [] { return vorn::e2e::ShownWindow<VORN::UIPopup_GvGHUD>(); };
  auto count = [&](engine::Ref<VORN::UIEntry_GvGHUDTeamInfo> VORN::UIPopup_GvGHUD::*side) {
    auto* h = hud();
    auto* team = h ? (h->*side).Get() : nullptr;
    return team ? vorn::client::LabelText(team->_txtCount.Get()) : std::string();
  };
  std::string ownKills, rivalKills, notice;
  size_t ownRows = 0, rivalRows = 0;
  // The notice on show, empty for none.
  auto shownNotice = [&] {
    auto* h = hud();
    if (!h || !h->_entryNoticeMessage) return std::string();
    for (auto* row : h->_entryNoticeMessage->gameObject()->GetComponentsInChildren<VORN::UISlot_GuildBattleNoticeMessage>())
      if (vorn::client::Live(row) && !vorn::client::LabelText(row->_txtMessage.Get()).empty())
        return vorn::client::LabelText(row->_txtMessage.Get());
    return std::string();
  };
  const auto NoticeOnShow = [&] { return !shownNotice().empty(); };
  // A notice shows for two seconds: it is read whenever one is on show.
  auto readNotice = [&] {
    if (notice.empty()) notice = shownNotice();
  };
  road.Then("the sides' kills on the HUD", [&](double) {
    if (count(&VORN::UIPopup_GvGHUD::_TeamA_Hud) != "03") return false;
    ownKills = count(&VORN::UIPopup_GvGHUD::_TeamA_Hud);
    rivalKills = count(&VORN::UIPopup_GvGHUD::_TeamB_Hud);
    return true;
  });
  road.Then("the boss's summons on the notice stack", [&](double) {
    readNotice();
    return !notice.empty();
  });
  road.Press<VORN::UIPopup_GuildBattleSituation>(
      "the situation",
      [&]() -> engine::Component* {
        // The ready window of the battle's start lies over the dashboard; the
        // notice on show lets the press through, so it is pressed only then.
        if (vorn::e2e::ShownWindow<VORN::UIPanel_GuildBattleReady>() || !NoticeOnShow()) return nullptr;
        return hud() ? hud()->_btnDashboard.Get() : nullptr;
      },
      [&](VORN::UIPopup_GuildBattleSituation& w) {
        ownRows = w._MyTeamScroll ? w._MyTeamScroll->ItemSetupArgList().size() : 0;
        rivalRows = w._EnemyScroll ? w._EnemyScroll->ItemSetupArgList().size() : 0;
        return true;
      });
  road.Shut<VORN::UIPopup_GuildBattleSituation>("the situation shut");
  road.Then("the result window", [](double) {
    return VORN::GameServices::Windows().IsShow(VORN::WORLD_GuildBattle_01::kResultWindow);
  });
  double leftAt = -1;
  road.Then("the battle left, and a second after", [&](double now) {
    VORN::DataManager* dm = VORN::DataManager::inst();
    if (!dm || dm->GuildBattleData().ATeamInfo().GuildUid() != 0) return false;
    if (leftAt < 0) leftAt = now;
    return now > leftAt + 1;
  });
  vorn::e2e::ScreenRoad battle{.scenario = "guild-battle-pushed", .content = VORN_CLIENT_CONTENT};
  const vorn::e2e::RoadRun run = battle.Play(road, [&](double now) {
    readNotice();
    return road.Step(now);
  });
  ASSERT_TRUE(battle.Done(run, road, road.Last())) << battle.Story(run, road);
  EXPECT_EQ(ownKills, "03") << "two and one kills of side A";
  EXPECT_EQ(rivalKills, "01");
  EXPECT_EQ(ownRows, 2u) << "side A's two members";
  EXPECT_EQ(rivalRows, 2u) << "side B's two members";
  EXPECT_EQ(notice, VORN::TableManager::GetLocalizeString("MSG_GUILDBATTLE_PING_NOTICE_SUMMON_BOSS"));
  // The end (pushed with the leave's answer) asked the web server for the battle again.
  double leftServerAt = -1, askedAt = -1;
  for (const auto& e : run.peerEntries) {
    if (e.server == "game2" && e.request == "InstanceLeave") leftServerAt = e.time;
    if (e.server == "web" && e.request == "GuildBattleInfo") askedAt = e.time;
  }
  ASSERT_GE(leftServerAt, 0) << run.peers;
  EXPECT_GE(askedAt, leftServerAt) << run.peers;
}


// The battle's start told on the field: the client asks the web server for
// the season's battle and then asks the player whether to join.
TEST(e2e_guild_battle, TheBattlesStartPushedOnTheFieldAsksThePlayerToJoinIt) {
  vorn::e2e::PopupSteps road;
  std::string asked;
  road.Then("the question whether to join", [&](double) {
    auto* question = vorn::e2e::ShownWindow<VORN::UIPopup_Common>();
    if (!vorn::client::FieldSettled() || !question) return false;
    asked = vorn::client::LabelText(question->_txtContents.Get());
    return !asked.empty();
  });
  vorn::e2e::ScreenRoad field{.scenario = "guild-battle-start", .content = VORN_CLIENT_CONTENT};
  const vorn::e2e::RoadRun run = field.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(field.Done(run, road, road.Last())) << field.Story(run, road);
  EXPECT_EQ(asked, "The guild battle has begun. Join it?");
  const std::vector<std::string> web = vorn::e2e::RequestsTo(run, "web");
  EXPECT_NE(std::find(web.begin(), web.end(), "GuildBattleInfo"), web.end()) << ::testing::PrintToString(web);
}

}  // namespace
