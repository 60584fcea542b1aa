/*
 * Fills the hot-time windows from the zone map's bonus list and the map table. Turning on a city
 * tab makes the list box gather that city's maps that have a bonus; clicking a map row hands its
 * bonuses to the bonus list; a bonus row then opens the detail popup, or closes the window and
 * asks for the zone map to change to that map. Rows reach the list box through the open window
 * instead of holding a pointer to it. Data passes between these types as positional argument
 * lists, so the order and type of the elements must agree between the sender and the receiving
 * Setup or Open.
 */
#include "ui/screens/map/UIPopup_HotTime.h"

#include <algorithm>

#include "engine/AssetCatalogue.h"
#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "engine/Transform.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Templates.h"
#include "engine/ui/Toggle.h"
#include "framework/Utils.h"
#include "shell/EventManager.h"
#include "shell/Extensions.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cMapBasicTable.h"
#include "tables/gen/cSystemValueTable.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/framework/UIPartsGrid.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/map/HotTimeRules.h"
#include "ui/screens/map/TabListTemplate.h"
#include "ui/screens/map/UIPanel_ZoneMap.h"

namespace VORN {

namespace hot_time_types {
VORN_REGISTER_TYPE(UISlot_BuffAbility)
VORN_REGISTER_TYPE(UISlot_HotTime)
VORN_REGISTER_TYPE(UISlot_HotTimeArea)
VORN_REGISTER_TYPE(UISlot_FieldTab)
VORN_REGISTER_TYPE(UIEntry_HotTimeList)
VORN_REGISTER_TYPE(UIPopup_HotTime)
VORN_REGISTER_TYPE(UIPopup_HotTimeDetail)
}  // namespace hot_time_types

namespace {

// The tabs stop at the dungeon cities.
constexpr int64_t kLastHotTimeCity = 8;

// Both a missing table and the default passed for the key give an offset of 0 hours.
int32_t HotTimeServiceHours() {
  const auto* values = TableManager::systemValueTable();
  return values ? values->TryGetInt32("SERVICE_TIME_ZONE", 0) : 0;
}

std::shared_ptr<tbl::cMapBasicTable_Record> HotTimeMapRow(int64_t map) {
  return detail::Row(TableManager::mapBasicTable(), tbl::cMapBasicTable_Key(map));
}

// The callback can't end the walk, so the test on `first` is what keeps the earliest match in
// table order. Null means the city has no map, which BuildCityTabs uses to leave its tab out.
std::shared_ptr<tbl::cMapBasicTable_Record> HotTimeFirstMapOf(eCityType city) {
  std::shared_ptr<tbl::cMapBasicTable_Record> first;
  detail::ForEachRow(TableManager::mapBasicTable(), [&](const auto& r) {
    if (!first && r->CITY_TYPE == city) first = r;
  });
  return first;
}

// Null while the window isn't there or has no list box, so callers test the result.
UIEntry_HotTimeList* OpenHotTimeList() {
  auto* popup = UIManager::GetWindow<UIPopup_HotTime>();
  return popup ? popup->HotTimeList() : nullptr;
}

}  // namespace

// ---- An effect row.

void UISlot_BuffAbility::DeclareFields(engine::WidgetFields<UISlot_BuffAbility>& f) {
  f.Field("_buffAbilityName", &UISlot_BuffAbility::_buffAbilityName);
  f.Field("_buffAbilitySprite", &UISlot_BuffAbility::_buffAbilitySprite);
}

void UISlot_BuffAbility::Setup(const engine::AnyArgs& args_) {
  HotTimeBuffAbilityData effect;
  // A missing or wrongly typed effect leaves the row as it was.
  if (!args_ || args_->empty() || !(*args_)[0].TryGet(effect)) return;
  engine::Ref<UISlot_BuffAbility> self(this);
  // The callback tests the Ref before touching the row, so a sprite that arrives after the row is
  // gone is dropped.
  UIManagerSprites::LoadAtlasSprite(effect.UIAtlas, effect.IconAssetKey, [self](engine::Sprite* sprite) {
    if (self && sprite && self->_buffAbilitySprite) self->_buffAbilitySprite->SetSprite(sprite);
  });
  // The effect's value is passed as an argument for the localized text, so the number isn't part
  // of the string table.
  if (_buffAbilityName) _buffAbilityName->SetText(TableManager::GetLocalizeString(effect.NameStrKey, {effect.Value}));
}

// ---- A bonus row.

void UISlot_HotTime::DeclareFields(engine::WidgetFields<UISlot_HotTime>& f) {
  f.Field("_hotTimeName", &UISlot_HotTime::_hotTimeName);
  f.Field("_remainTime", &UISlot_HotTime::_remainTime);
  f.Field("_detailBtn", &UISlot_HotTime::_detailBtn);
  f.Field("_mainBtn", &UISlot_HotTime::_mainBtn);
  f.Field("_buffAbilityScroll", &UISlot_HotTime::_buffAbilityScroll);
  // The path puts the kept effect cell inside the scroll box, among the copies. RemoveCopies and
  // AbilityRows therefore have to tell it apart by its game object.
  f.Field("_buffAbilityScroll/_buffItem", &UISlot_HotTime::_buffItem,
          std::function<UISlot_BuffAbility*(engine::TemplateContext&, const std::string&)>(
              [](engine::TemplateContext& t, const std::string& path) {
                return t.Widget<UISlot_BuffAbility>(path);
              }));
}

// The listeners read _data and _mapIdx when clicked, so a later Setup changes what the buttons do
// without adding listeners again.
engine::Routine UISlot_HotTime::Start() {
  engine::Ref<UISlot_HotTime> self(this);
  if (_detailBtn)
    _detailBtn->onClick().AddListener([self] {
      if (!self || !self->_data) return;
      // The detail popup expects a list of bonuses at [1], so this single bonus is wrapped in a
      // list of one.
      UIManager::OpenWindow<UIPopup_HotTimeDetail>(
          engine::AnyList{engine::Any(self->_mapIdx), engine::Any(HotTimeBonusList{*self->_data})});
    });
  if (_mainBtn)
    _mainBtn->onClick().AddListener([self] {
      // The test for 0 or less also catches the minimum value that Setup leaves when it was given
      // no map index.
      if (!self || !self->_data || self->_mapIdx <= 0) return;
      // Copied before the window closes, because closing may take this row with it. The event
      // below then needs only the local value.
      const int64_t map = self->_mapIdx;
      UIManager::CloseWindow<UIPopup_HotTime>(false);
      EventManager::inst()->OnZoneMapChangeMapData(map, eSetupScrollType::SECTOR_SCROLL, 0);
    });
  co_return;
}

// The effect copies go when the row is disabled; Setup is what makes them again.
void UISlot_HotTime::OnDisable() {
  RemoveCopies();
  Arvelin::UISlot::OnDisable();
}

void UISlot_HotTime::RemoveCopies() {
  if (!_buffAbilityScroll) return;
  engine::Transform* box = _buffAbilityScroll->transform();
  // The copies are collected first because DestroyImmediate shortens the child list at once. With
  // children [kept, A, B], destroying A at index 1 would move B to index 1, and the loop, going on
  // to index 2, would miss it.
  std::vector<engine::GameObject*> copies;
  for (int i = 0; i < box->childCount(); ++i) {
    engine::GameObject* child = box->GetChild(i)->gameObject();
    if (!_buffItem || child != _buffItem->gameObject()) copies.push_back(child);
  }
  for (engine::GameObject* copy : copies) engine::GameObject::DestroyImmediate(copy);
}

// Read from the children on each call, so the pointers last only until the next RemoveCopies,
// which both Setup and OnDisable run.
std::vector<UISlot_BuffAbility*> UISlot_HotTime::AbilityRows() const {
  std::vector<UISlot_BuffAbility*> out;
  if (!_buffAbilityScroll) return out;
  engine::Transform* box = _buffAbilityScroll->transform();
  for (int i = 0; i < box->childCount(); ++i) {
    engine::GameObject* child = box->GetChild(i)->gameObject();
    if (_buffItem && child == _buffItem->gameObject()) continue;
    if (auto* row = child->GetComponent<UISlot_BuffAbility>()) out.push_back(row);
  }
  return out;
}

void UISlot_HotTime::Setup(const engine::AnyArgs& args_) {
  HotTimeBuffMapList bonus;
  if (!args_ || args_->empty() || !(*args_)[0].TryGet(bonus)) return;
  _data = std::move(bonus);
  // Reset so that a row used again doesn't keep the previous bonus's map when [1] is absent.
  _mapIdx = std::numeric_limits<int64_t>::min();
  if (args_->size() > 1) (*args_)[1].TryGet(_mapIdx);
  if (_hotTimeName) _hotTimeName->SetText(TableManager::GetLocalizeString(_data->StrKey));
  // One reading of the clock serves both the comparison and the subtraction below, so the two
  // can't disagree.
  const runtime::DateTime now = hottime::ServiceNow(HotTimeServiceHours());
  if (_remainTime) {
    const runtime::DateTime& start = _data->StartTimeStamp;
    // The start itself counts as running: a bonus due at 14:00 shows its month, day and hour at
    // 13:59, and its remaining time from 14:00 on.
    if (now < start) {
      _remainTime->SetText(
          TableManager::GetLocalizeString("BUFF_LIST_ESTIMATED_TIME", {start.Month(), start.Day(), start.Hour()}));
    } else {
      // Integer division drops the part of a second, so 59.9 seconds left are shown from a count
      // of 59.
      const int64_t seconds = (_data->EndTimeStamp - now).Ticks() / runtime::TimeSpan::TicksPerSecond;
      _remainTime->SetText(Extensions::ToStringRemainTime(seconds, eContentsType::CASH_SHOP));
    }
  }
  // Setup can run more than once on the same row, and without this the effects of the earlier
  // bonus would stay above the new ones.
  RemoveCopies();
  if (_buffItem && _buffAbilityScroll) {
    _buffItem->gameObject()->SetActive(true);
    // The copies come from the effect cell's own template, which the one
    // kept in the row stands for.
    const auto* original =
        dynamic_cast<const engine::GameObject*>(engine::AssetCatalogue::LoadAsset("UISlot_BuffAbility"));
    // The cast gives null when the asset is absent or isn't a game object; the row then shows its
    // name and time without effects.
    if (original)
      for (const HotTimeBuffAbilityData& effect : _data->AbilityList) {
        // The scroll box is the parent, which is what lets RemoveCopies and AbilityRows find the
        // copy later.
        engine::GameObject* copy = engine::GameObject::Instantiate(original, _buffAbilityScroll->transform());
        if (auto* row = copy ? copy->GetComponent<UISlot_BuffAbility>() : nullptr)
          row->Setup(engine::AnyList{engine::Any(effect)});
      }
    // The kept cell is hidden, not removed, so it still counts as a child of the scroll box.
    _buffItem->gameObject()->SetActive(false);
  }
  // The number of effect rows may have changed, so the layout is rebuilt at once from the window's
  // root. A row set up without that window skips this.
  if (auto* popup = UIManager::GetWindow<UIPopup_HotTime>())
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(popup->Rect());
}

// ---- A map row.

void UISlot_HotTimeArea::DeclareFields(engine::WidgetFields<UISlot_HotTimeArea>& f) {
  f.Field("_mainBtn", &UISlot_HotTimeArea::_mainBtn);
  f.Field("_mainBtn/_areaNameText", &UISlot_HotTimeArea::_areaNameText);
}

engine::Routine UISlot_HotTimeArea::Start() {
  engine::Ref<UISlot_HotTimeArea> self(this);
  if (_mainBtn)
    _mainBtn->onClick().AddListener([self] {
      // A row without bonuses ignores the click, so the bonus list keeps what it shows.
      if (!self || self->buffItemList.empty()) return;
      if (UIEntry_HotTimeList* list = OpenHotTimeList()) list->SetBuffItemScorll(self->buffItemList, self->mapidx);
    });
  co_return;
}

void UISlot_HotTimeArea::Setup(const engine::AnyArgs& args_) {
  // Both fields are cleared before the arguments are read, so a row used again with fewer
  // arguments doesn't carry over the earlier map or its bonuses.
  mapidx = 0;
  buffItemList.clear();
  if (args_ && !args_->empty()) (*args_)[0].TryGet(mapidx);
  if (args_ && args_->size() > 1) (*args_)[1].TryGet(buffItemList);
  // A map index that isn't in the table gives an empty label instead of the previous name.
  const auto record = HotTimeMapRow(mapidx);
  if (_areaNameText) _areaNameText->SetText(record ? TableManager::GetLocalizeString(record->MAP_TITLE_STRKEY) : "");
}

// ---- A city tab.

void UISlot_FieldTab::DeclareFields(engine::WidgetFields<UISlot_FieldTab>& f) {
  f.Field("_toggle", &UISlot_FieldTab::_toggle);
  f.Field("_toggle/_txtTabName", &UISlot_FieldTab::_txtTabName);
}

// UIEntry_HotTimeList::Show may raise this toggle's event by hand, so the listener has to be
// attached before then.
void UISlot_FieldTab::Awake() {
  Arvelin::UISlot::Awake();
  engine::Ref<UISlot_FieldTab> self(this);
  if (_toggle)
    _toggle->onValueChanged().AddListener([self](bool on) {
      // Changing tabs can report both the old tab going off and the new one going on; only the
      // "on" report may refill the list.
      if (!self || !on) return;
      // Only a tab set up with a map index has _index above 0. It reads its own table row again
      // and leaves the list alone, while a city tab, with _index at -1, goes on to refill the
      // list.
      if (self->_index > 0) {
        self->_tableData = HotTimeMapRow(self->_index);
        return;
      }
      if (UIEntry_HotTimeList* list = OpenHotTimeList()) list->Setup(engine::AnyList{engine::Any(self->cityType)});
    });
}

void UISlot_FieldTab::Setup(const engine::AnyArgs& args_) {
  // Placed under the list's content by now.
  JoinParentToggleGroup(_toggle.Get(), transform());
  if (!args_ || args_->empty()) return;
  eCityType city{};
  int64_t map = 0;
  // The type stored in the argument decides: an eCityType makes a city tab, an int64_t a map tab.
  // A city passed as a plain integer would be taken for a map index.
  if ((*args_)[0].TryGet(city)) {
    cityType = city;
    _tableData = HotTimeFirstMapOf(city);
  } else if ((*args_)[0].TryGet(map)) {
    _index = map;
    _tableData = HotTimeMapRow(map);
  }
  // A city tab takes its caption from the area name of the city's first map. With no table row the
  // caption stays unchanged.
  if (_tableData && _txtTabName) _txtTabName->SetText(TableManager::GetLocalizeString(_tableData->AREA_NAME));
}

// ---- The list box.

void UIEntry_HotTimeList::DeclareFields(engine::WidgetFields<UIEntry_HotTimeList>& f) {
  // Each list names the cell type it is made of, so the argument lists given to it later must
  // match what that type's Setup reads.
  LoopListField(f, "_areaScroll", &UIEntry_HotTimeList::_areaScroll, {"UISlot_HotTimeArea", {300.0f, 400.0f}});
  TabListField(f, "_cityScroll", &UIEntry_HotTimeList::_cityScroll, {"UISlot_FieldTab", {600.0f, 60.0f}});
  LoopListField(f, "_buffItemScorll", &UIEntry_HotTimeList::_buffItemScorll, {"UISlot_HotTime", {400.0f, 400.0f}});
}

void UIEntry_HotTimeList::BuildCityTabs() {
  // Made on first use: the box wakes before its lists do, which would empty them.
  if (_cityTabsBuilt || !_cityScroll) return;
  // Set before the tabs are filled, so a Setup call that comes in while they are being made
  // doesn't build them a second time. A box still without its city list returns above with the
  // flag unset and can try again.
  _cityTabsBuilt = true;
  std::vector<engine::AnyList> tabs;
  for (const EnumMemberInfo& member : EnumInfo<eCityType>::Members()) {
    // The bound is inclusive: value 8 may get a tab, value 9 may not. A member named MAX is left
    // out whatever its value.
    if (member.value > kLastHotTimeCity || member.name == "MAX") continue;
    const auto city = static_cast<eCityType>(member.value);
    if (HotTimeFirstMapOf(city)) tabs.push_back(engine::AnyList{engine::Any(city)});
  }
  _cityScroll->InitItemSetupArguments(tabs, 0);
}

// The tabs must be built before the first one can be looked up among the content's children.
void UIEntry_HotTimeList::Show() {
  Arvelin::UIEntry::Show();
  BuildCityTabs();
  if (!_cityScroll || !_cityScroll->content()) return;
  engine::Transform* content = _cityScroll->content()->transform();
  if (content->childCount() == 0) return;
  auto* tab = content->GetChild(0)->gameObject()->GetComponent<UISlot_FieldTab>();
  if (!tab || !tab->_toggle) return;
  // The first tab reports "on" once, whether or not it was on.
  if (tab->_toggle->isOn()) tab->_toggle->onValueChanged().Invoke(true);
  // For a tab that was off, this change raises the event. For one already on it changes nothing,
  // which is why the line above raises the event by hand.
  tab->_toggle->SetIsOn(true);
}

void UIEntry_HotTimeList::Setup(const engine::AnyArgs& args_) {
  BuildCityTabs();
  if (!args_ || args_->empty()) return;
  eCityType city{};
  int64_t map = 0;
  // A map index only serves to find its city, so the list then shows all of that city's maps with
  // a bonus, not just the one asked for. An unknown map leaves the lists as they are.
  if (!(*args_)[0].TryGet(city)) {
    if (!(*args_)[0].TryGet(map)) return;
    const auto record = HotTimeMapRow(map);
    if (!record) return;
    city = record->CITY_TYPE;
  }
  std::vector<int64_t> maps;
  detail::ForEachRow(TableManager::mapBasicTable(), [&](const auto& r) {
    if (r->CITY_TYPE == city) maps.push_back(r->MAP_INDEX);
  });
  // Maps in the order of their first bonus.
  std::vector<std::pair<int64_t, HotTimeBonusList>> found;
  // Without the zone map window there are no bonuses to read, so `found` stays empty and both
  // lists are cleared below.
  if (auto* zoneMap = UIManager::GetWindow<UIPanel_ZoneMap>())
    for (const auto& [uid, bonus] : zoneMap->BuffMapList())
      for (const int64_t m : maps) {
        // A bonus that covers several of the city's maps is entered under each of them. If A
        // covers maps 3 and 5 and B covers 5, `found` becomes 3 with [A] and 5 with [A, B].
        if (!bonus.TerrainList.Contains(m)) continue;
        auto it = std::find_if(found.begin(), found.end(), [m](const auto& e) { return e.first == m; });
        // The iterator is taken from insert, since adding to the vector may move its elements and
        // `end()` from before would no longer hold.
        if (it == found.end()) it = found.insert(found.end(), {m, {}});
        it->second.push_back(bonus);
      }
  // Both lists are cleared together, so the bonuses of a city chosen earlier don't stay beside an
  // empty map list.
  if (found.empty()) {
    if (_areaScroll) _areaScroll->Clear();
    if (_buffItemScorll) _buffItemScorll->Clear();
  } else if (_areaScroll) {
    std::vector<engine::AnyList> rows;
    for (const auto& [m, bonuses] : found) rows.push_back(engine::AnyList{engine::Any(m), engine::Any(bonuses)});
    _areaScroll->InitItemSetupArguments(rows, 0);
  }
  engine::LayoutRebuilder::ForceRebuildLayoutImmediate(Rect());
}

void UIEntry_HotTimeList::SetBuffItemScorll(const HotTimeBonusList& buffItemList, int64_t mapIdx) {
  std::vector<engine::AnyList> rows;
  // The bonus goes first and the map second, as UISlot_HotTime::Setup reads them. Every row
  // carries the same map index, which its main button needs to move the zone map.
  for (const auto& bonus : buffItemList) rows.push_back(engine::AnyList{engine::Any(bonus), engine::Any(mapIdx)});
  if (_buffItemScorll) _buffItemScorll->InitItemSetupArguments(rows, 0);
}

// ---- The popups.

void UIPopup_HotTime::DeclareFields(engine::WidgetFields<UIPopup_HotTime>& f) {
  f.Field("_closeBtn", &UIPopup_HotTime::_closeBtn);
  f.Field("_hotTimeList", &UIPopup_HotTime::_hotTimeList,
          std::function<UIEntry_HotTimeList*(engine::TemplateContext&, const std::string&)>(
              [](engine::TemplateContext& t, const std::string& path) {
                return t.Widget<UIEntry_HotTimeList>(path);
              }));
}

void UIPopup_HotTime::Awake() {
  Arvelin::UIPopup::Awake();
  engine::Ref<UIPopup_HotTime> self(this);
  if (_closeBtn)
    _closeBtn->onClick().AddListener([self] {
      // The empty argument is of no account, because Back passes its own value to the base class.
      if (self) self->Back(std::nullopt);
    });
}

// Declares the window's arguments: at most one int64_t, which Open takes as a map index.
VORN_OPEN_SHAPE(UIPopup_HotTime, Opt<int64_t>)
void UIPopup_HotTime::Open(engine::AnyArgs args_) {
  Arvelin::UIPopup::Open(args_);
  if (!_hotTimeList) return;
  if (!args_ || args_->empty()) {
    // The first city's tab reports "on" as the box shows.
    _hotTimeList->Show();
    // The list is also filled directly, so it doesn't depend on Show having found a tab to report.
    _hotTimeList->Setup(engine::AnyList{engine::Any(eCityType::VADIDUZADA)});
    return;
  }
  int64_t map = 0;
  // Show isn't called on this path; Setup builds the tabs itself before it looks up the map's
  // city.
  if ((*args_)[0].TryGet(map)) _hotTimeList->Setup(engine::AnyList{engine::Any(map)});
}

void UIPopup_HotTime::Back(engine::AnyArgs) { Arvelin::UIPopup::Back(engine::AnyList{engine::Any(true)}); }

void UIPopup_HotTimeDetail::DeclareFields(engine::WidgetFields<UIPopup_HotTimeDetail>& f) {
  f.Field("_btnClose", &UIPopup_HotTimeDetail::_btnClose);
  LoopListField(f, "_loopScroll", &UIPopup_HotTimeDetail::_loopScroll, {"UISlot_BuffAbility", {400.0f, 400.0f}});
  f.Field("_popupTitle", &UIPopup_HotTimeDetail::_popupTitle);
}

void UIPopup_HotTimeDetail::Awake() {
  Arvelin::UIPopup::Awake();
  // The window is closed by its type, so the listener captures nothing and needs no Ref.
  if (_btnClose) _btnClose->onClick().AddListener([] { UIManager::CloseWindow<UIPopup_HotTimeDetail>(false); });
}

// The first argument may be of any type because Open reads only the bonus list at [1].
VORN_OPEN_SHAPE(UIPopup_HotTimeDetail, Anything, HotTimeBonusList)
void UIPopup_HotTimeDetail::Open(engine::AnyArgs args_) {
  Arvelin::UIPopup::Open(args_);
  HotTimeBonusList bonuses;
  if (!args_ || args_->size() < 2 || !(*args_)[1].TryGet(bonuses) || bonuses.empty()) return;
  // The title comes from the first bonus alone, which is why an empty list has to return above.
  if (_popupTitle) _popupTitle->SetText(TableManager::GetLocalizeString(bonuses.front().StrKey));
  std::vector<engine::AnyList> rows;
  // The effects are flattened into one list in bonus order: two bonuses with 2 and 3 effects give
  // 5 rows, without a mark between them.
  for (const auto& bonus : bonuses)
    for (const auto& effect : bonus.AbilityList) rows.push_back(engine::AnyList{engine::Any(effect)});
  if (_loopScroll) _loopScroll->InitItemSetupArguments(rows, 0);
}

namespace {

// A list's row, `size` in size and keeping it when the list lays its rows
// out; `parts` places what it holds. Its labels and icons show only: a tap
// reaches the row's buttons.
template <class Row>
void RegisterHotTimeRow(engine::Vector2 size, void (*parts)(Row&)) {
  // `size` and `parts` are captured by value because both callbacks outlive this call. `parts` is
  // a plain function pointer, so the lambdas passed for it can't capture anything.
  engine::Templates::RegisterDefault<Row>(
      [size](engine::TemplateContext& t) {
        engine::EnsureRectTransform(&t.root())->SetSizeDelta(size);
        engine::KeepSizeInLayout(t.root());
      },
      [parts](engine::TemplateContext& t, Row& row) {
        parts(row);
        RowMarksLetTapsThrough(t, row);
      });
}

// Stretches a part over its parent; a part that is null or has no RectTransform is skipped.
void FillRow(engine::Component* part) {
  if (!part) return;
  if (auto* rt = part->gameObject()->GetComponent<engine::RectTransform>()) rt->StretchToParent();
}

}  // namespace

void RegisterHotTimeTemplates() {
  // The city tabs along the top, the city's maps on the left, the chosen
  // map's bonuses on the right.
  RegisterWindowTemplate<UIPopup_HotTime>([](engine::TemplateContext&, UIPopup_HotTime& w) {
    if (UIEntry_HotTimeList* list = w._hotTimeList.Get()) {
      PlaceInParent(list->transform(), {0.0f, -20.0f}, {1000.0f, 600.0f});
      if (list->_cityScroll) PlaceInParent(list->_cityScroll->transform(), {0.0f, 250.0f}, {900.0f, 60.0f});
      // Taking the positions as centres, the map list spans x from -480 to -180 and the bonus list
      // from -140 to 460. That leaves a gap of 40 between them, inside the 1000 wide box; a change
      // to one width has to respect the other.
      if (list->_areaScroll) PlaceInParent(list->_areaScroll->transform(), {-330.0f, -40.0f}, {300.0f, 460.0f});
      if (list->_buffItemScorll) PlaceInParent(list->_buffItemScorll->transform(), {160.0f, -40.0f}, {600.0f, 460.0f});
    }
    CloseInCorner(w._closeBtn.Get());
  });
  RegisterWindowTemplate<UIPopup_HotTimeDetail>([](engine::TemplateContext&, UIPopup_HotTimeDetail& w) {
    if (w._popupTitle) PlaceInParent(w._popupTitle->transform(), {0.0f, 250.0f}, {600.0f, 60.0f});
    if (w._loopScroll) PlaceInParent(w._loopScroll->transform(), {0.0f, -40.0f}, {600.0f, 460.0f});
    CloseInCorner(w._btnClose.Get());
  });
  // Row widths follow the lists that hold them: 600 for effects and bonuses, 300 for maps.
  RegisterHotTimeRow<UISlot_BuffAbility>({600.0f, 60.0f}, [](UISlot_BuffAbility& row) { LayOutPartsInCell(row.transform()); });
  RegisterHotTimeRow<UISlot_HotTime>({600.0f, 100.0f}, [](UISlot_HotTime& row) { LayOutPartsInCell(row.transform()); });
  // The map's name on its button, the button the whole row.
  RegisterHotTimeRow<UISlot_HotTimeArea>({300.0f, 80.0f}, [](UISlot_HotTimeArea& row) {
    FillRow(row._mainBtn.Get());
    FillRow(row._areaNameText.Get());
  });
  // At 140 wide, six tabs take 840 of the 900 wide strip, before any spacing.
  RegisterHotTimeRow<UISlot_FieldTab>({140.0f, 60.0f}, [](UISlot_FieldTab& tab) {
    FillRow(tab._toggle.Get());
    FillRow(tab._txtTabName.Get());
  });
}

}  // namespace VORN
