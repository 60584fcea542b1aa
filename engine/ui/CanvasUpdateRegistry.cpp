/*
 * Queues layout work and runs it in one pass, from the LateUpdate pump or on a direct
 * PerformUpdate call. A pass takes the whole queue, orders it from shallow to deep in the
 * transform tree, runs the three phases over it and then notifies the surviving elements. Two
 * kinds of entry share the queue: canvas elements, rebuilt in each phase, and layout roots,
 * rebuilt only in the Layout phase. Work queued during a pass waits for the next one.
 */
#include "engine/ui/CanvasUpdateRegistry.h"

#include <algorithm>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Transform.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

struct LayoutQueueEntry {
  ICanvasElement* element = nullptr;  // null for a layout root, or once unregistered
  Ref<Component> owner;
  Ref<RectTransform> root;
  int depth = 0;
  size_t order = 0;
};

struct LayoutQueueState {
  std::vector<LayoutQueueEntry> queue;
  std::vector<LayoutQueueEntry> running;  // kept between passes for its capacity
  bool performing = false;
  size_t counter = 0;
};

// The first call creates the state and installs the frame pump and reset hook, so each is
// registered only once.
LayoutQueueState& LayoutQueue() {
  static LayoutQueueState* s = [] {
    auto* state = new LayoutQueueState();
    Engine::AddFramePump(FramePhase::LateUpdate, [] { CanvasUpdateRegistry::PerformUpdate(); }, true);
    Engine::AddResetHook([state] {
      state->queue.clear();
      state->running.clear();
    });
    return state;
  }();
  return *s;
}

// Counts the object itself: a top-level object gives 1, its child 2, and a null component 0.
int TransformDepth(const Component* c) {
  int d = 0;
  for (Transform* t = c ? c->transform() : nullptr; t; t = t->parent()) ++d;
  return d;
}

}  // namespace

bool CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(ICanvasElement* element) {
  // The element must also be a Component, because the owner reference is what later tells whether
  // the raw element pointer may still be used.
  auto* owner = dynamic_cast<Component*>(element);
  if (!owner || owner->IsDestroyed()) return false;
  LayoutQueueState& s = LayoutQueue();
  // Only the waiting queue is checked for duplicates, so an element being rebuilt can queue itself
  // again for the next pass.
  for (const LayoutQueueEntry& e : s.queue) {
    if (e.element == element) return false;
  }
  LayoutQueueEntry e;
  e.element = element;
  e.owner = owner;
  e.order = s.counter++;
  s.queue.push_back(std::move(e));
  return true;
}

void CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(ICanvasElement* element) {
  LayoutQueueState& s = LayoutQueue();
  std::erase_if(s.queue, [element](const LayoutQueueEntry& e) { return e.element == element; });
  for (LayoutQueueEntry& e : s.running) {
    // Cleared rather than erased, so the indexes of a pass in progress stay valid. The entry has
    // no root either, so the pass then skips it.
    if (e.element == element) e.element = nullptr;
  }
}

bool CanvasUpdateRegistry::IsRebuildingLayout() { return LayoutQueue().performing; }

void CanvasUpdateRegistry::QueueLayoutRoot(RectTransform* root) {
  if (!root || root->IsDestroyed()) return;
  LayoutQueueState& s = LayoutQueue();
  for (const LayoutQueueEntry& e : s.queue) {
    if (e.root.Get() == root) return;
  }
  LayoutQueueEntry e;
  e.root = root;
  e.order = s.counter++;
  s.queue.push_back(std::move(e));
}

size_t CanvasUpdateRegistry::queuedCount() { return LayoutQueue().queue.size(); }

void CanvasUpdateRegistry::PerformUpdate() {
  LayoutQueueState& s = LayoutQueue();
  if (s.performing) return;
  s.performing = true;
  // The destructor ends the pass even if a rebuild throws; otherwise performing would stay true
  // and block later passes.
  struct Done {
    LayoutQueueState& s;
    ~Done() {
      s.running.clear();
      s.performing = false;
    }
  } done{s};
  s.running.swap(s.queue);
  for (LayoutQueueEntry& e : s.running) {
    // Depths are fixed here, before any rebuild, so reparenting during the pass does not change
    // the order.
    e.depth = e.element ? TransformDepth(e.owner.Get()) : TransformDepth(e.root.Get());
  }
  std::sort(s.running.begin(), s.running.end(), [](const LayoutQueueEntry& a, const LayoutQueueEntry& b) {
    // Equal depths fall back to the order of queuing, which makes the result deterministic
    // although std::sort is not stable.
    return a.depth != b.depth ? a.depth < b.depth : a.order < b.order;
  });
  // A phase finishes for the whole list before the next begins.
  for (CanvasUpdate phase : {CanvasUpdate::Prelayout, CanvasUpdate::Layout, CanvasUpdate::PostLayout}) {
    // Index walk: an element's rebuild may unregister others.
    for (size_t i = 0; i < s.running.size(); ++i) {
      LayoutQueueEntry& e = s.running[i];
      if (e.element) {
        if (e.owner.IsAlive()) e.element->Rebuild(phase);
      } else if (phase == CanvasUpdate::Layout) {
        if (RectTransform* root = e.root.Get()) LayoutRebuilder::ForceRebuildLayoutImmediate(root);
      }
    }
  }
  for (size_t i = 0; i < s.running.size(); ++i) {
    LayoutQueueEntry& e = s.running[i];
    if (e.element && e.owner.IsAlive()) e.element->LayoutComplete();
  }
}

}  // namespace engine
