#include "net/tcp/NetworkManager.h"

#include <algorithm>
#include <ctime>
#include <optional>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/CurrentRoutine.h"
#include "engine/Time.h"
#include "flatbuffers/flatbuffers.h"
#include "messages/c2s/Barrack_records.h"
#include "messages/c2s/Ids_records.h"
#include "messages/c2s/Instance_records.h"
#include "messages/c2s/ItemEquip_records.h"
#include "messages/c2s/Movement_records.h"
#include "messages/c2s/SignIn_records.h"
#include "messages/c2s/Skill_records.h"
#include "messages/common/Enums_records.h"
#include "messages/common/RequestBuilder.h"
#include "net/chat/NetWSChatClient.h"
#include "net/http/NetHttpClients.h"
#include "net/http/NetHttpLoginClient.h"
#include "net/tcp/NetDebug.h"
#include "net/tcp/NetLog.h"
#include "net/tcp/NetworkManagerSend.h"
#include "messages/c2s/PacketIds.h"
#include "runtime/Format.h"
#include "shell/Consts.h"
#include "shell/MessagesShown.h"

namespace VORN {

using namespace NetPacket::C2S;

namespace {

NetworkManager*& Instance() {
  static NetworkManager* _inst = nullptr;
  return _inst;
}

// Looked up two or three times a send: the dense low ids by index, the few
// high ones by a search.
struct PairTables {
  static constexpr uint32_t kDense = 8192;
  struct Pair {
    uint32_t send;
    int32_t recv;
  };
  std::vector<int32_t> dense = std::vector<int32_t>(kDense, -1);
  std::vector<Pair> sparse;  // by send id
  std::vector<bool> noWaitDense = std::vector<bool>(kDense, false);
  std::vector<uint32_t> noWaitSparse;  // sorted
  PairTables() {
    for (const auto& p : PairNetPids()) {
      const auto send = static_cast<uint32_t>(p.send);
      const auto recv = static_cast<int32_t>(static_cast<uint16_t>(p.recv));
      // The first row of a request id holds, as a map's emplace keeps it.
      if (send < kDense) {
        if (dense[send] < 0) dense[send] = recv;
      } else if (Find(send) < 0) {
        sparse.insert(std::lower_bound(sparse.begin(), sparse.end(), send,
                                       [](const Pair& a, uint32_t id) { return a.send < id; }),
                      Pair{send, recv});
      }
    }
    for (auto id : IgnorePairPacketSet()) {
      const auto send = static_cast<uint32_t>(id);
      if (send < kDense) {
        noWaitDense[send] = true;
      } else {
        noWaitSparse.push_back(send);
      }
    }
    std::sort(noWaitSparse.begin(), noWaitSparse.end());
  }
  int32_t Find(uint32_t send) const {
    if (send < kDense) return dense[send];
    const auto it = std::lower_bound(sparse.begin(), sparse.end(), send,
                                     [](const Pair& a, uint32_t id) { return a.send < id; });
    return it != sparse.end() && it->send == send ? it->recv : -1;
  }
  bool NoWait(uint32_t send) const {
    if (send < kDense) return noWaitDense[send];
    return std::binary_search(noWaitSparse.begin(), noWaitSparse.end(), send);
  }
};

const PairTables& Pairs() {
  static const PairTables tables;
  return tables;
}

constexpr eNetServerType kKinds[] = {eNetServerType::LOGIN, eNetServerType::WORLD, eNetServerType::GAME};

float EngineTime() { return engine::Time::time(); }

}  // namespace

void NetworkManager::InstallTransportLog() {
  Arvelin::NetLog::SetErrorSink([](std::string_view line) { NetDebug::LogError(line); });
}

NetworkManager& NetworkManager::inst() {
  auto& p = Instance();
  if (!p) p = new NetworkManager();
  return *p;
}

void NetworkManager::ResetInstance() {
  auto& p = Instance();
  delete p;
  p = nullptr;
}

NetworkManager::NetworkManager()
    : _chat(std::make_unique<NetPacket::NetWSChatClient>()),
      _builder(std::make_unique<NetPacket::RequestBuilder>(BUILDER_CAPACITY)),
      _httpClients(std::make_unique<NetHttpClients>()) {
  InstallTransportLog();
  for (auto kind : kKinds) SetNetClient(kind, nullptr);
  Pairs();
}

NetworkManager::~NetworkManager() {
  if (_pingRoutine && _driver) _driver->StopRoutine(_pingRoutine);
  NetPacket::HttpClient::SetGameReplyAwaited({});
}

void NetworkManager::Initialize(INetDataManager* dataManager, engine::Behaviour* driver) {
  _dataManager = dataManager;
  _httpClients->Initialize(driver, _services.ui);
  NetPacket::HttpClient::SetGameReplyAwaited([this] {
    // A refusal ends the wait too, and a lost connection takes its hook.
    NetTcpClient* game = GetNetClient(eNetServerType::GAME);
    return !_isRecvPairPkt && game && game->IsConnect() && game->HasOnRecvPacket();
  });
  _chat->SetNetworkManager(this);
  // Queued from the I/O side; it may run after this manager is gone.
  _chat->SetReauthenticate([alive = std::weak_ptr<int>(_chatAlive), this] {
    if (alive.lock()) RequestChatAuth();
  });
  _chat->SetClientLog([this](const std::string& kind, const std::string& text, const std::string& detail) {
    HttpLogin().SendLogClientOnce(kind, text, detail);
  });
  for (auto kind : kKinds) {
    auto client = std::make_unique<NetTcpClient>();
    client->SetServerType(kind);
    client->SetNetworkManager(this);
    SetNetClient(kind, std::move(client));
  }
  // The first ping comes half a minute into the field: its wait is ready.
  if (const int32_t reply = GetPairRecvPid(static_cast<uint32_t>(eNetSendPID::Ping)); reply >= 0)
    if (NetTcpClient* client = GetNetClient(GetServerType(static_cast<uint32_t>(reply))))
      client->ReserveReply(static_cast<uint16_t>(reply));
  if (driver) {
    _driver = driver;
    OnRegistPkt();
    _pingRoutine = driver->StartRoutine(PingCheckLoop());
  }
}

void NetworkManager::Initialize(TcpClientNtfyManager* handler) {
  for (auto kind : kKinds) {
    auto client = std::make_unique<NetTcpClient>();
    client->SetServerType(kind);
    client->SetNetworkManager(handler);
    SetNetClient(kind, std::move(client));
  }
}

engine::Routine NetworkManager::PingCheckLoop() {
  // Lives as long as the driving object.
  while (true) {
    co_await engine::WaitForSeconds{static_cast<float>(Consts::TIME_SPAN_1_SEC.TotalSeconds())};
    PingCheck();
  }
}

void NetworkManager::PingCheck() {
  if (!isConnectToGameServer()) return;
  const float now = EngineTime();
  if (_firstUnansweredPing >= 0.0f && now - _firstUnansweredPing >= PING_PERIOD * PING_MISSED_PERIODS) {
    // The peer vanished without a close: end the connection like any other
    // failure, so the close hook opens the reconnect window.
    NetDebug::LogError(runtime::Format("Ping reply missing for {0} s: closing the game connection",
                                       {static_cast<double>(now - _firstUnansweredPing)}));
    _firstUnansweredPing = -1.0f;
    GetNetClient(eNetServerType::GAME)->Disconnect(true);
    return;
  }
  if (_sendPKTick < now) SendPkt_Ping();
}

namespace {
int ClientSlotOf(eNetServerType type) {
  switch (type) {
    case eNetServerType::LOGIN: return 0;
    case eNetServerType::WORLD: return 1;
    case eNetServerType::GAME: return 2;
    default: return -1;
  }
}
}  // namespace

void NetworkManager::SetNetClient(eNetServerType kind, std::unique_ptr<NetTcpClient> client) {
  _clientOf[static_cast<size_t>(ClientSlotOf(kind))] = client.get();
  _netClient[static_cast<int16_t>(kind)] = std::move(client);
}

NetTcpClient* NetworkManager::GetNetClient(eNetServerType type) const {
  const int slot = ClientSlotOf(type);
  return slot < 0 ? nullptr : _clientOf[static_cast<size_t>(slot)];
}

bool NetworkManager::IsValidServerType(eNetServerType type) {
  return type == eNetServerType::WORLD || type == eNetServerType::LOGIN || type == eNetServerType::GAME;
}

bool NetworkManager::IsDisconnectMe(eNetServerType type) const {
  auto it = _isDisconnectMe.find(static_cast<int16_t>(type));
  return it != _isDisconnectMe.end() && it->second;
}

void NetworkManager::SetDisconnectMe(eNetServerType type, bool value) {
  _isDisconnectMe[static_cast<int16_t>(type)] = value;
}

bool NetworkManager::IsUp(eNetServerType type) const {
  auto* c = GetNetClient(type);
  return c && c->IsConnect();
}

void NetworkManager::Connect(eNetServerType type, const std::string& host, int32_t port,
                             std::function<void(bool)> callback) {
  NetDebug::LogNet(runtime::Format("[{0}] // NetworkManager.inst.Connect ({1}) {2}:{3}",
                                   {runtime::DateTime::Now().ToString("HH:mm:ss.ffff"), EnumText(type), host, port}));
  SetDisconnectMe(type, false);
  _sendPKTick = EngineTime() + PING_PERIOD;
  NetTcpClient* client = GetNetClient(type);
  if (!client) {
    NetDebug::LogError("NetworkManager.Connect before Initialize");
    return;
  }
  auto onClose = [this](int32_t kind, const std::string& h, int32_t p, bool isError) {
    OnClose(static_cast<eNetServerType>(kind), h, p, isError);
  };
  EndWaiting(*client, "now replaced");
  _isOpening[static_cast<int16_t>(type)] = true;
  callback = [this, type, callback = std::move(callback)](bool connected) {
    _isOpening[static_cast<int16_t>(type)] = false;
    if (callback) callback(connected);
  };
  if (type == eNetServerType::GAME) {
    _firstUnansweredPing = -1.0f;
    client->Connect(
        static_cast<int32_t>(type), host, port,
        [this, callback = std::move(callback)](bool connected) {
          _sendPKTick = EngineTime() + PING_PERIOD;
          if (callback) callback(connected);
        },
        std::move(onClose), [this](int32_t pid) { OnSendGame(pid); });
  } else {
    client->Connect(static_cast<int32_t>(type), host, port, std::move(callback), std::move(onClose), nullptr);
  }
}

void NetworkManager::OnClose(eNetServerType type, const std::string& host, int32_t port, bool isError) {
  if (type == eNetServerType::GAME) {
    const std::string line = runtime::Format("onClose isError:{0}", {isError});
    if (isError) {
      NetDebug::LogError(runtime::Format("!!! {0}", {line}));
    } else {
      NetDebug::Log(line);
    }
  }
  if (IsDisconnectMe(type)) {
    SetDisconnectMe(type, false);  // this was the close it announced
    return;
  }
  if (isError) {
    OpenUIReconnect(type, host, port);
  } else {
    SendToStartScene(true);
  }
}

void NetworkManager::Disconnect(eNetServerType type, bool isGotoStart, eCloseChoice choice) {
  SetDisconnectMe(type, true);
  _isOpening[static_cast<int16_t>(type)] = false;
  if (auto* c = GetNetClient(type)) {
    c->Disconnect(false);
    // Each caller is told now, and nothing is left to time out on a later
    // screen; the player hears of it only when he did not choose to leave.
    if (choice == eCloseChoice::NotPlayers)
      EndWaiting(*c, "the client closed");
    else
      EndWaitingAtOwnClose(type);
  }
  if (!isGotoStart) return;
  if (type == eNetServerType::GAME) {
    SendToStartScene(true);
    NetDebug::Log("!!! SendToStartScene : true");
  } else {
    NetDebug::Log("!!! SendToStartScene : false");
    SendToStartScene(false);
  }
}

namespace {
int ownCloses = 0;  // own-close endings under way; main thread only
}  // namespace

bool IsClientsOwnClose() { return ownCloses > 0; }

void NetworkManager::EndWaitingAtOwnClose(eNetServerType type) {
  NetTcpClient* client = GetNetClient(type);
  if (!client) return;
  // The player left what still waited there, sent or still unsent: each
  // caller is told, nobody shows a message, the caller neither, and
  // nothing is left to end on a later screen.
  std::vector<Unsent> ending;
  std::vector<NetTcpClient::Overdue> waiting;
  client->TakeWaiting(waiting);
  for (NetTcpClient::Overdue& o : waiting) ending.push_back(Unsent{std::move(o), eNetResultType::NOT_CONNECTED});
  for (auto it = _unsent.begin(); it != _unsent.end();) {
    if (GetServerType(it->request.replyId) == type) {
      ending.push_back(std::move(*it));
      it = _unsent.erase(it);
    } else {
      ++it;
    }
  }
  MessagesHeld held;
  ++ownCloses;
  for (Unsent& u : ending) {
    NetDebug::Log(runtime::Format("{0} was left on a connection the client closed: the request ends as {1}",
                                  {EnumText(static_cast<eNetSendPID>(u.request.sendId)), EnumText(u.code)}));
    if (!IsIgnorePairPacket(u.request.sendId)) EndGameWait();
    ClientRefusalMark mark;
    u.request.completion.Refused(u.code);
  }
  --ownCloses;
}

void NetworkManager::AllDisconnect() {
  StopHttpObservable();
  for (auto kind : kKinds) {
    if (IsUp(kind)) {
      Disconnect(kind, false);
    } else if (GetNetClient(kind)) {
      // A loss that is still to be reported (a kick delivered just before
      // the server's close) is the client's own close now, and what still
      // waited on the lost connection ends with it as it would with an up one.
      SetDisconnectMe(kind, true);
      EndWaitingAtOwnClose(kind);
    }
  }
  DisConnectChat();
}

void NetworkManager::StopHttpObservable() { _httpClients->StopHttpObservable(); }

NetPacket::NetHttpClient& NetworkManager::Http() { return _httpClients->Http(); }
bool NetworkManager::IsHttpErrorCode(const std::string& functionName_, const NetPacket::BaseHttpClient::PPResult& result_) {
  return NetHttpClients::IsHttpErrorCode(functionName_, result_);
}
NetPacket::NetHttpLoginClient& NetworkManager::HttpLogin() { return _httpClients->HttpLogin(); }
NetPacket::NetHttpWorldQueueClient& NetworkManager::HttpWorldQueue() { return _httpClients->HttpWorldQueue(); }
NetPacket::NetHttpAuctionClient& NetworkManager::HttpAuction() { return _httpClients->HttpAuction(); }
NetPacket::NetHttpArenaClientC2ARS& NetworkManager::HttpArena() { return _httpClients->HttpArena(); }

void NetworkManager::SetHttpTokenRequest(const std::string& AccountId, const std::string& Authkey,
                                         std::function<void(eNetResultType)> onAction, bool isNotStressTest_) {
  _httpClients->SetHttpTokenRequest(AccountId, Authkey, std::move(onAction), isNotStressTest_);
}

void NetworkManager::SetHttpLoginTokenRequest(const std::string& AccountId, const std::string& Authkey,
                                              std::function<void(eNetResultType)> onAction,
                                              NetPacket::BaseHttpClient::OnResult onFail) {
  _httpClients->SetHttpLoginTokenRequest(AccountId, Authkey, std::move(onAction), std::move(onFail));
}

const std::vector<uint8_t>& NetworkManager::GetToken() const { return _httpClients->GetToken(); }

engine::Routine NetworkManager::Reconnect(eNetServerType type, std::string host, int32_t port,
                                          std::function<void(bool)> callback) {
  NetTcpClient* client = GetNetClient(type);
  if (!client) co_return;
  // The server moves the player: what waited on the old connection ends
  // now, told once.
  Disconnect(type, false, eCloseChoice::NotPlayers);
  while (!client->IsDisconnect()) co_await engine::NextFrame{};
  co_await Consts::WAIT_FOR_1000_MSEC;
  auto failed = std::make_shared<bool>(false);
  Connect(type, host, port, [callback, failed](bool connected) {
    if (!connected) *failed = true;
    if (callback) callback(connected);
  });
  // The server may never come back: give up after a while.
  const float deadline = EngineTime() + RECONNECT_TIME_OUT;
  while (!client->IsConnect()) {
    if (*failed || EngineTime() >= deadline) {
      NetDebug::LogError(runtime::Format("Reconnect ({0}) {1}:{2} failed", {EnumText(type), host, port}));
      OpenUIReconnect(type, host, port);
      co_return;
    }
    co_await engine::NextFrame{};
  }
}

void NetworkManager::OpenUIReconnect(eNetServerType type, const std::string& host, int32_t port) {
  INetUIManager* ui = _services.ui;
  if (!ui) {
    // Without the window there is nothing to retry with.
    SendToStartScene(true);
    return;
  }
  INetWindow* window = ui->GetWindow(eNetWindow::UISystem_Reconnect);
  if (!window) {
    ui->OpenWindow(eNetWindow::UISystem_Reconnect, type, host, port);
  } else if (!window->IsShow()) {
    window->Show();
    window->Set(type, host, port);
  }
}

void NetworkManager::SendToStartScene(bool showLoadingScreen) {
  // The own-close flags stay: a close still to be reported (Disconnect with
  // isGotoStart) must not open the start scene a second time.
  if (_services.ui) _services.ui->CloseWindowsForStartScene();
  if (_services.scenes) _services.scenes->OpenStartScene(showLoadingScreen);
  _isConnectToGameServerPause = false;
}

void NetworkManager::Pump() {
  Respond(eNetServerType::LOGIN);
  Respond(eNetServerType::WORLD);
  Respond(eNetServerType::GAME);
  EndUnsent();
  EndOverdueReplies();
  EndRefusals();
  // The hub's I/O side filters by the family uid: it reads this snapshot.
  if (_dataManager) _chat->SetFamilyUid(_dataManager->ChatFamilyUid());
  _chat->Listen();
}

void NetworkManager::Respond(eNetServerType type) {
  if (auto* c = GetNetClient(type)) c->Listen();
}

void NetworkManager::OnApplicationPause(bool paused) {
  if (paused) {
    _isConnectToGameServerPause = isConnectToGameServer();
    return;
  }
  if (!_isConnectToGameServerPause) return;
  _isConnectToGameServerPause = false;
  if (isConnectToGameServer()) {
    SendPkt_Ping();
  } else {
    NetDebug::Log("OnApplicationPause : the game connection was closed during the pause");
    auto* game = GetNetClient(eNetServerType::GAME);
    OpenUIReconnect(eNetServerType::GAME, game ? game->IP() : std::string(), game ? game->Port() : 0);
  }
}

void NetworkManager::SendPkt_Ping() {
  NetDebug::Log("SendPkt_Ping");
  if (_firstUnansweredPing < 0.0f) _firstUnansweredPing = EngineTime();
  SendPing([this](std::shared_ptr<sNetRecv_PingT> pkt) {
    _firstUnansweredPing = -1.0f;
    const int64_t now = runtime::DateTime::UtcNow().ToUnixSeconds();
    _tickTime = pkt->ServerTime - now;
  });
  _sendPKTick = EngineTime() + PING_PERIOD;
}

runtime::DateTime NetworkManager::ServerTime() const {
  return runtime::DateTime::UtcNow().AddSeconds(static_cast<double>(_tickTime));
}

flatbuffers::FlatBufferBuilder& NetworkManager::_bufferBuilder() { return *_builder; }

eNetServerType NetworkManager::GetServerType(uint32_t id) {
  if (id == 2) return eNetServerType::LOGIN;
  if (id == 3) return eNetServerType::WORLD;
  return eNetServerType::GAME;
}

int32_t NetworkManager::GetPairRecvPid(uint32_t sendId) {
  return Pairs().Find(sendId);
}

bool NetworkManager::IsIgnorePairPacket(uint32_t sendId) { return Pairs().NoWait(sendId); }

namespace {

// Frames the finished message and hands it to its connection. SUCCESS when
// it went out; FAIL for a frame that can never go out, whatever the state of
// its connection (too large, for the login connection, no key table);
// NOT_CONNECTED when its connection did not take it.
eNetResultType FrameRequest(NetworkManager& nm, uint32_t sendId) {
  flatbuffers::FlatBufferBuilder& fbb = nm._bufferBuilder();
  const size_t n = fbb.GetSize();
  if (n > static_cast<size_t>(Arvelin::NET_PACKET_MESSAGE_MAX_SIZE)) {
    // The 16-bit length cannot carry it; a wrapped length would break the
    // server's stream.
    NetDebug::LogError(runtime::Format("UpdatePacketBuffer: message {0} of {1} bytes is too large to send",
                                       {EnumText(static_cast<eNetSendPID>(sendId)), n}));
    fbb.Clear();
    return eNetResultType::FAIL;
  }
  if (NetworkManager::GetServerType(sendId) == eNetServerType::LOGIN) {
    // Nothing opens the login connection: a frame for it would be lost.
    NetDebug::LogError(runtime::Format("UpdatePacketBuffer: request {0} belongs to the login connection, which is never opened",
                                       {EnumText(static_cast<eNetSendPID>(sendId))}));
    fbb.Clear();
    return eNetResultType::FAIL;
  }
  NetTcpClient* client = nm.GetNetClient(NetworkManager::GetServerType(sendId));
  if (!client || !client->keyTable()) {
    if (client) NetDebug::LogError("UpdatePacketBuffer: no key table configured");
    fbb.Clear();
    return eNetResultType::FAIL;
  }
  // The coarse wall clock: a key from the time of day costs a few
  // nanoseconds instead of a full clock read on every send.
  timespec now{};
  clock_gettime(CLOCK_REALTIME_COARSE, &now);
  const uint64_t ticks = static_cast<uint64_t>(now.tv_sec) * 10000000u + static_cast<uint64_t>(now.tv_nsec) / 100u;
  const uint8_t key = static_cast<uint8_t>(ticks % 254 + 1);
  uint8_t header[Arvelin::NET_PACKET_HEADER_SIZE];
  Arvelin::WriteU16(header, static_cast<uint16_t>(n + Arvelin::NET_PACKET_HEADER_SIZE));
  Arvelin::WriteU16(header + 2, static_cast<uint16_t>(sendId));
  header[4] = key;
  fbb.PushBytes(header, sizeof header);
  std::span<uint8_t> frame(fbb.GetBufferPointer(), fbb.GetSize());
  client->Encrypt(key, frame, Arvelin::NET_PACKET_HEADER_SIZE, n);
  const bool queued = client->CopyPendingSendPacketBuffer(static_cast<int32_t>(sendId), frame,
                                                          static_cast<int32_t>(frame.size()));
  fbb.Clear();
  return queued ? eNetResultType::SUCCESS : eNetResultType::NOT_CONNECTED;
}

}  // namespace

bool NetworkManager::UpdatePacketBuffer(uint32_t sendId) { return FrameRequest(*this, sendId) == eNetResultType::SUCCESS; }

int NetworkManager::CountAwaited(size_t (NetTcpClient::*replies)() const) const {
  size_t count = 0;
  for (const auto& [type, opening] : _isOpening) count += opening;
  for (const auto& [type, client] : _netClient)
    if (client) count += (client.get()->*replies)();
  return static_cast<int>(count);
}

int NetworkManager::AwaitedReplyCount() const { return CountAwaited(&NetTcpClient::PendingCount); }

int NetworkManager::InFlightReplyCount() const { return CountAwaited(&NetTcpClient::InFlightCount); }

int NetworkManager::SendingCount() const {
  int count = 0;
  for (const auto& [type, client] : _netClient) count += client && client->IsSending();
  return count;
}

void NetworkManager::SendPairedFrame(uint32_t sendId, RecvCompletion&& completion) {
  const int32_t reply = GetPairRecvPid(sendId);
  if (reply < 0) {
    NetDebug::LogError(runtime::Format("No reply is paired with request {0}", {EnumText(static_cast<eNetSendPID>(sendId))}));
    _builder->Clear();
    return;
  }
  NetTcpClient* replyClient = GetNetClient(GetServerType(static_cast<uint32_t>(reply)));
  // Only a frame that went out is owed a reply: a completion registered for
  // a dropped frame would take the next caller's reply.
  const eNetResultType framed = FrameRequest(*this, sendId);
  if (framed == eNetResultType::SUCCESS && replyClient) {
    const double deadline = sendId == static_cast<uint32_t>(eNetSendPID::Ping)
                                ? NetTcpClient::NO_DEADLINE
                                : engine::Time::unscaledTimeAsDouble() + REPLY_TIME_OUT;
    replyClient->RegisterRecvPairPacketCallback(static_cast<uint16_t>(reply), std::move(completion), deadline,
                                                static_cast<uint16_t>(sendId), engine::CurrentRoutine());
    return;
  }
  // Never sent, so never answered: it ends on the next pump, after its
  // caller's send has returned. A frame the client itself would never send
  // is a failure, not a lost link, whether or not its connection is up.
  const eNetResultType code = framed == eNetResultType::SUCCESS ? eNetResultType::FAIL : framed;
  if (_unsent.size() >= UNSENT_LIMIT) EndUnsent();
  _unsent.push_back(
      Unsent{NetTcpClient::Overdue{static_cast<uint16_t>(sendId), static_cast<uint16_t>(reply), std::move(completion)},
             code});
}

void NetworkManager::EndUnsent() {
  if (_unsent.empty()) return;
  // Taken out first: a caller may send again from its completion.
  std::vector<Unsent> unsent;
  unsent.swap(_unsent);
  for (const eNetResultType code : {eNetResultType::NOT_CONNECTED, eNetResultType::FAIL}) {
    RequestEnding ending(code);
    for (Unsent& u : unsent) {
      if (u.code != code) continue;
      NetDebug::Log(runtime::Format("{0} could not be sent: the request ends as {1}",
                                    {EnumText(static_cast<eNetSendPID>(u.request.sendId)), EnumText(code)}));
      const bool waited = !IsIgnorePairPacket(u.request.sendId);
      if (waited) EndGameWait();
      ending.Refuse(waited, [&] { return u.request.completion.Refused(code); });
    }
  }
}

void NetworkManager::EndOverdueReplies() {
  const double now = engine::Time::unscaledTimeAsDouble();
  // Requests overdue together are heard of together.
  RequestEnding ending(eNetResultType::TIME_OUT);
  for (NetTcpClient* client : _clientOf) {
    if (!client) continue;
    _overdue.clear();
    // A marker outlives its request by one more time-out: a reply later than
    // that is taken for the next request's.
    client->TakeOverdue(now, REPLY_TIME_OUT, _overdue);
    for (NetTcpClient::Overdue& o : _overdue) {
      const auto sent = static_cast<eNetSendPID>(o.sendId);
      const auto reply = static_cast<eNetRecvPID>(o.replyId);
      if (o.crowdedOut) {
        NetDebug::LogError(runtime::Format("{0} waited behind {1} requests awaiting {2}: the request ends as TIME_OUT",
                                           {EnumText(sent), NetTcpClient::PENDING_LIMIT, EnumText(reply)}));
      } else {
        NetDebug::LogError(runtime::Format("No reply {0} to {1} within {2} s: the request ends as TIME_OUT",
                                           {EnumText(reply), EnumText(sent), REPLY_TIME_OUT}));
      }
      // The player waited only on what arms the waiting window.
      const bool waited = !IsIgnorePairPacket(o.sendId);
      if (waited) EndGameWait();
      if (!ending.Refuse(waited, [&] { return o.completion.Refused(eNetResultType::TIME_OUT); }))
        NetDebug::LogError(runtime::Format("The reply {0} has no result field; its caller is not told of the time-out",
                                           {EnumText(reply)}));
    }
  }
  _overdue.clear();
}

namespace {
int clientRefusals = 0;  // marks alive; refusals are handed out on the main thread
}  // namespace

bool IsClientRefusal() { return clientRefusals > 0; }
ClientRefusalMark::ClientRefusalMark() { ++clientRefusals; }
ClientRefusalMark::~ClientRefusalMark() { --clientRefusals; }

namespace {
uint64_t toldLater = 0;
// A caller's word that it tells the player later counts as telling him.
uint64_t ToldSoFar() { return MessagesShown() + toldLater; }
}  // namespace

void TellOfClientRefusalLater() { ++toldLater; }

uint64_t RequestEnding::ShownSoFar() { return ToldSoFar(); }

RequestEnding::~RequestEnding() {
  if (!_waited || _told) return;
  const NetPushServices& services = NetworkManager::inst().PushServices();
  if (services.ui) services.ui->OpenErrorMsg(_code);
}

void NetworkManager::EndWaiting(NetTcpClient& client, const char* how) {
  std::vector<NetTcpClient::Overdue> waiting;
  client.TakeWaiting(waiting);
  // A frame the same connection refused is part of the same close: heard of
  // with the rest, not as a second message on the next pump.
  for (auto it = _unsent.begin(); it != _unsent.end();) {
    if (it->code == eNetResultType::NOT_CONNECTED && GetNetClient(GetServerType(it->request.replyId)) == &client) {
      waiting.push_back(std::move(it->request));
      it = _unsent.erase(it);
    } else {
      ++it;
    }
  }
  // Told after the take: a caller may send again from its completion.
  RequestEnding ending(eNetResultType::NOT_CONNECTED);
  for (NetTcpClient::Overdue& o : waiting) {
    NetDebug::Log(runtime::Format("{0} was sent on a connection {1}: the request ends as NOT_CONNECTED",
                                  {EnumText(static_cast<eNetSendPID>(o.sendId)), how}));
    const bool waited = !IsIgnorePairPacket(o.sendId);
    if (waited) EndGameWait();
    if (!ending.Refuse(waited, [&] { return o.completion.Refused(eNetResultType::NOT_CONNECTED); }))
      NetDebug::LogError(runtime::Format("The reply {0} has no result field; its caller is not told of the lost connection",
                                         {EnumText(static_cast<eNetRecvPID>(o.replyId))}));
  }
}

void NetworkManager::RemoveRecvPairPacketCallback(uint32_t replyId) {
  if (auto* c = GetNetClient(GetServerType(replyId))) c->RemoveRecvPairPacketCallback(static_cast<uint16_t>(replyId));
}

void NetworkManager::OnSendGame(int32_t pid) {
  const uint32_t id = static_cast<uint32_t>(pid);
  if (GetPairRecvPid(id) < 0 || IsIgnorePairPacket(id)) return;
  if (NetDebug::Shown())
    NetDebug::Log(runtime::Format("UISystem_WaitForReceive Open Window >> Send {0}", {EnumText(static_cast<eNetSendPID>(id))}));
  INetUIManager* ui = _services.ui;
  if (ui) {
    INetWindow* window = ui->GetWindow(eNetWindow::UISystem_WaitForReceive);
    if (!window || !window->IsShow()) {
      ui->OpenWindow(eNetWindow::UISystem_WaitForReceive);
      window = ui->GetWindow(eNetWindow::UISystem_WaitForReceive);  // none while it still loads
    }
    if (window && window->IsShowImediate()) return;
  }
  _isRecvPairPkt = false;
  // Only this hook is installed here, and it stays until a frame comes: a
  // second request before then finds it in place.
  NetTcpClient* game = GetNetClient(eNetServerType::GAME);
  if (game->HasOnRecvPacket()) return;
  game->SetOnRecvPacket([this](int32_t recvPid) {
    _isRecvPairPkt = true;
    if (NetDebug::Shown())
      NetDebug::Log(runtime::Format("UISystem_WaitForReceive Close Window >> Receive {0}",
                                    {EnumText(static_cast<eNetRecvPID>(recvPid))}));
    CloseGameWait();
    return true;
  });
}

void NetworkManager::EndGameWait() {
  if (_isRecvPairPkt) return;
  _isRecvPairPkt = true;
  INetWindow* window = _services.ui ? _services.ui->GetWindow(eNetWindow::UISystem_WaitForReceive) : nullptr;
  if (window && window->IsShow()) CloseGameWait();
}

void NetworkManager::CloseGameWait() {
  if (_services.ui && NetPacket::HttpClient::PlayerWaits() == 0)
    _services.ui->CloseWindow(eNetWindow::UISystem_WaitForReceive);
}

void NetworkManager::OnRegistPkt() {
  if (_services.world) {
    INetWorldManager* world = _services.world;
    OnRegistMovePortal([world](std::shared_ptr<sNetRecv_MovePortalT> pkt, eNetPortalType type, int64_t a, int64_t b) {
      world->RecvPkt_MovePortal(std::move(pkt), type, a, b);
    });
  }
  OnRegistInstanceEnter();
}

void NetworkManager::OnRegistInstanceEnter() {
  auto* game = GetNetClient(eNetServerType::GAME);
  if (!game) return;
  game->RegisterStandingRecvPacketCallback(
      static_cast<uint16_t>(eNetRecvPID::InstanceEnter), [this](std::span<const uint8_t> frame, int offset) {
        auto pkt = DecodePayload<sNetRecv_InstanceEnter>(frame, offset);
        if (!pkt) return;
        if (pkt->Result == eNetResultType::SUCCESS) {
          NetDebug::LogNet("RecvPkt_DungeonEnter (SUCCESS)");
          return;
        }
        NetDebug::LogError(runtime::Format("RecvPkt_DungeonEnter ({0})", {EnumText(pkt->Result)}));
        // looked up when the reply comes: the models register after start-up
        if (_services.instanceDungeon) _services.instanceDungeon->OpenDungeonErrorMsg(pkt->Result);
      });
}

void NetworkManager::OnRegistMovePortal(
    std::function<void(std::shared_ptr<sNetRecv_MovePortalT>, eNetPortalType, int64_t, int64_t)> onResponse) {
  auto* game = GetNetClient(eNetServerType::GAME);
  if (!game) return;
  game->RegisterStandingRecvPacketCallback(
      static_cast<uint16_t>(eNetRecvPID::MovePortal),
      [onResponse = std::move(onResponse)](std::span<const uint8_t> frame, int offset) {
        auto pkt = DecodePayload<sNetRecv_MovePortal>(frame, offset);
        if (pkt && onResponse) onResponse(std::move(pkt), eNetPortalType::NONE, 0, 0);
      });
}

void NetworkManager::OnRegistBarrackInfo(std::function<void(std::shared_ptr<sNetRecv_BarrackInfoT>)> onResponse) {
  auto* game = GetNetClient(eNetServerType::GAME);
  if (!game) return;
  game->RegisterStandingRecvPacketCallback(
      static_cast<uint16_t>(eNetRecvPID::BarrackInfo),
      [onResponse = std::move(onResponse)](std::span<const uint8_t> frame, int offset) {
        auto pkt = DecodePayload<sNetRecv_BarrackInfo>(frame, offset);
        if (pkt && onResponse) onResponse(std::move(pkt));
      });
}

namespace {
NetworkManager::CharacterListSink& CharacterListSinkSlot() {
  static NetworkManager::CharacterListSink sink;
  return sink;
}
}  // namespace

void NetworkManager::SetCharacterListSink(CharacterListSink sink) { CharacterListSinkSlot() = std::move(sink); }

void NetworkManager::OnNtfyCharacterList(std::shared_ptr<sNetRecv_NtfyCharacterListT> pkt) {
  NetDebug::LogNet("OnNtfyCharacterList");
  if (pkt && CharacterListSinkSlot()) CharacterListSinkSlot()(*pkt);
}
void NetworkManager::OnNtfyErrorMsg(std::shared_ptr<sNetRecv_NtfyErrorMsgT> pkt) {
  NetDebug::LogNet(runtime::Format("OnNtfyErrorMsg : SendPid = {0}, Result = {1}",
                                   {EnumText(pkt->SendPid), EnumText(pkt->Result)}));
  const uint64_t shownBefore = MessagesShown();
  if (_pushServices.ui) _pushServices.ui->OpenErrorMsg(pkt->Result);
  const bool told = MessagesShown() != shownBefore;
  EndGameWait();
  // The refusal stands in for the reply: the oldest request waiting for it
  // is answered now.
  const int32_t reply = GetPairRecvPid(static_cast<uint32_t>(pkt->SendPid));
  if (reply < 0) return;
  NetTcpClient* client = GetNetClient(GetServerType(static_cast<uint32_t>(reply)));
  if (!client) return;
  eNetResultType code = pkt->Result;
  if (code == eNetResultType::SUCCESS) {
    // A refusal naming success: its caller must not take the empty record
    // for the server's answer.
    NetDebug::LogError(runtime::Format("OnNtfyErrorMsg : a refusal of {0} with SUCCESS; its caller is told FAIL",
                                       {EnumText(pkt->SendPid)}));
    code = eNetResultType::FAIL;
  }
  // Told above: the caller's own message for it would be the second.
  std::optional<MessagesHeld> held;
  if (told) held.emplace();
  const uint64_t shownByCaller = ToldSoFar();
  engine::RoutineHandle caller;
  const NetTcpClient::eRefusal refusal = client->RefuseOldest(static_cast<uint16_t>(reply), code, &caller);
  held.reset();
  if (refusal == NetTcpClient::eRefusal::NoResultField) {
    NetDebug::LogError(runtime::Format("OnNtfyErrorMsg : the reply {0} has no result field; its caller is not told of {1}",
                                       {EnumText(static_cast<eNetRecvPID>(reply)), EnumText(code)}));
  }
  // A request the refusal ended is told of it once: when neither the push
  // (its code shows nothing) nor the caller said anything, as a failure. The
  // caller may answer from the routine that sent it, later in the frame:
  // that is still its answer, held back when the push told. Nothing else
  // the frame shows is.
  const bool ended = refusal == NetTcpClient::eRefusal::Completed || refusal == NetTcpClient::eRefusal::NoResultField;
  if (!ended) return;
  const RefusalEnding ending{told, ToldSoFar() != shownByCaller, _driver ? WatchAnswerOf(caller, told) : 0u};
  if (!_driver || _refusalEndings.size() >= REFUSAL_ENDING_LIMIT) {
    TellUntoldRefusals({ending});
    return;
  }
  _refusalEndings.push_back(ending);
}

void NetworkManager::TellUntoldRefusals(const std::vector<RefusalEnding>& endings) {
  const NetPushServices& services = NetworkManager::inst().PushServices();
  for (const RefusalEnding& e : endings) {
    if (e.told || e.callerTold || AnswerShown(e.watch) || !services.ui) continue;
    services.ui->OpenErrorMsg(eNetResultType::FAIL);
  }
}

engine::Routine NetworkManager::EndRefusalsAtFrameEnd(std::vector<RefusalEnding> endings) {
  co_await engine::WaitForEndOfFrame{};
  TellUntoldRefusals(endings);
}

void NetworkManager::EndRefusals() {
  if (_refusalEndings.empty()) return;
  std::vector<RefusalEnding> endings;
  endings.swap(_refusalEndings);
  if (_driver && _driver->StartRoutine(EndRefusalsAtFrameEnd(endings))) return;
  TellUntoldRefusals(endings);
}

}  // namespace VORN
