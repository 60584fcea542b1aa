// What a character pawn shows of a hit taken: floating numbers in the team
// colour, the hit flash and camera shake, the buffs it adds, the forced
// move and the crowd-control states, and the death.
#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/math/Mathf.h"
#include "framework/MyDebug.h"
#include "pawns/core/CharacterPawn.h"
#include "pawns/core/IMezState.h"
#include "pawns/core/PawnServices.h"
#include "pawns/kinds/MezStates.h"
#include "pawns/model/PawnModel.h"
#include "shell/EventManager.h"
#include "state/DataManager.h"
#include "state/cMonsterPawnData.h"
#include "state/cOptionData.h"
#include "state/cTargetData.h"
#include "tables/TableManager.h"
#include "tables/TableQueries.h"
#include "tables/gen/cSkillAbilityValueTable.h"

namespace VORN {

void CharacterPawn::ShowDamageFloating(int32_t damage, int16_t comboUseCnt, eFloatingType floatingType,
                                       eTeamTags teamTag, bool isBlocking, bool isFirstAttack) {
  DataManager* dm = DataManager::inst();
  if (dm && dm->OptionData().CheckHaveOptionSetting(eOptionCategory::GRAPHIC_2, eOptionGraphic_2::GRAPHIC_FLOATING_OFF))
    return;
  EventManager* bus = EventManager::inst();
  if (!bus) return;
  const engine::Ref<engine::Transform> anchor(_barTarget.Get());
  if (comboUseCnt <= 1) {
    bus->OnFloatingDamageInfo(_pawnId, anchor, _tableIndex, damage, floatingType, teamTag, isBlocking, isFirstAttack);
    return;
  }
  // ceil(damage / n) in float; a share that is no number is not shown.
  const float share = static_cast<float>(damage) / static_cast<float>(comboUseCnt);
  if (!std::isfinite(share)) return;
  const int32_t each = engine::Mathf::CeilToInt(share);
  for (int16_t i = 0; i < comboUseCnt; ++i)
    bus->OnFloatingDamageInfo(_pawnId, anchor, _tableIndex, each, floatingType, teamTag, isBlocking, isFirstAttack);
}

void CharacterPawn::AttackHit(const std::shared_ptr<cTargetData>& targetData, bool isShowFloating) {
  if (!targetData) return;
  const cTargetData& t = *targetData;
  DataManager* dm = DataManager::inst();
  IPawnZoneWorld* zone = PawnServices::CurZoneWorld();
  const int32_t attackerId = t.AttackerId();
  bool show = true;
  eTeamTags team = eTeamTags::BlueTeam;
  if (!_isUserPawn) {
    show = isShowFloating || (dm && dm->IsUserPawn(attackerId));
    team = eTeamTags::RedTeam;
  }
  std::shared_ptr<cBasePawnData> attackerData;
  const auto* attackerMate =
      dm && dm->TryGetPawnData(attackerId, attackerData) ? dynamic_cast<const cMatePawnData*>(attackerData.get()) : nullptr;
  const auto* selfMate = dynamic_cast<const cMatePawnData*>(_pawnData.get());
  if (attackerMate && dm->IsUserPawn(attackerMate->SummonerPawnId())) {
    show = true;
    team = eTeamTags::RedTeam;
  } else if (selfMate) {
    const bool ownSummon = dm && dm->IsUserPawn(selfMate->SummonerPawnId());
    show = show || ownSummon;
    if (ownSummon) team = eTeamTags::BlueTeam;
  }
  if (dm && dm->IsCurArenaWorld()) {
    show = true;
    team = zone && zone->ArenaTeamSideType(_pawnId) == 1 ? eTeamTags::BlueTeam : eTeamTags::RedTeam;
  }
  const eFloatingType type = t.IsNormalAttack() ? (t.IsCritical() ? eFloatingType::COMMON_CRITICAL : eFloatingType::COMMON)
                                                : (t.IsCritical() ? eFloatingType::SKILL_CRITICAL : eFloatingType::SKILL);
  if (show && !t.IsHideFloating())
    ShowDamageFloating(t.Damage(), t.ComboUseCnt(), type, team, t.IsBlocking(), t.ComboNo() == 1);

  CharacterPawn* attacker = zone ? zone->FindPawn(attackerId) : nullptr;
  if (t.IsHit() && !PawnServices::IsSavingMode()) {
    const auto main = t.MainAbilityValueTableRecord();
    if (main && main->SKILL_TARGET_TYPE == eNetSkillUseTargetType::ENEMY) {
      PawnModel* model = Model();
      if (model && model->gameObject()->activeInHierarchy() && gameObject()->activeInHierarchy()) model->ShowHitFX();
      if (dm && dm->IsLeaderPawn(attackerId))
        if (EventManager* bus = EventManager::inst()) bus->OnBattleCameraShake(type);
    }
  }
  if (t.ChangePos().sqrMagnitude() >= 1e-10f) {
    const engine::Vector3 castPos = attacker ? attacker->CachedTransform()->position() : engine::Vector3::zero();
    ApplySlipState(castPos, t.AbilityValueIndexs(), t.ChangePos());
  }
  if (t.Hp() <= 0) {
    if (zone) zone->RemoveAttackMeMonsterId(t.ActorId());
    SetState(ePawnState::STATE_DEAD);
  }
}

void CharacterPawn::ApplySlipState(const engine::Vector3& castPos, std::span<const int64_t> indexes,
                                   const engine::Vector3& destPos) {
  if (destPos.sqrMagnitude() < 1e-10f || (destPos - CachedTransform()->position()).sqrMagnitude() < 1e-10f) return;
  std::shared_ptr<IMezState> state;
  const eNetAbilityType knockback[] = {eNetAbilityType::KNOCKBACK};
  const eNetAbilityType grab[] = {eNetAbilityType::GRAB};
  if (TableManager::Skill::IsMatchSkillAbilityType(indexes, knockback))
    state = std::make_shared<MezKnockback>();
  else if (TableManager::Skill::IsMatchSkillAbilityType(indexes, grab))
    state = std::make_shared<MezGrab>();
  if (!state) return;
  const IMezState::Arg args[] = {castPos, destPos};
  state->SetupMezData(this, sBuffData{}, args);
  _isTreeLock = false;
  if (EventManager* bus = EventManager::inst()) {
    bus->OnRemoveFxEvent(_pawnId, false);
    bus->OnIntArgEvent(eEventType::REMOVE_INDICATOR, _pawnId);
  }
  SetupMezState(std::move(state));
}

void CharacterPawn::ApplyMezState(const sBuffData& buffData, int32_t castPawnId) {
  std::shared_ptr<IMezState> state = MakeMezState(buffData._skillAbilityType);
  if (!state || buffData._skillAbilityType == eNetAbilityType::KNOCKBACK ||
      buffData._skillAbilityType == eNetAbilityType::GRAB)
    return;  // forced moves come with a hit's position change
  if (buffData._skillAbilityType == eNetAbilityType::KNOCKDOWN) {
    IPawnZoneWorld* zone = PawnServices::CurZoneWorld();
    const IMezState::Arg caster[] = {engine::Ref<CharacterPawn>(zone ? zone->FindPawn(castPawnId) : nullptr)};
    state->SetupMezData(this, buffData, caster);
  } else {
    state->SetupMezData(this, buffData, {});
  }
  _isTreeLock = false;
  if (EventManager* bus = EventManager::inst()) {
    bus->OnRemoveFxEvent(_pawnId, false);
    bus->OnIntArgEvent(eEventType::REMOVE_INDICATOR, _pawnId);
  }
  SetupMezState(std::move(state));
}

void CharacterPawn::SetupMezState(std::shared_ptr<IMezState> mezState) {
  if (!mezState) return;
  _appliedMezStates.push_back(std::move(mezState));
  if (_appliedMezStates.size() > 1)
    std::stable_sort(_appliedMezStates.begin(), _appliedMezStates.end(),
                     [](const auto& a, const auto& b) { return a->MezOrder() < b->MezOrder(); });
  SetState(ePawnState::STATE_MEZ);
}

bool CharacterPawn::TryGetFirstMezState(std::shared_ptr<IMezState>& mezState) const {
  mezState = _appliedMezStates.empty() ? nullptr : _appliedMezStates.front();
  return mezState != nullptr;
}

void CharacterPawn::RemoveFirstMezState() {
  if (_appliedMezStates.empty()) return;
  const std::shared_ptr<IMezState> first = _appliedMezStates.front();
  _appliedMezStates.erase(_appliedMezStates.begin());
  if (_pawnData) _pawnData->RemoveBuff(first->BuffData()._buffId, true);
}

void CharacterPawn::PlayBuffFx(const std::string& fxName, const sBuffData& /*buffData*/) {
  if (fxName.empty() || PawnServices::IsSavingMode()) return;
  if (std::find(_playingBuffFxNames.begin(), _playingBuffFxNames.end(), fxName) == _playingBuffFxNames.end())
    _playingBuffFxNames.push_back(fxName);
}

void CharacterPawn::UpdateBuffAdd(const sBuffData& buffData, int32_t castPawnId) {
  if (IsDestroyed()) return;
  ApplyMezState(buffData, castPawnId);
}

}  // namespace VORN
