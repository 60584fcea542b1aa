#pragma once
// The product cards of the shop's row and the price widget: a cell shows one
// card group as a big draw card, a big common card or a pair of small cards.
// Every child control is optional, so one class serves several templates.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Ref.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Templates.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIWidgets.h"
#include "ui/framework/UICurrency.h"
#include "ui/framework/UITextTMPEx.h"
#include "ui/screens/shop/ShopRules.h"

namespace VORN {

// The price of a product: the currency's icon, the price and, while
// discounted, the old price beside it.
class UIShopCost : public UICurrency {
  VORN_ENGINE_TYPE(UIShopCost, UICurrency)
 public:
  static void DeclareFields(engine::WidgetFields<UIShopCost>& f);
  void Set(const tbl::cShopBasicTable_Record& record);
  void SetPriceText(const tbl::cShopBasicTable_Record& record);
  void ResetSizeFitter();
  using UICurrency::Set;

  engine::Ref<engine::Text> _txtSale;
  engine::Ref<engine::ContentSizeFitter> _sizeFitter;

 protected:
  void Awake() override;
  void OnDisable() override;
};

// What both card kinds show; the big card adds the two draw buttons.
class UISlot_CashCardBase : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_CashCardBase, Arvelin::UISlot)
 public:
  // [list of the product's shop records].
  void Setup(const engine::AnyArgs& args_) override;
  float preferredWidh() const;
  void OpenDetailInfo(const tbl::cShopBasicTable_Record& record);
  const tbl::cShopBasicTable_Record* currentTable() const { return _currentTable.get(); }
  int64_t buyLimitCount() const { return _buyLimitCount; }

  engine::Ref<engine::Image> _imgItem;
  engine::Ref<engine::Text> _txtItemName;
  engine::Ref<engine::Text> _txtLimit;
  engine::Ref<engine::Text> _txtTime;
  engine::Ref<UIShopCost> _currency;
  engine::Ref<UICurrency> _mileage;
  engine::Ref<engine::RectTransform> _goBonus;
  engine::Ref<engine::Image> _imgBonus;
  engine::Ref<engine::Text> _txtBonus;
  engine::Ref<engine::Text> _txtDesc;
  engine::Ref<engine::RectTransform> _goStep;
  engine::Ref<engine::Text> _txtStep;
  engine::Ref<engine::RectTransform> _goSale;
  engine::Ref<engine::Text> _txtSale;
  engine::Ref<engine::RectTransform> _goSoldOut;
  engine::Ref<engine::RectTransform> _goDisable;
  engine::Ref<engine::Text> _txtDisableDesc;
  engine::Ref<Arvelin::UIButton> _btnMagnifiler;
  engine::Ref<engine::RectTransform> _goStepGauge;
  engine::Ref<engine::Slider> _slStepGauge;
  engine::Ref<engine::Text> _txtStepGauge;
  engine::Ref<engine::RectTransform> _goBandBanner;
  engine::Ref<UITextTMPEx> _txtBandBanner;
  engine::Ref<Arvelin::UIButton> _btnBuy;

 protected:
  UISlot_CashCardBase() = default;
  void Awake() override;
  virtual bool IsSmall() const = 0;
  virtual void SetPrices(const tbl::cShopBasicTable_Record& c);
  void SetBonus(UICurrency* mileage, const tbl::cShopBasicTable_Record& r);

  ShopRecordList _tables;
  ShopRecordPtr _currentTable;
  int64_t _buyLimitCount = 10000;
};

class UISlot_CashBigItem : public UISlot_CashCardBase {
  VORN_ENGINE_TYPE(UISlot_CashBigItem, UISlot_CashCardBase)
 public:
  static void DeclareFields(engine::WidgetFields<UISlot_CashBigItem>& f);

  std::array<engine::Ref<UICurrency>, 2> _mileages;
  std::array<engine::Ref<UIShopCost>, 2> _currencies;
  std::array<engine::Ref<Arvelin::UIButton>, 2> _btnBuys;
  std::array<engine::Ref<engine::Text>, 2> _txtBuyCounts;

 protected:
  void Awake() override;
  bool IsSmall() const override { return false; }
  void SetPrices(const tbl::cShopBasicTable_Record& c) override;

 private:
  void SetPriceSlot(size_t i, const tbl::cShopBasicTable_Record* r);
};

class UISlot_CashSmallItem : public UISlot_CashCardBase {
  VORN_ENGINE_TYPE(UISlot_CashSmallItem, UISlot_CashCardBase)
 public:
  static void DeclareFields(engine::WidgetFields<UISlot_CashSmallItem>& f);

 protected:
  bool IsSmall() const override { return true; }
};

class UISlot_CashSmallItems : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_CashSmallItems, Arvelin::UISlot)
 public:
  static void DeclareFields(engine::WidgetFields<UISlot_CashSmallItems>& f);
  // [list 1, list 2].
  void Setup(const engine::AnyArgs& args_) override;
  float preferredWidh() const;

  std::array<engine::Ref<UISlot_CashSmallItem>, 2> _smallItems;
  ShopRecordList _table1, _table2;
};

// The row's cell: one of the three card kinds, its width the shown card's.
class UISlot_CashItem : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_CashItem, Arvelin::UISlot)
 public:
  static void DeclareFields(engine::WidgetFields<UISlot_CashItem>& f);
  // [cCashShopData].
  void Setup(const engine::AnyArgs& args_) override;

  engine::Ref<UISlot_CashBigItem> _gachaItem;
  engine::Ref<UISlot_CashBigItem> _commonItem;
  engine::Ref<UISlot_CashSmallItems> _smallItems;
  engine::Ref<engine::LayoutElement> _layoutElement;
  std::shared_ptr<cCashShopData> _data;
};

void RegisterCashShopCardTemplates();

}  // namespace VORN
