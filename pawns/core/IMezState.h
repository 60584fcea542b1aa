#pragma once
// One crowd-control state applied to a character pawn. The pawn keeps its
// states in a list ordered by MezOrder (stable: equal orders keep their
// arrival order); the head is the state in charge, which the mez tasks
// start and update each frame until it reports the end.
#include <span>
#include <variant>

#include "engine/Ref.h"
#include "engine/math/Vector3.h"
#include "shell/BuffData.h"

namespace VORN {

class CharacterPawn;

class IMezState {
 public:
  // An argument of SetupMezData: a position (knock-back and grab: caster,
  // landing point) or a pawn (knock-down: the caster, none when gone).
  using Arg = std::variant<engine::Vector3, engine::Ref<CharacterPawn>>;

  virtual ~IMezState() = default;
  virtual const sBuffData& BuffData() const = 0;
  virtual int MezOrder() const = 0;
  // Seconds on the real-time clock since start-up.
  virtual float MezEndTime() const = 0;
  virtual void SetupMezData(CharacterPawn* pawn, const sBuffData& buffData, std::span<const Arg> args) = 0;
  // False: drop the state now.
  virtual bool TryOnStart() = 0;
  // True: the state is over.
  virtual bool TryOnUpdate() = 0;
};

}  // namespace VORN
