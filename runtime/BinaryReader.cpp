/*
 * Reads the variable-length items of the stream: 7-bit encoded integers, strings, raw spans and
 * array counts. String bytes that are not taken as short ASCII come from TakeStringBytes and may
 * pass through decoder_, which keeps an unfinished UTF-8 sequence between calls, so strings must
 * be read in stream order. A failed read leaves pos_ where it was, either by checking first or by
 * putting it back. Returned spans point into the caller's buffer, which must outlive them.
 */
#include "runtime/BinaryReader.h"

#include <cstdio>

#include "runtime/Exceptions.h"

namespace runtime {

void BinaryReader::ThrowEnd(size_t needed, const char* what) const {
  throw EndOfStreamException("Unable to read beyond the end of the stream: reading " + std::string(what) +
                             " needs " + std::to_string(needed) + " bytes at position " +
                             std::to_string(pos_) + ", " + std::to_string(size_ - pos_) + " left");
}

int32_t BinaryReader::Read7BitEncodedInt() {
  uint32_t value = 0;
  // Works on a local position, so the throws below leave pos_ at the first byte. AC 02 reads as
  // 0x2C | 2 << 7 = 300.
  size_t at = pos_;
  for (int shift = 0; shift < 35; shift += 7) {
    if (at == size_) {
      throw EndOfStreamException("Unable to read beyond the end of the stream: a 7-bit encoded Int32 at position " +
                                 std::to_string(pos_) + " is cut off after " + std::to_string(at - pos_) + " bytes");
    }
    const uint8_t b = data_[at++];
    // The fifth byte may fill only bits 28 to 30. That keeps the result from being negative, which
    // TakeStringBytes relies on when it casts the length to size_t.
    if (shift == 28 && b > 0x07) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "0x%02X", b);
      throw FormatException("Too many bytes in what should have been a 7-bit encoded Int32 at position " +
                            std::to_string(pos_) + " (fifth byte " + hex + ")");
    }
    value |= static_cast<uint32_t>(b & 0x7F) << shift;
    if ((b & 0x80) == 0) {
      pos_ = at;
      return static_cast<int32_t>(value);
    }
  }
  throw FormatException("Too many bytes in what should have been a 7-bit encoded Int32");
}

std::span<const uint8_t> BinaryReader::TakeStringBytes() {
  // Most strings have a one-byte length that fits.
  if (pos_ != size_ && data_[pos_] < 0x80 && data_[pos_] < size_ - pos_) {
    // The strict comparison above leaves room for the length byte itself: a length of 3 needs at
    // least 4 bytes left.
    const std::span<const uint8_t> bytes(data_ + pos_ + 1, data_[pos_]);
    pos_ += 1 + bytes.size();
    return bytes;
  }
  const size_t start = pos_;
  const int32_t length = Read7BitEncodedInt();
  if (size_ - pos_ < static_cast<size_t>(length)) {
    const size_t left = size_ - pos_;
    // Read7BitEncodedInt has already moved past the length, so the position goes back to the start
    // of the string.
    pos_ = start;
    throw EndOfStreamException("Unable to read beyond the end of the stream: a string at position " +
                               std::to_string(start) + " has " + std::to_string(length) + " bytes, " +
                               std::to_string(left) + " left");
  }
  const std::span<const uint8_t> bytes(data_ + pos_, static_cast<size_t>(length));
  pos_ += static_cast<size_t>(length);
  return bytes;
}

std::string BinaryReader::ReadString() {
  if (std::string_view text; TakeShortAscii(text)) return std::string(text);
  // Reached when a sequence is carried in, or the string is long, not ASCII or cut off.
  const std::span<const uint8_t> bytes = TakeStringBytes();
  // An empty string leaves a carried sequence for the next one.
  if (bytes.empty()) return std::string();
  std::string text;
  decoder_.DecodeLossy(bytes, text, false);
  return text;
}

std::string_view BinaryReader::ReadStringViewSlow(std::string& scratch) {
  const std::span<const uint8_t> bytes = TakeStringBytes();
  if (bytes.empty()) return {};
  // A carried sequence must be joined to these bytes, so a direct view is possible only when none
  // is pending.
  if (!decoder_.HasPending() && IsValidUtf8(bytes)) return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
  scratch.clear();
  decoder_.DecodeLossy(bytes, scratch, false);
  return scratch;
}

std::span<const uint8_t> BinaryReader::ReadBytes(size_t n) {
  // Compares n with the bytes left rather than adding it to pos_, so a huge n cannot wrap around.
  const size_t take = n < size_ - pos_ ? n : size_ - pos_;
  std::span<const uint8_t> out(data_ + pos_, take);
  pos_ += take;
  return out;
}

std::span<const uint8_t> BinaryReader::ReadExactBytes(size_t n) {
  if (size_ - pos_ < n) ThrowEnd(n, "raw bytes");
  std::span<const uint8_t> out(data_ + pos_, n);
  pos_ += n;
  return out;
}

int32_t BinaryReader::ReadArrayCount(size_t minElementSize) {
  // ReadInt32 consumes the count, so its position is kept for both failures below.
  const size_t at = pos_;
  const int32_t count = ReadInt32();
  if (count < 0) {
    pos_ = at;
    throw OverflowException("Arithmetic operation resulted in an overflow: array count " + std::to_string(count) +
                            " at position " + std::to_string(at));
  }
  // The product is taken in 64 bits, as a large count would wrap in 32. A count of 1000 with
  // 4-byte elements needs 4000 bytes left; a minimum size of 0 skips the test.
  if (minElementSize != 0 && static_cast<uint64_t>(count) * minElementSize > size_ - pos_) {
    const size_t left = size_ - pos_;
    pos_ = at;
    throw EndOfStreamException("Unable to read beyond the end of the stream: an array of " + std::to_string(count) +
                               " elements at position " + std::to_string(at) + " needs at least " +
                               std::to_string(static_cast<uint64_t>(count) * minElementSize) + " bytes, " +
                               std::to_string(left) + " left");
  }
  return count;
}

}  // namespace runtime
