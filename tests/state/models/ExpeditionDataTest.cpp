// Expeditions: the daily ticket reset (UTC whatever the machine's zone; the
// "*Reset*" tests also run under TZ=UTC and TZ=Europe/Berlin), the dispatches
// the push brings and those the client makes, their completion timers and
// the HUD alarm they raise.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "messages/c2s/Expedition_records.h"
#include "messages/common/ContentRecords_records.h"
#include "messages/common/ExpeditionRecords_records.h"
#include "state/DataManager.h"
#include "state/cCharacterData.h"
#include "state/models/cExpeditionData.h"
#include "tables/gen/cCompleteSlotTable.h"
#include "tables/gen/cExpeditionBasicTable.h"
#include "tests/state/models/ModelHarness.h"

namespace {

using namespace VORN;
using modeltest::ModelTest;
using ExpeditionTM = TableManager;
using Dispatch = cExpeditionData::cDispatchData;

// Turns a written time into Unix seconds. Clock starts and expected resets both go through it, so
// they compare as plain numbers.
int64_t ExpeditionUtc(const char* text) { return runtime::DateTime::ParseExact(text).ToUnixSeconds(); }

NetPacket::sNetTableKeyT ExpeditionKey(int64_t idx, int64_t key) {
  NetPacket::sNetTableKeyT k;
  k.GroupIdx = idx;
  k.GroupKey = key;
  return k;
}

// Builds one pushed dispatch. The condition key is ten times the ship's, so ship 7, 2 gets
// condition 70, 20 and a mix-up of the two shows. The default ship 1, 1 has no row in the table
// seeded below; a pushed dispatch brings its own end time and completes without one.
std::shared_ptr<NetPacket::sNetExpeditionDispatchT> Sent(int8_t slot, int64_t endTime, std::vector<uint64_t> crew,
                                                         int64_t idx = 1, int64_t key = 1) {
  auto d = std::make_shared<NetPacket::sNetExpeditionDispatchT>();
  d->Slot = slot;
  d->EndTime = endTime;
  d->CharInfo = std::move(crew);
  d->ExpeditionInfo = std::make_shared<NetPacket::sNetExpeditionKeyT>();
  d->ExpeditionInfo->TableKey = std::make_shared<NetPacket::sNetTableKeyT>(ExpeditionKey(idx, key));
  d->ExpeditionInfo->ConditionKey = std::make_shared<NetPacket::sNetTableKeyT>(ExpeditionKey(idx * 10, key * 10));
  return d;
}

class Expeditions : public ModelTest {
 public:
  void SetUp() override {
    ModelTest::SetUp();
    // The two slots of cost type NONE give the free ticket count of 2 that the ticket test
    // expects; the CASH slot adds nothing to it.
    Rows(ExpeditionTM::completeSlotTable(), R"([
      {"COMPLETE_SLOT_INDEX":1,"COST_TYPE":"NONE","COST_VALUE":0},
      {"COMPLETE_SLOT_INDEX":2,"COST_TYPE":"NONE","COST_VALUE":0},
      {"COMPLETE_SLOT_INDEX":3,"COST_TYPE":"CASH","COST_VALUE":50}])");
    // Times are in milliseconds. 1999 is there to show that a part of a second is cut off, and key
    // 3 is left out so that a lookup can fail.
    Rows(ExpeditionTM::expeditionBasicTable(), R"([
      {"EXPEDITION_INDEX":7,"EXPEDITION_KEY":1,"EXPEDITION_TIME":1999},
      {"EXPEDITION_INDEX":7,"EXPEDITION_KEY":2,"EXPEDITION_TIME":3600000}])");
    SystemValue("SYSTEM_RESET_TIME", "STRING", runtime::NrbfValue::String("05:00:00"));
  }
  cExpeditionData& model() { return dm->ExpeditionData(); }
  bool Alarmed() const { return dm->IsShowRunMainPanelMenuAlarm(ePanelBtnType::EXPEDITION); }
  // Applies the record straight to the model without the network manager. Leaving tickets out
  // passes a null record, which is a case of its own: the model then answers from its free count.
  void Push(std::vector<std::shared_ptr<NetPacket::sNetExpeditionDispatchT>> list,
            std::shared_ptr<NetPacket::sNetExpeditionTicketInfoT> tickets = nullptr) {
    NetPacket::C2S::sNetRecv_NtfyExpeditionInfoT info;
    info.ExpeditionTicketInfo = std::move(tickets);
    info.ExpeditionDispatchList = std::move(list);
    model().Apply(info);
  }
};

// The reset the push stores, for the moment it arrives; the second half
// crosses Europe's change to summer time (2026-03-29) and back (2026-10-25).
TEST_F(Expeditions, TheTicketResetIsTheNextUtcResetTime) {
  // The reset second itself still belongs to the same day: 05:00:00 gives 05:00:00, and one second
  // later gives the next day. The summer-time rows would be an hour off if local time crept into
  // the sum.
  const struct {
    const char* now;
    const char* reset;
  } cases[] = {
      {"2026-03-02 04:59:59", "2026-03-02 05:00:00"}, {"2026-03-02 05:00:00", "2026-03-02 05:00:00"},
      {"2026-03-02 05:00:01", "2026-03-03 05:00:00"}, {"2026-03-29 01:30:00", "2026-03-29 05:00:00"},
      {"2026-03-29 23:59:59", "2026-03-30 05:00:00"}, {"2026-10-25 04:30:00", "2026-10-25 05:00:00"},
  };
  for (const auto& c : cases) {
    clock->Start(ExpeditionUtc(c.now));
    Push({});
    EXPECT_EQ(model().ResetUnixTime(), ExpeditionUtc(c.reset)) << c.now;
  }
}

// A ticket write after the stored reset moves it to the next reset: today's
// when the write comes before today's reset time, not a day later.
TEST_F(Expeditions, ATicketWriteMovesAPassedReset) {
  clock->Start(ExpeditionUtc("2026-03-02 06:00:00"));
  Push({});
  ASSERT_EQ(model().ResetUnixTime(), ExpeditionUtc("2026-03-03 05:00:00"));
  auto tickets = std::make_shared<NetPacket::sNetExpeditionTicketInfoT>();
  // The clock still stands at 06:00 and the stored reset is tomorrow's, so this write must leave
  // it alone. The two later writes come after the stored reset: at 04:00 the next one is an hour
  // away on the same day, at 05:30 it is on the following day.
  model().SetExpeditionTicketInfo(tickets);
  EXPECT_EQ(model().ResetUnixTime(), ExpeditionUtc("2026-03-03 05:00:00")) << "not passed: kept";
  clock->Start(ExpeditionUtc("2026-03-04 04:00:00"));
  model().SetExpeditionTicketInfo(tickets);
  EXPECT_EQ(model().ResetUnixTime(), ExpeditionUtc("2026-03-04 05:00:00"));
  clock->Start(ExpeditionUtc("2026-03-04 05:30:00"));
  model().SetExpeditionTicketInfo(tickets);
  EXPECT_EQ(model().ResetUnixTime(), ExpeditionUtc("2026-03-05 05:00:00"));
}

TEST_F(Expeditions, TicketCounts) {
  EXPECT_EQ(model().TotalTicketCnt(), 10) << "before any push";
  EXPECT_EQ(model().HaveTicketCnt(), 10);
  Push({});
  // two free slots; no record: the free count in hand, none bought, and
  // writes go nowhere until a record exists
  model().SetHaveTicketCnt(1);
  model().SetBuyTicketCnt(4);
  // Neither write above took effect: without a record the count in hand is the two free slots, and
  // the bought count is 0.
  EXPECT_EQ(model().HaveTicketCnt(), 2);
  EXPECT_EQ(model().BuyTicketCnt(), 0);
  EXPECT_EQ(model().TotalTicketCnt(), 2);
  // Asking for the record creates it from the free count, and a second call returns the same
  // object. From here on a record exists, so checks on the state without one have to come before
  // this line.
  const auto made = model().ExpeditionTicketInfo();
  ASSERT_TRUE(made);
  EXPECT_EQ(made->TicketCnt, 2);
  EXPECT_EQ(made->UsePayTickatCnt, 0);
  EXPECT_EQ(model().ExpeditionTicketInfo(), made) << "made once";

  auto sent = std::make_shared<NetPacket::sNetExpeditionTicketInfoT>();
  sent->TicketCnt = 1;
  sent->UsePayTickatCnt = 3;
  Push({}, sent);
  EXPECT_EQ(model().HaveTicketCnt(), 1);
  // The total is 2 free plus 3 bought, so 5. The 1 ticket in hand has no part in it.
  EXPECT_EQ(model().TotalTicketCnt(), 5);
  model().SetBuyTicketCnt(4);
  // The setter writes into the very object the push handed over, so the change is visible through
  // the test's own pointer.
  EXPECT_EQ(sent->UsePayTickatCnt, 4);

  model().SetIsUpdateTicketCnt(true);
  model().Clear();
  EXPECT_FALSE(model().IsUpdateTicketCnt());
  // Clear drops the bought tickets, which would have made 6, and lowers the update flag.
  EXPECT_EQ(model().TotalTicketCnt(), 2) << "the free count outlives a login";
}

TEST_F(Expeditions, APushAddsOnlySlotsNotStored) {
  const int64_t now = clock->UnixNow();
  Push({Sent(1, now + 600, {11, 12}), Sent(2, now + 900, {13}, 7, 2)});
  // Holding the pointer lets the test check below that the second push kept this same object and
  // didn't put an equal one in its place.
  const auto two = model().DispatchShipDatas()[2];
  ASSERT_TRUE(two);
  EXPECT_DOUBLE_EQ(two->remainTimeSec, 900);
  EXPECT_EQ(two->shipData.conditionIdx, 70);
  EXPECT_EQ(two->crewCharUids, (std::vector<uint64_t>{13}));
  // slot 2 again with another ship; slot 1 no longer listed
  Push({Sent(2, now + 60, {14}, 9, 9)});
  // Slot 1 stays although the second push doesn't list it, and slot 2 keeps ship 7 and its end 900
  // s away. A push can add dispatches but neither removes nor replaces them.
  EXPECT_EQ(model().DispatchShipDatas().Count(), 2);
  EXPECT_EQ(model().DispatchShipDatas()[2], two);
  EXPECT_EQ(two->shipData.expeditionIdx, 7);
  EXPECT_DOUBLE_EQ(two->completeUnixTime, static_cast<double>(now + 900));
  // 120 s is past the dropped 60 s end but short of the stored 600 s and 900 s, so an alarm now
  // could come only from the refused entry.
  clock->Advance(120, 1.0f);
  EXPECT_FALSE(Alarmed()) << "the dropped 60 s dispatch was never armed";
}

TEST_F(Expeditions, APassedDispatchCompletesOnTheNextFrame) {
  const int64_t now = clock->UnixNow();
  // The end lies 30 s in the past, yet completion waits for the next frame. That gap is what lets
  // callbacks be attached after the push and still be run.
  Push({Sent(3, now - 30, {21, 22})});
  const auto d = model().DispatchShipDatas()[3];
  std::vector<std::string> calls;
  d->completeFunc = [&] { calls.push_back("complete"); };
  d->completeViewFunc = [&] { calls.push_back("view"); };
  EXPECT_FALSE(Alarmed());
  clock->Frame();
  EXPECT_TRUE(Alarmed());
  // The model's callback runs before the view's, so a view sees the finished state.
  EXPECT_EQ(calls, (std::vector<std::string>{"complete", "view"}));
  EXPECT_EQ(d->remainTimeSec, 0);
  // Completion sets both times to zero, drops the callback and disarms the timer, so it can't run
  // twice. The dispatch itself stays in its slot.
  EXPECT_EQ(d->completeUnixTime, 0);
  EXPECT_FALSE(d->completeFunc);
  EXPECT_FALSE(d->IsCompleteArmed());
  EXPECT_EQ(d->crewCharUids, (std::vector<uint64_t>{21, 22})) << "kept until the reward is taken";
  EXPECT_TRUE(model().DispatchShipDatas().ContainsKey(3));
}

TEST_F(Expeditions, AClientDispatchTakesWholeSecondsOfTheTable) {
  const auto quick = Dispatch::New(ExpeditionKey(7, 1), ExpeditionKey(5, 5), {31});
  ASSERT_TRUE(quick);
  EXPECT_DOUBLE_EQ(quick->completeUnixTime, static_cast<double>(clock->UnixNow() + 1)) << "1999 ms is 1 s";
  EXPECT_DOUBLE_EQ(quick->remainTimeSec, 1);
  model().DispatchShipDatas().Add(int8_t{4}, quick);
  // 0.9 s is short of the one second and 1.1 s in total is past it, which pins the end between the
  // two steps.
  clock->Advance(0.9, 0.1f);
  EXPECT_FALSE(Alarmed());
  clock->Advance(0.2, 0.1f);
  EXPECT_TRUE(Alarmed());

  // With no table row for 7, 3 the result is null and one error naming both keys is logged, so
  // callers must check what New returns.
  EXPECT_FALSE(Dispatch::New(ExpeditionKey(7, 3), ExpeditionKey(5, 5), {32}));
  EXPECT_EQ(logs.Count(engine::LogType::Error, "Not find ExpeditionBasicTable : 7, 3"), 1u);
}

TEST_F(Expeditions, ShipsAndCrews) {
  const int64_t now = clock->UnixNow();
  dm->HaveCharacterDatas().Add(uint64_t{41}, cCharacterData::Make(41, 1, 5001));
  Push({Sent(1, now + 600, {41, 99}, 7, 1), Sent(5, now + 600, {42}, 7, 2)});
  // Equality looks at the expedition index and key alone. This one matches slot 5 despite its
  // condition 123, 456, while the next shares condition 70, 20 but has key 3 and so finds no slot,
  // which gives -1.
  const cExpeditionData::sShipData same{7, 2, 123, 456};
  const cExpeditionData::sShipData other{7, 3, 70, 20};
  EXPECT_TRUE(same == model().DispatchShipDatas()[5]->shipData);
  EXPECT_FALSE(same != model().DispatchShipDatas()[5]->shipData);
  EXPECT_EQ(model().GetDispatchSlotIdx(same), 5);
  EXPECT_EQ(model().GetDispatchSlotIdx(other), -1);
  // The argument's type picks the meaning: uint64_t is a character's uid and int64_t is a table
  // index. Uid 99 is away, but 99 as a table index isn't, and 5001 is found through the owned hero
  // with uid 41. A bare literal of the wrong type would ask the other question.
  EXPECT_TRUE(model().IsDispatchChar(uint64_t{99}));
  EXPECT_FALSE(model().IsDispatchChar(uint64_t{43}));
  EXPECT_TRUE(model().IsDispatchChar(int64_t{5001}));
  // uid 42 is away but not an owned hero: its table index is unknown
  EXPECT_FALSE(model().IsDispatchChar(int64_t{42}));
  EXPECT_FALSE(model().IsDispatchChar(int64_t{99}));
}

TEST_F(Expeditions, ACallbackMayRemoveItsDispatch) {
  Push({Sent(2, clock->UnixNow() + 5, {51})});
  bool viewed = false;
  // The callback takes its own dispatch out of the map while that dispatch is completing. The
  // object has to live on until the view callback has run, so completion can't rely on the map to
  // keep it alive.
  model().DispatchShipDatas()[2]->completeFunc = [this] { model().DispatchShipDatas().Remove(int8_t{2}); };
  model().DispatchShipDatas()[2]->completeViewFunc = [&] { viewed = true; };
  clock->Advance(6, 1.0f);
  EXPECT_TRUE(viewed);
  EXPECT_FALSE(model().DispatchShipDatas().ContainsKey(2));
}

TEST_F(Expeditions, ClearStopsEveryTimer) {
  // One timer is still 5 s away and the other is already due but waiting for its frame. Clear has
  // to stop both.
  Push({Sent(1, clock->UnixNow() + 5, {61}), Sent(2, clock->UnixNow() - 5, {62})});
  // The map is empty after Clear, so this pointer is the way to see that the timer was disarmed
  // and not just dropped from the map.
  const auto kept = model().DispatchShipDatas()[1];
  model().Clear();
  EXPECT_EQ(model().DispatchShipDatas().Count(), 0);
  EXPECT_FALSE(kept->IsCompleteArmed());
  clock->Advance(10, 1.0f);
  EXPECT_FALSE(Alarmed());
}

}  // namespace
