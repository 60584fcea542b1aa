#pragma once
// The engine's button with click throttling, a click sound and forced
// looks (disabled, pressed) that change only how it is shown.
#include <string>

#include "engine/ui/Button.h"

namespace Arvelin {

class UIButton : public engine::Button {
  VORN_ENGINE_TYPE(UIButton, engine::Button)

 public:
  UIButton();

  void OnPointerClick(engine::PointerEventData& eventData) override;

  bool IsPressedState() const { return _isPressedState; }
  void SetIsPressedState(bool value);
  bool IsDisabledState() const { return _isDisabledState; }
  void SetIsDisabledState(bool value);
  const std::string& soundAssetKey() const { return _soundAssetKey; }
  void SetSoundAssetKey(std::string key) { _soundAssetKey = std::move(key); }
  float clickIntervalTime() const { return _clickIntervalTime; }
  void SetClickIntervalTime(float seconds) { _clickIntervalTime = seconds; }

 protected:
  void DoStateTransition(SelectionState state, bool instant) override;

 private:
  void ReapplyLook();

  float _btnPrevPushTime = 0.0f;
  std::string _soundAssetKey = "SE_UI_Button_Confirm";
  bool _isPressedState = false;
  bool _isDisabledState = false;
  float _clickIntervalTime = 0.13f;
};

}  // namespace Arvelin
