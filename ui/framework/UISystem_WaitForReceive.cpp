/*
 * Covers the time between a request and its reply, and the recovery when none comes. The waiting
 * window runs one routine: hidden for a second, visible for the network interval, then handing
 * over to the reconnect window and closing itself. The reconnect window is driven by a periodic
 * tick, with _reconnectCount as its stage and _reconnectWaitTime as the clock of that stage. A
 * separate give-up timer limits each try. Success closes the window; a refusal or a time-out goes
 * through SendToStartScene, which stops both timers.
 */
#include "ui/framework/UISystem_WaitForReceive.h"

#include "engine/OpenShape.h"
#include "engine/TypeInfo.h"
#include "engine/platform/Reachability.h"
#include "framework/BaseUIManager.h"
#include "framework/MyDebug.h"
#include "framework/Utils.h"
#include "messages/c2s/SignIn_records.h"
#include "messages/common/Records_records.h"
#include "net/tcp/NetDebug.h"
#include "net/tcp/NetworkManager.h"
#include "runtime/Format.h"
#include "rx/MainThreadScheduler.h"
#include "shell/Consts.h"
#include "shell/Extensions.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "tables/TableManager.h"
#include "tables/gen/cSystemValueTable.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/WindowOpenRoutes.h"
#include "ui/framework/UIShow.h"
#include "ui/framework/UITemplates.h"

namespace VORN {

VORN_REGISTER_TYPE(UISystem_WaitForReceive)
VORN_REGISTER_TYPE(UISystem_Reconnect)

namespace {

// Without the system table the interval is 0, so the waiting window gives up about as soon as it
// becomes visible.
float DefaultNetworkInterval() {
  const cSystemValueTable* values = TableManager::systemValueTable();
  return values ? values->NetworkIntervalSecCache() : 0.0f;
}

bool IsReachable() { return engine::InternetReachability() != engine::NetworkReachability::NotReachable; }

}  // namespace

// The waiting window.

VORN_OPEN_SHAPE(UISystem_WaitForReceive, Opt<bool>, Opt<bool>, Opt<float>)
void UISystem_WaitForReceive::Open(engine::AnyArgs args_) {
  UISystem::Open(args_);
  int index = 0;
  // The arguments are read in the order of the open shape above, sharing one index.
  _isShowImediate = Extensions::ParseParameter(args_, index, false);
  _isAllowReconnect = Extensions::ParseParameter(args_, index, true);
  _networkIntervalSec = Extensions::ParseParameter(args_, index, DefaultNetworkInterval());
}

void UISystem_WaitForReceive::Show() {
  UISystem::Show();
  // Shown at once, the window starts no routine, so it neither times out by itself nor hands over
  // to the reconnect window.
  if (_isShowImediate) {
    ui::Show(_go, true);
    return;
  }
  if (_showRoutine.IsRunning()) StopRoutine(_showRoutine);
  _showRoutine = StartRoutine(ShowRoutine());
}

void UISystem_WaitForReceive::Hide() {
  UISystem::Hide();
  if (_showRoutine.IsRunning()) StopRoutine(_showRoutine);
  _showRoutine = {};
  // Holds for one showing only: a later Show without a new Open takes the delayed way.
  _isShowImediate = false;
}

// The hand-over comes one second plus the interval after Show: with an interval of 5 that is about
// 6 s. Hide stops the routine at any wait, which is how a reply in time prevents the reconnect.
engine::Routine UISystem_WaitForReceive::ShowRoutine() {
  NetDebug::Log("UISystem_WaitForReceive : hide");
  ui::Show(_go, false);
  co_await Consts::WAIT_FOR_1000_MSEC;
  NetDebug::Log("UISystem_WaitForReceive : show");
  ui::Show(_go, true);
  const engine::WaitForSeconds shown{_networkIntervalSec};
  co_await shown;
  NetDebug::Log("UISystem_WaitForReceive : no reply");
  if (_isAllowReconnect) {
    NetworkManager& net = NetworkManager::inst();
    const eNetServerType type = net.isConnectToWorldServer() ? eNetServerType::WORLD : eNetServerType::GAME;
    std::string ip;
    int32_t port = 0;
    if (DataManager* data = DataManager::inst()) {
      // Without known channel data the address stays empty and the port 0.
      if (const auto& info = data->ConnetedChannelServerInfo()) {
        ip = info->Ip.value_or(std::string());
        port = static_cast<int32_t>(info->Port);
      }
    }
    net.OpenUIReconnect(type, ip, port);
  }
  // Cleared before closing, so that a Hide reached through CloseWindow does not try to stop the
  // routine it is being called from.
  _showRoutine = {};
  Arvelin::BaseUIManager::CloseWindow<UISystem_WaitForReceive>(false);
}

// The reconnect window.

void UISystem_Reconnect::DeclareFields(engine::WidgetFields<UISystem_Reconnect>& f) {
  f.Field("_go/_btn", &UISystem_Reconnect::_btn);
}

void UISystem_Reconnect::BindRetry() {
  engine::Button* button = _btn.Get();
  // Awake and Start both call this, as the button may not be known the first time. The flag keeps
  // a second listener out, which would send two tries for one tap.
  if (_retryBound || !button) return;
  _retryBound = true;
  engine::Ref<UISystem_Reconnect> self(this);
  button->onClick().AddListener([self] {
    if (self) self->SendPkt_Reconnect();
  });
}

void UISystem_Reconnect::Awake() {
  UISystem::Awake();
  BindRetry();
}

engine::Routine UISystem_Reconnect::Start() {
  BindRetry();
  co_return;
}

void UISystem_Reconnect::OnDestroy() {
  CancelObservable();
  UISystem::OnDestroy();
}

VORN_OPEN_SHAPE(UISystem_Reconnect, Opt<eNetServerType>, Opt<std::string>, Opt<int32_t>)
void UISystem_Reconnect::Open(engine::AnyArgs args_) {
  UISystem::Open(args_);
  CancelObservable();
  // Stays raised until Close lowers it, as does IsNotUseSaveMode, which Set raises.
  Arvelin::Utils::App::IsQuit = true;
  int index = 0;
  const auto type = Extensions::ParseParameter(args_, index, eNetServerType::GAME);
  const auto ip = Extensions::ParseParameter(args_, index, std::string());
  const auto port = Extensions::ParseParameter(args_, index, int32_t{0});
  Set(type, ip, port);
  UIManager::CloseAllWindowType<UITutorial>(true);
}

void UISystem_Reconnect::Show() {
  const engine::route::Scope shown(window_routes::NoteOpen(&StaticType()));
  UISystem::Show();
}

// Restarts the whole procedure for the given server. The visible part is hidden again, so the
// first automatic try runs without the player seeing the window.
void UISystem_Reconnect::Set(eNetServerType serverType, const std::string& ip, int32_t port) {
  MyDebug::Log(runtime::Format("!!! UISystem_Reconnect : Set {0}", {static_cast<int32_t>(serverType)}));
  Arvelin::BaseUIManager::CloseWindow<UISystem_WaitForReceive>(false);
  if (const engine::TypeInfo* saving = engine::TypeRegistry::Find("UIPanel_SavingMode")) {
    Arvelin::BaseUIManager::CloseWindowQueued(false, saving);
  }
  DataManager* data = DataManager::inst();
  if (data) data->IsNotUseSaveMode = true;
  _reconnectServerType = serverType;
  _reconnectIp = ip;
  _reconnectPort = port;
  _reconnectCount = 0;
  _reconnectWaitTime = 0.0f;
  ui::Show(_go, false);
  // The old tick must go before a new one is scheduled, or the clock would run twice as fast. In
  // an instance map no tick follows: the player goes straight to the start scene.
  _update.Dispose();
  if (data && data->IsCurInstanceMap()) {
    SendToStartScene();
    return;
  }
  engine::Ref<UISystem_Reconnect> self(this);
  _update = rx::MainThreadScheduler::Instance().SchedulePeriodic(TICK_SECONDS, rx::TimeKind::Scaled, [self] {
    if (self) self->OnTick();
  });
}

// With the network up, the second tick (1.0 s) makes the first try, which sets the clock back to
// 0; six ticks later (3.0 s) the retry button appears. With the network down from the start, the
// button appears at 3.0 s without a try. If the network returns at stage 1, the second branch
// applies, with the time already waited counted.
void UISystem_Reconnect::OnTick() {
  _reconnectWaitTime += TICK_SECONDS;
  const bool reachable = IsReachable();
  if (reachable && _reconnectCount == 0) {
    if (_reconnectWaitTime >= 1.0f) {
      _reconnectCount = 1;
      SendPkt_Reconnect();
    }
  } else if (reachable && _reconnectCount == 1) {
    if (_reconnectWaitTime >= 3.0f) {
      _reconnectCount = 2;
      VisibleUI(true);
    }
  } else if (!reachable && _reconnectCount == 0) {
    if (_reconnectWaitTime >= 3.0f) {
      _reconnectCount = 1;
      VisibleUI(false);
    }
  } else if (_reconnectWaitTime >= OVERALL_LIMIT_SECONDS) {
    SendToStartScene();
  }
}

void UISystem_Reconnect::StartGiveUpTimer() {
  // Replaces a timer still running, so only the latest try's five seconds count.
  _waitSendToStartScene.Dispose();
  engine::Ref<UISystem_Reconnect> self(this);
  _waitSendToStartScene = rx::MainThreadScheduler::Instance().Schedule(GIVE_UP_SECONDS, rx::TimeKind::Scaled, [self] {
    if (self) self->SendToStartScene();
  });
}

void UISystem_Reconnect::SendPkt_Reconnect() {
  MyDebug::Log("!!! SendPkt_Reconnect");
  // Nothing is changed on this way out: the button stays usable and the clock and timers run on.
  if (!IsReachable()) {
    Utils::OpenClientMsg(true, "UI_ACCOUNT_NETWORK");
    return;
  }
  // The disabled button also marks a try as pending; VisibleUI reads it that way.
  if (_btn) _btn->SetInteractable(false);
  _reconnectWaitTime = 0.0f;
  // Started before Connect, so the five seconds cover both the connection and the server's reply.
  StartGiveUpTimer();
  engine::Ref<UISystem_Reconnect> self(this);
  const eNetServerType type = _reconnectServerType;
  NetworkManager::inst().Connect(type, _reconnectIp, _reconnectPort, [self, type](bool connected) {
    if (!self) return;
    if (!connected) {
      if (self->_btn) self->_btn->SetInteractable(true);
      MyDebug::LogError(runtime::Format("{0} Reconnect Fail", {static_cast<int32_t>(type)}));
      // The give-up timer keeps running here, so a failed connection still ends at the start scene
      // unless a new try or VisibleUI replaces the timer.
      return;
    }
    NetDebug::LogNet(runtime::Format("{0} Reconnect", {static_cast<int32_t>(type)}));
    DataManager* data = DataManager::inst();
    if (!data) return;
    NetworkManager::inst().SendReconnect(
        data->FamilyUid(), data->AccountId(), data->UserType(), eNetClientPlatformStoreType::GOOGLE_PLAY,
        data->GetUserPawnCharUids(), [self](std::shared_ptr<NetPacket::C2S::sNetRecv_ReconnectT> reply) {
          if (!self || !reply) return;
          if (IsClientRefusal()) {
            // The try was dropped on this side (the window's own drop of an
            // unanswered try): no word from the server. The retry is offered
            // again and the give-up timer stays in charge, telling the player.
            TellOfClientRefusalLater();
            if (self->_btn) self->_btn->SetInteractable(true);
            return;
          }
          // Only an answer from the server gets this far, so the give-up timer can end; the
          // refusal case above has to return before this.
          self->_reconnectCount = 0;
          self->_reconnectWaitTime = 0.0f;
          self->_waitSendToStartScene.Dispose();
          if (reply->Result == eNetResultType::SUCCESS) {
            MyDebug::Log("RecvPkt_Reconnect : SUCCESS");
            self->CancelObservable();
            Arvelin::BaseUIManager::CloseWindow<UISystem_Reconnect>(false);
            return;
          }
          MyDebug::LogError(runtime::Format("RecvPkt_Reconnect Fail : {0}", {static_cast<int32_t>(reply->Result)}));
          self->SendToStartScene();
        });
  });
}

// Brings up the retry button and starts a new wait. For the first automatic try this comes after 3
// s, so the player gets another 5 s from here, 8 s in all, before the start scene.
void UISystem_Reconnect::VisibleUI(bool isConnectNetwork) {
  _reconnectWaitTime = 0.0f;
  ui::Show(_go, true);
  if (_btn && !_btn->interactable()) {
    // A try is still pending: drop it so the player can retry. The drop is
    // the client's, not the player's leaving: what else waited is told.
    NetworkManager::inst().Disconnect(_reconnectServerType, false, NetworkManager::eCloseChoice::NotPlayers);
    _btn->SetInteractable(true);
  }
  _waitSendToStartScene.Dispose();
  // Without a network no give-up timer runs, and only the overall limit in OnTick ends the wait.
  if (isConnectNetwork) StartGiveUpTimer();
}

void UISystem_Reconnect::SendToStartScene() {
  Utils::OpenClientMsg(true, "UI_ACCOUNT_NETWORK");
  // Stops the tick and the timer, so neither can send the player to the start scene a second time.
  CancelObservable();
  NetworkManager::inst().SendToStartScene(true);
  _reconnectCount = 0;
  _reconnectWaitTime = 0.0f;
  MyDebug::Log("SendToStartScene");
}

void UISystem_Reconnect::CancelObservable() {
  _update.Dispose();
  _waitSendToStartScene.Dispose();
}

void UISystem_Reconnect::Close(engine::AnyArgs args_) {
  UISystem::Close(args_);
  CancelObservable();
  Arvelin::Utils::App::IsQuit = false;
  if (DataManager* data = DataManager::inst()) data->IsNotUseSaveMode = false;
}

void RegisterWaitWindowTemplates() {
  RegisterWindowTemplate<UISystem_WaitForReceive>(
      [](engine::TemplateContext& t, UISystem_WaitForReceive& w) { w._go = t.Child("_go"); });
  RegisterWindowTemplate<UISystem_Reconnect>([](engine::TemplateContext& t, UISystem_Reconnect& w) {
    w._go = t.Child("_go");
  });
}

}  // namespace VORN
