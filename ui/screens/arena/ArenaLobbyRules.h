#pragma once
// The arena lobby's and ranking list's decisions, apart from the windows:
// the standing texts, the season countdown and its re-entry, the ticket
// text, the page Back walks to, the ready-view entry and the ranking rows.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Any.h"
#include "runtime/DateTime.h"
#include "state/models/cArenaData.h"
#include "tables/gen/Enums.h"
#include "tables/gen/TableForward.h"

namespace VORN::ArenaLobbyRules {

// What the standing shows, read from the arena model.
struct StandingInput {
  uint32_t rankNo = 0;
  float rankRate = 0.0f;
  eNetArenaRankStep rankStep = eNetArenaRankStep::NONE;
  int32_t rankPoint = 0;
  int32_t win = 0, lose = 0, streak = 0;
  int32_t earnDaily = 0;
  int32_t dailyMax = 0;
  // RANK_MIN_VALUE of the tier after the player's, when there is one.
  bool hasNextTier = false;
  int32_t nextTierMin = 0;
};
StandingInput StandingOf(cArenaData& arena);

struct StandingTexts {
  std::string totalRank;      // position and top rate
  std::string rankClass;      // tier name
  std::string rankClassPoint; // points and points still needed
  std::string record;         // battles, wins, losses, streak
  std::string dailyPoint;     // "earned / maximum"
};
StandingTexts Standing(const StandingInput& in);

// The rate of the top-ranking text: "-" unranked, never below 0.01, else two decimals.
std::string RankRateValue(uint32_t rankNo, float rankRate);
// Points still needed for the next tier; 0 without one.
int32_t PointsToNextTier(const StandingInput& in);

// The season countdown: whole seconds left, its text and the slider.
struct SeasonTime {
  int64_t remain = 0;
  std::string text;
  float sliderMax = 0.0f;
  float sliderValue = 0.0f;
};
SeasonTime SeasonTimeOf(double remainSec, double maxRemainSec);
// Whether a countdown tick re-enters the lobby: the season is over and the
// next one has started.
bool SeasonReentryDue(int64_t remain, const tbl::cArenaSeasonTable_Record* next, runtime::DateTime now);

// The ticket's regeneration text; at creation the time is written even at 0.
std::string TicketRegenText(float remainSec, bool writeAtZero);

// The lobby is forced only by a Boolean first argument; any other is ignored.
bool IsForceArgument(const engine::AnyArgs& args);

// Where Back leads from the lobby's pages.
enum class BackStep { HideReport, CloseWindow, LeaveReady, LeaveMatch };
BackStep BackStepOf(bool reportShown, bool matchShown, bool readyShown);

// The battle button: the ready view, or the season-over refusal.
enum class ReadyEntry { Enter, SeasonOver };
ReadyEntry ReadyEntryOf(runtime::DateTime seasonEnd, runtime::DateTime now);

// ---- The ranking list.
// Whole minutes of the refresh text.
int32_t RankingRefreshMinutes(int32_t refreshMs);
// The list the type shows, sorted in place by ascending ranking (the
// runtime's in-place sort: ties keep no order).
std::vector<std::shared_ptr<cArenaData::RankInfo>>& SortedRankings(cArenaData& arena, cArenaData::RANK_TYPE type);

struct RankingRowTexts {
  std::string rank;        // only for a ranking-judged tier
  std::string familyName;  // escaped for the rich-text label
  std::string power;       // rank point, grouped
};
RankingRowTexts RankingRow(const cArenaData::RankInfo& info, const tbl::cArenaRankTierTable_Record* tier);

}  // namespace VORN::ArenaLobbyRules
