// The hero where no pawn data and no tree exist (the barrack hall, the dress
// room, lobby displays, the draw cut scene), and the costume operations that
// dress a hero after an equipment change.
#include <string>

#include "engine/Animator.h"
#include "engine/NavMeshAgent.h"
#include "engine/Time.h"
#include "engine/behavior/BehaviorTree.h"
#include "framework/MyDebug.h"
#include "messages/common/Records_records.h"
#include "pawns/core/PawnServices.h"
#include "pawns/fx/FxFactory.h"
#include "pawns/kinds/PlayerPawn.h"
#include "pawns/model/PawnModel.h"
#include "runtime/Format.h"
#include "rx/ObservableStateMachineTrigger.h"
#include "rx/ObservableTriggers.h"
#include "shell/AssetManager.h"
#include "shell/BaseFactory.h"
#include "shell/Consts.h"
#include "state/DataManager.h"
#include "state/cBasePawnData.h"
#include "state/cCharacterData.h"
#include "state/cOtherPawnData.h"
#include "state/cSkillData.h"
#include "state/cUserPawnData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cCostumeBasicTable.h"
#include "tables/gen/cStanceBasicTable.h"

namespace VORN {

namespace {

// Shared by every hero. Each routine works out its deadline once, when it starts, so a new value
// changes only the deadlines of routines started later.
float g_barrackWalkTimeoutSeconds = PlayerPawn::kDefaultBarrackWalkTimeoutSeconds;

// The names serve twice: they are matched against the animator's states, and the first three also
// become the motion part of the effect names. Renaming one therefore changes which effect is asked
// for.
constexpr const char* kBarrackState = "Barrack_01_01";
constexpr const char* kSelectState1 = "Select_01_01";
constexpr const char* kSelectState2 = "Select_01_02";
constexpr const char* kCancelState = "Cancel_01_01";

// The row can be null for an index the table lacks; callers test it before reading.
std::shared_ptr<tbl::cCharacterBasicTable_Record> CharacterRow(int64_t index) {
  return detail::Row(TableManager::characterBasicTable(), index);
}

std::shared_ptr<tbl::cCostumeBasicTable_Record> CostumeRow(int64_t index) {
  return detail::Row(TableManager::costumeBasicTable(), index);
}

// The clothes costume the controllers are chosen by: the pawn data's, else
// the default clothes of the hero; 0 for none.
int64_t ClothesCostume(const std::shared_ptr<cBasePawnData>& data, int64_t tableIndex) {
  // Existing pawn data decides alone: if it answers 0, the default clothes are not tried, and the
  // controller loads below return without loading.
  if (data) return data->ClothesCostumeIndex();
  const auto row = CharacterRow(tableIndex);
  return row ? row->CLO_COSTUME_INDEX : 0;
}

}  // namespace

float PlayerPawn::BarrackWalkTimeoutSeconds() { return g_barrackWalkTimeoutSeconds; }
// Zero or a negative value restores the default of 10 seconds, so the limit cannot be switched
// off.
void PlayerPawn::SetBarrackWalkTimeoutSeconds(float seconds) {
  g_barrackWalkTimeoutSeconds = seconds > 0.0f ? seconds : kDefaultBarrackWalkTimeoutSeconds;
}

// ---- Barrack.

void PlayerPawn::SetupBarrackWeaponData(int64_t characterIndex) {
  PawnModel* model = Model();
  if (!model) return;
  // Set before the weapon is requested: GetBarrackFxName and the select sound read the character
  // from the model, not from the pawn's table index.
  model->SetBarrackCharIndex(characterIndex);
  // The callback may run after the model is gone, so it holds a Ref and looks the model up again
  // instead of keeping the raw pointer.
  engine::Ref<PawnModel> held(model);
  model->SetupStanceWeapon(0, 0, 0, "Barrack", [held, characterIndex] {
    PawnModel* m = held.Get();
    const auto row = CharacterRow(characterIndex);
    if (!m || !row) return;
    if (const auto costume = CostumeRow(row->WPN_COSTUME_INDEX))
      m->SetWeaponScale(costume->MESH_SCALE_01, costume->MESH_SCALE_02);
  });
}

std::string PlayerPawn::GetBarrackFxName(int32_t index, std::string_view motion) const {
  // Index 1 of motion "Select_01_01" gives "FX_Barrack_PC_{code}_01_Select_01_01_Index_1". Without
  // a model the lookup uses index 0, and without a row the code part stays empty.
  PawnModel* model = Model();
  const auto row = CharacterRow(model ? model->BarrackCharIndex() : 0);
  return runtime::Format("FX_Barrack_PC_{0}_01_{1}_Index_{2}",
                         {row ? row->CHARACTER_CODE.str() : std::string(), std::string(motion), index});
}

void PlayerPawn::ReturnBarrackFx() {
  FxFactory* factory = PawnServices::World().barrackFxFactory();
  if (!factory) return;
  for (const FxHandle& handle : _barrackReturnFxList) {
    FxEntry* entry = handle.Get();
    // The list is not emptied here, so a later state exit can meet the same handles again. Handles
    // without an entry, and entries the factory reports as contained, are passed over to avoid
    // returning an effect twice.
    if (entry && !factory->CheckContainsFx(entry)) factory->ReturnFx(entry, eFactoryPoolingCountType::DEFAULT);
  }
}

void PlayerPawn::ObservableStateMachineBarrackMotion() {
  // The old subscriptions go first, even when there is no model or animator, so a repeated call
  // does not play each effect twice. The list is the one ExpansionClearObservable empties too, so
  // the other handlers held in it end here as well.
  for (auto& d : _animatorSubscribers) d.Dispose();
  _animatorSubscribers.clear();
  engine::Animator* animator = Animator();
  if (!Model() || !animator) return;
  using Info = rx::ObservableStateMachineTrigger::OnStateInfo;
  engine::Ref<PlayerPawn> self(this);
  // The binding points only give the number of effects: three points ask for Index_0, Index_1 and
  // Index_2. An empty list plays nothing.
  auto playAll = [](PlayerPawn* p, const std::vector<engine::Ref<engine::Transform>>& points, const char* motion,
                    bool kept) {
    for (size_t i = 0; i < points.size(); ++i)
      p->PlayBarrackFx(p->GetBarrackFxName(static_cast<int32_t>(i), motion), kept, eFxType::NONE);
  };
  for (rx::ObservableStateMachineTrigger* trigger : animator->GetBehaviours<rx::ObservableStateMachineTrigger>()) {
    _animatorSubscribers.push_back(rx::AddTo(
        trigger->OnStateEnterAsObservable().Subscribe([self, playAll](const Info& i) {
          PlayerPawn* p = self.Get();
          PawnModel* model = p ? p->Model() : nullptr;
          if (!model) return;
          if (i.StateInfo.IsName(kBarrackState)) {
            playAll(p, model->TmFxBindingsBarrackMotion(), kBarrackState, true);
          } else if (i.StateInfo.IsName(kSelectState1)) {
            // This flag only tells that the selection has begun. The walk to the seat waits for
            // _finishSelectMotion, set on entering the second select state.
            p->_checkSelectMotion = true;
            IPawnWorld& world = PawnServices::World();
            world.CharacterRotationOffset(p->_tableIndex);
            playAll(p, model->TmFxBindingsSelectMotion1(), kSelectState1, false);
            p->StartRoutine(world.PlaySelectSound(model->BarrackCharIndex()));
          } else if (i.StateInfo.IsName(kSelectState2)) {
            // Set when the second state is entered, not when its clip ends; from the next frame
            // GotoBarrackPosition may start the walk.
            p->_finishSelectMotion = true;
            playAll(p, model->TmFxBindingsSelectMotion2(), kSelectState2, true);
          } else if (i.StateInfo.IsName(kCancelState)) {
            // Clearing both flags makes a walk under way stop renewing its destination; its time
            // limit keeps running and still puts the hero on the seat.
            p->_checkSelectMotion = false;
            p->_finishSelectMotion = false;
          }
        }),
        gameObject()));
    _animatorSubscribers.push_back(rx::AddTo(trigger->OnStateExitAsObservable().Subscribe([self](const Info& i) {
      PlayerPawn* p = self.Get();
      // These are the two states whose effects are played with kept = true. The first select state
      // plays its own with false, and leaving it returns nothing.
      if (p && (i.StateInfo.IsName(kSelectState2) || i.StateInfo.IsName(kBarrackState))) p->ReturnBarrackFx();
    }),
                                             gameObject()));
  }
}

void PlayerPawn::PlaceOnBarrackSeat(engine::Transform* parent) {
  // Stopped before the transform is moved by hand, so that the agent does not go on steering the
  // hero away from the seat.
  if (engine::NavMeshAgent* agent = _agent.Get()) agent->SetIsStopped(true);
  engine::Transform* tm = transform();
  if (parent) {
    tm->SetParent(parent, true);
    tm->SetLocalRotation(engine::Quaternion::identity());
    // Parenting kept the world pose, so the local height is still the one the hero stood at. Only
    // x and z are centred on the seat; a local (0.3, 0.1, -0.2) becomes (0, 0.1, 0).
    tm->SetLocalPosition({0.0f, tm->localPosition().y, 0.0f});
  }
  PlayAnimation(eCharacterAnimation::NONE);
  // Raised last, so whoever waits in WaitUntil_ArriveBarrackPos finds the hero already placed.
  _arriveBarrackPos = true;
}

engine::Routine PlayerPawn::GotoBarrackPosition(engine::Vector3 targetPos, engine::Transform* parent) {
  engine::Ref<PlayerPawn> self(this);
  engine::Ref<engine::Transform> seat(parent);
  // One deadline covers both the wait for the select motion and the walk: with 10 seconds, a
  // motion that takes 4 leaves 6 for walking.
  const float giveUpAt = engine::Time::time() + g_barrackWalkTimeoutSeconds;
  auto timedOut = [giveUpAt] { return engine::Time::time() >= giveUpAt; };
  while (self && !self->_finishSelectMotion && !timedOut()) co_await engine::NextFrame{};
  PlayerPawn* p = self.Get();
  if (!p) co_return;
  // False here means the time ran out. The join animation and the agent are then skipped, and the
  // first pass of the loop below places the hero unless it already stands there.
  if (p->_finishSelectMotion) {
    if (PawnModel* model = p->Model()) model->HideWeapons();
    p->PlayAnimation(eCharacterAnimation::JOIN);
    if (engine::NavMeshAgent* agent = p->_agent.Get()) agent->SetSpeed(kBarrackWalkSpeed);
  }
  while (true) {
    // The pawn can be destroyed while the routine is suspended, so the pointer is fetched anew
    // after each frame.
    p = self.Get();
    if (!p) co_return;
    if (engine::NavMeshAgent* agent = p->_agent.Get(); agent && p->_finishSelectMotion) {
      agent->SetIsStopped(false);
      agent->SetDestination(targetPos);
    }
    // The squared distance is compared, so the hero arrives within 0.1 units: 0.09 gives 0.0081
    // and passes, 0.11 gives 0.0121 and does not. Height counts as well.
    if ((p->transform()->position() - targetPos).sqrMagnitude() < 0.01f) break;
    if (timedOut()) {
      MyDebug::LogErrorFormat("PlayerPawn.GotoBarrackPosition ({0}) : not at the seat after {1} s, placed there",
                              {p->TableIndex(), g_barrackWalkTimeoutSeconds});
      p->transform()->SetPosition(targetPos);
      break;
    }
    co_await engine::NextFrame{};
  }
  // The seat may have been destroyed during the walk; the null parent then leaves the hero
  // unparented at its position, still marked as arrived.
  p->PlaceOnBarrackSeat(seat.Get());
}

// Ends alike on the motion, on the time limit and on the pawn's destruction. A timeout leaves the
// flag false, so a caller that needs the difference must read FinishSelectMotion().
engine::Routine PlayerPawn::WaitUntil_FinishSelectMotion() {
  engine::Ref<PlayerPawn> self(this);
  const float giveUpAt = engine::Time::time() + g_barrackWalkTimeoutSeconds;
  while (self && !self->_finishSelectMotion) {
    if (engine::Time::time() >= giveUpAt) {
      MyDebug::LogError("PlayerPawn.WaitUntil_FinishSelectMotion : no select motion, not waited for any longer");
      co_return;
    }
    co_await engine::NextFrame{};
  }
}

engine::Routine PlayerPawn::WaitUntil_ArriveBarrackPos() {
  engine::Ref<PlayerPawn> self(this);
  // The limit counts from the start of this wait, not from the start of the walk.
  const float giveUpAt = engine::Time::time() + g_barrackWalkTimeoutSeconds;
  while (self && !self->_arriveBarrackPos) {
    if (engine::Time::time() >= giveUpAt) {
      MyDebug::LogError("PlayerPawn.WaitUntil_ArriveBarrackPos : not at the seat, not waited for any longer");
      co_return;
    }
    co_await engine::NextFrame{};
  }
}

// ---- Display controllers.

void PlayerPawn::SetLobbyAnimatorController() {
  const int64_t clothes = ClothesCostume(_pawnData, _tableIndex);
  if (clothes == 0) return;
  engine::Ref<PlayerPawn> self(this);
  StartRoutine(AssetManager::LoadLobbyAnimatorController(clothes, [self](engine::RuntimeAnimatorController* c) {
    PlayerPawn* p = self.Get();
    PawnModel* model = p ? p->Model() : nullptr;
    // A failed load leaves the current controller in place.
    if (!c || !model) return;
    model->SetupAnimatorController(c);
    p->PlayAnimation(eCharacterAnimation::NONE);
  }));
}

// The given act runs only after the controller is set. With no clothes costume, a failed load, or
// a pawn or model gone meanwhile, it is not called, so a caller must not wait on it alone.
void PlayerPawn::DisplaySetAnimatorController(int64_t stanceIndex, std::function<void()> act) {
  const int64_t clothes = ClothesCostume(_pawnData, _tableIndex);
  if (clothes == 0) return;
  engine::Ref<PlayerPawn> self(this);
  StartRoutine(AssetManager::LoadAnimatorController(
      clothes, stanceIndex, [self, stanceIndex, act = std::move(act)](engine::RuntimeAnimatorController* c) {
        PlayerPawn* p = self.Get();
        PawnModel* model = p ? p->Model() : nullptr;
        if (!c || !model) return;
        model->SetupAnimatorController(c);
        // Stance 0 stands for no weapon and leaves the fight parameter untouched; any other stance
        // switches it on before the animation is played.
        p->_isNoWeapon = stanceIndex == 0;
        if (!p->_isNoWeapon) model->SetAnimatorParameterBool(Consts::ANIM_PARAM_HASH_FIGHT, true);
        p->PlayAnimation(eCharacterAnimation::NONE);
        if (act) act();
      }));
}

void PlayerPawn::ForcePlaySkillAnimation(int64_t stanceIndex, int64_t skillIndex) {
  StartRoutine(ForcePlaySkillAnimationRoutine(stanceIndex, skillIndex));
}

engine::Routine PlayerPawn::ForcePlaySkillAnimationRoutine(int64_t stanceIndex, int64_t skillIndex) {
  const auto row = detail::Row(TableManager::stanceBasicTable(), stanceIndex);
  // An unknown stance ends here, before the tree and the current stance are touched.
  if (!row) co_return;
  // A running tree would keep choosing animations over the forced one, so it is disabled and its
  // behaviour taken off. Nothing here puts it back.
  if (auto* tree = BehaviorTree(); tree && tree->IsRunning()) {
    tree->DisableBehavior();
    tree->SetExternalBehavior(nullptr);
  }
  // The stance row goes in before the controller is requested, since that load depends on the
  // stance.
  SetStanceData(row);
  SetStanceAnimatorController(true, false);
  ApplyUseSkill(cSkillData(skillIndex, 1));
  engine::Ref<PlayerPawn> self(this);
  // Guards the wait for the controller. When it passes, the skill is played anyway with whatever
  // controller the model has.
  const float giveUpAt = engine::Time::time() + g_barrackWalkTimeoutSeconds;
  while (self && self->_isWaitForStanceChange && engine::Time::time() < giveUpAt) co_await engine::NextFrame{};
  if (PlayerPawn* p = self.Get()) p->PlayAnimation(eCharacterAnimation::SKILL, skillIndex, 0, false);
}

// ---- Costume.

void PlayerPawn::SetupStanceWeapon(int64_t stanceIdx, int64_t costumeIndex, std::function<void()> action) {
  PawnModel* model = Model();
  if (!model) return;
  int32_t refineCount = 0;
  // Pawn id 0, a display hero, keeps refine count 0. An own hero's count comes from its equipped
  // weapon, another player's from its pawn data.
  if (_pawnId >= 1) {
    DataManager* dm = DataManager::inst();
    std::shared_ptr<cUserPawnData> own;
    if (dm && dm->TryGetUserPawnData(_pawnId, own)) {
      std::shared_ptr<cCharacterData> hero;
      if (dm->TryGetCharacterData(_tableIndex, hero) && hero) refineCount = hero->GetEquipRefineCount(eNetEquipType::WEAPON);
    } else if (auto other = std::dynamic_pointer_cast<cOtherPawnData>(_pawnData)) {
      refineCount = other->GetEquipRefineCount();
    }
  }
  engine::Ref<PlayerPawn> self(this);
  model->SetupStanceWeapon(stanceIdx, costumeIndex, refineCount, "Common",
                           [self, costumeIndex, action = std::move(action)] {
                             // The action runs even if the pawn is gone by now, so it must not
                             // count on the hero. The pawn is looked up only afterwards, which
                             // also covers an action that destroys it.
                             if (action) action();
                             PlayerPawn* p = self.Get();
                             PawnModel* m = p ? p->Model() : nullptr;
                             if (!m || costumeIndex == 0 || !CharacterRow(p->_tableIndex)) return;
                             if (const auto costume = CostumeRow(costumeIndex))
                               m->SetWeaponScale(costume->MESH_SCALE_01, costume->MESH_SCALE_02);
                           });
}

void PlayerPawn::SetupBackCostume(int64_t itemIndex) {
  PawnModel* model = Model();
  if (!model) return;
  DataManager* dm = DataManager::inst();
  uint64_t uid = 0;
  // With a pawn id only an own hero gets a uid; others pass 0. Without one, the user's character
  // of this table index is tried first, and pawn data, when present, overrides it.
  if (_pawnId != 0) {
    std::shared_ptr<cUserPawnData> own;
    if (dm && dm->TryGetUserPawnData(_pawnId, own) && own) uid = own->CharUid();
  } else {
    if (dm) uid = dm->FindUserCharacterUid(_tableIndex);
    if (_pawnData) uid = _pawnData->CharUid();
  }
  model->SetupBackCostume(itemIndex, uid);
  if (_pawnData) _pawnData->SetBackCostumeIndex(itemIndex);
}

void PlayerPawn::ShowBackCostume(int64_t itemIndex, uint64_t /*charUid*/) {
  PawnModel* model = Model();
  if (!model) return;
  // The item index matters only while the model has no back costume; an existing one is shown
  // again as it is.
  if (!model->CurBackCostume())
    SetupBackCostume(itemIndex);
  else
    model->ShowBackCostume();
}

void PlayerPawn::ClearBackCostume(bool isUnEquip) {
  // Only a real unequip clears the recorded index, and it does so even without a model. Otherwise
  // the record survives and the costume can be set up again from it.
  if (isUnEquip && _pawnData) _pawnData->SetBackCostumeIndex(0);
  if (PawnModel* model = Model()) model->ClearBackCostume();
}

void PlayerPawn::CreateWeaponRefineEffect() {
  PawnModel* model = Model();
  if (!model) return;
  // The old effect is given back before the weapon is set up again with the current stance and
  // refine count. Without pawn data the costume is 0, and the weapon's scale is left alone.
  model->ReturnWpnRefineEffect();
  SetupStanceWeapon(_stanceIndex, _pawnData ? _pawnData->WeaponCostumeIndex() : 0, nullptr);
}

void PlayerPawn::SetModelScale() {
  CharacterPawn::SetModelScale();
  PawnModel* model = Model();
  const auto row = CharacterRow(_tableIndex);
  if (!model || !row) return;
  // The mesh scale comes from the default clothes in the hero's row, not from the costume in the
  // pawn data.
  if (const auto costume = CostumeRow(row->CLO_COSTUME_INDEX)) model->SetMeshScale(costume->MESH_SCALE_01);
}

void PlayerPawn::ApplyTableIndex(int64_t tableIndex) {
  // The index is stored even when no row exists for it; the attack and job types then keep their
  // former values.
  _tableIndex = tableIndex;
  if (const auto row = CharacterRow(tableIndex)) {
    _attackType = row->ATTACK_TYPE;
    _jobType = row->JOB_TYPE;
  }
}

}  // namespace VORN
