#include "ui/hud/control/BossHpRules.h"

#include <algorithm>

namespace VORN::bosshp {

sBarSplit Split(int64_t hp, int64_t cut) {
  if (cut <= 0 || hp <= cut) return {0, hp};
  // hp > cut > 0, so hp - 1 cannot wrap and count * cut <= hp - 1.
  const int64_t count = (hp - 1) / cut;
  return {count, hp - count * cut};
}

int32_t FrontIndex(int64_t count) { return static_cast<int32_t>(count % 2 == 0 ? 0 : 1); }

int64_t BarSize(int64_t cut, int64_t maxHp) { return std::max<int64_t>(0, cut > 0 ? std::min(cut, maxHp) : maxHp); }

int32_t StepColour(int64_t step) {
  const int64_t r = step % 6;
  return static_cast<int32_t>(r < 0 ? r + 6 : r);
}

}  // namespace VORN::bosshp
