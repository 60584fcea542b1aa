// Goods without a unique id and the self-charging tickets, on a set UTC
// clock, each case once with the device in UTC and once at +09:00 (the
// tickets count in UTC, so the zone must not move them).
#include "HeroFixture.h"
#include "messages/c2s/ItemUse_records.h"
#include "messages/common/ItemRecords_records.h"
#include "runtime/Nrbf.h"
#include "runtime/TimeSpan.h"
#include "state/NonItems.h"
#include "tables/gen/cSystemValueTable.h"

using namespace VORN;
using namespace statetest;

namespace {

constexpr int64_t kNow = 1'800'000'000;  // Unix seconds of the test clock

class Goods : public HeroTest, public ::testing::WithParamInterface<int> {
 public:
  // GetParam is the zone offset in hours. The base set-up runs first because the rows loaded here
  // have to replace its own.
  void SetUp() override {
    HeroTest::SetUp();
    runtime::SetLocalTimeZone(runtime::FixedTimeZone(runtime::TimeSpan::FromHours(GetParam())));
    SetNow(kNow);
    // Replaces the item rows of HeroTest, so these three are the only ones with a basic row here.
    // MAXSTACK_COUNT is the cap a ticket charges up to: 5 for the arena, 3 for the raid.
    Rows(TM::itemBasicTable(), R"([
      {"ITEM_INDEX":3001,"ITEM_TYPE_01":"ETC","ITEM_TYPE_02":"NORMAL_ARENA_TICKET","MAXSTACK_COUNT":5},
      {"ITEM_INDEX":3002,"ITEM_TYPE_01":"ETC","ITEM_TYPE_02":"FREE_BOSS_RAID_TICKET","MAXSTACK_COUNT":3},
      {"ITEM_INDEX":3003,"ITEM_TYPE_01":"ETC","ITEM_TYPE_02":"HP_POTION","MAXSTACK_COUNT":99}])");
    SetPeriodMs(3600000);
  }
  void TearDown() override {
    // Clock and zone are process-wide, so a test left without these resets would hand its frozen
    // time to the next one.
    runtime::ResetUtcClock();
    runtime::ResetLocalTimeZone();
    HeroTest::TearDown();
  }
  static void SetNow(int64_t unixSeconds) { SetUtcNow(unixSeconds); }
  static void SetPeriodMs(int32_t ms) {
    // Emptying the table first keeps a single row under the key, so a second call in the same test
    // changes the period instead of adding a rival row.
    Rows(TM::systemValueTable(), R"([])");
    auto r = std::make_shared<tbl::cSystemValueTable_Record>();
    r->SYSTEMVALUEKEY = "ARENA_TICKET_CHARGE_PERIOD";
    r->TYPE = "INT32";
    r->VALUE = runtime::NrbfValue::Int32(ms);
    TM::systemValueTable()->AddRecord(r);
  }
  static NetPacket::sNetTimeChargeTicketInfoT Ticket(int64_t idx, int64_t count, int64_t nextTime) {
    NetPacket::sNetTimeChargeTicketInfoT t;
    t.ItemIdx = idx;
    t.Count = count;
    // Despite its name the field holds the moment the next charge falls due: a ticket with kNow +
    // 600 here is not charged yet and has 600 seconds left.
    t.LastTime = nextTime;
    return t;
  }
  cInventoryData& inv() { return dm->inventoryData(); }
};

TEST_P(Goods, AnArenaTicketChargesOncePerPeriodFromItsNextTime) {
  // The table holds 3600000 milliseconds; the timer reads it in seconds.
  ASSERT_EQ(cNonItemTimerData::GetUpdateTimeValue(eNetItemSubType::NORMAL_ARENA_TICKET), 3600.0f);
  const struct {
    int64_t count, next;
    int64_t shown;
    float remain;
  } cases[] = {
      {1, kNow - 9000, 4, 1800.0f},  // due 2.5 h ago: the charge at the time and two whole periods
      {1, kNow, 2, 0.0f},            // exactly at its time: one charge, the time not yet past
      {1, kNow + 600, 1, 600.0f},    // not yet due
      {4, kNow - 9000, 5, 0.0f},     // full
      {7, kNow - 9000, 7, 0.0f},     // above the maximum: shown as it is
  };
  // First row traced: due 9000 s ago with a period of 3600 s gives one charge at the due time and
  // 9000 / 3600 = 2 more, so 1 + 3 = 4. Of the third period 9000 - 7200 = 1800 s have passed,
  // which leaves 1800. The fourth row would reach 4 + 3 = 7 and stops at 5, with no time left to
  // wait for.
  for (const auto& c : cases) {
    auto t = Ticket(3001, c.count, c.next);
    // All cases go to the same item index, so each notification must overwrite what the one before
    // left behind.
    inv().SetupNtfyPkt_NtfyTimeChargeTicketInfo(&t);
    const auto item = inv().GetNonInvenItem(3001);
    EXPECT_EQ(item->GetCount(), c.shown) << c.count << " " << c.next - kNow;
    EXPECT_EQ(item->GetRemainTime(), c.remain) << c.count << " " << c.next - kNow;
  }
}

TEST_P(Goods, AResetTicketRefillsWholeAndAZeroPeriodChargesNothing) {
  // Charging one by one would give 1 here; the raid ticket jumps from 0 to its cap of 3 as soon as
  // its time has passed.
  auto raid = Ticket(3002, 0, kNow - 10);
  inv().SetupNtfyPkt_NtfyTimeChargeTicketInfo(&raid);
  EXPECT_EQ(inv().GetNonInvenItem(3002)->GetCount(), 3);
  EXPECT_EQ(inv().GetNonInvenItem(3002)->GetRemainTime(), 0.0f);
  // The period changes before the arena ticket arrives. With zero there is no number of periods to
  // divide out, so the count stays 2 although the ticket is long overdue.
  SetPeriodMs(0);
  auto arena = Ticket(3001, 2, kNow - 99999);
  inv().SetupNtfyPkt_NtfyTimeChargeTicketInfo(&arena);
  EXPECT_EQ(inv().GetNonInvenItem(3001)->GetCount(), 2);
  EXPECT_EQ(inv().GetNonInvenItem(3001)->GetRemainTime(), 0.0f);
}

TEST_P(Goods, AddingToAFullTimeTicketRestartsItsTimer) {
  auto t = Ticket(3001, 5, kNow - 100);
  inv().SetupNtfyPkt_NtfyTimeChargeTicketInfo(&t);
  auto item = inv().GetNonInvenItem(3001);
  // The stored due time is already 100 s past. Taking one from the full ticket must start a whole
  // new period, or the old time would charge it back at once.
  item->AddCount(-1);
  EXPECT_EQ(item->GetCount(), 4);
  EXPECT_EQ(item->GetRemainTime(), 3600.0f);
}

TEST_P(Goods, PlainGoodsAreCountsAndTheListDropsOnlyChargingEntries) {
  EXPECT_EQ(inv().GetNonInvenItemCnt(3003), 0);
  EXPECT_TRUE(inv().GetAllNonInvenItems().empty());  // asking created nothing
  // Unlike the count look-up above, this hands out an object for an index that has no entry yet,
  // and what Apply writes to it shows in later look-ups.
  auto potion = inv().GetNonInvenItem(3003);
  potion->Apply(3003, 12, 0);
  // For plain goods the maximum follows the count, 12, and not the 99 of the item row.
  EXPECT_EQ(potion->GetMaxCount(), 12);
  EXPECT_EQ(potion->GetRemainTime(), 0.0f);
  auto arena = Ticket(3001, 1, kNow);
  inv().SetupNtfyPkt_NtfyTimeChargeTicketInfo(&arena);
  NetPacket::C2S::sNetRecv_TimeChargeTicketListT list;
  // The list names 3002 alone: 3001 is a charging entry missing from it and goes, while the potion
  // stays because it does not charge. 3002 is due in 50 s, so its count is still 1.
  list.List.push_back(std::make_shared<NetPacket::sNetTimeChargeTicketInfoT>(Ticket(3002, 1, kNow + 50)));
  inv().SetupTimeChargeTicketList(list);
  // Starts at -1 so that the 0 read below proves a failed look-up writes its out parameter.
  int64_t n = -1;
  EXPECT_FALSE(inv().TryGetNonInvenItemCnt(3001, n));
  EXPECT_EQ(n, 0);
  EXPECT_EQ(inv().GetNonInvenItemCnt(3003), 12);
  EXPECT_EQ(inv().GetNonInvenItemCnt(3002), 1);
  EXPECT_EQ(dm->GetItemTotalCount(3003), 12);
}

// The suffix must be unique and alphanumeric for the test framework. Any value other than 0 is
// named Plus0900, so a third zone needs a name of its own.
INSTANTIATE_TEST_SUITE_P(Zones, Goods, ::testing::Values(0, 9), [](const auto& info) {
  return info.param == 0 ? std::string("Utc") : std::string("Plus0900");
});

}  // namespace
