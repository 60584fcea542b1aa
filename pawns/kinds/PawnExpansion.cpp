#include "pawns/kinds/PawnExpansion.h"

#include "pawns/core/CharacterPawn.h"
#include "pawns/kinds/PlayerPawn.h"

namespace VORN {

void MonsterPawnExpansion::Setup(CharacterPawn* pawn) {
  _pawn = pawn;
  _pawnId = pawn ? pawn->PawnId() : 0;
}

void MonsterPawnExpansion::Clear() {
  for (auto& d : _animatorSubscribers) d.Dispose();
  _animatorSubscribers.clear();
  _attack = {};
}

void MonsterPawnExpansion::OnAttack(int64_t skillIndex, const engine::Vector3& startSkillPos, float startSkillDir,
                                    const engine::Vector3& endSkillPos, float endSkillDir, int16_t atkMotionNo,
                                    int16_t attackCount, int32_t targetPawnId) {
  _attack = {skillIndex, startSkillPos, startSkillDir, endSkillPos, endSkillDir, atkMotionNo, attackCount,
             targetPawnId};
}

void PlayerPawnExpansion::Setup(PlayerPawn* pawn) { _pawn = pawn; }

void PlayerPawnExpansion::Clear() {
  for (auto& d : _animatorSubscribers) d.Dispose();
  _animatorSubscribers.clear();
  _pawn.Reset();
}

bool PlayerPawnExpansion::IsOverrideStanceIndex(int64_t stanceIndex) {
  _stanceIndex = stanceIndex;
  return false;
}

}  // namespace VORN
