#include "tables/ext/BadWordPattern.h"

#include <re2/re2.h>

#include <vector>

#include "engine/Log.h"
#include "runtime/Text.h"
#include "runtime/Utf8.h"

namespace VORN {

namespace {

// The original runtime's white space for "\s" (its control characters,
// U+0085 and every space, line and paragraph separator) is one code point
// each, all in the basic plane. Texts and words map each of them to U+0020,
// so the pattern needs only " " where it had "\s": a full Unicode class
// after every letter of thousands of words would triple the compile time.
bool IsWhiteSpace(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

std::string ValidUtf8(std::string_view text) {
  const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  for (size_t i = 0; i < bytes.size();) {
    const size_t n = runtime::ValidUtf8SequenceLength(bytes.subspan(i));
    if (n == 0) return runtime::DecodeUtf8Lossy(bytes);
    i += n;
  }
  return std::string(text);
}

// The code points of valid UTF-8, each as its own bytes.
std::vector<std::string_view> Characters(std::string_view text) {
  std::vector<std::string_view> out;
  const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  for (size_t i = 0; i < bytes.size();) {
    size_t n = runtime::ValidUtf8SequenceLength(bytes.subspan(i));
    if (n == 0) n = 1;
    out.push_back(text.substr(i, n));
    i += n;
  }
  return out;
}
// The views point into the text: a temporary would leave them dangling.
std::vector<std::string_view> Characters(std::string&& text) = delete;

RE2::Options PatternOptions() {
  RE2::Options o;
  o.set_encoding(RE2::Options::EncodingUTF8);
  // Words and texts are both lower-cased, as the original runtime compared
  // them; RE2's own folding would also equate letters such as final and
  // medial sigma, which lower-casing keeps apart.
  o.set_case_sensitive(true);
  o.set_never_capture(true);
  o.set_log_errors(false);
  // A few thousand words make a large program; the default budget is 8 MB.
  o.set_max_mem(int64_t{256} << 20);
  return o;
}

}  // namespace

BadWordPattern::~BadWordPattern() = default;

std::string BadWordPattern::WordPattern(std::string_view word) {
  // Named: the characters are views into it, and a temporary in the loop's
  // range would end before the loop body runs.
  const std::string lowered = Lower(word);
  std::string out;
  for (std::string_view ch : Characters(lowered)) {
    if (!out.empty()) out += " *";
    out += RE2::QuoteMeta(ch);
  }
  return out;
}

std::shared_ptr<const BadWordPattern> BadWordPattern::Compile(std::span<const std::string> words) {
  std::shared_ptr<BadWordPattern> p(new BadWordPattern());
  std::string joined;
  for (const std::string& word : words) {
    if (word.empty()) continue;
    if (!joined.empty()) joined += '|';
    joined += WordPattern(word);
  }
  if (joined.empty()) return p;
  p->pattern_ = "(" + joined + ")";
  auto regex = std::make_unique<RE2>(p->pattern_, PatternOptions());
  if (!regex->ok()) {
    // Every part is quoted, so only the size can fail here.
    engine::Log::Error("bad word pattern does not compile: " + regex->error());
    return p;
  }
  p->regex_ = std::move(regex);
  return p;
}

std::string BadWordPattern::Lower(std::string_view text) {
  const std::string lower = runtime::ToLowerInvariant(ValidUtf8(text));
  std::string out;
  out.reserve(lower.size());
  const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(lower.data()), lower.size());
  for (size_t i = 0; i < bytes.size();) {
    const size_t n = runtime::ValidUtf8SequenceLength(bytes.subspan(i));
    char32_t c = bytes[i];
    if (n == 2) c = ((c & 0x1F) << 6) | (bytes[i + 1] & 0x3F);
    if (n == 3) c = ((c & 0x0F) << 12) | ((bytes[i + 1] & 0x3F) << 6) | (bytes[i + 2] & 0x3F);
    if (IsWhiteSpace(c)) out += ' ';
    else out.append(lower, i, n);
    i += n;
  }
  return out;
}

bool BadWordPattern::Matches(std::string_view text) const {
  if (!regex_) return false;
  return RE2::PartialMatch(Lower(text), *regex_);
}

}  // namespace VORN
