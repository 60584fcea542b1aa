#pragma once
// One number for the whole process that moves on with every change of a
// table's records or of a table registry. A cache of table values is good
// while the generation it was filled at is still the current one: a store at
// the address of a freed one, or one changed in place, shows all the same.
#include <atomic>
#include <cstdint>
#include <utility>

namespace Arvelin {

inline std::atomic<uint64_t> tableGeneration{0};

inline uint64_t TableGeneration() { return tableGeneration.load(std::memory_order_acquire); }
// Tables are changed by one thread at a time (loads, never battles): a plain
// store of the next value is enough and keeps a load's row loop cheap.
inline void TableChanged() {
  tableGeneration.store(tableGeneration.load(std::memory_order_relaxed) + 1, std::memory_order_release);
}

// A value read from the tables for one key, kept until the key or the tables'
// generation moves. The generation is taken before the read, so a change that
// lands during it leaves the value tagged old and read again at the next ask;
// a read that throws keeps nothing.
template <typename Key, typename Value>
class KeptByGeneration {
 public:
  // The kept value while it still stands for key, else none.
  const Value* Find(const Key& key) const {
    return _generation == TableGeneration() && _key == key ? &_value : nullptr;
  }

  // The kept value, read again as read(key) first when it no longer stands.
  template <typename Read>
  const Value& Get(const Key& key, Read&& read) {
    const uint64_t now = TableGeneration();
    if (_generation != now || !(_key == key)) {
      Value fresh = std::forward<Read>(read)(key);
      _value = std::move(fresh);
      _key = key;
      _generation = now;
    }
    return _value;
  }

 private:
  uint64_t _generation = UINT64_MAX;
  Key _key{};
  Value _value{};
};

}  // namespace Arvelin
