// The dress room's stage: the hero rented from the field's pool, its
// costume, stance and weapon, the camera track and the touches.
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Layers.h"
#include "engine/NavMeshAgent.h"
#include "engine/Physics.h"
#include "engine/Time.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/physics/Colliders.h"
#include "engine/input/InputActions.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "framework/BaseUIManager.h"
#include "framework/BaseWorldManager.h"
#include "framework/ExtensionsObjects.h"
#include "framework/MyDebug.h"
#include "framework/WorldControl.h"
#include "pawns/factory/PawnFactory.h"
#include "pawns/kinds/PlayerPawn.h"
#include "pawns/model/PawnModel.h"
#include "presentation/cutscene/CutSceneServices.h"
#include "presentation/input/BarrackInputManager.h"
#include "runtime/Format.h"
#include "shell/AssetManager.h"
#include "shell/CameraManager.h"
#include "shell/Cameras.h"
#include "shell/Consts.h"
#include "shell/GameServices.h"
#include "state/cUserPawnData.h"
#include "world/manager/WorldManager.h"
#include "world/zone/PhotoZone.h"
#include "world/zone/SideMaps.h"
#include "world/zone/ZoneWorld.h"

namespace VORN {

namespace {

// Radius around the hero's parent in which PrimaryStartTouch looks for the pawn to turn.
constexpr float kDressRoomStageRadius = 2.0f;
// Degrees taken off the pitch that would aim the track straight at the hero.
constexpr float kDressRoomTrackPitchOffset = 2.0f;

PawnFactory* DressRoomPawnFactory() {
  ZoneWorld* zone = WorldManager::curZoneWorld();
  return zone ? zone->pawnFactory() : nullptr;
}

engine::Transform* DressRoomLookTarget() {
  auto* camera = CameraManager::GetCamera<BaseCamera>(CameraManager::kWorldMain);
  return camera ? camera->transform() : nullptr;
}

bool IsUnderDressRoomWindow(const engine::GameObject* object, const engine::Transform* root) {
  for (const engine::Transform* t = object ? object->transform() : nullptr; t; t = t->parent())
    if (t == root) return true;
  return false;
}

}  // namespace

MAP_DressRoom_01::MAP_DressRoom_01() = default;
MAP_DressRoom_01::~MAP_DressRoom_01() = default;

void MAP_DressRoom_01::Awake() {
  SideMapBase::Awake();
  _inputMgr = std::make_unique<BarrackInputManager>();
  engine::Transform* root = transform();
  if (engine::Transform* cam = root->Find("DressRoomCamera")) _dressRoomCamera = cam->GetComponent<engine::VirtualCamera>();
  _track = root->Find("Track");
  _charParent = root->Find("CharParent");
  // Rented heroes need a parent and touches a stage centre, so the root stands in when the scene
  // has no CharParent.
  if (!_charParent) _charParent = root;
}

void MAP_DressRoom_01::OnEnable() {
  SideMapBase::OnEnable();
  if (_inputMgr) _inputMgr->Enable();
  CutSceneServices::World().SetSceneFog(false);
}

void MAP_DressRoom_01::OnDisable() {
  SideMapBase::OnDisable();
  if (_inputMgr) _inputMgr->Disable();
  DestoryPawn();
  CutSceneServices::World().SetSceneFog(true);
}

void MAP_DressRoom_01::OnDestroy() {
  _charParent = nullptr;
  DestoryPawn();
  // The touch handlers hold a raw this pointer, so they must leave the input actions before this
  // object dies.
  UnbindTouch();
  SideMapBase::OnDestroy();
}

PlayerPawn* MAP_DressRoom_01::CurChar() const { return _curChar.Get(); }
engine::Transform* MAP_DressRoom_01::CharParent() const { return _charParent.Get(); }
engine::Transform* MAP_DressRoom_01::SelectPawn() const { return _selectPawn.Get(); }
engine::VirtualCamera* MAP_DressRoom_01::DressRoomCamera() const { return _dressRoomCamera.Get(); }
engine::Transform* MAP_DressRoom_01::Track() const { return _track.Get(); }

float MAP_DressRoom_01::PathPosition() const {
  const engine::VirtualCamera* camera = _dollyTrack.Get();
  const engine::VirtualCamera::TrackedDolly* dolly = camera ? camera->trackedDolly() : nullptr;
  return dolly ? dolly->pathPosition : 0.0f;
}

size_t MAP_DressRoom_01::RentPawnCount() const {
  // A failed rental adds an empty reference to the list, so only living pawns are counted, not
  // entries.
  return static_cast<size_t>(std::count_if(_rentPawnList.begin(), _rentPawnList.end(),
                                           [](const engine::Ref<PlayerPawn>& p) { return p.IsAlive(); }));
}

// ---- Showing and hiding.

void MAP_DressRoom_01::Setup(int64_t characterIndex, int64_t costumeIndex, std::function<void()> action) {
  // Swaps the field for the dress room and starts the rental. The window opens from the routine
  // started last, which may still be waiting for the hero when this call returns.
  ++_setups;
  _curCostumeIdx = costumeIndex;
  SetFieldWorldFx(false);
  if (WorldManager* wm = WorldManager::inst()) wm->LeaderMoveStop();
  SetFieldWorldShown(false);
  SetActiveScene();
  ShowAllMaps();
  if (WorldManager* wm = WorldManager::inst())
    if (auto* zone = dynamic_cast<PhotoZone*>(wm->PhotoZone())) zone->ChangeCameraOtherContents();
  Init();
  CreateCharacterPawn(characterIndex, costumeIndex, 0);
  // Must follow CreateCharacterPawn: ReturnPawn inside it resets _createChar, and a routine
  // started earlier could take the previous hero's flag for the new one and open too soon.
  StartRoutine(OpenDressRoomUI(std::move(action)));
}

void MAP_DressRoom_01::Init() {
  // The dolly is laid out once and kept for later set-ups; only the position and damping are reset
  // each time.
  if (!_dollyTrack) {
    if (engine::VirtualCamera* camera = _dressRoomCamera.Get()) {
      if (!camera->trackedDolly()) {
        // The scene lays the track out as the points under "DollyPath".
        std::vector<engine::Vector3> path;
        if (engine::Transform* points = transform()->Find("DollyPath"))
          for (engine::Transform* point : points->children()) path.push_back(point->position());
        camera->AddTrackedDolly(std::move(path));
      }
      _dollyTrack = camera;
    }
  }
  if (engine::VirtualCamera* camera = _dollyTrack.Get()) {
    camera->trackedDolly()->pathPosition = 0.0f;
    camera->trackedDolly()->zDamping = 1.0f;
  }
  // A weapon request still waiting for the previous hero would otherwise go on and arm the new
  // one.
  StopRoutine(_weaponRoutine);
  _weaponRoutine = {};
  // Every set-up binds anew; the earlier binding goes first so no touch is
  // handled twice.
  UnbindTouch();
  BindTouch();
}

void MAP_DressRoom_01::CloseMap(bool activeMainWorld, bool closeUI) {
  // The order matters: ReturnPawn takes the current hero off _rentPawnList before DestoryPawn
  // destroys what is left there. Reversed, the hero that belongs to the pool would be destroyed as
  // well.
  ReturnPawn();
  DestoryPawn();
  HideWorld(activeMainWorld, closeUI);
}

void MAP_DressRoom_01::HideWorld(bool activeMainWorld, bool closeUI) {
  SetLastCloseUI(closeUI);
  HideAllMaps();
  if (activeMainWorld) CurWorldActive(true);
  if (closeUI) GameServices::Windows().CloseWindow(kWindow);
}

void MAP_DressRoom_01::CurWorldActive(bool active) {
  // False is a no-op, so closing with activeMainWorld false does not bring the field back.
  if (!active) return;
  SetFieldWorldFx(true);
  SetFieldWorldShown(true);
}

// ---- The hero.

void MAP_DressRoom_01::ReturnPawn() {
  if (PlayerPawn* pawn = _curChar.Get()) {
    pawn->SetLookAtIK(nullptr);
    // Back in the pool it is the pool's: the closing leaves it alone.
    std::erase_if(_rentPawnList, [pawn](const engine::Ref<PlayerPawn>& p) { return p.Get() == pawn; });
    if (PawnFactory* factory = DressRoomPawnFactory()) factory->ReturnPawn(pawn);
  }
  _curCharIdx = 0;
  _curChar = nullptr;
  // From here WaitUntilChar waits for the next rental's answer instead of passing on the old one.
  _createChar = false;
  _createWeapon = false;
}

void MAP_DressRoom_01::DestoryPawn() {
  std::vector<engine::Ref<PlayerPawn>> pawns;
  pawns.swap(_rentPawnList);
  for (const engine::Ref<PlayerPawn>& ref : pawns)
    if (PlayerPawn* pawn = ref.Get()) engine::Object::Destroy(pawn->gameObject());
  if (!_curChar.IsAlive()) _curChar = nullptr;
}

void MAP_DressRoom_01::CreateCharacterPawn(int64_t characterIndex, int64_t clothesCostumeIndex, int64_t stanceIndex) {
  ReturnPawn();
  // The ticket tells answers apart when rentals overlap: with hero A on ticket 1 and hero B on
  // ticket 2, A's late answer finds _rentTicket at 2 and goes back to the pool.
  const uint64_t ticket = ++_rentTicket;
  PawnFactory* factory = DressRoomPawnFactory();
  if (!factory) {
    // Reporting the failure at once sets _createChar, so the window opens without waiting for the
    // timeout.
    OnRented(ticket, nullptr, characterIndex, clothesCostumeIndex, stanceIndex);
    return;
  }
  // The answer may come after the stage or the pool is gone, so the callback holds references it
  // can test instead of raw pointers.
  engine::Ref<MAP_DressRoom_01> self(this);
  engine::Ref<PawnFactory> pool(factory);
  factory->RentPawn<PlayerPawn>(
      characterIndex, clothesCostumeIndex, _charParent.Get(),
      [self, pool, ticket, characterIndex, clothesCostumeIndex, stanceIndex](PlayerPawn* pawn) {
        MAP_DressRoom_01* room = self.Get();
        if (!room || room->_rentTicket != ticket) {
          // A stage gone or a newer hero asked for: this one is not shown.
          if (pawn && pool) pool->ReturnPawn(pawn);
          return;
        }
        room->OnRented(ticket, pawn, characterIndex, clothesCostumeIndex, stanceIndex);
      },
      -1);
}

void MAP_DressRoom_01::OnRented(uint64_t /*ticket*/, PlayerPawn* pawn, int64_t characterIndex, int64_t costumeIndex,
                                int64_t stanceIndex) {
  if (pawn) {
    SetCharData(pawn, characterIndex, costumeIndex, stanceIndex);
  } else {
    MyDebug::LogError(runtime::Format(
        "!!! CreateCharacterPawn : RentPawn fail : tableIndex = {0}, costumeIndex = {1}", {characterIndex, costumeIndex}));
    // The window still opens for the hero asked for, without its model.
    _curCharIdx = characterIndex;
  }
  // Set on failure too: it means the rental was answered, not that a hero exists, so later steps
  // must still test _curChar.
  _createChar = true;
  _rentPawnList.emplace_back(pawn);
}

void MAP_DressRoom_01::SetCharData(PlayerPawn* pawn, int64_t characterIndex, int64_t costumeIndex,
                                   int64_t stanceIndex) {
  _curChar = pawn;
  _curCharIdx = characterIndex;
  if (!pawn) return;
  if (engine::NavMeshAgent* agent = pawn->Agent()) agent->SetEnabled(false);
  engine::Transform* tm = pawn->transform();
  Arvelin::Extensions::ResetLocalTM(tm);
  pawn->SetupModelLayer(Consts::LAYER_INDEX_CHARACTER);
  pawn->InitModel();
  PawnModel* model = pawn->Model();
  if (!model) return;
  // A pooled hero can still carry things from its last use, so targets, weapons, back costume and
  // model offset are cleared before the new look goes on.
  pawn->ClearInteractionTargets();
  model->ClearWeapons();
  pawn->ClearBackCostume();
  model->transform()->SetLocalPosition(engine::Vector3::zero());
  model->transform()->SetLocalRotation(engine::Quaternion::identity());
  pawn->SetLookAtIK(DressRoomLookTarget());
  ChangeCharcaterStance(stanceIndex, costumeIndex);
  // Fresh data is applied for this costume; SetupWeaponAsync later looks for a cUserPawnData on
  // the pawn to store the weapon costume in.
  auto data = std::make_shared<cUserPawnData>();
  data->SetClothesCostumeIndex(costumeIndex);
  pawn->ApplyPawnData(data);
  pawn->ApplyTableIndex(characterIndex);
  // Aims at the head as it is now; ChangeCharcaterStance aims again once the controller has
  // loaded.
  SetCameraCharacterTrack();
}

void MAP_DressRoom_01::ChangeCharcaterStance(int64_t stanceIndex, int64_t costumeIndex) {
  PlayerPawn* pawn = _curChar.Get();
  PawnModel* model = pawn ? pawn->Model() : nullptr;
  if (!model) return;
  model->ClearWeapons();
  engine::Ref<MAP_DressRoom_01> self(this);
  // Numbers the requests: if stance 1 is load 4 and stance 2 is load 5, the answer to load 4 no
  // longer matches and is ignored, whichever arrives first.
  const uint32_t load = ++_stanceLoad;
  StartRoutine(AssetManager::LoadAnimatorController(
      costumeIndex, stanceIndex, [self, load, stanceIndex](engine::RuntimeAnimatorController* controller) {
        MAP_DressRoom_01* room = self.Get();
        // A later stance asked for wins; a missing controller changes nothing.
        if (!room || room->_stanceLoad != load || !controller) return;
        PlayerPawn* hero = room->_curChar.Get();
        PawnModel* m = hero ? hero->Model() : nullptr;
        if (!m) return;
        m->SetupAnimatorController(controller);
        room->SetCameraCharacterTrack();
        if (stanceIndex > 0) {
          m->SetAnimatorParameterBool(Consts::ANIM_PARAM_HASH_FIGHT, true);
        } else {
          hero->SetIsFightMode(false);
          m->SetAnimatorParameterBool(Consts::ANIM_PARAM_HASH_FIGHT, false);
          hero->PlayAnimation(eCharacterAnimation::NONE);
        }
      }));
}

engine::Routine MAP_DressRoom_01::WaitUntilChar() {
  engine::Ref<MAP_DressRoom_01> self(this);
  // The wait ends when the rental is answered, the stage is gone or kRentWaitSeconds have passed,
  // and does not say which, so callers test self and, where it matters, _createChar afterwards.
  const float giveUpAt = engine::Time::time() + kRentWaitSeconds;
  while (self && !self->_createChar && engine::Time::time() < giveUpAt) co_await engine::NextFrame{};
}

void MAP_DressRoom_01::SetupWeapon(int64_t costumeIndex, int64_t stanceIndex) {
  StopRoutine(_weaponRoutine);
  _weaponRoutine = StartRoutine(SetupWeaponAsync(costumeIndex, stanceIndex));
}

engine::Routine MAP_DressRoom_01::SetupWeaponAsync(int64_t costumeIndex, int64_t stanceIndex) {
  engine::Ref<MAP_DressRoom_01> self(this);
  co_await WaitUntilChar();
  // self is tested first because the stage may be gone after the wait, and _createChar would then
  // be read from a dead object. A timeout leaves _createChar false and ends the request.
  if (!self || !_createChar) co_return;
  PlayerPawn* pawn = _curChar.Get();
  if (!pawn) co_return;
  if (stanceIndex == 0) {
    if (PawnModel* model = pawn->Model()) model->ClearWeapons();
    co_return;
  }
  engine::Ref<PlayerPawn> hero(pawn);
  pawn->SetupStanceWeapon(stanceIndex, costumeIndex, [self, hero, costumeIndex] {
    MAP_DressRoom_01* room = self.Get();
    PlayerPawn* p = hero.Get();
    // The weapon may be ready only after the hero was swapped; then neither the costume nor
    // _createWeapon may be set on its behalf.
    if (!room || !p || room->_curChar.Get() != p) return;
    if (auto data = std::dynamic_pointer_cast<cUserPawnData>(p->PawnData())) data->SetWeaponCostumeIndex(costumeIndex);
    room->_createWeapon = true;
    p->SetupModelLayer(Consts::LAYER_INDEX_CHARACTER);
  });
}

void MAP_DressRoom_01::SetCameraCharacterTrack() {
  engine::Transform* track = _track.Get();
  PlayerPawn* pawn = _curChar.Get();
  PawnModel* model = pawn ? pawn->Model() : nullptr;
  engine::Transform* head = model ? model->TmHead() : nullptr;
  if (!track || !head) return;
  engine::Transform* aim = head->parent() ? head->parent() : head;
  const engine::Vector3 toward = aim->position() - track->position();
  if (toward.sqrMagnitude() <= 0.0f) return;
  const float pitch = engine::Quaternion::LookRotation(toward).eulerAngles().x;
  const engine::Vector3 now = track->eulerAngles();
  // Only the pitch changes: with an aim pitch of 10 degrees the track gets 10 - 2 = 8, while its
  // yaw and roll stay.
  track->SetRotation(engine::Quaternion::Euler(pitch - kDressRoomTrackPitchOffset, now.y, now.z));
}

// ---- The window.

engine::Routine MAP_DressRoom_01::OpenDressRoomUI(std::function<void()> action) {
  engine::Ref<MAP_DressRoom_01> self(this);
  // The wait comes first because the window is given _curCharIdx: OnRented sets it, and until then
  // it is the 0 left by ReturnPawn, which is also what a timeout passes on.
  co_await WaitUntilChar();
  if (!self) co_return;
  // Handed to the window as its second argument. The caller's action runs first, and the stage is
  // looked up only afterwards, since it may be gone by then.
  std::function<void()> done = [self, action = std::move(action)] {
    if (action) action();
    if (MAP_DressRoom_01* room = self.Get())
      if (engine::VirtualCamera* camera = room->_dressRoomCamera.Get()) camera->SetPriority(kCameraPriority);
  };
  // a braced list in the awaited call's arguments is a hard error of GCC 12's coroutines
  engine::AnyList args{engine::Any(_curCharIdx), engine::Any(done)};
  co_await GameServices::Windows().OpenWindowAsync(kWindow, std::move(args));
}

void MAP_DressRoom_01::GetDressRoomUIGraphic() {
  // The raycaster is looked up once and kept while it lives. PrimaryStartTouch ignores touches
  // until this has found it, so it has to run after the window is loaded.
  if (_graphic) return;
  for (Arvelin::BaseUIManager::WindowType type : Arvelin::BaseUIManager::LoadedWindowTypes()) {
    if (!type || std::string_view(type->name) != kWindow) continue;
    Arvelin::UIWindow* window = Arvelin::BaseUIManager::GetLoadedWindow(type);
    if (window && window->Canvas()) _graphic = window->Canvas()->GetComponent<engine::GraphicRaycaster>();
    return;
  }
}

// ---- Touch.

void MAP_DressRoom_01::BindTouch() {
  if (!_inputMgr) return;
  using Handler = void (MAP_DressRoom_01::*)(const engine::input::CallbackContext&);
  struct sDressRoomBinding {
    engine::input::InputAction* action;
    Handler began, performed, ended;
  };
  auto map = _inputMgr->BarrackCameraRotation();
  const sDressRoomBinding bindings[] = {
      {map.PrimaryContact(), &MAP_DressRoom_01::PrimaryStartTouch, &MAP_DressRoom_01::PrimaryPerformedTouch,
       &MAP_DressRoom_01::PrimaryEndTouch},
      {map.SecondaryTouchContact(), &MAP_DressRoom_01::SecondStartTouch, &MAP_DressRoom_01::SecondPerformTouch,
       &MAP_DressRoom_01::SecondEndTouch},
  };
  for (const sDressRoomBinding& b : bindings) {
    auto call = [this](Handler h) { return [this, h](const engine::input::CallbackContext& c) { (this->*h)(c); }; };
    // The ids are stored as started, performed, canceled, and UnbindTouch removes them by that
    // position; a changed order here must be changed there too.
    _touchBindings.push_back({b.action,
                              {b.action->started.Add(call(b.began)), b.action->performed.Add(call(b.performed)),
                               b.action->canceled.Add(call(b.ended))}});
  }
}

void MAP_DressRoom_01::UnbindTouch() {
  for (auto& [action, ids] : _touchBindings) {
    action->started.Remove(ids[0]);
    action->performed.Remove(ids[1]);
    action->canceled.Remove(ids[2]);
  }
  _touchBindings.clear();
}

void MAP_DressRoom_01::StopTouchRoutine() {
  StopRoutine(_touchRoutine);
  _touchRoutine = {};
}

void MAP_DressRoom_01::PrimaryStartTouch(const engine::input::CallbackContext&) {
  // Selects the pawn for the turn gesture: the touch must hit the Character layer, miss the
  // window's own UI, and find a pawn on the stage.
  engine::GraphicRaycaster* graphic = _graphic.Get();
  if (!graphic || !_inputMgr) return;
  auto* world = CameraManager::GetCamera<BaseCamera>(CameraManager::kWorldMain);
  engine::Camera* camera = world ? world->Camera() : nullptr;
  if (!camera) return;
  const engine::Vector2 point = _inputMgr->BarrackCameraRotation().PrimaryTouchPosition()->ReadValue<engine::Vector2>();
  const engine::Ray ray = camera->ScreenPointToRay({point.x, point.y, 0.0f});
  engine::RaycastHit hit;
  const int character = engine::LayerMask::NameToLayer("Character");
  // An unknown layer name gives a negative index, which must not reach the shift; layer 8, for
  // example, gives the mask 1 << 8 = 256.
  if (character < 0 ||
      !engine::Physics::Raycast(ray.origin, ray.direction, hit, std::numeric_limits<float>::infinity(), 1 << character))
    return;
  // The window's own buttons over the hero take the touch.
  const int ui = engine::LayerMask::NameToLayer("UI");
  const engine::Transform* windowRoot = graphic->transform();
  for (const engine::RaycastResult& r : engine::EventSystem::RaycastAll(point)) {
    const engine::GameObject* object = r.gameObject.Get();
    // Only hits below this window's root and on the UI layer block the touch; graphics of other
    // windows do not.
    if (object && IsUnderDressRoomWindow(object, windowRoot) && object->layer() == ui) return;
  }
  _selectPawn = nullptr;
  engine::Transform* stage = _charParent.Get();
  if (!stage) return;
  // The ray only proves that some character was hit; the pawn to turn is the first one found near
  // the stage centre, not the collider the ray met.
  for (engine::Collider* collider : engine::Physics::OverlapSphere(stage->position(), kDressRoomStageRadius)) {
    engine::GameObject* object = collider ? collider->gameObject() : nullptr;
    if (object && object->GetComponent<PlayerPawn>()) {
      _selectPawn = object->transform();
      return;
    }
  }
}

void MAP_DressRoom_01::PrimaryPerformedTouch(const engine::input::CallbackContext&) {
  // One turning routine is enough, as it loops by itself and reads the drag each frame; a further
  // performed event must not start a second.
  if (!_selectPawn || _touchRoutine.IsRunning()) return;
  _touchRoutine = StartRoutine(FirstTouchCtrl(_selectPawn.Get()));
}

void MAP_DressRoom_01::PrimaryEndTouch(const engine::input::CallbackContext&) {
  _selectPawn = nullptr;
  StopTouchRoutine();
}

// A second finger ends the turn, since both gestures share _touchRoutine and the zoom can start
// only when it is free.
void MAP_DressRoom_01::SecondStartTouch(const engine::input::CallbackContext&) { StopTouchRoutine(); }
void MAP_DressRoom_01::SecondEndTouch(const engine::input::CallbackContext&) { StopTouchRoutine(); }

void MAP_DressRoom_01::SecondPerformTouch(const engine::input::CallbackContext&) {
  if (_touchRoutine.IsRunning()) return;
  _touchRoutine = StartRoutine(SecondTouchCtrl());
}

engine::Routine MAP_DressRoom_01::FirstTouchCtrl(engine::Transform* target) {
  engine::Ref<engine::Transform> turned(target);
  // Has no end of its own: it runs until StopTouchRoutine stops it.
  while (true) {
    engine::Transform* tm = turned.Get();
    if (tm && _inputMgr) {
      const float dx = _inputMgr->BarrackCameraRotation().PrimaryTouchDelta()->ReadValue<engine::Vector2>().x;
      // With a positive _charRotSpeed a drag to the right gives a negative angle: speed 5, dx 10
      // and 0.02 s make 5 * -10 * 0.02 = -1 degree.
      const float angle = _charRotSpeed * -dx * engine::Time::deltaTime();
      // Multiplying from the left turns the hero about its parent's up axis, not its own.
      tm->SetLocalRotation(engine::Quaternion::AngleAxis(angle, engine::Vector3::up()) * tm->localRotation());
    }
    co_await engine::NextFrame{};
  }
}

engine::Routine MAP_DressRoom_01::SecondTouchCtrl() {
  float previous = 0.0f;
  while (true) {
    engine::VirtualCamera* camera = _dollyTrack.Get();
    engine::VirtualCamera::TrackedDolly* dolly = camera ? camera->trackedDolly() : nullptr;
    if (dolly && _inputMgr) {
      auto map = _inputMgr->BarrackCameraRotation();
      const float d = (map.PrimaryTouchPosition()->ReadValue<engine::Vector2>() -
                       map.SecondaryTouchPosition()->ReadValue<engine::Vector2>())
                          .magnitude();
      // The change in finger distance moves the camera along the path: from 300 to 320 at speed
      // 0.5 and 0.02 s it adds 20 * 0.5 * 0.02 = 0.2, and the clamp keeps the position between 0
      // and 1.
      dolly->pathPosition =
          std::clamp(dolly->pathPosition + (d - previous) * _zoomSpeed * engine::Time::deltaTime(), 0.0f, 1.0f);
      previous = d;
    }
    co_await engine::NextFrame{};
  }
}

void MAP_DressRoom_01::CameraZoomControl(const engine::input::CallbackContext&) {
  engine::VirtualCamera* camera = _dollyTrack.Get();
  engine::VirtualCamera::TrackedDolly* dolly = camera ? camera->trackedDolly() : nullptr;
  if (!dolly || !_inputMgr) return;
  const float dy = _inputMgr->BarrackCameraRotation().SecondaryTouchDelta()->ReadValue<engine::Vector2>().y;
  // A positive dy moves the camera back along the path: 50 over 0.02 s gives 0.02 * (50 * -0.1) =
  // -0.1, so 0.5 becomes 0.4.
  dolly->pathPosition = std::clamp(dolly->pathPosition + engine::Time::deltaTime() * (dy * -0.1f), 0.0f, 1.0f);
}

}  // namespace VORN
