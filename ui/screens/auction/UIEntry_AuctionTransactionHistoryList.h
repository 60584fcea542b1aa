#pragma once
// The market's history tab: the player's past purchases and sales, newest
// first, fetched a page at a time as the list is pulled past its end, up
// to the configured most.
#include <cstdint>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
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
namespace NetPacket::C2AU {
struct sNetRecv_AuctionHistoryT;
}  // namespace NetPacket::C2AU

class UIEntry_AuctionTransactionHistoryList : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_AuctionTransactionHistoryList, Arvelin::UIEntry)
 public:
  static void DeclareFields(engine::WidgetFields<UIEntry_AuctionTransactionHistoryList>& f);
  void Setup(const engine::AnyArgs& args_) override;
  void AddScrollHistoryItemDatas();
  void CompleteAddBuyItems();
  void ShowScrollArrow();
  void ClearData();
  int32_t CurPage() const { return _curPage; }

  engine::Ref<UILoopVerticalScrollRect> _transactionItems;
  engine::Ref<engine::Image> _imgItemLoadAnim;
  engine::Ref<engine::Image> _objScrollArrow;
  engine::Ref<engine::Text> _txtTransactionNotice;

 protected:
  void OnDestroy() override;

 private:
  void OnFirstPage(const NetPacket::C2AU::sNetRecv_AuctionHistoryT& reply);
  void OnNextPage(const NetPacket::C2AU::sNetRecv_AuctionHistoryT& reply);
  void Rows(int32_t offset);
  int32_t _curPage = 0;
  int32_t _historyDataTotalCnt = 0;
  // A later Setup makes an earlier page's reply stale.
  uint32_t _generation = 0;
  rx::Disposable _completeLater;
};

class UISlot_AuctionTransactionHistoryItem : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_AuctionTransactionHistoryItem, Arvelin::UISlot)
 public:
  static void DeclareFields(engine::WidgetFields<UISlot_AuctionTransactionHistoryItem>& f);
  // [sTransactionSlotData, the tab's arrow action].
  void Setup(const engine::AnyArgs& args_) override;

  engine::Ref<engine::Image> _imgTransactionStateBG;
  engine::Ref<engine::Text> _txtTransactionType;
  engine::Ref<UISlot_ItemIcon> _itemIcon;
  engine::Ref<engine::Text> _txtItemName;
  engine::Ref<engine::Text> _txtItemAbility;
  engine::Ref<engine::Text> _txtTransactionPrice;
  engine::Ref<engine::Text> _txtTransactionUnitPrice;
  // Its parent holds the proceeds line.
  engine::Ref<engine::Text> _txtProceedsPrice;
  engine::Ref<engine::Text> _txtTransactionTime;

 private:
  std::function<void()> _onShowScrollArrowFunc;
};

// The age text of a trade `secondsFromNow` away (negative: past).
std::string AuctionHistoryTimeText(int64_t secondsFromNow);

void RegisterAuctionHistoryTemplates();

}  // namespace VORN
