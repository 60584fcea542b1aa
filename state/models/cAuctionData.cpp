/*
 * Turns auction wire records into sell, buy and transaction slots, and keeps a timed alarm for the
 * player's own running listings. A request for the sell list leads to a reply that rebuilds
 * _sellItemDatas and brings _registedDatas in line with it. An alarm first waits until the sale
 * period starts, then runs until the listing expires, and at the end lights the auction menu mark.
 * The two lists are linked by the listing uid, and a slot has to be stored before its alarm
 * starts, because the expiry time is read back from the slot. Times are Unix seconds in UTC.
 */
#include "state/models/cAuctionData.h"
#include "state/models/AuctionListError.h"

#include <algorithm>
#include <string>
#include <utility>

#include "framework/MyDebug.h"
#include "messages/c2au/Auction_records.h"
#include "messages/c2s/Auction_records.h"
#include "messages/common/AuctionRecords_records.h"
#include "messages/common/ItemJson.h"
#include "net/tcp/NetworkManager.h"
#include "runtime/DateTime.h"
#include "runtime/Format.h"
#include "runtime/Numbers.h"
#include "rx/MainThreadScheduler.h"
#include "shell/PopupServices.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/models/ModelServices.h"
#include "tables/TableManager.h"
#include "tables/gen/cSystemValueTable.h"

namespace VORN {

namespace {

constexpr const char* kAuctionMainWindow = "UIPanel_AuctionMain";

// Keeps the fraction of the second, so the remaining times built on it can become timer delays
// without rounding to whole seconds.
double AuctionNowUnix() {
  return static_cast<double>(runtime::DateTime::UtcNow().Ticks() - runtime::DateTime::UnixEpochTicks) /
         static_cast<double>(runtime::TimeSpan::TicksPerSecond);
}

int64_t AuctionNowWhole() { return runtime::DateTime::UtcNow().ToUnixSeconds(); }

// The 64-bit counts and fees of the wire go into the 32-bit fields as the
// low 32 bits.
int32_t AuctionLow32(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }

// Lines of the same ability type are added into one entry, so 5 and 7 of one type give 12. Each
// value is cut to its low 32 bits before it is added: 4294967301 counts as 5. An empty item gives
// an empty table, not null.
cAuctionData::AbilitySumsPtr AuctionSumsOfItem(const cAuctionData::ItemAbilities& abilities) {
  auto sums = std::make_shared<cAuctionData::AbilitySums>();
  for (const auto& a : abilities) {
    int32_t sum = 0;
    sums->TryGetValue(a.abilityType, sum);
    // The wrapping add keeps an overflowing sum defined, where a plain signed addition would not
    // be.
    sums->Set(a.abilityType, runtime::WrapAdd(sum, AuctionLow32(a.value)));
  }
  return sums;
}

// A text the reader refuses gives the listing no ability lines; the
// listing itself is kept.
cAuctionData::AbilitySumsPtr AuctionSumsOfJson(const std::optional<std::string>& itemJson) {
  auto sums = std::make_shared<cAuctionData::AbilitySums>();
  // A listing without item text gets an empty table, so the result is non-null on this path too.
  if (!itemJson) return sums;
  // Set replaces instead of adding, since the reader already hands over sums per type.
  for (const auto& line : NetPacket::ReadItemJsonEnchantSums(*itemJson)) sums->Set(line.type, line.value);
  return sums;
}

// The table value is in hours: 24 gives 86400 seconds. Without the table the result is 0.
double AuctionSaleSeconds() {
  const auto* values = TableManager::systemValueTable();
  const int32_t hours = values ? values->TryGetInt32("AUCTION_SALE_TIME", 0) : 0;
  return static_cast<double>(hours) * 3600.0;
}

}  // namespace

// ---- Records -------------------------------------------------------------------

cAuctionData::sSellSlotData::sSellSlotData(const NetPacket::C2S::sNetRecv_AuctionRegistT& regist, int64_t itemIdx,
                                           int32_t refine, int64_t price_, const ItemAbilities& abilities)
    : slotUid(regist.AuctionUid),
      itemUid(regist.ItemUid),
      idx(itemIdx),
      price(price_),
      refineVal(refine),
      fee(AuctionLow32(regist.Tax)),
      count(AuctionLow32(regist.Stack)),
      expireUnixTime(regist.ExpireTime),
      type(eNetAuctionType::RegistStepComplete),
      enchantAbilities_(AuctionSumsOfItem(abilities)) {}

// The state comes from the server here, while a fresh registration is fixed at RegistStepComplete.
cAuctionData::sSellSlotData::sSellSlotData(const NetPacket::sNetAuctionSimpleT& goods)
    : slotUid(goods.AuctionUid),
      itemUid(goods.ItemUid),
      idx(goods.ItemIdx),
      price(goods.Price),
      refineVal(goods.Refine),
      fee(AuctionLow32(goods.Tax)),
      count(AuctionLow32(goods.Stack)),
      expireUnixTime(goods.ExpireTime),
      type(goods.AuctionType),
      enchantAbilities_(AuctionSumsOfJson(goods.ItemJson)) {}

// Copies the whole slot first and then replaces the state, so a field added to the slot is carried
// along without a change here.
cAuctionData::sSellSlotData::sSellSlotData(const sSellSlotData& slot, eNetAuctionType tradeState) : sSellSlotData(slot) {
  type = tradeState;
}

cAuctionData::sBuySlotTypeData::sBuySlotTypeData(int64_t itemIdx_, double itemPrice_, uint32_t itemCnt_)
    : itemIdx(itemIdx_), itemPrice(itemPrice_), itemCnt(static_cast<int32_t>(itemCnt_)) {}

// Fills the item and its price from the overview row; the other fields keep their defaults, as no
// single listing is chosen yet.
cAuctionData::sBuySlotDetailData::sBuySlotDetailData(const sBuySlotTypeData& type)
    : itemIdx(type.itemIdx), itemPrice(runtime::DoubleToInt64(type.itemPrice)) {}

// An ExpireTime of 1000 is stored as 990 here, while the sell slot built from the same record
// keeps 1000. The two must not be compared as equal.
cAuctionData::sBuySlotDetailData::sBuySlotDetailData(const NetPacket::sNetAuctionSimpleT& goods)
    : isMine(goods.IsMine),
      slotUid(goods.AuctionUid),
      itemIdx(goods.ItemIdx),
      itemRefine(goods.Refine),
      itemCnt(AuctionLow32(goods.Stack)),
      itemPrice(goods.Price),
      // Shown as ended a little before the server ends it, so a purchase
      // never races the server's expiry.
      expireUnixTime(runtime::WrapSub(goods.ExpireTime, int64_t{10})),
      enchantAbilities(AuctionSumsOfJson(goods.ItemJson)) {}

// The trade is stamped with the current time of this device, whereas a history record brings its
// own time.
cAuctionData::sTransactionSlotData::sTransactionSlotData(bool isBuyType_, int64_t itemIdx_, int64_t price_,
                                                         int64_t tax, int32_t refine, int64_t count_,
                                                         const ItemAbilities& abilities)
    : isBuyType(isBuyType_),
      itemIdx(itemIdx_),
      price(price_),
      refineVal(refine),
      fee(AuctionLow32(tax)),
      count(AuctionLow32(count_)),
      tradeUnixTime(AuctionNowWhole()),
      enchantAbilities(AuctionSumsOfItem(abilities)) {}

cAuctionData::sTransactionSlotData::sTransactionSlotData(const sSellSlotData& sold)
    : isBuyType(false),
      itemUid(sold.itemUid),
      itemIdx(sold.idx),
      price(sold.price),
      refineVal(sold.refineVal),
      fee(sold.fee),
      count(sold.count),
      tradeUnixTime(AuctionNowWhole()),
      enchantAbilities(sold.enchantAbilities_) {}

// A purchase sets neither a fee nor an item uid; both stay at their defaults.
cAuctionData::sTransactionSlotData::sTransactionSlotData(const sBuySlotDetailData& bought)
    : isBuyType(true),
      itemIdx(bought.itemIdx),
      price(bought.itemPrice),
      refineVal(bought.itemRefine),
      count(bought.itemCnt),
      tradeUnixTime(AuctionNowWhole()),
      enchantAbilities(bought.enchantAbilities) {}

// BuyOrSell 0 is a purchase, and any other value is taken as a sale. The trade time is read from
// the record's ExpireTime field.
cAuctionData::sTransactionSlotData::sTransactionSlotData(const NetPacket::sNetAuctionHistoryT& history)
    : isBuyType(history.BuyOrSell == 0),
      itemUid(history.ItemUid),
      itemIdx(history.ItemIdx),
      price(history.Price),
      refineVal(history.Refine),
      fee(AuctionLow32(history.Tax)),
      count(AuctionLow32(history.Stack)),
      tradeUnixTime(history.ExpireTime),
      enchantAbilities(AuctionSumsOfJson(history.ItemJson)) {}

// ---- The model -----------------------------------------------------------------

cAuctionData::cAuctionData() = default;

// The timer callbacks hold a raw pointer to this model, so pending ones have to be cancelled
// before it goes.
cAuctionData::~cAuctionData() {
  for (const auto& alarm : _registedDatas)
    if (alarm) alarm->DisposeTimer();
}

void cAuctionData::Init() {
  // Timers are cancelled before the list is cleared; one left running would still report on a
  // listing of the previous state.
  for (const auto& alarm : _registedDatas)
    if (alarm) alarm->DisposeTimer();
  _registedDatas.clear();
  _bookMarkIdxs.clear();
  _unRegistItemUids.clear();
  _transactionDatas.clear();
  _sellItemDatas.clear();
  IsRecvPkt = true;
}

// Returns null when no alarm has this uid. The result shares ownership, so a caller's alarm
// outlives its removal from the list.
cAuctionData::AlarmPtr cAuctionData::FindAlarm(uint64_t slotUid) const {
  for (const auto& alarm : _registedDatas)
    if (alarm && alarm->slotUid == slotUid) return alarm;
  return nullptr;
}

// Cancels the timer before the entry is erased. An unknown uid changes nothing.
void cAuctionData::RemoveAlarm(uint64_t slotUid) {
  std::erase_if(_registedDatas, [slotUid](const AlarmPtr& alarm) {
    if (!alarm || alarm->slotUid != slotUid) return false;
    alarm->DisposeTimer();
    return true;
  });
}

// The callback runs after a successful reply has been applied, with true when some listing has
// ended. On a failed or undecodable reply it is not called.
void cAuctionData::SendPkt_SellItemList(bool isShowAuctionWindow, std::function<void(bool)> callBackFunc) {
  ++sellItemListRequests;
  MyDebug::LogNet("SendPkt_SellItemList");
  NetworkManager::inst().SendHttp_AuctionMySellList(
      [this, isShowAuctionWindow, callBackFunc = std::move(callBackFunc)](
          const std::optional<NetPacket::C2AU::sNetRecv_AuctionMySellListT>& reply) {
        // Leaving here keeps the previous listings and their running alarms.
        if (!reply) {
          MyDebug::LogError("SendPkt_SellItemList : the reply does not decode");
          return;
        }
        RecvHttp_AuctionMySellList(*reply, isShowAuctionWindow, callBackFunc);
      });
}

void OpenAuctionListErrorDialog(std::function<void()> retry, std::function<void()> dismissed) {
  DialogSetup setup;
  setup.title = TableManager::GetLocalizeString("UI_OPTION_NOTIFICATION_NOTIFICATION_TITLE");
  setup.contents = TableManager::GetLocalizeString("UI_POPUP_AUCTION_LIST_ERR");
  setup.buttonType = eDialogButtonType::LeftButton | eDialogButtonType::RightButton;
  setup.buttonTexts = {TableManager::GetLocalizeString("UI_POPUP_AUCTION_EXIT_BUTTON"),
                       TableManager::GetLocalizeString("UI_POPUP_AUCTION_RETRY_BUTTON")};
  // Both handlers share this flag, which outlives the function. It tells a button press from a
  // dialog closed in some other way.
  auto answered = std::make_shared<bool>(false);
  setup.onClickAction = [retry = std::move(retry), answered](eDialogButtonType button) {
    *answered = true;
    // The flag is set before the close, so onClosed does not also report an answered dialog as
    // dismissed.
    Utils::Popups().CloseDialog(eDialogWindow::Common);
    if (button == eDialogButtonType::RightButton) {
      if (retry) retry();
    } else {
      ModelServices::Windows().CloseWindow(kAuctionMainWindow, false);
    }
  };
  setup.onClosed = [answered, dismissed = std::move(dismissed)] {
    if (!*answered && dismissed) dismissed();
  };
  Utils::Popups().OpenDialog(eDialogWindow::Common, std::move(setup));
}

void cAuctionData::RecvHttp_AuctionMySellList(const NetPacket::C2AU::sNetRecv_AuctionMySellListT& reply,
                                              bool isShowAuctionWindow, const std::function<void(bool)>& callBackFunc) {
  MyDebug::LogNet(runtime::Format("SendPkt_SellItemList // Result : {0}", {EnumNameeNetResultType(reply.ResultType)}));
  // Every failure returns before the lists are touched. A background request stays silent; one
  // made for the auction window shows the error, and FAIL_DB also offers a retry with the same
  // window flag and callback.
  if (reply.ResultType != eNetResultType::SUCCESS) {
    if (!isShowAuctionWindow) return;
    Utils::OpenErrorMsg(reply.ResultType);
    if (reply.ResultType != eNetResultType::FAIL_DB) return;
    OpenAuctionListErrorDialog([this, isShowAuctionWindow, callBackFunc] { SendPkt_SellItemList(isShowAuctionWindow, callBackFunc); });
    return;
  }

  _sellItemDatas.clear();
  bool finished = false;
  const double saleSeconds = AuctionSaleSeconds();
  for (const auto& goods : reply.GoodsList.Items()) {
    if (!goods) continue;
    // The slot has to be stored before the alarm code below, because ExpireTimeItem looks it up
    // for the expiry time.
    _sellItemDatas.emplace_back(*goods);
    AlarmPtr alarm = FindAlarm(goods->AuctionUid);
    const double remain = static_cast<double>(goods->ExpireTime) - AuctionNowUnix();
    if (goods->AuctionType != eNetAuctionType::PurchaseStepComplete && remain > 0) {
      // A known alarm is reused when the list is fetched again; a second one for the same uid
      // would announce the listing twice.
      if (!alarm) {
        alarm = std::make_shared<cAlarmData>(goods->AuctionUid);
        _registedDatas.push_back(alarm);
      }
      // The expiry covers the waiting period plus the sale period. With a 24 hour sale (86400 s),
      // 90000 s remaining means 3600 s of waiting, while 80000 s gives -6400, so the sale is
      // already running and the expiry timer starts at once.
      const double waiting = remain - saleSeconds;
      if (waiting > 0)
        WaitTimeItem(alarm->slotUid, waiting);
      else
        ExpireTimeItem(alarm->slotUid);
    } else {
      // A sold or expired listing needs no more timing, but it does count as finished and lights
      // the menu mark.
      if (alarm) RemoveAlarm(goods->AuctionUid);
      finished = true;
    }
  }
  // The reply lists every own listing: an alarm of one it no longer lists
  // (withdrawn or settled elsewhere) has nothing left to time.
  std::erase_if(_registedDatas, [this](const AlarmPtr& alarm) {
    if (!alarm) return true;
    for (const auto& slot : _sellItemDatas)
      if (slot.slotUid == alarm->slotUid) return false;
    MyDebug::LogNet(runtime::Format("SendPkt_SellItemList : listing {0} is gone; its alarm ends", {alarm->slotUid}));
    alarm->DisposeTimer();
    return true;
  });
  // The mark is set in both directions, so a reply without ended listings also clears an older
  // one.
  if (DataManager* dm = DataManager::inst()) {
    if (finished)
      dm->ShowRunMainPanelMenuAlarm(ePanelBtnType::AUCTION);
    else
      dm->HideRunMainPanelMenuAlarm(ePanelBtnType::AUCTION);
  }
  if (callBackFunc) callBackFunc(finished);
}

void cAuctionData::WaitTimeItem(uint64_t slotUid, double seconds) {
  const AlarmPtr alarm = FindAlarm(slotUid);
  if (!alarm) return;
  // EndWaiting checks this state, so a waiting callback that arrives after the alarm has moved on
  // does not restart it.
  alarm->state = eTimerState::WAIT;
  // Cancels the timer of an earlier reply, so a repeated request leaves one timer per alarm. The
  // new one runs on unscaled time, which pausing or speeding up the game does not change.
  alarm->DisposeTimer();
  // The timer dies with its alarm (removal, Init, the model's end).
  alarm->timer = rx::MainThreadScheduler::Instance().Schedule(static_cast<float>(seconds), rx::TimeKind::Unscaled,
                                                              [this, slotUid] { EndWaiting(slotUid); });
}

void cAuctionData::EndWaiting(uint64_t slotUid) {
  Utils::OpenMsg("MSG_AUCTION_END_WAITING");
  const AlarmPtr alarm = FindAlarm(slotUid);
  if (!alarm || alarm->state != eTimerState::WAIT) return;
  alarm->DisposeTimer();
  // The remaining time is worked out anew from the stored expiry, so a late waiting timer does not
  // push the end back.
  ExpireTimeItem(slotUid);
}

void cAuctionData::ExpireTimeItem(uint64_t slotUid) {
  const AlarmPtr alarm = FindAlarm(slotUid);
  if (!alarm) {
    MyDebug::LogErrorFormat("cAuctionData.ExpireTimeItem : no alarm for listing {0}", {slotUid});
    return;
  }
  // Stays 0 when no slot has this uid, which then ends below without a timer, just like a listing
  // whose time is already over.
  double remain = 0;
  for (const auto& slot : _sellItemDatas)
    if (slot.slotUid == slotUid) {
      remain = static_cast<double>(slot.expireUnixTime) - AuctionNowUnix();
      break;
    }
  alarm->DisposeTimer();
  if (!(remain > 0)) return;
  alarm->state = eTimerState::EXPIRE;
  alarm->timer = rx::MainThreadScheduler::Instance().Schedule(static_cast<float>(remain), rx::TimeKind::Unscaled,
                                                              [this, slotUid] { ExpireFired(slotUid); });
}

// The alarm goes but the slot stays in _sellItemDatas until the next reply. The screen is redrawn
// only while the auction window is open.
void cAuctionData::ExpireFired(uint64_t slotUid) {
  Utils::OpenMsg("MSG_AUCTION_SALE_FAIL_IN_TIME");
  RemoveAlarm(slotUid);
  if (DataManager* dm = DataManager::inst()) dm->ShowRunMainPanelMenuAlarm(ePanelBtnType::AUCTION);
  if (_screens && ModelServices::Windows().HasOpenWindow(kAuctionMainWindow)) _screens->RefreshSellList();
}

}  // namespace VORN
