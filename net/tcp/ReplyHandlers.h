#pragma once
#include <functional>
#include <memory>
#include <utility>

namespace VORN {

// A reply handler that takes every refusal even of a reply with no result
// field: it is handed an empty record, read under IsRefusal(), so its
// completion runs once whatever the ending.
template <class Record>
struct TakesEveryRefusal {
  std::function<void(std::shared_ptr<Record>)> handler;
  void operator()(std::shared_ptr<Record> reply) const { handler(std::move(reply)); }
};

namespace detail {
inline int refusalsHanded = 0;  // marks alive; refusals are handed out on the main thread
}  // namespace detail

// True while a caller is handed a refusal in place of its reply, the
// server's (its error push) or the client's own (see IsClientRefusal()):
// such a record holds its result code, if it has a field for one, and
// nothing else the server said.
inline bool IsRefusal() { return detail::refusalsHanded > 0; }

// Marks what is handed out while it lives as a refusal.
struct RefusalMark {
  RefusalMark() { ++detail::refusalsHanded; }
  ~RefusalMark() { --detail::refusalsHanded; }
  RefusalMark(const RefusalMark&) = delete;
  RefusalMark& operator=(const RefusalMark&) = delete;
};

}  // namespace VORN
