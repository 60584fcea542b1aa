#pragma once
// Little-endian byte arrays for the datagram layer. Every Add returns the
// writer so calls chain. A writer belongs to one thread at a time; the pool
// may be used from any.
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class BAWriter {
 public:
  static constexpr int32_t FIRST_POS = 4;

  BAWriter& AddBool(bool v) { return AddByte(v ? 1 : 0); }
  BAWriter& AddByte(uint8_t v) {
    bytes_.push_back(v);
    return *this;
  }
  BAWriter& AddShort(int16_t v) { return AddLe(static_cast<uint16_t>(v)); }
  BAWriter& AddUshort(uint16_t v) { return AddLe(v); }
  BAWriter& AddInt(int32_t v) { return AddLe(static_cast<uint32_t>(v)); }
  BAWriter& AddUint(uint32_t v) { return AddLe(v); }
  BAWriter& AddLong(int64_t v) { return AddLe(static_cast<uint64_t>(v)); }
  BAWriter& AddUlong(uint64_t v) { return AddLe(v); }
  BAWriter& AddFloat(float v);
  BAWriter& AddDouble(double v);
  // The bytes as they are, without a length.
  BAWriter& AddBytes(std::span<const uint8_t> bytes);
  // A 32-bit length, then the first `length` bytes (all when there are fewer).
  BAWriter& AddBytes(std::span<const uint8_t> bytes, int32_t length);
  // Each UTF-16 code unit as 2 bytes, without a length.
  BAWriter& AddChars(std::u16string_view chars);
  // A 32-bit length, then every code unit.
  BAWriter& AddChars(std::u16string_view chars, int32_t length);
  // A 32-bit count of UTF-8 bytes, then the bytes.
  BAWriter& AddString(std::string_view text);
  // A 32-bit length, then the first `length` UTF-8 bytes of the text.
  BAWriter& AddString(std::string_view text, int32_t length);
  // 4 bytes put in front of everything written so far.
  BAWriter& InsertUint(uint32_t v);

  int32_t Offset() const { return static_cast<int32_t>(bytes_.size()); }
  std::vector<uint8_t> ToBytes() const { return bytes_; }
  std::span<const uint8_t> Bytes() const { return bytes_; }
  void Reset() { bytes_.clear(); }

 private:
  template <class U>
  BAWriter& AddLe(U v) {
    for (size_t i = 0; i < sizeof(U); ++i) bytes_.push_back(static_cast<uint8_t>(v >> (8 * i)));
    return *this;
  }
  std::vector<uint8_t> bytes_;
};

// Idle writers shared by the process.
class BAWriterPool {
 public:
  // An idle writer, or a new empty one.
  static std::unique_ptr<BAWriter> Get();
  // Empties the writer and keeps it for reuse; at most kMaxIdle are kept.
  static void Return(std::unique_ptr<BAWriter> writer);
  static constexpr size_t kMaxIdle = 64;
  static size_t IdleCount();

 private:
  static std::mutex& Lock();
  static std::vector<std::unique_ptr<BAWriter>>& Idle();
};
