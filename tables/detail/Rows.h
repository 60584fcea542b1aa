#pragma once
// Row access for the table manager's builders and queries: a table that is
// not there, or has no store (emptied, or before its section was read), has
// no rows.
#include <utility>

namespace VORN::detail {

template <class T, class... K>
typename T::RecordPtr Row(const T* table, K&&... key) {
  typename T::RecordPtr r;
  if (table && table->Records()) table->TryGetRecord(std::forward<K>(key)..., r);
  return r;
}

// Calls f with every record (a RecordPtr) in table order.
template <class T, class F>
void ForEachRow(const T* table, F&& f) {
  if (!table || !table->Records()) return;
  for (const auto& e : *table->Records()) f(e.value);
}

}  // namespace VORN::detail
