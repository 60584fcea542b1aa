#pragma once
// The decisions of the ready view, the match view and the skip popup, apart
// from the windows: the deck check, the daily-point notice, the entry cost
// and start button, the battle-start and rematch steps, the opponent's name
// and the result's texts.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "messages/common/ContentRecords_records.h"

namespace VORN::ArenaMatchRules {

using Decks = std::vector<std::shared_ptr<NetPacket::sNetDeckInfoT>>;

// False when a deck has its three places and none of them holds a hero.
bool CheckArenaDeck(const Decks& decks);

// The daily-point notice shows only while the maximum is strictly below the
// points earned today: at equality matching starts without it.
bool ShowsDailyPointNotice(int32_t dailyMax, int32_t earnedToday);

enum class MatchingStep { Notice, EmptyDeck, Send };
MatchingStep MatchingStepOf(int32_t dailyMax, int32_t earnedToday, bool decksHold);

// Whether a battle can start: a ticket left, or a FESO entry left today.
bool IsStart(int64_t tickets, int32_t fesoCount, int32_t fesoMax);

// The system value that prices the FESO entry after `fesoCount` of today's.
std::string FesoPriceKey(int32_t fesoCount);

// What the entry cost shows and how the two buttons stand.
struct EntryCost {
  enum class Shows { Feso, Ticket, Unchanged } shows = Shows::Ticket;
  std::string fesoPriceKey;  // for Feso
  bool startInteractable = false;
  bool rematchDisabledLook = false;
};
EntryCost EntryCostOf(int64_t tickets, bool fesoContentOpen, int32_t fesoCount, int32_t fesoMax, int32_t rematchCount,
                      int32_t rematchMax);

enum class BattleStart { InParty, Ticket, FesoContentClosed, FesoDailyMax, FesoShort, AskFeso };
BattleStart BattleStartOf(bool inParty, int64_t tickets, bool fesoContentOpen, bool isStart, int64_t feso,
                          int64_t price);

// The rematch's contents key: the offer below the daily maximum, the notice at it.
std::string RematchContentsKey(int32_t rematchCount, int32_t rematchMax);

// The opponent's name label: a bot's name is a string key; a player's is shown
// as written, escaped for the rich-text label.
std::string OpponentName(bool isBot, const std::string& name);

// "+12" for a gain, "0" and "-3" as they are.
std::string GainPointText(int32_t gain);

// How many round marks show: from the first round, ending after the second
// loss, the last round or the last mark.
size_t RoundMarks(const std::vector<bool>& roundsWon, size_t marks);

// The tutorial's automatic decks take more heroes than this.
inline constexpr size_t kTutorialLeastHeroes = 8;
struct TutorialHero {
  uint64_t uid = 0;
  int64_t tableIndex = 0;
  int64_t battlePower = 0;
  int64_t stance = 0;
};
// The owned heroes by descending battle power, ties in the given order; for
// each excluded table index in order, its first hero taken out.
std::vector<TutorialHero> TutorialCandidates(std::vector<TutorialHero> owned, const std::vector<int64_t>& excluded);

}  // namespace VORN::ArenaMatchRules
