/*
 * Holds the crafting rules as free functions over values their callers pass in; the current time
 * and the random draw are parameters too. CraftRecipeFrom turns a table record into the recipe
 * that the counting, date and row functions read. MaterialIndex digests the bag once, and
 * PossibleCrafts asks it through MaterialCount for each material slot. CheckCraft and RefusalKey
 * give the reason a craft is refused, and BuildRewardRows turns the outcomes into result rows with
 * SpreadAmounts.
 */
#include "ui/screens/craft/CraftRules.h"

#include <algorithm>
#include <limits>

#include "framework/MyDebug.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "runtime/Numbers.h"
#include "tables/gen/cCraftResultTable.h"
#include "tables/gen/cCraftTable.h"

namespace VORN {

using runtime::DateTime;

// One pass over the bag, so later lookups need no scan. The first item met with an index fixes
// firstStack for good: a locked stack of 50 followed by an unlocked 30 gives 0, not 30. byStep
// counts unlocked items per refine step, one each, whatever their stack.
MaterialIndex::MaterialIndex(std::span<const HeldItem> bag) {
  for (const auto& item : bag) {
    auto [it, fresh] = _entries.try_emplace(item.index);
    if (fresh) it->second.firstStack = item.locked ? 0 : item.stack;
    if (!item.locked) ++it->second.byStep[item.refine];
  }
}

int64_t MaterialIndex::FirstStack(int64_t index) const {
  const auto it = _entries.find(index);
  return it == _entries.end() ? 0 : it->second.firstStack;
}

int64_t MaterialIndex::UnlockedAtStep(int64_t index, int32_t step) const {
  const auto it = _entries.find(index);
  if (it == _entries.end()) return 0;
  const auto s = it->second.byStep.find(step);
  return s == it->second.byStep.end() ? 0 : s->second;
}

// Equipment counts as single unlocked items at exactly the slot's step, anything else by its first
// stack. The second index is an alternative whose holdings are added: stacks of 7 and 5 give 12.
// The one type passed in governs both indexes, and an unknown type counts as nothing held.
int64_t MaterialCount(const CraftMaterialSlot& slot, std::optional<eItemType> type, const MaterialIndex& held) {
  if (!type) return 0;
  const auto one = [&](int64_t index) {
    return *type == eItemType::EQUIP ? held.UnlockedAtStep(index, slot.reinStep) : held.FirstStack(index);
  };
  int64_t count = one(slot.index1);
  if (slot.index2 >= 1) count = runtime::WrapAdd(count, one(slot.index2));
  return count;
}

// The scarcest material sets the count, then price and limit lower it. Holding 10 of 3 needed and
// 8 of 2 needed gives min(3, 4) = 3; a balance of 500 at price 200 lowers it to 2; a limit of 5
// with 4 used leaves 1. A recipe whose slots are all empty gives 0. Sort skips the maxCountCraft
// cap.
int64_t PossibleCrafts(const CraftRecipe& recipe, const CraftCountInputs& in, CraftCountUse use) {
  const bool limited = recipe.limitCount >= 1;
  if (use == CraftCountUse::Sort && limited && in.limitUsed && *in.limitUsed >= recipe.limitCount) return 0;

  static const MaterialIndex kNothing;
  const MaterialIndex& held = in.held ? *in.held : kNothing;
  std::optional<int64_t> m;
  for (const auto& slot : recipe.slots) {
    if (slot.Empty()) continue;
    const auto type = in.typeOf ? in.typeOf(slot.index1) : std::nullopt;
    // Sorting stays silent about a missing item row; the other uses log it. Either way the count
    // is 0.
    if (!type && use != CraftCountUse::Sort) MyDebug::LogErrorFormat("Not Found itemBasicTable Key : {0}", {slot.index1});
    const int64_t count = MaterialCount(slot, type, held);
    const int64_t per = count >= 1 ? count / slot.amount : 0;
    m = m ? std::min(*m, per) : per;
  }
  if (!m || *m <= 0) return 0;

  // The whole stack at once: lowering n one by one is O(n) on a big bag.
  int64_t n = *m;
  // A negative balance is taken as 0, and a price of 0 or less costs nothing, which also avoids
  // dividing by zero.
  if (recipe.priceValue > 0) n = std::min(n, std::max<int64_t>(in.balance, 0) / recipe.priceValue);
  if (n <= 0) return 0;

  int64_t result = n;
  if (limited) {
    const int64_t used = in.limitUsed.value_or(0);
    // Subtracting a negative used count adds to the limit, so a sum past the int64 range is held
    // at the maximum.
    const int64_t remaining =
        used < 0 && recipe.limitCount > std::numeric_limits<int64_t>::max() + used ? std::numeric_limits<int64_t>::max()
                                                                                  : recipe.limitCount - used;
    result = std::min(result, remaining);
  }
  if (use != CraftCountUse::Sort) result = std::min(result, in.maxCountCraft);
  return result;
}

// Empty text is a normal "no date" and is not logged. Text that fails to parse is logged with the
// recipe's index and then reads as no date too, so one bad row does not stop the others.
std::optional<DateTime> ParseCraftDate(std::string_view text, int64_t craftIdx) {
  if (text.empty()) return std::nullopt;
  try {
    return DateTime::SpecifyKind(DateTime::ParseExact(text), runtime::DateTimeKind::Utc);
  } catch (const runtime::Exception&) {
    MyDebug::LogErrorFormat("CraftTable {0}: date \"{1}\" is not a date", {craftIdx, std::string(text)});
    return std::nullopt;
  }
}

CraftRecipe CraftRecipeFrom(const tbl::cCraftTable_Record& r) {
  CraftRecipe c;
  c.craftIdx = r.CRAFT_INDEX;
  c.priceType = r.CRAFT_PRICE_TYPE;
  c.priceValue = r.CRAFT_PRICE_VALUE;
  // Each line fills a slot by position: first index, second index, refine step, amount.
  c.slots = {{
      {r.MATERIAL_INDEX_01_01, r.MATERIAL_INDEX_01_02, r.REIN_STEP_01, r.MATERIAL_VALUE_01},
      {r.MATERIAL_INDEX_02_01, r.MATERIAL_INDEX_02_02, r.REIN_STEP_02, r.MATERIAL_VALUE_02},
      {r.MATERIAL_INDEX_03_01, r.MATERIAL_INDEX_03_02, r.REIN_STEP_03, r.MATERIAL_VALUE_03},
      {r.MATERIAL_INDEX_04_01, r.MATERIAL_INDEX_04_02, r.REIN_STEP_04, r.MATERIAL_VALUE_04},
      {r.MATERIAL_INDEX_05_01, r.MATERIAL_INDEX_05_02, r.REIN_STEP_05, r.MATERIAL_VALUE_05},
      {r.MATERIAL_INDEX_06_01, r.MATERIAL_INDEX_06_02, r.REIN_STEP_06, r.MATERIAL_VALUE_06},
      {r.MATERIAL_INDEX_07_01, r.MATERIAL_INDEX_07_02, r.REIN_STEP_07, r.MATERIAL_VALUE_07},
  }};
  c.open = ParseCraftDate(r.DATE_OPEN.view(), r.CRAFT_INDEX);
  c.close = ParseCraftDate(r.DATE_CLOSE.view(), r.CRAFT_INDEX);
  c.resetType = r.CRAFT_LIMIT_RESET_TYPE;
  c.resetValue = r.CRAFT_LIMIT_RESET_VALUE;
  c.limitCount = r.CRAFT_LIMIT_COUNT;
  return c;
}

CraftResultRow CraftResultRowFrom(const tbl::cCraftResultTable_Record& r) {
  return {r.RESULT_TYPE, r.RESULT_RATE, r.ITEM_INDEX, r.RESULT_MIN, r.RESULT_MAX};
}

// Both ends are inclusive. One missing date is enough to lift the restriction, even if the other
// is set.
bool IsWithinDates(const CraftRecipe& recipe, DateTime now) {
  if (!recipe.open || !recipe.close) return true;
  return *recipe.open <= now && now <= *recipe.close;
}

namespace {

DateTime At(int32_t year, int32_t month, int32_t day, DateTime time) {
  return DateTime(year, month, day, time.Hour(), time.Minute(), time.Second(), time.Millisecond(),
                  runtime::DateTimeKind::Utc);
}

}  // namespace

// Gives the next reset moment in UTC. For TIME, DAY, MONTH and YEAR a stored moment still ahead of
// now is returned unchanged; otherwise a new one is built from now, with setTime supplying the
// time of day.
DateTime ResetTime(eCraftLimitResetType type, int32_t value, DateTime now, DateTime stored, DateTime setTime) {
  const bool storedAhead = stored > now;
  // Dates past 9999 read as "never resets" rather than throwing on the list.
  try {
    switch (type) {
      case eCraftLimitResetType::TIME: {
        if (storedAhead) return stored;
        const DateTime t(now.Year(), now.Month(), now.Day(), now.Hour(), setTime.Minute(), setTime.Second(),
                         setTime.Millisecond(), runtime::DateTimeKind::Utc);
        // Keeps the current hour and takes minutes and below from setTime: at 14:50 with a set
        // minute of 30 and value 2, the result is 16:30.
        return t.AddHours(value);
      }
      case eCraftLimitResetType::DAY: {
        if (storedAhead) return stored;
        const DateTime t = At(now.Year(), now.Month(), now.Day(), setTime);
        // With a set time of 05:00 and value 1, 03:00 gives today at 05:00 and 06:00 gives
        // tomorrow at 05:00.
        return t > now ? t : t.AddDays(value);
      }
      case eCraftLimitResetType::WEEK: {
        const DateTime t = At(now.Year(), now.Month(), now.Day(), setTime);
        // Sunday is day 0 and the reset day. On a Wednesday (3) with value 1, 7 - 3 = 4 days lead
        // to the coming Sunday; on a Sunday before the set hour the reset is still today. The
        // stored moment plays no part in this case.
        const int32_t d = static_cast<int32_t>(now.DayOfWeek());
        if (d == 0 && now.Hour() < setTime.Hour()) return t;
        return t.AddDays(7.0 * value - d);
      }
      case eCraftLimitResetType::MONTH: {
        if (storedAhead) return stored;
        // A day past the month's end resets on its last day.
        const int32_t day = std::clamp(value, 1, DateTime::DaysInMonth(now.Year(), now.Month()));
        const DateTime t = At(now.Year(), now.Month(), day, setTime);
        if (t > now) return t;
        const DateTime next = t.AddMonths(1);
        // The day is taken from value again, not from the shifted date: with value 31, a reset on
        // February 28 shifts to March 28, and this restores March 31.
        const int32_t nextDay = std::clamp(value, 1, DateTime::DaysInMonth(next.Year(), next.Month()));
        return At(next.Year(), next.Month(), nextDay, setTime);
      }
      case eCraftLimitResetType::YEAR: {
        if (storedAhead) return stored;
        const DateTime t = At(now.Year(), 1, 1, setTime);
        return t > now ? t : t.AddYears(value);
      }
      default:
        MyDebug::LogErrorFormat("GetResetTime Not Found Type : {0}", {static_cast<int32_t>(type)});
        return DateTime::MaxValue();
    }
  } catch (const runtime::Exception&) {
    return DateTime::MaxValue();
  }
}

// Lines run from GREAT to FAIL whatever the order of the rows, each ending in a newline. A rate of
// 250000 shows as 25%. The names are looked up by the enum's numeric value, so they must be in
// that order.
std::string OddsText(std::span<const CraftResultRow> rows, const std::array<std::string, 3>& names) {
  std::string out;
  for (const auto type : {eCraftResultType::GREAT, eCraftResultType::SUCCESS, eCraftResultType::FAIL}) {
    for (const auto& row : rows) {
      if (row.type != type) continue;
      const float rate = static_cast<float>(row.rate) * 0.0001f;
      out += runtime::Format("{0} : {1}%\n", {names[static_cast<size_t>(type)], rate});
    }
  }
  return out;
}

std::string ResultCountText(const CraftResultRow& row, bool equipment) {
  if (equipment) return {};
  if (row.min == row.max) return runtime::Format("{0}", {row.min});
  return runtime::Format("{0} ~ {1}", {row.min, row.max});
}

// Counting stops at the first slot without an index: slots 1, 2 and 4 filled give 2.
int32_t ShownMaterialRows(const CraftRecipe& recipe) {
  int32_t n = 0;
  for (const auto& slot : recipe.slots) {
    if (slot.index1 <= 0 && slot.index2 <= 0) break;
    ++n;
  }
  return n;
}

// Adjusts selected in place toward needed and returns how many candidates match, chosen or not.
// With three matches, nothing selected and 2 needed, the first two are added and 3 is returned.
// Dropping needed to 1 then removes the earlier of the two. Locked items and other steps are
// passed over, and candidate order decides who goes in or out.
int64_t ChooseEquipment(std::span<const HeldItem> candidates, int32_t step, int64_t needed,
                        std::vector<uint64_t>& selected) {
  int64_t count = 0;
  for (const auto& item : candidates) {
    if (item.locked || item.refine != step) continue;
    ++count;
    const auto at = std::find(selected.begin(), selected.end(), item.uid);
    const bool held = at != selected.end();
    if (static_cast<int64_t>(selected.size()) < needed && !held) {
      selected.push_back(item.uid);
    } else if (static_cast<int64_t>(selected.size()) > needed && held) {
      selected.erase(at);
    }
  }
  return count;
}

void SortCraftKeys(std::vector<CraftSortKey>& keys) {
  std::stable_sort(keys.begin(), keys.end(), [](const CraftSortKey& x, const CraftSortKey& y) {
    // Only whether a recipe can be made matters here: 50 possible crafts rank no higher than 1.
    const bool a = x.possible >= 1, b = y.possible >= 1;
    if (a != b) return a;
    if (x.grade != y.grade) return x.grade > y.grade;
    if (x.equip && y.equip && x.mainAbility != y.mainAbility) return x.mainAbility > y.mainAbility;
    return x.itemIndex < y.itemIndex;
  });
}

// A viewport of 500 with rows of 90 and spacing 10 holds 5. If the sizes give less than one row, 9
// is assumed, so callers get at least 1.
int32_t RowsPerView(float viewport, float rowHeight, float spacing) {
  const float step = rowHeight + spacing;
  const int32_t v = step > 0.0f ? runtime::FloatToInt32(viewport / step) : 0;
  return v < 1 ? 9 : v;
}

int32_t ScrollStartRow(int32_t p, int32_t n, int32_t perView) {
  // Near the end the start moves back so that row p stays in view: p = 18 of n = 20 with 5 per
  // view starts at 15, showing rows 15 to 19.
  if (n - p < perView && p > perView) return p - perView + 2;
  if (n < perView) return 0;
  return p;
}

// True means the mark is in the list afterwards, so an existing one succeeds even at the cap;
// false means the list is full.
bool AddBookmark(std::vector<int64_t>& marks, int64_t craftIdx, int32_t cap) {
  if (std::find(marks.begin(), marks.end(), craftIdx) != marks.end()) return true;
  if (static_cast<int64_t>(marks.size()) >= cap) return false;
  marks.push_back(craftIdx);
  return true;
}

void RemoveBookmark(std::vector<int64_t>& marks, int64_t craftIdx) {
  std::erase(marks, craftIdx);
}

// Order is ignored: the same marks rearranged do not count as a change.
bool BookmarksChanged(std::span<const int64_t> before, std::span<const int64_t> now) {
  if (before.size() != now.size()) return true;
  return std::any_of(now.begin(), now.end(),
                     [&](int64_t v) { return std::find(before.begin(), before.end(), v) == before.end(); });
}

// Keeps the first of repeated marks: 5, 7, 5 becomes "5,7". No marks give an empty text.
std::string BookmarkSaveText(std::span<const int64_t> marks) {
  std::string out;
  std::vector<int64_t> seen;
  for (const int64_t v : marks) {
    if (std::find(seen.begin(), seen.end(), v) != seen.end()) continue;
    seen.push_back(v);
    if (!out.empty()) out += ',';
    out += std::to_string(v);
  }
  return out;
}

// The first failing test decides, so the order sets which message wins: a full stack is reported
// ahead of a used-up limit, and lacking material ahead of an ended date. An absent limitUsed skips
// the limit test, and items with a maximum stack of 1 skip the stack test.
CraftRefusal CheckCraft(const CraftCheck& c) {
  if (!c.hasResultRow) return CraftRefusal::NoResultRow;
  if (!c.hasItemRow) return CraftRefusal::NoItemRow;
  if (c.maxStack > 1 && c.firstStack && *c.firstStack >= c.maxStack) return CraftRefusal::FullStack;
  if (!c.hasCraftRow) return CraftRefusal::NoCraftRow;
  if (c.limitUsed && *c.limitUsed >= c.limitCount) return CraftRefusal::CountLack;
  if (c.equipCount >= c.bagCapacity) return CraftRefusal::FullInven;
  if (!c.gaugeInteractable || c.gaugeValue < 1) return CraftRefusal::MaterialLack;
  if (!c.withinDates) return CraftRefusal::EndDate;
  return CraftRefusal::None;
}

std::string_view RefusalKey(CraftRefusal r) {
  switch (r) {
    case CraftRefusal::FullStack: return "ERRMSG_CRAFT_FULL_STACK";
    case CraftRefusal::CountLack: return "ERRMSG_CRAFT_COUNT_LACK";
    case CraftRefusal::FullInven: return "ERRMSG_CRAFT_FULL_INVEN";
    case CraftRefusal::MaterialLack: return "ERRMSG_CRAFT_MATERIAL_LACK";
    case CraftRefusal::EndDate: return "ERRMSG_CRAFT_END_DATE";
    // The missing-row refusals and None have no message key, so callers get an empty view.
    default: return {};
  }
}

// Draws one amount per craft and corrects it by what would remain. With min 1, max 3, n 3, total 6
// and draws 2, 1, 2: the first leaves 4, more than 1 * 3, so it becomes 3; the second leaves 2 and
// stands; the third takes the last 2. A draw leaving less than min for each later craft is lowered
// to min.
void SpreadAmounts(eCraftResultType type, int64_t n, int64_t total, int64_t min, int64_t max,
                   const std::function<float(float, float)>& draw, std::vector<CraftRow>& rows) {
  for (int64_t k = n; k >= 1; --k) {
    const int64_t r =
        runtime::FloatToInt64(draw(static_cast<float>(min), static_cast<float>(runtime::WrapAdd(max, int64_t{1}))));
    const int64_t rest = runtime::WrapSub(total, r);
    int64_t amount = r;
    if (rest > runtime::WrapMul(min, k)) amount = max;
    else if (rest < runtime::WrapMul(min, k - 1)) amount = min;
    total = runtime::WrapSub(total, amount);
    rows.push_back({type, amount});
  }
}

CraftRewardRows BuildRewardRows(std::span<const CraftOutcome> outcomes, int64_t asked,
                                const std::function<std::pair<int64_t, int64_t>(eCraftResultType)>& rangeOf,
                                const std::function<float(float, float)>& draw) {
  CraftRewardRows out;
  int64_t room = std::max<int64_t>(asked, 0);
  for (const auto& o : outcomes) {
    eCraftResultType type;
    int64_t* total = nullptr;
    switch (o.netResult) {
      case 1: type = eCraftResultType::FAIL, total = &out.fail; break;
      case 2: type = eCraftResultType::SUCCESS, total = &out.success; break;
      case 3: type = eCraftResultType::GREAT, total = &out.great; break;
      default: continue;
    }
    *total = runtime::WrapAdd(*total, o.crafts);
    // The totals take the reported crafts in full, while the rows share the asked number: asked 5
    // with outcomes of 3 and 4 crafts gives 3 rows, then 2.
    const int64_t n = std::clamp<int64_t>(o.crafts, 0, room);
    room -= n;
    const auto [min, max] = rangeOf(type);
    SpreadAmounts(type, n, o.items, min, max, draw, out.rows);
  }
  return out;
}

}  // namespace VORN
