/*
 * Drives a player's hero: set-up, speed, steps over the nav mesh, formation, leader changes and
 * the clearing between two bindings. Init runs the shared set-up and then branches on _isUserPawn:
 * an own hero subscribes to input, leader and battle events, another player's hero to a distance
 * check and its own event set. SpeedStep settles _curSpeedValue each frame, SetMove turns that
 * speed and _moveDirection into a new transform, and RootMotionStep carries the model's animation
 * offset over to the pawn in late update. OnValueChange_Position then copies the outcome into the
 * pawn data and, for own heroes, asks for a move packet. A zero vector stands for "not set" in the
 * stored positions, and ResetPawn puts those fields back to it.
 */
#include "pawns/kinds/PlayerPawn.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "engine/GameObject.h"
#include "engine/NavMeshAgent.h"
#include "engine/Navigation.h"
#include "engine/Renderer.h"
#include "engine/Time.h"
#include "framework/BaseSoundManager.h"
#include "framework/MyDebug.h"
#include "messages/common/FieldRecords_records.h"
#include "messages/common/Records_records.h"
#include "pawns/core/PawnServices.h"
#include "pawns/factory/PawnFormation.h"
#include "pawns/kinds/PawnExpansion.h"
#include "pawns/model/PawnModel.h"
#include "rx/MainThreadScheduler.h"
#include "rx/ObservableTriggers.h"
#include "shell/Cameras.h"
#include "shell/Consts.h"
#include "shell/EventManager.h"
#include "shell/Extensions.h"
#include "shell/SystemSettingDocument.h"
#include "shell/UpdateManager.h"
#include "shell/events/EventRecords.h"
#include "state/DataManager.h"
#include "state/StateServices.h"
#include "state/cBasePawnData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cStanceBasicTable.h"

namespace VORN {

namespace {

// Compares the squared length, so no root is taken. The limit is a length of about 1e-5: an offset
// of 0.001 on one axis squares to 1e-6 and still counts as movement.
bool IsZeroVec(const engine::Vector3& v) { return v.sqrMagnitude() < 9.99999944e-11f; }

// Vectors too short to have a reliable direction give zero instead of being divided by a tiny
// length, so callers can test the result with IsZeroVec.
engine::Vector3 NormalizedOrZero(const engine::Vector3& v) {
  const float length = v.magnitude();
  return length > 1e-5f ? v / length : engine::Vector3::zero();
}

float YawOf(const engine::Transform* tm) {
  // fmod keeps the sign of its input: -90 stays -90 and needs the 360 added below to become 270,
  // while 450 gives 90 directly.
  float yaw = std::fmod(tm->eulerAngles().y, 360.0f);
  return yaw < 0.0f ? yaw + 360.0f : yaw;
}

// Stricter than a float compare: 0.0 and -0.0 differ here. For the look cache in TurnTowards a
// false mismatch costs one recomputation and never a wrong facing.
bool SameBits(const engine::Vector3& a, const engine::Vector3& b) {
  return std::bit_cast<uint32_t>(a.x) == std::bit_cast<uint32_t>(b.x) &&
         std::bit_cast<uint32_t>(a.y) == std::bit_cast<uint32_t>(b.y) &&
         std::bit_cast<uint32_t>(a.z) == std::bit_cast<uint32_t>(b.z);
}

// Calls step(pawn) on each frame of `frames` while the pawn lives and its
// object is alive and active by itself: what UpdateManager's filtered
// streams pass, tested here so that a frame reaches the pawn straight from
// the stream's node (a step with nothing captured fits in it) with no
// filtering stage between. Tied to the pawn's object like the others.
//
// With a wake bit the step says whether it may act again (false: it found
// nothing to do) and, once it found nothing, is not called until something
// it reads raises the pawn's slot (engine::wake): a crowd's frame then
// passes such a step by from the table, not from the pawn's own lines.
// `frames` is then UpdateManager's gated subscribe.
template <uint8_t kWakeBit = 0, class Frames, class Step>
rx::Disposable EachFrame(PlayerPawn* pawn, const Frames& frames, Step step) {
  struct Call {
    // A checked reference, not a raw pointer: the stream may still call after the pawn is gone,
    // and Get() then yields null.
    engine::Ref<PlayerPawn> self;
    // A lambda without captures takes no room here, which leaves the whole Call as small as the
    // reference.
    [[no_unique_address]] Step step;
    void operator()(const rx::Unit&) const {
      if constexpr (kWakeBit != 0) {
        // The upper half of the reference's key is the pawn's slot. It is read without resolving
        // the reference, so a resting pawn is passed by before its memory is touched.
        const auto slot = static_cast<uint32_t>(self.Key() >> 32);
        if (!engine::wake::Raised(slot, kWakeBit)) return;
        PlayerPawn* p = self.Get();
        if (!p) return;
        const engine::GameObject* go = p->gameObject();
        // Settles only after the step really ran and returned false. A destroyed or inactive
        // object leaves the bit raised, so the step is tried again once the object is active.
        if (go && !go->IsDestroyed() && go->activeSelf() && !step(*p)) engine::wake::Settle(slot, kWakeBit);
      } else {
        PlayerPawn* p = self.Get();
        if (!p) return;
        const engine::GameObject* go = p->gameObject();
        if (go && !go->IsDestroyed() && go->activeSelf()) step(*p);
      }
    }
  };
  Call call{engine::Ref<PlayerPawn>(pawn), std::move(step)};
  if constexpr (kWakeBit != 0) {
    // Taken out before the subscribe call: `call` is moved in that same argument list, and the
    // order in which arguments are evaluated is not fixed.
    const auto slot = static_cast<uint32_t>(call.self.Key() >> 32);
    return rx::AddTo(frames(slot, kWakeBit, std::move(call)), pawn->gameObject());
  } else {
    return rx::AddTo(frames.Subscribe(std::move(call)), pawn->gameObject());
  }
}

}  // namespace

// 20 % of the way from the current facing to the facing along `direction`.
// The facing depends on the direction only through its unit vector, the
// same bits frame after frame on a straight walk: kept by those bits.
engine::Quaternion PlayerPawn::TurnTowards(const engine::Quaternion& current, const engine::Vector3& direction) {
  // The unit vector serves only as the cache key; the look itself is built from the direction as
  // given. The direction must not be zero, which SetMove checks before it calls.
  const engine::Vector3 unit = direction.normalized();
  if (!_moveLook.valid || !SameBits(unit, _moveLook.unit))
    _moveLook = {unit, engine::Quaternion::LookRotation(direction, engine::Vector3::up()), true};
  // A fixed share per call, independent of deltaTime: a turn of 90 degrees has 72 left after one
  // call and 57.6 after two.
  return engine::Quaternion::Slerp(current, _moveLook.look, 0.2f);
}

namespace {

// The hero as the client state's move batch and position resets see it.
class PlayerStateView final : public IStatePlayerPawn {
 public:
  // Holds a plain pointer: the pawn creates the view in its constructor and keeps it in
  // _stateView, so the view lives no longer than the pawn it points to.
  explicit PlayerStateView(PlayerPawn* pawn) : pawn_(pawn) {}
  int64_t TableIndex() const override { return pawn_->TableIndex(); }
  void CreateWeaponRefineEffect() override { pawn_->CreateWeaponRefineEffect(); }
  void ReturnWpnRefineEffect() override {
    if (PawnModel* m = pawn_->Model()) m->ReturnWpnRefineEffect();
  }
  void ClearBackCostume(bool isUnEquip) override { pawn_->ClearBackCostume(isUnEquip); }
  void SetupStanceWeapon(int64_t stanceIndex, int64_t weaponCostumeIndex) override {
    pawn_->SetupStanceWeapon(stanceIndex, weaponCostumeIndex, nullptr);
  }
  void SetupBackCostume(int64_t itemIndex) override { pawn_->SetupBackCostume(itemIndex); }
  engine::Vector3 Position() const override { return pawn_->transform()->position(); }
  int32_t PawnId() const override { return pawn_->PawnId(); }
  bool IsMoving() const override { return pawn_->IsMoving(); }
  void SetMoving(bool moving) override { pawn_->SetIsMoving(moving); }
  bool IsDead() const override { return pawn_->IsDead(); }
  bool IsFightMode() const override { return pawn_->IsFightMode(); }
  engine::Vector3 WorldPosition() const override { return pawn_->transform()->position(); }
  // Degrees from 0 upwards, whereas ResetPosition below takes its yaw in radians.
  float RotationY() const override { return YawOf(pawn_->transform()); }
  float TotalMoveSpeed() const override { return pawn_->TotalMoveSpeed(); }
  // 57.29578 is 180 / pi, so a yaw of 1.5708 radians becomes a turn of 90 degrees about the
  // vertical axis. Pitch and roll are set to zero.
  void ResetPosition(const engine::Vector3& pos, float yawRadians) override {
    pawn_->ResetPosition(pos, engine::Quaternion::Euler(0.0f, yawRadians * 57.29578f, 0.0f));
  }

 private:
  PlayerPawn* pawn_;
};

}  // namespace

// The view gets `this` before the pawn is fully built; its constructor merely stores the pointer
// and calls nothing on it.
PlayerPawn::PlayerPawn() : _stateView(std::make_unique<PlayerStateView>(this)) {}
PlayerPawn::~PlayerPawn() = default;

// Asked afresh from DataManager on each call instead of being kept in the pawn, so a leader change
// shows at once in the per-frame steps. Another player's hero is never a leader here.
bool PlayerPawn::IsLeader() const {
  DataManager* dm = DataManager::inst();
  return dm && IsUserPawn() && dm->IsLeaderPawn(PawnId());
}

PawnFormation* PlayerPawn::Formation() const { return _pawnFormation.Get(); }

void PlayerPawn::SetPawnCam(WorldCamera* pawnCam) { _pawnCam = pawnCam; }
WorldCamera* PlayerPawn::PawnCam() const { return _pawnCam.Get(); }

// Belongs before Init: MyInitialize registers the transform with this formation under this slot
// and skips it when no formation is set. ResetPawn clears both values, so a new binding needs them
// given again.
void PlayerPawn::SetInfo(int32_t slotIdx, PawnFormation* pawnFormation) {
  _slotIndex = slotIdx;
  _pawnFormation = pawnFormation;
}

// ---- Set-up.

void PlayerPawn::Init(engine::AnyArgs args_) {
  CharacterPawn::Init(std::move(args_));
  PlayerPawnExpansion* found = gameObject()->GetComponent<PlayerPawnExpansion>();
  // The script usually comes with the model's template.
  if (!found && Model()) found = Model()->gameObject()->GetComponent<PlayerPawnExpansion>();
  // The expansion is optional. ResetPawn clears it and drops the reference, and the next Init
  // looks it up again.
  if (auto* expansion = found) {
    _playerPawnExpansion = expansion;
    expansion->Setup(this);
  }
  SetupModelLayer(Consts::LAYER_INDEX_CHARACTER);
  if (const auto row = detail::Row(TableManager::characterBasicTable(), _tableIndex)) _pawnCode = row->CHARACTER_CODE;
  InitAgent();
  InitCommonData();
  ActionInitialize();
  SetState(ePawnState::STATE_IDLE);
  CreateAudioSource();
  MovementInitialize();
  // Without pawn data the hero stays an idle shell: MovementInitialize has returned early as well,
  // so it has no speed step, no event subscriptions, no behavior tree and no name-plate retry.
  if (!_pawnData) return;
  DataManager* dm = DataManager::inst();
  if (_isUserPawn) {
    MyInitialize();
    if (dm) dm->SendPkt_Move();
    // MyInitialize has already entered the hero in the formation as leader or follower; this part
    // adds the matching mark and, for the leader, the audio listener and a rebuilt formation.
    if (IsLeader()) {
      SetLeaderControlMark();
      AttachAudioListener();
      ForceRefreshFormation();
    } else {
      SetFollowControlMark();
    }
    ShowControlMark();
    SetupBehaviorTree("VORN_BehaviorTree_User");
  } else {
    OtherInitialize();
    SetupBehaviorTree("VORN_BehaviorTree_Other");
  }
  if (EventManager* bus = EventManager::inst()) {
    bus->OnFloatingCharacterInfo(engine::Ref<CharacterPawn>(this), true);
    bus->OnCharacterDead(_pawnId, ePawnType::PLAYER, _tableIndex, false);
  }
  // An observer's stand-in hero is never seen nor heard from.
  const auto& invisible = SystemSettingDocument::INVISIBLE_CHARACTER_INDEX();
  // Checked after the set-up, so a listed hero still has its subscriptions and behavior tree. It
  // loses its visible parts and, through the return below, the name-plate retry.
  if (std::find(invisible.begin(), invisible.end(), _tableIndex) != invisible.end()) {
    if (PawnModel* model = Model()) model->gameObject()->SetActive(false);
    if (engine::Transform* etc = Find("ETC")) etc->gameObject()->SetActive(false);
    // Only an own hero may hold the listener; another player's must not take
    // it from the own leader.
    if (_isUserPawn) Arvelin::BaseSoundManager::RestoreAudioListener();
    return;
  }
  StartNamePlateRetry();
}

void PlayerPawn::InitCommonData() {
  if (const auto row = detail::Row(TableManager::characterBasicTable(), _tableIndex))
    _collisionCircle = row->COLLISION_CIRCLE;
  InitCurSpeed();
  InitAttackCount();
  if (_pawnData) SetStanceData(_pawnData->CurStanceBasicTableRecord());
}

void PlayerPawn::StartNamePlateRetry() {
  // Ends a retry left from an earlier start, so no more than one subscription asks for the plate.
  _createFloating.Dispose();
  _createFloating = {};
  // Only Init starts the retry, right after MovementInitialize subscribed
  // the speed step: nothing an other player's retry could see subscribes in
  // between, so it runs in that (latest) step's place.
  _namePlateRetryStep = _isUserPawn ? 0 : _speedSteps;
  // 0 means "not carried by a speed step"; MovementInitialize counts up before it hands out a
  // number, so real steps begin at 1. If this pawn's latest step is number 3, step 3 makes the
  // retry calls; otherwise the subscription below does.
  if (_namePlateRetryStep != 0) return;
  engine::Ref<PlayerPawn> self(this);
  _createFloating = rx::AddTo(UpdateManager::UpdateAsObservable(gameObject()).Subscribe([self](const rx::Unit&) {
    if (PlayerPawn* p = self.Get()) p->NamePlateRetryStep();
  }),
                              gameObject());
}

void PlayerPawn::NamePlateRetryStep() {
  // An id of 0 means the pawn is not bound. The retry is left running, so it can still succeed
  // once an id is there.
  if (_pawnId == 0) return;
  // Spaces the attempts by the global frame count, so pawns that are waiting for a plate ask on
  // the same frames.
  if (engine::Time::frameCount() % kNamePlateRetryFrames != 0) return;
  IPawnFloating& floating = PawnServices::Floating();
  // Two reasons to give up: the floating layer is not loaded, or the plate already exists.
  // Otherwise the event below asks for it once more.
  if (!floating.IsLoaded() || floating.HasCharacterFloating(_pawnId)) {
    StopNamePlateRetry();
    return;
  }
  if (EventManager* bus = EventManager::inst()) bus->OnFloatingCharacterInfo(engine::Ref<CharacterPawn>(this), true);
}

// Ends both ways the retry can run: the zeroed number stops the calls from the speed step, the
// disposal stops the own subscription. Callers need not know which one is in use.
void PlayerPawn::StopNamePlateRetry() {
  _namePlateRetryStep = 0;
  _createFloating.Dispose();
  _createFloating = {};
}

void PlayerPawn::MovementInitialize() {
  if (!_pawnData) return;
  // Starts from the floor speed, so a newly bound hero accelerates instead of inheriting its last
  // speed.
  _curSpeedValue = _minMoveSpeed;
  // An other player's name-plate retry rides on this step (see
  // StartNamePlateRetry): one stream a frame instead of two, in the same order.
  const uint32_t step = ++_speedSteps;
  // A step that captures nothing sits in its stream's node, read with it: a
  // crowd's frame then misses once a pawn, not twice. One such step lives at
  // a time and the pawn keeps its number; a step made while it lives keeps
  // its own.
  if (_soleSpeedStep.IsDisposed()) {
    // Stored before subscribing, because the captureless step compares against this field instead
    // of a number of its own.
    _soleSpeedStepNumber = step;
    _soleSpeedStep = EachFrame(this, UpdateManager::EveryUpdate(), [](PlayerPawn& p) {
      p.SpeedStep();
      if (p._namePlateRetryStep == p._soleSpeedStepNumber) p.NamePlateRetryStep();
    });
    _subscribers.push_back(_soleSpeedStep);
    return;
  }
  _subscribers.push_back(EachFrame(this, UpdateManager::EveryUpdate(), [step](PlayerPawn& p) {
    p.SpeedStep();
    if (p._namePlateRetryStep == step) p.NamePlateRetryStep();
  }));
}

// Settles the speed for this frame in one of three ways: another player's hero takes its full
// speed at once, the leader ramps up while it has something to do, and a follower ramps up or down
// by its distance. _curSpeedValue is the working value that SetMove uses; for own heroes _curSpeed
// is a copy of it, read by IsMaxSpeed.
void PlayerPawn::SpeedStep() {
  if (!_pawnData) return;
  const float dt = engine::Time::deltaTime();
  IPawnZoneWorld* zone = PawnServices::CurZoneWorld();
  DataManager* dm = DataManager::inst();
  const float total = _pawnData->TotalMoveSpeed();
  // Adds speed in proportion to the frame time: with _accelValue at 10 a frame of 0.02 s adds 0.2.
  // The caller has to cap the result.
  auto accelerate = [this, dt] { _curSpeedValue += dt * _accelValue; };
  if (!_isUserPawn) {
    float speed = total;
    // The arena's play speed scales movement too: a speed of 4 at a factor of 1.5 becomes 6.
    if (dm && dm->IsCurArenaWorld() && zone) speed *= zone->ArenaPlaySpeed();
    _curSpeedValue = speed;
    return;
  }
  const engine::Vector3 position = CachedTransform()->position();
  if (IsLeader()) {
    // Idle means no target, no stick input and no stored destination; one of them is enough to
    // make the leader accelerate.
    const bool idle = _interactionTargetPawnId == 0 && !_isInputMoving && IsZeroVec(_destinationPosition);
    if (idle) {
      const bool followsPartyTarget = dm && dm->PartyData().IsPartyLeaderTargetAutoHunt();
      // An idle leader drops straight to the floor speed. The exception is automatic hunting on
      // the party leader's target while too far from it: then it speeds up to catch up.
      if (!followsPartyTarget || !zone || !zone->IsPartyLeaderDistanceLimitOver(position)) {
        _curSpeedValue = _curSpeed = _minMoveSpeed;
        if (zone) zone->SetLeaderCurMoveSpeed(_curSpeedValue);
        return;
      }
      accelerate();
      // Catching up is capped at the plain total speed, without the sprint factor that
      // GetMaxSpeedValue may apply in the other branch.
      _curSpeedValue = std::min(_curSpeedValue, total);
    } else {
      accelerate();
      _curSpeedValue = std::min(_curSpeedValue, GetMaxSpeedValue(total));
    }
    _curSpeed = _curSpeedValue;
    // Published for the followers, which take this value over as their own speed when they lag
    // behind a moving leader.
    if (zone) zone->SetLeaderCurMoveSpeed(_curSpeedValue);
    return;
  }
  // Recomputed each frame. A target, too great a distance or an unfinished return to the hunt
  // start point each count as following and make the hero accelerate.
  _isFollowing = _interactionTargetPawnId != 0 || (zone && zone->IsMyFollowPawnDistanceLimitOver(position)) ||
                 _isReturningToHuntStartPos;
  if (!_isFollowing) {
    // A follower close enough slows down gradually and then stays at the floor speed; the else
    // branch keeps the value from sinking below it.
    _curSpeedValue -= dt * _decelValue;
    if (_curSpeedValue > _minMoveSpeed)
      _curSpeed = _curSpeedValue;
    else
      _curSpeedValue = _curSpeed = _minMoveSpeed;
    return;
  }
  PlayerPawn* leader = zone && dm ? zone->UserPawn(dm->LeaderSlotIndex()) : nullptr;
  // Outside a fight, a hero too far behind a moving leader takes the leader's speed at once, with
  // no ramp. In a fight, or near the leader, it goes on to accelerate on its own below.
  if (!IsFightMode() && leader && leader->CurState() == ePawnState::STATE_MOVE &&
      engine::Vector3::Distance(position, leader->CachedTransform()->position()) > zone->LeaderDistanceLimit()) {
    _curSpeedValue = _curSpeed = zone->LeaderCurMoveSpeed();
    return;
  }
  accelerate();
  _curSpeedValue = std::min(_curSpeedValue, GetMaxSpeedValue(total));
  _curSpeed = _curSpeedValue;
}

void PlayerPawn::MyInitialize() {
  DataManager* dm = DataManager::inst();
  if (IsLeader()) {
    PawnServices::Camera().RefreshTarget(this);
    if (PawnFormation* f = _pawnFormation.Get()) f->SetLeader(CachedTransform());
  } else if (PawnFormation* f = _pawnFormation.Get()) {
    f->SetFollower(CachedTransform(), _slotIndex, dm ? dm->LeaderSlotIndex() : 0);
  }
  if (auto* agent = _agent.Get()) {
    agent->SetAvoidancePriority(40);
    agent->SetRadius(0.3f);
  }
  // The instance id keeps the delayed sends of different heroes apart. A filled key also tells
  // OnValueChange_Position that this set-up has run.
  _moveTrailKey = std::to_string(GetInstanceID()) + "_MOVE_TRAIL";
  engine::Ref<PlayerPawn> self(this);
  // Each subscription is tied to the game object and also listed in _subscribers, so it can be
  // ended with either.
  auto keep = [this](rx::Disposable d) { _subscribers.push_back(rx::AddTo(std::move(d), gameObject())); };
  keep(EventManager::OnEventAsObservable<cInputDirectionEvent>(eEventType::INPUT_CHARACTER_MOVE)
           .Subscribe([self](const std::shared_ptr<cInputDirectionEvent>& e) {
             PlayerPawn* p = self.Get();
             // All own heroes listen to the stick, and leadership is tested per event: a leader
             // change needs no new subscriptions.
             if (p && e && p->IsLeader()) p->OnPlayerInput_Moving(e->_dir.x, e->_dir.y);
           }));
  keep(EventManager::OnEventAsObservable<cUserChangeLeaderEvent>(eEventType::USER_CHANGE_LEADER)
           .Subscribe([self](const std::shared_ptr<cUserChangeLeaderEvent>& e) {
             PlayerPawn* p = self.Get();
             if (p && e && !p->IsDead()) p->OnChangeLeader(*e);
           }));
  keep(EventManager::OnEventAsObservable(eEventType::USER_BATTLE_ATTACK).Subscribe([self](const EventManager::Record&) {
    PlayerPawn* p = self.Get();
    if (!p) return;
    // Cleared before the check for a moving leader: the attack order lifts the cancellation even
    // if the leader keeps walking and does not enter battle now.
    p->_isCancelBattleState = false;
    if (p->IsMoveState() && p->IsLeader()) return;
    if (p->CurState() != ePawnState::STATE_BATTLE) p->SetState(ePawnState::STATE_BATTLE);
  }));
  if (dm)
    keep(dm->UserAutoHunting().Subscribe([self](const bool& hunting) {
      PlayerPawn* p = self.Get();
      if (!p) return;
      // Switching automatic hunting off cancels battle and forgets the spot to return to;
      // switching it on only lifts the cancellation.
      p->_isCancelBattleState = !hunting;
      if (!hunting) p->_holdingHuntStartPos = engine::Vector3::zero();
    }));
  keep(_isMoving.Subscribe([self](const bool& moving) {
    PlayerPawn* p = self.Get();
    // Standing and moving heroes get different avoidance priorities, so agents of one party do not
    // all rank equally. 40 matches the value set above for a hero at rest.
    if (auto* agent = p ? p->_agent.Get() : nullptr) agent->SetAvoidancePriority(moving ? 39 : 40);
  }));
  keep(CurStateAsObservable().Subscribe([self](const ePawnState& state) {
    PlayerPawn* p = self.Get();
    if (auto* agent = p ? p->_agent.Get() : nullptr)
      agent->SetObstacleAvoidanceType(state == ePawnState::STATE_BATTLE
                                          ? engine::NavMeshAgent::ObstacleAvoidanceType::HighQuality
                                          : engine::NavMeshAgent::ObstacleAvoidanceType::None);
  }));
  if (IPawnZoneWorld* zone = PawnServices::CurZoneWorld())
    if (auto* mode = zone->TeamSelectModeProperty())
      keep(mode->Subscribe([self](const eTeamSelectMode& m) {
        if (PlayerPawn* p = self.Get()) p->OnTeamSelectMode(m);
      }));
  keep(UpdateManager::UpdateAsObservable(gameObject()).Subscribe([self](const rx::Unit&) {
    PlayerPawn* p = self.Get();
    if (!p || p->_padMagnitude == 0.0f || !p->IsLeader()) return;
    // Adds the squared stick tilt per frame and refreshes at 1. A full tilt refreshes on each
    // frame; a half tilt adds 0.25, so every fourth frame.
    p->_formationRefreshValue += p->_padMagnitude;
    if (p->_formationRefreshValue >= 1.0f) {
      p->_formationRefreshValue = 0.0f;
      p->RefreshPawnFormation();
    }
  }));
  SubscribeOwnEvents();
  if (dm) dm->RefreshAnyMyPawnFightMode();
}

void PlayerPawn::OtherInitialize() {
  // The announced moves reach this pawn through the factory's routing by id.
  engine::Ref<PlayerPawn> self(this);
  // Runs on a timer instead of each frame, since the distance to the leader needs no finer check.
  // The handle is also kept by itself so that ResetPawn and OnDestroy can end it.
  _farAwayCheck = rx::AddTo(rx::Interval(kFarAwayCheckSeconds).Subscribe([self](const int64_t&) {
                              if (PlayerPawn* p = self.Get()) p->CheckFarAway();
                            }),
                            gameObject());
  _subscribers.push_back(_farAwayCheck);
  SubscribeOtherEvents();
}

void PlayerPawn::CheckFarAway() {
  DataManager* dm = DataManager::inst();
  if (!dm || _pawnId == 0) return;
  const int64_t sector = dm->CurMapSectorSize();
  if (sector <= 0) return;
  IPawnZoneWorld* zone = PawnServices::CurZoneWorld();
  PlayerPawn* leader = zone ? zone->UserPawn(dm->LeaderSlotIndex()) : nullptr;
  // Distance is measured from the own leader; while there is none, nobody is removed.
  if (!leader) return;
  // 6 x the sector size in 64 bits: a large sector would wrap in 32.
  const double limit = static_cast<double>(sector * 6);
  const double distance =
      engine::Vector3::Distance(CachedTransform()->position(), leader->CachedTransform()->position());
  // With a sector size of 50 the limit is 300, and a hero exactly 300 away is already removed,
  // through the same call that handles a disappear notice.
  if (distance >= limit) dm->SetupNtfyPkt_Disappear(_pawnId, nullptr, false);
}

void PlayerPawn::OnOtherCharacterMove(const cOtherCharacterMoveEvent& e) {
  // Own heroes are moved by input and the local states, so an announced move must not steer them.
  if (_pawnId == 0 || _isUserPawn) return;
  // A move that carries a skill (index other than 0) is handled by the skill path alone; setting a
  // walking destination as well would give the hero two goals.
  if (e._skillCastingData && e._skillCastingData->SkillIdx != 0) {
    MoveSkillCastingData(e._skillCastingData);
    return;
  }
  // The destination goes in before the state, as in GotoPosition and GotoTarget, so the move state
  // starts with its goal in place.
  SetDestination(e._position, false);
  SetState(ePawnState::STATE_MOVE);
}

// Reaches each living own hero. The one whose uid matches takes over camera, formation lead, mark
// and listener, and returns; the others, the former leader among them, become followers.
void PlayerPawn::OnChangeLeader(const cUserChangeLeaderEvent& e) {
  DataManager* dm = DataManager::inst();
  // The stick steered the former leader; left set, the flag would keep SetMove from stopping this
  // hero at its goal.
  _isInputMoving = false;
  const bool holding = [] {
    IPawnZoneWorld* zone = PawnServices::CurZoneWorld();
    auto* mode = zone ? zone->TeamSelectModeProperty() : nullptr;
    return mode && Extensions::IsHoldingMode(mode->Value());
  }();
  if (_pawnData && _pawnData->CharUid() == e._leaderUid) {
    PawnServices::Camera().RefreshTarget(this);
    if (PawnFormation* f = _pawnFormation.Get()) f->SetLeader(CachedTransform());
    SetLeaderControlMark();
    AttachAudioListener();
    // An interrupted automatic move goes on with the new leader.
    if (!PawnServices::World().SetLastAutoMove()) SetState(ePawnState::STATE_IDLE);
    if (EventManager* bus = EventManager::inst()) {
      IPawnZoneWorld* zone = PawnServices::CurZoneWorld();
      // Sends an empty reference when the new leader has no target or the target is no longer
      // found, so listeners do not keep the former leader's target.
      bus->OnBattleRefreshLeaderTarget(
          engine::Ref<CharacterPawn>(zone && _interactionTargetPawnId ? zone->FindPawn(_interactionTargetPawnId) : nullptr));
    }
    // In a holding mode the new leader holds the spot where it stands now, while the followers
    // drop theirs at the end of this method.
    if (holding) _holdingHuntStartPos = CachedTransform()->position();
    return;
  }
  if (PawnFormation* f = _pawnFormation.Get()) f->SetFollower(CachedTransform(), _slotIndex, e._leaderSlot);
  if (dm) dm->SendPkt_CancelGather(GatherView());
  SetFollowControlMark();
  if (holding) _holdingHuntStartPos = engine::Vector3::zero();
}

void PlayerPawn::OnTeamSelectMode(eTeamSelectMode mode) {
  const bool leader = IsLeader();
  // Left as it is for the leader; followers gather by force only in the all-select modes.
  if (!leader) _isForceGathering = Extensions::IsAllSelectMode(mode);
  switch (mode) {
    // Each own hero holds its own spot here, while ALL_SELECT_HOLDING stores one for the leader
    // alone and leaves a follower's stored spot untouched.
    case eTeamSelectMode::SINGLE_SELECT_HOLDING:
      _holdingHuntStartPos = CachedTransform()->position();
      break;
    case eTeamSelectMode::ALL_SELECT_HOLDING:
      if (leader) _holdingHuntStartPos = CachedTransform()->position();
      break;
    default:
      _holdingHuntStartPos = engine::Vector3::zero();
      break;
  }
}

// The first material marks the leader, the second a follower. With no mark, renderer or material
// the look simply stays as it was.
void PlayerPawn::SetLeaderControlMark() {
  const auto& materials = matControlMarks();
  engine::GameObject* mark = ControlMark();
  auto* renderer = mark ? mark->GetComponent<engine::Renderer>() : nullptr;
  if (renderer && !materials.empty()) renderer->SetSharedMaterial(materials[0].Get());
}

void PlayerPawn::SetFollowControlMark() {
  const auto& materials = matControlMarks();
  engine::GameObject* mark = ControlMark();
  auto* renderer = mark ? mark->GetComponent<engine::Renderer>() : nullptr;
  if (renderer && materials.size() >= 2) renderer->SetSharedMaterial(materials[1].Get());
}

engine::Routine PlayerPawn::Start() {
  // The base's start-up has to finish first; until then none of the steps below is subscribed.
  co_await CharacterPawn::Start();
  engine::Ref<PlayerPawn> self(this);
  EachFrame(this, UpdateManager::EveryUpdate(), [](PlayerPawn& p) {
    if (p._pawnId == 0) return;
    // Repeated on each frame while the flag is set, so a state set elsewhere in the meantime falls
    // back to idle and the fight timer does not run.
    if (p._isNotStanceController) {
      p.SetState(ePawnState::STATE_IDLE);
      p.SetIsFightMode(false);
      return;
    }
    if (p.IsFightMode() && !p.IsPlayingAttackAnimation()) {
      // Counts only time spent outside attack animations, and an attack pauses the count: 3 s,
      // then a swing, then 2 s more ends the fight mode.
      p._fightTime += engine::Time::deltaTime();
      if (p._fightTime >= 5.0f) p.SetIsFightMode(false);
    }
  });
  // What it reads raises the slot when it changes: the id and the state
  // (CharacterPawn, BasePawn), the model's binding and local position.
  EachFrame<CharacterPawn::kWakeRootMotion>(this, &UpdateManager::EveryLateUpdateWhileRaised, [](PlayerPawn& p) {
    if (p._pawnId == 0 || p.IsDead()) return false;
    PawnModel* model = p.Model();
    if (!model) return false;
    // Nothing to carry over: the model sits on its pawn and no knock-back waits. The step then
    // rests until its slot is raised.
    if (IsZeroVec(model->transform()->localPosition()) && IsZeroVec(p._knockBackPos)) return false;
    p.RootMotionStep();
    // Stays awake for one more look. RootMotionStep has zeroed the offset, so the next pass
    // returns false unless the animation has moved the model again.
    return true;
  });
  // A boss cut scene hides the heroes while it plays.
  rx::AddTo(EventManager::OnEventAsObservable<cCommonCharacterCutsceneHide>(eEventType::COMMON_CHARACTER_CUTSCENE_HIDE)
                .Subscribe([self](const std::shared_ptr<cCommonCharacterCutsceneHide>& e) {
                  PlayerPawn* p = self.Get();
                  if (!p || !e) return;
                  // The event's flag says whether heroes are shown, hence the negation. It is
                  // stored before the model check, so the state is kept even while no model is
                  // bound.
                  p->_isCutsceneHidden = !e->_isActive;
                  PawnModel* model = p->Model();
                  if (!model) return;
                  if (e->_isActive)
                    model->ShowRenderer();
                  else
                    model->HideRenderer();
                  if (!p->_isUserPawn) return;
                  engine::GameObject* mark = p->ControlMark();
                  if (auto* renderer = mark ? mark->GetComponent<engine::Renderer>() : nullptr)
                    renderer->SetEnabled(e->_isActive);
                }),
            gameObject());
}

// Moves the pawn to where the animation has carried the model, then puts the model back on the
// pawn. A knock-back position comes first, then a skill with a fixed target, then ordinary motion.
void PlayerPawn::RootMotionStep() {
  PawnModel* model = Model();
  engine::Transform* tm = CachedTransform();
  IPawnZoneWorld* zone = PawnServices::CurZoneWorld();
  // With a target, root motion counts only when forced or more than 2.5 units away, which keeps an
  // attack animation from pushing the hero into a near target. Flash motion switches it off, and a
  // target that is not found gives false.
  auto farOrForced = [this, zone, tm](int32_t targetId) {
    CharacterPawn* target = zone ? zone->FindPawn(targetId) : nullptr;
    if (!target) return false;
    return !_isUseFlashMotion &&
           (_isForceRootMotion ||
            engine::Vector3::Distance(tm->position(), target->CachedTransform()->position()) > 2.5f);
  };
  if (!IsZeroVec(_knockBackPos)) {
    tm->SetPosition(_knockBackPos);
    // Used once: without clearing it, the hero would be put back to this spot on each later pass.
    _knockBackPos = engine::Vector3::zero();
  } else if (_fixSkillUseTargetPawnId > 0) {
    if (farOrForced(_fixSkillUseTargetPawnId)) tm->SetPosition(model->transform()->position());
  } else if (_isUserPawn || _interactionTargetPawnId == 0 || farOrForced(_interactionTargetPawnId)) {
    tm->SetPosition(model->transform()->position());
  }
  // Comes after the pawn has moved. With the pawn at x = 10 and an unrotated offset of 0.5, the
  // pawn goes to 10.5 and the model's offset to 0, so nothing jumps on screen. If no branch above
  // applied, the offset is dropped and the model returns to the pawn.
  model->transform()->SetLocalPosition(engine::Vector3::zero());
  OnValueChange_Position();
}

void PlayerPawn::OnDestroy() {
  CharacterPawn::OnDestroy();
  StopNamePlateRetry();
  _nextAttackSubscriber.Dispose();
  _farAwayCheck.Dispose();
}

void PlayerPawn::ResetPawn() {
  _unreachableTargetId = 0;
  // Done ahead of the base's reset, while the record is still that of the old binding.
  if (_stanceBasicTableRecord) UnloadStanceBasicAttackFx(_stanceBasicTableRecord->STANCE_INDEX);
  CharacterPawn::ResetPawn();
  RemoveUseSkill();
  _isPlayReviveAnim = false;
  // An invisible hero's switched-off model and marks are lit again for the
  // next binding, which may be a visible one.
  if (PawnModel* model = Model()) model->gameObject()->SetActive(true);
  if (engine::Transform* etc = Find("ETC")) etc->gameObject()->SetActive(true);
  // The keys belong to the object, which lives on for another binding; a call still waiting would
  // otherwise fire during that binding.
  if (!_moveTrailKey.empty()) UpdateManager::CancelDelayCall(_moveTrailKey);
  if (!_treeLockKey.empty()) UpdateManager::CancelDelayCall(_treeLockKey);
  _castEchoPending = false;
  StopNamePlateRetry();
  _farAwayCheck.Dispose();
  _farAwayCheck = {};
  _nextAttackSubscriber.Dispose();
  _slotIndex = 0;
  _pawnFormation.Reset();
  _isNextAttackPossible = true;
  _isMoving.SetValue(false);
  _stanceIndex = 0;
  ++_stanceLoad;  // a controller still loading is for the old binding
  _isWaitForStanceChange = false;
  _isNotStanceController = false;
  _curAnimationType = eCharacterAnimation::NONE;
  _curAnimationSkillIndex = 0;
  _curAnimationAttackCount = 0;
  _padMagnitude = 0.0f;
  _isInputMoving = false;
  _dir = engine::Vector3::zero();
  _currPawnWorldPos = engine::Vector3::zero();
  _holdingHuntStartPos = engine::Vector3::zero();
  _knockBackPos = engine::Vector3::zero();
  _animEndReservationPos = engine::Vector3::zero();
  _fixSkillUseStartPos = _fixSkillUseEndPos = engine::Vector3::zero();
  _fixSkillUsePosForward = _fixSkillUsePosRight = engine::Vector3::zero();
  // Cleared through the reference before it is dropped; the other order would leave the expansion
  // with the old binding's state.
  if (PlayerPawnExpansion* expansion = _playerPawnExpansion.Get()) expansion->Clear();
  _playerPawnExpansion.Reset();
}

void PlayerPawn::ResetPosition(const engine::Vector3& position, const engine::Quaternion& rotation) {
  // Battle data goes first so that no old target draws the hero away from the new place. The
  // formation is rebuilt only after the transform has moved, since it was given that transform,
  // and the new position is reported last.
  ClearAllBattleData();
  CharacterPawn::ResetPosition(position, rotation);
  if (PawnFormation* f = _pawnFormation.Get()) f->ForceRefreshFormation();
  OnValueChange_Position();
}

// ---- Formation.

void PlayerPawn::SetDestinationToFormation(bool isForceRefreshFormation) {
  PawnFormation* f = _pawnFormation.Get();
  if (!f) return;
  // Comes before the slot check, so a forced refresh also happens when the leader calls.
  if (isForceRefreshFormation) f->ForceRefreshFormation();
  DataManager* dm = DataManager::inst();
  const int32_t leaderSlot = dm ? dm->LeaderSlotIndex() : 0;
  // The leader defines the formation and has no place of its own to run to; a hero on its way back
  // to the hunt start point keeps that course.
  if (_slotIndex == leaderSlot || _isReturningToHuntStartPos) return;
  if (engine::Transform* point = f->GetFormation(_slotIndex, leaderSlot)) SetDestination(point);
}

// Returns zero when there is no formation or no point for the slot; callers have to read that as
// "no destination".
engine::Vector3 PlayerPawn::GetDestinationFromFormation() const {
  PawnFormation* f = _pawnFormation.Get();
  DataManager* dm = DataManager::inst();
  engine::Transform* point = f ? f->GetFormation(_slotIndex, dm ? dm->LeaderSlotIndex() : 0) : nullptr;
  return point ? point->position() : engine::Vector3::zero();
}

void PlayerPawn::RefreshPawnFormation() {
  if (PawnFormation* f = _pawnFormation.Get()) f->RefreshMovingFormationPos();
}

void PlayerPawn::ForceRefreshFormation() {
  if (PawnFormation* f = _pawnFormation.Get()) f->ForceRefreshFormation();
}

// ---- Movement.

void PlayerPawn::OnPlayerInput_Moving(float x, float y) {
  _calculateDelay = _initCalculateDelay;
  // A released stick arrives as (0, 0) and takes the stopping branch below.
  _isInputMoving = x != 0.0f || y != 0.0f;
  _preCalculatePos = engine::Vector3::zero();
  PawnServices::World().StopAutoMove();
  IPawnZoneWorld* zone = PawnServices::CurZoneWorld();
  if (zone) zone->ClearHitMePawnIds();
  _destinationTarget.Reset();
  // The squared tilt, with no root taken: (0.6, 0.8) gives 1 and (0.5, 0) gives 0.25. SetMove
  // multiplies the speed by it, so a light tilt walks much slower.
  _padMagnitude = x * x + y * y;
  _dir = engine::Vector3(x, 0.0f, y);
  if (DataManager* dm = DataManager::inst()) {
    const bool keep =
        dm->OptionData().CheckHaveOptionSetting(eOptionCategory::AUTO_MANUAL,
                                                eOptionAutoManual::MANUALMOVE_KEEP_AUTOSTATE_ON);
    // Manual steering ends automatic hunting unless the option keeps it, and in a city it ends
    // regardless. The value is written only when it is on, so the subscribers in MyInitialize are
    // not notified for nothing.
    if (dm->UserAutoHunting().Value() && (!keep || dm->IsCurZoneCity())) dm->UserAutoHunting().SetValue(false);
  }
  if (_isInputMoving) {
    // Kept in stick space; SetMove turns it by the camera on each step, so the path follows a
    // camera that rotates while the stick is held still.
    _moveDirection = _dir;
    // Drops the earlier goal, so that the hero does not walk on to it after the stick is released.
    _destinationPosition = engine::Vector3::zero();
    SetState(ePawnState::STATE_MOVE);
  } else {
    _curSpeed = _curSpeedValue = _minMoveSpeed;
    _moveDirection = engine::Vector3::zero();
    SetState(ePawnState::STATE_IDLE);
  }
}

engine::Vector3 PlayerPawn::CameraDirection(const engine::Vector3& m) const {
  engine::Vector3 forward, up, right;
  // Without a camera frame the direction is zero and the stick moves nobody.
  if (!PawnServices::Camera().TryGetFrame(_pawnCam.Get(), forward, up, right)) return engine::Vector3::zero();
  // Adding `up` keeps a heading even when the camera looks straight down: forward (0, -1, 0) and
  // up (0, 0, 1) give (0, -0.5, 0.5), which flattens and normalizes to (0, 0, 1). Forward alone
  // would flatten to nothing.
  engine::Vector3 f = (forward + up) * 0.5f;
  f.y = 0.0f;
  f = NormalizedOrZero(f);
  return {m.x * right.x + m.z * f.x, 0.0f, m.x * right.z + m.z * f.z};
}

void PlayerPawn::SetupMoveBlendTreeValue(float s) {
  PawnModel* model = Model();
  engine::Animator* animator = model ? model->animator() : nullptr;
  // Every moving pawn's frame comes here: the parameter is looked up once.
  const BaseModel::Parameter* parameter =
      animator ? model->GetAnimatorParameter(Consts::ANIM_PARAM_HASH_MOVESPEED) : nullptr;
  if (!parameter) return;
  // Maps the floor speed to 0 and the sprint speed to 1. With a floor of 2 and a sprint of 6, a
  // speed of 4 gives 0.5 and a speed of 8 gives 1.5.
  const float span = _defaultSprintSpeed - _minMoveSpeed;
  // A sprint speed equal to the floor gives no blend range: the fastest blend.
  float v = span > 0.0f ? (s - _minMoveSpeed) / span : 1.0f;
  if (!std::isfinite(v)) v = 1.0f;
  if (parameter->type == BaseModel::ParameterType::Float) animator->SetFloat(Consts::ANIM_PARAM_HASH_MOVESPEED, v);
  // Beyond the sprint speed the animation plays faster so the feet keep up, 1.5 in the example
  // above. Slower walking is left to the blend: playback does not drop below 1.
  animator->SetSpeed(std::max(v, 1.0f));
}

// The ceiling for acceleration: a fixed sprint speed in a city, whatever is passed in; the plain
// speed while any own hero fights; otherwise the speed times the sprint factor, so 5 at a factor
// of 1.5 gives 7.5.
float PlayerPawn::GetMaxSpeedValue(float speed) const {
  DataManager* dm = DataManager::inst();
  IPawnZoneWorld* zone = PawnServices::CurZoneWorld();
  if (dm && dm->IsCurZoneCity()) return zone ? zone->VillageSprintSpeed() : speed;
  if (dm && dm->IsMyPawnsAnyFightMode().Value()) return speed;
  return (zone ? zone->MagSprintSpeed() : 1.0f) * speed;
}

bool PlayerPawn::IsMaxSpeed() {
  return _pawnData && _curSpeed >= GetMaxSpeedValue(_pawnData->TotalMoveSpeed());
}

// Takes one step along _moveDirection and writes position and facing together. With
// isOnlyPositionMove the hero keeps its facing.
void PlayerPawn::SetMove(bool isOnlyPositionMove) {
  engine::Transform* tm = CachedTransform();
  const engine::Vector3 position = tm->position();
  // No direction means standing: the hero's own position becomes the destination, so no older goal
  // remains.
  if (IsZeroVec(_moveDirection)) {
    SetDestination(position, false);
    return;
  }
  IPawnZoneWorld* zone = PawnServices::CurZoneWorld();
  if (!zone || zone->IsNotMovePawns()) return;
  engine::Vector3 direction = NormalizedOrZero(_moveDirection);
  _totalMoveSpeed = _curSpeedValue;
  // Pad steering needs all three: stick input, no target transform and leadership. Otherwise
  // _moveDirection is already a world direction and must not be turned by the camera.
  const bool byPad = _isInputMoving && !_destinationTarget && IsLeader();
  if (byPad) {
    _totalMoveSpeed *= _padMagnitude;
    direction = CameraDirection(direction);
  }
  SetupMoveBlendTreeValue(_totalMoveSpeed);
  // SetupMoveBlendTreeValue copes with a non-finite speed by itself, but the position sums below
  // would spread it into the transform.
  if (!std::isfinite(_totalMoveSpeed)) _totalMoveSpeed = 0.0f;

  const engine::Vector3 probe = position + direction * 0.1f;
  engine::NavMeshAgent* agent = _agent.Get();
  // Something blocks the next 0.1 units. The hero moves to the sampled probe point instead of a
  // full step, and the goal check and the holding update further down are skipped.
  if (agent && agent->Raycast(probe)) {
    const engine::Quaternion rotation =
        isOnlyPositionMove || IsZeroVec(direction) ? tm->rotation() : TurnTowards(tm->rotation(), direction);
    SetIsMoving(true);
    tm->SetPositionAndRotation(Extensions::ToSamplePosition(probe, agent), rotation);
    return;
  }
  // Through the agent: where the step lands is where it looks next.
  engine::Vector3 next =
      Extensions::ToSamplePosition(position + direction * (_totalMoveSpeed * engine::Time::deltaTime()), agent);
  const engine::Vector3 destination = DestinationPosition();
  const engine::Vector3& goal = SampledDestination(destination);
  const float step = engine::Vector3::Distance(position, next);
  // The sampled point did not move, so the exact old position is kept.
  if (step == 0.0f) {
    next = position;
  } else if (step >= engine::Vector3::Distance(position, goal) &&
             (destination.x != 0.0f || destination.z != 0.0f) && !_isInputMoving) {
    // The step would reach or pass the goal: with 0.05 left and a step of 0.1 the hero lands on it
    // instead of swinging back and forth around it. Needs a stored destination and no stick input.
    next = goal;
  }
  engine::Vector3 offset = next - position;
  // Height is left out of the facing, so a slope does not tilt the hero.
  offset.y = 0.0f;
  const engine::Quaternion rotation =
      IsZeroVec(offset) || isOnlyPositionMove ? tm->rotation() : TurnTowards(tm->rotation(), offset);
  SetIsMoving(true);
  tm->SetPositionAndRotation(next, rotation);

  auto* mode = zone->TeamSelectModeProperty();
  // In a holding mode the spot to hold moves along while the hero walks, has a priority target or
  // is too far from the leader. It stays put otherwise, so small battle steps do not shift it.
  if (mode && Extensions::IsHoldingMode(mode->Value()) &&
      (CurState() == ePawnState::STATE_MOVE || zone->HasFirstPriorityTarget() ||
       zone->IsMyFollowPawnDistanceLimitOver(next)))
    _holdingHuntStartPos = next;
}

void PlayerPawn::GotoPosition(const engine::Vector3& position) {
  SetDestination(position, false);
  SetState(ePawnState::STATE_MOVE);
}

void PlayerPawn::GotoTarget(engine::Transform* target) {
  SetDestination(target);
  SetState(ePawnState::STATE_MOVE);
}

void PlayerPawn::SetBattleState() {
  // Cleared before the state changes; a cancellation left from earlier would still be set when the
  // battle begins.
  _isCancelBattleState = false;
  SetState(ePawnState::STATE_BATTLE);
}

void PlayerPawn::SaveHoldingPosition() { _holdingHuntStartPos = CachedTransform()->position(); }

// Only stored here. For another player's hero the next OnValueChange_Position applies it and
// clears it again.
void PlayerPawn::SetAnimEndReservationPos(const engine::Vector3& pos, float dir) {
  _animEndReservationPos = pos;
  _animEndReservationDir = dir;
}

void PlayerPawn::OnValueChange_Position() {
  engine::Transform* tm = CachedTransform();
  if (!tm) {
    MyDebug::LogError("!!! PlayerPawn.OnValueChange_Position : _transform == null");
    return;
  }
  if (!_isUserPawn) {
    // The transform of another player's hero is not written back to its data. Only a reserved end
    // position is, once, and it also becomes the destination so that the hero walks to it.
    if (IsZeroVec(_animEndReservationPos) || !_pawnData) return;
    _pawnData->SetPosition(_animEndReservationPos);
    _pawnData->SetDirection(_animEndReservationDir);
    SetDestination(_animEndReservationPos, false);
    _animEndReservationPos = engine::Vector3::zero();
    _animEndReservationDir = 0.0f;
    return;
  }
  const engine::Vector3 position = tm->position();
  const float direction = YawOf(tm);
  // Stored before the comparison below, so a turn on the spot reaches the pawn data although it
  // sends no move packet.
  if (_pawnData) _pawnData->SetPositionAndDirection(position, direction);
  _currPawnDirection = direction;
  // A change counts only when a component differs exactly.
  if (engine::ExactlyEqual(position, _currPawnWorldPos)) return;
  // Remembered even when no packet follows, so the next comparison runs against the latest
  // position.
  _currPawnWorldPos = position;
  if (_moveTrailKey.empty()) return;  // not set up as an own hero
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  // Asks for a send right away; the delayed one below covers the last position after the hero has
  // stopped, when no further change would cause a send.
  dm->SendPkt_Move();
  // Only the trailing send is re-armed: other delayed calls of the pawn
  // (attack, hit and buff dependants) are left alone.
  UpdateManager::OnDelayCall(_moveTrailKey, kTrailingMoveSendSeconds, [] {
    // Captures nothing of the pawn, so the call stays valid if the pawn is destroyed before the
    // delay ends.
    if (DataManager* d = DataManager::inst()) d->SendPkt_Move();
  });
}

}  // namespace VORN
