#pragma once
// The player's standing in the shops as the game server reports it: the
// purchases counted against each product's limit, the step of each step-up
// product, the running time sales, the guarantee counters of random boxes
// and the steps of the scouting products. While the list of time sales is
// full, a renewal is asked for the moment the earliest one ends.
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/cData.h"
#include "messages/common/ShopRecords_records.h"
#include "runtime/DateTime.h"
#include "runtime/Dictionary.h"
#include "rx/Disposable.h"
#include "tables/gen/TableForward.h"

namespace VORN {

// The purchases of one product in its current limit period.
class cShopBuyLimitInfoData : public Arvelin::cBaseData {
 public:
  cShopBuyLimitInfoData() = default;
  // A first purchase counted by the client; the period ends at the
  // product's next reset.
  cShopBuyLimitInfoData(int64_t productIdx, int64_t buyCount);
  explicit cShopBuyLimitInfoData(const NetPacket::sNetShopBuyLimitInfoT& info);

  void Set(const NetPacket::sNetShopBuyLimitInfoT& info);
  // A period that has ended starts again from this purchase.
  void AddCount(int64_t count);
  // 0 once the reset moment has passed.
  int64_t BuyCount() const;

  int64_t _buyCount = 0;
  int64_t ProductIdx = 0;
  // UTC; the largest date means the count never resets.
  runtime::DateTime ResetDatetime = runtime::DateTime::MaxValue();
};

class cShopData {
 public:
  using StepInfo = NetPacket::sNetShopStepUpStepInfoT;
  using TimeSaleInfo = NetPacket::sNetShopTimeSaleInfoT;

  cShopData();
  ~cShopData();
  cShopData(const cShopData&) = delete;
  cShopData& operator=(const cShopData&) = delete;

  runtime::Dictionary<int64_t, std::shared_ptr<TimeSaleInfo>> shopTimeSaleInfo;
  runtime::Dictionary<int64_t, std::shared_ptr<StepInfo>> stepUpStepList;
  runtime::Dictionary<int64_t, std::shared_ptr<cShopBuyLimitInfoData>> shopBuyLimitInfoDatas;
  runtime::Dictionary<int64_t, int32_t> randomBoxPoints;
  runtime::Dictionary<int64_t, int16_t> semiGachaStepDic;
  rx::Disposable disposableRenewShopTimeSale;
  int32_t maxTimeSaleValue = 0;
  bool IsRecvShopUserInfoData = false;

  void Init();
  void UpdateBuyLimitList(const std::vector<std::shared_ptr<NetPacket::sNetShopBuyLimitInfoT>>& list);
  void AddLimitInfoData(int64_t productIndex, int64_t count);
  void UpdateStepUpStepList(const std::vector<std::shared_ptr<StepInfo>>& list);
  // Counts a step-up purchase; the product's entry after it.
  std::shared_ptr<StepInfo> AddStepUpStepList(int64_t productIndex, int16_t step, int64_t count,
                                              const tbl::cShopBasicTable_Record& record);
  int32_t GetCurrentStepUpItemStep(int64_t productIndex, int64_t buyCount) const;
  // Merges the time sales in; the last product that was new, or 0.
  int64_t UpdateTimeSaleInfo(const std::vector<std::shared_ptr<TimeSaleInfo>>& list);
  void RemoveTimeSaleInfoOverEndDateTime();
  void UpdateRandomboxGuaranteeList(const std::vector<std::shared_ptr<NetPacket::sNetRandomboxGuaranteeInfoT>>& list);
  void UpdateSemiGachaStepList(const std::vector<std::shared_ptr<NetPacket::sNetShopSemiGachaStepInfoT>>& list);

 private:
  void SendRenewShopTimeSale();
  // Timers and replies reach the model through this, never past its end.
  std::shared_ptr<cShopData*> _self;
};

}  // namespace VORN
