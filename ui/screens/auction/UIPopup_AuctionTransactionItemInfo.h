#pragma once
// The confirmation of one market trade (buying a listing, putting an item
// on sale, selling a finished listing again, taking one back) with the
// amounts involved, and the fee explanation.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Ref.h"
#include "engine/ui/Text.h"
#include "framework/UIButton.h"
#include "framework/UIWindow.h"
#include "ui/screens/auction/UIPanel_AuctionMain.h"

namespace engine {
template <class T>
class WidgetFields;
}  // namespace engine

namespace VORN {

class UISlot_ItemIcon;
class cItemData;

class UIPopup_AuctionTransactionItemInfo : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_AuctionTransactionItemInfo, Arvelin::UIPopup)
 public:
  static void DeclareFields(engine::WidgetFields<UIPopup_AuctionTransactionItemInfo>& f);
  // [eAuctionType, item, uid, price (BUY) or unit price text, total (SELL, RESELL)].
  void Open(engine::AnyArgs args_) override;
  eAuctionType AuctionType() const { return _auctionType; }
  int64_t TotalPrice() const { return _totalPrice; }
  // The fee lacks VIS: drawn red, and the confirmation refuses.
  bool FeeLacking() const;

  engine::Ref<Arvelin::UIButton> _btnClose;
  engine::Ref<engine::Text> _txtTitle;
  engine::Ref<UISlot_ItemIcon> _itemIcon;
  engine::Ref<engine::Text> _txtItemName;
  engine::Ref<engine::Text> _txtUnitPrice;
  engine::Ref<engine::Text> _txtTotalPrice;
  engine::Ref<engine::Text> _txtRegistFee;
  engine::Ref<engine::Text> _txtNotice;
  engine::Ref<engine::Text> _txtBuyPrice;
  engine::Ref<Arvelin::UIButton> _btnCancel;
  engine::Ref<Arvelin::UIButton> _btnConfirm;
  engine::Ref<engine::Text> _txtConfirm;

 protected:
  void Awake() override;

 private:
  void OnConfirm();
  void OnPurchased(const UIPanel_AuctionMain::Purchases& bought);
  void OnRegisted(const std::shared_ptr<UIPanel_AuctionMain::RegistReply>& reply);
  int64_t Fee() const;
  eAuctionType _auctionType = eAuctionType::BUY;
  uint64_t _uid = 0;
  int64_t _totalPrice = 0;
  int32_t _refineVal = 0;
  std::shared_ptr<cItemData> _item;
};

class UIPopup_AuctionTaxInfo : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_AuctionTaxInfo, Arvelin::UIPopup)
 public:
  static constexpr size_t kGuildRows = 3;
  static void DeclareFields(engine::WidgetFields<UIPopup_AuctionTaxInfo>& f);
  void Open(engine::AnyArgs args_) override;

  engine::Ref<Arvelin::UIButton> _btnClose;
  std::array<engine::Ref<engine::Text>, kGuildRows> _txtGuildNames;
  std::array<engine::Ref<engine::Text>, kGuildRows> _txtTaxRates;
  engine::Ref<engine::Text> _txtTaxNotice;

 protected:
  void Awake() override;
};

void RegisterAuctionTransactionTemplates();

}  // namespace VORN
