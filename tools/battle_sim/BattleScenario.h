#pragma once
// A battle simulator run as a file: the monster kind and how many spawn
// points it fills, the spawn points, the hero's place and what the developer
// does at which second.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/math/Vector3.h"

namespace VORN::Tool {

struct BattleSpawnPoint {
  std::string name;
  engine::Vector3 position;
};

enum class eBattleAction : int32_t {
  Hit,       // the hero hits the monster of a spawn point once
  Debuff,    // the hero puts a damage-over-time buff on it
  Kill,      // its HP drops to 0
  HeroTo,    // the hero stands somewhere else
  Ai,        // the monsters' AI on or off
  Count,     // the number of spawn points to fill
  Remove,    // the monster of a spawn point goes for good
  FixTarget, // the boss skill keys aim at the hero
  Key,       // numeric-pad key 1..9 of the boss skill keys
};

struct BattleScenarioEvent {
  double at = 0;  // seconds from the start
  eBattleAction action = eBattleAction::Hit;
  int32_t spawn = 0;  // position of the spawn point in name order
  engine::Vector3 position;
  bool on = false;
  int32_t count = 0;
  int32_t key = 0;
  float value = 0;         // debuff damage per tick
  int32_t ticks = 0;       // debuff ticks
  int32_t durationMs = 0;  // debuff time
};

struct BattleScenario {
  int64_t monster = 0;
  int32_t count = 1;
  bool ai = true;
  double seconds = 0;
  int32_t heroHp = 1000;
  engine::Vector3 hero;
  std::vector<BattleSpawnPoint> spawnPoints;  // ordered by name, ordinal
  std::vector<BattleScenarioEvent> events;    // ordered by time, then as written
};

// Bounds a file may not pass: they keep a run short and its numbers finite.
inline constexpr double kMaxScenarioSeconds = 3600;
inline constexpr size_t kMaxSpawnPoints = 64;
inline constexpr size_t kMaxScenarioEvents = 10000;
inline constexpr float kMaxScenarioCoordinate = 10000;
inline constexpr int32_t kMaxDebuffTicks = 1000;

// The scenario, or the first fault found, naming where it is.
std::variant<BattleScenario, std::string> ParseBattleScenario(std::string_view text);

}  // namespace VORN::Tool
