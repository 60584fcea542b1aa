/*
 * Sends signed steps to one callback for as long as a button is held. BeginUpdater clears the old
 * state, sends the first step itself and enables the component. Update then waits out the start
 * delay and sends a growing multiple of the delta factor at each interval, until EndUpdater clears
 * and disables it.
 */
#include "ui/framework/ButtonPressUpdateHandler.h"

#include <algorithm>
#include <cmath>

#include "engine/Time.h"

namespace VORN {

void ButtonPressUpdateHandler::Clear() {
  _OnDeltaCntChanged = nullptr;
  _deltaFactor = 1;
  _isStarted = false;
  _holdTime = 0.0f;
  _AccTime = 0.0f;
}

void ButtonPressUpdateHandler::BeginUpdater(int64_t deltaFactor, DeltaChanged onChanged) {
  Clear();
  if (!onChanged) return;
  _deltaFactor = deltaFactor;
  _OnDeltaCntChanged = std::move(onChanged);
  _OnDeltaCntChanged(_deltaFactor);
  SetEnabled(true);
}

void ButtonPressUpdateHandler::EndUpdater() {
  Clear();
  SetEnabled(false);
}

int64_t ButtonPressUpdateHandler::StepFor(float holdTime) const {
  // With the default values, 1 s gives 2.5 and so step 2, 2 s gives about 6.2 and so step 6, and 4
  // s gives about 15.2, capped at 12.
  const float curve = std::pow(holdTime, _powFactor) * _scaleFactor;
  // A curve beyond any step clamps to the largest before the cast.
  const float capped = std::min(std::floor(curve), static_cast<float>(_maxIncreaseCnt));
  const int64_t step = std::isnan(capped) ? 1 : static_cast<int64_t>(capped);
  return std::max<int64_t>(step, 1);
}

void ButtonPressUpdateHandler::Update() {
  const float dt = engine::Time::deltaTime();
  _holdTime += dt;
  if (!_isStarted) {
    if (_holdTime >= _StartUpdateTime) {
      _isStarted = true;
      // Restarts the hold time so that the step curve counts from the end of the delay.
      _holdTime = 0.0f;
    }
    return;
  }
  _AccTime += dt;
  if (_AccTime < _interval) return;
  // Drops the surplus time, so a long frame still gives one step.
  _AccTime = 0.0f;
  const int64_t step = StepFor(_holdTime);
  if (_OnDeltaCntChanged) _OnDeltaCntChanged(step * _deltaFactor);
}

}  // namespace VORN
