#pragma once
// The state-machine animator, headless: nothing is animated. It keeps what
// was last asked of it per layer (state, normalised time) and how often, so
// code that plays effect states can be checked.
#include <limits>
#include <map>
#include <string>

#include "engine/Behaviour.h"

namespace engine {

class Animator final : public Behaviour {
  VORN_ENGINE_TYPE(Animator, Behaviour)

 public:
  struct Played {
    std::string state;
    float normalizedTime = 0.0f;
    int count = 0;
  };
  // Layer -1 and a time of negative infinity mean "the default layer" and
  // "from where the state is"; both are kept as given.
  void Play(const std::string& stateName, int layer = -1,
            float normalizedTime = -std::numeric_limits<float>::infinity()) {
    Played& p = layers_[layer];
    p.state = stateName;
    p.normalizedTime = normalizedTime;
    ++p.count;
    ++playCount_;
  }
  // What the layer last played; an empty state when nothing was.
  Played LastPlayed(int layer) const {
    auto it = layers_.find(layer);
    return it == layers_.end() ? Played{} : it->second;
  }
  int playCount() const { return playCount_; }

 private:
  std::map<int, Played> layers_;
  int playCount_ = 0;
};

}  // namespace engine
