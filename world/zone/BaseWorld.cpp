/*
 * Registers a world under its own type after the base Awake.
 */
#include "world/zone/BaseWorld.h"

#include "framework/BaseWorldManager.h"

namespace VORN {

void BaseWorld::Awake() {
  Arvelin::WorldControl::Awake();
  Arvelin::BaseWorldManager::AddWorld(&GetType(), this);
}

}  // namespace VORN
