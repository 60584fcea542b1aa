/*
 * Shows and hides UI through canvases where there are any, and wires widgets to callbacks. A
 * rectangle goes through ShowRect, which switches its canvas or falls back to the object overloads
 * of Show and Hide. AttachCanvas and SetCanvas both build on AddIfMissing but treat components
 * that already exist differently. The event setters check both arguments before they touch the
 * listeners.
 */
#include "framework/ExtensionsUI.h"

#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "framework/ExtensionsObjects.h"

namespace Arvelin::Extensions {

namespace {

// The flag reaches only a component added here; one that was already there is returned as it is.
// Callers that need a certain state must set it themselves, as SetCanvas does.
template <class T>
T* AddIfMissing(engine::GameObject* go, bool enable) {
  if (T* existing = go->GetComponent<T>()) return existing;
  T* added = go->AddComponent<T>();
  added->SetEnabled(enable);
  return added;
}

void SetCanvas(engine::GameObject* go, bool enable) {
  if (engine::IsNull(go)) return;
  // The second SetEnabled is needed for a canvas that already existed, since AddIfMissing leaves
  // its state alone.
  AddIfMissing<engine::Canvas>(go, enable)->SetEnabled(enable);
  AddIfMissing<engine::GraphicRaycaster>(go, enable)->SetEnabled(enable);
}

void ShowRect(engine::RectTransform* rect, bool show) {
  if (engine::IsNull(rect)) return;
  engine::GameObject* go = rect->gameObject();
  // With a canvas present the function ends here, so showing the rectangle does not activate an
  // object whose own flag is off.
  if (engine::Canvas* canvas = go->GetComponent<engine::Canvas>()) {
    if (canvas->enabled() != show) canvas->SetEnabled(show);
    return;
  }
  if (show) {
    Show(go);
  } else {
    Hide(go);
  }
}

}  // namespace

void Show(engine::RectTransform* rect) { ShowRect(rect, true); }
void Hide(engine::RectTransform* rect) { ShowRect(rect, false); }

engine::Canvas* AttachCanvas(engine::GameObject* go, bool enable) {
  if (engine::IsNull(go)) return nullptr;
  engine::Canvas* canvas = AddIfMissing<engine::Canvas>(go, enable);
  AddIfMissing<engine::GraphicRaycaster>(go, enable);
  return canvas;
}

void ShowCanvas(engine::GameObject* go) { SetCanvas(go, true); }
void HideCanvas(engine::GameObject* go) { SetCanvas(go, false); }

// Shifts the anchored position by the pivot change times the size, to cancel the move that the new
// pivot would cause. For a 200 by 100 rectangle at (10, 20), going from pivot (0, 0) to (0.5, 1)
// gives x = 10 + 100 = 110 and y = 20 + 100 = 120. The old values must be read before SetPivot.
void SetPivot(engine::RectTransform* rect, const engine::Vector2& pivot) {
  if (engine::IsNull(rect)) return;
  const engine::Vector2 oldPivot = rect->pivot();
  const engine::Rect r = rect->rect();
  const engine::Vector2 oldPosition = rect->anchoredPosition();
  rect->SetPivot(pivot);
  rect->SetAnchoredPosition({oldPosition.x - (oldPivot.x - pivot.x) * r.width,
                             oldPosition.y - (oldPivot.y - pivot.y) * r.height});
}

// An empty action returns before RemoveAllListeners, so passing one does not clear the button; the
// earlier listeners stay.
void SetEvent(engine::Button* button, const std::function<void()>& action) {
  if (engine::IsNull(button) || !action) return;
  button->onClick().RemoveAllListeners();
  button->onClick().AddListener(action);
}

// Takes the callable by value so that it can be moved into the listener list. The templated
// SetEvent ends here with a closure that holds its own copies of the action and the parameter.
void SetEventWithParameter(engine::Button* button, std::function<void()> bound) {
  if (engine::IsNull(button) || !bound) return;
  button->onClick().RemoveAllListeners();
  button->onClick().AddListener(std::move(bound));
}

void SetEvent(engine::Dropdown* dropdown, const std::function<void(int32_t)>& action) {
  if (engine::IsNull(dropdown) || !action) return;
  dropdown->onValueChanged().RemoveAllListeners();
  dropdown->onValueChanged().AddListener(action);
}

// Keeps the listeners already registered, unlike SetEvent; calling it again with the same action
// registers that action again.
void AddEvent(engine::Toggle* toggle, const std::function<void(bool)>& action) {
  if (engine::IsNull(toggle) || !action) return;
  toggle->onValueChanged().AddListener(action);
}

void SetEvent(engine::Toggle* toggle, const std::function<void(bool)>& action) {
  if (engine::IsNull(toggle) || !action) return;
  toggle->onValueChanged().RemoveAllListeners();
  toggle->onValueChanged().AddListener(action);
}

// Listeners that should hear this change must be registered before the call.
void TurnOn(engine::Toggle* toggle) {
  if (!engine::IsNull(toggle)) toggle->SetIsOn(true);
}

void Null(engine::Image* image) {
  if (!engine::IsNull(image)) image->SetSprite(nullptr);
}

void SetColor(engine::Graphic* graphic, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  if (engine::IsNull(graphic)) return;
  // The float divisor matters: 128 gives about 0.502, while an integer division would turn every
  // value below 255 into 0.
  graphic->SetColor(engine::Color(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f));
}

}  // namespace Arvelin::Extensions
