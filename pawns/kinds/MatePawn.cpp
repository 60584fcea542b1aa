/*
 * Runs a summoned mate on top of the monster pawn: it offers interaction, plays summon effects,
 * leaves the map after its survival time and replaces parts of the attack and status handling.
 * Interaction rests on the function slots of its monster row, looked up on each call, and on fight
 * mode, whose changes lead back to RefreshInteraction. The removal timer, the together effect and
 * the delayed attack can all fire late, so each checks that the pawn still exists under the same
 * id. ResetPawn cancels the timer and the fight mode subscription before the base resets.
 */
#include <string>

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "framework/BaseAssetManager.h"
#include "pawns/core/PawnServices.h"
#include "pawns/fx/FxEntry.h"
#include "pawns/kinds/FunctionSlots.h"
#include "pawns/kinds/PawnKinds.h"
#include "pawns/model/PawnModel.h"
#include "runtime/Format.h"
#include "rx/MainThreadScheduler.h"
#include "rx/ObservableTriggers.h"
#include "shell/Consts.h"
#include "shell/EventManager.h"
#include "shell/UpdateManager.h"
#include "state/DataManager.h"
#include "state/cMonsterPawnData.h"
#include "state/models/ModelServices.h"
#include "state/models/cGuildBattleData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cMonsterBasicTable.h"
#include "tables/gen/cSkillBasicTable.h"

namespace VORN {

namespace {

// A missing row yields three zeroed pairs, so callers can index the result without a check.
function_slots::Slots SlotsOf(int64_t tableIndex) {
  auto record = detail::Row(TableManager::monsterBasicTable(), tableIndex);
  return record ? function_slots::Of(*record) : function_slots::Slots{};
}

}  // namespace

// Trigger slots do not count: a row holding nothing but triggers gives false.
bool MatePawn::hasFunctionType() const { return function_slots::AnyFunction(SlotsOf(GetTableIndex())); }

bool MatePawn::IsInteraction() const {
  // Death overrides every other reason, including a quest in progress.
  if (IsDead()) return false;
  return _isInteraction || GetHaveQuestData() || hasFunctionType();
}

std::shared_ptr<cQuestData> MatePawn::GetHaveQuestData() const {
  // Only the first quest in progress is handed out; null means there is none.
  return QuestDoing().empty() ? nullptr : QuestDoing().front();
}

// Slots of trigger 5, a function with 7 and trigger 9 register 5 and 9 and return 9.
int64_t MatePawn::SetTriggerSystem() { return function_slots::RegisterTriggers(SlotsOf(GetTableIndex())); }

// A trigger slot reads as NONE in these three getters, while the slot keeps its position.
eNpcFunctionType MatePawn::GetFunctionType1() const { return function_slots::Listed(SlotsOf(GetTableIndex())[0].first); }
eNpcFunctionType MatePawn::GetFunctionType2() const { return function_slots::Listed(SlotsOf(GetTableIndex())[1].first); }
eNpcFunctionType MatePawn::GetFunctionType3() const { return function_slots::Listed(SlotsOf(GetTableIndex())[2].first); }
// Values are not filtered the way the types are: a trigger slot still returns its value here
// although its type reads as NONE.
int64_t MatePawn::GetFunctionValue1() const { return SlotsOf(GetTableIndex())[0].second; }
int64_t MatePawn::GetFunctionValue2() const { return SlotsOf(GetTableIndex())[1].second; }
int64_t MatePawn::GetFunctionValue3() const { return SlotsOf(GetTableIndex())[2].second; }

int64_t MatePawn::GetTalkGroupIndex() const {
  auto record = detail::Row(TableManager::monsterBasicTable(), GetTableIndex());
  return record ? record->TALK_GROUP_INDEX : 0;
}

// Fighting switches interaction off. Outside a fight it is switched on only for a mate with
// functions; for others the flag is left as it is.
void MatePawn::RefreshInteraction() {
  if (IsFightMode())
    SetIsInteraction(false);
  else if (hasFunctionType())
    SetIsInteraction(true);
}

void MatePawn::Init(engine::AnyArgs args_) {
  MonsterPawn::Init(std::move(args_));
  // The data is tested after the base Init; a mate without data, or already dead, gets no floating
  // info, effects or removal timer.
  if (!_pawnData || _pawnData->IsDead()) return;
  RefreshInteraction();
  if (EventManager* bus = EventManager::inst()) {
    bus->OnFloatingCharacterInfo(engine::Ref<CharacterPawn>(this), false);
    SetHasFloatingUI(true);
  }
  PlayAppearFx();
  if (EventManager* bus = EventManager::inst()) bus->OnInitMatePawnEvent(engine::Ref<MatePawn>(this));
  engine::Ref<MatePawn> self(this);
  // The removal runs on the real-time clock, one per pawn: a new Init
  // replaces it; an end already past schedules nothing.
  _removeTimer.Dispose();
  _removeTimer = {};
  auto mate = std::dynamic_pointer_cast<cMatePawnData>(_pawnData);
  // Data of another kind than cMatePawnData carries no survival time, so such a pawn stays until
  // something else removes it.
  if (!mate || mate->RemainSurvivalSec() <= 0.0f) return;
  // The end is a point on the real-time clock: with an end at 120 s and the clock at 100 s, the
  // wait is 20 s plus the extra constant.
  const float delay =
      mate->EndStartUpSuvivalSec() - engine::Time::realtimeSinceStartup() + kRemoveAfterSurvivalSeconds;
  // Written as a negation so that a delay that is not a number is turned away too.
  if (!(delay > 0.0f)) return;
  const int32_t pawnId = _pawnId;
  _removeTimer = rx::AddTo(rx::Timer(delay, rx::TimeKind::Unscaled).Subscribe([self, pawnId](const int64_t&) {
                             MatePawn* p = self.Get();
                             // The object may meanwhile serve another pawn id, which must not be
                             // removed by the old timer.
                             if (!p || p->PawnId() != pawnId) return;
                             p->_removeTimer = {};
                             // The summon's data goes with its pawn, as a disappear
                             // takes it: the summoner stops handing it targets.
                             DataManager* dm = DataManager::inst();
                             // Compares the data objects, not just the id: if newer data is
                             // registered under this id, it stays. This comes before ReturnPawn,
                             // while the pawn still holds its data.
                             if (dm && p->PawnData() && dm->GetPawnData(pawnId) == p->PawnData())
                               dm->SetupNtfyPkt_Disappear(pawnId, nullptr, true);
                             if (IPawnZoneWorld* zone = PawnServices::CurZoneWorld()) zone->ReturnPawn(pawnId);
                           }),
                           gameObject());
}

// The summon's effect, then its lasting together effect whose dependants
// hang on the mate's binding points.
void MatePawn::PlayAppearFx() {
  const std::string appear = runtime::Format("FX_Appear_Mate_{0}", {PawnCode()});
  // Each effect is optional and looked up by the mate's code: code "Wolf" asks for
  // FX_Appear_Mate_Wolf. A missing appear effect does not stop the together effect.
  if (Arvelin::BaseAssetManager::ContainsAssetKey(appear)) PlayFx(appear, nullptr, kFxTypeNone, engine::Vector3::zero());
  const std::string together = runtime::Format("FX_Together_Mate_{0}", {PawnCode()});
  if (!Arvelin::BaseAssetManager::ContainsAssetKey(together)) return;
  engine::Ref<MatePawn> self(this);
  const int32_t pawnId = _pawnId;
  PlayFx(together, [self, pawnId](engine::GameObject* go) {
    MatePawn* p = self.Get();
    FxEntry* entry = go ? go->GetComponent<FxEntry>() : nullptr;
    if (!p || p->PawnId() != pawnId || !entry) return;
    // The dependants are played only once the main effect has arrived, because its FxEntry is what
    // lists them.
    for (const sFxDependanceData& d : entry->GetDependences())
      p->PlayFx(d._fxName, nullptr, static_cast<int32_t>(TogetherFxType(d._dependanceType, eFxType::NONE)),
                engine::Vector3::zero());
  }, kFxTypeNone, engine::Vector3::zero());
}

bool MatePawn::IsGuildBattleStructure() const {
  auto record = detail::Row(TableManager::monsterBasicTable(), GetTableIndex());
  return record && cGuildBattleData::cInGameInfo::CheckGuildBattleMatePawn(record->UNIT_TYPE, true);
}

void MatePawn::ApplySlipState(const engine::Vector3& castPos, std::span<const int64_t> skillAbilityValueIndexs,
                              const engine::Vector3& destPos) {
  // Guild battle structures cannot be pushed or pulled; the call is dropped before the base sees
  // it.
  if (!IsGuildBattleStructure()) MonsterPawn::ApplySlipState(castPos, skillAbilityValueIndexs, destPos);
}

void MatePawn::ApplyMezState(const sBuffData& buffData, int32_t castPawnId) {
  // The same exemption for crowd control states.
  if (!IsGuildBattleStructure()) MonsterPawn::ApplyMezState(buffData, castPawnId);
}

void MatePawn::OnAttack(int64_t skillIndex, const engine::Vector3& startSkillPos, float startSkillDir,
                        const engine::Vector3& endSkillPos, float endSkillDir, int16_t motionNo, int16_t comboNo,
                        int16_t comboUseCount, int32_t targetPawnId) {
  engine::Animator* animator = Animator();
  auto skill = detail::Row(TableManager::skillBasicTable(), skillIndex);
  // An animator without a controller cannot play a skill motion, so such a mate shows the skill as
  // an effect alone.
  if (animator && !animator->runtimeAnimatorController() && skill) {
    const std::string name = runtime::Format("FX_Skill_Mate_{0}_{1}", {PawnCode(), skill->SKILL_CODE.str()});
    // Ends the attack display without turning to the base handling when this mate has no effect
    // for the skill.
    if (!Arvelin::BaseAssetManager::ContainsAssetKey(name)) return;
    // The table holds milliseconds: 350 becomes 0.35 s.
    const float fireSec = static_cast<float>(skill->CAST_FIRE_TIME) * 0.001f;
    // The delayed call drops a wait of none: an instant skill shows now.
    if (!(fireSec > 0.0f)) {
      PlayAttackEffect(name, 1.0f, 0.0f);
      return;
    }
    engine::Ref<MatePawn> self(this);
    const int32_t pawnId = _pawnId;
    // The key joins effect name and pawn id, which keeps two mates using the same skill apart.
    UpdateManager::OnDelayCall(runtime::Format("{0}_{1}", {name, pawnId}), fireSec, [self, pawnId, name] {
      MatePawn* p = self.Get();
      if (p && p->PawnId() == pawnId) p->PlayAttackEffect(name, 1.0f, 0.0f);
    });
    return;
  }
  // Also reached when the skill row is missing, whatever the animator has.
  MonsterPawn::OnAttack(skillIndex, startSkillPos, startSkillDir, endSkillPos, endSkillDir, motionNo, comboNo,
                        comboUseCount, targetPawnId);
}

const std::string& MatePawn::GetBasicAttackFxName(int32_t value) const {
  // The name is built in a member because the method returns a reference; the next call overwrites
  // it, so callers should copy a name they keep.
  _mateAttackFxName = runtime::Format("FX_Attack_Mate_{0}_{1:0#}", {PawnCode(), value});
  if (Arvelin::BaseAssetManager::ContainsAssetKey(_mateAttackFxName)) return _mateAttackFxName;
  return MonsterPawn::GetBasicAttackFxName(value);
}

void MatePawn::ObservableFightMode() {
  // Drops the earlier subscription first, so repeated calls leave one handler.
  _fightModeSubscriber.Dispose();
  engine::Ref<MatePawn> self(this);
  _fightModeSubscriber = rx::AddTo(_isFightMode.AsObservable().Subscribe([self](const bool& fight) {
                                     MatePawn* p = self.Get();
                                     if (!p) return;
                                     if (PawnModel* model = p->Model())
                                       model->SetAnimatorParameter(Consts::ANIM_PARAM_HASH_FIGHT, fight);
                                     // Runs even without a model, since interaction does not
                                     // depend on one.
                                     p->RefreshInteraction();
                                   }),
                                   gameObject());
}

void MatePawn::ResetPawn() {
  // A timer left running would outlast this use of the pawn object.
  _removeTimer.Dispose();
  _removeTimer = {};
  _fightModeSubscriber.Dispose();
  _fightModeSubscriber = {};
  // Cleared here because RefreshInteraction does not clear it for a mate without functions, and
  // the next use would inherit it.
  _isInteraction = false;
  MonsterPawn::ResetPawn();
}

}  // namespace VORN
