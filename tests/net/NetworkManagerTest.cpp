// NetworkManager on the engine's test clock against the loopback server:
// request pairing, the waiting window, the ping, pause and resume, close
// hooks and reconnecting.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "messages/c2s/Barrack_records.h"
#include "messages/c2s/Family_records.h"
#include "messages/c2s/Inventory_records.h"
#include "messages/c2s/ItemEquip_records.h"
#include "messages/c2s/Movement_records.h"
#include "messages/c2s/SignIn_records.h"
#include "messages/c2s/Shop_records.h"
#include "messages/c2s/Skill_records.h"
#include "messages/common/Codec.h"
#include "messages/common/Enums_records.h"
#include "net/handlers/PushServices.h"
#include "net/tcp/NetLog.h"
#include "net/http/NetHttpAuctionClient.h"
#include "net/tcp/NetworkManager.h"
#include "engine/web/WebRequest.h"
#include "tests/fixtures/peers/SilentSocket.h"
#include "tests/net/NetTestSupport.h"

namespace {

using namespace VORN::NetPacket::C2S;
using VORN::eNetServerType;
using VORN::NetworkManager;
using vorn::test::FrameServer;
using vorn::test::ServerFrame;

using nettest::FakeUi;

std::vector<uint8_t> PingReply(int64_t serverTime) {
  sNetRecv_PingT r;
  r.ServerTime = serverTime;
  return VORN::NetPacket::EncodeToVector(r);
}

class NetworkManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    Arvelin::EncryptKeyTable::SetShared(nettest::TestTable());
    NetworkManager::ResetInstance();
    Arvelin::NetLog::SetErrorSink({});  // the manager routes the transport's lines itself
    nm = &NetworkManager::inst();
    nm->SetServices({&ui, &ui, nullptr});
    driverObject = engine::GameObject::Create("GameMain");
    driver = driverObject->AddComponent<nettest::Driver>();
    nm->Initialize(nullptr, driver);
    engine::Engine::AddFramePump(engine::FramePhase::EarlyUpdate, [] { NetworkManager::inst().Pump(); });
    // Answers pings and equips like a game server.
    server.SetResponder([this](FrameServer& s, const ServerFrame& f) {
      if (f.pid == 60000 && answerPings) s.Send(60001, PingReply(2'000'000'000));
      if (f.pid == 703) {
        // one result per item asked for: odd uids move, even ones stay
        const auto sent = VORN::NetPacket::Decode<sNetSend_ItemEquip>(f.payload);
        sNetRecv_ItemEquipT r;
        r.Result.AssignEmpty();
        if (sent) {
          r.CharUid = sent->CharUid;
          for (const uint64_t uid : sent->ItemUid) {
            auto one = std::make_shared<VORN::NetPacket::sNetItemEquipResultT>();
            one->ItemUid = uid;
            one->Result = uid % 2 == 1 ? VORN::eNetResultType::SUCCESS : VORN::eNetResultType::INVEN_FULL;
            r.Result.push_back(one);
          }
        }
        s.Send(609, VORN::NetPacket::EncodeToVector(r));
      }
      if (f.pid == 101) {
        sNetRecv_MovePortalT r;
        r.TerrainIdx = 4101;
        s.Send(108, VORN::NetPacket::EncodeToVector(r));
      }
      if (f.pid == 10) {
        sNetRecv_BarrackInfoT r;
        r.FamilyName = "Vale";
        s.Send(10, VORN::NetPacket::EncodeToVector(r));
      }
    });
  }
  void TearDown() override {
    NetworkManager::ResetInstance();
    engine::Engine::Reset();
    Arvelin::EncryptKeyTable::ResetShared();
  }
  bool ConnectGame() {
    bool done = false, ok = false;
    nm->Connect(eNetServerType::GAME, "127.0.0.1", server.port(), [&](bool r) {
      done = true;
      ok = r;
    });
    return nettest::PumpUntil([&] { return done; }) && ok && server.WaitForClient();
  }
  // Whole seconds on the test clock, one frame each.
  void Seconds(int n) {
    for (int i = 0; i < n; ++i) engine::Engine::Tick(1.0f);
  }
  size_t FramesWithId(uint16_t pid) {
    size_t n = 0;
    for (const auto& f : server.Frames()) n += f.pid == pid;
    return n;
  }

  FrameServer server;
  FakeUi ui;
  NetworkManager* nm = nullptr;
  engine::GameObject* driverObject = nullptr;
  nettest::Driver* driver = nullptr;
  bool answerPings = true;
};

TEST_F(NetworkManagerTest, SendItemEquipSends703AndTheCallerGetsThe609Reply) {
  ASSERT_TRUE(ConnectGame());
  std::vector<std::string> results;
  const auto record = [&](std::shared_ptr<sNetRecv_ItemEquipT> r) {
    std::string line = std::to_string(r->CharUid) + ":";
    for (const auto& one : r->Result) line += " " + std::to_string(one->ItemUid) + "=" + VORN::EnumText(one->Result);
    results.push_back(line);
  };
  nm->SendItemEquip(77, {1, 2}, record);
  nm->SendItemEquip(78, {}, record);
  ASSERT_TRUE(nettest::PumpUntil([&] { return results.size() == 2; }));
  // each caller its own reply, in order, with a result per item
  EXPECT_EQ(results, (std::vector<std::string>{"77: 1=SUCCESS 2=INVEN_FULL", "78:"}));
  const auto frames = server.Frames();
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0].pid, 703);
  EXPECT_GE(frames[0].key, 1);
  EXPECT_LE(frames[0].key, 254);
  auto sent = VORN::NetPacket::Decode<sNetSend_ItemEquip>(frames[0].payload);
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->CharUid, 77u);
  EXPECT_EQ(sent->ItemUid.Items(), (std::vector<uint64_t>{1, 2}));
  EXPECT_EQ(frames[0].length, frames[0].payload.size() + 5);
}

TEST_F(NetworkManagerTest, RequestsSentFasterThanTheyAreWrittenReachThePeerWholeAndInOrder) {
  ASSERT_TRUE(ConnectGame());
  server.SetSilent(true);
  // Frames queued behind one another go out together; the peer must still
  // cut each one whole, with its own key, in the order sent.
  constexpr uint64_t kSends = 60;  // below the waiting limit of the reply id
  for (uint64_t i = 0; i < kSends; ++i) nm->SendItemEquip(1000 + i, {i}, nullptr);
  ASSERT_TRUE(server.WaitForFrames(kSends));
  const auto frames = server.Frames();
  ASSERT_EQ(frames.size(), kSends);
  for (uint64_t i = 0; i < kSends; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(frames[i].pid, 703);
    auto sent = VORN::NetPacket::Decode<sNetSend_ItemEquip>(frames[i].payload);
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->CharUid, 1000 + i);
    EXPECT_EQ(sent->ItemUid.Items(), std::vector<uint64_t>{i});
  }
}

TEST_F(NetworkManagerTest, NoWaitRequestsOnTheGameConnectionReachTheirCallersAndArmNothing) {
  ASSERT_TRUE(ConnectGame());
  std::vector<std::string> replies;
  nm->SendMovePortal(VORN::eNetPortalType::WAYPOINT, 5, 6, [&](std::shared_ptr<sNetRecv_MovePortalT> r) {
    replies.push_back("portal " + std::to_string(r->TerrainIdx));
  });
  nm->SendBarrackInfo([&](std::shared_ptr<sNetRecv_BarrackInfoT> r) { replies.push_back("barrack " + *r->FamilyName); });
  EXPECT_TRUE(nm->IsRecvParPkt());
  ASSERT_TRUE(nettest::PumpUntil([&] { return replies.size() == 2; }));
  EXPECT_EQ(replies, (std::vector<std::string>{"portal 4101", "barrack Vale"}));
  EXPECT_EQ(ui.Count("OpenWait"), 0u);
  const auto frames = server.Frames();
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0].pid, 101);
  auto portal = VORN::NetPacket::Decode<sNetSend_MovePortal>(frames[0].payload);
  ASSERT_TRUE(portal);
  EXPECT_EQ(portal->Type, VORN::eNetPortalType::WAYPOINT);
  EXPECT_EQ(portal->TypeIdx, 5);
  EXPECT_EQ(portal->ValueIdx, 6);
  EXPECT_EQ(frames[1].pid, 10);
}

TEST_F(NetworkManagerTest, AOneWayRequestRegistersNothingAndArmsNothing) {
  ASSERT_TRUE(ConnectGame());
  auto info = std::make_shared<VORN::NetPacket::sNetCastingSkillInfoT>();
  info->CastActorId = 9;
  nm->SendNtfyCastingSkill(info);
  ASSERT_TRUE(server.WaitForFrames(1));
  const auto frame = server.Frames()[0];
  EXPECT_EQ(frame.pid, 301);
  auto sent = VORN::NetPacket::Decode<sNetSend_NtfyCastingSkill>(frame.payload);
  ASSERT_TRUE(sent && sent->CastingSkillInfo);
  EXPECT_EQ(sent->CastingSkillInfo->CastActorId, 9);
  EXPECT_TRUE(nm->IsRecvParPkt());
  EXPECT_EQ(ui.Count("OpenWait"), 0u);
}

TEST_F(NetworkManagerTest, TheCastingSendsCarryTheirFieldsToTheGameServer) {
  ASSERT_TRUE(ConnectGame());
  auto pos = std::make_shared<VORN::NetPacket::sNetVector3T>();
  pos->X = 1.5f;
  pos->Z = -2.0f;
  nm->SendCastSkill(9, 1001, 3, 1, 2, pos, std::vector<int32_t>{5, 6}, nullptr);
  nm->SendNtfyCastingSkillStop(9, 1001, VORN::eNetResultType::SUCCESS);
  nm->SendCastTargetForSummon(9, 44, nullptr);
  nm->SendCastTargetForSummon(9, 0, nullptr);
  ASSERT_TRUE(server.WaitForFrames(4));
  const auto frames = server.Frames();
  ASSERT_EQ(frames.size(), 4u);
  EXPECT_EQ(frames[0].pid, 300);
  auto cast = VORN::NetPacket::Decode<sNetSend_CastSkill>(frames[0].payload);
  ASSERT_TRUE(cast && cast->CastSkillPos);
  EXPECT_EQ(cast->CastActorId, 9);
  EXPECT_EQ(cast->SkillIdx, 1001);
  EXPECT_EQ(cast->ComboNo, 3);
  EXPECT_EQ(cast->ComboUseCnt, 1);
  EXPECT_EQ(cast->MotionNo, 2);
  EXPECT_FLOAT_EQ(cast->CastSkillPos->X, 1.5f);
  EXPECT_FLOAT_EQ(cast->CastSkillPos->Z, -2.0f);
  EXPECT_EQ(cast->TargetActorIdList.Items(), (std::vector<int32_t>{5, 6}));
  EXPECT_EQ(frames[1].pid, 302);
  auto stop = VORN::NetPacket::Decode<sNetSend_NtfyCastingSkillStop>(frames[1].payload);
  ASSERT_TRUE(stop);
  EXPECT_EQ(stop->CastActorId, 9);
  EXPECT_EQ(stop->SkillIdx, 1001);
  EXPECT_EQ(stop->Result, VORN::eNetResultType::SUCCESS);
  for (size_t i = 2; i < 4; ++i) {
    EXPECT_EQ(frames[i].pid, 304);
    auto summon = VORN::NetPacket::Decode<sNetSend_CastTargetForSummon>(frames[i].payload);
    ASSERT_TRUE(summon);
    EXPECT_EQ(summon->CastActorId, 9);
    EXPECT_EQ(summon->TargetActorId, i == 2 ? 44 : 0);
  }
}

TEST_F(NetworkManagerTest, SendCheckAuthGoesOutAndIsAnsweredOnTheWorldConnection) {
  FrameServer world;
  world.SetResponder([](FrameServer& s, const ServerFrame& f) {
    if (f.pid != 3) return;
    sNetRecv_CheckAuthT r;
    r.ConnectKey = 42;
    s.Send(3, VORN::NetPacket::EncodeToVector(r));
  });
  bool connected = false;
  nm->Connect(eNetServerType::WORLD, "127.0.0.1", world.port(), [&](bool r) { connected = r; });
  ASSERT_TRUE(nettest::PumpUntil([&] { return connected; }));
  ASSERT_TRUE(world.WaitForClient());
  uint32_t key = 0;
  nm->SendCheckAuth("user", "secret", [&](std::shared_ptr<sNetRecv_CheckAuthT> r) { key = r->ConnectKey; });
  EXPECT_EQ(nm->GetNetClient(eNetServerType::WORLD)->PendingCount(3), 1u);
  ASSERT_TRUE(nettest::PumpUntil([&] { return key == 42; }));
  const auto frames = world.Frames();
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].pid, 3);
  auto sent = VORN::NetPacket::Decode<sNetSend_CheckAuth>(frames[0].payload);
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->Id, "user");
  EXPECT_EQ(sent->AuthKey, "secret");
  // The world connection never arms the waiting window.
  EXPECT_EQ(ui.Count("OpenWait"), 0u);
  EXPECT_TRUE(nm->IsRecvParPkt());
  nm->Disconnect(eNetServerType::WORLD, false);
}

TEST_F(NetworkManagerTest, AnEmptyMessageOfTwelveBytesGoesOutAsASeventeenByteFrame) {
  ASSERT_TRUE(ConnectGame());
  nm->SendPkt_Ping();
  ASSERT_TRUE(server.WaitForFrames(1));
  const auto f = server.Frames()[0];
  EXPECT_EQ(f.pid, 60000);
  EXPECT_EQ(f.payload.size(), 12u);
  EXPECT_EQ(f.length, 17);
}

TEST_F(NetworkManagerTest, APairedRequestArmsTheWaitingWindowANoWaitOneDoesNot) {
  ASSERT_TRUE(ConnectGame());
  nm->SendPing(nullptr);  // Ping is in the no-wait set
  EXPECT_EQ(ui.Count("OpenWait"), 0u);
  EXPECT_TRUE(nm->IsRecvParPkt());
  nm->SendItemEquip(1, {5}, nullptr);
  EXPECT_EQ(ui.Count("OpenWait"), 1u);
  EXPECT_FALSE(nm->IsRecvParPkt());
  ASSERT_TRUE(nettest::PumpUntil([&] { return nm->IsRecvParPkt(); }));
  EXPECT_EQ(ui.Count("CloseWait"), 1u);
  // A window already open in immediate mode is left alone and arms nothing.
  ui.waitShown = ui.waitImmediate = true;
  nm->SendItemEquip(1, {5}, nullptr);
  EXPECT_EQ(ui.Count("OpenWait"), 1u);
  EXPECT_TRUE(nm->IsRecvParPkt());
}

TEST_F(NetworkManagerTest, ASendWhileDisconnectedIsDroppedAndNothingWaitsForIt) {
  nm->SendItemEquip(1, {5}, [](std::shared_ptr<sNetRecv_ItemEquipT>) { FAIL() << "no reply can come"; });
  EXPECT_EQ(nm->GetNetClient(eNetServerType::GAME)->PendingCount(609), 0u);
  EXPECT_EQ(ui.Count("OpenWait"), 0u);
}

TEST_F(NetworkManagerTest, TheFirstPingGoesOutOnTheFirstTickAfterThirtySeconds) {
  ASSERT_TRUE(ConnectGame());
  const float connectedAt = engine::Time::time();
  int pingAt = -1;
  const float due = nm->sendPKTick();
  for (int s = 1; s <= 40 && pingAt < 0; ++s) {
    Seconds(1);
    if (nm->sendPKTick() != due) pingAt = s;  // a ping moves the deadline
  }
  ASSERT_TRUE(server.WaitForFrames(1));
  ASSERT_GT(pingAt, 0);
  EXPECT_EQ(FramesWithId(60000), 1u);
  // Due 30 s after the connect: the 1-second check at 30 s finds it not yet
  // overdue, the one at 31 s sends it.
  EXPECT_EQ(connectedAt, 0.0f);
  EXPECT_EQ(pingAt, 31);
  // The reply sets the server clock offset.
  ASSERT_TRUE(nettest::PumpUntil([&] { return nm->tickTime() != 0; }));
  EXPECT_NEAR(static_cast<double>(nm->tickTime()),
              2'000'000'000.0 - static_cast<double>(runtime::DateTime::UtcNow().ToUnixSeconds()), 2.0);
}

TEST_F(NetworkManagerTest, ConnectionSilentForThreePingPeriodsIsClosed) {
  answerPings = false;
  ASSERT_TRUE(ConnectGame());
  engine::LogCapture log;
  for (int s = 0; s < 125 && nm->isConnectToGameServer(); ++s) {
    Seconds(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(nettest::PumpUntil([&] { return ui.Count("OpenReconnect") == 1; }));
  EXPECT_FALSE(nm->isConnectToGameServer());
  EXPECT_GE(FramesWithId(60000), 3u);
  EXPECT_EQ(ui.calls.back(), "OpenReconnect 100 127.0.0.1:" + std::to_string(server.port()));
  // The ping keeps its own rule, not the reply time-out of the requests.
  EXPECT_EQ(log.Count(engine::LogType::Error, "the request ends as TIME_OUT"), 0u);
}

TEST_F(NetworkManagerTest, AnsweredPingsKeepTheConnection) {
  ASSERT_TRUE(ConnectGame());
  for (int s = 0; s < 200; ++s) {
    Seconds(1);
    // Let each ping's reply arrive before the next second.
    ASSERT_TRUE(nettest::PumpUntil([&] { return !nm->IsPingAwaited(); }));
  }
  EXPECT_TRUE(nm->isConnectToGameServer());
  EXPECT_GE(FramesWithId(60000), 6u);
  EXPECT_EQ(ui.Count("OpenReconnect"), 0u);
}

TEST_F(NetworkManagerTest, PauseAndResume) {
  struct Case {
    const char* name;
    bool upAtPause;
    bool upAtResume;
    const char* expected;  // "" nothing, "ping", "reconnect"
  };
  const Case cases[] = {
      {"up throughout", true, true, "ping"},
      {"lost during the pause", true, false, "reconnect"},
      {"down before the pause", false, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ui.calls.clear();
    if (c.upAtPause) {
      ASSERT_TRUE(ConnectGame());
    }
    const size_t pings = FramesWithId(60000);
    nm->OnApplicationPause(true);
    if (!c.upAtResume && nm->isConnectToGameServer()) {
      server.CloseGraceful();
      // No frames run during a pause: wait for the socket alone.
      for (int i = 0; i < 5000 && nm->isConnectToGameServer(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      ASSERT_FALSE(nm->isConnectToGameServer());
    }
    nm->OnApplicationPause(false);
    if (std::string(c.expected) == "ping") {
      ASSERT_TRUE(nettest::PumpUntil([&] { return FramesWithId(60000) == pings + 1; }));
    } else {
      nettest::PumpFor(std::chrono::milliseconds(20));
      EXPECT_EQ(FramesWithId(60000), pings);
    }
    EXPECT_EQ(ui.Count("OpenReconnect") + ui.Count("ShowReconnect"), std::string(c.expected) == "reconnect" ? 1u : 0u);
    nm->Disconnect(eNetServerType::GAME, false);
    nettest::PumpFor(std::chrono::milliseconds(10));
    ui.reconnectExists = ui.reconnectShown = false;
  }
}

TEST_F(NetworkManagerTest, CloseHooks) {
  struct Case {
    const char* name;
    bool own;      // the client closed it itself
    bool isError;  // peer or failure close
    const char* expected;
  };
  const Case cases[] = {
      {"own close", true, false, ""},
      {"peer close", false, true, "OpenReconnect"},
      {"own close, then a peer reset of the next", true, true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(ConnectGame());
    ui.calls.clear();
    if (c.own) nm->SetDisconnectMe(eNetServerType::GAME, true);
    if (c.isError) {
      server.Reset();
    } else {
      nm->Disconnect(eNetServerType::GAME, false);
    }
    ASSERT_TRUE(nettest::PumpUntil([&] { return !nm->isConnectToGameServer(); }));
    if (*c.expected) nettest::PumpUntil([&] { return !ui.calls.empty(); });
    nettest::PumpFor(std::chrono::milliseconds(20));
    if (*c.expected) {
      ASSERT_EQ(ui.calls.size(), 1u);
      EXPECT_EQ(ui.calls[0].rfind(c.expected, 0), 0u) << ui.calls[0];
    } else {
      EXPECT_TRUE(ui.calls.empty());
    }
    ui.reconnectExists = ui.reconnectShown = false;
    ASSERT_TRUE(server.WaitForClientGone());  // before the next case connects
  }
  // A clean close the client did not announce returns to the start scene.
  ASSERT_TRUE(ConnectGame());
  ui.calls.clear();
  nm->GetNetClient(eNetServerType::GAME)->Disconnect(false);
  // The close report comes through the I/O thread; under load that takes a while.
  nettest::PumpUntil([&] { return ui.calls.size() >= 2; });
  nettest::PumpFor(std::chrono::milliseconds(20));
  EXPECT_EQ(ui.calls, (std::vector<std::string>{"CloseForStart", "StartScene 1"}));
  // The reconnect window already showing is left alone.
  ASSERT_TRUE(server.WaitForClientGone());
  ASSERT_TRUE(ConnectGame());
  ui.calls.clear();
  ui.reconnectExists = ui.reconnectShown = true;
  server.Reset();
  ASSERT_TRUE(nettest::PumpUntil([&] { return !nm->isConnectToGameServer(); }));
  nettest::PumpFor(std::chrono::milliseconds(20));
  EXPECT_TRUE(ui.calls.empty());
  // A hidden one is shown again, set to the lost connection.
  ASSERT_TRUE(ConnectGame());
  ui.calls.clear();
  ui.reconnectShown = false;
  server.Reset();
  ASSERT_TRUE(nettest::PumpUntil([&] { return ui.calls.size() >= 2; }));
  nettest::PumpFor(std::chrono::milliseconds(20));
  EXPECT_EQ(ui.calls, (std::vector<std::string>{"ShowReconnect", "SetReconnect 100"}));
}

// The own-close flag belongs to one connection: closing one connection
// neither hides nor fakes the close of another, and a close the client asked
// for is never taken for a loss.
TEST_F(NetworkManagerTest, CloseHooksWithAnOwnCloseFlagPerConnection) {
  FrameServer world;
  const std::string game = "127.0.0.1:" + std::to_string(server.port());
  struct Case {
    const char* name;
    bool gameUp;  // the world connection is always up at the start
    std::function<void()> act;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"Disconnect(GAME, goto start)", true, [&] { nm->Disconnect(eNetServerType::GAME, true); },
       {"CloseForStart", "StartScene 1"}},
      {"Disconnect(WORLD, goto start)", false, [&] { nm->Disconnect(eNetServerType::WORLD, true); },
       {"CloseForStart", "StartScene 0"}},
      {"Disconnect(WORLD), then Connect(GAME) in one frame", false,
       [&] {
         nm->Disconnect(eNetServerType::WORLD, false);
         nm->Connect(eNetServerType::GAME, "127.0.0.1", server.port());
       },
       {}},
      {"Disconnect(WORLD), then the game server is lost", true,
       [&] {
         nm->Disconnect(eNetServerType::WORLD, false);
         server.Reset();
       },
       {"OpenReconnect 100 " + game}},
      {"the game server is lost, then AllDisconnect before the loss is reported", true,
       [&] {
         server.Reset();
         for (int i = 0; i < 5000 && nm->isConnectToGameServer(); ++i) {
           std::this_thread::sleep_for(std::chrono::milliseconds(1));
         }
         nm->AllDisconnect();
       },
       {}},
  };
  engine::LogCapture log;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bool worldUp = false;
    nm->Connect(eNetServerType::WORLD, "127.0.0.1", world.port(), [&](bool ok) { worldUp = ok; });
    ASSERT_TRUE(nettest::PumpUntil([&] { return worldUp; }));
    if (c.gameUp) {
      ASSERT_TRUE(ConnectGame());
    }
    ui.calls.clear();
    c.act();
    // Own closes are reported at the next frame; the time after it lets a
    // wrong report show.
    nettest::PumpUntil([&] { return ui.calls.size() >= c.expected.size(); });
    nettest::PumpFor(std::chrono::milliseconds(50));
    EXPECT_EQ(ui.calls, c.expected);
    nm->AllDisconnect();
    nettest::PumpFor(std::chrono::milliseconds(10));
    ui.reconnectExists = ui.reconnectShown = false;
    // The servers drop the old connections before the next case connects.
    ASSERT_TRUE(server.WaitForClientGone());
    ASSERT_TRUE(world.WaitForClientGone());
  }
  // The losses reach the game's log with what failed.
  EXPECT_EQ(log.Count(engine::LogType::Error, "Connection reset by peer"), 2u);
}

TEST_F(NetworkManagerTest, AFailedConnectReachesTheCallerWithFalse) {
  std::vector<bool> results;
  nm->Connect(eNetServerType::WORLD, "127.0.0.1", nettest::ClosedPort(), [&](bool ok) { results.push_back(ok); });
  ASSERT_TRUE(nettest::PumpUntil([&] { return !results.empty(); }));
  nettest::PumpFor(std::chrono::milliseconds(20));
  EXPECT_EQ(results, std::vector<bool>{false});
  EXPECT_TRUE(ui.calls.empty());
}

TEST_F(NetworkManagerTest, ReconnectClosesWaitsASecondAndEndsWhenConnected) {
  ASSERT_TRUE(ConnectGame());
  ASSERT_EQ(server.Accepted(), 1);
  auto handle = driver->StartRoutine(nm->Reconnect(eNetServerType::GAME, "127.0.0.1", server.port(), nullptr));
  EXPECT_FALSE(nm->isConnectToGameServer());
  nettest::PumpFor(std::chrono::milliseconds(30), 0.25f);  // less than a second of test time never reconnects
  ASSERT_TRUE(nettest::PumpUntil([&] { return !handle.IsRunning(); }, 0.25f));
  EXPECT_TRUE(nm->isConnectToGameServer());
  EXPECT_TRUE(server.WaitForClient());
  EXPECT_EQ(server.Accepted(), 2);
  EXPECT_EQ(ui.Count("OpenReconnect"), 0u);
}

TEST_F(NetworkManagerTest, ReconnectToAServerThatNeverComesBackEndsInTheReconnectWindow) {
  ASSERT_TRUE(ConnectGame());
  const uint16_t gone = nettest::ClosedPort();
  auto handle = driver->StartRoutine(nm->Reconnect(eNetServerType::GAME, "127.0.0.1", gone, nullptr));
  ASSERT_TRUE(nettest::PumpUntil([&] { return !handle.IsRunning(); }, 0.25f));
  EXPECT_EQ(ui.calls, (std::vector<std::string>{"OpenReconnect 100 127.0.0.1:" + std::to_string(gone)}));
}

}  // namespace

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A listener whose accept queue is full: further connects hang unanswered.
class FullListener {
 public:
  FullListener() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(fd_, 0);
    socklen_t len = sizeof addr;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    for (int i = 0; i < 3; ++i) {
      const int c = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
      ::connect(c, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
      fillers_.push_back(c);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ~FullListener() {
    for (int c : fillers_) ::close(c);
    ::close(fd_);
  }
  uint16_t port() const { return port_; }

 private:
  int fd_ = -1;
  uint16_t port_ = 0;
  std::vector<int> fillers_;
};

TEST_F(NetworkManagerTest, ReconnectGivesUpAfterItsTimeOut) {
  FullListener full;
  auto handle = driver->StartRoutine(nm->Reconnect(eNetServerType::GAME, "127.0.0.1", full.port(), nullptr));
  // Test time runs far ahead of the hanging connect.
  ASSERT_TRUE(nettest::PumpUntil([&] { return !handle.IsRunning(); }, 1.0f));
  EXPECT_GE(engine::Time::time(), NetworkManager::RECONNECT_TIME_OUT);
  EXPECT_EQ(ui.Count("OpenReconnect"), 1u);
}

}  // namespace

#include "messages/c2s/Movement_records.h"

namespace {

TEST_F(NetworkManagerTest, APushClosesTheWaitingWindowWhileTheReplyStillWaits) {
  ASSERT_TRUE(ConnectGame());
  server.SetSilent(true);
  bool replied = false;
  nm->SendItemEquip(1, {2}, [&](std::shared_ptr<sNetRecv_ItemEquipT>) { replied = true; });
  ASSERT_TRUE(server.WaitForFrames(1));
  EXPECT_FALSE(nm->IsRecvParPkt());
  sNetRecv_NtfyErrorMsgT err;
  server.Send(60004, VORN::NetPacket::EncodeToVector(err));
  ASSERT_TRUE(nettest::PumpUntil([&] { return nm->IsRecvParPkt(); }));
  EXPECT_EQ(ui.Count("CloseWait"), 1u);
  EXPECT_FALSE(replied);
  EXPECT_EQ(nm->GetNetClient(eNetServerType::GAME)->PendingCount(609), 1u);
}

// The game connection and a side-server exchange the player waits on share
// one waiting window: neither's end hides the other's wait, and a game reply
// still awaited when the exchange ends keeps its own window form, which
// leads to the reconnect window if the reply never comes.
TEST_F(NetworkManagerTest, AGameReplyAndASideServerWaitKeepTheWaitingWindowUntilBothEnd) {
  ASSERT_TRUE(ConnectGame());
  vorn::test::SilentSocket silent;
  VORN::NetPacket::NetHttpAuctionClient& auction = nm->HttpAuction();
  ASSERT_TRUE(auction.SetAddress("127.0.0.1", silent.port(), "application/octet-stream"));
  auction.SetRequestTimeLimit(1.5);
  struct AbortBack {
    ~AbortBack() { engine::WebRequestSystem::Instance().AbortAll(); }
  } back;
  int sideEnds = 0;
  const auto sideWait = [&] {
    auction.SendAuctionMySellList(VORN::NetPacket::BaseHttpClient::OnResult{},
                                  [&sideEnds](const VORN::NetPacket::BaseHttpClient::PPResult&) { ++sideEnds; });
  };

  // The game reply comes first: the window stays for the side server.
  sideWait();
  nm->SendItemEquip(1, {5}, nullptr);
  ASSERT_TRUE(nettest::PumpUntil([&] { return nm->IsRecvParPkt(); }));
  EXPECT_EQ(ui.Count("CloseWait"), 0u) << "the side-server wait is still shown";
  ASSERT_TRUE(nettest::PumpUntil([&] { return sideEnds == 1; }));
  EXPECT_EQ(ui.Count("CloseWait"), 1u);

  // The side server ends first: the game wait gets its window back.
  server.SetSilent(true);
  sideWait();
  nm->SendItemEquip(1, {5}, nullptr);
  const size_t opened = ui.Count("OpenWait");
  ASSERT_TRUE(nettest::PumpUntil([&] { return sideEnds == 2; }));
  EXPECT_EQ(ui.Count("CloseWait"), 1u) << "the game reply is still awaited";
  EXPECT_EQ(ui.Count("OpenWait"), opened + 1) << "in the form that hands over to the reconnect window";
  EXPECT_FALSE(nm->IsRecvParPkt());
  server.Send(60004, VORN::NetPacket::EncodeToVector(sNetRecv_NtfyErrorMsgT{}));
  ASSERT_TRUE(nettest::PumpUntil([&] { return nm->IsRecvParPkt(); }));
  EXPECT_EQ(ui.Count("CloseWait"), 2u);
  EXPECT_EQ(VORN::NetPacket::HttpClient::PlayerWaits(), 0);
}

// A shop push closes the waiting window only when no side-server wait the
// player sees is still running: the window is theirs too.
TEST_F(NetworkManagerTest, AShopPushLeavesTheWaitingWindowToASideServerWaitStillRunning) {
  struct PushUi : VORN::INetPushUI {
    int waitCloses = 0;
    void Close(VORN::ePushWindow w) override { waitCloses += w == VORN::ePushWindow::UISystem_WaitForReceive; }
  } pushUi;
  const VORN::NetPushServices kept = nm->PushServices();
  nm->SetPushServices({nullptr, &pushUi, {}});
  struct Restore {
    NetworkManager* nm;
    VORN::NetPushServices kept;
    ~Restore() {
      engine::WebRequestSystem::Instance().AbortAll();
      nm->SetPushServices(kept);
    }
  } restore{nm, kept};
  vorn::test::SilentSocket silent;
  VORN::NetPacket::NetHttpAuctionClient& auction = nm->HttpAuction();
  ASSERT_TRUE(auction.SetAddress("127.0.0.1", silent.port(), "application/octet-stream"));
  auction.SetRequestTimeLimit(1.5);
  int sideEnds = 0;
  auction.SendAuctionMySellList(VORN::NetPacket::BaseHttpClient::OnResult{},
                                [&sideEnds](const VORN::NetPacket::BaseHttpClient::PPResult&) { ++sideEnds; });
  ASSERT_EQ(VORN::NetPacket::HttpClient::PlayerWaits(), 1);
  nm->OnNtfyShopBuy(std::make_shared<VORN::NetPacket::C2S::sNetRecv_NtfyShopBuyT>());
  EXPECT_EQ(pushUi.waitCloses, 0) << "the side-server wait is still shown";
  ASSERT_TRUE(nettest::PumpUntil([&] { return sideEnds == 1; }));
  nm->OnNtfyShopBuy(std::make_shared<VORN::NetPacket::C2S::sNetRecv_NtfyShopBuyT>());
  EXPECT_EQ(pushUi.waitCloses, 1);
}

std::vector<uint8_t> Refusal(eNetSendPID refused, int code) {
  sNetRecv_NtfyErrorMsgT err;
  err.Result = static_cast<VORN::eNetResultType>(code);
  err.SendPid = refused;
  return VORN::NetPacket::EncodeToVector(err);
}

TEST_F(NetworkManagerTest, OfTwoRequestsOfOneReplyTheRefusedOneGetsTheRefusalTheOtherTheReply) {
  ASSERT_TRUE(ConnectGame());
  int moves = 0;  // the server thread's own count
  server.SetResponder([&moves](FrameServer& s, const ServerFrame& f) {
    if (f.pid != 101) return;
    if (moves++ == 0) {
      s.Send(60004, Refusal(eNetSendPID::MovePortal, 7));
      return;
    }
    sNetRecv_MovePortalT r;
    r.Result = VORN::eNetResultType::SUCCESS;
    s.Send(108, VORN::NetPacket::EncodeToVector(r));
  });
  std::vector<std::string> got;
  nm->SendMovePortal(VORN::eNetPortalType::WAYPOINT, 1, 2, [&](std::shared_ptr<sNetRecv_MovePortalT> r) {
    got.push_back("first " + std::to_string(static_cast<int>(r->Result)));
  });
  nm->SendMovePortal(VORN::eNetPortalType::WAYPOINT, 3, 4, [&](std::shared_ptr<sNetRecv_MovePortalT> r) {
    got.push_back("second " + std::to_string(static_cast<int>(r->Result)));
  });
  ASSERT_TRUE(nettest::PumpUntil([&] { return got.size() == 2; }));
  EXPECT_EQ(got, (std::vector<std::string>{"first 7", "second 0"}));
  EXPECT_EQ(nm->GetNetClient(eNetServerType::GAME)->PendingCount(108), 0u);
  // A later reply has no caller left to go to.
  server.Send(108, VORN::NetPacket::EncodeToVector(sNetRecv_MovePortalT{}));
  nettest::PumpFor(std::chrono::milliseconds(20));
  EXPECT_EQ(got.size(), 2u);
}

TEST_F(NetworkManagerTest, ARefusalOfAReplyWithoutResultOrOfAOneWayRequestOnlyLogs) {
  ASSERT_TRUE(ConnectGame());
  server.SetSilent(true);
  struct Case {
    const char* name;
    eNetSendPID refused;
    size_t errorLines;  // "has no result field"
  };
  const Case cases[] = {
      {"ping: the reply has no result field", eNetSendPID::Ping, 1},
      {"one-way request: nothing waits", eNetSendPID::NtfyCastingSkill, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine::LogCapture log;
    bool answered = false;
    nm->SendPing([&](std::shared_ptr<sNetRecv_PingT>) { answered = true; });
    server.Send(60004, Refusal(c.refused, 7));
    ASSERT_TRUE(nettest::PumpUntil([&] { return log.Contains("OnNtfyErrorMsg : SendPid"); }));
    EXPECT_FALSE(answered);
    EXPECT_EQ(log.Count(engine::LogType::Error, "has no result field"), c.errorLines);
    EXPECT_EQ(nm->GetNetClient(eNetServerType::GAME)->PendingCount(60001), 1u - c.errorLines);
    nm->GetNetClient(eNetServerType::GAME)->ClearPending();
  }
}

// A request whose reply never comes: the caller is told TIME_OUT after the
// reply time-out, on the client's unscaled clock, while the game server
// answers everything else (its pings).
class NetworkManagerReplyTimeOut : public NetworkManagerTest {
 protected:
  struct ErrorPopups : VORN::INetPushUI {
    std::vector<VORN::eNetResultType> shown;
    void OpenErrorMsg(VORN::eNetResultType r) override { shown.push_back(r); }
  };
  void SetUp() override {
    NetworkManagerTest::SetUp();
    nm->SetPushServices({nullptr, &popups, {}});
    server.SetResponder([](FrameServer& s, const ServerFrame& f) {
      if (f.pid == 60000) s.Send(60001, PingReply(2'000'000'000));
    });
  }
  // Whole seconds, each ping answered before the next second.
  void AnsweredSeconds(double n) {
    for (int i = 0; i < static_cast<int>(n); ++i) {
      Seconds(1);
      ASSERT_TRUE(nettest::PumpUntil([&] { return !nm->IsPingAwaited(); }));
    }
  }
  size_t Waiting(uint16_t replyId) { return nm->GetNetClient(eNetServerType::GAME)->PendingCount(replyId); }
  void LockItem(uint64_t itemUid, std::vector<std::string>& got) {
    nm->SendItemLock(1, itemUid, false, true, [&got, itemUid](std::shared_ptr<sNetRecv_ItemLockT> r) {
      got.push_back(std::to_string(itemUid) + " " + VORN::EnumText(r->Result) + (r->IsLock ? " locked" : ""));
    });
  }
  std::vector<uint8_t> LockReply(bool locked) {
    sNetRecv_ItemLockT r;
    r.IsLock = locked;
    return VORN::NetPacket::EncodeToVector(r);
  }

  ErrorPopups popups;
  static constexpr double kTimeOut = NetworkManager::REPLY_TIME_OUT;
};

// What the player waited on (the waiting window was armed) ends in the error
// popup; a request sent without the waiting window only tells its caller.
// Either way once, and the request no longer counts as awaited.
TEST_F(NetworkManagerReplyTimeOut, AnUnansweredRequestEndsAsTimeOutOnceAtItsTimeOut) {
  ASSERT_TRUE(ConnectGame());
  struct Case {
    const char* name;
    std::function<void(NetworkManager&, std::vector<VORN::eNetResultType>&)> send;
    uint16_t replyId;
    size_t popups;
  };
  const Case cases[] = {
      {"item lock, waited on",
       [](NetworkManager& n, std::vector<VORN::eNetResultType>& got) {
         n.SendItemLock(1, 2, false, true, [&got](std::shared_ptr<sNetRecv_ItemLockT> r) { got.push_back(r->Result); });
       },
       613, 1},
      {"family detail, no waiting window",
       [](NetworkManager& n, std::vector<VORN::eNetResultType>& got) {
         n.SendFamilyDetailInfo([&got](std::shared_ptr<sNetRecv_FamilyDetailInfoT> r) { got.push_back(r->Result); });
       },
       1100, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    popups.shown.clear();
    engine::LogCapture log;
    std::vector<VORN::eNetResultType> got;
    c.send(*nm, got);
    ASSERT_TRUE(server.WaitForFrames(1));
    AnsweredSeconds(kTimeOut - 1);
    EXPECT_TRUE(got.empty());
    EXPECT_EQ(Waiting(c.replyId), 1u);
    AnsweredSeconds(1);
    EXPECT_EQ(got, std::vector<VORN::eNetResultType>{VORN::eNetResultType::TIME_OUT});
    EXPECT_EQ(popups.shown, std::vector<VORN::eNetResultType>(c.popups, VORN::eNetResultType::TIME_OUT));
    EXPECT_EQ(Waiting(c.replyId), 0u);
    EXPECT_EQ(nm->AwaitedReplyCount(), 0);
    AnsweredSeconds(5);
    EXPECT_EQ(got.size(), 1u);
    EXPECT_EQ(log.Count(engine::LogType::Error, "the request ends as TIME_OUT"), 1u);
    EXPECT_TRUE(nm->isConnectToGameServer());
  }
}

// The server answers in order: the reply or refusal of a request already told
// of its time-out is its own, never the next request's.
TEST_F(NetworkManagerReplyTimeOut, ALateAnswerIsDroppedAndTheNextRequestGetsItsOwnReply) {
  ASSERT_TRUE(ConnectGame());
  struct Case {
    const char* name;
    uint16_t lateId;
    std::vector<uint8_t> late;
  };
  const Case cases[] = {
      {"late reply", 613, LockReply(true)},
      {"late refusal", 60004, Refusal(eNetSendPID::ItemLock, 7)},
  };
  uint64_t uid = 10;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> got;
    const uint64_t first = ++uid, second = ++uid;
    LockItem(first, got);
    AnsweredSeconds(kTimeOut);
    ASSERT_EQ(got, std::vector<std::string>{std::to_string(first) + " TIME_OUT"});
    LockItem(second, got);
    server.Send(c.lateId, c.late);
    server.Send(613, LockReply(false));
    ASSERT_TRUE(nettest::PumpUntil([&] { return got.size() == 2; }));
    nettest::PumpFor(std::chrono::milliseconds(20));
    EXPECT_EQ(got, (std::vector<std::string>{std::to_string(first) + " TIME_OUT", std::to_string(second) + " SUCCESS"}));
    EXPECT_EQ(Waiting(613), 0u);
  }
}

// A server that never answers a request does not hold its reply id for good:
// once its marker is gone (one more time-out), the next request is served.
TEST_F(NetworkManagerReplyTimeOut, ANeverAnsweredRequestHoldsItsReplyIdOnlyForASecondTimeOut) {
  ASSERT_TRUE(ConnectGame());
  std::vector<std::string> got;
  LockItem(1, got);
  AnsweredSeconds(2 * kTimeOut);
  LockItem(2, got);
  server.Send(613, LockReply(true));
  ASSERT_TRUE(nettest::PumpUntil([&] { return got.size() == 2; }));
  EXPECT_EQ(got, (std::vector<std::string>{"1 TIME_OUT", "2 SUCCESS locked"}));
}

// A test clock waits for the replies still on their way: one received and
// queued for the next pump is no longer in flight (a push of another id
// beside it changes nothing), while its request still waits until the pump
// hands it over; a late reply queued for a timed-out request's marker
// leaves the next request in flight.
TEST_F(NetworkManagerReplyTimeOut, AReceivedReplyLeavesTheInFlightCountBeforeItsPump) {
  ASSERT_TRUE(ConnectGame());
  const auto* game = nm->GetNetClient(eNetServerType::GAME);
  auto queuedAtLeast = [&](size_t bytes) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (game->QueuedRecvBytes() < bytes && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return game->QueuedRecvBytes() >= bytes;
  };
  std::vector<std::string> got;
  LockItem(1, got);
  LockItem(2, got);
  ASSERT_TRUE(nettest::PumpUntil([&] { return nm->SendingCount() == 0; }));
  EXPECT_EQ(nm->AwaitedReplyCount(), 2);
  EXPECT_EQ(nm->InFlightReplyCount(), 2);
  server.Send(301, VORN::NetPacket::EncodeToVector(sNetRecv_NtfyCastSkillT{}));
  ASSERT_TRUE(queuedAtLeast(1));
  EXPECT_EQ(nm->InFlightReplyCount(), 2);
  const size_t pushBytes = game->QueuedRecvBytes();
  server.Send(613, LockReply(true));
  ASSERT_TRUE(queuedAtLeast(pushBytes + 1));
  EXPECT_EQ(nm->AwaitedReplyCount(), 2);
  EXPECT_EQ(nm->InFlightReplyCount(), 1);
  ASSERT_TRUE(nettest::PumpUntil([&] { return got.size() == 1; }));
  EXPECT_EQ(nm->AwaitedReplyCount(), 1);
  EXPECT_EQ(nm->InFlightReplyCount(), 1);
  AnsweredSeconds(kTimeOut + 1);
  ASSERT_EQ(got, (std::vector<std::string>{"1 SUCCESS locked", "2 TIME_OUT"}));
  LockItem(3, got);
  ASSERT_TRUE(nettest::PumpUntil([&] { return nm->SendingCount() == 0; }));
  server.Send(613, LockReply(false));  // the late answer to 2
  ASSERT_TRUE(queuedAtLeast(1));
  EXPECT_EQ(nm->AwaitedReplyCount(), 1);
  EXPECT_EQ(nm->InFlightReplyCount(), 1);
  server.Send(613, LockReply(true));
  ASSERT_TRUE(nettest::PumpUntil([&] { return got.size() == 3; }));
  EXPECT_EQ(nm->InFlightReplyCount(), 0);
  EXPECT_EQ(got.back(), "3 SUCCESS locked");
}

// A reply that arrived before its deadline behind a burst of strikes, which
// the connection hands over a few frames, is its request's answer, not a
// time-out.
TEST_F(NetworkManagerReplyTimeOut, AReplyReceivedInTimeBehindABurstOfStrikesIsNotATimeOut) {
  ASSERT_TRUE(ConnectGame());
  const auto* game = nm->GetNetClient(eNetServerType::GAME);
  std::vector<std::string> got;
  LockItem(1, got);
  AnsweredSeconds(kTimeOut - 1);
  ASSERT_TRUE(got.empty());
  const auto strike = VORN::NetPacket::EncodeToVector(sNetRecv_NtfyCastSkillT{});
  for (uint32_t n = 0; n < 3 * VORN::NetTcpClient::DISPATCH_WEIGHT_BUDGET; ++n) server.Send(301, strike);
  server.Send(613, LockReply(true));
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (nm->InFlightReplyCount() > 0 && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_EQ(nm->InFlightReplyCount(), 0);
  ASSERT_GT(game->QueuedRecvBytes(), 0u);
  Seconds(2);
  ASSERT_TRUE(nettest::PumpUntil([&] { return !got.empty(); }));
  EXPECT_EQ(got, std::vector<std::string>{"1 SUCCESS locked"});
  EXPECT_TRUE(popups.shown.empty());
}

// A connection replaced while requests wait on it (a reconnect, a server
// change): their callers are told NOT_CONNECTED at once rather than never,
// the waiting window they armed closes, and a request on the new connection
// gets its own reply.
TEST_F(NetworkManagerReplyTimeOut, RequestsWaitingWhenTheirConnectionIsReplacedEndAsNotConnected) {
  ASSERT_TRUE(ConnectGame());
  std::vector<std::string> got;
  std::vector<VORN::eNetResultType> family;
  LockItem(1, got);
  nm->SendFamilyDetailInfo([&family](std::shared_ptr<sNetRecv_FamilyDetailInfoT> r) { family.push_back(r->Result); });
  ASSERT_EQ(Waiting(613), 1u);
  ASSERT_EQ(Waiting(1100), 1u);
  ASSERT_EQ(ui.Count("OpenWait"), 1u);
  auto handle = driver->StartRoutine(nm->Reconnect(eNetServerType::GAME, "127.0.0.1", server.port(), nullptr));
  ASSERT_TRUE(nettest::PumpUntil([&] { return !handle.IsRunning(); }, 0.25f));
  ASSERT_TRUE(nm->isConnectToGameServer());
  EXPECT_EQ(got, std::vector<std::string>{"1 NOT_CONNECTED"});
  EXPECT_EQ(family, std::vector<VORN::eNetResultType>{VORN::eNetResultType::NOT_CONNECTED});
  // Neither caller says anything of it: the player reads it once for both.
  EXPECT_EQ(popups.shown, std::vector<VORN::eNetResultType>{VORN::eNetResultType::NOT_CONNECTED});
  popups.shown.clear();
  EXPECT_FALSE(ui.waitShown);
  // The server takes the new connection on its own thread: its reply must
  // not go to the old one.
  ASSERT_TRUE(nettest::PumpUntil([&] { return server.Accepted() == 2; }));
  ASSERT_TRUE(server.WaitForClient());
  EXPECT_TRUE(nettest::PumpUntil([&] { return nm->AwaitedReplyCount() == 0; })) << nm->AwaitedReplyCount();
  LockItem(2, got);
  server.Send(613, LockReply(true));
  ASSERT_TRUE(nettest::PumpUntil([&] { return got.size() == 2; }));
  EXPECT_EQ(got[1], "2 SUCCESS locked");
  AnsweredSeconds(kTimeOut + 1);
  EXPECT_EQ(got.size(), 2u);
  EXPECT_TRUE(popups.shown.empty());
}

class FakeWorld : public VORN::INetWorldManager {
 public:
  std::vector<std::string> calls;
  void RecvPkt_MovePortal(std::shared_ptr<sNetRecv_MovePortalT> pkt, VORN::eNetPortalType type, int64_t a,
                          int64_t b) override {
    calls.push_back(std::to_string(pkt->TerrainIdx) + " " + std::to_string(static_cast<int>(type)) + " " +
                    std::to_string(a) + " " + std::to_string(b));
  }
};

TEST(NetworkManagerStanding, AnUnaskedPortalReplyReachesTheWorldManager) {
  engine::Engine::Reset();
  Arvelin::EncryptKeyTable::SetShared(nettest::TestTable());
  NetworkManager::ResetInstance();
  FakeWorld world;
  FrameServer server;
  auto& nm = NetworkManager::inst();
  nm.SetServices({nullptr, nullptr, &world});
  auto* driver = engine::GameObject::Create("GameMain")->AddComponent<nettest::Driver>();
  nm.Initialize(nullptr, driver);
  bool ok = false;
  nm.Connect(eNetServerType::GAME, "127.0.0.1", server.port(), [&](bool r) { ok = r; });
  ASSERT_TRUE(nettest::PumpUntil([&] {
    nm.Pump();
    return ok;
  }));
  ASSERT_TRUE(server.WaitForClient());
  sNetRecv_MovePortalT portal;
  portal.TerrainIdx = 4101;
  server.Send(108, VORN::NetPacket::EncodeToVector(portal));
  server.Send(108, VORN::NetPacket::EncodeToVector(portal));
  ASSERT_TRUE(nettest::PumpUntil([&] {
    nm.Pump();
    return world.calls.size() == 2;
  }));
  EXPECT_EQ(world.calls[0], "4101 0 0 0");
  NetworkManager::ResetInstance();
  engine::Engine::Reset();
  Arvelin::EncryptKeyTable::ResetShared();
}

}  // namespace
