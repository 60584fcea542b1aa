#pragma once
// The engine's object world (engine-internal): scenes, creation-ordered
// lists for dispatch and look-up, deferred destruction and the builders in
// progress.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace engine {
namespace detail {

struct SceneData {
  int handle = 0;
  std::string name;
  std::vector<GameObject*> roots;
  bool persistent = false;
};

struct DestroyRequest {
  Ref<Object> object;
  double deadline = 0.0;
};

// Objects made while a scene or template is built wait here for their hooks.
struct BuildScope {
  int sceneHandle = 0;  // 0: a template (never activated)
  Transform* parent = nullptr;
  std::vector<GameObject*> created;
};

inline constexpr uint8_t kNoUpdate = 1, kNoLateUpdate = 2, kNoFixedUpdate = 4;
// Beside the hook bits: the behaviour is not enabled-and-active (its OnEnable
// has not run, or its OnDisable has), so no frame hook reaches it.
inline constexpr uint8_t kAsleep = 8;
// The behaviour said it has nothing to do each frame (SetFrameIdle): no frame
// hook reaches it until it says otherwise.
inline constexpr uint8_t kIdle = 16;
inline constexpr size_t HookSlot(uint8_t bit) { return bit == kNoUpdate ? 0 : (bit == kNoLateUpdate ? 1 : 2); }

struct World {
  std::vector<Component*> components;  // creation order; nullptr when gone
  size_t deadComponents = 0;
  size_t firstDeadComponent = SIZE_MAX;  // the lowest gone place, SIZE_MAX when none
  std::vector<Behaviour*> behaviours;  // creation order; nullptr when gone
  // Beside each behaviour, the frame hooks its class leaves to the base
  // (kNo... bits), learnt at their first call, and kAsleep. Written through
  // SetHooksLeft only.
  std::vector<uint8_t> behaviourHooksLeft;
  // For each frame hook (kNo... bit 1, 2, 4), one bit per place in
  // `behaviours`: awake and not known to leave that hook. A frame walks the
  // set bits in creation order, 64 places a word, so the pooled, hidden and
  // hook-less behaviours cost it nothing.
  std::array<std::vector<uint64_t>, 3> hookCallers;
  size_t deadBehaviours = 0;
  size_t firstDeadBehaviour = SIZE_MAX;
  std::vector<Ref<Behaviour>> pendingStarts;
  std::vector<Ref<Behaviour>> startsRunning;  // reused buffer
  std::vector<DestroyRequest> destroyQueue;
  std::vector<DestroyRequest> destroyDue;  // reused buffer
  std::vector<Object*> graveyard;
  std::vector<std::unique_ptr<SceneData>> scenes;  // loaded scenes in load order
  std::unique_ptr<SceneData> persistentScene;
  int activeScene = 0;
  int nextSceneHandle = 1;
  std::vector<BuildScope*> scopes;
  int nextInstanceId = 0;
};

World& TheWorld();

SceneData* FindScene(int handle);
SceneData* ActiveSceneData();
// The scene new root objects go to.
int DefaultSceneForNewObjects();

void RefreshActive(GameObject* go);
// The same, for an object whose parent's state the caller has at hand.
void RefreshActiveUnder(GameObject* go, bool parentActive);
void QueueStart(Behaviour* b);
void FlushGraveyard();
void DestroyAllObjects();
// Closes up a creation-ordered list once its gone places pass a share of it,
// from the lowest gone place on: a death costs a few moves on the whole, and
// the frame it happens in walks nothing.
void CompactLists();
// Empties a component's place (and its behaviour place) in the lists.
void ForgetComponent(World& w, Component* c);
// The behaviour's class has no hook of this kind (the base's empty one ran).
void LeaveHook(const Behaviour* b, uint8_t bit);
// Mirrors the behaviour's enabled-and-active state into its kAsleep bit.
void MarkAwake(const Behaviour* b, bool awake);
// Sets the bits beside place i (growing the lists to it) and its callers' bits.
void SetHooksLeft(World& w, size_t i, uint8_t left);

// Calls a hook, logging an exception that escapes it.
template <class F>
void SafeCall(const char* what, const Object* target, F&& f);
void LogHookException(const char* what, const Object* target, const char* message);

template <class F>
void SafeCall(const char* what, const Object* target, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    LogHookException(what, target, e.what());
  } catch (...) {
    LogHookException(what, target, "unknown exception");
  }
}

// Runs a builder with new objects staged in `scope`, then activates them.
void RunBuild(BuildScope& scope, const std::function<void()>& build, bool activate);


}  // namespace detail
}  // namespace engine
