// The TCP client against the loopback frame server: connect results, close
// reports, sending, and frames cut from every kind of write.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/tcp/NetTcpClientEx.h"
#include "tests/net/NetTestSupport.h"

namespace {

using Arvelin::NetFrame;
using Arvelin::NetTcpClientEx;
using nettest::PumpFor;
using nettest::PumpUntil;
using vorn::test::FrameServer;

struct Close {
  int32_t type;
  std::string host;
  int32_t port;
  bool isError;
};

// Records every report the client delivers.
class RecordingClient : public NetTcpClientEx {
 public:
  RecordingClient() : NetTcpClientEx(nettest::TestTable()) {}
  std::vector<bool> connects;
  std::vector<Close> closes;
  std::vector<int32_t> sends;
  std::vector<std::vector<uint8_t>> frames;

  void Open(uint16_t port, const std::string& host = "127.0.0.1") {
    Connect(
        100, host, port, [this](bool ok) { connects.push_back(ok); },
        [this](int32_t t, const std::string& h, int32_t p, bool e) { closes.push_back({t, h, p, e}); },
        [this](int32_t pid) { sends.push_back(pid); });
  }
  bool OpenAndWait(uint16_t port) {
    Open(port);
    return PumpUntil([&] {
      Dispatch();
      return !connects.empty();
    }) && connects.back();
  }
  bool PumpUntil(const std::function<bool()>& done) {
    return nettest::PumpUntil([&] {
      Dispatch();
      return done();
    });
  }
  void PumpFor(std::chrono::milliseconds span) {
    const auto end = std::chrono::steady_clock::now() + span;
    while (std::chrono::steady_clock::now() < end) {
      Dispatch();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  int32_t errorCode() const { return LastErrorCode(); }

 protected:
  void OnStub(const NetFrame& frame) override { frames.emplace_back(frame.bytes().begin(), frame.bytes().end()); }
};

std::vector<uint8_t> Frame(uint16_t pid, std::vector<uint8_t> payload) {
  return FrameServer::MakeFrame(pid, payload, 0);
}

TEST(TcpClient, RefusedConnectReportsFalseOnceAndNoClose) {
  RecordingClient client;
  client.Open(nettest::ClosedPort());
  ASSERT_TRUE(client.PumpUntil([&] { return !client.connects.empty(); }));
  client.PumpFor(std::chrono::milliseconds(50));
  EXPECT_EQ(client.connects, std::vector<bool>{false});
  EXPECT_TRUE(client.closes.empty());
  EXPECT_TRUE(client.IsDisconnect());
  EXPECT_FALSE(client.Disconnect(true));  // not connected: nothing to report
  client.PumpFor(std::chrono::milliseconds(20));
  EXPECT_TRUE(client.closes.empty());
}

TEST(TcpClient, UnresolvableHostReportsFalse) {
  RecordingClient client;
  client.Open(7000, "no such host!");
  ASSERT_TRUE(client.PumpUntil([&] { return !client.connects.empty(); }));
  EXPECT_EQ(client.connects, std::vector<bool>{false});
  EXPECT_TRUE(client.closes.empty());
}

TEST(TcpClient, PeerCloseAndResetCloseWithTheErrorFlag) {
  for (bool reset : {false, true}) {
    FrameServer server;
    RecordingClient client;
    ASSERT_TRUE(client.OpenAndWait(server.port()));
    ASSERT_TRUE(server.WaitForClient());
    if (reset) {
      server.Reset();
    } else {
      server.CloseGraceful();
    }
    ASSERT_TRUE(client.PumpUntil([&] { return !client.closes.empty(); })) << "reset " << reset;
    ASSERT_EQ(client.closes.size(), 1u);
    EXPECT_TRUE(client.closes[0].isError);
    EXPECT_EQ(client.closes[0].type, 100);
    EXPECT_EQ(client.closes[0].port, server.port());
    if (!reset) {
      EXPECT_EQ(client.errorCode(), -5);
    }
    EXPECT_TRUE(client.IsDisconnect());
  }
}

TEST(TcpClient, OwnDisconnectReportsOnceWithoutErrorAndDiscardsQueuedFrames) {
  FrameServer server;
  RecordingClient client;
  ASSERT_TRUE(client.OpenAndWait(server.port()));
  ASSERT_TRUE(server.WaitForClient());
  server.Write(Frame(9, {1, 2, 3}));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // queued, not yet dispatched
  EXPECT_TRUE(client.Disconnect(false));
  EXPECT_FALSE(client.Disconnect(false));
  client.PumpFor(std::chrono::milliseconds(30));
  ASSERT_EQ(client.closes.size(), 1u);
  EXPECT_FALSE(client.closes[0].isError);
  EXPECT_TRUE(client.frames.empty());
}

TEST(TcpClient, ANewConnectDiscardsAnOldCloseReport) {
  FrameServer server;
  RecordingClient client;
  ASSERT_TRUE(client.OpenAndWait(server.port()));
  ASSERT_TRUE(client.Disconnect(true));
  client.connects.clear();
  ASSERT_TRUE(client.OpenAndWait(server.port()));
  client.PumpFor(std::chrono::milliseconds(30));
  EXPECT_TRUE(client.closes.empty());
  EXPECT_TRUE(client.IsConnect());
}

TEST(TcpClient, ASendWhileDisconnectedIsDroppedWithoutTheSendHook) {
  FrameServer server;
  RecordingClient client;
  client.Open(server.port());
  const auto f = Frame(4, {1, 2, 3, 4});
  EXPECT_FALSE(client.Send(4, f));  // still connecting
  EXPECT_TRUE(client.sends.empty());
  ASSERT_TRUE(client.PumpUntil([&] { return !client.connects.empty(); }));
  ASSERT_TRUE(client.Disconnect(false));
  EXPECT_FALSE(client.Send(4, f));
  EXPECT_TRUE(client.sends.empty());
  PumpFor(std::chrono::milliseconds(30));
  EXPECT_EQ(server.FrameCount(), 0u);
}

TEST(TcpClient, FramesSentInOneFrameAreWrittenInOrder) {
  FrameServer server;
  RecordingClient client;
  ASSERT_TRUE(client.OpenAndWait(server.port()));
  std::vector<uint8_t> big(30000, 0x5A);
  EXPECT_TRUE(client.Send(700, FrameServer::MakeFrame(700, big, 3)));
  EXPECT_TRUE(client.Send(701, FrameServer::MakeFrame(701, std::vector<uint8_t>{1}, 4)));
  EXPECT_TRUE(client.Send(702, FrameServer::MakeFrame(702, std::vector<uint8_t>{2, 2}, 0)));
  ASSERT_TRUE(server.WaitForFrames(3));
  const auto frames = server.Frames();
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_EQ(frames[0].pid, 700);
  EXPECT_EQ(frames[0].payload, big);
  EXPECT_EQ(frames[1].pid, 701);
  EXPECT_EQ(frames[2].pid, 702);
  EXPECT_EQ(client.sends, (std::vector<int32_t>{700, 701, 702}));
  // Not a frame: refused.
  EXPECT_FALSE(client.Send(5, std::vector<uint8_t>{9, 0, 5, 0, 0}));
}

TEST(TcpClient, EveryWriteShapeYieldsEachFrameOnceInOrderDescrambled) {
  const std::vector<uint8_t> payloadA = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  const std::vector<uint8_t> payloadB(3000, 0x33);
  for (auto mode : {FrameServer::WriteMode::Whole, FrameServer::WriteMode::OneByte, FrameServer::WriteMode::Split3}) {
    for (uint8_t key : {0, 1, 200, 255}) {
      FrameServer server;
      RecordingClient client;
      ASSERT_TRUE(client.OpenAndWait(server.port()));
      ASSERT_TRUE(server.WaitForClient());
      auto a = FrameServer::MakeFrame(10, payloadA, key);
      auto b = FrameServer::MakeFrame(11, mode == FrameServer::WriteMode::OneByte ? payloadA : payloadB, key);
      // Two frames coalesced in one write, then written in the chosen shape.
      std::vector<uint8_t> both = a;
      both.insert(both.end(), b.begin(), b.end());
      ASSERT_TRUE(server.Write(both, mode));
      ASSERT_TRUE(client.PumpUntil([&] { return client.frames.size() >= 2; }));
      client.PumpFor(std::chrono::milliseconds(10));
      ASSERT_EQ(client.frames.size(), 2u);
      EXPECT_EQ(client.frames[0][4], key);  // the header is never scrambled
      EXPECT_EQ(std::vector<uint8_t>(client.frames[0].begin() + 5, client.frames[0].end()), payloadA)
          << "key " << int(key);
      EXPECT_EQ(client.frames[1][2], 11);
      EXPECT_EQ(std::vector<uint8_t>(client.frames[1].begin() + 5, client.frames[1].end()),
                mode == FrameServer::WriteMode::OneByte ? payloadA : payloadB);
    }
  }
}

TEST(TcpClient, ALengthBelowThreeClosesWithAnError) {
  FrameServer server;
  RecordingClient client;
  ASSERT_TRUE(client.OpenAndWait(server.port()));
  ASSERT_TRUE(server.WaitForClient());
  std::vector<uint8_t> bytes = Frame(10, {1});
  bytes.insert(bytes.end(), {2, 0, 9, 9});
  server.Write(bytes);
  ASSERT_TRUE(client.PumpUntil([&] { return !client.closes.empty(); }));
  EXPECT_TRUE(client.closes[0].isError);
  EXPECT_TRUE(client.IsDisconnect());
}

TEST(TcpClient, ShortFramesAreDropped) {
  FrameServer server;
  RecordingClient client;
  ASSERT_TRUE(client.OpenAndWait(server.port()));
  ASSERT_TRUE(server.WaitForClient());
  server.Write({3, 0, 1, 4, 0, 0, 0});
  server.Write(Frame(12, {7}));
  ASSERT_TRUE(client.PumpUntil([&] { return !client.frames.empty(); }));
  client.PumpFor(std::chrono::milliseconds(10));
  ASSERT_EQ(client.frames.size(), 1u);
  EXPECT_EQ(client.frames[0][2], 12);
  EXPECT_TRUE(client.IsConnect());
}

}  // namespace
