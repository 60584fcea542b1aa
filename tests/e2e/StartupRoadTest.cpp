// The start-up road end to end: the client booted as its entry boots it,
// played by the headless player against the local server set on virtual
// time. The order of the road is read from the servers' logs; every run's
// client log and printed lines are searched for the scenario's secrets.
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "apps/vorn-client/PressPhases.h"
#include "apps/vorn-client/ClientBoot.h"
#include "apps/vorn-client/Player.h"
#include "engine/AssetCatalogue.h"
#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/Input.h"
#include "engine/input/InputScript.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/platform/PlatformFakes.h"
#include "engine/platform/PlatformServices.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UITestDriver.h"
#include "engine/storage/ApplicationData.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/web/WebRequest.h"
#include "framework/Utils.h"
#include "messages/c2ls/Account_records.h"
#include "messages/c2ls/SignIn_records.h"
#include "messages/common/Codec.h"
#include "net/tcp/EncryptKeyTable.h"
#include "net/tcp/NetworkManager.h"
#include "shell/BuildSettingDocument.h"
#include "shell/GameServices.h"
#include "startup/BarrackRoad.h"
#include "startup/UIPanel_BarrackStartTeam_New.h"
#include "tables/TableManager.h"
#include "ui/framework/UIPopup_SkillTooltip.h"
#include "ui/framework/UIPopup_StanceTooltip.h"
#include "startup/SignInPopups.h"
#include "startup/StartMainConnect.h"
#include "startup/UIPanel_BarrackMain.h"
#include "startup/UIPanel_BarrackMakeTeam_New.h"
#include "startup/UIPanel_StartMain.h"
#include "startup/UIPopup_Queue.h"
#include "startup/UIPopup_ServerSelect.h"
#include "startup/WebViewManager.h"
#include "state/DataManager.h"
#include "world/worlds/BarrackHallWorld.h"
#include "framework/BaseWorldManager.h"
#include "pawns/kinds/PlayerPawn.h"
#include "tests/e2e/RoadPlay.h"
#include "tests/e2e/FacebookSignIn.h"
#include "tests/e2e/ScreenRoad.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UISystem_WaitForReceive.h"
#include "ui/hud/merge/UIPopup_ServerMerge.h"
#include "ui/screens/character/hero/UICharaterList.h"

namespace {

namespace fs = std::filesystem;
using vorn::client::Player;
using vorn::test::Scenario;
using vorn::e2e::RoadRun;
using vorn::e2e::Script;

// What no log or printed line may show: the sign-in token, the web tokens,
// the connect key and the guest's id.
const char* const kSecrets[] = {"AUTH-7f3a9c2e41b8d605", "TK-12345678", "WB-9021", "73125", "GUEST-"};

// A case's presses, made one after another and spaced as a person's, so
// each takes effect before the next. A press answers whether it could be
// made now; it is tried again on later frames until it can.
class PressSequence {
 public:
  explicit PressSequence(std::vector<std::function<bool()>> presses) : presses_(std::move(presses)) {}
  // True once every press is made.
  bool Step(double now) {
    if (at_ < presses_.size() && now >= next_ && presses_[at_]()) {
      ++at_;
      next_ = now + 0.25;
    }
    return at_ == presses_.size();
  }
  size_t made() const { return at_; }

 private:
  std::vector<std::function<bool()>> presses_;
  size_t at_ = 0;
  double next_ = 0;
};

VORN::UIPanel_StartMain* ShownStart() {
  auto* start = VORN::UIManager::GetWindow<VORN::UIPanel_StartMain>();
  return start && start->IsShow() ? start : nullptr;
}

// A press as a finger gives it, hit-tested at the control's centre by the
// road's own tap: a control another widget covers takes no tap, and one that
// stays covered fails the case.
template <class W>
bool TapLive(const engine::Ref<W>& widget) {
  W* w = widget.Get();
  if (!w || !w->gameObject()->activeInHierarchy() || !w->interactable()) return false;
  return vorn::client::Tap(w);
}

// The title's touch, once the road lets it be pressed again.
bool TouchTitle() {
  VORN::UIPanel_StartMain* start = ShownStart();
  if (!start || start->uiType() != VORN::UIPanel_StartMain::eUiType::TITLE || start->connect().IsBlockTouchToStart()) {
    return false;
  }
  return TapLive(start->_btn_TouchScreen);
}

class StartupRoad : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("vorn-road-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
            std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "data");
  }
  void TearDown() override { fs::remove_all(dir_); }

  RoadRun Play(Scenario scenario, Player::Options options, double virtualLimit = 100, double after = 0,
               Script script = {}) {
    return vorn::e2e::PlayRoad(std::move(scenario), std::move(options), dir_, VORN_CLIENT_CONTENT, virtualLimit, after,
                               std::move(script));
  }

  // The team maker's presses played on the field team's family with its
  // second slot free (the ranger stands in no slot), until the game server
  // hears the team.
  RoadRun PlayTeamMaker(PressSequence& sequence, const char* name) {
    Script script;
    script.then = [&sequence](double now) { return sequence.Step(now); };
    script.heard = [](const vorn::test::PeerLog& log) {
      for (const auto& e : log.Entries())
        if (e.server == "game" && e.request == "CharacterSelect") return true;
      return false;
    };
    const Scenario scenario = Scenario::Parse(R"({"base": "field-team", "servers": {"game": {"BarrackInfo": [{"reply": {
      "Result": "SUCCESS", "UserUid": 5000001, "FamilyName": "Harrow", "LeaderCharUid": 7000001,
      "Slot1CharUid": 7000001, "Slot2CharUid": 0, "Slot3CharUid": 7000003},
    "pushes": [{"push": "NtfyCharacterList", "message": {"CharList": [
      {"Uid": 7000001, "Idx": 1001, "CostumeClothesIdx": 11001, "Level": 10, "StanceIdx": 10, "StanceList": [{"StanceIdx": 10}]},
      {"Uid": 7000002, "Idx": 1002, "CostumeClothesIdx": 11002, "Level": 10, "StanceIdx": 20, "StanceList": [{"StanceIdx": 20}]},
      {"Uid": 7000003, "Idx": 1003, "CostumeClothesIdx": 11003, "Level": 10, "StanceIdx": 30, "StanceList": [{"StanceIdx": 30}]}]}}]}]}}})",
                                              name);
    return Play(scenario, {false, nullptr}, 60, 0, script);
  }
  // The game server heard one team, the ranger placed in the free second slot.
  static void ExpectRangerSentInSlot2(const RoadRun& run) {
    std::vector<std::string> selects;
    for (const auto& e : run.peerEntries)
      if (e.server == "game" && e.request == "CharacterSelect") selects.push_back(e.fields);
    ASSERT_EQ(selects.size(), 1u) << run.peers;
    EXPECT_EQ(selects[0],
              "sNetSend_CharacterSelect { LeaderCharUid: 7000001, Slot1CharUid: 7000001, Slot2CharUid: 7000002, "
              "Slot3CharUid: 7000003 }");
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
  static bool FetchedPatchTables(const RoadRun& run) {
    return std::any_of(run.cdnGets.begin(), run.cdnGets.end(),
                       [](const std::string& g) { return g.find("/patch_tables.bundle?t=") != std::string::npos; });
  }
  static int Count(const RoadRun& run, const std::string& request) {
    return static_cast<int>(std::count(run.requests.begin(), run.requests.end(), request));
  }
  // The requests of `server`, in order.
  static std::vector<std::string> Of(const RoadRun& run, const std::string& server) {
    std::vector<std::string> out;
    for (const auto& r : run.requests) {
      if (r.rfind(server + "/", 0) == 0) out.push_back(r);
    }
    return out;
  }
  // The player's stage names, in order.
  static std::vector<std::string> Stages(const RoadRun& run) {
    std::vector<std::string> out;
    for (const auto& l : run.lines) {
      if (l.rfind("vorn: stage", 0) != 0) continue;
      // "vorn: stage NN  name...   T s"
      const std::string rest = l.substr(16);
      out.push_back(rest.substr(0, rest.find("  ")));
    }
    return out;
  }
  static bool Reached(const RoadRun& run, const std::string& stage) {
    const auto stages = Stages(run);
    return std::find(stages.begin(), stages.end(), stage) != stages.end();
  }
  // The virtual time of the first printed line holding `part`; -1 when none.
  static double FirstLine(const RoadRun& run, const std::string& part) {
    for (size_t i = 0; i < run.lines.size(); ++i) {
      if (run.lines[i].find(part) != std::string::npos) return run.lineTimes[i];
    }
    return -1;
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
  EXPECT_TRUE(FetchedPatchTables(run)) << ::testing::PrintToString(run.cdnGets);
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

void PrintTo(const RoadCase& c, std::ostream* os) { *os << c.name; }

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

// Every way the sign-in request can fail ends in the server-disconnect
// dialog within the request's time-out (75 s of tries and pauses for a
// server that says nothing), its cause in the dialog and the log.
struct LoginFailureCase {
  const char* name;
  const char* step;    // the Login_ID step over existing-family
  const char* cause;   // in the dialog and the log
  double notBefore;    // virtual seconds from the sign-in press: its tries and pauses
  double within;
};

void PrintTo(const LoginFailureCase& c, std::ostream* os) { *os << c.name; }

class StartupRoadLoginFailures : public StartupRoad, public ::testing::WithParamInterface<LoginFailureCase> {};

TEST_P(StartupRoadLoginFailures, EndInTheServerDisconnectDialogWithinTheTimeOut) {
  const LoginFailureCase& c = GetParam();
  Scenario scenario = Scenario::Parse(
      std::string(R"({"base": "existing-family", "servers": {"login": {"Login_ID": [)") + c.step + "]}}}", c.name);
  const RoadRun run = Play(std::move(scenario), {false, nullptr}, 240);
  EXPECT_FALSE(run.finished);
  EXPECT_EQ(run.failure.rfind("stage signed in (after provider choice): ERRMSG_SERVER_DISCONNECT", 0), 0u)
      << run.failure << "\n" << run.peers;
  EXPECT_NE(run.failure.find(c.cause), std::string::npos) << run.failure;
  const std::string cause = c.cause;
  const std::string reason = cause.substr(cause.find(')') + 1);  // the dialog's "(kind:status)" left out
  EXPECT_NE(run.log.find(reason.empty() ? cause : reason), std::string::npos) << "the log names the cause";
  const double pressed = FirstLine(run, "provider choice");
  const double shown = FirstLine(run, "ERRMSG_SERVER_DISCONNECT");
  ASSERT_GE(pressed, 0);
  EXPECT_GT(shown, pressed);
  EXPECT_GE(shown - pressed, c.notBefore);
  EXPECT_LE(shown - pressed, c.within);
  EXPECT_FALSE(Has(run, "login/Token")) << "nothing signed in";
  ExpectNoSecrets(run);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, StartupRoadLoginFailures,
    ::testing::Values(
        LoginFailureCase{"Corrupted", R"({"fault": "Corrupted"})", "(4:200) the reply of Login_ID does not decode", 0, 1},
        LoginFailureCase{"Truncated", R"({"fault": "Truncated"})", "(2:200) Transferred a partial file", 6, 7.5},
        LoginFailureCase{"Unanswered", R"({"fault": "Silent"})", "(2:0) Request timeout", 75, 76},
        LoginFailureCase{"ServerError", R"({"fault": "ServerError"})", "(3:500)", 6, 7.5},
        LoginFailureCase{"Reset", R"({"fault": "Reset"})", "(2:0)", 6, 7.5}),
    [](const auto& info) { return std::string(info.param.name); });

// The new account's refusals, in the order the case provokes them: three
// the client finds, three the game server answers.
const char* const kFamilyRefusals[] = {"LOBBY_FAMILYNAME_MSG_ERROR_001", "ERRMSG_NOT_USE_TEXT",
                                       "ERRMSG_FAMILY_NICKNAME_UNABLE",  "LOBBY_FAMILYNAME_MSG_ERROR_003",
                                       "LOBBY_FAMILYNAME_MSG_ERROR_001", "ERRMSG_NOT_SERVER_CREATE_FAMILY"};

TEST_F(StartupRoad, ANewAccountCreatesItsFamilyPicksItsFirstTeamAndReachesTheBarrack) {
  Scenario scenario = Scenario::Parse(R"({"base": "new-account", "servers": {"game": {"FamilyCreate": [
      {"reply": {"Result": "ALREADY_USED_FAMAILY_NAME"}}, {"reply": {"Result": "NOT_EMPTY_FAMILY_NAME"}},
      {"reply": {"Result": "NOT_CREATE_FAMILY_LIMIT"}}, {"reply": {"Result": "SUCCESS", "FamilyName": "Fennic"}}]}}})",
                                      "new-account refusals");
  std::vector<std::string> messages;
  Player::Options options{false, nullptr};
  options.ownBarrack = false;
  options.expected = [&messages](const std::string& text) {
    messages.push_back(text);
    return text.find("LOBBY_FAMILYNAME") != std::string::npos || text.find("ERRMSG_NOT_USE_TEXT") != std::string::npos ||
           text.find("ERRMSG_NOT_SERVER_CREATE_FAMILY") != std::string::npos ||
           text.find("ERRMSG_FAMILY_NICKNAME_UNABLE") != std::string::npos ||
           text.find("ERRMSG_CONTENTS_LOCK_FAMILY_LEVEL") != std::string::npos;
  };
  // Each name waits for the answer to the one before.
  // Typing stops at 12 Latin letters, or at 6 units once a Korean one is in.
  // A forbidden word inside the name, in another case, is refused here too.
  const std::vector<std::string> names = {"Fen nic", "Fennic!", "FenVile", "Fennicabcdefgh",
                                          "가나다라마바사", "Fennic", "Fennic"};
  std::vector<std::function<bool()>> presses;
  for (size_t i = 0; i < names.size(); ++i) {
    presses.emplace_back([&messages, &names, i] {
      return messages.size() >= i && VORN::BarrackRoad::CreateFamily(names[i]);
    });
  }
  // Then the locked slots, a hero, another in its place, and start.
  using Road = VORN::BarrackRoad;
  presses.insert(presses.end(), {[] { return Road::PressTeamSlot(0); }, [] { return Road::PressTeamSlot(2); },
                                 [] { return Road::TouchStartHero(1001); }, [] { return Road::PressTeamSlot(1); },
                                 [] { return Road::TouchStartHero(1002); }, [] { return Road::PressTeamSlot(1); },
                                 [] { return Road::PressTeamStart(); }});
  PressSequence sequence(std::move(presses));
  Script script;
  script.each = [&sequence](double now) { sequence.Step(now); };
  const RoadRun run = Play(std::move(scenario), options, 100, 0, script);
  ASSERT_TRUE(run.finished) << run.failure << "\n" << ::testing::PrintToString(messages) << "\n" << run.peers;

  const std::vector<std::string> game = {"game/Connect",      "game/BarrackInfo", "game/FamilyCreate",
                                         "game/FamilyCreate", "game/FamilyCreate", "game/FamilyCreate",
                                         "game/BarrackInfo",  "game/CharacterSelect"};
  EXPECT_EQ(Of(run, "game"), game) << run.peers;
  std::vector<std::string> created;
  for (size_t i = 0; i < run.requests.size(); ++i) {
    if (run.requests[i] == "game/FamilyCreate") created.push_back(run.fields[i]);
  }
  ASSERT_EQ(created.size(), 4u);
  EXPECT_NE(created[0].find("\"Fennicabcdef\""), std::string::npos) << created[0];
  EXPECT_NE(created[1].find("\"가나다라마바\""), std::string::npos) << created[1];
  // The second hero replaced the first in the leader's slot.
  const auto select = std::find(run.requests.begin(), run.requests.end(), "game/CharacterSelect");
  ASSERT_NE(select, run.requests.end());
  const std::string& sent = run.fields[static_cast<size_t>(select - run.requests.begin())];
  EXPECT_NE(sent.find("7000002"), std::string::npos) << sent;
  EXPECT_EQ(sent.find("7000001"), std::string::npos) << sent;

  std::vector<std::string> refusals;
  for (const auto& m : messages) {
    for (const char* key : kFamilyRefusals) {
      if (m.find(key) != std::string::npos) {
        refusals.emplace_back(key);
        break;
      }
    }
  }
  EXPECT_EQ(refusals, std::vector<std::string>(std::begin(kFamilyRefusals), std::end(kFamilyRefusals)))
      << ::testing::PrintToString(messages);
  // Slots 0 and 2 are locked for a new family, each with its reason.
  EXPECT_EQ(std::count_if(messages.begin(), messages.end(),
                          [](const std::string& m) { return m.find("ERRMSG_CONTENTS_LOCK_FAMILY_LEVEL") != std::string::npos; }),
            2)
      << ::testing::PrintToString(messages);
  EXPECT_EQ(run.heard, (std::vector<std::string>{"REGISTER 1 7000001", "CANCEL 1 7000001", "REGISTER 1 7000002",
                                                 "FINISH"}));
  for (const char* stage : {"family creation", "first team", "UIPanel_BarrackMain"}) {
    EXPECT_TRUE(Reached(run, stage)) << stage << ::testing::PrintToString(Stages(run));
  }
  ExpectNoSecrets(run);
}

// On the first team's screen the hero placed in a slot is taken out by the
// slot's clear button (the hall hears the cancel) and placed again before
// the start, which sends that hero alone.
TEST_F(StartupRoad, TheFirstTeamsSlotClearButtonTakesThePlacedHeroOut) {
  using Road = VORN::BarrackRoad;
  bool emptied = false;
  std::vector<std::function<bool()>> presses{
      [] { return Road::CreateFamily("Fennic"); },
      [] { return Road::TouchStartHero(1001); },
      [] { return Road::PressTeamSlot(1); },
      [] { return Road::PressTeamSlotClear(1); },
      [&] {
        auto* panel = VORN::UIManager::GetWindow<VORN::UIPanel_BarrackStartTeam_New>();
        VORN::UISlot_StartTeamEntry_New* slot = panel ? panel->_teamSlot[1].Get() : nullptr;
        emptied = slot && !slot->Data();
        return emptied;
      },
      [] { return Road::TouchStartHero(1001); },
      [] { return Road::PressTeamSlot(1); },
      [] { return Road::PressTeamStart(); }};
  PressSequence sequence(std::move(presses));
  Script script;
  script.each = [&sequence](double now) { sequence.Step(now); };
  Player::Options options{false, nullptr};
  options.ownBarrack = false;
  const RoadRun run = Play(Scenario::Named("new-account"), options, 100, 0, script);
  ASSERT_TRUE(run.finished) << "at press " << sequence.made() << ": " << run.failure << "\n" << run.peers;
  EXPECT_TRUE(emptied) << "the cleared slot holds no hero";
  EXPECT_EQ(run.heard, (std::vector<std::string>{"REGISTER 1 7000001", "CANCEL 1 7000001", "REGISTER 1 7000001",
                                                 "FINISH"}));
  const auto select = std::find(run.requests.begin(), run.requests.end(), "game/CharacterSelect");
  ASSERT_NE(select, run.requests.end());
  EXPECT_NE(run.fields[static_cast<size_t>(select - run.requests.begin())].find("7000001"), std::string::npos);
}

// On the first team's screen the zoomed hero's first stance rates its attack
// on its bar, and its icon held for a second shows the stance's tooltip until
// the finger lifts; a finger on one of the
// stance's skills shows that skill's tooltip without a wait, until it lifts.
// The back key then ends the zoom, and the team starts as before.
TEST_F(StartupRoad, TheFirstTeamsStanceAndSkillIconsShowTheirTooltipsWhileHeld) {
  using Road = VORN::BarrackRoad;
  const auto info = []() -> VORN::UIEntry_BarrackStartTeamInfo* {
    auto* panel = VORN::UIManager::GetWindow<VORN::UIPanel_BarrackStartTeam_New>();
    return panel ? panel->_charGroupInfoObject.Get() : nullptr;
  };
  const auto live = [](engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); };
  const auto stanceShown = [] { return VORN::UIManager::HasOpenWindow<VORN::UIPopup_StanceTooltip>(); };
  const auto skillShown = [] { return VORN::UIManager::HasOpenWindow<VORN::UIPopup_SkillTooltip>(); };
  bool stanceReached = false, skillReached = false, stanceEarly = true, stanceHeld = false, stanceLeft = true;
  bool skillAtOnce = false, skillLeft = true;
  float attackBar = -1.0f;
  bool zoomEnded = false;
  std::vector<std::function<bool()>> presses{
      [] { return Road::CreateFamily("Fennic"); },
      [] { return Road::TouchStartHero(1001); },
      [&] {
        auto* i = info();
        engine::Component* stance = i ? i->_areaSkillList[0]._areaStance.Get() : nullptr;
        if (!live(stance)) return false;
        if (engine::Slider* attack = i->Bars()[0]) attackBar = attack->value();
        stanceReached = engine::UITestDriver::TouchDown(stance->gameObject());
        return true;
      },
      [&] {  // a quarter of a second into the hold
        stanceEarly = stanceShown();
        return true;
      },
      [&] {
        if (!stanceShown()) return false;
        stanceHeld = true;
        engine::UITestDriver::TouchUp();
        return true;
      },
      [&] {
        stanceLeft = stanceShown();
        auto* i = info();
        engine::Component* skill = i ? i->_areaSkillList[0]._areaSkills[0].Get() : nullptr;
        if (!live(skill)) return false;
        skillReached = engine::UITestDriver::TouchDown(skill->gameObject());
        return true;
      },
      [&] {  // a quarter of a second into the hold
        skillAtOnce = skillShown();
        engine::UITestDriver::TouchUp();
        return true;
      },
      [&] {
        skillLeft = skillShown();
        engine::Input::PressKey(engine::KeyCode::Escape);
        return true;
      },
      [&] {  // the back key ends the zoom, and the card goes with it
        auto* i = info();
        zoomEnded = i && !i->gameObject()->activeInHierarchy();
        return zoomEnded;
      },
      [] { return Road::TouchStartHero(1001); },
      [] { return Road::PressTeamSlot(1); },
      [] { return Road::PressTeamStart(); }};
  PressSequence sequence(std::move(presses));
  Script script;
  script.each = [&sequence](double now) { sequence.Step(now); };
  Player::Options options{false, nullptr};
  options.ownBarrack = false;
  const RoadRun run = Play(Scenario::Named("new-account"), options, 100, 0, script);
  ASSERT_TRUE(run.finished) << "at press " << sequence.made() << ": " << run.failure << "\n" << run.peers;
  EXPECT_EQ(attackBar, 4.0f) << "the first stance's attack rating";
  EXPECT_TRUE(stanceReached && skillReached) << "a finger reaches both icons";
  EXPECT_FALSE(stanceEarly) << "the stance's tooltip waits for the hold";
  EXPECT_TRUE(stanceHeld) << "held, the stance's tooltip shows";
  EXPECT_FALSE(stanceLeft) << "the lifted finger takes the stance's tooltip away";
  EXPECT_TRUE(skillAtOnce) << "the skill's tooltip shows while the finger is down, without the stance's wait";
  EXPECT_FALSE(skillLeft) << "the lifted finger takes the skill's tooltip away";
  EXPECT_TRUE(zoomEnded) << "the back key ends the zoom before it leaves the screen";
}

// On the first team's screen the player taps a start hero, the hall zooms in
// on it, and a finger laid on the hero and dragged sideways turns it about
// its upright axis; once the finger is lifted it turns no more, and the team
// starts as before.
TEST_F(StartupRoad, AZoomedStartHeroTurnsUnderADragAndStopsWhenTheFingerLifts) {
  using Road = VORN::BarrackRoad;
  engine::Quaternion before, afterDrag, later;
  double draggedAt = -1, liftedAt = -1;
  const auto hero = []() -> VORN::PlayerPawn* {
    auto* hall = Arvelin::BaseWorldManager::GetWorld<VORN::WORLD_BarrackHall_01>();
    if (hall)
      for (const auto& pawn : hall->StartBarrackCharacterList())
        if (pawn && pawn->TableIndex() == 1001) return pawn.Get();
    return nullptr;
  };
  const auto clock = [] { return engine::Time::realtimeSinceStartupAsDouble(); };
  std::vector<std::function<bool()>> presses{
      [] { return Road::CreateFamily("Fennic"); },
      [] { return Road::TouchStartHero(1001); },
      [&] {  // a finger on the zoomed hero, dragged to the right
        auto* hall = Arvelin::BaseWorldManager::GetWorld<VORN::WORLD_BarrackHall_01>();
        const auto at = hall ? hall->StartHeroScreenPoint(1001) : std::nullopt;
        VORN::PlayerPawn* pawn = hero();
        if (!at || !pawn) return false;
        before = pawn->transform()->rotation();
        engine::input::InputScript input;
        input.TouchBegin(0, *at);
        for (int step = 1; step <= 6; ++step) input.Wait(0.05).TouchMove(0, *at + engine::Vector2(25.0f * step, 0));
        input.Wait(0.05).TouchEnd(0, *at + engine::Vector2(150, 0));
        draggedAt = clock();
        return true;
      },
      [&] {
        if (clock() < draggedAt + 1) return false;
        if (VORN::PlayerPawn* pawn = hero()) afterDrag = pawn->transform()->rotation();
        liftedAt = clock();
        return true;
      },
      [&] {
        if (clock() < liftedAt + 1) return false;
        if (VORN::PlayerPawn* pawn = hero()) later = pawn->transform()->rotation();
        return true;
      },
      [] { return Road::PressTeamSlot(1); },
      [] { return Road::PressTeamStart(); }};
  PressSequence sequence(std::move(presses));
  Script script;
  script.each = [&sequence](double now) { sequence.Step(now); };
  Player::Options options{false, nullptr};
  options.ownBarrack = false;
  const RoadRun run = Play(Scenario::Named("new-account"), options, 100, 0, script);
  ASSERT_TRUE(run.finished) << "at press " << sequence.made() << ": " << run.failure << "\n" << run.peers;
  EXPECT_GT(engine::Quaternion::Angle(before, afterDrag), 1.0f) << "the drag turned the hero";
  EXPECT_LT(engine::Quaternion::Angle(afterDrag, later), 0.01f) << "the lifted finger turns it no more";
  EXPECT_EQ(run.heard, (std::vector<std::string>{"REGISTER 1 7000001", "FINISH"}));
}

// Zoomed out on the first team's screen, a finger dragged sideways from a
// start hero turns the hall's camera instead; a second finger laid down
// stops the turn though the first keeps moving, and closing the two fingers
// leaves the hall on its start view, no hero zoomed in on.
TEST_F(StartupRoad, ASecondFingerStopsTheBarrackCamerasTurnAndAPinchKeepsTheStartView) {
  using Road = VORN::BarrackRoad;
  using Hall = VORN::WORLD_BarrackHall_01;
  float turned = 0, afterSecond = 0, afterPinch = 0;
  bool zoomedIn = true;
  double startedAt = -1, landedAt = -1;
  const auto hall = [] { return Arvelin::BaseWorldManager::GetWorld<Hall>(); };
  const auto clock = [] { return engine::Time::realtimeSinceStartupAsDouble(); };
  engine::Vector2 at;
  std::vector<std::function<bool()>> presses{
      [] { return Road::CreateFamily("Fennic"); },
      [&] {  // the first finger, from the hero towards the right
        Hall* h = hall();
        const auto point = h ? h->StartHeroScreenPoint(1001) : std::nullopt;
        if (!point || h->BarrackCameraState() != Hall::eCameraState::ZOOMOUT) return false;
        at = *point;
        engine::input::InputScript input;
        input.TouchBegin(0, at);
        // Short of the turn's limit, so that a turn going on would show.
        for (int step = 1; step <= 2; ++step) input.Wait(0.05).TouchMove(0, at + engine::Vector2(10.0f * step, 0));
        startedAt = clock();
        return true;
      },
      [&] {  // the second finger lands; the first moves on
        if (clock() < startedAt + 0.5) return false;
        turned = hall()->StoredCamAngle();
        const engine::Vector2 first = at + engine::Vector2(20, 0), second = at + engine::Vector2(320, 0);
        engine::input::InputScript input;
        input.TouchBegin(1, second);
        for (int step = 1; step <= 4; ++step) input.Wait(0.05).TouchMove(0, first + engine::Vector2(10.0f * step, 0));
        landedAt = clock();
        return true;
      },
      [&] {  // the fingers close and lift
        if (clock() < landedAt + 0.5) return false;
        afterSecond = hall()->StoredCamAngle();
        const engine::Vector2 first = at + engine::Vector2(60, 0), second = at + engine::Vector2(320, 0);
        engine::input::InputScript input;
        for (int step = 1; step <= 4; ++step) input.Wait(0.05).TouchMove(1, second - engine::Vector2(25.0f * step, 0));
        input.Wait(0.05).TouchEnd(1, second - engine::Vector2(100, 0)).Wait(0.05).TouchEnd(0, first);
        landedAt = clock();
        return true;
      },
      [&] {
        if (clock() < landedAt + 1) return false;
        afterPinch = hall()->StoredCamAngle();
        zoomedIn = hall()->BarrackCameraState() == Hall::eCameraState::ZOOMIN;
        return true;
      },
      [] { return Road::TouchStartHero(1001); },
      [] { return Road::PressTeamSlot(1); },
      [] { return Road::PressTeamStart(); }};
  PressSequence sequence(std::move(presses));
  Script script;
  script.each = [&sequence](double now) { sequence.Step(now); };
  Player::Options options{false, nullptr};
  options.ownBarrack = false;
  const RoadRun run = Play(Scenario::Named("new-account"), options, 100, 0, script);
  ASSERT_TRUE(run.finished) << "at press " << sequence.made() << ": " << run.failure << "\n" << run.peers;
  EXPECT_GT(std::abs(turned), 0.5f) << "the one-finger drag turned the camera";
  EXPECT_LT(std::abs(turned), Hall::kCameraTurnLimit) << "short of the limit";
  EXPECT_FLOAT_EQ(afterSecond, turned) << "the second finger stopped the turn";
  EXPECT_FLOAT_EQ(afterPinch, turned);
  EXPECT_FALSE(zoomedIn) << "a drag is no tap: no hero zoomed in on";
  EXPECT_EQ(run.heard, (std::vector<std::string>{"REGISTER 1 7000001", "FINISH"}));
}

// The barrack's team button opens the team maker, which lists the family's
// heroes.
TEST_F(StartupRoad, TheBarracksTeamButtonOpensTheTeamMakerWithTheFamilysHeroes) {
  size_t heroes = 0;
  PressSequence sequence({[] {
                            auto* barrack = VORN::UIManager::GetWindow<VORN::UIPanel_BarrackMain>();
                            return VORN::BarrackRoad::Stage() == VORN::BarrackRoad::eStage::BarrackMain && barrack &&
                                   TapLive(barrack->_btnMakeTeam);
                          },
                          [&] {
                            auto* maker = VORN::UIManager::GetWindow<VORN::UIPanel_BarrackMakeTeam_New>();
                            if (!maker || !VORN::UIManager::HasOpenWindow<VORN::UIPanel_BarrackMakeTeam_New>() ||
                                !maker->_characterList)
                              return false;
                            heroes = static_cast<size_t>(maker->_characterList->totalCount);
                            return heroes > 0;
                          }});
  Script script;
  script.then = [&sequence](double now) { return sequence.Step(now); };
  const RoadRun run = Play(Scenario::Named("existing-family"), {false, nullptr}, 60, 0, script);
  ASSERT_TRUE(run.finished && run.failure.empty()) << "at press " << sequence.made() << ": " << run.failure << "\n"
                                                 << run.peers;
  EXPECT_GT(heroes, 0u) << "the team maker lists the family's heroes";
}

// In the team maker the player picks a hero of the list and presses a free
// slot, which takes the hero; the slot's take-out empties it again, the
// leader's take-out is refused with its message, and leaving the maker with
// the hero placed once more sends the team to the game server.
TEST_F(StartupRoad, TheTeamMakerPlacesAPickedHeroTakesItOutAndSendsTheTeamOnLeaving) {
  using VORN::UIPanel_BarrackMakeTeam_New;
  const auto maker = []() -> UIPanel_BarrackMakeTeam_New* {
    auto* m = VORN::UIManager::GetWindow<UIPanel_BarrackMakeTeam_New>();
    return m && VORN::UIManager::HasOpenWindow<UIPanel_BarrackMakeTeam_New>() && m->IsShow() ? m : nullptr;
  };
  // The first of the family's own heroes in the list that stands in no slot.
  const auto freeHero = [&](UIPanel_BarrackMakeTeam_New& m) -> VORN::UISlot_CharacterIcon* {
    if (!m._characterList) return nullptr;
    for (const auto& c : m._characterList->ViewItemList()) {
      auto* cell = dynamic_cast<VORN::UISlot_CharacterIcon*>(c.Get());
      if (!cell || !vorn::client::Live(cell) || !cell->CharData() || cell->CharData()->Uid() == 0) continue;
      bool placed = false;
      for (const auto& slot : m._slotTeamEntrys) placed = placed || (slot && slot->IsCharacter(cell->CharData()));
      if (!placed) return cell;
    }
    return nullptr;
  };
  int freeSlot = -1, leaderSlot = -1;
  uint64_t picked = 0;
  std::string placedName, afterCutOff = "unread", leaderStrip;
  bool leaderKept = false, closed = false;
  const auto slot = [&](int i) -> VORN::UISlot_MakeTeamEntry_New* {
    UIPanel_BarrackMakeTeam_New* m = maker();
    return m && i >= 0 && i < 3 ? m->_slotTeamEntrys[static_cast<size_t>(i)].Get() : nullptr;
  };
  const auto pickAndPlace = [&] {
    return std::vector<std::function<bool()>>{
        [&] {  // a free hero of the list
          UIPanel_BarrackMakeTeam_New* m = maker();
          VORN::UISlot_CharacterIcon* cell = m ? freeHero(*m) : nullptr;
          if (!cell || !TapLive(cell->_btnSelected)) return false;
          picked = cell->CharData()->Uid();
          return true;
        },
        [&] { return slot(freeSlot) && TapLive(slot(freeSlot)->btnEmpty); },
    };
  };
  std::vector<std::function<bool()>> presses{
      [] {
        auto* barrack = VORN::UIManager::GetWindow<VORN::UIPanel_BarrackMain>();
        return VORN::BarrackRoad::Stage() == VORN::BarrackRoad::eStage::BarrackMain && barrack &&
               TapLive(barrack->_btnMakeTeam);
      },
      [&] {  // the maker's slots: the leader's and a free one that takes a press
        UIPanel_BarrackMakeTeam_New* m = maker();
        if (!m || !m->_characterList || m->_characterList->ViewItemList().empty()) return false;
        for (int i = 0; i < 3; ++i) {
          VORN::UISlot_MakeTeamEntry_New* s = slot(i);
          if (!s) return false;
          if (s->IsLeaderSlot()) leaderSlot = i;
          else if (freeSlot < 0 && !s->IsRegistedSlot() && vorn::client::Live(s->btnEmpty.Get())) freeSlot = i;
        }
        return leaderSlot >= 0 && freeSlot >= 0;
      }};
  for (auto& p : pickAndPlace()) presses.push_back(p);
  // The hall's hero of the free slot, once it stands there.
  const auto hallPawn = [&]() -> VORN::PlayerPawn* {
    auto* hall = Arvelin::BaseWorldManager::GetWorld<VORN::WORLD_BarrackHall_01>();
    if (!hall || freeSlot < 0) return nullptr;
    VORN::PlayerPawn* p = hall->BarrackCharacters()[static_cast<size_t>(freeSlot)].Get();
    return p && p->TableIndex() == 1002 ? p : nullptr;
  };
  VORN::PlayerPawn* firstPawn = nullptr;
  bool reusedAtAnchor = false;
  presses.push_back([&] {  // the slot shows the hero; its take-out
    VORN::UISlot_MakeTeamEntry_New* s = slot(freeSlot);
    if (!s || !s->CharData() || s->CharData()->Uid() != picked) return false;
    firstPawn = hallPawn();
    if (!firstPawn) return false;
    placedName = vorn::client::LabelText(s->_txtCharacterName.Get());
    return TapLive(s->_btnCutOff);
  });
  presses.push_back([&] {  // emptied; the leader's take-out
    VORN::UISlot_MakeTeamEntry_New* s = slot(freeSlot);
    if (!s || s->IsRegistedSlot()) return false;
    afterCutOff = vorn::client::Live(s->_goNameTagGroup.Get()) ? "tag shown" : "";
    return slot(leaderSlot) && TapLive(slot(leaderSlot)->_btnCutOff);
  });
  presses.push_back([&] {
    leaderStrip = vorn::e2e::StripText();
    leaderKept = slot(leaderSlot) && slot(leaderSlot)->IsRegistedSlot();
    return leaderStrip.find("ERRMSG_NOT_EMPTY_LEADER_SLOT") != std::string::npos;
  });
  for (auto& p : pickAndPlace()) presses.push_back(p);
  presses.push_back([&] {  // placed again: the hall's hero back on the slot's mark; leave the maker
    VORN::UISlot_MakeTeamEntry_New* s = slot(freeSlot);
    UIPanel_BarrackMakeTeam_New* m = maker();
    VORN::PlayerPawn* again = hallPawn();
    if (!m || !s || !s->CharData() || s->CharData()->Uid() != picked || !again) return false;
    auto* hall = Arvelin::BaseWorldManager::GetWorld<VORN::WORLD_BarrackHall_01>();
    engine::Transform* mark = hall->TmBarrackCharacterPositions()[static_cast<size_t>(freeSlot)].Get();
    engine::Transform* t = again->transform();
    reusedAtAnchor = again == firstPawn && t->parent() == mark && t->localPosition() == engine::Vector3::zero() &&
                     engine::Quaternion::Angle(t->localRotation(), engine::Quaternion::identity()) < 0.01f;
    return TapLive(m->_btnBack);
  });
  presses.push_back([&] {
    closed = maker() == nullptr;
    return closed;
  });
  PressSequence sequence(std::move(presses));
  const RoadRun run = PlayTeamMaker(sequence, "team-maker");
  ASSERT_TRUE(run.finished && run.failure.empty()) << "at press " << sequence.made() << ": " << run.failure << "\n"
                                                 << run.peers;
  EXPECT_EQ(picked, 7000002u) << "the ranger, the one hero in no slot";
  EXPECT_FALSE(placedName.empty()) << "the slot names the placed hero";
  EXPECT_EQ(afterCutOff, "") << "the emptied slot drops its name tag";
  EXPECT_TRUE(leaderKept) << "the leader stays in its slot";
  EXPECT_TRUE(closed);
  EXPECT_TRUE(reusedAtAnchor) << "the ranger taken out and placed again is the same hall hero, on the slot's mark";
  ExpectRangerSentInSlot2(run);
}

// The team maker's drag: the player's finger takes the ranger's card up out
// of the list and lets go over the free slot, which takes the ranger as a
// press would; leaving sends the team with the ranger in that slot.
TEST_F(StartupRoad, TheTeamMakerPlacesAHeroDraggedFromTheListOntoAFreeSlot) {
  using VORN::UIPanel_BarrackMakeTeam_New;
  const auto maker = []() -> UIPanel_BarrackMakeTeam_New* {
    auto* m = VORN::UIManager::GetWindow<UIPanel_BarrackMakeTeam_New>();
    return m && VORN::UIManager::HasOpenWindow<UIPanel_BarrackMakeTeam_New>() && m->IsShow() ? m : nullptr;
  };
  const auto ranger = [&]() -> VORN::UISlot_CharacterIcon* {
    UIPanel_BarrackMakeTeam_New* m = maker();
    if (!m || !m->_characterList) return nullptr;
    for (const auto& c : m->_characterList->ViewItemList())
      if (auto* cell = dynamic_cast<VORN::UISlot_CharacterIcon*>(c.Get());
          cell && vorn::client::Live(cell) && cell->CharData() && cell->CharData()->Uid() == 7000002)
        return cell;
    return nullptr;
  };
  const auto slot = [&](int i) -> VORN::UISlot_MakeTeamEntry_New* {
    UIPanel_BarrackMakeTeam_New* m = maker();
    return m ? m->_slotTeamEntrys[static_cast<size_t>(i)].Get() : nullptr;
  };
  bool draggedShown = false;
  uint64_t placed = 0;
  engine::Vector2 finger, target;
  std::vector<std::function<bool()>> presses{
      [] {
        auto* barrack = VORN::UIManager::GetWindow<VORN::UIPanel_BarrackMain>();
        return VORN::BarrackRoad::Stage() == VORN::BarrackRoad::eStage::BarrackMain && barrack &&
               TapLive(barrack->_btnMakeTeam);
      },
      [&] {  // the finger down on the ranger's card, drawn up out of the list
        VORN::UISlot_CharacterIcon* cell = ranger();
        if (!cell || !slot(1) || slot(1)->IsRegistedSlot()) return false;
        finger = engine::UITestDriver::ScreenCenter(cell->gameObject());
        target = engine::UITestDriver::ScreenCenter(slot(1)->gameObject());
        engine::EventSystem::PointerDown(finger);
        finger.y += 40.0f;
        engine::EventSystem::PointerMove(finger);
        return true;
      },
      [&] {  // over the free slot: the dragged card follows the finger
        engine::EventSystem::PointerMove(target);
        UIPanel_BarrackMakeTeam_New* m = maker();
        draggedShown = m && m->_slotDragChar && m->_slotDragChar->gameObject()->activeSelf();
        engine::EventSystem::PointerUp(target);
        return true;
      },
      [&] {
        VORN::UISlot_MakeTeamEntry_New* s = slot(1);
        if (!s || !s->CharData()) return false;
        placed = s->CharData()->Uid();
        UIPanel_BarrackMakeTeam_New* m = maker();
        return m && TapLive(m->_btnBack);
      },
      [&] { return maker() == nullptr; }};
  PressSequence sequence(std::move(presses));
  const RoadRun run = PlayTeamMaker(sequence, "team-maker-drag");
  ASSERT_TRUE(run.finished && run.failure.empty()) << "at press " << sequence.made() << ": " << run.failure << "\n"
                                                 << run.peers;
  EXPECT_TRUE(draggedShown) << "the dragged card under the finger";
  EXPECT_EQ(placed, 7000002u) << "the slot let go over takes the ranger";
  ExpectRangerSentInSlot2(run);
}

// With the server-integration content open and no choice stored on the
// device, the signed-in family is asked at the start screen which world's
// family to keep: the choice popup lists the families of the login server's
// reply, and the one picked is stored with the login server before the title
// is touched and the road goes on to the barrack.
TEST_F(StartupRoad, TheServerIntegrationChoiceIsAskedAtTheStartScreenBeforeTheWorld) {
  const Scenario scenario = Scenario::Parse(R"({"base": "existing-family", "patch": "server-merge", "servers": {"login": {
      "WorldFamilyInfo": [{"reply": {"Infos": [{"WorldID": 1, "Lv": 10, "Name": "Ann"}, {"WorldID": 2, "Lv": 20, "Name": "Bob"}],
                                    "Select": {"WorldId": 0}}}],
      "WorldMergeInfoUpsert": [{"reply": {"Result": "SUCCESS"}}]}}})",
                                            "server-merge-start");
  std::vector<std::string> families, checked;
  bool openAtTitle = false;
  PressSequence sequence({[&] {
                            auto* popup = VORN::UIManager::GetWindow<VORN::UIPopup_ServerMerge>();
                            if (!popup || !VORN::UIManager::HasOpenWindow<VORN::UIPopup_ServerMerge>() ||
                                !popup->_serverMerge)
                              return false;
                            VORN::UIPanel_StartMain* start = ShownStart();
                            openAtTitle = start && start->uiType() == VORN::UIPanel_StartMain::eUiType::TITLE;
                            for (const auto& row : popup->_serverMerge->_userInfos)
                              if (row.objInfo && row.objInfo->activeInHierarchy() && row.txtFamilyName)
                                families.push_back(row.txtFamilyName->text());
                            if (families.size() < 2) return false;
                            return TapLive(popup->_serverMerge->_userInfos[1].toggle);
                          },
                          [] {
                            auto* popup = VORN::UIManager::GetWindow<VORN::UIPopup_ServerMerge>();
                            return popup && popup->_serverMerge && TapLive(popup->_serverMerge->_btnConfirm);
                          },
                          [&checked] {
                            auto* popup = VORN::UIManager::GetWindow<VORN::UIPopup_ServerMerge>();
                            if (!popup || !popup->_serverCheck) return false;
                            checked.clear();
                            for (const auto& row : popup->_serverCheck->_userInfos)
                              if (row.objInfo && row.objInfo->activeInHierarchy() && row.txtFamilyName)
                                checked.push_back(row.txtFamilyName->text());
                            return !checked.empty() && TapLive(popup->_serverCheck->_btnConfirm);
                          }});
  Script script;
  script.each = [&sequence](double now) { sequence.Step(now); };
  const RoadRun run = Play(scenario, {false, nullptr}, 60, 0, script);
  ASSERT_TRUE(run.finished && run.failure.empty()) << "at press " << sequence.made() << ": " << run.failure << "\n"
                                                 << run.peers;
  EXPECT_EQ(sequence.made(), 3u) << "the choice popup opened, a family was picked and confirmed\n" << run.peers << run.log;
  EXPECT_TRUE(openAtTitle) << "the popup opens over the title";
  ASSERT_GE(families.size(), 2u);
  EXPECT_EQ(families[0], "Ann");
  EXPECT_EQ(families[1], "Bob");
  const std::vector<std::string> login = Of(run, "login");
  const auto at = [&](const std::string& r) { return std::find(run.requests.begin(), run.requests.end(), r); };
  ASSERT_TRUE(Has(run, "login/WorldMergeInfoUpsert")) << ::testing::PrintToString(login);
  EXPECT_TRUE(at("login/WorldMergeInfoUpsert") < at("queue/WorldQueueRegister"))
      << "the title is touched only once the choice over it is answered: " << ::testing::PrintToString(run.requests);
  for (const auto& e : run.peerEntries) {
    if (e.server == "login" && e.request == "WorldMergeInfoUpsert") {
      EXPECT_NE(e.fields.find("WorldId: 2"), std::string::npos) << "Bob's world, as picked: " << e.fields;
    }
  }
  EXPECT_EQ(checked, std::vector<std::string>{"Bob"}) << "the confirmation shows the family picked";
  EXPECT_NE(std::find(run.lines.begin(), run.lines.end(), "vorn: message: The chosen world's family is kept"),
            run.lines.end())
      << "the saved choice is told";
  ExpectNoSecrets(run);

  // The choice is stored on the device: the next start asks nothing.
  bool openedAgain = false;
  Script again;
  again.each = [&openedAgain](double) {
    openedAgain = openedAgain || VORN::UIManager::HasOpenWindow<VORN::UIPopup_ServerMerge>();
  };
  const RoadRun restart = Play(scenario, {false, nullptr}, 60, 0, again);
  ASSERT_TRUE(restart.finished && restart.failure.empty()) << restart.failure << "\n" << restart.peers;
  EXPECT_FALSE(Has(restart, "login/WorldFamilyInfo")) << ::testing::PrintToString(Of(restart, "login"));
  EXPECT_FALSE(openedAgain);
  EXPECT_TRUE(Has(restart, "queue/WorldQueueRegister")) << "the road goes on to the world";
}

// On a device that already chose which world's family to keep, the title's
// merge button opens the choice popup again: it asks the login server for
// the families itself and lists them.
TEST_F(StartupRoad, TheTitlesMergeButtonOpensTheChoiceAgainOnADeviceThatAlreadyChose) {
  const Scenario scenario = Scenario::Parse(R"({"base": "existing-family", "patch": "server-merge", "servers": {"login": {
      "WorldFamilyInfo": [{"reply": {"Infos": [{"WorldID": 1, "Lv": 10, "Name": "Ann"}, {"WorldID": 2, "Lv": 20, "Name": "Bob"}],
                                    "Select": {"WorldId": 2}}}]}}})",
                                            "server-merge-again");
  {
    // The choice an earlier run of the client stored for the signed-in account.
    engine::ApplicationData::SetPersistentDataPath(dir_ / "data");
    engine::PlayerPrefs::ResetForTests();
    engine::PlayerPrefs::OpenDefault();
    engine::PlayerPrefs::SetInt("ServerMerge_10001", 1);
    engine::PlayerPrefs::OnQuit();
    engine::PlayerPrefs::ResetForTests();
  }
  const auto shownPopup = []() -> VORN::UIPopup_ServerMerge* {
    auto* popup = VORN::UIManager::GetWindow<VORN::UIPopup_ServerMerge>();
    return popup && VORN::UIManager::HasOpenWindow<VORN::UIPopup_ServerMerge>() && popup->IsShow() ? popup : nullptr;
  };
  bool openedBeforePress = false;
  std::vector<std::string> families;
  PressSequence sequence({[&] {
                            VORN::UIPanel_StartMain* start = ShownStart();
                            if (!start || start->uiType() != VORN::UIPanel_StartMain::eUiType::TITLE) return false;
                            openedBeforePress = shownPopup() != nullptr;
                            return TapLive(start->_btnServerMerge);
                          },
                          [&] {
                            auto* popup = shownPopup();
                            if (!popup || !popup->_serverMerge) return false;
                            families.clear();
                            for (const auto& row : popup->_serverMerge->_userInfos)
                              if (row.objInfo && row.objInfo->activeInHierarchy() && row.txtFamilyName)
                                families.push_back(row.txtFamilyName->text());
                            if (families.size() < 2) return false;
                            VORN::UIManager::CloseWindow<VORN::UIPopup_ServerMerge>(false);
                            return true;
                          }});
  Script script;
  script.each = [&sequence](double now) { sequence.Step(now); };
  const RoadRun run = Play(scenario, {false, nullptr}, 60, 0, script);
  ASSERT_TRUE(run.finished && run.failure.empty()) << "at press " << sequence.made() << ": " << run.failure << "\n"
                                                 << run.peers;
  EXPECT_FALSE(openedBeforePress) << "the stored choice is not asked for again unprompted";
  EXPECT_EQ(sequence.made(), 2u) << "the merge button opened the popup with the families\n" << run.peers << run.log;
  EXPECT_EQ(Count(run, "login/WorldFamilyInfo"), 1) << ::testing::PrintToString(Of(run, "login"));
  EXPECT_EQ(families, (std::vector<std::string>{"Ann", "Bob"}));
}

// The merge check follows the sign-in's token; while its answer is still to
// come the title holds the touch back, and the merge button runs the check
// itself: the popup lists the reply's families, and the late token asks
// nothing more. Closed, the popup leaves the title to be touched.
TEST_F(StartupRoad, TheMergeButtonRunsTheCheckWhileTheChoiceIsStillPending) {
  const Scenario scenario = Scenario::Parse(R"({"base": "existing-family", "patch": "server-merge", "servers": {"login": {
      "Token": [{"delay": 4, "reply": {"Result": "SUCCESS", "Token": [84, 75, 45, 49, 50, 51, 52, 53, 54, 55, 56]}}],
      "WorldFamilyInfo": [{"reply": {"Infos": [{"WorldID": 1, "Lv": 10, "Name": "Ann"}, {"WorldID": 2, "Lv": 20, "Name": "Bob"}],
                                    "Select": {"WorldId": 0}}}]}}})",
                                            "server-merge-pending");
  const auto shownPopup = []() -> VORN::UIPopup_ServerMerge* {
    auto* popup = VORN::UIManager::GetWindow<VORN::UIPopup_ServerMerge>();
    return popup && VORN::UIManager::HasOpenWindow<VORN::UIPopup_ServerMerge>() && popup->IsShow() ? popup : nullptr;
  };
  const auto atTitle = [] {
    VORN::UIPanel_StartMain* start = ShownStart();
    return start && start->uiType() == VORN::UIPanel_StartMain::eUiType::TITLE ? start : nullptr;
  };
  bool openedBeforePress = false;
  bool touchTaken = false;
  std::vector<std::string> families;
  PressSequence sequence({[&] { return atTitle() && TouchTitle(); },
                          [&] {
                            VORN::UIPanel_StartMain* start = atTitle();
                            if (!start) return false;
                            auto* list = VORN::UIManager::GetWindow<VORN::UIPopup_ServerSelect>();
                            touchTaken = (list && list->IsShow()) || start->connect().IsQueuePolling();
                            openedBeforePress = shownPopup() != nullptr;
                            return TapLive(start->_btnServerMerge);
                          },
                          [&] {
                            auto* popup = shownPopup();
                            if (!popup || !popup->_serverMerge) return false;
                            families.clear();
                            for (const auto& row : popup->_serverMerge->_userInfos)
                              if (row.objInfo && row.objInfo->activeInHierarchy() && row.txtFamilyName)
                                families.push_back(row.txtFamilyName->text());
                            if (families.size() < 2) return false;
                            VORN::UIManager::CloseWindow<VORN::UIPopup_ServerMerge>(false);
                            return true;
                          }});
  Script script;
  script.each = [&sequence](double now) { sequence.Step(now); };
  const RoadRun run = Play(scenario, {false, nullptr}, 60, 0, script);
  ASSERT_TRUE(run.finished && run.failure.empty()) << "at press " << sequence.made() << ": " << run.failure << "\n"
                                                 << run.peers;
  EXPECT_EQ(sequence.made(), 3u) << run.peers << run.log;
  EXPECT_FALSE(touchTaken) << "the title holds the touch back while the choice is pending";
  EXPECT_FALSE(openedBeforePress) << "the press came before the token's own check";
  EXPECT_EQ(families, (std::vector<std::string>{"Ann", "Bob"}));
  EXPECT_EQ(Count(run, "login/WorldFamilyInfo"), 1) << "the late token asks nothing more: "
                                                    << ::testing::PrintToString(Of(run, "login"));
  const auto at = [&](const std::string& r) { return std::find(run.requests.begin(), run.requests.end(), r); };
  ASSERT_TRUE(Has(run, "queue/WorldQueueRegister")) << run.peers;
  EXPECT_TRUE(at("login/WorldFamilyInfo") < at("queue/WorldQueueRegister")) << ::testing::PrintToString(run.requests);
  EXPECT_TRUE(Reached(run, "UIPanel_BarrackMain")) << ::testing::PrintToString(Stages(run));
}

// A token exchange the login server fails ends in the server-disconnect
// dialog, logged under the token request's label, and goes no further: the
// merge check after it would ask for the families with no token. A refused
// token shows its message and the merge check still follows it.
TEST_F(StartupRoad, AFailedTokenExchangeShowsTheDisconnectDialogAndAsksForNoFamilies) {
  const struct {
    const char* name;
    const char* token;
    bool dialog;
    bool familiesAsked;
    const char* message;
  } cases[] = {
      {"server error", R"({"delay": 2, "fault": "ServerError"})", true, false, nullptr},
      {"refused", R"({"delay": 4, "reply": {"Result": "FAIL"}})", false, true, "vorn: message: ERRMSG_FAIL"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    const Scenario scenario = Scenario::Parse(
        std::string(R"({"base": "existing-family", "patch": "server-merge", "servers": {"login": {"Token": [)") +
            c.token + "]}}}",
        std::string("token-") + (c.dialog ? "failed" : "refused"));
    Player::Options options{false, nullptr};
    // The case's own doing, not the road's failure: the road plays on after
    // them, to see what the client sends next.
    options.expected = [](const std::string& text) {
      return text.find("ERRMSG_FAIL") != std::string::npos || text.find("ERRMSG_SERVER_DISCONNECT") != std::string::npos;
    };
    // The login server's 500 is tried three times before the exchange fails.
    const RoadRun run = Play(scenario, options, 30);
    ASSERT_TRUE(Has(run, "login/Token")) << run.peers;
    EXPECT_EQ(FirstLine(run, "ERRMSG_SERVER_DISCONNECT") >= 0, c.dialog) << run.failure << "\n" << run.peers;
    if (c.dialog) {
      EXPECT_GE(FirstLine(run, "(3:500)"), 0) << "the dialog names the failure";
      EXPECT_NE(run.log.find("Request Login_SendToken ErrorCode : InternalServerError"), std::string::npos)
          << "the failure is logged under the token request's label\n" << run.peers;
    }
    if (c.message) {
      EXPECT_GE(FirstLine(run, c.message), 0) << ::testing::PrintToString(run.lines);
    }
    EXPECT_EQ(Has(run, "login/WorldFamilyInfo"), c.familiesAsked) << run.peers;
    ExpectNoSecrets(run);
  }
}

// A login reply that lists the stored world twice: the title names the
// stored world, and the touch queues at its last entry.
TEST_F(StartupRoad, AStoredWorldListedTwiceQueuesAtItsLastEntry) {
  const RoadRun first = Play(Scenario::Named("existing-family"), {false, nullptr});
  ASSERT_TRUE(first.finished) << first.failure << "\n" << first.peers;
  // The first entry's queue takes no connection: queued there, the road stops.
  const Scenario scenario = Scenario::Parse(R"({"base": "existing-family", "servers": {"login": {"Login_ID": [{"reply": {
      "Result": "SUCCESS", "UserId": "10001", "AuthToken": "AUTH-7f3a9c2e41b8d605", "MaintenanceList": [],
      "WorldServerList": [
        {"WorldId": 1, "ServerId": 1, "Ip": "$host", "Port": "$closed.port", "Name": "Aster", "IsFamilyCreate": true},
        {"WorldId": 2, "ServerId": 2, "Ip": "$host", "Port": "$queue.port", "Name": "Brume"},
        {"WorldId": 1, "ServerId": 1, "Ip": "$host", "Port": "$queue.port", "Name": "Aster", "IsFamilyCreate": true}]}}]}}})",
                                            "world-listed-twice");
  std::string titleName;
  Script script;
  script.each = [&titleName](double) {
    VORN::UIPanel_StartMain* start = ShownStart();
    if (titleName.empty() && start && start->uiType() == VORN::UIPanel_StartMain::eUiType::TITLE &&
        start->_txtServerName && start->_txtServerName->gameObject()->activeInHierarchy())
      titleName = start->_txtServerName->text();
  };
  const RoadRun run = Play(scenario, {false, nullptr}, 60, 0, script);
  ASSERT_TRUE(run.finished && run.failure.empty()) << run.failure << "\n" << run.peers;
  EXPECT_EQ(titleName, "1") << "world 1, named by its id (the names table has no row for it)";
  EXPECT_FALSE(Reached(run, "world list")) << "the stored world was kept: " << ::testing::PrintToString(Stages(run));
  EXPECT_EQ(Count(run, "queue/WorldQueueRegister"), 1) << "queued at the last entry's queue\n" << run.peers;
  EXPECT_TRUE(Reached(run, "UIPanel_BarrackMain")) << ::testing::PrintToString(Stages(run));
}

// The title's community button, shown once a world is stored, opens the
// notice page at the address the tables give for the player's language.
TEST_F(StartupRoad, TheTitlesCommunityButtonOpensTheNoticePageTheTablesName) {
  const RoadRun first = Play(Scenario::Named("existing-family"), {false, nullptr});
  ASSERT_TRUE(first.finished) << first.failure << "\n" << first.peers;
  std::string url;
  bool pressed = false;
  Script script;
  // Pressed while the title stands, before the player's own touch.
  script.each = [&](double) {
    if (const engine::WebView* view = VORN::WebViewManager::webView(); view && view->isShown()) url = view->url();
    VORN::UIPanel_StartMain* start = ShownStart();
    if (!pressed && start && start->uiType() == VORN::UIPanel_StartMain::eUiType::TITLE)
      pressed = TapLive(start->_btnOpenCommunity);
  };
  const RoadRun run = Play(Scenario::Named("existing-family"), {false, nullptr}, 60, 0, script);
  ASSERT_TRUE(pressed) << run.failure << "\n" << ::testing::PrintToString(Stages(run));
  // The build's language is fixed to Indonesian: the page of that column.
  EXPECT_EQ(url, "https://community.vorn.example/id/notice") << run.failure;
}

TEST_F(StartupRoad, QuitAtTheBarrackGoesBackToSignInAndTheTitleQueuesAgain) {
  PressSequence sequence({[] { return VORN::BarrackRoad::PressQuit(); },
                          [] {
                            // The stored guest signs in again without a choice.
                            VORN::UIPanel_StartMain* start = ShownStart();
                            return start && start->uiType() == VORN::UIPanel_StartMain::eUiType::LOGIN &&
                                   !start->isBlockLogin() && TapLive(start->_btn_StartLogin);
                          },
                          [] { return TouchTitle(); },
                          [] { return VORN::BarrackRoad::Stage() == VORN::BarrackRoad::eStage::BarrackMain; }});
  Script script;
  script.then = [&sequence](double now) { return sequence.Step(now); };
  const RoadRun run = Play(Scenario::Named("back-to-title"), {false, nullptr}, 60, 0, script);
  ASSERT_TRUE(run.finished && run.failure.empty()) << "at press " << sequence.made() << ": " << run.failure << "\n"
                                                 << run.peers;
  // The quit dropped the game connection: the second road signs in, queues
  // (let in at once) and connects anew.
  EXPECT_EQ(Of(run, "game"), (std::vector<std::string>{"game/Connect", "game/BarrackInfo", "game/Connect",
                                                        "game/BarrackInfo"}))
      << run.peers;
  EXPECT_EQ(Count(run, "login/Login_ID"), 2) << run.peers;
  EXPECT_EQ(Count(run, "queue/WorldQueueRegister"), 2) << run.peers;
  EXPECT_EQ(Count(run, "queue/IsPossibleConnectWorldServer"), 2) << "only the first road polled\n" << run.peers;
  EXPECT_EQ(Count(run, "world/CheckAuth"), 2) << run.peers;
  const auto second = std::find(run.requests.rbegin(), run.requests.rend(), "queue/WorldQueueRegister");
  const auto firstBarrack = std::find(run.requests.begin(), run.requests.end(), "game/BarrackInfo");
  EXPECT_GT(run.requests.rend() - second, firstBarrack - run.requests.begin()) << run.peers;
  ExpectNoSecrets(run);
}

// Start is pressed and the enter-world request is still unanswered when
// the player quits the barrack: the request ends with the connection he
// closed, and its own wait with it. No message follows on the title, the
// start scene is not opened under him, and the barrack, reached again, takes
// its start.
TEST_F(StartupRoad, QuitAtTheBarrackWhileTheEntryIsAwaitedEndsItUntoldAndTheBarrackTakesItsStartAgain) {
  double pressedAt = -1;
  PressSequence sequence(
      {[] { return VORN::BarrackRoad::PressStart(); },
       [] { return VORN::BarrackRoad::PressQuit(); },
       [] {
         VORN::UIPanel_StartMain* start = ShownStart();
         return start && start->uiType() == VORN::UIPanel_StartMain::eUiType::LOGIN && !start->isBlockLogin() &&
                TapLive(start->_btn_StartLogin);
       },
       [] { return TouchTitle(); },
       [] { return VORN::BarrackRoad::Stage() == VORN::BarrackRoad::eStage::BarrackMain; }});
  bool again = false;
  Script script;
  script.then = [&](double now) {
    if (pressedAt < 0 && VORN::BarrackRoad::Stage() == VORN::BarrackRoad::eStage::CharacterInitSent) pressedAt = now;
    if (!sequence.Step(now)) return false;
    // Past the entry's own wait before the second start.
    if (!again && now > pressedAt + VORN::UIPanel_BarrackMain::CHARACTER_INIT_TIME_OUT + 2) {
      again = VORN::BarrackRoad::PressStart();
    }
    return again && VORN::BarrackRoad::Stage() == VORN::BarrackRoad::eStage::SnapshotApplied;
  };
  Scenario scenario = Scenario::Parse(R"({"base": "back-to-title", "servers": {"game": {"CharacterInit": [
      {"fault": "Silent"},
      {"reply": {"Result": "SUCCESS", "UserUid": 5000001, "FamilyName": "Harrow"}}]}}})",
                                      "barrack-quit-while-entering");
  const RoadRun run = Play(std::move(scenario), {false, nullptr}, 80, 0, script);
  ASSERT_TRUE(run.finished && run.failure.empty()) << "at press " << sequence.made() << ": " << run.failure << "\n"
                                                 << run.peers;
  ASSERT_GE(pressedAt, 0);
  std::vector<std::string> toldAfter;
  for (size_t i = 0; i < run.lines.size(); ++i) {
    if (run.lineTimes[i] >= pressedAt && run.lines[i].rfind("vorn: message", 0) == 0) toldAfter.push_back(run.lines[i]);
  }
  EXPECT_TRUE(toldAfter.empty()) << ::testing::PrintToString(toldAfter);
  EXPECT_EQ(Count(run, "game/CharacterInit"), 2) << run.peers;
  std::vector<double> starts;
  for (size_t i = 0; i < run.lines.size(); ++i) {
    if (run.lines[i] == "vorn: scene GAME_01_Start") starts.push_back(run.lineTimes[i]);
  }
  EXPECT_EQ(starts.size(), 1u) << "the start scene opened under the player\n" << ::testing::PrintToString(run.lines);
  ExpectNoSecrets(run);
}

// The enter-world request refused for a full channel: the player is told to
// try again and stays in the barrack, whose start then enters.
TEST_F(StartupRoad, AFullChannelAtTheBarracksStartSaysTryAgainAndTheNextStartEnters) {
  double refusedAt = -1, againAt = -1;
  bool stayed = false;
  Script script;
  script.then = [&](double now) {
    using Stage = VORN::BarrackRoad::eStage;
    if (refusedAt < 0) {
      if (VORN::BarrackRoad::Stage() == Stage::CharacterInitRefused) refusedAt = now;
      else if (VORN::BarrackRoad::Stage() == Stage::BarrackMain) VORN::BarrackRoad::PressStart();
      return false;
    }
    if (againAt < 0) {
      if (now < refusedAt + 1) return false;
      stayed = VORN::UIManager::GetWindow<VORN::UIPanel_BarrackMain>() &&
               VORN::UIManager::GetWindow<VORN::UIPanel_BarrackMain>()->IsShow();
      if (VORN::BarrackRoad::PressStart()) againAt = now;
      return false;
    }
    return VORN::BarrackRoad::Stage() == Stage::SnapshotApplied;
  };
  Scenario scenario = Scenario::Parse(R"({"base": "back-to-title", "servers": {"game": {"CharacterInit": [
      {"reply": {"Result": "CHANNEL_IS_FULL"}},
      {"reply": {"Result": "SUCCESS", "UserUid": 5000001, "FamilyName": "Harrow"}}]}}})",
                                      "barrack-channel-full");
  const RoadRun run = Play(std::move(scenario), {false, nullptr}, 80, 0, script);
  ASSERT_TRUE(run.finished && run.failure.empty()) << run.failure << "\n" << run.peers;
  ASSERT_GE(refusedAt, 0) << run.peers;
  std::vector<std::string> told;
  for (size_t i = 0; i < run.lines.size(); ++i)
    if (run.lineTimes[i] >= refusedAt - 0.5 && (againAt < 0 || run.lineTimes[i] < againAt) &&
        run.lines[i].rfind("vorn: message", 0) == 0)
      told.push_back(run.lines[i]);
  EXPECT_EQ(told, std::vector<std::string>{"vorn: message: ERRMSG_TRY_AGAIN"});
  EXPECT_TRUE(stayed) << "the refused start keeps the barrack";
  EXPECT_EQ(Count(run, "game/CharacterInit"), 2) << run.peers;
}

TEST_F(StartupRoad, AWorldChangeWhileQueuedLeavesTheFirstQueueBeforeJoiningTheSecond) {
  std::vector<std::string> worlds;  // the all tab's rows: name, and the mark of a new world
  auto list = [] {
    auto* l = VORN::UIManager::GetWindow<VORN::UIPopup_ServerSelect>();
    return l && l->IsShow() ? l : nullptr;
  };
  PressSequence sequence({[] {
                            // The queue's own way to the world list.
                            VORN::UIPanel_StartMain* start = ShownStart();
                            auto* queue = VORN::UIManager::GetWindow<VORN::UIPopup_Queue>();
                            return start && start->connect().IsQueuePolling() && queue && queue->IsShow() &&
                                   TapLive(queue->_btnServerSelect);
                          },
                          // Brume is full: only the all tab lists it.
                          [list] { return list() && TapLive(list()->_toggleAllServerTab); },
                          [list, &worlds] {
                            auto* l = list();
                            if (!l || !l->_scrollRectServerList) return false;
                            const auto rows =
                                l->_scrollRectServerList.Get()->GetComponentsInChildren<VORN::UISlot_ServerListItem>();
                            // Pressed once the new world's mark has come.
                            worlds.clear();
                            bool marked = false;
                            for (auto* row : rows) {
                              const auto* mark = row->_imgNewIcon.Get();
                              const bool shown = mark && mark->gameObject()->activeSelf() && mark->sprite();
                              marked = marked || shown;
                              worlds.push_back((row->_textServerName ? row->_textServerName->text() : "") +
                                               (shown ? " [" + mark->sprite()->name() + "]" : ""));
                            }
                            if (!marked) return false;
                            for (auto* row : rows) {
                              if (row->_worldId == 2) return TapLive(row->_btnServerListItem);
                            }
                            return false;
                          },
                          [] { return TouchTitle(); }});
  Script script;
  script.each = [&sequence](double now) { sequence.Step(now); };
  const RoadRun run = Play(Scenario::Named("world-change-while-queued"), {false, nullptr}, 60, 0, script);
  ASSERT_TRUE(run.finished && run.failure.empty()) << "at press " << sequence.made() << ": " << run.failure << "\n"
                                                 << ::testing::PrintToString(worlds) << "\n" << run.peers;
  std::vector<std::string> queues;
  for (const auto& r : run.requests) {
    if (r.rfind("queue", 0) == 0 && r.find("IsPossible") == std::string::npos) queues.push_back(r);
  }
  // Unregistered from Aster's queue, still addressed there, before Brume's.
  EXPECT_EQ(queues, (std::vector<std::string>{"queue/WorldQueueRegister", "queue/WorldQueueUnregister",
                                              "queue2/WorldQueueRegister"}))
      << run.peers;
  EXPECT_EQ(Count(run, "queue/IsPossibleConnectWorldServer"), 0) << "the change came before the first poll\n"
                                                                  << run.peers;
  EXPECT_EQ(Count(run, "world/CheckAuth"), 1);
  // The names table names the worlds, orders them and marks the new one.
  EXPECT_EQ(worlds, (std::vector<std::string>{"Brume Reach [SPR_Icon_New2]", "Aster Vale"}));
  ExpectNoSecrets(run);
}

TEST_F(StartupRoad, AGameServerGoneShowsTheRetryDisplayAt4SecondsAndTheStartSceneAt9) {
  double opened = -1, shown = -1, gaveUp = -1;
  Script script;
  script.then = [&](double now) {
    auto* reconnect = VORN::UIManager::GetWindow<VORN::UISystem_Reconnect>();
    const bool open = reconnect && reconnect->IsShow();
    if (opened < 0 && open) opened = now;
    if (opened >= 0 && shown < 0 && open && reconnect->_go && reconnect->_go->activeSelf()) shown = now;
    if (shown >= 0 && !open) gaveUp = now;
    return gaveUp >= 0;
  };
  // Played on until the start scene has opened again.
  const RoadRun run = Play(Scenario::Named("reconnect-gone"), {false, nullptr}, 30, 3, script);
  ASSERT_TRUE(run.finished && run.failure.empty()) << run.failure << "\n" << run.peers;
  ASSERT_GE(opened, 0);
  EXPECT_NEAR(shown - opened, 4.0, 0.3);
  EXPECT_NEAR(gaveUp - opened, 9.0, 0.3);
  std::vector<double> starts;
  for (size_t i = 0; i < run.lines.size(); ++i) {
    if (run.lines[i] == "vorn: scene GAME_01_Start") starts.push_back(run.lineTimes[i]);
  }
  ASSERT_EQ(starts.size(), 2u) << ::testing::PrintToString(run.lines);
  EXPECT_GE(starts[1], gaveUp);
  EXPECT_EQ(Count(run, "game/Reconnect"), 0) << "no connection, so no request\n" << run.peers;
  EXPECT_GE(FirstLine(run, "UI_ACCOUNT_NETWORK"), opened) << ::testing::PrintToString(run.lines);
  ExpectNoSecrets(run);
}

// The server closes the game connection as the barrack shows and start is
// pressed at once: the enter-world request is lost with it. The drop takes
// the reconnect window; the lost request ends in the start scene, not in a
// wait without end.
TEST_F(StartupRoad, AGameConnectionClosedInTheBarrackTakesTheReconnectWindowThenTheStartScene) {
  bool reconnectShown = false;
  Script script;
  script.each = [&](double) {
    auto* reconnect = VORN::UIManager::GetWindow<VORN::UISystem_Reconnect>();
    reconnectShown = reconnectShown || (reconnect && reconnect->IsShow());
  };
  Scenario scenario = Scenario::Parse(R"({"base": "existing-family", "servers": {"game": {"BarrackInfo": [
      {"reply": {"Result": "SUCCESS", "UserUid": 5000001, "FamilyName": "Harrow", "LeaderCharUid": 7000001},
       "after": "Close"}]}}})",
                                      "barrack-close");
  const RoadRun run = Play(std::move(scenario), {true, nullptr}, 60, 3, script);
  EXPECT_FALSE(run.finished);
  EXPECT_EQ(run.failure.rfind("stage snapshot applied (after CharacterInit): CharacterInit lost", 0), 0u)
      << run.failure << "\n" << run.peers;
  EXPECT_TRUE(reconnectShown) << "the drop opened the reconnect window";
  EXPECT_TRUE(Has(run, "game/Reconnect")) << run.peers;
  const double sent = FirstLine(run, "CharacterInit ");
  const double lost = FirstLine(run, "UI_ACCOUNT_NETWORK");
  ASSERT_GE(sent, 0) << ::testing::PrintToString(run.lines);
  EXPECT_NEAR(lost - sent, VORN::UIPanel_BarrackMain::CHARACTER_INIT_TIME_OUT, 0.5);
  std::vector<double> starts;
  for (size_t i = 0; i < run.lines.size(); ++i) {
    if (run.lines[i] == "vorn: scene GAME_01_Start") starts.push_back(run.lineTimes[i]);
  }
  ASSERT_EQ(starts.size(), 2u) << ::testing::PrintToString(run.lines);
  EXPECT_GE(starts[1], lost);
  ExpectNoSecrets(run);
}

// The set's content server answers the scenario's verify document: no entry
// for this build. The update dialog's OK opens the store and the game quits;
// nothing else is asked of any server.
TEST_F(StartupRoad, TheUpdateRequiredScenarioEndsInTheUpdateDialogAndTheQuit) {
  const RoadRun run = Play(Scenario::Named("update-required"), {false, nullptr}, 30);
  EXPECT_TRUE(run.quit) << run.failure;
  EXPECT_EQ(run.failure, "stage patch check (after logos): the game quit by itself");
  EXPECT_GE(FirstLine(run, "dialog: Notice: UI_UPDATE_TEXT"), 0) << ::testing::PrintToString(run.lines);
  EXPECT_TRUE(run.requests.empty()) << run.peers;
  ASSERT_EQ(run.cdnGets.size(), 1u) << ::testing::PrintToString(run.cdnGets);
  EXPECT_EQ(run.cdnGets[0].rfind("/verify/Android/verify.json", 0), 0u);
}

TEST_F(StartupRoad, ARestartSignsTheStoredGuestInOnTheStoredWorldAndFindsItsFamily) {
  const RoadRun first = Play(Scenario::Named("new-account"), {false, nullptr});
  ASSERT_TRUE(first.finished) << first.failure << "\n" << first.peers;
  for (const char* stage : {"provider choice", "world list", "family creation", "first team", "UIPanel_BarrackMain"}) {
    EXPECT_TRUE(Reached(first, stage)) << stage << ::testing::PrintToString(Stages(first));
  }
  const RoadRun second = Play(Scenario::Named("restart-persistence"), {false, nullptr});
  ASSERT_TRUE(second.finished) << second.failure << "\n" << second.peers;
  // No choice of provider or world: both were kept.
  for (const char* stage : {"provider choice", "world list", "family creation", "first team"}) {
    EXPECT_FALSE(Reached(second, stage)) << stage << ::testing::PrintToString(Stages(second));
  }
  EXPECT_TRUE(Reached(second, "UIPanel_BarrackMain")) << ::testing::PrintToString(Stages(second));
  EXPECT_EQ(Count(second, "login/Login_ID"), 1) << second.peers;
  // The patch tables load from the bundle the first run cached, under the kept catalogue.
  EXPECT_TRUE(FetchedPatchTables(first));
  EXPECT_FALSE(FetchedPatchTables(second)) << ::testing::PrintToString(second.cdnGets);
  ExpectNoSecrets(first);
  ExpectNoSecrets(second);
}

// The fake Google account and what its sign-in hands the client.
constexpr const char* kGoogleUserId = "118204711093";
const char* const kGoogleSecrets[] = {kGoogleUserId, "4/0AeGoogleAuthCode-5c1d", "eyJGoogleIdToken.e81f"};

// A sign-in as the login server received it.
struct SentLogin {
  VORN::eNetSNSAccessType kind;
  std::string userId;
  // Absent stays absent: an empty text on the wire is not a missing one.
  std::optional<std::string> authCode, accessToken, idToken, pwd, email;
};

std::vector<SentLogin> SentLogins(const RoadRun& run) {
  std::vector<SentLogin> out;
  for (const auto& b : run.bodies) {
    if (b.server != "login" || b.request != "Login_ID") continue;
    auto login = VORN::NetPacket::Decode<VORN::NetPacket::C2LS::sNetSend_Login_ID>(b.bytes);
    if (login)
      out.push_back({login->UserType, login->UserId.value_or(""), login->AuthCode, login->AccessToken, login->IdToken,
                     login->Pwd, login->Email});
  }
  return out;
}

// The accounts the client asked the login server's tokens for, in order.
std::vector<std::string> TokenAccounts(const RoadRun& run) {
  std::vector<std::string> out;
  for (const auto& b : run.bodies) {
    if (b.server != "login" || b.request != "Token") continue;
    auto token = VORN::NetPacket::Decode<VORN::NetPacket::C2LS::sNetSend_Token>(b.bytes);
    if (token) out.push_back(token->UserId.value_or(""));
  }
  return out;
}

// On the provider choice the player first opens the ID account's sign-in,
// from it its registration, closes both, and signs in as a guest: each form
// shows its fields, and the guest's sign-in goes on to the barrack.
TEST_F(StartupRoad, TheIdAccountsFormsOpenFromTheProviderChoiceAndCloseBackToIt) {
  Player::Options options{false, nullptr};
  options.lookAtIdAccountForms = true;
  bool loginShown = false, registryShown = false;
  Script script;
  script.each = [&](double) {
    using namespace VORN::Experimental;
    auto* login = VORN::UIManager::GetWindow<UIPopup_VistoraLogin>();
    auto* registry = VORN::UIManager::GetWindow<UIPopup_VistoraRegistry>();
    loginShown = loginShown || (login && login->IsShow() && vorn::client::Live(login->_btnLogIn.Get()));
    registryShown = registryShown || (registry && registry->IsShow() && vorn::client::Live(registry->_btnRegistry.Get()));
  };
  const RoadRun run = Play(Scenario::Named("new-account"), options, 100, 0, script);
  ASSERT_TRUE(run.finished) << run.failure << "\n" << run.peers;
  EXPECT_TRUE(loginShown);
  EXPECT_TRUE(registryShown);
  EXPECT_TRUE(Reached(run, "UIPanel_BarrackMain")) << ::testing::PrintToString(Stages(run));
  const std::vector<SentLogin> logins = SentLogins(run);
  ASSERT_EQ(logins.size(), 1u) << run.peers;
  EXPECT_EQ(logins[0].kind, VORN::eNetSNSAccessType::GUEST) << "the closed forms sent nothing";
}

// The ID account's own forms, typed by the player: the ID and password sign
// in; a registration is taken only once its confirmation matches the
// password, and signs in as the user the login server made for it.
TEST_F(StartupRoad, TheIdAccountSignsInWithItsTypedIdOrRegistersFirstAndSignsInAsTheNewUser) {
  const struct {
    const char* name;
    bool registers;
    const char* userId;  // of the login
  } cases[] = {{"sign-in", false, "fennic01"}, {"registration", true, "30001"}};
  // Each case in a folder of its own under the case's, removed with it.
  struct Restore {
    fs::path& dir;
    const fs::path base;
    ~Restore() { dir = base; }
  } restore{dir_, dir_};
  const fs::path& base = restore.base;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dir_ = base / c.name;
    fs::create_directories(dir_ / "data");
    Player::Options options{false, nullptr};
    options.signIn = Player::Options::SignIn::IdAccount;
    options.registerIdAccount = c.registers;
    const RoadRun run = Play(Scenario::Named("id-account"), options);
    ASSERT_TRUE(run.finished && run.failure.empty()) << run.failure << "\n" << run.peers;
    EXPECT_TRUE(Reached(run, "UIPanel_BarrackMain")) << ::testing::PrintToString(Stages(run));
    const auto logins = SentLogins(run);
    ASSERT_EQ(logins.size(), 1u) << run.peers;
    EXPECT_EQ(logins[0].kind, VORN::eNetSNSAccessType::VISTORA);
    EXPECT_EQ(logins[0].userId, c.userId);
    EXPECT_EQ(logins[0].pwd, std::optional<std::string>("harrow-2027"));
    std::vector<std::string> registrations;
    for (const auto& b : run.bodies)
      if (b.server == "login" && b.request == "Register_ID")
        if (auto r = VORN::NetPacket::Decode<VORN::NetPacket::C2LS::sNetSend_Register_ID>(b.bytes))
          registrations.push_back(r->UserId.value_or("") + " " + r->CPwd.value_or(""));
    EXPECT_EQ(registrations, c.registers ? std::vector<std::string>{"fennic01 harrow-2027"} : std::vector<std::string>{})
        << "one registration, sent with its matching confirmation";
    EXPECT_EQ(run.log.find("harrow-2027"), std::string::npos) << "the password was logged";
  }
}

TEST_F(StartupRoad, AGuestTurnedGoogleRestartsWithGoogleAndNeverSendsTheGuestIdAsGooglesUserId) {
  auto google = std::make_shared<engine::GoogleSignInFake>();
  for (int i = 0; i < 2; ++i) {
    google->signIns.push_back(
        {engine::TaskStatus::Ok, {kGoogleUserId, kGoogleSecrets[1], kGoogleSecrets[2], "fennic@example.com"}, ""});
  }
  engine::PlatformServices::SetGoogleSignIn(google);
  struct Uninstall {
    ~Uninstall() { engine::PlatformServices::SetGoogleSignIn(nullptr); }
  } uninstall;
  using SignIn = Player::Options::SignIn;
  // A guest's first start; its second signs out at the title and in with
  // Google; the third is the restart. Each start is a new process on the
  // stores of the one before.
  Player::Options asGuest{false, nullptr};
  Player::Options toGoogle{false, nullptr};
  toGoogle.signIn = SignIn::Google;
  toGoogle.signOutAtTitle = true;
  Player::Options restart{false, nullptr};
  restart.signIn = SignIn::Google;
  const RoadRun guest = Play(Scenario::Named("guest-then-google"), asGuest);
  ASSERT_TRUE(guest.finished) << guest.failure << "\n" << guest.peers;
  const RoadRun turned = Play(Scenario::Named("guest-then-google"), toGoogle);
  ASSERT_TRUE(turned.finished) << turned.failure << "\n" << turned.peers;
  const RoadRun again = Play(Scenario::Named("guest-then-google"), restart);
  ASSERT_TRUE(again.finished) << again.failure << "\n" << again.peers;

  using Kind = VORN::eNetSNSAccessType;
  const auto guestLogins = SentLogins(guest);
  ASSERT_EQ(guestLogins.size(), 1u) << guest.peers;
  ASSERT_EQ(guestLogins[0].kind, Kind::GUEST);
  const std::string guestId = guestLogins[0].userId;
  ASSERT_EQ(guestId.rfind("GUEST-", 0), 0u);
  // A new guest's code is an empty text on the wire; it has no other credential.
  EXPECT_EQ(guestLogins[0].authCode, std::optional<std::string>("")) << "the guest's AuthCode, present and empty";
  EXPECT_FALSE(guestLogins[0].accessToken.has_value());
  EXPECT_FALSE(guestLogins[0].idToken.has_value());
  EXPECT_FALSE(guestLogins[0].pwd.has_value());
  EXPECT_FALSE(guestLogins[0].email.has_value());

  // The stored guest first, then Google after the sign-out.
  const auto turnedLogins = SentLogins(turned);
  ASSERT_EQ(turnedLogins.size(), 2u) << turned.peers;
  EXPECT_EQ(turnedLogins[0].kind, Kind::GUEST);
  EXPECT_TRUE(turnedLogins[0].userId == guestId) << "the stored guest";
  EXPECT_FALSE(turnedLogins[0].authCode.has_value()) << "a stored sign-in sends no code";
  EXPECT_EQ(turnedLogins[1].kind, Kind::GOOGLE);
  EXPECT_TRUE(turnedLogins[1].userId == kGoogleUserId);
  EXPECT_TRUE(turnedLogins[1].authCode == std::optional<std::string>(kGoogleSecrets[1])) << "Google's auth code";
  for (const char* stage : {"account", "signed out", "provider choice"}) {
    EXPECT_TRUE(Reached(turned, stage)) << stage << ::testing::PrintToString(Stages(turned));
  }

  // The restart chooses its provider again or signs in as Google's account.
  const auto againLogins = SentLogins(again);
  ASSERT_FALSE(againLogins.empty()) << again.peers;
  EXPECT_TRUE(Reached(again, "provider choice") ||
              (againLogins[0].kind == Kind::GOOGLE && againLogins[0].userId == kGoogleUserId))
      << ::testing::PrintToString(Stages(again));
  EXPECT_EQ(againLogins.back().kind, Kind::GOOGLE);
  EXPECT_TRUE(againLogins.back().userId == kGoogleUserId);
  for (const RoadRun* run : {&guest, &turned, &again}) {
    for (const auto& login : SentLogins(*run)) {
      EXPECT_FALSE(login.kind != Kind::GUEST && login.userId == guestId) << "the guest id went out as a Google user id";
      EXPECT_FALSE(login.kind != Kind::GUEST && login.userId.rfind("GUEST-", 0) == 0) << "a guest id as another kind's";
    }
  }
  // The login server answered each by its user id: the guest's account, then Google's.
  EXPECT_EQ(TokenAccounts(turned), (std::vector<std::string>{"10002", "20001"}));
  EXPECT_EQ(TokenAccounts(again), (std::vector<std::string>{"20001"}));
  EXPECT_EQ(google->Count("SignIn"), 2u);

  for (const RoadRun* run : {&guest, &turned, &again}) {
    ExpectNoSecrets(*run);
    std::string printed;
    for (const auto& l : run->lines) printed += l + "\n";
    for (const char* secret : kGoogleSecrets) {
      EXPECT_EQ(run->log.find(secret), std::string::npos) << "logged: the Google sign-in's " << secret;
      EXPECT_EQ(printed.find(secret), std::string::npos) << "printed: the Google sign-in's " << secret;
      EXPECT_EQ(run->peers.find(secret), std::string::npos) << "in the servers' log: the Google sign-in's " << secret;
    }
  }
}

// Facebook at the start screen: the code its sign-in page passes back is the
// login's credential, which the login server takes, and the cloud sign-in
// token of its answer signs the device in before the world list is used.
TEST_F(StartupRoad, AFacebookSignInGoesThroughItsSignInPageAndTheCloudTokenToTheBarrack) {
  vorn::e2e::FacebookSignIn facebook;
  facebook.cloud->customTokenSignIns.push_back({engine::TaskStatus::Ok, {"fb-cloud-user"}, ""});
  Player::Options options{false, nullptr};
  options.signIn = Player::Options::SignIn::Facebook;
  Script script;
  script.beforeBoot = [&facebook](vorn::test::PeerSet& set) { facebook.Install(set); };
  const RoadRun run = Play(Scenario::Named("facebook-sign-in"), options, 100, 0, script);
  ASSERT_TRUE(run.finished && run.failure.empty()) << run.failure << "\n" << run.peers;
  EXPECT_EQ(facebook.WalkFault(), "");
  const auto logins = SentLogins(run);
  ASSERT_EQ(logins.size(), 1u) << run.peers;
  EXPECT_EQ(logins[0].kind, VORN::eNetSNSAccessType::FACEBOOK);
  EXPECT_EQ(logins[0].authCode, std::optional<std::string>(vorn::e2e::FacebookSignIn::kExchangedCode));
  // The login server's answer carried the token the cloud service was given.
  ASSERT_EQ(facebook.cloud->Count("SignInWithCustomToken"), 1u);
  for (const auto& call : facebook.cloud->calls())
    if (call.name == "SignInWithCustomToken") EXPECT_EQ(call.args.at(0), "fb-firebase-token-9");
  EXPECT_TRUE(Reached(run, "UIPanel_BarrackMain")) << ::testing::PrintToString(Stages(run));
  ExpectNoSecrets(run);
  for (const char* secret : {vorn::e2e::FacebookSignIn::kExchangedCode, "fb-firebase-token-9"})
    EXPECT_EQ(run.log.find(secret), std::string::npos) << "logged: " << secret;
}

// Refused at the Facebook dialog: the view closes on the error it sends
// back, the player is told the sign-in failed and the provider choice waits
// for another try; no login goes out.
TEST_F(StartupRoad, AFacebookSignInRefusedAtItsDialogIsToldAndSendsNoLogin) {
  vorn::e2e::FacebookSignIn facebook;
  facebook.denyAtDialog = true;
  Player::Options options{false, nullptr};
  options.signIn = Player::Options::SignIn::Facebook;
  // Read while the client's tables stand.
  int told = 0;
  options.expected = [&told](const std::string& text) {
    if (text != VORN::TableManager::GetLocalizeString("ERRMSG_LOGIN_FAIL")) return false;
    ++told;
    return true;
  };
  Script script;
  script.beforeBoot = [&facebook](vorn::test::PeerSet& set) { facebook.Install(set); };
  const RoadRun run = Play(Scenario::Named("facebook-sign-in"), options, 20, 0, script);
  EXPECT_FALSE(run.finished);
  ASSERT_FALSE(facebook.browser->walked.empty()) << "the sign-in page never opened: " << run.failure;
  ASSERT_FALSE(facebook.oauth->Verdicts().empty());
  EXPECT_EQ(facebook.oauth->Verdicts().front(), "dialog denied");
  EXPECT_TRUE(SentLogins(run).empty()) << run.peers;
  EXPECT_GT(told, 0) << "the refused sign-in ended in nothing the player sees";
  // Told at the refusal, not once the road gave up.
  double firstTold = -1;
  for (size_t i = 0; i < run.lines.size() && firstTold < 0; ++i)
    if (run.lines[i].rfind("vorn: message: ", 0) == 0) firstTold = run.lineTimes[i];
  EXPECT_GE(firstTold, 0.0);
  EXPECT_LT(firstTold, 15.0);
  EXPECT_TRUE(Reached(run, "provider choice")) << ::testing::PrintToString(Stages(run));
  ExpectNoSecrets(run);
}

TEST_F(StartupRoad, TheChatHubIsConnectedAtCheckAuthAndSignedInAfterTheSnapshotWithoutHoldingTheRoad) {
  bool signedIn = false;
  Script script;
  script.then = [&](double) {
    signedIn = VORN::NetworkManager::inst().IsChatAuthSuccess();
    return signedIn;
  };
  // The set's hub stands at CheckAuth's chat address.
  const RoadRun run = Play(Scenario::Named("existing-family"), {true, nullptr}, 100, 0, script);
  ASSERT_TRUE(run.finished && run.failure.empty()) << run.failure << "\n" << run.peers;
  EXPECT_TRUE(signedIn);
  // One sign-in, once the snapshot is in: it carries the family's name.
  const auto init = std::find(run.requests.begin(), run.requests.end(), "game/CharacterInit");
  const auto auth = std::find(run.requests.begin(), run.requests.end(), "chat/AuthWithBlockList");
  ASSERT_NE(auth, run.requests.end()) << run.peers;
  EXPECT_LT(init, auth) << run.peers;
  EXPECT_EQ(Count(run, "chat/AuthWithBlockList"), 1) << run.peers;
  ExpectNoSecrets(run);
}

}  // namespace
