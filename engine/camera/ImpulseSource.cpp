/*
 * Writes impulses into a ring at a running count modulo its capacity.
 */
#include "engine/camera/ImpulseSource.h"

#include "engine/Time.h"

namespace engine {

void ImpulseSource::GenerateImpulse(float strength) {
  ring_[static_cast<size_t>(count_ % kCapacity)] = {Time::timeAsDouble(), strength};
  ++count_;
}

const ImpulseSource::Impulse* ImpulseSource::Latest(int back) const {
  // After 70 impulses `back` 0 reads slot 5 and 63 reads slot 6.
  if (back < 0 || back >= kCapacity || back >= count_) return nullptr;
  return &ring_[static_cast<size_t>((count_ - 1 - back) % kCapacity)];
}

}  // namespace engine
