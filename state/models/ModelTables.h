#pragma once
// Table look-ups the content models share: a missing table, a table between
// its clear and its next load, and a missing key all read as no row.
#include <memory>
#include <utility>

namespace VORN::models {

// The row of the key, or none.
template <class Table, class... Args>
typename Table::RecordPtr Row(const Table* table, Args&&... key) {
  typename Table::RecordPtr row;
  if (!table || !table->Records()) return row;
  if (!table->TryGetRecord(typename Table::Key(std::forward<Args>(key)...), row)) row.reset();
  return row;
}

// Calls fn(row) for every row in table order.
template <class Table, class Fn>
void ForEachRow(const Table* table, Fn&& fn) {
  if (!table || !table->Records()) return;
  for (const auto& entry : *table->Records())
    if (entry.value) fn(entry.value);
}

}  // namespace VORN::models
