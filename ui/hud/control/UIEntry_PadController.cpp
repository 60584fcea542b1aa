#include "ui/hud/control/UIEntry_PadController.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Templates.h"
#include "presentation/input/InputManager.h"
#include "rx/ObservableTriggers.h"
#include "shell/EventManager.h"
#include "shell/events/EventRecords.h"

namespace VORN {

namespace padguide {

float GuideAngle(engine::Vector2 offset) {
  constexpr float kRadToDeg = 57.29577951308232f;
  return std::atan2(offset.y, offset.x) * kRadToDeg - 90.0f;
}

}  // namespace padguide

void UIPadStick::Awake() {
  // From the moment the pad first shows, not from its first frame: a push
  // in between would move the leader and leave the knob at rest. What was
  // pushed before it showed stands already.
  engine::Ref<UIPadStick> self(this);
  rx::AddTo(EventManager::OnEventAsObservable<cInputDirectionEvent>(eEventType::INPUT_CHARACTER_MOVE)
                .Subscribe([self](const std::shared_ptr<cInputDirectionEvent>& e) {
                  if (self && e) self->Follow(e->_dir);
                }),
            gameObject());
  if (InputManager* input = InputManager::inst()) Follow(input->moveInput());
}

void UIPadStick::Follow(engine::Vector2 input) {
  auto* knob = gameObject()->GetComponent<engine::RectTransform>();
  if (!knob) return;
  // An input that is not a number leaves the knob at rest.
  if (!std::isfinite(input.x) || !std::isfinite(input.y)) input = {};
  const float length = std::sqrt(input.x * input.x + input.y * input.y);
  if (length > 1.0f) input = {input.x / length, input.y / length};
  knob->SetAnchoredPosition({input.x * _movementRange, input.y * _movementRange});
}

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
  t.Widget<UIPadStick>("_padPoint");
  e._padGuide = t.Widget<engine::RectTransform>("_padGuide");
  e._padGuide->gameObject()->SetActive(false);
}

}  // namespace VORN
