#pragma once
// The quest tracker's decisions over plain facts: the order of the rows, the
// first row after a mission becomes completable, the scroll that brings a
// row into a view of a few rows, and whether a tap offers a waypoint.
#include <cstdint>
#include <optional>

#include "tables/gen/Enums.h"

namespace VORN::questtracker {

// The rows the tracker shows at once.
inline constexpr int kVisibleRows = 3;

struct QuestRowFacts {
  eQuestType type = eQuestType::MAIN;
  ePeriodType period = ePeriodType::NONE;
  int32_t state = 0;  // cQuestData::E_QUEST_STATE as a number
  int64_t missionMapIndex = 0;
  int64_t index = 0;
};

// Kind first; between two missions the period, completable before open, the
// mission's city; then the quest index.
bool QuestRowLess(const QuestRowFacts& a, const QuestRowFacts& b);

// The first row shown when the row at `position` (the length when absent)
// must be in a list of `count` rows.
template <int Visible = kVisibleRows>
constexpr int FirstRowShowing(int position, int count) {
  int first = position;
  if (position > count - Visible) first = count - Visible;
  return first < 0 ? 0 : first;
}

// The first row to scroll to so that `row` is in view from `startLine`; none
// when it already is.
template <int Visible = kVisibleRows>
constexpr std::optional<int> ScrollFirstRowFor(int row, int startLine) {
  if (row < startLine) return row;
  if (row < startLine + Visible) return std::nullopt;
  return row - (Visible - 1);
}

// What a tap through a waypoint does.
enum class WaypointChoice {
  Walk,              // not a waypoint tap, or no waypoint
  WalkNearer,        // the party is nearer than the waypoint: "ERRMSG_WAYPOINT_NEAR_POSITION"
  WalkLackingVis,    // too little VIS: "UI_POPUP_ENCHANT_VIS_LACK"
  OfferWaypoint,     // the cost dialog
};

struct WaypointFacts {
  bool isWaypoint = false;
  bool hasWaypoint = false;
  // The quest's target is known and lies on the current map.
  bool targetOnCurrentMap = false;
  // Path lengths to the target; a path not found counts as 0.
  float waypointPath = 0.0f;
  float leaderPath = 0.0f;
  int64_t price = 0;
  int64_t vis = 0;
};

WaypointChoice DecideWaypoint(const WaypointFacts& facts);

// A length in whole metres; NaN and infinities count as 0.
int64_t WholeMetres(float distance);

}  // namespace VORN::questtracker
