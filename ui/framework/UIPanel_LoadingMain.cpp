/*
 * Runs the loading screen shown while the player moves to another map. Load works out the
 * destination map from the move arguments, then picks and loads a picture, fills the map texts and
 * draws a random tooltip. Open shows the screen at once, or keeps it hidden when it is set to
 * delay, in which case OpenUI has to be called later. Close and Final both end in Finish, which
 * acts once per opening: it tells the server that the map is loaded, unless told not to or an
 * arena is involved, and raises the event that the loading screen is going away.
 */
#include "ui/framework/UIPanel_LoadingMain.h"

#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "engine/math/Random.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Templates.h"
#include "framework/BaseAssetManager.h"
#include "framework/BaseSoundManager.h"
#include "framework/MyDebug.h"
#include "net/tcp/NetworkManager.h"
#include "shell/EventManager.h"
#include "state/DataManager.h"
#include "tables/TableManager.h"
#include "tables/gen/cAssetTable.h"
#include "tables/gen/cLoadingPageTable.h"
#include "tables/gen/cLoadingTooltipTable.h"
#include "tables/gen/cMapBasicTable.h"
#include "tables/gen/cMapLimitKeyTable.h"
#include "tables/gen/cMapPortalTable.h"
#include "tables/gen/cPortalLinkTable.h"
#include "tables/gen/cWaypointTable.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIShow.h"
#include "ui/framework/UITemplates.h"

namespace VORN {

VORN_REGISTER_TYPE(UIPanel_LoadingMain)

namespace loadingmain {

// Callers pass indices as 64-bit or 32-bit integers, and a read succeeds only for the matching
// type, so both are tried. A missing or other value gives 0, which the callers treat as no index.
int64_t ArgIndex(const engine::AnyArgs& args, size_t i) {
  if (!args || i >= args->size()) return 0;
  const engine::Any& a = (*args)[i];
  int64_t v64 = 0;
  if (a.TryGet(v64)) return v64;
  int32_t v32 = 0;
  if (a.TryGet(v32)) return v32;
  return 0;
}

// The first loading-page record of the map, in table order.
std::shared_ptr<tbl::cLoadingPageTable_Record> PageOf(int64_t mapIndex) {
  const auto* pages = TableManager::loadingPageTable();
  if (!pages || !pages->Records()) return nullptr;
  for (const auto& e : *pages->Records())
    if (e.value && e.value->MAP_INDEX == mapIndex) return e.value;
  return nullptr;
}

}  // namespace loadingmain

// The slash paths put the picture and the texts under _goBG, so hiding that object hides them too,
// while _goLoading is switched separately.
void UIPanel_LoadingMain::DeclareFields(engine::WidgetFields<UIPanel_LoadingMain>& f) {
  f.Field("_goBG", &UIPanel_LoadingMain::_goBG);
  f.Field("_goBG/_imgLoading", &UIPanel_LoadingMain::_imgLoading);
  f.Field("_goBG/_txtLoadingPageTitle", &UIPanel_LoadingMain::_txtLoadingPageTitle);
  f.Field("_goBG/_txtLoadingPageDesc", &UIPanel_LoadingMain::_txtLoadingPageDesc);
  f.Field("_goBG/_txtLoadingPageTooltip", &UIPanel_LoadingMain::_txtLoadingPageTooltip);
  f.Field("_goLoading", &UIPanel_LoadingMain::_goLoading);
}

// Turns the kind of move into a map index, with 0 for an unknown destination. A missing table or
// record at any step also gives 0, and the screen then falls back to a general picture.
int64_t UIPanel_LoadingMain::DestinationMapIndex(const engine::AnyArgs& args_) {
  if (!args_ || args_->empty()) return 0;
  eLoadingPageZoneMoveType type = eLoadingPageZoneMoveType::BARRACK_TO_ZONE;
  if (!(*args_)[0].TryGet(type)) return 0;
  switch (type) {
    case eLoadingPageZoneMoveType::BARRACK_TO_FIRSTZONE: return kFirstZoneMapIndex;
    // The destination is not worked out for this move, so the general picture is used.
    case eLoadingPageZoneMoveType::BARRACK_TO_ZONE: return 0;
    // This move carries the map index itself, directly after the type.
    case eLoadingPageZoneMoveType::RETURN_TO_CITY: return loadingmain::ArgIndex(args_, 1);
    case eLoadingPageZoneMoveType::PORTAL_TO_PORTAL: {
      const auto* links = TableManager::portalLinkTable();
      const auto* portals = TableManager::mapPortalTable();
      cPortalLinkTable::RecordPtr link;
      cMapPortalTable::RecordPtr portal;
      // Goes from link to destination portal to that portal's map. The link index is the third
      // argument, because the second holds the portal kind.
      if (!links || !portals || !links->TryGetRecord(loadingmain::ArgIndex(args_, 2), link) || !link) return 0;
      if (!portals->TryGetRecord(link->DEST_PORTAL_INDEX, portal) || !portal) return 0;
      return portal->MAP_INDEX;
    }
    case eLoadingPageZoneMoveType::WAYPOINT_TO_WAYPOINT: {
      const auto* waypoints = TableManager::waypointTable();
      cWaypointTable::RecordPtr waypoint;
      if (!waypoints || !waypoints->TryGetRecord(loadingmain::ArgIndex(args_, 2), waypoint) || !waypoint) return 0;
      return waypoint->MAP_INDEX;
    }
    case eLoadingPageZoneMoveType::ZONE_TO_DEMONIC: {
      const auto* limits = TableManager::mapLimitKeyTable();
      const auto* waypoints = TableManager::waypointTable();
      cMapLimitKeyTable::RecordPtr limit;
      cWaypointTable::RecordPtr waypoint;
      if (!limits || !waypoints) return 0;
      // The limit record has a two-part key, taken from the third and fourth arguments. It lists
      // waypoints, and the first one gives the map; the empty test guards the front call below.
      if (!limits->TryGetRecord({loadingmain::ArgIndex(args_, 2), loadingmain::ArgIndex(args_, 3)}, limit) || !limit ||
          limit->WAYPOINT_INDEX.empty()) {
        return 0;
      }
      if (!waypoints->TryGetRecord(limit->WAYPOINT_INDEX.front(), waypoint) || !waypoint) return 0;
      return waypoint->MAP_INDEX;
    }
  }
  return 0;
}

// The argument list is taken by value so that it stays alive across the awaits. The texts are
// filled only after the picture load has been awaited.
engine::Routine UIPanel_LoadingMain::Load(engine::AnyArgs args_) {
  co_await UISystem::Load(args_);
  const int64_t mapIndex = DestinationMapIndex(args_);
  co_await LoadLoadingPageImage(mapIndex);
  SetupLoadingPageImageText(mapIndex);
  SetupLoadingPageTooltip();
}

// Returns an empty name when there are no pictures, and the caller then loads nothing.
std::string UIPanel_LoadingMain::ChooseImageName(int64_t mapIndex) {
  if (_imageNames.empty()) return {};
  const int32_t count = static_cast<int32_t>(_imageNames.size());
  switch (_loadingPageType) {
    case eLoadingPageType::CYCLE: {
      // The counter outlives the window, so successive loadings walk the list.
      if (_cycleNumber < 0 || _cycleNumber >= count) _cycleNumber = 0;
      std::string name = _imageNames[static_cast<size_t>(_cycleNumber)];
      // Stores the position for the next loading. With three names, position 2 returns the third
      // and wraps to 0. The range check above covers a counter left by a longer list.
      _cycleNumber = _cycleNumber + 1 >= count ? 0 : _cycleNumber + 1;
      return name;
    }
    case eLoadingPageType::RANDOM:
      return _imageNames[static_cast<size_t>(engine::Random::Range(0, count))];
    case eLoadingPageType::TABLE: {
      // An unknown destination uses the first picture, so it looks the same each time.
      if (mapIndex <= 0) return _imageNames.front();
      // The map's page gives an asset key, which the asset table turns into the name to load. If
      // the page, key or asset is missing, a random picture is used instead.
      if (const auto page = loadingmain::PageOf(mapIndex)) {
        const auto* assets = TableManager::assetTable();
        cAssetTable::RecordPtr asset;
        if (!page->LOADING_IMAGE_ASSETKEY.empty() && assets &&
            assets->TryGetRecord(page->LOADING_IMAGE_ASSETKEY.str(), asset) && asset) {
          return asset->ASSET_NAME;
        }
      }
      return _imageNames[static_cast<size_t>(engine::Random::Range(0, count))];
    }
  }
  return {};
}

engine::Routine UIPanel_LoadingMain::LoadLoadingPageImage(int64_t mapIndex) {
  _chosenImageName = ChooseImageName(mapIndex);
  if (_chosenImageName.empty()) co_return;
  // The load may finish after the window is gone, so the callback holds a reference it can test.
  engine::Ref<UIPanel_LoadingMain> self(this);
  auto showPicture = [self](engine::Sprite* sprite) {
    UIPanel_LoadingMain* panel = self.Get();
    // A picture that does not load leaves the image as it was.
    if (!panel || !sprite) return;
    if (auto* image = panel->_imgLoading.Get()) image->SetSprite(sprite);
  };
  co_await Arvelin::BaseAssetManager::LoadSingleSpriteAsync(_chosenImageName, std::move(showPicture));
}

void UIPanel_LoadingMain::SetupLoadingPageImageText(int64_t mapIndex) {
  auto* title = _txtLoadingPageTitle.Get();
  auto* desc = _txtLoadingPageDesc.Get();
  // Cleared first, so each early return below leaves blank texts and not those of an earlier map.
  if (title) title->SetText("");
  if (desc) desc->SetText("");
  const auto* maps = TableManager::mapBasicTable();
  cMapBasicTable::RecordPtr map;
  if (!maps || !maps->TryGetRecord(mapIndex, map) || !map) return;
  const auto page = loadingmain::PageOf(mapIndex);
  // The title depends on the description: a map whose page has no description key shows neither,
  // even if it has a title.
  if (!page || page->ZONE_DESC_STRKEY.empty()) return;
  if (desc) desc->SetText(TableManager::GetLocalizeString(page->ZONE_DESC_STRKEY));
  if (title && !map->MAP_TITLE_STRKEY.empty()) title->SetText(TableManager::GetLocalizeString(map->MAP_TITLE_STRKEY));
}

void UIPanel_LoadingMain::SetupLoadingPageTooltip() {
  auto* tip = _txtLoadingPageTooltip.Get();
  if (!tip) return;
  const auto chosen = RandomizeTooltipData();
  tip->SetText(chosen && !chosen->TOOLTIP_DESC_STRKEY.empty() ? TableManager::GetLocalizeString(chosen->TOOLTIP_DESC_STRKEY)
                                                              : std::string());
}

// Makes two draws: n picks a fallback tip by position, and a is compared with the accumulated
// rates. The overload does the choosing, so given draws lead to a repeatable result.
std::shared_ptr<tbl::cLoadingTooltipTable_Record> UIPanel_LoadingMain::RandomizeTooltipData() {
  const auto* tips = TableManager::loadingTooltipTable();
  const int32_t count = tips && tips->Records() ? static_cast<int32_t>(tips->Records()->Count()) : 0;
  const int32_t n = count > 0 ? engine::Random::Range(0, count) : 0;
  const int32_t a = engine::Random::Range(0, kTooltipDrawRange);
  return RandomizeTooltipData(n, a);
}

// Starts from the tip at position n, then lets the accumulated rates override it. The result can
// be null when the table is absent, or when neither pass finds a tip.
std::shared_ptr<tbl::cLoadingTooltipTable_Record> UIPanel_LoadingMain::RandomizeTooltipData(int32_t n, int32_t a) {
  const auto* tips = TableManager::loadingTooltipTable();
  if (!tips || !tips->Records()) return nullptr;
  std::shared_ptr<tbl::cLoadingTooltipTable_Record> choice;
  // The provisional choice counts from 1, so n = 0 gives none.
  int32_t position = 0;
  for (const auto& e : *tips->Records()) {
    if (++position == n) {
      choice = e.value;
      break;
    }
  }
  // The last record whose accumulated rate does not exceed the draw wins, so the records must be
  // in rising order of that rate. With rates 0, 30 and 60 and a draw of 45, the walk takes the
  // first two, stops at 60 and returns the second. If even the first rate is above the draw, the
  // fallback stays.
  for (const auto& e : *tips->Records()) {
    const auto& record = e.value;
    // Records with an exposure rate of 0 are passed over here, though the fallback may still be
    // one of them.
    if (!record || record->EXPOSURE_RATE == 0) continue;
    if (record->ACCUMULATE_RATE > a) break;
    choice = record;
  }
  return choice;
}

// A portal move's list carries its portal kind second, unread: its link or waypoint follows.
VORN_OPEN_SHAPE(UIPanel_LoadingMain, OneOf<Args<Opt<eLoadingPageZoneMoveType>, Rest<Either<int64_t, int32_t>>>,
                                           Args<eLoadingPageZoneMoveType, eNetPortalType, int64_t, int64_t>>)
void UIPanel_LoadingMain::Open(engine::AnyArgs args_) {
  UISystem::Open(std::move(args_));
  // Reset on each opening, or Finish would return at once when the window is used again.
  _isFinished = false;
  // A delayed screen is open but shows nothing, and the other work of OpenUI also waits until that
  // is called.
  if (_isDelay) {
    ui::Show(_goBG, false);
    ui::Show(_goLoading, false);
    return;
  }
  OpenUI();
}

void UIPanel_LoadingMain::OpenUI() {
  // The loading screen cannot be seen on a hidden canvas, so the canvas is brought back and the
  // case is logged.
  if (!UIManager::IsShowCanvas()) {
    MyDebug::LogError("!!! Loading.OpenUI : UIManager.IsShowCanvas == false");
    UIManager::ShowCanvas();
  }
  ui::Show(_goBG, true);
  ui::Show(_goLoading, true);
  Arvelin::BaseSoundManager::RestoreAudioListener();
  // The main window of the running mode is destroyed only after the loading screen covers it.
  UIManager::DestroyWindows(UIManager::ResolveWindowType(UIManager::_runMainType, Arvelin::UIPanel::StaticType()));
}

void UIPanel_LoadingMain::Close(engine::AnyArgs args_) {
  UISystem::Close(args_);
  Finish(args_);
}

void UIPanel_LoadingMain::Final(engine::AnyArgs args_) {
  UISystem::Final(args_);
  Finish(args_);
}

// Both Close and Final lead here, and the flag keeps a window that gets both calls from notifying
// the server twice.
void UIPanel_LoadingMain::Finish(const engine::AnyArgs& args_) {
  if (_isFinished) return;
  _isFinished = true;
  // Only an explicit false as the first argument turns the notice off. An empty list, or a first
  // value of another type, leaves it on.
  bool notify = true;
  if (args_ && !args_->empty()) {
    bool first = true;
    if ((*args_)[0].TryGet(first) && !first) notify = false;
  }
  if (notify) {
    bool fromArena = false;
    if (DataManager* data = DataManager::inst()) {
      const auto* maps = TableManager::mapBasicTable();
      cMapBasicTable::RecordPtr previous;
      // Counts as an arena move if the previous map was a PVP instance or the current world is an
      // arena. The server message is then left out.
      fromArena = (maps && maps->TryGetRecord(data->preMapIndex(), previous) && previous &&
                   previous->AREA_TYPE == eNetAreaType::INSTANCE_PVP) ||
                  data->IsCurArenaWorld();
    }
    if (!fromArena) {
      MyDebug::LogNet("SendNtfyMapLoadComPlete");
      NetworkManager::inst().SendNtfyMapLoadComPlete();
    }
  }
  if (EventManager* events = EventManager::inst()) {
    auto eventArgs = std::make_shared<std::vector<engine::Any>>();
    // The event is raised in every case and carries the caller's choice. After an arena it
    // therefore still says true, although no message was sent.
    eventArgs->emplace_back(notify);
    events->OnCallEvent(eEventType::COMMON_DESTROY_LOADING_UI, std::move(eventArgs));
  }
  // The world manager would resume an interrupted auto-move here.
}

// Sets the window's defaults where the template gives no value: pictures chosen by table, three
// picture names, and no delay.
void RegisterLoadingWindowTemplate() {
  RegisterWindowTemplate<UIPanel_LoadingMain>([](engine::TemplateContext& t, UIPanel_LoadingMain& w) {
    w._loadingPageType = t.Value("_loadingPageType", eLoadingPageType::TABLE);
    w._imageNames = t.Value("_imageNames", std::vector<std::string>{"SPR_Loading_01", "SPR_Loading_02", "SPR_Loading_03"});
    w._isDelay = t.Value("_isDelay", false);
  });
}

}  // namespace VORN
