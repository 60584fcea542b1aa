/*
 * Switches the field world's effects, post-processing and scene object on and off for maps shown
 * beside it. ShowOverField and CloseMap are a pair: one hides the world's object, the other brings
 * it back on request.
 */
#include "world/zone/SideMaps.h"

#include "engine/GameObject.h"
#include "engine/camera/VirtualCamera.h"
#include "framework/BaseWorldManager.h"
#include "framework/WorldControl.h"
#include "shell/EventManager.h"
#include "tables/gen/cShopBasicTable.h"

namespace VORN {

namespace {
void SetMainWorldActive(bool active) {
  if (Arvelin::WorldControl* world = Arvelin::BaseWorldManager::curWorld()) world->gameObject()->SetActive(active);
}
}  // namespace

// Does nothing if the world, its core map, part map 1 or the "FX" child is missing.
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
  // Hiding only turns post-processing off; the active scene stays as it was.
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
  // Runs last, when the map is already shown and the world hidden.
  if (action) action();
}

void SideMapBase::CloseMap(bool activeMainWorld, bool closeUI) {
  // Only remembered here for LastCloseUI; no window is closed.
  _lastCloseUI = closeUI;
  gameObject()->SetActive(false);
  if (activeMainWorld) SetMainWorldActive(true);
}

}  // namespace VORN
