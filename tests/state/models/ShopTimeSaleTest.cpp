// The shop model: the renewal of a full list of time sales over the loopback
// game server, purchase counts and their resets (in UTC whatever the zone:
// the "*Reset*" tests also run under TZ=UTC and TZ=Europe/Berlin), step-up
// steps, and the lists merged in from pushes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "messages/c2s/Ids_generated.h"
#include "messages/c2s/Shop_records.h"
#include "messages/c2s/SignIn_records.h"
#include "messages/common/ShopRecords_records.h"
#include "state/models/cShopData.h"
#include "tables/gen/cCashshopTable.h"
#include "tables/gen/cShopBasicTable.h"
#include "tests/state/LoopbackFixture.h"
#include "tests/state/models/ModelHarness.h"

namespace {

using namespace VORN;
using modeltest::ModelTest;
using TM = TableManager;
namespace NP = NetPacket;
namespace C2S = NetPacket::C2S;

runtime::DateTime ShopUtc(const char* text) { return runtime::DateTime::ParseExact(text); }

std::shared_ptr<NP::sNetShopTimeSaleInfoT> ShopSale(int64_t product, int64_t end) {
  auto s = std::make_shared<NP::sNetShopTimeSaleInfoT>();
  s->ProductIdx = product;
  s->EndDatetime = end;
  return s;
}

class ShopTimeSales : public statetest::Loopback<ModelTest> {
 public:
  void SetUp() override {
    statetest::Loopback<ModelTest>::SetUp();
    SystemValue("CASH_SHOP_TIME_SALE_VALUE", "INT32", runtime::NrbfValue::Int32(10));
    // Pings are answered: the connection stays up while the clock runs.
    Reply(C2S::eNetSendPID::Ping, C2S::sNetRecv_PingT{});
    ASSERT_TRUE(ConnectGame());
    recorder.Record<cCommonUpdateTimeSale>(eEventType::COMMON_UPDATE_TIMESALE);
  }
  cShopData& Shop() { return dm->ShopData(); }
  // Products first..last, ending 100 s apart from now + 100 s.
  std::vector<std::shared_ptr<NP::sNetShopTimeSaleInfoT>> Sales(int64_t first, int64_t last) const {
    std::vector<std::shared_ptr<NP::sNetShopTimeSaleInfoT>> out;
    for (int64_t p = first; p <= last; ++p) out.push_back(ShopSale(p, clock->UnixNow() + 100 * p));
    return out;
  }
  void Renewal(std::vector<std::shared_ptr<NP::sNetShopTimeSaleInfoT>> list) {
    C2S::sNetRecv_RenewShopTimeSaleT reply;
    reply.TimeSaleListt = std::move(list);
    Reply(C2S::eNetSendPID::RenewShopTimeSale, reply);
  }
  size_t Renewals() const {
    const auto pids = Pids();
    return static_cast<size_t>(
        std::count(pids.begin(), pids.end(), static_cast<uint16_t>(C2S::eNetSendPID::RenewShopTimeSale)));
  }
  std::vector<int64_t> Announced() const {
    std::vector<int64_t> out;
    for (const auto& e : recorder.Of<cCommonUpdateTimeSale>(eEventType::COMMON_UPDATE_TIMESALE))
      out.push_back(e->newProductIdx);
    return out;
  }
  static void Settle() { nettest::PumpFor(std::chrono::milliseconds(60)); }
};

TEST_F(ShopTimeSales, TheTenthSaleArmsARenewalForTheEarliestEnd) {
  EXPECT_EQ(Shop().UpdateTimeSaleInfo(Sales(2, 10)), 10);
  EXPECT_EQ(Shop().maxTimeSaleValue, 10);
  EXPECT_FALSE(Shop().disposableRenewShopTimeSale) << "nine sales";
  // the tenth ends first, in 50 s
  C2S::sNetRecv_NtfyShopTimeSaleT push;
  push.TimeSaleListt = {ShopSale(1, clock->UnixNow() + 50)};
  dm->SetupRecvPkt_NtfyShopTimeSale(push);
  EXPECT_TRUE(Shop().disposableRenewShopTimeSale);
  EXPECT_TRUE(logs.Contains("Observable RenewShopTimeSale : 50"));
  EXPECT_EQ(Announced(), std::vector<int64_t>{1});

  Renewal({ShopSale(11, clock->UnixNow() + 5000)});
  clock->Advance(49.5, 0.5f);
  Settle();
  EXPECT_EQ(Renewals(), 0u);
  clock->Advance(1.0, 0.5f);
  ASSERT_TRUE(statetest::LoopbackGame::PumpUntil([&] { return Announced().size() == 2; }));
  EXPECT_EQ(Renewals(), 1u);
  EXPECT_EQ(Announced(), (std::vector<int64_t>{1, 11}));
  EXPECT_FALSE(Shop().shopTimeSaleInfo.ContainsKey(1)) << "ended";
  EXPECT_TRUE(Shop().shopTimeSaleInfo.ContainsKey(11));
  // full again: the next renewal waits for product 2 (200 s after the start)
  EXPECT_TRUE(Shop().disposableRenewShopTimeSale);
  EXPECT_TRUE(logs.Contains("Observable RenewShopTimeSale : 150"));

  // the user's own list merges in and announces nothing
  C2S::sNetRecv_NtfyShopUserTimeSaleInfoT mine;
  mine.List = {ShopSale(2, clock->UnixNow() + 3000)};
  dm->SetupRecvPkt_NtfyShopUserTimeSaleInfo(mine);
  EXPECT_EQ(Shop().shopTimeSaleInfo.Find(2)->get()->EndDatetime, clock->UnixNow() + 3000);
  EXPECT_EQ(Announced().size(), 2u);
  // ...and moves the earliest end: the renewal armed for product 2 is
  // dropped, and the next asks when product 3 ends (300 s after the start).
  // (In steps, so that the pings are answered on the way.)
  for (int step = 0; step < 20; ++step) {
    clock->Advance(10, 1.0f);
    Settle();
  }
  EXPECT_EQ(Renewals(), 1u) << "not at product 2's old end";
  for (int step = 0; step < 6; ++step) {
    clock->Advance(10, 1.0f);
    Settle();
  }
  ASSERT_TRUE(statetest::LoopbackGame::PumpUntil([&] { return Renewals() == 2u; }));
}

TEST_F(ShopTimeSales, ARenewalDueInThePastGoesAtOnceAndAnEmptyAnswerAnnouncesZero) {
  Shop().UpdateTimeSaleInfo(Sales(1, 10));
  // a known sale's end moves into the past
  Shop().UpdateTimeSaleInfo({ShopSale(3, clock->UnixNow() - 5)});
  EXPECT_TRUE(logs.Contains("Observable RenewShopTimeSale : 0"));
  Renewal({});
  clock->Frame();
  clock->Frame();
  ASSERT_TRUE(statetest::LoopbackGame::PumpUntil([&] { return !Announced().empty(); }));
  EXPECT_EQ(Announced(), std::vector<int64_t>{0});
  EXPECT_EQ(Shop().shopTimeSaleInfo.Count(), 9);
  EXPECT_FALSE(Shop().disposableRenewShopTimeSale) << "nine left";
}

// A renewal the server refuses by its error push brings no list: the sales
// are kept and no renewal is announced.
TEST_F(ShopTimeSales, ARenewalRefusedByTheServerKeepsTheSalesAndAnnouncesNothing) {
  server.SetResponder([](statetest::FrameServer& s, const statetest::ServerFrame& f) {
    if (f.pid != static_cast<uint16_t>(C2S::eNetSendPID::RenewShopTimeSale)) return;
    C2S::sNetRecv_NtfyErrorMsgT refusal;
    refusal.SendPid = C2S::eNetSendPID::RenewShopTimeSale;
    refusal.Result = eNetResultType::FAIL;
    s.Send(static_cast<uint16_t>(C2S::eNetRecvPID::NtfyErrorMsg), NetPacket::EncodeToVector(refusal));
  });
  Shop().UpdateTimeSaleInfo(Sales(1, 10));
  Shop().UpdateTimeSaleInfo({ShopSale(3, clock->UnixNow() - 5)});
  clock->Frame();
  clock->Frame();
  ASSERT_TRUE(statetest::LoopbackGame::PumpUntil(
      [&] { return logs.Contains("Recv_RenewShopTimeSale : refused") || !Announced().empty(); }));
  EXPECT_EQ(Renewals(), 1u);
  EXPECT_TRUE(Announced().empty()) << "a renewal announced that never came";
}

TEST_F(ShopTimeSales, InitForgetsTheSalesAndThePendingRenewal) {
  Shop().UpdateTimeSaleInfo(Sales(1, 10));
  ASSERT_TRUE(Shop().disposableRenewShopTimeSale);
  Shop().Init();
  EXPECT_EQ(Shop().shopTimeSaleInfo.Count(), 0);
  EXPECT_EQ(Shop().maxTimeSaleValue, 0);
  clock->Advance(150, 1.0f);
  Settle();
  EXPECT_EQ(Renewals(), 0u);
}

// ---- Purchase counts and steps -----------------------------------------------------------

class ShopLimits : public ModelTest {
 public:
  void SetUp() override {
    ModelTest::SetUp();
    SystemValue("SYSTEM_RESET_TIME", "STRING", runtime::NrbfValue::String("05:00:00"));
    SystemValue("SERVICE_TIME_ZONE", "INT32", runtime::NrbfValue::Int32(9));
    Rows(TM::shopBasicTable(), R"([
      {"PRODUCT_INDEX":20,"PRODUCT_SUB_KEY":1,"SHOP_TYPE":"CASH","BUY_LIMIT_COUNT":5,"BUY_LIMIT_RESET_TYPE":"DAY","BUY_LIMIT_RESET_VALUE":1},
      {"PRODUCT_INDEX":30,"PRODUCT_SUB_KEY":1,"SHOP_TYPE":"STEP_UP","BUY_LIMIT_COUNT":3},
      {"PRODUCT_INDEX":30,"PRODUCT_SUB_KEY":2,"SHOP_TYPE":"STEP_UP","BUY_LIMIT_COUNT":3},
      {"PRODUCT_INDEX":30,"PRODUCT_SUB_KEY":3,"SHOP_TYPE":"STEP_UP","BUY_LIMIT_COUNT":3},
      {"PRODUCT_INDEX":41,"PRODUCT_SUB_KEY":1,"BUY_LIMIT_RESET_TYPE":"TIME","BUY_LIMIT_RESET_VALUE":3},
      {"PRODUCT_INDEX":42,"PRODUCT_SUB_KEY":1,"BUY_LIMIT_RESET_TYPE":"DAY","BUY_LIMIT_RESET_VALUE":1},
      {"PRODUCT_INDEX":43,"PRODUCT_SUB_KEY":1,"BUY_LIMIT_RESET_TYPE":"DAY","BUY_LIMIT_RESET_VALUE":2},
      {"PRODUCT_INDEX":44,"PRODUCT_SUB_KEY":1,"BUY_LIMIT_RESET_TYPE":"WEEK","BUY_LIMIT_RESET_VALUE":0},
      {"PRODUCT_INDEX":45,"PRODUCT_SUB_KEY":1,"BUY_LIMIT_RESET_TYPE":"MONTH","BUY_LIMIT_RESET_VALUE":31},
      {"PRODUCT_INDEX":46,"PRODUCT_SUB_KEY":1,"BUY_LIMIT_RESET_TYPE":"MONTH","BUY_LIMIT_RESET_VALUE":1},
      {"PRODUCT_INDEX":47,"PRODUCT_SUB_KEY":1,"BUY_LIMIT_RESET_TYPE":"YEAR","BUY_LIMIT_RESET_VALUE":229},
      {"PRODUCT_INDEX":48,"PRODUCT_SUB_KEY":1,"BUY_LIMIT_RESET_TYPE":"YEAR","BUY_LIMIT_RESET_VALUE":1231},
      {"PRODUCT_INDEX":49,"PRODUCT_SUB_KEY":1,"BUY_LIMIT_RESET_TYPE":"YEAR","BUY_LIMIT_RESET_VALUE":1301},
      {"PRODUCT_INDEX":50,"PRODUCT_SUB_KEY":1,"SHOP_TYPE":"EVENT","BUY_LIMIT_RESET_TYPE":"DAY","BUY_LIMIT_RESET_VALUE":9,
       "DATE_SALE_START":"2026-01-01 10:30:00"},
      {"PRODUCT_INDEX":51,"PRODUCT_SUB_KEY":1,"SHOP_TYPE":"EVENT","BUY_LIMIT_RESET_TYPE":"WEEK",
       "DATE_SALE_START":"2026-01-01 10:30:00"},
      {"PRODUCT_INDEX":52,"PRODUCT_SUB_KEY":1,"BUY_LIMIT_RESET_TYPE":"ACCOUNT","BUY_LIMIT_RESET_VALUE":1},
      {"PRODUCT_INDEX":53,"PRODUCT_SUB_KEY":1,"BUY_LIMIT_RESET_TYPE":"TIME","BUY_LIMIT_RESET_VALUE":2147483647}])");
    Rows(TM::cashshopTable(), R"([{"PRODUCT_INDEX":30,"PRODUCT_SUB_KEY":1},{"PRODUCT_INDEX":30,"PRODUCT_SUB_KEY":2},
      {"PRODUCT_INDEX":30,"PRODUCT_SUB_KEY":3}])");
  }
  cShopData& Shop() { return dm->ShopData(); }
  static std::shared_ptr<NP::sNetShopBuyLimitInfoT> Limit(int64_t product, int64_t count, int64_t reset) {
    auto l = std::make_shared<NP::sNetShopBuyLimitInfoT>();
    l->ProductIdx = product;
    l->BuyCount = count;
    l->ResetDatetime = reset;
    return l;
  }
  const cShopBuyLimitInfoData& Bought(int64_t product) { return **Shop().shopBuyLimitInfoDatas.Find(product); }
};

// Reset moments are UTC: Berlin's clock changes on 2026-03-29 and
// 2026-10-25 at 01:00 UTC, and the month and year ends, move none of them.
TEST_F(ShopLimits, ResetMomentsOfEveryRuleAgreeInUtc) {
  const runtime::DateTime never = runtime::DateTime::MaxValue();
  const struct {
    const char* now;
    int64_t product;
    runtime::DateTime reset;
  } cases[] = {
      {"2026-03-29 00:30:00", 41, ShopUtc("2026-03-29 03:30:00")},
      {"2026-03-29 04:00:00", 42, ShopUtc("2026-03-29 05:00:00")},
      {"2026-03-29 06:00:00", 42, ShopUtc("2026-03-30 05:00:00")},
      {"2026-03-29 04:00:00", 43, ShopUtc("2026-03-30 05:00:00")},
      {"2026-03-28 12:00:00", 44, ShopUtc("2026-03-29 05:00:00")},
      {"2026-10-25 06:00:00", 44, ShopUtc("2026-11-01 05:00:00")},
      // day 31 of February is its last day
      {"2026-02-10 00:00:00", 45, ShopUtc("2026-02-28 05:00:00")},
      // the month taken in the service's zone (+9): already January there
      {"2026-12-31 20:00:00", 46, ShopUtc("2027-01-01 05:00:00")},
      // 29 February of a common year is the 28th
      {"2026-03-01 00:00:00", 47, ShopUtc("2027-02-28 05:00:00")},
      {"2026-12-31 04:00:00", 48, ShopUtc("2026-12-31 05:00:00")},
      {"2026-12-31 06:00:00", 48, ShopUtc("2027-12-31 05:00:00")},
      // an event product resets daily at its sale's time of day, nothing else
      {"2026-03-29 11:00:00", 50, ShopUtc("2026-03-30 10:30:00")},
      {"2026-03-29 11:00:00", 51, never},
      {"2026-03-29 11:00:00", 52, never},
      // a product the shop table lacks
      {"2026-03-29 11:00:00", 99, never},
  };
  for (const auto& c : cases) {
    clock->Start(ShopUtc(c.now).ToUnixSeconds());
    Shop().Init();
    Shop().AddLimitInfoData(c.product, 1);
    EXPECT_EQ(Bought(c.product).ResetDatetime, c.reset) << c.product << " at " << c.now;
    EXPECT_EQ(Bought(c.product).BuyCount(), 1);
  }
  // the short months are read as their last day, and said so
  EXPECT_TRUE(logs.Contains("SetResetTime : day 31 of 2026-2 read as day 28"));
  EXPECT_TRUE(logs.Contains("SetResetTime : day 29 of 2026-2 read as day 28"));
}

TEST_F(ShopLimits, ARuleTheCalendarCannotHoldNeverResetsAndThrowsNothing) {
  for (const int64_t product : {49, 53}) {
    Shop().AddLimitInfoData(product, 2);
    EXPECT_EQ(Bought(product).ResetDatetime, runtime::DateTime::MaxValue()) << product;
    EXPECT_EQ(logs.Count(engine::LogType::Error, "product " + std::to_string(product) + " has no valid reset"), 1u);
  }
}

TEST_F(ShopLimits, ACountLapsesAtItsResetAndStartsAgainFromTheNextBuy) {
  const int64_t now = clock->UnixNow();  // 2026-03-02 00:00 UTC
  Shop().UpdateBuyLimitList({Limit(20, 4, now - 1), nullptr});
  EXPECT_EQ(Bought(20).BuyCount(), 0);
  Shop().AddLimitInfoData(20, 1);
  EXPECT_EQ(Bought(20).BuyCount(), 1);
  EXPECT_EQ(Bought(20).ResetDatetime, ShopUtc("2026-03-02 05:00:00"));
  // the server's record replaces the entry in place; 0 means no reset
  const auto* entry = &Bought(20);
  Shop().UpdateBuyLimitList({Limit(20, 3, 0)});
  EXPECT_EQ(&Bought(20), entry);
  EXPECT_EQ(Bought(20).ResetDatetime, runtime::DateTime::MaxValue());
  clock->Advance(86400 * 3, 3600.0f);
  EXPECT_EQ(Bought(20).BuyCount(), 3);
  // a moment past the calendar takes the product's own rule
  Shop().UpdateBuyLimitList({Limit(20, 2, 2251799813685278)});
  EXPECT_EQ(Bought(20).ResetDatetime, ShopUtc("2026-03-05 05:00:00"));
}

TEST_F(ShopLimits, StepUpMovesOnAtEachStepsLimitUpToTheLast) {
  const auto& step = [](int64_t s) -> const tbl::cShopBasicTable_Record& {
    return *TM::shopBasicTable()->Item(30, s);
  };
  // the first purchase counts against step 1, whatever step was sent
  auto entry = Shop().AddStepUpStepList(30, 2, 1, step(2));
  EXPECT_EQ(entry->Step, 1);
  EXPECT_EQ(entry->BuyCount, 1);
  const struct {
    int16_t step;
    int64_t count;
    int16_t toStep;
    int64_t toCount;
    int32_t shown;
  } buys[] = {{1, 2, 2, 0, 2}, {2, 1, 2, 1, 2}, {2, 2, 3, 0, 3}, {3, 3, 3, 3, 3}};
  for (const auto& b : buys) {
    entry = Shop().AddStepUpStepList(30, b.step, b.count, step(b.step));
    EXPECT_EQ(entry->Step, b.toStep) << b.step << "+" << b.count;
    EXPECT_EQ(entry->BuyCount, b.toCount) << b.step << "+" << b.count;
    EXPECT_EQ(Shop().GetCurrentStepUpItemStep(30, 0), b.shown) << b.step << "+" << b.count;
  }
  // a first purchase that fills step 1 starts at step 2
  Shop().Init();
  entry = Shop().AddStepUpStepList(30, 1, 3, step(1));
  EXPECT_EQ(entry->Step, 2);
  EXPECT_EQ(entry->BuyCount, 0);
  EXPECT_EQ(Shop().GetCurrentStepUpItemStep(31, 0), 1) << "no entry";

  // the server's list writes into the entry it holds
  auto info = std::make_shared<NP::sNetShopStepUpStepInfoT>();
  info->ProductIdx = 30;
  info->Step = 3;
  info->BuyCount = 1;
  Shop().UpdateStepUpStepList({info});
  EXPECT_EQ(Shop().stepUpStepList.Find(30)->get(), entry.get());
  EXPECT_EQ(entry->Step, 3);
  EXPECT_EQ(entry->BuyCount, 1);
}

TEST_F(ShopLimits, GuaranteeAndScoutingListsMergeIn) {
  auto cube = [](int64_t index, int32_t count) {
    auto g = std::make_shared<NP::sNetRandomboxGuaranteeInfoT>();
    g->CubeIndex = index;
    g->GuaranteeCnt = count;
    return g;
  };
  auto scout = [](int64_t product, int16_t step) {
    auto s = std::make_shared<NP::sNetShopSemiGachaStepInfoT>();
    s->ProductIdx = product;
    s->Step = step;
    return s;
  };
  Shop().UpdateRandomboxGuaranteeList({cube(1, 5), cube(2, 7)});
  Shop().UpdateRandomboxGuaranteeList({cube(2, 9), nullptr});
  Shop().UpdateSemiGachaStepList({scout(60, 1), scout(61, 2)});
  Shop().UpdateSemiGachaStepList({scout(61, 3)});
  EXPECT_EQ(*Shop().randomBoxPoints.Find(1), 5);
  EXPECT_EQ(*Shop().randomBoxPoints.Find(2), 9);
  EXPECT_EQ(*Shop().semiGachaStepDic.Find(60), 1);
  EXPECT_EQ(*Shop().semiGachaStepDic.Find(61), 3);
}

}  // namespace
