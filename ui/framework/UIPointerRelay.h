#pragma once
// Hands the engine's pointer events on one object to plain callbacks, for
// widgets that read the pointer's screen position but are not handlers
// themselves (a slot whose button lives on a child). A press relay takes
// down, up, enter and exit and leaves drags to the objects above it; a drag
// relay takes the drags that start on its object or below it.
#include <functional>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/math/Vector2.h"
#include "engine/ui/EventSystem.h"

namespace VORN {

class UIPressRelay : public engine::Behaviour,
                     public engine::IPointerDownHandler,
                     public engine::IPointerUpHandler,
                     public engine::IPointerEnterHandler,
                     public engine::IPointerExitHandler {
  VORN_ENGINE_TYPE(UIPressRelay, engine::Behaviour)

 public:
  using PointAction = std::function<void(const engine::Vector2&)>;
  // The object's relay, added on first use.
  static UIPressRelay* On(engine::GameObject* go);

  void OnPointerDown(engine::PointerEventData& e) override {
    if (onDown) onDown(e.position);
  }
  void OnPointerUp(engine::PointerEventData& e) override {
    if (onUp) onUp(e.position);
  }
  void OnPointerEnter(engine::PointerEventData& e) override {
    if (onEnter) onEnter(e.position);
  }
  void OnPointerExit(engine::PointerEventData& e) override {
    if (onExit) onExit(e.position);
  }

  PointAction onDown, onUp, onEnter, onExit;
};

class UIDragRelay : public engine::Behaviour,
                    public engine::IBeginDragHandler,
                    public engine::IDragHandler,
                    public engine::IEndDragHandler {
  VORN_ENGINE_TYPE(UIDragRelay, engine::Behaviour)

 public:
  using PointAction = std::function<void(const engine::Vector2&)>;
  static UIDragRelay* On(engine::GameObject* go);

  void OnBeginDrag(engine::PointerEventData& e) override {
    if (onBegin) onBegin(e.position);
    if (onBeginEvent) onBeginEvent(e);
  }
  void OnDrag(engine::PointerEventData& e) override {
    if (onMove) onMove(e.position);
    if (onMoveEvent) onMoveEvent(e);
  }
  void OnEndDrag(engine::PointerEventData& e) override {
    if (onEnd) onEnd(e.position);
    if (onEndEvent) onEndEvent(e);
  }

  PointAction onBegin, onMove, onEnd;
  // The whole event, for a handler that reads more than where the pointer is.
  using EventAction = std::function<void(engine::PointerEventData&)>;
  EventAction onBeginEvent, onMoveEvent, onEndEvent;
};

}  // namespace VORN
