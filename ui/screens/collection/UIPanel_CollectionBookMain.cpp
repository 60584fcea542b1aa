/*
 * Runs the collection book window: a lobby of covers, with one page per collection type behind it
 * and a shared completion gauge. Open counts the valid table rows for each type, hands the counts
 * and alarm marks to the covers, and stores the hero and pet totals in _completeGaugeVal.
 * UpdateCompleteGauge then adds the item and monster totals and draws the pooled ratio, so it
 * relies on Open having run first. A click on a cover leads to one of the Show...Page methods, and
 * Back undoes one such step at a time. Close sends changed bookmarks and clears page data. The
 * SendPkt methods wrap the register and bookmark requests.
 */
#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Templates.h"
#include "framework/Extensions.h"
#include "framework/MyDebug.h"
#include "messages/c2s/Collection_records.h"
#include "net/tcp/NetworkManager.h"
#include "runtime/Format.h"
#include "shell/EventManager.h"
#include "state/DataManager.h"
#include "state/cCollectionData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cCollectionBasicTable.h"
#include "tables/gen/cItemCollectionTable.h"
#include "tables/gen/cMonsterGrowTable.h"
#include "tables/gen/cPetCollectionTable.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/collection/CollectionBookWindows.h"
#include "ui/screens/collection/CollectionWidgetKit.h"

namespace VORN {

namespace collection_book_types {
VORN_REGISTER_TYPE(UIEntry_BookCoverInfo)
VORN_REGISTER_TYPE(UIEntry_ItemCollectionPage)
VORN_REGISTER_TYPE(UIPanel_CollectionBookMain)
}  // namespace collection_book_types

namespace ck = collection::kit;

namespace book_main_detail {

// Null while there is no DataManager, so callers test the result before they read collection data.
cCollectionData* BookModel() {
  DataManager* dm = DataManager::inst();
  return dm ? &dm->CollectionData() : nullptr;
}

// Maps a type to its slot in _books and _completeGaugeVal: value 1 goes to slot 0, value 3 to slot
// 2. A value of 0 gives -1, which becomes a huge size_t, so a test against _books.size() also
// rejects it.
size_t BookIndex(eCollectionType type) { return static_cast<size_t>(static_cast<int32_t>(type) - 1); }

// An unbound page counts as hidden, which lets Back and HidePages test pages without a separate
// null check.
template <class P>
bool PageShown(const engine::Ref<P>& page) {
  return page && page->gameObject()->activeSelf();
}

}  // namespace book_main_detail
using namespace book_main_detail;

// --- Cover -----------------------------------------------------------------------

void UIEntry_BookCoverInfo::DeclareFields(engine::WidgetFields<UIEntry_BookCoverInfo>& f) {
  f.Field("_alarmMark", &UIEntry_BookCoverInfo::_alarmMark);
  f.Field("_btnCover", &UIEntry_BookCoverInfo::_btnCover);
}

void UIEntry_BookCoverInfo::Awake() {
  Arvelin::UIEntry::Awake();
  // The book is looked up at the time of the click, so the cover holds no reference to it and the
  // click does nothing when no book window is found. The hero page alone needs the counts that
  // Setup stored here.
  ck::Click<UIEntry_BookCoverInfo>(_btnCover, this, [](UIEntry_BookCoverInfo& c) {
    auto* book = UIManager::GetWindow<UIPanel_CollectionBookMain>();
    if (!book) return;
    switch (c._type) {
      case eCollectionType::HERO: book->ShowHeroCollectionPage(c._itemHaveCnt, c._itemTotalCnt); break;
      case eCollectionType::ITEM: book->ShowItemCollectionPage(std::nullopt); break;
      case eCollectionType::PET: book->ShowPetCollectionPage(); break;
      case eCollectionType::MONSTER: book->ShowMonsterCollectionPage(); break;
      default: break;
    }
  });
}

// Expects the owned count first and the total second, as Open builds them. With fewer than two
// values the earlier counts stay in place.
void UIEntry_BookCoverInfo::Setup(const engine::AnyArgs& args_) {
  if (!args_ || args_->size() < 2) return;
  (*args_)[0].TryGet(_itemHaveCnt);
  (*args_)[1].TryGet(_itemTotalCnt);
}

void UIEntry_BookCoverInfo::ShowAlarmMark(bool on) { ck::SetOn(_alarmMark, on); }

// --- The book ----------------------------------------------------------------------

void UIPanel_CollectionBookMain::DeclareFields(engine::WidgetFields<UIPanel_CollectionBookMain>& f) {
  using W = UIPanel_CollectionBookMain;
  f.Field("_btnBack", &W::_btnBack);
  f.Field("_btnHome", &W::_btnHome);
  f.Field("_btnBuffTotalInfo", &W::_btnBuffTotalInfo);
  f.Field("_txtTitle", &W::_txtTitle);
  f.Field("_bookBtnParent", &W::_bookBtnParent);
  f.Field("_collectionGauge", &W::_collectionGauge);
  f.Field("_txtCollectionValue", &W::_txtCollectionValue);
  f.Field("_lobbyPage", &W::_lobbyPage);
  // The pages have different types, so the lambda deduces the page type from the member pointer
  // and one helper can bind them all.
  const auto page = [&f]<class P>(const char* name, engine::Ref<P> W::*member) {
    f.Field(name, member);
  };
  page("_heroCollectionPage", &W::_heroCollectionPage);
  page("_heroGroupDetailPage", &W::_heroGroupDetailPage);
  page("_itemCollectionPage", &W::_itemCollectionPage);
  page("_petCollectionPage", &W::_petCollectionPage);
  page("_monsterCollectionPage", &W::_monsterCollectionPage);
}

void UIPanel_CollectionBookMain::Awake() {
  Arvelin::UIPanel::Awake();
  ck::Click<UIPanel_CollectionBookMain>(_btnBack, this, [](UIPanel_CollectionBookMain& w) { w.Back(std::nullopt); });
  // The book goes back to its lobby state before the window closes, so no page is left showing
  // behind it.
  ck::Click<UIPanel_CollectionBookMain>(_btnHome, this, [](UIPanel_CollectionBookMain& w) {
    w.ShowLobby(true);
    w.HidePages();
    UIManager::CloseWindowToHome(false);
  });
  // NONE stands for no single collection here: the popup gets the total title, and the type goes
  // unchanged to collection::HaveBuffList.
  ck::Click<UIPanel_CollectionBookMain>(_btnBuffTotalInfo, this, [](UIPanel_CollectionBookMain& w) {
    w.ShowBuffInfoPopup(eCollectionType::NONE, ck::Loc("UI_TOTAL_STATUS_EFFECT_TOP"));
  });
  // The event handlers hold a Ref and test it on each call, so an event that arrives once the
  // panel is gone does nothing.
  engine::Ref<UIPanel_CollectionBookMain> self(this);
  // A registration changes the item or monster progress, which are the two slots that
  // UpdateCompleteGauge recounts. The cover counts are not touched here; Open sets those.
  for (auto type : {eEventType::COLLECTION_REGISTER_ITEM, eEventType::COLLECTION_REGISTER_MONSTER_ITEM,
                    eEventType::COLLECTION_ALL_REGISTER_MONSTER_ITEM}) {
    _subs.push_back(EventManager::OnEventAsObservable(type).Subscribe([self](const auto&) {
      if (self) self->UpdateCompleteGauge();
    }));
  }
}

void UIPanel_CollectionBookMain::OnDestroy() {
  // Subscriptions end before the base class tears the panel down, so no gauge update runs on a
  // half-destroyed window.
  for (auto& s : _subs) s.Dispose();
  _subs.clear();
  Arvelin::UIPanel::OnDestroy();
}

void UIPanel_CollectionBookMain::SetTitle(std::string_view key) { ck::Label(_txtTitle, ck::Loc(key)); }

void UIPanel_CollectionBookMain::ShowLobby(bool shown) { ck::SetShown(_lobbyPage, shown); }

bool UIPanel_CollectionBookMain::IsLobbyShown() const { return _lobbyPage && _lobbyPage->gameObject()->activeSelf(); }

void UIPanel_CollectionBookMain::HidePages() {
  if (PageShown(_heroCollectionPage)) _heroCollectionPage->Hide();
  if (PageShown(_heroGroupDetailPage)) _heroGroupDetailPage->Hide();
  if (PageShown(_itemCollectionPage)) _itemCollectionPage->Hide();
  if (PageShown(_petCollectionPage)) _petCollectionPage->Hide();
  if (PageShown(_monsterCollectionPage)) _monsterCollectionPage->Hide();
}

// Rebuilds the whole book from the tables and the client state, starting at the lobby. An optional
// search list as the first argument leads straight on to the item page. That jump comes last,
// since it replaces the title and hides the lobby that the earlier steps set up.
VORN_OPEN_SHAPE(UIPanel_CollectionBookMain, Opt<UIEntry_ItemCollectionPage::SearchList>)
void UIPanel_CollectionBookMain::Open(engine::AnyArgs args_) {
  Arvelin::UIPanel::Open(args_);
  ShowLobby(true);
  HidePages();
  const auto now = runtime::DateTime::UtcNow();
  // One state and one time serve the whole pass, so the rows are all judged against the same
  // moment.
  const collection::BookState state = collection::ClientBookState();
  cCollectionData* model = BookModel();
  std::array<int32_t, kBooks> done{}, total{};
  std::vector<collection::BasicPtr> expired;
  const int64_t petTotal = collection::PetTotal(collection::PetRowsOf(std::nullopt));
  detail::ForEachRow(TableManager::collectionBasicTable(), [&](const collection::BasicPtr& r) {
    if (!r) return;
    // Finished item collections whose period has run out are gathered for the limit popup. This
    // has to precede the IsValidGroup test, which may return from the lambda before the row could
    // be noted.
    if (r->CHECK_PERIOD && r->COLLECTION_TYPE == eCollectionType::ITEM && model) {
      // The period is parsed from table text and may throw. Catching it per row keeps one bad date
      // from stopping the count of the others.
      try {
        const auto end = Arvelin::Extensions::ToDateTimeUtc(r->PERIOD_DATE_END.view());
        const cIntFlag* flags = model->ItemCollectionRegistedItems().Find(r->COLLECTION_CONNECT_INDEX);
        // The comparison is strict, so a period that ends exactly now has not expired yet. The row
        // must also have registered flags and be complete, so an expired but unfinished collection
        // is not listed.
        if (end.Ticks() < now.Ticks() && flags && model->IsCompleteItemCollection(r->COLLECTION_CONNECT_INDEX))
          expired.push_back(r);
      } catch (const std::exception&) {
        // IsValidGroup below reports the unreadable period.
      }
    }
    if (!collection::IsValidGroup(*r, now)) return;
    const int32_t t = static_cast<int32_t>(r->COLLECTION_TYPE);
    // The type becomes an index into fixed arrays, so values outside 1 to kBooks are dropped
    // before they are used.
    if (t < 1 || t > static_cast<int32_t>(kBooks)) return;
    const size_t i = static_cast<size_t>(t - 1);
    const int32_t complete = collection::CompleteGroupCnt(*r, state);
    // A pet row stands for many entries, so its complete count is added in full and petTotal goes
    // to the total. Another row counts as one entry: a hero row with a complete count of 3 adds 1
    // to done and 1 to total.
    if (r->COLLECTION_TYPE == eCollectionType::PET) {
      total[i] = static_cast<int32_t>(total[i] + petTotal);
      done[i] += complete;
    } else {
      total[i] += 1;
      if (complete > 0) done[i] += 1;
    }
  });
  for (size_t i = 0; i < _books.size() && i < kBooks; ++i)
    if (_books[i]) _books[i]->Setup(engine::AnyList{engine::Any(done[i]), engine::Any(total[i])});
  if (model) {
    const auto cover = [this](eCollectionType type) -> UIEntry_BookCoverInfo* {
      const size_t i = BookIndex(type);
      return i < _books.size() ? _books[i].Get() : nullptr;
    };
    // The item and monster marks follow the model both ways, on and off. The hero and pet marks
    // below are only switched on, so switching them off is left to HideMark.
    if (auto* c = cover(eCollectionType::ITEM)) c->ShowAlarmMark(model->IsHaveRegistItem());
    if (auto* c = cover(eCollectionType::MONSTER)) c->ShowAlarmMark(model->IsHaveRegistMonsterItem());
    if (auto* c = cover(eCollectionType::HERO); c && (!model->AcquireHeroIdxs().empty() || model->IsAcquireHeroAbility()))
      c->ShowAlarmMark(true);
    if (auto* c = cover(eCollectionType::PET); c && !model->AcquirePetGradeType().empty()) c->ShowAlarmMark(true);
  }
  // UpdateCompleteGauge does not recount heroes and pets, so their slots must be filled before it
  // is called below.
  for (auto type : {eCollectionType::HERO, eCollectionType::PET}) {
    const size_t i = BookIndex(type);
    _completeGaugeVal[i] = engine::Vector2(static_cast<float>(done[i]), static_cast<float>(total[i]));
  }
  SetTitle("UI_COLLECTION_TITLE");
  if (!expired.empty()) UIManager::OpenWindow<UIPopup_CollectionBookItemLimit>(engine::AnyList{engine::Any(expired)});
  UpdateCompleteGauge();
  UIEntry_ItemCollectionPage::SearchList list;
  if (args_ && !args_->empty() && (*args_)[0].TryGet(list)) {
    // With the shortcut flag set, Back leaves the book straight from the item page instead of
    // stopping at the lobby. The flag is set only if IsShow() was false just before the page
    // opened, so a player who was already in the book still returns to the lobby.
    const bool shown = IsShow();
    ShowItemCollectionPage(std::move(list));
    if (!shown && _itemCollectionPage) _itemCollectionPage->_itemCollectInfoShortCut = true;
  }
}

// Recounts the item and monster slots and keeps the hero and pet slots from the last Open. Without
// a model both done counts are 0, while the totals still come from the tables.
void UIPanel_CollectionBookMain::UpdateCompleteGauge() {
  const auto now = runtime::DateTime::UtcNow();
  cCollectionData* model = BookModel();
  const auto items = collection::ValidGroups(eCollectionType::ITEM, now);
  float itemDone = 0;
  if (model)
    for (const auto& [index, flag] : model->ItemCollectionRegistedItems())
      if (model->IsCompleteItemCollection(index)) itemDone += 1;
  _completeGaugeVal[BookIndex(eCollectionType::ITEM)] = engine::Vector2(itemDone, static_cast<float>(items.size()));
  // Monster progress is measured in growth levels rather than groups: the levels of the valid
  // groups are summed and set against the number of rows in the growth table, or 0 when that table
  // has no records.
  float monsterLv = 0;
  if (model)
    for (const auto& r : collection::ValidGroups(eCollectionType::MONSTER, now))
      monsterLv += static_cast<float>(model->MonsterCollectionGrowLv(*r));
  const auto* grow = TableManager::MonsterGrowTable();
  const float growRows = grow && grow->Records() ? static_cast<float>(grow->Records()->Count()) : 0.0f;
  _completeGaugeVal[BookIndex(eCollectionType::MONSTER)] = engine::Vector2(monsterLv, growRows);
  // The slots are pooled before dividing, so a collection with more entries weighs more. Slots (2,
  // 10) and (3, 20) pass 5 and 30 to Ratio, not the average of two separate ratios.
  float x = 0, y = 0;
  for (const auto& v : _completeGaugeVal) {
    x += v.x;
    y += v.y;
  }
  const float ratio = collection::Ratio(x, y);
  ck::Gauge(_collectionGauge, ratio);
  ck::Label(_txtCollectionValue, collection::GaugeText(ratio));
}

// Goes back one level, taking the first shown page in the order tested. Hero detail returns to the
// hero list, the other pages return to the lobby, and with no page shown the base class handles
// the step.
void UIPanel_CollectionBookMain::Back(engine::AnyArgs args_) {
  if (PageShown(_heroCollectionPage)) {
    SetTitle("UI_COLLECTION_TITLE");
    ShowLobby(true);
    _heroCollectionPage->Hide();
  } else if (PageShown(_heroGroupDetailPage)) {
    SetTitle("UI_HERO_COLLECTION_TITLE");
    _heroCollectionPage->Show();
    _heroGroupDetailPage->Hide();
  } else if (PageShown(_petCollectionPage)) {
    SetTitle("UI_COLLECTION_TITLE");
    ShowLobby(true);
    _petCollectionPage->Hide();
  } else if (PageShown(_itemCollectionPage)) {
    SetTitle("UI_COLLECTION_TITLE");
    ShowLobby(true);
    _itemCollectionPage->Hide();
    // The flag is cleared before leaving, so it serves one visit only and a later visit through
    // the cover stops at the lobby again.
    if (_itemCollectionPage->_itemCollectInfoShortCut) {
      _itemCollectionPage->_itemCollectInfoShortCut = false;
      Arvelin::UIPanel::Back(std::move(args_));
    }
  } else if (PageShown(_monsterCollectionPage)) {
    SetTitle("UI_COLLECTION_TITLE");
    ShowLobby(true);
    _monsterCollectionPage->Hide();
  } else {
    Arvelin::UIPanel::Back(std::move(args_));
  }
}

// Saves and clears what the visit changed. The bookmark comparison needs _prevBookmarkIdxs, so the
// snapshot is reset only at the end, and the next opening starts without an old one.
void UIPanel_CollectionBookMain::Close(engine::AnyArgs args_) {
  Arvelin::UIPanel::Close(std::move(args_));
  cCollectionData* model = BookModel();
  if (model) {
    const auto& now = model->ItemBookmarkIdxs();
    if (collection::BookmarksChanged(_prevBookmarkIdxs, now)) SendPkt_SaveBookmark(collection::JoinBookmarks(now));
    // The menu alarm covers heroes, hero abilities, pets, items and monsters together, so it goes
    // out only when none of them has anything left to report.
    if (model->AcquireHeroIdxs().empty() && !model->IsAcquireHeroAbility() && model->AcquirePetGradeType().empty() &&
        !model->IsHaveRegistItem() && !model->IsHaveRegistMonsterItem()) {
      // The instance needs no test of its own here: BookModel returns non-null only when
      // DataManager::inst() did.
      DataManager::inst()->HideRunMainPanelMenuAlarm(ePanelBtnType::COLLECTION);
    }
  }
  if (_itemCollectionPage) _itemCollectionPage->ClearData();
  if (_monsterCollectionPage) _monsterCollectionPage->ClearData();
  if (_heroCollectionPage) _heroCollectionPage->ClearData();
  _prevBookmarkIdxs.reset();
}

void UIPanel_CollectionBookMain::ShowHeroCollectionPage(int32_t haveHeroCnt, int32_t totalHeroCnt) {
  SetTitle("UI_HERO_COLLECTION_TITLE");
  ShowLobby(false);
  const size_t i = BookIndex(eCollectionType::HERO);
  // Reads the state of the cover's mark, so the page learns whether the hero alarm was showing
  // when it was entered.
  const bool alarm = i < _books.size() && _books[i] && _books[i]->ShowAlarmMark();
  if (!_heroCollectionPage) return;
  // Shown first: its lists lay out their cells only while active.
  _heroCollectionPage->Show();
  _heroCollectionPage->Setup(engine::AnyList{engine::Any(alarm), engine::Any(haveHeroCnt), engine::Any(totalHeroCnt)});
}

void UIPanel_CollectionBookMain::ShowItemCollectionPage(std::optional<UIEntry_ItemCollectionPage::SearchList> list) {
  SetTitle("UI_ITEM_COLLECTION_TITLE");
  // Keeps the bookmarks as they stand on entering the page; Close compares the current ones with
  // this copy to decide whether to send them.
  if (cCollectionData* model = BookModel()) _prevBookmarkIdxs = model->ItemBookmarkIdxs();
  ShowLobby(false);
  if (!_itemCollectionPage) return;
  _itemCollectionPage->Show();
  if (list) {
    _itemCollectionPage->Setup(engine::AnyList{engine::Any(std::move(*list))});
  } else {
    _itemCollectionPage->Setup(std::nullopt);
  }
}

void UIPanel_CollectionBookMain::ShowPetCollectionPage() {
  SetTitle("UI_PET_COLLECTION_TITLE");
  ShowLobby(false);
  if (!_petCollectionPage) return;
  _petCollectionPage->Show();
  _petCollectionPage->Setup(std::nullopt);
}

void UIPanel_CollectionBookMain::ShowMonsterCollectionPage() {
  SetTitle("UI_MONSTER_COLLECTION_TITLE");
  ShowLobby(false);
  if (!_monsterCollectionPage) return;
  _monsterCollectionPage->Show();
  _monsterCollectionPage->Setup(std::nullopt);
}

// Swaps the hero list for the detail page and leaves the lobby hidden. Back makes the opposite
// swap and restores the hero list's title.
void UIPanel_CollectionBookMain::ShowHeroGroupDetailInfoPage(bool isComplete, int64_t heroCollectionIdx) {
  if (_heroCollectionPage) _heroCollectionPage->Hide();
  if (!_heroGroupDetailPage) return;
  _heroGroupDetailPage->Show();
  _heroGroupDetailPage->Setup(engine::AnyList{engine::Any(isComplete), engine::Any(heroCollectionIdx)});
}

void UIPanel_CollectionBookMain::HideMark(eCollectionType type) {
  const size_t i = BookIndex(type);
  if (i < _books.size() && _books[i]) _books[i]->ShowAlarmMark(false);
}

void UIPanel_CollectionBookMain::ShowBuffInfoPopup(eCollectionType type, std::string title) {
  UIManager::OpenWindow<UIPopup_CollectionBuffInfo>(
      engine::AnyList{engine::Any(HaveBuffList(type)), engine::Any(std::move(title))});
}

// Builds a new client state and reads the clock on each call, so the sums reflect the
// registrations held at that moment.
collection::AbilitySums UIPanel_CollectionBookMain::HaveBuffList(eCollectionType type) {
  return collection::HaveBuffList(type, collection::ClientBookState(), runtime::DateTime::UtcNow());
}

int32_t UIPanel_CollectionBookMain::CompleteGroupCnt(const collection::BasicRecord& row) {
  return collection::CompleteGroupCnt(row, collection::ClientBookState());
}

std::vector<int64_t> UIPanel_CollectionBookMain::CompleteGroupList(eCollectionType type,
                                                                   const std::vector<collection::BasicPtr>& rows) {
  return collection::CompleteGroupList(type, rows, collection::ClientBookState());
}

// Sends one item registration and reports its outcome through result, which may be empty. A
// sequence of 127 is sent; 128 does not fit the signed byte, so it is logged and answered with
// FAIL without any request.
void UIPanel_CollectionBookMain::SendPkt_RegisterCollectionItem(int64_t basicCollectionIdx, int64_t sequence,
                                                                uint64_t itemUid_1, uint64_t itemUid_2,
                                                                int64_t subItemIdx, int32_t itemCnt, Result result) {
  MyDebug::LogNet(runtime::Format("SendPkt_RegisterCollectionItem : {0}, {1}, {2}, {3}, {4}, {5}",
                                  {basicCollectionIdx, sequence, itemUid_1, itemUid_2, subItemIdx, itemCnt}));
  // The record carries the slot as a signed byte; a table key beyond it is bad data.
  if (sequence < INT8_MIN || sequence > INT8_MAX) {
    MyDebug::LogErrorFormat("SendPkt_RegisterCollectionItem : sequence {0} out of range", {sequence});
    if (result) result(eNetResultType::FAIL);  // the tap still ends in an answer the player sees
    return;
  }
  NetworkManager::inst().SendCollectionItemRegist(
      basicCollectionIdx, static_cast<int8_t>(sequence), itemUid_1, itemUid_2, subItemIdx, itemCnt,
      [result = std::move(result)](const std::shared_ptr<NetPacket::C2S::sNetRecv_CollectionItemRegistT>& r) {
        // A null reply does not reach the caller's callback, so result cannot be relied on to run
        // for each request.
        if (result && r) result(r->Result);
      });
}

void UIPanel_CollectionBookMain::SendPkt_RegisterCollectionMonster(int64_t basicCollectionIdx, int64_t itemIdx,
                                                                   Result result) {
  MyDebug::LogNet(runtime::Format("SendPkt_RegisterCollectionMonster : {0}, {1}", {basicCollectionIdx, itemIdx}));
  NetworkManager::inst().SendCollectionMonsterRegist(
      basicCollectionIdx, itemIdx,
      [result = std::move(result)](const std::shared_ptr<NetPacket::C2S::sNetRecv_CollectionMonsterRegistT>& r) {
        if (result && r) result(r->Result);
      });
}

void UIPanel_CollectionBookMain::SendPkt_RegisterAllCollectionMonster(std::vector<int64_t> itemIdxs, Result result) {
  // JoinBookmarks serves here only to turn the ids into text for the log. The line must stay above
  // the send, which moves the list away.
  MyDebug::LogNet(runtime::Format("SendPkt_RegisterAllCollectionMonster : {0}", {collection::JoinBookmarks(itemIdxs)}));
  NetworkManager::inst().SendCollectionMonsterRegistAll(
      std::move(itemIdxs),
      [result = std::move(result)](const std::shared_ptr<NetPacket::C2S::sNetRecv_CollectionMonsterRegistAllT>& r) {
        if (result && r) result(r->Result);
      });
}

void UIPanel_CollectionBookMain::SendPkt_SaveBookmark(std::string text) {
  MyDebug::LogNet("SendPkt_SaveBookmark : " + text);
  NetworkManager::inst().SendHttp_SaveBookmark(eNetBookMarkType::COLLECTION_ITEM, std::move(text), {});
}

std::shared_ptr<tbl::cItemCollectionTable_Record> UIPanel_CollectionBookMain::GetItemCollectionRecord() const {
  return _itemCollectionPage ? _itemCollectionPage->SelectedRecord() : nullptr;
}

// Returns 0 both without a page and without a current record, so callers should read 0 as no
// selection.
int64_t UIPanel_CollectionBookMain::GetMonsterCollectionIdx() const {
  const auto& r = _monsterCollectionPage ? _monsterCollectionPage->CurBasicCollectionRecord() : nullptr;
  return r ? r->COLLECTION_CONNECT_INDEX : 0;
}

// Gives the index of the first tab that is on. The result 0 can mean the first tab, no tab on or
// no detail page.
int32_t UIPanel_CollectionBookMain::IsOnTglIndex() const {
  if (!_heroGroupDetailPage) return 0;
  const auto& tabs = _heroGroupDetailPage->UIToggles();
  for (size_t i = 0; i < tabs.size(); ++i)
    if (tabs[i] && tabs[i]->isOn()) return static_cast<int32_t>(i);
  return 0;
}

}  // namespace VORN
