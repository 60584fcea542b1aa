#include "pawns/core/PawnShares.h"

#include <cstddef>

#include "pawns/core/BasePawn.h"
#include "pawns/core/CharacterPawn.h"
#include "state/cBasePawnData.h"

namespace VORN {

void SharePawnControl::Bind(BasePawn* pawn) {
  // A tree settled on the pawn bound before reads another one now.
  if (BasePawn* was = Value.Get()) engine::wake::Raise(engine::wake::SlotOf(was));
  Value = engine::Ref<BasePawn>(pawn);
  PawnId = pawn ? pawn->GetPawnID() : 0;
  characterKey_ = dynamic_cast<CharacterPawn*>(pawn) ? Value.Key() : 0;
}

BasePawn* SharePawnControl::Get() const {
  BasePawn* p = Value.Get();
  if (!p) return nullptr;
  const bool character = characterKey_ != 0 && Value.Key() == characterKey_;
  const int32_t id = character ? static_cast<const CharacterPawn*>(p)->GetPawnID() : p->GetPawnID();
  return id == PawnId ? p : nullptr;
}

// The tasks' first reads of a tick, and only those lines: the pawn is large,
// and fetching its lines between them cost a crowd's tick its bandwidth.
void SharePawnControl::FetchAhead() const {
  if (const BasePawn* p = Value.Get()) p->FetchStateAhead();
}

// The reported position, which an idle hero's step compares with its own.
void ShareBaseData::FetchAhead() const {
  if (const cBasePawnData* data = Value.get()) __builtin_prefetch(&data->Position());
}

}  // namespace VORN
