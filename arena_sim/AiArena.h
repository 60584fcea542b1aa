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

  // What the last distance pass worked from, home actors first: a pair of
  // actors that stand where they stood, with tables nobody changed since,
  // would store the same bits again and is left out.
  struct DistanceInput {
    const AiActor* actor;
    int32_t actorId;
    uint32_t x, y, z;
    uint64_t tableChanges;
  };
  std::vector<DistanceInput> _distanceInputs;
  size_t _distanceHomeCount = 0;
  std::vector<uint8_t> _distanceSame;  // per actor of the pass, home first: unchanged since the last
  ActorList _distanceChangedAway;      // the away actors of the pass not marked unchanged
  // Marks the unchanged actors; true when all are.
  // sameMembers: the lists hold the actors, with the ids, that the inputs do.
  bool MarkUnchangedDistanceInputs(const ActorList& home, const ActorList& away, bool& sameMembers);
  // Marks the actors of one side, first its place in the pass, by their own
  // inputs when the side holds the same actors in another order.
  void MarkReorderedDistanceInputs(const ActorList& list, size_t first);
  void KeepDistanceInputs(const ActorList& home, const ActorList& away, bool sameMembers);
  bool _distanceRepeatedId = false;  // whether a side of the kept inputs has an id twice
  static bool HasRepeatedId(const ActorList& list);
};

}  // namespace AiArenaLib
