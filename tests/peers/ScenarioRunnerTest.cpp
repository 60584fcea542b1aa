#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>

#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/web/WebRequest.h"
#include "messages/c2qs/Queue_records.h"
#include "messages/c2s/Ids_generated.h"
#include "messages/c2s/SignIn_records.h"
#include "messages/c2wb/Mail_records.h"
#include "messages/common/Codec.h"
#include "net/tcp/EncryptKeyTable.h"
#include "net/tcp/NetConsts.h"
#include "net/tcp/NetTcpClientEx.h"
#include "runtime/DateTime.h"
#include "tests/peers/PeerTestSupport.h"
#include "tests/fixtures/peers/set/ScenarioRunner.h"

namespace {

namespace NP = VORN::NetPacket;
using engine::WebRequest;
using engine::WebRequestSystem;
using vorn::test::PeerSet;
using vorn::test::RunnerOptions;
using vorn::test::Scenario;
using vorn::test::ScenarioRunner;
using Steady = std::chrono::steady_clock;

using peertest::RunFolder;

class ScenarioRunnerTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Engine::Reset(); }
  void TearDown() override {
    if (pump_) engine::Engine::RemoveFramePump(pump_);
    WebRequestSystem::Instance().AbortAll();
    WebRequestSystem::Instance().ClearExtraTrust();
    engine::Engine::Reset();
  }
  // Trusts the set's CA and opens the connection to `server` first: a first
  // connection takes longer than a tick's wait under the sanitizers.
  void Start(PeerSet& set, vorn::test::ScenarioHttpPeer& server) {
    WebRequestSystem::Instance().AddTrustedCaFile(set.caFile());
    auto warm = WebRequest::Get(server.http().Url("/warm-up"));
    bool done = false;
    warm->SendWebRequest([&](WebRequest&) { done = true; });
    const auto end = Steady::now() + std::chrono::seconds(10);
    while (!done && Steady::now() < end) WebRequestSystem::Instance().Advance(5), WebRequestSystem::Instance().Poll();
    ASSERT_TRUE(done);
  }
  // The client's part: a step run once per frame, as the game's behaviours are.
  void EachFrame(std::function<void()> step) {
    pump_ = engine::Engine::AddFramePump(engine::FramePhase::Update, std::move(step));
  }
  int pump_ = 0;
};

// A queue client polling as soon as each answer comes; the server holds the
// polls for 3 then 1 virtual seconds.
TEST_F(ScenarioRunnerTest, HeldRepliesTakeTheirVirtualTimeAndLittleRealTime) {
  PeerSet set(Scenario::Named("existing-family"), RunFolder());
  Start(set, set.queue());
  ScenarioRunner runner(set);
  std::vector<std::pair<int32_t, double>> answers;  // queue number, virtual time
  std::shared_ptr<WebRequest> inFlight;
  bool granted = false;
  EachFrame([&] {
    if (inFlight || granted) return;
    NP::C2QS::sNetSend_IsPossibleConnectWorldServerT poll;
    poll.Id = "10001";
    poll.Authkey = "KEY-planted-5d21";
    const bool first = answers.empty();
    inFlight = WebRequest::Post(set.queue().http().Url(first ? "/WorldQueueRegister" : "/IsPossibleConnectWorldServer"),
                                first ? NP::EncodeToVector(NP::C2QS::sNetSend_WorldQueueRegisterT{poll.Id, poll.Authkey})
                                      : NP::EncodeToVector(poll));
    inFlight->SendWebRequest([&, first](WebRequest& r) {
      int32_t number = -1;
      if (first) {
        if (auto reply = NP::Decode<NP::C2QS::sNetRecv_WorldQueueRegister>(r.data())) number = reply->QueueNumber;
      } else if (auto reply = NP::Decode<NP::C2QS::sNetRecv_IsPossibleConnectWorldServer>(r.data())) {
        number = reply->QueueNumber;
      }
      answers.emplace_back(number, engine::Time::unscaledTimeAsDouble());
      granted = !first && number == 0;
      inFlight.reset();
    });
  });
  const auto realStart = Steady::now();
  auto outcome = runner.RunUntil([&] { return granted; }, "the grant");
  const double real = std::chrono::duration<double>(Steady::now() - realStart).count();
  ASSERT_TRUE(outcome) << outcome.failure;
  ASSERT_EQ(answers.size(), 3u);
  const double tick = 1.0 / 60;
  EXPECT_EQ(answers[0].first, 502);
  EXPECT_LE(answers[0].second, 4 * tick) << "an unheld exchange takes no virtual time to speak of";
  EXPECT_EQ(answers[1].first, 480);
  // A few frames per exchange on top of the held time: the reply lands, its
  // completion runs in the next frame, the next poll goes in the one after.
  EXPECT_NEAR(answers[1].second - answers[0].second, 3.0, 6 * tick);
  EXPECT_NEAR(answers[2].second - answers[1].second, 1.0, 6 * tick);
  EXPECT_NEAR(runner.now(), 4.0, 15 * tick) << set.log().Text();
  EXPECT_LT(real, 1.0);
  // The wall clock and the log follow the same virtual time.
  EXPECT_NEAR(std::chrono::duration<double>(engine::Time::UtcNow() - set.clock().WallOrigin()).count(), runner.now(),
              1e-6);
  auto log = set.log().Entries("queue");
  ASSERT_EQ(log.size(), 4u) << "the warm-up and three";
  log.erase(log.begin());
  EXPECT_NEAR(log[2].time - log[1].time, 3.0, 6 * tick) << set.log().Text();
  for (const auto& e : log) EXPECT_EQ(e.fields.find("planted"), std::string::npos) << e.fields;
}

// A silent server: the client's own give-up, kept on the engine's clock,
// fires at its virtual time while the request is still held.
TEST_F(ScenarioRunnerTest, ASilentServerLeavesTheClientsTimeOutToItsVirtualTime) {
  auto scenario = Scenario::Parse(R"({"servers": {"web": {"Token": [{"fault": "Silent"}]}}})", "silent-web");
  PeerSet set(scenario, RunFolder());
  Start(set, set.web());
  ScenarioRunner runner(set);
  std::shared_ptr<WebRequest> request;
  double sentAt = -1, gaveUpAt = -1;
  bool answered = false;
  EachFrame([&] {
    if (!request) {
      request = WebRequest::Post(set.web().http().Url("/Token"),
                                 NP::EncodeToVector(NP::C2WB::sNetSend_TokenT{"10001", "KEY-planted-77"}));
      request->SendWebRequest([&](WebRequest&) { answered = true; });
      sentAt = engine::Time::time();
    } else if (gaveUpAt < 0 && engine::Time::time() - sentAt >= 5.0) {
      gaveUpAt = engine::Time::time();
      request->Dispose();
    }
  });
  const auto realStart = Steady::now();
  auto outcome = runner.RunUntil([&] { return gaveUpAt >= 0; }, "the give-up");
  ASSERT_TRUE(outcome) << outcome.failure;
  EXPECT_FALSE(answered);
  EXPECT_GE(gaveUpAt - sentAt, 5.0 - 1e-3);
  EXPECT_LE(gaveUpAt - sentAt, 5.0 + 2.0 / 60);
  EXPECT_LT(std::chrono::duration<double>(Steady::now() - realStart).count(), 2.0);
  EXPECT_NE(set.log().Text().find("silent"), std::string::npos) << set.log().Text();
}

TEST_F(ScenarioRunnerTest, ALimitEndsTheRunWithThePeersLog) {
  PeerSet set(Scenario::Named("existing-family"), RunFolder());
  RunnerOptions options;
  options.virtualLimit = 0.5;
  ScenarioRunner runner(set, options);
  set.log().Add({"login", 0, "Maintenance", "", "200"});
  auto outcome = runner.RunUntil([] { return false; }, "nothing");
  EXPECT_FALSE(outcome);
  EXPECT_NE(outcome.failure.find("virtual limit"), std::string::npos) << outcome.failure;
  EXPECT_NE(outcome.failure.find("login Maintenance"), std::string::npos) << outcome.failure;
  EXPECT_NEAR(runner.now(), 0.5, 1.0 / 60);
}

// A road has one wall clock, as a phone has: the engine's, the one the
// client's dates read and the servers' stamps start together (at the
// machine's time at the runner's start, or at the start given) and move with
// the virtual time; after the run the client's dates are the machine's again.
TEST_F(ScenarioRunnerTest, EveryWallClockStartsTogetherAndRunsOnTheVirtualTime) {
  using SysClock = std::chrono::system_clock;
  const std::optional<SysClock::time_point> absolute = std::chrono::sys_days{std::chrono::year{2026} / 3 / 2};
  for (const auto& start : {std::optional<SysClock::time_point>{}, absolute}) {
    SCOPED_TRACE(start ? "a given start" : "the machine's start");
    PeerSet set(Scenario::Named("existing-family"), RunFolder());
    const SysClock::time_point machine = SysClock::now();
    std::vector<std::array<double, 3>> seen;  // engine, client dates, servers: seconds from the start
    {
      RunnerOptions options;
      options.wallStart = start;
      ScenarioRunner runner(set, options);
      const SysClock::time_point origin = set.clock().WallOrigin();
      if (start) {
        EXPECT_EQ(origin, *start);
      } else {
        EXPECT_LE(std::chrono::abs(origin - machine), std::chrono::seconds(5)) << "the machine's now";
      }
      const auto since = [&](SysClock::time_point t) { return std::chrono::duration<double>(t - origin).count(); };
      const auto read = [&] {
        const int64_t utc = runtime::DateTime::UtcNow().Ticks() - runtime::DateTime::UnixEpochTicks;
        seen.push_back({since(engine::Time::UtcNow()), since(SysClock::time_point{} + std::chrono::microseconds(utc / 10)),
                        since(set.clock().WallNow())});
      };
      read();
      ASSERT_TRUE(runner.RunFor(30));
      read();
      ASSERT_TRUE(runner.RunFor(600));
      read();
      ASSERT_EQ(seen.size(), 3u);
      const double virtualAt[] = {0, 30, 630};
      for (size_t i = 0; i < seen.size(); ++i)
        for (double v : seen[i]) EXPECT_NEAR(v, virtualAt[i], 0.05) << "reading " << i;
    }
    EXPECT_LE(std::chrono::abs(std::chrono::microseconds(
                  (runtime::DateTime::UtcNow().Ticks() - runtime::DateTime::UnixEpochTicks) / 10 -
                  std::chrono::duration_cast<std::chrono::microseconds>(SysClock::now().time_since_epoch()).count())),
              std::chrono::seconds(5))
        << "the machine's clock once the run is over";
  }
}

// The game's TCP client, its frames taken on the main thread as the
// connection layer takes them.
class GameLink : public Arvelin::NetTcpClientEx {
 public:
  using NetTcpClientEx::NetTcpClientEx;
  std::vector<std::pair<uint16_t, double>> frames;  // id, virtual time

 protected:
  void OnStub(const Arvelin::NetFrame& frame) override {
    frames.emplace_back(frame.pid(), engine::Time::unscaledTimeAsDouble());
  }
};

// A held frame reply: the clock runs on while the game server holds it, and
// stops while the request or the reply is on its way.
TEST_F(ScenarioRunnerTest, AHeldFrameReplyTakesItsVirtualTime) {
  auto scenario = Scenario::Parse(R"({"servers": {"game": {"Connect": [
      {"delay": 2, "reply": {"Result": "SUCCESS", "Id": "10001"}}]}}})",
                                  "held-frame");
  PeerSet set(scenario, RunFolder());
  GameLink link(Arvelin::EncryptKeyTable::LoadFile(set.keyTableFile()));
  std::optional<bool> connected;
  double sentAt = -1;
  RunnerOptions options;
  options.repliesAwaited = [&] { return sentAt >= 0 && link.frames.empty() && link.QueuedRecvBytes() == 0 ? 1 : 0; };
  ScenarioRunner runner(set, options);
  EachFrame([&] {
    link.Dispatch();
    if (connected.value_or(false) && sentAt < 0) {
      auto payload = NP::EncodeToVector(NP::C2S::sNetSend_ConnectT{});
      std::vector<uint8_t> frame(Arvelin::NET_PACKET_HEADER_SIZE);
      Arvelin::WriteU16(frame.data(), static_cast<uint16_t>(frame.size() + payload.size()));
      Arvelin::WriteU16(frame.data() + 2, static_cast<uint16_t>(NP::C2S::eNetSendPID::Connect));
      frame.insert(frame.end(), payload.begin(), payload.end());
      ASSERT_TRUE(link.Send(static_cast<int32_t>(NP::C2S::eNetSendPID::Connect), frame));
      sentAt = engine::Time::unscaledTimeAsDouble();
    }
  });
  link.Connect(100, "127.0.0.1", set.game().port(), [&](bool ok) { connected = ok; }, nullptr, nullptr);
  auto outcome = runner.RunUntil([&] { return !link.frames.empty() || connected == false; }, "the Connect reply");
  ASSERT_TRUE(outcome) << outcome.failure;
  ASSERT_EQ(link.frames.size(), 1u);
  EXPECT_EQ(link.frames[0].first, static_cast<uint16_t>(NP::C2S::eNetRecvPID::Connect));
  EXPECT_NEAR(link.frames[0].second - sentAt, 2.0, 6.0 / 60) << set.log().Text();
}

}  // namespace
