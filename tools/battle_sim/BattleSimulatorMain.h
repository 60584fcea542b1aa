#pragma once
// The battle simulator's scene mode: a simulator in a world of its own, its
// heroes standing as pawns in the party slots; the fight of BattleSimulation
// run one step per frame under its screen, the lists the screen offers
// (heroes, monsters by name, pets) and the monster kind, count and AI the
// developer picks.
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
#include "tools/battle_sim/BattleSimulation.h"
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
  // The scene's spawn points, in name order.
  static std::span<const BattleSpawnPoint> SpawnPointsOfTheScene();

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
  void FixTarget();
  // Key 1..9 of the boss skill keys, without asking whether it carries a skill.
  void UseBossSkill(int key);
  const BattleSimulatorBaseBossSkillControl* BossSkillControl() const;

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
  // The fight; none until the start step has made it.
  BattleSimulation* Simulation() const { return _simulation.get(); }
  // The fight's latest lines, oldest first (bounded).
  const std::vector<std::string>& Trace() const { return _trace; }
  static constexpr size_t kTraceLines = 200;

 protected:
  void Awake() override;
  engine::Routine Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Routine CreateCharacter(int32_t slot, uint64_t uid, int64_t charTableIndex, int64_t costumeIndex);
  void OnCharacterReady(int32_t slot, uint64_t uid, int64_t charTableIndex, int64_t costumeIndex);
  void RefreshScreen();
  void RefreshBossSkillPanel();
  void ShowError(const std::string& text);

  std::vector<int64_t> _monsterTableIndexs;
  rx::ReactiveProperty<int32_t> _monsterCount{1};
  std::vector<int64_t> _petTableIndexs;
  std::array<bool, kSlots> _creating{};
  int32_t _curCreateSlotIndex = 0;
  std::vector<int64_t> _curPawnTypeTableIndexs;
  int64_t _petIndex = 0;
  std::unique_ptr<BattleSimulation> _simulation;
  std::vector<engine::Ref<PlayerPawn>> _rentedHeroes;
  size_t _rentsAnswering = 0;
  std::vector<std::string> _trace;
  rx::Disposable _countChanges;
  rx::Disposable _attacks;
};

}  // namespace VORN::Tool
