// The chat hub client against the loopback hub over real TLS.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <future>
#include <memory>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "net/chat/HubConnection.h"
#include "net/chat/HubProtocol.h"
#include "net/chat/NetWSChatClient.h"
#include "net/handlers/PushNull.h"
#include "shell/MainThreadManager.h"
#include "tests/fixtures/peers/HubPeer.h"
#include "tests/fixtures/peers/OpenSslServer.h"

namespace {

using namespace std::chrono_literals;
using VORN::eNetResultType;
using VORN::NetPacket::MsgData;
using VORN::NetPacket::NetWSChatClient;
using VORN::NetPacket::C2CH::eNetRecvPID;
using vorn::test::HubPeer;

constexpr uint64_t kMe = 9007199254740000ULL;

struct HubHandlerLog : VORN::TcpClientNtfyNull {
  std::vector<std::string> calls;
  void OnNtfyWorld(uint64_t u, const std::string& f, const std::string& m) override {
    calls.push_back("World " + std::to_string(u) + " " + f + " " + m);
  }
  void OnNtfyWhisper(uint64_t u, const std::string& f, const std::string& m) override {
    calls.push_back("Whisper " + std::to_string(u) + " " + f + " " + m);
  }
  void OnNtfyNotice(uint8_t t, const std::string& j) override { calls.push_back("Notice " + std::to_string(t) + " " + j); }
  void OnNtfyAuctionSold(uint64_t u) override { calls.push_back("Sold " + std::to_string(u)); }
  void OnNtfyChangeFamilyName(uint64_t u, const std::string& o, const std::string& n) override {
    calls.push_back("Rename " + std::to_string(u) + " " + o + " " + n);
  }
  void OnNtfyEventSummon(uint8_t k, int64_t m, const std::string& f) override {
    calls.push_back("Summon " + std::to_string(k) + " " + std::to_string(m) + " " + f);
  }
};

class HubClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ca = vorn::test::MakeCertificateAuthority("hub test CA");
    peer = std::make_unique<HubPeer>(vorn::test::MakeServerCertificate(ca));
    settings.invokeTimeout = 10s;
    settings.hub.extraCaPem = {ca.certPem};
    settings.hub.stepTimeout = 3s;
    settings.hub.reconnectDelays = {0ms, 20ms, 40ms, 60ms};
    settings.now = [this] { return std::chrono::steady_clock::time_point(virtualNow.load() * 1ms); };
    client.SetSettings(settings);
    client.SetNetworkManager(&handler);
    client.SetFamilyUid(kMe);
    client.SetReauthenticate([count = reauth] { ++*count; });
    client.SetClientLog([this](const std::string& k, const std::string& t, const std::string&) {
      clientLogs.push_back(k + " " + t);
    });
  }

  // The hub refused nothing the client did.
  void TearDown() override {
    if (peer) { EXPECT_EQ(peer->Refusals(), std::vector<std::string>{}); }
  }

  bool ListenUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      client.Listen();
      if (done()) return true;
      std::this_thread::sleep_for(1ms);
    }
    return done();
  }

  void ConnectUp(const std::string& host = "localhost") {
    client.Connect(host, peer->port(), [this] { ++connected; },
                   [this](int32_t code, const std::string& text) { closes.push_back({code, text}); });
    ASSERT_TRUE(ListenUntil([&] { return connected > 0 && peer->OpenSessions() == 1; }));
  }

  NetWSChatClient::Action Keep(std::vector<MsgData>& into) {
    return [&into](const MsgData& m) { into.push_back(m); };
  }

  // Waits on the peer while the client keeps being served, as a frame loop would.
  bool SeenInvocations(size_t n) {
    return ListenUntil([&] { return peer->Invocations().size() >= n; });
  }

  // Where actions write: it outlives the client, whose actions may still run
  // when a test ends early.
  std::vector<MsgData>& Results() { return results.emplace_back(); }

  vorn::test::KeyAndCert ca;
  std::unique_ptr<HubPeer> peer;
  HubHandlerLog handler;
  NetWSChatClient::Settings settings;
  std::atomic<int64_t> virtualNow{1000};
  int connected = 0;
  // The re-authentication waits on the process-wide main-thread queue, which
  // may run it after this fixture is gone.
  std::shared_ptr<std::atomic<int>> reauth = std::make_shared<std::atomic<int>>(0);
  std::vector<std::pair<int32_t, std::string>> closes;
  std::vector<std::string> clientLogs;
  std::deque<std::vector<MsgData>> results;
  NetWSChatClient client;  // last, so it goes first
};

TEST_F(HubClientTest, AuthenticatesWithTheBase64TokenAndTheFirstAnswerRunsTheActionOnce) {
  peer->SetScript([](const vorn::test::HubInvocation& inv) -> std::vector<std::string> {
    if (inv.target != "AuthWithBlockList") return {};
    return {HubPeer::Call("AuthWithBlockList", R"([0,"[{\"u\":5,\"f\":\"x\"}]"])") +
            HubPeer::Completion(inv.invocationId)};
  });
  ConnectUp();
  auto& got = Results();
  client.AuthWithBlockList({0xfb, 0xff, 0x00, 0x41}, 7, "Fam", Keep(got));
  ASSERT_TRUE(ListenUntil([&] { return !got.empty(); }));
  auto inv = peer->Invocations();
  ASSERT_EQ(inv.size(), 1u);
  EXPECT_EQ(inv[0].argumentsJson, R"(["+/8AQQ==",7,"Fam"])");
  EXPECT_EQ(got[0].PID, eNetRecvPID::AuthWithBlockList);
  EXPECT_EQ(got[0].eResultType, eNetResultType::SUCCESS);
  EXPECT_EQ(got[0].Text.value_or(""), R"([{"u":5,"f":"x"}])");
  // A second unsolicited answer finds no invocation waiting.
  peer->Push(HubPeer::Call("AuthWithBlockList", R"([0,"again"])"));
  std::this_thread::sleep_for(50ms);
  client.Listen();
  EXPECT_EQ(got.size(), 1u);
  EXPECT_EQ(client.PendingInvocations(), 0u);
}

TEST_F(HubClientTest, ServerCallsFillTheirRecordsAcrossSplitAndCoalescedFrames) {
  ConnectUp();
  struct Row {
    std::string target, args, expected;
  };
  const std::vector<Row> rows = {
      {"NtfyNotice", R"([3,"{\"a\":1}"])", R"(Notice 3 {"a":1})"},
      {"NtfyAuctionSold", "[18446744073709551615]", "Sold 18446744073709551615"},
      {"NtfyChangeFamilyName", R"([42,"Old","New"])", "Rename 42 Old New"},
      {"NtfyEventSummon", R"([2,-7,"Fam"])", "Summon 2 -7 Fam"},
      {"ChatWorld", R"([0,77,"Other","hi"])", "World 77 Other hi"},
      {"ChatWhisper", R"([0,78,"W","psst"])", "Whisper 78 W psst"},
  };
  std::string all;
  for (const auto& r : rows) all += HubPeer::Call(r.target, r.args);
  // Three records in the first frame, the fourth cut in two, then the rest.
  const size_t cut = all.find("NtfyEventSummon") + 5;
  peer->Push(all.substr(0, cut));
  peer->Push(all.substr(cut));
  ASSERT_TRUE(ListenUntil([&] { return handler.calls.size() >= rows.size(); }));
  for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(handler.calls[i], rows[i].expected) << rows[i].target;
}

TEST_F(HubClientTest, AnActionTakesOnlyThePlayersOwnCallOrAFailureForEveryMethodNamingAUser) {
  ConnectUp();
  const std::string me = std::to_string(kMe);
  struct Row {
    const char* method;
    std::function<void(NetWSChatClient&, NetWSChatClient::Action)> invoke;
    std::string other, own, refusal;  // argument lists of the server's calls
  };
  const std::vector<Row> rows = {
      {"ChatWorld", [](NetWSChatClient& c, NetWSChatClient::Action a) { c.ChatWorld("hi", std::move(a)); },
       R"([0,77,"Other","not mine"])", "[0," + me + R"(,"Me","hi"])", R"([763,0,null,null])"},
      {"ChatWhisper", [](NetWSChatClient& c, NetWSChatClient::Action a) { c.ChatWhisper(5, "psst", std::move(a)); },
       R"([0,78,"W","to me"])", "[0," + me + R"(,"Me","psst"])", R"([763,0,null,null])"},
      {"EnterGuild", [](NetWSChatClient& c, NetWSChatClient::Action a) { c.EnterGuild(44, std::move(a)); },
       R"([0,77,"Other"])", "[0," + me + R"(,"Me"])", R"([763,0,null])"},
      {"EnterParty", [](NetWSChatClient& c, NetWSChatClient::Action a) { c.EnterParty(33, std::move(a)); },
       R"([0,77,"Other"])", "[0," + me + R"(,"Me"])", R"([763,)" + me + R"(,"Me"])"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.method);
    auto& first = Results();
    auto& second = Results();
    const size_t seen = peer->Invocations().size();
    r.invoke(client, Keep(first));
    r.invoke(client, Keep(second));
    ASSERT_TRUE(SeenInvocations(seen + 2));
    // Another member's call first: it answers neither; the player's own
    // answers the first, a refusal (whoever it names) the second.
    peer->Push(HubPeer::Call(r.method, r.other) + HubPeer::Call(r.method, r.own) + HubPeer::Call(r.method, r.refusal));
    ASSERT_TRUE(ListenUntil([&] { return !second.empty(); }));
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].UserUid, kMe);
    EXPECT_EQ(first[0].eResultType, eNetResultType::SUCCESS);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].eResultType, eNetResultType::CHAT_USER_MAXIMUM);
    EXPECT_EQ(client.PendingInvocations(), 0u);
  }
  // Other players' lines and the player's own reach the handler; refusals do not.
  EXPECT_EQ(handler.calls, (std::vector<std::string>{"World 77 Other not mine", "World " + me + " Me hi",
                                                     "Whisper 78 W to me", "Whisper " + me + " Me psst"}));
}

TEST_F(HubClientTest, AnswersAndPushesShareOneStreamWithoutLossOrReorder) {
  // Scripted answers and pushes leave on one session at the same time, while
  // the client keeps sending: every record arrives once, in its own order.
  peer->SetScript([](const vorn::test::HubInvocation& inv) -> std::vector<std::string> {
    auto args = nlohmann::json::parse(inv.argumentsJson);
    return {HubPeer::Call("ChatWorld", "[0," + std::to_string(kMe) + R"(,"Me",)" + args[0].dump() + "]"),
            HubPeer::Completion(inv.invocationId)};
  });
  ConnectUp();
  constexpr int kEach = 60;
  auto& answered = Results();
  std::thread pusher([&] {
    for (int i = 0; i < kEach; ++i) peer->Push(HubPeer::Call("NtfyAuctionSold", "[" + std::to_string(i) + "]"));
  });
  for (int i = 0; i < kEach; ++i) client.ChatWorld(std::to_string(i), Keep(answered));
  pusher.join();
  ASSERT_TRUE(ListenUntil([&] { return answered.size() == kEach && handler.calls.size() == 2 * kEach; }));
  std::vector<std::string> sold, lines;
  for (const auto& c : handler.calls) (c.rfind("Sold", 0) == 0 ? sold : lines).push_back(c);
  for (int i = 0; i < kEach; ++i) {
    EXPECT_EQ(sold[i], "Sold " + std::to_string(i));
    EXPECT_EQ(lines[i], "World " + std::to_string(kMe) + " Me " + std::to_string(i));
    EXPECT_EQ(answered[i].Text.value_or(""), std::to_string(i));
  }
}

TEST_F(HubClientTest, ServedRecordsGoBackToThePoolSoLinesNeverMakeMoreThanOneBurstOfThem) {
  ConnectUp();
  constexpr size_t kBurst = 50;
  std::string frame;
  for (size_t i = 0; i < kBurst; ++i) frame += HubPeer::Call("ChatWorld", R"([0,77,"Other","line"])");
  auto burst = [&] {
    const size_t before = handler.calls.size();
    ASSERT_TRUE(peer->Push(frame));
    ASSERT_TRUE(ListenUntil([&] { return handler.calls.size() == before + kBurst; }));
  };
  // The pool grows to the most records ever waiting at once, one burst at
  // worst, and serves every line after that.
  for (int i = 0; i < 6; ++i) burst();
  EXPECT_GT(client.RecordsMade(), 0u);
  EXPECT_LE(client.RecordsMade(), kBurst);
}

TEST_F(HubClientTest, AnotherMembersExitIsNeverQueued) {
  ConnectUp();
  auto& got = Results();
  client.ExitGuild(Keep(got));
  ASSERT_TRUE(SeenInvocations(1));
  peer->Push(HubPeer::Call("ExitGuild", "[0,77]") + HubPeer::Call("ExitGuild", "[0," + std::to_string(kMe) + "]"));
  ASSERT_TRUE(ListenUntil([&] { return !got.empty(); }));
  EXPECT_EQ(got[0].UserUid, kMe);
}

// The client may send the moment it hears of the open, before the session's
// reader and writer have started: the record waits for the writer.
TEST_F(HubClientTest, ASendFromTheOpenOrReconnectedEventIsTaken) {
  using VORN::NetPacket::HubConnection;
  VORN::NetPacket::HubOptions options = settings.hub;
  options.host = "localhost";
  options.port = peer->port();
  std::atomic<int> refused{0};
  std::shared_ptr<HubConnection> conn;
  auto send = [&](const char* target) {
    if (!conn->Send(VORN::NetPacket::HubInvocationRecord("1", target, nlohmann::json::array()))) ++refused;
  };
  VORN::NetPacket::HubEvents events;
  events.onOpen = [&] { send("EnterWorld"); };
  events.onReconnected = [&] { send("EnterGuild"); };
  conn = HubConnection::Create(options, std::move(events));
  conn->Start();
  // No early return while the events can still reach these locals.
  EXPECT_TRUE(peer->WaitInvocations(1));
  peer->DropAll();
  EXPECT_TRUE(peer->WaitInvocations(2));
  const auto gone = conn->Gone();
  conn->Stop();
  conn.reset();
  EXPECT_EQ(gone.wait_for(5s), std::future_status::ready);
  EXPECT_EQ(refused.load(), 0);
  const auto seen = peer->Invocations();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].target, "EnterWorld");
  EXPECT_EQ(seen[1].target, "EnterGuild");
}

TEST_F(HubClientTest, HubPingsHoldAQuietConnectionAndSilenceLosesIt) {
  // Pings at a tenth of the time-out: a loaded machine's stalls stay well
  // inside it.
  settings.hub.serverTimeout = 1000ms;
  settings.hub.keepAlive = 100ms;
  client.SetSettings(settings);
  peer->SetPingInterval(100ms);
  ConnectUp();
  // Over two server time-outs with nothing from the hub but its pings.
  const auto quietEnd = std::chrono::steady_clock::now() + 2500ms;
  ListenUntil([&] { return std::chrono::steady_clock::now() >= quietEnd; });
  EXPECT_EQ(peer->Sessions(), 1u);
  EXPECT_TRUE(client.IsConnect());
  // The client's own pings feed the hub's idle timer while it sends nothing.
  EXPECT_GE(peer->PingsReceived(), 5u);
  EXPECT_TRUE(peer->Invocations().empty());

  // The client's pings do not keep it alive: a silent hub is a lost one.
  peer->SetPingInterval(0ms);
  ASSERT_TRUE(ListenUntil([&] { return peer->Sessions() >= 2 && client.IsConnect(); }));
  ASSERT_TRUE(ListenUntil([&] { return *reauth > 0 || VORN::MainThreadManager::PendingActionCount() > 0; }));
}

TEST_F(HubClientTest, UnansweredAndRefusedInvocationsFail) {
  peer->SetScript([](const vorn::test::HubInvocation& inv) -> std::vector<std::string> {
    if (inv.target == "BlockAdd") return {HubPeer::Completion(inv.invocationId, "hub method threw")};
    return {};  // never completed
  });
  ConnectUp();
  auto& silent = Results();
  auto& refused = Results();
  client.EnterWorld(Keep(silent));
  client.BlockAdd(5, Keep(refused));
  ASSERT_TRUE(ListenUntil([&] { return !refused.empty(); }));
  EXPECT_EQ(refused[0].eResultType, eNetResultType::FAIL);
  EXPECT_EQ(refused[0].PID, eNetRecvPID::BlockAdd);
  EXPECT_TRUE(silent.empty());
  virtualNow += 9999;
  client.Listen();
  EXPECT_TRUE(silent.empty());
  virtualNow += 1;
  client.Listen();
  ASSERT_EQ(silent.size(), 1u);
  EXPECT_EQ(silent[0].eResultType, eNetResultType::TIME_OUT);
}

TEST_F(HubClientTest, ADropReconnectsAndReauthenticatesThenGivesUp) {
  ConnectUp();
  auto& lost = Results();
  client.EnterWorld(Keep(lost));
  ASSERT_TRUE(SeenInvocations(1));
  peer->DropAll();
  ASSERT_TRUE(ListenUntil([&] { return *reauth > 0 || client.IsReconnecting(); }));
  // The invocation in flight fails with the loss.
  ASSERT_TRUE(ListenUntil([&] { return !lost.empty(); }));
  EXPECT_EQ(lost[0].eResultType, eNetResultType::FAIL);
  const size_t before = VORN::MainThreadManager::PendingActionCount();
  ASSERT_TRUE(ListenUntil([&] { return client.IsConnect(); }));
  ASSERT_TRUE(ListenUntil([&] { return VORN::MainThreadManager::PendingActionCount() > before; }));
  EXPECT_EQ(peer->Sessions(), 2u);
  EXPECT_FALSE(client.IsReconnecting());

  peer->SetRefuse(true);
  peer->DropAll();
  ASSERT_TRUE(ListenUntil([&] { return client.IsReconnecting(); }));
  // While the hub retries, a send goes nowhere and fails before the call returns.
  auto& none = Results();
  client.ChatWorld("late", Keep(none));
  ASSERT_EQ(none.size(), 1u);
  EXPECT_EQ(none[0].eResultType, eNetResultType::NOT_CONNECTED);
  ASSERT_TRUE(ListenUntil([&] { return !closes.empty(); }));
  EXPECT_FALSE(client.IsReconnecting());
  EXPECT_FALSE(client.IsConnect());
  EXPECT_TRUE(client.IsDisconnecting());
  EXPECT_NE(closes[0].first, 0);
  EXPECT_EQ(none.size(), 1u) << "answered once";
  EXPECT_EQ(peer->Invocations().size(), 1u);
}

// Never connected, disconnected, or given up after the reconnections: every
// operation's action runs inside the call with NOT_CONNECTED and its own
// reply id, and nothing reaches the hub.
TEST_F(HubClientTest, EveryInvocationWithoutAConnectionFailsAtOnceAndSendsNothing) {
  const auto everyOperation = [this](std::vector<MsgData>& into) {
    client.Token("a", "k", Keep(into));
    client.AuthWithBlockList({1, 2}, 3, "Fam", Keep(into));
    client.BlockAdd(5, Keep(into));
    client.BlockRemove(5, Keep(into));
    client.BlockList(Keep(into));
    client.EnterWorld(Keep(into));
    client.ExitWorld(Keep(into));
    client.ChangeWorldChannel(2, Keep(into));
    client.EnterTerrain(4102, Keep(into));
    client.ExitTerrain(Keep(into));
    client.ChangeTerrain(4102, Keep(into));
    client.EnterGuild(44, Keep(into));
    client.ExitGuild(Keep(into));
    client.EnterParty(33, Keep(into));
    client.ExitParty(Keep(into));
    client.ChatWhisper(5, "m", Keep(into));
    client.ChatWhisperByName("Other", "m", Keep(into));
    client.ChatWorld("m", Keep(into));
    client.ChatTerrain("m", Keep(into));
    client.ChatGuild("m", Keep(into));
    client.ChatParty("m", Keep(into));
    client.FriendRequest(5, Keep(into));
    client.FriendPermission(5, Keep(into));
    client.FriendRemove(5, Keep(into));
    client.FriendList(1, Keep(into));
    client.FamilyName({5}, Keep(into));
    client.FamilyNameList(3, {5}, Keep(into));
    client.Ping(Keep(into));
  };
  const std::vector<eNetRecvPID> replies = {
      eNetRecvPID::Token,         eNetRecvPID::AuthWithBlockList, eNetRecvPID::BlockAdd,
      eNetRecvPID::BlockRemove,   eNetRecvPID::BlockList,         eNetRecvPID::EnterWorld,
      eNetRecvPID::ExitWorld,     eNetRecvPID::ChangeWorldChannel, eNetRecvPID::EnterTerrain,
      eNetRecvPID::ExitTerrain,   eNetRecvPID::ChangeTerrain,     eNetRecvPID::EnterGuild,
      eNetRecvPID::ExitGuild,     eNetRecvPID::EnterParty,        eNetRecvPID::ExitParty,
      eNetRecvPID::ChatWhisper,   eNetRecvPID::ChatWhisperByName, eNetRecvPID::ChatWorld,
      eNetRecvPID::ChatTerrain,   eNetRecvPID::ChatGuild,         eNetRecvPID::ChatParty,
      eNetRecvPID::FriendRequest, eNetRecvPID::FriendPermission,  eNetRecvPID::FriendRemove,
      eNetRecvPID::FriendList,    eNetRecvPID::FamilyName,        eNetRecvPID::FamilyNameList,
      eNetRecvPID::Ping};
  const auto check = [&](const char* state) {
    SCOPED_TRACE(state);
    auto& got = Results();
    everyOperation(got);
    ASSERT_EQ(got.size(), replies.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].PID, replies[i]) << i;
      EXPECT_EQ(got[i].eResultType, eNetResultType::NOT_CONNECTED) << i;
    }
    EXPECT_EQ(client.PendingInvocations(), 0u);
  };
  check("never connected");
  ConnectUp();
  client.Disconnect();
  check("disconnected");
  ConnectUp();
  ASSERT_TRUE(ListenUntil([&] { return connected == 2 && client.IsConnect(); }));
  peer->SetRefuse(true);
  peer->DropAll();
  ASSERT_TRUE(ListenUntil([&] { return closes.size() >= 2; }));
  check("given up");
  EXPECT_TRUE(peer->Invocations().empty());
}

TEST_F(HubClientTest, ARefusedStartIsReportedOnceWithTheTransportCode) {
  struct Case {
    const char* name;
    HubPeer::Handshake handshake;
    bool otherName;
  };
  // A hub that never answers the handshake is given the step time-out (3 s),
  // not the server time-out (30 s).
  for (const Case& c : {Case{"refused handshake", HubPeer::Handshake::Refuse, false},
                        Case{"handshake never answered", HubPeer::Handshake::Never, false},
                        Case{"certificate for another name", HubPeer::Handshake::Accept, true}}) {
    SCOPED_TRACE(c.name);
    if (c.otherName) {
      vorn::test::LeafOptions leaf;
      leaf.dnsNames = {"elsewhere.test"};
      leaf.ipAddresses = {"127.0.0.1"};
      peer = std::make_unique<HubPeer>(vorn::test::MakeServerCertificate(ca, leaf));
    }
    peer->SetHandshake(c.handshake);
    clientLogs.clear();
    client.Connect("localhost", peer->port(), [this] { ++connected; }, {});
    ASSERT_TRUE(ListenUntil([&] { return !clientLogs.empty(); }));
    EXPECT_EQ(connected, 0);
    EXPECT_FALSE(client.IsDisconnecting());
    EXPECT_TRUE(clientLogs[0].rfind("CHAT HResult:", 0) == 0) << clientLogs[0];
    // A certificate for another name never reaches the hub.
    if (c.otherName) {
      EXPECT_EQ(peer->Sessions(), 0u);
    }
  }
}

TEST_F(HubClientTest, MalformedServerBytesEndTheSessionAndTheHubReconnects) {
  ConnectUp();
  peer->Push(std::string("{not json\x1e"));
  ASSERT_TRUE(ListenUntil([&] { return peer->Sessions() == 2 && client.IsConnect(); }));
  // A call with wrong arguments is refused alone.
  ASSERT_TRUE(ListenUntil([&] { return peer->OpenSessions() == 1; }));
  peer->Push(HubPeer::Call("NtfyAuctionSold", R"(["x"])") + HubPeer::Call("NtfyAuctionSold", "[1]"));
  ASSERT_TRUE(ListenUntil([&] { return !handler.calls.empty(); }));
  EXPECT_EQ(handler.calls, std::vector<std::string>{"Sold 1"});
}

// The token answer's id list is read whole or not at all: a wrong entry
// leaves no list (no id read as another, no list cut short).
TEST(HubTokenIds, AnswerListsReadWholeOrNotAtAll) {
  const struct {
    const char* text;
    std::vector<int64_t> ids;
    const char* why;  // empty when the list reads
  } cases[] = {
      {"[1, -2, 9223372036854775807, -9223372036854775808]", {1, -2, INT64_MAX, INT64_MIN}, ""},
      {"[]", {}, ""},
      {"[1, 18446744073709551615]", {}, "not a 64-bit integer"},
      {"[1, 1.5]", {}, "not a 64-bit integer"},
      {"[1, \"2\"]", {}, "not a 64-bit integer"},
      {"{\"ids\": [1]}", {}, "not an array"},
      {"[1,", {}, "not JSON"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<int64_t> ids = {99};
    std::string error;
    EXPECT_EQ(VORN::NetPacket::ParseChatTokenIds(c.text, ids, error), *c.why == '\0');
    EXPECT_EQ(ids, c.ids);
    EXPECT_NE(error.find(c.why), std::string::npos) << error;
  }
}

TEST_F(HubClientTest, RecordsWaitingAtADisconnectReachTheHandlersAfterTheNextConnectButAnswerNothingNew) {
  ConnectUp();
  peer->Push(HubPeer::Call("NtfyAuctionSold", "[1]") + HubPeer::Call("ChatWorld", "[0," + std::to_string(kMe) +
                                                                      R"(,"Me","kept"])") +
             HubPeer::Call("NtfyAuctionSold", "[2]"));
  // Taken off the wire, not yet dispatched: no Listen in between.
  const auto end = std::chrono::steady_clock::now() + 10s;
  while (client.QueuedRecords() < 3 && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(1ms);
  ASSERT_EQ(client.QueuedRecords(), 3u);
  client.Disconnect();
  client.Listen();
  EXPECT_TRUE(handler.calls.empty()) << "nothing is dispatched while disconnected";

  client.Connect("localhost", peer->port(), nullptr, nullptr);
  ASSERT_TRUE(peer->WaitOpenSessions(1));
  while (!client.IsConnect() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(1ms);
  ASSERT_TRUE(client.IsConnect());
  // Asked of the new connection before the kept line is dispatched: that
  // line answered the old one, not this.
  auto& fresh = Results();
  client.ChatWorld("new", Keep(fresh));
  client.Listen();
  EXPECT_EQ(handler.calls, (std::vector<std::string>{"Sold 1", "World " + std::to_string(kMe) + " Me kept", "Sold 2"}));
  EXPECT_TRUE(fresh.empty());
  EXPECT_EQ(client.PendingInvocations(), 1u);
}

TEST_F(HubClientTest, DisconnectAndTheDestructorSayGoodbyeWithTheCloseRecordAndAFrame) {
  ConnectUp();
  client.Disconnect();
  ASSERT_TRUE(peer->WaitCloseFrames(1));
  EXPECT_EQ(peer->CloseRecordsReceived(), 1u);
  EXPECT_EQ(peer->CloseFramesReceived(), std::vector<int>{1000});
  {
    NetWSChatClient other;
    other.SetSettings(settings);
    std::atomic<bool> up{false};
    other.Connect("localhost", peer->port(), [&] { up = true; }, {});
    ASSERT_TRUE(ListenUntil([&] {
      other.Listen();
      return up.load();
    }));
  }
  ASSERT_TRUE(peer->WaitCloseFrames(2));
  EXPECT_EQ(peer->CloseRecordsReceived(), 2u);
  EXPECT_EQ(peer->CloseFramesReceived(), (std::vector<int>{1000, 1000}));
}

TEST_F(HubClientTest, AStopIsNotHeldByAHubThatNeverAnswersTheCloseFrame) {
  peer->SetDeaf(true);
  VORN::NetPacket::HubOptions options = settings.hub;
  options.host = "localhost";
  options.port = peer->port();
  // Only the close time-out can end it soon: the others are far off.
  options.stepTimeout = 60s;
  options.serverTimeout = 60s;
  options.closeTimeout = 200ms;
  std::promise<void> opened;
  VORN::NetPacket::HubEvents events;
  events.onOpen = [&] { opened.set_value(); };
  auto conn = VORN::NetPacket::HubConnection::Create(options, std::move(events));
  conn->Start();
  const auto gone = conn->Gone();
  const bool up = opened.get_future().wait_for(10s) == std::future_status::ready;
  conn->Stop();
  conn.reset();
  ASSERT_TRUE(up);
  EXPECT_EQ(gone.wait_for(20s), std::future_status::ready);
}

TEST_F(HubClientTest, AServerOlderThanTlsOnePointTwoIsRefusedWhateverTheSystemAllows) {
  vorn::test::PermissiveOpenSslConfig permissive;
  ASSERT_TRUE(permissive.loaded());
  struct Case {
    const char* version;
    bool refusedAtTls;
  };
  for (const Case& c : {Case{"-tls1", true}, Case{"-tls1_1", true}, Case{"-tls1_2", false}}) {
    SCOPED_TRACE(c.version);
    vorn::test::OpenSslServer server(vorn::test::MakeServerCertificate(ca), {c.version, "-cipher", "DEFAULT@SECLEVEL=0"});
    VORN::NetPacket::HubOptions options = settings.hub;
    options.host = "localhost";
    options.port = static_cast<uint16_t>(server.port());
    std::promise<VORN::NetPacket::HubError> failed;
    VORN::NetPacket::HubEvents events;
    events.onStartFailed = [&](const VORN::NetPacket::HubError& e) { failed.set_value(e); };
    auto conn = VORN::NetPacket::HubConnection::Create(options, std::move(events));
    conn->Start();
    auto result = failed.get_future();
    const bool ended = result.wait_for(20s) == std::future_status::ready;
    const auto gone = conn->Gone();
    conn->Stop();
    conn.reset();
    EXPECT_EQ(gone.wait_for(5s), std::future_status::ready);
    ASSERT_TRUE(ended);
    // At the floor the same server gets past TLS (and fails as no hub).
    const auto error = result.get();
    EXPECT_EQ(error.text.find("TLS handshake") != std::string::npos, c.refusedAtTls) << error.text;
  }
}

TEST_F(HubClientTest, AMessageOfManySmallRecordsIsDeliveredWholeButOneRecordOverTheBoundIsNot) {
  ConnectUp();
  // 20,000 lines of about 100 bytes in one 2 MB text message: more than the
  // queue holds, so the client must stop reading while it is full.
  constexpr int kLines = 20000;
  std::string message;
  for (int i = 0; i < kLines; ++i) {
    std::string text = "line " + std::to_string(i);
    text.resize(45, '.');
    message += HubPeer::Call("ChatWorld", R"([0,77,"Other",")" + text + "\"]");
  }
  ASSERT_GT(message.size(), 2'000'000u);
  std::thread pusher([&] { peer->Push(message); });
  // Nothing is served until the queue is full: what the reader takes while
  // it stays full would be lost.
  const auto fullBy = std::chrono::steady_clock::now() + 60s;
  while (client.QueuedRecords() < NetWSChatClient::MAX_QUEUE && std::chrono::steady_clock::now() < fullBy) {
    std::this_thread::sleep_for(1ms);
  }
  EXPECT_EQ(client.QueuedRecords(), NetWSChatClient::MAX_QUEUE);
  const bool all = ListenUntil([&] { return handler.calls.size() >= kLines || peer->Sessions() > 1; }, 120s);
  pusher.join();
  ASSERT_TRUE(all) << handler.calls.size();
  ASSERT_EQ(handler.calls.size(), static_cast<size_t>(kLines));
  for (int i : {0, 1, 8191, 8192, 12345, kLines - 1}) {
    std::string text = "line " + std::to_string(i);
    text.resize(45, '.');
    EXPECT_EQ(handler.calls[i], "World 77 Other " + text);
  }
  EXPECT_EQ(peer->Sessions(), 1u);

  // One record a byte over the bound, split over two messages: the session ends.
  std::string huge = R"({"type":1,"target":"NtfyNotice","arguments":[3,")";
  huge.resize(VORN::NetPacket::HubRecordReader::MAX_RECORD + 1, 'x');
  engine::LogCapture logs;
  peer->Push(huge.substr(0, 1000));
  peer->Push(huge.substr(1000) + "\"]}\x1e");
  ASSERT_TRUE(ListenUntil([&] { return peer->Sessions() == 2 && client.IsConnect(); }, 60s))
      << peer->Sessions() << " sessions, connected " << client.IsConnect();
  EXPECT_EQ(handler.calls.size(), static_cast<size_t>(kLines));
  // The reason is named once, with the size and the limit, however often
  // the reconnected hub does it again.
  ASSERT_TRUE(ListenUntil([&] { return peer->OpenSessions() == 1; }));
  peer->Push(huge + "\"]}\x1e");
  ASSERT_TRUE(ListenUntil([&] { return peer->Sessions() == 3 && client.IsConnect(); }, 60s));
  const std::string limit = "over the limit of " + std::to_string(VORN::NetPacket::HubRecordReader::MAX_RECORD) + " bytes";
  EXPECT_EQ(logs.Count(engine::LogType::Error, limit), 1u);
  EXPECT_EQ(logs.Count(engine::LogType::Error, "chat hub connection dropped: hub record of "), 1u);
  EXPECT_EQ(handler.calls.size(), static_cast<size_t>(kLines));
}

TEST_F(HubClientTest, AHubDroppingEachConnectionAfterItsHandshakeIsHeldToTheBackOffAndOneReauthentication) {
  settings.hub.stableAfter = 60s;  // no connection here stays up that long
  client.SetSettings(settings);
  peer->SetHandshake(HubPeer::Handshake::AcceptThenDrop);
  const size_t before = VORN::MainThreadManager::PendingActionCount();
  client.Connect("localhost", peer->port(), [this] { ++connected; },
                 [this](int32_t code, const std::string& text) { closes.push_back({code, text}); });
  ASSERT_TRUE(ListenUntil([&] { return !closes.empty(); }));
  // The first connection and one more per delay (0, 20, 40, 60 ms), then the
  // hub client gives up.
  EXPECT_EQ(peer->Sessions(), 5u);
  EXPECT_EQ(connected, 1);
  EXPECT_EQ(VORN::MainThreadManager::PendingActionCount(), before + 1) << "one re-authentication waits";
  EXPECT_FALSE(client.IsReconnecting());
  EXPECT_FALSE(client.IsConnect());
  const auto settle = std::chrono::steady_clock::now() + 200ms;
  ListenUntil([&] { return std::chrono::steady_clock::now() >= settle; });
  EXPECT_EQ(peer->Sessions(), 5u) << "nothing after the last delay";
}

TEST_F(HubClientTest, ReconnectDelaysStartAfreshOnlyAfterAConnectionStayedUp) {
  settings.hub.stableAfter = 200ms;
  settings.hub.reconnectDelays = {0ms, 60s};
  client.SetSettings(settings);
  ConnectUp();
  for (size_t session = 2; session <= 3; ++session) {
    SCOPED_TRACE(session);
    // Up for longer than the bound, as the client counts it: it was up before this wait began.
    ASSERT_TRUE(ListenUntil([&] { return client.IsConnect(); }));
    const auto upEnd = std::chrono::steady_clock::now() + 400ms;
    ListenUntil([&] { return std::chrono::steady_clock::now() >= upEnd; });
    peer->DropAll();
    // Without the fresh start the second drop would wait 60 s.
    ASSERT_TRUE(ListenUntil([&] { return peer->Sessions() == session && peer->OpenSessions() == 1; }));
  }
}

}  // namespace
