// The map moves against what the game server sends: sequences of portal and
// return-to-city replies and move-server pushes, each a golden record whose
// bytes the input mutates before they are verified and decoded, fed to the
// world manager on a fake connection that answers the reconnect as the input
// says. Nothing may crash, and once the frames run out every move must have
// ended with its loading window gone and appear events flowing again.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "framework/BaseWorldManager.h"
#include "messages/c2s/FieldEntry_records.h"
#include "messages/c2s/Instance_records.h"
#include "messages/c2s/Movement_records.h"
#include "messages/c2s/SignIn_records.h"
#include "messages/c2s/Team_records.h"
#include "messages/common/Codec.h"
#include "shell/EventManager.h"
#include "shell/GameServices.h"
#include "shell/UpdateManager.h"
#include "state/DataManager.h"
#include "world/manager/WorldManager.h"
#include "world/manager/WorldNetwork.h"
#include "world/zone/ZoneWorld.h"

namespace {

using namespace VORN;
namespace C2S = NetPacket::C2S;

// The input, byte by byte; zeros once it runs out.
class Bytes {
 public:
  Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool empty() const { return at_ >= size_; }
  uint8_t Next() { return at_ < size_ ? data_[at_++] : 0; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

class FuzzWindows final : public IGameWindows {
 public:
  bool loading = false;
  engine::Routine OpenWindowAsync(std::string className, engine::AnyArgs) override {
    co_await engine::NextFrame{};
    if (className == WorldManager::kLoadingWindow) loading = true;
  }
  bool Exists(std::string_view className) override { return className == WorldManager::kLoadingWindow && loading; }
  void DestroyWindow(std::string_view className) override {
    if (className == WorldManager::kLoadingWindow) loading = false;
  }
};

// Replies are queued as the input decides; the reconnect answers at once.
class FuzzNetwork final : public IWorldNetwork {
 public:
  Bytes* in = nullptr;
  std::deque<std::function<void()>> due;
  bool IsRecvParPkt() override { return (in->Next() & 7) != 0; }
  void SendMovePortal(eNetPortalType, int64_t, int64_t, Reply<C2S::sNetRecv_MovePortalT> r) override { portal = std::move(r); }
  void SendReturnCity(int64_t, Reply<C2S::sNetRecv_ReturnCityT> r) override { city = std::move(r); }
  void SendConnect(const std::optional<std::string>&, uint32_t, eNetSNSAccessType, const std::optional<std::string>&,
                   Reply<C2S::sNetRecv_ConnectT> r) override {
    const uint8_t b = in->Next();
    if (b & 1) return;  // never answered
    auto reply = std::make_shared<C2S::sNetRecv_ConnectT>();
    reply->Result = (b & 2) ? eNetResultType::SUCCESS : eNetResultType::FAIL;
    due.push_back([r = std::move(r), reply] { r(reply); });
    if (b & 4)
      if (DataManager* dm = DataManager::inst()) dm->SetIsRecvBarrackInfo(true);
  }
  void SendCharacterInit(Reply<C2S::sNetRecv_CharacterInitT> r) override {
    const uint8_t b = in->Next();
    if (b & 1) return;
    auto reply = std::make_shared<C2S::sNetRecv_CharacterInitT>();
    reply->Result = (b & 2) ? eNetResultType::SUCCESS : eNetResultType::FAIL;
    due.push_back([r = std::move(r), reply] { r(reply); });
  }
  engine::Routine Reconnect(std::string, int32_t, std::function<void(bool)> done) override {
    const uint8_t b = in->Next();
    if (!(b & 1) && done) done((b & 2) != 0);
    return {};
  }
  void DisconnectToStart() override {}
  // An out-of-server move waits for the server to drop the connection.
  void SetDisconnectMe(bool value) override { expectingClose = expectingClose || value; }
  bool expectingClose = false;

  Reply<C2S::sNetRecv_MovePortalT> portal;
  Reply<C2S::sNetRecv_ReturnCityT> city;
};

std::shared_ptr<NetPacket::sNetPositionT> GoldenPos() {
  auto p = std::make_shared<NetPacket::sNetPositionT>();
  p->X = 21;
  p->Z = -6;
  p->Direction = 90;
  return p;
}
std::shared_ptr<NetPacket::sNetServerInfoT> GoldenServer() {
  auto s = std::make_shared<NetPacket::sNetServerInfoT>();
  s->Ip = "127.0.0.1";
  s->Port = 4100;
  s->Name = "Aster-2";
  return s;
}

// Golden buffers: a same-map, an other-map and a reconnecting portal reply, a
// refusal; a return; the push.
std::vector<std::vector<uint8_t>> Goldens(int kind) {
  std::vector<std::vector<uint8_t>> out;
  if (kind == 0) {
    for (int16_t move : {0, 0, 2, 1}) {
      C2S::sNetRecv_MovePortalT r;
      r.MoveType = move;
      r.TerrainIdx = move == 0 && out.empty() ? 100 : 200;
      r.Pos = GoldenPos();
      r.ConnectKey = 0x5eedc0de;
      if (move == 2) r.ConnetChannelServerInfo = GoldenServer();
      out.push_back(NetPacket::EncodeToVector(r));
    }
    C2S::sNetRecv_MovePortalT refused;
    refused.Result = eNetResultType::NOT_CLEAR_QUEST;
    out.push_back(NetPacket::EncodeToVector(refused));
  } else if (kind == 1) {
    C2S::sNetRecv_ReturnCityT r;
    r.TerrainIdx = 100;
    r.Pos = GoldenPos();
    out.push_back(NetPacket::EncodeToVector(r));
  } else {
    C2S::sNetRecv_NtfyMoveServerT r;
    r.TerrainIdx = 100;
    r.Pos = GoldenPos();
    r.ConnectKey = 0x5eedc0de;
    r.ConnectServerInfo = GoldenServer();
    out.push_back(NetPacket::EncodeToVector(r));
  }
  return out;
}

// A golden record of the kind with the input's mutations (offset, xor pairs).
std::vector<uint8_t> Mutated(Bytes& in, int kind) {
  static const std::vector<std::vector<uint8_t>> goldens[3] = {Goldens(0), Goldens(1), Goldens(2)};
  const auto& pool = goldens[kind];
  std::vector<uint8_t> bytes = pool[in.Next() % pool.size()];
  const int edits = in.Next() % 6;
  for (int i = 0; i < edits && !bytes.empty(); ++i) {
    const size_t at = in.Next() % bytes.size();
    bytes[at] ^= in.Next();
  }
  if (in.Next() == 0xff && bytes.size() > 4) bytes.resize(in.Next() % bytes.size());
  return bytes;
}

struct Stage {
  FuzzNetwork* net = nullptr;
  FuzzWindows* windows = nullptr;
  WorldManager* wm = nullptr;
};

Stage& Ready() {
  static Stage stage = [] {
    NetPacket::SetDecodeLogSink([](std::string_view) {});
    engine::Log::SetEnabled(false);
    Stage s;
    auto windows = std::make_shared<FuzzWindows>();
    s.windows = windows.get();
    GameServices services;
    services.windows = windows;
    GameServices::Set(services);
    engine::GameObject* main = engine::GameObject::Create("GAME_MAIN");
    // In the field appear events flow; a move holds them back until it ends.
    main->AddComponent<EventManager>()->SetIsAppearEventObservable(true);
    main->AddComponent<UpdateManager>();
    s.wm = main->AddComponent<WorldManager>();
    s.wm->SetWaitLimitForTests(0.1f);
    auto net = std::make_shared<FuzzNetwork>();
    s.net = net.get();
    s.wm->SetNetwork(net);
    DataManager::inst()->Initialize(main);
    engine::GameObject* world = engine::GameObject::Create("WORLD_Fuzz");
    ZoneWorld* zone = world->AddComponent<ZoneWorld>();
    Arvelin::BaseWorldManager::SetCurWorld(&zone->GetType());
    engine::Engine::RunFrames(2, 1.0f / 60.0f);
    return s;
  }();
  return stage;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Stage& s = Ready();
  Bytes in(data, size);
  s.net->in = &in;
  DataManager* dm = DataManager::inst();
  int steps = 0;
  while (!in.empty() && steps++ < 16) {
    const uint8_t op = in.Next();
    switch (op % 4) {
      case 0: {
        s.wm->SendPkt_MovePortal(static_cast<eNetPortalType>(in.Next() % 4), 5000 + in.Next(), in.Next(),
                                 static_cast<eQuestState>(in.Next() % 5), [](bool) {});
        engine::Engine::RunFrames(3, 1.0f / 60.0f);
        const auto bytes = Mutated(in, 0);
        if (auto reply = NetPacket::Decode<C2S::sNetRecv_MovePortal>(bytes); reply && s.net->portal)
          std::exchange(s.net->portal, nullptr)(reply);
        break;
      }
      case 1: {
        s.wm->SendPkt_ReturnCity(100);
        engine::Engine::RunFrames(3, 1.0f / 60.0f);
        const auto bytes = Mutated(in, 1);
        if (auto reply = NetPacket::Decode<C2S::sNetRecv_ReturnCity>(bytes); reply && s.net->city)
          std::exchange(s.net->city, nullptr)(reply);
        break;
      }
      case 2: {
        const auto bytes = Mutated(in, 2);
        auto push = NetPacket::Decode<C2S::sNetRecv_NtfyMoveServer>(bytes);
        // The network layer drops a push without a position or a server.
        if (push && push->Pos && push->ConnectServerInfo)
          s.wm->MoveMap(eMoveMapType::ReconnectMoveMap, push->TerrainIdx, push->Pos.get(), push->ConnectKey,
                        push->ConnectServerInfo.get());
        break;
      }
      default:
        engine::Engine::RunFrames(1 + in.Next() % 8, 1.0f / 60.0f);
        break;
    }
    while (!s.net->due.empty()) {
      auto answer = std::move(s.net->due.front());
      s.net->due.pop_front();
      answer();
    }
  }
  s.net->in = nullptr;
  Bytes none(nullptr, 0);
  s.net->in = &none;
  // Every wait has an end: within the frames of a few limits every move is over.
  for (int i = 0; i < 240 && s.wm->IsMoving(); ++i) {
    engine::Engine::RunFrames(1, 1.0f / 60.0f);
    while (!s.net->due.empty()) {
      auto answer = std::move(s.net->due.front());
      s.net->due.pop_front();
      answer();
    }
  }
  if (s.wm->IsMoving()) __builtin_trap();
  if (s.net->expectingClose) {
    // The server drops the connection: the start scene takes every window
    // down and the field's appear events with it.
    s.windows->loading = false;
    if (EventManager* bus = EventManager::inst()) bus->SetIsAppearEventObservable(true);
    s.net->expectingClose = false;
  }
  if (s.windows->loading) __builtin_trap();
  if (EventManager* bus = EventManager::inst(); bus && !bus->IsAppearEventObservable()) __builtin_trap();
  dm->SetIsRecvBarrackInfo(false);
  dm->SetIsCharacterInitComplete(false);
  s.net->portal = nullptr;
  s.net->city = nullptr;
  s.net->in = nullptr;
  return 0;
}
