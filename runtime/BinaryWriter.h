#pragma once
// Little-endian writer into a byte vector, the mirror of BinaryReader.
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

namespace runtime {

static_assert(std::endian::native == std::endian::little, "byte order is copied as it is");

class BinaryWriter {
 public:
  BinaryWriter() = default;
  // Appends to an existing buffer.
  explicit BinaryWriter(std::vector<uint8_t> initial) : bytes_(std::move(initial)) {}

  void WriteByte(uint8_t v) { bytes_.push_back(v); }
  void WriteSByte(int8_t v) { bytes_.push_back(static_cast<uint8_t>(v)); }
  void WriteBoolean(bool v) { bytes_.push_back(v ? 1 : 0); }
  void WriteInt16(int16_t v) { Put(v); }
  void WriteUInt16(uint16_t v) { Put(v); }
  void WriteInt32(int32_t v) { Put(v); }
  void WriteUInt32(uint32_t v) { Put(v); }
  void WriteInt64(int64_t v) { Put(v); }
  void WriteUInt64(uint64_t v) { Put(v); }
  void WriteSingle(float v) { Put(v); }
  void WriteDouble(double v) { Put(v); }

  // Negative values take five bytes, as the runtime writes them.
  void Write7BitEncodedInt(int32_t v);
  // The byte count as a 7-bit encoded int, then the bytes. The text is taken
  // as UTF-8 and written as it is; a text longer than Int32 bytes is an
  // ArgumentOutOfRangeException.
  void WriteString(std::string_view text);
  void WriteBytes(std::span<const uint8_t> data) { bytes_.insert(bytes_.end(), data.begin(), data.end()); }

  const std::vector<uint8_t>& Bytes() const noexcept { return bytes_; }
  std::vector<uint8_t> Take() noexcept { return std::move(bytes_); }
  size_t Size() const noexcept { return bytes_.size(); }

 private:
  template <class T>
  void Put(T v) {
    uint8_t raw[sizeof(T)];
    std::memcpy(raw, &v, sizeof(T));
    bytes_.insert(bytes_.end(), raw, raw + sizeof(T));
  }

  std::vector<uint8_t> bytes_;
};

}  // namespace runtime
