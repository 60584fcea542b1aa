#pragma once
// A fixed-size set of numbered flags kept in 32-bit words, the form in which
// the server sends progress (quests, tutorial steps, fired triggers).
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Utility {

class BitFlag {
 public:
  // Flags per word.
  static constexpr int per = 32;

  // A count below 33 becomes 32, so a set always holds at least one word.
  explicit BitFlag(int count = 32);
  explicit BitFlag(std::span<const bool> setFlagList);
  BitFlag(std::initializer_list<bool> setFlagList)
      : BitFlag(std::span<const bool>(setFlagList.begin(), setFlagList.size())) {}

  int MaxIndex() const { return maxIndex_; }

  // Indexes outside 0..MaxIndex()-1 are ignored (Is and Reverse answer false).
  void On(int index);
  void Off(int index);
  void SetFlag(int index, bool value);
  bool Is(int index) const;
  bool Reverse(int index);

  // Whole-word operations include the unaddressable top bits of the last word.
  void OnAll();
  void ResetAll();
  // Copies the words both arrays have; the rest stay as they are.
  void SetValue(std::span<const int32_t> value);
  // The words themselves, not a copy.
  std::vector<int32_t>& GetValue() { return flag_; }
  const std::vector<int32_t>& GetValue() const { return flag_; }
  // Same word count and every word equal.
  bool IsAll(std::span<const int32_t> value) const;

  // Each word in base 2 without leading zeros (negative words in two's
  // complement), word 0 first, no separators.
  std::string ToString() const;

 private:
  bool InRange(int index) const { return index >= 0 && index < maxIndex_; }

  std::vector<int32_t> flag_;
  int maxIndex_ = 0;
};

}  // namespace Utility
