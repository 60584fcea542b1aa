/*
 * Answers the yes-or-no, which-step and which-text questions around an arena battle from the
 * counts, limits and flags the caller passes in; nothing is kept between calls. The matching step
 * is built on the daily-point test and the entry cost on the start test. Where a function checks
 * several things in a row, the first that applies decides, so the order of the checks is the
 * priority of the answers.
 */
#include "ui/screens/arena/ArenaMatchRules.h"

#include <algorithm>

#include "framework/MyDebug.h"
#include "runtime/Format.h"
#include "shell/RichTextEscape.h"
#include "tables/TableManager.h"

namespace VORN::ArenaMatchRules {

namespace {
// A deck keeps a place for each of its three heroes.
constexpr size_t kArenaDeckPlaces = 3;
// The walk of the round marks ends after this many losses.
constexpr int kArenaLossesToEnd = 2;
}  // namespace

bool CheckArenaDeck(const Decks& decks) {
  for (const auto& deck : decks) {
    // A missing deck, or one without exactly three places, is passed over rather than refused, so
    // an empty list holds too.
    if (!deck || deck->CharInfo.size() != kArenaDeckPlaces) continue;
    bool empty = true;
    // A null place and a hero with CharUid 0 both count as vacant; one real hero keeps the deck.
    for (const auto& hero : deck->CharInfo.Items()) empty = empty && (!hero || hero->CharUid == 0);
    if (empty) return false;
  }
  return true;
}

bool ShowsDailyPointNotice(int32_t dailyMax, int32_t earnedToday) { return dailyMax < earnedToday; }

MatchingStep MatchingStepOf(int32_t dailyMax, int32_t earnedToday, bool decksHold) {
  if (ShowsDailyPointNotice(dailyMax, earnedToday)) return MatchingStep::Notice;
  return decksHold ? MatchingStep::Send : MatchingStep::EmptyDeck;
}

bool IsStart(int64_t tickets, int32_t fesoCount, int32_t fesoMax) { return fesoCount < fesoMax || tickets >= 1; }

std::string FesoPriceKey(int32_t fesoCount) {
  // The key counts from one: after 0 entries it ends in 1, after 2 in 3. The sum is made in 64
  // bits so it cannot overflow.
  return "ARENA_BATTLE_TICKET_FESO_ENTER_" + std::to_string(static_cast<int64_t>(fesoCount) + 1);
}

EntryCost EntryCostOf(int64_t tickets, bool fesoContentOpen, int32_t fesoCount, int32_t fesoMax, int32_t rematchCount,
                      int32_t rematchMax) {
  EntryCost c;
  if (tickets < 1 && fesoContentOpen && fesoCount < fesoMax) {
    c.shows = EntryCost::Shows::Feso;
    c.fesoPriceKey = FesoPriceKey(fesoCount);
  } else if (tickets < 1 && !fesoContentOpen) {
    c.shows = EntryCost::Shows::Unchanged;
  } else {
    c.shows = EntryCost::Shows::Ticket;
  }
  // The start test does not look at fesoContentOpen: with no ticket, the content closed and 0 of 3
  // entries used the button stays on, and BattleStartOf answers FesoContentClosed.
  c.startInteractable = IsStart(tickets, fesoCount, fesoMax);
  c.rematchDisabledLook = rematchCount >= rematchMax;
  return c;
}

BattleStart BattleStartOf(bool inParty, int64_t tickets, bool fesoContentOpen, bool isStart, int64_t feso,
                          int64_t price) {
  if (inParty) return BattleStart::InParty;
  // A ticket goes before FESO, so the checks below matter only without one.
  if (tickets > 0) return BattleStart::Ticket;
  if (!fesoContentOpen) return BattleStart::FesoContentClosed;
  if (!isStart) return BattleStart::FesoDailyMax;
  if (feso < price) return BattleStart::FesoShort;
  return BattleStart::AskFeso;
}

std::string RematchContentsKey(int32_t rematchCount, int32_t rematchMax) {
  return rematchCount < rematchMax ? "ARENA_MATCH_CHANGE_DESC" : "ERRMSG_ARENA_BATTLE_REMATCH_MAX";
}

std::string OpponentName(bool isBot, const std::string& name) {
  return isBot ? TableManager::GetLocalizeString(name) : EscapeRichText(name);
}

std::string GainPointText(int32_t gain) { return (gain >= 1 ? "+" : "") + std::to_string(gain); }

size_t RoundMarks(const std::vector<bool>& roundsWon, size_t marks) {
  size_t shown = 0;
  int losses = 0;
  for (bool won : roundsWon) {
    if (shown >= marks) break;
    // Counted before the loss is tested, so the deciding round has its mark: won, lost, lost, won
    // with five marks gives 3.
    ++shown;
    if (!won && ++losses >= kArenaLossesToEnd) break;
  }
  return shown;
}

std::vector<TutorialHero> TutorialCandidates(std::vector<TutorialHero> owned, const std::vector<int64_t>& excluded) {
  std::stable_sort(owned.begin(), owned.end(),
                   [](const TutorialHero& a, const TutorialHero& b) { return a.battlePower > b.battlePower; });
  for (int64_t index : excluded) {
    // After the sort the first match is the strongest hero of that index; an index listed twice
    // takes out two.
    const auto it = std::find_if(owned.begin(), owned.end(), [index](const TutorialHero& h) { return h.tableIndex == index; });
    if (it == owned.end()) continue;
    MyDebug::Log([&it] {
      return runtime::Format("SetTuTorialTeamSetting : remove ArenaNotUse character : uid = {0}, index = {1}",
                             {it->uid, it->tableIndex});
    });
    owned.erase(it);
  }
  return owned;
}

}  // namespace VORN::ArenaMatchRules
