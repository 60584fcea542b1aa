#pragma once
// Lets the player drag a rectangle and keeps it within bounds (its parent's
// rectangle, or the screen): inside them, or, for a picture larger than its
// frame, always covering them.
#include <functional>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace VORN {

class MouseDragBehaviour : public engine::Behaviour,
                           public engine::IBeginDragHandler,
                           public engine::IDragHandler,
                           public engine::IEndDragHandler {
  VORN_ENGINE_TYPE(MouseDragBehaviour, engine::Behaviour)

 public:
  using CallBackMove = std::function<void(const engine::Vector3&)>;

  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;
  // Places the rectangle without limits.
  void SetPos(float x, float y, float z);
  const engine::Rect& Bounds() const { return parentRect; }

  bool IsOutside = false;
  engine::Ref<engine::RectTransform> ParentRect;
  engine::Ref<engine::RectTransform> Rect;
  CallBackMove UpdateMove;

 protected:
  engine::Routine Start() override;

 private:
  void MeasureBounds();

  engine::Vector2 lastMousePosition;
  engine::Vector2 lastScreenSize;
  engine::Rect parentRect;
};

}  // namespace VORN
