/*
 * Drops clicks that follow an accepted one too closely, plays the click sound and overrides the
 * drawn state. The forced flags act only in DoStateTransition, so clicks still go by
 * IsInteractable.
 */
#include "framework/UIButton.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "framework/BaseSoundManager.h"

namespace Arvelin {

UIButton::UIButton() { SetNavigationMode(NavigationMode::None); }

void UIButton::OnPointerClick(engine::PointerEventData& eventData) {
  if (!IsInteractable()) return;
  const float now = engine::Time::realtimeSinceStartup();
  if (now < _btnPrevPushTime) return;
  // With 0.13 s, a click accepted at 10.00 blocks those before 10.13; dropped clicks do not extend
  // the wait.
  _btnPrevPushTime = now + _clickIntervalTime;
  if (!_soundAssetKey.empty()) BaseSoundManager::PlaySE(_soundAssetKey, false);
  engine::Button::OnPointerClick(eventData);
}

void UIButton::DoStateTransition(SelectionState state, bool instant) {
  if (gameObject() && gameObject()->activeInHierarchy()) {
    // Disabled wins when both flags are set.
    if (_isDisabledState) {
      state = SelectionState::Disabled;
    } else if (_isPressedState) {
      state = SelectionState::Pressed;
    }
  }
  engine::Button::DoStateTransition(state, instant);
}

void UIButton::ReapplyLook() {
  if (gameObject() && gameObject()->activeInHierarchy() && IsInteractable()) RefreshState();
}

void UIButton::SetIsPressedState(bool value) {
  _isPressedState = value;
  ReapplyLook();
}

void UIButton::SetIsDisabledState(bool value) {
  _isDisabledState = value;
  ReapplyLook();
}

}  // namespace Arvelin
