// The TCP client against the loopback frame server: connect results, close
// reports, sending, and frames cut from every kind of write.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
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
  // Frames and closes in the order the owner saw them ("frame <id>", "close <isError>").
  std::vector<std::string> events;

  void Open(uint16_t port, const std::string& host = "127.0.0.1") {
    Connect(
        100, host, port, [this](bool ok) { connects.push_back(ok); },
        [this](int32_t t, const std::string& h, int32_t p, bool e) {
          closes.push_back({t, h, p, e});
          events.push_back("close " + std::to_string(e));
        },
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
  void OnStub(const NetFrame& frame) override {
    frames.emplace_back(frame.bytes().begin(), frame.bytes().end());
    events.push_back("frame " + std::to_string(frame.pid()));
  }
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
    engine::LogCapture log;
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
      // The log line names the failure, not only its code.
      EXPECT_EQ(log.Count(engine::LogType::Error, "OnReceiveCallBack ReceiveSize:0"), 1u);
    } else {
      EXPECT_EQ(log.Count(engine::LogType::Error, "reset by peer"), 1u);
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

// Hands frame 700 over three dispatches, holding it twice.
class HoldingClient : public RecordingClient {
 protected:
  void OnStub(const NetFrame& frame) override {
    events.push_back("frame " + std::to_string(frame.pid()) + "@" + std::to_string(FrameResume()));
    if (frame.pid() == 700 && FrameResume() < 2) HoldFrame(FrameResume() + 1);
  }
};

// A handler that holds a frame gets it again at the next dispatches, before
// the frames and the close behind it; the owner's own close drops it.
TEST(TcpClient, AHeldFrameComesBackFirstAndWhatFollowsItWaits) {
  {
    FrameServer server;
    HoldingClient client;
    ASSERT_TRUE(client.OpenAndWait(server.port()));
    ASSERT_TRUE(server.WaitForClient());
    server.Write(Frame(699, {1}));
    server.Write(Frame(700, {2}));
    server.Write(Frame(701, {3}));
    server.CloseGraceful();
    ASSERT_TRUE(client.PumpUntil([&] { return !client.closes.empty(); }));
    EXPECT_EQ(client.events,
              (std::vector<std::string>{"frame 699@0", "frame 700@0", "frame 700@1", "frame 700@2", "frame 701@0", "close 1"}));
    EXPECT_FALSE(client.CanHoldFrame());
  }
  {
    FrameServer server;
    HoldingClient client;
    ASSERT_TRUE(client.OpenAndWait(server.port()));
    ASSERT_TRUE(server.WaitForClient());
    server.Write(Frame(700, {2}));
    server.Write(Frame(701, {3}));
    ASSERT_TRUE(client.PumpUntil([&] { return !client.events.empty(); }));
    ASSERT_EQ(client.events, (std::vector<std::string>{"frame 700@0"}));
    EXPECT_TRUE(client.Disconnect(false));
    client.PumpFor(std::chrono::milliseconds(30));
    EXPECT_EQ(client.events, (std::vector<std::string>{"frame 700@0", "close 0"}));
  }
}

// Weighs frame 800 at 1 of the dispatch's budget; each dispatch's events
// apart.
class WeighingClient : public RecordingClient {
 public:
  std::vector<std::vector<std::string>> dispatches;
  void DispatchOnce() {
    events.clear();
    Dispatch();
    if (!events.empty()) dispatches.push_back(events);
  }

 protected:
  uint32_t FrameWeight(const NetFrame& frame) const noexcept override { return frame.pid() == 800 ? 1 : 0; }
};

// A burst of weighed frames goes out a budget a dispatch, in order, the
// unweighed frames among them waiting too and the bytes of the waiting ones
// still counted against the queue; each run of held dispatches adds a budget
// until the backlog is gone, and the next burst starts from one budget again.
TEST(TcpClient, ABurstOfWeighedFramesIsSpreadOverDispatchesInOrderAndWorkedOff) {
  constexpr uint32_t kBudget = NetTcpClientEx::DISPATCH_WEIGHT_BUDGET;
  constexpr uint32_t kHolds = NetTcpClientEx::DISPATCH_WEIGHED_HOLDS;
  struct Case {
    uint32_t weighed;
    std::vector<size_t> perDispatch;  // frames 800 each dispatch hands
  };
  const std::vector<Case> cases = {
      {1, {1}},
      {kBudget, {kBudget}},
      {kBudget + 1, {kBudget, 1}},
      {kBudget * (kHolds + 4), [&] {
         std::vector<size_t> v(kHolds, kBudget);
         v.push_back(kBudget * 2);
         v.push_back(kBudget * 2);
         return v;
       }()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.weighed);
    FrameServer server;
    WeighingClient client;
    ASSERT_TRUE(client.OpenAndWait(server.port()));
    ASSERT_TRUE(server.WaitForClient());
    const size_t frameSize = Frame(800, {1}).size();
    for (int burst = 0; burst < 2; ++burst) {
      SCOPED_TRACE(burst);
      client.dispatches.clear();
      std::vector<std::string> expected{"frame 799"};
      server.Write(Frame(799, {1}));
      for (uint32_t n = 0; n < c.weighed; ++n) {
        server.Write(Frame(800, {1}));
        server.Write(Frame(801, {1}));
        expected.push_back("frame 800");
        expected.push_back("frame 801");
      }
      const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (client.QueuedRecvBytes() < expected.size() * frameSize && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      ASSERT_EQ(client.QueuedRecvBytes(), expected.size() * frameSize);
      std::vector<std::string> all;
      for (size_t d = 0; d < c.perDispatch.size() + 2 && all.size() < expected.size(); ++d) {
        client.DispatchOnce();
        if (client.dispatches.size() > d) all.insert(all.end(), client.dispatches[d].begin(), client.dispatches[d].end());
        EXPECT_EQ(client.QueuedRecvBytes(), (expected.size() - all.size()) * frameSize) << d;
      }
      ASSERT_EQ(client.dispatches.size(), c.perDispatch.size());
      for (size_t d = 0; d < c.perDispatch.size(); ++d) {
        const auto& got = client.dispatches[d];
        EXPECT_EQ(static_cast<size_t>(std::count(got.begin(), got.end(), "frame 800")), c.perDispatch[d]) << d;
      }
      EXPECT_EQ(all, expected);
    }
    // A close behind held frames waits for them too.
    server.Write(Frame(799, {1}));
    for (uint32_t n = 0; n < kBudget + 1; ++n) server.Write(Frame(800, {1}));
    server.CloseGraceful();
    ASSERT_TRUE(client.PumpUntil([&] { return !client.closes.empty(); }));
    ASSERT_GE(client.events.size(), 2u);
    EXPECT_EQ(client.events.back(), "close 1");
    EXPECT_EQ(client.events[client.events.size() - 2], "frame 800");
  }
}

TEST(TcpClient, ASendWhileDisconnectedIsDroppedWithoutTheSendHook) {
  FrameServer server;
  RecordingClient client;
  client.Open(server.port());
  const auto f = Frame(4, {1, 2, 3, 4});
  // A loopback connect can finish on the I/O thread before this line: only a
  // send made while still connecting must be refused.
  const bool connectedFirst = client.Send(4, f);
  EXPECT_EQ(client.sends.empty(), !connectedFirst);
  ASSERT_TRUE(client.PumpUntil([&] { return !client.connects.empty(); }));
  if (connectedFirst) { ASSERT_TRUE(server.WaitForFrames(1)); }
  client.sends.clear();
  ASSERT_TRUE(client.Disconnect(false));
  EXPECT_FALSE(client.Send(4, f));
  EXPECT_TRUE(client.sends.empty());
  PumpFor(std::chrono::milliseconds(30));
  EXPECT_EQ(server.FrameCount(), connectedFirst ? 1u : 0u);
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

// Sends made inside a frame wake the writer once, at the frame's end: every
// one reaches the peer in order with no frame after it, a backlog of more
// than a write does not wait for the end, and a connection closed or a
// client gone before the end leaves nothing for the late wake to touch.
TEST(TcpClient, SendsInsideAFrameAllGoOutByItsEndInOrder) {
  struct Case {
    const char* what;
    std::vector<size_t> sizes;  // payload bytes of each send, in order
    enum { Stays, Disconnects, Ends } after;
    bool writesInTheFrame;  // the peer reads the first frame before the frame ends
  };
  const Case cases[] = {
      {"one small send", {3}, Case::Stays, false},
      {"sends of three heroes", {40, 60, 50}, Case::Stays, false},
      {"a backlog past a whole write", {30000, 30000, 30000, 30000, 7}, Case::Stays, true},
      {"sends, then the connection closes", {40, 60}, Case::Disconnects, false},
      {"sends, then the client ends", {40, 60}, Case::Ends, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FrameServer server;
    auto client = std::make_unique<RecordingClient>();
    ASSERT_TRUE(client->OpenAndWait(server.port()));
    std::vector<uint16_t> sent;
    const int pump = engine::Engine::AddFramePump(engine::FramePhase::Update, [&] {
      for (size_t i = 0; i < c.sizes.size(); ++i) {
        const auto pid = static_cast<uint16_t>(800 + i);
        EXPECT_TRUE(client->Send(pid, FrameServer::MakeFrame(pid, std::vector<uint8_t>(c.sizes[i], 0x3C), 5)));
        sent.push_back(pid);
      }
      // A backlog of more than a write does not wait for the frame's end.
      if (c.writesInTheFrame) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (server.FrameCount() == 0 && std::chrono::steady_clock::now() < until)
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_GT(server.FrameCount(), 0u);
      }
      if (c.after == Case::Disconnects) client->Disconnect(false);
      if (c.after == Case::Ends) client.reset();
    });
    engine::Engine::Tick(0.0f);
    engine::Engine::RemoveFramePump(pump);
    ASSERT_EQ(sent.size(), c.sizes.size());
    if (c.after != Case::Stays) {
      // What was still queued went with the connection and the wake finds it
      // dead; what the peer did read is whole and in order.
      client.reset();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      const auto frames = server.Frames();
      ASSERT_LE(frames.size(), sent.size());
      for (size_t i = 0; i < frames.size(); ++i) EXPECT_EQ(frames[i].pid, sent[i]);
      continue;
    }
    ASSERT_TRUE(server.WaitForFrames(sent.size()));
    const auto frames = server.Frames();
    ASSERT_EQ(frames.size(), sent.size());
    for (size_t i = 0; i < frames.size(); ++i) {
      EXPECT_EQ(frames[i].pid, sent[i]);
      EXPECT_EQ(frames[i].payload, std::vector<uint8_t>(c.sizes[i], 0x3C));
    }
  }
}

// A send wakes the writer only when it is idle; sends while a write is under
// way, or while a wake is on its way, ride on it. Bursts of large and small
// frames with pauses between them (the writer going idle, then busy again)
// lose and repeat no frame.
TEST(TcpClient, SendsWhileTheWriterIsBusyOrIdleAllGoOutOnceInOrder) {
  FrameServer server;
  RecordingClient client;
  ASSERT_TRUE(client.OpenAndWait(server.port()));
  const std::vector<uint8_t> large(20000, 0x2C);
  const std::vector<uint8_t> small{7};
  uint16_t pid = 1000;
  std::vector<uint16_t> sent;
  for (int burst = 0; burst < 60; ++burst) {
    for (int i = 0; i < burst % 4 + 1; ++i) {
      const bool big = (burst + i) % 3 == 0;
      ASSERT_TRUE(client.Send(pid, FrameServer::MakeFrame(pid, big ? large : small, static_cast<uint8_t>(i))));
      sent.push_back(pid++);
    }
    if (burst % 5 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_TRUE(server.WaitForFrames(sent.size()));
  const auto frames = server.Frames();
  ASSERT_EQ(frames.size(), sent.size());
  for (size_t i = 0; i < frames.size(); ++i) EXPECT_EQ(frames[i].pid, sent[i]) << "frame " << i;
}

// A peer that stops reading: once the socket takes no more the writer stops
// inside a frame and a backlog builds behind it; when the peer reads again
// every frame arrives whole, once, in order.
TEST(TcpClient, FramesBehindAWriterThePeerStoppedArriveWholeInOrderOnceItReads) {
  FrameServer server;
  server.SetReading(false);
  RecordingClient client;
  ASSERT_TRUE(client.OpenAndWait(server.port()));
  std::vector<uint16_t> sent;
  std::vector<std::vector<uint8_t>> payloads;
  uint16_t pid = 2000;
  auto send = [&](size_t size) {
    std::vector<uint8_t> payload(size);
    for (size_t i = 0; i < size; ++i) payload[i] = static_cast<uint8_t>(pid + i);
    ASSERT_TRUE(client.Send(pid, FrameServer::MakeFrame(pid, payload, static_cast<uint8_t>(pid % 5))));
    sent.push_back(pid++);
    payloads.push_back(std::move(payload));
  };
  // The kernel buffers take some megabytes first; a backlog this deep, well
  // under the send bound, waits on a full socket.
  constexpr size_t kStuck = 512 * 1024;
  for (int i = 0; i < 400 && client.QueuedSendBytes() < kStuck; ++i) send(60000);
  ASSERT_GE(client.QueuedSendBytes(), kStuck) << "the socket took every frame";
  for (int i = 0; i < 3; ++i) send(3);
  server.SetReading(true);
  ASSERT_TRUE(server.WaitForFrames(sent.size(), std::chrono::seconds(30)));
  const auto frames = server.Frames();
  ASSERT_EQ(frames.size(), sent.size());
  for (size_t i = 0; i < frames.size(); ++i) {
    EXPECT_EQ(frames[i].pid, sent[i]) << "frame " << i;
    EXPECT_EQ(frames[i].payload, payloads[i]) << "frame " << i;
  }
  EXPECT_TRUE(client.IsConnect());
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

// A frame shorter than its 5-byte header cannot be read, and no later frame
// boundary can be trusted: the connection closes with the error flag, after
// the frames that came before it.
TEST(TcpClient, ALengthBelowTheHeaderClosesWithAnErrorAfterTheFramesBefore) {
  for (uint8_t bad : {0, 1, 2, 3, 4}) {
    SCOPED_TRACE(int(bad));
    FrameServer server;
    RecordingClient client;
    engine::LogCapture log;
    ASSERT_TRUE(client.OpenAndWait(server.port()));
    ASSERT_TRUE(server.WaitForClient());
    std::vector<uint8_t> bytes = Frame(10, {1});
    bytes.insert(bytes.end(), {bad, 0, 1, 4, 0, 0, 0});
    const auto after = Frame(12, {7});
    bytes.insert(bytes.end(), after.begin(), after.end());
    server.Write(bytes);
    ASSERT_TRUE(client.PumpUntil([&] { return !client.closes.empty(); }));
    EXPECT_EQ(client.events, (std::vector<std::string>{"frame 10", "close 1"}));
    EXPECT_TRUE(client.IsDisconnect());
    EXPECT_EQ(log.Count(engine::LogType::Error, "frame length " + std::to_string(bad)), 1u);
  }
}

// What the server wrote before it closed reaches the owner before the close
// report, however late the owner dispatches.
TEST(TcpClient, FramesBeforeAPeerCloseComeBeforeTheCloseAtAnyDispatchRate) {
  for (int periodMs : {0, 16, 100}) {
    SCOPED_TRACE(periodMs);
    FrameServer server;
    RecordingClient client;
    ASSERT_TRUE(client.OpenAndWait(server.port()));
    ASSERT_TRUE(server.WaitForClient());
    server.Write(Frame(605, {1, 2}));
    server.Write(Frame(606, {3}));
    server.CloseGraceful();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (client.closes.empty() && std::chrono::steady_clock::now() < end) {
      std::this_thread::sleep_for(std::chrono::milliseconds(periodMs));
      client.Dispatch();
    }
    EXPECT_EQ(client.events, (std::vector<std::string>{"frame 605", "frame 606", "close 1"}));
  }
}

// Past its bound of unread bytes the client stops reading until the owner
// catches up: the peer is held back by the socket, and no frame is lost.
TEST(TcpClient, AFloodWhileTheOwnerSleepsStaysUnderTheQueueBoundAndLosesNoFrame) {
  constexpr size_t kLimit = 256 * 1024;
  constexpr int kFrames = 300;  // 18 MB, more than the loopback socket buffers hold
  FrameServer server;
  RecordingClient client;
  client.SetRecvQueueLimit(kLimit);
  ASSERT_TRUE(client.OpenAndWait(server.port()));
  ASSERT_TRUE(server.WaitForClient());
  std::thread flood([&] {
    std::vector<uint8_t> payload(60000, 0x11);
    for (int i = 0; i < kFrames; ++i) {
      payload[0] = static_cast<uint8_t>(i);
      payload[1] = static_cast<uint8_t>(i >> 8);
      if (!server.Write(FrameServer::MakeFrame(700, payload, 0))) return;
    }
  });
  // The owner is busy for a while: nothing is dispatched.
  size_t peak = 0;
  for (int i = 0; i < 300; ++i) {
    peak = std::max(peak, client.QueuedRecvBytes());
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_GT(peak, 0u);
  // One receive, completing a frame begun in the last, may land past the
  // bound before reading stops.
  EXPECT_LE(peak, kLimit + 2 * NetTcpClientEx::RECV_BUFFER_SIZE);
  const bool all = client.PumpUntil([&] { return client.frames.size() >= static_cast<size_t>(kFrames); });
  client.Disconnect(false);  // ends the flood should frames be missing
  flood.join();
  ASSERT_TRUE(all) << client.frames.size();
  for (int i = 0; i < kFrames; ++i) {
    ASSERT_EQ(client.frames[i][5] | (client.frames[i][6] << 8), i);
  }
  EXPECT_EQ(client.frames.size(), static_cast<size_t>(kFrames));
  EXPECT_TRUE(client.closes.empty() || !client.closes[0].isError);
}

// A peer that reads nothing: the backlog stays under its bound, the send past
// it is refused and the connection closes with an error, and a reconnect
// sends again from an empty queue.
TEST(TcpClient, APeerThatReadsNothingFailsTheConnectionAtTheSendBound) {
  constexpr size_t kLimit = 256 * 1024;
  FrameServer server;
  server.SetReading(false);
  RecordingClient client;
  client.SetSendQueueLimit(kLimit);
  ASSERT_TRUE(client.OpenAndWait(server.port()));
  const auto frame = Frame(700, std::vector<uint8_t>(60000, 0x21));
  size_t peak = 0;
  int refused = -1;
  // The kernel buffers absorb some megabytes first; the bound must hold well before this many.
  for (int i = 0; i < 2000 && refused < 0; ++i) {
    if (!client.Send(700, frame)) refused = i;
    peak = std::max(peak, client.QueuedSendBytes());
    if (i % 16 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_GE(refused, 0) << "every send was taken";
  EXPECT_LE(peak, kLimit);
  EXPECT_EQ(client.errorCode(), -4);
  EXPECT_FALSE(client.IsConnect());
  ASSERT_TRUE(client.PumpUntil([&] { return !client.closes.empty(); }));
  EXPECT_TRUE(client.closes[0].isError);
  EXPECT_EQ(client.QueuedSendBytes(), 0u);

  server.SetReading(true);
  client.connects.clear();
  ASSERT_TRUE(client.OpenAndWait(server.port()));
  EXPECT_TRUE(client.Send(701, Frame(701, {1, 2})));
  EXPECT_TRUE(nettest::PumpUntil([&] {
    const auto frames = server.Frames();
    return std::any_of(frames.begin(), frames.end(), [](const auto& f) { return f.pid == 701; });
  }));
}

}  // namespace
