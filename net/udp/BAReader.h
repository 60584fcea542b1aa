#pragma once
// Reads the datagram layer's little-endian byte arrays back with bounds
// checks. A read that finds too few bytes (or a negative count) consumes
// nothing, answers the type's empty value and sets IsValid false; the next
// read that succeeds sets it true again.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "runtime/DateTime.h"

struct BAReader {
  BAReader() = default;
  BAReader(std::span<const uint8_t> bytes, int32_t offset) { SetBuffer(bytes, offset); }
  void SetBuffer(std::span<const uint8_t> bytes, int32_t offset);

  // At least `size` bytes remain; also stored in IsValid.
  bool IsSizeValid(int64_t size);

  bool ReadBool() { return ReadByte() != 0; }
  uint8_t ReadByte() { return Read<uint8_t>(); }
  int8_t ReadSByte() { return static_cast<int8_t>(Read<uint8_t>()); }
  int16_t ReadShort() { return static_cast<int16_t>(Read<uint16_t>()); }
  uint16_t ReadUshort() { return Read<uint16_t>(); }
  int32_t ReadInt() { return static_cast<int32_t>(Read<uint32_t>()); }
  uint32_t ReadUInt() { return Read<uint32_t>(); }
  int64_t ReadLong() { return static_cast<int64_t>(Read<uint64_t>()); }
  uint64_t ReadUlong() { return Read<uint64_t>(); }
  float ReadFloat();
  double ReadDouble();

  // Arrays with a 32-bit count first; none when too short or negative.
  std::optional<std::vector<int8_t>> ReadSBytes() { return ReadArray<int8_t, uint8_t>(); }
  std::optional<std::vector<int16_t>> ReadShorts() { return ReadArray<int16_t, uint16_t>(); }
  std::optional<std::vector<uint16_t>> ReadUShorts() { return ReadArray<uint16_t, uint16_t>(); }
  std::optional<std::vector<int32_t>> ReadInts() { return ReadArray<int32_t, uint32_t>(); }
  std::optional<std::vector<uint32_t>> ReadUInts() { return ReadArray<uint32_t, uint32_t>(); }
  std::optional<std::vector<float>> ReadFloats();
  std::optional<std::vector<uint8_t>> ReadBytes();
  // A slice of the buffer, valid while the buffer is; empty when too short.
  std::span<const uint8_t> ReadBytesMemory();
  std::optional<std::vector<uint8_t>> ReadBytes(int32_t length);
  std::optional<std::u16string> ReadChars(int32_t length);
  std::string ReadString();
  std::string ReadString(int32_t length);
  // A 16-bit count, then per text a 16-bit byte count and the bytes; a text
  // that finds too few bytes reads as empty.
  std::vector<std::string> ReadStrings();
  // 100-ns ticks since the first day of year 1; 0 or less, too few bytes or
  // a count past the last representable day give the minimum date-time.
  runtime::DateTime ReadDateTime();
  // A size byte, then a signed value of that size (2, 4, 8), or one more
  // unsigned byte for any other size.
  int64_t ReadEnum();

  int32_t offset_ = 0;
  std::span<const uint8_t> memory_;
  std::span<const uint8_t> span_;
  bool IsValid = true;

 private:
  template <class U>
  U Read() {
    if (!IsSizeValid(sizeof(U))) return 0;
    U v = 0;
    for (size_t i = 0; i < sizeof(U); ++i) v |= static_cast<U>(static_cast<U>(span_[offset_ + i]) << (8 * i));
    offset_ += static_cast<int32_t>(sizeof(U));
    return v;
  }
  // The count and the whole array are checked before anything is consumed.
  template <class T, class U>
  std::optional<std::vector<T>> ReadArray() {
    const int64_t count = PeekCount();
    if (count < 0 || !IsSizeValid(4 + count * static_cast<int64_t>(sizeof(U)))) {
      IsValid = false;
      return std::nullopt;
    }
    offset_ += 4;
    std::vector<T> out;
    out.reserve(static_cast<size_t>(count));
    for (int64_t i = 0; i < count; ++i) out.push_back(static_cast<T>(Read<U>()));
    return out;
  }
  // The 32-bit count at the position without consuming it; -1 when short.
  int64_t PeekCount();
};
