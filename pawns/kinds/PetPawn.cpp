/*
 * Drives a pet that trails the hero of its family: it binds the pet's record, loads its model,
 * walks, animates and swaps meshes by level of detail. SetLOD brings the model; Init then sets up
 * the agent, the behavior tree and the follow target, so the record and table index have to be
 * applied before Init. The follow tests, moves and idle timer share the target with its remembered
 * id, the current animation and the idle countdown. Mesh changes run apart from that, through a
 * rent that answers by callback and is matched by request number. ResetPawn undoes the binding but
 * keeps the model and the tree component for the next Init.
 */
#include "pawns/kinds/PetPawn.h"

#include <algorithm>
#include <cmath>

#include "engine/Animator.h"
#include "engine/NavMeshAgent.h"
#include "engine/Time.h"
#include "engine/behavior/BehaviorTree.h"
#include "engine/math/Random.h"
#include "framework/BaseAssetManager.h"
#include "framework/MyDebug.h"
#include "pawns/core/PawnServices.h"
#include "pawns/core/PawnShares.h"
#include "pawns/factory/PawnFactory.h"
#include "pawns/kinds/PlayerPawn.h"
#include "pawns/model/PetModel.h"
#include "shell/Consts.h"
#include "shell/CustomLOD.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cPetResourceTable.h"
#include "rx/ObservableTriggers.h"
#include "shell/EventManager.h"
#include "shell/Extensions.h"
#include "shell/events/EventRecords.h"
#include "state/DataManager.h"
#include "state/cBasePawnData.h"
#include "state/cPetData.h"

namespace VORN {

// A null record clears the binding but leaves the table index as it was, so Init can still look up
// the mesh scale by it.
void PetPawn::ApplyPawnData(const std::shared_ptr<cPetPawnData>& petPawnData) {
  _petPawnData = petPawnData;
  if (_petPawnData) _tableIndex = _petPawnData->Index();
}

uint64_t PetPawn::FamilyUid() const { return _petPawnData ? _petPawnData->FamilyUid() : 0; }

// The pet object takes the asset name and the model the derived key: "Cat" loads and names its
// model "Cat_L1_Skin". On an inactive pet the name and LOD type are still set, but no load starts
// and the callback does not run.
void PetPawn::SetLOD(const std::string& assetName, std::function<void(PetPawn*)> callback, int32_t lODType) {
  _lODType = lODType;
  gameObject()->SetName(assetName);
  const std::string key = assetName + "_L1_Skin";
  engine::Ref<PetPawn> self(this);
  // The load can outlive the pet, so the handler holds a Ref and checks it before touching a
  // member.
  auto arrived = [self, key, callback = std::move(callback)](PetModel* model) {
    PetPawn* pet = self.Get();
    if (!pet) {
      MyDebug::LogError("!!! PetPawn is Destroyed : this == null");
      return;
    }
    // No model, no pet: the callback runs only with one, and the modelless
    // pet goes rather than stand unseen and unpooled.
    if (!model) {
      MyDebug::LogError("PetPawn " + key + " : no model, the pet is dropped");
      engine::Object::Destroy(pet->gameObject());
      return;
    }
    pet->_model = model;
    model->gameObject()->SetName(key);
    pet->_customLOD = model->gameObject()->GetComponent<CustomLOD>();
    // -1 matches no real level, so the next UpdateStateLOD counts its level as new and rents
    // meshes for the fresh model.
    pet->_curLODIndex = -1;
    if (callback) callback(pet);
  };
  if (!isActiveAndEnabled()) return;
  StartRoutine(Arvelin::BaseAssetManager::CreateAssetAsync<PetModel>(key, std::move(arrived), Find("MODEL"), false,
                                                                       true));
}

engine::Transform* PetPawn::TmGradeFx() {
  if (PetModel* model = _model.Get(); model && model->TmGradeFx()) return model->TmGradeFx();
  engine::Transform* point = Find("ETC/PAWN_GradeFx");
  return point ? point : CachedTransform();
}

// The tree stops first, so it does not run on a pet whose record and target are already gone. The
// subscriptions must go as well: Init adds a new one each time, and a reused pet would otherwise
// answer one leader change several times.
void PetPawn::ResetPawn() {
  if (auto* tree = _behaviorTree.Get()) tree->DisableBehavior();
  _petPawnData.reset();
  _followTargetPawn.Reset();
  _followTargetId = 0;
  for (auto& d : _subscribers) d.Dispose();
  _subscribers.clear();
  SetCurStateValue(ePawnState::NONE);
  StopAllRoutines();
}

void PetPawn::Init(engine::AnyArgs args_) {
  // Read before args_ is moved into the base Init, since a moved-from argument no longer tells
  // whether it held a value.
  const bool preview = args_.has_value();
  BasePawn::Init(std::move(args_));
  auto* agent = gameObject()->GetComponent<engine::NavMeshAgent>();
  if (agent) {
    agent->SetObstacleAvoidanceType(engine::NavMeshAgent::ObstacleAvoidanceType::None);
    // SetMove turns the pet itself; an agent that also rotated it would work against that turn.
    agent->SetUpdateRotation(false);
    agent->SetEnabled(false);
    if (!preview) agent->SetEnabled(true);
  }
  engine::Ref<PetPawn> self(this);
  _subscribers.push_back(rx::AddTo(
      EventManager::OnEventAsObservable<cUserChangeLeaderEvent>(eEventType::USER_CHANGE_LEADER)
          .Subscribe([self](const std::shared_ptr<cUserChangeLeaderEvent>&) {
            if (PetPawn* p = self.Get()) p->FindFollowTarget();
          }),
      gameObject()));
  // Covers a pet whose model already sits under "MODEL" without having come through SetLOD;
  // inactive children are searched too.
  if (!_model)
    if (engine::Transform* parent = Find("MODEL")) _model = parent->gameObject()->GetComponentInChildren<PetModel>(true);
  gameObject()->SetLayer(Consts::LAYER_INDEX_CHARACTER);
  if (PetModel* model = _model.Get()) {
    model->SetupAnimator();
    model->SetLayer(Consts::LAYER_INDEX_CHARACTER);
    if (auto resource = detail::Row(TableManager::petResourceTable(), _tableIndex))
      model->SetMeshScale(resource->MESH_SCALE_01);
  }

  if (!_behaviorTree) {
    auto* tree = gameObject()->GetComponent<engine::behavior::BehaviorTree>();
    _behaviorTree = tree ? tree : gameObject()->AddComponent<engine::behavior::BehaviorTree>();
  }
  if (auto* tree = _behaviorTree.Get()) {
    tree->SetBehaviorName({});
    // The tree must not start by itself: its external behavior and variables are set below, and
    // EnableBehavior starts it once they are in place. Without a zone or factory there is no
    // external behavior and the tree stays off.
    tree->SetStartWhenEnabled(false);
    IPawnZoneWorld* zone = PawnServices::CurZoneWorld();
    PawnFactory* factory = zone ? zone->pawnFactory() : nullptr;
    tree->SetExternalBehavior(factory ? factory->GetPawnBehaviorTree("VORN_BehaviorTree_Pet") : nullptr);
    if (!_sharePawn) _sharePawn = std::make_shared<SharePawnControl>();
    _sharePawn->Bind(this);
    tree->SetVariable("_pawn", _sharePawn);
    // The pet's record is no pawn record: the variable stays empty.
    tree->SetVariable("_data", std::make_shared<ShareBaseData>());
    if (tree->externalBehavior()) tree->EnableBehavior();
  }
  SetState(ePawnState::STATE_IDLE);
  FindFollowTarget();
}

// ---- Following.

void PetPawn::FindFollowTarget() {
  // Without a record or a zone the previous target is kept. A search that finds no pawn, or one
  // that is not a PlayerPawn, clears both the target and its id.
  if (!_petPawnData) {
    MyDebug::LogError("PetPawn.FindFollowTarget : _petPawnData == null");
    return;
  }
  IPawnZoneWorld* zone = PawnServices::CurZoneWorld();
  if (!zone) {
    MyDebug::LogError("PetPawn.FindFollowTarget : WorldManager.curZoneWorld == null");
    return;
  }
  auto* target = dynamic_cast<PlayerPawn*>(zone->FindPawnFormFamilyUid(_petPawnData->FamilyUid()));
  _followTargetPawn = target;
  _followTargetId = target ? target->PawnId() : 0;
}

// The id guards against a pawn object that lives on under another id: a target found as 41 whose
// object now carries 77 reads as none. Id 0 never counts as a target.
PlayerPawn* PetPawn::FollowTargetPawn() const {
  PlayerPawn* p = _followTargetPawn.Get();
  return p && p->PawnId() != 0 && p->PawnId() == _followTargetId ? p : nullptr;
}

// A target that IsLeaderPawn accepts is taken as it is. Any other target, a valid one included, is
// searched again on each call, so a change of hero is picked up here even without the leader
// event.
bool PetPawn::TryHasFollowTarget() {
  PlayerPawn* target = FollowTargetPawn();
  DataManager* dm = DataManager::inst();
  if (target && dm && dm->IsLeaderPawn(target->PawnId())) return true;
  if (!_petPawnData) {
    MyDebug::LogError("PetPawn.TryHasFollowTarget : _petPawnData == null");
    return false;
  }
  FindFollowTarget();
  return FollowTargetPawn() != nullptr;
}

// The 0 for a missing target looks like having arrived, so the distance tests ask
// TryHasFollowTarget first. Height counts in the distance.
float PetPawn::FollowDistance() {
  PlayerPawn* target = FollowTargetPawn();
  if (!target) return 0.0f;
  return engine::Vector3::Distance(CachedTransform()->position(), target->CachedTransform()->position());
}

double PetPawn::RoundedFollowDistance(float distance) {
  return std::nearbyint(static_cast<double>(distance) * 10.0) / 10.0;
}

// Rounding widens the limit a little: 1.54 becomes 1.5 and has arrived, 1.56 becomes 1.6 and has
// not. Small jitter around 1.5 thus does not flip the answer.
bool PetPawn::IsDestinationMinDistanceArrive() {
  if (!TryHasFollowTarget()) return true;
  return RoundedFollowDistance(FollowDistance()) <= FOLLOW_MIN_DISTANCE;
}

// Compared unrounded and strictly: at exactly 2.5 the pet has not arrived yet.
bool PetPawn::IsDestinationFollowingDistanceArrive() {
  if (!TryHasFollowTarget()) return true;
  return FollowDistance() < FOLLOWING_DISTANCE;
}

bool PetPawn::IsDestinationMaxDistanceOver() {
  if (!TryHasFollowTarget()) return true;
  return FollowDistance() > FOLLOW_MAX_DISNTACE;
}

void PetPawn::SetMove() {
  PlayerPawn* target = FollowTargetPawn();
  if (!target) return;
  IPawnZoneWorld* zone = PawnServices::CurZoneWorld();
  const float leaderSpeed = zone ? zone->LeaderCurMoveSpeed() : 0.0f;
  DataManager* dm = DataManager::inst();
  const bool ownFamily = dm && target->PawnData() && target->PawnData()->FamilyUid() == dm->FamilyUid();
  // A pet of the player's own family copies the leader's current speed, others their hero's total
  // speed. A speed of 0 falls back to the leader's; if that is 0 too, the step is 0 and the pet
  // stays put.
  float speed = ownFamily ? leaderSpeed : target->TotalMoveSpeed();
  if (speed == 0.0f) speed = leaderSpeed;

  engine::Transform* tm = CachedTransform();
  const engine::Vector3 position = tm->position();
  const engine::Vector3 targetPos = target->CachedTransform()->position();
  engine::Vector3 dir =
      GetMoveDirection(gameObject()->GetComponent<engine::NavMeshAgent>(), targetPos, false);
  // A direction this short has no reliable heading, so it becomes zero instead of being
  // normalized.
  dir = dir.magnitude() < 0.00001f ? engine::Vector3::zero() : dir.normalized();
  engine::Vector3 next = position + dir * (speed * engine::Time::deltaTime());
  const engine::Vector3 goal = Extensions::ToSamplePosition(targetPos);
  const float step = engine::Vector3::Distance(next, position);
  if (step == 0.0f) {
    next = position;
  } else if (step >= engine::Vector3::Distance(position, goal)) {
    next = goal;
  }
  engine::Quaternion rotation = tm->rotation();
  // Height is dropped so that slopes do not tilt the pet, and a zero vector is skipped because it
  // gives no direction to look in.
  const engine::Vector3 look{next.x - position.x, 0.0f, next.z - position.z};
  if (look.sqrMagnitude() > 0.0f) {
    // Each call turns a fifth of the angle still left: 90 degrees shrink by 18, then by 14.4.
    rotation = engine::Quaternion::Slerp(engine::Quaternion::LookRotation(tm->forward()),
                                         engine::Quaternion::LookRotation(look), 0.2f);
  }
  tm->SetPositionAndRotation(next, rotation);
}

void PetPawn::ForceMove() {
  PlayerPawn* target = FollowTargetPawn();
  if (!target) return;
  auto* agent = gameObject()->GetComponent<engine::NavMeshAgent>();
  // The agent is off during the jump so that it does not hold the pet to its old place, and starts
  // again from the new one. A hero at (10, 0, 10) facing +z puts the pet at (10, 0, 8.5).
  if (agent) agent->SetEnabled(false);
  engine::Transform* t = target->CachedTransform();
  CachedTransform()->SetPosition(t->position() - t->forward() * 1.5f);
  if (agent) agent->SetEnabled(true);
}

// ---- Animation.

void PetPawn::InitAnimatorParameter() {
  BaseModel* model = _model.Get();
  engine::Animator* animator = model ? model->animator() : nullptr;
  if (!animator || !animator->runtimeAnimatorController()) return;
  animator->SetSpeed(1.0f);
  using T = engine::AnimatorControllerParameterType;
  // Clears what the previous animation set: without this "Idle" would still be true when "Run" is
  // set. Each parameter type needs its own setter.
  for (const auto& [hash, p] : model->AnimatorParameters()) {
    switch (p.type) {
      case T::Float: animator->SetFloat(hash, 0.0f); break;
      case T::Int: animator->SetInteger(hash, 0); break;
      case T::Bool: animator->SetBool(hash, false); break;
      case T::Trigger: animator->ResetTrigger(hash); break;
    }
  }
}

void PetPawn::PlayAnimation(ePetAnimation type) {
  // Repeating the current type changes nothing, so a caller may ask every frame without resetting
  // the animator or the idle countdown. NONE just clears the parameters.
  if (type == _curAnimation) return;
  _curAnimation = type;
  InitAnimatorParameter();
  BaseModel* model = _model.Get();
  switch (type) {
    case ePetAnimation::IDLE:
      _idleMotionRotationTime = 0.0f;
      if (model) model->SetAnimatorParameter("Idle", true);
      break;
    case ePetAnimation::RUN:
      _idleMotionRotationTime = 0.0f;
      if (model) model->SetAnimatorParameter("Run", true);
      break;
    case ePetAnimation::NONE: break;
  }
}

namespace {

// The clip playing on the model's first layer, none without one.
const engine::AnimationClip* PetCurrentClip(const BaseModel* model) {
  engine::Animator* animator = model ? model->animator() : nullptr;
  if (!animator || !animator->runtimeAnimatorController()) return nullptr;
  return animator->GetCurrentAnimatorClip(0);
}

}  // namespace

std::string PetPawn::GetCurrAnimationName() const {
  const engine::AnimationClip* clip = PetCurrentClip(_model.Get());
  return clip ? clip->name : std::string();
}

// Asked by the pet tree every frame: no name is copied.
bool PetPawn::IsPlayingIdleAnimation() const {
  const engine::AnimationClip* clip = PetCurrentClip(_model.Get());
  return clip && clip->name.find("Idle") != std::string::npos;
}

// Draws a new time only once the last has run out or PlayAnimation has zeroed it, so repeated
// calls do not restart the countdown.
void PetPawn::SetupRandomIdleRotationTime() {
  if (_idleMotionRotationTime > 0.0f) return;
  _idleMotionRotationTime = engine::Random::Range(10.0f, 20.0f);
}

bool PetPawn::IsRunningIdleRotationTime() {
  _idleMotionRotationTime -= engine::Time::deltaTime();
  // With 0.01 s left and a frame of 0.016 s the time falls below 0: the idle motion is reserved
  // and the result is false. The flag stays set until SetIsReservationIdleMotion clears it.
  if (_idleMotionRotationTime <= 0.0f) _isReservationIdleMotion = true;
  return _idleMotionRotationTime > 0.0f;
}

// ---- Level of detail.

void PetPawn::OnEnable() {
  BasePawn::OnEnable();
  // A rent still open from before would block UpdateStateLOD, so the flag is raised first;
  // ignoreDirty then requests the meshes again even at an unchanged level.
  _sLoadedMeshAsset = true;
  UpdateStateLOD(_curLODIndex, true);
}

void PetPawn::UpdateStateLOD(int32_t lodLevel, bool ignoreDirty) {
  // While a rent is open the level is not even recorded, so a change takes effect only when a
  // later call brings it again.
  if (!_customLOD || !_sLoadedMeshAsset) return;
  // With LOD type 1, level 0 becomes 1 and level 2 stays 2; type -1 gives 0 for any level.
  const int32_t index = _lODType == -1 ? 0 : std::max(lodLevel, _lODType);
  if (index != _curLODIndex) {
    _curLODIndex = index;
  } else if (!ignoreDirty) {
    return;
  }
  UpdateLOD();
}

void PetPawn::UpdateLOD() {
  CustomLOD* lod = _customLOD.Get();
  IPawnZoneWorld* zone = PawnServices::CurZoneWorld();
  if (!lod) return;
  const int32_t index = _curLODIndex;
  if (index > 2) {
    SetMeshData(index, nullptr);
    return;
  }
  if (!zone || index < 0 || index >= lod->Count()) return;
  // Lowered before the rent, so a callback that runs at once can raise it again without being
  // overwritten.
  _sLoadedMeshAsset = false;
  const uint32_t request = ++_meshRequest;
  // The request number fills the upper 32 bits and the level the lower: request 3 at level 1 gives
  // 0x300000001, which the callback splits back into 3 and 1.
  const uint64_t ticket = (static_cast<uint64_t>(request) << 32) | static_cast<uint32_t>(index);
  engine::Ref<PetPawn> self(this);
  zone->RentMesh(lod->MeshPath[static_cast<size_t>(index)], ticket,
                 [self](uint64_t arrived, CustomLODRendererList* meshSet) {
                   PetPawn* pet = self.Get();
                   // A late answer leaves the flag alone; it belongs to the newer request, whose
                   // own answer raises it.
                   if (!pet || static_cast<uint32_t>(arrived >> 32) != pet->_meshRequest) return;
                   pet->_sLoadedMeshAsset = true;
                   pet->SetMeshData(static_cast<int32_t>(static_cast<uint32_t>(arrived)), meshSet);
                 });
}

// A null set hides the model, both for levels above 2 and for a rent that brought nothing.
// Otherwise the meshes go in before the renderer is shown, so the old ones do not flash up.
void PetPawn::SetMeshData(int32_t index, CustomLODRendererList* meshSet) {
  PetModel* model = _model.Get();
  if (meshSet) {
    if (CustomLOD* lod = _customLOD.Get()) lod->SetMesh(index, meshSet->Meshes());
    if (model) model->ShowRenderer();
  } else if (model) {
    model->HideRenderer();
  }
}

engine::Bounds PetPawn::Bounds() {
  CustomLOD* lod = _customLOD.Get();
  // Before the model's LOD component is known the bounds are default-constructed, and ObectSize
  // answers 1.
  if (!lod) return engine::Bounds();
  PetModel* model = _model.Get();
  return lod->GetBounds(model ? model->transform()->position() : transform()->position());
}

float PetPawn::ObectSize() {
  CustomLOD* lod = _customLOD.Get();
  return lod ? lod->ObjectSize() : 1.0f;
}

}  // namespace VORN
