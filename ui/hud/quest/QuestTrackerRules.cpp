/*
 * Pure functions that order the tracker's quest rows, choose what a waypoint tap does and cut a
 * distance down to whole metres; they keep no state, so callers gather the facts first.
 */
#include "ui/hud/quest/QuestTrackerRules.h"

#include <cmath>
#include <limits>

namespace VORN::questtracker {

bool QuestRowLess(const QuestRowFacts& a, const QuestRowFacts& b) {
  if (a.type != b.type) return a.type < b.type;
  if (a.type == eQuestType::MISSION) {
    if (a.period != b.period) return a.period < b.period;
    if (a.state != b.state) return a.state > b.state;
    if (a.missionMapIndex != b.missionMapIndex) return a.missionMapIndex < b.missionMapIndex;
  }
  return a.index < b.index;
}

WaypointChoice DecideWaypoint(const WaypointFacts& f) {
  if (!f.isWaypoint || !f.hasWaypoint) return WaypointChoice::Walk;
  // Both comparisons are strict: equal paths, or VIS equal to the price, still lead to the offer.
  if (f.targetOnCurrentMap && f.waypointPath > f.leaderPath) return WaypointChoice::WalkNearer;
  if (f.price > 0 && f.vis < f.price) return WaypointChoice::WalkLackingVis;
  return WaypointChoice::OfferWaypoint;
}

int64_t WholeMetres(float distance) {
  if (!std::isfinite(distance)) return 0;
  // Half the int64_t range still fits after rounding to double, so none of the casts below can
  // overflow.
  constexpr double kMax = static_cast<double>(std::numeric_limits<int64_t>::max() / 2);
  const double d = std::trunc(static_cast<double>(distance));
  if (d >= kMax) return static_cast<int64_t>(kMax);
  if (d <= -kMax) return -static_cast<int64_t>(kMax);
  return static_cast<int64_t>(d);
}

}  // namespace VORN::questtracker
