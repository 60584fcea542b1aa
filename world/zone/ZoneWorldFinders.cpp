// The zone world's finders of the own pawns' choices: the return to the
// hunt start, the hostile and friendly pawn finders, the hit lists of a cast
// and the aim of a skill.
#include <algorithm>
#include <memory>

#include "engine/Transform.h"
#include "pawns/core/CharacterPawn.h"
#include "pawns/kinds/PlayerPawn.h"
#include "state/DataManager.h"
#include "state/cOtherPawnData.h"
#include "state/cUserPawnData.h"
#include "state/models/cBaronData.h"
#include "state/models/cGuildBattleData.h"
#include "state/models/cGuildData.h"
#include "state/models/cPartyData.h"
#include "tables/TableManager.h"
#include "tables/TableQueries.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cAICommonTable.h"
#include "tables/gen/cMonsterBasicTable.h"
#include "tables/gen/cSkillAbilityTable.h"
#include "tables/gen/cSkillBasicTable.h"
#include "tables/gen/cSkillLevelTable.h"
#include "world/manager/WorldManager.h"
#include "world/zone/ZonePawnOps.h"
#include "world/zone/ZoneWorld.h"

namespace VORN {

namespace {

using FinderSkill = tbl::cSkillBasicTable_Record;
using FinderLevel = tbl::cSkillLevelTable_Record;

engine::Vector3 FinderPos(const BasePawn* pawn) { return pawn->transform()->position(); }

// Null pawns and repeats are dropped and the first arrival keeps its place, so overlapping sources
// such as baron targets, barons and hostile guilds can be merged without listing a pawn twice.
void AddUnique(std::vector<BasePawn*>& list, BasePawn* pawn) {
  if (pawn && std::find(list.begin(), list.end(), pawn) == list.end()) list.push_back(pawn);
}

// The support sets of friendly skills: eleven types, and ten without the
// resurrection.
constexpr eNetAbilityType kSupportEleven[] = {
    eNetAbilityType::HP_HEAL,       eNetAbilityType::HP_HEAL_RATE,     eNetAbilityType::SP_HEAL,
    eNetAbilityType::SP_HEAL_RATE,  eNetAbilityType::HEAL,             eNetAbilityType::HEAL_RATE,
    eNetAbilityType::RESURRECT_RATE, eNetAbilityType::DEBUFF_CLEAR,    eNetAbilityType::DEBUFF_CLEAR_ALL,
    eNetAbilityType::MHP_REINFORCE_IN, eNetAbilityType::MHP_REINFORCE_IN_RATE};
// FindTeamSkillTarget tests against this set after its resurrection branch has already returned,
// while FindSkillTarget uses the set of eleven to recognise resurrection and answer null for it.
constexpr eNetAbilityType kSupportTen[] = {
    eNetAbilityType::HP_HEAL,       eNetAbilityType::HP_HEAL_RATE,  eNetAbilityType::SP_HEAL,
    eNetAbilityType::SP_HEAL_RATE,  eNetAbilityType::HEAL,          eNetAbilityType::HEAL_RATE,
    eNetAbilityType::DEBUFF_CLEAR,  eNetAbilityType::DEBUFF_CLEAR_ALL, eNetAbilityType::MHP_REINFORCE_IN,
    eNetAbilityType::MHP_REINFORCE_IN_RATE};

// A true answer makes FindTeamSkillTarget look up dead pawns instead of living ones, and makes
// FindSkillTargetPawnIds check its ids with the data manager's own test.
bool IsResurrectSkill(const FinderLevel& level) {
  return TableManager::Skill::IsMatchSkillAbilityType(&level, eNetAbilityType::RESURRECT_RATE);
}

// The share of HP left, so 30 of 120 gives 0.25. A maximum of zero or less gives 0 instead of a
// division by zero, and the casts keep the division from being cut to a whole number.
float HpRatio(const cBasePawnData& data) {
  return data.HpMax() > 0 ? static_cast<float>(data.Hp()) / static_cast<float>(data.HpMax()) : 0.0f;
}

// The test is strict: a pawn at full HP is not wounded, and neither is one whose HP and maximum
// are both zero.
bool Wounded(const cBasePawnData& data) { return data.Hp() < data.HpMax(); }

// The most wounded first, the rest in arrival order around it.
struct WoundedList {
  std::vector<BasePawn*> pawns;
  // The ratio of the pawn at the front. It has no meaning while the list is empty, which is why
  // Add tests for that first.
  float least = 0.0f;
  // Ratios arriving as 0.8, 0.5, 0.6 end as 0.5, 0.8, 0.6: the 0.5 goes to the front, the 0.6 to
  // the back. The front is the least of all, but what follows it is not sorted. An equal ratio
  // does not displace the front.
  void Add(BasePawn* pawn, const cBasePawnData& data) {
    const float ratio = HpRatio(data);
    if (pawns.empty() || ratio < least) {
      pawns.insert(pawns.begin(), pawn);
      least = ratio;
    } else {
      pawns.push_back(pawn);
    }
  }
  // Cuts the list to count and hands it over by move, so call it once, after the last Add. A
  // negative count becomes zero first, since cast to size_t it would turn into a huge number and
  // nothing would be cut.
  std::vector<BasePawn*> First(int32_t count) {
    if (count < 0) count = 0;
    if (pawns.size() > static_cast<size_t>(count)) pawns.resize(static_cast<size_t>(count));
    return std::move(pawns);
  }
};

}  // namespace

// More than a question: when the pawn has left the auto hunt range this also starts its way back.
// A pawn already returning answers true at once, without a second order. Otherwise a null or dead
// pawn, or auto hunting switched off, answers false.
bool ZoneWorld::IsReturnHuntStartPos(BasePawn* pawn) {
  ZonePawnOps& ops = ZonePawnOps::Get();
  if (pawn && ops.IsReturningToHuntStartPos(*pawn)) return true;
  DataManager* dm = DataManager::inst();
  if (!pawn || pawn->IsDead() || !dm || !dm->UserAutoHunting().Value()) return false;
  const engine::Vector3 pos = FinderPos(pawn);
  // The pawn's own position stands for both finder and target, with no reach added, so the test is
  // about where the pawn itself stands.
  if (!IsOutAutoHuntRange(pos, pos, 0.0f)) return false;
  // The targets are dropped before the return order, so the pawn does not set off with its old
  // target still held.
  ops.ClearInteractionTargets(*pawn);
  ops.ReturnToHuntStart(*pawn, _autoHuntRangeStartPositon);
  // The world's target data is cleared for the leader's return; another pawn going back leaves it
  // as it is.
  if (dm->IsLeaderPawn(pawn->GetPawnID())) ClearTargetData();
  return true;
}

// The cast selects the BasePawn overload. Without it the call would resolve to this same function
// and recurse without end.
bool ZoneWorld::IsReturnHuntStartPos(PlayerPawn* pawn) {
  return IsReturnHuntStartPos(static_cast<BasePawn*>(pawn));
}

// A single entry in MonsterPawns is enough, with no check that it can be attacked, and so is a
// running quest auto move. Other and mate pawns count when they can be attacked or can take a team
// skill.
bool ZoneWorld::HasAttackingTarget() {
  if (!MonsterPawns().empty()) return true;
  if (WorldManager* wm = WorldManager::inst(); wm && wm->IsQuestAutoMove()) return true;
  ZonePawnOps& ops = ZonePawnOps::Get();
  auto any = [&ops](const std::vector<BasePawn*>& pawns) {
    return std::any_of(pawns.begin(), pawns.end(), [&ops](BasePawn* p) {
      return ops.IsTargetAttackPossible(p->GetPawnID()) || ops.IsTargetTeamSkillPossible(p->GetPawnID());
    });
  };
  return any(OtherPawns()) || any(MatePawns());
}

// Gathers live candidates, strikes out those that may not be chosen, and leaves the choice among
// the rest to FindNearbyPawn. The excepted ids, the quest target and the order condition are not
// looked at here; they are passed on to that call.
BasePawn* ZoneWorld::FindNearbyTarget(const engine::Vector3& finderPos, BasePawn* finder, float maxDistance,
                                      const std::vector<int32_t>* exceptIds, eQuestDoningTargetType questTargetType,
                                      int64_t questTargetIndex, const sTargetOrderCondition& condition,
                                      eMonsterAggressiveType aggressive) {
  DataManager* dm = DataManager::inst();
  ZonePawnOps& ops = ZonePawnOps::Get();
  // The list is a member shared with FindNearbyTargets, and both clear it on entry. Its contents
  // hold for the current search and must not be kept across another one.
  std::vector<BasePawn*>& candidates = _finderCandidates;
  candidates.clear();
  AppendLiveOf(_monsterPawns, candidates);
  // Outside the GVG instance the monsters are the sole candidates; inside it, other and mate pawns
  // are added and go through the same filter.
  if (dm && dm->curMapAreaType() == eNetAreaType::INSTANCE_GVG) {
    AppendLiveOf(_otherPawns, candidates);
    AppendLiveOf(_matePawns, candidates);
  }
  const float reach = finder ? ops.AttackRange(*finder) : 0.0f;
  // Two origins are in play: maxDistance is measured from finderPos, the auto hunt range from
  // where the finder stands. Without a finder, finderPos serves for both and the reach is zero.
  const engine::Vector3 finderPawnPos = finder ? FinderPos(finder) : finderPos;
  std::erase_if(candidates, [&](BasePawn* p) {
    if (!ops.HasModel(*p) || ops.IsServerPlaceRefused(*p)) return true;
    if (GetNavDistance(finder, finderPos, FinderPos(p)) > maxDistance) return true;
    // NONE switches this filter off. With a kind given, a candidate is dropped when its AI row
    // names another kind; one without a monster row or AI row stays in.
    if (aggressive != eMonsterAggressiveType::NONE) {
      auto monster = detail::Row(TableManager::monsterBasicTable(), p->GetTableIndex());
      auto ai = monster ? detail::Row(TableManager::aiCommonTable(), static_cast<int64_t>(monster->AI_COMMON_INDEX))
                        : nullptr;
      if (ai && ai->AGGRESSIVE_TYPE != aggressive) return true;
    }
    if (!ops.IsTargetAttackPossible(p->GetPawnID()) || p->IsDead() || !ops.HasLivingData(*p)) return true;
    return IsOutAutoHuntRange(finderPawnPos, FinderPos(p), reach);
  });
  if (candidates.empty()) return nullptr;
  return FindNearbyPawn(finderPos, finder, candidates, eNetSkillUseTargetType::ENEMY, maxDistance, exceptIds,
                        questTargetType, questTargetIndex, condition);
}

// Picks the other pawns whose data says they are in some baron state. A pawn whose data is missing
// or is not cOtherPawnData is passed over, because the cast then gives null.
std::vector<BasePawn*> ZoneWorld::GetBaronAllPawn() {
  std::vector<BasePawn*> barons;
  for (BasePawn* p : OtherPawns()) {
    std::shared_ptr<cBasePawnData> data;
    const DataManager* dm = DataManager::inst();
    if (!dm || !dm->TryGetPawnData(p->GetPawnID(), data)) continue;
    const auto other = std::dynamic_pointer_cast<cOtherPawnData>(data);
    if (other && other->BaronState() != eNetBaronStateType::NONE) barons.push_back(p);
  }
  return barons;
}

// Collects several enemies at once. The PK rule of the area decides which other pawns are
// candidates, and monsters are added under any rule. The output is cleared first, so a false
// return from here leaves it empty and not with old results.
bool ZoneWorld::FindNearbyTargets(const engine::Vector3& finderPos, BasePawn* finder, eNetSkillUseTargetType targetType,
                                  int32_t count, float maxDistance, const std::vector<int32_t>* exceptIds,
                                  const sTargetOrderCondition& condition, std::vector<BasePawn*>& out) {
  out.clear();
  DataManager* dm = DataManager::inst();
  if (!dm) return false;
  std::vector<BasePawn*>& candidates = _finderCandidates;
  candidates.clear();
  switch (dm->curPKType()) {
    case eNetAreaPkType::FREE_PK:
    case eNetAreaPkType::FREE_PK_ALL: candidates = OtherPawns(); break;
    // Under PK a pawn may be a baron target, a baron and a member of a hostile guild at the same
    // time, so all three sources go through AddUnique.
    case eNetAreaPkType::PK: {
      cBaronData& baron = dm->BaronData();
      if (baron.HasTarget())
        for (const ModelPawnRef& t : baron.Targets()) AddUnique(candidates, t.Get());
      for (BasePawn* p : GetBaronAllPawn()) AddUnique(candidates, p);
      // With no hostile guild on record the walk over the other pawns is spared.
      if (dm->GuildData().AntagonisticDiplomacyCount() > 0)
        for (BasePawn* p : OtherPawns())
          if (dm->IsAntagonisticGuild(p->GetPawnID())) AddUnique(candidates, p);
      break;
    }
    default: break;
  }
  for (BasePawn* p : MonsterPawns()) candidates.push_back(p);
  // In a guild battle zone a mate pawn can be an enemy, but it needs a monster row that the guild
  // battle data accepts as attackable.
  if (dm->IsCurZoneGvg())
    for (BasePawn* p : MatePawns()) {
      auto monster = detail::Row(TableManager::monsterBasicTable(), p->GetTableIndex());
      if (monster && dm->GuildBattleData().CheckGuildBattleAttackAbleMatePawn(*monster)) candidates.push_back(p);
    }
  // An early way out by straight-line distance, before FindNearbyPawns is called. The comparison
  // is strict, so a pawn at exactly maxDistance does not count as near.
  const bool anyNear = std::any_of(candidates.begin(), candidates.end(), [&](BasePawn* p) {
    return engine::Vector3::Distance(finderPos, FinderPos(p)) < maxDistance;
  });
  if (!anyNear) return false;
  return FindNearbyPawns(finderPos, finder, candidates, targetType, count, maxDistance, exceptIds, condition, out);
}

namespace {

// The own slots' living pawns with their data, then (when asked and no own
// pawn was chosen) the party members', each list walked by `choose`.
template <class Choose>
BasePawn* FriendlyPick(ZoneWorld& zone, bool party, Choose choose) {
  DataManager* dm = DataManager::inst();
  if (!dm) return nullptr;
  // The choice so far, handed to the callback by reference. The callback alone sets it, and
  // whether it is still null after the own slots decides if the party is walked.
  BasePawn* best = nullptr;
  for (const auto& slot : zone.UserPawnSlots()) {
    BasePawn* pawn = slot.Get();
    std::shared_ptr<cUserPawnData> data;
    // A slot may be empty, and a living pawn may have no data; both are skipped, so the callback
    // gets a valid pawn and its data.
    if (!pawn || pawn->IsDead() || !dm->TryGetUserPawnData(pawn->GetPawnID(), data) || !data) continue;
    choose(pawn, *data, best, 0);
  }
  // Party members are a second resort: one own pawn chosen above is enough to leave them out,
  // however much better a party member would fit.
  if (best || !party || !dm->PartyData().HasParty()) return best;
  for (BasePawn* pawn : zone.OtherPawns()) {
    std::shared_ptr<cBasePawnData> data;
    if (pawn->IsDead() || !dm->PartyData().IsPartyMemberPawn(pawn->GetPawnID()) ||
        !dm->TryGetPawnData(pawn->GetPawnID(), data) || !data)
      continue;
    // The last argument tells the callback which list it is in, 0 for the own slots and 1 for the
    // party, so it can start its comparison anew.
    choose(pawn, *data, best, 1);
  }
  return best;
}

}  // namespace

// Takes the first living own pawn in slot order. A party member is returned if asked for and no
// own pawn qualified.
BasePawn* ZoneWorld::FindArrivePlayer(bool party) {
  return FriendlyPick(*this, party, [](BasePawn* p, const cBasePawnData&, BasePawn*& best, int) {
    if (!best) best = p;
  });
}

// Uses the walk for its visits and not for its choice: the callback fills the captured list and
// leaves the pick null. With three living pawns and a count of 2 the first two slots are returned;
// a count of zero or less returns none.
std::vector<BasePawn*> ZoneWorld::FindArrivePlayers(int32_t count) {
  std::vector<BasePawn*> living;
  FriendlyPick(*this, false, [&living, count](BasePawn* p, const cBasePawnData&, BasePawn*&, int) {
    if (static_cast<int32_t>(living.size()) < count) living.push_back(p);
  });
  return living;
}

// Compares shares of HP, not points: 300 of 1000 (0.3) is chosen before 100 of 200 (0.5). Ties
// keep the earlier pawn, and null means nobody was wounded. An own pawn at 99% still comes before
// a party member at 10%, since the party is not walked once an own pawn is picked.
BasePawn* ZoneWorld::FindLeastHpPlayer(bool party) {
  float least = 0.0f;
  // Matches neither list number, so the first wounded pawn met starts the comparison.
  int list = -1;
  return FriendlyPick(*this, party, [&](BasePawn* p, const cBasePawnData& data, BasePawn*& best, int which) {
    if (!Wounded(data)) return;
    if (which != list) {
      list = which;
      best = nullptr;
    }
    const float ratio = HpRatio(data);
    if (!best || ratio < least) {
      best = p;
      least = ratio;
    }
  });
}

// All wounded own pawns are collected before the cut, because the most wounded one may stand in
// the last slot.
std::vector<BasePawn*> ZoneWorld::FindLeastHpUserPawns(int32_t count) {
  WoundedList list;
  FriendlyPick(*this, false, [&list](BasePawn* p, const cBasePawnData& data, BasePawn*&, int) {
    if (Wounded(data)) list.Add(p, data);
  });
  return list.First(count);
}

// The counterpart of FindLeastHpUserPawns for other players' pawns. PARTY narrows it to party
// members, matched by family and not by pawn id; with another target type no such filter applies.
std::vector<BasePawn*> ZoneWorld::FindLeastHpOtherPawn(eNetSkillUseTargetType targetType, int32_t count) {
  WoundedList list;
  DataManager* dm = DataManager::inst();
  if (!dm) return {};
  for (BasePawn* p : OtherPawns()) {
    std::shared_ptr<cBasePawnData> data;
    if (p->IsDead() || !dm->TryGetPawnData(p->GetPawnID(), data) || !data) continue;
    if (targetType == eNetSkillUseTargetType::PARTY && !dm->PartyData().IsPartyMember(data->FamilyUid())) continue;
    if (Wounded(*data)) list.Add(p, *data);
  }
  return list.First(count);
}

// Compares points of SP, not shares as the HP finder does: 40 of 60 is chosen before 50 of 400.
// Pawns at full SP are skipped, so null means nobody needs any.
BasePawn* ZoneWorld::FindLeastSpPlayer() {
  int32_t least = 0;
  // The starting zero in least is never compared, because the first pawn short of SP is taken on
  // the empty pick.
  return FriendlyPick(*this, false, [&least](BasePawn* p, const cBasePawnData& data, BasePawn*& best, int) {
    if (data.Sp() >= data.SpMax()) return;
    if (!best || data.Sp() < least) {
      best = p;
      least = data.Sp();
    }
  });
}

// Counts buff entries, not distinct kinds: two entries of one listed type add 2.
int32_t ZoneWorld::TargetAbilityTypeCount(const cBasePawnData& data, const std::vector<eNetAbilityType>& abilityTypes) {
  int32_t count = 0;
  for (const auto& entry : data.BuffDataDic())
    if (std::find(abilityTypes.begin(), abilityTypes.end(), entry.value.SkillAbilityType()) != abilityTypes.end())
      ++count;
  return count;
}

// The buff type is read from the ability's table row; an entry whose row is not found is not
// counted.
int32_t ZoneWorld::FindAbilityTypeBuffCount(const cBasePawnData& data, eNetBuffType buffType) {
  int32_t count = 0;
  for (const auto& entry : data.BuffDataDic()) {
    auto ability = detail::Row(TableManager::skillAbilityTable(), entry.value.AbilityIdx());
    if (ability && ability->ABILITY_BUFF_TYPE == buffType) ++count;
  }
  return count;
}

// Finds the pawn carrying the most buffs of the given types. The comparison with most is strict,
// so a pawn with none is never picked, and of two pawns with equal counts the earlier one stays.
BasePawn* ZoneWorld::FindTargetAbliityTypePlayer(const std::vector<eNetAbilityType>& abilityTypes, bool party) {
  int32_t most = 0;
  int list = -1;
  return FriendlyPick(*this, party, [&](BasePawn* p, const cBasePawnData& data, BasePawn*& best, int which) {
    if (which != list) {
      list = which;
      most = 0;
    }
    const int32_t n = TargetAbilityTypeCount(data, abilityTypes);
    if (n > most) {
      best = p;
      most = n;
    }
  });
}

// The same search for a cleanse that names no kinds: it counts what the ability table marks as
// DEBUFF.
BasePawn* ZoneWorld::FindTargetAbliityTypePlayer(bool party) {
  int32_t most = 0;
  int list = -1;
  return FriendlyPick(*this, party, [&](BasePawn* p, const cBasePawnData& data, BasePawn*& best, int which) {
    if (which != list) {
      list = which;
      most = 0;
    }
    const int32_t n = FindAbilityTypeBuffCount(data, eNetBuffType::DEBUFF);
    if (n > most) {
      best = p;
      most = n;
    }
  });
}

// Offers the filled own slots to FindNearbyPawn without testing here whether the pawns live.
// Nothing is excepted and no quest target is set.
BasePawn* ZoneWorld::FindNearbyUser(BasePawn* finder, float distance, eNetSkillUseTargetType targetType) {
  if (!finder) return nullptr;
  std::vector<BasePawn*> own;
  for (const PawnRef& slot : _userPawns)
    if (BasePawn* p = slot.Get()) own.push_back(p);
  return FindNearbyPawn(FinderPos(finder), finder, own, targetType, distance, nullptr, eQuestDoningTargetType::NONE, 0,
                        sTargetOrderCondition{});
}

std::vector<BasePawn*> ZoneWorld::FindNearbyUsers(const engine::Vector3& finderPos, BasePawn* finder, int32_t count,
                                                  eNetSkillUseTargetType targetType, float maxDistance,
                                                  const sTargetOrderCondition& condition) {
  std::vector<BasePawn*> own;
  for (const PawnRef& slot : _userPawns)
    if (BasePawn* p = slot.Get()) own.push_back(p);
  std::vector<BasePawn*> out;
  FindNearbyPawns(finderPos, finder, own, targetType, count, maxDistance, nullptr, condition, out);
  return out;
}

// Turns a cast into the ids it may hit, in three steps: collect by target type, strike out ids
// that may not be targeted, cut to the skill's target count. The interaction target of an enemy
// skill goes first, so that the cut does not take it away.
std::vector<int32_t> ZoneWorld::FindSkillTargetPawnIds(BasePawn* pawn, const engine::Vector3& targetPos,
                                                       const FinderSkill& skill, const FinderLevel& level,
                                                       bool backAttack) {
  std::vector<int32_t> ids;
  DataManager* dm = DataManager::inst();
  if (!pawn || !dm) return ids;
  ZonePawnOps& ops = ZonePawnOps::Get();
  const sTargetOrderCondition condition = sTargetOrderCondition::New(skill);
  const int32_t count = level.SKILL_TARGET_COUNT;
  switch (skill.SKILL_USE_TARGET_TYPE) {
    case eNetSkillUseTargetType::ENEMY: {
      BasePawn* target = ops.InteractionTarget(*pawn);
      // With a pattern the hits are those inside its shape around the aim; without one they are
      // the interaction target and the nearest enemies.
      if (level.TARGET_PATTERN_TYPE != eNetSkillTargetPatternType::NONE) {
        std::vector<BasePawn*> candidates;
        switch (dm->curPKType()) {
          case eNetAreaPkType::FREE_PK:
          case eNetAreaPkType::FREE_PK_ALL:
            candidates = OtherPawns();
            // Under free PK in a guild battle zone, mate pawns join the candidates if the guild
            // battle check accepts their unit type.
            if (dm->IsCurZoneGvg())
              for (BasePawn* p : MatePawns()) {
                auto monster = detail::Row(TableManager::monsterBasicTable(), p->GetTableIndex());
                if (monster && cGuildBattleData::cInGameInfo::CheckGuildBattleMatePawn(monster->UNIT_TYPE, false))
                  candidates.push_back(p);
              }
            break;
          case eNetAreaPkType::PK: {
            cBaronData& baron = dm->BaronData();
            if (baron.HasTarget())
              for (const ModelPawnRef& t : baron.Targets()) AddUnique(candidates, t.Get());
            for (BasePawn* p : GetBaronAllPawn()) AddUnique(candidates, p);
            // While a baron state is current, all other pawns become candidates and not just the
            // barons; AddUnique drops those already listed.
            if (baron.CurBaronState() != eNetBaronStateType::NONE)
              for (BasePawn* p : OtherPawns()) AddUnique(candidates, p);
            if (dm->GuildData().AntagonisticDiplomacyCount() > 0)
              for (BasePawn* p : OtherPawns())
                if (dm->IsAntagonisticGuild(p->GetPawnID())) AddUnique(candidates, p);
            break;
          }
          default: break;
        }
        // Monsters are tested before the shape is applied; the remaining candidates meet the same
        // test at the end of the method.
        for (BasePawn* p : MonsterPawns())
          if (ops.IsTargetAttackPossible(p->GetPawnID())) candidates.push_back(p);
        // Stays -1 without a target and becomes 0 when the target lies outside the shape. When it
        // lies inside, its own id is passed to the second search so that it is not listed twice.
        int32_t except = -1;
        if (target) {
          // The target is tried alone first, which puts it at the head of the ids whatever order
          // the second search returns.
          const std::vector<BasePawn*> alone{target};
          const auto& first = FindRangeInnerPawnIds(pawn, alone, targetPos, skill, level, backAttack, 0, condition);
          except = first.empty() ? 0 : target->GetPawnID();
          ids.assign(first.begin(), first.end());
        }
        const auto& rest = FindRangeInnerPawnIds(pawn, candidates, targetPos, skill, level, backAttack, except, condition);
        ids.insert(ids.end(), rest.begin(), rest.end());
      } else {
        if (target && !target->IsDead()) ids.push_back(target->GetPawnID());
        // The target holds one place, so a count of 3 asks for two more.
        if (count >= 2) {
          // A positive skill length is the search distance, otherwise the use distance is: length
          // 5 with use distance 12 searches 5, length 0 searches 12.
          const float distance = level.SKILL_LENGTH > 0.0f ? level.SKILL_LENGTH : level.SKILL_USE_DISTANCE;
          std::vector<BasePawn*> more;
          // Holds the target's id, if there is one, so the search for more does not return it
          // again.
          const std::vector<int32_t> except = ids;
          FindNearbyTargets(targetPos, pawn, skill.SKILL_USE_TARGET_TYPE, count - 1, distance, &except, condition, more);
          for (BasePawn* p : more)
            if (p) ids.push_back(p->GetPawnID());
        }
      }
      break;
    }
    // The caster's own id still has to pass the team skill test below.
    case eNetSkillUseTargetType::SELF: ids.push_back(pawn->GetPawnID()); break;
    case eNetSkillUseTargetType::TEAM:
    case eNetSkillUseTargetType::PARTY:
    case eNetSkillUseTargetType::ALLY_ALL: ids = FindTeamSkillTarget(pawn, targetPos, skill, level, false); break;
    default: break;
  }
  if (skill.SKILL_USE_TARGET_TYPE == eNetSkillUseTargetType::ENEMY) {
    std::erase_if(ids, [&ops](int32_t id) { return !ops.IsTargetAttackPossible(id); });
  } else {
    const bool resurrect = IsResurrectSkill(level);
    std::erase_if(ids, [&](int32_t id) {
      // Resurrection asks the data manager with its flag set, while other friendly skills ask the
      // pawn operations.
      return resurrect ? !dm->IsTargetTeamSkillPossible(id, true) : !ops.IsTargetTeamSkillPossible(id);
    });
  }
  // Cutting comes after striking out, so a refused id does not use up a place. A count of zero or
  // less leaves an empty list; cast directly, a negative one would keep everything.
  const size_t keep = count > 0 ? static_cast<size_t>(count) : 0;
  if (ids.size() > keep) ids.resize(keep);
  return ids;
}

// Takes table rows by handle. A missing caster or row gives an empty list before anything is
// dereferenced.
std::vector<int32_t> ZoneWorld::FindSkillTargetPawnIds(CharacterPawn* caster, const engine::Vector3& pos,
                                                       const SkillRow& skill, const SkillLevelRow& level,
                                                       bool isBackAttack) {
  if (!caster || !skill || !level) return {};
  return FindSkillTargetPawnIds(static_cast<BasePawn*>(caster), pos, *skill, *level, isBackAttack);
}

// Has four ways to choose: the dead for resurrection, the most wounded for support skills, the
// nearest for skills without a pattern, and whoever stands inside the shape for the rest. The
// first and third return at once; the others share the range test at the end. The caller cuts the
// result to the target count.
std::vector<int32_t> ZoneWorld::FindTeamSkillTarget(BasePawn* finder, const engine::Vector3& targetPos,
                                                    const FinderSkill& skill, const FinderLevel& level,
                                                    bool backAttack) {
  std::vector<int32_t> ids;
  DataManager* dm = DataManager::inst();
  if (!finder || !dm) return ids;
  ZonePawnOps& ops = ZonePawnOps::Get();
  const int32_t n = level.SKILL_TARGET_COUNT;
  const eNetSkillUseTargetType type = skill.SKILL_USE_TARGET_TYPE;
  const sTargetOrderCondition condition = sTargetOrderCondition::New(skill);
  if (IsResurrectSkill(level)) {
    // A single resurrection goes to an own dead pawn or to nobody; party and allies are not
    // consulted.
    if (n == 1) {
      int32_t dead = 0;
      if (dm->TryGetUserDeadPawnId(dead)) ids.push_back(dead);
    } else if (n > 1) {
      dm->TryGetUserDeadPawnIds(ids);
      if (static_cast<int32_t>(ids.size()) < n) {
        // Own dead come first and others fill the places left: with a count of 3 and one own dead
        // pawn, two more are asked for.
        const int32_t missing = n - static_cast<int32_t>(ids.size());
        std::vector<int32_t> more;
        if (type == eNetSkillUseTargetType::PARTY) more = dm->FindDeadPartyPawnIds(missing);
        else if (type == eNetSkillUseTargetType::ALLY_ALL) more = dm->FindDeadOtherPawnIds(missing);
        ids.insert(ids.end(), more.begin(), more.end());
      }
    }
    return ids;
  }
  std::vector<BasePawn*> candidates;
  if (TableManager::Skill::GetMatchSkillAbilityType(level, kSupportTen) != eNetAbilityType::NONE) {
    BasePawn* target = ops.InteractionTarget(*finder);
    if (type == eNetSkillUseTargetType::SELF) {
      candidates.push_back(finder);
    } else if (n == 1 && target) {
      candidates.push_back(target);
    } else {
      // Otherwise the wounded are served, own pawns before others: with a count of 3 and one own
      // wounded, up to two others are added.
      candidates = FindLeastHpUserPawns(n);
      if (static_cast<int32_t>(candidates.size()) < n)
        for (BasePawn* p : FindLeastHpOtherPawn(type, n - static_cast<int32_t>(candidates.size())))
          candidates.push_back(p);
    }
  } else if (level.TARGET_PATTERN_TYPE == eNetSkillTargetPatternType::NONE) {
    // Measured from where the finder stands; targetPos plays no part in this branch. Others are
    // searched for the places that own pawns left free, and just for PARTY and ALLY_ALL.
    std::vector<BasePawn*> found =
        FindNearbyUsers(FinderPos(finder), finder, n, type, level.SKILL_USE_DISTANCE, condition);
    if (static_cast<int32_t>(found.size()) < n &&
        (type == eNetSkillUseTargetType::PARTY || type == eNetSkillUseTargetType::ALLY_ALL)) {
      std::vector<BasePawn*> others;
      for (BasePawn* p : OtherPawns())
        if (type == eNetSkillUseTargetType::ALLY_ALL || dm->PartyData().IsPartyMemberPawn(p->GetPawnID()))
          others.push_back(p);
      std::vector<BasePawn*> more;
      FindNearbyPawns(FinderPos(finder), finder, others, type, n - static_cast<int32_t>(found.size()),
                      level.SKILL_USE_DISTANCE, nullptr, condition, more);
      found.insert(found.end(), more.begin(), more.end());
    }
    for (BasePawn* p : found)
      if (p) ids.push_back(p->GetPawnID());
    return ids;
  } else {
    for (const PawnRef& slot : _userPawns) AddUnique(candidates, slot.Get());
    if (type == eNetSkillUseTargetType::PARTY || type == eNetSkillUseTargetType::ALLY_ALL)
      for (BasePawn* p : OtherPawns())
        if (type == eNetSkillUseTargetType::ALLY_ALL || dm->PartyData().IsPartyMemberPawn(p->GetPawnID()))
          AddUnique(candidates, p);
    // The interaction target may be null or already listed; AddUnique covers both.
    AddUnique(candidates, ops.InteractionTarget(*finder));
  }
  std::erase(candidates, nullptr);
  // Support and pattern candidates alike must lie within the skill's range, so a wounded pawn
  // chosen above can still drop out here.
  const auto& inside = FindRangeInnerPawnIds(finder, candidates, targetPos, skill, level, backAttack, 0, condition);
  ids.assign(inside.begin(), inside.end());
  return ids;
}

// Chooses the one pawn a skill is aimed at. A skill with no use distance has no target. Enemy
// skills take the nearest enemy; friendly ones pick by what the skill's ability does.
BasePawn* ZoneWorld::FindSkillTarget(BasePawn* pawn, const FinderSkill& skill, const FinderLevel& level,
                                     float maxDistance, eQuestDoningTargetType questTargetType, int64_t questTargetIndex,
                                     eMonsterAggressiveType aggressive) {
  if (!pawn || level.SKILL_USE_DISTANCE == 0.0f) return nullptr;
  auto asEnemy = [&]() {
    return FindNearbyTarget(FinderPos(pawn), pawn, maxDistance, nullptr, questTargetType, questTargetIndex,
                            sTargetOrderCondition::New(skill), aggressive);
  };
  const eNetSkillUseTargetType type = skill.SKILL_USE_TARGET_TYPE;
  switch (type) {
    case eNetSkillUseTargetType::ENEMY: return asEnemy();
    case eNetSkillUseTargetType::SELF:
      // A self skill with an AREA range is aimed at an enemy and gets null when none is near;
      // other self skills aim at the caster.
      return TableManager::Skill::GetSkillAbilityRangeType(level) == eNetAbilityRangeType::AREA ? asEnemy() : pawn;
    case eNetSkillUseTargetType::TEAM:
    case eNetSkillUseTargetType::FAMILY:
    case eNetSkillUseTargetType::PARTY:
    case eNetSkillUseTargetType::ALLY_ALL: break;
    default: return nullptr;
  }
  const bool party = type == eNetSkillUseTargetType::PARTY;
  BasePawn* pick = nullptr;
  switch (TableManager::Skill::GetMatchSkillAbilityType(level, kSupportEleven)) {
    case eNetAbilityType::HEAL:
    case eNetAbilityType::HEAL_RATE:
      pick = FindLeastHpPlayer(party);
      // These types look for missing HP first and for missing SP when nobody is wounded.
      if (!pick) pick = FindLeastSpPlayer();
      break;
    case eNetAbilityType::HP_HEAL:
    case eNetAbilityType::HP_HEAL_RATE:
    case eNetAbilityType::MHP_REINFORCE_IN:
    case eNetAbilityType::MHP_REINFORCE_IN_RATE: pick = FindLeastHpPlayer(party); break;
    case eNetAbilityType::SP_HEAL:
    // Returns without the fallback below, so with everyone at full SP there is no target.
    case eNetAbilityType::SP_HEAL_RATE: return FindLeastSpPlayer();
    case eNetAbilityType::DEBUFF_CLEAR: {
      // The kinds the cleanse lifts are its values; its own type is the cleanse.
      std::vector<eNetAbilityType> kinds;
      for (const int64_t v : DataManager::GetSkillAbilityValueTableToLevelTable(level))
        kinds.push_back(static_cast<eNetAbilityType>(v));
      pick = FindTargetAbliityTypePlayer(kinds, party);
      break;
    }
    case eNetAbilityType::DEBUFF_CLEAR_ALL: pick = FindTargetAbliityTypePlayer(party); break;
    case eNetAbilityType::RESURRECT_RATE: return nullptr;
    default: break;
  }
  // When nobody is in need the first living pawn is taken, so a heal with the whole group at full
  // HP still has a target.
  return pick ? pick : FindArrivePlayer(party);
}

// Own pawns are not among the searched registries, so the ray passes through them. Of the pawns
// hit, the nearest to the given point wins, measured to the pawn's position and not to where the
// ray meets the model.
BasePawn* ZoneWorld::TryGetIntersectRayPawn(const engine::Ray& ray, const engine::Vector3& from) {
  ZonePawnOps& ops = ZonePawnOps::Get();
  BasePawn* best = nullptr;
  float nearest = kUnreachable;
  for (Registry* registry : {&_otherPawns, &_monsterPawns, &_npcPawns, &_matePawns})
    for (BasePawn* pawn : LiveOf(*registry)) {
      // The answer may be empty as well as false; both count as a miss.
      const std::optional<bool> hit = ops.ModelIntersectsRay(*pawn, ray);
      if (!hit || !*hit) continue;
      const float d = engine::Vector3::Distance(from, FinderPos(pawn));
      if (d < nearest) {
        nearest = d;
        best = pawn;
      }
    }
  return best;
}

// Goes from family to pawn data to ids and then to pawns. If FindPawns has no result the list is
// empty.
std::vector<BasePawn*> ZoneWorld::FindOtherTeamPawns(uint64_t familyUid) {
  std::vector<int32_t> ids;
  if (const DataManager* dm = DataManager::inst())
    for (const auto& data : dm->GetPawnDatas(familyUid))
      if (data) ids.push_back(data->PawnId());
  return FindPawns(ids).value_or(std::vector<BasePawn*>{});
}

// Adapts the arguments to the BasePawn search. False for isAggressive means no filter on
// aggressiveness, not a search for peaceful monsters. A found pawn that is not a CharacterPawn
// comes back as null.
CharacterPawn* ZoneWorld::FindNearbyTarget(const engine::Vector3& finderPos, CharacterPawn* finder, float maxDistance,
                                           std::span<const int32_t> exceptIds, eQuestDoningTargetType questTargetType,
                                           int64_t questTargetIndex, const sTargetOrderCondition& condition,
                                           bool isAggressive) {
  // The span is copied into a member because the other overload takes a pointer to a vector; the
  // next call overwrites it.
  _finderExceptIds.assign(exceptIds.begin(), exceptIds.end());
  BasePawn* found = FindNearbyTarget(finderPos, finder, maxDistance, &_finderExceptIds, questTargetType,
                                     questTargetIndex, condition,
                                     isAggressive ? eMonsterAggressiveType::AGGRESSIVE : eMonsterAggressiveType::NONE);
  return dynamic_cast<CharacterPawn*>(found);
}

}  // namespace VORN
