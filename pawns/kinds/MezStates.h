#pragma once
// The crowd-control states: knock-back and grab move the pawn, knock-down,
// stun and freeze pose it; hold, stone, sleep, paralysis and fear drop
// themselves at start (they play nothing). None talks to the server.
#include <cstdint>
#include <memory>

#include "pawns/core/IMezState.h"

namespace VORN {


class MezStateBase : public IMezState {
 public:
  const sBuffData& BuffData() const override { return _buffData; }
  int MezOrder() const override { return 0; }
  float MezEndTime() const override { return _mezEndTime; }
  void SetupMezData(CharacterPawn* pawn, const sBuffData& buffData, std::span<const Arg> args) override;

 protected:
  virtual void TakeArgs(std::span<const Arg> /*args*/) {}
  CharacterPawn* Pawn() const { return _characterPawn.Get(); }
  // The end has not passed and is a number.
  bool IsRunning() const;

  engine::Ref<CharacterPawn> _characterPawn;
  sBuffData _buffData;
  float _mezEndTime = 0.0f;
};

// Travels in a straight line to the landing point, then gets up.
class MezKnockback final : public MezStateBase {
 public:
  bool TryOnStart() override;
  bool TryOnUpdate() override;
  float KnockbackSec() const { return _knockbackSec; }
  float TotalMezSec() const { return _totalMezSec; }

 private:
  void TakeArgs(std::span<const Arg> args) override;

  engine::Vector3 _castPos;
  engine::Vector3 _destPos;
  int64_t _knockbackSpeed = 0;
  float _progress = 0.0f;
  float _knockbackSec = 0.0f;
  float _totalMezSec = 0.0f;
  engine::Vector3 _knockbackStartPos;
  bool _isFirstCall = false;
  float _adjustSec = 0.8f;
  float _totalProgress = 0.0f;
};

// Pulled in a straight line to the caster's point.
class MezGrab final : public MezStateBase {
 public:
  bool TryOnStart() override;
  bool TryOnUpdate() override;

 private:
  void TakeArgs(std::span<const Arg> args) override;

  engine::Vector3 _castPos;
  engine::Vector3 _destPos;
  float _progress = 0.0f;
  float _knockbackSec = 0.0f;
  engine::Vector3 _knockbackStartPos;
};

class MezKnockdown final : public MezStateBase {
 public:
  int MezOrder() const override { return 2; }
  bool TryOnStart() override;
  bool TryOnUpdate() override;

 private:
  void TakeArgs(std::span<const Arg> args) override;
  engine::Ref<CharacterPawn> _targetPawn;
};

class MezStun final : public MezStateBase {
 public:
  int MezOrder() const override { return 2; }
  bool TryOnStart() override;
  bool TryOnUpdate() override;
};

class MezFrozen final : public MezStateBase {
 public:
  bool TryOnStart() override;
  bool TryOnUpdate() override;
};

// Hold, stone, sleep, paralysis and fear: dropped when they reach the head.
class MezDropped : public MezStateBase {
 public:
  bool TryOnStart() override { return false; }
  bool TryOnUpdate() override { return false; }
};
class MezHold final : public MezDropped {};
class MezStone final : public MezDropped {};
class MezSleep final : public MezDropped {};
class MezParalyzed final : public MezDropped {};
class MezFear final : public MezDropped {};

// The state a buff of that ability type starts; none for the others
// (taunt included).
std::shared_ptr<IMezState> MakeMezState(eNetAbilityType abilityType);

}  // namespace VORN
