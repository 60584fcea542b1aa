#include "engine/animation/AnimationPump.h"

#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/ParticleSystem.h"
#include "engine/PlayableDirector.h"

namespace engine::detail {

void EnsureAnimationPump() {
  // Kept on reset: registered once for the process.
  static const int pump = Engine::AddFramePump(
      FramePhase::Animation,
      [] {
        // Directors set the clips the animators then report; particles go last.
        PlayableDirector::StepAll();
        Animator::StepAll();
        ParticleSystem::StepAll();
      },
      true);
  (void)pump;
}

}  // namespace engine::detail
