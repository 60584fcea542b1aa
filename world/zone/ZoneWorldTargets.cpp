// The zone world's distances and choices: path distances, the auto-hunt
// range, the target-order conditions and the skill-area search.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/Navigation.h"
#include "engine/Transform.h"
#include "framework/MyDebug.h"
#include "engine/math/Quaternion.h"
#include "shell/WorldSteps.h"
#include "state/DataManager.h"
#include "state/cOptionData.h"
#include "state/models/cGuildBattleData.h"
#include "tables/TableManager.h"
#include "tables/gen/cMonsterBasicTable.h"
#include "tables/gen/cSkillBasicTable.h"
#include "tables/gen/cSkillLevelTable.h"
#include "world/zone/ZonePawnOps.h"
#include "world/zone/ZoneWorld.h"

namespace VORN {

namespace {

// The numbers are matched against the condition types of sTargetOrderCondition. NONE and
// ABILITY_TYPE_NUM have no case in the filter, so they leave a list unchanged.
enum class eSkillOrder : int32_t {
  NONE = 0, ATTACK_TYPE_NUM = 1, JOB_TYPE_NUM = 2, DISTANCE_TYPE_NUM = 3, HP_TYPE_NUM = 4, ABILITY_TYPE_NUM = 5,
  GROUP_TYPE_NUM = 6,
};
enum class eOrderOperator : int32_t { NONE = 0, AND = 1, OR = 2 };
constexpr int32_t kBuffTypeBuff = static_cast<int32_t>(eNetBuffType::BUFF);
constexpr int32_t kBuffTypeDebuff = static_cast<int32_t>(eNetBuffType::DEBUFF);
// Compared with squared lengths, so a vector shorter than about 0.00001 counts as zero.
constexpr float kZeroSqr = 9.9999994e-11f;

// Adds up the legs between neighbouring corners: (0,0,0), (3,0,0), (3,0,4) give 3 + 4 = 7, where
// the straight line would be 5. Fewer than two corners give 0.
float PathSum(const std::vector<engine::Vector3>& corners) {
  float total = 0.0f;
  for (size_t i = 1; i < corners.size(); ++i) total += engine::Vector3::Distance(corners[i - 1], corners[i]);
  return total;
}

// Stable, on keys computed once.
template <class Less>
void SortByKey(std::vector<std::pair<float, BasePawn*>>& keyed, std::vector<BasePawn*>& pawns, Less less) {
  // Pawns with equal keys keep their earlier order, so a second ordering refines the first instead
  // of shuffling it.
  std::stable_sort(keyed.begin(), keyed.end(), [&less](const auto& a, const auto& b) { return less(a.first, b.first); });
  pawns.clear();
  for (const auto& [key, pawn] : keyed) pawns.push_back(pawn);
}

}  // namespace

void ZoneWorld::SetLodPivotType(LOD_PIVOT_TYPE type, engine::Transform* pivot) {
  _PivotType = type;
  // A pivot passed with any type other than CUSTOM is dropped, so no stale transform remains after
  // switching back.
  _CustomLodPivotTr = type == LOD_PIVOT_TYPE::CUSTOM ? pivot : nullptr;
  MyDebug::Log(std::string("!!! ChangeLodPivotType !!! ChangeType : ") +
               (type == LOD_PIVOT_TYPE::CUSTOM ? "CUSTOM" : "LEADER_PAWN"));
}

// Measures a path over all nav areas, with one path object made on first use and then reused. No
// path gives kUnreachable. A path without length falls back to the straight distance.
float ZoneWorld::GetNavDistance(const engine::Vector3& from, const engine::Vector3& to) {
  if (!_path) _path = std::make_unique<engine::NavMeshPath>();
  if (!engine::NavMesh::CalculatePath(from, to, engine::NavMesh::AllAreas, *_path)) return kUnreachable;
  if (_path->corners().size() > 1) {
    const float sum = PathSum(_path->corners());
    if (sum != 0.0f) return sum;
  }
  return engine::Vector3::Distance(from, to);
}

// Measures by the finder's own agent. Without a finder or a length from its agent, the straight
// distance is used. Lengths at or above kUnreachable are brought to exactly that value, which lets
// callers test for it with ==.
float ZoneWorld::GetNavDistance(BasePawn* finder, const engine::Vector3& from, const engine::Vector3& to) {
  const std::optional<float> length = finder ? ZonePawnOps::Get().AgentPathLength(*finder, to) : std::nullopt;
  if (!length) return engine::Vector3::Distance(from, to);
  if (*length >= kUnreachable) return kUnreachable;
  return *length != 0.0f ? *length : engine::Vector3::Distance(from, to);
}

// Two separate bounds. In the holding modes under auto-hunting, a target farther than addRange
// from the searcher is out at once. After that the option's limit is measured from the place where
// the hunt began.
bool ZoneWorld::IsOutAutoHuntRange(const engine::Vector3& searchPos, const engine::Vector3& position, float addRange) {
  DataManager* dm = DataManager::inst();
  if (dm && dm->UserAutoHunting().Value() && addRange > 0.0f) {
    const eTeamSelectMode mode = TeamSelectModeValue();
    if ((mode == eTeamSelectMode::SINGLE_SELECT_HOLDING || mode == eTeamSelectMode::ALL_SELECT_HOLDING) &&
        engine::Vector3::Distance(searchPos, position) > addRange)
      return true;
  }
  const float limit = dm ? dm->OptionData().AutoHuntLimitDistance() : 0.0f;
  if (limit <= 0.0f) return false;
  // A start position at the origin means that none has been set, so there is nothing to measure
  // from and no limit applies.
  if ((_autoHuntRangeStartPositon - engine::Vector3::zero()).sqrMagnitude() < kZeroSqr) return false;
  const float d = GetNavDistance(position, _autoHuntRangeStartPositon);
  // When no path leads to the start position, the target counts as inside instead of being thrown
  // out.
  if (d == kUnreachable) return false;
  // With a limit of 20 and an addRange of 5, a target 24 from the start is inside and one at 26 is
  // out.
  return d > limit + addRange;
}

// Narrows or reorders pawns by one condition. If nothing passes, or the type or value is not
// handled, the list stays as it was. The work is done in _orderSecond and _orderKeys, so the
// caller must not pass _orderSecond as the list.
void ZoneWorld::UnitFilterTargetOrderCondition(BasePawn* finder, const engine::Vector3& finderPos,
                                               std::vector<BasePawn*>& pawns, int32_t conditionType,
                                               float conditionValue, float maxDistance) {
  const int32_t value = static_cast<int32_t>(conditionValue);
  ZonePawnOps& ops = ZonePawnOps::Get();
  std::vector<BasePawn*>& result = _orderSecond;
  result.clear();
  // Each key is worked out once before sorting, which spares repeated path lengths. Null entries
  // stay in the list with key 0.
  auto keyed = [&](auto key) {
    _orderKeys.clear();
    for (BasePawn* p : pawns) _orderKeys.emplace_back(p ? key(*p) : 0.0f, p);
  };
  switch (static_cast<eSkillOrder>(conditionType)) {
    case eSkillOrder::ATTACK_TYPE_NUM:
      for (BasePawn* p : pawns)
        if (p && ops.AttackType(*p) == value) result.push_back(p);
      break;
    case eSkillOrder::JOB_TYPE_NUM:
      for (BasePawn* p : pawns)
        if (p && ops.JobType(*p) == value) result.push_back(p);
      break;
    case eSkillOrder::DISTANCE_TYPE_NUM:
      // Value 1 puts the nearest first. A distance of exactly 0 is turned into kUnreachable and so
      // goes to the back.
      if (value == 1) {
        keyed([&](BasePawn& p) {
          const float d = GetNavDistance(finder, finderPos, p.transform()->position());
          return d == 0.0f ? kUnreachable : d;
        });
        SortByKey(_orderKeys, result, std::less<float>());
      } else if (value == 2) {
        keyed([&](BasePawn& p) {
          const float d = GetNavDistance(finder, finderPos, p.transform()->position());
          // Value 2 puts the farthest first, but pawns beyond maxDistance get key 0 and fall to
          // the back. With a maximum of 10, distances 4, 12 and 9 are ordered 9, 4, 12. A maximum
          // of 0 sets no bound.
          return (maxDistance != 0.0f && d > maxDistance) ? 0.0f : d;
        });
        SortByKey(_orderKeys, result, std::greater<float>());
      } else {
        return;
      }
      break;
    case eSkillOrder::HP_TYPE_NUM:
      if (value != 1 && value != 2) return;
      keyed([&](BasePawn& p) { return static_cast<float>(ops.Hp(p)); });
      // Value 1 puts the highest HP first, value 2 the lowest.
      if (value == 1)
        SortByKey(_orderKeys, result, std::greater<float>());
      else
        SortByKey(_orderKeys, result, std::less<float>());
      break;
    case eSkillOrder::GROUP_TYPE_NUM:
      // Value 6 ranks by the number of buffs and value 7 by the number of debuffs, the most first.
      if (value != 6 && value != 7) return;
      keyed([&](BasePawn& p) {
        return static_cast<float>(ops.BuffTypeCount(p, value == 6 ? kBuffTypeBuff : kBuffTypeDebuff));
      });
      SortByKey(_orderKeys, result, std::greater<float>());
      break;
    default:
      return;
  }
  // An empty result is thrown away, so a condition that no pawn meets does not leave the searcher
  // without candidates.
  if (!result.empty()) pawns.swap(result);
}

// Puts the candidates into out by the skill's one or two conditions, or by distance when there are
// none. The first filter works on a copy, so pawns itself is not changed.
void ZoneWorld::FinderTargetOrderConditoin(BasePawn* finder, const engine::Vector3& finderPos,
                                           const std::vector<BasePawn*>& pawns, const sTargetOrderCondition& condition,
                                           float maxDistance, std::vector<BasePawn*>& out) {
  // Nearest first. Null entries and pawns at distance 0 both take kUnreachable and go to the back.
  auto byDistance = [&](const std::vector<BasePawn*>& from) {
    _orderKeys.clear();
    for (BasePawn* p : from) {
      const float d = p ? GetNavDistance(finder, finderPos, p->transform()->position()) : kUnreachable;
      _orderKeys.emplace_back(d == 0.0f ? kUnreachable : d, p);
    }
    SortByKey(_orderKeys, out, std::less<float>());
  };
  const auto op = static_cast<eOrderOperator>(condition._conditionOperatorType);
  if (condition.IsNone() || op == eOrderOperator::NONE) {
    byDistance(pawns);
    return;
  }
  // The copy lives in a member list to save allocations, so pawns must be some other list than
  // _orderFirst.
  std::vector<BasePawn*>& a = _orderFirst;
  a.assign(pawns.begin(), pawns.end());
  UnitFilterTargetOrderCondition(finder, finderPos, a, condition._targetOrderCondition01,
                                 static_cast<float>(condition._targetOrderValue01), maxDistance);
  if (op == eOrderOperator::AND) {
    // A filter never empties its list, so B is never empty where A was not.
    if (!a.empty())
      UnitFilterTargetOrderCondition(finder, finderPos, a, condition._targetOrderCondition02,
                                     static_cast<float>(condition._targetOrderValue02), maxDistance);
  } else if (op == eOrderOperator::OR && a.empty()) {
    a.assign(pawns.begin(), pawns.end());
    UnitFilterTargetOrderCondition(finder, finderPos, a, condition._targetOrderCondition02,
                                   static_cast<float>(condition._targetOrderValue02), maxDistance);
  }
  if (a.empty()) {
    byDistance(pawns);
    return;
  }
  const auto sorts = [](int32_t type) {
    return type == static_cast<int32_t>(eSkillOrder::DISTANCE_TYPE_NUM) ||
           type == static_cast<int32_t>(eSkillOrder::HP_TYPE_NUM);
  };
  if (sorts(condition._targetOrderCondition01) || sorts(condition._targetOrderCondition02)) {
    byDistance(a);
    return;
  }
  out.assign(a.begin(), a.end());
}

// In a guild battle zone, tells whether a MATE pawn has one of the unit types that may be hit
// although its agent is off the nav mesh. FindRangeInnerPawnIds relies on it for that exception.
bool ZoneWorld::GvgMatePawnRangeInnerCheck(BasePawn* pawn) const {
  const DataManager* dm = DataManager::inst();
  if (!pawn || !dm || !dm->IsCurZoneGvg() || pawn->PawnType() != ePawnType::MATE) return false;
  const cMonsterBasicTable* monsters = TableManager::monsterBasicTable();
  cMonsterBasicTable::RecordPtr record;
  if (!monsters || !monsters->TryGetRecord(pawn->GetTableIndex(), record) || !record) return false;
  return cGuildBattleData::cInGameInfo::CheckGuildBattleMatePawn(record->UNIT_TYPE, false);
}

// True means that the pair is to be skipped, because one of the two stands off the nav mesh. Null
// pawns, and mates in a guild battle zone, do not cause a skip.
bool ZoneWorld::CheckGvgFindNearByPawn(BasePawn* target, BasePawn* finder) const {
  ZonePawnOps& ops = ZonePawnOps::Get();
  const DataManager* dm = DataManager::inst();
  const bool gvg = dm && dm->IsCurZoneGvg();
  auto offMesh = [&](BasePawn* p) {
    if (!p) return false;
    if (gvg && p->PawnType() == ePawnType::MATE) return false;
    return !ops.IsAgentOnNavMesh(*p);
  };
  return offMesh(target) || offMesh(finder);
}

namespace {

// The generic finders' questions, answered by the zone world and the pawns.
class ZoneSearchOwner {
 public:
  explicit ZoneSearchOwner(ZoneWorld& zone, VORN::TargetSearchScratch<BasePawn>& scratch) : _zone(zone), _scratch(scratch) {}
  // Nothing to prepare, since the distances asked for here come from the finder's own agent.
  void EnsureNavPath() {}
  float GetNavDistance(BasePawn* finder, const engine::Vector3& from, const engine::Vector3& to) {
    return _zone.GetNavDistance(finder, from, to);
  }
  void FinderTargetOrderConditoin(BasePawn* finder, const engine::Vector3& pos, const std::vector<BasePawn*>& kept,
                                  const sTargetOrderCondition& order, float maxDistance, std::vector<BasePawn*>& out) {
    _zone.FinderTargetOrderConditoin(finder, pos, kept, order, maxDistance, out);
  }
  VORN::TargetSearchScratch<BasePawn>& TargetSearchScratch() { return _scratch; }
  // The finder keeps a candidate when this is true: the pair is not skipped.
  bool CheckGvgFindNearByPawn(BasePawn* candidate, BasePawn* finder) {
    // The sense is turned round: the zone's method says skip, while the finder expects keep.
    return !_zone.CheckGvgFindNearByPawn(candidate, finder);
  }
  // The bool is not used. The attack and team tests go by the pawn id alone.
  bool IsTargetAttackPossible(int32_t id, bool) { return ZonePawnOps::Get().IsTargetAttackPossible(id); }
  bool IsTargetTeamSkillPossible(int32_t id, bool) { return ZonePawnOps::Get().IsTargetTeamSkillPossible(id); }
  bool IsDead(BasePawn* p) { return p->IsDead(); }
  int32_t PawnId(BasePawn* p) { return p->GetPawnID(); }
  engine::Vector3 Position(BasePawn* p) { return p->transform()->position(); }
  int64_t TableIndex(BasePawn* p) { return p->GetTableIndex(); }
  bool IsOnNavMesh(BasePawn* p) { return ZonePawnOps::Get().IsAgentOnNavMesh(*p); }
  std::optional<int64_t> MonsterPartyIndex(BasePawn* p) { return ZonePawnOps::Get().MonsterPartyIndex(*p); }
  bool CanAttackNavArea(BasePawn* p) { return ZonePawnOps::Get().CanAttackNavArea(*p); }

 private:
  ZoneWorld& _zone;
  VORN::TargetSearchScratch<BasePawn>& _scratch;
};

}  // namespace

// Passes the search to the generic finder through an owner made for this call. The scratch memory
// belongs to the zone and is shared with FindNearbyPawns.
BasePawn* ZoneWorld::FindNearbyPawn(const engine::Vector3& finderPos, BasePawn* finder,
                                    const std::vector<BasePawn*>& pawns, eNetSkillUseTargetType targetType,
                                    float maxDistance, const std::vector<int32_t>* exceptIds,
                                    eQuestDoningTargetType questTargetType, int64_t questTargetIndex,
                                    const sTargetOrderCondition& condition) {
  ZoneSearchOwner owner(*this, _searchScratch);
  return VORN::FindNearbyPawn<BasePawn>(owner, finderPos, finder, pawns, targetType, maxDistance, exceptIds,
                                        questTargetType, questTargetIndex, condition);
}

bool ZoneWorld::FindNearbyPawns(const engine::Vector3& finderPos, BasePawn* finder, const std::vector<BasePawn*>& pawns,
                                eNetSkillUseTargetType targetType, int32_t findCount, float maxDistance,
                                const std::vector<int32_t>* exceptIds, const sTargetOrderCondition& condition,
                                std::vector<BasePawn*>& out) {
  ZoneSearchOwner owner(*this, _searchScratch);
  return VORN::FindNearbyPawns<BasePawn>(owner, finderPos, finder, pawns, targetType, findCount, maxDistance,
                                         exceptIds, condition, out);
}

// Collects the ids of the candidates struck by a skill, in target order. The returned reference
// points to _rangeIds, which the next call clears, so a caller that needs the ids longer must copy
// them.
const std::vector<int32_t>& ZoneWorld::FindRangeInnerPawnIds(BasePawn* searcher, const std::vector<BasePawn*>& candidates,
                                                             const engine::Vector3& usePos,
                                                             const tbl::cSkillBasicTable_Record& skill,
                                                             const tbl::cSkillLevelTable_Record& level, bool backAttack,
                                                             int32_t exceptPawnId,
                                                             const sTargetOrderCondition& condition) {
  _recycleVec3List.clear();
  _subRecycleVec3List.clear();
  // Cleared before the null test, so a missing searcher gives an empty list and not the ids of the
  // previous call.
  _rangeIds.clear();
  if (!searcher) return _rangeIds;
  ZonePawnOps& ops = ZonePawnOps::Get();
  engine::Vector3 forward;
  engine::Vector3 right;
  ops.SkillAxes(*searcher, forward, right);
  const engine::Vector3 searcherPos = searcher->transform()->position();
  // A use position of zero stands for no chosen spot, and the area is then laid at the searcher's
  // feet.
  const engine::Vector3 u = usePos.sqrMagnitude() < kZeroSqr ? searcherPos : usePos;
  if (level.SKILL_USE_POSITION_ANGLE != 0.0f) {
    // Both axes turn about the vertical by the same angle, so they keep their right angle to each
    // other.
    const engine::Quaternion turn = engine::Quaternion::Euler(0.0f, level.SKILL_USE_POSITION_ANGLE, 0.0f);
    forward = turn * forward;
    right = turn * right;
  }
  const SkillAreaSpec spec{level.TARGET_PATTERN_TYPE, level.SKILL_USE_DISTANCE, level.SKILL_USE_POSITION_DISTANCE,
                           level.SKILL_WIDTH, level.SKILL_LENGTH, backAttack};
  // The ordering must come before the loop: the loop stops at the target count, so the order
  // decides who is struck when there are too many.
  FinderTargetOrderConditoin(searcher, u, candidates, condition, 0.0f, _rangeOrdered);
  const bool enemy = skill.SKILL_USE_TARGET_TYPE == eNetSkillUseTargetType::ENEMY;
  // A count of 0 or less means no limit. With a count of 3, the loop ends at the third pawn that
  // passes every test.
  const size_t count = level.SKILL_TARGET_COUNT > 0 ? static_cast<size_t>(level.SKILL_TARGET_COUNT) : 0;
  for (BasePawn* p : _rangeOrdered) {
    if (!p || p->IsDead()) continue;
    if (!ops.IsAgentOnNavMesh(*p) && !GvgMatePawnRangeInnerCheck(p)) continue;
    const engine::Vector3 target = p->transform()->position();
    const float d = GetNavDistance(searcher, usePos, target);
    const int32_t id = p->GetPawnID();
    if (id == exceptPawnId) continue;
    if (enemy ? !ops.IsTargetAttackPossible(id) : !ops.IsTargetTeamSkillPossible(id)) continue;
    // Within kNearHit no line of sight is asked for. Farther targets need a clear line from the
    // searcher himself, not from the use position.
    if (d > SkillAreas::kNearHit && !detail::InLineOfSight(searcherPos, target)) continue;
    if (d >= SkillAreas::kNearHit) {
      // Compares enum numbers, so a pattern type numbered after DOUNUT strikes nothing beyond
      // kNearHit. The order of the enum matters here.
      if (static_cast<int32_t>(spec.pattern) > static_cast<int32_t>(eNetSkillTargetPatternType::DOUNUT)) continue;
      // The two collision circles are added, so a pawn is struck when its body reaches into the
      // area, not only its centre.
      const float r = ops.CollisionCircle(*searcher) + ops.CollisionCircle(*p);
      // The target is brought to the height of the area's origin, so that slopes and steps do not
      // affect the shape test.
      const engine::Vector3 t(target.x, u.y, target.z);
      if (!SkillAreas::IsInside(spec, u, forward, right, t, r, _recycleVec3List, _subRecycleVec3List)) continue;
    }
    _rangeIds.push_back(id);
    if (count != 0 && _rangeIds.size() >= count) break;
  }
  return _rangeIds;
}

}  // namespace VORN
