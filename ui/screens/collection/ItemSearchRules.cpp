/*
 * Turns typed item names into item indexes and keeps recent picks as comma-separated text.
 * Candidates reads the tables once per kind of search and pairs each item with its localized name;
 * Match then filters that list per query and asks IsRemainPeriodTime about names that fit, so the
 * period is judged at query time and not when the list is built. RebuildHistory writes the text
 * that ParseHistory reads back, dropping bad parts singly instead of rejecting the whole text. No
 * state is kept here between calls: the caller holds the list, the text and the clock.
 */
#include "ui/screens/collection/ItemSearchRules.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <optional>
#include <unordered_set>

#include "framework/Extensions.h"
#include "framework/MyDebug.h"
#include "runtime/Format.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cAuctionCategoryIncludeTable.h"
#include "tables/gen/cCollectionBasicTable.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cItemCollectionTable.h"
#include "tables/gen/cItemPeriodTable.h"

namespace VORN::item_search {

namespace {

using TM = TableManager;

// A missing bound leaves that side open. The flag is never cleared, so one bad date fails the item
// even when later dates read well.
struct Window {
  std::optional<int64_t> start, end;  // ticks, UTC
  bool unreadable = false;
};

// A table date, or nothing when empty; unreadable dates are counted.
std::optional<int64_t> Ticks(std::string_view text, Window& w) {
  if (text.empty()) return std::nullopt;
  try {
    return Arvelin::Extensions::ToDateTimeUtc(text).Ticks();
  } catch (const std::exception&) {
    w.unreadable = true;
    return std::nullopt;
  }
}

}  // namespace

std::string HistoryKey(eSearchPopupType type) {
  switch (type) {
    case eSearchPopupType::COLLECTION: return "ItemSearchHistory";
    case eSearchPopupType::AUCTION: return "ItemSearchHistoryAUCTION";
  }
  // A value outside the enum gets its number, so 5 would give "ItemSearchHistory5".
  return "ItemSearchHistory" + std::to_string(static_cast<int32_t>(type));
}

std::vector<int64_t> ParseHistory(std::string_view text, const std::function<bool(int64_t)>& valid) {
  std::vector<int64_t> out;
  while (true) {
    const size_t comma = text.find(',');
    const std::string_view part = text.substr(0, comma);
    int64_t idx = 0;
    // Twenty characters just hold the longest 64-bit value, -9223372036854775808. The number must
    // also use up its whole part: "7,,12a,9" yields 7 and 9.
    if (!part.empty() && part.size() <= kMaxPartLength) {
      const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), idx);
      if (ec == std::errc() && end == part.data() + part.size() && (!valid || valid(idx))) out.push_back(idx);
    }
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return out;
}

std::string RebuildHistory(const std::vector<int64_t>& kept, int64_t choice, int32_t limit) {
  std::vector<int64_t> entries;
  entries.reserve(kept.size());
  for (int64_t idx : kept)
    if (idx != choice) entries.push_back(idx);
  // The choice takes one place, hence the minus one; the floor on the limit keeps it from wrapping
  // below zero. Kept 5,8,9 with choice 8 and limit 2 leaves 5,9 and room for 1, giving "9,8".
  const size_t room = static_cast<size_t>(std::max(limit, kMinHistory)) - 1;
  const size_t from = entries.size() > room ? entries.size() - room : 0;
  std::string text;
  for (size_t i = from; i < entries.size(); ++i) text += std::to_string(entries[i]) + ",";
  return text + std::to_string(choice);
}

bool IsRemainPeriodTime(int64_t itemIdx, runtime::DateTime now) {
  Window w;
  if (const auto period = detail::Row(TM::itemPeriodTable(), itemIdx)) {
    w.start = Ticks(period->DATE_PERIOD_START.view(), w);
    w.end = Ticks(period->DATE_PERIOD_END.view(), w);
  }
  // Each period-limited open collection the item fills narrows the window.
  if (const auto* pairs = TM::itemCollectionRecords().Find(itemIdx)) {
    for (const auto& pair : *pairs) {
      const auto* basic = TM::customBasicCollectionTableItem().Find(pair.mainKey);
      if (!basic || !*basic || !(*basic)->CHECK_PERIOD) continue;
      // The latest start and the earliest end win, so the window becomes the overlap of the
      // periods. Starts 10 and 20 with ends 50 and 40 leave 20 to 40, both ends included.
      if (const auto start = Ticks((*basic)->PERIOD_DATE_START.view(), w); start && (!w.start || *w.start < *start))
        w.start = start;
      if (const auto end = Ticks((*basic)->PERIOD_DATE_END.view(), w); end && (!w.end || *end < *w.end)) w.end = end;
    }
  }
  if (w.unreadable) {
    MyDebug::LogError(runtime::Format("Item {0} : a period of it does not read as a time", {itemIdx}));
    return false;
  }
  const int64_t t = now.Ticks();
  return (!w.start || *w.start <= t) && (!w.end || t <= *w.end);
}

std::vector<Candidate> Candidates(eSearchPopupType type) {
  std::vector<Candidate> out;
  std::unordered_set<int64_t> seen;
  auto add = [&](const tbl::cItemBasicTable_Record& item) {
    // A repeated index is not inserted again, so its first place in the table decides the order.
    if (seen.insert(item.ITEM_INDEX).second)
      out.push_back({item.ITEM_INDEX, TM::GetLocalizeString(item.ITEM_NAME_STRKEY.view())});
  };
  if (type == eSearchPopupType::AUCTION) {
    const auto* includes = TM::auctionCategoryIncludeTable();
    detail::ForEachRow(TM::itemBasicTable(), [&](const auto& item) {
      if (item && item->BOUND_TYPE == eItemBoundType::NONE && item->AUCTION_ON &&
          detail::Row(includes, item->ITEM_TYPE_02))
        add(*item);
    });
  } else if (type == eSearchPopupType::COLLECTION) {
    detail::ForEachRow(TM::ItemCollectionTable(), [&](const auto& slot) {
      if (!slot) return;
      if (const auto item = detail::Row(TM::itemBasicTable(), slot->ITEM_INDEX_01)) add(*item);
    });
  }
  return out;
}

std::vector<int64_t> Match(const std::vector<Candidate>& candidates, std::string_view text, runtime::DateTime now) {
  std::vector<int64_t> out;
  // The cheap name test runs first and spares most items the walk over their collections.
  for (const Candidate& c : candidates)
    if (c.name.find(text) != std::string::npos && IsRemainPeriodTime(c.itemIdx, now)) out.push_back(c.itemIdx);
  return out;
}

}  // namespace VORN::item_search
