#pragma once
// The rows of the buy tab's lists: an item kind with its price and listing
// count, one listing, a bookmarked item and a recommended listing. Each
// Setup redraws the whole cell, since the lists reuse cells for other rows.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/Animator.h"
#include "engine/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIToggle.h"
#include "state/models/cAuctionData.h"
#include "ui/framework/ItemPicture.h"

namespace engine {
template <class T>
class WidgetFields;
class TemplateContext;
}  // namespace engine
namespace VORN::tbl {
struct cItemBasicTable_Record;
}  // namespace VORN::tbl

namespace VORN {

class UISlot_ItemIcon;
class cItemData;
struct LoadSpriteData;

// The unit price of `price` for `stack` items: the quotient in single
// precision, to cents with ties to even, "N2" when cents remain, else
// "###,##0".
std::string AuctionUnitPriceText(int64_t price, int32_t stack);

// One item kind of the chosen category: its lowest price and listing count.
class UISlot_AuctionTypeItem : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_AuctionTypeItem, Arvelin::UISlot)
 public:
  static void DeclareFields(engine::WidgetFields<UISlot_AuctionTypeItem>& f);
  // [sBuySlotTypeData, open listings(item index), scroll arrow(bool)].
  void Setup(const engine::AnyArgs& args_) override;
  const cAuctionData::sBuySlotTypeData& Data() const { return _data; }

  engine::Ref<Arvelin::UIToggle> _tglBookmark;
  engine::Ref<UISlot_ItemIcon> _itemIcon;
  engine::Ref<engine::Text> _txtItemName;
  engine::Ref<engine::Text> _txtItemAbility;
  engine::Ref<engine::Text> _txtSellPrice;
  engine::Ref<Arvelin::UIButton> _btnSellList;
  engine::Ref<engine::Text> _txtSellListName;
  engine::Ref<engine::Image> _imgBlind;

 protected:
  void Awake() override;

 private:
  void OnBookmark(bool on);
  void OnIconSelect(bool on, std::shared_ptr<cItemData> item);
  cAuctionData::sBuySlotTypeData _data;
  std::function<void(int64_t)> _clickSellListFunc;
  std::function<void(bool)> _onShowScrollArrowFunc;
};

// One listing of an item, with its multi-buy mark.
class UISlot_AuctionBuyItem : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_AuctionBuyItem, Arvelin::UISlot)
 public:
  using SelectFunc = std::function<bool(bool, int32_t, const cAuctionData::sBuySlotDetailData&)>;
  static void DeclareFields(engine::WidgetFields<UISlot_AuctionBuyItem>& f);
  // [row index, sBuySlotDetailData, marked, scroll arrow(bool), SelectFunc].
  void Setup(const engine::AnyArgs& args_) override;
  const cAuctionData::sBuySlotDetailData& Data() const { return _slotData; }
  int32_t SlotIdx() const { return _slotIdx; }

  engine::Ref<Arvelin::UIButton> _btnSelect;
  engine::Ref<Arvelin::UIToggle> _tglBuyMark;
  engine::Ref<UISlot_ItemIcon> _itemIcon;
  engine::Ref<engine::Text> _txtItemName;
  engine::Ref<engine::Text> _txtItemAbility;
  engine::Ref<engine::Text> _txtBuyUnitPrice;
  engine::Ref<engine::Text> _txtEnchantInfo;
  engine::Ref<engine::Text> _txtBuyPrice;
  engine::Ref<engine::Image> _imgMineIcon;

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  void OnMark(bool on);
  void OnIconSelect(bool on, std::shared_ptr<cItemData> item);
  int32_t _slotIdx = 0;
  cAuctionData::sBuySlotDetailData _slotData;
  std::shared_ptr<cItemData> _item;
  std::function<void(bool)> _onShowScrollArrowFunc;
  SelectFunc _onUpdateBuyListFunc;
};

// A bookmarked item; greyed when it had no listing when last known.
class UISlot_AuctionBookmarkItem : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_AuctionBookmarkItem, Arvelin::UISlot)
 public:
  static void DeclareFields(engine::WidgetFields<UISlot_AuctionBookmarkItem>& f);
  // [sBookmarkData, highlighted, redraw bookmarks(), select(item index)].
  void Setup(const engine::AnyArgs& args_) override;
  const cAuctionData::sBookmarkData& Data() const { return _data; }

  engine::Ref<Arvelin::UIToggle> _tglBookmark;
  engine::Ref<engine::Image> _imgItemBG;
  engine::Ref<engine::Animator> _animItemBG;
  engine::Ref<engine::Image> _imgItemIcon;
  engine::Ref<engine::Image> _imgItemIconBlind;
  engine::Ref<Arvelin::UIButton> _btnItemIcon;
  engine::Ref<engine::Image> _imgSelect;
  engine::Ref<engine::Text> _txtItemName;
  engine::Ref<engine::Text> _txtItemAbility;
  engine::Ref<Arvelin::UIButton> _btnSelect;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnBookmark(bool on);
  cAuctionData::sBookmarkData _data;
  std::function<void()> _updateBookmarkFunc;
  std::function<void(int64_t)> _selectSlotFunc;
  ItemPictureLoad _picture;
};

// A recommended listing of an equipment item.
class UISlot_AuctionRecommendItem : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_AuctionRecommendItem, Arvelin::UISlot)
 public:
  static void DeclareFields(engine::WidgetFields<UISlot_AuctionRecommendItem>& f);
  // [sBuySlotDetailData, select(item index), redraw bookmarks()].
  void Setup(const engine::AnyArgs& args_) override;
  int64_t ItemIdx() const { return _itemIdx; }

  engine::Ref<Arvelin::UIToggle> _tglBookmark;
  engine::Ref<UISlot_ItemIcon> _itemIcon;
  engine::Ref<engine::Text> _txtItemName;
  engine::Ref<engine::Text> _txtItemMainAbilityType;
  engine::Ref<engine::Text> _txtItemMainAbilityVal;
  engine::Ref<engine::Text> _txtItemDec;
  engine::Ref<Arvelin::UIButton> _btnSelect;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnBookmark(bool on);
  int64_t _itemIdx = 0;
  std::function<void(int64_t)> _selectFunc;
  std::function<void()> _updateBookmarkListFunc;
};

void RegisterAuctionCellTemplates();

// Parts the market's other rows share with these cells.
namespace auction_cells {
// Equipment shows "type : value"; other items hide the line.
void AbilityLine(engine::Text* text, const tbl::cItemBasicTable_Record& item, const cItemData* object);
void SetupIcon(UISlot_ItemIcon* icon, std::shared_ptr<cItemData> item, bool withHero,
               std::function<void(bool, std::shared_ptr<cItemData>)> onSelect);
void RowTemplate(engine::TemplateContext& t);
}  // namespace auction_cells

}  // namespace VORN
