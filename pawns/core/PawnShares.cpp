#include "pawns/core/PawnShares.h"

#include <cstddef>

#include "pawns/core/BasePawn.h"
#include "pawns/core/CharacterPawn.h"
#include "state/cBasePawnData.h"

namespace VORN {

void SharePawnControl::Bind(BasePawn* pawn) {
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

// The tasks' first reads of a tick: the pawn's head, where its kind and
// state are looked up, and a character's id, which every Get compares.
void SharePawnControl::FetchAhead() const {
  const auto* p = reinterpret_cast<const char*>(Value.Get());
  if (!p) return;
  for (size_t at = 0; at < 384; at += 64) __builtin_prefetch(p + at);
}

// The reported position, which an idle hero's step compares with its own.
void ShareBaseData::FetchAhead() const {
  if (const cBasePawnData* data = Value.get()) __builtin_prefetch(&data->Position());
}

}  // namespace VORN
