#include "rx/DueTimeHeap.h"

#include <bit>
#include <cmath>
#include <limits>

namespace rx {

namespace {

// Float readings mapped to integers in the same order (never NaN).
uint32_t OrderKey(float f) {
  const uint32_t u = std::bit_cast<uint32_t>(f);
  return (u & 0x80000000u) ? ~u : (u | 0x80000000u);
}
float FromOrderKey(uint32_t k) { return std::bit_cast<float>((k & 0x80000000u) ? (k & 0x7fffffffu) : ~k); }

}  // namespace

float FirstDueClock(float start, float period) {
  constexpr float inf = std::numeric_limits<float>::infinity();
  if (std::isnan(start) || std::isnan(period) || start == -inf || period == -inf) return -inf;
  // Only an infinite clock gets past an infinite start (inf - inf is NaN).
  if (start == inf) return inf;
  const auto due = [start, period](float now) { return !(now - start < period); };
  // The sum is within an ulp or two of the answer almost always.
  const float guess = start + period;
  // The floats either side of it (both zeros have the same neighbours).
  const uint32_t key = OrderKey(guess);
  const float tiny = std::numeric_limits<float>::denorm_min();
  if (due(guess)) {
    if (guess == -inf || !due(guess == 0 ? -tiny : FromOrderKey(key - 1))) return guess;
  } else if (guess != inf) {
    const float above = guess == 0 ? tiny : FromOrderKey(key + 1);
    if (due(above)) return above;
  }
  // Otherwise search the float order; an infinite clock is always due here.
  uint32_t lo = OrderKey(-inf), hi = OrderKey(inf);
  if (due(-inf)) return -inf;
  while (hi - lo > 1) {
    const uint32_t mid = lo + (hi - lo) / 2;
    (due(FromOrderKey(mid)) ? hi : lo) = mid;
  }
  return FromOrderKey(hi);
}

}  // namespace rx
