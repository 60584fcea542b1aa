#pragma once
// The 255 scramble keys shared with the servers. Their values belong to the
// servers and are read from configuration: a text with one key per line
// (blank lines and lines starting with '#' are skipped), exactly 255 keys of
// 7 characters from A-Z and 0-9, all different.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Arvelin {

class EncryptKeyTableError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class EncryptKeyTable {
 public:
  static constexpr int KEY_COUNT = 255;
  static constexpr int KEY_LENGTH = 7;
  // lcm(7, 8): one pattern period covers whole 64-bit words.
  static constexpr size_t PATTERN_SIZE = 56;

  // Throws EncryptKeyTableError naming the line and the fault.
  static std::shared_ptr<const EncryptKeyTable> Parse(std::string_view text);
  static std::shared_ptr<const EncryptKeyTable> LoadFile(const std::string& path);

  // The table every new client takes (none until configuration installed one).
  static void SetShared(std::shared_ptr<const EncryptKeyTable> table);
  static std::shared_ptr<const EncryptKeyTable> Shared();
  static void ResetShared() { SetShared(nullptr); }

  // Entry of `index`; an index below 0 or above 254 gives entry 1.
  std::string_view Key(int32_t index) const;
  // The key of `index` repeated over PATTERN_SIZE + 8 bytes.
  const uint8_t* Pattern(int32_t index) const;

 private:
  EncryptKeyTable() = default;
  static int Clamp(int32_t index) { return index < 0 || index > 254 ? 1 : index; }
  std::array<std::array<char, KEY_LENGTH>, KEY_COUNT> keys_{};
  std::array<std::array<uint8_t, PATTERN_SIZE + 8>, KEY_COUNT> patterns_{};
};

// XOR of bytes[start, start + length) with the key, key character
// (i mod 7) for byte start + i. Its own inverse.
void Xor(std::string_view key, uint8_t* bytes, size_t start, size_t length);
// The same with a precomputed pattern (EncryptKeyTable::Pattern), word-wide.
void XorPattern(const uint8_t* pattern, uint8_t* bytes, size_t length);

}  // namespace Arvelin
