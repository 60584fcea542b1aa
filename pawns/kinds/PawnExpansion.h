#pragma once
// The optional presentation scripts a hero's or monster's object template
// may carry, in their base form: the flags and hooks the pawns call. The
// per-boss and per-hero scripts derive from them and play their own
// presentation.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/math/Vector3.h"
#include "rx/Disposable.h"

namespace VORN {

class CharacterPawn;
class PlayerPawn;
class MonsterPawn;
namespace NetPacket {
struct sNetCastingSkillInfoT;
}

class BasePawnExpansion : public engine::Behaviour {
  VORN_ENGINE_TYPE(BasePawnExpansion, engine::Behaviour)

 public:
  // The script subscribes its own animator-state handlers instead of the pawn's.
  bool IsOverrideAnimatorStateMachineTrigger() const { return _isOverrideAnimatorStateMachineTrigger; }
  void SetIsOverrideAnimatorStateMachineTrigger(bool v) { _isOverrideAnimatorStateMachineTrigger = v; }
  // Subscribes the script's handlers; nothing in the base.
  virtual void SetupAnimatorStateMachineTrigger() {}

 protected:
  bool _isOverrideAnimatorStateMachineTrigger = false;
  std::vector<rx::Disposable> _animatorSubscribers;
};

class MonsterPawnExpansion : public BasePawnExpansion {
  VORN_ENGINE_TYPE(MonsterPawnExpansion, BasePawnExpansion)

 public:
  // The attack the server announced last.
  struct AttackData {
    int64_t skillIndex = 0;
    engine::Vector3 startSkillPos;
    float startSkillDir = 0.0f;
    engine::Vector3 endSkillPos;
    float endSkillDir = 0.0f;
    int16_t atkMotionNo = 0;
    int16_t attackCount = 0;
    int32_t targetPawnId = 0;
  };

  bool IsOverrideOnAttack() const { return _isOverrideOnAttack; }
  bool IsOverrideDisappear() const { return _isOverrideDisappear; }
  bool IsOverrideDie() const { return _isOverrideDie; }
  bool IsLockRotation() const { return _isLockRotation; }
  void SetIsLockRotation(bool v) { _isLockRotation = v; }
  bool IsFixLockRotation() const { return _isFixLockRotation; }
  int32_t PawnId() const { return _pawnId; }
  const AttackData& Attack() const { return _attack; }

  // Binds the script to the monster; the base keeps the pawn and its id.
  virtual void Setup(CharacterPawn* pawn);
  // Drops the animator subscriptions and the attack data.
  virtual void Clear();
  // The base stores the attack.
  virtual void OnAttack(int64_t skillIndex, const engine::Vector3& startSkillPos, float startSkillDir,
                        const engine::Vector3& endSkillPos, float endSkillDir, int16_t atkMotionNo,
                        int16_t attackCount, int32_t targetPawnId);
  virtual void Disappear(const std::shared_ptr<NetPacket::sNetCastingSkillInfoT>& /*casting*/) {}
  virtual void Die() {}

 protected:
  engine::Ref<CharacterPawn> _pawn;
  int32_t _pawnId = 0;
  AttackData _attack;
  bool _isOverrideOnAttack = false;
  bool _isOverrideDisappear = false;
  bool _isOverrideDie = false;
  bool _isLockRotation = false;
  bool _isFixLockRotation = false;
};

class PlayerPawnExpansion : public BasePawnExpansion {
  VORN_ENGINE_TYPE(PlayerPawnExpansion, BasePawnExpansion)

 public:
  virtual void Setup(PlayerPawn* pawn);
  virtual void Clear();
  // Stores the stance; the base handles none.
  virtual bool IsOverrideStanceIndex(int64_t stanceIndex);
  PlayerPawn* Pawn() const { return _pawn.Get(); }
  int64_t StanceIndex() const { return _stanceIndex; }

 protected:
  engine::Ref<PlayerPawn> _pawn;
  int64_t _stanceIndex = 0;
};

}  // namespace VORN
