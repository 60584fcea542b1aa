#pragma once
// The item search's decisions: which items a kind of search may find, the
// name match, the period an item can be found in, and the recent choices
// kept per kind in the settings store. Pure over the tables and the text the
// caller hands in.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/DateTime.h"

namespace VORN {

enum class eSearchPopupType : int32_t {
  COLLECTION = 0,
  AUCTION = 1,
};

namespace item_search {

// A stored history keeps this many choices at least, and no part longer
// than this is read as an item index.
inline constexpr int32_t kMinHistory = 1;
inline constexpr size_t kMaxPartLength = 20;

// "ItemSearchHistory" for the item book, "ItemSearchHistory" and the kind's
// name for any other kind.
std::string HistoryKey(eSearchPopupType type);

// The stored choices, oldest first: parts that do not read as a 64-bit
// number, are longer than kMaxPartLength or that `valid` refuses are
// dropped.
std::vector<int64_t> ParseHistory(std::string_view text, const std::function<bool(int64_t)>& valid);

// The text to store after choosing `choice`: the kept entries without it,
// the oldest dropped so that at most max(limit, kMinHistory) remain with the
// choice, which comes last.
std::string RebuildHistory(const std::vector<int64_t>& kept, int64_t choice, int32_t limit);

// Whether the item can be found now: inside its own period, and inside the
// period of every period-limited open collection it belongs to. An item
// without either passes; a period the table cannot state fails it, logged.
bool IsRemainPeriodTime(int64_t itemIdx, runtime::DateTime now);

// An item a kind of search may find, with its name in the current language.
struct Candidate {
  int64_t itemIdx = 0;
  std::string name;
};
// Every item of the kind, each once, in table order: for the auction house
// the unbound items of an auctioned sub-type that may be sold there; for the
// item book the first item of each collection slot. Any other kind: none.
std::vector<Candidate> Candidates(eSearchPopupType type);

// The candidates whose name holds `text` (case kept) and which pass the
// period test, in the candidates' order.
std::vector<int64_t> Match(const std::vector<Candidate>& candidates, std::string_view text, runtime::DateTime now);

}  // namespace item_search
}  // namespace VORN
