/*
 * Runs the world map window: icons for the worlds, a list of cities to travel to, and two-finger
 * zoom. Awake creates the icons from the world table; each Open puts the map back to its largest
 * scale, placed by the icon of the player's current map. Pressing an icon closes the window and
 * sends the map index to the zone map, while a city row moves the player through WorldManager.
 * Zoom handlers are bound only while the panel is enabled: the second finger's start moves the
 * pivot, its perform event runs a per-frame routine, and its end stops that.
 */
#include "ui/screens/map/UIPanel_WorldMap.h"

#include <algorithm>

#include "engine/AssetCatalogue.h"
#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/input/InputActions.h"
#include "engine/ui/Templates.h"
#include "presentation/input/WorldMapInputManager.h"
#include "shell/EventManager.h"
#include "state/DataManager.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cAssetTable.h"
#include "tables/gen/cMapBasicTable.h"
#include "tables/gen/cMapWorldTable.h"
#include "tables/gen/cWaypointTable.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPartsGrid.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/map/UIPanel_ZoneMap.h"
#include "world/manager/WorldManager.h"

namespace VORN {

namespace world_map_types {
VORN_REGISTER_TYPE(UIPanel_WorldMap)
VORN_REGISTER_TYPE(UIEntry_WorldMapIcon)
VORN_REGISTER_TYPE(UIEntry_CityWarp)
VORN_REGISTER_TYPE(UISlot_WorldMapCity)
}  // namespace world_map_types

namespace {
constexpr const char* kWorldMapIconTemplate = "UIEntry_WorldMapIcon";
}  // namespace

// Only the direction of the change counts, not its size, so the scale moves by one unit per second
// however fast the fingers go. Scale 1.2 with a distance going from 100 to 140 in a 0.02 s frame
// gives 1.22; an equal distance changes nothing, and the limits apply in each case.
float PinchZoomStep(float scale, float previousDistance, float distance, float frameSeconds, float minScale,
                    float maxScale) {
  if (distance > previousDistance) scale += frameSeconds;
  else if (distance < previousDistance) scale -= frameSeconds;
  return std::clamp(scale, minScale, maxScale);
}

// ---- Icons.

void UIEntry_WorldMapIcon::DeclareFields(engine::WidgetFields<UIEntry_WorldMapIcon>& f) {
  f.Field("worldIcon", &UIEntry_WorldMapIcon::worldIcon);
  f.Field("btnWorld", &UIEntry_WorldMapIcon::btnWorld);
  f.Field("_tfNameParent", &UIEntry_WorldMapIcon::_tfNameParent);
  f.Field("_tfNameParent/worldName", &UIEntry_WorldMapIcon::worldName);
}

engine::Routine UIEntry_WorldMapIcon::Start() {
  engine::Ref<UIEntry_WorldMapIcon> self(this);
  if (btnWorld)
    btnWorld->onClick().AddListener([self] {
      if (!self) return;
      // The index is copied before the window closes, so the event after it no longer depends on
      // the icon.
      const int64_t map = self->mapIndex;
      UIManager::CloseWindow<UIPanel_WorldMap>(false);
      EventManager::inst()->OnZoneMapChangeMapData(map, eSetupScrollType::NONE, 0);
    });
  co_return;
}

// Reads the position, name key and asset key, so CreateWorldData has to fill those in first. A
// missing asset row leaves the icon placed and named, with the picture it had.
void UIEntry_WorldMapIcon::LoadWorldIcon() {
  if (auto* rect = gameObject()->GetComponent<engine::RectTransform>()) rect->SetAnchoredPosition({Icon_PosX, Icon_PosY});
  if (worldName) worldName->SetText(TableManager::GetLocalizeString(worldNameKey));
  const auto asset = detail::Row(TableManager::assetTable(), tbl::cAssetTable_Key(worldIconAssetKey));
  if (!asset) return;
  engine::Ref<UIEntry_WorldMapIcon> self(this);
  UIManager::LoadAtlasSprite("UIAtlas_Content_MapMark", asset->ASSET_NAME.str(), [self](engine::Sprite* sprite) {
    if (self && self->worldIcon && sprite) self->worldIcon->SetSprite(sprite);
  });
}

// Undoes the map's scale on the name alone: on a map at scale 2 the label gets 0.5 and keeps its
// size on screen. Zero is skipped to avoid the division.
void UIEntry_WorldMapIcon::SetTextSize(float scale) {
  if (_tfNameParent && scale != 0.0f) _tfNameParent->transform()->SetLocalScale({1.0f / scale, 1.0f / scale, 1.0f});
}

// ---- The city list.

void UISlot_WorldMapCity::DeclareFields(engine::WidgetFields<UISlot_WorldMapCity>& f) {
  f.Field("_btnGoCity", &UISlot_WorldMapCity::_btnGoCity);
  f.Field("_txtCityName", &UISlot_WorldMapCity::_txtCityName);
  f.Field("_imgSelect", &UISlot_WorldMapCity::_imgSelect);
}

int64_t UISlot_WorldMapCity::MapIndex() const { return _mapInfo ? _mapInfo->MAP_INDEX : 0; }

void UISlot_WorldMapCity::Setup(const engine::AnyArgs& args_) {
  _mapInfo = nullptr;
  if (args_ && !args_->empty()) (*args_)[0].TryGet(_mapInfo);
  SelectedMap selected;
  // Subscribes only when handed another shared value than the one it watches. A row set up again
  // with the same one keeps its subscription, so it does not react twice to a change.
  if (args_ && args_->size() > 1 && (*args_)[1].TryGet(selected) && selected != _selectMapIndex) {
    _selectMapIndex = std::move(selected);
    // The old watch ends before the new one starts; otherwise a change in the former value could
    // still mark this row.
    _watch.Dispose();
    engine::Ref<UISlot_WorldMapCity> self(this);
    _watch = _selectMapIndex->Subscribe([self](const int64_t& value) {
      if (self) self->SetSelectUI(value);
    });
  }
  if (_txtCityName) _txtCityName->SetText(_mapInfo ? TableManager::GetLocalizeString(_mapInfo->AREA_NAME) : "");
  // A new subscription is not relied on for the first state: the mark is set here by hand, since
  // the row may now show another city.
  SetSelectUI(_selectMapIndex ? _selectMapIndex->Value() : 0);
}

engine::Routine UISlot_WorldMapCity::Start() {
  engine::Ref<UISlot_WorldMapCity> self(this);
  if (_btnGoCity)
    _btnGoCity->onClick().AddListener([self] {
      if (self) self->GotoCity();
    });
  co_return;
}

void UISlot_WorldMapCity::SetSelectUI(int64_t selected) {
  // Zero stands for no selection, and is also the MapIndex of a row without a city, so without the
  // first test an empty row would be marked.
  if (_imgSelect) _imgSelect->gameObject()->SetActive(selected != 0 && selected == MapIndex());
}

// Travels to the first waypoint found on the city's map. A city without one returns before the
// selection changes, so no row is marked for a journey that does not start.
void UISlot_WorldMapCity::GotoCity() {
  if (!_mapInfo) return;
  std::shared_ptr<tbl::cWaypointTable_Record> waypoint;
  detail::ForEachRow(TableManager::waypointTable(), [&](const auto& r) {
    if (!waypoint && r && r->MAP_INDEX == _mapInfo->MAP_INDEX) waypoint = r;
  });
  if (!waypoint) return;
  // Setting the shared value marks this row and clears the one before it, as each row compares the
  // new index with its own.
  if (_selectMapIndex) _selectMapIndex->SetValue(_mapInfo->MAP_INDEX);
  if (WorldManager* world = WorldManager::inst()) world->MoveWaypoint(waypoint->WAYPOINT_INDEX, {});
}

void UIEntry_CityWarp::DeclareFields(engine::WidgetFields<UIEntry_CityWarp>& f) {
  f.Field("_btnClose", &UIEntry_CityWarp::_btnClose);
  LoopListField(f, "_cityScroll", &UIEntry_CityWarp::_cityScroll, {"UISlot_WorldMapCity"});
}

void UIEntry_CityWarp::Awake() {
  Arvelin::UIEntry::Awake();
  // Gathered once, so later Setup calls only build rows. The order of the list is the order of the
  // table scan.
  detail::ForEachRow(TableManager::mapBasicTable(), [&](const auto& r) {
    if (r && r->AREA_TYPE == eNetAreaType::ZONE_CITY) _cityArray.push_back(r);
  });
  engine::Ref<UIEntry_CityWarp> self(this);
  if (_btnClose)
    _btnClose->onClick().AddListener([self] {
      if (self) self->gameObject()->SetActive(false);
    });
}

void UIEntry_CityWarp::Setup(const engine::AnyArgs&) {
  // The selection is cleared before the rows are made, so the list opens with no city marked.
  // Every row receives this same shared value, which is how one choice reaches them all.
  _selectMapIndex->SetValue(0);
  std::vector<engine::AnyList> rows;
  for (const auto& city : _cityArray) rows.push_back(engine::AnyList{engine::Any(city), engine::Any(_selectMapIndex)});
  if (_cityScroll) _cityScroll->InitItemSetupArguments(rows);
}

// ---- The window.

UIPanel_WorldMap::UIPanel_WorldMap() = default;
UIPanel_WorldMap::~UIPanel_WorldMap() = default;

void UIPanel_WorldMap::DeclareFields(engine::WidgetFields<UIPanel_WorldMap>& f) {
  f.Field("_scrollRect", &UIPanel_WorldMap::_scrollRect);
  f.Field("_scrollRect/_worldMapRect", &UIPanel_WorldMap::_worldMapRect);
  f.Field("_scrollRect/_worldMapRect/_EntryParent", &UIPanel_WorldMap::_EntryParent);
  f.Field("_BtnBack", &UIPanel_WorldMap::_BtnBack);
  f.Field("_BtnHome", &UIPanel_WorldMap::_BtnHome);
  f.Field("_btnCityList", &UIPanel_WorldMap::_btnCityList);
  f.Field("_WorldNameTitle", &UIPanel_WorldMap::_WorldNameTitle);
  f.Field("_cityWarp", &UIPanel_WorldMap::_cityWarp,
          std::function<UIEntry_CityWarp*(engine::TemplateContext&, const std::string&)>(
              [](engine::TemplateContext& t, const std::string& path) {
                return t.Widget<UIEntry_CityWarp>(path);
              }));
}

void UIPanel_WorldMap::Awake() {
  Arvelin::UIPanel::Awake();
  worldMapControl = std::make_unique<WorldMapInputManager>();
  // Fills the icon list that SetDefaultMap searches when the window opens.
  CreateWorldData();
}

void UIPanel_WorldMap::OnEnable() {
  // OnDisable takes these steps back and calls the base last, so the base class is set up first
  // and let go last.
  Arvelin::UIPanel::OnEnable();
  if (worldMapControl) worldMapControl->Enable();
  Bind();
}

void UIPanel_WorldMap::OnDisable() {
  if (worldMapControl) worldMapControl->Disable();
  Unbind();
  Arvelin::UIPanel::OnDisable();
}

engine::Routine UIPanel_WorldMap::Start() {
  if (_WorldNameTitle) _WorldNameTitle->SetText(TableManager::GetLocalizeString("UI_WORLDMAP_TITLE"));
  if (_BtnBack) _BtnBack->onClick().AddListener([] { UIManager::CloseWindow<UIPanel_WorldMap>(false); });
  if (_BtnHome) _BtnHome->onClick().AddListener([] { UIManager::CloseWindowToHome(false); });
  engine::Ref<UIPanel_WorldMap> self(this);
  if (_btnCityList)
    _btnCityList->onClick().AddListener([self] {
      if (!self || !self->_cityWarp) return;
      self->_cityWarp->gameObject()->SetActive(true);
      self->_cityWarp->Setup(std::nullopt);
    });
  co_return;
}

void UIPanel_WorldMap::Bind() {
  // A non-empty _bindings means the handlers are attached already, so a repeated call adds no
  // second set.
  if (!worldMapControl || !_bindings.empty()) return;
  using Handler = void (UIPanel_WorldMap::*)(const engine::input::CallbackContext&);
  engine::input::InputAction* second = worldMapControl->WorldMapZoom().SecondaryTouchContact();
  const Handler handlers[] = {&UIPanel_WorldMap::SecondStartTouch, &UIPanel_WorldMap::SecondPerformTouch,
                              &UIPanel_WorldMap::SecondEndTouch};
  // These callbacks hold the bare this pointer, unlike the checked references used elsewhere in
  // the file. Unbind must therefore run before the panel goes away, which OnDisable sees to.
  auto call = [this](Handler h) { return [this, h](const engine::input::CallbackContext& c) { (this->*h)(c); }; };
  // The ids are stored as started, performed, canceled, and Unbind removes them by that position;
  // the two orders must stay the same.
  _bindings.push_back({second,
                       {second->started.Add(call(handlers[0])), second->performed.Add(call(handlers[1])),
                        second->canceled.Add(call(handlers[2]))}});
}

void UIPanel_WorldMap::Unbind() {
  for (auto& [action, ids] : _bindings) {
    action->started.Remove(ids[0]);
    action->performed.Remove(ids[1]);
    action->canceled.Remove(ids[2]);
  }
  // Emptying the list is also what lets Bind attach again when the panel is next enabled.
  _bindings.clear();
}

// Makes one icon per world row under _EntryParent, or under the panel itself if that is not bound.
// Without the template asset the map simply has no icons, and a row whose copy lacks the component
// is passed over.
void UIPanel_WorldMap::CreateWorldData() {
  const auto* asset = dynamic_cast<const engine::GameObject*>(engine::AssetCatalogue::LoadAsset(kWorldMapIconTemplate));
  if (!asset) return;
  engine::Transform* parent = _EntryParent ? _EntryParent->transform() : transform();
  detail::ForEachRow(TableManager::mapWorldTable(), [&](const auto& r) {
    if (!r) return;
    engine::GameObject* copy = engine::GameObject::Instantiate(asset, parent);
    auto* icon = copy ? copy->GetComponent<UIEntry_WorldMapIcon>() : nullptr;
    if (!icon) return;
    icon->mapIndex = r->MAP_INDEX;
    icon->worldIconAssetKey = r->WORLD_ICON_ASSETKEY.str();
    icon->worldNameKey = r->MAP_TITLE_STRKEY.str();
    icon->Icon_PosX = r->WORLD_ICON_X;
    icon->Icon_PosY = r->WORLD_ICON_Y;
    // Comes after the fields above, as it places, names and draws the icon from them.
    icon->LoadWorldIcon();
    icon->_loadComplete = true;
    _worldMapIconList.emplace_back(icon);
  });
}

VORN_OPEN_SHAPE(UIPanel_WorldMap, Args<>)
void UIPanel_WorldMap::Open(engine::AnyArgs args_) {
  Arvelin::UIPanel::Open(std::move(args_));
  SetDefaultMap();
  // A city list left open at the last visit does not reappear.
  if (_cityWarp) _cityWarp->gameObject()->SetActive(false);
  if (_btnCityList) _btnCityList->gameObject()->SetActive(true);
}

// Sets the scale, finds the current map's icon, and shifts the map against that icon's position to
// bring it into view. An unlisted current map leaves the map at (0, 0).
void UIPanel_WorldMap::SetDefaultMap() {
  engine::RectTransform* map = _worldMapRect.Get();
  if (!map) return;
  map->transform()->SetLocalScale({MAX_ZOOMSCALE, MAX_ZOOMSCALE, 1.0f});
  DataManager* dm = DataManager::inst();
  const int64_t current = dm ? dm->curMapIndex() : 0;
  const UIEntry_WorldMapIcon* found = nullptr;
  for (const auto& icon : _worldMapIconList)
    if (icon && icon->mapIndex == current) {
      found = icon.Get();
      break;
    }
  map->SetAnchoredPosition({0, 0});
  if (found) {
    const auto* rect = found->gameObject()->GetComponent<engine::RectTransform>();
    const engine::Vector2 p = rect ? rect->anchoredPosition() : engine::Vector2{};
    // The length is a divisor below, so an icon practically at the origin takes the plain -p
    // instead. An icon at (100, 50) gives an offset of (-200, -100).
    const float length = p.magnitude();
    // The icon's offset doubled, as the original's centring does.
    map->SetAnchoredPosition(length > 0.00001f ? -(p + p / length * length) : -p);
  }
  // Done after the scale is set, because the names are sized against it.
  for (const auto& icon : _worldMapIconList)
    if (icon) icon->SetTextSize(map->transform()->localScale().x);
}

void UIPanel_WorldMap::SecondStartTouch(const engine::input::CallbackContext&) { TouchZoomStart(); }

void UIPanel_WorldMap::TouchZoomStart() {
  // Scrolling is off while two fingers are down, so that it does not drag the map during the zoom;
  // SecondEndTouch turns it on again.
  if (_scrollRect) _scrollRect->SetEnabled(false);
  engine::RectTransform* map = _worldMapRect.Get();
  if (!map || !worldMapControl) return;
  auto zoom = worldMapControl->WorldMapZoom();
  const engine::Vector2 a = zoom.PrimaryTouchPosition()->ReadValue<engine::Vector2>();
  const engine::Vector2 b = zoom.SecondaryTouchPosition()->ReadValue<engine::Vector2>();
  engine::Vector2 local;
  // If the midpoint cannot be mapped onto the map's plane, the pivot stays where it was and the
  // zoom goes on around that.
  if (!engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(map, (a + b) * 0.5f, nullptr, local)) return;
  ZoomLocalPoint = local;
  const engine::Vector2 size = map->rect().size();
  if (size.x == 0.0f || size.y == 0.0f) return;
  // Turns local units into pivot fractions: on a map 1000 wide, a midpoint 250 right of the pivot
  // moves the pivot by 0.25. A side of zero returned above, before this division.
  getPivotScale = {1.0f / size.x, 1.0f / size.y};
  // Moving the pivot to the fingers' midpoint, the picture stays put.
  map->SetPivot(map->pivot() + engine::Vector2(local.x * getPivotScale.x, local.y * getPivotScale.y));
  // The shift is in the parent's units, so the local offset is multiplied by the scale: 250 at
  // scale 1.5 moves the position by 375. This balances the jump the new pivot would cause.
  const engine::Vector3 scale = map->transform()->localScale();
  const engine::Vector3 at = map->transform()->localPosition();
  map->transform()->SetLocalPosition({at.x + local.x * scale.x, at.y + local.y * scale.y, at.z});
}

void UIPanel_WorldMap::SecondPerformTouch(const engine::input::CallbackContext&) {
  // Only one zoom loop may run; two would each add their step and double the speed.
  if (_zoomRoutine) StopRoutine(_zoomRoutine);
  _zoomRoutine = StartRoutine(TouchZoomControl());
}

// Runs once per frame until SecondEndTouch stops it, or until the input control or the map is
// gone. zoomScale is a member and carries over from one pinch to the next, while the previous
// distance starts anew with each run.
engine::Routine UIPanel_WorldMap::TouchZoomControl() {
  float previous = 0.0f;
  while (worldMapControl && _worldMapRect) {
    auto zoom = worldMapControl->WorldMapZoom();
    const float d = (zoom.PrimaryTouchPosition()->ReadValue<engine::Vector2>() -
                     zoom.SecondaryTouchPosition()->ReadValue<engine::Vector2>())
                        .magnitude();
    zoomScale = PinchZoomStep(zoomScale, previous, d, engine::Time::deltaTime(), MIN_ZOOMSCALE, MAX_ZOOMSCALE);
    _worldMapRect->transform()->SetLocalScale({zoomScale, zoomScale, 1.0f});
    previous = d;
    co_await engine::NextFrame{};
  }
}

void UIPanel_WorldMap::SecondEndTouch(const engine::input::CallbackContext&) {
  // Stops every routine on the panel, not just the zoom, so any other routine started on it would
  // end with the pinch too.
  StopAllRoutines();
  _zoomRoutine = {};
  if (_scrollRect) _scrollRect->SetEnabled(true);
}

void RegisterWorldMapTemplates() {
  // The title shows only: the city list's button lies under it.
  RegisterWindowTemplate<UIPanel_WorldMap>([](engine::TemplateContext&, UIPanel_WorldMap& w) {
    if (w._WorldNameTitle) w._WorldNameTitle->SetRaycastTarget(false);
    WayOutInCorner(w._BtnBack.Get(), w._BtnHome.Get());
  });
  // A world's name shows only: a tap on the world reaches its button.
  engine::Templates::RegisterDefault<UIEntry_WorldMapIcon>({}, &RowMarksLetTapsThrough<UIEntry_WorldMapIcon>);
  // City rows get the same hook as the world icons, for the sake of the row's own button.
  engine::Templates::RegisterDefault<UISlot_WorldMapCity>({}, &RowMarksLetTapsThrough<UISlot_WorldMapCity>);
}

}  // namespace VORN
