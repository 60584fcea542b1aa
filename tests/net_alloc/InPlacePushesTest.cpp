// The high-rate field pushes go from a received frame to the client state
// without a heap allocation: the five read in place (the batch's casting
// entry unpacked into the message's blocks), and the unpacked ones (appear
// lists, HP, casting and buff pushes) once their records' blocks have been
// through one message. Received frames' storage
// is reused the same way, also when another thread lets a frame go.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "messages/c2s/FieldReaders.h"
#include "messages/c2s/FieldUpdate_records.h"
#include "messages/c2s/Movement_records.h"
#include "messages/c2s/Skill_records.h"
#include "messages/common/Codec.h"
#include "net/handlers/PushServices.h"
#include "net/tcp/NetFrame.h"
#include "net/tcp/NetLog.h"
#include "net/tcp/NetTcpClient.h"
#include "net/tcp/NetworkManager.h"
#include "tests/fixtures/peers/FrameServer.h"
#include "tests/support/AllocationCounter.h"

namespace {

using namespace VORN::NetPacket;
using namespace VORN::NetPacket::C2S;

// Counts what reaches the state and keeps nothing. Its counters are plain ints, so the sink adds
// no allocation of its own to the figure the test measures.
class CountingState : public VORN::INetPushState {
 public:
  int moves = 0, disappears = 0;
  void SetupNtfyPkt_Move(const MoveValues&) override { ++moves; }
  void SetupNtfyPkt_Disappear(int32_t, std::shared_ptr<sNetCastingSkillInfoT>, bool, bool) override { ++disappears; }
};

// Fills Pos as well as the id, so that an encoded list entry has a nested position block to be
// read back.
std::shared_ptr<sNetMoveInfoT> Move(int32_t id) {
  auto m = std::make_shared<sNetMoveInfoT>();
  m->ActorId = id;
  m->Pos = std::make_shared<VORN::NetPacket::sNetPositionT>();
  return m;
}

TEST(InPlacePushesTest, TheFourInPlacePushesAllocateNothing) {
  engine::Engine::Reset();
  VORN::NetworkManager::ResetInstance();
  Arvelin::NetLog::SetErrorSink({});
  auto& nm = VORN::NetworkManager::inst();
  CountingState state;
  // The manager gets the address of a local. The ResetInstance at the end of the test runs while
  // state is still alive.
  nm.SetPushServices({&state, nullptr, {}});
  sNetRecv_NtfyMoveListT list;
  for (int i = 0; i < 50; ++i) list.List.push_back(Move(i));
  sNetRecv_NtfyMoveT one;
  one.ActorId = 7;
  one.Pos = std::make_shared<VORN::NetPacket::sNetPositionT>();
  sNetRecv_NtfyDisappearT gone;
  gone.ActorId = 8;
  sNetRecv_NtfyDisappearListT gones;
  gones.DisappearList = {1, 2, 3};
  struct Frame {
    uint16_t id;
    Arvelin::NetFrame frame;
  };
  // The frames are encoded and built before counting starts, so only the way from OnNotify to the
  // state is measured.
  std::vector<Frame> frames;
  const auto add = [&](uint16_t id, const std::vector<uint8_t>& payload) {
    frames.push_back({id, Arvelin::NetFrame(vorn::test::FrameServer::MakeFrame(id, payload, 0))});
  };
  add(121, EncodeToVector(list));
  add(107, EncodeToVector(one));
  add(104, EncodeToVector(gone));
  add(118, EncodeToVector(gones));
  VORN::NetTcpClient game;
  game.SetNetworkManager(&nm);
  auto* client = &game;
  // Whatever grows on first use may do so here, before the count is read.
  for (const auto& f : frames) client->OnNotify(f.id, f.frame.bytes(), 5);  // warm-up
  // Clears the warm-up's counts, without which the totals below would double to 102 and 8. The
  // object stays in place, so the address the manager holds is still good.
  state = CountingState();
  const uint64_t before = vorn::test::AllocationCount();
  // The id is streamed only when the check fails, so a passing check leaves the allocation count
  // alone.
  for (const auto& f : frames) EXPECT_TRUE(client->OnNotify(f.id, f.frame.bytes(), 5)) << f.id;
  EXPECT_EQ(vorn::test::AllocationCount() - before, 0u);
  // 50 entries of the batch and the single move.
  EXPECT_EQ(state.moves, 51);
  // One single disappearance and the three ids of the list.
  EXPECT_EQ(state.disappears, 4);
  VORN::NetworkManager::ResetInstance();
  engine::Engine::Reset();
}

// What the unpacked pushes handed over, summed so that a lost or doubled
// entry shows.
class FieldState : public VORN::INetPushState {
 public:
  int appears = 0, hps = 0, buffs = 0, castings = 0;
  // Ids and values share one 64-bit sum. A round of the second test adds 55 + 24310 + 77 + 12 +
  // 1100 = 25554.
  int64_t idSum = 0;
  void RecvPkt_Appear(const sNetActorInfoT& actor, std::shared_ptr<sNetCastingSkillInfoT>, bool) override {
    ++appears;
    idSum += actor.ActorBaseInfo ? actor.ActorBaseInfo->ActorId : 0;
  }
  // Adds the HP beside the id, so a value left over from an earlier record changes the sum even
  // when the id is right.
  void SetupNtfyPkt_UpdateHp(const sNetUpdateHpInfoT& info) override {
    ++hps;
    idSum += info.ActorId + info.Hp;
  }
  void SetupNtfyPkt_UpdateBuff(const sNetUpdateBuffInfoT& info) override {
    ++buffs;
    idSum += info.ActorId + static_cast<int64_t>(info.BuffInfoList.size());
  }
  void RecvPkt_NtfyCastingSkill(const sNetCastingSkillInfoT& info) override {
    ++castings;
    idSum += info.CastActorId;
  }
};

std::shared_ptr<sNetActorInfoT> AllocActor(int32_t id) {
  auto a = std::make_shared<sNetActorInfoT>();
  a->ActorBaseInfo = std::make_shared<sNetActorBaseInfoT>();
  a->ActorBaseInfo->ActorId = id;
  a->ActorBaseInfo->Pos = std::make_shared<VORN::NetPacket::sNetPositionT>();
  return a;
}

// HP is derived from the id, so an entry adds 11 times its id to the sum: id 101 carries 1010 and
// adds 1111.
std::shared_ptr<sNetUpdateHpInfoT> AllocHp(int32_t id) {
  auto h = std::make_shared<sNetUpdateHpInfoT>();
  h->ActorId = id;
  h->Hp = 10 * id;
  return h;
}

TEST(InPlacePushesTest, UnpackedFieldPushesAllocateNothingOnceWarm) {
  engine::Engine::Reset();
  VORN::NetworkManager::ResetInstance();
  Arvelin::NetLog::SetErrorSink({});
  auto& nm = VORN::NetworkManager::inst();
  FieldState state;
  nm.SetPushServices({&state, nullptr, {}});

  sNetRecv_NtfyAppearListT appears;
  for (int i = 1; i <= 10; ++i) {
    auto e = std::make_shared<sNetAppearInfoT>();
    e->ActorInfo = AllocActor(i);
    appears.AppearList.push_back(e);
  }
  sNetRecv_NtfyPacketInfoT batch;  // twenty HP changes and a casting start
  for (int i = 1; i <= 20; ++i) {
    auto e = std::make_shared<sNetPacketInfoT>();
    // RecvPid names the kind of the entry and the matching block is the one filled: UpdateHp here,
    // CastingSkill for the last entry.
    e->RecvPid = VORN::eNetPacketInfoType::UPDATE_HP;
    e->UpdateHp = AllocHp(100 + i);
    batch.List.push_back(e);
  }
  auto cast = std::make_shared<sNetPacketInfoT>();
  cast->RecvPid = VORN::eNetPacketInfoType::CASTING_SKILL;
  cast->CastingSkill = std::make_shared<sNetCastingSkillInfoT>();
  cast->CastingSkill->CastActorId = 500;
  batch.List.push_back(cast);
  sNetRecv_NtfyUpdateHpT hp;
  hp.Info = AllocHp(7);
  sNetRecv_NtfyUpdateBuffT buff;
  buff.Info = std::make_shared<sNetUpdateBuffInfoT>();
  buff.Info->ActorId = 9;
  // Three empty buffs are enough, as the state adds only the length of the list: 9 + 3 = 12.
  for (int i = 0; i < 3; ++i) buff.Info->BuffInfoList.push_back(std::make_shared<sNetBuffInfoT>());
  sNetRecv_NtfyCastingSkillT casting;
  casting.CastingSkillInfo = std::make_shared<sNetCastingSkillInfoT>();
  casting.CastingSkillInfo->CastActorId = 600;

  struct Frame {
    uint16_t id;
    Arvelin::NetFrame frame;
  };
  std::vector<Frame> frames;
  const auto add = [&](uint16_t id, const std::vector<uint8_t>& payload) {
    frames.push_back({id, Arvelin::NetFrame(vorn::test::FrameServer::MakeFrame(id, payload, 0))});
  };
  add(117, EncodeToVector(appears));
  add(99, EncodeToVector(batch));
  add(306, EncodeToVector(hp));
  add(308, EncodeToVector(buff));
  add(302, EncodeToVector(casting));
  VORN::NetTcpClient game;
  game.SetNetworkManager(&nm);
  for (const auto& f : frames) game.OnNotify(f.id, f.frame.bytes(), 5);  // warm-up
  state = FieldState();
  const uint64_t before = vorn::test::AllocationCount();
  // More than one round, so that a block lost after one push shows as an allocation in the next.
  for (int round = 0; round < 3; ++round)
    for (const auto& f : frames) EXPECT_TRUE(game.OnNotify(f.id, f.frame.bytes(), 5)) << f.id;
  EXPECT_EQ(vorn::test::AllocationCount() - before, 0u);
  EXPECT_EQ(state.appears, 30);
  // Three rounds of 21: twenty from the batch and the single one.
  EXPECT_EQ(state.hps, 63);
  EXPECT_EQ(state.buffs, 3);
  // Three rounds of two: the batch's last entry and the push of its own.
  EXPECT_EQ(state.castings, 6);
  // 1..10; 20 HP entries of 101..120 with HP ten times that, and 7 (70); 9
  // with three buffs; 500 and 600.
  EXPECT_EQ(state.idSum, 3 * (55 + 11 * 2210 + 77 + 12 + 1100));
  VORN::NetworkManager::ResetInstance();
  engine::Engine::Reset();
}

TEST(InPlacePushesTest, FrameStorageIsReusedAcrossThreads) {
  std::vector<uint8_t> small(40), large(9000);
  // The cast wraps at 256, so index 37 gives 259 - 256 = 3. The two patterns differ from their
  // first byte (0 and 1), so mixed-up storage fails the comparisons.
  for (size_t i = 0; i < large.size(); ++i) large[i] = static_cast<uint8_t>(i * 7);
  for (size_t i = 0; i < small.size(); ++i) small[i] = static_cast<uint8_t>(i + 1);
  {
    // Both frames live at the same time, as in the loop below, and let go of their storage
    // together at the end of the block.
    Arvelin::NetFrame warm(small), warmLarge(large);
  }
  const uint64_t before = vorn::test::AllocationCount();
  for (int i = 0; i < 100; ++i) {
    Arvelin::NetFrame a(small), b(large);
    ASSERT_TRUE(std::equal(small.begin(), small.end(), a.data()));
    ASSERT_TRUE(std::equal(large.begin(), large.end(), b.data()));
    // Five bytes into the frame the address is a multiple of 8, so data() itself lies at 3 modulo
    // 8.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(a.data() + 5) % 8, 0u);
  }
  EXPECT_EQ(vorn::test::AllocationCount() - before, 0u);

  // Made on a network thread, let go on this one, and made again there.
  std::vector<Arvelin::NetFrame> received;
  // The vector gets its room here and clear() keeps it, so its growth is not counted among the
  // frames' allocations.
  received.reserve(16);
  // Makes 16 frames on a new thread and returns the allocations counted there. Both readings are
  // taken inside the thread, which leaves out the cost of starting it. The join comes before
  // received and made are read here.
  const auto receive = [&] {
    uint64_t made = 0;
    std::thread net([&] {
      const uint64_t start = vorn::test::AllocationCount();
      for (int i = 0; i < 16; ++i) received.emplace_back(large);
      made = vorn::test::AllocationCount() - start;
    });
    net.join();
    return made;
  };
  // Fills the storage for the first time, so its count is ignored.
  receive();
  received.clear();
  // The thread that made the first frames has ended and this one released them, yet a third finds
  // their storage.
  EXPECT_EQ(receive(), 0u);
  for (const auto& f : received) ASSERT_TRUE(std::equal(large.begin(), large.end(), f.data()));
  // The frames are let go first, so that their storage can count towards the pooled bytes: 16 x
  // 9000 = 144000 bytes of content against a limit of 8388608.
  received.clear();
  EXPECT_LE(Arvelin::NetFrame::PooledBytes(), size_t{8} << 20) << "the pool is bounded";
}

}  // namespace
