/*
 * Works out which rows an item collection consists of, whether it passes the list filter, how it
 * sorts against other collections, and which bag items can go into it. Most answers rest on two
 * views of the collection table: the stored run, cached by FirstRun and walked through WalkRun,
 * and the keyed slots read one by one in ItemCollectionSlots. For ordering, SortStock splits the
 * bag, OrderKeyOf condenses a collection and that stock into a key, and CompareItemCollections
 * compares two keys. SlicePage and BestCopy stand apart and work on their arguments alone.
 */
#include "ui/screens/collection/ItemCollectionRules.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "framework/Extensions.h"
#include "framework/MyDebug.h"
#include "state/cItemData.h"
#include "tables/TableGeneration.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cCollectionBasicTable.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cItemCollectionTable.h"

namespace VORN::collection {

namespace item_rules_detail {

using TM = TableManager;

// Each collection's first run of stored rows, indexed in one pass: a walk
// per collection over the whole table made a tab change over many
// collections quadratic. Kept while no table has changed since.
const std::vector<ItemSlotRow>* FirstRun(int64_t itemCollectionIndex) {
  // The returned pointer leads into this static map, so it holds only until a call after a table
  // change clears and refills it; don't store it.
  static uint64_t filledAt = ~uint64_t{0};
  static std::unordered_map<int64_t, std::vector<ItemSlotRow>> runs;
  if (filledAt != Arvelin::TableGeneration()) {
    runs.clear();
    // Collections whose first run is over. With stored indexes 5, 5, 7, 5 the switch to 7 puts 5
    // in here, so the last row is dropped and 5 keeps two rows.
    std::unordered_set<int64_t> ended;
    bool open = false;
    int64_t current = 0;
    if (const auto* table = TM::ItemCollectionTable(); table && table->Records()) {
      for (const auto& e : *table->Records()) {
        const ItemSlotRow& r = e.value;
        if (!r) continue;
        const int64_t index = r->ITEM_COLLECTION_INDEX;
        if (!open || index != current) {
          if (open) ended.insert(current);
          open = true;
          current = index;
        }
        // A second run of a collection is not part of it.
        if (ended.count(index) == 0) runs[index].push_back(r);
      }
    }
    // Set even when the table is absent, so an empty result also stands until the generation
    // changes. It is read after the walk, so a change of generation during the walk does not cause
    // another refill.
    filledAt = Arvelin::TableGeneration();
  }
  const auto it = runs.find(itemCollectionIndex);
  return it == runs.end() ? nullptr : &it->second;
}

// The walk of the stored rows that stops at the end of the collection's run.
template <class F>
void WalkRun(int64_t itemCollectionIndex, F&& f) {
  if (const auto* run = FirstRun(itemCollectionIndex))
    for (const ItemSlotRow& r : *run) f(r);
}

// The first unlocked item of an index in the list.
ItemPtr FirstUnlocked(const std::vector<ItemPtr>& items, int64_t index, int32_t refine) {
  // The refine count must match exactly; a higher one does not count.
  for (const auto& i : items)
    if (i && i->Index() == index && !i->IsLocked() && i->RefineCount() == refine) return i;
  return nullptr;
}

bool StillOpenIn(int64_t itemIndex, int64_t itemCollectionIndex) {
  const auto* pairs = TM::itemCollectionRecords().Find(itemIndex);
  if (!pairs) return false;
  return std::any_of(pairs->begin(), pairs->end(),
                     [itemCollectionIndex](const auto& p) { return p.mainKey == itemCollectionIndex; });
}

bool HoldsUnlocked(const std::vector<ItemPtr>& items, int64_t index) {
  return std::any_of(items.begin(), items.end(),
                     [index](const ItemPtr& i) { return i && i->Index() == index && !i->IsLocked(); });
}

}  // namespace item_rules_detail
using namespace item_rules_detail;

std::vector<ItemSlotRow> ItemCollectionRun(int64_t itemCollectionIndex) {
  std::vector<ItemSlotRow> out;
  WalkRun(itemCollectionIndex, [&](const ItemSlotRow& r) { out.push_back(r); });
  return out;
}

// Reads by key instead of stored order: keys start at 1 and the first gap ends the list, so keys
// 1, 2, 4 give two slots. A maxSlots of zero or less gives none.
std::vector<ItemSlotRow> ItemCollectionSlots(int64_t itemCollectionIndex, int32_t maxSlots) {
  std::vector<ItemSlotRow> out;
  for (int32_t key = 1; key <= maxSlots; ++key) {
    auto r = detail::Row(TM::ItemCollectionTable(), itemCollectionIndex, int64_t{key});
    if (!r) break;
    out.push_back(std::move(r));
  }
  return out;
}

// An index of zero or less, or one without a row, yields NONE, so callers can pass empty item
// fields unchecked.
eNetGradeType ItemGrade(int64_t itemIndex) {
  const auto r = itemIndex > 0 ? detail::Row(TM::itemBasicTable(), itemIndex) : nullptr;
  return r ? r->ITEM_GRADE_TYPE : eNetGradeType::NONE;
}

eNetGradeType HighGradeOfFirstItems(int64_t itemCollectionIndex) {
  eNetGradeType top = eNetGradeType::NONE;
  WalkRun(itemCollectionIndex, [&](const ItemSlotRow& r) { top = std::max(top, ItemGrade(r->ITEM_INDEX_01)); });
  return top;
}

eNetGradeType HighestItemGrade(int64_t itemCollectionIndex) {
  eNetGradeType top = eNetGradeType::NONE;
  WalkRun(itemCollectionIndex, [&](const ItemSlotRow& r) {
    // std::max compares the enumerators by value, so a collection without rows stays at NONE.
    top = std::max({top, ItemGrade(r->ITEM_INDEX_01), ItemGrade(r->ITEM_INDEX_02)});
  });
  return top;
}

bool PassesItemFilter(const BasicRecord& row, const ItemFilter& filter, bool isComplete, runtime::DateTime now) {
  if (row.CHECK_PERIOD) {
    try {
      // An end equal to now still passes; only an earlier one is rejected.
      if (Arvelin::Extensions::ToDateTimeUtc(row.PERIOD_DATE_END.view()).Ticks() < now.Ticks()) return false;
    } catch (const std::exception& e) {
      MyDebug::LogErrorFormat("Collection {0} : unreadable period end ({1})", {row.COLLECTION_INDEX, std::string(e.what())});
      return false;
    }
  }
  // The slots are looked up only when the range is narrowed. One slot within it is enough, and a
  // maximum at the cap means no upper limit: with a minimum of 3 and the maximum at the cap, a
  // slot of 7 passes and one of 2 does not.
  if (filter.refineMin > 0 || filter.refineMax < kFilterRefineMaxVal) {
    bool found = false;
    for (int64_t key = 1; key <= 999 && !found; ++key) {
      const auto r = detail::Row(TM::ItemCollectionTable(), row.COLLECTION_CONNECT_INDEX, key);
      if (!r) break;
      found = r->ITEM_REIN_VALUE >= filter.refineMin &&
              (filter.refineMax >= kFilterRefineMaxVal || r->ITEM_REIN_VALUE <= filter.refineMax);
    }
    if (!found) return false;
  }
  const bool both = (filter.state & kStateAll) == kStateAll;
  if (!both) {
    if ((filter.state & kStateComplete) && !isComplete) return false;
    if ((filter.state & kStateUncomplete) && isComplete) return false;
    // With neither state bit set, nothing passes.
    if ((filter.state & kStateAll) == 0) return false;
  }
  const eNetGradeType top = HighestItemGrade(row.COLLECTION_CONNECT_INDEX);
  // The range test comes first so that GradeBit sees only grades above NONE and up to MYTHIC. A
  // collection without rows has grade NONE and is dropped here.
  if (top <= eNetGradeType::NONE || top > eNetGradeType::MYTHIC || (filter.grades & GradeBit(top)) == 0) return false;
  const auto& a = filter.abilities;
  const auto has = [&a](eNetAbilityType t) { return std::find(a.begin(), a.end(), t) != a.end(); };
  // NONE in the filter list stands for every ability, while an empty list matches nothing.
  return has(eNetAbilityType::NONE) || has(row.ABILITY_TYPE_01) || has(row.ABILITY_TYPE_02);
}

// An item listed in the collection records goes to mainItems even if its type would also make it a
// sub item. Locked items are kept, and bag order is preserved, which FirstStack relies on.
ItemStock SortStock(const std::vector<ItemPtr>& bag) {
  ItemStock s;
  auto& open = TM::itemCollectionRecords();
  for (const auto& i : bag) {
    if (!i) continue;
    if (open.ContainsKey(i->Index())) {
      s.mainItems.push_back(i);
      continue;
    }
    const auto r = detail::Row(TM::itemBasicTable(), i->Index());
    if (r && r->ITEM_TYPE_02 == kSubItemCollection) s.subItems.push_back(i);
  }
  return s;
}

// Counts the first matching stack alone: stacks of 30 and 20 give 30.
int64_t FirstStack(const std::vector<ItemPtr>& items, int64_t itemIndex) {
  for (const auto& i : items)
    if (i && i->Index() == itemIndex) return i->StackCount();
  return 0;
}

bool SubstituteFills(const tbl::cItemCollectionTable_Record& slot, const std::vector<ItemPtr>& items) {
  if (slot.SUB_ITEM_VALUE <= 0 || (slot.SUB_ITEM_INDEX_01 <= 0 && slot.SUB_ITEM_INDEX_02 <= 0)) return false;
  // The two substitutes add up: 4 of one and 6 of the other fill a slot that needs 10.
  const int64_t held = FirstStack(items, slot.SUB_ITEM_INDEX_01) + FirstStack(items, slot.SUB_ITEM_INDEX_02);
  return held >= slot.SUB_ITEM_VALUE;
}

ItemOrderKey OrderKeyOf(const BasicRecord& row, const ItemStock& stock, bool isComplete, int32_t maxSlots) {
  ItemOrderKey k;
  k.complete = isComplete;
  k.orderValue = row.COLLECTION_ORDER_VALUE;
  k.index = row.COLLECTION_INDEX;
  const int64_t c = row.COLLECTION_CONNECT_INDEX;
  const auto slots = ItemCollectionSlots(c, maxSlots);
  for (const auto& s : slots) {
    for (int64_t index : {s->ITEM_INDEX_01, s->ITEM_INDEX_02}) {
      if (index <= 0) continue;
      // Tested before the refine match, which ends the scan; this weaker flag ignores the refine
      // count.
      if (!k.holdsItem && HoldsUnlocked(stock.mainItems, index) && StillOpenIn(index, c)) k.holdsItem = true;
      if (FirstUnlocked(stock.mainItems, index, s->ITEM_REIN_VALUE)) {
        k.registrable = true;
        break;
      }
    }
    if (k.registrable) break;
  }
  for (const auto& s : slots)
    if (SubstituteFills(*s, stock.subItems)) {
      k.substitutable = true;
      break;
    }
  // Taken from the stored run, so maxSlots has no effect on hasRows or firstGrade.
  const auto run = ItemCollectionRun(c);
  k.hasRows = !run.empty();
  if (k.hasRows) k.firstGrade = ItemGrade(run.front()->ITEM_INDEX_01);
  return k;
}

// A negative result puts a first. Unfinished collections lead, and a higher order value comes
// before a lower one. The index settles what is left, so zero means equal indexes.
int CompareItemCollections(const ItemOrderKey& a, const ItemOrderKey& b) {
  if (a.complete != b.complete) return a.complete ? 1 : -1;
  if (a.registrable != b.registrable) return a.registrable ? -1 : 1;
  if (a.substitutable != b.substitutable) return a.substitutable ? -1 : 1;
  if (a.holdsItem != b.holdsItem) return a.holdsItem ? -1 : 1;
  if (a.orderValue != b.orderValue) return a.orderValue > b.orderValue ? -1 : 1;
  if (a.hasRows && b.hasRows && a.firstGrade != b.firstGrade) return a.firstGrade < b.firstGrade ? -1 : 1;
  if (a.index != b.index) return a.index < b.index ? -1 : 1;
  return 0;
}

PageSlice SlicePage(size_t rows, int32_t perPage, int32_t page) {
  PageSlice s;
  if (perPage <= 0) {
    // Without a page size, all rows form one slice.
    s.count = rows;
    return s;
  }
  const size_t per = static_cast<size_t>(perPage);
  const size_t pages = rows / per + (rows % per ? 1 : 0);
  s.pageCount = pages == 0 ? 1 : static_cast<int32_t>(std::min<size_t>(pages, INT32_MAX));
  const size_t n = page < 1 ? 0 : static_cast<size_t>(page - 1);
  // Clamped so that the subtraction below cannot wrap. With 23 rows and 10 per page, page 3 starts
  // at 20 and holds 3, while page 4 starts at 23 and holds none. Pages below 1 act as page 1.
  s.first = std::min(rows, n * per);
  s.count = std::min(per, rows - s.first);
  return s;
}

ItemPtr BestCopy(const std::vector<ItemPtr>& copies, int32_t need) {
  if (copies.empty()) return nullptr;
  ItemPtr best;
  int64_t bestDistance = 0;
  for (const auto& c : copies) {
    if (!c) continue;
    // Widened to 64 bits so the difference of two 32-bit values cannot overflow.
    const int64_t d = std::llabs(int64_t{c->RefineCount()} - int64_t{need});
    // The strict comparison lets the earlier copy win a tie: for a need of 5, copies at 3 and 7
    // are equally far, and the one listed first is returned.
    if (!best || d < bestDistance) {
      best = c;
      bestDistance = d;
    }
  }
  return best;
}

}  // namespace VORN::collection
