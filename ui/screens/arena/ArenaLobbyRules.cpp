/*
 * Turns the arena model and plain times into the texts and decisions the lobby shows. StandingOf
 * copies the player's figures out of the model and Standing makes the labels from that copy; the
 * season, ticket and ranking functions work from their arguments alone. Decisions come back as
 * enum values or flags for the caller to act on. No state is kept here, but SortedRankings
 * reorders the model's own list.
 */
#include "ui/screens/arena/ArenaLobbyRules.h"

#include <cmath>
#include <exception>

#include "framework/Extensions.h"
#include "runtime/Format.h"
#include "runtime/IntroSort.h"
#include "shell/Extensions.h"
#include "shell/RichTextEscape.h"
#include "tables/TableManager.h"
#include "tables/ext/EnumText.h"
#include "tables/gen/cArenaRankTierTable.h"
#include "tables/gen/cArenaSeasonTable.h"

namespace VORN::ArenaLobbyRules {

namespace {
using TM = TableManager;

// Rates at or below this show as it: a ranked player is never "0.00".
constexpr float kArenaLeastRate = 0.01f;
constexpr int32_t kArenaMsPerMinute = 60000;
}  // namespace

StandingInput StandingOf(cArenaData& arena) {
  StandingInput in;
  in.rankNo = arena.RankNo;
  in.rankRate = arena.RankRate;
  in.rankStep = arena.RankStep;
  in.rankPoint = arena.RankPoint;
  in.win = arena.Win;
  in.lose = arena.Lose;
  in.streak = arena.Streak;
  in.earnDaily = arena.EarnArenaPointDaily;
  in.dailyMax = arena.ARENA_POINT_MAX();
  // Without a next tier the flag keeps its default, and PointsToNextTier answers 0 without reading
  // the minimum.
  if (const auto next = arena.GetNextRankData(arena.RankPoint, arena.RankNo)) {
    in.hasNextTier = true;
    in.nextTierMin = next->RANK_MIN_VALUE;
  }
  return in;
}

std::string RankRateValue(uint32_t rankNo, float rankRate) {
  if (rankNo == 0) return "-";
  // A rate of 0.004 would round to "0.00", so it is raised; 12.5 gives "12.50".
  if (rankRate <= kArenaLeastRate) return "0.01";
  return runtime::Format("{0:N2}", {rankRate});
}

int32_t PointsToNextTier(const StandingInput& in) {
  if (!in.hasNextTier) return 0;
  // Subtracted in 64 bits so that mixed signed and unsigned values cannot wrap: a minimum of 1500
  // with 1320 points leaves 180.
  return static_cast<int32_t>(static_cast<int64_t>(in.nextTierMin) - in.rankPoint);
}

StandingTexts Standing(const StandingInput& in) {
  StandingTexts out;
  const std::string position = in.rankNo == 0 ? std::string("-") : std::to_string(in.rankNo);
  out.totalRank = TM::GetLocalizeString("UI_PVP_RANK_NOW_RANKING", {position}) + " " +
                  TM::GetLocalizeString("UI_PVP_RANK_TOP_RANKING", {RankRateValue(in.rankNo, in.rankRate)});
  out.rankClass = TM::GetLocalizeString("UI_PVP_RANK_MY_RANKING", {TM::GetLocalizeString(EnumText(in.rankStep))});
  out.rankClassPoint = TM::GetLocalizeString("UI_PVP_RANK_MY_RANKINGPOINT", {in.rankPoint, PointsToNextTier(in)});
  // Widened before adding so the sum cannot overflow; 7 wins and 3 losses show as 10 battles.
  const int64_t battles = static_cast<int64_t>(in.win) + in.lose;
  out.record = TM::GetLocalizeString("UI_PVP_MY_RECORD", {battles, in.win, in.lose, in.streak});
  out.dailyPoint = runtime::Format("{0} / {1}", {in.earnDaily, in.dailyMax});
  return out;
}

SeasonTime SeasonTimeOf(double remainSec, double maxRemainSec) {
  SeasonTime t;
  // Truncated toward zero; a value outside 64 bits counts as over.
  if (std::isfinite(remainSec) && std::fabs(remainSec) < 9.2e18) t.remain = static_cast<int64_t>(remainSec);
  // The test uses whole seconds, so 0.9 seconds left already shows the season as being settled.
  t.text = t.remain < 1 ? TM::GetLocalizeString("UI_PEERAGE_SEASON_CALCULATE_TEXT")
                        : Extensions::ToStringRemainTime(t.remain, eContentsType::ARENA);
  t.sliderMax = static_cast<float>(maxRemainSec);
  // The slider fills as time passes: with a maximum of 100 and 30.7 seconds left, 30 remain and
  // the value is 70.
  t.sliderValue = static_cast<float>(maxRemainSec - static_cast<double>(t.remain));
  return t;
}

bool SeasonReentryDue(int64_t remain, const tbl::cArenaSeasonTable_Record* next, runtime::DateTime now) {
  if (remain >= 1 || !next) return false;
  std::string start = next->DATE_SEASON_START;
  // A start given as a bare day means midnight, and the parser gets a time in either case.
  if (start.find(' ') == std::string::npos) start += " 00:00:00";
  try {
    return Arvelin::Extensions::ToDateTimeUtc(start) <= now;
  } catch (const std::exception&) {
    return false;  // a start that is no date never comes
  }
}

std::string TicketRegenText(float remainSec, bool writeAtZero) {
  // Written as a negated comparison so that NaN also counts as no time left.
  if (!writeAtZero && !(remainSec > 0.0f)) return {};
  return TM::GetLocalizeString("UI_PVP_ENTRY_REGEN_TIME") + " " + Extensions::ToStringRemainTime(remainSec);
}

bool IsForceArgument(const engine::AnyArgs& args) {
  if (!args || args->empty()) return false;
  bool force = false;
  // A first argument that is not a bool leaves force false.
  return (*args)[0].TryGet(force) && force;
}

BackStep BackStepOf(bool reportShown, bool matchShown, bool readyShown) {
  // Tested from the topmost page down, so one step back closes one layer only.
  if (reportShown) return BackStep::HideReport;
  if (matchShown) return BackStep::LeaveMatch;
  return readyShown ? BackStep::LeaveReady : BackStep::CloseWindow;
}

ReadyEntry ReadyEntryOf(runtime::DateTime seasonEnd, runtime::DateTime now) {
  // The end moment itself already counts as over.
  return seasonEnd <= now ? ReadyEntry::SeasonOver : ReadyEntry::Enter;
}

// Whole minutes, rounded down: 90000 gives 1 and 59999 gives 0.
int32_t RankingRefreshMinutes(int32_t refreshMs) { return refreshMs / kArenaMsPerMinute; }

// Sorts in place and returns the model's own list, so the caller sees later changes to it. A type
// other than Grade or Friend gets the total ranking.
std::vector<std::shared_ptr<cArenaData::RankInfo>>& SortedRankings(cArenaData& arena, cArenaData::RANK_TYPE type) {
  auto& list = type == cArenaData::RANK_TYPE::Grade    ? arena.GradeRankings
               : type == cArenaData::RANK_TYPE::Friend ? arena.FriendRankings
                                                       : arena.TotalRankings;
  runtime::IntroSort(list, [](const std::shared_ptr<cArenaData::RankInfo>& a,
                              const std::shared_ptr<cArenaData::RankInfo>& b) {
    // A null entry ranks as 0 and so moves to the front; callers must expect it there.
    const uint32_t x = a ? a->Ranking : 0;
    const uint32_t y = b ? b->Ranking : 0;
    // Compared instead of subtracted, because an unsigned difference would wrap for the smaller
    // rank.
    return x < y ? -1 : (x > y ? 1 : 0);
  });
  return list;
}

RankingRowTexts RankingRow(const cArenaData::RankInfo& info, const tbl::cArenaRankTierTable_Record* tier) {
  RankingRowTexts out;
  // The rank text stays empty without a tier, or for a tier not judged by ranking.
  if (tier && tier->RANK_JUDGE_TYPE == eNetArenaRankJudgeType::USER_RANKING)
    out.rank = TM::GetLocalizeString("UI_PVP_SEASON_USER_RANKING2", {info.Ranking});
  out.familyName = info.FamilyNameRichText();
  out.power = runtime::Format("{0:N0}", {info.RankPoint});
  return out;
}

}  // namespace VORN::ArenaLobbyRules
