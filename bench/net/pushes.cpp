// Push dispatch on the main thread with handlers that only count: a mix of
// 10,000 pushes (batches of 20 HP updates, appear lists of 10 and move lists
// of 50, all read in place), a crowded field's frame of 300 pushes, each field
// push kind alone (move, appear, disappear, HP, casting, cast, buff) with its
// heap calls, and a flood of 50,000 frames through the game connection,
// pumped frame by frame with the worst frame reported.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "messages/c2s/FieldReaders.h"
#include "messages/c2s/FieldUpdate_records.h"
#include "messages/c2s/Movement_records.h"
#include "messages/c2s/Skill_records.h"
#include "messages/common/Codec.h"
#include "net/handlers/PushDispatch.h"
#include "net/handlers/PushNull.h"
#include "net/tcp/EncryptKeyTable.h"
#include "net/tcp/NetFrame.h"
#include "net/tcp/NetTcpClient.h"
#include "tests/fixtures/peers/FrameServer.h"
#include "tests/support/AllocationCounter.h"

namespace bench_net_pushes {

namespace {

using namespace VORN::NetPacket;
using namespace VORN::NetPacket::C2S;

// Counts the batch's entries, touching what a handler reads of each.
class CountingEntries final : public PacketInfoSink {
 public:
  // Goes up by one for each entry handed over, whatever its kind, so a batch of 20 HP updates
  // leaves it at 20.
  size_t seen = 0;
  void UpdateHp(const VORN::NetPacket::sNetUpdateHpInfoT&) override { ++seen; }
  void UpdateSp(const VORN::NetPacket::sNetUpdateSpInfoT&) override { ++seen; }
  void UpdateBuff(const VORN::NetPacket::sNetUpdateBuffInfoT&) override { ++seen; }
  void SummonSuicide(const VORN::NetPacket::sNetSummonSuicideInfoT&) override { ++seen; }
  void Move(const MoveValues&) override { ++seen; }
  // The only entry that comes as a pointer. It is counted without being read, so a null one would
  // count too.
  void Appear(const VORN::NetPacket::sNetAppearInfoT*) override { ++seen; }
  void Disappear(const DisappearValues&) override { ++seen; }
  void CastingSkill(const VORN::NetPacket::sNetCastingSkillInfoT&) override { ++seen; }
  void CastSkill(const VORN::NetPacket::sNetCastSkillInfoT&) override { ++seen; }
};

// Pushes not overridden here go to the base class and leave the count alone. The list pushes
// arrive as raw payload bytes and are read in place, while the skill and buff pushes arrive as
// records already decoded.
class CountingPushes : public VORN::TcpClientNtfyNull {
 public:
  // The unit depends on the push: entries for batches and lists, one for a casting, targets for a
  // cast, buffs for a buff update. It is never reset, so it runs on through warm-up and measured
  // passes alike.
  size_t seen = 0;
  void OnNtfyPacketInfo(std::span<const uint8_t> payload) override {
    // A new counter for each push, on the stack. One kept between pushes would add its earlier
    // entries again each time.
    CountingEntries entries;
    ReadNtfyPacketInfo(payload, entries);
    seen += entries.seen;
  }
  void OnNtfyAppearList(std::span<const uint8_t> payload) override {
    // The callback is empty, so what is measured is the reading itself; the count comes from the
    // reader's own result.
    seen += ReadNtfyAppearList(payload, [](const auto&, const auto&) {}).handed;
  }
  void OnNtfyMoveList(std::span<const uint8_t> payload) override {
    seen += ReadNtfyMoveList(payload, [](const MoveValues&) {}).handed;
  }
  void OnNtfyDisappearList(std::span<const uint8_t> payload) override {
    seen += ReadNtfyDisappearList(payload, [](int32_t) {}).handed;
  }
  // Adds 1 when the nested record is present and 0 when it is not. The outer pointer is used
  // unchecked and must not be null.
  void OnNtfyCastingSkill(std::shared_ptr<sNetRecv_NtfyCastingSkillT> p) override { seen += p->CastingSkillInfo != nullptr; }
  void OnNtfyCastSkill(std::shared_ptr<sNetRecv_NtfyCastSkillT> p) override {
    // Counts targets, not casts: the payload of CastSkill() holds five, and a push without Info
    // adds nothing.
    seen += p->Info ? p->Info->TargetActerList.size() : 0;
  }
  void OnNtfyUpdateBuff(std::shared_ptr<sNetRecv_NtfyUpdateBuffT> p) override {
    // Removed buffs are left out, so the payload of UpdateBuff() adds 3 although it also names one
    // buff to delete.
    seen += p->Info ? p->Info->BuffInfoList.size() : 0;
  }
};

// The id is kept beside the frame because DispatchPush takes it as an argument of its own; it has
// to be the id the frame was made with.
struct Push {
  uint16_t id;
  Arvelin::NetFrame frame;
};

// Each entry pairs the UPDATE_HP kind with a filled UpdateHp record. BM_Flood divides by the 20
// entries made here, so its numbers must change with this count.
std::vector<uint8_t> PacketInfoBatch() {
  sNetRecv_NtfyPacketInfoT r;
  for (int i = 0; i < 20; ++i) {
    auto e = std::make_shared<sNetPacketInfoT>();
    e->RecvPid = VORN::eNetPacketInfoType::UPDATE_HP;
    e->UpdateHp = std::make_shared<sNetUpdateHpInfoT>();
    e->UpdateHp->ActorId = i;
    r.List.push_back(e);
  }
  return EncodeToVector(r);
}

std::vector<uint8_t> AppearList() {
  sNetRecv_NtfyAppearListT r;
  for (int i = 0; i < 10; ++i) {
    // The nested actor records are created although their fields keep their defaults, so the
    // reader meets a present record at each level.
    auto e = std::make_shared<sNetAppearInfoT>();
    e->ActorInfo = std::make_shared<sNetActorInfoT>();
    e->ActorInfo->ActorBaseInfo = std::make_shared<sNetActorBaseInfoT>();
    r.AppearList.push_back(e);
  }
  return EncodeToVector(r);
}

std::vector<uint8_t> MoveList() {
  sNetRecv_NtfyMoveListT r;
  for (int i = 0; i < 50; ++i) {
    auto m = std::make_shared<sNetMoveInfoT>();
    m->ActorId = i;
    m->Pos = std::make_shared<sNetPositionT>();
    r.List.push_back(m);
  }
  return EncodeToVector(r);
}

std::vector<uint8_t> DisappearList() {
  sNetRecv_NtfyDisappearListT r;
  for (int i = 0; i < 10; ++i) r.DisappearList.push_back(i);
  return EncodeToVector(r);
}

std::vector<uint8_t> CastingSkill() {
  sNetRecv_NtfyCastingSkillT r;
  r.CastingSkillInfo = std::make_shared<sNetCastingSkillInfoT>();
  r.CastingSkillInfo->CastActorId = 7;
  r.CastingSkillInfo->SkillIdx = 1100101;
  // Both positions are present with default values, so they are part of the payload and of the
  // decoding cost.
  r.CastingSkillInfo->StartPos = std::make_shared<sNetPositionT>();
  r.CastingSkillInfo->EndPos = std::make_shared<sNetPositionT>();
  return EncodeToVector(r);
}

// A strike on five targets, each losing HP and taking a buff.
std::vector<uint8_t> CastSkill() {
  sNetRecv_NtfyCastSkillT r;
  r.Info = std::make_shared<sNetCastSkillInfoT>();
  r.Info->CastActorId = 7;
  r.Info->UseSkill = std::make_shared<sNetUseSkillInfoT>();
  for (int i = 0; i < 5; ++i) {
    auto t = std::make_shared<sNetTargetInfoT>();
    t->AddBuffList.push_back(std::make_shared<sNetBuffInfoT>());
    r.Info->TargetActerList.push_back(t);
  }
  return EncodeToVector(r);
}

std::vector<uint8_t> UpdateBuff() {
  sNetRecv_NtfyUpdateBuffT r;
  r.Info = std::make_shared<sNetUpdateBuffInfoT>();
  r.Info->ActorId = 7;
  for (int i = 0; i < 3; ++i) {
    auto b = std::make_shared<sNetBuffInfoT>();
    // Ids 100 to 102 are put on and 99 is taken off below, so no buff is both added and removed in
    // one push.
    b->BuffId = 100 + i;
    b->SkillBaseInfo = std::make_shared<sNetSkillBaseT>();
    r.Info->BuffInfoList.push_back(b);
  }
  r.Info->DelBuffList.push_back(99);
  return EncodeToVector(r);
}

// Pushes in a fixed mix: half batches, a quarter each appear and move lists.
std::vector<Push> Mix(size_t count) {
  // Each payload is encoded once; the frames in the mix are all made from these three.
  const auto batch = PacketInfoBatch(), appear = AppearList(), moves = MoveList();
  std::vector<Push> out;
  out.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    // Remainders 0 and 1 give a batch, 2 an appear list and 3 a move list. For 10,000 pushes that
    // is 5,000 x 20 + 2,500 x 10 + 2,500 x 50 = 250,000 entries a pass.
    const int kind = static_cast<int>(i % 4);
    const uint16_t id = kind < 2 ? 99 : kind == 2 ? 117 : 121;
    const auto& payload = kind < 2 ? batch : kind == 2 ? appear : moves;
    out.push_back({id, Arvelin::NetFrame(vorn::test::FrameServer::MakeFrame(id, payload, 0))});
  }
  return out;
}

void BM_MixedPushes(benchmark::State& state) {
  const auto pushes = Mix(static_cast<size_t>(state.range(0)));
  CountingPushes sink;
  // One untimed pass first, so that storage taken on first use is not counted against the measured
  // pushes.
  for (const auto& p : pushes) VORN::DispatchPush(&sink, p.id, p.frame.bytes(), 5);
  const uint64_t before = vorn::test::AllocationCount();
  for (auto _ : state) {
    for (const auto& p : pushes) VORN::DispatchPush(&sink, p.id, p.frame.bytes(), 5);
    benchmark::DoNotOptimize(sink.seen);
  }
  // The allocation count is read before the counter's own map node is made, since the right side
  // of an assignment is evaluated first. Setting another counter above this one would add its
  // allocation to the result.
  state.counters["allocs/push"] =
      static_cast<double>(vorn::test::AllocationCount() - before) /
      (static_cast<double>(state.iterations()) * static_cast<double>(state.range(0)));
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
  state.counters["pushes/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(state.range(0)),
                         benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MixedPushes)->Arg(10000)->Unit(benchmark::kMillisecond);
// A crowded field's frame.
BENCHMARK(BM_MixedPushes)->Arg(300)->Unit(benchmark::kMicrosecond);

// One field push kind alone, 300 of it a frame: what each costs and that
// none takes from the heap once warm.
struct PushKind {
  // Shown as the label of the run, since the benchmark's name carries only the index.
  const char* name;
  uint16_t id;
  // Called once per run, before the warm-up, so encoding is neither timed nor counted.
  std::vector<uint8_t> (*payload)();
};
// Indexed by the benchmark's argument. The range registered below ends at 6, the last of these
// seven entries, and has to grow with the table.
const PushKind kPushKinds[] = {
    {"move", 121, MoveList},        {"appear", 117, AppearList},     {"disappear", 118, DisappearList},
    {"hp", 99, PacketInfoBatch},    {"casting", 302, CastingSkill},  {"cast", 301, CastSkill},
    {"buff", 308, UpdateBuff},
};

void BM_FieldPushKind(benchmark::State& state) {
  const PushKind& kind = kPushKinds[state.range(0)];
  const Arvelin::NetFrame frame(vorn::test::FrameServer::MakeFrame(kind.id, kind.payload(), 0));
  CountingPushes sink;
  constexpr int kFrame = 300;
  // Delivery is checked only in this warm-up pass, which keeps the timed loop down to the dispatch
  // call. An id that is not delivered marks the run as failed.
  for (int i = 0; i < kFrame; ++i)
    if (VORN::DispatchPush(&sink, kind.id, frame.bytes(), 5) != true) state.SkipWithError("not delivered");
  const uint64_t before = vorn::test::AllocationCount();
  for (auto _ : state) {
    for (int i = 0; i < kFrame; ++i) VORN::DispatchPush(&sink, kind.id, frame.bytes(), 5);
    benchmark::DoNotOptimize(sink.seen);
  }
  const double pushes = static_cast<double>(state.iterations()) * kFrame;
  state.counters["allocs/push"] = static_cast<double>(vorn::test::AllocationCount() - before) / pushes;
  state.counters["pushes/s"] = benchmark::Counter(pushes, benchmark::Counter::kIsRate);
  state.SetLabel(kind.name);
}
BENCHMARK(BM_FieldPushKind)->DenseRange(0, 6)->Unit(benchmark::kMicrosecond);

// 50,000 frames written at once by the loopback server; the client pumps one
// frame at a time and the longest pump is reported.
void BM_Flood(benchmark::State& state) {
  static auto keys = Arvelin::EncryptKeyTable::Parse(vorn::test::TestKeyTableText());
  const auto batch = PacketInfoBatch();
  for (auto _ : state) {
    state.PauseTiming();
    vorn::test::FrameServer server;
    // Declared before the client, which is given its address, so that it is destroyed after the
    // client.
    CountingPushes sink;
    VORN::NetTcpClient client(keys);
    client.SetNetworkManager(&sink);
    bool up = false;
    client.Connect(100, "127.0.0.1", server.port(), [&](bool ok) { up = ok; }, nullptr, nullptr);
    // The connection is pumped until the callback reports success. The deadline ends the wait when
    // it never does.
    const auto wait = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!up && std::chrono::steady_clock::now() < wait) client.Listen();
    if (!up || !server.WaitForClient()) {
      state.SkipWithError("no connection");
      return;
    }
    std::vector<uint8_t> stream;
    const auto frame = vorn::test::FrameServer::MakeFrame(99, batch, 7);
    // The whole flood is laid out in memory before timing resumes, so the writer thread has
    // nothing left to build.
    for (int i = 0; i < 50000; ++i) stream.insert(stream.end(), frame.begin(), frame.end());
    state.ResumeTiming();
    // The server writes while the client pumps: the socket holds less than the flood.
    std::thread writer([&] { server.Write(stream); });
    double worst = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // The goal is 50,000 x 20 = 1,000,000 entries. If the stream stalls, the 60 second limit ends
    // the loop and the pushes counter shows how far it got.
    while (sink.seen < 50000u * 20u && std::chrono::steady_clock::now() < end) {
      const auto t0 = std::chrono::steady_clock::now();
      client.Listen();
      worst = std::max(worst, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    // The thread uses the server and the stream by reference, so it must finish before either goes
    // out of scope.
    writer.join();
    state.counters["worst_frame_ms"] = worst;
    state.counters["pushes"] = static_cast<double>(sink.seen / 20);
  }
}
// A single iteration, because the counters are overwritten by each flood. Real time is used
// because part of the work is done on other threads.
BENCHMARK(BM_Flood)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

}  // namespace bench_net_pushes
