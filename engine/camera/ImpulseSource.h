#pragma once
// A camera-shake source: each impulse is recorded with its time and
// strength in a ring of the latest 64. Headless, the shake moves no pose.
#include <array>
#include <cstdint>

#include "engine/Behaviour.h"

namespace engine {

class ImpulseSource : public Behaviour {
  VORN_ENGINE_TYPE(ImpulseSource, Behaviour)

 public:
  static constexpr int kCapacity = 64;
  struct Impulse {
    double time = 0.0;  // game time
    float strength = 0.0f;
  };

  void GenerateImpulse(float strength);
  // Impulses emitted so far.
  int64_t impulseCount() const { return count_; }
  // The `back`-th latest impulse (0: the latest); none past the ring.
  const Impulse* Latest(int back = 0) const;

 private:
  std::array<Impulse, kCapacity> ring_{};
  int64_t count_ = 0;
};

}  // namespace engine
