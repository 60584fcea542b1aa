#pragma once
// The power-saving screen's arithmetic, apart from its widgets.
#include <cstdint>
#include <string>

#include "runtime/Dictionary.h"

namespace VORN::saving {

inline constexpr float kSilenceDecibel = -80.0f;
// A drag must move further than this in one event to unlock.
inline constexpr float kUnlockSwipePixels = 30.0f;

// The master slider (per cent) back as decibels; 0, less, or mute is silence.
float MasterVolumeDecibel(int32_t sliderPercent, bool muted);
// "hh:mm:ss", hours not wrapped; a negative count reads as 0.
std::string OpenTimeText(int64_t seconds);
// Items in order of first pick-up; the sum saturates instead of wrapping.
void AddPickedItem(runtime::Dictionary<int64_t, int32_t>& items, int64_t itemIndex, int64_t count);
bool IsUnlockSwipe(float horizontalDelta);

}  // namespace VORN::saving
