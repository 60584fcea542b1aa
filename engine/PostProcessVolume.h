#pragma once
// A post-processing volume, headless: only its enabled switch matters.
#include "engine/Behaviour.h"

namespace engine {

class PostProcessVolume final : public Behaviour {
  VORN_ENGINE_TYPE(PostProcessVolume, Behaviour)
};

}  // namespace engine
