/*
 * Runs the chat session on top of a HubConnection. Connection events arrive on the I/O thread,
 * which only sets atomic flags and fills two queues under _queueLock; Listen empties them on the
 * owner's thread, where handlers, answers and time-outs run. A call goes through Invoke, which
 * sends a numbered record and keeps its action until a server call of the same method, a failure
 * or the deadline settles it. The pending tables have no lock, so Connect, Disconnect, Listen and
 * the calls belong on one thread. Without regular Listen calls no answer and no time-out is
 * delivered.
 */
#include "net/chat/NetWSChatClient.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "framework/MyDebug.h"
#include "net/tcp/TcpClientNtfyManager.h"
#include "runtime/Base64.h"
#include "runtime/Utf8.h"
#include "shell/MainThreadManager.h"

namespace VORN::NetPacket {

using C2CH::eNetRecvPID;

namespace {

constexpr const char* kChatLogColor = "#FF00FFFF";

// Another member's enter or line is news, not the server's answer to the
// player: only the player's own, or a refusal, answers.
bool AnswersThePlayer(const MsgData& m, uint64_t familyUid) {
  // A refusal passes whatever uid it carries. With the player's uid at 7, a successful guild line
  // from 9 is news, while one from 7 is the answer to the player's own line.
  if (m.eResultType != eNetResultType::SUCCESS) return true;
  const auto* method = C2CH::FindHubMethod(m.PID);
  return !method || !C2CH::CarriesUserUid(method->args) || m.UserUid == familyUid;
}

}  // namespace

// The array is made once with a single slot, which the world, terrain, guild and party lines
// overwrite.
NetWSChatClient::NetWSChatClient() : OBJECT_CHAT(std::make_unique<nlohmann::json>(nlohmann::json::array({""}))) {}

NetWSChatClient::~NetWSChatClient() {
  // The owner is going away: nothing is reported to it any more.
  _onClosedNext = nullptr;
  // Dropped unrun, so the FailAll inside Disconnect finds nothing to call.
  _dicAction.clear();
  _pendingByMethod.clear();
  Disconnect();
  // Ending with the process: the I/O thread must be done with every
  // connection before the TLS library is torn down.
  const auto deadline = std::chrono::steady_clock::now() + RETIRE_WAIT;
  // All waits share one deadline, so several lingering connections together take at most
  // RETIRE_WAIT. When it passes, the destructor goes on regardless.
  for (auto& gone : _retired) gone.wait_until(deadline);
  // Comes after the wait, so that records queued up to then are released too; the queue holds
  // plain pointers that nothing else frees.
  DropQueue();
}

// Returns at once; the outcome is reported from a later Listen. The generation captured by the
// callbacks is what later tells this connection's events from those of the one before.
void NetWSChatClient::Connect(const std::string& ip, uint16_t port, std::function<void()> onConnected,
                              std::function<void(int32_t, const std::string&)> onClosed) {
  Disconnect();
  // Set only after Disconnect, which may still report the old connection's close; with the order
  // reversed, that close would reach the new connection's action.
  _onClosedNext = std::move(onClosed);
  _onConnected = std::move(onConnected);
  // A new start clears what the given-up connection left behind.
  _isReconnecting.store(false);
  _overLimitLogged = false;
  _host = ip;
  const uint64_t gen = ++_generation;
  HubOptions options = _settings.hub;
  options.host = ip;
  options.port = port;
  HubEvents ev;
  ev.onResolved = [this, gen](const std::string& address) {
    PushControl(Control::Kind::Resolved, gen, nullptr, address);
  };
  ev.onOpen = [this, gen] {
    // The flag changes on the I/O thread right away, so the client can count as connected shortly
    // before _onConnected runs in Listen.
    _isConnect.store(true);
    PushControl(Control::Kind::Open, gen);
  };
  ev.onStartFailed = [this, gen](const HubError& e) { PushControl(Control::Kind::StartFailed, gen, &e); };
  ev.onMessage = [this, gen](const HubMessage& m, const nlohmann::json& a) { OnServerMessage(gen, m, a); };
  // Lets the connection stop reading while the queue is full, so that Enqueue seldom has to drop
  // anything.
  ev.hasRoom = [this] {
    std::lock_guard lock(_queueLock);
    return msgQue.size() < MAX_QUEUE;
  };
  ev.onReconnecting = [this, gen](const HubError& e) {
    _isConnect.store(false);
    _isDisconnecting.store(true);
    _isReconnecting.store(true);
    PushControl(Control::Kind::Reconnecting, gen, &e);
  };
  ev.onReconnected = [this, gen] {
    _isConnect.store(true);
    _isDisconnecting.store(false);
    _isReconnecting.store(false);
    PushControl(Control::Kind::Reconnected, gen);
  };
  ev.onClosed = [this, gen](const HubError& e) {
    _isConnect.store(false);
    _isReconnecting.store(false);
    _isDisconnecting.store(true);
    PushControl(Control::Kind::Closed, gen, &e);
  };
  _connection = HubConnection::Create(std::move(options), std::move(ev));
  _connection->Start();
}

// Does nothing without a connection. Otherwise the pending calls fail first and then the close
// action runs, both before this returns.
void NetWSChatClient::Disconnect() {
  if (!_connection) return;
  // A live connection reports its close as a close without error; one that
  // never opened, or already closed, has nothing to report.
  const bool live = _isConnect.load() || _isReconnecting.load();
  ++_generation;  // whatever the old connection still reports is dropped
  _connection->Stop();
  // Connections that are gone already leave the list here; otherwise it would grow with each
  // reconnect made by the owner.
  std::erase_if(_retired, [](const std::shared_future<void>& f) {
    return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
  });
  // Taken before the pointer is let go, since the destructor still has to wait for this
  // connection.
  _retired.push_back(_connection->Gone());
  _connection.reset();
  _isConnect.store(false);
  _isReconnecting.store(false);
  _isDisconnecting.store(true);
  // Runs after the pointer and flags are cleared, so an action that calls again at once is told
  // NOT_CONNECTED instead of using the stopped connection.
  FailAll(eNetResultType::FAIL);
  // What the server sent and nobody has seen waits for the next connect.
  if (live) {
    _onClosed = _onClosedNext;
    auto act = _onClosed;
    if (act) act(0, std::string());
  }
}

void NetWSChatClient::ClearQueue() { DropQueue(); }

// The queue is swapped out under its lock and the records go back afterwards, so the queue and
// pool locks are never held together. Waiting control events are lost as well, and so are queued
// failures; the calls those belonged to stay pending until their deadline.
void NetWSChatClient::DropQueue() {
  std::deque<Queued> old;
  {
    std::lock_guard lock(_queueLock);
    old.swap(msgQue);
    _controls.clear();
  }
  for (auto& q : old) ReturnRecord(q.msg);
}

// Filled in place: GCC 12 at -O3 takes a braced control with an empty
// error for one read before it is written.
void NetWSChatClient::PushControl(Control::Kind kind, uint64_t generation, const HubError* error, std::string text) {
  std::lock_guard lock(_queueLock);
  Control& c = _controls.emplace_back();
  c.kind = kind;
  c.generation = generation;
  // Copied, because the control is read on another thread after the callback has returned.
  if (error) c.error = *error;
  c.text = std::move(text);
}

// Takes over the record: it ends up in the queue or, when that is full, back in the pool.
void NetWSChatClient::Enqueue(Queued q) {
  {
    std::lock_guard lock(_queueLock);
    if (msgQue.size() < MAX_QUEUE) {
      msgQue.push_back(q);
      _overflowReported = false;
      return;
    }
  }
  // Logged once per overflow: 50 messages dropped in a row give one line, and the next one that
  // fits arms the report again.
  if (!_overflowReported) {
    _overflowReported = true;
    MyDebug::LogError("chat queue full: server messages dropped");
  }
  ReturnRecord(q.msg);
}

// The caller owns the plain pointer and must pass it to Enqueue or ReturnRecord. A new record is
// made only when the pool is empty, and outside its lock.
MsgData* NetWSChatClient::TakeRecord() {
  {
    std::lock_guard lock(_poolLock);
    if (!msgPool.empty()) {
      MsgData* m = msgPool.back().release();
      msgPool.pop_back();
      return m;
    }
  }
  _recordsMade.fetch_add(1);
  return MsgDataPolicy::Create();
}

// Takes ownership before anything else, so a record that the policy turns down, or that finds the
// pool full, is deleted on the way out. The lock is declared after `owned` and is therefore
// released before that deletion.
void NetWSChatClient::ReturnRecord(MsgData* msg) {
  if (!msg) return;
  std::unique_ptr<MsgData> owned(msg);
  if (!MsgDataPolicy::Return(*msg)) return;
  std::lock_guard lock(_poolLock);
  if (msgPool.size() < MAX_POOL) msgPool.push_back(std::move(owned));
}

// I/O thread.
void NetWSChatClient::OnServerMessage(uint64_t generation, const HubMessage& msg, const nlohmann::json& arguments) {
  if (msg.type == HubMessage::Type::Completion) {
    // A completion without an error settles nothing: the answer to a call comes as a server call
    // of the reply method.
    if (!msg.error) return;
    uint64_t id = 0;
    for (char c : msg.invocationId) {
      // Keeps the next step from overflowing: the largest id let through is 1844674407370955160,
      // and ten times that plus 9 still fits 64 bits.
      if (c < '0' || c > '9' || id > UINT64_MAX / 10 - 1) return;  // not one of ours
      id = id * 10 + static_cast<uint64_t>(c - '0');
    }
    // A null record marks a failed invocation. It is only queued, because the pending table
    // belongs to Listen's thread.
    Enqueue({generation, nullptr, id});
    return;
  }
  const auto* method = C2CH::FindHubMethod(msg.target);
  if (!method || method->reply == eNetRecvPID::Auth || method->reply == eNetRecvPID::NONE) {
    if (!method) MyDebug::LogError("chat hub called an unknown method: " + runtime::QuotedText(msg.target, 64));
  }
  if (!method) return;
  MsgData* rec = TakeRecord();
  std::string error;
  if (!FillMsgData(*method, arguments, *rec, error)) {
    MyDebug::LogError("chat hub call refused: " + error);
    ReturnRecord(rec);
    return;
  }
  // Dropped here so that it reaches neither the handlers nor the player's own pending exit.
  if ((rec->PID == eNetRecvPID::ExitGuild || rec->PID == eNetRecvPID::ExitParty) &&
      rec->UserUid != _familyUid.load()) {
    ReturnRecord(rec);  // another member left
    return;
  }
  Enqueue({generation, rec, 0});
}

// The order matters. Control events go first, so a lost session fails its calls before messages
// are looked at; time-outs go last, so an answer already waiting in the queue beats a deadline
// that expired in the same round.
void NetWSChatClient::Listen() {
  RunControl();
  Dispatch();
  SweepTimeouts();
}

// Takes one event at a time and lets go of the lock before acting on it, since the actions may
// call Connect, Disconnect or ClearQueue, which need the same lock.
void NetWSChatClient::RunControl() {
  for (;;) {
    Control c;
    {
      std::lock_guard lock(_queueLock);
      if (_controls.empty()) return;
      c = std::move(_controls.front());
      _controls.pop_front();
    }
    // Checked for each event, because an action run earlier in this loop may have replaced the
    // connection.
    if (c.generation != _generation.load()) continue;
    // A failed start logs its reason below.
    if (c.error.overLimit && c.kind != Control::Kind::StartFailed) LogOverLimit(c.error);
    switch (c.kind) {
      case Control::Kind::Resolved:
        MyDebug::Log("Connect " + _host + " -> " + c.text, kChatLogColor);
        break;
      case Control::Kind::Open:
        if (_onConnected) _onConnected();
        break;
      case Control::Kind::StartFailed: {
        // No address at all: nothing started, nothing to report; the service sees IsConnect.
        if (c.error.unresolved) {
          MyDebug::LogError("chat connect: " + c.error.text);
          break;
        }
        MyDebug::LogError("chat connect failed: " + c.error.text);
        if (_clientLog) _clientLog("CHAT", "HResult:" + std::to_string(c.error.code), c.error.text);
        _isDisconnecting.store(false);
        // The close action of the previous close; this connection's own runs at its close.
        auto act = _onClosed;
        if (act) act(c.error.code, c.error.text);
        break;
      }
      case Control::Kind::Reconnecting:
        // The dropped session's calls are failed now instead of being left to run into their
        // deadlines.
        FailAll(eNetResultType::FAIL);
        break;
      case Control::Kind::Reconnected:
        // One waits at a time: a hub that keeps dropping is not answered
        // with a pile of them.
        if (_reauth && !_reauthQueued->exchange(true)) {
          // Released when it runs, or when the queue drops it unrun.
          struct Ticket {
            // Shared with the client, so the flag still exists if the queued action outlives it.
            std::shared_ptr<std::atomic<bool>> queued;
            ~Ticket() {
              if (queued) queued->store(false);
            }
          };
          // Held by a shared pointer so that the action can be copied while the ticket's
          // destructor runs once, with the last copy.
          auto ticket = std::make_shared<Ticket>();
          ticket->queued = _reauthQueued;
          MainThreadManager::GetAction([ticket, reauth = _reauth] {
            ticket->queued->store(false);
            reauth();
          });
        }
        break;
      case Control::Kind::Closed: {
        FailAll(eNetResultType::FAIL);
        // The action becomes current at the close and not at Connect, so a start that fails in
        // between still reports to the previous one. The local copy keeps it alive should it
        // connect again while it runs.
        _onClosed = _onClosedNext;
        auto act = _onClosed;
        if (act) act(c.error.code, c.error.text);
        break;
      }
    }
  }
}

// Connect clears the mark, so each connection started by the owner gets one line of its own.
void NetWSChatClient::LogOverLimit(const HubError& error) {
  // Once for the connection: its reconnections meet the same hub.
  if (_overLimitLogged) return;
  _overLimitLogged = true;
  MyDebug::LogError("chat hub connection dropped: " + error.text);
}

void NetWSChatClient::Dispatch() {
  // A snapshot of the length keeps a flood from holding the frame.
  size_t budget;
  {
    std::lock_guard lock(_queueLock);
    budget = msgQue.size();
  }
  // The flag is read again each turn: a handler that disconnects ends the loop, and the messages
  // left over wait for the next connection.
  while (budget-- > 0 && _isConnect.load()) {
    Queued q;
    {
      std::lock_guard lock(_queueLock);
      // The snapshot may be too high by now, as a handler can empty the queue through ClearQueue.
      if (msgQue.empty()) return;
      q = msgQue.front();
      msgQue.pop_front();
    }
    // An earlier connection's calls still reach the handlers, but answer
    // nothing asked of a later one.
    const bool current = q.generation == _generation.load();
    if (!q.msg) {
      if (current) Fail(q.failedInvocation, eNetResultType::FAIL);
      continue;
    }
    MsgData& m = *q.msg;
    if (_nm) {
      // The handlers take plain text, so an absent name or text reaches them as an empty one.
      const std::string name = m.FamilyName.value_or(std::string());
      const std::string text = m.Text.value_or(std::string());
      const bool ok = m.eResultType == eNetResultType::SUCCESS;
      // A chat line is passed on only when it succeeded; a refused one matters to the caller
      // alone, who hears of it through Answer. Calls with no handler here go straight to that
      // step.
      switch (m.PID) {
        case eNetRecvPID::ChatWhisper: if (ok) _nm->OnNtfyWhisper(m.UserUid, name, text); break;
        case eNetRecvPID::ChatWhisperByName: if (ok) _nm->OnNtfyWhisperByName(m.UserUid, name, text); break;
        case eNetRecvPID::ChatWorld: if (ok) _nm->OnNtfyWorld(m.UserUid, name, text); break;
        case eNetRecvPID::ChatTerrain: if (ok) _nm->OnNtfyTerrain(m.UserUid, name, text); break;
        case eNetRecvPID::ChatGuild: if (ok) _nm->OnNtfyGuild(m.UserUid, name, text); break;
        case eNetRecvPID::ChatParty: if (ok) _nm->OnNtfyParty(m.UserUid, name, text); break;
        case eNetRecvPID::NtfyNotice: _nm->OnNtfyNotice(static_cast<uint8_t>(m.Channel), text); break;
        case eNetRecvPID::NtfyAuctionSold: _nm->OnNtfyAuctionSold(m.UserUid); break;
        case eNetRecvPID::NtfyChangeFamilyName: _nm->OnNtfyChangeFamilyName(m.UserUid, name, text); break;
        case eNetRecvPID::NtfyEventSummon:
          _nm->OnNtfyEventSummon(static_cast<uint8_t>(m.Channel), static_cast<int64_t>(m.UserUid), name);
          break;
        default: break;
      }
    }
    if (current) Answer(m);
    // `m` refers to this record, so nothing may use it from here on.
    ReturnRecord(q.msg);
  }
}

// The oldest invocation of the method takes the call, unless the call is
// about another member.
void NetWSChatClient::Answer(MsgData& m) {
  auto it = _pendingByMethod.find(static_cast<uint8_t>(m.PID));
  if (it == _pendingByMethod.end()) return;
  // Fail removes an id from _dicAction but not from this list, so settled ids linger at the front.
  // With 4, 5, 6 listed and 4 and 5 timed out, the next line leaves 6 as the oldest.
  auto& fifo = it->second;
  while (!fifo.empty() && !_dicAction.count(fifo.front())) fifo.pop_front();
  if (fifo.empty()) return;
  // News about others leaves the invocation pending for the answer still to come.
  if (!AnswersThePlayer(m, _familyUid.load())) return;
  auto p = _dicAction.find(fifo.front());
  // Taken out of both tables before it runs, as the action may invoke again and change them.
  Action act = std::move(p->second.action);
  _dicAction.erase(p);
  fifo.pop_front();
  if (act) act(m);
}

// Settles one call with a record that carries only the method and the result. An id that is no
// longer pending is ignored, so a late failure after an answer or a time-out does nothing.
void NetWSChatClient::Fail(uint64_t invocationId, eNetResultType result) {
  auto p = _dicAction.find(invocationId);
  if (p == _dicAction.end()) return;
  MsgData m;
  m.PID = p->second.reply;
  m.eResultType = result;
  Action act = std::move(p->second.action);
  _dicAction.erase(p);
  if (act) act(m);
}

// Works from a copy of the ids, since each Fail erases from the table and its action may change it
// further. Ids count upwards, so sorting them fails the oldest call first.
void NetWSChatClient::FailAll(eNetResultType result) {
  std::vector<uint64_t> ids;
  ids.reserve(_dicAction.size());
  for (auto& [id, p] : _dicAction) ids.push_back(id);
  std::sort(ids.begin(), ids.end());
  for (auto id : ids) Fail(id, result);
  _pendingByMethod.clear();
}

void NetWSChatClient::SweepTimeouts() {
  if (_dicAction.empty()) return;
  const auto now = _settings.now();
  std::vector<uint64_t> due;
  for (auto& [id, p] : _dicAction) {
    // A deadline equal to the present counts as passed; that is how a refused send, whose deadline
    // is set to the moment of sending, falls due at the next sweep.
    if (now >= p.deadline) due.push_back(id);
  }
  std::sort(due.begin(), due.end());
  for (auto id : due) Fail(id, eNetResultType::TIME_OUT);
}

// The action runs inside the caller's own call, before that returns, and nothing is left pending.
void NetWSChatClient::Refuse(eNetRecvPID reply, eNetResultType result, const Action& onAction) {
  MsgData m;
  m.PID = reply;
  m.eResultType = result;
  if (onAction) onAction(m);
}

// Sends the call and files its action twice: by id, for failures and deadlines, and by reply
// method, for answers, because a server call names its method but not the invocation it answers.
void NetWSChatClient::Invoke(eNetRecvPID reply, const std::string& method, const nlohmann::json& arguments,
                             Action onAction) {
  // Nothing is sent; the caller hears so now rather than never.
  if (!_connection || !_isConnect.load()) return Refuse(reply, eNetResultType::NOT_CONNECTED, onAction);
  // Bounds the table when a hub accepts calls but never answers them.
  if (_dicAction.size() >= MAX_PENDING) return Refuse(reply, eNetResultType::FAIL, onAction);
  const uint64_t id = ++_nextInvocation;
  auto deadline = _settings.now() + _settings.invokeTimeout;
  const std::string record = HubInvocationRecord(std::to_string(id), method, arguments);
  // A refused send fails at the next sweep rather than inside this call.
  if (!_connection->Send(record)) deadline = _settings.now();
  // Filing after the send misses no answer, as answers are matched only in Listen and not on the
  // I/O thread.
  _dicAction.emplace(id, Pending{reply, std::move(onAction), deadline});
  _pendingByMethod[static_cast<uint8_t>(reply)].push_back(id);
}

using J = nlohmann::json;

namespace {
// Shared by every invocation without arguments.
const J OBJECT_ZERO = J::array();
}  // namespace

// This call and those below differ only in method name and argument list. The order inside the
// array is the order in which the hub receives the arguments.
void NetWSChatClient::Token(const std::string& accountId, const std::string& authKey, Action a) {
  Invoke(eNetRecvPID::Token, TOKEN, J::array({accountId, authKey}), std::move(a));
}
// The token is raw bytes, which JSON text cannot carry as they are, so it goes as Base64.
void NetWSChatClient::AuthWithBlockList(const std::vector<uint8_t>& token, int32_t worldId,
                                        const std::string& familyName, Action a) {
  Invoke(eNetRecvPID::AuthWithBlockList, AUTH_WITH_BLOCKLIST, J::array({runtime::ToBase64(token), worldId, familyName}), std::move(a));
}
void NetWSChatClient::BlockAdd(uint64_t uid, Action a) { Invoke(eNetRecvPID::BlockAdd, BLOCK_ADD, J::array({uid}), std::move(a)); }
void NetWSChatClient::BlockRemove(uint64_t uid, Action a) {
  Invoke(eNetRecvPID::BlockRemove, BLOCK_REMOVE, J::array({uid}), std::move(a));
}
void NetWSChatClient::BlockList(Action a) { Invoke(eNetRecvPID::BlockList, BLOCK_LIST, OBJECT_ZERO, std::move(a)); }
void NetWSChatClient::EnterWorld(Action a) { Invoke(eNetRecvPID::EnterWorld, ENTER_WORLD, OBJECT_ZERO, std::move(a)); }
void NetWSChatClient::ExitWorld(Action a) { Invoke(eNetRecvPID::ExitWorld, EXIT_WORLD, OBJECT_ZERO, std::move(a)); }
void NetWSChatClient::ChangeWorldChannel(int32_t channel, Action a) {
  Invoke(eNetRecvPID::ChangeWorldChannel, CHANGE_WORLD_CHANNEL, J::array({channel}), std::move(a));
}
void NetWSChatClient::EnterTerrain(int32_t terrainId, Action a) {
  Invoke(eNetRecvPID::EnterTerrain, ENTER_TERRAIN, J::array({terrainId}), std::move(a));
}
void NetWSChatClient::ExitTerrain(Action a) { Invoke(eNetRecvPID::ExitTerrain, EXIT_TERRAIN, OBJECT_ZERO, std::move(a)); }
void NetWSChatClient::ChangeTerrain(int32_t terrainId, Action a) {
  Invoke(eNetRecvPID::ChangeTerrain, CHANGE_TERRAIN, J::array({terrainId}), std::move(a));
}
void NetWSChatClient::EnterGuild(uint64_t guildUid, Action a) {
  Invoke(eNetRecvPID::EnterGuild, ENTER_GUILD, J::array({guildUid}), std::move(a));
}
// Only an exit that carries the player's own uid can answer this; OnServerMessage drops the
// others.
void NetWSChatClient::ExitGuild(Action a) { Invoke(eNetRecvPID::ExitGuild, EXIT_GUILD, OBJECT_ZERO, std::move(a)); }
void NetWSChatClient::EnterParty(uint64_t partyUid, Action a) {
  Invoke(eNetRecvPID::EnterParty, ENTER_PARTY, J::array({partyUid}), std::move(a));
}
void NetWSChatClient::ExitParty(Action a) { Invoke(eNetRecvPID::ExitParty, EXIT_PARTY, OBJECT_ZERO, std::move(a)); }
void NetWSChatClient::ChatWhisper(uint64_t userUid, const std::string& msg, Action a) {
  Invoke(eNetRecvPID::ChatWhisper, CHAT_WHISPER, J::array({userUid, msg}), std::move(a));
}
void NetWSChatClient::ChatWhisperByName(const std::string& familyName, const std::string& msg, Action a) {
  Invoke(eNetRecvPID::ChatWhisperByName, CHAT_WHISPER_BY_NAME, J::array({familyName, msg}), std::move(a));
}
// The shared slot can be reused at once, since Invoke has written the record out before it returns
// and keeps no reference to the array.
void NetWSChatClient::ChatWorld(const std::string& msg, Action a) {
  (*OBJECT_CHAT)[0] = msg;
  Invoke(eNetRecvPID::ChatWorld, CHAT_WORLD, *OBJECT_CHAT, std::move(a));
}
void NetWSChatClient::ChatTerrain(const std::string& msg, Action a) {
  (*OBJECT_CHAT)[0] = msg;
  Invoke(eNetRecvPID::ChatTerrain, CHAT_TERRAIN, *OBJECT_CHAT, std::move(a));
}
void NetWSChatClient::ChatGuild(const std::string& msg, Action a) {
  (*OBJECT_CHAT)[0] = msg;
  Invoke(eNetRecvPID::ChatGuild, CHAT_GUILD, *OBJECT_CHAT, std::move(a));
}
void NetWSChatClient::ChatParty(const std::string& msg, Action a) {
  (*OBJECT_CHAT)[0] = msg;
  Invoke(eNetRecvPID::ChatParty, CHAT_PARTY, *OBJECT_CHAT, std::move(a));
}
void NetWSChatClient::FriendRequest(uint64_t uid, Action a) {
  Invoke(eNetRecvPID::FriendRequest, FRIEND_REQUEST, J::array({uid}), std::move(a));
}
void NetWSChatClient::FriendPermission(uint64_t uid, Action a) {
  Invoke(eNetRecvPID::FriendPermission, FRIEND_PERMISSION, J::array({uid}), std::move(a));
}
void NetWSChatClient::FriendRemove(uint64_t uid, Action a) {
  Invoke(eNetRecvPID::FriendRemove, FRIEND_REMOVE, J::array({uid}), std::move(a));
}
void NetWSChatClient::FriendList(int32_t revision, Action a) {
  Invoke(eNetRecvPID::FriendList, FRIEND_LIST, J::array({revision}), std::move(a));
}
// The list is a single argument and so is wrapped once more: uids 1 and 2 go out as [[1,2]], not
// as [1,2], which the hub would get as two arguments.
void NetWSChatClient::FamilyName(const std::vector<uint64_t>& uids, Action a) {
  Invoke(eNetRecvPID::FamilyName, FAMILY_NAME, J::array({J(uids)}), std::move(a));
}
// Two arguments, the second a list: world 3 with uids 1 and 2 gives [3,[1,2]].
void NetWSChatClient::FamilyNameList(int32_t worldId, const std::vector<uint64_t>& uids, Action a) {
  Invoke(eNetRecvPID::FamilyNameList, FAMILY_NAME_LIST, J::array({worldId, J(uids)}), std::move(a));
}
// An ordinary invocation with an answer and a deadline, unlike the type 6 record of HubPingRecord,
// which expects neither.
void NetWSChatClient::Ping(Action a) { Invoke(eNetRecvPID::Ping, PING, OBJECT_ZERO, std::move(a)); }

}  // namespace VORN::NetPacket
