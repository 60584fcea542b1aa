#pragma once
// The battle of one arena round, with its own random source seeded with the
// match seed, in steps of 0.1 s.
#include <cstdint>
#include <memory>
#include <optional>

#include "arena_sim/AiEvents.h"
#include "arena_sim/ParamFamily.h"
#include "runtime/Random.h"

namespace AiArenaLib {

class AiArena;

class ArenaRound {
 public:
  static constexpr int64_t kPlayTick = 1000000;

  // The Start event reaches onAiEvent before this returns.
  ArenaRound(int32_t arenaRandomSeed, int64_t totalPlayTick, ParamFamily home, ParamFamily away,
             AiEventCallback onAiEvent);
  ~ArenaRound();
  ArenaRound(const ArenaRound&) = delete;
  ArenaRound& operator=(const ArenaRound&) = delete;

  AiArena& Arena() { return *arena_; }

 private:
  runtime::Random random_;
  ParamFamily home_, away_;
  std::unique_ptr<AiArena> arena_;
};

// Whether the arena formation record (index, level) exists.
bool ArenaFormationExists(int64_t formationIndex, int32_t formationLevel);
// ARENA_PLAY_TIME_MAX x 10000 of the arena season record; none without it.
std::optional<int64_t> ArenaSeasonPlayTicks(int64_t seasonUid);

}  // namespace AiArenaLib
