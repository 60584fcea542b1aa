#include "state/StatBucket.h"

#include "tables/TableQueries.h"

namespace VORN {

namespace {

// Whether the family starting at `first` nets its decreases: the families
// the table manager pairs with a derived stat (1..124 and 169..212).
const std::array<bool, cStatBucket::kLowCount>& IntegratedFamilies() {
  static const std::array<bool, cStatBucket::kLowCount> table = [] {
    std::array<bool, cStatBucket::kLowCount> t{};
    for (int32_t first = 1; first + 3 < cStatBucket::kLowCount; first += 4)
      t[static_cast<size_t>(first)] = TableManager::Character::GetAbilityPairStatType(
                                          static_cast<eNetAbilityType>(first)) != eCharacterStatType::NONE;
    return t;
  }();
  return table;
}

}  // namespace

bool cStatBucket::ContainsKey(int32_t key) const {
  const int32_t s = SlotOf(key);
  return s >= 0 ? _present[static_cast<size_t>(s)] : _other.ContainsKey(key);
}

float cStatBucket::Get(int32_t key) const {
  const float* v = Find(key);
  return v ? *v : 0.0f;
}

float* cStatBucket::Find(int32_t key) {
  const int32_t s = SlotOf(key);
  if (s < 0) return _other.Find(key);
  return _present[static_cast<size_t>(s)] ? &_values[static_cast<size_t>(s)] : nullptr;
}

const float* cStatBucket::Find(int32_t key) const { return const_cast<cStatBucket*>(this)->Find(key); }

void cStatBucket::Set(int32_t key, float value) {
  const int32_t s = SlotOf(key);
  if (s < 0) {
    _other.Set(key, value);
    return;
  }
  auto i = static_cast<size_t>(s);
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

void cStatBucket::Integrate() {
  const auto& families = IntegratedFamilies();
  for (int32_t first = 1; first + 3 < kLowCount; first += 4) {
    if (!families[static_cast<size_t>(first)]) continue;
    for (int32_t offset = 2; offset < 4; ++offset) {
      const auto de = static_cast<size_t>(first + offset);
      const auto in = static_cast<size_t>(first + offset - 2);
      if (_present[de] && _present[in]) _values[in] -= _values[de];
    }
  }
}

}  // namespace VORN
