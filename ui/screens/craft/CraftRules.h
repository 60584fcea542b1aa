#pragma once
// The craft screens' decisions as plain functions over values: how often a
// recipe can be made now, its open dates and limit periods, the detail
// panel's texts and equipment choice, the list's order and scroll row, the
// bookmarks' save text, the craft button's checks and the result rows.
// The server decides every craft; these only shape what the screens show
// and what they refuse to send.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/DateTime.h"
#include "tables/gen/Enums.h"
#include "tables/gen/TableForward.h"

namespace VORN {

struct CraftMaterialSlot {
  int64_t index1 = 0;
  int64_t index2 = 0;  // the unbound form; 0 = none
  int32_t reinStep = 0;
  int64_t amount = 0;  // per craft; below 1 = empty slot
  bool Empty() const { return amount < 1; }
};

struct CraftRecipe {
  int64_t craftIdx = 0;
  eNetCurrencyType priceType = eNetCurrencyType::NONE;
  int64_t priceValue = 0;
  std::array<CraftMaterialSlot, 7> slots{};
  std::optional<runtime::DateTime> open;  // both set, or the recipe has no dates
  std::optional<runtime::DateTime> close;
  eCraftLimitResetType resetType = eCraftLimitResetType::NONE;
  int32_t resetValue = 0;
  int64_t limitCount = 0;  // below 1 = no limit
};

// One bag item as the counting sees it.
struct HeldItem {
  int64_t index = 0;
  uint64_t uid = 0;
  int32_t refine = 0;
  int64_t stack = 0;
  bool locked = false;
};

// Item index → what counting needs, built once per list fill so no count
// walks the bag: the first item's stack (0 when that item is locked) and
// the unlocked equipment by refine step.
class MaterialIndex {
 public:
  MaterialIndex() = default;
  explicit MaterialIndex(std::span<const HeldItem> bag);
  int64_t FirstStack(int64_t index) const;
  int64_t UnlockedAtStep(int64_t index, int32_t step) const;

 private:
  struct Entry {
    int64_t firstStack = 0;
    std::unordered_map<int32_t, int64_t> byStep;
  };
  std::unordered_map<int64_t, Entry> _entries;
};

// Item type of an index for counting; nullopt = no item row (count 0).
using ItemTypeOf = std::function<std::optional<eItemType>(int64_t)>;

int64_t MaterialCount(const CraftMaterialSlot& slot, std::optional<eItemType> type, const MaterialIndex& held);

enum class CraftCountUse : uint8_t {
  Sort,    // the list order: a used-up limit gives 0, no cap
  Row,     // a list row: capped
  Detail,  // the gauge, the craft button, the post-craft check: capped
};

struct CraftCountInputs {
  const MaterialIndex* held = nullptr;
  ItemTypeOf typeOf;
  int64_t balance = 0;                  // of the recipe's price currency
  std::optional<int64_t> limitUsed;     // the recipe's limit counter, if any
  int64_t maxCountCraft = 0;            // "ITEM_MAX_COUNT_CRAFT"
};

// How many crafts of the recipe are possible now; 0 or less = none. For
// the sort, expired counters must have been reset first
// (DataManager::RestartExpiredCraftLimits).
int64_t PossibleCrafts(const CraftRecipe& recipe, const CraftCountInputs& in, CraftCountUse use);

// "yyyy-MM-dd HH:mm:ss" in UTC; empty = no date. Text that is no date is
// logged and read as no date, so no list build throws on a bad table row.
std::optional<runtime::DateTime> ParseCraftDate(std::string_view text, int64_t craftIdx);

struct CraftResultRow {
  eCraftResultType type = eCraftResultType::FAIL;
  int64_t rate = 0;  // per million
  int64_t itemIndex = 0;
  int64_t min = 0;
  int64_t max = 0;
};

// The rules' view of a table row; dates that do not parse read as none.
CraftRecipe CraftRecipeFrom(const tbl::cCraftTable_Record& r);
CraftResultRow CraftResultRowFrom(const tbl::cCraftResultTable_Record& r);

// Open when the recipe has no dates, or open <= now <= close.
bool IsWithinDates(const CraftRecipe& recipe, runtime::DateTime now);

// The end of a limit period. setTime supplies only the time of day. Types
// without a period, and dates past the calendar's end, give MaxValue.
runtime::DateTime ResetTime(eCraftLimitResetType type, int32_t value, runtime::DateTime now,
                            runtime::DateTime stored, runtime::DateTime setTime);

// ---- detail panel


// The odds lines, GREAT down to FAIL, "{name} : {rate}%\n" with the rate
// in single precision (125000 → "12.5"). names are indexed by result type.
std::string OddsText(std::span<const CraftResultRow> rows, const std::array<std::string, 3>& names);

// A result box's amount: "" for equipment, "n" or "min ~ max".
std::string ResultCountText(const CraftResultRow& row, bool equipment);

// Material rows shown: up to the first empty slot.
int32_t ShownMaterialRows(const CraftRecipe& recipe);

// Equipment given up for one material row: walks the candidates (first
// index's items, then the second's) and keeps `needed` of those at the
// step, keeping earlier choices. Returns how many are at the step.
int64_t ChooseEquipment(std::span<const HeldItem> candidates, int32_t step, int64_t needed,
                        std::vector<uint64_t>& selected);

// ---- recipe list

struct CraftSortKey {
  int64_t craftIdx = 0;
  int64_t possible = 0;
  int32_t grade = 0;
  bool equip = false;
  int64_t mainAbility = 0;
  int64_t itemIndex = 0;
};
// Craftable first, grade descending, equipment by main ability
// descending, item index ascending; stable, keys computed beforehand.
void SortCraftKeys(std::vector<CraftSortKey>& keys);

// Rows one view holds; 9 when the row does not fit.
int32_t RowsPerView(float viewport, float rowHeight, float spacing);
// The first row shown so that row p of n is in view.
int32_t ScrollStartRow(int32_t p, int32_t n, int32_t perView);

// Adds a bookmark unless present; false when the cap is reached.
bool AddBookmark(std::vector<int64_t>& marks, int64_t craftIdx, int32_t cap);
void RemoveBookmark(std::vector<int64_t>& marks, int64_t craftIdx);
bool BookmarksChanged(std::span<const int64_t> before, std::span<const int64_t> now);
// Indexes joined by "," without duplicates, first one kept.
std::string BookmarkSaveText(std::span<const int64_t> marks);

// ---- craft button

enum class CraftRefusal : uint8_t {
  None,
  NoResultRow,
  NoItemRow,
  FullStack,
  NoCraftRow,
  CountLack,
  FullInven,
  MaterialLack,
  EndDate,
};

struct CraftCheck {
  bool hasResultRow = false;
  bool hasItemRow = false;
  int32_t maxStack = 0;
  std::optional<int64_t> firstStack;  // the bag's first item of the result
  bool hasCraftRow = false;
  int64_t limitCount = 0;
  std::optional<int64_t> limitUsed;
  int32_t equipCount = 0;
  int32_t bagCapacity = 0;
  bool gaugeInteractable = false;
  int64_t gaugeValue = 0;
  bool withinDates = false;
};
// The first check that fails, in the order the player meets them.
CraftRefusal CheckCraft(const CraftCheck& c);
// The text key shown for a refusal; empty for those only logged.
std::string_view RefusalKey(CraftRefusal r);

// ---- result popup

struct CraftRow {
  eCraftResultType type = eCraftResultType::FAIL;
  int64_t amount = 0;
};
// Spreads `total` items of n crafts over n rows with draws in
// [min, max + 1] truncated. Display only: the rows need not sum to total.
void SpreadAmounts(eCraftResultType type, int64_t n, int64_t total, int64_t min, int64_t max,
                   const std::function<float(float, float)>& draw, std::vector<CraftRow>& rows);

// One outcome of the reply: crafts with that outcome and the items made.
struct CraftOutcome {
  int32_t netResult = 0;  // FAIL 1, SUCCESS 2, GREAT 3; others are skipped
  int64_t crafts = 0;
  int64_t items = 0;
};
struct CraftRewardRows {
  std::vector<CraftRow> rows;
  int64_t great = 0, success = 0, fail = 0;  // as the reply says
};
// The result popup's rows, one per craft, before the shuffle. Rows are
// bounded by the crafts asked so a reply cannot make the list unbounded;
// the totals are the reply's own counts. rangeOf gives a type's min, max.
CraftRewardRows BuildRewardRows(std::span<const CraftOutcome> outcomes, int64_t asked,
                                const std::function<std::pair<int64_t, int64_t>(eCraftResultType)>& rangeOf,
                                const std::function<float(float, float)>& draw);

}  // namespace VORN
