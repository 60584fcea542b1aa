#include "world/zone/PhotoZone.h"

#include "engine/GameObject.h"
#include "framework/BaseWorldManager.h"
#include "framework/WorldControl.h"
#include "shell/AssetManager.h"
#include "shell/EventManager.h"
#include "world/manager/WorldManager.h"
#include "world/zone/SideMaps.h"

namespace VORN {

void MAP_PhotoZone_01::Awake() {
  Arvelin::CoreMap::Awake();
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
  if (!_photozone && !_isCreatingPhotoZone) {
    _isCreatingPhotoZone = true;
    engine::Ref<MAP_PhotoZone_01> self(this);
    auto made = [self](VORN::PhotoZone* zone) {
      MAP_PhotoZone_01* map = self.Get();
      if (!map) return;
      map->_isCreatingPhotoZone = false;
      map->_photozone = zone;
      if (zone) zone->Show();
    };
    // The stage outlives this map's hiding: its making runs on a persistent manager.
    engine::Behaviour* runner = WorldManager::inst();
    if (!runner) runner = this;
    runner->StartRoutine(AssetManager::CreatePhotoZone<VORN::PhotoZone>(std::move(made)));
  }
  if (VORN::PhotoZone* zone = _photozone.Get()) zone->Show();
  SetFieldWorldFx(false);
  if (Arvelin::WorldControl* world = Arvelin::BaseWorldManager::curWorld()) {
    world->SetActiveScene();
    world->DisablePostProcessing();
  }
  SetActiveScene();
  ShowAllMaps();
  if (WorldManager* wm = WorldManager::inst())
    if (auto* zone = dynamic_cast<VORN::PhotoZone*>(wm->PhotoZone())) zone->ChangeCameraOtherContents();
}

void MAP_PhotoZone_01::OnPetMapClose() {
  HideAllMaps();
  SetFieldWorldFx(true);
  SetFieldWorldShown(true);
}

}  // namespace VORN
