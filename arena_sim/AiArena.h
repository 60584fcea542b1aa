#pragma once
// One arena battle between the home and the away team, stepped in fixed
// ticks from a seeded random source, reporting every event to one receiver.
#include <cstdint>
#include <memory>
#include <vector>

#include "arena_sim/AiActorManager.h"
#include "arena_sim/AiEvents.h"
#include "arena_sim/AiLinkBuffGroupManager.h"
#include "arena_sim/AiObjectArea.h"
#include "arena_sim/ParamFamily.h"

namespace AiArenaLib {

class AiArena {
 public:
  static constexpr const char* Version = "2024_12_09_08_25";

  AiArena() = default;
  AiArena(runtime::Random& random, int64_t msPerTick, int64_t totalPlayTick, const ParamFamily& home,
          const ParamFamily& away, AiEventCallback onAiEvent);
  ~AiArena();
  AiArena(const AiArena&) = delete;
  AiArena& operator=(const AiArena&) = delete;

  void Init(runtime::Random& random, int64_t msPerTick, int64_t totalPlayTick, const ParamFamily& home,
            const ParamFamily& away, AiEventCallback onAiEvent);
  bool CalculateFrame();
  void Calculate();
  void ForceGameOver();
  void ResetPlayTime() { _playTicks = 0; }
  AiActorManager* HomeActorManager() const { return _actorMangerHome.get(); }
  AiActorManager* AwayActorManager() const { return _actorMangerAway.get(); }
  int64_t PlayTicks() const { return _playTicks; }

  bool Update(int64_t playTicks);
  void GameOver(int64_t playTicks);
  void PreCalcDistance(ActorList& home, ActorList& away);

 private:
  int64_t _totalPlayTick = 0;
  int64_t _playTicks = 0;
  std::unique_ptr<AiEventCallback> _onAiEvent;
  std::unique_ptr<AiLinkBuffGroupManager> _linkBUffGroupManager;
  std::unique_ptr<AiObjectAreaManager> _objManager;
  std::unique_ptr<AiActorManager> _actorMangerHome, _actorMangerAway;
  AEGameOver _aeGameover;

  // The number of the last distance pass (0: none yet), which the actors it
  // read carry in their marks, and how many actors it read.
  uint64_t _distancePass = 0;
  size_t _distanceCount = 0;
  // The pass numbers this arena has taken and not used yet: [next, end).
  static constexpr uint64_t kDistancePassBlock = 4096;
  uint64_t _distancePassNext = 0, _distancePassEnd = 0;
  uint64_t NextDistancePass();
  ActorList _distanceChangedAway;  // the away actors of the pass not marked unchanged
  bool _distanceRepeatedId = false;  // whether a side of the last pass had an id twice
  static bool HasRepeatedId(const ActorList& list);
};

}  // namespace AiArenaLib
