#include "engine/content/ContentHash.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace engine {

namespace {

// Eight tables: eight bytes a step, as downloads are checked at full speed.
struct CrcTable {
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

uint32_t Crc32(uint32_t crc, const void* data, size_t size) {
  static const CrcTable table;
  const auto* p = static_cast<const uint8_t*>(data);
  crc = ~crc;
  const auto& t = table.v;
  for (; size >= 8; size -= 8, p += 8) {
    const uint32_t lo = crc ^ (static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                               static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
    crc = t[7][lo & 0xFF] ^ t[6][(lo >> 8) & 0xFF] ^ t[5][(lo >> 16) & 0xFF] ^ t[4][lo >> 24] ^ t[3][p[4]] ^
          t[2][p[5]] ^ t[1][p[6]] ^ t[0][p[7]];
  }
  for (; size > 0; --size, ++p) crc = t[0][(crc ^ *p) & 0xFFu] ^ (crc >> 8);
  return ~crc;
}

std::optional<Hash128> Hash128::Parse(std::string_view hex) {
  if (hex.size() != 32) return std::nullopt;
  Hash128 h;
  for (size_t i = 0; i < 16; ++i) {
    const int hi = HexValue(hex[2 * i]);
    const int lo = HexValue(hex[2 * i + 1]);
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
  if (name.empty() || name.find("..") != std::string_view::npos) return false;
  for (char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                    c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

}  // namespace engine
