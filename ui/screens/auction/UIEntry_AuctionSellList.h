#pragma once
// The market's sell tab: the bag, from which an item goes to registration,
// and the player's own listings, each offering what its state allows
// (proceeds, cancel, recall, sell again), with receive-all and recall-all.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "rx/Disposable.h"
#include "state/models/cAuctionData.h"

namespace engine {
template <class T>
class WidgetFields;
}  // namespace engine

namespace VORN {

class UISlot_ItemIcon;
class UILoopVerticalScrollRect;
class UIEntry_InventoryGroupList;
class UIButtonColor;
class cItemData;

class UIEntry_AuctionSellList : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_AuctionSellList, Arvelin::UIEntry)
 public:
  static void DeclareFields(engine::WidgetFields<UIEntry_AuctionSellList>& f);
  // [] or [keep the bag and the rows' position (bool)].
  void Setup(const engine::AnyArgs& args_) override;
  void UpdateUI(bool isHoldInven, bool isHoldSellList, bool isRefreshSellList);
  void ClearData();
  void OnSelectItem(bool isSelect, std::shared_ptr<cItemData> itemData);
  void Hide() override;

  engine::Ref<UILoopVerticalScrollRect> _sellItems;
  engine::Ref<UIEntry_InventoryGroupList> _invenGroupList;
  engine::Ref<engine::Text> _txtSellInfo;
  engine::Ref<engine::Text> _txtTotalSellPrice;
  engine::Ref<UIButtonColor> _btnReCallAll;
  engine::Ref<UIButtonColor> _btnRecvAll;
  engine::Ref<engine::Text> _txtInvenItemCnt;
  engine::Ref<Arvelin::UIButton> _btnExtensionInven;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnRecvAll();
  void OnReCallAll();
  bool Live() const;
  std::vector<rx::Disposable> _subs;
};

// One own listing.
class UISlot_AuctionSellItem : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_AuctionSellItem, Arvelin::UISlot)
 public:
  static void DeclareFields(engine::WidgetFields<UISlot_AuctionSellItem>& f);
  // [sSellSlotData].
  void Setup(const engine::AnyArgs& args_) override;
  void SellInfoUpdate();
  const cAuctionData::sSellSlotData& Data() const { return _data; }

  engine::Ref<UISlot_ItemIcon> _itemIcon;
  engine::Ref<engine::Text> _txtItemName;
  engine::Ref<engine::Text> _txtItemAbility;
  engine::Ref<engine::Text> _txtSellPrice;
  engine::Ref<engine::Image> _imgAlarmNotice;
  engine::Ref<engine::Text> _txtNotice;
  engine::Ref<engine::Text> _txtPeriod;
  engine::Ref<engine::Text> _txtSoldPrice;
  // Each in its group (its parent); recall beside re-register.
  engine::Ref<Arvelin::UIButton> _btnReRegist;
  engine::Ref<Arvelin::UIButton> _btnReCall;
  engine::Ref<Arvelin::UIButton> _btnCancel;
  engine::Ref<Arvelin::UIButton> _btnSaleComplete;

 protected:
  void Awake() override;

 private:
  void OnReRegist();
  std::shared_ptr<cItemData> _item;
  cAuctionData::sSellSlotData _data;
};

void RegisterAuctionSellTemplates();

}  // namespace VORN
