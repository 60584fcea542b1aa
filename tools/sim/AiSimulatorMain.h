#pragma once
// The AI simulator's scene mode: up to three heroes on each of two teams in
// a world of its own, placed from the screen's two lists and removed by its
// entries; its start runs the arena battle over the placed heroes at the
// game's arena timing (one tick per 0.1 s of frames), the battle's events
// reaching the pawns through the client paths the server's notices take.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "arena_sim/AiArena.h"
#include "arena_sim/AiDefine.h"
#include "arena_sim/AiEvents.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/math/Vector3.h"
#include "rx/Disposable.h"
#include "runtime/Random.h"
#include "tools/ai_sim/AiSimulation.h"
#include "tools/sim/BaseSimulator.h"
#include "world/zone/ZoneWorld.h"

namespace VORN {
class BasePawn;
class CharacterPawn;
class PlayerPawn;
class cBasePawnData;
class cOtherPawnData;
}  // namespace VORN

namespace VORN {

// The AI simulator's world: a zone world with nothing of its own.
class WORLD_AISimulator_01 final : public ZoneWorld {
  VORN_ENGINE_TYPE(WORLD_AISimulator_01, ZoneWorld)
};

}  // namespace VORN

namespace VORN::Tool {

class UIPanel_AiSimulator;

class AiSimulatorMain final : public BaseSimulator {
  VORN_ENGINE_TYPE(AiSimulatorMain, BaseSimulator)

 public:
  using eTeamSideType = AiArenaLib::eTeamSideType;
  static constexpr const char* kScene = "TOOL_AISimulator";
  static constexpr const char* kWorld = "WORLD_AISimulator_01";
  static constexpr const char* kMap = "MAP_AISimulator_01";
  static constexpr int64_t kHomeStartCharacter = 1001800100;
  static constexpr int64_t kAwayStartCharacter = 1006500100;
  static constexpr int32_t kStartLevel = 100;
  static constexpr int32_t kListLevel = 30;
  static constexpr int32_t kTeamSlots = 3;
  // A rent the pool leaves unanswered this long places nothing.
  static constexpr float kRentSeconds = 10.0f;

  // The first AI simulator of the process still alive.
  static AiSimulatorMain* inst();

  // One hero of a character at a level into the team's lowest free slot,
  // under the pawn id (0: the slot's own id).
  engine::Routine CreateCharacter(eTeamSideType teamTag, int64_t tableIndex, int32_t level, int32_t pawnId);
  // The hero of a slot number counted from 1.
  void RemoveCharacter(eTeamSideType team, int32_t slot);
  using BaseSimulator::RemoveCharacter;
  // A new battle over the heroes placed now (a running one is dropped).
  void OnStart();

  // The pawn id of a team's slot (0 to 2): home 1003, 1103, 1203, away 2003, ...
  static int32_t GetPawnId(eTeamSideType team, int32_t slot);
  std::shared_ptr<cOtherPawnData> CreatePawnData(int32_t pawnId, int64_t tableIndex, int32_t level,
                                                 const engine::Vector3& pos) const;
  CharacterPawn* GetPawn(eTeamSideType team, int32_t pawnId) const;
  std::shared_ptr<cBasePawnData> GetPawnData(eTeamSideType team, int32_t pawnId) const;
  // The placed pawn ids of a team, in placing order.
  std::vector<int32_t> TeamPawnIds(eTeamSideType team) const;

  // The battle's event handler, called by the battle during a tick: moves,
  // targets and casts go through the paths the server's notices take.
  void OnAiEvent(AiArenaLib::eAiEventState state, const AiArenaLib::IAE* record);

  bool IsMainRunning() const { return isMainRunning; }
  AiArenaLib::AiArena* Main() const { return _main.get(); }
  float TickAccumulator() const { return _ticks.Accumulator(); }
  int64_t TicksRun() const { return _ticksRun; }
  bool IsReady() const { return _ready; }

 protected:
  void Awake() override;
  engine::Routine Start() override;
  void OnDestroy() override;

 private:
  struct Team {
    // Placing order: the order the battle's family lists them.
    std::vector<std::pair<int32_t, engine::Ref<PlayerPawn>>> pawns;
    std::vector<std::pair<int32_t, std::shared_ptr<cOtherPawnData>>> datas;
    std::array<int32_t, kTeamSlots> slotPawnIds{};  // 0: free
  };
  Team& TeamOf(eTeamSideType team) { return team == eTeamSideType::Home ? _home : _away; }
  const Team& TeamOf(eTeamSideType team) const { return team == eTeamSideType::Home ? _home : _away; }
  static eTeamSideType OtherTeam(eTeamSideType team) {
    return team == eTeamSideType::Home ? eTeamSideType::Away : eTeamSideType::Home;
  }
  void Disappear(int32_t pawnId);
  void Place(eTeamSideType team, int64_t tableIndex, int32_t level, int32_t pawnId, BasePawn* rented);
  std::string MakeParamFamily(AiArenaLib::ParamFamily& homeFamily, AiArenaLib::ParamFamily& awayFamily) const;
  void Tick();
  void ShowError(const std::string& text);

  engine::Ref<UIPanel_AiSimulator> _aiSimulatorUI;
  Team _home;
  Team _away;
  std::unique_ptr<runtime::Random> _random;
  std::unique_ptr<AiArenaLib::AiArena> _main;
  bool isMainRunning = false;
  bool _ready = false;
  AiTickDriver _ticks;
  int64_t _ticksRun = 0;
  rx::Disposable _frames;
};

}  // namespace VORN::Tool
