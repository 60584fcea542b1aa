#include "messages/common/ItemFlags.h"

#include "messages/common/Enums_generated.h"

namespace VORN::NetPacket {

bool IsEventRowRewarded(int64_t dayBitValue, int64_t row) {
  if (dayBitValue <= 0 || row < 1 || row > 63) return false;
  return (static_cast<uint64_t>(dayBitValue) >> (row - 1) & 1u) != 0;
}

bool IsBattlePassStepClaimed(uint32_t rewardBit, int64_t step) {
  if (step < 1 || step > 32) return false;
  return (rewardBit >> (step - 1) & 1u) != 0;
}

std::optional<int> AutoExtractEquipPosition(eNetEquipType kind) {
  const int k = static_cast<int>(kind);
  if (k < static_cast<int>(eNetEquipType::WEAPON) || k > static_cast<int>(eNetEquipType::SHOES)) return std::nullopt;
  return k - 1;
}

std::optional<int> AutoExtractGradePosition(int grade) {
  if (grade < 1 || grade > 3) return std::nullopt;
  return grade + 8;
}

uint32_t AutoExtractOptionBits(const NetList<bool>& options) {
  uint32_t bits = 0;
  const size_t n = options.size() < kAutoExtractOptionCount ? options.size() : kAutoExtractOptionCount;
  for (size_t p = 0; p < n; ++p) {
    if (options[p]) bits |= 1u << (p + 1);
  }
  return bits;
}

NetList<bool> AutoExtractOptions(uint32_t bits) {
  NetList<bool> options;
  options.reserve(kAutoExtractOptionCount);
  for (int p = 0; p < kAutoExtractOptionCount; ++p) options.push_back((bits >> (p + 1) & 1u) != 0);
  return options;
}

}  // namespace VORN::NetPacket
