#pragma once
// What a frame walks now: its pumps, the behaviours each frame hook reaches,
// the routines waiting, and what the animation step visits. A hidden or
// pooled object must add nothing to it (the window census checks a closed
// window against it).
#include <cstddef>

namespace engine {

struct FrameWalk {
  size_t pumps = 0, updates = 0, lateUpdates = 0, fixedUpdates = 0, routines = 0;
  size_t animators = 0, directors = 0, particles = 0;
};

FrameWalk FrameWalkNow();

}  // namespace engine
