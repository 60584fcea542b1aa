/*
 * Values are appended to one growing byte vector, and finished writers go back to a shared pool
 * for reuse. A caller takes a writer with Get, chains its Adds, uses the bytes and hands the
 * writer to Return, which empties it. Spans taken from Bytes() must therefore not be used after
 * that.
 */
#include "net/udp/BAWriter.h"

#include <algorithm>
#include <bit>

BAWriter& BAWriter::AddFloat(float v) { return AddLe(std::bit_cast<uint32_t>(v)); }
BAWriter& BAWriter::AddDouble(double v) { return AddLe(std::bit_cast<uint64_t>(v)); }

BAWriter& BAWriter::AddBytes(std::span<const uint8_t> bytes) {
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
  return *this;
}

BAWriter& BAWriter::AddBytes(std::span<const uint8_t> bytes, int32_t length) {
  AddInt(length);
  // A negative length is raised to 0 before the cast; otherwise it would become a huge size_t and
  // min would pick all the bytes.
  const size_t n = std::min(bytes.size(), static_cast<size_t>(std::max(length, 0)));
  return AddBytes(bytes.first(n));
}

BAWriter& BAWriter::AddChars(std::u16string_view chars) {
  for (char16_t c : chars) AddUshort(static_cast<uint16_t>(c));
  return *this;
}

BAWriter& BAWriter::AddChars(std::u16string_view chars, int32_t length) {
  AddInt(length);
  return AddChars(chars);
}

BAWriter& BAWriter::AddString(std::string_view text) {
  AddInt(static_cast<int32_t>(text.size()));
  return AddBytes({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
}

BAWriter& BAWriter::AddString(std::string_view text, int32_t length) {
  AddInt(length);
  const size_t n = std::min(text.size(), static_cast<size_t>(std::max(length, 0)));
  return AddBytes({reinterpret_cast<const uint8_t*>(text.data()), n});
}

BAWriter& BAWriter::InsertUint(uint32_t v) {
  const uint8_t le[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                         static_cast<uint8_t>(v >> 24)};
  // Inserting at the front moves every byte written before, and Offset() grows by 4. The value
  // 0x01020304 is stored as 04 03 02 01.
  bytes_.insert(bytes_.begin(), le, le + 4);
  return *this;
}

// This only hands out the mutex; callers take it themselves with a lock_guard.
std::mutex& BAWriterPool::Lock() {
  static std::mutex m;
  return m;
}

std::vector<std::unique_ptr<BAWriter>>& BAWriterPool::Idle() {
  static std::vector<std::unique_ptr<BAWriter>> idle;
  return idle;
}

std::unique_ptr<BAWriter> BAWriterPool::Get() {
  std::lock_guard<std::mutex> lock(Lock());
  auto& idle = Idle();
  if (idle.empty()) return std::make_unique<BAWriter>();
  auto w = std::move(idle.back());
  idle.pop_back();
  return w;
}

void BAWriterPool::Return(std::unique_ptr<BAWriter> writer) {
  if (!writer) return;
  writer->Reset();
  std::lock_guard<std::mutex> lock(Lock());
  // When 64 writers are already idle, this one is not stored and is destroyed with the parameter.
  if (Idle().size() < kMaxIdle) Idle().push_back(std::move(writer));
}

size_t BAWriterPool::IdleCount() {
  std::lock_guard<std::mutex> lock(Lock());
  return Idle().size();
}
