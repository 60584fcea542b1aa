/*
 * Drives the pawn on show in the asset tester: it moves the pawn by the pad, plays a picked
 * animation, and matches effects and sounds to it. SetPawn comes first, since it clears what
 * SetAnimationData stores and sets the model that SetAnimatorController works on. Events
 * subscribed in Start set the pad direction and gait that Update reads, or go to PlayAnimation and
 * PauseAnimation. Entering a watched animator state creates effects through OnStateEntered, while
 * a delayed call ends the animation or starts a skill's next part. _isPlayingSelectAnimation holds
 * pad movement back meanwhile.
 */
#include "tools/asset_tester/AssetTesterPawnController.h"

#include <cmath>
#include <utility>
#include <vector>

#include "engine/Animator.h"
#include "engine/AnimatorController.h"
#include "engine/GameObject.h"
#include "engine/NavMeshAgent.h"
#include "engine/Transform.h"
#include "framework/BaseAssetManager.h"
#include "pawns/core/CharacterPawn.h"
#include "pawns/fx/FxEntry.h"
#include "pawns/kinds/PawnExpansion.h"
#include "pawns/model/BaseModel.h"
#include "pawns/model/EquipUnits.h"
#include "pawns/model/PawnModel.h"
#include "presentation/sound/SoundManager.h"
#include "runtime/Format.h"
#include "runtime/Text.h"
#include "rx/ObservableStateMachineTrigger.h"
#include "rx/ObservableTriggers.h"
#include "shell/CameraManager.h"
#include "shell/EventManager.h"
#include "shell/UpdateManager.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cSkillBasicTable.h"
#include "tables/gen/cStanceBasicTable.h"
#include "tools/asset_tester/AssetTesterPresenter.h"
#include "tools/asset_tester/UIPanel_AssetTesterMain.h"
#include "ui/framework/UIManager.h"
#include "world/manager/WorldManager.h"
#include "world/zone/ZoneWorld.h"

namespace VORN::Tool {

VORN_REGISTER_TYPE(AssetTesterPawnController)

namespace {

using T = eAssetTesterAssetType;
using Gait = eAssetTesterPawnMoveType;

// Compares the squared length, so lengths under 1e-5 count as zero: 1e-6 squares to 1e-12 and
// passes, 1e-4 squares to 1e-8 and does not.
bool IsZero(const engine::Vector2& v) { return v.x * v.x + v.y * v.y < 1e-10f; }
bool IsZero(const engine::Vector3& v) { return v.x * v.x + v.y * v.y + v.z * v.z < 1e-10f; }

// Asked anew at each use rather than stored with the pawn. Without a presenter the answer is NONE,
// which the switches on it send to their default.
eAssetTesterAssetType PawnKind() {
  const AssetTesterPresenter* presenter = AssetTesterPresenter::Live();
  return presenter ? presenter->CurPawnAssetType() : T::NONE;
}

// FREE stands in when there is no presenter, and it is the mode in which Start's handler accepts
// the pad.
eAssetTesterCameraMode CameraMode() {
  const AssetTesterPresenter* presenter = AssetTesterPresenter::Live();
  return presenter ? presenter->CurCameraMode() : eAssetTesterCameraMode::FREE;
}

// The text between the first and the second "_" (to the end without a second).
std::string SecondPart(std::string_view name) {
  // For "Mon_Wolf_01" the marks are at 3 and 8, so 8 - 3 - 1 = 4 characters from index 4 give
  // "Wolf". A name without "_" gives an empty string.
  const size_t first = name.find('_');
  if (first == std::string_view::npos) return {};
  const size_t second = name.find('_', first + 1);
  return std::string(name.substr(first + 1, second == std::string_view::npos ? std::string_view::npos : second - first - 1));
}

// Pads to at least two digits: 3 becomes "03" and 12 stays "12".
std::string PaddedTwoDigits(int32_t v) { return runtime::Format("{0:0#}", {v}); }

// The 60 state names whose time the screen shows, by their name hash.
const runtime::Dictionary<int32_t, std::string>& KnownStates() {
  // Built on the first call and shared by all controllers afterwards. The animator reports a state
  // by hash, so this table is the way back to a name.
  static const runtime::Dictionary<int32_t, std::string> states = [] {
    runtime::Dictionary<int32_t, std::string> d;
    const auto add = [&d](std::string name) { d.TryAdd(engine::Animator::StringToHash(name), std::move(name)); };
    for (const char* n : {"Idle_01_01", "Stand_01_01", "Attack_01_01", "Attack_02_01", "Attack_03_01", "Stun_01_01",
                          "Fight_01_01", "Die_01_01"})
      add(n);
    for (int skill = 1; skill <= 5; ++skill)
      for (int part = 1; part <= 9; ++part) add(AssetTesterSkillClipName(skill, part));
    for (const char* n : {"Knockback_01_01", "Knockback_01_02", "Knockback_01_03", "Revive_01_01", "Yes_01_01",
                          "No_01_01", "Gather_01_01"})
      add(n);
    return d;
  }();
  return states;
}

}  // namespace

// Speeds for the navigation agent. A value outside the three gaits falls through to 0, which keeps
// the agent in place.
float AssetTesterPawnController::MoveSpeedOf(eAssetTesterPawnMoveType gait) {
  switch (gait) {
    case Gait::WALK: return 3.0f;
    case Gait::RUN: return 6.5f;
    case Gait::SPRINT: return 12.0f;
  }
  return 0.0f;
}

// Builds the identity that OnStateEntered compares, not a clip name: the first attack has number 1
// and value 0 and gives "Attack_01_00", while skill numbers start at 0 there.
std::string AssetTesterPawnController::GetStateAnimationName(const std::string& code, int32_t number, int32_t value) {
  return code + "_" + PaddedTwoDigits(number) + "_" + PaddedTwoDigits(value);
}

// A hash outside the known states returns false and leaves name as it was.
bool AssetTesterPawnController::TryGetStateName(int32_t hash, std::string& name) {
  const std::string* found = KnownStates().Find(hash);
  if (!found) return false;
  name = *found;
  return true;
}

// The model's own clip decides if it has one by this name; the clip list from SetAnimationData is
// asked otherwise.
bool AssetTesterPawnController::IsEmptyAnimation(const std::string& name) const {
  const engine::AnimationClip* clip = nullptr;
  if (BaseModel* model = _pawnModel.Get(); model && model->TryGetClip(name, clip) && clip) return clip->empty;
  return _animationClipDic.IsEmptyAnimation(name);
}

engine::Routine AssetTesterPawnController::Start() {
  co_await Arvelin::Control::Start();
  engine::Ref<AssetTesterPawnController> self(this);
  // Ties each subscription to the game object's life. The handlers still hold a weak self and test
  // it before touching any member.
  const auto add = [this](rx::Disposable d) { rx::AddTo(std::move(d), gameObject()); };
  add(EventManager::OnEventAsObservable<cAssetTester_ChangePawnMoveType>(
          eEventType::TOOL_ASSET_TESTER_CHANGE_PAWN_MOVE_TYPE)
          .Subscribe([self](const std::shared_ptr<cAssetTester_ChangePawnMoveType>& e) {
            if (!self || !e) return;
            // Gait and speed are stored even with no pawn present, and SetPawn hands the stored
            // speed to the next agent.
            self->_pawnMoveType = e->_pawnMoveType;
            self->_moveSpeed = MoveSpeedOf(e->_pawnMoveType);
            if (self->_pawnAgent) self->_pawnAgent->SetSpeed(self->_moveSpeed);
          }));
  add(EventManager::OnEventAsObservable<cInputDirectionEvent>(eEventType::INPUT_CHARACTER_MOVE)
          .Subscribe([self](const std::shared_ptr<cInputDirectionEvent>& e) {
            // The direction stays in force until the next accepted event, because Update reads it
            // each frame; a zero direction is what stops the pawn.
            if (self && e && self->_pawnObj && CameraMode() == eAssetTesterCameraMode::FREE)
              self->_moveDirection = e->_dir;
          }));
  add(EventManager::OnEventAsObservable<cAssetTester_PlayAnimation>(eEventType::TOOL_ASSET_TESTER_PLAY_ANIMATION)
          .Subscribe([self](const std::shared_ptr<cAssetTester_PlayAnimation>& e) {
            // The true asks for a paused start: the clip comes up frozen at its first frame and
            // waits for a resume event.
            if (self && e && self->_pawnObj) self->PlayAnimation(e->_animationName, 0, true);
          }));
  add(EventManager::OnEventAsObservable<cAssetTester_AnimationPause>(eEventType::TOOL_ASSET_TESTER_ANIMATION_PAUSE)
          .Subscribe([self](const std::shared_ptr<cAssetTester_AnimationPause>& e) {
            // Ignored while the pad is held, as the animator then belongs to the movement.
            if (self && e && IsZero(self->_moveDirection))
              self->PauseAnimation(e->_isPause, e->_stateName, e->_length, e->_pauseSec);
          }));
}

// Drops all that belongs to the last pawn. Gait, speed and pad direction are left alone, so the
// next pawn moves as the user last chose.
void AssetTesterPawnController::Init() {
  _pawnObj = nullptr;
  _pawnModel = nullptr;
  _pawnAgent = nullptr;
  _worldCam = nullptr;
  _pawn = nullptr;
  _curPawnCode.clear();
  _curStanceCode.clear();
  _charSkillCodeDic.Clear();
  _animationClipDic = cAssetTesterClipDic();
  _isPlayingSelectAnimation = false;
  _curPawnAnimation = eCharacterAnimation::NONE;
  // A pending end of the old pawn's animation would otherwise run OnAnimationEnd on the new one.
  UpdateManager::CancelDelayCall(ANIMATION_LENGTH_DELAY_CALL);
}

// Takes the pawn's references, then works out by kind the code used in effect and sound names. For
// a player character it also collects the skill codes of both stances.
void AssetTesterPawnController::SetPawn(const std::string& pawnAssetName, engine::GameObject* pawn,
                                        BaseModel* pawnModel) {
  Init();
  _pawnObj = pawn;
  _pawnModel = pawnModel;
  _curPawnCode = pawnAssetName;
  _pawnAgent = pawn ? pawn->GetComponent<engine::NavMeshAgent>() : nullptr;
  if (engine::NavMeshAgent* agent = _pawnAgent.Get()) {
    // The engine's agent turns and accelerates at once: speed is all it takes.
    agent->SetSpeed(_moveSpeed);
  }
  const eAssetTesterAssetType kind = PawnKind();
  // A pet keeps its full asset name as code and gets no CharacterPawn. A null pawn stops here too,
  // before it is dereferenced.
  if (kind == T::PET || !pawn) return;
  _pawn = pawn->GetComponent<CharacterPawn>();
  if (CharacterPawn* character = _pawn.Get()) {
    character->InitModel();
    if (auto* model = dynamic_cast<PawnModel*>(pawnModel)) model->SetupPawnControl(character);
  }
  if (kind == T::MONSTER) {
    _curPawnCode = SecondPart(pawnAssetName);
  } else if (kind == T::PC) {
    const std::string code = SecondPart(pawnAssetName);
    cCharacterBasicTable::RecordPtr hero;
    // The first row with a matching code wins; later ones are passed over because hero is already
    // set.
    detail::ForEachRow(TableManager::characterBasicTable(), [&hero, &code](const auto& r) {
      if (!hero && r && r->CHARACTER_CODE == code) hero = r;
    });
    // An unknown character leaves with the full asset name as its code; its animator is first
    // watched when SetAnimatorController is called.
    if (!hero) return;
    _curPawnCode = hero->CHARACTER_CODE;
    for (int64_t stanceIndex : {hero->STANCE_INDEX01, hero->STANCE_INDEX02}) {
      const auto stance = detail::Row(TableManager::stanceBasicTable(), tbl::cStanceBasicTable_Key(stanceIndex));
      if (!stance) return;
      // Both indexes may lead to the same stance code, and the first entry is kept.
      if (_charSkillCodeDic.ContainsKey(stance->STANCE_CODE)) continue;
      std::array<std::string, 4> codes;
      const int64_t skills[4] = {stance->SKILL_INDEX_01, stance->SKILL_INDEX_02, stance->SKILL_INDEX_03,
                                 stance->SKILL_INDEX_04};
      // A skill without a row leaves an empty code in its place, so the index stays the skill
      // number less one: skill 3 is found at index 2.
      for (size_t i = 0; i < codes.size(); ++i)
        if (const auto skill = detail::Row(TableManager::skillBasicTable(), tbl::cSkillBasicTable_Key(skills[i])))
          codes[i] = skill->SKILL_CODE;
      _charSkillCodeDic.Add(stance->STANCE_CODE, codes);
    }
  }
  ObservableStateMachine();
}

// Keeps both slots as given, empty ones included, since GetFxTarget looks a weapon up by slot.
void AssetTesterPawnController::SetWeapon(const std::array<engine::Ref<WeaponEquipUnit>, 2>& weapons) {
  _weapons = weapons;
  // The model's own effects and weapon switches look for its weapons there.
  auto* model = dynamic_cast<PawnModel*>(_pawnModel.Get());
  if (!model) return;
  // Empty slots are left out here, so a lone weapon in slot 1 has its point at index 0.
  std::vector<engine::Ref<engine::Transform>> points;
  for (const auto& w : weapons)
    if (w) points.emplace_back(w->TmEffectPoint());
  model->SetWeaponUnits({weapons.begin(), weapons.end()}, std::move(points));
}

void AssetTesterPawnController::SetAnimatorController(engine::RuntimeAnimatorController* controller) {
  // PlayAnimation ignores the name already playing. Clearing it lets the same animation start
  // again under the new controller.
  _curAnimationName.clear();
  if (BaseModel* model = _pawnModel.Get()) model->SetupAnimatorController(controller);
  // The state triggers come from the controller, so the subscriptions must be made again after a
  // change.
  ObservableStateMachine();
}

// Call it after SetPawn, whose Init empties both fields. The stance code selects skill codes and
// effect names, and the clip list tells OnAnimationEnd whether a skill has a further part.
void AssetTesterPawnController::SetAnimationData(const std::string& stanceCode, const AssetTesterClipList& clips) {
  _curStanceCode = stanceCode;
  _animationClipDic = cAssetTesterClipDic(clips);
}

// Watches the animator for attack, skill and death states. It can be called repeatedly, as the old
// subscriptions are disposed first; without that, one entry would be reported several times.
void AssetTesterPawnController::ObservableStateMachine() {
  for (rx::Disposable& d : _animatorSubscribers) d.Dispose();
  _animatorSubscribers.clear();
  BaseModel* model = _pawnModel.Get();
  engine::Animator* animator = model ? model->animator() : nullptr;
  if (!animator || !animator->runtimeAnimatorController()) return;
  struct Row {
    std::string state;
    eAssetTesterStateEvent type;
    const char* code;
    int32_t number;
    int32_t value;
  };
  std::vector<Row> rows;
  // The event values 0 to 2 stand for attacks 1 to 3, and PlaySound relies on that range to
  // recognise an attack.
  for (int n = 1; n <= 3; ++n)
    rows.push_back({"Attack_0" + std::to_string(n) + "_01", static_cast<eAssetTesterStateEvent>(n - 1), "Attack", n, 0});
  // The number is passed as skill - 1 because it indexes the stance's skill codes; the part stays
  // one-based, so skill 2 part 3 is stored as 1 and 3.
  for (int skill = 1; skill <= 5; ++skill)
    for (int part = 1; part <= 9; ++part)
      rows.push_back({AssetTesterSkillClipName(skill, part), AssetTesterSkillStateEvent(skill, part), "Skill", skill - 1, part});
  engine::Ref<AssetTesterPawnController> self(this);
  for (rx::ObservableStateMachineTrigger* trigger : animator->GetBehaviours<rx::ObservableStateMachineTrigger>()) {
    // Each trigger gets a subscription for all 48 rows, 3 attacks and 45 skill parts. The handler
    // captures row by value because the vector is gone when a state is entered.
    for (const Row& row : rows) {
      const int32_t hash = engine::Animator::StringToHash(row.state);
      _animatorSubscribers.push_back(trigger->OnStateEnterAsObservable().Subscribe(
          [self, hash, row](const rx::ObservableStateMachineTrigger::OnStateInfo& info) {
            if (self && info.StateInfo.shortNameHash == hash) self->OnStateEntered(row.type, row.code, row.number, row.value);
          }));
    }
    // Death has no effect to create, so it bypasses OnStateEntered and just records the event for
    // PlaySound.
    _animatorSubscribers.push_back(
        trigger->OnStateEnterAsObservable().Subscribe([self](const rx::ObservableStateMachineTrigger::OnStateInfo& info) {
          if (self && (info.StateInfo.IsName("Die_01_01") || info.StateInfo.IsName("Die_02_01")))
            self->_curStateEventType = eAssetTesterStateEvent::DIE_ENTER;
        }));
  }
}

// Turns a state entry into effects. The type is remembered because the sound is chosen later, when
// the animation is resumed.
void AssetTesterPawnController::OnStateEntered(eAssetTesterStateEvent type, const std::string& code, int32_t number,
                                               int32_t value) {
  const std::string identity = GetStateAnimationName(code, number, value);
  // A state reported twice in a row, say by two triggers, would create its effects twice.
  // PlayAnimation clears the stored identity so that a replay gets through.
  if (identity == _curStateEnterAnimationName) return;
  _curStateEventType = type;
  _curStateEnterAnimationName = identity;
  CreateFx(type, code, number, value);
}

// Clears the last state's effects, then picks a name by pawn kind and hands it to PlayFx. Attack
// names are built from the code and number, while a monster's skill effects come from its
// expansion component.
void AssetTesterPawnController::CreateFx(eAssetTesterStateEvent type, const std::string& code, int32_t number,
                                         int32_t value) {
  InitFx();
  const bool attack = code.find("Attack") != std::string::npos;
  const bool skill = code.find("Skill") != std::string::npos;
  std::string name;
  switch (PawnKind()) {
    case T::MONSTER:
      if (attack) {
        name = GetMonsterBasicAttackFxName(number);
      } else if (skill) {
        auto* expansion = _pawnObj ? _pawnObj->GetComponent<MonsterPawnExpansion>() : nullptr;
        if (!expansion) return;
        // The event value is carried over as a plain number, so both enums must keep the same
        // values for the skill parts.
        const BasePawnExpansion::FxData& fx =
            expansion->GetFxData(static_cast<BasePawnExpansion::eStateEventType>(static_cast<int32_t>(type)));
        // The effects of the state before are already gone at this point; a skipped part shows
        // nothing in their place.
        if (fx.skip) return;
        // A skill's later parts play at once; its first waits for the resume.
        if (value > 1) {
          PlayFx(fx.name, eFxType::NONE, true, true);
          return;
        }
        name = fx.name;
      }
      break;
    case T::PC:
      if (attack) name = GetCharacterBasicAttackFxName(number);
      else if (skill) name = GetCharacterSkillFxName(number);
      break;
    default: break;
  }
  // Created without playing: the animation starts paused, and PauseAnimation starts these effects
  // on resume.
  PlayFx(name, eFxType::NONE, true, false);
}

// With code "Hero", stance "Sword" and number 2 the name is "FX_Attack_PC_Hero_Sword_02". The
// result is empty if no such asset exists.
std::string AssetTesterPawnController::GetCharacterBasicAttackFxName(int32_t number) const {
  std::string name = runtime::Format("FX_Attack_PC_{0}_{1}_{2:0#}", {_curPawnCode, _curStanceCode, number});
  return Arvelin::BaseAssetManager::ContainsAssetKey(name) ? name : std::string();
}

std::string AssetTesterPawnController::GetCharacterSkillFxName(int32_t number) const {
  // A stance without a weapon has no skill effects, and the test ignores case.
  if (_curStanceCode.empty() || runtime::ToLowerInvariant(_curStanceCode).find("noweapon") != std::string::npos) return {};
  const auto* codes = _charSkillCodeDic.Find(_curStanceCode);
  // Four codes are stored per stance, so skill 5 arrives as number 4 and gives an empty name, as
  // does a skill whose row was missing.
  if (!codes || number < 0 || number >= 4 || (*codes)[static_cast<size_t>(number)].empty()) return {};
  std::string name =
      runtime::Format("FX_Skill_PC_{0}_{1}_{2}", {_curPawnCode, _curStanceCode, (*codes)[static_cast<size_t>(number)]});
  return Arvelin::BaseAssetManager::ContainsAssetKey(name) ? name : std::string();
}

// The code "Wolf" with number 1 gives "FX_Attack_Mon_Wolf_01". Unlike the character names, it is
// not checked against the assets here.
std::string AssetTesterPawnController::GetMonsterBasicAttackFxName(int32_t number) const {
  return runtime::Format("FX_Attack_Mon_{0}_{1:0#}", {_curPawnCode, number});
}

// Rents an effect and attaches it to the pawn. A fixedType of NONE means the entry's own type
// chooses the point; another value overrides it.
void AssetTesterPawnController::PlayFx(const std::string& name, eFxType fixedType, bool withDependants, bool autoPlay) {
  ZoneWorld* world = WorldManager::curZoneWorld();
  if (!world) return;
  engine::Ref<AssetTesterPawnController> self(this);
  world->RentFx(name, [self, fixedType, withDependants, autoPlay](FxEntry* entry) {
    if (!entry) return;
    // If the controller is gone by the time the entry arrives, the entry goes back, since nobody
    // would track it.
    if (!self) {
      entry->Return();
      return;
    }
    const eFxType type = fixedType == eFxType::NONE ? entry->FxType() : fixedType;
    engine::Transform* point = self->GetFxTarget(type);
    // No model or an empty binding leaves nowhere to attach the effect, so the entry is returned
    // as well.
    if (!point) {
      entry->Return();
      return;
    }
    // Entered in the list before it plays, so that InitFx, SetFxTime and a resume can reach it.
    self->_playingFxs.emplace_back(entry);
    entry->SetPawnControl(self->_pawnObj ? self->_pawnObj->GetComponent<CharacterPawn>() : nullptr);
    entry->transform()->SetPosition(point->position());
    entry->transform()->SetRotation(point->rotation());
    entry->SetEffectPoint(point);
    // Dependants are themselves played with withDependants false, so the chain is one level deep
    // and cannot loop.
    if (withDependants) {
      for (const sFxDependanceData& d : entry->GetDependences()) {
        // A delay of zero or less plays at once. A delayed dependant tests self again, because the
        // pawn controller may be destroyed in the meantime.
        if (d._createDelay > 0.0f) {
          UpdateManager::OnDelayCall(self.Get(), d._createDelay, [self, d, fixedType, autoPlay] {
            if (self) self->PlayAttackDependanceFx(d, fixedType, autoPlay);
          });
        } else {
          self->PlayAttackDependanceFx(d, fixedType, autoPlay);
        }
      }
    }
    if (autoPlay) entry->Play(true);
  });
}

// TOGETHER keeps the caller's type, while the binding cases replace it with the binding they name,
// whatever the caller passed.
void AssetTesterPawnController::PlayAttackDependanceFx(const sFxDependanceData& dependance, eFxType fixedType,
                                                       bool autoPlay) {
  using D = eFxDependanceType;
  switch (dependance._dependanceType) {
    case D::TOGETHER: PlayFx(dependance._fxName, fixedType, false, autoPlay); return;
    case D::TOGETHER_BINDING_INDEX_0: PlayFx(dependance._fxName, eFxType::ACTIVE_BINDING_INDEX_0, false, autoPlay); return;
    case D::TOGETHER_BINDING_INDEX_1: PlayFx(dependance._fxName, eFxType::ACTIVE_BINDING_INDEX_1, false, autoPlay); return;
    case D::TOGETHER_BINDING_INDEX_2: PlayFx(dependance._fxName, eFxType::ACTIVE_BINDING_INDEX_2, false, autoPlay); return;
    case D::TOGETHER_BINDING_INDEX_3: PlayFx(dependance._fxName, eFxType::ACTIVE_BINDING_INDEX_3, false, autoPlay); return;
    case D::TIMING_ANIM_EVENT:
      // Nothing is played here: the effect name is handed to the pawn.
      if (CharacterPawn* pawn = _pawn.Get()) pawn->SetCurAttackDependanceFxData(D::TIMING_ANIM_EVENT, dependance._fxName);
      return;
    default: return;
  }
}

// Maps an effect type to the transform it follows. A null result makes PlayFx give the effect
// back, and a type without its own case uses the model's root.
engine::Transform* AssetTesterPawnController::GetFxTarget(eFxType type) {
  BaseModel* model = _pawnModel.Get();
  if (!model) return nullptr;
  auto* pawnModel = dynamic_cast<PawnModel*>(model);
  // Bindings exist on a PawnModel; a simpler model offers just its root.
  if (!pawnModel) return model->transform();
  const auto entry = [](const std::vector<engine::Ref<engine::Transform>>& list, size_t i) -> engine::Transform* {
    return i < list.size() ? list[i].Get() : nullptr;
  };
  // The effect points of the weapons present, in slot order.
  std::vector<engine::Ref<engine::Transform>> weaponPoints;
  for (const auto& w : _weapons)
    if (w) weaponPoints.emplace_back(w->TmEffectPoint());
  // An empty barrack point takes the weapon's effect point of its place.
  const auto filled = [&weaponPoints, &entry](std::vector<engine::Ref<engine::Transform>>& list, size_t i) {
    // The list is taken by reference, so the growth and the point filled in below stay in the
    // model for later effects.
    if (list.size() <= i) list.resize(i + 1);
    if (!list[i]) list[i] = entry(weaponPoints, i);
    return list[i].Get();
  };
  // Reads by slot, unlike weaponPoints: with slot 0 empty and slot 1 filled, weaponPoint(1) finds
  // the weapon while in weaponPoints it has index 0.
  const auto weaponPoint = [this](size_t slot) -> engine::Transform* {
    WeaponEquipUnit* w = _weapons[slot].Get();
    return w ? w->TmEffectPoint() : nullptr;
  };
  switch (type) {
    case eFxType::ACTIVE_EFFECT_POINT_0:
    case eFxType::ACTIVE_PROJECTILE_EFFECT_POINT: return weaponPoint(0);
    case eFxType::ACTIVE_EFFECT_POINT_1: return weaponPoint(1);
    case eFxType::ACTIVE_BINDING_INDEX_0: return entry(pawnModel->TmFxBindings(), 0);
    case eFxType::ACTIVE_BINDING_INDEX_1: return entry(pawnModel->TmFxBindings(), 1);
    case eFxType::ACTIVE_BINDING_INDEX_2: return entry(pawnModel->TmFxBindings(), 2);
    case eFxType::ACTIVE_BINDING_INDEX_3: return entry(pawnModel->TmFxBindings(), 3);
    case eFxType::ACTIVE_BARRACK_SELECT_01_INDEX_0: return filled(pawnModel->TmFxBindingsSelectMotion1(), 0);
    case eFxType::ACTIVE_BARRACK_SELECT_01_INDEX_1: return filled(pawnModel->TmFxBindingsSelectMotion1(), 1);
    case eFxType::ACTIVE_BARRACK_SELECT_02_INDEX_0: return filled(pawnModel->TmFxBindingsSelectMotion2(), 0);
    case eFxType::ACTIVE_BARRACK_SELECT_02_INDEX_1: return filled(pawnModel->TmFxBindingsSelectMotion2(), 1);
    case eFxType::ACTIVE_BARRACK_BARRACK_01_INDEX_0: return filled(pawnModel->TmFxBindingsBarrackMotion(), 0);
    case eFxType::ACTIVE_BARRACK_BARRACK_01_INDEX_1: return filled(pawnModel->TmFxBindingsBarrackMotion(), 1);
    default: return model->transform();
  }
}

// Hides the effects by deactivating their objects and forgets them. CreateFx and
// InitAnimatorParameter call it so that effects of one animation do not stay on during the next.
void AssetTesterPawnController::InitFx() {
  for (const auto& fx : _playingFxs)
    if (fx) fx->gameObject()->SetActive(false);
  _playingFxs.clear();
}

// Moves the tracked effects to the same second as the paused animation, so both show the same
// moment.
void AssetTesterPawnController::SetFxTime(float time) {
  for (const auto& fx : _playingFxs)
    if (fx) fx->SetFxTime(time);
}

void AssetTesterPawnController::Update() {
  engine::NavMeshAgent* agent = _pawnAgent.Get();
  // A picked animation has priority: until it ends, neither the agent nor the movement parameters
  // are touched.
  if (!agent || _isPlayingSelectAnimation || !_pawnObj) return;
  const bool moving = !IsZero(_moveDirection);
  agent->SetIsStopped(!moving);
  eCharacterAnimation animation = eCharacterAnimation::NONE;
  if (!moving) {
    // Aiming the agent at its own position drops the old target, which it would otherwise head for
    // once it is released.
    agent->SetDestination(_pawnObj->transform()->position());
  } else {
    // The target is set a short step ahead and renewed each frame, so the pawn follows the pad and
    // the camera as they turn.
    SetMove(_pawnObj->transform()->position() + CameraDirection(_moveDirection));
    animation = eCharacterAnimation::MOVE;
  }
  // Called each frame; PlayPawnAnimation returns at once unless animation or gait has changed.
  PlayPawnAnimation(animation, _pawnMoveType);
}

void AssetTesterPawnController::SetMove(const engine::Vector3& destination) {
  if (engine::NavMeshAgent* agent = _pawnAgent.Get()) agent->SetDestination(destination);
}

// Turns the pad into a direction on the ground as the camera sees it: pad.y leads away from the
// camera and pad.x to its right. Without a camera the world axes are used.
engine::Vector3 AssetTesterPawnController::CameraDirection(const engine::Vector2& pad) {
  // Looked up again whenever the stored camera is missing, so a camera made later is still found.
  if (!_worldCam && CameraManager::IsCamera(CameraManager::kWorldMain))
    if (auto* cam = CameraManager::GetCamera<engine::Component>(CameraManager::kWorldMain)) _worldCam = cam->transform();
  engine::Transform* cam = _worldCam.Get();
  const engine::Vector3 forward = cam ? cam->forward() : engine::Vector3::forward();
  const engine::Vector3 up = cam ? cam->up() : engine::Vector3::up();
  const engine::Vector3 right = cam ? cam->right() : engine::Vector3::right();
  // Adding up keeps a heading when the camera looks straight down: forward (0, -1, 0) and up (0,
  // 0, 1) give (0, -0.5, 0.5), which flattens and scales to (0, 0, 1). Forward alone would flatten
  // to nothing.
  engine::Vector3 ahead = (forward + up) * 0.5f;
  ahead.y = 0.0f;
  const float length = std::sqrt(ahead.x * ahead.x + ahead.z * ahead.z);
  // The length test avoids a division by zero; pad.y then has no effect for that frame.
  ahead = length > 1e-5f ? ahead * (1.0f / length) : engine::Vector3::zero();
  engine::Vector3 side = right;
  side.y = 0.0f;
  return side * pad.x + ahead * pad.y;
}

// Sets the movement parameters for a new animation or gait. Any animation other than MOVE needs
// just the reset.
void AssetTesterPawnController::PlayPawnAnimation(eCharacterAnimation animation, eAssetTesterPawnMoveType gait) {
  // Without this test the reset below would run each frame and wipe parameters and effects.
  if (animation == _curPawnAnimation && gait == _curPawnMoveAnimType) return;
  InitAnimatorParameter();
  _curAnimationName.clear();
  _curPawnAnimation = animation;
  _curPawnMoveAnimType = gait;
  BaseModel* model = _pawnModel.Get();
  if (animation != eCharacterAnimation::MOVE || !model) return;
  switch (PawnKind()) {
    case T::PC:
      model->SetAnimatorParameter("Move", true);
      // A character blends three gaits at 0, 0.5 and 1.
      model->SetAnimatorParameter("MoveSpeed", gait == Gait::WALK ? 0.0f : gait == Gait::RUN ? 0.5f : 1.0f);
      break;
    case T::NPC:
    case T::MONSTER:
      model->SetAnimatorParameter("Move", true);
      // These kinds have two steps, so RUN and SPRINT both use 1.
      model->SetAnimatorParameter("MoveSpeed", gait == Gait::WALK ? 0.0f : 1.0f);
      break;
    case T::PET:
      // A pet runs by a flag of its own instead of the speed value.
      if (gait == Gait::RUN) model->SetAnimatorParameter("Run", true);
      else model->SetAnimatorParameter("MoveSpeed", gait == Gait::WALK ? 0.0f : 1.0f);
      break;
    default: break;
  }
}

// Brings the animator back to a neutral state: effects off, normal speed after a pause, and each
// parameter reset by its type. Without an animator the effects are still cleared.
void AssetTesterPawnController::InitAnimatorParameter() {
  InitFx();
  BaseModel* model = _pawnModel.Get();
  engine::Animator* animator = model ? model->animator() : nullptr;
  if (!animator) return;
  animator->SetSpeed(1.0f);
  using P = engine::AnimatorControllerParameterType;
  for (const auto& [hash, p] : model->AnimatorParameters()) {
    switch (p.type) {
      case P::Float: model->SetAnimatorParameterFloat(hash, 0.0f); break;
      case P::Int: model->SetAnimatorParameterInt(hash, 0); break;
      case P::Bool: model->SetAnimatorParameterBool(hash, false); break;
      case P::Trigger: model->ResetAnimatorParameterTrigger(hash); break;
    }
  }
}

// Runs after the frame's animation: it first lets the pawn catch up with its model, then reports
// the animation time to the screen while the pad is at rest.
void AssetTesterPawnController::LateUpdate() {
  BaseModel* model = _pawnModel.Get();
  if (!model) return;
  if (!IsZero(model->transform()->localPosition()) && _pawnObj) {
    // The pawn moves before the offset is cleared, as the model's place is lost afterwards. With
    // the pawn at x = 10 and the model 2 ahead, the pawn goes to 12 and the offset to 0, so the
    // model stays where it was seen.
    _pawnObj->transform()->SetPosition(model->transform()->position());
    model->transform()->SetLocalPosition(engine::Vector3::zero());
  }
  if (!IsZero(_moveDirection)) return;
  engine::Animator* animator = model->animator();
  if (!animator || !animator->runtimeAnimatorController()) return;
  const engine::AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo(0);
  std::string name;
  // States outside the known list, such as movement, leave the time on the screen unchanged.
  if (!TryGetStateName(state.shortNameHash, name)) return;
  const auto clips = animator->GetCurrentAnimatorClipInfo(0);
  if (clips.empty() || !clips.front().clip) return;
  const float length = clips.front().clip->length;
  // normalizedTime counts whole loops, so the fraction is kept: 2.25 gives 0.25, which is 0.5
  // seconds of a 2 second clip.
  float t = state.normalizedTime - std::floor(state.normalizedTime);
  // Written as a negation so that NaN, which fails every comparison, also becomes 0.
  if (!(t >= 0.0f)) t = 0.0f;
  if (t > 1.0f) t = 1.0f;
  if (auto* screen = UIManager::GetWindow<UIPanel_AssetTesterMain>()) screen->RefreshAnimationTime(name, t * length, length);
}

// Searches all layers by the short name's hash and takes the first match. A missing controller or
// state counts as not looping, so PlayAnimation schedules an end for it.
bool AssetTesterPawnController::IsLoopingState(const std::string& name) const {
  BaseModel* model = _pawnModel.Get();
  engine::Animator* animator = model ? model->animator() : nullptr;
  const engine::RuntimeAnimatorController* controller = animator ? animator->runtimeAnimatorController() : nullptr;
  if (!controller || !controller->data()) return false;
  const int32_t hash = engine::Animator::StringToHash(name);
  for (const auto& layer : controller->data()->layers)
    for (const auto& state : layer.states)
      if (state.shortNameHash == hash) return state.loop;
  return false;
}

// Starts an animation by setting the parameters its controller expects. partIndex is 0 for a new
// request; higher values come from OnAnimationEnd as it chains a monster skill's parts.
void AssetTesterPawnController::PlayAnimation(const std::string& name, int32_t partIndex, bool startPause) {
  // A repeated request for the current name is ignored. Callers that want a restart clear
  // _curAnimationName first.
  if (name == _curAnimationName) return;
  _curAnimationName = name;
  _curAnimationMainValue = 1;
  _curAnimationSubValue = partIndex;
  _curAnimationSkillNameFormat.clear();
  _curStateEnterAnimationName.clear();
  // A later part keeps the parameters and effects of the one before it, as a reset would drop the
  // skill's flags in mid-chain.
  if (partIndex == 0) {
    UpdateManager::CancelDelayCall(ANIMATION_LENGTH_DELAY_CALL);
    InitAnimatorParameter();
  }
  if (name != "Stand_01_01") _isPlayingSelectAnimation = true;
  float duration = ClipLength(name);
  BaseModel* model = _pawnModel.Get();
  const eAssetTesterAssetType kind = PawnKind();
  const auto on = [model](const std::string& flag) {
    if (model) model->SetAnimatorParameter(flag, true);
  };
  const auto trigger = [model](const char* parameter) {
    if (model) model->SetAnimatorParameter(std::string_view(parameter));
  };
  if (name == "Stand_01_01") trigger("Stand");
  else if (name == "Idle_01_01") on("Idle");
  else if (name == "Fight_01_01") on("Fight");
  else if (name == "Gather_01_01") on("Gather");
  else if (name == "Yes_01_01") trigger("Yes");
  else if (name == "No_01_01") trigger("No");
  else if (name == "Revive_01_01") trigger("Revive");
  else if (name == "Die_01_01") trigger("Die");
  else if (name == "Stun_01_01") {
    on("Stun");
    trigger("Inability");
  } else if (name == "Knockback_01_01") {
    on("Knockback");
    trigger("Inability");
    // Knockback is three clips in a row, so lengths of 0.5, 1 and 0.5 give an end after 2 seconds.
    duration += ClipLength("Knockback_01_02") + ClipLength("Knockback_01_03");
    engine::Ref<AssetTesterPawnController> self(this);
    UpdateManager::CancelDelayCall(KNOCKBACK_DELAY_CALL);
    // The flag goes off after the first clip's length. The fixed key with the cancel above keeps
    // one such call pending.
    UpdateManager::OnDelayCall(KNOCKBACK_DELAY_CALL, ClipLength("Knockback_01_01"), [self] {
      if (self && self->_pawnModel) self->_pawnModel->SetAnimatorParameter("Knockback", false);
    });
  } else {
    int number = 0;
    for (int n = 1; n <= 3; ++n)
      if (name == "Attack_0" + std::to_string(n) + "_01") number = n;
    if (number > 0) {
      // Remembered for PlaySound, which passes it on as the attack number.
      _curAnimationMainValue = number;
      if (kind == T::MONSTER) {
        on("Fight");
        // Monsters have one flag per attack, whereas a character has a single Attack flag with the
        // number in AttackCount.
        on("Attack_0" + std::to_string(number));
      } else if (kind == T::PC) {
        on("Fight");
        if (model) model->SetAnimatorParameter("AttackCount", static_cast<int32_t>(number));
        on("Attack");
      }
    }
    // Skipped once an attack has matched. Just the first part's name is recognised, which is why
    // chained parts are played under that name with a higher partIndex.
    for (int k = 1; k <= 5 && number == 0; ++k) {
      if (name != AssetTesterSkillClipName(k, 1)) continue;
      number = k;
      _curAnimationMainValue = k;
      on("Fight");
      on("Skill_0" + std::to_string(k));
      if (kind == T::MONSTER) {
        // The animator counts parts from 1, so partIndex 0 selects part 1.
        if (model) model->SetAnimatorParameter("SkillValue", static_cast<int32_t>(partIndex + 1));
        _curAnimationSkillNameFormat = "Skill_0" + std::to_string(k) + "_{0:0#}";
        // Times the part being played instead of the first: with k = 2 and partIndex 1 the clip is
        // "Skill_02_02".
        duration = ClipLength(runtime::Format(_curAnimationSkillNameFormat, {partIndex + 1}));
      }
    }
  }
  if (startPause && _isPlayingSelectAnimation) {
    // Frozen at time 0, so no end is scheduled until the resume event arrives.
    PauseAnimation(true, name, ClipLength(name), 0.0f);
    if (auto* screen = UIManager::GetWindow<UIPanel_AssetTesterMain>()) screen->SetPause(true);
    return;
  }
  // A looping state has no natural end and runs until something else is played.
  if (!IsLoopingState(name)) ScheduleEnd(duration);
}

// The shared key and the cancel leave one end pending at a time, so a new schedule replaces the
// earlier one.
void AssetTesterPawnController::ScheduleEnd(float seconds) {
  engine::Ref<AssetTesterPawnController> self(this);
  UpdateManager::CancelDelayCall(ANIMATION_LENGTH_DELAY_CALL);
  UpdateManager::OnDelayCall(ANIMATION_LENGTH_DELAY_CALL, seconds, [self] {
    if (self) self->OnAnimationEnd();
  });
}

// Ends the animation or goes on to a monster skill's next part; other kinds leave the name format
// empty and go straight to the reset.
void AssetTesterPawnController::OnAnimationEnd() {
  _isPlayingSelectAnimation = false;
  if (!_curAnimationSkillNameFormat.empty()) {
    // The stored index starts at 0 and clip numbers at 1, so the next clip is index + 2: after
    // index 0 comes "_02".
    const std::string next = runtime::Format(_curAnimationSkillNameFormat, {_curAnimationSubValue + 2});
    // A later part that the controller lacks ends the chain.
    if (_animationClipDic.Contains(next) && !IsEmptyAnimation(next)) {
      const std::string name = _curAnimationName;
      // The next part is played under the same name, which PlayAnimation would ignore if it were
      // still set.
      _curAnimationName.clear();
      PlayAnimation(name, _curAnimationSubValue + 1, false);
      return;
    }
  }
  InitAnimatorParameter();
}

// Freezes the animation at a given second or lets it run on from there. The caller passes length
// and time, which also decide when the end is due.
void AssetTesterPawnController::PauseAnimation(bool isPause, const std::string& stateName, float length, float time) {
  BaseModel* model = _pawnModel.Get();
  engine::Animator* animator = model ? model->animator() : nullptr;
  if (isPause) {
    SetFxTime(time);
    if (animator) {
      // Play takes a fraction of the clip, so 0.5 seconds of 2 becomes 0.25. A zero length starts
      // at 0 instead of dividing by it.
      animator->Play(stateName, 0, length > 0.0f ? time / length : 0.0f);
      animator->SetSpeed(0.0f);
    }
    // The delayed end would otherwise reset the animator while the frame is held.
    UpdateManager::CancelDelayCall(ANIMATION_LENGTH_DELAY_CALL);
    return;
  }
  if (animator) animator->SetSpeed(1.0f);
  for (const auto& fx : _playingFxs)
    if (fx) fx->Play(false);
  // Resumed at or past its end, the clip has nothing left to play, so the pawn goes to its stand.
  if (length <= time) {
    PlayAnimation("Stand_01_01", 0, true);
    return;
  }
  // Sound belongs to the start, so resuming from the middle stays silent.
  if (time == 0.0f) PlaySound();
  // The end is due a tenth of a second early: with length 2 and time 0.5 it comes after 1.4
  // seconds.
  const float rest = length - time - 0.1f;
  if (rest > 0.0f) ScheduleEnd(rest);
}

// Chooses the sound from the last entered state's event and the number that PlayAnimation stored.
// Kinds other than monster and character are silent.
void AssetTesterPawnController::PlaySound() {
  const auto state = static_cast<int32_t>(_curStateEventType);
  const bool attack = state >= 0 && state <= 2;
  switch (PawnKind()) {
    case T::MONSTER:
      if (attack) PlayMonsterAttackSound();
      return;
    case T::PC:
      if (attack) {
        PlayPCAttackSound();
      } else if (_curStateEventType == eAssetTesterStateEvent::DIE_ENTER) {
        PlayDieSound();
      } else if (const auto* codes = _charSkillCodeDic.Find(_curStanceCode)) {
        // The stored number starts at 1 and the codes at 0, so skill 3 uses index 2. Skill 5 has
        // no code and ends at the range test.
        const int32_t at_ = _curAnimationMainValue - 1;
        if (at_ < 0 || at_ >= 4 || (*codes)[static_cast<size_t>(at_)].empty()) return;
        PlayPCSkillSound((*codes)[static_cast<size_t>(at_)]);
      }
      return;
    default: return;
  }
}

namespace {
// Sounds are attached to the sound manager rather than the pawn; the result is null without a
// manager.
engine::Transform* AssetTesterSoundParent() {
  return SoundManager::inst() ? SoundManager::inst()->transform() : nullptr;
}
}  // namespace

void AssetTesterPawnController::PlayMonsterAttackSound() {
  SoundManager::PlaySE_MonsterAttack(AssetTesterSoundParent(), _curPawnCode, _curAnimationMainValue);
}

// The strike depends on the stance as well as the character, while the shout goes by character and
// attack number alone.
void AssetTesterPawnController::PlayPCAttackSound() {
  engine::Transform* at = AssetTesterSoundParent();
  SoundManager::PlaySE_CharacterAttack(at, _curPawnCode, _curStanceCode, _curAnimationMainValue, 1.0f);
  SoundManager::PlayVoice_CharacterAttackShout(at, _curPawnCode, _curAnimationMainValue);
}

void AssetTesterPawnController::PlayDieSound() {
  SoundManager::PlayVoice_CharacterDeathShout(AssetTesterSoundParent(), _curPawnCode);
}

// Effect sound and voice share the skill code, which the caller has already checked to be present.
void AssetTesterPawnController::PlayPCSkillSound(const std::string& skillCode) {
  engine::Transform* at = AssetTesterSoundParent();
  SoundManager::PlaySE_CharacterSkill(at, _curPawnCode, skillCode, 1.0f);
  SoundManager::PlayVoice_CharacterSkill(at, _curPawnCode, skillCode);
}

}  // namespace VORN::Tool
