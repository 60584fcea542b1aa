// The hero's answers to its presentation script. The skill start and end are
// the hero's own; its non-skill handlers in a staged stance are still to
// be filled in by the stance binding.
#include "pawns/fx/FxEntry.h"
#include "pawns/kinds/PlayerPawn.h"
#include "runtime/Format.h"
#include "state/cBasePawnData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cSkillBasicTable.h"
#include "tables/gen/cStanceBasicTable.h"

namespace VORN {

bool PlayerPawn::TryGetPawnInfluenceType(eNetInfluenceType& type) const {
  if (!PawnData()) return false;
  type = PawnData()->InfluenceType();
  return true;
}

engine::Transform* PlayerPawn::ExpansionTransform() { return CachedTransform(); }

void PlayerPawn::ExpansionPlayFx(const std::string& fxName, FxArrival arrival, eFxType fixFxType,
                                 const engine::Vector3& fixStartPos) {
  if (fxName.empty()) return;
  PlayFx(
      fxName,
      [arrival = std::move(arrival)](engine::GameObject* go) {
        FxEntry* fx = go ? go->GetComponent<FxEntry>() : nullptr;
        if (fx && arrival) arrival(fx);
      },
      static_cast<int32_t>(fixFxType), fixStartPos);
}

void PlayerPawn::ExpansionPlayAttackFx(const std::string& fxName, float /*speed*/, float /*distance*/,
                                       float /*playTime*/, eFxType fixFxType, bool /*isPlayDependance*/,
                                       const engine::Vector3& fixStartPos, const engine::Vector3& /*fixStartRot*/,
                                       int64_t /*interactionIdx*/) {
  if (fxName.empty()) return;
  PlayFx(fxName, nullptr, static_cast<int32_t>(fixFxType), fixStartPos);
}

bool PlayerPawn::TryGetCurUseSkillCastFireTime(int32_t& castFireTimeMs) const {
  auto skill = detail::Row(TableManager::skillBasicTable(), CastSkillIndex());
  if (!skill) return false;
  castFireTimeMs = skill->CAST_FIRE_TIME;
  return true;
}

// A staged skill starts and ends through the hero's own skill handling:
// cool-down, skill-use event and range warning; the tree lock released and
// the position published at the end.
void PlayerPawn::ExpansionSkillEnter(const std::string& animationName) { Animator_SkillEnter(animationName); }

void PlayerPawn::ExpansionSkillExit() { Animator_SkillExit(); }

std::string PlayerPawn::ExpansionSkillFxName(int64_t skillIndex) {
  if (skillIndex == 0 || !_stanceBasicTableRecord) return {};
  auto skill = detail::Row(TableManager::skillBasicTable(), skillIndex);
  if (!skill) return {};
  return runtime::Format("FX_Skill_PC_{0}_{1}_{2}",
                         {PawnCode(), _stanceBasicTableRecord->STANCE_CODE.str(), skill->SKILL_CODE.str()});
}

}  // namespace VORN
