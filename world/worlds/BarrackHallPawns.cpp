// The barrack hall's hero pawns (start heroes, slot heroes and the hidden
// ones kept for reuse) and its touch handling.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Animator.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Layers.h"
#include "engine/Light.h"
#include "engine/Physics.h"
#include "engine/Time.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/input/InputActions.h"
#include "engine/ui/EventSystem.h"
#include "framework/MyDebug.h"
#include "net/http/NetHttpLoginClient.h"
#include "net/tcp/NetworkManager.h"
#include "pawns/fx/FxEntry.h"
#include "pawns/fx/FxFactory.h"
#include "pawns/kinds/PlayerPawn.h"
#include "pawns/model/PawnModel.h"
#include "presentation/input/BarrackInputManager.h"
#include "shell/AssetManager.h"
#include "shell/CameraManager.h"
#include "shell/Cameras.h"
#include "shell/Consts.h"
#include "shell/EventManager.h"
#include "state/DataManager.h"
#include "state/cBasePawnData.h"
#include "state/cCharacterData.h"
#include "tables/TableManager.h"
#include "tables/TableQueries.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cAssetTable.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cCostumeBasicTable.h"
#include "world/worlds/BarrackHallWorld.h"

namespace VORN {

namespace {

// Time-out in seconds shared by every BuildHallPawn call. It lives at file level, so a value set
// through SetBuildTimeoutSeconds outlasts the world that set it. A build already under way keeps
// the deadline it worked out at its start.
float g_hallBuildTimeoutSeconds = WORLD_BarrackHall_01::kDefaultBuildTimeoutSeconds;

// The base pawn and model names of a hero: its clothes costume, else its
// character's default costume.
struct sHallHeroNames {
  // Either name can be empty on its own. HallHeroNames logs a missing character or costume row,
  // but a missing root costume or mesh asset only leaves its own name empty.
  std::string pawnName;
  std::string modelName;
};

// An index below 1 counts as no clothes costume. The character's default index then takes its
// place and goes through the same costume look-up, so a bad default is caught as well.
sHallHeroNames HallHeroNames(cCharacterData& hero) {
  int64_t costumeIndex = hero.ClothesCostumeIndex();
  if (costumeIndex < 1) {
    const auto character = detail::Row(TableManager::characterBasicTable(), hero.TableIndex());
    if (!character) {
      MyDebug::LogErrorFormat("CreatePawnAsync : Not find characterBasicTable : {0}", {hero.TableIndex()});
      return {};
    }
    costumeIndex = character->CLO_COSTUME_INDEX;
  }
  const auto costume = detail::Row(TableManager::costumeBasicTable(), costumeIndex);
  if (!costume) {
    MyDebug::LogErrorFormat("CreatePawnAsync : Not find costumeBasicTable : {0}", {costumeIndex});
    return {};
  }
  sHallHeroNames names;
  // The pawn name comes from the root costume and the model name from the costume itself, so
  // costumes that share a root share the base pawn while each brings its own mesh.
  if (auto root = TableManager::Character::GetRootCharacterCostumeTable(costumeIndex)) names.pawnName = root->PAWN_NAME_01;
  if (const auto asset = detail::Row(TableManager::assetTable(), costume->MESH_ASSETKEY_01.str()))
    names.modelName = asset->ASSET_NAME;
  return names;
}

// A base pawn and its model, built under `parent`; none when either fails
// or does not come within the build time-out (a half-built pawn is destroyed).
engine::Routine BuildHallPawn(std::string pawnName, std::string modelName, engine::Transform* parent,
                              engine::Ref<PlayerPawn>& out) {
  // Cleared before the first wait, so every early return leaves the caller with no pawn rather
  // than an older one.
  out = nullptr;
  engine::Ref<engine::Transform> anchor(parent);
  engine::Ref<PlayerPawn> pawn;
  bool arrived = false;
  // Taken before the base pawn is requested, so time spent on that step shortens the wait for the
  // model. With a time-out of 10 s and a base pawn that takes 4 s, the model has 6 s left.
  const float giveUpAt = engine::Time::time() + g_hallBuildTimeoutSeconds;
  co_await AssetManager::CreateBaseCharacterPawnAsync<PlayerPawn>(
      eCommonBaseAssetType::PC, std::move(pawnName), [&pawn](PlayerPawn* p) { pawn = p; }, parent, false, false);
  if (!pawn) co_return;
  // Only a call with a pawn sets the flag. A callback with none leaves it false, and the loop
  // below then runs on until the deadline.
  pawn->SetLOD(modelName, [&arrived](CharacterPawn* p) { arrived = p != nullptr; }, -1, false);
  while (!arrived && pawn && engine::Time::time() < giveUpAt) co_await engine::NextFrame{};
  // The loop can end by arrival, by the deadline or because the pawn was destroyed meanwhile. Only
  // a live pawn that has its model passes, and the pawn is tested again before Destroy because it
  // may be the part that is gone.
  if (!arrived || !pawn || !pawn->Model()) {
    if (pawn) engine::Object::Destroy(pawn->gameObject());
    co_return;
  }
  out = pawn;
}

}  // namespace

float WORLD_BarrackHall_01::BuildTimeoutSeconds() { return g_hallBuildTimeoutSeconds; }
// Zero and negative values restore the default. So does NaN, because the comparison with 0 is
// false for it.
void WORLD_BarrackHall_01::SetBuildTimeoutSeconds(float seconds) {
  g_hallBuildTimeoutSeconds = seconds > 0.0f ? seconds : kDefaultBuildTimeoutSeconds;
}

// One pointer event object is made up front and reused by every UI test in IsPointerOverUIObject.
WORLD_BarrackHall_01::WORLD_BarrackHall_01() : _eventDataCurrentPosition(std::make_unique<engine::PointerEventData>()) {}
WORLD_BarrackHall_01::~WORLD_BarrackHall_01() = default;

engine::Routine WORLD_BarrackHall_01::MakeDressRoomCharacter(std::string assetName, std::string pawnName,
                                                             std::string /*characterCode*/, int64_t characterIndex,
                                                             int32_t position) {
  // The world can be destroyed while this routine waits. The Ref is tested after each wait, before
  // any member is touched.
  engine::Ref<WORLD_BarrackHall_01> self(this);
  if (!_isModelLoadComplete) co_await engine::NextFrame{};
  if (!self) co_return;
  // Marks a build in progress. Both the failed and the finished path below set it back to true;
  // only the path where the world itself is gone leaves it.
  _isModelLoadComplete = false;
  // A position outside the start list falls back to the hall's own transform. The sign is tested
  // before the cast, since a negative number would turn into a huge index.
  engine::Transform* anchor = position >= 0 && static_cast<size_t>(position) < _tmStartBarrackCharacterPositions.size()
                                  ? _tmStartBarrackCharacterPositions[static_cast<size_t>(position)].Get()
                                  : transform();
  engine::Ref<PlayerPawn> pawn;
  co_await BuildHallPawn(std::move(pawnName), assetName, anchor, pawn);
  // No list will ever hold this pawn once the world is gone, so it is destroyed here instead of
  // being left in the scene.
  if (!self) {
    if (pawn) engine::Object::Destroy(pawn->gameObject());
    co_return;
  }
  if (!pawn) {
    MyDebug::LogErrorFormat("MakeDressRoomCharacter : no pawn for {0} ({1})", {characterIndex, assetName});
    _isModelLoadComplete = true;
    co_return;
  }
  pawn->ApplyTableIndex(characterIndex);
  pawn->SetupModelLayer(Consts::LAYER_INDEX_CHARACTER);
  // CharacterClickAction sends a hero's index in this list as its zoom number, so the order of
  // entries matters to whoever receives that event.
  _startCharacterList.emplace_back(pawn);
  pawn->InitModel();
  pawn->ObservableStateMachineBarrackMotion();
  if (!pawn->Agent()) pawn->InitAgent();
  pawn->SetupBarrackWeaponData(characterIndex);
  pawn->PlayAnimation(eCharacterAnimation::BARRACK);
  _isModelLoadComplete = true;
}

// Empties the start list and destroys its pawns. Entries whose pawn is already gone are skipped,
// and a missing effect factory does not stop the pawns from being destroyed.
void WORLD_BarrackHall_01::InitStartBarrackCharacterList() {
  for (const engine::Ref<PlayerPawn>& ref : _startCharacterList) {
    PlayerPawn* pawn = ref.Get();
    if (!pawn) continue;
    // The effects are handed back while the pawn still exists, because the list of handles is read
    // from the pawn.
    if (FxFactory* factory = _fxFactory.Get()) {
      for (const FxHandle& handle : pawn->BarrackReturnFxList())
        if (FxEntry* entry = handle.Get()) factory->ReturnFx(entry, eFactoryPoolingCountType::DEFAULT);
    }
    engine::Object::Destroy(pawn->gameObject());
  }
  _startCharacterList.clear();
}

// The count is passed by reference, so each caller numbers its own failures: the first title ends
// in 0, the next in 1.
void WORLD_BarrackHall_01::ReportBuildFailure(const char* what, int32_t& failures, const cCharacterData& hero) {
  NetworkManager::inst().HttpLogin().SendLogClientOnce(
      std::string(what) + " 캐릭터 로드 불가" + std::to_string(failures),
      "CharUid : " + std::to_string(hero.Uid()) + ", CharIdx : " + std::to_string(hero.TableIndex()), std::nullopt);
  // The count names the report: it wraps rather than overflows.
  failures = failures == INT32_MAX ? 0 : failures + 1;
}

// Builds a hero, sets it up and hands it to `assign`. A failed build still calls `assign`, with
// none, which is how the caller learns of it. With no hero, or once the world is gone, `assign` is
// not called at all. The hero is held by value so its data outlives the waits.
engine::Routine WORLD_BarrackHall_01::CreatePawnAsync(std::shared_ptr<cCharacterData> hero,
                                                      std::function<void(PlayerPawn*)> assign,
                                                      engine::Transform* parent) {
  if (!hero) co_return;
  engine::Ref<WORLD_BarrackHall_01> self(this);
  sHallHeroNames names = HallHeroNames(*hero);
  engine::Ref<PlayerPawn> pawn;
  co_await BuildHallPawn(std::move(names.pawnName), names.modelName, parent, pawn);
  if (!self) {
    if (pawn) engine::Object::Destroy(pawn->gameObject());
    co_return;
  }
  // Set up before `assign` runs, so the slot receives a pawn that already has its table index,
  // layer, model and back costume.
  if (pawn) {
    pawn->ApplyTableIndex(hero->TableIndex());
    pawn->SetupModelLayer(Consts::LAYER_INDEX_CHARACTER);
    pawn->InitModel();
    pawn->SetupBackCostume(hero->BackCostumeIndex());
  }
  if (assign) assign(pawn.Get());
}

namespace {

// The assignment to a slot: the pawn faces the barrack camera and takes the
// slot's place; none empties the slot and is reported.
std::function<void(PlayerPawn*)> HallAssignment(WORLD_BarrackHall_01* hall, int32_t slot,
                                                std::function<void()> onFailure,
                                                std::array<engine::Ref<PlayerPawn>, 3>& slots) {
  // `slots` refers to the hall's own array, so the callback must not touch it once the hall is
  // gone. The Ref is tested first for that reason.
  engine::Ref<WORLD_BarrackHall_01> self(hall);
  return [self, slot, onFailure = std::move(onFailure), &slots](PlayerPawn* pawn) {
    if (!self) return;
    // Done only when the build has ended, so the previous hero keeps the slot while the new one
    // loads. It also comes before the test for none, so a failed build leaves the slot empty.
    self->ReturnTeamSlotChar(slot);
    if (!pawn) {
      if (onFailure) onFailure();
      return;
    }
    if (engine::Animator* animator = pawn->Animator()) animator->SetBool("Display_02", true);
    WorldCamera* barrack = CameraManager::camBarrackMain();
    pawn->SetLookAtIK(barrack ? barrack->transform() : nullptr);
    // The slot number is not checked here; both callers pass one from 0 to kSlotCount - 1.
    slots[static_cast<size_t>(slot)] = pawn;
  };
}

}  // namespace

// Builds the team one hero at a time, each wait finishing before the next slot is read. Empty
// slots and heroes missing from the owned list are passed over, and the remaining slots still get
// built.
engine::Routine WORLD_BarrackHall_01::MakeBarrackHallTeamChar() {
  engine::Ref<WORLD_BarrackHall_01> self(this);
  DataManager* dm = DataManager::inst();
  if (!dm) co_return;
  for (int32_t i = 0; i < kSlotCount; ++i) {
    // Tested on every turn because the wait at the end of the previous one may have outlasted the
    // world.
    if (!self) co_return;
    const std::shared_ptr<cUserPawnData> slot = dm->UserPawnDatas()[static_cast<size_t>(i)];
    if (!slot || slot->IsCharacterEmpty()) continue;
    std::shared_ptr<cCharacterData> hero;
    if (!dm->HaveCharacterDatas().TryGetValue(slot->CharUid(), hero) || !hero) {
      MyDebug::LogErrorFormat("MakeBarrackHallTeamChar : Not find haveCharacterDatas : charUid = {0}",
                              {slot->CharUid()});
      continue;
    }
    // Holds a plain `this`, which is enough because HallAssignment calls it only after finding the
    // hall alive.
    auto onFailure = [this, hero] { ReportBuildFailure("MakeBarrackHallTeamChar", _teamLoadFailures, *hero); };
    co_await CreatePawnAsync(hero, HallAssignment(this, i, onFailure, _barrackCharacters),
                             _tmBarrackCharacterPositions[static_cast<size_t>(i)].Get());
  }
}

// Three outcomes: no hero empties the slot, a hero kept for reuse is placed within this call, and
// otherwise a build starts and the slot changes when it ends. Slots out of range are ignored.
void WORLD_BarrackHall_01::SetTeamSlotChar(int32_t slot, std::shared_ptr<cCharacterData> hero) {
  if (slot < 0 || slot >= kSlotCount) return;
  if (!hero) {
    ReturnTeamSlotChar(slot);
    return;
  }
  engine::Transform* anchor = _tmBarrackCharacterPositions[static_cast<size_t>(slot)].Get();
  // Kept pawns are found by character table index. An entry whose pawn has been destroyed counts
  // as no entry, and a new pawn is built.
  if (auto cached = _PawnFoctory.find(hero->TableIndex()); cached != _PawnFoctory.end() && cached->second) {
    // The pawn is copied out before the erase, which ends both the entry and the iterator. Erasing
    // it means a pawn standing in a slot is no longer on offer for reuse.
    engine::Ref<PlayerPawn> pawn = cached->second;
    _PawnFoctory.erase(cached);
    ReturnTeamSlotChar(slot);
    pawn->gameObject()->SetActive(true);
    WorldCamera* barrack = CameraManager::camBarrackMain();
    pawn->SetLookAtIK(barrack ? barrack->transform() : nullptr);
    _barrackCharacters[static_cast<size_t>(slot)] = pawn;
    pawn->ResetLocalTM(anchor);
    return;
  }
  auto onFailure = [this, hero] { ReportBuildFailure("SetTeamSlotChar", _slotLoadFailures, *hero); };
  StartRoutine(CreatePawnAsync(hero, HallAssignment(this, slot, onFailure, _barrackCharacters), anchor));
}

// Turns the first light found under the light root. The barrack and the dress room share that
// light and differ only in the angles passed in; without a root or a light nothing happens.
void WORLD_BarrackHall_01::SetupLight(const engine::Vector3& euler) {
  engine::Transform* root = TmLightRoot();
  engine::Light* light = root ? root->gameObject()->GetComponentInChildren<engine::Light>() : nullptr;
  if (light) light->transform()->SetRotation(engine::Quaternion::Euler(euler));
}

void WORLD_BarrackHall_01::SetupBarrackLight() { SetupLight(_lightRotationBarrack); }
void WORLD_BarrackHall_01::SetupDressRoomLight() { SetupLight(_lightRotationDressRoom); }

// ---- Touch.

void WORLD_BarrackHall_01::BindInput() {
  if (!_controls) return;
  using Handler = void (WORLD_BarrackHall_01::*)(const engine::input::CallbackContext&);
  // One action with its three handlers: `began` goes to started, `performed` to performed and
  // `ended` to canceled.
  struct sHallBinding {
    engine::input::InputAction* action;
    Handler began, performed, ended;
  };
  const sHallBinding bindings[] = {
      {_controls->BarrackCharacterRotation().PrimaryContact(), &WORLD_BarrackHall_01::PrimaryCharacterStartTouch,
       &WORLD_BarrackHall_01::PrimaryCharacterPerformTouch, &WORLD_BarrackHall_01::PrimaryCharacterEndTouch},
      {_controls->BarrackCameraRotation().PrimaryContact(), &WORLD_BarrackHall_01::PrimaryCameraStartTouch,
       &WORLD_BarrackHall_01::PrimaryCameraPerformTouch, &WORLD_BarrackHall_01::PrimaryCameraEndTouch},
      {_controls->BarrackCameraRotation().SecondaryTouchContact(), &WORLD_BarrackHall_01::SecondStartTouch,
       &WORLD_BarrackHall_01::SecondPerformTouch, &WORLD_BarrackHall_01::SecondEndTouch},
  };
  for (const sHallBinding& b : bindings) {
    // Wraps a member function in a callback that holds a plain `this`, so the bindings have to be
    // removed before the world goes away.
    auto call = [this](Handler h) { return [this, h](const engine::input::CallbackContext& c) { (this->*h)(c); }; };
    // The ids are stored in the order started, performed, canceled. UnbindInput removes them by
    // those positions, so the two must change together.
    _inputBindings.push_back({b.action,
                              {b.action->started.Add(call(b.began)), b.action->performed.Add(call(b.performed)),
                               b.action->canceled.Add(call(b.ended))}});
  }
}

void WORLD_BarrackHall_01::UnbindInput() {
  for (auto& [action, ids] : _inputBindings) {
    action->started.Remove(ids[0]);
    action->performed.Remove(ids[1]);
    action->canceled.Remove(ids[2]);
  }
  // Clearing the list makes a second call do nothing, which lets OnEnable call this before it
  // binds.
  _inputBindings.clear();
}

void WORLD_BarrackHall_01::OnEnable() {
  if (!_controls) {
    MyDebug::LogError("WORLD_BarrackHall_01.OnEnable : controls == null");
    _controls = std::make_unique<BarrackInputManager>();
  }
  _controls->Enable();
  // Unbinding first keeps a repeated enable from registering each handler twice and running every
  // touch twice.
  UnbindInput();
  BindInput();
}

void WORLD_BarrackHall_01::OnDisable() {
  if (!_controls) {
    MyDebug::LogError("WORLD_BarrackHall_01.OnDisable : controls == null");
    return;
  }
  _controls->Disable();
  UnbindInput();
}

bool WORLD_BarrackHall_01::IsPointerOverUIObject(engine::Vector2 point) {
  // The origin counts as covered by UI. HallTouchPoint returns it when it has no reading, so a
  // touch without a position selects nothing.
  if (point.x == 0.0f && point.y == 0.0f) return true;
  _eventDataCurrentPosition->position = point;
  engine::EventSystem::RaycastAll(_eventDataCurrentPosition->position, _raycastResults);
  // A single hit still lets the touch through to the hall; two or more block it.
  return _raycastResults.size() > 1;
}

// Casts a ray from the barrack camera through the screen point, limited to kPickDistance. None
// comes back without a camera, without a hit, or when the collider has no PlayerPawn component.
PlayerPawn* WORLD_BarrackHall_01::PickPawn(engine::Vector2 point) const {
  WorldCamera* barrack = CameraManager::camBarrackMain();
  engine::Camera* camera = barrack ? barrack->Camera() : nullptr;
  if (!camera) return nullptr;
  const engine::Ray ray = camera->ScreenPointToRay({point.x, point.y, 0.0f});
  engine::RaycastHit hit;
  // The layer index is shifted into a bit mask, so only colliders on the character layer can stop
  // the ray.
  if (!engine::Physics::Raycast(ray.origin, ray.direction, hit, kPickDistance,
                                1 << Consts::LAYER_INDEX_CHARACTER) ||
      !hit.collider) {
    return nullptr;
  }
  return hit.collider->GetComponent<PlayerPawn>();
}

// Gives a screen point on a start hero, in the same camera that PickPawn casts from. There is no
// point when the hero is not in the list, is inactive or is behind the camera.
std::optional<engine::Vector2> WORLD_BarrackHall_01::StartHeroScreenPoint(int64_t characterIndex) const {
  WorldCamera* barrack = CameraManager::camBarrackMain();
  engine::Camera* camera = barrack ? barrack->Camera() : nullptr;
  PlayerPawn* pawn = FindStartCharacter(characterIndex);
  if (!camera || !pawn || !pawn->gameObject()->activeInHierarchy()) return std::nullopt;
  // The middle of the body: where the hero's collider is thickest.
  const engine::Vector3 at = camera->WorldToScreenPoint(pawn->transform()->position() + engine::Vector3{0.0f, 1.0f, 0.0f});
  // Written as a negated comparison so that a NaN depth is refused too, along with zero and
  // negative ones.
  if (!(at.z > 0.0f) || !std::isfinite(at.x) || !std::isfinite(at.y)) return std::nullopt;
  return engine::Vector2{at.x, at.y};
}

namespace {

engine::Vector2 HallTouchPoint(const engine::input::CallbackContext& context, engine::input::InputAction* contact,
                               engine::input::InputAction* position) {
  if (context.action != contact || !position) return {};
  return position->ReadValue<engine::Vector2>();
}

}  // namespace

void WORLD_BarrackHall_01::PrimaryCameraStartTouch(const engine::input::CallbackContext& context) {
  if (!_controls) return;
  auto map = _controls->BarrackCameraRotation();
  const engine::Vector2 point = HallTouchPoint(context, map.PrimaryContact(), map.PrimaryTouchPosition());
  if (IsPointerOverUIObject(point)) return;
  // First half of a tap: the pawn is remembered here, CameraRotation forgets it if the touch lasts
  // too long, and PrimaryCameraEndTouch acts on what is left.
  if (PlayerPawn* hit = PickPawn(point)) _curSelectedPawn = hit;
}

void WORLD_BarrackHall_01::PrimaryCameraPerformTouch(const engine::input::CallbackContext&) {
  // Camera and character drags share this one handle, so neither starts while the other is
  // running.
  if (_dragRoutine.IsRunning()) return;
  _dragRoutine = StartRoutine(CameraRotation());
}

void WORLD_BarrackHall_01::PrimaryCameraEndTouch(const engine::input::CallbackContext&) {
  // CameraRotation loops without an end of its own, so the release has to stop it.
  StopRoutine(_dragRoutine);
  _dragRoutine = {};
  if (_curSelectedPawn) CharacterClickAction();
}

engine::Routine WORLD_BarrackHall_01::CameraRotation() {
  // Starts from the angle the last drag left, so the view carries on from there instead of
  // jumping.
  float angle = _storedCamAngle;
  float elapsed = 0.0f;
  while (true) {
    if (_controls) {
      const float dx = _controls->BarrackCameraRotation().PrimaryTouchDelta()->ReadValue<engine::Vector2>().x;
      if (dx != 0.0f) {
        // The angle moves with the drag and the frame time, and is held within kCameraTurnLimit on
        // both sides. A delta of 5 over a 0.02 s frame adds 0.1 times kCameraTurnSpeed.
        angle = std::clamp(angle + dx * kCameraTurnSpeed * engine::Time::deltaTime(), -kCameraTurnLimit,
                           kCameraTurnLimit);
        _storedCamAngle = angle;
        if (_barrackStartCamera)
          _barrackStartCamera->transform()->SetRotation(engine::Quaternion::Euler(0.0f, -angle, 0.0f));
      }
    }
    elapsed += engine::Time::deltaTime();
    // Only time decides between a tap and a hold. Past kTapSeconds the selection is dropped, so
    // the release no longer counts as a click, whether or not the finger moved.
    if (elapsed > kTapSeconds) _curSelectedPawn = nullptr;
    co_await engine::NextFrame{};
  }
}

// Picks the hero to spin and keeps the current and previous selection for the release. Touching A
// first makes A current with no previous; touching B next makes A previous and B current, and
// PrimaryCharacterEndTouch can then report the change.
void WORLD_BarrackHall_01::PrimaryCharacterStartTouch(const engine::input::CallbackContext& context) {
  if (!_controls) return;
  auto map = _controls->BarrackCharacterRotation();
  const engine::Vector2 point = HallTouchPoint(context, map.PrimaryContact(), map.PrimaryTouchPosition());
  if (IsPointerOverUIObject(point)) {
    _spinPawn = nullptr;
    return;
  }
  PlayerPawn* hit = PickPawn(point);
  if (!hit) return;
  _spinPawn = hit;
  if (!_curSelectedPawn) _curSelectedPawn = hit;
  // True for the first pick as well, since the line above has just made it current. The previous
  // selection is then left as it was.
  if (hit == _curSelectedPawn.Get()) return;
  // While the optional touch is active the earlier previous hero is kept, and only the current one
  // moves on.
  if (!_optionalTouchActive) _beforeSelectedPawn = _curSelectedPawn;
  _curSelectedPawn = hit;
}

void WORLD_BarrackHall_01::PrimaryCharacterPerformTouch(const engine::input::CallbackContext&) {
  if (_dragRoutine.IsRunning()) return;
  _dragRoutine = StartRoutine(CharacterRotation());
}

void WORLD_BarrackHall_01::PrimaryCharacterEndTouch(const engine::input::CallbackContext&) {
  StopRoutine(_dragRoutine);
  _dragRoutine = {};
  _spinPawn = nullptr;
  // In the START state a release reports a click only when a previous hero exists and has a
  // different table index. A first pick therefore reports nothing but stays selected for the next
  // touch. In other states both selections are cleared.
  if (_barrackState == eBarrackState::START && _curSelectedPawn) {
    if (!_beforeSelectedPawn) return;
    if (_beforeSelectedPawn->TableIndex() != _curSelectedPawn->TableIndex()) CharacterClickAction();
    return;
  }
  _beforeSelectedPawn = nullptr;
  _curSelectedPawn = nullptr;
}

engine::Routine WORLD_BarrackHall_01::CharacterRotation() {
  // A touch that picked no hero ends the routine at once.
  if (!_spinPawn) co_return;
  while (true) {
    // Read anew each frame because the hero can be destroyed during the drag; the loop then idles
    // until the release stops it.
    PlayerPawn* spin = _spinPawn.Get();
    if (spin && _controls) {
      const float dx = _controls->BarrackCharacterRotation().PrimaryTouchDelta()->ReadValue<engine::Vector2>().x;
      engine::Transform* tm = spin->transform();
      // The turn is added to the hero's present rotation, against the sign of the drag. A delta of
      // 10 over 0.02 s turns it by -0.2 times _rotateSpeed degrees.
      tm->SetRotation(tm->rotation() *
                      engine::Quaternion::Euler(0.0f, -(_rotateSpeed * dx * engine::Time::deltaTime()), 0.0f));
    }
    co_await engine::NextFrame{};
  }
}

void WORLD_BarrackHall_01::CharacterClickAction() {
  PlayerPawn* cur = _curSelectedPawn.Get();
  if (!cur) return;
  // Stays -1 when the selected hero is not among the start heroes, and the event is sent all the
  // same.
  int32_t zoom = -1;
  for (size_t i = 0; i < _startCharacterList.size(); ++i) {
    // Compared by table index rather than by pawn, and the first match wins: a hero in the third
    // entry gives 2.
    if (_startCharacterList[i] && _startCharacterList[i]->TableIndex() == cur->TableIndex()) {
      zoom = static_cast<int32_t>(i);
      break;
    }
  }
  if (EventManager* bus = EventManager::inst()) bus->OnBarrackCharacterZoomIn(zoom, cur->TableIndex());
}

// A second finger stops the world's running routines, so a one-finger drag gives way to the pinch.
// Lifting it stops them again, which ends TwoTouchControl if it is still waiting.
void WORLD_BarrackHall_01::SecondStartTouch(const engine::input::CallbackContext&) { StopAllRoutines(); }
void WORLD_BarrackHall_01::SecondEndTouch(const engine::input::CallbackContext&) { StopAllRoutines(); }
void WORLD_BarrackHall_01::SecondPerformTouch(const engine::input::CallbackContext&) { StartRoutine(TwoTouchControl()); }

engine::Routine WORLD_BarrackHall_01::TwoTouchControl() {
  // Starting from 0 means the first frame cannot trigger, as no distance is below it.
  float previous = 0.0f;
  while (_controls) {
    auto map = _controls->BarrackCameraRotation();
    const float distance = (map.PrimaryTouchPosition()->ReadValue<engine::Vector2>() -
                            map.SecondaryTouchPosition()->ReadValue<engine::Vector2>())
                               .magnitude();
    // Any frame in which the fingers are closer than in the frame before switches to the start
    // camera and ends the routine. Distances of 300, 320 and 310 switch on the third; spreading
    // only keeps the loop going.
    if (distance < previous) {
      ChangeBarrackCamera("BARRACK_START");
      co_return;
    }
    previous = distance;
    co_await engine::NextFrame{};
  }
}

void WORLD_BarrackHall_01::CameraZoomControl(const engine::input::CallbackContext&) {
  if (_controls && _controls->BarrackCameraRotation().SecondaryTouchDelta()->ReadValue<engine::Vector2>().y > 0.0f)
    ChangeBarrackCamera("BARRACK_START");
}

}  // namespace VORN
