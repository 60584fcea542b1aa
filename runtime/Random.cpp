/*
 * Keeps 55 numbers in a ring, slots 1 to 55, and makes each draw by subtracting from one entry
 * another 21 places on, storing the result back. The constructor fills and mixes the ring. All
 * draw methods go through InternalSample(), so mixing them on one object advances one shared
 * sequence.
 */
#include "runtime/Random.h"

#include "runtime/Exceptions.h"
#include "runtime/Numbers.h"

namespace runtime {

namespace {
constexpr int32_t kMbig = 2147483647;
constexpr int32_t kMseed = 161803398;
}  // namespace

// The state arithmetic overflows for large seeds; the original wraps, so every
// step here wraps too.
Random::Random(int32_t seed) {
  // Negating INT32_MIN would overflow, so it is replaced first.
  const int32_t subtraction = seed == INT32_MIN ? INT32_MAX : (seed < 0 ? -seed : seed);
  int32_t mj = WrapSub(kMseed, subtraction);
  seedArray_[55] = mj;
  int32_t mk = 1;
  for (int i = 1; i < 55; ++i) {
    // 21 and 55 share no factor, so i from 1 to 54 hits each of slots 1 to 54 once: 21, 42, 8 and
    // so on.
    const int ii = (21 * i) % 55;
    seedArray_[ii] = mk;
    mk = WrapSub(mj, mk);
    if (mk < 0) mk = WrapAdd(mk, kMbig);
    mj = seedArray_[ii];
  }
  for (int k = 1; k < 5; ++k) {
    for (int i = 1; i < 56; ++i) {
      int32_t v = WrapSub(seedArray_[i], seedArray_[1 + (i + 30) % 55]);
      if (v < 0) v = WrapAdd(v, kMbig);
      seedArray_[i] = v;
    }
  }
  inext_ = 0;
  inextp_ = 21;
}

int32_t Random::InternalSample() {
  int32_t locINext = inext_ + 1;
  if (locINext >= 56) locINext = 1;
  int32_t locINextp = inextp_ + 1;
  if (locINextp >= 56) locINextp = 1;
  int32_t retVal = WrapSub(seedArray_[locINext], seedArray_[locINextp]);
  // A draw of kMbig would make Sample() reach 1, so it is lowered by one.
  if (retVal == kMbig) --retVal;
  if (retVal < 0) retVal = WrapAdd(retVal, kMbig);
  seedArray_[locINext] = retVal;
  inext_ = locINext;
  inextp_ = locINextp;
  return retVal;
}

double Random::Sample() { return InternalSample() * (1.0 / kMbig); }

double Random::SampleForLargeRange() {
  int32_t result = InternalSample();
  const bool negative = InternalSample() % 2 == 0;
  if (negative) result = -result;  // result >= 0, so no overflow
  double d = result;
  // Shifts the range -2147483646 to 2147483646 up to 0 to 4294967292; dividing by 4294967293 then
  // keeps the result below 1.
  d += (kMbig - 1);
  d /= 2.0 * static_cast<uint32_t>(kMbig) - 1;
  return d;
}

int32_t Random::Next() { return InternalSample(); }

int32_t Random::Next(int32_t maxValue) {
  if (maxValue < 0) throw ArgumentOutOfRangeException("'maxValue' must be greater than zero.");
  return static_cast<int32_t>(Sample() * maxValue);
}

int32_t Random::Next(int32_t minValue, int32_t maxValue) {
  if (minValue > maxValue) {
    throw ArgumentOutOfRangeException("'minValue' cannot be greater than maxValue.");
  }
  // Widened first, since INT32_MAX minus INT32_MIN does not fit in 32 bits.
  const int64_t range = static_cast<int64_t>(maxValue) - minValue;
  if (range <= INT32_MAX) {
    return static_cast<int32_t>(Sample() * static_cast<double>(range)) + minValue;
  }
  const auto offset = static_cast<int64_t>(SampleForLargeRange() * static_cast<double>(range));
  return static_cast<int32_t>(offset + minValue);
}

double Random::NextDouble() { return Sample(); }

void Random::NextBytes(std::span<uint8_t> buffer) {
  for (auto& b : buffer) b = static_cast<uint8_t>(InternalSample() % 256);
}

}  // namespace runtime
