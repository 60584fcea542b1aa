/*
 * Fills and wires small list cells, with a helper that writes refine levels as coloured text. The
 * shop icon and the experience card look up an item record, cancel sprite loads still running, and
 * start new ones whose callbacks put the pictures in place later. Those callbacks and the button
 * listeners hold a reference to their cell and test it before use, since they can fire after the
 * cell is gone. The quick-slot row instead runs through one reactive page value: its buttons
 * change the value, and a subscription updates the page number and the slots.
 */
#include "ui/framework/UIOtherSlots.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/ui/Templates.h"
#include "framework/Extensions.h"
#include "framework/ExtensionsUI.h"
#include "framework/MyDebug.h"
#include "runtime/Format.h"
#include "shell/Consts.h"
#include "shell/UISettings.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/cCharacterData.h"
#include "state/cItemData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cCharacterResourceTable.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cShopBasicTable.h"
#include "tables/gen/cStringTable.h"
#include "tables/gen/cSystemValueTable.h"
#include "ui/framework/UIItemIcon.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UISmallComponents.h"
#include "ui/framework/UITextTMPEx.h"

namespace VORN {

namespace other_slot_types {
VORN_REGISTER_TYPE(UISlot_NpcShopIcon)
VORN_REGISTER_TYPE(UISlot_ItemInfo)
VORN_REGISTER_TYPE(UISlot_TextTMPEx)
VORN_REGISTER_TYPE(UISlot_CharacterQuickSlot)
VORN_REGISTER_TYPE(UIEntry_LocalizedText)
VORN_REGISTER_TYPE(UISlot_LevelUpCard)
}  // namespace other_slot_types

// Both results are wrapped in a colour tag, so the label that shows them must parse rich text.
// With a system maximum of 15, a refine of 7 gives +7, and 15 or more gives MAX.
std::string RefineLevelText(int32_t refine) {
  const auto* values = TableManager::systemValueTable();
  const int32_t max = values ? values->TryGetInt32(Consts::ITEM_MAX_REINFORCE_COUNT_SYSTEM_KEY, 0) : 0;
  const std::string colour = engine::ColorUtility::ToHtmlStringRGBA(UISettings::COLOR_UPGRADE_GAUGEGRADE());
  return refine >= max ? "<color=#" + colour + ">MAX</color>" : runtime::Format("<color=#{0}>+{1}</color>", {colour, refine});
}

// ---- NPC shop icon.

void UISlot_NpcShopIcon::Setup(int64_t itemIndex, bool isTooltip) {
  // Nothing is stored before this check, so an unknown item leaves the cell showing what it showed
  // before.
  const auto record = detail::Row(TableManager::itemBasicTable(), itemIndex);
  if (!record) {
    MyDebug::LogError(runtime::Format("UISlot_NpcShopIcon.Set : Not find itemBasicTable = {0}", {itemIndex}));
    return;
  }
  _itemBasicTable = record;
  _count = 0;
  _tooltipActive = isTooltip;
  // SetUI reads the item record from the member, so the record has to be stored first.
  SetUI();
  if (!_txtValue) return;
  _txtValue->gameObject()->SetActive(true);
  // Blanked first because the cell may still carry another item's level. From here on, only
  // equipment with a refine above 0 writes to it.
  _txtValue->SetText("");
  if (record->ITEM_TYPE_01 != eItemType::EQUIP) return;
  // An item can be sold in several shop rows. The first one in the walk decides the count and the
  // refine level, and later matches are ignored.
  std::shared_ptr<tbl::cShopBasicTable_Record> product;
  detail::ForEachRow(TableManager::shopBasicTable(), [&](const auto& r) {
    if (!product && r && r->ITEM_INDEX == itemIndex) product = r;
  });
  if (!product) return;
  _count = product->ITEM_COUNT;
  if (product->REIN_VALUE > 0) _txtValue->SetText(RefineLevelText(product->REIN_VALUE));
}

// Takes the count and refine level from the given shop row, where the index overload has to search
// for one. The tooltip switch is left as it was.
void UISlot_NpcShopIcon::Setup(std::shared_ptr<const tbl::cShopBasicTable_Record> product, bool isShowCount) {
  if (!product) return;
  const auto record = detail::Row(TableManager::itemBasicTable(), product->ITEM_INDEX);
  if (!record) {
    MyDebug::LogError(runtime::Format("UISlot_NpcShopIcon.Set : Not find itemBasicTable = {0}", {product->ITEM_INDEX}));
    return;
  }
  _currentTable = product;
  _itemBasicTable = record;
  _count = 0;
  SetUI();
  if (!_txtValue) return;
  // With the label hidden the count stays 0, as set above.
  _txtValue->gameObject()->SetActive(isShowCount);
  if (!isShowCount) return;
  _count = product->ITEM_COUNT;
  // The one label has two uses: equipment shows its refine level, anything else its count. A count
  // of 1 or a refine of 0 leaves it blank, while a count of 2 or a refine of 1 is written.
  if (record->ITEM_TYPE_01 != eItemType::EQUIP) {
    _txtValue->SetText(_count < 2 ? std::string() : Arvelin::Extensions::ToStringItemCount(_count, int64_t{99999999}));
  } else {
    _txtValue->SetText(product->REIN_VALUE < 1 ? std::string() : RefineLevelText(product->REIN_VALUE));
  }
}

// Restarts the pictures for the stored item record. A load still running is stopped before its
// replacement starts, otherwise the previous item's sprite could arrive last and overwrite the new
// one.
void UISlot_NpcShopIcon::SetUI() {
  engine::Ref<UISlot_NpcShopIcon> self(this);
  if (_corUpdateIcon) UIManagerSprites::StopLoadAtlasSprite(_corUpdateIcon);
  _corUpdateIcon = UIManagerSprites::LoadItemIcon(_itemBasicTable, [self](engine::Sprite* s) {
    if (!self) return;
    // The request is dropped once it has delivered, so a later SetUI or OnDestroy does not try to
    // stop a finished load.
    self->_corUpdateIcon.reset();
    if (self->_imgItem) self->_imgItem->SetSprite(s);
  });
  if (_imgBackground) {
    // Hidden until the new sprite arrives, so the grade of the previous item is not seen behind
    // the new icon.
    _imgBackground->gameObject()->SetActive(false);
    if (_corUpdateGradeBG) UIManagerSprites::StopLoadAtlasSprite(_corUpdateGradeBG);
    _corUpdateGradeBG = UIManagerSprites::LoadItemGradeBG(_itemBasicTable, [self](engine::Sprite* s) {
      if (!self) return;
      self->_corUpdateGradeBG.reset();
      if (!self->_imgBackground) return;
      self->_imgBackground->gameObject()->SetActive(true);
      self->_imgBackground->SetSprite(s);
      // Played only after the background is active again. The animation key comes from the item
      // record held at this moment, and the animator itself may be absent.
      if (self->_backgroundAnimator && self->_itemBasicTable)
        self->_backgroundAnimator->Play(self->_itemBasicTable->GetGradeAniKey(), 0, 0.0f);
    });
  }
  SetExclusive();
}

// Shows which hero an artifact or artifact piece belongs to, and hides the mark for other item
// kinds. The hero index is the item's VARIABLE_VALUE.
void UISlot_NpcShopIcon::SetExclusive() {
  Arvelin::UIImage* hero = _imgExclusiveCharIcon.Get();
  if (!hero || !_itemBasicTable) return;
  // The mark's parent is switched, so the blind beside it goes on and off too. A mark without a
  // parent is switched by itself.
  engine::Transform* frameTf = hero->transform()->parent();
  engine::GameObject* frame = frameTf ? frameTf->gameObject() : hero->gameObject();
  const eNetItemSubType sub = _itemBasicTable->ITEM_TYPE_02;
  if (sub != eNetItemSubType::ARTIFACT && sub != eNetItemSubType::ARTIFACT_RISE_PIECE) {
    frame->SetActive(false);
    return;
  }
  frame->SetActive(true);
  const int64_t heroIndex = _itemBasicTable->VARIABLE_VALUE;
  // The blind covers equipment that belongs to a hero other than the current leader. With leader 3
  // and an item for hero 5 it is on; with leader 5 it is off. It is also off when no leader data
  // is found.
  if (_imgCharIconBlind) {
    std::shared_ptr<cCharacterData> leader;
    if (DataManager* data = DataManager::inst(); data && data->GetUserPawnData(data->LeaderUid()))
      if (const auto* h = data->HaveCharacterDatas().Find(data->LeaderUid())) leader = *h;
    _imgCharIconBlind->SetEnabled(_itemBasicTable->ITEM_TYPE_01 == eItemType::EQUIP && leader &&
                                  leader->TableIndex() != heroIndex);
  }
  // An index below 1 names no hero: the frame stays visible but the hero picture is turned off.
  if (heroIndex < 1) {
    hero->SetEnabled(false);
    return;
  }
  const auto res = detail::Row(TableManager::characterResourceTable(), heroIndex);
  if (!res) return;
  // Stops the previous hero's load so that its sprite cannot replace the one requested next.
  StopRoutine(_corUpdateSprite);
  engine::Ref<UISlot_NpcShopIcon> self(this);
  _corUpdateSprite = UIManagerSprites::LoadSprite(
      "UIAtlas_Icon_Character", res->ICON_ASSETKEY,
      [self](engine::Sprite* s) {
        if (!self || !self->_imgExclusiveCharIcon) return;
        self->_imgExclusiveCharIcon->SetSprite(s);
        // Turned on here because an earlier item without a hero may have disabled the image.
        self->_imgExclusiveCharIcon->SetEnabled(true);
      },
      true);
}

// The listener is added once and reads the item and the tooltip switch at the time of the click,
// so later Setup calls need no rewiring.
engine::Routine UISlot_NpcShopIcon::Start() {
  if (_toolipBtn) {
    engine::Ref<UISlot_NpcShopIcon> self(this);
    _toolipBtn->onClick().AddListener([self] {
      if (!self || !self->_tooltipActive || !self->_itemBasicTable) return;
      UIManager::OpenWindow(UIManager::ResolveWindowType("UIPopup_ItemTooltip_New", Arvelin::UIPopup::StaticType()),
                            engine::AnyList{engine::Any(std::make_shared<cItemData>(self->_itemBasicTable->ITEM_INDEX, 1))});
    });
  }
  co_return;
}

// Stops the loads before the base class tears the cell down.
void UISlot_NpcShopIcon::OnDestroy() {
  if (_corUpdateIcon) UIManagerSprites::StopLoadAtlasSprite(_corUpdateIcon);
  if (_corUpdateGradeBG) UIManagerSprites::StopLoadAtlasSprite(_corUpdateGradeBG);
  _corUpdateIcon.reset();
  _corUpdateGradeBG.reset();
  StopRoutine(_corUpdateSprite);
  Arvelin::UISlot::OnDestroy();
}

// ---- Experience card of the hero level-up screen.

void UISlot_LevelUpCard::DeclareFields(engine::WidgetFields<UISlot_LevelUpCard>& f) {
  using S = UISlot_LevelUpCard;
  f.Field("_imgItemBg", &S::_imgItemBg);
  f.Field("_imgItemIcon", &S::_imgItemIcon);
  f.Field("_txtHaveCount", &S::_txtHaveCount);
  f.Field("_txtUseCount", &S::_txtUseCount);
  f.Field("_btnPlus", &S::_btnPlus);
  f.Field("_btnMinus", &S::_btnMinus);
  f.Field("_select", &S::_select);
}

// Subscribes to the buttons once. The handlers look up the callbacks and slot index when pressed,
// so each Setup can replace them without subscribing again.
void UISlot_LevelUpCard::Awake() {
  Arvelin::UISlot::Awake();
  engine::Ref<UISlot_LevelUpCard> self(this);
  auto wire = [&](UIButtonObserver* button, bool plus) {
    if (!button) return;
    // The subscription is kept so that OnDestroy can end it.
    _presses.push_back(button->OnPointerDownAsObservable().Subscribe([self, plus](const uint8_t&) {
      if (self && self->_onCardPointerDownFunc) self->_onCardPointerDownFunc(self.Get(), plus, self->_slotIdx);
    }));
    _presses.push_back(button->OnPointerUpAsObservable().Subscribe([self](const uint8_t&) {
      if (self && self->_onCardPointerUpFunc) self->_onCardPointerUpFunc();
    }));
  };
  wire(_btnPlus.Get(), true);
  wire(_btnMinus.Get(), false);
}

void UISlot_LevelUpCard::Setup(const engine::AnyArgs& args_) {
  // The slot index and the card are both required; with fewer arguments the cell stays unchanged.
  if (!args_ || args_->size() < 2) return;
  (*args_)[0].TryGet(_slotIdx);
  (*args_)[1].TryGet(_slotData);
  // Cleared before the optional arguments are read, so a reused cell does not go on calling the
  // screen that filled it earlier.
  _onCardPointerDownFunc = nullptr;
  _onCardPointerUpFunc = nullptr;
  if (args_->size() > 2) (*args_)[2].TryGet(_onCardPointerDownFunc);
  if (args_->size() > 3) (*args_)[3].TryGet(_onCardPointerUpFunc);
  if (_btnMinus) _btnMinus->gameObject()->SetActive(false);
  if (_select) _select->gameObject()->SetActive(false);
  // Loads for the previous card are cancelled even when the new item has no record, or they would
  // fill the images after all.
  if (_bgLoad) UIManagerSprites::StopLoadAtlasSprite(_bgLoad);
  if (_iconLoad) UIManagerSprites::StopLoadAtlasSprite(_iconLoad);
  _bgLoad.reset();
  _iconLoad.reset();
  const auto record = detail::Row(TableManager::itemBasicTable(), _slotData.itemIndex);
  if (record) {
    engine::Ref<UISlot_LevelUpCard> self(this);
    _bgLoad = UIManagerSprites::LoadItemGradeBG(record, [self](engine::Sprite* s) {
      if (self && self->_imgItemBg) self->_imgItemBg->SetSprite(s);
    });
    _iconLoad = UIManagerSprites::LoadItemIcon(record, [self](engine::Sprite* s) {
      if (self && self->_imgItemIcon) self->_imgItemIcon->SetSprite(s);
    });
  } else {
    Arvelin::Extensions::Null(_imgItemBg.Get());
    Arvelin::Extensions::Null(_imgItemIcon.Get());
  }
  // Comes last and settles the minus button, which was hidden above, from the card's use count.
  UpdateUI(_slotData);
}

// Refreshes the counts without touching the sprites, which suits repeated plus and minus steps. A
// card for a different item needs Setup, as the old pictures would stay.
void UISlot_LevelUpCard::UpdateUI(const Card& card) {
  _slotData = card;
  if (_txtHaveCount) _txtHaveCount->SetText("x" + Arvelin::Extensions::ToStringMoney(card.haveCount));
  if (_txtUseCount) _txtUseCount->SetText(Arvelin::Extensions::ToStringMoney(card.useCount));
  // Minus is offered only while at least one card is in use.
  if (_btnMinus) _btnMinus->gameObject()->SetActive(card.useCount > 0);
}

// Ends the button subscriptions first, then the loads, before the base class cleans up.
void UISlot_LevelUpCard::OnDestroy() {
  for (auto& d : _presses) d.Dispose();
  _presses.clear();
  if (_bgLoad) UIManagerSprites::StopLoadAtlasSprite(_bgLoad);
  if (_iconLoad) UIManagerSprites::StopLoadAtlasSprite(_iconLoad);
  Arvelin::UISlot::OnDestroy();
}

void RegisterOtherSlotTemplates() { engine::Templates::RegisterDefault<UISlot_LevelUpCard>(); }

// ---- Item with its name.

void UISlot_NpcShopIcon::DeclareFields(engine::WidgetFields<UISlot_NpcShopIcon>& f) {
  using S = UISlot_NpcShopIcon;
  f.Field("_imgBackground", &S::_imgBackground);
  // Optional, matching the null test before the animation is played.
  f.Optional("_backgroundAnimator", &S::_backgroundAnimator);
  f.Field("_imgItem", &S::_imgItem);
  f.Field("_txtValue", &S::_txtValue);
  f.Field("_toolipBtn", &S::_toolipBtn);
  // SetExclusive finds the frame as this image's parent. Moving the image elsewhere in the
  // template would make it switch the wrong object.
  f.Field("_exclusiveFrame/_imgExclusiveCharIcon", &S::_imgExclusiveCharIcon);
  f.Field("_exclusiveFrame/_imgCharIconBlind", &S::_imgCharIconBlind);
}

void UISlot_ItemInfo::DeclareFields(engine::WidgetFields<UISlot_ItemInfo>& f) {
  f.Field("_itemIcon", &UISlot_ItemInfo::_itemIcon);
  f.Field("_txtItemName", &UISlot_ItemInfo::_txtItemName);
  f.Field("_btnSelect", &UISlot_ItemInfo::_btnSelect);
}

void UISlot_ItemInfo::Awake() {
  Arvelin::UISlot::Awake();
  if (!_btnSelect) return;
  engine::Ref<UISlot_ItemInfo> self(this);
  // The callback and item index are read at the click, so Setup may run after this.
  _btnSelect->onClick().AddListener([self] {
    if (self && self->_onClickFunc) self->_onClickFunc(self->_itemIdx);
  });
}

void UISlot_ItemInfo::Setup(const engine::AnyArgs& args_) {
  if (!args_ || args_->empty()) return;
  (*args_)[0].TryGet(_itemIdx);
  // One item is assumed when the list gives no count.
  int32_t count = 1;
  if (args_->size() > 1) (*args_)[1].TryGet(count);
  // The icon is another slot with its own argument list, so index and count are packed again for
  // it.
  if (_itemIcon) _itemIcon->Setup(engine::AnyList{engine::Any(_itemIdx), engine::Any(count)});
  if (args_->size() > 2) (*args_)[2].TryGet(_onClickFunc);
  const auto record = detail::Row(TableManager::itemBasicTable(), _itemIdx);
  if (record && _txtItemName) _txtItemName->SetText(Utils::GetItemName(*record, ""));
}

// ---- Key-aware label cell.

void UISlot_TextTMPEx::Awake() {
  Arvelin::UISlot::Awake();
  // A label already assigned is kept; otherwise the component on the same object is used.
  if (!_text) _text = GetComponent<UITextTMPEx>();
}

void UISlot_TextTMPEx::Setup(const engine::AnyArgs& args_) {
  // Missing arguments, or a first argument that is not a string, leave this empty and so clear the
  // label.
  std::string text;
  if (args_ && !args_->empty()) (*args_)[0].TryGet(text);
  if (_text) _text->SetText(text);
}

std::string UISlot_TextTMPEx::StringKey() const { return _text ? _text->StringKey() : std::string(); }
void UISlot_TextTMPEx::SetStringKey(std::string key) {
  if (_text) _text->SetStringKey(std::move(key));
}

// ---- Quick-slot pages.

engine::Routine UISlot_CharacterQuickSlot::Start() {
  // The base row finishes its own start before the page handlers are attached.
  co_await UISlot_InventoryQuickSlot::Start();
  engine::Ref<UISlot_CharacterQuickSlot> self(this);
  // Pages run from 0 to kLastPage and both buttons clamp: on page 0 previous stays at 0, and on
  // page 3 next gives min(3, 4) = 3.
  if (_btnPrev) _btnPrev->onClick().AddListener([self] {
    if (self) self->_slot.SetValue(std::max(0, self->_slot.Value() - 1));
  });
  if (_btnNext) _btnNext->onClick().AddListener([self] {
    if (self) self->_slot.SetValue(std::min(kLastPage, self->_slot.Value() + 1));
  });
  _pageObserver = _slot.Subscribe([self](const int32_t& page) {
    if (!self) return;
    // Pages count from 0 but are shown from 1, so page 3 reads 4.
    if (self->_txtSlot) self->_txtSlot->SetText(std::to_string(page + 1));
    self->SetSlotIndex(page);
  });
}

void UISlot_CharacterQuickSlot::OnDestroy() {
  // Ended before the base class cleans up, so a page change can no longer reach the slots.
  _pageObserver.Dispose();
  UISlot_InventoryQuickSlot::OnDestroy();
}

// ---- Fixed localised label.

void UIEntry_LocalizedText::Awake() {
  Arvelin::UIEntry::Awake();
  Arvelin::UITextTMP* label = GetComponent<Arvelin::UITextTMP>();
  const cStringTable* strings = TableManager::stringTable();
  // The text is set once, so the key must be in place before Awake. Without a string table the raw
  // key is shown.
  if (label) label->SetText(strings ? strings->GetLocalizeString(_key) : _key);
}

// The label gets its text from its key in Awake, so a call here only logs an error.
void UIEntry_LocalizedText::Setup(const engine::AnyArgs&) {
  MyDebug::LogError("UIEntry_LocalizedText.Setup : not supported");
}

}  // namespace VORN
