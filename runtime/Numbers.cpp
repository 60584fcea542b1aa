#include "runtime/Numbers.h"

#include <cmath>
#include <limits>

namespace runtime {

namespace {

// Limits as exact powers of two, so the comparisons below are exact in both
// float and double.
constexpr double kTwo31 = 2147483648.0;
constexpr double kTwo63 = 9223372036854775808.0;

template <class I, class F>
I Truncate(F value, F upperExclusive) {
  if (value != value) return 0;
  if (value >= upperExclusive) {
    return value == std::numeric_limits<F>::infinity() ? std::numeric_limits<I>::min()
                                                       : std::numeric_limits<I>::max();
  }
  // -2^31 (or -2^63) itself is the minimum; anything lower clamps to it.
  if (value <= -upperExclusive) return std::numeric_limits<I>::min();
  return static_cast<I>(value);
}

}  // namespace

int32_t FloatToInt32(float value) { return Truncate<int32_t, float>(value, static_cast<float>(kTwo31)); }
int64_t FloatToInt64(float value) { return Truncate<int64_t, float>(value, static_cast<float>(kTwo63)); }
int32_t DoubleToInt32(double value) { return Truncate<int32_t, double>(value, kTwo31); }
int64_t DoubleToInt64(double value) { return Truncate<int64_t, double>(value, kTwo63); }

double RoundHalfEven(double value) {
  if (!std::isfinite(value)) return value;
  const double floor = std::floor(value);
  const double diff = value - floor;  // exact: both share the binade or floor is 0
  double result;
  if (diff < 0.5) {
    result = floor;
  } else if (diff > 0.5) {
    result = floor + 1.0;
  } else {
    result = std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
  }
  return std::copysign(result, value);
}

}  // namespace runtime
