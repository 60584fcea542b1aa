// Every game-server push, through the loopback frame server: the push table
// agrees with the ids and with what is read in place, each push reaches its
// own handler exactly once, and every real handler survives an empty table.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include <flatbuffers/flatbuffers.h>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "messages/c2s/Instance_records.h"
#include "messages/c2s/Movement_records.h"
#include "messages/c2s/FieldReaders.h"
#include "messages/common/Codec.h"
#include "messages/c2s/Ids_generated.h"
#include "messages/c2s/PacketIds.h"
#include "net/handlers/PushRows.h"
#include "net/handlers/PushServices.h"
#include "net/tcp/NetFrame.h"
#include "net/tcp/NetLog.h"
#include "net/tcp/NetTcpClient.h"
#include "net/tcp/NetworkManager.h"
#include "tests/net/NetTestSupport.h"

namespace {

using namespace VORN::NetPacket::C2S;
using vorn::test::FrameServer;

// Builds a finished buffer whose root table has no field set. Read back, scalars give their
// defaults and strings, vectors and sub-tables are absent, which makes it the barest valid payload
// a push can carry.
std::vector<uint8_t> EmptyTable() {
  flatbuffers::FlatBufferBuilder fbb;
  const auto start = fbb.StartTable();
  // Finish needs only the root's position, so an untyped offset serves and one buffer fits all the
  // push ids.
  fbb.Finish(flatbuffers::Offset<void>(fbb.EndTable(start)));
  return {fbb.GetBufferPointer(), fbb.GetBufferPointer() + fbb.GetSize()};
}

// Counts the calls of every push handler by the push's name.
class CountingPushes : public VORN::TcpClientNtfyManager {
 public:
  // Keyed by the stringized macro name, which has to match row.name for the sweep's lookup to find
  // it.
  std::map<std::string, int> calls;
  int total = 0;
// VORN_PUSHES expands one of these two macros per push: U for a push handed over as an unpacked
// object, P for one handed over as raw bytes. The override keyword makes a name or signature
// unknown to the base class a compile error.
#define VORN_COUNT_U(name, id)                                                         \
  void On##name(std::shared_ptr<sNetRecv_##name##T> pkt) override {                    \
    EXPECT_TRUE(pkt) << #name;                                                         \
    ++calls[#name];                                                                    \
    ++total;                                                                           \
  }
#define VORN_COUNT_P(name, id)                   \
  void On##name(std::span<const uint8_t>) override { \
    ++calls[#name];                              \
    ++total;                                     \
  }
  VORN_PUSHES(VORN_COUNT_U, VORN_COUNT_P)
#undef VORN_COUNT_U
#undef VORN_COUNT_P
};

TEST(PushTableTest, RowsAreThePushIdsAndTheInPlaceOnesAreThoseReadInPlace) {
  int pushes = 0;
  for (const auto& row : VORN::kPushRows) {
    const auto id = static_cast<eNetRecvPID>(row.id);
    EXPECT_EQ(EnumNameeNetRecvPID(id), std::string(row.name)) << row.id;
    // The comparison adds 1 for a real push and 0 for a NotPush row, so such rows get the name
    // check without entering the count.
    pushes += row.form != VORN::ePushForm::NotPush;
    // Compares both ways: an in-place row must be read in place, and a row of another form must
    // not be.
    EXPECT_EQ(row.form == VORN::ePushForm::InPlace, IsReadInPlace(id)) << row.name;
  }
  // The literal pins the table and the constant separately, so adding or removing a push means
  // changing it here too.
  EXPECT_EQ(pushes, 181);
  EXPECT_EQ(VORN::kPushCount, 181);
  // The only message read in place that is no push is the Move reply.
  for (const auto id : EnumValueseNetRecvPID()) {
    // The loop above visits rows only, so an id read in place but lacking a row would pass it
    // unnoticed. This one starts from the ids instead.
    if (!IsReadInPlace(id) || id == eNetRecvPID::Move) continue;
    bool found = false;
    for (const auto& row : VORN::kPushRows) found |= row.id == static_cast<uint32_t>(id);
    EXPECT_TRUE(found) << EnumNameeNetRecvPID(id);
  }
}

// The connection offers every frame to the push table before the replies
// waiting for it: a reply id in the table would never reach its request
// (the deck requests 2200-2202 answer 2400-2402, beside the achievement
// pushes 2200-2202).
TEST(PushTableTest, NoRequestsReplyIsDispatchedAsAPush) {
  // A NotPush row may share its id with a reply; only rows that dispatch count as a clash.
  for (const auto& pair : PairNetPids())
    for (const auto& row : VORN::kPushRows)
      EXPECT_FALSE(row.id == static_cast<uint32_t>(pair.recv) && row.form != VORN::ePushForm::NotPush)
          << EnumNameeNetSendPID(pair.send) << "'s reply " << row.id << " is the push " << row.name;
  const auto deckSave = PairedRecvPid(eNetSendPID::DeckSave);
  ASSERT_TRUE(deckSave.has_value());
  EXPECT_EQ(static_cast<uint32_t>(*deckSave), 2400u);
}

TEST(PushSweepTest, EveryPushReachesItsOwnHandlerOnceAndTheOtherNtfyIdsNone) {
  FrameServer server;
  // Declared before the client, which is given a pointer to it, so it is destroyed after the
  // client.
  CountingPushes pushes;
  VORN::NetTcpClient client{nettest::TestTable()};
  client.SetServerType(VORN::eNetServerType::GAME);
  client.SetNetworkManager(&pushes);
  bool connected = false;
  client.Connect(100, "127.0.0.1", server.port(), [&](bool ok) { connected = ok; }, nullptr, nullptr);
  ASSERT_TRUE(nettest::PumpUntil([&] {
    client.Listen();
    return connected;
  }));
  ASSERT_TRUE(server.WaitForClient());
  const auto empty = EmptyTable();
  // NotPush rows are sent as well, to show that they reach no handler.
  for (const auto& row : VORN::kPushRows) server.Send(static_cast<uint16_t>(row.id), empty);
  ASSERT_TRUE(nettest::PumpUntil([&] {
    client.Listen();
    // Not an equality: one Listen may handle several frames, and a push dispatched twice could
    // carry the total past the exact value between two checks. The exact comparison follows below.
    return pushes.total >= VORN::kPushCount;
  }));
  // A surplus call could still be on its way when the count is reached; this pause and one more
  // Listen let it show.
  nettest::PumpFor(std::chrono::milliseconds(20));
  client.Listen();
  EXPECT_EQ(pushes.total, VORN::kPushCount);
  for (const auto& row : VORN::kPushRows) {
    const int expected = row.form == VORN::ePushForm::NotPush ? 0 : 1;
    // The total alone would miss one push called twice and another not at all, which also sums to
    // 181. A name not yet in the map reads as 0.
    EXPECT_EQ(pushes.calls[row.name], expected) << row.name;
  }
}

// Handlers that record nothing but must never crash on missing parts.
class PushSweepManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    Arvelin::EncryptKeyTable::SetShared(nettest::TestTable());
    VORN::NetworkManager::ResetInstance();
    Arvelin::NetLog::SetErrorSink({});
    nm = &VORN::NetworkManager::inst();
    nm->SetServices({&ui, &ui, nullptr});
    driverObject = engine::GameObject::Create("GameMain");
    nm->Initialize(nullptr, driverObject->AddComponent<nettest::Driver>());
    // Looks the manager up on each frame instead of capturing the pointer.
    engine::Engine::AddFramePump(engine::FramePhase::EarlyUpdate, [] { VORN::NetworkManager::inst().Pump(); });
  }
  // The manager goes first, before the engine, whose driver object it was given, and before the
  // shared key table.
  void TearDown() override {
    VORN::NetworkManager::ResetInstance();
    engine::Engine::Reset();
    Arvelin::EncryptKeyTable::ResetShared();
  }
  // The manager holds pointers to this object; TearDown resets the manager before the fixture's
  // members are destroyed.
  nettest::FakeUi ui;
  VORN::NetworkManager* nm = nullptr;
  engine::GameObject* driverObject = nullptr;
};

TEST_F(PushSweepManagerTest, EveryHandlerSurvivesAnEmptyTableWithAndWithoutServices) {
  VORN::INetPushState state;  // every operation its neutral default
  VORN::INetPushUI pushUi;
  FrameServer server;
  bool done = false;
  nm->Connect(VORN::eNetServerType::GAME, "127.0.0.1", server.port(), [&](bool) { done = true; });
  // The callback sets done whether or not the connection succeeded; WaitForClient is what shows
  // that the server has a client.
  ASSERT_TRUE(nettest::PumpUntil([&] { return done; }) && server.WaitForClient());
  const auto empty = EmptyTable();
  // The first pass gives the handlers null service pointers, the second gives them the do-nothing
  // defaults.
  for (const bool withServices : {false, true}) {
    nm->SetPushServices(withServices ? VORN::NetPushServices{&state, &pushUi, {}} : VORN::NetPushServices{});
    for (const auto& row : VORN::kPushRows) {
      if (row.form == VORN::ePushForm::NotPush) continue;
      // Straight into the game connection's routing, as its pump would.
      const auto frame = FrameServer::MakeFrame(static_cast<uint16_t>(row.id), empty, 0);
      const Arvelin::NetFrame aligned(frame);
      // The 5 is the offset at which the payload starts within the frame.
      EXPECT_TRUE(nm->GetNetClient(VORN::eNetServerType::GAME)->OnNotify(static_cast<int32_t>(row.id),
                                                                        aligned.bytes(), 5))
          << row.name;
    }
  }
}

// The single pushes and the lists reach the same entry points as the batch's
// entries: a move without a position is dropped.
TEST_F(PushSweepManagerTest, SingleAndListedMovesAndDisappearancesReachTheState) {
  struct Recording : VORN::INetPushState {
    std::vector<std::string> calls;
    void SetupNtfyPkt_Move(const MoveValues& m) override {
      calls.push_back("move " + std::to_string(m.ActorId));
    }
    void SetupNtfyPkt_Disappear(int32_t id, std::shared_ptr<VORN::NetPacket::sNetCastingSkillInfoT>, bool,
                                bool) override {
      calls.push_back("disappear " + std::to_string(id));
    }
  } state;
  VORN::INetPushUI pushUi;
  nm->SetPushServices({&state, &pushUi, {}});
  FrameServer server;
  bool done = false;
  nm->Connect(VORN::eNetServerType::GAME, "127.0.0.1", server.port(), [&](bool) { done = true; });
  ASSERT_TRUE(nettest::PumpUntil([&] { return done; }) && server.WaitForClient());
  using VORN::NetPacket::EncodeToVector;
  const auto send = [&](eNetRecvPID id, const std::vector<uint8_t>& bytes) {
    server.Send(static_cast<uint16_t>(id), bytes);
  };
  sNetRecv_NtfyMoveT move;
  move.ActorId = 5;
  // A default position is enough: what counts is that Pos is present, not its values.
  move.Pos = std::make_shared<VORN::NetPacket::sNetPositionT>();
  send(eNetRecvPID::NtfyMove, EncodeToVector(move));
  sNetRecv_NtfyMoveT noPos;
  noPos.ActorId = 6;
  send(eNetRecvPID::NtfyMove, EncodeToVector(noPos));
  sNetRecv_NtfyMoveListT moves;
  for (int32_t id : {7, 8}) {
    auto m = std::make_shared<VORN::NetPacket::sNetMoveInfoT>();
    m->ActorId = id;
    m->Pos = std::make_shared<VORN::NetPacket::sNetPositionT>();
    moves.List.push_back(m);
  }
  send(eNetRecvPID::NtfyMoveList, EncodeToVector(moves));
  sNetRecv_NtfyDisappearT gone;
  gone.ActorId = 5;
  send(eNetRecvPID::NtfyDisappear, EncodeToVector(gone));
  sNetRecv_NtfyDisappearListT goneList;
  // Unlike the move list, this one holds bare ids.
  goneList.DisappearList = {7, 8};
  send(eNetRecvPID::NtfyDisappearList, EncodeToVector(goneList));
  const std::vector<std::string> expected{"move 5", "move 7", "move 8", "disappear 5", "disappear 7", "disappear 8"};
  // Were the move without a position let through, "move 6" would stand second, where "move 7" is
  // expected, and the comparison below would fail.
  EXPECT_TRUE(nettest::PumpUntil([&] { return state.calls.size() >= expected.size(); }));
  EXPECT_EQ(state.calls, expected);
}

TEST_F(PushSweepManagerTest, AServerMovesConnectKeyNeverReachesTheLog) {
  constexpr uint32_t kKey = 3735928559u;  // planted
  VORN::INetPushState state;
  VORN::INetPushUI pushUi;
  nm->SetPushServices({&state, &pushUi, {}});
  FrameServer server;
  bool done = false;
  nm->Connect(VORN::eNetServerType::GAME, "127.0.0.1", server.port(), [&](bool) { done = true; });
  ASSERT_TRUE(nettest::PumpUntil([&] { return done; }) && server.WaitForClient());
  // Capture starts once connected, so the entries scanned below come from the pushes rather than
  // from the connecting.
  engine::LogCapture log;
  sNetRecv_NtfyMoveServerT move;
  move.ConnectKey = kKey;
  move.TerrainIdx = 4101;
  move.Pos = std::make_shared<VORN::NetPacket::sNetPositionT>();
  move.ConnectServerInfo = std::make_shared<VORN::NetPacket::sNetServerInfoT>();
  server.Send(1409, VORN::NetPacket::EncodeToVector(move));
  move.ConnectServerInfo.reset();  // the failure path logs as well
  server.Send(1409, VORN::NetPacket::EncodeToVector(move));
  // This message comes from the second push, and frames of one connection are handled in order, so
  // both pushes have logged by the time of the scan.
  ASSERT_TRUE(nettest::PumpUntil([&] { return log.Contains("ConnectServerInfo is Null"); }));
  // Shows that the handler's logging was captured; with an empty log the scan below would pass
  // without checking anything.
  EXPECT_TRUE(log.Contains("OnNtfyMoveServer"));
  for (const auto& e : log.entries()) {
    // Searches for the key in decimal, anywhere within a message.
    EXPECT_EQ(e.message.find(std::to_string(kKey)), std::string::npos) << e.message;
  }
}

}  // namespace
