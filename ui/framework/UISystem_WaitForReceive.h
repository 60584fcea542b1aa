#pragma once
// The system windows between a request and its reply. The waiting window
// shows its visible part only after a second, so quick replies cause no
// flicker, and hands over to the reconnect window when no reply came within
// the network interval. The reconnect window retries the lost server, shows
// a retry button when the first try fails, and sends the player back to the
// start scene after a time-out or a refusal.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Templates.h"
#include "messages/common/Enums_generated.h"
#include "net/tcp/NetServices.h"
#include "rx/Disposable.h"
#include "ui/framework/UIWindowKinds.h"

namespace VORN {

class UISystem_WaitForReceive : public UISystem, public INetWindow {
  VORN_ENGINE_TYPE(UISystem_WaitForReceive, UISystem)

 public:
  using UISystem::IsShow;
  bool IsShow() override { return UISystem::IsShow(); }
  bool IsShowImediate() override { return _isShowImediate; }
  void Set(eNetServerType, const std::string&, int32_t) override {}

  // Arguments: show at once (false), hand over to the reconnect window (true),
  // seconds shown (the system value's network interval).
  void Open(engine::AnyArgs args_) override;
  void Show() override;
  void Hide() override;

  bool isAllowReconnect() const { return _isAllowReconnect; }
  float networkIntervalSec() const { return _networkIntervalSec; }

  // Template fields.
  engine::Ref<engine::GameObject> _go;

 private:
  engine::Routine ShowRoutine();

  engine::RoutineHandle _showRoutine;
  bool _isShowImediate = false;
  bool _isAllowReconnect = true;
  float _networkIntervalSec = 0.0f;
};

class UISystem_Reconnect : public UISystem, public INetWindow {
  VORN_ENGINE_TYPE(UISystem_Reconnect, UISystem)

 public:
  // Seconds per tick of the procedure and of the give-up wait.
  static constexpr float TICK_SECONDS = 0.5f;
  static constexpr float GIVE_UP_SECONDS = 5.0f;
  static constexpr float OVERALL_LIMIT_SECONDS = 60.0f;

  using UISystem::IsShow;
  bool IsShow() override { return UISystem::IsShow(); }
  bool IsShowImediate() override { return false; }
  // Shown again by the network layer over a lost connection: an opening as
  // the window manager's own are.
  void Show() override;
  void Set(eNetServerType serverType, const std::string& ip, int32_t port) override;

  // Arguments: server kind, address, port.
  void Open(engine::AnyArgs args_) override;
  void Close(engine::AnyArgs args_) override;

  void SendPkt_Reconnect();
  void SendToStartScene();
  void VisibleUI(bool isConnectNetwork);
  void CancelObservable();

  int32_t reconnectCount() const { return _reconnectCount; }
  float reconnectWaitTime() const { return _reconnectWaitTime; }
  eNetServerType reconnectServerType() const { return _reconnectServerType; }

  // Template fields.
  engine::Ref<engine::GameObject> _go;
  engine::Ref<engine::Button> _btn;
  static void DeclareFields(engine::WidgetFields<UISystem_Reconnect>& f);

 protected:
  void Awake() override;
  engine::Routine Start() override;
  void OnDestroy() override;

 private:
  // The retry button makes a try; bound once, when the button is known.
  void BindRetry();
  void OnTick();
  void StartGiveUpTimer();

  eNetServerType _reconnectServerType = eNetServerType::GAME;
  std::string _reconnectIp;
  int32_t _reconnectPort = 0;
  int32_t _reconnectCount = 0;
  float _reconnectWaitTime = 0.0f;
  rx::Disposable _update;
  rx::Disposable _waitSendToStartScene;
  bool _retryBound = false;
};

// The two windows' templates: the visible part "_go", the retry button under it.
void RegisterWaitWindowTemplates();

}  // namespace VORN
