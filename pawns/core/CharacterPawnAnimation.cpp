// Clip queries, the current-clip tests, parameter reset, stand and the
// attack and skill playback speeds of a character pawn.
#include <algorithm>
#include <cmath>

#include "engine/Animator.h"
#include "engine/animation/AnimatorData.h"
#include "pawns/core/CharacterPawn.h"
#include "pawns/model/PawnModel.h"
#include "shell/Consts.h"
#include "state/DataManager.h"
#include "state/cBasePawnData.h"

namespace VORN {

namespace {

const engine::AnimationClip* CurrentClip(PawnModel* model) {
  engine::Animator* animator = model ? model->animator() : nullptr;
  if (!animator || !animator->runtimeAnimatorController()) return nullptr;
  return animator->GetCurrentAnimatorClip(0);
}

// The clip's name without a copy: the per-frame tests ask it every tick.
std::string_view CurrentClipName(PawnModel* model) {
  // The view borrows the clip's own string, so use it at once and do not store it. With no clip it
  // is empty, and each name test built on it then answers false.
  const engine::AnimationClip* clip = CurrentClip(model);
  return clip ? std::string_view(clip->name) : std::string_view();
}

// The match is case-sensitive and may fall anywhere in the name: "Attack_01_01" contains "Attack"
// but not "attack".
bool Contains(std::string_view name, std::string_view part) { return name.find(part) != std::string_view::npos; }

}  // namespace

std::string CharacterPawn::GetCurrAnimationName() const {
  const engine::AnimationClip* clip = CurrentClip(Model());
  return clip ? clip->name : std::string();
}

// The pointer leads into the clip, which keeps ownership. Null means no current clip, while a clip
// without events gives a pointer to an empty list.
const std::vector<engine::AnimationEvent>* CharacterPawn::GetCurrAnimationEvents() const {
  const engine::AnimationClip* clip = CurrentClip(Model());
  return clip ? &clip->events : nullptr;
}

const engine::AnimationClip* CharacterPawn::GetAnimationClip(std::string_view clipName) const {
  PawnModel* model = Model();
  return model ? model->GetClip(clipName) : nullptr;
}

// 0 stands for a missing clip. The death length and the basic attack speed below both rely on that
// to choose their fallback.
float CharacterPawn::GetAnimationLength(std::string_view clipName) const {
  const engine::AnimationClip* clip = GetAnimationClip(clipName);
  return clip ? clip->length : 0.0f;
}

float CharacterPawn::GetDeadAnimationLength() const {
  // The second death clip is asked for only when the first is missing or has no length. With
  // neither, the result is 0.
  const float first = GetAnimationLength("Die_01_01");
  return first != 0.0f ? first : GetAnimationLength("Die_02_01");
}

// Takes the first event in list order, whatever its function name. No clip and no events both give
// 0, the same answer as an event at time 0.
float CharacterPawn::GetAnimationFirstHitEventSec(std::string_view animationName) const {
  const engine::AnimationClip* clip = GetAnimationClip(animationName);
  return clip && !clip->events.empty() ? clip->events.front().time : 0.0f;
}

// The first event with this name wins if several share it. A result of 0 may also mean that
// nothing was found; HasAnimationEvent tells the two apart.
float CharacterPawn::GetAnimationEventLength(std::string_view animationName, std::string_view eventName) const {
  if (const engine::AnimationClip* clip = GetAnimationClip(animationName))
    for (const auto& e : clip->events)
      if (e.functionName == eventName) return e.time;
  return 0.0f;
}

bool CharacterPawn::HasAnimationEvent(std::string_view animationName, std::string_view eventName) const {
  const engine::AnimationClip* clip = GetAnimationClip(animationName);
  return clip && std::any_of(clip->events.begin(), clip->events.end(),
                             [eventName](const engine::AnimationEvent& e) { return e.functionName == eventName; });
}

// A clip that does not exist is not reported as empty, so false does not prove that the clip is
// there.
bool CharacterPawn::IsAnimationEmpty(std::string_view clipName) const {
  const engine::AnimationClip* clip = GetAnimationClip(clipName);
  return clip && clip->empty;
}

bool CharacterPawn::IsPlayingBasicAttackAnimation() const { return Contains(CurrentClipName(Model()), "Attack"); }
bool CharacterPawn::IsPlayingSkillAnimation() const { return Contains(CurrentClipName(Model()), "Skill"); }
bool CharacterPawn::IsPlayingAttackAnimation() const {
  const std::string_view name = CurrentClipName(Model());
  return Contains(name, "Attack") || Contains(name, "Skill");
}
bool CharacterPawn::IsPlayingBattleAnimation() const {
  const std::string_view name = CurrentClipName(Model());
  return Contains(name, "Attack") || Contains(name, "Skill") || Contains(name, "KnockBack") || Contains(name, "Stun");
}
bool CharacterPawn::IsPlayingKnockdownAnimation() const { return Contains(CurrentClipName(Model()), "Knockback"); }
bool CharacterPawn::IsPlayingStunAnimation() const { return Contains(CurrentClipName(Model()), "Stun"); }
bool CharacterPawn::IsPlayingIdleAnimation() const { return Contains(CurrentClipName(Model()), "Idle"); }
bool CharacterPawn::IsPlayingMoveAnimation() const {
  const std::string_view name = CurrentClipName(Model());
  return Contains(name, "Walk") || Contains(name, "Run") || Contains(name, "Sprint");
}

// Brings the parameters back to their neutral values, each by its own type. Without a model, an
// animator or a controller nothing is touched, the speed included.
void CharacterPawn::InitAnimatorParameter() {
  PawnModel* model = Model();
  engine::Animator* animator = model ? model->animator() : nullptr;
  if (!animator || !animator->runtimeAnimatorController()) return;
  // Also lifts the freeze of StopAnimation, which leaves the speed at 0.
  animator->SetSpeed(1.0f);
  using T = engine::AnimatorControllerParameterType;
  for (const auto& [hash, p] : model->AnimatorParameters()) {
    switch (p.type) {
      case T::Float: animator->SetFloat(hash, 0.0f); break;
      case T::Int: animator->SetInteger(hash, 0); break;
      case T::Bool:
        // The fight flag keeps its value, so returning to stand does not take the pawn out of its
        // fight pose.
        if (hash != Consts::ANIM_PARAM_HASH_FIGHT) animator->SetBool(hash, false);
        break;
      case T::Trigger: animator->ResetTrigger(hash); break;
    }
  }
}

void CharacterPawn::PlayStand() {
  if (HasMezState()) return;
  const std::string name = GetCurrAnimationName();
  // Whole names are compared here, so only these three clips hold the stand back, not every clip
  // with a similar name.
  if (name == "Knockback_01_01" || name == "Knockback_01_02" || name == "Knockback_01_03") return;
  // The reset must come before the trigger: it clears triggers too and would wipe out a stand
  // request made earlier.
  InitAnimatorParameter();
  if (PawnModel* model = Model()) model->SetAnimatorParameterTrigger(Consts::ANIM_PARAM_HASH_STAND);
}

// Freezes the current pose rather than ending the clip. InitAnimatorParameter or CastingSkillStop
// sets the speed to 1 again.
void CharacterPawn::StopAnimation() {
  PawnModel* model = Model();
  if (engine::Animator* animator = model ? model->animator() : nullptr) animator->SetSpeed(0.0f);
}

void CharacterPawn::CancelKnockBack() {
  if (PawnModel* model = Model()) model->SetAnimatorParameterBool(Consts::ANIM_PARAM_HASH_KNOCKBACK, false);
}

void CharacterPawn::CastingSkillStop() {
  // A pawn under crowd control is left alone, so a cancelled cast cannot replace that state with
  // idle.
  if (CurState() == ePawnState::STATE_MEZ) return;
  _isTreeLock = false;
  InitAnimatorParameter();
  SetState(ePawnState::STATE_IDLE);
  PawnModel* model = Model();
  // InitAnimatorParameter returns early when there is no controller; this restores the speed in
  // that case as well.
  if (engine::Animator* animator = model ? model->animator() : nullptr) animator->SetSpeed(1.0f);
  PlayStand();
}

float CharacterPawn::GetAttackSpeed() const {
  if (!_pawnData) return 1.0f;
  // The larger value wins, so the constant is a lower bound. The value serves below as a time per
  // attack, where larger means slower: 0.8 against a constant of 1.0 gives 1.0.
  return std::max(_pawnData->TotalAttackSpeed(), DataManager::GetConstant("ASPD_MAX"));
}

// Speeds a clip up just enough to fit the attack time and never slows it down. With an attack
// speed of 1.08 the window is 0.8: a clip of 1.2 plays at 1.5, a clip of 0.7 stays at 1.
float CharacterPawn::GetCalBasicAttackAnimationSpeed(int32_t attackCount) {
  static constexpr const char* kClips[] = {"Attack_01_01", "Attack_02_01", "Attack_03_01"};
  // Attack counts start at 1 and the table at 0, so this test also guards the index below.
  if (attackCount < 1 || attackCount > 3) return 1.0f;
  const float length = GetAnimationLength(kClips[attackCount - 1]);
  if (length == 0.0f) return 1.0f;
  const float window = GetAttackSpeed() - 0.28f;
  // A window of no time would give an infinite speed.
  if (!(window > 0.0f) || length <= window) return 1.0f;
  const float speed = length / window;
  return std::isfinite(speed) ? speed : 1.0f;
}

// The skill speed counts in thousandths of the table length. At 1000 and a table length of 2 the
// divisor is 2, so a clip of 3 plays at 1.5; at 500 it plays at 3. Unlike the basic attack,
// results below 1 are kept: a clip of 1 over a divisor of 2 plays at 0.5.
float CharacterPawn::GetSkillSpeed(float animLength, float tableLength) const {
  if (!_pawnData) return 1.0f;
  const float speed = std::max(_pawnData->TotalSkillSpeed(), DataManager::GetConstant("CSPD_MAX"));
  const float divisor = speed * 0.001f * tableLength;
  // A casting time of 0 (or a speed of 0) plays at the clip's own speed.
  if (!(divisor > 0.0f) || !std::isfinite(divisor)) return 1.0f;
  const float result = animLength / divisor;
  return std::isfinite(result) && result > 0.0f ? result : 1.0f;
}

}  // namespace VORN
