// The event model after the first build: reward claims, what a purchase
// opens, the end of an event once its rewards are received, and the local
// day advance.
#include <algorithm>
#include <limits>
#include <string>

#include "framework/MyDebug.h"
#include "messages/c2s/CashLocker_records.h"
#include "messages/c2s/Event_records.h"
#include "net/tcp/NetworkManager.h"
#include "runtime/Format.h"
#include "shell/EventManager.h"
#include "shell/PopupServices.h"
#include "shell/Utils.h"
#include "state/RequestGlue.h"
#include "state/cItemData.h"
#include "state/models/ModelServices.h"
#include "state/models/ModelTables.h"
#include "state/models/cEventData.h"
#include "state/models/cQuestDatas.h"
#include "tables/TableManager.h"
#include "tables/gen/cEventBasicTable.h"

namespace VORN {

namespace {

namespace C2S = NetPacket::C2S;

// Looks up the event first and its record second, and never creates either: a missing event or key
// gives nullptr. The key is narrowed to the map's own key type, so the login map (int32_t steps)
// and the int64_t sub-index maps share one helper. The pointer leads into the model's own map, so
// it must not be used after the event is removed from that map.
template <class K, class R>
R* EventRewardRecord(runtime::Dictionary<int64_t, runtime::Dictionary<K, R>>& perEvent, int64_t eventIdx, int64_t key) {
  auto* records = perEvent.Find(eventIdx);
  return records ? records->Find(static_cast<K>(key)) : nullptr;
}

// Accepts null so that a lookup can be passed straight in. Both flags change together: a received
// record must stop being claimable, or the same step would still be offered.
template <class R>
void EventRewardReceived(R* record) {
  if (!record) return;
  record->_isAbleAcceptReward = false;
  record->_isRewarded = true;
}

// A missing map counts as not received, while an empty one counts as received because the loop
// finds nothing against it. FinalRewardEvent therefore does not treat an event whose records are
// already gone as newly finished.
template <class K, class R>
bool EventRewardAllReceived(const runtime::Dictionary<K, R>* records) {
  if (!records) return false;
  for (const auto& [key, record] : *records)
    if (!record._isRewarded) return false;
  return true;
}

// Starts from zero, so a missing or empty map gives 0. In NextDayDataUpdate that leaves the day
// counter where it is, since no counter of 0 or more is below 0.
template <class K, class R>
K EventRewardLargestKey(const runtime::Dictionary<K, R>* records) {
  K top{};
  if (!records) return top;
  for (const auto& [key, record] : *records) top = std::max(top, key);
  return top;
}

void OpenEventRewardPanel(const cEventData::ItemList& items, int64_t eventIdx) {
  ModelServices::Windows().OpenWindow("UIPanel_QuestComplete", engine::AnyList{eCompletePanel::EVENT, items, eventIdx});
}

EventManager* EventRewardBus() { return EventManager::inst(); }

void OpenEventRewardFailure(eNetResultType result) {
  DialogSetup setup;
  setup.title = TableManager::GetLocalizeString("UI_POPUP_NOTIFICATION_TOP");
  // The period-end result has a text key of its own; for the others the enum name itself serves as
  // the localization key.
  setup.contents = result == eNetResultType::EVENT_REWARD_PERIOD_END
                       ? TableManager::GetLocalizeString("ERRMSG_EVENT_REWARD_PERIOD_END")
                       : TableManager::GetLocalizeString(EnumNameeNetResultType(result));
  setup.buttonType = eDialogButtonType::MiddleButton;
  setup.buttonTexts = {TableManager::GetLocalizeString("UI_BTN_STRING_OK")};
  setup.onClickAction = [](eDialogButtonType) { Utils::Popups().CloseDialog(eDialogWindow::Common); };
  Utils::Popups().OpenDialog(eDialogWindow::Common, std::move(setup));
}

}  // namespace

// ---- Claims ----------------------------------------------------------------------------

void cEventData::SendPkt_EventReward(int64_t eventIdx_, int32_t day_, int32_t subKeyIdx_, ItemList itemList_,
                                     std::function<void()> act_) {
  // The reply can arrive after the model is destroyed, so the closure holds only a weak reference
  // and gives up when the lock fails. Capturing this directly would leave a dangling pointer.
  std::weak_ptr<cEventData*> self = _self;
  auto onReply = [self, eventIdx_, day_, subKeyIdx_, itemList_ = std::move(itemList_),
                  act_ = std::move(act_)](std::shared_ptr<C2S::sNetRecv_EventRewardT> reply) {
    const auto events = self.lock();
    if (!events) return;
    cEventData& e = **events;
    if (reply->Result != eNetResultType::SUCCESS) {
      MyDebug::LogError(runtime::Format("cEventData.SendPkt_EventReward : {0} ({1}, {2}, {3})",
                                        {EnumNameeNetResultType(reply->Result), eventIdx_, day_, subKeyIdx_}));
      OpenEventRewardFailure(reply->Result);
      // The flag goes back to true on refusal as well as on success; otherwise one refused claim
      // would leave it down.
      e._noDelayReward = true;
      return;
    }
    // Must come before FinalRewardEvent below, which keeps the event listed while any progress
    // entry is still false. The entry is keyed by the sub key even for login events, whose record
    // is found by day.
    if (auto* progress = e._eventProgress.Find(eventIdx_)) progress->Set(subKeyIdx_, true);
    const auto event = EventRecord(eventIdx_);
    if (event) {
      switch (event->EVENT_TYPE) {
        case eNetEventType::LOGINBONUS_DAILY_LOOP:
        case eNetEventType::LOGINBONUS_LIMIT_TIME:
          // Login records are keyed by step, counted from 1, so a day of 0 stands for the first
          // step: day 0 and day 1 both mark record 1, day 3 marks record 3.
          EventRewardReceived(EventRewardRecord(e._loginItemDic, eventIdx_, day_ == 0 ? 1 : day_));
          OpenEventRewardPanel(itemList_, eventIdx_);
          break;
        case eNetEventType::PAYMENT_FIRST:
          EventRewardReceived(EventRewardRecord(e._paymentFirstItemDic, eventIdx_, subKeyIdx_));
          OpenEventRewardPanel(ItemList(itemList_), eventIdx_);
          break;
        case eNetEventType::PAYMENT_REWARD:
        case eNetEventType::PAYMENT_REWARD_LIMIT:
          EventRewardReceived(EventRewardRecord(e._paymentItemDic, eventIdx_, subKeyIdx_));
          OpenEventRewardPanel(itemList_, eventIdx_);
          break;
        case eNetEventType::MISSION: {
          EventRewardReceived(EventRewardRecord(e._missionRewardDic, eventIdx_, subKeyIdx_));
          ModelServices::Windows().OpenWindow(
              "UIPopup_Toast_Rewad_Mini",
              engine::AnyList{TableManager::GetLocalizeString("UI_EVENT_MISSION_COMPLETE_TEXT"), itemList_});
          // The final mission opens once every other mission is received;
          // a gap in the keys keeps it shut.
          const int64_t last = FinalMissionKey();
          auto* missions = e._missionRewardDic.Find(eventIdx_);
          auto* final = missions ? missions->Find(last) : nullptr;
          // The key comes from the whole mission table, so an event without a record under it
          // stops here. With a final key of 8, the event needs at least 8 records and keys 1 to 7
          // all received. When the claim was for the final mission itself, its record is already
          // marked received, so it is not opened again.
          bool othersDone = final && !final->_isRewarded && missions->Count() >= last;
          // othersDone is both the loop condition and the result, so the first missing or
          // unreceived mission ends the search.
          for (int64_t k = 1; othersDone && k < last; ++k) {
            const auto* mission = missions->Find(k);
            othersDone = mission && mission->_isRewarded;
          }
          if (othersDone) {
            final->_isAbleAcceptReward = true;
            if (auto* bus = EventRewardBus()) bus->OnEventItemReward(eventIdx_, last);
          }
          break;
        }
        default:
          break;
      }
    }
    // From here on the steps also run when the event has no table row or its type has no case
    // above.
    if (auto* bus = EventRewardBus()) bus->OnEventRedDotActive(eventIdx_);
    e.TotalEventRewardCheck();
    e._noDelayReward = true;
    // Comes after the record updates and notices because it may drop the event's records and the
    // event itself. The caller's action runs last and so sees the final state.
    e.FinalRewardEvent(eventIdx_);
    if (act_) act_();
  };
  // The sending lambda captures the arguments by reference, so it has to run before this method
  // returns. The reply handler outlives the call and owns its copies instead.
  statedetail::SendOrRefuse<C2S::sNetRecv_EventRewardT>(
      [&](NetworkManager& nm, auto reply) { nm.SendEventReward(eventIdx_, day_, subKeyIdx_, std::move(reply)); },
      std::move(onReply));
}

// Works on the tier record alone: unlike SendPkt_EventReward it leaves the progress map and
// _noDelayReward untouched and does not call FinalRewardEvent. The caller's action runs only after
// an accepted claim whose tier record was found.
void cEventData::SendPkt_RefillReward(int64_t eventIdx_, int8_t tier_, ItemList itemList_, std::function<void()> act_) {
  std::weak_ptr<cEventData*> self = _self;
  auto onReply = [self, eventIdx_, tier_, itemList_ = std::move(itemList_),
                  act_ = std::move(act_)](std::shared_ptr<C2S::sNetRecv_PaymentRefillRewardT> reply) {
    const auto events = self.lock();
    if (!events) return;
    if (reply->Result != eNetResultType::SUCCESS) {
      // Silent for the player: the tier stays claimable.
      MyDebug::LogError(runtime::Format("cEventData.SendPkt_RefillReward : refused ({0})",
                                        {EnumText(reply->Result)}));
      return;
    }
    auto* record = EventRewardRecord((*events)->_refillPaymentItemDic, eventIdx_, tier_);
    if (!record) {
      MyDebug::LogError(runtime::Format("cEventData.SendPkt_RefillReward : no tier {0} of event {1}", {tier_, eventIdx_}));
      return;
    }
    record->_isRewarded = true;
    record->_isAbleAcceptReward = false;
    OpenEventRewardPanel(itemList_, eventIdx_);
    if (auto* bus = EventRewardBus()) bus->OnEventRedDotActive(eventIdx_);
    if (act_) act_();
  };
  statedetail::SendOrRefuse<C2S::sNetRecv_PaymentRefillRewardT>(
      [&](NetworkManager& nm, auto reply) { nm.SendPaymentRefillReward(eventIdx_, tier_, std::move(reply)); },
      std::move(onReply));
}

// ---- The end of an event -------------------------------------------------------------

bool cEventData::CheckAllRewarded(int64_t eventIdx_) const {
  // An event without a table row is never finished. A type with no case below is reported as
  // finished, because this method has no records to check for it.
  const auto event = EventRecord(eventIdx_);
  if (!event) return false;
  switch (event->EVENT_TYPE) {
    case eNetEventType::LOGINBONUS_DAILY_LOOP:
    case eNetEventType::LOGINBONUS_LIMIT_TIME: return EventRewardAllReceived(_loginItemDic.Find(eventIdx_));
    case eNetEventType::PAYMENT_FIRST: return EventRewardAllReceived(_paymentFirstItemDic.Find(eventIdx_));
    case eNetEventType::PAYMENT_REWARD:
    case eNetEventType::PAYMENT_REWARD_LIMIT: return EventRewardAllReceived(_paymentItemDic.Find(eventIdx_));
    case eNetEventType::MISSION: return EventRewardAllReceived(_missionRewardDic.Find(eventIdx_));
    default: return true;
  }
}

// Called after each accepted SendPkt_EventReward claim, not just the last one. It works in two
// stages: first the records are dropped or reset once all are received, then the progress map
// decides whether the event leaves the playing list. Only events displayed until their rewards are
// received can be removed.
void cEventData::FinalRewardEvent(int64_t eventIdx_) {
  const auto event = EventRecord(eventIdx_);
  if (!event) return;
  const bool rewardReceive = event->EVENT_DISPLAY_TYPE == eEventDisplayType::REWARD_RECEIVE;
  const eNetEventType kind = event->EVENT_TYPE;
  switch (kind) {
    case eNetEventType::LOGINBONUS_DAILY_LOOP:
    case eNetEventType::LOGINBONUS_LIMIT_TIME:
      if (rewardReceive && CheckAllRewarded(eventIdx_)) _loginItemDic.Remove(eventIdx_);
      break;
    case eNetEventType::PAYMENT_FIRST:
      if (rewardReceive && CheckAllRewarded(eventIdx_)) _paymentFirstItemDic.Remove(eventIdx_);
      break;
    case eNetEventType::MISSION:
      if (rewardReceive && CheckAllRewarded(eventIdx_)) _missionRewardDic.Remove(eventIdx_);
      break;
    case eNetEventType::PAYMENT_REWARD_LIMIT:
      if (rewardReceive && CheckAllRewarded(eventIdx_)) _paymentItemDic.Remove(eventIdx_);
      break;
    case eNetEventType::PAYMENT_REWARD:
      // The one type with two endings: its records are either dropped like the others or, when the
      // event stays on display, reset for another purchase.
      if (!CheckAllRewarded(eventIdx_)) break;
      if (rewardReceive) {
        _paymentItemDic.Remove(eventIdx_);
      } else if (auto* records = _paymentItemDic.Find(eventIdx_)) {
        // The package can be bought again.
        const int64_t count = records->Count();
        // Walks keys 1 to the record count, so it relies on sub indexes running from 1 without
        // gaps; with 7 records it resets keys 1 to 7.
        for (int64_t key = 1; key <= count; ++key) {
          if (auto* record = records->Find(key)) {
            record->_isAbleAcceptReward = false;
            record->_isRewarded = false;
          }
        }
        // Cleared together with the record flags, so the package starts over as unpaid.
        // SetEventDataPayment raises it again on the next purchase and puts the day counter back
        // to 1.
        if (auto* paid = _payEventCheckDic.Find(eventIdx_)) *paid = false;
      }
      break;
    default:
      break;
  }
  const auto* progress = _eventProgress.Find(eventIdx_);
  // Without a progress map there is nothing left to end or announce. This is also where a repeated
  // call stops once the event has been removed.
  if (!progress) return;
  if (rewardReceive) {
    // A single unfinished step keeps the event listed, even if its reward records were removed
    // above.
    for (const auto& [key, done] : *progress)
      if (!done) return;
    // The event leaves the list, the progress map and the day counters together, so no later day
    // advance touches it. The progress pointer is invalid after the next line. Because the list
    // itself changes, this method must not be called from a loop over it.
    _curPlayingEventList.Remove(eventIdx_);
    _eventProgress.Remove(eventIdx_);
    _eventRewardTodayDic.Remove(eventIdx_);
    if (auto* bus = EventRewardBus()) bus->OnCallEvent(eEventType::COMMON_EVENT_REFRESH);
  } else if (kind == eNetEventType::PAYMENT_REWARD || kind == eNetEventType::PAYMENT_REWARD_LIMIT) {
    // Reached by packages that stay on display, after every claim, whether or not the records were
    // just reset.
    if (auto* bus = EventRewardBus()) bus->OnEventPayment(eventIdx_);
  }
}

// ---- Purchases -------------------------------------------------------------------------

void cEventData::SetEventDataPayment(int64_t productIdx_) {
  // Zero means no product; without this check it would match a table row whose OPEN_ITEM_INDEX is
  // 0.
  if (productIdx_ == 0) return;
  std::shared_ptr<tbl::cEventBasicTable_Record> event;
  // The walk has no early exit, so the test on event keeps the first matching row when several
  // share a product.
  models::ForEachRow(TableManager::eventBasicTable(), [&](const auto& row) {
    if (!event && row->OPEN_ITEM_INDEX == productIdx_) event = row;
  });
  if (!event) {
    MyDebug::Log(runtime::Format("cEventData.SetEventDataPayment : product {0} opens no event", {productIdx_}));
    return;
  }
  const int64_t eventIdx = event->EVENT_INDEX;
  // This and the next line only change entries that already exist; a purchase does not add an
  // event to either map. Setting the counter to 1 makes the daily steps count from the purchase.
  if (auto* paid = _payEventCheckDic.Find(eventIdx)) *paid = true;
  if (auto* today = _eventRewardTodayDic.Find(eventIdx)) *today = 1;
  if (event->EVENT_TYPE == eNetEventType::PAYMENT_REWARD || event->EVENT_TYPE == eNetEventType::PAYMENT_REWARD_LIMIT) {
    auto* records = _paymentItemDic.Find(eventIdx);
    if (!records) return;
    // Records iterate in the order they were added, so first and last are the ends of that order.
    // With steps 1 to 7, the purchase opens 1 and 7 at once and NextDayDataUpdate opens the ones
    // between as the days pass. A single record is both first and last. The count check keeps the
    // two pointers from being null.
    if (records->Count() > 0) {
      sPaymentRewardInfo* first = nullptr;
      sPaymentRewardInfo* last = nullptr;
      for (auto&& [key, record] : *records) {
        if (!first) first = &record;
        last = &record;
      }
      first->_isAbleAcceptReward = true;
      last->_isAbleAcceptReward = true;
    }
    EventRedDot(true);
  }
  if (auto* bus = EventRewardBus()) bus->OnEventPayment(eventIdx);
}

// Takes no product: every first-purchase event not yet paid is opened. Only record 1 becomes
// claimable here; later ones wait for NextDayDataUpdate.
void cEventData::SetFirstPaySetData() {
  for (auto&& [eventIdx, records] : _paymentFirstItemDic) {
    if (CheckPaymentEvent(eventIdx)) continue;
    _payEventCheckDic.Set(eventIdx, true);
    if (auto* first = records.Find(1)) first->_isAbleAcceptReward = true;
    EventRedDot(true);
  }
}

// Moves each refill event up by at most one tier per paid period: the paid flag is raised on the
// first call, and further calls skip the event until something clears it.
void cEventData::SetRefillPaySetData() {
  for (auto&& [eventIdx, records] : _refillPaymentItemDic) {
    // The entry has to exist before At is called, and a newly added one starts as unpaid.
    if (!_payEventCheckDic.ContainsKey(eventIdx)) _payEventCheckDic.Add(eventIdx, false);
    bool& paid = _payEventCheckDic.At(eventIdx);
    if (paid) continue;
    // Raised before the tier checks, so the refill counts as paid even when no tier can open.
    paid = true;
    if (records.Count() == 0) continue;
    int64_t lastKey = 0;
    sRefillPaymentRewardInfo* last = nullptr;
    for (auto&& [key, record] : records) {
      lastKey = key;
      last = &record;
    }
    // Each record carries the same current tier, because the loop below writes it to all of them,
    // so reading it from the last record is enough.
    const int64_t tier = last->_curTier;
    // The last key is not reached by counting up; it opens along with the tier before it. With
    // keys 1 to 8, tier 2 moves to 3 and opens record 3, tier 6 moves to 7 and opens both 7 and 8,
    // and tier 7 stops here.
    if (tier >= lastKey - 1) continue;
    const int64_t next = tier + 1;
    auto* reached = records.Find(next);
    if (!reached) continue;
    const bool lastReceived = last->_isRewarded;
    if (!reached->_isRewarded) reached->_isAbleAcceptReward = true;
    for (auto&& [key, record] : records) record._curTier = next;
    // The final tier's reward again opens one tier early.
    if (next == lastKey - 1 && !lastReceived) last->_isAbleAcceptReward = true;
  }
}

// ---- Day advance -----------------------------------------------------------------------

void cEventData::ResetEventDate() {
  // Iterating is valid because NextDayDataUpdate changes counters and records but never this list.
  // The overall reward check runs once, after all events have moved.
  for (const int64_t eventIdx : _curPlayingEventList) {
    const auto event = EventRecord(eventIdx);
    if (event && event->EVENT_TYPE != eNetEventType::NONE) NextDayDataUpdate(eventIdx);
  }
  TotalEventRewardCheck();
}

// Advances the event's day counter by at most one step, then opens the record that the counter
// points to. An event without a counter, without a table row or of the exchange type is left
// alone.
void cEventData::NextDayDataUpdate(int64_t eventIdx_) {
  auto* today = _eventRewardTodayDic.Find(eventIdx_);
  const auto event = EventRecord(eventIdx_);
  if (!today || !event || event->EVENT_TYPE == eNetEventType::EXCHANGE) return;
  const eNetEventType kind = event->EVENT_TYPE;
  int64_t top = 0;
  switch (kind) {
    case eNetEventType::LOGINBONUS_DAILY_LOOP:
    case eNetEventType::LOGINBONUS_LIMIT_TIME: top = EventRewardLargestKey(_loginItemDic.Find(eventIdx_)); break;
    case eNetEventType::PAYMENT_FIRST: top = EventRewardLargestKey(_paymentFirstItemDic.Find(eventIdx_)); break;
    case eNetEventType::PAYMENT_REWARD:
    case eNetEventType::PAYMENT_REWARD_LIMIT: top = EventRewardLargestKey(_paymentItemDic.Find(eventIdx_)); break;
    case eNetEventType::MISSION:
      // Mission keys are mission numbers, not days, and several missions may share a day, so the
      // limit comes from the largest _day instead of the largest key.
      if (const auto* missions = _missionRewardDic.Find(eventIdx_))
        for (const auto& [key, mission] : *missions) top = std::max<int64_t>(top, mission._day);
      break;
    default:
      break;
  }
  // The counter stops at the last step: with 7 steps it stays at 7. The second test guards the
  // increment against overflow, since top is 64 bits wide and the counter 32.
  if (*today < top && *today < std::numeric_limits<int32_t>::max()) {
    // EACH moves on every day, claimed or not. CONNECT moves on only when the current step is
    // received: at step 3 it goes to 4 if 3 is marked done and otherwise stays at 3. Any other
    // value leaves the counter still.
    if (event->PROGRESS == eNetEventProcessType::EACH) {
      ++*today;
    } else if (event->PROGRESS == eNetEventProcessType::CONNECT) {
      const auto* progress = _eventProgress.Find(eventIdx_);
      const bool* done = progress ? progress->Find(*today) : nullptr;
      if (done && *done) ++*today;
    }
  }
  // Read after the advance, so the switch below opens the new day's record and not the previous
  // one.
  const int32_t step = *today;
  switch (kind) {
    case eNetEventType::LOGINBONUS_DAILY_LOOP:
    case eNetEventType::LOGINBONUS_LIMIT_TIME:
      if (auto* record = EventRewardRecord(_loginItemDic, eventIdx_, step)) record->_isAbleAcceptReward = true;
      break;
    case eNetEventType::PAYMENT_FIRST:
      // The counter above moves whether or not the package was bought; only the opening of the
      // record depends on payment.
      if (auto* record = EventRewardRecord(_paymentFirstItemDic, eventIdx_, step); record && CheckPaymentEvent(eventIdx_))
        record->_isAbleAcceptReward = true;
      break;
    case eNetEventType::PAYMENT_REWARD:
    case eNetEventType::PAYMENT_REWARD_LIMIT:
      if (auto* record = EventRewardRecord(_paymentItemDic, eventIdx_, step); record && CheckPaymentEvent(eventIdx_))
        record->_isAbleAcceptReward = true;
      break;
    // Missions end up here: their day counter moves, but no record is opened by the passing of a
    // day.
    default:
      break;
  }
}

}  // namespace VORN
