#pragma once
// The inputs of an arena match's rounds from the deck snapshots as the arena
// model holds them (the player's decks, the opponent's decks of the matching
// reply, the match seed and the season), or from a stored battle for its
// replay.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "arena_sim/ArenaDeckReader.h"
#include "arena_sim/ArenaRound.h"
#include "arena_sim/ParamFamily.h"

namespace VORN::NetPacket {
struct sNetArenaCharacterBasicInfoT;
struct sNetArenaCharacterExtInfoT;
}  // namespace VORN::NetPacket

namespace AiArenaLib {

using WebArenaDeckList = std::vector<std::shared_ptr<VORN::NetPacket::sNetWebArenaDeckInfoT>>;

// The plain battle records of one snapshot hero.
sNetArenaCharacterBasicInfoT ToBattleRecord(const VORN::NetPacket::sNetArenaCharacterBasicInfoT& r);
sNetArenaCharacterExtInfoT ToBattleRecord(const VORN::NetPacket::sNetArenaCharacterExtInfoT& r);

// A copy that shares no list with the original: the battle changes the stat
// arrays, equipment and start buffs of its inputs in place.
ParamFamily CopyForBattle(const ParamFamily& family);

class ArenaBattleInputs {
 public:
  // Reads every snapshot; one that cannot be read (or whose extended list is
  // shorter than its basic list) throws ArenaDeckError naming the side and
  // the deck, so no battle is built from part of the decks.
  ArenaBattleInputs(const WebArenaDeckList& myDecks, const WebArenaDeckList& vsDecks, int32_t arenaRandomSeed,
                    int64_t SeasonUid);
  // The replay of a stored battle: its decks and its seed.
  static ArenaBattleInputs FromHistory(const VORN::NetPacket::sNetArenaHistoryT& history, int64_t SeasonUid);

  // Home family k is the player's k-th deck that has a formation record.
  std::vector<ParamFamily> HomeFamilies;
  std::vector<ParamFamily> AwayFamilies;
  int32_t arenaRandomSeed = 0;
  int64_t SeasonUid = 0;
  // Why a deck plays no round ("home deck 0: ArenaFormationTable has no
  // formation 7 at level 1"), one entry per deck left out.
  std::vector<std::string> SkippedDecks;

  // The season's ARENA_PLAY_TIME_MAX x 10000; none without the season record.
  std::optional<int64_t> TotalPlayTick() const { return ArenaSeasonPlayTicks(SeasonUid); }
  // Rounds that have a family on both sides.
  size_t RoundCount() const {
    return HomeFamilies.size() < AwayFamilies.size() ? HomeFamilies.size() : AwayFamilies.size();
  }
  // Round r between home family r and away family r (copies, so a round can
  // be played again); null without the season record or without a family on
  // either side.
  std::unique_ptr<ArenaRound> StartRound(size_t r, AiEventCallback onAiEvent) const;
};

}  // namespace AiArenaLib
