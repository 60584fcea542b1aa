#pragma once
// The one object through which the client reaches its game and world
// servers: the three TCP connections, the per-frame pump, pause and quit,
// the ping, reconnecting, and every request with its reply pairing.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "messages/common/Enums_generated.h"
#include "messages/common/NetList.h"
#include "net/chat/ChatIds.h"
#include "net/chat/ChatLog.h"
#include "net/handlers/PushServices.h"
#include "net/http/BaseHttpClient.h"
#include "net/requests/GameRequestsForward.h"
#include "net/requests/HttpRequestsForward.h"
#include "net/tcp/NetServices.h"
#include "net/tcp/NetTcpClient.h"
#include "net/tcp/TcpClientNtfyManager.h"
#include "runtime/DateTime.h"

namespace flatbuffers {
class FlatBufferBuilder;
}
namespace VORN::NetPacket {
class RequestBuilder;
}
namespace engine {
class Behaviour;
struct Vector3;
}

namespace VORN {

namespace tbl {
struct cHeroGrowTable_Record;
}
enum class eHeroGrowType : int32_t;

namespace NetPacket {
class NetHttpClient;
class NetHttpLoginClient;
class NetHttpWorldQueueClient;
class NetHttpAuctionClient;
class NetHttpArenaClientC2ARS;
}  // namespace NetPacket
namespace NetPacket::C2S {
struct MoveCorrection;
struct sNetRecv_Move;
struct sNetRecv_NtfyChatT;
}  // namespace NetPacket::C2S
namespace NetPacket {
class NetWSChatClient;
class MsgData;
struct sNetCastSkillInfoT;
struct sNetCastingSkillInfoT;
struct sNetSummonSuicideInfoT;
struct sNetUpdateBuffInfoT;
struct sNetUpdateHpInfoT;
struct sNetUpdateSpInfoT;
}  // namespace NetPacket
enum class eNetChatType : int8_t;
enum class eNetLeaveType : int8_t;

class NetHttpClients;

class NetworkManager : public TcpClientNtfyManager {
 public:
  static constexpr float PING_PERIOD = 30.0f;  // seconds
  // Ping replies missing this many periods mean a dead connection.
  static constexpr int PING_MISSED_PERIODS = 3;
  // How long Reconnect waits for the new connection.
  static constexpr float RECONNECT_TIME_OUT = 60.0f;
  static constexpr size_t BUILDER_CAPACITY = 65535;
  // How long a paired request waits for its reply (unscaled seconds) before
  // its caller is told TIME_OUT; the ping keeps its own rule above.
  static constexpr double REPLY_TIME_OUT = 60.0;

  // Created on first use, never destroyed while the process runs.
  static NetworkManager& inst();
  // Drops the instance (tests); the next inst() makes a new one.
  static void ResetInstance();

  NetworkManager();
  ~NetworkManager() override;
  // The TCP transport's error lines go to the game's log (done by the
  // constructor; the lines go to stderr until then).
  static void InstallTransportLog();

  void Initialize(INetDataManager* dataManager, engine::Behaviour* driver);
  void Initialize(TcpClientNtfyManager* handler);
  void SetServices(NetServices services) { _services = services; }
  const NetServices& Services() const { return _services; }

  void Connect(eNetServerType type, const std::string& host, int32_t port, std::function<void(bool)> callback = {});
  // Whose choice the client's own close is: the player's leaving (the start
  // screen, the barrack's return) ends what still waits on the connection
  // with no message; a close he did not choose (a server's move) tells him
  // once, as every request lost with its connection is.
  enum class eCloseChoice : uint8_t { Players, NotPlayers };
  void Disconnect(eNetServerType type, bool isGotoStart, eCloseChoice choice = eCloseChoice::Players);
  // Also cancels the pending web-token retry.
  void AllDisconnect();
  void StopHttpObservable();

  // The side-server clients; Initialize drives them with the same object and
  // the UI of SetServices (set it first).
  NetHttpClients& HttpClients() { return *_httpClients; }
  NetPacket::NetHttpClient& Http();
  NetPacket::NetHttpLoginClient& HttpLogin();
  NetPacket::NetHttpWorldQueueClient& HttpWorldQueue();
  NetPacket::NetHttpAuctionClient& HttpAuction();
  NetPacket::NetHttpArenaClientC2ARS& HttpArena();
  void SetHttpTokenRequest(const std::string& AccountId, const std::string& Authkey,
                           std::function<void(eNetResultType)> onAction, bool isNotStressTest_);
  // The login server's token for the account signing in (NetHttpClients).
  void SetHttpLoginTokenRequest(const std::string& AccountId, const std::string& Authkey,
                                std::function<void(eNetResultType)> onAction,
                                NetPacket::BaseHttpClient::OnResult onFail = {});
  // The copy of the web token's bytes (empty before the first success).
  const std::vector<uint8_t>& GetToken() const;
  // Logs a side-server result under `functionName_` and answers whether the
  // request failed (a status other than 200).
  static bool IsHttpErrorCode(const std::string& functionName_, const NetPacket::BaseHttpClient::PPResult& result_);
  engine::Routine Reconnect(eNetServerType type, std::string host, int32_t port, std::function<void(bool)> callback);
  void OpenUIReconnect(eNetServerType type, const std::string& host, int32_t port);
  void SendToStartScene(bool showLoadingScreen);

  // Per frame, from the main object.
  void Pump();
  void Respond(eNetServerType type);
  void OnApplicationPause(bool paused);
  void OnApplicationQuit() { AllDisconnect(); }
  void Terminate() {}

  void SendPkt_Ping();
  runtime::DateTime ServerTime() const;
  int64_t tickTime() const { return _tickTime; }
  float sendPKTick() const { return _sendPKTick; }
  // A ping went out and its reply has not come yet.
  bool IsPingAwaited() const { return _firstUnansweredPing >= 0.0f; }

  NetTcpClient* GetNetClient(eNetServerType type) const;
  static bool IsValidServerType(eNetServerType type);
  bool isConnectToLoginServer() const { return IsUp(eNetServerType::LOGIN); }
  bool isConnectToWorldServer() const { return IsUp(eNetServerType::WORLD); }
  bool isConnectToGameServer() const { return IsUp(eNetServerType::GAME); }

  // Set while the client itself closes that connection, so that its close
  // hook ignores the close; cleared by that close and by the next Connect of
  // the kind. One per connection: the own close of one connection must
  // neither hide the loss of another nor be taken for a loss itself.
  bool IsDisconnectMe(eNetServerType type) const;
  void SetDisconnectMe(eNetServerType type, bool value);
  flatbuffers::FlatBufferBuilder& _bufferBuilder();
  // The same builder, which also takes messages laid out by hand.
  NetPacket::RequestBuilder& requestBuilder() { return *_builder; }
  INetDataManager* dataManager() const { return _dataManager; }

  // Requests and pairing.
  // The connection rule: 2 login, 3 world, every other id the game server.
  static eNetServerType GetServerType(uint32_t id);
  // Reply id of a paired request, or -1 for a one-way message.
  static int32_t GetPairRecvPid(uint32_t sendId);
  static bool IsIgnorePairPacket(uint32_t sendId);
  // Frames the finished message in the shared builder, scrambles it and
  // queues it on its connection; false (with an error) when it is too
  // large for a frame, belongs to the login connection (never opened), no
  // key table is configured or the connection is down.
  bool UpdatePacketBuffer(uint32_t sendId);
  void RemoveRecvPairPacketCallback(uint32_t replyId);
  void OnRegistPkt();
  void OnRegistMovePortal(
      std::function<void(std::shared_ptr<NetPacket::C2S::sNetRecv_MovePortalT>, eNetPortalType, int64_t, int64_t)>
          onResponse);
  void OnRegistBarrackInfo(std::function<void(std::shared_ptr<NetPacket::C2S::sNetRecv_BarrackInfoT>)> onResponse);
  // Where the owned-hero list pushed by the game server goes (the client
  // state, which this layer does not know).
  using CharacterListSink = std::function<void(const NetPacket::C2S::sNetRecv_NtfyCharacterListT&)>;
  static void SetCharacterListSink(CharacterListSink sink);
  bool IsRecvParPkt() const { return _isRecvPairPkt; }
  // Paired requests on every connection still waiting for their reply, and
  // connections still being opened.
  int AwaitedReplyCount() const;
  // The same, less the replies already received and queued for the next
  // pump: what a virtual clock waits for before its next frame.
  int InFlightReplyCount() const;
  // Connections with frames handed over that the socket has not taken whole.
  int SendingCount() const;

  // The connection owed a reply: registers `completion` under the request's
  // reply id after the frame was queued. Used by every paired request. A
  // frame that did not go out ends its request on the next pump as a lost
  // one ends: NOT_CONNECTED when its connection did not take it, FAIL for
  // one that can never go out (too large for a frame, for the login
  // connection, no key table), whatever the state of its connection.
  void SendPairedFrame(uint32_t sendId, RecvCompletion&& completion);

  // The Move request, built in the shared builder from four parallel arrays
  // of one length (others are refused: nothing is sent or awaited); the
  // reply is read in place, each hero it names handed to onResponse.
  using MoveCorrectionFn = std::function<void(const NetPacket::C2S::MoveCorrection&)>;
  void SendMove(std::span<const int32_t> pawnIds_, std::span<const engine::Vector3> pos_, std::span<const float> dir_,
                std::span<const float> speed_, MoveCorrectionFn onResponse);
  // Answered by the MovePortal reply.
  void SendMoveTargetTrace(uint64_t targetUserUid_, uint64_t wayPointIdx_,
                           std::function<void(std::shared_ptr<NetPacket::C2S::sNetRecv_MovePortalT>)> onResponse_);
  void SendMoveBaronLevelTrace(uint64_t targetUserUid_, uint64_t wayPointIdx_,
                               std::function<void(std::shared_ptr<NetPacket::C2S::sNetRecv_MovePortalT>)> onResponse_);
  // The standing InstanceEnter completion of start-up.
  void OnRegistInstanceEnter();

  // Every other request: Send<Name>(the fields of sNetSend_<Name>T in order,
  // then onResponse for a paired one), generated from net/requests/GameRequests.rows.
#include "net/requests/GameRequests.inc"

  // The side-server wrappers SendHttp_<Name>, generated from
  // net/requests/HttpRequests.rows. On a failed exchange (after the
  // transport's popup in the driven way) or a status other than 200, the
  // typed callback is not called and `onFail_` is, once; a whole-record
  // callback gets an empty optional for a body that does not decode, a
  // parts callback is then not called.
  using OnHttpFail = NetPacket::BaseHttpClient::OnResult;
#include "net/requests/HttpRequests.inc"

  // The game server's push handlers, declared from net/handlers/Pushes.rows;
  // the hand-written bodies are in net/handlers/, the others generated.
#include "net/handlers/PushOverrides.inc"
  // Where the handlers apply the pushes; unset services leave them logging only.
  void SetPushServices(NetPushServices services) { _pushServices = services; }
  const NetPushServices& PushServices() const { return _pushServices; }
  // The hero-grow records of an index and grow type whose GROW_VALUE lies
  // above `current` and at most `target`, in table order.
  static std::vector<std::shared_ptr<tbl::cHeroGrowTable_Record>> HeroGrowRecords(int64_t heroGrowIndex,
                                                                                 eHeroGrowType growType,
                                                                                 int32_t current, int32_t target);
  // Battle-record log lines, debugging aids no handler calls: each writes one
  // network log line listing the record (a cast adds a line per target); the
  // HP and SP forms write nothing.
  static void ShowUpdateBuffLog(const NetPacket::sNetUpdateBuffInfoT& info);
  static void ShowSummonSuicideLog(const NetPacket::sNetSummonSuicideInfoT& info);
  static void ShowNtfyCastingSkillLog(const NetPacket::sNetCastingSkillInfoT& info);
  static void ShowNtfyCastSkillLog(const NetPacket::sNetCastSkillInfoT& info);
  static void ShowUpdateHpLog(const NetPacket::sNetUpdateHpInfoT& /*info*/) {}
  static void ShowUpdateSpLog(const NetPacket::sNetUpdateSpInfoT& /*info*/) {}
  // A chat line of a push (no sender uid, the local time now), then CHAT_LOG_UPDATE.
  void AddPushChatLine(eChatType type, const std::string& name, const std::string& message);

#include "net/chat/NetworkManagerChat.inc"

 private:
  bool IsUp(eNetServerType type) const;
  // Connections being opened, and what `replies` counts on each connection.
  int CountAwaited(size_t (NetTcpClient::*replies)() const) const;
  void OnClose(eNetServerType type, const std::string& host, int32_t port, bool isError);
  void OnSendGame(int32_t pid);
  // A game frame ends the game connection's wait; the window stays while a
  // side-server exchange the player waits on still runs under it.
  void CloseGameWait();
  // A refusal or a time-out ends the armed game wait as its reply would.
  void EndGameWait();
  // Requests whose reply did not come within REPLY_TIME_OUT end as refused.
  void EndOverdueReplies();
  // A request sent on a connection that is closed or being replaced is never
  // answered: its caller is told NOT_CONNECTED, and what the player waited on
  // ends; the player hears of it once. `how` names the close.
  void EndWaiting(NetTcpClient& client, const char* how);
  // Requests whose frame never went out.
  void EndUnsent();
  // What waits on a connection the player leaves ends silently, sent or not.
  void EndWaitingAtOwnClose(eNetServerType type);
  void PingCheck();
  engine::Routine PingCheckLoop();

  INetDataManager* _dataManager = nullptr;
  engine::Ref<engine::Behaviour> _driver;
  engine::RoutineHandle _pingRoutine;
  NetServices _services;
  NetPushServices _pushServices;
  NetPushSeams& _pushSeams = _pushServices.seams;
  std::unordered_map<int16_t, std::unique_ptr<NetTcpClient>> _netClient;
  // The same clients by kind (login, world, game), looked up on every send.
  std::array<NetTcpClient*, 3> _clientOf{};
  void SetNetClient(eNetServerType kind, std::unique_ptr<NetTcpClient> client);
  std::unordered_map<int16_t, bool> _isDisconnectMe;
  std::unordered_map<int16_t, bool> _isOpening;
  float _sendPKTick = 0.0f;
  float _firstUnansweredPing = -1.0f;  // engine time of the oldest ping without a reply
  int64_t _tickTime = 0;
  bool _isRecvPairPkt = true;
  bool _isConnectToGameServerPause = false;
  std::unique_ptr<NetPacket::RequestBuilder> _builder;
  std::unique_ptr<NetHttpClients> _httpClients;
  std::vector<NetTcpClient::Overdue> _overdue;  // kept: no allocation per frame
  struct Unsent {
    NetTcpClient::Overdue request;
    eNetResultType code;
  };
  // Ended on the next pump; a full list is ended at once.
  static constexpr size_t UNSENT_LIMIT = NetTcpClient::PENDING_LIMIT;
  std::vector<Unsent> _unsent;
  // Requests the error push refused this frame, told of it to the end of
  // the frame: a caller that answers from a routine tells the player there.
  // Each is told on its own: what another ending said does not tell it.
  struct RefusalEnding {
    bool told;        // by the push's own message
    bool callerTold;  // by the completion, as it was handed the refusal
    uint32_t watch;   // the sending routine's answer later in the frame (0: none)
  };
  static constexpr size_t REFUSAL_ENDING_LIMIT = NetTcpClient::PENDING_LIMIT;
  std::vector<RefusalEnding> _refusalEndings;
  void EndRefusals();
  static void TellUntoldRefusals(const std::vector<RefusalEnding>& endings);
  // The untold are told at the end of the frame, after the routines that
  // sent them had their say.
  static engine::Routine EndRefusalsAtFrameEnd(std::vector<RefusalEnding> endings);
};

// True while the client hands a caller a refusal it made itself (time-out,
// lost connection, undecodable reply, no connection to send on): such a
// record holds its result code and nothing else, so a caller takes none of
// its other fields for the server's word.
bool IsClientRefusal();
// Said by a caller handed the client's own refusal that tells the player
// itself, by an ending of its own still to come (a wait with its own
// time-out): the request's ending adds no message.
void TellOfClientRefusalLater();
// True while the client ends what waited on a connection it closed itself:
// the player left it, so such an ending of the caller's own is given up,
// untold.
bool IsClientsOwnClose();
// Marks the refusals handed out while it lives as the client's own.
struct ClientRefusalMark {
  ClientRefusalMark();
  ~ClientRefusalMark();
  ClientRefusalMark(const ClientRefusalMark&) = delete;
  ClientRefusalMark& operator=(const ClientRefusalMark&) = delete;
};

// How the client ends requests it gives up on itself, one code for a batch:
// each caller is refused with the code, and the player, when he waited on
// any of them, hears of it once: from a caller that showed a message, or
// else from here when the batch is done.
class RequestEnding {
 public:
  explicit RequestEnding(eNetResultType code) : _code(code) {}
  RequestEnding(const RequestEnding&) = delete;
  RequestEnding& operator=(const RequestEnding&) = delete;
  ~RequestEnding();
  // `refuse` hands the caller the refusal; its result (whether the caller
  // took it) is returned.
  template <class F>
  bool Refuse(bool waited, F&& refuse) {
    const uint64_t shown = ShownSoFar();
    const bool taken = Handing(std::forward<F>(refuse));
    _waited = _waited || waited;
    _told = _told || ShownSoFar() != shown;
    return taken;
  }

 private:
  template <class F>
  static bool Handing(F&& f) {
    ClientRefusalMark mark;
    return f();
  }
  static uint64_t ShownSoFar();
  eNetResultType _code;
  bool _waited = false, _told = false;
};

}  // namespace VORN
