#pragma once
// The engine's shared random generator. Its sequence is our own and not the
// original engine's: Marsaglia's xorshift128 over four 32-bit words, seeded by
// the Mersenne Twister initialisation recurrence s[i] = 1812433253 *
// (s[i-1] ^ (s[i-1] >> 30)) + i from the 32-bit seed. Deterministic per seed.
#include <cstdint>

namespace engine {

struct RandomState {
  uint32_t s0 = 0;
  uint32_t s1 = 0;
  uint32_t s2 = 0;
  uint32_t s3 = 0;
};

// An independent generator with the same draws as the shared one.
class RandomGenerator {
 public:
  explicit RandomGenerator(int32_t seed = 0) { InitState(seed); }

  void InitState(int32_t seed);
  RandomState state() const { return state_; }
  // A state of four zero words would stick at zero; it is replaced by seed 0.
  void state(const RandomState& s);

  // Next raw 32 bits.
  uint32_t NextUInt();
  // Uniform in [0, 1], both ends included.
  float value();
  // Uniform between min and max, both ends included; either order.
  float Range(float min, float max);
  // Uniform in [min, max) for min < max; min when equal; in (max, min] when
  // min > max.
  int32_t Range(int32_t min, int32_t max);

 private:
  RandomState state_;
};

class Random {
 public:
  static void InitState(int32_t seed) { Shared().InitState(seed); }
  static RandomState state() { return Shared().state(); }
  static void state(const RandomState& s) { Shared().state(s); }
  static float value() { return Shared().value(); }
  static float Range(float min, float max) { return Shared().Range(min, max); }
  static int32_t Range(int32_t min, int32_t max) { return Shared().Range(min, max); }

  // The process-wide generator; tests reset it with InitState or ResetForTests.
  static RandomGenerator& Shared();
  static void ResetForTests() { InitState(0); }
};

}  // namespace engine
