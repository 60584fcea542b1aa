#include "ui/hud/control/UIEntry_PadController.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Templates.h"
#include "rx/ObservableTriggers.h"

namespace VORN {

namespace padguide {

float GuideAngle(engine::Vector2 offset) {
  constexpr float kRadToDeg = 57.29577951308232f;
  return std::atan2(offset.y, offset.x) * kRadToDeg - 90.0f;
}

}  // namespace padguide

engine::Routine UIEntry_PadController::Start() {
  engine::Ref<UIEntry_PadController> self(this);
  rx::AddTo(rx::UpdateAsObservable(gameObject()).Subscribe([self](const rx::Unit&) {
    if (self) self->UpdateGuide();
  }),
            this);
  co_return;
}

void UIEntry_PadController::UpdateGuide() {
  engine::RectTransform* point = _padPoint.Get();
  engine::RectTransform* guide = _padGuide.Get();
  if (!point || !guide) return;
  const engine::Vector2 knob = point->anchoredPosition();
  // The engine's vector equality: a squared difference below 1e-10 is equal.
  if (knob.x * knob.x + knob.y * knob.y < 1e-10f) {
    guide->gameObject()->SetActive(false);
    return;
  }
  guide->gameObject()->SetActive(true);
  _tempVec2 = knob - guide->anchoredPosition();
  guide->transform()->SetLocalRotation(engine::Quaternion::Euler(0.0f, 0.0f, padguide::GuideAngle(_tempVec2)));
}

void UIEntry_PadController::BuildTemplate(engine::TemplateContext& t, UIEntry_PadController& e) {
  e._padPoint = t.Widget<engine::RectTransform>("_padPoint");
  e._padGuide = t.Widget<engine::RectTransform>("_padGuide");
  e._padGuide->gameObject()->SetActive(false);
}

}  // namespace VORN
