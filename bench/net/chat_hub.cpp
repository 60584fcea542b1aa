// World lines from the loopback hub over TLS to the chat log, as a frame
// loop serves them: 5,000 lines a round, pushed in frames of 50 while the
// main thread pumps. Reports lines per second and the records the client
// made while warming up and in the timed rounds (none expected).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "net/chat/ChatLog.h"
#include "net/chat/NetWSChatClient.h"
#include "net/handlers/PushNull.h"
#include "net/tcp/TcpClientNtfyManager.h"
#include "tests/fixtures/peers/HubPeer.h"

namespace bench_net_chat_hub {

namespace {

using namespace std::chrono_literals;
using VORN::NetPacket::NetWSChatClient;
using vorn::test::HubPeer;

constexpr int kLines = 5000;
constexpr int kPerFrame = 50;

// Keeps the lines as the chat service does: escaped, timed, in the log.
struct BenchChatSink : VORN::TcpClientNtfyNull {
  VORN::ChatLogState log;
  int lines = 0;
  void OnNtfyWorld(uint64_t uid, const std::string& name, const std::string& msg) override {
    VORN::sChatPrintInfo line;
    line._chatType = VORN::eChatType::WORLD;
    line._userUid = uid;
    line._name = VORN::ChatEscapeMarkup(name);
    line._message = VORN::ChatEscapeMarkup(msg);
    line._chatTime = runtime::DateTime::Now();
    log.AddChatLogDic(line);
    ++lines;
  }
};

void BM_WorldLinesViaHub(benchmark::State& state) {
  const auto ca = vorn::test::MakeCertificateAuthority("bench hub CA");
  HubPeer peer(vorn::test::MakeServerCertificate(ca));
  BenchChatSink sink;
  NetWSChatClient client;
  NetWSChatClient::Settings settings;
  settings.hub.extraCaPem = {ca.certPem};
  client.SetSettings(settings);
  client.SetNetworkManager(&sink);
  bool up = false;
  client.Connect("localhost", peer.port(), [&] { up = true; }, {});
  const auto limit = std::chrono::steady_clock::now() + 10s;
  while (!up && std::chrono::steady_clock::now() < limit) {
    client.Listen();
    std::this_thread::sleep_for(1ms);
  }
  if (!up) {
    state.SkipWithError("the hub did not open");
    return;
  }
  std::string frame;
  for (int i = 0; i < kPerFrame; ++i) {
    frame += HubPeer::Call("ChatWorld", "[0," + std::to_string(1000 + i) + R"(,"Player<b>","a line of world chat, about this long"])");
  }
  // Warm-up: one round sent before the client reads any of it, so the pool
  // holds a whole round's records; the timed rounds should make none.
  for (int i = 0; i < kLines / kPerFrame; ++i) peer.Push(frame);
  while (sink.lines < kLines) client.Listen();
  const uint64_t warm = client.RecordsMade();
  std::vector<uint64_t> made;  // per round, kept out of the way of the loop
  made.reserve(4096);
  for (auto _ : state) {
    const int target = sink.lines + kLines;
    std::thread pusher([&] {
      for (int i = 0; i < kLines / kPerFrame; ++i) peer.Push(frame);
    });
    const uint64_t madeBefore = client.RecordsMade();
    while (sink.lines < target) client.Listen();
    pusher.join();
    made.push_back(client.RecordsMade() - madeBefore);
  }
  uint64_t timed = 0;
  for (uint64_t m : made) timed += m;
  state.SetItemsProcessed(state.iterations() * kLines);
  state.counters["lines/s"] = benchmark::Counter(static_cast<double>(state.iterations() * kLines),
                                                 benchmark::Counter::kIsRate);
  state.counters["made warming"] = static_cast<double>(warm);
  state.counters["made timed"] = static_cast<double>(timed);
  state.counters["log lines"] = static_cast<double>(sink.log._chatTypeLog[VORN::eChatType::WORLD].size());
}
BENCHMARK(BM_WorldLinesViaHub)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// A line into a full log costs the same as into an empty one: each list
// drops its oldest line in constant time.
void BM_AddLineToTheLog(benchmark::State& state) {
  VORN::ChatLogState log;
  VORN::sChatPrintInfo line;
  line._chatType = VORN::eChatType::WORLD;
  line._name = "Player";
  line._message = "a line of world chat, about this long";
  for (int64_t i = 0; i < state.range(0); ++i) {
    line._userUid = static_cast<uint64_t>(i % 64);
    log.AddChatLogDic(line);
  }
  uint64_t uid = 0;
  for (auto _ : state) {
    line._userUid = uid++ % 64;
    log.AddChatLogDic(line);
  }
  state.counters["world lines"] = static_cast<double>(log._chatTypeLog[VORN::eChatType::WORLD].size());
}
BENCHMARK(BM_AddLineToTheLog)->Arg(0)->Arg(100)->Arg(100000);

}  // namespace

}  // namespace bench_net_chat_hub
