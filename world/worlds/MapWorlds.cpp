/*
 * Declares the plain map world classes and enters them, the special worlds and their scene
 * components in the class table. MapWorlds.inc is included twice under different definitions of
 * VORN_MAP_WORLD, first to define a class for each row and then to register it, so the two lists
 * cannot drift apart.
 */
#include "world/worlds/MapWorlds.h"

#include "world/manager/WorldClasses.h"
#include "world/worlds/ArenaBattleWorld.h"
#include "world/worlds/BarrackHallWorld.h"
#include "world/worlds/BossZoneWorld.h"
#include "world/worlds/ChallengeWorld.h"
#include "world/worlds/GuildBattleWorld.h"
#include "world/worlds/GvgOuttroCameras.h"
#include "world/zone/ZoneWorld.h"

namespace VORN {

namespace {

// Must be undefined after the include, because the registration below redefines it with another
// body.
#define VORN_MAP_WORLD(Name, Base)        \
  class Name final : public Base {        \
    VORN_ENGINE_TYPE(Name, Base)          \
  };
#include "world/worlds/MapWorlds.inc"
#undef VORN_MAP_WORLD

}  // namespace

void RegisterMapWorldClasses() {
  WorldClasses::Register<WORLD_ArenaBattle_01>();
  WorldClasses::Register<WORLD_BarrackHall_01>();
  RegisterGuildBattleSceneTypes();  // with their scene values, before the plain registrations
  WorldClasses::Register<WORLD_GuildBattle_01>();
  WorldClasses::RegisterComponent<GvgOuttro_CameraRotater>();
  WorldClasses::RegisterComponent<GvgOuttro_CameraTraslater>();
  WorldClasses::RegisterComponent<GuildBattleNexusDirector>();
  WorldClasses::RegisterComponent<GuildBattleTowerDirector>();
  RegisterBossWorldClasses();
#define VORN_MAP_WORLD(Name, Base) WorldClasses::Register<Name>();
#include "world/worlds/MapWorlds.inc"
#undef VORN_MAP_WORLD
}

}  // namespace VORN
