#include "runtime/Utf8.h"

#include <cstring>
#include <vector>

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

}  // namespace

bool IsValidUtf8(std::span<const uint8_t> bytes) noexcept {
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

}  // namespace runtime
