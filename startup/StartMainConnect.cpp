/*
 * Takes the player from a touch on the title to a game connection with barrack information, as a
 * chain of coroutines. The touch starts ConnectToWorldServer, which passes the world's queue,
 * connects to the world server, gets CheckAuth and the web token, then hands over to
 * ConnectToGameServer. Reply handlers store addresses and set flags, and WaitStep watches those
 * flags against a deadline. The queue mark lives in the login object, which both sides share.
 * InitConnect ends a road and moves _sequence on, so that its late replies are dropped.
 */
#include "startup/StartMainConnect.h"

#include <openssl/sha.h>

#include <cstdio>

#include "engine/Behaviour.h"
#include "engine/Log.h"
#include "engine/SystemInfo.h"
#include "engine/Time.h"
#include "messages/c2qs/Queue_records.h"
#include "messages/c2s/SignIn_records.h"
#include "net/http/NetHttpArenaClientC2ARS.h"
#include "net/http/NetHttpAuctionClient.h"
#include "net/http/NetHttpClient.h"
#include "net/http/NetHttpWorldQueueClient.h"
#include "net/tcp/NetTcpClientEx.h"
#include "net/tcp/NetworkManager.h"
#include "shell/ConfigManager.h"
#include "shell/GameMode.h"
#include "shell/SystemSettingDocument.h"
#include "shell/Utils.h"
#include "startup/AccountManager.h"
#include "startup/NotificationManager.h"
#include "startup/StartMainLogin.h"
#include "state/DataManager.h"

namespace VORN::Experimental {

namespace {

namespace C2QS = NetPacket::C2QS;
namespace C2S = NetPacket::C2S;
using PPResult = NetPacket::BaseHttpClient::PPResult;

// The road's own limit is only the last resort: the network layer ends a
// silent connection, reply or web exchange first.
static_assert(StartMainConnect::WAIT_TIME_OUT > NetworkManager::REPLY_TIME_OUT);
// Divided by 1000 because the TCP client counts in milliseconds, while the road's limit is added
// to a clock in seconds.
static_assert(StartMainConnect::WAIT_TIME_OUT > Arvelin::NetTcpClientEx::TIME_OUT / 1000);
static_assert(StartMainConnect::WAIT_TIME_OUT > NetPacket::BaseHttpClient::REQUEST_TIME_LIMIT);

// Read afresh for each packet. Without a data manager or a stored id the packet carries an empty
// text.
std::string AccountIdOfSignIn() {
  auto* data = DataManager::inst();
  return data && data->AccountId() ? *data->AccountId() : std::string();
}

std::string AuthKeyOfSignIn() {
  auto* data = DataManager::inst();
  return data && data->AuthKey() ? *data->AuthKey() : std::string();
}

// For the log only: a missing record reads "none", and a record with port 8080 but no address
// reads ":8080".
std::string ServerText(const NetPacket::sNetServerSimpleInfoT* info) {
  if (!info) return "none";
  return info->Ip.value_or("") + ":" + std::to_string(info->Port);
}

}  // namespace

// Any hook may be left empty, since each is tested before its call; the road then goes on without
// that window or step.
StartMainConnect::StartMainConnect(engine::Behaviour& owner, StartMainLogin& login, Hooks hooks)
    : _owner(owner), _login(login), _hooks(std::move(hooks)) {}

StartMainConnect::~StartMainConnect() { ++_sequence; }

// A changed world voids the place already won, so the next touch registers again.
// ConnectToWorldServer also reads the changed flag, to leave the old queue first if it is still
// being polled.
void StartMainConnect::OnWorldChosen(bool changed) {
  _isWorldQueueServerChanged = changed;
  if (changed) _login._isPassedWorldQueue = false;
  _isBlockTouchToStart = false;
}

bool StartMainConnect::WaitUntil_PassedWorldQueue() const { return _login._isPassedWorldQueue; }

// Lets two log lines be matched without printing the key: the first two bytes of its SHA-256, so a
// digest starting 0x0a 0xf3 gives "0af3". With 65536 possible texts, different keys can share one.
// The buffer holds four digits and the closing zero.
std::string StartMainConnect::KeyFingerprint(const std::string& key) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(key.data()), key.size(), digest);
  char text[5];
  std::snprintf(text, sizeof text, "%02x%02x", digest[0], digest[1]);
  return text;
}

// The tests run from the cheapest refusal to the real start: blocked, no server selected, no world
// known, world under maintenance. Just the last path blocks further touches and connects.
void StartMainConnect::OnClickBtn_TouchToScreen() {
  if (_isBlockTouchToStart) {
    engine::Log::Info("UIPanel_StartMain.OnClickBtn_TouchToScreen() >> action is blocked.");
    return;
  }
  if (!_login._isSelectServer) {
    engine::Log::Info("UIPanel_StartMain.OnClickBtn_TouchToScreen() >> Not Select Server");
    return;
  }
  // Without a world there is no address to connect to, so the touch opens the server choice
  // instead, unless that is blocked too.
  if (!_login._worldQueueServerInfo) {
    if (_isBlockServerSelect) {
      engine::Log::Info("UIPanel_StartMain.OnClickBtn_SelectServer() >> action is blocked.");
    } else if (_hooks.openServerSelect) {
      _hooks.openServerSelect();
    }
    return;
  }
  const auto& world = *_login._worldQueueServerInfo;
  // Checked at the touch, before any packet goes out. Both blocks are lifted so that the player
  // can pick another world or try again.
  if (_login._maintenanceTable.Count() > 0 && _login._maintenanceTable.ContainsKey(world.WorldID)) {
    _login.OpenMaintenancePopup(world.WorldID, nullptr);
    _isBlockTouchToStart = false;
    _isBlockServerSelect = false;
    return;
  }
  // Both stay blocked until the queue gives a waiting number or InitConnect lifts them, so a
  // second touch cannot start a second road meanwhile.
  _isBlockTouchToStart = true;
  _isBlockServerSelect = true;
  StartConnectToWorldServer(world.IpAddress.value_or(""), static_cast<int32_t>(world.PortNumber));
}

void StartMainConnect::StartConnectToWorldServer(const std::string& ip, int32_t port) {
  if (_connectHandle) _owner.StopRoutine(_connectHandle);
  // Must be cleared before the routine starts: InitConnect leaves it set after a failure, and
  // WaitStep would end at once on it.
  _failed = false;
  GameMode::SetIsCompleteLoad(false);
  _connectHandle = _owner.StartRoutine(ConnectToWorldServer(ip, port));
}

// Waits for done, a failure, a superseded road or the deadline, whichever comes first, and reports
// through ok whether the road may go on. The pointer refers to a local of the awaiting coroutine,
// and callers must leave when it is false.
engine::Routine StartMainConnect::WaitStep(std::function<bool()> done, const char* what, bool* ok) {
  const uint64_t sequence = _sequence;
  const double deadline = engine::Time::timeAsDouble() + _waitTimeOut;
  // Named: a temporary awaitable is destroyed twice by this compiler.
  const engine::WaitUntil ended{[&] {
    return done() || _failed || !Alive(sequence) || engine::Time::timeAsDouble() >= deadline;
  }};
  co_await ended;
  *ok = Alive(sequence) && !_failed && done();
  // Only a plain time-out is reported here. A road that failed or was replaced has been dealt with
  // elsewhere, and a second report would reset the new road.
  if (!*ok && Alive(sequence) && !_failed)
    FailAndReturnToLogin(eNetResultType::TIME_OUT, std::string("no ") + what + " in time");
}

// InitConnect runs before the login step, because it clears the login's blocked and completed
// flags that the step starts from. It also moves _sequence on, which turns away the remaining
// replies of this road.
void StartMainConnect::FailAndReturnToLogin(eNetResultType result, const std::string& why) {
  engine::Log::Warning("UIPanel_StartMain >> the connection to the game ends: " + why);
  _failed = true;
  Utils::OpenErrorMsg(result);
  InitConnect();
  if (_hooks.startLoginStep) _hooks.startLoginStep();
}

engine::Routine StartMainConnect::ConnectToWorldServer(std::string ip, int32_t port) {
  engine::Log::Info("UIPanel_StartMain.ConnectToWorldServer() >> call.");
  const uint64_t sequence = _sequence;
  auto& network = NetworkManager::inst();
  bool ok = false;

  // The old queue is left only when a poll is still running for it and the player has chosen
  // another world.
  if (_hasQueuePoll && _isWorldQueueServerChanged) {
    _isUnregistered = false;
    network.HttpWorldQueue().SendWorldQueueUnregister(
        C2QS::sNetSend_WorldQueueUnregisterT{AccountIdOfSignIn(), AuthKeyOfSignIn()},
        [this, sequence](const PPResult& r) {
          if (!Alive(sequence)) return;
          const auto reply = r.Get<C2QS::sNetRecv_WorldQueueUnregisterT>();
          const auto code = reply ? reply->Result : eNetResultType::FAIL;
          engine::Log::Info("RecvPkt_WorldQueueUnregister(" + std::string(EnumNameeNetResultType(code)) + ")");
          // A refusal shows its message but still ends the wait below; only a success stops the
          // old poll.
          if (code != eNetResultType::SUCCESS) {
            Utils::OpenErrorMsg(code);
          } else {
            if (_queuePollHandle) _owner.StopRoutine(_queuePollHandle);
            _queuePollHandle = {};
            ++_pollSerial;  // a poll reply still on its way is dropped
            _hasQueuePoll = false;
            // With the mark cleared, the road goes on to register at the new world further down.
            _login._isPassedWorldQueue = false;
          }
          _isUnregistered = true;
        },
        [this, sequence](const PPResult&) {
          if (Alive(sequence)) FailAndReturnToLogin(eNetResultType::FAIL, "the queue server did not answer");
        });
    engine::Log::Info("SendPkt_WorldQueueUnregister");
    const std::function<bool()> until1 = [this] { return _isUnregistered; };
    co_await WaitStep(until1, "queue unregister reply", &ok);
    if (!ok) co_return;
    _isWorldQueueServerChanged = false;
  }

  // Skipped when the place is already won. Otherwise the registration either wins it at once or
  // starts a poll, and this routine sleeps until a poll reply sets the mark.
  if (!_login._isPassedWorldQueue) {
    co_await WorldQueueProcess(ip, port);
    if (!Alive(sequence) || _failed) co_return;
    // A queued world may take its time: each poll reply is awaited on its own.
    const engine::WaitUntil granted{[&] { return _login._isPassedWorldQueue || _failed || !Alive(sequence); }};
    co_await granted;
    if (!Alive(sequence) || _failed) co_return;
    if (_hooks.closeQueuePopup) _hooks.closeQueuePopup();
  }

  engine::Log::Info("Connect : WORLD");
  // The registration and poll replies store _worldServerInfo just before they set the passed mark.
  // Keep the two together, as it is used here without a null test.
  network.Connect(eNetServerType::WORLD, _worldServerInfo->Ip.value_or(""), static_cast<int32_t>(_worldServerInfo->Port));
  const std::function<bool()> until2 = [&network] { return network.isConnectToWorldServer(); };
  co_await WaitStep(until2, "world connection", &ok);
  if (!ok) co_return;

  // One packet leads to two waits: its reply sets the first flag and then asks for the web token,
  // whose answer sets the second. Each wait has its own deadline.
  SendPkt_CheckAuth();
  const std::function<bool()> until3 = [this] { return _isCompleteCheckAuth; };
  co_await WaitStep(until3, "CheckAuth reply", &ok);
  if (!ok) co_return;
  const std::function<bool()> until4 = [this] { return _isRecvHttpToken; };
  co_await WaitStep(until4, "web token", &ok);
  if (!ok) co_return;

  if (NotificationManager* notifications = NotificationManager::inst()) notifications->InitSubscribe();
  if (_hooks.languageValue)
    ConfigManager::SetString_Common(eConfigCategoryType::TEMP, "TEMP_LOCAL_LAST_SELECT_LANGUAGE", _hooks.languageValue());
  // _channelServerInfo is set by now, because CheckAuth fails the road when the reply names no
  // game server.
  ConfigManager::SetInt_Common(eConfigCategoryType::PLAY, "PLAY_LAST_PLAYED_WORLD_SERVER_ID", _channelServerInfo->WorldId);
  engine::Log::Info("ConnectToGameServer");
  co_await ConnectToGameServer(_channelServerInfo->Ip.value_or(""), static_cast<int32_t>(_channelServerInfo->Port));
}

// Registers for the world and returns once the reply has come. That may mean a place or just a
// number in the queue, so the caller must still look at the passed mark.
engine::Routine StartMainConnect::WorldQueueProcess(std::string ip, int32_t port) {
  const uint64_t sequence = _sequence;
  auto& queue = NetworkManager::inst().HttpWorldQueue();
  queue.SetAddress(ip, port, "application/octet-stream");
  // Shared with the handlers, which may still be called after this coroutine and its locals are
  // gone.
  auto answered = std::make_shared<bool>(false);
  queue.SendWorldQueueRegister(
      C2QS::sNetSend_WorldQueueRegisterT{AccountIdOfSignIn(), AuthKeyOfSignIn()},
      [this, sequence, answered](const PPResult& r) {
        if (!Alive(sequence)) return;
        *answered = true;
        const auto reply = r.Get<C2QS::sNetRecv_WorldQueueRegisterT>();
        const auto code = reply ? reply->Result : eNetResultType::FAIL;
        engine::Log::Info("RecvPkt_WorldQueueRegister(" + std::string(EnumNameeNetResultType(code)) + ")");
        if (code != eNetResultType::SUCCESS) {
          _isBlockTouchToStart = false;
          FailAndReturnToLogin(code, "the queue refused");
          return;
        }
        // A reply that names the world server means no queue, and the road continues without a
        // poll.
        if (reply->WorldServerInfo) {
          _worldServerInfo = reply->WorldServerInfo;
          _login._isPassedWorldQueue = true;
          engine::Log::Info("World Queue is Empty. world id: " + std::to_string(_worldServerInfo->WorldId) +
                            " // world server info: " + _worldServerInfo->Ip.value_or("") + ":" +
                            std::to_string(_worldServerInfo->Port));
          return;
        }
        // While waiting in the queue the player may touch again or choose another world.
        _isBlockTouchToStart = false;
        _isBlockServerSelect = false;
        if (_hooks.openQueuePopup) _hooks.openQueuePopup(reply->QueueNumber);
        // Cleared before the poll starts, since the poll's loop runs only while the mark is false.
        _login._isPassedWorldQueue = false;
        _hasQueuePoll = true;
        _queuePollHandle = _owner.StartRoutine(QueuePoll(reply->QueueNumber));
      },
      [this, sequence, answered](const PPResult&) {
        if (!Alive(sequence)) return;
        *answered = true;
        FailAndReturnToLogin(eNetResultType::FAIL, "the queue server did not answer");
      });
  engine::Log::Info("SendPkt_WorldQueueRegister");
  bool ok = false;
  const std::function<bool()> until5 = [answered] { return *answered; };
  co_await WaitStep(until5, "queue registration reply", &ok);
}

// Asks for the place again and again, one request at a time: the next interval begins only after
// the last reply. A missing or refused reply ends the whole road.
engine::Routine StartMainConnect::QueuePoll(int32_t queueNumber) {
  const uint64_t sequence = _sequence;
  // Starting a poll or leaving a queue moves the serial on, so a reply that belongs to an earlier
  // poll is recognised and dropped.
  const uint64_t poll = ++_pollSerial;
  _queueNumber = queueNumber;
  while (!_login._isPassedWorldQueue && Alive(sequence) && poll == _pollSerial) {
    // Number 500 asks again after one second, number 501 after three. Each reply renews the
    // number, so the pace quickens as the player moves up.
    const engine::WaitForSeconds interval{_queueNumber < 501 ? 1.0f : 3.0f};
    co_await interval;
    if (!Alive(sequence)) co_return;
    auto answered = std::make_shared<bool>(false);
    NetworkManager::inst().HttpWorldQueue().SendIsPossibleConnectWorldServer(
        C2QS::sNetSend_IsPossibleConnectWorldServerT{AccountIdOfSignIn(), AuthKeyOfSignIn()},
        [this, sequence, poll, answered](const PPResult& r) {
          if (!Alive(sequence) || poll != _pollSerial) return;
          *answered = true;
          const auto reply = r.Get<C2QS::sNetRecv_IsPossibleConnectWorldServerT>();
          const auto code = reply ? reply->Result : eNetResultType::FAIL;
          engine::Log::Info("RecvPkt_IsPossibleConnectWorldServer(" + std::string(EnumNameeNetResultType(code)) + ")");
          if (code != eNetResultType::SUCCESS) {
            FailAndReturnToLogin(code, "the queue refused the poll");
            return;
          }
          if (reply->WorldServerInfo) {
            _worldServerInfo = reply->WorldServerInfo;
            // The world is settled from here on, so its choice is blocked and closed. Setting the
            // mark then wakes ConnectToWorldServer.
            _isBlockServerSelect = true;
            _login._isPassedWorldQueue = true;
            if (_hooks.closeServerSelect) _hooks.closeServerSelect();
            return;
          }
          _queueNumber = reply->QueueNumber;
          if (_hooks.updateQueuePopup) _hooks.updateQueuePopup(_queueNumber);
        },
        [this, sequence, answered](const PPResult&) {
          if (!Alive(sequence)) return;
          *answered = true;
          FailAndReturnToLogin(eNetResultType::FAIL, "the queue server did not answer");
        });
    engine::Log::Info("SendPkt_IsPossibleConnectWorldServer");
    bool ok = false;
    const std::function<bool()> until6 = [answered] { return *answered; };
    co_await WaitStep(until6, "queue poll reply", &ok);
    if (!ok) co_return;
  }
  // Only the latest poll may clear the flag, or an old one would hide that a newer poll is still
  // running.
  if (Alive(sequence) && poll == _pollSerial) _hasQueuePoll = false;
}

// Stores what the world server says about the other servers and starts the web token request.
// ConnectToWorldServer follows the progress through _isCompleteCheckAuth and _isRecvHttpToken.
void StartMainConnect::SendPkt_CheckAuth() {
  const uint64_t sequence = _sequence;
  auto& network = NetworkManager::inst();
  network.SendCheckAuth(AccountIdOfSignIn(), AuthKeyOfSignIn(),
                        [this, sequence](std::shared_ptr<C2S::sNetRecv_CheckAuthT> reply) {
    if (!Alive(sequence)) return;
    const auto code = reply ? reply->Result : eNetResultType::FAIL;
    _lastCheckAuthResult = code;
    if (code != eNetResultType::SUCCESS) {
      engine::Log::Info("RecvtPkt_CheckAuth (" + std::string(EnumNameeNetResultType(code)) + ")");
      FailAndReturnToLogin(code, "CheckAuth refused");
      return;
    }
    // The game server is the one address the road cannot do without; the web, auction, arena and
    // chat servers may each be absent.
    if (!reply->ConnetChannelServerInfo) {
      FailAndReturnToLogin(eNetResultType::FAIL, "CheckAuth named no game server");
      return;
    }
    auto& net = NetworkManager::inst();
    if (auto* data = DataManager::inst()) {
      data->SetConnectKey(reply->ConnectKey);
      if (reply->WebServerInfo) {
        data->SetWebIp(reply->WebServerInfo->Ip.value_or(""));
        data->SetWebPort(static_cast<int32_t>(reply->WebServerInfo->Port));
      }
      data->SetConnetedChannelServerInfo(reply->ConnetChannelServerInfo);
    }
    // A client whose server is absent from the reply is left with the address it had.
    if (reply->WebServerInfo)
      net.Http().SetAddress(reply->WebServerInfo->Ip.value_or(""), static_cast<int32_t>(reply->WebServerInfo->Port),
                            "application/octet-stream");
    if (reply->AuctionServerInfo)
      net.HttpAuction().SetAddress(reply->AuctionServerInfo->Ip.value_or(""),
                                   static_cast<int32_t>(reply->AuctionServerInfo->Port), "application/octet-stream");
    if (reply->ArenaServerInfo)
      net.HttpArena().SetAddress(reply->ArenaServerInfo->Ip.value_or(""),
                                 static_cast<int32_t>(reply->ArenaServerInfo->Port), "application/octet-stream");
    // The chat hub is optional: the road never waits for it.
    if (reply->ChatServerInfo && !IsUsablePort(reply->ChatServerInfo->Port)) {
      // Tested before the cast to uint16_t below, which would turn a port of 70000 into 4464.
      engine::Log::Warning("CheckAuth chat port " + std::to_string(reply->ChatServerInfo->Port) +
                           " is out of range: no chat");
    } else if (reply->ChatServerInfo) {
      net.ConnectChat(reply->ChatServerInfo->Ip.value_or(""), static_cast<uint16_t>(reply->ChatServerInfo->Port));
    }
    engine::Log::Info("Recv CheckAuth\nweb - " + ServerText(reply->WebServerInfo.get()) + "\nchat - " +
                      ServerText(reply->ChatServerInfo.get()) + "\n");
    _channelServerInfo = reply->ConnetChannelServerInfo;
    // The waiting routine uses _channelServerInfo as soon as it sees this flag, so never set it
    // without that record.
    _isCompleteCheckAuth = true;
    net.SetHttpTokenRequest(
        AccountIdOfSignIn(), AuthKeyOfSignIn(),
        [this, sequence](eNetResultType result) {
          if (!Alive(sequence)) return;
          // The flag means that an answer came, not that a token did: a refusal shows its message
          // and the road goes on.
          if (result != eNetResultType::SUCCESS) Utils::OpenErrorMsg(result);
          _isRecvHttpToken = true;
        },
        true);
    engine::Log::Info("RecvtPkt_CheckAuth (SUCCESS)");
  });
  engine::Log::Info("SendPkt_CheckAuth");
}

// Swaps the world connection for the game connection, sends Connect and then asks for the barrack
// information. Its result stays in _isCreatedFamily and _isSelectedCharacter.
engine::Routine StartMainConnect::ConnectToGameServer(std::string ip, int32_t port) {
  const uint64_t sequence = _sequence;
  auto& network = NetworkManager::inst();
  // Set before the disconnect, so that the mark is already in place when the world connection
  // closes.
  network.SetDisconnectMe(eNetServerType::WORLD, true);
  network.Disconnect(eNetServerType::WORLD, false);
  const engine::WaitForSeconds closing{1.0f};
  co_await closing;
  // The road may have been reset during the second of waiting, and a connection opened now would
  // belong to no road.
  if (!Alive(sequence)) co_return;

  network.Connect(eNetServerType::GAME, ip, port);
  _isCompleteConnect = false;
  bool ok = false;
  const std::function<bool()> until7 = [&network] { return network.isConnectToGameServer(); };
  co_await WaitStep(until7, "game connection", &ok);
  if (!ok) co_return;

  // Stays without a value, rather than an empty text, when the settings do not allow the id to be
  // collected.
  std::optional<std::string> deviceId;
  // The device's own id, as the move's connect sends it.
  if (SystemSettingDocument::ALLOW_COLLECT_DEVCIE_ID()) deviceId = engine::SystemInfo::deviceUniqueIdentifier();
  const auto accountId = AccountIdOfSignIn();
  const uint32_t connectKey = DataManager::inst() ? DataManager::inst()->ConnectKey() : 0;
  // Neither the connect key nor the device id reaches the log.
  engine::Log::Info("SendPkt_Connect " + accountId + " // " + KeyFingerprint(std::to_string(connectKey)) + " // " +
                    EnumNameeNetSNSAccessType(AccountManager::UserType()) + " // " +
                    (deviceId ? "device " + KeyFingerprint(*deviceId) : std::string("no device")));
  auto refused = std::make_shared<bool>(false);
  network.SendConnect(accountId, connectKey, AccountManager::UserType(), eNetClientPlatformStoreType::GOOGLE_PLAY,
                      deviceId, [this, sequence, refused](std::shared_ptr<C2S::sNetRecv_ConnectT> reply) {
    if (!Alive(sequence)) return;
    const auto code = reply ? reply->Result : eNetResultType::FAIL;
    if (code == eNetResultType::SUCCESS) {
      _isCompleteConnect = true;
      engine::Log::Info("RecvtPkt_Connect (SUCCESS)");
      return;
    }
    *refused = true;
    // Unlike FailAndReturnToLogin, this path does not start the login step; it just shows the
    // message and resets the road.
    Utils::OpenErrorMsg(code);
    engine::Log::Info("RecvtPkt_Connect (" + std::string(EnumNameeNetResultType(code)) + ")");
    // The title stays: the player may touch again.
    InitConnect();
  });
  engine::Log::Info("SendPkt_Connect");
  // A refusal ends the wait as well, so that it does not run on to the deadline and show a second
  // message.
  const std::function<bool()> until8 = [this, refused] { return _isCompleteConnect || *refused; };
  co_await WaitStep(until8, "Connect reply", &ok);
  if (!ok || *refused || !Alive(sequence)) co_return;

  // Emptied before the request goes out, so that characters of an earlier connection do not linger
  // beside the new answer.
  if (auto* data = DataManager::inst()) {
    data->HaveCharacterDatas().Clear();
    data->HaveCharacterIndexs().clear();
  }
  _isCreatedFamily = false;
  _isBarrackAnswered = false;
  engine::Log::Info("ConnectToGameServer SendPkt_BarrackInfo");
  if (auto* data = DataManager::inst()) {
    data->SendBarrackInfo([this, sequence](eNetResultType result) {
      if (!Alive(sequence)) return;
      _isBarrackAnswered = true;
      // Three results are normal: family and character present, no family yet, or a family without
      // a selected character. Anything else ends the road.
      switch (result) {
        case eNetResultType::SUCCESS: _isCreatedFamily = true, _isSelectedCharacter = true; break;
        case eNetResultType::NOT_FOUND_FAMILY: _isCreatedFamily = false, _isSelectedCharacter = false; break;
        case eNetResultType::GOTO_DRESSROOM: _isCreatedFamily = true, _isSelectedCharacter = false; break;
        default: FailAndReturnToLogin(result, "the barrack information was refused"); break;
      }
    });
  }
  const std::function<bool()> until9 = [this] { return _isBarrackAnswered; };
  co_await WaitStep(until9, "barrack information", &ok);
}

// Brings the road back to its start after a failure or a refused Connect. The chosen world stays,
// but the queue must be passed again. _failed is left alone, as the next start clears it.
void StartMainConnect::InitConnect() {
  engine::Log::Info("!!! InitConnect");
  // Moved on before the rest, so that replies and waits of the old road no longer count while its
  // state is being cleared.
  ++_sequence;
  _login._isPassedWorldQueue = false;
  _isBlockTouchToStart = false;
  _isBlockServerSelect = false;
  _login._isBlockLogin = false;
  _login._isCompleteLogin = false;
  _isCompleteCheckAuth = false;
  // A new road waits for its own token.
  _isRecvHttpToken = false;
  _isCompleteConnect = false;
  _isCreatedFamily = false;
  _isSelectedCharacter = false;
  _hasQueuePoll = false;
  if (auto* data = DataManager::inst()) data->SetIsRecvBarrackInfo(false);
  // The connecting routine and the queue poll run separately, so both must be stopped before the
  // connections are closed.
  for (auto* handle : {&_connectHandle, &_queuePollHandle}) {
    if (*handle) _owner.StopRoutine(*handle);
    *handle = {};
  }
  NetworkManager::inst().AllDisconnect();
}

}  // namespace VORN::Experimental
