#pragma once

// Field values of the auction list requests that the client builds from
// its filters.

#include <cstdint>
#include <optional>
#include <string>

namespace VORN {

// The buy screen's grade filter, a bit set.
enum class eGradeFilterType : int32_t {
  NONE = 0,
  NORMAL = 2,
  MAGIC = 4,
  RARE = 8,
  EPIC = 16,
  LEGENDARY = 32,
  MYTHIC = 64,
  ALL = 2147483647,
};

}  // namespace VORN

namespace VORN::NetPacket {

// ItemGradeList: the number (0 NONE, 1 NORMAL ... 7 ALL, in ascending order
// of value) of every member but NONE whose bits are all set in the filter,
// joined by ","; "" for none. The filter of all grades gives "1,2,3,4,5,6,7".
std::string GradeListText(int32_t filter);

// ItemRefine: the minimum in the low four bits and the maximum in the high
// four, as the signed field (0 to 10 gives -96); nullopt when a level does
// not fit four bits.
std::optional<int8_t> RefineRangeByte(int minRefine, int maxRefine);

}  // namespace VORN::NetPacket
