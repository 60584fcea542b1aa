#pragma once
// What a frame walks now: its pumps, the behaviours each frame hook reaches,
// the routines waiting, and what the animation step visits. A hidden or
// pooled object must add nothing to it (the window census checks a closed
// window against it).
#include <cstddef>
#include <functional>

namespace engine {

class Behaviour;
class Component;

struct FrameWalk {
  size_t pumps = 0, updates = 0, lateUpdates = 0, fixedUpdates = 0, routines = 0;
  size_t animators = 0, directors = 0, particles = 0;
};

FrameWalk FrameWalkNow();

// Each behaviour and animation component behind those counts, with its kind
// ("updates", "late updates", "fixed updates", "animators", "directors",
// "particle systems"), so that a count that grew can be traced to its owner.
void ForEachWalked(const std::function<void(const char* kind, const Component* walked)>& visit);

// A behaviour with nothing to do each frame (a press watcher with no press
// held, a colour fade with none under way) takes itself off the frame's hook
// walks, and back on once it has: its Update, LateUpdate and FixedUpdate are
// not called meanwhile, and it keeps its place in their order.
void SetFrameIdle(Behaviour* behaviour, bool idle);

}  // namespace engine
