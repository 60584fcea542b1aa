#pragma once
// The content models' questions about one pawn, answered by the pawn; a pawn
// that is gone answers as none.
#include "shell/EventServices.h"
#include "state/models/ModelServices.h"

namespace VORN {

class PawnModelQuestions final : public IModelPawns {
 public:
  int32_t PawnId(const ModelPawnRef& pawn) override;
  int64_t TableIndex(const ModelPawnRef& pawn) override;
  engine::Vector3 WorldPosition(const ModelPawnRef& pawn) override;
  // The quest mark's quest of an NPC pawn; none for other pawns.
  std::shared_ptr<cQuestData> GetHaveQuestData(const ModelPawnRef& pawn) override;
  int32_t InteractionTargetPawnId(const ModelPawnRef& pawn) override;
  // In the battle state, or in one of the attack states of its animator.
  bool IsFighting(const ModelPawnRef& pawn) override;
};

// The event bus's questions about one pawn, answered likewise.
class PawnEventQuestions final : public EventPawnServices {
 public:
  int64_t PawnTableIndex(const engine::Ref<CharacterPawn>& pawn) override;
  int32_t PawnTypeValue(const engine::Ref<CharacterPawn>& pawn) override;
  void SetPawnInteraction(const engine::Ref<CharacterPawn>& pawn, bool on) override;
};

}  // namespace VORN
