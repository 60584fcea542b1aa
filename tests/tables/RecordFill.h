#pragma once
// A record made in a test and added to its table.
#include <functional>
#include <memory>

namespace tabletest {

// A record filled by `fill`, added to the table.
template <class T>
typename T::RecordPtr Add(T& table, const std::function<void(typename T::Record&)>& fill) {
  auto r = std::make_shared<typename T::Record>();
  fill(*r);
  table.AddRecord(r);
  return r;
}

}  // namespace tabletest
