// Names, typed text, the censor and the initial-consonant search.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TableRows.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/InputField.h"
#include "runtime/Exceptions.h"
#include "runtime/Text.h"
#include "shell/BadWordFilter.h"
#include "shell/Utils.h"
#include "tables/TableManager.h"
#include "tables/gen/cBadWordMessageTable.h"
#include "tables/gen/cSystemValueTable.h"
#include "tests/support/Fixtures.h"

namespace {

using VORN::Utils;
using TM = VORN::TableManager;

// Passes the word list straight in, so these cases need no table; GetCensoredMessage, tested
// further down, is the route that goes through one.
std::string Censor(std::string_view input, std::vector<std::string> words) {
  return Utils::BadWordMsgFilter(input, words);
}

// Each row gives the words in list order, because that order settles ties at one place. In the
// first row the match runs from A to C in "A b C", three letters and two blanks, so five asterisks
// replace it.
TEST(BadWordFilter, CensorsSpansOfTheTypedText) {
  struct Case {
    const char* why;
    std::vector<std::string> words;
    std::string input, expected;
  };
  const std::vector<Case> cases = {
      {"blanks between the letters count, case is kept elsewhere", {"abc"}, "xx A b C yy", "xx ***** yy"},
      {"blanks around a match stay", {"bad"}, "x  bad  y", "x  ***  y"},
      {"a text without a word is kept as typed", {"xyz"}, "A banana", "A banana"},
      {"only the span is censored", {"nan"}, "A banana", "A ba***a"},
      {"words are plain text, not patterns", {"a.c", "(", "[x"}, "abc a.c f(x) [x", "abc *** f*x) **"},
      {"an empty word does not hide the later ones", {"", "  ", "bad"}, "so bad", "so ***"},
      {"the first match wins and the search goes on after it", {"abc", "cde"}, "abcde!", "***de!"},
      {"at one place the first listed word wins, not the longest", {"ab", "abc"}, "abcd", "**cd"},
      {"a longer word listed first wins there", {"abc", "ab"}, "abcd", "***d"},
      {"the leftmost place wins over a word listed earlier", {"bc", "ab"}, "abc", "**c"},
      {"pattern characters in words are letters", {"a|b", ".*", "\\d", "x{2}", "(?i)", "$^"},
       "a|b ab .* xx \\d x{2} (?i) $^", "*** ab ** xx ** **** **** **"},
      {"a word inside a longer one", {"ab", "xaby"}, "xaby ab", "**** **"},
      {"a word's own blank needs a blank, with more white space around it",
       {"bad word"}, "badword bad word bad \t word", "badword ******** **********"},
      {"a word's blank is that very character", {"a b"}, "a\tb a\t b", "a\tb ****"},
      {"a blank-free word still spans the blanks", {"ab", "a b"}, "a b ab", "*** **"},
      {"a word of blanks alone", {"  "}, "a b  c", "a b**c"},
      {"a word that starts with its blank", {" x"}, "ax  x", "ax***"},
      {"upper-case words match lower-case text", {"BaD"}, "bad", "***"},
      {"one asterisk per UTF-16 unit", {"\xF0\x9F\x98\x80"}, "a\xF0\x9F\x98\x80z", "a**z"},
      {"Hangul across a line feed", {"\xEB\x82\x98\xEC\x81\x9C"}, "\xEB\x82\x98\n\xEC\x81\x9C!", "***!"},
      {"invalid bytes are replaced", {"x"}, "a\xFFx", "a\xEF\xBF\xBD*"},
  };
  // The reason string is the failure message, since the loop gives all rows the same source line.
  for (const Case& c : cases) EXPECT_EQ(Censor(c.input, c.words), c.expected) << c.why;
  // Absent input gives an empty text, just as empty input does.
  EXPECT_EQ(Utils::BadWordMsgFilter(std::nullopt, std::vector<std::string>{"a"}), "");
  EXPECT_EQ(Censor("", {"a"}), "");
  EXPECT_EQ(Censor("nothing listed", {}), "nothing listed");
}

TEST(BadWordFilter, FiveThousandWordsAgainstANaiveScan) {
  // The ordered alternation, blanks skipped, against a direct search.
  std::vector<std::string> words;
  // A fixed seed gives the same words and texts on each run, so a failing text can be reproduced.
  uint32_t seed = 12345;
  // The comma expression first advances the state, then returns 15 of its upper bits (0 to 32767).
  // The low bits of such a generator repeat after short cycles and would make poor letters.
  // Unsigned overflow simply wraps here.
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
  for (int i = 0; i < 5000; ++i) {
    std::string w;
    // The length, 3 to 6, is drawn once in the loop's initialiser. Letters run from a to t only;
    // about a quarter of the words have three letters, against 8000 possible triples, so random
    // texts hit often.
    for (int n = 3 + static_cast<int>(next() % 4); n-- > 0;) w += static_cast<char>('a' + next() % 20);
    words.push_back(w);
  }
  // One filter serves all 200 rounds, so anything a call left behind would show in a later text.
  const VORN::BadWordFilter filter(words);
  std::vector<std::vector<std::string>> byFirst(256);  // in list order
  // Sorting words by first letter spares the reference scan hopeless comparisons. push_back keeps
  // the list order within a letter, and that order decides which word wins.
  for (const std::string& w : words) byFirst[static_cast<unsigned char>(w[0])].push_back(w);
  for (int round = 0; round < 200; ++round) {
    std::string text;
    for (int n = 0; n < 100; ++n) text += next() % 5 == 0 ? ' ' : static_cast<char>('a' + next() % 20);
    std::string letters;
    // Maps a letter's place back to the typed text: "a bc" gives letters "abc" and at {0, 2, 3}.
    std::vector<size_t> at;
    for (size_t i = 0; i < text.size(); ++i)
      if (text[i] != ' ') letters += text[i], at.push_back(i);
    // The alternation as a regular expression engine runs it: at each place
    // from the left, the first listed word that matches there.
    std::string expected = text;
    // The loop header has no step: p moves by one after a miss and by the whole word after a hit,
    // so matches never overlap.
    for (size_t p = 0; p < letters.size();) {
      size_t length = 0;
      for (const std::string& w : byFirst[static_cast<unsigned char>(letters[p])])
        if (letters.compare(p, w.size(), w) == 0) {
          // Words have at least three letters, so a length of 0 is free to mean that nothing
          // matched.
          length = w.size();
          break;
        }
      if (length == 0) {
        ++p;
        continue;
      }
      // Covers everything from the word's first letter to its last, blanks between them included
      // and blanks around them kept. For "a bc" and the word "abc" this is index 0 to 3, four
      // asterisks.
      for (size_t j = at[p]; j <= at[p + length - 1]; ++j) expected[j] = '*';
      p += length;
    }
    ASSERT_EQ(filter.Censor(text), expected) << text;
  }
}

TEST(BadWordFilter, TheTableListIsUsedAndANewListIsPickedUp) {
  TM::ResetForTests();
  shelltest::Rows(TM::badWordMessageTable(), R"([{"BAD_WORD_MESSAGE_INDEX":1,"BAD_WORD_MESSAGE_KR":"ugly"}])");
  TM::badWordMessageTable()->InitBadWords();
  EXPECT_EQ(Utils::GetCensoredMessage("so U g l y"), "so *******");
  // Rows clears the table before it parses, so "so" replaces "ugly" instead of joining it.
  shelltest::Rows(TM::badWordMessageTable(), R"([{"BAD_WORD_MESSAGE_INDEX":1,"BAD_WORD_MESSAGE_KR":"so"}])");
  TM::badWordMessageTable()->InitBadWords();
  // "ugly" staying readable shows that the former list is gone; the new word alone would not prove
  // it.
  EXPECT_EQ(Utils::GetCensoredMessage("so ugly"), "** ugly");
  EXPECT_EQ(Utils::GetCensoredMessage(""), "");
  TM::ResetForTests();
}

// The two limits differ, so the number a test gets back tells which of the rows was used.
class NameRules : public ::testing::Test {
 protected:
  void SetUp() override {
    // The tables are reached through static accessors and outlive a test, hence the reset both
    // here and in TearDown.
    TM::ResetForTests();
    shelltest::Rows(TM::systemValueTable(), R"([{"SYSTEMVALUEKEY":"NICKNAME_MAX_LENGTH_ASCII","VALUE":12},
      {"SYSTEMVALUEKEY":"NICKNAME_MAX_LENGTH_NOT_ASCII","VALUE":6}])");
  }
  void TearDown() override { TM::ResetForTests(); }
};

TEST_F(NameRules, OneNonAsciiCharacterSwitchesTheWholeNameToTheOtherLimit) {
  EXPECT_EQ(Utils::GetMaxNameLength(""), 12);
  EXPECT_EQ(Utils::GetMaxNameLength("Arthur"), 12);
  // Six ASCII letters and a single Hangul syllable: the one syllable is enough to bring the limit
  // from 12 down to 6.
  EXPECT_EQ(Utils::GetMaxNameLength("Arthur\xEA\xB0\x80"), 6);

  engine::Engine::Reset();
  auto* field = engine::GameObject::Create("field")->AddComponent<engine::InputField>();
  Utils::TrimNameInputFieldString("Arthur", *field);
  EXPECT_EQ(field->characterLimit(), 12);
  // Seven UTF-16 units against a limit of 6: cut to the first six.
  const std::string mixed = "Arthu\xEA\xB0\x80\xEA\xB0\x81";
  Utils::TrimNameInputFieldString(mixed, *field);
  EXPECT_EQ(field->characterLimit(), 6);
  // The limit counts UTF-16 units, not bytes: the kept text is six units long but eight bytes in
  // UTF-8.
  EXPECT_EQ(field->text(), "Arthu\xEA\xB0\x80");

  // field belongs to the scene made before this reset, so it must not be used below.
  engine::Engine::Reset();
  TM::ResetForTests();
  EXPECT_EQ(Utils::GetMaxNameLength("Arthur"), 0) << "a missing value counts as 0";
}

TEST(TextRules, SpecialCharacters) {
  // The first and last entries are single Hangul letters, a consonant and a vowel. They count as
  // special, while the complete syllables in the next list do not.
  for (const char* s : {"\xE3\x84\xB1", "hi!", "a\nb", "a\rb", "x.y", "50%", "a\\b", "\xE3\x85\xA3"})
    EXPECT_TRUE(Utils::IsIncludeSpecialCharacter(s)) << s;
  for (const char* s : {"\xEA\xB0\x80\xEB\x82\x98 \xEB\x8B\xA4", "Abc 123", "a,b:c;d\"e'f<g>", ""})
    EXPECT_FALSE(Utils::IsIncludeSpecialCharacter(s)) << s;
}

TEST(TextRules, EmojiFilterAndLengthCut) {
  const std::string smile = "\xF0\x9F\x98\x80";      // U+1F600 (D83D DE00)
  const std::string tree = "\xF0\x9F\x8C\xB2";       // U+1F332 (D83C DF32)
  const std::string other = "\xF0\x9F\xA4\x94";      // U+1F914 (D83E DD14): not in the two ranges
  const std::string replacement = "\xEF\xBF\xBD";
  // A limit of 100 keeps the length cut out of play, so only the filter acts. It also drops U+FFFD
  // itself.
  EXPECT_EQ(Utils::CheckLimitStringAndEmoji(100, "a" + smile + "b" + tree + other + replacement, true), "ab" + other);
  EXPECT_EQ(Utils::CheckLimitStringAndEmoji(100, "a" + smile, false), "a" + smile);
  // Four units would end inside the pair: the cut falls before it, never
  // leaving a lone half (U+FFFD in UTF-8).
  EXPECT_EQ(Utils::CheckLimitStringAndEmoji(4, "abc" + smile, false), "abc");
  EXPECT_EQ(Utils::CheckLimitStringAndEmoji(4, "abc" + smile, true), "abc");
  // Three letters and a pair make exactly five units, so the pair stays whole and only the d falls
  // away.
  EXPECT_EQ(Utils::CheckLimitStringAndEmoji(5, "abc" + smile + "d", false), "abc" + smile);
  EXPECT_EQ(Utils::CheckLimitStringAndEmoji(1, smile, false), "");
  EXPECT_EQ(Utils::CheckLimitStringAndEmoji(2, "abc", true), "ab");
  EXPECT_EQ(Utils::CheckLimitString(2, "abc", true), "abc");
  // Returns the text, not a number: the matches "1" and "22" are taken out, leaving "abc".
  EXPECT_EQ(Utils::GetStringLength(10, "a1b22c", "[0-9]+", true), "abc");
  EXPECT_THROW(Utils::GetStringLength(10, "abc", "([", true), runtime::ArgumentException);
}

TEST(TextRules, TrimAtTheLimitCountthOccurrence) {
  // The cut falls at the second line feed, which goes too: two lines remain.
  EXPECT_EQ(Utils::TrimStringUntilExceedingCount("a\nb\nc", u'\n', 2), "a\nb");
  EXPECT_EQ(Utils::TrimStringUntilExceedingCount("a\nb\nc", u'\n', 5), "a\nb\nc");
  EXPECT_EQ(Utils::TrimStringUntilExceedingCount("abc", u'\n', 1), "abc");
  EXPECT_EQ(Utils::TrimStringUntilExceedingCount("\nabc", u'\n', 1), "");
  // A missing line limit (0) keeps the first line only.
  EXPECT_EQ(Utils::TrimStringUntilExceedingCount("a\nb\nc", u'\n', 0), "a");
}

TEST(Initials, EverySyllableAgainstUnicodeDecomposition) {
  const std::vector<std::string> lines = vorn::test::FixtureLines("shell/hangul-initials.txt");
  // 19 initials times 21 vowels times 28 endings, the empty one included, make the 11172
  // precomposed syllables.
  ASSERT_EQ(lines.size(), 11172u);
  for (const std::string& line : lines) {
    // A line holds two four-digit hexadecimal code units with one separator between them, hence
    // the offsets 0 and 5.
    const auto syllable = static_cast<char16_t>(std::stoul(line.substr(0, 4), nullptr, 16));
    const auto letter = static_cast<char16_t>(std::stoul(line.substr(5, 4), nullptr, 16));
    ASSERT_EQ(Utils::GetInitialSound(syllable), letter) << line;
  }
  for (const char16_t letter : Utils::InitialSounds) EXPECT_EQ(Utils::GetInitialSound(letter), letter);
  EXPECT_EQ(Utils::GetInitialSound(u'\u314F'), std::nullopt) << "a vowel letter";
  EXPECT_EQ(Utils::GetInitialSound(u'a'), std::nullopt);
}

TEST(Initials, FindTextsWhoseInitialsBeginWithTheInput) {
  const std::u16string input = u"\u3131\u3134";  // ㄱ ㄴ
  // 다가나, 가나다, 가나, 고니, 다가 and an empty text
  const std::vector<std::string> texts = {"\xEB\x8B\xA4\xEA\xB0\x80\xEB\x82\x98", "\xEA\xB0\x80\xEB\x82\x98\xEB\x8B\xA4",
                                          "\xEA\xB0\x80\xEB\x82\x98", "\xEA\xB3\xA0\xEB\x8B\x88",
                                          "\xEB\x8B\xA4\xEA\xB0\x80", ""};
  // Matches keep the order of the input list. texts[3] fits because vowels do not count; texts[0]
  // holds the two initials, but only after another one.
  const std::vector<std::string> expected = {texts[1], texts[2], texts[3]};
  EXPECT_EQ(Utils::FindTextByInitials(input, texts), expected);
  // Characters without an initial are skipped: "가 x나" has ㄱ ㄴ.
  EXPECT_EQ(Utils::FindTextByInitials(input, std::vector<std::string>{"\xEA\xB0\x80 x\xEB\x82\x98"}).size(), 1u);
}

}  // namespace
