/*
 * Lets the player plan equipment exchanges between owned heroes and send them as one request. The
 * panel makes one row per hero, filters and sorts the rows, and gives each list cell its row, two
 * shared picks (one slot, one hero) and the tap callbacks. A tap on an icon or a change button
 * goes up to the panel, which sets a pick, clears it or runs an exchange on the plan. The cells
 * watch the picks and redraw when one changes, so an exchange has to reach the plan before its
 * pick is cleared. A full reset runs Init, SetEquipScrollData and Filtering in that order.
 */
#include "ui/screens/character/equip/UIPanel_EquipChange.h"

#include <algorithm>
#include <utility>

#include "engine/Animator.h"
#include "engine/OpenShape.h"
#include "engine/TypeInfo.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Templates.h"
#include "framework/BaseUIManager.h"
#include "framework/MyDebug.h"
#include "messages/common/ItemRecords_records.h"
#include "shell/Extensions.h"
#include "shell/UISettings.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/cCharacterData.h"
#include "state/cItemData.h"
#include "runtime/Format.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/TutorialSaveType.h"
#include "tables/TableQueries.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cContentsOpenTable.h"
#include "tables/gen/cItemAbilityTable.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cItemEquipTable.h"
#include "tables/gen/cSystemValueTable.h"
#include "ui/framework/UILoopHorizontalScrollRect.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/framework/UIPopup_Common.h"
#include "ui/framework/UITemplates.h"
#include "ui/framework/UIItemTypes.h"
#include "ui/screens/character/hero/UIPopup_CharacterListFilter.h"
#include "ui/screens/items/tooltip/UIPopup_ItemTooltip_New.h"
#include "ui/tutorial/TutorialRegistry.h"
#include "ui/framework/UITabSet.h"

namespace VORN {

namespace equip_change_types {
VORN_REGISTER_TYPE(UIPanel_EquipChange)
VORN_REGISTER_TYPE(UISlot_ChangeItem)
VORN_REGISTER_TYPE(UISlot_SwapItemIcon)
}  // namespace equip_change_types

namespace {

constexpr const char* kRowCell = "UISlot_ChangeItem";
// The screen's guided tutorial, opened by its class name.
constexpr const char* kTutorial = "UITutorial_Quest_17_EquipChange";

const engine::TypeInfo* TutorialType() { return UIManager::ResolveWindowType(kTutorial, Arvelin::UIPopup::StaticType()); }

// Widgets that the template left out are null here, so callers pass them without a check of their
// own.
void ShowIf(engine::Component* c, bool on) {
  if (c) c->gameObject()->SetActive(on);
}
void ShowIf(engine::GameObject* go, bool on) {
  if (go) go->SetActive(on);
}

// Gives 0 when the table is not there, so callers have to cope with 0 as a limit.
int32_t SystemInt(std::string_view key) {
  const cSystemValueTable* t = TableManager::systemValueTable();
  return t ? t->TryGetInt32(key, 0) : 0;
}

// Passed by address into the plan's checks, so that the plan can ask about an item and a hero
// without calling the item itself.
eNetResultType Usable(const cItemData& item, const cCharacterData& hero) { return item.IsUsable(&hero); }

// These words are parts of animation clip names and do not follow the enum: RARE gives "Epic" and
// EPIC gives "Hero". Changing them to match the enum would ask for other clips. A grade outside
// the list gives null, which PlayGradeAnimation turns into the "Empty" clip.
const char* GradeWord(eNetGradeType grade) {
  switch (grade) {
    case eNetGradeType::NORMAL: return "Normal";
    case eNetGradeType::MAGIC: return "Magic";
    case eNetGradeType::RARE: return "Epic";
    case eNetGradeType::EPIC: return "Hero";
    case eNetGradeType::LEGENDARY: return "Legendary";
    case eNetGradeType::MYTHIC: return "Mythic";
    default: return nullptr;
  }
}

}  // namespace

// ---- Slot icon --------------------------------------------------------------------------------

void UISlot_SwapItemIcon::DeclareFields(engine::WidgetFields<UISlot_SwapItemIcon>& f) {
  using S = UISlot_SwapItemIcon;
  f.Field("_imgIcon", &S::_imgIcon);
  // This field has its own builder because the frame needs an Animator as well as an image. Awake
  // looks for that Animator on the same object, and without it PlayGradeAnimation returns at once.
  f.Field("_imgGradeBG", &S::_imgGradeBG,
          std::function<Arvelin::UIImage*(engine::TemplateContext&, const std::string&)>(
              [](engine::TemplateContext& t, const std::string& path) {
                auto* image = t.Widget<Arvelin::UIImage>(path);
                // The grade effect plays on the frame's own object.
                image->gameObject()->AddComponent<engine::Animator>();
                return image;
              }));
  f.Field("_imgLock", &S::_imgLock);
  f.Field("_imgEquipped", &S::_imgEquipped);
  f.Field("_imgUpArrow", &S::_imgUpArrow);
  f.Field("_imgCooltimeShadow", &S::_imgCooltimeShadow);
  f.Field("_imgCommonShadow", &S::_imgCommonShadow);
  f.Field("_imgEnchantIcon", &S::_imgEnchantIcon);
  f.Field("_tfLayoutLeft", &S::_tfLayoutLeft);
  f.Field("_btnSelect", &S::_btnSelect);
  f.Field("_btnNotSell", &S::_btnNotSell);
  f.Field("_imgPeriodCooltime", &S::_imgPeriodCooltime);
  f.Field("_txtRefineVal", &S::_txtRefineVal);
}

void UISlot_SwapItemIcon::Awake() {
  Arvelin::UISlot::Awake();
  if (_imgGradeBG) _aniGradeBG = _imgGradeBG->GetComponent<engine::Animator>();
  engine::Ref<UISlot_SwapItemIcon> self(this);
  // The listener is added once and reads _clickAct and _swapIconData at the moment of the tap.
  // Setup can therefore give the icon another slot without touching the button.
  if (_btnSelect)
    _btnSelect->onClick().AddListener([self] {
      if (self && self->_clickAct) self->_clickAct(self->_swapIconData);
    });
}

void UISlot_SwapItemIcon::OnDestroy() {
  _clickAct = nullptr;
  _swapIconData.reset();
  Arvelin::UISlot::OnDestroy();
}

// Takes the slot record and the tap callback, in that order. A null slot is accepted: the type
// becomes NONE and the icon is drawn empty.
void UISlot_SwapItemIcon::Setup(const engine::AnyArgs& args_) {
  _swapIconData = Extensions::ParameterAt<Slot>(args_, 0);
  _clickAct = Extensions::ParameterAt<OnSlot>(args_, 1);
  _equipType = _swapIconData ? _swapIconData->_equipType : eNetEquipType::NONE;
  SetItemUI();
}

// Reads the item from the shared slot record on each call, so calling it again is enough to show
// an item that was exchanged since. SetupIcon runs first because it resets the marks that
// ItemIconSetup then fills in.
void UISlot_SwapItemIcon::SetItemUI() {
  const bool has = _swapIconData && _swapIconData->_itemData;
  SetupIcon(has);
  if (has) ItemIconSetup();
}

// Blinding does two things: it shows the shadow and stops the button from taking taps. SetupIcon
// hides the shadow but leaves the button alone, so undoing a blind needs ActiveBlind(false).
void UISlot_SwapItemIcon::ActiveBlind(bool on) {
  ShowIf(_imgCommonShadow.Get(), on);
  if (_btnSelect) _btnSelect->SetInteractable(!on);
}

void UISlot_SwapItemIcon::ActiveSelect(bool on) { ShowIf(_select.Get(), on); }

void UISlot_SwapItemIcon::SetupIcon(bool hasItem) {
  ShowIf(_imgGradeBG.Get(), hasItem);
  ShowIf(_imgIcon.Get(), hasItem);
  ShowIf(_imgEnchantIcon.Get(), hasItem);
  ShowIf(_tfLayoutLeft.Get(), hasItem);
  if (_txtRefineVal) {
    // The two branches have different types, so this makes a temporary pointer, which the const
    // reference keeps alive to the end of the block.
    const auto& item = hasItem ? _swapIconData->_itemData : nullptr;
    const std::string color = engine::ColorUtility::ToHtmlStringRGBA(UISettings::COLOR_UPGRADE_GAUGEGRADE());
    _txtRefineVal->SetText(item ? equip::RefineLabel(item->RefineCount(), SystemInt("ITEM_REIN_MAX"), color) : "");
  }
  // These marks are hidden with or without an item. The common shadow and, below, the select frame
  // are among them, so a redraw through SetItemUI also wipes the blind and the selection from
  // view.
  for (engine::Component* c : std::initializer_list<engine::Component*>{
           _imgPeriodCooltime.Get(), _imgCooltimeShadow.Get(), _imgCommonShadow.Get(), _imgEquipped.Get(),
           _imgUpArrow.Get()})
    ShowIf(c, false);
  ShowIf(_select.Get(), false);
  // With an item, the lock and the enchant grade are set by ItemIconSetup. An empty slot never
  // gets there, so the values of the item shown before are cleared here.
  if (!hasItem) {
    ShowIf(_imgLock.Get(), false);
    _enchantGrade = 0;
  }
}

// Needs a slot with an item; SetItemUI checks that before the call.
void UISlot_SwapItemIcon::ItemIconSetup() {
  const auto& item = _swapIconData->_itemData;
  ShowIf(_imgLock.Get(), item->IsLocked());
  SetEnchantIconImg();
  engine::Ref<UISlot_SwapItemIcon> self(this);
  _iconLoad = UIManagerSprites::LoadItemIcon(item->Index(), [self](engine::Sprite* s) {
    if (self && self->_imgIcon) self->_imgIcon->SetSprite(s);
  });
  // The grade clip is started from the frame's callback, so it plays once the frame sprite has
  // been set. The callback checks the icon and the image again, as either may be gone by then.
  _frameLoad = UIManagerSprites::LoadItemGradeBG(item->Index(), [self](engine::Sprite* s) {
    if (!self || !self->_imgGradeBG) return;
    self->_imgGradeBG->SetSprite(s);
    self->PlayGradeAnimation();
  });
}

void UISlot_SwapItemIcon::PlayGradeAnimation() {
  // Does nothing while the icon is inactive in the hierarchy, and the call is not repeated when
  // the icon is shown later.
  if (!_aniGradeBG || !_swapIconData || !_swapIconData->_itemData || !gameObject()->activeInHierarchy()) return;
  const auto& r = _swapIconData->_itemData->ItemBasicTableRecord();
  const eNetGradeType grade = r ? r->ITEM_GRADE_TYPE : eNetGradeType::NONE;
  const char* word = GradeWord(grade);
  // The grade number is padded to two digits and followed by the word: a RARE item, if its enum
  // value were 3, would play "Fx_Grade_03_Epic".
  _aniGradeBG->Play(word ? runtime::Format("Fx_Grade_{0:00}_{1}", {static_cast<int32_t>(grade), std::string(word)})
                         : std::string("Empty"));
}

void UISlot_SwapItemIcon::SetEnchantIconImg() {
  Arvelin::UIImage* mark = _imgEnchantIcon.Get();
  if (!mark) return;
  const auto& item = _swapIconData ? _swapIconData->_itemData : nullptr;
  const auto& enchants = item ? item->EnchantDatas() : nullptr;
  const auto equipRecord = item ? detail::Row(TableManager::itemEquipTable(), item->Index()) : nullptr;
  // The list of enchants can exist with all its places empty, so having a list is not enough: at
  // least one place must hold a value. Without one, or without an equip record to look the ranges
  // up in, the mark stays hidden and the grade is 0.
  bool any = false;
  if (enchants)
    for (const auto& e : *enchants) any = any || e.has_value();
  if (!any || !equipRecord) {
    ShowIf(mark, false);
    _enchantGrade = 0;
    return;
  }
  // Hidden before the load is started, not after, so that a callback that runs at once is not
  // undone. Until the sprite arrives the mark would otherwise show its old picture.
  ShowIf(mark, false);
  engine::Ref<UISlot_SwapItemIcon> self(this);
  _markLoad = UIManagerSprites::LoadSprite("UIAtlas_Common_Frame", "SPR_Icon_EnchantMark", [self](engine::Sprite* s) {
    if (!self || !self->_imgEnchantIcon) return;
    self->_imgEnchantIcon->SetSprite(s);
    ShowIf(self->_imgEnchantIcon.Get(), true);
  });
  // The mark takes the best grade among the filled enchants and never goes below 1. With enchants
  // graded 1, 3 and 2 the running maximum ends at 3, and that is what EnchantColourGrade receives.
  int32_t grade = 1;
  for (const auto& e : *enchants) {
    if (!e) continue;
    const auto ability = equip::AbilityRecord(equipRecord->ENCHANT_ABILITY_INDEX_02, e->abilityType);
    const equip::AbilityBounds bounds{ability ? ability->ABILITY_RANGE_MAX_01 : 0,
                                      ability ? ability->ABILITY_RANGE_MAX_02 : 0,
                                      ability ? ability->ABILITY_RANGE_MAX_03 : 0};
    // An enchant without an ability record is still graded, but with null in place of the bounds.
    // Zero bounds are not passed for it.
    grade = std::max(grade, equip::EnchantOptionGrade(e->value, ability ? &bounds : nullptr));
  }
  _enchantGrade = equip::EnchantColourGrade(grade);
  // Grades 1 and 2 have their own colours and every other value takes the third.
  mark->SetColor(_enchantGrade == 1   ? UISettings::COLOR_ENCHANT_GAUGEGRADE1()
                 : _enchantGrade == 2 ? UISettings::COLOR_ENCHANT_GAUGEGRADE2()
                                      : UISettings::COLOR_ENCHANT_GAUGEGRADE3());
}

// ---- Hero row ---------------------------------------------------------------------------------

void UISlot_ChangeItem::DeclareFields(engine::WidgetFields<UISlot_ChangeItem>& f) {
  f.Field("_btnChange", &UISlot_ChangeItem::_btnChange);
  f.Field("_imgFace", &UISlot_ChangeItem::_imgFace);
}

void UISlot_ChangeItem::Awake() {
  Arvelin::UISlot::Awake();
  engine::Ref<UISlot_ChangeItem> self(this);
  if (_btnChange)
    _btnChange->onClick().AddListener([self] {
      if (self && self->_actChatSwap) self->_actChatSwap(self->_charSlotData);
    });
}

void UISlot_ChangeItem::OnDestroy() {
  StopSubScribe();
  _actChatSwap = nullptr;
  Arvelin::UISlot::OnDestroy();
}

// Also called at the start of Setup, because the same cell can be set up again for another row and
// must stop following the picks on behalf of the old one.
void UISlot_ChangeItem::StopSubScribe() {
  _disposable.Dispose();
  _disposableChar.Dispose();
}

// Reads six arguments by position: category, row, slot pick, hero pick, icon callback and row
// callback. UIPanel_EquipChange::Filtering builds that list, so the two must change together.
void UISlot_ChangeItem::Setup(const engine::AnyArgs& args_) {
  using Category = UIPanel_EquipChange::eEquipCategory;
  // Stays false until the end of Setup, so a pick that arrives while the cell is half filled is
  // ignored. The current picks are applied directly by SetUI and SetCharUI below.
  _isReady = false;
  StopSubScribe();
  const auto category = Extensions::ParameterAt<Category>(args_, 0);
  _charSlotData = Extensions::ParameterAt<Row>(args_, 1);
  const auto slotPick = Extensions::ParameterAt<std::shared_ptr<SlotPick>>(args_, 2);
  const auto rowPick = Extensions::ParameterAt<std::shared_ptr<RowPick>>(args_, 3);
  const auto onSlot = Extensions::ParameterAt<UISlot_SwapItemIcon::OnSlot>(args_, 4);
  _actChatSwap = Extensions::ParameterAt<std::function<void(Row)>>(args_, 5);
  // A cell without a row stays unsubscribed and not ready, so later picks do not touch it.
  if (!_charSlotData) return;
  if (_imgFace && _charSlotData->_charData) {
    engine::Ref<UISlot_ChangeItem> self(this);
    _faceLoad = UIManagerSprites::LoadPCFaceIcon(_charSlotData->_charData->TableIndex(), [self](engine::Sprite* s) {
      if (self && self->_imgFace) self->_imgFace->SetSprite(s);
    });
  }
  // All icons are hidden first and only those in use are shown again. A cell that goes from five
  // weapon slots to the single ARCANE slot would otherwise keep four old icons.
  for (auto& icon : _itemIcons) ShowIf(icon.Get(), false);
  const auto& slots = UIPanel_EquipChange::CategorySlots(category);
  for (size_t i = 0; i < slots.size() && i < _itemIcons.size(); ++i) {
    const auto found = _charSlotData->_equipList.find(slots[i]);
    // A slot type missing from the hero's list leaves its icon hidden in place; the icons after it
    // do not move up.
    if (found == _charSlotData->_equipList.end() || !_itemIcons[i]) continue;
    ShowIf(_itemIcons[i].Get(), true);
    _itemIcons[i]->Setup(engine::AnyList{engine::Any(found->second), engine::Any(onSlot)});
  }
  SetUI(slotPick ? slotPick->Value() : nullptr);
  SetCharUI(rowPick ? rowPick->Value() : nullptr);
  engine::Ref<UISlot_ChangeItem> self(this);
  if (slotPick)
    _disposable = slotPick->Subscribe([self](const Slot& pick) {
      if (self && self->_isReady && self->gameObject()->activeInHierarchy()) self->SetUI(pick);
    });
  if (rowPick)
    _disposableChar = rowPick->Subscribe([self](const Row& pick) {
      if (!self || !self->_isReady || !self->gameObject()->activeInHierarchy()) return;
      // A row reacts to its own pick and to a cleared pick, and skips another row's. That is
      // enough because SelectCharacter always goes through null and never moves the pick straight
      // from one row to another.
      if (pick && pick != self->_charSlotData) return;
      self->SetCharUI(pick);
      self->RefreshItemUI();
    });
  _isReady = true;
}

// With no pick, the visible icons are redrawn from their slots and unblinded, which is how an
// exchanged item appears. With a pick, only icons of the same equip type stay open to taps: after
// a RING is picked, each listed row keeps its RING icon and the rest are shadowed. The select
// frame goes to the picked hero's own icon.
void UISlot_ChangeItem::SetUI(const Slot& pick) {
  for (auto& icon : _itemIcons) {
    if (!icon || !icon->gameObject()->activeSelf()) continue;
    if (!pick) {
      icon->SetItemUI();
      icon->ActiveBlind(false);
      continue;
    }
    icon->ActiveBlind(icon->GetEquipType() != pick->_equipType);
    icon->ActiveSelect(_charSlotData && pick->_charData == _charSlotData->_charData &&
                       icon->GetEquipType() == pick->_equipType);
  }
}

// Comparing pointers is enough, since the list cells and the pick share the same row objects.
void UISlot_ChangeItem::SetCharUI(const Row& pick) { ShowIf(_charSelect.Get(), pick && pick == _charSlotData); }

void UISlot_ChangeItem::RefreshItemUI() {
  for (auto& icon : _itemIcons)
    if (icon && icon->gameObject()->activeSelf()) icon->SetItemUI();
}

// ---- Panel ------------------------------------------------------------------------------------

void UIPanel_EquipChange::DeclareFields(engine::WidgetFields<UIPanel_EquipChange>& f) {
  using P = UIPanel_EquipChange;
  f.Field("_btnClose", &P::_btnClose);
  f.Field("_btnGotoHome", &P::_btnGotoHome);
  f.Field("_btnSave", &P::_btnSave);
  f.Field("_btnFilter", &P::_btnFilter);
  f.Field("_tglWeapon", &P::_tglWeapon);
  f.Field("_tglAccesary", &P::_tglAccesary);
  f.Field("_tglArcane", &P::_tglArcane);
  f.Field("_editGroupTF", &P::_editGroupTF);
  f.Field("_tglQuickEdit", &P::_tglQuickEdit);
  f.Field("_tglDetailEdit", &P::_tglDetailEdit);
  f.Field("_equipInfoGroupTF", &P::_equipInfoGroupTF);
  f.Field("_txtCount", &P::_txtCount);
  f.Field("_txtFilterCount", &P::_txtFilterCount);
  LoopListField(f, "_swapScoll", &P::_swapScoll, {kRowCell, {900.0f, 500.0f}});
}

// The order matters: entry i is drawn by icon i of a row, so in the ACCESARY list RING, at index
// 2, takes the third icon. A category not named in the switch falls back to the weapon list.
const std::vector<eNetEquipType>& UIPanel_EquipChange::CategorySlots(eEquipCategory category) {
  using E = eNetEquipType;
  static const std::vector<E> weapons{E::WEAPON, E::ARMOR, E::BELT, E::GLOVE, E::SHOES};
  static const std::vector<E> accessories{E::EARRING, E::NECKLACE, E::RING, E::ARTIFACT, E::BACK};
  static const std::vector<E> arcane{E::ARCANE};
  switch (category) {
    case eEquipCategory::ACCESARY: return accessories;
    case eEquipCategory::ARCANE: return arcane;
    default: return weapons;
  }
}

engine::Transform* UIPanel_EquipChange::WeaponFirstSlotTF() const {
  // Returns the whole first cell, in whichever category is listed, and null while the list has no
  // such cell.
  auto* cell = _swapScoll ? _swapScoll->GetItemFromIndex(0) : nullptr;
  return cell ? cell->transform() : nullptr;
}

void UIPanel_EquipChange::Awake() {
  UIPanel_Active::Awake();
  _filterOption->useOwnCharacterTab = false;
  // The limit on changes comes from the system table and is clamped before the plan gets it; a
  // missing table sends 0 into the clamp.
  _plan = equip::Plan(equip::ClampMaxChangeCount(SystemInt("EQUIP_CHANGE_POSSIBILITY_MAX_COUNT")));
  engine::Ref<UIPanel_EquipChange> self(this);
  if (_btnClose)
    _btnClose->onClick().AddListener([self] {
      // Both ways out go through LeaveWith, so unsaved changes bring up the dialog before the
      // window closes.
      if (self) self->LeaveWith([] { UIManager::CloseWindow<UIPanel_EquipChange>(false); });
    });
  if (_btnGotoHome)
    _btnGotoHome->onClick().AddListener([self] {
      if (self) self->LeaveWith([] { UIManager::CloseWindowToHome(false); });
    });
  if (_btnSave)
    _btnSave->onClick().AddListener([self] {
      // The count is checked here as well as through the button's interactable state, so an empty
      // plan is never sent from this button.
      if (self && self->_plan.Count() > 0)
        self->SendPkt_EquipSwap(static_cast<uint8_t>(self->_plan.Count()), self->_plan.SwapInfos());
    });
  if (_btnFilter)
    _btnFilter->onClick().AddListener([self] {
      if (!self) return;
      self->_filterOption->useOwnCharacterTab = false;
      auto args = std::make_shared<UIPopup_CharacterListFilter::cCharacterListFilterPopupSetupArgs>();
      args->filterOption = self->_filterOption;
      args->filterFunc = [self](std::shared_ptr<cFilterOption> chosen) {
        // Passing false keeps the plan, so changes made so far survive a new filter.
        if (self) self->Filtering(std::move(chosen), false);
      };
      UIManager::OpenWindow<UIPopup_CharacterListFilter>(engine::AnyList{engine::Any(args)});
    });
  const auto tab = [self](Arvelin::UIToggle* toggle, eEquipCategory category) {
    if (toggle)
      toggle->onValueChanged().AddListener([self, category](bool on) {
        // A tab change also reports the tab that was switched off, hence the test of on. _tglReady
        // drops events that come before the first Open has finished, and the comparison avoids
        // listing the same category twice.
        if (self && self->_tglReady && on && self->_curEquipCategory != category) self->SetCategory(category);
      });
  };
  tab(_tglWeapon.Get(), eEquipCategory::WEAPONS);
  tab(_tglAccesary.Get(), eEquipCategory::ACCESARY);
  const auto* open = TableManager::contentsOpenTable();
  // The arcane tab needs the value 1 exactly. Otherwise, or when the table is missing, the tab is
  // hidden and gets no listener.
  const bool arcaneOpen = open && open->IsOpenContents(eContentsType::ARCANE) == 1;
  ShowIf(_tglArcane.Get(), arcaneOpen);
  if (arcaneOpen) tab(_tglArcane.Get(), eEquipCategory::ARCANE);
  if (_tglQuickEdit)
    _tglQuickEdit->onValueChanged().AddListener([self](bool on) {
      if (self) self->SetEditMode(eEquipChangeType::QUICK, on);
    });
  if (_tglDetailEdit)
    _tglDetailEdit->onValueChanged().AddListener([self](bool on) {
      if (self) self->SetEditMode(eEquipChangeType::DETAIL, on);
    });
}

// Takes an optional sort type, and NONE stays in place without one. Modes and category are reset
// before the list is filled, because Filtering hands the current category to the cells. The
// tutorial is opened last, when the rows it can point at have been listed.
VORN_OPEN_SHAPE(UIPanel_EquipChange, Opt<eCharacterSortType>)
void UIPanel_EquipChange::Open(engine::AnyArgs args_) {
  UIPanel_Active::Open(args_);
  _sortType = eCharacterSortType::NONE;
  if (args_ && !args_->empty()) (*args_)[0].TryGet(_sortType);
  _equipChangeType = eEquipChangeType::TOOLTIP;
  ModesOff();
  // Set without notification, since the category is assigned directly on the next line and the
  // list is filled further down.
  if (_tglWeapon) _tglWeapon->SetIsOnWithoutNotify(true);
  _curEquipCategory = eEquipCategory::WEAPONS;
  // Owned heroes against the whole roster the panel can list.
  if (auto* dm = DataManager::inst(); dm && _txtFilterCount) {
    auto* heroes = TableManager::characterBasicTable();
    const size_t roster = heroes ? heroes->DefaultCharacterIndecies().size() : 0;
    // Filtering leaves this text alone, so it does not count the rows listed after a filter.
    _txtFilterCount->SetText(
        runtime::Format("{0} / {1}", {static_cast<int32_t>(dm->HaveCharacterDatas().Count()), static_cast<int64_t>(roster)}));
  }
  Init();
  SetEquipScrollData();
  Filtering(true);
  ChangeCounting(0);
  _tglReady = true;
  tutorial::OpenAtOnce(kTutorial, Types::eTutorialSaveType::EquipChange);
}

void UIPanel_EquipChange::Close(engine::AnyArgs args_) {
  UIPanel_Active::Close(args_);
  // Drops the plan, the rows and the picks, so nothing pending is carried into the next Open.
  Init();
  if (UIManager::IsOpenedTutorialUI()) Arvelin::BaseUIManager::CloseWindow(true, TutorialType(), std::nullopt);
}

void UIPanel_EquipChange::Init() {
  _plan.Clear();
  _equipChangeSlotList.clear();
  ClearPicks();
  // Frees the send lock too, so a panel closed while waiting for a reply can send again after it
  // is reopened.
  _blockSendPkt = false;
}

void UIPanel_EquipChange::ClearPicks() {
  // The pick objects are kept and only their values cleared. The cells hold the same objects, so
  // replacing them would cut the cells off.
  _curSelectSlotKey->SetValue(nullptr);
  _curSelectCharKey->SetValue(nullptr);
}

// Builds the rows again from the heroes held by DataManager. Along with clearing the plan, this is
// how a failed save gets back to the heroes' own equipment.
void UIPanel_EquipChange::SetEquipScrollData() {
  _equipChangeSlotList.clear();
  auto* dm = DataManager::inst();
  if (!dm) return;
  for (const auto& [uid, hero] : dm->HaveCharacterDatas())
    if (hero) _equipChangeSlotList.push_back(equip::MakeRow(hero));
}

void UIPanel_EquipChange::Filtering(std::shared_ptr<cFilterOption> option, bool isInit) {
  // A null option means that the previous filter stays in force.
  if (option) _filterOption = std::move(option);
  Filtering(isInit);
}

void UIPanel_EquipChange::Filtering(bool isInit) {
  _rows.clear();
  const cFilterOption& option = *_filterOption;
  // A filter that leaves out owned heroes gives an empty list, since every row belongs to an owned
  // hero.
  if (option.includeOwnedCharacters) {
    std::vector<HeroPtr> heroes;
    for (const auto& row : _equipChangeSlotList) {
      const auto& hero = row ? row->_charData : nullptr;
      const auto record = hero ? hero->CharacterBasicTableRecord() : nullptr;
      if (!record || !JopFilterComparer(option, *record)) continue;
      // Battle power is refreshed before the sort, so that a sort by power would not work on old
      // figures.
      hero->RefreshBattlePower(false);
      heroes.push_back(hero);
    }
    HeroSortInputs in = HeroSortInputs::From(option, true);
    in.sortType = _sortType;
    SortHeroes(heroes, in);
    // The sort works on heroes, so the sorted order is mapped back to the rows by hero pointer.
    // The existing row objects are reused, not rebuilt, so the slots keep what the plan has done
    // to them.
    for (const auto& hero : heroes)
      for (const auto& row : _equipChangeSlotList)
        if (row && row->_charData == hero) _rows.push_back(row);
  }
  // Clears the record of changes but not the rows, so a caller that passes true first builds new
  // rows, as Open and FailResultAct do.
  if (isInit) _plan.Clear();
  _curSelectSlotKey->SetValue(nullptr);
  if (!_swapScoll) return;
  engine::Ref<UIPanel_EquipChange> self(this);
  const UISlot_SwapItemIcon::OnSlot onSlot = [self](Slot s) {
    if (self) self->SelectItem(std::move(s));
  };
  const std::function<void(Row)> onRow = [self](Row r) {
    if (self) self->SelectCharacter(std::move(r));
  };
  std::vector<UILoopScrollRect::Row> args;
  // Order and types have to match what UISlot_ChangeItem::Setup reads. The two picks are shared by
  // all rows, which is how a tap in one row blinds icons in the others.
  for (const auto& row : _rows)
    args.push_back(engine::AnyList{engine::Any(_curEquipCategory), engine::Any(row), engine::Any(_curSelectSlotKey),
                                   engine::Any(_curSelectCharKey), engine::Any(onSlot), engine::Any(onRow)});
  _swapScoll->InitItemSetupArguments(args);
  _swapScoll->RefillCells();
}

void UIPanel_EquipChange::ChangeCounting(int32_t count) {
  // Save can be pressed only with at least one change. The callers pass the count, so this has to
  // be called after each change to the plan.
  if (_btnSave) _btnSave->SetInteractable(count > 0);
  if (_txtCount)
    _txtCount->SetText(
        TableManager::GetLocalizeString("UI_EQUIP_CHANGE_POSSIBILITY_COUNT", {count, _plan.MaxCount()}));
}

// The plan is kept, so changes in several categories can be saved together.
void UIPanel_EquipChange::SetCategory(eEquipCategory category) {
  _curEquipCategory = category;
  ClearPicks();
  Filtering(false);
}

void UIPanel_EquipChange::SetEditMode(eEquipChangeType mode, bool on) {
  ClearPicks();
  if (on) _equipChangeType = mode;
  else if (_equipChangeType == mode) _equipChangeType = eEquipChangeType::TOOLTIP;
}

void UIPanel_EquipChange::ModesOff() {
  if (_tglQuickEdit) _tglQuickEdit->SetIsOn(false);
  if (_tglDetailEdit) _tglDetailEdit->SetIsOn(false);
  // Set directly as well, so the mode is right even when the toggles are missing or were already
  // off and raised no event.
  _equipChangeType = eEquipChangeType::TOOLTIP;
}

bool UIPanel_EquipChange::ProcessResultType(eNetResultType result) {
  if (result == eNetResultType::SUCCESS) return true;
  // Not every refusal has a text: with an empty key the exchange is still refused, but no message
  // appears.
  const std::string key = equip::RefusalMessage(result);
  if (!key.empty()) Utils::OpenMsg(key);
  return false;
}

// The first tap picks a slot and the second acts on the pair. The hero pick is cleared first, so a
// slot and a hero are never picked together. In TOOLTIP mode nothing is picked: a filled slot
// opens its tooltip and an empty one does nothing.
void UIPanel_EquipChange::SelectItem(Slot slot) {
  _curSelectCharKey->SetValue(nullptr);
  if (!slot) return;
  if (_equipChangeType == eEquipChangeType::TOOLTIP) {
    if (slot->_itemData)
      UIManager::OpenWindow<UIPopup_ItemTooltip_New>(engine::AnyList{
          engine::Any(slot->_itemData), engine::Any(eInventoryMode::Tooltip), engine::Any(slot->_charData)});
    return;
  }
  // Tested before the pick, so a full plan is reported on the first tap and not after the second.
  if (_plan.Full()) {
    Utils::OpenMsg("ERRMSG_EQUIP_CHANGE_USE_ALL");
    return;
  }
  const Slot picked = _curSelectSlotKey->Value();
  if (!picked) {
    _curSelectSlotKey->SetValue(slot);
    return;
  }
  // Tapping the picked slot again takes the pick back. Two empty slots have nothing to exchange,
  // so that pair also just clears the pick.
  if (picked == slot || (!picked->_itemData && !slot->_itemData)) {
    _curSelectSlotKey->SetValue(nullptr);
    return;
  }
  if (_equipChangeType == eEquipChangeType::QUICK) {
    RunExchange(picked, slot);
    return;
  }
  engine::Ref<UIPanel_EquipChange> self(this);
  // In DETAIL mode the exchange waits for this callback from the popup that shows both items. Both
  // slots are captured by value, so it acts on the pair tapped here even if the pick changes
  // meanwhile.
  const std::function<void()> confirm = [self, picked, slot] {
    if (self) self->RunExchange(picked, slot);
  };
  UIManager::OpenWindow<UIPopup_ItemTooltip_New>(
      engine::AnyList{engine::Any(picked->_itemData), engine::Any(eInventoryMode::EquipChange),
                      engine::Any(picked->_charData), engine::Any(slot->_itemData), engine::Any(slot->_charData),
                      engine::Any(confirm)});
}

void UIPanel_EquipChange::RunExchange(const Slot& first, const Slot& second) {
  // At most one message: the second check is not asked after a refusal.
  if (!ProcessResultType(equip::Plan::ExchangeCheck(*first, *second, &Usable))) return;
  _plan.Quick(*first, *second);
  // Has to come after the plan's change: clearing the pick makes the rows run SetUI with null,
  // which redraws their icons from the slots. In the reverse order they would redraw the old
  // items.
  _curSelectSlotKey->SetValue(nullptr);
  ChangeCounting(_plan.Count());
}

// Works like SelectItem but for whole heroes: the first tap picks a row, the same row again drops
// it, and a different row exchanges the two. TOOLTIP mode ignores the tap.
void UIPanel_EquipChange::SelectCharacter(Row row) {
  if (_equipChangeType == eEquipChangeType::TOOLTIP || !row) return;
  _curSelectSlotKey->SetValue(nullptr);
  const Row picked = _curSelectCharKey->Value();
  if (!picked) {
    _curSelectCharKey->SetValue(row);
    return;
  }
  if (picked == row) {
    _curSelectCharKey->SetValue(nullptr);
    return;
  }
  // When there is no room the first hero stays picked, because the return comes before the pick is
  // cleared. Other results go on to update the count.
  if (_plan.ExchangeHeroes(*picked, *row, &Usable) == equip::Plan::HeroExchange::NoRoom) {
    Utils::OpenMsg("ERRMSG_EQUIP_CHANGE_USE_ALL");
    return;
  }
  ChangeCounting(_plan.Count());
  // Clearing the pick makes the rows call RefreshItemUI, so it has to follow the exchange.
  _curSelectCharKey->SetValue(nullptr);
}

void UIPanel_EquipChange::SendPkt_EquipSwap(uint8_t swapCount, const equip::Swaps& swaps) {
  if (_blockSendPkt || swaps.empty()) return;
  auto* dm = DataManager::inst();
  if (!dm) return;
  // Allows one request at a time, until either reply handler or Init frees it. It is set after the
  // manager check, since a return there would leave it set with no reply to come.
  _blockSendPkt = true;
  // A new outer map over the same inner maps.
  DataManager::EquipChangeMap state;
  for (const auto& [uid, slots] : _plan.ChangeState()) state.Set(uid, slots);
  engine::Ref<UIPanel_EquipChange> self(this);
  dm->SendPkt_EquipChange(
      swapCount, swaps, std::move(state),
      [self] {
        if (self) self->SuccessResultAct();
      },
      [self] {
        if (self) self->FailResultAct();
      });
}

// The rows are not rebuilt, as they were already redrawn with each exchange. Only the plan is
// emptied, so the next count starts from 0.
void UIPanel_EquipChange::SuccessResultAct() {
  _plan.Clear();
  _blockSendPkt = false;
  ModesOff();
  ChangeCounting(0);
}

void UIPanel_EquipChange::FailResultAct() {
  // The plan goes first, then the rows are built again and listed, so the screen drops the refused
  // changes in every category.
  Init();
  SetEquipScrollData();
  Filtering(true);
  ChangeCounting(0);
  ModesOff();
}

void UIPanel_EquipChange::LeaveWith(std::function<void()> leave) {
  if (_plan.Count() == 0) {
    leave();
    return;
  }
  engine::Ref<UIPanel_EquipChange> self(this);
  DialogSetup d;
  d.title = TableManager::GetLocalizeString("UI_OPTION_NOTIFICATION_TITLE", {});
  d.contents = TableManager::GetLocalizeString("MSG_NOT_SAVE_TEAMSETTING_PRESET", {});
  d.buttonType = eDialogButtonType::LeftButton | eDialogButtonType::RightButton;
  d.buttonTexts = {TableManager::GetLocalizeString("UI_BTN_STRING_CANCEL", {}),
                   TableManager::GetLocalizeString("UI_BTN_STRING_OK", {})};
  d.onClickAction = [self, leave = std::move(leave)](eDialogButtonType button) {
    // Either button ends in leave(); only the right one sends first. The send has to come before
    // it because closing the panel runs Init, which empties the plan that the swaps are read from.
    if (self && button == eDialogButtonType::RightButton)
      self->SendPkt_EquipSwap(static_cast<uint8_t>(self->_plan.Count()), self->_plan.SwapInfos());
    Utils::Popups().CloseDialog(eDialogWindow::Common);
    leave();
  };
  Utils::Popups().OpenDialog(eDialogWindow::Common, std::move(d));
}

// ---- Templates --------------------------------------------------------------------------------

void RegisterEquipChangeTemplates() {
  engine::Templates::RegisterDefault<UISlot_ChangeItem>({}, [](engine::TemplateContext& t, UISlot_ChangeItem& row) {
    if (auto* rt = engine::EnsureRectTransform(&t.root())) rt->SetSizeDelta({160.0f, 480.0f});
    // The list's layout lines rows up by their preferred size.
    auto* le = t.root().AddComponent<engine::LayoutElement>();
    le->preferredWidth = 160.0f;
    le->preferredHeight = 480.0f;
    if (row._imgFace) row._imgFace->SetRaycastTarget(false);
    // The select frame and the icons below are not declared in DeclareFields, so they are tied to
    // the row by hand here.
    row._charSelect = t.Child("_charSelect");
    row._charSelect->SetActive(false);
    for (size_t i = 0; i < row._itemIcons.size(); ++i) {
      const std::string path = "_itemIcons/" + std::to_string(i);
      auto* icon = t.Widget<UISlot_SwapItemIcon>(path);
      icon->_select = t.Child(path + "/_select");
      icon->_select->SetActive(false);
      if (auto* rt = engine::EnsureRectTransform(icon->gameObject())) {
        rt->SetSizeDelta({80.0f, 80.0f});
        // Icons are stacked downwards at a step of 90: icon 0 sits at 150, icon 1 at 60 and icon 4
        // at -210. With a height of 80, that leaves a gap of 10 between them.
        rt->SetAnchoredPosition({0.0f, 150.0f - 90.0f * static_cast<float>(i)});
      }
      // The pictures show; the select button over the whole icon takes the taps.
      for (engine::Graphic* g : std::initializer_list<engine::Graphic*>{
               icon->_imgIcon.Get(), icon->_imgGradeBG.Get(), icon->_imgLock.Get(), icon->_imgEquipped.Get(),
               icon->_imgUpArrow.Get(), icon->_imgCooltimeShadow.Get(), icon->_imgCommonShadow.Get(),
               icon->_imgEnchantIcon.Get(), icon->_imgPeriodCooltime.Get(), icon->_txtRefineVal.Get()})
        if (g) g->SetRaycastTarget(false);
      if (auto* rt = icon->_btnSelect ? engine::EnsureRectTransform(icon->_btnSelect->gameObject()) : nullptr)
        rt->StretchToParent();
      if (icon->_btnNotSell) icon->_btnNotSell->gameObject()->SetActive(false);
      row._itemIcons[i] = icon;
    }
    if (auto* rt = row._btnChange ? engine::EnsureRectTransform(row._btnChange->gameObject()) : nullptr) {
      rt->SetSizeDelta({120.0f, 60.0f});
      rt->SetAnchoredPosition({0.0f, 210.0f});
    }
  });
  RegisterWindowTemplate<UIPanel_EquipChange>([](engine::TemplateContext& t, UIPanel_EquipChange& p) {
    // One category is listed; one edit mode at most, the tooltip with neither.
    BuildTabSet(*t.Child("_categoryTabs"), {p._tglWeapon.Get(), p._tglAccesary.Get(), p._tglArcane.Get()}, 0);
    BuildTabSet(*t.Child("_editModes"), {p._tglQuickEdit.Get(), p._tglDetailEdit.Get()}, std::nullopt, true);
    int i = 0;
    for (engine::Component* c : std::initializer_list<engine::Component*>{
             p._btnClose.Get(), p._btnGotoHome.Get(), p._btnSave.Get(), p._btnFilter.Get(), p._tglWeapon.Get(),
             p._tglAccesary.Get(), p._tglArcane.Get(), p._tglQuickEdit.Get(), p._tglDetailEdit.Get()})
      if (auto* rt = c ? engine::EnsureRectTransform(c->gameObject()) : nullptr) {
        rt->SetSizeDelta({90.0f, 40.0f});
        // The index rises only for controls that exist, so a missing one leaves no gap. The first
        // sits at -400, the second at -305 and, with all nine present, the last at 360.
        rt->SetAnchoredPosition({-400.0f + 95.0f * static_cast<float>(i++), 320.0f});
      }
    if (auto* rt = p._swapScoll ? engine::EnsureRectTransform(p._swapScoll->gameObject()) : nullptr)
      rt->SetAnchoredPosition({0.0f, -40.0f});
  });
}

}  // namespace VORN
