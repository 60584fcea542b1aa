#pragma once
// The headless templates' layout: each part of a window on a grid cell of
// its own so that none covers another (the hit test then reaches every
// part); recycling lists keep their size and sit side by side below.
#include "engine/math/Vector2.h"

namespace engine {
class Transform;
}

namespace VORN {

void LayOutPartsOnGrid(engine::Transform* root);

// A bar of a template made by hand: the parts directly under `holder` side
// by side, each `cell` in size with `gap` between, the first on the
// holder's centre (a strip that scrolls from its first) or the row centred
// on it; what a part holds fills the part, so a tap on it reaches it.
enum class eRowStart { First, Centred };
void LayOutPartsInRow(engine::Transform* holder, engine::Vector2 cell, float gap, eRowStart start = eRowStart::First);

// A part laid out under `root` wider than its place on the grid: moved right
// until its left edge is on the screen's, where a player can reach its
// first cells.
void KeepLeftEdgeOnScreen(engine::Transform* part, const engine::Transform* root);

}  // namespace VORN
