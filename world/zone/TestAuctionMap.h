#pragma once
// The test map the auction request panel of developer builds works in: its
// scene is the active one while the panel is open.
#if VORN_DEVELOPER_BUILD
#include <functional>

#include "engine/Routine.h"
#include "framework/MapControl.h"

namespace VORN::Tool {

class MAP_TestAuction final : public Arvelin::CoreMap {
  VORN_ENGINE_TYPE(MAP_TestAuction, Arvelin::CoreMap)

 public:
  // The registered map, loaded and registered with the world manager on
  // first use (one use at a time); none when its scene does not load.
  static engine::Routine Ensure(std::function<void(MAP_TestAuction*)> done);

  void OpenAuctionScene();
  // Gives the active scene back to the current world.
  void CloseAuctionScene();
};

}  // namespace VORN::Tool
#endif
