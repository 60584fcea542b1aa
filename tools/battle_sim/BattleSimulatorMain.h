#pragma once
// The battle simulator's scene mode: a simulator in a world of its own, its
// heroes standing as pawns in the party slots and the monsters of its scene's
// monster AI, the lists the screen offers (heroes, monsters by name, pets)
// and the monster kind, count and AI the developer picks.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "rx/Disposable.h"
#include "rx/ReactiveProperty.h"
#include "state/cBasePawnData.h"
#include "tools/battle_sim/BattleSimulatorMonsterAI.h"
#include "tools/sim/BaseSimulator.h"
#include "world/zone/ZoneWorld.h"

namespace VORN {
class PlayerPawn;
class cUserPawnData;

// The battle simulator's world: a zone world with nothing of its own.
class WORLD_BattleSimulator_01 final : public ZoneWorld {
  VORN_ENGINE_TYPE(WORLD_BattleSimulator_01, ZoneWorld)
};

}  // namespace VORN

namespace VORN::Tool {

class BattleSimulatorMain final : public BaseSimulator {
  VORN_ENGINE_TYPE(BattleSimulatorMain, BaseSimulator)

 public:
  static constexpr const char* kScene = "TOOL_02_BattleSimulator";
  static constexpr const char* kWorld = "WORLD_BattleSimulator_01";
  static constexpr const char* kMap = "MAP_BattleSimulator_01";
  // A hero whose pawn is not ready this long is given up, and the slot freed.
  static constexpr float kCreateSeconds = 10.0f;
  static constexpr int64_t kFirstMonster = 10004;
  static constexpr int64_t kFirstHero = 1000100100;
  static constexpr int32_t kMaxMonsterCount = 9;

  // The first battle simulator of the process still alive.
  static BattleSimulatorMain* inst();
  // The scene's objects: the simulator bound to its monster AI object, and
  // the spawn points, ordered by their names.
  static void BuildScene();
  static constexpr int32_t kSpawnPoints = 9;
  // The scene's monster AI object, bound when the scene is built.
  BattleSimulatorMonsterAI* MonsterAI() const { return _monsterAI.Get(); }
  void SetMonsterAI(BattleSimulatorMonsterAI* monsterAI) { _monsterAI = engine::Ref<BattleSimulatorMonsterAI>(monsterAI); }

  // A hero (with its own or the given clothes) into the current slot; a
  // slot still being created and an index without an owned hero are ignored.
  void SetCharacter(int64_t charTableIndex);
  void SetCharacter(int64_t charTableIndex, int64_t costumeIndex);
  // Slot 0 is never emptied; the screen follows the party.
  void RemoveCharacter(int32_t slot) override;
  // The pawn of the current slot, or none.
  PlayerPawn* GetPlayerPawn() const;
  void SetMonster(int64_t monsterTableIndex);
  void RefreshMonsterAIMode(bool isAIMode);
  void SetPet(int64_t petTableIndex);
  void RefreshCurPawnTypeTableIndex(ePawnType pawnType, const std::string& filterText);
  // How many of `texts` start with the Hangul initial consonants of `filterText`.
  static int32_t ChoSungFind(const std::string& filterText, std::span<const std::string> texts);
  rx::ReactiveProperty<int32_t>& MonsterCount() { return _monsterCount; }
  const std::vector<int64_t>& MonsterTableIndexs() const { return _monsterTableIndexs; }
  const std::vector<int64_t>& PetTableIndexs() const { return _petTableIndexs; }
  const std::vector<int64_t>& CurPawnTypeTableIndexs() const { return _curPawnTypeTableIndexs; }
  int32_t CurCreateSlotIndex() const { return _curCreateSlotIndex; }
  void SetCurCreateSlotIndex(int32_t slot) { _curCreateSlotIndex = slot; }
  bool IsCreating(int32_t slot) const;
  int64_t PetIndex() const { return _petIndex; }
  // The C key's heroes: pawns of the first hero rented under the simulator
  // (bounded; a rent past the bound is refused with a log line).
  static constexpr size_t kMaxRentedHeroes = 32;
  void RentHero();
  size_t RentedHeroes() const { return _rentedHeroes.size(); }
  PlayerPawn* RentedHeroAt(size_t i) const;
  // The F7 key's buff: on every monster in the client state, for the buff displays.
  static constexpr int64_t kDebugBuffSkill = 3108425300;
  static constexpr int64_t kDebugBuffAbility = 50005;
  static constexpr float kDebugBuffMs = 15000.0f;
  void BuffEveryMonster();

 protected:
  void Awake() override;
  engine::Routine Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Routine LoadBattleSimulatorWorld();
  engine::Routine CreateCharacter(int32_t slot, uint64_t uid, int64_t charTableIndex, int64_t costumeIndex);
  void OnCharacterReady(int32_t slot, uint64_t uid, int64_t charTableIndex, int64_t costumeIndex);
  void RefreshScreen();
  void ShowError(const std::string& text);

  std::vector<int64_t> _monsterTableIndexs;
  rx::ReactiveProperty<int32_t> _monsterCount{1};
  std::vector<int64_t> _petTableIndexs;
  std::array<bool, kSlots> _creating{};
  int32_t _curCreateSlotIndex = 0;
  std::vector<int64_t> _curPawnTypeTableIndexs;
  int64_t _petIndex = 0;
  engine::Ref<BattleSimulatorMonsterAI> _monsterAI;
  std::vector<engine::Ref<PlayerPawn>> _rentedHeroes;
  size_t _rentsAnswering = 0;
};

}  // namespace VORN::Tool
