/*
 * Drives the life cycle of the object world: waking and sleeping objects as their active state
 * changes, holding hooks back during builds, and clearing out the dead. The shared state sits in
 * the one World that TheWorld returns. RunBuild collects new objects in a scope and hands the
 * topmost ones to RefreshActive, which sends Awake, OnEnable and OnDisable down the tree and
 * queues starts. Removal goes in steps: ForgetComponent blanks a place, CompactLists later closes
 * the gaps, and FlushGraveyard frees the memory.
 */
#include "engine/internal/World.h"

#include <algorithm>
#include <exception>

#include "engine/Log.h"
#include "engine/MemoCast.h"
#include "engine/Transform.h"
#include "engine/internal/ObjectAccess.h"
#include "engine/internal/Scheduler.h"

namespace engine {
namespace detail {

namespace {

// Takes the world as an argument because TheWorld is still inside its static initialiser when it
// calls this. The counter starts at 1, so a new world gets handle 1 for the persistent scene and 2
// for the first one, leaving 0 to mean no scene.
void InitScenes(World& w) {
  w.persistentScene = std::make_unique<SceneData>();
  w.persistentScene->handle = w.nextSceneHandle++;
  w.persistentScene->name = "DontDestroyOnLoad";
  w.persistentScene->persistent = true;
  auto first = std::make_unique<SceneData>();
  first->handle = w.nextSceneHandle++;
  first->name = "Untitled";
  w.activeScene = first->handle;
  w.scenes.push_back(std::move(first));
}

}  // namespace

World& TheWorld() {
  static World* world = [] {
    auto* w = new World();  // lives for the process: objects may outlive static destructors
    InitScenes(*w);
    return w;
  }();
  return *world;
}

// The pointer survives growth of the scene vector, as each SceneData has its own unique_ptr, but
// not the removal of the scene.
SceneData* FindScene(int handle) {
  World& w = TheWorld();
  if (handle == 0) return nullptr;
  if (w.persistentScene && w.persistentScene->handle == handle) return w.persistentScene.get();
  for (auto& s : w.scenes) {
    if (s->handle == handle) return s.get();
  }
  return nullptr;
}

SceneData* ActiveSceneData() { return FindScene(TheWorld().activeScene); }

// When the active handle finds no scene, the first loaded one serves, then the persistent one.
int DefaultSceneForNewObjects() {
  World& w = TheWorld();
  if (FindScene(w.activeScene)) return w.activeScene;
  return w.scenes.empty() ? w.persistentScene->handle : w.scenes.front()->handle;
}

// Gives, for example, "OnEnable of 'Lamp' (Blinker): bad index". A null target leaves the name
// empty and drops the type.
void LogHookException(const char* what, const Object* target, const char* message) {
  std::string text = std::string(what) + " of '" + (target ? target->name() : std::string()) + "'";
  if (target) text += std::string(" (") + target->GetType().name + ")";
  text += ": ";
  text += message;
  Log::Exception(text);
}

// The queued flag keeps a behaviour that is enabled several times before its start from entering
// pendingStarts twice.
void QueueStart(Behaviour* b) {
  if (BehaviourAccess::Started(b) || BehaviourAccess::StartQueued(b)) return;
  BehaviourAccess::StartQueued(b) = true;
  TheWorld().pendingStarts.push_back(Ref<Behaviour>(b));
}

void RefreshActive(GameObject* go) {
  if (!go || go->IsDestroyed()) return;
  Transform* parent = go->transform()->parent();
  RefreshActiveUnder(go, parent ? parent->gameObject()->activeInHierarchy() : true);
}

// An unchanged state ends the pass here, so the subtree below is not visited. The flag is written
// before any hook runs: a hook that toggles the object re-enters this method, and the outer pass
// notices by comparing flag with now.
void RefreshActiveUnder(GameObject* go, bool parentActive) {
  if (go->IsDestroyed()) return;
  const bool now = go->activeSelf() && !GameObjectAccess::IsStaged(go) && parentActive;
  bool& flag = GameObjectAccess::ActiveInHierarchy(go);
  if (flag == now) return;
  flag = now;
  auto& components = GameObjectAccess::Components(go);
  auto& scheduler = Scheduler::Instance();
  // The first component is the Transform, never a behaviour.
  for (size_t i = 1; i < components.size(); ++i) {
    if (flag != now || go->IsDestroyed()) break;  // a hook flipped it back
    if (!go->MayBeBehaviourAt(i)) continue;
    auto* b = detail::MemoCast<Behaviour>(components[i]);
    if (!b || b->IsDestroyed()) continue;
    if (now) {
      if (!BehaviourAccess::Awoken(b)) {
        // Marked before the call, so a re-entry from inside Awake cannot run it again. Disabled
        // behaviours get their Awake too; only OnEnable waits for enabled.
        BehaviourAccess::Awoken(b) = true;
        SafeCall("Awake", b, [&] { BehaviourAccess::Awake(b); });
        if (b->IsDestroyed() || flag != now) continue;
      }
      if (b->enabled() && !BehaviourAccess::EnabledState(b)) {
        BehaviourAccess::SetEnabledState(b, true);
        SafeCall("OnEnable", b, [&] { BehaviourAccess::OnEnable(b); });
        if (!b->IsDestroyed()) QueueStart(b);
      }
    } else {
      // Stands outside the enabled test, so it reaches disabled behaviours as well.
      scheduler.StopAll(b);
      if (BehaviourAccess::EnabledState(b)) {
        BehaviourAccess::SetEnabledState(b, false);
        SafeCall("OnDisable", b, [&] { BehaviourAccess::OnDisable(b); });
      }
    }
  }
  if (go->IsDestroyed()) return;
  // The children as they are now (a hook may re-parent them), kept on one
  // scratch stack shared by the nested calls: activating a pooled object
  // allocates nothing once the stack has grown to the deepest tree.
  static std::vector<Ref<Transform>> scratch;
  // Nested calls push above this point and cut back to their own begin, so the entries of this
  // call stay in place. They are read by index because growth may move the buffer.
  const size_t begin = scratch.size();
  for (Transform* child : go->transform()->children()) {
    scratch.emplace_back(child);
    // Both lines of the child's object that its own pass reads first, and
    // the child's parent link, read before that pass.
    if (GameObject* object = child->gameObject()) {
      __builtin_prefetch(object);
      __builtin_prefetch(&object->activeInHierarchy_);
    }
    __builtin_prefetch(TransformAccess::ParentLink(child));
  }
  const size_t end = scratch.size();
  for (size_t i = begin; i < end; ++i) {
    // Once a child's hook has destroyed or flipped this object, going on would give the remaining
    // children a stale state.
    if (go->IsDestroyed() || GameObjectAccess::ActiveInHierarchy(go) != now) break;
    Transform* child = scratch[i].Get();
    // Its parent's state is `now` (checked above): not read again through the child.
    if (child && !child->IsDestroyed() && child->parent() == go->transform())
      RefreshActiveUnder(child->gameObject(), now);
  }
  scratch.resize(begin);
}

// An exception from the builder is logged and goes no further, so what was made before it is still
// activated. Without activate, the staging marks are left as they are.
void RunBuild(BuildScope& scope, const std::function<void()>& build, bool activate) {
  World& w = TheWorld();
  w.scopes.push_back(&scope);
  try {
    build();
  } catch (const std::exception& e) {
    Log::Exception(std::string("builder: ") + e.what());
  } catch (...) {
    Log::Exception("builder: unknown exception");
  }
  w.scopes.erase(std::find(w.scopes.begin(), w.scopes.end(), &scope));
  if (!activate) return;
  // Clear the staging marks, then activate the tops in order.
  const std::vector<GameObject*> created = scope.created;
  // All marks are cleared before the first RefreshActive, since a child still staged would count
  // as inactive when its parent's pass reaches it.
  for (GameObject* go : created) GameObjectAccess::SetStaged(go, false);
  if (!w.scopes.empty()) {
    // Built inside an outer build: hooks run when the outer one ends.
    auto& outer = w.scopes.back()->created;
    outer.insert(outer.end(), created.begin(), created.end());
    for (GameObject* go : created) GameObjectAccess::SetStaged(go, true);
    return;
  }
  std::vector<Ref<GameObject>> tops;
  for (GameObject* go : created) {
    Transform* p = go->transform()->parent();
    // If A, its child B, and C under an older object were created, the tops are A and C; B is
    // reached through A.
    bool top = !p || std::find(created.begin(), created.end(), p->gameObject()) == created.end();
    if (top) tops.emplace_back(go);
  }
  for (auto& ref : tops) {
    if (GameObject* go = ref.Get()) RefreshActive(go);
  }
}

void FlushGraveyard() {
  World& w = TheWorld();
  while (!w.graveyard.empty()) {
    std::vector<Object*> dead;
    // The swap leaves the graveyard free to take objects that a destructor adds; the outer loop
    // then deletes those too.
    dead.swap(w.graveyard);
    for (Object* obj : dead) delete obj;
  }
}

namespace {

// A list closes up once an eighth of it is gone: the holes cost the walks
// over it little, and the close-up's moves, shared among the deaths, stay few.
bool CompactionDue(size_t dead, size_t size) { return dead > 0 && dead * 8 >= size; }

}  // namespace

// A place is blanked only while it still holds this component, so a second call counts no death
// twice.
void ForgetComponent(World& w, Component* c) {
  const size_t ri = ComponentAccess::RegistryIndex(c);
  if (ri < w.components.size() && w.components[ri] == c) {
    w.components[ri] = nullptr;
    ++w.deadComponents;
    w.firstDeadComponent = std::min(w.firstDeadComponent, ri);
  }
  auto* b = MemoCast<Behaviour>(c);
  if (!b) return;
  const size_t ui = BehaviourAccess::UpdateIndex(b);
  if (ui < w.behaviours.size() && w.behaviours[ui] == b) {
    w.behaviours[ui] = nullptr;
    // Its place leaves the frame's walks until the list closes up.
    SetHooksLeft(w, ui, kAsleep);
    ++w.deadBehaviours;
    w.firstDeadBehaviour = std::min(w.firstDeadBehaviour, ui);
  }
}

void CompactLists() {
  World& w = TheWorld();
  // With 100 places, 12 deaths give 96 and wait; the 13th gives 104 and closes the list.
  if (CompactionDue(w.deadComponents, w.components.size())) {
    // Places below the first gone one are already right. For A, gone, B, C the pass starts at 1
    // and moves B to 1 and C to 2.
    size_t out = w.firstDeadComponent;
    for (size_t i = out; i < w.components.size(); ++i) {
      Component* c = w.components[i];
      if (!c) continue;
      ComponentAccess::RegistryIndex(c) = out;
      w.components[out++] = c;
    }
    w.components.resize(out);
    w.deadComponents = 0;
    w.firstDeadComponent = SIZE_MAX;
  }
  if (CompactionDue(w.deadBehaviours, w.behaviours.size())) {
    size_t out = w.firstDeadBehaviour;
    for (size_t i = out; i < w.behaviours.size(); ++i) {
      Behaviour* b = w.behaviours[i];
      if (!b) continue;
      BehaviourAccess::UpdateIndex(b) = out;
      w.behaviours[out] = b;
      // Since out stays behind i, the byte at i has not been overwritten when it is read.
      SetHooksLeft(w, out++, w.behaviourHooksLeft[i]);
    }
    w.behaviours.resize(out);
    w.behaviourHooksLeft.resize(out);
    // The places from the first gone one moved: the callers' bits past the end go.
    for (auto& bits : w.hookCallers) {
      bits.resize((out + 63) / 64);
      // With 70 places left there are two words, and the mask 63 keeps bits 0 to 5 of the second,
      // places 64 to 69.
      if (out % 64 != 0) bits.back() &= (uint64_t{1} << (out % 64)) - 1;
    }
    w.deadBehaviours = 0;
    w.firstDeadBehaviour = SIZE_MAX;
  }
}

void SetHooksLeft(World& w, size_t i, uint8_t left) {
  if (w.behaviourHooksLeft.size() <= i) w.behaviourHooksLeft.resize(i + 1, kAsleep);
  w.behaviourHooksLeft[i] = left;
  const uint64_t bit = uint64_t{1} << (i % 64);
  // A left value of 2 clears the bit in slot 1 and sets it in slots 0 and 2; kAsleep or kIdle
  // clears all three.
  for (size_t slot = 0; slot < w.hookCallers.size(); ++slot) {
    auto& bits = w.hookCallers[slot];
    if (bits.size() <= i / 64) bits.resize(i / 64 + 1, 0);
    const auto hook = static_cast<uint8_t>(1u << slot);
    if (left & (hook | kAsleep | kIdle)) {
      bits[i / 64] &= ~bit;
    } else {
      bits[i / 64] |= bit;
    }
  }
}

// Does nothing when the place is no longer this behaviour's or the bit is already known.
void LeaveHook(const Behaviour* b, uint8_t bit) {
  World& w = TheWorld();
  const size_t i = BehaviourAccess::UpdateIndex(const_cast<Behaviour*>(b));
  if (i < w.behaviours.size() && w.behaviours[i] == b && !(w.behaviourHooksLeft[i] & bit))
    SetHooksLeft(w, i, static_cast<uint8_t>(w.behaviourHooksLeft[i] | bit));
}

// Only kAsleep changes, so hooks already learnt as absent survive sleep: 10 (asleep, no late
// update) becomes 2 on waking.
void MarkAwake(const Behaviour* b, bool awake) {
  World& w = TheWorld();
  const size_t i = BehaviourAccess::UpdateIndex(const_cast<Behaviour*>(b));
  if (i >= w.behaviours.size() || w.behaviours[i] != b) return;
  const uint8_t left = w.behaviourHooksLeft[i];
  SetHooksLeft(w, i, awake ? static_cast<uint8_t>(left & ~kAsleep) : static_cast<uint8_t>(left | kAsleep));
}

void DestroyAllObjects() {
  World& w = TheWorld();
  std::vector<GameObject*> roots;
  for (auto& s : w.scenes) roots.insert(roots.end(), s->roots.begin(), s->roots.end());
  roots.insert(roots.end(), w.persistentScene->roots.begin(), w.persistentScene->roots.end());
  for (GameObject* go : roots) Object::DestroyImmediate(go);
  // Whatever is left (templates, objects being built) goes without hooks.
  for (Component* c : w.components) {
    if (!c || c->IsDestroyed()) continue;
    GameObject* go = c->gameObject();
    if (go && !go->IsDestroyed()) {
      // Destroying from the root takes the whole tree at once; its other components are then
      // skipped as gone or destroyed.
      GameObject* root = go->transform()->root()->gameObject();
      GameObjectAccess::SetStaged(root, true);
      Object::DestroyImmediate(root);
    }
  }
  // Destructors run here, while the lists and scenes still stand.
  FlushGraveyard();
  w.components.clear();
  w.deadComponents = 0;
  w.firstDeadComponent = SIZE_MAX;
  w.behaviours.clear();
  w.behaviourHooksLeft.clear();
  for (auto& bits : w.hookCallers) bits.clear();
  w.deadBehaviours = 0;
  w.firstDeadBehaviour = SIZE_MAX;
  w.pendingStarts.clear();
  w.destroyQueue.clear();
  w.scenes.clear();
  w.persistentScene.reset();
  // The handle counter is not reset, so handles from before match none of the new scenes.
  InitScenes(w);
}

const std::vector<Component*>& AllComponents() { return TheWorld().components; }

// Staged objects and those without a scene are left out even when includeInactive is set.
bool CountsForFind(const Component* c, bool includeInactive) {
  if (c->IsDestroyed()) return false;
  GameObject* go = c->gameObject();
  if (!go || go->IsDestroyed() || GameObjectAccess::SceneHandle(go) == 0) return false;
  if (GameObjectAccess::IsStaged(go)) return false;
  return includeInactive || go->activeInHierarchy();
}
}  // namespace detail

}  // namespace engine
