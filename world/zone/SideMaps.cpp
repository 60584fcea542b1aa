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

void MAP_DressRoom_01::Setup(int64_t characterIndex, int64_t costumeIndex, std::function<void()> action) {
  _curCharIdx = characterIndex;
  _curCostumeIdx = costumeIndex;
  ++_setups;
  ShowOverField(std::move(action));
}

}  // namespace VORN
