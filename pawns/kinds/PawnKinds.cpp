/*
 * Binds two kinds of pawn, monsters and monster objects, to their data and takes them through
 * spawn, hits, death and disappearance. A monster's Init sets up its template script, then reads
 * its table rows, wires its fight-mode handling and starts its behaviour tree; an object's Init
 * sets up only layer, agent, state subscriptions and idle state. Both stop early when the pawn
 * data is missing or dead, and leave through DataManager one frame later. An object's death runs
 * from the animator trigger to the death state, whose entry plays the effect. Both share the
 * _hasFloatingUI flag and the event bus for the floating plate.
 */
#include "pawns/kinds/PawnKinds.h"

#include "engine/Animator.h"
#include "engine/Layers.h"
#include "engine/Routine.h"
#include "framework/BaseAssetManager.h"
#include "framework/MyDebug.h"
#include "pawns/kinds/PawnExpansion.h"
#include "pawns/model/PawnMarks.h"
#include "pawns/model/PawnModel.h"
#include "runtime/Format.h"
#include "shell/Consts.h"
#include "rx/ObservableStateMachineTrigger.h"
#include "rx/ObservableTriggers.h"
#include "shell/EventManager.h"
#include "shell/events/EventRecords.h"
#include "state/DataManager.h"
#include "state/cMonsterPawnData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cAssetTable.h"
#include "tables/gen/cMonsterBasicTable.h"
#include "tables/gen/cMonsterResourceTable.h"
#include "tables/gen/cSkillLevelTable.h"

namespace VORN {

namespace {

// The name is looked up on the first call only; later calls return the stored number.
int MonsterLayer() {
  static const int layer = engine::LayerMask::NameToLayer("Monster");
  return layer;
}

// Going at once would return the pawn to its pool inside its own binding;
// a pawn bound again meanwhile is another monster and stays.
engine::Routine DisappearOnceBound(engine::Ref<CharacterPawn> self, int32_t pawnId) {
  co_await engine::NextFrame{};
  // The Ref yields null if the pawn was destroyed during the wait, while the id comparison catches
  // one that was bound again.
  CharacterPawn* pawn = self.Get();
  DataManager* dm = DataManager::inst();
  if (pawn && pawn->PawnId() == pawnId && dm) dm->SetupNtfyPkt_Disappear(pawnId, nullptr, false);
}

}  // namespace

void MonsterPawn::Init(engine::AnyArgs args_) {
  CharacterPawn::Init(std::move(args_));
  SetupModelLayer(MonsterLayer());
  _monsterPawnExpansion = FindTemplateScript<MonsterPawnExpansion>();
  // Runs ahead of the dead check, so the script is bound even for a monster that is about to
  // disappear.
  if (MonsterPawnExpansion* script = _monsterPawnExpansion.Get()) script->Setup(this);
  if (!_pawnData || _pawnData->IsDead()) {
    // With id 0 there is no pawn to report, so nothing is scheduled.
    if (PawnId() != 0) StartRoutine(DisappearOnceBound(engine::Ref<CharacterPawn>(this), PawnId()));
    return;
  }
  // Placed anew on the mesh: the heroes' searches and paths need the monster on it.
  InitAgent();
  if (engine::Transform* etc = Find("ETC")) {
    _questMark = etc->gameObject()->GetComponentInChildren<PawnQuestMark>(true);
  } else {
    MyDebug::LogErrorFormat("MonsterPawn.Init({0} : {1}) : base.Find(\"ETC\") == null",
                            {gameObject()->name(), TableIndex()});
  }
  _curAnimationType = eCharacterAnimation::NONE;
  _curAnimationNumber = _curAnimationValue = 0;
  // Fills the pawn code, mesh name and attack range from the tables, so it comes before the
  // behaviour tree starts and the appear effect is named.
  SetMonsterData();
  ActionInitialize();
  // Its server moves, far-away jumps and floating-panel ends reach it through
  // the factory's routes by pawn id.
  UpdateHaveQuests();
  SetState(ePawnState::STATE_IDLE);
  CreateAudioSource();
  SetupBehaviorTree("VORN_BehaviorTree_Monster");
  // Come into sight mid-cast: its script plays that cast from the start.
  StartAppearingCast();
  // A code of "X1" gives "FX_Appear_Mon_X1"; a monster without such an asset appears with no
  // effect.
  const std::string appear = runtime::Format("FX_Appear_Mon_{0}", {PawnCode()});
  if (Arvelin::BaseAssetManager::ContainsAssetKey(appear) && !IsEffectOff())
    PlayFx(appear, nullptr, kFxTypeNone, engine::Vector3::zero());
}

// The party index depends only on the pawn data and is set first. The table fields need both the
// basic and the resource row: if either is missing, the method returns before writing any of them
// and they keep their earlier values.
void MonsterPawn::SetMonsterData() {
  if (const auto* monster = dynamic_cast<const cMonsterPawnData*>(_pawnData.get())) PartyIndex = monster->PartyIndex();
  auto record = detail::Row(TableManager::monsterBasicTable(), TableIndex());
  if (!record) return;
  auto resource = detail::Row(TableManager::monsterResourceTable(), TableIndex());
  if (!resource) return;
  _pawnCode = record->MONSTER_CODE.str();
  _collisionCircle = record->COLLISION_CIRCLE;
  // The range comes from the first skill at level 1; without that row it is 0.
  auto level = detail::Row(TableManager::skillLevelTable(), cSkillLevelTable::Key(record->SKILL_INDEX_01, 1));
  _attackRange = level ? level->SKILL_USE_DISTANCE : 0.0f;
  const std::string key = resource->MESH_ASSETKEY.str();
  // An empty key skips the lookup, and either way a missing asset leaves the mesh name empty.
  auto asset = key.empty() ? nullptr : detail::Row(TableManager::assetTable(), tbl::cAssetTable_Key(key));
  _meshName = asset ? asset->ASSET_NAME.str() : std::string();
}

void MonsterPawn::ActionInitialize() {
  CharacterPawn::ActionInitialize();
  _isObtainLoadFx = false;
  ObservableFightMode();
  ResetObservableStateMachine();
  auto record = detail::Row(TableManager::monsterBasicTable(), TableIndex());
  // Stance index 0 means no stance weapon is set up.
  if (PawnModel* model = Model(); model && record && record->STANCE_INDEX != 0)
    model->SetupStanceWeapon(record->STANCE_INDEX, 0, 0, "Common", nullptr);
}

void MonsterPawn::ObservableFightMode() {
  // Init can run again on the same pawn, so the previous subscription goes first; otherwise each
  // change would be handled twice.
  _fightModeObserver.Dispose();
  engine::Ref<MonsterPawn> self(this);
  _fightModeObserver = rx::AddTo(_isFightMode.AsObservable().Subscribe([self](const bool& fight) {
                                   MonsterPawn* p = self.Get();
                                   if (!p) return;
                                   if (PawnModel* model = p->Model())
                                     model->SetAnimatorParameter(Consts::ANIM_PARAM_HASH_FIGHT, fight);
                                   // Entering a fight only sets the animator parameter. Leaving
                                   // one also drops the floating plate, even when there is no
                                   // model.
                                   if (fight) return;
                                   p->_hasFloatingUI = false;
                                   if (EventManager* bus = EventManager::inst())
                                     bus->OnFloatingCharacterInfoDisappear(p->PawnId());
                                 }),
                                 gameObject());
}

// ---- Monster objects.

void MonsterObjectPawn::Init(engine::AnyArgs args_) {
  CharacterPawn::Init(std::move(args_));
  SetupModelLayer(MonsterLayer());
  if (!_pawnData || _pawnData->IsDead()) {
    if (PawnId() != 0) StartRoutine(DisappearOnceBound(engine::Ref<CharacterPawn>(this), PawnId()));
    return;
  }
  InitAgent();
  ResetObservableStateMachine();
  SetState(ePawnState::STATE_IDLE);
}

// An animator with the die parameter gets to play its death; without one there is nothing to wait
// for, and the object disappears at once.
void MonsterObjectPawn::OnStatusNoHpLeft() {
  if (PawnId() == 0) return;
  PawnModel* model = Model();
  if (model && model->ExistsAnimatorParameter(Consts::ANIM_PARAM_HASH_DIE))
    PlayAnimation(eCharacterAnimation::DEAD);
  else
    RequestDisappear();
}

void MonsterObjectPawn::RequestDisappear() {
  if (DataManager* dm = DataManager::inst()) dm->SetupNtfyPkt_Disappear(PawnId(), nullptr, false);
}

void MonsterObjectPawn::ResetPawn() {
  // Cleared so that the first hit after the next binding can raise the plate again.
  _hasFloatingUI = false;
  CharacterPawn::ResetPawn();
}

void MonsterObjectPawn::PlayAnimation(eCharacterAnimation animation) {
  CharacterPawn::PlayAnimation(animation);
  if (animation != eCharacterAnimation::DEAD) return;
  // The trigger is set only for DEAD, after the base has handled the animation.
  if (PawnModel* model = Model()) model->SetAnimatorParameterTrigger(Consts::ANIM_PARAM_HASH_DIE);
}

void MonsterObjectPawn::AttackHit(const std::shared_ptr<cTargetData>& targetData, bool isShowFloating) {
  if (!targetData) return;
  // Taken before the base call, which may return the pawn and change its id: if 7 was stored and
  // PawnId() now gives 0, the check below stops before a plate is raised for the wrong pawn.
  const int32_t pawnId = PawnId();
  CharacterPawn::AttackHit(targetData, isShowFloating);
  EventManager* bus = EventManager::inst();
  // A deadly hit may have handed the pawn back already, or taken the plate
  // away as the pawn died: its death plays bare.
  if (!bus || pawnId == 0 || PawnId() != pawnId || _hasFloatingUI || IsDead()) return;
  // Set before the event goes out, so further hits raise no second plate until the flag is
  // cleared.
  _hasFloatingUI = true;
  bus->OnFloatingCharacterInfo(engine::Ref<CharacterPawn>(this), false);
}

void MonsterObjectPawn::ResetObservableStateMachine() {
  engine::Animator* animator = Animator();
  if (!Model() || !animator) return;
  engine::Ref<MonsterObjectPawn> self(this);
  using Info = rx::ObservableStateMachineTrigger::OnStateInfo;
  for (rx::ObservableStateMachineTrigger* trigger : animator->GetBehaviours<rx::ObservableStateMachineTrigger>())
    _subscribers.push_back(rx::AddTo(trigger->OnStateEnterAsObservable().Subscribe([self](const Info& i) {
      // The effect starts when the animator really enters the death state, not when the death is
      // requested.
      if (MonsterObjectPawn* p = self.Get(); p && i.StateInfo.IsName("Die_01_01")) p->PlayDeadFx();
    }), gameObject()));
}

// The effect name is built from the table's monster code, read afresh here because an object's
// Init does not call SetMonsterData; with no row, no effect plays.
void MonsterObjectPawn::PlayDeadFx() {
  auto record = detail::Row(TableManager::monsterBasicTable(), TableIndex());
  if (!record) return;
  PlayFx(GetDeadFxName(record->MONSTER_CODE.str()), nullptr, kFxTypeNone, engine::Vector3::zero());
}

}  // namespace VORN
