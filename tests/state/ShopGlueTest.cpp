// The shop records' rules under a frozen clock (in UTC and in a +09:00
// zone), and the shop requests and pushes over the loopback game server.
#include <limits>

#include "messages/c2s/Ids_generated.h"
#include "messages/c2s/Shop_records.h"
#include "messages/common/ShopRecords_records.h"
#include "tables/TableManager.h"
#include "tables/gen/cCashshopTable.h"
#include "tables/gen/cItemFunctionTable.h"
#include "tables/gen/cQuestBasicTable.h"
#include "tables/gen/cRandomboxTable.h"
#include "tables/gen/cSystemValueTable.h"
#include "tables/gen/cShopBasicTable.h"
#include "tests/state/GlueTestSupport.h"
#include "tests/state/LoopbackFixture.h"

namespace statetest {
namespace {

using namespace VORN;
using TM = TableManager;
namespace NP = NetPacket;

// 2026-03-07 is a Saturday; 12:00:00 UTC.
constexpr int64_t kSaturdayNoon = 1772884800;

// Checks what shop records answer about limits, sale periods, prices, conditions and steps, then
// what shop requests and pushes do to the shop model. The first fixture seeds the tables, and its
// tests write the player's state into the data manager before asking a record, which works out its
// answer from both. It runs once per zone offset in hours, with the same expectations for each.
// The second fixture scripts a server answer, sends the request, pumps until the completion runs
// and then reads the model, the messages and the recorded events.
class ShopRules : public GlueTest, public ::testing::WithParamInterface<int> {
 public:
  void SetUp() override {
    GlueTest::SetUp();
    // The device's zone changes with the parameter while the expected results do not, so a rule
    // that read its dates in local time would fail. Product 4 shows it: 12:00 read as +09:00 would
    // be 03:00 UTC, and the sale would be long over.
    runtime::SetLocalTimeZone(runtime::FixedTimeZone(runtime::TimeSpan::FromHours(GetParam())));
    SetUtcNow(kSaturdayNoon);
    // Several products differ in one point to isolate a rule: 8 and 9 in the discount's end date,
    // 13 and 14 in the weekly reset. Product 4 starts and ends at the frozen moment, so moving the
    // clock breaks its case.
    Rows(TM::shopBasicTable(), R"([
      {"PRODUCT_INDEX":1,"PRODUCT_SUB_KEY":1,"SHOP_TYPE":"CASH","BUY_LIMIT_COUNT":0,"PRICE_ITEM_INDEX":13,"PRICE_VALUE":100},
      {"PRODUCT_INDEX":2,"PRODUCT_SUB_KEY":1,"SHOP_TYPE":"CASH","BUY_LIMIT_COUNT":-1},
      {"PRODUCT_INDEX":3,"PRODUCT_SUB_KEY":1,"SHOP_TYPE":"STEP_UP","BUY_LIMIT_COUNT":2},
      {"PRODUCT_INDEX":3,"PRODUCT_SUB_KEY":2,"SHOP_TYPE":"STEP_UP","BUY_LIMIT_COUNT":2},
      {"PRODUCT_INDEX":3,"PRODUCT_SUB_KEY":3,"SHOP_TYPE":"STEP_UP","BUY_LIMIT_COUNT":4},
      {"PRODUCT_INDEX":4,"PRODUCT_SUB_KEY":1,"SHOP_TYPE":"CASH","BUY_LIMIT_COUNT":5,
       "DATE_SALE_START":"2026-03-07 12:00:00","DATE_SALE_END":"2026-03-07 12:00:00"},
      {"PRODUCT_INDEX":5,"PRODUCT_SUB_KEY":1,"SHOP_TYPE":"CASH","DATE_SALE_END":"2026-03-07"},
      {"PRODUCT_INDEX":6,"PRODUCT_SUB_KEY":1,"SHOP_TYPE":"CASH","DATE_SALE_START":"2026-03-08"},
      {"PRODUCT_INDEX":7,"PRODUCT_SUB_KEY":1,"SHOP_TYPE":"CASH","ONLY_WEB_FLAG":true},
      {"PRODUCT_INDEX":8,"PRODUCT_SUB_KEY":1,"SHOP_TYPE":"CASH","PRICE_ITEM_INDEX":103,"PRICE_VALUE":500,
       "DISCOUNT_PRICE_VALUE":50},
      {"PRODUCT_INDEX":9,"PRODUCT_SUB_KEY":1,"SHOP_TYPE":"CASH","PRICE_ITEM_INDEX":103,"PRICE_VALUE":500,
       "DISCOUNT_PRICE_VALUE":50,"DATE_DISCOUNT_END":"2026-03-08"},
      {"PRODUCT_INDEX":10,"PRODUCT_SUB_KEY":1,"SHOP_TYPE":"CASH","PRICE_VALUE":0,"DISCOUNT_PRICE_VALUE":0},
      {"PRODUCT_INDEX":11,"PRODUCT_SUB_KEY":1,"SHOP_TYPE":"CASH","PRICE_VALUE":1000,"DISCOUNT_PRICE_VALUE":800},
      {"PRODUCT_INDEX":12,"PRODUCT_SUB_KEY":1,"SHOP_TYPE":"CASH",
       "CONDITION_TYPE_1":"NONE","CONDITION_TYPE_2":"QUEST","CONDITION_VALUE_2":77,
       "CONDITION_TYPE_3":"FAMILY_LEVEL","CONDITION_VALUE_3":30},
      {"PRODUCT_INDEX":13,"PRODUCT_SUB_KEY":1,"SHOP_TYPE":"CASH","BUY_LIMIT_COUNT":3,
       "BUY_LIMIT_RESET_TYPE":"WEEK","BUY_LIMIT_RESET_VALUE":0},
      {"PRODUCT_INDEX":14,"PRODUCT_SUB_KEY":1,"SHOP_TYPE":"CASH","BUY_LIMIT_COUNT":3},
      {"PRODUCT_INDEX":15,"PRODUCT_SUB_KEY":1,"SHOP_TYPE":"CASH",
       "CONDITION_TYPE_1":"ACHENEMENT","CONDITION_VALUE_1":404}])");
    // quest 77 is in the quest table (a quest the table lacks counts as cleared)
    Rows(TM::questBasicTable(), R"([{"QUEST_INDEX":77}])");
    // the cash-shop list names a fourth step the shop table lacks
    Rows(TM::cashshopTable(), R"([{"PRODUCT_INDEX":3,"PRODUCT_SUB_KEY":3},{"PRODUCT_INDEX":3,"PRODUCT_SUB_KEY":4}])");
    // Together these decide the weekly reset's day: the reset time is taken in UTC and shown in
    // the service's zone, nine hours ahead.
    Rows(TM::systemValueTable(), R"([{"SYSTEMVALUEKEY":"SERVICE_TIME_ZONE","VALUE":9},
      {"SYSTEMVALUEKEY":"SYSTEM_RESET_TIME","VALUE":"20:00:00"}])");
    // Only Sunday and Monday have a text, the day of the stored reset value and the day after the
    // shift to the service's zone.
    Strings(R"([{"STRKEY":"UI_CASH_SHOP_BUY_LIMIT_RESET_WEEK","ID_ID":"{0} {1}/{2}"},
      {"STRKEY":"UI_CASH_SHOP_BUY_LIMIT_RESET_WEEK_0","ID_ID":"Sunday"},
      {"STRKEY":"UI_CASH_SHOP_BUY_LIMIT_RESET_WEEK_1","ID_ID":"Monday"},
      {"STRKEY":"UI_CASH_SHOP_QUEST_LIMIT","ID_ID":"quest [{0}]"},
      {"STRKEY":"ERRMSG_CASH_SHOP_CONDITION_TYPE_ACHIENEMENTRANK","ID_ID":"achievement [{0}]"},
      {"STRKEY":"MSG_CASH_SHOP_SHORTAGE_FAIL","ID_ID":"not enough {0}"},
      {"STRKEY":"ITEM_TYPE2_VIS","ID_ID":"Vis"}])");
  }
  // Gives the table's own record, not a copy, which the step test relies on when it compares
  // addresses. The pair must be one that SetUp seeded.
  static const tbl::cShopBasicTable_Record& Product(int64_t index, int64_t step = 1) {
    return *TM::shopBasicTable()->Item(index, step);
  }
  // Puts the player on a step of a product with so many bought there. It replaces the product's
  // earlier progress, so a test can call it repeatedly to move on.
  void StepUp(int64_t product, int16_t step, int64_t bought) {
    auto info = std::make_shared<NP::sNetShopStepUpStepInfoT>();
    info->ProductIdx = product;
    info->Step = step;
    info->BuyCount = bought;
    dm->ShopData().stepUpStepList.Set(product, info);
  }
};

TEST_P(ShopRules, BuyLimits) {
  constexpr int64_t kUnlimited = std::numeric_limits<int64_t>::max();
  // Product 1 has a limit of 0, so even nine purchases leave it unlimited.
  dm->ShopData().AddLimitInfoData(1, 9);
  dm->ShopData().AddLimitInfoData(14, 1);
  // bought up to the limit on step 2
  StepUp(3, 2, 2);
  // Limits of 0 and -1 both mean unlimited. With the player on step 2 of product 3, the passed
  // step 1 gives 0, step 2 gives 2 - 2 = 0, and step 3, not yet reached, gives its full 4. Product
  // 14 has 3 - 1 = 2 left, and product 4 its untouched 5.
  const struct {
    int64_t product, step, expected;
  } cases[] = {{1, 1, kUnlimited}, {2, 1, kUnlimited}, {3, 1, 0}, {3, 2, 0}, {3, 3, 4}, {14, 1, 2}, {4, 1, 5}};
  for (const auto& c : cases)
    EXPECT_EQ(Product(c.product, c.step).CanBuyCount(), c.expected) << c.product << "/" << c.step;
  // The last step comes from the cash-shop list, which goes up to 4, although the shop table ends
  // at 3.
  EXPECT_EQ(Product(3, 1).MaxStep(), 4);
}

TEST_P(ShopRules, SaleAndDiscountPeriods) {
  // starts and ends now: shown; ended at midnight; starts tomorrow; web only
  EXPECT_TRUE(Product(4).CheckShowItem());
  // A date without a time stands for its 00:00, so this sale has been over for twelve hours at
  // noon.
  EXPECT_FALSE(Product(5).CheckShowItem());
  EXPECT_FALSE(Product(6).CheckShowItem());
  EXPECT_FALSE(Product(7).CheckShowItem());
  // A product without sale dates is shown at any time.
  EXPECT_TRUE(Product(1).CheckShowItem());

  // no discount dates: no discount, and the full price is the one to pay
  dm->SetCurrencyCount(eNetCurrencyType::VIS_FREE, 100);
  int64_t lack = 0;
  EXPECT_FALSE(Product(8).IsDiscount());
  // The price is 500 and the player holds 100, so 400 are missing; the discount price of 50 would
  // have been covered.
  EXPECT_EQ(Product(8).IsLackCurrency(lack), eNetCurrencyType::VIS);
  EXPECT_EQ(lack, 400);
  // The same prices with a discount end of tomorrow: the discount holds without a start date, and
  // 100 covers the 50 to pay.
  EXPECT_TRUE(Product(9).IsDiscount());
  EXPECT_EQ(Product(9).IsLackCurrency(lack), eNetCurrencyType::NONE);

  // A full price of 0 gives 0 percent rather than a division by zero.
  EXPECT_EQ(Product(10).DiscountPercent(), 0.0f);
  // (1000 - 800) / 1000 is 20 percent. The product has no discount dates, so the percentage does
  // not depend on a running discount.
  EXPECT_FLOAT_EQ(Product(11).DiscountPercent(), 20.0f);
}

TEST_P(ShopRules, ConditionsReportTheFirstUnmetPair) {
  // Level 10 is below the 30 of the third pair, so two conditions are unmet and the test can tell
  // which one is reported.
  dm->FamilyData().level = 10;
  eNetShopBuyConditionType type{};
  int64_t value = 0;
  // False means that a condition is unmet, and the two arguments then name it. The first pair is
  // NONE and is passed over, so the second one is reported.
  EXPECT_FALSE(Product(12).CheckConditions(type, value));
  EXPECT_EQ(type, eNetShopBuyConditionType::QUEST);
  EXPECT_EQ(value, 77);
  // the quest the text names has no title: an empty one, no throw
  EXPECT_EQ(Product(12).GetConditionDesc(), "quest []");
  // The sense is the reverse of CheckConditions: true means that something was unmet and a message
  // was shown.
  EXPECT_TRUE(Product(15).CheckConditionsErrorMsg());
  EXPECT_EQ(Messages(), std::vector<std::string>{"achievement []"});
  // Without conditions there is nothing to describe, and the text is empty.
  EXPECT_EQ(Product(1).GetConditionDesc(), "");
}

TEST_P(ShopRules, WeeklyResetTextNamesTheServiceZonesDay) {
  // Sunday 20:00 UTC is Monday 05:00 in the service's zone.
  EXPECT_EQ(Product(13).GetLimitCountString(3), "Monday 3/3");
  // The overload for the enum and the one for a number must agree on Sunday being 0.
  EXPECT_EQ(tbl::cShopBasicTable_Record::GetWeekDayString(runtime::DayOfWeek::Sunday),
            tbl::cShopBasicTable_Record::GetWeekDayString(0));
}

TEST_P(ShopRules, ShortageOpensTheFesoWindowOrTellsTheCurrency) {
  // Product 1 costs 100, so with 30 held the window is asked for the missing 70.
  dm->SetCurrencyCount(eNetCurrencyType::FESO_FREE, 30);
  EXPECT_TRUE(Product(1).CheckLackCurrencyErrorMsg());
  EXPECT_EQ(glueUi.calls, std::vector<std::string>{"feso 70"});
  // No Vis has been set here, so product 8 is short. The message list then holds this one text,
  // which shows that the Feso shortage went to the window alone.
  EXPECT_TRUE(Product(8).CheckLackCurrencyErrorMsg());
  EXPECT_EQ(Messages(), std::vector<std::string>{"not enough Vis"});
  // Holding exactly the full price of 500 is enough.
  dm->SetCurrencyCount(eNetCurrencyType::VIS_FREE, 500);
  EXPECT_FALSE(Product(8).CheckLackCurrencyErrorMsg());
}

TEST_P(ShopRules, CurrentStepOfAStepUpProduct) {
  // Without progress the first step is current, whichever step's record is asked.
  EXPECT_EQ(&Product(3, 2).CurrentStepTable(), &Product(3, 1));
  // One of two bought keeps the player on step 2; the second purchase below fills the step and
  // makes step 3 current.
  StepUp(3, 2, 1);
  EXPECT_EQ(&Product(3, 1).CurrentStepTable(), &Product(3, 2));
  StepUp(3, 2, 2);
  EXPECT_EQ(&Product(3, 1).CurrentStepTable(), &Product(3, 3));
  // the next step is one the shop table lacks: the record itself
  StepUp(3, 3, 4);
  EXPECT_EQ(&Product(3, 2).CurrentStepTable(), &Product(3, 2));
}

// Test name suffixes may hold only letters, digits and underscores, hence words instead of a sign
// or a colon.
INSTANTIATE_TEST_SUITE_P(Zones, ShopRules, ::testing::Values(0, 9),
                         [](const auto& info) { return info.param == 0 ? "Utc" : "Plus9"; });

// --- Requests and pushes -----------------------------------------------------------------

class ShopRequests : public Loopback<GlueTest> {
 public:
  void SetUp() override {
    Loopback<GlueTest>::SetUp();
    SetUtcNow(kSaturdayNoon);
    // One product for each way a purchase is followed up: an NPC shop, a product with two steps, a
    // draw with a scene, a draw without one, and a plain cash product. Product 21 has no name key,
    // which shows in its messages.
    Rows(TM::shopBasicTable(), R"([
      {"SHOP_INDEX":9,"PRODUCT_INDEX":20,"PRODUCT_SUB_KEY":1,"SHOP_TYPE":"NPC","BUY_LIMIT_COUNT":5},
      {"PRODUCT_INDEX":21,"PRODUCT_SUB_KEY":1,"SHOP_TYPE":"STEP_UP","BUY_LIMIT_COUNT":1},
      {"PRODUCT_INDEX":21,"PRODUCT_SUB_KEY":2,"SHOP_TYPE":"STEP_UP","BUY_LIMIT_COUNT":2},
      {"PRODUCT_INDEX":22,"PRODUCT_SUB_KEY":1,"SHOP_TYPE":"GACHA","ITEM_INDEX":500,"PRODUCT_NAME_STRKEY":"BOX"},
      {"PRODUCT_INDEX":23,"PRODUCT_SUB_KEY":1,"SHOP_TYPE":"GACHA","ITEM_INDEX":501,"PRODUCT_NAME_STRKEY":"BOX"},
      {"PRODUCT_INDEX":24,"PRODUCT_SUB_KEY":1,"SHOP_TYPE":"CASH","PRODUCT_NAME_STRKEY":"GEM"}])");
    // Makes step 2 the last step of product 21.
    Rows(TM::cashshopTable(), R"([{"PRODUCT_INDEX":21,"PRODUCT_SUB_KEY":2}])");
    // Leads from the drawn item to its box and on to the box's scene: product 22 gives item 500,
    // box 70 and a PET scene, while product 23 gives item 501, box 71 and none.
    Rows(TM::itemFunctionTable(), R"([{"ITEM_INDEX":500,"ITEM_FUNCTION_TYPE":"RANDOM_BOX","ITEM_FUNCTION_VALUE_01":70},
      {"ITEM_INDEX":501,"ITEM_FUNCTION_TYPE":"RANDOM_BOX","ITEM_FUNCTION_VALUE_01":71}])");
    Rows(TM::randomboxTable(), R"([{"RANDOMBOX_INDEX":70,"SCENE_TYPE":"PET"},{"RANDOMBOX_INDEX":71,"SCENE_TYPE":"NONE"}])");
    Strings(R"([{"STRKEY":"MSG_CASH_SHOP_BUY_SUCCESS","ID_ID":"bought {0}"},
      {"STRKEY":"MSG_CASH_SHOP_BUY_SUCCESS_AMOUNT","ID_ID":"bought {0} x{1}"},
      {"STRKEY":"BOX","ID_ID":"Box"},{"STRKEY":"GEM","ID_ID":"Gem"}])");
    // Tests compare the recorded list exactly, so a further type added here can change what they
    // expect.
    Record({eEventType::INVENTORY_PURCHASE_ITEMS_SHOW, eEventType::COMMON_UPDATE_TIMESALE});
  }
  // Scripts the answer to the next buy and must come before it. The answer is independent of the
  // request, so a test can name another product or count than it asks for.
  void Bought(int64_t product, int64_t step, int64_t count, eNetResultType result = eNetResultType::SUCCESS) {
    NP::C2S::sNetRecv_ShopBuyT reply;
    reply.Result = result;
    reply.ProductIdx = product;
    reply.StepIdx = step;
    reply.Count = count;
    Reply(NP::C2S::eNetSendPID::ShopBuy, reply);
  }
  // Buys and waits for the completion; its calls counted.
  int Buy(int64_t product, int64_t step, int32_t count, bool showErrors = true) {
    int calls = 0;
    dm->SendPkt_ShopBuy(*TM::shopBasicTable()->Item(product, step), count, [&](auto) { ++calls; }, showErrors);
    // Also ends for a buy made while disconnected, since the completion runs there too.
    LoopbackGame::PumpUntil([&] { return calls > 0; });
    return calls;
  }
};

TEST_F(ShopRequests, BuyingUpdatesLimitsAndFollowsUpByShopKind) {
  ASSERT_TRUE(ConnectGame());
  Bought(20, 1, 2);
  EXPECT_EQ(Buy(20, 1, 2), 1);
  // Decodes the last frame the server received, to check what was really sent and not what the
  // answer says.
  const auto sent = NP::Decode<NP::C2S::sNetSend_ShopBuy>(server.Frames().back().payload);
  ASSERT_TRUE(sent);
  // The shop index comes from the product's row, not from the caller.
  EXPECT_EQ(sent->ShopIdx, 9);
  EXPECT_EQ(sent->ProductIdx, 20);
  EXPECT_EQ(sent->Count, 2);
  // The limit of 5 less the 2 in the answer.
  EXPECT_EQ(TM::shopBasicTable()->Item(20, 1)->CanBuyCount(), 3);
  EXPECT_EQ(events, std::vector<int>{145});

  // a step-up buy reaching the last step adds the progress's count, not the reply's
  Bought(21, 1, 1);
  Buy(21, 1, 1);
  // Step 1 allows one purchase, so this one fills it and moves the player to step 2 with nothing
  // bought there. That 0 is what the limit record gets, although the answer says 1.
  EXPECT_EQ(dm->ShopData().stepUpStepList.Find(21)->get()->Step, 2);
  EXPECT_EQ(dm->ShopData().shopBuyLimitInfoDatas.Find(21)->get()->BuyCount(), 0);
  Bought(21, 2, 1);
  Buy(21, 2, 1);
  // The second purchase stays on step 2, the last one, and its progress of 1 is added: 0 + 1.
  EXPECT_EQ(dm->ShopData().shopBuyLimitInfoDatas.Find(21)->get()->BuyCount(), 1);

  // a draw with a scene plays it and says nothing; one without says bought
  Bought(22, 1, 1);
  Buy(22, 1, 1);
  Bought(23, 1, 1);
  Buy(23, 1, 1);
  Bought(24, 1, 3);
  Buy(24, 1, 3);
  EXPECT_EQ(glueUi.calls, std::vector<std::string>{"shop cut scene 22 1"});
  // The cut scene leaves toasts paused.
  EXPECT_TRUE(dm->IsPauseingToast().Value());
  // The first two texts belong to product 21, whose missing name leaves a gap before the amount.
  // The NPC purchase said nothing, and the box text has no amount.
  EXPECT_EQ(Messages(), (std::vector<std::string>{"bought  x1", "bought  x1", "bought Box", "bought Gem x3"}));
}

TEST_F(ShopRequests, EveryBuyAnswersItsCompletionOnce) {
  // disconnected, refused, and a product the table lacks
  EXPECT_EQ(Buy(20, 1, 1), 1);
  ASSERT_TRUE(ConnectGame());
  // The disconnected buy may have shown a message, so the refusal is measured against the number
  // shown so far.
  const size_t shown = Messages().size();
  Bought(20, 1, 1, eNetResultType::FAIL);
  EXPECT_EQ(Buy(20, 1, 1, false), 1);
  EXPECT_EQ(Messages().size(), shown);
  Bought(999, 1, 1);
  EXPECT_EQ(Buy(20, 1, 1), 1);
  // None of the three buys counts towards product 20, not even the successful one, because its
  // answer named 999.
  EXPECT_FALSE(dm->ShopData().shopBuyLimitInfoDatas.ContainsKey(20));
}

// A refused buy shows the refusal's own message when asked to, and nothing
// else: no limit is counted and the caller hears of it once.
TEST_F(ShopRequests, ARefusedBuyShowsTheRefusalsMessage) {
  ASSERT_TRUE(ConnectGame());
  // The key is ERRMSG_ followed by the name of the result.
  Strings(R"([{"STRKEY":"ERRMSG_NOT_ENOUGH_LEVEL","ID_ID":"Your level is too low"}])");
  Bought(20, 1, 2, eNetResultType::NOT_ENOUGH_LEVEL);
  EXPECT_EQ(Buy(20, 1, 2), 1);
  EXPECT_EQ(Messages(), std::vector<std::string>{"Your level is too low"});
  // The refusal carries a count of 2, which must not reach the limits.
  EXPECT_FALSE(dm->ShopData().shopBuyLimitInfoDatas.ContainsKey(20));
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(Buy(20, 1, 2, false), 1);
  EXPECT_EQ(Messages().size(), 1u);
}

TEST_F(ShopRequests, AllBuyAppliesEachEntryOrNothing) {
  ASSERT_TRUE(ConnectGame());
  auto entry = std::make_shared<NP::sNetShopBuyVisAllInfoT>();
  entry->ProductIdx = 20;
  entry->Step = 1;
  entry->BuyCnt = 4;
  std::vector<bool> answers;
  NP::C2S::sNetRecv_ShopBuyVisAllT refused;
  refused.Result = eNetResultType::FAIL;
  Reply(NP::C2S::eNetSendPID::ShopBuyVisAll, refused);
  dm->SendShopAllBuy({entry}, [&](bool ok) { answers.push_back(ok); });
  LoopbackGame::PumpUntil([&] { return answers.size() == 1; });
  EXPECT_FALSE(dm->ShopData().shopBuyLimitInfoDatas.ContainsKey(20));
  // A default answer is a success and lists no purchases, so what gets counted comes from the
  // entries that were sent.
  Reply(NP::C2S::eNetSendPID::ShopBuyVisAll, NP::C2S::sNetRecv_ShopBuyVisAllT{});
  dm->SendShopAllBuy({entry}, [&](bool ok) { answers.push_back(ok); });
  LoopbackGame::PumpUntil([&] { return answers.size() == 2; });
  EXPECT_EQ(answers, (std::vector<bool>{false, true}));
  // The limit of 5 less the 4 of the one entry applied.
  EXPECT_EQ(TM::shopBasicTable()->Item(20, 1)->CanBuyCount(), 1);
}

TEST_F(ShopRequests, ShopStateRequestRetriesWhileTheServerLoadsThenGivesUp) {
  ASSERT_TRUE(ConnectGame());
  NP::C2S::sNetRecv_ShopUserInfoT loading;
  loading.Result = eNetResultType::NOT_YET_LOAD_DB_DATA;
  Reply(NP::C2S::eNetSendPID::ShopUserInfo, loading);
  DataManager::SendShopUserInfo();
  // Each round sees one request out, lets its answer arrive and only then moves the engine's clock
  // by 2 so that the retry goes out. The first request is sent before the loop, so one round less
  // than the maximum brings the total to the maximum.
  for (int i = 1; i < DataManager::kShopUserInfoRetryMax; ++i) {
    ASSERT_TRUE(server.WaitForFrames(static_cast<size_t>(i)));
    nettest::PumpFor(std::chrono::milliseconds(20));
    engine::Engine::Tick(2.0f);
  }
  ASSERT_TRUE(server.WaitForFrames(DataManager::kShopUserInfoRetryMax));
  nettest::PumpFor(std::chrono::milliseconds(30));
  // Gives a further retry the chance to go out; the frame count below shows that none did.
  engine::Engine::Tick(2.0f);
  nettest::PumpFor(std::chrono::milliseconds(30));
  EXPECT_EQ(server.FrameCount(), static_cast<size_t>(DataManager::kShopUserInfoRetryMax));
  EXPECT_FALSE(dm->IsRecvShopUserInfoData());

  Reply(NP::C2S::eNetSendPID::ShopUserInfo, NP::C2S::sNetRecv_ShopUserInfoT{});
  // Giving up is not final: a new call asks again, and a success sets the flag.
  DataManager::SendShopUserInfo();
  LoopbackGame::PumpUntil([&] { return dm->IsRecvShopUserInfoData(); });
  EXPECT_TRUE(dm->IsRecvShopUserInfoData());
}

// The push handlers are called directly, so no connection is needed.
TEST_F(ShopRequests, PushesReplaceTheShopModel) {
  auto sale = [](int64_t product, int64_t end) {
    auto s = std::make_shared<NP::sNetShopTimeSaleInfoT>();
    s->ProductIdx = product;
    s->EndDatetime = end;
    return s;
  };
  NP::C2S::sNetRecv_NtfyShopTimeSaleT push;
  // One sale ends a minute after the frozen clock and the other ended a second before it, so only
  // product 30 is taken in.
  push.TimeSaleListt = {sale(30, kSaturdayNoon + 60), sale(31, kSaturdayNoon - 1)};
  dm->SetupRecvPkt_NtfyShopTimeSale(push);
  // the same sale again is nothing new
  dm->SetupRecvPkt_NtfyShopTimeSale(push);
  EXPECT_EQ(events, std::vector<int>{17});
  EXPECT_FALSE(dm->ShopData().shopTimeSaleInfo.ContainsKey(31));

  auto guarantee = std::make_shared<NP::sNetRandomboxGuaranteeInfoT>();
  guarantee->CubeIndex = 5;
  guarantee->GuaranteeCnt = 7;
  NP::C2S::sNetRecv_NtfyRandomBoxGuaranteeCountUpdateT update;
  update.RandomboxGuaranteeList = {guarantee};
  dm->RecvPkt_RandomBoxGuarateeCountUpdate(update);
  EXPECT_EQ(*dm->ShopData().randomBoxPoints.Find(5), 7);

  // a reset moment the calendar cannot hold takes the product's own rule
  auto limit = std::make_shared<NP::sNetShopBuyLimitInfoT>();
  limit->ProductIdx = 20;
  limit->BuyCount = 2;
  limit->ResetDatetime = 2251799813685278;
  NP::C2S::sNetRecv_NtfyShopUserBuyLimitInfoT limits;
  limits.List = {limit};
  dm->SetupRecvPkt_NtfyBuyLimitList(limits);
  // 5 - 2 = 3: the purchases count even though the reset moment cannot be used.
  EXPECT_EQ(TM::shopBasicTable()->Item(20, 1)->CanBuyCount(), 3);

  dm->AddSemiGachaStep(40);
  dm->AddSemiGachaStep(40);
  EXPECT_EQ(dm->GetSemiGachaStepCount(40), 2);
  dm->InitSemiGachaStep(40);
  EXPECT_EQ(dm->GetSemiGachaStepCount(40), 0);
  // Box 41 already has points and must keep its 9; box 42 has none and starts at 0.
  dm->ShopData().randomBoxPoints.Set(41, 9);
  dm->NewRandomBoxPoint(41);
  dm->NewRandomBoxPoint(42);
  EXPECT_EQ(dm->GetRandomBoxPoint(41), 9);
  EXPECT_EQ(dm->GetRandomBoxPoint(42), 0);
}

}  // namespace
}  // namespace statetest
