#pragma once
// A bit set of a declared size, at most 30 flags: the collection book's slot
// and tab flags. The index equal to the count is still accepted (so a set of
// n flags reads and writes bits 0..n), as the book's screens expect.
#include <cstdint>

namespace VORN {

class cIntFlag {
 public:
  // Bit i stands for flag i.
  enum class eFlagType : int32_t {
    Idx_0 = 1,
    Idx_1 = 2,
    Idx_30 = 1073741824,
  };

  explicit cIntFlag(int32_t count);
  int32_t TotalCnt() const { return totalCnt; }
  int32_t Data() const { return data; }

  // Past the count (or negative): logged, and the index operations ignore it.
  bool IsOutIndexRange(int32_t index) const;
  bool HasFlag(int32_t index) const;
  bool HasFlag(eFlagType mask) const { return (data & static_cast<int32_t>(mask)) == static_cast<int32_t>(mask); }
  void Set(int32_t index);
  void Set(eFlagType mask) { data = static_cast<int32_t>(mask); }
  void AddSet(int32_t index);
  void AddSet(eFlagType mask) { data |= static_cast<int32_t>(mask); }
  void SubSet(int32_t index);
  // Clears the mask only when every bit of it is set.
  void SubSet(eFlagType mask);
  // Bits 0 to count - 1 all set (true for a count of 0).
  bool IsAllFlag() const;
  void ClearAll() { data = 0; }

 private:
  static int32_t Bit(int32_t index) { return static_cast<int32_t>(uint32_t{1} << index); }
  int32_t totalCnt = 0;
  int32_t data = 0;
};

}  // namespace VORN
