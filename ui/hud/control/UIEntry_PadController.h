#pragma once
// The movement pad's direction arrow: shown while the pad's knob is away from
// its rest place, turned to point from the guide at the knob.
#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/math/Vector2.h"
#include "framework/UIControl.h"

namespace engine {
class RectTransform;
class TemplateContext;
}  // namespace engine

namespace VORN {

namespace padguide {
// The guide's rotation about the screen normal, in degrees, for an offset
// from the guide to the knob: the arrow is drawn pointing up.
float GuideAngle(engine::Vector2 offset);
}  // namespace padguide

// The pad's stick on its knob: the knob stands where the movement input
// points (the stick's deflection, the keys' direction), out to the pad's
// reach, and goes back to rest when the input lets go.
class UIPadStick : public engine::Behaviour {
  VORN_ENGINE_TYPE(UIPadStick, engine::Behaviour)

 public:
  // How far the knob goes from rest at full deflection.
  float _movementRange = 50.0f;
  // Puts the knob at the input's place; a deflection past full counts as full.
  void Follow(engine::Vector2 input);

 protected:
  void Awake() override;
};

class UIEntry_PadController : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_PadController, Arvelin::UIEntry)

 public:
  // The knob with its stick and the arrow under the entry's object.
  static void BuildTemplate(engine::TemplateContext& t, UIEntry_PadController& e);
  void Setup(const engine::AnyArgs&) override {}
  // One frame of the guide (the per-frame stream's work).
  void UpdateGuide();

  engine::Ref<engine::RectTransform> _padPoint;
  engine::Ref<engine::RectTransform> _padGuide;

 protected:
  engine::Routine Start() override;

 private:
  engine::Vector2 _tempVec2;
};

}  // namespace VORN
