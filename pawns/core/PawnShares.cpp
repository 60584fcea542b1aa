#include "pawns/core/PawnShares.h"

#include "pawns/core/BasePawn.h"

namespace VORN {

void SharePawnControl::Bind(BasePawn* pawn) {
  Value = engine::Ref<BasePawn>(pawn);
  PawnId = pawn ? pawn->GetPawnID() : 0;
}

BasePawn* SharePawnControl::Get() const {
  BasePawn* p = Value.Get();
  return p && p->GetPawnID() == PawnId ? p : nullptr;
}

}  // namespace VORN
