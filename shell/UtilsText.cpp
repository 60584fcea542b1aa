// Names, typed text, the censor and the initial-consonant search.
#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <mutex>

#include "engine/ui/InputField.h"
#include "runtime/Exceptions.h"
#include "runtime/Text.h"
#include "shell/BadWordFilter.h"
#include "shell/Extensions.h"
#include "shell/Utils.h"
#include "shell/detail/ValidUtf8.h"
#include "tables/TableManager.h"
#include "tables/gen/cBadWordMessageTable.h"
#include "tables/gen/cSystemValueTable.h"

namespace VORN {

namespace {

// Limits, filters, censors and searches text that players type or read. Lengths and cuts count
// UTF-16 units, so UTF-8 input is converted on the way in and back on the way out.
// CheckLimitStringAndEmoji adjusts its limit and hands over to GetStringLength, while
// FindTextByInitials builds on GetInitialSound. The compiled text filter and the bad-word
// automaton are kept between calls, each behind its own mutex.
int32_t SystemInt(std::string_view key) {
  const cSystemValueTable* t = TableManager::systemValueTable();
  return t ? t->TryGetInt32(key, 0) : 0;
}

// The emoji pattern reads UTF-16 code units; ICU matches code points, so
// the two surrogate ranges are the code points U+1F000 to U+1F7FF.
std::u16string IcuPattern(std::string_view pattern) {
  // The class also holds U+FFFD, so replacement characters are removed together with the emoji.
  if (pattern == Utils::kEmojiPattern) return u"[\\U0001F000-\\U0001F7FF\\uFFFD]";
  return runtime::Utf8ToUtf16(detail::ValidUtf8(pattern));
}

}  // namespace

// The order is that of the initial consonants in Unicode's Hangul syllable block. GetInitialSound
// indexes it by arithmetic, so entries must not be moved.
const std::array<char16_t, 19> Utils::InitialSounds = {u'\u3131', u'\u3132', u'\u3134', u'\u3137', u'\u3138',
                                                       u'\u3139', u'\u3141', u'\u3142', u'\u3143', u'\u3145',
                                                       u'\u3146', u'\u3147', u'\u3148', u'\u3149', u'\u314A',
                                                       u'\u314B', u'\u314C', u'\u314D', u'\u314E'};

int32_t Utils::GetMaxNameLength(std::string_view name_) {
  return SystemInt(Extensions::ContainNoneASCII(name_) ? "NICKNAME_MAX_LENGTH_ASCII" : "NICKNAME_MAX_LENGTH_NOT_ASCII");
}

void Utils::TrimNameInputFieldString(std::string_view inputStr_, engine::InputField& inputField_) {
  // Worked out from the current text each time, because the kind of characters typed selects which
  // limit applies.
  const int32_t limit = GetMaxNameLength(inputStr_);
  inputField_.SetCharacterLimit(limit);
  // The signed 64-bit comparison keeps a negative limit from turning into a huge unsigned one. A
  // limit of 0 or less empties the field.
  if (static_cast<int64_t>(runtime::Utf16Length(inputStr_)) >= limit)
    inputField_.SetText(runtime::Utf16Truncate(inputStr_, static_cast<size_t>(std::max(limit, 0))));
}

bool Utils::IsIncludeSpecialCharacter(std::string_view str_) {
  // Characters not listed here pass, among them the space, comma, colon and quotes.
  static constexpr std::u16string_view kAscii = u"~`[]{}!@#$%^&*()-_+=|\\./?\n\r";
  for (const char16_t c : runtime::Utf8ToUtf16(detail::ValidUtf8(str_))) {
    if (c >= 0x3131 && c <= 0x3163) return true;  // a standalone letter: an unfinished syllable
    if (kAscii.find(c) != std::u16string_view::npos) return true;
  }
  return false;
}

std::string Utils::GetStringLength(int32_t limitTxtCnt_, std::string_view txt_, std::string_view filterTxt_,
                                   bool isLimitSpecialChar_) {
  std::u16string text = runtime::Utf8ToUtf16(detail::ValidUtf8(txt_));
  // The cut comes before the filter, so characters removed later still use up the limit. With
  // limit 4, two letters, an emoji of two units and two more letters leave just the first two
  // letters. A negative limit cuts nothing.
  if (limitTxtCnt_ >= 0 && text.size() > static_cast<size_t>(limitTxtCnt_)) text.resize(static_cast<size_t>(limitTxtCnt_));
  if (!isLimitSpecialChar_) return runtime::Utf16ToUtf8(text);

  // The one pattern in use is compiled once.
  static std::mutex lock;
  static std::u16string lastPattern;
  static std::unique_ptr<icu::RegexPattern> compiled;
  const std::u16string pattern = IcuPattern(filterTxt_);
  // Held until the function returns: the matcher works on the shared compiled pattern, which
  // another thread could otherwise replace during the match.
  std::lock_guard<std::mutex> guard(lock);
  if (!compiled || pattern != lastPattern) {
    UErrorCode status = U_ZERO_ERROR;
    UParseError parseError;
    std::unique_ptr<icu::RegexPattern> p(icu::RegexPattern::compile(
        icu::UnicodeString(pattern.data(), static_cast<int32_t>(pattern.size())), 0, parseError, status));
    if (U_FAILURE(status) || !p)
      throw runtime::ArgumentException("invalid text filter pattern: " + std::string(filterTxt_));
    // Stored only after a successful compile, so a bad pattern throws and leaves the previous one
    // usable.
    compiled = std::move(p);
    lastPattern = pattern;
  }
  UErrorCode status = U_ZERO_ERROR;
  const icu::UnicodeString input(text.data(), static_cast<int32_t>(text.size()));
  std::unique_ptr<icu::RegexMatcher> m(compiled->matcher(input, status));
  if (U_FAILURE(status) || !m) throw runtime::ArgumentException("text filter could not run");
  // Replacing with an empty string deletes each match.
  const icu::UnicodeString out = m->replaceAll(icu::UnicodeString(), status);
  if (U_FAILURE(status)) throw runtime::ArgumentException("text filter could not run");
  return runtime::Utf16ToUtf8(std::u16string_view(out.getBuffer(), static_cast<size_t>(out.length())));
}

std::string Utils::CheckLimitString(int32_t, std::string_view txt_, bool) { return std::string(txt_); }

std::string Utils::CheckLimitStringAndEmoji(int32_t limitTxtCnt_, std::string_view txt_, bool isLimitSpecialChar_) {
  // A cut inside a surrogate pair would leave its high half, which reads
  // back as U+FFFD: the cut falls before the pair instead.
  if (limitTxtCnt_ > 0) {
    const std::u16string text = runtime::Utf8ToUtf16(detail::ValidUtf8(txt_));
    const auto limit = static_cast<size_t>(limitTxtCnt_);
    // With limit 3 and the units a, b, high, low, the unit at index 2 is a high half, so the limit
    // drops to 2 and the result is "ab".
    if (text.size() > limit && text[limit - 1] >= 0xD800 && text[limit - 1] <= 0xDBFF) --limitTxtCnt_;
  }
  return GetStringLength(limitTxtCnt_, txt_, kEmojiPattern, isLimitSpecialChar_);
}

// Cuts just before the occurrence numbered limitCount_: "a,b,c" with a comma and 2 gives "a,b".
// With fewer occurrences the text comes back unchanged.
std::string Utils::TrimStringUntilExceedingCount(std::string_view str_, char16_t targetChar_, int32_t limitCount_) {
  const std::u16string text = runtime::Utf8ToUtf16(detail::ValidUtf8(str_));
  // A limit of one or less keeps only the text before the first occurrence.
  int32_t seen = 0;
  for (size_t i = 0; i < text.size(); ++i)
    if (text[i] == targetChar_ && ++seen >= limitCount_) return runtime::Utf16ToUtf8(std::u16string_view(text).substr(0, i));
  return std::string(str_);
}

// Builds a filter for this one call, whereas GetCensoredMessage reuses its own.
std::string Utils::BadWordMsgFilter(std::optional<std::string_view> input, std::span<const std::string> badWords) {
  if (!input || input->empty()) return {};
  return BadWordFilter(badWords).Censor(*input);
}

std::string Utils::GetCensoredMessage(std::string_view msg_) {
  if (msg_.empty()) return {};
  cBadWordMessageTable* table = TableManager::badWordMessageTable();
  if (!table) return detail::ValidUtf8(msg_);
  // One automaton per word list: rebuilt only when the table builds a new list.
  static std::mutex lock;
  static std::weak_ptr<const std::vector<std::string>> builtFor;
  static std::shared_ptr<const BadWordFilter> filter;
  const auto& words = table->badWords();
  std::shared_ptr<const BadWordFilter> use;
  {
    std::lock_guard<std::mutex> guard(lock);
    // Compares the identity of the lists, not their words. The weak pointer neither keeps an old
    // list alive nor mistakes a new list at the same address for it.
    if (!filter || builtFor.lock() != words) {
      filter = std::make_shared<const BadWordFilter>(words ? std::span<const std::string>(*words)
                                                           : std::span<const std::string>());
      builtFor = words;
    }
    // Taking a share under the lock lets Censor run outside it, even if another thread swaps in a
    // new filter meanwhile.
    use = filter;
  }
  return use->Censor(msg_);
}

std::optional<char16_t> Utils::GetInitialSound(char16_t ch) {
  // Unicode groups 588 syllables under each initial: U+B098 lies 1176 past U+AC00, and 1176 / 588
  // = 2 selects U+3134.
  if (ch >= HANGUL_START && ch <= HANGUL_END)
    return InitialSounds[static_cast<size_t>((ch - HANGUL_START) / INITIAL_SOUND_DIVISOR)];
  // A consonant typed alone stands for itself. Vowels, digits and Latin letters have no initial.
  for (const char16_t s : InitialSounds)
    if (s == ch) return ch;
  return std::nullopt;
}

// Keeps the texts whose initials begin with the given consonants, in list order. Characters
// without an initial are skipped, so spaces or digits inside a name do not break a match.
std::vector<std::string> Utils::FindTextByInitials(std::span<const char16_t> inputConsonants,
                                                   std::span<const std::string> textList) {
  std::vector<std::string> found;
  std::u16string initials;
  for (const std::string& text : textList) {
    if (text.empty()) continue;
    initials.clear();
    for (const char16_t c : runtime::Utf8ToUtf16(detail::ValidUtf8(text)))
      if (const auto s = GetInitialSound(c)) initials.push_back(*s);
    // The size test must come first, since std::equal would read past shorter initials. With no
    // consonants given, each non-empty text matches.
    if (initials.size() >= inputConsonants.size() &&
        std::equal(inputConsonants.begin(), inputConsonants.end(), initials.begin()))
      found.push_back(text);
  }
  return found;
}

}  // namespace VORN
