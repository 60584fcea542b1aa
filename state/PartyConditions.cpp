// The rest of the party tests auto-battle and the HUD ask: party members
// dead in sight, the states a pawn's task may switch to, the friendly-skill
// targets, the owned heroes, auto-use of potions and food, the hot-time
// timer and whether an own pawn is fighting.
#include <cmath>

#include "engine/Time.h"
#include "state/DataManager.h"
#include "state/cOtherPawnData.h"
#include "tables/TableManager.h"
#include "tables/TableQueries.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cItemFunctionTable.h"
#include "tables/gen/cSystemValueTable.h"

namespace VORN {

namespace {
// Matches by family uid, so a party member with several pawns in the dictionary gives one entry
// for each of them. Null entries are skipped, and without a party the list is empty. The caller's
// own slots are not searched.
std::vector<std::shared_ptr<cBasePawnData>> PartyMembersInSight(
    const cPartyData& party, const runtime::Dictionary<int32_t, std::shared_ptr<cOtherPawnData>>& others) {
  std::vector<std::shared_ptr<cBasePawnData>> out;
  if (!party.HasParty()) return out;
  for (const auto& [id, other] : others)
    if (other && party.IsPartyMember(other->FamilyUid())) out.push_back(other);
  return out;
}
}  // namespace

bool DataManager::IsAnyDeadPartyPawn() const {
  for (const auto& member : PartyMembersInSight(*_partyData, _otherPawnDatas))
    if (member->Hp() < 1) return true;
  return false;
}

std::vector<int32_t> DataManager::FindDeadPartyPawnIds(int32_t targetCount) const {
  const auto members = PartyMembersInSight(*_partyData, _otherPawnDatas);
  if (members.empty()) return {};
  return FindDeadPawnIds(members, targetCount);
}

// The list is cleared first, so ids from an earlier call never remain, and the result is true
// exactly when at least one id was added.
bool DataManager::TryGetUserDeadPawnIds(std::vector<int32_t>& pawnIds) const {
  pawnIds.clear();
  // An empty slot is dead here and adds its pawn id 0.
  for (const auto& s : userPawnDatas)
    if (s->Hp() < 1) pawnIds.push_back(s->PawnId());
  return !pawnIds.empty();
}

// Walks the slots in order and gives the character uid of the first pawn with hp above 0. A result
// of 0 means that no slot holds a living pawn.
uint64_t DataManager::GetUserArrivePawnIndex() const {
  for (const auto& s : userPawnDatas)
    if (s->Hp() > 0) return s->CharUid();
  return 0;
}

// An unknown pawn id is refused for every state, even NONE and STATE_DEAD. A dead pawn can still
// take those two, while idle and move need a living pawn, and battle and skill also need the
// current zone to be a field.
bool DataManager::IsStateChangeable(int32_t pawnId, ePawnState state) const {
  std::shared_ptr<cBasePawnData> pawn;
  if (!TryGetPawnData(pawnId, pawn)) return false;
  switch (state) {
    case ePawnState::STATE_IDLE:
    case ePawnState::STATE_MOVE: return !pawn->IsDead();
    case ePawnState::STATE_BATTLE:
    case ePawnState::STATE_SKILL: return !pawn->IsDead() && IsCurZoneField();
    case ePawnState::NONE:
    case ePawnState::STATE_DEAD: return true;
    default: return false;
  }
}

// TEAM accepts the user's own pawns, and both PARTY and ALLY_ALL go by party membership. Any other
// target type is refused.
bool DataManager::IsTeamSkillAvailable(eNetSkillUseTargetType type, int32_t pawnId) const {
  switch (type) {
    case eNetSkillUseTargetType::TEAM: return IsUserPawn(pawnId);
    case eNetSkillUseTargetType::PARTY:
    case eNetSkillUseTargetType::ALLY_ALL: return _partyData->IsPartyMemberPawn(pawnId);
    default: return false;
  }
}

// Compares the hero's table index, not the uid that keys the dictionary. Two heroes of the same
// table row therefore count as the same character here.
bool DataManager::HasCharacter(int64_t characterIndex) const {
  for (const auto& [uid, hero] : _haveCharacterDatas)
    if (hero && hero->TableIndex() == characterIndex) return true;
  return false;
}

bool DataManager::HasCharacter(const std::shared_ptr<cCharacterData>& hero) const {
  return hero && HasCharacter(hero->TableIndex());
}

// Looks at every owned hero, whether or not it stands in a slot. IsHasEquipInUsePawn is the
// narrower test for heroes in use.
bool DataManager::IsEquippedItemCharacters(int64_t itemIndex) const {
  for (const auto& [uid, hero] : _haveCharacterDatas)
    if (hero && hero->CheckEquippedItem(itemIndex)) return true;
  return false;
}

bool DataManager::IsAutoUseItem(eNetItemSubType subType, int64_t itemIndex) const {
  using T = eNetItemSubType;
  switch (subType) {
    case T::HP_POTION:
    case T::MIX_POTION: {
      // The slider holds a percentage: a setting of 60 becomes 0.6, the scale that the fixed 0.7
      // for SP potions uses as well.
      const float ratio =
          static_cast<float>(_optionData->GetSliderOptionValue(eOptionControlAcquireSlider::AUTOBATTLE_SLIDER_USE_POTION)) *
          0.01f;
      return IsAnyTargetPerUnderHpPawn(ratio);
    }
    case T::SP_POTION: return IsAnyTargetPerUnderSpPawn(0.7f);
    case T::BUFF:
    case T::FOOD: {
      // Buff items and food are used only while the flag kept by RefreshAnyMyPawnFightMode is
      // true, so that method has to run for this answer to be current.
      if (!_isMyPawnsAnyFightMode->Value()) return false;
      const auto function = detail::Row(TableManager::itemFunctionTable(), itemIndex);
      if (!function) return false;
      // Only the first living hero is looked at.
      for (const auto& s : userPawnDatas) {
        if (s->Hp() <= 0) continue;
        // A hero without buffs cannot hold the item's effect already, so the ability lookup is
        // skipped.
        if (s->BuffDataDic().Count() == 0) return true;
        const auto abilities =
            TableManager::Skill::GetAllAbilityIndex(function->ITEM_FUNCTION_VALUE_01, function->ITEM_FUNCTION_VALUE_02);
        // One running buff with any of the item's abilities is enough to hold the item back, so it
        // is not used again while its effect lasts.
        for (const auto& [id, buff] : s->BuffDataDic())
          for (const int64_t a : abilities)
            if (buff._abilityIdx == a) return false;
        return true;
      }
      // Reached only when no slot has a living hero.
      return false;
    }
    default: return false;
  }
}

// The result is in milliseconds. The first entry of MonsterTimeBuffDic takes part whenever there
// is one, and the leader's own hot-time buff alone decides otherwise. With neither, the result is
// 0.
int64_t DataManager::GetHotTimeBuffTimer() const {
  const auto* values = TableManager::systemValueTable();
  // The clock is moved by the table's hour offset before it is compared with EndTimeStamp. A
  // missing table or key means an offset of 0.
  const runtime::DateTime now = runtime::DateTime::UtcNow().AddHours(values ? values->TryGetInt32("SERVICE_TIME_ZONE", 0) : 0);
  const auto& leader = userPawnDatas[static_cast<size_t>(leaderSlotIndex)];
  const bool noLeader = !leader || leader->IsCharacterEmpty();
  const sBuffData* hotBuff = nullptr;
  if (!noLeader)
    for (const auto& [id, buff] : leader->BuffDataDic())
      if (buff._eventBuffType == eNetEvnetBuffType::HOT_TIME) {
        hotBuff = &buff;
        break;
      }
  if (MonsterTimeBuffDic.Count() > 0) {
    // Every entry passes the server's test, so the first one is measured,
    // even after it ended.
    const auto& first = MonsterTimeBuffDic.begin()->second;
    const auto ms = static_cast<int64_t>(std::trunc((first.EndTimeStamp - now).TotalMilliseconds()));
    if (noLeader || !hotBuff) return ms;
    return std::max(ms, hotBuff->_remainTime);
  }
  if (!hotBuff) return 0;
  const double left = static_cast<double>(hotBuff->_endSinceStartupSec) - engine::Time::realtimeSinceStartup();
  // The fraction is cut before the change to milliseconds, so the result moves in whole seconds:
  // 12.7 seconds left gives 12000.
  return static_cast<int64_t>(std::trunc(left)) * 1000;
}

// For the user's own family this returns every slot, empty ones included, so callers must expect
// pawns without a character. For another family it returns only the non-null pawns in
// _otherPawnDatas.
std::vector<std::shared_ptr<cBasePawnData>> DataManager::GetPawnDatas(uint64_t familyUid) const {
  std::vector<std::shared_ptr<cBasePawnData>> out;
  if (familyUid == _familyData->userUid) {
    out.assign(userPawnDatas.begin(), userPawnDatas.end());
    return out;
  }
  for (const auto& [id, other] : _otherPawnDatas)
    if (other && other->FamilyUid() == familyUid) out.push_back(other);
  return out;
}

bool DataManager::IsHasEquipInUsePawn(int64_t itemIndex) const {
  for (const auto& s : userPawnDatas) {
    if (s->IsCharacterEmpty()) continue;
    const auto hero = GetHaveCharacterData(s->CharUid());
    if (hero && hero->CheckEquippedItem(itemIndex)) return true;
  }
  return false;
}

// The flag is written on every call, so it falls back to false when there is no zone or when no
// living pawn is fighting.
void DataManager::RefreshAnyMyPawnFightMode() {
  bool fighting = false;
  if (auto* zone = CurZoneWorld())
    for (const auto* pawn : zone->UserPawns())
      if (pawn && !pawn->IsDead() && pawn->IsFightMode()) fighting = true;
  _isMyPawnsAnyFightMode->SetValue(fighting);
}

}  // namespace VORN
