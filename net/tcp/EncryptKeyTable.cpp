/*
 * Turns the key text into an immutable table, shares it through a mutex-guarded pointer, and
 * applies its keys as a repeating XOR. Parsing is all or nothing: a fault throws, so a table
 * handed out holds 255 distinct keys, each stored both as text and as a repeated pattern.
 * XorPattern with a key's pattern changes bytes exactly as Xor does with that key, but mostly
 * eight at a time.
 */
#include "net/tcp/EncryptKeyTable.h"

#include <atomic>
#include <cstring>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>

namespace Arvelin {

namespace {
std::mutex g_sharedMutex;
std::shared_ptr<const EncryptKeyTable> g_shared;

bool IsKeyChar(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }
}  // namespace

std::shared_ptr<const EncryptKeyTable> EncryptKeyTable::Parse(std::string_view text) {
  std::shared_ptr<EncryptKeyTable> table(new EncryptKeyTable());
  std::set<std::string, std::less<>> seen;
  int count = 0;
  int lineNo = 0;
  size_t pos = 0;
  // Text ending in a newline gives one last empty line at pos == text.size(), which is skipped and
  // ends the loop.
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') {
      if (end == text.size()) break;
      continue;
    }
    auto fail = [&](const std::string& what) {
      throw EncryptKeyTableError("key table line " + std::to_string(lineNo) + ": " + what);
    };
    // Checked before the store below, where a 256th key would land past the end of both arrays.
    if (count == KEY_COUNT) fail("more than 255 keys");
    if (line.size() != KEY_LENGTH) fail("a key has 7 characters, found " + std::to_string(line.size()));
    for (char c : line) {
      if (!IsKeyChar(c)) fail("a key uses only A-Z and 0-9");
    }
    if (!seen.emplace(line).second) fail("duplicate key");
    std::memcpy(table->keys_[count].data(), line.data(), KEY_LENGTH);
    // The 8 bytes past the period carry the repetition on (byte 56 is line[0] again), so an 8-byte
    // read from any offset up to 56 stays inside the array.
    for (size_t i = 0; i < PATTERN_SIZE + 8; ++i) {
      table->patterns_[count][i] = static_cast<uint8_t>(line[i % KEY_LENGTH]);
    }
    ++count;
    if (end == text.size()) break;
  }
  if (count != KEY_COUNT) {
    throw EncryptKeyTableError("key table: 255 keys needed, found " + std::to_string(count));
  }
  return table;
}

std::shared_ptr<const EncryptKeyTable> EncryptKeyTable::LoadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw EncryptKeyTableError("key table: cannot read " + path);
  std::ostringstream text;
  text << in.rdbuf();
  return Parse(text.str());
}

// Holders of the previous table keep it alive through their own pointers; only later Shared()
// calls see the new one.
void EncryptKeyTable::SetShared(std::shared_ptr<const EncryptKeyTable> table) {
  std::lock_guard lock(g_sharedMutex);
  g_shared = std::move(table);
}

std::shared_ptr<const EncryptKeyTable> EncryptKeyTable::Shared() {
  std::lock_guard lock(g_sharedMutex);
  return g_shared;
}

std::string_view EncryptKeyTable::Key(int32_t index) const {
  const auto& k = keys_[Clamp(index)];
  return {k.data(), k.size()};
}

const uint8_t* EncryptKeyTable::Pattern(int32_t index) const { return patterns_[Clamp(index)].data(); }

void Xor(std::string_view key, uint8_t* bytes, size_t start, size_t length) {
  if (key.empty()) return;
  const size_t n = key.size();
  for (size_t i = 0; i < length; ++i) {
    bytes[start + i] ^= static_cast<uint8_t>(key[i % n]);
  }
}

void XorPattern(const uint8_t* pattern, uint8_t* bytes, size_t length) {
  constexpr size_t P = EncryptKeyTable::PATTERN_SIZE;
  uint64_t words[P / 8];
  std::memcpy(words, pattern, P);
  size_t i = 0;
  for (; i + P <= length; i += P) {
    for (size_t w = 0; w < P / 8; ++w) {
      uint64_t v;
      std::memcpy(&v, bytes + i + w * 8, 8);
      v ^= words[w];
      std::memcpy(bytes + i + w * 8, &v, 8);
    }
  }
  // The pattern repeats every P bytes, so the tail starts at pattern[0].
  size_t t = 0;
  // For length 75, one 56-byte block is followed by two words (bytes 56 to 71) and three single
  // bytes; byte 72 takes pattern[16], key character 2, just as 72 mod 7 gives.
  for (; i + 8 <= length; i += 8, t += 8) {
    uint64_t v, k;
    std::memcpy(&v, bytes + i, 8);
    std::memcpy(&k, pattern + t, 8);
    v ^= k;
    std::memcpy(bytes + i, &v, 8);
  }
  for (; i < length; ++i, ++t) bytes[i] ^= pattern[t];
}

}  // namespace Arvelin
