#pragma once

// The characters of an arena deck snapshot: the basic buffer lists them and
// the extended buffer holds, at the same positions, their appearance, skills,
// equipment and stats.

#include <memory>
#include <vector>

#include "messages/common/ArenaDeckRecords_records.h"

namespace VORN::NetPacket {

// The extended record of each basic character, by position. Both lists are
// another player's data: where the extended list is shorter, each missing
// entry is an empty position (null), reported with one log line; entries
// beyond the basic list are not read.
std::vector<std::shared_ptr<sNetArenaCharacterExtInfoT>> ExtInfoByPosition(const sNetArenaDeckBasicInfoT& basic,
                                                                           const sNetArenaDeckExtInfoT& ext);

}  // namespace VORN::NetPacket
