/*
 * Answers questions from the content models and the event bus by resolving a pawn reference and
 * forwarding to the pawn. Each call resolves the reference afresh and keeps no state. A reference
 * that no longer resolves yields zero, null, false or the zero vector, and the one setter then
 * does nothing.
 */
#include "pawns/core/PawnModelQuestions.h"

#include "engine/Animator.h"
#include "pawns/core/CharacterPawn.h"
#include "pawns/factory/PawnFactory.h"

namespace VORN {

int32_t PawnModelQuestions::PawnId(const ModelPawnRef& pawn) {
  CharacterPawn* p = pawn.Get();
  return p ? p->PawnId() : 0;
}

int64_t PawnModelQuestions::TableIndex(const ModelPawnRef& pawn) {
  CharacterPawn* p = pawn.Get();
  return p ? p->TableIndex() : 0;
}

engine::Vector3 PawnModelQuestions::WorldPosition(const ModelPawnRef& pawn) {
  CharacterPawn* p = pawn.Get();
  // The origin is also a possible real position, so this result alone does not tell a caller that
  // the pawn is gone.
  return p ? p->transform()->position() : engine::Vector3::zero();
}

std::shared_ptr<cQuestData> PawnModelQuestions::GetHaveQuestData(const ModelPawnRef& pawn) {
  CharacterPawn* p = pawn.Get();
  return p ? p->GetHaveQuestData() : nullptr;
}

int32_t PawnModelQuestions::InteractionTargetPawnId(const ModelPawnRef& pawn) {
  CharacterPawn* p = pawn.Get();
  return p ? p->InteractionTargetPawnId() : 0;
}

bool PawnModelQuestions::IsFighting(const ModelPawnRef& pawn) {
  CharacterPawn* p = pawn.Get();
  if (!p) return false;
  // The pawn's state decides first. Otherwise the animator's layer 0 is compared with three attack
  // state names, so a pawn outside the battle state still counts as fighting while one of them
  // plays.
  if (p->CurState() == ePawnState::STATE_BATTLE) return true;
  const engine::Animator* animator = p->Animator();
  if (!animator) return false;
  const engine::AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo(0);
  for (const char* attack :
       {PawnFactory::ATTACK_STATE_NAME_01, PawnFactory::ATTACK_STATE_NAME_02, PawnFactory::ATTACK_STATE_NAME_03}) {
    if (state.IsName(attack)) return true;
  }
  return false;
}

int64_t PawnEventQuestions::PawnTableIndex(const engine::Ref<CharacterPawn>& pawn) {
  CharacterPawn* p = pawn.Get();
  return p ? p->TableIndex() : 0;
}

int32_t PawnEventQuestions::PawnTypeValue(const engine::Ref<CharacterPawn>& pawn) {
  CharacterPawn* p = pawn.Get();
  return p ? static_cast<int32_t>(p->PawnType()) : 0;
}

void PawnEventQuestions::SetPawnInteraction(const engine::Ref<CharacterPawn>& pawn, bool on) {
  if (CharacterPawn* p = pawn.Get()) p->SetIsInteraction(on);
}

}  // namespace VORN
