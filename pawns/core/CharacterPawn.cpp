/*
 * Binds a reusable character object to a server record, runs its state changes and battle events,
 * and strips it for the next binding. InitPawn copies the record's id and ownership first, because
 * Init then needs them to register the route, build the model and place the pawn. Ordinary state
 * changes go through SetState, which can refuse them and which carries out the consequences of
 * death. A death or a late event may give the pawn back to the factory in the middle of a method,
 * so the code copies the id or the record before such calls and tests again after them. ResetPawn
 * undoes the binding.
 */
#include "pawns/core/CharacterPawn.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Material.h"
#include "engine/NavMeshAgent.h"
#include "engine/Navigation.h"
#include "framework/BaseAssetManager.h"
#include "engine/behavior/BehaviorTree.h"
#include "framework/MyDebug.h"
#include "messages/common/FieldRecords_records.h"
#include "messages/common/Records_records.h"
#include "pawns/core/PawnServices.h"
#include "pawns/core/PawnShares.h"
#include "pawns/factory/PawnFactory.h"
#include "pawns/kinds/GadgetPawn.h"
#include "pawns/model/PawnModel.h"
#include "runtime/Format.h"
#include "rx/ObservableTriggers.h"
#include "shell/EventManager.h"
#include "shell/Extensions.h"
#include "shell/UpdateManager.h"
#include "shell/events/EventRecords.h"
#include "state/DataManager.h"
#include "state/cBasePawnData.h"
#include "state/cOptionData.h"
#include "state/cTargetData.h"

namespace VORN {

namespace {

// The gather requests' view of a pawn: the gadget it works.
class PawnGatherView final : public IStateGatherPawn {
 public:
  explicit PawnGatherView(CharacterPawn* pawn) : pawn_(pawn) {}
  int32_t PawnId() const override {
    CharacterPawn* p = pawn_.Get();
    return p ? p->PawnId() : 0;
  }
  IStateGadgetPawn* interactionGadget() override {
    CharacterPawn* p = pawn_.Get();
    GadgetPawn* gadget = p ? p->InteractionGadget() : nullptr;
    return gadget ? gadget->StateView() : nullptr;
  }

 private:
  // A handle and not an owner: requests may keep the shared view longer than the pawn lives, and
  // it then answers id 0 and no gadget.
  engine::Ref<CharacterPawn> pawn_;
};


// Clamps instead of wrapping, so a gain of 3,000,000,000 is shown as 2,147,483,647 and not as a
// negative number.
int32_t Saturate(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

EventManager* Bus() { return EventManager::inst(); }

}  // namespace

CharacterPawn::CharacterPawn() { _model.SetWakes(engine::wake::SlotOf(this)); }

CharacterPawn::ModelRef& CharacterPawn::ModelRef::operator=(PawnModel* model) {
  return *this = engine::Ref<PawnModel>(model);
}

CharacterPawn::ModelRef& CharacterPawn::ModelRef::operator=(const engine::Ref<PawnModel>& model) {
  engine::Ref<PawnModel>::operator=(model);
  // The new model's transform is told to wake the pawn's slot when it moves. The raise below also
  // happens for a null model, so losing the model is noticed as well.
  if (PawnModel* m = model.Get())
    if (engine::Transform* tm = m->transform()) tm->WakeOnMove(wakes_);
  engine::wake::Raise(wakes_);
  return *this;
}
CharacterPawn::~CharacterPawn() = default;

eNetInfluenceType CharacterPawn::InfluenceType() const {
  return _pawnData ? _pawnData->InfluenceType() : eNetInfluenceType::NONE;
}

uint64_t CharacterPawn::CharUid() const { return _pawnData ? _pawnData->CharUid() : 0; }

engine::behavior::BehaviorTree* CharacterPawn::BehaviorTree() const { return _behaviorTree.Get(); }

void CharacterPawn::Awake() {
  PawnControl::Awake();
  _isTreeLock = false;
  _goControlMark = FindGameObject("ETC/PAWN_ControlMark");
  _goShadowMark = FindGameObject("ETC/PAWN_ShadowMark");
  // Made once for the object and not per binding: the view asks the pawn for its id at each call,
  // so it stays right after the pawn is bound to another record.
  _gatherView = std::make_shared<PawnGatherView>(this);
}

void CharacterPawn::OnEnable() {
  PawnControl::OnEnable();
  OnEnableLOD();
}

namespace {
std::vector<engine::Ref<engine::Material>>& ControlMarkMaterials() {
  static std::vector<engine::Ref<engine::Material>> materials;
  return materials;
}
}  // namespace

const std::vector<engine::Ref<engine::Material>>& CharacterPawn::matControlMarks() { return ControlMarkMaterials(); }

engine::Routine CharacterPawn::Start() {
  co_await PawnControl::Start();
  auto& shared = ControlMarkMaterials();
  // A filled list is not enough, since the materials may have been destroyed meanwhile. A material
  // that failed to load is not alive either, so the next pawn to start tries again.
  const bool loaded = !shared.empty() && std::all_of(shared.begin(), shared.end(), [](const auto& m) { return m.IsAlive(); });
  if (loaded) co_return;
  // Pawns that start while another loads them load them too; the last wins.
  engine::Ref<engine::Material> leader, follower;
  co_await Arvelin::BaseAssetManager::LoadAssetAsync<engine::Material>(
      "PAWN_ControlMark_PC_Leader", [&leader](engine::Material* m) { leader = m; });
  co_await Arvelin::BaseAssetManager::LoadAssetAsync<engine::Material>(
      "PAWN_ControlMark_PC_Follower", [&follower](engine::Material* m) { follower = m; });
  // The order is fixed: leader at index 0, follower at index 1.
  shared = {leader, follower};
}

void CharacterPawn::OnDestroy() {
  BasePawn::OnDestroy();
  StopAllRoutines();
  DisposeSubscriptions();
  // These subscriptions belong to the object, not to one binding: DisposeSubscriptions, which
  // ResetPawn calls, leaves them alone, and they end here.
  for (auto& d : _bindingSubscriptions) d.Dispose();
  _bindingSubscriptions.clear();
  for (auto& d : _animatorSubscribers) d.Dispose();
  _animatorSubscribers.clear();
}

void CharacterPawn::DisposeSubscriptions() {
  for (auto& d : _subscribers) d.Dispose();
  _subscribers.clear();
}


// ---- Binding.

void CharacterPawn::InitPawn(const std::shared_ptr<cBasePawnData>& pawnData, const CastingInfo& skillCastingData) {
  ApplyPawnData(pawnData);
  AppearSkillCastingData(skillCastingData);
  Init({});
  // Runs after Init on purpose: Init has placed the pawn at its record's position, and a cast in
  // progress overrides that with the place where the cast began.
  if (skillCastingData && skillCastingData->SkillIdx != 0 && skillCastingData->StartPos) {
    const auto& start = *skillCastingData->StartPos;
    PlaceAt({start.X, start.Y, start.Z}, start.Direction, "the cast's start");
  }
}

void CharacterPawn::ApplyPawnData(const std::shared_ptr<cBasePawnData>& pawnBaseData) {
  _pawnData = pawnBaseData;
  if (!_pawnData) return;
  RefreshPawnData();
  ApplyTableIndex(_pawnData->GetTableIndex());
}

void CharacterPawn::RefreshPawnData() {
  if (!_pawnData) return;
  DataManager* dm = DataManager::inst();
  _pawnId = _pawnData->PawnId();
  engine::wake::Raise(engine::wake::SlotOf(this));
  _isUserPawn = dm && dm->IsUserPawn(_pawnId);
  // _isUserPawn can be true only when the data manager exists, so dm needs no second test here.
  _familyUid = _isUserPawn ? dm->FamilyUid() : _pawnData->FamilyUid();
}

void CharacterPawn::AppearSkillCastingData(const CastingInfo& skillCastingData) {
  // A null cast or skill index 0 leaves the data kept earlier as it is; ResetPawn is what clears
  // it.
  if (skillCastingData && skillCastingData->SkillIdx != 0) _skillCastingData = skillCastingData;
}

void CharacterPawn::DisappearSkillCastingData(const CastingInfo& /*skillCastingData*/) {
  IPawnZoneWorld* zone = PawnServices::CurZoneWorld();
  if (PawnFactory* factory = zone ? zone->pawnFactory() : nullptr) factory->ReturnPawn(this);
}

void CharacterPawn::Init(engine::AnyArgs args_) {
  PawnControl::Init(std::move(args_));
  _isTreeLock = false;
  // ResetPawn drops this reference but not the component, so a pawn bound again finds its old tree
  // here instead of adding a second one.
  if (!_behaviorTree) {
    auto* tree = gameObject()->GetComponent<engine::behavior::BehaviorTree>();
    _behaviorTree = tree ? tree : gameObject()->AddComponent<engine::behavior::BehaviorTree>();
  }
  if (auto* tree = _behaviorTree.Get()) {
    tree->SetBehaviorName({});
    // The tree must not run by itself: SetupBehaviorTree enables it once the asset and the shared
    // variables are in place.
    tree->SetStartWhenEnabled(false);
  }
  // Subscribed once per object. The subscription lives on while the pawn is unbound, which is why
  // the handler ignores events as long as the id is 0.
  if (_bindingSubscriptions.empty()) {
    engine::Ref<CharacterPawn> self(this);
    _bindingSubscriptions.push_back(rx::AddTo(
        EventManager::OnEventAsObservable<cPartyUpdateLeaderTargetEvent>(eEventType::PARTY_UPDATE_LEADER_TARGET)
            .Subscribe([self](const std::shared_ptr<cPartyUpdateLeaderTargetEvent>& e) {
              CharacterPawn* p = self.Get();
              if (p && e && p->_pawnId != 0) p->UpdatePartyLeaderTarget(e->_pawnId);
            }),
        this));
  }
  if (_pawnId != 0)
    if (IPawnZoneWorld* zone = PawnServices::CurZoneWorld())
      if (PawnFactory* factory = zone->pawnFactory()) factory->BindRoute(_pawnId, this);
  InitModel();
  if (!_pawnData) return;
  PlaceAt(_pawnData->Position(), _pawnData->Direction(), "its record");
  if (_pawnData->IsDead()) SetState(ePawnState::STATE_DEAD);
  if (!_pawnData) return;  // the death gave the pawn back
  // The local pointer keeps the buff table alive during the loop, even if handling a buff makes
  // the pawn let go of its record.
  const auto record = _pawnData;
  for (const auto& [id, buff] : record->BuffDataDic()) UpdateBuffAdd(buff, 0);
}

bool CharacterPawn::AcceptServerPosition(const engine::Vector3& position, const char* where) {
  if (engine::NavMesh::IsWithinBounds(position)) {
    _serverPlaceRefused = false;
    return true;
  }
  RefuseServerPosition(position, where);
  return false;
}

void CharacterPawn::RefuseServerPosition(const engine::Vector3& position, const char* where) {
  // Where the server holds the pawn is unknown now: no hunt may count on it.
  _serverPlaceRefused = true;
  // One message per binding: an accepted position clears _serverPlaceRefused but not this flag,
  // which only ResetPawn clears.
  if (_loggedBadServerPosition) return;
  _loggedBadServerPosition = true;
  MyDebug::LogError(runtime::Format("CharacterPawn : {0} with a position that is not a number or lies beyond ±{1} for "
                                    "pawn {2} ({3}, {4}, {5}): not applied",
                                    {where, engine::NavMesh::kMaxCoordinate, _pawnId, position.x, position.y,
                                     position.z}));
}

void CharacterPawn::OnCharacterFarAway(const engine::Vector3& position, float directionDeg) {
  // A direction that is not finite cancels the whole jump here, whereas PlaceAt replaces it with 0
  // and still places the pawn.
  if (_pawnId == 0 || !std::isfinite(directionDeg)) return;
  ResetPosition(position, engine::Quaternion::Euler(0.0f, directionDeg, 0.0f));
}

bool CharacterPawn::PlaceAt(const engine::Vector3& position, float directionDeg, const char* where) {
  if (!std::isfinite(directionDeg)) directionDeg = 0.0f;
  if (!AcceptServerPosition(position, where)) return false;
  CachedTransform()->SetPositionAndRotation(Extensions::ToSamplePosition(position),
                                            engine::Quaternion::Euler(0.0f, directionDeg, 0.0f));
  return true;
}

void CharacterPawn::SetupBehaviorTree(std::string_view behaviorTreeAssetName) {
  auto* tree = _behaviorTree.Get();
  if (!tree) return;
  IPawnZoneWorld* zone = PawnServices::CurZoneWorld();
  PawnFactory* factory = zone ? zone->pawnFactory() : nullptr;
  tree->SetExternalBehavior(factory ? factory->GetPawnBehaviorTree(behaviorTreeAssetName) : nullptr);
  // The two share objects are made once and refilled at each binding. They have to be filled and
  // set on the tree before EnableBehavior, because the tasks reach the pawn through them.
  if (!_sharePawn) _sharePawn = std::make_shared<SharePawnControl>();
  _sharePawn->Bind(this);
  if (!_shareData) _shareData = std::make_shared<ShareBaseData>();
  _shareData->Value = _pawnData;
  tree->SetVariable("_pawn", _sharePawn);
  tree->SetVariable("_data", _shareData);
  // A pawn without a tree asset stands without one.
  if (tree->externalBehavior()) tree->EnableBehavior();
}

// ---- The state machine.

void CharacterPawn::SetState(ePawnState state) {
  // Death is final here: only ResetPawn leaves STATE_DEAD, by writing the state value directly. A
  // pawn without an id takes no state at all.
  if (_pawnId == 0 || CurState() == ePawnState::STATE_DEAD) return;
  DataManager* dm = DataManager::inst();
  // While a mez state lasts, only STATE_MEZ and STATE_DEAD get through, so a move or idle request
  // is dropped, not queued. Without one, battle is refused on city maps.
  if (HasMezState() && state != ePawnState::STATE_DEAD) {
    if (state != ePawnState::STATE_MEZ) return;
  } else if (state == ePawnState::STATE_BATTLE && dm && dm->curMapAreaType() == eNetAreaType::ZONE_CITY) {
    return;
  }
  _isTreeLock = false;
  _preState = CurState();
  SetCurStateValue(state);
  if (_pawnData) _pawnData->SetCurPawnState(state);

  // Copied because the calls below can give the pawn back, which sets _pawnId to 0; the notices at
  // the end of the death case still need the old id.
  const int32_t pawnId = _pawnId;
  if (_isUserPawn && dm) {
    if (dm->IsLeaderPawn(pawnId)) {
      if (IPawnZoneWorld* zone = PawnServices::CurZoneWorld()) {
        zone->SetIsMyLeaderPawnMoving(state == ePawnState::STATE_MOVE);
        zone->SetIsMyLeaderMezState(state == ePawnState::STATE_MEZ);
      }
      // Whatever takes the leader out of gathering, death included, cancels the gathering on the
      // server.
      if (_preState == ePawnState::STATE_GATHER && state != ePawnState::STATE_GATHER)
        dm->SendPkt_CancelGather(_gatherView);
    }
    if (state == ePawnState::STATE_MOVE) ClearInteractionTargets();
  }

  switch (state) {
    case ePawnState::STATE_DEAD: {
      HidePartyLeaderTargetMark();
      if (!_pawnData) break;
      const std::shared_ptr<cBasePawnData> record = _pawnData;
      const ePawnType kind = record->GetPawnType();
      if ((kind == ePawnType::MONSTER || kind == ePawnType::MONSTER_OBJECT) && Bus())
        Bus()->OnBattelMobKillEvent(_tableIndex);
      // Makes the tree choose afresh instead of going on with the branch it was running when the
      // pawn died.
      if (auto* tree = _behaviorTree.Get()) tree->Restart();
      PawnModel* model = Model();
      if (model && model->IsUseDeadFx()) {
        // Saving mode plays no death effect, so the pawn disappears at once instead of in the
        // effect's callback. If the dead pawn led the party, a new leader is requested first,
        // provided there is a non-zero uid to name.
        if (PawnServices::IsSavingMode()) {
          if (dm && dm->IsLeaderPawn(pawnId)) {
            if (const uint64_t uid = dm->GetUserArrivePawnIndex(); uid != 0) dm->SendPkt_ChangeLeader(uid, true);
          }
          if (dm) dm->SetupNtfyPkt_Disappear(pawnId, nullptr, false);
        } else {
          engine::Ref<CharacterPawn> self(this);
          model->ShowDeadFX([self, pawnId] {
            CharacterPawn* p = self.Get();
            DataManager* d = DataManager::inst();
            // The pawn may be pooled and bound again by then.
            if (p && p->_pawnId == pawnId && d) d->SetupNtfyPkt_Disappear(pawnId, nullptr, false);
          });
        }
      }
      if (EventManager* bus = Bus()) {
        bus->OnRemoveFxEvent(pawnId, true);
        bus->OnIntArgEvent(eEventType::REMOVE_INDICATOR, pawnId);
        bus->OnFloatingCharacterInfoDisappear(pawnId);
      }
      if (dm) dm->SetupNtfyPkt_Disappear(pawnId, nullptr, true);
      break;
    }
    case ePawnState::STATE_MEZ:
      // Setting STATE_MEZ again while already in it passes the guards above, but must not restart
      // the tree each time.
      if (_preState != ePawnState::STATE_MEZ) {
        if (auto* tree = _behaviorTree.Get()) tree->Restart();
      }
      break;
    case ePawnState::STATE_TALK:
      PlayAnimation(eCharacterAnimation::NONE);
      break;
    default:
      break;
  }
}

// ---- Battle events.

void CharacterPawn::UpdateStatus(const cPawnUpdateStatusEvent& event) {
  if (IsDestroyed()) return;
  // Only exactly 0 kills. A negative value changes no state and just runs OnStatusNoHpLeft. The
  // buffs are cleared before SetState, since the record may be gone afterwards.
  if (event._hp < 1) {
    if (event._hp == 0) {
      if (_pawnData) _pawnData->ClearBuff();
      SetState(ePawnState::STATE_DEAD);
    }
    OnStatusNoHpLeft();
    return;
  }
  // Positive health for a dead pawn does not revive it: the object goes back to the factory.
  if (IsDead()) {
    IPawnZoneWorld* zone = PawnServices::CurZoneWorld();
    if (PawnFactory* factory = zone ? zone->pawnFactory() : nullptr) factory->ReturnPawn(this);
    return;
  }
  DataManager* dm = DataManager::inst();
  if (!_isUserPawn || !dm) return;
  EventManager* bus = Bus();
  // With a slider of 30 and a maximum of 5000 the threshold is 1500. Rising from 1400 to 1600
  // shows a heal of 200 and ends the danger; rising to 1500 shows the heal but leaves the danger
  // on. A previous value of 0 skips both the heal display and the danger test.
  if (event._preHp > 0) {
    // slider x hpMax in 64 bits: a large maximum would wrap in 32.
    const int64_t threshold =
        static_cast<int64_t>(dm->OptionData().GetSliderOptionValue(eOptionNotificationSlider::NOTIFICATION_SLIDER_HERO_HP_DANGER)) *
        static_cast<int64_t>(event._hpMax) / 100;
    const int64_t gain = static_cast<int64_t>(event._hp) - event._preHp;
    if (gain > 0) {
      if (bus) bus->OnFloatingHealInfo(_pawnId, _barTarget, _tableIndex, Saturate(gain), eFloatingType::HP_HEAL,
                                       eTeamTags::BlueTeam);
      if (event._hp > threshold) {
        dm->OptionData().SetHeroDangerEvent(_pawnId, false);
        dm->HpDangerousEmergency(false);
      }
    } else if (dm->OptionData().CheckHaveOptionSetting(eOptionCategory::NOTIFY,
                                                       eOptionNotification::NOTIFICATION_HERO_HP_DANGER_ON)) {
      OptionHeroHpDanger(event._hp, threshold, _pawnId);
    }
  }
  if (!bus) return;
  if (event._preSp > 0 && event._sp > event._preSp)
    bus->OnFloatingHealInfo(_pawnId, _barTarget, _tableIndex, Saturate(static_cast<int64_t>(event._sp) - event._preSp),
                            eFloatingType::SP_HEAL, eTeamTags::BlueTeam);
  if (event._preReinforce > 0 && event._reinforce > event._preReinforce)
    bus->OnFloatingHealInfo(_pawnId, _barTarget, _tableIndex,
                            Saturate(static_cast<int64_t>(event._reinforce) - event._preReinforce),
                            eFloatingType::REINFORCE_HEAL, eTeamTags::BlueTeam);
}

void CharacterPawn::OptionHeroHpDanger(int32_t hp, int64_t threshold, int32_t pawnId) {
  DataManager* dm = DataManager::inst();
  // Health equal to the threshold counts as danger, which matches the strict test that ends it in
  // UpdateStatus. The emergency is raised at each call, the hero's own flag only when it is not
  // set yet.
  if (!dm || threshold < hp) return;
  dm->HpDangerousEmergency(true);
  if (!dm->OptionData().GetHeroDangerEvent(pawnId)) dm->OptionData().SetHeroDangerEvent(pawnId, true);
}

void CharacterPawn::PlayBattleCastingSkill(const cBattleCastingSkillEvent& e) {
  if (IsDestroyed()) return;
  if (IsDead()) {
    IPawnZoneWorld* zone = PawnServices::CurZoneWorld();
    if (PawnFactory* factory = zone ? zone->pawnFactory() : nullptr) factory->ReturnPawn(this);
    return;
  }
  OnAttack(e._skillIdx, e._startSkillPos, e._startSkillDir, e._endSkillPos, e._endSkillDir, e._motionNo, e._comboNo,
           e._comboUseCount, e._targetPawnId);
}

void CharacterPawn::PlayBattleVictim(const cBattleVictimEvent& e) {
  if (IsDestroyed()) return;
  PawnModel* model = Model();
  // A dead pawn that is still drawn takes the hit like a living one; only one that is dead and no
  // longer visible is told to disappear.
  if (!IsDead() || (model && model->IsShowRenderer())) {
    if (e._targetData) _killedMePawnId = e._targetData->AttackerId();
    AttackHit(e._targetData, e._isShowFloating);
    return;
  }
  if (DataManager* dm = DataManager::inst()) dm->SetupNtfyPkt_Disappear(_pawnId, nullptr, false);
}

void CharacterPawn::UpdateBuffAdd(const cBuffAddEvent& event) {
  if (IsDestroyed()) return;
  if (event.isShowFloating) {
    if (EventManager* bus = Bus()) {
      // The event is only borrowed from the caller, so the bus gets a copy of its own that it can
      // hold on to.
      auto copy = std::make_shared<cBuffAddEvent>(event);
      bus->OnFloatingBuffInfo(_pawnId, HitTarget(), _tableIndex, copy);
    }
  }
  UpdateBuffAdd(event.buffData, event.castPawnId);
}

void CharacterPawn::UpdateGadgetInteraction() {
  _interactionGadget.Reset();
  PlayStand();
  SetState(ePawnState::STATE_IDLE);
}

void CharacterPawn::OnAttack(const NetPacket::sNetCastingSkillInfoT& c) {
  // A missing start or end is passed on as the zero position with direction 0.
  const engine::Vector3 start = c.StartPos ? engine::Vector3(c.StartPos->X, c.StartPos->Y, c.StartPos->Z)
                                           : engine::Vector3::zero();
  const engine::Vector3 end =
      c.EndPos ? engine::Vector3(c.EndPos->X, c.EndPos->Y, c.EndPos->Z) : engine::Vector3::zero();
  OnAttack(c.SkillIdx, start, c.StartPos ? c.StartPos->Direction : 0.0f, end, c.EndPos ? c.EndPos->Direction : 0.0f,
           c.MotionNo, c.ComboNo, c.ComboUseCnt, c.TargetActorId);
}

void CharacterPawn::OnAttack(int64_t skillIndex, const engine::Vector3& startSkillPos, float startSkillDir,
                             const engine::Vector3& endSkillPos, float endSkillDir, int16_t /*motionNo*/,
                             int16_t /*comboNo*/, int16_t /*comboUseCount*/, int32_t /*targetPawnId*/) {
  _castSkillIndex = skillIndex;
  _castSkillStartPos = startSkillPos;
  _castSkillStartDir = startSkillDir;
  _castSkillEndPos = endSkillPos;
  _castSkillEndDir = endSkillDir;
}

void CharacterPawn::ResetPosition(const engine::Vector3& position, const engine::Quaternion& rotation) {
  if (IsDestroyed() || !gameObject()) return;
  // Tested before anything is touched, so a refused jump leaves targets, state and agent as they
  // were. The SetState below may itself be refused, for a dead pawn for example, and the pawn is
  // moved all the same.
  if (!AcceptServerPosition(position, "a far-away jump")) return;  // logged, the pawn stays
  ClearInteractionTargets();
  SetState(ePawnState::STATE_IDLE);
  PlayStand();
  auto* agent = gameObject()->GetComponent<engine::NavMeshAgent>();
  // The agent is off while the transform jumps and takes up again at the new place.
  if (agent) agent->SetEnabled(false);
  CachedTransform()->SetPositionAndRotation(Extensions::ToSamplePosition(position), rotation);
  if (agent) agent->SetEnabled(true);
  _destinationTarget.Reset();
  // Read back after the snap to the mesh, so the pawn has no old destination left to walk to.
  _destinationPosition = CachedTransform()->position();
}

void CharacterPawn::ResetPawn() {
  // Kept for the calls that remove targets, route, effects and indicators by id; they have to come
  // before _pawnId is cleared.
  const int32_t pawnId = _pawnId;
  _turn.active = false;
  // Dropped without being called: a turn cut off by the reset does not report that it finished.
  _turn.done = nullptr;
  if (IPawnZoneWorld* zone = PawnServices::CurZoneWorld()) {
    zone->RemoveTargetData(pawnId);
    if (PawnFactory* factory = zone->pawnFactory()) factory->DropRoute(pawnId, this);
  }
  _loggedBadServerPosition = false;
  _serverPlaceRefused = false;
  _hitEffectUnlockAt = 0.0f;
  if (EventManager* bus = Bus()) {
    bus->OnFloatingCharacterInfoDisappear(pawnId);
    bus->OnRemoveFxEvent(pawnId, true);
    bus->OnIntArgEvent(eEventType::REMOVE_INDICATOR, pawnId);
  }
  _preState = ePawnState::NONE;
  // Goes past SetState, which would refuse to leave STATE_DEAD. Observers see NONE while the pawn
  // still has its id and record.
  SetCurStateValue(ePawnState::NONE);
  _destinationTarget.Reset();
  // Zero makes the next binding calculate its path at once instead of waiting out the old delay.
  _preCalculateSec = 0.0f;
  _destinationPosition = engine::Vector3::zero();
  _moveDirection = engine::Vector3::zero();
  _isReturningToHuntStartPos = false;
  _isForceRootMotion = _isBackAttackMotion = _isProjectileSelfCast = false;
  _fixSkillUseTargetPawnId = 0;
  _interactionTargetPawnId = 0;
  HidePartyLeaderTargetMark();
  _isUserPawn = false;
  _pawnData.reset();
  _pawnId = 0;
  engine::wake::Raise(engine::wake::SlotOf(this));
  _pawnCode.clear();
  _isFightMode.SetValue(false);
  _isHitEffectLock = false;
  _isDying = false;
  _skillCastingData.reset();
  _stunEndStartupSec = _knockdownEndStartupSec = _hardenEndStartupSec = 0.0f;
  _attackRange = 0.0f;
  _collisionCircle = 0.0f;
  _appliedMezStates.clear();
  _playingBuffFxNames.clear();
  if (_shareData) _shareData->Value.reset();
  ++_meshRequest;  // a mesh set asked for the old binding is not installed
  _sLoadedMeshAsset = true;
  DisposeSubscriptions();
  StopAllRoutines();
  // A marker load cut short here is asked for again by the next binding.
  if (!_partyLeaderTargetMark.Get()) isPartyLeaderTargetMarkCreate = false;
  _isTreeLock = false;
  // Disabled before the reference is dropped, so the tree does not keep running on a pawn without
  // a record.
  if (auto* tree = _behaviorTree.Get()) tree->DisableBehavior();
  _behaviorTree.Reset();
}

}  // namespace VORN
