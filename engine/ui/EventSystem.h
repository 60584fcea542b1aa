#pragma once
// Pointer input for the UI, headless: tests and the input layer feed pointer
// positions in screen pixels; the event system finds the topmost graphic under
// the pointer (Raycast) and sends the pointer events to the nearest handler on
// that object or above it:
//   down   -> IPointerDownHandler, and the press target for clicks
//   move   -> IPointerEnterHandler / IPointerExitHandler along the hierarchy,
//             IBeginDragHandler once past the drag threshold, then IDragHandler
//             (with the delta since the last move)
//   up     -> IPointerUpHandler, IPointerClickHandler when released over the
//             object that took the press, IEndDragHandler when dragging
//   scroll -> IScrollHandler
// It also keeps the selected object (the one focused for keys and text).
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Graphic;
class Selectable;

enum class InputButton { Left = 0, Right = 1, Middle = 2 };

struct RaycastResult {
  Ref<GameObject> gameObject;
  Ref<Graphic> graphic;
  int sortingOrder = 0;
  int depth = 0;
  Vector3 worldPosition;
  Vector2 screenPosition;
  bool isValid() const { return gameObject.IsAlive(); }
};

struct PointerEventData {
  int pointerId = -1;
  Vector2 position;
  Vector2 delta;
  Vector2 pressPosition;
  Vector2 scrollDelta;
  InputButton button = InputButton::Left;
  Ref<GameObject> pointerEnter;
  Ref<GameObject> pointerPress;
  Ref<GameObject> rawPointerPress;
  Ref<GameObject> pointerDrag;
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  std::vector<Ref<GameObject>> hovered;
  bool eligibleForClick = false;
  bool dragging = false;
  bool useDragThreshold = true;
  int clickCount = 0;
  float clickTime = 0.0f;
  // The camera of the press; none for screen-overlay canvases.
  Object* pressEventCamera() const { return nullptr; }
  Object* enterEventCamera() const { return nullptr; }
  bool IsPointerMoving() const { return delta.sqrMagnitude() > 0.0f; }
};

class IEventSystemHandler {
 public:
  virtual ~IEventSystemHandler() = default;
};
class IPointerEnterHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};
class IPointerExitHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnPointerExit(PointerEventData& eventData) = 0;
};
class IPointerDownHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
class IPointerUpHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
class IPointerClickHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
class IInitializePotentialDragHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};
class IBeginDragHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
class IDragHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnDrag(PointerEventData& eventData) = 0;
};
class IEndDragHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnEndDrag(PointerEventData& eventData) = 0;
};
class IDropHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnDrop(PointerEventData& eventData) = 0;
};
class IScrollHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnScroll(PointerEventData& eventData) = 0;
};
class ISelectHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnSelect() = 0;
};
class IDeselectHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnDeselect() = 0;
};
class ISubmitHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnSubmit() = 0;
};

// Sending one event to the components of an object that handle it.
struct ExecuteEvents {
  // The handlers of kind H on `go` that are live behaviours enabled on an
  // active object (or plain components), in component order.
  template <class H>
  static std::vector<H*> Handlers(GameObject* go) {
    std::vector<H*> out;
    if (!go || go->IsDestroyed()) return out;
    for (size_t i = 0; i < go->componentCount(); ++i) {
      Component* c = go->componentAt(i);
      if (!CanReceive(c)) continue;
      if (H* h = dynamic_cast<H*>(c)) out.push_back(h);
    }
    return out;
  }
  // Calls `f` on each handler of kind H on `go`; true when there was one.
  template <class H, class F>
  static bool Execute(GameObject* go, F&& f) {
    auto handlers = Handlers<H>(go);
    for (H* h : handlers) f(*h);
    return !handlers.empty();
  }
  // The nearest object from `go` upwards with a handler of kind H.
  template <class H>
  static GameObject* GetEventHandler(GameObject* go);
  // Executes on the nearest handling object upwards; returns it or nullptr.
  template <class H, class F>
  static GameObject* ExecuteHierarchy(GameObject* go, F&& f) {
    GameObject* target = GetEventHandler<H>(go);
    if (target) Execute<H>(target, f);
    return target;
  }
  static bool CanReceive(const Component* c);
  static GameObject* ParentOf(GameObject* go);
};

template <class H>
GameObject* ExecuteEvents::GetEventHandler(GameObject* go) {
  for (GameObject* g = go; g; g = ParentOf(g)) {
    if (!Handlers<H>(g).empty()) return g;
  }
  return nullptr;
}

class EventSystem {
 public:
  // Pixels the pointer must move from its press before a drag begins.
  static int pixelDragThreshold();
  static void SetPixelDragThreshold(int pixels);

  static GameObject* currentSelectedGameObject();
  // Selects `go` (nullptr clears), sending deselect and select events.
  static void SetSelectedGameObject(GameObject* go);
  static bool alreadySelecting();

  // Every graphic hit at a screen point, topmost first.
  static std::vector<RaycastResult> RaycastAll(const Vector2& screenPosition);
  // The same into a list the caller keeps from one test to the next.
  static void RaycastAll(const Vector2& screenPosition, std::vector<RaycastResult>& results);
  // The topmost graphic hit at a screen point (invalid when none).
  static RaycastResult Raycast(const Vector2& screenPosition);
  // The widget the pointer would operate at a screen point: the nearest
  // selectable at or above the topmost graphic there, when it is
  // interactable; nullptr otherwise (also when a graphic without one is on top).
  static Selectable* InteractableAt(const Vector2& screenPosition);
  // Where a press at a screen point goes, as PointerDown sends it: the
  // topmost graphic's object there (`top`, nullptr for none) and the nearest
  // object at or above it that handles a press down, else a click (`press`,
  // nullptr when none does).
  struct PressTarget {
    GameObject* top = nullptr;
    GameObject* press = nullptr;
  };
  static PressTarget PressTargetAt(const Vector2& screenPosition);
  // Whether the pointer (after the last event) is over a UI graphic.
  static bool IsPointerOverGameObject();

  // Pointer input (pointer id 0, left button unless given).
  static void PointerDown(const Vector2& screenPosition, InputButton button = InputButton::Left);
  static void PointerMove(const Vector2& screenPosition);
  static void PointerUp(const Vector2& screenPosition);
  static void Scroll(const Vector2& screenPosition, const Vector2& scrollDelta);
  // The pointer's current state.
  static const PointerEventData& pointer();

  // Clears selection and pointer state (Engine::Reset calls it).
  static void Reset();
};

}  // namespace engine
