// The road from the title touch to the barrack against the local server set
// on virtual time: the queue with its polls, CheckAuth, the web token, the
// game connection, Connect and the barrack information; and every way a step
// can leave nothing to wait for, each of which must end the road.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/web/WebRequest.h"
#include "net/tcp/EncryptKeyTable.h"
#include "net/tcp/NetLog.h"
#include "net/tcp/NetworkManager.h"
#include "shell/SystemSettingDocument.h"
#include "shell/Utils.h"
#include "startup/StartMainConnect.h"
#include "startup/StartMainLogin.h"
#include "state/DataManager.h"
#include "tests/fixtures/peers/set/ScenarioRunner.h"

namespace {

using VORN::eNetResultType;
using VORN::NetworkManager;
using VORN::Experimental::StartMainConnect;
using VORN::Experimental::StartMainLogin;
using vorn::test::PeerSet;
using vorn::test::Scenario;
using vorn::test::ScenarioRunner;

// Adds nothing to the base class. It is the live component that both the network manager and the
// connect object are given as their owner.
class ConnectOwner : public engine::Behaviour {
  VORN_ENGINE_TYPE(ConnectOwner, engine::Behaviour)
};

// Keeps message texts for the tests to count and drops dialogs unanswered, so a step that waited
// for a dialog button would not get one here.
class ConnectPopups final : public VORN::PopupServices {
 public:
  std::vector<std::string> messages;
  void OpenMessagePanel(const std::string& text, std::optional<bool>) override { messages.push_back(text); }
  void OpenDialog(VORN::eDialogWindow, VORN::DialogSetup) override {}
  void CloseDialog(VORN::eDialogWindow) override {}
};

// The account ID is expected in the log and the key below must stay out of it; the first road test
// searches for both.
constexpr const char* kAccountId = "10001";
constexpr const char* kAuthKey = "AUTH-7f3a9c2e41b8d605";

// SetUp only clears the process-wide state. A test must call Start before it uses `set_`,
// `connect_` or `runner_`, which are null until then.
class StartMainConnectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    engine::PlayerPrefs::ResetForTests();
    VORN::SystemSettingDocument::ResetForTests();
    VORN::DataManager::ResetForTests();
    NetworkManager::ResetInstance();
    popups_ = std::make_shared<ConnectPopups>();
    VORN::Utils::SetPopupServices(popups_);
    // Collects every engine log line, both for searching and as the text shown with a failed
    // expectation. The sink captures the fixture, so TearDown must take it out.
    engine::Log::SetSink([this](engine::LogType, std::string_view line) { log_ += std::string(line) + "\n"; });
  }
  void TearDown() override {
    // The order matters. The connect object goes first because it was built on `owner_` and
    // `login_`, which must still exist. Connections and web requests are then ended while the
    // peers are still up. The log sink stays until after that, so lines written on the way down
    // still have a live place to go.
    connect_.reset();
    NetworkManager::inst().AllDisconnect();
    engine::WebRequestSystem::Instance().AbortAll();
    engine::WebRequestSystem::Instance().ClearExtraTrust();
    // Built on the peer set by reference, so it has to go before the set.
    runner_.reset();
    set_.reset();
    NetworkManager::ResetInstance();
    VORN::Utils::SetPopupServices(nullptr);
    engine::Log::Reset();
    engine::Engine::Reset();
    Arvelin::EncryptKeyTable::ResetShared();
    VORN::DataManager::ResetForTests();
    engine::PlayerPrefs::ResetForTests();
  }

  // The set answering `scenario`, the client signed in with world 1 chosen.
  void Start(Scenario scenario, double virtualLimit = 60) {
    // Named after the test, which keeps the tests' files apart. In a parameterised suite the name
    // contains a slash and the row's name, as in "…/QueueRefused", so each row gets a nested
    // folder of its own.
    const auto folder = std::filesystem::path(::testing::TempDir()) /
                        ("connect-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    set_ = std::make_unique<PeerSet>(std::move(scenario), folder.string());
    // The web peers' certificates come from the set's own authority, so it must be trusted before
    // the first request. TearDown withdraws that trust.
    engine::WebRequestSystem::Instance().AddTrustedCaFile(set_->caFile());
    // Client and peers have to use the same encryption keys, so the client loads the table file
    // the set provides.
    Arvelin::EncryptKeyTable::SetShared(Arvelin::EncryptKeyTable::LoadFile(set_->keyTableFile()));
    auto& nm = NetworkManager::inst();
    owner_ = engine::GameObject::Create("UIPanel_StartMain")->AddComponent<ConnectOwner>();
    nm.Initialize(nullptr, owner_);
    // The network manager does its work only when pumped, here once per frame in the early phase.
    // Without this, replies would reach the socket and no handler would run. The lambda fetches
    // the instance each time and so holds no reference that a reset could leave dangling.
    engine::Engine::AddFramePump(engine::FramePhase::EarlyUpdate, [] { NetworkManager::inst().Pump(); });
    auto* data = VORN::DataManager::inst();
    data->SetAccountId(kAccountId);
    data->SetAuthKey(kAuthKey);

    VORN::NetPacket::sNetServerInfoT world;
    world.WorldId = 1;
    world.ServerId = 1;
    world.Ip = "127.0.0.1";
    // This is the port of the queue peer, not of the world server. The world's own address arrives
    // later, in the queue's reply.
    world.Port = static_cast<uint32_t>(set_->scenario().Ports().at("queue"));
    world.Name = "Aster";
    world.CrowdedRate = 0.3f;
    world.IsFamilyCreate = true;
    // Fills in by hand what a finished sign-in and a world choice leave behind, so the road can be
    // started without running either.
    login_._worldQueueServerInfo.emplace(world, false);
    login_._isSelectServer = true;
    login_._isCompleteLogin = true;

    StartMainConnect::Hooks hooks;
    // Opening and updating write to one list, so it shows the sequence of numbers the player sees,
    // but not which of the two calls brought each.
    hooks.openQueuePopup = [this](int32_t n) { queueShown_.push_back(n); };
    hooks.updateQueuePopup = [this](int32_t n) { queueShown_.push_back(n); };
    hooks.closeQueuePopup = [this] { ++queueCloses_; };
    hooks.startLoginStep = [this] { ++loginSteps_; };
    connect_ = std::make_unique<StartMainConnect>(*owner_, login_, hooks);
    // A short limit for tests of silent steps. A test that needs the real one must set it after
    // Start, since this line would overwrite it.
    connect_->SetWaitTimeOut(5.0f);
    vorn::test::RunnerOptions options;
    // Counts both the requests still being sent and those already waiting for a reply, so a
    // request is not missed while it passes from one state to the other.
    options.repliesAwaited = [] {
      return NetworkManager::inst().InFlightReplyCount() + NetworkManager::inst().SendingCount();
    };
    options.virtualLimit = virtualLimit;
    runner_ = std::make_unique<ScenarioRunner>(*set_, options);
  }
  // `servers` is pasted into the JSON as it stands, so it must be a complete object. What it names
  // is answered its way, and the rest comes from the base scenario.
  static Scenario Over(const std::string& servers) {
    return Scenario::Parse(R"({"base": "existing-family", "servers": )" + servers + "}", "connect-variant");
  }
  bool AtBarrack() const { return VORN::DataManager::inst()->IsRecvBarrackInfo(); }
  // Lists what the peers received, in order of arrival, as "server/request". A request the client
  // prepared but never got across does not appear.
  std::vector<std::string> Requests() const {
    std::vector<std::string> out;
    for (const auto& e : set_->log().Entries()) out.push_back(e.server + "/" + e.request);
    return out;
  }

  std::unique_ptr<PeerSet> set_;
  std::unique_ptr<ScenarioRunner> runner_;
  std::unique_ptr<StartMainConnect> connect_;
  StartMainLogin login_;
  ConnectOwner* owner_ = nullptr;
  std::shared_ptr<ConnectPopups> popups_;
  std::string log_;
  std::vector<int32_t> queueShown_;
  int queueCloses_ = 0;
  int loginSteps_ = 0;
};

TEST_F(StartMainConnectTest, TheTouchReachesTheBarrackThroughTheQueue) {
  Start(Scenario::Named("existing-family"));
  connect_->OnClickBtn_TouchToScreen();
  auto outcome = runner_->RunUntil([&] { return AtBarrack(); }, "the barrack information");
  ASSERT_TRUE(outcome) << outcome.failure << log_;

  // The registration is answered with place 502 and the first poll with 480. The second poll lets
  // the player through, so it adds no number.
  EXPECT_EQ(queueShown_, (std::vector<int32_t>{502, 480}));
  EXPECT_EQ(queueCloses_, 1);
  EXPECT_TRUE(connect_->IsCreatedFamily());
  EXPECT_TRUE(connect_->IsSelectedCharacter());
  EXPECT_TRUE(connect_->WaitUntil_CompleteConnect());
  EXPECT_EQ(loginSteps_, 0);
  EXPECT_TRUE(popups_->messages.empty());
  EXPECT_TRUE(NetworkManager::inst().isConnectToGameServer());
  EXPECT_FALSE(NetworkManager::inst().isConnectToWorldServer()) << "the world connection is dropped first";
  EXPECT_EQ(VORN::DataManager::inst()->ConnectKey(), 73125u);

  // The poll appears twice because its first answer is still a place in the queue. CheckAuth comes
  // before the last three steps because its reply carries the web and game addresses they need.
  const std::vector<std::string> order = {"queue/WorldQueueRegister", "queue/IsPossibleConnectWorldServer",
                                          "queue/IsPossibleConnectWorldServer", "world/CheckAuth", "web/Token",
                                          "game/Connect", "game/BarrackInfo"};
  auto requests = Requests();
  // Pings are not a step of the road and may fall between any two, so they are taken out before
  // the order is compared. Searching backwards from position 0 matches only at the start of the
  // text.
  std::erase_if(requests, [](const std::string& r) { return r.rfind("game/Ping", 0) == 0; });
  EXPECT_EQ(requests, order) << set_->log().Text();
  // 502 waits 3 s before its poll, 480 waits 1 s.
  const auto queue = set_->log().Entries("queue");
  // Fatal, because the lines below index all three entries.
  ASSERT_EQ(queue.size(), 3u);
  EXPECT_NEAR(queue[1].time - queue[0].time, 3.0, 0.2);
  // With the registration at 0 s, the first poll arrives at about 3 s, its answer at 6 s and the
  // second poll at 7 s.
  EXPECT_NEAR(queue[2].time - queue[1].time, 3.0 + 1.0, 0.3) << "the first poll's reply is held 3 s";

  // Neither credential nor connect key reaches the log.
  EXPECT_NE(log_.find("SendPkt_Connect 10001 // "), std::string::npos) << log_;
  for (const char* secret : {kAuthKey, "73125"}) EXPECT_EQ(log_.find(secret), std::string::npos) << secret;

  // A new sign-in clears the flag this road reads: the next touch queues again.
  ASSERT_TRUE(connect_->WaitUntil_PassedWorldQueue());
  VORN::Types::cLoginResult again;
  again.UserId = kAccountId;
  again.AuthToken = kAuthKey;
  // Only the login object is called here, yet the connect object's answer changes: the flag lives
  // in `login_`, which both share.
  login_.SucceededLogin(again, false);
  EXPECT_FALSE(connect_->WaitUntil_PassedWorldQueue());
}

TEST_F(StartMainConnectTest, AChatPortOutOfRangeIsSkippedAndTheRoadGoesOn) {
  // The scripted reply replaces the whole CheckAuth answer, so the game and web addresses have to
  // be given again. Only the chat port, 70000, lies above the highest port of 65535.
  Start(Over(R"({"world": {"CheckAuth": [{"reply": {"Result": "SUCCESS", "ConnectKey": 73125,
      "ConnetChannelServerInfo": {"WorldId": 1, "ServerId": 11, "Ip": "$host", "Port": "$game.port"},
      "WebServerInfo": {"Ip": "$host", "Port": "$web.port"},
      "ChatServerInfo": {"Ip": "$host", "Port": 70000}}}]}})"));
  connect_->OnClickBtn_TouchToScreen();
  auto outcome = runner_->RunUntil([&] { return AtBarrack(); }, "the barrack information");
  ASSERT_TRUE(outcome) << outcome.failure << log_;
  EXPECT_NE(log_.find("chat port 70000 is out of range"), std::string::npos) << log_;
}

// Each row leaves one step of the road without anything to wait for: the
// road must end with a message, a reset and the sign-in step.
struct EndingCase {
  const char* name;
  const char* servers;
  // An upper bound that leaves a little room. For QueuePollSilent, the 3 s before the poll and the
  // 5 s limit make 8, and the row allows 9.
  double endsBy;  // virtual seconds
};

class StartMainConnectEndings : public StartMainConnectTest, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(StartMainConnectEndings, EndsWithTheErrorAResetAndTheSignInStep) {
  Start(Over(GetParam().servers));
  connect_->OnClickBtn_TouchToScreen();
  // The sign-in hook is taken as the sign that the road has ended; the expectations after it look
  // at the state left at that moment.
  auto outcome = runner_->RunUntil([&] { return loginSteps_ > 0; }, "the sign-in step");
  ASSERT_TRUE(outcome) << outcome.failure << log_;
  // Tells a road ended by its own 5 s limit, or at once by a refusal, from one that hung until
  // some longer time-out rescued it.
  EXPECT_LE(runner_->now(), GetParam().endsBy) << log_;
  EXPECT_EQ(loginSteps_, 1);
  // Asks for at least one message, not exactly one, since the rows fail in different layers.
  EXPECT_FALSE(popups_->messages.empty());
  EXPECT_FALSE(AtBarrack());
  EXPECT_FALSE(login_._isCompleteLogin) << "the sign-in stage shows again";
  EXPECT_FALSE(connect_->IsBlockTouchToStart());
  EXPECT_FALSE(connect_->WaitUntil_PassedWorldQueue());
  EXPECT_FALSE(connect_->WaitUntil_CompleteCheckAuth());
  EXPECT_FALSE(connect_->WaitUntil_RecvHttpToken()) << "a new road waits for its own token";
  EXPECT_FALSE(NetworkManager::inst().isConnectToWorldServer());
  EXPECT_FALSE(NetworkManager::inst().isConnectToGameServer());
  // Nothing of the ended road starts later.
  const auto before = set_->log().Entries().size();
  // Ten seconds are twice the wait limit. A wait left running would expire within them and raise
  // `loginSteps_` to 2.
  ASSERT_TRUE(runner_->RunFor(10));
  EXPECT_EQ(loginSteps_, 1);
  auto after = Requests();
  // Drops the entries logged before the end, so only requests that arrived afterwards are judged.
  after.erase(after.begin(), after.begin() + static_cast<long>(before));
  std::erase_if(after, [](const std::string& r) { return r == "web/Token"; });  // its retry may be in flight
  EXPECT_TRUE(after.empty()) << set_->log().Text();
}

// Silence: a reply held far past the 5 s limit. The queue of the base
// scenario takes 4 s before the world connection.
const EndingCase kEndings[] = {
    {"QueueRegistrationSilent", R"({"queue": {"WorldQueueRegister": [{"delay": 100, "reply": {"Result": "SUCCESS"}}]}})",
     6},
    {"QueuePollSilent",
     R"({"queue": {"IsPossibleConnectWorldServer": [{"delay": 100, "reply": {"Result": "SUCCESS"}}]}})", 9},
    {"QueueRefused", R"({"queue": {"WorldQueueRegister": [{"reply": {"Result": "NOT_WORLD_Q_LIST"}}]}})", 1},
    {"WorldConnectionRefused", R"({"queue": {"WorldQueueRegister": [{"reply": {"Result": "SUCCESS",
        "WorldServerInfo": {"WorldId": 1, "Ip": "$host", "Port": "$closed.port"}}}]}})",
     6},
    {"CheckAuthSilent", R"({"world": {"CheckAuth": [{"delay": 100, "reply": {"Result": "SUCCESS"}}]}})", 14},
    {"CheckAuthWithoutGameServer", R"({"world": {"CheckAuth": [{"reply": {"Result": "SUCCESS", "ConnectKey": 5,
        "WebServerInfo": {"Ip": "$host", "Port": "$web.port"}}}]}})",
     9},
    {"WebTokenSilent", R"({"web": {"Token": [{"delay": 100, "reply": {"ResultType": "SUCCESS"}}]}})", 14},
    {"ConnectSilent", R"({"game": {"Connect": [{"delay": 100, "reply": {"Result": "SUCCESS"}}]}})", 16},
    {"BarrackInfoSilent", R"({"game": {"BarrackInfo": [{"delay": 100, "reply": {"Result": "SUCCESS"}}]}})", 16},
    {"BarrackInfoOtherResult", R"({"game": {"BarrackInfo": [{"reply": {"Result": "FAIL"}}]}})", 10},
};

// The row's name becomes part of the test's name, so it must be unique in the table and made of
// letters, digits or underscores only.
INSTANTIATE_TEST_SUITE_P(Steps, StartMainConnectEndings, ::testing::ValuesIn(kEndings),
                         [](const auto& info) { return std::string(info.param.name); });

// With the road's own limit: a reply the network layer still delivers
// (within its 60 s) leads on however late.
struct LateCase {
  const char* name;
  const char* servers;
};

class StartMainConnectLate : public StartMainConnectTest, public ::testing::WithParamInterface<LateCase> {};

TEST_P(StartMainConnectLate, AReplyWithinTheRequestsTimeOutLeadsOnToTheBarrack) {
  // The reply alone is held for 45 s and the queue comes before it, which takes most of the
  // default 60 virtual seconds; the limit is raised to 200.
  Start(Over(GetParam().servers), 200);
  // Replaces the 5 s that Start has set. With those, the road would give up long before the reply
  // at 45 s.
  connect_->SetWaitTimeOut(StartMainConnect::WAIT_TIME_OUT);
  connect_->OnClickBtn_TouchToScreen();
  auto outcome = runner_->RunUntil([&] { return AtBarrack(); }, "the barrack information");
  ASSERT_TRUE(outcome) << outcome.failure << log_;
  // Proves that the delay took effect. Without this check the test would also pass if the reply
  // had come at once.
  EXPECT_GT(runner_->now(), 45.0);
  EXPECT_EQ(loginSteps_, 0);
  // The streamed text is evaluated only when the expectation fails, that is, when the list is not
  // empty, so taking its front is valid.
  EXPECT_TRUE(popups_->messages.empty()) << popups_->messages.front();
}

const LateCase kLate[] = {
    {"CheckAuth", R"({"world": {"CheckAuth": [{"delay": 45, "reply": {"Result": "SUCCESS", "ConnectKey": 73125,
        "ConnetChannelServerInfo": {"WorldId": 1, "ServerId": 11, "Ip": "$host", "Port": "$game.port"},
        "WebServerInfo": {"Ip": "$host", "Port": "$web.port"}}}]}})"},
};

INSTANTIATE_TEST_SUITE_P(Steps, StartMainConnectLate, ::testing::ValuesIn(kLate),
                         [](const auto& info) { return std::string(info.param.name); });

// A silent reply is ended by the request's own time-out, shown once, before
// the road's limit would end it.
TEST_F(StartMainConnectTest, ASilentReplyEndsByTheRequestsOwnTimeOutToldOnce) {
  // The reply is held for 500 s, past the runner's limit of 200, so it cannot be what ends the
  // wait.
  Start(Over(R"({"world": {"CheckAuth": [{"delay": 500, "reply": {"Result": "SUCCESS"}}]}})"), 200);
  connect_->SetWaitTimeOut(StartMainConnect::WAIT_TIME_OUT);
  connect_->OnClickBtn_TouchToScreen();
  auto outcome = runner_->RunUntil([&] { return loginSteps_ > 0; }, "the sign-in step");
  ASSERT_TRUE(outcome) << outcome.failure << log_;
  EXPECT_LT(runner_->now(), StartMainConnect::WAIT_TIME_OUT) << "ended by the request's time-out";
  EXPECT_EQ(popups_->messages.size(), 1u);
  // Runs on for one whole road limit. If the road's own wait were still armed after the request
  // timed out, it would expire in this time and add a second message.
  ASSERT_TRUE(runner_->RunFor(StartMainConnect::WAIT_TIME_OUT));
  EXPECT_EQ(loginSteps_, 1);
  EXPECT_EQ(popups_->messages.size(), 1u) << "told once";
}

TEST_F(StartMainConnectTest, AConnectRefusalKeepsTheTitleAndASecondTouchStartsOver) {
  // The peer uses the two Connect replies in order: the first road is refused and the second is
  // let in.
  Start(Over(R"({"game": {"Connect": [{"reply": {"Result": "FAIL"}}, {"reply": {"Result": "SUCCESS"}}]}})"));
  connect_->OnClickBtn_TouchToScreen();
  // Waits for the message, not for the sign-in hook as the ending cases do, because a refusal here
  // does not lead back to sign-in.
  auto outcome = runner_->RunUntil([&] { return !popups_->messages.empty(); }, "the refusal");
  ASSERT_TRUE(outcome) << outcome.failure << log_;
  EXPECT_EQ(loginSteps_, 0) << "the title stays";
  EXPECT_FALSE(connect_->WaitUntil_RecvHttpToken());

  // Sets up the state of a finished sign-in again, as Start does, before the second touch.
  login_._isCompleteLogin = true;
  connect_->OnClickBtn_TouchToScreen();
  outcome = runner_->RunUntil([&] { return AtBarrack(); }, "the barrack information");
  ASSERT_TRUE(outcome) << outcome.failure << log_;
  int registers = 0, tokens = 0;
  // Each comparison adds 0 or 1, so both counts are made in a single pass.
  for (const auto& r : Requests()) registers += r == "queue/WorldQueueRegister", tokens += r == "web/Token";
  // Two registrations mean that the second touch went through the queue again and did not resume
  // at the refused step.
  EXPECT_EQ(registers, 2);
  EXPECT_EQ(tokens, 2) << "the second road fetched its own token";
}

TEST_F(StartMainConnectTest, AWorldChangeWhileQueuedUnregistersFromTheEarlierQueueFirst) {
  Start(Scenario::Named("world-change-while-queued"));
  connect_->OnClickBtn_TouchToScreen();
  // The popup shows that the registration was answered, so the client now holds a place it will
  // have to give up.
  auto outcome = runner_->RunUntil([&] { return !queueShown_.empty(); }, "the queue popup");
  ASSERT_TRUE(outcome) << outcome.failure << log_;
  ASSERT_TRUE(connect_->IsQueuePolling());
  // Aster's queue holds the first poll for 3 s: the change comes meanwhile.
  outcome = runner_->RunUntil([&] { return set_->log().Entries("queue").size() == 2; }, "the first poll");
  ASSERT_TRUE(outcome) << outcome.failure << log_;

  VORN::NetPacket::sNetServerInfoT brume;
  brume.WorldId = 2;
  brume.Ip = "127.0.0.1";
  brume.Port = static_cast<uint32_t>(set_->scenario().Ports().at("queue2"));
  login_._worldQueueServerInfo.emplace(brume, false);
  // Called after the new world is stored. From here on `login_` knows only Brume, yet the
  // unregister is still expected at Aster's queue.
  connect_->SetWorldQueueServerChanged();
  connect_->OnClickBtn_TouchToScreen();
  outcome = runner_->RunUntil([&] { return AtBarrack(); }, "the barrack information");
  ASSERT_TRUE(outcome) << outcome.failure << log_;
  // Longer than the 3 s for which Aster's queue holds the poll, so its late answer has time to
  // arrive and would show up in `queueShown_` if it were still heeded.
  ASSERT_TRUE(runner_->RunFor(5));

  auto requests = Requests();
  // The prefix "queue" also matches "queue2/", so the requests to both queues stay in one ordered
  // list.
  std::erase_if(requests, [](const std::string& r) { return r.rfind("queue", 0) != 0; });
  // The poll already held by Aster's queue may be answered; none is sent after.
  std::erase(requests, "queue/IsPossibleConnectWorldServer");
  EXPECT_EQ(requests, (std::vector<std::string>{"queue/WorldQueueRegister", "queue/WorldQueueUnregister",
                                                "queue2/WorldQueueRegister"}))
      << set_->log().Text();
  // Only Aster's queue is counted. The single poll allowed is the one sent before the change; a
  // second would mean that polling went on.
  int polls = 0;
  for (const auto& e : set_->log().Entries("queue")) polls += e.request == "IsPossibleConnectWorldServer";
  EXPECT_EQ(polls, 1) << set_->log().Text();
  EXPECT_EQ(queueShown_, (std::vector<int32_t>{502})) << "a stopped poll's late reply shows nothing";
  EXPECT_FALSE(connect_->IsQueuePolling());
}

// Touches that must not start the road.
TEST_F(StartMainConnectTest, TouchesWithoutAWorldOrOnAWorldUnderMaintenanceSendNothing) {
  Start(Scenario::Named("existing-family"));
  int listOpens = 0;
  // Replaces the whole set of hooks, so the counters that Start wired up, such as `loginSteps_`,
  // no longer move in this test.
  auto hooks = StartMainConnect::Hooks{};
  hooks.openServerSelect = [&] { ++listOpens; };
  connect_->SetHooks(hooks);

  login_._isSelectServer = false;  // a world-merge choice is pending
  connect_->OnClickBtn_TouchToScreen();
  login_._isSelectServer = true;
  // Copied before the reset, so the same world can be put back for the maintenance case.
  auto chosen = login_._worldQueueServerInfo;
  login_._worldQueueServerInfo.reset();
  connect_->OnClickBtn_TouchToScreen();
  // Two touches have been made and the list opened once: the pending merge choice blocks the touch
  // without opening the list.
  EXPECT_EQ(listOpens, 1) << "no world: the world list opens";

  login_._worldQueueServerInfo = chosen;
  // The key is the ID of the world that Start chose. An entry with nothing filled in is enough to
  // count as maintenance.
  login_._maintenanceTable.TryAdd(1, std::make_shared<VORN::NetPacket::sNetMaintenanceT>());
  connect_->OnClickBtn_TouchToScreen();
  // A touch that is turned away must leave both inputs free, or the player could neither touch
  // again nor pick another world.
  EXPECT_FALSE(connect_->IsBlockTouchToStart());
  EXPECT_FALSE(connect_->IsBlockServerSelect());
  // A registration would need frames to reach the peer, so time runs before the log is read. This
  // one check covers all three touches.
  ASSERT_TRUE(runner_->RunFor(2));
  EXPECT_TRUE(set_->log().Entries("queue").empty()) << set_->log().Text();
}

// Needs no fixture, as both functions are static and work on their argument alone. The fingerprint
// is the first two bytes of the digest in lower-case hex: ba and 78 give "ba78".
TEST(StartMainConnectKeys, FingerprintIsFourHexOfTheSha256) {
  // SHA-256("abc") = ba7816bf...
  EXPECT_EQ(StartMainConnect::KeyFingerprint("abc"), "ba78");
  // Checks both edges of the valid range, 1 to 65535. 65536 would become 0 if cut to 16 bits, so
  // the check has to be made on the wider number.
  EXPECT_FALSE(StartMainConnect::IsUsablePort(0));
  EXPECT_TRUE(StartMainConnect::IsUsablePort(1));
  EXPECT_TRUE(StartMainConnect::IsUsablePort(65535));
  EXPECT_FALSE(StartMainConnect::IsUsablePort(65536));
}

}  // namespace
