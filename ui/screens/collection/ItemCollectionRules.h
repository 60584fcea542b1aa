#pragma once
// The item book's decisions: a collection's slot rows, its grades, the
// filter, the display order over the bag, the page slices and the filter
// popup's bit rules. Pure over the tables and what the caller hands in.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "runtime/DateTime.h"
#include "tables/gen/Enums.h"
#include "tables/gen/TableForward.h"
#include "ui/screens/collection/CollectionRules.h"

namespace VORN {
class cItemData;
}

namespace VORN::collection {

using ItemSlotRow = std::shared_ptr<tbl::cItemCollectionTable_Record>;
using ItemPtr = std::shared_ptr<cItemData>;

// The state filter's bits.
inline constexpr int32_t kStateComplete = 1;
inline constexpr int32_t kStateUncomplete = 2;
inline constexpr int32_t kStateAll = 3;
// The grade filter's bits: grade n is bit n; ALL sets every bit.
inline constexpr int32_t kGradeAll = 2147483647;
inline constexpr int32_t GradeBit(eNetGradeType g) { return int32_t{1} << static_cast<int32_t>(g); }
// A refine maximum of this is no upper bound.
inline constexpr int32_t kFilterRefineMaxVal = 10;
inline constexpr eNetItemSubType kSubItemCollection = static_cast<eNetItemSubType>(458758);

// The collection's run of rows in stored order (the walk stops after it).
std::vector<ItemSlotRow> ItemCollectionRun(int64_t itemCollectionIndex);
// Keys 1, 2, ... up to `maxSlots`, stopping at the first missing key.
std::vector<ItemSlotRow> ItemCollectionSlots(int64_t itemCollectionIndex, int32_t maxSlots);
// The highest grade of the run's ITEM_INDEX_01 items (the row colour).
eNetGradeType HighGradeOfFirstItems(int64_t itemCollectionIndex);
// The highest grade of both items of every row (the grade filter).
eNetGradeType HighestItemGrade(int64_t itemCollectionIndex);
eNetGradeType ItemGrade(int64_t itemIndex);

struct ItemFilter {
  int32_t state = kStateAll;
  int32_t grades = kGradeAll;
  int32_t refineMin = 0;
  int32_t refineMax = kFilterRefineMaxVal;
  // NONE in it: every ability.
  std::vector<eNetAbilityType> abilities{eNetAbilityType::NONE};
};
// A period the table cannot state filters the collection out, logged.
bool PassesItemFilter(const BasicRecord& row, const ItemFilter& filter, bool isComplete, runtime::DateTime now);

// The bag as the display order reads it.
struct ItemStock {
  std::vector<ItemPtr> mainItems;  // indexes some open slot asks for
  std::vector<ItemPtr> subItems;   // the other substitute materials
};
ItemStock SortStock(const std::vector<ItemPtr>& bag);
// The stack of the first item of an index in the list (0 without).
int64_t FirstStack(const std::vector<ItemPtr>& items, int64_t itemIndex);
// Whether the substitute stock of `items` fills the slot.
bool SubstituteFills(const tbl::cItemCollectionTable_Record& slot, const std::vector<ItemPtr>& items);

struct ItemOrderKey {
  bool complete = false;
  bool registrable = false;
  bool substitutable = false;
  bool holdsItem = false;
  int32_t orderValue = 0;
  bool hasRows = false;
  eNetGradeType firstGrade = eNetGradeType::NONE;
  int64_t index = 0;
};
ItemOrderKey OrderKeyOf(const BasicRecord& row, const ItemStock& stock, bool isComplete, int32_t maxSlots);
// Negative: a goes first; 0 only for the same index.
int CompareItemCollections(const ItemOrderKey& a, const ItemOrderKey& b);

// Rows [first, first + count) of page n; a page size of 0 or less is one page.
struct PageSlice {
  size_t first = 0;
  size_t count = 0;
  int32_t pageCount = 1;
};
PageSlice SlicePage(size_t rows, int32_t perPage, int32_t page);

// The best copy: the refine count closest to `need`, the earlier on a tie.
ItemPtr BestCopy(const std::vector<ItemPtr>& copies, int32_t need);

}  // namespace VORN::collection
