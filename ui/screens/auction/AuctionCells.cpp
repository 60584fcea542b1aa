/*
 * Fills the auction's four kinds of list cell: an item type with its price and listing count, a
 * single listing, a bookmark and a recommendation. Awake attaches the button and toggle handlers
 * once; Setup then unpacks its arguments by position, stores data and callbacks and draws the
 * cell, and the handlers read what Setup stored last. Bookmark toggles of three cells go through
 * SwitchBookmark, which edits the list in the auction model. Setup moves toggles without notice,
 * so that drawing a cell does not count as a tap.
 */
#include "ui/screens/auction/AuctionCells.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

#include "engine/AssetCatalogue.h"
#include "engine/GameObject.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Templates.h"
#include "runtime/Format.h"
#include "runtime/Numbers.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/cItemData.h"
#include "tables/TableManager.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cItemEquipTable.h"
#include "tables/gen/cSystemValueTable.h"
#include "ui/framework/UIItemTypes.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/framework/UIPartsGrid.h"
#include "ui/framework/UISlot_ItemIcon.h"
#include "ui/screens/auction/AuctionParts.h"
#include "ui/screens/auction/UIPanel_AuctionMain.h"
#include "ui/screens/auction/UIPopup_AuctionTransactionItemInfo.h"
#include "ui/screens/items/tooltip/UIPopup_ItemTooltip_New.h"
#include "ui/screens/shop/ShopWidgets.h"

namespace VORN {

namespace auction_cell_types {
VORN_REGISTER_TYPE(UISlot_AuctionTypeItem)
VORN_REGISTER_TYPE(UISlot_AuctionBuyItem)
VORN_REGISTER_TYPE(UISlot_AuctionBookmarkItem)
VORN_REGISTER_TYPE(UISlot_AuctionRecommendItem)
}  // namespace auction_cell_types

namespace auction_cells {

using ItemRecord = std::shared_ptr<tbl::cItemBasicTable_Record>;
using EquipRecord = std::shared_ptr<tbl::cItemEquipTable_Record>;

using auction_parts::EquipOf;
using auction_parts::ItemOf;
using auction_parts::Model;
using auction_parts::Money;
using auction_parts::SetActive;
using auction_parts::Shown;

// Null without a data manager; callers pass the result on as it is.
std::shared_ptr<cCharacterData> Leader() {
  DataManager* dm = DataManager::inst();
  return dm ? dm->LeaderCharData() : nullptr;
}


// The item's name in its grade's colour (no format of its own picks it).
void Name(engine::Text* text, const tbl::cItemBasicTable_Record& item) {
  if (text) text->SetText(Utils::GetItemName(item, std::string_view()));
}

// The string key is made from the enumerator's name, so an ability type needs a text under
// UI_ITEM_EQUIP_ followed by that name.
std::string AbilityName(eNetAbilityType type) {
  return TableManager::GetLocalizeString(runtime::Format("UI_ITEM_EQUIP_{0}", {std::string(EnumNameeNetAbilityType(type))}));
}

// Equipment shows "type : value"; without an equipment row the line keeps
// its text.
void AbilityLine(engine::Text* text, const tbl::cItemBasicTable_Record& item, const cItemData* object) {
  if (!text) return;
  if (item.ITEM_TYPE_01 != eItemType::EQUIP) {
    text->gameObject()->SetActive(false);
    return;
  }
  // Switched back on because the same cell may have shown a non-equipment item before, which hides
  // the line.
  text->gameObject()->SetActive(true);
  const auto equip = EquipOf(item.ITEM_INDEX);
  if (!equip) return;
  // A concrete item gives its own value; a cell that stands for an item type passes null and gets
  // the table's base value.
  const int64_t value = object ? object->MainAbilityValue() : equip->MAIN_ABILITY_VALUE;
  text->SetText(runtime::Format("{0} : {1}", {AbilityName(equip->MAIN_ABILITY_TYPE), value}));
}

// Position of the item's bookmark, or -1. It holds only until the list changes, as an erase shifts
// the entries behind it.
int64_t MarkIndexOf(const std::vector<cAuctionData::sBookmarkData>& marks, int64_t itemIdx) {
  const auto it = std::find_if(marks.begin(), marks.end(), [itemIdx](const auto& b) { return b.itemIdx == itemIdx; });
  return it == marks.end() ? -1 : it - marks.begin();
}

int32_t BookmarkLimit() { return auction_parts::SystemInt("AUCTION_BOOKMARK_VALUE"); }

// The bookmark switch: appends on, removes off. `limited` refuses beyond
// the limit (the switch goes back off); false when refused.
bool SwitchBookmark(Arvelin::UIToggle* toggle, int64_t itemIdx, bool on, bool limited, bool registered) {
  cAuctionData* model = Model();
  if (!model) return false;
  auto& marks = model->BookmarkIdxs();
  const int64_t at = MarkIndexOf(marks, itemIdx);
  // Switching on an item already marked, or off one that is not, falls through both branches and
  // returns true with the list unchanged. That keeps an item from being listed twice.
  if (on && at < 0) {
    // With a limit of 3, the third bookmark is taken at size 2 and the fourth refused at size 3.
    if (limited && static_cast<int64_t>(marks.size()) >= BookmarkLimit()) {
      Utils::OpenMsg("ERRMSG_BOOKMARK_OVER");
      // Without notice, or the toggle's listener would call back in here with `on` false.
      if (toggle) toggle->SetIsOnWithoutNotify(false);
      return false;
    }
    marks.emplace_back(itemIdx, registered);
  } else if (!on && at >= 0) {
    marks.erase(marks.begin() + at);
  }
  return true;
}

void SetupIcon(UISlot_ItemIcon* icon, std::shared_ptr<cItemData> item, bool withHero,
               UISlot_ItemIcon::SelectCallback onSelect) {
  if (!icon) return;
  // The icon reads these by position, so the hero's place is filled even when no hero is wanted: a
  // typed null keeps the callback fifth.
  icon->Setup(engine::AnyList{engine::Any(std::move(item)), engine::Any(eInventoryMode::Auction), engine::Any(false),
                              engine::Any(withHero ? Leader() : std::shared_ptr<cCharacterData>()),
                              engine::Any(std::move(onSelect))});
}

// The tooltip of a listing, whose buy button buys what the window holds.
void OpenTooltip(const cAuctionData::sBuySlotDetailData& listing, std::shared_ptr<cItemData> item) {
  // The window's selection is set before the tooltip opens. If the auction window is not there,
  // the tooltip still opens, but no selection is stored.
  if (auto* panel = UIManager::GetWindow<UIPanel_AuctionMain>()) panel->CurSelectSlotData = listing;
  UIManager::OpenWindow<UIPopup_ItemTooltip_New>(
      engine::AnyList{engine::Any(std::move(item)), engine::Any(eInventoryMode::Auction), engine::Any(Leader())});
}


// Base size shared by the four row templates. The layout element states the same 700 by 100 as
// preferred size, for a parent layout group that sizes its children.
void RowTemplate(engine::TemplateContext& t) {
  engine::EnsureRectTransform(&t.root())->SetSizeDelta({700.0f, 100.0f});
  auto* le = t.root().AddComponent<engine::LayoutElement>();
  le->preferredWidth = 700.0f;
  le->preferredHeight = 100.0f;
}

}  // namespace auction_cells

using namespace auction_cells;

// Price per piece, rounded to two decimals, with the decimals shown only when there are some. 1000
// for 4 pieces gives 250; 1000 for 3 gives 333.33.
std::string AuctionUnitPriceText(int64_t price, int32_t stack) {
  // No stack to divide by: the price is its own unit.
  if (stack <= 0) return Money(price);
  const float each = static_cast<float>(price) / static_cast<float>(stack);
  const float cents = each * 100.0f;
  // Rounds in hundredths. In the default rounding mode an exact half goes to the even neighbour: 1
  // for 8 pieces is 12.5 hundredths, which becomes 12 and so 0.12.
  const double unit = std::nearbyint(static_cast<double>(cents)) / 100.0;
  if (unit != std::floor(unit)) return runtime::ToString(unit, "N2");
  return runtime::ToString(unit, "###,##0");
}

// --- The type cell --------------------------------------------------------------------------------------

void UISlot_AuctionTypeItem::DeclareFields(engine::WidgetFields<UISlot_AuctionTypeItem>& f) {
  using S = UISlot_AuctionTypeItem;
  f.Field("_tglBookmark", &S::_tglBookmark);
  f.Field("_itemIcon", &S::_itemIcon);
  f.Field("_txtItemName", &S::_txtItemName);
  f.Field("_txtItemAbility", &S::_txtItemAbility);
  f.Field("_txtSellPrice", &S::_txtSellPrice);
  f.Field("_btnSellList", &S::_btnSellList);
  f.Field("_txtSellListName", &S::_txtSellListName);
  f.Field("_imgBlind", &S::_imgBlind);
}

void UISlot_AuctionTypeItem::Awake() {
  Arvelin::UISlot::Awake();
  engine::Ref<UISlot_AuctionTypeItem> self(this);
  shopui::Bind(_btnSellList.Get(), [self] {
    if (!self) return;
    // The cover over the cell doubles as its state: Setup shows it for an item without a price,
    // and a tap then gives a message instead of the list.
    if (Shown(self->_imgBlind.Get())) {
      Utils::OpenMsg("ERRMSG_AUCTION_NOT_REGIST_ITEM");
      return;
    }
    if (self->_clickSellListFunc) self->_clickSellListFunc(self->_data.itemIdx);
  });
  if (_tglBookmark)
    _tglBookmark->onValueChanged().AddListener([self](bool on) {
      if (self) self->OnBookmark(on);
    });
}

void UISlot_AuctionTypeItem::Setup(const engine::AnyArgs& args_) {
  // Cleared first, so a refill with fewer arguments does not keep the previous item's data or
  // callbacks.
  _data = {};
  _clickSellListFunc = {};
  _onShowScrollArrowFunc = {};
  if (args_ && !args_->empty()) (*args_)[0].TryGet(_data);
  if (args_ && args_->size() > 1) (*args_)[1].TryGet(_clickSellListFunc);
  if (args_ && args_->size() > 2) (*args_)[2].TryGet(_onShowScrollArrowFunc);
  SetActive(_imgBlind.Get(), _data.itemPrice <= 0);
  // The toggle follows the model's list and not an argument, so a bookmark changed elsewhere shows
  // at the next Setup.
  if (cAuctionData* model = Model(); model && _tglBookmark)
    _tglBookmark->SetIsOnWithoutNotify(MarkIndexOf(model->BookmarkIdxs(), _data.itemIdx) >= 0);
  // Reports true here, while the listing cell reports false at the end of its Setup.
  if (_onShowScrollArrowFunc) _onShowScrollArrowFunc(true);
  engine::Ref<UISlot_AuctionTypeItem> self(this);
  UISlot_ItemIcon::SelectCallback onSelect = [self](bool on, std::shared_ptr<cItemData> item) {
    if (self) self->OnIconSelect(on, std::move(item));
  };
  const auto item = ItemOf(_data.itemIdx);
  const bool equip = item && item->ITEM_TYPE_01 == eItemType::EQUIP;
  SetupIcon(_itemIcon.Get(), std::make_shared<cItemData>(_data.itemIdx), equip, std::move(onSelect));
  // The cell stands for a kind of item and not for a stack, so the icon's count is blanked.
  if (!equip && _itemIcon) _itemIcon->SetCount(std::string());
  // An index without a table row still gets its icon set up, but the texts keep what they had.
  if (!item) return;
  AbilityLine(_txtItemAbility.Get(), *item, nullptr);
  Name(_txtItemName.Get(), *item);
  shopui::Label(_txtSellPrice.Get(), runtime::ToString(_data.itemPrice, "#,##0.##"));
  // With no listings the placeholder is filled with an empty string, so the button shows no 0.
  shopui::Label(_txtSellListName.Get(),
                _data.itemCnt >= 1 ? TableManager::GetLocalizeString("UI_AUCTION_SALE_LIST_BUTTON", {_data.itemCnt})
                                   : TableManager::GetLocalizeString("UI_AUCTION_SALE_LIST_BUTTON", {std::string()}));
}

void UISlot_AuctionTypeItem::OnBookmark(bool on) {
  // Subject to the limit; the item is recorded as registered when it has a price, the same test
  // that hides the cover.
  SwitchBookmark(_tglBookmark.Get(), _data.itemIdx, on, true, _data.itemPrice > 0);
}

void UISlot_AuctionTypeItem::OnIconSelect(bool on, std::shared_ptr<cItemData> item) {
  // The icon reports deselection as well; only a selection opens the tooltip.
  if (!on) return;
  // No single listing is behind this cell, so one is made up from the item and its price; the
  // other fields keep their defaults.
  cAuctionData::sBuySlotDetailData listing;
  listing.itemIdx = _data.itemIdx;
  listing.itemPrice = runtime::DoubleToInt64(_data.itemPrice);
  OpenTooltip(listing, std::move(item));
}

// --- The listing cell ------------------------------------------------------------------------------------

void UISlot_AuctionBuyItem::DeclareFields(engine::WidgetFields<UISlot_AuctionBuyItem>& f) {
  using S = UISlot_AuctionBuyItem;
  f.Field("_btnSelect", &S::_btnSelect);
  f.Field("_tglBuyMark", &S::_tglBuyMark);
  f.Field("_itemIcon", &S::_itemIcon);
  f.Field("_txtItemName", &S::_txtItemName);
  f.Field("_txtItemAbility", &S::_txtItemAbility);
  f.Field("_txtBuyUnitPrice", &S::_txtBuyUnitPrice);
  f.Field("_txtEnchantInfo", &S::_txtEnchantInfo);
  f.Field("_txtBuyPrice", &S::_txtBuyPrice);
  f.Field("_imgMineIcon", &S::_imgMineIcon);
}

void UISlot_AuctionBuyItem::Awake() {
  Arvelin::UISlot::Awake();
  engine::Ref<UISlot_AuctionBuyItem> self(this);
  shopui::Bind(_btnSelect.Get(), [self] {
    // The player's own listing does not open the purchase window.
    if (!self || self->_slotData.isMine) return;
    UIManager::OpenWindow<UIPopup_AuctionTransactionItemInfo>(
        engine::AnyList{engine::Any(eAuctionType::BUY), engine::Any(self->_item), engine::Any(self->_slotData.slotUid),
                        engine::Any(self->_slotData.itemPrice)});
  });
  if (_tglBuyMark)
    _tglBuyMark->onValueChanged().AddListener([self](bool on) {
      if (self) self->OnMark(on);
    });
}

// A cell shown again starts unmarked; Setup puts the mark back if the caller says so. Without
// notice, so the window's selection is not touched.
void UISlot_AuctionBuyItem::OnEnable() {
  Arvelin::UISlot::OnEnable();
  if (_tglBuyMark) _tglBuyMark->SetIsOnWithoutNotify(false);
}

// Arguments in order: slot index, listing, marked, scroll arrow callback, selection callback.
// Trailing ones may be left out.
void UISlot_AuctionBuyItem::Setup(const engine::AnyArgs& args_) {
  bool marked = false;
  _onShowScrollArrowFunc = {};
  _onUpdateBuyListFunc = {};
  if (args_) {
    if (args_->size() > 0) (*args_)[0].TryGet(_slotIdx);
    if (args_->size() > 1) (*args_)[1].TryGet(_slotData);
    if (args_->size() > 2) (*args_)[2].TryGet(marked);
    if (args_->size() > 3) (*args_)[3].TryGet(_onShowScrollArrowFunc);
    if (args_->size() > 4) (*args_)[4].TryGet(_onUpdateBuyListFunc);
  }
  if (_tglBuyMark) _tglBuyMark->SetIsOnWithoutNotify(marked);
  SetActive(_imgMineIcon.Get(), _slotData.isMine);
  const auto item = ItemOf(_slotData.itemIdx);
  // Without a table row the cell stops here, with only the mark and the owner icon updated.
  if (!item) return;
  engine::Ref<UISlot_AuctionBuyItem> self(this);
  UISlot_ItemIcon::SelectCallback onSelect = [self](bool on, std::shared_ptr<cItemData> icon) {
    if (self) self->OnIconSelect(on, std::move(icon));
  };
  // Kept as a member because the select button hands this same object to the purchase window.
  _item = std::make_shared<cItemData>(_slotData.itemUid, _slotData.itemIdx, int64_t{_slotData.itemCnt});
  if (item->ITEM_TYPE_01 == eItemType::EQUIP) {
    // Refine and enchants go onto the object before the icon and the ability line are drawn from
    // it.
    _item->SetEquipAbility(_slotData.itemIdx, _slotData.itemRefine);
    if (_slotData.enchantAbilities) _item->Apply(*_slotData.enchantAbilities);
    SetupIcon(_itemIcon.Get(), _item, true, std::move(onSelect));
    AbilityLine(_txtItemAbility.Get(), *item, _item.get());
    SetActive(_txtBuyUnitPrice.Get(), false);
    SetActive(_txtEnchantInfo.Get(), true);
    std::string lines;
    // One line per enchant with breaks only between them: two enchants give "A : 5", a break, "B :
    // 3". Without a list the text becomes empty, which clears the lines of an earlier item.
    if (_slotData.enchantAbilities)
      for (const auto& e : *_slotData.enchantAbilities) {
        if (!lines.empty()) lines += "\n";
        const std::string name = TableManager::GetLocalizeString(
            runtime::Format("UI_REIN_ENCH_ABILITY_{0}", {std::string(EnumNameeNetAbilityType(e.key))}));
        lines += runtime::Format("{0} : {1}", {name, e.value});
      }
    shopui::Label(_txtEnchantInfo.Get(), std::move(lines));
  } else {
    // Mirror of the equipment branch: each branch sets the visibility of both the enchant text and
    // the unit price, because a cell can change from one kind to the other.
    SetActive(_txtItemAbility.Get(), false);
    SetActive(_txtEnchantInfo.Get(), false);
    SetActive(_txtBuyUnitPrice.Get(), true);
    shopui::Label(_txtBuyUnitPrice.Get(), AuctionUnitPriceText(_slotData.itemPrice, _slotData.itemCnt));
    SetupIcon(_itemIcon.Get(), _item, false, std::move(onSelect));
  }
  Name(_txtItemName.Get(), *item);
  shopui::Label(_txtBuyPrice.Get(), Money(_slotData.itemPrice));
  if (_onShowScrollArrowFunc) _onShowScrollArrowFunc(false);
}

void UISlot_AuctionBuyItem::OnMark(bool on) {
  // The callback answers whether the change was accepted; without a callback nothing is refused.
  if (!_onUpdateBuyListFunc || _onUpdateBuyListFunc(on, _slotIdx, _slotData)) return;
  // Over the selection limit: switched back off, which deselects in turn.
  if (_tglBuyMark) _tglBuyMark->SetIsOn(false);
  Utils::OpenMsg("MSG_AUCTION_SELECT_ITEM_MAX_COUNT");
}

void UISlot_AuctionBuyItem::OnIconSelect(bool on, std::shared_ptr<cItemData> item) {
  if (on) OpenTooltip(_slotData, std::move(item));
}

// --- The bookmark cell -----------------------------------------------------------------------------------

void UISlot_AuctionBookmarkItem::DeclareFields(engine::WidgetFields<UISlot_AuctionBookmarkItem>& f) {
  using S = UISlot_AuctionBookmarkItem;
  f.Field("_tglBookmark", &S::_tglBookmark);
  f.Field("_imgItemBG", &S::_imgItemBG);
  f.Field("_animItemBG", &S::_animItemBG);
  f.Field("_imgItemIcon", &S::_imgItemIcon);
  f.Field("_imgItemIconBlind", &S::_imgItemIconBlind);
  f.Field("_btnItemIcon", &S::_btnItemIcon);
  f.Field("_imgSelect", &S::_imgSelect);
  f.Field("_txtItemName", &S::_txtItemName);
  f.Field("_txtItemAbility", &S::_txtItemAbility);
  f.Field("_btnSelect", &S::_btnSelect);
}

void UISlot_AuctionBookmarkItem::Awake() {
  Arvelin::UISlot::Awake();
  engine::Ref<UISlot_AuctionBookmarkItem> self(this);
  shopui::Bind(_btnSelect.Get(), [self] {
    if (self && self->_selectSlotFunc) self->_selectSlotFunc(self->_data.itemIdx);
  });
  // Opens the tooltip directly and not through OpenTooltip, so the auction window's current
  // selection stays as it was.
  shopui::Bind(_btnItemIcon.Get(), [self] {
    if (!self) return;
    UIManager::OpenWindow<UIPopup_ItemTooltip_New>(engine::AnyList{
        engine::Any(std::make_shared<cItemData>(self->_data.itemIdx)), engine::Any(eInventoryMode::Auction),
        engine::Any(Leader())});
  });
  if (_tglBookmark)
    _tglBookmark->onValueChanged().AddListener([self](bool on) {
      if (self) self->OnBookmark(on);
    });
}

// Stops the picture load and drops the callbacks before the base class tears down, so neither
// reaches into a cell that is going away.
void UISlot_AuctionBookmarkItem::OnDestroy() {
  _picture.Stop();
  _updateBookmarkFunc = {};
  _selectSlotFunc = {};
  Arvelin::UISlot::OnDestroy();
}

void UISlot_AuctionBookmarkItem::Setup(const engine::AnyArgs& args_) {
  cAuctionData::sBookmarkData given;
  bool selected = false;
  _updateBookmarkFunc = {};
  _selectSlotFunc = {};
  if (args_) {
    if (args_->size() > 0) (*args_)[0].TryGet(given);
    if (args_->size() > 1) (*args_)[1].TryGet(selected);
    if (args_->size() > 2) (*args_)[2].TryGet(_updateBookmarkFunc);
    if (args_->size() > 3) (*args_)[3].TryGet(_selectSlotFunc);
  }
  _data = given;
  SetActive(_imgSelect.Get(), selected);
  // The passed bookmark names the item, while the model's own entry decides the toggle and the
  // cover. If the item is no longer listed there, `found` keeps its defaults and the toggle shows
  // off for an item index of 0.
  cAuctionData::sBookmarkData found;
  if (cAuctionData* model = Model())
    if (const int64_t at = MarkIndexOf(model->BookmarkIdxs(), given.itemIdx); at >= 0)
      found = model->BookmarkIdxs()[static_cast<size_t>(at)];
  const auto item = ItemOf(given.itemIdx);
  if (!item) return;
  Name(_txtItemName.Get(), *item);
  // OnBookmark reads this cover back to learn whether the item is registered, so it has to be set
  // here.
  SetActive(_imgItemIconBlind.Get(), !found.isRegisted);
  if (_tglBookmark) _tglBookmark->SetIsOnWithoutNotify(found.itemIdx != 0);
  AbilityLine(_txtItemAbility.Get(), *item, nullptr);
  _picture.Load(item, _imgItemIcon, _imgItemBG);
  if (_animItemBG) _animItemBG->Play(item->GetGradeAniKey(), 0, 0.0f);
}

void UISlot_AuctionBookmarkItem::OnBookmark(bool on) {
  // No limit is applied on this cell, so the result is not needed. Switching a mark off and on
  // again appends it: the second of four comes back as the last.
  SwitchBookmark(_tglBookmark.Get(), _data.itemIdx, on, false, !Shown(_imgItemIconBlind.Get()));
  // Called after the model has changed, so the receiver reads the updated list.
  if (_updateBookmarkFunc) _updateBookmarkFunc();
}

// --- The recommendation cell ----------------------------------------------------------------------------

void UISlot_AuctionRecommendItem::DeclareFields(engine::WidgetFields<UISlot_AuctionRecommendItem>& f) {
  using S = UISlot_AuctionRecommendItem;
  f.Field("_tglBookmark", &S::_tglBookmark);
  f.Field("_itemIcon", &S::_itemIcon);
  f.Field("_txtItemName", &S::_txtItemName);
  f.Field("_txtItemMainAbilityType", &S::_txtItemMainAbilityType);
  f.Field("_txtItemMainAbilityVal", &S::_txtItemMainAbilityVal);
  f.Field("_txtItemDec", &S::_txtItemDec);
  f.Field("_btnSelect", &S::_btnSelect);
}

void UISlot_AuctionRecommendItem::Awake() {
  Arvelin::UISlot::Awake();
  engine::Ref<UISlot_AuctionRecommendItem> self(this);
  shopui::Bind(_btnSelect.Get(), [self] {
    if (self && self->_selectFunc) self->_selectFunc(self->_itemIdx);
  });
  if (_tglBookmark)
    _tglBookmark->onValueChanged().AddListener([self](bool on) {
      if (self) self->OnBookmark(on);
    });
}

// Lets go of the callbacks, and whatever they captured, before the base class finishes.
void UISlot_AuctionRecommendItem::OnDestroy() {
  _selectFunc = {};
  _updateBookmarkListFunc = {};
  Arvelin::UISlot::OnDestroy();
}

void UISlot_AuctionRecommendItem::Setup(const engine::AnyArgs& args_) {
  cAuctionData::sBuySlotDetailData listing;
  if (args_ && !args_->empty()) (*args_)[0].TryGet(listing);
  const auto item = ItemOf(listing.itemIdx);
  const auto equip = EquipOf(listing.itemIdx);
  // Both an item row and an equipment row are needed. Without them the cell returns before
  // anything is reset and keeps its previous content and callbacks.
  if (!item || !equip) return;
  _selectFunc = {};
  _updateBookmarkListFunc = {};
  if (args_->size() > 1) (*args_)[1].TryGet(_selectFunc);
  if (args_->size() > 2) (*args_)[2].TryGet(_updateBookmarkListFunc);
  // The only part of the listing kept; the select button and the bookmark toggle work from it.
  _itemIdx = listing.itemIdx;
  Name(_txtItemName.Get(), *item);
  // Type and value sit in separate texts here, so the separator goes with the type.
  shopui::Label(_txtItemMainAbilityType.Get(), AbilityName(equip->MAIN_ABILITY_TYPE) + " : ");
  shopui::Label(_txtItemMainAbilityVal.Get(), std::to_string(equip->MAIN_ABILITY_VALUE));
  shopui::Label(_txtItemDec.Get(), TableManager::GetLocalizeString(item->ITEM_DESC_STRKEY));
  if (cAuctionData* model = Model(); model && _tglBookmark)
    _tglBookmark->SetIsOnWithoutNotify(MarkIndexOf(model->BookmarkIdxs(), _itemIdx) >= 0);
  const bool isEquip = item->ITEM_TYPE_01 == eItemType::EQUIP;
  // Equipment is built with its refine so the icon can show it; other items need only index and
  // count.
  auto object = isEquip ? cItemData::WithRefine(listing.itemIdx, listing.itemCnt, listing.itemRefine)
                        : std::make_shared<cItemData>(listing.itemIdx, int64_t{listing.itemCnt});
  SetupIcon(_itemIcon.Get(), std::move(object), isEquip, {});
}

void UISlot_AuctionRecommendItem::OnBookmark(bool on) {
  // Limited, and recorded as registered without a check. The list callback below runs after a
  // refusal too.
  SwitchBookmark(_tglBookmark.Get(), _itemIdx, on, true, true);
  if (_updateBookmarkListFunc) _updateBookmarkListFunc();
}

// --- Templates ---------------------------------------------------------------------------------------------

void RegisterAuctionCellTemplates() {
  // A row's labels and marks stand over its buttons: they show only, and a tap reaches the button.
  engine::Templates::RegisterDefault<UISlot_AuctionTypeItem>(&RowTemplate, [](engine::TemplateContext&, UISlot_AuctionTypeItem& c) {
    // Hidden until Setup knows the price. In the 700 wide row the bookmark spans -340 to -280, the
    // icon -260 to -180 and the button 200 to 340, measured from the centre.
    SetActive(c._imgBlind.Get(), false);
    // The bookmark mark and the item's icon at the row's left, its listings button at its right.
    for (auto [part, x, size] : {std::tuple<engine::Component*, float, engine::Vector2>{c._tglBookmark.Get(), -310.0f, {60.0f, 60.0f}},
                                 {c._itemIcon.Get(), -220.0f, {80.0f, 80.0f}},
                                 {c._btnSellList.Get(), 270.0f, {140.0f, 60.0f}},
                                 {c._txtSellListName.Get(), 270.0f, {140.0f, 60.0f}}})
      PlaceInParent(part ? part->transform() : nullptr, {x, 0.0f}, size);
    // The button's label has the same place and size as the button, so without this it could take
    // the button's taps.
    LetTapsThroughMarks(c.transform());
  });
  engine::Templates::RegisterDefault<UISlot_AuctionBuyItem>(&RowTemplate, [](engine::TemplateContext&, UISlot_AuctionBuyItem& c) {
    SetActive(c._imgMineIcon.Get(), false);
    // The row is its select button; the item's icon at its left and the buy mark at its right take their own taps.
    if (auto* rt = engine::RectOf(c._btnSelect.Get())) rt->StretchToParent();
    for (auto [part, x] : {std::pair<engine::Component*, float>{c._itemIcon.Get(), -300.0f}, {c._tglBuyMark.Get(), 300.0f}})
      if (auto* rt = engine::RectOf(part)) {
        // At 80 wide and 300 from the centre, icon and mark each end 10 short of the row's edge at
        // 350.
        rt->SetSizeDelta({80.0f, 80.0f});
        rt->SetAnchoredPosition({x, 0.0f});
      }
    LetTapsThroughMarks(c.transform());
  });
  engine::Templates::RegisterDefault<UISlot_AuctionBookmarkItem>(
      &RowTemplate, [](engine::TemplateContext&, UISlot_AuctionBookmarkItem& c) { LetTapsThroughMarks(c.transform()); });
  engine::Templates::RegisterDefault<UISlot_AuctionRecommendItem>(
      &RowTemplate, [](engine::TemplateContext&, UISlot_AuctionRecommendItem& c) { LetTapsThroughMarks(c.transform()); });
}

}  // namespace VORN
