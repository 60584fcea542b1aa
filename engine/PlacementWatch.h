#pragma once
// Lets code that derives values from transforms' world placements every frame
// (a scroll list's bounds) skip the work while nothing above them changed. A
// watch ends when the transform's own or an ancestor's local placement, or a
// parent along the chain, changes: the moment its kept world values go.
#include <cstdint>

namespace engine {

class Transform;

// Starts watching `t` (or goes on watching it); false when its placement
// cannot be kept (a transform cut from a destroyed parent).
bool WatchPlacement(const Transform* t);
// True while `t` is watched and nothing changed its world placement since.
bool PlacementWatched(const Transform* t);
// Counts the watches that ended. Unchanged since a reading, every transform
// watched at that reading is still placed as it was.
uint64_t PlacementWatchesEnded();

}  // namespace engine
