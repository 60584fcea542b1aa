#pragma once

// The guild's previous battle, as the Past text of the guild battle view
// (sNetApiGuildBattleInfo) carries it: one JSON object {"win", "name",
// "list": [{"FamilyName", "position", "join", "kill", "point"}]}, read with the
// JSON reader's default rules (framework/JsonCore.h).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "messages/common/GuildRecords_records.h"

namespace VORN::NetPacket {

struct GuildBattlePastMember {
  std::optional<std::string> FamilyName;
  eNetGuildMemberPosition position = eNetGuildMemberPosition::NORMAL;
  bool join = false;  // took part
  int32_t kill = 0;
  int32_t point = 0;
};

struct GuildBattlePast {
  bool win = false;
  std::optional<std::string> name;  // the opposing guild
  std::vector<GuildBattlePastMember> list;
};

// Longer texts are refused unread; a guild's whole list is far shorter.
inline constexpr size_t kMaxGuildBattlePastBytes = 256 * 1024;

// The previous battle, or nullopt for none: the text absent, exactly "{}",
// blank or "null". Null entries of the list are left out.
// A text that the reader rejects (not JSON, not an object, a value that does
// not fit its field, nested too deep, too long) is also none, with a log line;
// nothing throws.
std::optional<GuildBattlePast> ReadGuildBattlePast(const std::optional<std::string>& past);

}  // namespace VORN::NetPacket
