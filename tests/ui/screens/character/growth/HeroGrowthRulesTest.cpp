// The level-up and promotion rules on small tables: the previewed band, the
// two-pass automatic choice, plus and minus, the hold schedule by frame
// count, the wasted experience and the promotion's costs and names.
#include <gtest/gtest.h>

#include <vector>

#include "ui/screens/character/growth/GrowthRules.h"

namespace {

using namespace VORN::growth;
using Tier = VORN::eNetCharTierType;

// Levels 1-3 NOVICE, 4-5 PAGE, 6 SQUIRE; level L is full at L * 100.
const std::vector<ExpLevel> kLevels = {{1, 100, Tier::NOVICE}, {2, 200, Tier::NOVICE}, {3, 300, Tier::NOVICE},
                                       {4, 400, Tier::PAGE},   {5, 500, Tier::PAGE},   {6, 600, Tier::SQUIRE}};

// Each case is read against the full marks of kLevels: 201 is more than level 2 holds (200), so
// the band is level 3 with level 2 before it. For 350 the first level that reaches the total is 4
// (400), but its tier is PAGE, so the NOVICE hero stays at 3.
TEST(HeroGrowthRules, TheBandIsTheFirstLevelReachingTheTotalAndNeverOfTheNextTier) {
  struct Case {
    int64_t total;
    int32_t tierLast;  // the last level of the hero's tier
    Tier tier;
    int32_t cur, pre;  // pre 0: none
  } cases[] = {
      {150, 3, Tier::NOVICE, 2, 1},
      {200, 3, Tier::NOVICE, 2, 1},  // exactly full: still that level
      {201, 3, Tier::NOVICE, 3, 2},
      {50, 3, Tier::NOVICE, 1, 0},
      {350, 3, Tier::NOVICE, 3, 2},  // level 4 is PAGE: one back
      {9999, 3, Tier::NOVICE, 3, 2},  // past the table: the tier's last level
      {9999, 5, Tier::PAGE, 5, 4},
      {550, 5, Tier::PAGE, 5, 4},
  };
  // The null check is fatal because the next two lines read through cur; a failure ends the whole
  // test, not just this case.
  for (const Case& c : cases) {
    const Band band = PreviewBand(kLevels, c.total, c.tierLast, c.tier);
    ASSERT_NE(band.cur, nullptr) << c.total;
    EXPECT_EQ(band.cur->level, c.cur) << c.total;
    // A missing previous level is turned into 0, which no row of kLevels uses, so it cannot be
    // mistaken for a real level.
    EXPECT_EQ(band.pre ? band.pre->level : 0, c.pre) << c.total;
  }
  // A band still holding the total stays as it was.
  const Band held{&kLevels[2], &kLevels[1]};
  // The total 250 lies between level 2 (200) and level 3 (300). The comparison is by address: the
  // band points at rows of the level table and holds no copies, so the table has to outlive it.
  EXPECT_EQ(PreviewBand(kLevels, 250, 3, Tier::NOVICE, held).cur, &kLevels[2]);
}

TEST(HeroGrowthRules, TheCardListSortsByGradeThenExperience) {
  // Each entry is item index, grade and optional experience. Items 7 and 9 share grade 3 and are
  // given in the wrong order on purpose: 9 has no experience, counts as 0 and must move ahead of 7
  // with its 1000.
  const auto cards = BuildCardList({{7, 3, 1000}, {5, 1, 100}, {9, 3, std::nullopt}, {6, 2, 500}});
  std::vector<int64_t> order;
  for (const auto& c : cards) order.push_back(c.itemIndex);
  EXPECT_EQ(order, (std::vector<int64_t>{5, 6, 9, 7}));
  EXPECT_EQ(cards[2].addExpValue, 0) << "no function row: 0 experience";
  // The list is built without looking at the bag, so the held count starts at -1 until a later
  // step fills it in.
  EXPECT_EQ(cards[0].haveCount, -1);
}

// The three vectors run in parallel, one element per card kind. The expected total may be above
// the need, because the last card added can overshoot the cap.
struct AutoCase {
  const char* name;
  std::vector<int64_t> exp;   // per card, list order
  std::vector<int64_t> held;  // per card
  int64_t need;
  std::vector<int32_t> use;
  int64_t total;
};

// For a need of 2600 with 0, 4 and 1 held, the first pass goes from the largest card down: one
// 1000, then three 500s, which makes 2500. That is 100 short, so the second pass adds one card of
// the first kind with any left, a fourth 500, and the total is 3000. When the first pass meets the
// need exactly, only position 0 is tried for the extra card.
TEST(HeroGrowthRules, AutoSelectFillsToTheCapWithTheLargestCardsThenOneOfTheFirstStillHeld) {
  const AutoCase cases[] = {
      {"no cards at all", {100, 500, 1000}, {0, 0, 0}, 2500, {0, 0, 0}, 0},
      {"short after the first pass: one of the first kind held", {100, 500, 1000}, {0, 4, 1}, 2600, {0, 4, 1}, 3000},
      {"short, the first kind held is the smallest", {100, 500, 1000}, {6, 0, 2}, 2550, {6, 0, 2}, 2600},
      {"met exactly: one more of position 0", {100, 500, 1000}, {10, 3, 2}, 2500, {1, 1, 2}, 2600},
      {"met exactly and position 0 empty: nothing more", {100, 500, 1000}, {0, 3, 2}, 2500, {0, 1, 2}, 2500},
      {"already at the cap: one of position 0", {100, 500}, {3, 3}, 0, {1, 0}, 100},
      {"a kind without experience is left alone", {0, 100, 1000}, {7, 3, 2}, 2100, {0, 1, 2}, 2100},
  };
  for (const auto& c : cases) {
    std::vector<ExpCard> cards;
    // The cards start with the unfilled count of -1 and nothing used, the state in which
    // BuildCardList hands them over.
    for (size_t i = 0; i < c.exp.size(); ++i) cards.push_back({static_cast<int64_t>(i + 1), c.exp[i], -1, 0});
    // AutoSelect works on the cards in place: the chosen counts are read back from them, and only
    // the total comes from the return value.
    const auto out = AutoSelect(cards, c.held, c.need);
    std::vector<int32_t> use;
    for (const auto& card : cards) use.push_back(card.useCount);
    EXPECT_EQ(use, c.use) << c.name;
    EXPECT_EQ(out.totalAddExp, c.total) << c.name;
    // What is left must be the held count less the used one, which also proves that the -1 was
    // replaced, even for kinds that were not chosen.
    for (size_t i = 0; i < cards.size(); ++i) EXPECT_EQ(cards[i].haveCount, c.held[i] - c.use[i]) << c.name;
  }
}

// Every card here is worth 100, so a batch of ten needs a room of at least 1000; at 999 the press
// falls back to one card. The batch is measured against the whole room, so 500 already chosen plus
// 1000 ends at 1500. Once the total has reached the room, plus is refused.
TEST(HeroGrowthRules, PlusTakesABatchOnlyWhenItFitsTheWholeRoomMinusGivesBackOne) {
  struct Case {
    const char* name;
    int64_t have;
    int32_t use, k;
    int64_t total, room;
    bool changed;
    int64_t haveAfter, totalAfter;
  } cases[] = {
      {"one", 5, 0, 1, 0, 1000, true, 4, 100},
      {"a batch of ten", 20, 0, 10, 0, 1000, true, 10, 1000},
      {"ten held but not ten in the room: one", 20, 0, 10, 0, 999, true, 19, 100},
      {"batch against the whole room, not what is left", 20, 0, 10, 500, 1000, true, 10, 1500},
      {"fewer than ten held: one", 9, 0, 10, 0, 5000, true, 8, 100},
      {"none held", 0, 0, 1, 0, 1000, false, 0, 0},
      {"the cap is reached", 5, 0, 1, 1000, 1000, false, 5, 1000},
  };
  for (const auto& c : cases) {
    ExpCard card{1, 100, c.have, c.use};
    int64_t total = c.total;
    // ChangeCount updates both the card and the running total through its arguments, and returns
    // false when it left them alone.
    EXPECT_EQ(ChangeCount(card, true, c.k, total, c.room), c.changed) << c.name;
    EXPECT_EQ(card.haveCount, c.haveAfter) << c.name;
    EXPECT_EQ(total, c.totalAfter) << c.name;
  }
  ExpCard card{1, 100, 3, 2};
  int64_t total = 200;
  EXPECT_TRUE(ChangeCount(card, false, 10, total, 1000));
  EXPECT_EQ(card.useCount, 1) << "minus gives back one whatever k is";
  EXPECT_EQ(total, 100);
  // With no card of this kind in use there is nothing to give back, even though the total is still
  // 100.
  card.useCount = 0;
  EXPECT_FALSE(ChangeCount(card, false, 1, total, 1000));
}

// The frames (1-based, the first frame after the press) on which a held
// button changes the count, and by how much.
std::vector<std::pair<int, int32_t>> HoldSteps(float dt, int frames) {
  HoldTimer t;
  std::vector<std::pair<int, int32_t>> out;
  // Step returns 0 on a frame without a change, and those frames are dropped; the frame numbers
  // therefore show the waiting time between changes.
  for (int f = 1; f <= frames; ++f)
    if (const int32_t k = t.Step(dt)) out.emplace_back(f, k);
  return out;
}

TEST(HeroGrowthRules, HoldStepsOnFloatFramesAt60And30Fps) {
  // Summed as floats, 48 frames of 1/60 s stay just short of 0.8 s, so the first step falls on
  // frame 49 and the wait starts again from there. After 4 s, on frame 241, the steps become tens
  // and come every ten frames. Summing in another precision can move these frames.
  const auto at60 = HoldSteps(1.0f / 60.0f, 262);
  const std::vector<std::pair<int, int32_t>> want60 = {{49, 1},   {98, 1},   {147, 1},  {196, 1},
                                                       {241, 10}, {251, 10}, {261, 10}};
  EXPECT_EQ(at60, want60);
  // At 30 fps 0.80000025 s crosses on frame 24, and the float total is still
  // short of 4 s on frame 120, which therefore steps by one.
  const auto at30 = HoldSteps(1.0f / 30.0f, 130);
  const std::vector<std::pair<int, int32_t>> want30 = {{24, 1}, {48, 1},   {72, 1},  {96, 1},
                                                       {120, 1}, {125, 10}, {130, 10}};
  EXPECT_EQ(at30, want30);
  // A tap: released before any step.
  HoldTimer tap;
  for (int f = 0; f < 48; ++f) tap.Step(1.0f / 60.0f);
  // Those 48 frames gave no step, so the release itself has to deliver the single change of a tap.
  EXPECT_EQ(tap.Release(), 1);
  // A press of exactly 0.8 s counts once, as its step.
  HoldTimer exact;
  EXPECT_EQ(exact.Step(0.8f), 1);
  EXPECT_EQ(exact.Release(), 0);
  HoldTimer longer;
  // Sixty frames include the step on frame 49, so the release must not add a second change.
  for (int f = 0; f < 60; ++f) longer.Step(1.0f / 60.0f);
  EXPECT_EQ(longer.Release(), 0) << "a longer hold changes nothing on release";
}

TEST(HeroGrowthRules, TheLevelUpButtonRefusesAtTheLimitWarnsAboutWasteOrSends) {
  EXPECT_EQ(Wasted(500, 100, 500).kind, LevelUpDecision::Kind::LimitLevel);
  EXPECT_EQ(Wasted(300, 100, 500).kind, LevelUpDecision::Kind::Send);
  EXPECT_EQ(Wasted(300, 200, 500).kind, LevelUpDecision::Kind::Send);
  // 300 and 201 make 501 against a limit of 500, so one point would be lost; 200 fills the limit
  // exactly and is sent without a warning.
  const auto warn = Wasted(300, 201, 500);
  EXPECT_EQ(warn.kind, LevelUpDecision::Kind::Warn);
  EXPECT_EQ(warn.wasted, 1);
  EXPECT_EQ(Wasted(INT64_MAX, INT64_MAX, 0).wasted, INT64_MAX) << "saturates, no overflow";
}

TEST(HeroGrowthRules, PromotionCostsNameTheFirstShortfall) {
  using C = VORN::eNetCurrencyType;
  struct Case {
    const char* name;
    PromotionRow row;
    int64_t heldA, heldB, money;
    std::string key;
  } cases[] = {
      {"equal counts and equal VIS pass", {6001, 0, 2, 5000, C::NONE}, 2, 0, 5000, ""},
      {"one VIS less", {6001, 0, 2, 5000, C::NONE}, 2, 0, 4999, "ERRMSG_HAVE_NOT_VIS"},
      {"one item less", {6001, 0, 2, 5000, C::NONE}, 1, 0, 99999, "ERRMSG_HAVE_NOT_ITEM"},
      {"items before money", {6001, 0, 2, 5000, C::NONE}, 1, 0, 0, "ERRMSG_HAVE_NOT_ITEM"},
      {"both indexes summed", {6001, 6002, 5, 1, C::VIS}, 3, 2, 1, ""},
      {"the money type is compared", {6001, 0, 1, 300, C::FESO_FREE}, 1, 0, 299, "ERRMSG_HAVE_NOT_FESO_FREE"},
  };
  for (const auto& c : cases) {
    // The row holds two item indexes, one shared count, the price and the currency. Held amounts
    // are added before the comparison, so 3 and 2 satisfy a count of 5. An empty key means the
    // cost is met.
    const auto cost = PromotionRequirement(c.row, c.heldA, c.heldB);
    EXPECT_EQ(CostCheck(cost, c.money), c.key) << c.name;
  }
  // The second index is shown whenever it is set; 0 means there is none and the first is used.
  EXPECT_EQ(PromotionRequirement({6001, 6002, 5, 1, C::NONE}, 0, 0).shownItem, 6002);
  EXPECT_EQ(PromotionRequirement({6001, 0, 5, 1, C::NONE}, 0, 0).shownItem, 6001);
  // A row with currency NONE is paid in VIS, which is why the first cases above report a VIS
  // shortfall.
  EXPECT_EQ(PromotionRequirement({6001, 0, 5, 1, C::NONE}, 0, 0).currency, C::VIS);
  EXPECT_EQ(RequireCountText(2, 2), "<color=#56FF32>2/2</color>");
  EXPECT_EQ(RequireCountText(1, 2), "<color=#FF0000>1/2</color>");
}

TEST(HeroGrowthRules, GradeStatesTierColoursAndNames) {
  // Grades 0 and 7 sit just outside the valid range of 1 to 6 and both fall back to the empty
  // state.
  const std::pair<int32_t, const char*> grades[] = {{1, "Fx_Grade_01_Normal"}, {2, "Fx_Grade_02_Magic"},
                                                    {3, "Fx_Grade_03_Epic"},   {4, "Fx_Grade_04_Hero"},
                                                    {5, "Fx_Grade_05_Legendary"}, {6, "Fx_Grade_06_Mythic"},
                                                    {0, "Empty"},              {7, "Empty"}};
  for (const auto& [grade, name] : grades) EXPECT_EQ(GradeStateName(grade), name) << grade;
  EXPECT_EQ(TierColor(Tier::PAGE), engine::Color(0x69 / 255.0f, 0xAF / 255.0f, 0x50 / 255.0f, 1.0f));
  EXPECT_EQ(TierColor(Tier::GRANDMASTER), engine::Color(1, 0, 0, 1));
  EXPECT_EQ(TierColor(Tier::NOVICE), engine::Color(1, 1, 1, 1));
  EXPECT_EQ(TierColor(Tier::NONE), engine::Color(1, 1, 1, 1));
  EXPECT_EQ(TierName(Tier::PAGE), "PAGE");
  // NextTier simply counts on and does not stop at the top tier, so a caller that needs a real
  // tier has to check for the last one first.
  EXPECT_EQ(NextTier(Tier::GRANDMASTER), static_cast<Tier>(8));
  EXPECT_EQ(TierName(NextTier(Tier::GRANDMASTER)), "8") << "an undefined value prints its number";
}

}  // namespace
