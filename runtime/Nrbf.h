#pragma once
// The part of the MS-NRBF (BinaryFormatter) format that stored values use:
// one string, one boxed primitive, or null. Everything else (classes,
// libraries, arrays, references) is refused: those are the records that make
// the format dangerous to read.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace runtime {

// The four Int32 fields the runtime serializes a decimal as.
struct NrbfDecimal {
  int32_t flags = 0;  // sign in bit 31, scale (0-28) in bits 16-23
  int32_t hi = 0;
  int32_t lo = 0;
  int32_t mid = 0;

  bool IsNegative() const noexcept { return flags < 0; }
  int Scale() const noexcept { return (flags >> 16) & 0xFF; }
  // Invariant text, trailing zeros kept as the runtime prints them ("1.50").
  std::string ToString() const;
  double ToDouble() const;
  bool operator==(const NrbfDecimal&) const = default;
};

enum class NrbfType : uint8_t {
  Null,
  String,
  Boolean,
  Byte,
  Char,
  Decimal,
  Double,
  Int16,
  Int32,
  Int64,
  SByte,
  Single,
  UInt16,
  UInt32,
  UInt64,
};

// A decoded value. Char holds one UTF-16 code unit of the basic plane.
class NrbfValue {
 public:
  using Storage = std::variant<std::monostate, std::string, bool, uint8_t, char16_t, NrbfDecimal, double, int16_t,
                               int32_t, int64_t, int8_t, float, uint16_t, uint32_t, uint64_t>;

  NrbfValue() = default;  // null
  static NrbfValue Null() { return NrbfValue(); }
  static NrbfValue String(std::string text) { return NrbfValue(Storage(std::in_place_index<1>, std::move(text))); }
  static NrbfValue Boolean(bool v) { return NrbfValue(Storage(std::in_place_index<2>, v)); }
  static NrbfValue Byte(uint8_t v) { return NrbfValue(Storage(std::in_place_index<3>, v)); }
  static NrbfValue Char(char16_t v) { return NrbfValue(Storage(std::in_place_index<4>, v)); }
  static NrbfValue Decimal(NrbfDecimal v) { return NrbfValue(Storage(std::in_place_index<5>, v)); }
  static NrbfValue Double(double v) { return NrbfValue(Storage(std::in_place_index<6>, v)); }
  static NrbfValue Int16(int16_t v) { return NrbfValue(Storage(std::in_place_index<7>, v)); }
  static NrbfValue Int32(int32_t v) { return NrbfValue(Storage(std::in_place_index<8>, v)); }
  static NrbfValue Int64(int64_t v) { return NrbfValue(Storage(std::in_place_index<9>, v)); }
  static NrbfValue SByte(int8_t v) { return NrbfValue(Storage(std::in_place_index<10>, v)); }
  static NrbfValue Single(float v) { return NrbfValue(Storage(std::in_place_index<11>, v)); }
  static NrbfValue UInt16(uint16_t v) { return NrbfValue(Storage(std::in_place_index<12>, v)); }
  static NrbfValue UInt32(uint32_t v) { return NrbfValue(Storage(std::in_place_index<13>, v)); }
  static NrbfValue UInt64(uint64_t v) { return NrbfValue(Storage(std::in_place_index<14>, v)); }

  NrbfType Type() const noexcept { return static_cast<NrbfType>(storage_.index()); }
  bool IsNull() const noexcept { return storage_.index() == 0; }
  // The runtime's type name: "System.Int32", "System.String"; "null" for null.
  std::string_view TypeName() const noexcept;

  // Access to the held value; std::bad_variant_access for another type.
  template <class T>
  const T& Get() const { return std::get<T>(storage_); }
  const std::string& AsString() const { return std::get<std::string>(storage_); }
  const Storage& Raw() const noexcept { return storage_; }

  // Same type and same bits (so NaN equals the same NaN, and 0.0 differs from -0.0).
  bool operator==(const NrbfValue& other) const noexcept;

 private:
  explicit NrbfValue(Storage s) : storage_(std::move(s)) {}
  Storage storage_;
};

// Decodes one value: header, one BinaryObjectString or boxed primitive (or
// ObjectNull), then MessageEnd; bytes after MessageEnd are ignored. Anything
// else is a SerializationException naming what was found and where.
NrbfValue NrbfDecode(std::span<const uint8_t> bytes);

// The bytes the runtime's BinaryFormatter writes for the value (null, which
// it refuses to serialize, becomes an ObjectNull record). A string must be
// valid UTF-8 (ArgumentException otherwise), since the runtime can write
// only well-formed text.
std::vector<uint8_t> NrbfEncode(const NrbfValue& value);

}  // namespace runtime
