/*
 * Filters clicks by interactability and time before the engine's toggle handles them, and
 * registers with the group again after the engine's disable step.
 */
#include "framework/UIToggle.h"

#include "engine/Time.h"
#include "framework/BaseSoundManager.h"

namespace Arvelin {

void UIToggle::OnPointerClick(engine::PointerEventData& eventData) {
  if (!IsInteractable()) return;
  const float now = engine::Time::realtimeSinceStartup();
  if (now < _tglPrevPushTime) return;
  // A click at 10.0 s blocks others until 10.5 s.
  _tglPrevPushTime = now + _clickInterval;
  if (!_soundAssetKey.empty()) BaseSoundManager::PlaySE(_soundAssetKey, false);
  engine::Toggle::OnPointerClick(eventData);
}

void UIToggle::OnDisable() {
  engine::ToggleGroup* kept = group();
  engine::Toggle::OnDisable();
  if (kept) kept->RegisterToggle(this);
}

}  // namespace Arvelin
