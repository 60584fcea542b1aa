#pragma once

// The ItemJson text of auction listings, history rows and the withdraw
// reply: one JSON object whose "enchants" and "minors" are arrays of
// {"type": ability type, "value": amount}. A member is read from its text,
// as the client always did: a string holding the same digits (or the same
// array text) reads like the number (or the array), and 7.0 reads as 7.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "messages/common/NetList.h"
#include "messages/common/Records_records.h"

namespace VORN::NetPacket {

// Longer texts are refused unread; an item's lines are far shorter.
inline constexpr size_t kMaxItemJsonBytes = 64 * 1024;

struct ItemJsonAbility {
  eNetAbilityType type{};
  int32_t value = 0;
  bool operator==(const ItemJsonAbility&) const = default;
};

// A listing or history row's ability lines: the "enchants" values summed per
// type (wrapping as 32-bit integers), in order of each type's first line.
// "minors" is not read. An absent or empty text gives none.
std::vector<ItemJsonAbility> ReadItemJsonEnchantSums(std::string_view itemJson);
// The same into the caller's list, whose storage a page of rows reuses.
void ReadItemJsonEnchantSums(std::string_view itemJson, std::vector<ItemJsonAbility>& sums);

// The lines of an item returned by a withdrawal: "enchants" and "minors" in
// order, a repeated type replacing its earlier value.
struct ItemJsonAbilities {
  NetList<std::shared_ptr<sNetItemAbilityT>> EnchantAbility;
  NetList<std::shared_ptr<sNetItemAbilityT>> MinorAbility;
};
ItemJsonAbilities ReadItemJsonAbilities(std::string_view itemJson);

// Both readers give no lines at all, with a log line, for a text not of that
// form: not a JSON object, a member or line of another shape, a type outside
// 16 bits, a value not a whole number in the 32-bit range, too long or nested
// too deep. Nothing throws.

}  // namespace VORN::NetPacket
