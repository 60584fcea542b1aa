#pragma once
// Keeps a floating panel inside the screen, or inside a given parent area,
// by moving its local position.
#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/math/Rect.h"
#include "engine/ui/RectTransform.h"

namespace VORN {

class InsideTransform : public engine::Behaviour {
  VORN_ENGINE_TYPE(InsideTransform, engine::Behaviour)

 public:
  // Template values: the area to stay inside (none: the screen) and the
  // rectangle to move (none: this object's own, taken at the first use).
  engine::Ref<engine::RectTransform> ParentRect;
  engine::Ref<engine::RectTransform> Rect;

  void SetParentRect();
  void ResetTransform();
  const engine::Rect& area() const { return parentRect; }

 private:
  engine::Rect parentRect;
  bool isInitParentRect = false;
  bool isNotCanvas = false;
};

}  // namespace VORN
