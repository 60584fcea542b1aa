/*
 * Rounds, eases, steps and wraps single-precision values. The angle functions reduce a difference
 * to one turn with Repeat and take the signed short way; SmoothDampAngle and MoveTowardsAngle then
 * hand a target rebased on that difference to their plain counterparts. Nothing is stored between
 * calls: the velocity SmoothDamp needs belongs to the caller, who passes the same variable back at
 * each step.
 */
#include "engine/math/Mathf.h"

#include "runtime/Exceptions.h"

namespace engine {

namespace {

int32_t DoubleToInt32(double d) {
  // The negated test also catches NaN, which fails both comparisons. Casting NaN or an
  // out-of-range double would be undefined behaviour.
  if (!(d >= -2147483648.0 && d < 2147483648.0)) return INT32_MIN;
  return static_cast<int32_t>(d);
}

// Round half to even on the double value, independent of the rounding mode.
double RoundHalfEven(double d) {
  double lower = std::floor(d);
  double diff = d - lower;
  if (diff > 0.5) return lower + 1.0;
  if (diff < 0.5) return lower;
  // Exact halves land here: 2.5 has the even lower 2 and stays there, while -2.5 has the odd lower
  // -3 and goes up to -2.
  return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
}

}  // namespace

int32_t Mathf::Abs(int32_t v) {
  if (v == INT32_MIN) throw runtime::OverflowException("Negating the minimum value of a twos complement number is invalid.");
  return v < 0 ? -v : v;
}

float Mathf::Min(std::initializer_list<float> values) {
  if (values.size() == 0) return 0.0f;
  // A NaN in first place is returned, since no comparison replaces it; a NaN further on is
  // skipped.
  float m = *values.begin();
  for (float v : values)
    if (v < m) m = v;
  return m;
}

float Mathf::Max(std::initializer_list<float> values) {
  if (values.size() == 0) return 0.0f;
  float m = *values.begin();
  for (float v : values)
    if (v > m) m = v;
  return m;
}

float Mathf::Round(float f) {
  if (!std::isfinite(f)) return f;
  return static_cast<float>(RoundHalfEven(f));
}

int32_t Mathf::FloorToInt(float f) { return DoubleToInt32(std::floor(static_cast<double>(f))); }
int32_t Mathf::CeilToInt(float f) { return DoubleToInt32(std::ceil(static_cast<double>(f))); }
int32_t Mathf::RoundToInt(float f) {
  if (!std::isfinite(f)) return INT32_MIN;
  return DoubleToInt32(RoundHalfEven(f));
}

float Mathf::LerpAngle(float a, float b, float t) {
  // From 350 to 10, Repeat(-340, 360) gives 20, so t = 0.5 returns 360: the result is not wrapped
  // back into one turn.
  float delta = Repeat(b - a, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  return a + delta * Clamp01(t);
}

float Mathf::InverseLerp(float a, float b, float value) {
  if (a != b) return Clamp01((value - a) / (b - a));
  return 0.0f;
}

// A negative maxDelta fails the first test and moves current away from target.
float Mathf::MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
  float delta = DeltaAngle(current, target);
  if (-maxDelta < delta && delta < maxDelta) return target;
  // The target is rebased next to current, so 350 towards 10 by 5 steps to 355 rather than down
  // through 180.
  return MoveTowards(current, current + delta, maxDelta);
}

float Mathf::SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  t = -2.0f * t * t * t + 3.0f * t * t;
  return to * t + from * (1.0f - t);
}

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
  // Critically damped spring (Game Programming Gems 4, 1.10).
  smoothTime = Max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float k = omega * deltaTime;
  // Rational approximation of exp(-k): with smoothTime 0.5 and deltaTime 0.1, k is 0.4 and decay
  // about 0.6703.
  float decay = 1.0f / (1.0f + k + 0.48f * k * k + 0.235f * k * k * k);
  float change = current - target;
  float originalTo = target;
  float maxChange = maxSpeed * smoothTime;
  change = Clamp(change, -maxChange, maxChange);
  float goal = current - change;
  // Must be computed before currentVelocity is overwritten, because the output below depends on
  // the old velocity.
  float temp = (currentVelocity + omega * change) * deltaTime;
  currentVelocity = (currentVelocity - omega * temp) * decay;
  float output = goal + (change + temp) * decay;
  // Compares the side current started on with the side output ended on; having passed the target,
  // it snaps there and drops the velocity.
  if ((originalTo - current > 0.0f) == (output > originalTo)) {
    output = originalTo;
    currentVelocity = 0.0f;
  }
  return output;
}

float Mathf::SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                             float deltaTime) {
  target = current + DeltaAngle(current, target);
  return SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

bool Mathf::Approximately(float a, float b) {
  return std::fabs(b - a) < Max(0.000001f * Max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

// The floor makes negative t wrap upwards: -30 with length 360 becomes 330. The clamp absorbs
// rounding that would leave the range.
float Mathf::Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }

float Mathf::PingPong(float t, float length) {
  t = Repeat(t, length * 2.0f);
  return length - std::fabs(t - length);
}

float Mathf::DeltaAngle(float current, float target) {
  float delta = Repeat(target - current, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

int32_t Mathf::NextPowerOfTwo(int32_t value) {
  if (value <= 0) return 0;
  // Subtracting 1 first keeps exact powers unchanged. For 5, 4 is smeared to 7 and becomes 8;
  // above 1 << 30 the result turns negative, which ClosestPowerOfTwo tests for.
  uint32_t v = static_cast<uint32_t>(value) - 1u;
  v |= v >> 1;
  v |= v >> 2;
  v |= v >> 4;
  v |= v >> 8;
  v |= v >> 16;
  return static_cast<int32_t>(v + 1u);
}

int32_t Mathf::ClosestPowerOfTwo(int32_t value) {
  if (value <= 0) return 0;
  int32_t next = NextPowerOfTwo(value);
  if (next <= 0) return 1 << 30;  // beyond the largest int32 power
  int32_t prev = next >> 1;
  // Ties go up: 6 is 2 away from both 4 and 8 and gives 8.
  return (value - prev < next - value) ? prev : next;
}

}  // namespace engine
