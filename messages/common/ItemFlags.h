#pragma once

// Bit sets of the item and event messages. Step and row numbers come from
// tables and servers: out of range they read as not set, never as a shift
// by a count the type cannot take.

#include <cstdint>
#include <optional>

#include "messages/common/NetList.h"

namespace VORN {
enum class eNetEquipType : int8_t;
}  // namespace VORN

namespace VORN::NetPacket {

// sNetEventInfo.DayBitValue: row k (1 to 63) rewarded when bit k-1 is set;
// a value of 0 or below marks no row.
bool IsEventRowRewarded(int64_t dayBitValue, int64_t row);

// sNetBattlePassBaseInfo.RewardBit: the reward of step n (1 to 32) claimed
// when bit n-1 is set.
bool IsBattlePassStepClaimed(uint32_t rewardBit, int64_t step);

// sNetAutoExtract.Options: 13 flags by position. The settings window keeps
// them as a bit set in which position p is the bit 2^(p+1).
inline constexpr int kAutoExtractOptionCount = 13;
inline constexpr int kAutoExtractCollectionPosition = 12;

// The position of an equipment kind's flag (WEAPON to SHOES: kind - 1);
// nullopt for a kind without one.
std::optional<int> AutoExtractEquipPosition(eNetEquipType kind);
// The position of an item grade's flag (NORMAL 1 to RARE 3: grade + 8);
// nullopt for a grade without one.
std::optional<int> AutoExtractGradePosition(int grade);

// Flags to the bit set; missing positions read as off, flags past the 13th
// are ignored.
uint32_t AutoExtractOptionBits(const NetList<bool>& options);
// The bit set to the 13 flags that are always sent; other bits are ignored.
NetList<bool> AutoExtractOptions(uint32_t bits);

}  // namespace VORN::NetPacket
