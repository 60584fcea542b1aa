/*
 * Runs the inventory part of the hero screen: an item list next to a command bar, a quick-slot
 * strip or a bar for breaking items up, depending on the mode. SetUI is the one place that
 * switches modes; it drops the selection, sets the list up again and shows the matching parts.
 * Taps in the list come back through OnSelectItem, which treats them by mode. The selection lives
 * both in _selectedItems and in each item's IsSelected flag, so the two must change together, and
 * RefreshMarks then passes the result to the list. Events subscribed in Awake drive the same
 * methods from outside until OnDestroy.
 */
#include "ui/screens/character/equip/UIEntry_CharacterInven.h"

#include <algorithm>
#include <utility>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Templates.h"
#include "shell/EventManager.h"
#include "shell/Extensions.h"
#include "state/DataManager.h"
#include "state/cCharacterData.h"
#include "state/cInventoryData.h"
#include "state/cItemData.h"
#include "tables/TableManager.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cSystemValueTable.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPartsGrid.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/character/hero/UIPanel_CharacterManage_New.h"
#include "ui/screens/items/ItemScreenArgs.h"
#include "ui/screens/items/inventory/InventoryGroups.h"
#include "ui/screens/items/inventory/UIEntry_InventoryQuickSlot.h"
#include "ui/screens/items/inventory/UIEntry_InventoryGroupList.h"
#include "ui/screens/items/tooltip/UIPopup_ItemTooltip_New.h"

namespace VORN {

VORN_REGISTER_TYPE(UIEntry_CharacterInven)

namespace characterinven {

template <class W>
void ShowIf(const engine::Ref<W>& widget, bool shown) {
  if (W* w = widget.Get()) shown ? w->Show() : w->Hide();
}

// Falls back to 0 when the table is absent, and the grade filter then selects nothing.
int32_t ExtractMaxCount() {
  const auto* values = TableManager::systemValueTable();
  return values ? values->TryGetInt32("EXTRACT_MAX_COUNT", 0) : 0;
}

}  // namespace characterinven

using characterinven::ShowIf;

// The handlers hold a Ref to this widget and test it before use, since an event or button callback
// may arrive when the widget is gone. The subscriptions are kept so that OnDestroy can end them.
void UIEntry_CharacterInven::Awake() {
  Arvelin::UIEntry::Awake();
  engine::Ref<UIEntry_CharacterInven> self(this);
  const auto on = [](eEventType type) { return EventManager::OnEventAsObservable(type); };
  _subscriptions.push_back(on(eEventType::INVENTORY_UPDATE).Subscribe([self](const auto&) {
    if (!self || !self->IsShow()) return;
    if (self->_groupList) self->_groupList->RefreshList(true);
    if (self->_groupInven) self->_groupInven->UpdateCapacityString();
  }));
  _subscriptions.push_back(on(eEventType::INVENTORY_CLEAR_SELECTED_ITEMS).Subscribe([self](const auto&) {
    if (self && self->IsShow()) self->ClearSelectedItems();
  }));
  _subscriptions.push_back(on(eEventType::INVENTORY_DECOMPOSITION).Subscribe([self](const auto&) {
    if (!self || !self->isActiveAndEnabled()) return;
    // SetUI sets the list up anew, so the scroll position is read first and put back afterwards.
    // The scroll view is fetched again rather than reused across that call.
    auto* list = self->_groupList ? self->_groupList->loopVerticalScroll() : nullptr;
    const float position = list ? list->verticalNormalizedPosition() : 0.0f;
    self->SetUI(eInventoryMode::Inventory);
    if (auto* again = self->_groupList ? self->_groupList->loopVerticalScroll() : nullptr)
      again->SetVerticalNormalizedPosition(position);
  }));
  _subscriptions.push_back(EventManager::OnEventAsObservable<cInventoryDecompositionGradeFilterEvent>(
                               eEventType::INVENTORY_DECOMPOSITION_GRADE_FILTER)
                               .Subscribe([self](const std::shared_ptr<cInventoryDecompositionGradeFilterEvent>& e) {
                                 if (self && e && self->IsShow()) self->OnGradeFilter(e->grade, e->value);
                               }));
  // Unlike the other handlers, this one does not ask whether the widget is showing; it only needs
  // the strip to exist.
  _subscriptions.push_back(on(eEventType::QUICK_SLOT_REFRESH).Subscribe([self](const auto&) {
    if (!self || !self->_quickSlot) return;
    self->_quickSlot->Setup(engine::AnyList{engine::Any(std::function<void()>([self] {
      if (self) self->OnClickBtn_InitInventoryUI();
    }))});
  }));
  _subscriptions.push_back(on(eEventType::COMMON_AUTOEQUIP_CHECK).Subscribe([self](const auto&) {
    if (self && self->isActiveAndEnabled()) self->SetupButtonBar();
  }));
}

void UIEntry_CharacterInven::OnDestroy() {
  for (auto& s : _subscriptions) s.Dispose();
  _subscriptions.clear();
  // The items are shared with the inventory data and can outlive this widget, so their selected
  // flags must be reset before the list is dropped.
  InitSelectItemList();
  _charInfo.reset();
  Arvelin::UIEntry::OnDestroy();
}

// Expects the mode at [0] and the hero at [1]. Without them the mode is Character and the hero is
// null.
void UIEntry_CharacterInven::Setup(const engine::AnyArgs& args_) {
  _mode = Extensions::ParameterAt<eInventoryMode>(args_, 0, eInventoryMode::Character);
  _charInfo = Extensions::ParameterAt<std::shared_ptr<cCharacterData>>(args_, 1);
  SetUI(_mode);
}

// Also serves as a reset: calling it with the current mode still clears the selection and any
// pending range pick. The selection goes first, so the list is set up with no item flagged by this
// widget.
void UIEntry_CharacterInven::SetUI(eInventoryMode mode) {
  _mode = mode;
  _isMultiOn = false;
  InitSelectItemList();
  engine::Ref<UIEntry_CharacterInven> self(this);
  if (_groupList)
    _groupList->Setup(engine::AnyList{
        engine::Any(std::string(UIPanel_CharacterManage_New::StaticType().name)), engine::Any(_mode),
        engine::Any(_charInfo), engine::Any(UIEntry_InventoryGroupList::SelectCallback([self](bool on, std::shared_ptr<cItemData> item) {
          if (self) self->OnSelectItem(on, std::move(item));
        }))});
  // Hidden for every mode here; only the QuickSlotRegist case shows it again, so the other cases
  // need not mention it.
  ShowIf(_quickSlot, false);
  switch (_mode) {
    case eInventoryMode::QuickSlotRegist:
      ShowIf(_groupDecomposition, false);
      ShowIf(_groupInven, true);
      SetupButtonBar();
      if (_quickSlot) {
        _quickSlot->Show();
        _quickSlot->Setup(engine::AnyList{engine::Any(std::function<void()>([self] {
          if (self) self->OnClickBtn_InitInventoryUI();
        }))});
      }
      break;
    case eInventoryMode::Character_Decomposition:
      // The break-up bar and the command bar occupy the same place, so each case that shows one
      // hides the other. The two callbacks are the bar's confirm and cancel actions.
      if (_groupDecomposition) {
        _groupDecomposition->Show();
        _groupDecomposition->Setup(engine::AnyList{engine::Any(std::function<void()>([self] {
                                                     if (self) self->OpenUI_Decomposition();
                                                   })),
                                                   engine::Any(std::function<void()>([self] {
                                                     if (self) self->OnClick_DecompositionCancel();
                                                   }))});
      }
      ShowIf(_groupInven, false);
      break;
    // Character and Inventory both land here and get the plain list with the command bar.
    default:
      ShowIf(_groupDecomposition, false);
      ShowIf(_groupInven, true);
      SetupButtonBar();
      break;
  }
}

// Run again on COMMON_AUTOEQUIP_CHECK as well as on mode changes, because the auto-equip state is
// worked out at this moment and handed over as a value. Without a hero or data manager it is NONE.
void UIEntry_CharacterInven::SetupButtonBar() {
  if (!_groupInven) return;
  engine::Ref<UIEntry_CharacterInven> self(this);
  DataManager* dm = DataManager::inst();
  const eInvenAutoEquipBtnType autoEquip =
      dm && _charInfo ? dm->inventoryData().CheckAutoEquip(*_charInfo) : eInvenAutoEquipBtnType::NONE;
  _groupInven->Setup(engine::AnyList{engine::Any(_charInfo), engine::Any(std::function<void()>([self] {
                                       if (self) self->OnClickBtn_Decomposition();
                                     })),
                                     engine::Any(std::function<void()>([self] {
                                       if (self) self->OnClickBtn_QuickSlot();
                                     })),
                                     engine::Any(autoEquip)});
}

// Changes the hero in place: mode and selection stay as they are, unlike with Setup. The
// auto-equip state is not recomputed here.
void UIEntry_CharacterInven::SetCharInfo(std::shared_ptr<cCharacterData> hero) {
  _charInfo = std::move(hero);
  if (_groupList) _groupList->SetCharInfo(_charInfo);
  if (_groupInven) _groupInven->SetCharInfo(_charInfo);
}

void UIEntry_CharacterInven::OnClickBtn_QuickSlot() {
  // Works as a toggle on what is visible: with the strip showing, the button returns to Character
  // mode, otherwise it opens slot registration.
  const bool open = _quickSlot && _quickSlot->IsShow();
  SetUI(open ? eInventoryMode::Character : eInventoryMode::QuickSlotRegist);
}

// Each selected item becomes its own window argument, in selection order, which is why an empty
// selection opens nothing.
void UIEntry_CharacterInven::OpenUI_Decomposition() {
  if (_selectedItems.empty()) return;
  engine::AnyList args;
  for (const auto& item : _selectedItems) args.emplace_back(item);
  UIManager::OpenWindow(UIManager::ResolveWindowType("UIPopup_Decomposition", Arvelin::UIPopup::StaticType()),
                        std::move(args));
}

void UIEntry_CharacterInven::RefreshAutoExtractAnim(bool isActive) {
  if (_groupInven) _groupInven->RefreshAutoExtractAnim(isActive);
}

void UIEntry_CharacterInven::ClearSelectedItems() {
  InitSelectItemList();
  RefreshMarks();
}

// Resets the data only. Callers that leave the list as it stands must follow with RefreshMarks, as
// ClearSelectedItems does; SetUI need not, since it sets the list up next.
void UIEntry_CharacterInven::InitSelectItemList() {
  for (const auto& item : _selectedItems) item->IsSelected = false;
  _selectedItems.clear();
}

void UIEntry_CharacterInven::RefreshMarks() {
  if (_groupList) _groupList->ClearSelectItem(_selectedItems);
}

std::vector<std::shared_ptr<cItemData>> UIEntry_CharacterInven::ListedItems() const {
  return _groupList ? _groupList->EntryItems() : std::vector<std::shared_ptr<cItemData>>{};
}

// A null item means the selection is to be cleared. In slot registration and in the plain case one
// item at most remains selected; only multi-selection while breaking up lets taps add and remove,
// and only there does isSelect matter.
void UIEntry_CharacterInven::OnSelectItem(bool isSelect, std::shared_ptr<cItemData> item) {
  if (!item) {
    ClearSelectedItems();
    return;
  }
  if (_mode == eInventoryMode::QuickSlotRegist) {
    InitSelectItemList();
    AddSelectedItem(item);
    RefreshMarks();
    if (_quickSlot) _quickSlot->InitCurInventorySelectItemIndex();
    // Checked after the item is marked, so an item that cannot be registered stays highlighted
    // while the message explains why no slot is offered.
    if (!item->IsQuickSlotRegist()) {
      items::PanelMessage("ERRMSG_QUICK_SLOTS_SETTING_IMPOSSIBLE");
      return;
    }
    if (_quickSlot) _quickSlot->ShowCurSlotSelectNotice(item->Index());
    return;
  }
  // Returns before the tooltip code, so picking several items does not open a window at each tap.
  if (_mode == eInventoryMode::Character_Decomposition && _groupDecomposition && _groupDecomposition->IsMultiSelected()) {
    if (isSelect) {
      AddSelectedItem(item);
    } else {
      RemoveSelectedItem(item);
    }
    RefreshMarks();
    return;
  }
  InitSelectItemList();
  AddSelectedItem(item);
  RefreshMarks();
  // The item is moved from here, so this has to stay its last use in the method.
  UIManager::OpenWindow<UIPopup_ItemTooltip_New>(
      engine::AnyList{engine::Any(std::move(item)), engine::Any(_mode), engine::Any(_charInfo)});
}

// Adding an item twice has no effect on the list. While _isMultiOn is set, the second selected
// item also fills in everything listed between the first and the newest.
void UIEntry_CharacterInven::AddSelectedItem(const std::shared_ptr<cItemData>& item) {
  if (!item) return;
  if (std::find(_selectedItems.begin(), _selectedItems.end(), item) == _selectedItems.end()) {
    item->IsSelected = true;
    _selectedItems.push_back(item);
  }
  if (_selectedItems.size() < 2 || !_isMultiOn) return;
  // A range pick: everything listed from the first selection to the newest.
  const std::shared_ptr<cItemData> first = _selectedItems.front();
  const std::shared_ptr<cItemData> newest = _selectedItems.back();
  bool inRange = false;
  // With A B C D E listed, B picked first and D newest, the walk skips A, finds B already
  // selected, adds C and stops at D, leaving the order B, D, C. If the newest is listed above the
  // first, the walk ends there and adds nothing.
  for (const auto& listed : ListedItems()) {
    if (listed == first) inRange = true;
    if (!inRange && listed == newest) break;
    if (!inRange) continue;
    if (listed == newest) break;
    if (std::find(_selectedItems.begin(), _selectedItems.end(), listed) == _selectedItems.end()) {
      listed->IsSelected = true;
      _selectedItems.push_back(listed);
    }
  }
  if (UIManager::HasOpenWindow<UIPopup_ItemTooltip_New>()) UIManager::CloseWindow<UIPopup_ItemTooltip_New>(false);
  // A range pick is good for one use; later taps add single items again.
  _isMultiOn = false;
}

void UIEntry_CharacterInven::RemoveSelectedItem(const std::shared_ptr<cItemData>& item) {
  // Matches by pointer, so it must be the same item object; an item that is not selected is
  // ignored.
  auto it = std::find(_selectedItems.begin(), _selectedItems.end(), item);
  if (it == _selectedItems.end()) return;
  (*it)->IsSelected = false;
  _selectedItems.erase(it);
}

// Switching a grade on adds its equipment that can be broken up to what is already selected, up to
// the limit. Switching it off also drops items of that grade tapped by hand, because the selection
// does not remember how an item got in.
void UIEntry_CharacterInven::OnGradeFilter(eNetGradeType grade, bool value) {
  const auto listed = ListedItems();
  if (value) {
    const int32_t limit = characterinven::ExtractMaxCount();
    for (const auto& item : listed) {
      // Counts the whole selection, not just this grade's share: with a limit of 30 and 28 items
      // selected, two more fit before the message appears.
      if (static_cast<int32_t>(_selectedItems.size()) >= limit) {
        items::PanelMessage("MSG_EXTRACT_MAX_COUNT_OVER");
        break;
      }
      const auto& r = item->ItemBasicTableRecord();
      if (r && r->ITEM_TYPE_01 == eItemType::EQUIP && item->IsDiscomposition() && r->ITEM_GRADE_TYPE == grade)
        AddSelectedItem(item);
    }
  } else {
    for (const auto& item : listed) {
      const auto& r = item->ItemBasicTableRecord();
      if (r && item->IsDiscomposition() && r->ITEM_GRADE_TYPE == grade) RemoveSelectedItem(item);
    }
  }
  // Once for the whole batch instead of once per item.
  RefreshMarks();
}

Arvelin::UIButton* UIEntry_CharacterInven::BtnQuickSlot() const {
  return _groupInven ? _groupInven->BtnQuickSlot() : nullptr;
}

// The select button of the strip's first slot, or null while there is no strip or no such slot.
Arvelin::UIButton* UIEntry_CharacterInven::BtnQuickSlotItem() const {
  UISlot_InventoryQuickSlotItem* first = _quickSlot ? _quickSlot->GetQuickSlotItem(0) : nullptr;
  return first ? first->_btnSelect.Get() : nullptr;
}
Arvelin::UIScrollRect* UIEntry_CharacterInven::QuickScrollRect() const {
  return _quickSlot ? _quickSlot->ScrollRect() : nullptr;
}

namespace {

// Both anchors sit at the parent's centre, so the position is an offset from there and the size
// does not stretch with the parent. A null component is ignored.
void PlaceRect(engine::Component* c, engine::Vector2 at, engine::Vector2 size) {
  if (auto* rt = c ? engine::RectOf(c) : nullptr) {
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(at);
  }
}

// Apart from the rest of the screen and from each other, so that each takes
// its own taps: the command bar (or the choosing bar) in a row on the right, under it the
// quick-slot strip's buttons and its pages side by side, the page lights
// above the pages.
void LayOutBarAndStrip(UIEntry_CharacterInven& inven) {
  if (UIEntry_InventoryGroupInven* bar = inven._groupInven.Get()) {
    PlaceRect(bar, {310.0f, -150.0f}, {52.0f, 30.0f});
    LayOutPartsInRow(bar->transform(), {52.0f, 30.0f}, 4.0f);
  }
  // The choosing bar takes the command bar's place while it shows.
  if (UIEntry_InventoryGroupDecomposition* choosing = inven._groupDecomposition.Get()) {
    PlaceRect(choosing, {310.0f, -150.0f}, {52.0f, 30.0f});
    LayOutPartsInRow(choosing->transform(), {52.0f, 30.0f}, 4.0f);
  }
  UIEntry_InventoryQuickSlot* strip = inven._quickSlot.Get();
  if (!strip) return;
  PlaceRect(strip, {160.0f, -90.0f}, {60.0f, 30.0f});
  LayOutPartsInRow(strip->transform(), {60.0f, 30.0f}, 10.0f);
  Arvelin::UIScrollRect* scroll = strip->ScrollRect();
  engine::RectTransform* pages = strip->_scrollRectTransform.Get();
  // The lights are found by child name, so renaming that child in the template would silently
  // leave them where they are.
  if (engine::Transform* lights = strip->transform()->Find("_tglSlotLight")) {
    PlaceRect(lights->gameObject()->GetComponent<engine::RectTransform>(), {240.0f, 55.0f}, {30.0f, 20.0f});
    LayOutPartsInRow(lights, {30.0f, 20.0f}, 6.0f);
  }
  if (!scroll || !pages) return;
  PlaceRect(scroll, {300.0f, 0.0f}, {UIEntry_InventoryQuickSlot::kPageWidth, UIEntry_InventoryQuickSlot::kPageHeight});
  // One page in view: the pages beside it wait behind the view's edges until scrolled to.
  if (!scroll->gameObject()->GetComponent<engine::Mask>())
    scroll->gameObject()->AddComponent<engine::Mask>()->SetShowMaskGraphic(false);
  // Pages are exactly as large as the masked view above, so one fills it completely; both sizes
  // come from the same constants and should change together.
  LayOutPartsInRow(pages->transform(), {UIEntry_InventoryQuickSlot::kPageWidth, UIEntry_InventoryQuickSlot::kPageHeight},
                   UIEntry_InventoryQuickSlot::kPageGap);
  // Each page's slots in a row across the page.
  for (int i = 0; i < pages->transform()->childCount(); ++i) {
    if (engine::Transform* slots = pages->transform()->GetChild(i)->Find("_itemSlots"))
      LayOutPartsInRow(slots, {70.0f, 70.0f}, 10.0f, eRowStart::Centred);
  }
}

}  // namespace

// Attaches the widget and its parts to an existing template object. The object is inactive during
// the work and gets its former state back at the end, so it becomes active only when all parts are
// assigned.
UIEntry_CharacterInven* BuildCharacterInvenAt(engine::TemplateContext& t, const std::string& path) {
  engine::GameObject& go = *t.Child(path);
  const bool wasActive = go.activeSelf();
  go.SetActive(false);
  auto* inven = go.AddComponent<UIEntry_CharacterInven>();
  engine::GameObject* listGo = t.Child(path + "/_groupList");
  auto* list = listGo->AddComponent<UIEntry_InventoryGroupList>();
  // The list has a template of its own, so it is built in a separate context rooted at the list's
  // object.
  engine::TemplateContext sub(std::string(UIEntry_InventoryGroupList::StaticType().name), *listGo);
  UIEntry_InventoryGroupList::BuildTemplate(sub, *list);
  inven->_groupList = list;
  inven->_groupInven = t.Widget<UIEntry_InventoryGroupInven>(path + "/_groupInven");
  inven->_groupDecomposition = t.Widget<UIEntry_InventoryGroupDecomposition>(path + "/_groupDecomposition");
  // Built hidden: it stands in the command bar's place and shows only while
  // items are chosen for breaking up.
  inven->_groupDecomposition->gameObject()->SetActive(false);
  inven->_quickSlot = BuildInventoryQuickSlotAt(t, path + "/_quickSlot");
  // Has to follow the assignments above, since it reaches the parts through the widget's fields
  // and skips those that are null.
  LayOutBarAndStrip(*inven);
  go.SetActive(wasActive);
  return inven;
}

}  // namespace VORN
