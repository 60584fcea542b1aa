#pragma once
// The forbidden-word pattern of the two bad-word tables, compiled once per
// word list. A word is plain text: its pattern characters stand for
// themselves ("a.c" matches "a.c", not "abc"), since one word's stray bracket
// would otherwise break the whole filter. Its own white space is a character
// like the others ("a b" needs a blank), and a run of white space (none
// included) may stand between its characters. The words are alternatives
// tried in list order, the first one that matches at a position wins. Empty
// words are left out, so an empty list matches nothing.
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace re2 {
class RE2;
}

namespace VORN {

class BadWordPattern {
 public:
  // Never throws.
  static std::shared_ptr<const BadWordPattern> Compile(std::span<const std::string> words);
  ~BadWordPattern();
  BadWordPattern(const BadWordPattern&) = delete;
  BadWordPattern& operator=(const BadWordPattern&) = delete;

  // Whether a word occurs anywhere in the text, letter case ignored. Text
  // that is not valid UTF-8 is read with its invalid bytes replaced.
  bool Matches(std::string_view text) const;
  // The text as the expression reads it: lower-cased (invariant, one code
  // unit for one), every white-space character as U+0020 (so a match spans
  // as many UTF-16 units as the original text), invalid bytes replaced.
  static std::string Lower(std::string_view text);
  // The compiled expression (UTF-8, over lower-cased text), none when no
  // word is left. The message filter replaces its matches in Lower(text).
  const re2::RE2* regex() const { return regex_.get(); }
  // The pattern text the expression was compiled from.
  const std::string& pattern() const { return pattern_; }

  // One word's part of the pattern.
  static std::string WordPattern(std::string_view word);

 private:
  BadWordPattern() = default;
  std::string pattern_;
  std::unique_ptr<re2::RE2> regex_;
};

}  // namespace VORN
