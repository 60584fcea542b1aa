/*
 * Turns pointer positions into handler calls on UI objects. Each pointer entry point updates one
 * shared PointerEventData, raycasts for the topmost graphic, moves the hover chain and then looks
 * for handlers from that graphic's object upwards. PointerDown records the press and drag targets,
 * PointerMove turns them into a drag once the threshold is passed, and PointerUp settles click,
 * drop and end of drag, then clears them. Handlers receive the shared data by reference, so the
 * order of field writes and calls decides what they see.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/Behaviour.h"
#include "engine/Engine.h"
#include "engine/MemoCast.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/internal/UiGraphics.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

// A behaviour must itself be enabled on an active object; a component that is no behaviour has no
// such switch, so only its object's active state counts.
bool ExecuteEvents::CanReceive(const Component* c) {
  if (!c || c->IsDestroyed()) return false;
  if (auto* b = detail::MemoCast<const Behaviour>(c)) return b->isActiveAndEnabled();
  return c->gameObject() && c->gameObject()->activeInHierarchy();
}

GameObject* ExecuteEvents::ParentOf(GameObject* go) {
  Transform* p = go && go->transform() ? go->transform()->parent() : nullptr;
  return p ? p->gameObject() : nullptr;
}

namespace {

struct EventState {
  int dragThreshold = 10;
  Ref<GameObject> selected;
  bool selecting = false;
  PointerEventData pointer;
  bool pressed = false;
  bool overUi = false;
};

// Built on first use, which is also when the reset hook is registered, so the hook is added once.
// The state is never freed, and references to it stay good across Reset, which assigns over the
// contents.
EventState& E() {
  static EventState* state = [] {
    auto* s = new EventState();
    Engine::AddResetHook([] { EventSystem::Reset(); });
    return s;
  }();
  return *state;
}

// The raycaster that answers for a canvas: on it or on the nearest canvas above.
GraphicRaycaster* RaycasterFor(Canvas* canvas) {
  for (Canvas* c = canvas; c; c = c->parentCanvas()) {
    if (auto* r = c->GetComponent<GraphicRaycaster>()) return r;
  }
  return nullptr;
}

// One disabled canvas anywhere up the chain is enough to take the graphic out of hit testing.
bool CanvasChainEnabled(Canvas* canvas) {
  for (Canvas* c = canvas; c; c = c->parentCanvas()) {
    if (!c->enabled()) return false;
  }
  return true;
}

// Walks from the graphic upwards; the first enabled group that does not block raycasts lets the
// pointer through. A group that ignores its parents ends the walk, but only after the other groups
// on the same object have been asked. With no groups at all the graphic blocks.
bool GroupsBlockRaycasts(const Graphic* g) {
  for (Transform* t = g->transform(); t; t = t->parent()) {
    std::vector<CanvasGroup*> groups;
    t->gameObject()->GetComponents(groups);
    bool stop = false;
    for (CanvasGroup* group : groups) {
      if (!group->enabled()) continue;
      if (!group->blocksRaycasts()) return false;
      if (group->ignoreParentGroups()) stop = true;
    }
    if (stop) break;
  }
  return true;
}

// Nested masks add up: the point must lie in every mask from the graphic's own object to the top
// of the hierarchy.
bool InsideMasks(const Graphic* g, const Vector2& p) {
  for (Transform* t = g->transform(); t; t = t->parent()) {
    if (auto* m = t->GetComponent<Mask>()) {
      if (!m->Contains(p)) return false;
    }
  }
  return true;
}

// Sibling indices from the root canvas down: the drawing order within it.
void DrawPath(const Transform* t, const Transform* root, std::vector<int>& path) {
  path.clear();
  // Collected from the leaf upwards, then reversed so that comparison starts at the root. The
  // root's own index is left out: a graphic on the root canvas gets an empty path, and the second
  // child of its first child gets {0, 1}.
  for (const Transform* x = t; x && x != root; x = x->parent()) path.push_back(x->GetSiblingIndex());
  std::reverse(path.begin(), path.end());
}

size_t CanvasIndex(const Canvas* c) {
  const auto& all = Canvas::AllCanvases();
  return static_cast<size_t>(std::find(all.begin(), all.end(), c) - all.begin());
}

// Exits run from the deepest object up, enters from the outermost down, and shared ancestors get
// neither. Moving from A/B/C to A/D exits C, then B, then enters D, while A stays entered. A null
// target exits the whole old chain.
void UpdateHover(PointerEventData& data, GameObject* newEnter) {
  GameObject* oldEnter = data.pointerEnter.Get();
  if (oldEnter == newEnter) return;
  // Objects from the old target up, and from the new target up.
  std::vector<GameObject*> oldChain, newChain;
  for (GameObject* g = oldEnter; g; g = ExecuteEvents::ParentOf(g)) oldChain.push_back(g);
  for (GameObject* g = newEnter; g; g = ExecuteEvents::ParentOf(g)) newChain.push_back(g);
  // The deepest object both chains share stays entered.
  GameObject* common = nullptr;
  for (GameObject* g : newChain) {
    if (std::find(oldChain.begin(), oldChain.end(), g) != oldChain.end()) {
      common = g;
      break;
    }
  }
  for (GameObject* g : oldChain) {
    if (g == common) break;
    ExecuteEvents::Execute<IPointerExitHandler>(g, [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
    std::erase_if(data.hovered, [g](const Ref<GameObject>& r) { return r.Get() == g || !r.IsAlive(); });
  }
  // Set between the two rounds: exit handlers still find the old target in the event data, enter
  // handlers find the new one.
  data.pointerEnter = newEnter;
  std::vector<GameObject*> entering;
  for (GameObject* g : newChain) {
    if (g == common) break;
    entering.push_back(g);
  }
  for (auto it = entering.rbegin(); it != entering.rend(); ++it) {
    GameObject* g = *it;
    ExecuteEvents::Execute<IPointerEnterHandler>(g, [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
    data.hovered.emplace_back(g);
  }
}

}  // namespace

int EventSystem::pixelDragThreshold() { return E().dragThreshold; }
// A negative threshold counts as 0, with which the first move after a press already begins a drag.
void EventSystem::SetPixelDragThreshold(int pixels) { E().dragThreshold = pixels < 0 ? 0 : pixels; }

GameObject* EventSystem::currentSelectedGameObject() { return E().selected.Get(); }
bool EventSystem::alreadySelecting() { return E().selecting; }

void EventSystem::SetSelectedGameObject(GameObject* go) {
  EventState& s = E();
  if (s.selecting) return;  // a select handler changing the selection again is ignored
  if (s.selected.Get() == go) return;
  s.selecting = true;
  // Clears the flag on every way out of the function, also when a handler throws; a flag left set
  // would block all later selection changes.
  struct Done {
    EventState& s;
    ~Done() { s.selecting = false; }
  } done{s};
  if (GameObject* old = s.selected.Get()) {
    ExecuteEvents::Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
  }
  // Deselect handlers run before this and still see the old object as selected; select handlers
  // run after it and see the new one.
  s.selected = go;
  if (go) ExecuteEvents::Execute<ISelectHandler>(go, [](ISelectHandler& h) { h.OnSelect(); });
}

void EventSystem::RaycastAll(const Vector2& p, std::vector<RaycastResult>& out) {
  struct Hit {
    RaycastResult result;
    const Canvas* root = nullptr;
    std::vector<int> path;
  };
  // Hit tests run on the main thread only; the scratch keeps its paths'
  // storage from one test to the next.
  static std::vector<Hit> scratch;
  size_t count = 0;
  out.clear();
  for (const Ref<Graphic>& live : detail::LiveGraphics()) {
    Graphic* g = live.Get();
    if (!g || !detail::CountsForFind(g, false)) continue;
    if (!g->isActiveAndEnabled() || !g->raycastTarget()) continue;
    // Most graphics are not under the point: that test goes before the
    // walks up to the canvas.
    if (!g->IsRaycastLocationValid(p)) continue;
    Canvas* canvas = g->canvas();
    if (!canvas) continue;
    GraphicRaycaster* raycaster = RaycasterFor(canvas);
    if (!raycaster || !raycaster->isActiveAndEnabled()) continue;
    if (!CanvasChainEnabled(canvas)) continue;
    if (!InsideMasks(g, p) || !GroupsBlockRaycasts(g)) continue;
    // The scratch only grows. `count` marks how many entries belong to this test; those beyond it
    // are leftovers and must not be read.
    if (count == scratch.size()) scratch.emplace_back();
    Hit& hit = scratch[count++];
    hit.result = {};
    hit.result.gameObject = g->gameObject();
    hit.result.graphic = g;
    hit.result.sortingOrder = canvas->effectiveSortingOrder();
    hit.result.screenPosition = p;
    RectTransformUtility::ScreenPointToWorldPointInRectangle(g->rectTransform(), p, hit.result.worldPosition);
    hit.root = canvas->rootCanvas();
    DrawPath(g->transform(), hit.root->transform(), hit.path);
    // The number of levels below the root canvas. It is reported to the caller but plays no part
    // in the sorting.
    hit.result.depth = static_cast<int>(hit.path.size());
  }
  // Sorting order decides first, then the root canvas's place in the canvas list, where the later
  // one is on top. Within one root the paths compare element by element: {2} is above {1, 5}, and
  // {1, 0} is above {1}, so a child covers its parent.
  const auto above = [](const Hit& a, const Hit& b) {
    if (a.result.sortingOrder != b.result.sortingOrder) return a.result.sortingOrder > b.result.sortingOrder;
    if (a.root != b.root) return CanvasIndex(a.root) > CanvasIndex(b.root);
    return a.path > b.path;  // drawn later is on top
  };
  // A stable insertion sort: few hits, and no temporary buffer.
  for (size_t i = 1; i < count; ++i)
    for (size_t j = i; j > 0 && above(scratch[j], scratch[j - 1]); --j) std::swap(scratch[j], scratch[j - 1]);
  for (size_t i = 0; i < count; ++i) out.push_back(scratch[i].result);
}

std::vector<RaycastResult> EventSystem::RaycastAll(const Vector2& p) {
  std::vector<RaycastResult> out;
  RaycastAll(p, out);
  return out;
}

RaycastResult EventSystem::Raycast(const Vector2& screenPosition) {
  auto all = RaycastAll(screenPosition);
  return all.empty() ? RaycastResult{} : all.front();
}

Selectable* EventSystem::InteractableAt(const Vector2& screenPosition) {
  const RaycastResult hit = Raycast(screenPosition);
  for (GameObject* g = hit.gameObject.Get(); g; g = ExecuteEvents::ParentOf(g)) {
    for (Selectable* s : ExecuteEvents::Handlers<Selectable>(g)) {
      // The first selectable found settles the answer: when it is not interactable the search ends
      // with nullptr and does not go on to a parent.
      return s->IsInteractable() ? s : nullptr;
    }
  }
  return nullptr;
}

namespace {

// A down handler anywhere up the chain is preferred, even when a click handler sits nearer to the
// graphic.
GameObject* PressHandlerOf(GameObject* over) {
  GameObject* press = ExecuteEvents::GetEventHandler<IPointerDownHandler>(over);
  return press ? press : ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
}

}  // namespace

EventSystem::PressTarget EventSystem::PressTargetAt(const Vector2& screenPosition) {
  const RaycastResult hit = Raycast(screenPosition);
  GameObject* top = hit.gameObject.IsAlive() ? hit.gameObject.Get() : nullptr;
  return {top, PressHandlerOf(top)};
}

bool EventSystem::IsPointerOverGameObject() { return E().overUi; }

const PointerEventData& EventSystem::pointer() { return E().pointer; }

void EventSystem::PointerDown(const Vector2& position, InputButton button) {
  EventState& s = E();
  PointerEventData& d = s.pointer;
  d.pointerId = 0;
  d.button = button;
  d.delta = position - d.position;
  d.position = position;
  d.pressPosition = position;
  d.pointerPressRaycast = Raycast(position);
  d.pointerCurrentRaycast = d.pointerPressRaycast;
  d.eligibleForClick = true;
  d.dragging = false;
  d.useDragThreshold = true;
  GameObject* over = d.pointerCurrentRaycast.gameObject.Get();
  s.overUi = over != nullptr;
  UpdateHover(d, over);

  // A press elsewhere clears the selection unless something else takes it.
  GameObject* selectHandler = ExecuteEvents::GetEventHandler<ISelectHandler>(over);
  // Pressing a child of the selected object keeps the selection, since the search upwards ends at
  // that object. Clearing comes before the down handlers, so one of them can select its own object
  // and have that stand.
  if (selectHandler != currentSelectedGameObject()) SetSelectedGameObject(nullptr);

  // A click handler taken for want of a down handler has none to call.
  GameObject* press = PressHandlerOf(over);
  ExecuteEvents::Execute<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
  const float now = Time::unscaledTime();
  if (press && press == d.pointerPress.Get() && now - d.clickTime < 0.3f) {
    ++d.clickCount;
  } else {
    d.clickCount = 1;
  }
  d.clickTime = now;
  d.pointerPress = press;
  d.rawPointerPress = over;
  // Looked up apart from the press target, so a button inside a draggable parent can take the
  // press while the parent takes the drag.
  d.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(over);
  if (GameObject* drag = d.pointerDrag.Get()) {
    ExecuteEvents::Execute<IInitializePotentialDragHandler>(
        drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
  }
  s.pressed = true;
}

void EventSystem::PointerMove(const Vector2& position) {
  EventState& s = E();
  PointerEventData& d = s.pointer;
  d.delta = position - d.position;
  d.position = position;
  d.pointerCurrentRaycast = Raycast(position);
  GameObject* over = d.pointerCurrentRaycast.gameObject.Get();
  s.overUi = over != nullptr;
  UpdateHover(d, over);
  if (!s.pressed) return;
  GameObject* drag = d.pointerDrag.Get();
  if (!drag) return;
  if (!d.dragging) {
    const float threshold = static_cast<float>(s.dragThreshold);
    // Compares squares to spare the root. With a threshold of 10, a move of (6, 8) from the press
    // gives 100 and begins the drag; (6, 7) gives 85 and does not.
    const bool past = !d.useDragThreshold || (position - d.pressPosition).sqrMagnitude() >= threshold * threshold;
    if (!past) return;
    ExecuteEvents::Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
    // Set after the begin handlers, which therefore still see dragging as false.
    d.dragging = true;
  }
  // A drag moved off the pressed object cancels the click.
  if (d.pointerPress.Get() && d.pointerPress.Get() != drag) {
    ExecuteEvents::Execute<IPointerUpHandler>(d.pointerPress.Get(),
                                              [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    d.eligibleForClick = false;
    // Forgetting the press here keeps PointerUp from sending a second up event to the same object.
    d.pointerPress.Reset();
    d.rawPointerPress.Reset();
  }
  // Fetched again because the handlers called above may have destroyed the object.
  if (GameObject* g = d.pointerDrag.Get()) {
    ExecuteEvents::Execute<IDragHandler>(g, [&](IDragHandler& h) { h.OnDrag(d); });
  }
}

void EventSystem::PointerUp(const Vector2& position) {
  EventState& s = E();
  PointerEventData& d = s.pointer;
  if (!s.pressed) return;
  // A release at a new position is first played as a move, so hover and drag handlers get the last
  // stretch before the up event.
  if (!(position == d.position)) PointerMove(position);
  d.pointerCurrentRaycast = Raycast(position);
  GameObject* over = d.pointerCurrentRaycast.gameObject.Get();
  if (GameObject* press = d.pointerPress.Get()) {
    ExecuteEvents::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
  }
  GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
  // The click needs the nearest click handler under the release to be the very object that took
  // the press. The press is read again because its up handler may have destroyed it. A drop is
  // tried only when no click was sent.
  if (GameObject* press = d.pointerPress.Get(); press && press == clickHandler && d.eligibleForClick) {
    ExecuteEvents::Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
  } else if (d.dragging && over) {
    ExecuteEvents::ExecuteHierarchy<IDropHandler>(over, [&](IDropHandler& h) { h.OnDrop(d); });
  }
  // End of drag follows the drop and comes before the fields are cleared, so its handlers can
  // still read the drag target and the dragging flag.
  if (d.dragging) {
    if (GameObject* g = d.pointerDrag.Get()) {
      ExecuteEvents::Execute<IEndDragHandler>(g, [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    }
  }
  d.eligibleForClick = false;
  d.pointerPress.Reset();
  d.rawPointerPress.Reset();
  d.pointerDrag.Reset();
  d.dragging = false;
  s.pressed = false;
}

void EventSystem::Scroll(const Vector2& position, const Vector2& scrollDelta) {
  EventState& s = E();
  PointerEventData& d = s.pointer;
  d.position = position;
  d.scrollDelta = scrollDelta;
  d.pointerCurrentRaycast = Raycast(position);
  GameObject* over = d.pointerCurrentRaycast.gameObject.Get();
  s.overUi = over != nullptr;
  UpdateHover(d, over);
  ExecuteEvents::ExecuteHierarchy<IScrollHandler>(over, [&](IScrollHandler& h) { h.OnScroll(d); });
  // Cleared once the handlers have run, so later events do not carry an old scroll amount.
  d.scrollDelta = Vector2::zero();
}

// Drops the selection and hover without sending deselect or exit events. The drag threshold goes
// back to 10 as well.
void EventSystem::Reset() {
  EventState& s = E();
  const int threshold = 10;
  s = EventState();
  s.dragThreshold = threshold;
}

}  // namespace engine
