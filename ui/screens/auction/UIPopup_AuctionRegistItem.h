#pragma once
// Putting an item on sale: the item's market prices, the total price and
// (for a stack) the count set with the keypad, then the confirmation. An
// ended listing comes here too, to be sold again.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIWindow.h"
#include "rx/Disposable.h"
#include "ui/screens/auction/AuctionRules.h"
#include "ui/screens/auction/UIPanel_AuctionMain.h"

namespace engine {
template <class T>
class WidgetFields;
}  // namespace engine

namespace VORN {

class UISlot_ItemIcon;
class cItemData;

// The price chart's parts; nothing fills them yet, so the area shows what
// the template holds.
class UIEntry_AuctionPriceInfo : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_AuctionPriceInfo, Arvelin::UIEntry)
 public:
  static constexpr size_t kDays = 7;
  static void DeclareFields(engine::WidgetFields<UIEntry_AuctionPriceInfo>& f);
  void Setup(const engine::AnyArgs& args_) override;

  engine::Ref<engine::Text> _txtStartDay;
  engine::Ref<engine::Text> _txtEndDay;
  std::array<engine::Ref<engine::Image>, kDays> _imgDots;
  std::array<engine::Ref<engine::Image>, kDays - 1> _imgConnectDotLines;
  std::array<engine::Ref<engine::Text>, kDays> _txtDayPrices;
};

class UIPopup_AuctionRegistItem : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_AuctionRegistItem, Arvelin::UIPopup)
 public:
  static void DeclareFields(engine::WidgetFields<UIPopup_AuctionRegistItem>& f);
  // [item] for a new sale; [item, listing uid, previous total] to sell an
  // ended listing again.
  void Open(engine::AnyArgs args_) override;
  void Close(engine::AnyArgs args_) override;
  void UpdateRegistCnt(int64_t count, bool isErase, bool isInputNum);
  static std::string ToStringMoney(double value) { return AuctionMoneyText(value); }
  const AuctionRegistKeypad& Keypad() const { return _keypad; }
  eAuctionType SellType() const { return _sellType; }

  engine::Ref<Arvelin::UIButton> _btnClose;
  engine::Ref<UISlot_ItemIcon> _itemIcon;
  engine::Ref<engine::Text> _txtItemName;
  engine::Ref<engine::Text> _txtItemAbility;
  engine::Ref<engine::Text> _txtCurLowestPrice;
  engine::Ref<engine::Text> _txtWeekAveragePrice;
  engine::Ref<engine::Text> _txtSaleAveragePrice;
  engine::Ref<engine::Text> _txtSaleAveragePriceVal;
  engine::Ref<engine::Text> _txtSaleLowestPriceCnt;
  engine::Ref<engine::Text> _txtSaleUnitPrice;
  engine::Ref<engine::Text> _txtSalePriceInfo;
  engine::Ref<engine::Text> _txtFeeInfo;
  engine::Ref<engine::Text> _txtInputNumber;
  engine::Ref<engine::Image> _saleUnitInfo;
  engine::Ref<Arvelin::UIButton> _btnSaleTotalPrice;
  engine::Ref<engine::Image> _imgSelectSaleTotalPrice;
  engine::Ref<engine::Text> _txtSaleTotalPrice;
  engine::Ref<Arvelin::UIButton> _btnSaleCnt;
  engine::Ref<engine::Image> _imgSelectSaleCnt;
  engine::Ref<engine::Text> _txtSaleCnt;
  engine::Ref<Arvelin::UIButton> _btnSalePriceInfo;
  engine::Ref<Arvelin::UIButton> _btnSearch;
  engine::Ref<Arvelin::UIButton> _btnMinus;
  engine::Ref<Arvelin::UIButton> _btnPlus;
  std::array<engine::Ref<Arvelin::UIButton>, 10> _btnNumbers;
  engine::Ref<Arvelin::UIButton> _btnReset;
  engine::Ref<Arvelin::UIButton> _btnErase;
  engine::Ref<Arvelin::UIButton> _btnRegist;
  engine::Ref<UIEntry_AuctionPriceInfo> _priceInfo;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnDetail(int64_t itemIdx, float todayLow, float weekAverage, float yesterdayAverage, bool resell, uint64_t slotUid,
                int64_t previousTotal);
  void Select(AuctionRegistKeypad::eField field);
  void Draw();
  void OnRegist();
  void OnPriceInfo();

  std::shared_ptr<cItemData> _itemData;
  eAuctionType _sellType = eAuctionType::SELL;
  uint64_t _slotUid = 0;
  AuctionRegistKeypad _keypad;
  rx::Disposable _registed;
};

void RegisterAuctionRegistTemplates();

}  // namespace VORN
