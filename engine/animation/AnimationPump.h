#pragma once
// The Animation phase's one pump (engine-internal): timeline directors,
// then animators, then particle systems, whichever is made first.
#include <cstddef>
#include <functional>

namespace engine {
class Component;
}

namespace engine::detail {

void EnsureAnimationPump();

// The places each step visits a frame.
size_t AnimatorsStepped();
size_t DirectorsStepped();
size_t ParticlesStepped();
// Each of them, in its step's order.
void ForEachAnimatorStepped(const std::function<void(const Component*)>& visit);
void ForEachDirectorStepped(const std::function<void(const Component*)>& visit);
void ForEachParticleSystemStepped(const std::function<void(const Component*)>& visit);

}  // namespace engine::detail
