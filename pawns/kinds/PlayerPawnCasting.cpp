// A hero's skill use: the skill in use, the range test, the casting notice
// and its lock, the attack on the server's announcement, the animator state
// observers, and the hit requests at each hit point of the clip.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "engine/Animation.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Layers.h"
#include "engine/NavMeshAgent.h"
#include "engine/Navigation.h"
#include "engine/Physics.h"
#include "engine/Time.h"
#include "framework/MyDebug.h"
#include "messages/common/FieldRecords_records.h"
#include "messages/common/Records_records.h"
#include "net/http/NetHttpLoginClient.h"
#include "net/tcp/NetworkManager.h"
#include "pawns/core/PawnServices.h"
#include "pawns/fx/FxEntry.h"
#include "pawns/fx/FxFactory.h"
#include "pawns/kinds/PawnExpansion.h"
#include "pawns/kinds/PawnKinds.h"
#include "pawns/kinds/PlayerPawn.h"
#include "pawns/model/PawnModel.h"
#include "runtime/Format.h"
#include "rx/ObservableStateMachineTrigger.h"
#include "shell/CooltimeManager.h"
#include "shell/EventManager.h"
#include "shell/Extensions.h"
#include "shell/UpdateManager.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/LocalSkillCaster.h"
#include "state/StateServices.h"
#include "state/cOptionData.h"
#include "state/cOtherPawnData.h"
#include "state/cSkillData.h"
#include "state/cTargetData.h"
#include "state/cUserPawnData.h"
#include "state/models/cBaronData.h"
#include "state/models/cPartyData.h"
#include "tables/TableManager.h"
#include "tables/TableQueries.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cSkillBasicTable.h"
#include "tables/gen/cSkillLevelTable.h"
#include "tables/gen/cStanceBasicTable.h"
#include "tables/gen/cSystemValueTable.h"

namespace VORN {

namespace {

// Seconds a casting notice may hold the tree lock, shared by every hero. CheckTreeLock reads it
// anew at each look, so a change also reaches a lock that is already held.
float g_treeLockLimitSec = 5.0f;

constexpr const char* kAttackStates[] = {"Attack_01_01", "Attack_02_01", "Attack_03_01"};
constexpr const char* kSkillStates[] = {"Skill_01_01", "Skill_02_01", "Skill_03_01", "Skill_04_01"};

// The arena counts as offline even while the server connection stands. Each request in this file
// asks here first and goes either to LocalSkillCaster or to NetworkManager.
bool IsOffline() {
  DataManager* dm = DataManager::inst();
  return !NetworkManager::inst().isConnectToGameServer() || (dm && dm->IsCurArenaWorld());
}

bool IsAutoHunting() {
  DataManager* dm = DataManager::inst();
  return dm && dm->UserAutoHunting().Value();
}

bool HasBaronTarget() {
  DataManager* dm = DataManager::inst();
  return dm && dm->BaronData().HasTarget();
}

// Fills a position of a reused record, in its own object unless another holds that.
void SetPositionRecord(std::shared_ptr<NetPacket::sNetPositionT>& r, const engine::Vector3& p, float direction) {
  // The pointer comes in by reference, so this call adds no owner of its own and a count of 1
  // means that the record alone holds the position. With a second holder, writing in place would
  // change the values under it.
  if (!r || r.use_count() != 1) r = std::make_shared<NetPacket::sNetPositionT>();
  r->X = p.x;
  r->Y = p.y;
  r->Z = p.z;
  r->Direction = direction;
}

bool IsAreaAbility(const tbl::cSkillLevelTable_Record& level) {
  return TableManager::Skill::GetSkillAbilityRangeType(level) == eNetAbilityRangeType::AREA;
}

// Without a DataManager an option reads as not set, so a switch that hides effects hides nothing
// then, and one that allows them allows nothing.
bool HasGraphicOption(eOptionGraphic_2 flag) {
  DataManager* dm = DataManager::inst();
  return dm && dm->OptionData().CheckHaveOptionSetting(eOptionCategory::GRAPHIC_2, flag);
}

bool IsProjectileDependance(eFxDependanceType t) {
  using D = eFxDependanceType;
  return t == D::PROJECTILE || t == D::PROJECTILE_BINDING_INDEX_0 || t == D::PROJECTILE_BINDING_INDEX_1 ||
         t == D::PROJECTILE_BINDING_INDEX_2 || t == D::PROJECTILE_BINDING_INDEX_3;
}

constexpr const char* kProjectileSkillStates[] = {"Skill_01_01", "Skill_02_01", "Skill_03_01", "Skill_04_01",
                                                  "Skill_05_01"};

// A monster whose presentation script lets it be fought off the walkable
// area: no path is needed to reach it.
bool CanAttackOffNavArea(const CharacterPawn& target) {
  const auto* monster = dynamic_cast<const MonsterPawn*>(&target);
  // A pawn that is no monster, or a monster without a script, gives false, and the callers then go
  // by the path.
  const MonsterPawnExpansion* script = monster ? monster->GetMonsterPawnExpansion() : nullptr;
  return script && script->CanAttackNavArea();
}

}  // namespace

float PlayerPawn::TreeLockLimitSec() { return g_treeLockLimitSec; }
void PlayerPawn::SetTreeLockLimitSec(float seconds) {
  // NaN, infinity, zero and negative values fall back to 5 seconds. An endless limit would let a
  // looping clip hold the lock for good.
  g_treeLockLimitSec = std::isfinite(seconds) && seconds > 0.0f ? seconds : 5.0f;
}

// ---- The skill in use.

void PlayerPawn::ApplyUseSkill(const cSkillData& skill) {
  // Index, level, the two table rows and the target order condition are set together and belong to
  // one skill. Either row can be null when the tables lack it, which is why the users of these
  // fields test both before reading them.
  _castSkillIndex = skill.TableIndex();
  _curUseSkillLv = skill.Level();
  _curUseSkillData = skill.SkillBasicTableRecord();
  _curUserSkillLevelData = skill.SkillLevelTableRecord();
  _curUserSkillTargetOrderCondition = _curUseSkillData ? sTargetOrderCondition::New(*_curUseSkillData)
                                                       : sTargetOrderCondition{};
}

sTargetOrderCondition sTargetOrderCondition::New(const tbl::cSkillBasicTable_Record& record) {
  return {static_cast<int32_t>(record.CONDITION_OPERATOR), static_cast<int32_t>(record.TARGET_ORDER_CONDITION_01),
          record.TARGET_ORDER_VALUE_01, static_cast<int32_t>(record.TARGET_ORDER_CONDITION_02),
          record.TARGET_ORDER_VALUE_02};
}

// The basic attack is taken at level 1. Only the skill in use changes here; the motion and combo
// numbers go on.
void PlayerPawn::ApplyBasicAttackSkillIndex() { ApplyUseSkill(cSkillData(_basicAttackSkillIndex, 1)); }

// Index 0 stands for no skill in use: TargetHit and Animator_SkillEnter both turn back on it. The
// target and places fixed at the cast go too, so a caller that still needs them, or the table
// rows, must read them first.
void PlayerPawn::RemoveUseSkill() {
  _castSkillIndex = 0;
  _curUseSkillLv = 0;
  _curUseSkillData.reset();
  _curUserSkillLevelData.reset();
  _curUserSkillTargetOrderCondition = {};
  _fixSkillUseTargetPawnId = 0;
  _fixSkillUseStartPos = _fixSkillUseEndPos = _fixSkillUsePosForward = _fixSkillUsePosRight = engine::Vector3::zero();
}

void PlayerPawn::RemoveTargetData() {
  _preCalculateSec = 0.0f;
  ClearInteractionTargets();
  ClearDesination();
  // Only the leading own hero reports the loss of the target, with an empty reference, as the
  // event speaks of the leader's target.
  if (_isUserPawn && IsLeader())
    if (EventManager* bus = EventManager::inst()) bus->OnBattleRefreshLeaderTarget(engine::Ref<CharacterPawn>());
}

void PlayerPawn::ClearAllBattleData() {
  RemoveUseSkill();
  RemoveTargetData();
  if (DataManager* dm = DataManager::inst()) dm->BaronData().ClearTarget();
}

// A skill other than a basic attack brings its own distance from its level row. A basic attack, no
// skill at all or a missing row leaves the pawn's own attack range.
float PlayerPawn::GetAttackRange() {
  if (_curUseSkillData && _curUserSkillLevelData && _curUseSkillData->SKILL_ATTACK_TYPE != eNetSkillAttackType::NORMAL)
    return _curUserSkillLevelData->SKILL_USE_DISTANCE;
  return _attackRange;
}

// The sum of both radii when there is a target, otherwise this pawn's radius alone.
float PlayerPawn::GetCollisionCircle() const {
  CharacterPawn* target = InteractionTarget();
  return _collisionCircle + (target ? target->CollisionCircle() : 0.0f);
}

// The range is held against the length of the walk, not the straight line. A path over (0,0,0),
// (3,0,0) and (3,0,4) counts 3 + 4 = 7, so a range of 6 fails although the target stands only 5
// away. The wall test comes last, as it needs a ray cast.
bool PlayerPawn::IsAttackable(CharacterPawn* target, float range, bool isWallCheck, bool isFlashSkill) {
  if (!target || target->IsServerPlaceRefused()) return false;
  // A target in reach is reachable: its out-of-reach time starts anew.
  const auto reached = [&] {
    if (target->PawnId() == _unreachableTargetId) _unreachableTargetId = 0;
    return true;
  };
  if (!_attackablePath) _attackablePath = std::make_unique<engine::NavMeshPath>();
  const engine::Vector3 from = CachedTransform()->position();
  const engine::Vector3 to = target->CachedTransform()->position();
  engine::NavMeshAgent* agent = Agent();
  float d = 0.0f;
  // A flash skill jumps over what lies between, so the straight distance counts and no path is
  // worked out.
  if (agent && agent->isActiveAndEnabled() && agent->isOnNavMesh() && isFlashSkill) {
    d = engine::Vector3::Distance(from, to);
  } else if (agent && agent->isActiveAndEnabled() && agent->CalculatePath(to, *_attackablePath) &&
             !_attackablePath->corners().empty()) {
    const auto& corners = _attackablePath->corners();
    // A path that ends more than 0.5 from the target stops short of it. Its corners would measure
    // only the part that can be walked, so the straight distance is taken instead.
    if (engine::Vector3::Distance(corners.back(), to) > 0.5f) {
      d = engine::Vector3::Distance(from, to);
    } else {
      for (size_t i = 1; i < corners.size(); ++i) d += engine::Vector3::Distance(corners[i - 1], corners[i]);
    }
  } else {
    // Without an agent on a mesh the straight distance counts; an agent
    // that finds no path cannot reach the target, unless it is a monster
    // fought off the walkable area.
    if (agent && agent->isActiveAndEnabled() && !CanAttackOffNavArea(*target)) return false;
    d = engine::Vector3::Distance(from, to);
  }
  // Below one unit the target counts as reached whatever the range is, and without a wall test.
  if (d < 1.0f) return reached();
  if (d > range) return false;
  if (!isWallCheck) return reached();
  // Both ends of the ray are raised by one unit so that it runs above the ground and not along it.
  // The lift cancels out in the direction, which remains the way from this pawn to the target.
  const engine::Vector3 up(0.0f, 1.0f, 0.0f);
  const engine::Vector3 direction = (to + up) - (from + up);
  // Two points in the same place leave no direction to normalize for the ray.
  if (direction.sqrMagnitude() < 1e-10f) return reached();
  engine::RaycastHit hit;
  // The bodies where they stand this frame (pawns move their transforms).
  engine::Physics::SyncTransforms();
  if (!engine::Physics::Raycast(from + up, direction.normalized(), hit)) return false;
  engine::GameObject* go = hit.collider.Get();
  if (!go) return false;
  // The layer numbers are looked up by name on the first call only and kept for all later ones.
  static const int character = engine::LayerMask::NameToLayer("Character");
  static const int monster = engine::LayerMask::NameToLayer("Monster");
  // The first body on the ray decides, by its layer and not by its identity. Another pawn standing
  // in between therefore does not block the attack, while a body on any other layer does.
  return (go->layer() == character || go->layer() == monster) && reached();
}

// Meant to be called again and again. The first call that finds the target out of reach only notes
// its id and the time; later calls wait until the same target has stayed so for
// kUnreachableTargetSeconds. True comes back only from the call that drops it.
bool PlayerPawn::GiveUpUnreachableTarget() {
  CharacterPawn* target = InteractionTarget();
  engine::NavMeshAgent* agent = Agent();
  // A hero off the mesh itself judges nothing.
  const bool judged = target && !target->IsDead() && agent && agent->isActiveAndEnabled() && agent->isOnNavMesh();
  bool unreachable = false;
  if (judged) {
    if (!_attackablePath) _attackablePath = std::make_unique<engine::NavMeshPath>();
    // A refused place settles the matter before a path is worked out. A monster that may be fought
    // off the walkable area is not judged by the path at all.
    unreachable = target->IsServerPlaceRefused() ||
                  (!CanAttackOffNavArea(*target) &&
                   !agent->CalculatePath(target->CachedTransform()->position(), *_attackablePath));
  }
  if (!unreachable) {
    // One reachable look is enough to start the wait anew, so only an unbroken time out of reach
    // leads to the drop. IsAttackable clears the same id when it finds the target in reach.
    _unreachableTargetId = 0;
    return false;
  }
  const float now = engine::Time::time();
  const int32_t id = target->PawnId();
  // A change of target starts its own wait; the time spent on the former one is not carried over.
  if (_unreachableTargetId != id) {
    _unreachableTargetId = id;
    _unreachableSince = now;
    return false;
  }
  if (now - _unreachableSince < kUnreachableTargetSeconds) return false;
  // Cleared before the drop, so if the search picks the same target again it gets the full wait
  // once more.
  _unreachableTargetId = 0;
  MyDebug::LogError(runtime::Format("PlayerPawn : target {0} of pawn {1} stayed out of reach for {2} s ({3}): dropped",
                                    {id, PawnId(), kUnreachableTargetSeconds,
                                     target->IsServerPlaceRefused() ? "its place is unknown" : "no path leads there"}));
  // Every own pawn and the pick forget it; the search then takes the next.
  if (IPawnZoneWorld* zone = PawnServices::CurZoneWorld()) zone->RemoveTargetData(id);
  RemoveTargetData();
  return true;
}

// True only in the two modes that select all heroes, with a living target that the zone also
// counts as the team's.
bool PlayerPawn::IsCurTargetTeamTarget() {
  IPawnZoneWorld* zone = PawnServices::CurZoneWorld();
  auto* mode = zone ? zone->TeamSelectModeProperty() : nullptr;
  if (!mode) return false;
  const eTeamSelectMode m = mode->Value();
  if (m != eTeamSelectMode::ALL_SELECT && m != eTeamSelectMode::ALL_SELECT_HOLDING) return false;
  CharacterPawn* target = InteractionTarget();
  // The pawn found must still carry the id recorded as the target; otherwise it is not the one
  // that was chosen.
  if (!target || target->IsDead() || target->PawnId() != InteractionTargetPawnId()) return false;
  return zone->IsTeamTarget(this);
}

void PlayerPawn::CastingSkillStop() {
  // A mezzed hero keeps everything as it is: neither the base class's stop nor the removal of the
  // skill runs.
  if (CurState() == ePawnState::STATE_MEZ) return;
  CharacterPawn::CastingSkillStop();
  RemoveUseSkill();
}

// ---- Requests.

void PlayerPawn::SendPkt_CastingCurUseSkill() {
  const engine::Vector3 start = CachedTransform()->position();
  // A skill not aimed at an enemy, or one without a target or table row, ends where it starts, at
  // the hero's own feet.
  engine::Vector3 end = start;
  CharacterPawn* target = InteractionTarget();
  auto row = detail::Row(TableManager::skillBasicTable(), _castSkillIndex);
  if (target && row && row->TARGET_OBJECT_TYPE == eNetSkillTargetObjectType::ENEMY)
    end = target->CachedTransform()->position();
  SendPkt_CastingSkill(_castSkillIndex, _curUseSkillLv, start, end);
}

void PlayerPawn::SendPkt_CastingSkill(int64_t skillIndex, int16_t skillLevel, const engine::Vector3& start,
                                      const engine::Vector3& end) {
  if (!_isUserPawn) return;
  // The lock, its start time and the pending echo are set before anything is sent. OnAttack clears
  // the echo flag, the exit of the attack or skill state opens the lock, and CheckTreeLock steps
  // in when these do not come.
  _isTreeLock = true;
  _treeLockSince = engine::Time::time();
  _castEchoPending = true;
  // Rebuilt in place: once made, the key takes nothing from the heap.
  char id[12];
  const auto idLength = static_cast<size_t>(std::to_chars(id, id + sizeof(id), _pawnId).ptr - id);
  _treeLockKey.assign(gameObject()->name());
  _treeLockKey += '_';
  _treeLockKey.append(id, idLength);
  // The key is the object's name and the pawn id, such as Hero_42, and stays the same from cast to
  // cast. Without the cancel, the check left from the last cast could judge this new lock.
  UpdateManager::CancelDelayCall(_treeLockKey);
  ArmTreeLockCheck(std::min(kTreeLockFirstCheckSec, g_treeLockLimitSec));

  CharacterPawn* target = InteractionTarget();
  // Target, places and axes are kept as they are at the cast. The hit requests and projectiles
  // that follow during the clip read these, so a change of the interaction target does not
  // redirect a cast under way. An id of 0 means no target.
  _fixSkillUseTargetPawnId = target ? target->PawnId() : 0;
  _fixSkillUseStartPos = start;
  _fixSkillUseEndPos = end;
  _fixSkillUsePosForward = CachedTransform()->forward();
  _fixSkillUsePosRight = CachedTransform()->right();
  const float facing = CachedTransform()->eulerAngles().y;
  if (IsOffline()) {
    LocalSkillCaster::SendPkt_CastSpellSkill(_pawnId, skillIndex, skillLevel, start, facing, end, facing,
                                             _atkAnimMotionNo, _atkAnimComboNo, 1, _fixSkillUseTargetPawnId);
    // For an area skill the offline branch also publishes the appearance at the end place on the
    // event bus. A missing level row merely skips it; the cast itself has already gone out.
    auto level = detail::Row(TableManager::skillLevelTable(), cSkillLevelTable::Key(skillIndex, skillLevel));
    if (level && IsAreaAbility(*level))
      if (EventManager* bus = EventManager::inst()) bus->OnSkillLocalAppearEvent(-1000, _pawnId, skillIndex, skillLevel, end);
    return;
  }
  // The record of the last notice again once its send let it go: the send
  // writes it out at once, and a hero casts every second or so.
  if (!_castingInfo || _castingInfo.use_count() != 1)
    _castingInfo = std::make_shared<NetPacket::sNetCastingSkillInfoT>();
  const std::shared_ptr<NetPacket::sNetCastingSkillInfoT>& info = _castingInfo;
  info->SkillIdx = skillIndex;
  info->SkillLevel = skillLevel;
  info->CastActorId = _pawnId;
  // Both places carry the hero's present facing, as the notice has no separate direction for its
  // end.
  SetPositionRecord(info->StartPos, start, facing);
  SetPositionRecord(info->EndPos, end, facing);
  info->MotionNo = _atkAnimMotionNo;
  info->ComboNo = _atkAnimComboNo;
  info->ComboUseCnt = 1;
  info->TargetActorId = _fixSkillUseTargetPawnId;
  info->CharUid = CharUid();
  info->TableIdx = _tableIndex;
  NetworkManager::inst().SendNtfyCastingSkill(info);
}

// Looked at again every half second while an attack plays, released at the
// latest at the limit, so a looping clip does not hold the tree. The notice
// has no reply: without an echo the hero drops the cast and stands.
void PlayerPawn::ArmTreeLockCheck(float seconds) {
  // The call holds a reference that can come back empty and the pawn id of this moment. If the
  // object is gone or carries another id by then, the check does nothing.
  UpdateManager::OnDelayCall(_treeLockKey, seconds, [self = engine::Ref<PlayerPawn>(this), pawnId = _pawnId] {
    if (PlayerPawn* p = self.Get()) p->CheckTreeLock(pawnId);
  });
}

// With a limit of 5 s and an attack still playing at 4.8 s, the next look comes after the
// remaining 0.2 s and not after the usual half second, so the last look falls on the limit.
void PlayerPawn::CheckTreeLock(int32_t pawnId) {
  if (_pawnId != pawnId || !_isTreeLock) return;
  const float elapsed = engine::Time::time() - _treeLockSince;
  // The small margin takes up rounding: a time a hair below the limit counts as the limit and does
  // not arm one more check with almost no delay.
  if (elapsed < g_treeLockLimitSec - 1e-4f && IsPlayingAttackAnimation()) {
    ArmTreeLockCheck(std::min(kTreeLockCheckSec, g_treeLockLimitSec - elapsed));
    return;
  }
  _isTreeLock = false;
  // When the echo has come, the attack itself was accepted and only the lock is opened. The skill
  // in use stays for the animator's exit to clear.
  if (!_castEchoPending) return;
  _castEchoPending = false;
  InitAttackCount();
  RemoveUseSkill();
  // Only a hero still in battle is sent to idle; one that has since started to move or was mezzed
  // keeps that state.
  if (CurState() == ePawnState::STATE_BATTLE) SetState(ePawnState::STATE_IDLE);
}

void PlayerPawn::SendPkt_CastingSkillStop(int64_t skillIndex) {
  // Only the request goes out here. The lock and the skill in use are left alone, so a caller that
  // wants them gone clears them itself, as CastingSkillStop does for the skill.
  if (!_isUserPawn) return;
  if (IsOffline()) {
    LocalSkillCaster::SendPkt_CastSpellSkillCancel(_pawnId, skillIndex);
    return;
  }
  NetworkManager::inst().SendNtfyCastingSkillStop(_pawnId, skillIndex, eNetResultType::SUCCESS);
}

void PlayerPawn::TargetHit(int32_t hitCount) {
  CharacterPawn::TargetHit(hitCount);
  if (!_isUserPawn || _castSkillIndex <= 0) return;
  // Combo numbers count from 1; 0 is taken as not yet begun.
  if (_atkAnimComboNo == 0) _atkAnimComboNo = 1;
  if (!_curUseSkillData) {
    MyDebug::LogError("TargetHit : _curUseSkillData == null");
    return;
  }
  if (!_curUserSkillLevelData) {
    MyDebug::LogError("TargetHit : _curUserSkillLevelData == null");
    return;
  }
  const int16_t c = _atkAnimComboNo;
  // The number is raised before the search, so a hit that finds nobody still uses one up. When a
  // request does go out, SendPkt_CastSkill sets it again from the hits sent: combo 1 with 3 hits
  // first gives 2, then 1 + 3 = 4.
  _atkAnimComboNo = static_cast<int16_t>(c + 1);
  CastSkill_TargetSearch(_castSkillIndex, _curUseSkillData, _curUserSkillLevelData, _atkAnimMotionNo, c, hitCount);
}

void PlayerPawn::CastSkill_TargetSearch(int64_t skillIndex, const SkillRow& skill, const SkillLevelRow& level,
                                        int16_t motionNo, int16_t comboNo, int32_t hitCount) {
  if (!_isUserPawn || !skill || !level) return;
  // A skill on the caster searches around the place where the cast began, any other around its end
  // place, both as fixed by SendPkt_CastingSkill.
  engine::Vector3 pos =
      skill->TARGET_OBJECT_TYPE == eNetSkillTargetObjectType::MY ? _fixSkillUseStartPos : _fixSkillUseEndPos;
  FxEntry* fx = CurAttackFx();
  // An effect that casts for itself takes over the search from the hero's present place. Returning
  // here keeps the same hit from also being sent below.
  if (fx && fx->IsSelfSkillCastFx()) {
    fx->CastSkill_TargetSearch(skillIndex, skill, level, motionNo, comboNo, CachedTransform()->position());
    return;
  }
  // The last hit's list again, unless a hit inside this one holds it.
  std::vector<int32_t> targets = std::move(_hitTargets);
  targets.clear();
  // Runs at every way out of the method, before the local list is destroyed. If a hit inside this
  // one has left a list of its own in the member, the one with more room is kept, so the memory is
  // reused.
  struct GiveBack {
    std::vector<int32_t>& to;
    std::vector<int32_t>& from;
    ~GiveBack() {
      if (to.capacity() < from.capacity()) to = std::move(from);
    }
  } giveBack{_hitTargets, targets};
  bool areaOrAura = false;
  const bool basic = skill->SKILL_ATTACK_TYPE == eNetSkillAttackType::NORMAL;
  // A basic attack without a target pattern strikes only the target fixed at the cast. Every other
  // attack asks the zone who stands within its pattern.
  if (!basic || level->TARGET_PATTERN_TYPE != eNetSkillTargetPatternType{}) {
    if (IPawnZoneWorld* zone = PawnServices::CurZoneWorld())
      targets = zone->FindSkillTargetPawnIds(this, pos, skill, level, _isBackAttackMotion);
    const auto range = TableManager::Skill::GetSkillAbilityRangeType(*level);
    areaOrAura = range == eNetAbilityRangeType::AURA || range == eNetAbilityRangeType::AREA;
    // The search above has already used its own centre. From here on the place is the one sent to
    // the server, and for areas and auras that is the end of the cast.
    if (areaOrAura) pos = _fixSkillUseEndPos;
  } else if (_fixSkillUseTargetPawnId != 0) {
    targets.push_back(_fixSkillUseTargetPawnId);
  }
  if (targets.empty() && !areaOrAura) return;
  // An area or aura that found nobody sends nothing (the send needs a
  // target), but its effect's targets are still emptied.
  IPawnZoneWorld* zone = PawnServices::CurZoneWorld();
  if (fx) {
    // The first target found leads the effect; with none it gets null together with an empty list,
    // so it does not keep the targets of an earlier hit.
    fx->SetTargetPawnControl(zone && !targets.empty() ? zone->FindPawn(targets.front()) : nullptr);
    fx->SetTargetPawnIds(targets);
  }
  // The name is cleared after playing, so the effect shows once for each time the name is set and
  // not at every further hit of the clip.
  if (_curAttackDependanceFxType == eFxDependanceType::TIMING_HIT_TARGET && !_curAttackDependanceFxName.empty()) {
    std::vector<CharacterPawn*> pawns;
    if (zone)
      for (const int32_t id : targets)
        if (CharacterPawn* target = zone->FindPawn(id)) pawns.push_back(target);
    PlayTogetherHitFx(_curAttackDependanceFxName, 1.0f, &pawns, nullptr);
    _curAttackDependanceFxName.clear();
  }
  // A count of 0 or less is sent as one hit and a count above 1000 as 1000, which also keeps the
  // value within 16 bits. The level sent comes from the level row.
  SendPkt_CastSkill(skillIndex, level->SKILL_LEVEL_INDEX, motionNo, comboNo,
                    static_cast<int16_t>(hitCount == 0 ? 1 : std::clamp(hitCount, 1, 1000)), pos, targets);
}

void PlayerPawn::SendPkt_CastSkill(int64_t skillIndex, int64_t skillLv, int16_t /*motionNo*/, int16_t comboNo,
                                   int16_t comboUseCnt, const engine::Vector3& pos,
                                   std::span<const int32_t> targetSpan) {
  if (!_isUserPawn || targetSpan.empty()) return;
  // The targets are copied into the pawn's kept list, which is taken out of its member while in
  // use and put back at the end. The copy keeps its memory from one send to the next.
  std::vector<int32_t> targets = std::move(_sentTargets);
  targets.assign(targetSpan.begin(), targetSpan.end());
  auto skill = detail::Row(TableManager::skillBasicTable(), skillIndex);
  if (skill && skill->SKILL_ATTACK_TYPE == eNetSkillAttackType::NORMAL && _stanceBasicTableRecord &&
      skillIndex != _stanceBasicTableRecord->SKILL_INDEX) {
    // A stale basic attack index: the stance's is sent, and reported once.
    const int64_t stanceIndex = _stanceBasicTableRecord->SKILL_INDEX;
    NetworkManager::inst().HttpLogin().SendLogClientOnce(
        "SkillIndex Err",
        runtime::Format("TableIndex: {0} | Param Normal Attack Index: {1} | Cur Normal Attack Index: {2}",
                        {_tableIndex, skillIndex, stanceIndex}),
        std::nullopt);
    // The pawn's own index is corrected along with the one sent, so the next basic attack starts
    // from the stance's skill.
    _basicAttackSkillIndex = stanceIndex;
    skillIndex = stanceIndex;
  }
  int16_t used = comboUseCnt;
  if (!IsOffline()) {
    // The send writes the record out at once and lets the position go.
    if (!_castPosition || _castPosition.use_count() != 1) _castPosition = std::make_shared<NetPacket::sNetVector3T>();
    const std::shared_ptr<NetPacket::sNetVector3T>& position = _castPosition;
    position->X = pos.x;
    position->Y = pos.y;
    position->Z = pos.z;
    const int32_t comboMax = skill ? skill->COMBO_MAX_COUNT : 0;
    // Splits a request that would run past the skill's combo maximum. With a maximum of 5, combo 4
    // and 2 hits give 6, so one hit goes out as combo 4 and a second as combo 5. Basic attacks and
    // single hits are not split.
    const bool overflow = comboUseCnt >= 2 && skill && skill->SKILL_ATTACK_TYPE == eNetSkillAttackType::SKILL &&
                          int32_t{comboNo} + int32_t{comboUseCnt} > comboMax;
    if (overflow) used = static_cast<int16_t>(comboUseCnt - 1);
    NetworkManager& nm = NetworkManager::inst();
    nm.SendCastSkill(_pawnId, skillIndex, comboNo, used, _atkAnimMotionNo, position, targets, nullptr);
    if (overflow)
      nm.SendCastSkill(_pawnId, skillIndex, static_cast<int16_t>(std::clamp(comboMax, 0, 32767)), 1,
                       _atkAnimMotionNo, position, targets, nullptr);
  } else if (DataManager* dm = DataManager::inst(); !dm || !dm->IsCurArenaWorld()) {
    // No server answers the hit, so it lands here; the arena's own battle
    // resolves its hits.
    LocalSkillCaster::SendPkt_CastSkill(_pawnId, skillIndex, skillLv, comboNo, comboUseCnt, targets);
  }
  // The next number follows from the hits of the first request. In the split case above that is 4
  // + 1 = 5; without a split, combo 1 with 3 hits leads to 4. The sum is formed in 32 bits and
  // clamped, so it cannot wrap around.
  _atkAnimComboNo = static_cast<int16_t>(std::clamp(int32_t{comboNo} + int32_t{used}, -32768, 32767));
  if (DataManager* dm = DataManager::inst()) dm->BaronData().CheckBaronTargetAttack(targets);
  _sentTargets = std::move(targets);
}

// ---- The attack on the server's announcement.

void PlayerPawn::OnAttack(int64_t skillIndex, const engine::Vector3& startSkillPos, float startSkillDir,
                          const engine::Vector3& endSkillPos, float endSkillDir, int16_t atkMotionNo, int16_t comboNo,
                          int16_t comboUseCnt, int32_t targetPawnId) {
  CharacterPawn::OnAttack(skillIndex, startSkillPos, startSkillDir, endSkillPos, endSkillDir, atkMotionNo, comboNo,
                          comboUseCnt, targetPawnId);
  // The server has answered, so CheckTreeLock will later open the lock without dropping the cast.
  _castEchoPending = false;
  // The turn runs this pawn's callback only while it is this pawn; the
  // announcement waits in the pawn, so the echo allocates nothing.
  LookAtTarget(startSkillDir, [this] { OnAttackTurned(); });
  _pendingAttack = {skillIndex, startSkillPos, startSkillDir, endSkillPos, endSkillDir, atkMotionNo, comboUseCnt,
                    targetPawnId};
}

void PlayerPawn::OnAttackTurned() {
  if (!Model()) return;
  // Worked on as a copy, so an announcement that arrives while the calls below run does not alter
  // the values half way.
  const PendingAttack a = _pendingAttack;
  // ThrowProjectile searches its targets around this place and the range indicator is drawn with
  // it, so it must be set before the clip starts.
  _skillUsePos = a.endPos;
  // The own hero already has its skill in use from the cast and only plays the clip. Another
  // player's hero first takes the skill, places and target from the announcement and then enters
  // battle.
  if (_isUserPawn) {
    const bool basic = TableManager::Skill::IsBasicAttack(a.skillIndex);
    PlayAnimation(basic ? eCharacterAnimation::ATTACK : eCharacterAnimation::SKILL, a.skillIndex, a.motionNo, false);
  } else {
    ApplyOtherSkillData(a.skillIndex, a.startPos, a.startDir, a.endPos, a.endDir, a.motionNo, a.comboUseCnt,
                        a.targetPawnId);
    SetState(ePawnState::STATE_BATTLE);
  }
}

void PlayerPawn::ApplyOtherSkillData(int64_t useSkillIndex, const engine::Vector3& start, float startDir,
                                     const engine::Vector3& end, float endDir, int16_t atkMotionNo,
                                     int16_t skillComboCount, int32_t targetPawnId) {
  _otherUseSkillIndex = useSkillIndex;
  _otherSkillStartPos = start;
  _otherSkillStartDir = startDir;
  _otherSkillEndPos = end;
  _otherSkillEndDir = endDir;
  _otherAtkMotionNo = atkMotionNo;
  _otherSkillComboCount = skillComboCount;
  _otherTargetPawnId = targetPawnId;
  // The announcement carries no level, so another player's skill is looked up at level 1. The
  // level row, and with it distance and pattern, is that of level 1.
  ApplyUseSkill(cSkillData(useSkillIndex, 1));
  IPawnZoneWorld* zone = PawnServices::CurZoneWorld();
  // An id of 0, or one the zone does not know, clears the target, so the pawn does not keep facing
  // the last one.
  SetInteractionTarget(zone && targetPawnId != 0 ? zone->FindPawn(targetPawnId) : nullptr);
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  cPartyData& party = dm->PartyData();
  if (!party.IsPartyLeaderMemberPawn(_pawnId)) return;
  // Without a known party leader the hunt type is sent again together with the auto hunt setting;
  // when this pawn is the leader, its new target is published instead.
  if (party.PartyLeaderPawnId() == 0) {
    party.SendPkt_PartyChangeHunt(party.CurPartyHuntType(), IsAutoHunting());
  } else if (party.PartyLeaderPawnId() == _pawnId) {
    if (EventManager* bus = EventManager::inst()) bus->OnPartyUpdateLeaderTargetEvent(targetPawnId);
  }
}

// ---- Animator state observers.

void PlayerPawn::ResetObservableStateMachine() {
  // The skill is removed before the exit runs, so the exit finds no skill row and picks the own
  // hero's next state by its target alone. The observers are built last, as the exit still counts
  // against the old ones.
  InitAttackCount();
  RemoveUseSkill();
  Animator_SkillExit();
  PlayAnimation(eCharacterAnimation::NONE, 0, 0, false);
  ObservableStateMachine(_stanceIndex, _stanceIndex == 0);
}

void PlayerPawn::ClearObservable() {
  // The list keeps its ended entries; the next ObservableStateMachine empties it.
  for (auto& d : _animatorSubscribers) d.Dispose();
}

void PlayerPawn::ObservableStateMachine(int64_t /*stanceIndex*/, bool isNoWeaponObserve) {
  // The old observers end before new ones are made. Otherwise each state would be handled twice
  // after a change of stance, with double sounds, effects and hit counts.
  for (auto& d : _animatorSubscribers) d.Dispose();
  _animatorSubscribers.clear();
  _liveAttackFxStateCount = 0;  // no leave comes for the states the old observers saw
  engine::Animator* animator = Animator();
  if (!Model() || !animator) return;
  if (PlayerPawnExpansion* script = _playerPawnExpansion.Get()) {
    script->Clear();
    // A pawn script may take over the animator triggers for this stance. The standard observers
    // below are then not made, so the script has to do the work of the enter and exit handlers
    // itself.
    if (script->IsOverrideAnimatorStateMachineTrigger() && !isNoWeaponObserve && script->IsOverrideStanceIndex(_stanceIndex)) {
      script->SetupAnimatorStateMachineTrigger(animator->GetBehaviours<rx::ObservableStateMachineTrigger>());
      return;
    }
  }
  if (isNoWeaponObserve) return;
  using Info = rx::ObservableStateMachineTrigger::OnStateInfo;
  engine::Ref<PlayerPawn> self(this);
  for (rx::ObservableStateMachineTrigger* trigger : animator->GetBehaviours<rx::ObservableStateMachineTrigger>()) {
    _animatorSubscribers.push_back(rx::AddTo(trigger->OnStateEnterAsObservable().Subscribe([self](const Info& i) {
      PlayerPawn* p = self.Get();
      if (!p) return;
      for (int32_t n = 1; n <= 3; ++n)
        if (i.StateInfo.IsName(kAttackStates[n - 1])) p->Animator_AttackEnter(n, kAttackStates[n - 1]);
      if (i.StateInfo.IsName("Gather_01_01"))
        if (PawnModel* m = p->Model()) m->HideWeapons();
      if (i.StateInfo.IsName("Die_01_01") || i.StateInfo.IsName("Die_02_01")) p->PlayDieSound();
      for (const char* skill : kSkillStates) {
        if (!i.StateInfo.IsName(skill)) continue;
        // The skill can be gone by the time the animator enters its state, for instance when
        // CheckTreeLock dropped the cast. The state is then only counted and nothing is played.
        if (!p->_curUseSkillData) {
          MyDebug::LogError("_curUseSkillData == null");
          p->EnterAttackFxState();  // its leave still comes
          break;
        }
        const float speed = p->GetSkillSpeed(p->GetAnimationLength(skill), static_cast<float>(p->_curUseSkillData->CASTING_TIME));
        p->Animator_SkillEnter(skill);
        p->PlaySkillSound(speed);
        // Only the effect needs the level row, for its distance. Cool-down, event and sound have
        // already run from the basic row.
        if (!p->_curUserSkillLevelData) {
          MyDebug::LogError("_curUserSkillLevelData == null");
          break;
        }
        if (p->ShowsAttackFx())
          p->PlayAttackFx(p->GetSkillFxName(p->_castSkillIndex), speed, p->_curUserSkillLevelData->SKILL_USE_DISTANCE,
                          0.0f, eFxType::NONE, true, engine::Vector3::zero(), engine::Quaternion(0, 0, 0, 0), 0);
        break;
      }
      // For another player's hero, entering any observed state leads back to idle, so the battle
      // state set by its announcement does not last beyond the next state change.
      if (!p->_isUserPawn) p->SetState(ePawnState::STATE_IDLE);
    }), gameObject()));
    _animatorSubscribers.push_back(rx::AddTo(trigger->OnStateExitAsObservable().Subscribe([self](const Info& i) {
      PlayerPawn* p = self.Get();
      if (!p) return;
      for (const char* attack : kAttackStates) {
        if (!i.StateInfo.IsName(attack)) continue;
        // The third attack ends the chain, whatever the motion number says.
        p->Animator_AttackExit(i.StateInfo.IsName("Attack_03_01"));
        break;
      }
      if (i.StateInfo.IsName("Gather_01_01"))
        if (PawnModel* m = p->Model()) m->ShowWeapons();
      for (const char* skill : kSkillStates)
        if (i.StateInfo.IsName(skill)) {
          p->Animator_SkillExit();
          break;
        }
    }), gameObject()));
  }
}

namespace {

// A skill's cool-down in seconds for its COOL_TIME in milliseconds and the
// caster's cool-time rate; finite and not below zero for any rate.
float CoolDownSeconds(float coolTimeMs, float rate) {
  // 8000 ms at a rate of 0.25 give (8000 - 2000) * 0.001 = 6 seconds. A rate of 1 or more gives 0,
  // and a rate that is not a finite number counts as no reduction.
  if (!std::isfinite(rate)) rate = 0.0f;
  const float seconds = std::max(0.0f, (coolTimeMs - rate * coolTimeMs) * 0.001f);
  return std::isfinite(seconds) ? seconds : 0.0f;
}

}  // namespace

void PlayerPawn::Animator_SkillEnter(const std::string& name) {
  EnterAttackFxState();
  // Without a skill the hero is put back to standing. The state was counted just above, before
  // this test, because its exit counts down in any case.
  if (_castSkillIndex == 0) {
    PlayStand();
    return;
  }
  // A skill has a single motion, so the number left by a chain of basic attacks must not go out
  // with its hits.
  _atkAnimMotionNo = 1;
  DataManager* dm = DataManager::inst();
  const bool arena = dm && dm->IsCurArenaWorld();
  const float coolTime = _curUseSkillData ? static_cast<float>(_curUseSkillData->COOL_TIME) : 0.0f;
  if (_isUserPawn) {
    if (arena) {
      // The key differs by place: pawn id and skill in the arena, character uid and skill
      // elsewhere. Code that asks for a cool-down must build the same key or it finds none. The
      // own arena hero gets a flat second here, whatever the table says.
      CooltimeManager::StartCooltime(eCooltimeType::USE_SKILL, runtime::Format("{0}_{1}", {_pawnId, _castSkillIndex}),
                                     1.0f);
    } else if (auto data = std::dynamic_pointer_cast<cUserPawnData>(_pawnData)) {
      CooltimeManager::StartCooltime(
          eCooltimeType::USE_SKILL, runtime::Format("{0}_{1}", {data->CharUid(), _castSkillIndex}),
          CoolDownSeconds(coolTime, data->CalculCurrentStat(eCharacterStatType::COOL_TIME_RATE)));
    }
    if (EventManager* bus = EventManager::inst()) bus->OnSkillUseEvent(_pawnId, _castSkillIndex, _curUseSkillLv);
    // The reserved use is fulfilled once the clip has begun; left in place, the same skill would
    // remain queued.
    if (auto data = std::dynamic_pointer_cast<cUserPawnData>(_pawnData)) data->RemoveReservationSkill(_castSkillIndex);
  } else if (arena && _curUseSkillData) {
    // Every arena hero is another pawn: the battle screen counts their
    // cool-downs down as the simulator runs them, by the hero's own rate.
    auto other = std::dynamic_pointer_cast<cOtherPawnData>(_pawnData);
    constexpr size_t kCoolTimeRateStat = 19;
    // A missing or too short stat list counts as no reduction.
    const float rate = other && other->Stats().size() > kCoolTimeRateStat ? other->Stats()[kCoolTimeRateStat] : 0.0f;
    CooltimeManager::StartCooltime(eCooltimeType::USE_SKILL, runtime::Format("{0}_{1}", {_pawnId, _castSkillIndex}),
                                   CoolDownSeconds(coolTime, rate));
    if (EventManager* bus = EventManager::inst()) bus->OnSkillUseEvent(_pawnId, _castSkillIndex, _curUseSkillLv);
  }
  // A clip with that event is left without an indicator at this point.
  if (!HasAnimationEvent(name, "ProjectileSelfCast")) ShowSkillRangeIndicator(name);
}

void PlayerPawn::Animator_SkillExit() {
  // The clean-up for the own hero comes first, since it chooses the next state from the skill and
  // the target and then removes the skill.
  if (_isUserPawn) {
    SkillAnimation_PostProcessing();
    OnValueChange_Position();
  }
  CharacterPawn* target = InteractionTarget();
  if (CurState() == ePawnState::STATE_BATTLE && !(target && !target->IsDead())) SetState(ePawnState::STATE_IDLE);
  // A mezzed hero keeps the animation of that state; resetting it here would let it stand normally
  // while still held.
  if (!HasMezState()) PlayAnimation(eCharacterAnimation::NONE, 0, 0, false);
  // The check armed at the cast may still fire later. It finds the lock open and returns at once.
  _isTreeLock = false;
  _isBattleAnimationEnd = true;
  _isUseFlashMotion = false;
  // The counterpart of EnterAttackFxState on entering the state; each entry counted needs its
  // leave, or the count of live attack states stays too high.
  LeaveAttackFxState();
  OnValueChange_Position();
}

void PlayerPawn::SkillAnimation_PostProcessing() {
  _isProjectileSelfCast = _isForceRootMotion = _isBackAttackMotion = false;
  _fixSkillUseTargetPawnId = 0;
  _fixSkillUseStartPos = _fixSkillUseEndPos = _fixSkillUsePosForward = _fixSkillUsePosRight = engine::Vector3::zero();
  const ePawnState state = CurState();
  // A hero that has begun to move or talk keeps that state; the end of the clip must not pull it
  // back into battle or idle.
  if (state != ePawnState::STATE_MOVE && state != ePawnState::STATE_TALK) {
    const bool hunting = IsAutoHunting() || HasBaronTarget();
    // A skill that is not used on an enemy leaves a target that is no use for fighting, so it is
    // dropped. While hunting, the state stays as it is and the early return skips only the change
    // to idle.
    if (_curUseSkillData && _curUseSkillData->SKILL_USE_TARGET_TYPE != eNetSkillUseTargetType::ENEMY) {
      RemoveTargetData();
      if (hunting) {
        InitAttackCount();
        RemoveUseSkill();
        return;
      }
      SetState(ePawnState::STATE_IDLE);
    } else {
      CharacterPawn* target = InteractionTarget();
      // Battle goes on with a living target, or without one while auto hunting or with a baron
      // target; otherwise the hero stands idle.
      SetState((target && !target->IsDead()) || hunting ? ePawnState::STATE_BATTLE : ePawnState::STATE_IDLE);
    }
  }
  InitAttackCount();
  RemoveUseSkill();
}

void PlayerPawn::Animator_AttackExit(bool isLastAttack) {
  if (_isUserPawn) {
    // Each swing starts its hits at combo 1 while the motion number moves on. The exit of the
    // first swing turns motion 1 into 2 and keeps the skill; that of the third goes back to 1 and
    // removes it, so a new chain starts afresh.
    _atkAnimComboNo = 1;
    ++_atkAnimMotionNo;
    if (_atkAnimMotionNo > 3 || isLastAttack) {
      _atkAnimMotionNo = 1;
      RemoveUseSkill();
    }
    if (!HasMezState()) PlayAnimation(eCharacterAnimation::NONE, 0, 0, false);
  }
  _isTreeLock = false;
  _isBattleAnimationEnd = true;
  // A swing whose effect is skipped must not fire the last one's shot.
  LeaveAttackFxState();
}

void PlayerPawn::Animator_AttackEnter(int32_t attackNumber, const std::string& animationName) {
  EnterAttackFxState();
  const float speed = GetAttackSpeed();
  // The sound takes the inverse of the attack speed: a speed of 2 gives 0.5. Zero, negative and
  // non-finite speeds give 1, which avoids a division by zero.
  PlayAttackSound(attackNumber, speed > 0.0f && std::isfinite(speed) ? 1.0f / speed : 1.0f);
  if (!_isProjectileSelfCast) ShowSkillRangeIndicator(animationName);
  if (ShowsAttackFx())
    PlayAttackFx(GetBasicAttackFxName(attackNumber), GetCalBasicAttackAnimationSpeed(attackNumber), 0.0f, 0.0f,
                 eFxType::NONE, true, engine::Vector3::zero(), engine::Quaternion(0, 0, 0, 0), 0);
}

bool PlayerPawn::ShowsAttackFx() const {
  // The first option hides every hero's attack effects, the own ones included. The second hides
  // only those of other players.
  if (HasGraphicOption(eOptionGraphic_2::GRAPHIC_USER_EFFECT_ALLOFF)) return false;
  return _isUserPawn || !HasGraphicOption(eOptionGraphic_2::GRAPHIC_USER_EFFECT_MY);
}

// ---- Projectiles.

void PlayerPawn::ThrowProjectile(int32_t bindingIndex, int64_t skillIndex) {
  if (!_isUserPawn) {
    // For another player's hero the index passed in is ignored and the announced one is used. Its
    // projectiles show only with the option for all effects on.
    if (HasGraphicOption(eOptionGraphic_2::GRAPHIC_USER_EFFECT_ALL))
      CharacterPawn::ThrowProjectile(bindingIndex, _otherUseSkillIndex);
    return;
  }
  // The projectile's name is not known yet, so it is looked up first and this method is then
  // called again with the same arguments. An empty answer ends it, which keeps the two calls from
  // going round for ever, and a changed pawn id drops a late answer.
  if (_curAttackDependanceFxName.empty()) {
    engine::Ref<PlayerPawn> self(this);
    const int32_t pawnId = _pawnId;
    GetProjectileName([self, pawnId, bindingIndex, skillIndex](const sFxDependanceData& d) {
      PlayerPawn* p = self.Get();
      if (!p || p->_pawnId != pawnId || d._fxName.empty()) return;
      p->SetCurAttackDependanceFxData(d._dependanceType, d._fxName);
      p->ThrowProjectile(bindingIndex, skillIndex);
    });
    return;
  }
  _isHit = true;
  if (_atkAnimComboNo == 0) _atkAnimComboNo = 1;
  // One target in the level row, or no skill row at all, means one projectile at the target fixed
  // at the cast. Otherwise each target found gets its own.
  const bool single = !_curUseSkillData || (_curUserSkillLevelData && _curUserSkillLevelData->SKILL_TARGET_COUNT == 1);
  IPawnZoneWorld* zone = PawnServices::CurZoneWorld();
  if (single || _isProjectileSelfCast) {
    CharacterPawn* fixTarget = zone && _fixSkillUseTargetPawnId ? zone->FindPawn(_fixSkillUseTargetPawnId) : nullptr;
    const int16_t hit = _atkAnimComboNo;
    // The sum is formed in 32 bits and held at 32767, so a long run of throws cannot turn the
    // number negative.
    _atkAnimComboNo = static_cast<int16_t>(std::min(int32_t{hit} + 1, 32767));
    PlayProjectileFx(_curAttackDependanceFxName, fixTarget, bindingIndex, _castSkillIndex, _curUseSkillData,
                     _curUserSkillLevelData, _atkAnimMotionNo, 0.0f, hit, 0, nullptr);
    return;
  }
  const std::vector<int32_t> ids =
      zone ? zone->FindSkillTargetPawnIds(this, _skillUsePos, _curUseSkillData, _curUserSkillLevelData,
                                          _isBackAttackMotion)
           : std::vector<int32_t>{};
  // All projectiles of one throw share the hit number and differ by their running count. Three
  // targets at hit 1 get counts 0, 1 and 2, and the next throw is hit 2. Without a zone the list
  // is empty, so the loop does not touch the null pointer.
  const int16_t hit = _atkAnimComboNo;
  int32_t created = 0;
  for (const int32_t id : ids) {
    CharacterPawn* target = zone->FindPawn(id);
    PlayProjectileFx(_curAttackDependanceFxName, target, bindingIndex, _castSkillIndex, _curUseSkillData,
                     _curUserSkillLevelData, _atkAnimMotionNo, 0.0f, hit, created++, target);
  }
  _atkAnimComboNo = static_cast<int16_t>(std::min(int32_t{hit} + 1, 32767));
}

void PlayerPawn::GetProjectileName(std::function<void(const sFxDependanceData&)> completion) {
  if (!completion) return;
  std::string name;
  // The clip playing now decides the name, so this has to be asked while the attack or skill clip
  // still runs. Any other clip gives no name.
  const std::string clip = GetCurrAnimationName();
  for (const char* state : kProjectileSkillStates)
    if (clip == state) name = GetSkillFxName(_castSkillIndex);
  for (int32_t n = 1; n <= 3; ++n)
    if (clip == kAttackStates[n - 1]) name = GetBasicAttackFxName(n);
  IPawnZoneWorld* zone = PawnServices::CurZoneWorld();
  FxFactory* factory = zone ? zone->fxFactory() : nullptr;
  if (name.empty() || !factory) {
    // The caller gets an empty record at once and is not left waiting for an answer.
    completion(sFxDependanceData{});
    return;
  }
  // The effect is rented only to read its list. The first projectile entry is copied out before
  // the effect goes back, so the answer does not depend on an object that may already serve
  // someone else.
  factory->RentFx(name, [completion = std::move(completion)](FxEntry* entry) {
    sFxDependanceData found;
    if (entry) {
      for (const sFxDependanceData& d : entry->GetDependences())
        if (IsProjectileDependance(d._dependanceType)) {
          found = d;
          break;
        }
      entry->Return();
    }
    completion(found);
  });
}

// ---- Damage taken.

void PlayerPawn::AttackHit(const std::shared_ptr<cTargetData>& targetData, bool isShowFloating) {
  if (!targetData) return;
  const cTargetData& t = *targetData;
  DataManager* dm = DataManager::inst();
  IPawnZoneWorld* zone = PawnServices::CurZoneWorld();
  const int32_t attackerId = t.AttackerId();
  // Null when the attacker is not in this zone, for instance after it has left; the branches that
  // need its type are then skipped.
  CharacterPawn* attacker = zone ? zone->FindPawn(attackerId) : nullptr;
  // The attacker that counts for the counter-attack: a monster, or a mate in a guild battle.
  CharacterPawn* monster = nullptr;
  if (attacker && (attacker->PawnType() == ePawnType::MONSTER ||
                   (dm && dm->IsCurZoneGvg() && attacker->PawnType() == ePawnType::MATE)))
    monster = attacker;
  if (_isUserPawn && dm) {
    // Real damage closes an open quest talk so that the player sees the fight; while scouting it
    // stays open.
    if (t.Damage() > 0 && !dm->IsScouting)
      if (IStateUI* ui = dm->Services().ui; ui && ui->IsWindowOpen("UIPanel_QuestTalkBox"))
        ui->CloseWindow("UIPanel_QuestTalkBox");
    if (EventManager* bus = EventManager::inst()) bus->OnCommonRadarHit(attackerId);
    if (attacker && attacker->PawnType() == ePawnType::PLAYER && !attacker->IsUserPawn()) {
      auto& uids = dm->AttackMeUserUidList();
      const uint64_t family = attacker->FamilyUid();
      // Kept by family and without duplicates, so several heroes of one player, or repeated hits,
      // make a single entry.
      if (std::find(uids.begin(), uids.end(), family) == uids.end()) uids.push_back(family);
      if (attackerId != _pawnId && t.IsHit() &&
          dm->OptionData().CheckHaveOptionSetting(eOptionCategory::NOTIFY,
                                                  eOptionNotification::NOTIFICATION_PLAYER_ATTACKED_ON)) {
        const auto* values = TableManager::systemValueTable();
        const float coolTime = values ? values->TryGetSingle("PVP_NOTIFICATION_COOL_TIME", 0.0f) : 0.0f;
        const float now = engine::Time::time();
        // The time is stored at every such hit, not only when the message shows, so the message
        // needs a pause longer than the cool time. With 10 seconds and hits at 100, 105 and 112,
        // the last stays silent, as only 7 seconds have passed since the one before.
        if (now - dm->HitTimeMyPawn > coolTime) Utils::OpenMsg("ERRMSG_HERO_ATTACKED");
        dm->HitTimeMyPawn = now;
      }
    } else if (attacker && attacker->PawnType() == ePawnType::MONSTER && zone) {
      zone->AddAttackMeMonsterId(attackerId);
    }
  }
  CharacterPawn::AttackHit(targetData, isShowFloating);
  // The state is read after the base class has handled the hit, so a change made there already
  // counts.
  if (t.Damage() > 0 && CurState() != ePawnState::STATE_TALK) {
    _fightTime = 0.0f;
    SetIsFightMode(true);
  }
  // A hero that is moving or on its way back to the hunt's start does not take up the attacker, as
  // a counter-attack would draw it off its way.
  if (!_isUserPawn || !zone || CurState() == ePawnState::STATE_MOVE || IsReturningToHuntStartPos()) return;
  // Only a monster, or a mate in a guild battle, is held to the hunting range. Another player who
  // attacks is noted from any distance.
  if (monster && zone->IsOutAutoHuntRange(CachedTransform()->position(), monster->CachedTransform()->position(),
                                          _attackRange))
    return;
  zone->SetupHitMePawnId(_pawnId, attackerId);
}

void PlayerPawn::Flash() {
  if (!_curUserSkillLevelData ||
      !TableManager::Skill::IsMatchSkillAbilityType(_curUserSkillLevelData.get(), eNetAbilityType::FLASH))
    return;
  engine::NavMeshAgent* agent = Agent();
  // The agent is off while the transform is moved, since an active one keeps its own place and
  // would work against the jump. Switched on again, it starts from the new place, which has been
  // sampled beforehand.
  if (agent) agent->SetEnabled(false);
  // Stays set until Animator_SkillExit clears it.
  _isUseFlashMotion = true;
  CachedTransform()->SetPosition(Extensions::ToSamplePosition(_castSkillEndPos));
  if (agent) agent->SetEnabled(true);
  if (IsLeader()) ForceRefreshFormation();
}

void PlayerPawn::ShowSkillRangeIndicator(const std::string& animName) {
  DataManager* dm = DataManager::inst();
  const bool arena = dm && dm->IsCurArenaWorld();
  // Other players' heroes show their range only in the arena and in field zones; elsewhere only
  // the own hero's is drawn.
  if (!_isUserPawn && !arena && !(dm && dm->curMapAreaType() == eNetAreaType::ZONE_FIELD)) return;
  SkillLevelRow level = _curUserSkillLevelData;
  if (!level) return;
  // A skill without a pattern of its own may link to an area skill. That skill's row at the same
  // level then gives the shape; without a link or a row there is nothing to draw.
  if (level->TARGET_PATTERN_TYPE == eNetSkillTargetPatternType{}) {
    int64_t link = 0;
    if (!TableManager::Skill::TryGetAreaSkillLinkIndex(*level, link)) return;
    level = detail::Row(TableManager::skillLevelTable(), cSkillLevelTable::Key(link, level->SKILL_LEVEL_INDEX));
    if (!level) return;
  }
  if (TableManager::Skill::IsMatchSkillAbilityType(level.get(), eNetAbilityType::DASH_PASS) || !Model()) return;
  const auto* clip = GetAnimationClip(animName);
  if (!clip || clip->events.empty()) return;
  // The first hit or throw event of the clip marks when the skill lands. A clip whose events
  // include neither leaves the delay at 0.
  float delay = 0.0f;
  for (const auto& e : clip->events)
    if (e.functionName == "TargetHit" || e.functionName == "ThrowProjectile") {
      delay = e.time;
      break;
    }
  engine::Animator* animator = Animator();
  const float speed = animator ? animator->speed() : 1.0f;
  // Event times are those of the clip at normal speed. An event at 0.6 s with the animator at
  // speed 2 comes after 0.3 s; a stopped animator leaves the time as it is and avoids a division
  // by zero.
  if (speed > 0.0f) delay /= speed;
  eTeamTags team = _isUserPawn ? eTeamTags::BlueTeam : eTeamTags::RedTeam;
  IPawnZoneWorld* zone = PawnServices::CurZoneWorld();
  if (!zone) return;
  // In the arena the side decides the colour, so another hero on side 1 is shown as blue like the
  // own ones.
  if (!_isUserPawn && arena && zone->ArenaTeamSideType(_pawnId) == 1) team = eTeamTags::BlueTeam;
  zone->ShowSkillIndicator(_pawnId, CachedTransform(), _skillUsePos, level, delay, team);
}

}  // namespace VORN
