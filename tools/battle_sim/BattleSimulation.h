#pragma once
// The battle simulator's fight with no server: monsters kept alive at their
// spawn points, wandering, fighting back when hit, leashed home and
// respawned under the same pawn id, and the hero's hits and damage-over-time
// buffs resolved locally, all on a frame clock of its own.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Random.h"
#include "engine/math/Vector3.h"
#include "rx/Disposable.h"
#include "tools/battle_sim/BattleScenario.h"
#include "tools/battle_sim/BossSkillControl.h"

namespace VORN::tbl {
struct cMonsterBasicTable_Record;
}

namespace VORN::Tool {

// What a monster kind brings from its monster and skill level rows.
struct BattleMonsterKind {
  int64_t index = 0;
  int32_t level = 1;
  int32_t hp = 1;
  float walkSpeed = 0;
  float runSpeed = 0;
  float aspd = 0;
  float range = 0;  // use distance of its first skill at level 1
  int64_t skill = 0;
  // The row the boss skill keys are built from; none gives no keys.
  std::shared_ptr<const tbl::cMonsterBasicTable_Record> record;
};

class BattleSimulation {
 public:
  // Leash distance, respawn delay and the hero's fixed pawn id.
  static constexpr float kLeashDistance = 20.0f;
  static constexpr double kRespawnSeconds = 1.0;
  static constexpr int32_t kHeroPawnId = 1;

  using Sink = std::function<void(const std::string& line)>;
  BattleSimulation(const BattleScenario& scenario, const BattleMonsterKind& kind, int32_t seed, float dt, Sink sink);
  ~BattleSimulation();
  BattleSimulation(const BattleSimulation&) = delete;
  BattleSimulation& operator=(const BattleSimulation&) = delete;

  // Runs the frames up to the scenario's end (or `frames` when above 0).
  void Run(int64_t frames = 0);
  void Step();

  double Now() const { return _now; }
  int64_t Frame() const { return _frame; }
  // Routine steps and delayed calls waiting, the scenario's own left out.
  size_t PendingCalls() const;
  size_t LivePawns() const { return _pawns.size(); }
  int32_t PawnIdAt(size_t spawn) const;
  int32_t HpOf(int32_t pawnId) const;
  engine::Vector3 PositionOf(int32_t pawnId) const;
  uint64_t Hash() const { return _hash; }

  // What a scenario changes while the fight runs.
  const BattleMonsterKind& Kind() const { return _kind; }
  int32_t MonsterCount() const { return _count; }
  size_t SpawnPoints() const { return _spawnPoints.size(); }
  // Fills the first `count` spawn points and empties the others.
  void SetMonsterCount(int32_t count);
  void SetAIMode(bool isAIMode);
  bool IsAIMode() const { return _isAIMode; }
  // The boss skill keys aim at the hero; nothing without monsters or keys.
  void FixTarget();
  // Key 1..9 of the boss skill keys; `ask` lets only a key carrying a skill through.
  void PressBossKey(int key, bool ask);
  const BattleSimulatorBaseBossSkillControl* BossSkillControl() const { return _bossSkillControl.get(); }

 private:
  struct Buff {
    int32_t id = 0;
    float value = 0;
    uint64_t owner = 0;  // its tick timer and its expiry
  };
  struct PawnData : BossSkillPawn {
    bool isMonster = false;
    int32_t hp = 0;
    int32_t hpMax = 0;
    engine::Vector3 moveTo;
    float moveSpeed = 0;
    bool moving = false;
    bool dead = false;
    std::vector<Buff> buffs;
  };
  struct SpawnPoint {
    std::string name;
    engine::Vector3 home;
    uint64_t owner = 0;
    int32_t pawnId = 0;
    bool isAI = false;
    bool isRespawn = false;
    bool inBattle = false;
    engine::Vector3 destination;
    engine::Vector3 preDestination;
  };
  struct Call {
    uint64_t owner;
    std::function<void()> fn;
  };

  void Print(const std::string& line);
  void After(uint64_t owner, double seconds, std::function<void()> fn);
  void StopAll(uint64_t owner);
  void Scenario(const BattleScenarioEvent& e);

  void CreateMonster();
  void SetupBossSkillControl();
  int32_t RandomPawnId();
  void Spawn(SpawnPoint& sp, int32_t pawnId, bool isAI);
  void RefreshAI(SpawnPoint& sp, bool isAI);
  void Remove(SpawnPoint& sp);
  void Disappear(int32_t pawnId);
  void IdleAI(SpawnPoint& sp);
  void BattleAI(SpawnPoint& sp, int32_t attacker);
  void Chase(SpawnPoint& sp, int32_t attacker, int pass);
  void Attack(SpawnPoint& sp, int32_t attacker);
  void MoveMonster(PawnData& pawn, const engine::Vector3& to, float speed);

  PawnData* Find(int32_t pawnId);
  void Hit(int32_t attacker, PawnData& target, int32_t damage, int flags);
  void AddDebuff(int32_t attacker, PawnData& target, float value, int32_t ticks, int32_t durationMs);
  void RemoveBuff(int32_t pawnId, int32_t buffId);
  void TickDebuff(int32_t attacker, std::weak_ptr<PawnData> data, int32_t buffId, float value);

  BattleScenario _scenario;
  BattleMonsterKind _kind;
  engine::RandomGenerator _random;
  double _dt;
  Sink _sink;
  double _now = 0;
  int64_t _frame = 0;
  uint64_t _hash;
  uint64_t _nextOwner = 1;
  uint64_t _sequence = 0;
  int32_t _count = 0;
  bool _isAIMode = false;
  bool _bossSkillsOffered = false;
  std::map<std::pair<double, uint64_t>, Call> _calls;
  std::map<int32_t, std::shared_ptr<PawnData>> _pawns;
  std::vector<SpawnPoint> _spawnPoints;
  std::unique_ptr<BattleSimulatorBaseBossSkillControl> _bossSkillControl;
  rx::Disposable _casts;
};

// The kind's numbers from the loaded tables; an error text naming the
// missing row otherwise.
std::string ReadBattleMonsterKind(int64_t monsterIndex, BattleMonsterKind& out);

}  // namespace VORN::Tool
