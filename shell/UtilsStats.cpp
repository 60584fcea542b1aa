// Stats, hero order, item names, reset moments, guild marks and rounding.
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "framework/MyDebug.h"
#include "runtime/Exceptions.h"
#include "shell/ClientStateServices.h"
#include "shell/ScoutShopIndex.h"
#include "shell/Utils.h"
#include "tables/TableGeneration.h"
#include "tables/TableManager.h"
#include "tables/TableQueries.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cShopBasicTable.h"
#include "tables/gen/cSkillAbilityTable.h"
#include "tables/gen/cSkillAbilityValueTable.h"
#include "tables/gen/cSkillLevelTable.h"
#include "tables/gen/cSystemValueTable.h"

namespace VORN {

// Turns table records and client state into values the shell uses: stat totals, a hero order,
// formatted item names, reset moments, packed guild marks and rounded vectors. Stat additions end
// in the integer overload of AddStat, which alone decides whether a type may enter the map. The
// reset functions work in UTC from one clock and mostly from the system reset time, and they treat
// a moment equal to now as already passed. The hero order reads the character table and, by sort
// type, the client state or the scout rows cached here, which are refilled when the table
// generation changes.
std::shared_ptr<tbl::cShopBasicTable_Record> ScoutShopRecord(int64_t characterIndex) {
  // Kept while no table has changed since it was filled.
  static uint64_t filledAt = ~uint64_t{0};
  static std::unordered_map<int64_t, std::shared_ptr<tbl::cShopBasicTable_Record>> rows;
  if (filledAt != Arvelin::TableGeneration()) {
    // Rows are shared pointers, so a record handed out earlier outlives this clear.
    rows.clear();
    if (const cShopBasicTable* t = TableManager::shopBasicTable(); t && t->Records())
      for (const auto& entry : *t->Records())
        if (entry.value && entry.value->SHOP_TYPE == eShopType::SEMI_GACHA) rows.try_emplace(entry.value->ITEM_INDEX, entry.value);
    // Set even when the shop table is absent, so the empty result stands until the generation
    // changes.
    filledAt = Arvelin::TableGeneration();
  }
  const auto it = rows.find(characterIndex);
  return it == rows.end() ? nullptr : it->second;
}

namespace {

using runtime::DateTime;
using runtime::DateTimeKind;
using runtime::TimeSpan;

// Needs only operator<, and avoids the overflow that a subtraction of large values could bring.
template <class T>
int Compare(T a, T b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

std::shared_ptr<tbl::cCharacterBasicTable_Record> CharacterRecord(int64_t index) {
  const cCharacterBasicTable* t = TableManager::characterBasicTable();
  cCharacterBasicTable::RecordPtr r;
  if (t) t->TryGetRecord(cCharacterBasicTable::Key(index), r);
  return r;
}

std::shared_ptr<tbl::cShopBasicTable_Record> ScoutRecord(int64_t characterIndex) { return ScoutShopRecord(characterIndex); }

std::string SystemText(std::string_view key) {
  const cSystemValueTable* t = TableManager::systemValueTable();
  return t ? t->TryGetString(key, std::string()) : std::string();
}

// Accepts hours and minutes with optional seconds, each of one or two digits, so "5:30" and
// "05:30:00" give the same span.
std::optional<TimeSpan> ReadTimeOfDayText(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  // Only the part after the last blank is read, so a date written before the time is ignored.
  if (const size_t blank = text.find_last_of(' '); blank != std::string_view::npos) text.remove_prefix(blank + 1);
  int parts[3] = {0, 0, 0};
  int count = 0;
  size_t i = 0;
  while (count < 3) {
    const size_t begin = i;
    int v = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9' && i - begin < 2) v = v * 10 + (text[i++] - '0');
    // A part without digits fails the whole text, as in "5:" or an empty string.
    if (i == begin) return std::nullopt;
    parts[count++] = v;
    // A colon after the third part is not consumed, so the leftover check below rejects "1:2:3:".
    // A third digit in a part, as in "123:00", stops the loop in the same way.
    if (i < text.size() && text[i] == ':' && count < 3) {
      ++i;
      continue;
    }
    break;
  }
  while (i < text.size() && text[i] == ' ') ++i;
  // A lone hour is not a time, and 24:00 is out of range: the last accepted moment is 23:59:59.
  if (i != text.size() || count < 2 || parts[0] > 23 || parts[1] > 59 || parts[2] > 59) return std::nullopt;
  return TimeSpan::FromTicks(parts[0] * TimeSpan::TicksPerHour + parts[1] * TimeSpan::TicksPerMinute +
                             parts[2] * TimeSpan::TicksPerSecond);
}

// What does not read as a time of day is midnight.
TimeSpan TimeOfDayOf(std::string_view text) { return ReadTimeOfDayText(text).value_or(TimeSpan::Zero()); }

DateTime Now() { return DateTime::SpecifyKind(DateTime::UtcNow(), DateTimeKind::Utc); }
DateTime TodayAt(TimeSpan timeOfDay) { return Now().Date() + timeOfDay; }
// This moment may already lie behind now. Callers compare it with Now() and step forward
// themselves.
DateTime TodayReset() { return TodayAt(TimeOfDayOf(SystemText("SYSTEM_RESET_TIME"))); }
// The largest date stands for "never resets", so a caller's "has it passed" test stays false
// without a special case.
DateTime NoReset() { return DateTime::SpecifyKind(DateTime::MaxValue(), DateTimeKind::Utc); }

// Day `day` of the month, or its last day when the month is shorter.
DateTime DayOfMonth(int32_t year, int32_t month, int32_t day, TimeSpan timeOfDay) {
  // Day 31 in a 30-day month becomes 30, and day 0 becomes 1. The year and month must already be
  // valid here.
  const int32_t clamped = std::clamp(day, 1, DateTime::DaysInMonth(year, month));
  if (clamped != day)
    MyDebug::Log(runtime::Format("SetResetTime : day {0} of {1}-{2} read as day {3}", {day, year, month, clamped}));
  day = clamped;
  return DateTime(year, month, day, DateTimeKind::Utc) + timeOfDay;
}

}  // namespace

// With a map holding only type 5, adding 3 to type 7 changes nothing when isEmptyCaseAdd_ is false
// and creates the entry 7 = 3 when it is true. Type 0 is ignored in both cases.
void Utils::AddStat(StatMap& dictionary_, bool isEmptyCaseAdd_, int32_t type_, float value_) {
  if (type_ == 0) return;
  if (float* total = dictionary_.Find(type_)) {
    *total += value_;
  } else if (isEmptyCaseAdd_) {
    dictionary_.Add(type_, value_);
  }
}

void Utils::AddStat(StatMap& dictionary_, bool isEmptyCaseAdd_, eNetAbilityType type_, float value_) {
  AddStat(dictionary_, isEmptyCaseAdd_, static_cast<int32_t>(type_), value_);
}

// Adds up to five ability values of one skill level. Slots that share an ability type sum into one
// entry, and a slot that does not resolve is skipped without stopping the rest.
void Utils::AddSkillStat(StatMap& dictionary_, bool isEmptyCaseAdd_, int64_t skillIndex_, int32_t skillLevel_) {
  const cSkillLevelTable* t = TableManager::skillLevelTable();
  cSkillLevelTable::RecordPtr r;
  if (!t || !t->TryGetRecord(skillIndex_, skillLevel_, r) || !r) return;
  for (const int64_t valueIndex : {r->SKILL_ABILITYVALUE_INDEX_01, r->SKILL_ABILITYVALUE_INDEX_02,
                                   r->SKILL_ABILITYVALUE_INDEX_03, r->SKILL_ABILITYVALUE_INDEX_04,
                                   r->SKILL_ABILITYVALUE_INDEX_05}) {
    eNetAbilityType type{};
    float value = 0;
    if (TableManager::Skill::TryGetAbilityTypeValue(valueIndex, type, value)) AddStat(dictionary_, isEmptyCaseAdd_, type, value);
  }
}

// Resolves in two steps: the index finds the value record, whose SKILL_ABILITY_INDEX finds the
// ability record that names the type. The amount comes from the first value column only.
void Utils::SetGuildAbilityStat(StatMap& dictionary_, bool isEmptyCaseAdd_, int64_t skillIdx_) {
  // Both records must exist: a table that lacks one adds nothing.
  const cSkillAbilityValueTable* values = TableManager::skillAbilityValueTable();
  const cSkillAbilityTable* abilities = TableManager::skillAbilityTable();
  cSkillAbilityValueTable::RecordPtr v;
  cSkillAbilityTable::RecordPtr a;
  if (!values || !abilities || !values->TryGetRecord(cSkillAbilityValueTable::Key(skillIdx_), v) || !v ||
      !abilities->TryGetRecord(cSkillAbilityTable::Key(v->SKILL_ABILITY_INDEX), a) || !a)
    return;
  AddStat(dictionary_, isEmptyCaseAdd_, a->ABILITY_TYPE, static_cast<float>(v->ABILITY_TYPE_VALUE_01));
}

// A negative result puts x first, a positive one y. The stages run from the sort type through the
// character type to the requested order, and the first difference decides. A null key compares
// equal to everything, so a list to be sorted should hold none.
int Utils::SortCharacterData(const CharacterSortKey* x_, const CharacterSortKey* y_, bool isCharNoneType_,
                             int orderType, bool ascending, bool IsUseCharacterSort, eCharacterSortType sortType_) {
  if (!x_ || !y_) return 0;
  const CharacterSortKey& x = *x_;
  const CharacterSortKey& y = *y_;
  ClientStateServices& state = ClientStateServices::Get();
  if (IsUseCharacterSort && x.characterIndex != y.characterIndex) {
    switch (sortType_) {
      case eCharacterSortType::NONE: {
        const bool xo = state.IsUserPawnDataFromIdx(x.characterIndex), yo = state.IsUserPawnDataFromIdx(y.characterIndex);
        if (xo != yo) return xo ? -1 : 1;
        break;
      }
      case eCharacterSortType::PVP: {
        const bool xd = state.IsArenaDeckChar(x.uid), yd = state.IsArenaDeckChar(y.uid);
        if (xd != yd) return xd ? -1 : 1;
        // Both are in the arena deck here, so the slot decides. Equal slots, or two heroes outside
        // the deck, fall through to the general order.
        if (xd) {
          const int c = Compare(state.ArenaDeckSlotIndex(x.uid), state.ArenaDeckSlotIndex(y.uid));
          if (c != 0) return c;
        }
        break;
      }
      case eCharacterSortType::GUILD_BATTLE: {
        int32_t xDeck = -1, xSlot = -1, yDeck = -1, ySlot = -1;
        const bool xi = state.TryFindGuildBattleDeck(x.uid, xDeck, xSlot);
        const bool yi = state.TryFindGuildBattleDeck(y.uid, yDeck, ySlot);
        // Deck before slot: deck 0 slot 4 comes ahead of deck 1 slot 0.
        if (xi && yi) return xDeck != yDeck ? Compare(xDeck, yDeck) : Compare(xSlot, ySlot);
        if (xi != yi) return xi ? -1 : 1;
        break;
      }
      case eCharacterSortType::SCOUT: {
        const auto xs = ScoutRecord(x.characterIndex), ys = ScoutRecord(y.characterIndex);
        if (xs && ys && xs->CATEGORY != ys->CATEGORY) return Compare(xs->CATEGORY, ys->CATEGORY);
        // This case always returns, so character type, orderType and ascending have no effect on
        // two different heroes in the scout order. A hero without a scout row is placed by index
        // alone.
        return Compare(x.characterIndex, y.characterIndex);
      }
    }
  }
  const auto xr = CharacterRecord(x.characterIndex), yr = CharacterRecord(y.characterIndex);
  if (!isCharNoneType_) {
    const int xt = xr ? static_cast<int>(xr->CHARACTER_TYPE) : 0, yt = yr ? static_cast<int>(yr->CHARACTER_TYPE) : 0;
    // The higher type comes first whatever `ascending` says: types 3 and 1 give 1 - 3 = -2, so x
    // leads. A missing record counts as type 0.
    if (xt != yt) return yt - xt;
  }
  // Equal power returns 0 with no further tie-break, and so does equal level below. Only the other
  // order types go on to job and index.
  if (orderType == 2) return ascending ? Compare(x.battlePower, y.battlePower) : Compare(y.battlePower, x.battlePower);
  if (orderType == 1) return ascending ? Compare(x.level, y.level) : Compare(y.level, x.level);
  const int xj = xr ? static_cast<int>(xr->JOB_TYPE) : 0, yj = yr ? static_cast<int>(yr->JOB_TYPE) : 0;
  if (xj != yj) return xj - yj;
  return Compare(x.characterIndex, y.characterIndex);
}

// A format passed in wins over the grade's own. Without either, "{0}" leaves the name plain.
std::string Utils::GetItemName(const tbl::cItemBasicTable_Record& itemTable, std::string_view strGradeColor) {
  std::string format(strGradeColor);
  if (format.empty()) {
    const std::string* byGrade = TableManager::gradeColorString().Find(itemTable.ITEM_GRADE_TYPE);
    format = byGrade ? *byGrade : "{0}";
  }
  std::string name = TableManager::GetLocalizeString(itemTable.ITEM_NAME_STRKEY);
  // Appended before formatting, so the bound mark sits inside the grade colour along with the
  // name.
  if (itemTable.BOUND_TYPE == eItemBoundType::BOUND) name += " " + TableManager::GetLocalizeString("ITEM_BOUND");
  return runtime::Format(format, {name});
}

std::optional<TimeSpan> Utils::ReadTimeOfDay(std::string_view text) { return ReadTimeOfDayText(text); }

// Differs from TodayReset in reporting an unreadable setting. Both then fall back to midnight.
TimeSpan Utils::SystemResetTimeOfDay() {
  const std::string text = SystemText("SYSTEM_RESET_TIME");
  if (const auto at = ReadTimeOfDayText(text)) return *at;
  MyDebug::LogError(runtime::Format("SYSTEM_RESET_TIME does not read as a time: {0}", {text}));
  return TimeSpan::Zero();
}

DateTime Utils::SetResetTime(eNetShopBuylimitResetType type_, std::string_view startTime_) {
  if (type_ != eNetShopBuylimitResetType::DAY) return NoReset();
  const DateTime at = TodayAt(TimeOfDayOf(startTime_));
  // With "05:00", a call at 04:00 gives today and a call at exactly 05:00 gives tomorrow.
  return at > Now() ? at : at.AddDays(1);
}

DateTime Utils::SetResetTime(eNetShopBuylimitResetType type_, int32_t value) {
  switch (type_) {
    case eNetShopBuylimitResetType::TIME:
      // Counted from the moment of the call, not aligned to the daily reset.
      return Now().AddHours(value);
    case eNetShopBuylimitResetType::DAY: {
      // The next reset counts as the first day, and values below 2 mean just that one. With a
      // reset at 05:00 and value 3, a call at 04:00 adds two days to today's reset and a call at
      // 06:00 adds three.
      const int32_t days = value < 2 ? 1 : value;
      const DateTime reset = TodayReset();
      return reset > Now() ? reset.AddDays(days - 1) : reset.AddDays(days);
    }
    case eNetShopBuylimitResetType::WEEK:
      return SetResetTime(ePeriodType::WEEKLY, value);
    case eNetShopBuylimitResetType::MONTH:
      return SetResetTime(ePeriodType::MONTHLY, value);
    case eNetShopBuylimitResetType::YEAR: {
      const DateTime reset = TodayReset();
      // The value holds month times 100 plus day: 1225 is month 12, day 25. The day is clamped
      // anew for each year, so 229 falls on the 28th outside leap years.
      const DateTime at = DayOfMonth(reset.Year(), value / 100, value % 100, reset.TimeOfDay());
      return at > Now() ? at : DayOfMonth(reset.Year() + 1, value / 100, value % 100, reset.TimeOfDay());
    }
    default:
      return NoReset();
  }
}

DateTime Utils::SetResetTime(ePeriodType type_, int32_t value) {
  const DateTime now = Now();
  const DateTime reset = TodayReset();
  switch (type_) {
    case ePeriodType::MONTHLY: {
      // The day of the month counts in the service's time zone; a day past
      // the end of a short month is its last day.
      const TimeSpan zone = TimeSpan::FromHours(TableManager::systemValueTable()
                                                    ? TableManager::systemValueTable()->TryGetInt32("SERVICE_TIME_ZONE", 0)
                                                    : 0);
      // Shifting first makes the calendar fields read as local ones: with a zone of 9, a 20:00 UTC
      // reset becomes 05:00 on the following day, perhaps in the next month.
      const DateTime shifted = reset + zone;
      DateTime at = DayOfMonth(shifted.Year(), shifted.Month(), value, shifted.TimeOfDay());
      if (!(at > now + zone)) {
        // Goes back to the first before adding a month, so a late day cannot disturb the step and
        // December rolls into January.
        const DateTime next = shifted.Date().AddDays(1 - shifted.Day()).AddMonths(1);
        // Uses the original value again, not the clamped day: 31 gives the 30th in April but the
        // 31st in May.
        at = DayOfMonth(next.Year(), next.Month(), value, shifted.TimeOfDay());
      }
      return at - zone;
    }
    case ePeriodType::WEEKLY: {
      const int today = static_cast<int>(now.DayOfWeek());
      // The remainder of a negative number is negative in C++, hence the added 7. From day 5 to
      // day 1: -4 + 7 = 3 days ahead. The weekday is the UTC one, unlike the monthly case.
      if (value != today) return reset.AddDays(((value - today) % 7 + 7) % 7);
      return reset > now ? reset : reset.AddDays(7);
    }
    default:
      return reset > now ? reset : reset.AddDays(1);
  }
}

// Moves a given moment on by one period without looking at the clock or the reset time.
DateTime Utils::SetResetTime(ePeriodType type_, DateTime dataTime_) {
  switch (type_) {
    case ePeriodType::WEEKLY:
      return dataTime_.AddDays(7);
    case ePeriodType::MONTHLY:
      return dataTime_.AddMonths(1);
    default:
      return dataTime_.AddDays(1);
  }
}

// Background and its colour share the low 15 bits, icon and its colour the bits above. The
// background sum must stay below 32768, and unpacking needs indices in hundreds with colours below
// 100. Icon 200, colour 3, background 100, colour 5 give 203 * 32768 + 105 = 6652009.
int32_t Utils::PackGuildMark(int32_t iconIdx, int32_t iconColorIdx, int32_t bgIdx, int32_t bgColorIdx) {
  const uint32_t bg = static_cast<uint32_t>(bgIdx) + static_cast<uint32_t>(bgColorIdx);
  const uint32_t icon = static_cast<uint32_t>(iconIdx) + static_cast<uint32_t>(iconColorIdx);
  return static_cast<int32_t>(bg | (icon << 15));
}

Utils::GuildMarkParts Utils::UnpackGuildMark(int32_t markIdx_) {
  if (markIdx_ < 1) {
    MyDebug::LogError(runtime::Format("Not Found Mark Index : {0}", {markIdx_}));
    return {};
  }
  const uint32_t index = static_cast<uint32_t>(markIdx_);
  const int32_t high = static_cast<int32_t>(index >> 15);
  const int32_t low = static_cast<int32_t>(index & 0x7FFF);
  // Reverses the packing: 6652009 splits into 203 and 105, then into 200, 3, 100 and 5.
  return {high - high % 100, high % 100, (low / 100) * 100, low % 100};
}

engine::Vector3 Utils::Round(const engine::Vector3& value, int32_t digits) {
  if (digits < 0 || digits > 15) throw runtime::ArgumentOutOfRangeException("digits must be 0 to 15");
  const double scale = std::pow(10.0, digits);
  auto round = [scale](float v) {
    const double d = static_cast<double>(v);
    // NaN and infinities pass through unchanged.
    if (!std::isfinite(d)) return v;
    const double scaled = d * scale;
    // Past 2^52 a double has no fraction left to round.
    if (std::fabs(scaled) >= 4503599627370496.0) return v;
    // In the default rounding mode ties go to the even neighbour: with 0 digits, 2.5 gives 2 and
    // 3.5 gives 4.
    return static_cast<float>(std::nearbyint(scaled) / scale);
  };
  return {round(value.x), round(value.y), round(value.z)};
}

}  // namespace VORN
