#pragma once
// The Animation phase's one pump (engine-internal): timeline directors,
// then animators, then particle systems, whichever is made first.
namespace engine::detail {

void EnsureAnimationPump();

}  // namespace engine::detail
