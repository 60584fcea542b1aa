#pragma once
// Where the HUD's templates put their parts on the 1280 by 720 field screen,
// so that every control stands clear of the others and takes its own taps.
#include "engine/math/Vector2.h"

namespace engine {
class Component;
class GameObject;
}  // namespace engine

namespace VORN {

// The part's rectangle: `size` units, its centre `at` from its parent's centre.
void PlaceRect(engine::GameObject* part, engine::Vector2 at, engine::Vector2 size);
void PlaceRect(engine::Component* part, engine::Vector2 at, engine::Vector2 size);

// Every part under `part` fills the one it lies in: a slot's button, icon
// and covers all take the slot's rectangle.
void FillWithParts(engine::GameObject* part);

// The graphics of a part that only shows (an icon, a label, a gauge, a
// backdrop) let a tap through to whatever control lies beneath.
void LetTapsThrough(engine::GameObject* part);
void LetTapsThrough(engine::Component* part);

}  // namespace VORN
