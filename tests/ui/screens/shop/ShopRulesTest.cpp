// The shop's count rules in tables: the detail slider's bound, the step rows,
// the NPC shop's affordable count, bag room and potion limit, and the count
// popup's use maximum read from the shop pack's tables.
#include "tests/ui/screens/support/ScreenBed.h"

#include <cstdint>

#include "messages/c2s/Gadget_records.h"
#include "messages/common/FieldRecords_records.h"
#include "ui/screens/shop/ShopRules.h"
#include "ui/screens/shop/UIPopup_CashShop_Probability.h"

namespace screentest {
namespace {

using namespace VORN;

class ui_screens_shop_more : public ScreenBed {
 protected:
  std::string Pack() const override { return "shop"; }
};

// held, price, once-limit, system cap, has a buy limit, left of it → shortage, max.
TEST(ui_screens_shop_more_rules, TheDetailSliderTakesTheLeastOfWhatIsPaidCappedAndLeft) {
  struct Row {
    int64_t held, price, once, cap;
    bool hasLimit;
    int64_t left;
    bool shortage;
    int64_t max;
  };
  const Row rows[] = {
      {1234, 100, 0, 50, true, 5, false, 5},     // the limit left
      {1234, 100, 0, 50, false, 0, false, 12},   // what is paid
      {1234, 100, 7, 50, false, 0, false, 7},    // the once-limit before the cap
      {100000, 100, 0, 50, false, 0, false, 50}, // the system cap
      {1000, 10, 0, 0, false, 0, false, 0},      // no once-limit, no system value
      {99, 100, 0, 50, false, 0, true, 0},       // not one affordable
      {0, 0, 7, 50, false, 0, false, 7},         // free: the cap alone, no shortage
      {0, 0, 0, 0, false, 0, false, 0},
      // Single precision, as the original: 2^24 + 1 loses its unit.
      {16777217, 1, 0, INT32_MAX, false, 0, false, 16777216},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.held << " / " << r.price << " once " << r.once << " cap " << r.cap);
    const shop::SliderBound b = shop::DetailSliderBound(r.held, r.price, r.once, r.cap, r.hasLimit, r.left);
    EXPECT_EQ(b.shortage, r.shortage);
    EXPECT_EQ(b.max, r.max);
  }
}

// Past steps show the cover, future ones the lock, the current one the cover
// only when sold out; a step without a reset rule shows no count.
TEST(ui_screens_shop_more_rules, StepRowsShowWhereThePlayerStands) {
  using R = eNetShopBuylimitResetType;
  struct Row {
    int64_t row, current, canBuy, limit;
    R reset;
    bool disabled, lock;
    const char* count;
  };
  const Row rows[] = {
      {1, 2, 0, 1, R::ACCOUNT, true, false, "0/1"},
      {2, 2, 1, 1, R::ACCOUNT, false, false, "1/1"},
      {2, 2, 0, 1, R::ACCOUNT, true, false, "0/1"},
      {3, 2, 1, 1, R::ACCOUNT, false, true, "1/1"},
      {3, 2, 1, 1, R::NONE, false, true, ""},
      {2, 2, INT64_MAX, 0, R::DAY, false, false, ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "step " << r.row << " at " << r.current);
    const shop::StepRowLook look = shop::StepRowLookOf(r.row, r.current, r.canBuy, r.limit, r.reset);
    EXPECT_EQ(look.disabled, r.disabled);
    EXPECT_EQ(look.lock, r.lock);
    EXPECT_EQ(look.count, r.count);
  }
}

// A taxed unit costs price × (1 + tax): 1000 at 100 with 10 % tax buys 9 (not
// 1000 / 100 × 1.1 = 11); a free product is bounded by the limits alone.
TEST(ui_screens_shop_more_rules, TheNpcShopCountsWhatIsPaidBagRoomAndPotionLimits) {
  EXPECT_EQ(shop::NpcAffordable(1000, 100, true, 0.1f), 9);
  EXPECT_EQ(shop::NpcAffordable(1000, 100, false, 0.1f), 10);
  EXPECT_EQ(shop::NpcAffordable(99, 100, false, 0.0f), 0);
  EXPECT_EQ(shop::NpcAffordable(0, 0, false, 0.0f), shop::kUnlimited);
  // The largest holding stays in range.
  EXPECT_GT(shop::NpcAffordable(INT64_MAX, 1, true, 0.5f), INT64_MAX / 2);

  // MAXSTACK 0: unlimited; 1: the free bag slots; n: n minus what is held.
  EXPECT_EQ(shop::NpcBagRoom(0, 3, 40), shop::kUnlimited);
  EXPECT_EQ(shop::NpcBagRoom(1, 3, 40), 3);
  EXPECT_EQ(shop::NpcBagRoom(99, 3, 40), 59);
  EXPECT_EQ(shop::NpcBagRoom(99, 3, 120), 0);

  const auto potion = shop::NpcPotionLimit(30, 12);
  ASSERT_TRUE(potion.has_value());
  EXPECT_EQ(potion->limit, 30);
  EXPECT_EQ(potion->canBuy, 18);
  EXPECT_EQ(shop::NpcPotionLimit(30, 40)->canBuy, 0);
  EXPECT_FALSE(shop::NpcPotionLimit(0, 12).has_value());
}

// A box with a draw scene opens at most 11 at once (30 → 11, 0 → 0); a box
// holding a single-stack item 20; a map charge the whole chargeable hours
// when 2 or more, else 20; every maximum capped by the stack.
TEST_F(ui_screens_shop_more, TheUseMaximumFollowsTheItemsFunction) {
  const auto charge = [&](int64_t chargedMs) {
    NetPacket::C2S::sNetRecv_NtfyMapLimitTimeInfoT push;
    push.List = std::make_shared<NetPacket::sNetMapLimitTimeInfoT>();
    push.List->GroupIdx = 50;
    push.List->ChargeLimitTime = chargedMs;
    net().Push(static_cast<uint16_t>(NetPacket::C2S::eNetRecvPID::NtfyMapLimitTimeInfo), push);
  };
  struct Row {
    int64_t item, stack;
    int64_t max;
  };
  const Row boxes[] = {
      {6101, 50, 11}, {6101, 5, 5}, {6102, 50, 0}, {6103, 50, 20}, {6103, 12, 12}, {6002, 50, 30}, {6001, 50, 30},
  };
  for (const Row& r : boxes) EXPECT_EQ(shop::UseMaximum(r.item, r.stack, 0), r.max) << r.item << " x" << r.stack;

  constexpr int64_t kHour = 3'600'000;
  charge(10 * kHour - kHour * 3 / 2);  // 1.5 h chargeable
  EXPECT_EQ(shop::UseMaximum(6104, 50, 50), 20);
  EXPECT_EQ(shop::UseMaximum(6104, 7, 50), 7);
  charge(5 * kHour);  // 5 h chargeable
  EXPECT_EQ(shop::UseMaximum(6104, 50, 50), 5);
}

// A sale period holds both its ends; its dates are read once, and an
// unreadable one hides the product instead of throwing into the frame.
TEST_F(ui_screens_shop_more, TheSalePeriodIsClosedReadOnceAndAnUnreadableDateHides) {
  clocks.SetUtc(runtime::DateTime(2030, 1, 2, 12, 0, 0, runtime::DateTimeKind::Utc));
  struct Row {
    const char* start;
    const char* end;
    bool shown;
  };
  const Row rows[] = {
      {"2030-01-02 12:00:00", "", true},  {"", "2030-01-02 12:00:00", true}, {"2030-01-02", "2030-01-03", true},
      {"2030-01-02 12:00:01", "", false}, {"", "2030-01-02 11:59:59", false}, {"", "", true},
      {"not a date", "", false},          {"", "2030-13-45 99:00:00", false},
  };
  for (const Row& r : rows) {
    tbl::cShopBasicTable_Record record;
    record.DATE_SALE_START = Arvelin::RecordText(r.start);
    record.DATE_SALE_END = Arvelin::RecordText(r.end);
    EXPECT_EQ(record.CheckShowItem(), r.shown) << "[" << r.start << ", " << r.end << "]";
  }
  tbl::cShopBasicTable_Record once;
  once.DATE_SALE_END = Arvelin::RecordText("2030-01-03");
  ASSERT_TRUE(once.CheckShowItem());
  once.DATE_SALE_END = Arvelin::RecordText("2020-01-01");
  EXPECT_TRUE(once.CheckShowItem()) << "the dates are read at the first call, not at every one";
}

// The odds list: NORMAL merges one item in one count (300 + 200) and keeps
// another count apart, higher grades first, rarer first within a grade, a
// rate of 1 as "0.0001"; EXCLUSION with one result left out gives four rows
// at equal odds; EXCHANGE takes the first cube free of the left-out items.
TEST_F(ui_screens_shop_more, TheOddsListMergesSortsAndFormatsTheBoxesResults) {
  const auto texts = [](int64_t item, shop::eProbabilityType mode, std::vector<int64_t> exclude) {
    std::vector<std::string> out;
    for (const auto& r : shop::ProbabilityRows(item, mode, exclude)) out.push_back(r.ToString());
    return out;
  };
  using M = shop::eProbabilityType;
  EXPECT_EQ(texts(6201, M::NONE, {}), (std::vector<std::string>{"<color=#A335EEff>NAME_7102</color>  0.0001%", "UI_CASH_SHOP_RANDOM_BOX_RATE  0.0100%",
                                                                "NAME_7101  0.0500%"}));
  EXPECT_EQ(texts(6201, M::PET_MIX_GUARATEE, {}), (std::vector<std::string>{"NAME_7103  100.0000%"}));
  const auto exclusion = shop::ProbabilityRows(6202, M::PET_EXCEPTLIST, {7103});
  ASSERT_EQ(exclusion.size(), 4u);
  for (const auto& r : exclusion) EXPECT_TRUE(r.ToString().ends_with("NAME_" + std::to_string(r.index) + (r.index == 7102 ? "</color>" : "") + "  25.0000%")) << r.ToString();
  EXPECT_EQ(shop::ProbabilityRows(6202, M::NONE, {7103}).size(), 5u) << "only the pet list leaves results out";
  EXPECT_EQ(texts(6203, M::NONE, {7102}), (std::vector<std::string>{"NAME_7103  0.0030%", "NAME_7104  0.0040%"}));
  EXPECT_TRUE(shop::ProbabilityRows(5001, M::NONE, {}).empty()) << "an item without a function";

  // The window shows the same rows; a package box's rows carry no odds.
  auto* odds = Open<UIPopup_CashShop_Probability>(
      engine::AnyList{engine::Any(TableManager::itemBasicTable()->GetRecord(6001))});
  ASSERT_NE(odds, nullptr);
  std::vector<std::string> shown;
  for (const auto& row : odds->_scroll->ItemSetupArgList()) {
    std::string text;
    ASSERT_TRUE(row[0].TryGet(text));
    shown.push_back(text);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"NAME_5001"}));
}

// The contents view lists a package box's entries, or the product's own item
// with its count.
TEST_F(ui_screens_shop_more, TheContentsViewListsWhatAProductGives) {
  const auto contents = [](int64_t product, int64_t step) {
    std::vector<std::pair<int64_t, int64_t>> out;
    for (const auto& c : shop::ProductContents(*TableManager::shopBasicTable()->GetRecord(product, step)))
      out.emplace_back(c.index, c.count);
    return out;
  };
  EXPECT_EQ(contents(32, 1), (std::vector<std::pair<int64_t, int64_t>>{{5001, 1}, {12, 100}}));
  EXPECT_EQ(contents(10, 1), (std::vector<std::pair<int64_t, int64_t>>{{5001, 1}}));
  auto* view = Open<UIPopup_CashShop_Magnified>(engine::AnyList{engine::Any(TableManager::shopBasicTable()->GetRecord(20, 1))});
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(Shown(view->_stepInfo.Get())) << "a step-up product shows its steps";
  EXPECT_GT(view->baseTransform->transform()->localPosition().x, 0.0f);
  EXPECT_EQ(view->_scroll->ItemSetupArgList().size(), 1u);
}

// A row of the contents view offers the odds only for what draws at random
// (a random box, a pet or back summon ticket): the random box's odds button
// opens its odds, a potion's row shows neither button.
TEST_F(ui_screens_shop_more, AContentsRowOffersTheOddsOnlyForARandomDraw) {
  const struct {
    int64_t product, item;
    bool odds;
  } rows[] = {{41, 6101, true}, {10, 5001, false}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.item);
    auto* view = Open<UIPopup_CashShop_Magnified>(
        engine::AnyList{engine::Any(TableManager::shopBasicTable()->GetRecord(r.product, 1))});
    ASSERT_NE(view, nullptr);
    UISlot_CashShopMagnifiedItem* row = nullptr;
    for (const auto& cell : view->_scroll->ViewItemList())
      if (auto* c = dynamic_cast<UISlot_CashShopMagnifiedItem*>(cell.Get()); c && Shown(c) && c->_data) row = c;
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->_data->Index(), r.item);
    EXPECT_EQ(Shown(row->_btnProbabilityInfo.Get()), r.odds);
    EXPECT_FALSE(Shown(row->_btnInfo.Get())) << "only a package box lists its contents";
    if (r.odds) {
      ASSERT_TRUE(PressDirect(row->_btnProbabilityInfo.Get()));
      auto* odds = UIManager::GetWindow<UIPopup_CashShop_Probability>();
      EXPECT_TRUE(odds && odds->IsShow()) << "the odds of the box";
      UIManager::CloseWindow<UIPopup_CashShop_Probability>(false);
    }
    UIManager::CloseWindow<UIPopup_CashShop_Magnified>(false);
    Tick(2);
  }
}

}  // namespace
}  // namespace screentest
