/*
 * Switches the picture between the world camera and a preview stage, and opens and closes the map
 * around that stage. PhotoZone does the switch in three parts that have to agree: the world
 * camera's object, the UI camera's render type and the priorities of its two virtual cameras.
 * MAP_PhotoZone_01 listens for the pet map's events, has the stage made on the first opening and
 * shows it on later ones. It also turns the field world's effects and post-processing off while
 * open and on again at closing.
 */
#include "world/zone/PhotoZone.h"

#include "engine/AssetCatalogue.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "framework/MyDebug.h"
#include "pawns/core/CharacterPawn.h"
#include "pawns/factory/PawnFactory.h"
#include "runtime/Format.h"
#include "shell/CameraManager.h"
#include "shell/Cameras.h"
#include "world/zone/ZoneWorld.h"
#include "framework/BaseAssetManager.h"
#include "framework/BaseWorldManager.h"
#include "framework/WorldControl.h"
#include "shell/AssetManager.h"
#include "shell/EventManager.h"
#include "world/manager/WorldManager.h"
#include "world/zone/SideMaps.h"

namespace VORN {

namespace {

// A function's static is built at its first use, so SetPetScreen may be called at any time. Until
// then both functions are empty, which OnDestroy tests for.
PhotoZone::PetScreen& PetScreenSeam() {
  static PhotoZone::PetScreen screen;
  return screen;
}

constexpr const char* kStageLogColor = "#FF00FFFF";

bool IsWorldCam() { return CameraManager::IsCamera(CameraManager::kWorldMain); }

engine::GameObject* WorldMainObject() {
  auto* cam = CameraManager::GetCamera<engine::Component>(CameraManager::kWorldMain);
  return cam ? cam->gameObject() : nullptr;
}

void SetUIRenderType(engine::CameraRenderType type) {
  if (UICamera* ui = CameraManager::camUIMain()) ui->SetURPRenderType(type);
}

}  // namespace

void PhotoZone::SetPetScreen(PetScreen screen) { PetScreenSeam() = std::move(screen); }

void PhotoZone::Awake() {
  engine::Behaviour::Awake();
  FindParts();
}

// Fills in only the parts still unset, so references set in the template win and repeated calls
// are harmless. The callers below run it again because they may be used before Awake.
void PhotoZone::FindParts() {
  const auto child = [this](const char* name) -> engine::Transform* { return transform()->Find(name); };
  if (!_standingZone) _standingZone = child("StandingZone");
  if (!_petCam)
    if (engine::Transform* t = child("PetCam")) _petCam = t->gameObject()->GetComponent<engine::VirtualCamera>();
  if (!_charCam)
    if (engine::Transform* t = child("CharCam")) _charCam = t->gameObject()->GetComponent<engine::VirtualCamera>();
}

void PhotoZone::SetPriorities(int32_t pet, int32_t hero) {
  FindParts();
  if (_petCam) _petCam->SetPriority(pet);
  if (_charCam) _charCam->SetPriority(hero);
}

// Has to run before the standing spot is moved: InActivePhotoZone puts the spot back to what is
// recorded here.
void PhotoZone::SetStandingInitValue() {
  FindParts();
  if (_standingZone) _initStandingPosition = _standingZone->localPosition();
  _isStandingInit = true;
}

void PhotoZone::ActivePhotoZone(ePhotoType type) {
  MyDebug::Log(runtime::Format("********** ActivePhotoZone type : {0}, IsWorldCam : {1}",
                               {static_cast<int32_t>(type), IsWorldCam()}),
               kStageLogColor);
  if (IsWorldCam())
    if (engine::GameObject* world = WorldMainObject()) world->SetActive(false);
  // An overlay camera draws only on top of a base camera. With the world camera's object off, the
  // UI camera has to be the base itself; it turns back to overlay when the world camera returns.
  SetUIRenderType(engine::CameraRenderType::Base);
  // CHARATER gives the pet camera 0 and the hero camera 11, so the hero camera is live; PET gives
  // 11 and 0.
  if (type == ePhotoType::CHARATER) {
    SetPriorities(0, kLivePriority);
  } else {
    SetPriorities(kLivePriority, 0);
  }
}

void PhotoZone::InActivePhotoZone() {
  if (Arvelin::WorldControl* world = Arvelin::BaseWorldManager::curWorld()) world->EnablePostProcessing();
  if (IsWorldCam())
    if (engine::GameObject* world = WorldMainObject()) world->SetActive(true);
  SetUIRenderType(engine::CameraRenderType::Overlay);
  FindParts();
  if (_standingZone) _standingZone->SetLocalPosition(_initStandingPosition);
  SetPriorities(0, 0);
}

// Hands the picture back like InActivePhotoZone, but leaves post-processing and the standing spot
// as they are.
void PhotoZone::ChangeCameraOtherContents() {
  const bool worldCam = IsWorldCam();
  MyDebug::Log(runtime::Format("********** ChangeCameraOtherContents isWorldCam : {0}", {worldCam}), kStageLogColor);
  engine::GameObject* world = worldCam ? WorldMainObject() : nullptr;
  if (world) world->SetActive(true);
  auto* cam = CameraManager::GetCamera<engine::Behaviour>(CameraManager::kWorldMain);
  // Read after the world camera's object was switched on, and used for the log line alone.
  const bool active = cam && cam->gameObject()->activeInHierarchy() && cam->enabled();
  MyDebug::Log(runtime::Format("********** CameraManager.camWorldMain isActive : {0}", {active}), kStageLogColor);
  SetUIRenderType(engine::CameraRenderType::Overlay);
  SetPriorities(0, 0);
}

void PhotoZone::SetPawn(CharacterPawn* pawn) { _pawn = pawn; }

void PhotoZone::ReturnPawn() {
  CharacterPawn* pawn = _pawn.Get();
  if (!pawn) return;
  // Cleared before the pawn is given away, so a second call finds nothing and cannot return or
  // destroy it twice.
  _pawn = nullptr;
  ZoneWorld* zone = WorldManager::curZoneWorld();
  if (PawnFactory* factory = zone ? zone->pawnFactory() : nullptr) {
    factory->ReturnPawn(pawn);
  } else {
    // Without a field to return it to, the pawn goes with the stage's use.
    engine::Object::Destroy(pawn->gameObject());
  }
}

void PhotoZone::OnDestroy() {
  auto& pet = PetScreenSeam();
  // The pet screen lets go first, while the stage's instance has not been released yet.
  if (pet.isOpen && pet.isOpen() && pet.dropStage) pet.dropStage();
  engine::AssetCatalogue::ReleaseInstance(gameObject());
  engine::Behaviour::OnDestroy();
}

void MAP_PhotoZone_01::Awake() {
  Arvelin::CoreMap::Awake();
  // The handlers hold a Ref, so an event that arrives after the map is gone does nothing.
  engine::Ref<MAP_PhotoZone_01> self(this);
  _subscriptions.Add(
      EventManager::OnEventAsObservable(eEventType::PET_MAP_OPEN).Subscribe([self](const EventManager::Record&) {
        if (MAP_PhotoZone_01* map = self.Get()) map->OnPetMapOpen();
      }));
  _subscriptions.Add(
      EventManager::OnEventAsObservable(eEventType::PET_MAP_CLOSE).Subscribe([self](const EventManager::Record&) {
        if (MAP_PhotoZone_01* map = self.Get()) map->OnPetMapClose();
      }));
}

void MAP_PhotoZone_01::OnDestroy() {
  _subscriptions.Dispose();
  Arvelin::CoreMap::OnDestroy();
}

void MAP_PhotoZone_01::OnPetMapOpen() {
  // The flag covers the time between the request and its answer: opening the map again meanwhile
  // starts no second stage.
  if (!_photozone && !_isCreatingPhotoZone) {
    _isCreatingPhotoZone = true;
    engine::Ref<MAP_PhotoZone_01> self(this);
    auto made = [self](VORN::PhotoZone* zone) {
      MAP_PhotoZone_01* map = self.Get();
      if (!map) return;
      // Reset even when no stage was made, so the next opening tries again.
      map->_isCreatingPhotoZone = false;
      map->_photozone = zone;
      if (zone) zone->Show();
    };
    // The stage outlives this map's hiding: its making runs on a persistent manager.
    engine::Behaviour* runner = WorldManager::inst();
    if (!runner) runner = this;
    runner->StartRoutine(AssetManager::CreatePhotoZone<VORN::PhotoZone>(std::move(made)));
  }
  // Serves the later openings; on the first one the stage is usually still loading and the
  // callback shows it.
  if (VORN::PhotoZone* zone = _photozone.Get()) zone->Show();
  SetFieldWorldFx(false);
  if (Arvelin::WorldControl* world = Arvelin::BaseWorldManager::curWorld()) {
    world->SetActiveScene();
    world->DisablePostProcessing();
  }
  // Comes after the world's own SetActiveScene, so this map's request is the last one made.
  SetActiveScene();
  ShowAllMaps();
  if (WorldManager* wm = WorldManager::inst())
    if (auto* zone = dynamic_cast<VORN::PhotoZone*>(wm->PhotoZone())) zone->ChangeCameraOtherContents();
}

// Undoes the opening's changes to the field world; the stage itself is neither hidden nor reset
// here.
void MAP_PhotoZone_01::OnPetMapClose() {
  HideAllMaps();
  SetFieldWorldFx(true);
  SetFieldWorldShown(true);
}

}  // namespace VORN
