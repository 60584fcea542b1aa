#include "tables/StreamIo.h"

#include "runtime/Exceptions.h"

namespace Arvelin::stream {

int32_t ReadCount(runtime::BinaryReader& reader, size_t minElementBytes) {
  const int32_t count = reader.ReadInt32();
  if (count < 0) throw runtime::FormatException("negative count " + std::to_string(count));
  if (static_cast<uint64_t>(count) * minElementBytes > reader.Remaining())
    throw runtime::EndOfStreamException("count " + std::to_string(count) + " reaches beyond the end of the stream");
  return count;
}

void ReadInt64Array(runtime::BinaryReader& reader, std::vector<int64_t>& out) {
  const int32_t n = ReadCount(reader, 8);
  out.clear();
  out.reserve(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) out.push_back(reader.ReadInt64());
}

void ReadSingleArray(runtime::BinaryReader& reader, std::vector<float>& out) {
  const int32_t n = ReadCount(reader, 4);
  out.clear();
  out.reserve(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) out.push_back(reader.ReadSingle());
}

void ReadStringArray(runtime::BinaryReader& reader, std::vector<std::string>& out) {
  const int32_t n = ReadCount(reader, 1);
  out.clear();
  out.reserve(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) out.push_back(reader.ReadString());
}

void ReadValue(runtime::BinaryReader& reader, runtime::NrbfValue& out) {
  const int32_t n = reader.ReadInt32();
  if (n < 0) throw runtime::FormatException("negative VALUE byte count " + std::to_string(n));
  // A count beyond the end yields the bytes that are left, which then fail to decode.
  const size_t take = std::min(static_cast<size_t>(n), reader.Remaining());
  out = runtime::NrbfDecode(reader.ReadBytes(take));
}

void WriteInt64Array(runtime::BinaryWriter& w, const std::vector<int64_t>& v) {
  w.Write(static_cast<int32_t>(v.size()));
  for (int64_t x : v) w.Write(x);
}

void WriteSingleArray(runtime::BinaryWriter& w, const std::vector<float>& v) {
  w.Write(static_cast<int32_t>(v.size()));
  for (float x : v) w.Write(x);
}

void WriteStringArray(runtime::BinaryWriter& w, const std::vector<std::string>& v) {
  w.Write(static_cast<int32_t>(v.size()));
  for (const auto& x : v) w.Write(std::string_view(x));
}

void WriteValue(runtime::BinaryWriter& w, const runtime::NrbfValue& v) {
  const std::vector<uint8_t> bytes = runtime::NrbfEncode(v);
  w.Write(static_cast<int32_t>(bytes.size()));
  w.Write(std::span<const uint8_t>(bytes));
}

const std::vector<uint8_t>& WrittenBytes(const runtime::BinaryWriter& w) { return w.Data(); }

}  // namespace Arvelin::stream
