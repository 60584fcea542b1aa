// A hero's stance: its row, the controller of its costume and stance, the
// animation requests turned into parameters, the basic-attack pacing, fight
// mode and the attack effect names.
#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "framework/MyDebug.h"
#include "pawns/core/PawnServices.h"
#include "pawns/fx/FxFactory.h"
#include "pawns/kinds/PlayerPawn.h"
#include "pawns/model/PawnModel.h"
#include "rx/MainThreadScheduler.h"
#include "rx/ObservableTriggers.h"
#include "shell/AssetManager.h"
#include "runtime/Format.h"
#include "shell/Consts.h"
#include "shell/events/EventRecords.h"
#include "state/DataManager.h"
#include "state/cBasePawnData.h"
#include "state/cCharacterData.h"
#include "state/cUserPawnData.h"
#include "tables/TableManager.h"
#include "tables/gen/cSkillBasicTable.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cCostumeBasicTable.h"
#include "tables/gen/cStanceBasicTable.h"

namespace VORN {

namespace {

// A null model gives a null animator, so callers cover both cases with one test.
engine::Animator* AnimatorOf(PawnModel* model) { return model ? model->animator() : nullptr; }

}  // namespace

// Swaps in a stance row and copies the numbers the attack and move code reads. The unload needs
// the old record, so it has to come before the assignment below.
void PlayerPawn::SetStanceData(const StanceRecord& row) {
  // The current stance's effects go, even when the new row is missing.
  if (_stanceBasicTableRecord) UnloadStanceBasicAttackFx(_stanceBasicTableRecord->STANCE_INDEX);
  // With no new row the old record, skill, attack speed, range and sprint speed all stay as they
  // were.
  if (!row) return;
  _stanceBasicTableRecord = row;
  _basicAttackSkillIndex = row->SKILL_INDEX;
  _attackSpeed = row->ASPD;
  _attackRange = row->ATTACK_RANGE;
  IPawnZoneWorld* zone = PawnServices::CurZoneWorld();
  // Row speed times the zone's factor, for example 4.0 * 1.5 = 6.0. Without a zone the factor is 1
  // and the row's speed stands.
  _defaultSprintSpeed = row->MSPD * (zone ? zone->MagSprintSpeed() : 1.0f);
}

void PlayerPawn::SetupStanceWeapon(int64_t stanceIndex, int64_t weaponCostumeIndex) {
  SetupStanceWeapon(stanceIndex, weaponCostumeIndex, nullptr);
}

// Chooses the controller for the costume and stance, then loads it in a routine whose callback
// finishes the change. _isWaitForStanceChange is raised here and has to be lowered on each way
// out: by the early exits when nothing will be loaded, otherwise by the callback.
void PlayerPawn::SetStanceAnimatorController(bool isDisplay, bool isForceNoweapon) {
  if (!_stanceBasicTableRecord) return;
  DataManager* dm = DataManager::inst();
  const bool town = dm && dm->IsCurZoneCity();
  // The condition groups as ((town && !isDisplay) || isForceNoweapon). Stance 0 is the one without
  // a weapon: a hero of stance 5 gets 0 in a city, 5 when displayed there, and 0 wherever it is
  // forced.
  _stanceIndex = (town && !isDisplay) || isForceNoweapon ? 0 : _stanceBasicTableRecord->STANCE_INDEX;
  _isWaitForStanceChange = true;
  int64_t clothes = 0;
  if (_pawnData) {
    // The costume in the pawn's data comes first; a pawn without data falls back to the one in its
    // character row.
    clothes = _pawnData->ClothesCostumeIndex();
  } else if (const auto row = detail::Row(TableManager::characterBasicTable(), _tableIndex)) {
    clothes = row->CLO_COSTUME_INDEX;
  } else {
    _isWaitForStanceChange = false;
    return;
  }
  if (clothes == 0) {
    // No costume, no controller to wait for.
    _isWaitForStanceChange = false;
    return;
  }
  if (AssetManager::AnimatorControllerName(clothes, _stanceIndex).empty()) {
    // The load would end without an answer: no controller, and no wait.
    _isNotStanceController = true;
    _isWaitForStanceChange = false;
  } else {
    engine::Ref<PlayerPawn> self(this);
    // Numbers the load so that a late answer can be told from the current one. If load 4 starts
    // while 3 is still running, the answer to 3 finds _stanceLoad at 4 and returns, leaving the
    // wait flag to load 4. The pawn id is kept as well, because this object may carry another pawn
    // by then.
    const uint32_t load = ++_stanceLoad;
    const int32_t pawnId = _pawnId;
    StartRoutine(AssetManager::LoadAnimatorController(
        clothes, _stanceIndex, [self, load, pawnId](engine::RuntimeAnimatorController* controller) {
          PlayerPawn* p = self.Get();
          if (!p || p->_stanceLoad != load || p->_pawnId != pawnId) return;
          p->_isWaitForStanceChange = false;
          PawnModel* model = p->Model();
          // The wait is already over at this point, so a failed load or a missing model leaves the
          // hero marked as without a controller but not stuck waiting.
          if (!controller || !model) {
            p->_isNotStanceController = true;
            return;
          }
          // The controller goes in before anything is played, since PlayAnimation returns at once
          // while the animator has no runtime controller.
          model->SetupAnimatorController(controller);
          p->_isNoWeapon = p->_stanceIndex == 0;
          p->ObservableStateMachine(p->_stanceIndex, p->_isNoWeapon);
          // The no-weapon stance gets neither attack effects nor a fight state. Otherwise the
          // fight state is read afresh and written to the new controller directly, because for a
          // user pawn the subscriber of _isFightMode does not write the parameter itself.
          if (!p->_isNoWeapon) {
            p->LoadStanceBasicAttackFx(p->_stanceIndex);
            DataManager* d = DataManager::inst();
            const bool fight = d && d->IsMyPawnsAnyFightMode().Value();
            p->SetIsFightMode(fight);
            model->SetAnimatorParameterBool(Consts::ANIM_PARAM_HASH_FIGHT, fight);
          }
          // NONE sets no parameter of its own; it clears those left over and makes NONE the
          // current type, so the next request is not taken for a repeat. A moving pawn is spared,
          // as this would also zero its speed floats.
          if (p->CurState() != ePawnState::STATE_MOVE) p->PlayAnimation(eCharacterAnimation::NONE, 0, 0, false);
          p->_isNotStanceController = false;
        }));
  }
  // Weapon and back costume do not wait for the controller's callback. The weapon follows the
  // stance chosen above, so in a city it is set up for stance 0.
  if (!isDisplay && _pawnData) {
    SetupStanceWeapon(_stanceIndex, _pawnData->WeaponCostumeIndex());
    if (PawnModel* model = Model()) model->SetupBackCostume(_pawnData->BackCostumeIndex(), _pawnData->CharUid());
  }
}

// Asks for the stance held in reserve in the user's pawn data. Without that data or a data manager
// nothing is sent.
void PlayerPawn::SetChangeReservationStance() {
  auto data = std::dynamic_pointer_cast<cUserPawnData>(_pawnData);
  DataManager* dm = DataManager::inst();
  if (!data || !dm) return;
  engine::Ref<PlayerPawn> self(this);
  const int32_t pawnId = _pawnId;
  // Offline the state applies the stance and raises its change at once.
  dm->SendPkt_ChangeStance(_pawnId, data->GetChangeReservationStanceIndex(), [self, pawnId](bool ok) {
    PlayerPawn* p = self.Get();
    // Only a refusal is handled here: no controller load will follow it, so the wait has to end
    // now. The id test drops an answer meant for a pawn this object no longer carries.
    if (!ok && p && p->_pawnId == pawnId) p->_isWaitForStanceChange = false;
  });
}

void PlayerPawn::UpdateCaracterChangeStance(const cPawnChangeStance& e) {
  // A skill of the old stance is no longer the hero's to finish.
  RemoveUseSkill();
  // The record has to be in place before the controller is chosen, because
  // SetStanceAnimatorController takes the stance index from it.
  SetStanceData(e._stanceBasicTableRecord);
  SetStanceAnimatorController(false, false);
}

// Ties fight mode to the animator by two routes. A user pawn's own flag only makes the data
// manager refresh the shared value, and the second subscription brings that value back to the pawn
// and its animator. Any other pawn writes its flag straight to the animator.
void PlayerPawn::ActionInitialize() {
  CharacterPawn::ActionInitialize();
  engine::Ref<PlayerPawn> self(this);
  _subscribers.push_back(rx::AddTo(_isFightMode.Subscribe([self](const bool& fight) {
                                     PlayerPawn* p = self.Get();
                                     if (!p || p->_isNoWeapon) return;
                                     // A change either way sets the fight time back to zero.
                                     // Without a weapon the change is ignored altogether.
                                     p->_fightTime = 0.0f;
                                     DataManager* dm = DataManager::inst();
                                     if (p->_isUserPawn) {
                                       if (dm) dm->RefreshAnyMyPawnFightMode();
                                     } else if (PawnModel* model = p->Model()) {
                                       model->SetAnimatorParameterBool(Consts::ANIM_PARAM_HASH_FIGHT, fight);
                                     }
                                   }),
                                   gameObject()));
  if (_isUserPawn)
    if (DataManager* dm = DataManager::inst())
      _subscribers.push_back(rx::AddTo(dm->IsMyPawnsAnyFightMode().Subscribe([self](const bool& fight) {
                                         PlayerPawn* p = self.Get();
                                         if (!p || p->_isNoWeapon) return;
                                         p->SetIsFightMode(fight);
                                         if (PawnModel* model = p->Model())
                                           model->SetAnimatorParameterBool(Consts::ANIM_PARAM_HASH_FIGHT, fight);
                                       }),
                                       gameObject()));
  SetStanceAnimatorController(false, false);
}

// Runs the base handling, then the full request with no skill and count 0. An ATTACK asked for
// this way is therefore paced by the first attack clip.
void PlayerPawn::PlayAnimation(eCharacterAnimation animation) {
  CharacterPawn::PlayAnimation(animation);
  PlayAnimation(animation, 0, 0, false);
}

// Turns one request into animator parameters: drop repeats, record the request, clear the old
// parameters, set the new ones. While there is no controller the request is not recorded, so the
// same request works once one is loaded. After DEAD every request is dropped, REVIVE included,
// until _curAnimationType is changed elsewhere.
void PlayerPawn::PlayAnimation(eCharacterAnimation animType, int64_t skillIndex, int32_t attackCount,
                               bool autoTypeChange) {
  using A = eCharacterAnimation;
  // The trees ask for the playing animation every frame: answered before
  // the model and animator are fetched.
  if (_curAnimationType == A::DEAD) return;
  // Attacks and skills are repeats only if skill and count match too: ATTACK with count 2 plays
  // after count 1, but a second count 1 is dropped. Other types compare by type alone. With
  // autoTypeChange even an exact repeat plays again.
  if (!autoTypeChange) {
    const bool battle = animType == A::ATTACK || animType == A::SKILL;
    if (battle ? (animType == _curAnimationType && skillIndex == _curAnimationSkillIndex &&
                  attackCount == _curAnimationAttackCount)
               : animType == _curAnimationType)
      return;
  }
  PawnModel* model = Model();
  engine::Animator* animator = AnimatorOf(model);
  if (!animator || !animator->runtimeAnimatorController()) return;
  _curAnimationType = animType;
  _curAnimationSkillIndex = skillIndex;
  _curAnimationAttackCount = attackCount;
  // Has to stand between the assignments above and the switch: it reads _curAnimationType to
  // decide what to spare, and it clears the very flags and triggers the switch sets.
  InitAnimatorParameter();
  DataManager* dm = DataManager::inst();
  IPawnZoneWorld* zone = PawnServices::CurZoneWorld();
  const float arena = dm && dm->IsCurArenaWorld() && zone ? zone->ArenaPlaySpeed() : 1.0f;
  auto flag = [model](int32_t hash) { model->SetAnimatorParameterBool(hash, true); };
  auto trigger = [model](int32_t hash) { model->SetAnimatorParameterTrigger(hash); };
  switch (animType) {
    case A::IDLE: flag(Consts::ANIM_PARAM_HASH_IDLE); break;
    case A::MOVE:
      InitAttackCount();
      flag(Consts::ANIM_PARAM_HASH_MOVE);
      break;
    case A::ATTACK: {
      _isBattleAnimationEnd = false;
      flag(Consts::ANIM_PARAM_HASH_FIGHT);
      // Count and speed are written before the ATTACK flag, so they are in place when the flag
      // starts the transition. The speed replaces the plain one InitAnimatorParameter has just
      // set.
      model->SetAnimatorParameterInt(Consts::ANIM_PARAM_HASH_ATTACKCOUNT, attackCount);
      animator->SetSpeed(GetCalBasicAttackAnimationSpeed(attackCount) * arena);
      flag(Consts::ANIM_PARAM_HASH_ATTACK);
      break;
    }
    case A::SKILL: PlaySkillAnimation(skillIndex, attackCount, arena); break;
    case A::DEAD: trigger(Consts::ANIM_PARAM_HASH_DIE); break;
    case A::REVIVE: trigger(Consts::ANIM_PARAM_HASH_REVIVE); break;
    case A::GATHER: flag(Consts::ANIM_PARAM_HASH_GATHER); break;
    case A::BARRACK: trigger(Consts::ANIM_PARAM_HASH_BARRACK); break;
    case A::SELECT: trigger(Consts::ANIM_PARAM_HASH_SELECT); break;
    case A::CANCEL: trigger(Consts::ANIM_PARAM_HASH_CANCEL); break;
    case A::JOIN: flag(Consts::ANIM_PARAM_HASH_JOIN); break;
    // Knockback and stun share the INABILITY trigger; the flag raised beside it tells them apart
    // and stays up until the next accepted request clears it.
    case A::KNOCKBACK:
      flag(Consts::ANIM_PARAM_HASH_KNOCKBACK);
      trigger(Consts::ANIM_PARAM_HASH_INABILITY);
      break;
    case A::STUN:
      flag(Consts::ANIM_PARAM_HASH_STUN);
      trigger(Consts::ANIM_PARAM_HASH_INABILITY);
      break;
    case A::YES: trigger(Consts::ANIM_PARAM_HASH_YES); break;
    case A::NO: trigger(Consts::ANIM_PARAM_HASH_NO); break;
    case A::NONE: break;
  }
}

// Gives the skill's place in the stance, counted from 1, and 0 when it has none. With slots 11,
// 12, 0, 0 skill 12 gives 2. Index 0 is refused first, or it would match the empty third slot and
// give 3.
int32_t PlayerPawn::SkillSlot(int64_t skillIndex) const {
  const auto& row = _stanceBasicTableRecord;
  if (!row || skillIndex == 0) return 0;
  const int64_t slots[] = {row->SKILL_INDEX_01, row->SKILL_INDEX_02, row->SKILL_INDEX_03, row->SKILL_INDEX_04};
  for (int32_t i = 0; i < 4; ++i)
    if (slots[i] == skillIndex) return i + 1;
  return 0;
}

// Puts the animator back to a neutral state, apart from what the current animation type still
// needs. PlayAnimation calls it after recording the new type.
void PlayerPawn::InitAnimatorParameter() {
  PawnModel* model = Model();
  engine::Animator* animator = AnimatorOf(model);
  if (!animator || !animator->runtimeAnimatorController()) return;
  DataManager* dm = DataManager::inst();
  IPawnZoneWorld* zone = PawnServices::CurZoneWorld();
  // Undoes the speed a basic attack may have set, which would otherwise carry over into the next
  // animation.
  animator->SetSpeed(dm && dm->IsCurArenaWorld() && zone ? zone->ArenaPlaySpeed() : 1.0f);
  model->transform()->SetLocalRotation(engine::Quaternion::identity());
  using T = engine::AnimatorControllerParameterType;
  for (const auto& [hash, p] : model->AnimatorParameters()) {
    switch (p.type) {
      case T::Float:
        // MOVE keeps its speed floats so that a walk does not restart from zero. For other types
        // the stored speeds return to the minimum while the animator's floats go to 0.
        if (_curAnimationType != eCharacterAnimation::MOVE) {
          _curSpeed = _curSpeedValue = _minMoveSpeed;
          animator->SetFloat(hash, 0.0f);
        }
        break;
      case T::Int:
        if (_curAnimationType != eCharacterAnimation::ATTACK) animator->SetInteger(hash, 0);
        break;
      case T::Bool:
        // FIGHT outlasts single animations: fight mode drives it, so a change from ATTACK to IDLE
        // must not clear it.
        if (hash != Consts::ANIM_PARAM_HASH_FIGHT) animator->SetBool(hash, false);
        break;
      case T::Trigger: animator->ResetTrigger(hash); break;
    }
  }
}

// Paces a basic attack by comparing the clip's length with the attack interval. Besides returning
// the playback speed it sets _isNextAttackPossible and may start a timer, so it should be called
// once for each swing and not as a mere query.
float PlayerPawn::GetCalBasicAttackAnimationSpeed(int32_t attackCount) {
  static constexpr const char* kClips[] = {"Attack_01_01", "Attack_02_01", "Attack_03_01"};
  // A count outside 1 to 3, or a clip the model lacks, falls back to the first clip. If that is
  // missing too, the speed is 1 and the running timer is left alone.
  float a = attackCount >= 1 && attackCount <= 3 ? GetAnimationLength(kClips[attackCount - 1]) : 0.0f;
  if (a == 0.0f) a = GetAnimationLength(kClips[0]);
  if (a == 0.0f) return 1.0f;
  // The attack speed value acts as a time, so a larger one means slower attacks: 1.28 leaves an
  // interval of 1.0.
  const float i = GetAttackSpeed() - 0.28f;
  // The last swing's timer has to go, or it would allow the next attack too early for this swing.
  StopNextAttackSubscriber();
  // Written as a negation so that NaN is caught as well; the second test catches infinity.
  if (!(i > 0.0f) || !std::isfinite(i)) {
    // No interval to pace by: the clip plays at its speed, the next at once.
    _isNextAttackPossible = true;
    return 1.0f;
  }
  // The clip fits: 0.8 in an interval of 1.0 plays at speed 1, and the timer holds the next attack
  // back until 1.0 has passed since the start of this one.
  if (a <= i) {
    _isNextAttackPossible = false;
    engine::Ref<PlayerPawn> self(this);
    // Straight on the scheduler, as a timer stream would arm it, without its
    // observer's closures on the heap at every swing.
    rx::Disposable next = rx::MainThreadScheduler::Instance().Schedule(i, rx::TimeKind::Scaled, [self] {
      if (PlayerPawn* p = self.Get()) p->_isNextAttackPossible = true;
    });
    _nextAttackSubscriber = rx::AddTo(std::move(next), gameObject());
    return 1.0f;
  }
  _isNextAttackPossible = true;
  // The clip is too long and is sped up to fit: 1.5 in an interval of 1.0 gives speed 1.5. The
  // clip then fills the interval, so no timer is needed.
  return a / i;
}

// Leaves _isNextAttackPossible as it is. A caller that cancels a pending timer has to set the flag
// itself, or it stays false.
void PlayerPawn::StopNextAttackSubscriber() {
  _nextAttackSubscriber.Dispose();
  _nextAttackSubscriber = {};
}

// Looks up the effect name for the hero, stance and attack number, using the weapon costume's own
// set if it has one. Returns a reference, so the empty answer is a static string.
const std::string& PlayerPawn::GetBasicAttackFxName(int32_t number) {
  static const std::string none;
  IPawnZoneWorld* zone = PawnServices::CurZoneWorld();
  FxFactory* fx = zone ? zone->fxFactory() : nullptr;
  const std::string_view stance = _stanceBasicTableRecord ? _stanceBasicTableRecord->STANCE_CODE.view() : std::string_view();
  int64_t weaponCostume = 0;
  if (!_pawnData) {
    MyDebug::LogError("!!! GetBasicAttackFxName : _pawnData == null");
  } else {
    weaponCostume = _pawnData->WeaponCostumeIndex();
  }
  std::string_view effectCode;
  if (weaponCostume != 0)
    if (const auto costume = detail::Row(TableManager::costumeBasicTable(), weaponCostume))
      if (costume->EFFECT_CODE.view().find("None") == std::string_view::npos) effectCode = costume->EFFECT_CODE.view();
  using K = FxFactory::eNameKind;
  // The code stays empty without a weapon costume, without its row, or when the row's code
  // contains "None" anywhere; the plain names are used then.
  const K kind = effectCode.empty() ? K::ATTACK_PC : K::ATTACK_PC_COSTUME;
  if (!fx) return none;
  // The names are the factory's cache: a hit builds none of them again.
  const std::string& name = fx->FindName(kind, _pawnCode, stance, number, effectCode);
  // An attack number without a name of its own uses number 0 of the same kind: if 3 is missing, 0
  // is tried.
  return name.empty() ? fx->FindName(kind, _pawnCode, stance, 0, effectCode) : name;
}

}  // namespace VORN
