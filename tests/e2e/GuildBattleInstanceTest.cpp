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
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <tuple>
#include <vector>

#include "engine/Material.h"
#include "engine/Renderer.h"
#include "engine/Transform.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/InputScript.h"
#include "engine/ui/Image.h"
#include "engine/ui/UITestDriver.h"
#include "engine/ui/EventSystem.h"
#include "engine/camera/VirtualCamera.h"
#include "framework/BaseSoundManager.h"
#include "framework/WorldControl.h"
#include "presentation/camera/CMPawnCamera.h"
#include "presentation/sound/SoundManager.h"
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
#include "ui/hud/team/UIEntry_CharacterGroup.h"
#include "ui/hud/control/UIEntry_ControlGroup.h"
#include "ui/screens/character/hero/UICharaterList.h"
#include "ui/screens/character/team/UIPopup_FreeSetSetting.h"
#include "ui/screens/guildbattle/UIPopup_GuildBattleMap.h"
#include "ui/screens/guildbattle/UIPopup_GuildBattleSituation.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPopup_Common.h"
#include "ui/framework/UISystem_MessagePanel.h"
#include "ui/screens/guildbattle/GuildBattleWindows.h"
#include "ui/screens/guildbattle/UIPopup_GuildBattleSelect.h"
#include "ui/screens/guildbattle/UIEntry_GuildBattleNoticeMessage.h"
#include "ui/screens/guildbattle/UIPanel_GuildBattleResult.h"
#include "ui/screens/guildbattle/UIPopup_GvGHUD.h"
#include "ui/screens/character/equip/UIPanel_EquipChange.h"
#include "ui/screens/guildbattle/UIPanel_GuildBattleReady.h"
#include "ui/screens/guildbattle/UIPanel_Observe.h"
#include "ui/framework/UISlot_CharacterIcon.h"
#include "ui/framework/UISmallComponents.h"
#include "ui/screens/death/UIPanel_Emergency.h"
#include "world/manager/WorldManager.h"
#include "pawns/expansion/StandingMonsters.h"
#include "pawns/kinds/PawnKinds.h"
#include "pawns/model/PawnModel.h"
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

// On the settled field, the team steps into the portal of link 5001, which
// leads to the battle map.
bool IntoTheBattlePortal(double) {
  return vorn::e2e::IntoFieldPortal(100, 5001) == vorn::e2e::PortalStep::Entered;
}

// The team window's first deck, then its confirm, until the window closes and
// bares the battle screen; `opened` tells the window was seen.
void ConfirmTheFirstDeck(vorn::e2e::PopupSteps& road, bool& opened) {
  road.Then("a deck confirmed and the team window closed", [&road, &opened](double now) {
    auto* ready = vorn::e2e::ShownWindow<VORN::UIPanel_GuildBattleReady>();
    if (!ready) return opened;
    opened = true;
    auto* team = ready->_EntryGuildBattlePlayTeamManage.Get();
    const auto* decks = team ? team->FreeSetSlot() : nullptr;
    if (!decks || decks->empty() || !decks->front()._SlotFreeSet) return false;
    if (team->CurSelectDeckType() == VORN::eNetDeckContentType::NONE)
      road.Tapped(decks->front()._SlotFreeSet->_btnSlot.Get(), now);
    else
      road.Tapped(team->_BtnConfirmDeck.Get(), now);
    return false;
  });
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
  bool brokenHeard = false;  // the nexus's breaking, as a battle sound
  vorn::e2e::Script script;
  script.then = [&](double) {
    switch (phase) {
      case 0:  // on the field: into the portal of link 5001
        if (const auto step = vorn::e2e::IntoFieldPortal(100, 5001); step != vorn::e2e::PortalStep::Waiting) {
          if (step == vorn::e2e::PortalStep::Missing) failure = "no portal of link 5001";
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
          for (engine::AudioSource* source : VORN::SoundManager::PooledSources())
            for (const std::string& clip : source->playLog()) brokenHeard = brokenHeard || clip == "SE_GuildBattle_NexusBroken";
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
  EXPECT_TRUE(brokenHeard) << "the scene's breaking sound among the battle sounds";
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
  road.Then("through the portal of link 5001", IntoTheBattlePortal);
  bool deckShown = false;
  ConfirmTheFirstDeck(road, deckShown);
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
  // A ping first: its button lights its choice, and the next tap on the map
  // sends the ping there; the server's answer puts the ping's mark on the map.
  bool pingLit = false, pingMarked = false;
  road.Then("a ping placed on the map", [&](double now) {
    auto* map = vorn::e2e::ShownWindow<VORN::UIPopup_GuildBattleMap>();
    if (!map || map->_btnPings.empty() || map->_imgPings.empty() || map->_imgPingSelect.empty()) return false;
    pingMarked = vorn::client::Live(map->_imgPings[0].Get());
    if (pingMarked) return true;
    if (!pingLit) {
      pingLit = vorn::client::Live(map->_imgPingSelect[0].Get());
      if (!pingLit) road.Tapped(map->_btnPings[0].Get(), now);
      return false;
    }
    auto* nav = map->_gridZoneMapNavMesh ? map->_gridZoneMapNavMesh->transform()->Find("_imgNavMesh") : nullptr;
    if (!nav || road.TooSoon(now, nav)) return false;
    // Away from the point the move tap takes below, so the mark lies off it.
    const engine::Vector2 at = engine::UITestDriver::ScreenCenter(nav->gameObject()) + engine::Vector2{-40.0f, -30.0f};
    if (engine::EventSystem::Raycast(at).gameObject.Get() != nav->gameObject()) return false;
    engine::EventSystem::PointerDown(at);
    engine::EventSystem::PointerUp(at);
    road.pressedAt = now;
    road.pressedOn = nav;
    return false;
  });
  // A tap on the map picks the walkable point under it: its marker shows and
  // the move button wakes; the move sends the leader there and shuts the map.
  bool markerShown = false, moveWoke = false;
  int mapTaps = 0;
  bool movedAndShut = false;
  road.Then("a point picked on the map", [&](double now) {
    auto* map = vorn::e2e::ShownWindow<VORN::UIPopup_GuildBattleMap>();
    if (!map) return false;
    markerShown = vorn::client::Live(map->_clickPoint.Get());
    moveWoke = map->_btnMove && map->_btnMove->interactable();
    if (markerShown && moveWoke) return true;
    // A finger taps the map off its centre (whose zero point picks nothing),
    // where nothing else lies over the picture; the window hands the press to
    // the map's picker.
    auto* nav = map->_gridZoneMapNavMesh ? map->_gridZoneMapNavMesh->transform()->Find("_imgNavMesh") : nullptr;
    if (!nav || road.TooSoon(now, nav)) return false;
    const engine::Vector2 at = engine::UITestDriver::ScreenCenter(nav->gameObject()) + engine::Vector2{40.0f, 30.0f};
    if (engine::EventSystem::Raycast(at).gameObject.Get() != nav->gameObject()) return false;
    engine::EventSystem::PointerDown(at);
    engine::EventSystem::PointerUp(at);
    road.pressedAt = now;
    road.pressedOn = nav;
    ++mapTaps;
    return false;
  });
  // Where the leader stood when the move was pressed, and how far it walked from there.
  std::optional<engine::Vector3> stood;
  float walked = 0.0f;
  const auto leader = []() -> VORN::BasePawn* {
    VORN::ZoneWorld* zone = VORN::WorldManager::curZoneWorld();
    return zone ? zone->GetLeaderPawn() : nullptr;
  };
  road.Then("the move pressed, the map shut", [&](double now) {
    auto* map = vorn::e2e::ShownWindow<VORN::UIPopup_GuildBattleMap>();
    if (map) {
      VORN::BasePawn* at = leader();
      if (at && !stood) stood = at->transform()->position();
      if (road.Tapped(map->_btnMove.Get(), now)) movedAndShut = true;
      return false;
    }
    return true;
  });
  road.Then("the leader walking to the picked point", [&](double) {
    VORN::BasePawn* at = leader();
    if (!at || !stood) return false;
    walked = engine::Vector3::Distance(at->transform()->position(), *stood);
    return walked > 0.5f;
  });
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
  // The battle runs on (its end takes every pawn off the field); the first
  // deck holds the party, and its confirm bares the battle screen, the
  // change's answer seating its heroes again.
  std::ifstream in(vorn::test::Scenario::Directory() + "/guild-battle.json");
  nlohmann::json doc = nlohmann::json::parse(in);
  nlohmann::json& game2 = doc["servers"]["game2"];
  game2["NtfyInstanceSkipCutScene"] = nlohmann::json::parse(R"([{"fault": "Silent"}])");
  nlohmann::json& init = game2["CharacterInit"][0]["reply"];
  nlohmann::json deck = {{"Slot", 110}, {"LeaderSlot", 0}, {"CharInfo", nlohmann::json::array()}};
  for (const auto& hero : init["Char"]) deck["CharInfo"].push_back({{"CharUid", hero["CharUid"]}});
  init["DeckInfos"] = nlohmann::json::array({deck});
  game2["DeckExchange"] = {{{"reply", {{"Result", "SUCCESS"}, {"LeaderUid", init["LeaderCharUid"]}, {"CharInfos", init["Char"]}}}}};
  vorn::e2e::ScreenRoad battle{.scenario = "guild-battle-runs-on", .json = doc.dump(), .content = VORN_CLIENT_CONTENT};
  const vorn::e2e::RoadRun run = battle.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(battle.Done(run, road, road.Last())) << battle.Story(run, road);
  EXPECT_GT(walked, 0.5f) << "the leader walks where the map's move sent it";
  EXPECT_GT(ownRows, 0u) << "the own side's members";
  EXPECT_EQ(mapTaps, 1) << "one tap on the map picked its point";
  EXPECT_TRUE(markerShown) << "the map marks the point a tap picked";
  EXPECT_TRUE(moveWoke) << "the move button wakes once a point is picked";
  EXPECT_TRUE(movedAndShut) << "the move button took the tap and shut the map";
  EXPECT_TRUE(pingLit) << "the ping button lights its choice";
  EXPECT_TRUE(pingMarked) << "the answered ping marks the map";
  std::vector<std::string> pings;
  for (const auto& e : run.peerEntries)
    if (e.request == "GuildBattlePing") pings.push_back(e.server + " " + e.fields + " -> " + e.outcome);
  ASSERT_EQ(pings.size(), 1u) << "one ping\n" << ::testing::PrintToString(pings);
  EXPECT_NE(pings[0].find("{ Idx: 0,"), std::string::npos) << "of the first slot: " << pings[0];
}

// The battle's two ways out, each pressed as a player presses it: the team
// window's surrender, and the battle screen's home button. Both ask the leave
// question; its cancel shuts it and leaves nothing, its yes asks the battle's
// server to leave the instance, whose answer clears the battle.
TEST(e2e_guild_battle, TheSurrenderAndTheHomeButtonAskTheLeaveQuestionWhoseYesLeavesTheInstance) {
  using J = nlohmann::json;
  struct Way {
    const char* name;
    bool deckFirst;  // the team window closed first by a confirmed deck, baring the battle screen
    std::function<engine::Component*()> button;
    size_t answer;  // the question's button: 0 cancel, 2 yes
    bool leaves;
  };
  const auto surrender = []() -> engine::Component* {
    auto* ready = vorn::e2e::ShownWindow<VORN::UIPanel_GuildBattleReady>();
    auto* team = ready ? ready->_EntryGuildBattlePlayTeamManage.Get() : nullptr;
    return team && team->gameObject()->activeInHierarchy() ? team->_BtnSurrender.Get() : nullptr;
  };
  const auto home = []() -> engine::Component* {
    auto* hud = vorn::e2e::ShownWindow<VORN::UIPopup_GvGHUD>();
    return hud ? hud->_btnHome.Get() : nullptr;
  };
  const std::vector<Way> ways{
      {"the surrender, cancelled", false, surrender, 0, false},
      {"the surrender, confirmed", false, surrender, 2, true},
      {"the home button, confirmed", true, home, 2, true},
  };
  // The battle goes on: its end never comes to leave the instance by itself.
  // The deck change is granted.
  const J doc = {{"base", "guild-battle"},
                 {"servers",
                  {{"game2",
                    {{"NtfyInstanceSkipCutScene", {{{"fault", "Silent"}}}},
                     {"DeckExchange", {{{"reply", {{"Result", "SUCCESS"}}}}}}}}}}};
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    vorn::e2e::PopupSteps road;
    road.Then("through the portal of link 5001", IntoTheBattlePortal);
    bool opened = false;  // the steps run after this block: they read it by reference
    if (way.deckFirst) ConfirmTheFirstDeck(road, opened);
    std::string title, asked;
    road.Press<VORN::UIPopup_Common>("the leave question", way.button, [&](VORN::UIPopup_Common& w) {
      title = w._txtTitle ? w._txtTitle->text() : "";
      asked = w._txtContents ? w._txtContents->text() : "";
      return true;
    });
    road.Then("the question answered", [&](double now) {
      auto* ask = vorn::e2e::ShownWindow<VORN::UIPopup_Common>();
      if (!ask) return true;
      road.Tapped(ask->_btnAnswers[way.answer].Get(), now);
      return false;
    });
    bool cleared = false;
    road.Then("the battle's end, or the battle still on", [&](double) {
      VORN::DataManager* dm = VORN::DataManager::inst();
      if (!dm) return false;
      cleared = dm->GuildBattleData().ATeamInfo().GuildUid() == 0;
      return cleared || !way.leaves;
    });
    vorn::e2e::ScreenRoad battle{.scenario = "guild-battle-leave", .json = doc.dump(), .content = VORN_CLIENT_CONTENT};
    const vorn::e2e::RoadRun run = battle.Play(road, [&](double now) { return road.Step(now); });
    ASSERT_TRUE(battle.Done(run, road, road.Last())) << battle.Story(run, road);
    EXPECT_EQ(title, VORN::TableManager::GetLocalizeString("UI_GUILDBATTLE_EXIT_POPUP_TOP"));
    EXPECT_EQ(asked, VORN::TableManager::GetLocalizeString("UI_GUILDBATTLE_EXIT_POPUP_TEXT"));
    const std::vector<std::string> instance = vorn::e2e::RequestsTo(run, "game2");
    EXPECT_EQ(std::count(instance.begin(), instance.end(), "InstanceLeave"), way.leaves ? 1 : 0)
        << ::testing::PrintToString(instance);
    EXPECT_EQ(cleared, way.leaves) << "the leave's answer clears the battle";
    if (way.deckFirst) {  // the first deck's change, asked once
      const auto changes = vorn::e2e::Heard(run, "game2", [](const std::string& r) { return r == "DeckExchange"; });
      ASSERT_EQ(changes.size(), 1u) << run.peers;
      EXPECT_NE(changes[0].fields.find("Slot: 110"), std::string::npos) << changes[0].fields;
    }
  }
}

// What the battle's server pushes while it runs: the members' kills on the
// HUD's counts and both sides' members in the situation, the boss's
// summons on the notice stack, and with the leave after the result the
// battle's end, on which the client asks the web server for the battle again.
TEST(e2e_guild_battle, TheBattlesPushedKillsSummonsAndEndReachTheHudTheSituationAndTheWebServer) {
  vorn::e2e::PopupSteps road;
  road.Then("through the portal of link 5001", IntoTheBattlePortal);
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

// A fight before the nexus falls, as the server tells it: a guildmate and a
// rival come into view with the battle buildings, the battle push lists the
// members, kills rise, the guildmate fells the rival, the rival's last tower
// is attacked and falls. The player sees the own side's kills on the battle
// HUD, the kill line in the chat, with both guilds' names, and the fall of
// the rival's last tower in the message strip.
TEST(e2e_guild_battle, AFightShowsTheKillsTheKillLineAndTheFallOfTheRivalsLastTower) {
  vorn::e2e::PopupSteps road;
  road.Then("through the portal of link 5001", IntoTheBattlePortal);
  std::string ownKills, rivalKills, killLine;
  std::vector<std::string> strip;
  road.Then("the fight, until the result window shows", [&](double) {
    if (!VORN::GameServices::Windows().IsShow(VORN::WORLD_GuildBattle_01::kResultWindow)) return false;
    if (auto* hud = VORN::UIManager::GetWindow<VORN::UIPopup_GvGHUD>()) {
      ownKills = hud->_TeamA_Hud->_txtCount->text();
      rivalKills = hud->_TeamB_Hud->_txtCount->text();
    }
    if (VORN::DataManager* dm = VORN::DataManager::inst()) {
      const auto& lines = dm->ChatTypeLog()[VORN::eChatType::SYSTEM];
      for (const auto& line : lines)
        if (line._message && line._message->find(" felled ") != std::string::npos) killLine = *line._message;
    }
    const auto& shown = VORN::UISystem_MessagePanel::ShownHistory();
    strip.assign(shown.begin(), shown.end());
    return true;
  });
  vorn::e2e::ScreenRoad battle{.scenario = "guild-battle-fight", .content = VORN_CLIENT_CONTENT};
  const vorn::e2e::RoadRun run = battle.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(battle.Done(run, road, road.Last())) << battle.Story(run, road);

  const std::vector<std::string> web = vorn::e2e::RequestsTo(run, "web");
  EXPECT_NE(std::find(web.begin(), web.end(), "GuildBattleInfo"), web.end()) << ::testing::PrintToString(web);
  EXPECT_EQ(ownKills, "02") << "Brann's two kills and the player's none";
  EXPECT_EQ(rivalKills, "00");
  EXPECT_NE(killLine.find("[Harrow Guard]</color><color=white>Brann</color> felled "), std::string::npos) << killLine;
  EXPECT_NE(killLine.find("[Iron Tide]</color><color=white>Corvid</color>"), std::string::npos) << killLine;
  EXPECT_NE(std::find(strip.begin(), strip.end(), "The enemy's last tower has fallen"), strip.end())
      << ::testing::PrintToString(strip);
}

// The battle's start, as the game server tells it on the field: the client
// asks the web server for the battle again and calls the player to it; with
// no deck of the battle left empty, the player's yes brings the caution,
// whose yes asks the web server once more and the game server for the entry
// into the battle's instance.
TEST(e2e_guild_battle, TheBattlesStartCallsThePlayerAndTwoYesesAskForTheEntry) {
  vorn::e2e::PopupSteps road;
  std::vector<std::string> asked;  // each question's text, in order
  const auto answered = [&](size_t count) {
    return [&, count](double now) {
      auto* ask = vorn::e2e::ShownWindow<VORN::UIPopup_Common>();
      // One popup serves both questions: the next one may stand in it at once.
      const std::string shown = ask && ask->_txtContents ? ask->_txtTitle->text() + " | " + ask->_txtContents->text() : "";
      if (asked.size() < count) {
        if (!shown.empty() && (asked.empty() || shown != asked.back())) asked.push_back(shown);
        return false;
      }
      if (shown == asked.back()) {
        road.Tapped(ask->_btnAnswers[2].Get(), now);
        return false;
      }
      return true;
    };
  };
  road.Then("the call to the battle, answered yes", answered(1));
  road.Then("the caution, answered yes", answered(2));
  road.Then("the entry asked", [&](double) {
    VORN::DataManager* dm = VORN::DataManager::inst();
    return dm && dm->InstanceDungeonData().InstanceIndex() == 9501;
  });
  vorn::e2e::ScreenRoad start{.scenario = "guild-battle-start", .content = VORN_CLIENT_CONTENT};
  const vorn::e2e::RoadRun run = start.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(start.Done(run, road, road.Last())) << start.Story(run, road) << ::testing::PrintToString(asked);
  EXPECT_EQ(asked, (std::vector<std::string>{"UI_GUILDBATTLE_POPUP_TOP | The guild battle has begun. Join it?",
                                             "UI_GUILDBATTLE_POPUP_TOP | UI_GUILDBATTLE_POPUP_CAUTION_TEXT"}));
  // The arrival's information, the start's and the caution's.
  const std::vector<std::string> web = vorn::e2e::RequestsTo(run, "web");
  EXPECT_EQ(std::count(web.begin(), web.end(), "GuildBattleInfo"), 3) << ::testing::PrintToString(web);
  const auto entries = vorn::e2e::Heard(run, "game", [](const std::string& r) { return r == "InstanceEnter"; });
  ASSERT_EQ(entries.size(), 1u) << run.peers;
  EXPECT_NE(entries[0].fields.find("9501"), std::string::npos) << entries[0].fields;
}

// Back in the battle with every hero fallen (the family signs in while its
// guild's battle goes on, its saved map the battle's): the death screen of
// an arrival offers its statue button, which, with the own side's nexus
// standing on the map, opens the observer over the one living team mate,
// Ilse, and her two heroes; the camera follows her first. The arrival asks
// the web server for the rival guild, so that a hero of hers coming back
// into sight shows in the observer again; once both have gone, no one is
// left to watch.
TEST(e2e_guild_battle, EnteringTheBattleFallenTheDeathScreenOpensTheObserverOverTheLivingMate) {
  using J = nlohmann::json;
  const auto push = [](const char* name, J message) { return J{{"push", name}, {"message", std::move(message)}}; };
  const auto hero = [](int64_t uid, int32_t actor, double x, int32_t stance) {
    return J{{"CharUid", uid}, {"ActorId", actor}, {"CurrHp", 0}, {"MaxHp", 800}, {"Level", 10},
             {"Pos", {{"X", x}, {"Y", 0}, {"Z", 0.0}, {"Direction", 0}}}, {"StanceIdx", stance}};
  };
  const auto actor = [](const char* type, int32_t id, int64_t table, int32_t hp, J family) {
    J base = {{"Type", type}, {"ActorId", id}, {"TableIdx", table}, {"Hp", hp}, {"MaxHp", hp}, {"Level", 8},
              {"Pos", {{"X", 3.0 + id % 10}, {"Y", 0}, {"Z", 4.0}, {"Direction", 180}}}, {"InfluenceType", "TEAM_A"}};
    J info = {{"ActorBaseInfo", base}};
    if (!family.is_null()) info["FamilyInfo"] = family;
    return J{{"ActorInfo", info}};
  };
  const J ilse = {{"Uid", 8000001}, {"Name", "Ilse"}, {"GuildUid", 880001}, {"GuildName", "Harrow Guard"}};
  const J battle = push("NtfyGuildBattleInfo",
                        {{"ATeamInfo", {{"GuildUid", 880001}, {"GuildName", "Harrow Guard"}, {"GuildMark", 0},
                                        {"MemberList", {{{"UserUid", 8000001}, {"KillCount", 0}},
                                                        {{"UserUid", 5000001}, {"KillCount", 0}}}}}},
                         {"BTeamInfo", {{"GuildUid", 880002}, {"GuildName", "Iron Tide"}, {"GuildMark", 0}, {"MemberList", J::array()}}},
                         {"TeamSlotChangeCoolTime", 0},
                         {"EndTime", 0}});
  const J appear = push("NtfyAppearList", {{"AppearList",
                                            {actor("CHAR", 201, 1001, 500, ilse), actor("CHAR", 202, 1002, 500, ilse),
                                             actor("MONSTER", 301, 560, 50000, nullptr)}}});
  const J ok = {{"reply", {{"ResultType", "SUCCESS"}, {"List", J::array()}}}};
  const J doc = {
      {"base", "field-team"},
      {"patch", "guild-observe"},
      {"servers",
       {{"web",
         {{"GuildBattleInfo", {{{"reply", {{"Info", {{"InstanceUid", 95010001}, {"IsRegist", true}}}}}}}},
          {"GuildBattleTarget",
           {{{"reply", {{"TargetUid", 880002}, {"GuildName", "Iron Tide"}, {"GuildMark", 0}, {"BattleScore", 1200}}}}}},
          {"GuildView",
           {{{"reply",
              {{"Info", {{"GuildUid", 880001}, {"GuildName", "Harrow Guard"}, {"Level", 3}, {"LeaderName", "Harrow"},
                         {"CurMember", 2}, {"MaxMember", 20}}}}}}}},
          {"GuildMemberList", {{{"reply", {{"List", J::array()}}}}}},
          {"GuildDiplomacyRequestList", {ok}},
          {"GuildDiplomacyList", {ok}}}},
        {"game",
         {{"CharacterInit",
           {{{"reply",
              {{"Result", "SUCCESS"}, {"UserUid", 5000001}, {"FamilyName", "Harrow"}, {"TerrainIdx", kGvgRoadMap},
               {"LeaderCharUid", 7000001}, {"Slot1CharUid", 7000001}, {"Slot2CharUid", 7000002},
               {"Slot3CharUid", 7000003},
               {"Char", {hero(7000001, 1, 0.0, 10), hero(7000002, 2, 1.0, 20), hero(7000003, 3, 2.0, 30)}},
               {"GuildUid", 880001}, {"GuildName", "Harrow Guard"}}}}}},
          {"NtfyMapLoadComPlete",
           {{{"pushes", {appear, battle, push("NtfyInstanceChangeState", {{"State", "WAIT"}}),
                         push("NtfyInstanceChangeState", {{"State", "START"}})}}}}},
          // Once the mate's heroes stand in the world, and the battle's
          // instance is known from the web server, the sides are told again.
          {"TimeChargeTicketList",
           {{{"delay", 2},
             {"reply", {{"List", J::array()}}},
             {"pushes", {battle}}}}},
          // The keep-alive's answers tell that Ilse's first hero has left the
          // map, then that he is back, then that both her heroes have left.
          {"Ping",
           {{{"reply", J::object()}, {"pushes", {push("NtfyDisappearList", {{"DisappearList", {201}}})}}},
            {{"reply", J::object()},
             {"pushes", {push("NtfyAppearList", {{"AppearList", {actor("CHAR", 201, 1001, 500, ilse)}}})}}},
            {{"reply", J::object()}, {"pushes", {push("NtfyDisappearList", {{"DisappearList", {201, 202}}})}}},
            {{"reply", J::object()}}}}}}}}};

  vorn::e2e::PopupSteps road;
  std::string watched;
  std::array<int32_t, 3> slots{};
  std::array<bool, 3> slotShown{};
  bool firstOn = false;
  int32_t followed = 0;
  road.Press<VORN::UIPanel_Observe>(
      "the observer",
      []() -> engine::Component* {
        auto* dm = VORN::DataManager::inst();
        auto* death = vorn::e2e::ShownWindow<VORN::UIPanel_Emergency>();
        if (!dm || !dm->IsCurZoneGvg() || !death) return nullptr;
        // The mate's heroes are told to the battle's sides by the second notice.
        const auto mates = dm->GuildBattleData().MyLiveMemberList();
        if (!mates || mates->empty()) return nullptr;
        return death->_btnStatue.Get();
      },
      [&](VORN::UIPanel_Observe& w) {
        if (w.CurUserUid() == 0) return false;
        watched = w._txtCurrentObserveTargetName ? w._txtCurrentObserveTargetName->text() : "";
        for (size_t i = 0; i < slots.size(); ++i) {
          auto* slot = w._ObserveCharSlots[i].Get();
          slots[i] = slot ? slot->PawnId() : -1;
          slotShown[i] = slot && slot->gameObject()->activeSelf();
        }
        firstOn = w._ObserveCharSlots[0] && w._ObserveCharSlots[0]->_tglIcon && w._ObserveCharSlots[0]->_tglIcon->isOn();
        followed = VORN::UIPanel_Observe::ObservedPawnId();
        return true;
      });
  // With one living mate, next has no one else to show: the message, and she is still watched.
  std::string said, stillWatched;
  road.Then("next with one mate", [&](double now) {
    auto* w = vorn::e2e::ShownWindow<VORN::UIPanel_Observe>();
    if (!w) return false;
    auto* strip = VORN::UIManager::GetWindow<VORN::UISystem_MessagePanel>();
    said = strip ? strip->LastText() : "";
    if (said == VORN::TableManager::GetLocalizeString("ERRMSG_GUILDBATTLE_DEAD_WATCH_NOT_USE")) {
      stillWatched = w->_txtCurrentObserveTargetName ? w->_txtCurrentObserveTargetName->text() : "";
      return true;
    }
    road.Tapped(w->_btnNext.Get(), now);
    return false;
  });
  // Previous, too, has no one else: the message once more, still her.
  std::string stillWatchedBack;
  road.Then("previous with one mate", [&, before = size_t{0}, pressed = false](double now) mutable {
    auto* w = vorn::e2e::ShownWindow<VORN::UIPanel_Observe>();
    if (!w) return false;
    const auto& shown = VORN::UISystem_MessagePanel::ShownHistory();
    if (!pressed) {
      before = shown.size();
      pressed = road.Tapped(w->_btnPrevious.Get(), now);
      return false;
    }
    if (shown.size() <= before || shown.back() != said) return false;
    stillWatchedBack = w->_txtCurrentObserveTargetName ? w->_txtCurrentObserveTargetName->text() : "";
    return true;
  });
  // The back key never leaves the observer.
  bool stayed = false;
  road.Then("the back key", [&, since = -1.0](double now) mutable {
    auto* w = vorn::e2e::ShownWindow<VORN::UIPanel_Observe>();
    if (!w) return true;
    if (since < 0) {
      since = now;
      road.BackKey(now, w);
      return false;
    }
    stayed = now >= since + 1;
    return stayed;
  });
  // Her first hero leaves the map: the camera moves to her second, and she is still watched.
  bool firstGone = false;
  std::string watchedAfter;
  road.Then("her first hero gone", [&](double) {
    auto* w = vorn::e2e::ShownWindow<VORN::UIPanel_Observe>();
    if (!w || VORN::UIPanel_Observe::ObservedPawnId() != 202) return false;
    firstGone = w->_ObserveCharSlots[0] && !w->_ObserveCharSlots[0]->gameObject()->activeSelf();
    watchedAfter = w->_txtCurrentObserveTargetName ? w->_txtCurrentObserveTargetName->text() : "";
    return true;
  });
  // He comes back into sight: his slot shows again, the camera stays on her second.
  bool firstBack = false;
  int32_t followedBack = 0;
  road.Then("her first hero back", [&](double) {
    auto* w = vorn::e2e::ShownWindow<VORN::UIPanel_Observe>();
    if (!w || !w->_ObserveCharSlots[0] || !w->_ObserveCharSlots[0]->gameObject()->activeSelf()) return false;
    firstBack = w->_ObserveCharSlots[0]->PawnId() == 201;
    followedBack = VORN::UIPanel_Observe::ObservedPawnId();
    return true;
  });
  // Both leave: no mate of the side lives in sight any more, so the slots
  // empty and the player is told there is no one to watch.
  std::array<bool, 3> slotsAfterAll{true, true, true};
  std::string saidAfterAll;
  road.Then("both her heroes gone", [&](double) {
    auto* w = vorn::e2e::ShownWindow<VORN::UIPanel_Observe>();
    if (!w || w->CurUserUid() != 0) return false;
    for (size_t i = 0; i < slotsAfterAll.size(); ++i)
      slotsAfterAll[i] = w->_ObserveCharSlots[i] && w->_ObserveCharSlots[i]->gameObject()->activeSelf();
    auto* strip = VORN::UIManager::GetWindow<VORN::UISystem_MessagePanel>();
    saidAfterAll = strip ? strip->LastText() : "";
    return true;
  });
  // The back button asks whether to leave the battle.
  std::string asked;
  road.Press<VORN::UIPopup_Common>(
      "the leave question",
      []() -> engine::Component* {
        auto* w = vorn::e2e::ShownWindow<VORN::UIPanel_Observe>();
        return w ? w->_btnBack.Get() : nullptr;
      },
      [&](VORN::UIPopup_Common& w) {
        asked = w._txtContents ? w._txtContents->text() : "";
        return true;
      });
  // The keep-alive goes out on its half-minute: a phase may wait that long.
  vorn::e2e::ScreenRoad battleRoad{
      .scenario = "guild-observe", .json = doc.dump(), .content = VORN_CLIENT_CONTENT, .phaseLimit = 45};
  const vorn::e2e::RoadRun run = battleRoad.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(battleRoad.Done(run, road, road.Last())) << battleRoad.Story(run, road);
  EXPECT_EQ(watched, "Ilse");
  EXPECT_EQ(slots[0], 201);
  EXPECT_EQ(slots[1], 202);
  EXPECT_EQ(slotShown, (std::array<bool, 3>{true, true, false})) << "two heroes, the third slot empty";
  EXPECT_TRUE(firstOn) << "the first hero's slot is chosen";
  EXPECT_EQ(followed, 201) << "the camera follows the first hero";
  EXPECT_EQ(stillWatched, "Ilse");
  EXPECT_EQ(stillWatchedBack, "Ilse");
  EXPECT_TRUE(stayed) << "the back key leaves the observer open";
  EXPECT_TRUE(firstGone) << "the slot of the hero that left is hidden";
  EXPECT_EQ(watchedAfter, "Ilse");
  const std::vector<std::string> web = vorn::e2e::RequestsTo(run, "web");
  EXPECT_NE(std::find(web.begin(), web.end(), "GuildBattleTarget"), web.end()) << ::testing::PrintToString(web);
  EXPECT_TRUE(firstBack) << "the slot of the hero back in sight shows again";
  EXPECT_EQ(followedBack, 202) << "the camera stays where it was";
  EXPECT_EQ(slotsAfterAll, (std::array<bool, 3>{false, false, false}));
  EXPECT_EQ(saidAfterAll, VORN::TableManager::GetLocalizeString("ERRMSG_GUILDBATTLE_DEAD_WATCH_NOT_USE"));
  EXPECT_EQ(asked, VORN::TableManager::GetLocalizeString("UI_GUILDBATTLE_EXIT_POPUP_TEXT"));
}

// A family that watches the battle: its one hero is an invisible observer,
// whom the battle world never shows, while the battle's pawns are shown.
// Shift+F2 takes the world camera to the battle's first watch point, with
// the sound on the camera and the team's bars put away; Shift+F1 brings the
// camera back onto the observer's hero, and the sound with it.
TEST(e2e_guild_battle, AnInvisibleObserverWatchesFromTheBattlesWatchPointAndComesBackToHisHero) {
  using J = nlohmann::json;
  const auto push = [](const char* name, J message) { return J{{"push", name}, {"message", std::move(message)}}; };
  const auto actor = [](const char* type, int32_t id, int64_t table, J family) {
    J base = {{"Type", type}, {"ActorId", id}, {"TableIdx", table}, {"Hp", 500}, {"MaxHp", 500}, {"Level", 8},
              {"Pos", {{"X", 3.0 + id % 10}, {"Y", 0}, {"Z", 4.0}, {"Direction", 180}}}, {"InfluenceType", "TEAM_A"}};
    J info = {{"ActorBaseInfo", base}};
    if (!family.is_null()) info["FamilyInfo"] = family;
    return J{{"ActorInfo", info}};
  };
  const J ilse = {{"Uid", 8000001}, {"Name", "Ilse"}, {"GuildUid", 880001}, {"GuildName", "Harrow Guard"}};
  const J side = {{"GuildUid", 880001}, {"GuildName", "Harrow Guard"}, {"GuildMark", 0},
                  {"MemberList", {{{"UserUid", 8000001}, {"KillCount", 0}}}}};
  const J battle = push("NtfyGuildBattleInfo",
                        {{"ATeamInfo", side},
                         {"BTeamInfo", {{"GuildUid", 880002}, {"GuildName", "Iron Tide"}, {"GuildMark", 0}, {"MemberList", J::array()}}},
                         {"TeamSlotChangeCoolTime", 0},
                         {"EndTime", 0}});
  const J observer = {{"Uid", 7000009}, {"Idx", 1901}, {"CostumeClothesIdx", 11901}, {"Level", 10},
                      {"StanceIdx", 10}, {"StanceList", {{{"StanceIdx", 10}}}}};
  const J family = {{"Result", "SUCCESS"}, {"UserUid", 5000001}, {"FamilyName", "Harrow"},
                    {"LeaderCharUid", 7000009}, {"Slot1CharUid", 7000009}};
  J init = family;
  init.update({{"TerrainIdx", kGvgRoadMap},
               {"Char", {{{"CharUid", 7000009}, {"ActorId", 9}, {"CurrHp", 800}, {"MaxHp", 800}, {"Level", 10},
                          {"Pos", {{"X", 0.0}, {"Y", 0}, {"Z", 0.0}, {"Direction", 0}}}, {"StanceIdx", 10}}}},
               {"GuildUid", 880001},
               {"GuildName", "Harrow Guard"}});
  const J ok = {{"reply", {{"ResultType", "SUCCESS"}, {"List", J::array()}}}};
  const J doc = {
      {"base", "field-team"},
      {"patch", "guild-observer"},
      {"servers",
       {{"web",
         {{"GuildBattleInfo", {{{"reply", {{"Info", {{"InstanceUid", 95010001}, {"IsRegist", true}}}}}}}},
          {"GuildBattleTarget",
           {{{"reply", {{"TargetUid", 880002}, {"GuildName", "Iron Tide"}, {"GuildMark", 0}, {"BattleScore", 1200}}}}}},
          {"GuildDiplomacyRequestList", {ok}},
          {"GuildDiplomacyList", {ok}}}},
        {"game",
         {{"BarrackInfo",
           {{{"reply", family}, {"pushes", {push("NtfyCharacterList", {{"CharList", {observer}}})}}}}},
          {"CharacterSelect", {{{"reply", family}}}},
          {"CharacterInit", {{{"reply", init}}}},
          {"NtfyMapLoadComPlete",
           {{{"pushes",
              {push("NtfyAppearList", {{"AppearList", {actor("CHAR", 201, 1001, ilse), actor("MONSTER", 301, 560, nullptr)}}}),
               battle, push("NtfyInstanceChangeState", {{"State", "WAIT"}}),
               push("NtfyInstanceChangeState", {{"State", "START"}})}}}}}}}}}};

  const auto gvg = []() -> VORN::WORLD_GuildBattle_01* {
    auto* world = dynamic_cast<VORN::WORLD_GuildBattle_01*>(VORN::WorldManager::curZoneWorld());
    return world && vorn::client::Live(world) ? world : nullptr;
  };
  const auto camera = []() -> VORN::CMPawnCamera* {
    return VORN::CameraManager::IsCamera(VORN::CameraManager::kWorldMain) ? VORN::CameraManager::camWorldMain() : nullptr;
  };
  const auto listenerOn = []() -> engine::Transform* {
    engine::AudioListener* listener = Arvelin::BaseSoundManager::audioListener();
    return listener ? listener->transform()->parent() : nullptr;
  };
  const auto shifted = [](engine::KeyCode key) {
    engine::input::InputScript().KeyDown(engine::KeyCode::LeftShift).Wait(0.05).Key(key, 0.05).Wait(0.05).KeyUp(
        engine::KeyCode::LeftShift);
  };
  bool ownHidden = false, mateShown = false;
  vorn::e2e::PopupSteps road;
  road.Then("the battle world with the observer's hero and Ilse's", [&](double) {
    VORN::WORLD_GuildBattle_01* world = gvg();
    auto* own = world ? dynamic_cast<VORN::PlayerPawn*>(world->GetLeaderPawn()) : nullptr;
    VORN::BasePawn* mate = world ? world->GetOtherPawn(201) : nullptr;
    auto* hud = VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>();
    if (!own || !own->Model() || !mate || !hud || !hud->IsShow() || !camera()) return false;
    auto* mateHero = dynamic_cast<VORN::PlayerPawn*>(mate);
    ownHidden = !own->Model()->gameObject()->activeSelf();
    mateShown = mateHero && mateHero->Model() && mateHero->Model()->gameObject()->activeInHierarchy();
    return true;
  });
  engine::Vector3 watchedFrom;
  bool watching = false, barsAway = false, soundOnCamera = false;
  road.Then("Shift+F2 to the first watch point", [&, since = -1.0](double now) mutable {
    VORN::WORLD_GuildBattle_01* world = gvg();
    VORN::CMPawnCamera* cam = camera();
    if (!world || !cam || world->_camTarget.empty()) return false;
    const engine::Vector3 target = world->_camTarget[0]->position();
    if (engine::Vector3::Distance(cam->transform()->position(), target) < 0.01f) {
      watchedFrom = cam->transform()->position();
      watching = VORN::CameraManager::IsObserverCamMode();
      auto* hud = VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>();
      barsAway = hud && hud->_charGroupUI && hud->_controlGroupUI && !hud->_charGroupUI->gameObject()->activeSelf() &&
                 !hud->_controlGroupUI->gameObject()->activeSelf();
      soundOnCamera = listenerOn() == cam->transform();
      return true;
    }
    if (since < 0 || now >= since + 1) {
      since = now;
      shifted(engine::KeyCode::F2);
    }
    return false;
  });
  bool followsAgain = false, soundOnHero = false;
  road.Then("Shift+F1 back to the observer's hero", [&, since = -1.0](double now) mutable {
    VORN::WORLD_GuildBattle_01* world = gvg();
    VORN::CMPawnCamera* cam = camera();
    auto* own = world ? dynamic_cast<VORN::PlayerPawn*>(world->GetLeaderPawn()) : nullptr;
    if (!cam || !own) return false;
    if (!VORN::CameraManager::IsObserverCamMode() && listenerOn() == own->transform()) {
      followsAgain = cam->TargetPawn() == own;
      soundOnHero = true;
      return true;
    }
    if (since < 0 || now >= since + 1) {
      since = now;
      shifted(engine::KeyCode::F1);
    }
    return false;
  });
  vorn::e2e::ScreenRoad battleRoad{.scenario = "guild-observer", .json = doc.dump(), .content = VORN_CLIENT_CONTENT};
  const vorn::e2e::RoadRun run = battleRoad.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(battleRoad.Done(run, road, road.Last())) << battleRoad.Story(run, road);
  EXPECT_TRUE(ownHidden) << "the observer's own hero is never shown";
  EXPECT_TRUE(mateShown) << "the battle's pawns are";
  EXPECT_EQ(watchedFrom, engine::Vector3(-20, 25, -20));
  EXPECT_TRUE(watching);
  EXPECT_TRUE(barsAway) << "the team's bars put away while watching";
  EXPECT_TRUE(soundOnCamera);
  EXPECT_TRUE(followsAgain);
  EXPECT_TRUE(soundOnHero);
}

// In the battle the own side's nexus comes in sight, the server tells of an
// attack on it and of its health at half: the HUD's notice stack shows the
// alarm with the nexus's name, and the own side's health bar stands at half.
TEST(e2e_guild_battle, AnAttackOnTheOwnNexusShowsItsAlarmAndItsHealthOnTheBattleScreen) {
  using J = nlohmann::json;
  const auto push = [](const char* name, J message) { return J{{"push", name}, {"message", std::move(message)}}; };
  const J nexus = {{"ActorInfo",
                    {{"ActorBaseInfo",
                      {{"Type", "MONSTER"}, {"ActorId", 301}, {"TableIdx", 560}, {"Hp", 50000}, {"MaxHp", 50000},
                       {"Level", 1}, {"Pos", {{"X", 6.0}, {"Y", 0}, {"Z", 6.0}, {"Direction", 0}}},
                       {"InfluenceType", "TEAM_A"}}}}}};
  const J doc = {
      {"base", "guild-battle"},
      {"servers",
       {{"game2",
         {{"NtfyInstanceSkipCutScene",
           {{{"pushes",
              {push("NtfyAppearList", {{"AppearList", {nexus}}}),
               push("NtfyGuildBattleAttackedMessage", {{"MonsterIdx", 560}}),
               push("NtfyUpdateHp", {{"Info", {{"ActorId", 301}, {"Hp", 25000}, {"MaxHp", 50000}}}})}}},
            {{"fault", "Silent"}}}}}}}}};
  vorn::e2e::PopupSteps road;
  road.Then("through the portal of link 5001", IntoTheBattlePortal);
  std::string alarm;
  float health = -1;
  road.Then("the alarm on the notice stack", [&](double) {
    auto* hud = vorn::e2e::ShownWindow<VORN::UIPopup_GvGHUD>();
    auto* notices = hud ? hud->_entryNoticeMessage.Get() : nullptr;
    if (!notices || !notices->_Grid) return false;
    if (hud->_TeamA_Hud && hud->_TeamA_Hud->_ImgHpBarSlider) health = hud->_TeamA_Hud->_ImgHpBarSlider->value();
    engine::Transform* grid = notices->_Grid->transform();
    for (int i = 0; i < grid->childCount(); ++i) {
      auto* row = grid->GetChild(i)->GetComponent<VORN::UISlot_GuildBattleNoticeMessage>();
      if (!row || row->IsIdle() || !row->_txtMessage) continue;
      alarm = row->_txtMessage->text();
      return true;
    }
    return false;
  });
  vorn::e2e::ScreenRoad battle{.scenario = "guild-nexus-alarm", .json = doc.dump(), .content = VORN_CLIENT_CONTENT};
  const vorn::e2e::RoadRun run = battle.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(battle.Done(run, road, road.Last())) << battle.Story(run, road);
  EXPECT_EQ(alarm, VORN::TableManager::GetLocalizeString("MSG_GUILDBATTLE_PING_NOTICE_ATTACK_TOWER",
                                                         {VORN::TableManager::GetLocalizeString("MON_NAME_NEXUS_A")}));
  EXPECT_FLOAT_EQ(health, 0.5f) << "the own nexus at half its health";
}

// The ready room's battle road: the second game server's entry tells of the
// first guild battle deck (heroes 7000002 and 7000003, the first the leader)
// and its exchange seats them; the battle goes on (no fall of the nexus).
// `game2` adds answers of that server or replaces them.
nlohmann::json ReadyRoomRoad(const nlohmann::json& game2) {
  using J = nlohmann::json;
  const auto hero = [](int64_t uid, int32_t actor, double x, int32_t stance) {
    return J{{"CharUid", uid}, {"ActorId", actor}, {"CurrHp", 800}, {"MaxHp", 800}, {"Level", 10},
             {"Pos", {{"X", x}, {"Y", 0}, {"Z", 0.0}, {"Direction", 0}}}, {"StanceIdx", stance}};
  };
  const J deck = {{"Slot", 110}, {"PetIndex", 0}, {"Name", ""}, {"LeaderSlot", 0}, {"FormationIndex", 0},
                  {"CharInfo", {{{"CharUid", 7000002}}, {{"CharUid", 7000003}}, {{"CharUid", 0}}}}};
  J server = {
      {"CharacterInit",
       {{{"reply",
          {{"Result", "SUCCESS"}, {"UserUid", 5000001}, {"FamilyName", "Harrow"}, {"LeaderCharUid", 7000001},
           {"Slot1CharUid", 7000001}, {"Slot2CharUid", 7000002}, {"Slot3CharUid", 7000003},
           {"Char", {hero(7000001, 1, 0.0, 10), hero(7000002, 2, 1.0, 20), hero(7000003, 3, 2.0, 30)}},
           {"DeckInfos", {deck}}, {"GuildUid", 880001}, {"GuildName", "Harrow Guard"}}}}}},
      {"NtfyInstanceSkipCutScene", {{{"fault", "Silent"}}}},
      {"DeckExchange",
       {{{"reply", {{"Result", "SUCCESS"}, {"PetIndex", 0}, {"LeaderUid", 7000002},
                    {"CharInfos", {hero(7000002, 12, 1.0, 20), hero(7000003, 13, 2.0, 30)}}}}}}}};
  server.update(game2);
  return J{{"base", "guild-battle"}, {"servers", {{"game2", server}}}};
}

using Room = VORN::UIPanel_GuildBattleReady;

VORN::UIEntry_GuildBattlePlay_TeamManage* PlayDecks() {
  auto* w = vorn::e2e::ShownWindow<Room>();
  if (!w || w->OpenType() != Room::eOpenType::PLAY_GUILDBATTLE || !w->_EntryGuildBattlePlayTeamManage) return nullptr;
  return w->_EntryGuildBattlePlayTeamManage->FreeSetSlot() ? w->_EntryGuildBattlePlayTeamManage.Get() : nullptr;
}

VORN::UISlot_GuildBattleDeck* FirstPlayDeck() {
  VORN::UIEntry_GuildBattlePlay_TeamManage* entry = PlayDecks();
  return entry && !entry->FreeSetSlot()->empty() ? (*entry->FreeSetSlot())[0]._SlotFreeSet.Get() : nullptr;
}

std::string StripSays() {
  auto* strip = VORN::UIManager::GetWindow<VORN::UISystem_MessagePanel>();
  return strip ? strip->LastText() : std::string();
}

// What the player sees of the exchange: the picked deck, then the team on the field.
struct ExchangeSeen {
  std::string deckName;
  bool marked = false;
  std::array<uint64_t, 3> team{};
  uint64_t leader = 0;
  std::ptrdiff_t told = 0;
  VORN::eNetDeckContentType inUse{};
};

// The first deck picked, confirm pressed until the room closes by itself,
// and the deck's team on the field.
void ExchangeForTheFirstDeck(vorn::e2e::PopupSteps& road, ExchangeSeen& seen) {
  road.Then("the first deck picked", [&road, &seen](double now) {
    VORN::UISlot_GuildBattleDeck* slot = FirstPlayDeck();
    if (!slot) return false;
    if (PlayDecks()->CurSelectDeckType() == VORN::eNetDeckContentType::GUILD_BATTLE_1) {
      seen.deckName = slot->_DeckName ? slot->_DeckName->text() : "";
      seen.marked = slot->_SelectImgObj && slot->_SelectImgObj->activeSelf();
      return true;
    }
    road.Tapped(slot->_btnSlot.Get(), now);
    return false;
  });
  auto confirmed = std::make_shared<bool>(false);
  road.Then("the exchange confirmed", [&road, confirmed](double now) {
    VORN::UIEntry_GuildBattlePlay_TeamManage* entry = PlayDecks();
    if (!entry) return *confirmed;
    if (!*confirmed && road.Tapped(entry->_BtnConfirmDeck.Get(), now)) *confirmed = true;
    return false;
  });
  road.Then("the deck's team on the field", [&seen](double) {
    VORN::DataManager* dm = VORN::DataManager::inst();
    if (!dm || dm->LeaderUid() != 7000002) return false;
    for (size_t i = 0; i < seen.team.size(); ++i)
      seen.team[i] = dm->UserPawnDatas()[i] ? dm->UserPawnDatas()[i]->CharUid() : 0;
    seen.leader = dm->LeaderUid();
    const auto& shown = VORN::UISystem_MessagePanel::ShownHistory();
    seen.told = std::count(shown.begin(), shown.end(), VORN::TableManager::GetLocalizeString("MSG_TEAMSETTING_CHANGE"));
    seen.inUse = dm->GuildBattleData().InGameInfo().CurUsingDeckType();
    return true;
  });
}

void ExpectTheFirstDecksTeam(const ExchangeSeen& seen) {
  EXPECT_EQ(seen.deckName, VORN::TableManager::GetLocalizeString("UI_GUILDBATTLE_BATTLEREADY_TEAM_01"));
  EXPECT_TRUE(seen.marked) << "the picked deck is marked";
  EXPECT_EQ(seen.team, (std::array<uint64_t, 3>{7000002, 7000003, 0}));
  EXPECT_EQ(seen.leader, 7000002u);
  EXPECT_EQ(seen.told, 1) << "the change is told once, the battle having started";
  EXPECT_EQ(seen.inUse, VORN::eNetDeckContentType::GUILD_BATTLE_1);
}

std::vector<std::string> RequestFields(const vorn::e2e::RoadRun& run, const std::string& server, const std::string& name) {
  std::vector<std::string> out;
  for (const auto& e : run.peerEntries)
    if (e.server == server && e.request == name) out.push_back(e.fields);
  return out;
}

// In the battle the ready room stands open for the fallen team's way back:
// its confirm refuses while the team-change cool-down fills and, after it,
// while no deck is picked; its back button only says it cannot be left; the
// player picks the first deck and confirms, the game server hears the
// exchange of that deck, and the field team becomes the deck's heroes as the
// room closes.
TEST(e2e_guild_battle, TheReadyRoomInTheBattleExchangesTheTeamForThePickedDeck) {
  using J = nlohmann::json;
  const auto side = [](int64_t uid, const char* name) {
    return J{{"GuildUid", uid}, {"GuildName", name}, {"GuildMark", 0}, {"MemberList", J::array()}};
  };
  // Both sides with a team-change cool-down of five seconds, then the start.
  const J doc = ReadyRoomRoad(
      {{"NtfyMapLoadComPlete",
        {{{"pushes",
           {{{"push", "NtfyGuildBattleInfo"},
             {"message", {{"ATeamInfo", side(880001, "Harrow Guard")}, {"BTeamInfo", side(880002, "Iron Tide")},
                          {"TeamSlotChangeCoolTime", 5}, {"EndTime", 0}}}},
            {{"push", "NtfyInstanceChangeState"}, {"message", {{"State", "WAIT"}}}},
            {{"push", "NtfyInstanceChangeState"}, {"message", {{"State", "START"}}}}}}}}}});
  vorn::e2e::PopupSteps road;
  road.Then("through the portal of link 5001", IntoTheBattlePortal);
  // Confirm pressed until the strip says `key`; the cool-down's fill then.
  const auto refusedWith = [&road](const char* key, float& fill) {
    return [&road, key, &fill](double now) {
      VORN::UIEntry_GuildBattlePlay_TeamManage* entry = PlayDecks();
      if (!entry) return false;
      if (StripSays() == VORN::TableManager::GetLocalizeString(key)) {
        fill = entry->_ImgDeckSetCoolTime ? entry->_ImgDeckSetCoolTime->fillAmount() : -1.0f;
        return true;
      }
      road.Tapped(entry->_BtnConfirmDeck.Get(), now);
      return false;
    };
  };
  float fillCooling = -1, fillCooled = -1;
  road.Then("confirm while the cool-down runs", refusedWith("ERRMSG_GUILDBATTLE_NOT_RESURRECTION", fillCooling));
  road.Then("the cool-down over", [](double) {
    VORN::UIEntry_GuildBattlePlay_TeamManage* entry = PlayDecks();
    return entry && !entry->IsDeckSetCoolTime();
  });
  road.Then("confirm with no deck picked", refusedWith("MSG_GUILDBATTLE_NOT_SELECT_TEAM", fillCooled));
  const std::string notHere = VORN::TableManager::GetLocalizeString("ERRMSG_GUILD_BATTLE_NOT_USE");
  bool stayed = false;
  road.Then("the room's back refused", [&](double now) {
    auto* w = vorn::e2e::ShownWindow<Room>();
    if (!w || !FirstPlayDeck()) return false;
    if (StripSays() == notHere) {
      stayed = PlayDecks() != nullptr;
      return true;
    }
    road.Tapped(w->_BtnBack.Get(), now);
    return false;
  });
  ExchangeSeen seen;
  ExchangeForTheFirstDeck(road, seen);
  vorn::e2e::ScreenRoad battle{.scenario = "guild-deck-exchange", .json = doc.dump(), .content = VORN_CLIENT_CONTENT};
  const vorn::e2e::RoadRun run = battle.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(battle.Done(run, road, road.Last())) << battle.Story(run, road);
  EXPECT_GT(fillCooling, 0.0f) << "the cool-down fills";
  EXPECT_LT(fillCooling, 1.0f);
  EXPECT_FLOAT_EQ(fillCooled, 1.0f);
  EXPECT_TRUE(stayed) << "the room stays open in the battle";
  const std::vector<std::string> slots = RequestFields(run, "game2", "DeckExchange");
  ASSERT_EQ(slots.size(), 1u) << ::testing::PrintToString(slots);
  EXPECT_NE(slots[0].find("Slot: 110"), std::string::npos) << slots[0];
  ExpectTheFirstDecksTeam(seen);
}

// The battle map's three common pings, each placed and told back by the
// server: each one's notice on the HUD's stack wears its ping's own colour.
TEST(e2e_guild_battle, EachPingsNoticeWearsItsPingsColour) {
  vorn::e2e::PopupSteps road;
  // A quick hand: the three pings are placed before the battle's end.
  road.gap = 0.3;
  road.Then("through the portal of link 5001", IntoTheBattlePortal);
  bool deckShown = false;
  ConfirmTheFirstDeck(road, deckShown);
  road.Press<VORN::UIPopup_GuildBattleMap>("the battle's map", []() -> engine::Component* {
    auto* dm = VORN::DataManager::inst();
    auto* hud = VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>();
    if (!dm || !dm->IsCurZoneGvg() || !hud || !vorn::client::Live(hud) || !hud->IsShow()) return nullptr;
    VORN::UIEntry_RunMainSubMenuMinimap* minimap = hud->UIMainMinimap();
    return vorn::client::Live(minimap) ? static_cast<engine::Component*>(minimap->_ZoneMapButton.Get())
                                       : hud->_tglSubMenuMinimap.Get();
  });
  // Ping `idx` lit by its button, then a tap on the map at `offset` from its
  // centre, until the server's answer marks it.
  const auto place = [&road](size_t idx, engine::Vector2 offset) {
    road.Then("ping " + std::to_string(idx + 1) + " placed", [&road, idx, offset](double now) {
      auto* map = vorn::e2e::ShownWindow<VORN::UIPopup_GuildBattleMap>();
      if (!map || map->_btnPings.size() <= idx || map->_imgPings.size() <= idx || map->_imgPingSelect.size() <= idx)
        return false;
      if (vorn::client::Live(map->_imgPings[idx].Get())) return true;
      if (!vorn::client::Live(map->_imgPingSelect[idx].Get())) {
        road.Tapped(map->_btnPings[idx].Get(), now);
        return false;
      }
      auto* nav = map->_gridZoneMapNavMesh ? map->_gridZoneMapNavMesh->transform()->Find("_imgNavMesh") : nullptr;
      if (!nav || road.TooSoon(now, nav)) return false;
      const engine::Vector2 at = engine::UITestDriver::ScreenCenter(nav->gameObject()) + offset;
      if (engine::EventSystem::Raycast(at).gameObject.Get() != nav->gameObject()) return false;
      engine::EventSystem::PointerDown(at);
      engine::EventSystem::PointerUp(at);
      road.pressedAt = now;
      road.pressedOn = nav;
      return false;
    });
  };
  place(0, {-40.0f, -30.0f});
  place(1, {40.0f, -30.0f});
  place(2, {0.0f, -30.0f});
  std::vector<engine::Color> worn;
  road.Then("the pings' notices on the stack", [&](double) {
    auto* hud = vorn::e2e::ShownWindow<VORN::UIPopup_GvGHUD>();
    auto* notices = hud ? hud->_entryNoticeMessage.Get() : nullptr;
    if (!notices || !notices->_Grid) return false;
    const std::string common = VORN::TableManager::GetLocalizeString("MSG_GUILDBATTLE_PING_NOTICE_COMMON");
    worn.clear();
    engine::Transform* grid = notices->_Grid->transform();
    for (int i = 0; i < grid->childCount(); ++i) {
      auto* row = grid->GetChild(i)->GetComponent<VORN::UISlot_GuildBattleNoticeMessage>();
      if (row && !row->IsIdle() && row->_txtMessage && row->_txtMessage->text() == common && row->_Icon)
        worn.push_back(row->_Icon->color());
    }
    return worn.size() == 3;
  });
  vorn::e2e::ScreenRoad battle{.scenario = "guild-battle", .content = VORN_CLIENT_CONTENT, .phaseLimit = 20};
  const vorn::e2e::RoadRun run = battle.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(battle.Done(run, road, road.Last())) << battle.Story(run, road);
  const auto near = [](const engine::Color& a, const engine::Color& b) {
    return std::abs(a.r - b.r) < 1e-4f && std::abs(a.g - b.g) < 1e-4f && std::abs(a.b - b.b) < 1e-4f;
  };
  // The settings' three ping colours, gold, orange and sky blue.
  const std::array<engine::Color, 3> colours = {engine::Color{1.0f, 0.8627451f, 0.2352941f, 1.0f},
                                                engine::Color{1.0f, 0.4705882f, 0.2352941f, 1.0f},
                                                engine::Color{0.3137255f, 0.7843137f, 1.0f, 1.0f}};
  for (const engine::Color& c : colours)
    EXPECT_EQ(std::count_if(worn.begin(), worn.end(), [&](const engine::Color& w) { return near(w, c); }), 1)
        << c.r << "," << c.g << "," << c.b;
}

// The server tells the decks' uses before the ready room opens: the most
// used deck is dimmed, the others not, and a press on it says it waits.
TEST(e2e_guild_battle, TheReadyRoomDimsTheDeckTheServerLockedAndAPressOnItSaysItWaits) {
  using J = nlohmann::json;
  const auto side = [](int64_t uid, const char* name) {
    return J{{"GuildUid", uid}, {"GuildName", name}, {"GuildMark", 0}, {"MemberList", J::array()}};
  };
  const J doc = ReadyRoomRoad(
      {{"NtfyMapLoadComPlete",
        {{{"pushes",
           {{{"push", "NtfyGuildBattleInfo"},
             {"message", {{"ATeamInfo", side(880001, "Harrow Guard")}, {"BTeamInfo", side(880002, "Iron Tide")},
                          {"TeamSlotChangeCoolTime", 0}, {"EndTime", 0}}}},
            {{"push", "NtfyGuildBattleUsedDeckList"},
             {"message", {{"List", {{{"DeckType", "GUILD_BATTLE_1"}, {"UsedCount", 2}},
                                    {{"DeckType", "GUILD_BATTLE_2"}, {"UsedCount", 1}}}}}}},
            {{"push", "NtfyInstanceChangeState"}, {"message", {{"State", "WAIT"}}}},
            {{"push", "NtfyInstanceChangeState"}, {"message", {{"State", "START"}}}}}}}}}});
  std::array<bool, 3> dimmed{};
  vorn::e2e::PopupSteps road;
  road.Then("through the portal of link 5001", IntoTheBattlePortal);
  road.Then("the room's decks", [&](double) {
    VORN::UIEntry_GuildBattlePlay_TeamManage* entry = PlayDecks();
    if (!entry || entry->FreeSetSlot()->size() != 3) return false;
    for (size_t i = 0; i < 3; ++i) {
      VORN::UISlot_GuildBattleDeck* slot = (*entry->FreeSetSlot())[i]._SlotFreeSet.Get();
      if (!slot) return false;
      dimmed[i] = slot->_DimmedObj && slot->_DimmedObj->activeSelf();
    }
    return true;
  });
  bool confirmLocked = false;
  road.Then("a press on the locked deck", [&](double now) {
    VORN::UIEntry_GuildBattlePlay_TeamManage* entry = PlayDecks();
    VORN::UISlot_GuildBattleDeck* first = FirstPlayDeck();
    if (!entry || !first) return false;
    if (StripSays() == VORN::TableManager::GetLocalizeString("MSG_GUILDBATTLE_WAITING_TIME_SELECT")) {
      confirmLocked = entry->_BtnConfirmDeck && entry->_BtnConfirmDeck->IsDisabledState();
      return true;
    }
    road.Tapped(first->_btnSlot.Get(), now);
    return false;
  });
  vorn::e2e::ScreenRoad battle{.scenario = "guild-deck-locked", .json = doc.dump(), .content = VORN_CLIENT_CONTENT};
  const vorn::e2e::RoadRun run = battle.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(battle.Done(run, road, road.Last())) << battle.Story(run, road);
  EXPECT_EQ(dimmed, (std::array<bool, 3>{true, false, false})) << "the most used deck alone";
  EXPECT_TRUE(confirmLocked) << "the confirm keeps its locked look";
  EXPECT_TRUE(RequestFields(run, "game2", "DeckExchange").empty());
}

// The whole team falls in the battle: the death screen's countdown opens the
// ready room, and the confirm asks the game server to bring the team back in
// the battle first; refused, the exchange of the picked deck still follows
// and seats the deck's heroes.
TEST(e2e_guild_battle, AFallenTeamsConfirmAsksForTheWayBackAndExchangesTheDeckEvenWhenRefused) {
  using J = nlohmann::json;
  const auto fallen = [](int32_t actor) {
    return J{{"push", "NtfyUpdateHp"}, {"message", {{"Info", {{"ActorId", actor}, {"Hp", 0}, {"MaxHp", 800}}}}}};
  };
  const J doc = ReadyRoomRoad({{"NtfyInstanceSkipCutScene", {{{"pushes", {fallen(1), fallen(2), fallen(3)}}}, {{"fault", "Silent"}}}},
                               {"Resurrect", {{{"reply", {{"Result", "FAIL"}, {"ResurrectType", "GUILD_BATTLE"}}}}}}});
  vorn::e2e::PopupSteps road;
  road.Then("through the portal of link 5001", IntoTheBattlePortal);
  road.Then("the room after the fall", [](double) {
    VORN::DataManager* dm = VORN::DataManager::inst();
    return dm && dm->IsUserPawnAllDead() && FirstPlayDeck() && !vorn::e2e::ShownWindow<VORN::UIPanel_Emergency>();
  });
  ExchangeSeen seen;
  ExchangeForTheFirstDeck(road, seen);
  vorn::e2e::ScreenRoad battle{.scenario = "guild-deck-fallen", .json = doc.dump(), .content = VORN_CLIENT_CONTENT};
  const vorn::e2e::RoadRun run = battle.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(battle.Done(run, road, road.Last())) << battle.Story(run, road);
  const std::vector<std::string> game2 = vorn::e2e::RequestsTo(run, "game2");
  const auto asked = std::find(game2.begin(), game2.end(), "Resurrect");
  ASSERT_NE(asked, game2.end()) << ::testing::PrintToString(game2);
  EXPECT_EQ(std::count(asked, game2.end(), "DeckExchange"), 1) << "the exchange after the answer";
  const std::vector<std::string> resurrect = RequestFields(run, "game2", "Resurrect");
  EXPECT_NE(resurrect[0].find("GUILD_BATTLE"), std::string::npos) << resurrect[0];
  ExpectTheFirstDecksTeam(seen);
}

// The guild's battle opens while the player stands on the field with a
// guild battle deck saved empty: the question to get ready leads, on its OK,
// to the ready room before the battle, whose countdown reads "00:00" for a
// battle already begun; its enter button refuses while a deck is empty; the
// empty deck opens the deck editor even with the battle open, whose save
// shows the hero on the room's deck; the room's equipment change lists that
// hero first; the enter button then asks the caution question, put off here;
// the room's back button goes home, the battle being open.
TEST(e2e_guild_battle, TheBattlesOpeningLeadsToTheReadyRoomWhereAnEmptyDeckHoldsTheWayIn) {
  using J = nlohmann::json;
  const auto hero = [](int64_t uid, int32_t actor, double x, int32_t stance) {
    return J{{"CharUid", uid}, {"ActorId", actor}, {"CurrHp", 800}, {"MaxHp", 800}, {"Level", 10},
             {"Pos", {{"X", x}, {"Y", 0}, {"Z", -1.0}, {"Direction", 0}}}, {"StanceIdx", stance}};
  };
  const J empty = {{"Slot", 110}, {"PetIndex", 0}, {"Name", ""}, {"LeaderSlot", 0}, {"FormationIndex", 0},
                   {"CharInfo", {{{"CharUid", 0}}, {{"CharUid", 0}}, {{"CharUid", 0}}}}};
  const J doc = {
      {"base", "field"},
      // The season's battle instance in the tables.
      {"patch", "guild-observe"},
      {"servers",
       {{"web",
         {{"GuildBattleInfo", {{{"reply", {{"Info", {{"InstanceUid", 95010001}, {"IsRegist", true}, {"BattleTime", 0}}}}}}}},
          {"GuildView",
           {{{"reply",
              {{"Info", {{"GuildUid", 880001}, {"GuildName", "Harrow Guard"}, {"Level", 3}, {"LeaderName", "Harrow"},
                         {"CurMember", 2}, {"MaxMember", 20}}}}}}}},
          {"GuildMemberList", {{{"reply", {{"List", J::array()}}}}}},
          {"GuildDiplomacyList", {{{"reply", {{"ResultType", "SUCCESS"}, {"List", J::array()}}}}}}}},
        {"game",
         {{"CharacterInit",
           {{{"reply",
              {{"Result", "SUCCESS"}, {"UserUid", 5000001}, {"FamilyName", "Harrow"}, {"TerrainIdx", 100},
               {"LeaderCharUid", 7000001}, {"Slot1CharUid", 7000001}, {"Slot2CharUid", 7000002},
               {"Slot3CharUid", 7000003},
               {"Char", {hero(7000001, 1, 0.0, 10), hero(7000002, 2, 1.0, 20), hero(7000003, 3, 2.0, 30)}},
               {"DeckInfos", {empty}}, {"GuildUid", 880001}, {"GuildName", "Harrow Guard"}}}}}},
          {"GuildBattleDeckSave", {{{"reply", {{"Result", "SUCCESS"}}}}}},
          // A moment after the arrival the battle opens.
          {"QuestTalkHistory",
           {{{"delay", 2},
             {"reply", {{"History", J::array()}}},
             {"pushes", {{{"push", "NtfyGuildBattleStart"}, {"message", {{"InstanceIdx", 950}, {"Difficulty", "NORMAL"}}}}}}}}}}}}}};
  using Room = VORN::UIPanel_GuildBattleReady;
  const auto room = []() -> Room* {
    auto* w = vorn::e2e::ShownWindow<Room>();
    return w && w->OpenType() == Room::eOpenType::READY_GUILDBATTLE ? w : nullptr;
  };
  const auto decks = [room]() -> VORN::UIEntry_GuildBattleReady_TeamManage* {
    Room* w = room();
    auto* setting = w ? w->_EntryGuildBattleSetting.Get() : nullptr;
    return setting ? setting->_EntryGuildBattleReadyTeamManage.Get() : nullptr;
  };
  const auto shown = [](const std::string& key) {
    const auto& history = VORN::UISystem_MessagePanel::ShownHistory();
    return std::count(history.begin(), history.end(), VORN::TableManager::GetLocalizeString(key));
  };
  vorn::e2e::PopupSteps road;
  std::string asked;
  road.Then("the question to get ready answered", [&](double now) {
    if (room()) return true;
    auto* ask = vorn::e2e::ShownWindow<VORN::UIPopup_Common>();
    if (!ask || !ask->_txtContents) return false;
    asked = ask->_txtContents->text();
    road.Tapped(ask->_btnAnswers[2].Get(), now);
    return false;
  });
  std::string countdown;
  bool tabLit = false, enterLooksOff = true;
  road.Then("the enter button refused", [&](double now) {
    VORN::UIEntry_GuildBattleReady_TeamManage* entry = decks();
    if (!entry || !entry->FreeSetSlot()) return false;
    if (shown("MSG_GUILDBATTLE_BATTLEREADY_NOT_FINISH_SETTING") > 0) {
      auto* setting = room()->_EntryGuildBattleSetting.Get();
      countdown = setting->_txtRemainTime ? setting->_txtRemainTime->text() : "";
      tabLit = setting->_tglTeamManage && setting->_tglTeamManage->isOn();
      enterLooksOff = entry->_btnEnterGuildBattle && entry->_btnEnterGuildBattle->IsDisabledState();
      return true;
    }
    road.Tapped(entry->_btnEnterGuildBattle.Get(), now);
    return false;
  });
  road.Press<VORN::UIPopup_FreeSetSetting>("the empty deck's editor", [&]() -> engine::Component* {
    VORN::UIEntry_GuildBattleReady_TeamManage* entry = decks();
    const auto* slots = entry ? entry->FreeSetSlot() : nullptr;
    return slots && !slots->empty() && (*slots)[0]._SlotFreeSet ? (*slots)[0]._SlotFreeSet->_btnSlot.Get() : nullptr;
  });
  // Hero 1002 in the editor's first place, and the deck saved.
  road.Then("the hero in the first place", [&](double now) {
    auto* editor = vorn::e2e::OpenWindow<VORN::UIPopup_FreeSetSetting>();
    if (!editor || !editor->CharacterList() || !editor->DeckInfo()) return false;
    const auto& first = editor->DeckInfo()->CharInfo;
    if (!first.empty() && first[0] && first[0]->CharUid == 7000002) return true;
    VORN::UICharaterList_Vertical& list = *editor->CharacterList();
    if (!list.GetViewItem(1002)) {
      if (const int row = list.GetCharSlotIdx(1002); row >= 0) list.ScrollToCell(row, 0.0f);
      return false;
    }
    for (const auto& slot : list.ViewItemList())
      if (auto* cell = dynamic_cast<VORN::UISlot_CharacterIcon*>(slot.Get());
          cell && cell->CharData() && cell->CharData()->TableIndex() == 1002)
        road.Tapped(cell->BtnSelected(), now);
    return false;
  });
  road.Then("the deck saved", [&](double now) {
    auto* editor = vorn::e2e::OpenWindow<VORN::UIPopup_FreeSetSetting>();
    if (!editor) return true;
    road.Tapped(editor->_btnApply.Get(), now);
    return false;
  });
  // The room's equipment change lists the deck's hero first.
  std::vector<uint64_t> listed;
  road.Then("the equipment change's heroes", [&](double now) {
    auto* panel = vorn::e2e::OpenWindow<VORN::UIPanel_EquipChange>();
    if (!panel) {
      if (VORN::UIEntry_GuildBattleReady_TeamManage* entry = decks()) road.Tapped(entry->_btnEquipChange.Get(), now);
      return false;
    }
    if (!panel->SwapScroll()) return false;
    listed.clear();
    for (int i = 0; i < static_cast<int>(panel->Rows().size()); ++i) {
      auto* row = dynamic_cast<VORN::UISlot_ChangeItem*>(panel->SwapScroll()->GetItemFromIndex(i));
      if (!row || !row->gameObject()->activeInHierarchy() || !row->CharSlotData()) return false;
      listed.push_back(row->CharSlotData()->Uid());
    }
    return listed.size() == 3;
  });
  road.Close<VORN::UIPanel_EquipChange>("the equipment change shut",
                                        [](VORN::UIPanel_EquipChange& w) { return w._btnClose.Get(); });
  // The room's first deck shows the saved hero; the enter button now asks the caution question.
  bool heroShown = false;
  std::string caution;
  road.Then("the way in asked", [&](double now) {
    VORN::UIEntry_GuildBattleReady_TeamManage* entry = decks();
    if (!entry || entry->FreeSetSlot()->empty()) return false;
    if (auto* ask = vorn::e2e::ShownWindow<VORN::UIPopup_Common>()) {
      caution = ask->_txtContents ? ask->_txtContents->text() : "";
      const VORN::UISlot_GuildBattleDeck* first = (*entry->FreeSetSlot())[0]._SlotFreeSet.Get();
      heroShown = first && first->_CharDeckSlot[0] && first->_CharDeckSlot[0]->gameObject()->activeSelf();
      return true;
    }
    road.Tapped(entry->_btnEnterGuildBattle.Get(), now);
    return false;
  });
  road.Then("the way in put off", [&](double now) {
    auto* ask = vorn::e2e::ShownWindow<VORN::UIPopup_Common>();
    if (!ask) return true;
    road.Tapped(ask->_btnAnswers[0].Get(), now);
    return false;
  });
  road.Then("the room's back", [&](double now) {
    Room* w = room();
    if (!w) return true;
    road.Tapped(w->_BtnBack.Get(), now);
    return false;
  });
  vorn::e2e::ScreenRoad field{.scenario = "guild-battle-opens", .json = doc.dump(), .content = VORN_CLIENT_CONTENT};
  const vorn::e2e::RoadRun run = field.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(field.Done(run, road, road.Last())) << field.Story(run, road);
  EXPECT_EQ(asked, VORN::TableManager::GetLocalizeString("UI_GUILDBATTLE_POPUP_TEXT"));
  EXPECT_EQ(countdown, VORN::TableManager::GetLocalizeString("UI_GUILDBATTLE_BATTLEREADY_REMAIN_TIME", {"00:00"}));
  EXPECT_TRUE(tabLit) << "the deck tab is the one lit";
  EXPECT_FALSE(enterLooksOff) << "the battle is open";
  const std::vector<std::string> saved = RequestFields(run, "game", "GuildBattleDeckSave");
  ASSERT_EQ(saved.size(), 1u) << ::testing::PrintToString(saved);
  EXPECT_NE(saved[0].find("Slot: 110"), std::string::npos) << saved[0];
  EXPECT_NE(saved[0].find("CharUid: 7000002"), std::string::npos) << saved[0];
  EXPECT_TRUE(heroShown) << "the saved deck's hero on the room's first deck";
  EXPECT_EQ(listed, (std::vector<uint64_t>{7000002, 7000001, 7000003})) << "the deck's hero first";
  EXPECT_EQ(caution, VORN::TableManager::GetLocalizeString("UI_GUILDBATTLE_POPUP_CAUTION_TEXT"));
  const std::vector<std::string> web = vorn::e2e::RequestsTo(run, "web");
  // On the arrival and for the opening; the back, with the battle open, asks nothing more.
  EXPECT_EQ(std::count(web.begin(), web.end(), "GuildBattleInfo"), 2) << ::testing::PrintToString(web);
  const std::vector<std::string> game = vorn::e2e::RequestsTo(run, "game");
  EXPECT_EQ(std::count(game.begin(), game.end(), "InstanceEnter"), 0) << "the way in put off";
}

// The fight of guild-battle-fight on a battle map whose spawn list places
// two towers on each side, entered through the ready room's deck exchange;
// both own towers and one rival tower come into view beside the one that
// falls and leaves the view, and the battle goes on.
nlohmann::json TowersRoad() {
  using J = nlohmann::json;
  std::ifstream in(vorn::test::Scenario::Directory() + "/guild-battle-fight.json");
  J doc = J::parse(in);
  doc["patch"] = "guild-towers";
  for (auto& step : doc["servers"]["game2"]["NtfyInstanceSkipCutScene"]) {
    if (!step.contains("pushes")) continue;
    J kept = J::array();
    for (auto& push : step["pushes"]) {
      // The battle goes on, and no deck is locked by use.
      if (push["push"] == "NtfyInstanceChangeState" || push["push"] == "NtfyGuildBattleResult" ||
          push["push"] == "NtfyGuildBattleUsedDeckList")
        continue;
      if (push["push"] == "NtfyAppearList")
        for (const auto& [actor, table, x, z] : std::vector<std::tuple<int, int, int, int>>{
                 {404, 9511, -20, 20}, {405, 9512, -20, 30}, {406, 9522, 20, 30}})
          push["message"]["AppearList"].push_back(
              {{"ActorInfo",
                {{"ActorBaseInfo",
                  {{"Type", "MONSTER"}, {"ActorId", actor}, {"TableIdx", table}, {"Hp", 20000}, {"MaxHp", 20000},
                   {"Level", 1}, {"InfluenceType", table < 9520 ? "TEAM_A" : "TEAM_B"},
                   {"Pos", {{"X", x}, {"Y", 0}, {"Z", z}, {"Direction", 0}}}}}}}});
      kept.push_back(push);
      if (push["push"] == "NtfyGuildBattleDestroyedMessage")
        kept.push_back({{"push", "NtfyDisappear"}, {"message", {{"ActorId", 403}}}});
    }
    step["pushes"] = kept;
  }
  // The entry's deck and its exchange, for the ready room the battle opens with.
  const J room = ReadyRoomRoad(J::object())["servers"]["game2"];
  doc["servers"]["game2"]["CharacterInit"] = room["CharacterInit"];
  doc["servers"]["game2"]["DeckExchange"] = room["DeckExchange"];
  return doc;
}

// The start notice counts the own side's towers; the strip tells of a fallen
// tower, not the last, and the battle's map marks it where it stood, once,
// beside the standing ones.
TEST(e2e_guild_battle, TheBattleMapsTowersAreCountedAtTheStartAndTheFallenOneIsMarkedWhereItStood) {
  const nlohmann::json doc = TowersRoad();
  VORN::UISystem_MessagePanel::ShownHistory().clear();  // what earlier cases of this process showed
  const std::string startNotice = "Destroy the 2 towers guarding the enemy nexus";
  const std::string fallen = "An enemy tower has fallen";
  const auto strip = [](const std::string& text) {
    const auto& shown = VORN::UISystem_MessagePanel::ShownHistory();
    return std::find(shown.begin(), shown.end(), text) != shown.end();
  };
  vorn::e2e::PopupSteps road;
  road.Then("through the portal of link 5001", IntoTheBattlePortal);
  ExchangeSeen seen;
  ExchangeForTheFirstDeck(road, seen);
  road.Then("the start notice", [&](double) { return strip(startNotice); });
  road.Then("the rival tower's fall", [&](double) { return strip(fallen); });
  std::vector<std::string> marks;
  road.Press<VORN::UIPopup_GuildBattleMap>(
      "the battle's map",
      []() -> engine::Component* {
        auto* hud = VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>();
        if (!hud || !vorn::client::Live(hud) || !hud->IsShow()) return nullptr;
        VORN::UIEntry_RunMainSubMenuMinimap* minimap = hud->UIMainMinimap();
        return vorn::client::Live(minimap) ? static_cast<engine::Component*>(minimap->_ZoneMapButton.Get())
                                           : hud->_tglSubMenuMinimap.Get();
      },
      [&](VORN::UIPopup_GuildBattleMap& map) {
        marks.clear();
        for (const auto& icon : map.WorldIconList())
          if (icon && icon->_imgIcon && icon->_imgIcon->sprite() && vorn::client::Live(icon.Get()))
            marks.push_back(icon->_imgIcon->sprite()->name());
        return std::count(marks.begin(), marks.end(), "SPR_Icon_MiniMap_Tower_Breakage") > 0;
      });
  vorn::e2e::ScreenRoad battle{.scenario = "guild-towers", .json = doc.dump(), .content = VORN_CLIENT_CONTENT};
  const vorn::e2e::RoadRun run = battle.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(battle.Done(run, road, road.Last())) << battle.Story(run, road);
  EXPECT_FALSE(strip("The enemy's last tower has fallen")) << "a rival tower still stands";
  EXPECT_EQ(std::count(marks.begin(), marks.end(), "SPR_Icon_MiniMap_Tower_Breakage"), 1)
      << ::testing::PrintToString(marks);
  EXPECT_EQ(std::count(marks.begin(), marks.end(), "SPR_Icon_MiniMap_Tower_Blue"), 2) << ::testing::PrintToString(marks);
  EXPECT_EQ(std::count(marks.begin(), marks.end(), "SPR_Icon_MiniMap_Tower_Red"), 1) << ::testing::PrintToString(marks);
}

// The battle's nexuses and towers the game server brings into view stand in
// the battle world, each by its own monster row, until one falls and leaves;
// a standing tower's broken model waits hidden. Each side's buildings wear
// its colours: the own nexus the blue effect, the rival's the red, each
// tower's script fires its side's shot, and the outtro's two nexus models
// wait hidden.
TEST(e2e_guild_battle, TheBattlesNexusesAndTowersComeIntoViewInTheBattleWorld) {
  const nlohmann::json doc = TowersRoad();
  VORN::UISystem_MessagePanel::ShownHistory().clear();  // what earlier cases of this process showed
  std::vector<int64_t> standing;
  bool brokenHidden = false;
  std::map<int64_t, std::string> worn;  // by table index: the nexus's effect, the tower's shot
  bool dummiesWait = false;
  vorn::e2e::PopupSteps road;
  road.Then("through the portal of link 5001", IntoTheBattlePortal);
  ExchangeSeen seen;
  ExchangeForTheFirstDeck(road, seen);
  road.Then("the battle's buildings in view after the fall", [&](double) {
    auto* gvg = dynamic_cast<VORN::WORLD_GuildBattle_01*>(VORN::WorldManager::curZoneWorld());
    if (!gvg || !vorn::client::Live(gvg) || !gvg->_TowerDirector) return false;
    standing.clear();
    for (auto* mate : engine::Object::FindObjectsOfType<VORN::MatePawn>(false))
      if (vorn::client::Live(mate) && mate->GetTableIndex() > 0) standing.push_back(mate->GetTableIndex());
    std::sort(standing.begin(), standing.end());
    engine::GameObject* broken = gvg->_TowerDirector->BrokenTowerModel(9511);
    brokenHidden = broken && !broken->activeSelf();
    worn.clear();
    for (auto* mate : engine::Object::FindObjectsOfType<VORN::MatePawn>(false)) {
      if (!vorn::client::Live(mate) || !mate->Model()) continue;
      engine::Transform* model = mate->Model()->transform();
      for (int i = 0; i < model->childCount(); ++i)
        if (const std::string& name = model->GetChild(i)->name(); name.starts_with("FX_MATE_GuildBattle_Nexus_"))
          worn[mate->GetTableIndex()] = name.substr(0, name.find("(Clone)"));
      if (auto* tower = dynamic_cast<VORN::MonsterPawnExpansion_GuildBattleTower*>(mate->GetMonsterPawnExpansion()))
        worn[mate->GetTableIndex()] = tower->FxName();
    }
    VORN::GuildBattleNexusDirector* nexus = gvg->_NexusDirector.Get();
    dummiesWait = nexus && nexus->_ATeamDummyNexus && nexus->_BTeamDummyNexus && gvg->_DummyNexusPawnRoot &&
                  !gvg->_DummyNexusPawnRoot->gameObject()->activeSelf();
    const auto& shown = VORN::UISystem_MessagePanel::ShownHistory();
    // The pawns are built one by one after the pushes.
    return standing.size() >= 5 &&
           std::find(shown.begin(), shown.end(), "An enemy tower has fallen") != shown.end();
  });
  vorn::e2e::ScreenRoad battle{.scenario = "guild-towers", .json = doc.dump(), .content = VORN_CLIENT_CONTENT};
  const vorn::e2e::RoadRun run = battle.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(battle.Done(run, road, road.Last())) << battle.Story(run, road) << ::testing::PrintToString(standing);
  EXPECT_EQ(standing, (std::vector<int64_t>{9510, 9511, 9512, 9520, 9522})) << "both nexuses and the standing towers";
  EXPECT_TRUE(brokenHidden) << "a standing tower's broken model stays hidden";
  // The family's guild holds side A.
  const std::map<int64_t, std::string> sides = {{9510, "FX_MATE_GuildBattle_Nexus_BLUE"},
                                                {9511, "FX_MATE_GuildBattleTower_Attack_BLUE"},
                                                {9512, "FX_MATE_GuildBattleTower_Attack_BLUE"},
                                                {9520, "FX_MATE_GuildBattle_Nexus_RED"},
                                                {9522, "FX_MATE_GuildBattleTower_Attack_RED"}};
  EXPECT_EQ(worn, sides);
  EXPECT_TRUE(dummiesWait) << "both sides' nexus models for the outtro, hidden";
}

// A rival tower the game server strikes to nothing plays its death where it
// stands: its glow fades while it falls, and when the fall ends the broken
// tower stands in its place and the tower leaves the view.
TEST(e2e_guild_battle, ARivalTowerStruckToNothingFadesFallsAndLeavesItsBrokenModel) {
  constexpr int32_t kDying = 406;
  constexpr int64_t kDyingRow = 9522;
  nlohmann::json doc = TowersRoad();
  // Struck once it stands in view: the ready room's exchange, answered a
  // little after the battle's pushes, brings the blow.
  doc["servers"]["game2"]["DeckExchange"][0]["delay"] = 3;
  doc["servers"]["game2"]["DeckExchange"][0]["pushes"] = {
      {{"push", "NtfyUpdateHp"}, {"message", {{"Info", {{"ActorId", kDying}, {"Hp", 0}, {"MaxHp", 20000}}}}}}};
  const auto dyingTower = []() -> VORN::MatePawn* {
    for (auto* mate : engine::Object::FindObjectsOfType<VORN::MatePawn>(false))
      if (vorn::client::Live(mate) && mate->GetPawnID() == kDying) return mate;
    return nullptr;
  };
  const auto towers = []() -> VORN::GuildBattleTowerDirector* {
    auto* gvg = dynamic_cast<VORN::WORLD_GuildBattle_01*>(VORN::WorldManager::curZoneWorld());
    return gvg && vorn::client::Live(gvg) ? gvg->_TowerDirector.Get() : nullptr;
  };
  bool faded = false;
  vorn::e2e::PopupSteps road;
  road.Then("through the portal of link 5001", IntoTheBattlePortal);
  ExchangeSeen seen;
  ExchangeForTheFirstDeck(road, seen);
  road.Then("the struck tower's glow fading", [&](double) {
    VORN::MatePawn* tower = dyingTower();
    VORN::GuildBattleTowerDirector* director = towers();
    if (!tower || !director || !tower->Model()) return false;
    for (const auto& renderer : tower->Model()->Renderers()) {
      engine::MaterialPropertyBlock block;
      if (renderer) renderer->GetPropertyBlock(block);
      faded = faded || block.HasProperty(director->_ShaderEmissionPropertyNameA);
    }
    return faded;
  });
  road.Then("the broken tower where it stood, the tower gone", [&](double) {
    VORN::GuildBattleTowerDirector* director = towers();
    engine::GameObject* broken = director ? director->BrokenTowerModel(kDyingRow) : nullptr;
    return broken && broken->activeSelf() && !dyingTower();
  });
  vorn::e2e::ScreenRoad battle{.scenario = "guild-towers", .json = doc.dump(), .content = VORN_CLIENT_CONTENT};
  const vorn::e2e::RoadRun run = battle.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(battle.Done(run, road, road.Last())) << battle.Story(run, road);
  EXPECT_TRUE(faded);
}

// An own tower the game server strikes to half its health: the HUD's bar of
// that tower, on the own side's panel, stands at half, and the other tower's
// bar stays full.
TEST(e2e_guild_battle, AStruckOwnTowerShowsItsHealthOnItsBarOfTheBattleScreen) {
  constexpr int32_t kStruck = 404;
  constexpr int64_t kStruckRow = 9511, kOtherRow = 9512;
  nlohmann::json doc = TowersRoad();
  doc["servers"]["game2"]["DeckExchange"][0]["delay"] = 3;
  doc["servers"]["game2"]["DeckExchange"][0]["pushes"] = {
      {{"push", "NtfyUpdateHp"}, {"message", {{"Info", {{"ActorId", kStruck}, {"Hp", 10000}, {"MaxHp", 20000}}}}}}};
  const auto bar = [](int64_t row) -> engine::Slider* {
    auto* hud = vorn::e2e::ShownWindow<VORN::UIPopup_GvGHUD>();
    if (!hud || !hud->_TeamA_Hud) return nullptr;
    for (auto& b : hud->_TeamA_Hud->_TowerHpBar)
      if (b._TableIndex == row) return b._Slider.Get();
    return nullptr;
  };
  vorn::e2e::PopupSteps road;
  road.Then("through the portal of link 5001", IntoTheBattlePortal);
  ExchangeSeen seen;
  ExchangeForTheFirstDeck(road, seen);
  float struck = -1, other = -1;
  road.Then("the struck tower's bar at half", [&](double) {
    engine::Slider* a = bar(kStruckRow);
    engine::Slider* b = bar(kOtherRow);
    if (!a || !b || a->value() != 0.5f) return false;
    struck = a->value();
    other = b->value();
    return true;
  });
  vorn::e2e::ScreenRoad battle{.scenario = "guild-towers", .json = doc.dump(), .content = VORN_CLIENT_CONTENT};
  const vorn::e2e::RoadRun run = battle.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(battle.Done(run, road, road.Last())) << battle.Story(run, road);
  EXPECT_FLOAT_EQ(struck, 0.5f);
  EXPECT_FLOAT_EQ(other, 1.0f) << "the other tower stands whole";
}

}  // namespace

namespace {

// The target of each cast the second game server was told of, in order.
std::vector<int32_t> BattleCastTargets(const vorn::e2e::RoadRun& run) {
  static const std::regex target(R"(TargetActorId: (\d+))");
  std::vector<int32_t> out;
  for (const auto& e : run.peerEntries) {
    std::smatch m;
    if (e.server == "game2" && e.request == "NtfyCastingSkill" && std::regex_search(e.fields, m, target))
      out.push_back(std::stoi(m[1].str()));
  }
  return out;
}

}  // namespace

// The rival nexus stands nearest the team, but while a rival tower guarding
// it stands the team's hunt aims at the tower; once the tower is struck to
// nothing and its fall told, the hunt turns on the nexus. The own side's
// buildings are never aimed at.
TEST(e2e_guild_battle, TheHuntSparesTheRivalNexusWhileItsLastTowerStandsAndStrikesItOnceTheTowerFalls) {
  constexpr int32_t kRivalNexus = 402, kRivalTower = 406;
  nlohmann::json doc = TowersRoad();
  for (auto& step : doc["servers"]["game2"]["NtfyInstanceSkipCutScene"]) {
    if (!step.contains("pushes")) continue;
    for (auto& push : step["pushes"])
      if (push["push"] == "NtfyAppearList")
        for (auto& actor : push["message"]["AppearList"]) {
          auto& base = actor["ActorInfo"]["ActorBaseInfo"];
          // The rival nexus a few paces ahead, its tower a little beyond.
          if (base["ActorId"] == kRivalNexus) base["Pos"] = {{"X", 1}, {"Y", 0}, {"Z", 3}, {"Direction", 0}};
          if (base["ActorId"] == kRivalTower) base["Pos"] = {{"X", 3}, {"Y", 0}, {"Z", 5}, {"Direction", 0}};
        }
  }
  // A cast told at the tower takes it to nothing and tells its fall.
  doc["servers"]["game2"]["NtfyCastingSkill"] = {
      {{"when", {{"CastingSkillInfo", {{"TargetActorId", kRivalTower}}}}},
       {"pushes",
        {{{"push", "NtfyUpdateHp"}, {"message", {{"Info", {{"ActorId", kRivalTower}, {"Hp", 0}, {"MaxHp", 20000}}}}}},
         {{"push", "NtfyGuildBattleDestroyedMessage"}, {"message", {{"KillUserUid", 5000001}, {"MonsterIdx", 9522}}}}}}}};
  VORN::UISystem_MessagePanel::ShownHistory().clear();  // what earlier cases of this process showed
  vorn::e2e::PopupSteps road;
  road.Then("through the portal of link 5001", IntoTheBattlePortal);
  ExchangeSeen seen;
  ExchangeForTheFirstDeck(road, seen);
  road.Then("the rival nexus and its tower in view", [&](double) {
    int standing = 0;
    for (auto* mate : engine::Object::FindObjectsOfType<VORN::MatePawn>(false))
      if (vorn::client::Live(mate) && (mate->GetPawnID() == kRivalNexus || mate->GetPawnID() == kRivalTower))
        ++standing;
    return standing == 2;
  });
  bool hunting = false;
  road.Then("auto hunting on by the F key", [&, pressed = false](double) mutable {
    VORN::DataManager* dm = VORN::DataManager::inst();
    hunting = dm && dm->UserAutoHunting().Value();
    if (!hunting && !pressed) {
      pressed = true;
      engine::input::InputScript().Key(engine::KeyCode::F, 0.05);
    }
    return hunting;
  });
  road.Then("the last tower's fall told, and the hunt on a while", [&, since = -1.0](double now) mutable {
    const auto& shown = VORN::UISystem_MessagePanel::ShownHistory();
    if (since < 0 && std::find(shown.begin(), shown.end(), "The enemy's last tower has fallen") != shown.end())
      since = now;
    return since >= 0 && now >= since + 8;
  });
  vorn::e2e::ScreenRoad battle{.scenario = "guild-nexus-hunt", .json = doc.dump(), .content = VORN_CLIENT_CONTENT};
  const vorn::e2e::RoadRun run = battle.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(battle.Done(run, road, road.Last())) << battle.Story(run, road);
  const std::vector<int32_t> targets = BattleCastTargets(run);
  ASSERT_FALSE(targets.empty()) << run.peers;
  EXPECT_EQ(targets.front(), kRivalTower) << ::testing::PrintToString(targets);
  const auto firstAtNexus = std::find(targets.begin(), targets.end(), kRivalNexus);
  ASSERT_NE(firstAtNexus, targets.end()) << "the nexus was never struck: " << ::testing::PrintToString(targets);
  for (int32_t t : targets) EXPECT_TRUE(t == kRivalNexus || t == kRivalTower) << t;
}

// Two rival players come into view beside the team: one, the nearer, stands
// in his side's safe zone, the other in the open. The hunt strikes the one
// in the open and never the one in the safe zone.
TEST(e2e_guild_battle, TheHuntStrikesTheRivalInTheOpenAndSparesTheOneInHisSidesSafeZone) {
  constexpr int32_t kSheltered = 311, kOpen = 312;
  nlohmann::json doc = TowersRoad();
  const auto rival = [](int32_t id, double x, double z, uint64_t family, const char* name) {
    return nlohmann::json{
        {"ActorInfo",
         {{"ActorBaseInfo",
           {{"Type", "CHAR"}, {"ActorId", id}, {"TableIdx", 1001}, {"Hp", 800}, {"MaxHp", 800}, {"Level", 10},
            {"InfluenceType", "USER"}, {"Pos", {{"X", x}, {"Y", 0}, {"Z", z}, {"Direction", 0}}}}},
          {"FamilyInfo", {{"Uid", family}, {"Name", name}, {"GuildUid", 880002}, {"GuildName", "Iron Tide"}, {"GuildMark", 0}}}}}};
  };
  for (auto& step : doc["servers"]["game2"]["NtfyInstanceSkipCutScene"]) {
    if (!step.contains("pushes")) continue;
    for (auto& push : step["pushes"])
      if (push["push"] == "NtfyAppearList") {
        // The sheltered one inside the rival side's safe zone, centred at (-2, 2).
        push["message"]["AppearList"].push_back(rival(kSheltered, -2, 2, 6000002, "Vesh"));
        push["message"]["AppearList"].push_back(rival(kOpen, 4, 3, 6000003, "Orrin"));
      }
  }
  vorn::e2e::PopupSteps road;
  road.Then("through the portal of link 5001", IntoTheBattlePortal);
  ExchangeSeen seen;
  ExchangeForTheFirstDeck(road, seen);
  road.Then("both rivals in view", [&](double) {
    VORN::ZoneWorld* zone = VORN::WorldManager::curZoneWorld();
    return zone && zone->FindPawn(kSheltered) && zone->FindPawn(kOpen);
  });
  road.Then("auto hunting on by the F key", [&, pressed = false](double) mutable {
    VORN::DataManager* dm = VORN::DataManager::inst();
    const bool hunting = dm && dm->UserAutoHunting().Value();
    if (!hunting && !pressed) {
      pressed = true;
      engine::input::InputScript().Key(engine::KeyCode::F, 0.05);
    }
    return hunting;
  });
  road.Then("the hunt on a while", [since = -1.0](double now) mutable {
    if (since < 0) since = now;
    return now >= since + 8;
  });
  vorn::e2e::ScreenRoad battle{.scenario = "guild-rival-shelter", .json = doc.dump(), .content = VORN_CLIENT_CONTENT};
  const vorn::e2e::RoadRun run = battle.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(battle.Done(run, road, road.Last())) << battle.Story(run, road);
  const std::vector<int32_t> targets = BattleCastTargets(run);
  EXPECT_NE(std::find(targets.begin(), targets.end(), kOpen), targets.end()) << ::testing::PrintToString(targets);
  EXPECT_EQ(std::find(targets.begin(), targets.end(), kSheltered), targets.end()) << ::testing::PrintToString(targets);
}
