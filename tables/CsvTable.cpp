#include "tables/CsvTable.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <limits>

#include "framework/MyDebug.h"

namespace Arvelin::csv {

namespace {
thread_local LineScope* currentLine = nullptr;
}  // namespace

LineScope::LineScope(MalformedCells& cells, std::span<const std::string> columns, size_t line)
    : outer_(currentLine), cells_(cells), columns_(columns), line_(line) {
  currentLine = this;
}

LineScope::~LineScope() { currentLine = outer_; }

void NoteMalformed(const std::string& src_) {
  LineScope* scope = currentLine;
  // A blank cell is an absent value, not a malformed one; and outside a load
  // there is nobody to tell.
  if (!scope || src_.find_first_not_of(" \t\r\n\v\f") == std::string::npos) return;
  MalformedCells& cells = scope->cells_;
  if (cells.count++ > 0) return;
  cells.firstText = src_;
  cells.firstLine = scope->line_;
  const std::string* first = scope->columns_.data();
  // The readers take the line's own cells by reference: the address names the column.
  cells.firstColumn = std::less_equal<const std::string*>()(first, &src_) &&
                              std::less<const std::string*>()(&src_, first + scope->columns_.size())
                          ? static_cast<size_t>(&src_ - first) + 1
                          : 0;
}

void LogMalformed(const std::string& table, const MalformedCells& cells) {
  if (cells.count == 0) return;
  std::string where = "line " + std::to_string(cells.firstLine);
  if (cells.firstColumn != 0) where += ", column " + std::to_string(cells.firstColumn);
  VORN::MyDebug::LogError("CSV table " + table + ": " + std::to_string(cells.count) +
                    (cells.count == 1 ? " cell is no number and reads as 0, at " :
                                        " cells are no number and read as 0, the first at ") +
                    where + ": \"" + cells.firstText + "\"");
}

std::vector<std::string> Split(std::string_view text, std::string_view separator) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    const size_t at = text.find(separator, start);
    if (at == std::string_view::npos) {
      out.emplace_back(text.substr(start));
      return out;
    }
    out.emplace_back(text.substr(start, at - start));
    start = at + separator.size();
  }
}

static void ReplaceAll(std::string& s, std::string_view from, std::string_view to) {
  std::string out;
  out.reserve(s.size());
  size_t start = 0;
  for (size_t p = s.find(from); p != std::string::npos; p = s.find(from, start)) {
    out.append(s, start, p - start);
    out.append(to);
    start = p + from.size();
  }
  out.append(s, start, std::string::npos);
  s.swap(out);
}

std::string ParseString(const std::string& src_, bool isTag_) {
  if (!isTag_) return src_;
  std::string s = src_;
  ReplaceAll(s, "<BR>", "\n");
  ReplaceAll(s, "<COMMA>", ",");
  ReplaceAll(s, "<Comma>", ",");
  return s;
}

static std::string_view Trim(std::string_view s, bool nul = false) {
  auto blank = [nul](char c) { return std::isspace(static_cast<unsigned char>(c)) || (nul && c == '\0'); };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

// An optional sign then decimal digits, white space around; false when it is
// not such a number or lies outside the range.
static bool ParseInteger(const std::string& src, int64_t lo, int64_t hi, int64_t& out) {
  std::string_view s = Trim(src);
  // One sign at most; the digit reader below takes a "-" of its own.
  if (!s.empty() && s.front() == '+') {
    s.remove_prefix(1);
    if (!s.empty() && s.front() == '-') return false;
  }
  if (s.empty()) return false;
  int64_t v = 0;
  auto res = std::from_chars(s.data(), s.data() + s.size(), v);
  if (res.ec != std::errc() || res.ptr != s.data() + s.size() || v < lo || v > hi) return false;
  out = v;
  return true;
}

static int64_t IntegerOrNote(const std::string& src, int64_t lo, int64_t hi) {
  int64_t v = 0;
  if (ParseInteger(src, lo, hi, v)) return v;
  NoteMalformed(src);
  return 0;
}

uint8_t ParseByte(const std::string& src_) { return static_cast<uint8_t>(IntegerOrNote(src_, 0, 255)); }

int32_t ParseInt(const std::string& src_) {
  return static_cast<int32_t>(
      IntegerOrNote(src_, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

int64_t ParseLong(const std::string& src_) {
  return IntegerOrNote(src_, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max());
}

// Whether a decimal number the double range cannot hold is too small for it
// (rather than too large): its first non-zero digit lies below the units.
static bool Underflows(std::string_view number) {
  size_t i = number.empty() || (number[0] != '+' && number[0] != '-') ? 0 : 1;
  long long magnitude = 0;
  bool nonZero = false;
  for (; i < number.size() && number[i] >= '0' && number[i] <= '9'; ++i) {
    nonZero = nonZero || number[i] != '0';
    if (nonZero) ++magnitude;
  }
  if (i < number.size() && number[i] == '.') {
    for (++i; i < number.size() && number[i] >= '0' && number[i] <= '9'; ++i) {
      if (!nonZero && number[i] != '0') nonZero = true;
      else if (!nonZero) --magnitude;
    }
  }
  long long exponent = 0;
  if (i < number.size() && (number[i] == 'e' || number[i] == 'E')) {
    ++i;
    const bool negative = i < number.size() && number[i] == '-';
    if (i < number.size() && (number[i] == '+' || number[i] == '-')) ++i;
    for (; i < number.size(); ++i) exponent = std::min<long long>(exponent * 10 + (number[i] - '0'), 1000000);
    if (negative) exponent = -exponent;
  }
  return magnitude + exponent < 0;
}

// The runtime's default floating-point parse in the invariant culture: white
// space around, one optional sign, digits with "," group separators before
// the "." decimal point only, an optional exponent; "Infinity", "-Infinity"
// and "NaN" as written. The text is read as a double and then narrowed, as
// the runtime does; a value beyond the float range is no number.
static float ReadFloat(const std::string& src_, bool& ok) {
  ok = false;
  const std::string_view s = Trim(src_);
  ok = s == "Infinity" || s == "-Infinity" || s == "NaN";
  if (s == "Infinity") return std::numeric_limits<float>::infinity();
  if (s == "-Infinity") return -std::numeric_limits<float>::infinity();
  if (s == "NaN") return std::bit_cast<float>(0xFFC00000u);  // the runtime's NaN
  std::string number;
  size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) number += s[i++];
  bool digits = false;
  for (; i < s.size(); ++i) {
    if (s[i] >= '0' && s[i] <= '9') {
      number += s[i];
      digits = true;
    } else if (s[i] != ',' || !digits) {
      break;
    }
  }
  if (i < s.size() && s[i] == '.') {
    number += s[i++];
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
      number += s[i];
      digits = true;
    }
  }
  if (!digits) return 0;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    number += s[i++];
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) number += s[i++];
    const size_t before = i;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) number += s[i];
    if (i == before) return 0;
  }
  if (i != s.size()) return 0;
  const char* b = number.data() + (number[0] == '+' ? 1 : 0);
  double v = 0;
  const auto res = std::from_chars(b, number.data() + number.size(), v);
  // Out of range: too small reads as zero, too large is no number; 0 either way.
  if (res.ec == std::errc::result_out_of_range && res.ptr == number.data() + number.size()) {
    ok = Underflows(number);
    return 0;
  }
  if (res.ec != std::errc() || res.ptr != number.data() + number.size()) return 0;
  const float f = static_cast<float>(v);
  if (std::isinf(f)) return 0;
  ok = true;
  return f == 0.0f ? 0.0f : f;  // "-0" reads as zero, not negative zero
}

float ParseFloat(const std::string& src_) {
  bool ok = false;
  const float f = ReadFloat(src_, ok);
  if (!ok) NoteMalformed(src_);
  return f;
}

bool ParseBool(const std::string& src_) {
  if (src_ == "0" || src_ == "FALSE") return false;
  if (src_ == "1" || src_ == "TRUE") return true;
  std::string_view s = Trim(src_, true);
  auto is = [&](std::string_view word) {
    if (s.size() != word.size()) return false;
    for (size_t i = 0; i < s.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(s[i])) != word[i]) return false;
    return true;
  };
  return is("true");
}

}  // namespace Arvelin::csv
