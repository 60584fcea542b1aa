// The monster's answers to its presentation script. Effect placement and
// the attack-effect flight belong to the pawn's effect code: until it plays
// attack effects itself they go through its PlayFx.
#include <cmath>
#include <string>

#include "engine/math/Quaternion.h"
#include "pawns/core/PawnServices.h"
#include "pawns/fx/FxEntry.h"
#include "pawns/kinds/PawnKinds.h"
#include "runtime/Format.h"
#include "shell/Extensions.h"
#include "state/cBasePawnData.h"

namespace VORN {

// On false, type is left untouched, so the caller must test the result before reading it.
bool MonsterPawn::TryGetPawnInfluenceType(eNetInfluenceType& type) const {
  if (!PawnData()) return false;
  type = PawnData()->InfluenceType();
  return true;
}

engine::Transform* MonsterPawn::ExpansionTransform() { return CachedTransform(); }

// The arrival callback is not certain to run: an empty name returns before anything is requested,
// and an object that is null or has no FxEntry is passed over in silence. Callers must not wait on
// it to go on.
void MonsterPawn::ExpansionPlayFx(const std::string& fxName, FxArrival arrival, eFxType fixFxType,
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

// The script gives its rotation as Euler angles, which are turned into a quaternion here for
// PlayAttackFx. An empty name plays nothing.
void MonsterPawn::ExpansionPlayAttackFx(const std::string& fxName, float speed, float distance, float playTime,
                                        eFxType fixFxType, bool isPlayDependance, const engine::Vector3& fixStartPos,
                                        const engine::Vector3& fixStartRot, int64_t interactionIdx) {
  if (fxName.empty()) return;
  PlayAttackFx(fxName, speed, distance, playTime, fixFxType, isPlayDependance, fixStartPos,
               engine::Quaternion::Euler(fixStartRot), interactionIdx);
}

bool MonsterPawn::ExpansionSampleOnMesh(const engine::Vector3& pos, engine::Vector3& onMesh) {
  return Extensions::TryToSamplePosition(pos, onMesh);
}

// Takes radians, whereas OnAttack works in degrees. A rotation about the y axis uses the sine and
// cosine of half the angle: pi / 2 gives y and w of about 0.707. Any earlier pitch or roll is
// replaced by zero.
void MonsterPawn::ExpansionSetYaw(float radians) {
  const float half = radians * 0.5f;
  CachedTransform()->SetRotation(engine::Quaternion(0.0f, std::sin(half), 0.0f, std::cos(half)));
}

// Without a current zone there is no pool to return to, and the pawn stays as it is. After a
// return, the caller should treat the pawn as no longer its own.
void MonsterPawn::ExpansionReturnPawn() {
  if (IPawnZoneWorld* zone = PawnServices::CurZoneWorld()) zone->ReturnPawnToPool(this);
}

void MonsterPawn::ExpansionPlaySkillSound(int32_t skillMainNumber, int32_t skillSubNumber, float playSpeed) {
  PlaySkillSound(skillMainNumber, skillSubNumber, playSpeed);
}

std::string MonsterPawn::ExpansionBasicAttackFxName(int32_t attackNumber) { return GetBasicAttackFxName(attackNumber); }

void MonsterPawn::ExpansionPlayBasicAttackFx(int32_t attackNumber) { PlayBasicAttackFx(attackNumber); }

void MonsterPawn::ExpansionSetFightMode(bool fightMode) { SetIsFightMode(fightMode); }

}  // namespace VORN
