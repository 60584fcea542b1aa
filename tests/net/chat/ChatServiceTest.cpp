// The chat service of the network manager against the loopback hub, on the
// engine's test clock: authentication, channels, refusals, sends and the
// chat pushes that fill the log.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/TextAsset.h"
#include "engine/Time.h"
#include "framework/MyDebug.h"
#include "net/chat/ChatLog.h"
#include "net/chat/NetWSChatClient.h"
#include "net/tcp/NetworkManager.h"
#include "runtime/Base64.h"
#include "shell/EventManager.h"
#include "shell/MainThreadManager.h"
#include "shell/PopupServices.h"
#include "shell/Utils.h"
#include "shell/UpdateManager.h"
#include "tables/TableManager.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cMapBasicTable.h"
#include "tables/gen/cMonsterBasicTable.h"
#include "tables/gen/cStringTable.h"
#include "tests/fixtures/peers/HubPeer.h"
#include "tests/net/NetTestSupport.h"

namespace {

using namespace std::chrono_literals;
using VORN::eChatType;
using VORN::eNetResultType;
using VORN::NetworkManager;
using vorn::test::HubInvocation;
using vorn::test::HubPeer;

// Runs the network manager's chat service in two fixtures that share ChatFakeState.
// ChatServiceTest connects to a scripted HubPeer: the service's timers follow engine ticks, Pump
// runs in the EarlyUpdate phase, and the hub's calls end up in the state's log and in chat events.
// SystemChatTest has no hub; it loads table rows and calls the system-line methods directly. The
// manager, the engine and the tables are global, so the fixtures reset them around the cases.
constexpr uint64_t kFamilyUid = 900001;

// Stands for the player. These values come back in what the hub receives: 7 and "Fam" in the
// authentication, 4101 in EnterTerrain. The log is owned here, so the cases can read it without
// going through the manager.
struct ChatFakeState : VORN::INetDataManager {
  VORN::ChatLogState log;
  std::optional<std::string> name = "Fam";
  int64_t map = 4101;
  int32_t ChatWorldId() const override { return 7; }
  std::optional<std::string> ChatFamilyName() const override { return name; }
  uint64_t ChatFamilyUid() const override { return kFamilyUid; }
  int64_t ChatCurMapIndex() const override { return map; }
  VORN::ChatLogState* ChatLog() override { return &log; }
};

// Both ids start at 0. A case that wants a party or guild channel sets them before it asks for
// authentication, since the channels are entered as soon as that succeeds.
struct ChatFakeModels : VORN::INetChatModels {
  uint64_t party = 0, guild = 0;
  uint64_t PartyId() const override { return party; }
  uint64_t GuildUid() const override { return guild; }
  std::optional<std::string> PartyMemberName(uint64_t) const override { return std::nullopt; }
};

class ChatServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    NetworkManager::ResetInstance();
    // Fetched again after the reset, so that a case calling SetUp a second time does not go on
    // with the former instance's address.
    nm = &NetworkManager::inst();
    VORN::NetServices services;
    // The manager gets a pointer to a fixture member, which is still alive when TearDown resets
    // the manager.
    services.chatModels = &models;
    nm->SetServices(services);
    auto* main = engine::GameObject::Create("GAME_MAIN");
    auto* um = main->AddComponent<VORN::UpdateManager>();
    um->StartRoutine(um->Initialize());
    auto* mtm = engine::GameObject::Create("MainThreadManager")->AddComponent<VORN::MainThreadManager>();
    mtm->StartRoutine(mtm->Initialize());
    engine::GameObject::Create("EventManager")->AddComponent<VORN::EventManager>();
    driver = engine::GameObject::Create("Driver")->AddComponent<nettest::Driver>();
    nm->Initialize(&state, driver);
    // The pump looks the instance up in each frame instead of capturing nm, so it holds no address
    // that a reset could make stale.
    engine::Engine::AddFramePump(engine::FramePhase::EarlyUpdate, [] { NetworkManager::inst().Pump(); });
    ca = vorn::test::MakeCertificateAuthority("chat test CA");
    // The same authority signs the hub's certificate and is handed to the client in extraCaPem
    // below; that is how the client comes to accept a certificate no system store knows.
    peer = std::make_unique<HubPeer>(vorn::test::MakeServerCertificate(ca));
    VORN::NetPacket::NetWSChatClient::Settings s;
    s.hub.extraCaPem = {ca.certPem};
    // These delays are real time, not engine time, so they are kept to milliseconds.
    s.hub.reconnectDelays = {0ms, 20ms, 40ms, 60ms};
    nm->_chatClient().SetSettings(s);
    nm->SetChatTokenForTests({1, 2, 3});
    subs.push_back(VORN::EventManager::OnEventAsObservable(VORN::eEventType::CHAT_LOG_UPDATE)
                       .Subscribe([this](const std::shared_ptr<VORN::cEventBase>& e) {
                         // The cast is unchecked and relies on CHAT_LOG_UPDATE being raised with a
                         // cChatUpdateLogEvent.
                         auto* c = static_cast<VORN::cChatUpdateLogEvent*>(e.get());
                         chatEvents.push_back({c->_chatType, c->_showRedDot});
                       }));
  }
  void TearDown() override {
    // The subscriptions go first because their handler captures this fixture and writes to
    // chatEvents. The manager goes before the peer, so the client is gone by the time the hub
    // stops.
    for (auto& d : subs) d.Dispose();
    NetworkManager::ResetInstance();
    // Has to be read before the peer is destroyed. The peer is null if SetUp ended before making
    // it.
    if (peer) { EXPECT_EQ(peer->Refusals(), std::vector<std::string>{}) << "the hub refused what the client did"; }
    peer.reset();
    VORN::TableManager::ResetForTests();
    engine::Engine::Reset();
  }

  // Every invocation is answered by a call of its method with `result`
  // (per method when given), then completed.
  void Answer(std::map<std::string, std::string> resultByMethod, std::string authText = "") {
    peer->SetScript([resultByMethod, authText](const HubInvocation& inv) -> std::vector<std::string> {
      auto it = resultByMethod.find(inv.target);
      const std::string result = it == resultByMethod.end() ? "0" : it->second;
      const std::string me = std::to_string(kFamilyUid);
      std::string args = "[" + result + "]";
      // The block list is JSON carried inside a string argument, so the text is dumped once more
      // to quote and escape it.
      if (inv.target == "AuthWithBlockList") args = "[" + result + "," + nlohmann::json(authText).dump() + "]";
      if (inv.target == "EnterWorld") args = "[" + result + ",1]";
      // Guild and party results name the member they are about. With the player's own uid the
      // service takes them as the answer to its own request; another member's uid would not count.
      if (inv.target == "EnterGuild" || inv.target == "EnterParty") args = "[" + result + "," + me + R"(,"Fam"])";
      if (inv.target == "ExitGuild" || inv.target == "ExitParty") args = "[" + result + "," + me + "]";
      // The result call is sent ahead of the completion, so the wait for no pending invocations in
      // RunEngine does not end before the hub has sent its result.
      return {HubPeer::Call(inv.target, args), HubPeer::Completion(inv.invocationId)};
    });
  }

  void ConnectChat() {
    nm->ConnectChat("localhost", peer->port());
    // ChatReconnectingCheck gives true once the connection is up, so the cases use it as the sign
    // that they may go on.
    ASSERT_TRUE(nettest::PumpUntil([&] { return nm->ChatReconnectingCheck(); }));
    nm->GetChatRequestAction();
  }

  std::vector<std::string> Targets() {
    std::vector<std::string> t;
    for (const auto& i : peer->Invocations()) t.push_back(i.target);
    return t;
  }
  // Counts over the peer's whole life and not per session: after two reconnections the
  // authentications add up to 3.
  size_t Count(const std::string& target) {
    size_t n = 0;
    for (const auto& i : peer->Invocations()) n += i.target == target;
    return n;
  }

  // Engine time runs only while no invocation is out, so what the service
  // does in a span of engine time does not hang on the machine's speed.
  // Returns the engine times at which `target` was invoked.
  std::vector<float> RunEngine(float seconds, const std::string& target = "AuthWithBlockList", float dt = 0.5f) {
    std::vector<float> at;
    const float end = engine::Time::time() + seconds;
    while (engine::Time::time() < end) {
      engine::Engine::Tick(dt);
      const float now = engine::Time::time();
      EXPECT_TRUE(nettest::PumpUntil([&] { return nm->_chatClient().PendingInvocations() == 0; }));
      // The list starts empty while Count covers the peer's whole life, so invocations from before
      // this run are included, stamped with the time of its first tick. A case that runs the
      // engine twice must skip those entries.
      for (size_t n = Count(target); at.size() < n;) at.push_back(now);
    }
    return at;
  }

  ChatFakeState state;
  ChatFakeModels models;
  NetworkManager* nm = nullptr;
  nettest::Driver* driver = nullptr;
  vorn::test::KeyAndCert ca;
  std::unique_ptr<HubPeer> peer;
  std::vector<rx::Disposable> subs;
  std::vector<std::pair<eChatType, bool>> chatEvents;
};

TEST_F(ChatServiceTest, AuthenticatesASecondLaterKeepsTheFirstBlockedNameAndEntersChannelsInOrder) {
  models.party = 33;
  models.guild = 44;
  // Uid 5 comes twice; the name that came first has to stay.
  Answer({}, R"([{"u":5,"f":"first"},{"u":5,"f":"second"},{"u":6,"f":"other"}])");
  ConnectChat();
  nm->RequestChatAuth();
  for (int i = 0; i < 8; ++i) engine::Engine::Tick(0.1f);  // under a second of engine time
  // Gives an invocation sent too early real time to reach the hub, so that the empty list below
  // means something.
  nettest::PumpFor(50ms);
  EXPECT_TRUE(peer->Invocations().empty());
  // Here the engine clock has to move on, in steps of 0.1 s, for the one-second wait to end.
  ASSERT_TRUE(nettest::PumpUntil([&] { return Count("EnterGuild") == 1; }, 0.1f));
  EXPECT_EQ(Targets(), (std::vector<std::string>{"AuthWithBlockList", "EnterTerrain", "EnterWorld", "EnterParty",
                                                  "EnterGuild"}));
  const auto inv = peer->Invocations();
  // "AQID" is the Base64 form of the token bytes 1, 2, 3 from SetUp; the world id and the family
  // name follow.
  EXPECT_EQ(inv[0].argumentsJson, R"(["AQID",7,"Fam"])");
  EXPECT_EQ(inv[1].argumentsJson, "[4101]");
  EXPECT_EQ(inv[3].argumentsJson, "[33]");
  EXPECT_EQ(inv[4].argumentsJson, "[44]");
  EXPECT_TRUE(nm->IsChatAuthSuccess());
  std::vector<std::pair<uint64_t, std::string>> blocked;
  for (const auto& [uid, name] : state.log._blockUsers) blocked.emplace_back(uid, name);
  EXPECT_EQ(blocked, (std::vector<std::pair<uint64_t, std::string>>{{5, "first"}, {6, "other"}}));
}

TEST_F(ChatServiceTest, LogsHoldNeitherThePlantedTokenNorItsBase64) {
  const std::string planted = "PLANTED-web-token-7f3a";
  nm->SetChatTokenForTests(std::vector<uint8_t>(planted.begin(), planted.end()));
  // The client's log lines are switched on; with them off, the absence checked below would prove
  // nothing.
  VORN::MyDebug::SetVisible(true);
  engine::LogCapture logs;
  // Result 1 makes the service ask again, so the captured log covers a refusal and a second try as
  // well.
  Answer({{"AuthWithBlockList", "1"}});
  ConnectChat();
  nm->RequestChatAuth();
  ASSERT_TRUE(nettest::PumpUntil([&] { return Count("AuthWithBlockList") >= 2; }, 0.5f));
  VORN::MyDebug::SetVisible(false);
  const std::string base64 = runtime::ToBase64(std::vector<uint8_t>(planted.begin(), planted.end()));
  // Shows that the token did go out in exactly this form, so the searches below look for the right
  // text.
  EXPECT_NE(peer->Invocations()[0].argumentsJson.find(base64), std::string::npos);
  EXPECT_TRUE(logs.Contains("RequestChatAuth // TokenCount : 22"));
  EXPECT_FALSE(logs.Contains(planted));
  EXPECT_FALSE(logs.Contains(base64));
  // Twelve Base64 characters encode the first 9 bytes, so a shortened token in the log is caught
  // too.
  EXPECT_FALSE(logs.Contains(base64.substr(0, 12)));
}

TEST_F(ChatServiceTest, AuthenticationResultsAreIgnoredReconnectedOrAskedAgainWithBackOff) {
  struct Case {
    const char* result;
    size_t expectedAuths;  // within 200 s of engine time
    size_t expectedSessions;
  };
  // Any other refusal: asked after 1 s, then 2, 4, 8, 16 s and every 30 s, with no end.
  for (const Case& c : {Case{"759", 1, 1}, Case{"760", 1, 1}, Case{"761", 1, 1}, Case{"60015", 1, 1},
                        Case{"764", 1, 2}, Case{"1", 10, 1}}) {
    SCOPED_TRACE(c.result);
    // Each result needs a new peer, whose counts start at 0, and a manager with no back-off
    // running. The first TearDown undoes the SetUp the test framework has already done.
    TearDown();
    SetUp();
    Answer({{"AuthWithBlockList", c.result}});
    ConnectChat();
    float last = engine::Time::time();
    nm->RequestChatAuth();
    const auto at = RunEngine(200);
    ASSERT_EQ(at.size(), c.expectedAuths);
    // Added up, the tries fall at 1, 3, 7, 15, 31, 61, 91, 121, 151 and 181 s. The next would come
    // at 211 s, hence ten within the 200 s run.
    const float waits[] = {1, 2, 4, 8, 16, 30, 30, 30, 30, 30};
    for (size_t i = 0; i < at.size(); ++i) {
      // RunEngine moves in steps of 0.5 s, so a try can be seen up to one step off; 0.51 allows
      // for that and for float rounding.
      EXPECT_NEAR(at[i] - last, waits[i], 0.51f) << "try " << i;
      last = at[i];
    }
    ASSERT_TRUE(nettest::PumpUntil([&] { return peer->Sessions() == c.expectedSessions; }));
    EXPECT_FALSE(nm->IsChatAuthSuccess());
    EXPECT_EQ(Count("EnterWorld"), 0u);
  }
  // Still the peer of the last result, 1: even after some more real time, its refusals must not
  // have caused a reconnection.
  nettest::PumpFor(50ms);
  EXPECT_EQ(peer->Sessions(), 1u);
}

TEST_F(ChatServiceTest, ARefusedAuthenticationIsAskedUntilASuccessAndANewRequestBacksOffAfresh) {
  // The first four refused, the fifth accepted, then refusals again.
  auto auths = std::make_shared<int>(0);
  // The counter is shared because the peer keeps the script and calls it long after this
  // statement.
  peer->SetScript([auths](const HubInvocation& inv) -> std::vector<std::string> {
    std::string args = "[0]";
    if (inv.target == "AuthWithBlockList") args = ++*auths == 5 ? R"([0,""])" : R"([1,""])";
    if (inv.target == "EnterWorld") args = "[0,1]";
    return {HubPeer::Call(inv.target, args), HubPeer::Completion(inv.invocationId)};
  });
  ConnectChat();
  nm->RequestChatAuth();
  // The tries fall at 1, 3, 7, 15 and 31 s, so 40 s holds the accepted fifth one.
  auto at = RunEngine(40);
  ASSERT_EQ(at.size(), 5u);
  EXPECT_NEAR(at[4] - at[3], 16.0f, 0.51f);
  EXPECT_TRUE(nm->IsChatAuthSuccess());
  EXPECT_EQ(Count("EnterWorld"), 1u);
  // Another try would have come 30 s after the fifth, well inside these 60 s.
  RunEngine(60);
  EXPECT_EQ(Count("AuthWithBlockList"), 5u) << "a success ends the asking";

  nm->RequestChatAuth();
  at = RunEngine(4);
  // Seven in all: the five from before, which this run stamps with its first tick, and the new
  // request's tries after 1 s and 3 s. Its third would come at 7 s, after the run has ended.
  ASSERT_EQ(at.size(), 7u);
  EXPECT_NEAR(at[6] - at[5], 2.0f, 0.51f) << "the back-off starts afresh";
  // The new request has cleared the earlier success, and its refusals leave it cleared.
  EXPECT_FALSE(nm->IsChatAuthSuccess());
}

TEST_F(ChatServiceTest, RefusedChannelsAreRetriedButNotThePartyNorOneAlreadyEntered) {
  models.party = 33;
  // The same result, 763, is retried for the world and not for the party. For the terrain, 762
  // counts as done.
  Answer({{"EnterWorld", "763"}, {"EnterParty", "763"}, {"EnterTerrain", "762"}});
  ConnectChat();
  nm->RequestChatAuth();
  // Tried after 1, 2, 4, 8 and 16 s, then given up.
  const auto at = RunEngine(70, "EnterWorld");
  // The waits named above add up to 31 s. The run goes on to 70 s so that a try beyond the limit
  // would show.
  EXPECT_EQ(at.size(), static_cast<size_t>(NetworkManager::CHAT_MAX_TRIES));
  EXPECT_EQ(Count("EnterParty"), 1u);
  EXPECT_EQ(Count("EnterTerrain"), 1u);  // already entered
}

TEST_F(ChatServiceTest, AnotherMembersEnterDoesNotAnswerThePlayersSoTheirOwnRefusalIsRetried) {
  models.guild = 44;
  auto enters = std::make_shared<int>(0);
  peer->SetScript([enters](const HubInvocation& inv) -> std::vector<std::string> {
    const std::string me = std::to_string(kFamilyUid);
    std::string args = "[0]";
    if (inv.target == "AuthWithBlockList") args = R"([0,""])";
    if (inv.target == "EnterWorld") args = "[0,1]";
    if (inv.target == "EnterGuild") {
      // The first time another member enters just before the player is refused.
      if (++*enters == 1) {
        // Both calls go out in one push: uid 77 enters, then the player is refused. If the service
        // took the first for its own answer, it would stop there and EnterGuild would be invoked
        // once, not twice.
        return {HubPeer::Call("EnterGuild", R"([0,77,"Other"])") + HubPeer::Call("EnterGuild", "[763," + me + R"(,"Fam"])"),
                HubPeer::Completion(inv.invocationId)};
      }
      args = "[0," + me + R"(,"Fam"])";
    }
    return {HubPeer::Call(inv.target, args), HubPeer::Completion(inv.invocationId)};
  });
  ConnectChat();
  nm->RequestChatAuth();
  const auto at = RunEngine(10, "EnterGuild");
  ASSERT_EQ(at.size(), 2u);
  // The first retry comes one second after the refusal, and it asks for the same guild again.
  EXPECT_NEAR(at[1] - at[0], 1.0f, 0.51f);
  EXPECT_EQ(peer->Invocations().back().argumentsJson, "[44]");
}

TEST_F(ChatServiceTest, EachAutomaticReconnectionAuthenticatesAgainAndReentersTheChannels) {
  Answer({});
  ConnectChat();
  nm->RequestChatAuth();
  // Two seconds cover the one-second wait before authentication and the channel entries that
  // follow it.
  RunEngine(2);
  ASSERT_EQ(Count("AuthWithBlockList"), 1u);
  ASSERT_EQ(Count("EnterWorld"), 1u);
  // The one re-authentication a reconnection may queue is free again once it ran.
  for (size_t n = 2; n <= 3; ++n) {
    SCOPED_TRACE(n);
    peer->DropAll();
    ASSERT_TRUE(nettest::PumpUntil([&] { return peer->Sessions() == n && nm->ChatReconnectingCheck(); }));
    // The connection says it is back before its notice has crossed to the
    // main thread, which may take any real time: engine time runs only once
    // the new authentication has started (it waits on engine time).
    ASSERT_TRUE(nettest::PumpUntil([&] { return !nm->IsChatAuthSuccess(); }));
    // The success flag was cleared when the new authentication started, so the check after this
    // run cannot pass on the old session's success.
    RunEngine(4);
    EXPECT_EQ(Count("AuthWithBlockList"), n);
    EXPECT_EQ(Count("EnterWorld"), n);
    EXPECT_TRUE(nm->IsChatAuthSuccess());
  }
}

TEST_F(ChatServiceTest, AMapChangeLeavesTheTerrainForInstancesAndChangesItOtherwise) {
  auto* maps = VORN::TableManager::mapBasicTable();
  ASSERT_NE(maps, nullptr);
  // Two instance maps of different kinds and one field map. Index 9999 is left out on purpose: a
  // map without a row is treated as an ordinary terrain change.
  const std::string rows = R"([{"MAP_INDEX":5001,"AREA_TYPE":"INSTANCE_PVP"},{"MAP_INDEX":5002,"AREA_TYPE":"INSTANCE_PVE"},
                              {"MAP_INDEX":4102,"AREA_TYPE":"ZONE_FIELD"}])";
  engine::TextAsset text("test", std::vector<uint8_t>(rows.begin(), rows.end()));
  ASSERT_TRUE(maps->Parse(&text)) << maps->ExceptionMessage();
  Answer({});
  ConnectChat();
  nm->ChangeTerrainChat(4102);  // not authenticated yet: nothing
  nm->RequestChatAuth();
  ASSERT_TRUE(nettest::PumpUntil([&] { return Count("EnterWorld") == 1; }, 0.1f));
  // Taken once the world has been entered, so that the automatic entries stay out of the
  // comparison below.
  const size_t before = peer->Invocations().size();
  for (int64_t map : {5001, 5002, 4102, 9999}) nm->ChangeTerrainChat(map);
  // The changes reach the hub asynchronously; reading the list before all four have arrived would
  // compare an incomplete one.
  ASSERT_TRUE(peer->WaitInvocations(before + 4));
  auto inv = peer->Invocations();
  std::vector<std::string> got;
  for (size_t i = before; i < inv.size(); ++i) got.push_back(inv[i].target + inv[i].argumentsJson);
  EXPECT_EQ(got, (std::vector<std::string>{"ExitTerrain[]", "ExitTerrain[]", "ChangeTerrain[4102]",
                                          "ChangeTerrain[9999]"}));
}

// Where the client shows a chat failure until the chat window is built: the
// message panel.
class ChatServiceMessages : public VORN::PopupServices {
 public:
  // Keeps the text instead of showing a panel, so that a case can count the messages the player
  // would have seen.
  void OpenMessagePanel(const std::string& text, std::optional<bool>) override { shown.push_back(text); }
  std::vector<std::string> shown;
};

// Without a connection (never made, reconnecting) the player's line fails
// before the call returns and the player is asked to try again; the
// service's own authentication and channels stop instead of asking again
// into nothing.
TEST_F(ChatServiceTest, WithoutAConnectionLinesFailAtOnceAndTheServiceAsksNothingAgain) {
  auto messages = std::make_shared<ChatServiceMessages>();
  VORN::Utils::SetPopupServices(messages);
  // Puts the global popup services back when the test ends, even if an assertion returns early;
  // the fixture's TearDown does not do it.
  struct Restore {
    ~Restore() { VORN::Utils::SetPopupServices(nullptr); }
  } restore;
  VORN::MyDebug::SetVisible(true);
  // The same guard for log visibility, which would otherwise stay on for later tests.
  struct Quiet {
    ~Quiet() { VORN::MyDebug::SetVisible(false); }
  } quiet;
  engine::LogCapture logs;
  std::vector<eNetResultType> answers;
  const auto keep = [&answers](eNetResultType r) { answers.push_back(r); };

  nm->GetChatRequestAction();
  nm->SendChatWorld("early", keep);
  // Nothing has been pumped since the send, so the answer must have come from inside the call.
  ASSERT_EQ(answers, std::vector<eNetResultType>{eNetResultType::NOT_CONNECTED});
  EXPECT_EQ(messages->shown.size(), 1u);
  nm->RequestChatAuth();
  nm->EnterChatType(VORN::eNetChatType::WORLD, 0, 0);
  // Long enough for a back-off of 1, 2, 4, 8 and 16 s to show itself, had the service gone on
  // asking.
  RunEngine(40);
  EXPECT_EQ(logs.Count(engine::LogType::Log, "Chat Auth Result : NOT_CONNECTED"), 1u) << "asked once";
  EXPECT_EQ(logs.Count(engine::LogType::Log, "Chat EnterWorld not sent: the hub is not connected"), 1u);
  EXPECT_EQ(logs.Count(engine::LogType::Log, "ChatRecv Result: NOT_CONNECTED"), 0u) << "not asked again";

  Answer({});
  ConnectChat();
  // Must come before the drop: the first reconnect delay is 0 ms, so a hub that still accepted
  // could have the client back before the lines are sent.
  peer->SetRefuse(true);
  peer->DropAll();
  ASSERT_TRUE(nettest::PumpUntil([&] { return nm->_chatClient().IsReconnecting(); }));
  nm->SendChatWorld("late", keep);
  nm->SendChatWhisper(5, "late", keep);
  // The early line and the two late ones, each answered before its call returned.
  EXPECT_EQ(answers, std::vector<eNetResultType>(3, eNetResultType::NOT_CONNECTED));
  EXPECT_EQ(messages->shown.size(), 3u);
  // Time for a second answer to the same line to turn up, if there were one.
  nettest::PumpFor(50ms);
  EXPECT_EQ(answers.size(), 3u) << "each answered once";
  // The lines sent while reconnecting are not kept for later either: the hub saw no invocation at
  // all.
  EXPECT_TRUE(peer->Invocations().empty());
}

TEST_F(ChatServiceTest, HubLinesFillTheLogEscapedAndRaiseTheirEventAFrameLater) {
  Answer({});
  ConnectChat();
  state.log._blockUsers.Set(66, std::string("blocked"));
  // The hub's answer to the player's own whisper carries the player's uid:
  // the chat window wrote that line already.
  const std::string own = "[0," + std::to_string(kFamilyUid) + R"(,"Me","sent"])";
  // Four calls go out and three events are expected, because the player's own whisper raises none.
  peer->Push(HubPeer::Call("ChatWhisperByName", own) +
             HubPeer::Call("ChatWhisper", R"([0,55,"W<b>","psst <color=red>x"])") +
             HubPeer::Call("ChatWorld", R"([0,66,"Spam","buy"])") + HubPeer::Call("ChatGuild", R"([0,77,"G","hi"])"));
  // The events come a frame after the lines, so once all three are here the log is filled.
  ASSERT_TRUE(nettest::PumpUntil([&] { return chatEvents.size() == 3; }));
  const auto& whispers = state.log._chatTypeLog[eChatType::WHISPER];
  ASSERT_EQ(whispers.size(), 1u);
  // A zero-width space, E2 80 8B in UTF-8, is put after each "<" so that the text can no longer
  // act as markup. The literal is split because the b would otherwise be read as another hex digit
  // of \x8B.
  EXPECT_EQ(whispers[0]._name, "W<\xE2\x80\x8B" "b>");
  EXPECT_EQ(whispers[0]._message.value_or(""), "psst <\xE2\x80\x8B" "color=red>x");
  EXPECT_TRUE(state.log._chatTypeLog[eChatType::WORLD].empty());  // blocked
  // The block hides the line, but the sender's name is still remembered.
  EXPECT_EQ(state.log._chatUserData.at(66), "Spam");
  // The whisper and the guild line; the blocked world line is left out here as well.
  EXPECT_EQ(state.log._chatTypeLog[eChatType::ALL].size(), 2u);
  // Only a whisper shows the red dot; the blocked line still raises its event.
  EXPECT_EQ(chatEvents, (std::vector<std::pair<eChatType, bool>>{
                            {eChatType::WHISPER, true}, {eChatType::WORLD, false}, {eChatType::GUILD, false}}));
}

TEST_F(ChatServiceTest, ALaterConnectWithALiveConnectionClosesItFirstThenWaitsTwoSeconds) {
  Answer({});
  ConnectChat();
  EXPECT_EQ(peer->Sessions(), 1u);
  nm->ConnectChat("localhost", peer->port());
  // Sessions counts each session ever made, so it rises to 2 although the first one is closed.
  ASSERT_TRUE(nettest::PumpUntil([&] { return peer->Sessions() == 2 && nm->ChatReconnectingCheck(); }));
  // Of the two sessions one must remain open, which shows that the earlier one was closed and not
  // just replaced.
  EXPECT_TRUE(peer->WaitOpenSessions(1));
}

}  // namespace

namespace {

using VORN::eSystemChatType;

// One party with one known member, uid 11, whose name contains markup so that the escaping shows.
// For other uids there is no name, which the service takes as not being a member.
struct SystemChatModels : VORN::INetChatModels {
  uint64_t PartyId() const override { return 1; }
  uint64_t GuildUid() const override { return 0; }
  std::optional<std::string> PartyMemberName(uint64_t uid) const override {
    if (uid == 11) return "Mate<i>";
    return std::nullopt;
  }
};

class SystemChatTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    NetworkManager::ResetInstance();
    nm = &NetworkManager::inst();
    VORN::NetServices services;
    services.chatModels = &models;
    nm->SetServices(services);
    // No driver is passed: the system lines are written within the call, so these cases tick no
    // engine and connect to no hub.
    nm->Initialize(&state, nullptr);
    auto* items = VORN::TableManager::itemBasicTable();
    ASSERT_NE(items, nullptr);
    const std::string rows = R"([{"ITEM_INDEX":1000,"ITEM_GRADE_TYPE":"MAGIC","ITEM_NAME_STRKEY":"N1"},
                                {"ITEM_INDEX":-1000,"ITEM_GRADE_TYPE":"EPIC","ITEM_NAME_STRKEY":"N2"},
                                {"ITEM_INDEX":2000,"ITEM_GRADE_TYPE":"MYTHIC","ITEM_NAME_STRKEY":"N3"}])";
    engine::TextAsset text("test", std::vector<uint8_t>(rows.begin(), rows.end()));
    ASSERT_TRUE(items->Parse(&text)) << items->ExceptionMessage();
  }
  void TearDown() override {
    NetworkManager::ResetInstance();
    VORN::TableManager::ResetForTests();
    engine::Engine::Reset();
  }
  // Indexing creates the list if it is missing, so the size can be asked right after a Reset. The
  // list belongs to the map that Reset empties, so call this again instead of keeping the
  // reference.
  const std::deque<VORN::sChatPrintInfo>& System() { return state.log._chatTypeLog[eChatType::SYSTEM]; }

  ChatFakeState state;
  SystemChatModels models;
  NetworkManager* nm = nullptr;
};

TEST_F(SystemChatTest, ItemLinesSkipNonItemsAndBecomeEpicOrSeveral) {
  struct Case {
    int64_t index, count;
    bool line;
    eSystemChatType system;
    const char* message;  // the key itself: no texts are loaded
  };
  // 999, -999 and 3000 have no row and add no line. The epic row replaces the requested message
  // and is the one case that leaves a system type on the line; a count of 2 selects the message
  // for several.
  const Case cases[] = {
      {999, 1, false, eSystemChatType::NONE, ""},
      {-999, 1, false, eSystemChatType::NONE, ""},
      {1000, 1, true, eSystemChatType::NONE, "MSG_ITEM_GET"},
      {-1000, 1, true, eSystemChatType::MSG_EPIC_ITEM_GET, "MSG_EPIC_ITEM_GET"},
      {2000, 2, true, eSystemChatType::NONE, "MSG_ITEM_GET_SEVERAL"},
      {3000, 1, false, eSystemChatType::NONE, ""},  // not in the item table
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    // Without this the size check would count the lines of earlier cases.
    state.log.Reset();
    nm->SystemChatItem(eSystemChatType::MSG_ITEM_GET, c.index, c.count, 0);
    ASSERT_EQ(System().size(), c.line ? 1u : 0u);
    if (!c.line) continue;
    EXPECT_EQ(System()[0]._systemType, c.system);
    EXPECT_EQ(System()[0]._message.value_or(""), c.message);
    EXPECT_EQ(System()[0]._itemIndex, c.index);
    EXPECT_EQ(System()[0]._name, "Fam");
  }
}

// A currency gained says its count; an index the item table lacks says
// nothing, rather than naming a missing row.
TEST_F(SystemChatTest, CurrencyLinesSayTheCountAndSkipUnknownIndexes) {
  const struct {
    int64_t index, count;
    bool line;
  } cases[] = {{1000, 3, true}, {3000, 5, false}, {-1000, 1, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    state.log.Reset();
    nm->SystemChatCurrency(c.index, c.count);
    ASSERT_EQ(System().size(), c.line ? 1u : 0u);
    if (!c.line) continue;
    // Unlike SystemChatItem, a count of 1 gives this message too, and so does the epic row -1000.
    EXPECT_EQ(System()[0]._message.value_or(""), "MSG_ITEM_GET_SEVERAL");
    EXPECT_EQ(System()[0]._itemIndex, c.index);
    EXPECT_EQ(System()[0]._name, "Fam");
  }
}

TEST_F(SystemChatTest, ItemNamesTakeTheGradeColourInUpperCaseHex) {
  auto* strings = VORN::TableManager::stringTable();
  ASSERT_NE(strings, nullptr);
  // Each language column holds the same text, so the result does not depend on the language in
  // use.
  std::string rows = R"([{"STRKEY":"MSG_ITEM_GET","KO_KR":"got {0}","EN_US":"got {0}","ID_ID":"got {0}","JA_JP":"got {0}","ZH_TW":"got {0}"},
                        {"STRKEY":"N1","KO_KR":"Axe","EN_US":"Axe","ID_ID":"Axe","JA_JP":"Axe","ZH_TW":"Axe"}])";
  engine::TextAsset text("test", std::vector<uint8_t>(rows.begin(), rows.end()));
  ASSERT_TRUE(strings->Parse(&text)) << strings->ExceptionMessage();
  nm->SystemChatItem(eSystemChatType::MSG_ITEM_GET, 1000, 1, 0);
  ASSERT_EQ(System().size(), 1u);
  // The item's row leads to N1 and so to "Axe"; its MAGIC grade supplies the colour, and the
  // coloured name then takes the place of {0}.
  EXPECT_EQ(System()[0]._message.value_or(""), "got <color=#69AF50>Axe</color>");
}

TEST_F(SystemChatTest, PartyLinesByLeaveTypeAndOnlyForMembers) {
  struct Case {
    eSystemChatType type;
    VORN::eNetLeaveType leave;
    const char* message;  // empty: no line
  };
  using L = VORN::eNetLeaveType;
  // The leave type matters for MSG_PARTY_LEAVE alone: SELF is a leave, DEPORT and INSTANCE are a
  // ban, SYSTEM and NONE say nothing. The other two messages appear even with NONE.
  const Case cases[] = {
      {eSystemChatType::MSG_PARTY_LEAVE, L::SELF, "MSG_PARTY_LEAVE"},
      {eSystemChatType::MSG_PARTY_LEAVE, L::DEPORT, "MSG_PARTY_BAN"},
      {eSystemChatType::MSG_PARTY_LEAVE, L::INSTANCE, "MSG_PARTY_BAN"},
      {eSystemChatType::MSG_PARTY_LEAVE, L::SYSTEM, ""},
      {eSystemChatType::MSG_PARTY_LEAVE, L::NONE, ""},
      {eSystemChatType::MSG_PARTY_ACCEPT, L::NONE, "MSG_PARTY_ACCEPT"},
      {eSystemChatType::MSG_PARTY_LEADER_CHANGE, L::NONE, "MSG_PARTY_LEADER_CHANGE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    state.log.Reset();
    nm->SystemChatParty(c.type, 11, c.leave);
    ASSERT_EQ(System().size(), *c.message ? 1u : 0u);
    if (!*c.message) continue;
    EXPECT_EQ(System()[0]._message.value_or(""), c.message);
    EXPECT_EQ(System()[0]._systemType, c.type);
    // The member's name is escaped like a hub line's. This literal needs no split, since i is not
    // a hex digit.
    EXPECT_EQ(System()[0]._name, "Mate<\xE2\x80\x8Bi>");
  }
  state.log.Reset();
  nm->SystemChatParty(eSystemChatType::MSG_PARTY_ACCEPT, 12, L::NONE);  // not a member
  EXPECT_TRUE(System().empty());
}

// Event monster summons: a system line per outcome the client knows, with the
// family name escaped; other outcomes and unknown monsters add nothing.
TEST_F(SystemChatTest, EventSummonsByOutcomeAndOnlyForKnownMonsters) {
  auto* strings = VORN::TableManager::stringTable();
  auto* monsters = VORN::TableManager::monsterBasicTable();
  ASSERT_NE(strings, nullptr);
  ASSERT_NE(monsters, nullptr);
  // The texts are read from the ID_ID column, the only one filled. The failure text uses {1}
  // before {0}, so swapped arguments would show: 0 is the family and 1 the monster.
  const std::string stringRows = R"([
    {"STRKEY":"MSG_EVENT_SUMMON_SUCCESS","ID_ID":"{0} beat {1}"},{"STRKEY":"MSG_EVENT_SUMMON_FAIL","ID_ID":"{1} left {0}"},
    {"STRKEY":"M1","ID_ID":"Ogre"}])";
  engine::TextAsset stringText("test", std::vector<uint8_t>(stringRows.begin(), stringRows.end()));
  ASSERT_TRUE(strings->Parse(&stringText)) << strings->ExceptionMessage();
  const std::string monsterRows = R"([{"MONSTER_INDEX":77,"MONSTER_NAME_STRKEY":"M1"}])";
  engine::TextAsset monsterText("test", std::vector<uint8_t>(monsterRows.begin(), monsterRows.end()));
  ASSERT_TRUE(monsters->Parse(&monsterText)) << monsters->ExceptionMessage();
  struct Case {
    uint8_t outcome;
    int64_t monster;
    const char* line;  // empty: none
  };
  // Outcome 2 has no message, and monster 78 has no row; each is enough on its own to leave the
  // log empty.
  const Case cases[] = {
      {static_cast<uint8_t>(VORN::eNetEventSummon::MURDERED), 77, "Fam<\xE2\x80\x8B" "b> beat Ogre"},
      {static_cast<uint8_t>(VORN::eNetEventSummon::TIMEOUT), 77, "Ogre left Fam<\xE2\x80\x8B" "b>"},
      {2, 77, ""},
      {0, 78, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    state.log.Reset();
    nm->OnNtfyEventSummon(c.outcome, c.monster, "Fam<b>");
    ASSERT_EQ(System().size(), *c.line ? 1u : 0u);
    if (*c.line) { EXPECT_EQ(System()[0]._message.value_or(""), c.line); }
  }
}

}  // namespace
