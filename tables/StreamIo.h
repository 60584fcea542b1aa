#pragma once
// The byte-stream primitives of the patch table sections: the runtime's binary
// reader and writer plus the array and VALUE encodings built on them. Every
// count is checked against what remains before anything is allocated.
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <type_traits>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/BinaryReader.h"
#include "runtime/BinaryWriter.h"
#include "runtime/Nrbf.h"

namespace Arvelin::stream {

// A fixed-width value from bytes already checked to be there, as the
// reader's own reads take it (little-endian; any Boolean byte but 0 is true).
template <class T>
inline T Load(const uint8_t* p) noexcept {
  if constexpr (std::is_same_v<T, bool>) {
    return *p != 0;
  } else {
    T value;
    std::memcpy(&value, p, sizeof(T));
    return value;
  }
}

// The next string of the reader (as ReadString reads it) built in place.
inline void ReadString(runtime::BinaryReader& reader, std::optional<std::string>& out) {
  std::string decoded;
  const std::string_view text = reader.ReadStringView(decoded);
  if (!decoded.empty() && text.data() == decoded.data()) {
    out = std::move(decoded);
  } else {
    out.emplace(text);
  }
}

void ReadInt64Array(runtime::BinaryReader& reader, std::vector<int64_t>& out);
void ReadSingleArray(runtime::BinaryReader& reader, std::vector<float>& out);
void ReadStringArray(runtime::BinaryReader& reader, std::vector<std::string>& out);
void ReadValue(runtime::BinaryReader& reader, runtime::NrbfValue& out);

inline void WriteInt64(runtime::BinaryWriter& w, int64_t v) { w.WriteInt64(v); }
inline void WriteInt32(runtime::BinaryWriter& w, int32_t v) { w.WriteInt32(v); }
inline void WriteInt16(runtime::BinaryWriter& w, int16_t v) { w.WriteInt16(v); }
inline void WriteUInt16(runtime::BinaryWriter& w, uint16_t v) { w.WriteUInt16(v); }
inline void WriteSByte(runtime::BinaryWriter& w, int8_t v) { w.WriteSByte(v); }
inline void WriteByte(runtime::BinaryWriter& w, uint8_t v) { w.WriteByte(v); }
inline void WriteSingle(runtime::BinaryWriter& w, float v) { w.WriteSingle(v); }
inline void WriteBoolean(runtime::BinaryWriter& w, bool v) { w.WriteBoolean(v); }
inline void WriteString(runtime::BinaryWriter& w, const std::string& v) { w.WriteString(v); }
void WriteInt64Array(runtime::BinaryWriter& w, std::span<const int64_t> v);
void WriteSingleArray(runtime::BinaryWriter& w, std::span<const float> v);
void WriteStringArray(runtime::BinaryWriter& w, const std::vector<std::string>& v);
void WriteValue(runtime::BinaryWriter& w, const runtime::NrbfValue& v);
const std::vector<uint8_t>& WrittenBytes(const runtime::BinaryWriter& w);

}  // namespace Arvelin::stream
