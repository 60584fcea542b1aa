/*
 * Shows one zone's map as a picture with icons for places, quests, party members and the leader,
 * and turns a chosen row or tapped point into an auto-move or a warp. Open stores the map and
 * starts a load routine that reads the map's data, builds the world-to-picture transform, rents
 * icons from pools, loads the pictures and at last fills the side list. Rows and taps meet in
 * shared target fields that the two travel buttons read later. Rents and picture loads can finish
 * after the map has switched, so their callbacks compare the map they were started for with
 * _insertMapIndex. A second opening of the map in _storedMapIndex keeps its icons and settled
 * pictures. Hot-time bonuses come from two chained web requests and drive a timed label.
 */
#include "ui/screens/map/UIPanel_ZoneMap.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <set>
#include <string>

#include "engine/GameObject.h"
#include "engine/Navigation.h"
#include "engine/OpenShape.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Templates.h"
#include "engine/ui/Toggle.h"
#include "framework/MyDebug.h"
#include "messages/c2wb/Ranking_records.h"
#include "messages/common/EventRecords_records.h"
#include "net/tcp/NetworkManager.h"
#include "pawns/core/CharacterPawn.h"
#include "pawns/kinds/PlayerPawn.h"
#include "presentation/camera/CMPawnCamera.h"
#include "rx/MainThreadScheduler.h"
#include "shell/CameraManager.h"
#include "shell/EventManager.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/cBasePawnData.h"
#include "state/models/cPartyData.h"
#include "state/models/cQuestData.h"
#include "state/models/cQuestDatas.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cAssetTable.h"
#include "tables/gen/cBuffDebuffIconResourceTable.h"
#include "tables/gen/cGadgetBasicTable.h"
#include "tables/gen/cNPCSpawnTable.h"
#include "tables/gen/cQuestBasicTable.h"
#include "tables/gen/cQuestPlayGatherTable.h"
#include "tables/gen/cMapBasicTable.h"
#include "tables/gen/cSkillAbilityTable.h"
#include "tables/gen/cSystemValueTable.h"
#include "ui/framework/UIPartsGrid.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/map/UIPanel_WorldMap.h"
#include "ui/screens/map/UIPopup_HotTime.h"
#include "world/zone/ZoneWorld.h"
#include "ui/framework/UITabSet.h"

namespace VORN {

namespace map_screen_types {
VORN_REGISTER_TYPE(UIPanel_ZoneMap)
}  // namespace map_screen_types

namespace {

// Width and height given to the place and quest icons in IconPosition. The party icons do not pass
// through there and keep the size they were built with.
constexpr float kZoneMapIconSize = 40.0f;
// A picture that never arrives leaves the map unsettled after this many frames.
constexpr int kZoneMapPictureFrames = 600;

// Returns null for a map without a row, so callers test the result before reading a field.
std::shared_ptr<tbl::cMapBasicTable_Record> ZoneMapRow(int64_t mapIndex) {
  return detail::Row(TableManager::mapBasicTable(), tbl::cMapBasicTable_Key(mapIndex));
}

// Mixes two records: the offset and the full size come from o, the original map, while the corners
// and the zone size come from r, the shown map. For a map with no original of its own
// ZoneMapSetting passes the same record twice.
zonemap::MapFrame ZoneMapFrameOf(const tbl::cMapBasicTable_Record& r, const tbl::cMapBasicTable_Record& o) {
  zonemap::MapFrame f;
  f.offsetX = o.OFFSET_SIZE_X;
  f.offsetZ = o.OFFSET_SIZE_Z;
  f.fullW = o.FULL_SIZE_W;
  f.fullH = o.FULL_SIZE_H;
  f.topLeftX = r.MAP_TOP_LEFT_X;
  f.topLeftY = r.MAP_TOP_LEFT_Y;
  f.bottomRightX = r.MAP_BOTTOM_RIGHT_X;
  f.bottomRightY = r.MAP_BOTTOM_RIGHT_Y;
  f.zoneFullX = r.MAP_ZONE_FULL_SIZE_X;
  f.zoneFullY = r.MAP_ZONE_FULL_SIZE_Y;
  return f;
}

// The zero vector stands for "no target" in _autoMoveTargetPos, which is why an exact comparison
// is enough: the deselecting branches assign {} and nothing computes the value.
bool ZoneMapIsZero(const engine::Vector3& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }

// Accepts null, so callers can pass optional widgets without testing them first.
void ZoneMapShow(const engine::Component* c, bool shown) {
  if (c) c->gameObject()->SetActive(shown);
}

// Moves a widget in x and y and keeps its depth, so placing a mark does not change the z it was
// given in the template.
void ZoneMapPlace(const engine::Component* c, const engine::Vector2& p) {
  if (!c) return;
  engine::Transform* t = c->transform();
  t->SetLocalPosition({p.x, p.y, t->localPosition().z});
}

void ZoneMapLabel(const engine::Ref<engine::Text>& label, std::string text) {
  if (label) label->SetText(std::move(text));
}

// Yaw brought into 0 up to 360. fmod keeps the sign of its first operand, so negative angles need
// the added turn: -90 gives 270, and 450 gives 90.
float ZoneMapYaw(const engine::Transform& t) {
  float y = std::fmod(t.eulerAngles().y, 360.0f);
  return y < 0.0f ? y + 360.0f : y;
}

// Hours by which the service's clock is shifted, handed to the hottime functions. Without the
// table or the value it is 0, so times are then taken unshifted.
int32_t ZoneMapServiceHours() {
  const auto* values = TableManager::systemValueTable();
  return values ? values->TryGetInt32("SERVICE_TIME_ZONE", 0) : 0;
}

// Passed to MergeBuffMapList as the lookup from an ability number to its name and icon. An unknown
// ability gives nullopt; a known one without an icon row still gives its name, with the atlas and
// icon left at their defaults.
std::optional<hottime::AbilityLook> ZoneMapAbilityOf(int32_t ability) {
  const auto record = detail::Row(TableManager::skillAbilityTable(), tbl::cSkillAbilityTable_Key(ability));
  if (!record) return std::nullopt;
  hottime::AbilityLook look;
  look.nameStrKey = record->HUD_NAME_STRKEY.str();
  if (const auto icon = detail::Row(TableManager::buffDebuffIconResourceTable(),
                                    tbl::cBuffDebuffIconResourceTable_Key(record->ABILITY_ICON_GROUP))) {
    look.uiAtlas = "UIAtlas_Icon_Buff";
    look.iconAssetKey = icon->BUFFDEBUFF_ICON_ASSETKEY.str();
  }
  return look;
}

}  // namespace

// Ties each field to the template path of the same name. The entries that also pass a function
// build a nested widget at that path, and some of them set its first state there, so that state
// holds before FirstRun or Open runs.
void UIPanel_ZoneMap::DeclareFields(engine::WidgetFields<UIPanel_ZoneMap>& f) {
  f.Field("_imgZoneMap", &UIPanel_ZoneMap::_imgZoneMap);
  f.Field("_imgZoneMapNavMesh", &UIPanel_ZoneMap::_imgZoneMapNavMesh);
  f.Field("_imgSectorPos", &UIPanel_ZoneMap::_imgSectorPos);
  f.Field("_imgPointerPos", &UIPanel_ZoneMap::_imgPointerPos);
  f.Field("_imgCameraDirection", &UIPanel_ZoneMap::_imgCameraDirection);
  f.Field("_imgZoneMobIcon", &UIPanel_ZoneMap::_imgZoneMobIcon);
  f.Field("_goLeaderPos", &UIPanel_ZoneMap::_goLeaderPos);
  f.Field("_txtZoneNameTitle", &UIPanel_ZoneMap::_txtZoneNameTitle);
  f.Field("_txtZoneName", &UIPanel_ZoneMap::_txtZoneName);
  f.Field("_txtZoneLevel", &UIPanel_ZoneMap::_txtZoneLevel);
  f.Field("_btnBacktoTheContents", &UIPanel_ZoneMap::_btnBacktoTheContents);
  f.Field("_btnBacktoTheHome", &UIPanel_ZoneMap::_btnBacktoTheHome);
  f.Field("_btnAutoMove", &UIPanel_ZoneMap::_btnAutoMove);
  f.Field("_btnWarp", &UIPanel_ZoneMap::_btnWarp);
  f.Field("_btnFieldBoss", &UIPanel_ZoneMap::_btnFieldBoss);
  f.Field("_btnWorldMap", &UIPanel_ZoneMap::_btnWorldMap);
  f.Field("_tglZone", &UIPanel_ZoneMap::_tglZone);
  f.Field("_tglPortal", &UIPanel_ZoneMap::_tglPortal);
  // The side list shows sectors or portals.
  TabSetField(f, "_sideLists", &UIPanel_ZoneMap::_tabSet, {"_tglZone", "_tglPortal"}, 0);
  f.Field("_gridZoneMap", &UIPanel_ZoneMap::_gridZoneMap);
  f.Field("_gridZoneMapNavMesh", &UIPanel_ZoneMap::_gridZoneMapNavMesh);
  f.Field("_horizonLayout", &UIPanel_ZoneMap::_horizonLayout);
  f.Field("_hotTimeLabel", &UIPanel_ZoneMap::_hotTimeLabel);
  f.Field("_buffNameTmp", &UIPanel_ZoneMap::_buffNameTmp);
  f.Field("_buffRemainTimeTmp", &UIPanel_ZoneMap::_buffRemainTimeTmp);
  f.Field("_hotTimeBtn", &UIPanel_ZoneMap::_hotTimeBtn);
  f.Field("_popupBuffTime", &UIPanel_ZoneMap::_popupBuffTime,
          std::function<UIEntry_HotTimeList*(engine::TemplateContext&, const std::string&)>(
              [](engine::TemplateContext& t, const std::string& path) {
                auto* box = t.Widget<UIEntry_HotTimeList>(path);
                box->gameObject()->SetActive(false);
                return box;
              }));
  f.Field("_PortalScroll", &UIPanel_ZoneMap::_PortalScroll,
          std::function<UIEntry_HudPortal*(engine::TemplateContext&, const std::string&)>(
              [](engine::TemplateContext& t, const std::string& path) {
                return t.Widget<UIEntry_HudPortal>(path);
              }));
  f.Field("_ZoneScroll", &UIPanel_ZoneMap::_ZoneScroll,
          std::function<UIEntry_HudLocal*(engine::TemplateContext&, const std::string&)>(
              [](engine::TemplateContext& t, const std::string& path) {
                return t.Widget<UIEntry_HudLocal>(path);
              }));
  f.Field("_add_Popup_ZoneMob", &UIPanel_ZoneMap::_add_Popup_ZoneMob,
          std::function<Add_Popup_Zone_Mob*(engine::TemplateContext&, const std::string&)>(
              [](engine::TemplateContext& t, const std::string& path) {
                auto* popup = t.Widget<Add_Popup_Zone_Mob>(path);
                // The grid shows first; the two tabs switch each other off.
                BuildTabSet(*popup->gameObject(), {popup->_tglBlockList.Get(), popup->_tglScrollList.Get()}, 0);
                // Index 0 above selects the block list, so its tab starts locked and the scroll
                // list starts hidden. The three must agree, or the popup would open with a tab
                // that does not match the list under it.
                popup->_tglBlockList->SetInteractable(false);
                popup->_scrollLoopList->gameObject()->SetActive(false);
                return popup;
              }));
  f.Field("_fieldBoss", &UIPanel_ZoneMap::_fieldBoss,
          std::function<UIEntry_FieldBoss*(engine::TemplateContext&, const std::string&)>(
              [](engine::TemplateContext& t, const std::string& path) {
                return t.Widget<UIEntry_FieldBoss>(path);
              }));
  f.Field("_jobDamageResistance", &UIPanel_ZoneMap::_jobDamageResistance,
          std::function<UIEntry_JobDamageResistance*(engine::TemplateContext&, const std::string&)>(
              [](engine::TemplateContext& t, const std::string& path) {
                auto* box = t.Widget<UIEntry_JobDamageResistance>(path);
                // One cell per job, in job order.
                for (size_t i = 0; i < box->_list.size(); ++i)
                  box->_list[i] =
                      t.Widget<UISlot_JobDamageResistanceItem>(path + "/_list/" + std::to_string(i));
                return box;
              }));
}

void UIPanel_ZoneMap::Awake() {
  Arvelin::UIPanel::Awake();
  // Hidden until LoadZoneMapSprite has a sprite for it, so an empty image is not shown while the
  // first picture loads.
  ZoneMapShow(_imgZoneMap.Get(), false);
  engine::Ref<UIPanel_ZoneMap> self(this);
  rx::AddTo(EventManager::OnEventAsObservable<cZoneMapIconClickEvent>(eEventType::ZONEMAP_PORTALICON_CLICK)
                .Subscribe([self](const std::shared_ptr<cZoneMapIconClickEvent>& e) {
                  if (!self || !e || !e->_portalInfo) return;
                  // A tapped portal icon switches the side list to portals with that object's
                  // index as the key to select. While the portal list is already up this handler
                  // does nothing.
                  if (self->_setupScrollType == eSetupScrollType::SECTOR_SCROLL)
                    self->SetupScroll(self->_insertMapIndex, eSetupScrollType::PORTAL_SCROLL,
                                      e->_portalInfo->ObjectIndex, false);
                }),
            this);
}

engine::Routine UIPanel_ZoneMap::Start() {
  FirstRun();
  co_return;
}

void UIPanel_ZoneMap::FirstRun() {
  // The window manager may open a new window before its first frame: the
  // set-up runs then, before that first Open.
  if (_firstRunDone) return;
  // Set before the work, so that Start and Open can both call this in either order and the
  // listeners are added once. A second set of listeners would run each button's action twice.
  _firstRunDone = true;
  engine::Ref<UIPanel_ZoneMap> self(this);
  // The list for the first opening. Open replaces it when its arguments name a kind, and later
  // openings without one keep the list that was last shown.
  _setupScrollType = eSetupScrollType::SECTOR_SCROLL;
  ZoneMapLabel(_txtZoneNameTitle, TableManager::GetLocalizeString("UI_REGION_MAP_TITLE"));
  ZoneMapShow(_hotTimeLabel.Get(), false);
  // The actions are plain function pointers and so cannot capture; the panel comes in as the
  // parameter. The listener holds its own copy of self and tests it, so a click after the panel is
  // gone does nothing.
  const auto onClick = [&self](const engine::Ref<Arvelin::UIButton>& b, void (*act)(UIPanel_ZoneMap&)) {
    if (b)
      b->onClick().AddListener([self, act] {
        if (self) act(*self.Get());
      });
  };
  onClick(_btnAutoMove, [](UIPanel_ZoneMap& p) { p.OnAutoMove(); });
  onClick(_btnWarp, [](UIPanel_ZoneMap& p) { p.OnWarp(); });
  onClick(_btnBacktoTheContents, [](UIPanel_ZoneMap&) { UIManager::CloseWindow<UIPanel_ZoneMap>(false); });
  onClick(_btnBacktoTheHome, [](UIPanel_ZoneMap&) { UIManager::CloseWindowToHome(false); });
  // The window is looked up by its type name, and an unregistered name makes the tap do nothing.
  // RefuseInInstance has by then shown its own message when it returns true.
  onClick(_btnWorldMap, [](UIPanel_ZoneMap& p) {
    if (p.RefuseInInstance()) return;
    if (const engine::TypeInfo* type = engine::TypeRegistry::Find("UIPanel_WorldMap"))
      UIManager::OpenWindow(type, std::nullopt);
  });
  onClick(_btnFieldBoss, [](UIPanel_ZoneMap& p) {
    if (!p.RefuseInInstance() && p._fieldBoss) p._fieldBoss->Setup(std::nullopt);
  });
  onClick(_hotTimeBtn, [](UIPanel_ZoneMap&) {
    if (const engine::TypeInfo* type = engine::TypeRegistry::Find("UIPopup_HotTime"))
      UIManager::OpenWindow(type, std::nullopt);
  });
  onClick(_hotTimeLabel, [](UIPanel_ZoneMap& p) {
    // The bonuses are gathered at the moment of the tap, so the popup gets those of the map shown
    // then, next to that map's index.
    if (const engine::TypeInfo* type = engine::TypeRegistry::Find("UIPopup_HotTimeDetail"))
      UIManager::OpenWindow(type, engine::AnyList{engine::Any(p._insertMapIndex), engine::Any(p.GetHotTimeBuffInfo())});
  });
  const auto onToggle = [&self](const engine::Ref<Arvelin::UIToggle>& t, eSetupScrollType kind) {
    if (!t) return;
    t->onValueChanged().AddListener([self, kind](bool on) {
      // A switch between the tabs reports both the one going off and the one coming on; just the
      // latter acts. Before the first Open _insertMapIndex is not positive, and there is nothing
      // to list. SetupScroll sets the toggles without notifying, so it does not come back in here.
      if (!self || !on || self->_insertMapIndex <= 0 || self->_setupScrollType == kind) return;
      // The key belongs to the list that was left; kept, it could select an unrelated row in the
      // other list, as sectors and portals are numbered separately.
      self->_clickKeyIndex = 0;
      self->SetupScroll(self->_insertMapIndex, kind, 0, false);
      if (kind == eSetupScrollType::SECTOR_SCROLL)
        EventManager::inst()->OnCallEvent(eEventType::ZONEMAP_FIELD_BOSS_TIMER_REFRESH);
    });
  };
  onToggle(_tglZone, eSetupScrollType::SECTOR_SCROLL);
  onToggle(_tglPortal, eSetupScrollType::PORTAL_SCROLL);
  // The picker is added by the window template, and just when the navigation picture exists, so it
  // can be null here. It then has no taps to report.
  if (ZoneBGclickEvents* picker = _zoneMapBG.Get())
    rx::AddTo(picker->ClickZoneMapPos().Subscribe([self](const ZoneMapPoint& p) {
      if (self) self->OnClickPoint(p.value);
    }),
              this);
  rx::AddTo(EventManager::OnEventAsObservable<cZoneMapChangeDataEvent>(eEventType::ZONEMAP_CHANGE_MAPDATA)
                .Subscribe([self](const std::shared_ptr<cZoneMapChangeDataEvent>& e) {
                  if (!self || !e) return;
                  // The event goes through the same path as an opening from outside: its three
                  // values are put in Open's order and checked against the declared shape before
                  // Open sees them.
                  engine::AnyArgs args = engine::AnyList{engine::Any(e->_mapIndex), engine::Any(e->_scrollType),
                                                         engine::Any(e->_keyIndex)};
                  if (!engine::OpenShapes::Refuses(&self->GetType(), args)) self->Open(std::move(args));
                }),
            this);
  rx::AddTo(EventManager::OnEventAsObservable(eEventType::MINIMAP_USERICON_UPDATE).Subscribe([self](const auto&) {
    if (!self || !self->isActiveAndEnabled() || !WorldManager::curZoneWorld()) return;
    // Asks for the player's map, which need not be the one shown. If they differ, the old party
    // icons still go back, and the rent callbacks return the new ones because the map does not
    // match _insertMapIndex.
    if (DataManager* dm = DataManager::inst()) self->loadPartyMemberIcon(dm->curMapIndex());
  }),
            this);
}

// Open takes the map index, then optionally the list to show and the key of the row to select. The
// values are read by position, so this shape, the reads below and the callers' lists must keep the
// same order.
VORN_OPEN_SHAPE(UIPanel_ZoneMap, int64_t, Opt<eSetupScrollType>, Opt<int64_t>)
void UIPanel_ZoneMap::Open(engine::AnyArgs args_) {
  FirstRun();
  Arvelin::UIPanel::Open(args_);
  if (!args_ || args_->empty()) return;
  int64_t map = 0;
  // Without a readable map index the panel returns here and keeps the map, the target and the list
  // of its last opening.
  if (!(*args_)[0].TryGet(map)) return;
  // OnClickPoint ignores taps while this is false. InitOption turns it on again at once for a map
  // whose pictures have settled; for another map it waits for LoadZoneMapSprite.
  _isLoadTotallyComplete = false;
  _clickKeyIndex = 0;
  // Must be set before the load starts: each icon and picture callback compares its own map with
  // this value to learn whether its result is still wanted.
  _insertMapIndex = map;
  eSetupScrollType kind = eSetupScrollType::NONE;
  // NONE counts as "not given" and leaves the list as it was. A key counts when it is above 0, so
  // 0 can be sent to mean no selection.
  if (args_->size() > 1 && (*args_)[1].TryGet(kind) && kind != eSetupScrollType::NONE) _setupScrollType = kind;
  int64_t key = 0;
  if (args_->size() > 2 && (*args_)[2].TryGet(key) && key > 0) _clickKeyIndex = key;
  const auto record = ZoneMapRow(map);
  if (!record) {
    MyDebug::LogError("zone map: no map record " + std::to_string(map));
    return;
  }
  _areaType = record->AREA_TYPE;
  // Decides which buttons are seen, while RefuseInInstance decides which taps are refused, and the
  // two sets differ: in a ZONE_LIMIT area both buttons are shown, and tapping one brings the
  // message instead.
  const bool hideTravel =
      _areaType == eNetAreaType::INSTANCE_PVE || _areaType == eNetAreaType::INSTANCE_PVP || map == 1001;
  ZoneMapShow(_btnFieldBoss.Get(), !hideTravel);
  ZoneMapShow(_btnWorldMap.Get(), !hideTravel);
  UpdateLeaderIcon(map);
  // Stops an earlier load so that two routines do not fill the same lists in turn. It does not
  // recall rents and picture loads that are already under way; those are sorted out by the map
  // test in their callbacks.
  if (_loadTask) StopRoutine(_loadTask);
  _loadTask = StartRoutine(LoadTotalSectorData(map));
  CurMapHotTimeInfoUpdate();
}

void UIPanel_ZoneMap::Show() {
  Arvelin::UIPanel::Show();
  // Hide stops the marker routine, so it is started anew each time the window shows, for the map
  // that was opened last.
  UpdateLeaderIcon(_insertMapIndex);
  CallWebApi();
  if (_popupBuffTime && _popupBuffTime->gameObject()->activeSelf()) ZoneMapShow(_popupBuffTime.Get(), false);
}

void UIPanel_ZoneMap::Hide() {
  ZoneMapShow(_goLeaderPos.Get(), false);
  ZoneMapShow(_fieldBoss.Get(), false);
  // The routine loops for as long as the player stays on the map, so it has to be stopped here by
  // hand. Emptying the handle keeps UpdateLeaderIcon from stopping it a second time.
  if (CalculateLeaderIcon) StopRoutine(CalculateLeaderIcon);
  CalculateLeaderIcon = {};
  Arvelin::UIPanel::Hide();
}

void UIPanel_ZoneMap::OnDestroy() {
  // Drops the timer that would hide the hot-time label, since it can be set far beyond the panel's
  // life.
  _hotTimerDisposable.Dispose();
  Arvelin::UIPanel::OnDestroy();
}

void UIPanel_ZoneMap::Update() {
  // The hot-time label follows the shown map (checked once a frame).
  if (!_watchedMapIndex || *_watchedMapIndex != _insertMapIndex) {
    _watchedMapIndex = _insertMapIndex;
    CurMapHotTimeInfoUpdate();
  }
  if (_partyIconList.empty()) return;
  // The loop walks a copy, so a change to _partyIconList while an icon is being moved cannot
  // invalidate the iteration.
  _showIconList = _partyIconList;
  for (const auto& icon : _showIconList) {
    MovingIconEntry* entry = icon.Get();
    // An entry without pawn data has no position to follow and stays where it is.
    if (!entry || !entry->GetBassePawnData()) continue;
    const engine::Vector2 p = ChangeUIPosition(entry->GetBassePawnData()->Position());
    entry->transform()->SetLocalPosition({p.x, p.y, 0.0f});
  }
}

bool UIPanel_ZoneMap::IsFieldBossEnable() const { return _fieldBoss && _fieldBoss->gameObject()->activeSelf(); }

// Returns true when the caller must stop, and has told the player why by then. It tests _areaType,
// so it speaks of the map that was opened, not of the one the player stands on.
bool UIPanel_ZoneMap::RefuseInInstance() const {
  if (_areaType != eNetAreaType::INSTANCE_PVE && _areaType != eNetAreaType::ZONE_LIMIT) return false;
  Utils::OpenMsg("ERRMSG_DUNGEON_PLAY_NOT_FUNCTION");
  return true;
}

// ---- Loading.

engine::Routine UIPanel_ZoneMap::LoadTotalSectorData(int64_t map) {
  // The order matters. InitOption sends back the icons of another map, LoadMapData fills the
  // groups that the next steps read, and ZoneMapSetting builds _transform, without which no icon
  // can be placed. The pictures come last because LoadZoneMapSprite also fills the side list,
  // whose rows may select themselves and place marks through the same transform.
  InitOption(map);
  if (DataManager* dm = DataManager::inst()) dm->ZoneMapData().LoadMapData(map);
  ZoneMapSetting(map);
  co_await LoadZoneMapIcon(map);
  co_await LoadZoneMapSprite(map);
  co_await engine::NextFrame{};
  // With a key to select, the sector mark is left alone, so a mark that the list's select callback
  // placed for that row is not moved or hidden below.
  if (_clickKeyIndex > 0) co_return;
  DataManager* dm = DataManager::inst();
  auto* leader = dynamic_cast<CharacterPawn*>(WorldManager::curZoneWorld() ? WorldManager::curZoneWorld()->GetLeaderPawn()
                                                                          : nullptr);
  const bool current = dm && map == dm->curMapIndex();
  // A squared length under 1e-10, that is a length under 0.00001, is taken as no destination. The
  // mark shows where the leader is heading, so it needs a moving leader and the player's own map;
  // it sits 20 above the point.
  if (leader && current && leader->DestinationPosition().sqrMagnitude() >= 1e-10f && leader->IsMoveState()) {
    ZoneMapPlace(_imgSectorPos.Get(), ChangeUIPosition(leader->DestinationPosition()) + engine::Vector2(0, 20));
    ZoneMapShow(_imgSectorPos.Get(), true);
  } else {
    ZoneMapShow(_imgSectorPos.Get(), false);
  }
}

void UIPanel_ZoneMap::InitOption(int64_t map) {
  ZoneMapShow(_imgPointerPos.Get(), false);
  ZoneMapShow(_imgSectorPos.Get(), false);
  ZoneMapShow(_add_Popup_ZoneMob.Get(), false);
  SetTravelButtons(false);
  // The choice of the last opening is dropped together with the buttons that would act on it. A
  // target left behind would belong to another map's coordinates.
  _wayPointIndex = 0;
  _autoMoveTargetPos = {};
  // The picker learns the new map and is told that its picture is not ready. Both ways through
  // LoadZoneMapSprite that end with settled pictures report it ready again.
  if (ZoneBGclickEvents* picker = _zoneMapBG.Get()) {
    picker->SetMapIndex(map);
    picker->SetMapImageLoadCheck(false);
  }
  if (map == _storedMapIndex) {
    // For the map shown last, its place icons, its waypoint list and its pictures are still in
    // hand. If the pictures did not settle then, taps stay off and LoadZoneMapSprite tries them
    // again.
    _isLoadTotallyComplete = _picturesSettled;
    // The quest icons are placed again, so every one of them goes back: with
    // only the first returned, two quests doubled an icon per opening.
    std::erase_if(_usingIconObjectList, [this](const engine::Ref<WorldIconEntry>& icon) {
      if (!icon || icon->GetOrderValue() != WorldEntry_PLACE::ICON_QUEST) return false;
      if (_worldIconFactory) _worldIconFactory->ReturnIcon(icon.Get());
      return true;
    });
    for (const auto& icon : _usingIconObjectList)
      if (icon) icon->gameObject()->SetActive(true);
    return;
  }
  if (_worldIconFactory)
    for (const auto& icon : _usingIconObjectList)
      if (icon) _worldIconFactory->ReturnIcon(icon.Get());
  // Both lists refer to the same rented icons, since a waypoint is in each, so they are emptied
  // together. A waypoint left in _warpObjectList would offer a warp to a place on the former map.
  _usingIconObjectList.clear();
  _warpObjectList.clear();
}

void UIPanel_ZoneMap::ZoneMapSetting(int64_t map) {
  // Runs on every opening, before the test for a known map, while everything below it depends on
  // the map alone and is skipped when that is unchanged.
  if (_jobDamageResistance) _jobDamageResistance->Setup(engine::AnyList{engine::Any(map)});
  if (map == _storedMapIndex) return;
  const auto record = ZoneMapRow(map);
  if (!record) return;
  // Collects each different level once. A sector with levels 18 and 12 followed by one with 18 and
  // 0 gives 18, 12, 0.
  std::vector<int32_t> levels;
  DataManager* dm = DataManager::inst();
  if (const auto* groups = dm ? dm->ZoneMapData().SectorGroupData().Find(map) : nullptr)
    for (const auto& [key, sectors] : *groups)
      for (const auto& sector : sectors) {
        if (!sector) continue;
        for (int32_t level : {sector->MobHightLevel, sector->MobLowLevel})
          if (std::find(levels.begin(), levels.end(), level) == levels.end()) levels.push_back(level);
      }
  ZoneMapLabel(_txtZoneName, TableManager::GetLocalizeString(record->MAP_TITLE_STRKEY));
  const eNetAreaType area = record->AREA_TYPE;
  const bool noRange =
      area == eNetAreaType::ZONE_CITY || area == eNetAreaType::INSTANCE_PVE || area == eNetAreaType::INSTANCE_PVP;
  const auto [lo, hi] = std::minmax_element(levels.begin(), levels.end());
  // The test for an empty list must come before *hi, because minmax_element returns the end
  // iterator for an empty range. A highest level of 0 means that there is no level to show.
  if (!noRange && !levels.empty() && *hi != 0) {
    ZoneMapShow(_imgZoneMobIcon.Get(), true);
    int32_t smallest = *lo;
    // A 0 is not counted as a level. From 18, 12, 0 it is removed and the label reads "LV.12 ~
    // LV.18". At least one entry survives, as the highest is not 0. The removal invalidates lo and
    // hi, which is why the maximum is searched again below.
    if (smallest == 0) {
      levels.erase(std::remove(levels.begin(), levels.end(), 0), levels.end());
      smallest = *std::min_element(levels.begin(), levels.end());
    }
    ZoneMapLabel(_txtZoneLevel, runtime::Format("LV.{0} ~ LV.{1}", {smallest, *std::max_element(levels.begin(), levels.end())}));
  } else {
    ZoneMapShow(_imgZoneMobIcon.Get(), false);
    ZoneMapLabel(_txtZoneLevel, " ");
  }
  const engine::Vector2 full(record->MAP_ZONE_FULL_SIZE_X, record->MAP_ZONE_FULL_SIZE_Y);
  // Both pictures get the same cell size and centre, so the navigation picture that takes the taps
  // covers the same area as the one that is seen.
  for (const auto& grid : {_gridZoneMap, _gridZoneMapNavMesh}) {
    if (!grid) continue;
    grid->cellSize = full;
    grid->transform()->SetLocalPosition({record->MAP_ZONE_CENTER_X, record->MAP_ZONE_CENTER_Y, 0.0f});
  }
  if (_imgZoneMapNavMesh)
    if (auto* rect = _imgZoneMapNavMesh->gameObject()->GetComponent<engine::RectTransform>()) rect->SetSizeDelta(full);
  std::shared_ptr<tbl::cMapBasicTable_Record> original = record;
  // A map made from another takes its offset and full size from that one. If the original's row is
  // absent, the map's own record serves for both, so a transform is still built.
  if (record->ORIGINAL_MAP_INDEX != 0) original = ZoneMapRow(record->ORIGINAL_MAP_INDEX);
  if (!original) {
    MyDebug::LogError("zone map: no original map record " + std::to_string(record->ORIGINAL_MAP_INDEX));
    original = record;
  }
  _transform = zonemap::MakeTransform(ZoneMapFrameOf(*record, *original));
  // Without a placeable transform the map still opens, but the place, quest, party and leader
  // markers are all skipped, each by its own test of this flag.
  if (!_transform.placeable) MyDebug::LogError("zone map: map " + std::to_string(map) + " has no walkable extent");
}

engine::Routine UIPanel_ZoneMap::LoadZoneMapIcon(int64_t map) {
  LoadQuestIcons(map);
  DataManager* dm = DataManager::inst();
  // Place icons are rented once per map and kept for a reopening. Quest and party icons, above and
  // below, are renewed each time because quests and members change while the map stays the same.
  if (dm && map != _storedMapIndex && _transform.placeable) {
    if (const auto* places = dm->ZoneMapData().PortalGroupData().Find(map)) {
      // A copy of the list, so that the loops do not depend on the stored one while icons are
      // being rented. It is taken after LoadQuestIcons has renewed the quest entries in it.
      const cZoneMapData::PortalList list = *places;
      for (const auto& p : list)
        if (p && p->OrderValue == WorldEntry_PLACE::ICON_PORTAL && p->PortalUsingList)
          RentPlaceIcon(WorldEntry_PLACE::ICON_PORTAL, p, false);
      for (WorldEntry_PLACE shop : {WorldEntry_PLACE::ICON_CONSUME, WorldEntry_PLACE::ICON_EQUIP})
        for (const auto& p : list)
          if (p && p->OrderValue == shop) RentPlaceIcon(shop, p, false);
      for (const auto& p : list)
        if (p && p->OrderValue == WorldEntry_PLACE::ICON_GADGET_STATUE)
          RentPlaceIcon(WorldEntry_PLACE::ICON_GADGET_STATUE, p, false);
      // The gadgets a playing quest gathers are only shown; exchanges take taps.
      for (const auto& [index, quest] : dm->QuestDatas().CurPlayingQuestList()) {
        // A gadget is shown for a quest when three things agree: the quest is played by gathering,
        // its gather row names a gadget as the target, and that row's index equals the place's
        // ObjectIndex. For a target of 70 a place with index 71 gets no icon.
        if (!quest || !quest->BasicTable() || quest->BasicTable()->PLAY_TYPE_01 != eQuestPlayType::GATHER) continue;
        const auto gather =
            detail::Row(TableManager::questPlayGatherTable(), tbl::cQuestPlayGatherTable_Key(quest->Index()));
        if (!gather || gather->GATHER_TARGET_TYPE != eQuestDoningTargetType::GADGET_OBJECT) continue;
        for (const auto& p : list)
          if (p && p->OrderValue == WorldEntry_PLACE::ICON_GADGET_GATHER && p->ObjectIndex == gather->GATHER_TARGET_INDEX)
            RentPlaceIcon(WorldEntry_PLACE::ICON_GADGET_GATHER, p, false, false);
      }
      for (const auto& p : list) {
        if (!p || p->OrderValue != WorldEntry_PLACE::ICON_GADGET_GATHER) continue;
        const auto gadget = detail::Row(TableManager::gadgetBasicTable(), tbl::cGadgetBasicTable_Key(p->ObjectIndex));
        if (gadget && gadget->ACTION_TYPE == eGadgetActionType::EXCHANGE)
          RentPlaceIcon(WorldEntry_PLACE::ICON_GADGET_GATHER, p, false, true);
      }
      for (const auto& p : list)
        if (p && p->OrderValue == WorldEntry_PLACE::ICON_WAYPOINT) RentPlaceIcon(WorldEntry_PLACE::ICON_WAYPOINT, p, true);
    }
  }
  loadPartyMemberIcon(map);
  co_return;
}

// Rents an icon and sets it up when it arrives. Leaving tappable out keeps the state that showing
// the icon gives it; true or false overrides that.
void UIPanel_ZoneMap::RentPlaceIcon(WorldEntry_PLACE kind, const std::shared_ptr<PortalInfo>& info, bool warp,
                                    std::optional<bool> tappable) {
  if (!_worldIconFactory) return;
  engine::Ref<UIPanel_ZoneMap> self(this);
  // Captured now, because _insertMapIndex may have moved on by the time the icon is handed over.
  const int64_t forMap = _insertMapIndex;
  _worldIconFactory->RentIcon(kind, [self, info, warp, forMap, tappable](WorldIconEntry* icon) {
    // A rent that ends after the map switched goes back.
    if (!icon) return;
    if (!self || self->_insertMapIndex != forMap) {
      if (self && self->_worldIconFactory) self->_worldIconFactory->ReturnIcon(icon);
      return;
    }
    icon->SetPortalInfo(info);
    icon->SetOrderValue(info->OrderValue);
    // These two kinds take their picture from the object itself, so it is loaded by the object's
    // index. The other kinds keep the picture they were rented with.
    if (info->OrderValue == WorldEntry_PLACE::ICON_GADGET_STATUE ||
        info->OrderValue == WorldEntry_PLACE::ICON_GADGET_GATHER)
      icon->LoadIconImg(info->ObjectIndex);
    self->IconPosition(icon, info->Pos);
    // After the first showing, which makes an icon tappable.
    if (tappable) icon->SetButtonActive(*tappable);
    if (warp) self->_warpObjectList.emplace_back(icon);
  });
}

void UIPanel_ZoneMap::LoadQuestIcons(int64_t map) {
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  cZoneMapData::PortalList* places = dm->ZoneMapData().PortalGroupData().Find(map);
  if (!places) return;
  // The list outlives the panel: the entries of an earlier opening go, all of
  // them, or two quests would leave one more entry per opening.
  std::erase_if(*places, [](const auto& p) { return p && p->OrderValue == WorldEntry_PLACE::ICON_QUEST; });
  // Main quests that can be accepted come before those being played, and that order decides which
  // get an icon in the loop at the end.
  std::vector<std::shared_ptr<cQuestData>> mains;
  cQuestDatas& quests = dm->QuestDatas();
  for (const auto* list : {&quests.CurAcceptQuestList(), &quests.CurPlayingQuestList()})
    for (const auto& [index, quest] : *list)
      if (quest && quest->BasicTable() && quest->BasicTable()->QUEST_TYPE == eQuestType::MAIN) mains.push_back(quest);
  for (const auto& quest : mains) {
    const auto& basic = *quest->BasicTable();
    // The list entry goes to the map where the quest starts. It carries no position; SelectPortal
    // asks QuestTargetOf for one when the row is chosen. The icon follows another rule, the map of
    // the quest's present target.
    if (basic.START_MAP_INDEX != static_cast<int32_t>(map)) continue;
    auto entry = std::make_shared<PortalInfo>();
    entry->PortalName = basic.QUEST_TITLE.str();
    entry->OrderValue = WorldEntry_PLACE::ICON_QUEST;
    entry->ObjectIndex = basic.QUEST_INDEX;
    places->push_back(std::move(entry));
  }
  if (!_transform.placeable) return;
  // Ends at the first quest for which SetQuestIcon returns false. With A waiting here, then B in
  // progress with two goals here, then C, the map gets one icon for A and two for B, and C is not
  // looked at.
  for (const auto& quest : mains)
    if (!SetQuestIcon(*quest, map)) break;
}

// Returns whether the caller should go on to the next quest. That is so just for a quest that is
// not in progress and whose target lies on this map; a quest in progress places its icons here and
// still returns false.
bool UIPanel_ZoneMap::SetQuestIcon(const cQuestData& quest, int64_t map) {
  if (quest.State() == cQuestData::E_QUEST_STATE::QUEST_DOING) {
    for (const auto& doing : quest.DoingQuests)
      if (doing && doing->GetTargetMap() == map) RentQuestIcon(WorldEntry_PLACE::ICON_QUEST_DOING, doing->GetTargetPos());
    return false;
  }
  engine::Vector3 at;
  int64_t atMap = 0;
  // The goal's map is tested as well as its position, since a position from another map would turn
  // into a plausible but wrong spot on this picture.
  if (!quest.GetTargetPosMap(at, atMap) || atMap != map) return false;
  RentQuestIcon(GetWorldEntryPlaceType(static_cast<int32_t>(quest.State())), at);
  return true;
}

void UIPanel_ZoneMap::RentQuestIcon(WorldEntry_PLACE kind, const engine::Vector3& worldPosition) {
  if (!_worldIconFactory) return;
  engine::Ref<UIPanel_ZoneMap> self(this);
  const int64_t forMap = _insertMapIndex;
  _worldIconFactory->RentIcon(kind, [self, worldPosition, forMap](WorldIconEntry* icon) {
    if (!icon) return;
    if (!self || self->_insertMapIndex != forMap) {
      if (self && self->_worldIconFactory) self->_worldIconFactory->ReturnIcon(icon);
      return;
    }
    // A tap names the map's quest entry.
    std::shared_ptr<PortalInfo> entry;
    // Looked up when the icon arrives, not when it was asked for, so it finds the list as it is
    // then. The entry stays null when no main quest starts on this map.
    if (DataManager* dm = DataManager::inst())
      if (const auto* places = dm->ZoneMapData().PortalGroupData().Find(forMap))
        for (const auto& p : *places)
          if (p && p->OrderValue == WorldEntry_PLACE::ICON_QUEST) {
            entry = p;
            break;
          }
    icon->SetPortalInfo(entry);
    // The icon was rented under the kind for its state but is marked as a plain quest. InitOption
    // searches for this value to send quest icons back, so a different mark would leave them on
    // the map at each opening.
    icon->SetOrderValue(WorldEntry_PLACE::ICON_QUEST);
    self->IconPosition(icon, worldPosition);
  });
}

// The one place where a world icon is shown, placed and sized. It also adds the icon to
// _usingIconObjectList, and without that entry InitOption could not return it to the pool. The
// caller must pass an icon that is not null.
void UIPanel_ZoneMap::IconPosition(WorldIconEntry* entry, const engine::Vector3& worldPosition) {
  entry->gameObject()->SetActive(true);
  const engine::Vector2 p = ChangeUIPosition(worldPosition);
  // The icons share the depth of the navigation picture they lie on.
  const float z = _imgZoneMapNavMesh ? _imgZoneMapNavMesh->transform()->localPosition().z : 0.0f;
  entry->transform()->SetLocalPosition({p.x, p.y, z});
  if (auto* rect = entry->gameObject()->GetComponent<engine::RectTransform>()) rect->SetSizeDelta({kZoneMapIconSize, kZoneMapIconSize});
  _usingIconObjectList.emplace_back(entry);
}

void UIPanel_ZoneMap::loadPartyMemberIcon(int64_t map) {
  // The old icons go back before any test, so a call for a map that is not the player's, or
  // without a placeable transform, leaves the panel with no party icons.
  if (_movingIconFactory)
    for (const auto& icon : _partyIconList)
      if (icon) _movingIconFactory->ReturnIcon(icon.Get());
  _partyIconList.clear();
  DataManager* dm = DataManager::inst();
  if (!dm || map != dm->curMapIndex() || !_movingIconFactory || !_transform.placeable) return;
  engine::Ref<UIPanel_ZoneMap> self(this);
  for (const auto& member : dm->PartyData().PartyMemberInfos()) {
    // Leaves out the player's own family and members on other maps: the leader has a marker of its
    // own, and a position from elsewhere means nothing on this picture.
    if (!member || member->_familyUid == dm->FamilyUid() || member->_terrainIdx != dm->curMapIndex()) continue;
    // Only members on the player's own server are in sight of this map.
    if (member->_serverId != dm->ServerId()) continue;
    for (const auto& hero : member->_partyCharacterInfo) {
      if (!hero || hero->ActorId == 0) continue;
      // A character whose pawn data is not at hand has no position to follow, so it gets no icon.
      std::shared_ptr<cBasePawnData> data = dm->GetPawnData(hero->ActorId);
      if (!data) continue;
      _movingIconFactory->RentIcon(MovingEntry_PAWN::PAWNICON_PERSON, [self, data, map](MovingIconEntry* icon) {
        if (!icon) return;
        if (!self || self->_insertMapIndex != map) {
          if (self && self->_movingIconFactory) self->_movingIconFactory->ReturnIcon(icon);
          return;
        }
        // No position is set here. Update moves each icon in this list every frame from the pawn
        // data given to it below.
        self->_partyIconList.emplace_back(icon);
        icon->gameObject()->SetActive(true);
        icon->SetBasePawnData(data);
        icon->ChangeIcon(MovingEntry_PAWN::PAWNICON_PARTY);
      });
    }
  }
}

engine::Routine UIPanel_ZoneMap::LoadZoneMapSprite(int64_t map) {
  // The pictures are still in place from last time, so just the picker and the side list need
  // renewing. If they did not settle, the full load below runs again, even for the same map.
  if (map == _storedMapIndex && _picturesSettled) {
    if (ZoneBGclickEvents* picker = _zoneMapBG.Get()) picker->SetMapImageLoadCheck(true);
    ToggleEnableData(map);
    co_return;
  }
  _picturesSettled = false;
  const auto record = ZoneMapRow(map);
  const auto asset = record ? detail::Row(TableManager::assetTable(), tbl::cAssetTable_Key(record->MAP_ZONE_IMAGE_ASSETKEY))
                            : nullptr;
  // Held by shared pointers because a callback can come after this routine has been stopped by a
  // new Open, when its local variables are gone.
  auto pending = std::make_shared<int>(0);
  auto navLoaded = std::make_shared<bool>(false);
  engine::Ref<UIPanel_ZoneMap> self(this);
  if (asset) {
    *pending = 2;
    UIManager::LoadAsset<engine::Sprite>(asset->ASSET_NAME.str(), [self, pending, map](engine::Sprite* sprite) {
      // Counted down before any test, so that a picture that fails or belongs to a former map
      // still ends the wait below.
      --*pending;
      if (!self || !sprite || self->_insertMapIndex != map || !self->_imgZoneMap) return;
      self->_imgZoneMap->SetSprite(sprite);
      self->_imgZoneMap->gameObject()->SetActive(true);
    });
    UIManager::LoadAsset<engine::Sprite>(asset->ASSET_NAME.str() + "_NavMesh", [self, pending, navLoaded, map](engine::Sprite* sprite) {
      --*pending;
      if (!self || !sprite || self->_insertMapIndex != map || !self->_imgZoneMapNavMesh) return;
      self->_imgZoneMapNavMesh->SetSprite(sprite);
      *navLoaded = true;
    });
  }
  // Ends when both requests have answered or after 600 frames, about 10 seconds at 60 frames a
  // second. Without an asset row nothing is pending, and the loop is not entered.
  for (int frame = 0; *pending > 0 && frame < kZoneMapPictureFrames; ++frame) co_await engine::NextFrame{};
  // The navigation picture alone settles the map, as it is the one that takes the taps; the
  // visible picture may be absent. One that arrives after the wait is still shown, but taps stay
  // off until the map is opened again.
  if (*navLoaded) {
    _picturesSettled = true;
    _isLoadTotallyComplete = true;
    if (ZoneBGclickEvents* picker = _zoneMapBG.Get()) picker->SetMapImageLoadCheck(true);
  } else if (!_loggedUnsettled) {
    // Logged once in the panel's life, not once per map, so that repeated openings do not fill the
    // log.
    _loggedUnsettled = true;
    MyDebug::LogError("zone map: the pictures of map " + std::to_string(map) + " did not load; taps stay off");
  }
  ToggleEnableData(map);
}

void UIPanel_ZoneMap::ToggleEnableData(int64_t map) {
  SetupScroll(map, _setupScrollType, _clickKeyIndex, false);
  if (engine::HorizontalLayoutGroup* layout = _horizonLayout.Get()) {
    layout->SetEnabled(false);
    layout->SetEnabled(true);
  }
  // Written last, because the steps before it in the same load compare against it to tell a
  // reopening from a new map. Set earlier, it would make them skip the work for the new map.
  _storedMapIndex = map;
}

// Shows one list, hides the other and hands over the callbacks through which a chosen row comes
// back to this panel. The argument lists are read by position in the lists' own Setup, so their
// order must not change here alone.
void UIPanel_ZoneMap::SetupScroll(int64_t mapIndex, eSetupScrollType type, int64_t keyIndex, bool openItemList) {
  if (type == eSetupScrollType::SECTOR_SCROLL) {
    ZoneMapShow(_PortalScroll.Get(), false);
    ZoneMapShow(_ZoneScroll.Get(), true);
    if (_tglZone) _tglZone->SetIsOnWithoutNotify(true);
    engine::Ref<UIPanel_ZoneMap> self(this);
    const SectorSelectAct select = [self](const SectorInfo& info, bool on) {
      if (self) self->SelectSector(info, on);
    };
    const SectorDropAct drops = [self](const SectorInfo& info) {
      if (self) self->ShowItemDropInfo(info);
    };
    if (_ZoneScroll)
      _ZoneScroll->Setup(engine::AnyList{engine::Any(mapIndex), engine::Any(keyIndex), engine::Any(openItemList),
                                         engine::Any(select), engine::Any(drops)});
  }
  if (type == eSetupScrollType::PORTAL_SCROLL) {
    ZoneMapShow(_ZoneScroll.Get(), false);
    ZoneMapShow(_PortalScroll.Get(), true);
    if (_tglPortal) _tglPortal->SetIsOnWithoutNotify(true);
    engine::Ref<UIPanel_ZoneMap> self(this);
    const PortalSelectAct select = [self](const PortalInfo& info, bool on) {
      if (self) self->SelectPortal(info, on);
    };
    if (_PortalScroll)
      _PortalScroll->Setup(engine::AnyList{engine::Any(mapIndex), engine::Any(keyIndex), engine::Any(select)});
  }
  // Remembered for later openings that name no list. The tab listeners and the portal icon handler
  // compare with it to see whether a switch is needed.
  _setupScrollType = type;
}

// ---- Choosing a point.

void UIPanel_ZoneMap::SetTravelButtons(bool interactable) {
  if (_btnAutoMove) _btnAutoMove->SetInteractable(interactable);
  if (_btnWarp) _btnWarp->SetInteractable(interactable);
}

// Withdraws a tapped point in favour of a chosen row. The picker goes back to points on the
// navigation mesh, and the empty value replaces the last tap.
void UIPanel_ZoneMap::ResetTap() {
  if (ZoneBGclickEvents* picker = _zoneMapBG.Get()) {
    picker->SetUsingNavmesh(true);
    picker->ClickZoneMapPos().SetValue({});
  }
  ZoneMapShow(_imgPointerPos.Get(), false);
}

void UIPanel_ZoneMap::SelectSector(const SectorInfo& sectorInfo, bool isActive) {
  if (!isActive) {
    _autoMoveTargetPos = {};
    SetTravelButtons(false);
    _wayPointIndex = 0;
    ZoneMapShow(_imgSectorPos.Get(), false);
    return;
  }
  ZoneMapShow(_add_Popup_ZoneMob.Get(), false);
  engine::Vector3 point;
  switch (sectorInfo.SectorType) {
    case eSectorType::CITY:
      point = {sectorInfo.PosX, sectorInfo.PosY, sectorInfo.PosZ};
      break;
    case eSectorType::FIELD:
      // A hunting ground without points gives no target.
      if (sectorInfo.PositionList.empty()) return;
      // The index relies on the integer Range leaving out its upper bound: with 3 points it is 0,
      // 1 or 2. A new point is drawn each time the row is selected, so the same field can give
      // different targets.
      point = sectorInfo.PositionList[static_cast<size_t>(
          engine::Random::Range(0, static_cast<int32_t>(sectorInfo.PositionList.size())))];
      break;
    case eSectorType::BOSS:
      point = {sectorInfo.FieldBossData._posX, sectorInfo.FieldBossData._posY, sectorInfo.FieldBossData._posZ};
      break;
    default:
      SetTravelButtons(true);
      return;
  }
  // Must come before the target is stored and the buttons are enabled. The empty point it sets can
  // come back through OnClickPoint, which turns the travel buttons off.
  ResetTap();
  UpdateSectorMark(point);
  _wayPointIndex = 0;
  _autoMoveTargetPos = point;
  // A sector is plain ground with nothing to act on at the end, so the move has no target kind and
  // stops within 0.1 of the point. A tapped point on the navigation mesh gets the same two values.
  _autoMoveType = AUTO_MOVE_TYPE::NoneTarget;
  _autoMoveTargetDistance = 0.1f;
  SetTravelButtons(true);
}

void UIPanel_ZoneMap::ShowItemDropInfo(const SectorInfo& sectorInfo) {
  if (!_add_Popup_ZoneMob) return;
  ZoneMapShow(_add_Popup_ZoneMob.Get(), true);
  // Above the resistance box it covers.
  _add_Popup_ZoneMob->transform()->SetAsLastSibling();
  _add_Popup_ZoneMob->Setup(engine::AnyList{engine::Any(sectorInfo)});
}

void UIPanel_ZoneMap::UpdateSectorMark(const engine::Vector3& sectorPosition) {
  // The mark is lifted by 12 above the spot, and the lifted point is also the one from which
  // OnWarp measures the nearest waypoint.
  const engine::Vector2 at = ChangeUIPosition(sectorPosition) + engine::Vector2(0, 12);
  ZoneMapPlace(_imgSectorPos.Get(), at);
  _wayPointsDistanceCalculPos = at;
  ZoneMapShow(_imgSectorPos.Get(), true);
  ZoneMapShow(_imgPointerPos.Get(), false);
}

// Takes a row of the portal list as the travel target. The kind of move and the stopping distance
// come from the entry, since a portal, a shop or a quest may each want another way of arriving.
void UIPanel_ZoneMap::SelectPortal(const PortalInfo& portalInfo, bool isActive) {
  if (!isActive) {
    _autoMoveTargetPos = {};
    _wayPointsDistanceCalculPos = {};
    SetTravelButtons(false);
    _wayPointIndex = 0;
    ZoneMapShow(_imgSectorPos.Get(), false);
    return;
  }
  if (ZoneBGclickEvents* picker = _zoneMapBG.Get()) picker->SetUsingNavmesh(true);
  ZoneMapShow(_imgPointerPos.Get(), false);
  _wayPointIndex = 0;
  _autoMoveType = portalInfo.AutoMoveType();
  _autoMoveTargetDistance = portalInfo.AutoMoveTargetDistance();
  if (portalInfo.OrderValue == WorldEntry_PLACE::ICON_QUEST) {
    // A quest entry carries no place of its own: its NPC's or its goal's.
    const auto target = QuestTargetOf(portalInfo.ObjectIndex, _autoMoveTargetPos);
    // No target means that the quest names no place to go. The travel buttons are then left as
    // they were, and no mark is placed.
    if (!target) return;
    _autoMoveTargetPos = *target;
    ShowPositionMark(*target);
  } else {
    _autoMoveTargetPos = portalInfo.Pos;
    ShowPositionMark(portalInfo.Pos);
    // A chosen waypoint is itself the warp's destination. Any other entry leaves 0 here, which
    // makes OnWarp search for the waypoint nearest to the mark.
    if (portalInfo.OrderValue == WorldEntry_PLACE::ICON_WAYPOINT) _wayPointIndex = portalInfo.ObjectIndex;
  }
  SetTravelButtons(true);
}

// Gives nullopt when the quest's move index is 0, so there is nowhere to go, and the previous
// target when the quest, its table or its spawn row cannot be found or its state is another one.
std::optional<engine::Vector3> UIPanel_ZoneMap::QuestTargetOf(int64_t questIndex, const engine::Vector3& previous) {
  DataManager* dm = DataManager::inst();
  const auto quest = dm ? dm->QuestDatas().GetQuestData(questIndex) : nullptr;
  if (!quest || !quest->BasicTable()) return previous;
  switch (quest->State()) {
    case cQuestData::E_QUEST_STATE::QUEST_CAN_ACCEPT:
    case cQuestData::E_QUEST_STATE::QUEST_CAN_COMPLETE: {
      // Before acceptance the way leads to where the quest starts, and once it can be completed to
      // where it is handed in. Both are keys into the NPC spawn table.
      const int64_t key = quest->State() == cQuestData::E_QUEST_STATE::QUEST_CAN_ACCEPT
                              ? quest->BasicTable()->START_MOVE_INDEX
                              : quest->BasicTable()->COMPLETE_MOVE_INDEX;
      if (key == 0) return std::nullopt;
      const auto spawn = detail::Row(TableManager::npcSpawnTable(), tbl::cNPCSpawnTable_Key(key));
      if (!spawn) return previous;
      return engine::Vector3(spawn->POS_X, spawn->POS_Y, spawn->POS_Z);
    }
    case cQuestData::E_QUEST_STATE::QUEST_DOING: {
      // Each goal overwrites the one before, so the last one wins: with two goals the result is
      // the second one's position. With none the previous target stays.
      engine::Vector3 target = previous;
      for (const auto& doing : quest->DoingQuests)
        if (doing) target = doing->GetTargetPos();
      return target;
    }
    default:
      return previous;
  }
}

void UIPanel_ZoneMap::ShowPositionMark(const engine::Vector3& targetPos) {
  // Keeps the spot itself for the waypoint search and lifts just the visible mark, by 40.
  _wayPointsDistanceCalculPos = ChangeUIPosition(targetPos);
  ZoneMapPlace(_imgSectorPos.Get(), _wayPointsDistanceCalculPos + engine::Vector2(0, 40));
  ZoneMapShow(_imgSectorPos.Get(), true);
}

void UIPanel_ZoneMap::OnClickPoint(const engine::Vector2& point) {
  // Cleared even if the tap is then ignored, so that a waypoint chosen from the list does not
  // outlive a tap elsewhere.
  _wayPointIndex = 0;
  if (!_isLoadTotallyComplete) return;
  EventManager::inst()->OnCallEvent(eEventType::ZONEMAP_MAPGROUND_CLICK);
  // A point at the origin means "nothing tapped" and is what ResetTap sends. The travel buttons go
  // off and the pointer is hidden.
  if (point.sqrMagnitude() < 1e-10f) {
    SetTravelButtons(false);
    ZoneMapShow(_imgPointerPos.Get(), false);
    return;
  }
  if (_btnAutoMove) _btnAutoMove->SetInteractable(true);
  UpdatePointerMark(point);
  // After a tap on open ground a warp needs some waypoint to land on, so the button depends on
  // whether this map has one.
  if (_btnWarp) _btnWarp->SetInteractable(!_warpObjectList.empty());
}

void UIPanel_ZoneMap::UpdatePointerMark(const engine::Vector2& p) {
  const engine::Vector3 w = ChangeWorldPosition(p);
  ZoneBGclickEvents* picker = _zoneMapBG.Get();
  // With the navigation mesh off for the picker, the tapped point is taken as it is, and the mark
  // sits right under the finger.
  if (picker && !picker->UsingNavmesh()) {
    _autoMoveTargetPos = w;
    ZoneMapShow(_imgSectorPos.Get(), false);
    ZoneMapPlace(_imgPointerPos.Get(), p);
    ZoneMapShow(_imgPointerPos.Get(), true);
    _wayPointsDistanceCalculPos = p;
    return;
  }
  DataManager* dm = DataManager::inst();
  const int64_t current = dm ? dm->curMapIndex() : 0;
  // The search radius belongs to the map the player is on, and 500 serves for maps without an
  // entry.
  const auto it = navDistance.find(current);
  const float radius = it != navDistance.end() ? it->second : 500.0f;
  engine::NavMeshHit hit;
  // When no walkable point lies within the radius, the former target and mark stay as they are.
  if (!engine::NavMesh::SamplePosition(w, hit, radius, engine::NavMesh::AllAreas)) return;
  _autoMoveType = AUTO_MOVE_TYPE::NoneTarget;
  _autoMoveTargetDistance = 0.1f;
  _autoMoveTargetPos = hit.position;
  ZoneMapShow(_imgSectorPos.Get(), false);
  // Converted back from the point that was found, so the pointer shows where the move will really
  // end, which can be some way from the finger.
  const engine::Vector2 q = ChangeUIPosition(hit.position);
  _wayPointsDistanceCalculPos = q;
  ZoneMapPlace(_imgPointerPos.Get(), q);
  ZoneMapShow(_imgPointerPos.Get(), true);
}

// Compares in picture space: the icons' local positions and _wayPointsDistanceCalculPos both come
// from ChangeUIPosition. The result is the waypoint's object index, and OnWarp takes 0 as "none
// found".
int64_t UIPanel_ZoneMap::GetNearestWayPoint() const {
  std::vector<std::pair<engine::Vector2, int64_t>> points;
  for (const auto& icon : _warpObjectList)
    if (icon) {
      const engine::Vector3& at = icon->transform()->localPosition();
      points.emplace_back(engine::Vector2(at.x, at.y), icon->GetObjectIndex());
    }
  return zonemap::NearestWayPoint(points, _wayPointsDistanceCalculPos);
}

WorldEntry_PLACE UIPanel_ZoneMap::GetWorldEntryPlaceType(int32_t questState) {
  switch (questState) {
    case 1:
      return WorldEntry_PLACE::ICON_QUEST_CAN_ACCEPT;
    case 2:
      return WorldEntry_PLACE::ICON_QUEST_DOING;
    case 3:
      return WorldEntry_PLACE::ICON_QUEST_CAN_COMPLETE;
    default:
      return WorldEntry_PLACE::ICON_QUEST;
  }
}

void UIPanel_ZoneMap::OnAutoMove() {
  if (ZoneMapIsZero(_autoMoveTargetPos)) return;
  // Off until the next choice turns it on, so a second tap cannot start the same move again.
  if (_btnAutoMove) _btnAutoMove->SetInteractable(false);
  if (_autoMoveType == AUTO_MOVE_TYPE::None) _autoMoveType = AUTO_MOVE_TYPE::NoneTarget;
  WorldManager* world = WorldManager::inst();
  DataManager* dm = DataManager::inst();
  if (!world || !dm) return;
  // The running move is ended before the new destination is set, so the two do not compete.
  world->StopAutoMove();
  engine::Vector3 from;
  if (ZoneWorld* zone = WorldManager::curZoneWorld())
    if (BasePawn* leader = zone->GetLeaderPawn()) from = leader->transform()->position();
  // Takes both the player's map and the shown one, since the target can lie on another map than
  // the leader. Without a leader the start is the zero vector.
  world->SetupAutoMoveDestination(dm->curMapIndex(), from, _insertMapIndex, _autoMoveTargetPos, _autoMoveType,
                                  _autoMoveTargetDistance, false);
  UIManager::CloseWindowToHome(false);
}

void UIPanel_ZoneMap::OnWarp() {
  if (_areaType == eNetAreaType::INSTANCE_PVE) {
    Utils::OpenMsg("ERRMSG_DUNGEON_PLAY_NOT_FUNCTION");
    return;
  }
  WorldManager* world = WorldManager::inst();
  if (!world) return;
  world->StopAutoMove();
  // A waypoint chosen in the list goes first; else the nearest to the mark is taken. It is stored,
  // so a second tap does not search again.
  if (_wayPointIndex == 0) _wayPointIndex = GetNearestWayPoint();
  if (_wayPointIndex == 0) {
    Utils::OpenMsg("UI_LIMIT_MAP_NOT_USE_CONTENT");
    return;
  }
  EventManager::inst()->SetIsAppearEventObservable(true);
  // The target is handed over before the warp starts, so that the move to it can go on from the
  // waypoint. The window closes when MoveWaypoint calls back, not at the tap.
  world->SetWarpAutoMove(true, _autoMoveTargetPos);
  world->MoveWaypoint(_wayPointIndex, [] { UIManager::CloseWindow<UIPanel_ZoneMap>(false); });
}

// ---- The leader marker.

void UIPanel_ZoneMap::UpdateLeaderIcon(int64_t map) {
  // One marker routine at a time: Open and Show both come here, and a second one would move the
  // same marker.
  if (CalculateLeaderIcon) StopRoutine(CalculateLeaderIcon);
  CalculateLeaderIcon = StartRoutine(LeaderIconMove(map));
}

engine::Routine UIPanel_ZoneMap::LeaderIconMove(int64_t map) {
  DataManager* dm = DataManager::inst();
  if (!dm || map != dm->curMapIndex()) {
    ZoneMapShow(_goLeaderPos.Get(), false);
    co_return;
  }
  ZoneMapShow(_goLeaderPos.Get(), true);
  // Asked again on each round, so the routine ends by itself when the player leaves the map or the
  // data manager is gone.
  while (DataManager::inst() && map == DataManager::inst()->curMapIndex()) {
    ZoneWorld* zone = WorldManager::curZoneWorld();
    BasePawn* leader = zone ? zone->GetLeaderPawn() : nullptr;
    if (leader && _goLeaderPos && _transform.placeable) {
      const engine::Vector2 p = ChangeUIPosition(leader->transform()->position());
      engine::Transform* marker = _goLeaderPos->transform();
      marker->SetLocalPosition({p.x, p.y, 0.0f});
      auto* camera = CameraManager::camWorldMain<CMPawnCamera>();
      const auto* target = camera ? camera->TargetPawn() : nullptr;
      // The pawn the camera follows gives the direction when there is one, else the leader does;
      // the position is the leader's either way.
      const float pawnYaw = target ? ZoneMapYaw(*target->transform()) : ZoneMapYaw(*leader->transform());
      // Negated because yaw turns clockwise seen from above, while a positive turn about z on the
      // picture is counterclockwise. A yaw of 90 becomes -90 and turns the arrow to the right.
      marker->SetLocalRotation(engine::Quaternion::Euler(0.0f, 0.0f, -pawnYaw));
      if (camera && _imgCameraDirection)
        _imgCameraDirection->transform()->SetLocalRotation(
            engine::Quaternion::Euler(0.0f, 0.0f, -ZoneMapYaw(*camera->transform())));
    }
    // Ten times a second is enough for a marker and saves the work of doing it each frame.
    co_await engine::WaitForSeconds{0.1f};
  }
}

// ---- Hot time.

void UIPanel_ZoneMap::CallWebApi() {
  // Show comes here at every opening; TryCall decides from the real time, which a paused or slowed
  // game does not change, whether a new request goes out.
  if (_lastCallTime.TryCall(engine::Time::realtimeSinceStartupAsDouble())) SendHotTimeWebApi();
}

void UIPanel_ZoneMap::SendHotTimeWebApi() {
  const int32_t hours = ZoneMapServiceHours();
  engine::Ref<UIPanel_ZoneMap> self(this);
  // The two requests run one after the other because the merge below needs the drop events when
  // the bonuses arrive.
  NetworkManager::inst().SendHttp_EventMonsterDropList(
      [self, hours](const std::optional<NetPacket::C2WB::sNetRecv_EventMonsterDropListT>& drops) {
        // An unreadable reply is no empty one: what the panel shows stays.
        if (!drops) {
          MyDebug::LogError("hot time: the drop event list does not decode; nothing more is asked");
          return;
        }
        DataManager* dm = DataManager::inst();
        // The drop events live in the data manager and not in the panel, so they are stored even
        // if the panel has closed. If they cannot be converted, the stored ones stay.
        if (dm)
          if (std::optional<hottime::BuffDic> dic = hottime::DropDicOf(drops->List.Items(), hours))
            dm->MonsterTimeBuffDic = std::move(*dic);
        NetworkManager::inst().SendHttp_HotTimeBuffMapList(
            [self, hours](const std::optional<NetPacket::C2WB::sNetRecv_HotTimeBuffListT>& reply) {
              if (!self) return;
              if (!reply) {
                MyDebug::LogError("hot time: the bonus list does not decode; the shown bonuses stay");
                return;
              }
              DataManager* dm = DataManager::inst();
              const hottime::BuffDic none;
              const hottime::BuffDic& drops = dm ? dm->MonsterTimeBuffDic : none;
              std::span<const std::shared_ptr<NetPacket::sNetHotTimeBuffInfoT>> list = reply->List.Items();
              MyDebug::Log("HOTTIMEBUFF_MAPLIST:: " + std::to_string(list.size()), "#FF00FFFF");
              // Hidden just when both are empty: no bonuses but two drop events still leave
              // something to look at, and the button shows.
              ZoneMapShow(self->_hotTimeBtn.Get(), !(list.empty() && drops.Count() == 0));
              self->_buffMapList = hottime::MergeBuffMapList(list, drops, hours, &ZoneMapAbilityOf);
              self->CurMapHotTimeInfoUpdate();
            });
      });
}

std::vector<HotTimeBuffMapList> UIPanel_ZoneMap::GetHotTimeBuffInfo() const {
  std::vector<HotTimeBuffMapList> out;
  for (const auto& [uid, bonus] : _buffMapList)
    if (bonus.TerrainList.Contains(_insertMapIndex)) out.push_back(bonus);
  return out;
}

void UIPanel_ZoneMap::CurMapHotTimeInfoUpdate() {
  if (_buffMapList.Count() == 0) return;
  // Hidden first, so that each return below leaves no label: when the shown map has no bonus, or
  // when its bonus has not started yet.
  ZoneMapShow(_hotTimeLabel.Get(), false);
  const HotTimeBuffMapList* bonus = hottime::FirstBonusOf(_buffMapList, _insertMapIndex);
  if (!bonus) return;
  if (bonus->StartTimeStamp > hottime::ServiceNow(ZoneMapServiceHours())) return;
  ShowHotTimeLabel(*bonus);
}

void UIPanel_ZoneMap::ShowHotTimeLabel(const HotTimeBuffMapList& bonus) {
  ZoneMapShow(_hotTimeLabel.Get(), true);
  ZoneMapLabel(_buffNameTmp, TableManager::GetLocalizeString(bonus.StrKey));
  const runtime::TimeSpan r = bonus.EndTimeStamp - hottime::ServiceNow(ZoneMapServiceHours());
  const hottime::RemainText text = hottime::RemainTextOf(r);
  // A key means a localized pattern with up to three numbers to fill in; without one the text is
  // used as it is.
  if (!text.key.empty())
    ZoneMapLabel(_buffRemainTimeTmp,
             TableManager::GetLocalizeString(text.key, {text.args[0], text.args[1], text.args[2]}));
  else
    ZoneMapLabel(_buffRemainTimeTmp, text.plain);
  // Ends the timer of the label shown before; left running, it would hide this one at the wrong
  // moment.
  _hotTimerDisposable.Dispose();
  engine::Ref<UIPanel_ZoneMap> self(this);
  const double seconds = r.TotalSeconds();
  // Written as a negated comparison, so that it would catch a value that is not a number as well
  // as 0 and below. A bonus that has ended hides the label and starts no timer.
  if (!(seconds > 0.0)) {
    ZoneMapShow(_hotTimeLabel.Get(), false);
    return;
  }
  // With 90 seconds left the label goes after 90 seconds. The cap of a billion seconds, over 31
  // years, keeps a far end date within what the timer can take as a float.
  _hotTimerDisposable = rx::Timer(static_cast<float>(std::min(seconds, 1e9))).Subscribe([self](int64_t) {
    if (self) ZoneMapShow(self->_hotTimeLabel.Get(), false);
  });
}

// ---- Templates.

void RegisterMapScreenTemplates() {
  RegisterWorldMapTemplates();
  RegisterPointListTemplates();
  RegisterAreaListTemplates();
  RegisterZoneMobTemplates();
  RegisterJobDamageTemplates();
  RegisterFieldBossTemplates();
  RegisterHotTimeTemplates();
  RegisterWindowTemplate<UIPanel_ZoneMap>([](engine::TemplateContext& t, UIPanel_ZoneMap& p) {
    // The picker sits on the navigation picture; both pools place icons in
    // the picture's space.
    if (p._imgZoneMapNavMesh) {
      p._zoneMapBG = p._imgZoneMapNavMesh->gameObject()->AddComponent<ZoneBGclickEvents>();
      // A picture receives no pointer events unless it is a raycast target, and without them the
      // picker beside it would get no taps.
      p._imgZoneMapNavMesh->SetRaycastTarget(true);
    }
    engine::GameObject* pools = t.Child("_iconPools");
    p._worldIconFactory = pools->AddComponent<WorldIconFactory>();
    p._movingIconFactory = pools->AddComponent<MovingIconFactory>();
    // The markers are given local positions computed by ChangeUIPosition, so both pools must put
    // them under the same parent as the picture. Under another parent they would all be shifted.
    engine::Transform* space = p._imgZoneMapNavMesh ? p._imgZoneMapNavMesh->transform()->parent() : nullptr;
    p._worldIconFactory->_tmPooling = space;
    p._movingIconFactory->_tmPooling = space;
    // The drop popup and the field boss list open on their buttons.
    p._add_Popup_ZoneMob->gameObject()->SetActive(false);
    p._fieldBoss->gameObject()->SetActive(false);
    // The field bosses' city tabs above their timers: piled on the centre,
    // the timers' view covered the tabs.
    if (p._fieldBoss->_cityScroll) PlaceInParent(p._fieldBoss->_cityScroll->transform(), {0.0f, 250.0f}, {900.0f, 60.0f});
    if (p._fieldBoss->_timerScroll) PlaceInParent(p._fieldBoss->_timerScroll->transform(), {0.0f, -40.0f}, {600.0f, 460.0f});
    // Both lists beside the picture, in one place as the tabs switch them:
    // over the picture a place's icon took the finger meant for a row.
    for (engine::Component* list : std::initializer_list<engine::Component*>{p._PortalScroll.Get(), p._ZoneScroll.Get()})
      if (auto* rt = engine::RectOf(list)) {
        rt->SetSizeDelta({zonemap::kPointListWidth, zonemap::kPointListHeight});
        rt->SetAnchoredPosition({zonemap::kPointListX, -20.0f});
      }
    // The resistance box left of the picture: over it the picture's icons
    // took the finger meant for its check.
    if (auto* rt = engine::RectOf(p._jobDamageResistance.Get())) {
      rt->SetSizeDelta({300.0f, 240.0f});
      rt->SetAnchoredPosition({-460.0f, 120.0f});
    }
    if (auto* rt = p._jobDamageResistance ? engine::RectOf(p._jobDamageResistance->_check.Get()) : nullptr) {
      rt->SetSizeDelta({160.0f, 40.0f});
      rt->SetAnchoredPosition({0.0f, -90.0f});
    }
    // The drop popup left of the picture too, its tabs and close along its
    // top: over the picture its icons took the finger meant for a tab.
    if (Add_Popup_Zone_Mob* drops = p._add_Popup_ZoneMob.Get()) {
      const auto place = [](const engine::Component* c, engine::Vector2 size, engine::Vector2 at) {
        if (auto* rt = engine::RectOf(c)) {
          rt->SetSizeDelta(size);
          rt->SetAnchoredPosition(at);
        }
      };
      // With centred pivots the tabs and the close button reach from 170 to 210 in height, and
      // both lists from -200 to 160, so they do not overlap. The two lists share one place, as the
      // tabs show one at a time.
      place(drops, {360.0f, 440.0f}, {-455.0f, -40.0f});
      place(drops->_tglBlockList.Get(), {100.0f, 36.0f}, {-120.0f, 190.0f});
      place(drops->_tglScrollList.Get(), {100.0f, 36.0f}, {-10.0f, 190.0f});
      place(drops->_btnClose.Get(), {40.0f, 40.0f}, {150.0f, 190.0f});
      place(drops->_blockLoopList.Get(), {340.0f, 360.0f}, {0.0f, -20.0f});
      place(drops->_scrollLoopList.Get(), {340.0f, 360.0f}, {0.0f, -20.0f});
    }
    // The window's own buttons in a row along the top, each where a finger finds it.
    float x = -560.0f;
    // Each control is 80 wide and the step is 90, which leaves a gap of 10. With all nine present
    // they run from -560 to 160; x moves on just for a control that exists, so an absent one
    // leaves no hole.
    for (engine::Component* c : std::initializer_list<engine::Component*>{
             p._btnBacktoTheContents.Get(), p._btnBacktoTheHome.Get(), p._btnAutoMove.Get(), p._btnWarp.Get(),
             p._btnFieldBoss.Get(), p._btnWorldMap.Get(), p._tglZone.Get(), p._tglPortal.Get(), p._hotTimeBtn.Get()})
      if (auto* rt = engine::RectOf(c)) {
        rt->SetSizeDelta({80.0f, 40.0f});
        rt->SetAnchoredPosition({x, 330.0f});
        x += 90.0f;
      }
  });
  RegisterMapIconTemplates();
}

}  // namespace VORN
