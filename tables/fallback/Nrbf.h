#pragma once
// Stand-in for runtime/Nrbf.h until the runtime's own decoder is in the tree:
// the strict MS-NRBF subset (header, one string or boxed primitive, end).
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace runtime {

struct NrbfValue {
  enum class Kind { Null, String, Primitive };
  Kind kind = Kind::Null;
  std::string text;            // the string
  std::string typeName;        // "System.Int32" and the like, for a primitive
  uint8_t primitiveType = 0;   // its MS-NRBF primitive type code
  std::vector<uint8_t> raw;    // its little-endian value bytes
  bool operator==(const NrbfValue&) const = default;
};

NrbfValue NrbfDecode(std::span<const uint8_t> bytes);
std::vector<uint8_t> NrbfEncode(const NrbfValue& value);

}  // namespace runtime
