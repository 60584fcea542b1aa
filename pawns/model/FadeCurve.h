#pragma once
// The fade curves of the UI settings, read by linear interpolation between
// their keys and held flat beyond the first and last.
#include "shell/UISettings.h"

namespace VORN {

inline float EvaluateFadeCurve(const sUICurve& curve, float t) {
  const auto& keys = curve.keys;
  if (keys.empty()) return 0.0f;
  if (t <= keys.front().first) return keys.front().second;
  for (size_t i = 1; i < keys.size(); ++i) {
    const auto& [t1, v1] = keys[i];
    if (t <= t1) {
      const auto& [t0, v0] = keys[i - 1];
      const float span = t1 - t0;
      return span <= 0.0f ? v1 : v0 + (v1 - v0) * ((t - t0) / span);
    }
  }
  return keys.back().second;
}

}  // namespace VORN
