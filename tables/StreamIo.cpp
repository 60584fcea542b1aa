/*
 * Moves number arrays, string arrays and encoded values between vectors and the binary stream,
 * each as an Int32 count followed by its contents. The count is in elements for arrays but in
 * bytes for a value. Readers and writers mirror each other, so a change of layout must be made on
 * both sides. Array readers replace what the vector held.
 */
#include "tables/StreamIo.h"

#include "runtime/Exceptions.h"

namespace Arvelin::stream {

void ReadInt64Array(runtime::BinaryReader& reader, std::vector<int64_t>& out) {
  const int32_t n = reader.ReadArrayCount( 8);
  out.clear();
  out.reserve(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) out.push_back(reader.ReadInt64());
}

void ReadSingleArray(runtime::BinaryReader& reader, std::vector<float>& out) {
  const int32_t n = reader.ReadArrayCount( 4);
  out.clear();
  out.reserve(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) out.push_back(reader.ReadSingle());
}

void ReadStringArray(runtime::BinaryReader& reader, std::vector<std::string>& out) {
  // Strings vary in length, so the count is checked at one byte each, not at a fixed element size.
  const int32_t n = reader.ReadArrayCount( 1);
  out.clear();
  out.reserve(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) out.push_back(reader.ReadString());
}

void ReadValue(runtime::BinaryReader& reader, runtime::NrbfValue& out) {
  const int32_t n = reader.ReadInt32();
  // Must come before the cast: -1 would turn into a huge size_t and take all the remaining bytes.
  if (n < 0) throw runtime::FormatException("negative VALUE byte count " + std::to_string(n));
  // A count beyond the end yields the bytes that are left, which then fail to decode.
  const size_t take = std::min(static_cast<size_t>(n), reader.Remaining());
  out = runtime::NrbfDecode(reader.ReadBytes(take));
}

void WriteInt64Array(runtime::BinaryWriter& w, std::span<const int64_t> v) {
  w.WriteInt32(static_cast<int32_t>(v.size()));
  for (int64_t x : v) w.WriteInt64(x);
}

void WriteSingleArray(runtime::BinaryWriter& w, std::span<const float> v) {
  w.WriteInt32(static_cast<int32_t>(v.size()));
  for (float x : v) w.WriteSingle(x);
}

void WriteStringArray(runtime::BinaryWriter& w, const std::vector<std::string>& v) {
  w.WriteInt32(static_cast<int32_t>(v.size()));
  for (const auto& x : v) w.WriteString(x);
}

void WriteValue(runtime::BinaryWriter& w, const runtime::NrbfValue& v) {
  // Encoded first because the byte count is written ahead of the bytes.
  const std::vector<uint8_t> bytes = runtime::NrbfEncode(v);
  w.WriteInt32(static_cast<int32_t>(bytes.size()));
  w.WriteBytes(bytes);
}

const std::vector<uint8_t>& WrittenBytes(const runtime::BinaryWriter& w) { return w.Bytes(); }

}  // namespace Arvelin::stream
