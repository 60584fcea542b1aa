#pragma once
// The character pawn kinds in their least form: each names its kind and its
// tree and binds and stands; their own behaviour (stances, casting, monster
// attacks, NPC functions) is built on these.
#include <string>

#include "pawns/core/CharacterPawn.h"

namespace VORN {

class PlayerPawn : public CharacterPawn {
  VORN_ENGINE_TYPE(PlayerPawn, CharacterPawn)

 public:
  ePawnType PawnType() const override { return ePawnType::PLAYER; }
  void Init(engine::AnyArgs args_) override;
  void ResetObservableStateMachine() override {}
  // The party leader's hero.
  bool IsLeader() const;
  void ClearBackCostume();
};

class MonsterPawn : public CharacterPawn {
  VORN_ENGINE_TYPE(MonsterPawn, CharacterPawn)

 public:
  ePawnType PawnType() const override { return ePawnType::MONSTER; }
  void Init(engine::AnyArgs args_) override;
  void ResetObservableStateMachine() override {}
};

class MonsterObjectPawn final : public CharacterPawn {
  VORN_ENGINE_TYPE(MonsterObjectPawn, CharacterPawn)

 public:
  ePawnType PawnType() const override { return ePawnType::MONSTER_OBJECT; }
  void ResetObservableStateMachine() override {}
};

class MatePawn final : public MonsterPawn {
  VORN_ENGINE_TYPE(MatePawn, MonsterPawn)

 public:
  ePawnType PawnType() const override { return ePawnType::MATE; }
};

class NonPlayerPawn final : public CharacterPawn {
  VORN_ENGINE_TYPE(NonPlayerPawn, CharacterPawn)

 public:
  ePawnType PawnType() const override { return ePawnType::NPC; }
  void Init(engine::AnyArgs args_) override;
  void ResetObservableStateMachine() override {}
};

}  // namespace VORN
