#pragma once
// Number semantics of the original runtime: float-to-integer conversions that
// never hit undefined behaviour, wrap-around integer arithmetic, banker's
// rounding, and the two flavours of min/max that game code relies on.
#include <cstdint>
#include <type_traits>

namespace runtime {

// Truncate toward zero. Out of range: above gives the type's maximum, +infinity
// gives the type's minimum, NaN gives 0, below (and -infinity) gives the
// minimum. These are the rules the battle code was written against; the x86-64
// JIT gives the minimum for every out-of-range value and NaN alike.
int32_t FloatToInt32(float value);
int64_t FloatToInt64(float value);
int32_t DoubleToInt32(double value);
int64_t DoubleToInt64(double value);

template <class T>
concept WrapInt = std::is_integral_v<T> && std::is_signed_v<T> &&
                  (sizeof(T) == 4 || sizeof(T) == 8);

// Two's-complement wrap-around, as unchecked managed arithmetic does. The
// second operand takes the first one's type, so WrapAdd(x64, 1) is 64-bit.
template <WrapInt T>
constexpr T WrapAdd(T a, std::type_identity_t<T> b) {
  using U = std::make_unsigned_t<T>;
  return static_cast<T>(static_cast<U>(a) + static_cast<U>(b));
}
template <WrapInt T>
constexpr T WrapSub(T a, std::type_identity_t<T> b) {
  using U = std::make_unsigned_t<T>;
  return static_cast<T>(static_cast<U>(a) - static_cast<U>(b));
}
template <WrapInt T>
constexpr T WrapMul(T a, std::type_identity_t<T> b) {
  using U = std::make_unsigned_t<T>;
  return static_cast<T>(static_cast<U>(a) * static_cast<U>(b));
}
template <WrapInt T>
constexpr T WrapNeg(T a) {
  using U = std::make_unsigned_t<T>;
  return static_cast<T>(U{0} - static_cast<U>(a));
}

// Nearest integer, halves to the even neighbour; NaN and infinities pass
// through, the sign of zero is kept (-0.5 gives -0).
double RoundHalfEven(double value);

// Engine-style comparisons: plain `<` / `>`, so a NaN operand yields whichever
// side the comparison falls to (Min(NaN, 1) is 1, Min(1, NaN) is NaN).
namespace Mathf {
constexpr float Min(float a, float b) { return a < b ? a : b; }
constexpr float Max(float a, float b) { return a > b ? a : b; }
constexpr int32_t Min(int32_t a, int32_t b) { return a < b ? a : b; }
constexpr int32_t Max(int32_t a, int32_t b) { return a > b ? a : b; }
constexpr float Clamp(float value, float min, float max) {
  if (value < min) return min;
  if (value > max) return max;
  return value;
}
constexpr int32_t Clamp(int32_t value, int32_t min, int32_t max) {
  if (value < min) return min;
  if (value > max) return max;
  return value;
}
constexpr float Clamp01(float value) {
  if (value < 0.0f) return 0.0f;
  if (value > 1.0f) return 1.0f;
  return value;
}
}  // namespace Mathf

// Class-library comparisons: NaN if either operand is NaN. Between +0 and -0
// the second operand wins whenever neither is smaller, as the runtime does.
namespace Math {
constexpr float Min(float a, float b) {
  if (a < b) return a;
  if (a != a) return a;
  return b;
}
constexpr float Max(float a, float b) {
  if (a > b) return a;
  if (a != a) return a;
  return b;
}
constexpr double Min(double a, double b) {
  if (a < b) return a;
  if (a != a) return a;
  return b;
}
constexpr double Max(double a, double b) {
  if (a > b) return a;
  if (a != a) return a;
  return b;
}
}  // namespace Math

}  // namespace runtime
