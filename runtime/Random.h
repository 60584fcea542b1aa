#pragma once
// The class library's seeded subtractive generator (Knuth), bit for bit: the
// same seed gives the same sequence of every Next form as the original.
#include <array>
#include <cstdint>
#include <span>

namespace runtime {

class Random {
 public:
  // Seeds s and -s give the same sequence; INT32_MIN seeds like INT32_MAX.
  explicit Random(int32_t seed);

  // 0 <= result < 2147483647.
  int32_t Next();
  // 0 <= result < maxValue (0 when maxValue is 0); throws
  // ArgumentOutOfRangeException for a negative maxValue.
  int32_t Next(int32_t maxValue);
  // minValue <= result < maxValue (minValue when equal; one draw is taken
  // either way, two when the range exceeds INT32_MAX); throws
  // ArgumentOutOfRangeException when minValue > maxValue, drawing nothing.
  int32_t Next(int32_t minValue, int32_t maxValue);
  // 0 <= result < 1.
  double NextDouble();
  // One draw per byte.
  void NextBytes(std::span<uint8_t> buffer);

 private:
  int32_t InternalSample();
  double Sample();
  double SampleForLargeRange();

  std::array<int32_t, 56> seedArray_{};
  int32_t inext_ = 0;
  int32_t inextp_ = 21;
};

}  // namespace runtime
