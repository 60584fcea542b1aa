/*
 * Declares an input wrapper with a single map, WorldMapZoom, whose nine actions come from a macro
 * list that the wrapper body expands.
 */
#pragma once
// The world map's action map: wheel and pinch zoom and dragging.
#include "presentation/input/InputActionWrapper.h"

// Applies A once per action and passes Map through unchanged, so an action added here reaches each
// expansion of the list.
#define VORN_IA_WORLD_MAP_ZOOM(A, Map)                                                             \
  A(Map, ScrollWheelContact) A(Map, ScrollWheelPosition) A(Map, ScrollWheel) A(Map, PrimaryContact) \
  A(Map, PrimaryTouchPosition) A(Map, PrimaryTouchDelta) A(Map, SecondaryTouchContact)              \
  A(Map, SecondaryTouchPosition) A(Map, SecondaryTouchDelta)

#define VORN_IA_WORLD_MAP_MAPS(M, W) M(W, WorldMapZoom, VORN_IA_WORLD_MAP_ZOOM)

namespace VORN {

class WorldMapInputManager final : public InputActionWrapper {
  VORN_INPUT_WRAPPER_BODY(WorldMapInputManager, VORN_IA_WORLD_MAP_MAPS)
};

}  // namespace VORN
