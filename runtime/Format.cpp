/*
 * Turns composite format strings and their arguments into text appended to a caller's string.
 * AppendFormat splits the pattern into literals and items and hands each item to AppendValue,
 * which picks a writer by the argument's kind. A number that needs rounding or layout becomes a
 * Number, a short row of decimal digits with a scale and a sign; FromInteger or FromDouble fills
 * it, then AppendNumber (standard formats) or AppendCustom (patterns) rounds and prints it.
 * FromDouble must be asked for enough digits beforehand, since later steps can drop digits but not
 * recover them.
 */
#include "runtime/Format.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "runtime/Exceptions.h"

namespace runtime {
namespace {

constexpr const char* kBadFormat = "Input string was not in a correct format.";
constexpr const char* kBadIndex =
    "Index (zero based) must be greater than or equal to zero and less than the size of the "
    "argument list.";
constexpr const char* kBadSpecifier = "Format specifier was invalid.";
constexpr const char* kBadEnumFormat =
    "Format String can be only \"G\", \"g\", \"X\", \"x\", \"F\", \"f\", \"D\" or \"d\".";

// Invariant culture.
constexpr char kGroup = ',';
constexpr char kDecimal = '.';
constexpr std::string_view kCurrency = "\xC2\xA4";  // U+00A4

// A number as decimal digits: value = 0.d1d2d3... x 10^scale. No trailing
// zeros are kept; zero has no digits.
struct Number {
  // Large enough for both sources: a uint64_t has at most 20 digits, and FromDouble is asked for
  // at most 17.
  static constexpr int kMax = 24;
  char digits[kMax];
  int count = 0;
  int scale = 0;
  bool negative = false;

  // Past the last kept digit this gives '\0' rather than '0', so a caller can tell a digit that is
  // there from one it has to pad or leave out.
  char At(int i) const { return i < count ? digits[i] : '\0'; }
  bool IsZero() const { return count == 0; }
};

// Restores the form the other functions rely on. Zero also loses its sign here, which is why
// -0.001 under F2 prints 0.00 with no minus.
void TrimZeros(Number& n) {
  while (n.count > 0 && n.digits[n.count - 1] == '0') --n.count;
  if (n.count == 0) {
    n.scale = 0;
    n.negative = false;
  }
}

// The scale is the digit count before trimming: 1200 becomes digits 12 with scale 4. Zero arrives
// from to_chars as the single digit 0 and is turned into the empty form.
void FromInteger(uint64_t magnitude, bool negative, Number& n) {
  auto r = std::to_chars(n.digits, n.digits + Number::kMax, magnitude);
  int len = static_cast<int>(r.ptr - n.digits);
  n.count = len;
  n.scale = len;
  n.negative = negative;
  if (magnitude == 0) n.count = 0;
  TrimZeros(n);
}

// Keeps `pos` digits (counted from the first), halves away from zero.
void RoundNumber(Number& n, int pos) {
  // A `pos` past the end or below zero differs from the clamped value, so nothing is rounded up; a
  // negative one leaves zero. When every kept digit is 9 the carry runs off the front: 0.996 kept
  // to 2 digits becomes digit 1 with scale 1, that is 1.
  int i = std::clamp(pos, 0, n.count);
  if (i == pos && n.At(i) >= '5') {
    while (i > 0 && n.digits[i - 1] == '9') --i;
    if (i > 0) {
      ++n.digits[i - 1];
    } else {
      ++n.scale;
      n.digits[0] = '1';
      i = 1;
    }
  }
  n.count = i;
  TrimZeros(n);
}

// Significant digits of the exact decimal expansion of a > 0 (an upper
// bound): m * 2^e2 with m odd has as many as m * 5^-e2 when e2 < 0.
int ExactDigits(double a) {
  // The factors 31/100 and 70/100 sit just above log10(2) and log10(5), so the estimate errs
  // upward and costs at most some trailing zeros. For 0.5, m is 1 and e2 is -1, giving 1 + 1 + 2 =
  // 4 although one digit would do.
  int e = 0;
  double fr = std::frexp(a, &e);
  uint64_t m = static_cast<uint64_t>(std::ldexp(fr, 53));
  int e2 = e - 53;
  int tz = std::countr_zero(m);
  m >>= tz;
  e2 += tz;
  if (e2 >= 0) return e * 31 / 100 + 2;  // an integer of about e*log10(2) digits
  int mDigits = (64 - std::countl_zero(m)) * 31 / 100 + 1;
  return mDigits + (-e2 * 70 + 99) / 100 + 2;
}

// The runtime's digits of a finite double: the exact binary value rounded to
// `precision` significant digits, halves away from zero. Negative zero is zero.
void FromDouble(double v, int precision, Number& n) {
  n.negative = std::signbit(v) && v != 0;
  n.count = 0;
  n.scale = 0;
  if (v == 0) return;
  double a = std::fabs(v);
  char buf[840];
  // Collect the mantissa digits (without the point) and the exponent.
  char mant[800];
  int mantLen = 0;
  int exp10 = 0;
  auto split = [&](const char* b, const char* e) {
    mantLen = 0;
    const char* p = b;
    for (; p < e && *p != 'e'; ++p)
      if (*p != '.') mant[mantLen++] = *p;
    // from_chars takes a minus sign but rejects a plus, so the plus that to_chars writes in e+05
    // has to be skipped.
    std::from_chars(p + 1 + (p[1] == '+'), e, exp10);
  };
  if (precision == 15 && a >= std::numeric_limits<double>::min()) {
    // 15-digit steps are coarser than a normal double's: when the shortest
    // text that reads back has at most 15 digits it is the rounded value.
    auto r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific);
    split(buf, r.ptr);
    if (mantLen <= 15) {
      std::memcpy(n.digits, mant, static_cast<size_t>(mantLen));
      n.count = mantLen;
      // Scientific text has its point after the first digit while Number has it before, hence the
      // extra one: 1.5e+01 gives digits 15 and scale 2.
      n.scale = exp10 + 1;
      TrimZeros(n);
      return;
    }
  }
  // A few digits past the rounding position decide it, except a tail that
  // reads "500": then only the exact expansion tells a true half.
  auto r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, precision + 3);
  split(buf, r.ptr);
  // Asking for precision + 3 decimals gives four digits past the cut. That text is itself rounded,
  // so a tail of 5000 may come from a value just below the half, which must round down. Another
  // tail cannot have crossed the half.
  if (mant[precision] == '5' && mant[precision + 1] == '0' && mant[precision + 2] == '0' &&
      mant[precision + 3] == '0') {
    // The bound peaks at 771 (53 mantissa bits with e2 at -1074), so the cap of 790 cuts nothing
    // off. It keeps the text within `buf` and the digits within `mant`.
    int exact = std::min(ExactDigits(a), 790);
    r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, std::max(exact, precision + 3));
    split(buf, r.ptr);
  }
  std::memcpy(n.digits, mant, static_cast<size_t>(precision));
  n.count = precision;
  n.scale = exp10 + 1;
  // The same carry as in RoundNumber, done here because the deciding digit is still in `mant` and
  // was not copied to `n`.
  if (mant[precision] >= '5') {
    int i = precision;
    while (i > 0 && n.digits[i - 1] == '9') --i;
    if (i > 0) {
      ++n.digits[i - 1];
    } else {
      ++n.scale;
      n.digits[0] = '1';
      i = 1;
    }
    n.count = i;
  }
  TrimZeros(n);
}

// The runtime's own decimal-to-double reading, which its "R" format uses to
// decide between 15 and 17 digits. It is not correctly rounded: 64-bit
// mantissas of powers of ten (the negative ones a few units off), products
// that drop their low halves, then one rounding to 53 bits. The 15 digits
// are read as they stand, trailing zeros included, which can decide the
// result. Digits past the 18th are never read; 15 are.
namespace legacy {

// 10^1 .. 10^15 (exact) and 10^-1 .. 10^-15, with the binary exponents
// they share (10^k = mantissa / 2^64 * 2^exp; 10^-k uses 1 - exp).
constexpr uint64_t kPow10[15] = {
    0xa000000000000000, 0xc800000000000000, 0xfa00000000000000, 0x9c40000000000000, 0xc350000000000000,
    0xf424000000000000, 0x9896800000000000, 0xbebc200000000000, 0xee6b280000000000, 0x9502f90000000000,
    0xba43b74000000000, 0xe8d4a51000000000, 0x9184e72a00000000, 0xb5e620f480000000, 0xe35fa931a0000000};
constexpr uint64_t kPow10Inv[15] = {
    0xcccccccccccccccd, 0xa3d70a3d70a3d70b, 0x83126e978d4fdf3c, 0xd1b71758e219652e, 0xa7c5ac471b478425,
    0x8637bd05af6c69b7, 0xd6bf94d5e57a42be, 0xabcc77118461ceff, 0x89705f4136b4a599, 0xdbe6fecebdedd5c2,
    0xafebff0bcb24ab02, 0x8cbccc096f5088cf, 0xe12e13424bb40e18, 0xb424dc35095cd813, 0x901d7cf73ab0acdc};
// For 10^1 the mantissa stands for 0.625, and 0.625 * 2^4 = 10. For 10^-1 it stands for 0.8, and
// 0.8 * 2^(1 - 4) = 0.1.
constexpr int kPow10Exp[15] = {4, 7, 10, 14, 17, 20, 24, 27, 30, 34, 37, 40, 44, 47, 50};
// 10^16k and 10^-16k. Fifteen digits of a double reach 10^(16*18) upward
// and 10^(-16*21) downward, no further.
constexpr uint64_t kPow10By16[18] = {
    0x8e1bc9bf04000000, 0x9dc5ada82b70b59e, 0xaf298d050e4395d6, 0xc2781f49ffcfa6d4, 0xd7e77a8f87daf7fa,
    0xefb3ab16c59b14a0, 0x850fadc09923329c, 0x93ba47c980e98cde, 0xa402b9c5a8d3a6e6, 0xb616a12b7fe617aa,
    0xca28a291859bbf90, 0xe070f78d39275566, 0xf92e0c3537826140, 0x8a5296ffe33cc92c, 0x9991a6f3d6bf1762,
    0xaa7eebfb9df9de8a, 0xbd49d14aa79dbc7e, 0xd226fc195c6a2f88};
constexpr uint64_t kPow10By16Inv[21] = {
    0xe69594bec44de160, 0xcfb11ead453994c3, 0xbb127c53b17ec165, 0xa87fea27a539e9b3, 0x97c560ba6b0919b5,
    0x88b402f7fd7553ab, 0xf64335bcf065d3a0, 0xddd0467c64bce4c4, 0xc7caba6e7c5382ed, 0xb3f4e093db73a0b7,
    0xa21727db38cb0053, 0x91ff83775423cc29, 0x8380dea93da4bc82, 0xece53cec4a314f00, 0xd5605fcdcf32e217,
    0xc0314325637a1978, 0xad1c8eab5ee43ba2, 0x9becce62836ac5b0, 0x8c71dcd9ba0b495c, 0xfd00b89747823938,
    0xe3e27a444d8d991a};
// Serves both tables above; the positive powers use the first 18 entries.
constexpr int kPow10By16Exp[21] = {54,  107, 160, 213, 266, 319, 373, 426, 479,  532,  585,
                                   638, 691, 745, 798, 851, 904, 957, 1010, 1064, 1117};

// Masking to 32 bits keeps the product within 64, so a caller may pass a whole 64-bit value to
// mean its low half.
constexpr uint64_t Mul32(uint64_t a, uint64_t b) { return (a & 0xffffffff) * (b & 0xffffffff); }

// Builds the high 64 bits of the product from 32-bit halves, leaving out the low-by-low part and
// the carries between the dropped halves. Both inputs need their top bit set: the result then has
// at most one leading zero and a single shift normalizes it. A more exact product here would
// change which doubles "R" prints with 15 digits.
uint64_t MulLossy(uint64_t a, uint64_t b, int& exp) {
  uint64_t v = Mul32(a >> 32, b >> 32) + (Mul32(a >> 32, b) >> 32) + (Mul32(a, b >> 32) >> 32);
  if ((v & 0x8000000000000000) == 0) {
    v <<= 1;
    --exp;
  }
  return v;
}

// The magnitude 0.d1d2..d15 * 10^scale as the runtime reads it.
double Read15(const char* digits, int scale) {
  // The digits are read in two parts because Mul32 sees 32 bits: nine digits stay below 2^32, and
  // so does the factor 10^6 that makes room for the other six.
  uint64_t v = 0;
  for (int i = 0; i < 9; ++i) v = v * 10 + static_cast<uint64_t>(digits[i] - '0');
  uint64_t rest = 0;
  for (int i = 9; i < 15; ++i) rest = rest * 10 + static_cast<uint64_t>(digits[i] - '0');
  const uint32_t mult = static_cast<uint32_t>(kPow10[5] >> (64 - kPow10Exp[5]));  // 10^6
  v = Mul32(v, mult) + rest;
  if (v == 0) return 0;
  // The fifteen digits were read as an integer, so the power of ten still to apply is 15 less than
  // the scale. From here on the value is v / 2^64 * 2^exp.
  const int s = scale - 15;
  const int as = s < 0 ? -s : s;
  int exp = 64;
  // Shifts the highest set bit to the top, as MulLossy requires, halving the step each time.
  // Lowering `exp` by the same amount keeps the value unchanged.
  for (int shift : {32, 16, 8, 4, 2, 1}) {
    if ((v >> (64 - shift)) == 0) {
      v <<= shift;
      exp -= shift;
    }
  }
  // The power is split into a remainder below 16 and a multiple of 16, so two lossy products at
  // most are needed: 10^37 is 10^5 times 10^32. The order of the two matters, since each one drops
  // low bits.
  if (int i = as & 15) {
    exp += s < 0 ? 1 - kPow10Exp[i - 1] : kPow10Exp[i - 1];
    v = MulLossy(v, s < 0 ? kPow10Inv[i - 1] : kPow10[i - 1], exp);
  }
  if (int i = as >> 4) {
    // A finite double's scale lies between -323 and 309, which keeps s between -338 and 294 and i
    // within the tables. A wider scale ends here instead of reading past them.
    if (s > 0 && i > 18) return std::numeric_limits<double>::infinity();
    if (s < 0 && i > 21) return 0;
    exp += s < 0 ? 1 - kPow10By16Exp[i - 1] : kPow10By16Exp[i - 1];
    v = MulLossy(v, s < 0 ? kPow10By16Inv[i - 1] : kPow10By16[i - 1], exp);
  }
  // The low 11 bits are dropped and bit 10 is worth a half. Adding 1023 carries into bit 11 when a
  // lower bit is set too; on an exact tie the added bit 11 makes the carry happen just for an odd
  // mantissa.
  if (v & (1u << 10)) {  // to 53 bits, ties to even
    uint64_t t = v + ((1u << 10) - 1) + ((v >> 11) & 1);
    // The sum wraps when the kept bits were all ones. The mantissa is then a power of two, so the
    // top bit is put back and the exponent goes up by one.
    if (t < v) {
      t = (t >> 1) | 0x8000000000000000;
      ++exp;
    }
    v = t;
  }
  // v / 2^64 lies between a half and one, while a double's mantissa lies between one and two, so
  // the bias is 0x3fe and not 0x3ff. For 1.0, exp is 1 and becomes 0x3ff.
  exp += 0x3fe;
  uint64_t bits;
  // Zero or less means a subnormal, whose leading bit is stored, so the mantissa is shifted right
  // by 12 - exp and the rest is cut off. At -52 the shift would be 64, which C++ leaves undefined,
  // so that case is settled by a comparison.
  if (exp <= 0) {
    if (exp == -52 && v >= 0x8000000000000058)
      bits = 1;
    else if (exp <= -52)
      bits = 0;
    else
      bits = v >> (12 - exp);
  } else if (exp >= 0x7ff) {
    bits = 0x7ff0000000000000;
  } else {
    // The mask removes the leading one, which a normal double implies and does not store.
    bits = (static_cast<uint64_t>(exp) << 52) + ((v >> 11) & 0x000fffffffffffff);
  }
  return std::bit_cast<double>(bits);
}

}  // namespace legacy

// Parses a standard format: a letter and an optional precision of at most
// 99. Anything else is a custom pattern.
bool ParseStandard(std::string_view f, char& spec, int& precision) {
  if (f.empty()) {
    spec = 'G';
    precision = -1;
    return true;
  }
  char c = f[0];
  if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
  int p = -1;
  for (size_t i = 1; i < f.size(); ++i) {
    if (f[i] < '0' || f[i] > '9') return false;
    p = (p < 0 ? 0 : p) * 10 + (f[i] - '0');
    if (p > 99) return false;
  }
  spec = c;
  precision = p;
  return true;
}

// A count of zero or less adds nothing, so callers pass the plain difference between wanted and
// present digits without testing it.
void AppendRepeat(std::string& out, char c, int count) {
  if (count > 0) out.append(static_cast<size_t>(count), c);
}

// Integer part with optional grouping, then `decimals` digits after the point.
// Built on the stack: at most 311 integer digits (a double's 309, two more for
// percent) with their separators and 99 decimals.
void AppendFixed(std::string& out, const Number& n, int decimals, bool group) {
  char buf[640];
  char* p = buf;
  int intDigits = n.scale > 0 ? n.scale : 0;
  if (intDigits == 0) *p++ = '0';
  // Digits left before the next separator. Seven integer digits start with 7 % 3 = 1, giving
  // 1,234,567; a multiple of three starts with a full group so that no comma leads.
  int untilGroup = group ? intDigits % 3 : -1;
  if (untilGroup == 0) untilGroup = 3;
  for (int i = 0; i < intDigits; ++i) {
    if (i > 0 && group && untilGroup == 0) {
      *p++ = kGroup;
      untilGroup = 3;
    }
    *p++ = i < n.count ? n.digits[i] : '0';
    --untilGroup;
  }
  if (decimals > 0) {
    *p++ = kDecimal;
    for (int k = 0; k < decimals; ++k) {
      // Negative for the zeros between the point and the first digit. 0.05 has digit 5 and scale
      // -1, so k = 0 gives index -1 and prints 0, then k = 1 gives index 0 and prints 5.
      int idx = n.scale + k;  // digit of 10^-(k+1)
      *p++ = idx >= 0 && idx < n.count ? n.digits[idx] : '0';
    }
  }
  out.append(buf, p);
}

// `minDigits` pads with zeros and does not truncate: 7 with a minimum of 3 gives E+007. A negative
// value shows its sign whatever `plus` says.
void AppendExponent(std::string& out, int value, char e, int minDigits, bool plus) {
  out += e;
  if (value < 0) {
    out += '-';
    value = -value;
  } else if (plus) {
    out += '+';
  }
  char tmp[16];
  auto r = std::to_chars(tmp, tmp + sizeof tmp, value);
  AppendRepeat(out, '0', minDigits - static_cast<int>(r.ptr - tmp));
  out.append(tmp, r.ptr);
}

// d.ddd E+xxx with `decimals` digits after the point.
void AppendScientific(std::string& out, const Number& n, int decimals, char e, int expDigits) {
  // Expects a number already rounded to decimals + 1 digits, because further digits are cut and
  // not rounded. 1234.5 with two decimals arrives as 123 with scale 4 and prints 1.23E+003.
  out += n.IsZero() ? '0' : n.digits[0];
  if (decimals > 0) {
    out += kDecimal;
    for (int i = 1; i <= decimals; ++i) {
      char d = n.At(i);
      out += d ? d : '0';
    }
  }
  AppendExponent(out, n.IsZero() ? 0 : n.scale - 1, e, expDigits, true);
}

// "G": fixed unless the exponent is at least the precision or below -4.
void AppendGeneral(std::string& out, const Number& n, int precision, char e) {
  // The exponent is scale - 1, which turns the two limits into these tests. 0.0001 has scale -3
  // and stays fixed; 0.00001 has scale -4 and prints as 1E-05.
  if (!n.IsZero() && (n.scale > precision || n.scale < -3)) {
    out += n.digits[0];
    if (n.count > 1) {
      out += kDecimal;
      out.append(n.digits + 1, static_cast<size_t>(n.count - 1));
    }
    AppendExponent(out, n.scale - 1, e, 2, true);
    return;
  }
  int i = 0;
  if (n.scale > 0) {
    for (; i < n.scale; ++i) {
      char d = n.At(i);
      out += d ? d : '0';
    }
  } else {
    out += '0';
  }
  if (i < n.count) {
    out += kDecimal;
    // Zeros between the point and the first digit. With a positive scale the count is negative and
    // nothing is added.
    AppendRepeat(out, '0', -n.scale);
    out.append(n.digits + i, static_cast<size_t>(n.count - i));
  }
}

// One ';'-separated section of a custom pattern, as offsets.
struct CustomSection {
  size_t begin = 0, end = 0;
};

// End of the section that starts at `from`: the next ';' outside quotes and
// escapes.
size_t SectionEnd(std::string_view f, size_t from) {
  size_t k = from;
  while (k < f.size()) {
    char c = f[k];
    if (c == '\'' || c == '"') {
      ++k;
      while (k < f.size() && f[k] != c) ++k;
      if (k < f.size()) ++k;
    } else if (c == '\\') {
      // An escape at the very end moves k past the text, so the function returns the size after
      // the loop and not k.
      k += 2;
    } else if (c == ';') {
      return k;
    } else {
      ++k;
    }
  }
  return f.size();
}

// Section `index` (0 positive, 1 negative, 2 zero); a missing or empty
// section falls back to the first.
CustomSection FindSection(std::string_view f, int index) {
  CustomSection first{0, SectionEnd(f, 0)};
  size_t at = first.end;
  for (int current = 1; current <= index; ++current) {
    // Too few sections: zero under "0;(0)" asks for index 2, finds no second separator and uses
    // the first section.
    if (at >= f.size()) return first;
    size_t b = at + 1;
    size_t e = SectionEnd(f, b);
    if (current == index) return b == e ? first : CustomSection{b, e};
    at = e;
  }
  return first;
}

// A custom pattern, as the runtime reads it: digit placeholders '0' and '#',
// the first '.', ',' for groups (or, right before the point, scaling by
// thousands), '%' and per mille, "E+0" exponents, quotes, '\\' escapes and up
// to three ';' sections (positive, negative, zero).
void AppendCustom(std::string& out, Number n, std::string_view format) {
  // The section is chosen from the value before rounding, and the loop below corrects the choice
  // if rounding leaves zero. `n` is a copy because its scale and sign are changed on the way.
  CustomSection sec = FindSection(format, n.IsZero() ? 2 : n.negative ? 1 : 0);
  int digitCount, decimalPos, firstDigit, lastDigit, scaleAdjust;
  bool scientific, groups;
  // Measures the section before anything is written, since the first placeholder already depends
  // on how many follow. It repeats at most once: 0.001 under "0.0;-0.0;none" rounds to zero, so
  // the third section is measured instead, and a zero takes the branch that leaves the loop.
  for (;;) {
    digitCount = 0;
    decimalPos = -1;
    firstDigit = 0x7FFFFFFF;
    lastDigit = 0;
    scientific = false;
    groups = false;
    scaleAdjust = 0;
    int commaPos = -1, commaCount = 0;
    for (size_t k = sec.begin; k < sec.end;) {
      char c = format[k++];
      switch (c) {
        case '#':
          ++digitCount;
          break;
        case '0':
          // Placeholders seen before the first '0'; `lastDigit` counts those up to and including
          // the last one. Both are made relative to the point after the scan.
          if (firstDigit == 0x7FFFFFFF) firstDigit = digitCount;
          ++digitCount;
          lastDigit = digitCount;
          break;
        case '.':
          if (decimalPos < 0) decimalPos = digitCount;
          break;
        case ',':
          // A comma's meaning depends on what follows it, so its position and the length of its
          // run are kept until the scan ends. In "0,," the run touches the point and divides by a
          // million; in "#,##0" digits follow and it means grouping. Commas before the first
          // placeholder or after the point are ignored.
          if (digitCount > 0 && decimalPos < 0) {
            if (commaPos >= 0) {
              if (commaPos == digitCount) {
                ++commaCount;
                break;
              }
              groups = true;
            }
            commaPos = digitCount;
            commaCount = 1;
          }
          break;
        case '%':
          scaleAdjust += 2;
          break;
        case '\'':
        case '"':
          while (k < sec.end && format[k++] != c) {
          }
          break;
        case '\\':
          if (k < sec.end) ++k;
          break;
        case 'E':
        case 'e':
          // Without a '0' after it, or after its sign, the letter is ordinary text, and a pattern
          // may contain a word with an e in it.
          if ((k < sec.end && format[k] == '0') ||
              (k + 1 < sec.end && (format[k] == '+' || format[k] == '-') && format[k + 1] == '0')) {
            ++k;
            while (k < sec.end && format[k] == '0') ++k;
            scientific = true;
          }
          break;
        default:
          if (static_cast<unsigned char>(c) == 0xE2 && k + 1 < sec.end &&
              static_cast<unsigned char>(format[k]) == 0x80 &&
              static_cast<unsigned char>(format[k + 1]) == 0xB0) {
            scaleAdjust += 3;  // per mille sign
            k += 2;
          }
          break;
      }
    }
    if (decimalPos < 0) decimalPos = digitCount;
    if (commaPos >= 0) {
      if (commaPos == decimalPos)
        scaleAdjust -= commaCount * 3;
      else
        groups = true;
    }
    if (!n.IsZero()) {
      n.scale += scaleAdjust;
      // Digits to keep: in scientific form as many as there are placeholders, otherwise the
      // integer digits plus the decimal places. 12.345 under "0.00" has scale 2, three
      // placeholders and one before the point, so 2 + 3 - 1 = 4 digits stay and 12.35 is printed.
      int pos = scientific ? digitCount : n.scale + digitCount - decimalPos;
      RoundNumber(n, pos);
      if (n.IsZero()) {
        CustomSection zero = FindSection(format, 2);
        // FindSection falls back to the first section, so an equal start means the same section
        // was already measured.
        if (zero.begin != sec.begin) {
          sec = zero;
          continue;
        }
      }
    } else {
      n.negative = false;
      n.scale = 0;
    }
    break;
  }
  // The first section starts at offset 0. A negative number in its own section gets no automatic
  // minus, because the section writes its own marks: -5 under "0;(0)" prints (5).
  bool negativeSection = sec.begin != 0;
  // From here on positions count from the point: 1 is the units digit, 0 the first decimal.
  // "#,##0.00" gives firstDigit 1 and lastDigit -2, so one integer digit and two decimals are
  // forced.
  firstDigit = firstDigit < decimalPos ? decimalPos - firstDigit : 0;
  lastDigit = lastDigit > decimalPos ? decimalPos - lastDigit : 0;
  int digPos, adjust;
  if (scientific) {
    digPos = decimalPos;
    adjust = 0;
  } else {
    // `adjust` compares the integer digits with their placeholders. Above zero, the surplus is
    // printed ahead of the first placeholder: 123.4 under "0.0" has adjust 2 and writes 12 before
    // that placeholder writes 3. Below zero, that many leading placeholders have no digit of their
    // own.
    digPos = n.scale > decimalPos ? n.scale : decimalPos;
    adjust = n.scale - decimalPos;
  }
  // Group separators go after the digit at positions 3k+1 counted from the
  // point, up to the number of integer digits printed.
  int printed = digPos + (adjust < 0 ? adjust : 0);
  // Keeps separators out of places where no digit is printed ahead of them. Under "#,##0", 1234567
  // gets commas after positions 7 and 4, while 12 has a limit of 2 and gets none.
  int groupLimit = std::max(firstDigit, printed);
  auto groupAfter = [&](int pos) { return groups && pos > 1 && (pos - 1) % 3 == 0 && pos - 1 < groupLimit; };
  if (n.negative && !negativeSection && !n.IsZero()) out += '-';
  bool pointWritten = false;
  int cur = 0;
  for (size_t k = sec.begin; k < sec.end;) {
    char c = format[k++];
    if (adjust > 0 && (c == '#' || c == '0' || c == '.')) {
      while (adjust > 0) {
        char d = n.At(cur);
        if (d) ++cur;
        out += d ? d : '0';
        if (groupAfter(digPos)) out += kGroup;
        --digPos;
        --adjust;
      }
    }
    switch (c) {
      case '#':
      case '0': {
        char d;
        // A '\0' left in `d` prints nothing, but the position still moves on. Leading places print
        // 0 from the first '0' placeholder onward; places after the last digit print 0 as far as
        // the last one. So 1 under "0.0#" gives 1.0.
        if (adjust < 0) {
          ++adjust;
          d = digPos <= firstDigit ? '0' : '\0';
        } else {
          d = n.At(cur);
          if (d)
            ++cur;
          else
            d = digPos > lastDigit ? '0' : '\0';
        }
        if (d) {
          out += d;
          if (groupAfter(digPos)) out += kGroup;
        }
        --digPos;
        break;
      }
      case '.':
        // The point belongs between positions 1 and 0 and is written once. It appears when a
        // decimal is forced or a digit remains, so 5 under "0.##" prints 5 with no trailing point.
        if (digPos != 0 || pointWritten) break;
        if (lastDigit < 0 || (decimalPos < digitCount && n.At(cur) != '\0')) {
          out += kDecimal;
          pointWritten = true;
        }
        break;
      case '%':
        out += '%';
        break;
      case ',':
        break;
      case '\'':
      case '"':
        while (k < sec.end && format[k] != c) out += format[k++];
        if (k < sec.end) ++k;
        break;
      case '\\':
        if (k < sec.end) out += format[k++];
        break;
      case 'E':
      case 'e': {
        bool plus = false;
        int zeros = 0;
        if (scientific) {
          if (k < sec.end && format[k] == '0') {
            ++zeros;
          } else if (k + 1 < sec.end && format[k] == '+' && format[k + 1] == '0') {
            plus = true;
          } else if (k + 1 < sec.end && format[k] == '-' && format[k + 1] == '0') {
          } else {
            out += c;
            break;
          }
          while (++k < sec.end && format[k] == '0') ++zeros;
          zeros = std::min(zeros, 10);
          // The exponent left over once decimalPos digits stand before the point. 1234.5 under
          // "0.00E+00" has scale 4 and one such digit, so it prints 1.23E+03.
          int e = n.IsZero() ? 0 : n.scale - decimalPos;
          AppendExponent(out, e, c, zeros, plus);
          // A later exponent group in the same section is then copied as text, so the exponent is
          // written once.
          scientific = false;
        } else {
          out += c;
          if (k < sec.end && (format[k] == '+' || format[k] == '-')) out += format[k++];
          while (k < sec.end && format[k] == '0') out += format[k++];
        }
        break;
      }
      default:
        // The bytes of a per mille sign also pass through here one at a time; its scaling was
        // already applied after the scan.
        out += c;
        break;
    }
  }
}

// Where the digits came from: integers take D, floating point has a digit
// limit for G.
enum class Source { Integer, Single, Double };

// A standard format (C, D, E, F, G, N, P) over the digits of a number.

void AppendNumber(std::string& out, Number& n, Source src, char spec, int precision) {
  // Clearing this bit makes an ASCII letter upper case, and ParseStandard has made sure `spec` is
  // one. The original case still decides between e and E in the exponent.
  char upper = static_cast<char>(spec & ~0x20);
  switch (upper) {
    case 'C': {
      int p = precision < 0 ? 2 : precision;
      // The scale counts the integer digits, so adding p keeps exactly p decimals. Rounding comes
      // before the sign is tested because a value that rounds to zero loses its sign. The same
      // order holds in the cases below.
      RoundNumber(n, n.scale + p);
      if (n.negative) out += '(';
      out += kCurrency;
      AppendFixed(out, n, p, true);
      if (n.negative) out += ')';
      return;
    }
    case 'D': {
      if (src != Source::Integer) throw FormatException(kBadSpecifier);
      if (n.negative) out += '-';
      // Zero has scale 0 but prints one digit, hence the special case. -42 under D5 prints -00042:
      // the precision counts digits and not the sign.
      AppendRepeat(out, '0', precision - (n.IsZero() ? 1 : n.scale));
      if (n.IsZero()) {
        out += '0';
      } else {
        for (int i = 0; i < n.scale; ++i) out += n.At(i) ? n.At(i) : '0';
      }
      return;
    }
    case 'E': {
      int p = precision < 0 ? 6 : precision;
      RoundNumber(n, p + 1);
      if (n.negative) out += '-';
      AppendScientific(out, n, p, spec == 'e' ? 'e' : 'E', 3);
      return;
    }
    case 'F':
    case 'N': {
      int p = precision < 0 ? 2 : precision;
      RoundNumber(n, n.scale + p);
      if (n.negative) out += '-';
      AppendFixed(out, n, p, upper == 'N');
      return;
    }
    case 'G': {
      int p = precision;
      if (src == Source::Integer) {
        if (p <= 0) p = n.IsZero() ? 1 : std::max(n.scale, 1);
      } else {
        int def = src == Source::Double ? 15 : 7;
        int cap = src == Source::Double ? 17 : 9;
        if (p <= 0) p = def;
        // Digits stop at the type's limit; the switch to exponent form
        // still honours the asked precision.
        RoundNumber(n, std::min(p, cap));
        if (n.negative) out += '-';
        AppendGeneral(out, n, p, spec == 'g' ? 'e' : 'E');
        return;
      }
      // An integer with fewer digits asked for than it has goes to exponent form: 1200 under G2
      // has scale 4 and prints 1.2E+03.
      RoundNumber(n, p);
      if (n.negative) out += '-';
      AppendGeneral(out, n, p, spec == 'g' ? 'e' : 'E');
      return;
    }
    case 'P': {
      int p = precision < 0 ? 2 : precision;
      // Moving the scale by two multiplies by 100 without touching a digit, and it must precede
      // the rounding: 0.1234 under P1 keeps 3 digits and prints 12.3 %.
      if (!n.IsZero()) n.scale += 2;
      RoundNumber(n, n.scale + p);
      if (n.negative) out += '-';
      AppendFixed(out, n, p, true);
      out += " %";
      return;
    }
    case 'R':
      // Handled by the caller for floating point.
      throw FormatException(kBadSpecifier);
    default:
      throw FormatException(kBadSpecifier);
  }
}

void AppendHex(std::string& out, uint64_t bits, bool lower, int precision) {
  char tmp[20];
  auto r = std::to_chars(tmp, tmp + sizeof tmp, bits, 16);
  int len = static_cast<int>(r.ptr - tmp);
  AppendRepeat(out, '0', precision - len);
  for (char* p = tmp; p < r.ptr; ++p) out += lower ? *p : static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
}

// `magnitude` with `negative` serves the decimal forms, while `bits` holds the two's complement
// value for hex. Both describe the same number.
void AppendInteger(std::string& out, uint64_t magnitude, bool negative, int size, uint64_t bits,
                   std::string_view format) {
  char spec;
  int precision;
  bool standard = ParseStandard(format, spec, precision);
  if (standard && (spec == 'X' || spec == 'x')) {
    // Cuts sign extension down to the type's own width, so -1 in one byte prints FF. Eight bytes
    // are handled apart because shifting a 64-bit value by 64 is undefined.
    uint64_t mask = size >= 8 ? ~uint64_t{0} : ((uint64_t{1} << (size * 8)) - 1);
    AppendHex(out, bits & mask, spec == 'x', precision);
    return;
  }
  if (standard && (spec == 'G' || spec == 'g' || spec == 'D' || spec == 'd') && precision <= 0) {
    // The common case: plain digits.
    if (negative) out += '-';
    char tmp[24];
    auto r = std::to_chars(tmp, tmp + sizeof tmp, magnitude);
    out.append(tmp, r.ptr);
    return;
  }
  Number n;
  FromInteger(magnitude, negative, n);
  if (standard)
    AppendNumber(out, n, Source::Integer, spec, precision);
  else
    AppendCustom(out, n, format);
}

// NaN and the infinities are written before the format is parsed, so they ignore it and even an
// invalid specifier raises nothing for them.
void AppendFloating(std::string& out, double v, bool single, std::string_view format) {
  if (std::isnan(v)) {
    out += "NaN";
    return;
  }
  if (std::isinf(v)) {
    out += v < 0 ? "-Infinity" : "Infinity";
    return;
  }
  char spec;
  int precision;
  bool standard = ParseStandard(format, spec, precision);
  int def = single ? 7 : 15;
  int cap = single ? 9 : 17;
  Source src = single ? Source::Single : Source::Double;
  Number n;
  if (!standard) {
    FromDouble(v, def, n);
    AppendCustom(out, n, format);
    return;
  }
  char upper = static_cast<char>(spec & ~0x20);
  if (upper == 'R') {
    FromDouble(v, def, n);
    // Round-trip: the short form when it reads back as the same value.
    char text[48];
    int len = 0;
    // Spells the digits as .125e2 for 12.5, the layout Number itself uses, so the scale serves as
    // the exponent unchanged. The sign is left out, and the comparisons below use the absolute
    // value.
    text[len++] = '.';
    for (int i = 0; i < n.count; ++i) text[len++] = n.digits[i];
    text[len++] = 'e';
    auto r = std::to_chars(text + len, text + sizeof text, n.scale);
    len = static_cast<int>(r.ptr - text);
    bool same;
    if (n.IsZero()) {
      same = true;
    } else if (single) {
      float back = 0;
      std::from_chars(text, text + len, back);
      same = back == static_cast<float>(std::fabs(v));
    } else {
      char padded[15];
      for (int i = 0; i < 15; ++i) padded[i] = n.At(i) ? n.At(i) : '0';
      // The padding matters because Read15 reads fifteen characters. 0.30000000000000004 gives 0.3
      // at 15 digits, which reads back as a different double, so 17 digits are printed instead.
      same = legacy::Read15(padded, n.scale) == std::fabs(v);
    }
    int p = same ? def : cap;
    if (!same) FromDouble(v, cap, n);
    if (n.negative) out += '-';
    AppendGeneral(out, n, p, 'E');
    return;
  }
  int digits = def;
  // G and E may ask for more digits than the default, up to the cap; E needs one more than its
  // precision for the digit before the point. The other formats keep the default, and decimals
  // beyond it print as zeros.
  if (upper == 'G' && precision > def) digits = std::min(precision, cap);
  if (upper == 'E' && precision + 1 > def) digits = std::min(precision + 1, cap);
  if (upper == 'D' || upper == 'X') throw FormatException(kBadSpecifier);
  FromDouble(v, digits, n);
  AppendNumber(out, n, src, spec, precision);
}

void AppendEnum(std::string& out, const FormatArg& a, std::string_view format) {
  char c = format.empty() ? 'G' : format[0];
  if (format.size() > 1) throw FormatException(kBadEnumFormat);
  switch (c) {
    case 'G':
    case 'g':
    case 'F':
    case 'f': {
      // F gives the same result as G. A value with an empty name falls through and is printed as a
      // number.
      std::string_view name = a.enumName();
      if (!name.empty()) {
        out += name;
        return;
      }
      [[fallthrough]];
    }
    case 'D':
    case 'd': {
      int64_t v = a.enumValue();
      char tmp[24];
      auto r = a.enumUnsigned() ? std::to_chars(tmp, tmp + sizeof tmp, static_cast<uint64_t>(v))
                                : std::to_chars(tmp, tmp + sizeof tmp, v);
      out.append(tmp, r.ptr);
      return;
    }
    case 'X':
    case 'x': {
      int size = a.size();
      uint64_t mask = size >= 8 ? ~uint64_t{0} : ((uint64_t{1} << (size * 8)) - 1);
      uint64_t bits = static_cast<uint64_t>(a.enumValue()) & mask;
      // Two hex digits per byte, in upper case for x as well: 255 in a four-byte enum prints
      // 000000FF.
      AppendHex(out, bits, false, size * 2);
      return;
    }
    default:
      throw FormatException(kBadEnumFormat);
  }
}

void AppendUtf8(std::string& out, uint32_t cp) {
  // A surrogate half has no UTF-8 form of its own, so the replacement character is written. At
  // most three bytes are produced, so `cp` must not exceed 0xFFFF.
  if (cp >= 0xD800 && cp <= 0xDFFF) cp = 0xFFFD;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// UTF-16 length of a UTF-8 piece: padding counts the runtime's characters.
size_t Utf16Units(std::string_view s) {
  size_t units = 0;
  for (unsigned char c : s) {
    // Continuation bytes are skipped. A lead byte of 0xF0 or more starts a character that takes
    // two UTF-16 units, so it counts twice.
    if ((c & 0xC0) != 0x80) ++units;
    if (c >= 0xF0) ++units;
  }
  return units;
}

}  // namespace

// Null, bool, char, string and object arguments ignore the format text. Null writes nothing, yet
// AppendFormat still pads it to the item's width.
void AppendValue(std::string& out, const FormatArg& a, std::string_view format) {
  switch (a.kind()) {
    case FormatArg::Kind::Null:
      return;
    case FormatArg::Kind::Bool:
      out += a.boolValue() ? "True" : "False";
      return;
    case FormatArg::Kind::Char:
      AppendUtf8(out, a.charValue());
      return;
    case FormatArg::Kind::Int: {
      int64_t v = a.intValue();
      // Negating in unsigned arithmetic is defined for every value, including the smallest
      // int64_t, whose magnitude has no signed form.
      uint64_t mag = v < 0 ? uint64_t{0} - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
      AppendInteger(out, mag, v < 0, a.size(), static_cast<uint64_t>(v), format);
      return;
    }
    case FormatArg::Kind::UInt:
      AppendInteger(out, a.uintValue(), false, a.size(), a.uintValue(), format);
      return;
    case FormatArg::Kind::Single:
      AppendFloating(out, a.singleValue(), true, format);
      return;
    case FormatArg::Kind::Double:
      AppendFloating(out, a.doubleValue(), false, format);
      return;
    case FormatArg::Kind::String:
      out += a.stringValue();
      return;
    case FormatArg::Kind::Enum:
      AppendEnum(out, a, format);
      return;
    case FormatArg::Kind::Object:
      a.appendObject(out);
      return;
  }
}

// Appends as it goes, so when a later item throws, the text written before it stays in `out`.
void AppendFormat(std::string& out, std::string_view f, std::span<const FormatArg> args) {
  const size_t len = f.size();
  size_t pos = 0;
  std::string escapedFormat;
  for (;;) {
    // Literal text up to the next item; doubled braces stand for themselves.
    while (pos < len) {
      size_t run = pos;
      while (run < len && f[run] != '{' && f[run] != '}') ++run;
      out.append(f.data() + pos, run - pos);
      pos = run;
      if (pos == len) break;
      char c = f[pos];
      // Pairs are tested first, which leaves a lone '{' to open an item and a lone '}' as an
      // error.
      if (pos + 1 < len && f[pos + 1] == c) {
        out += c;
        pos += 2;
        continue;
      }
      if (c == '}') throw FormatException(kBadFormat);
      break;
    }
    if (pos == len) return;
    ++pos;  // past '{'
    if (pos == len || f[pos] < '0' || f[pos] > '9') throw FormatException(kBadFormat);
    int index = 0;
    char c;
    do {
      // The limit in the loop condition stops the number long before an int could overflow. The
      // width below is bounded the same way.
      index = index * 10 + (f[pos] - '0');
      ++pos;
      if (pos == len) throw FormatException(kBadFormat);
      c = f[pos];
    } while (c >= '0' && c <= '9' && index < 1000000);
    // Checked before the rest of the item is parsed, so a bad index is reported ahead of a syntax
    // error that follows it.
    if (static_cast<size_t>(index) >= args.size()) throw FormatException(kBadIndex);
    while (pos < len && (c = f[pos]) == ' ') ++pos;
    bool left = false;
    int width = 0;
    if (c == ',') {
      ++pos;
      while (pos < len && f[pos] == ' ') ++pos;
      if (pos == len) throw FormatException(kBadFormat);
      c = f[pos];
      if (c == '-') {
        left = true;
        ++pos;
        if (pos == len) throw FormatException(kBadFormat);
        c = f[pos];
      }
      if (c < '0' || c > '9') throw FormatException(kBadFormat);
      do {
        width = width * 10 + (c - '0');
        ++pos;
        if (pos == len) throw FormatException(kBadFormat);
        c = f[pos];
      } while (c >= '0' && c <= '9' && width < 1000000);
    }
    while (pos < len && (c = f[pos]) == ' ') ++pos;
    std::string_view itemFormat;
    if (c == ':') {
      // The format part runs to the closing brace; doubled braces in it stand
      // for themselves (rare, so only then is a copy made).
      size_t start = ++pos;
      bool escaped = false;
      for (;;) {
        if (pos == len) throw FormatException(kBadFormat);
        c = f[pos++];
        if (c == '{') {
          if (pos >= len || f[pos] != '{') throw FormatException(kBadFormat);
          ++pos;
          escaped = true;
        } else if (c == '}') {
          if (pos < len && f[pos] == '}') {
            ++pos;
            escaped = true;
          } else {
            // Steps back so that the check after the format part finds the closing brace, just as
            // it does for an item without one.
            --pos;
            break;
          }
        }
      }
      itemFormat = f.substr(start, pos - start);
      if (escaped) {
        escapedFormat.clear();
        for (size_t k = 0; k < itemFormat.size(); ++k) {
          escapedFormat += itemFormat[k];
          // The scan above let through doubled braces alone, so a brace is followed by its twin
          // and that one is skipped.
          if ((itemFormat[k] == '{' || itemFormat[k] == '}') && k + 1 < itemFormat.size()) ++k;
        }
        // The view now points into `escapedFormat`, which is declared outside the loop so that it
        // lives until AppendValue has used it. The next escaped item overwrites it.
        itemFormat = escapedFormat;
      }
    }
    if (pos >= len || f[pos] != '}') throw FormatException(kBadFormat);
    ++pos;
    // The value is written straight into `out` and measured afterwards. Right alignment then
    // inserts the spaces in front of it: 42 under {0,6} gets four. A value wider than the field is
    // left whole.
    size_t start = out.size();
    AppendValue(out, args[static_cast<size_t>(index)], itemFormat);
    if (width == 0) continue;
    size_t units = Utf16Units(std::string_view(out).substr(start));
    if (units < static_cast<size_t>(width)) {
      size_t pad = static_cast<size_t>(width) - units;
      if (left)
        out.append(pad, ' ');
      else
        out.insert(start, pad, ' ');
    }
  }
}

std::string Format(std::string_view format, std::span<const FormatArg> args) {
  std::string out;
  // A short result stays in the string itself: reserving would allocate.
  if (format.size() > 15) out.reserve(format.size() + 16);
  AppendFormat(out, format, args);
  return out;
}

// The list's array lives until the caller's full expression ends, so the span stays valid for the
// call, and the returned string holds its own characters.
std::string Format(std::string_view format, std::initializer_list<FormatArg> args) {
  return Format(format, std::span<const FormatArg>(args.begin(), args.size()));
}

}  // namespace runtime
