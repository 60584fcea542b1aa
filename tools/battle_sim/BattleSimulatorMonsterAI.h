#pragma once
// The battle simulator's monsters with no server: one controller per spawn
// point keeps a monster of the chosen kind alive there through the client's
// own appear path, lets it wander, fight back, run home and come back after
// its death; the monster AI object fills the first spawn points, switches
// their AI and stands in for the server's boss casts.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/math/Vector3.h"
#include "rx/Disposable.h"
#include "tools/battle_sim/BossSkillControl.h"

namespace VORN {
class CharacterPawn;
class PlayerPawn;
namespace tbl {
struct cMonsterBasicTable_Record;
}
}  // namespace VORN

namespace VORN::Tool {

class BattleSimulatorMonsterController final : public engine::Behaviour {
  VORN_ENGINE_TYPE(BattleSimulatorMonsterController, engine::Behaviour)

 public:
  static constexpr float kWanderRadius = 10.0f;
  static constexpr float kLeashDistance = 20.0f;
  static constexpr float kRespawnSeconds = 1.0f;
  // What a wait of no speed, or of a time that is no number, lasts instead.
  static constexpr float kStillSeconds = 1.0f;
  // A monster whose pawn is not made this long starts no AI (logged).
  static constexpr float kPawnWaitSeconds = 10.0f;
  static constexpr float kYawAtHome = -180.0f;

  void Init() { _isAI = false; }
  void Spawn(int32_t pawnId, int64_t monsterIndex, bool isAI);
  void RefreshAI(bool isAI);
  void Remove();
  // The monster's pawn in the zone world; none while it is being made.
  CharacterPawn* GetMonsterPawn();
  void SetFixTargetPawn();

  int64_t TableIndex() const { return _tableIndex; }
  bool IsAI() const { return _isAI; }
  void ClearAI() { _isAI = false; }
  PlayerPawn* FixTargetPawn() const { return _tempFixTargetPawn.Get(); }
  bool HasFixTargetPawn() const { return static_cast<bool>(_tempFixTargetPawn); }
  int32_t PawnId() const { return _pawnId; }
  // Shown, being made or waiting to come back: a point holding a monster.
  bool HoldsMonster();
  bool InBattle() const { return _crtBattleAI.has_value(); }
  const engine::Vector3& Destination() const { return _destination; }

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  void Listen();
  engine::Routine IdleAI();
  engine::Routine BattleAI(int32_t attacker);
  engine::Routine WaitForSecond(float sec, std::function<void()> actAssign);
  engine::Routine StartAIOnceMade(int32_t pawnId);
  void GoIdle();
  engine::Vector3 GetDestination();
  float GetDirection(const engine::Vector3& destination);
  float GetMonsterPawnDistance(const engine::Vector3& pos);
  void OnVictim(int32_t victimId, int32_t attackerId);
  void OnDisappear(int32_t pawnId);

  engine::Ref<CharacterPawn> _monsterPawn;
  std::shared_ptr<tbl::cMonsterBasicTable_Record> _monsterBasicTableRecord;
  int32_t _pawnId = 0;
  int64_t _tableIndex = 0;
  bool _isAI = false;
  engine::Vector3 _destination;
  engine::Vector3 _preDestination;
  std::optional<engine::RoutineHandle> _crtBattleAI;
  bool _isRespawn = false;
  bool _respawnPending = false;
  int32_t _fixPawnId = 1;
  engine::Ref<PlayerPawn> _tempFixTargetPawn;
  bool _listening = false;
  rx::Disposable _victims;
  rx::Disposable _disappears;
  rx::Disposable _deathEnds;
};

class BattleSimulatorMonsterAI final : public engine::Behaviour {
  VORN_ENGINE_TYPE(BattleSimulatorMonsterAI, engine::Behaviour)

 public:
  static constexpr int32_t kFirstPawnId = 1000;
  static constexpr int32_t kLastPawnId = 9999;

  void Init();
  void CreateMonster(int64_t monsterTableIndex);
  void RefreshMonsterAIMode(bool isAIMode);
  void FixTarget();
  // Keys 1..9 without asking whether they carry a skill.
  void UseSkill(int32_t index);
  BattleSimulatorBaseBossSkillControl* BossSkillControl() const { return _bossSkillControl.get(); }

  std::span<const engine::Ref<BattleSimulatorMonsterController>> MonsterControllers() const {
    return _monsterControllers;
  }
  const std::vector<int64_t>& MonsterTableIndexs() const { return _monsterTableIndexs; }
  int64_t CurMonsterTableIndex() const { return _curMonsterTableIndex; }
  bool IsAIMode() const { return _isAIMode; }

 protected:
  engine::Routine Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void SetupBossSkillControl();
  int32_t GetRandomPawnId() const;

  std::vector<engine::Ref<BattleSimulatorMonsterController>> _monsterControllers;
  std::vector<int64_t> _monsterTableIndexs;
  int64_t _curMonsterTableIndex = 0;
  bool _isAIMode = false;
  std::unique_ptr<BattleSimulatorBaseBossSkillControl> _bossSkillControl;
  rx::Disposable _countChanges;
};

}  // namespace VORN::Tool
