#pragma once
// Buy-all: every buy-all product still to be bought, each with a check box
// and a count, one VIS total, one request for the checked ones. The choice
// is kept per family between openings (see AllBuyStore.h).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/ui/Image.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIToggle.h"
#include "framework/UIWidgets.h"
#include "framework/UIWindow.h"
#include "runtime/Dictionary.h"
#include "rx/Disposable.h"
#include "tables/gen/cShopBasicTable.h"
#include "ui/framework/UILoopVerticalScrollRect.h"
#include "ui/framework/UISlot_ItemIcon.h"
#include "ui/screens/shop/AllBuyStore.h"

namespace engine {
template <class T>
class WidgetFields;
}

namespace VORN {

namespace NetPacket {
struct sNetShopBuyVisAllInfoT;
}

namespace allbuy {
// A product's data from its shop record: checked, with all its remaining
// purchases (a count beyond 32 bits, the unlimited one included, is capped).
std::shared_ptr<cAllBuyProductData> FromRecord(const tbl::cShopBasicTable_Record& record);
// Takes the stored choice of the same product, recomputing what the record decides.
void CopySaveData(cAllBuyProductData& into, const cAllBuyProductData& saved);
std::shared_ptr<tbl::cShopBasicTable_Record> TableOf(const cAllBuyProductData& d);
// Every buy-all product still to be bought with its conditions met, in the
// catalogue's order.
std::vector<std::shared_ptr<cAllBuyProductData>> Candidates();
}  // namespace allbuy

class UISlot_CashShop_AllBuyItem : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_CashShop_AllBuyItem, Arvelin::UISlot)
 public:
  static void DeclareFields(engine::WidgetFields<UISlot_CashShop_AllBuyItem>& f);
  // [product data].
  void Setup(const engine::AnyArgs& args_) override;
  void UpdateBuyInfo(int32_t UpdateCount);
  void UpdateBuyCount(int32_t UpdateCount);
  void Click_MinusButton() { UpdateBuyInfo(-1); }
  void Click_PlusButton() { UpdateBuyInfo(1); }
  void Click_Toggle(bool IsOn);
  Arvelin::UIToggle* ClickToggle() const { return _TglCheck.Get(); }
  const std::shared_ptr<cAllBuyProductData>& curData() const { return _CurData; }

  int32_t _MinBuyCount = 1;
  engine::Ref<Arvelin::UIButton> _BtnMinus;
  engine::Ref<Arvelin::UIButton> _BtnPlus;
  engine::Ref<engine::Image> _ImgVis;
  engine::Ref<UISlot_ItemIcon> _ItemIcon;
  engine::Ref<engine::Text> _TxtItemName;
  engine::Ref<engine::Text> _TxtPrice;
  engine::Ref<engine::Text> _TxtBuyCount;
  engine::Ref<Arvelin::UIToggle> _TglCheck;

 protected:
  void Awake() override;
  void OnDisable() override;

 private:
  std::shared_ptr<cAllBuyProductData> _CurData;
};

class UIPopup_CashShop_AllBuy : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_CashShop_AllBuy, Arvelin::UIPopup)
 public:
  static void DeclareFields(engine::WidgetFields<UIPopup_CashShop_AllBuy>& f);
  // [action, action]: run in order after a successful purchase.
  void Open(engine::AnyArgs args_) override;
  void Close(engine::AnyArgs args_) override;
  void UpdateAllBuyPirce(const std::shared_ptr<cAllBuyProductData>& ProductData, int64_t DeltaPrice);
  void UpdateUI(bool UpdateAllSelectTgl);
  void ClickBuyButton();
  void OnClickAllSelect(bool IsOn);
  static std::shared_ptr<NetPacket::sNetShopBuyVisAllInfoT> CreatePktData(const cAllBuyProductData& BuyData);
  int64_t totalPrice() const { return _TotalPrice; }
  const std::vector<std::shared_ptr<cAllBuyProductData>>& productData() const { return _ProductData; }
  bool isSendPkt() const { return _IsSendPkt; }

  engine::Ref<Arvelin::UIButton> _BtnClose;
  engine::Ref<Arvelin::UIButton> _BtnCancel;
  engine::Ref<Arvelin::UIButton> _BtnBuy;
  engine::Ref<UILoopVerticalScrollRect> _ItemListLoopScroll;
  engine::Ref<engine::Text> _TxtTotalPrice;
  engine::Ref<Arvelin::UIToggle> _tglAllSelect;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void SetTotalText();

  std::string _SaveKey;
  // In 64 bits: a sum of 32-bit prices times counts stays exact.
  int64_t _TotalPrice = 0;
  std::function<void()> _UpdateCashShopMainUIEvent;
  runtime::Dictionary<int64_t, std::shared_ptr<cAllBuyProductData>> _DicSelectData;
  std::vector<std::shared_ptr<cAllBuyProductData>> _ProductData;
  bool _IsSendPkt = false;
  rx::Disposable _priceEvents;
};

// The list's row; the window's own layout is the shop templates'.
void RegisterCashShopAllBuyTemplates();

}  // namespace VORN
