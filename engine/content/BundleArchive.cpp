/*
 * Reads an archive held whole in memory and hands out views of its entries by key. The layout is
 * the four-byte magic, a little-endian entry count, an index of key length, key, offset and size
 * per entry, and then the data the offsets count from. Parse checks the complete index before it
 * returns an archive, so Read can slice without further checks. Any failure gives no archive and,
 * if the caller passed a string, a message.
 */
#include "engine/content/BundleArchive.h"
#include "runtime/Utf8.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <unordered_set>

namespace engine {

namespace {

bool Fail(std::string* error, std::string text) {
  if (error) *error = std::move(text);
  return false;
}

struct Cursor {
  std::span<const uint8_t> in;
  size_t at = 0;
  bool Take(size_t n, const uint8_t*& out) {
    // Compares with what is left rather than adding to `at`, which never passes the end, so a huge
    // `n` cannot wrap around.
    if (in.size() - at < n) return false;
    out = in.data() + at;
    at += n;
    return true;
  }
  template <class T>
  bool Le(T& v) {
    const uint8_t* p = nullptr;
    if (!Take(sizeof(T), p)) return false;
    v = 0;
    // Builds the value byte by byte, lowest first, whatever the machine's byte order or the
    // alignment: 34 12 reads as 0x1234.
    for (size_t i = 0; i < sizeof(T); ++i) v |= static_cast<T>(static_cast<T>(p[i]) << (8 * i));
    return true;
  }
};

}  // namespace

std::optional<BundleArchive> BundleArchive::Parse(std::vector<uint8_t> bytes, std::string* error) {
  BundleArchive a;
  a.bytes_ = std::move(bytes);
  // Views the archive's own copy, because `bytes` has been moved from.
  Cursor c{a.bytes_};
  const uint8_t* magic = nullptr;
  if (!c.Take(4, magic) || std::string_view(reinterpret_cast<const char*>(magic), 4) != "VBA1") {
    Fail(error, "not a bundle archive");
    return std::nullopt;
  }
  uint32_t count = 0;
  if (!c.Le(count)) {
    Fail(error, "bundle archive: no entry count");
    return std::nullopt;
  }
  // Each index entry takes at least 18 bytes: a count beyond what the file
  // can hold is refused before anything is reserved.
  if (count > kMaxEntries || count > (a.bytes_.size() - c.at) / 18) {
    Fail(error, "bundle archive: entry count " + std::to_string(count) + " beyond the file");
    return std::nullopt;
  }
  a.keys_.reserve(count);
  a.entries_.reserve(count);
  std::unordered_set<std::string_view> seen;
  for (uint32_t i = 0; i < count; ++i) {
    uint16_t keyLength = 0;
    const uint8_t* key = nullptr;
    Entry e{};
    if (!c.Le(keyLength) || !c.Take(keyLength, key) || !c.Le(e.offset) || !c.Le(e.size)) {
      Fail(error, "bundle archive: index cut short at entry " + std::to_string(i));
      return std::nullopt;
    }
    if (keyLength == 0) {
      Fail(error, "bundle archive: empty key at entry " + std::to_string(i));
      return std::nullopt;
    }
    a.keys_.emplace_back(reinterpret_cast<const char*>(key), keyLength);
    a.entries_.push_back(e);
  }
  const uint64_t dataStart = c.at;
  const uint64_t dataSize = a.bytes_.size() - dataStart;
  for (size_t i = 0; i < a.entries_.size(); ++i) {
    const Entry& e = a.entries_[i];
    // Written as a subtraction so that offset + size cannot overflow: with 100 data bytes, offset
    // 90 and size 20 fail because 20 > 10.
    if (e.offset > dataSize || e.size > dataSize - e.offset) {
      Fail(error, "bundle archive: entry " + runtime::QuotedText(a.keys_[i]) + " lies outside the file");
      return std::nullopt;
    }
    // `seen` holds views into keys_, which no longer grows at this point; adding a key now could
    // move the strings and leave the views dangling.
    if (!seen.insert(a.keys_[i]).second) {
      Fail(error, "bundle archive: key " + runtime::QuotedText(a.keys_[i]) + " occurs twice");
      return std::nullopt;
    }
  }
  // Entries in the order of their bytes: each must start at or after the end
  // of the one before it.
  std::vector<size_t> order;
  // Empty entries are left out: they cover no bytes, so they may share an offset with others.
  order.reserve(a.entries_.size());
  for (size_t i = 0; i < a.entries_.size(); ++i)
    if (a.entries_[i].size != 0) order.push_back(i);
  std::sort(order.begin(), order.end(),
            [&](size_t l, size_t r) { return a.entries_[l].offset < a.entries_[r].offset; });
  for (size_t k = 1; k < order.size(); ++k) {
    const Entry& before = a.entries_[order[k - 1]];
    // Checking neighbours is enough once sorted, and the sum cannot overflow because both ranges
    // passed the bounds check above.
    if (a.entries_[order[k]].offset < before.offset + before.size) {
      Fail(error, "bundle archive: entries " + runtime::QuotedText(a.keys_[order[k - 1]]) + " and " +
          runtime::QuotedText(a.keys_[order[k]]) + " overlap");
      return std::nullopt;
    }
  }
  // Offsets become relative to the whole file only now, as the checks above work relative to the
  // data.
  for (Entry& e : a.entries_) e.offset += dataStart;
  return a;
}

std::optional<BundleArchive> BundleArchive::OpenFile(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Fail(error, "cannot open bundle " + path);
    return std::nullopt;
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return Parse(std::move(bytes), error);
}

bool BundleArchive::Contains(std::string_view key) const {
  return std::find(keys_.begin(), keys_.end(), key) != keys_.end();
}

std::span<const uint8_t> BundleArchive::Read(std::string_view key) const {
  auto it = std::find(keys_.begin(), keys_.end(), key);
  if (it == keys_.end()) return {};
  const Entry& e = entries_[static_cast<size_t>(it - keys_.begin())];
  // The span points into this archive's bytes and is valid only as long as they are. An absent key
  // and an empty entry both give an empty span; Contains tells them apart.
  return {bytes_.data() + e.offset, static_cast<size_t>(e.size)};
}

}  // namespace engine
