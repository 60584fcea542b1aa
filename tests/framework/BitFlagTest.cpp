/*
 * Checks a set of numbered flags packed into 32-bit words, where flag n lives in word n / 32 at
 * bit n % 32. Two limits work side by side: single-flag calls are held to the highest index the
 * set was made for, while whole-word calls reach every bit of the storage. The tests read the
 * words through GetValue to see the exact bits behind each call.
 */
#include "framework/BitFlag.h"

#include <gtest/gtest.h>

#include <vector>

using Utility::BitFlag;

TEST(BitFlag, SizeRuleGivesWholeWords) {
  struct Case {
    int count;
    int maxIndex;
    size_t words;
  };
  // Counts below 32, negative ones included, are raised to 32. Above that the index limit stays
  // exact while storage rounds up: 33 flags take two words and 65 take three.
  for (const Case& c : std::vector<Case>{{-5, 32, 1}, {0, 32, 1}, {1, 32, 1}, {32, 32, 1}, {33, 33, 2},
                                         {64, 64, 2}, {65, 65, 3}, {100, 100, 4}}) {
    BitFlag set(c.count);
    EXPECT_EQ(set.MaxIndex(), c.maxIndex) << c.count;
    EXPECT_EQ(set.GetValue().size(), c.words) << c.count;
    for (int32_t w : set.GetValue()) EXPECT_EQ(w, 0);
  }
  EXPECT_EQ(BitFlag().MaxIndex(), 32);
}

TEST(BitFlag, FromBoolListSetsLeadingFlags) {
  BitFlag set{true, false, true};
  EXPECT_EQ(set.MaxIndex(), 32);
  // Flags 0 and 2 are set, so the word is 1 + 4 = 5.
  EXPECT_EQ(set.GetValue()[0], 5);
  bool list[40] = {};
  list[0] = list[39] = true;
  BitFlag big(std::span<const bool>(list, 40));
  EXPECT_EQ(big.MaxIndex(), 40);
  EXPECT_TRUE(big.Is(0));
  EXPECT_TRUE(big.Is(39));
  EXPECT_FALSE(big.Is(38));
  // Flag 39 is bit 39 - 32 = 7 of the second word.
  EXPECT_EQ(big.GetValue()[1], 1 << 7);
}

TEST(BitFlag, OnOffAndIsAddressWordAndBit) {
  BitFlag set(64);
  set.On(40);
  EXPECT_EQ(set.GetValue()[0], 0);
  EXPECT_EQ(set.GetValue()[1], 1 << 8);
  EXPECT_TRUE(set.Is(40));
  set.On(63);
  EXPECT_TRUE(set.Is(63));
  // Bit 8 from flag 40 plus the sign bit from flag 63. The cast is needed because the words are
  // signed.
  EXPECT_EQ(set.GetValue()[1], static_cast<int32_t>(0x80000100u));
  set.On(31);
  EXPECT_EQ(set.GetValue()[0], INT32_MIN);
  set.Off(40);
  EXPECT_FALSE(set.Is(40));
  EXPECT_EQ(set.GetValue()[1], INT32_MIN);
  set.SetFlag(5, true);
  EXPECT_TRUE(set.Is(5));
  set.SetFlag(5, false);
  EXPECT_FALSE(set.Is(5));
}

TEST(BitFlag, OutOfRangeIndexesChangeNothing) {
  BitFlag set(33);  // two words; bits 33..63 exist but have no number
  for (int index : {-1, 33, 34, 63, 64, 1000, INT32_MIN, INT32_MAX}) {
    set.On(index);
    EXPECT_FALSE(set.Is(index)) << index;
    EXPECT_FALSE(set.Reverse(index)) << index;
    set.SetFlag(index, true);
  }
  EXPECT_EQ(set.GetValue()[0], 0);
  EXPECT_EQ(set.GetValue()[1], 0);
  set.OnAll();
  set.Off(-1);
  set.Off(33);
  // OnAll filled the whole word, and Off(33) was refused by the index limit, so all 32 bits
  // remain.
  EXPECT_EQ(set.GetValue()[1], -1);
  EXPECT_FALSE(set.Is(33));  // set in the word, yet not addressable
}

TEST(BitFlag, ReverseFlipsAndAnswersNewState) {
  BitFlag set;
  EXPECT_TRUE(set.Reverse(3));
  EXPECT_TRUE(set.Is(3));
  EXPECT_FALSE(set.Reverse(3));
  EXPECT_FALSE(set.Is(3));
}

TEST(BitFlag, WholeWordOperations) {
  BitFlag set(33);
  set.OnAll();
  EXPECT_TRUE(set.IsAll(std::vector<int32_t>{-1, -1}));
  // The number of words has to match as well as their values; a shorter or longer list is never
  // equal.
  EXPECT_FALSE(set.IsAll(std::vector<int32_t>{-1}));
  EXPECT_FALSE(set.IsAll(std::vector<int32_t>{-1, -1, -1}));
  EXPECT_FALSE(set.IsAll(std::vector<int32_t>{-1, 1}));
  set.ResetAll();
  EXPECT_TRUE(set.IsAll(std::vector<int32_t>{0, 0}));

  set.SetValue(std::vector<int32_t>{7, 9});
  set.SetValue(std::vector<int32_t>{3});  // shorter: word 1 kept
  EXPECT_EQ(set.GetValue(), (std::vector<int32_t>{3, 9}));
  set.SetValue(std::vector<int32_t>{1, 2, 3, 4});  // longer: extras ignored
  EXPECT_EQ(set.GetValue(), (std::vector<int32_t>{1, 2}));
  set.SetValue({});
  EXPECT_EQ(set.GetValue(), (std::vector<int32_t>{1, 2}));

  // GetValue is the live word array.
  set.GetValue()[0] = 0;
  EXPECT_FALSE(set.Is(0));
}

// Words are written lowest first, each without leading zeros and with nothing between them: {6, 3,
// 0} gives "110", "11" and "0". The text cannot be read back, since {5} and {1, 0, 1} would both
// give "101".
TEST(BitFlag, ToStringWritesEachWordInBaseTwo) {
  struct Case {
    std::vector<int32_t> words;
    const char* text;
  };
  for (const Case& c : std::vector<Case>{
           {{5}, "101"},
           {{0}, "0"},
           {{1}, "1"},
           {{0, 1}, "01"},
           {{-1}, "11111111111111111111111111111111"},
           {{INT32_MIN}, "10000000000000000000000000000000"},
           {{-2, 0}, "111111111111111111111111111111100"},
           {{INT32_MAX}, "1111111111111111111111111111111"},
           {{6, 3, 0}, "110110"},
       }) {
    // Sized to hold all the words of the case, because SetValue ignores those beyond the storage.
    BitFlag set(static_cast<int>(c.words.size()) * 32);
    set.SetValue(c.words);
    EXPECT_EQ(set.ToString(), c.text);
  }
  BitFlag one;
  one.On(0);
  one.On(2);
  EXPECT_EQ(one.ToString(), "101");
  BitFlag two(64);
  two.On(32);
  EXPECT_EQ(two.ToString(), "01");
}
