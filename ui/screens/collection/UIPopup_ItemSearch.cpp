/*
 * Runs the item search from typed text to remembered choice. Open settles the search kind, the
 * history key, the select callback and the candidate list, and only then calls ResetView, because
 * the later steps read all four. A text change goes to Search, which matches the candidates or
 * falls back to ResetView for the history; both end in ShowItems. A picked cell runs the callback,
 * which informs the opener and then lets Remember write the history to PlayerPrefs.
 */
#include "ui/screens/collection/UIPopup_ItemSearch.h"

#include <utility>

#include "engine/OpenShape.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Templates.h"
#include "runtime/DateTime.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cSystemValueTable.h"
#include "ui/framework/UIItemIcon.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIOtherSlots.h"
#include "ui/framework/UIPartsGrid.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/dungeon/DungeonTemplates.h"

namespace VORN {

namespace item_search_types {
VORN_REGISTER_TYPE(UIPopup_ItemSearch)
}  // namespace item_search_types

namespace {

// The check GetValidItemIdx hands to ParseHistory: an index counts as an item only if it has a row
// in the basic table.
bool IsItem(int64_t itemIdx) { return detail::Row(TableManager::itemBasicTable(), itemIdx) != nullptr; }

}  // namespace

void UIPopup_ItemSearch::DeclareFields(engine::WidgetFields<UIPopup_ItemSearch>& f) {
  using P = UIPopup_ItemSearch;
  f.Field("_btnClose", &P::_btnClose);
  f.Field("_btnReflash", &P::_btnReflash);
  f.Field("_txtNotice", &P::_txtNotice);
  f.Field("_itemSearchField", &P::_itemSearchField);
  LoopListField(f, "_items", &P::_items, {"UISlot_ItemInfo", {600.0f, 480.0f}});
}

void UIPopup_ItemSearch::Awake() {
  Arvelin::UIPopup::Awake();
  engine::Ref<UIPopup_ItemSearch> self(this);
  if (_itemSearchField)
    _itemSearchField->onValueChanged().AddListener([self](const std::string& text) {
      if (self) self->Search(text);
    });
  if (_btnClose)
    _btnClose->onClick().AddListener([self] {
      if (self) self->Back(std::nullopt);
    });
  if (_btnReflash)
    _btnReflash->onClick().AddListener([self] {
      if (self) self->ResetView();
    });
}

VORN_OPEN_SHAPE(UIPopup_ItemSearch, Opt<Either<eSearchPopupType, int32_t>>, Opt<std::function<void(int64_t)>>)
void UIPopup_ItemSearch::Open(engine::AnyArgs args_) {
  Arvelin::UIPopup::Open(args_);
  // An open item tooltip is closed through the queue, and only if it is showing.
  if (auto* tooltip = UIManager::GetWindow(std::string_view("UIPopup_ItemTooltip_New")); tooltip && tooltip->IsShow())
    UIManager::CloseWindowQueued(false,
                                 UIManager::ResolveWindowType("UIPopup_ItemTooltip_New", Arvelin::UIPopup::StaticType()));
  _searchPopupType = eSearchPopupType::COLLECTION;
  std::function<void(int64_t)> opener;
  if (args_ && !args_->empty()) {
    // The kind may come as the enum or as a plain int32; the integer is tried only when the enum
    // read fails. Without arguments it stays COLLECTION.
    int32_t raw = 0;
    if (!(*args_)[0].TryGet(_searchPopupType) && (*args_)[0].TryGet(raw)) _searchPopupType = static_cast<eSearchPopupType>(raw);
    if (args_->size() > 1) (*args_)[1].TryGet(opener);
  }
  _prefsKey = item_search::HistoryKey(_searchPopupType);
  engine::Ref<UIPopup_ItemSearch> self(this);
  // The opener's action runs first and the choice is remembered after it. A null action is
  // skipped, yet the choice still enters the history.
  _onSelectItemFunc = [self, opener = std::move(opener)](int64_t itemIdx) {
    if (opener) opener(itemIdx);
    if (self) self->Remember(itemIdx);
  };
  _candidates = item_search::Candidates(_searchPopupType);
  ResetView();
}

bool UIPopup_ItemSearch::IsRemainPeriodTime(int64_t itemIdx) {
  return item_search::IsRemainPeriodTime(itemIdx, runtime::DateTime::UtcNow());
}

std::vector<int64_t> UIPopup_ItemSearch::GetValidItemIdx() const {
  return item_search::ParseHistory(engine::PlayerPrefs::GetString(_prefsKey), IsItem);
}

void UIPopup_ItemSearch::ResetView() {
  // Clearing with notification would fire onValueChanged, and Search would call ResetView again
  // for the empty text.
  if (_itemSearchField) _itemSearchField->SetTextWithoutNotify("");
  // The notice depends on the key's existence, not on the number of items: it appears until the
  // first choice of this kind is saved.
  if (!engine::PlayerPrefs::HasKey(_prefsKey)) {
    if (_txtNotice) _txtNotice->SetText(TableManager::GetLocalizeString("UI_POPUP_ITEM_COLLECTION_NONE_SEARCH_TEXT"));
    ShowItems({});
    return;
  }
  if (_txtNotice) _txtNotice->SetText("");
  std::vector<int64_t> items;
  // Stored entries are filtered twice, by the item table and by their period, so an expired item
  // drops out of the view while the stored text stays untouched.
  for (int64_t idx : GetValidItemIdx())
    if (IsRemainPeriodTime(idx)) items.push_back(idx);
  ShowItems(std::move(items));
}

void UIPopup_ItemSearch::Search(const std::string& text) {
  if (text.empty()) {
    ResetView();
    return;
  }
  // Works on the candidates read at Open; only the current time is fresh, so periods are judged at
  // each keystroke.
  std::vector<int64_t> found = item_search::Match(_candidates, text, runtime::DateTime::UtcNow());
  if (!found.empty()) {
    if (_txtNotice) _txtNotice->SetText("");
    ShowItems(std::move(found));
    return;
  }
  const char* none = _searchPopupType == eSearchPopupType::AUCTION ? "UI_AUCTION_NOT_SEARCH_ITEM"
                                                                   : "UI_COLLECTION_NOT_SEARCH_ITEM";
  if (_txtNotice) _txtNotice->SetText(TableManager::GetLocalizeString(none));
  ShowItems({});
}

// Keeps the indexes in _shown even without a list widget. Old cells are cleared before new rows go
// in, and an empty result ends with the list's own Clear. The rows carry _onSelectItemFunc as it
// is now, so it must be set before the first call.
void UIPopup_ItemSearch::ShowItems(std::vector<int64_t> items) {
  _shown = std::move(items);
  if (!_items) return;
  _items->ClearCells();
  if (_shown.empty()) {
    _items->Clear();
    return;
  }
  std::vector<UILoopScrollRect::Row> rows;
  rows.reserve(_shown.size());
  for (int64_t idx : _shown)
    rows.push_back(UILoopScrollRect::Row{engine::Any(idx), engine::Any(int32_t{1}), engine::Any(_onSelectItemFunc)});
  _items->InitItemSetupArguments(rows);
}

// The first choice is saved as a bare number. Later ones rebuild the text from the entries that
// are still valid, so this is where stale ones leave the storage.
void UIPopup_ItemSearch::Remember(int64_t itemIdx) const {
  if (!engine::PlayerPrefs::HasKey(_prefsKey)) {
    engine::PlayerPrefs::SetString(_prefsKey, std::to_string(itemIdx));
    return;
  }
  std::vector<int64_t> kept;
  for (int64_t idx : GetValidItemIdx())
    if (IsRemainPeriodTime(idx)) kept.push_back(idx);
  const auto* values = TableManager::systemValueTable();
  // The history shares its limit with the craft bookmarks, so changing that system value affects
  // both. It is 0 when the table is not there.
  const int32_t limit = values ? values->TryGetInt32("CRAFT_BOOKMARK_RECIPE_LIMIT", 0) : 0;
  engine::PlayerPrefs::SetString(_prefsKey, item_search::RebuildHistory(kept, itemIdx, limit));
}

void RegisterItemSearchTemplates() {
  // A found item: its icon, its name, the whole cell its button.
  engine::Templates::RegisterDefault<UISlot_ItemInfo>(
      [](engine::TemplateContext& t) { SizeCell(t, 600.0f, 110.0f); },
      [](engine::TemplateContext& t, UISlot_ItemInfo& cell) {
        cell._itemIcon = t.Widget<UIItemIcon>("_itemIcon");
        Place(cell._itemIcon.Get(), -240.0f, 0.0f, 100.0f, 100.0f);
        Place(cell._txtItemName.Get(), 60.0f, 0.0f, 440.0f, 60.0f);
        if (cell._btnSelect) {
          if (auto* rt = engine::EnsureRectTransform(cell._btnSelect->gameObject())) rt->StretchToParent();
          // As last sibling the button lies over the icon and the name, so a click on either
          // reaches it.
          cell._btnSelect->transform()->SetAsLastSibling();
        }
      });
  RegisterWindowTemplate<UIPopup_ItemSearch>(
      [](engine::TemplateContext&, UIPopup_ItemSearch& w) { LayOutPartsOnGrid(w.transform()); });
}

}  // namespace VORN
