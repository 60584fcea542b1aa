#pragma once
// The base of the tool's simulators. Unlike the other tool modes a simulator
// is never the tool's current mode (no loading steps run for it) and its
// start runs the game's entry, so the game's managers and client state stand
// while it runs: the patch tables, every hero owned at level 30, a world and
// the player-side pawns of the three party slots, all without a server.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/math/Vector3.h"
#include "tools/ToolMode.h"

namespace VORN {
class PawnFormation;
class PlayerPawn;
class cCharacterData;
class cUserPawnData;
}  // namespace VORN

namespace VORN::Tool {

class SimulatorCharacterGenerator {
 public:
  // An owned hero: the level as level and best level, its stances set up.
  static std::shared_ptr<cCharacterData> CreateCharacterData(uint64_t uid, int16_t level, int64_t tableIndex);
  // Every character of the table becomes an owned level-30 hero, uids 1, 2,
  // ... in table order, replacing the owned heroes; character index -> uid.
  static std::map<int64_t, uint64_t> SetupHaveCharacterData();
};

// What the game's entry needs in the tool's process: the client state and
// the makers of the managers that live above the shell (windows, worlds,
// sound, input). The tool's boot registers them.
void RegisterSimulatorManagers();
// The pawns' view of the open world and the world camera, so a pawn shown
// in a tool scene makes its own effects in that scene's zone world.
void InstallToolPawnSeams();
// What a simulator that stands hero pawns needs as the client's boot gives
// it: the zone worlds' pools, the pawns' trees, marks and skill areas, and
// the pawns' view of the world and camera. Its scene installs them before
// its mode is made; a second call changes nothing.
void InstallSimulatorPawns();

// HP or SP of level 30 from the level-1 base and 29 level-ups, saturated at
// the 32-bit bounds (table values are outside input).
int32_t SimulatorLevel30Value(int32_t base, int32_t levelUp);

class BaseSimulator : public ToolMode {
  VORN_ENGINE_TYPE(BaseSimulator, ToolMode)

 public:
  static constexpr int32_t kSlots = 3;

  const std::vector<int64_t>& CharacterTableIndexs() const { return _characterTableIndexs; }
  const std::map<int64_t, uint64_t>& CharacterUidLink() const { return _characterUidLink; }
  PlayerPawn* PlayerPawnAt(int32_t slot) const;
  const std::shared_ptr<cUserPawnData>& PawnDataAt(int32_t slot) const;
  const std::array<std::shared_ptr<cUserPawnData>, kSlots>& PawnDatas() const { return _pawnDatas; }

  // The world and map of a map basic record; by asset names.
  engine::Routine LoadWorld(int64_t mapBasicTableIndex);
  engine::Routine LoadWorld(std::string worldName, std::string mapName);
  // The player-side hero of a party slot (0 to 2), in its own clothes or a
  // costume; the callback runs once its model is ready, which may be after
  // the routine ended.
  using PawnReady = std::function<void(PlayerPawn*)>;
  engine::Routine CreatePlayerPawn(int32_t slot, uint64_t uid, int64_t charTableIndex, engine::Vector3 initPos,
                                   PawnReady callback);
  engine::Routine CreatePlayerPawn(int32_t slot, uint64_t uid, int64_t charTableIndex, int64_t costumeIndex,
                                   engine::Vector3 initPos, PawnReady callback);
  // The leader's slot 0 and an empty slot are kept.
  virtual void RemoveCharacter(int32_t slot);

 protected:
  BaseSimulator() = default;
  // No SetMode: the tool scene manager runs no loading steps for a simulator.
  void Awake() override {}
  // The common start: the game's entry, patch tables, windows made ahead,
  // system settings, options, the character list and the owned heroes.
  engine::Routine Start() override;

 private:
  engine::Routine CreatePlayerPawnOf(int32_t slot, uint64_t uid, int64_t charTableIndex, int64_t costumeIndex,
                                     engine::Vector3 initPos, PawnReady callback);
  void OnPlayerPawnReady(int32_t slot, uint64_t uid, int64_t charTableIndex, engine::Vector3 initPos,
                         PlayerPawn* pawn, const PawnReady& callback);

  std::array<engine::Ref<PlayerPawn>, kSlots> _playerPawns;
  std::array<std::shared_ptr<cUserPawnData>, kSlots> _pawnDatas;
  engine::Ref<PawnFormation> _pawnFormation;
  std::vector<int64_t> _characterTableIndexs;
  std::map<int64_t, uint64_t> _characterUidLink;
};

}  // namespace VORN::Tool
