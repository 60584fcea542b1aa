/*
 * Polls the device on separate timers and shows the results as a clock text, a battery slider with
 * a coloured fill, and signal pictures. Start sets up the battery, connection and signal timers,
 * while Setup owns the clock timer and may run again. The connection check stores the network
 * state that the signal timer reads, and OnDestroy stops all four timers.
 */
#include "ui/framework/UIEntry_DeviceStatus.h"

#include "engine/GameObject.h"
#include "engine/SystemInfo.h"
#include "engine/WifiSignal.h"
#include "engine/math/Color.h"
#include "engine/ui/Templates.h"
#include "engine/platform/Reachability.h"
#include "runtime/DateTime.h"
#include "rx/MainThreadScheduler.h"

namespace VORN {

namespace device_status_types {
VORN_REGISTER_TYPE(UIEntry_DeviceStatus)
}  // namespace device_status_types

engine::Routine UIEntry_DeviceStatus::Start() {
  co_await Arvelin::UIEntry::Start();
  _batteryLv = engine::SystemInfo::batteryLevel();
  // A level of -1 counts as no reading: the slider is left alone, and the battery timer does
  // nothing while the stored level is -1.
  if (_batteryLv != -1.0f && BatterySlider) BatterySlider->SetValue(_batteryLv);
  engine::Ref<UIEntry_DeviceStatus> self(this);
  _batteryTimer = rx::Interval(_batteryCheckTime).Subscribe([self](const int64_t&) {
    if (self && self->_batteryLv != -1.0f) self->UpdateBatteryCharge();
  });
  _connectTimer = rx::Interval(_wifi_ConnectTime).Subscribe([self](const int64_t&) {
    if (self) self->CheckWiFiState();
  });
  // The signal is read only while the last connection check found a local network; the state
  // starts as NONE, so nothing is read before that check has run.
  _rssiTimer = rx::Interval(_wifi_RssiCheckTime).Subscribe([self](const int64_t&) {
    if (self && self->_wifiState == eWifiState::AREA_NETWORK) self->UpdateWifiLevel();
  });
}

void UIEntry_DeviceStatus::OnDestroy() {
  DisposeCurTime();
  _batteryTimer.Dispose();
  _connectTimer.Dispose();
  _rssiTimer.Dispose();
  Arvelin::UIEntry::OnDestroy();
}

void UIEntry_DeviceStatus::UpdateBatteryCharge() {
  _batteryLv = engine::SystemInfo::batteryLevel();
  if (BatterySlider) BatterySlider->SetValue(_batteryLv);
  if (!BatteryFill) return;
  // The bounds are strict: exactly 0.6 gets the middle colour and exactly 0.2 the red one.
  const char* html = _batteryLv > 0.6f ? "#37FF32" : _batteryLv > 0.2f ? "#FFAF32" : "#FF0000";
  engine::Color colour;
  if (engine::ColorUtility::TryParseHtmlString(html, colour)) BatteryFill->SetColor(colour);
}

void UIEntry_DeviceStatus::CheckWiFiState() {
  switch (engine::InternetReachability()) {
    case engine::NetworkReachability::NotReachable: _wifiState = eWifiState::NOT_REACHABLE; break;
    case engine::NetworkReachability::ReachableViaCarrierDataNetwork: _wifiState = eWifiState::DATA_NETWORK; break;
    case engine::NetworkReachability::ReachableViaLocalAreaNetwork: _wifiState = eWifiState::AREA_NETWORK; break;
  }
  // The signal pictures sit inside this group, so hiding it hides them whichever was chosen last.
  if (_obj_wifiGroup) _obj_wifiGroup->SetActive(_wifiState == eWifiState::AREA_NETWORK);
}

void UIEntry_DeviceStatus::UpdateWifiLevel() {
  // Without a plugin the pictures stay as they are.
  if (!engine::WifiSignal::HasSource()) return;
  // A missing level becomes -1 and shows no picture; 8 gives three bars, 5 gives two, and 0 still
  // gives one.
  const int level = engine::WifiSignal::Level().value_or(-1);
  const int bars = level >= 7 && level <= 9 ? 3 : level >= 4 && level <= 6 ? 2 : level >= 0 && level <= 3 ? 1 : 0;
  if (_img_Wifi_1) _img_Wifi_1->gameObject()->SetActive(bars == 1);
  if (_img_Wifi_2) _img_Wifi_2->gameObject()->SetActive(bars == 2);
  if (_img_Wifi_3) _img_Wifi_3->gameObject()->SetActive(bars == 3);
}

void UIEntry_DeviceStatus::ShowTime() {
  if (_txtCurrentTime) _txtCurrentTime->SetText(runtime::DateTime::Now().ToString("HH:mm"));
}

void UIEntry_DeviceStatus::Setup(const engine::AnyArgs&) {
  // Shown at once because the interval first ticks after a full period. Disposing the old timer
  // before subscribing keeps repeated calls to one clock.
  ShowTime();
  DisposeCurTime();
  engine::Ref<UIEntry_DeviceStatus> self(this);
  _curTime = rx::Interval(10.0f).Subscribe([self](const int64_t&) {
    if (self) self->ShowTime();
  });
}

void UIEntry_DeviceStatus::DeclareFields(engine::WidgetFields<UIEntry_DeviceStatus>& f) {
  using S = UIEntry_DeviceStatus;
  f.Field("_obj_wifiGroup", &S::_obj_wifiGroup);
  // At most one signal picture shows; the full one stands until a level is read.
  f.Hidden("_obj_wifiGroup/_img_Wifi_1", &S::_img_Wifi_1);
  f.Hidden("_obj_wifiGroup/_img_Wifi_2", &S::_img_Wifi_2);
  f.Field("_obj_wifiGroup/_img_Wifi_3", &S::_img_Wifi_3);
  f.Field("BatterySlider", &S::BatterySlider);
  f.Field("BatterySlider/BatteryFill", &S::BatteryFill);
  f.Field("_txtCurrentTime", &S::_txtCurrentTime);
}

void UIEntry_DeviceStatus::DisposeCurTime() {
  _curTime.Dispose();
  // Emptying the handle too puts it back to its state before the first Setup.
  _curTime = {};
}

}  // namespace VORN
