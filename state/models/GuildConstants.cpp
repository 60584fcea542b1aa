/*
 * Reads guild settings from the guild basic table and hands them out as numbers, text, times of
 * day or position checks. A fixed list ties each setting's id to its table key and to the way its
 * value is read. An accessor finds the list row, has GuildConstValue check the kind of read and
 * fetch the value, then converts it. Values are not kept between calls. Trouble comes back as an
 * empty optional or false, and a shared set of what was already logged keeps repeated calls quiet
 * until ResetLog.
 */
#include "state/models/GuildConstants.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <set>
#include <string_view>

#include "framework/MyDebug.h"
#include "runtime/Convert.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cGuildBasicTable.h"

namespace VORN {

namespace {

using GcRead = eGuildValueRead;
using GcId = eGuildConst;

// The enumerator's own spelling becomes the table key, so the two cannot drift apart. Renaming an
// enumerator therefore changes which table row is looked up.
#define VORN_GUILD_CONST(name, read) GuildConstRow{GcId::name, #name, GcRead::read}
constexpr std::array kGuildConstRows{
    VORN_GUILD_CONST(CREATE_GUILD_REQUIRE_FAMILY_LEVEL, Int32),
    VORN_GUILD_CONST(CREATE_GUILD_REQUIRE_VIS, Int64),
    VORN_GUILD_CONST(GUILD_ACHIEVEMENT_COMPLETE_REQUIRE_COUNT, Int64),
    VORN_GUILD_CONST(GUILD_AHCIEVEMENT_COMPLETE_REWARD, Int64),
    VORN_GUILD_CONST(GUILD_AHCIEVEMENT_COMPLETE_REWARD_COUNT, Int32),
    VORN_GUILD_CONST(GUILD_ANNOUNCEMENT_LIMIT_COUNT, Int32),
    VORN_GUILD_CONST(GUILD_ANTAGONISTIC_LIST_MAX_COUNT, Int32),
    VORN_GUILD_CONST(GUILD_ANTAGONISTIC_PROCLAMATION_REQUIRE_COINT, Int32),
    VORN_GUILD_CONST(GUILD_ANTAGONISTIC_PROCLAMATION_REQUIRE_INDEX, Int64),
    VORN_GUILD_CONST(GUILD_ANTAGONISTIC_REQUIRE_GUILD_LEVEL, Int32),
    VORN_GUILD_CONST(GUILD_ATTEND_RESET_TIME, TimeOfDay),
    VORN_GUILD_CONST(GUILD_CHANGE_NAME_REQUIRE_CURRENCY_TYPE, LowerText),
    VORN_GUILD_CONST(GUILD_CHANGE_NAME_REQUIRE_CURRENCY_VALUE, Int64),
    VORN_GUILD_CONST(GUILD_CONTENTS_REUSE_LIMIT_TIME, Int64),
    VORN_GUILD_CONST(GUILD_CRAFT_GAIN_POINT_MAX, Int64),
    VORN_GUILD_CONST(GUILD_CRAFT_REQUIRE_REGIST_POSITION, Position),
    VORN_GUILD_CONST(GUILD_DIPLOMACY_REQUIRE_GUILD_LEVEL, Int32),
    VORN_GUILD_CONST(GUILD_DONATION_LIMIT_COUNT, Int32),
    VORN_GUILD_CONST(GUILD_DONATION_REQUIRE_FESO, Int64),
    VORN_GUILD_CONST(GUILD_DONATION_REQUIRE_VIS, Int64),
    VORN_GUILD_CONST(GUILD_DUNGEON_CLEAR_MAX_COUNT, Int32),
    VORN_GUILD_CONST(GUILD_DUNGEON_OPEN_GUILD_LEVEL, Int32),
    VORN_GUILD_CONST(GUILD_DUNGEON_REQUIRE_OPEN_POSITION, Position),
    VORN_GUILD_CONST(GUILD_DUNGEON_RESURRECT_TIME, Int64),
    VORN_GUILD_CONST(GUILD_FRIENDLY_LIST_MAX_COUNT, Int32),
    VORN_GUILD_CONST(GUILD_LIMIT_LEVEL, Int32),
    VORN_GUILD_CONST(GUILD_LIMIT_SUBLEADER_COUNT, Int32),
    VORN_GUILD_CONST(GUILD_LIST_LIMIT_COUNT, Int32),
    VORN_GUILD_CONST(GUILD_LIST_MAX_COUNT, Int32),
    VORN_GUILD_CONST(GUILD_MEMO_MAX_COUNT, Int32),
    VORN_GUILD_CONST(GUILD_NORMAL_DONATION_REWARD_EXP, Int64),
    VORN_GUILD_CONST(GUILD_NORMAL_DONATION_REWARD_POINT, Int32),
    VORN_GUILD_CONST(GUILD_PAID_DONATION_REWARD_EXP, Int64),
    VORN_GUILD_CONST(GUILD_PAID_DONATION_REWARD_POINT, Int64),
    VORN_GUILD_CONST(GUILD_RANK_LIMIT_COUNT, Int64),
    VORN_GUILD_CONST(GUILD_REJOIN_TIME, Int64),
    VORN_GUILD_CONST(GUILD_TRADE_ADD_COUNT, Int32),
    VORN_GUILD_CONST(GUILD_TRADE_COUNT, Int32),
    VORN_GUILD_CONST(GUILD_TRADE_COUNT_FESO, Int32),
    VORN_GUILD_CONST(GUILD_TRADE_SHIP_REWARD_GET_TIME, Int64),
    VORN_GUILD_CONST(GUILD_TRADE_SHIP_START_TIME, Int64),
};
#undef VORN_GUILD_CONST

// Each setting's trouble is logged once per run, not on every redraw.
std::set<std::pair<GcId, int>>& GuildConstLogged() {
  // The number in each pair is the kind of trouble: 0 for a missing row, 1 for a value that cannot
  // be converted, 2 for a read of the wrong kind. Each kind is logged separately for a setting.
  static std::set<std::pair<GcId, int>> logged;
  return logged;
}
void GuildConstLogOnce(const GuildConstRow& row, int kind, const std::string& what) {
  if (GuildConstLogged().insert({row.id, kind}).second) MyDebug::LogError("GuildBasicTable " + std::string(row.name) + what);
}

// Returns the raw value, or null after logging. The read must match the row's, with two
// exceptions: a request for Int32 also accepts an Int64 row, and one for Text a LowerText row. The
// pointer leads into the table's record, so callers convert it at once and do not keep it.
const runtime::NrbfValue* GuildConstValue(const GuildConstRow& row, GcRead expected) {
  if (row.read != expected && !(expected == GcRead::Int32 && row.read == GcRead::Int64) &&
      !(expected == GcRead::Text && row.read == GcRead::LowerText)) {
    GuildConstLogOnce(row, 2, " is not read that way");
    return nullptr;
  }
  const auto record = detail::Row(TableManager::guildBasicTable(), cGuildBasicTable::Key(row.name));
  if (!record) {
    GuildConstLogOnce(row, 0, " is missing");
    return nullptr;
  }
  return &record->VALUE;
}

// "[date ]H:mm[:ss]": the time of the day is all that counts.
std::optional<runtime::TimeSpan> ParseGuildTimeOfDay(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  // Keeps what follows the last space or T. Trailing blanks must be gone by now, or the cut would
  // fall after them and leave nothing.
  if (const size_t space = text.find_last_of(" T"); space != std::string_view::npos) text.remove_prefix(space + 1);
  int parts[3] = {0, 0, 0};
  int count = 0;
  size_t i = 0;
  // Reads up to three groups of one or two digits. "5:30" gives 5, 30 and a count of 2, seconds
  // staying 0, and ends as 19800 seconds. "123:00" fails because a third digit stands where a
  // colon is expected.
  while (count < 3) {
    int digits = 0;
    int value = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && digits < 2) {
      value = value * 10 + (text[i] - '0');
      ++i;
      ++digits;
    }
    if (digits == 0) return std::nullopt;
    parts[count++] = value;
    if (i == text.size()) break;
    if (text[i] != ':') return std::nullopt;
    ++i;
  }
  // A lone "5" is refused for lack of minutes, and "24:00" because hours end at 23.
  if (i != text.size() || count < 2 || parts[0] > 23 || parts[1] > 59 || parts[2] > 59) return std::nullopt;
  return runtime::TimeSpan::FromSeconds(parts[0] * 3600.0 + parts[1] * 60.0 + parts[2]);
}

// "2", " 99 ", "+1", "-1": a signed decimal within 8 bits, spaces around it.
std::optional<int32_t> PositionNumber(std::string_view text) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  bool negative = false;
  // One sign at most: in "+-1" the second sign reaches the digit loop and fails, and a bare "-"
  // leaves nothing to read.
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  int32_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    // Checked after every digit, so value never exceeds 1289 and a long run of digits cannot
    // overflow. 128 has to pass here because -128 is valid; the range check below refuses it when
    // positive.
    if (value > 128) return std::nullopt;
  }
  if (negative) value = -value;
  if (value < -128 || value > 127) return std::nullopt;
  return value;
}

}  // namespace

namespace GuildConst {

std::span<const GuildConstRow> Rows() { return kGuildConstRows; }

// An id without a list row gets the first row, so the reference is valid in either case.
const GuildConstRow& Row(eGuildConst id) {
  const auto it = std::find_if(kGuildConstRows.begin(), kGuildConstRows.end(), [id](const GuildConstRow& r) { return r.id == id; });
  return it != kGuildConstRows.end() ? *it : kGuildConstRows.front();
}

// Tells whether the table has the row, not whether its value can be read, and logs nothing when it
// is absent.
bool Has(eGuildConst id) {
  return detail::Row(TableManager::guildBasicTable(), cGuildBasicTable::Key(Row(id).name)) != nullptr;
}

// Asks for Int32 because GuildConstValue then lets both integer kinds through; the conversion
// follows the row's own width. A conversion that throws is logged and ends as an empty optional.
std::optional<int64_t> Number(eGuildConst id) {
  const GuildConstRow& row = Row(id);
  const runtime::NrbfValue* value = GuildConstValue(row, GcRead::Int32);
  if (!value) return std::nullopt;
  try {
    return row.read == GcRead::Int32 ? int64_t{runtime::ToInt32(*value)} : runtime::ToInt64(*value);
  } catch (const std::exception& e) {
    GuildConstLogOnce(row, 1, std::string(" does not read as a number: ") + e.what());
    return std::nullopt;
  }
}

// The fallback stands in for a missing, wrongly typed or unreadable setting. A stored 0 is
// returned as 0.
int64_t NumberOr(eGuildConst id, int64_t fallback) { return Number(id).value_or(fallback); }

std::optional<std::string> Text(eGuildConst id) {
  const GuildConstRow& row = Row(id);
  const runtime::NrbfValue* value = GuildConstValue(row, GcRead::Text);
  if (!value) return std::nullopt;
  std::string text = runtime::ToText(*value);
  // The lambda takes unsigned char because tolower is undefined for negative values other than
  // EOF, which a plain char may hold.
  if (row.read == GcRead::LowerText)
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// The setting is a lowest rank: with a stored "2", positions numbered 2 and up pass and 1 does
// not. A missing or unreadable setting admits nobody.
bool Admits(eGuildConst id, eNetGuildMemberPosition position) {
  const GuildConstRow& row = Row(id);
  const runtime::NrbfValue* value = GuildConstValue(row, GcRead::Position);
  if (!value) return false;
  const std::string name = runtime::ToText(*value);
  // Names are tried first and must match exactly, case and spaces included. Only the numeric form
  // below tolerates spaces around it.
  for (const auto p : EnumValueseNetGuildMemberPosition())
    if (name == EnumNameeNetGuildMemberPosition(p)) return static_cast<int32_t>(position) >= static_cast<int32_t>(p);
  // A position may also be written as its number, one that names no
  // position included; the position is an 8-bit number.
  if (const auto number = PositionNumber(name)) return static_cast<int32_t>(position) >= *number;
  GuildConstLogOnce(row, 1, " names no position: " + name);
  return false;
}

// The result is the time elapsed since midnight; any date in the setting is dropped.
std::optional<runtime::TimeSpan> TimeOfDay(eGuildConst id) {
  const GuildConstRow& row = Row(id);
  const runtime::NrbfValue* value = GuildConstValue(row, GcRead::TimeOfDay);
  if (!value) return std::nullopt;
  const auto time = ParseGuildTimeOfDay(runtime::ToText(*value));
  if (!time) GuildConstLogOnce(row, 1, " is no time of the day");
  return time;
}

// Trouble that still stands is logged once more after this.
void ResetLog() { GuildConstLogged().clear(); }

}  // namespace GuildConst

}  // namespace VORN
