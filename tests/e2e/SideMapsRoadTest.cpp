// The dress room in the booted client on the field: opened through the
// world manager from the client's own scene, it shows the leader's hero
// built from the content by the field's pool, and closing gives the hero
// back to that pool and the field its effects.
#include <unistd.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "framework/WorldControl.h"
#include "pawns/factory/PawnFactory.h"
#include "pawns/kinds/PlayerPawn.h"
#include "pawns/model/PawnModel.h"
#include "shell/GameServices.h"
#include "state/DataManager.h"
#include "tests/e2e/RoadPlay.h"
#include "world/manager/WorldManager.h"
#include "world/zone/SideMaps.h"
#include "world/zone/ZoneWorld.h"

namespace {

namespace fs = std::filesystem;

// The script's callback is polled with the virtual time and steps through phases: wait for a
// settled field and open the room, inspect the shown hero and close, then check the pool on a
// later call. Results land in locals captured by reference and are asserted once the run is over.
TEST(e2e_field, TheDressRoomShowsTheLeadersHeroFromTheFieldsPoolAndGivesItBack) {
  // The process id keeps concurrent runs apart; clearing first drops leftovers from an earlier
  // process with the same id.
  const fs::path dir = fs::temp_directory_path() / ("vorn-e2e-dress-room-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  int phase = 0;
  int64_t hero = 0, costume = 0;
  bool modelled = false, onStage = false, pooled = false, fieldBack = false;
  double openedAt = 0;
  vorn::e2e::Script script;
  script.then = [&](double now) {
    VORN::ZoneWorld* zone = VORN::WorldManager::curZoneWorld();
    VORN::WorldManager* wm = VORN::WorldManager::inst();
    if (!zone || !wm) return false;
    if (phase == 0) {
      auto* leader = dynamic_cast<VORN::PlayerPawn*>(zone->GetLeaderPawn());
      if (!leader || !leader->PawnData() || wm->IsMoving() || Arvelin::WorldControl::isLoadingWorld ||
          VORN::GameServices::Windows().Exists(VORN::WorldManager::kLoadingWindow))
        return false;
      hero = leader->TableIndex();
      costume = leader->PawnData()->ClothesCostumeIndex();
      wm->OpenDressRoomWorld(hero, costume, nullptr);
      openedAt = now;
      phase = 1;
      return false;
    }
    VORN::MAP_DressRoom_01* room = wm->DressRoom();
    if (phase == 1) {
      // Giving up also ends the script, but with phase still 1, so the assertion on phase 2 fails:
      // opened at 12, it stops after 32.
      if (now > openedAt + 20) return true;
      if (!room || !room->CreateChar()) return false;
      VORN::PlayerPawn* shown = room->CurChar();
      // The leader has the same table index, so the pointer comparison proves the room shows a
      // separate pawn.
      onStage = shown && shown->transform()->parent() == room->CharParent() && room->CurCharIdx() == hero &&
                shown != zone->GetLeaderPawn();
      modelled = shown && shown->Model();
      // Both flags are read before this call, while the room still holds the pawn.
      wm->CloseDressRoom(true, true);
      phase = 2;
      return false;
    }
    // A worn costume takes precedence as pool key: costume 11001 on hero 1001 gives 11001, costume
    // 0 gives 1001.
    const int64_t key = costume >= 1 ? costume : hero;
    pooled = zone->pawnFactory() && zone->pawnFactory()->PooledPawnCount(key) >= 1;
    fieldBack = room && !room->IsShown() && zone->GetLeaderPawn();
    return true;
  };
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(vorn::test::Scenario::Named("field-portal"), {true, nullptr}, dir,
                                                     VORN_CLIENT_CONTENT, 200, 0, script);
  // Removed before the assertions, because a failing ASSERT_TRUE returns from the test at once.
  fs::remove_all(dir);
  ASSERT_TRUE(run.failure.empty() && phase == 2) << run.failure << "\nphase " << phase << "\n" << run.log;
  EXPECT_TRUE(onStage) << "hero " << hero << " costume " << costume << "\n" << run.log;
  EXPECT_TRUE(modelled) << "the content's model of the hero";
  EXPECT_TRUE(pooled) << "back in the field's pool";
  EXPECT_TRUE(fieldBack);
}

}  // namespace
