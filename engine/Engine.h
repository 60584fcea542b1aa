#pragma once
// The frame loop. Engine::Tick(dt) runs one frame in this order:
//
//   1. Clocks          frame count, scaled and unscaled delta and time, real time
//   2. EarlyUpdate     main-thread queue, then EarlyUpdate pumps (network, input)
//   3. Start           first-frame hooks of behaviours enabled since the last frame
//   4. FixedUpdate     zero or more fixed steps: FixedUpdate hooks, then pumps
//   5. Physics         once a frame: Physics pumps (agents move, then triggers)
//   6. Update          Update hooks in creation order, then Update pumps
//   7. Completions     asset and scene completions due this frame, then
//                      Completions pumps (web requests)
//   8. Routines        every routine whose wait is over, in start order
//   9. BehaviourTrees  BehaviourTrees pumps (every enabled tree ticks once)
//  10. Animation       Animation pumps (directors, then animators)
//  11. LateUpdate      LateUpdate hooks, then LateUpdate pumps
//  12. Camera          Camera pumps (camera brains pose the engine cameras, so
//                      whatever draws reads where the cameras are this frame),
//                      then the camera after-update listeners (CameraAfterUpdate)
//  13. Draw            Draw pumps (instanced drawing reads the posed cameras)
//  14. EndOfFrame      deferred destroys that are due, routines waiting for the
//                      end of the frame, queued scene loads and
//                      unloads, EndOfFrame pumps (store flush), then the
//                      memory of destroyed objects is freed
//  15. Handoff         Handoff pumps: what the frame left for other threads
//                      (the sockets' write kicks) goes to them, once
//
// An exception escaping any hook, pump, callback or routine step is logged at
// that boundary and the frame goes on.
#include <cstdint>
#include <functional>

namespace engine {

enum class FramePhase {
  EarlyUpdate,
  FixedUpdate,
  Physics,
  Update,
  Completions,
  BehaviourTrees,
  Animation,
  LateUpdate,
  Camera,
  Draw,
  EndOfFrame,
  Handoff,
};

class Engine {
 public:
  // Runs one frame of `dt` unscaled seconds.
  static void Tick(float dt);
  // Runs `frames` frames of `dt` each (tests).
  static void RunFrames(int frames, float dt);

  // Registers a service pumped in `phase` every frame, in registration
  // order; returns an id for RemoveFramePump. Safe to call from a pump.
  // Reset drops the pump unless `keepOnReset` (engine services that
  // register once for the process pass true).
  static int AddFramePump(FramePhase phase, std::function<void()> pump, bool keepOnReset = false);
  static void RemoveFramePump(int id);

  // Application notifications, delivered to every live behaviour on an
  // active object, in creation order.
  static void RaiseApplicationPause(bool paused);
  static void RaiseApplicationFocus(bool hasFocus);
  static void RaiseApplicationQuit();
  // A quit request (the application loop ends after the current frame).
  static void RequestQuit();
  static bool IsQuitRequested();

  // The frame rate the application loop aims at (default 60; -1: as fast
  // as it can).
  static void SetTargetFrameRate(int fps);
  static int targetFrameRate();

  // Whether a Tick is running.
  static bool InFrame();

  // Destroys every object and scene, ends every routine, drops queued work,
  // frame pumps not kept on reset, scene and asset registrations, and
  // resets the clocks (tests).
  static void Reset();
  // Called by Reset: services of higher layers clear their own state here.
  static int AddResetHook(std::function<void()> hook);
};

}  // namespace engine
