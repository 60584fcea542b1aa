/*
 * Declares the parts of one popup around a shared selection. UIPopup_CashShop_TimeSale owns a
 * reactive product index and the chosen entry; a list item is set up with its entry, that same
 * index and a click action, while the detail pane receives its entry through Set. Entries are
 * shared pointers to the network record, so popup, list and detail can hold one object without
 * copying it. The countdown block and the list item each keep their own end time and their own
 * subscription handles.
 */
#pragma once
// The player's time sales: a list with running countdowns and the chosen
// sale's detail with a large countdown and a buy button. Countdowns run on
// real time since start-up, so a changed wall clock leaves them.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/Ref.h"
#include "engine/ui/Image.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIWindow.h"
#include "messages/common/ShopRecords_records.h"
#include "rx/Disposable.h"
#include "rx/ReactiveProperty.h"
#include "ui/framework/UILoopVerticalScrollRect.h"
#include "ui/framework/UISlot_ItemIcon.h"
#include "ui/framework/UITextTMPEx.h"
#include "ui/screens/shop/CashShopCards.h"

namespace VORN {

using TimeSaleEntry = std::shared_ptr<NetPacket::sNetShopTimeSaleInfoT>;

class UITimeSaleRemainTime : public engine::Behaviour {
  VORN_ENGINE_TYPE(UITimeSaleRemainTime, engine::Behaviour)
 public:
  static void DeclareFields(engine::WidgetFields<UITimeSaleRemainTime>& f);
  void Set(int64_t endDatetime);
  void SetRemainTime(double totaclSec);
  void EndTimeSaleProduct();
  void ClearData();

  engine::Ref<UITextTMPEx> _hourTitle;
  engine::Ref<UITextTMPEx> _minTitle;
  // Each unit is spread over two text widgets, so a value has to be split before it is written
  // here.
  std::array<engine::Ref<engine::Text>, 2> _hours;
  std::array<engine::Ref<engine::Text>, 2> _mins;

 protected:
  void OnDestroy() override;

 private:
  rx::Disposable _disposable;
  double _endTime = 0.0;
  // Raw, non-owning pointers: whatever is stored here must outlive the component, as string
  // literals do. Both are null until something is stored.
  const char* _shownFirstTitle = nullptr;
  const char* _shownSecondTitle = nullptr;
};

class UISlot_CashShop_TimeSaleListItem : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_CashShop_TimeSaleListItem, Arvelin::UISlot)
 public:
  using OnClick = std::function<void(TimeSaleEntry)>;
  static void DeclareFields(engine::WidgetFields<UISlot_CashShop_TimeSaleListItem>& f);
  // [entry, the popup's selected product index, action taking the entry].
  void Setup(const engine::AnyArgs& args_) override;
  void UpdateTimer();
  void SetRemainTime(double totalSec);
  void EndTimeSaleProduct();

  engine::Ref<UITextTMPEx> _txtProductName;
  engine::Ref<engine::Text> _txtLimitTime;
  engine::Ref<engine::Image> _icon;
  engine::Ref<engine::Image> _selected;
  engine::Ref<Arvelin::UIButton> _button;

 protected:
  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  double _endTime = 0.0;
  TimeSaleEntry _data;
  std::shared_ptr<tbl::cShopBasicTable_Record> _table;
  // Shared ownership, so the index stays valid for an item even if the popup's own pointer goes
  // first.
  std::shared_ptr<rx::ReactiveProperty<int64_t>> _selectedProductIndex;
  OnClick _onClick;
  rx::Disposable _disposable;
  // Held apart from _disposable, so one subscription can be ended while the other goes on.
  rx::Disposable _disposableTimer;
};

class UICashShoptimeSaleMain : public engine::Behaviour {
  VORN_ENGINE_TYPE(UICashShoptimeSaleMain, engine::Behaviour)
 public:
  static void DeclareFields(engine::WidgetFields<UICashShoptimeSaleMain>& f);
  void Set(const TimeSaleEntry& info);
  void UpdateUI();
  void ClearData();
  void OnClick_Buy(const std::shared_ptr<tbl::cShopBasicTable_Record>& table, int64_t count);

  engine::Ref<engine::Image> _icon;
  engine::Ref<engine::RectTransform> _goBandBanner;
  engine::Ref<UITextTMPEx> _txtBandBanner;
  engine::Ref<UITextTMPEx> _title1;
  engine::Ref<UITextTMPEx> _title2;
  engine::Ref<UITextTMPEx> _desc;
  engine::Ref<engine::Text> _limit;
  engine::Ref<UITimeSaleRemainTime> _remainTime;
  engine::Ref<UISlot_ItemIcon> _itemIcon;
  engine::Ref<UIShopCost> _cost;
  engine::Ref<Arvelin::UIButton> _btnBuy;

 protected:
  void Awake() override;

 private:
  TimeSaleEntry _info;
  std::shared_ptr<tbl::cShopBasicTable_Record> _shopBasicTable;
  std::string _currentBGAssetKey;
  int64_t _buyLimitCount = 10000;
};

class UIPopup_CashShop_TimeSale : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_CashShop_TimeSale, Arvelin::UIPopup)
 public:
  static void DeclareFields(engine::WidgetFields<UIPopup_CashShop_TimeSale>& f);
  // Empty, or [the product index to show].
  void Open(engine::AnyArgs args_) override;
  void Close(engine::AnyArgs args_) override;
  void UpdateUI();
  void OnClick_Selected(const TimeSaleEntry& info);
  // Returns a reference to the member, valid only while the popup lives. The pointer inside is
  // null until an entry is chosen, so test it before use.
  const TimeSaleEntry& selected() const { return _selectedTimeSaleInfo; }
  // Dereferences without a test, which relies on the property being created with the popup and
  // never left null.
  int64_t selectedProductIndex() const { return _selectedProductIndex->Value(); }

  engine::Ref<Arvelin::UIButton> _btnClose;
  engine::Ref<UILoopVerticalScrollRect> _scroll;
  engine::Ref<UICashShoptimeSaleMain> _main;

 protected:
  void Awake() override;

 private:
  // Created with the popup and starting at 0, so there is an object to hand to list items before
  // any sale is chosen.
  std::shared_ptr<rx::ReactiveProperty<int64_t>> _selectedProductIndex = std::make_shared<rx::ReactiveProperty<int64_t>>(0);
  TimeSaleEntry _selectedTimeSaleInfo;
};

void RegisterTimeSaleTemplates();

}  // namespace VORN
