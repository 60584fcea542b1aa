/*
 * Loads a small fixed set of event rows as JSON text and turns short argument lists into the
 * records that the network handlers take. SetUp fills the tables, then a test calls the static
 * push helpers, which build a record and hand it to the NetworkManager singleton. The model's
 * answer is read back through Events(), either directly or with the key-listing helpers that walk
 * one event's records. The push helpers keep no state in the fixture, so what carries over from
 * one call to the next lives in the model.
 */
#pragma once
// The event tables the event-model tests share, and the pushes that feed
// the model through NetworkManager's handlers.
//   100 login loop, EACH: 21 steps, days 1-7 over again (maxDay 7)
//   101 login, CONNECT, gone once received: 3 steps
//   200 first purchase, EACH: 3 steps
//   300 purchase reward (kind 5), EACH, until its period ends: 4 steps,
//       opened by product 9300
//   301 purchase reward (kind 8), EACH, until its period ends: 2 steps,
//       opened by product 9301
//   400 missions, gone once received: 1-4, 4 the final one; 2 is a refine
//       mission (one success does)
//   500 daily refill: tiers 1-5
//   600 a notice; 601 a notice whose run ended on 2026-03-29 01:30 UTC and
//       whose display ends on 2026-03-30
#include <string>
#include <vector>

#include "messages/c2s/CashLocker_records.h"
#include "messages/c2s/Event_records.h"
#include "messages/common/EventRecords_records.h"
#include "net/tcp/NetworkManager.h"
#include "state/models/cEventData.h"
#include "tables/gen/cEventBasicTable.h"
#include "tables/gen/cEventMissionTable.h"
#include "tables/gen/cEventPaymentTable.h"
#include "tables/gen/cLoginBonusTable.h"
#include "tables/gen/cPaymentDailyRefillTable.h"
#include "tests/state/models/ModelHarness.h"

namespace eventtest {

namespace NP = VORN::NetPacket;
using VORN::TableManager;

class EventModelTest : public modeltest::ModelTest {
 public:
  void SetUp() override {
    ModelTest::SetUp();
    // OPEN_ITEM_INDEX is the link from a bought product to its event: a purchase of 9300 opens 300
    // and one of 9301 opens 301. The other rows leave the column out. The step counts are not
    // given here; they come from the rows built below, which must use the same event numbers.
    Rows(TableManager::eventBasicTable(), R"([
      {"EVENT_INDEX":100,"EVENT_TYPE":"LOGINBONUS_DAILY_LOOP","PROGRESS":"EACH","EVENT_DISPLAY_TYPE":"PERIOD_END"},
      {"EVENT_INDEX":101,"EVENT_TYPE":"LOGINBONUS_LIMIT_TIME","PROGRESS":"CONNECT","EVENT_DISPLAY_TYPE":"REWARD_RECEIVE"},
      {"EVENT_INDEX":200,"EVENT_TYPE":"PAYMENT_FIRST","PROGRESS":"EACH","EVENT_DISPLAY_TYPE":"PERIOD_END"},
      {"EVENT_INDEX":300,"EVENT_TYPE":"PAYMENT_REWARD","PROGRESS":"EACH","EVENT_DISPLAY_TYPE":"PERIOD_END","OPEN_ITEM_INDEX":9300},
      {"EVENT_INDEX":301,"EVENT_TYPE":"PAYMENT_REWARD_LIMIT","PROGRESS":"EACH","EVENT_DISPLAY_TYPE":"PERIOD_END","OPEN_ITEM_INDEX":9301},
      {"EVENT_INDEX":400,"EVENT_TYPE":"MISSION","PROGRESS":"EACH","EVENT_DISPLAY_TYPE":"REWARD_RECEIVE"},
      {"EVENT_INDEX":500,"EVENT_TYPE":"PAYMENT_DAILY_REFILL","PROGRESS":"EACH"},
      {"EVENT_INDEX":600,"EVENT_TYPE":"NONE","DATE_START":"2030-01-01","DATE_END":"2030-02-01"},
      {"EVENT_INDEX":601,"EVENT_TYPE":"NONE","DATE_START":"2026-03-01","DATE_END":"2026-03-29 01:30:00",
       "DISPLAY_END":"2026-03-30 00:00:00"}])");
    std::string login = "[";
    // The day wraps with (step - 1) % 7 + 1, so step 7 is day 7, step 8 is day 1 and step 21 is
    // day 7 again. Reward items run from 7001 to 7021, with the step number as the amount, so a
    // reward tells which step it belongs to.
    for (int step = 1; step <= 21; ++step)
      login += (step > 1 ? "," : "") + Row("LOGINBONUS_INDEX", 100, "STEP", step) + ",\"DAY\":" +
               std::to_string((step - 1) % 7 + 1) + ",\"REWARD_ITEM_INDEX\":" + std::to_string(7000 + step) +
               ",\"REWARD_VALUE\":" + std::to_string(step) + "}";
    // These rows join the same JSON array. A leading comma is right even for step 1, because the
    // loop above has already written 21 rows.
    for (int step = 1; step <= 3; ++step)
      login += "," + Row("LOGINBONUS_INDEX", 101, "STEP", step) + ",\"DAY\":" + std::to_string(step) + "}";
    Rows(TableManager::loginBonusTable(), login + "]");
    std::string payment = "[";
    // The nine rows of three events form one array, so the comma can't depend on sub, which starts
    // again at 1 for each event. The text is just "[" before the first row, and a size above 1
    // means a row is already there. Reward items start from 8001 again for each event.
    for (const auto& [event, steps] : std::vector<std::pair<int, int>>{{200, 3}, {300, 4}, {301, 2}})
      for (int sub = 1; sub <= steps; ++sub)
        payment += (payment.size() > 1 ? "," : "") + Row("PAYMENT_REWARD_INDEX", event, "SUB_INDEX", sub) +
                   ",\"DAY\":" + std::to_string(sub) + ",\"REWARD_ITEM_INDEX_01\":" + std::to_string(8000 + sub) +
                   ",\"REWARD_VALUE_01\":1}";
    Rows(TableManager::eventPaymentTable(), payment + "]");
    // Missions 1 and 2 fall on day 1, 3 on day 2 and 4 on day 3. The final mission's target of 3
    // equals the number of other missions, so adding a mission means raising that target too.
    Rows(TableManager::eventMissionTable(), R"([
      {"EVENT_MISSION_INDEX":400,"SUB_INDEX":1,"DAY":1,"ACHIEVEMENT_CONDITION_VALUE_01":10},
      {"EVENT_MISSION_INDEX":400,"SUB_INDEX":2,"DAY":1,"ACHIEVEMENT_CONDITION_TYPE_01":27,"ACHIEVEMENT_CONDITION_VALUE_01":50},
      {"EVENT_MISSION_INDEX":400,"SUB_INDEX":3,"DAY":2,"ACHIEVEMENT_CONDITION_VALUE_01":10},
      {"EVENT_MISSION_INDEX":400,"SUB_INDEX":4,"DAY":3,"ACHIEVEMENT_CONDITION_VALUE_01":3}])");
    std::string refill = "[";
    // Tier n has day n and gives two of item 9000 + n, so tier 2 gives two of 9002.
    for (int sub = 1; sub <= 5; ++sub)
      refill += (sub > 1 ? "," : "") + Row("PAYMENT_REWARD_INDEX", 500, "SUB_INDEX", sub) + ",\"DAY\":" +
                std::to_string(sub) + ",\"REWARD_ITEM_INDEX_01\":" + std::to_string(9000 + sub) +
                ",\"REWARD_VALUE_01\":2}";
    Rows(TableManager::paymentDailyRefillTable(), refill + "]");
  }

  VORN::cEventData& Events() { return dm->EventData(); }

  // One event's state in the push. dayBits marks received steps from the lowest bit up: 0b011
  // means steps 1 and 2 are taken, 0b001 only step 1. todayLastKey is the step reached so far; for
  // login event 100, a value of 3 with no bits set leaves steps 1, 2 and 3 to claim.
  struct Entry {
    int64_t eventIdx;
    int64_t dayBits;
    int32_t todayLastKey;
    bool paid;
  };
  // The event-list push, as the game server sends it.
  static void EventList(const std::vector<Entry>& entries) {
    NP::C2S::sNetRecv_NtfyEventListT push;
    for (const auto& e : entries) {
      auto info = std::make_shared<NP::sNetEventInfoT>();
      info->EventIdx = e.eventIdx;
      info->DayBitValue = e.dayBits;
      info->TodayLastKey = e.todayLastKey;
      info->IsPaymentBuy = e.paid;
      push.Data.Items().push_back(info);
    }
    // The handler takes a shared pointer, so the record filled on the stack is moved into one. The
    // call is direct and needs no server connection.
    VORN::NetworkManager::inst().OnNtfyEventList(std::make_shared<NP::C2S::sNetRecv_NtfyEventListT>(std::move(push)));
  }
  // The day defaults to 1 whatever the mission's table row says. Detail(400, 3, 10, false)
  // therefore carries day 1 although mission 3 is on day 2 in the table.
  static std::shared_ptr<NP::sNetEventDetailInfoT> Detail(int64_t eventIdx, int32_t sub, int32_t value, bool rewarded,
                                                          int32_t day = 1) {
    auto d = std::make_shared<NP::sNetEventDetailInfoT>();
    d->EventIdx = eventIdx;
    d->SubKeyIdx = sub;
    d->Day = day;
    d->Value = value;
    d->IsReward = rewarded;
    return d;
  }
  static void MissionDetails(std::vector<std::shared_ptr<NP::sNetEventDetailInfoT>> details) {
    NP::C2S::sNetRecv_NtfyEventDetailListT push;
    push.Data = std::move(details);
    VORN::NetworkManager::inst().OnNtfyEventDetailList(std::make_shared<NP::C2S::sNetRecv_NtfyEventDetailListT>(std::move(push)));
  }
  // An entry counts as paid unless told otherwise. The unpaid form is for tests in which a
  // purchase has yet to move the tier, as from 3 to 4.
  static std::shared_ptr<NP::sNetPaymentRefillInfoT> Refill(int64_t eventIdx, int8_t tier, std::vector<int32_t> claimed,
                                                            bool paid = true) {
    auto r = std::make_shared<NP::sNetPaymentRefillInfoT>();
    r->EventIdx = eventIdx;
    r->Tier = tier;
    r->RewardList = std::move(claimed);
    r->IsPayment = paid;
    return r;
  }
  static void RefillList(std::vector<std::shared_ptr<NP::sNetPaymentRefillInfoT>> list) {
    NP::C2S::sNetRecv_NtfyPaymentRefillListT push;
    push.List = std::move(list);
    VORN::NetworkManager::inst().OnNtfyPaymentRefillList(std::make_shared<NP::C2S::sNetRecv_NtfyPaymentRefillListT>(std::move(push)));
  }

  // Keys of an event's records whose flag reads true, in map order.
  template <class Map, class Flag>
  static std::vector<int64_t> KeysWhere(const Map& perEvent, int64_t eventIdx, Flag flag) {
    // Find gives a null pointer for an event the map doesn't hold, and the result is then empty.
    // An empty list therefore can't tell a removed event from one with no matching record; tests
    // that need the difference ask ContainsKey.
    std::vector<int64_t> out;
    if (const auto* records = perEvent.Find(eventIdx))
      for (const auto& [key, record] : *records)
        if (flag(record)) out.push_back(key);
    return out;
  }
  template <class Map>
  static std::vector<int64_t> Claimable(const Map& perEvent, int64_t eventIdx) {
    return KeysWhere(perEvent, eventIdx, [](const auto& r) { return r._isAbleAcceptReward; });
  }
  template <class Map>
  static std::vector<int64_t> Received(const Map& perEvent, int64_t eventIdx) {
    return KeysWhere(perEvent, eventIdx, [](const auto& r) { return r._isRewarded; });
  }
  template <class Map>
  static std::vector<int64_t> Keys(const Map& perEvent, int64_t eventIdx) {
    return KeysWhere(perEvent, eventIdx, [](const auto&) { return true; });
  }
  // Reads the main panel's alarm state in the data manager, which is separate from the red-dot
  // events a recorder collects. A test can clear it with HideRunMainPanelMenuAlarm to see what
  // raises it again.
  bool RedDot() const { return dm->IsShowRunMainPanelMenuAlarm(VORN::ePanelBtnType::EVENT); }

 private:
  // Leaves the JSON object open so that callers can add columns: 100 and step 1 give
  // {"LOGINBONUS_INDEX":100,"STEP":1 with no closing brace. Each caller must append the brace
  // itself.
  static std::string Row(const char* group, int groupValue, const char* key, int keyValue) {
    return std::string("{\"") + group + "\":" + std::to_string(groupValue) + ",\"" + key + "\":" + std::to_string(keyValue);
  }
};

}  // namespace eventtest
