/*
 * Keeps the shop's purchase state: buy limits per product, progress through step-up products,
 * running time sales and random box guarantees. The Update methods replace a whole list with the
 * one they are given, while the Add methods count a single purchase on top of what is held.
 * Entries without a server reset time get one from the shop table through ResetOf.
 */
#include "state/FeatureModels.h"

#include "messages/c2wb/GuildActivity_records.h"
#include "shell/EventManager.h"
#include "shell/Utils.h"
#include "state/StateHelpers.h"
#include "tables/TableManager.h"
#include "tables/gen/cCashshopTable.h"
#include "tables/gen/cShopBasicTable.h"

namespace VORN {

// An ended period reads as zero but the stored count stays; AddLimitInfoData clears it on the next
// purchase. At the exact reset moment the old count still holds.
int64_t cShopBuyLimitInfoData::BuyCount() const {
  return ResetDatetime < runtime::DateTime::UtcNow() ? 0 : _buyCount;
}

// The row of step 1 sets the reset for the whole product. With no table or row the result is
// MaxValue, which is never before now, so such a count does not expire.
runtime::DateTime cShopBuyLimitInfoData::ResetOf(int64_t productIndex) {
  const auto* shop = TableManager::shopBasicTable();
  std::shared_ptr<tbl::cShopBasicTable_Record> r;
  if (!shop || !shop->TryGetRecord(productIndex, 1, r) || !r) return runtime::DateTime::MaxValue();
  // Event products get a daily reset based on their sale start, whatever reset type their row
  // names.
  if (r->SHOP_TYPE == eShopType::EVENT) return Utils::SetResetTime(eNetShopBuylimitResetType::DAY, r->DATE_SALE_START);
  return Utils::SetResetTime(r->BUY_LIMIT_RESET_TYPE, r->BUY_LIMIT_RESET_VALUE);
}

void cShopData::Init() {
  shopBuyLimitInfoDatas.Clear();
  stepUpStepList.Clear();
  semiGachaStepDic.Clear();
  randomBoxPoints.Clear();
  randomboxGuarantees.Clear();
  timeSales.Clear();
  IsRecvShopUserInfoData = false;
}

// Creates the entry on a product's first purchase, so callers need not check whether the server
// listed it.
void cShopData::AddLimitInfoData(int64_t productIndex, int64_t count) {
  auto* found = shopBuyLimitInfoDatas.Find(productIndex);
  if (!found) {
    auto data = std::make_shared<cShopBuyLimitInfoData>();
    data->ProductIdx = productIndex;
    data->ResetDatetime = cShopBuyLimitInfoData::ResetOf(productIndex);
    shopBuyLimitInfoDatas.Add(productIndex, data);
    found = shopBuyLimitInfoDatas.Find(productIndex);
  }
  auto& data = **found;
  // A period that has ended starts again from this purchase.
  if (data.ResetDatetime < runtime::DateTime::UtcNow()) {
    data._buyCount = 0;
    data.ResetDatetime = cShopBuyLimitInfoData::ResetOf(productIndex);
  }
  data._buyCount += count;
}

// Returns the object held in the list, not a copy, so later purchases show through it.
std::shared_ptr<cShopData::StepInfo> cShopData::AddStepUpStepList(int64_t productIndex, int16_t step, int64_t count,
                                                                  const tbl::cShopBasicTable_Record& record) {
  auto* found = stepUpStepList.Find(productIndex);
  if (!found || !*found) {
    auto info = std::make_shared<StepInfo>();
    info->ProductIdx = productIndex;
    info->Step = step;
    stepUpStepList.Set(productIndex, info);
    found = stepUpStepList.Find(productIndex);
  }
  auto info = *found;
  // A purchase at another step than the held one restarts the count, since the count belongs to
  // one step.
  if (info->Step != step) {
    info->Step = step;
    info->BuyCount = 0;
  }
  info->BuyCount += count;
  // A filled step moves on at once. With a limit of 3 and 2 bought, one more makes 3, so step 1
  // becomes step 2 with count 0; any surplus is dropped. The last step keeps its count.
  if (record.BUY_LIMIT_COUNT > 0 && info->BuyCount >= record.BUY_LIMIT_COUNT && step < record.MaxStep()) {
    info->Step = static_cast<int16_t>(step + 1);
    info->BuyCount = 0;
  }
  return info;
}

// Returns the first running sale that was not held before, or 0. Holding 7 and receiving 7, 9 and
// 12 gives 9.
int64_t cShopData::UpdateTimeSaleInfo(const std::vector<std::shared_ptr<NetPacket::sNetShopTimeSaleInfoT>>& list) {
  const int64_t now = runtime::DateTime::UtcNow().ToUnixSeconds();
  runtime::Dictionary<int64_t, int64_t> next;
  int64_t newly = 0;
  for (const auto& e : list) {
    if (!e || e->EndDatetime <= now) continue;
    next.Set(e->ProductIdx, e->EndDatetime);
    if (newly == 0 && !timeSales.ContainsKey(e->ProductIdx)) newly = e->ProductIdx;
  }
  // Replaced only after the loop, which needs the old list to tell new sales from known ones.
  timeSales = std::move(next);
  return newly;
}

void cShopData::UpdateBuyLimitList(const std::vector<std::shared_ptr<NetPacket::sNetShopBuyLimitInfoT>>& list) {
  shopBuyLimitInfoDatas.Clear();
  for (const auto& e : list) {
    if (!e) continue;
    auto data = std::make_shared<cShopBuyLimitInfoData>();
    data->ProductIdx = e->ProductIdx;
    data->_buyCount = e->BuyCount;
    data->ResetDatetime = e->ResetDatetime > 0
                              ? statedetail::UtcFromUnix(e->ResetDatetime, cShopBuyLimitInfoData::ResetOf(e->ProductIdx))
                              : cShopBuyLimitInfoData::ResetOf(e->ProductIdx);
    shopBuyLimitInfoDatas.Set(e->ProductIdx, data);
  }
}

void cShopData::UpdateSemiGachaStepList(const std::vector<std::shared_ptr<NetPacket::sNetShopSemiGachaStepInfoT>>& list) {
  semiGachaStepDic.Clear();
  for (const auto& e : list)
    if (e) semiGachaStepDic.Set(e->ProductIdx, e->Step);
}

void cShopData::UpdateStepUpStepList(const std::vector<std::shared_ptr<StepInfo>>& list) {
  stepUpStepList.Clear();
  // Copied, so that AddStepUpStepList does not change the caller's objects.
  for (const auto& e : list)
    if (e) stepUpStepList.Set(e->ProductIdx, std::make_shared<StepInfo>(*e));
}

void cShopData::UpdateRandomboxGuaranteeList(
    const std::vector<std::shared_ptr<NetPacket::sNetRandomboxGuaranteeInfoT>>& list) {
  randomboxGuarantees.Clear();
  for (const auto& e : list)
    if (e) randomboxGuarantees.Set(e->CubeIndex, e->GuaranteeCnt);
}

// Gives 1 for a product without progress or without a row for its step. A full step counts as the
// next one if the cash shop has it: 3 of 3 bought at step 2 gives 3, or 2 when no step 3 exists.
int32_t cShopData::GetCurrentStepUpItemStep(int64_t productIndex, int64_t /*buyCount*/) const {
  const auto* info = stepUpStepList.Find(productIndex);
  const auto* shop = TableManager::shopBasicTable();
  std::shared_ptr<tbl::cShopBasicTable_Record> r;
  if (!info || !*info || !shop || !shop->TryGetRecord(productIndex, (*info)->Step, r) || !r) return 1;
  const int32_t step = (*info)->Step;
  if ((*info)->BuyCount < r->BUY_LIMIT_COUNT) return step;
  const auto* cash = TableManager::cashshopTable();
  return cash && cash->ContainsKey(productIndex, step + 1) ? step + 1 : step;
}

}  // namespace VORN
