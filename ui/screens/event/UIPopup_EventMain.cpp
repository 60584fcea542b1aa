/*
 * Runs the event window: a list of tabs, one per playing event, beside the page of the selected
 * event. SetUIData takes the event list from the event data, selects its first entry and gives
 * each tab a row with the select callback and the shared selected-index property. A tap travels
 * from the tab's toggle through that callback to SetupOpenUI, which writes the property and swaps
 * the page. The tabs subscribe to the same property and mark themselves from it, so no tab needs
 * to know the others.
 */
#include "ui/screens/event/UIPopup_EventMain.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Templates.h"
#include "rx/ObservableTriggers.h"
#include "shell/EventManager.h"
#include "state/DataManager.h"
#include "state/models/cEventData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cEventBasicTable.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPartsGrid.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/dungeon/DungeonTemplates.h"
#include "ui/screens/items/tooltip/UIPopup_ItemTooltip_New.h"
#include "ui/screens/shop/ShopWidgets.h"

namespace VORN {

VORN_REGISTER_TYPE(UISlot_ToggleTab)
VORN_REGISTER_TYPE(UIPopup_EventMain)

namespace {

using TM = TableManager;
using eventui::eEventPage;
using shopui::Bind;
using shopui::ShowIf;

using eventui::EventRow;
using eventui::Events;

// The highest key of an event's login reward map, 0 without one.
int64_t LoginTopKey(int64_t eventIdx) {
  const cEventData* events = Events();
  const auto* records = events ? events->LoginItemDic().Find(eventIdx) : nullptr;
  // Starting from 0 covers missing event data, an event without records and an empty map alike.
  // Keys 1, 7 and 14 give 14, whatever order the map yields them in.
  int64_t top = 0;
  if (records)
    for (const auto& [key, entry] : *records) top = std::max<int64_t>(top, key);
  return top;
}

}  // namespace

// ---- The tab cell.

void UISlot_ToggleTab::DeclareFields(engine::WidgetFields<UISlot_ToggleTab>& f) {
  f.Field("_tglTab", &UISlot_ToggleTab::_tglTab);
  f.Field("_txtTitle", &UISlot_ToggleTab::_txtTitle);
  f.Field("_imgRedDot", &UISlot_ToggleTab::_imgRedDot);
}

// Reads the row built in SetUIData by position: 0 is the event index, 1 the select callback, 3 the
// shared selection; entry 2 is not read. All state is reset first, so a cell set up again for
// another event, or with a shorter row, keeps nothing of its former one.
void UISlot_ToggleTab::Setup(const engine::AnyArgs& args_) {
  _eventIdx = 0;
  // While this is false the toggle listener ignores a switch to on. It turns true only once the
  // event's table row is found, so a tab without a row cannot select its event.
  _isTglReady = false;
  _setupUIAct = {};
  _selectedEventIdx.reset();
  if (args_) {
    if (!args_->empty()) (*args_)[0].TryGet(_eventIdx);
    if (args_->size() > 1) (*args_)[1].TryGet(_setupUIAct);
    if (args_->size() > 3) (*args_)[3].TryGet(_selectedEventIdx);
  }
  // The former subscription must go before a new one is made, or a cell set up repeatedly would
  // gather one more each time.
  _disposeSelect.Dispose();
  if (_selectedEventIdx) {
    engine::Ref<UISlot_ToggleTab> self(this);
    // Marks the tab silently: a notifying change would run the toggle listener and call the select
    // callback again. When the selection goes from 3 to 5, tab 5 turns on and tab 3 off without
    // either listener running.
    _disposeSelect = rx::AddTo(_selectedEventIdx->Subscribe([self](const int64_t& selected) {
                                 if (self && self->_tglTab) self->_tglTab->SetIsOnWithoutNotify(selected == self->_eventIdx);
                               }),
                               this);
  }
  if (const auto row = EventRow(_eventIdx)) {
    SetUI(*row);
    _isTglReady = true;
  }
}

void UISlot_ToggleTab::SetUI(const tbl::cEventBasicTable_Record& row) {
  if (_tglTab) _tglTab->SetIsOnWithoutNotify(_selectedEventIdx && _selectedEventIdx->Value() == _eventIdx);
  if (_txtTitle) _txtTitle->SetText(TM::GetLocalizeString(row.EVENT_CATEGORY_TITLE_STRKEY.str()));
  ShowRedDot();
}

void UISlot_ToggleTab::ShowRedDot() {
  const cEventData* events = Events();
  ShowIf(_imgRedDot.Get(), events && events->CheckAbleReward(_eventIdx));
}

// The flag keeps the listeners to one set however often the cell is disabled and enabled. They
// outlast each Setup, so they read the event index and callback from the cell at call time instead
// of capturing them.
void UISlot_ToggleTab::OnEnable() {
  Arvelin::UISlot::OnEnable();
  if (_subscribed) return;
  _subscribed = true;
  engine::Ref<UISlot_ToggleTab> self(this);
  if (Arvelin::UIToggle* toggle = _tglTab.Get())
    toggle->onValueChanged().AddListener([self](bool on) {
      if (!self) return;
      if (on && self->_isTglReady) {
        if (self->_setupUIAct) self->_setupUIAct(self->_eventIdx);
      } else if (!on && self->_selectedEventIdx && self->_selectedEventIdx->Value() == self->_eventIdx) {
        // The selected tab stays marked: a second tap selects nothing new.
        self->_tglTab->SetIsOnWithoutNotify(true);
      }
    });
  rx::AddTo(EventManager::OnEventAsObservable<cCommonEventRedDotActive>(eEventType::COMMON_EVENT_REDDOT_ACTIVE)
                .Subscribe([self](const std::shared_ptr<cCommonEventRedDotActive>& e) {
                  // The cell may by now stand for another event or be disabled, so both are
                  // checked when the message arrives. SetUI works the red dot out afresh, so a
                  // disabled cell gets its state at its next Setup.
                  if (!self || !e || e->_eventIdx != self->_eventIdx || self->_eventIdx <= 0) return;
                  if (!self->isActiveAndEnabled()) return;
                  if (EventRow(self->_eventIdx)) self->ShowRedDot();
                }),
            this);
}

void UISlot_ToggleTab::OnDestroy() {
  // The selection property is shared with the window and the other tabs and can outlive this cell,
  // so the subscription is ended here.
  _disposeSelect.Dispose();
  Arvelin::UISlot::OnDestroy();
}

// ---- The window.

void UIPopup_EventMain::DeclareFields(engine::WidgetFields<UIPopup_EventMain>& f) {
  using P = UIPopup_EventMain;
  f.Field("_btnClose", &P::_btnClose);
  LoopListField(f, "_loopScrollTglTab", &P::_loopScrollTglTab, {"UISlot_ToggleTab", {300.0f, 720.0f}});
  f.Field("_entryBoard", &P::_entryBoard,
          std::function<UIEntry_EventBoard*(engine::TemplateContext&, const std::string&)>(
              [](engine::TemplateContext& t, const std::string& path) {
                return t.Widget<UIEntry_EventBoard>(path);
              }));
  // One builder serves the three login pages. The day count is captured by value because the
  // returned function is called after this lambda's own parameter is gone.
  const auto login = [](int days) {
    return std::function<UIEntry_EventLoginReward*(engine::TemplateContext&, const std::string&)>(
        [days](engine::TemplateContext& t, const std::string& path) { return eventui::BuildLoginPage(t, path, days); });
  };
  f.Field("_entryLogin7", &P::_entryLogin7, login(7));
  f.Field("_entryLogin14", &P::_entryLogin14, login(14));
  f.Field("_entryLogin28", &P::_entryLogin28, login(28));
  f.Field("_entryFirstBuy", &P::_entryFirstBuy,
          std::function<UIEntry_EventFirstBuy*(engine::TemplateContext&, const std::string&)>(&eventui::BuildFirstBuyPage));
  f.Field("_entryBuy14", &P::_entryBuy14,
          std::function<UIEntry_EventBuyTwoWeek*(engine::TemplateContext&, const std::string&)>(
              [](engine::TemplateContext& t, const std::string& path) {
                return t.Widget<UIEntry_EventBuyTwoWeek>(path);
              }));
  f.Field("_entryMission", &P::_entryMission,
          std::function<UIEntry_EventMission*(engine::TemplateContext&, const std::string&)>(&eventui::BuildMissionPage));
  f.Field("_entryExChange", &P::_entryExChange,
          std::function<UIEntry_EventExChange*(engine::TemplateContext&, const std::string&)>(
              [](engine::TemplateContext& t, const std::string& path) {
                return t.Widget<UIEntry_EventExChange>(path);
              }));
  f.Field("_entryRefill", &P::_entryRefill,
          std::function<UIEntry_EventRefill*(engine::TemplateContext&, const std::string&)>(
              [](engine::TemplateContext& t, const std::string& path) {
                auto* page = t.Widget<UIEntry_EventRefill>(path);
                // The tiers above, the final reward under them and the way
                // to the cash shop below, where a tap reaches each.
                eventui::PlacePart(page->_scroll.Get(), {0.0f, 160.0f}, {900.0f, 200.0f});
                eventui::PlacePart(page->_finalReward.Get(), {0.0f, -60.0f}, {100.0f, 100.0f});
                eventui::PlacePart(page->_btnCashShop.Get(), {0.0f, -220.0f}, {200.0f, 70.0f});
                return page;
              }));
}

engine::Routine UIPopup_EventMain::Start() {
  co_await Arvelin::UIPopup::Start();
  engine::Ref<UIPopup_EventMain> self(this);
  if (!self) co_return;
  Bind(_btnClose.Get(), [self] {
    if (self) self->Back(std::nullopt);
  });
  // A refresh takes the same path as Open, so the event list, the selection and the tab rows are
  // all worked out again.
  rx::AddTo(EventManager::OnEventAsObservable<cEventBase>(eEventType::COMMON_EVENT_REFRESH)
                .Subscribe([self](const std::shared_ptr<cEventBase>&) {
                  if (self) self->SetUIData();
                }),
            this);
}

VORN_OPEN_SHAPE(UIPopup_EventMain, Args<>)
void UIPopup_EventMain::Open(engine::AnyArgs args_) {
  // The arguments go to the base class alone; which events appear depends on the event data.
  Arvelin::UIPopup::Open(args_);
  if (UIManager::HasOpenWindow<UIPopup_ItemTooltip_New>()) UIManager::CloseWindow<UIPopup_ItemTooltip_New>(false);
  SetUIData();
}

void UIPopup_EventMain::SetUIData() {
  const cEventData* events = Events();
  _eventList = events ? eventui::PlayingEventList(events->CurPlayingEventList(), eventui::TodayLocal())
                      : std::vector<int64_t>{};
  // Done before the rows are handed out, so each tab's SetUI already finds the new selection. With
  // events 3 and 5 listed and 5 selected, this moves to 3; with 3 already selected, SetupOpenUI
  // returns early and the page stays as it is. An empty list selects nothing and clears the tabs.
  if (!_eventList.empty()) SetupOpenUI(_eventList.front());
  UILoopVerticalScrollRect* list = _loopScrollTglTab.Get();
  if (!list) return;
  engine::Ref<UIPopup_EventMain> self(this);
  const std::function<void(int64_t)> select = [self](int64_t idx) {
    if (self) self->SetupOpenUI(idx);
  };
  std::vector<UILoopScrollRect::Row> rows;
  rows.reserve(_eventList.size());
  // The order of these entries must match the positions UISlot_ToggleTab::Setup reads. Every row
  // carries the same selection property, which is what keeps the tabs' marks in step.
  for (int64_t idx : _eventList)
    rows.push_back(
        engine::AnyList{engine::Any(idx), engine::Any(select), engine::Any(_reactiveProperty), engine::Any(_selectedEventIdx)});
  list->InitItemSetupArguments(rows, 0);
}

// Returns null for a page kind without a field here, and for a field that holds no page;
// SetupOpenUI checks for both through the one result.
Arvelin::UIEntry* UIPopup_EventMain::Page(eEventPage page) const {
  switch (page) {
    case eEventPage::Board: return _entryBoard.Get();
    case eEventPage::Login7: return _entryLogin7.Get();
    case eEventPage::Login14: return _entryLogin14.Get();
    case eEventPage::Login28: return _entryLogin28.Get();
    case eEventPage::FirstBuy: return _entryFirstBuy.Get();
    case eEventPage::Buy14: return _entryBuy14.Get();
    case eEventPage::Mission: return _entryMission.Get();
    case eEventPage::ExChange: return _entryExChange.Get();
    case eEventPage::Refill: return _entryRefill.Get();
    default: return nullptr;
  }
}

void UIPopup_EventMain::SetupOpenUI(int64_t eventIdx) {
  const auto row = EventRow(eventIdx);
  // Checked before the selection is written, so an index without a table row leaves both selection
  // and page untouched.
  if (!row) return;
  if (eventIdx == _selectedEventIdx->Value()) return;
  // Writing the property re-marks the subscribed tabs, including one whose toggle was not tapped,
  // as when SetUIData selects the first event.
  _selectedEventIdx->SetValue(eventIdx);
  // The event type goes in together with the top login key, since login events have three pages; a
  // login map ending at key 28 passes 28.
  Arvelin::UIEntry* page = Page(eventui::PageOf(row->EVENT_TYPE, LoginTopKey(eventIdx)));
  if (!page) return;
  // Two events can share one page object. It is then not hidden, just set up again with the new
  // event index.
  if (Arvelin::UIEntry* cur = _curEntry.Get(); cur && cur != page) cur->Hide();
  page->Show();
  page->Setup(engine::AnyList{engine::Any(eventIdx)});
  _curEntry = page;
}

void UIPopup_EventMain::RegisterTemplate() {
  eventui::RegisterMissionPageTemplates();
  engine::Templates::RegisterDefault<UISlot_ToggleTab>({}, [](engine::TemplateContext& t, UISlot_ToggleTab& s) {
    // The width matches the 300 given for the tab list in DeclareFields; at 80 high, nine cells
    // make up its 720, spacing aside.
    SizeCell(t, 300.0f, 80.0f);
    // Hidden until ShowRedDot has checked the event for a reward to claim.
    ShowIf(s._imgRedDot.Get(), false);
    // The red dot marks the tab only: a tap on it reaches the tab's toggle.
    LetTapsThroughMarks(s.transform());
  });
  // SetupOpenUI hides no page but the current one, and there is none at first. A page left showing
  // here would stay visible together with the selected one.
  RegisterWindowTemplate<UIPopup_EventMain>([](engine::TemplateContext&, UIPopup_EventMain& p) {
    // Only the selected event's page shows.
    for (Arvelin::UIEntry* page : std::initializer_list<Arvelin::UIEntry*>{
             p._entryBoard.Get(), p._entryLogin7.Get(), p._entryLogin14.Get(), p._entryLogin28.Get(),
             p._entryFirstBuy.Get(), p._entryBuy14.Get(), p._entryMission.Get(), p._entryExChange.Get(), p._entryRefill.Get()})
      if (page) page->Hide();
    // The list fills the middle, where the close button sat under its view.
    CloseInCorner(p._btnClose.Get());
  });
}

}  // namespace VORN
