#pragma once
// One number for the whole process that moves on with every change of a
// table's records or of a table registry. A cache of table values is good
// while the generation it was filled at is still the current one: a store at
// the address of a freed one, or one changed in place, shows all the same.
#include <atomic>
#include <cstdint>

namespace Arvelin {

inline std::atomic<uint64_t> tableGeneration{0};

inline uint64_t TableGeneration() { return tableGeneration.load(std::memory_order_acquire); }
// Tables are changed by one thread at a time (loads, never battles): a plain
// store of the next value is enough and keeps a load's row loop cheap.
inline void TableChanged() {
  tableGeneration.store(tableGeneration.load(std::memory_order_relaxed) + 1, std::memory_order_release);
}

}  // namespace Arvelin
