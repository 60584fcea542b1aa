#pragma once
// The boss bar's stack: how many full bars stand behind the front one, what
// the front one holds, which of the two bars is in front and its colour step.
#include <cstdint>

namespace VORN::bosshp {

struct sBarSplit {
  int64_t count = 0;      // full bars behind the front one
  int64_t remainder = 0;  // what the front bar holds
};

// A cut line of 0 or less (the system value missing) is one bar holding all;
// otherwise the front bar holds 1..cut of a living monster, in constant time.
sBarSplit Split(int64_t hp, int64_t cut);
// Bar 0 or 1: the count modulo 2 (a count is never negative).
int32_t FrontIndex(int64_t count);
// The bars' size: the cut line, or the maximum HP when that is smaller; never
// below 0, so an empty maximum gives an empty bar, not a division.
int64_t BarSize(int64_t cut, int64_t maxHp);
// The six step colours, floored: -1 is 5.
int32_t StepColour(int64_t step);

}  // namespace VORN::bosshp
