#pragma once
// The time-limited events: login bonuses, first-purchase and purchase-reward
// packages, event missions and daily refill packages. The game server's event
// list, mission details and refill list become one reward record per step of
// each event, each with two flags (claimable now, already received); the
// model keeps the set of events the event window lists, refreshes it once a
// day after the daily reset, claims rewards and follows purchases.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "messages/common/NetList.h"
#include "runtime/DateTime.h"
#include "runtime/Dictionary.h"
#include "runtime/HashSet.h"
#include "rx/Disposable.h"
#include "tables/gen/TableForward.h"

namespace VORN {

class cItemData;

namespace NetPacket {
struct sNetEventDetailInfoT;
struct sNetPaymentRefillInfoT;
}  // namespace NetPacket

class cEventData {
 public:
  struct sLoginRewardInfo {
    int32_t _step = 0;
    int32_t _day = 0;
    int64_t _itemIdx = 0;
    int64_t _itemCount = 0;
    bool _isAbleAcceptReward = false;
    bool _isRewarded = false;
  };
  struct sPaymentFirstInfo {
    int64_t _subIndex = 0;
    int32_t _day = 0;
    int64_t _itemIdx01 = 0;
    int64_t _itemIdx02 = 0;
    int64_t _itemIdx03 = 0;
    int64_t _itemCount01 = 0;
    int64_t _itemCount02 = 0;
    int64_t _itemCount03 = 0;
    bool _isAbleAcceptReward = false;
    bool _isRewarded = false;
  };
  struct sPaymentRewardInfo {
    int64_t _subIndex = 0;
    int32_t _day = 0;
    int64_t _itemIdx = 0;
    int64_t _itemCount = 0;
    bool _isAbleAcceptReward = false;
    bool _isRewarded = false;
  };
  struct sMissionRewardInfo {
    int32_t _curValue = 0;
    int64_t _conditionValue = 0;
    int32_t _day = 0;
    int64_t _subKeyIdx = 0;
    bool _isAbleAcceptReward = false;
    bool _isRewarded = false;
  };
  struct sRefillPaymentRewardInfo {
    int64_t _subIndex = 0;
    int32_t _day = 0;
    int64_t _curTier = 0;
    int64_t _rewardIndex01 = 0;
    int64_t _rewardCount01 = 0;
    int64_t _rewardIndex02 = 0;
    int64_t _rewardCount02 = 0;
    int64_t _rewardIndex03 = 0;
    int64_t _rewardCount03 = 0;
    bool _isRewarded = false;
    bool _isAbleAcceptReward = false;
  };

  // Per event, its records by step or sub index, in the order they were added.
  template <class Key, class Record>
  using PerEvent = runtime::Dictionary<int64_t, runtime::Dictionary<Key, Record>>;
  using ItemList = std::vector<std::shared_ptr<cItemData>>;
  using RefillList = NetPacket::NetList<std::shared_ptr<NetPacket::sNetPaymentRefillInfoT>>;

  cEventData();
  ~cEventData();
  cEventData(const cEventData&) = delete;
  cEventData& operator=(const cEventData&) = delete;

  void Initialize(engine::GameObject* obj_);
  void InitDisposable();
  void Init();
  void InitRefresh();
  void ObserveEventWork();
  void GetPlayingEvent();
  void SetEventData(int64_t eventIdx_, int64_t dayBitValue_, int32_t todayLastStep_, bool isPayment_);
  void SetAllMissionData();
  void SetMissionDetailData(const NetPacket::sNetEventDetailInfoT& eventDetail_);
  void SetPaymentRefill(const RefillList& datas_);
  void SendPkt_PayEventRefill();
  bool CheckAbleReward(int64_t eventIdx_) const;
  bool CheckPaymentEvent(int64_t eventIdx_) const;
  void TotalEventRewardCheck();
  // Whole seconds from 1970-01-01 00:00 UTC to the moment (a local or
  // unspecified moment is read in the device's zone).
  static int64_t GetTotalSeconds(const runtime::DateTime& span_);

  // Claims, purchases and the end of an event.
  void SendPkt_EventReward(int64_t eventIdx_, int32_t day_, int32_t subKeyIdx_, ItemList itemList_,
                           std::function<void()> act_);
  void SendPkt_RefillReward(int64_t eventIdx_, int8_t tier_, ItemList itemList_, std::function<void()> act_);
  void FinalRewardEvent(int64_t eventIdx_);
  bool CheckAllRewarded(int64_t eventIdx_) const;
  void SetEventDataPayment(int64_t productIdx_);
  void SetFirstPaySetData();
  void SetRefillPaySetData();
  void ResetEventDate();
  void NextDayDataUpdate(int64_t eventIdx_);

  const runtime::HashSet<int64_t>& CurPlayingEventList() const { return _curPlayingEventList; }
  const std::vector<int64_t>& CurEndEventList() const { return _curEndEventList; }
  const runtime::Dictionary<int64_t, runtime::Dictionary<int32_t, bool>>& EventProgress() const {
    return _eventProgress;
  }
  const runtime::Dictionary<int64_t, int32_t>& EventRewardTodayDic() const { return _eventRewardTodayDic; }
  const PerEvent<int32_t, sLoginRewardInfo>& LoginItemDic() const { return _loginItemDic; }
  const PerEvent<int64_t, sPaymentFirstInfo>& PaymentFirstItemDic() const { return _paymentFirstItemDic; }
  const PerEvent<int64_t, sPaymentRewardInfo>& PaymentItemDic() const { return _paymentItemDic; }
  const PerEvent<int64_t, sMissionRewardInfo>& MissionRewardDic() const { return _missionRewardDic; }
  const PerEvent<int64_t, sRefillPaymentRewardInfo>& RefillPaymentItemDic() const { return _refillPaymentItemDic; }
  const runtime::Dictionary<int64_t, bool>& PayEventCheckDic() const { return _payEventCheckDic; }
  bool NoDelayReward() const { return _noDelayReward; }
  void SetNoDelayReward(bool value) { _noDelayReward = value; }

 private:
  static std::shared_ptr<tbl::cEventBasicTable_Record> EventRecord(int64_t eventIdx);
  // The field screen's event button.
  static void EventRedDot(bool show);
  // The largest SUB_INDEX of the whole mission table: the final mission of
  // every mission event, which counts the others.
  static int64_t FinalMissionKey();
  void ClearEventMaps(bool withMissions);
  void ArmDailyRefresh();
  void OnDailyRefresh();

  runtime::HashSet<int64_t> _curPlayingEventList;
  std::vector<int64_t> _curEndEventList;
  runtime::Dictionary<int64_t, runtime::Dictionary<int32_t, bool>> _eventProgress;
  runtime::Dictionary<int64_t, int32_t> _eventRewardTodayDic;
  PerEvent<int32_t, sLoginRewardInfo> _loginItemDic;
  PerEvent<int64_t, sPaymentFirstInfo> _paymentFirstItemDic;
  PerEvent<int64_t, sPaymentRewardInfo> _paymentItemDic;
  PerEvent<int64_t, sMissionRewardInfo> _missionRewardDic;
  PerEvent<int64_t, sRefillPaymentRewardInfo> _refillPaymentItemDic;
  runtime::Dictionary<int64_t, bool> _payEventCheckDic;
  bool _noDelayReward = true;
  engine::Ref<engine::GameObject> _go;
  rx::Disposable _disposRedDot;
  rx::Disposable _disposeResetData;
  // Timers, subscriptions and replies reach the model through this, never
  // past its end.
  std::shared_ptr<cEventData*> _self;
};

}  // namespace VORN
