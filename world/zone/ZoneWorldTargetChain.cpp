// The own pawns' target chain: ten searches tried in order, the touch pick,
// the first-priority target, the hit-me list, the team tests and the
// comparison of hunting candidates.
#include <algorithm>
#include <memory>

#include "engine/Transform.h"
#include "pawns/core/CharacterPawn.h"
#include "pawns/kinds/PlayerPawn.h"
#include "shell/EventManager.h"
#include "shell/GameServices.h"
#include "shell/SystemSettingDocument.h"
#include "state/DataManager.h"
#include "state/cOptionData.h"
#include "state/cOtherPawnData.h"
#include "state/cUserPawnData.h"
#include "state/models/cBaronData.h"
#include "state/models/cGuildData.h"
#include "state/models/cPartyData.h"
#include "state/models/cQuestData.h"
#include "state/models/cQuestDatas.h"
#include "tables/TableManager.h"
#include "tables/TableQueries.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cAICommonTable.h"
#include "tables/gen/cMapBasicTable.h"
#include "tables/gen/cMonsterBasicTable.h"
#include "tables/gen/cNPCBasicTable.h"
#include "tables/gen/cSkillBasicTable.h"
#include "tables/gen/cSkillLevelTable.h"
#include "world/manager/WorldManager.h"
#include "world/zone/ZonePawnOps.h"
#include "world/zone/ZoneWorld.h"

namespace VORN {

using ChainSkill = tbl::cSkillBasicTable_Record;
using ChainLevel = tbl::cSkillLevelTable_Record;

namespace {

// Without a DataManager each option reads as switched off.
bool ChainOption(eOptionAutoManual flag) {
  DataManager* dm = DataManager::inst();
  return dm && dm->OptionData().CheckHaveOptionSetting(eOptionCategory::AUTO_MANUAL, flag);
}

bool ChainAllSelect(eTeamSelectMode mode) {
  return mode == eTeamSelectMode::ALL_SELECT || mode == eTeamSelectMode::ALL_SELECT_HOLDING;
}

engine::Vector3 ChainPos(const BasePawn* pawn) { return pawn->transform()->position(); }

// The level-1 row of a skill is an area skill (SELF skills aimed at enemies).
bool ChainSelfIsArea(const ChainSkill& skill) {
  // The level 1 row decides for the skill at whatever level it is cast. Without that row the skill
  // does not count as an area skill.
  auto level1 = detail::Row(TableManager::skillLevelTable(), skill.SKILL_INDEX, int64_t{1});
  return level1 && TableManager::Skill::GetSkillAbilityRangeType(*level1) == eNetAbilityRangeType::AREA;
}

// Gives null both when the id has no data and when the data is of another kind than
// cOtherPawnData, so callers need just one null test.
std::shared_ptr<cOtherPawnData> ChainOtherData(int32_t pawnId) {
  const DataManager* dm = DataManager::inst();
  std::shared_ptr<cBasePawnData> data;
  if (!dm || !dm->TryGetPawnData(pawnId, data)) return nullptr;
  return std::dynamic_pointer_cast<cOtherPawnData>(data);
}

// Goes by the guild uid in the pawn's cOtherPawnData. A null pawn, or one without such data, is
// not antagonistic.
bool ChainAntagonistic(const BasePawn* pawn) {
  DataManager* dm = DataManager::inst();
  const auto other = pawn ? ChainOtherData(pawn->GetPawnID()) : nullptr;
  return dm && other && dm->GuildData().IsAntagonisticGuild(other->GuildUid());
}

// AGGRESSIVE_TYPE through the monster row and its AI row; none without both.
std::optional<eMonsterAggressiveType> ChainAggressiveType(const BasePawn* pawn) {
  auto monster = detail::Row(TableManager::monsterBasicTable(), pawn->GetTableIndex());
  if (!monster) return std::nullopt;
  auto ai = detail::Row(TableManager::aiCommonTable(), static_cast<int64_t>(monster->AI_COMMON_INDEX));
  if (!ai) return std::nullopt;
  return ai->AGGRESSIVE_TYPE;
}

}  // namespace

// One step of the target chain. True ends the chain, even with a null target, which means that the
// pawn shall have none. False passes the question to the next step, and whatever the step left in
// target is then ignored by ZoneWorld::TryGetTarget.
class ZoneWorld::ITargetSearch {
 public:
  virtual ~ITargetSearch() = default;
  virtual void Setup(ZoneWorld* zoneWorld) = 0;
  virtual void SetupSearchPawn(BasePawn* searchPawn) = 0;
  virtual bool TryGetTarget(BasePawn* curTarget, const ChainSkill& skill, const ChainLevel& level,
                            BasePawn*& target) = 0;
};

// The state and tests shared by the searches. Setup runs once when the chain is built, while
// SetupSearchPawn must run before each TryGetTarget, because the helpers use _searchPawn without a
// null check.
class ZoneWorld::BaseTargetSearch : public ZoneWorld::ITargetSearch {
 public:
  void Setup(ZoneWorld* zoneWorld) override {
    _dataMgr = DataManager::inst();
    _zoneWorld = zoneWorld;
  }
  void SetupSearchPawn(BasePawn* searchPawn) override { _searchPawn = searchPawn; }

 protected:
  ZonePawnOps& Ops() { return ZonePawnOps::Get(); }

  // Allows the reach of the skill now in use on top of the hunt limit. When no such reach is
  // known, the position counts as inside.
  bool IsOutAutoHuntRange(const engine::Vector3& pos) {
    const std::optional<float> reach = Ops().CurUseSkillDistance(*_searchPawn);
    if (!reach) return false;
    return _zoneWorld->IsOutAutoHuntRange(ChainPos(_searchPawn), pos, *reach);
  }
  // The wider bound used by IsVaildTarget: the pawn's maximum attack range plus the extra value
  // from the system settings. A search pawn without user data is not bound by it.
  bool IsOutAutoHuntLimitRange(const engine::Vector3& pos) {
    std::shared_ptr<cUserPawnData> data;
    if (!_dataMgr || !_dataMgr->TryGetUserPawnData(_searchPawn->GetPawnID(), data) || !data) return false;
    const float reach = data->MaxAttackRange() + SystemSettingDocument::BATTLE_RANGE_EXTRA_LIMIT_VALUE();
    return _zoneWorld->IsOutAutoHuntRange(ChainPos(_searchPawn), pos, reach);
  }
  // The last word on a candidate. Distance and the resurrection rule come first, then the skill's
  // target type picks between the attack test and the team-skill test.
  bool IsVaildTarget(BasePawn* target, const ChainSkill& skill) {
    if (!target) return false;
    if (IsOutAutoHuntLimitRange(ChainPos(target))) return false;
    const int32_t id = target->GetPawnID();
    // While the resurrection immunity applies, pawns that count as other pawns are refused for
    // every kind of skill, friendly ones included.
    if (_dataMgr && _dataMgr->IsOtherPawn(id) && _dataMgr->IsApplyResurrectImmunBuff()) return false;
    switch (skill.SKILL_USE_TARGET_TYPE) {
      case eNetSkillUseTargetType::ENEMY: return Ops().IsTargetAttackPossible(id);
      case eNetSkillUseTargetType::SELF:
        // A SELF skill with an area range strikes the enemies around the caster, so its target
        // must be attackable. Other SELF skills follow the team rule.
        return ChainSelfIsArea(skill) ? Ops().IsTargetAttackPossible(id) : Ops().IsTargetTeamSkillPossible(id);
      default: return Ops().IsTargetTeamSkillPossible(id);
    }
  }
  // True for just those skills that IsVaildTarget measures by the team-skill test. The two
  // switches must be kept in step when a target type gets a new meaning.
  static bool IsUtilSkill(const ChainSkill& skill) {
    switch (skill.SKILL_USE_TARGET_TYPE) {
      case eNetSkillUseTargetType::ENEMY: return false;
      case eNetSkillUseTargetType::SELF: return !ChainSelfIsArea(skill);
      default: return true;
    }
  }
  // Borrows the target of another living own pawn, the first in slot order that suits the skill.
  // It works in the two ALL_SELECT modes only, and on failure target is null.
  bool TryGetTeamTarget(const ChainSkill& skill, BasePawn*& target) {
    target = nullptr;
    if (!ChainAllSelect(_zoneWorld->TeamSelectModeValue())) return false;
    for (const PawnRef& slot : _zoneWorld->_userPawns) {
      BasePawn* pawn = slot.Get();
      if (!pawn || pawn->IsDead() || pawn->GetPawnID() == _searchPawn->GetPawnID()) continue;
      BasePawn* its = Ops().InteractionTarget(*pawn);
      // The target object and the stored target id must name the same pawn. A slot where they
      // differ is between two targets, so it is passed over.
      if (!its || its->GetPawnID() != Ops().InteractionTargetPawnId(*pawn)) continue;
      if (IsVaildTarget(its, skill)) {
        target = its;
        return true;
      }
    }
    return false;
  }
  bool IsHitMeTarget(int32_t pawnId) const {
    return std::any_of(_zoneWorld->_hitMeDatas.begin(), _zoneWorld->_hitMeDatas.end(),
                       [pawnId](const sHitMeData& d) { return d._hitMePawnId == pawnId; });
  }
  // Picks an attacker id from the hit-me list, or 0 for none. The ALL_SELECT modes take the oldest
  // entry, whichever own pawn was hit. The SINGLE_SELECT modes take the oldest entry in which the
  // search pawn itself was hit.
  int32_t GetHitMeTarget() const {
    const auto& list = _zoneWorld->_hitMeDatas;
    switch (_zoneWorld->TeamSelectModeValue()) {
      case eTeamSelectMode::ALL_SELECT:
      case eTeamSelectMode::ALL_SELECT_HOLDING: return list.empty() ? 0 : list.front()._hitMePawnId;
      case eTeamSelectMode::SINGLE_SELECT:
      case eTeamSelectMode::SINGLE_SELECT_HOLDING:
        for (const sHitMeData& d : list)
          if (d._targetPawnId == _searchPawn->GetPawnID()) return d._hitMePawnId;
        return 0;
      default: return 0;
    }
  }
  // A position outside the hunt range gets kUnreachable, so an ascending sort puts it behind the
  // reachable ones without asking for a path.
  float GetDistance(const engine::Vector3& pos) {
    const engine::Vector3 from = ChainPos(_searchPawn);
    if (_zoneWorld->IsOutAutoHuntRange(from, pos, Ops().AttackRange(*_searchPawn))) return kUnreachable;
    return _zoneWorld->GetNavDistance(_searchPawn, from, pos);
  }
  // A found pawn ends the search with the validity of it.
  bool Take(BasePawn* found, const ChainSkill& skill, BasePawn*& target) {
    // A null pawn leaves target as it was. Otherwise target is written even if the pawn proves
    // invalid, so a caller must look at the result before using it.
    if (!found) return false;
    target = found;
    return IsVaildTarget(found, skill);
  }

  DataManager* _dataMgr = nullptr;
  ZoneWorld* _zoneWorld = nullptr;
  // Changes with every question put to the chain, since the same search objects serve all own
  // pawns.
  BasePawn* _searchPawn = nullptr;
};

// Offers the pawn stored by a second touch in SetPickingTargetPawn. It has no test of the current
// skill's reach, so such a target is held to the wider limit in IsVaildTarget alone.
class ZoneWorld::FirstPriorityTargetSearch final : public ZoneWorld::BaseTargetSearch {
 public:
  bool TryGetTarget(BasePawn*, const ChainSkill& skill, const ChainLevel&, BasePawn*& target) override {
    target = _zoneWorld->_firstPriorityTarget.Get();
    return target && IsVaildTarget(target, skill);
  }
};

// Makes the pawn follow the target of the party leader when the party has that setting on. Several
// paths return true with a null target on purpose: the chain stops there, and the pawn does not go
// hunting on its own.
class ZoneWorld::PartyLeaderTargetSearch final : public ZoneWorld::BaseTargetSearch {
 public:
  bool TryGetTarget(BasePawn* curTarget, const ChainSkill& skill, const ChainLevel&, BasePawn*& target) override {
    target = nullptr;
    // Skills meant for friends skip this step, since the leader's target is taken over for attacks
    // only.
    if (IsUtilSkill(skill) || !_dataMgr) return false;
    cPartyData& party = _dataMgr->PartyData();
    if (!party.HasParty() || !party.IsPartyLeaderTargetAutoHunt()) return false;
    ModelPawnRef leader;
    if (!party.TryGetPartyLeaderPawn(leader) || !leader) return false;
    CharacterPawn* leaderTarget = leader->InteractionTarget();
    // The leader has no target, so the chain ends with none instead of reaching the later
    // searches.
    if (!leaderTarget) return true;
    target = leaderTarget;
    // The pawn is already on the leader's target. Here an invalid target gives false, so the later
    // searches may still find another one.
    if (curTarget && curTarget->GetPawnID() == target->GetPawnID()) {
      target = curTarget;
      return IsVaildTarget(target, skill);
    }
    // Ends the chain in either case: with the leader's target if it is valid, with none if it is
    // not.
    auto keepIfValid = [&]() {
      if (!IsVaildTarget(target, skill)) target = nullptr;
      return true;
    };
    if (target->PawnType() != ePawnType::PLAYER) return keepIfValid();
    const auto other = ChainOtherData(target->GetPawnID());
    // A player whose data is not known, or who belongs to the own party, is not followed, and the
    // chain ends without a target.
    if (!other || party.IsPartyMember(other->FamilyUid())) {
      target = nullptr;
      return true;
    }
    switch (_dataMgr->curPKType()) {
      case eNetAreaPkType::PK:
        // In a PK area a player whose baron state is NONE is dropped unless ConfirmBaronReactoin
        // accepts him. One who passes is still checked, and if he fails the next search is asked.
        if (other->BaronState() == eNetBaronStateType::NONE && !party.ConfirmBaronReactoin(other)) {
          target = nullptr;
          return true;
        }
        return IsVaildTarget(target, skill);
      case eNetAreaPkType::FREE_PK:
      case eNetAreaPkType::FREE_PK_ALL: return keepIfValid();
      default: return true;
    }
  }
};

// Keeps the pawn on what it is already fighting, so that the later searches do not pull it to a
// new target at each call.
class ZoneWorld::MaintainCurTargetSearch final : public ZoneWorld::BaseTargetSearch {
 public:
  bool TryGetTarget(BasePawn* curTarget, const ChainSkill& skill, const ChainLevel&, BasePawn*& target) override {
    // In the ALL_SELECT modes a valid target of another own pawn comes before the pawn's own
    // current one, which draws the team onto one enemy.
    if (TryGetTeamTarget(skill, target)) return true;
    target = curTarget;
    if (!target || target->IsDead() || target->GetPawnID() != Ops().InteractionTargetPawnId(*_searchPawn)) return false;
    // A current target beyond the hunt range is given up, except when it is also the
    // first-priority target.
    if (IsOutAutoHuntRange(ChainPos(target))) {
      BasePawn* first = _zoneWorld->_firstPriorityTarget.Get();
      if (!first || first->GetPawnID() != target->GetPawnID()) return false;
    }
    return IsVaildTarget(target, skill);
  }
};

// Offers the pawn picked by touch. Unlike the first-priority target it must lie within the hunt
// range of the current skill.
class ZoneWorld::PickingTargetSearch final : public ZoneWorld::BaseTargetSearch {
 public:
  bool TryGetTarget(BasePawn*, const ChainSkill& skill, const ChainLevel&, BasePawn*& target) override {
    target = _zoneWorld->_pickingTargetPawn.Get();
    if (!target || IsOutAutoHuntRange(ChainPos(target))) return false;
    return IsVaildTarget(target, skill);
  }
};

// Offers the target held by the baron data, under the same range and validity tests as a picked
// pawn.
class ZoneWorld::BaronTargetSearch final : public ZoneWorld::BaseTargetSearch {
 public:
  bool TryGetTarget(BasePawn*, const ChainSkill& skill, const ChainLevel&, BasePawn*& target) override {
    target = nullptr;
    ModelPawnRef baron;
    if (!_dataMgr || !_dataMgr->BaronData().TryGetBaronTarget(baron) || !baron) return false;
    BasePawn* pawn = baron.Get();
    if (IsOutAutoHuntRange(ChainPos(pawn))) return false;
    return Take(pawn, skill, target);
  }
};

// Looks for members of hostile guilds in three stages: the current target, then a team mate's
// target, then the nearest of the known other pawns.
class ZoneWorld::AntagonisticGuildTargetSearch final : public ZoneWorld::BaseTargetSearch {
 public:
  bool TryGetTarget(BasePawn* curTarget, const ChainSkill& skill, const ChainLevel&, BasePawn*& target) override {
    target = nullptr;
    if (!_dataMgr || !ChainOption(eOptionAutoManual::AUTO_TARGET_ENEMYGUILD_ON)) return false;
    cGuildData& guild = _dataMgr->GuildData();
    // Leaves early when the own guild uid is 0 or no guild is hostile, before the walk over all
    // other pawns.
    if (guild.Uid() == 0 || guild.AntagonisticDiplomacyCount() < 1) return false;
    const eNetAreaPkType pk = _dataMgr->curPKType();
    if (pk != eNetAreaPkType::FREE_PK && pk != eNetAreaPkType::PK && pk != eNetAreaPkType::FREE_PK_ALL) return false;
    // A hostile current target within range settles this search alone. If the skill cannot be used
    // on it, the answer is false and no other guild member is looked for.
    if (curTarget && ChainAntagonistic(curTarget) && !IsOutAutoHuntRange(ChainPos(curTarget)))
      return Take(curTarget, skill, target);
    BasePawn* team = nullptr;
    if (TryGetTeamTarget(skill, team) && ChainAntagonistic(team)) {
      target = team;
      return true;
    }
    // A scratch list shared with the target-order code in this class. Its contents hold only until
    // the next user clears it, so no ordering call may come between the filling and the sort.
    auto& keyed = _zoneWorld->_orderKeys;
    keyed.clear();
    for (const auto& entry : _dataMgr->OtherPawnDatas()) {
      const auto& data = entry.value;
      if (!data || !guild.IsAntagonisticGuild(data->GuildUid())) continue;
      BasePawn* pawn = _zoneWorld->FindPawnBase(data->PawnId());
      if (!pawn || !IsVaildTarget(pawn, skill) || IsOutAutoHuntRange(ChainPos(pawn))) continue;
      keyed.emplace_back(GetDistance(ChainPos(pawn)), pawn);
    }
    // The distances were computed once for each pawn, so the sort asks for no paths. Pawns at
    // equal distance keep the order of OtherPawnDatas.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return !keyed.empty() && Take(keyed.front().second, skill, target);
  }
};

// Turns the pawn against those who hit the own team, using the list kept by SetupHitMePawnId.
class ZoneWorld::HitMeTargetSearch final : public ZoneWorld::BaseTargetSearch {
 public:
  bool TryGetTarget(BasePawn* curTarget, const ChainSkill& skill, const ChainLevel&, BasePawn*& target) override {
    target = nullptr;
    const bool autoHunting = _dataMgr && _dataMgr->UserAutoHunting().Value();
    const bool hitMe = ChainOption(eOptionAutoManual::AUTO_TARGET_HITME_MONSTER_ON);
    // Under auto-hunting only the hit-me option counts. In manual battle either that option or the
    // counterattack option is enough. With just the counterattack option on, for example, a manual
    // fight passes and an auto-hunt does not.
    if (autoHunting ? !hitMe : !(hitMe || ChainOption(eOptionAutoManual::MANUALBATTLE_AUTO_COUNTERATTACK_ON)))
      return false;
    // The list is pruned before it is read, so attackers that are gone or too far away neither
    // hold the current target nor get chosen below.
    _zoneWorld->RemoveAutoHuntLimitOutTarget();
    if (_zoneWorld->_hitMeDatas.empty()) return false;
    if (curTarget && IsHitMeTarget(curTarget->GetPawnID()) && !IsOutAutoHuntRange(ChainPos(curTarget)))
      return Take(curTarget, skill, target);
    BasePawn* team = nullptr;
    // The order of the two tests matters: team is null until TryGetTeamTarget succeeds.
    if (TryGetTeamTarget(skill, team) && IsHitMeTarget(team->GetPawnID())) {
      target = team;
      return true;
    }
    BasePawn* pawn = _zoneWorld->FindPawnBase(GetHitMeTarget());
    if (!pawn || IsOutAutoHuntRange(ChainPos(pawn))) return false;
    return Take(pawn, skill, target);
  }
};

// Hunts the monsters wanted by quests in progress. The selected quest is asked first, then the
// others in list order, until one gives an answer.
class ZoneWorld::QuestTargetSearch final : public ZoneWorld::BaseTargetSearch {
 public:
  bool TryGetTarget(BasePawn*, const ChainSkill& skill, const ChainLevel& level, BasePawn*& target) override {
    target = nullptr;
    if (!_dataMgr || !ChainOption(eOptionAutoManual::AUTO_TARGET_QUEST_MONSTER_ON)) return false;
    cQuestDatas& quests = _dataMgr->QuestDatas();
    const auto selected = quests.TargetQuestData;
    if (selected)
      if (const std::optional<bool> answer = TryQuest(*selected, skill, level, target)) return *answer;
    for (const auto& entry : quests.CurPlayingQuestList()) {
      const auto& quest = entry.value;
      // The selected quest has already been asked above, so it is not searched a second time.
      if (!quest || quest == selected) continue;
      if (const std::optional<bool> answer = TryQuest(*quest, skill, level, target)) return *answer;
    }
    target = nullptr;
    return false;
  }

 private:
  // None: the quest gave no pawn, the next one is asked.
  std::optional<bool> TryQuest(const cQuestData& quest, const ChainSkill& skill, const ChainLevel& level,
                               BasePawn*& target) {
    eQuestDoningTargetType kind = eQuestDoningTargetType::NONE;
    int64_t index = 0;
    if (!quest.GetDoingTarget(kind, index, false)) return std::nullopt;
    // Only goals that name a monster or a monster group can be hunted. Any other goal yields no
    // answer, and the next quest is asked.
    if (kind != eQuestDoningTargetType::MON_GROUP && kind != eQuestDoningTargetType::MONSTER) return std::nullopt;
    BasePawn* team = nullptr;
    if (TryGetTeamTarget(skill, team) && team->GetTableIndex() == index) {
      target = team;
      return true;
    }
    BasePawn* found = _zoneWorld->FindSkillTarget(_searchPawn, skill, level, _zoneWorld->_battleTargetResetRange, kind,
                                                  index, eMonsterAggressiveType::NONE);
    if (!found) return std::nullopt;
    // From here the answer is final: if the found pawn is not valid for the skill, false ends the
    // quest search and the remaining quests are not asked.
    return Take(found, skill, target);
  }
};

// Seeks monsters whose AI row marks them as AGGRESSIVE, taking a team mate's target first if it is
// one.
class ZoneWorld::AggressiveTargetSearch final : public ZoneWorld::BaseTargetSearch {
 public:
  bool TryGetTarget(BasePawn*, const ChainSkill& skill, const ChainLevel& level, BasePawn*& target) override {
    target = nullptr;
    if (!ChainOption(eOptionAutoManual::AUTO_TARGET_AGGRESSIVE_MONSTER_ON)) return false;
    BasePawn* team = nullptr;
    // ChainAggressiveType gives an empty optional when a table row is missing. That compares
    // unequal to AGGRESSIVE, so such a pawn is not taken.
    if (TryGetTeamTarget(skill, team) && ChainAggressiveType(team) == eMonsterAggressiveType::AGGRESSIVE) {
      target = team;
      return true;
    }
    return Take(_zoneWorld->FindSkillTarget(_searchPawn, skill, level, _zoneWorld->_battleTargetResetRange,
                                            eQuestDoningTargetType::NONE, 0, eMonsterAggressiveType::AGGRESSIVE),
                skill, target);
  }
};

// The last resort of the chain. It depends on no option and puts no quest or aggression filter on
// the search.
class ZoneWorld::NearbyTargetSearch final : public ZoneWorld::BaseTargetSearch {
 public:
  bool TryGetTarget(BasePawn*, const ChainSkill& skill, const ChainLevel& level, BasePawn*& target) override {
    if (TryGetTeamTarget(skill, target)) return true;
    target = nullptr;
    return Take(_zoneWorld->FindSkillTarget(_searchPawn, skill, level, _zoneWorld->_battleTargetResetRange,
                                            eQuestDoningTargetType::NONE, 0, eMonsterAggressiveType::NONE),
                skill, target);
  }
};

// Builds the chain on first use and does nothing afterwards. The searches keep a plain pointer to
// this zone world, which holds them in its own list.
void ZoneWorld::CreateTargetSearchFlow() {
  if (!_targetSearchFlow.empty()) return;
  // The order of this list is the order of priority. A valid first-priority target, for instance,
  // wins before the party leader's target is even looked at.
  _targetSearchFlow = {std::make_shared<FirstPriorityTargetSearch>(), std::make_shared<PartyLeaderTargetSearch>(),
                       std::make_shared<MaintainCurTargetSearch>(),   std::make_shared<PickingTargetSearch>(),
                       std::make_shared<BaronTargetSearch>(),         std::make_shared<AntagonisticGuildTargetSearch>(),
                       std::make_shared<HitMeTargetSearch>(),         std::make_shared<QuestTargetSearch>(),
                       std::make_shared<AggressiveTargetSearch>(),    std::make_shared<NearbyTargetSearch>()};
  for (const auto& search : _targetSearchFlow) search->Setup(this);
}

// Looks up the two table rows and hands over to the overload below. An unknown skill or level
// gives false with a null target.
bool ZoneWorld::TryGetTarget(BasePawn* searchPawn, int64_t skillIndex, int16_t skillLevel, BasePawn*& target) {
  target = nullptr;
  auto skill = detail::Row(TableManager::skillBasicTable(), skillIndex);
  auto level = detail::Row(TableManager::skillLevelTable(), skillIndex, static_cast<int64_t>(skillLevel));
  if (!skill || !level) return false;
  return TryGetTarget(searchPawn, skill.get(), level.get(), target);
}

// Runs the chain for one pawn and stops at the first search that returns true. A true result may
// come with a null target, so callers must test both.
bool ZoneWorld::TryGetTarget(BasePawn* searchPawn, const ChainSkill* skill, const ChainLevel* level, BasePawn*& target) {
  target = nullptr;
  CreateTargetSearchFlow();
  if (!searchPawn || !skill || !level) return false;
  BasePawn* curTarget = ZonePawnOps::Get().InteractionTarget(*searchPawn);
  DataManager* dm = DataManager::inst();
  const bool autoHunting = dm && dm->UserAutoHunting().Value();
  // A pawn whose target just died searches again only while auto-hunting.
  if (curTarget && curTarget->IsDead() && !autoHunting) return false;
  // found starts as null for each search, so a pawn left behind by a search that returned false
  // does not reach the caller.
  for (const auto& search : _targetSearchFlow) {
    search->SetupSearchPawn(searchPawn);
    BasePawn* found = nullptr;
    if (search->TryGetTarget(curTarget, *skill, *level, found)) {
      target = found;
      return true;
    }
  }
  return false;
}

// Null stands for three cases alike: no search answered, one answered with no target, or the
// target is not a CharacterPawn.
CharacterPawn* ZoneWorld::TryGetTarget(PlayerPawn* pawn, const SkillRow& skill, const SkillLevelRow& level) {
  BasePawn* target = nullptr;
  if (!TryGetTarget(pawn, skill.get(), level.get(), target)) return nullptr;
  return dynamic_cast<CharacterPawn*>(target);
}

// Uses the same slot tests as TryGetTeamTarget but asks about no skill, so true does not promise
// that the target can be attacked.
bool ZoneWorld::HasTeamTarget(int32_t searchPawnId) {
  if (!ChainAllSelect(TeamSelectModeValue())) return false;
  ZonePawnOps& ops = ZonePawnOps::Get();
  for (const PawnRef& slot : _userPawns) {
    BasePawn* pawn = slot.Get();
    if (!pawn || pawn->IsDead() || pawn->GetPawnID() == searchPawnId) continue;
    BasePawn* its = ops.InteractionTarget(*pawn);
    if (its && its->GetPawnID() == ops.InteractionTargetPawnId(*pawn)) return true;
  }
  return false;
}

// Tells whether another living own pawn is on the given target. Unlike HasTeamTarget it answers in
// every select mode.
bool ZoneWorld::IsTeamTarget(int32_t searchPawnId, int32_t pawnId) {
  ZonePawnOps& ops = ZonePawnOps::Get();
  for (const PawnRef& slot : _userPawns) {
    BasePawn* pawn = slot.Get();
    if (!pawn || pawn->IsDead() || pawn->GetPawnID() == searchPawnId) continue;
    BasePawn* its = ops.InteractionTarget(*pawn);
    if (its && its->GetPawnID() == ops.InteractionTargetPawnId(*pawn) && its->GetPawnID() == pawnId) return true;
  }
  return false;
}

// Asks whether the pawn's own current target is shared by another own pawn.
bool ZoneWorld::IsTeamTarget(PlayerPawn* pawn) {
  return pawn && IsTeamTarget(pawn->GetPawnID(), pawn->InteractionTargetPawnId());
}

// Handles a touch on a pawn. The first touch only picks it. A second touch on the same pawn also
// acts on it according to its type, and then runs through the common part below again. Null is
// ignored and leaves the old pick in place.
void ZoneWorld::SetPickingTargetPawn(BasePawn* pawn) {
  if (!pawn) return;
  DataManager* dm = DataManager::inst();
  WorldManager* wm = WorldManager::inst();
  const int64_t mapIndex = dm ? dm->CurMapIndex() : 0;
  auto* character = dynamic_cast<CharacterPawn*>(pawn);
  BasePawn* picked = _pickingTargetPawn.Get();
  if (picked && picked->GetPawnID() == pawn->GetPawnID()) {
    auto priority = [&]() {
      // The first-priority target heads the chain, so the next search prefers this pawn, and the
      // move order sets the team going towards it.
      _firstPriorityTarget = pawn;
      if (wm) wm->TargetingMove(WorldManager::AUTO_MOVE_TYPE::MonsterTargeting, mapIndex);
    };
    switch (pawn->PawnType()) {
      case ePawnType::PLAYER:
        // A player touched again is first set up as a baron target. If he is one already, the
        // touch gives him first priority instead.
        if (dm && character && !dm->BaronData().HasTarget(pawn->GetPawnID()))
          dm->BaronData().TrySetupBaronTarget(ModelPawnRef(character));
        else
          priority();
        break;
      case ePawnType::MONSTER:
      case ePawnType::MONSTER_OBJECT: priority(); break;
      case ePawnType::NPC:
        if (wm) wm->LeaderGoMove(WorldManager::AUTO_MOVE_TYPE::Shop, ChainPos(pawn), 1.0f, mapIndex);
        break;
      case ePawnType::MATE: {
        // A mate can be given priority only where the area type allows PK. Elsewhere the second
        // touch adds nothing to the pick.
        const eNetAreaPkType pk = dm ? dm->curPKType() : eNetAreaPkType::NONE;
        if (pk == eNetAreaPkType::FREE_PK || pk == eNetAreaPkType::PK || pk == eNetAreaPkType::FREE_PK_ALL) priority();
        break;
      }
      default: break;
    }
  }
  if (pawn->PawnType() == ePawnType::NPC) {
    auto npc = detail::Row(TableManager::npcBasicTable(), pawn->GetTableIndex());
    // An NPC without a first function, or without a table row, cannot be picked. The return comes
    // before the assignment, so the earlier pick stays.
    if (!npc || static_cast<int32_t>(npc->FUNCTION_TYPE_01) == 0) return;
  }
  if (pawn->PawnType() == ePawnType::PLAYER) {
    engine::AnyList args;
    args.emplace_back(engine::Ref<CharacterPawn>(character));
    StartRoutine(GameServices::Windows().OpenWindowAsync("UIPopup_PlayerData", std::move(args)));
  }
  _pickingTargetPawn = pawn;
  if (EventManager* bus = EventManager::inst()) {
    bus->OnFloatingCharacterInfo(engine::Ref<CharacterPawn>(character), true);
    bus->OnInputPickingUpdateTarget(engine::Ref<CharacterPawn>(character));
  }
}

// Undoes a pick and the priority that came from it. A first-priority target with another pawn id
// is kept, and without a pick no event is sent.
void ZoneWorld::RemovePickingTargetPawn() {
  BasePawn* picked = _pickingTargetPawn.Get();
  _pickingTargetPawn = nullptr;
  if (!picked) return;
  if (BasePawn* first = _firstPriorityTarget.Get(); first && first->GetPawnID() == picked->GetPawnID())
    _firstPriorityTarget = nullptr;
  if (EventManager* bus = EventManager::inst()) bus->OnInputPickingUpdateTarget({});
}

// Forgets the pick, the priority and the attackers together. The event goes out even when nothing
// was picked, so listeners are reset in any case.
void ZoneWorld::ClearTargetData() {
  _firstPriorityTarget = nullptr;
  _pickingTargetPawn = nullptr;
  _hitMeDatas.clear();
  if (EventManager* bus = EventManager::inst()) bus->OnInputPickingUpdateTarget({});
}

// Records that attackerId hit the own pawn pawnId. Attackers that cannot be attacked are left out,
// and a repeated pair is stored once. Pawn 9 hitting pawns 1 and 2 makes two entries, and a
// further hit on pawn 1 adds none.
void ZoneWorld::SetupHitMePawnId(int32_t pawnId, int32_t attackerId) {
  if (!ZonePawnOps::Get().IsTargetAttackPossible(attackerId)) return;
  const sHitMeData data{pawnId, attackerId};
  if (std::find(_hitMeDatas.begin(), _hitMeDatas.end(), data) != _hitMeDatas.end()) return;
  _hitMeDatas.push_back(data);
}

// Drops the attacker from the list for every own pawn it has hit.
void ZoneWorld::RemoveHitMePawnId(int32_t attackerId) {
  std::erase_if(_hitMeDatas, [attackerId](const sHitMeData& d) { return d._hitMePawnId == attackerId; });
}

void ZoneWorld::RemoveAutoHuntLimitOutTarget() {
  ZonePawnOps& ops = ZonePawnOps::Get();
  // One reach serves the whole team, the longest among its living pawns. With attack ranges of 3
  // and 12, all entries are judged by 12.
  float reach = 0.0f;
  for (const PawnRef& slot : _userPawns)
    if (BasePawn* pawn = slot.Get(); pawn && !pawn->IsDead()) reach = std::max(reach, ops.AttackRange(*pawn));
  // No living own pawn has an attack range, so no attacker can be answered and the whole list
  // goes.
  if (reach == 0.0f) {
    _hitMeDatas.clear();
    return;
  }
  std::erase_if(_hitMeDatas, [&](const sHitMeData& d) {
    BasePawn* own = FindPawnBase(d._targetPawnId);
    BasePawn* attacker = FindPawnBase(d._hitMePawnId);
    // An entry lives only while both its pawns are found in the zone and the attacker is within
    // the hunt range.
    return !own || !attacker || IsOutAutoHuntRange(ChainPos(own), ChainPos(attacker), reach);
  });
}

// Compares two monsters for hunting: negative puts x first, positive puts y first, and 0 is a tie.
// Each enabled option is asked in turn and the first that separates the two decides, so distance
// matters only after ties in all of them. A null pawn or one that is not a MONSTER gives 0.
int32_t ZoneWorld::HuntTypeSort(BasePawn* finder, BasePawn* x, BasePawn* y) {
  if (!finder || !x || !y || x->PawnType() != ePawnType::MONSTER || y->PawnType() != ePawnType::MONSTER) return 0;
  using O = eOptionAutoManual;
  if (ChainOption(O::AUTO_TARGET_ENEMYGUILD_ON))
    if (const int32_t r = SortEnemyGuild(x, y)) return r;
  if (ChainOption(O::AUTO_TARGET_HITME_MONSTER_ON))
    if (const int32_t r = SortHitMeMonster(x, y)) return r;
  if (ChainOption(O::AUTO_TARGET_QUEST_MONSTER_ON))
    if (const int32_t r = SortQuestMonster(x, y)) return r;
  if (ChainOption(O::AUTO_TARGET_AGGRESSIVE_MONSTER_ON))
    if (const int32_t r = SortAggressiveType(x, y)) return r;
  return SortDistance(finder, x, y);
}

namespace {
// The pawn with the property goes first: true against false gives -1, false against true gives 1,
// and equal values leave it to the next criterion.
int32_t ChainFirstOf(bool a, bool b) { return a == b ? 0 : (a ? -1 : 1); }
}  // namespace

int32_t ZoneWorld::SortEnemyGuild(BasePawn* x, BasePawn* y) {
  DataManager* dm = DataManager::inst();
  if (!dm || dm->CurMapIndex() == 0) return 0;
  auto map = detail::Row(TableManager::mapBasicTable(), dm->CurMapIndex());
  // Guild enmity does not order targets in SAFE and FREE_PK_ALL maps. A map without a row is still
  // compared.
  if (map && (map->PK_TYPE == eNetAreaPkType::SAFE || map->PK_TYPE == eNetAreaPkType::FREE_PK_ALL)) return 0;
  return ChainFirstOf(dm->IsAntagonisticGuild(x->GetPawnID()), dm->IsAntagonisticGuild(y->GetPawnID()));
}

// Reads _attackMeMonsterIdList, which is a separate list from the _hitMeDatas used by
// HitMeTargetSearch.
int32_t ZoneWorld::SortHitMeMonster(BasePawn* x, BasePawn* y) {
  auto listed = [this](BasePawn* p) {
    return std::find(_attackMeMonsterIdList.begin(), _attackMeMonsterIdList.end(), p->GetPawnID()) !=
           _attackMeMonsterIdList.end();
  };
  return ChainFirstOf(listed(x), listed(y));
}

int32_t ZoneWorld::SortQuestMonster(BasePawn* x, BasePawn* y) {
  DataManager* dm = DataManager::inst();
  auto mx = detail::Row(TableManager::monsterBasicTable(), x->GetTableIndex());
  auto my = detail::Row(TableManager::monsterBasicTable(), y->GetTableIndex());
  if (!dm || !mx || !my) return 0;
  auto hunted = [dm](const tbl::cMonsterBasicTable_Record& monster) {
    // One playing quest that hunts this monster is enough. How many quests want it makes no
    // difference to the order.
    for (const auto& entry : dm->QuestDatas().CurPlayingQuestList())
      if (entry.value && entry.value->IsHuntingMonster(monster)) return true;
    return false;
  };
  return ChainFirstOf(hunted(*mx), hunted(*my));
}

// The larger enum value goes first, so the numeric order of eMonsterAggressiveType is part of the
// rule. Missing table rows count as NONE.
int32_t ZoneWorld::SortAggressiveType(BasePawn* x, BasePawn* y) {
  const auto ax = static_cast<int32_t>(ChainAggressiveType(x).value_or(eMonsterAggressiveType::NONE));
  const auto ay = static_cast<int32_t>(ChainAggressiveType(y).value_or(eMonsterAggressiveType::NONE));
  return ax == ay ? 0 : (ax > ay ? -1 : 1);
}

int32_t ZoneWorld::SortDistance(BasePawn* finder, BasePawn* x, BasePawn* y) {
  // Without a nav agent the distances are not compared, and the two candidates tie.
  if (!finder || !ZonePawnOps::Get().HasNavAgent(*finder)) return 0;
  const engine::Vector3 from = ChainPos(finder);
  const float dx = GetNavDistance(finder, from, ChainPos(x));
  const float dy = GetNavDistance(finder, from, ChainPos(y));
  return dx == dy ? 0 : (dx < dy ? -1 : 1);
}

}  // namespace VORN
