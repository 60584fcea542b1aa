/*
 * Counts runs of a zero-period unscaled timer, so signals continue while scaled time stands still.
 */
#include "rx/FrameOperators.h"

namespace rx {

Observable<int64_t> IntervalFrame(int frames) {
  const int period = frames < 1 ? 1 : frames;
  return Observable<int64_t>([period](Observer<int64_t> o) {
    auto state = std::make_shared<std::pair<int, int64_t>>(0, 0);  // frames seen in this period, signals sent
    return MainThreadScheduler::Instance().SchedulePeriodic(0.0f, TimeKind::Unscaled, [o, state, period] {
      // With period 3, runs 1 and 2 return; run 3 emits.
      if (++state->first < period) return;
      state->first = 0;
      o.Next(state->second++);
    });
  });
}

}  // namespace rx
