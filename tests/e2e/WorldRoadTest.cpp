// The field as the booted client plays it against the local server set on
// virtual time: the road to the field, then map moves driven the way the
// leader's trigger drives them, checked by the order the servers saw.
#include <unistd.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/WorldControl.h"
#include "framework/Mode.h"
#include "shell/EventManager.h"
#include "shell/GameMain.h"
#include "shell/GameServices.h"
#include "shell/StartGameMode.h"
#include "shell/SystemSettingDocument.h"
#include "engine/SystemInfo.h"
#include "state/DataManager.h"
#include "tests/e2e/RoadPlay.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPanel_LoadingMain.h"
#include "world/manager/WorldManager.h"
#include "world/zone/ZoneWorld.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kLoading = "UIPanel_LoadingMain";
constexpr const char* kPlantedDeviceId = "DEV-7e21c9a4";

bool Loading() { return VORN::GameServices::Windows().Exists(kLoading); }
bool AppearFlows() {
  VORN::EventManager* bus = VORN::EventManager::inst();
  return bus && bus->IsAppearEventObservable();
}

// The leader walks into the portal of a link: its collider's place is kept
// and the trigger flag raised, as the leader pawn does on entering.
bool EnterPortal(VORN::ZoneWorld& zone, int64_t linkIndex) {
  for (const auto& info : zone.MapPortalInfos()) {
    if (info.PortalLinkIndex != linkIndex) continue;
    zone.SetCurTriggerPortalPos(info.Position);
    Arvelin::WorldControl::isTriggerLeader = true;
    return true;
  }
  return false;
}

// What the standing loading screen shows: title, description, tip.
std::vector<std::string> LoadingTexts() {
  const auto* w = VORN::UIManager::GetWindow<VORN::UIPanel_LoadingMain>();
  if (!w) return {};
  const auto text = [](const engine::Ref<Arvelin::UITextTMP>& label) { return label ? label->text() : std::string(); };
  return {text(w->_txtLoadingPageTitle), text(w->_txtLoadingPageDesc), text(w->_txtLoadingPageTooltip)};
}

size_t IndexOf(const std::vector<std::string>& list, const std::string& item, size_t from = 0) {
  for (size_t i = from; i < list.size(); ++i)
    if (list[i] == item) return i;
  return list.size();
}

TEST(e2e_world, PortalMovesRefusalWorldChangeAndReconnectInTheServersOrder) {
  const fs::path dir = fs::temp_directory_path() / ("vorn-e2e-world-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");

  int phase = 0;
  std::vector<bool> droppedAnswers;
  std::vector<bool> refusalAnswers;
  bool refusalWindowGone = false;
  // The loading screen as last seen on the move within the map and on the move to the other.
  std::vector<std::string> withinMap, toOtherMap;
  std::string failure;
  vorn::e2e::Script script;
  script.then = [&](double) {
    VORN::WorldManager* wm = VORN::WorldManager::inst();
    if (Loading() && (phase == 1 || phase == 2)) withinMap = LoadingTexts();
    if (Loading() && phase == 4) toOtherMap = LoadingTexts();
    switch (phase) {
      case 0:  // on the field: into the portal within the map
        if (VORN::ZoneWorld* zone = vorn::e2e::SettledField(100)) {
          if (!zone->pawnFactory()) failure = "the field has no pawn factory";
          if (!EnterPortal(*zone, 5002)) failure = "no portal of link 5002";
          phase = 1;
        }
        break;
      case 1:  // while its window stands a second request is dropped
        if (Loading()) {
          wm->SendPkt_MovePortal(VORN::eNetPortalType::PORTAL, 5001, 0, VORN::eQuestState::QUEST_NONE,
                                 [&droppedAnswers](bool moved) { droppedAnswers.push_back(moved); });
          phase = 2;
        }
        break;
      case 2:  // the refused portal
        if (vorn::e2e::SettledField(100)) {
          wm->SendPkt_MovePortal(VORN::eNetPortalType::PORTAL, 5001, 0, VORN::eQuestState::QUEST_NONE,
                                 [&refusalAnswers, &refusalWindowGone](bool ok) {
                                   refusalAnswers.push_back(ok);
                                   refusalWindowGone = !Loading();
                                 });
          phase = 3;
        }
        break;
      case 3:  // once refused, into the portal to the other map
        if (!refusalAnswers.empty())
          if (VORN::ZoneWorld* zone = vorn::e2e::SettledField(100)) {
            if (!EnterPortal(*zone, 5001)) failure = "no portal of link 5001";
            phase = 4;
          }
        break;
      case 4:  // arrived: into the portal whose reply names the second game server
        if (VORN::ZoneWorld* zone = vorn::e2e::SettledField(200)) {
          if (!EnterPortal(*zone, 5003)) failure = "no portal of link 5003";
          phase = 5;
        }
        break;
      case 5:
        if (vorn::e2e::SettledField(100) && AppearFlows()) phase = 6;
        break;
      default: break;
    }
    return phase == 6 || !failure.empty();
  };
  vorn::client::Player::Options options{true, nullptr};
  options.expected = [](const std::string& text) { return text.find("Clear [The Old Bridge] first") != std::string::npos; };
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(vorn::test::Scenario::Named("map-moves"), options, dir,
                                                     VORN_CLIENT_CONTENT, 200, 1, script);
  fs::remove_all(dir);
  ASSERT_TRUE(run.failure.empty() && failure.empty()) << run.failure << failure << "\nphase " << phase << "\n"
                                                      << run.peers << run.log;

  const std::vector<std::string> game = vorn::e2e::RequestsTo(run, "game");
  // Within the map: the request, the surroundings, and no map-load notice.
  const size_t first = IndexOf(game, "MovePortal");
  ASSERT_LT(first, game.size());
  const size_t around = IndexOf(game, "GetAround", first);
  const size_t second = IndexOf(game, "MovePortal", first + 1);
  EXPECT_LT(around, second);
  EXPECT_EQ(IndexOf(game, "NtfyMapLoadComPlete", first), IndexOf(game, "NtfyMapLoadComPlete", second));
  // The request made while the window stood was never sent, and its caller
  // heard once that it did not move.
  EXPECT_EQ(std::count(game.begin(), game.end(), "MovePortal"), 4) << ::testing::PrintToString(game);
  EXPECT_EQ(droppedAnswers, std::vector<bool>{false});
  // The refusal: its message, the window gone, the caller told false.
  EXPECT_EQ(refusalAnswers, std::vector<bool>{false});
  EXPECT_TRUE(refusalWindowGone);
  // The loading screen: the first page of the map entered under its title, none
  // for a map without one; the tip the weighted pick lands on (the last whose
  // running weight the draw reaches).
  EXPECT_EQ(toOtherMap, (std::vector<std::string>{"MAP_TITLE_200", "Hills beyond the old bridge",
                                                  "Portals glow where the road bends"}));
  EXPECT_EQ(withinMap, (std::vector<std::string>{"", "", "Portals glow where the road bends"}));
  EXPECT_TRUE(std::any_of(run.lines.begin(), run.lines.end(), [](const std::string& l) {
    return l.find("Clear [The Old Bridge] first") != std::string::npos;
  })) << ::testing::PrintToString(run.lines);
  // The world change tells the server once its map is loaded.
  const size_t third = IndexOf(game, "MovePortal", second + 1);
  const size_t fourth = IndexOf(game, "MovePortal", third + 1);
  const size_t loaded = IndexOf(game, "NtfyMapLoadComPlete", third);
  EXPECT_LT(loaded, fourth) << ::testing::PrintToString(game);
  // The reconnecting move: the second server sees the connect, then the
  // character initialisation.
  const std::vector<std::string> game2 = vorn::e2e::RequestsTo(run, "game2");
  const size_t connect = IndexOf(game2, "Connect");
  EXPECT_LT(connect, IndexOf(game2, "CharacterInit", connect)) << ::testing::PrintToString(game2);
  // The connect key the server named is never logged.
  EXPECT_EQ(run.log.find("3735928559"), std::string::npos);
}

// The move-server push that answers a return to the city reconnects to the
// server it names: the second server sees the connect, then the character
// initialisation; the party stands and appear events flow.
TEST(e2e_world, TheMoveServerPushReconnectsToTheNamedServer) {
  const fs::path dir = fs::temp_directory_path() / ("vorn-e2e-world-push-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  int phase = 0;
  vorn::e2e::Script script;
  script.then = [&](double) {
    VORN::WorldManager* wm = VORN::WorldManager::inst();
    if (phase == 0 && vorn::e2e::SettledField(100)) {
      // The settings let the reconnect send the device's id: planted, it must never reach the log.
      VORN::SystemSettingDocument::SetInst(VORN::SystemSettingDocument::Parse(R"({"_allowCollectDeviceId":true})"));
      engine::SystemInfo::Values device;
      device.deviceUniqueIdentifier = kPlantedDeviceId;
      engine::SystemInfo::Set(device);
      wm->SendPkt_ReturnCity(100);
      phase = 1;
    } else if (phase == 1 && VORN::DataManager::inst()->IsCharacterInitComplete() && vorn::e2e::SettledField(100) &&
               AppearFlows() && wm->IsCompleteConnect()) {
      phase = 2;
    }
    return phase == 2;
  };
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(vorn::test::Scenario::Named("map-moves"), {true, nullptr}, dir,
                                                     VORN_CLIENT_CONTENT, 200, 1, script);
  fs::remove_all(dir);
  ASSERT_TRUE(run.failure.empty()) << run.failure << "\nphase " << phase << "\n" << run.peers << run.log;
  const std::vector<std::string> game = vorn::e2e::RequestsTo(run, "game");
  EXPECT_LT(IndexOf(game, "ReturnCity"), game.size()) << ::testing::PrintToString(game);
  const std::vector<std::string> game2 = vorn::e2e::RequestsTo(run, "game2");
  const size_t connect = IndexOf(game2, "Connect");
  ASSERT_LT(connect, game2.size()) << ::testing::PrintToString(game2);
  EXPECT_LT(IndexOf(game2, "CharacterInit", connect), game2.size()) << ::testing::PrintToString(game2);
  // The reconnect sent the planted id; neither it nor the connect key is logged or printed.
  EXPECT_NE(run.fields[IndexOf(run.requests, "game2/Connect")].find("DeviceUid: ***"), std::string::npos)
      << run.fields[IndexOf(run.requests, "game2/Connect")];
  std::string printed;
  for (const auto& l : run.lines) printed += l + "\n";
  for (const char* secret : {"3735928559", kPlantedDeviceId}) {
    EXPECT_EQ(run.log.find(secret), std::string::npos) << "logged: " << secret;
    EXPECT_EQ(printed.find(secret), std::string::npos) << "printed: " << secret;
  }
}

// A reconnecting move to a server that takes no connection ends at the
// start scene within the move's time-out, once.
TEST(e2e_world, AReconnectToAClosedPortReachesTheStartSceneWithinTheTimeOut) {
  const fs::path dir = fs::temp_directory_path() / ("vorn-e2e-world-closed-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  const vorn::test::Scenario scenario = vorn::test::Scenario::Parse(
      R"({"base": "map-moves", "servers": {"game": {"MovePortal": [{"reply": {
           "Result": "SUCCESS", "PortalLinkIdx": 5002, "MoveType": 2, "TerrainIdx": 100,
           "Pos": {"X": 0, "Y": 0, "Z": 0, "Direction": 0}, "ConnectKey": 3735928559,
           "ConnetChannelServerInfo": {"WorldId": 1, "ServerId": 3, "Ip": "$host", "Port": 1, "Name": "Aster-3"}}}]}}})",
      "closed-port");
  int phase = 0;
  double entered = 0;
  double atStart = 0;
  float limit = 0;
  vorn::e2e::Script script;
  script.then = [&](double now) {
    if (phase == 0) {
      if (VORN::ZoneWorld* zone = vorn::e2e::SettledField(100)) {
        limit = VORN::WorldManager::inst()->WaitLimit();
        if (EnterPortal(*zone, 5002)) entered = now;
        phase = 1;
      }
    } else if (phase == 1 && Arvelin::BaseMode<VORN::GameMain>::IsCurrentMode<VORN::StartGameMode>()) {
      atStart = now;
      phase = 2;
    }
    return phase == 2;
  };
  const vorn::e2e::RoadRun run =
      vorn::e2e::PlayRoad(scenario, {true, nullptr}, dir, VORN_CLIENT_CONTENT, 200, 0, script);
  fs::remove_all(dir);
  ASSERT_TRUE(run.failure.empty()) << run.failure << "\nphase " << phase << "\n" << run.peers << run.log;
  EXPECT_GT(limit, 0.0f);
  EXPECT_LE(atStart - entered, 2.0 * limit + 1.0);
  EXPECT_TRUE(vorn::e2e::RequestsTo(run, "game2").empty());
  size_t backs = 0;
  for (size_t at = run.log.find("SendToStartScene"); at != std::string::npos; at = run.log.find("SendToStartScene", at + 1))
    ++backs;
  EXPECT_EQ(backs, 1u) << run.log;
}

}  // namespace
