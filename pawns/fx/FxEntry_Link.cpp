#include "pawns/fx/FxEntry_Link.h"

#include "engine/Transform.h"
#include "engine/math/Quaternion.h"
#include "pawns/core/CharacterPawn.h"

namespace VORN {

void FxEntry_Link::SetPawnControl(CharacterPawn* pawn) { _pawn = pawn; }
CharacterPawn* FxEntry_Link::PawnControl() const { return _pawn.Get(); }

engine::Routine FxEntry_Link::OnPlay() {
  // Each frame the beam starts at its member and faces the next one.
  engine::Ref<FxEntry_Link> self(this);
  while (self && _target && _subTarget) {
    const engine::Vector3 from = _target->position();
    const engine::Vector3 to = _subTarget->position();
    transform()->SetPosition(from);
    if ((to - from).sqrMagnitude() > 0.0f) transform()->SetRotation(engine::Quaternion::LookRotation(to - from));
    co_await engine::NextFrame{};
  }
}

}  // namespace VORN
