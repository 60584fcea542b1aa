// The start-up road end to end: the client booted as its entry boots it,
// played by the headless player against the local server set on virtual
// time. The order of the road is read from the servers' logs; every run's
// client log and printed lines are searched for the scenario's secrets.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "apps/vorn-client/ClientBoot.h"
#include "apps/vorn-client/Player.h"
#include "engine/AssetCatalogue.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/content/BundleCache.h"
#include "engine/content/ContentSystem.h"
#include "engine/storage/ApplicationData.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/web/WebRequest.h"
#include "framework/Utils.h"
#include "net/tcp/EncryptKeyTable.h"
#include "net/tcp/NetworkManager.h"
#include "shell/BuildSettingDocument.h"
#include "tests/fixtures/peers/set/ScenarioRunner.h"

namespace {

namespace fs = std::filesystem;
using vorn::client::Player;
using vorn::test::PeerSet;
using vorn::test::Scenario;
using vorn::test::ScenarioRunner;

// What no log or printed line may show: the sign-in token, the web tokens,
// the connect key and the guest's id.
const char* const kSecrets[] = {"AUTH-7f3a9c2e41b8d605", "TK-12345678", "WB-9021", "73125", "GUEST-"};

struct RoadRun {
  bool finished = false;
  std::string failure;
  double seconds = 0;  // virtual
  std::vector<std::string> requests;  // server/request, pings left out
  std::vector<double> queueTimes;     // virtual, of each queue request
  std::vector<std::string> lines;     // what the client printed
  std::string log;                    // what the client logged
  std::string peers;                  // the servers' log
  std::vector<std::string> cdnGets;   // paths with queries
};

class StartupRoad : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("vorn-road-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "data");
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Plays to the road's end, then `after` more virtual seconds.
  RoadRun Play(Scenario scenario, Player::Options options, double virtualLimit = 100, double after = 0) {
    RoadRun run;
    engine::Engine::Reset();
    engine::ApplicationData::SetPersistentDataPath(dir_ / "data");
    engine::PlayerPrefs::ResetForTests();
    // Each run starts with no kept catalogue and an empty bundle cache.
    engine::ContentSystem::ResetForTests();
    engine::BundleCache::ResetForTests();
    VORN::NetworkManager::ResetInstance();
    PeerSet set(std::move(scenario), (dir_ / "set").string());
    engine::WebRequestSystem::Instance().AddTrustedCaFile(set.caFile());
    Arvelin::EncryptKeyTable::SetShared(Arvelin::EncryptKeyTable::LoadFile(set.keyTableFile()));
    engine::AssetCatalogue::SetContentFolder(VORN_CLIENT_CONTENT);
    vorn::client::RegisterContentFolder(VORN_CLIENT_CONTENT);
    VORN::BuildSettingDocument::SetVerifyUrl(set.VerifyUrl());

    options.print = [&run](const std::string& line) { run.lines.push_back(line); };
    Player player(options);
    vorn::client::Boot(&player, [&run](const std::string& line) { run.lines.push_back(line); });
    vorn::test::RunnerOptions ro;
    ro.repliesAwaited = [] { return VORN::NetworkManager::inst().AwaitedReplyCount(); };
    ro.virtualLimit = virtualLimit;
    ScenarioRunner runner(set, ro);
    auto outcome = runner.RunUntil(
        [&] {
          // The client turns its log off at start: on again, into this run.
          engine::Log::SetEnabled(true);
          engine::Log::SetSink([&run](engine::LogType, std::string_view line) { run.log.append(line).append("\n"); });
          player.Step(runner.now());
          return player.finished() || player.failed();
        },
        "the end of the road");
    if (outcome && after > 0) {
      const auto more = runner.RunFor(after);
      if (!more) run.failure = more.failure;
    }
    run.finished = player.finished();
    if (player.failed()) {
      run.failure = player.failure();
    } else if (!outcome) {
      run.failure = "stage " + player.Awaited() + " (after " + player.stage() + "): not reached";
    }
    run.seconds = runner.now();
    for (const auto& e : set.log().Entries()) {
      if (e.request != "Ping") run.requests.push_back(e.server + "/" + e.request);
      if (e.server == "queue") run.queueTimes.push_back(e.time);
    }
    run.peers = set.log().Text();
    run.cdnGets = set.cdn().Gets();
    engine::WebRequestSystem::Instance().AbortAll();
    VORN::NetworkManager::inst().AllDisconnect();
    vorn::client::Shutdown();
    engine::Log::Reset();
    engine::WebRequestSystem::Instance().ClearExtraTrust();
    Arvelin::EncryptKeyTable::ResetShared();
    engine::PlayerPrefs::ResetForTests();
    engine::ContentSystem::ResetForTests();
    engine::BundleCache::ResetForTests();
    return run;
  }

  static void ExpectNoSecrets(const RoadRun& run) {
    std::string printed;
    for (const auto& l : run.lines) printed += l + "\n";
    for (const char* secret : kSecrets) {
      EXPECT_EQ(run.log.find(secret), std::string::npos) << "logged: " << secret;
      EXPECT_EQ(printed.find(secret), std::string::npos) << "printed: " << secret;
      EXPECT_EQ(run.peers.find(secret), std::string::npos) << "in the servers' log: " << secret;
    }
  }
  static bool Has(const RoadRun& run, const std::string& request) {
    return std::find(run.requests.begin(), run.requests.end(), request) != run.requests.end();
  }

  fs::path dir_;
};

TEST_F(StartupRoad, AnExistingFamilyGoesFromTheLogosToTheRunScene) {
  const RoadRun run = Play(Scenario::Named("existing-family"), {true, nullptr});
  ASSERT_TRUE(run.finished) << run.failure << "\n" << run.peers;

  // The road's order as the servers saw it.
  const std::vector<std::string> road = {
      "login/Maintenance",        "login/Login_ID",      "login/Token",
      "queue/WorldQueueRegister", "queue/IsPossibleConnectWorldServer", "queue/IsPossibleConnectWorldServer",
      "world/CheckAuth",          "web/Token",           "game/Connect",
      "game/BarrackInfo",         "game/CharacterInit"};
  std::vector<std::string> seen;
  for (const auto& r : run.requests) {
    if (std::find(road.begin(), road.end(), r) != road.end()) seen.push_back(r);
  }
  EXPECT_EQ(seen, road) << run.peers;
  EXPECT_LT(run.seconds, 30.0);
  // 502 polls after 3 s; 480 after 1 s, counted from the first poll's reply,
  // which the server holds 3 s.
  ASSERT_EQ(run.queueTimes.size(), 3u);
  EXPECT_NEAR(run.queueTimes[1] - run.queueTimes[0], 3.0, 0.2);
  EXPECT_NEAR(run.queueTimes[2] - run.queueTimes[1], 3.0 + 1.0, 0.3);

  // The player's stages, in order, the barrack's to the run scene.
  std::vector<std::string> stages;
  for (const auto& l : run.lines) {
    if (l.rfind("vorn: stage", 0) == 0) stages.push_back(l);
  }
  const std::vector<std::string> order = {"logos", "patch check", "sign-in", "signed in", "title", "world chosen",
                                          "queue", "queue passed", "CheckAuth", "web token", "Connect",
                                          "BarrackInfo", "UIPanel_BarrackMain", "CharacterInit", "loading screen",
                                          "run scene requested"};
  size_t at = 0;
  for (const auto& s : stages) {
    if (at < order.size() && s.find("  " + order[at] + " ") != std::string::npos) ++at;
  }
  EXPECT_EQ(at, order.size()) << ::testing::PrintToString(stages);

  // The patch tables came in their bundle from the CDN: the local content has none.
  EXPECT_FALSE(fs::exists(fs::path(VORN_CLIENT_CONTENT) / "PatchTable.bytes"));
  EXPECT_TRUE(std::any_of(run.cdnGets.begin(), run.cdnGets.end(),
                          [](const std::string& g) { return g.find("/patch_tables.bundle?t=") != std::string::npos; }))
      << ::testing::PrintToString(run.cdnGets);
  ExpectNoSecrets(run);
}

// A scenario's replies and where the road ends with them.
struct RoadCase {
  const char* name;
  const char* scenario;  // a shipped scenario, or the game/world replies over existing-family
  bool toField;
  const char* failure;      // the start of the player's failure; empty: arrives
  const char* mustSend;     // a request the servers must have seen
  const char* mustNotSend;  // one they must not
  const char* mustPrint;    // a part of a line the client printed
  double after = 0;         // virtual seconds played on after the end
};

class StartupRoadCases : public StartupRoad, public ::testing::WithParamInterface<RoadCase> {};

TEST_P(StartupRoadCases, EndsWhereTheRepliesLeadAndShowsNoSecret) {
  const RoadCase& c = GetParam();
  Scenario scenario = c.scenario[0] == '{'
                          ? Scenario::Parse(std::string(R"({"base": "existing-family", "servers": )") + c.scenario + "}",
                                            c.name)
                          : Scenario::Named(c.scenario);
  const RoadRun run = Play(std::move(scenario), {c.toField, nullptr}, 60, c.after);
  if (*c.failure) {
    EXPECT_FALSE(run.finished);
    EXPECT_EQ(run.failure.rfind(c.failure, 0), 0u) << run.failure << "\n" << run.peers;
  } else {
    EXPECT_TRUE(run.finished && run.failure.empty()) << run.failure << "\n" << run.peers;
  }
  if (*c.mustSend) {
    EXPECT_TRUE(Has(run, c.mustSend)) << run.peers;
  }
  if (*c.mustNotSend) {
    EXPECT_FALSE(Has(run, c.mustNotSend)) << run.peers;
  }
  if (*c.mustPrint) {
    EXPECT_TRUE(std::any_of(run.lines.begin(), run.lines.end(),
                            [&](const std::string& l) { return l.find(c.mustPrint) != std::string::npos; }))
        << ::testing::PrintToString(run.lines);
  }
  ExpectNoSecrets(run);
}

INSTANTIATE_TEST_SUITE_P(
    Scenarios, StartupRoadCases,
    ::testing::Values(
        RoadCase{"QueueRefusalEndsTheRoadAtTheQueue", "refusals", false, "stage queue passed",
                 "queue/WorldQueueRegister", "world/CheckAuth", "vorn: message: ERRMSG_"},
        RoadCase{"AWorldUnderMaintenanceSendsNothingToItsQueue", "world-maintenance", false,
                 "stage world chosen (after world list): not reached", "login/Login_ID", "queue/WorldQueueRegister",
                 "Regular maintenance"},
        RoadCase{"TheWholeServiceUnderMaintenanceShowsItsNoticeAndGoesOnAfterASuccess", "service-maintenance", false,
                 "stage world chosen (after world list): ERRMSG_NOT_SERVER_CREATE_FAMILY", "login/Login_ID",
                 "queue/WorldQueueRegister", "Emergency maintenance"},
        RoadCase{"CheckAuthRefusalEndsTheRoadThere", R"({"world": {"CheckAuth": [{"reply": {"Result": "FAIL"}}]}})",
                 false, "stage CheckAuth (after queue passed): ERRMSG_FAIL", "world/CheckAuth", "game/Connect", ""},
        RoadCase{"ConnectRefusalEndsTheRoadThere", R"({"game": {"Connect": [{"reply": {"Result": "FAIL"}}]}})", false,
                 "stage Connect (after web token): ERRMSG_FAIL", "game/Connect", "game/BarrackInfo", ""},
        RoadCase{"ABarrackResultOutsideTheThreeEndsTheRoad",
                 R"({"game": {"BarrackInfo": [{"reply": {"Result": "FAIL"}}]}})", false,
                 "stage BarrackInfo (after Connect): ERRMSG_FAIL", "game/BarrackInfo", "", ""},
        RoadCase{"ADroppedGameConnectionIsReconnected", "reconnect", false, "", "game/Reconnect", "", "", 4}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
