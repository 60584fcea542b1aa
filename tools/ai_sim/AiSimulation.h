#pragma once
// The AI simulator's arena battle without a scene: the heroes of two teams
// as the simulator builds them (level 30, fixed battle powers and stat
// blocks, formation 100 level 1) and the tick driver that advances the battle
// on the game's arena timing.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "arena_sim/ParamFamily.h"

namespace VORN::Tool {

// The character indexes of each team, one to three.
struct AiTeamFile {
  std::vector<int64_t> home;
  std::vector<int64_t> away;
};
std::variant<AiTeamFile, std::string> ParseAiTeamFile(std::string_view text);

// One simulation tick per 0.1 s of frame time, never more than one a frame:
// a slow frame leaves the rest in the accumulator.
class AiTickDriver {
 public:
  static constexpr float kTickSeconds = 0.1f;
  bool Advance(float dt);
  float Accumulator() const { return _accumulator; }

 private:
  float _accumulator = 0.0f;
};

inline constexpr int32_t kAiSimulatorSeed = 1700705290;
inline constexpr int16_t kAiSimulatorLevel = 30;
inline constexpr int64_t kAiSimulatorFormation = 100;
inline constexpr int32_t kAiSimulatorFormationLevel = 1;

// Actor i of a team: home 1000 + 100 i, away 2000 + 100 i. The placed pawns
// take the same ids, so the battle's events find them.
int32_t AiSimulatorActorId(AiArenaLib::eTeamSideType side, size_t i);

// One hero of a team as the simulator hands it to the battle.
struct AiSimulatorActor {
  int32_t actorId = 0;
  int64_t characterIdx = 0;
  int64_t stanceIdx = 0;
  int16_t level = kAiSimulatorLevel;
};
// The family of up to three heroes (position i takes stat block i and
// formation position i); an error text naming the missing row otherwise.
std::string MakeParamActors(AiArenaLib::eTeamSideType side, const std::vector<AiSimulatorActor>& actors,
                            AiArenaLib::ParamFamily& out);
// The stance a placed hero fights in: its second when set, else its first.
int64_t AiSimulatorStance(int64_t characterIdx);

// The family of one team from the loaded tables; an error text naming the
// missing row otherwise.
std::string MakeAiSimulatorFamily(AiArenaLib::eTeamSideType side, const std::vector<int64_t>& characters,
                                  AiArenaLib::ParamFamily& out);

}  // namespace VORN::Tool
