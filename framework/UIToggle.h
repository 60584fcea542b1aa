#pragma once
// The engine's toggle with click throttling and a click sound; a disabled
// toggle stays a member of its group.
#include <string>

#include "engine/ui/Toggle.h"

namespace Arvelin {

class UIToggle : public engine::Toggle {
  VORN_ENGINE_TYPE(UIToggle, engine::Toggle)

 public:
  void OnPointerClick(engine::PointerEventData& eventData) override;

  const std::string& soundAssetKey() const { return _soundAssetKey; }
  void SetSoundAssetKey(std::string key) { _soundAssetKey = std::move(key); }

 protected:
  void OnDisable() override;

 private:
  float _tglPrevPushTime = 0.0f;
  std::string _soundAssetKey = "SE_UI_Button_Confirm";
  float _clickInterval = 0.5f;
};

}  // namespace Arvelin
