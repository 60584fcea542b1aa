// The map screens in the booted client on the field, against the local
// server set: the player opens the zone map from the minimap, goes to the
// world map by its button and from there to another map's zone map, taps its
// picture (the tap picker finds the nearest walkable texel), comes back to
// the own map, picks a district of the area list, taps open ground instead
// and walks there by auto-move; then the hot-time popup lists what the web server gave,
// and a bonus's detail button lists what it grants. A second walk warps from
// the own map's district, which has no waypoint to jump to, and opens the
// field boss list, which counts down to its boss; the boss's row opens its map,
// whose point list lists its portal and waypoint: the portal's row and the
// waypoint's icon each mark their place, and the warp jumps to the waypoint.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/AssetCatalogue.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Sprite.h"
#include "engine/input/InputScript.h"
#include "engine/ui/UITestDriver.h"
#include "framework/BaseAssetManager.h"
#include "state/DataManager.h"
#include "tests/e2e/RoadPlay.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPopup_CommonDialogs.h"
#include "ui/hud/minimap/UIEntry_RunMainSubMenuMinimap.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/hud/saving/UIRunMainCounters.h"
#include "tests/e2e/PopupSteps.h"
#include "tests/e2e/ScreenRoad.h"
#include "ui/screens/map/Add_Popup_Zone_Mob.h"
#include "ui/screens/map/UIEntry_JobDamageResistance.h"
#include "ui/screens/map/UIEntry_FieldBoss.h"
#include "ui/screens/map/UIEntry_HudLocal.h"
#include "ui/screens/map/UIEntry_HudPortal.h"
#include "ui/screens/map/UIPanel_WorldMap.h"
#include "ui/screens/map/UIPanel_ZoneMap.h"
#include "ui/screens/map/UIPopup_HotTime.h"
#include "world/manager/WorldManager.h"
#include "world/zone/ZoneWorld.h"

namespace {

using namespace VORN;
using vorn::client::LabelText;
using vorn::client::Live;

// Open ground of map 100, away from its portals; the map's record puts
// 5.12 picture units to a metre, centred on the origin.
const engine::Vector3 kMapRoadGoal{-20.0f, 0.0f, -20.0f};
const engine::Vector2 kMapRoadGoalOnPicture{-102.4f, -102.4f};
// A tap on map 200's picture at texel (80, 128); its walkable band starts at texel x 100.
const engine::Vector2 kMapRoadOtherTap{-96.0f, 0.0f};

// The road's content carries no pixels: the case hands the catalogue the
// pictures a bundle would, 256 texels a side, walkable where black.
void RegisterMapRoadPictures() {
  const auto picture = [](const std::string& name, int walkFrom, int walkTo) {
    engine::AssetCatalogue::RegisterAsset(name, [name, walkFrom, walkTo] {
      auto sprite = std::make_unique<engine::Sprite>(name, "", engine::Vector2(512, 512));
      std::vector<uint8_t> rgba(256 * 256 * 4, 255);
      for (int y = 0; y < 256; ++y)
        for (int x = walkFrom; x <= walkTo; ++x) {
          const size_t at = (static_cast<size_t>(y) * 256 + static_cast<size_t>(x)) * 4;
          rgba[at] = rgba[at + 1] = rgba[at + 2] = 0;
        }
      sprite->SetTexture(std::make_unique<engine::Texture2D>(name, 256, 256, std::move(rgba)));
      return sprite;
    });
  };
  picture("SPR_ZoneMap_Road_01", 0, -1);
  picture("SPR_ZoneMap_Road_01_NavMesh", 0, 255);
  picture("SPR_ZoneMap_Road_02", 0, -1);
  picture("SPR_ZoneMap_Road_02_NavMesh", 100, 110);
  engine::SpriteAtlas::Register("UIAtlas_Content_MapMark",
                                {"SPR_Icon_MiniMap_Potal", "SPR_Icon_MiniMap_Waypoint", "SPR_Icon_MiniMap_Exchange"});
  // As a patch's catalogue does: the asset manager learns the new keys.
  Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
}

template <class W>
W* MapRoadShown() {
  auto* w = UIManager::GetWindow<W>();
  return w && UIManager::HasOpenWindow<W>() && w->IsShow() && w->gameObject()->activeInHierarchy() ? w : nullptr;
}

// A tap on the zone map's picture at a point of it, through the picker's
// pointer handler at that point's place on the screen.
void MapRoadTapPicture(UIPanel_ZoneMap& map, const engine::Vector2& local) {
  engine::PointerEventData e;
  e.position = engine::UITestDriver::ScreenCenter(map._imgZoneMapNavMesh->gameObject()) + local;
  map.ZoneMapBG()->OnPointerClick(e);
}

// The map roads' start: once the field has stood two seconds, the minimap's
// zone map button; true once the zone map of map 100 is loaded.
bool ZoneMapFromTheMinimap(vorn::e2e::RoadPhases& road, double& standingSince, double now) {
  auto* hud = UIManager::GetWindow<UIPanel_RunMain>();
  auto* zone = MapRoadShown<UIPanel_ZoneMap>();
  if (zone && zone->InsertMapIndex() == 100 && zone->IsLoadTotallyComplete()) return true;
  if (!vorn::client::FieldSettled() || !hud || !hud->IsShow()) {
    standingSince = -1;
    return false;
  }
  if (standingSince < 0) standingSince = now;
  if (now < standingSince + 2 || zone) return false;
  UIEntry_RunMainSubMenuMinimap* minimap = hud->UIMainMinimap();
  road.Tapped(Live(minimap) ? static_cast<engine::Component*>(minimap->_ZoneMapButton.Get())
                            : hud->_tglSubMenuMinimap.Get(),
              now);
  return false;
}

struct MapRoad : vorn::e2e::RoadPhases {
  MapRoad() { waited = "the field"; }
  bool Step(double now);

  // What the player saw.
  bool pictures = false;
  double standingSince = -1;
  std::string firstName, otherName, backName;
  bool hotButtonShown = false;
  std::string hotLabel;
  size_t worldIcons = 0;
  engine::Vector2 otherPointer{-1, -1};
  std::vector<std::string> areaRows;
  engine::Vector2 districtMark{-1, -1};
  engine::Vector3 districtTarget;
  engine::Vector2 goalPointer{-1, -1};
  bool closedOnMove = false;
  float leaderFromGoal = -1;
  std::vector<std::string> hotAreas, hotBonuses;
  std::string hotDetailTitle;
  size_t hotDetailRows = 0;
};

bool MapRoad::Step(double now) {
  if (!pictures) {
    RegisterMapRoadPictures();
    pictures = true;
  }
  auto* hud = UIManager::GetWindow<UIPanel_RunMain>();
  auto* zone = MapRoadShown<UIPanel_ZoneMap>();
  auto* world = MapRoadShown<UIPanel_WorldMap>();
  const auto openFromMinimap = [&] {
    UIEntry_RunMainSubMenuMinimap* minimap = hud ? hud->UIMainMinimap() : nullptr;
    if (!Live(minimap)) {
      Tapped(hud ? hud->_tglSubMenuMinimap.Get() : nullptr, now);
    } else {
      Tapped(minimap->_ZoneMapButton.Get(), now);
    }
  };
  const auto settledOn = [&](int64_t map) { return zone && zone->InsertMapIndex() == map && zone->IsLoadTotallyComplete(); };
  switch (phase) {
    case 0: {  // the field standing: the minimap's zone map button
      waited = "the zone map from the minimap";
      if (ZoneMapFromTheMinimap(*this, standingSince, now)) {
        firstName = LabelText(zone->_txtZoneName.Get());
        Next(now);
      }
      return false;
    }
    case 1: {  // the web server's bonuses arrive; the world map's button
      waited = "the bonuses and the world map";
      if (world) {
        worldIcons = world->WorldMapIcons().size();
        Next(now);
        return false;
      }
      if (!zone || zone->BuffMapList().Count() < 2) return false;
      hotButtonShown = Live(zone->_hotTimeBtn.Get());
      if (Live(zone->_hotTimeLabel.Get())) hotLabel = LabelText(zone->_buffNameTmp.Get());
      Tapped(zone->_btnWorldMap.Get(), now);
      return false;
    }
    case 2: {  // map 200's icon: its zone map
      waited = "map 200's zone map";
      if (settledOn(200)) {
        otherName = LabelText(zone->_txtZoneName.Get());
        Next(now);
        return false;
      }
      if (!world) return false;
      for (const auto& icon : world->WorldMapIcons())
        if (icon && icon->mapIndex == 200) Tapped(icon->btnWorld.Get(), now);
      return false;
    }
    case 3: {  // a tap beside the walkable band
      waited = "the pointer on map 200";
      if (!zone) return false;
      if (Live(zone->ImgPointerPos())) {
        const engine::Vector3 at = zone->ImgPointerPos()->transform()->localPosition();
        otherPointer = {at.x, at.y};
        Next(now);
        return false;
      }
      if (pressedAt < 0 || now >= pressedAt + 1) {
        MapRoadTapPicture(*zone, kMapRoadOtherTap);
        pressedAt = now;
      }
      return false;
    }
    case 4: {  // back through the world map to the own map
      waited = "map 100's zone map again";
      if (settledOn(100) && pressedAt >= 0 && now >= pressedAt + 1) {
        backName = LabelText(zone->_txtZoneName.Get());
        Next(now);
        return false;
      }
      if (world) {
        for (const auto& icon : world->WorldMapIcons())
          if (icon && icon->mapIndex == 100) Tapped(icon->btnWorld.Get(), now);
      } else if (zone && zone->InsertMapIndex() == 200) {
        Tapped(zone->_btnWorldMap.Get(), now);
      }
      return false;
    }
    case 5: {  // the area list's district row marks its spot
      waited = "the district row of the area list";
      if (!zone || !zone->_ZoneScroll || !zone->_ZoneScroll->_loopSroll) return false;
      Item_Hud_Sector* district = nullptr;
      for (const auto& c : zone->_ZoneScroll->_loopSroll->ViewItemList())
        if (auto* row = dynamic_cast<Item_Hud_Sector*>(c.Get()); row && Live(row) && row->Info()) {
          areaRows.push_back(LabelText(row->SectorName.Get()));
          if (row->Info()->SectorType == eSectorType::CITY) district = row;
        }
      if (!district) return false;
      if (Live(zone->ImgSectorPos()) && zone->BtnAutoMove()->IsInteractable()) {
        const engine::Vector3 at = zone->ImgSectorPos()->transform()->localPosition();
        districtMark = {at.x, at.y};
        districtTarget = zone->AutoMoveTargetPos();
        Next(now);
        return false;
      }
      areaRows.clear();
      Tapped(district->tgl.Get(), now);
      return false;
    }
    case 6: {  // open ground tapped: the pointer, then the walk
      waited = "the pointer on map 100";
      if (!zone) return false;
      if (!Live(zone->ImgPointerPos()) || Live(zone->ImgSectorPos())) {
        if (pressedAt < 0 || now >= pressedAt + 1) {
          MapRoadTapPicture(*zone, kMapRoadGoalOnPicture);
          pressedAt = now;
        }
        return false;
      }
      const engine::Vector3 at = zone->ImgPointerPos()->transform()->localPosition();
      goalPointer = {at.x, at.y};
      if (Tapped(zone->BtnAutoMove(), now)) Next(now);
      return false;
    }
    case 7: {  // the heroes walk there
      waited = "the leader at the tapped point";
      if (!zone) closedOnMove = true;
      ZoneWorld* field = WorldManager::curZoneWorld();
      BasePawn* leader = field ? field->GetLeaderPawn() : nullptr;
      if (!leader) return false;
      const engine::Vector3 at = leader->transform()->position();
      leaderFromGoal = std::hypot(at.x - kMapRoadGoal.x, at.z - kMapRoadGoal.z);
      if (leaderFromGoal <= 1.0f) Next(now);
      return false;
    }
    case 8: {  // the zone map again, its hot-time popup
      waited = "the hot-time popup";
      if (MapRoadShown<UIPopup_HotTime>()) {
        Next(now);
        return false;
      }
      if (settledOn(100))
        Tapped(zone->_hotTimeBtn.Get(), now);
      else if (!zone)
        openFromMinimap();
      return false;
    }
    case 9: {  // its map rows; the own map's row shows its bonuses
      waited = "the hot-time rows";
      auto* popup = MapRoadShown<UIPopup_HotTime>();
      UIEntry_HotTimeList* list = popup ? popup->HotTimeList() : nullptr;
      if (!list || !list->_areaScroll) return false;
      UISlot_HotTimeArea* own = nullptr;
      std::vector<std::string> areas;
      for (const auto& c : list->_areaScroll->ViewItemList())
        if (auto* a = dynamic_cast<UISlot_HotTimeArea*>(c.Get()); a && Live(a)) {
          areas.push_back(LabelText(a->_areaNameText.Get()));
          if (a->MapIdx() == 100) own = a;
        }
      if (!own) return false;
      hotAreas = areas;
      std::vector<std::string> bonuses;
      if (list->BuffItemScroll())
        for (const auto& c : list->BuffItemScroll()->ViewItemList())
          if (auto* b = dynamic_cast<UISlot_HotTime*>(c.Get()); b && Live(b)) bonuses.push_back(LabelText(b->_hotTimeName.Get()));
      if (bonuses.size() >= 2) {
        hotBonuses = bonuses;
        Next(now);
        return false;
      }
      Tapped(own->_mainBtn.Get(), now);
      return false;
    }
    case 10: {  // the first bonus's detail
      waited = "the first bonus's detail";
      if (auto* detail = MapRoadShown<UIPopup_HotTimeDetail>()) {
        if (!detail->_loopScroll) return false;
        hotDetailTitle = LabelText(detail->_popupTitle.Get());
        hotDetailRows = detail->_loopScroll->ItemSetupArgList().size();
        Next(now);
        return true;
      }
      auto* popup = MapRoadShown<UIPopup_HotTime>();
      UIEntry_HotTimeList* list = popup ? popup->HotTimeList() : nullptr;
      if (list && list->BuffItemScroll())
        for (const auto& c : list->BuffItemScroll()->ViewItemList())
          if (auto* b = dynamic_cast<UISlot_HotTime*>(c.Get()); b && Live(b) && Live(b->_detailBtn.Get())) {
            Tapped(b->_detailBtn.Get(), now);
            break;
          }
      return false;
    }
    default: return true;
  }
}

// The own map's district, the warp and the field boss list of the zone map.
struct MapBossRoad : vorn::e2e::RoadPhases {
  MapBossRoad() { waited = "the field"; }
  bool Step(double now);

  bool pictures = false;
  double standingSince = -1;
  bool warpReady = false;
  std::string warpStrip;
  std::vector<std::string> cities;
  std::string bossName, bossGrade, bossTimer;
  bool listHidden = false, areaListShown = false, pointListShown = false;
  // The own map's place icons, then the point list of the boss's map: each
  // row's name and kind sprite, the waypoint's icon tapped, the portal's row.
  std::vector<WorldEntry_PLACE> ownIcons;
  std::vector<std::pair<std::string, std::string>> points;
  bool waypointRowOn = false, portalRowOff = false, askedPrice = false;
  engine::Vector2 waypointMark{-1, -1}, portalMark{-1, -1};
  int64_t portalWaypoint = -1, chosenWaypoint = 0, arrivedOn = 0;
};

// The row of the shown point list for a kind of point.
Item_Hud_Portal* MapRoadPointRow(UIPanel_ZoneMap& zone, WorldEntry_PLACE kind) {
  if (!Live(zone._PortalScroll.Get())) return nullptr;
  for (const auto& row : zone._PortalScroll->Rows())
    if (Live(row.Get()) && row->Info() && row->Info()->OrderValue == kind) return row.Get();
  return nullptr;
}

bool MapBossRoad::Step(double now) {
  if (!pictures) {
    RegisterMapRoadPictures();
    pictures = true;
  }
  auto* zone = MapRoadShown<UIPanel_ZoneMap>();
  const auto settledOn = [&](int64_t map) { return zone && zone->InsertMapIndex() == map && zone->IsLoadTotallyComplete(); };
  UIEntry_FieldBoss* bosses = zone ? zone->_fieldBoss.Get() : nullptr;
  const auto bossRow = [&]() -> UISlot_FieldBossTimer* {
    if (!Live(bosses) || !bosses->_timerScroll) return nullptr;
    for (const auto& c : bosses->_timerScroll->ViewItemList())
      if (auto* row = dynamic_cast<UISlot_FieldBossTimer*>(c.Get()); row && Live(row)) return row;
    return nullptr;
  };
  switch (phase) {
    case 0: {  // the minimap's zone map button
      waited = "the zone map from the minimap";
      if (ZoneMapFromTheMinimap(*this, standingSince, now)) Next(now);
      return false;
    }
    case 1: {  // the district row readies both ways there
      waited = "the district's mark";
      if (!zone || !zone->_ZoneScroll || !zone->_ZoneScroll->_loopSroll) return false;
      if (Live(zone->ImgSectorPos()) && zone->BtnWarp()->IsInteractable()) {
        warpReady = true;
        for (const auto& icon : zone->UsingIconObjectList())
          if (Live(icon.Get())) ownIcons.push_back(icon->GetOrderValue());
        Next(now);
        return false;
      }
      for (const auto& c : zone->_ZoneScroll->_loopSroll->ViewItemList())
        if (auto* row = dynamic_cast<Item_Hud_Sector*>(c.Get()); row && Live(row) && row->Info() &&
                                                                  row->Info()->SectorType == eSectorType::CITY)
          Tapped(row->tgl.Get(), now);
      return false;
    }
    case 2: {  // the warp: this map has no waypoint to jump to
      waited = "the warp's refusal";
      if (!zone) return false;
      const std::string strip = vorn::e2e::StripText();
      if (strip.find("UI_LIMIT_MAP_NOT_USE_CONTENT") != std::string::npos) {
        warpStrip = strip;
        Next(now);
        return false;
      }
      Tapped(zone->BtnWarp(), now);
      return false;
    }
    case 3: {  // the field boss list: the city tab and the boss's countdown
      waited = "the field boss list's countdown";
      if (!zone) return false;
      UISlot_FieldBossTimer* row = bossRow();
      if (row && !LabelText(row->_bossTimer.Get()).empty()) {
        for (const auto& c : bosses->_cityScroll->ViewItemList())
          if (auto* city = dynamic_cast<UISlot_FieldBossCity*>(c.Get()); city && Live(city))
            cities.push_back(LabelText(city->_txtCityName.Get()));
        bossName = LabelText(row->_txtBossName.Get());
        bossGrade = LabelText(row->_txtBossType.Get());
        bossTimer = LabelText(row->_bossTimer.Get());
        Next(now);
        return false;
      }
      if (!Live(bosses)) Tapped(zone->_btnFieldBoss.Get(), now);
      return false;
    }
    case 4: {  // the boss's row: its map with the area list
      waited = "the boss's map";
      if (settledOn(200)) {
        listHidden = !Live(bosses);
        areaListShown = zone->SetupScrollType() == eSetupScrollType::SECTOR_SCROLL && Live(zone->_ZoneScroll.Get());
        Next(now);
        return false;
      }
      if (UISlot_FieldBossTimer* row = bossRow()) Tapped(row->_btnSelect.Get(), now);
      return false;
    }
    case 5: {  // the point list's tab on that map
      waited = "the point list of map 200";
      if (!zone) return false;
      if (zone->SetupScrollType() == eSetupScrollType::PORTAL_SCROLL && Live(zone->_PortalScroll.Get()) &&
          !Live(zone->_ZoneScroll.Get())) {
        pointListShown = true;
        for (const auto& row : zone->_PortalScroll->Rows())
          if (Live(row.Get()) && row->Info()) {
            const engine::Sprite* sprite = Live(row->PortalIcon.Get()) ? row->PortalIcon->sprite() : nullptr;
            points.emplace_back(LabelText(row->PortalName.Get()), sprite ? sprite->name() : "");
          }
        Next(now);
        return false;
      }
      Tapped(zone->TglPortal(), now);
      return false;
    }
    case 6: {  // the portal's row marks the portal; a portal is no waypoint to warp to
      waited = "the portal's mark";
      if (!zone) return false;
      const Item_Hud_Portal* row = MapRoadPointRow(*zone, WorldEntry_PLACE::ICON_PORTAL);
      if (row && row->Tgl() && row->Tgl()->isOn() && Live(zone->ImgSectorPos())) {
        const engine::Vector3 at = zone->ImgSectorPos()->transform()->localPosition();
        portalMark = {at.x, at.y};
        portalWaypoint = zone->WayPointIndex();
        Next(now);
        return false;
      }
      if (row) Tapped(row->Tgl(), now);
      return false;
    }
    case 7: {  // the waypoint's icon on the picture lights its row and marks it
      waited = "the waypoint's mark";
      if (!zone) return false;
      if (zone->WayPointIndex() != 0 && Live(zone->ImgSectorPos())) {
        chosenWaypoint = zone->WayPointIndex();
        const Item_Hud_Portal* row = MapRoadPointRow(*zone, WorldEntry_PLACE::ICON_WAYPOINT);
        waypointRowOn = row && row->Tgl() && row->Tgl()->isOn();
        const Item_Hud_Portal* portal = MapRoadPointRow(*zone, WorldEntry_PLACE::ICON_PORTAL);
        portalRowOff = portal && portal->Tgl() && !portal->Tgl()->isOn();
        const engine::Vector3 at = zone->ImgSectorPos()->transform()->localPosition();
        waypointMark = {at.x, at.y};
        Next(now);
        return false;
      }
      for (const auto& icon : zone->UsingIconObjectList())
        if (Live(icon.Get()) && icon->GetOrderValue() == WorldEntry_PLACE::ICON_WAYPOINT)
          Tapped(icon->gameObject()->GetComponent<engine::Button>(), now);
      return false;
    }
    case 8: {  // the warp to the chosen waypoint: its price asked, then the jump
      waited = "the warp to the waypoint";
      auto* cost = UIManager::GetWindow<UIPopup_Common_Cost>();
      if (cost && cost->IsShow() && UIManager::HasOpenWindow<UIPopup_Common_Cost>()) {
        askedPrice = true;
        Tapped(cost->BtnEnter(), now);
        return false;
      }
      if (askedPrice && !zone) {
        Next(now);
        return false;
      }
      if (zone && !askedPrice) Tapped(zone->BtnWarp(), now);
      return false;
    }
    case 9: {  // the jump lands on the waypoint's map
      waited = "the field of map 200";
      const DataManager* dm = DataManager::inst();
      arrivedOn = dm ? dm->CurMapIndex() : 0;
      return arrivedOn == 200 && vorn::client::FieldSettled();
    }
    default: return true;
  }
}

TEST(e2e_map, TheWarpWithoutAWaypointIsRefusedAndTheFieldBossRowOpensTheBosssMap) {
  MapBossRoad road;
  std::string failure;
  const vorn::e2e::RoadRun run = vorn::e2e::PlayPhases(
      "map", VORN_CLIENT_CONTENT, road, [&](double now) { return road.Step(now); }, failure, 200, 30);
  ASSERT_TRUE(run.failure.empty() && failure.empty())
      << run.failure << failure << "\nphase " << road.phase << "\n" << run.peers << run.log;
  EXPECT_TRUE(road.warpReady) << "a chosen district readies the warp";
  EXPECT_NE(road.warpStrip.find("UI_LIMIT_MAP_NOT_USE_CONTENT"), std::string::npos) << road.warpStrip;
  EXPECT_EQ(road.cities, std::vector<std::string>{"Lantern Square"}) << "the city of the boss's spawn";
  EXPECT_EQ(road.bossName, "Ridge tyrant");
  EXPECT_FALSE(road.bossGrade.empty()) << "a field boss names its grade";
  // An hourly boss: less than an hour to wait, in minutes or under one.
  EXPECT_EQ(road.bossTimer.rfind("in ", 0), 0u) << road.bossTimer;
  EXPECT_TRUE(road.listHidden) << "the list goes as its row opens the map";
  EXPECT_TRUE(road.areaListShown) << "the boss's map opens on its area list";
  EXPECT_TRUE(road.pointListShown);
  // Map 100's picture marks its portals (each looked up by its own link) and its exchange post.
  const auto icons = [&](WorldEntry_PLACE kind) { return std::count(road.ownIcons.begin(), road.ownIcons.end(), kind); };
  EXPECT_EQ(icons(WorldEntry_PLACE::ICON_PORTAL), 2) << "portals 1001 and 1002; 2002 starts no link";
  EXPECT_EQ(icons(WorldEntry_PLACE::ICON_GADGET_GATHER), 1) << "the exchange post";
  EXPECT_EQ(icons(WorldEntry_PLACE::ICON_WAYPOINT), 0);
  // Map 200 lists its portal back and its waypoint, portals first, each with its kind's sprite.
  EXPECT_EQ(road.points, (std::vector<std::pair<std::string, std::string>>{
                             {"PORTAL_NAME_2001", "SPR_Icon_MiniMap_Potal"}, {"WAYPOINT_2101", "SPR_Icon_MiniMap_Waypoint"}}));
  EXPECT_TRUE(road.waypointRowOn) << "the tapped icon lights its row";
  EXPECT_TRUE(road.portalRowOff) << "and only its row";
  EXPECT_EQ(road.chosenWaypoint, 2101) << "the waypoint becomes the warp's target";
  EXPECT_TRUE(road.askedPrice) << "the warp asks its price first";
  EXPECT_EQ(road.arrivedOn, 200) << "and lands on the waypoint's map";
  // Marks stand 40 units above the point: waypoint (4, 0, 8), portal (5, 0, 5), 5.12 picture units a metre.
  EXPECT_NEAR(road.waypointMark.x, 20.48f, 0.01f);
  EXPECT_NEAR(road.waypointMark.y, 80.96f, 0.01f);
  EXPECT_NEAR(road.portalMark.x, 25.6f, 0.01f);
  EXPECT_NEAR(road.portalMark.y, 65.6f, 0.01f);
  EXPECT_EQ(road.portalWaypoint, 0) << "a portal is no waypoint to warp to";
  // The refused warp asked the game server for no jump; the warp to the chosen waypoint did.
  std::vector<std::string> jumps;
  for (const auto& e : run.peerEntries)
    if (e.server == "game" && e.request == "MovePortal") jumps.push_back(e.fields);
  ASSERT_EQ(jumps.size(), 1u) << run.peers;
  EXPECT_NE(jumps[0].find("Type: WAYPOINT, TypeIdx: 2101"), std::string::npos) << jumps[0];
}

TEST(e2e_map, TheZoneMapFromTheMinimapWalksToATappedPointAndListsTheWebServersBonuses) {
  MapRoad road;
  std::string failure;
  const vorn::e2e::RoadRun run = vorn::e2e::PlayPhases(
      "map", VORN_CLIENT_CONTENT, road, [&](double now) { return road.Step(now); }, failure, 200, 30);
  ASSERT_TRUE(run.failure.empty() && failure.empty())
      << run.failure << failure << "\nphase " << road.phase << " leader " << road.leaderFromGoal << " m off\n"
      << run.peers << run.log;
  EXPECT_EQ(road.firstName, "MAP_TITLE_100");
  EXPECT_TRUE(road.hotButtonShown);
  EXPECT_EQ(road.hotLabel, "HOT_EXP") << "the running bonus of the shown map";
  EXPECT_EQ(road.worldIcons, 2u);
  EXPECT_EQ(road.otherName, "MAP_TITLE_200");
  // The nearest walkable texel of the tap, (100, 128), on the 512-unit picture.
  EXPECT_NEAR(road.otherPointer.x, -56.0f, 0.01f);
  EXPECT_NEAR(road.otherPointer.y, 0.0f, 0.01f);
  EXPECT_EQ(road.backName, "MAP_TITLE_100");
  EXPECT_EQ(road.areaRows, std::vector<std::string>{"SECTOR_TITLE_10001"});
  // The district's spot, (30, 0, 30) in the world, marked a little above its place on the picture.
  EXPECT_EQ(road.districtTarget, engine::Vector3(30.0f, 0.0f, 30.0f));
  EXPECT_NEAR(road.districtMark.x, 153.6f, 0.01f);
  EXPECT_NEAR(road.districtMark.y, 165.6f, 0.01f);
  // On the own map the tap is sampled on the navigation mesh: open ground stays where it was tapped.
  EXPECT_NEAR(road.goalPointer.x, kMapRoadGoalOnPicture.x, 0.5f);
  EXPECT_NEAR(road.goalPointer.y, kMapRoadGoalOnPicture.y, 0.5f);
  EXPECT_TRUE(road.closedOnMove) << "the zone map closes as the walk starts";
  EXPECT_LE(road.leaderFromGoal, 1.0f);
  EXPECT_NE(std::find(road.hotAreas.begin(), road.hotAreas.end(), "MAP_TITLE_100"), road.hotAreas.end())
      << ::testing::PrintToString(road.hotAreas);
  EXPECT_NE(std::find(road.hotAreas.begin(), road.hotAreas.end(), "MAP_TITLE_200"), road.hotAreas.end())
      << ::testing::PrintToString(road.hotAreas);
  EXPECT_EQ(road.hotBonuses, (std::vector<std::string>{"HOT_EXP", "DROP_EVENT"}));
  EXPECT_FALSE(road.hotDetailTitle.empty()) << "the detail names its bonus";
  EXPECT_GT(road.hotDetailRows, 0u) << "and lists what it grants";

  // The web server heard the drop list, then the bonus list, each pair with
  // the web token; an opening within the client's wait between asks asks nothing.
  std::vector<std::string> web;
  for (const auto& e : run.peerEntries)
    if (e.server == "web" && (e.request == "EventMonsterDropList" || e.request == "HotTimeBuffList")) {
      web.push_back(e.request);
      EXPECT_EQ(e.outcome.rfind("200 ", 0), 0u) << e.request << ": " << e.outcome;
    }
  ASSERT_FALSE(web.empty());
  for (size_t i = 0; i < web.size(); ++i)
    EXPECT_EQ(web[i], i % 2 == 0 ? "EventMonsterDropList" : "HotTimeBuffList") << i;
  EXPECT_EQ(web.size() % 2, 0u);
  // The game server took the walk's moves, the last of them at the goal.
  const vorn::test::PeerLogEntry* lastMove = nullptr;
  for (const auto& e : run.peerEntries)
    if (e.server == "game" && e.request == "Move") lastMove = &e;
  ASSERT_NE(lastMove, nullptr) << run.peers;
  EXPECT_EQ(lastMove->outcome.rfind("model;", 0), 0u) << lastMove->outcome;
}

// The zone map's field boss button lists the cities with bosses, and each
// city's toggle its own bosses: one the server told up reads as up, one it
// told dead counts down to its next spawn. Left open on a city, a boss's row
// follows the server's spawn and death pushes: counting down, up, counting down again.
TEST(e2e_map, TheZoneMapsFieldBossesShowWhichBossIsUpEachCitysOwnAndFollowTheServersPushes) {
  struct Row {
    std::string name, timer;
    bool countingDown = false;
    bool operator==(const Row&) const = default;
  };
  const auto rowsOf = [](UIEntry_FieldBoss& bosses) {
    std::vector<Row> rows;
    for (auto* slot : bosses._timerScroll->gameObject()->GetComponentsInChildren<UISlot_FieldBossTimer>())
      if (slot->gameObject()->activeInHierarchy())
        rows.push_back({LabelText(slot->_txtBossName.Get()), LabelText(slot->_bossTimer.Get()), slot->CountingDown()});
    return rows;
  };
  const auto shownBosses = []() -> UIEntry_FieldBoss* {
    auto* zone = vorn::e2e::ShownWindow<UIPanel_ZoneMap>();
    UIEntry_FieldBoss* bosses = zone ? zone->_fieldBoss.Get() : nullptr;
    return bosses && bosses->gameObject()->activeInHierarchy() ? bosses : nullptr;
  };
  // The rows of `city` once its toggle shows them; a tap on it meanwhile.
  const auto cityRows = [&](vorn::e2e::PopupSteps& road, int64_t city, double now, std::vector<Row>& rows) {
    UIEntry_FieldBoss* bosses = shownBosses();
    if (!bosses) return false;
    DataManager* dm = DataManager::inst();
    if (dm && dm->BossData().IsCuerSelectCity(city)) {
      rows = rowsOf(*bosses);
      if (!rows.empty()) return true;
    }
    for (auto* slot : bosses->_cityScroll->gameObject()->GetComponentsInChildren<UISlot_FieldBossCity>())
      if (slot->CityIndex() == city) road.Tapped(slot->_tglSelect.Get(), now);
    return false;
  };
  vorn::e2e::PopupSteps road;
  road.Press<UIPanel_ZoneMap>("the zone map from the minimap, the bosses told", [&]() -> engine::Component* {
    auto* hud = UIManager::GetWindow<UIPanel_RunMain>();
    DataManager* dm = DataManager::inst();
    // The last of the arrival's boss notices has come.
    if (!vorn::client::FieldSettled() || !hud || !hud->IsShow() || !dm || dm->BossData().HasFieldBoss(9601) ||
        !dm->BossData().HasFieldBoss(9602))
      return nullptr;
    UIEntry_RunMainSubMenuMinimap* minimap = hud->UIMainMinimap();
    return Live(minimap) ? static_cast<engine::Component*>(minimap->_ZoneMapButton.Get())
                         : hud->_tglSubMenuMinimap.Get();
  });
  std::vector<std::string> cities;
  road.Then("the field boss list's cities", [&](double now) {
    UIEntry_FieldBoss* bosses = shownBosses();
    if (!bosses) {
      if (auto* zone = vorn::e2e::ShownWindow<UIPanel_ZoneMap>()) road.Tapped(zone->_btnFieldBoss.Get(), now);
      return false;
    }
    cities.clear();
    for (auto* city : bosses->_cityScroll->gameObject()->GetComponentsInChildren<UISlot_FieldBossCity>())
      if (city->gameObject()->activeInHierarchy()) cities.push_back(LabelText(city->_txtCityName.Get()));
    return !cities.empty();
  });
  std::vector<Row> first, second;
  road.Then("the first city's bosses", [&](double now) { return cityRows(road, 100, now, first); });
  // The Old Boar's row, each time it turns between up and counting down.
  const std::string upNow = "Up now";  // the content's MONSTER_SPAWN_APPEARANCE
  std::vector<Row> boar;
  road.Then("the Old Boar's row down, up and down again", [&](double now) {
    std::vector<Row> rows;
    if (!cityRows(road, 100, now, rows)) return false;
    const auto row = std::find_if(rows.begin(), rows.end(), [](const Row& r) { return r.name == "Old Boar"; });
    if (row == rows.end() || row->timer.empty()) return false;
    if (boar.empty() || (boar.back().timer == upNow) != (row->timer == upNow)) boar.push_back(*row);
    return boar.size() >= 3;
  });
  road.Then("the second city's toggle, until its boss shows", [&](double now) {
    return cityRows(road, 200, now, second) && second.size() == 1 && second[0].name == "Dune Wyrm";
  });
  vorn::e2e::ScreenRoad map{.scenario = "map-field-boss", .content = VORN_CLIENT_CONTENT, .virtualLimit = 240};
  const vorn::e2e::RoadRun run = map.Play(road, [&](double now) { return road.Step(now); });
  const auto timers = [](const std::vector<Row>& rows) {
    std::vector<std::string> out;
    for (const Row& r : rows) out.push_back(r.name + ": " + r.timer);
    return ::testing::PrintToString(out);
  };
  ASSERT_TRUE(map.Done(run, road, road.Last())) << timers(boar) << map.Story(run, road);
  // The map road's own Lantern Square boss beside the two cities of the scenario's rows.
  EXPECT_EQ(cities.size(), 3u) << ::testing::PrintToString(cities);
  EXPECT_NE(std::find(cities.begin(), cities.end(), "Lantern Square"), cities.end()) << ::testing::PrintToString(cities);
  ASSERT_EQ(first.size(), 2u);
  // The Old Boar, told dead, counts down; the Mire Witch, told spawned, is up.
  EXPECT_EQ(first[0].name, "Old Boar");
  EXPECT_TRUE(first[0].countingDown);
  EXPECT_NE(first[0].timer, "Up now");
  EXPECT_EQ(first[1].name, "Mire Witch");
  EXPECT_EQ(first[1].timer, "Up now");
  EXPECT_FALSE(first[1].countingDown);
  // The Dune Wyrm, listed up at the arrival.
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0].timer, "Up now");
  // The Old Boar's open row: his spawn is up, his death counts down to his hour again.
  ASSERT_EQ(boar.size(), 3u) << timers(boar);
  EXPECT_TRUE(boar[0].countingDown) << boar[0].timer;
  EXPECT_EQ(boar[1].timer, "Up now");
  EXPECT_FALSE(boar[1].countingDown);
  EXPECT_TRUE(boar[2].countingDown) << boar[2].timer;
  EXPECT_NE(boar[2].timer, "Up now");
}

// The area list of a map with hunting grounds: each ground's row names its
// level range, the field boss's row counts down to his hour, and a row's drop
// button opens the list of what drops there, as a grid of items or as rows
// naming the monsters that drop each. The box beside the map tells which jobs
// the first ground's monster hits harder or softer, in words once checked.
TEST(e2e_map, TheAreaListsGroundsShowTheirDropsAndTheirMonstersJobResistances) {
  struct Area {
    std::string name, level, timer;
    bool operator==(const Area&) const = default;
  };
  struct Cell {
    int64_t item = 0;
    std::string text;
    bool operator==(const Cell&) const = default;
  };
  vorn::e2e::PopupSteps road;
  bool pictures = false;
  const auto zoneMap = []() -> UIPanel_ZoneMap* {
    auto* zone = MapRoadShown<UIPanel_ZoneMap>();
    return zone && zone->InsertMapIndex() == 100 && zone->IsLoadTotallyComplete() ? zone : nullptr;
  };
  const auto rowOf = [&](eSectorType type) -> Item_Hud_Sector* {
    UIPanel_ZoneMap* zone = zoneMap();
    if (!zone || !Live(zone->_ZoneScroll.Get()) || !zone->_ZoneScroll->_loopSroll) return nullptr;
    for (const auto& c : zone->_ZoneScroll->_loopSroll->ViewItemList())
      if (auto* row = dynamic_cast<Item_Hud_Sector*>(c.Get()); row && Live(row) && row->Info() &&
                                                                row->Info()->SectorType == type)
        return row;
    return nullptr;
  };
  // The drop popup's shown list, once it has cells.
  const auto dropCells = [&](bool block) {
    std::vector<Cell> cells;
    UIPanel_ZoneMap* zone = zoneMap();
    Add_Popup_Zone_Mob* drops = zone ? zone->_add_Popup_ZoneMob.Get() : nullptr;
    UIEntry_BlockLoopList* list = !Live(drops)   ? nullptr
                                  : block        ? drops->_blockLoopList.Get()
                                                 : static_cast<UIEntry_BlockLoopList*>(drops->_scrollLoopList.Get());
    if (!Live(list)) return cells;
    for (const auto& c : list->ViewItemList())
      if (auto* cell = dynamic_cast<Item_BlockItem*>(c.Get()); cell && Live(cell) && cell->Info()) {
        auto* row = dynamic_cast<Item_ScrollItem*>(cell);
        cells.push_back({cell->Info()->ITEM_INDEX, row ? LabelText(row->_item_NameText.Get()) : ""});
      }
    return cells;
  };
  road.Then("the zone map from the minimap", [&](double now) {
    if (!pictures) {
      RegisterMapRoadPictures();
      pictures = true;
    }
    return ZoneMapFromTheMinimap(road, road.standingSince, now);
  });
  std::vector<Area> areas;
  std::string levelRange;
  road.Then("the area list's rows, the boss's countdown", [&](double) {
    UIPanel_ZoneMap* zone = zoneMap();
    if (!zone || !zone->_ZoneScroll->_loopSroll) return false;
    areas.clear();
    for (const auto& c : zone->_ZoneScroll->_loopSroll->ViewItemList())
      if (auto* row = dynamic_cast<Item_Hud_Sector*>(c.Get()); row && Live(row) && row->Info())
        areas.push_back({LabelText(row->SectorName.Get()), LabelText(row->SectorLevel.Get()),
                         Live(row->_txtLimitTime.Get()) ? LabelText(row->_txtLimitTime.Get()) : ""});
    levelRange = LabelText(zone->_txtZoneLevel.Get());
    const Item_Hud_Sector* boss = rowOf(eSectorType::BOSS);
    return areas.size() == 3 && boss && boss->CountingDown() && !areas.front().timer.empty();
  });
  // The fighter's and the wizard's cells: grade, then the sentence once checked.
  std::vector<std::string> grades, sentences;
  bool checkShown = false;
  road.Then("the resistance box's check", [&](double now) {
    UIPanel_ZoneMap* zone = zoneMap();
    UIEntry_JobDamageResistance* box = zone ? zone->_jobDamageResistance.Get() : nullptr;
    if (!Live(box)) return false;
    if (grades.empty()) {
      for (size_t i = 0; i < 2; ++i)
        if (UISlot_JobDamageResistanceItem* cell = box->_list[i].Get(); Live(cell))
          grades.push_back(LabelText(cell->_txt.Get()));
      checkShown = Live(box->_check.Get());
    }
    sentences.clear();
    for (size_t i = 0; i < 2; ++i)
      if (UISlot_JobDamageResistanceItem* cell = box->_list[i].Get(); Live(cell) && Live(cell->_desc.Get()))
        sentences.push_back(LabelText(cell->_desc.Get()));
    if (sentences.size() == 2) return true;
    road.Tapped(box->_check.Get(), now);
    return false;
  });
  std::vector<Cell> groundGrid, groundRows, bossRows;
  road.Then("the marsh's drops", [&](double now) {
    groundGrid = dropCells(true);
    if (groundGrid.size() >= 3) return true;
    if (Item_Hud_Sector* row = rowOf(eSectorType::FIELD)) road.Tapped(row->ShowItemList.Get(), now);
    return false;
  });
  road.Then("the marsh's drops as rows", [&](double now) {
    groundRows = dropCells(false);
    if (!groundRows.empty()) return true;
    UIPanel_ZoneMap* zone = zoneMap();
    if (zone && Live(zone->_add_Popup_ZoneMob.Get())) road.Tapped(zone->_add_Popup_ZoneMob->_tglScrollList.Get(), now);
    return false;
  });
  road.Then("the boss's drops", [&](double now) {
    bossRows = dropCells(false);
    if (bossRows.size() == 1) return true;
    if (Item_Hud_Sector* row = rowOf(eSectorType::BOSS)) road.Tapped(row->ShowItemList.Get(), now);
    return false;
  });
  bool closed = false;
  road.Then("the drop list closed", [&](double now) {
    UIPanel_ZoneMap* zone = zoneMap();
    if (!zone) return false;
    closed = !Live(zone->_add_Popup_ZoneMob.Get());
    if (!closed) road.Tapped(zone->_add_Popup_ZoneMob->_btnClose.Get(), now);
    return closed;
  });
  vorn::e2e::ScreenRoad map{.scenario = "map-sectors", .content = VORN_CLIENT_CONTENT};
  const vorn::e2e::RoadRun run = map.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(map.Done(run, road, road.Last())) << map.Story(run, road);
  // Bosses first, then hunting grounds, then districts; the boss waits for his twelve o'clock.
  ASSERT_EQ(areas.size(), 3u);
  EXPECT_EQ(areas[0].name, "Bog lord");
  EXPECT_EQ(areas[0].level, "LV.20");
  EXPECT_EQ(areas[0].timer.rfind("in ", 0), 0u) << areas[0].timer;
  EXPECT_EQ(areas[1], (Area{"Reed marsh", "LV.3 ~ LV.5", ""}));
  EXPECT_EQ(areas[2].name, "SECTOR_TITLE_10001");
  EXPECT_EQ(levelRange, "LV.3 ~ LV.5") << "the map's range is its grounds', the boss's left out";
  // The toad hits fighters 30 % harder, wizards 30 % softer.
  EXPECT_TRUE(checkShown);
  EXPECT_EQ(grades, (std::vector<std::string>{"II", "II"}));
  EXPECT_EQ(sentences, (std::vector<std::string>{"Fighter deals 30% more", "Wizard deals 30% less"}));
  // The marsh's drops, the better grade first, then by kind; as rows, who drops each.
  EXPECT_EQ(groundGrid, (std::vector<Cell>{{1102, ""}, {2101, ""}, {2201, ""}}));
  EXPECT_EQ(groundRows, (std::vector<Cell>{{1102, "Marsh leech"}, {2101, "Marsh toad"}, {2201, "Marsh toad, Marsh leech"}}));
  EXPECT_EQ(bossRows, (std::vector<Cell>{{1104, "ITEM_NAME_1104"}})) << "a boss's drop names the item";
  EXPECT_TRUE(closed);
}

// A main quest that starts on the shown map: its giver's place carries the
// icon of a quest to take.
TEST(e2e_map, AMainQuestToTakeOnTheShownMapMarksItsGiversPlaceWithItsIcon) {
  vorn::e2e::PopupSteps road;
  bool pictures = false;
  const auto zoneMap = []() -> UIPanel_ZoneMap* {
    auto* zone = MapRoadShown<UIPanel_ZoneMap>();
    return zone && zone->InsertMapIndex() == 100 && zone->IsLoadTotallyComplete() ? zone : nullptr;
  };
  road.Then("the zone map, the quest to take told", [&](double now) {
    if (!pictures) {
      RegisterMapRoadPictures();
      pictures = true;
    }
    DataManager* dm = DataManager::inst();
    if (!dm || !dm->QuestDatas().CurAcceptQuestList().ContainsKey(7101)) return false;
    return ZoneMapFromTheMinimap(road, road.standingSince, now);
  });
  engine::Vector2 icon{-1, -1};
  std::string iconName;
  road.Then("the quest's icon on the picture", [&](double) {
    UIPanel_ZoneMap* zone = zoneMap();
    if (!zone) return false;
    // The icon carries the quest's entry; its picture is the one for a quest to take.
    for (const auto& i : zone->UsingIconObjectList())
      if (Live(i.Get()) && i->GetOrderValue() == WorldEntry_PLACE::ICON_QUEST) {
        const engine::Vector3 at = i->transform()->localPosition();
        icon = {at.x, at.y};
        iconName = i->gameObject()->name();
        return true;
      }
    return false;
  });
  vorn::e2e::ScreenRoad quest{.scenario = "quest-map", .content = VORN_CLIENT_CONTENT};
  const vorn::e2e::RoadRun run = quest.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(quest.Done(run, road, road.Last())) << quest.Story(run, road);
  // The giver stands at (10, 0, -10): 5.12 picture units a metre from the centre.
  EXPECT_NEAR(icon.x, 51.2f, 0.01f);
  EXPECT_NEAR(icon.y, -51.2f, 0.01f);
  EXPECT_EQ(iconName.rfind("ICON_QUEST_CAN_ACCEPT", 0), 0u) << iconName;
}

// The quest book the game server sends again while the minimap shows: the
// main quest to take that is a talk marks its giver's place on the minimap,
// in the sprite of a quest to take; the hunt to take marks nothing there.
TEST(e2e_map, AQuestBookComingWhileTheMinimapShowsMarksTheTalkToTakeAtItsGiver) {
  using J = nlohmann::json;
  const J clear = {{"push", "NtfyQuestClearList"},
                   {"message", {{"QuestClearList", {{{"QuestType", 0}, {"ValueKey", 0}, {"QuestIdx", 7001}, {"ClearCnt", 1}}}}}}};
  const J doc = {{"base", "quest"},
                 {"patch", "quest-map"},
                 {"servers", {{"game", {{"Ping", {{{"reply", J::object()}, {"pushes", {clear}}}, {{"reply", J::object()}}}}}}}}};
  const auto minimap = []() -> UIEntry_RunMainSubMenuMinimap* {
    auto* hud = UIManager::GetWindow<UIPanel_RunMain>();
    UIEntry_RunMainSubMenuMinimap* m = hud ? hud->UIMainMinimap() : nullptr;
    return Live(m) ? m : nullptr;
  };
  const auto questMarks = [](const UIEntry_RunMainSubMenuMinimap& m) {
    std::vector<WorldIconEntry*> out;
    for (const auto& ref : m.WorldIcons())
      if (WorldIconEntry* i = ref.Get(); Live(i) && i->GetOrderValue() == WorldEntry_PLACE::ICON_QUEST) out.push_back(i);
    return out;
  };
  vorn::e2e::PopupSteps road;
  size_t marksBefore = 99;
  std::vector<std::pair<std::string, engine::Vector3>> marks;
  road.Then("the minimap, both quests to take told", [&](double now) {
    DataManager* dm = DataManager::inst();
    auto* hud = UIManager::GetWindow<UIPanel_RunMain>();
    if (!vorn::client::FieldSettled() || !dm || !hud || !dm->QuestDatas().CurAcceptQuestList().ContainsKey(7102))
      return false;
    if (UIEntry_RunMainSubMenuMinimap* m = minimap()) {
      marksBefore = questMarks(*m).size();
      return true;
    }
    road.Tapped(hud->_tglSubMenuMinimap.Get(), now);
    return false;
  });
  road.Then("the talk's mark after the book came again", [&](double) {
    UIEntry_RunMainSubMenuMinimap* m = minimap();
    if (!m) return false;
    marks.clear();
    for (WorldIconEntry* i : questMarks(*m)) marks.emplace_back(i->gameObject()->name(), i->TargetWorldPos());
    return !marks.empty();
  });
  vorn::e2e::ScreenRoad play{.scenario = "quest-minimap", .json = doc.dump(), .content = VORN_CLIENT_CONTENT, .phaseLimit = 45};
  const vorn::e2e::RoadRun run = play.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(play.Done(run, road, road.Last())) << play.Story(run, road);
  EXPECT_EQ(marksBefore, 0u) << "the book at the arrival came before the minimap showed";
  ASSERT_EQ(marks.size(), 1u) << "the talk alone";
  EXPECT_EQ(marks[0].first.rfind("ICON_QUEST_CAN_ACCEPT", 0), 0u) << marks[0].first;
  EXPECT_NEAR(marks[0].second.x, 10.0f, 0.01f) << "at the giver's place";
  EXPECT_NEAR(marks[0].second.z, -10.0f, 0.01f);
}

// Two fingers on the world map: the map stops scrolling while the second
// finger is down, closing the fingers zooms the map out (never past its
// least scale), and lifting the second finger lets the map scroll again.
TEST(e2e_map, TwoFingersClosingOnTheWorldMapZoomItOutAndLiftingThemLetsItScrollAgain) {
  vorn::e2e::PopupSteps road;
  double standingSince = -1, pinchedAt = -1;
  float before = 0, after = 0;
  bool stillDuringPinch = false, scrollsAfter = false, worldStillShown = false;
  const auto world = [] { return MapRoadShown<UIPanel_WorldMap>(); };
  const auto scale = [&] {
    UIPanel_WorldMap* w = world();
    return w && w->_worldMapRect ? w->_worldMapRect->transform()->localScale().x : 0.0f;
  };
  bool pictures = false;
  road.Then("the zone map from the minimap", [&](double now) {
    if (!pictures) RegisterMapRoadPictures();
    pictures = true;
    return ZoneMapFromTheMinimap(road, standingSince, now);
  });
  road.Press<UIPanel_WorldMap>(
      "the world map", [] { auto* z = MapRoadShown<UIPanel_ZoneMap>(); return z ? z->_btnWorldMap.Get() : nullptr; },
      [&](UIPanel_WorldMap& w) {
        before = scale();
        return w._scrollRect && w._scrollRect->enabled();
      });
  road.Then("the second finger closing on the first", [&](double now) {
    UIPanel_WorldMap* w = world();
    if (!w || !w->_scrollRect) return false;
    const engine::Vector2 centre = engine::UITestDriver::ScreenCenter(w->_scrollRect->gameObject());
    const engine::Vector2 first = centre - engine::Vector2(150, 0), second = centre + engine::Vector2(150, 0);
    engine::input::InputScript input;
    input.TouchBegin(0, first).Wait(0.05).TouchBegin(1, second);
    for (int step = 1; step <= 8; ++step) input.Wait(0.05).TouchMove(1, second - engine::Vector2(20.0f * step, 0));
    pinchedAt = now;
    return true;
  });
  road.Then("the map still under the fingers", [&](double now) {
    if (now < pinchedAt + 0.3) return false;
    UIPanel_WorldMap* w = world();
    stillDuringPinch = w && w->_scrollRect && !w->_scrollRect->enabled();
    return true;
  });
  road.Then("the fingers lifted", [&](double now) {
    if (now < pinchedAt + 1) return false;
    UIPanel_WorldMap* w = world();
    if (!w || !w->_scrollRect) return false;
    const engine::Vector2 centre = engine::UITestDriver::ScreenCenter(w->_scrollRect->gameObject());
    engine::input::InputScript()
        .TouchEnd(1, centre)
        .Wait(0.05)
        .TouchEnd(0, centre - engine::Vector2(150, 0));
    pinchedAt = now;
    return true;
  });
  road.Then("the map free to scroll", [&](double now) {
    if (now < pinchedAt + 0.5) return false;
    UIPanel_WorldMap* w = world();
    worldStillShown = w != nullptr;
    scrollsAfter = w && w->_scrollRect && w->_scrollRect->enabled();
    after = scale();
    return true;
  });
  vorn::e2e::ScreenRoad map{.scenario = "map", .content = VORN_CLIENT_CONTENT};
  const vorn::e2e::RoadRun run = map.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(map.Done(run, road, road.Last())) << map.Story(run, road);
  EXPECT_FLOAT_EQ(before, UIPanel_WorldMap::MAX_ZOOMSCALE) << "the world map opens at its greatest scale";
  EXPECT_TRUE(stillDuringPinch) << "no scroll under two fingers";
  EXPECT_TRUE(worldStillShown) << "a pinch opens no map";
  EXPECT_TRUE(scrollsAfter);
  EXPECT_LT(after, before) << "closing fingers zoom out";
  EXPECT_GE(after, UIPanel_WorldMap::MIN_ZOOMSCALE);
}

}  // namespace

// The game server's event drop on the player's map starts the hot-time
// count of the minimap, opened from its tab, at the drop's time left. An end the server tells while the
// map has no drop ends nothing, and shows nothing either: the first count
// shown is the drop's, not a count made of the end's own times.
TEST(e2e_map, AnEventDropTheGameServerTellsCountsDownOnTheMinimapAndAnEndForNoneShowsNothing) {
  using J = nlohmann::json;
  const int64_t now =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  const auto drop = [now](uint64_t uid, int64_t endIn) {
    return J{{"Uid", uid},           {"NameKey", uid ? "DROP_EVENT" : ""}, {"AddDropRate", 20},
             {"StartTimestamp", now - 60}, {"EndTimestamp", now + endIn}};
  };
  J game = vorn::test::Scenario::Named("field").Field("game");
  game["spawns"] = J::array();
  game["inject"] = {{{"on", "load"}, {"after", 1.0}, {"push", "NtfyEventMonsterDrop"}, {"message", {{"Data", drop(0, 5 * 3600)}}}},
                    {{"on", "load"}, {"after", 6.0}, {"push", "NtfyEventMonsterDrop"}, {"message", {{"Data", drop(77, 5430)}}}}};
  // The item-period rows bring the hours-and-minutes wording of the count.
  const J doc = {{"base", "field"}, {"patch", "item-period"}, {"servers", J::object()}, {"field", {{"game", game}}}};
  vorn::e2e::RoadPhases road;
  road.waited = "the field";
  std::string first;
  vorn::e2e::ScreenRoad field{.scenario = "field-event-drop", .json = doc.dump(), .content = VORN_CLIENT_CONTENT};
  const auto step = [&](double now) {
    auto* hud = UIManager::GetWindow<UIPanel_RunMain>();
    UIEntry_RunMainSubMenuMinimap* minimap = hud ? hud->UIMainMinimap() : nullptr;
    UIRunMainTimeLimitCount* count = minimap ? minimap->HotTimeLimitCount() : nullptr;
    switch (road.phase) {
      case 0:
        road.waited = "the minimap from its tab";
        if (!vorn::client::FieldSettled() || !hud) return false;
        if (Live(minimap)) road.Next(now);
        else road.Tapped(hud->_tglSubMenuMinimap.Get(), now);
        return false;
      case 1:
        road.waited = "the minimap's hot-time count";
        if (count && count->IsRunning() && count->gameObject()->activeSelf()) {
          first = count->CurText();
          road.Next(now);
        }
        return false;
      default: return true;
    }
  };
  const vorn::e2e::RoadRun run = field.Play(road, step);
  ASSERT_TRUE(field.Done(run, road, 2)) << field.Story(run, road);
  // An hour and a half left (and a few seconds of the road gone): "01h 30m" or "01h 29m".
  EXPECT_EQ(first.rfind("01h ", 0), 0u) << first;
}
