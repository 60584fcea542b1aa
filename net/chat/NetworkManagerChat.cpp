// The chat service: connecting the hub client, authenticating the family,
// the channels, sends and the hub's chat pushes.
#include <algorithm>

#include "engine/Behaviour.h"
#include "framework/MyDebug.h"
#include "messages/c2s/Chat_records.h"
#include "net/chat/ChatLog.h"
#include "net/chat/HubProtocol.h"
#include "net/chat/NetWSChatClient.h"
#include "net/tcp/NetworkManager.h"
#include "runtime/Format.h"
#include "shell/EventManager.h"
#include "shell/MainThreadManager.h"
#include "shell/Utils.h"
#include "tables/TableManager.h"
#include "tables/gen/cMapBasicTable.h"

namespace VORN {

using NetPacket::MsgData;
using ChatRecvPID = NetPacket::C2CH::eNetRecvPID;

namespace {

constexpr const char* kChatServiceColor = "#FF00FFFF";

void ChatServiceLog(const std::string& line) { MyDebug::Log(line, kChatServiceColor); }

// 1 s for the first try, doubling, at most the cap.
float ChatBackoff(int tries) {
  float wait = 1.0f;
  // The loop stops as soon as the cap is reached, so a large count costs no extra turns, and the
  // final min trims a last doubling that overshoots. With a cap above 8 s, 0 tries give 1 s, 1
  // gives 2 s and 3 give 8 s.
  for (int i = 0; i < tries && wait < NetworkManager::CHAT_MAX_BACKOFF; ++i) wait *= 2.0f;
  return std::min(wait, NetworkManager::CHAT_MAX_BACKOFF);
}

std::string ChatPidText(ChatRecvPID pid) { return std::string(NetPacket::C2CH::ToString(pid)); }

}  // namespace

// ---- Connection

void NetworkManager::ConnectChat(const std::string& ip, uint16_t port) {
  ChatServiceLog("Chat Try Connect");
  // The address is kept because later reconnects, such as the one after CHAT_ALREADY_AUTH, connect
  // from these members.
  _chatIp = ip;
  _chatPort = port;
  // An earlier connect routine may still be waiting for a close; left running, it would open a
  // connection of its own next to the one started here.
  if (_driver && _corConnect) _driver->StopRoutine(_corConnect);
  if (!_driver) {
    // Without an engine object nothing can wait: connect now.
    _isFirstConnect = false;
    // The empty function only selects the one-argument overload, which leaves its parameter
    // unnamed and unused.
    ConnectChat(std::function<void(int32_t, const std::string&)>{});
    return;
  }
  _corConnect = _driver->StartRoutine(ChatConnectRoutine());
}

// Takes one of three ways: the first connect goes straight out, a hub that is down is simply
// connected, and a live connection is first closed and its close awaited before the new one is
// made.
engine::Routine NetworkManager::ChatConnectRoutine() {
  if (_isFirstConnect) {
    _isFirstConnect = false;
    ConnectChat(std::function<void(int32_t, const std::string&)>{});
    co_return;
  }
  if (!_chat->IsConnect()) {
    ConnectChat(std::function<void(int32_t, const std::string&)>{});
    co_await engine::WaitForSeconds{2.0f};
    co_return;
  }
  // The flag is shared because the handler below stays in _onChatClosed after this routine has
  // ended or been stopped. A reference to a local would then point into a destroyed coroutine
  // frame when a later close runs the handler.
  auto disconnecting = std::make_shared<bool>(true);
  // Installed before the disconnect, so a close reported at once is still seen. It replaces
  // whatever handler was there and stays in place; later closes just write false again.
  _onChatClosed = [disconnecting](int32_t, const std::string&) { *disconnecting = false; };
  DisConnectChat();
  // Polls every 0.1 s, so the wait is about CHAT_CLOSE_WAIT_STEPS tenths of a second at most.
  // Running out leaves only the loop: the error is logged and the connect below still happens.
  for (int step = 0; *disconnecting; ++step) {
    if (step >= CHAT_CLOSE_WAIT_STEPS) {
      MyDebug::LogError("Chat server down");
      break;
    }
    co_await engine::WaitForSeconds{0.1f};
  }
  ConnectChat(std::function<void(int32_t, const std::string&)>{});
  co_await engine::WaitForSeconds{2.0f};
}

void NetworkManager::ConnectChat(std::function<void(int32_t, const std::string&)>) {
  ChatServiceLog("Chat Try Connect Chat Reconnecting");
  // The handler is looked up when the close arrives, not when the connection is made, so
  // ChatConnectRoutine can install one on a connection that is already live. It is copied to a
  // local first, because a handler that assigns _onChatClosed would otherwise destroy the function
  // being run. The lambda holds a plain this, so the manager has to outlive the client's use of
  // it.
  _chat->Connect(_chatIp, _chatPort, nullptr, [this](int32_t code, const std::string& text) {
    auto act = _onChatClosed;
    if (act) act(code, text);
  });
}

void NetworkManager::DisConnectChat() {
  ChatServiceLog("Chat Try Disconnect");
  _chat->Disconnect();
}

bool NetworkManager::IsDisconnecting() const { return _chat->IsDisconnecting(); }
// True while the hub is connected: this reads the client's connected flag, not its reconnecting
// flag.
bool NetworkManager::ChatReconnectingCheck() const { return _chat->IsConnect(); }
// Pumps the client's record queue on the main thread. Answers from the hub reach the completions
// in this file through this call, so they stop arriving if it is not made every frame.
void NetworkManager::ChatRespond() { _chat->Listen(); }
void NetworkManager::ChatClearQueue() { _chat->ClearQueue(); }

int32_t NetworkManager::ChatWorldId() const { return _dataManager ? _dataManager->ChatWorldId() : 0; }
// An empty optional, which is also the result without a data manager, makes ChatAuthRoutine end
// without sending anything.
std::optional<std::string> NetworkManager::ChatFamilyName() const {
  return _dataManager ? _dataManager->ChatFamilyName() : std::nullopt;
}
int64_t NetworkManager::ChatCurMapIndex() const { return _dataManager ? _dataManager->ChatCurMapIndex() : 0; }

// ---- Authentication

void NetworkManager::RequestChatAuth() { StartChatAuth(0); }

// The attempt number sets only the wait before sending. OnChatAuthResult calls back in with a
// higher number after a refusal, which makes the two methods one retry loop.
void NetworkManager::StartChatAuth(int attempt) {
  const std::vector<uint8_t>& token = ChatToken();
  ChatServiceLog(runtime::Format("RequestChatAuth // TokenCount : {0}", {token.size()}));
  // Returning here changes nothing: the authenticated flag keeps its value and a routine already
  // waiting goes on.
  if (token.empty()) return;
  // Cleared until the hub says SUCCESS; meanwhile ChangeTerrainChat does nothing.
  _isChatAuthSuccess = false;
  // One authentication waits at a time; a newer request replaces it.
  if (_driver && _corAuth) _driver->StopRoutine(_corAuth);
  // The routine takes the token by value, so its own copy lasts through the wait even if the one
  // behind ChatToken() is replaced. World id and family name are likewise fixed now, not when the
  // request is sent.
  auto routine = ChatAuthRoutine(token, ChatWorldId(), ChatFamilyName(), ChatBackoff(attempt), attempt);
  if (_driver) _corAuth = _driver->StartRoutine(std::move(routine));
}

engine::Routine NetworkManager::SetChatAuthRequest(std::vector<uint8_t> token, int32_t worldId,
                                                   std::optional<std::string> familyName) {
  // Handed back for the caller to await and not stored in _corAuth, so a later StartChatAuth does
  // not stop it. It waits 1 s and counts as attempt 0.
  return ChatAuthRoutine(std::move(token), worldId, std::move(familyName), 1.0f, 0);
}

engine::Routine NetworkManager::ChatAuthRoutine(std::vector<uint8_t> token, int32_t worldId,
                                                std::optional<std::string> familyName, float wait, int attempt) {
  if (!familyName) co_return;
  co_await engine::WaitForSeconds{wait};
  // The attempt travels with the callback so that a refusal knows where the chain stands: refused
  // at attempt 2, after a 4 s wait, it goes on with attempt 3 and 8 s, caps permitting.
  _chat->AuthWithBlockList(token, worldId, *familyName,
                           [this, attempt](const MsgData& m) { OnChatAuthResult(m, attempt); });
}

bool NetworkManager::ChatMayRetry(const std::string& what, int& tries, eNetResultType result) {
  // Counts the refusal in the caller's own counter. If CHAT_MAX_TRIES were 5, refusals 1 to 4
  // would return true; the fifth would log, set the counter back to 0 and return false, so a later
  // request starts with a full allowance.
  if (++tries < CHAT_MAX_TRIES) return true;
  MyDebug::LogError(runtime::Format("Chat {0} refused {1} times, giving up: {2}", {what, tries, EnumText(result)}));
  tries = 0;
  return false;
}

void NetworkManager::OnChatAuthResult(const MsgData& m, int attempt) {
  ChatServiceLog(runtime::Format("Chat Auth Result : {0}", {EnumText(m.eResultType)}));
  switch (m.eResultType) {
    case eNetResultType::SUCCESS: {
      if (ChatLogState* log = _dataManager ? _dataManager->ChatLog() : nullptr) {
        // The hub's list replaces the local one, so old entries go first; a reply without text
        // leaves the list empty.
        log->_blockUsers.Clear();
        if (m.Text && !m.Text->empty()) {
          std::vector<NetPacket::BlockUserEntry> list;
          std::string why;
          // A parse error is logged but does not undo the authentication, and whatever entries the
          // parser put in the list are still added.
          if (!NetPacket::ParseBlockUserList(*m.Text, list, why)) MyDebug::LogError("Chat block list: " + why);
          for (auto& e : list) log->_blockUsers.TryAdd(e.u, std::move(e.f));  // the first entry of a uid wins
        }
      }
      _isChatAuthSuccess = true;
      // Has to come before the channels are entered, so that each starts with a full allowance of
      // tries and the shortest wait. Clearing the map also ends every reference into it, which
      // CommonChatResult has to allow for.
      _chatChannelTries.clear();
      EnterBasicChat();
      return;
    }
    case eNetResultType::CHAT_INVALID_NICKNAME_LENGTH:
    case eNetResultType::CHAT_DUPLICATE_PROTOCOL:
    case eNetResultType::CHAT_BLOCK_LIST_FAIL:
    case eNetResultType::WORLDID_IS_ZERO:
      return;  // stays unauthenticated
    case eNetResultType::CHAT_ALREADY_AUTH:
      // Rebuilds the connection to the stored address. With the hub still connected and a driver
      // present, ChatConnectRoutine closes the old connection before opening the new one.
      ConnectChat(_chatIp, _chatPort);
      return;
    case eNetResultType::NOT_CONNECTED:
      return;  // nothing was sent; the next connection authenticates afresh
    default:
      // Asked again for as long as the hub refuses: without it the family
      // has no chat at all. A lost connection ends the chain (NOT_CONNECTED
      // above); its reconnection authenticates afresh.
      StartChatAuth(std::min(attempt + 1, CHAT_AUTH_MAX_STEP));
      return;
  }
}

void NetworkManager::GetChatRequestAction() {
  // EnterChatType, ExitChatType and ChangeTerrainChat pass this on as their completion. Until it
  // is installed they pass an empty function, and their results are dropped without a retry. It
  // receives successes too, which CommonChatResult needs to reset its counts.
  _chatFailAct = [this](eNetResultType result, ChatRecvPID pid) {
    if (_driver) _driver->StartRoutine(CommonChatResult(result, pid));
  };
}

engine::Routine NetworkManager::CommonChatResult(eNetResultType result, ChatRecvPID recvPid) {
  if (result == eNetResultType::NOT_CONNECTED) {
    // Nothing was sent: asking again would fail the same way, and the next
    // connection's authentication enters the channels anew.
    ChatServiceLog(runtime::Format("Chat {0} not sent: the hub is not connected", {ChatPidText(recvPid)}));
    co_return;
  }
  // Already being in the channel is what an enter request wanted, so it counts as success and is
  // not repeated.
  const bool refused = result != eNetResultType::SUCCESS && result != eNetResultType::CHAT_ALREADY_ENTER;
  // Each operation has its own count under its reply id, so refusals from the guild channel do not
  // use up the tries of the world channel. A first use creates the count at 0.
  int& tries = _chatChannelTries[static_cast<uint8_t>(recvPid)];
  // The count is raised only after the wait, so the first refusal waits 1 s, the second 2 s and
  // the third 4 s, up to the cap.
  co_await engine::WaitForSeconds{refused ? ChatBackoff(tries) : 1.0f};
  ChatServiceLog(runtime::Format("ChatRecv Result: {0} recvPID // {1}", {EnumText(result), ChatPidText(recvPid)}));
  // Looked up again because an authentication that succeeds during the wait clears the map, which
  // would leave the earlier reference dangling.
  int& counted = _chatChannelTries[static_cast<uint8_t>(recvPid)];
  if (!refused) {
    counted = 0;
    co_return;
  }
  if (!ChatMayRetry(ChatPidText(recvPid), counted, result)) co_return;
  // The hub has no data for this user, so repeating the channel request would not help.
  // Authenticating again does, and its success enters the channels through EnterBasicChat.
  if (result == eNetResultType::NOT_FOUND_USER_DATA) {
    co_await SetChatAuthRequest(ChatToken(), ChatWorldId(), ChatFamilyName());
    co_return;
  }
  ChatServiceLog(runtime::Format("Chat result : {0} // Type : {1}", {EnumText(result), ChatPidText(recvPid)}));
  // Read after the wait, like the map index below, so the repeat uses the current guild and map
  // and not those of the refused request.
  const uint64_t guild = _services.chatModels ? _services.chatModels->GuildUid() : 0;
  switch (recvPid) {
    case ChatRecvPID::EnterWorld: EnterChatType(eNetChatType::WORLD, 0, 0); break;
    case ChatRecvPID::ExitWorld: ExitChatType(eNetChatType::WORLD); break;
    case ChatRecvPID::EnterTerrain:
      EnterChatType(eNetChatType::TERRAIN, static_cast<int32_t>(ChatCurMapIndex()), 0);
      break;
    case ChatRecvPID::ExitTerrain: ExitChatType(eNetChatType::TERRAIN); break;
    // Goes back through the full decision, so if the player has meanwhile entered an instance map,
    // the repeat becomes an exit from the terrain channel.
    case ChatRecvPID::ChangeTerrain: ChangeTerrainChat(ChatCurMapIndex()); break;
    case ChatRecvPID::EnterGuild: EnterChatType(eNetChatType::GUILD, 0, guild); break;
    case ChatRecvPID::ExitGuild: ExitChatType(eNetChatType::GUILD); break;
    case ChatRecvPID::ExitParty: ExitChatType(eNetChatType::PARTY); break;
    default: break;  // EnterParty and ChangeWorldChannel are not repeated
  }
}

void NetworkManager::SetChatTokenRequest(
    const std::string& accountId, const std::string& authKey,
    std::function<void(eNetResultType, std::optional<std::vector<int64_t>>)> onAction) {
  _chat->Token(accountId, authKey, [onAction = std::move(onAction)](const MsgData& m) {
    // The list is set only when the text also parses. A caller can therefore receive SUCCESS with
    // no list and has to test both arguments.
    std::optional<std::vector<int64_t>> list;
    if (m.eResultType == eNetResultType::SUCCESS && m.Text) {
      std::vector<int64_t> ids;
      std::string error;
      if (NetPacket::ParseChatTokenIds(*m.Text, ids, error)) {
        list = std::move(ids);
      } else {
        ChatServiceLog("Token : " + error);
      }
    }
    if (onAction) onAction(m.eResultType, std::move(list));
  });
}

// ---- Channels

void NetworkManager::EnterBasicChat() {
  // The requests go out together without waiting for one another's answers; each is retried on its
  // own through _chatFailAct. Party and guild are read at this moment, and an id of 0 means there
  // is none to enter.
  EnterChatType(eNetChatType::TERRAIN, static_cast<int32_t>(ChatCurMapIndex()), 0);
  EnterChatType(eNetChatType::WORLD, 0, 0);
  const uint64_t party = _services.chatModels ? _services.chatModels->PartyId() : 0;
  const uint64_t guild = _services.chatModels ? _services.chatModels->GuildUid() : 0;
  if (party != 0) EnterChatType(eNetChatType::PARTY, 0, party);
  if (guild != 0) EnterChatType(eNetChatType::GUILD, 0, guild);
}

// mapIndex counts only for TERRAIN and uid only for PARTY and GUILD; callers pass 0 for the one
// that does not apply. Other types are logged and send nothing.
void NetworkManager::EnterChatType(eNetChatType type, int32_t mapIndex, uint64_t uid) {
  ChatServiceLog(runtime::Format("Enter Chat Type : {0}", {EnumText(type)}));
  switch (type) {
    case eNetChatType::WORLD: SetChatEnterWorld(_chatFailAct); break;
    case eNetChatType::TERRAIN: SetChatEnterTerrain(mapIndex, _chatFailAct); break;
    case eNetChatType::PARTY: SetChatEnterParty(uid, _chatFailAct); break;
    case eNetChatType::GUILD: SetChatEnterGuild(uid, _chatFailAct); break;
    default: break;
  }
}

void NetworkManager::ExitChatType(eNetChatType type) {
  ChatServiceLog(runtime::Format("Exit Chat : {0}", {EnumText(type)}));
  switch (type) {
    case eNetChatType::WORLD: SetChatExitWorld(_chatFailAct); break;
    case eNetChatType::TERRAIN: SetChatExitTerrain(_chatFailAct); break;
    case eNetChatType::PARTY: SetChatExitParty(_chatFailAct); break;
    case eNetChatType::GUILD: SetChatExitGuild(_chatFailAct); break;
    default: break;
  }
}

void NetworkManager::ChangeTerrainChat(int64_t mapIndex) {
  // Nothing is lost by returning here, since a successful authentication enters the terrain
  // channel of the map current at that time.
  if (!_isChatAuthSuccess) return;
  cMapBasicTable::RecordPtr map;
  // Without a table or a matching record, map stays null and the index is treated as an ordinary
  // map, so the terrain change is still sent.
  if (auto* table = TableManager::mapBasicTable()) table->TryGetRecord(mapIndex, map);
  // Instance maps take no part in terrain chat: the player leaves the channel and joins none until
  // a later change to an ordinary map.
  if (map && (map->AREA_TYPE == eNetAreaType::INSTANCE_PVP || map->AREA_TYPE == eNetAreaType::INSTANCE_PVE)) {
    ExitChatType(eNetChatType::TERRAIN);
    return;
  }
  SetChatChangeTerrain(static_cast<int32_t>(mapIndex), _chatFailAct);
}

void NetworkManager::AllExitChat() {
  // All four exits are sent whether or not the channel was entered, and a refused one is retried
  // like any other channel request.
  ExitChatType(eNetChatType::WORLD);
  ExitChatType(eNetChatType::TERRAIN);
  ExitChatType(eNetChatType::PARTY);
  ExitChatType(eNetChatType::GUILD);
}

namespace {
// The answer's result and the operation's own reply id.
NetPacket::NetWSChatClient::Action ChannelCompletion(NetworkManager::ChatChannelAction onAction, ChatRecvPID pid) {
  // The id is fixed when the request is made, not read from the message, because CommonChatResult
  // uses it to pick both the retry count and the operation to repeat.
  return [onAction = std::move(onAction), pid](const MsgData& m) {
    if (onAction) onAction(m.eResultType, pid);
  };
}
NetPacket::NetWSChatClient::Action ResultCompletion(NetworkManager::ChatResultAction onAction) {
  return [onAction = std::move(onAction)](const MsgData& m) {
    if (onAction) onAction(m.eResultType);
  };
}
}  // namespace

void NetworkManager::SetChatEnterWorld(ChatChannelAction a) {
  // In this group the id given to ChannelCompletion has to name the same operation as the client
  // call beside it; a mismatch would make a refusal repeat a different request.
  _chat->EnterWorld(ChannelCompletion(std::move(a), ChatRecvPID::EnterWorld));
}
void NetworkManager::SetChatEnterTerrain(int32_t terrainId, ChatChannelAction a) {
  _chat->EnterTerrain(terrainId, ChannelCompletion(std::move(a), ChatRecvPID::EnterTerrain));
}
void NetworkManager::SetChatEnterParty(uint64_t partyUid, ChatChannelAction a) {
  _chat->EnterParty(partyUid, ChannelCompletion(std::move(a), ChatRecvPID::EnterParty));
}
void NetworkManager::SetChatEnterGuild(uint64_t guildUid, ChatChannelAction a) {
  _chat->EnterGuild(guildUid, ChannelCompletion(std::move(a), ChatRecvPID::EnterGuild));
}
void NetworkManager::SetChatExitWorld(ChatChannelAction a) {
  _chat->ExitWorld(ChannelCompletion(std::move(a), ChatRecvPID::ExitWorld));
}
void NetworkManager::SetChatExitTerrain(ChatChannelAction a) {
  _chat->ExitTerrain(ChannelCompletion(std::move(a), ChatRecvPID::ExitTerrain));
}
void NetworkManager::SetChatExitParty(ChatChannelAction a) {
  _chat->ExitParty(ChannelCompletion(std::move(a), ChatRecvPID::ExitParty));
}
void NetworkManager::SetChatExitGuild(ChatChannelAction a) {
  _chat->ExitGuild(ChannelCompletion(std::move(a), ChatRecvPID::ExitGuild));
}
void NetworkManager::SetChatChangeTerrain(int32_t terrainId, ChatChannelAction a) {
  _chat->ChangeTerrain(terrainId, ChannelCompletion(std::move(a), ChatRecvPID::ChangeTerrain));
}
void NetworkManager::SetChatChangeWorld(int32_t channel, ChatChannelAction a) {
  _chat->ChangeWorldChannel(channel, ChannelCompletion(std::move(a), ChatRecvPID::ChangeWorldChannel));
}

// ---- Sending, blocking, friends

namespace {
// A player's line that the hub did not take for want of a connection
// (reconnecting, closed, never connected): the player is asked to try again,
// and the caller hears the failure.
NetPacket::NetWSChatClient::Action SentLineCompletion(NetworkManager::ChatResultAction onAction) {
  return [onAction = std::move(onAction)](const MsgData& m) {
    // The client refuses an unconnected send before the call returns, so this message and the
    // caller's action both run inside the SendChat call. Callers should be ready for their action
    // to run that early.
    if (m.eResultType == eNetResultType::NOT_CONNECTED) {
      ChatServiceLog(runtime::Format("Chat {0} not sent: the hub is not connected", {ChatPidText(m.PID)}));
      Utils::OpenMsg(TableManager::GetLocalizeString("ERRMSG_TRY_AGAIN"));
    }
    if (onAction) onAction(m.eResultType);
  };
}
}  // namespace

void NetworkManager::SendChatWhisper(uint64_t userUid, const std::string& msg, ChatResultAction a) {
  _chat->ChatWhisper(userUid, msg, SentLineCompletion(std::move(a)));
}
void NetworkManager::SendChatWhisperByName(const std::string& familyName, const std::string& msg, ChatResultAction a) {
  _chat->ChatWhisperByName(familyName, msg, SentLineCompletion(std::move(a)));
}
void NetworkManager::SendChatWorld(const std::string& msg, ChatResultAction a) {
  _chat->ChatWorld(msg, SentLineCompletion(std::move(a)));
}
void NetworkManager::SendChatTerrain(const std::string& msg, ChatResultAction a) {
  _chat->ChatTerrain(msg, SentLineCompletion(std::move(a)));
}
void NetworkManager::SendChatGuild(const std::string& msg, ChatResultAction a) {
  _chat->ChatGuild(msg, SentLineCompletion(std::move(a)));
}
void NetworkManager::SendChatParty(const std::string& msg, ChatResultAction a) {
  _chat->ChatParty(msg, SentLineCompletion(std::move(a)));
}
void NetworkManager::SetChatBlockAdd(uint64_t uid, ChatResultAction a) {
  // From here on the plain completion is used: a missing connection shows the player no message,
  // and the caller has to act on NOT_CONNECTED itself. The local block list is not changed here
  // either.
  _chat->BlockAdd(uid, ResultCompletion(std::move(a)));
}
void NetworkManager::SetChatBlockRemove(uint64_t uid, ChatResultAction a) {
  _chat->BlockRemove(uid, ResultCompletion(std::move(a)));
}
void NetworkManager::FriendRequest(uint64_t uid, ChatResultAction a) {
  _chat->FriendRequest(uid, ResultCompletion(std::move(a)));
}
void NetworkManager::FriendPermission(uint64_t uid, ChatResultAction a) {
  _chat->FriendPermission(uid, ResultCompletion(std::move(a)));
}
void NetworkManager::FriendRemove(uint64_t uid, ChatResultAction a) {
  _chat->FriendRemove(uid, ResultCompletion(std::move(a)));
}
void NetworkManager::FriendList(int32_t revision,
                                std::function<void(eNetResultType, int32_t, const std::string&)> onAction) {
  _chat->FriendList(revision, [onAction = std::move(onAction)](const MsgData& m) {
    // A missing text is passed as an empty string. The string is a temporary that ends with the
    // call, so an action that keeps it has to copy it.
    if (onAction) onAction(m.eResultType, m.Channel, m.Text.value_or(std::string()));
  });
}
// The string argument is ignored; the ping carries no text.
void NetworkManager::SendChatPing(const std::string&, ChatResultAction a) { _chat->Ping(ResultCompletion(std::move(a))); }

// ---- Pushes

void NetworkManager::AddChatLine(eChatType type, uint64_t userUid, const std::string& familyName,
                                 const std::string& msg, bool redDot) {
  sChatPrintInfo line;
  line._chatType = type;
  line._userUid = userUid;
  // Name and message are stored already escaped, so code that displays the log should not escape
  // them a second time.
  line._name = ChatEscapeMarkup(familyName);
  line._message = ChatEscapeMarkup(msg);
  // This is the local time at which the push was handled, not a time given by the hub, so a line
  // that waited in the queue is stamped late.
  line._chatTime = runtime::DateTime::Now();
  AddChatLogDic(line);
  // The event follows the log change by at least a frame.
  MainThreadManager::GetAction([type, redDot] {
    // Only values are captured, and the event bus is looked up when the action runs, since it may
    // not exist by then.
    if (auto* bus = EventManager::inst()) bus->OnChatUpdateLogEvent(true, type, redDot);
  });
}

namespace {
std::string ChatPushLine(const char* name, uint64_t userUid, const std::string& familyName, const std::string& msg) {
  return runtime::Format("{0}: userUid:{1} familyName:{2} msg:{3}", {name, userUid, familyName, msg});
}
}  // namespace

// The hub answers the player's own whisper with it, under the player's uid;
// the chat window wrote that line (uncensored) when it was sent, so it is
// neither shown twice nor marked as a new whisper.
namespace {
bool IsOwnWhisperEcho(const INetDataManager* state, uint64_t userUid) {
  // A uid of 0 is never taken for the player, or a push without a sender would match a family uid
  // that is still 0 and vanish. Without a data manager nothing counts as an echo and the line is
  // shown.
  return userUid != 0 && state && userUid == state->ChatFamilyUid();
}
}  // namespace

void NetworkManager::OnNtfyWhisper(uint64_t userUid, const std::string& familyName, const std::string& msg) {
  // An echo is kept out of the chat log but still written to the network log. Whispers are the
  // only pushes here that ask for the red dot.
  if (!IsOwnWhisperEcho(_dataManager, userUid)) AddChatLine(eChatType::WHISPER, userUid, familyName, msg, true);
  MyDebug::LogNet(ChatPushLine("OnNtfyWhisper", userUid, familyName, msg));
}
void NetworkManager::OnNtfyWhisperByName(uint64_t userUid, const std::string& familyName, const std::string& msg) {
  if (!IsOwnWhisperEcho(_dataManager, userUid)) AddChatLine(eChatType::WHISPER, userUid, familyName, msg, true);
  MyDebug::LogNet(ChatPushLine("OnNtfyWhisperByName", userUid, familyName, msg));
}
void NetworkManager::OnNtfyWorld(uint64_t userUid, const std::string& familyName, const std::string& msg) {
  MyDebug::LogNet(ChatPushLine("OnNtfyWorld", userUid, familyName, msg));
  // Channel lines have no echo test: a push under the player's own uid is added like anyone
  // else's.
  AddChatLine(eChatType::WORLD, userUid, familyName, msg, false);
}
void NetworkManager::OnNtfyTerrain(uint64_t userUid, const std::string& familyName, const std::string& msg) {
  MyDebug::LogNet(ChatPushLine("OnNtfyTerrain", userUid, familyName, msg));
  AddChatLine(eChatType::TERRAIN, userUid, familyName, msg, false);
}
void NetworkManager::OnNtfyGuild(uint64_t userUid, const std::string& familyName, const std::string& msg) {
  MyDebug::LogNet(ChatPushLine("OnNtfyGuild", userUid, familyName, msg));
  AddChatLine(eChatType::GUILD, userUid, familyName, msg, false);
}
void NetworkManager::OnNtfyParty(uint64_t userUid, const std::string& familyName, const std::string& msg) {
  // The network log gets the name and message as received, while AddChatLine stores the escaped
  // form, so the two can differ for the same line.
  MyDebug::LogNet(ChatPushLine("OnNtfyParty", userUid, familyName, msg));
  AddChatLine(eChatType::PARTY, userUid, familyName, msg, false);
}

}  // namespace VORN
