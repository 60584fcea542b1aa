/*
 * Keeps the HUD minimap in step with the world: image, title, icons, auto-hunt range marker and
 * countdowns. UpdateMinimapData loads a map's sizes into info and _scale, which the position
 * mapping then relies on, and refills the icon lists. Update compares the pawn icons with the zone
 * once a second and steps the position job; LateUpdate then shifts the image under the camera's
 * target and places the world icons against it. Icons are rented from two pools through callbacks,
 * so an id set records a pawn before its icon arrives. Events drive the countdowns, the marker and
 * the quest icons between map changes.
 */
#include "ui/hud/minimap/UIEntry_RunMainSubMenuMinimap.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Templates.h"
#include "engine/ui/Text.h"
#include "framework/MyDebug.h"
#include "pawns/core/CharacterPawn.h"
#include "pawns/kinds/PlayerPawn.h"
#include "presentation/camera/CMPawnCamera.h"
#include "runtime/DateTime.h"
#include "shell/CameraManager.h"
#include "shell/EventManager.h"
#include "shell/SystemSettingDocument.h"
#include "shell/UpdateManager.h"
#include "state/DataManager.h"
#include "state/cMonsterPawnData.h"
#include "state/models/cMapLimitTimeInfo.h"
#include "state/cOptionData.h"
#include "state/models/cGuildBattleData.h"
#include "state/models/cGuildData.h"
#include "state/models/cInstanceDungeonData.h"
#include "state/models/cQuestData.h"
#include "state/models/cQuestDatas.h"
#include "state/models/cZoneMapData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cAssetTable.h"
#include "tables/gen/cGadgetBasicTable.h"
#include "tables/gen/cInstanceBasicTable.h"
#include "tables/gen/cMapBasicTable.h"
#include "tables/gen/cMonsterBasicTable.h"
#include "tables/gen/cMonsterSpawnListTable.h"
#include "tables/gen/cMonsterSpawnTable.h"
#include "tables/gen/cQuestBasicTable.h"
#include "tables/gen/cQuestPlayGatherTable.h"
#include "tables/gen/cSystemValueTable.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/hud/HudZoneView.h"
#include "ui/hud/control/UIEntry_ChannelList.h"
#include "ui/hud/control/UIEntry_TargetRange.h"
#include "ui/screens/map/HotTimeRules.h"
#include "ui/screens/map/UIPanel_ZoneMap.h"
#include "world/manager/WorldManager.h"

namespace VORN {

VORN_REGISTER_TYPE(UIEntry_RunMainSubMenuMinimap)

namespace {

constexpr const char* kHudAtlas = "UIAtlas_Common_HUD";
// Plain integers, so they can be masked against the AUTO_MANUAL bits and compared with the single
// flag an option event brings.
constexpr int32_t kMarkOn = static_cast<int32_t>(eOptionAutoManual::AUTOBATTLE_RANGE_MARK_ON);
constexpr int32_t kMarkOff = static_cast<int32_t>(eOptionAutoManual::AUTOBATTLE_RANGE_MARK_OFF);
constexpr int32_t kRangeFree = static_cast<int32_t>(eOptionAutoManual::AUTOBATTLE_TARGET_RANGE_FREE);

// Null when the table has no such map; callers test for that before reading the row.
std::shared_ptr<tbl::cMapBasicTable_Record> MapRow(int64_t mapIndex) {
  return detail::Row(TableManager::mapBasicTable(), tbl::cMapBasicTable_Key(mapIndex));
}

MinimapMapSizes SizesOf(const tbl::cMapBasicTable_Record& r) {
  // The values are matched to MinimapMapSizes by position alone, and its fields are all floats, so
  // two swapped entries would go unnoticed and bend the mapping.
  return {r.FULL_SIZE_W,    r.FULL_SIZE_H,     r.OFFSET_SIZE_X,      r.OFFSET_SIZE_Z,
          r.MAP_TOP_LEFT_X, r.MAP_TOP_LEFT_Y, r.MAP_BOTTOM_RIGHT_X, r.MAP_BOTTOM_RIGHT_Y};
}

bool SavingModeOpen() {
  // Looked up by name, so the panel's header is not needed here. A type that is not registered
  // reads as a closed panel.
  const engine::TypeInfo* type = engine::TypeRegistry::Find("UIPanel_SavingMode");
  return type && UIManager::IsEnableWindowType(type);
}

int32_t AutoManualBits() {
  DataManager* dm = DataManager::inst();
  // Without a DataManager there are no flags, which callers read as mark off and no range chosen.
  return dm ? dm->OptionData().GetOptionConfigCategory(eOptionCategory::AUTO_MANUAL) : 0;
}

bool AutoHunting() {
  DataManager* dm = DataManager::inst();
  return dm && dm->UserAutoHunting().Value();
}

float YawOf(const engine::Transform& t) { return t.eulerAngles().y; }

void TurnTo(engine::Transform* t, float yawDegrees) {
  if (!t) return;
  // The world yaw turns about the vertical axis, the pointer about the screen's z axis and the
  // other way round: a yaw of 90 sets a z angle of -90.
  t->SetLocalRotation(engine::Quaternion::Euler(0.0f, 0.0f, minimap::PointerAngle(yawDegrees)));
}

bool Invisible(int64_t tableIndex) {
  const std::vector<int64_t>& hidden = SystemSettingDocument::INVISIBLE_CHARACTER_INDEX();
  return std::find(hidden.begin(), hidden.end(), tableIndex) != hidden.end();
}

// The hot time left on the current map. The zone map keeps the bonuses the
// web gave it when it last showed; the state keeps the pushed drop events
// and the leader's hot-time buff. The longer of the two counts.
int64_t HotTimeLeftMs() {
  DataManager* dm = DataManager::inst();
  if (!dm) return 0;
  int64_t ms = dm->GetHotTimeBuffTimer();
  // Without a zone map window the state's timer stands alone. With 5000 ms from the state and 8000
  // ms from the zone map the result is 8000.
  if (const UIPanel_ZoneMap* zoneMap = UIManager::GetWindow<UIPanel_ZoneMap>()) {
    const auto* values = TableManager::systemValueTable();
    const int32_t hours = values ? values->TryGetInt32("SERVICE_TIME_ZONE", 0) : 0;
    if (const std::optional<int64_t> left =
            hottime::MsLeftOnMap(zoneMap->BuffMapList(), dm->curMapIndex(), hottime::ServiceNow(hours)))
      ms = std::max(ms, *left);
  }
  return ms;
}

}  // namespace

void UIEntry_RunMainSubMenuMinimap::RegisterTemplates() {
  engine::Templates::RegisterDefault<UIEntry_RunMainSubMenuMinimap>(
      {}, [](engine::TemplateContext& t, UIEntry_RunMainSubMenuMinimap& m) {
        m._txtTitle = t.Widget<engine::Text>("_txtTitle");
        m._imgMinimap = t.Widget<engine::Image>("_imgMinimap");
        m._imgPlayerPointer = t.Child("_imgPlayerPointer")->transform();
        m._imgCameraDirection = t.Child("_imgCameraDirection")->transform();
        m._imgAreaZone = t.Widget<engine::Image>("_imgAreaZone");
        m._ZoneMapButton = t.Widget<Arvelin::UIButton>("_ZoneMapButton");
        m._ChannelTxt = t.Widget<engine::Text>("_ChannelTxt");
        m._radarTab = t.Child("_radarTab")->transform();
        m._iconEntryTargetRangeLine = t.Child("_iconEntryTargetRangeLine")->AddComponent<WorldIconEntry>();
        engine::GameObject* pools = t.Child("_iconPools");
        m._MovingIconFactory = pools->AddComponent<MovingIconFactory>();
        m._WorldIconFactory = pools->AddComponent<WorldIconFactory>();
        // The icons share the image's parent space.
        engine::Transform* space = m._imgMinimap ? m._imgMinimap->transform()->parent() : nullptr;
        // WorldToMinimap already adds the image's local position, so icons must be siblings of the
        // image. As its children they would be shifted twice.
        m._MovingIconFactory->_tmPooling = space;
        m._WorldIconFactory->_tmPooling = space;
        // The marker starts hidden; Show, the option events or the range events turn it on when a
        // range applies.
        m._iconEntryTargetRangeLine->gameObject()->SetActive(false);
      });
}

// Subscribes the countdown and channel events; those for icons, buttons and the range marker wait
// for SubscribeFirstShow. The handlers hold a Ref and test it first, so an event that comes after
// this entry is gone does nothing, and AddTo ties the subscriptions to this object.
void UIEntry_RunMainSubMenuMinimap::Awake() {
  UIEntry_HudCalls::Awake();
  engine::Ref<UIEntry_RunMainSubMenuMinimap> self(this);
  auto add = [this](rx::Disposable d) { rx::AddTo(std::move(d), this); };
  add(EventManager::OnEventAsObservable<cCommonRefreshMapLimitInfo>(eEventType::COMMON_REFRESH_MAP_LIMIT_INFO)
          .Subscribe([self](const std::shared_ptr<cCommonRefreshMapLimitInfo>& e) {
            if (self && e) self->OnMapLimitRefresh(e->info, e->addTime, e->isReset);
          }));
  add(EventManager::OnEventAsObservable<cArgEvent>(eEventType::COMMON_DESTROY_LOADING_UI)
          .Subscribe([self](const std::shared_ptr<cArgEvent>& e) {
            if (!self) return;
            // An event without arguments counts as a go-ahead; a first argument can turn it off.
            bool proceed = true;
            if (e && e->args && !e->args->empty()) (*e->args)[0].TryGet(proceed);
            self->OnLoadingClosed(proceed);
          }));
  add(EventManager::OnEventAsObservable<cInstanceChangeStateEvent>(eEventType::INSTANCE_CHANGE_STATE)
          .Subscribe([self](const std::shared_ptr<cInstanceChangeStateEvent>& e) {
            if (self && e) self->OnInstanceState(static_cast<int32_t>(e->state));
          }));
  add(EventManager::OnEventAsObservable(eEventType::BUFF_ADD).Subscribe([self](const auto&) {
    if (!self) return;
    // The time is read afresh instead of being added to the running count, as the new buff may or
    // may not concern hot time. Below 2 ms the count is hidden.
    if (!minimap::HotTimeShows(HotTimeLeftMs()))
      self->HideTimeLimitCount(eTimeLimitUIType::HOTTIME);
    else
      self->ShowHotTime();
  }));
  add(EventManager::OnEventAsObservable(eEventType::BUFF_MONSTERDORPEVENT).Subscribe([self](const auto&) {
    if (!self) return;
    // Stopped and hidden first, so a drop event that has ended leaves no old count running; it
    // comes back only with time left.
    self->HideTimeLimitCount(eTimeLimitUIType::HOTTIME);
    if (minimap::HotTimeShows(HotTimeLeftMs())) self->ShowHotTime();
  }));
  add(EventManager::OnEventAsObservable(eEventType::CHANNEL_UI_UPDATE).Subscribe([self](const auto&) {
    if (self) self->ShowChannel();
  }));
}

void UIEntry_RunMainSubMenuMinimap::OnDestroy() {
  // Waits for a running job and drops its arrays before the base class tears down.
  _job.Free();
  UIEntry_HudCalls::OnDestroy();
}

// Null both for a type without a countdown and for a countdown that is not set. The callers that
// return a bool have to treat the two alike.
UIRunMainTimeLimitCount* UIEntry_RunMainSubMenuMinimap::CountOf(eTimeLimitUIType type) const {
  if (type == eTimeLimitUIType::TIMELIMIT) return _timeLimitCount.Get();
  if (type == eTimeLimitUIType::HOTTIME) return _hotTimeTimeLimitCount.Get();
  return nullptr;
}

bool UIEntry_RunMainSubMenuMinimap::Live() const {
  // Frame work and quest refreshes need all three: a visible object, an enabled component and a
  // zone. The countdown handlers do not ask, so they also work while there is no zone.
  return gameObject()->activeInHierarchy() && enabled() && IHudZoneView::Current().Exists();
}

CharacterPawn* UIEntry_RunMainSubMenuMinimap::TargetPawn() const {
  CMPawnCamera* camera = _worldCamera.Get();
  return camera ? camera->TargetPawn() : nullptr;
}

// ---- Show, set-up and the map.

void UIEntry_RunMainSubMenuMinimap::ShowChannel() {
  DataManager* dm = DataManager::inst();
  if (!_ChannelTxt || !dm) return;
  _ChannelTxt->SetText(TableManager::GetLocalizeString("MINIMAP_CHANNEL_NUM", {dm->ChannelID()}));
}

// Brings the minimap up: one-time subscriptions first, then the channel, then the range marker.
// The marker shows only with the mark flag set, auto-hunting on and a range flag set; in the other
// cases it is hidden here, whatever state it was left in.
void UIEntry_RunMainSubMenuMinimap::Show() {
  UIEntry_HudCalls::Show();
  if (_isFirstShow) {
    // Cleared before the subscriptions, which must be made once: a second round would handle each
    // event and click twice.
    _isFirstShow = false;
    SubscribeFirstShow();
    // A minimap first opened after the map's loading closed heard nothing of
    // the allowance the entry brought: it counts the one the client holds.
    if (!IsPlayTimeLimitCount(eTimeLimitUIType::TIMELIMIT)) ShowHeldMapLimit();
  }
  // A closed minimap hears no channel update: the channel taken while it was
  // closed shows when it opens.
  if (DataManager* dm = DataManager::inst(); dm && dm->ChannelID() > 0) ShowChannel();
  IHudZoneView& zone = IHudZoneView::Current();
  WorldIconEntry* marker = _iconEntryTargetRangeLine.Get();
  if (!zone.Exists() || !marker) return;
  // Stored even if the marker stays hidden, because turning the mark on in OnAutoManual merely
  // activates the object and relies on a position already set.
  marker->SetPosition(zone.AutoHuntRangeStart());
  const int32_t bits = AutoManualBits();
  if (!(bits & kMarkOn) || !AutoHunting()) {
    marker->gameObject()->SetActive(false);
    return;
  }
  const std::optional<float> factor = minimap::RangeFactor(bits);
  // No range flag means the free range, which has no circle to draw, so the position is cleared as
  // well.
  if (!factor) {
    marker->SetPosition({});
    marker->gameObject()->SetActive(false);
    return;
  }
  // Placed before it is activated, so it does not appear for a moment at its former spot. From
  // then on UpdateWorldIcons moves it with the image.
  const engine::Vector2 at = ChangeWorldPosToMinimapPos(marker->TargetWorldPos());
  marker->transform()->SetLocalPosition({at.x, at.y, 0.0f});
  marker->gameObject()->SetActive(true);
  ApplyMarkerScale(*factor);
}

// Called once, from the first Show. Wires up the lists and buttons and adds the subscriptions that
// concern icons and the range marker.
void UIEntry_RunMainSubMenuMinimap::SubscribeFirstShow() {
  if (WorldIconEntry* marker = _iconEntryTargetRangeLine.Get()) marker->gameObject()->SetActive(false);
  if (UIEntry_ChannelList* channels = _entryChannelList.Get()) channels->InitChannelList();
  if (UIEntry_TargetRange* ranges = _entryTargetRange.Get()) {
    ranges->_TargetRangeTxt = _TargetRangeTxt;
    ranges->InitTargetRangeList(_TargetRangeTxt.Get());
    if (Arvelin::UIButton* button = _BtnTargetRange.Get()) {
      // The click handler keeps a Ref to the list rather than the raw pointer, so a click after
      // the list is gone is ignored.
      engine::Ref<UIEntry_TargetRange> list(ranges);
      button->onClick().AddListener([list] {
        if (list) list->OpenTargetRangeList();
      });
    }
  }
  if (Arvelin::UIButton* button = _BtnChannel.Get()) {
    engine::Ref<UIEntry_ChannelList> channels = _entryChannelList;
    button->onClick().AddListener([channels] {
      if (UIEntry_ChannelList* c = channels.Get()) c->OpenChannelList();
    });
  }
  if (Arvelin::UIButton* button = _ZoneMapButton.Get()) {
    button->onClick().AddListener([] {
      // The map is read at the click, not when the handler is added, so the button follows later
      // map changes. The guild-battle popup opens without arguments; the zone map is given the map
      // index.
      DataManager* dm = DataManager::inst();
      if (!dm || !MapRow(dm->curMapIndex())) return;
      const bool gvg = dm->IsCurZoneGvg();
      const engine::TypeInfo* type = engine::TypeRegistry::Find(gvg ? "UIPopup_GuildBattleMap" : "UIPanel_ZoneMap");
      if (!type) return;
      if (gvg)
        UIManager::OpenWindow(type, std::nullopt);
      else
        UIManager::OpenWindow(type, engine::AnyList{engine::Any(dm->curMapIndex())});
    });
  }
  engine::Ref<UIEntry_RunMainSubMenuMinimap> self(this);
  auto add = [this](rx::Disposable d) { rx::AddTo(std::move(d), this); };
  add(EventManager::OnEventAsObservable<cOtherPawnDeleteEvent>(eEventType::OTHER_PAWN_DELETE)
          .Subscribe([self](const std::shared_ptr<cOtherPawnDeleteEvent>& e) {
            // Takes the icon back at once instead of leaving it until the next sweep, up to a
            // second later. Ids that were never recorded are skipped.
            if (self && e && self->_userPawnIdList.contains(e->pawnId)) self->ReturnIcon(e->pawnId);
          }));
  add(EventManager::OnEventAsObservable(eEventType::QUEST_SET_STATE).Subscribe([self](const auto&) {
    // State changes count only after a quest list has arrived. Until then the lists may be
    // incomplete, and the list event below draws the icons itself.
    if (self && self->Live() && self->_isQuestDataReady) self->UpdateQuestIcon();
  }));
  add(EventManager::OnEventAsObservable(eEventType::QUEST_UPDATE_LIST).Subscribe([self](const auto&) {
    if (!self || !self->Live()) return;
    self->UpdateQuestIcon();
    self->_isQuestDataReady = true;
  }));
  add(EventManager::OnEventAsObservable<cOptionAutoManual>(eEventType::OPTION_AUTO_MANUAL)
          .Subscribe([self](const std::shared_ptr<cOptionAutoManual>& e) {
            if (self && e) self->OnAutoManual(static_cast<int32_t>(e->_autoManual));
          }));
  add(EventManager::OnEventAsObservable<cMinimapAutoHuntRangeEvent>(eEventType::MINIMAP_AUTOHUNT_RANGE_UPDATE)
          .Subscribe([self](const std::shared_ptr<cMinimapAutoHuntRangeEvent>& e) {
            // An empty list means UpdateMinimapData has not yet registered the marker, so there is
            // no mapping to place it by.
            if (!self || !e || !self->gameObject()->activeInHierarchy() || self->_worldIconInfoList.empty()) return;
            WorldIconEntry* marker = self->_iconEntryTargetRangeLine.Get();
            if (!marker) return;
            if (!e->_isActive) {
              marker->gameObject()->SetActive(false);
              return;
            }
            const int32_t bits = AutoManualBits();
            const std::optional<float> factor = minimap::RangeFactor(bits);
            if (!factor) {
              marker->SetPosition({});
              marker->gameObject()->SetActive(false);
              return;
            }
            // Position and scale are stored even with the mark off, so that turning it on later
            // needs nothing but SetActive.
            marker->SetPosition(e->_startWorldPos);
            marker->gameObject()->SetActive((bits & kMarkOn) != 0);
            self->ApplyMarkerScale(*factor);
          }));
  if (WorldManager* wm = WorldManager::inst())
    add(wm->AutoMoveTrigger().Subscribe([self](const WorldManager::AUTO_MOVE_TYPE& type) {
      // The player walked the leader off by hand: the range starts again there.
      if (!self || type != WorldManager::AUTO_MOVE_TYPE::None || !AutoHunting()) return;
      // A free range has no centre to move, and an empty list means the map is not set up yet.
      if ((AutoManualBits() & kRangeFree) != 0 || self->_worldIconInfoList.empty()) return;
      IHudZoneView& zone = IHudZoneView::Current();
      auto* leader = dynamic_cast<PlayerPawn*>(zone.Leader());
      WorldIconEntry* marker = self->_iconEntryTargetRangeLine.Get();
      // An auto move can also end without the player's input, so the range moves only while the
      // leader is being steered.
      if (!leader || !leader->IsInputMoving() || !marker) return;
      const engine::Vector3 at = leader->transform()->position();
      // The zone and the marker both hold the start point and must change together: Show later
      // reads it back from the zone.
      zone.SetAutoHuntRangeStart(at);
      marker->SetPosition(at);
      marker->gameObject()->SetActive((AutoManualBits() & kMarkOn) != 0);
    }));
  if (DataManager* dm = DataManager::inst())
    add(dm->UserAutoHunting().Subscribe([self](const bool& on) {
      // Handles only the switch to off. Showing the marker when hunting starts is left to the
      // range event, which also brings the start position.
      if (!self || on || !self->gameObject()->activeInHierarchy() || self->_worldIconInfoList.empty()) return;
      if (WorldIconEntry* marker = self->_iconEntryTargetRangeLine.Get()) marker->gameObject()->SetActive(false);
    }));
}

void UIEntry_RunMainSubMenuMinimap::Setup(const engine::AnyArgs& args_) {
  UIEntry_HudCalls::Setup(args_);
  // Stops this entry's routines and clears the pawn icons. World icons, map image and mapping stay
  // as they are until UpdateMinimapData runs.
  StopAllRoutines();
  ResetPawnIcons();
}

// Empties everything that follows pawns. With the id sets cleared, the next sweep asks for an icon
// again for each living pawn it finds.
void UIEntry_RunMainSubMenuMinimap::ResetPawnIcons() {
  if (MovingIconFactory* pool = _MovingIconFactory.Get()) pool->Init();
  _userPawnIdList.clear();
  _monsterPawnIdList.clear();
  // The job goes before the lists: its results are matched by index to _showIconList and
  // _showPawnIds, so a job that outlived them would have no icons to belong to.
  _job.Free();
  _pawnIconList.clear();
  _showIconList.clear();
  _showPawnIds.clear();
  // Makes the next job step take a new snapshot and size the arrays again, since Free left none.
  _isUpdatepawnIconList = true;
}

// Switches the minimap to the current map. All checks come before the first change, so a missing
// camera, map row, asset row or size leaves the previous picture, mapping and icons whole. After
// that the order matters: mapping first, then the lists emptied, then icons rented for the new
// map.
void UIEntry_RunMainSubMenuMinimap::UpdateMinimapData() {
  Record("UpdateMinimapData");
  // The camera is looked up once and then kept. Without it there is no target to centre on, so the
  // call ends here and has to be made again.
  if (!_worldCamera) {
    if (!CameraManager::IsCamera(CameraManager::kWorldMain)) return;
    _worldCamera = CameraManager::camWorldMain<CMPawnCamera>();
  }
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  const int64_t mapIndex = dm->curMapIndex();
  const std::shared_ptr<tbl::cMapBasicTable_Record> current = MapRow(mapIndex);
  if (!current) return;
  const auto asset = detail::Row(TableManager::assetTable(), tbl::cAssetTable_Key(current->MAP_ZONE_IMAGE_ASSETKEY));
  if (!asset) return;
  // The map record's sizes decide the mapping: a record of no size keeps
  // the previous minimap whole rather than dividing by zero.
  const std::shared_ptr<tbl::cMapBasicTable_Record> base =
      current->ORIGINAL_MAP_INDEX != 0 ? MapRow(current->ORIGINAL_MAP_INDEX) : current;
  // A map that names an original takes its offsets and mesh size from there and its margins from
  // its own row. With ORIGINAL_MAP_INDEX 0, or no row for the original, the current map serves for
  // both.
  const MiniMapInfo next = minimap::MakeInfo(SizesOf(base ? *base : *current), SizesOf(*current));
  const std::optional<engine::Vector2> scale = minimap::Scale(next);
  // Worked out here only as a test, before anything changes; CalculateAutoHuntScale stores the
  // value further down. It uses the current map's own size, not the original's.
  const std::optional<float> huntScale = minimap::AutoHuntScale(current->FULL_SIZE_W, current->FULL_SIZE_H);
  if (!scale || !huntScale) {
    MyDebug::LogError("minimap: map " + std::to_string(mapIndex) + " has no size; the minimap stays as it was");
    return;
  }
  engine::Ref<engine::Image> image = _imgMinimap;
  const std::string assetName = asset->ASSET_NAME.str();
  // The callback holds a Ref to the image and keeps the old picture if no sprite comes back.
  UIManagerSprites::LoadSprite(assetName, assetName, [image](engine::Sprite* sprite) {
    if (image && sprite) image->SetSprite(sprite);
  });
  if (_txtTitle) {
    _txtTitle->SetText(TableManager::GetLocalizeString(current->MAP_TITLE_STRKEY.str(), {}));
    // The radar tab sits by the title's width, so the title is as wide as the map's name, also
    // while the minimap is hidden (no layout pass sizes a hidden label).
    if (engine::RectTransform* rt = _txtTitle->rectTransform())
      rt->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, _txtTitle->preferredWidth());
  }
  GetAreaSprite(static_cast<int32_t>(current->PK_TYPE));
  // Set before the icons are rented below, since their callbacks map world positions through info
  // and _scale.
  info = next;
  _scale = *scale;
  // Gives a first spot for the new map without waiting for the next Centre. _MNPos is the same
  // point without the image margins.
  if (CharacterPawn* target = TargetPawn()) {
    const engine::Vector3 at = target->transform()->position();
    _MNPos = {_scale.x * (info.OffsetX + at.x), _scale.y * (info.OffsetY + at.z)};
    _MNPlayerPos = minimap::PlayerSpot(info, _scale, at);
  }
  // The map change's first half: every icon back, the marker first again.
  if (MovingIconFactory* pool = _MovingIconFactory.Get()) pool->Init();
  if (WorldIconFactory* pool = _WorldIconFactory.Get()) pool->Init();
  // The ids go together with the icons. An id left behind would make the sweep believe its pawn
  // still had an icon and never rent a new one.
  _userPawnIdList.clear();
  _monsterPawnIdList.clear();
  _worldIconInfoList.clear();
  if (WorldIconEntry* marker = _iconEntryTargetRangeLine.Get()) {
    // The marker is not rented from a pool, so it has to be put back by hand after the clear.
    // Without its entry UpdateWorldIcons would not move it, and handlers that stop at an empty
    // list would ignore it.
    marker->SetPosition({});
    _worldIconInfoList.emplace_back(marker);
  }
  // Comes after the marker is registered: while auto-hunting this raises a range event, and the
  // handler for it drops events as long as the list is empty.
  CalculateAutoHuntScale(current->FULL_SIZE_W, current->FULL_SIZE_H);
  // The second half.
  _job.Free();
  _pawnIconList.clear();
  _showIconList.clear();
  _showPawnIds.clear();
  _isUpdatepawnIconList = true;
  // Loads the places first, because UpdatePortalIcon reads them from the same zone map data.
  dm->ZoneMapData().LoadMapData(mapIndex);
  // Before the first quest list there is nothing to mark; the list event draws the icons when it
  // comes.
  if (_isQuestDataReady) UpdateQuestIcon();
  UpdatePortalIcon(mapIndex);
  UpdateGVGMate(mapIndex);
  UpdateRadarTabPos();
}

void UIEntry_RunMainSubMenuMinimap::ReFreshSubMenuMinimapData() {
  Record("ReFreshSubMenuMinimapData");
  if (UIEntry_ChannelList* channels = _entryChannelList.Get()) channels->Hide();
}

// The result holds only until the image moves again, because the image's current local position is
// part of the sum. Callers that keep an icon in place must ask again after Centre.
engine::Vector2 UIEntry_RunMainSubMenuMinimap::ChangeWorldPosToMinimapPos(const engine::Vector3& world) const {
  const engine::Vector3 image = _imgMinimap ? _imgMinimap->transform()->localPosition() : engine::Vector3();
  return minimap::WorldToMinimap(info, _scale, image, world);
}

void UIEntry_RunMainSubMenuMinimap::GetAreaSprite(int32_t pkType) {
  engine::Ref<engine::Image> badge = _imgAreaZone;
  if (!badge) return;
  UIManagerSprites::LoadAtlasSprite(kHudAtlas, std::string(minimap::AreaOf(pkType).badge),
                                    [badge](engine::Sprite* sprite) {
                                      if (badge && sprite) badge->SetSprite(sprite);
                                    });
}

std::string UIEntry_RunMainSubMenuMinimap::GetAreaName(int32_t pkType) {
  return TableManager::GetLocalizeString(minimap::AreaOf(pkType).nameKey, {});
}

engine::Color UIEntry_RunMainSubMenuMinimap::GetAreaColor(int32_t pkType) {
  engine::Color colour;
  engine::ColorUtility::TryParseHtmlString(minimap::AreaOf(pkType).colour, colour);
  return colour;
}

// Stores the marker's base scale for this map. While auto-hunting it also starts the range anew at
// the leader, since the old start belongs to the former map.
void UIEntry_RunMainSubMenuMinimap::CalculateAutoHuntScale(float fullW, float fullH) {
  const std::optional<float> scale = minimap::AutoHuntScale(fullW, fullH);
  if (!scale) return;
  // Must be set before the event below, whose handler multiplies it by the range factor.
  _autoHuntScale = *scale;
  IHudZoneView& zone = IHudZoneView::Current();
  CharacterPawn* leader = zone.Leader();
  if (!AutoHunting() || !leader) return;
  const engine::Vector3 at = leader->transform()->position();
  if (EventManager* bus = EventManager::inst()) bus->OnMinimapAutoHuntRange(true, at);
  zone.SetAutoHuntRangeStart(at);
}

void UIEntry_RunMainSubMenuMinimap::ApplyMarkerScale(float factor) {
  if (WorldIconEntry* marker = _iconEntryTargetRangeLine.Get()) {
    // On a map whose larger side is 1000 the base is 0.3711, so the second range flag, factor 0.4,
    // gives a scale of about 0.148.
    const float s = _autoHuntScale * factor;
    marker->transform()->SetLocalScale({s, s, 1.0f});
  }
}

// Applies one changed option to the marker. It does nothing unless the minimap is visible,
// auto-hunting is on and the map is set up; Show reads the same options when the minimap opens
// later.
void UIEntry_RunMainSubMenuMinimap::OnAutoManual(int32_t flag) {
  if (!gameObject()->activeInHierarchy() || !AutoHunting() || _worldIconInfoList.empty()) return;
  // Accepts a single flag from 1 to 64. For 6, 6 & 5 is 4 and the value is refused as a mix; 0 and
  // 128 fail the range test.
  if (flag < 1 || flag > 64 || (flag & (flag - 1)) != 0) return;
  WorldIconEntry* marker = _iconEntryTargetRangeLine.Get();
  if (!marker) return;
  IHudZoneView& zone = IHudZoneView::Current();
  if (flag == kMarkOff) {
    marker->gameObject()->SetActive(false);
  } else if (flag == kMarkOn) {
    marker->gameObject()->SetActive(true);
  } else if (flag == kRangeFree) {
    marker->gameObject()->SetActive(false);
    // A zero start stands for no start. The range branch below looks for it, so choosing a range
    // after the free one begins at the leader.
    zone.SetAutoHuntRangeStart({});
  } else {
    marker->gameObject()->SetActive((AutoManualBits() & kMarkOn) != 0);
    // Uses the flag that just changed, not the stored bits. A flag that has no factor of its own
    // draws at the full base scale.
    ApplyMarkerScale(minimap::RangeFactor(flag).value_or(1.0f));
    // Shorter than about 0.00001 counts as unset. A start already set is kept, so changing the
    // range size does not move its centre.
    if (zone.AutoHuntRangeStart().sqrMagnitude() < 1e-10f) {
      if (CharacterPawn* leader = zone.Leader()) {
        const engine::Vector3 at = leader->transform()->position();
        zone.SetAutoHuntRangeStart(at);
        marker->SetPosition(at);
      }
    }
  }
}

void UIEntry_RunMainSubMenuMinimap::UpdateRadarTabPos() {
  engine::Ref<UIEntry_RunMainSubMenuMinimap> self(this);
  // The wait gives the title time to take its new width before it is read.
  UpdateManager::OnDelayCall(this, 0.1f, [self] {
    if (!self || !self->_radarTab) return;
    if (!UIManager::GetWindow(std::string_view("UIPanel_RunMain"))) return;
    const float width = self->_txtTitle && self->_txtTitle->rectTransform()
                            ? self->_txtTitle->rectTransform()->rect().width
                            : 0.0f;
    engine::Vector3 at = self->_radarTab->localPosition();
    // A title 120 wide puts the tab at -130; without a title it sits at -10. The tab's y and z
    // stay as they are.
    at.x = minimap::RadarTabX(width);
    self->_radarTab->SetLocalPosition(at);
  });
}

// ---- Countdowns.

bool UIEntry_RunMainSubMenuMinimap::ShowTimeLimitCount(eTimeLimitCountType countType, float seconds, std::string atlas,
                                                       std::string sprite, eTimeLimitUIType type) {
  // Shows and sets up a countdown but does not call Play; PlayTimeLimitCount is a separate step.
  // OnInstanceState relies on that gap between START and START_BOSS.
  UIRunMainTimeLimitCount* count = CountOf(type);
  if (!count) return false;
  count->gameObject()->SetActive(true);
  count->Setup(countType, seconds, std::move(atlas), std::move(sprite), type);
  return true;
}

bool UIEntry_RunMainSubMenuMinimap::HideTimeLimitCount(eTimeLimitUIType type) {
  // False means an unknown type. A known type whose countdown is not set still returns true, as
  // there is nothing left to hide.
  if (type != eTimeLimitUIType::TIMELIMIT && type != eTimeLimitUIType::HOTTIME) return false;
  Record(type == eTimeLimitUIType::TIMELIMIT ? "HideTimeLimitCount TIMELIMIT" : "HideTimeLimitCount HOTTIME");
  if (UIRunMainTimeLimitCount* count = CountOf(type)) {
    // Stopped before it is hidden, so that it does not go on counting towards its end callback
    // unseen.
    count->Stop();
    count->gameObject()->SetActive(false);
  }
  return true;
}

bool UIEntry_RunMainSubMenuMinimap::AddTimeLimitCount(float seconds, eTimeLimitUIType type) {
  UIRunMainTimeLimitCount* count = CountOf(type);
  if (!count) return false;
  count->AddTime(seconds);
  return true;
}

bool UIEntry_RunMainSubMenuMinimap::IsPlayTimeLimitCount(eTimeLimitUIType type) {
  UIRunMainTimeLimitCount* count = CountOf(type);
  // A countdown under a hidden parent counts as not playing, even if it still runs.
  // OnMapLimitRefresh then sets it up anew instead of adding time.
  return count && count->gameObject()->activeInHierarchy() && count->enabled() && count->IsRunning();
}

bool UIEntry_RunMainSubMenuMinimap::PlayTimeLimitCount(std::function<void()> onEnd, eTimeLimitUIType type) {
  UIRunMainTimeLimitCount* count = CountOf(type);
  if (!count) return false;
  // Hot time has its own way of playing. The callback may be empty, as it is for the time limits.
  if (type == eTimeLimitUIType::HOTTIME)
    count->PlayHotTime(std::move(onEnd));
  else
    count->Play(std::move(onEnd));
  return true;
}

void UIEntry_RunMainSubMenuMinimap::ShowHotTime() {
  // Reads the time again rather than taking the caller's value, and turns milliseconds into
  // seconds: 90000 becomes 90. Callers check first that enough time is left.
  const float seconds = static_cast<float>(HotTimeLeftMs()) / 1000.0f;
  ShowTimeLimitCount(eTimeLimitCountType::Minus, seconds, kHudAtlas, "UI_ICON_HOTTIME", eTimeLimitUIType::HOTTIME);
  engine::Ref<UIEntry_RunMainSubMenuMinimap> self(this);
  PlayTimeLimitCount(
      [self] {
        // At zero the countdown hides itself through the same path as the events use.
        if (self) self->HideTimeLimitCount(eTimeLimitUIType::HOTTIME);
      },
      eTimeLimitUIType::HOTTIME);
}

// Starts the time limit from what the client already holds. It does nothing outside a limited zone
// with a limit index, or when no entry is held for that index.
void UIEntry_RunMainSubMenuMinimap::ShowHeldMapLimit() {
  DataManager* dm = DataManager::inst();
  const std::shared_ptr<tbl::cMapBasicTable_Record> map = dm ? MapRow(dm->curMapIndex()) : nullptr;
  if (!map || map->AREA_TYPE != eNetAreaType::ZONE_LIMIT || map->mapLimitIndex < 1) return;
  // This local hides the member info, the minimap's mapping, for the rest of the method. Find
  // gives a pointer to a shared pointer, so both are tested.
  const auto* info = dm->MapLimitTimeInfoList().Find(map->mapLimitIndex);
  if (!info || !*info) return;
  ShowTimeLimitCount(eTimeLimitCountType::Minus, static_cast<float>((*info)->TotalLimitTime()) / 1000.0f, "", "",
                     eTimeLimitUIType::TIMELIMIT);
  PlayTimeLimitCount(nullptr, eTimeLimitUIType::TIMELIMIT);
}

void UIEntry_RunMainSubMenuMinimap::OnLoadingClosed(bool proceed) {
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  // Cleared even when the event says not to proceed, unlike the countdown work below.
  dm->MonsterTimeBuffDic.Clear();
  if (!proceed) return;
  const std::shared_ptr<tbl::cMapBasicTable_Record> map = MapRow(dm->curMapIndex());
  if (!map) return;
  // In such an instance the countdowns belong to OnInstanceState, so nothing is shown or hidden
  // here.
  if (map->AREA_TYPE == eNetAreaType::INSTANCE_PVE) return;
  if (map->AREA_TYPE == eNetAreaType::ZONE_LIMIT) {
    if (map->mapLimitIndex < 1) return;
    // A limited zone shows its allowance; other areas hide whatever limit the last map left. Hot
    // time is hidden in both cases and comes back below if time remains.
    ShowHeldMapLimit();
    HideTimeLimitCount(eTimeLimitUIType::HOTTIME);
  } else {
    HideTimeLimitCount(eTimeLimitUIType::HOTTIME);
    HideTimeLimitCount(eTimeLimitUIType::TIMELIMIT);
  }
  if (!minimap::HotTimeShows(HotTimeLeftMs())) return;
  ShowHotTime();
}

// Applies a changed allowance if it is for the current map's limit group. A count that is not
// running, or a reset, starts from the full time left. A running one is only extended, so an addMs
// of 30000 adds 30 seconds. The parameter info hides the member of that name.
void UIEntry_RunMainSubMenuMinimap::OnMapLimitRefresh(const std::shared_ptr<cMapLimitTimeInfo>& info, int64_t addMs,
                                                      bool isReset) {
  DataManager* dm = DataManager::inst();
  if (!dm || !info) return;
  const std::shared_ptr<tbl::cMapBasicTable_Record> map = MapRow(dm->curMapIndex());
  if (!map || map->mapLimitIndex == 0 || map->mapLimitIndex != info->GroupIdx) return;
  if (!IsPlayTimeLimitCount(eTimeLimitUIType::TIMELIMIT) || isReset) {
    ShowTimeLimitCount(eTimeLimitCountType::Minus, static_cast<float>(info->TotalLimitTime()) / 1000.0f, "", "",
                       eTimeLimitUIType::TIMELIMIT);
    PlayTimeLimitCount(nullptr, eTimeLimitUIType::TIMELIMIT);
    return;
  }
  AddTimeLimitCount(static_cast<float>(addMs) / 1000.0f, eTimeLimitUIType::TIMELIMIT);
}

// Sets the time-limit countdown from the instance's state. Without an instance the count is
// hidden; a guild dungeon counts to its closing time whatever the state; other instances set the
// time at START and begin to count at START_BOSS.
void UIEntry_RunMainSubMenuMinimap::OnInstanceState(int32_t state) {
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  const std::shared_ptr<tbl::cInstanceBasicTable_Record>& instance = dm->InstanceDungeonData().InstanceTable();
  if (!instance) {
    HideTimeLimitCount(eTimeLimitUIType::TIMELIMIT);
    return;
  }
  if (instance->INSTANCE_TYPE == eInstanceType::GUILD_DUNGEON) {
    // Both times are Unix seconds, so there is no division by 1000 as in the other branches. The
    // subtraction is done in double, because a float could not hold such large values to the
    // second.
    const double left = dm->GuildData().DungeonData().closeUnixTime -
                        static_cast<double>(runtime::DateTime::UtcNow().ToUnixSeconds());
    // A close time already past (or not a number) counts from zero.
    ShowTimeLimitCount(eTimeLimitCountType::Minus, left > 0.0 ? static_cast<float>(left) : 0.0f, "", "",
                       eTimeLimitUIType::TIMELIMIT);
    PlayTimeLimitCount(nullptr, eTimeLimitUIType::TIMELIMIT);
    return;
  }
  if (state == static_cast<int32_t>(eNetInstanceState::START_BOSS)) {
    // Plays the countdown that START set up, without setting its time again.
    PlayTimeLimitCount(nullptr, eTimeLimitUIType::TIMELIMIT);
    return;
  }
  if (state != static_cast<int32_t>(eNetInstanceState::START)) return;
  const std::optional<int64_t> ms = minimap::InstanceStartMilliseconds(
      instance->INSTANCE_TYPE == eInstanceType::QUEST, instance->FailTime(), instance->ClearTime(), instance->LIFE_TIME);
  // None means an instance without a time limit, so a countdown left from before is hidden.
  if (!ms) {
    HideTimeLimitCount(eTimeLimitUIType::TIMELIMIT);
    return;
  }
  // Shown but not played yet: the time stands until START_BOSS arrives.
  ShowTimeLimitCount(eTimeLimitCountType::Minus, static_cast<float>(*ms) / 1000.0f, "", "",
                     eTimeLimitUIType::TIMELIMIT);
}

// ---- Frames.

void UIEntry_RunMainSubMenuMinimap::Update() {
  if (!Live()) return;
  _sweepClock += engine::Time::deltaTime();
  if (_sweepClock >= 1.0f) {
    // Takes off one second instead of clearing, so the remainder counts towards the next sweep:
    // 1.2 leaves 0.2. After a long frame the clock may still be above 1, and the following frames
    // sweep until it has caught up.
    _sweepClock -= 1.0f;
    SweepPawnIcons();
  }
  // Without a leader no job is started or collected; one in flight waits until a leader is back.
  if (IHudZoneView::Current().Leader()) StepPawnIconJob();
}

void UIEntry_RunMainSubMenuMinimap::LateUpdate() {
  // The image moves first, because the world icons are placed relative to its new position. The
  // other way round they would trail the picture by a frame.
  Centre();
  if (Live()) UpdateWorldIcons();
}

// Shifts the image so that the camera's target lies in the middle, then turns the two pointers.
// Without a camera or target, everything stays where it was.
void UIEntry_RunMainSubMenuMinimap::Centre() {
  CMPawnCamera* camera = _worldCamera.Get();
  CharacterPawn* target = TargetPawn();
  if (!camera || !target) return;
  const engine::Vector3 at = target->transform()->position();
  _MNPos = {_scale.x * (info.OffsetX + at.x), _scale.y * (info.OffsetY + at.z)};
  _MNPlayerPos = minimap::PlayerSpot(info, _scale, at);
  if (engine::Image* image = _imgMinimap.Get()) {
    const engine::Vector2 p = minimap::ImagePosition(_MNPlayerPos);
    // Moves x and y only; z is kept as the layout set it.
    image->transform()->SetLocalPosition({p.x, p.y, image->transform()->localPosition().z});
  }
  // One pointer follows the way the target faces, the other the way the camera looks, so they can
  // point apart.
  TurnTo(_imgPlayerPointer.Get(), YawOf(*target->transform()));
  TurnTo(_imgCameraDirection.Get(), YawOf(*camera->transform()));
}

void UIEntry_RunMainSubMenuMinimap::UpdateWorldIcons() {
  // These icons stand still in the world, yet they are placed anew each time, because the image
  // beneath them moves with the target. The range marker is moved here too, as an entry of the
  // same list.
  for (const engine::Ref<WorldIconEntry>& ref : _worldIconInfoList) {
    WorldIconEntry* icon = ref.Get();
    if (!icon) continue;
    const engine::Vector2 at = ChangeWorldPosToMinimapPos(icon->TargetWorldPos());
    icon->transform()->SetLocalPosition({at.x, at.y, 0.0f});
  }
}

// ---- Pawn icons.

void UIEntry_RunMainSubMenuMinimap::CreatePawnIcon(MovingEntry_PAWN kind, CharacterPawn* pawn) {
  MovingIconFactory* pool = _MovingIconFactory.Get();
  if (!pawn || !pool) return;
  const int32_t id = pawn->PawnId();
  // Recorded before the icon is there, so the next sweep does not rent a second one while the
  // first is on its way.
  _userPawnIdList.insert(id);
  engine::Ref<UIEntry_RunMainSubMenuMinimap> self(this);
  engine::Ref<CharacterPawn> target(pawn);
  pool->RentIcon(kind, [self, target, id](MovingIconEntry* icon) {
    if (!self || !icon) return;
    // Returned while it was on its way, or the pawn went back to its pool.
    if (!self->_userPawnIdList.contains(id) || !target || target->PawnId() != id) {
      if (MovingIconFactory* p = self->_MovingIconFactory.Get()) p->ReturnIcon(icon);
      return;
    }
    icon->SetPlayerPawn(target.Get());
    icon->ChangeIcon(target.Get());
    const engine::Vector2 at = self->ChangeWorldPosToMinimapPos(target->transform()->position());
    // Placed and dressed before it is shown; from then on the position job moves it.
    icon->transform()->SetLocalPosition({at.x, at.y, 0.0f});
    icon->PlaySetActive();
    self->_pawnIconList.emplace_back(icon);
    // Tells StepPawnIconJob to take up the longer list once no job is in flight.
    self->_isUpdatepawnIconList = true;
  });
}

// Works like CreatePawnIcon but with the monsters' own id set. The grade picks the kind of icon
// rented, so no ChangeIcon follows.
void UIEntry_RunMainSubMenuMinimap::CreateMonsterIcon(CharacterPawn* pawn) {
  MovingIconFactory* pool = _MovingIconFactory.Get();
  if (!pawn || !pool) return;
  const int32_t id = pawn->PawnId();
  _monsterPawnIdList.insert(id);
  const auto monster = detail::Row(TableManager::monsterBasicTable(), tbl::cMonsterBasicTable_Key(pawn->TableIndex()));
  if (!monster) return;  // recorded, so it is not asked for every second
  const auto kind = static_cast<MovingEntry_PAWN>(minimap::MonsterIconKind(static_cast<int32_t>(monster->GRADE_TYPE)));
  engine::Ref<UIEntry_RunMainSubMenuMinimap> self(this);
  engine::Ref<CharacterPawn> target(pawn);
  pool->RentIcon(kind, [self, target, id](MovingIconEntry* icon) {
    if (!self || !icon) return;
    // The icon goes straight back if the monster was dropped meanwhile or if the pawn object now
    // carries another id.
    if (!self->_monsterPawnIdList.contains(id) || !target || target->PawnId() != id) {
      if (MovingIconFactory* p = self->_MovingIconFactory.Get()) p->ReturnIcon(icon);
      return;
    }
    icon->SetPlayerPawn(target.Get());
    const engine::Vector2 at = self->ChangeWorldPosToMinimapPos(target->transform()->position());
    icon->transform()->SetLocalPosition({at.x, at.y, 0.0f});
    icon->PlaySetActive();
    self->_pawnIconList.emplace_back(icon);
    self->_isUpdatepawnIconList = true;
  });
}

// Takes back the icon of a player, hero or other user pawn. Calling it for a pawn without an icon
// changes nothing, which lets the sweep call it for dead pawns again and again.
void UIEntry_RunMainSubMenuMinimap::ReturnIcon(int32_t pawnId) {
  // Erased even when no icon is found below: an icon still on its way then finds its id missing
  // and goes back to the pool by itself.
  _userPawnIdList.erase(pawnId);
  auto at = std::find_if(_pawnIconList.begin(), _pawnIconList.end(), [pawnId](const engine::Ref<MovingIconEntry>& r) {
    return r && r->PawnId() == pawnId;
  });
  if (at == _pawnIconList.end()) return;
  // Returned before its entry is erased, since the entry is what leads to the icon. The job's
  // snapshot may still hold it, and StepPawnIconJob's id check covers that.
  if (MovingIconFactory* pool = _MovingIconFactory.Get()) pool->ReturnIcon(at->Get());
  _pawnIconList.erase(at);
  _isUpdatepawnIconList = true;
}

// The monsters' counterpart of ReturnIcon: it erases from the other id set but searches the same
// icon list.
void UIEntry_RunMainSubMenuMinimap::ReturnMobIcon(int32_t pawnId) {
  _monsterPawnIdList.erase(pawnId);
  auto at = std::find_if(_pawnIconList.begin(), _pawnIconList.end(), [pawnId](const engine::Ref<MovingIconEntry>& r) {
    return r && r->PawnId() == pawnId;
  });
  if (at == _pawnIconList.end()) return;
  if (MovingIconFactory* pool = _MovingIconFactory.Get()) pool->ReturnIcon(at->Get());
  _pawnIconList.erase(at);
  _isUpdatepawnIconList = true;
}

// Brings the icons in line with the zone: living pawns without an icon get one, while dead and
// vanished ones lose theirs. Users and monsters are handled in turn with the same scratch lists,
// so the order of clearing and filling matters.
void UIEntry_RunMainSubMenuMinimap::SweepPawnIcons() {
  IHudZoneView& zone = IHudZoneView::Current();
  CharacterPawn* leader = zone.Leader();
  if (!leader) return;
  _sweepPresent.clear();
  for (int32_t slot = 0; slot < 3; ++slot) {
    CharacterPawn* hero = zone.UserPawn(slot);
    if (!hero) continue;
    const int32_t id = hero->PawnId();
    _sweepPresent.push_back(id);
    if (hero == leader) {
      // The leader is shown by the pointer in the centre, not by an icon. When another hero takes
      // the lead, its icon goes back here and the former leader gets one.
      if (id > 0 && _userPawnIdList.contains(id)) ReturnIcon(id);
    } else if (hero->IsDead()) {
      ReturnIcon(id);
    } else if (id > 0 && !_userPawnIdList.contains(id)) {
      CreatePawnIcon(MovingEntry_PAWN::PAWNICON_PERSON, hero);
    }
  }
  _sweepPawns.clear();
  zone.AppendOtherPawns(_sweepPawns);
  for (CharacterPawn* other : _sweepPawns) {
    const int32_t id = other->PawnId();
    // Noted as present before the tests below, so the clean-up does not take an invisible or dead
    // pawn for one that has left.
    _sweepPresent.push_back(id);
    if (Invisible(other->TableIndex())) continue;
    if (other->IsDead())
      ReturnIcon(id);
    else if (id > 0 && !_userPawnIdList.contains(id))
      CreatePawnIcon(MovingEntry_PAWN::PAWNICON_PERSON, other);
  }
  // Sorted for the binary search that follows. With ids 5, 7 and 9 recorded and 5 and 9 present, 7
  // ends up in _sweepIds.
  std::sort(_sweepPresent.begin(), _sweepPresent.end());
  // The ids to drop are collected first, because ReturnIcon erases from the very set that is being
  // walked.
  _sweepIds.clear();
  for (int32_t id : _userPawnIdList)
    if (!std::binary_search(_sweepPresent.begin(), _sweepPresent.end(), id)) _sweepIds.push_back(id);
  _sweepPawns.clear();
  zone.AppendMonsterPawns(_sweepPawns);
  _sweepPresent.clear();
  for (CharacterPawn* monster : _sweepPawns) {
    const int32_t id = monster->PawnId();
    _sweepPresent.push_back(id);
    if (monster->IsDead())
      ReturnMobIcon(id);
    else if (id > 0 && !_monsterPawnIdList.contains(id))
      CreateMonsterIcon(monster);
  }
  // _sweepIds still holds the vanished users here; it must be worked off before it is cleared for
  // the monsters.
  for (int32_t id : _sweepIds) ReturnIcon(id);
  std::sort(_sweepPresent.begin(), _sweepPresent.end());
  _sweepIds.clear();
  for (int32_t id : _monsterPawnIdList)
    if (!std::binary_search(_sweepPresent.begin(), _sweepPresent.end(), id)) _sweepIds.push_back(id);
  for (int32_t id : _sweepIds) ReturnMobIcon(id);
}

// Either collects a finished job or starts a new one, never both in one call, so icon positions
// are renewed at most every second call. The icon list may change at any time; the job works on a
// snapshot taken between jobs.
void UIEntry_RunMainSubMenuMinimap::StepPawnIconJob() {
  if (_job.InFlight()) {
    // Still running: the icons keep their last positions and the main thread does not wait.
    if (!_job.PollComplete()) return;
    const engine::Vector2* results = _job.Results();
    // Only icons still showing the pawn they were scheduled for move.
    for (size_t i = 0; i < _showIconList.size() && i < _job.Count(); ++i) {
      // An icon may have been returned and rented for another pawn since the job was scheduled,
      // and its result would then belong to the old pawn.
      MovingIconEntry* icon = _showIconList[i].Get();
      if (!icon || icon->PawnId() != _showPawnIds[i] || !icon->GetPlayerPawn()) continue;
      icon->transform()->SetLocalPosition({results[i].x, results[i].y, 0.0f});
    }
    return;
  }
  // In saving mode no new job starts, but one already in flight has been collected above.
  if (SavingModeOpen()) return;
  sPawnIconCalcJob record;
  record.minimapOffsetX = info.OffsetX;
  record.minimapOffsetY = info.OffsetY;
  record.minimapImgOffset_Left_X = info.MapOffset_Left_X;
  record.minimapImgOffset_Right_Y = info.MapOffset_Right_Y;
  record.minimap_OriginalSize_W = MINIMAP_ORIGINALSIZE_W;
  record.minimap_OriginalSize_H = MINIMAP_ORIGINALSIZE_H;
  record.minimapLocalPosition = _imgMinimap ? _imgMinimap->transform()->localPosition() : engine::Vector3();
  // The mapping values are copied into the record, so a later change to info or _scale does not
  // reach a job that is running.
  record.scale = _scale;
  if (_isUpdatepawnIconList) {
    _isUpdatepawnIconList = false;
    // Icons, ids and arrays are renewed together while no job is in flight, so index i means the
    // same pawn in all of them.
    _showIconList = _pawnIconList;
    _showPawnIds.resize(_showIconList.size());
    for (size_t i = 0; i < _showIconList.size(); ++i)
      _showPawnIds[i] = _showIconList[i] ? _showIconList[i]->PawnId() : 0;
    _job.Resize(_showIconList.size());
  }
  engine::Vector3* positions = _job.Positions();
  if (!positions) return;
  for (size_t i = 0; i < _showIconList.size() && i < _job.Count(); ++i) {
    MovingIconEntry* icon = _showIconList[i].Get();
    // Compared by id, so an icon that now shows another pawn does not feed that pawn's position
    // into the old slot.
    CharacterPawn* pawn = icon && icon->PawnId() == _showPawnIds[i] ? icon->GetPlayerPawn() : nullptr;
    if (pawn) positions[i] = pawn->transform()->position();  // a vanished pawn keeps its last spot
  }
  if (_showIconList.empty()) return;
  _job.Schedule(record);
}

// ---- Quest, place and guild-battle icons.

void UIEntry_RunMainSubMenuMinimap::UpdateQuestIcon() {
  // Every quest marker goes back before the quests are marked again, so
  // refreshes never pile markers up.
  WorldIconFactory* pool = _WorldIconFactory.Get();
  // The predicate also hands each match back to its pool. It finds quest icons by the order value
  // SetQuestIcon gives them, whatever kind was rented; other icons and empty refs stay.
  std::erase_if(_worldIconInfoList, [pool](const engine::Ref<WorldIconEntry>& ref) {
    WorldIconEntry* icon = ref.Get();
    if (!icon || icon->GetOrderValue() != WorldEntry_PLACE::ICON_QUEST) return false;
    if (pool) pool->ReturnIcon(icon);
    return true;
  });
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  const int64_t mapIndex = dm->curMapIndex();
  // Only main quests are marked, from the accepted and the playing list alike.
  for (const auto* list : {&dm->QuestDatas().CurAcceptQuestList(), &dm->QuestDatas().CurPlayingQuestList()})
    for (const auto& entry : *list)
      if (entry.value && entry.value->QuestType() == eQuestType::MAIN) SetQuestIcon(entry.value, mapIndex);
}

// Rents at most one marker for a quest, and only if its first play type is TALK and its target
// lies on this map.
void UIEntry_RunMainSubMenuMinimap::SetQuestIcon(const std::shared_ptr<cQuestData>& quest, int64_t mapIndex) {
  WorldIconFactory* pool = _WorldIconFactory.Get();
  if (!quest || !pool || !quest->BasicTable()) return;
  const tbl::cQuestBasicTable_Record& basic = *quest->BasicTable();
  if (quest->StartIndex() == 0 && quest->CompleteIndex() == 0) return;
  if (basic.PLAY_TYPE_01 != eQuestPlayType::TALK) return;
  engine::Ref<UIEntry_RunMainSubMenuMinimap> self(this);
  // Builds the rent callback for a given spot. It copies the position, so the callback needs
  // nothing from the quest when the icon arrives.
  auto place = [self](const engine::Vector3& at) {
    return [self, at](WorldIconEntry* icon) {
      if (!self || !icon) return;
      // Set to the plain quest value although the rented kind may differ, because UpdateQuestIcon
      // looks for exactly this value when it clears the markers.
      icon->SetOrderValue(WorldEntry_PLACE::ICON_QUEST);
      icon->SetPosition(at);
      icon->PlaySetActive();
      self->_worldIconInfoList.emplace_back(icon);
    };
  };
  if (quest->State() == cQuestData::E_QUEST_STATE::QUEST_DOING) {
    for (const auto& doing : quest->DoingQuests) {
      if (!doing || doing->GetTargetMap() != mapIndex) continue;
      pool->RentIcon(WorldEntry_PLACE::ICON_QUEST_DOING, place(doing->GetTargetPos()));
      // The first target on this map is enough; further ones would put several markers up for one
      // quest.
      break;
    }
    return;
  }
  engine::Vector3 at;
  int64_t map = 0;
  if (!quest->GetTargetPosMap(at, map) || map != mapIndex) return;
  // The state selects the look: state 1 rents kind 2, and a state outside 1 to 3 falls back to
  // kind 1.
  const auto kind = static_cast<WorldEntry_PLACE>(minimap::GetWorldEntryPlaceType(static_cast<int32_t>(quest->State())));
  pool->RentIcon(kind, place(at));
}

// Rents an icon for the map's listed places. The caller has emptied the world icons first; nothing
// is taken back here, so a second call alone would double them.
void UIEntry_RunMainSubMenuMinimap::UpdatePortalIcon(int64_t mapIndex) {
  WorldIconFactory* pool = _WorldIconFactory.Get();
  DataManager* dm = DataManager::inst();
  if (!pool || !dm) return;
  const auto* places = dm->ZoneMapData().PortalGroupData().Find(mapIndex);
  if (!places) return;
  for (const std::shared_ptr<PortalInfo>& place : *places) {
    if (!place) continue;
    minimap::PlaceFacts facts{static_cast<int32_t>(place->OrderValue), false, false};
    // The table look-ups are made for gather points only, as PlaceGetsIcon ignores both facts for
    // other places.
    if (place->OrderValue == WorldEntry_PLACE::ICON_GADGET_GATHER) {
      const auto gadget = detail::Row(TableManager::gadgetBasicTable(), tbl::cGadgetBasicTable_Key(place->ObjectIndex));
      facts.exchangeGadget = gadget && gadget->ACTION_TYPE == eGadgetActionType::EXCHANGE;
      // An exchange gadget already earns its icon, so the playing quests need not be searched.
      if (!facts.exchangeGadget) {
        for (const auto& entry : dm->QuestDatas().CurPlayingQuestList()) {
          if (!entry.value) continue;
          const auto gather = detail::Row(TableManager::questPlayGatherTable(),
                                          tbl::cQuestPlayGatherTable_Key(entry.value->Index()));
          if (gather && gather->GATHER_TARGET_TYPE == eQuestDoningTargetType::GADGET_OBJECT &&
              gather->GATHER_TARGET_INDEX == place->ObjectIndex) {
            facts.questGatherTarget = true;
            break;
          }
        }
      }
    }
    if (!minimap::PlaceGetsIcon(facts)) continue;
    engine::Ref<UIEntry_RunMainSubMenuMinimap> self(this);
    // Copied out of the place, so the callback does not depend on the place list still being
    // there.
    const WorldEntry_PLACE order = place->OrderValue;
    const engine::Vector3 at = place->Pos;
    const int64_t objectIndex = place->ObjectIndex;
    pool->RentIcon(order, [self, order, at, objectIndex](WorldIconEntry* icon) {
      if (!self || !icon) return;
      icon->SetOrderValue(order);
      icon->LoadIconImg(objectIndex);
      icon->SetPosition(at);
      icon->PlaySetActive();
      self->_worldIconInfoList.emplace_back(icon);
    });
  }
}

void UIEntry_RunMainSubMenuMinimap::UpdateGVGMate(int64_t mapIndex) {
  const std::shared_ptr<tbl::cMapBasicTable_Record> map = MapRow(mapIndex);
  // Does nothing outside guild-battle maps.
  if (!map || map->EMERGENCE_TYPE != eEMERGENCEType::GVG) return;
  WorldIconFactory* pool = _WorldIconFactory.Get();
  DataManager* dm = DataManager::inst();
  if (!pool || !dm) return;
  for (const auto& entry : dm->MatePawnDatas()) {
    if (!entry.value) continue;
    const auto monster =
        detail::Row(TableManager::monsterBasicTable(), tbl::cMonsterBasicTable_Key(entry.value->GetTableIndex()));
    if (!monster) continue;
    const auto unit = monster->UNIT_TYPE;
    // Of the mates only homes, towers and home turrets are drawn here.
    if (unit != eNetMonsterUnitType::HOME && unit != eNetMonsterUnitType::TOWER &&
        unit != eNetMonsterUnitType::HOME_TURRET)
      continue;
    engine::Ref<UIEntry_RunMainSubMenuMinimap> self(this);
    std::shared_ptr<cBasePawnData> data = entry.value;
    pool->RentIcon(WorldEntry_PLACE::ICON_MATE, [self, data](WorldIconEntry* icon) {
      if (!self || !icon) return;
      icon->SetOrderValue(WorldEntry_PLACE::ICON_MATE);
      // The data is handed over before the position is asked for, since TargetWorldPos is read
      // from the icon itself.
      icon->SetBasePawnData(data);
      const engine::Vector2 p = self->ChangeWorldPosToMinimapPos(icon->TargetWorldPos());
      icon->transform()->SetLocalPosition({p.x, p.y, 0.0f});
      icon->ChangeIcon(data);
      icon->PlaySetActive();
      self->_worldIconInfoList.emplace_back(icon);
    });
  }
  // Destroyed towers of both sides at their spawn spots.
  const cGuildBattleData::cInGameInfo& battle = dm->GuildBattleData().InGameInfo();
  for (const auto* side : {&battle.ATeamInfo(), &battle.BTeamInfo()}) {
    const std::vector<int64_t> destroyed = side->DestroyTowerTableIdx();
    // Saves a walk through the whole spawn list for a side that has lost no tower.
    if (destroyed.empty()) continue;
    detail::ForEachRow(TableManager::monsterSpawnListTable(), [&](const auto& row) {
      // The spawn list covers all maps, so rows are narrowed to this map and then to the destroyed
      // towers. A tower listed in several rows gets an icon for each row that has a spawn entry.
      if (!row || row->MAP_INDEX != mapIndex) return;
      if (std::find(destroyed.begin(), destroyed.end(), row->MONSTER_INDEX) == destroyed.end()) return;
      const auto spawn =
          detail::Row(TableManager::monsterSpawnTable(), tbl::cMonsterSpawnTable_Key(mapIndex, row->SPAWN_LIST_INDEX));
      if (!spawn) return;
      engine::Ref<UIEntry_RunMainSubMenuMinimap> self(this);
      // Uses the spawn table's position, because a destroyed tower is drawn from table rows and
      // not from pawn data.
      const engine::Vector3 at(spawn->POS_X, spawn->POS_Y, spawn->POS_Z);
      pool->RentIcon(WorldEntry_PLACE::ICON_MATE, [self, at](WorldIconEntry* icon) {
        if (!self || !icon) return;
        icon->SetOrderValue(WorldEntry_PLACE::ICON_MATE);
        icon->SetPosition(at);
        const engine::Vector2 p = self->ChangeWorldPosToMinimapPos(at);
        icon->transform()->SetLocalPosition({p.x, p.y, 0.0f});
        // Rented as a mate icon like the standing ones, then given the destroyed look.
        icon->ChangeIcon(WorldEntry_PLACE::ICON_GVG_TOWER_DESTROY);
        icon->PlaySetActive();
        self->_worldIconInfoList.emplace_back(icon);
      });
    });
  }
}

}  // namespace VORN
