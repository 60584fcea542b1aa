// The game-server request methods against the loopback world and game
// servers. The sweep calls every generated method with sentinels made from
// (request id, parameter position); FlatBuffers' own text writer reads each
// captured payload and every field is compared with the sentinel its schema
// type and position give, so a parameter in the wrong place, of the wrong
// width or missing names its method and field. The hand-written requests and
// the pairing cases follow.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <limits>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/math/Vector3.h"
#include "messages/c2s/FieldReaders.h"
#include "messages/c2s/Guild_records.h"
#include "messages/c2s/Auction_records.h"
#include "messages/c2s/Ids_records.h"
#include "messages/c2s/Instance_records.h"
#include "messages/c2s/ItemEquip_records.h"
#include "messages/c2s/Movement_records.h"
#include "messages/c2s/PacketIds.h"
#include "messages/c2s/SignIn_records.h"
#include "messages/common/Codec.h"
#include "net/requests/GameRequestRows.h"
#include "net/tcp/NetLog.h"
#include "net/tcp/ReplyHandlers.h"
#include "shell/MessagesShown.h"
#include "shell/Utils.h"
#include "tests/fixtures/peers/set/MessageCodec.h"
#include "tests/net/NetTestSupport.h"
#include "tests/net/RequestSweep.h"
#include "tests/shell/fakes/FakePopups.h"

namespace {

using namespace nettest;
using namespace VORN::NetPacket::C2S;
using VORN::eNetServerType;
using vorn::test::FrameServer;
using vorn::test::MessageCodec;
using vorn::test::ServerFrame;

class RecordingDungeon : public VORN::INetInstanceDungeonData {
 public:
  std::vector<VORN::eNetResultType> errors;
  void OpenDungeonErrorMsg(VORN::eNetResultType result) override { errors.push_back(result); }
};

// Both servers answer every paired request with a sample of its reply record,
// seeded by the request id and how many frames of that id came before.
class GameRequestsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    Arvelin::EncryptKeyTable::SetShared(nettest::TestTable());
    NetworkManager::ResetInstance();
    Arvelin::NetLog::SetErrorSink({});
    nm = &NetworkManager::inst();
    nm->SetServices({&ui, &ui, nullptr, &dungeon});
    driverObject = engine::GameObject::Create("GameMain");
    nm->Initialize(nullptr, driverObject->AddComponent<nettest::Driver>());
    engine::Engine::AddFramePump(engine::FramePhase::EarlyUpdate, [] { NetworkManager::inst().Pump(); });
    for (const auto& r : VORN::kGameRequestRows) rowsBySend[r.sendId] = &r;
    const auto answer = [this](FrameServer& s, const ServerFrame& f) {
      if (custom && custom(s, f)) return;
      const auto it = rowsBySend.find(f.pid);
      if (it == rowsBySend.end() || it->second->replyId < 0) return;
      s.Send(static_cast<uint16_t>(it->second->replyId), ReplyBytes(it->second->reply, ReplySeed(f.pid, seen[f.pid]++)));
    };
    game.SetResponder(answer);
    world.SetResponder(answer);
    ASSERT_TRUE(Connect(eNetServerType::GAME, game));
    ASSERT_TRUE(Connect(eNetServerType::WORLD, world));
  }
  void TearDown() override {
    engine::Log::SetEnabled(true);
    NetworkManager::ResetInstance();
    engine::Engine::Reset();
    Arvelin::EncryptKeyTable::ResetShared();
  }
  static int ReplySeed(uint32_t sendId, int ordinal) { return static_cast<int>(sendId) * 4 + ordinal; }
  bool Connect(eNetServerType type, FrameServer& server) {
    bool done = false, ok = false;
    nm->Connect(type, "127.0.0.1", server.port(), [&](bool r) {
      done = true;
      ok = r;
    });
    return nettest::PumpUntil([&] { return done; }) && ok && server.WaitForClient();
  }
  FrameServer& ServerOf(uint32_t sendId) {
    return NetworkManager::GetServerType(sendId) == eNetServerType::WORLD ? world : game;
  }
  size_t Pending(uint32_t replyId) {
    return nm->GetNetClient(NetworkManager::GetServerType(replyId))->PendingCount(static_cast<uint16_t>(replyId));
  }
  size_t TotalPending() {
    size_t n = 0;
    for (const auto& r : VORN::kGameRequestRows) {
      if (r.replyId >= 0) n += Pending(static_cast<uint32_t>(r.replyId));
    }
    return n;
  }
  // The frames of one id the server has captured.
  std::vector<ServerFrame> FramesOf(FrameServer& server, uint16_t pid) {
    std::vector<ServerFrame> out;
    for (auto& f : server.Frames()) {
      if (f.pid == pid) out.push_back(std::move(f));
    }
    return out;
  }

  const SweepRow& Row(const std::string& name) {
    for (const auto& r : SweepRows()) {
      if (name == r.name) return r;
    }
    throw std::runtime_error("no row " + name);
  }
  json WireJson(const std::string& request, const ServerFrame& f) {
    return json::parse(MessageCodec::Wire().ToJson(kC2S + "sNetSend_" + request, f.payload));
  }

  FrameServer game, world;
  nettest::FakeUi ui;
  RecordingDungeon dungeon;
  NetworkManager* nm = nullptr;
  engine::GameObject* driverObject = nullptr;
  std::unordered_map<uint32_t, const VORN::GameRequestRow*> rowsBySend;
  std::map<uint32_t, int> seen;  // server thread only
  std::function<bool(FrameServer&, const ServerFrame&)> custom;
};

TEST_F(GameRequestsTest, EveryRowIsARequestOfThePairingTableOrAOneWayNotice) {
  std::map<uint32_t, int> rowsOf;
  for (const auto& r : VORN::kGameRequestRows) {
    ++rowsOf[r.sendId];
    const auto paired = PairedRecvPid(static_cast<eNetSendPID>(r.sendId));
    if (r.replyId < 0) {
      EXPECT_FALSE(paired) << r.name << " is one-way but paired";
    } else {
      ASSERT_TRUE(paired) << r.name << " has no pair";
      EXPECT_EQ(static_cast<int32_t>(*paired), r.replyId) << r.name;
    }
  }
  // every pair has its row, Login too though its connection is never opened
  for (const auto& p : PairNetPids()) EXPECT_EQ(rowsOf[static_cast<uint32_t>(p.send)], 1) << EnumText(p.send);
  // every named notice is a one-way row
  for (const auto id : VORN::NetPacket::C2S::EnumValueseNetSendPID()) {
    const std::string name = EnumText(id);
    if (name.rfind("Ntfy", 0) == 0) {
      EXPECT_EQ(rowsOf[static_cast<uint32_t>(id)], 1) << name;
    }
  }
}

TEST_F(GameRequestsTest, EveryGeneratedRequestSendsItsFieldsInOrderAndItsCallerGetsTheReply) {
  engine::LogCapture log;
  engine::Log::SetEnabled(false);  // captured all the same, not printed
  size_t checked = 0;
  for (const auto& row : SweepRows()) {
    // Login's frame is for the login connection, which is never opened.
    if (row.sendId == static_cast<uint32_t>(eNetSendPID::Login)) continue;
    const auto fields = ParseFields(row.fields);
    bool anyNullable = false;
    for (const auto& f : fields) anyNullable |= IsNullableType(f.type);
    const bool paired = *row.reply != 0;
    const int32_t replyId = rowsBySend.at(row.sendId)->replyId;
    const bool armed = paired && NetworkManager::GetServerType(row.sendId) == eNetServerType::GAME &&
                       !IsIgnorePairPacket(static_cast<eNetSendPID>(row.sendId));
    for (int variant = 0; variant < (anyNullable ? 3 : 2); ++variant) {
      SCOPED_TRACE(std::string("Send") + row.name + " variant " + std::to_string(variant));
      FrameServer& server = ServerOf(row.sendId);
      const size_t framesBefore = server.FrameCount();
      const size_t pendingBefore = paired ? Pending(static_cast<uint32_t>(replyId)) : 0;
      const size_t totalBefore = TotalPending();
      const size_t opensBefore = ui.Count("OpenWait");
      ReplyProbe probe;
      ArgCtx c{row.sendId, variant, &probe, ReplySeed(row.sendId, variant)};
      row.call(*nm, c);
      if (paired) {
        EXPECT_EQ(Pending(static_cast<uint32_t>(replyId)), pendingBefore + 1) << "the completion waits under " << replyId;
      } else {
        EXPECT_EQ(TotalPending(), totalBefore) << "a one-way request registers nothing";
      }
      EXPECT_EQ(ui.Count("OpenWait") - opensBefore, armed ? 1u : 0u);
      EXPECT_EQ(nm->IsRecvParPkt(), !armed);
      ASSERT_TRUE(server.WaitForFrames(framesBefore + 1));
      const ServerFrame frame = server.Frames()[framesBefore];
      EXPECT_EQ(frame.pid, row.sendId);
      for (const auto& e : CompareWire(row, c, frame.payload)) ADD_FAILURE() << e;
      if (paired) {
        ASSERT_TRUE(nettest::PumpUntil([&] { return probe.calls > 0; })) << "no reply reached the caller";
        EXPECT_EQ(probe.calls, 1);
        EXPECT_TRUE(probe.matched) << "the caller got another record than the reply " << row.reply;
        EXPECT_EQ(Pending(static_cast<uint32_t>(replyId)), pendingBefore);
        EXPECT_TRUE(nm->IsRecvParPkt());
      }
      ++checked;
    }
  }
  engine::Log::SetEnabled(true);
  // every row but the hand-written ones, each at least twice
  EXPECT_EQ(SweepRows().size() + 3, std::size(VORN::kGameRequestRows));
  EXPECT_GE(checked, 2 * (SweepRows().size() - 1));  // all but Login
  // nothing hidden that was planted reached a log
  for (const auto& row : SweepRows()) {
    // Login's frame is for the login connection, which is never opened.
    if (row.sendId == static_cast<uint32_t>(eNetSendPID::Login)) continue;
    const auto fields = ParseFields(row.fields);
    for (size_t k = 0; k < fields.size(); ++k) {
      if (!fields[k].hidden) continue;
      const int slot = 8 * static_cast<int>(k) + 7;
      const std::string& t = fields[k].type;
      std::string planted = t == "string" ? TextSentinel(row.sendId, slot)
                            : t[0] == 'i' || t[0] == 'u'
                                ? std::to_string(IntSentinel(std::stoi(t.substr(1)), t[0] == 'i', row.sendId, slot))
                                : std::string();
      if (planted.empty()) continue;
      for (const auto& e : log.entries()) {
        EXPECT_EQ(e.message.find(planted), std::string::npos)
            << "Send" << row.name << "." << fields[k].name << " reached the log: " << e.message;
      }
    }
  }
}

// The ways the client ends a request itself, each with the code its caller
// is told: the connection it waits on is made again, its reply does not come
// in time, its reply does not decode, or its connection was down when it was
// sent (it ends on the next frame, after its caller's send has returned).
struct ClientEnding {
  const char* name;
  VORN::eNetResultType code;
};
const ClientEnding kLost{"lost with its connection", VORN::eNetResultType::NOT_CONNECTED};
const ClientEnding kTimedOut{"left unanswered", VORN::eNetResultType::TIME_OUT};
const ClientEnding kUndecoded{"answered undecodably", VORN::eNetResultType::FAIL};
const ClientEnding kUnsent{"sent while its connection is down", VORN::eNetResultType::NOT_CONNECTED};

// A reply body no verifier takes: its root offset points past its end.
const std::vector<uint8_t> kUndecodable{0xff, 0xff, 0xff, 0x7f};

class ClientEndingsTest : public GameRequestsTest {
 protected:
  struct Shown : VORN::INetPushUI {
    std::vector<VORN::eNetResultType> errors;
    // The world's part of a move to a named server: it reconnects there.
    std::function<void(const VORN::NetPacket::sNetServerInfoT&)> onMove;
    void ReconnectMoveMap(int64_t, const VORN::NetPacket::sNetPositionT&, uint32_t,
                          const VORN::NetPacket::sNetServerInfoT& server) override {
      if (onMove) onMove(server);
    }
    void OpenErrorMsg(VORN::eNetResultType r) override {
      errors.push_back(r);
      if (r != VORN::eNetResultType::SUCCESS) VORN::CountMessageShown();  // as the error routine shows it
    }
  };
  void SetUp() override {
    GameRequestsTest::SetUp();
    nm->SetPushServices({nullptr, &shown, {}});
    // What a caller shows goes to the player's popups, which count it.
    VORN::Utils::SetPopupServices(popups);
    // Pings are answered (the connection stays up on the clock), requests as
    // the ending asks.
    custom = [this](FrameServer& s, const ServerFrame& f) {
      if (f.pid == static_cast<uint32_t>(eNetSendPID::Ping)) {
        sNetRecv_PingT pong;
        pong.ServerTime = 2'000'000'000;
        s.Send(static_cast<uint16_t>(eNetRecvPID::Ping), VORN::NetPacket::EncodeToVector(pong));
        return true;
      }
      if (answerNormally) return false;
      const auto it = rowsBySend.find(f.pid);
      if (undecodable && it != rowsBySend.end() && it->second->replyId >= 0)
        s.Send(static_cast<uint16_t>(it->second->replyId), kUndecodable);
      return true;
    };
  }
  void TearDown() override {
    nm->SetPushServices({});
    VORN::Utils::SetPopupServices(nullptr);
    GameRequestsTest::TearDown();
  }
  // Sets how the next requests are answered; for the unsent way both
  // connections are dropped by their servers first. False if it could not.
  bool Prepare(const ClientEnding& how) {
    undecodable = &how == &kUndecoded;
    answerNormally = false;
    if (&how != &kUnsent) return true;
    const auto up = [this](eNetServerType kind) { return nm->GetNetClient(kind)->IsConnect(); };
    if (up(eNetServerType::GAME)) game.Reset();
    if (up(eNetServerType::WORLD)) world.Reset();
    return nettest::PumpUntil([&] { return !up(eNetServerType::GAME) && !up(eNetServerType::WORLD); });
  }
  // Whether what is sent the ending's way reaches its server.
  static bool GoesOut(const ClientEnding& how) { return &how != &kUnsent; }
  // Ends what was sent on `server` the ending's way; false if it could not.
  bool End(const ClientEnding& how, eNetServerType kind, FrameServer& server) {
    if (&how == &kLost) return Connect(kind, server);
    if (&how == &kUnsent) {
      engine::Engine::Tick(0.0f);
      return TotalPending() == 0;
    }
    if (&how == &kUndecoded) return nettest::PumpUntil([&] { return TotalPending() == 0; });
    for (int i = 0; i <= static_cast<int>(NetworkManager::REPLY_TIME_OUT); ++i) {
      engine::Engine::Tick(1.0f);
      if (!nettest::PumpUntil([&] { return !nm->IsPingAwaited(); })) return false;
    }
    return TotalPending() == 0;
  }
  // After an undecodable reply the next of its kind is read again: the
  // stream was never out of step, and a row of such replies never forms.
  void AnswerNormally() { answerNormally = true; }

  Shown shown;
  std::shared_ptr<shelltest::FakePopups> popups = std::make_shared<shelltest::FakePopups>();
  std::atomic<bool> undecodable{false}, answerNormally{false};
};

// A census of the paired requests the client ends itself: each kind, ended
// alone each of the four ways, tells its caller the code where the reply
// has a result field; whatever the caller does with it, the player reads the
// message once, from the caller or else from the manager. Only the requests
// the player does not wait on (ignored pairs) may end unheard (lost, late or
// never sent); an undecodable reply is shown whatever its request.
TEST_F(ClientEndingsTest, EveryPairedRequestEndedByTheClientEndsInItsMessageOnce) {
  engine::LogCapture log;
  engine::Log::SetEnabled(false);
  for (const ClientEnding* how : {&kUndecoded, &kLost, &kTimedOut, &kUnsent}) {
    SCOPED_TRACE(how->name);
    size_t walked = 0;
    const size_t framesAtStart = game.FrameCount() + world.FrameCount();
    for (const auto& row : SweepRows()) {
      // Login's frame is for the login connection, which is never opened.
      if (!*row.reply || row.sendId == static_cast<uint32_t>(eNetSendPID::Login) ||
          row.sendId == static_cast<uint32_t>(eNetSendPID::Ping))
        continue;
      const eNetServerType kind = NetworkManager::GetServerType(row.sendId);
      SCOPED_TRACE(std::string("Send") + row.name + " on " + VORN::EnumText(kind));
      FrameServer& server = kind == eNetServerType::WORLD ? world : game;
      ASSERT_TRUE(Prepare(*how));
      const size_t framesBefore = server.FrameCount();
      const size_t shownBefore = shown.errors.size();
      ReplyProbe probe;
      ArgCtx c{row.sendId, 0, &probe, 0};
      row.call(*nm, c);
      if (GoesOut(*how)) {
        ASSERT_TRUE(server.WaitForFrames(framesBefore + 1));
      } else {
        EXPECT_EQ(probe.calls, 0) << "told inside its caller's send";
      }
      ASSERT_TRUE(End(*how, kind, server));
      ++walked;
      const bool unheard = how != &kUndecoded && IsIgnorePairPacket(static_cast<eNetSendPID>(row.sendId));
      if (probe.calls > 0) {
        EXPECT_EQ(probe.calls, 1);
        EXPECT_EQ(probe.result, static_cast<int>(how->code)) << "told without its code";
      }
      EXPECT_EQ(TotalPending(), 0u) << "the request ended";
      EXPECT_EQ(std::vector<VORN::eNetResultType>(shown.errors.begin() + static_cast<std::ptrdiff_t>(shownBefore),
                                                  shown.errors.end()),
                std::vector<VORN::eNetResultType>(unheard ? 0 : 1, how->code))
          << (unheard ? "a request nobody waits on told" : "an ended request ends silently or twice");
      if (how == &kUndecoded) {
        AnswerNormally();
        ReplyProbe next;
        ArgCtx again{row.sendId, 0, &next, 0};
        row.call(*nm, again);
        ASSERT_TRUE(nettest::PumpUntil([&] { return TotalPending() == 0; })) << "the next of its kind is read";
      }
    }
    EXPECT_GT(walked, 100u);
    if (!GoesOut(*how)) {
      EXPECT_EQ(game.FrameCount() + world.FrameCount(), framesAtStart) << "a frame went out";
    }
  }
  engine::Log::SetEnabled(true);
}

// A caller that shows the ended request's code itself is the one the player
// reads: the manager adds no second message, for that request or for a
// silent request ended beside it.
TEST_F(ClientEndingsTest, AnEndedRequestWhoseCallerShowsTheCodeIsToldOnce) {
  engine::LogCapture log;
  const struct {
    const ClientEnding* how;
    bool silentBeside;  // a second request, whose caller says nothing, ended with it
  } cases[] = {{&kUndecoded, false}, {&kLost, false}, {&kLost, true},  {&kTimedOut, false},
               {&kTimedOut, true},   {&kUnsent, false}, {&kUnsent, true}};
  for (const auto& k : cases) {
    SCOPED_TRACE(std::string(k.how->name) + (k.silentBeside ? ", beside a silent one" : ", alone"));
    ASSERT_TRUE(Prepare(*k.how));
    std::vector<VORN::eNetResultType> callerSaw;
    const size_t framesBefore = game.FrameCount();
    nm->SendGuildJoin(880100, 0, [&](std::shared_ptr<VORN::NetPacket::C2S::sNetRecv_GuildJoinT> r) {
      callerSaw.push_back(r->Result);
      VORN::Utils::OpenErrorMsg(r->Result);
    });
    if (k.silentBeside) nm->SendGuildJoinReqCancel(880100, [](auto) {});
    if (GoesOut(*k.how)) {
      ASSERT_TRUE(game.WaitForFrames(framesBefore + (k.silentBeside ? 2 : 1)));
    }
    const size_t shownBefore = shown.errors.size(), panelsBefore = popups->panels.size();
    ASSERT_TRUE(End(*k.how, eNetServerType::GAME, game));
    EXPECT_EQ(callerSaw, std::vector<VORN::eNetResultType>{k.how->code});
    EXPECT_EQ(popups->panels.size(), panelsBefore + 1) << "the caller's own message";
    EXPECT_EQ(shown.errors.size(), shownBefore) << "told a second time";
  }
}

// A frame that can never go out (too long for its 16-bit length) ends as a
// failure, told once, whether its connection is up or down: asked again
// after a reconnect it would never go out either.
TEST_F(ClientEndingsTest, AFrameTooLargeToSendEndsAsFailedWhateverItsConnection) {
  engine::LogCapture log;
  const struct {
    const char* connection;
    bool down;
  } cases[] = {{"up", false}, {"down", true}};
  for (const auto& k : cases) {
    SCOPED_TRACE(std::string("the game connection ") + k.connection);
    ASSERT_TRUE(Prepare(k.down ? kUnsent : kTimedOut));
    const size_t framesBefore = game.FrameCount(), shownBefore = shown.errors.size();
    std::vector<VORN::eNetResultType> callerSaw;
    nm->SendGuildChangeName(std::string(70'000, 'n'),
                            [&](std::shared_ptr<VORN::NetPacket::C2S::sNetRecv_GuildChangeNameT> r) {
                              callerSaw.push_back(r->Result);
                            });
    EXPECT_TRUE(callerSaw.empty()) << "told inside its caller's send";
    engine::Engine::Tick(0.0f);
    EXPECT_EQ(callerSaw, std::vector<VORN::eNetResultType>{VORN::eNetResultType::FAIL});
    EXPECT_EQ(std::vector<VORN::eNetResultType>(shown.errors.begin() + static_cast<std::ptrdiff_t>(shownBefore),
                                                shown.errors.end()),
              std::vector<VORN::eNetResultType>{VORN::eNetResultType::FAIL});
    EXPECT_EQ(TotalPending(), 0u);
    EXPECT_EQ(game.FrameCount(), framesBefore) << "a frame went out";
  }
  EXPECT_EQ(log.Count(engine::LogType::Error, "too large to send"), 2u);
}

// The client's own close of the game connection ends what still waits on
// it there and then: the caller is told NOT_CONNECTED. The player, when he
// chose to leave (the start screen's reset, after a loss too, or of a join
// pressed while the connection was down), reads nothing, from the manager or
// from a caller that shows the code, then or a time-out later; when the
// server moved him (a move-server push with or without the server to go to),
// he reads it once.
TEST_F(ClientEndingsTest, ARequestWaitingWhenTheClientClosesItsConnectionEndsThenSilentlyOrToldOnce) {
  engine::LogCapture log;
  enum class Close { StartScreen, StartScreenAfterALoss, UnsentThenStartScreen, MoveNamingNoServer, MoveToAServer };
  const struct {
    const char* close;
    Close how;
    bool told;
  } cases[] = {{"the start screen's reset", Close::StartScreen, false},
               {"the start screen's reset after the connection was lost", Close::StartScreenAfterALoss, false},
               {"the start screen's reset of a join pressed while the connection was down",
                Close::UnsentThenStartScreen, false},
               {"a move-server push naming no server", Close::MoveNamingNoServer, true},
               {"a move-server push to a place on a server", Close::MoveToAServer, true}};
  std::atomic<int> push{0};  // the move the server pushes when it takes the join, as a Close
  const uint16_t gamePort = game.port();
  custom = [&push, gamePort, held = custom](FrameServer& s, const ServerFrame& f) {
    const auto move = static_cast<Close>(push.load());
    if (f.pid == static_cast<uint32_t>(eNetSendPID::GuildJoin) &&
        (move == Close::MoveNamingNoServer || move == Close::MoveToAServer)) {
      VORN::NetPacket::C2S::sNetRecv_NtfyMoveServerT pkt;
      pkt.TerrainIdx = 2001;
      if (move == Close::MoveToAServer) {
        pkt.Pos = std::make_shared<VORN::NetPacket::sNetPositionT>();
        pkt.ConnectServerInfo = std::make_shared<VORN::NetPacket::sNetServerInfoT>();
        pkt.ConnectServerInfo->Ip = "127.0.0.1";
        pkt.ConnectServerInfo->Port = gamePort;
      }
      s.Send(static_cast<uint16_t>(eNetRecvPID::NtfyMoveServer), VORN::NetPacket::EncodeToVector(pkt));
    }
    return held(s, f);  // pings answered, the join held
  };
  auto* driver = driverObject->GetComponent<nettest::Driver>();
  shown.onMove = [&](const VORN::NetPacket::sNetServerInfoT& server) {
    driver->StartRoutine(nm->Reconnect(eNetServerType::GAME, *server.Ip, static_cast<int32_t>(server.Port), nullptr));
  };
  const auto down = [&] { return !nm->GetNetClient(eNetServerType::GAME)->IsConnect(); };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.close);
    if (down()) {
      ASSERT_TRUE(Connect(eNetServerType::GAME, game));
    }
    push = static_cast<int>(k.how);
    if (k.how == Close::UnsentThenStartScreen) {
      game.Reset();
      ASSERT_TRUE(nettest::PumpUntil(down));
    }
    const size_t framesBefore = game.FrameCount(), shownBefore = shown.errors.size();
    const size_t panelsBefore = popups->panels.size();
    std::vector<VORN::eNetResultType> callerSaw;
    nm->SendGuildJoin(880100, 0, [&](std::shared_ptr<VORN::NetPacket::C2S::sNetRecv_GuildJoinT> r) {
      callerSaw.push_back(r->Result);
      VORN::Utils::OpenErrorMsg(r->Result);  // as the guild's join does
    });
    if (k.how != Close::UnsentThenStartScreen) {
      ASSERT_TRUE(game.WaitForFrames(framesBefore + 1));
    }
    if (k.how == Close::MoveNamingNoServer || k.how == Close::MoveToAServer) {
      ASSERT_TRUE(nettest::PumpUntil(down));
    } else {
      if (k.how == Close::StartScreenAfterALoss) {
        game.Reset();  // the peer drops it; the player gives up on the reconnect window
        ASSERT_TRUE(nettest::PumpUntil(down));
      }
      ASSERT_TRUE(callerSaw.empty());
      nm->AllDisconnect();
    }
    EXPECT_EQ(callerSaw, std::vector<VORN::eNetResultType>{VORN::eNetResultType::NOT_CONNECTED}) << "at the close";
    EXPECT_EQ(TotalPending(), 0u);
    if (k.how == Close::MoveToAServer) {
      // The world's reconnect waits its second, then the peer's accept: in
      // small steps, so a busy machine's slow accept is not a lapsed try.
      ASSERT_TRUE(nettest::PumpUntil([&] { return !down(); }, 0.002f)) << "moved to the server named";
    }
    for (int i = 0; i <= static_cast<int>(NetworkManager::REPLY_TIME_OUT) + 1; ++i) {
      engine::Engine::Tick(1.0f);
      if (!down()) {
        ASSERT_TRUE(nettest::PumpUntil([&] { return !nm->IsPingAwaited(); }));
      }
    }
    EXPECT_EQ(callerSaw.size(), 1u) << "told again later";
    // The manager's message and the caller's own, together.
    const size_t messages = (shown.errors.size() - shownBefore) + (popups->panels.size() - panelsBefore);
    EXPECT_EQ(messages, k.told ? 1u : 0u)
        << (k.told ? "a move the player did not choose ended his request untold or twice"
                   : "a message for a connection the player left");
    if (k.how == Close::MoveToAServer) {
      EXPECT_FALSE(down()) << "moved to the server named";
    }
    // What is shown after the close is shown.
    const size_t panelsAfter = popups->panels.size();
    VORN::Utils::OpenErrorMsg(VORN::eNetResultType::FAIL);
    EXPECT_EQ(popups->panels.size(), panelsAfter + 1);
  }
}

// The server pushes a move naming no server and drops the connection at
// once: a request pressed after the drop, never sent, ends in the same close
// as the one the server held, and the player reads one message for both,
// then and on the pumps after.
TEST_F(ClientEndingsTest, AFrameRefusedJustBeforeAServerMoveEndsInTheMovesOneMessage) {
  engine::LogCapture log;
  ASSERT_TRUE(Prepare(kTimedOut));  // the join is held at the peer
  auto* gameClient = nm->GetNetClient(eNetServerType::GAME);
  const size_t framesBefore = game.FrameCount();
  std::vector<VORN::eNetResultType> heldSaw, refusedSaw;
  nm->SendGuildJoin(880100, 0, [&](std::shared_ptr<sNetRecv_GuildJoinT> r) {
    heldSaw.push_back(r->Result);
    VORN::Utils::OpenErrorMsg(r->Result);  // as the guild's join does
  });
  ASSERT_TRUE(game.WaitForFrames(framesBefore + 1));
  VORN::NetPacket::C2S::sNetRecv_NtfyMoveServerT pkt;
  pkt.TerrainIdx = 2001;
  ASSERT_TRUE(game.Send(static_cast<uint16_t>(eNetRecvPID::NtfyMoveServer), VORN::NetPacket::EncodeToVector(pkt)));
  game.CloseGraceful();
  // The drop is seen, the push not yet dispatched.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (gameClient->IsConnect() && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  ASSERT_FALSE(gameClient->IsConnect());
  // A caller that shows nothing itself.
  nm->SendGuildJoin(880101, 0, [&](std::shared_ptr<sNetRecv_GuildJoinT> r) { refusedSaw.push_back(r->Result); });
  const size_t shownBefore = shown.errors.size(), panelsBefore = popups->panels.size();
  for (int i = 0; i < 3; ++i) engine::Engine::Tick(0.1f);
  const std::vector<VORN::eNetResultType> notConnected{VORN::eNetResultType::NOT_CONNECTED};
  EXPECT_EQ(heldSaw, notConnected);
  EXPECT_EQ(refusedSaw, notConnected);
  const size_t messages = (shown.errors.size() - shownBefore) + (popups->panels.size() - panelsBefore);
  EXPECT_EQ(messages, 1u) << "one move, one message";
}

// A request of a kind that already has as many waiting as the client keeps
// ends the oldest one: its caller is told at once, once, and its reply, should
// it still come, is dropped rather than taken for the next request's.
TEST_F(ClientEndingsTest, TheSixtyFifthWaitingRequestOfAKindEndsTheOldestTold) {
  engine::LogCapture log;
  using VORN::eNetResultType;
  constexpr size_t kSent = VORN::NetTcpClient::PENDING_LIMIT + 1;
  std::vector<std::vector<eNetResultType>> told(kSent);
  const size_t framesBefore = game.FrameCount(), shownBefore = shown.errors.size();
  for (size_t i = 0; i < kSent; ++i) {
    nm->SendGuildJoin(880100 + static_cast<int64_t>(i), 0,
                      [&told, i](std::shared_ptr<sNetRecv_GuildJoinT> r) { told[i].push_back(r->Result); });
  }
  ASSERT_TRUE(game.WaitForFrames(framesBefore + kSent));  // all held
  EXPECT_TRUE(told[0].empty()) << "told inside another caller's send";
  engine::Engine::Tick(0.0f);
  EXPECT_EQ(told[0], std::vector<eNetResultType>{eNetResultType::TIME_OUT}) << "the oldest ends untold";
  EXPECT_EQ(std::vector<eNetResultType>(shown.errors.begin() + static_cast<std::ptrdiff_t>(shownBefore), shown.errors.end()),
            std::vector<eNetResultType>{eNetResultType::TIME_OUT});
  EXPECT_EQ(log.Count(engine::LogType::Error, "requests wait already"), 1u);

  // The server answers in order: the first reply is the dropped request's.
  sNetRecv_GuildJoinT reply;
  reply.Result = eNetResultType::SUCCESS;
  const auto replyId = static_cast<uint16_t>(eNetRecvPID::GuildJoin);
  game.Send(replyId, VORN::NetPacket::EncodeToVector(reply));
  reply.Result = eNetResultType::GUILD_ALREADY_EXISTS_UID;
  game.Send(replyId, VORN::NetPacket::EncodeToVector(reply));
  ASSERT_TRUE(nettest::PumpUntil([&] { return !told[1].empty(); }));
  EXPECT_EQ(told[1], std::vector<eNetResultType>{eNetResultType::GUILD_ALREADY_EXISTS_UID}) << "given the dropped one's reply";
  EXPECT_EQ(told[0].size(), 1u);

  for (int i = 0; i <= static_cast<int>(NetworkManager::REPLY_TIME_OUT) + 1; ++i) {
    engine::Engine::Tick(1.0f);
    ASSERT_TRUE(nettest::PumpUntil([&] { return !nm->IsPingAwaited(); }));
  }
  for (size_t i = 2; i < kSent; ++i) {
    EXPECT_EQ(told[i], std::vector<eNetResultType>{eNetResultType::TIME_OUT}) << "request " << i;
  }
  EXPECT_EQ(TotalPending(), 0u);
}

// The server refuses a request by its error push in place of the reply: the
// push shows the refusal, and the waiting request's caller, handed the same
// code, adds no second message, whatever it shows. A push naming success
// shows nothing and refuses the request as a failure, which its caller tells.
// What is shown after the push is shown.
TEST_F(ClientEndingsTest, ARefusalByTheErrorPushIsToldOnceWhateverItsCallerShows) {
  engine::LogCapture log;
  using R = VORN::eNetResultType;
  const auto showsCode = [](R r) { VORN::Utils::OpenErrorMsg(r); };
  const struct {
    const char* caller;
    std::function<void(R)> shows;
    R pushed, callerSees;
    size_t callerPanels;  // messages the caller's own show adds
  } cases[] = {
      {"shows the code", showsCode, R::GUILD_CANT_JOIN_FULL, R::GUILD_CANT_JOIN_FULL, 0},
      {"shows a message of its own", [](R) { VORN::Utils::OpenMsg("ERRMSG_TRY_AGAIN"); }, R::GUILD_CANT_JOIN_FULL,
       R::GUILD_CANT_JOIN_FULL, 0},
      {"shows a client message", [](R) { VORN::Utils::OpenClientMsg(true, "UI_ACCOUNT_NETWORK"); },
       R::GUILD_CANT_JOIN_FULL, R::GUILD_CANT_JOIN_FULL, 0},
      {"shows nothing", [](R) {}, R::GUILD_CANT_JOIN_FULL, R::GUILD_CANT_JOIN_FULL, 0},
      {"shows the code of a push naming success", showsCode, R::SUCCESS, R::FAIL, 1},
  };
  std::atomic<R> pushed{R::FAIL};
  custom = [&pushed](FrameServer& s, const ServerFrame& f) {
    if (f.pid != static_cast<uint32_t>(eNetSendPID::GuildJoin)) return true;
    sNetRecv_NtfyErrorMsgT refusal;
    refusal.SendPid = eNetSendPID::GuildJoin;
    refusal.Result = pushed;
    s.Send(static_cast<uint16_t>(eNetRecvPID::NtfyErrorMsg), VORN::NetPacket::EncodeToVector(refusal));
    return true;
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.caller);
    pushed = k.pushed;
    const size_t shownBefore = shown.errors.size(), panelsBefore = popups->panels.size();
    std::vector<R> callerSaw;
    nm->SendGuildJoin(880100, 0, [&](std::shared_ptr<VORN::NetPacket::C2S::sNetRecv_GuildJoinT> r) {
      callerSaw.push_back(r->Result);
      k.shows(r->Result);
    });
    ASSERT_TRUE(nettest::PumpUntil([&] { return !callerSaw.empty(); }));
    EXPECT_EQ(callerSaw, std::vector<R>{k.callerSees});
    EXPECT_EQ(std::vector<R>(shown.errors.begin() + static_cast<std::ptrdiff_t>(shownBefore), shown.errors.end()),
              std::vector<R>{k.pushed})
        << "the push's message";
    EXPECT_EQ(popups->panels.size(), panelsBefore + k.callerPanels) << "told twice, or not at all";
    EXPECT_TRUE(nm->IsRecvParPkt());
    EXPECT_EQ(TotalPending(), 0u);
    VORN::Utils::OpenMsg("ERRMSG_TRY_AGAIN");
    EXPECT_EQ(popups->panels.size(), panelsBefore + k.callerPanels + 1);
  }
  EXPECT_EQ(log.Count(engine::LogType::Error, "a refusal of GuildJoin with SUCCESS"), 1u);
}

// A reply with no result field, refused by the server's error push or by
// the client, reaches a handler that takes every refusal as an empty record
// marked as a refusal, so it is never read as the server's empty list; only
// the client's own is marked as the client's. An answer is marked as neither.
TEST_F(ClientEndingsTest, ARefusalOfAReplyWithNoResultFieldIsMarkedWhoeverRefusedIt) {
  engine::LogCapture log;
  enum class eEnd { Answered, RefusedByPush, Unsent };
  const struct {
    const char* end;
    eEnd how;
    bool refusal, clients;
  } cases[] = {{"answered", eEnd::Answered, false, false},
               {"refused by the server's error push", eEnd::RefusedByPush, true, false},
               {"sent while its connection is down", eEnd::Unsent, true, true}};
  std::atomic<bool> refuse{false};
  custom = [&refuse](FrameServer& s, const ServerFrame& f) {
    if (f.pid != static_cast<uint32_t>(eNetSendPID::InstancePartyList)) return true;
    if (refuse) {
      sNetRecv_NtfyErrorMsgT e;
      e.SendPid = eNetSendPID::InstancePartyList;
      e.Result = VORN::eNetResultType::FAIL;
      s.Send(static_cast<uint16_t>(eNetRecvPID::NtfyErrorMsg), VORN::NetPacket::EncodeToVector(e));
      return true;
    }
    sNetRecv_InstancePartyListT list;
    list.List.AssignEmpty();
    auto party = std::make_shared<VORN::NetPacket::sNetPartyListInfoT>();
    party->PartyId = 41;
    list.List.push_back(party);
    s.Send(static_cast<uint16_t>(eNetRecvPID::InstancePartyList), VORN::NetPacket::EncodeToVector(list));
    return true;
  };
  using R = sNetRecv_InstancePartyListT;
  for (const auto& k : cases) {
    SCOPED_TRACE(k.end);
    refuse = k.how == eEnd::RefusedByPush;
    if (k.how == eEnd::Unsent) {
      ASSERT_TRUE(Prepare(kUnsent));
    }
    int called = 0;
    bool refusal = false, clients = false;
    size_t parties = 99;
    nm->SendInstancePartyList(1001, VORN::eNetMapDifficulty::NORMAL, 0,
                              std::function<void(std::shared_ptr<R>)>(VORN::TakesEveryRefusal<R>{[&](std::shared_ptr<R> r) {
                                ++called;
                                refusal = VORN::IsRefusal();
                                clients = VORN::IsClientRefusal();
                                parties = r ? r->List.size() : 99;
                              }}));
    ASSERT_TRUE(nettest::PumpUntil([&] { return called > 0; }));
    EXPECT_EQ(called, 1);
    EXPECT_EQ(refusal, k.refusal) << "a refusal handed over as a list the handler reads as the server's";
    EXPECT_EQ(clients, k.clients);
    EXPECT_EQ(parties, k.refusal ? 0u : 1u);
    EXPECT_FALSE(VORN::IsRefusal()) << "the mark outlives the handing";
  }
}

std::vector<uint8_t> MoveReply(std::initializer_list<std::pair<int32_t, float>> heroes) {
  sNetRecv_MoveT r;
  r.List.AssignEmpty();
  for (const auto& [actor, x] : heroes) {
    auto one = std::make_shared<VORN::NetPacket::sNetActorMoveResT>();
    one->ActorId = actor;
    one->Pos = std::make_shared<VORN::NetPacket::sNetPositionT>();
    one->Pos->X = x;
    one->Pos->Direction = 90.0f;
    r.List.push_back(one);
  }
  return VORN::NetPacket::EncodeToVector(r);
}

TEST_F(GameRequestsTest, MoveSendsEachHeroInArrayOrderAndHandsTheReplyOnInPlace) {
  custom = [](FrameServer& s, const ServerFrame& f) {
    if (f.pid != 100) return false;
    s.Send(106, MoveReply({{12, 4.5f}, {11, 7.25f}}));
    return true;
  };
  const std::vector<int32_t> ids = {11, 12, 13};
  const std::vector<engine::Vector3> pos = {{1.0f, 2.0f, 3.0f}, {4.0f, 5.0f, 6.0f}, {7.0f, 8.0f, 9.0f}};
  const std::vector<float> dir = {10.0f, 20.0f, 30.0f};
  const std::vector<float> speed = {1.5f, 2.5f, 3.5f};
  std::vector<std::string> corrections;
  nm->SendMove(ids, pos, dir, speed, [&](const MoveCorrection& m) {
    corrections.push_back(std::to_string(m.ActorId) + "@" + std::to_string(m.X) + "/" + std::to_string(m.Direction));
  });
  EXPECT_TRUE(nm->IsRecvParPkt()) << "Move is in the no-wait set";
  ASSERT_TRUE(nettest::PumpUntil([&] { return corrections.size() == 2; }));
  EXPECT_EQ(corrections, (std::vector<std::string>{"12@4.500000/90.000000", "11@7.250000/90.000000"}));
  const auto frames = FramesOf(game, 100);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(WireJson("Move", frames[0]), json::parse(R"({"List": [
      {"ActorId": 11, "Pos": {"X": 1.0, "Y": 2.0, "Z": 3.0, "Direction": 10.0}, "Speed": 1.5},
      {"ActorId": 12, "Pos": {"X": 4.0, "Y": 5.0, "Z": 6.0, "Direction": 20.0}, "Speed": 2.5},
      {"ActorId": 13, "Pos": {"X": 7.0, "Y": 8.0, "Z": 9.0, "Direction": 30.0}, "Speed": 3.5}]})"));

  // no hero: an empty list, still sent and still answered
  bool answered = false;
  custom = [&](FrameServer& s, const ServerFrame& f) {
    if (f.pid != 100) return false;
    s.Send(106, MoveReply({}));
    return true;
  };
  nm->SendMove({}, {}, {}, {}, [&](const MoveCorrection&) { answered = true; });
  ASSERT_TRUE(game.WaitForFrames(2));
  EXPECT_EQ(WireJson("Move", FramesOf(game, 100)[1]), json::parse(R"({"List": []})"));
  ASSERT_TRUE(nettest::PumpUntil([&] { return Pending(106) == 0; }));
  EXPECT_FALSE(answered) << "a reply naming no hero corrects none";
}

TEST_F(GameRequestsTest, MoveArraysOfUnequalLengthAreRefusedAndNothingIsSentOrAwaited) {
  const std::vector<int32_t> ids = {11, 12};
  const std::vector<engine::Vector3> two = {{}, {}}, one = {{}};
  const std::vector<float> f2 = {1, 2}, f1 = {1}, f3 = {1, 2, 3};
  struct Case {
    const char* what;
    std::span<const engine::Vector3> pos;
    std::span<const float> dir, speed;
  } cases[] = {
      {"positions short", one, f2, f2},
      {"directions short", two, f1, f2},
      {"speeds short", two, f2, f1},
      {"speeds long", two, f2, f3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    engine::LogCapture log;
    nm->SendMove(ids, c.pos, c.dir, c.speed, [](const MoveCorrection&) { FAIL() << "nothing was sent"; });
    EXPECT_EQ(log.Count(engine::LogType::Error, "SendMove"), 1u);
    EXPECT_EQ(Pending(106), 0u);
  }
  nettest::PumpFor(std::chrono::milliseconds(50));
  EXPECT_EQ(game.FrameCount(), 0u);
}

// The often-sent requests are laid out by hand; the server must see the
// bytes the FlatBuffers builder writes for the same values: fields equal to
// their default left out (-0.0 too, NaN kept), a vtable shared with any
// earlier table of the same layout, whatever kind of table wrote it, and
// the builder's own path past the hand-written limits.
struct MoveBytesCase {
  const char* what;
  std::vector<int32_t> ids;
  std::vector<engine::Vector3> pos;
  std::vector<float> dir, speed;
};

std::vector<uint8_t> BuilderMoveBytes(const MoveBytesCase& c) {
  flatbuffers::FlatBufferBuilder fbb(1024);
  std::vector<flatbuffers::Offset<VORN::NetPacket::sNetActorMoveReq>> items;
  for (size_t i = 0; i < c.ids.size(); ++i) {
    const auto p = VORN::NetPacket::CreatesNetPosition(fbb, c.pos[i].x, c.pos[i].y, c.pos[i].z, c.dir[i]);
    items.push_back(VORN::NetPacket::CreatesNetActorMoveReq(fbb, c.ids[i], p, c.speed[i]));
  }
  fbb.Finish(CreatesNetSend_Move(fbb, fbb.CreateVector(items)));
  return {fbb.GetBufferPointer(), fbb.GetBufferPointer() + fbb.GetSize()};
}

MoveBytesCase MoveHeroes(const char* what, size_t n, bool everyLayout) {
  MoveBytesCase c{what, {}, {}, {}, {}};
  for (size_t i = 0; i < n; ++i) {
    // With everyLayout, hero i leaves out the fields of the bits of i: all
    // sixteen position layouts and all four move layouts, several times.
    const auto on = [&](unsigned bit, float v) { return everyLayout && (i >> bit & 1u) ? 0.0f : v; };
    c.ids.push_back(everyLayout && (i >> 4 & 1u) ? 0 : static_cast<int32_t>(100 + i));
    c.pos.push_back({on(0, 1.5f + i), on(1, -2.0f), on(2, 3.25f * i + 1)});
    c.dir.push_back(on(3, 90.0f));
    c.speed.push_back(everyLayout && (i >> 5 & 1u) ? 0.0f : 5.0f);
  }
  return c;
}

TEST_F(GameRequestsTest, MoveAndItemRequestsSendTheBuildersBytes) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const MoveBytesCase moves[] = {
      {"no hero", {}, {}, {}, {}},
      {"one hero, every field set", {7}, {{1, 2, 3}}, {45}, {4.5f}},
      {"zeros left out", {0, 1}, {{0, 0, 0}, {0, 1, 0}}, {0, 0}, {0, 0}},
      {"negative zero left out, NaN kept", {3}, {{-0.0f, nan, 1}}, {-0.0f}, {nan}},
      {"the same hero twice", {5, 5}, {{1, 1, 1}, {1, 1, 1}}, {9, 9}, {2, 2}},
      MoveHeroes("every table layout", 64, true),
      MoveHeroes("more heroes than laid out by hand", 65, false),
      MoveHeroes("past the hand-written limit, every layout", 80, true),
  };
  size_t sent = 0;
  for (const auto& c : moves) {
    SCOPED_TRACE(c.what);
    nm->SendMove(c.ids, c.pos, c.dir, c.speed, nullptr);
    ASSERT_TRUE(game.WaitForFrames(++sent));
    const auto frames = FramesOf(game, 100);
    ASSERT_EQ(frames.size(), sent);
    EXPECT_EQ(frames.back().payload, BuilderMoveBytes(c));
  }

  VORN::NetPacket::NetList<uint64_t> empty;
  empty.AssignEmpty();
  std::vector<uint64_t> many(600);
  for (size_t i = 0; i < many.size(); ++i) many[i] = (i * 0x9E3779B97F4A7C15ull) | 1u;
  struct ItemCase {
    const char* what;
    uint64_t charUid;
    VORN::NetPacket::NetList<uint64_t> items;
  } const items[] = {
      {"no list", 77, {}},
      {"an empty list", 77, empty},
      {"nothing at all", 0, {}},
      {"an empty list, no hero", 0, empty},
      {"one item, no hero", 0, {5}},
      {"items", 0xFFFFFFFFFFFFFFFFull, {1, 0, 3}},
      {"a list longer than laid out by hand", 9, many},
  };
  for (const auto& c : items) {
    SCOPED_TRACE(c.what);
    nm->SendItemEquip(c.charUid, c.items, nullptr);
    nm->SendItemUnEquip(c.charUid, c.items, nullptr);
    nm->SendItemSwap(c.charUid, c.items, nullptr);
    sent += 3;
    ASSERT_TRUE(game.WaitForFrames(sent));
    sNetSend_ItemEquipT equip;
    equip.CharUid = c.charUid;
    equip.ItemUid = c.items;
    sNetSend_ItemUnEquipT unequip;
    unequip.CharUid = c.charUid;
    unequip.ItemUid = c.items;
    sNetSend_ItemSwapT swap;
    swap.CharUid = c.charUid;
    swap.ItemUid = c.items;
    const auto all = game.Frames();
    ASSERT_EQ(all.size(), sent);
    const ServerFrame* frames = &all[sent - 3];
    EXPECT_EQ(frames[0].pid, 703);
    EXPECT_EQ(frames[0].payload, VORN::NetPacket::EncodeToVector(equip));
    EXPECT_EQ(frames[1].pid, 704);
    EXPECT_EQ(frames[1].payload, VORN::NetPacket::EncodeToVector(unequip));
    EXPECT_EQ(frames[2].pid, 705);
    EXPECT_EQ(frames[2].payload, VORN::NetPacket::EncodeToVector(swap));
  }
}

TEST_F(GameRequestsTest, PortalAndTraceMovesShareTheMovePortalReplyEachAnsweredInTurn) {
  int next = 0;
  custom = [&next](FrameServer& s, const ServerFrame& f) {
    if (f.pid != 101 && f.pid != 1904 && f.pid != 1907) return false;
    sNetRecv_MovePortalT r;
    r.TerrainIdx = 4100 + ++next;
    s.Send(108, VORN::NetPacket::EncodeToVector(r));
    return true;
  };
  engine::LogCapture log;
  std::vector<std::string> got;
  const auto to = [&got](const char* who) {
    return [&got, who](std::shared_ptr<sNetRecv_MovePortalT> r) { got.push_back(who + std::to_string(r->TerrainIdx)); };
  };
  nm->SendMovePortal(VORN::eNetPortalType::WAYPOINT, 1, 2, to("portal "));
  EXPECT_TRUE(nm->IsRecvParPkt());
  nm->SendMoveTargetTrace(7001, 31, to("target "));
  EXPECT_FALSE(nm->IsRecvParPkt()) << "a trace move arms the waiting window";
  nm->SendMoveBaronLevelTrace(7002, 32, to("outlaw "));
  EXPECT_EQ(Pending(108), 3u);
  ASSERT_TRUE(nettest::PumpUntil([&] { return got.size() == 3; }));
  EXPECT_EQ(got, (std::vector<std::string>{"portal 4101", "target 4102", "outlaw 4103"}));
  // the waiting window is armed by the traces, not by the portal move
  EXPECT_FALSE(log.Contains("Open Window >> Send MovePortal"));
  EXPECT_TRUE(log.Contains("Open Window >> Send MoveTargetTrace"));
  EXPECT_TRUE(log.Contains("Open Window >> Send MoveBaronLevelTrace"));
  EXPECT_EQ(WireJson("MoveTargetTrace", FramesOf(game, 1904).at(0)), json::parse(R"({"TargetUserUid": 7001, "WayPointIdx": 31})"));
  EXPECT_EQ(WireJson("MoveBaronLevelTrace", FramesOf(game, 1907).at(0)),
            json::parse(R"({"TargetUerUid": 7002, "WayPointIdx": 32})"));
}

std::vector<uint8_t> InstanceEnterReply(VORN::eNetResultType result) {
  sNetRecv_InstanceEnterT r;
  r.Result = result;
  return VORN::NetPacket::EncodeToVector(r);
}

TEST_F(GameRequestsTest, TheStandingInstanceEnterCompletionEndsWhenTheCallerRemovesItsOwn) {
  engine::LogCapture log;
  game.Send(1402, InstanceEnterReply(VORN::eNetResultType::SUCCESS));
  ASSERT_TRUE(nettest::PumpUntil([&] { return log.Contains("RecvPkt_DungeonEnter (SUCCESS)"); }));
  const auto refused = static_cast<VORN::eNetResultType>(4);
  game.Send(1402, InstanceEnterReply(refused));
  ASSERT_TRUE(nettest::PumpUntil([&] { return dungeon.errors.size() == 1; }));
  EXPECT_EQ(dungeon.errors[0], refused);
  EXPECT_EQ(log.Count(engine::LogType::Error, "RecvPkt_DungeonEnter (" + VORN::EnumText(refused) + ")"), 1u);

  // the request takes the id over; its caller removes it after the reply
  custom = [](FrameServer& s, const ServerFrame& f) {
    if (f.pid != 1302) return false;
    s.Send(1402, InstanceEnterReply(VORN::eNetResultType::SUCCESS));
    return true;
  };
  int replies = 0;
  nm->SendInstanceEnter(301, static_cast<VORN::eNetMapDifficulty>(1), [&](std::shared_ptr<sNetRecv_InstanceEnterT>) {
    ++replies;
    nm->RemoveRecvPairPacketCallback(1402);
  });
  ASSERT_TRUE(nettest::PumpUntil([&] { return replies == 1; }));
  log.Clear();
  game.Send(1402, InstanceEnterReply(refused));
  nettest::PumpFor(std::chrono::milliseconds(100));
  EXPECT_EQ(replies, 1);
  EXPECT_EQ(dungeon.errors.size(), 1u) << "the standing completion does not come back";
  EXPECT_FALSE(log.Contains("RecvPkt_DungeonEnter"));
}

TEST_F(GameRequestsTest, RequestsOfOneReplyIdEachReachTheirOwnCallerInSendOrder) {
  for (const char* name : {"SkillLevelUp", "ShopBuy", "MailAttach", "PartyList"}) {
    SCOPED_TRACE(name);
    const SweepRow& row = Row(name);
    ReplyProbe first, second;
    row.call(*nm, ArgCtx{row.sendId, 0, &first, ReplySeed(row.sendId, 0)});
    row.call(*nm, ArgCtx{row.sendId, 1, &second, ReplySeed(row.sendId, 1)});
    ASSERT_TRUE(nettest::PumpUntil([&] { return first.calls + second.calls == 2; }));
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(second.calls, 1);
    EXPECT_TRUE(first.matched && second.matched) << "each caller gets the reply to its own request";
  }
}

TEST_F(GameRequestsTest, RepliesNumberedApartFromTheirRequestsAreAwaitedUnderTheReplyId) {
  struct Case {
    const char* name;
    uint32_t replyId;
  } cases[] = {{"ShopUserInfo", 908}, {"TaxReawrdGuildMemberList", 4400}, {"TaxRewardGuildDistribute", 4401}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const SweepRow& row = Row(c.name);
    // a frame under the request's own number is another message
    custom = [](FrameServer& s, const ServerFrame& f) {
      if (f.pid == 906) s.Send(906, ReplyBytes("RenewShopTimeSale", 1));
      return false;
    };
    ReplyProbe probe;
    row.call(*nm, ArgCtx{row.sendId, 0, &probe, ReplySeed(row.sendId, 0)});
    EXPECT_EQ(Pending(c.replyId), 1u);
    EXPECT_FALSE(nm->IsRecvParPkt());
    ASSERT_TRUE(nettest::PumpUntil([&] { return probe.calls > 0; }));
    EXPECT_EQ(FramesOf(game, static_cast<uint16_t>(row.sendId)).size(), 1u);
    EXPECT_EQ(probe.calls, 1);
    EXPECT_TRUE(probe.matched);
    EXPECT_EQ(Pending(c.replyId), 0u);
  }
}

TEST_F(GameRequestsTest, AuctionRequestsAwaitTheirOwnIdAndMaySendTheNextListingFromTheirReplyHandler) {
  // Each arms the waiting window and is answered under its own id.
  struct Case {
    uint32_t id;
    std::function<void(int&)> send;
  };
  const std::vector<Case> cases{
      {4000, [this](int& n) { nm->SendAuctionRegist(1, 2, 3, [&n](auto reply) { n += reply != nullptr; }); }},
      {4001, [this](int& n) { nm->SendAuctionUnregist(1, 2, [&n](auto reply) { n += reply != nullptr; }); }},
      {4002, [this](int& n) { nm->SendAuctionPurchase(1, [&n](auto reply) { n += reply != nullptr; }); }},
      {4003, [this](int& n) { nm->SendAuctionGetProceeds(1, [&n](auto reply) { n += reply != nullptr; }); }},
      {4004, [this](int& n) { nm->SendAuctionReregist(1, [&n](auto reply) { n += reply != nullptr; }); }}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    int replies = 0;
    c.send(replies);
    EXPECT_EQ(Pending(c.id), 1u);
    EXPECT_FALSE(nm->IsRecvParPkt());
    ASSERT_TRUE(nettest::PumpUntil([&] { return replies == 1; }));
    EXPECT_EQ(FramesOf(game, static_cast<uint16_t>(c.id)).size(), 1u);
  }

  // One listing after another: the next request goes out from inside the
  // running handler, which then still reads what it holds (ASan sees a
  // handler freed under its own call).
  constexpr uint64_t kListings = 3;
  std::map<uint32_t, std::vector<uint64_t>> handled;
  std::function<void(uint32_t, uint64_t)> sendNext = [&](uint32_t id, uint64_t listing) {
    auto handler = [&, id, listing, held = std::vector<uint64_t>(32, listing)](auto) {
      if (listing + 1 < kListings) sendNext(id, listing + 1);
      handled[id].push_back(held.back());
    };
    if (id == 4001) nm->SendAuctionUnregist(listing, listing, handler);
    if (id == 4002) nm->SendAuctionPurchase(listing, handler);
    if (id == 4003) nm->SendAuctionGetProceeds(listing, handler);
  };
  for (uint32_t id : {4001u, 4002u, 4003u}) sendNext(id, 0);
  ASSERT_TRUE(nettest::PumpUntil([&] {
    return handled[4001].size() == kListings && handled[4002].size() == kListings && handled[4003].size() == kListings;
  }));
  for (uint32_t id : {4001u, 4002u, 4003u}) {
    EXPECT_EQ(handled[id], (std::vector<uint64_t>{0, 1, 2})) << id << ": every listing in turn";
    EXPECT_EQ(Pending(id), 0u);
  }
}

TEST_F(GameRequestsTest, ANullOnResponseStillSendsAndTheReplyIsDropped) {
  nm->SendFamilyCreate("Vale", nullptr);
  EXPECT_EQ(Pending(8), 1u);
  ASSERT_TRUE(game.WaitForFrames(1));
  EXPECT_EQ(WireJson("FamilyCreate", game.Frames()[0]), json::parse(R"({"FamilyName": "Vale"})"));
  ASSERT_TRUE(nettest::PumpUntil([&] { return Pending(8) == 0; }));
  EXPECT_TRUE(nm->IsRecvParPkt());
}

TEST_F(GameRequestsTest, AFrameForTheLoginConnectionIsRefusedAndAwaitsNothing) {
  engine::LogCapture log;
  sNetSend_LoginT login;
  login.Id = "someone";
  login.AuthKey = "planted-auth-key";
  auto& fbb = nm->_bufferBuilder();
  fbb.Finish(sNetSend_LoginT::Pack(fbb, &login));
  nm->SendPairedFrame(2, VORN::RecvCompletion([](std::span<const uint8_t>, int) { FAIL() << "no reply can come"; }));
  EXPECT_EQ(log.Count(engine::LogType::Error, "login connection"), 1u);
  EXPECT_EQ(nm->GetNetClient(eNetServerType::LOGIN)->PendingCount(2), 0u);
  EXPECT_EQ(fbb.GetSize(), 0u) << "the builder is ready for the next request";
  EXPECT_FALSE(log.Contains("planted-auth-key"));
  nettest::PumpFor(std::chrono::milliseconds(50));
  EXPECT_EQ(game.FrameCount() + world.FrameCount(), 0u);
}

}  // namespace

