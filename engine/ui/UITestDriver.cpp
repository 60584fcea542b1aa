/*
 * Plays pointer, text and key input into the UI in two ways. Click, TouchDown, TouchUp and the two
 * Drag overloads go through EventSystem, so whatever is topmost at the screen point receives them.
 * Press, PressDrag, PointerDown and PointerUp build their own event data and hand it to the
 * handlers at or above the object with no hit test. Pointer and typing calls hold a route::Scope
 * while handlers run, made from the object hit or named. PressDrag and PressAndHold watch the
 * object through a Ref, as a handler or a frame may destroy it.
 */
#include "engine/ui/UITestDriver.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Route.h"
#include "engine/Transform.h"
#include "engine/ui/Text.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// A primary-pointer press at the object's centre.
PointerEventData PressAt(GameObject* go) {
  PointerEventData data;
  data.pointerId = 0;
  data.position = data.pressPosition = UITestDriver::ScreenCenter(go);
  data.pointerPress = go;
  data.eligibleForClick = true;
  return data;
}

}  // namespace

GameObject* UITestDriver::Find(std::string_view path) {
  const size_t slash = path.find('/');
  const std::string_view rootName = path.substr(0, slash);
  for (Transform* t : Object::FindObjectsOfType<Transform>(true)) {
    if (t->parent() || t->gameObject()->name() != rootName) continue;
    if (slash == std::string_view::npos) return t->gameObject();
    // "Popup/Frame/Close" looks for the root "Popup", then "Frame/Close" under it. The first root
    // of that name decides: when the rest is missing there, a later root with the same name is not
    // tried.
    Transform* found = t->Find(path.substr(slash + 1));
    return found ? found->gameObject() : nullptr;
  }
  return nullptr;
}

Vector2 UITestDriver::ScreenCenter(const GameObject* go) {
  auto* rt = go ? go->GetComponent<RectTransform>() : nullptr;
  if (!rt) return Vector2::zero();
  const auto c = rt->GetWorldCorners();
  // Corners 0 and 2 are opposite, so their midpoint is the centre even for a rotated rectangle:
  // (10, 20) and (110, 60) give (60, 40).
  return {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
}

UITestDriver::Landing UITestDriver::LandingOf(GameObject* go) {
  Landing landing;
  if (!go) return landing;
  const RaycastResult hit = EventSystem::Raycast(ScreenCenter(go));
  landing.top = hit.gameObject.IsAlive() ? hit.gameObject.Get() : nullptr;
  landing.reaches = landing.top && landing.top->transform()->IsChildOf(go->transform());
  return landing;
}

bool UITestDriver::Click(GameObject* go) {
  if (!go) return false;
  const Vector2 p = ScreenCenter(go);
  // Found before the press, because handlers may move, hide or destroy the object; the answer
  // tells where the press landed, not whether a handler acted on it.
  const Landing landing = LandingOf(go);
  const route::Scope press(route::PressRoute(landing.top));
  EventSystem::PointerDown(p);
  EventSystem::PointerUp(p);
  return landing.reaches;
}

bool UITestDriver::TouchDown(GameObject* go) {
  if (!go) return false;
  const Landing landing = LandingOf(go);
  const route::Scope press(route::PressRoute(landing.top));
  EventSystem::PointerDown(ScreenCenter(go));
  return landing.reaches;
}

void UITestDriver::TouchUp() {
  // The release belongs to the press: the window the finger went down in.
  const PointerEventData& pointer = EventSystem::pointer();
  const route::Scope press(route::PressRoute(pointer.rawPointerPress.Get()));
  const Vector2 at = pointer.position;
  EventSystem::PointerUp(at);
}

std::string UITestDriver::PathOf(const GameObject* go) {
  std::string path;
  // Goes from the object up and puts each name in front: "Close", "Frame/Close",
  // "Popup/Frame/Close".
  for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
    path = t->gameObject()->name() + (path.empty() ? "" : "/") + path;
  return path;
}

void UITestDriver::Press(GameObject* go) {
  if (!go) return;
  const route::Scope press(route::PressRoute(go));
  PointerEventData data = PressAt(go);
  ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(go, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
  ExecuteEvents::ExecuteHierarchy<IPointerUpHandler>(go, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
  ExecuteEvents::ExecuteHierarchy<IPointerClickHandler>(go, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
}

void UITestDriver::Drag(const Vector2& from, const Vector2& to, int steps) {
  // Fewer than one step would send no move at all.
  if (steps < 1) steps = 1;
  const RaycastResult hit = EventSystem::Raycast(from);
  const route::Scope press(route::PressRoute(hit.gameObject.IsAlive() ? hit.gameObject.Get() : nullptr));
  EventSystem::PointerDown(from);
  for (int i = 1; i <= steps; ++i) {
    // Four steps give 0.25, 0.5, 0.75 and 1, so the last move is already at `to` before the
    // release.
    const float t = static_cast<float>(i) / static_cast<float>(steps);
    EventSystem::PointerMove(Vector2::LerpUnclamped(from, to, t));
  }
  EventSystem::PointerUp(to);
}

void UITestDriver::Drag(GameObject* go, const Vector2& delta, int steps) {
  const Vector2 from = ScreenCenter(go);
  Drag(from, from + delta, steps);
}

void UITestDriver::PressDrag(GameObject* go, const Vector2& delta, int steps) {
  if (!go) return;
  if (steps < 1) steps = 1;
  Ref<GameObject> live(go);
  const route::Scope press(route::PressRoute(go));
  PointerEventData data = PressAt(go);
  const Vector2 from = data.position;
  Ref<GameObject> pressed(
      ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(go, [&](IPointerDownHandler& h) { h.OnPointerDown(data); }));
  // The drag handler may sit above the pressed object, as a scroll view does above a button.
  Ref<GameObject> dragged(ExecuteEvents::GetEventHandler<IDragHandler>(go));
  const float threshold = static_cast<float>(EventSystem::pixelDragThreshold());
  for (int i = 1; i <= steps && live; ++i) {
    const Vector2 at = Vector2::LerpUnclamped(from, from + delta, static_cast<float>(i) / static_cast<float>(steps));
    data.delta = at - data.position;
    // Kept up to date below the threshold too, so each delta covers one step and not the whole way
    // so far.
    data.position = at;
    if (!dragged) continue;
    if (!data.dragging) {
      // Squares are compared to spare a root. With a threshold of 10 and steps of 5 pixels, the
      // first move (25 < 100) is held back and the second (100) begins the drag.
      if ((at - from).sqrMagnitude() < threshold * threshold) continue;
      ExecuteEvents::Execute<IBeginDragHandler>(dragged.Get(), [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
      data.dragging = true;
      // A drag taken by another object than the pressed one ends the press.
      if (pressed && pressed.Get() != dragged.Get()) {
        ExecuteEvents::Execute<IPointerUpHandler>(pressed.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        // Emptied so that the release after the loop does not send a second pointer up.
        pressed.Reset();
        data.eligibleForClick = false;
      }
    }
    if (dragged) ExecuteEvents::Execute<IDragHandler>(dragged.Get(), [&](IDragHandler& h) { h.OnDrag(data); });
  }
  if (pressed) ExecuteEvents::Execute<IPointerUpHandler>(pressed.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
  if (!data.dragging && live)
    ExecuteEvents::ExecuteHierarchy<IPointerClickHandler>(go, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
  if (data.dragging && dragged)
    ExecuteEvents::Execute<IEndDragHandler>(dragged.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(data); });
}

void UITestDriver::Type(InputField* field, std::string_view text) {
  if (!field) return;
  const route::Scope press(route::PressRoute(field->gameObject()));
  field->ActivateInputField();
  field->MoveTextEnd(false);
  field->ProcessText(text);
}

void UITestDriver::Type(std::string_view path, std::string_view text) {
  GameObject* go = Find(path);
  Type(go ? go->GetComponent<InputField>() : nullptr, text);
}

GameObject* UITestDriver::Field(const Component* owner, std::string_view field) {
  if (!owner) return nullptr;
  Transform* found = owner->transform()->Find(field);
  return found ? found->gameObject() : nullptr;
}

void UITestDriver::PressAndHold(GameObject* go, float seconds, float frameSeconds) {
  if (!go) return;
  Ref<GameObject> live(go);
  const route::Scope press(route::PressRoute(go));
  PointerDown(go);
  // Rounds up to whole frames; the small subtraction keeps a quotient just above a whole number,
  // such as 30.000002, at 30 instead of 31. A frame time of zero or less plays no frames.
  const int frames = frameSeconds > 0.0f ? static_cast<int>(std::ceil(seconds / frameSeconds - 1e-4f)) : 0;
  for (int i = 0; i < frames; ++i) Engine::Tick(frameSeconds);
  if (live) PointerUp(go);
}

void UITestDriver::PointerDown(GameObject* go) {
  if (!go) return;
  const route::Scope press(route::PressRoute(go));
  PointerEventData data = PressAt(go);
  ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(go, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
}

void UITestDriver::PointerUp(GameObject* go) {
  if (!go) return;
  const route::Scope press(route::PressRoute(go));
  // New event data, so the release and click happen at the object's present centre, wherever it
  // was when the pointer went down.
  PointerEventData data = PressAt(go);
  ExecuteEvents::ExecuteHierarchy<IPointerUpHandler>(go, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
  ExecuteEvents::ExecuteHierarchy<IPointerClickHandler>(go, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
}

void UITestDriver::Back(float frameSeconds) {
  Input::PressKey(KeyCode::Escape);
  Engine::Tick(frameSeconds);
}

std::string UITestDriver::LabelText(const GameObject* go) {
  if (!go) return {};
  // The object's own Text wins even when it is empty; otherwise the children are searched,
  // inactive ones included.
  if (auto* text = go->GetComponent<Text>()) return text->text();
  if (auto* text = go->GetComponentInChildren<Text>(true)) return text->text();
  return {};
}

}  // namespace engine
