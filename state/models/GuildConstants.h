#pragma once
// The guild settings of the guild basic table, one row per name with the
// way its value reads. The model and every guild screen read them here: a
// name missing from the loaded table, or a value that does not read as its
// row says, is logged once and answers nothing, and the caller refuses as
// it would without the setting.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "messages/common/GuildRecords_generated.h"
#include "runtime/TimeSpan.h"

namespace VORN {

enum class eGuildValueRead : uint8_t {
  Int32,
  Int64,
  Text,
  LowerText,   // lower-cased by the reader
  Position,    // a member name of eNetGuildMemberPosition
  TimeOfDay,   // a date-time text of which the hour, minute and second count
};

enum class eGuildConst : uint8_t {
  CREATE_GUILD_REQUIRE_FAMILY_LEVEL,
  CREATE_GUILD_REQUIRE_VIS,
  GUILD_ACHIEVEMENT_COMPLETE_REQUIRE_COUNT,
  GUILD_AHCIEVEMENT_COMPLETE_REWARD,
  GUILD_AHCIEVEMENT_COMPLETE_REWARD_COUNT,
  GUILD_ANNOUNCEMENT_LIMIT_COUNT,
  GUILD_ANTAGONISTIC_LIST_MAX_COUNT,
  GUILD_ANTAGONISTIC_PROCLAMATION_REQUIRE_COINT,
  GUILD_ANTAGONISTIC_PROCLAMATION_REQUIRE_INDEX,
  GUILD_ANTAGONISTIC_REQUIRE_GUILD_LEVEL,
  GUILD_ATTEND_RESET_TIME,
  GUILD_CHANGE_NAME_REQUIRE_CURRENCY_TYPE,
  GUILD_CHANGE_NAME_REQUIRE_CURRENCY_VALUE,
  GUILD_CONTENTS_REUSE_LIMIT_TIME,
  GUILD_CRAFT_GAIN_POINT_MAX,
  GUILD_CRAFT_REQUIRE_REGIST_POSITION,
  GUILD_DIPLOMACY_REQUIRE_GUILD_LEVEL,
  GUILD_DONATION_LIMIT_COUNT,
  GUILD_DONATION_REQUIRE_FESO,
  GUILD_DONATION_REQUIRE_VIS,
  GUILD_DUNGEON_CLEAR_MAX_COUNT,
  GUILD_DUNGEON_OPEN_GUILD_LEVEL,
  GUILD_DUNGEON_REQUIRE_OPEN_POSITION,
  GUILD_DUNGEON_RESURRECT_TIME,
  GUILD_FRIENDLY_LIST_MAX_COUNT,
  GUILD_LIMIT_LEVEL,
  GUILD_LIMIT_SUBLEADER_COUNT,
  GUILD_LIST_LIMIT_COUNT,
  GUILD_LIST_MAX_COUNT,
  GUILD_MEMO_MAX_COUNT,
  GUILD_NORMAL_DONATION_REWARD_EXP,
  GUILD_NORMAL_DONATION_REWARD_POINT,
  GUILD_PAID_DONATION_REWARD_EXP,
  GUILD_PAID_DONATION_REWARD_POINT,
  GUILD_RANK_LIMIT_COUNT,
  GUILD_REJOIN_TIME,
  GUILD_TRADE_ADD_COUNT,
  GUILD_TRADE_COUNT,
  GUILD_TRADE_COUNT_FESO,
  GUILD_TRADE_SHIP_REWARD_GET_TIME,
  GUILD_TRADE_SHIP_START_TIME,
};

struct GuildConstRow {
  eGuildConst id;
  std::string_view name;
  eGuildValueRead read;
};

namespace GuildConst {

std::span<const GuildConstRow> Rows();
const GuildConstRow& Row(eGuildConst id);

// True when the loaded table has the setting (no log).
bool Has(eGuildConst id);
// The number of an Int32 or Int64 row, range-checked by its read.
std::optional<int64_t> Number(eGuildConst id);
// A number row read with a fallback for a missing or unreadable value.
int64_t NumberOr(eGuildConst id, int64_t fallback);
// The text of a Text or LowerText row.
std::optional<std::string> Text(eGuildConst id);
// A Position row: whether `position` stands at least as high as the named
// one. A missing row or a name that is no member allows nobody.
bool Admits(eGuildConst id, eNetGuildMemberPosition position);
// A TimeOfDay row: hour, minute and second since midnight.
std::optional<runtime::TimeSpan> TimeOfDay(eGuildConst id);

// Forgets which settings were logged as missing (tests).
void ResetLog();

}  // namespace GuildConst

}  // namespace VORN
