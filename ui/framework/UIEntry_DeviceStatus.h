#pragma once
// The status strip: wall-clock time, battery level and the Wi-Fi signal.
#include <cstdint>

#include "engine/Ref.h"
#include "framework/UIControl.h"
#include "framework/UIWidgets.h"
#include "rx/Disposable.h"

namespace engine {
template <class T>
class WidgetFields;
}

namespace VORN {

class UIEntry_DeviceStatus : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_DeviceStatus, Arvelin::UIEntry)

 public:
  enum class eWifiState : int32_t { NONE = 0, NOT_REACHABLE = 1, DATA_NETWORK = 2, AREA_NETWORK = 3 };

  // Shows the time and (re)starts the one clock timer.
  void Setup(const engine::AnyArgs& args_) override;
  void DisposeCurTime();
  void UpdateBatteryCharge();
  void CheckWiFiState();
  // Shows the picture of the plugin's level; none for a level outside 0..9.
  void UpdateWifiLevel();
  eWifiState WifiState() const { return _wifiState; }
  bool HasClockTimer() const { return static_cast<bool>(_curTime) && !_curTime.IsDisposed(); }
  static void DeclareFields(engine::WidgetFields<UIEntry_DeviceStatus>& f);

  engine::Ref<engine::GameObject> _obj_wifiGroup;
  engine::Ref<Arvelin::UIImage> _img_Wifi_1;
  engine::Ref<Arvelin::UIImage> _img_Wifi_2;
  engine::Ref<Arvelin::UIImage> _img_Wifi_3;
  engine::Ref<Arvelin::UISlider> BatterySlider;
  engine::Ref<Arvelin::UIImage> BatteryFill;
  engine::Ref<Arvelin::UITextTMP> _txtCurrentTime;
  float _batteryCheckTime = 120.0f;
  float _wifi_ConnectTime = 5.0f;
  float _wifi_RssiCheckTime = 3.0f;

 protected:
  engine::Routine Start() override;
  void OnDestroy() override;

 private:
  void ShowTime();

  eWifiState _wifiState = eWifiState::NONE;
  float _batteryLv = -1.0f;
  rx::Disposable _curTime;
  rx::Disposable _batteryTimer;
  rx::Disposable _connectTimer;
  rx::Disposable _rssiTimer;
};

}  // namespace VORN
