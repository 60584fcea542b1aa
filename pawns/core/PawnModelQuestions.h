#pragma once
// The content models' questions about one pawn, answered by the pawn; a pawn
// that is gone answers as none.
#include "state/models/ModelServices.h"

namespace VORN {

class PawnModelQuestions final : public IModelPawns {
 public:
  int32_t PawnId(const ModelPawnRef& pawn) override;
  int64_t TableIndex(const ModelPawnRef& pawn) override;
  engine::Vector3 WorldPosition(const ModelPawnRef& pawn) override;
  int32_t InteractionTargetPawnId(const ModelPawnRef& pawn) override;
  // In the battle state, or in one of the attack states of its animator.
  bool IsFighting(const ModelPawnRef& pawn) override;
};

}  // namespace VORN
