/*
 * Keeps the one installed ZonePawnOps and gives the base answers that need pawn or client state
 * types.
 */
#include "world/zone/ZonePawnOps.h"

#include "pawns/core/BasePawn.h"
#include "pawns/core/CharacterPawn.h"
#include "state/DataManager.h"

namespace VORN {

namespace {

// The holder is allocated once and never freed, so it can still be read while other statics are
// destroyed at exit.
std::shared_ptr<ZonePawnOps>& Installed() {
  static auto* ops = new std::shared_ptr<ZonePawnOps>();
  return *ops;
}

}  // namespace

// Drops the holder's share of the previous answer. Get returns a plain reference that owns
// nothing, so fetch it anew for each use.
void ZonePawnOps::Set(std::shared_ptr<ZonePawnOps> ops) { Installed() = std::move(ops); }

ZonePawnOps& ZonePawnOps::Get() {
  static ZonePawnOps neutral;
  ZonePawnOps* ops = Installed().get();
  return ops ? *ops : neutral;
}

const std::vector<engine::AnimationEvent>* ZonePawnOps::CurrAnimationEvents(const BasePawn& pawn) {
  const auto* character = dynamic_cast<const CharacterPawn*>(&pawn);
  return character ? character->GetCurrAnimationEvents() : nullptr;
}

// A missing data manager, entry or data pointer counts as not living.
bool ZonePawnOps::HasLivingData(const BasePawn& pawn) {
  const DataManager* dm = DataManager::inst();
  std::shared_ptr<cBasePawnData> data;
  return dm && dm->TryGetPawnData(pawn.GetPawnID(), data) && data && !data->IsDead();
}

bool ZonePawnOps::IsTargetAttackPossible(int32_t pawnId) {
  const DataManager* dm = DataManager::inst();
  return dm && dm->IsTargetAttackPossible(pawnId, false);
}

bool ZonePawnOps::IsTargetTeamSkillPossible(int32_t pawnId) {
  const DataManager* dm = DataManager::inst();
  return dm && dm->IsTargetTeamSkillPossible(pawnId, false);
}

}  // namespace VORN
