#include "engine/math/Random.h"

namespace engine {

void RandomGenerator::InitState(int32_t seed) {
  uint32_t s[4];
  s[0] = static_cast<uint32_t>(seed);
  for (uint32_t i = 1; i < 4; ++i) s[i] = 1812433253u * (s[i - 1] ^ (s[i - 1] >> 30)) + i;
  state_ = {s[0], s[1], s[2], s[3]};
}

void RandomGenerator::state(const RandomState& s) {
  if ((s.s0 | s.s1 | s.s2 | s.s3) == 0) {
    InitState(0);
    return;
  }
  state_ = s;
}

uint32_t RandomGenerator::NextUInt() {
  uint32_t t = state_.s0 ^ (state_.s0 << 11);
  state_.s0 = state_.s1;
  state_.s1 = state_.s2;
  state_.s2 = state_.s3;
  state_.s3 = state_.s3 ^ (state_.s3 >> 19) ^ t ^ (t >> 8);
  return state_.s3;
}

float RandomGenerator::value() {
  // 23 bits over 2^23 - 1: every value from 0 to 1 inclusive is exact.
  return static_cast<float>(NextUInt() & 0x7FFFFFu) / 8388607.0f;
}

float RandomGenerator::Range(float min, float max) {
  float t = value();
  if (min == max) return min;
  // This form gives min exactly at t = 0 and max exactly at t = 1; the clamp
  // keeps a rounding step from leaving the range.
  float r = (1.0f - t) * min + t * max;
  float lo = min < max ? min : max;
  float hi = min < max ? max : min;
  return r < lo ? lo : (r > hi ? hi : r);
}

int32_t RandomGenerator::Range(int32_t min, int32_t max) {
  if (min == max) return min;
  // Differences and offsets in unsigned arithmetic: the span may exceed int32.
  if (min < max) {
    uint32_t span = static_cast<uint32_t>(max) - static_cast<uint32_t>(min);
    return static_cast<int32_t>(static_cast<uint32_t>(min) + NextUInt() % span);
  }
  uint32_t span = static_cast<uint32_t>(min) - static_cast<uint32_t>(max);
  return static_cast<int32_t>(static_cast<uint32_t>(min) - NextUInt() % span);
}

RandomGenerator& Random::Shared() {
  static RandomGenerator generator(0);
  return generator;
}

}  // namespace engine
