// The zone map and the world map on the screen bed: opened from the field's
// minimap and menus through the boot's templates, pictures arriving through
// the asset catalogue, taps through the real pointer path on another map's
// picture and on the navigation mesh of the player's map, auto-move and the
// warp through the real world manager.
#include <algorithm>
#include <fstream>
#include <iterator>

#include "engine/Navigation.h"
#include "engine/input/InputScript.h"
#include "engine/NavMeshData.h"
#include "messages/c2s/Quest_records.h"
#include "state/models/cQuestDatas.h"
#include "state/models/cZoneMapData.h"
#include "tables/gen/cNPCSpawnTable.h"
#include "tables/gen/cQuestAcquireTable.h"
#include "tables/gen/cGadgetBasicTable.h"
#include "tables/gen/cGadgetSpawnTable.h"
#include "tables/gen/cQuestBasicTable.h"
#include "tables/gen/cQuestPlayGatherTable.h"
#include "tables/gen/cQuestPlayTalkTable.h"
#include "tables/gen/cQuestRewardTable.h"
#include "tables/gen/cQuestTextTable.h"
#include "tests/ui/screens/support/ScreenBed.h"
#include "ui/framework/UIPopup_CommonDialogs.h"
#include "ui/hud/minimap/UIEntry_RunMainSubMenuMinimap.h"
#include "ui/screens/map/UIPanel_WorldMap.h"
#include "ui/screens/map/UIPanel_ZoneMap.h"
#include "world/manager/WorldManager.h"

namespace {

using namespace VORN;

constexpr int64_t kZmField = 10;   // the player's map: 1000 x 1000 world units on a 512 picture
constexpr int64_t kZmOther = 20;   // another field with two waypoints
constexpr int64_t kZmDungeon = 40;

std::vector<uint8_t> ZoneMapBakedMesh(const std::string& scene) {
  std::ifstream in(std::string(VORN_NAV_FIXTURES_DIR) + "/" + scene + ".navtiles", std::ios::binary);
  EXPECT_TRUE(in) << "missing baked scene " << scene;
  return {std::istreambuf_iterator<char>(in), {}};
}

// A navigation picture: black (walkable) where `walk` says so.
template <class F>
std::unique_ptr<engine::Texture2D> NavPicture(F walk) {
  std::vector<uint8_t> rgba(256 * 256 * 4, 255);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x)
      if (walk(x, y)) {
        const size_t at = (static_cast<size_t>(y) * 256 + static_cast<size_t>(x)) * 4;
        rgba[at] = rgba[at + 1] = rgba[at + 2] = 0;
      }
  return std::make_unique<engine::Texture2D>("nav", 256, 256, std::move(rgba));
}

void RegisterPicture(const std::string& name, bool withTexture) {
  engine::AssetCatalogue::RegisterAsset(name, [name, withTexture] {
    auto sprite = std::make_unique<engine::Sprite>(name, "", engine::Vector2(512, 512));
    // Walkable only in a column at texel x = 200.
    if (withTexture) sprite->SetTexture(NavPicture([](int x, int) { return x == 200; }));
    return sprite;
  });
}

class screens_zone_map : public screentest::ScreenBed {
 protected:
  std::string Pack() const override { return "map"; }
  void SetUp() override {
    ScreenBed::SetUp();
    engine::GameObject* main = engine::GameObject::Create("WORLD_MAIN");
    wm = main->AddComponent<WorldManager>();
    for (const char* map : {"SPR_ZoneMap_10", "SPR_ZoneMap_20"}) {
      RegisterPicture(map, false);
      RegisterPicture(std::string(map) + "_NavMesh", true);
    }
    Atlas("UIAtlas_Content_MapMark", {"SPR_WorldIcon_Field"});
    EnterField(kZmField);
  }
  void TearDown() override {
    engine::NavMesh::ResetHooks();
    ScreenBed::TearDown();
  }

  UIPanel_ZoneMap* OpenMap(int64_t map, int frames = 6) {
    auto* panel = Open<UIPanel_ZoneMap>(engine::AnyList{engine::Any(map)}, frames);
    EXPECT_NE(panel, nullptr);
    return panel;
  }
  // A tap on the navigation picture at a local point, handed to the
  // picker's click handler at its screen position (the template has no
  // layout, so other widgets cover parts of the picture).
  static void TapPicture(UIPanel_ZoneMap* panel, const engine::Vector2& local) {
    engine::GameObject* nav = panel->_imgZoneMapNavMesh->gameObject();
    engine::PointerEventData e;
    e.position = engine::UITestDriver::ScreenCenter(nav) + local;
    panel->ZoneMapBG()->OnPointerClick(e);
    Tick();
  }
  // The template has no layout: its buttons are pressed directly.
  static void Press(engine::Component* widget) {
    ASSERT_NE(widget, nullptr);
    Advance(kClickGap);
    engine::UITestDriver::Press(widget->gameObject());
    Tick();
  }
  size_t InUse(UIPanel_ZoneMap* panel, WorldEntry_PLACE kind) {
    return panel->_worldIconFactory->Pool().InUseCount(kind);
  }

  WorldManager* wm = nullptr;
};

TEST_F(screens_zone_map, TheMinimapOpensTheZoneMapOnTheCurrentMapSetUpBeforeItsFirstOpen) {
  // The field's minimap tab shows the minimap.
  auto* run = UIManager::GetWindow<UIPanel_RunMain>();
  ASSERT_NE(run->_tglSubMenuMinimap.Get(), nullptr);
  run->_tglSubMenuMinimap->SetIsOn(false);
  run->_tglSubMenuMinimap->SetIsOn(true);
  Tick(2);
  auto* minimap = run->UIMainMinimap();
  ASSERT_TRUE(Shown(minimap));
  Press(minimap->_ZoneMapButton.Get());
  Tick(6);
  auto* panel = UIManager::GetWindow<UIPanel_ZoneMap>();
  ASSERT_NE(panel, nullptr) << "the minimap opens the real zone map class";
  EXPECT_TRUE(IsOpen<UIPanel_ZoneMap>());
  EXPECT_EQ(panel->InsertMapIndex(), kZmField);
  // The one-time set-up ran before that first opening took its list kind.
  EXPECT_EQ(panel->SetupScrollType(), eSetupScrollType::SECTOR_SCROLL);
  EXPECT_EQ(Text(panel->_txtZoneNameTitle.Get()), "UI_REGION_MAP_TITLE");
  EXPECT_EQ(Text(panel->_txtZoneName.Get()), "MAP_TITLE_10");
  EXPECT_TRUE(panel->IsLoadTotallyComplete());
  EXPECT_TRUE(Shown(panel->_imgZoneMap.Get()));
  EXPECT_EQ(panel->_imgZoneMapNavMesh->spriteName(), "SPR_ZoneMap_10_NavMesh");
  EXPECT_FLOAT_EQ(panel->Scale().x, 512.0f / 1000.0f);
  EXPECT_TRUE(Shown(panel->_btnWorldMap.Get()));
}

TEST_F(screens_zone_map, ATapOnAnotherMapSnapsToWalkableGroundAndTheSamePointNotifiesOnce) {
  UIPanel_ZoneMap* panel = OpenMap(kZmOther);
  ASSERT_TRUE(panel->IsLoadTotallyComplete());
  EXPECT_FALSE(panel->BtnAutoMove()->interactable());
  screentest::EventSpy<cEventBase> ground(eEventType::ZONEMAP_MAPGROUND_CLICK);
  // Texel (196, 128) is 4 left of the walkable column: ring 4 meets it at (200, 128).
  TapPicture(panel, {196.0f * 2.0f - 256.0f, 0.0f});
  const engine::Vector2 snapped(200.0f * 2.0f - 256.0f, 0.0f);
  EXPECT_EQ(panel->WayPointsDistanceCalculPos(), snapped);
  EXPECT_TRUE(Shown(panel->ImgPointerPos()));
  const engine::Vector3 world = panel->ChangeWorldPosition(snapped);
  EXPECT_FLOAT_EQ(panel->AutoMoveTargetPos().x, world.x);
  EXPECT_FLOAT_EQ(panel->AutoMoveTargetPos().z, world.z);
  EXPECT_TRUE(panel->BtnAutoMove()->interactable());
  EXPECT_TRUE(panel->BtnWarp()->interactable()) << "the map has waypoints";
  ASSERT_EQ(ground.seen.size(), 1u);
  // Another tap that snaps to the same texel changes nothing.
  TapPicture(panel, {197.0f * 2.0f - 256.0f, 0.0f});
  EXPECT_EQ(ground.seen.size(), 1u);
  // Nothing walkable within 50 texels: no point.
  TapPicture(panel, {20.0f * 2.0f - 256.0f, 0.0f});
  EXPECT_EQ(ground.seen.size(), 1u);
  EXPECT_EQ(panel->WayPointsDistanceCalculPos(), snapped);
}

TEST_F(screens_zone_map, AutoMoveHandsTheChosenPointToTheWorldManagerAndGoesHome) {
  // A shop chosen on the player's map: the world manager walks there with
  // the shop's movement kind and stop distance.
  UIPanel_ZoneMap* panel = OpenMap(kZmField);
  PortalInfo shop;
  shop.OrderValue = WorldEntry_PLACE::ICON_CONSUME;
  shop.ObjectIndex = 77;
  shop.Pos = {30.0f, 0.0f, -20.0f};
  panel->SelectPortal(shop, true);
  Press(panel->BtnAutoMove());
  EXPECT_FALSE(IsOpen<UIPanel_ZoneMap>()) << "auto-move closes back to the field";
  EXPECT_EQ(wm->IsAutoMoveTrigger(), WorldManager::AUTO_MOVE_TYPE::Shop);
  EXPECT_FLOAT_EQ(wm->TargetDistance(), 1.0f);
  // A tapped point on another map asks for a route there; with no portal
  // between the maps the world manager says so.
  panel = OpenMap(kZmOther);
  TapPicture(panel, {200.0f * 2.0f - 256.0f, 100.0f});
  ASSERT_NE(panel->AutoMoveTargetPos(), engine::Vector3::zero());
  Press(panel->BtnAutoMove());
  EXPECT_EQ(Strip(), "ERRMSG_QUEST_AUTO_MOVE_NOT_PATH");
}

TEST_F(screens_zone_map, TheWarpAsksForTheNearestWaypointsPrice) {
  UIPanel_ZoneMap* panel = OpenMap(kZmOther);
  ASSERT_EQ(panel->WarpObjectList().size(), 2u);
  // Waypoint 502 stands at world (150, 100): near the top right of the column.
  TapPicture(panel, {200.0f * 2.0f - 256.0f, 90.0f});
  Press(panel->BtnWarp());
  auto* cost = UIManager::GetWindow<UIPopup_Common_Cost>();
  ASSERT_NE(cost, nullptr);
  EXPECT_TRUE(IsOpen<UIPopup_Common_Cost>());
  EXPECT_NE(Text(cost->_txtContents.Get()).find("WAYPOINT_502"), std::string::npos) << Text(cost->_txtContents.Get());
  EXPECT_TRUE(wm->WarpAutoMove());
  EXPECT_TRUE(IsOpen<UIPanel_ZoneMap>()) << "the map closes only once the move is confirmed";
}

TEST_F(screens_zone_map, ADungeonRefusesTheWarpAndHidesTheWorldMap) {
  UIPanel_ZoneMap* panel = OpenMap(kZmDungeon);
  EXPECT_FALSE(Shown(panel->_btnWorldMap.Get()));
  EXPECT_FALSE(Shown(panel->_btnFieldBoss.Get()));
  panel->BtnWarp()->SetInteractable(true);
  Press(panel->BtnWarp());
  EXPECT_EQ(Strip(), "ERRMSG_DUNGEON_PLAY_NOT_FUNCTION");
}

TEST_F(screens_zone_map, ReopeningTheStoredMapKeepsItsFixedIcons) {
  UIPanel_ZoneMap* panel = OpenMap(kZmOther);
  ASSERT_EQ(InUse(panel, WorldEntry_PLACE::ICON_WAYPOINT), 2u);
  const size_t placed = panel->UsingIconObjectList().size();
  UIManager::CloseWindow<UIPanel_ZoneMap>(false);
  Tick(2);
  panel = OpenMap(kZmOther);
  EXPECT_EQ(InUse(panel, WorldEntry_PLACE::ICON_WAYPOINT), 2u) << "no duplicates";
  EXPECT_EQ(panel->UsingIconObjectList().size(), placed);
  EXPECT_TRUE(panel->IsLoadTotallyComplete());
  // Another map gives them back.
  panel = OpenMap(kZmField);
  EXPECT_EQ(InUse(panel, WorldEntry_PLACE::ICON_WAYPOINT), 0u);
  EXPECT_EQ(panel->WarpObjectList().size(), 0u);
}

TEST_F(screens_zone_map, TheMapsMainQuestsGetAnEntryAndAnIconAtTheirStartOncePerOpening) {
  // Two main quests and a side quest start on map 20, acceptable by the quest
  // book's tables; a main quest in progress talks twice on map 20.
  hudtest::SeedTable(TableManager::questBasicTable(), R"([
    {"QUEST_INDEX":101,"QUEST_TYPE":"MAIN","START_TYPE":"NPC","START_INDEX":500,"COMPLETE_INDEX":500,
     "PLAY_TYPE_01":"TALK","START_MOVE_INDEX":900,"START_MAP_INDEX":20,"QUEST_TITLE":"QUEST_101"},
    {"QUEST_INDEX":102,"QUEST_TYPE":"MAIN","START_TYPE":"NPC","START_INDEX":500,"COMPLETE_INDEX":500,
     "PLAY_TYPE_01":"TALK","START_MOVE_INDEX":901,"START_MAP_INDEX":20,"QUEST_TITLE":"QUEST_102"},
    {"QUEST_INDEX":201,"QUEST_TYPE":"SUB","START_TYPE":"NPC","START_INDEX":500,"COMPLETE_INDEX":500,
     "PLAY_TYPE_01":"TALK","START_MOVE_INDEX":900,"START_MAP_INDEX":20,"QUEST_TITLE":"QUEST_201"},
    {"QUEST_INDEX":103,"QUEST_TYPE":"MAIN","START_TYPE":"NPC","START_INDEX":500,"COMPLETE_INDEX":500,
     "PLAY_TYPE_01":"TALK","QUEST_PLAY_INDEX_01":9001,"PLAY_TYPE_02":"TALK","QUEST_PLAY_INDEX_02":9002,
     "PLAY_TYPE_03":"TALK","QUEST_PLAY_INDEX_03":9003,"START_MAP_INDEX":10,"QUEST_TITLE":"QUEST_103"}])");
  const std::string each = R"([{"QUEST_INDEX":101},{"QUEST_INDEX":102},{"QUEST_INDEX":201},{"QUEST_INDEX":103}])";
  hudtest::SeedTable(TableManager::questAcquireTable(), each);
  hudtest::SeedTable(TableManager::questTextTable(), each);
  hudtest::SeedTable(TableManager::questRewardTable(), each);
  hudtest::SeedTable(TableManager::npcSpawnTable(), R"([{"NPC_SPAWN_INDEX":900,"MAP_INDEX":20,"POS_X":100,"POS_Z":200},
    {"NPC_SPAWN_INDEX":901,"MAP_INDEX":20,"POS_X":300,"POS_Z":50},
    {"NPC_SPAWN_INDEX":902,"MAP_INDEX":20,"POS_X":50,"POS_Z":60},
    {"NPC_SPAWN_INDEX":903,"MAP_INDEX":10,"POS_X":50,"POS_Z":60}])");
  // Quest 103's talks: two on map 20, one on the player's map.
  hudtest::SeedTable(TableManager::questPlayTalkTable(), R"([
    {"TALK_GROUP_INDEX":9001,"TALK_STEP":1,"NPC_INDEX":30,"MOVE_SPAWN_INDEX":902},
    {"TALK_GROUP_INDEX":9002,"TALK_STEP":1,"NPC_INDEX":30,"MOVE_SPAWN_INDEX":903},
    {"TALK_GROUP_INDEX":9003,"TALK_STEP":1,"NPC_INDEX":30,"MOVE_SPAWN_INDEX":902}])");
  dm->QuestDatas().InitializeQuestDatas();
  // The server says 103 is being played.
  NetPacket::C2S::sNetRecv_NtfyQuestPlayListT playing;
  auto play = std::make_shared<NetPacket::sNetQuestPlayInfoT>();
  play->QuestIdx = 103;
  playing.QuestPlayList.push_back(play);
  net().Push(uint16_t(NetPacket::C2S::eNetRecvPID::NtfyQuestPlayList), playing);
  ASSERT_TRUE(screentest::GameScript::PumpUntil([&] { return dm->QuestDatas().CurPlayingQuestList().ContainsKey(103); }));

  auto entries = [&](int64_t map) {
    std::vector<std::pair<std::string, int64_t>> out;
    if (const auto* places = dm->ZoneMapData().PortalGroupData().Find(map))
      for (const auto& p : *places)
        if (p && p->OrderValue == WorldEntry_PLACE::ICON_QUEST) out.emplace_back(p->PortalName, p->ObjectIndex);
    return out;
  };
  auto questIcons = [](UIPanel_ZoneMap* panel) {
    std::vector<WorldIconEntry*> out;
    for (const auto& icon : panel->UsingIconObjectList())
      if (icon && icon->GetOrderValue() == WorldEntry_PLACE::ICON_QUEST) out.push_back(icon.Get());
    return out;
  };
  const std::vector<std::pair<std::string, int64_t>> mains = {{"QUEST_101", 101}, {"QUEST_102", 102}};
  UIPanel_ZoneMap* panel = nullptr;
  for (const char* round : {"first opening", "the stored map opened again"}) {
    panel = OpenMap(kZmOther);
    EXPECT_EQ(entries(kZmOther), mains) << round << ": the side quest has no entry";
    EXPECT_EQ(InUse(panel, WorldEntry_PLACE::ICON_QUEST_CAN_ACCEPT), 2u) << round;
    EXPECT_EQ(InUse(panel, WorldEntry_PLACE::ICON_QUEST_DOING), 2u) << round << ": one per talk on this map";
    const std::vector<WorldIconEntry*> icons = questIcons(panel);
    ASSERT_EQ(icons.size(), 4u) << round;
    const std::vector<engine::Vector3> at = {{100, 0, 200}, {300, 0, 50}, {50, 0, 60}, {50, 0, 60}};
    for (size_t i = 0; i < icons.size(); ++i) {
      EXPECT_TRUE(Shown(icons[i])) << round;
      const engine::Vector2 expected = panel->ChangeUIPosition(at[i]);
      EXPECT_NEAR(icons[i]->transform()->localPosition().x, expected.x, 1e-3f) << round;
      EXPECT_NEAR(icons[i]->transform()->localPosition().y, expected.y, 1e-3f) << round;
      EXPECT_EQ(icons[i]->GetObjectIndex(), 101) << round << ": a tap names the map's first quest entry";
    }
    UIManager::CloseWindow<UIPanel_ZoneMap>(false);
    Tick(2);
  }
  // The player's map holds quest 103's entry only. Its icons stop at the
  // first quest whose target lies elsewhere (101's start), so its talk there
  // shows none; map 20's icons went back.
  panel = OpenMap(kZmField);
  EXPECT_EQ(entries(kZmField), (std::vector<std::pair<std::string, int64_t>>{{"QUEST_103", 103}}));
  EXPECT_EQ(InUse(panel, WorldEntry_PLACE::ICON_QUEST_CAN_ACCEPT), 0u);
  EXPECT_EQ(InUse(panel, WorldEntry_PLACE::ICON_QUEST_DOING), 0u);
}

// A quest entry of the map's points aims at the quest's NPC, not at the
// world's origin; a quest whose move key is 0 aims nowhere and leaves the
// buttons off. The point list shows no quest entry (it has no place of its
// own), so the selection is made as a list row makes it, with the entry the
// map put in the model.
TEST_F(screens_zone_map, AQuestEntryAimsAtItsNpcAndAQuestWithoutAMoveKeyAtNothing) {
  hudtest::SeedTable(TableManager::questBasicTable(), R"([
    {"QUEST_INDEX":101,"QUEST_TYPE":"MAIN","START_TYPE":"NPC","START_INDEX":500,"COMPLETE_INDEX":500,
     "PLAY_TYPE_01":"TALK","START_MOVE_INDEX":900,"START_MAP_INDEX":20,"QUEST_TITLE":"QUEST_101"},
    {"QUEST_INDEX":102,"QUEST_TYPE":"MAIN","START_TYPE":"NPC","START_INDEX":500,"COMPLETE_INDEX":500,
     "PLAY_TYPE_01":"TALK","START_MOVE_INDEX":0,"START_MAP_INDEX":20,"QUEST_TITLE":"QUEST_102"}])");
  const std::string each = R"([{"QUEST_INDEX":101},{"QUEST_INDEX":102}])";
  hudtest::SeedTable(TableManager::questAcquireTable(), each);
  hudtest::SeedTable(TableManager::questTextTable(), each);
  hudtest::SeedTable(TableManager::questRewardTable(), each);
  hudtest::SeedTable(TableManager::npcSpawnTable(), R"([{"NPC_SPAWN_INDEX":900,"MAP_INDEX":20,"POS_X":100,"POS_Z":200}])");
  dm->QuestDatas().InitializeQuestDatas();
  // The server's list of quests in play (none) makes both acceptable.
  net().Push(uint16_t(NetPacket::C2S::eNetRecvPID::NtfyQuestPlayList), NetPacket::C2S::sNetRecv_NtfyQuestPlayListT{});
  ASSERT_TRUE(screentest::GameScript::PumpUntil([&] {
    return dm->QuestDatas().CurAcceptQuestList().ContainsKey(101) && dm->QuestDatas().CurAcceptQuestList().ContainsKey(102);
  }));
  auto* panel = Open<UIPanel_ZoneMap>(
      engine::AnyList{engine::Any(kZmOther), engine::Any(eSetupScrollType::PORTAL_SCROLL), engine::Any(int64_t{0})}, 6);
  ASSERT_NE(panel, nullptr);
  const auto entryOf = [&](int64_t quest) -> std::shared_ptr<PortalInfo> {
    if (const auto* places = dm->ZoneMapData().PortalGroupData().Find(kZmOther))
      for (const auto& p : *places)
        if (p && p->OrderValue == WorldEntry_PLACE::ICON_QUEST && p->ObjectIndex == quest) return p;
    return nullptr;
  };
  const auto quest = entryOf(101);
  const auto keyless = entryOf(102);
  ASSERT_TRUE(quest && keyless);
  for (const auto& row : panel->_PortalScroll->Rows())
    EXPECT_FALSE(Shown(row.Get()) && Text(row->PortalName.Get()).starts_with("QUEST_")) << "no quest row";

  panel->SelectPortal(*quest, true);
  EXPECT_EQ(panel->AutoMoveTargetPos(), engine::Vector3(100.0f, 0.0f, 200.0f)) << "the quest's start NPC";
  EXPECT_EQ(panel->AutoMove_type(), WorldManager::AUTO_MOVE_TYPE::QUEST_TALK);
  EXPECT_TRUE(Shown(panel->ImgSectorPos()));
  EXPECT_TRUE(panel->BtnAutoMove()->interactable());

  // Another choice first unselects the one before, as the list's rows do.
  panel->SelectPortal(*quest, false);
  panel->SelectPortal(*keyless, true);
  EXPECT_EQ(panel->AutoMoveTargetPos(), engine::Vector3::zero());
  EXPECT_FALSE(Shown(panel->ImgSectorPos())) << "no mark";
  EXPECT_FALSE(panel->BtnAutoMove()->interactable());
}

TEST_F(screens_zone_map, AGadgetAPlayingQuestGathersIsShownWithoutTapsAndAnExchangeTakesThem) {
  hudtest::SeedTable(TableManager::gadgetBasicTable(), R"([
    {"GADGET_INDEX":700,"ACTION_TYPE":"ITEM_DROP","GADGET_NAME_STRKEY":"GADGET_700"},
    {"GADGET_INDEX":701,"ACTION_TYPE":"EXCHANGE","GADGET_NAME_STRKEY":"GADGET_701"}])");
  hudtest::SeedTable(TableManager::gadgetSpawnTable(), R"([
    {"MAP_INDEX":20,"GADGET_SPAWN_INDEX":1,"GADGET_INDEX":700,"POS_X":100,"POS_Z":100},
    {"MAP_INDEX":20,"GADGET_SPAWN_INDEX":2,"GADGET_INDEX":701,"POS_X":200,"POS_Z":100}])");
  // A side quest in progress gathers gadget 700.
  hudtest::SeedTable(TableManager::questBasicTable(), R"([
    {"QUEST_INDEX":104,"QUEST_TYPE":"SUB","START_TYPE":"NPC","START_INDEX":500,"COMPLETE_INDEX":500,
     "PLAY_TYPE_01":"GATHER","QUEST_PLAY_INDEX_01":104,"START_MAP_INDEX":30,"QUEST_TITLE":"QUEST_104"}])");
  const std::string each = R"([{"QUEST_INDEX":104}])";
  hudtest::SeedTable(TableManager::questAcquireTable(), each);
  hudtest::SeedTable(TableManager::questTextTable(), each);
  hudtest::SeedTable(TableManager::questRewardTable(), each);
  hudtest::SeedTable(TableManager::questPlayGatherTable(),
                     R"([{"QUEST_PLAY_INDEX":104,"GATHER_TARGET_TYPE":"GADGET_OBJECT","GATHER_TARGET_INDEX":700}])");
  dm->QuestDatas().InitializeQuestDatas();
  NetPacket::C2S::sNetRecv_NtfyQuestPlayListT playing;
  auto play = std::make_shared<NetPacket::sNetQuestPlayInfoT>();
  play->QuestIdx = 104;
  playing.QuestPlayList.push_back(play);
  net().Push(uint16_t(NetPacket::C2S::eNetRecvPID::NtfyQuestPlayList), playing);
  ASSERT_TRUE(screentest::GameScript::PumpUntil([&] { return dm->QuestDatas().CurPlayingQuestList().ContainsKey(104); }));

  UIPanel_ZoneMap* panel = OpenMap(kZmOther);
  std::vector<std::pair<int64_t, bool>> gadgets;  // object, tappable
  for (const auto& icon : panel->UsingIconObjectList())
    if (icon && icon->GetOrderValue() == WorldEntry_PLACE::ICON_GADGET_GATHER && Shown(icon.Get()))
      gadgets.emplace_back(icon->GetObjectIndex(), icon->ButtonActive());
  EXPECT_EQ(gadgets, (std::vector<std::pair<int64_t, bool>>{{700, false}, {701, true}}));
}

TEST_F(screens_zone_map, ATapOnThePlayersMapIsSampledOnTheNavigationMeshWithinTheMapsRadius) {
  // A flat 100 x 100 square at the origin, baked by Recast, queried by Detour.
  engine::AssetCatalogue::RegisterBytes("nav/flat", ZoneMapBakedMesh("flat"));
  auto* mesh = engine::GameObject::Create("NavFlat")->AddComponent<engine::NavMeshData>();
  mesh->SetAssetKey("nav/flat");
  Tick(2);
  UIPanel_ZoneMap* panel = OpenMap(kZmField);
  // World (400, 0, 0): 350 from the square, within 500.
  TapPicture(panel, panel->ChangeUIPosition({400.0f, 0.0f, 0.0f}));
  EXPECT_NEAR(panel->AutoMoveTargetPos().x, 50.0f, 0.5f);
  EXPECT_NEAR(panel->AutoMoveTargetPos().z, 0.0f, 0.01f);
  EXPECT_FLOAT_EQ(panel->AutoMoveTargetDistance(), 0.1f);
  // World (480, 0, 480): 608 from the corner, beyond 500: nothing changes.
  TapPicture(panel, panel->ChangeUIPosition({480.0f, 0.0f, 480.0f}));
  EXPECT_NEAR(panel->AutoMoveTargetPos().x, 50.0f, 0.5f);
  EXPECT_NEAR(panel->AutoMoveTargetPos().z, 0.0f, 0.01f);
  // Map 53 searches within 2000.
  dm->curMapIndexEvent().SetValue(53);
  panel = OpenMap(53);
  ASSERT_TRUE(panel->IsLoadTotallyComplete());
  // (The picker keeps its last point across maps: the same point would not notify.)
  TapPicture(panel, panel->ChangeUIPosition({470.0f, 0.0f, 480.0f}));
  EXPECT_NEAR(panel->AutoMoveTargetPos().x, 50.0f, 0.5f);
  EXPECT_NEAR(panel->AutoMoveTargetPos().z, 50.0f, 0.5f);
}

TEST_F(screens_zone_map, ChoosingAWaypointInTheListWarpsThere) {
  UIPanel_ZoneMap* panel = OpenMap(kZmOther);
  PortalInfo waypoint;
  waypoint.OrderValue = WorldEntry_PLACE::ICON_WAYPOINT;
  waypoint.ObjectIndex = 501;
  waypoint.Pos = {-200.0f, 0.0f, -200.0f};
  panel->SelectPortal(waypoint, true);
  EXPECT_EQ(panel->WayPointIndex(), 501);
  EXPECT_EQ(panel->AutoMove_type(), WorldManager::AUTO_MOVE_TYPE::NoneTarget);
  Press(panel->BtnWarp());
  auto* cost = UIManager::GetWindow<UIPopup_Common_Cost>();
  ASSERT_NE(cost, nullptr);
  EXPECT_NE(Text(cost->_txtContents.Get()).find("WAYPOINT_501"), std::string::npos);
}

TEST_F(screens_zone_map, APictureThatNeverArrivesLeavesTapsOffAndALateOneGoesToItsOwnMapOnly) {
  screentest::Assets::Fail("SPR_ZoneMap_20_NavMesh");
  UIPanel_ZoneMap* panel = OpenMap(kZmOther);
  EXPECT_FALSE(panel->IsLoadTotallyComplete());
  EXPECT_FALSE(panel->ZoneMapBG()->ImgLoadComplete());
  TapPicture(panel, {200.0f * 2.0f - 256.0f, 0.0f});
  EXPECT_EQ(panel->AutoMoveTargetPos(), engine::Vector3::zero()) << "taps stay off";
  engine::AssetCatalogue::ClearFailures();
  // A picture held past a switch to another map lands nowhere.
  screentest::Assets::Hold("SPR_ZoneMap_20_NavMesh");
  panel = OpenMap(kZmOther, 2);
  panel = OpenMap(kZmField);
  screentest::Assets::Release("SPR_ZoneMap_20_NavMesh");
  Tick(3);
  EXPECT_EQ(panel->_imgZoneMapNavMesh->spriteName(), "SPR_ZoneMap_10_NavMesh");
  EXPECT_TRUE(panel->IsLoadTotallyComplete());
}

TEST_F(screens_zone_map, ThePointListChoosesTheKeyedWaypointAndARowTapRetargets) {
  auto* panel = Open<UIPanel_ZoneMap>(
      engine::AnyList{engine::Any(kZmOther), engine::Any(eSetupScrollType::PORTAL_SCROLL), engine::Any(int64_t{502})}, 6);
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(Shown(panel->_PortalScroll.Get()));
  EXPECT_TRUE(panel->TglPortal()->isOn());
  EXPECT_FALSE(panel->TglZone()->isOn()) << "the list's own tab lit alone";
  std::vector<Item_Hud_Portal*> rows;
  for (const auto& row : panel->_PortalScroll->Rows())
    if (Shown(row.Get())) rows.push_back(row.Get());
  ASSERT_EQ(rows.size(), 2u) << "the map's two waypoints";
  EXPECT_EQ(Text(rows[0]->PortalName.Get()), "WAYPOINT_501");
  EXPECT_TRUE(rows[1]->Tgl()->isOn()) << "the keyed waypoint is chosen";
  EXPECT_EQ(panel->WayPointIndex(), 502);
  EXPECT_TRUE(panel->BtnWarp()->interactable());
  // Choosing the other row makes it the warp's waypoint; a tap on the ground
  // turns the rows off.
  Press(rows[0]->Tgl());
  EXPECT_TRUE(rows[0]->Tgl()->isOn());
  EXPECT_EQ(panel->WayPointIndex(), 501);
  TapPicture(panel, {200.0f * 2.0f - 256.0f, 30.0f});
  EXPECT_FALSE(rows[0]->Tgl()->isOn());
  // The sector tab hides the list.
  Press(panel->TglZone());
  EXPECT_EQ(panel->SetupScrollType(), eSetupScrollType::SECTOR_SCROLL);
  EXPECT_FALSE(Shown(panel->_PortalScroll.Get()));
  EXPECT_TRUE(panel->TglZone()->isOn());
  EXPECT_FALSE(panel->TglPortal()->isOn());
  // And the waypoint tab brings it back.
  Press(panel->TglPortal());
  EXPECT_EQ(panel->SetupScrollType(), eSetupScrollType::PORTAL_SCROLL);
  EXPECT_TRUE(Shown(panel->_PortalScroll.Get()));
  EXPECT_FALSE(panel->TglZone()->isOn());
}

TEST_F(screens_zone_map, ATapOnAWaypointsIconChoosesItsRowInThePointList) {
  UIPanel_ZoneMap* panel = OpenMap(kZmOther);
  ASSERT_NE(panel, nullptr);
  ASSERT_EQ(panel->SetupScrollType(), eSetupScrollType::SECTOR_SCROLL);
  WorldIconEntry* icon = nullptr;
  for (engine::Transform* child : panel->_worldIconFactory->_tmPooling->children()) {
    auto* entry = child->gameObject()->GetComponent<WorldIconEntry>();
    if (entry && child->gameObject()->activeInHierarchy() && entry->GetObjectName() == WorldEntry_PLACE::ICON_WAYPOINT &&
        entry->GetObjectIndex() == 502)
      icon = entry;
  }
  ASSERT_NE(icon, nullptr) << "the waypoint's icon stands on the map";
  Press(icon);
  EXPECT_EQ(panel->SetupScrollType(), eSetupScrollType::PORTAL_SCROLL);
  ASSERT_TRUE(Shown(panel->_PortalScroll.Get()));
  std::vector<bool> chosen;
  for (const auto& row : panel->_PortalScroll->Rows())
    if (Shown(row.Get())) chosen.push_back(row->Tgl()->isOn());
  EXPECT_EQ(chosen, (std::vector<bool>{false, true})) << "the tapped waypoint's row";
  EXPECT_EQ(panel->WayPointIndex(), 502);
}

TEST_F(screens_zone_map, TheAreaListPutsTheBossFirstCountsDownAndChoosesAnArea) {
  clocks.SetUtc(runtime::DateTime::SpecifyKind(runtime::DateTime(2026, 3, 14, 11, 0, 0), runtime::DateTimeKind::Utc));
  clocks.SetLocalOffset(std::chrono::minutes(0));
  // Keyed to the boss's spawn: it is chosen at once.
  auto* panel = Open<UIPanel_ZoneMap>(
      engine::AnyList{engine::Any(kZmOther), engine::Any(eSetupScrollType::SECTOR_SCROLL), engine::Any(int64_t{880})}, 6);
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(Shown(panel->_ZoneScroll.Get()));
  EXPECT_FALSE(Shown(panel->_PortalScroll.Get()));
  std::vector<Item_Hud_Sector*> rows;
  for (const auto& cell : panel->_ZoneScroll->_loopSroll->ViewItemList())
    if (auto* row = dynamic_cast<Item_Hud_Sector*>(cell.Get()); row && Shown(row)) rows.push_back(row);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(Text(rows[0]->SectorName.Get()), "BOSS_3000") << "the boss first";
  EXPECT_EQ(Text(rows[0]->SectorLevel.Get()), "LV.40");
  EXPECT_TRUE(Shown(rows[0]->_bossArea.Get()));
  // At 11:00 UTC a boss of 12:00 is an hour away.
  EXPECT_EQ(Text(rows[0]->_txtLimitTime.Get()), "MONSTER_SPAWN_HOUR");
  EXPECT_TRUE(rows[0]->CountingDown());
  EXPECT_EQ(Text(rows[1]->SectorName.Get()), "SECTOR_700");
  EXPECT_EQ(Text(rows[1]->SectorLevel.Get()), "LV.12 ~ LV.12");
  EXPECT_TRUE(rows[0]->tgl->isOn());
  EXPECT_EQ(panel->AutoMoveTargetPos(), engine::Vector3(-50.0f, 0.0f, 60.0f)) << "the boss's spot";
  EXPECT_TRUE(Shown(panel->ImgSectorPos()));
  // The hunting ground: one of its spawn points.
  Press(rows[1]->tgl.Get());
  const engine::Vector3 at = panel->AutoMoveTargetPos();
  EXPECT_TRUE(at == engine::Vector3(10.0f, 0.0f, 20.0f) || at == engine::Vector3(30.0f, 0.0f, 40.0f));
  EXPECT_FLOAT_EQ(panel->AutoMoveTargetDistance(), 0.1f);
  EXPECT_TRUE(panel->BtnAutoMove()->interactable());
  EXPECT_TRUE(rows[1]->tgl->isOn());
  EXPECT_FALSE(rows[0]->tgl->isOn()) << "one area is chosen at a time";
  // Back to the boss: the ground goes dark and the boss is the move's target.
  Press(rows[0]->tgl.Get());
  EXPECT_TRUE(rows[0]->tgl->isOn());
  EXPECT_FALSE(rows[1]->tgl->isOn());
  EXPECT_EQ(panel->AutoMoveTargetPos(), engine::Vector3(-50.0f, 0.0f, 60.0f));
  EXPECT_TRUE(panel->BtnAutoMove()->interactable());
  // A tap on the picture turns the chosen row off.
  TapPicture(panel, {200.0f * 2.0f - 256.0f, 30.0f});
  EXPECT_FALSE(rows[0]->tgl->isOn());
  EXPECT_FALSE(rows[1]->tgl->isOn());
}

// Party members in sight of the player's map: on that map and on the
// player's own server, each hero with its pawn on the map.
TEST_F(screens_zone_map, PartyIconsShowMembersOnThisMapAndServerOnly) {
  namespace C2S = VORN::NetPacket::C2S;
  const auto member = [](uint64_t uid, int64_t map, int64_t server, int32_t actor) {
    auto m = std::make_shared<NetPacket::sNetPartyMemberInfoT>();
    m->UserUid = uid;
    m->FamilyName = "F" + std::to_string(uid);
    m->TerrainIdx = map;
    m->ServerId = server;
    auto hero = std::make_shared<NetPacket::sNetPartyCharacterInfoT>();
    hero->CharIdx = 101;
    hero->ActorId = actor;
    m->CharacterInfo.push_back(hero);
    return m;
  };
  C2S::sNetRecv_NtfyPartyCreateT push;
  push.Result = eNetResultType::SUCCESS;
  push.PartyInfo = std::make_shared<NetPacket::sNetPartyInfoT>();
  push.PartyInfo->PartyId = 77;
  push.PartyInfo->LeaderUid = dm->FamilyUid();
  push.PartyInfo->MaxMemberCount = 4;
  push.PartyInfo->Option = std::make_shared<NetPacket::sNetPartyOptionT>();
  push.PartyInfo->MemberInfos.push_back(member(dm->FamilyUid(), kZmField, dm->ServerId(), 9000));
  push.PartyInfo->MemberInfos.push_back(member(5001, kZmField, dm->ServerId(), 9001));
  push.PartyInfo->MemberInfos.push_back(member(5002, kZmField, dm->ServerId() + 7, 9002));
  push.PartyInfo->MemberInfos.push_back(member(5003, kZmOther, dm->ServerId(), 9003));
  net().Push(uint16_t(C2S::eNetRecvPID::NtfyPartyCreate), push);
  ASSERT_TRUE(screentest::GameScript::PumpUntil([&] { return dm->PartyData().HasParty(); }));
  UIPanel_ZoneMap* panel = OpenMap(kZmField);
  ASSERT_EQ(panel->PartyIconList().size(), 1u) << "the member on the same map and server";
  EXPECT_EQ(panel->PartyIconList()[0]->GetBassePawnData()->PawnId(), 9001);
  EXPECT_TRUE(Shown(panel->PartyIconList()[0].Get()));
  // Another map shows none.
  panel = OpenMap(kZmOther);
  EXPECT_TRUE(panel->PartyIconList().empty());
}

// ---- The world map.

TEST_F(screens_zone_map, TheWorldMapCentresOnThePlayersMapAndHandsAnIconsMapToTheZoneMap) {
  UIPanel_ZoneMap* zone = OpenMap(kZmOther);
  Press(zone->_btnWorldMap.Get());
  Tick(4);
  auto* world = UIManager::GetWindow<UIPanel_WorldMap>();
  ASSERT_NE(world, nullptr);
  ASSERT_EQ(world->WorldMapIcons().size(), 3u);
  // The player's map (10) sits at (120, -60): the map moves by twice that.
  EXPECT_EQ(world->_worldMapRect->anchoredPosition(), engine::Vector2(-240.0f, 120.0f));
  EXPECT_FLOAT_EQ(world->_worldMapRect->transform()->localScale().x, UIPanel_WorldMap::MAX_ZOOMSCALE);
  // Opening again centres the same way.
  world->_worldMapRect->SetAnchoredPosition({5, 5});
  world->Open(std::nullopt);
  EXPECT_EQ(world->_worldMapRect->anchoredPosition(), engine::Vector2(-240.0f, 120.0f));
  // The icon of map 30 re-targets the open zone map.
  UIEntry_WorldMapIcon* city = nullptr;
  for (const auto& icon : world->WorldMapIcons())
    if (icon->mapIndex == 30) city = icon.Get();
  ASSERT_NE(city, nullptr);
  Press(city->btnWorld.Get());
  Tick(6);
  EXPECT_FALSE(IsOpen<UIPanel_WorldMap>());
  EXPECT_EQ(zone->InsertMapIndex(), 30);
  EXPECT_EQ(Text(zone->_txtZoneName.Get()), "MAP_TITLE_30");
  EXPECT_EQ(Text(zone->_txtZoneLevel.Get()), " ") << "a town shows no level range";
}

TEST_F(screens_zone_map, TheCityListWarpsThroughTheWaypointAndMarksTheCity) {
  UIPanel_ZoneMap* zone = OpenMap(kZmOther);
  Press(zone->_btnWorldMap.Get());
  Tick(4);
  auto* world = UIManager::GetWindow<UIPanel_WorldMap>();
  ASSERT_NE(world, nullptr);
  Press(world->_btnCityList.Get());
  Tick(2);
  ASSERT_TRUE(Shown(world->_cityWarp.Get()));
  std::vector<UISlot_WorldMapCity*> rows;
  for (const auto& cell : world->_cityWarp->_cityScroll->ViewItemList())
    if (auto* row = dynamic_cast<UISlot_WorldMapCity*>(cell.Get())) rows.push_back(row);
  ASSERT_EQ(rows.size(), 2u) << "the two towns";
  EXPECT_EQ(Text(rows[0]->_txtCityName.Get()), "AREA_CITY_30");
  // 31 has no waypoint: nothing.
  Press(rows[1]->_btnGoCity.Get());
  EXPECT_EQ(world->_cityWarp->SelectedCity(), 0);
  Press(rows[0]->_btnGoCity.Get());
  EXPECT_EQ(world->_cityWarp->SelectedCity(), 30);
  EXPECT_TRUE(Shown(rows[0]->_imgSelect.Get()));
  EXPECT_FALSE(Shown(rows[1]->_imgSelect.Get()));
  auto* cost = UIManager::GetWindow<UIPopup_Common_Cost>();
  ASSERT_NE(cost, nullptr);
  EXPECT_NE(Text(cost->_txtContents.Get()).find("WAYPOINT_601"), std::string::npos);
  EXPECT_TRUE(IsOpen<UIPanel_WorldMap>()) << "the world map stays for the move";
}

TEST_F(screens_zone_map, APinchZoomsTheWorldMapWithinItsLimits) {
  UIPanel_ZoneMap* zone = OpenMap(kZmOther);
  Press(zone->_btnWorldMap.Get());
  Tick(4);
  auto* world = UIManager::GetWindow<UIPanel_WorldMap>();
  ASSERT_NE(world, nullptr);
  const engine::Vector2 centre = engine::UITestDriver::ScreenCenter(world->_worldMapRect->gameObject());
  // Two fingers closing for two seconds: down to the minimum.
  engine::input::InputScript script;
  script.TouchBegin(0, centre + engine::Vector2(-200, 0)).TouchBegin(1, centre + engine::Vector2(200, 0));
  for (int i = 1; i <= 120; ++i)
    script.Wait(1.0 / 60.0).TouchMove(0, centre + engine::Vector2(-200.0f + i, 0)).TouchMove(1, centre + engine::Vector2(200.0f - i, 0));
  script.Wait(1.0 / 60.0).TouchEnd(1, centre).TouchEnd(0, centre);
  for (int i = 0; i < 130; ++i) Tick();
  EXPECT_FLOAT_EQ(world->ZoomScale(), UIPanel_WorldMap::MIN_ZOOMSCALE);
  EXPECT_FLOAT_EQ(world->_worldMapRect->transform()->localScale().x, UIPanel_WorldMap::MIN_ZOOMSCALE);
  EXPECT_TRUE(world->_scrollRect->enabled()) << "dragging comes back when the finger lifts";
}

}  // namespace
