// The side maps: the dress room loads once and is set up at each open, an
// open under way blocks the other map's open, a map that never loads ends
// its open (logged) so later opens work, and a hero without a semi-draw
// offer or a close before any open does nothing.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/camera/VirtualCamera.h"
#include "shell/EventManager.h"
#include "tables/TableManager.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cShopBasicTable.h"
#include "tests/world/WorldTestSupport.h"
#include "tests/world/fakes/SideMapWindows.h"
#include "world/manager/WorldManager.h"
#include "world/worlds/BarrackHallScoutMap.h"
#include "world/zone/SideMaps.h"

namespace {

class SideMaps : public worldtest::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    engine::AssetCatalogue::RegisterText("world/MAP_DressRoom_01", R"({"version": 1, "objects": [
        {"name": "MAP_DressRoom_01", "components": [{"type": "MAP_DressRoom_01"}]}]})");
    engine::SceneContent::Register("MAP_DressRoom_01", "world/MAP_DressRoom_01");
    Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
    Rows(VORN::TableManager::characterBasicTable(),
         R"([{"CHARACTER_INDEX": 1001, "CHARACTER_CODE": "Nix"}, {"CHARACTER_INDEX": 1002, "CHARACTER_CODE": "Rakib"}])");
    Rows(VORN::TableManager::shopBasicTable(),
         R"([{"SHOP_INDEX": 1, "PRODUCT_INDEX": 1, "ITEM_INDEX": 1001, "SHOP_TYPE": "CASH"}, {"SHOP_INDEX": 2, "PRODUCT_INDEX": 2, "ITEM_INDEX": 1001, "SHOP_TYPE": "SEMI_GACHA"}])");
    wm = VORN::WorldManager::inst();
    ASSERT_NE(wm, nullptr);
    wm->SetSideMapLoadSeconds(0.25f);
    VORN::GameServices services;
    services.windows = sideWindows;
    VORN::GameServices::Set(services);
  }
  VORN::WorldManager* wm = nullptr;
  std::shared_ptr<worldtest::SideMapWindows> sideWindows = std::make_shared<worldtest::SideMapWindows>();
};

TEST_F(SideMaps, TheDressRoomLoadsOnceAndWhileItOpensTheScoutingRoomDoesNot) {
  int actions = 0;
  wm->OpenDressRoomWorld(1002, 31002, [&actions] { ++actions; });
  EXPECT_TRUE(wm->IsLoadingSideMap());
  wm->OpenScoutWorld(1001, nullptr);  // blocked while the dress room opens
  ASSERT_TRUE(TickUntil([this] { return !wm->IsLoadingSideMap(); }, 120));
  VORN::MAP_DressRoom_01* room = wm->DressRoom();
  ASSERT_NE(room, nullptr);
  EXPECT_EQ(wm->ScoutBarrack(), nullptr);
  EXPECT_EQ(room->CurCostumeIdx(), 31002);
  // No field, no pool: the stage stays empty and the window still opens.
  ASSERT_TRUE(TickUntil([&actions] { return actions > 0; }, 10));
  EXPECT_EQ(actions, 1) << "the window's completion runs the open's action";
  EXPECT_EQ(room->CurChar(), nullptr);
  EXPECT_TRUE(room->IsShown());
  wm->CloseDressRoom(true, true);
  EXPECT_FALSE(room->IsShown());
  EXPECT_TRUE(room->LastCloseUI());
  // Again: no load, the same map, set up anew.
  wm->OpenDressRoomWorld(1001, 31001, nullptr);
  ASSERT_TRUE(TickUntil([this] { return !wm->IsLoadingSideMap(); }, 5));
  EXPECT_EQ(wm->DressRoom(), room);
  EXPECT_EQ(room->SetupCount(), 2);
  EXPECT_EQ(room->CurCostumeIdx(), 31001);
}

// A side map comes with its part scenery, as every map opens: the dress
// room's and the scouting room's part maps up to the first that is missing,
// each opened by its screen's call.
TEST_F(SideMaps, EachSideMapLoadsWithItsPartMaps) {
  engine::AssetCatalogue::RegisterText("world/MAP_BarrackHall_02", R"({"version": 1, "objects": [
      {"name": "MAP_BarrackHall_02", "components": [{"type": "MAP_BarrackHall_02"}]}]})");
  engine::SceneContent::Register("MAP_BarrackHall_02", "world/MAP_BarrackHall_02");
  for (const char* part : {"MAP_DressRoom_01_PART_01", "MAP_DressRoom_01_PART_02", "MAP_BarrackHall_02_PART_01",
                           "MAP_BarrackHall_02_PART_02"}) {
    engine::AssetCatalogue::RegisterText(std::string("world/") + part, std::string(R"({"version": 1, "objects": [
        {"name": ")") + part + R"(", "components": [{"type": "PartMap"}]}]})");
    engine::SceneContent::Register(part, std::string("world/") + part);
  }
  Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
  const struct {
    const char* what;
    void (*open)(VORN::WorldManager*);
    Arvelin::CoreMap* (*room)(VORN::WorldManager*);
    const char* firstPart;
  } cases[] = {
      {"the hero details' dress button", [](VORN::WorldManager* w) { w->OpenDressRoomWorld(1002, 31002, nullptr); },
       [](VORN::WorldManager* w) -> Arvelin::CoreMap* { return w->DressRoom(); }, "MAP_DressRoom_01_PART_01"},
      {"the scouting panel", [](VORN::WorldManager* w) { w->OpenScoutWorld(1001, nullptr); },
       [](VORN::WorldManager* w) -> Arvelin::CoreMap* { return w->ScoutBarrack(); }, "MAP_BarrackHall_02_PART_01"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.open(wm);
    ASSERT_TRUE(TickUntil([this] { return !wm->IsLoadingSideMap(); }, 120));
    Arvelin::CoreMap* room = c.room(wm);
    ASSERT_NE(room, nullptr);
    ASSERT_NE(room->GetPartMap(1), nullptr);
    EXPECT_EQ(room->GetPartMap(1)->gameObject()->name(), c.firstPart);
    ASSERT_NE(room->GetPartMap(2), nullptr);
    EXPECT_EQ(room->GetPartMap(3), nullptr);
  }
  EXPECT_EQ(wm->DressRoom()->CurCostumeIdx(), 31002) << "set up once its parts are in";
}

TEST_F(SideMaps, AScoutingRoomThatNeverLoadsEndsItsOpenAndLaterOpensWork) {
  wm->CloseScoutRoom(true, true);  // never opened: nothing
  wm->OpenScoutWorld(1002, nullptr);  // no semi-draw offer
  EXPECT_FALSE(wm->IsLoadingSideMap());
  wm->OpenScoutWorld(1001, nullptr);  // the offer is there, the scene is not
  EXPECT_TRUE(wm->IsLoadingSideMap());
  ASSERT_TRUE(TickUntil([this] { return !wm->IsLoadingSideMap(); }, 120));
  EXPECT_EQ(wm->ScoutBarrack(), nullptr);
  wm->OpenDressRoomWorld(1002, 0, nullptr);
  ASSERT_TRUE(TickUntil([this] { return wm->DressRoom() != nullptr; }, 120));
}

// Each open blocks the other only while it loads: once the scouting room
// stands, the dress room opens, and while the scouting room loads it does not.
TEST_F(SideMaps, AnOpenBlocksTheOtherOnlyWhileItLoads) {
  engine::AssetCatalogue::RegisterText("world/MAP_BarrackHall_02", R"({"version": 1, "objects": [
      {"name": "MAP_BarrackHall_02", "components": [{"type": "MAP_BarrackHall_02"}]}]})");
  engine::SceneContent::Register("MAP_BarrackHall_02", "world/MAP_BarrackHall_02");
  Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
  wm->OpenScoutWorld(1001, nullptr);
  ASSERT_TRUE(wm->IsLoadingSideMap());
  wm->OpenDressRoomWorld(1002, 0, nullptr);  // blocked while the scouting room loads
  ASSERT_TRUE(TickUntil([this] { return !wm->IsLoadingSideMap(); }, 120));
  ASSERT_NE(wm->ScoutBarrack(), nullptr);
  EXPECT_EQ(wm->DressRoom(), nullptr);
  EXPECT_EQ(wm->ScoutBarrack()->SetupCount(), 1);
  wm->OpenDressRoomWorld(1002, 0, nullptr);  // the scouting room stands: no longer blocked
  EXPECT_TRUE(wm->IsLoadingSideMap());
  ASSERT_TRUE(TickUntil([this] { return wm->DressRoom() != nullptr && !wm->IsLoadingSideMap(); }, 120));
  EXPECT_EQ(wm->DressRoom()->SetupCount(), 1);
  wm->OpenScoutWorld(1001, nullptr);  // loaded once: set up again without a load
  ASSERT_TRUE(TickUntil([this] { return !wm->IsLoadingSideMap(); }, 5));
  EXPECT_EQ(wm->ScoutBarrack()->SetupCount(), 2);
}

// The scouting room's four cameras: each switch puts one at the map's
// priority and the rest at 0; a set-up without an offer shows the hero's
// view; the camera reset event and closing switch all four off.
TEST_F(SideMaps, TheScoutingRoomSwitchesItsFourCameras) {
  engine::AssetCatalogue::RegisterText("world/MAP_BarrackHall_02", R"({"version": 1, "objects": [
      {"name": "MAP_BarrackHall_02", "components": [{"type": "MAP_BarrackHall_02"}], "children": [
        {"name": "CharacterCamera", "components": [{"type": "VirtualCamera"}]},
        {"name": "FadeCamera", "components": [{"type": "VirtualCamera"}]},
        {"name": "PersuadeCamera", "components": [{"type": "VirtualCamera"}]},
        {"name": "PersuadeZoomIn", "components": [{"type": "VirtualCamera"}]}]}]})");
  engine::SceneContent::Register("MAP_BarrackHall_02", "world/MAP_BarrackHall_02");
  Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
  wm->OpenScoutWorld(1001, nullptr);
  ASSERT_TRUE(TickUntil([this] { return !wm->IsLoadingSideMap(); }, 120));
  VORN::MAP_BarrackHall_02* map = wm->ScoutBarrack();
  ASSERT_NE(map, nullptr);
  ASSERT_NE(map->CharacterCamera(), nullptr);
  ASSERT_NE(map->FadeCamera(), nullptr);
  ASSERT_NE(map->PersuadeCamera(), nullptr);
  ASSERT_NE(map->PersuadeZoomIn(), nullptr);
  const auto priorities = [map] {
    return std::vector<int>{map->CharacterCamera()->priority(), map->FadeCamera()->priority(),
                            map->PersuadeCamera()->priority(), map->PersuadeZoomIn()->priority()};
  };
  map->Setup(1001, nullptr, nullptr);
  EXPECT_EQ(priorities(), (std::vector<int>{11, 0, 0, 0})) << "no offer: the hero's view";
  using Switch = void (VORN::MAP_BarrackHall_02::*)();
  const std::pair<Switch, std::vector<int>> switches[] = {
      {&VORN::MAP_BarrackHall_02::ChangeFadeCamera, {0, 11, 0, 0}},
      {&VORN::MAP_BarrackHall_02::ChangePersuadeCamera, {0, 0, 11, 0}},
      {&VORN::MAP_BarrackHall_02::ChangeZoomInCamera, {0, 0, 0, 11}},
      {&VORN::MAP_BarrackHall_02::ChangeCharacterCamera, {11, 0, 0, 0}},
      {&VORN::MAP_BarrackHall_02::QuitGachaCamera, {0, 0, 0, 0}}};
  for (const auto& [change, expected] : switches) {
    (map->*change)();
    EXPECT_EQ(priorities(), expected);
  }
  map->ChangePersuadeCamera();
  VORN::EventManager* bus = VORN::EventManager::inst();
  ASSERT_NE(bus, nullptr);
  bus->OnCallEvent(VORN::eEventType::COMMON_CAMERA_INIT);
  EXPECT_EQ(priorities(), (std::vector<int>{0, 0, 0, 0})) << "the camera reset event";
  map->ChangeZoomInCamera();
  wm->CloseScoutRoom(false, false);
  EXPECT_FALSE(map->IsShown());
  EXPECT_EQ(priorities(), (std::vector<int>{0, 0, 0, 0})) << "closing";
}

}  // namespace
