#pragma once
// The two variables every pawn tree shares: "_pawn", the pawn, and "_data",
// its bound record.
#include <cstdint>
#include <memory>

#include "engine/Ref.h"
#include "engine/behavior/SharedVariable.h"

namespace VORN {

class BasePawn;
class cBasePawnData;

// The pawn with the id it had when it was bound: once the pawn goes back to
// its pool and serves another id, Get answers none, never the next pawn.
class SharePawnControl final : public engine::behavior::SharedVariable<engine::Ref<BasePawn>> {
 public:
  using SharedVariable::SharedVariable;
  explicit SharePawnControl(BasePawn* pawn) { Bind(pawn); }

  void Bind(BasePawn* pawn);
  BasePawn* Get() const;
  void FetchAhead() const override;
  int32_t PawnId = 0;

 private:
  // The handle of the character bound, whose id is read in place, not
  // through the pawn's head: the same handle is the same object, so the same
  // kind, also if the value is later set without a bind.
  uint64_t characterKey_ = 0;
};

class ShareBaseData final : public engine::behavior::SharedVariable<std::shared_ptr<cBasePawnData>> {
 public:
  using SharedVariable::SharedVariable;
  void FetchAhead() const override;
};

}  // namespace VORN
