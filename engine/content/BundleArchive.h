#pragma once
// A content bundle as downloaded: an archive of named entries read by key.
// Layout (little-endian): "VBA1", u32 entry count, then per entry u16 key
// length, the key (UTF-8), u64 offset and u64 size (relative to the end of
// the index), then the entry bytes. Keys are unique and not empty; every
// entry lies inside the file and no two entries share a byte (an empty entry
// shares none), so the entries together are never larger than the file.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class BundleArchive {
 public:
  static constexpr uint32_t kMaxEntries = 1u << 16;

  // Nothing, with `error` set, for bytes that are not a well-formed archive.
  static std::optional<BundleArchive> Parse(std::vector<uint8_t> bytes, std::string* error = nullptr);
  static std::optional<BundleArchive> OpenFile(const std::string& path, std::string* error = nullptr);

  // Keys in archive order.
  const std::vector<std::string>& keys() const { return keys_; }
  bool Contains(std::string_view key) const;
  // The entry's bytes; empty span for an unknown key.
  std::span<const uint8_t> Read(std::string_view key) const;

 private:
  struct Entry {
    uint64_t offset;
    uint64_t size;
  };
  std::vector<uint8_t> bytes_;
  std::vector<std::string> keys_;
  std::vector<Entry> entries_;
};

}  // namespace engine
