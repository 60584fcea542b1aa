// The hero's answers to its presentation script: the skill start and end,
// and in a staged stance the hero's own basic-attack, gathering and death
// handlers on the triggers the script hands over.
#include "pawns/fx/FxEntry.h"
#include "pawns/kinds/PlayerPawn.h"
#include "pawns/model/PawnModel.h"
#include "rx/ObservableStateMachineTrigger.h"
#include "rx/ObservableTriggers.h"
#include "runtime/Format.h"
#include "state/cBasePawnData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cSkillBasicTable.h"
#include "tables/gen/cStanceBasicTable.h"

namespace VORN {

// Serves the presentation script in two ways: it answers queries about the hero and plays effects
// for it, and it hooks handlers onto the state machine triggers the script passes in. Those
// handlers match animator state names and forward to the hero's own attack, weapon and death sound
// methods. Their subscriptions gather in _animatorSubscribers, apart from the hero's event
// subscriptions.
bool PlayerPawn::TryGetPawnInfluenceType(eNetInfluenceType& type) const {
  // On false the caller's variable is left untouched, so the result must be checked before it is
  // read.
  if (!PawnData()) return false;
  type = PawnData()->InfluenceType();
  return true;
}

engine::Transform* PlayerPawn::ExpansionTransform() { return CachedTransform(); }

// The effect is handed over through a callback, so the arrival handler is moved into the lambda to
// outlive this call. If no object comes, or it has no FxEntry, the handler is never called.
void PlayerPawn::ExpansionPlayFx(const std::string& fxName, FxArrival arrival, eFxType fixFxType,
                                 const engine::Vector3& fixStartPos) {
  if (fxName.empty()) return;
  PlayFx(
      fxName,
      [arrival = std::move(arrival)](engine::GameObject* go) {
        FxEntry* fx = go ? go->GetComponent<FxEntry>() : nullptr;
        if (fx && arrival) arrival(fx);
      },
      static_cast<int32_t>(fixFxType), fixStartPos);
}

// Only the name, the fixed type and the start position are used. No callback is passed, so the
// script gets no handle on the effect.
void PlayerPawn::ExpansionPlayAttackFx(const std::string& fxName, float /*speed*/, float /*distance*/,
                                       float /*playTime*/, eFxType fixFxType, bool /*isPlayDependance*/,
                                       const engine::Vector3& fixStartPos, const engine::Vector3& /*fixStartRot*/,
                                       int64_t /*interactionIdx*/) {
  if (fxName.empty()) return;
  PlayFx(fxName, nullptr, static_cast<int32_t>(fixFxType), fixStartPos);
}

// Reads the row of the skill now being cast. Without a row it returns false and leaves the output
// as it was.
bool PlayerPawn::TryGetCurUseSkillCastFireTime(int32_t& castFireTimeMs) const {
  auto skill = detail::Row(TableManager::skillBasicTable(), CastSkillIndex());
  if (!skill) return false;
  castFireTimeMs = skill->CAST_FIRE_TIME;
  return true;
}

// A staged skill starts and ends through the hero's own skill handling:
// cool-down, skill-use event and range warning; the tree lock released and
// the position published at the end.
void PlayerPawn::ExpansionSkillEnter(const std::string& animationName) { Animator_SkillEnter(animationName); }

void PlayerPawn::ExpansionSkillExit() { Animator_SkillExit(); }

// The stance code comes from the hero's current stance, not from the skill. With pawn code A,
// stance code B and skill code C the name is FX_Skill_PC_A_B_C. An empty result means there is
// nothing to play.
std::string PlayerPawn::ExpansionSkillFxName(int64_t skillIndex) {
  if (skillIndex == 0 || !_stanceBasicTableRecord) return {};
  auto skill = detail::Row(TableManager::skillBasicTable(), skillIndex);
  if (!skill) return {};
  return runtime::Format("FX_Skill_PC_{0}_{1}_{2}",
                         {PawnCode(), _stanceBasicTableRecord->STANCE_CODE.str(), skill->SKILL_CODE.str()});
}

namespace {

// The order matters: the state at position n - 1 is reported as attack number n.
constexpr const char* kPortAttackStates[] = {"Attack_01_01", "Attack_02_01", "Attack_03_01"};
using PortStateInfo = rx::ObservableStateMachineTrigger::OnStateInfo;

}  // namespace

void PlayerPawn::Animator_BasicAttackObservable(rx::ObservableStateMachineTrigger* trigger) {
  if (!trigger) return;
  engine::Ref<PlayerPawn> self(this);
  _animatorSubscribers.push_back(rx::AddTo(trigger->OnStateEnterAsObservable().Subscribe([self](const PortStateInfo& i) {
    PlayerPawn* p = self.Get();
    if (!p) return;
    // Entering Attack_02_01 matches at n = 2 and calls Animator_AttackEnter(2, "Attack_02_01").
    // Other states match nothing and are ignored.
    for (int32_t n = 1; n <= 3; ++n)
      if (i.StateInfo.IsName(kPortAttackStates[n - 1])) p->Animator_AttackEnter(n, kPortAttackStates[n - 1]);
  }), gameObject()));
  _animatorSubscribers.push_back(rx::AddTo(trigger->OnStateExitAsObservable().Subscribe([self](const PortStateInfo& i) {
    PlayerPawn* p = self.Get();
    if (!p) return;
    for (const char* attack : kPortAttackStates)
      if (i.StateInfo.IsName(attack)) {
        // The argument is true only when the last attack of the chain ends; leaving Attack_02_01
        // passes false.
        p->Animator_AttackExit(i.StateInfo.IsName("Attack_03_01"));
        return;
      }
  }), gameObject()));
}

void PlayerPawn::Animator_GatherObservable(rx::ObservableStateMachineTrigger* trigger) {
  if (!trigger) return;
  engine::Ref<PlayerPawn> self(this);
  // Enter and exit of the same state form a pair: weapons hidden on entry come back on exit, so
  // both handlers must test the same name. The model is fetched when the event fires, not when
  // subscribing.
  _animatorSubscribers.push_back(rx::AddTo(trigger->OnStateEnterAsObservable().Subscribe([self](const PortStateInfo& i) {
    PlayerPawn* p = self.Get();
    if (p && i.StateInfo.IsName("Gather_01_01"))
      if (PawnModel* m = p->Model()) m->HideWeapons();
  }), gameObject()));
  _animatorSubscribers.push_back(rx::AddTo(trigger->OnStateExitAsObservable().Subscribe([self](const PortStateInfo& i) {
    PlayerPawn* p = self.Get();
    if (p && i.StateInfo.IsName("Gather_01_01"))
      if (PawnModel* m = p->Model()) m->ShowWeapons();
  }), gameObject()));
}

void PlayerPawn::Animator_DeadObservable(rx::ObservableStateMachineTrigger* trigger) {
  if (!trigger) return;
  engine::Ref<PlayerPawn> self(this);
  _animatorSubscribers.push_back(rx::AddTo(trigger->OnStateEnterAsObservable().Subscribe([self](const PortStateInfo& i) {
    PlayerPawn* p = self.Get();
    // Either death state triggers the sound. PlayDieSound itself stays silent unless the hero is
    // the user's pawn.
    if (p && (i.StateInfo.IsName("Die_01_01") || i.StateInfo.IsName("Die_02_01"))) p->PlayDieSound();
  }), gameObject()));
}

}  // namespace VORN
