/*
 * Filters, sorts and shows hero cards in a loop list, and gives the panels that host it a shared
 * base. Setup keeps the host's records and runs Filtering, which rebuilds _filterResult, sets the
 * shared selection and hands one row per record to the list. Row numbers elsewhere in the entry
 * are positions in _filterResult, so they hold only until the next filtering. Drags reach the host
 * through the callbacks stored by Setup, with an axis that is decided once per drag. The panel
 * base keeps a static list of viewable owned heroes and tracks the selected slot.
 */
#include "ui/screens/character/hero/UIEntry_CharacterList.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "engine/ui/Templates.h"
#include "framework/MyDebug.h"
#include "runtime/Format.h"
#include "runtime/IntroSort.h"
#include "shell/Extensions.h"
#include "shell/SystemSettingDocument.h"
#include "state/DataManager.h"
#include "state/cCharacterData.h"
#include "state/cFamilyData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UIPointerRelay.h"
#include "ui/screens/character/hero/UICharaterList.h"

namespace VORN {

VORN_REGISTER_TYPE(UIEntry_CharacterList)
VORN_REGISTER_TYPE(UIPanel_CharacterListBase)

namespace characterlistentry {

// Both Filtering and AllCharacterCount ask this, so a hidden hero neither gets a card nor adds to
// the total in the count label.
bool IsInvisible(int64_t index) {
  const auto& hidden = SystemSettingDocument::INVISIBLE_CHARACTER_INDEX();
  return std::find(hidden.begin(), hidden.end(), index) != hidden.end();
}

// Callers take a null row to mean that the hero has no table entry, and skip that hero.
std::shared_ptr<const tbl::cCharacterBasicTable_Record> HeroBasicRow(int64_t index) {
  return detail::Row(TableManager::characterBasicTable(), index);
}

}  // namespace characterlistentry

using characterlistentry::HeroBasicRow;
using Record = UIEntry_CharacterList::Record;

void UIEntry_CharacterList::DeclareFields(engine::WidgetFields<UIEntry_CharacterList>& f) {
  f.Field("_btnFilter", &UIEntry_CharacterList::_btnFilter);
  f.Field("_txtCharacterListSize", &UIEntry_CharacterList::_txtCharacterListSize);
  // A carousel of cards across the screen.
  LoopListTemplate list;
  list.cell = "UISlot_PlayerCharacter";
  list.size = {1300.0f, 120.0f};
  list.direction = LoopScrollRectDirection::Horizontal;
  LoopListField(f, "_scrollRect", &UIEntry_CharacterList::_scrollRect, list);
}

void UIEntry_CharacterList::Awake() {
  Arvelin::UIEntry::Awake();
  if (!_scrollRect) _scrollRect = gameObject()->GetComponent<UILoopScrollRect>();
  // The callbacks below capture this Ref and test it before use, so a call that comes after the
  // Ref has gone empty does nothing.
  engine::Ref<UIEntry_CharacterList> self(this);
  // A list on an object of its own takes the drags on it alone: they are
  // passed on from there.
  if (_scrollRect && _scrollRect->gameObject() != gameObject()) {
    // No relay is needed when the list sits on this entry's own object, because the entry
    // implements the three drag handler interfaces itself.
    UIDragRelay* relay = UIDragRelay::On(_scrollRect->gameObject());
    relay->onBeginEvent = [self](engine::PointerEventData& e) {
      if (self) self->OnBeginDrag(e);
    };
    relay->onMoveEvent = [self](engine::PointerEventData& e) {
      if (self) self->OnDrag(e);
    };
    relay->onEndEvent = [self](engine::PointerEventData& e) {
      if (self) self->OnEndDrag(e);
    };
  }
  // The popup starts from the option now in force. Its choice is filtered with the shared
  // selection switched off and the selected hero set to 0.
  if (auto* b = _btnFilter.Get()) b->onClick().AddListener([self] {
    if (!self) return;
    OpenFilterPopup(self->_filterOption, [self](std::shared_ptr<cFilterOption> chosen) {
      if (self) self->Filtering(std::move(chosen), false, false, 0);
    });
  });
}

void UIEntry_CharacterList::Setup(const engine::AnyArgs& args_) {
  const auto params = Extensions::ParameterAt<std::shared_ptr<cCharacterListSetupParams>>(args_, 0);
  if (!params) {
    MyDebug::LogError("UIEntry_CharacterList: Setup without its list record");
    return;
  }
  if (!_scrollRect) _scrollRect = gameObject()->GetComponent<UILoopScrollRect>();
  bool dressroomSort = false;
  // The flag changes only when the second argument really holds a bool; otherwise the value from
  // an earlier Setup stays.
  if (args_ && args_->size() > 1 && (*args_)[1].TryGet(dressroomSort)) _filterOption->dressroomSort = dressroomSort;
  bool isActiveReactiveSelect = false;
  int64_t selectIdx = 0;
  if (args_ && args_->size() > 2) {
    isActiveReactiveSelect = Extensions::ParameterAt<bool>(args_, 2);
    selectIdx = Extensions::ParameterAt<int64_t>(args_, 3);
  }
  _slotInitDatas = params->slotInitDatas;
  // The table is emptied first because TryAdd keeps an existing key, so sync data from the
  // previous Setup would otherwise win over the new data.
  _characterSlotSyncDataTable.Clear();
  for (const Record& r : _slotInitDatas) {
    if (!r) continue;
    // A hero offered twice would abort the list: the first record stands.
    if (!_characterSlotSyncDataTable.TryAdd(r->characterIndex, r->characterSlotSyncData))
      MyDebug::Log(runtime::Format("UIEntry_CharacterList: hero {0} offered twice, the later one skipped",
                                          {r->characterIndex}));
  }
  // The reset has to come before Filtering, which reads the option at once.
  if (params->isFilterResetToDefault) _filterOption->ResetOptionValue();
  Filtering(_filterOption, false, isActiveReactiveSelect, selectIdx);
  _onBeginDrag = params->onBeginDrag;
  _onDrag = params->onDrag;
  _onEndDrag = params->onEndDrag;
}

void UIEntry_CharacterList::Filtering(std::shared_ptr<cFilterOption> option, bool /*isSortByCharacterOrder*/,
                                      bool isActiveReactiveSelect, int64_t selectIdx) {
  // With no records or no option the call ends before anything changes: the earlier result, rows
  // and selection stay.
  if (_slotInitDatas.empty() || !option) return;
  _filterOption = std::move(option);
  DataManager* data = DataManager::inst();
  if (!data) return;
  const cFilterOption& opt = *_filterOption;
  std::vector<HeroPtr> owned;
  std::vector<std::pair<std::shared_ptr<const tbl::cCharacterBasicTable_Record>, Record>> others;
  runtime::Dictionary<int64_t, Record> ownedRecords;
  runtime::Dictionary<int64_t, bool> seen;
  for (const Record& r : _slotInitDatas) {
    // Setup removes duplicates only from the sync table, so a hero can still occur twice in
    // _slotInitDatas. Here too the first usable record stands.
    if (!r || characterlistentry::IsInvisible(r->characterIndex) || !seen.TryAdd(r->characterIndex, true)) continue;
    const auto row = HeroBasicRow(r->characterIndex);
    if (!row) continue;
    // Ownership is decided by the record's uid, not by its hero index; a null hero means the
    // record goes among the unowned.
    const auto hero = data->GetHaveCharacterData(r->characterUid);
    const bool ownFlag = hero ? opt.includeOwnedCharacters : opt.includeUnOwnedCharacters;
    // While the NONE kind is set, neither the ownership flag nor the hero's kind can drop it. For
    // example, an unowned hero with includeUnOwnedCharacters false is dropped when NONE is off but
    // kept when NONE is on. The job test below applies in both cases.
    if (!opt.Kind(eNetCharacterType::NONE) && !(ownFlag && opt.Kind(row->CHARACTER_TYPE))) continue;
    if (!opt.Job(row->JOB_TYPE)) continue;
    if (hero) {
      owned.push_back(hero);
      // SortHeroes orders heroes, not records; this map leads from each sorted hero back to the
      // record its card needs.
      ownedRecords.TryAdd(hero->TableIndex(), r);
    } else {
      others.emplace_back(row, r);
    }
  }
  // Must stay ahead of SortHeroes, or an order by battle power would compare values from before
  // this refresh.
  data->RefreshHaveAllCharBattlePower();
  // The owned heroes keep their grouping by kind whatever the kind filter
  // holds; the no-kind entry only widens what is listed.
  HeroSortInputs order = HeroSortInputs::From(opt, true);
  order.isCharNoneType = false;
  SortHeroes(owned, order);
  std::stable_sort(others.begin(), others.end(),
                   [](const auto& x, const auto& y) { return SortOutOfOnesCharacters(*x.first, *y.first) < 0; });
  _filterResult.clear();
  // Owned heroes go in first and the others follow, so the two groups never mix whatever the sort
  // order is.
  for (const HeroPtr& h : owned)
    if (const Record* r = ownedRecords.Find(h->TableIndex())) _filterResult.push_back(*r);
  for (const auto& [row, r] : others) _filterResult.push_back(r);
  // The value is set before the rows reach the list, so cells set up from them meet the new
  // selection and not the previous one.
  _selectCharReactive->SetValue(selectIdx);
  std::vector<UILoopScrollRect::Row> rows;
  rows.reserve(_filterResult.size());
  for (const Record& r : _filterResult) {
    // The records are shared with the host, so this writes into its objects as well. Null is
    // written on purpose when sharing is off, since a record may still carry the property from an
    // earlier filtering.
    r->_reactiveSelect = isActiveReactiveSelect ? _selectCharReactive : nullptr;
    rows.push_back(UILoopScrollRect::Row{engine::Any(r)});
  }
  SetCharacterList(rows);
}

void UIEntry_CharacterList::SetCharacterList(const std::vector<UILoopScrollRect::Row>& rows) {
  if (UILoopScrollRect* list = _scrollRect.Get(); list && !rows.empty()) list->InitItemSetupArguments(rows);
  // The count ignores the filter: with 12 heroes owned out of 40 it reads "12/40" however few
  // cards are listed.
  if (auto* label = _txtCharacterListSize.Get())
    label->SetText(runtime::Format(CHARACTER_LIST_SIZE_FORMAT, {OwnCharacterCount(), AllCharacterCount()}));
}

void UIEntry_CharacterList::RefreshCharacterList() {
  if (UILoopScrollRect* list = _scrollRect.Get()) list->RefreshCells();
}

// Gives the hero's row in the filtered order, the same order in which the rows were handed to the
// list, or -1 when the filter left the hero out. Records need no null test here because Filtering
// stores none that are null.
int32_t UIEntry_CharacterList::GetCharSlotIdx(int64_t characterIndex) const {
  for (size_t i = 0; i < _filterResult.size(); ++i)
    if (_filterResult[i]->characterIndex == characterIndex) return static_cast<int32_t>(i);
  return -1;
}

// Searches only the cells now in view, so a hero can have a row in GetCharSlotIdx and still give
// null here.
UISlot_PlayerCharacter* UIEntry_CharacterList::GetViewItem(int64_t characterIndex) const {
  UILoopScrollRect* list = _scrollRect.Get();
  if (!list) return nullptr;
  for (const auto& item : list->ViewItemList()) {
    auto* cell = dynamic_cast<UISlot_PlayerCharacter*>(item.Get());
    if (cell && cell->CharacterIndex() == characterIndex) return cell;
  }
  return nullptr;
}

void UIEntry_CharacterList::RefillCells(int32_t row) {
  if (UILoopScrollRect* list = _scrollRect.Get()) list->RefillCells(row);
}

void UIEntry_CharacterList::SetCharacterSlotItemAsClicked(int32_t row) {
  UILoopScrollRect* list = _scrollRect.Get();
  // A row without a player card, or a missing list, makes the cast give null and the click is
  // dropped.
  if (auto* cell = list ? dynamic_cast<UISlot_PlayerCharacter*>(list->GetItemFromIndex(row)) : nullptr)
    cell->EmitClickEvent();
}

void UIEntry_CharacterList::UpdateCharSlot(bool isFirstChar, bool isSlotLock) {
  UILoopScrollRect* list = _scrollRect.Get();
  if (!list) return;
  bool first = true;
  for (const auto& item : list->ViewItemList()) {
    auto* cell = dynamic_cast<UISlot_PlayerCharacter*>(item.Get());
    if (!cell) continue;
    // "First" means the first player card among the cells in view, which need not be row 0 of the
    // result. It is clicked before its lock icon is updated.
    if (first && isFirstChar) cell->OnClickCharSlot();
    first = false;
    cell->UpdateLockIconInfo(isSlotLock);
  }
}

int32_t UIEntry_CharacterList::AllCharacterCount() {
  auto* table = const_cast<cCharacterBasicTable*>(TableManager::characterBasicTable());
  if (!table) return 0;
  int32_t count = 0;
  for (int64_t index : table->DefaultCharacterIndecies())
    if (!characterlistentry::IsInvisible(index)) ++count;
  return count;
}

int32_t UIEntry_CharacterList::OwnCharacterCount() {
  DataManager* data = DataManager::inst();
  return data ? static_cast<int32_t>(data->HaveCharacterDatas().Count()) : 0;
}

int32_t UIEntry_CharacterList::SeparateByOwned(const runtime::Dictionary<int64_t, bool>& owned, int64_t x, int64_t y) {
  const bool hasX = owned.ContainsKey(x);
  const bool hasY = owned.ContainsKey(y);
  if (hasX == hasY) return 0;
  return hasX ? -1 : 1;
}

int32_t UIEntry_CharacterList::SortOutOfOnesCharacters(const tbl::cCharacterBasicTable_Record& x,
                                                       const tbl::cCharacterBasicTable_Record& y) {
  // The higher type value comes first, and within a type the lower index. So type 2 index 30
  // precedes type 2 index 45, and both precede type 1 index 10.
  if (x.CHARACTER_TYPE != y.CHARACTER_TYPE) return x.CHARACTER_TYPE > y.CHARACTER_TYPE ? -1 : 1;
  if (x.CHARACTER_INDEX == y.CHARACTER_INDEX) return 0;
  return x.CHARACTER_INDEX < y.CHARACTER_INDEX ? -1 : 1;
}

UIEntry_CharacterList::eDragAxis UIEntry_CharacterList::DragAxisOf(engine::Vector2 start, engine::Vector2 now) {
  const float across = std::fabs(now.x - start.x);
  const float along = std::fabs(now.y - start.y);
  // The larger distance from the start wins: from (100, 100) to (108, 97) is 8 across and 3 along,
  // so Horizontal. Equal distances, including no movement, stay None and let OnDrag try again on
  // its next event.
  if (across > along) return eDragAxis::Horizontal;
  if (along > across) return eDragAxis::Vertical;
  return eDragAxis::None;
}

void UIEntry_CharacterList::OnBeginDrag(engine::PointerEventData& eventData) {
  if (!_slotDragDropEnable) return;
  _dragAxis = eDragAxis::None;
  _dragStartPosition = eventData.position;
  // OnDrag may have made the list ignore the previous drag and OnEndDrag does not undo that, so
  // without this line the list would stay still from then on.
  if (UILoopScrollRect* list = _scrollRect.Get()) list->SetIgnoreDrag(false);
  // The callback is copied before the call, so a host that runs Setup from inside it can replace
  // the member without destroying the function being executed. The other two handlers do the same.
  if (auto begin = _onBeginDrag) begin(eventData, eDragAxis::None);
}

void UIEntry_CharacterList::OnDrag(engine::PointerEventData& eventData) {
  if (!_slotDragDropEnable) return;
  // Once an axis is found it holds until the next OnBeginDrag, even if the finger then turns the
  // other way; the host therefore sees one direction per drag.
  if (_dragAxis == eDragAxis::None) {
    _dragAxis = DragAxisOf(_dragStartPosition, eventData.position);
    // A drag across the list's direction leaves the list where it is.
    if (UILoopScrollRect* list = _scrollRect.Get()) {
      if (list->horizontal() && _dragAxis == eDragAxis::Vertical) list->SetIgnoreDrag(true);
      // A list that reports both directions is treated as horizontal by the test above and is left
      // out here.
      if (list->vertical() && !list->horizontal() && _dragAxis == eDragAxis::Horizontal) list->SetIgnoreDrag(true);
    }
  }
  if (auto drag = _onDrag) drag(eventData, _dragAxis);
}

void UIEntry_CharacterList::OnEndDrag(engine::PointerEventData& eventData) {
  if (!_slotDragDropEnable) return;
  // The axis is not cleared afterwards, so DragAxis() still tells the last drag's direction until
  // a new one begins. It is None if the drag never settled on one.
  if (auto end = _onEndDrag) end(eventData, _dragAxis);
}

// --- UIPanel_CharacterListBase ----------------------------------------------------------

void UIPanel_CharacterListBase::RebuildOwnCharacterInfos() {
  // The list is static and shared by every panel of this base. It is cleared before the
  // DataManager test, so it is empty, not stale, when there is no manager.
  ownCharacterInfos.clear();
  DataManager* data = DataManager::inst();
  if (!data) return;
  for (const auto& entry : data->HaveCharacterDatas()) {
    if (!entry.value) continue;
    const auto row = HeroBasicRow(entry.value->TableIndex());
    if (row && row->CHARACTER_VIEW_TYPE == eCharacterViewType::VIEW)
      ownCharacterInfos.push_back({entry.value->TableIndex(), entry.value->Uid()});
  }
}

void UIPanel_CharacterListBase::Awake() {
  UIPanel_Active::Awake();
  RebuildOwnCharacterInfos();
}

VORN_OPEN_SHAPE(UIPanel_CharacterListBase, Args<>)
void UIPanel_CharacterListBase::Open(engine::AnyArgs args_) {
  UIPanel_Active::Open(std::move(args_));
  // A slot still held from before is marked as selected again; on a first opening the cast gives
  // null and nothing happens.
  if (auto* slot = dynamic_cast<UISlot_PlayerCharacter*>(curSelectCharacterSlot.Get())) slot->SetButtonSelect();
  // Rebuilt on each opening because the owned heroes may have changed since Awake, and before
  // InitCharacterList so that a derived panel builds its list from current entries.
  RebuildOwnCharacterInfos();
  InitCharacterList();
}

void UIPanel_CharacterListBase::SelectPlayerCharacterSlot(UISlot_CharacterBase* slot, int64_t /*characterIndex*/) {
  // The old icon goes off before the new one goes on, so picking the same slot again leaves its
  // icon on; the reverse order would hide it. A null slot only clears the selection.
  if (auto* prev = dynamic_cast<UISlot_PlayerCharacter*>(curSelectCharacterSlot.Get())) prev->SetDetailIcon(false);
  if (auto* next = dynamic_cast<UISlot_PlayerCharacter*>(slot)) next->SetDetailIcon(true);
  curSelectCharacterSlot = slot;
  if (UIEntry_CharacterList* list = entryCharacterList.Get()) list->RefreshCharacterList();
}

// --- Templates --------------------------------------------------------------------------

void UIEntry_CharacterList::LayOutHeader(UIEntry_CharacterList& list) {
  // The filter button and the count sit above the list's two ends, where
  // no card covers them.
  const auto above = [](engine::Component* widget, float x) {
    if (!widget) return;
    auto* rect = engine::EnsureRectTransform(widget->gameObject());
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->SetSizeDelta({100.0f, 40.0f});
    // With centred pivots, the list is 1300 wide and 120 high and reaches 650 to each side and 60
    // up. A 100 by 40 widget at x 600, y 90 then covers 550 to 650 across and 70 to 110 up: flush
    // with the list's end and 10 above it.
    rect->SetAnchoredPosition({x, 90.0f});
  };
  above(list._btnFilter.Get(), 600.0f);
  above(list._txtCharacterListSize.Get(), -600.0f);
}

void RegisterCharacterListEntryTemplates() {
  // The default template places the header as its build step, so Awake does not have to set these
  // positions.
  engine::Templates::RegisterDefault<UIEntry_CharacterList>(
      {}, [](engine::TemplateContext&, UIEntry_CharacterList& list) { UIEntry_CharacterList::LayOutHeader(list); });
}

}  // namespace VORN
