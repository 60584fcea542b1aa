// The pet screens' decisions in tables: grade effects, the guild-deck blind,
// the filter popup's bits, the list's order and first row, and the
// synthesis tab's slot filling, auto registration, request and odds.
#include <gtest/gtest.h>

#include "ui/screens/pet/PetRules.h"

namespace screentest {
namespace {

using namespace VORN;

// Grades 1 to 6 have their own state; 0 and 7, the values just outside, give Empty.
TEST(screens_pet_rules, GradeEffectStates) {
  const std::pair<int32_t, const char*> cases[] = {
      {1, "Fx_Grade_01_Normal"}, {2, "Fx_Grade_02_Magic"},     {3, "Fx_Grade_03_Epic"}, {4, "Fx_Grade_04_Hero"},
      {5, "Fx_Grade_05_Legendary"}, {6, "Fx_Grade_06_Mythic"}, {0, "Empty"},            {7, "Empty"},
  };
  for (const auto& [grade, state] : cases) EXPECT_EQ(PetGradeEffectState(grade), state) << grade;
}

TEST(screens_pet_rules, GuildDeckBlindsPetsOfTheOtherDecks) {
  // Each entry pairs a deck with its pet. Pet 5 stands under 110, so it is blinded for deck 111,
  // while pet 6 stands under 111 itself.
  const PetDeckEntry decks[] = {{110, 5}, {111, 6}, {112, 7}};
  EXPECT_TRUE(IsPetInOtherGuildDeck(111, 5, decks));
  EXPECT_TRUE(IsPetInOtherGuildDeck(111, 7, decks));
  EXPECT_FALSE(IsPetInOtherGuildDeck(111, 6, decks));  // its own deck
  EXPECT_FALSE(IsPetInOtherGuildDeck(1, 5, decks));    // not a guild-battle list
}

TEST(screens_pet_rules, FilterPopupBits) {
  // Grade n uses bit n, so grades 1 and 2 make 2 + 4 = 6.
  constexpr int32_t kHave = 1, kNormalMagic = (1 << 1) | (1 << 2);
  PetFilterEdit edit;
  edit.Open(kHave, kNormalMagic, false, false, 2, 6);
  EXPECT_EQ(edit.haveState, 1);
  EXPECT_EQ(edit.grade, 6);

  // Switching off a have toggle whose bit is clear changes nothing.
  edit.HaveToggle(1, false);
  EXPECT_EQ(edit.haveState, 1);
  // Toggle 1 works on bit 1: switching it on turns 1 into 1 + 2 = 3. Flipping the bit instead of
  // clearing it would have given 3 already at the switch-off above.
  edit.HaveToggle(1, true);
  EXPECT_EQ(edit.haveState, 3);

  PetFilterEdit onlyHave;
  onlyHave.Open(kHave, kNormalMagic, true, true, 2, 6);
  // Reset leaves the have state at the value given to Open here, but widens the grade mask from 6
  // to everything.
  onlyHave.Reset();
  EXPECT_EQ(onlyHave.haveState, kHave);
  EXPECT_EQ(onlyHave.grade, kPetFilterEverything);

  EXPECT_EQ(PetGradeFilterBit(3), 8);
  // Grades outside 1 to 6 give no bit at all, not 1 for grade 0 or 128 for grade 7.
  EXPECT_EQ(PetGradeFilterBit(0), 0);
  EXPECT_EQ(PetGradeFilterBit(7), 0);
}

TEST(screens_pet_rules, ListOrderAndFirstRow) {
  // Rows flagged true come first, then the third number ascending, then the pet index: 2 and 3 tie
  // at 1 and go by index, and 9 is last despite its 1.
  std::vector<PetListKey> keys = {{9, false, 1}, {4, true, 3}, {3, true, 1}, {8, true, 2}, {2, true, 1}};
  SortPetKeys(keys);
  std::vector<int64_t> order;
  for (const auto& k : keys) order.push_back(k.petIdx);
  EXPECT_EQ(order, (std::vector<int64_t>{2, 3, 8, 4, 9}));

  // Position 3 is kept and -1 starts at row 0. Position 27 of 30 is pulled back, to 23 with nine
  // cells and to 21 with one.
  struct Case {
    int32_t cells, pos, viewable, expected;
  } cases[] = {{9, 27, 30, 23}, {9, 3, 30, 3}, {9, -1, 30, 0}, {1, 27, 30, 21}};
  for (const auto& c : cases) EXPECT_EQ(PetListStartRow(c.cells, c.pos, c.viewable), c.expected) << c.pos;
}

TEST(screens_pet_rules, TapsFillTheSlotsInTurnUntilFull) {
  // Four slots of three hold 12 pets, so the loop allows a 13th tap just to reach the full check
  // at index 12.
  constexpr int32_t kSlots = 4, kLimit = 3;
  std::vector<int32_t> counts(kSlots, 0);
  std::vector<int32_t> order;
  int32_t total = 0;
  for (int tap = 0; tap < 13; ++tap) {
    if (PetMixSlotsFull(total, kSlots, kLimit)) {
      EXPECT_EQ(tap, 12);
      break;
    }
    // The slot is chosen from the counts alone, so they must be raised after each tap or the same
    // slot would come up again.
    const int32_t slot = PetMixTargetSlot(counts);
    order.push_back(slot);
    ++counts[static_cast<size_t>(slot)];
    ++total;
  }
  EXPECT_EQ(counts, (std::vector<int32_t>{3, 3, 3, 3}));
  EXPECT_EQ(order, (std::vector<int32_t>{0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3}));
  // Four pets make one set and a fifth begins the second.
  EXPECT_EQ(PetMixSet(4), 1);
  EXPECT_EQ(PetMixSet(5), 2);
}

TEST(screens_pet_rules, AutoRegistrationTakesTheLowestGradeThatFillsEverySlot) {
  const auto fourSlots = [](int32_t) { return 4; };
  // 3 spare NORMAL copies over two pets, 9 spare MAGIC copies: NORMAL
  // cannot fill four slots, MAGIC gives 2 per slot.
  const PetMixRow rows[] = {{11, 1, 3}, {12, 1, 2}, {21, 2, 6}, {22, 2, 5}, {31, 3, 9}};
  const auto reg = PetAutoRegister(rows, fourSlots, 2, 4);
  EXPECT_EQ(reg.grade, 2);
  ASSERT_EQ(reg.slots.size(), 4u);
  for (const auto& slot : reg.slots) EXPECT_EQ(slot.size(), 2u);
  // Slots are filled one after another, not dealt in turn: 21 21, 21 21, 21 22, 22 22, and the
  // ninth spare is left over.
  EXPECT_EQ(reg.slots[0], (std::vector<int64_t>{21, 21}));
  EXPECT_EQ(reg.slots[2], (std::vector<int64_t>{21, 22}));
  EXPECT_EQ(reg.slots[3], (std::vector<int64_t>{22, 22}));

  // Not one copy per slot: refused.
  const PetMixRow few[] = {{11, 1, 3}, {12, 1, 1}};
  EXPECT_EQ(PetAutoRegister(few, fourSlots, 2, 4).grade, 0);

  // Copies beyond whole passes over the slots are dropped.
  const PetMixRow odd[] = {{11, 1, 7}};
  const auto partial = PetAutoRegister(odd, fourSlots, 2, 4);
  EXPECT_EQ(partial.grade, 1);
  EXPECT_EQ(partial.slots[0].size(), 1u);
}

TEST(screens_pet_rules, SynthesisRequestCountsByPetFirstSeenFirst) {
  // Pet 5 lies in the slots three times but is requested only twice with the limit of 2; the order
  // is that of first appearance, 5, 7, 9.
  const std::vector<std::vector<int64_t>> slots = {{5, 7, 5}, {7, 5}, {9, 9}};
  const auto req = PetMixRequest(slots, 2);
  EXPECT_EQ(req, (std::vector<std::pair<int64_t, int32_t>>{{5, 2}, {7, 2}, {9, 2}}));
}

TEST(screens_pet_rules, SynthesisOdds) {
  const PetMixOutput outputs[] = {{400000, 3}, {300000, 3}, {300000, 4}};
  // Outputs of the asked grade add up to 400000 + 300000; the one of grade 4 goes to the other
  // sum.
  const auto odds = SumPetMixOdds(outputs, 3);
  EXPECT_EQ(odds.same, 700000);
  EXPECT_EQ(odds.up, 300000);
  // The odds line names the grade and the next one; a grade with no next
  // (or none at all) has no line.
  const struct {
    int32_t grade;
    const char* same;
    const char* up;
  } lines[] = {{0, nullptr, nullptr},
               {1, "UI_PET_SYNTHETIC_CONFIRMATION_NORMAL_RATE", "UI_PET_SYNTHETIC_CONFIRMATION_MAGIC_RATE"},
               {3, "UI_PET_SYNTHETIC_CONFIRMATION_RARE_RATE", "UI_PET_SYNTHETIC_CONFIRMATION_EPIC_RATE"},
               {5, "UI_PET_SYNTHETIC_CONFIRMATION_LEGENDARY_RATE", "UI_PET_SYNTHETIC_CONFIRMATION_MYTHIC_RATE"},
               {6, nullptr, nullptr}};
  for (const auto& l : lines) {
    SCOPED_TRACE(l.grade);
    const auto keys = PetMixOddsKeys(l.grade);
    // A null text in the table means that no keys may come back, as for grade 6, which has no next
    // grade.
    ASSERT_EQ(keys.has_value(), l.same != nullptr);
    if (!keys) continue;
    EXPECT_EQ(keys->first, l.same);
    EXPECT_EQ(keys->second, l.up);
  }
  // Rates are parts per million, so 700000 reads 70% without trailing zeros, and 3 still reads
  // 0.0003% and not 0%. The blank before the line break is part of the text.
  EXPECT_EQ(PetMixOddsText("0000FF", "Rare", odds.same, "FF00FF", "Epic", odds.up),
            "<color=#0000FF>Rare : 70%</color> \n<color=#FF00FF>Epic : 30%</color>");
  EXPECT_EQ(PetMixOddsText("a", "A", 333333, "b", "B", 3),
            "<color=#a>A : 33.3333%</color> \n<color=#b>B : 0.0003%</color>");
}

TEST(screens_pet_rules, CountdownTextsAndTheFastHatchPrice) {
  struct Hms {
    double seconds;
    const char* text;
  };
  // 7509 is 2 x 3600 + 5 x 60 + 9, written without padding. Hours start over after a day,
  // fractions are cut off and negative times read as zero.
  for (const Hms& c : {Hms{7509, "2:5:9"}, Hms{25 * 3600, "1:0:0"}, Hms{59.9, "0:0:59"}, Hms{0.4, "0:0:0"},
                       Hms{-3, "0:0:0"}})
    EXPECT_EQ(PetHmsText(c.seconds), c.text) << c.seconds;
  struct Price {
    double remain;
    int64_t stepMs;
    int32_t stepPrice;
    int64_t price;
  };
  // Every started step is paid: 90 s in steps of 60 s are two steps, so 20. A step of 999 ms
  // counts as a whole second, giving 90 steps and 900; true 0.999 s steps would start a 91st.
  for (const Price& c : {Price{90, 60000, 10, 20}, Price{60, 60000, 10, 10}, Price{0.5, 60000, 10, 10},
                         Price{0, 60000, 10, 0}, Price{90, 999, 10, 900}})
    EXPECT_EQ(PetFastHatchPrice(c.remain, c.stepMs, c.stepPrice), c.price) << c.remain << " " << c.stepMs;

  struct Left {
    double seconds;
    std::string_view key;
    int64_t value;
  };
  // Only the largest whole unit is shown and the rest is dropped: 27 hours read as 1 day, 7205
  // seconds as 2 hours.
  for (const Left& c : {Left{27 * 3600, "UI_PET_CONFIRMATION_TIME_DAY", 1}, Left{59, "{0}", 59},
                        Left{61, "UI_PET_CONFIRMATION_TIME_MINUTE", 1}, Left{2 * 3600 + 5, "UI_PET_CONFIRMATION_TIME_HOUR", 2}}) {
    const auto text = PetFixationTimeText(c.seconds);
    EXPECT_EQ(text.key, c.key) << c.seconds;
    EXPECT_EQ(text.value, c.value) << c.seconds;
  }
}

TEST(screens_pet_rules, TheDailyCounterResetsTomorrowAtTheResetTimeEvenWhenTodaysIsAhead) {
  // 2026-03-10 02:00:00 UTC; the reset time of day 05:00 is still ahead today.
  const int64_t now = 1773108000;
  // Taking off two hours gives today's midnight; a day and five hours more give 05:00 tomorrow,
  // not the 05:00 three hours ahead.
  EXPECT_EQ(PetNextDailyReset(now, "05:00:00"), 1773108000 - 2 * 3600 + 86400 + 5 * 3600);
  EXPECT_EQ(PetNextDailyReset(now, "bad"), 1773108000 - 2 * 3600 + 86400) << "midnight when the time does not read";
}

}  // namespace
}  // namespace screentest
