/*
 * Loads and shows the tester's world, pawn, weapons and back item, and moves the viewer camera
 * around them. Start subscribes to the screen's events; a picked asset goes through
 * SetupSelectAsset into a coroutine that instantiates it, stores it in the current-item fields and
 * raises an exist event. Anything can change while a coroutine waits, so after a wait the code
 * tests a self reference and, in the creation routines, compares copied ticket numbers with the
 * live ones. AllDestroyObject is the common reset that makes pending creations stale. Initialized
 * has to run first, because it makes the pawn controller, the fallback camera target and the fixed
 * camera reference that the rest uses.
 */
#include "tools/asset_tester/AssetTesterPresenter.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <utility>

#include "engine/AnimatorController.h"
#include "engine/GameObject.h"
#include "engine/NavMeshAgent.h"
#include "engine/Navigation.h"
#include "engine/Transform.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/input/InputDevices.h"
#include "engine/math/Quaternion.h"
#include "framework/BaseAssetManager.h"
#include "framework/BaseUIManager.h"
#include "framework/BaseWorldManager.h"
#include "framework/MapControl.h"
#include "framework/WorldControl.h"
#include "pawns/kinds/NonPlayerPawn.h"
#include "pawns/kinds/PawnKinds.h"
#include "pawns/kinds/PetPawn.h"
#include "pawns/kinds/PlayerPawn.h"
#include "pawns/model/BaseModel.h"
#include "pawns/model/EquipUnits.h"
#include "pawns/model/PawnModel.h"
#include "presentation/camera/CMPawnCamera.h"
#include "runtime/Text.h"
#include "rx/Disposable.h"
#include "rx/ObservableTriggers.h"
#include "shell/CameraManager.h"
#include "shell/EventManager.h"
#include "tools/asset_tester/AssetTesterEvents.h"
#include "shell/SystemSettingDocument.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cAssetTable.h"
#include "tables/gen/cMapBasicTable.h"
#include "tools/UIPanel_ToolInitMain.h"
#include "tools/asset_tester/AssetTesterClips.h"
#include "tools/asset_tester/AssetTesterPawnController.h"
#include "tools/asset_tester/UIPanel_AssetTesterMain.h"
#include "ui/framework/UIManager.h"
#include "world/manager/WorldClasses.h"
#include "world/manager/WorldManager.h"

namespace VORN {

VORN_REGISTER_TYPE(WORLD_AssetTester_01)

namespace Tool {

VORN_REGISTER_TYPE(AssetTesterPresenter)

namespace {

using T = eAssetTesterAssetType;

// Compares the squared length, so the limit of 1e-10 means a length under 0.00001 and no square
// root is needed.
bool IsNearZero(const engine::Vector3& v) { return v.x * v.x + v.y * v.y + v.z * v.z < 1e-10f; }

// fmod keeps the sign of its input, so a negative remainder needs one more turn: -30 stays -30 and
// becomes 330, while 725 gives 5.
float Wrap360(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  return d < 0.0f ? d + 360.0f : d;
}

// substr cuts the count to what is there, so a string shorter than the prefix just compares
// unequal.
bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// The model's own transform first, then its descendants in hierarchy order.
void WalkActive(engine::Transform* tm, const std::function<void(engine::Transform*)>& visit) {
  // An inactive object ends the walk for its whole subtree, so attachment points below a hidden
  // node are not found.
  if (!tm || !tm->gameObject()->activeInHierarchy()) return;
  visit(tm);
  for (int i = 0; i < tm->childCount(); ++i) WalkActive(tm->GetChild(i), visit);
}

void DestroyObject(engine::GameObject* go) {
  if (go) engine::Object::Destroy(go);
}

}  // namespace

engine::Routine AssetTesterPresenter::Initialized() {
  // Tested after the waits below: the presenter can be destroyed while one is pending, and
  // touching a member then would be invalid.
  engine::Ref<AssetTesterPresenter> self(this);
  _fovValue = 1.0f;
  _curOpenWorldName.clear();
  _curWeaponNames = {};
  _data = cAssetTesterData();
  co_await _data.Load();
  if (!self) co_return;
  // Made once and kept, so running Initialized again reuses the same controller.
  if (!_pawnController) _pawnController = gameObject()->AddComponent<AssetTesterPawnController>();
  co_await WorldManager::OpenWorldAsync(kTestWorld, kTestMap);
  if (!self) co_return;
  const std::optional<cVirtualCamData> defaultClips;
  if (CMPawnCamera* cam = CameraManager::camWorldMain<CMPawnCamera>()) co_await cam->Init(defaultClips);
  if (!self) co_return;
  co_await SystemSettingDocument::LoadAsync();
  if (!self) co_return;
  if (ZoneWorld* world = WorldManager::curZoneWorld()) world->InitFx();
  if (CMPawnCamera* cam = CameraManager::camWorldMain<CMPawnCamera>()) {
    // Zero-length cuts in both directions make the switch to and from the fixed camera immediate
    // instead of a glide.
    cam->SetFromFixCameraBlendData(engine::BlendStyle::Cut, 0.0f);
    cam->SetToFixCameraBlendData(engine::BlendStyle::Cut, 0.0f);
    _fixCamera = cam->GetFixCamera();
  }
  // Something for the camera to follow while there is no pawn. It must exist before the
  // AllDestroyObject call below, which skips moving the camera when this target is null.
  engine::GameObject* target = engine::GameObject::Create("TEMP_CAMERA_TARGET");
  target->transform()->SetParent(transform(), false);
  _defaultCameraTarget = target->transform();
  AllDestroyObject();
  // The tool start panel gives way to the tester's screen. Closing by class:
  // a queued close of "the open window" would meet the screen opened next.
  Arvelin::BaseUIManager::CloseWindow<UIPanel_ToolInitMain>(true);
  engine::AnyList noArgs;
  co_await UIManager::OpenWindowAsync<UIPanel_AssetTesterMain>(std::move(noArgs));
}

// The subscriptions are tied to this game object's lifetime through AddTo. The handlers also
// capture a reference they can test, so an event that arrives after the presenter is gone does
// nothing.
engine::Routine AssetTesterPresenter::Start() {
  co_await Base::Start();
  engine::Ref<AssetTesterPresenter> self(this);
  const auto add = [this](rx::Disposable d) { rx::AddTo(std::move(d), gameObject()); };
  add(EventManager::OnEventAsObservable<cAssetTester_AssetSelectEvent>(eEventType::TOOL_ASSET_TESTER_ASSET_SELECT)
          .Subscribe([self](const std::shared_ptr<cAssetTester_AssetSelectEvent>& e) {
            if (self && e) self->SetupSelectAsset(e->_assetType, e->_assetName, e->_intArg);
          }));
  add(EventManager::OnEventAsObservable<cAssetTester_ChangeCameraMode>(eEventType::TOOL_ASSET_TESTER_CHANGE_CAMERA_MODE)
          .Subscribe([self](const std::shared_ptr<cAssetTester_ChangeCameraMode>& e) {
            if (self && e) self->OnChangeCameraMode(e->_cameraMode);
          }));
  add(EventManager::OnEventAsObservable<cAssetTester_ChangeCameraTarget>(
          eEventType::TOOL_ASSET_TESTER_CHANGE_CAMERA_TARGET)
          .Subscribe([self](const std::shared_ptr<cAssetTester_ChangeCameraTarget>& e) {
            if (!self || !e) return;
            // Stored in FREE mode too, where ResetFixCameraTarget returns early; the choice then
            // takes effect when VIEWER mode is next entered.
            self->_cameraTarget = e->_cameraTarget;
            self->ResetFixCameraTarget();
          }));
  add(EventManager::OnEventAsObservable<cAssetTester_SetWeaponParent>(eEventType::TOOL_ASSET_TESTER_SET_WEAPON_PARENT)
          .Subscribe([self](const std::shared_ptr<cAssetTester_SetWeaponParent>& e) {
            if (self && e) self->OnSetWeaponParent(e->_weaponSlot, e->_weaponParentName);
          }));
  add(EventManager::OnEventAsObservable<cAssetTester_StanceSelect>(eEventType::TOOL_ASSET_TESTER_STANCE_SELECT)
          .Subscribe([self](const std::shared_ptr<cAssetTester_StanceSelect>& e) {
            // A stance only makes sense for a pawn that is present, so the event is dropped when
            // there is none.
            if (self && e && self->_curPawn)
              self->StartRoutine(self->LoadAnimatorController(e->_stanceControllerName, e->_stanceCode));
          }));
  add(EventManager::OnEventAsObservable<cInputDirectionEvent>(eEventType::INPUT_CAMERA_ROTATION)
          .Subscribe([self](const std::shared_ptr<cInputDirectionEvent>& e) {
            if (self && e && self->ViewerReady()) self->OnViewerRotation(e->_dir.x, e->_dir.y);
          }));
  add(EventManager::OnEventAsObservable<cInputCameraZoomEvent>(eEventType::INPUT_CAMERA_ZOOM)
          .Subscribe([self](const std::shared_ptr<cInputCameraZoomEvent>& e) {
            if (self && e && self->ViewerReady()) self->OnViewerZoom(e->_distance);
          }));
}

// Polls the middle button, since panning needs the pointer position on every frame it is held. The
// release edge, held last frame but not now, clears the pan anchor; without that the next press
// would pan by the whole distance the pointer travelled in between.
void AssetTesterPresenter::Update() {
  const bool held = engine::input::InputDevices::ReadButton(engine::input::control::kMouseMiddle) > 0.5f;
  const engine::Vector2 p = engine::input::InputDevices::ReadVector(engine::input::control::kMousePosition);
  if (held && ViewerReady()) ViewerPan({p.x, p.y, 0.0f});
  if (_middleWasHeld && !held) _mouseWheelPrePos = engine::Vector3::zero();
  _middleWasHeld = held;
}

// Gate for rotation, zoom and pan: in FREE mode or with no pawn the viewer input is ignored.
bool AssetTesterPresenter::ViewerReady() const { return _cameraMode == eAssetTesterCameraMode::VIEWER && _curPawn; }

// Returns a copy, and an empty list for a type the catalogue does not hold.
std::vector<std::string> AssetTesterPresenter::GetAssetNameList(eAssetTesterAssetType assetType) const {
  if (const auto* list = _data.ResourcesNameListDic().Find(assetType)) return *list;
  return {};
}

// Looks at the names, not the weapon objects. CreateWeapon writes the name before it starts
// loading, so a slot whose weapon is still on its way already counts as taken. Gives the lowest
// free slot, or false with slot set to -1.
bool AssetTesterPresenter::TryGetNoneWeaponSlot(int32_t& slot) const {
  for (int32_t i = 0; i < kWeaponSlots; ++i)
    if (_curWeaponNames[static_cast<size_t>(i)].empty()) {
      slot = i;
      return true;
    }
  slot = -1;
  return false;
}

std::vector<std::string> AssetTesterPresenter::CurPawnWeaponParentNames() const {
  std::vector<std::string> out;
  for (const auto& [name, tm] : _curPawnWeaponParents) out.push_back(name);
  return out;
}

// Picking the world or pawn that was picked last is ignored. The name is recorded before the
// routine starts, so a second click during loading does not start a second load. Weapons and back
// items have no such test here; their own routines deal with repeats.
void AssetTesterPresenter::SetupSelectAsset(eAssetTesterAssetType assetType, const std::string& assetName,
                                            int32_t intArg) {
  switch (assetType) {
    case T::WORLD:
      if (assetName == _curOpenWorldName) return;
      _curOpenWorldName = assetName;
      StartRoutine(OpenWorld(assetName));
      return;
    case T::WEAPON: StartRoutine(CreateWeapon(assetName, intArg)); return;
    case T::BACK: StartRoutine(CreateBack(assetName)); return;
    case T::PC:
    case T::NPC:
    case T::MONSTER:
    case T::PET:
      if (assetName == _curPawnName) return;
      _curPawnName = assetName;
      // Keeps the outgoing kind before it is overwritten, because AllDestroyObject, called from
      // CreatePawn, reports the removal under that kind.
      _prePawnAssetType = _curPawnAssetType;
      _curPawnAssetType = assetType;
      // Raised before the routine starts, which copies the number at its beginning. An older
      // CreatePawn still waiting then holds a smaller number and gives up.
      ++_pawnTicket;
      StartRoutine(CreatePawn(assetName));
      return;
    default: return;
  }
}

// Swaps the world under the present pawn, which is kept. The old world closes before the new one
// loads; afterwards the camera is set up again, the fixed camera is fetched anew and the pawn is
// put on the new navigation mesh at the point nearest the origin.
engine::Routine AssetTesterPresenter::OpenWorld(std::string worldName) {
  engine::Ref<AssetTesterPresenter> self(this);
  co_await WorldManager::CloseWorldAsync();
  if (!self) co_return;
  co_await CreateWorldAsset(worldName);
  if (!self) co_return;
  const std::optional<cVirtualCamData> defaultClips;
  if (CMPawnCamera* cam = CameraManager::camWorldMain<CMPawnCamera>()) co_await cam->Init(defaultClips);
  if (!self) co_return;
  co_await CameraSetting();
  if (!self) co_return;
  if (ZoneWorld* world = WorldManager::curZoneWorld()) world->InitFx();
  if (CMPawnCamera* cam = CameraManager::camWorldMain<CMPawnCamera>()) _fixCamera = cam->GetFixCamera();
  FindingNavMesh(engine::Vector3::zero());
}

// Loads the world scene, then its core map, then the numbered part maps. It uses no member of the
// presenter, so it holds no self reference; the caller makes that test after it returns.
engine::Routine AssetTesterPresenter::CreateWorldAsset(std::string worldName) {
  engine::Ref<Arvelin::WorldControl> world;
  const engine::TypeInfo* type = WorldClasses::Find(std::string(WorldClasses::kNamespace) + worldName);
  co_await WorldManager::LoadWorldSceneAsync(type, [&world](Arvelin::WorldControl* loaded) { world = loaded; });
  if (world) {
    Arvelin::BaseWorldManager::AddWorld(&world->GetType(), world.Get());
    Arvelin::BaseWorldManager::SetCurWorld(&world->GetType());
  }
  // The table's world key is compared in upper case, so the scene name has to be converted first.
  const std::string upper = runtime::ToUpperInvariant(worldName);
  std::string mapName;
  bool found = false;
  detail::ForEachRow(TableManager::mapBasicTable(), [&](const auto& map) {
    // The row visitor is not stopped early, so this flag makes the first matching row win and
    // turns the later calls into no-ops.
    if (found || !map || std::string_view(map->WORLD_ASSETKEY) != upper) return;
    found = true;
    if (auto asset = detail::Row(TableManager::assetTable(), std::string(map->MAP_ASSETKEY)))
      mapName = std::string(asset->ASSET_NAME);
  });
  // Without a table match, or with an asset row missing, the world stays open with no map loaded.
  if (mapName.empty()) co_return;
  engine::Ref<Arvelin::CoreMap> coreMap;
  co_await WorldManager::LoadCoreMapSceneAsync(mapName, [&coreMap](Arvelin::CoreMap* map) { coreMap = map; });
  if (!coreMap) co_return;
  if (world) world->SetCoreMap(coreMap.Get());
  // The number of parts is not known beforehand: they are requested from 1 upwards, and the first
  // one that does not load ends the loop. With two parts, the request for part 3 comes back empty
  // and the routine finishes.
  for (int part = 1;; ++part) {
    engine::Ref<Arvelin::PartMap> partMap;
    co_await WorldManager::LoadPartMapSceneAsync(Arvelin::BaseWorldManager::MakePartMapName(mapName, part),
                                                 [&partMap](Arvelin::PartMap* map) { partMap = map; });
    if (!partMap || !coreMap) co_return;
    coreMap->SetPartMap(part, partMap.Get());
  }
}

// Builds a pawn in two loads, first the base object and then the skin placed under it, and
// afterwards wires up attachment points, controller, navigation and camera. The tickets are
// compared after each wait, so of several quick selections the last one survives.
engine::Routine AssetTesterPresenter::CreatePawn(std::string assetName) {
  engine::Ref<AssetTesterPresenter> self(this);
  const uint64_t pawnTicket = _pawnTicket;
  // Read before the clearing below destroys the old pawn, so that the new one appears where the
  // old one stood. The first pawn starts from the origin.
  const engine::Vector3 start = _curPawn ? _curPawn->transform()->position() : engine::Vector3::zero();
  AllDestroyObject();
  // Must be copied after AllDestroyObject, which raises the counter; a copy taken earlier would
  // never match and this creation would discard itself.
  const uint64_t clearTicket = _clearTicket;
  // A local copy, since a newer selection may overwrite the member during the waits.
  const eAssetTesterAssetType kind = _curPawnAssetType;
  const std::string skinKey = assetName + "_L1_Skin";
  // An asset with no base of its own under its plain name uses the common base of its kind, while
  // the skin key is still built from the asset name.
  const std::string baseKey =
      Arvelin::BaseAssetManager::ContainsAssetKey(assetName) ? assetName : cAssetTesterData::GetCommonBaseAsset(kind);

  engine::Ref<engine::GameObject> pawn;
  co_await Arvelin::BaseAssetManager::InstantiateAssetAsync<engine::GameObject>(
      baseKey, [&pawn](engine::GameObject* go) { pawn = go; }, transform());
  if (!self) {
    DestroyObject(pawn.Get());
    co_return;
  }
  // A newer selection took over while the base loaded.
  if (!IsCurrent(pawnTicket, clearTicket)) {
    DestroyObject(pawn.Get());
    co_return;
  }
  if (!pawn) co_return;
  // Stored before the skin loads, so that a clearing during that wait finds the base and destroys
  // it. That is why the stale branch further down destroys the model alone.
  _curPawn = pawn;

  engine::Transform* modelParent = pawn->transform()->Find("MODEL");
  engine::Ref<BaseModel> model;
  co_await Arvelin::BaseAssetManager::InstantiateAssetAsync<BaseModel>(
      skinKey, [&model](BaseModel* m) { model = m; }, modelParent ? modelParent : pawn->transform());
  if (!self || !IsCurrent(pawnTicket, clearTicket) || !pawn) {
    if (model) DestroyObject(model->gameObject());
    co_return;
  }
  _curPawnModel = model;

  switch (kind) {
    case T::PC: pawn->AddComponent<PlayerPawn>(); break;
    case T::NPC: pawn->AddComponent<NonPlayerPawn>(); break;
    case T::MONSTER: pawn->AddComponent<MonsterPawn>(); break;
    case T::PET: pawn->AddComponent<PetPawn>(); break;
    default: break;
  }
  if (engine::Transform* shadow = pawn->transform()->Find("ETC/PAWN_ShadowMark")) shadow->gameObject()->SetActive(true);
  if (!model) co_return;

  // Collects the places where equipment can hang. The WPN and BACK prefixes match in either case,
  // but Dummy_BACK_SHLD has to match exactly. For weapon points sharing a name the first in the
  // hierarchy is kept, since they are later looked up by name; for back points the last one found
  // wins.
  WalkActive(model->transform(), [this](engine::Transform* tm) {
    const std::string& name = tm->gameObject()->name();
    const std::string upper = runtime::ToUpperInvariant(name);
    if (StartsWith(upper, "WPN")) {
      const bool known = std::any_of(_curPawnWeaponParents.begin(), _curPawnWeaponParents.end(),
                                     [&name](const auto& entry) { return entry.first == name; });
      if (!known) _curPawnWeaponParents.emplace_back(name, engine::Ref<engine::Transform>(tm));
    } else if (StartsWith(upper, "BACK") || StartsWith(name, "Dummy_BACK_SHLD")) {
      _curPawnBackParent = tm;
    }
  });
  // Comes before the steps below, which go through the controller to pass on the animation clips
  // and to get the navigation agent.
  if (_pawnController) _pawnController->SetPawn(assetName, pawn.Get(), model.Get());
  switch (kind) {
    case T::MONSTER: SetCurAnimatorBindingAnimation(""); break;
    case T::NPC: co_return;
    case T::PC:
      _curPawnStanceAnimatorNames = _data.GetControllerAssetName(assetName);
      SetCurAnimatorBindingAnimation("");
      break;
    default: break;
  }
  FindingNavMesh(start);
  co_await CameraSetting();
  if (!self || !IsCurrent(pawnTicket, clearTicket)) co_return;
  RaiseTester([&](EventManager& bus) { bus.OnAssetTester_ExistAsset(_curPawnAssetType, true, -1); });
}

// Fills one weapon slot. An index outside 0 to 1 or an occupied slot is ignored, so a weapon has
// to be removed before another can take its place.
engine::Routine AssetTesterPresenter::CreateWeapon(std::string assetName, int32_t slot) {
  if (slot < 0 || slot >= kWeaponSlots) co_return;
  const auto at = static_cast<size_t>(slot);
  if (!_curWeaponNames[at].empty()) co_return;
  engine::Ref<AssetTesterPresenter> self(this);
  const uint64_t clearTicket = _clearTicket;
  // Reserves the slot ahead of the first wait; a second pick for it is turned away above, and
  // removing the weapon meanwhile clears the name, which the test after the load notices.
  _curWeaponNames[at] = assetName;
  engine::Ref<WeaponEquipUnit> weapon;
  co_await Arvelin::BaseAssetManager::InstantiateAssetAsync<WeaponEquipUnit>(
      kWeaponBase, [&weapon](WeaponEquipUnit* w) { weapon = w; }, transform());
  // A clearing or a removal of the slot while it loaded leaves nothing behind.
  if (!self || clearTicket != _clearTicket || _curWeaponNames[at] != assetName || _curWeapons[at]) {
    if (weapon) DestroyObject(weapon->gameObject());
    co_return;
  }
  _curWeapons[at] = weapon;
  if (weapon) {
    engine::Transform* meshParent = weapon->transform()->Find("MODEL");
    co_await Arvelin::BaseAssetManager::InstantiateAssetAsync<engine::GameObject>(
        assetName + "_L1_Mesh", [](engine::GameObject*) {}, meshParent ? meshParent : weapon->transform());
    if (!self || clearTicket != _clearTicket) co_return;
    // Read again from the slot, because DestroyWeapon can empty it during the mesh load without
    // raising the clear ticket.
    if (WeaponEquipUnit* w = _curWeapons[at].Get()) w->Initialize();
  }
  if (_pawnController) _pawnController->SetWeapon(_curWeapons);
  RaiseTester([&](EventManager& bus) { bus.OnAssetTester_ExistAsset(T::WEAPON, true, slot); });
}

engine::Routine AssetTesterPresenter::CreateBack(std::string assetName) {
  engine::Ref<AssetTesterPresenter> self(this);
  // The old item goes at once, before the new one has loaded, so the back is bare in the meantime.
  DestroyObject(_curBack.Get());
  _curBack = nullptr;
  const uint64_t clearTicket = _clearTicket;
  engine::Ref<engine::GameObject> back;
  co_await Arvelin::BaseAssetManager::InstantiateAssetAsync<engine::GameObject>(
      kBackBase, [&back](engine::GameObject* go) { back = go; }, _curPawnBackParent.Get());
  if (!self || clearTicket != _clearTicket) {
    DestroyObject(back.Get());
    co_return;
  }
  // Two back items picked in a row: the later one stays.
  DestroyObject(_curBack.Get());
  _curBack = back;
  if (back) {
    engine::Transform* skinParent = back->transform()->Find("MODEL");
    co_await Arvelin::BaseAssetManager::InstantiateAssetAsync<engine::GameObject>(
        assetName + "_L1_Skin", [](engine::GameObject*) {}, skinParent ? skinParent : back->transform());
    if (!self) co_return;
  }
  RaiseTester([&](EventManager& bus) { bus.OnAssetTester_ExistAsset(T::BACK, true, -1); });
}

// Also works on a weapon that is still loading: there is no object to destroy yet, but clearing
// the name makes the pending CreateWeapon drop its result.
void AssetTesterPresenter::DestroyWeapon(int32_t slot) {
  if (slot < 0 || slot >= kWeaponSlots) return;
  const auto at = static_cast<size_t>(slot);
  if (_curWeaponNames[at].empty()) return;
  if (WeaponEquipUnit* w = _curWeapons[at].Get()) DestroyObject(w->gameObject());
  _curWeapons[at] = nullptr;
  _curWeaponNames[at].clear();
  RaiseTester([&](EventManager& bus) { bus.OnAssetTester_ExistAsset(T::WEAPON, false, slot); });
}

void AssetTesterPresenter::DestroyBack() {
  if (!_curBack) return;
  DestroyObject(_curBack.Get());
  _curBack = nullptr;
}

// Returns the tester to an empty stage and tells the screen. The camera moves to the fallback
// target before the pawn is destroyed, so it is not left following a transform that is going away.
void AssetTesterPresenter::AllDestroyObject() {
  ++_clearTicket;
  if (_defaultCameraTarget)
    if (CMPawnCamera* cam = CameraManager::camWorldMain<CMPawnCamera>()) cam->RefreshTarget(_defaultCameraTarget.Get());
  _curPawnWeaponParents.clear();
  _curPawnBackParent = nullptr;
  _curPawnStanceAnimatorNames.clear();
  _curAnimtorAnimationNames.clear();
  DestroyObject(_curPawn.Get());
  _curPawn = nullptr;
  _curPawnModel = nullptr;
  // Weapons are instantiated under the presenter, and hang on the pawn only once a parent has been
  // chosen, so destroying the pawn does not cover them.
  for (auto& weapon : _curWeapons)
    if (weapon) DestroyObject(weapon->gameObject());
  _curWeapons = {};
  _curWeaponNames = {};
  if (_pawnController) _pawnController->Init();
  // Uses the previous kind because SetupSelectAsset has already written the new one into the
  // current field.
  RaiseTester([&](EventManager& bus) { bus.OnAssetTester_ExistAsset(_prePawnAssetType, false, -1); });
  // One event for the whole set: it carries the slot count, 2, where DestroyWeapon sends the index
  // of a single slot.
  RaiseTester([&](EventManager& bus) { bus.OnAssetTester_ExistAsset(T::WEAPON, false, kWeaponSlots); });
  RaiseTester([&](EventManager& bus) { bus.OnAssetTester_ExistAsset(T::BACK, false, -1); });
}

engine::Routine AssetTesterPresenter::LoadAnimatorController(std::string assetName, std::string stanceCode) {
  engine::Ref<AssetTesterPresenter> self(this);
  engine::Ref<engine::RuntimeAnimatorController> controller;
  co_await Arvelin::BaseAssetManager::LoadAssetAsync<engine::RuntimeAnimatorController>(
      assetName, [&controller](engine::RuntimeAnimatorController* c) { controller = c; });
  if (!self) co_return;
  if (_pawnController) _pawnController->SetAnimatorController(controller.Get());
  // Must follow the call above, since it reads the clips from the model's animator and not from
  // the controller loaded here.
  SetCurAnimatorBindingAnimation(stanceCode);
}

// Gathers the clips of the animator's present controller, keeps their names for the screen and
// hands the same clips with the stance code to the pawn controller. With no model, animator or
// controller data the name list is emptied, so names of an earlier stance do not linger.
void AssetTesterPresenter::SetCurAnimatorBindingAnimation(const std::string& stanceCode) {
  BaseModel* model = _curPawnModel.Get();
  engine::Animator* animator = model ? model->animator() : nullptr;
  const engine::RuntimeAnimatorController* controller = animator ? animator->runtimeAnimatorController() : nullptr;
  if (!controller || !controller->data()) {
    _curAnimtorAnimationNames.clear();
    return;
  }
  AssetTesterClipList clips(controller->animationClips().begin(), controller->animationClips().end());
  _curAnimtorAnimationNames = AssetTesterAnimationNames(clips);
  if (_pawnController) _pawnController->SetAnimationData(stanceCode, clips);
}

// Moves the pawn to the navigation mesh point nearest to initPos. The search radius is infinite,
// so any distance will do; if nothing is found, the pawn stays where it is. The agent is off
// during the jump and resumes from the new position.
void AssetTesterPresenter::FindingNavMesh(const engine::Vector3& initPos) {
  if (!_curPawn) return;
  engine::NavMeshAgent* agent = _pawnController ? _pawnController->PawnAgent() : nullptr;
  if (agent) agent->SetEnabled(false);
  engine::NavMeshHit hit;
  if (engine::NavMesh::SamplePosition(initPos, hit, std::numeric_limits<float>::infinity(), engine::NavMesh::AllAreas))
    _curPawn->transform()->SetPosition(hit.position);
  if (agent) agent->SetEnabled(true);
}

engine::Routine AssetTesterPresenter::CameraSetting() {
  BaseModel* model = _curPawnModel.Get();
  if (!model) co_return;
  auto* pawnModel = dynamic_cast<PawnModel*>(model);
  // A PawnModel has a camera target of its own; other models are followed by their hit target.
  engine::Transform* target = pawnModel ? pawnModel->TmCameraTarget() : model->TmHitTarget();
  if (CMPawnCamera* cam = CameraManager::camWorldMain<CMPawnCamera>()) cam->RefreshTarget(target);
  engine::Ref<AssetTesterPresenter> self(this);
  // The fixed camera is aimed only after this short wait, and reads the target's position at that
  // time. The presenter may be gone by then, hence the test below.
  co_await engine::WaitForSeconds{0.1f};
  if (self) ResetFixCameraTarget();
}

// Puts the fixed camera in front of the pawn, looking back at its head or body. Despite its name,
// _fovValue is used as a distance: with the target at (0, 1.5, 0), forward (0, 0, 1) and a value
// of 1, the camera stands at (0, 1.5, 1) and looks along (0, 0, -1). Nothing happens in FREE mode.
void AssetTesterPresenter::ResetFixCameraTarget() {
  BaseModel* model = _curPawnModel.Get();
  if (!model || _cameraMode == eAssetTesterCameraMode::FREE || !_curPawn) return;
  engine::Transform* target = _cameraTarget == eAssetTesterCameraTarget::BODY ? model->TmHitTarget() : model->TmHead();
  engine::VirtualCamera* fix = _fixCamera.Get();
  if (!fix || !target) return;
  const engine::Vector3 at = target->position();
  const engine::Vector3 position = at + _curPawn->transform()->forward() * _fovValue;
  fix->ForceCameraPosition(position, engine::Quaternion::identity());
  const engine::Vector3 look = at - position;
  // A zero vector has no direction to look along, so the rotation is left alone when camera and
  // target coincide.
  if (!IsNearZero(look)) fix->transform()->SetRotation(engine::Quaternion::LookRotation(look));
  fix->lens().farClipPlane = 1000.0f;
  if (CMPawnCamera* cam = CameraManager::camWorldMain<CMPawnCamera>()) cam->ShowFixCamera();
}

void AssetTesterPresenter::OnChangeCameraMode(eAssetTesterCameraMode mode) {
  // Set first, because ResetFixCameraTarget reads the mode and would return early on a leftover
  // FREE.
  _cameraMode = mode;
  if (mode == eAssetTesterCameraMode::VIEWER) {
    if (_curPawnModel) ResetFixCameraTarget();
    return;
  }
  if (_curPawnModel) _curPawnModel->transform()->SetLocalRotation(engine::Quaternion::identity());
  if (CameraManager::IsCamera(CameraManager::kWorldMain))
    if (CMPawnCamera* cam = CameraManager::camWorldMain<CMPawnCamera>()) cam->CancelFixCamera();
}

void AssetTesterPresenter::OnSetWeaponParent(int32_t slot, const std::string& parentName) {
  if (slot < 0 || slot >= kWeaponSlots || _curWeaponNames[static_cast<size_t>(slot)].empty()) return;
  WeaponEquipUnit* weapon = _curWeapons[static_cast<size_t>(slot)].Get();
  if (!weapon) return;
  // The weapon takes the chosen point as parent and its local offset and rotation are zeroed, so
  // it sits exactly on that point. A name the model does not have leaves the weapon where it was.
  for (const auto& [name, tm] : _curPawnWeaponParents) {
    if (name != parentName || !tm) continue;
    weapon->transform()->SetParent(tm.Get(), false);
    weapon->transform()->SetLocalPosition(engine::Vector3::zero());
    weapon->transform()->SetLocalRotation(engine::Quaternion::identity());
    return;
  }
}

// Turns the camera on the spot by a tenth of a degree per input unit, with roll forced to zero.
// From pitch 10 and yaw 350, an input of dx 200 and dy 50 gives pitch 5 and yaw 370, which is the
// same heading as 10.
void AssetTesterPresenter::OnViewerRotation(float dx, float dy) {
  engine::VirtualCamera* fix = _fixCamera.Get();
  if (!fix) return;
  const engine::Vector3 euler = fix->transform()->eulerAngles();
  fix->transform()->SetRotation(
      engine::Quaternion::Euler(Wrap360(euler.x) - dy * 0.1f, Wrap360(euler.y) + dx * 0.1f, 0.0f));
}

// Moves the camera along its own view axis instead of changing the lens: a distance of 5 moves it
// back by 0.5, and a negative distance moves it closer.
void AssetTesterPresenter::OnViewerZoom(float distance) {
  if (engine::VirtualCamera* fix = _fixCamera.Get())
    fix->transform()->Translate(engine::Vector3::forward() * (-0.1f * distance), engine::Space::Self);
}

// Shifts the camera against the pointer, so the model seems to be dragged along. A zero anchor
// marks the first frame of a drag: it takes the pointer's position, and that frame moves nothing.
// Going from (100, 200) to (110, 200) then shifts the camera by -0.1 on its own x axis.
void AssetTesterPresenter::ViewerPan(const engine::Vector3& pointer) {
  if (IsNearZero(_mouseWheelPrePos)) _mouseWheelPrePos = pointer;
  if (engine::VirtualCamera* fix = _fixCamera.Get())
    fix->transform()->Translate((_mouseWheelPrePos - pointer) * 0.01f, engine::Space::Self);
  // The anchor follows the pointer, so each frame applies just the movement since the previous
  // one.
  _mouseWheelPrePos = pointer;
}

}  // namespace Tool
}  // namespace VORN
