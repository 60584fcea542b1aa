#pragma once
// The headless templates' layout: each part of a window on a grid cell of
// its own so that none covers another (the hit test then reaches every
// part); recycling lists keep their size and sit side by side below.
namespace engine {
class Transform;
}

namespace VORN {

void LayOutPartsOnGrid(engine::Transform* root);

}  // namespace VORN
