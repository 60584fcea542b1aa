/*
 * Builds the client's picture of the running events by joining the event tables with what the
 * server reports, and answers whether an event has a reward to claim. Init and InitRefresh empty
 * the maps and list events straight from the table; SetEventData, SetMissionDetailData and
 * SetPaymentRefill then fill in records per event, each carrying a rewarded and a claimable flag.
 * CheckAbleReward reads only those flags, and TotalEventRewardCheck turns them into the EVENT
 * menu's red dot. The filling methods do not touch the dot themselves; here it is recomputed when
 * COMMON_EVENT_REDDOT_ACTIVE arrives with index 0. A timer re-armed for each day asks the server
 * for fresh data.
 */
#include "state/models/cEventData.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <string>

#include "framework/Extensions.h"
#include "framework/MyDebug.h"
#include "messages/c2s/CashLocker_records.h"
#include "messages/c2s/Event_records.h"
#include "messages/common/EventRecords_records.h"
#include "net/tcp/NetworkManager.h"
#include "runtime/Format.h"
#include "rx/MainThreadScheduler.h"
#include "rx/ObservableTriggers.h"
#include "shell/EventManager.h"
#include "shell/PopupServices.h"
#include "shell/Utils.h"
#include "shell/events/EventRecords.h"
#include "state/DataManager.h"
#include "state/RequestGlue.h"
#include "state/cItemData.h"
#include "state/models/ModelServices.h"
#include "state/models/ModelTables.h"
#include "state/models/cQuestDatas.h"
#include "tables/TableManager.h"
#include "tables/gen/cEventBasicTable.h"
#include "tables/gen/cEventMissionTable.h"
#include "tables/gen/cEventPaymentTable.h"
#include "tables/gen/cLoginBonusTable.h"
#include "tables/gen/cPaymentDailyRefillTable.h"

namespace VORN {

namespace {

using TM = TableManager;
using EventBasic = std::shared_ptr<tbl::cEventBasicTable_Record>;

constexpr std::string_view kEventLogColor = "#FF00FFFF";
// The daily refresh waits this long past the reset, so the server has
// rolled its day over.
constexpr double kEventRefreshDelaySeconds = 5.0;
// eNetAchievementType EQUIP_WEAPON_REIN_SUCCESS to EQUIP_RING_REIN_SUCCESS:
// one success completes the mission.
constexpr int32_t kEventReinFirst = 27, kEventReinLast = 34;

void EventLog(std::string_view text) { MyDebug::Log(text, kEventLogColor); }

// Whole UTC seconds of a table date; none for an empty or malformed text
// (the malformed one logged).
std::optional<int64_t> EventTableSeconds(const std::string& text, int64_t eventIdx) {
  // An empty date is a normal table value and returns quietly; only text that fails to parse is
  // logged.
  if (text.empty()) return std::nullopt;
  try {
    // The parser throws on bad text. Catching it here keeps one broken row from ending the
    // caller's walk over the whole event table.
    return Arvelin::Extensions::ToDateTimeUtc(text).ToUnixSeconds();
  } catch (const std::exception&) {
    MyDebug::LogError(runtime::Format("cEventData.GetPlayingEvent : bad date {0} of event {1}", {text, eventIdx}));
    return std::nullopt;
  }
}

// The count that completes a mission. For kinds 27 to 34 the table value is ignored: kind 30 with
// a value of 5 still gives 1, while kind 26 with a value of 5 gives 5.
int64_t EventMissionTarget(const tbl::cEventMissionTable_Record& row) {
  const auto kind = static_cast<int32_t>(row.ACHIEVEMENT_CONDITION_TYPE_01);
  return kind >= kEventReinFirst && kind <= kEventReinLast ? 1 : row.ACHIEVEMENT_CONDITION_VALUE_01;
}

// Works on any map whose records have _isAbleAcceptReward. It takes a pointer so that the result
// of Find can be passed straight in; an event without records has nothing to claim.
template <class Map>
bool EventAnyClaimable(const Map* records) {
  if (!records) return false;
  for (const auto& [key, record] : *records)
    if (record._isAbleAcceptReward) return true;
  return false;
}

}  // namespace

EventBasic cEventData::EventRecord(int64_t eventIdx) { return models::Row(TM::eventBasicTable(), eventIdx); }

void cEventData::EventRedDot(bool show) {
  if (DataManager* dm = DataManager::inst()) {
    if (show) {
      dm->ShowRunMainPanelMenuAlarm(ePanelBtnType::EVENT);
    } else {
      dm->HideRunMainPanelMenuAlarm(ePanelBtnType::EVENT);
    }
  }
}

// The highest SUB_INDEX over the rows of all events together, not of one event; 0 when the table
// has no rows. SetMissionDetailData compares a mission's key with it to recognise the final
// mission.
int64_t cEventData::FinalMissionKey() {
  int64_t top = 0;
  models::ForEachRow(TM::eventMissionTable(), [&](const auto& row) { top = std::max(top, row->SUB_INDEX); });
  return top;
}

// _self holds the only strong reference to a cell with this object's address. Callbacks keep a
// weak_ptr to that cell, so once the model is destroyed their lock fails and they do nothing
// instead of using a dangling pointer.
cEventData::cEventData() : _self(std::make_shared<cEventData*>(this)) {}

cEventData::~cEventData() {
  _disposRedDot.Dispose();
  _disposeResetData.Dispose();
}

// ---- Life ------------------------------------------------------------------------

void cEventData::Initialize(engine::GameObject* obj_) {
  // A null object leaves the previous one and its subscriptions in place.
  if (!obj_) return;
  _go = obj_;
  InitDisposable();
}

// Stops the red-dot subscription and the daily timer, then resets both handles to empty so that
// new ones can be stored.
void cEventData::InitDisposable() {
  _disposRedDot.Dispose();
  _disposRedDot = {};
  _disposeResetData.Dispose();
  _disposeResetData = {};
}

// Empties what GetPlayingEvent and SetEventData fill. Mission records go only on request, because
// SetAllMissionData and SetMissionDetailData fill them separately. The refill records stay in
// either case; SetPaymentRefill replaces them itself.
void cEventData::ClearEventMaps(bool withMissions) {
  _curPlayingEventList.Clear();
  _curEndEventList.clear();
  _eventProgress.Clear();
  _eventRewardTodayDic.Clear();
  _loginItemDic.Clear();
  _paymentFirstItemDic.Clear();
  _paymentItemDic.Clear();
  if (withMissions) _missionRewardDic.Clear();
}

// Full reset: both subscriptions stop and are not started again here. ObserveEventWork, reached
// through InitRefresh, starts them.
void cEventData::Init() {
  EventLog("Init Event Data");
  InitDisposable();
  ClearEventMaps(true);
  GetPlayingEvent();
}

// Refresh for a new event list: mission records survive, and the red-dot subscription and daily
// timer are renewed. The maps must be emptied before GetPlayingEvent, which appends to the ended
// list without looking for duplicates.
void cEventData::InitRefresh() {
  EventLog("Init Event Data");
  ClearEventMaps(false);
  ObserveEventWork();
  GetPlayingEvent();
}

void cEventData::ObserveEventWork() {
  // Must come before ArmDailyRefresh, since it also disposes the timer handle and would cancel a
  // timer just armed. It also keeps a repeated call from leaving two subscriptions.
  InitDisposable();
  ArmDailyRefresh();
  std::weak_ptr<cEventData*> self = _self;
  _disposRedDot = rx::AddTo(
      EventManager::OnEventAsObservable<cCommonEventRedDotActive>(eEventType::COMMON_EVENT_REDDOT_ACTIVE)
          .Subscribe([self](const std::shared_ptr<cCommonEventRedDotActive>& e) {
            // Only index 0 asks for the check over all events; a message naming a single event is
            // ignored here.
            if (!e || e->_eventIdx != 0) return;
            if (const auto events = self.lock()) (*events)->TotalEventRewardCheck();
          }),
      _go.Get());
}

void cEventData::ArmDailyRefresh() {
  // Any pending timer goes first, so at most one refresh is waiting however often this is called.
  _disposeResetData.Dispose();
  _disposeResetData = {};
  double due = 0;
  try {
    const runtime::DateTime reset = Utils::SetResetTime(ePeriodType::DAILY, 0);
    // Seconds from now to the reset plus the delay: a reset 3600 s away gives 3605. The timer runs
    // on unscaled time, so pausing or speeding up the game does not shift it.
    due = (reset - runtime::DateTime::UtcNow()).TotalSeconds() + kEventRefreshDelaySeconds;
  } catch (const std::exception& e) {
    MyDebug::LogError(std::string("cEventData.ObserveEventWork : no daily reset : ") + e.what());
    // Without a reset time no timer is left pending; the next call to ObserveEventWork tries
    // again.
    return;
  }
  std::weak_ptr<cEventData*> self = _self;
  _disposeResetData = rx::AddTo(rx::MainThreadScheduler::Instance().Schedule(static_cast<float>(due),
                                                                             rx::TimeKind::Unscaled,
                                                                             [self] {
                                                                               if (const auto events = self.lock())
                                                                                 (*events)->OnDailyRefresh();
                                                                             }),
                                _go.Get());
}

void cEventData::OnDailyRefresh() {
  // The timer has just fired, so its handle is dropped before a new one is armed.
  _disposeResetData = {};
  auto& nm = NetworkManager::inst();
  if (nm.isConnectToGameServer()) nm.SendNtfyEventRefresh();
  SendPkt_PayEventRefill();
  // The server's new event list arms the next day again; without it the
  // refresh still comes back tomorrow.
  ArmDailyRefresh();
}

// ---- Building the records -------------------------------------------------------------

int64_t cEventData::GetTotalSeconds(const runtime::DateTime& span_) {
  return span_.ToUniversalTime().ToUnixSeconds();
}

// Seeds the lists from the table alone, before any server data. Expects both lists to have been
// emptied by ClearEventMaps.
void cEventData::GetPlayingEvent() {
  const int64_t now = GetTotalSeconds(runtime::DateTime::UtcNow());
  models::ForEachRow(TM::eventBasicTable(), [&](const EventBasic& row) {
    const auto runEnd = EventTableSeconds(row->DATE_END, row->EVENT_INDEX);
    // Without a display end the event counts as shown until its run ends, so the test below can
    // never hold and it is not listed as ended. A malformed display end gives none and also keeps
    // it out.
    const auto displayEnd = row->DISPLAY_END.empty() ? runEnd : EventTableSeconds(row->DISPLAY_END, row->EVENT_INDEX);
    // Ended but still on display, with the run end included and the display end excluded: a run
    // end of 1000 and a display end of 1600 list the event from 1000 to 1599.
    if (runEnd && displayEnd && *runEnd <= now && now < *displayEnd) _curEndEventList.push_back(row->EVENT_INDEX);
    // Events of type NONE are listed at once, whatever their dates.
    if (row->EVENT_TYPE == eNetEventType::NONE && !_curPlayingEventList.Contains(row->EVENT_INDEX))
      _curPlayingEventList.Add(row->EVENT_INDEX);
  });
}

// Merges the server's progress for one event with its reward rows. Records already held are kept
// as they are, so new claimable flags appear only after ClearEventMaps has emptied the maps. A
// return from inside the switch, for a finished event or one without rows, skips the listing at
// the end.
void cEventData::SetEventData(int64_t eventIdx_, int64_t dayBitValue_, int32_t todayLastStep_, bool isPayment_) {
  const auto event = EventRecord(eventIdx_);
  if (!event) {
    MyDebug::LogError(runtime::Format("cEventData.SetEventData : Not find eventBasicTable : {0}", {eventIdx_}));
    return;
  }
  if (!_eventProgress.ContainsKey(eventIdx_)) _eventProgress.Add(eventIdx_, {});
  if (!_payEventCheckDic.ContainsKey(eventIdx_)) _payEventCheckDic.Add(eventIdx_, isPayment_);
  auto& progress = _eventProgress.At(eventIdx_);

  // Bit d-1 of the value is day d; a value of 0 or below marks none.
  uint64_t bits = static_cast<uint64_t>(dayBitValue_);
  // A value of 5 (binary 101) sets day 1 true, day 2 false and day 3 true. The loop ends after the
  // highest set bit, so later days have no entry until ensure adds them.
  for (int32_t day = 1; dayBitValue_ > 0 && bits != 0; ++day, bits >>= 1) progress.Set(day, (bits & 1u) != 0);

  const bool rewardReceive = event->EVENT_DISPLAY_TYPE == eEventDisplayType::REWARD_RECEIVE;
  // Adds the missing keys 1 to top as not received and leaves the entries set from the bits
  // untouched.
  const auto ensure = [&progress](int64_t top) {
    for (int64_t k = 1; k <= top; ++k)
      if (!progress.ContainsKey(static_cast<int32_t>(k))) progress.Add(static_cast<int32_t>(k), false);
  };
  const auto received = [&progress](int64_t key) {
    const bool* done = progress.Find(static_cast<int32_t>(key));
    return done && *done;
  };
  const auto noRows = [&] {
    MyDebug::LogError(runtime::Format("cEventData.SetEventData : no reward rows for event {0}", {eventIdx_}));
  };
  const eNetEventProcessType process = event->PROGRESS;

  switch (event->EVENT_TYPE) {
    case eNetEventType::LOGINBONUS_DAILY_LOOP:
    case eNetEventType::LOGINBONUS_LIMIT_TIME: {
      int64_t maxStep = 0, maxDay = 0;
      models::ForEachRow(TM::loginBonusTable(), [&](const auto& row) {
        if (row->LOGINBONUS_INDEX != eventIdx_) return;
        maxStep = std::max<int64_t>(maxStep, row->STEP);
        maxDay = std::max<int64_t>(maxDay, row->DAY);
      });
      if (maxStep < 1) return noRows();
      // Has to run before ensure. On a freshly emptied map the entry count equals the highest set
      // bit, so a full count means the last step was received; after ensure the count would be
      // full every time.
      if (progress.Count() == maxStep && rewardReceive) return;
      if (!_loginItemDic.ContainsKey(eventIdx_)) _loginItemDic.Add(eventIdx_, {});
      ensure(maxStep);
      // The window of steps the list shows: the run of maxDay steps that
      // holds today's step, counted past the first run.
      int64_t first = 1, last = maxDay;
      if (maxDay >= 1 && todayLastStep_ > maxDay) {
        const int64_t q = todayLastStep_ / maxDay;
        first = q * maxDay + 1;
        last = q * maxDay + maxDay;
      }
      auto& login = _loginItemDic.At(eventIdx_);
      for (int64_t step = first; step <= last; ++step) {
        const auto row = models::Row(TM::loginBonusTable(), eventIdx_, static_cast<int32_t>(step));
        // Steps are looked up by number, so gaps in the table are skipped.
        if (!row || login.ContainsKey(row->STEP)) continue;
        sLoginRewardInfo info{row->STEP, row->DAY, row->REWARD_ITEM_INDEX, row->REWARD_VALUE, false, false};
        // For any other process type both flags stay false and the step is shown without being
        // claimable.
        if (process == eNetEventProcessType::CONNECT || process == eNetEventProcessType::EACH) {
          info._isRewarded = received(row->STEP);
          // Earlier steps stay claimable until taken: with today at 3 and only step 1 received,
          // steps 2 and 3 can be claimed.
          info._isAbleAcceptReward = !info._isRewarded && row->STEP <= todayLastStep_;
        }
        login.Add(row->STEP, info);
      }
      break;
    }
    case eNetEventType::PAYMENT_FIRST: {
      int64_t maxSub = 0;
      models::ForEachRow(TM::eventPaymentTable(), [&](const auto& row) {
        if (row->PAYMENT_REWARD_INDEX == eventIdx_) maxSub = std::max(maxSub, row->SUB_INDEX);
      });
      if (maxSub < 1) return noRows();
      if (progress.Count() == maxSub && rewardReceive) return;
      if (!_paymentFirstItemDic.ContainsKey(eventIdx_)) _paymentFirstItemDic.Add(eventIdx_, {});
      ensure(maxSub);
      auto& firsts = _paymentFirstItemDic.At(eventIdx_);
      models::ForEachRow(TM::eventPaymentTable(), [&](const auto& row) {
        if (row->PAYMENT_REWARD_INDEX != eventIdx_ || firsts.ContainsKey(row->SUB_INDEX)) return;
        const int64_t sub = row->SUB_INDEX;
        sPaymentFirstInfo info{sub,
                               row->DAY,
                               row->REWARD_ITEM_INDEX_01,
                               row->REWARD_ITEM_INDEX_02,
                               row->REWARD_ITEM_INDEX_03,
                               row->REWARD_VALUE_01,
                               row->REWARD_VALUE_02,
                               row->REWARD_VALUE_03,
                               false,
                               false};
        if (process == eNetEventProcessType::EACH) {
          info._isRewarded = received(sub);
          info._isAbleAcceptReward = !info._isRewarded && ((isPayment_ && sub == 1) || sub <= todayLastStep_);
        } else if (process == eNetEventProcessType::CONNECT) {
          info._isRewarded = received(sub);
          // Here a missed step does not stay open: with the payment made and today at 3, an
          // unreceived step 2 is not claimable, while steps 1 and 3 are.
          info._isAbleAcceptReward = isPayment_ && !info._isRewarded && (sub == 1 || sub == todayLastStep_);
        }
        firsts.Add(sub, info);
      });
      break;
    }
    case eNetEventType::PAYMENT_REWARD:
    case eNetEventType::PAYMENT_REWARD_LIMIT: {
      int64_t maxSub = 0;
      models::ForEachRow(TM::eventPaymentTable(), [&](const auto& row) {
        if (row->PAYMENT_REWARD_INDEX == eventIdx_) maxSub = std::max(maxSub, row->SUB_INDEX);
      });
      if (maxSub < 1) return noRows();
      // Each step is checked instead of counting entries, because the last step can be taken right
      // after the purchase. With 7 steps and a value of 65, days 1 and 7 are received and the map
      // already has 7 entries, yet steps 2 to 6 are still owed.
      bool finished = rewardReceive;
      for (int64_t k = 1; finished && k <= maxSub; ++k) finished = received(k);
      if (finished) return;
      if (!_paymentItemDic.ContainsKey(eventIdx_)) _paymentItemDic.Add(eventIdx_, {});
      ensure(maxSub);
      const bool paid = CheckPaymentEvent(eventIdx_);
      auto& payments = _paymentItemDic.At(eventIdx_);
      models::ForEachRow(TM::eventPaymentTable(), [&](const auto& row) {
        if (row->PAYMENT_REWARD_INDEX != eventIdx_ || payments.ContainsKey(row->SUB_INDEX)) return;
        const int64_t sub = row->SUB_INDEX;
        sPaymentRewardInfo info{sub, row->DAY, row->REWARD_ITEM_INDEX_01, row->REWARD_VALUE_01, false, false};
        // The first and the last step open as soon as the package is bought.
        const bool edge = sub == maxSub || sub == 1;
        // With 7 steps, a paid package and today at 3, EACH opens steps 1, 2, 3 and 7, while
        // CONNECT opens only 1, 3 and 7, in both cases less those already received.
        if (process == eNetEventProcessType::EACH) {
          info._isRewarded = received(sub);
          info._isAbleAcceptReward = paid && !info._isRewarded && (edge || sub <= todayLastStep_);
        } else if (process == eNetEventProcessType::CONNECT) {
          info._isRewarded = received(sub);
          info._isAbleAcceptReward = paid && !info._isRewarded && (edge || sub == todayLastStep_);
        }
        payments.Add(sub, info);
      });
      break;
    }
    // Only progress entries are made here; the mission records and their claimable flags come from
    // SetAllMissionData and SetMissionDetailData.
    case eNetEventType::MISSION: {
      int64_t maxSub = 0;
      models::ForEachRow(TM::eventMissionTable(), [&](const auto& row) {
        if (row->EVENT_MISSION_INDEX == eventIdx_) maxSub = std::max(maxSub, row->SUB_INDEX);
      });
      if (maxSub < 1) return noRows();
      if (progress.Count() == maxSub && rewardReceive) return;
      // Every mission has its entry, so the event stays listed until the
      // last one is received, not only those the bits named.
      ensure(maxSub);
      break;
    }
    default:
      break;
  }
  if (!_curPlayingEventList.Contains(eventIdx_)) _curPlayingEventList.Add(eventIdx_);
  // Today's step is stored once and stays until ClearEventMaps, even if a later call brings
  // another value.
  if (!_eventRewardTodayDic.ContainsKey(eventIdx_)) _eventRewardTodayDic.Add(eventIdx_, todayLastStep_);
}

// Gives every mission row a record with zero progress. Records already present are skipped, so
// details the server sent earlier are not overwritten and the call can be repeated.
void cEventData::SetAllMissionData() {
  EventLog("SetAll Event Mission Data");
  models::ForEachRow(TM::eventMissionTable(), [&](const auto& row) {
    if (!_missionRewardDic.ContainsKey(row->EVENT_MISSION_INDEX)) _missionRewardDic.Add(row->EVENT_MISSION_INDEX, {});
    auto& missions = _missionRewardDic.At(row->EVENT_MISSION_INDEX);
    if (missions.ContainsKey(row->SUB_INDEX)) return;
    missions.Add(row->SUB_INDEX,
                 sMissionRewardInfo{0, EventMissionTarget(*row), static_cast<int32_t>(row->DAY), row->SUB_INDEX, false, false});
  });
}

// Replaces one mission's record with the server's state. A mission without a table row is ignored.
void cEventData::SetMissionDetailData(const NetPacket::sNetEventDetailInfoT& eventDetail_) {
  const auto row = models::Row(TM::eventMissionTable(), eventDetail_.EventIdx, static_cast<int64_t>(eventDetail_.SubKeyIdx));
  if (!row) return;
  if (!_missionRewardDic.ContainsKey(eventDetail_.EventIdx)) _missionRewardDic.Add(eventDetail_.EventIdx, {});
  const int64_t target = EventMissionTarget(*row);
  const int64_t key = eventDetail_.SubKeyIdx;
  const int64_t value = eventDetail_.Value;
  int64_t shown = value;
  bool claimable = false;
  // The final mission counts the other missions of the event.
  const int64_t goal = key == FinalMissionKey() ? key - 1 : target;
  // Progress is capped at the goal for display: a value of 13 against a goal of 10 shows 10. For
  // the final mission with key 8 the goal is 7, so a value of 7 makes it claimable unless it was
  // already received. The record's target field still holds the table's target, not this goal.
  if (value >= goal) {
    shown = goal;
    claimable = !eventDetail_.IsReward;
  }
  _missionRewardDic.At(eventDetail_.EventIdx)
      .Set(key, sMissionRewardInfo{static_cast<int32_t>(shown), target, eventDetail_.Day, key, claimable,
                                   eventDetail_.IsReward});
}

void cEventData::SetPaymentRefill(const RefillList& datas_) {
  // A null list leaves the held records alone, whereas an empty one clears them all.
  if (datas_.IsNull()) return;
  _refillPaymentItemDic.Clear();
  for (const auto& data : datas_.Items()) {
    if (!data) continue;
    const int64_t eventIdx = data->EventIdx;
    int64_t maxSub = 0;
    models::ForEachRow(TM::paymentDailyRefillTable(), [&](const auto& row) {
      if (row->PAYMENT_REWARD_INDEX == eventIdx) maxSub = std::max(maxSub, row->SUB_INDEX);
    });
    // No table rows leave maxSub at 0. A bad entry is logged and skipped so that the rest of the
    // list is still applied.
    if (!EventRecord(eventIdx) || maxSub < 1) {
      MyDebug::LogError(runtime::Format("cEventData.SetPaymentRefill : Not find refill event : {0}", {eventIdx}));
      continue;
    }
    if (!_curPlayingEventList.Contains(eventIdx)) _curPlayingEventList.Add(eventIdx);
    // Overwrites the stored flag, unlike SetEventData, which adds one only when the event has
    // none.
    _payEventCheckDic.Set(eventIdx, data->IsPayment);
    const auto& claimed = data->RewardList.Items();
    const int64_t tier = data->Tier;
    runtime::Dictionary<int64_t, sRefillPaymentRewardInfo> refills;
    // Each tier up to the one reached is claimable unless its number is in the server's reward
    // list. With 5 tiers, tier 4 reached and 1 and 2 claimed, tiers 3 and 4 open here and the step
    // after the loop opens 5 as well.
    models::ForEachRow(TM::paymentDailyRefillTable(), [&](const auto& row) {
      if (row->PAYMENT_REWARD_INDEX != eventIdx) return;
      const int64_t sub = row->SUB_INDEX;
      const bool received = std::find(claimed.begin(), claimed.end(), sub) != claimed.end();
      refills.Set(sub, sRefillPaymentRewardInfo{sub, row->DAY, tier, row->REWARD_ITEM_INDEX_01, row->REWARD_VALUE_01,
                                                row->REWARD_ITEM_INDEX_02, row->REWARD_VALUE_02,
                                                row->REWARD_ITEM_INDEX_03, row->REWARD_VALUE_03, received,
                                                sub <= tier && !received});
    });
    // The final tier's reward opens one tier early.
    if (auto* final = refills.Find(maxSub); final && tier >= maxSub - 1 && !final->_isRewarded)
      final->_isAbleAcceptReward = true;
    _refillPaymentItemDic.Set(eventIdx, std::move(refills));
  }
}

void cEventData::SendPkt_PayEventRefill() {
  auto& nm = NetworkManager::inst();
  // Without a connection there is no list to replace the one held.
  if (!nm.isConnectToGameServer()) return;
  // The reply may arrive after the model is gone, so the callback holds only the weak cell. A
  // missing reply changes nothing.
  std::weak_ptr<cEventData*> self = _self;
  nm.SendPaymentRefillList([self](std::shared_ptr<NetPacket::C2S::sNetRecv_PaymentRefillListT> reply) {
    const auto events = self.lock();
    if (events && reply) (*events)->SetPaymentRefill(reply->List);
  });
}

// ---- Questions -------------------------------------------------------------------------

bool cEventData::CheckAbleReward(int64_t eventIdx_) const {
  const auto event = EventRecord(eventIdx_);
  if (!event) return false;
  switch (event->EVENT_TYPE) {
    case eNetEventType::LOGINBONUS_DAILY_LOOP:
    case eNetEventType::LOGINBONUS_LIMIT_TIME: return EventAnyClaimable(_loginItemDic.Find(eventIdx_));
    case eNetEventType::PAYMENT_FIRST: return EventAnyClaimable(_paymentFirstItemDic.Find(eventIdx_));
    case eNetEventType::PAYMENT_REWARD:
    case eNetEventType::PAYMENT_REWARD_LIMIT: return EventAnyClaimable(_paymentItemDic.Find(eventIdx_));
    case eNetEventType::MISSION: return EventAnyClaimable(_missionRewardDic.Find(eventIdx_));
    case eNetEventType::PAYMENT_DAILY_REFILL: return EventAnyClaimable(_refillPaymentItemDic.Find(eventIdx_));
    default: return false;
  }
}

// An event with no stored flag counts as unpaid.
bool cEventData::CheckPaymentEvent(int64_t eventIdx_) const {
  const bool* paid = _payEventCheckDic.Find(eventIdx_);
  return paid && *paid;
}

// Only events in the playing list count, so an ended event that is still on display does not light
// the dot by itself. The first claimable one settles it; an empty list hides the dot.
void cEventData::TotalEventRewardCheck() {
  for (const int64_t eventIdx : _curPlayingEventList) {
    if (CheckAbleReward(eventIdx)) {
      EventRedDot(true);
      return;
    }
  }
  EventRedDot(false);
}

}  // namespace VORN
