// The monster's animation control and attack start: the parameter sets of
// each animation kind, the attack and skill derived from the cast skill,
// and the turn to the attack facing before the battle state.
#include <cmath>
#include <string>

#include "engine/Animator.h"
#include "engine/math/Random.h"
#include "pawns/core/PawnServices.h"
#include "pawns/kinds/PawnExpansion.h"
#include "pawns/kinds/PawnKinds.h"
#include "pawns/model/PawnModel.h"
#include "rx/ObservableStateMachineTrigger.h"
#include "rx/ObservableTriggers.h"
#include "runtime/Format.h"
#include "shell/Consts.h"
#include "state/DataManager.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cBossSkillTable.h"
#include "tables/gen/cMonsterBasicTable.h"
#include "tables/gen/cMonsterResourceTable.h"

namespace VORN {

namespace {

// "Attack_01" ... and "Skill_01" ...: the two-digit parameter names.
std::string NumberedParameter(const char* kind, int32_t n) {
  return runtime::Format(std::string(kind) + "_{0:00}", {n});
}

}  // namespace

MonsterPawnExpansion* MonsterPawn::GetMonsterPawnExpansion() const { return _monsterPawnExpansion.Get(); }

engine::GameObject* MonsterPawn::ModelObject() const { return Model() ? Model()->gameObject() : nullptr; }

// An overriding script replaces the base handling rather than adding to it.
void MonsterPawn::DisappearSkillCastingData(const CastingInfo& skillCastingData) {
  if (MonsterPawnExpansion* script = _monsterPawnExpansion.Get(); script && script->IsOverrideDisappear()) {
    script->Disappear(skillCastingData);
    return;
  }
  CharacterPawn::DisappearSkillCastingData(skillCastingData);
}

// Maps any finite yaw into the range from -1 up to, but not including, 359. 270 first wraps to -90
// and then comes back as 270, while 359.5 becomes -0.5 and stays there, because only values below
// -1 are lifted by 360. NaN and infinity give 0.
float MonsterPawn::WrapAttackYaw(float yaw) {
  if (!std::isfinite(yaw)) return 0.0f;
  const float shifted = yaw + 180.0f;
  float y = shifted - 360.0f * std::floor(shifted / 360.0f) - 180.0f;
  if (y < -1.0f) y += 360.0f;
  return y;
}

// Multiplies the speed the animator already has, so a base speed has to be set before this call,
// and a second call without a new base speed would apply the factor twice.
void MonsterPawn::ApplyArenaSpeed() {
  DataManager* dm = DataManager::inst();
  engine::Animator* animator = Animator();
  if (!dm || !animator || !dm->IsCurArenaWorld()) return;
  IPawnZoneWorld* zone = PawnServices::CurZoneWorld();
  const float factor = zone ? zone->ArenaPlaySpeed() : 1.0f;
  if (std::isfinite(factor)) animator->SetSpeed(animator->speed() * factor);
}

// Passes 0 for both numbers, which makes ATTACK and SKILL work out their variant from the skill
// being cast.
void MonsterPawn::PlayAnimation(eCharacterAnimation animation) {
  CharacterPawn::PlayAnimation(animation);
  PlayAnimation(animation, 0, 0);
}

// Remembers the last request and answers a repeat of it by doing nothing. The request is stored
// only once model and animator exist, so one made too early is carried out when it is asked again.
// It is stored before the switch because the derived methods may call back in here and must leave
// their own choice as the current one.
void MonsterPawn::PlayAnimation(eCharacterAnimation animType, int32_t animNumber, int32_t animValue) {
  // Asked again every frame by the trees: answered before the model is fetched.
  if (animType == _curAnimationType && animNumber == _curAnimationNumber && animValue == _curAnimationValue) return;
  PawnModel* model = Model();
  engine::Animator* animator = Animator();
  if (!model || !animator) return;
  InitAnimatorParameter();
  _curAnimationType = animType;
  _curAnimationNumber = animNumber;
  _curAnimationValue = animValue;
  using C = Consts;
  switch (animType) {
    case eCharacterAnimation::IDLE: break;
    case eCharacterAnimation::MOVE: {
      // A mesh scale of 2 gives speed 0.5 and a scale of 0.5 gives 2, so larger monsters move
      // their legs more slowly. A model with a fixed motion speed overrides this, and without a
      // resource row the speed stays 1.
      float speed = 1.0f;
      if (model->IsFixMoveMotionSpeed()) {
        speed = model->FixMoveMotionSpeed();
      } else if (auto res = detail::Row(TableManager::monsterResourceTable(), TableIndex())) {
        // A scale of 0 would give an infinite speed: it counts as 1.
        speed = res->MESH_SCALE != 0.0f && std::isfinite(res->MESH_SCALE) ? 1.0f / res->MESH_SCALE : 1.0f;
      }
      animator->SetSpeed(speed);
      ApplyArenaSpeed();
      model->SetAnimatorParameter(C::ANIM_PARAM_HASH_MOVE, true);
      break;
    }
    case eCharacterAnimation::ATTACK:
      // Number 0 means the caller named no attack. Any other number is played as given, which is
      // also what ends the recursion from PlayDerivedSkill.
      if (animNumber == 0) {
        PlayDerivedAttack();
        break;
      }
      model->SetAnimatorParameter(C::ANIM_PARAM_HASH_FIGHT, true);
      model->SetAnimatorParameter(C::ANIM_PARAM_HASH_ATTACK, true);
      model->SetAnimatorParameter(C::ANIM_PARAM_HASH_ATTACKCOUNT, animNumber);
      animator->SetSpeed(GetCalBasicAttackAnimationSpeed(animNumber));
      model->SetAnimatorParameter(NumberedParameter("Attack", animNumber), true);
      ApplyArenaSpeed();
      break;
    case eCharacterAnimation::SKILL:
      // Here animValue, not animNumber, decides whether the skill is derived: a call with a number
      // but value 0 still goes by the cast skill.
      if (animValue == 0) {
        PlayDerivedSkill();
        break;
      }
      model->SetAnimatorParameter(C::ANIM_PARAM_HASH_FIGHT, true);
      model->SetAnimatorParameter(C::ANIM_PARAM_HASH_SKILLVALUE, animValue);
      model->SetAnimatorParameter(NumberedParameter("Skill", animNumber), true);
      break;
    case eCharacterAnimation::DEAD: model->SetAnimatorParameter(C::ANIM_PARAM_HASH_DIE); break;
    case eCharacterAnimation::KNOCKBACK:
      model->SetAnimatorParameter(C::ANIM_PARAM_HASH_KNOCKBACK, true);
      model->SetAnimatorParameter(C::ANIM_PARAM_HASH_INABILITY);
      break;
    case eCharacterAnimation::STUN:
      model->SetAnimatorParameter(C::ANIM_PARAM_HASH_STUN, true);
      model->SetAnimatorParameter(C::ANIM_PARAM_HASH_INABILITY);
      break;
    default:
      // NONE ends up here as well, so returning to NONE after an attack or skill also releases the
      // script's rotation lock, unless the script keeps it fixed.
      if (MonsterPawnExpansion* script = _monsterPawnExpansion.Get(); script && !script->IsFixLockRotation())
        script->SetIsLockRotation(false);
      break;
  }
}

// Uses model and animator unchecked, relying on PlayAnimation having tested both before calling.
// The cast skill is matched against the monster's skill slots, and the matching slot number
// becomes the attack number.
void MonsterPawn::PlayDerivedAttack() {
  using C = Consts;
  PawnModel* model = Model();
  engine::Animator* animator = Animator();
  auto record = detail::Row(TableManager::monsterBasicTable(), TableIndex());
  // Without a table row no attack can be chosen: the hit is delivered at once and the pawn goes to
  // IDLE, which also replaces ATTACK as the remembered request.
  if (!record) {
    TargetHit(0);
    PlayAnimation(eCharacterAnimation::IDLE, 0, 0);
    ApplyArenaSpeed();
    return;
  }
  const int64_t skill = CastSkillIndex();
  // With STANCE_INDEX 0 only slots 1 and 2 are tried, and the ATTACK and ATTACKCOUNT parameters
  // are left alone. A skill in neither slot still sets FIGHT. Other stances try three slots and
  // set nothing when none matches.
  if (record->STANCE_INDEX == 0) {
    model->SetAnimatorParameter(C::ANIM_PARAM_HASH_FIGHT, true);
    for (int32_t n : {1, 2}) {
      if (skill != (n == 1 ? record->SKILL_INDEX_01 : record->SKILL_INDEX_02)) continue;
      animator->SetSpeed(GetCalBasicAttackAnimationSpeed(n));
      model->SetAnimatorParameter(NumberedParameter("Attack", n), true);
      break;
    }
    ApplyArenaSpeed();
    return;
  }
  // The first matching slot wins when two slots hold the same skill.
  const int32_t n = skill == record->SKILL_INDEX_01   ? 1
                    : skill == record->SKILL_INDEX_02 ? 2
                    : skill == record->SKILL_INDEX_03 ? 3
                                                      : 0;
  if (n == 0) return;
  model->SetAnimatorParameter(C::ANIM_PARAM_HASH_FIGHT, true);
  model->SetAnimatorParameter(C::ANIM_PARAM_HASH_ATTACK, true);
  model->SetAnimatorParameter(C::ANIM_PARAM_HASH_ATTACKCOUNT, n);
  animator->SetSpeed(GetCalBasicAttackAnimationSpeed(n));
  model->SetAnimatorParameter(NumberedParameter("Attack", n), true);
  ApplyArenaSpeed();
}

// Slots 1 and 2 are played as attacks 1 and 2, so skill numbering starts at slot 3, which becomes
// Skill_01. Like PlayDerivedAttack, it relies on PlayAnimation having checked the model.
void MonsterPawn::PlayDerivedSkill() {
  auto record = detail::Row(TableManager::monsterBasicTable(), TableIndex());
  if (!record) return;
  const int64_t skill = CastSkillIndex();
  if (skill == record->SKILL_INDEX_01) {
    PlayAnimation(eCharacterAnimation::ATTACK, 1, 0);
    return;
  }
  if (skill == record->SKILL_INDEX_02) {
    PlayAnimation(eCharacterAnimation::ATTACK, 2, 0);
    return;
  }
  int32_t n = skill == record->SKILL_INDEX_03 ? 1 : 0;
  if (auto boss = detail::Row(TableManager::bossSkillTable(), TableIndex())) {
    // The four boss slots follow on as Skill_02 to Skill_05: a cast of SKILL_INDEX_05 matches at i
    // = 1 and gives n = 3. There is no break, so a boss slot overrides a match with slot 3, and
    // the last of several equal slots wins.
    const int64_t rows[] = {boss->SKILL_INDEX_04, boss->SKILL_INDEX_05, boss->SKILL_INDEX_06, boss->SKILL_INDEX_07};
    for (int32_t i = 0; i < 4; ++i)
      if (skill == rows[i]) n = i + 2;
  }
  if (n == 0) return;
  PawnModel* model = Model();
  model->SetAnimatorParameter(Consts::ANIM_PARAM_HASH_FIGHT, true);
  model->SetAnimatorParameter(NumberedParameter("Skill", n), true);
  ApplyArenaSpeed();
}

// Asks about the clip, whose name has a further "_01": count 2 checks "Attack_02_01", while the
// animator parameter is "Attack_02".
bool MonsterPawn::IsEmptyAttackAnim(int32_t count) const {
  return IsAnimationEmpty(runtime::Format("Attack_{0:00}_01", {count}));
}

// Packs the attacks that have a clip at the front of the array and draws among those. If attack 2
// is empty, the array holds the hashes of 1 and 3, and found is 2. With no clip at all the result
// is 0.
int32_t MonsterPawn::GetRandomAttackTriggerNameHash() const {
  int32_t hashes[3];
  int32_t found = 0;
  for (int32_t n = 1; n <= 3; ++n)
    if (!IsEmptyAttackAnim(n)) hashes[found++] = engine::Animator::StringToHash(NumberedParameter("Attack", n));
  return found == 0 ? 0 : hashes[engine::Random::Range(0, found)];
}

void MonsterPawn::PlayAttackSound(int32_t attackStateNumber, float /*attackSpeed*/) {
  PawnServices::Sound().PlaySE_MonsterAttack(TmAudioSource(), PawnCode(), attackStateNumber);
}

void MonsterPawn::PlaySkillSound(int32_t skillMainNumber, int32_t skillSubNumber, float /*playSpeed*/) {
  PawnServices::Sound().PlaySE_MonsterSkill(TmAudioSource(), PawnCode(), skillMainNumber, skillSubNumber);
}

// Brings the pawn back to idle and rebuilds the link from animator states to sounds and effects.
// The old subscriptions are disposed first, since otherwise one state change would be handled more
// than once.
void MonsterPawn::ResetObservableStateMachine() {
  SetState(ePawnState::STATE_IDLE);
  PlayAnimation(eCharacterAnimation::NONE, 0, 0);
  for (auto& d : _animatorSubscribers) d.Dispose();
  _animatorSubscribers.clear();
  engine::Animator* animator = Animator();
  if (!Model() || !animator) return;
  // A script that overrides the triggers receives them all, and none of the default handlers below
  // are subscribed.
  if (MonsterPawnExpansion* script = _monsterPawnExpansion.Get();
      script && script->IsOverrideAnimatorStateMachineTrigger()) {
    script->SetupAnimatorStateMachineTrigger(animator->GetBehaviours<rx::ObservableStateMachineTrigger>());
    return;
  }
  using Info = rx::ObservableStateMachineTrigger::OnStateInfo;
  static constexpr const char* kAttacks[] = {"Attack_01_01", "Attack_02_01", "Attack_03_01"};
  static constexpr const char* kSkills[] = {"Skill_01_01", "Skill_02_01", "Skill_03_01", "Skill_04_01", "Skill_05_01"};
  // The callbacks hold a Ref instead of a raw pointer, so one that fires after the pawn has gone
  // finds nothing and returns.
  engine::Ref<MonsterPawn> self(this);
  for (rx::ObservableStateMachineTrigger* trigger : animator->GetBehaviours<rx::ObservableStateMachineTrigger>()) {
    _animatorSubscribers.push_back(rx::AddTo(trigger->OnStateEnterAsObservable().Subscribe([self](const Info& i) {
      MonsterPawn* p = self.Get();
      if (!p) return;
      for (int32_t n = 1; n <= 3; ++n) {
        if (!i.StateInfo.IsName(kAttacks[n - 1])) continue;
        p->PlayAttackSound(n, 1.0f);
        p->PlayAttackEffect(p->GetBasicAttackFxName(n), p->GetCalBasicAttackAnimationSpeed(n), 0.0f);
        // The attack is already playing, so the request is cleared on entry. Without this the
        // remembered ATTACK would make PlayAnimation ignore the next identical attack.
        p->PlayAnimation(eCharacterAnimation::NONE, 0, 0);
        return;
      }
      // Skills start only their effect here; their request is cleared when the state is left.
      for (const char* skill : kSkills)
        if (i.StateInfo.IsName(skill)) {
          p->PlaySkillFx();
          return;
        }
      if (i.StateInfo.IsName("Die_01_01")) p->PlayDeadFx();
    }), this));
    _animatorSubscribers.push_back(rx::AddTo(trigger->OnStateExitAsObservable().Subscribe([self](const Info& i) {
      MonsterPawn* p = self.Get();
      if (!p) return;
      // Leaving any animator state, not just an attack or skill, puts a living pawn back to idle.
      // A dead one keeps its state.
      if (!p->IsDead()) p->SetState(ePawnState::STATE_IDLE);
      for (const char* skill : kSkills) {
        if (!i.StateInfo.IsName(skill)) continue;
        p->PlayAnimation(eCharacterAnimation::NONE, 0, 0);
        return;
      }
    }), this));
  }
}

// Works in two stages: the base call, target and facing are settled now, while the script's attack
// or the battle state waits for the callback given to LookAtTarget.
void MonsterPawn::OnAttack(int64_t skillIndex, const engine::Vector3& startSkillPos, float startSkillDir,
                           const engine::Vector3& endSkillPos, float endSkillDir, int16_t motionNo, int16_t comboNo,
                           int16_t comboUseCount, int32_t targetPawnId) {
  CharacterPawn::OnAttack(skillIndex, startSkillPos, startSkillDir, endSkillPos, endSkillDir, motionNo, comboNo,
                          comboUseCount, targetPawnId);
  CharacterPawn* target = InteractionTarget();
  // Brings the stored target in line with the id that came with the attack. Id 0, or having no
  // zone, clears it.
  if (!target || target->PawnId() != targetPawnId) {
    IPawnZoneWorld* zone = PawnServices::CurZoneWorld();
    SetInteractionTarget(zone && targetPawnId != 0 ? zone->FindPawn(targetPawnId) : nullptr);
    target = InteractionTarget();
  }
  MonsterPawnExpansion* script = _monsterPawnExpansion.Get();
  const bool overrideAttack = script && script->IsOverrideOnAttack();
  float yaw = endSkillDir;
  // Facing is chosen in a fixed order: a rotation lock keeps the present yaw, then comes the
  // direction to the target, then endSkillDir. Only when that is exactly 0 is the yaw taken from
  // the two positions, as the angle in degrees of the vector from end to start: start x 3 and end
  // x 0 with equal z gives 90.
  if (script && script->IsLockRotation()) {
    yaw = CachedTransform()->eulerAngles().y;
  } else if (target) {
    yaw = GetLookAtDirection(CachedTransform()->position(), target->CachedTransform()->position());
  } else if (endSkillDir == 0.0f) {
    yaw = std::atan2(startSkillPos.x - endSkillPos.x, startSkillPos.z - endSkillPos.z) * 57.29578f;
  }
  const float y = WrapAttackYaw(yaw);
  engine::Ref<MonsterPawn> self(this);
  const int32_t pawnId = PawnId();
  LookAtTarget(y, [self, pawnId, overrideAttack, skillIndex, startSkillPos, startSkillDir, endSkillPos, endSkillDir,
                   motionNo, comboNo, targetPawnId] {
    MonsterPawn* p = self.Get();
    // Pawns are pooled, so the object may still exist but stand for another monster by the time
    // the turn is done. The id captured before the turn tells the two apart.
    if (!p || p->PawnId() != pawnId) return;
    MonsterPawnExpansion* s = p->_monsterPawnExpansion.Get();
    // The override was decided before the turn, but the script is fetched again. If it has gone in
    // the meantime, the pawn enters the battle state instead.
    if (overrideAttack && s) {
      s->OnAttack(skillIndex, startSkillPos, startSkillDir, endSkillPos, endSkillDir, motionNo, comboNo,
                  targetPawnId);
    } else {
      p->SetState(ePawnState::STATE_BATTLE);
    }
  });
}

}  // namespace VORN
