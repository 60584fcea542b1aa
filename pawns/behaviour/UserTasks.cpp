/*
 * Decides what the user's own heroes do on each behaviour-tree update: idle, hunt, hold a spot,
 * follow a leader, fight, cast, change stance, die and revive. The search steps store a target and
 * a destination on the hero, the range steps test that target, and the casting steps send the
 * request to the server. Hero, zone, data manager and the hero's data record are the shared state,
 * and the first three are looked up afresh on each update. A step that moves the hero to another
 * state mostly returns Failure, which ends the current branch for a plain sequence.
 */
#include "pawns/behaviour/UserTasks.h"

#include <cmath>

#include "engine/Animator.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/behavior/BehaviorTree.h"
#include "engine/behavior/TaskRegistration.h"
#include "engine/math/Quaternion.h"
#include "framework/MyDebug.h"
#include "pawns/core/PawnServices.h"
#include "pawns/kinds/GadgetPawn.h"
#include "pawns/kinds/PlayerPawn.h"
#include "pawns/model/PawnModel.h"
#include "shell/Consts.h"
#include "shell/Extensions.h"
#include "state/DataManager.h"
#include "state/cOptionData.h"
#include "state/cSkillData.h"
#include "state/cUserPawnData.h"
#include "state/models/cBaronData.h"
#include "state/models/cPartyData.h"
#include "state/models/cQuestData.h"
#include "state/models/cQuestDatas.h"
#include "tables/TableManager.h"
#include "tables/TableQueries.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cSkillAbilityTable.h"
#include "tables/gen/cSkillAbilityValueTable.h"
#include "tables/gen/cSkillBasicTable.h"
#include "tables/gen/cSkillLevelTable.h"

namespace VORN {

namespace {

using S = TaskStatus;

// The data manager and the zone can both be absent, so the helpers below test for null and answer
// false or a default instead of failing.
DataManager* DM() { return DataManager::inst(); }
IPawnZoneWorld* Zone() { return PawnServices::CurZoneWorld(); }
bool AutoHunting() { return DM() && DM()->UserAutoHunting().Value(); }
bool IsLeaderPawnId(const PlayerPawn* p) { return DM() && DM()->IsLeaderPawn(p->PawnId()); }
// A null pawn counts as not alive, so callers can pass a target straight in without checking it.
bool Alive(const CharacterPawn* p) { return p && !p->IsDead(); }
bool BaronHasTarget() { return DM() && DM()->BaronData().HasTarget(); }
bool HasFirstPriorityTarget() {
  IPawnZoneWorld* zone = Zone();
  return zone && zone->HasFirstPriorityTarget();
}
eTeamSelectMode SelectMode() {
  IPawnZoneWorld* zone = Zone();
  auto* mode = zone ? zone->TeamSelectModeProperty() : nullptr;
  // Without a zone or its property the mode falls back to single select, which is not a holding
  // mode.
  return mode ? mode->Value() : eTeamSelectMode::SINGLE_SELECT;
}

void PlayNone(PlayerPawn* p) { p->PlayAnimation(eCharacterAnimation::NONE, 0, 0, false); }
// The animation is requested only when it is not already playing, so calling this on every update
// does not restart it.
void PlayMove(PlayerPawn* p) {
  if (!p->IsPlayingMoveAnimation()) p->PlayAnimation(eCharacterAnimation::MOVE, 0, 0, true);
}

bool IsResurrection(const PlayerPawn::SkillLevelRow& level) {
  return TableManager::Skill::IsMatchSkillAbilityType(level.get(), eNetAbilityType::RESURRECT_RATE);
}

// Someone to raise: an own hero, or a party member for a party skill.
bool AnyoneToRaise(const PlayerPawn::SkillRow& skill) {
  DataManager* dm = DM();
  if (!dm) return false;
  // An own dead hero is enough whatever the skill is, even a null one; the party is looked at only
  // for a skill aimed at the party.
  return dm->IsAnyDeadMyPawn() ||
         (skill && skill->SKILL_USE_TARGET_TYPE == eNetSkillUseTargetType::PARTY && dm->IsAnyDeadPartyPawn());
}

// Which targets a skill may have without an attack target at hand.
bool PassesUseTest(PlayerPawn* hero, const PlayerPawn::SkillRow& row) {
  if (!row) return false;
  using T = eNetSkillUseTargetType;
  // Skills aimed at the caster or at allies need no enemy. Other types need either a current
  // target that may be attacked or some attacking target in the zone.
  switch (row->SKILL_USE_TARGET_TYPE) {
    case T::SELF:
    case T::TEAM:
    case T::PARTY:
    case T::ALLY_ALL: return true;
    default: break;
  }
  CharacterPawn* target = hero->InteractionTarget();
  if (target && DM() && DM()->IsTargetAttackPossible(target->PawnId(), false)) return true;
  IPawnZoneWorld* zone = Zone();
  return zone && zone->HasAttackingTarget();
}

bool CanUseSkillNow(PlayerPawn* hero, cUserPawnData* record) {
  // The reserved skill is tried first. If it is not available or fails the use test, the hero's
  // current skill still gets its chance below.
  if (record && record->HasReservationUseSkill()) {
    std::shared_ptr<cSkillData> skill;
    if (record->TryGetAvailableSkill(skill) && skill && PassesUseTest(hero, skill->SkillBasicTableRecord())) return true;
  }
  return hero->HasCurUseSkill() && PassesUseTest(hero, hero->CurUseSkillData());
}

// The leader hunting for a quest's gather objective takes one of the three
// nearest gadgets of its index and heads for it.
bool PickQuestGadget(PlayerPawn* hero, cUserPawnData* record) {
  DataManager* dm = DM();
  if (!dm || !record || !record->IsLeader()) return false;
  const auto& quest = dm->QuestDatas().TargetQuestData;
  eQuestDoningTargetType type = eQuestDoningTargetType::NONE;
  int64_t gadgetIndex = 0;
  // The call fills in both the type and the index; an index of zero is treated as no objective
  // even when the call succeeds.
  if (!quest || !quest->GetDoingTarget(type, gadgetIndex, true) || gadgetIndex == 0) return false;
  IPawnZoneWorld* zone = Zone();
  GadgetPawn* gadget = zone ? zone->RandomFindNearByGadgetPawn(hero->Agent(), gadgetIndex, 3) : nullptr;
  if (!gadget) return false;
  // The hero is touched only after every check has passed, so a false result leaves its gadget and
  // destination as they were.
  hero->SetInteractionGadget(gadget);
  hero->SetDestination(Extensions::ToSamplePosition(gadget->CachedTransform()->position()), false);
  return true;
}

void StandIdle(PlayerPawn* hero) {
  // Targets are cleared on every call, but the animation and the rotation time are set only when
  // the hero is not idling yet.
  hero->ClearInteractionTargets();
  if (!hero->IsPlayingIdleAnimation()) {
    PlayNone(hero);
    hero->SetupRandomIdleRotationTime();
  }
}

// Out of range: what the holding modes and the leader's formation make of it.
S OutOfRange(PlayerPawn* hero) {
  if (hero->GiveUpUnreachableTarget()) return S::Failure;
  if (!AutoHunting()) return S::Failure;
  if (!HasFirstPriorityTarget()) {
    const eTeamSelectMode mode = SelectMode();
    // A hero holding its own spot gives up a target it cannot reach instead of chasing it.
    if (mode == eTeamSelectMode::SINGLE_SELECT_HOLDING) {
      hero->ClearAllBattleData();
      return S::Failure;
    }
    if (mode == eTeamSelectMode::ALL_SELECT_HOLDING) {
      // When the whole team holds, a target shared by the team is kept and only a private one is
      // dropped.
      if (!hero->IsCurTargetTeamTarget()) hero->ClearAllBattleData();
      return S::Failure;
    }
  }
  if (IsLeaderPawnId(hero)) hero->ForceRefreshFormation();
  return S::Failure;
}

}  // namespace

// With auto hunting on, the state is left unchanged so the hero can go on to another target;
// otherwise it returns to idle. The skill in use is not removed here.
void User_Behavior_IsSkillAvailiableTargetState::ClearInteractionTarget(PlayerPawn* hero) {
  hero->ClearInteractionTargets();
  hero->SetDestinationTarget(nullptr);
  if (!AutoHunting()) hero->SetState(ePawnState::STATE_IDLE);
}

// The order of the checks is their priority: player input, the walk back to the hunt start, auto
// move, forced idling, a usable skill, then hunting or counter-attack. Success means the hero
// really stays idle; Failure means something else takes over.
TaskStatus User_Behavior_Idle::OnUpdate() {
  PlayerPawn* hero = _playerPawn.Get();
  if (!hero) return S::Success;
  IPawnZoneWorld* zone = Zone();
  if (IsLeaderPawnId(hero) && hero->IsInputMoving()) {
    hero->SetState(ePawnState::STATE_MOVE);
    return S::Failure;
  }
  if (hero->IsReturningToHuntStartPos() || (zone && zone->IsReturnHuntStartPos(hero))) {
    hero->SetState(ePawnState::STATE_MOVE);
    return S::Failure;
  }
  // The auto-move call runs for the leader alone, because the left side is tested first. It is an
  // action as well as a test, so the order of the operands matters.
  if (hero->IsLeader() && PawnServices::World().SetLastAutoMove()) return S::Failure;
  // Without its stance's controller the hero is held idle every frame,
  // which clears the tree lock: choosing battle would send a casting notice
  // each frame that no attack ever answers.
  if ((zone && zone->IsUserFollowerGether()) || hero->IsNotStanceController()) {
    StandIdle(hero);
    return S::Success;
  }
  if (CanUseSkillNow(hero, _userPawnData.get())) {
    hero->SetState(ePawnState::STATE_BATTLE);
    return S::Failure;
  }
  if (AutoHunting()) {
    // A quest gadget is preferred to fighting: battle is considered only when no gadget could be
    // picked.
    if (PickQuestGadget(hero, _userPawnData.get())) {
      hero->SetState(ePawnState::STATE_GATHER);
      return S::Failure;
    }
    if (zone && zone->HasAttackingTarget()) {
      hero->SetState(ePawnState::STATE_BATTLE);
      return S::Failure;
    }
  } else if (DM() &&
             DM()->OptionData().CheckHaveOptionSetting(eOptionCategory::AUTO_MANUAL,
                                                       eOptionAutoManual::MANUALBATTLE_AUTO_COUNTERATTACK_ON) &&
             zone && zone->HasHitMeTargetPawn()) {
    // With auto hunting off, the hero enters battle on its own only if the counter-attack option
    // is set and the zone knows of a pawn that hit it.
    hero->SetState(ePawnState::STATE_BATTLE);
    return S::Failure;
  }
  StandIdle(hero);
  return S::Success;
}

// Success means the hero carries on as it is; Failure means it was just sent into battle. A city,
// a moving leader, the walk back to the start or an auto-move trigger each hold the switch back.
TaskStatus User_Behavior_CheckAutoHunting::OnUpdate() {
  PlayerPawn* hero = _playerPawn.Get();
  if (!hero) return S::Success;
  IPawnZoneWorld* zone = Zone();
  auto* moving = zone ? zone->IsMyLeaderPawnMovingProperty() : nullptr;
  if ((DM() && DM()->IsCurZoneCity()) || !AutoHunting() || (moving && moving->Value()) ||
      (zone && zone->IsReturnHuntStartPos(hero)) || PawnServices::World().IsAutoMoveTrigger())
    return S::Success;
  hero->SetState(ePawnState::STATE_BATTLE);
  return S::Failure;
}

TaskStatus User_Behavior_SearchHuntRange::OnUpdate() {
  PlayerPawn* hero = _playerPawn.Get();
  IPawnZoneWorld* zone = Zone();
  if (!hero || !zone || !IsLeaderPawnId(hero) || !DM()) return S::Failure;
  const engine::Vector3 start = zone->AutoHuntRangeStartPosition();
  const float limit = DM()->OptionData().AutoHuntLimitDistance();
  // A start position of practically zero length means none has been set, and a limit of zero
  // switches the range check off.
  if (start.sqrMagnitude() < 1e-10f || limit == 0.0f) return S::Failure;
  const float d = engine::Vector3::Distance(start, hero->CachedTransform()->position());
  if (zone->IsReturnStartPos() && d < 0.1f) {
    zone->SetIsReturnStartPos(false);
    return S::Failure;
  }
  if (zone->IsReturnStartPos()) return S::Success;
  if (!(d > limit)) return S::Failure;
  // Destination and flag are set once, on the update that crosses the limit; later updates answer
  // from the flag above. Targets are cleared so that the hero does not turn back to fight.
  hero->SetDestination(start, false);
  hero->ClearInteractionTargets();
  zone->SetIsReturnStartPos(true);
  return S::Success;
}

TaskStatus User_Behavior_HoldingAutoHunt::OnUpdate() {
  PlayerPawn* hero = _playerPawn.Get();
  // Holding matters only while there is nothing to fight: a first-priority target or a living
  // current target ends it.
  if (!hero || !AutoHunting() || HasFirstPriorityTarget() || Alive(hero->InteractionTarget())) return S::Failure;
  engine::Vector3 destination;
  const eTeamSelectMode mode = SelectMode();
  const bool leaderHolds = mode == eTeamSelectMode::ALL_SELECT_HOLDING && hero->IsLeader();
  if (leaderHolds || mode == eTeamSelectMode::SINGLE_SELECT_HOLDING) {
    // The holding spot is captured lazily: a vector of almost zero length means unset, so the
    // position is saved on first use and reused afterwards.
    if (hero->HoldingHuntStartPos().sqrMagnitude() < 1e-10f) hero->SaveHoldingPosition();
    destination = hero->HoldingHuntStartPos();
  } else if (mode == eTeamSelectMode::ALL_SELECT_HOLDING) {
    // When the whole team holds, followers go to their formation place and only the leader goes to
    // its saved spot.
    destination = hero->GetDestinationFromFormation();
  } else {
    return S::Failure;
  }
  // Being within 0.2 counts as standing on the spot; the Failure lets the tree try something else
  // instead of making tiny corrections.
  if (engine::Vector3::Distance(hero->CachedTransform()->position(), destination) <= 0.2f) return S::Failure;
  PlayMove(hero);
  hero->SetDestination(destination, false);
  // The direction depends on the destination set just before, and the move uses that direction, so
  // these calls must keep their order.
  hero->RefreshMoveDirection();
  hero->SetMove(false);
  hero->OnValueChange_Position();
  return S::Success;
}

// Success needs a living target, which becomes both the interaction target and the destination.
// The transform is handed over rather than a position. Without one, target data and skill are
// dropped and the hero goes idle.
TaskStatus User_Behavior_AttackTargetSearch::OnUpdate() {
  PlayerPawn* hero = _playerPawn.Get();
  if (!hero) return S::Failure;
  IPawnZoneWorld* zone = Zone();
  CharacterPawn* target = zone ? zone->TryGetTarget(hero, hero->CurUseSkillData(), hero->CurUseSkillLevelData()) : nullptr;
  if (Alive(target)) {
    hero->SetInteractionTarget(target);
    hero->SetDestination(target->CachedTransform());
    return S::Success;
  }
  hero->RemoveTargetData();
  hero->RemoveUseSkill();
  PlayNone(hero);
  hero->SetState(ePawnState::STATE_IDLE);
  return S::Failure;
}

TaskStatus User_Behavior_SkillTargetSearch::OnUpdate() {
  PlayerPawn* hero = _playerPawn.Get();
  if (!hero) return S::Failure;
  IPawnZoneWorld* zone = Zone();
  CharacterPawn* target = zone ? zone->TryGetTarget(hero, hero->CurUseSkillData(), hero->CurUseSkillLevelData()) : nullptr;
  // Unlike the basic attack search, this takes a target without asking whether it is alive, which
  // leaves room for raising the dead.
  if (target) {
    hero->SetInteractionTarget(target);
    hero->SetDestination(target->CachedTransform());
    return S::Success;
  }
  const auto& level = hero->CurUseSkillLevelData();
  if (!IsResurrection(level)) {
    // A skill with a use distance cannot go ahead without a target and is dropped. With a distance
    // of zero, or no level row, the step still succeeds.
    if (level && level->SKILL_USE_DISTANCE != 0.0f) {
      hero->RemoveUseSkill();
      PlayNone(hero);
      hero->SetState(ePawnState::STATE_IDLE);
      return S::Failure;
    }
    return S::Success;
  }
  if (AnyoneToRaise(hero->CurUseSkillData())) return S::Success;
  // With nobody to raise, the skill is removed but the state is left alone.
  hero->RemoveUseSkill();
  return S::Failure;
}

// Besides testing, this ends the fight when the target is gone: attack count, target data and
// skill are reset before the state is chosen.
TaskStatus User_Behavior_IsTargetAlive::OnUpdate() {
  PlayerPawn* hero = _playerPawn.Get();
  if (!hero) return S::Failure;
  if (Alive(hero->InteractionTarget())) return S::Success;
  hero->InitAttackCount();
  hero->RemoveTargetData();
  hero->RemoveUseSkill();
  PlayNone(hero);
  if (hero->IsReturningToHuntStartPos()) {
    hero->SetState(ePawnState::STATE_MOVE);
  } else if (!AutoHunting() && !BaronHasTarget()) {
    hero->SetState(ePawnState::STATE_IDLE);
  }
  return S::Failure;
}

TaskStatus User_Behavior_IsSkillAvailiableTargetState::OnUpdate() {
  PlayerPawn* hero = _playerPawn.Get();
  if (!hero) return S::Failure;
  if (!IsResurrection(hero->CurUseSkillLevelData())) {
    CharacterPawn* target = hero->InteractionTarget();
    // Only a dead target fails the test. Having no target at all passes, since some skills work
    // without one.
    if (target && target->IsDead()) {
      User_Behavior_IsSkillAvailiableTargetState::ClearInteractionTarget(hero);
      return S::Failure;
    }
    return S::Success;
  }
  if (AnyoneToRaise(hero->CurUseSkillData())) return S::Success;
  // This differs from the helper above: the hero goes idle even during auto hunting, and the skill
  // is removed as well.
  hero->ClearInteractionTargets();
  hero->SetDestinationTarget(nullptr);
  hero->SetState(ePawnState::STATE_IDLE);
  hero->RemoveUseSkill();
  return S::Failure;
}

TaskStatus User_Behavior_IsAttackableDistance::OnUpdate() {
  PlayerPawn* hero = _playerPawn.Get();
  if (!hero) return S::Failure;
  CharacterPawn* target = hero->InteractionTarget();
  if (!target) return S::Failure;
  // One of the user's own pawns must not be attacked, so such a target wipes the battle data.
  if (DM() && DM()->IsUserPawn(target->PawnId())) {
    hero->ClearAllBattleData();
    return S::Failure;
  }
  engine::Animator* animator = hero->Animator();
  // An attack already under way passes without measuring the distance, so a target stepping back
  // does not interrupt it.
  if (animator && animator->GetBool(Consts::ANIM_PARAM_HASH_ATTACK)) {
    if (AutoHunting() && IsLeaderPawnId(hero)) hero->ForceRefreshFormation();
    return S::Success;
  }
  const float range = hero->AttackRange();
  // The hero's own collision circle widens the reach: a range of 2 with a circle of 0.5 is tested
  // as 2.5.
  if (hero->IsAttackable(target, range + hero->GetCollisionCircle(), range > 1.0f, false)) return S::Success;
  return OutOfRange(hero);
}

TaskStatus User_Behaivor_IsSkillAvailiableDistance::OnUpdate() {
  PlayerPawn* hero = _playerPawn.Get();
  if (!hero) return S::Failure;
  // A skill animation already playing passes at once, so the range is not judged again in the
  // middle of a cast.
  if (hero->IsPlayingSkillAnimation()) return S::Success;
  const auto& level = hero->CurUseSkillLevelData();
  const auto& skill = hero->CurUseSkillData();
  const float distance = level ? level->SKILL_USE_DISTANCE : 0.0f;
  const bool flash = TableManager::Skill::IsMatchSkillAbilityType(level.get(), eNetAbilityType::FLASH);
  // A missing level row gives a distance of zero, and zero means no range limit. Skills aimed at
  // the caster pass for the same reason: there is nothing to walk to.
  if (distance == 0.0f || (skill && skill->SKILL_USE_TARGET_TYPE == eNetSkillUseTargetType::SELF)) return S::Success;
  if (hero->IsAttackable(hero->InteractionTarget(), distance + hero->GetCollisionCircle(), distance <= 1.0f, flash))
    return S::Success;
  return OutOfRange(hero);
}

TaskStatus User_Behavior_IsFollowerDistanceLimitInner::OnUpdate() {
  PlayerPawn* hero = _playerPawn.Get();
  IPawnZoneWorld* zone = Zone();
  if (!hero || !zone || (!AutoHunting() && !BaronHasTarget())) return S::Failure;
  // Both conditions must hold: the hero is within the follow limit and the team has not been told
  // to gather.
  return !zone->IsMyFollowPawnDistanceLimitOver(hero->CachedTransform()->position()) && !zone->IsUserFollowerGether()
             ? S::Success
             : S::Failure;
}

TaskStatus User_Behavior_IsFollowerDistanceLimitOver::OnUpdate() {
  PlayerPawn* hero = _playerPawn.Get();
  IPawnZoneWorld* zone = Zone();
  if (!hero || !zone || !DM()) return S::Failure;
  // The leader, a hero with a team target and a party on a non-default hunt type are exempt. These
  // exits do not touch the force-gathering flag.
  if (DM()->PartyData().IsNotDefaultAutoHuntType() || (_userPawnData && _userPawnData->IsLeader()) ||
      zone->HasTeamTarget(hero->PawnId()))
    return S::Failure;
  if (zone->IsMyFollowPawnDistanceLimitOver(hero->CachedTransform()->position()) && !Alive(hero->InteractionTarget())) {
    hero->ForceRefreshFormation();
    return S::Success;
  }
  // Reached when the hero is close enough or still has a living target; either way forced
  // gathering ends here.
  hero->SetIsForceGathering(false);
  return S::Failure;
}

TaskStatus User_Behavior_IsPartyLeaderDistanceLimitOver::OnUpdate() {
  PlayerPawn* hero = _playerPawn.Get();
  IPawnZoneWorld* zone = Zone();
  if (!hero || !zone || !DM()) return S::Failure;
  cPartyData& party = DM()->PartyData();
  // A living target outweighs the distance, so the hero finishes its fight before following the
  // party leader.
  return party.HasParty() && zone->IsPartyLeaderDistanceLimitOver(hero->CachedTransform()->position()) &&
                 !Alive(hero->InteractionTarget()) &&
                 (party.IsPartyLeaderTargetAutoHunt() || party.IsPartyLeaderAreaAutoHunt())
             ? S::Success
             : S::Failure;
}

TaskStatus User_Behavior_IsFollowerGather::OnUpdate() {
  IPawnZoneWorld* zone = Zone();
  return zone && zone->IsUserFollowerGether() ? S::Success : S::Failure;
}

TaskStatus User_Behavior_IsInputMoving::OnUpdate() {
  PlayerPawn* hero = _playerPawn.Get();
  return hero && hero->IsInputMoving() ? S::Success : S::Failure;
}

// Starts the move animation before anything else is decided, then either breaks off into battle,
// stops in idle or takes one movement step.
TaskStatus User_Behavior_Move::OnUpdate() {
  PlayerPawn* hero = _playerPawn.Get();
  if (!hero) return S::Success;
  PlayMove(hero);
  cUserPawnData* record = _userPawnData.get();
  if (!record) {
    // Kept as the game has it: logged, and the move counts as done.
    MyDebug::LogError("User_Behavior_Move.OnUpdate : _userPawnData == null");
    return S::Success;
  }
  IPawnZoneWorld* zone = Zone();
  PlayerPawn* leader = zone && DM() ? zone->UserPawn(DM()->LeaderSlotIndex()) : nullptr;
  // Walking is broken off for battle only if a skill is ready, the zone has an attacking target
  // and the player is not steering the leader. Followers may do so only in single select; in the
  // other modes they keep moving with the team.
  if (record->CurPawnState() == ePawnState::STATE_MOVE &&
      (record->HasReservationUseSkill() || hero->HasCurUseSkill()) && zone && zone->HasAttackingTarget() &&
      !(leader && leader->IsInputMoving()) &&
      (IsLeaderPawnId(hero) || SelectMode() == eTeamSelectMode::SINGLE_SELECT)) {
    hero->SetState(ePawnState::STATE_BATTLE);
    return S::Failure;
  }
  if (!zone || zone->IsNotMovePawns()) {
    hero->SetState(ePawnState::STATE_IDLE);
    return S::Failure;
  }
  hero->SetMove(false);
  hero->OnValueChange_Position();
  return S::Success;
}

TaskStatus User_Behavior_RefreshFormation::OnUpdate() {
  if (PlayerPawn* hero = _playerPawn.Get()) hero->RefreshPawnFormation();
  return S::Success;
}

TaskStatus User_Behavior_SetDestinationToFormation::OnUpdate() {
  if (PlayerPawn* hero = _playerPawn.Get()) hero->SetDestinationToFormation(false);
  return S::Success;
}

TaskStatus User_Behavior_SetDestinationToPartyLeader::OnUpdate() {
  PlayerPawn* hero = _playerPawn.Get();
  ModelPawnRef leader;
  // All checks come before the destination is changed, so a missing party leader leaves the old
  // one in place.
  if (!hero || !DM() || !DM()->PartyData().TryGetPartyLeaderPawn(leader) || !leader) return S::Failure;
  hero->SetDestination(leader->CachedTransform());
  return S::Success;
}

TaskStatus User_Behavior_ApplyBasicAttackSkillIndex::OnUpdate() {
  if (PlayerPawn* hero = _playerPawn.Get()) hero->ApplyBasicAttackSkillIndex();
  return S::Success;
}

TaskStatus User_Behavior_HasReservationSkill::OnUpdate() {
  PlayerPawn* hero = _playerPawn.Get();
  if (!hero) return S::Failure;
  // A non-basic skill already set up on the hero is kept; a reserved one is looked up only after
  // that, so it cannot replace a cast in progress.
  if (hero->CastSkillIndex() != 0 && hero->CurUseSkillData() && !hero->IsCurSkillIsBasicAttack()) return S::Success;
  std::shared_ptr<cSkillData> skill;
  if (_userPawnData && _userPawnData->TryGetAvailableSkill(skill) && skill) {
    // Success by this path also changes the hero, because the reserved skill is applied as the one
    // in use.
    hero->ApplyUseSkill(*skill);
    return S::Success;
  }
  return S::Failure;
}

TaskStatus User_Behavior_CheckAttackable::OnUpdate() {
  PlayerPawn* hero = _playerPawn.Get();
  if (!hero || !hero->IsCancelBattleState()) return S::Success;
  // The cancel request works once: the flag is cleared first, then target and skill are dropped,
  // so the next update passes again.
  hero->SetIsCancelBattleState(false);
  hero->RemoveTargetData();
  hero->RemoveUseSkill();
  hero->SetState(ePawnState::STATE_IDLE);
  return S::Failure;
}

TaskStatus User_Behavior_IsNextAttackPossible::OnUpdate() {
  PlayerPawn* hero = _playerPawn.Get();
  if (!hero) return S::Failure;
  if (hero->IsNextAttackPossible()) return S::Success;
  // While the next attack has to wait, the hero is put back to rest instead of being left in its
  // last pose.
  PlayNone(hero);
  return S::Failure;
}

TaskStatus User_Behavior_Attack::OnUpdate() {
  if (PlayerPawn* hero = _playerPawn.Get()) {
    PlayNone(hero);
    // This only sends the cast request; no attack animation is started here.
    hero->SendPkt_CastingCurUseSkill();
  }
  return S::Success;
}

TaskStatus User_Behaivor_Skill::OnUpdate() {
  PlayerPawn* hero = _playerPawn.Get();
  if (!hero) return S::Success;
  PlayNone(hero);
  engine::Transform* tm = hero->CachedTransform();
  const engine::Vector3 position = tm->position();
  // The cast starts and ends at the hero's own position unless one of the branches below moves the
  // end point.
  engine::Vector3 end = position;
  if (CharacterPawn* target = hero->InteractionTarget()) {
    const auto& level = hero->CurUseSkillLevelData();
    const auto& skill = hero->CurUseSkillData();
    if (!level) {
      // Without a level row no packet is sent: the hero goes idle, yet the step reports Success.
      hero->SetState(ePawnState::STATE_IDLE);
      return S::Success;
    }
    std::shared_ptr<tbl::cSkillAbilityTable_Record> ability;
    // Only the first ability value of the level decides the end point.
    if (TableManager::Skill::TryGetAbilityTableFromAbilityValueIndex(level->SKILL_ABILITYVALUE_INDEX_01, ability) &&
        ability) {
      auto value = detail::Row(TableManager::skillAbilityValueTable(), level->SKILL_ABILITYVALUE_INDEX_01);
      if (ability->ABILITY_TYPE == eNetAbilityType::FLASH) {
        if (value) {
          if (skill && skill->SKILL_USE_TARGET_TYPE == eNetSkillUseTargetType::SELF) {
            // A dash on oneself goes straight ahead by the full dash length, whatever the target's
            // position.
            end = Extensions::ToSamplePosition(position + tm->forward() * value->ABILITY_TYPE_VALUE_01);
          } else {
            // The gap is the distance to keep from the target's centre. A table value of 0 is read
            // as 1, so with a collision circle of 0.5 the gap is 1.5.
            const float gap = (value->ABILITY_TYPE_VALUE_02 == 0.0f ? 1.0f : value->ABILITY_TYPE_VALUE_02) +
                              target->CollisionCircle();
            const float dash = value->ABILITY_TYPE_VALUE_01;
            const engine::Vector3 to = target->CachedTransform()->position();
            const float d = engine::Vector3::Distance(position, to);
            // With a gap of 1.5 and a dash of 5, a target at distance 10 gives the full 5, one at
            // 4 gives 2.5 so the hero stops at the gap, and one at 1 gives 0.
            const float move = d > gap + dash ? dash : d > gap ? d - gap : 0.0f;
            // Two pawns on the same point have no direction between them; the zero vector avoids
            // dividing by zero.
            const engine::Vector3 dir = d < 0.00001f ? engine::Vector3::zero() : (to - position) / d;
            end = Extensions::ToSamplePosition(position + dir * move);
          }
        }
      } else if (skill && skill->TARGET_OBJECT_TYPE != eNetSkillTargetObjectType::MY) {
        end = target->CachedTransform()->position();
      }
    }
  }
  hero->InitAttackCount();
  hero->SendPkt_CastingSkill(hero->CastSkillIndex(), hero->CurUseSkillLv(), position, end);
  return S::Success;
}

TaskStatus User_Behavior_RemoveUseSkillData::OnUpdate() {
  if (PlayerPawn* hero = _playerPawn.Get()) hero->RemoveUseSkill();
  return S::Success;
}

TaskStatus User_Behavior_IsStanceChanging::OnUpdate() {
  PlayerPawn* hero = _playerPawn.Get();
  return hero && hero->IsWaitForStanceChange() ? S::Success : S::Failure;
}

TaskStatus User_Behavior_WaitForStanceChange::OnUpdate() {
  PlayerPawn* hero = _playerPawn.Get();
  // Running keeps the tree on this step until the change is over. A missing hero yields Success,
  // so the tree cannot get stuck here.
  return hero && hero->IsWaitForStanceChange() ? S::Running : S::Success;
}

TaskStatus User_Behavior_PlayAnimation::OnUpdate() {
  if (PlayerPawn* hero = _playerPawn.Get()) hero->PlayAnimation(_animationType, 0, 0, false);
  return S::Success;
}

TaskStatus User_Behavior_PlayDeadAnimation::OnUpdate() {
  PlayerPawn* hero = _playerPawn.Get();
  if (!hero) return S::Success;
  // A dying leader first passes the lead to another hero, if there is one; an index of zero means
  // there is none and nothing is sent.
  if (_userPawnData && _userPawnData->IsLeader() && DM())
    if (const uint64_t next = DM()->GetUserArrivePawnIndex(); next != 0) DM()->SendPkt_ChangeLeader(next, true);
  hero->PlayAnimation(eCharacterAnimation::DEAD, 0, 0, false);
  return S::Success;
}

TaskStatus User_Behavior_Dead::OnUpdate() {
  PlayerPawn* hero = _playerPawn.Get();
  if (!hero) return S::Success;
  // The tree is switched off before the zone removes the pawn, and the hero is not used after that
  // call.
  if (engine::behavior::BehaviorTree* tree = hero->BehaviorTree()) tree->DisableBehavior();
  if (IPawnZoneWorld* zone = Zone()) zone->DisappearMyPawn(hero);
  return S::Success;
}

// Returns Failure whether or not a change was made, so the result must not be read as a sign that
// the stance changed.
TaskStatus User_Behavior_SetChangeReservationStance::OnUpdate() {
  PlayerPawn* hero = _playerPawn.Get();
  if (hero && _userPawnData && _userPawnData->HasReservationStanceChange()) hero->SetChangeReservationStance();
  return S::Failure;
}

TaskStatus User_Behavior_CheckPlayReviveAnimation::OnUpdate() {
  PlayerPawn* hero = _playerPawn.Get();
  if (!hero) return S::Failure;
  // The flag starts the revive animation once. Clearing it right away keeps later updates from
  // restarting the animation, and they only report Running until it has finished.
  if (hero->IsPlayReviveAnim()) {
    hero->SetIsPlayReviveAnim(false);
    hero->PlayAnimation(eCharacterAnimation::REVIVE, 0, 0, false);
    if (PawnModel* model = hero->Model()) model->ShowRenderer();
  }
  return hero->IsPlayingReviveAnimation() ? S::Running : S::Failure;
}

// Also called from the update itself when a turn ends or is not needed, so the next turn starts
// from clean values.
void User_Behavior_LookAtTarget::OnStart() {
  _isRotationWaiting = false;
  _initRotation = _destRotation = _lerpValue = 0.0f;
}

TaskStatus User_Behavior_LookAtTarget::OnUpdate() {
  PlayerPawn* hero = _playerPawn.Get();
  if (!hero) return S::Success;
  engine::Transform* tm = hero->CachedTransform();
  // Angles are worked out only when no turn is in progress. Once it has begun, the turn keeps its
  // goal even if the target moves.
  if (!_isRotationWaiting) {
    CharacterPawn* target = hero->InteractionTarget();
    // A hero targeting itself has nothing to turn to, so no rotation starts.
    if (target && target->PawnId() != hero->PawnId()) {
      const engine::Vector3 a = tm->position(), b = target->CachedTransform()->position();
      // Converts the direction on the ground plane into a yaw in degrees, measured from the z
      // axis: a target straight along +z gives 0, along +x gives 90 and along -x gives -90.
      _destRotation = 90.0f - std::atan2(b.z - a.z, b.x - a.x) * 57.29578f;
      float init = tm->eulerAngles().y;
      // Brings the current yaw into the range from 0 up to 360: -30 becomes 330.
      init = init - 360.0f * std::floor(init / 360.0f);
      _initRotation = init;
      // A difference of 5 degrees or less is accepted as facing the target, which avoids small
      // jerks.
      if (std::fabs(_initRotation - _destRotation) > 5.0f) {
        _isRotationWaiting = true;
        _lerpValue = 0.0f;
      }
    }
    if (!_isRotationWaiting) {
      OnStart();
      return S::Success;
    }
  }
  // The progress grows by 20 per second, so a turn takes about 0.05 s whatever its angle. With
  // frames of 0.02 s it reads 0.4, 0.8 and 1.2; the third is clamped to 1 for the rotation and
  // ends the turn.
  _lerpValue += engine::Time::deltaTime() * 20.0f;
  const float t = std::min(_lerpValue, 1.0f);
  tm->SetRotation(engine::Quaternion::Lerp(engine::Quaternion::Euler(0.0f, _initRotation, 0.0f),
                                           engine::Quaternion::Euler(0.0f, _destRotation, 0.0f), t));
  if (_lerpValue < 1.0f) return S::Running;
  OnStart();
  return S::Success;
}

void RegisterUserBehaviourTasks() {
  using engine::behavior::TaskRegistry;
// Each class is registered under its own spelling, including the irregular ones, so a tree has to
// use exactly the same name. A new task class needs a line here to be registered.
#define VORN_USER_TASK(Name) TaskRegistry::Register<Name>(#Name);
  VORN_USER_TASK(User_Behavior_Idle)
  VORN_USER_TASK(User_Behavior_CheckAutoHunting)
  VORN_USER_TASK(User_Behavior_SearchHuntRange)
  VORN_USER_TASK(User_Behavior_HoldingAutoHunt)
  VORN_USER_TASK(User_Behavior_AttackTargetSearch)
  VORN_USER_TASK(User_Behavior_SkillTargetSearch)
  VORN_USER_TASK(User_Behavior_IsTargetAlive)
  VORN_USER_TASK(User_Behavior_IsSkillAvailiableTargetState)
  VORN_USER_TASK(User_Behavior_IsAttackableDistance)
  VORN_USER_TASK(User_Behaivor_IsSkillAvailiableDistance)
  VORN_USER_TASK(User_Behavior_IsFollowerDistanceLimitInner)
  VORN_USER_TASK(User_Behavior_IsFollowerDistanceLimitOver)
  VORN_USER_TASK(User_Behavior_IsPartyLeaderDistanceLimitOver)
  VORN_USER_TASK(User_Behavior_IsFollowerGather)
  VORN_USER_TASK(User_Behavior_IsInputMoving)
  VORN_USER_TASK(User_Behavior_Move)
  VORN_USER_TASK(User_Behavior_RefreshFormation)
  VORN_USER_TASK(User_Behavior_SetDestinationToFormation)
  VORN_USER_TASK(User_Behavior_SetDestinationToPartyLeader)
  VORN_USER_TASK(User_Behavior_ApplyBasicAttackSkillIndex)
  VORN_USER_TASK(User_Behavior_HasReservationSkill)
  VORN_USER_TASK(User_Behavior_CheckAttackable)
  VORN_USER_TASK(User_Behavior_IsNextAttackPossible)
  VORN_USER_TASK(User_Behavior_Attack)
  VORN_USER_TASK(User_Behaivor_Skill)
  VORN_USER_TASK(User_Behavior_RemoveUseSkillData)
  VORN_USER_TASK(User_Behavior_IsStanceChanging)
  VORN_USER_TASK(User_Behavior_WaitForStanceChange)
  VORN_USER_TASK(User_Behavior_PlayAnimation)
  VORN_USER_TASK(User_Behavior_PlayDeadAnimation)
  VORN_USER_TASK(User_Behavior_Dead)
  VORN_USER_TASK(User_Behavior_LookAtTarget)
  VORN_USER_TASK(User_Behavior_SetChangeReservationStance)
  VORN_USER_TASK(User_Behavior_CheckPlayReviveAnimation)
#undef VORN_USER_TASK
}

}  // namespace VORN
