/*
 * Adds colour cross-fades to buttons and toggles, along with press streams, particle sorting and a
 * steady spin. For the button and the toggle, DoStateTransition takes colours from a ColorBlock
 * and queues them in GraphicFades; Update then steps the queue and marks the component idle once
 * it is empty. Code that queues a fade must therefore clear the idle mark, or the fade could stand
 * still.
 */
#include "ui/framework/UISmallComponents.h"

#include <algorithm>
#include <cmath>

#include "engine/FrameWalk.h"
#include "engine/GameObject.h"
#include "engine/Time.h"

namespace VORN {

namespace small_component_types {
VORN_REGISTER_TYPE(UIButtonColor)
VORN_REGISTER_TYPE(UIToggleText)
VORN_REGISTER_TYPE(UIButtonObserver)
VORN_REGISTER_TYPE(UICutoutImage)
VORN_REGISTER_TYPE(UIDragEvent)
VORN_REGISTER_TYPE(UIParticleSortingOrder)
VORN_REGISTER_TYPE(UIRotateTransform)
}  // namespace small_component_types

// Callers cast SelectionState to int, so the cases depend on the order of that enum. Alpha is
// multiplied as well and nothing is clamped: 0.6 with a multiplier of 2 gives 1.2.
engine::Color ColorBlock::For(int state) const {
  engine::Color c{0, 0, 0, 1};
  switch (state) {
    case 0: c = normalColor; break;
    case 1: c = highlightedColor; break;
    case 2: c = pressedColor; break;
    case 3: c = selectedColor; break;
    case 4: c = disabledColor; break;
    default: break;
  }
  return {c.r * colorMultiplier, c.g * colorMultiplier, c.b * colorMultiplier, c.a * colorMultiplier};
}

void GraphicFades::Fade(engine::Graphic* graphic, engine::Color to, float seconds) {
  if (!graphic) return;
  // A graphic has one fade at most, so two never write to it in turn. The new fade starts from the
  // colour shown now, even when it interrupts another midway.
  std::erase_if(_fades, [graphic](const Fade_& f) { return f.graphic.Get() == graphic; });
  // Besides applying the colour at once, this keeps zero durations out of the list, where Step
  // would divide by them.
  if (seconds <= 0.0f) {
    graphic->SetColor(to);
    return;
  }
  _fades.push_back({engine::Ref<engine::Graphic>(graphic), graphic->color(), to, 0.0f, seconds});
}

void GraphicFades::Step(float dt) {
  for (Fade_& f : _fades) {
    engine::Graphic* g = f.graphic.Get();
    if (!g) continue;
    // Capped so that t ends at 1 without overshooting: with a duration of 0.1 and steps of 0.06,
    // elapsed goes 0.06, 0.1 and t goes 0.6, 1.
    f.elapsed = std::min(f.duration, f.elapsed + dt);
    const float t = f.elapsed / f.duration;
    g->SetColor({f.from.r + (f.to.r - f.from.r) * t, f.from.g + (f.to.g - f.from.g) * t,
                 f.from.b + (f.to.b - f.from.b) * t, f.from.a + (f.to.a - f.from.a) * t});
  }
  // Also removes the entries skipped above because their graphic is gone; they would otherwise
  // keep the list from ever becoming empty.
  std::erase_if(_fades, [](const Fade_& f) { return !f.graphic || f.elapsed >= f.duration; });
}

// ---- UIButtonColor.

UIButtonColor::UIButtonColor() {
  m_TextColors.disabledColor = {150.0f / 255.0f, 150.0f / 255.0f, 150.0f / 255.0f, 1.0f};
}

void UIButtonColor::DoStateTransition(SelectionState state, bool instant) {
  if (!gameObject()->activeInHierarchy()) return;
  // The button's own condition overrides the requested state, disabled before pressed, and the
  // base class and the colours then work from the same result.
  if (IsDisabledState()) {
    state = SelectionState::Disabled;
  } else if (IsPressedState()) {
    state = SelectionState::Pressed;
  }
  Arvelin::UIButton::DoStateTransition(state, instant);
  const int s = static_cast<int>(state);
  const engine::Color text = m_TextColors.For(s);
  const engine::Color image = m_ImageColors.For(s);
  for (auto& t : m_Texts)
    if (t) _fades.Fade(t.Get(), text, instant ? 0.0f : m_TextColors.fadeDuration);
  for (auto& i : m_Images)
    if (i) _fades.Fade(i.Get(), image, instant ? 0.0f : m_ImageColors.fadeDuration);
  const bool disabled = state == SelectionState::Disabled;
  const float seconds = instant ? 0.0f : m_GraphicFadDuration;
  // Only the alpha changes; the other channels aim at the graphic's present values. For a graphic
  // that also got a colour fade above, this one replaces it.
  const auto alpha = [&](const engine::Ref<engine::Graphic>& g, float a) {
    if (!g) return;
    engine::Color c = g->color();
    c.a = a;
    _fades.Fade(g.Get(), c, seconds);
  };
  for (auto& g : m_NormalGraphics) alpha(g, disabled ? 0.0f : 1.0f);
  for (auto& g : m_DisableGraphics) alpha(g, disabled ? 1.0f : 0.0f);
  if (!_fades.Empty()) engine::SetFrameIdle(this, false);
}

// Stepped each frame only while a fade is under way.
void UIButtonColor::Update() {
  if (!_fades.Empty()) _fades.Step(engine::Time::unscaledDeltaTime());
  // Tested again rather than in an else branch, because Step may just have finished the last fade.
  if (_fades.Empty()) engine::SetFrameIdle(this, true);
}

// ---- UIToggleText.

UIToggleText::UIToggleText() {
  const engine::Color grey{0.196f, 0.196f, 0.196f, 1.0f};
  m_TextColors.normalColor = m_TextColors.highlightedColor = m_TextColors.pressedColor = grey;
  m_TextColors.selectedColor = m_TextColors.disabledColor = grey;
}

void UIToggleText::SetIsPressing(bool value) {
  isPressing = value;
  // Runs the transition again so that the change shows at once. After a release the forced Pressed
  // state no longer applies and the texts fade to the real state's colour.
  if (IsActive() && IsInteractable()) DoStateTransition(currentSelectionState(), false);
}

void UIToggleText::DoStateTransition(SelectionState state, bool instant) {
  if (!gameObject()->activeInHierarchy()) return;
  if (isPressing) state = SelectionState::Pressed;
  Arvelin::UIToggle::DoStateTransition(state, instant);
  const engine::Color c = m_TextColors.For(static_cast<int>(state));
  for (auto& t : m_Texts)
    if (t) _fades.Fade(t.Get(), c, instant ? 0.0f : m_TextColors.fadeDuration);
  if (!_fades.Empty()) engine::SetFrameIdle(this, false);
}

// Stepped each frame only while a fade is under way.
void UIToggleText::Update() {
  if (!_fades.Empty()) _fades.Step(engine::Time::unscaledDeltaTime());
  if (_fades.Empty()) engine::SetFrameIdle(this, true);
}

// ---- UIButtonObserver.

void UIButtonObserver::OnPointerDown(engine::PointerEventData& eventData) {
  // Subscribers hear of the press before the base button handles it; the release below keeps the
  // same order.
  _pointerDownSubject.OnNext(0);
  Arvelin::UIButton::OnPointerDown(eventData);
}

void UIButtonObserver::OnPointerUp(engine::PointerEventData& eventData) {
  _pointerUpSubject.OnNext(0);
  Arvelin::UIButton::OnPointerUp(eventData);
}

// ---- UIParticleSortingOrder.

void UIParticleSortingOrder::Awake() {
  engine::Behaviour::Awake();
  // SetSortingOrder may have run before Awake and collected already. Collecting again would record
  // the shifted orders as the authored ones.
  if (_renders.empty()) Collect();
}

void UIParticleSortingOrder::Collect() {
  std::vector<engine::ParticleSystemRenderer*> found;
  gameObject()->GetComponentsInChildren(found, true);
  // Both lists are rebuilt together, since an index must mean the same renderer in each.
  _renders.clear();
  _sortingOrders.clear();
  for (engine::ParticleSystemRenderer* r : found) {
    _renders.emplace_back(r);
    _sortingOrders.push_back(r->sortingOrder());
  }
}

void UIParticleSortingOrder::SetSortingOrder(int order) {
  if (_renders.empty()) Collect();
  // Adds to the recorded order, not the current one, so repeated calls do not pile up: an authored
  // 3 becomes 103 for order 100, then 203 for 200.
  for (size_t i = 0; i < _renders.size(); ++i)
    if (_renders[i]) _renders[i]->SetSortingOrder(order + _sortingOrders[i]);
}

// ---- UIRotateTransform.

void UIRotateTransform::Update() {
  // The turn is small per transform; it runs here rather than as a job, which
  // would write transforms the main thread reads.
  const float step = engine::Time::deltaTime() * speed;
  for (auto& t : transforms) {
    if (!t) continue;
    engine::Vector3 euler = t->localRotation().eulerAngles();
    // The speed is an angle per second around z: 90 over a frame of 0.02 seconds adds 1.8. The
    // other two angles are carried over.
    euler.z += step;
    t->SetLocalRotation(engine::Quaternion::Euler(euler));
  }
}

void UIRotateTransform::Identity() {
  // Clears the rotation around all axes but leaves the speed, so a component that is still
  // updating turns on from zero.
  for (auto& t : transforms)
    if (t) t->SetLocalRotation(engine::Quaternion::identity());
}

}  // namespace VORN
