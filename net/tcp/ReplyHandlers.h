#pragma once
#include <functional>
#include <memory>
#include <utility>

namespace VORN {

// A reply handler that takes the client's own refusal even of a reply with
// no result field: it is handed an empty record, read under
// IsClientRefusal(), so its completion runs once whatever the ending.
template <class Record>
struct TakesEveryRefusal {
  std::function<void(std::shared_ptr<Record>)> handler;
  void operator()(std::shared_ptr<Record> reply) const { handler(std::move(reply)); }
};

}  // namespace VORN
