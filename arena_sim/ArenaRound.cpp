/*
 * Builds one battle from two teams and a seed, and answers two table questions a caller needs to
 * set one up: whether a formation exists and how long a season's battle lasts.
 */
#include "arena_sim/ArenaRound.h"

#include <utility>

#include "arena_sim/AiArena.h"
#include "arena_sim/AiLinkBuffGroupManager.h"
#include "arena_sim/ArenaTables.h"

namespace AiArenaLib {

ArenaRound::ArenaRound(int32_t arenaRandomSeed, int64_t totalPlayTick, ParamFamily home, ParamFamily away,
                       AiEventCallback onAiEvent)
    : random_(arenaRandomSeed), home_(std::move(home)), away_(std::move(away)) {
  AiLinkBuffGroupManager::ResetIds();
  // Passes the members, since the parameters have been moved from. They are declared before
  // arena_, so they outlive it.
  arena_ = std::make_unique<AiArena>(random_, kPlayTick, totalPlayTick, home_, away_, std::move(onAiEvent));
}

// Defined here because the header only forward-declares AiArena, and unique_ptr needs the full
// type to delete it.
ArenaRound::~ArenaRound() = default;

bool ArenaFormationExists(int64_t formationIndex, int32_t formationLevel) {
  auto* t = TableManager::arenaFormationTable();
  VORN::cArenaFormationTable::RecordPtr r;
  return t && t->Records() && t->TryGetRecord(formationIndex, formationLevel, r) && r;
}

std::optional<int64_t> ArenaSeasonPlayTicks(int64_t seasonUid) {
  auto* t = TableManager::arenaSeasonTable();
  if (!t || !t->Records()) return std::nullopt;
  VORN::cArenaSeasonTable::RecordPtr r;
  if (!t->TryGetRecord(seasonUid, r) || !r) return std::nullopt;
  // Widened before multiplying: 300000 x 10000 is 3000000000, beyond 32 bits.
  return static_cast<int64_t>(r->ARENA_PLAY_TIME_MAX) * 10000;
}

}  // namespace AiArenaLib
