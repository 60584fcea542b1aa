#pragma once
// The content models of the shop, the guild battle,
// events and the battle pass, to the least the client state's request and
// push glue reads and writes.
#include <cstdint>
#include <memory>
#include <vector>

#include "messages/c2s/Shop_records.h"
#include "messages/common/ShopRecords_records.h"
#include "runtime/DateTime.h"
#include "runtime/Dictionary.h"
#include "state/models/cGuildBattleData.h"
#include "state/models/cMapLimitTimeInfo.h"
#include "tables/gen/Enums.h"
#include "tables/gen/TableForward.h"

namespace VORN {

// The purchases of one product in the current period.
class cShopBuyLimitInfoData {
 public:
  int64_t ProductIdx = 0;
  // The next reset (UTC); the count reads 0 once it has passed.
  runtime::DateTime ResetDatetime;
  int64_t _buyCount = 0;
  int64_t BuyCount() const;
  // The next reset of the product's rule (its step-1 record), or none.
  static runtime::DateTime ResetOf(int64_t productIndex);
};

class cShopData {
 public:
  using StepInfo = NetPacket::sNetShopStepUpStepInfoT;
  runtime::Dictionary<int64_t, std::shared_ptr<cShopBuyLimitInfoData>> shopBuyLimitInfoDatas;
  runtime::Dictionary<int64_t, std::shared_ptr<StepInfo>> stepUpStepList;
  runtime::Dictionary<int64_t, int16_t> semiGachaStepDic;
  runtime::Dictionary<int64_t, int32_t> randomBoxPoints;
  // Guarantee points by random-box cube.
  runtime::Dictionary<int64_t, int32_t> randomboxGuarantees;
  // Time sales on offer: product to its end (Unix seconds).
  runtime::Dictionary<int64_t, int64_t> timeSales;
  bool IsRecvShopUserInfoData = false;

  void Init();
  void AddLimitInfoData(int64_t productIndex, int64_t count);
  // Adds to the product's step-up progress (a new step starts from 0) and
  // moves it on to the next step when this step's limit is reached below
  // the last step.
  std::shared_ptr<StepInfo> AddStepUpStepList(int64_t productIndex, int16_t step, int64_t count,
                                              const tbl::cShopBasicTable_Record& record);
  // Replaces the time sales (ended ones left out); the first product that was
  // not on offer before, or 0.
  int64_t UpdateTimeSaleInfo(const std::vector<std::shared_ptr<NetPacket::sNetShopTimeSaleInfoT>>& list);
  void UpdateBuyLimitList(const std::vector<std::shared_ptr<NetPacket::sNetShopBuyLimitInfoT>>& list);
  void UpdateSemiGachaStepList(const std::vector<std::shared_ptr<NetPacket::sNetShopSemiGachaStepInfoT>>& list);
  void UpdateStepUpStepList(const std::vector<std::shared_ptr<StepInfo>>& list);
  void UpdateRandomboxGuaranteeList(const std::vector<std::shared_ptr<NetPacket::sNetRandomboxGuaranteeInfoT>>& list);
  int32_t GetCurrentStepUpItemStep(int64_t productIndex, int64_t buyCount) const;
};

class cEventData {
 public:
  std::vector<int64_t> paidProducts;
  void SetEventDataPayment(int64_t productIndex) { paidProducts.push_back(productIndex); }
  void Init() { paidProducts.clear(); }
};

class cBattlePass {
 public:
  std::vector<int64_t> premiumProducts;
  void BuyPremiumProduct(int64_t productIndex) { premiumProducts.push_back(productIndex); }
  void Clear() { premiumProducts.clear(); }
};

}  // namespace VORN
