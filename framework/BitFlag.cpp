/*
 * Packs numbered flags into 32-bit words, where index / 32 picks the word and index % 32 the bit.
 * Single-flag methods check the index first, while the bulk methods work on whole words. Words are
 * stored signed but converted to unsigned for masking and shifting.
 */
#include "framework/BitFlag.h"

namespace Utility {

namespace {
// Zero and negative counts become 32 too.
int SizeRule(int count) { return count < 33 ? 32 : count; }
// Rounds up: 64 flags take 2 words, 65 take 3.
int WordCount(int count) { return count / BitFlag::per + (count % BitFlag::per != 0 ? 1 : 0); }
// The one is unsigned so that shifting it to bit 31 does not involve a sign bit.
uint32_t Mask(int index) { return uint32_t{1} << (index % BitFlag::per); }
}  // namespace

BitFlag::BitFlag(int count) : maxIndex_(SizeRule(count)) {
  flag_.assign(static_cast<size_t>(WordCount(maxIndex_)), 0);
}

BitFlag::BitFlag(std::span<const bool> setFlagList) : BitFlag(static_cast<int>(setFlagList.size())) {
  for (size_t i = 0; i < setFlagList.size(); ++i) SetFlag(static_cast<int>(i), setFlagList[i]);
}

void BitFlag::On(int index) {
  if (!InRange(index)) return;
  auto& word = flag_[static_cast<size_t>(index / per)];
  word = static_cast<int32_t>(static_cast<uint32_t>(word) | Mask(index));
}

void BitFlag::Off(int index) {
  if (!InRange(index)) return;
  auto& word = flag_[static_cast<size_t>(index / per)];
  word = static_cast<int32_t>(static_cast<uint32_t>(word) & ~Mask(index));
}

void BitFlag::SetFlag(int index, bool value) {
  if (value) {
    On(index);
  } else {
    Off(index);
  }
}

bool BitFlag::Is(int index) const {
  if (!InRange(index)) return false;
  return (static_cast<uint32_t>(flag_[static_cast<size_t>(index / per)]) & Mask(index)) != 0;
}

bool BitFlag::Reverse(int index) {
  if (!InRange(index)) return false;
  SetFlag(index, !Is(index));
  return Is(index);
}

void BitFlag::OnAll() {
  for (auto& word : flag_) word = -1;
}

void BitFlag::ResetAll() {
  for (auto& word : flag_) word = 0;
}

void BitFlag::SetValue(std::span<const int32_t> value) {
  // Stopping at the shorter length keeps both arrays within bounds.
  const size_t n = value.size() < flag_.size() ? value.size() : flag_.size();
  for (size_t i = 0; i < n; ++i) flag_[i] = value[i];
}

bool BitFlag::IsAll(std::span<const int32_t> value) const {
  if (value.size() != flag_.size()) return false;
  for (size_t i = 0; i < flag_.size(); ++i) {
    if (flag_[i] != value[i]) return false;
  }
  return true;
}

std::string BitFlag::ToString() const {
  std::string out;
  for (int32_t word : flag_) {
    const auto bits = static_cast<uint32_t>(word);
    if (bits == 0) {
      out += '0';
      continue;
    }
    // bits is not zero here, so the search for the highest set bit ends by 0. Flags 0 and 2 give
    // the word 5, top 2 and the text "101".
    int top = 31;
    while ((bits >> top) == 0) --top;
    for (int b = top; b >= 0; --b) out += ((bits >> b) & 1u) ? '1' : '0';
  }
  return out;
}

}  // namespace Utility
