/*
 * Appends values to one growing byte buffer, numbers in little-endian order on any host. Integers
 * go through Le, strings get a length prefix and spans are written bare. Data returns a reference
 * to the live buffer, so bytes needed after the writer is gone must be copied.
 */
#pragma once
// Stand-in for runtime/BinaryWriter.h until the runtime's own writer is in the tree.
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

namespace runtime {

class BinaryWriter {
 public:
  void Write(uint8_t v) { buf_.push_back(v); }
  void Write(int8_t v) { buf_.push_back(static_cast<uint8_t>(v)); }
  void Write(bool v) { buf_.push_back(v ? 1 : 0); }
  void Write(int16_t v) { Le(static_cast<uint16_t>(v)); }
  void Write(uint16_t v) { Le(v); }
  void Write(int32_t v) { Le(static_cast<uint32_t>(v)); }
  void Write(uint32_t v) { Le(v); }
  void Write(int64_t v) { Le(static_cast<uint64_t>(v)); }
  void Write(uint64_t v) { Le(v); }
  void Write(float v) {
    uint32_t b;
    std::memcpy(&b, &v, 4);
    Le(b);
  }
  void Write(double v) {
    uint64_t b;
    std::memcpy(&b, &v, 8);
    Le(b);
  }
  // Seven bits per byte, low bits first, high bit set while more follow: 300 becomes AC 02. The
  // unsigned copy makes the loop end for negatives, which take five bytes.
  void Write7BitEncodedInt(int32_t value) {
    uint32_t v = static_cast<uint32_t>(value);
    while (v >= 0x80) {
      buf_.push_back(static_cast<uint8_t>(v | 0x80));
      v >>= 7;
    }
    buf_.push_back(static_cast<uint8_t>(v));
  }
  // The prefix counts bytes, not characters. A bare literal would pick the bool overload, so
  // callers wrap it in string_view.
  void Write(std::string_view s) {
    Write7BitEncodedInt(static_cast<int32_t>(s.size()));
    buf_.insert(buf_.end(), s.begin(), s.end());
  }
  void Write(std::span<const uint8_t> bytes) { buf_.insert(buf_.end(), bytes.begin(), bytes.end()); }
  const std::vector<uint8_t>& Data() const { return buf_; }

 private:
  template <class T>
  void Le(T v) {
    for (size_t i = 0; i < sizeof(T); ++i) buf_.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  std::vector<uint8_t> buf_;
};

}  // namespace runtime
