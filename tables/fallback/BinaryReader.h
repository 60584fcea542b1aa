/*
 * Reads numbers, strings and byte runs one after another from a buffer it does not own. The reads
 * all go through Take, which checks the length before it moves the position, so nothing is read
 * past the end.
 */
#pragma once
// Stand-in for runtime/BinaryReader.h until the runtime's own reader is in the
// tree; same names and semantics (little-endian, 7-bit string lengths, every
// read checked against what remains).
#include <cstdint>
#include <cstring>
#include <span>
#include <string>

#include "runtime/Exceptions.h"

namespace runtime {

class BinaryReader {
 public:
  // Only a view is kept, so the buffer must outlive the reader and the spans ReadBytes returns;
  // ReadString copies.
  explicit BinaryReader(std::span<const uint8_t> data) : data_(data) {}
  uint8_t ReadByte() { return *Take(1); }
  int8_t ReadSByte() { return static_cast<int8_t>(*Take(1)); }
  bool ReadBoolean() { return *Take(1) != 0; }
  int16_t ReadInt16() { return static_cast<int16_t>(Le<uint16_t>()); }
  uint16_t ReadUInt16() { return Le<uint16_t>(); }
  int32_t ReadInt32() { return static_cast<int32_t>(Le<uint32_t>()); }
  uint32_t ReadUInt32() { return Le<uint32_t>(); }
  int64_t ReadInt64() { return static_cast<int64_t>(Le<uint64_t>()); }
  uint64_t ReadUInt64() { return Le<uint64_t>(); }
  float ReadSingle() {
    uint32_t bits = Le<uint32_t>();
    float f;
    // Copying the bits is the defined way to reinterpret them; a pointer cast would break the
    // aliasing rules.
    std::memcpy(&f, &bits, 4);
    return f;
  }
  double ReadDouble() {
    uint64_t bits = Le<uint64_t>();
    double d;
    std::memcpy(&d, &bits, 8);
    return d;
  }
  // Seven bits a byte, lowest group first, with the top bit set while more follow: AC 02 gives 44
  // + (2 << 7) = 300.
  int32_t Read7BitEncodedInt() {
    uint32_t result = 0;
    for (int shift = 0; shift < 35; shift += 7) {
      uint8_t b = ReadByte();
      // The fifth byte may fill only bits 28 to 30, which keeps the result from turning negative
      // and rules out a sixth byte.
      if (shift == 28 && b > 0x07) throw FormatException("Too many bytes in what should have been a 7-bit encoded Int32.");
      result |= static_cast<uint32_t>(b & 0x7F) << shift;
      if ((b & 0x80) == 0) return static_cast<int32_t>(result);
    }
    throw FormatException("Too many bytes in what should have been a 7-bit encoded Int32.");
  }
  std::string ReadString() {
    int32_t len = Read7BitEncodedInt();
    if (len < 0) throw FormatException("Invalid string length.");
    const uint8_t* p = Take(static_cast<size_t>(len));
    return std::string(reinterpret_cast<const char*>(p), static_cast<size_t>(len));
  }
  std::span<const uint8_t> ReadBytes(size_t n) { return std::span<const uint8_t>(Take(n), n); }
  size_t Position() const { return pos_; }
  size_t Remaining() const { return data_.size() - pos_; }

 private:
  const uint8_t* Take(size_t n) {
    // Compared with what remains rather than by adding n to pos_, which could wrap around for a
    // huge n.
    if (n > Remaining()) throw EndOfStreamException("Unable to read beyond the end of the stream.");
    const uint8_t* p = data_.data() + pos_;
    pos_ += n;
    return p;
  }
  template <class T>
  T Le() {
    const uint8_t* p = Take(sizeof(T));
    T v = 0;
    // Shifting byte by byte gives the same value on a host of either byte order: 34 12 reads as
    // 0x1234. The inner cast widens the byte first, so shifts above 31 work for 64-bit types.
    for (size_t i = 0; i < sizeof(T); ++i) v |= static_cast<T>(static_cast<T>(p[i]) << (8 * i));
    return v;
  }
  std::span<const uint8_t> data_;
  size_t pos_ = 0;
};

}  // namespace runtime
