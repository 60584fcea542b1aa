// Whether the own side may attack a pawn in sight, or cast a friendly skill
// on it: the map's PK rule, party and guild, outlaw states, safe zones and
// the influence relations decide, the first rule that applies wins.
#include <algorithm>

#include "messages/common/ContentRecords_records.h"
#include "messages/common/OutlawRecords_generated.h"
#include "shell/SystemSettingDocument.h"
#include "state/DataManager.h"
#include "state/cMonsterPawnData.h"
#include "state/cOtherPawnData.h"
#include "state/models/cGuildBattleData.h"
#include "tables/TableManager.h"
#include "tables/TableQueries.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cMapSafeZone.h"
#include "tables/gen/cMonsterBasicTable.h"
#include "tables/gen/cSystemValueTable.h"

namespace VORN {

namespace {

// Compared by table index, not pawn id, so one listed index hides every pawn built from that row.
bool IsHidden(int64_t tableIndex) {
  const auto& hidden = SystemSettingDocument::INVISIBLE_CHARACTER_INDEX();
  return std::find(hidden.begin(), hidden.end(), tableIndex) != hidden.end();
}

// A mate's unit type from its monster row; NONE for any other pawn.
template <class Mates>
eNetMonsterUnitType MateUnitType(const Mates& mates, int32_t pawnId) {
  // The lookup, the held pointer and its monster row can each be null; any of these gives NONE
  // instead of a read through null.
  const auto* mate = mates.Find(pawnId);
  if (!mate || !*mate || !(*mate)->monsterBasicTableRecord()) return eNetMonsterUnitType::NONE;
  return (*mate)->monsterBasicTableRecord()->UNIT_TYPE;
}

}  // namespace

// The first hero in slot order with an influence other than NONE speaks for the whole side. If no
// slot has one, USER is returned, so the relation lookups below still get a side to compare.
eNetInfluenceType DataManager::GetUserInfluenceType() const {
  for (const auto& s : userPawnDatas)
    if (s->InfluenceType() != eNetInfluenceType::NONE) return s->InfluenceType();
  return eNetInfluenceType::USER;
}

bool DataManager::IsSafeZone(const engine::Vector3& pos, int64_t mapKey) const {
  bool inside = false;
  detail::ForEachRow(TableManager::mapSafeZoneTable(), [&](const auto& rowPtr) {
    // A return here ends only this row's turn, not the walk. Once a zone has matched, the test of
    // inside lets the remaining rows drop out.
    if (!rowPtr) return;
    const auto& row = *rowPtr;
    if (inside || row.MAP_INDEX != CurMapIndex()) return;
    // A key of 0 or less switches the key test off, so the zones of every key on the current map
    // count.
    if (mapKey > 0 && row.MAP_KEY != mapKey) return;
    const engine::Vector3 centre(row.SAFE_POS_X, row.SAFE_POS_Y, row.SAFE_POS_Z);
    // The edge itself is outside: with SAFE_CIRCLE 10, a distance of 9.9 is inside and 10 is not.
    if (engine::Vector3::Distance(centre, pos) < row.SAFE_CIRCLE) inside = true;
  });
  return inside;
}

// One side standing in a zone is enough. The pawn is tested with the target's key, then each
// living hero that has a pawn id with the user's key, so an own hero in a zone also blocks the
// attack.
bool DataManager::CheckSafetyZone(const cBasePawnData& pawn, int32_t userMapKey, int32_t targetMapKey) const {
  if (IsSafeZone(pawn.Position(), targetMapKey)) return true;
  for (const auto& s : userPawnDatas)
    if (!s->IsDead() && s->PawnId() != 0 && IsSafeZone(s->Position(), userMapKey)) return true;
  return false;
}

// The three own heroes share one state from the baron data, while another player's pawn carries
// its own. Any other pawn, or missing own data, gives NONE.
eNetBaronStateType DataManager::GetBaronState(int32_t pawnId) const {
  const auto own = _baronData->info ? _baronData->info->BaronState : eNetBaronStateType::NONE;
  if (GetUserPawnData(pawnId)) return own;
  if (const auto other = GetOtherPawnData(pawnId, false)) return other->BaronState();
  return eNetBaronStateType::NONE;
}

bool DataManager::IsTargetAttackPossible(int32_t pawnId, bool isBaronAttempt) const {
  if (IsUserPawn(pawnId)) return false;
  const auto target = GetPawnData(pawnId);
  if (!target || IsHidden(target->GetTableIndex()) || target->IsDead()) return false;
  const auto pk = _curPKType;
  if (const auto other = GetOtherPawnData(pawnId, false)) {
    if (pk == eNetAreaPkType::SAFE) return false;
    // Decided before the party and guild tests, so in this mode their members can be attacked as
    // well. The keys 0, 0 let zones of any key protect.
    if (pk == eNetAreaPkType::FREE_PK_ALL) return !CheckSafetyZone(*other, 0, 0);
    // A party member or a guild mate is never a target.
    if (_partyData->IsPartyMember(other->FamilyUid())) return false;
    // Uid 0 stands for no guild. Without the first test two players without a guild would compare
    // equal, 0 with 0, and be spared as mates.
    if (other->GuildUid() != 0 && other->GuildUid() == _guildData->Uid()) return false;
    // In a guild battle only the safe zones are left to ask, with a key for each side; alliances,
    // outlaw states and the PK type are not reached.
    if (_curMapAreaType == eNetAreaType::INSTANCE_GVG) {
      const auto& inGame = _guildBattleData->InGameInfo();
      return !CheckSafetyZone(*other, inGame.UserMapKey(), inGame.TargetMapKey());
    }
    // Friendship is tested before the reasons below, so neither open PK nor an outlaw state makes
    // a friendly guild a target.
    if (_guildData->IsFriendlyGuild(other->GuildUid())) return false;
    const auto ownBaron = _baronData->info ? _baronData->info->BaronState : eNetBaronStateType::NONE;
    return _guildData->IsAntagonisticGuild(other->GuildUid()) || pk == eNetAreaPkType::FREE_PK || isBaronAttempt ||
           other->BaronState() != eNetBaronStateType::NONE || ownBaron != eNetBaronStateType::NONE;
  }
  const eNetMonsterUnitType unit = MateUnitType(_matePawnDatas, pawnId);
  // A summoned mate is judged as its summoner: the summons of an own hero end at the IsUserPawn
  // test, and those of another player follow that player's rules.
  if (const auto* mate = _matePawnDatas.Find(pawnId); mate && (*mate)->SummonerPawnId() > 0)
    return IsTargetAttackPossible((*mate)->SummonerPawnId(), isBaronAttempt);
  if (TableManager::Monster::GetInfluenceTargetType(GetUserInfluenceType(), target->InfluenceType()) !=
      eNetInfluenceTargetType::ENEMY)
    return false;
  return _curMapAreaType != eNetAreaType::INSTANCE_GVG ||
         _guildBattleData->CheckGuildBattleAttackAbleMatePawn(unit, target->InfluenceType());
}

// Unlike the attack test this accepts own pawns, does not ask for hidden table indexes, and lets a
// dead target through when the skill resurrects.
bool DataManager::IsTargetTeamSkillPossible(int32_t pawnId, bool isResurrectSkill) const {
  if (IsUserPawn(pawnId)) return true;
  const auto target = GetPawnData(pawnId);
  if (!target || (target->IsDead() && !isResurrectSkill)) return false;
  if (const auto other = GetOtherPawnData(pawnId, false)) {
    if (_partyData->IsPartyMember(other->FamilyUid()) ||
        (other->GuildUid() != 0 && other->GuildUid() == _guildData->Uid()))
      return true;
    // Friendly guilds may be helped only outside guild battles; party and guild mates were already
    // accepted above on any map.
    return _curMapAreaType != eNetAreaType::INSTANCE_GVG && _guildData->IsFriendlyGuild(other->GuildUid());
  }
  const eNetMonsterUnitType unit = MateUnitType(_matePawnDatas, pawnId);
  if (const auto* mate = _matePawnDatas.Find(pawnId); mate && (*mate)->SummonerPawnId() > 0)
    return IsTargetTeamSkillPossible((*mate)->SummonerPawnId(), isResurrectSkill);
  // Any relation other than ENEMY will do here, so this is wider than the mere opposite of the
  // attack test. In a guild battle the unit type can still rule the pawn out.
  return TableManager::Monster::GetInfluenceTargetType(GetUserInfluenceType(), target->InfluenceType()) !=
             eNetInfluenceTargetType::ENEMY &&
         !(_curMapAreaType == eNetAreaType::INSTANCE_GVG &&
           cGuildBattleData::cInGameInfo::CheckGuildBattleMatePawn(unit, true));
}

bool DataManager::IsFriendlyGuildPawn(int32_t pawnId) const {
  const auto other = GetOtherPawnData(pawnId, false);
  return other && _guildData->IsFriendlyGuild(other->GuildUid());
}

bool DataManager::IsAntagonisticGuild(int32_t pawnId) const {
  const auto other = GetOtherPawnData(pawnId, false);
  return other && _guildData->IsAntagonisticGuild(other->GuildUid());
}

bool DataManager::IsApplyResurrectImmunBuff() const {
  const auto* values = TableManager::systemValueTable();
  // A missing table or value reads as 0, and the answer is then false without looking at a single
  // buff.
  const int64_t skill = values ? values->TryGetInt64("CHARCATER_RESURRECT_SKILL_INDEX", 0) : 0;
  if (skill == 0) return false;
  for (const auto& s : userPawnDatas) {
    if (s->InfluenceType() == eNetInfluenceType::NONE) continue;
    // Buffs are matched by the skill that caused them, not by buff id; one such buff on one hero
    // is enough.
    for (const auto& [id, buff] : s->BuffDataDic())
      if (buff._skillTableIndex == skill) return true;
  }
  return false;
}

}  // namespace VORN
