#pragma once
// The purchase of the listings marked in the buy tab: cheapest first, their
// total against the FESO held, then one purchase run over them and which of
// them were bought. The choice is the buy list's own map, so a line dropped
// here is unmarked there too.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIWindow.h"
#include "state/models/cAuctionData.h"
#include "ui/screens/auction/UIPanel_AuctionMain.h"

namespace engine {
template <class T>
class WidgetFields;
}  // namespace engine

namespace VORN {

class UISlot_ItemIcon;
class UILoopVerticalScrollRect;

class UIPopup_AuctionBuyMultiItem : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_AuctionBuyMultiItem, Arvelin::UIPopup)
 public:
  using Listing = cAuctionData::sBuySlotDetailData;
  using Selection = std::map<uint64_t, Listing>;
  using BuyItemsFunc = std::function<void(bool isCancel, int64_t itemIdx)>;
  // A line's purchase state.
  static constexpr int32_t kNotYet = 0, kNotBought = -1, kBought = 1;

  static void DeclareFields(engine::WidgetFields<UIPopup_AuctionBuyMultiItem>& f);
  // [shared selection map (at least one listing), BuyItemsFunc].
  void Open(engine::AnyArgs args_) override;
  void UpdateUI();
  void DeleteSlotItem(uint64_t slotUid);
  // Negative puts `a` first.
  static int32_t CompareDatas(const Listing& a, const Listing& b);
  int64_t TotalPrice() const { return _totalPrice; }
  void ShowResultGroup(bool on);

  engine::Ref<Arvelin::UIButton> _btnClose;
  engine::Ref<Arvelin::UIButton> _btnCancel;
  engine::Ref<Arvelin::UIButton> _btnBuy;
  engine::Ref<Arvelin::UIButton> _btnConfirm;
  engine::Ref<UILoopVerticalScrollRect> _buyItems;
  engine::Ref<engine::Text> _txtEstimatePrice;
  engine::Ref<engine::Text> _txtEstimateUnitPrice;
  // Inside the result group, two levels up.
  engine::Ref<engine::Text> _txtCompletePurchasePrice;
  engine::Ref<engine::Text> _txtCompletePurchaseUnitPrice;
  engine::Ref<engine::Text> _txtBuyNoticeInfo;

 protected:
  void Awake() override;

 private:
  void OnBuy();
  void OnPurchased(const UIPanel_AuctionMain::Purchases& bought);
  void Notify(bool isCancel);
  void SetLineState(uint64_t slotUid, int32_t state);

  int64_t _itemIdx = 0;
  int64_t _totalPrice = 0;
  std::vector<uint64_t> _buySlotUids;
  std::shared_ptr<Selection> _selectedBuyItemDatas = std::make_shared<Selection>();
  BuyItemsFunc _onBuyItemsFunc;
};

// One line of the popup: the listing, and a mark once it was not bought.
class UISlot_AuctionBuyMultiItem : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_AuctionBuyMultiItem, Arvelin::UISlot)
 public:
  static void DeclareFields(engine::WidgetFields<UISlot_AuctionBuyMultiItem>& f);
  // [listing, purchase state (int32)].
  void Setup(const engine::AnyArgs& args_) override;
  const cAuctionData::sBuySlotDetailData& Data() const { return _slotData; }

  engine::Ref<UISlot_ItemIcon> _itemIcon;
  engine::Ref<engine::Text> _txtItemName;
  engine::Ref<engine::Text> _txtItemAbility;
  engine::Ref<engine::Text> _txtBuyTotalPrice;
  engine::Ref<engine::Text> _txtBuyUnitPrice;
  engine::Ref<Arvelin::UIButton> _btnDelete;
  engine::Ref<engine::Image> _transactionResult;

 private:
  cAuctionData::sBuySlotDetailData _slotData;
};

void RegisterAuctionBuyMultiTemplates();

}  // namespace VORN
