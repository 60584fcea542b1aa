#pragma once
// The battle simulator's scene mode: the fight of BattleSimulation run one
// step per frame under its screen, up to three heroes in the party slots,
// the lists the screen offers (heroes, monsters by name, pets) and the
// monster kind, count and AI the developer picks.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/Routine.h"
#include "rx/Disposable.h"
#include "rx/ReactiveProperty.h"
#include "state/cBasePawnData.h"
#include "tools/ToolMode.h"
#include "tools/battle_sim/BattleSimulation.h"

namespace VORN {
class cUserPawnData;
}

namespace VORN::Tool {

class BattleSimulatorMain final : public ToolMode {
  VORN_ENGINE_TYPE(BattleSimulatorMain, ToolMode)

 public:
  static constexpr const char* kScene = "TOOL_02_BattleSimulator";
  static constexpr int64_t kFirstMonster = 10004;
  static constexpr int64_t kFirstHero = 1000100100;
  static constexpr int32_t kSlots = 3;
  static constexpr int32_t kMaxMonsterCount = 9;

  // The first battle simulator of the process still alive.
  static BattleSimulatorMain* inst();
  // The scene's spawn points, in name order.
  static std::span<const BattleSpawnPoint> SpawnPointsOfTheScene();

  // A hero (with its own or the given clothes) into the current slot; a
  // slot still being created and an index without an owned hero are ignored.
  void SetCharacter(int64_t charTableIndex);
  void SetCharacter(int64_t charTableIndex, int64_t costumeIndex);
  // Slot 0 is never emptied.
  void RemoveCharacter(int32_t slot);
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
  const std::vector<int64_t>& CharacterTableIndexs() const { return _characterTableIndexs; }
  const std::vector<int64_t>& MonsterTableIndexs() const { return _monsterTableIndexs; }
  const std::vector<int64_t>& PetTableIndexs() const { return _petTableIndexs; }
  const std::vector<int64_t>& CurPawnTypeTableIndexs() const { return _curPawnTypeTableIndexs; }
  int32_t CurCreateSlotIndex() const { return _curCreateSlotIndex; }
  void SetCurCreateSlotIndex(int32_t slot) { _curCreateSlotIndex = slot; }
  const std::array<std::shared_ptr<cUserPawnData>, kSlots>& PawnDatas() const { return _pawnDatas; }
  bool IsCreating(int32_t slot) const;
  int64_t PetIndex() const { return _petIndex; }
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
  void RefreshScreen();
  void RefreshBossSkillPanel();
  void ShowError(const std::string& text);

  std::vector<int64_t> _characterTableIndexs;
  std::vector<uint64_t> _characterUids;  // by position in _characterTableIndexs
  std::vector<int64_t> _monsterTableIndexs;
  rx::ReactiveProperty<int32_t> _monsterCount{1};
  std::vector<int64_t> _petTableIndexs;
  std::array<bool, kSlots> _creating{};
  int32_t _curCreateSlotIndex = 0;
  std::vector<int64_t> _curPawnTypeTableIndexs;
  std::array<std::shared_ptr<cUserPawnData>, kSlots> _pawnDatas;
  int64_t _petIndex = 0;
  std::unique_ptr<BattleSimulation> _simulation;
  std::vector<std::string> _trace;
  rx::Disposable _countChanges;
  rx::Disposable _skillUnregist;
  rx::Disposable _attacks;
};

}  // namespace VORN::Tool
