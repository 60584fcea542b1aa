/*
 * Cuts a requested change of picks to what the choice and the opening allow, then works out from
 * the new total whether the gain passes the cap.
 */
#include "ui/screens/items/choicebox/ChoiceBoxRules.h"

#include <algorithm>
#include <cmath>

#include "runtime/Numbers.h"

namespace VORN::choicebox {

Change ClampChange(const Choice& c, int64_t change, int64_t remaining) {
  Change out{0, c.overflowing};
  int64_t step = change;
  if (c.capped) {
    const int64_t room = runtime::WrapSub(c.maxStack, c.held);
    if (room < 1 || (change > 0 && c.overflowing) || c.outputValue < 1) return out;
    if (step < 0) {
      step = std::max(step, -c.selected);
    } else {
      // The division in floating point, rounded up, as the server counts it.
      const double picks = std::ceil(static_cast<double>(room) / static_cast<double>(c.outputValue));
      const int64_t toCap = runtime::WrapSub(runtime::DoubleToInt64(picks), c.selected);
      step = std::min({step, remaining, toCap});
    }
    // With room for 10 and 3 per pick, the cap allows 4 picks: 12 is over 10 and sets the mark.
    // Taking one back leaves 9, which clears it.
    const double gained = static_cast<double>(c.selected + step) * static_cast<double>(c.outputValue);
    out.overflowing = gained > static_cast<double>(room);
  } else {
    step = step < 0 ? std::max(step, -c.selected) : std::min(step, remaining);
  }
  out.applied = step;
  return out;
}

}  // namespace VORN::choicebox
