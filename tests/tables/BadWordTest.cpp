// The bad-word tables: word lists in table order, the name test against the
// original runtime's answers, and what a broken or empty list does.
#include <gtest/gtest.h>

#include <re2/re2.h>

#include <cctype>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "tests/support/Fixtures.h"
#include "tables/gen/cBadWordMessageTable.h"
#include "tables/gen/cBadWordNameTable.h"

using namespace VORN;

namespace {

std::string Utf8(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

// The escapes of the vector file: \t, \n, \\, \uXXXX, \UXXXXXXXX.
std::string Unescape(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\' || i + 1 >= s.size()) {
      out += s[i];
      continue;
    }
    const char d = s[++i];
    if (d == 't') out += '\t';
    else if (d == 'n') out += '\n';
    else if (d == '\\') out += '\\';
    else if (d == 'u' || d == 'U') {
      const size_t n = d == 'u' ? 4 : 8;
      out += Utf8(static_cast<char32_t>(std::stoul(s.substr(i + 1, n), nullptr, 16)));
      i += n;
    } else {
      out += '\\';
      out += d;
    }
  }
  return out;
}

std::vector<std::string> Split(const std::string& line, char sep) {
  std::vector<std::string> out(1);
  for (char c : line) {
    if (c == sep) out.emplace_back();
    else out.back() += c;
  }
  return out;
}

// A name table holding the words as rows 1, 2, ...
std::unique_ptr<cBadWordNameTable> NameTable(const std::vector<std::string>& words) {
  auto table = std::make_unique<cBadWordNameTable>("BadWordNameTable", true);
  table->New();
  int64_t index = 0;
  for (const auto& w : words) {
    auto r = std::make_shared<cBadWordNameTable::Record>();
    r->BAD_WORD_INDEX = ++index;
    r->BAD_WORD_KR = w;
    table->AddRecord(r);
  }
  return table;
}

bool HasPatternCharacter(const std::vector<std::string>& words) {
  for (const auto& w : words)
    if (w.find_first_of(R"(.^$|\+*?()[]{})") != std::string::npos) return true;
  return false;
}

// ASCII only, letter case ignored: the name holds a word as written, any run
// of white space allowed between its characters. A blank of the word is one
// of its characters, so it needs a blank of the name.
bool ContainsAsWritten(const std::string& name, const std::vector<std::string>& words) {
  const auto norm = [](const std::string& text) {
    std::string out;
    for (char c : text) {
      const auto u = static_cast<unsigned char>(c);
      out += std::isspace(u) ? ' ' : static_cast<char>(std::tolower(u));
    }
    return out;
  };
  const std::string text = norm(name);
  const auto at = [&text](const std::string& word, size_t i, size_t j, const auto& self) -> bool {
    if (j == word.size()) return true;
    if (i >= text.size() || text[i] != word[j]) return false;
    for (size_t k = i + 1;; ++k) {
      if (self(word, k, j + 1, self)) return true;
      if (j + 1 == word.size() || k >= text.size() || text[k] != ' ') return false;
    }
  };
  for (const auto& w : words) {
    const std::string word = norm(w);
    if (word.empty()) continue;
    for (size_t i = 0; i < text.size(); ++i)
      if (at(word, i, 0, at)) return true;
  }
  return false;
}

TEST(BadWordName, AnswersAsTheOriginalRuntime) {
  const auto lines = vorn::test::FixtureLines("reference/badwords/vectors.txt");
  ASSERT_GT(lines.size(), 40u);
  for (const auto& line : lines) {
    const size_t arrow = line.rfind("\t=> ");
    ASSERT_NE(arrow, std::string::npos) << line;
    const std::string answer = line.substr(arrow + 4);
    auto fields = Split(line.substr(0, arrow), '\t');
    const std::string name = Unescape(fields[0]);
    std::vector<std::string> words;
    for (size_t i = 1; i < fields.size(); ++i) words.push_back(Unescape(fields[i]));
    auto table = NameTable(words);
    bool want = answer == "true";
    // A word holding pattern characters is plain text here, where the
    // original read it as a pattern (or threw): it matches as written.
    if (HasPatternCharacter(words)) want = ContainsAsWritten(name, words);
    EXPECT_EQ(table->DetectBadWordFromName(name), want) << line;
  }
}

TEST(BadWordName, EdgeCasesOfNamesAndLists) {
  struct Case {
    const char* what;
    std::vector<std::string> words;
    Arvelin::NullableString name;
    bool bad;
  };
  const Case cases[] = {
      {"a null name is bad", {"abc"}, std::nullopt, true},
      {"an empty name is bad", {"abc"}, "", true},
      {"an empty name is bad without words", {}, "", true},
      {"no words: nothing is bad", {}, "anything", false},
      {"an empty word matches nothing", {"", "zz"}, "anything", false},
      {"the words around an empty one still count", {"", "zz"}, "a zz", true},
      {"an unbalanced bracket is taken as written", {"a(c", "x"}, "a(c", true},
      {"and does not spoil the other words", {"a(c", "x"}, "box", true},
      {"a quantifier on a quantifier is taken as written", {"a+b"}, "aab", false},
      {"a trailing backslash is taken as written", {"q\\"}, "q \\", true},
      {"white space inside the literal form", {"a)b"}, "A )\tB", true},
      {"bytes that are not UTF-8 read as replacements", {"\xFF"}, "x\xFEx", true},
  };
  for (const auto& c : cases) {
    auto table = NameTable(c.words);
    EXPECT_EQ(table->DetectBadWordFromName(c.name), c.bad) << c.what;
  }
}

TEST(BadWordName, AWordThatIsNoPatternIsLoggedNotThrown) {
  engine::LogCapture log;
  auto table = NameTable({"ok", "bad[", "(also"});
  EXPECT_NO_THROW(table->InitBadWords());
  EXPECT_EQ(log.Count(engine::LogType::Warning, "bad word"), 0u) << "every word is plain text";
  EXPECT_TRUE(table->DetectBadWordFromName("a bad[ name"));
}

// A word's characters stand for themselves, its pattern characters and its
// blanks too: each word matches its own text and nothing a pattern would.
TEST(BadWordName, AWordsCharactersMatchThemselves) {
  struct Case {
    const char* word;
    const char* name;
    bool bad;
  };
  const Case cases[] = {
      {"a.c", "abc", false},       {"a.c", "xa.cx", true},      {"a.c", "A . C", true},
      {"a[bx]c", "abc", false},    {"a[bx]c", "a[bx]c", true},  {"^ab$", "xabx", false},
      {"^ab$", "^ab$", true},      {"a|b", "b", false},         {"a|b", "a|b", true},
      {"ab?c", "ac", false},       {"ab?c", "ab?c", true},      {"a*", "aaa", false},
      {"a\\d", "a1", false},       {"a\\d", "a\\d", true},      {"x+", "xx", false},
      {"(a)", "a", false},         {"(a)", "(A)", true},        {"{2}", "{ 2 }", true},
      {"a b", "ab", false},        {"a b", "a  b", true},       {"a b", "a\tb", true},
      {"a (b", "a(b", false},      {"a (b", "a ( b", true},
  };
  for (const auto& c : cases) {
    auto table = NameTable({c.word});
    EXPECT_EQ(table->DetectBadWordFromName(c.name), c.bad) << c.word << " in " << c.name;
  }
}

TEST(BadWordName, ListFollowsTheFirstRowOfAKeyAndIsRebuiltOnDemand) {
  cBadWordNameTable table("BadWordNameTable", true);
  table.New();
  auto add = [&](int64_t index, std::string word) {
    auto r = std::make_shared<cBadWordNameTable::Record>();
    r->BAD_WORD_INDEX = index;
    r->BAD_WORD_KR = std::move(word);
    table.AddRecord(r);
  };
  add(2, "two");
  add(1, "one");
  add(2, "later");
  EXPECT_EQ(table.badWordList(), nullptr);
  // The first test builds the list.
  EXPECT_FALSE(table.DetectBadWordFromName("later"));
  ASSERT_NE(table.badWordList(), nullptr);
  EXPECT_EQ(*table.badWordList(), (std::vector<std::string>{"two", "one"}));
  // A record added afterwards counts only once the list is rebuilt.
  add(3, "later");
  EXPECT_FALSE(table.DetectBadWordFromName("later"));
  const auto before = table.badWordList();
  table.InitBadWords();
  EXPECT_TRUE(table.DetectBadWordFromName("later"));
  // Rebuilding replaces the list; holders of the old one keep it whole.
  EXPECT_EQ(before->size(), 2u);
  EXPECT_EQ(table.badWordList()->size(), 3u);
}

TEST(BadWordMessage, ListAndPatternForTheFilter) {
  cBadWordMessageTable table("BadWordMessageTable", true);
  table.New();
  int64_t index = 0;
  for (const char* w : {"ab", "abc", "", "x.z"}) {
    auto r = std::make_shared<cBadWordMessageTable::Record>();
    r->BAD_WORD_MESSAGE_INDEX = ++index;
    r->BAD_WORD_MESSAGE_KR = w;
    table.AddRecord(r);
  }
  // Read lazily, with the empty word kept in the list.
  ASSERT_NE(table.badWords(), nullptr);
  EXPECT_EQ(*table.badWords(), (std::vector<std::string>{"ab", "abc", "", "x.z"}));
  const auto& pattern = table.badWordsPattern();
  ASSERT_NE(pattern, nullptr);
  ASSERT_NE(pattern->regex(), nullptr);
  // At one position the first word in list order wins, not the longest; the
  // dot of "x.z" is a dot.
  std::string text = BadWordPattern::Lower("ABC and x-Z, X.z");
  re2::StringPiece match;
  ASSERT_TRUE(pattern->regex()->Match(text, 0, text.size(), RE2::UNANCHORED, &match, 1));
  EXPECT_EQ(match, "ab");
  std::string masked = text;
  RE2::GlobalReplace(&masked, *pattern->regex(), "*");
  EXPECT_EQ(masked, "*c and x-z, *");
}

}  // namespace
