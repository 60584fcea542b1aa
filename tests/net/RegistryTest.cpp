// Routing received frames on the game connection: pushes to their handlers,
// replies to the completions waiting for them, in order, and nothing else.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "messages/c2s/ItemEquip_records.h"
#include "messages/c2s/Movement_records.h"
#include "messages/c2s/SignIn_records.h"
#include "engine/Log.h"
#include "messages/common/Codec.h"
#include "net/tcp/NetDecode.h"
#include "messages/c2s/FieldReaders.h"
#include "net/handlers/PushNull.h"
#include "net/tcp/NetTcpClient.h"
#include "tests/net/NetTestSupport.h"

namespace {

using namespace VORN::NetPacket::C2S;
using vorn::test::FrameServer;

class RecordingPushes : public VORN::TcpClientNtfyNull {
 public:
  std::vector<std::string> calls;
  void OnNtfyAdminCheatResultMsg(std::shared_ptr<sNetRecv_NtfyAdminCheatResultMsgT>) override {
    calls.push_back("AdminCheat");
  }
  void OnNtfyCharacterList(std::shared_ptr<sNetRecv_NtfyCharacterListT>) override { calls.push_back("CharacterList"); }
  void OnNtfyErrorMsg(std::shared_ptr<sNetRecv_NtfyErrorMsgT> pkt) override {
    calls.push_back("ErrorMsg " + std::to_string(static_cast<int>(pkt->Result)));
  }
  void OnNtfyMoveList(std::span<const uint8_t> payload) override {
    const auto read = ReadNtfyMoveList(payload, [](const MoveValues&) {});
    calls.push_back("MoveList " + std::to_string(read.handed + read.skipped));
  }
  void OnNtfyUserKick(std::shared_ptr<sNetRecv_NtfyUserKickT>) override { calls.push_back("UserKick"); }
};

template <class Record>
std::vector<uint8_t> Payload(const Record& r) {
  return VORN::NetPacket::EncodeToVector(r);
}

// A reply told apart by the hero it names.
std::vector<uint8_t> ItemEquipReply(int hero) {
  sNetRecv_ItemEquipT r;
  r.CharUid = static_cast<uint64_t>(hero);
  return Payload(r);
}

class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    client.SetServerType(VORN::eNetServerType::GAME);
    client.SetNetworkManager(&pushes);
    client.Connect(100, "127.0.0.1", server.port(), [this](bool ok) { connected = ok; }, nullptr, nullptr);
    ASSERT_TRUE(Pump([&] { return connected; }));
    ASSERT_TRUE(server.WaitForClient());
  }
  bool Pump(const std::function<bool()>& done) {
    return nettest::PumpUntil([&] {
      client.Listen();
      return done();
    });
  }
  // A completion that records the reply's result under a name.
  VORN::RecvCompletion Recorder(const std::string& name) {
    return [this, name](std::span<const uint8_t> frame, int offset) {
      auto r = VORN::DecodePayload<sNetRecv_ItemEquip>(frame, offset);
      replies.push_back(name + " " + (r ? std::to_string(r->CharUid) : "?"));
    };
  }

  FrameServer server;
  RecordingPushes pushes;
  VORN::NetTcpClient client{nettest::TestTable()};
  bool connected = false;
  std::vector<std::string> replies;
};

TEST_F(RegistryTest, PushesReachHandlersRepliesCompletionsAndUnknownIdsAreDropped) {
  client.RegisterRecvPairPacketCallback(609, Recorder("equip"));
  // A completion under a push id never sees the push.
  client.RegisterRecvPairPacketCallback(60004, Recorder("wrong"));
  sNetRecv_NtfyErrorMsgT err;
  err.Result = static_cast<VORN::eNetResultType>(12);
  server.Send(60004, Payload(err));
  server.Send(1302, ItemEquipReply(1));  // a push id without handler: dropped
  server.Send(4321, ItemEquipReply(2));  // unknown: dropped
  server.Send(609, ItemEquipReply(3));
  ASSERT_TRUE(Pump([&] { return !replies.empty(); }));
  nettest::PumpFor(std::chrono::milliseconds(20));
  client.Listen();
  EXPECT_EQ(pushes.calls, std::vector<std::string>{"ErrorMsg 12"});
  EXPECT_EQ(replies, std::vector<std::string>{"equip 3"});
  EXPECT_EQ(client.PendingCount(60004), 1u);
}

TEST_F(RegistryTest, NtfyMoveListReachesItsHandlerAsThePayloadInPlace) {
  sNetRecv_NtfyMoveListT moves;
  moves.List = {std::make_shared<VORN::NetPacket::sNetMoveInfoT>(), std::make_shared<VORN::NetPacket::sNetMoveInfoT>()};
  server.Send(121, Payload(moves));
  ASSERT_TRUE(Pump([&] { return !pushes.calls.empty(); }));
  EXPECT_EQ(pushes.calls, std::vector<std::string>{"MoveList 2"});
  // Straight from unaligned bytes as well.
  auto frame = Payload(moves);
  std::vector<uint8_t> bytes(6 + frame.size());
  std::copy(frame.begin(), frame.end(), bytes.begin() + 6);
  EXPECT_TRUE(client.OnNotify(121, std::span<const uint8_t>(bytes).subspan(1), 5));
  EXPECT_EQ(pushes.calls.back(), "MoveList 2");
  EXPECT_EQ(pushes.calls.size(), 2u);
}

TEST_F(RegistryTest, RepliesOfOneIdServeTheirRequestsInOrderThenTheStandingCompletion) {
  client.RegisterStandingRecvPacketCallback(609, Recorder("standing"));
  server.Send(609, ItemEquipReply(0));
  ASSERT_TRUE(Pump([&] { return replies.size() >= 1; }));
  client.RegisterRecvPairPacketCallback(609, Recorder("first"));
  client.RegisterRecvPairPacketCallback(609, Recorder("second"));
  for (int i = 1; i <= 4; ++i) server.Send(609, ItemEquipReply(i));
  ASSERT_TRUE(Pump([&] { return replies.size() >= 5; }));
  // Each waiting request gets its own reply; the latest request then serves
  // the unasked ones in place of the start-up completion.
  EXPECT_EQ(replies, (std::vector<std::string>{"standing 0", "first 1", "second 2", "second 3", "second 4"}));
  // Removing the standing completion drops unasked replies from then on.
  client.RemoveRecvPairPacketCallback(609);
  server.Send(609, ItemEquipReply(5));
  nettest::PumpFor(std::chrono::milliseconds(30));
  client.Listen();
  EXPECT_EQ(replies.size(), 5u);
}

TEST_F(RegistryTest, WaitingRequestsKeepTheirOrderWhileTheirQueueWrapsAroundAndGrows) {
  auto answer = [&](int from, int to) {
    for (int i = from; i < to; ++i) server.Send(609, ItemEquipReply(i));
    ASSERT_TRUE(Pump([&] { return replies.size() >= static_cast<size_t>(to); }));
  };
  for (const char* n : {"a", "b", "c"}) client.RegisterRecvPairPacketCallback(609, Recorder(n));
  answer(0, 2);
  // Two answered: the oldest waiting one is no longer first in storage when
  // the queue has to grow.
  for (const char* n : {"d", "e", "f", "g", "h"}) client.RegisterRecvPairPacketCallback(609, Recorder(n));
  EXPECT_EQ(client.PendingCount(609), 6u);
  answer(2, 8);
  EXPECT_EQ(replies, (std::vector<std::string>{"a 0", "b 1", "c 2", "d 3", "e 4", "f 5", "g 6", "h 7"}));
  EXPECT_EQ(client.PendingCount(609), 0u);
}

TEST_F(RegistryTest, ACompletionThatThrowsStopsThePumpForThatFrameOnly) {
  client.RegisterRecvPairPacketCallback(609, [](std::span<const uint8_t>, int) { throw std::runtime_error("boom"); });
  client.RegisterRecvPairPacketCallback(609, Recorder("after"));
  std::vector<uint8_t> both = FrameServer::MakeFrame(609, ItemEquipReply(1), 9);
  const auto second = FrameServer::MakeFrame(609, ItemEquipReply(2), 9);
  both.insert(both.end(), second.begin(), second.end());
  server.Write(both);
  // Wait until both frames are queued, then pump once.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_THROW(client.Listen(), std::runtime_error);
  EXPECT_TRUE(replies.empty());
  client.Listen();  // the next pump serves the rest
  EXPECT_EQ(replies, std::vector<std::string>{"after 2"});
}

TEST_F(RegistryTest, PendingCompletionsEndWithTheConnectionButStandingOnesStay) {
  client.RegisterStandingRecvPacketCallback(609, Recorder("standing"));
  client.RegisterRecvPairPacketCallback(609, Recorder("stale"));
  connected = false;
  client.Connect(100, "127.0.0.1", server.port(), [this](bool ok) { connected = ok; }, nullptr, nullptr);
  ASSERT_TRUE(Pump([&] { return connected; }));
  ASSERT_TRUE(server.WaitForClient());
  EXPECT_EQ(client.PendingCount(609), 0u);
  EXPECT_TRUE(client.HasStanding(609));
}

TEST_F(RegistryTest, TheOneShotHookSeesPushesAndRepliesAlike) {
  std::vector<int32_t> seen;
  client.SetOnRecvPacket([&](int32_t pid) {
    seen.push_back(pid);
    return true;
  });
  sNetRecv_NtfyErrorMsgT err;
  server.Send(60004, Payload(err));
  server.Send(609, ItemEquipReply(0));
  ASSERT_TRUE(Pump([&] { return pushes.calls.size() == 1; }));
  nettest::PumpFor(std::chrono::milliseconds(20));
  client.Listen();
  EXPECT_EQ(seen, std::vector<int32_t>{60004});  // answered true: gone after the first frame
}

TEST_F(RegistryTest, ARefusalTakesOnlyTheOldestWaitingRequestAndLeavesTheStandingOne) {
  using VORN::NetTcpClient;
  std::vector<std::string> refusals;
  auto refusable = [&](const std::string& name, bool hasResult) {
    return VORN::RecvCompletion(Recorder(name).onFrame, [&refusals, name, hasResult](VORN::eNetResultType code) {
      if (hasResult) refusals.push_back(name + " " + std::to_string(static_cast<int>(code)));
      return hasResult;
    });
  };
  client.RegisterStandingRecvPacketCallback(609, Recorder("standing"));
  EXPECT_EQ(client.RefuseOldest(609, VORN::eNetResultType::FAIL), NetTcpClient::eRefusal::NoneWaiting);
  client.RegisterRecvPairPacketCallback(609, refusable("first", true));
  client.RegisterRecvPairPacketCallback(609, refusable("second", true));
  client.RegisterRecvPairPacketCallback(60001, refusable("ping", false));
  EXPECT_EQ(client.RefuseOldest(609, static_cast<VORN::eNetResultType>(7)), NetTcpClient::eRefusal::Completed);
  // A reply that cannot carry the code still leaves the queue.
  EXPECT_EQ(client.RefuseOldest(60001, static_cast<VORN::eNetResultType>(7)), NetTcpClient::eRefusal::NoResultField);
  EXPECT_EQ(client.PendingCount(60001), 0u);
  server.Send(609, ItemEquipReply(0));
  server.Send(609, ItemEquipReply(1));
  ASSERT_TRUE(Pump([&] { return replies.size() >= 2; }));
  EXPECT_EQ(refusals, std::vector<std::string>{"first 7"});
  // The second request takes the standing role, which no refusal removes.
  EXPECT_EQ(replies, (std::vector<std::string>{"second 0", "second 1"}));
  EXPECT_TRUE(client.HasStanding(609));
}

// Past the limit the oldest request is handed out with the overdue ones, to
// be told, and its marker takes its reply: the next request gets its own.
TEST_F(RegistryTest, PastSixtyFourWaitingRequestsTheOldestIsHandedOutAndItsReplyDropped) {
  engine::LogCapture log;
  for (size_t i = 0; i <= VORN::NetTcpClient::PENDING_LIMIT; ++i) {
    client.RegisterRecvPairPacketCallback(609, Recorder(std::to_string(i)));
  }
  EXPECT_EQ(client.PendingCount(609), VORN::NetTcpClient::PENDING_LIMIT);
  EXPECT_EQ(log.Count(engine::LogType::Error, "Reply ItemEquip (609)"), 1u);
  std::vector<VORN::NetTcpClient::Overdue> out;
  client.TakeOverdue(0.0, 60.0, out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_TRUE(out[0].crowdedOut);
  EXPECT_EQ(out[0].replyId, 609u);
  server.Send(609, ItemEquipReply(0));
  server.Send(609, ItemEquipReply(1));
  ASSERT_TRUE(Pump([&] { return !replies.empty(); }));
  EXPECT_EQ(replies, std::vector<std::string>{"1 1"}) << "the next request took the crowded-out one's reply";
}

// A request still waiting behind a full queue of ended markers (later
// requests of its id, overdue meanwhile) is handed out to be told when the
// markers crowd it out, never dropped untold.
TEST_F(RegistryTest, AWaitingRequestPushedOutByTheMarkersBehindItIsHandedOutToBeTold) {
  constexpr uint16_t kLongWait = 7;
  client.RegisterRecvPairPacketCallback(609, Recorder("long"), 1000.0, kLongWait);
  std::vector<VORN::NetTcpClient::Overdue> out;
  size_t overdue = 0;
  for (size_t i = 1; i < VORN::NetTcpClient::SLOT_LIMIT; ++i) {
    client.RegisterRecvPairPacketCallback(609, Recorder(std::to_string(i)), 1.0, 100);
    if (i % 32 == 0 || i + 1 == VORN::NetTcpClient::SLOT_LIMIT) {
      client.TakeOverdue(2.0, 60.0, out);
      overdue += out.size();
      out.clear();
    }
  }
  ASSERT_EQ(overdue, VORN::NetTcpClient::SLOT_LIMIT - 1) << "each short wait ended by its deadline";
  client.RegisterRecvPairPacketCallback(609, Recorder("next"), 1000.0, 8);
  client.TakeOverdue(2.0, 60.0, out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].sendId, kLongWait);
  EXPECT_TRUE(out[0].crowdedOut);
}

TEST_F(RegistryTest, AKickJustBeforeThePeerClosesReachesItsHandlerBeforeTheCloseAtSixtyFramesASecond) {
  connected = false;
  client.Connect(
      100, "127.0.0.1", server.port(), [this](bool ok) { connected = ok; },
      [this](int32_t, const std::string&, int32_t, bool isError) {
        pushes.calls.push_back("close " + std::to_string(isError));
      },
      nullptr);
  ASSERT_TRUE(Pump([&] { return connected; }));
  // The server has taken the new connection in place of the first.
  ASSERT_TRUE(Pump([&] { return server.Accepted() == 2; }));
  ASSERT_TRUE(server.WaitForClient());
  sNetRecv_NtfyUserKickT kick;
  server.Send(60000, Payload(kick));
  server.CloseGraceful();
  for (int frame = 0; frame < 600 && (pushes.calls.empty() || pushes.calls.back().rfind("close", 0) != 0); ++frame) {
    std::this_thread::sleep_for(std::chrono::milliseconds(16));
    client.Listen();
  }
  EXPECT_EQ(pushes.calls, (std::vector<std::string>{"UserKick", "close 1"}));
}

}  // namespace
