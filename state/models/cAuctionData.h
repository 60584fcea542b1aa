#pragma once
// The player's market state: the own listings with their alarms, the
// bookmarks, the trade history, the items back from a withdrawn listing, and
// the records the market screens fill their lists with. The refresh of the
// own listings is the model's one request; it also re-arms each listing's
// alarm from the server's times, so the HUD's market dot is right from the
// start. The market screens send everything else and edit the lists.
//
// Each alarm's timers capture the listing's uid and move only that alarm,
// whatever order the list and the timers are in; a refresh ends the alarms
// of listings the server no longer lists.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "messages/common/Enums_generated.h"
#include "messages/common/AuctionRecords_generated.h"
#include "runtime/Dictionary.h"
#include "rx/Disposable.h"
#include "state/cItemData.h"

namespace VORN {

namespace NetPacket {
struct sNetAuctionSimpleT;
struct sNetAuctionHistoryT;
namespace C2S {
struct sNetRecv_AuctionRegistT;
}
namespace C2AU {
struct sNetRecv_AuctionMySellListT;
}
}  // namespace NetPacket

// What the model asks of the open market panel (UIPanel_AuctionMain). The
// panel registers itself (cAuctionData::SetScreens); until then nothing.
class IAuctionScreens {
 public:
  virtual ~IAuctionScreens() = default;
  // Redraws the sell tab from SellItemDatas.
  virtual void RefreshSellList() {}
};

class cAuctionData {
 public:
  enum class eTimerState : int32_t { NONE = 0, WAIT = 1, EXPIRE = 2 };

  // Ability type to the sum of its lines; copies of one trade share it.
  using AbilitySums = runtime::Dictionary<eNetAbilityType, int32_t>;
  using AbilitySumsPtr = std::shared_ptr<const AbilitySums>;
  using ItemAbilities = std::vector<cItemData::cItemAbilityData>;

  class cAlarmData {
   public:
    explicit cAlarmData(uint64_t slotUid_, eTimerState state_ = eTimerState::NONE)
        : slotUid(slotUid_), state(state_) {}
    ~cAlarmData() { DisposeTimer(); }
    cAlarmData(const cAlarmData&) = delete;
    cAlarmData& operator=(const cAlarmData&) = delete;
    void DisposeTimer() {
      timer.Dispose();
      timer = {};
    }
    uint64_t slotUid = 0;
    eTimerState state = eTimerState::NONE;
    rx::Disposable timer;
  };

  struct sBookmarkData {
    sBookmarkData() = default;
    sBookmarkData(int64_t itemIdx_, bool isRegisted_) : itemIdx(itemIdx_), isRegisted(isRegisted_) {}
    int64_t itemIdx = 0;
    bool isRegisted = false;
  };

  struct sSellSlotData {
    sSellSlotData() = default;
    // A fresh listing from the registration reply: on sale now.
    sSellSlotData(const NetPacket::C2S::sNetRecv_AuctionRegistT& regist, int64_t itemIdx, int32_t refine,
                  int64_t price, const ItemAbilities& abilities);
    explicit sSellSlotData(const NetPacket::sNetAuctionSimpleT& goods);
    // A copy in another trade state.
    sSellSlotData(const sSellSlotData& slot, eNetAuctionType tradeState);
    uint64_t slotUid = 0;
    uint64_t itemUid = 0;
    int64_t idx = 0;
    int64_t price = 0;
    int32_t refineVal = 0;
    int32_t fee = 0;
    int32_t count = 0;
    int64_t expireUnixTime = 0;
    eNetAuctionType type = eNetAuctionType::None;
    AbilitySumsPtr enchantAbilities_;
  };

  struct sBuySlotTypeData {
    sBuySlotTypeData() = default;
    sBuySlotTypeData(int64_t itemIdx_, double itemPrice_, uint32_t itemCnt_);
    int64_t itemIdx = 0;
    double itemPrice = 0;
    int32_t itemCnt = 0;
  };

  struct sBuySlotDetailData {
    sBuySlotDetailData() = default;
    // A placeholder for an item kind with no listing shown yet.
    explicit sBuySlotDetailData(const sBuySlotTypeData& type);
    explicit sBuySlotDetailData(const NetPacket::sNetAuctionSimpleT& goods);
    bool isMine = false;
    uint64_t slotUid = 0;
    uint64_t itemUid = 0;
    int64_t itemIdx = 0;
    int32_t itemRefine = 0;
    int32_t itemCnt = 0;
    int64_t itemPrice = 0;
    int64_t expireUnixTime = 0;
    AbilitySumsPtr enchantAbilities;  // none for a placeholder
  };

  struct sTransactionSlotData {
    sTransactionSlotData() = default;
    sTransactionSlotData(bool isBuyType_, int64_t itemIdx_, int64_t price_, int64_t tax, int32_t refine, int64_t count_,
                         const ItemAbilities& abilities);
    explicit sTransactionSlotData(const sSellSlotData& sold);
    explicit sTransactionSlotData(const sBuySlotDetailData& bought);
    explicit sTransactionSlotData(const NetPacket::sNetAuctionHistoryT& history);
    bool isBuyType = false;
    uint64_t itemUid = 0;
    int64_t itemIdx = 0;
    int64_t price = 0;
    int32_t refineVal = 0;
    int32_t fee = 0;
    int32_t count = 0;
    int64_t tradeUnixTime = 0;
    AbilitySumsPtr enchantAbilities;
  };

  using AlarmPtr = std::shared_ptr<cAlarmData>;

  cAuctionData();
  ~cAuctionData();
  cAuctionData(const cAuctionData&) = delete;
  cAuctionData& operator=(const cAuctionData&) = delete;

  // Set by the item lock reply, cleared by the sell tab and the
  // registration popup.
  bool IsLockItem = false;
  // No market request on the game connection awaits its reply.
  bool IsRecvPkt = true;
  // Own-listing refreshes asked for since start.
  int32_t sellItemListRequests = 0;

  std::vector<AlarmPtr>& RegistedDatas() { return _registedDatas; }
  std::vector<sBookmarkData>& BookmarkIdxs() { return _bookMarkIdxs; }
  std::vector<uint64_t>& UnRegistItemUids() { return _unRegistItemUids; }
  std::vector<sTransactionSlotData>& TransactionDatas() { return _transactionDatas; }
  std::vector<sSellSlotData>& SellItemDatas() { return _sellItemDatas; }
  void SetScreens(IAuctionScreens* screens) { _screens = screens; }

  void Init();
  // Refreshes the own listings from the auction server; `callBackFunc` gets
  // whether a listing is sold or past its expiry.
  void SendPkt_SellItemList(bool isShowAuctionWindow, std::function<void(bool)> callBackFunc = {});
  void RecvHttp_AuctionMySellList(const NetPacket::C2AU::sNetRecv_AuctionMySellListT& reply, bool isShowAuctionWindow,
                                  const std::function<void(bool)>& callBackFunc);
  // Times the listing's waiting phase: `seconds` from now its alarm moves
  // on to the expiry timer. The registration screen uses it too.
  void WaitTimeItem(uint64_t slotUid, double seconds);
  // Times the listing's expiry.
  void ExpireTimeItem(uint64_t slotUid);

  AlarmPtr FindAlarm(uint64_t slotUid) const;

 private:
  void RemoveAlarm(uint64_t slotUid);
  void EndWaiting(uint64_t slotUid);
  void ExpireFired(uint64_t slotUid);

  std::vector<AlarmPtr> _registedDatas;
  std::vector<sBookmarkData> _bookMarkIdxs;
  std::vector<uint64_t> _unRegistItemUids;
  std::vector<sTransactionSlotData> _transactionDatas;
  std::vector<sSellSlotData> _sellItemDatas;
  IAuctionScreens* _screens = nullptr;
};

}  // namespace VORN
