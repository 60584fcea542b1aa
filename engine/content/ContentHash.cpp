/*
 * Computes CRC-32 values, 128-bit content hashes and their hexadecimal form, and checks names
 * against a fixed character set. Crc32 splits its input between two inner routines that share one
 * uninverted register: folding for the bulk where the processor has it, tables for the rest.
 * ContentDigest runs each piece through both Crc32 and an OpenSSL SHA-256 context, so one pass
 * over a stream yields both values. Pieces must arrive in stream order, and Finish comes last.
 */
#include "engine/content/ContentHash.h"

#include <openssl/evp.h>

#include <stdexcept>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define VORN_CRC_FOLDING 1
#endif

namespace engine {

namespace {

// Eight tables: eight bytes a step, as downloads are checked at full speed.
struct CrcTable {
  // v[t][b] is what byte b leaves in the register after t further zero bytes. v[0] is therefore
  // the ordinary byte table, and a step of eight bytes looks its first byte up in v[7] and its
  // last in v[0].
  uint32_t v[8][256];
  CrcTable() {
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      v[0][i] = c;
    }
    for (uint32_t i = 0; i < 256; ++i) {
      for (int t = 1; t < 8; ++t) v[t][i] = (v[t - 1][i] >> 8) ^ v[0][v[t - 1][i] & 0xFFu];
    }
  }
};

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

namespace {

// On the register value (not inverted).
uint32_t CrcByTables(uint32_t crc, const uint8_t* p, size_t size) {
  static const CrcTable table;
  const auto& t = table.v;
  for (; size >= 8; size -= 8, p += 8) {
    // The register overlaps the first four bytes only, so it is mixed into them before the lookup.
    // Building the word by shifts gives the same value on either byte order and needs no
    // alignment.
    const uint32_t lo = crc ^ (static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                               static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
    crc = t[7][lo & 0xFF] ^ t[6][(lo >> 8) & 0xFF] ^ t[5][(lo >> 16) & 0xFF] ^ t[4][lo >> 24] ^ t[3][p[4]] ^
          t[2][p[5]] ^ t[1][p[6]] ^ t[0][p[7]];
  }
  for (; size > 0; --size, ++p) crc = t[0][(crc ^ *p) & 0xFFu] ^ (crc >> 8);
  return crc;
}

#ifdef VORN_CRC_FOLDING
// Carry-less multiplication folds 64 bytes a step into four 128-bit lanes,
// then folds the lanes into one and reduces it (Barrett) to the register.
#define VORN_CRC_TARGET __attribute__((target("pclmul,sse4.1")))

VORN_CRC_TARGET inline __m128i CrcLoad(const uint8_t* at) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

// Multiplies the low and high halves of x by their own constants, which moves x forward over the
// message, and adds the data found there.
VORN_CRC_TARGET inline __m128i CrcFold(__m128i x, __m128i k, __m128i next) {
  return _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(x, k, 0x00), _mm_clmulepi64_si128(x, k, 0x11)), next);
}

// On the register value; `size` is a multiple of 16 and at least 64.
VORN_CRC_TARGET uint32_t CrcByFolding(uint32_t crc, const uint8_t* p, size_t size) {
  // x^(4*128+64), x^(4*128); x^(128+64), x^128; x^64 mod P, bit-reflected; then P and its Barrett quotient.
  const __m128i k1k2 = _mm_set_epi64x(0x01c6e41596, 0x0154442bd4);
  const __m128i k3k4 = _mm_set_epi64x(0x00ccaa009e, 0x01751997d0);
  const __m128i k5 = _mm_set_epi64x(0, 0x0163cd6124);
  const __m128i poly = _mm_set_epi64x(0x01f7011641, 0x01db710641);
  const __m128i low32 = _mm_setr_epi32(~0, 0, ~0, 0);

  // The register enters through the first four bytes, as in the table form. The four loads are
  // unconditional, hence the minimum of 64 bytes.
  __m128i x1 = _mm_xor_si128(CrcLoad(p), _mm_cvtsi32_si128(static_cast<int>(crc)));
  __m128i x2 = CrcLoad(p + 16);
  __m128i x3 = CrcLoad(p + 32);
  __m128i x4 = CrcLoad(p + 48);
  p += 64;
  size -= 64;
  for (; size >= 64; size -= 64, p += 64) {
    x1 = CrcFold(x1, k1k2, CrcLoad(p));
    x2 = CrcFold(x2, k1k2, CrcLoad(p + 16));
    x3 = CrcFold(x3, k1k2, CrcLoad(p + 32));
    x4 = CrcFold(x4, k1k2, CrcLoad(p + 48));
  }
  // The lanes lie 16 bytes apart, so they are folded in message order with the constants for a
  // single 128-bit step.
  x1 = CrcFold(x1, k3k4, x2);
  x1 = CrcFold(x1, k3k4, x3);
  x1 = CrcFold(x1, k3k4, x4);
  for (; size >= 16; size -= 16, p += 16) x1 = CrcFold(x1, k3k4, CrcLoad(p));

  // 128 bits to 64, then to the 32-bit register.
  __m128i x = _mm_xor_si128(_mm_srli_si128(x1, 8), _mm_clmulepi64_si128(x1, k3k4, 0x10));
  x = _mm_xor_si128(_mm_clmulepi64_si128(_mm_and_si128(x, low32), k5, 0x00), _mm_srli_si128(x, 4));
  __m128i t = _mm_clmulepi64_si128(_mm_and_si128(x, low32), poly, 0x10);
  t = _mm_clmulepi64_si128(_mm_and_si128(t, low32), poly, 0x00);
  return static_cast<uint32_t>(_mm_extract_epi32(_mm_xor_si128(x, t), 1));
}

bool HasFolding() {
  static const bool has = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
  return has;
}
#endif

}  // namespace

uint32_t Crc32(uint32_t crc, const void* data, size_t size) {
  const auto* p = static_cast<const uint8_t*>(data);
  // The inversions here and at the return cancel between calls, so feeding one call's result to
  // the next continues the stream; the first call passes 0.
  crc = ~crc;
#ifdef VORN_CRC_FOLDING
  if (size >= 64 && HasFolding()) {
    // Of 100 bytes, 96 are folded and the last 4 go through the tables, starting from the register
    // the folding left.
    const size_t folded = size & ~size_t{15};
    crc = CrcByFolding(crc, p, folded);
    p += folded;
    size -= folded;
  }
#endif
  return ~CrcByTables(crc, p, size);
}

uint32_t Crc32ByTables(uint32_t crc, const void* data, size_t size) {
  return ~CrcByTables(~crc, static_cast<const uint8_t*>(data), size);
}

std::optional<Hash128> Hash128::Parse(std::string_view hex) {
  if (hex.size() != 32) return std::nullopt;
  Hash128 h;
  for (size_t i = 0; i < 16; ++i) {
    const int hi = HexValue(hex[2 * i]);
    const int lo = HexValue(hex[2 * i + 1]);
    // HexValue gives -1 for a non-digit, so a single bad character refuses the whole text.
    if (hi < 0 || lo < 0) return std::nullopt;
    h.bytes[i] = static_cast<uint8_t>(hi * 16 + lo);
  }
  return h;
}

std::string Hash128::ToString() const {
  static const char* digits = "0123456789abcdef";
  std::string s(32, '0');
  for (size_t i = 0; i < 16; ++i) {
    s[2 * i] = digits[bytes[i] >> 4];
    s[2 * i + 1] = digits[bytes[i] & 0xF];
  }
  return s;
}

bool Hash128::IsZero() const {
  for (uint8_t b : bytes) {
    if (b) return false;
  }
  return true;
}

struct ContentDigest::State {
  EVP_MD_CTX* ctx = nullptr;
};

ContentDigest::ContentDigest() : state_(std::make_unique<State>()) {
  state_->ctx = EVP_MD_CTX_new();
  if (!state_->ctx || EVP_DigestInit_ex(state_->ctx, EVP_sha256(), nullptr) != 1) {
    throw std::runtime_error("SHA-256 is not available");
  }
}

ContentDigest::~ContentDigest() { EVP_MD_CTX_free(state_->ctx); }

void ContentDigest::Update(const void* data, size_t size) {
  // An empty piece changes nothing, and its pointer, which is null for a default string_view, goes
  // no further.
  if (size == 0) return;
  crc_ = Crc32(crc_, data, size);
  size_ += size;
  EVP_DigestUpdate(state_->ctx, data, size);
}

Hash128 ContentDigest::Finish() {
  unsigned char full[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  EVP_DigestFinal_ex(state_->ctx, full, &n);
  Hash128 h;
  for (size_t i = 0; i < 16; ++i) h.bytes[i] = full[i];
  return h;
}

Hash128 ContentDigest::HashOf(std::string_view bytes) {
  ContentDigest d;
  d.Update(bytes.data(), bytes.size());
  return d.Finish();
}

std::optional<Hash128> ParseHashFile(std::string_view text) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  return Hash128::Parse(text);
}

bool IsSafeContentName(std::string_view name) {
  // Two dots in a row are refused anywhere: "a..b" fails while "a.b" passes. A slash fails the
  // character test below.
  if (name.empty() || name.find("..") != std::string_view::npos) return false;
  for (char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                    c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

}  // namespace engine
