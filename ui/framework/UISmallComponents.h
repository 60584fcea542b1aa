#pragma once
// Components window templates put on buttons, toggles, images and effects:
// state colours, press streams, a cut-out image, a pointer relay, particle
// sorting inside windows and a spinning icon.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/ParticleSystem.h"
#include "engine/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/EventSystem.h"
#include "framework/UIButton.h"
#include "framework/UIToggle.h"
#include "framework/UIWidgets.h"
#include "rx/Subject.h"

namespace VORN {

// Five state colours (normal, highlighted, pressed, selected, disabled), a
// multiplier and a fade in seconds.
struct ColorBlock {
  engine::Color normalColor{1, 1, 1, 1};
  engine::Color highlightedColor{1, 1, 1, 1};
  engine::Color pressedColor{1, 1, 1, 1};
  engine::Color selectedColor{1, 1, 1, 1};
  engine::Color disabledColor{1, 1, 1, 1};
  float colorMultiplier = 1.0f;
  float fadeDuration = 0.1f;
  // The state's colour × the multiplier; opaque black for an unknown state.
  engine::Color For(int state) const;
};

// Cross-fades of graphics on real time, one at a time per graphic.
class GraphicFades {
 public:
  void Fade(engine::Graphic* graphic, engine::Color to, float seconds);
  void Step(float dt);
  bool Empty() const { return _fades.empty(); }

 private:
  struct Fade_ {
    engine::Ref<engine::Graphic> graphic;
    engine::Color from, to;
    float elapsed, duration;
  };
  std::vector<Fade_> _fades;
};

class UIButtonColor : public Arvelin::UIButton {
  VORN_ENGINE_TYPE(UIButtonColor, Arvelin::UIButton)

 public:
  UIButtonColor();
  std::vector<engine::Ref<Arvelin::UITextTMP>> m_Texts;
  ColorBlock m_TextColors;
  std::vector<engine::Ref<Arvelin::UIImage>> m_Images;
  ColorBlock m_ImageColors;
  engine::Ref<engine::GameObject> m_NormalObject;
  engine::Ref<engine::GameObject> m_DisableObject;
  float m_GraphicFadDuration = 0.1f;
  std::vector<engine::Ref<engine::Graphic>> m_NormalGraphics;
  std::vector<engine::Ref<engine::Graphic>> m_DisableGraphics;

 protected:
  void DoStateTransition(SelectionState state, bool instant) override;
  void Update() override;

 private:
  GraphicFades _fades;
};

class UIToggleText : public Arvelin::UIToggle {
  VORN_ENGINE_TYPE(UIToggleText, Arvelin::UIToggle)

 public:
  UIToggleText();
  bool IsPressing() const { return isPressing; }
  void SetIsPressing(bool value);

  std::vector<engine::Ref<Arvelin::UITextTMP>> m_Texts;
  ColorBlock m_TextColors;

 protected:
  void DoStateTransition(SelectionState state, bool instant) override;
  void Update() override;

 private:
  bool isPressing = false;
  GraphicFades _fades;
};

class UIButtonObserver : public Arvelin::UIButton {
  VORN_ENGINE_TYPE(UIButtonObserver, Arvelin::UIButton)

 public:
  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;
  rx::Observable<uint8_t> OnPointerDownAsObservable() const { return _pointerDownSubject.AsObservable(); }
  rx::Observable<uint8_t> OnPointerUpAsObservable() const { return _pointerUpSubject.AsObservable(); }
  // Whether anything watches the press or the release (a press-and-hold).
  bool PressWatched() const { return _pointerDownSubject.HasObservers() || _pointerUpSubject.HasObservers(); }

 private:
  rx::Subject<uint8_t> _pointerDownSubject;
  rx::Subject<uint8_t> _pointerUpSubject;
};

// An inverted mask: drawn only outside the mask it sits under.
class UICutoutImage : public Arvelin::UIImage {
  VORN_ENGINE_TYPE(UICutoutImage, Arvelin::UIImage)

 public:
  static constexpr int kStencilNotEqual = 6;
  struct DrawMaterial {
    std::string baseMaterial;
    int stencilComp = 0;
  };
  // A new copy on every request, with the stencil test turned around.
  DrawMaterial GetMaterialForRendering() const { return {materialName(), kStencilNotEqual}; }
};

class UIDragEvent : public engine::Behaviour,
                    public engine::IPointerDownHandler,
                    public engine::IDragHandler,
                    public engine::IPointerUpHandler {
  VORN_ENGINE_TYPE(UIDragEvent, engine::Behaviour)

 public:
  using PointerEvent = std::function<void(engine::PointerEventData&)>;
  void OnPointerDown(engine::PointerEventData& e) override {
    if (_onDown) _onDown(e);
  }
  void OnDrag(engine::PointerEventData& e) override {
    if (_onMove) _onMove(e);
  }
  void OnPointerUp(engine::PointerEventData& e) override {
    if (_onUp) _onUp(e);
  }
  PointerEvent _onDown, _onMove, _onUp;
};

class UIParticleSortingOrder : public engine::Behaviour {
  VORN_ENGINE_TYPE(UIParticleSortingOrder, engine::Behaviour)

 public:
  // Each renderer at order + its authored order.
  void SetSortingOrder(int order);

 protected:
  void Awake() override;

 private:
  void Collect();
  std::vector<engine::Ref<engine::ParticleSystemRenderer>> _renders;
  std::vector<int> _sortingOrders;
};

class UIRotateTransform : public engine::Behaviour {
  VORN_ENGINE_TYPE(UIRotateTransform, engine::Behaviour)

 public:
  float speed = 0.0f;
  std::vector<engine::Ref<engine::Transform>> transforms;
  void Identity();

 protected:
  void Update() override;
};

}  // namespace VORN
