#pragma once
// A change of a record where it stands. A table value may be kept by its
// readers while the tables' generation stays (see TableGeneration.h), so an
// edit through a record pointer alone would go unseen: edits go through here.
#include <utility>

#include "tables/TableGeneration.h"

namespace Arvelin {

// Applies `edit` to the record of `key`; answers whether the key had one.
template <class Table, class Key, class F>
bool EditRecord(Table& table, const Key& key, F&& edit) {
  const auto& store = table.Records();
  auto* record = store ? store->Find(key) : nullptr;
  if (!record) return false;
  std::forward<F>(edit)(*record);
  TableChanged();
  return true;
}

}  // namespace Arvelin
