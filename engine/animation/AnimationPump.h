#pragma once
// The Animation phase's one pump (engine-internal): timeline directors,
// then animators, then particle systems, whichever is made first.
#include <cstddef>

namespace engine::detail {

void EnsureAnimationPump();

// The places each step visits a frame.
size_t AnimatorsStepped();
size_t DirectorsStepped();
size_t ParticlesStepped();

}  // namespace engine::detail
