#pragma once
// A product's detail and buying popup with the step list of step-up products,
// and the FESO shortage popup that lists the FESO products.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/Ref.h"
#include "engine/ui/Image.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIWindow.h"
#include "rx/Disposable.h"
#include "rx/ReactiveProperty.h"
#include "tables/gen/cCashshopTable.h"
#include "ui/framework/UILoopHorizontalScrollRect.h"
#include "ui/framework/UILoopVerticalScrollRect.h"
#include "ui/framework/UIPopup_CommonDialogs.h"
#include "ui/framework/UITextTMPEx.h"
#include "ui/screens/shop/CashShopCards.h"

namespace VORN {

// The magnifier of a card or the detail popup: the odds of a draw's item,
// else the contents of the record shown.
void OpenProductContents(bool isGacha, const tbl::cShopBasicTable_Record& record);

class UISlot_CashShopStepUPInfoItem : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_CashShopStepUPInfoItem, Arvelin::UISlot)
 public:
  using OnClick = std::function<void(ShopRecordPtr)>;
  static void DeclareFields(engine::WidgetFields<UISlot_CashShopStepUPInfoItem>& f);
  // [presentation record of the step, current step's sub-key, shared
  // selected sub-key, action taking the step's record].
  void Setup(const engine::AnyArgs& args_) override;
  void SetUI(int64_t baseSubKey);

  engine::Ref<engine::RectTransform> _lock;
  engine::Ref<UITextTMPEx> _txt;
  engine::Ref<UITextTMPEx> _count;
  engine::Ref<engine::RectTransform> _disabled;
  engine::Ref<engine::RectTransform> _select;
  engine::Ref<Arvelin::UIButton> _button;
  ShopRecordPtr _table;
  int64_t _baseSubKey = 0;
  std::shared_ptr<rx::ReactiveProperty<int64_t>> _selectedSubKey;
  OnClick _onClick;

 protected:
  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Renew();
  rx::Disposable _DisposableSelected;
};

class UIEntry_CashShopStepInfo : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_CashShopStepInfo, Arvelin::UIEntry)
 public:
  static void DeclareFields(engine::WidgetFields<UIEntry_CashShopStepInfo>& f);
  // [record of a step-up product, action taking a chosen step's record].
  void Setup(const engine::AnyArgs& args_) override;
  void Set(const ShopRecordPtr& table);
  void OnClick_Select(const ShopRecordPtr& table);
  int64_t selectedSubKey() const { return _selectedSubKey->Value(); }

  engine::Ref<UILoopVerticalScrollRect> _scroll;
  ShopRecordPtr _table;
  UISlot_CashShopStepUPInfoItem::OnClick _onClick;
  std::shared_ptr<rx::ReactiveProperty<int64_t>> _selectedSubKey = std::make_shared<rx::ReactiveProperty<int64_t>>(0);
  std::shared_ptr<rx::ReactiveProperty<int64_t>> _baseSubKey = std::make_shared<rx::ReactiveProperty<int64_t>>(0);
};

class UIPopup_CashShop_DetailInfo : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_CashShop_DetailInfo, Arvelin::UIPopup)
 public:
  static void DeclareFields(engine::WidgetFields<UIPopup_CashShop_DetailInfo>& f);
  // [record to buy, action run after each purchase].
  void Open(engine::AnyArgs args_) override;
  void UpdateUI();
  void SetUI(const ShopRecordPtr& table);
  void OnClick_ChangeInfo(const ShopRecordPtr& table);
  void OnClick_Buy(const ShopRecordPtr& table);
  std::shared_ptr<UIPopup_Common_Cost::SetupArgs> CreateSetUpArgs(const ShopRecordPtr& table, bool IsOpenCountSlider);
  void SendShopBuy(const ShopRecordPtr& table);
  void UpdateSliderCount(int64_t value) { _BuyCount = static_cast<int32_t>(value); }
  const ShopRecordPtr& table() const { return _table; }
  const ShopRecordPtr& curUITable() const { return _curUITable; }
  int32_t buyCount() const { return _BuyCount; }

  engine::Ref<Arvelin::UIButton> _btnClose;
  engine::Ref<UITextTMPEx> _txtTitle;
  engine::Ref<engine::Text> _txtLimit;
  engine::Ref<engine::Image> _icon;
  engine::Ref<Arvelin::UIButton> _btnMagnifiler;
  engine::Ref<UITextTMPEx> _txtMagnifiler;
  engine::Ref<engine::Text> _txtDesc;
  engine::Ref<Arvelin::UIButton> _btnBuy;
  engine::Ref<UIShopCost> _currency;
  engine::Ref<UIEntry_CashShopStepInfo> _stepInfo;
  engine::Ref<engine::RectTransform> _caution02Root;
  engine::Ref<UITextTMPEx> _txtCaution02;
  engine::Ref<Arvelin::UIButton> _law01JPBTN;
  engine::Ref<Arvelin::UIButton> _law02JPBTN;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void AfterPurchase(const ShopRecordPtr& bought, bool keepForCash);

  ShopRecordPtr _table;
  ShopRecordPtr _curUITable;
  std::function<void()> _onShopBuyRecvFunc;
  int64_t _buyLimitCount = 10000;
  int32_t _BuyCount = 1;
};

class UIPopup_CashShop_Feso : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_CashShop_Feso, Arvelin::UIPopup)
 public:
  static void DeclareFields(engine::WidgetFields<UIPopup_CashShop_Feso>& f);
  // [the missing amount, 64-bit].
  void Open(engine::AnyArgs args_) override;

  engine::Ref<Arvelin::UIButton> _close;
  engine::Ref<UITextTMPEx> _desc;
  engine::Ref<UILoopHorizontalScrollRect> _scroll;

 protected:
  void Awake() override;
};

// The shop's windows, cards and rows.
void RegisterShopScreenTemplates();

}  // namespace VORN
