/*
 * Keeps its flags in one 32-bit word and turns an index into a single-bit mask. The index
 * operations ask IsOutIndexRange before shifting.
 */
#include "state/cIntFlag.h"

#include "framework/MyDebug.h"

namespace VORN {

cIntFlag::cIntFlag(int32_t count) {
  // Bit 30 is the highest that leaves the signed word non-negative, so 31 becomes 30.
  if (count >= 31) {
    MyDebug::LogError("index_의 값은 30 이상 넘을 수 없습니다.");
    count = 30;
  }
  totalCnt = count < 0 ? 0 : count;
}

bool cIntFlag::IsOutIndexRange(int32_t index) const {
  // A negative index would shift out of the word.
  if (index > totalCnt || index < 0) {
    MyDebug::LogErrorFormat("index_의 값이 {0} 이상 넘을 수 없습니다.", {totalCnt});
    return true;
  }
  return false;
}

bool cIntFlag::HasFlag(int32_t index) const {
  if (IsOutIndexRange(index)) return false;
  return (data & Bit(index)) != 0;
}

void cIntFlag::Set(int32_t index) {
  // Replaces the whole word: with data 5, Set(1) leaves 2, while AddSet(1) leaves 7.
  if (!IsOutIndexRange(index)) data = Bit(index);
}

void cIntFlag::AddSet(int32_t index) {
  if (!IsOutIndexRange(index)) data |= Bit(index);
}

void cIntFlag::SubSet(int32_t index) {
  if (!IsOutIndexRange(index)) data &= ~Bit(index);
}

void cIntFlag::SubSet(eFlagType mask) {
  const int32_t m = static_cast<int32_t>(mask);
  if ((data & m) == m) data &= ~m;
}

bool cIntFlag::IsAllFlag() const {
  for (int32_t i = 0; i < totalCnt; ++i)
    if ((data & Bit(i)) == 0) return false;
  return true;
}

}  // namespace VORN
