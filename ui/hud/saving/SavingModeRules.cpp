/*
 * Computes the volume, clock text, pick-up totals and swipe test for the power-saving screen,
 * keeping no state beyond the dictionary the caller passes in.
 */
#include "ui/hud/saving/SavingModeRules.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace VORN::saving {

float MasterVolumeDecibel(int32_t sliderPercent, bool muted) {
  if (muted || sliderPercent <= 0) return kSilenceDecibel;
  // 100 gives 0 dB, 50 about -6 dB and 1 gives -40 dB; 0 has already returned above, as its
  // logarithm is minus infinity.
  return 20.0f * std::log10(static_cast<float>(sliderPercent) * 0.01f);
}

std::string OpenTimeText(int64_t seconds) {
  if (seconds < 0) seconds = 0;
  char text[40];
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
  return text;
}

void AddPickedItem(runtime::Dictionary<int64_t, int32_t>& items, int64_t itemIndex, int64_t count) {
  constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
  constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
  if (int32_t* held = items.Find(itemIndex)) {
    // Clamping count first keeps the 64-bit sum itself from overflowing: holding 5 and gaining
    // 2^40 ends at 2147483647.
    const int64_t sum = static_cast<int64_t>(*held) + (count > kMax ? kMax : count < kMin ? kMin : count);
    *held = static_cast<int32_t>(sum > kMax ? kMax : sum < kMin ? kMin : sum);
    return;
  }
  items.Add(itemIndex, static_cast<int32_t>(count > kMax ? kMax : count < kMin ? kMin : count));
}

bool IsUnlockSwipe(float horizontalDelta) { return std::fabs(horizontalDelta) > kUnlockSwipePixels; }

}  // namespace VORN::saving
