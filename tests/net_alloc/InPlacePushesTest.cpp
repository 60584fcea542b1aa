// The four high-rate field pushes go from a received frame to the client
// state without a heap allocation.
#include <gtest/gtest.h>

#include <vector>

#include "engine/Engine.h"
#include "messages/c2s/FieldReaders.h"
#include "messages/c2s/Movement_records.h"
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

class CountingState : public VORN::INetPushState {
 public:
  int moves = 0, disappears = 0;
  void SetupNtfyPkt_Move(const MoveValues&) override { ++moves; }
  void SetupNtfyPkt_Disappear(int32_t, std::shared_ptr<sNetCastingSkillInfoT>, bool, bool) override { ++disappears; }
};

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
  for (const auto& f : frames) client->OnNotify(f.id, f.frame.bytes(), 5);  // warm-up
  state = CountingState();
  const uint64_t before = vorn::test::AllocationCount();
  for (const auto& f : frames) EXPECT_TRUE(client->OnNotify(f.id, f.frame.bytes(), 5)) << f.id;
  EXPECT_EQ(vorn::test::AllocationCount() - before, 0u);
  EXPECT_EQ(state.moves, 51);
  EXPECT_EQ(state.disappears, 4);
  VORN::NetworkManager::ResetInstance();
  engine::Engine::Reset();
}

}  // namespace
