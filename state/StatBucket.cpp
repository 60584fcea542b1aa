/*
 * Keeps the sums by sending each key through SlotOf: a dense key uses the value array and its
 * presence flag, and a negative slot sends the key to the dictionary.
 */
#include "state/StatBucket.h"

namespace VORN {

// A stored 0 counts as present here, while Get reads 0 for both cases.
bool cStatBucket::ContainsKey(int32_t key) const {
  const int32_t s = SlotOf(key);
  return s >= 0 ? _present[static_cast<size_t>(s)] : _other.ContainsKey(key);
}

float cStatBucket::Get(int32_t key) const {
  const float* v = Find(key);
  return v ? *v : 0.0f;
}

void cStatBucket::Set(int32_t key, float value) {
  const int32_t s = SlotOf(key);
  if (s < 0) {
    _other.Set(key, value);
    return;
  }
  auto i = static_cast<size_t>(s);
  // Only a first insertion counts, so overwriting leaves Count() unchanged.
  if (!_present[i]) {
    _present[i] = true;
    ++_denseCount;
  }
  _values[i] = value;
}

bool cStatBucket::Remove(int32_t key) {
  const int32_t s = SlotOf(key);
  if (s < 0) return _other.Remove(key);
  auto i = static_cast<size_t>(s);
  if (!_present[i]) return false;
  _present[i] = false;
  _values[i] = 0.0f;
  --_denseCount;
  return true;
}

void cStatBucket::Clear() {
  _values.fill(0.0f);
  _present.fill(false);
  _denseCount = 0;
  _other.Clear();
}

void cStatBucket::Merge(int32_t key, float value, bool addWhenMissing) {
  if (float* v = Find(key)) {
    *v += value;
  } else if (addWhenMissing) {
    Set(key, value);
  }
}

}  // namespace VORN
