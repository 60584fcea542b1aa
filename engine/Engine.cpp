/*
 * Drives the frame: Tick goes through a fixed sequence of behaviour hooks, registered pumps,
 * routines and deferred work. The pumps, the fixed-step clock and the quit flag live in one
 * LoopState, while the behaviour list, its hook bits and the start and destroy queues live in the
 * World. Walks take their length up front and go by index, because the code they call may add
 * entries. Reset tears all of this down between runs.
 */
#include "engine/Engine.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/CameraAfterUpdate.h"
#include "engine/FrameWalk.h"
#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/RenderSettings.h"
#include "engine/Route.h"
#include "engine/Time.h"
#include "engine/animation/AnimationPump.h"
#include "engine/internal/EngineInternal.h"
#include "engine/internal/ObjectAccess.h"
#include "engine/internal/Scheduler.h"
#include "engine/internal/World.h"

namespace engine {

namespace {

// A registered pump. Removal first sets a mark, since erasing during a pass would shift the
// entries still to be visited.
struct Pump {
  int id;
  FramePhase phase;
  std::function<void()> fn;
  bool keepOnReset = false;
  bool removed = false;
};

// State shared by the loop's static functions. pumpDepth counts the RunPumps calls now on the
// stack, and pumps are erased only while it is 0; fixedAccumulator is the time not yet spent on
// fixed steps.
struct LoopState {
  std::vector<Pump> pumps;
  int nextPumpId = 1;
  bool inFrame = false;
  int pumpDepth = 0;
  bool quitRequested = false;
  int targetFrameRate = 60;
  double fixedAccumulator = 0.0;
  std::vector<std::pair<int, std::function<void()>>> resetHooks;
  int nextResetId = 1;
};

// Allocated once and not deleted, so it stays usable while other static objects are destroyed at
// exit.
LoopState& L() {
  static LoopState* state = new LoopState();
  return *state;
}

const char* PhaseName(FramePhase phase) {
  switch (phase) {
    case FramePhase::EarlyUpdate: return "EarlyUpdate";
    case FramePhase::FixedUpdate: return "FixedUpdate";
    case FramePhase::Physics: return "Physics";
    case FramePhase::Update: return "Update";
    case FramePhase::Completions: return "Completions";
    case FramePhase::BehaviourTrees: return "BehaviourTrees";
    case FramePhase::Animation: return "Animation";
    case FramePhase::LateUpdate: return "LateUpdate";
    case FramePhase::Camera: return "Camera";
    case FramePhase::Draw: return "Draw";
    case FramePhase::EndOfFrame: return "EndOfFrame";
    case FramePhase::Handoff: return "Handoff";
  }
  return "?";
}

// Runs the pumps of one phase in registration order, each behind its own catch, so one that throws
// does not stop the rest.
void RunPumps(FramePhase phase) {
  LoopState& l = L();
  ++l.pumpDepth;
  // Pumps added during the pass land beyond n and are first considered by a later pass.
  const size_t n = l.pumps.size();
  for (size_t i = 0; i < n; ++i) {
    if (l.pumps[i].removed || l.pumps[i].phase != phase) continue;
    // Copy: a pump may add pumps, which can grow the vector.
    std::function<void()> fn = l.pumps[i].fn;
    try {
      fn();
    } catch (const std::exception& e) {
      Log::Exception(std::string(PhaseName(phase)) + " pump: " + e.what());
    } catch (...) {
      Log::Exception(std::string(PhaseName(phase)) + " pump: unknown exception");
    }
  }
  --l.pumpDepth;
  // A nested pass leaves the marked entries alone, because the outer one still indexes the vector.
  if (l.pumpDepth == 0) {
    l.pumps.erase(std::remove_if(l.pumps.begin(), l.pumps.end(), [](const Pump& p) { return p.removed; }),
                  l.pumps.end());
  }
}

using HookFn = void (*)(Behaviour*);

// Calls one kind of hook on the behaviours whose bit is set in that hook's bitset, where bit i
// stands for behaviour i. Whole words without a set bit are skipped, so the cost follows the
// callers more than the list.
void DispatchBehaviours(const char* what, HookFn hook, uint8_t left) {
  detail::World& w = detail::TheWorld();
  const size_t slot = detail::HookSlot(left);
  // Behaviours added by a hook wait for the next frame. The bits are read
  // afresh at each step: a hook may wake or still a later behaviour.
  const size_t n = w.behaviours.size();
  for (size_t i = 0; i < n;) {
    const std::vector<uint64_t>& bits = w.hookCallers[slot];
    if (i / 64 >= bits.size()) break;
    // Shifts the bits already passed out of the word. With i = 70 and the next set bit at 73, word
    // 1 is shifted by 6, three zeros are counted and i becomes 73.
    const uint64_t ahead = bits[i / 64] >> (i % 64);
    if (ahead == 0) {
      // Nothing is left in this word, so go to the start of the next: from 70 to 128.
      i = (i / 64 + 1) * 64;
      continue;
    }
    i += static_cast<size_t>(std::countr_zero(ahead));
    // The bit found may belong to a behaviour added since n was taken.
    if (i >= n) break;
    const size_t at = i++;
    Behaviour* b = w.behaviours[at];
    if (!b || !b->enabled() || !BehaviourAccess::Started(b)) continue;
    if (!BehaviourAccess::EnabledState(b)) continue;  // inactive object or disabled
    detail::SafeCall(what, b, [&] { hook(b); });
  }
}

// Runs the queued Start hooks. The queue is swapped out first, so a hook can queue others without
// disturbing this walk.
void RunStarts() {
  detail::World& w = detail::TheWorld();
  if (w.pendingStarts.empty()) return;
  // Starts queued by a Start run next frame.
  w.startsRunning.swap(w.pendingStarts);
  for (Ref<Behaviour>& ref : w.startsRunning) {
    Behaviour* b = ref.Get();
    if (!b) continue;
    // Cleared before the checks, so a behaviour skipped here no longer counts as queued.
    BehaviourAccess::StartQueued(b) = false;
    if (BehaviourAccess::Started(b) || !b->isActiveAndEnabled()) continue;
    // Set before the call, so a Start that throws still counts as done and is not tried again.
    BehaviourAccess::Started(b) = true;
    detail::SafeCall("Start", b, [&] {
      Routine routine = BehaviourAccess::Start(b);
      // A Start with steps left goes on as a routine of its behaviour, unless it destroyed that
      // behaviour.
      if (!routine.IsDone() && !b->IsDestroyed()) b->StartRoutine(std::move(routine));
    });
  }
  w.startsRunning.clear();
}

// Splits the queue by deadline, then destroys what is due. With deadlines 1, 5, 2 and a clock of
// 3, the first and last move to destroyDue and 5 moves to the front of the queue, which shrinks to
// one entry.
void RunDueDestroys() {
  detail::World& w = detail::TheWorld();
  if (w.destroyQueue.empty()) return;
  const double now = Time::timeAsDouble();
  w.destroyDue.clear();
  size_t out = 0;
  for (auto& request : w.destroyQueue) {
    if (request.deadline <= now) {
      w.destroyDue.push_back(std::move(request));
    } else {
      w.destroyQueue[out++] = std::move(request);
    }
  }
  w.destroyQueue.resize(out);
  // The queue is settled by now, so a request added by a destroy hook waits there for a later
  // pass.
  for (auto& request : w.destroyDue) {
    // The object may have gone already, for instance through an earlier request in this list.
    if (Object* obj = request.object.Get()) Object::DestroyImmediate(obj);
  }
  w.destroyDue.clear();
}

}  // namespace

void Engine::Tick(float dt) {
  LoopState& l = L();
  // A nested frame would restart the clocks and walks of the one under way, so it is refused.
  if (l.inFrame) {
    Log::Error("Engine::Tick called from inside a frame");
    return;
  }
  l.inFrame = true;
  MainThread::MarkMainThread();
  const route::Scope frame(route::kFrame);

  Time::BeginFrame(dt);
  MainThread::DrainQueue();
  RunPumps(FramePhase::EarlyUpdate);

  RunStarts();

  l.fixedAccumulator += static_cast<double>(Time::deltaTime());
  const double step = Time::fixedDeltaTime();
  int steps = 0;
  // With a step of 0.02 and 0.05 banked, two steps run and 0.01 carries over to the next frame.
  // The cap of eight bounds the work after a long frame.
  while (l.fixedAccumulator >= step && steps < 8) {
    l.fixedAccumulator -= step;
    ++steps;
    DispatchBehaviours("FixedUpdate", &BehaviourAccess::FixedUpdate, detail::kNoFixedUpdate);
    RunPumps(FramePhase::FixedUpdate);
  }
  if (steps == 8) l.fixedAccumulator = 0.0;  // too far behind: drop the rest
  RunPumps(FramePhase::Physics);

  DispatchBehaviours("Update", &BehaviourAccess::Update, detail::kNoUpdate);
  RunPumps(FramePhase::Update);

  detail::RunCompletions();
  RunPumps(FramePhase::Completions);

  detail::Scheduler::Instance().ResumeReady();
  RunPumps(FramePhase::BehaviourTrees);
  RunPumps(FramePhase::Animation);

  DispatchBehaviours("LateUpdate", &BehaviourAccess::LateUpdate, detail::kNoLateUpdate);
  RunPumps(FramePhase::LateUpdate);
  RunPumps(FramePhase::Camera);
  CameraAfterUpdate::Run();
  RunPumps(FramePhase::Draw);

  // Destroys come before the end-of-frame routines, which therefore see those objects already
  // gone.
  RunDueDestroys();
  detail::Scheduler::Instance().ResumeEndOfFrame();
  detail::RunSceneOperations();
  RunPumps(FramePhase::EndOfFrame);
  // Compacting and freeing wait until the hook walks of the frame are over, as those hold indexes
  // and pointers into the lists.
  detail::CompactLists();
  detail::FlushGraveyard();
  RunPumps(FramePhase::Handoff);

  l.inFrame = false;
}

void Engine::RunFrames(int frames, float dt) {
  for (int i = 0; i < frames; ++i) Tick(dt);
}

// Ids keep rising, even across Reset, so an old id cannot remove a newer pump.
int Engine::AddFramePump(FramePhase phase, std::function<void()> pump, bool keepOnReset) {
  LoopState& l = L();
  const int id = l.nextPumpId++;
  l.pumps.push_back({id, phase, std::move(pump), keepOnReset});
  return id;
}

// A pump may remove itself while it runs, since RunPumps calls a copy of its function. An unknown
// id changes nothing.
void Engine::RemoveFramePump(int id) {
  LoopState& l = L();
  for (auto& p : l.pumps) {
    if (p.id == id) {
      p.removed = true;
      // Releases what the function captured now, even if the entry is erased later.
      p.fn = nullptr;
    }
  }
  if (l.pumpDepth == 0) {
    l.pumps.erase(std::remove_if(l.pumps.begin(), l.pumps.end(), [](const Pump& p) { return p.removed; }),
                  l.pumps.end());
  }
}

// Goes by the object being active, not by the enabled flag, so disabled behaviours are told too.
// Behaviours added by a hook fall beyond n and miss this notification.
void Engine::RaiseApplicationPause(bool paused) {
  detail::World& w = detail::TheWorld();
  const size_t n = w.behaviours.size();
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = w.behaviours[i];
    if (!b || b->IsDestroyed() || !b->gameObject()->activeInHierarchy()) continue;
    detail::SafeCall("OnApplicationPause", b, [&] { BehaviourAccess::OnApplicationPause(b, paused); });
  }
}

void Engine::RaiseApplicationFocus(bool hasFocus) {
  detail::World& w = detail::TheWorld();
  const size_t n = w.behaviours.size();
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = w.behaviours[i];
    if (!b || b->IsDestroyed() || !b->gameObject()->activeInHierarchy()) continue;
    detail::SafeCall("OnApplicationFocus", b, [&] { BehaviourAccess::OnApplicationFocus(b, hasFocus); });
  }
}

// Only notifies, with the same walk as the pause; the quit flag is left as it is.
void Engine::RaiseApplicationQuit() {
  detail::World& w = detail::TheWorld();
  const size_t n = w.behaviours.size();
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = w.behaviours[i];
    if (!b || b->IsDestroyed() || !b->gameObject()->activeInHierarchy()) continue;
    detail::SafeCall("OnApplicationQuit", b, [&] { BehaviourAccess::OnApplicationQuit(b); });
  }
}

// Stores 0 as -1, so readers meet a single value for an unlimited rate.
void Engine::SetTargetFrameRate(int fps) { L().targetFrameRate = fps == 0 ? -1 : fps; }
int Engine::targetFrameRate() { return L().targetFrameRate; }

void Engine::RequestQuit() { L().quitRequested = true; }
bool Engine::IsQuitRequested() { return L().quitRequested; }
bool Engine::InFrame() { return L().inFrame; }

// Takes a census of what a frame walks. The hook figures count set bits without checking that a
// behaviour is enabled or started, so they can exceed the calls really made.
FrameWalk FrameWalkNow() {
  FrameWalk walk;
  for (const Pump& p : L().pumps) walk.pumps += !p.removed;
  const detail::World& w = detail::TheWorld();
  auto callers = [&w](uint8_t hook) {
    size_t n = 0;
    for (uint64_t bits : w.hookCallers[detail::HookSlot(hook)]) n += static_cast<size_t>(std::popcount(bits));
    return n;
  };
  walk.updates = callers(detail::kNoUpdate);
  walk.lateUpdates = callers(detail::kNoLateUpdate);
  walk.fixedUpdates = callers(detail::kNoFixedUpdate);
  walk.routines = detail::Scheduler::Instance().LiveCount();
  walk.animators = detail::AnimatorsStepped();
  walk.directors = detail::DirectorsStepped();
  walk.particles = detail::ParticlesStepped();
  return walk;
}

// Names each component behind the census, one visit per kind: a behaviour with both Update and
// LateUpdate bits is visited twice.
void ForEachWalked(const std::function<void(const char* kind, const Component* walked)>& visit) {
  const detail::World& w = detail::TheWorld();
  auto callers = [&](uint8_t hook, const char* kind) {
    const std::vector<uint64_t>& bits = w.hookCallers[detail::HookSlot(hook)];
    // The bitset may be shorter than the list; behaviours beyond its end have no bit set.
    for (size_t i = 0; i < w.behaviours.size() && i / 64 < bits.size(); ++i)
      if (((bits[i / 64] >> (i % 64)) & 1u) && w.behaviours[i]) visit(kind, w.behaviours[i]);
  };
  callers(detail::kNoUpdate, "updates");
  callers(detail::kNoLateUpdate, "late updates");
  callers(detail::kNoFixedUpdate, "fixed updates");
  detail::ForEachAnimatorStepped([&](const Component* c) { visit("animators", c); });
  detail::ForEachDirectorStepped([&](const Component* c) { visit("directors", c); });
  detail::ForEachParticleSystemStepped([&](const Component* c) { visit("particle systems", c); });
}

// Sets or clears the idle bit beside the bits for hooks the class lacks, so waking a behaviour
// does not bring those hooks back.
void SetFrameIdle(Behaviour* behaviour, bool idle) {
  detail::World& w = detail::TheWorld();
  if (!behaviour) return;
  const size_t i = BehaviourAccess::UpdateIndex(behaviour);
  // An unregistered behaviour has the largest index and fails the range test; the second test
  // rejects a slot that holds another behaviour.
  if (i >= w.behaviours.size() || w.behaviours[i] != behaviour) return;
  const uint8_t left = w.behaviourHooksLeft[i];
  const uint8_t now = idle ? static_cast<uint8_t>(left | detail::kIdle) : static_cast<uint8_t>(left & ~detail::kIdle);
  if (now != left) detail::SetHooksLeft(w, i, now);
}

// Hooks run in the order they were added and stay registered after a Reset.
int Engine::AddResetHook(std::function<void()> hook) {
  LoopState& l = L();
  const int id = l.nextResetId++;
  l.resetHooks.emplace_back(id, std::move(hook));
  return id;
}

void Engine::Reset() {
  LoopState& l = L();
  detail::Scheduler::Instance().Clear();
  detail::DestroyAllObjects();
  // Destroying objects runs their hooks, which may start routines, so the scheduler is cleared
  // again.
  detail::Scheduler::Instance().Clear();
  detail::ResetScenesAndAssets();
  MainThread::ClearQueue();
  CameraAfterUpdate::Clear();
  RenderSettings::Reset();
  // Hooks run once objects and scenes are gone but before the pumps are dropped, so a pump added
  // by a hook survives only with keepOnReset.
  for (auto& [id, hook] : l.resetHooks) {
    try {
      hook();
    } catch (const std::exception& e) {
      Log::Exception(std::string("reset hook: ") + e.what());
    }
  }
  l.pumps.erase(std::remove_if(l.pumps.begin(), l.pumps.end(), [](const Pump& p) { return !p.keepOnReset; }),
                l.pumps.end());
  l.quitRequested = false;
  l.targetFrameRate = 60;
  l.fixedAccumulator = 0.0;
  Time::Reset();
}

}  // namespace engine
