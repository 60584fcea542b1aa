#pragma once
// The market window: its tabs, the fee line and the sell tab's alarm mark,
// and every trade the market screens make on the game connection. A trade
// of several listings is a run: one request at a time, the next sent from
// the previous reply. One trade is in flight at most (cAuctionData::
// IsRecvPkt); while it is, close, home and back do nothing, and a lost reply
// gives the lock back (TradeLock).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/UIButton.h"
#include "framework/UIToggle.h"
#include "framework/UIWindow.h"
#include "state/models/cAuctionData.h"
#include "ui/screens/auction/AuctionRules.h"

namespace engine {
template <class T>
class WidgetFields;
}  // namespace engine

namespace VORN {

namespace NetPacket::C2S {
struct sNetRecv_AuctionRegistT;
struct sNetRecv_AuctionUnregistT;
struct sNetRecv_AuctionPurchaseT;
struct sNetRecv_AuctionGetProceedsT;
}  // namespace NetPacket::C2S
namespace NetPacket::C2AU {
struct sNetRecv_AuctionRepresentListT;
struct sNetRecv_AuctionRepresentListByItemIdxT;
struct sNetRecv_AuctionListT;
struct sNetRecv_AuctionRecommandT;
struct sNetRecv_AuctionItemDetailT;
struct sNetRecv_AuctionHistoryT;
}  // namespace NetPacket::C2AU

class UIEntry_AuctionBuyList;
class UIEntry_AuctionSellList;
class UIEntry_AuctionTransactionHistoryList;

enum class eAuctionType : int32_t { BUY = 0, SELL = 1, RESELL = 2, CANCEL = 3, SELLHISTORY = 4 };

class UIPanel_AuctionMain : public Arvelin::UIPanel, public IAuctionScreens {
  VORN_ENGINE_TYPE(UIPanel_AuctionMain, Arvelin::UIPanel)
 public:
  using RegistReply = NetPacket::C2S::sNetRecv_AuctionRegistT;
  using UnregistReply = NetPacket::C2S::sNetRecv_AuctionUnregistT;
  using PurchaseReply = NetPacket::C2S::sNetRecv_AuctionPurchaseT;
  using ProceedsReply = NetPacket::C2S::sNetRecv_AuctionGetProceedsT;
  using Purchases = std::map<uint64_t, std::shared_ptr<PurchaseReply>>;

  static void DeclareFields(engine::WidgetFields<UIPanel_AuctionMain>& f);
  // [] or [item table index, 64-bit].
  void Open(engine::AnyArgs args_) override;
  void Close(engine::AnyArgs args_) override;
  void UpdateUI(bool isClick, eAuctionType clickTapType, int64_t findItemIdx);
  void RefreshSellList() override;

  // The bookmarked items, from the web server; an empty text keeps them.
  static void SendPkt_RequestBookmarkList();
  static void SendPkt_SaveBookmarkList(std::string bookmarkIdxStr);

  bool IsValidSendPktTime() const;
  static std::string GradeFilterToString(int32_t optionGradeType);
  // The market category of an item, 0 when it has none.
  static int64_t GetMainTapIndex(int64_t itemIdx);
  void OnSearchItem(int64_t itemIdx);
  // From other windows: the buy tab comes forward searching the item.
  void SearchBuyItem(int64_t itemIdx);
  void UpdateSearchInfo(bool isOnClickBtnRefresh);

  // Browse requests to the auction server. The item type sent is the
  // item's; an item missing from the table sends nothing.
  using TypeListReply = NetPacket::C2AU::sNetRecv_AuctionRepresentListT;
  using FindTypeReply = NetPacket::C2AU::sNetRecv_AuctionRepresentListByItemIdxT;
  // A page that hands nothing on (refused, not decoded or not answered)
  // calls `onNoPage` instead, so the list's loading ends and its next page
  // can be asked.
  // Hands on SUCCESS and FAIL_DB; other codes show their error.
  static void SendPkt_RegistedTypeItems(int32_t requestPage, int64_t tapIdx, int64_t itemIdx, int8_t optionRefine,
                                        int32_t optionGradeType, std::function<void(const TypeListReply&)> callBackFunc,
                                        std::function<void()> onNoPage = {});
  // Hands on every result.
  static void SendPkt_FindTypeItem(int64_t itemIdx, int64_t tapIdx, std::function<void(const FindTypeReply&)> callBackFunc);
  using DetailListReply = NetPacket::C2AU::sNetRecv_AuctionListT;
  using RecommendReply = NetPacket::C2AU::sNetRecv_AuctionRecommandT;
  // Hands on SUCCESS only.
  static void SendPkt_RegistedDetailItems(int32_t requestPage, int64_t itemIdx, eNetAuctionListType detailType,
                                          int64_t subTapIdx, int8_t optionRefine, int32_t optionGradeType,
                                          std::function<void(const DetailListReply&)> callBackFunc,
                                          std::function<void()> onNoPage = {});
  // Hands on SUCCESS and FAIL_DB.
  static void SendPkt_RecommendItems(std::function<void(const RecommendReply&)> callBackFunc);
  // Marks the bookmarks whose item has listings, then calls back; nothing
  // is sent without bookmarks.
  static void SendPkt_RegistedBookmarkItemCheck(std::function<void()> callBackFunc);
  using ItemDetailReply = NetPacket::C2AU::sNetRecv_AuctionItemDetailT;
  // An item's market prices; hands on SUCCESS only.
  static void SendPkt_ItemTransactionInfo(int64_t itemIdx, std::function<void(const ItemDetailReply&)> callBackFunc);
  using HistoryReply = NetPacket::C2AU::sNetRecv_AuctionHistoryT;
  // A page of the own trade history; hands on SUCCESS only, and calls
  // `onNoPage` as the browse pages do.
  static void SendPkt_TransactionItemList(int32_t requestPage, std::function<void(const HistoryReply&)> callBackFunc,
                                          std::function<void()> onNoPage = {});
  bool IsTimeOverProduct(uint64_t slotUid);
  bool IsShowBuyItemList() const;

  // Trades. Each checks its own refusals, then the lock and the zone time.
  void SendPkt_RegistItem(uint64_t itemUid, int32_t itemCnt, int64_t itemPrice,
                          std::function<void(std::shared_ptr<RegistReply>)> callBackFunc);
  // The lists lose the listings the bag has no room for.
  void SendPkt_CancelRegistItem(std::vector<uint64_t>& slotUids, std::vector<uint64_t>& itemUids,
                                eAuctionUnregistType unregistType,
                                std::function<void(std::shared_ptr<UnregistReply>)> callBackFunc = {});
  void SendPkt_GetProceeds(std::vector<uint64_t> slotUids);
  void SendPkt_BuyItem(bool isEquipType, int64_t price, std::vector<uint64_t> buySlotUids,
                       std::function<void(const Purchases&)> callBackFunc = {});

  engine::Ref<Arvelin::UIButton> _btnClose;
  engine::Ref<Arvelin::UIButton> _btnHome;
  engine::Ref<engine::Text> _txtTaxInfo;
  engine::Ref<Arvelin::UIButton> _btnTaxInfo;
  engine::Ref<Arvelin::UIToggle> _tglBuy;
  engine::Ref<Arvelin::UIToggle> _tglSell;
  engine::Ref<Arvelin::UIToggle> _tglSellHistory;
  engine::Ref<engine::Image> _imgAlarmNotice;
  engine::Ref<engine::Text> _txtSearchItemName;
  // The search bar; its parent is shown on the buy tab only.
  engine::Ref<Arvelin::UIButton> _btnSearchArea;
  engine::Ref<Arvelin::UIButton> _btnRefresh;
  // The buy-list listing whose icon was tapped last; the tooltip's buy
  // button buys it.
  cAuctionData::sBuySlotDetailData CurSelectSlotData;
  engine::Ref<UIEntry_AuctionBuyList> _buyList;
  engine::Ref<UIEntry_AuctionSellList> _sellList;
  engine::Ref<UIEntry_AuctionTransactionHistoryList> _transactionHistoryList;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  struct UnregistRun;
  struct ProceedsRun;
  struct PurchaseRun;
  static void SendUnregist(std::shared_ptr<UnregistRun> run);
  static void RecvPkt_UnregistFunc(std::shared_ptr<UnregistRun> run, std::shared_ptr<UnregistReply> reply);
  static void SendProceeds(std::shared_ptr<ProceedsRun> run);
  static void RecvPkt_GetProceedsFunc(std::shared_ptr<ProceedsRun> run, std::shared_ptr<ProceedsReply> reply);
  static void SendPurchase(std::shared_ptr<PurchaseRun> run);
  static void RecvPkt_BuyitemFunc(std::shared_ptr<PurchaseRun> run, std::shared_ptr<PurchaseReply> reply);
  static void RecvPkt_Regist(std::shared_ptr<RegistReply> reply, int64_t sentCount,
                             const std::function<void(std::shared_ptr<RegistReply>)>& callBackFunc);
  // The common guard: false when the call must stop (after its message).
  bool PassesGuard() const;
  void ResetSearchBar();

  eAuctionType _shownTab = eAuctionType::BUY;
};

// The trade lock's watch: a reply that can no longer come (the connection
// dropped or was replaced, so the request is no longer awaited) or that is
// overdue gives the lock back, drops the wait, says so and refreshes the own
// listings, so the window never stays unclosable.
namespace auction_lock {
// Seconds an answered-never trade holds the lock.
inline constexpr float kTimeOutSeconds = 90.0f;
// Takes the lock for a request answered under `replyId`.
void Take(uint16_t replyId);
// Called first by every trade reply.
void Release();
}  // namespace auction_lock

void RegisterAuctionTemplates();

}  // namespace VORN
