#pragma once
// Press and hold behind plus and minus buttons: one step at the press, then
// after a short hold a step every interval, larger the longer the hold.
#include <cstdint>
#include <functional>

#include "engine/Behaviour.h"

namespace VORN {

class ButtonPressUpdateHandler : public engine::Behaviour {
  VORN_ENGINE_TYPE(ButtonPressUpdateHandler, engine::Behaviour)

 public:
  using DeltaChanged = std::function<void(int64_t)>;

  void BeginUpdater(int64_t deltaFactor, DeltaChanged onChanged);
  void EndUpdater();
  void Clear();

  // The step a repeat gives after `holdTime` seconds of repeating.
  int64_t StepFor(float holdTime) const;
  bool isStarted() const { return _isStarted; }

  // Editor values.
  float _interval = 0.1f;
  int32_t _maxIncreaseCnt = 12;
  float _powFactor = 1.3f;
  float _scaleFactor = 2.5f;
  float _StartUpdateTime = 0.3f;

 protected:
  void Update() override;

 private:
  int64_t _deltaFactor = 1;
  float _holdTime = 0.0f;
  float _AccTime = 0.0f;
  bool _isStarted = false;
  DeltaChanged _OnDeltaCntChanged;
};

}  // namespace VORN
