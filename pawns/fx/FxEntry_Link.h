#pragma once
// A link beam of a link-damage group: drawn from one member's hit target to
// the next member's. The zone world sets it up for each member of the ring.
#include "engine/Ref.h"
#include "pawns/fx/FxEntry.h"

namespace VORN {

class FxEntry_Link : public FxEntry {
  VORN_ENGINE_TYPE(FxEntry_Link, FxEntry)

 public:
  engine::Routine OnPlay() override;
  void SetPawnControl(CharacterPawn* pawn) override;
  void SetPawnId(int32_t pawnId) override { _pawnId = pawnId; }
  void SetTarget(engine::Transform* node) override { _target = node; }
  void SetSubTarget(engine::Transform* node) override { _subTarget = node; }
  void SetBuffId(int32_t buffId) override { _buffId = buffId; }

  CharacterPawn* PawnControl() const;
  int32_t PawnId() const { return _pawnId; }
  engine::Transform* Target() const { return _target.Get(); }
  engine::Transform* SubTarget() const { return _subTarget.Get(); }
  int32_t BuffId() const { return _buffId; }

 private:
  engine::Ref<CharacterPawn> _pawn;
  int32_t _pawnId = 0;
  engine::Ref<engine::Transform> _target;
  engine::Ref<engine::Transform> _subTarget;
  int32_t _buffId = 0;
};

}  // namespace VORN
