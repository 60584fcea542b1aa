/*
 * Builds two auction filter values: the grade list text and the packed refine range.
 */
#include "messages/common/AuctionFields.h"

#include <array>

namespace VORN::NetPacket {

std::string GradeListText(int32_t filter) {
  static constexpr std::array kMembers = {eGradeFilterType::NONE,   eGradeFilterType::NORMAL, eGradeFilterType::MAGIC,
                                          eGradeFilterType::RARE,   eGradeFilterType::EPIC,   eGradeFilterType::LEGENDARY,
                                          eGradeFilterType::MYTHIC, eGradeFilterType::ALL};
  std::string text;
  // Starts at 1 because NONE has no bits and would match every filter.
  for (size_t number = 1; number < kMembers.size(); ++number) {
    const auto bits = static_cast<int32_t>(kMembers[number]);
    // ALL needs all 31 bits: 126, the six grades together, gives "1,2,3,4,5,6" without the 7.
    if ((filter & bits) != bits) continue;
    if (!text.empty()) text += ',';
    text += std::to_string(number);
  }
  return text;
}

std::optional<int8_t> RefineRangeByte(int minRefine, int maxRefine) {
  if (minRefine < 0 || minRefine > 15 || maxRefine < 0 || maxRefine > 15) return std::nullopt;
  // The shift binds before the or: 3 to 15 gives 3 | 240 = 243, stored as -13.
  return static_cast<int8_t>(static_cast<uint8_t>(minRefine | maxRefine << 4));
}

}  // namespace VORN::NetPacket
