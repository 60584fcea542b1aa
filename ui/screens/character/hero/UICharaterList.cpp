/*
 * Drives two scrolling hero lists, one horizontal and one vertical, and builds the templates they
 * and the filter popup come from. Setup stores the kind, the click action and the option flags
 * first, then a filtering step asks the row builders for heroes and hands the finished rows to the
 * scroll base. Every row carries the same selection and kind holders, so the cells and the list
 * share one state. A tap on a cell returns to the list, which tests and stores the selection
 * before the owner's action runs. The filter popup answers with an option, and that triggers a new
 * filling. The horizontal list also decides at the start of a drag whether it scrolls or carries a
 * hero out.
 */
#include "ui/screens/character/hero/UICharaterList.h"
#include "ui/screens/character/hero/UISlot_PlayerCharacter.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/AssetCatalogue.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Templates.h"
#include "framework/MyDebug.h"
#include "framework/UIToggle.h"
#include "shell/Extensions.h"
#include "state/DataManager.h"
#include "state/cCharacterData.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPartsGrid.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/character/hero/UIEntry_CharacterList_New.h"
#include "ui/screens/character/hero/UIPopup_CharacterListFilter.h"
#include "ui/framework/UITabSet.h"

namespace VORN {

namespace hero_list_types {
VORN_REGISTER_TYPE(UICharaterList)
VORN_REGISTER_TYPE(UICharaterList_Vertical)
VORN_REGISTER_TYPE(UIEntry_CharacterList_New)
}  // namespace hero_list_types

using TYPE = UISlot_CharacterItem::TYPE;

namespace {

// A hero built just for display has uid 0, so it counts as not owned, and so does a null pointer.
bool IsOwned(const HeroListModel::Hero& hero) { return hero && hero->Uid() != 0; }

void SetLabel(const engine::Ref<Arvelin::UITextTMP>& label, const std::string& text) {
  if (label) label->SetText(text);
}

void ShowButton(const engine::Ref<Arvelin::UIButton>& button, bool shown) {
  if (button) button->gameObject()->SetActive(shown);
}

}  // namespace

// The popup receives the list's shared option itself, not a copy, so whatever is written through
// that pointer is seen by the list even before `apply` runs.
void OpenFilterPopup(const std::shared_ptr<cFilterOption>& option,
                     std::function<void(std::shared_ptr<cFilterOption>)> apply) {
  auto args = std::make_shared<UIPopup_CharacterListFilter::cCharacterListFilterPopupSetupArgs>();
  args->filterOption = option;
  args->filterFunc = std::move(apply);
  UIManager::OpenWindow<UIPopup_CharacterListFilter>(engine::AnyList{engine::Any(args)});
}

// --- HeroListModel --------------------------------------------------------------

bool HeroListModel::SetSelectedChar(Hero hero, std::initializer_list<TYPE> refusing) {
  const TYPE kind = Type->Value();
  // Outside the refusing kinds a null hero is stored as well and the result is true, so true means
  // "accepted", not "something is selected".
  if (!IsOwned(hero) && std::find(refusing.begin(), refusing.end(), kind) != refusing.end()) {
    _selectedCharData->SetValue(nullptr);
    return false;
  }
  _selectedCharData->SetValue(std::move(hero));
  return true;
}

// 0 covers two cases: nothing is selected, or the selected hero is not owned. Test
// SelectedCharData() to tell them apart.
uint64_t HeroListModel::SelectedCharUID() const {
  const auto& hero = SelectedCharData();
  return hero ? hero->Uid() : 0;
}

int64_t HeroListModel::SelectedCharIndex() const {
  const auto& hero = SelectedCharData();
  return hero ? hero->TableIndex() : 0;
}

// The selection and kind go in as shared holders, not as values, so a later change reaches the
// cells without new rows. The hero must stay the first entry: GetCharSlotIdx and the scroll
// callbacks of both lists read it from position 0.
std::vector<UILoopScrollRect::Row> HeroListModel::Rows(const std::vector<Hero>& heroes, const OnClick& click,
                                                       const engine::Any* extra) const {
  std::vector<UILoopScrollRect::Row> rows;
  rows.reserve(heroes.size());
  for (const auto& hero : heroes) {
    UILoopScrollRect::Row row{engine::Any(hero), engine::Any(_selectedCharData), engine::Any(click), engine::Any(Type)};
    if (extra) row.push_back(*extra);
    rows.push_back(std::move(row));
  }
  return rows;
}

// Searches the row data and not the cells, so it also finds a hero that is scrolled out of view.
// Rows that are empty or whose first entry is not a hero are passed over; -1 means no match.
int HeroListModel::GetCharSlotIdx(UILoopScrollRect& list, int64_t tableIndex) {
  const auto& rows = list.ItemSetupArgList();
  for (size_t i = 0; i < rows.size(); ++i) {
    Hero hero;
    if (!rows[i].empty() && rows[i][0].TryGet(hero) && hero && hero->TableIndex() == tableIndex)
      return static_cast<int>(i);
  }
  return -1;
}

// Looks through the view's cells alone, so a hero can have a row index from GetCharSlotIdx and
// still give null here. Callers have to expect null for a hero outside the view.
UISlot_CharacterIcon* HeroListModel::GetViewItem(UILoopScrollRect& list, int64_t tableIndex) {
  for (const auto& slot : list.ViewItemList()) {
    auto* cell = dynamic_cast<UISlot_CharacterIcon*>(slot.Get());
    if (cell && cell->CharData() && cell->CharData()->TableIndex() == tableIndex) return cell;
  }
  return nullptr;
}

// --- UIEntry_CharacterList_New ----------------------------------------------------

void UIEntry_CharacterList_New::DeclareFields(engine::WidgetFields<UIEntry_CharacterList_New>& f) {
  f.Field("_btnFilter", &UIEntry_CharacterList_New::_btnFilter);
  f.Field("_txtCharacterListSize", &UIEntry_CharacterList_New::_txtCharacterListSize);
  LoopListField(f, "_scrollRect", &UIEntry_CharacterList_New::_scrollRect, {"UISlot_CharacterItem"});
}

// --- UICharaterList ---------------------------------------------------------------

void UICharaterList::DeclareFields(engine::WidgetFields<UICharaterList>& f) {
  f.Field("_btnFilter", &UICharaterList::_btnFilter);
  f.Field("_txtCharacterListSize", &UICharaterList::_txtCharacterListSize);
}

void UICharaterList::Awake() {
  UILoopHorizontalScrollRect::Awake();
  // The count only shows: it lies over the filter button.
  if (_txtCharacterListSize) _txtCharacterListSize->SetRaycastTarget(false);
  // The callbacks hold a reference that they test when they run, instead of a bare `this`, because
  // they can be called after the list is gone.
  engine::Ref<UICharaterList> self(this);
  if (_btnFilter)
    _btnFilter->onClick().AddListener([self] {
      if (self) self->OpenFilter();
    });
  // Drops the first notification after subscribing; later ones reach OnTypeChanged. The flag sits
  // behind a shared pointer because the lambda's call is const and copies of the lambda must share
  // one flag.
  auto first = std::make_shared<bool>(true);
  typeWatch_ = model_.Type->Subscribe([self, first](const TYPE& type) {
    if (std::exchange(*first, false)) return;
    if (UICharaterList* l = self.Get()) l->OnTypeChanged(type);
  });
}

// The rows share the kind holder, so it can outlive this list. The watch is therefore ended here,
// before the base tears itself down.
void UICharaterList::OnDestroy() {
  typeWatch_.Dispose();
  UILoopHorizontalScrollRect::OnDestroy();
}

// Arguments are read by position, with `index` carried from one read to the next, so the order of
// these reads is the contract with the callers. Each one has a default: Normal, no actions, no own
// tab.
void UICharaterList::Setup(const engine::AnyArgs& args_) {
  int index = 0;
  const TYPE kind = Extensions::ParseParameter<TYPE>(args_, index, TYPE::Normal);
  OnClick onClick = Extensions::ParseParameter<OnClick>(args_, index, {});
  OnPointer onDrag = Extensions::ParseParameter<OnPointer>(args_, index, {});
  OnPointer onEndDrag = Extensions::ParseParameter<OnPointer>(args_, index, {});
  const bool isUseOwn = Extensions::ParseParameter<bool>(args_, index, false);
  if (DataManager* dm = DataManager::inst()) SetLabel(_txtCharacterListSize, CharacterListCountLabel(*dm));
  // The kind and the ownership flag below have to be in place before Filtering, which passes both
  // to the row builder.
  model_.Type->SetValue(kind);
  model_._onClick = std::move(onClick);
  _onDrag = std::move(onDrag);
  _onEndDrag = std::move(onEndDrag);
  model_._filterOption->useOwnCharacterTab = isUseOwn;
  Filtering();
}

// Rebuilds all rows from the current kind and option. Without client state it returns early and
// the earlier rows stay.
void UICharaterList::Filtering() {
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  const TYPE kind = model_.Type->Value();
  ShowButton(_btnFilter, kind != TYPE::ScoutCharacter);
  const auto heroes = HorizontalHeroRows(kind, *model_._filterOption, *dm);
  engine::Ref<UICharaterList> self(this);
  // Cells get this wrapper rather than the owner's action, so that each tap first passes the
  // ownership test and updates the selection.
  OnClick click = [self](Hero hero) {
    if (UICharaterList* l = self.Get()) l->OnClick_Selected(std::move(hero));
  };
  InitItemSetupArguments(model_.Rows(heroes, click, nullptr), 0);
}

// A null option keeps the present one and just refills. A given option replaces the pointer, so
// anyone still holding the former option no longer affects this list.
void UICharaterList::Filtering(std::shared_ptr<cFilterOption> option) {
  if (option) model_._filterOption = std::move(option);
  Filtering();
}

bool UICharaterList::SetSelectedChar(Hero hero) {
  return model_.SetSelectedChar(std::move(hero), {TYPE::Have, TYPE::HaveSelect});
}

// The selection is stored before the owner's action runs, so the action can already read it from
// the list. The action is called through a local copy because it may set up this list again, which
// would replace the stored function while it is still running.
void UICharaterList::OnClick_Selected(Hero hero) {
  if (SetSelectedChar(hero) && model_._onClick) {
    auto click = model_._onClick;
    click(std::move(hero));
  }
}

// Have and HaveSelect are the same two kinds in which SetSelectedChar refuses a hero that is not
// owned. Keep the two in step: OnBeginDrag relies on it and ignores the result of the selection.
bool UICharaterList::IsUseDragChar(const Hero& hero) const {
  const TYPE kind = model_.Type->Value();
  return IsOwned(hero) || (kind != TYPE::Have && kind != TYPE::HaveSelect);
}

UISlot_CharacterItem* UICharaterList::CellOf(uint64_t uid) const {
  // All heroes that are not owned share uid 0, so a search for it would return an arbitrary one of
  // them.
  if (uid == 0) return nullptr;
  for (const auto& slot : ViewItemList()) {
    auto* cell = dynamic_cast<UISlot_CharacterItem*>(slot.Get());
    if (cell && cell->Uid() == uid) return cell;
  }
  return nullptr;
}

void UICharaterList::OpenFilter() {
  engine::Ref<UICharaterList> self(this);
  OpenFilterPopup(model_._filterOption, [self](std::shared_ptr<cFilterOption> chosen) {
    if (UICharaterList* l = self.Get()) l->Filtering(std::move(chosen));
  });
}

// On a change to Equip with no owned hero selected, scrolls to the first row and selects it. An
// empty list or an owned selection leaves everything as it is.
void UICharaterList::OnTypeChanged(TYPE type) {
  if (type != TYPE::Equip || IsOwned(SelectedCharData()) || totalCount < 1) return;
  engine::Ref<UICharaterList> self(this);
  // The first hero is read inside the callback, not before the scroll, because the rows may have
  // been refilled by then. Going through OnClick_Selected makes the owner's action run as for a
  // tap.
  ScrollToCell(0, viewStartIndex < 1 ? 0.1f : 0.2f, [self] {
    UICharaterList* l = self.Get();
    if (!l || l->ItemSetupArgList().empty()) return;
    Hero first;
    if (!l->ItemSetupArgList()[0].empty()) l->ItemSetupArgList()[0][0].TryGet(first);
    l->OnClick_Selected(first);
  });
}

void UICharaterList::OnBeginDrag(engine::PointerEventData& eventData) {
  if (eventData.button != engine::InputButton::Left) return;
  if (!IsActive() || IsWaitingForItems()) return;
  // Reset at the start because OnEndDrag clears the flag just when an end action is set.
  _isDragDrop = false;
  if (_onDrag) {
    engine::GameObject* pressed = eventData.pointerPressRaycast.gameObject.Get();
    if (!pressed) pressed = eventData.pointerPress.Get();
    auto* cell = pressed ? pressed->GetComponentInParent<UISlot_CharacterIcon>() : nullptr;
    const Hero hero = cell ? cell->CharData() : nullptr;
    if (cell && IsUseDragChar(hero)) {
      const float dx = std::fabs(eventData.delta.x), dy = std::fabs(eventData.delta.y);
      // A pull across the scroll axis takes the hero out, one along it scrolls. In a horizontal
      // list a delta of (3, 8) gives 3 < 8 and drags the hero; (8, 3) scrolls, and so does a tie
      // such as (5, 5).
      const bool across = horizontal() ? dx < dy : vertical() ? dx > dy : false;
      if (across) {
        SetSelectedChar(hero);
        _isDragDrop = true;
      }
    }
  }
  UILoopHorizontalScrollRect::OnBeginDrag(eventData);
}

void UICharaterList::OnDrag(engine::PointerEventData& eventData) {
  if (eventData.button != engine::InputButton::Left) return;
  // Without a drag action the base handles the whole drag, and the tutorial and waiting checks
  // below do not apply.
  if (!_onDrag) {
    UILoopHorizontalScrollRect::OnDrag(eventData);
    return;
  }
  if (IgnoreDrag() || IsWaitingForItems() || UIManager::IsOpenedTutorialUI() || !IsActive()) return;
  // The choice made in OnBeginDrag holds for the whole gesture: the owner gets each move of a hero
  // drag, and the list does not scroll meanwhile.
  if (_isDragDrop) {
    auto drag = _onDrag;
    drag(eventData);
    return;
  }
  engine::Vector2 local;
  if (!engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), eventData.position,
                                                                        eventData.pressEventCamera(), local))
    return;
  UILoopHorizontalScrollRect::OnDrag(local);
}

void UICharaterList::OnEndDrag(engine::PointerEventData& eventData) {
  if (eventData.button != engine::InputButton::Left) return;
  if (_onEndDrag && _isDragDrop) {
    auto end = _onEndDrag;
    end(eventData);
    // Cleared after the end action, so that isDragDrop() still answers true while the action runs.
    _isDragDrop = false;
    return;
  }
  UILoopHorizontalScrollRect::OnEndDrag(eventData);
}

// --- UICharaterList_Vertical ----------------------------------------------------------

namespace {

// One source for all vertical lists. As a function-local static it is constructed on first use, so
// it can be set from any point of start-up. An empty function stands for "no source".
UICharaterList_Vertical::LimitListSource& TeamLimitList() {
  static UICharaterList_Vertical::LimitListSource source;
  return source;
}

UICharaterList_Vertical::FreeSetSlotSource& FreeSetSlot() {
  static UICharaterList_Vertical::FreeSetSlotSource source;
  return source;
}

}  // namespace

void UICharaterList_Vertical::SetTeamLimitList(LimitListSource source) { TeamLimitList() = std::move(source); }
void UICharaterList_Vertical::SetFreeSetSlot(FreeSetSlotSource source) { FreeSetSlot() = std::move(source); }

void UICharaterList_Vertical::DeclareFields(engine::WidgetFields<UICharaterList_Vertical>& f) {
  f.Field("_btnFilter", &UICharaterList_Vertical::_btnFilter);
  f.Field("_txtCharacterListSize", &UICharaterList_Vertical::_txtCharacterListSize);
}

void UICharaterList_Vertical::Awake() {
  UILoopVerticalScrollRect::Awake();
  // The count only shows: it lies over the filter button.
  if (_txtCharacterListSize) _txtCharacterListSize->SetRaycastTarget(false);
  engine::Ref<UICharaterList_Vertical> self(this);
  if (_btnFilter)
    _btnFilter->onClick().AddListener([self] {
      if (self) self->OpenFilter();
    });
  auto first = std::make_shared<bool>(true);
  typeWatch_ = model_.Type->Subscribe([self, first](const TYPE& type) {
    if (std::exchange(*first, false)) return;
    if (UICharaterList_Vertical* l = self.Get()) l->OnTypeChanged(type);
  });
}

void UICharaterList_Vertical::OnDestroy() {
  typeWatch_.Dispose();
  UILoopVerticalScrollRect::OnDestroy();
}

// The limit index comes before the sort flag in the arguments. Both option flags are written
// before Filtering, which passes the option to the row builder.
void UICharaterList_Vertical::Setup(const engine::AnyArgs& args_) {
  int index = 0;
  const TYPE kind = Extensions::ParseParameter<TYPE>(args_, index, TYPE::Normal);
  OnClick onClick = Extensions::ParseParameter<OnClick>(args_, index, {});
  const bool userOwnFilter = Extensions::ParseParameter<bool>(args_, index, false);
  const int64_t limitIndex = Extensions::ParseParameter<int64_t>(args_, index, 0);
  const bool useCharacterSort = Extensions::ParseParameter<bool>(args_, index, false);
  DataManager* dm = DataManager::inst();
  if (dm) SetLabel(_txtCharacterListSize, CharacterListCountLabel(*dm));
  model_.Type->SetValue(kind);
  model_._onClick = std::move(onClick);
  model_._filterOption->IsEquipCharacterSorting = useCharacterSort;
  model_._filterOption->useOwnCharacterTab = userOwnFilter;
  // Done before the rows are built, so that an order by battle power compares current values.
  if (dm) dm->RefreshHaveAllCharBattlePower();
  Filtering(limitIndex);
}

void UICharaterList_Vertical::SetupFreeSetCharacterList(const engine::AnyArgs& args_) {
  int index = 0;
  const TYPE kind = Extensions::ParseParameter<TYPE>(args_, index, TYPE::Normal);
  OnClick onClick = Extensions::ParseParameter<OnClick>(args_, index, {});
  const auto slot = Extensions::ParseParameter<eNetDeckContentType>(args_, index, eNetDeckContentType{});
  DataManager* dm = DataManager::inst();
  if (dm) SetLabel(_txtCharacterListSize, CharacterListCountLabel(*dm));
  model_.Type->SetValue(kind);
  model_._onClick = std::move(onClick);
  model_._filterOption->useOwnCharacterTab = false;
  model_._filterOption->IsEquipCharacterSorting = false;
  if (dm) dm->RefreshHaveAllCharBattlePower();
  // Just these two kinds refill the list here. With another kind the holder and the click action
  // change, but the earlier rows stay.
  if (kind == TYPE::GuildBattle) {
    GuildBattleCharacterFiltering(slot);
  } else if (kind == TYPE::Have) {
    Filtering(int64_t{0});
  }
}

void UICharaterList_Vertical::Filtering(int64_t mapCharLimitidx) {
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  // The team panel's own list once it exists (filling it here fills its);
  // without the panel every filling starts from a new empty list.
  std::shared_ptr<std::vector<int64_t>> shared;
  if (auto& source = TeamLimitList()) shared = source();
  limits_ = shared ? std::move(shared) : std::make_shared<std::vector<int64_t>>();
  // The group is loaded only into an empty list, so a shared list that already has heroes wins
  // over the index. An index of 0 loads nothing. Since `limits_` may be the team panel's own list,
  // this assignment can change what the panel sees.
  if (mapCharLimitidx > 0 && limits_->empty()) *limits_ = CharacterLimitIndexes(mapCharLimitidx);
  SetRows(VerticalHeroRows(model_.Type->Value(), *model_._filterOption, *dm, *limits_), engine::Any(*limits_));
}

void UICharaterList_Vertical::Filtering(std::shared_ptr<cFilterOption> option) {
  if (option) model_._filterOption = std::move(option);
  if (model_.Type->Value() == TYPE::GuildBattle && FreeSetSlot()) {
    // The test is on the optional, not on the slot, so a slot whose value is 0 still takes the
    // guild-battle path.
    if (const auto slot = FreeSetSlot()()) {
      GuildBattleCharacterFiltering(*slot);
      return;
    }
  }
  // Index 0 loads no limit group, so after a filter change the limit heroes are those of the
  // shared list, or none without it.
  Filtering(int64_t{0});
}

void UICharaterList_Vertical::GuildBattleCharacterFiltering(eNetDeckContentType slot) {
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  // The extra entry of these rows is the deck slot, where the other filling puts the limit heroes.
  // Code that reads the fifth entry has to know the kind first.
  SetRows(GuildBattleHeroRows(*model_._filterOption, *dm, static_cast<int32_t>(slot)), engine::Any(slot));
}

void UICharaterList_Vertical::SetRows(const std::vector<Hero>& heroes, engine::Any extra) {
  engine::Ref<UICharaterList_Vertical> self(this);
  OnClick click = [self](Hero hero) {
    if (UICharaterList_Vertical* l = self.Get()) l->OnClick_Selected(std::move(hero));
  };
  // Passing the address of the local `extra` is enough: Rows puts its value into each row before
  // it returns and keeps no pointer.
  InitItemSetupArguments(model_.Rows(heroes, click, &extra), 0);
}

bool UICharaterList_Vertical::SetSelectedChar(Hero hero) {
  // Refuses in two more kinds than the horizontal list, Daily and GuildBattle.
  return model_.SetSelectedChar(std::move(hero), {TYPE::Daily, TYPE::Have, TYPE::HaveSelect, TYPE::GuildBattle});
}

void UICharaterList_Vertical::OnClick_Selected(Hero hero) {
  if (SetSelectedChar(hero) && model_._onClick) {
    auto click = model_._onClick;
    click(std::move(hero));
  }
}

void UICharaterList_Vertical::OpenFilter() {
  engine::Ref<UICharaterList_Vertical> self(this);
  OpenFilterPopup(model_._filterOption, [self](std::shared_ptr<cFilterOption> chosen) {
    if (UICharaterList_Vertical* l = self.Get()) l->Filtering(std::move(chosen));
  });
}

// Differs from the horizontal list: with nothing selected it does nothing. It moves to the first
// row just when the selected hero is not owned.
void UICharaterList_Vertical::OnTypeChanged(TYPE type) {
  const Hero& selected = SelectedCharData();
  if (type != TYPE::Equip || !selected || IsOwned(selected)) return;
  float seconds = 0.0f;
  // A view start of 3 scrolls for 0.2 seconds; a start of 0 with 5 rows takes 0.1; a start of 0
  // with no rows returns without scrolling.
  if (viewStartIndex >= 1) {
    seconds = 0.2f;
  } else if (totalCount >= 1) {
    seconds = 0.1f;
  } else {
    return;
  }
  engine::Ref<UICharaterList_Vertical> self(this);
  ScrollToCell(0, seconds, [self] {
    UICharaterList_Vertical* l = self.Get();
    if (!l || l->ItemSetupArgList().empty()) return;
    Hero first;
    if (!l->ItemSetupArgList()[0].empty()) l->ItemSetupArgList()[0][0].TryGet(first);
    l->OnClick_Selected(first);
  });
}

// --- Templates ---------------------------------------------------------------------

namespace {

template <class TList>
TList* BuildList(engine::TemplateContext& t, const std::string& path, bool vertical) {
  // Built inactive so that the list wakes with its own fields bound.
  engine::GameObject& go = *t.Child(path);
  const bool wasActive = go.activeSelf();
  go.SetActive(false);
  const int visible = t.Value("visibleCells", 5);
  const float cell = t.Value("cellSize", 120.0f);
  // With the defaults 5 and 120 this is 600, so a vertical list measures 120 by 600 and a
  // horizontal one 600 by 120.
  const float along = cell * static_cast<float>(visible);
  LoopListTemplate shape;
  shape.cell = t.Value("cell", "UISlot_CharacterItem");
  shape.size = vertical ? engine::Vector2(cell, along) : engine::Vector2(along, cell);
  TList* list = BuildLoopList<TList>(t, path, shape);
  // The list takes the pointer over its whole area.
  if (!go.GetComponent<engine::Image>()) go.AddComponent<engine::Image>();
  // A second context rooted at the list itself, so that its fields are bound under the list and
  // not under the window.
  engine::TemplateContext sub(std::string(TList::StaticType().name), go);
  engine::WidgetFields<TList> fields;
  TList::DeclareFields(fields);
  fields.Bind(sub, *list);
  // The filter button and the count sit above the view, side by side.
  const auto place = [](engine::Component* c, float x) {
    auto* rt = c ? c->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
    if (!rt) return;
    // Anchored to the parent's top edge with the pivot at the bottom, so the control stands above
    // it; x 0 is flush left and x 1 flush right. On a parent 600 wide they span 0 to 80 and 520 to
    // 600. At 120 wide they span 0 to 80 and 40 to 120 and overlap, so Awake stops the count from
    // taking taps.
    rt->SetAnchors({x, 1}, {x, 1});
    rt->SetPivot({x, 0});
    rt->SetSizeDelta({80, 40});
    rt->SetAnchoredPosition({0, 0});
  };
  place(list->_btnFilter.Get(), 0.0f);
  place(list->_txtCharacterListSize.Get(), 1.0f);
  // The list can wake here. Awake adds the click listener only if the filter button is already
  // bound, so the binding above must stay ahead of this line.
  go.SetActive(wasActive);
  return list;
}

// A cell of `size` along both axes, the fields of its base (TFields) bound.
template <class TCell, class TFields>
void RegisterCell() {
  engine::Templates::RegisterDefault<TCell>(
      [](engine::TemplateContext& t) {
        const float size = t.Value("cellSize", 120.0f);
        engine::EnsureRectTransform(&t.root())->SetSizeDelta({size, size});
        auto* le = t.root().AddComponent<engine::LayoutElement>();
        // The preferred size repeats the rect size, so a layout group that goes by preferred sizes
        // keeps the cell square.
        le->preferredWidth = le->preferredHeight = size;
      },
      [](engine::TemplateContext& t, TCell& cell) {
        engine::WidgetFields<TFields> fields;
        TFields::DeclareFields(fields);
        fields.Bind(t, cell);
      });
}

}  // namespace

// The primary template has no definition, so a list type needs its own specialisation like these
// two before it can be built by path.
template <>
UICharaterList* BuildHeroListAt<UICharaterList>(engine::TemplateContext& t, const std::string& path) {
  return BuildList<UICharaterList>(t, path, false);
}

template <>
UICharaterList_Vertical* BuildHeroListAt<UICharaterList_Vertical>(engine::TemplateContext& t, const std::string& path) {
  return BuildList<UICharaterList_Vertical>(t, path, true);
}

namespace {

// The popup's controls one under another (the two ownership toggles side by
// side in their group), so that each takes its own taps.
void StackChildren(engine::Transform* parent, bool across) {
  for (int i = 0; i < parent->childCount(); ++i) {
    engine::Transform* child = parent->GetChild(i);
    auto* rt = child->gameObject()->GetComponent<engine::RectTransform>();
    if (!rt) continue;
    // The steps leave gaps around the 140 by 40 size: children across stand at 0, 150, 300, which
    // leaves 10 between them; children in a column stand at 330, 285, 240, which leaves 5.
    rt->SetSizeDelta({140, 40});
    rt->SetAnchoredPosition(across ? engine::Vector2(150.0f * static_cast<float>(i), 0)
                                   : engine::Vector2(0, 330.0f - 45.0f * static_cast<float>(i)));
    // A toggle's check mark stays within its toggle.
    if (child->gameObject()->GetComponent<Arvelin::UIToggle>())
      for (int k = 0; k < child->childCount(); ++k)
        if (auto* part = child->GetChild(k)->gameObject()->GetComponent<engine::RectTransform>()) part->StretchToParent();
  }
}

}  // namespace

void RegisterHeroListTemplates() {
  RegisterCell<UISlot_CharacterItem, UISlot_CharacterItem>();
  RegisterPlayerCharacterSlotTemplates();
  engine::Templates::RegisterDefault<UIEntry_CharacterList_New>();
  RegisterWindowTemplate<UIPopup_CharacterListFilter>([](engine::TemplateContext& t, UIPopup_CharacterListFilter& p) {
    // The list sorts by one order, or by none when every one is off.
    BuildTabSet(*t.Child("_sortOrders"),
                {p._tglLevelAscending.Get(), p._tglLevelDescending.Get(), p._tglBattlePowerAscending.Get(),
                 p._tglBattlePowerDescending.Get()},
                std::nullopt, true);
    // Stacking comes first because it moves every direct child; the placements below then override
    // it for the controls they name. In the other order the column would undo them.
    StackChildren(t.root().transform(), false);
    if (p._tfAreaOwnCharacter) StackChildren(p._tfAreaOwnCharacter->transform(), true);
    // A row for each choice under the ownership pair, the answers at the foot: one column ran off the screen.
    CloseInCorner(p._btnClose.Get());
    // The offset of -75 is half the step of 150 between the two toggles, so the pair at 0 and 150
    // inside the group ends up at -75 and 75.
    if (p._tfAreaOwnCharacter) PlaceInParent(p._tfAreaOwnCharacter->transform(), {-75.0f, 220.0f}, {140, 40});
    const engine::Vector2 cell{140, 40};
    PlaceRowAt({p._tglClassificationNormal.Get(), p._tglClassificationRecurit.Get(), p._tglClassificationCollect.Get(),
                p._tglClassificationNone.Get()},
               140.0f, cell, 150.0f);
    PlaceRowAt({p._tglJobFighter.Get(), p._tglJobWizard.Get(), p._tglJobScout.Get(), p._tglJobMusketeer.Get(),
                p._tglJobWarlock.Get()},
               60.0f, cell, 150.0f);
    PlaceRowAt({p._tglLevelAscending.Get(), p._tglLevelDescending.Get(), p._tglBattlePowerAscending.Get(),
                p._tglBattlePowerDescending.Get()},
               -40.0f, cell, 150.0f);
    AnswersAtFoot({p._btnReset.Get(), p._btnApply.Get()});
  });
}

}  // namespace VORN
