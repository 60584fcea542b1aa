/*
 * Loads the developer auction test map when it is first needed, hands out the registered one after
 * that, and switches the active scene between it and the current world.
 */
#include "world/zone/TestAuctionMap.h"

#if VORN_DEVELOPER_BUILD
#include <string>
#include <utility>

#include "framework/BaseWorldManager.h"
#include "framework/MyDebug.h"
#include "world/manager/WorldManager.h"

namespace VORN::Tool {

engine::Routine MAP_TestAuction::Ensure(std::function<void(MAP_TestAuction*)> done) {
  if (auto* held = Arvelin::BaseWorldManager::GetCoreMap<MAP_TestAuction>()) {
    if (done) done(held);
    co_return;
  }
  engine::Ref<MAP_TestAuction> loaded;
  // The callback writes into a local of this coroutine, which stays alive because the load is
  // awaited here.
  co_await WorldManager::LoadCoreMapSceneAsync(StaticType().name, [&loaded](Arvelin::CoreMap* map) {
    loaded = dynamic_cast<MAP_TestAuction*>(map);
  });
  if (loaded) Arvelin::BaseWorldManager::SetCoreMap<MAP_TestAuction>(loaded.Get());
  else MyDebug::LogError(std::string("MAP_TestAuction : the test map ") + StaticType().name + " did not load");
  // A failed load still calls back, with null.
  if (done) done(loaded.Get());
}

void MAP_TestAuction::OpenAuctionScene() { SetActiveScene(); }

void MAP_TestAuction::CloseAuctionScene() {
  if (Arvelin::WorldControl* world = Arvelin::BaseWorldManager::curWorld()) world->SetActiveScene();
}

}  // namespace VORN::Tool
#endif
