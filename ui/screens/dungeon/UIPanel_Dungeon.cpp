/*
 * Runs the dungeon screen as a switch between one list and five lobbies, driven by a remembered
 * selection of mode, table index and difficulty. Opening, a change of the party's instance and
 * backing out of a lobby end in SelectedDungeonIndex, which stores the three values, asks
 * ChooseDungeonFace for a face, hides the others, sets up the chosen one and redraws the currency
 * strip. SetSelected moves the selection alone and leaves the faces as they are. The last part
 * registers the templates and nests the strip's widgets in the row objects that the strip code
 * later switches on and off.
 */
#include "ui/screens/dungeon/UIPanel_Dungeon.h"

#include <string>
#include <utility>

#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Templates.h"
#include "engine/ui/Toggle.h"
#include "framework/Extensions.h"
#include "shell/Extensions.h"
#include "framework/MyDebug.h"
#include "runtime/Format.h"
#include "rx/ObservableTriggers.h"
#include "shell/EventManager.h"
#include "shell/Extensions.h"
#include "state/DataManager.h"
#include "state/NonItems.h"
#include "state/cInventoryData.h"
#include "state/models/cInstanceDungeonData.h"
#include "state/models/cPartyData.h"
#include "tables/TableManager.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cMapLimitTable.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/framework/UIPartsGrid.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/dungeon/DungeonInstanceWindows.h"
#include "ui/screens/dungeon/DungeonSelection.h"
#include "ui/screens/dungeon/DungeonTemplates.h"
#include "ui/screens/dungeon/UIEntry_DailyLobby.h"
#include "ui/screens/dungeon/UIEntry_DemonicLobby.h"
#include "ui/screens/dungeon/UIEntry_DungeonLobby.h"
#include "ui/screens/dungeon/UIEntry_VevirureLobby.h"
#include "ui/screens/dungeon/UIPanel_DungeonReward.h"
#include "ui/framework/UITabSet.h"

namespace VORN {

namespace dungeon_panel_types {
VORN_REGISTER_TYPE(UIEntry_DungeonLobbyBase)
VORN_REGISTER_TYPE(UIPanel_Dungeon)
}  // namespace dungeon_panel_types

namespace dungeon_panel {

// The result starts as null and stays so when the table is not loaded, so callers must test it.
std::shared_ptr<tbl::cMapLimitTable_Record> MapLimit(int64_t index) {
  std::shared_ptr<tbl::cMapLimitTable_Record> row;
  if (const auto* t = TableManager::mapLimitTable()) t->TryGetRecord(tbl::cMapLimitTable_Key(index), row);
  return row;
}

// Two closed ranges: 13 is a currency and 14 is not. SetCurrency uses this to choose between the
// currency count and the total of held items, and both fallback currencies below lie inside the
// ranges.
bool IsCurrencyIndex(int64_t item) { return (item >= 11 && item <= 13) || (item >= 101 && item <= 103); }

constexpr int64_t kFeso = 13;
constexpr int64_t kVis = 103;

// A strip slot or drop row is shown and hidden by the row object it sits in.
void ShowStripRow(engine::Component* c, bool on) {
  // The widget's parent is taken to be a row used by nothing else, because everything under it
  // vanishes with it. A widget without a parent is switched itself.
  if (!c) return;
  engine::Transform* parent = c->gameObject()->transform()->parent();
  (parent ? parent->gameObject() : c->gameObject())->SetActive(on);
}

}  // namespace dungeon_panel

using namespace dungeon_panel;

// --- Lobbies -------------------------------------------------------------------

void UIEntry_DungeonLobbyBase::Setup(const engine::AnyArgs& args_) {
  int index = 0;
  // The panel puts itself first in the list it passes. Without that entry the default leaves
  // _panel null, so users of panel() have to allow for null.
  _panel = Extensions::ParseParameter<UIPanel_Dungeon*>(args_, index, nullptr);
}
void UIEntry_DungeonLobbyBase::Show() { Arvelin::UIEntry::Show(); }
void UIEntry_DungeonLobbyBase::Hide() { Arvelin::UIEntry::Hide(); }
// Empty on purpose of the base: a lobby that has nothing to release at closing need not override
// it.
void UIEntry_DungeonLobbyBase::Close() {}

// --- The panel -----------------------------------------------------------------

void UIPanel_Dungeon::DeclareFields(engine::WidgetFields<UIPanel_Dungeon>& f) {
  using P = UIPanel_Dungeon;
  f.Field("_title", &P::_title);
  f.Field("_contents", &P::_contents);
  f.Field("_backBtn", &P::_backBtn);
  f.Field("_homeBtn", &P::_homeBtn);
  f.Field("_noticeBtn", &P::_noticeBtn);
  // The list is the one field bound with a builder of its own, which creates the widget at the
  // field's path.
  f.Field("_list", &P::_list, std::function<UIEntry_DungeonList*(engine::TemplateContext&, const std::string&)>(
                                  [](engine::TemplateContext& t, const std::string& path) {
                                    return t.Widget<UIEntry_DungeonList>(path);
                                  }));
  f.Field("_dungeonLobby", &P::_dungeonLobby);
  f.Field("_vevirureLobby", &P::_vevirureLobby);
  f.Field("_demonicLobby", &P::_demonicLobby);
  f.Field("_deadmanLobby", &P::_deadmanLobby);
  f.Field("_dailyLobby", &P::_dailyLobby);
  f.Field("_currencyCounts", &P::_currencyCounts);
  f.Field("_tglCurrencyDrop", &P::_tglCurrencyDrop);
  f.Field("_goCurrencyDropList", &P::_goCurrencyDropList);
  f.Field("_currencyDropIcons", &P::_currencyDropIcons);
  f.Field("_currencyDropNames", &P::_currencyDropNames);
  f.Field("_currencyDropCounts", &P::_currencyDropCounts);
}

// Wires the buttons, the fold-out and the party events once per window object. The handlers that
// use the panel capture a Ref and test it, since a click or event may arrive when the panel is
// gone.
void UIPanel_Dungeon::Awake() {
  Arvelin::UIPanel::Awake();
  engine::Ref<UIPanel_Dungeon> self(this);
  // Lobbies get this through ContentsTextAct and can write the contents line with a string key,
  // without reaching the text widget.
  contentsTextAct = [self](std::string key) {
    if (self) self->SetContents(key);
  };
  // The template's own listeners go first.
  if (_backBtn) {
    _backBtn->onClick().RemoveAllListeners();
    _backBtn->onClick().RemoveAllPersistentListeners();
    // Back ignores its arguments, so an empty list is enough here.
    _backBtn->onClick().AddListener([self] {
      if (self) self->Back(engine::AnyList{});
    });
  }
  if (_homeBtn) {
    _homeBtn->onClick().RemoveAllListeners();
    _homeBtn->onClick().RemoveAllPersistentListeners();
    _homeBtn->onClick().AddListener([] { UIManager::CloseWindowToHome(false); });
  }
  if (_tglCurrencyDrop)
    _tglCurrencyDrop->onValueChanged().AddListener([self](bool on) {
      if (self && self->_goCurrencyDropList) self->_goCurrencyDropList->gameObject()->SetActive(on);
    });
  // For the life of the window object, shown or not.
  rx::AddTo(EventManager::OnEventAsObservable<cPartyChangeInstanceEvent>(eEventType::PARTY_CHANGE_INSTANCE)
                .Subscribe([self](const std::shared_ptr<cPartyChangeInstanceEvent>& e) {
                  if (!self || !e) return;
                  // A party for an instance moves the screen to that instance. Another party type
                  // feeds the stored selection back in, which changes none of the three values but
                  // sets up the face and the strip again.
                  if (e->_partyType == eNetPartyType::INSTANCE)
                    self->SelectPartyInstance();
                  else
                    self->SelectedDungeonIndex(self->_mode, self->_tableIndex, self->_difficulty);
                }),
            this);
  rx::AddTo(EventManager::OnEventAsObservable<cPartyJoinEvent>(eEventType::PARTY_JOIN)
                .Subscribe([self](const std::shared_ptr<cPartyJoinEvent>& e) {
                  // Only a successful join that leaves the player in a dungeon party moves the
                  // selection, so refusals and parties of other kinds leave the screen alone.
                  DataManager* dm = DataManager::inst();
                  if (self && e && e->_resultType == eNetResultType::SUCCESS && dm && dm->PartyData().IsDungeonParty())
                    self->SelectPartyInstance();
                }),
            this);
  rx::AddTo(EventManager::OnEventAsObservable<cPartyCreateEvent>(eEventType::PARTY_CREATE)
                .Subscribe([self](const std::shared_ptr<cPartyCreateEvent>& e) {
                  // Creating a dungeon party closes the window, where joining one selects the
                  // party's instance.
                  DataManager* dm = DataManager::inst();
                  if (self && e && e->_resultType == eNetResultType::SUCCESS && dm && dm->PartyData().IsDungeonParty())
                    UIManager::CloseWindow<UIPanel_Dungeon>(false);
                }),
            this);
}

// A null record is a valid outcome here: the record overload turns it into the list face.
void UIPanel_Dungeon::SelectPartyInstance() {
  DataManager* dm = DataManager::inst();
  SelectedDungeonIndex(dm ? dm->InstanceDungeonData().InstanceTable() : nullptr);
}

VORN_OPEN_SHAPE(UIPanel_Dungeon, Opt<int64_t>)
void UIPanel_Dungeon::Open(engine::AnyArgs args_) {
  // The base open is not run, but the opening is counted: the window
  // manager's clean-up keeps the windows opened most, and a count left at 0
  // would have it destroy this one (and the selection it keeps) every time.
  SetOpenWindowCnt(OpenWindowCnt() + 1);
  // Without arguments the window returns to the face it last had. An index goes to that instance,
  // and an index of 0 means the party's instance if there is a party, otherwise the list.
  if (!args_ || args_->empty()) {
    SelectedDungeonIndex(_mode, _tableIndex, _difficulty);
  } else {
    int at = 0;
    const int64_t index = Extensions::ParseParameter<int64_t>(args_, at, 0);
    DataManager* dm = DataManager::inst();
    // An index with no record in the table falls back to the list and not to the old selection, so
    // the caller never gets an unrelated dungeon.
    if (index != 0) {
      std::shared_ptr<tbl::cInstanceBasicTable_Record> found;
      if (const auto* t = TableManager::instanceBasicTable())
        found = t->Find([index](const auto& r) { return r && r->INSTANCE_INDEX == index; });
      if (found)
        SelectedDungeonIndex(found);
      else
        SelectedDungeonIndex(eBountyHuterModeType::NONE, 0, eNetMapDifficulty::NONE);
    } else if (dm && dm->PartyData().HasParty()) {
      SelectPartyInstance();
    } else {
      SelectedDungeonIndex(eBountyHuterModeType::NONE, 0, eNetMapDifficulty::NONE);
    }
  }
  // The toggle is reset without notifying, so its listener does not run and the drop list has to
  // be folded by hand on the next line.
  if (_tglCurrencyDrop) _tglCurrencyDrop->SetIsOnWithoutNotify(false);
  if (_goCurrencyDropList) _goCurrencyDropList->gameObject()->SetActive(false);
}

// Mode, table index and difficulty are left untouched, which is what lets a later Open without
// arguments resume where the player was.
void UIPanel_Dungeon::Close(engine::AnyArgs args_) {
  Arvelin::UIPanel::Close(std::move(args_));
  if (_list) _list->Close();
  if (_dungeonLobby) _dungeonLobby->Close();
  if (_vevirureLobby) _vevirureLobby->Close();
  if (_dailyLobby) _dailyLobby->Close();
}

void UIPanel_Dungeon::Back(engine::AnyArgs /*args_*/) {
  DataManager* dm = DataManager::inst();
  // The decision rests on party, mode and index alone. Outcomes that leave the switch by break
  // fall through to the list.
  switch (ChooseDungeonBack(dm && dm->PartyData().IsDungeonParty(), _mode, _tableIndex)) {
    case eDungeonBack::CloseWindow: UIManager::CloseWindow<UIPanel_Dungeon>(false); return;
    case eDungeonBack::AskVevirureLobby:
      // The lobby answers false when it has just closed its round pane. That press is then used
      // up, and the next one goes to the list.
      if (_vevirureLobby && !_vevirureLobby->Back()) return;
      break;
    case eDungeonBack::ToList: break;
  }
  SelectedDungeonIndex(eBountyHuterModeType::NONE, 0, eNetMapDifficulty::NONE);
}

void UIPanel_Dungeon::Show() {
  Arvelin::UIPanel::Show();
  // The tower lobby has a canvas of its own, so the panel must pass on its layer and visibility.
  // With a last layer of 120 the lobby draws at 120 while shown and at 110 while hidden.
  if (_vevirureLobby) {
    _vevirureLobby->SetSortingOrder(CurCanvasLastLayer());
    _vevirureLobby->SetEnableCanvas(true);
  }
}

void UIPanel_Dungeon::Hide() {
  Arvelin::UIPanel::Hide();
  if (_vevirureLobby) {
    _vevirureLobby->SetSortingOrder(CurCanvasLastLayer() - 10);
    _vevirureLobby->SetEnableCanvas(false);
  }
}

void UIPanel_Dungeon::SetTitle(std::string_view key) {
  if (_title) _title->SetText(TableManager::GetLocalizeString(key));
}

void UIPanel_Dungeon::SetContents(std::string_view key) {
  if (_contents) _contents->SetText(TableManager::GetLocalizeString(key));
}

// Passing null hides all the faces. Callers do this before showing a face, so two are not left on
// together.
void UIPanel_Dungeon::HideFacesBut(const engine::Component* target) {
  const engine::Component* faces[] = {_list.Get(),         _dungeonLobby.Get(), _vevirureLobby.Get(),
                                      _demonicLobby.Get(), _deadmanLobby.Get(), _dailyLobby.Get()};
  for (const engine::Component* face : faces) {
    if (!face || face == target) continue;
    // Lobbies go through their own Hide so that their clean-up runs, and only when active, so it
    // does not run again on a hidden one. The list is not a lobby and is just switched off.
    if (auto* lobby = dynamic_cast<UIEntry_DungeonLobbyBase*>(const_cast<engine::Component*>(face))) {
      if (lobby->gameObject()->activeSelf()) lobby->Hide();
    } else {
      face->gameObject()->SetActive(false);
    }
  }
}

void UIPanel_Dungeon::SelectedDungeonIndex(eBountyHuterModeType mode, int64_t tableIndex,
                                           eNetMapDifficulty difficulty) {
  // Stored before a face is touched, because a lobby reads the selection back from the panel
  // during its setup.
  _mode = mode;
  _tableIndex = tableIndex;
  _difficulty = difficulty;
  // Index 0 stands for no selection and is not looked up. Without a row the limit type stays
  // empty, and ChooseDungeonFace has to decide without it.
  const auto limit = tableIndex != 0 ? MapLimit(tableIndex) : nullptr;
  const std::optional<eNetMapLimitType> limitType =
      limit ? std::optional<eNetMapLimitType>(limit->MAP_LIMIT_TYPE) : std::nullopt;
  const engine::AnyList withPanel{this};
  // The other faces are hidden even when the wanted lobby is missing. The flag chooses the order
  // of Show and Setup: only the party lobby is set up while still hidden.
  const auto showLobby = [&](UIEntry_DungeonLobbyBase* lobby, bool setupFirst) {
    HideFacesBut(lobby);
    if (!lobby) return;
    if (setupFirst) lobby->Setup(withPanel);
    lobby->Show();
    if (!setupFirst) lobby->Setup(withPanel);
  };
  switch (ChooseDungeonFace(mode, tableIndex, limitType)) {
    case eDungeonFace::List:
      SetTitle("UI_DUNGEON_TOP");
      HideFacesBut(_list.Get());
      if (_list) {
        // The list is filled before it is switched on, so old rows are not seen first.
        _list->Setup(withPanel);
        _list->gameObject()->SetActive(true);
      }
      break;
    case eDungeonFace::LimitedLobby:
    case eDungeonFace::DayOfWeekLobby:
      if (!limit) {
        // The table data promises the record; without it nothing is shown.
        MyDebug::LogError(runtime::Format("UIPanel_Dungeon : no map-limit record {0}", {tableIndex}));
        HideFacesBut(nullptr);
        break;
      }
      SetTitle(std::string(limit->LIMIT_MAP_NAME));
      // Both lobbies are of one class and differ by the record's type: day-of-week maps go to
      // _deadmanLobby, other limits to _demonicLobby.
      showLobby(limit->MAP_LIMIT_TYPE == eNetMapLimitType::DAY_OF_WEEK ? _deadmanLobby.Get() : _demonicLobby.Get(),
                false);
      break;
    case eDungeonFace::VevirureLobby:
      SetTitle("UI_VEVIRURE_MAIN");
      showLobby(_vevirureLobby.Get(), false);
      break;
    case eDungeonFace::PartyLobby:
      SetTitle("UI_DUNGEON_TOP");
      showLobby(_dungeonLobby.Get(), true);
      break;
    case eDungeonFace::DailyLobby:
      SetTitle("UI_DUNGEON_MENU_03");
      showLobby(_dailyLobby.Get(), false);
      break;
    // No title is set in this case, so the line keeps its previous text.
    case eDungeonFace::None: HideFacesBut(nullptr); break;
  }
  // Reached from each case, the missing map-limit record included, because the breaks leave only
  // the switch. The strip therefore always matches the stored selection.
  UpdateUICurrency();
}

// Translates a table record into the three values. A boss instance keeps mode NONE, another
// instance type is opened in the VEVIRURE mode, and null gives the list.
void UIPanel_Dungeon::SelectedDungeonIndex(const std::shared_ptr<tbl::cInstanceBasicTable_Record>& record) {
  if (!record) {
    SelectedDungeonIndex(eBountyHuterModeType::NONE, 0, eNetMapDifficulty::NONE);
  } else if (record->INSTANCE_TYPE == eInstanceType::BOSS) {
    SelectedDungeonIndex(eBountyHuterModeType::NONE, record->INSTANCE_INDEX, record->DIFFICULTY_TYPE);
  } else {
    SelectedDungeonIndex(eBountyHuterModeType::VEVIRURE, record->INSTANCE_INDEX, record->DIFFICULTY_TYPE);
  }
}

// Changes the selection silently. The caller must run UpdateUICurrency if the strip is to follow.
void UIPanel_Dungeon::SetSelected(eBountyHuterModeType mode, int64_t tableIndex, eNetMapDifficulty difficulty) {
  _mode = mode;
  _tableIndex = tableIndex;
  _difficulty = difficulty;
}

// Index and difficulty come from the record, while _mode keeps its value.
void UIPanel_Dungeon::SetSelected(eBountyHuterModeType /*mode*/, const tbl::cInstanceDungeonTable_Record& record) {
  _tableIndex = record.INSTANCE_INDEX;
  _difficulty = record.DIFFICULTY_TYPE;
}

void UIPanel_Dungeon::UpdateUICurrency() {
  DataManager* dm = DataManager::inst();
  // No dungeon record is sought for index 0 or in MAP_LIMIT mode, and the strip then shows its two
  // fallback currencies.
  const auto dungeon = _tableIndex != 0 && _mode != eBountyHuterModeType::MAP_LIMIT
                           ? FindInstanceDungeon(_tableIndex, _difficulty)
                           : nullptr;
  if (!dungeon) {
    // Item 0 is below 1, so this hides the first slot and its drop row.
    SetCurrency(0, 0, 0);
    SetCurrency(1, kFeso, 0);
    SetCurrency(2, kVis, 0);
    return;
  }
  const int64_t free = dungeon->TICKET_ITEM_INDEX_01;
  // Both numbers stay 0 when the player has no such ticket item, and the slot then reads 0 of 0.
  int64_t count = 0, max = 0;
  if (dm) {
    if (const auto item = dm->inventoryData().GetNonInvenItem(free)) {
      count = item->GetCount();
      max = item->GetMaxCount();
    }
  }
  // Both come back: the list's strip hid the slot and its drop row.
  ShowStripRow(_currencyCounts[0].Get(), true);
  ShowStripRow(_currencyDropCounts[0].Get(), true);
  if (_currencyCounts[0]) _currencyCounts[0]->Set(free, count, max, "UI_DUNGEON_PARTYDUNGEON_FREE_ADMISSION_02");
  SetDropIcon(0, free);
  // The held and maximum counts are formatted before they enter the localized line, so 1234 goes
  // in with its thousands grouped.
  if (_currencyDropCounts[0])
    _currencyDropCounts[0]->SetText(TableManager::GetLocalizeString(
        "UI_DUNGEON_PARTYDUNGEON_FREE_ADMISSION_02", {runtime::Format("{0:N0}", {count}), runtime::Format("{0:N0}", {max})}));
  if (_currencyDropNames[0])
    if (const auto* items = TableManager::itemBasicTable()) {
      std::shared_ptr<tbl::cItemBasicTable_Record> item;
      if (items->TryGetRecord(tbl::cItemBasicTable_Key(free), item) && item)
        _currencyDropNames[0]->SetText(TableManager::GetLocalizeString(item->ITEM_NAME_STRKEY));
    }
  // One of the two indices is enough to choose the dungeon's own tickets. They come in pairs: 02
  // with 03 for slot 1, 04 with 05 for slot 2. If 04 is 0, slot 2 is hidden rather than given a
  // fallback.
  if (dungeon->TICKET_ITEM_INDEX_02 != 0 || dungeon->TICKET_ITEM_INDEX_03 != 0) {
    SetCurrency(1, dungeon->TICKET_ITEM_INDEX_02, dungeon->TICKET_ITEM_INDEX_03);
    SetCurrency(2, dungeon->TICKET_ITEM_INDEX_04, dungeon->TICKET_ITEM_INDEX_05);
  } else {
    SetCurrency(1, kFeso, 0);
    SetCurrency(2, kVis, 0);
  }
}

// The slot must be 0, 1 or 2, since it indexes the arrays unchecked. Icon and name follow item1;
// item2 only adds to the amount, and not for a currency.
void UIPanel_Dungeon::SetCurrency(int slot, int64_t item1, int64_t item2) {
  UICurrency* currency = _currencyCounts[static_cast<size_t>(slot)].Get();
  engine::Component* dropRow = _currencyDropCounts[static_cast<size_t>(slot)].Get();
  if (item1 < 1) {
    ShowStripRow(currency, false);
    ShowStripRow(dropRow, false);
    return;
  }
  ShowStripRow(currency, true);
  ShowStripRow(dropRow, true);
  SetDropIcon(static_cast<size_t>(slot), item1);
  DataManager* dm = DataManager::inst();
  int64_t amount = 0;
  if (dm)
    amount = IsCurrencyIndex(item1) ? dm->GetCurrencyCount(item1) : dm->GetItemTotalCount(item1, item2);
  if (currency) currency->Set(item1, amount, false);
  if (auto* count = _currencyDropCounts[static_cast<size_t>(slot)].Get())
    count->SetText(runtime::Format("{0:N0}", {amount}));
  if (auto* name = _currencyDropNames[static_cast<size_t>(slot)].Get())
    if (const auto* items = TableManager::itemBasicTable()) {
      std::shared_ptr<tbl::cItemBasicTable_Record> item;
      if (items->TryGetRecord(tbl::cItemBasicTable_Key(item1), item) && item)
        name->SetText(TableManager::GetLocalizeString(item->ITEM_NAME_STRKEY));
    }
}

void UIPanel_Dungeon::SetDropIcon(size_t slot, int64_t item) {
  engine::Image* icon = _currencyDropIcons[slot].Get();
  if (!icon || item < 1) return;
  // A redraw for the same item returns here if its picture is set or still loading. If the load
  // ended without a sprite, neither holds and it is tried again.
  if (_dropIconItems[slot] == item && (icon->sprite() || _dropIconLoads[slot])) return;
  UIManagerSprites::StopLoadAtlasSprite(_dropIconLoads[slot]);
  _dropIconItems[slot] = item;
  // The old picture goes at once, so the new item is not shown under the previous icon while its
  // own loads.
  icon->SetSprite(nullptr);
  engine::Ref<UIPanel_Dungeon> self(this);
  engine::Ref<engine::Image> target(icon);
  // Tells whether the callback ran before LoadItemIcon returned. In that case its reset came too
  // early, and storing the request afterwards would make a finished load look as if it were still
  // running.
  auto done = std::make_shared<bool>(false);
  auto request = UIManagerSprites::LoadItemIcon(item, [self, target, slot, done](engine::Sprite* sprite) {
    *done = true;
    if (self) self->_dropIconLoads[slot].reset();
    if (target) target->SetSprite(sprite);
  });
  // The slot keeps a request only while it is really pending, which is what the early return above
  // relies on.
  _dropIconLoads[slot] = *done ? nullptr : std::move(request);
}

// --- Templates -------------------------------------------------------------------

void RegisterDungeonListTemplates();

// Registers the templates of the hosted parts first and the window that contains them last.
void RegisterDungeonScreenTemplates() {
  RegisterDungeonListTemplates();
  RegisterDungeonItemCell();
  RegisterDungeonLobbyTemplates();
  RegisterDungeonRewardTemplates();
  RegisterDungeonInstanceWindowTemplates();
  RegisterDemonicLobbyTemplates();
  RegisterDailyLobbyTemplates();
  RegisterVevirureTemplates();
  RegisterWindowTemplate<UIPanel_Dungeon>([](engine::TemplateContext& t, UIPanel_Dungeon& p) {
    // Each strip slot and drop row sits in a row object of its own, which the
    // strip hides and shows.
    for (size_t i = 0; i < 3; ++i) {
      for (engine::Component* c : std::initializer_list<engine::Component*>{p._currencyCounts[i].Get()}) {
        if (!c) continue;
        engine::GameObject* row = t.Child("_currencySlot/" + std::to_string(i));
        c->transform()->SetParent(row->transform(), false);
        // The strip's rows side by side along the top right, each held by its widget.
        PlaceInParent(row->transform(), {160.0f + 140.0f * static_cast<float>(i), 320.0f}, {130.0f, 40.0f});
        // The row carries position and size, with x at 160, 300 and 440 for the three slots. The
        // widget merely fills it and so moves and hides with it.
        if (auto* rt = engine::EnsureRectTransform(c->gameObject())) rt->StretchToParent();
      }
      // Icon, name and count share one row. That is why ShowStripRow, given just the count, hides
      // all three.
      engine::GameObject* drop = t.Child("_goCurrencyDropList/row/" + std::to_string(i));
      for (engine::Component* c : std::initializer_list<engine::Component*>{
               p._currencyDropIcons[i].Get(), p._currencyDropNames[i].Get(), p._currencyDropCounts[i].Get()})
        if (c) c->transform()->SetParent(drop->transform(), false);
    }
    // Starts folded, matching the toggle state that Open sets.
    if (p._goCurrencyDropList) p._goCurrencyDropList->gameObject()->SetActive(false);
    if (UIEntry_DungeonLobby* lobby = p._dungeonLobby.Get()) BuildDungeonLobbyParts(t, *lobby);
    for (UIEntry_DemonicLobby* lobby : {p._demonicLobby.Get(), p._deadmanLobby.Get()})
      if (lobby) BuildDemonicLobbyParts(*lobby);
    if (UIEntry_DailyLobby* lobby = p._dailyLobby.Get()) BuildDailyLobbyParts(*lobby);
    if (UIEntry_VevirureLobby* lobby = p._vevirureLobby.Get()) BuildVevirureLobbyParts(*lobby);
    // Apart, so that each part takes its own taps: the buttons along the top,
    // the list's tabs under them, its rows below.
    const auto place = [](engine::Component* c, engine::Vector2 at, engine::Vector2 size) {
      if (auto* rt = c ? engine::EnsureRectTransform(c->gameObject()) : nullptr) {
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(at);
      }
    };
    // The counter advances for a missing button too, because the position is worked out before
    // place tests the widget. The four stand at x of -560, -460, -360 and -260 whichever are
    // present.
    int i = 0;
    for (engine::Component* c : std::initializer_list<engine::Component*>{p._backBtn.Get(), p._homeBtn.Get(),
                                                                          p._noticeBtn.Get(), p._tglCurrencyDrop.Get()})
      place(c, {-560.0f + 100.0f * static_cast<float>(i++), 320.0f}, {90, 40});
    if (UIEntry_DungeonList* list = p._list.Get()) {
      // The three tabs form a group: one is on at a time.
      BuildTabSet(*list->gameObject(), list->_tglFilters, std::nullopt);
      // Counting restarts, so the first tab lies directly under the first button, 60 units lower.
      i = 0;
      for (auto& toggle : list->_tglFilters) place(toggle.Get(), {-560.0f + 100.0f * static_cast<float>(i++), 260.0f}, {90, 40});
      place(list->_btnDailyChars.Get(), {560.0f, 260.0f}, {90, 40});
      // Both scrolls take the same rectangle, so they overlap whenever both are active.
      place(list->_bossScorll.Get(), {0, -100}, {900, 400});
      place(list->_bountyHunterScorll.Get(), {0, -100}, {900, 400});
    }
  });
}

}  // namespace VORN
