#pragma once
// Integrity values of downloaded content: CRC-32 (the IEEE polynomial, as in
// zip and PNG), the 128-bit content hash (the first 16 bytes of SHA-256) and
// the rule for names taken from outside documents.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

uint32_t Crc32(uint32_t crc, const void* data, size_t size);
// The portable form, eight bytes a step: the reference of the folded one.
uint32_t Crc32ByTables(uint32_t crc, const void* data, size_t size);
inline uint32_t Crc32(std::string_view text) { return Crc32(0, text.data(), text.size()); }

struct Hash128 {
  std::array<uint8_t, 16> bytes{};

  // Exactly 32 hexadecimal digits, either case; nothing otherwise.
  static std::optional<Hash128> Parse(std::string_view hex);
  // 32 lower-case digits: also the file name of a cached bundle.
  std::string ToString() const;
  bool IsZero() const;
  friend bool operator==(const Hash128&, const Hash128&) = default;
};

// CRC-32, size and 128-bit hash of a stream fed piece by piece.
class ContentDigest {
 public:
  ContentDigest();
  ~ContentDigest();
  ContentDigest(const ContentDigest&) = delete;
  ContentDigest& operator=(const ContentDigest&) = delete;

  void Update(const void* data, size_t size);
  uint32_t crc() const { return crc_; }
  uint64_t size() const { return size_; }
  // Ends the stream; call once.
  Hash128 Finish();

  static Hash128 HashOf(std::string_view bytes);

 private:
  struct State;
  std::unique_ptr<State> state_;
  uint32_t crc_ = 0;
  uint64_t size_ = 0;
};

// A catalogue's hash file: the 32 hexadecimal digits alone, white space around
// them allowed; nothing for any other text.
std::optional<Hash128> ParseHashFile(std::string_view text);

// A name from a manifest or catalogue that may become part of a key or an
// address: letters, digits, '.', '_' and '-' only, and never "..".
bool IsSafeContentName(std::string_view name);

}  // namespace engine
