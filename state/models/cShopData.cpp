/*
 * Keeps the shop counters by merging the server's lists into dictionaries keyed by product or box,
 * and counts purchases locally between those lists. Purchase counts lapse by comparing their reset
 * moment with the clock whenever they are read or added to, so no timer is needed for them. Time
 * sales do use one: UpdateTimeSaleInfo arms it when the list is full, it fires
 * SendRenewShopTimeSale, and the reply goes back into UpdateTimeSaleInfo, which may arm the next.
 */
#include "state/models/cShopData.h"

#include <exception>

#include "framework/Extensions.h"
#include "framework/MyDebug.h"
#include "messages/c2s/Shop_records.h"
#include "net/tcp/NetworkManager.h"
#include "runtime/Format.h"
#include "runtime/Numbers.h"
#include "rx/MainThreadScheduler.h"
#include "shell/EventManager.h"
#include "shell/Utils.h"
#include "state/RequestGlue.h"
#include "state/StateHelpers.h"
#include "state/models/ModelTables.h"
#include "tables/TableManager.h"
#include "tables/gen/cCashshopTable.h"
#include "tables/gen/cShopBasicTable.h"
#include "tables/gen/cSystemValueTable.h"

namespace VORN {

namespace {

// The largest date is never earlier than the present, so ShopResetPassed stays false for it and
// the count is kept.
runtime::DateTime ShopNoReset() { return runtime::DateTime::MaxValue(); }

// The next reset of a product's purchase count, from its step-1 record. A
// rule the calendar cannot hold (month 13, hours past year 9999) is logged
// and resets never: a push must not end in a throw.
runtime::DateTime ShopNextReset(int64_t productIdx) {
  const auto record = models::Row(TableManager::shopBasicTable(), productIdx, int64_t{1});
  if (!record) return ShopNoReset();
  try {
    // An event product's reset is worked out from the start of its sale, any other from the reset
    // value in its row.
    if (record->SHOP_TYPE == eShopType::EVENT)
      return Utils::SetResetTime(record->BUY_LIMIT_RESET_TYPE, record->DATE_SALE_START);
    return Utils::SetResetTime(record->BUY_LIMIT_RESET_TYPE, record->BUY_LIMIT_RESET_VALUE);
  } catch (const std::exception& e) {
    MyDebug::LogError(runtime::Format("cShopBuyLimitInfoData : product {0} has no valid reset ({1}, {2}) : {3}",
                                      {productIdx, static_cast<int32_t>(record->BUY_LIMIT_RESET_TYPE),
                                       record->BUY_LIMIT_RESET_VALUE, std::string(e.what())}));
    return ShopNoReset();
  }
}

bool ShopResetPassed(const runtime::DateTime& reset) { return reset < runtime::DateTime::UtcNow(); }

}  // namespace

// ---- One product's purchases ----------------------------------------------------

cShopBuyLimitInfoData::cShopBuyLimitInfoData(int64_t productIdx, int64_t buyCount)
    : _buyCount(buyCount), ProductIdx(productIdx), ResetDatetime(ShopNextReset(productIdx)) {
  MyDebug::Log(runtime::Format("cShopBuyLimitInfoData : {0} , {1} , {2}",
                               {ProductIdx, BuyCount(), Arvelin::Extensions::ToFormat(ResetDatetime)}));
}

cShopBuyLimitInfoData::cShopBuyLimitInfoData(const NetPacket::sNetShopBuyLimitInfoT& info) { Set(info); }

void cShopBuyLimitInfoData::Set(const NetPacket::sNetShopBuyLimitInfoT& info) {
  // The product index is stored before the reset moment is worked out, because the fallback below
  // looks the rule up by it. A reset moment of 0 from the server means the count never resets.
  ProductIdx = info.ProductIdx;
  _buyCount = info.BuyCount;
  // A moment the calendar cannot hold falls back to the product's own rule.
  ResetDatetime = info.ResetDatetime == 0 ? ShopNoReset()
                                          : statedetail::UtcFromUnix(info.ResetDatetime, ShopNextReset(ProductIdx));
  MyDebug::Log(runtime::Format("cShopBuyLimitInfoData : {0} , {1} , {2}",
                               {ProductIdx, BuyCount(), Arvelin::Extensions::ToFormat(ResetDatetime)}));
}

void cShopBuyLimitInfoData::AddCount(int64_t count) {
  // With 3 counted, adding 2 gives 5 while the period runs. Once the reset has passed, the 3 is
  // dropped, the next reset is looked up and the count becomes 2.
  if (ShopResetPassed(ResetDatetime)) {
    _buyCount = 0;
    ResetDatetime = ShopNextReset(ProductIdx);
  }
  _buyCount = runtime::WrapAdd(_buyCount, count);
}

// Reading changes nothing: the old count stays in _buyCount after the reset, and AddCount or Set
// replaces it. Read the count through here and not from the field.
int64_t cShopBuyLimitInfoData::BuyCount() const { return ShopResetPassed(ResetDatetime) ? 0 : _buyCount; }

// ---- The model ---------------------------------------------------------------------

cShopData::cShopData() : _self(std::make_shared<cShopData*>(this)) {}

// Stops the pending renewal. A reply still under way finds the weak handle expired once _self is
// gone, and does nothing.
cShopData::~cShopData() { disposableRenewShopTimeSale.Dispose(); }

void cShopData::Init() {
  IsRecvShopUserInfoData = false;
  shopTimeSaleInfo.Clear();
  stepUpStepList.Clear();
  shopBuyLimitInfoDatas.Clear();
  randomBoxPoints.Clear();
  semiGachaStepDic.Clear();
  disposableRenewShopTimeSale.Dispose();
  disposableRenewShopTimeSale = {};
  // 0 marks the limit as not yet read, so the next UpdateTimeSaleInfo takes it from the system
  // values again.
  maxTimeSaleValue = 0;
}

void cShopData::UpdateBuyLimitList(const std::vector<std::shared_ptr<NetPacket::sNetShopBuyLimitInfoT>>& list) {
  for (const auto& info : list) {
    if (!info) continue;
    // A known product is updated in its own object, so whoever shares the pointer sees the new
    // values. Products the list does not name keep their counts.
    if (auto* found = shopBuyLimitInfoDatas.Find(info->ProductIdx); found && *found) {
      (*found)->Set(*info);
    } else {
      shopBuyLimitInfoDatas.Set(info->ProductIdx, std::make_shared<cShopBuyLimitInfoData>(*info));
    }
  }
}

void cShopData::AddLimitInfoData(int64_t productIndex, int64_t count) {
  if (auto* found = shopBuyLimitInfoDatas.Find(productIndex); found && *found) {
    (*found)->AddCount(count);
    return;
  }
  shopBuyLimitInfoDatas.Set(productIndex, std::make_shared<cShopBuyLimitInfoData>(productIndex, count));
}

void cShopData::UpdateStepUpStepList(const std::vector<std::shared_ptr<StepInfo>>& list) {
  for (const auto& info : list) {
    if (!info) continue;
    MyDebug::LogNet(runtime::Format(" - ProductIdx = {0}, Step = {1}", {info->ProductIdx, info->Step}));
    if (auto* found = stepUpStepList.Find(info->ProductIdx); found && *found) {
      (*found)->Step = info->Step;
      (*found)->BuyCount = info->BuyCount;
    } else {
      // The received record itself is stored, not a copy, and AddStepUpStepList later changes it
      // in place.
      stepUpStepList.Set(info->ProductIdx, info);
    }
  }
}

std::shared_ptr<cShopData::StepInfo> cShopData::AddStepUpStepList(int64_t productIndex, int16_t step, int64_t count,
                                                                  const tbl::cShopBasicTable_Record& record) {
  if (auto* found = stepUpStepList.Find(productIndex); found && *found) {
    auto entry = *found;
    int64_t bought = count;
    // Purchases add up only within one step. A step other than the stored one replaces it, and the
    // count starts from this purchase alone.
    if (entry->Step == step) {
      bought = runtime::WrapAdd(count, entry->BuyCount);
    } else {
      entry->Step = step;
    }
    entry->BuyCount = bought;
    // A limit of 0 or less never moves the step on. With a limit of 3 and 2 bought at step 1, one
    // more purchase gives step 2 with count 0; at the last step the entry stays there with count
    // 3.
    if (record.BUY_LIMIT_COUNT <= 0 || bought < record.BUY_LIMIT_COUNT) return entry;
    if (step < record.MaxStep()) {
      entry->Step = static_cast<int16_t>(step + 1);
      entry->BuyCount = 0;
    }
    return entry;
  }
  // The first purchase counts against step 1, whatever step was sent.
  auto entry = std::make_shared<StepInfo>();
  entry->ProductIdx = productIndex;
  const auto first = models::Row(TableManager::shopBasicTable(), productIndex, int64_t{1});
  // With a limit of 2 on step 1, a first purchase of 2 leads straight to step 2 with count 0,
  // while a first purchase of 1 is kept as step 1 with count 1.
  if (first && first->BUY_LIMIT_COUNT >= 1 && count >= first->BUY_LIMIT_COUNT) {
    entry->Step = 2;
    entry->BuyCount = 0;
  } else {
    entry->Step = 1;
    entry->BuyCount = count;
  }
  stepUpStepList.Set(productIndex, entry);
  return entry;
}

int32_t cShopData::GetCurrentStepUpItemStep(int64_t productIndex, int64_t /*buyCount*/) const {
  const auto* found = stepUpStepList.Find(productIndex);
  if (!found || !*found) return 1;
  const auto& entry = **found;
  const auto record = models::Row(TableManager::shopBasicTable(), productIndex, static_cast<int64_t>(entry.Step));
  if (!record) return 1;
  if (entry.BuyCount < record->BUY_LIMIT_COUNT) return entry.Step;
  // The stored step is used up, so the next one is given if the cash shop sells it. An entry at
  // step 2 with 5 of 5 bought gives 3 when that row exists, else 2.
  const auto* cash = TableManager::cashshopTable();
  const int64_t next = static_cast<int64_t>(entry.Step) + 1;
  return cash && cash->Records() && cash->ContainsKey(productIndex, next) ? static_cast<int32_t>(next) : entry.Step;
}

void cShopData::RemoveTimeSaleInfoOverEndDateTime() {
  const int64_t now = runtime::DateTime::UtcNow().ToUnixSeconds();
  // The ended products are collected first and removed afterwards, so the dictionary does not
  // change while it is walked.
  std::vector<int64_t> ended;
  for (const auto& [product, sale] : shopTimeSaleInfo)
    if (!sale || sale->EndDatetime <= now) ended.push_back(product);
  for (const int64_t product : ended) shopTimeSaleInfo.Remove(product);
}

int64_t cShopData::UpdateTimeSaleInfo(const std::vector<std::shared_ptr<TimeSaleInfo>>& list) {
  if (maxTimeSaleValue == 0) {
    const auto* values = TableManager::systemValueTable();
    maxTimeSaleValue = values ? values->TryGetInt32("CASH_SHOP_TIME_SALE_VALUE", 10) : 10;
  }
  RemoveTimeSaleInfoOverEndDateTime();
  const int64_t now = runtime::DateTime::UtcNow().ToUnixSeconds();
  int64_t newProduct = 0;
  for (const auto& sale : list) {
    if (!sale) continue;
    MyDebug::LogNet(runtime::Format(" - TimeSaleInfo : ProductIdx = {0}, EndDatetime = {1}",
                                    {sale->ProductIdx, sale->EndDatetime}));
    // A product already listed only gets its new end and is not reported as new.
    if (auto* found = shopTimeSaleInfo.Find(sale->ProductIdx); found && *found) {
      (*found)->EndDatetime = sale->EndDatetime;
      continue;
    }
    // A sale that has already ended is no new sale: stored, it would be
    // announced again by every later list that repeats it.
    if (sale->EndDatetime <= now) continue;
    shopTimeSaleInfo.Set(sale->ProductIdx, sale);
    newProduct = sale->ProductIdx;
  }
  // The timer is armed only at a full list: with a limit of 10, nine sales return here and the
  // tenth goes on. A timer armed earlier is left as it is.
  if (shopTimeSaleInfo.Count() < maxTimeSaleValue) return newProduct;

  int64_t earliest = 0;
  bool any = false;
  for (const auto& [product, sale] : shopTimeSaleInfo) {
    if (!sale) continue;
    if (!any || sale->EndDatetime < earliest) earliest = sale->EndDatetime;
    any = true;
  }
  // One renewal is pending at a time; the old timer goes before the new one is set.
  disposableRenewShopTimeSale.Dispose();
  disposableRenewShopTimeSale = {};
  // Held at 0 so that an end already past renews at once. An end at 1000 with the clock at 940
  // waits 60 seconds.
  const int64_t wait = earliest <= now ? 0 : earliest - now;
  MyDebug::LogNet(runtime::Format("Observable RenewShopTimeSale : {0}", {wait}));
  std::weak_ptr<cShopData*> self = _self;
  disposableRenewShopTimeSale =
      rx::MainThreadScheduler::Instance().Schedule(static_cast<float>(wait), rx::TimeKind::Unscaled, [self] {
        if (const auto shop = self.lock()) (*shop)->SendRenewShopTimeSale();
      });
  return newProduct;
}

void cShopData::SendRenewShopTimeSale() {
  // The timer has fired, so its handle is dropped before the reply can store a new one.
  disposableRenewShopTimeSale = {};
  MyDebug::LogNet("Send_RenewShopTimeSale");
  std::weak_ptr<cShopData*> self = _self;
  statedetail::SendOrRefuse<NetPacket::C2S::sNetRecv_RenewShopTimeSaleT>(
      [](NetworkManager& nm, auto onReply) { nm.SendRenewShopTimeSale(std::move(onReply)); },
      [self](std::shared_ptr<NetPacket::C2S::sNetRecv_RenewShopTimeSaleT> reply) {
        const auto shop = self.lock();
        if (!shop) return;
        // No list came: the sales shown stay as they are.
        if (IsRefusal()) {
          MyDebug::LogNet("Recv_RenewShopTimeSale : refused; the time sales are kept");
          return;
        }
        // The reply is read only after the refusal check above; a refused request brings no list.
        const auto& sales = reply->TimeSaleListt.Items();
        MyDebug::LogNet(runtime::Format("Recv_RenewShopTimeSale : TimeSaleListt = {0}", {static_cast<int32_t>(sales.size())}));
        const int64_t newProduct = (*shop)->UpdateTimeSaleInfo(reply->TimeSaleListt.ToVector());
        // Sent after the merge, so listeners find the new sales in place. It goes out even when no
        // product was new, with 0.
        if (auto* bus = statedetail::Bus()) bus->OnCommonUpdateTimeSale(newProduct);
      });
}

void cShopData::UpdateRandomboxGuaranteeList(
    const std::vector<std::shared_ptr<NetPacket::sNetRandomboxGuaranteeInfoT>>& list) {
  // Each value overwrites the one held for its box; boxes that the list leaves out keep theirs.
  for (const auto& info : list)
    if (info) randomBoxPoints.Set(info->CubeIndex, info->GuaranteeCnt);
}

void cShopData::UpdateSemiGachaStepList(const std::vector<std::shared_ptr<NetPacket::sNetShopSemiGachaStepInfoT>>& list) {
  for (const auto& info : list)
    if (info) semiGachaStepDic.Set(info->ProductIdx, info->Step);
}

}  // namespace VORN
