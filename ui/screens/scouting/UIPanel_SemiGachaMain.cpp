/*
 * Lets the player pick a city and then a hero in it, and sends the choice on to a world: the
 * dressing room for a hero already owned, the scouting room for any other. Awake joins the shop
 * offers to the city maps, and ShowList feeds one of two scroll lists. A tapped city cell
 * publishes its offers on the event bus; the panel hears that event and switches to the hero list,
 * whose cells call OnHeroTap through an action packed in their data. _curShowListType decides what
 * going back means, and _isLoadingWorld drops further taps until Open or Show clears it.
 */
#include "ui/screens/scouting/UIPanel_SemiGachaMain.h"
#include "engine/OpenShape.h"
#include "ui/framework/UIPartsGrid.h"
#include "ui/screens/scouting/UIPanel_SemiGachaHero.h"
#include "ui/screens/scouting/UIPopup_SemiGachaFriend.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "framework/MyDebug.h"
#include "shell/AssetManager.h"
#include "shell/EventManager.h"
#include "shell/UISettings.h"
#include "state/DataManager.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/ext/EnumText.h"
#include "tables/gen/cAssetTable.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cMapBasicTable.h"
#include "tables/gen/cQuestBasicTable.h"
#include "tables/gen/cShopBasicTable.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UITemplates.h"
#include "world/manager/WorldManager.h"

namespace VORN {

namespace scouting_types {
VORN_REGISTER_TYPE(UIPanel_SemiGachaMain)
VORN_REGISTER_TYPE(UISlot_SemiGachaSelectMap)
VORN_REGISTER_TYPE(UISlot_SemiGachaSelectHero)
}  // namespace scouting_types

namespace {

using Row = std::shared_ptr<tbl::cShopBasicTable_Record>;

constexpr const char* kLockColorOpen = "<color=#FFE400ff>";
constexpr const char* kLockColorClose = "</color>";

// Accepts null, so callers can pass a widget the template left unbound without testing it first.
void SetShown(engine::Component* c, bool on) {
  if (c) c->gameObject()->SetActive(on);
}

// Scaling to 0 hides a widget while leaving it active, which the city cell uses while it is being
// refilled.
void SetScale(engine::Component* c, float s) {
  if (c) c->transform()->SetLocalScale({s, s, s});
}

// The text of a cover over something a quest opens; no quest row, no text.
std::string QuestLockText(int64_t questIndex) {
  const auto quest = detail::Row(TableManager::questBasicTable(), questIndex);
  if (!quest) return {};
  // The quest title is localised first, then inserted into the localised condition text.
  return TableManager::GetLocalizeString("COLLECT_HERO_OPEN_CONDITION2",
                                         {TableManager::GetLocalizeString(quest->QUEST_TITLE.view())});
}

std::string ColouredLockText(std::string_view key) {
  return std::string(kLockColorOpen) + TableManager::GetLocalizeString(key) + kLockColorClose;
}

// Without a DataManager a quest counts as not cleared, so whatever it opens stays covered.
bool QuestCleared(int64_t questIndex) {
  const DataManager* dm = DataManager::inst();
  return dm && dm->IsHasClearQuest(questIndex);
}

// Without a DataManager no hero counts as owned.
bool Owns(int64_t characterIndex) {
  const DataManager* dm = DataManager::inst();
  return dm && dm->HasCharacter(characterIndex);
}

// Returns the first cell, in the order of the scroll's view list, that is an S, is active in the
// hierarchy and has no cover over it. The cast gives null for an empty entry or a cell of another
// type, which is skipped. The result is null when nothing qualifies.
template <class S>
S* FirstOpenCell(const UILoopScrollRect* scroll) {
  if (!scroll) return nullptr;
  for (const auto& cell : scroll->ViewItemList()) {
    auto* slot = dynamic_cast<S*>(cell.Get());
    if (slot && slot->gameObject()->activeInHierarchy() && !slot->IsDisabled()) return slot;
  }
  return nullptr;
}

}  // namespace

// ---- The panel.

void OpenScoutingDeathScreen() {
  const DataManager* dm = DataManager::inst();
  if (dm && dm->IsUserPawnAllDead())
    UIManager::OpenWindow(UIManager::ResolveWindowType("UIPanel_Emergency", Arvelin::UIPanel::StaticType()),
                          std::nullopt);
}


void UIPanel_SemiGachaMain::DeclareFields(engine::WidgetFields<UIPanel_SemiGachaMain>& f) {
  // The string in each list's setup names the cell type that fills it, so it has to match the cell
  // class whose Setup reads the rows built in ShowList.
  LoopListField(f, "_mapScroll", &UIPanel_SemiGachaMain::_mapScroll,
                {"UISlot_SemiGachaSelectMap", {1200.0f, 500.0f}, LoopScrollRectDirection::Horizontal});
  LoopListField(f, "_charScroll", &UIPanel_SemiGachaMain::_charScroll,
                {"UISlot_SemiGachaSelectHero", {1200.0f, 500.0f}, LoopScrollRectDirection::Horizontal});
  f.Field("_btnBack", &UIPanel_SemiGachaMain::_btnBack);
  f.Field("_btnHome", &UIPanel_SemiGachaMain::_btnHome);
}

// Makes one record per city, in the order of the eCityType members. A city is left out when it has
// no ZONE_CITY map row or no semi-gacha offer, so each record returned has a map and at least one
// offer.
std::vector<UIPanel_SemiGachaMain::sMapSlotData> UIPanel_SemiGachaMain::BuildMapSlotData() {
  ShopRows offers;
  detail::ForEachRow(TableManager::shopBasicTable(), [&](const Row& r) {
    if (r && r->SHOP_TYPE == eShopType::SEMI_GACHA) offers.push_back(r);
  });
  std::vector<sMapSlotData> out;
  for (const EnumMemberInfo& member : EnumInfo<eCityType>::Members()) {
    const auto city = static_cast<eCityType>(member.value);
    std::shared_ptr<tbl::cMapBasicTable_Record> map;
    // The callback cannot stop the walk, so the test on map makes the first matching row win.
    detail::ForEachRow(TableManager::mapBasicTable(), [&](const auto& r) {
      if (!map && r && r->CITY_TYPE == city && r->AREA_TYPE == eNetAreaType::ZONE_CITY) map = r;
    });
    if (!map) continue;
    // The shop numbers its cities apart from the world: only the names meet.
    sMapSlotData record;
    for (const Row& r : offers)
      if (EnumText(r->CATEGORY) == member.name) record._shopBasicTableRecords.push_back(r);
    if (record._shopBasicTableRecords.empty()) continue;
    record._cityType = city;
    record._mapBasicTableRecrod = map;
    // The whole city takes its lock from its first offer in table order; this field of the other
    // offers is not read. The empty check above is what allows front() here.
    record._lockQuestIndex = record._shopBasicTableRecords.front()->CONDITION_VALUE_1;
    out.push_back(std::move(record));
  }
  return out;
}

// Both lists start hidden until ShowList picks one. The city records are built once here and
// reused each time the city list is shown; ownership and locks are worked out later, in the cells'
// Setup, so they follow the player's progress.
void UIPanel_SemiGachaMain::Awake() {
  UIPanel_Active::Awake();
  if (_mapScroll) _mapScroll->gameObject()->SetActive(false);
  if (_charScroll) _charScroll->gameObject()->SetActive(false);
  _mapScrollInitArgs = BuildMapSlotData();
  engine::Ref<UIPanel_SemiGachaMain> self(this);
  _mapSelect = EventManager::OnEventAsObservable<cSemiGachaMapSelectEvent>(eEventType::SEMIGACHA_MAP_SELECT)
                   .Subscribe([self](const std::shared_ptr<cSemiGachaMapSelectEvent>& e) {
                     if (!self || !e) return;
                     // The offers are copied into the panel, so the hero list can be rebuilt later
                     // without the event. An event without offers gives an empty hero list.
                     self->_charScrollInitArgs =
                         e->_shopBasicTableRecords ? *e->_shopBasicTableRecords : ShopRows{};
                     self->ShowList(eShowListType::Character);
                   });
}

engine::Routine UIPanel_SemiGachaMain::Start() {
  engine::Ref<UIPanel_SemiGachaMain> self(this);
  if (_btnBack)
    _btnBack->onClick().AddListener([self] {
      if (!self) return;
      // From the hero list the button only steps back to the cities; from the cities it closes the
      // window.
      if (self->_curShowListType == eShowListType::Character)
        self->ShowList(eShowListType::Map);
      else
        Arvelin::BaseUIManager::CloseWindow(false);
    });
  if (_btnHome)
    _btnHome->onClick().AddListener([self] {
      // Going home forgets the hero list, so a later Show does not restore it.
      if (self) self->_curShowListType = eShowListType::Map;
      UIManager::CloseWindowToHome(false);
      OpenScoutingDeathScreen();
    });
  co_return;
}

void UIPanel_SemiGachaMain::OnDestroy() {
  // Ends the event subscription before the base class tears the panel down.
  _mapSelect.Dispose();
  UIPanel_Active::OnDestroy();
}

VORN_OPEN_SHAPE(UIPanel_SemiGachaMain, Args<>)
void UIPanel_SemiGachaMain::Open(engine::AnyArgs args_) {
  if (DataManager* dm = DataManager::inst()) dm->IsScouting = false;
  _isLoadingWorld = false;
  _isOpenPanel = true;
  // _isOpenPanel was set just above, so the next Show knows that the list is already built and
  // does not build it again.
  ShowList(eShowListType::Map);
  UIPanel_Active::Open(args_);
}

void UIPanel_SemiGachaMain::Show() {
  UIPanel_Active::Show();
  // Show can also run without Open, on return from a world, so the scouting flag and the tap guard
  // are reset here too.
  if (DataManager* dm = DataManager::inst()) dm->IsScouting = false;
  _isLoadingWorld = false;
  // Back from a side world: the list the player left.
  if (!_isOpenPanel) ShowList(_curShowListType);
  // Used up by one Show; later ones rebuild the list named by _curShowListType until Open sets it
  // again.
  _isOpenPanel = false;
}

void UIPanel_SemiGachaMain::Hide() { UIPanel_Active::Hide(); }

void UIPanel_SemiGachaMain::Close(engine::AnyArgs args_) {
  UIPanel_Active::Close(args_);
  // Runs after the base close, so the emergency window is opened once this panel has done its
  // closing.
  OpenScoutingDeathScreen();
}

void UIPanel_SemiGachaMain::Back(engine::AnyArgs args_) {
  // In the hero list the back step is used up here and the base class never sees it.
  if (_curShowListType == eShowListType::Character) {
    ShowList(eShowListType::Map);
    return;
  }
  UIPanel_Active::Back(args_);
}

// Switches to one list and hides the other. The type is stored first, so Back and Show follow it
// even if the scroll widget is unbound.
void UIPanel_SemiGachaMain::ShowList(eShowListType type) {
  _curShowListType = type;
  if (type == eShowListType::Map) {
    if (_charScroll) _charScroll->gameObject()->SetActive(false);
    if (!_mapScroll) return;
    // The list is activated before it is filled, because a city cell sets its name and starts its
    // picture only while active in the hierarchy.
    _mapScroll->gameObject()->SetActive(true);
    std::vector<UILoopScrollRect::Row> rows;
    rows.reserve(_mapScrollInitArgs.size());
    // A row is a list of one value, the whole record, which the cell's Setup takes from position 0
    // as the same type.
    for (const sMapSlotData& record : _mapScrollInitArgs) rows.push_back(engine::AnyList{engine::Any(record)});
    _mapScroll->InitItemSetupArguments(rows, 0);
    return;
  }
  if (_mapScroll) _mapScroll->gameObject()->SetActive(false);
  engine::Ref<UIPanel_SemiGachaMain> self(this);
  std::vector<UILoopScrollRect::Row> rows;
  for (const Row& r : _charScrollInitArgs) {
    // A negative CONDITION_VALUE_2 keeps an offer off the list. For example, -1 is dropped, 0 is
    // shown with no quest condition, and 25 is shown but covered until quest 25 is cleared.
    if (!r || r->CONDITION_VALUE_2 < 0) continue;
    cCharSlotData data;
    data._shopBasicTableRecord = r;
    // The action holds its own share of the row, so the row outlives a change of
    // _charScrollInitArgs, and it checks that the panel still exists before using it.
    data._act = [self, r] {
      if (self) self->OnHeroTap(r);
    };
    rows.push_back(engine::AnyList{engine::Any(std::move(data))});
  }
  if (!_charScroll) return;
  // Activated before filling, as hero cells start their image loads only while active in the
  // hierarchy.
  _charScroll->gameObject()->SetActive(true);
  _charScroll->InitItemSetupArguments(rows, 0);
}

void UIPanel_SemiGachaMain::OnHeroTap(const Row& row) {
  if (_isLoadingWorld || !row) return;
  // Set before a world is asked for, so a second tap during loading cannot start another one.
  _isLoadingWorld = true;
  WorldManager* wm = WorldManager::inst();
  if (!wm) return;
  const int64_t hero = row->ITEM_INDEX;
  if (Owns(hero)) {
    // The dressing room needs the hero's costume index, so an owned hero with no character row
    // opens nothing.
    if (const auto character = detail::Row(TableManager::characterBasicTable(), hero))
      wm->OpenDressRoomWorld(hero, character->CLO_COSTUME_INDEX, nullptr);
    return;
  }
  wm->OpenScoutWorld(hero, nullptr);
}

Arvelin::UISlot* UIPanel_SemiGachaMain::GetActiveViewMapSlot() const {
  return FirstOpenCell<UISlot_SemiGachaSelectMap>(_mapScroll.Get());
}

Arvelin::UISlot* UIPanel_SemiGachaMain::GetActiveViewHeroSlot() const {
  return FirstOpenCell<UISlot_SemiGachaSelectHero>(_charScroll.Get());
}

// ---- A city cell.

void UISlot_SemiGachaSelectMap::DeclareFields(engine::WidgetFields<UISlot_SemiGachaSelectMap>& f) {
  using S = UISlot_SemiGachaSelectMap;
  // Everything else in the cell sits under _content, so scaling that one node hides or shows the
  // whole cell.
  f.Field("_content", &S::_content);
  f.Field("_content/_btnSelect", &S::_btnSelect);
  f.Field("_content/_imgCity", &S::_imgCity);
  f.Field("_content/_txtName", &S::_txtName);
  f.Field("_content/_txtDesc", &S::_txtDesc);
  f.Field("_content/_txtCount", &S::_txtCount);
  f.Field("_content/_sldCount", &S::_sldCount);
  f.Field("_content/_disable", &S::_disable);
  f.Field("_content/_disable/_txtDisable", &S::_txtDisable);
}

// The cover itself is the lock state; there is no separate flag. activeSelf reads the cover's own
// switch, so hiding the list does not change the answer. A cell with no cover bound is never
// disabled.
bool UISlot_SemiGachaSelectMap::IsDisabled() const { return _disable && _disable->gameObject()->activeSelf(); }

engine::Routine UISlot_SemiGachaSelectMap::Start() {
  engine::Ref<UISlot_SemiGachaSelectMap> self(this);
  if (_btnSelect)
    _btnSelect->onClick().AddListener([self] {
      if (!self || self->IsDisabled()) return;
      // The listener is added once and reads _mapSlotData at the moment of the tap, so a refilled
      // cell sends its current city. The offers go out as a fresh copy, independent of the next
      // Setup.
      if (EventManager* bus = EventManager::inst())
        bus->OnSemiGachaMapSelectEvent(self->_mapSlotData._cityType,
                                       std::make_shared<ShopRows>(self->_mapSlotData._shopBasicTableRecords));
    });
  co_return;
}

// Hides the content, resets what an earlier city may have left, fills in the new one and shows it
// at the end. Cells can be set up repeatedly, so each mark that is switched on only in some cases
// is first put back to its default.
void UISlot_SemiGachaSelectMap::Setup(const engine::AnyArgs& args_) {
  SetScale(_content.Get(), 0.0f);
  SetShown(_txtDesc.Get(), true);
  SetShown(_txtCount.Get(), true);
  SetShown(_disable.Get(), false);
  // The picture stays hidden until its sprite arrives, so the previous city's image is not seen
  // under the new name.
  SetShown(_imgCity.Get(), false);
  _mapSlotData = {};
  if (args_ && !args_->empty()) (*args_)[0].TryGet(_mapSlotData);
  const auto& map = _mapSlotData._mapBasicTableRecrod;

  if (gameObject()->activeInHierarchy() && enabled()) {
    // Stops the load for the earlier city, whose late sprite would otherwise replace the new one.
    if (_corMapImgLoad) StopRoutine(_corMapImgLoad);
    if (map) {
      if (_txtName) _txtName->SetText(TableManager::GetLocalizeString(map->AREA_NAME.view()));
      if (_txtDesc) _txtDesc->SetText(TableManager::GetLocalizeString(map->MAP_DESC_STRKEY.view()));
      const auto asset = detail::Row(TableManager::assetTable(), tbl::cAssetTable_Key(map->CITY_IMAGE_ASSETKEY.str()));
      if (asset) {
        engine::Ref<UISlot_SemiGachaSelectMap> self(this);
        _corMapImgLoad = StartRoutine(AssetManager::LoadCityImage(asset->ASSET_NAME.str(), [self](engine::Sprite* s) {
          // The cell may be gone or the load may have failed by now; without a sprite the picture
          // stays hidden.
          if (!self || !s || !self->_imgCity) return;
          self->_imgCity->SetSprite(s);
          SetShown(self->_imgCity.Get(), true);
        }));
      }
    }
  }

  const ShopRows& rows = _mapSlotData._shopBasicTableRecords;
  if (rows.empty()) {
    if (_txtCount) _txtCount->SetText("0 / 4");
    if (_sldCount) {
      // With no offers the maximum is 1 instead of 0, which leaves the slider a real range to
      // stand empty in.
      _sldCount->SetMaxValue(1.0f);
      _sldCount->SetValueWithoutNotify(0.0f);
    }
  } else {
    // Counts the offers whose hero the player owns. With four offers and one owned, the text is "1
    // / 4" and the slider stands at 1 of 4.
    const auto owned = std::count_if(rows.begin(), rows.end(), [](const Row& r) { return r && Owns(r->ITEM_INDEX); });
    if (_txtCount) _txtCount->SetText(std::to_string(owned) + " / " + std::to_string(rows.size()));
    if (_sldCount) {
      _sldCount->SetMaxValue(static_cast<float>(rows.size()));
      _sldCount->SetValueWithoutNotify(static_cast<float>(owned));
    }
  }

  const int64_t lock = _mapSlotData._lockQuestIndex;
  // A positive index locks the city until that quest is cleared, and the cover names the quest.
  // SELECT_LOCK_QUEST_INDEX locks it whatever the quests say, with a general "not open" text. For
  // any other value the cover stays hidden, as reset at the top.
  if ((lock > 0 && !QuestCleared(lock)) || lock == UIPanel_SemiGachaMain::SELECT_LOCK_QUEST_INDEX) {
    SetShown(_txtDesc.Get(), false);
    SetShown(_txtCount.Get(), false);
    SetShown(_disable.Get(), true);
    if (_txtDisable)
      _txtDisable->SetText(lock > 0 ? QuestLockText(lock) : ColouredLockText("ERRMSG_DUNGEON_NOT_OPEN_MENU"));
  }
  SetScale(_content.Get(), 1.0f);
}

// ---- A hero cell.

void UISlot_SemiGachaSelectHero::DeclareFields(engine::WidgetFields<UISlot_SemiGachaSelectHero>& f) {
  using S = UISlot_SemiGachaSelectHero;
  f.Field("_content", &S::_content);
  f.Field("_content/_btnSelect", &S::_btnSelect);
  f.Field("_content/_imgPortrait", &S::_imgPortrait);
  f.Field("_content/_txtName", &S::_txtName);
  f.Field("_content/_imgJob", &S::_imgJob);
  f.Field("_content/_has", &S::_has);
  f.Field("_content/_disable", &S::_disable);
  f.Field("_content/_disable/_txtDisable", &S::_txtDisable);
}

// As in the city cell, the cover's own switch is the lock state, so what Setup does with _disable
// decides whether taps count.
bool UISlot_SemiGachaSelectHero::IsDisabled() const { return _disable && _disable->gameObject()->activeSelf(); }

engine::Routine UISlot_SemiGachaSelectHero::Start() {
  engine::Ref<UISlot_SemiGachaSelectHero> self(this);
  if (_btnSelect)
    _btnSelect->onClick().AddListener([self] {
      if (!self || self->IsDisabled() || !self->_selectAct) return;
      // Runs a copy, because the action may lead to this cell being refilled or destroyed, which
      // replaces or clears _selectAct while it is still running.
      auto act = self->_selectAct;
      act();
    });
  co_return;
}

void UISlot_SemiGachaSelectHero::OnDestroy() {
  // Dropping the action releases the offer row it holds.
  _selectAct = nullptr;
  Arvelin::UISlot::OnDestroy();
}

void UISlot_SemiGachaSelectHero::Setup(const engine::AnyArgs& args_) {
  SetShown(_has.Get(), false);
  SetShown(_disable.Get(), false);
  UIPanel_SemiGachaMain::cCharSlotData data;
  if (args_ && !args_->empty()) (*args_)[0].TryGet(data);
  _shopBasicTableRecord = data._shopBasicTableRecord;
  _selectAct = data._act;
  // Without an offer the whole cell is switched off and nothing below runs, so the rest can use
  // the row freely.
  if (!_shopBasicTableRecord) {
    gameObject()->SetActive(false);
    return;
  }
  // The load for the earlier hero must end first, or its portrait, job icon or name could land on
  // the new one.
  if (_corCharacterImgLoad) StopRoutine(_corCharacterImgLoad);
  const Row& row = _shopBasicTableRecord;
  _characterIndex = row->ITEM_INDEX;
  const bool canRun = gameObject()->activeInHierarchy();
  // An item index found in the character table is a hero, with art and name taken from there and
  // an owned mark. Any other offer brings its own icon and name, and its owned mark stays hidden.
  if (detail::Row(TableManager::characterBasicTable(), _characterIndex)) {
    SetShown(_has.Get(), Owns(_characterIndex));
    if (canRun) _corCharacterImgLoad = StartRoutine(LoadHeroImages(_characterIndex));
  } else if (canRun) {
    _corCharacterImgLoad = StartRoutine(LoadOfferImages(row));
  }

  // The lock flag is tested first, so it covers the offer even when its quest is cleared. The
  // quest condition counts only for a positive index.
  if (row->SEMIGACHA_LOCK_FLAG) {
    SetShown(_disable.Get(), true);
    if (_txtDisable) _txtDisable->SetText(ColouredLockText("UI_CASHSHOP_PRODUCT_LOCK"));
  } else if (row->CONDITION_VALUE_2 > 0 && !QuestCleared(row->CONDITION_VALUE_2)) {
    SetShown(_disable.Get(), true);
    if (_txtDisable) _txtDisable->SetText(QuestLockText(row->CONDITION_VALUE_2));
  }
}

// Loads the portrait, then the job icon, and sets the name last. The cell can be destroyed during
// either wait, so self is tested after each one before a member is touched.
engine::Routine UISlot_SemiGachaSelectHero::LoadHeroImages(int64_t characterIndex) {
  engine::Ref<UISlot_SemiGachaSelectHero> self(this);
  auto showPortrait = [self](engine::Sprite* s) {
    if (self && s && self->_imgPortrait) self->_imgPortrait->SetSprite(s);
  };
  co_await AssetManager::LoadPCPortrait(characterIndex, std::move(showPortrait));
  if (!self) co_return;
  auto showJob = [self](engine::Sprite* s) {
    if (self && s && self->_imgJob) self->_imgJob->SetSprite(s);
  };
  co_await AssetManager::LoadJobIcon(characterIndex, std::move(showJob), false);
  if (!self) co_return;
  if (_imgJob) UISettings::inst().ChangeColorFromJob(_imgJob.Get(), characterIndex);
  if (const auto character = detail::Row(TableManager::characterBasicTable(), characterIndex); character && _txtName)
    _txtName->SetText(TableManager::GetLocalizeString(character->CHARACTER_NAME_STRKEY.view()));
}

// The row is taken by value: the routine keeps its own share across the waits, while the cell's
// _shopBasicTableRecord may be replaced. As with the hero images, self is tested after each wait.
engine::Routine UISlot_SemiGachaSelectHero::LoadOfferImages(std::shared_ptr<tbl::cShopBasicTable_Record> row) {
  engine::Ref<UISlot_SemiGachaSelectHero> self(this);
  auto showPortrait = [self](engine::Sprite* s) {
    if (self && s && self->_imgPortrait) self->_imgPortrait->SetSprite(s);
  };
  co_await Arvelin::BaseAssetManager::LoadSingleSpriteAsync(row->ICON_01.str(), std::move(showPortrait));
  if (!self) co_return;
  // An offer that is no hero carries its job in the count column.
  auto showJob = [self](engine::Sprite* s) {
    if (self && s && self->_imgJob) self->_imgJob->SetSprite(s);
  };
  co_await AssetManager::LoadJobIcon(static_cast<eJobType>(row->ITEM_COUNT), std::move(showJob));
  if (!self) co_return;
  if (_txtName) _txtName->SetText(TableManager::GetLocalizeString(row->PRODUCT_NAME_STRKEY.view()));
}

// Also registers the templates of the purchase and hero screens, so this one call covers the
// scouting screens.
void RegisterScoutingTemplates() {
  RegisterScoutingPurchaseTemplates();
  RegisterScoutingHeroTemplates();
  // A card's marks stand over its select button: they show only.
  engine::Templates::RegisterDefault<UISlot_SemiGachaSelectMap>({}, [](engine::TemplateContext&, UISlot_SemiGachaSelectMap& c) {
    // The count slider beside the select button, not over it.
    LayOutPartsInCell(c.transform());
    LetTapsThroughMarks(c.transform());
  });
  engine::Templates::RegisterDefault<UISlot_SemiGachaSelectHero>({}, &RowMarksLetTapsThrough<UISlot_SemiGachaSelectHero>);
  RegisterWindowTemplate<UIPanel_SemiGachaMain>(
      [](engine::TemplateContext&, UIPanel_SemiGachaMain& w) { WayOutInCorner(w._btnBack.Get(), w._btnHome.Get()); });
}

}  // namespace VORN
