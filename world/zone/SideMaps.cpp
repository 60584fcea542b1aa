#include "world/zone/SideMaps.h"

#include "engine/GameObject.h"
#include "engine/camera/VirtualCamera.h"
#include "framework/BaseWorldManager.h"
#include "framework/WorldControl.h"
#include "shell/EventManager.h"
#include "tables/gen/cShopBasicTable.h"

namespace VORN {

namespace {
constexpr int kScoutCameraPriority = 11;

engine::VirtualCamera* ScoutCameraAt(engine::Transform* root, const char* name) {
  engine::Transform* tm = root->Find(name);
  return tm ? tm->GetComponent<engine::VirtualCamera>() : nullptr;
}

void ScoutPriority(const engine::Ref<engine::VirtualCamera>& camera, int priority) {
  if (engine::VirtualCamera* c = camera.Get()) c->SetPriority(priority);
}

void SetMainWorldActive(bool active) {
  if (Arvelin::WorldControl* world = Arvelin::BaseWorldManager::curWorld()) world->gameObject()->SetActive(active);
}
}  // namespace

void SetFieldWorldFx(bool active) {
  Arvelin::WorldControl* world = Arvelin::BaseWorldManager::curWorld();
  Arvelin::CoreMap* core = world ? world->coreMap() : nullptr;
  Arvelin::PartMap* part = core ? core->GetPartMap(1) : nullptr;
  if (!part) return;
  if (engine::Transform* fx = part->transform()->Find("FX")) fx->gameObject()->SetActive(active);
}

void SetFieldWorldShown(bool shown) {
  Arvelin::WorldControl* world = Arvelin::BaseWorldManager::curWorld();
  if (!world) return;
  if (!shown) {
    world->DisablePostProcessing();
    return;
  }
  world->SetActiveScene();
  world->EnablePostProcessing();
}

bool SideMapBase::IsShown() const { return gameObject()->activeSelf(); }

void SideMapBase::ShowOverField(std::function<void()> action) {
  gameObject()->SetActive(true);
  SetMainWorldActive(false);
  if (action) action();
}

void SideMapBase::CloseMap(bool activeMainWorld, bool closeUI) {
  _lastCloseUI = closeUI;
  gameObject()->SetActive(false);
  if (activeMainWorld) SetMainWorldActive(true);
}

void MAP_BarrackHall_02::Setup(int64_t characterIndex, std::shared_ptr<tbl::cShopBasicTable_Record> shop,
                               std::function<void()> action) {
  _curCharIdx = characterIndex;
  _shop = std::move(shop);
  ++_setups;
  ShowOverField(std::move(action));
  if (!_shop) ChangeCharacterCamera();
}

void MAP_BarrackHall_02::CloseMap(bool activeMainWorld, bool closeUI) {
  SideMapBase::CloseMap(activeMainWorld, closeUI);
  QuitGachaCamera();
}

void MAP_BarrackHall_02::Awake() {
  SideMapBase::Awake();
  engine::Transform* root = transform();
  _characterCamera = ScoutCameraAt(root, "CharacterCamera");
  _fadeCamera = ScoutCameraAt(root, "FadeCamera");
  _persuadeCamera = ScoutCameraAt(root, "PersuadeCamera");
  _persuadeZoomIn = ScoutCameraAt(root, "PersuadeZoomIn");
  engine::Ref<MAP_BarrackHall_02> self(this);
  _subscriptions.Add(EventManager::OnEventAsObservable(eEventType::COMMON_CAMERA_INIT)
                         .Subscribe([self](const EventManager::Record&) {
                           if (MAP_BarrackHall_02* map = self.Get()) map->QuitGachaCamera();
                         }));
}

void MAP_BarrackHall_02::OnDestroy() {
  _subscriptions.Dispose();
  SideMapBase::OnDestroy();
}

void MAP_BarrackHall_02::SetCameras(int character, int fade, int persuade, int zoomIn) {
  ScoutPriority(_characterCamera, character);
  ScoutPriority(_fadeCamera, fade);
  ScoutPriority(_persuadeCamera, persuade);
  ScoutPriority(_persuadeZoomIn, zoomIn);
}

void MAP_BarrackHall_02::ChangeCharacterCamera() { SetCameras(kScoutCameraPriority, 0, 0, 0); }
void MAP_BarrackHall_02::ChangeFadeCamera() { SetCameras(0, kScoutCameraPriority, 0, 0); }
void MAP_BarrackHall_02::ChangePersuadeCamera() { SetCameras(0, 0, kScoutCameraPriority, 0); }
void MAP_BarrackHall_02::ChangeZoomInCamera() { SetCameras(0, 0, 0, kScoutCameraPriority); }
void MAP_BarrackHall_02::QuitGachaCamera() { SetCameras(0, 0, 0, 0); }

}  // namespace VORN
