// What a character pawn shows of a hit taken: floating numbers in the team
// colour, the hit flash and camera shake, the buffs it adds, the forced
// move and the crowd-control states, and the death.
#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/MemoCast.h"
#include "engine/Time.h"
#include "engine/math/Mathf.h"
#include "framework/MyDebug.h"
#include "pawns/core/CharacterPawn.h"
#include "pawns/core/IMezState.h"
#include "pawns/core/PawnServices.h"
#include "pawns/fx/FxFactory.h"
#include "pawns/kinds/MezStates.h"
#include "pawns/model/PawnModel.h"
#include "shell/EventManager.h"
#include "shell/UpdateManager.h"
#include "state/DataManager.h"
#include "state/cMonsterPawnData.h"
#include "state/cOptionData.h"
#include "state/cTargetData.h"
#include "tables/TableManager.h"
#include "tables/TableQueries.h"
#include "tables/gen/cSkillAbilityValueTable.h"
#include "framework/BaseAssetManager.h"
#include "pawns/kinds/PlayerPawn.h"
#include "runtime/Format.h"
#include "shell/BuffData.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cFamilyBuffTable.h"
#include "tables/gen/cMonsterBasicTable.h"
#include "tables/gen/cSkillBasicTable.h"
#include "tables/gen/cStanceBasicTable.h"

namespace VORN {

// One hit may stand for several combo strikes. The damage is then split into equal shares, and one
// number is sent for each strike.
void CharacterPawn::ShowDamageFloating(int32_t damage, int16_t comboUseCnt, eFloatingType floatingType,
                                       eTeamTags teamTag, bool isBlocking, bool isFirstAttack) {
  DataManager* dm = DataManager::inst();
  if (dm && dm->OptionData().CheckHaveOptionSetting(eOptionCategory::GRAPHIC_2, eOptionGraphic_2::GRAPHIC_FLOATING_OFF))
    return;
  EventManager* bus = EventManager::inst();
  if (!bus) return;
  const engine::Ref<engine::Transform> anchor(_barTarget.Get());
  // A count of 0 or 1, or a negative one, shows the full damage once. This also keeps the division
  // below from meeting a zero.
  if (comboUseCnt <= 1) {
    bus->OnFloatingDamageInfo(_pawnId, anchor, _tableIndex, damage, floatingType, teamTag, isBlocking, isFirstAttack);
    return;
  }
  // ceil(damage / n) in float; a share that is no number is not shown.
  const float share = static_cast<float>(damage) / static_cast<float>(comboUseCnt);
  if (!std::isfinite(share)) return;
  // Rounding up keeps a small positive hit from showing as 0: 1 over 3 strikes shows 1 each time.
  // The shares may therefore add up to more than the damage: 100 over 3 shows 34 three times, 102
  // in all.
  const int32_t each = engine::Mathf::CeilToInt(share);
  for (int16_t i = 0; i < comboUseCnt; ++i)
    bus->OnFloatingDamageInfo(_pawnId, anchor, _tableIndex, each, floatingType, teamTag, isBlocking, isFirstAttack);
}

// Runs on the pawn that was struck. It settles whether and in which colour the number shows, then
// plays effects and sound, adds buff effects, applies the forced move, and handles death last. The
// visibility and colour rules are applied in turn, and a later one overrides an earlier one.
void CharacterPawn::AttackHit(const std::shared_ptr<cTargetData>& targetData, bool isShowFloating) {
  if (!targetData) return;
  const cTargetData& t = *targetData;
  DataManager* dm = DataManager::inst();
  IPawnZoneWorld* zone = PawnServices::CurZoneWorld();
  const int32_t attackerId = t.AttackerId();
  bool show = true;
  eTeamTags team = eTeamTags::BlueTeam;
  // The defaults above are for the user's own pawn: shown, in blue. Other pawns turn red, and
  // their numbers show only if the caller asks for it or the user's pawn dealt the hit.
  if (!_isUserPawn) {
    show = isShowFloating || (dm && dm->IsUserPawn(attackerId));
    team = eTeamTags::RedTeam;
  }
  std::shared_ptr<cBasePawnData> attackerData;
  const auto* attackerMate = dm && dm->TryGetPawnData(attackerId, attackerData)
                                 ? engine::RememberedCast<const cMatePawnData>(attackerData.get())
                                 : nullptr;
  const auto* selfMate = engine::RememberedCast<const cMatePawnData>(_pawnData.get());
  // A non-null attackerMate implies that dm was there, since the lookup goes through it, so dm
  // needs no second test here.
  if (attackerMate && dm->IsUserPawn(attackerMate->SummonerPawnId())) {
    show = true;
    team = eTeamTags::RedTeam;
  } else if (selfMate) {
    // Reached only when the attacker is not a summon of the user. A hit on the user's own summon
    // is shown in blue, like a hit on the user.
    const bool ownSummon = dm && dm->IsUserPawn(selfMate->SummonerPawnId());
    show = show || ownSummon;
    if (ownSummon) team = eTeamTags::BlueTeam;
  }
  // The arena rule comes last and overrides the ones above: numbers are shown, and the colour
  // follows the side of the struck pawn. Side 1 is blue; another side, or no zone, is red.
  if (dm && dm->IsCurArenaWorld()) {
    show = true;
    team = zone && zone->ArenaTeamSideType(_pawnId) == 1 ? eTeamTags::BlueTeam : eTeamTags::RedTeam;
  }
  const eFloatingType type = t.IsNormalAttack() ? (t.IsCritical() ? eFloatingType::COMMON_CRITICAL : eFloatingType::COMMON)
                                                : (t.IsCritical() ? eFloatingType::SKILL_CRITICAL : eFloatingType::SKILL);
  if (show && !t.IsHideFloating())
    ShowDamageFloating(t.Damage(), t.ComboUseCnt(), type, team, t.IsBlocking(), t.ComboNo() == 1);
  // The empty name and NONE leave the choice open: PlayHitFx looks the name up from the hit, and
  // the effect's own type picks the attach point.
  PlayHitFx(targetData, std::string(), eFxType::NONE, true);

  // The attacker may no longer be in the zone. The hit still counts then, only without the hit
  // sound and with a zero cast position for the forced move.
  CharacterPawn* attacker = zone ? zone->FindPawn(attackerId) : nullptr;
  if (attacker) PlayTargetHitSound(t, attacker);
  if (t.IsHit() && !PawnServices::IsSavingMode()) {
    const auto main = t.MainAbilityValueTableRecord();
    if (main && main->SKILL_TARGET_TYPE == eNetSkillUseTargetType::ENEMY) {
      PawnModel* model = Model();
      // The flash needs both the model and the pawn object active in the hierarchy; either can be
      // switched off on its own.
      if (model && model->gameObject()->activeInHierarchy() && gameObject()->activeInHierarchy()) model->ShowHitFX();
      // Only hits dealt by the leader pawn shake the camera, and the floating type tells the
      // listener what kind of hit it was.
      if (dm && dm->IsLeaderPawn(attackerId))
        if (EventManager* bus = EventManager::inst()) bus->OnBattleCameraShake(type);
    }
  }
  if (FxFactory* fx = zone ? zone->fxFactory() : nullptr)
    for (const sBuffData& buff : t.AddBuffDatas()) {
      // The name is looked up by skill, then by ability value, then by ability, and the first that
      // is not empty wins. A pointer is kept so that no string is copied for each buff.
      const std::string* name = &fx->GetBuffFxNameFromSkillIndex(buff._skillTableIndex);
      if (name->empty()) name = &fx->GetBuffFxNameFromAbilityValueIndex(buff._abilityValueIndex);
      if (name->empty()) name = &fx->GetBuffFxNameFromAbilityIndex(buff._abilityIdx);
      if (!name->empty()) PlayBuffFx(*name, buff, eFxType::NONE, true, false);
    }
  // The bound is on the squared length, so a change shorter than 0.00001 counts as no move. The
  // position must also pass AcceptServerPosition before it is used.
  if (t.ChangePos().sqrMagnitude() >= 1e-10f && AcceptServerPosition(t.ChangePos(), "a hit's slip")) {
    const engine::Vector3 castPos = attacker ? attacker->CachedTransform()->position() : engine::Vector3::zero();
    ApplySlipState(castPos, t.AbilityValueIndexs(), t.ChangePos());
  }
  // Death is handled after the forced move, so a hit that both pushes and kills asks for the dead
  // state last.
  if (t.Hp() <= 0) {
    if (zone) zone->RemoveAttackMeMonsterId(t.ActorId());
    SetState(ePawnState::STATE_DEAD);
  }
}

void CharacterPawn::ApplySlipState(const engine::Vector3& castPos, std::span<const int64_t> indexes,
                                   const engine::Vector3& destPos) {
  // Nothing happens for a destination of about zero, which stands for none, or when the pawn
  // already stands there.
  if (destPos.sqrMagnitude() < 1e-10f || (destPos - CachedTransform()->position()).sqrMagnitude() < 1e-10f) return;
  std::shared_ptr<IMezState> state;
  const eNetAbilityType knockback[] = {eNetAbilityType::KNOCKBACK};
  const eNetAbilityType grab[] = {eNetAbilityType::GRAB};
  // Knockback is tested first, so indexes that match both types give a knockback. With neither
  // type there is no forced move.
  if (TableManager::Skill::IsMatchSkillAbilityType(indexes, knockback))
    state = std::make_shared<MezKnockback>();
  else if (TableManager::Skill::IsMatchSkillAbilityType(indexes, grab))
    state = std::make_shared<MezGrab>();
  if (!state) return;
  const IMezState::Arg args[] = {castPos, destPos};
  // The data goes in before SetupMezState, because that call sorts the state into the list and
  // switches the pawn to STATE_MEZ at once. The order of args is cast position, then destination.
  state->SetupMezData(this, sBuffData{}, args);
  _isTreeLock = false;
  if (EventManager* bus = EventManager::inst()) {
    bus->OnRemoveFxEvent(_pawnId, false);
    bus->OnIntArgEvent(eEventType::REMOVE_INDICATOR, _pawnId);
  }
  SetupMezState(std::move(state));
}

void CharacterPawn::ApplyMezState(const sBuffData& buffData, int32_t castPawnId) {
  // An ability type for which MakeMezState gives no state ends here, so a buff without crowd
  // control passes through without effect.
  std::shared_ptr<IMezState> state = MakeMezState(buffData._skillAbilityType);
  if (!state || buffData._skillAbilityType == eNetAbilityType::KNOCKBACK ||
      buffData._skillAbilityType == eNetAbilityType::GRAB)
    return;  // forced moves come with a hit's position change
  if (buffData._skillAbilityType == eNetAbilityType::KNOCKDOWN) {
    IPawnZoneWorld* zone = PawnServices::CurZoneWorld();
    // Knockdown alone is given its caster. The reference is empty when there is no zone or the
    // caster has left it.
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

// Keeps the list sorted by MezOrder with the lowest first, since the front is the state
// TryGetFirstMezState hands out. With an order 3 in the list, a new order 1 moves to the front;
// states of equal order keep their order of arrival.
void CharacterPawn::SetupMezState(std::shared_ptr<IMezState> mezState) {
  if (!mezState) return;
  _appliedMezStates.push_back(std::move(mezState));
  if (_appliedMezStates.size() > 1)
    std::stable_sort(_appliedMezStates.begin(), _appliedMezStates.end(),
                     [](const auto& a, const auto& b) { return a->MezOrder() < b->MezOrder(); });
  SetState(ePawnState::STATE_MEZ);
}

// The output is always written: on false it is null, not the caller's earlier value.
bool CharacterPawn::TryGetFirstMezState(std::shared_ptr<IMezState>& mezState) const {
  mezState = _appliedMezStates.empty() ? nullptr : _appliedMezStates.front();
  return mezState != nullptr;
}

void CharacterPawn::RemoveFirstMezState() {
  if (_appliedMezStates.empty()) return;
  // The copy keeps the state alive after the erase, because its buff id is still needed. The erase
  // comes before RemoveBuff, so whatever that call sets off already finds the list without this
  // state.
  const std::shared_ptr<IMezState> first = _appliedMezStates.front();
  _appliedMezStates.erase(_appliedMezStates.begin());
  if (_pawnData) _pawnData->RemoveBuff(first->BuffData()._buffId, true);
}

// Saving mode counts as effects off, whatever the option says. With no DataManager the option
// counts as not set, and effects play.
bool CharacterPawn::IsEffectOff() {
  if (PawnServices::IsSavingMode()) return true;
  DataManager* dm = DataManager::inst();
  return dm && dm->OptionData().CheckHaveOptionSetting(eOptionCategory::GRAPHIC_2,
                                                       eOptionGraphic_2::GRAPHIC_USER_EFFECT_ALLOFF);
}

// The sound is placed at the struck pawn, while its codes come from the attacker's table row.
// Attackers other than monsters and players make no sound here.
void CharacterPawn::PlayTargetHitSound(const cTargetData& t, CharacterPawn* attacker) {
  if (!attacker) return;
  IPawnSound& sound = PawnServices::Sound();
  engine::Transform* anchor = _tmAudioSource.Get();
  switch (attacker->PawnType()) {
    case ePawnType::MONSTER: {
      std::shared_ptr<tbl::cMonsterBasicTable_Record> row;
      auto* table = TableManager::monsterBasicTable();
      if (!table || !table->TryGetRecord(attacker->TableIndex(), row) || !row) {
        MyDebug::LogError(runtime::Format("PlayTargetHitSound : Not find monsterBasicTable : attackerPawn_.TableIndex = {0}",
                                          {attacker->TableIndex()}));
        return;
      }
      sound.PlaySE_CommonDamageHit(anchor, "MON", row->MONSTER_CODE.view(), t.IsNormalAttack() ? "Attack" : "Skill",
                                   "CommonBattle");
      return;
    }
    case ePawnType::PLAYER: {
      std::shared_ptr<tbl::cCharacterBasicTable_Record> row;
      auto* table = TableManager::characterBasicTable();
      if (!table || !table->TryGetRecord(attacker->TableIndex(), row) || !row) {
        MyDebug::LogError(runtime::Format(
            "PlayTargetHitSound : Not find characterBasicTable : attackerPawn_.TableIndex = {0}", {attacker->TableIndex()}));
        return;
      }
      const auto* player = engine::RememberedCast<PlayerPawn>(attacker);
      const tbl::cStanceBasicTable_Record* stance = player ? player->StanceBasicTableRecord().get() : nullptr;
      if (stance && t.IsNormalAttack()) {
        const int32_t combo = t.ComboUseCnt();
        // Sums of table counts: in 64 bits, so no overflow.
        const int64_t second = int64_t{stance->COMBO_COUNT_01} + 1;
        const int64_t third = int64_t{stance->COMBO_COUNT_01} + int64_t{stance->COMBO_COUNT_02} + 1;
        // The combo number picks the stage of the attack. With counts 2 and 3 for the first two
        // stages, second is 3 and third is 6: combo 3 gives 2, combo 6 gives 3, and anything else
        // gives 1.
        const int32_t number = combo == second ? 2 : combo == third ? 3 : 1;
        sound.PlaySE_CharacterAttackHit(anchor, row->CHARACTER_CODE.view(), stance->STANCE_CODE.view(), number, combo);
      } else {
        // Takes skill hits, and also normal attacks of a player whose stance record is not there.
        sound.PlaySE_CharacterSkillHit(anchor, row->CHARACTER_CODE.view(), t.SkillCode());
      }
      return;
    }
    default: return;
  }
}

void CharacterPawn::UpdateBuffAdd(const sBuffData& buffData, int32_t castPawnId) {
  if (IsDestroyed()) return;
  // A skill index of 0 means the buff comes from no skill, so there is no arena rank row to look
  // for. The crowd-control part runs either way.
  if (buffData._skillTableIndex != 0) PlayArenaRankBuffFx(buffData);
  ApplyMezState(buffData, castPawnId);
}

void CharacterPawn::PlayArenaRankBuffFx(const sBuffData& buffData) {
  auto* families = TableManager::familyBuffTable();
  auto* skills = TableManager::skillBasicTable();
  if (!families || !skills) return;
  const int64_t skillIndex = buffData._skillTableIndex;
  const auto row = families->Find([skillIndex](const auto& r) { return r && r->SKILL_INDEX == skillIndex; });
  std::shared_ptr<tbl::cSkillBasicTable_Record> skill;
  // The tests run from left to right: the row is checked before its type is read, and the skill is
  // fetched only for arena rank buffs.
  if (!row || row->CONTENTS_TYPE != eNetFamilyBuffType::ARENA_RANK || !skills->TryGetRecord(skillIndex, skill) || !skill)
    return;
  {
    const std::string name = runtime::Format("FX_Buff_{0}", {skill->SKILL_CODE.str()});
    // The name is built from the skill code, so an asset for it need not exist. Asking for the key
    // first skips such skills without a failed load.
    if (Arvelin::BaseAssetManager::ContainsAssetKey(name)) PlayBuffFx(name, buffData, eFxType::NONE, true, false);
  }
}

}  // namespace VORN
