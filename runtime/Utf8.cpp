#include "runtime/Utf8.h"

#include <algorithm>
#include <cstring>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace runtime {
namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD";

enum class StepKind { Valid, Invalid, Incomplete };
struct Step {
  StepKind kind;
  size_t length;  // bytes taken by the sequence (or by the invalid unit)
};

// One sequence at the front of p[0..n), n >= 1. The runtime's decoder treats a
// lead byte together with an out-of-range second byte (an overlong, a UTF-16
// surrogate, a value above U+10FFFF) as one invalid unit, while a lead byte
// followed by a byte that is no continuation at all is invalid alone.
inline Step Scan(const uint8_t* p, size_t n) {
  const uint8_t b = p[0];
  if (b < 0x80) return {StepKind::Valid, 1};
  if (b < 0xC2 || b > 0xF4) return {StepKind::Invalid, 1};
  const size_t need = b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
  uint8_t lo = 0x80, hi = 0xBF;
  if (b == 0xE0) lo = 0xA0;
  else if (b == 0xED) hi = 0x9F;
  else if (b == 0xF0) lo = 0x90;
  else if (b == 0xF4) hi = 0x8F;
  for (size_t k = 1; k <= need; ++k) {
    if (k >= n) return {StepKind::Incomplete, k};
    const uint8_t c = p[k];
    if ((c & 0xC0) != 0x80) return {StepKind::Invalid, k};
    if (k == 1 && (c < lo || c > hi)) return {StepKind::Invalid, 2};
  }
  return {StepKind::Valid, need + 1};
}

// The end of the run of ASCII bytes starting at p[i], eight bytes at a time.
size_t AsciiRunEnd(const uint8_t* p, size_t i, size_t n) {
  constexpr uint64_t kHighBits = 0x8080808080808080ULL;
  while (i + 8 <= n) {
    uint64_t word;
    std::memcpy(&word, p + i, 8);
    if (word & kHighBits) break;
    i += 8;
  }
  while (i < n && p[i] < 0x80) ++i;
  return i;
}

// A valid three-byte sequence at p[i]. Its second byte's range depends on the
// lead: E0 takes A0-BF (no overlong form), ED 80-9F (no surrogate), the rest
// any continuation byte; Hangul from U+D000 on leads with ED.
inline bool ValidThree(const uint8_t* p, size_t i, size_t n) {
  if (i + 2 >= n) return false;
  const uint8_t b = p[i];
  const uint8_t c = p[i + 1];
  if (b < 0xE0 || b > 0xEF || (p[i + 2] & 0xC0) != 0x80) return false;
  if (b == 0xE0) return c >= 0xA0 && c <= 0xBF;
  if (b == 0xED) return c >= 0x80 && c <= 0x9F;
  return (c & 0xC0) == 0x80;
}

// The end of the run of complete, valid sequences starting at p[i].
size_t ValidRunEnd(const uint8_t* p, size_t i, size_t n) {
  while (i < n) {
    i = AsciiRunEnd(p, i, n);
    if (i == n) break;
    // Two- and three-byte sequences (most non-Latin table text) are checked
    // here without the general scan.
    const uint8_t b = p[i];
    if (b >= 0xC2 && b <= 0xDF && i + 1 < n && (p[i + 1] & 0xC0) == 0x80) {
      i += 2;
      continue;
    }
    if (ValidThree(p, i, n)) {
      // Such text comes in runs (Hangul, kana, CJK): stay in the run.
      do i += 3;
      while (ValidThree(p, i, n));
      continue;
    }
    const Step step = Scan(p + i, n - i);
    if (step.kind != StepKind::Valid) break;
    i += step.length;
  }
  return i;
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define VORN_UTF8_SSSE3 1

// Whole-text validity sixteen bytes at a time: each byte is classified by
// table lookups on the high and low nibbles of the byte before it and on its
// own high nibble (a bit per kind of fault), and the bytes that must be the
// third or fourth of a sequence are checked against the continuations found.
// It accepts exactly the sequences Scan accepts.
namespace simd {

constexpr uint8_t kTooShort = 1 << 0;   // lead then no continuation
constexpr uint8_t kTooLong = 1 << 1;    // ASCII then continuation
constexpr uint8_t kOverlong3 = 1 << 2;  // E0 80-9F
constexpr uint8_t kTooLarge = 1 << 3;   // F4 90-BF, F5-FF
constexpr uint8_t kSurrogate = 1 << 4;  // ED A0-BF
constexpr uint8_t kOverlong2 = 1 << 5;  // C0, C1
constexpr uint8_t kTooLarge1000 = 1 << 6;
constexpr uint8_t kOverlong4 = 1 << 6;  // F0 80-8F
constexpr uint8_t kTwoConts = 1 << 7;   // a continuation after a continuation
constexpr uint8_t kCarry = kTooShort | kTooLong | kTwoConts;

alignas(16) constexpr uint8_t kByte1High[16] = {
    kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong,
    kTwoConts, kTwoConts, kTwoConts, kTwoConts,
    kTooShort | kOverlong2,
    kTooShort,
    kTooShort | kOverlong3 | kSurrogate,
    kTooShort | kTooLarge | kTooLarge1000 | kOverlong4};
alignas(16) constexpr uint8_t kByte1Low[16] = {
    kCarry | kOverlong3 | kOverlong2 | kOverlong4,
    kCarry | kOverlong2,
    kCarry,
    kCarry,
    kCarry | kTooLarge,
    kCarry | kTooLarge | kTooLarge1000,
    kCarry | kTooLarge | kTooLarge1000,
    kCarry | kTooLarge | kTooLarge1000,
    kCarry | kTooLarge | kTooLarge1000,
    kCarry | kTooLarge | kTooLarge1000,
    kCarry | kTooLarge | kTooLarge1000,
    kCarry | kTooLarge | kTooLarge1000,
    kCarry | kTooLarge | kTooLarge1000,
    kCarry | kTooLarge | kTooLarge1000 | kSurrogate,
    kCarry | kTooLarge | kTooLarge1000,
    kCarry | kTooLarge | kTooLarge1000};
alignas(16) constexpr uint8_t kByte2High[16] = {
    kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort,
    kTooLong | kOverlong2 | kTwoConts | kOverlong3 | kTooLarge1000 | kOverlong4,
    kTooLong | kOverlong2 | kTwoConts | kOverlong3 | kTooLarge,
    kTooLong | kOverlong2 | kTwoConts | kSurrogate | kTooLarge,
    kTooLong | kOverlong2 | kTwoConts | kSurrogate | kTooLarge,
    kTooShort, kTooShort, kTooShort, kTooShort};
// Lanes 0-15 pick bytes 16-n.. of a block ending at a text's end; the rest
// clear the lanes past it.
alignas(16) constexpr uint8_t kTailShuffle[32] = {
    0,    1,    2,    3,    4,    5,    6,    7,    8,    9,    10,   11,   12,   13,   14,   15,
    0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80};

__attribute__((target("ssse3"))) inline __m128i Faults(__m128i input, __m128i prev) {
  const __m128i low = _mm_set1_epi8(0x0F);
  const __m128i prev1 = _mm_alignr_epi8(input, prev, 15);
  const __m128i b1High = _mm_shuffle_epi8(_mm_load_si128(reinterpret_cast<const __m128i*>(kByte1High)),
                                          _mm_and_si128(_mm_srli_epi16(prev1, 4), low));
  const __m128i b1Low = _mm_shuffle_epi8(_mm_load_si128(reinterpret_cast<const __m128i*>(kByte1Low)),
                                         _mm_and_si128(prev1, low));
  const __m128i b2High = _mm_shuffle_epi8(_mm_load_si128(reinterpret_cast<const __m128i*>(kByte2High)),
                                          _mm_and_si128(_mm_srli_epi16(input, 4), low));
  const __m128i special = _mm_and_si128(_mm_and_si128(b1High, b1Low), b2High);
  // Bytes two after an E0-EF lead or three after an F0-FF lead must be
  // continuations, which the lookups mark as two in a row.
  const __m128i prev2 = _mm_alignr_epi8(input, prev, 14);
  const __m128i prev3 = _mm_alignr_epi8(input, prev, 13);
  const __m128i third = _mm_subs_epu8(prev2, _mm_set1_epi8(static_cast<char>(0xE0 - 0x80)));
  const __m128i fourth = _mm_subs_epu8(prev3, _mm_set1_epi8(static_cast<char>(0xF0 - 0x80)));
  const __m128i must23 = _mm_and_si128(_mm_or_si128(third, fourth), _mm_set1_epi8(static_cast<char>(0x80)));
  return _mm_xor_si128(must23, special);
}

__attribute__((target("ssse3"))) bool Valid(const uint8_t* p, size_t n) noexcept {
  __m128i prev = _mm_setzero_si128();
  __m128i faults = _mm_setzero_si128();
  size_t i = 0;
  for (; i + 16 <= n; i += 16) {
    const __m128i input = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    // An ASCII block after a complete sequence needs no lookups.
    if (_mm_movemask_epi8(_mm_or_si128(input, prev)) == 0) continue;
    faults = _mm_or_si128(faults, Faults(input, prev));
    prev = input;
  }
  // The last bytes, zero-filled: a zero after a cut-off sequence is a fault,
  // so a text cut off at its end is refused like any other.
  __m128i input = _mm_setzero_si128();
  const size_t rest = n - i;
  if (rest != 0) {
    if (n >= 16) {
      const __m128i last = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + n - 16));
      input = _mm_shuffle_epi8(last, _mm_loadu_si128(reinterpret_cast<const __m128i*>(kTailShuffle + 16 - rest)));
    } else {
      alignas(16) uint8_t buf[16] = {};
      std::memcpy(buf, p, rest);
      input = _mm_load_si128(reinterpret_cast<const __m128i*>(buf));
    }
  }
  faults = _mm_or_si128(faults, Faults(input, prev));
  return _mm_movemask_epi8(_mm_cmpeq_epi8(faults, _mm_setzero_si128())) == 0xFFFF;
}

bool Supported() noexcept {
  static const bool supported = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("ssse3") != 0;
  }();
  return supported;
}

}  // namespace simd
#endif

}  // namespace

bool IsValidUtf8(std::span<const uint8_t> bytes) noexcept {
#ifdef VORN_UTF8_SSSE3
  if (simd::Supported()) return simd::Valid(bytes.data(), bytes.size());
#endif
  return ValidRunEnd(bytes.data(), 0, bytes.size()) == bytes.size();
}

template <bool Strict>
bool Utf8Decoder::Decode(std::span<const uint8_t> bytes, std::string& out, bool flush) {
  std::vector<uint8_t> joined;
  const uint8_t* p = bytes.data();
  size_t n = bytes.size();
  if (pendingCount_ != 0) {
    joined.assign(pending_, pending_ + pendingCount_);
    joined.insert(joined.end(), bytes.begin(), bytes.end());
    pendingCount_ = 0;
    p = joined.data();
    n = joined.size();
  }
  out.reserve(out.size() + n);
  // Valid bytes are appended a run at a time; only an invalid or cut-off
  // sequence interrupts a run.
  size_t runStart = 0;
  size_t i = 0;
  while (i < n) {
    i = ValidRunEnd(p, i, n);
    if (i == n) break;
    const Step step = Scan(p + i, n - i);
    out.append(reinterpret_cast<const char*>(p + runStart), i - runStart);
    if (step.kind == StepKind::Invalid) {
      if constexpr (Strict) {
        Reset();
        return false;
      }
      out.append(kReplacement, 3);
    } else if (flush) {
      if constexpr (Strict) {
        Reset();
        return false;
      }
      out.append(kReplacement, 3);
    } else {
      for (size_t k = 0; k < step.length; ++k) pending_[k] = p[i + k];
      pendingCount_ = static_cast<uint8_t>(step.length);
    }
    i += step.length;
    runStart = i;
  }
  out.append(reinterpret_cast<const char*>(p + runStart), n - runStart);
  return true;
}

void Utf8Decoder::DecodeLossy(std::span<const uint8_t> bytes, std::string& out, bool flush) {
  Decode<false>(bytes, out, flush);
}

bool Utf8Decoder::DecodeStrict(std::span<const uint8_t> bytes, std::string& out, bool flush) {
  return Decode<true>(bytes, out, flush);
}

int Utf8Decoder::DecodeOneStrict(std::span<const uint8_t> bytes, char32_t& unit) {
  uint8_t buf[4];
  size_t have = pendingCount_;
  for (size_t k = 0; k < have; ++k) buf[k] = pending_[k];
  size_t consumed = 0;
  while (true) {
    if (have != 0) {
      const Step step = Scan(buf, have);
      if (step.kind == StepKind::Invalid || (step.kind == StepKind::Valid && step.length == 4)) {
        Reset();
        return -1;
      }
      if (step.kind == StepKind::Valid) {
        char32_t c = buf[0];
        if (step.length == 2) c = (buf[0] & 0x1Fu) << 6 | (buf[1] & 0x3Fu);
        if (step.length == 3) c = (buf[0] & 0x0Fu) << 12 | (buf[1] & 0x3Fu) << 6 | (buf[2] & 0x3Fu);
        unit = c;
        Reset();
        return static_cast<int>(consumed);
      }
    }
    if (consumed == bytes.size()) return 0;
    buf[have++] = bytes[consumed++];
  }
}

size_t ValidUtf8SequenceLength(std::span<const uint8_t> bytes) noexcept {
  if (bytes.empty()) return 0;
  const Step step = Scan(bytes.data(), bytes.size());
  return step.kind == StepKind::Valid ? step.length : 0;
}

std::string DecodeUtf8Lossy(std::span<const uint8_t> bytes) {
  Utf8Decoder decoder;
  std::string out;
  decoder.DecodeLossy(bytes, out, true);
  return out;
}

std::string QuotedText(std::string_view text, size_t maxBytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(std::min(text.size(), maxBytes) + 24);
  out += '\'';
  const auto* p = reinterpret_cast<const uint8_t*>(text.data());
  size_t at = 0;
  while (at < text.size() && at < maxBytes) {
    const uint8_t b = p[at];
    const size_t valid = ValidUtf8SequenceLength({p + at, text.size() - at});
    // C1 controls (U+0080 to U+009F) steer terminals as C0 ones do.
    const bool c1 = valid == 2 && b == 0xC2 && p[at + 1] < 0xA0;
    if (b == '\'' || b == '\\') {
      out += '\\';
      out += static_cast<char>(b);
      ++at;
    } else if (valid == 0 || b < 0x20 || b == 0x7F || c1) {
      const size_t n = c1 ? 2 : 1;
      for (size_t k = 0; k < n; ++k) {
        out += "\\x";
        out += kHex[p[at + k] >> 4];
        out += kHex[p[at + k] & 0xF];
      }
      at += n;
    } else {
      out.append(text.substr(at, valid));
      at += valid;
    }
  }
  out += '\'';
  if (at < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
  return out;
}

}  // namespace runtime
