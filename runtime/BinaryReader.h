#pragma once
// Little-endian reader over bytes in memory, with the runtime's encodings:
// 7-bit encoded lengths and UTF-8 strings. Every read checks the bytes left
// first and throws EndOfStreamException; nothing is consumed by a failed read.
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "runtime/Utf8.h"

namespace runtime {

static_assert(std::endian::native == std::endian::little, "byte order is copied as it is");

class BinaryReader {
 public:
  explicit BinaryReader(std::span<const uint8_t> data) noexcept
      : data_(data.data()), size_(data.size()) {}

  uint8_t ReadByte() { return Take<uint8_t>("Byte"); }
  int8_t ReadSByte() { return static_cast<int8_t>(Take<uint8_t>("SByte")); }
  // Any byte other than 0 is true.
  bool ReadBoolean() { return Take<uint8_t>("Boolean") != 0; }
  int16_t ReadInt16() { return Take<int16_t>("Int16"); }
  uint16_t ReadUInt16() { return Take<uint16_t>("UInt16"); }
  int32_t ReadInt32() { return Take<int32_t>("Int32"); }
  uint32_t ReadUInt32() { return Take<uint32_t>("UInt32"); }
  int64_t ReadInt64() { return Take<int64_t>("Int64"); }
  uint64_t ReadUInt64() { return Take<uint64_t>("UInt64"); }
  float ReadSingle() { return Take<float>("Single"); }
  double ReadDouble() { return Take<double>("Double"); }

  // 7 bits per byte, least significant group first, at most 5 bytes; a fifth
  // byte above 0x07 (more bits than an Int32 holds, or a negative value) is a
  // FormatException.
  int32_t Read7BitEncodedInt();

  // A 7-bit encoded byte count, then that many bytes of UTF-8. Invalid
  // sequences become U+FFFD; a sequence cut off by the end of the string is
  // carried into the next string read, as the runtime's reader does.
  std::string ReadString();
  // The same string without a copy: a view of the reader's data when those
  // bytes are already valid UTF-8 and no sequence is carried in, otherwise
  // decoded into `scratch` (valid until scratch is next changed).
  std::string_view ReadStringView(std::string& scratch) {
    if (std::string_view text; TakeShortAscii(text)) return text;
    return ReadStringViewSlow(scratch);
  }

  // The bytes of the next string when it is 1 to `most` bytes long (most
  // below 128, so its length takes one byte), at least `most` bytes follow
  // its length and no sequence is carried into it; n is then its byte count.
  // Otherwise nullptr. Nothing is consumed: TakePeeked(n) takes it.
  const uint8_t* PeekShortString(size_t most, size_t& n) const noexcept {
    if (size_ - pos_ <= most || decoder_.HasPending()) return nullptr;
    n = data_[pos_];
    if (n - 1 >= most) return nullptr;
    return data_ + pos_ + 1;
  }
  // Consumes the string PeekShortString just found, n its byte count.
  void TakePeeked(size_t n) noexcept { pos_ += 1 + n; }

  // Up to n bytes: fewer when the data ends first (the runtime's ReadBytes
  // returns a short array rather than failing). The span points into the
  // reader's data.
  std::span<const uint8_t> ReadBytes(size_t n);

  // Exactly n bytes, or EndOfStreamException.
  std::span<const uint8_t> ReadExactBytes(size_t n);

  // An Int32 element count for an array of elements at least
  // `minElementSize` bytes each: a negative count is an OverflowException
  // (the runtime fails to allocate it), and a count whose elements cannot fit
  // in the bytes left is an EndOfStreamException before anything is
  // allocated.
  int32_t ReadArrayCount(size_t minElementSize);

  // The next n bytes, consumed, when that many are left; otherwise nullptr
  // and nothing consumed. Lets a reader of several fixed-width fields check
  // the length once.
  const uint8_t* TryTake(size_t n) noexcept {
    if (size_ - pos_ < n) return nullptr;
    const uint8_t* at = data_ + pos_;
    pos_ += n;
    return at;
  }

  // The bytes not read yet, without consuming them.
  std::span<const uint8_t> Peek() const noexcept { return {data_ + pos_, size_ - pos_}; }

  size_t Position() const noexcept { return pos_; }
  size_t Remaining() const noexcept { return size_ - pos_; }
  size_t Length() const noexcept { return size_; }

 private:
  template <class T>
  T Take(const char* what) {
    if (size_ - pos_ < sizeof(T)) [[unlikely]] ThrowEnd(sizeof(T), what);
    T value;
    std::memcpy(&value, data_ + pos_, sizeof(T));  // the targets are little-endian
    pos_ += sizeof(T);
    return value;
  }
  [[noreturn]] void ThrowEnd(size_t needed, const char* what) const;
  // A string's 7-bit length and its bytes, consumed whole or not at all.
  std::span<const uint8_t> TakeStringBytes();
  std::string_view ReadStringViewSlow(std::string& scratch);
  // Most table texts have a one-byte length and are ASCII: such a string is
  // taken here inline, with nothing to decode; any other is left unread.
  bool TakeShortAscii(std::string_view& text) noexcept {
    if (pos_ == size_ || decoder_.HasPending()) return false;
    const size_t n = data_[pos_];
    if (n >= 0x80 || n >= size_ - pos_ || !IsAscii(data_ + pos_ + 1, n)) return false;
    text = {reinterpret_cast<const char*>(data_ + pos_ + 1), n};
    pos_ += 1 + n;
    return true;
  }
  static bool IsAscii(const uint8_t* p, size_t n) noexcept {
    // A table's texts are mostly a few words long: up to 32 bytes are read as
    // words from both ends, overlapping, with no loop and no byte-wise tail.
    const auto word = [p](size_t at) {
      uint64_t w;
      std::memcpy(&w, p + at, 8);
      return w;
    };
    uint64_t high = 0;
    if (n > 32) {
      for (size_t i = 0; i + 8 < n; i += 8) high |= word(i);
      high |= word(n - 8);
    } else if (n > 16) {
      high = word(0) | word(8) | word(n - 16) | word(n - 8);
    } else if (n >= 8) {
      high = word(0) | word(n - 8);
    } else if (n >= 4) {
      uint32_t first;
      uint32_t last;
      std::memcpy(&first, p, 4);
      std::memcpy(&last, p + n - 4, 4);
      high = first | last;
    } else {
      for (size_t i = 0; i < n; ++i) high |= p[i];
    }
    return (high & 0x8080808080808080ULL) == 0;
  }

  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
  Utf8Decoder decoder_;
};

}  // namespace runtime
