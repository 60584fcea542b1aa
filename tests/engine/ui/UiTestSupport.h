/*
 * Builds small widget trees for pointer tests and logs what the event system delivers to them. The
 * builders stack: MakeRect creates and places an object, MakeImage puts a graphic on it, and
 * MakeWidget adds a graphic plus a widget that targets it. A canvas comes first, as each rectangle
 * is placed relative to a parent that already stands where it should. PointerProbe goes on the
 * object under test and turns each callback into a string, so a test can compare whole sequences.
 */
#pragma once
// Shared helpers of the UI tests: a fixture with a 1280 x 720 screen and
// builders of canvases and widgets placed in screen pixels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "tests/engine/EngineTestSupport.h"

namespace uitest {

using engine::GameObject;
using engine::Vector2;

class UiTest : public enginetest::EngineTest {
 protected:
  // A root canvas covering the screen, with a raycaster.
  static engine::Canvas* MakeCanvas(const std::string& name, int sortingOrder = 0) {
    GameObject* go = GameObject::Create(name);
    auto* canvas = go->AddComponent<engine::Canvas>();
    canvas->SetSortingOrder(sortingOrder);
    go->AddComponent<engine::GraphicRaycaster>();
    return canvas;
  }
  // A child of `parent` centred at `center` (screen pixels, as the root
  // canvas maps them 1:1) with the given size.
  static GameObject* MakeRect(engine::Component* parent, const std::string& name, Vector2 center,
                              Vector2 size = {100, 40}) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    auto* rt = go->AddComponent<engine::RectTransform>();
    rt->SetSizeDelta(size);
    // Parent rectangles here are centred on their pivot.
    const engine::Vector3 parentWorld = parent->transform()->position();
    // Takes the parent's world position off the screen position: under a parent at (640, 360), a
    // center of (590, 360) becomes (-50, 0). The parent is read once, here, so it must be in place
    // before its children are made.
    rt->SetAnchoredPosition({center.x - parentWorld.x, center.y - parentWorld.y});
    return go;
  }
  static engine::Image* MakeImage(engine::Component* parent, const std::string& name, Vector2 center,
                                  Vector2 size = {100, 40}) {
    return MakeRect(parent, name, center, size)->AddComponent<engine::Image>();
  }
  // W may be any component type that has SetTargetGraphic; the image is added first so that it
  // exists when the widget is given its target.
  template <class W = engine::Button>
  static W* MakeWidget(engine::Component* parent, const std::string& name, Vector2 center, Vector2 size = {100, 40}) {
    GameObject* go = MakeRect(parent, name, center, size);
    auto* image = go->AddComponent<engine::Image>();
    W* w = go->AddComponent<W>();
    w->SetTargetGraphic(image);
    return w;
  }
};

// Records the pointer events an object receives.
class PointerProbe : public engine::Behaviour,
                     public engine::IPointerDownHandler,
                     public engine::IPointerUpHandler,
                     public engine::IPointerClickHandler,
                     public engine::IPointerEnterHandler,
                     public engine::IPointerExitHandler,
                     public engine::IBeginDragHandler,
                     public engine::IDragHandler,
                     public engine::IEndDragHandler,
                     public engine::IScrollHandler {
  VORN_ENGINE_TYPE(PointerProbe, engine::Behaviour)

 public:
  // One list for all kinds of event, in order of arrival, so the order between kinds can be
  // checked too.
  std::vector<std::string> events;
  std::vector<Vector2> dragDeltas;
  void OnPointerDown(engine::PointerEventData&) override { events.push_back("down"); }
  void OnPointerUp(engine::PointerEventData&) override { events.push_back("up"); }
  void OnPointerClick(engine::PointerEventData&) override { events.push_back("click"); }
  void OnPointerEnter(engine::PointerEventData&) override { events.push_back("enter"); }
  void OnPointerExit(engine::PointerEventData&) override { events.push_back("exit"); }
  void OnBeginDrag(engine::PointerEventData&) override { events.push_back("begin"); }
  void OnDrag(engine::PointerEventData& e) override {
    // Each "drag" adds exactly one entry to dragDeltas, so the nth delta belongs to the nth
    // "drag"; begin and end add none.
    events.push_back("drag");
    dragDeltas.push_back(e.delta);
  }
  void OnEndDrag(engine::PointerEventData&) override { events.push_back("end"); }
  void OnScroll(engine::PointerEventData& e) override {
    // The cast drops the fraction: -3 is logged as "scroll -3", 0.5 as "scroll 0".
    events.push_back("scroll " + std::to_string(static_cast<int>(e.scrollDelta.y)));
  }
};

}  // namespace uitest
