#pragma once
// The UI graphics that have woken, for the hit tests: walking these instead
// of every component of the world keeps a hit test's cost to the UI's size.
// Entries of destroyed graphics read as null and are dropped as the list is
// walked or grows.
#include <vector>

#include "engine/Ref.h"

namespace engine {
class Graphic;
}

namespace engine::detail {

void RegisterGraphic(Graphic* graphic);
// Live graphics in the order they woke (destroyed ones removed).
const std::vector<Ref<Graphic>>& LiveGraphics();

}  // namespace engine::detail
