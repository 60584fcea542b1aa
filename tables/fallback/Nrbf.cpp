/*
 * Converts between NrbfValue and a byte message made of a 17-byte header, one record and an end
 * byte of 11. NrbfDecode reads strictly forward and throws SerializationException through Fail at
 * the first mismatch, while NrbfEncode writes the same layout with BinaryWriter. Both records that
 * carry a primitive decode to the same kind of value, but the encoder writes just the boxed form
 * (4), so a message with record 8 does not come back byte for byte. The code is compiled only when
 * runtime/Nrbf.h is absent.
 */
#include "runtime/Exceptions.h"
#if !__has_include("runtime/Nrbf.h")
#include "tables/fallback/Nrbf.h"
#include "tables/fallback/BinaryReader.h"
#include "tables/fallback/BinaryWriter.h"

namespace runtime {

namespace {

struct Prim {
  uint8_t code;
  const char* name;
  size_t size;
};
constexpr Prim kPrims[] = {{1, "System.Boolean", 1}, {2, "System.Byte", 1},   {6, "System.Double", 8},
                           {7, "System.Int16", 2},   {8, "System.Int32", 4},  {9, "System.Int64", 8},
                           {10, "System.SByte", 1},  {11, "System.Single", 4}, {14, "System.UInt16", 2},
                           {15, "System.UInt32", 4}, {16, "System.UInt64", 8}};

// Returns null for a code outside the table, such as 5, so callers test the result before using
// its size.
const Prim* ByCode(uint8_t code) {
  for (const auto& p : kPrims)
    if (p.code == code) return &p;
  return nullptr;
}

[[noreturn]] void Fail(const std::string& what) { throw SerializationException("MS-NRBF: " + what); }

}  // namespace

NrbfValue NrbfDecode(std::span<const uint8_t> bytes) {
  try {
    BinaryReader r(bytes);
    if (r.ReadByte() != 0) Fail("missing serialization header");
    // These two ids are consumed without a check; the encoder writes 1 and -1 here.
    r.ReadInt32();
    r.ReadInt32();
    if (r.ReadInt32() != 1 || r.ReadInt32() != 0) Fail("unsupported version");
    NrbfValue v;
    uint8_t rec = r.ReadByte();
    if (rec == 6) {
      r.ReadInt32();
      v.kind = NrbfValue::Kind::String;
      v.text = r.ReadString();
    } else if (rec == 4) {
      r.ReadInt32();
      std::string name = r.ReadString();
      if (r.ReadInt32() != 1) Fail("boxed primitive must have one member");
      if (r.ReadString() != "m_value") Fail("boxed primitive member must be m_value");
      if (r.ReadByte() != 0) Fail("member is not primitive");
      const Prim* p = ByCode(r.ReadByte());
      // Name and code must agree: "System.Int32" with code 9 is refused. The null test has to come
      // first because the comparison reads p.
      if (!p || name != p->name) Fail("unsupported primitive " + name);
      auto raw = r.ReadBytes(p->size);
      v.kind = NrbfValue::Kind::Primitive;
      v.typeName = name;
      v.primitiveType = p->code;
      v.raw.assign(raw.begin(), raw.end());
    } else if (rec == 8) {
      const Prim* p = ByCode(r.ReadByte());
      if (!p) Fail("unsupported primitive");
      auto raw = r.ReadBytes(p->size);
      v.kind = NrbfValue::Kind::Primitive;
      v.typeName = p->name;
      v.primitiveType = p->code;
      v.raw.assign(raw.begin(), raw.end());
    } else if (rec == 10) {
      v.kind = NrbfValue::Kind::Null;
    } else {
      Fail("unsupported record type " + std::to_string(rec));
    }
    if (r.ReadByte() != 11) Fail("missing message end");
    return v;
  } catch (const EndOfStreamException&) {
    Fail("stream ends early");
  } catch (const FormatException&) {
    Fail("bad string length");
  }
}

// Does not check that typeName, primitiveType and raw agree. NrbfDecode takes the value's length
// from the type code, so code 8 needs exactly four bytes in raw.
std::vector<uint8_t> NrbfEncode(const NrbfValue& v) {
  BinaryWriter w;
  // The braced types choose the overload and with it the width: a plain 0 would be written as four
  // bytes.
  w.Write(uint8_t{0});
  w.Write(int32_t{1});
  w.Write(int32_t{-1});
  w.Write(int32_t{1});
  w.Write(int32_t{0});
  if (v.kind == NrbfValue::Kind::String) {
    w.Write(uint8_t{6});
    w.Write(int32_t{1});
    w.Write(std::string_view(v.text));
  } else if (v.kind == NrbfValue::Kind::Primitive) {
    w.Write(uint8_t{4});
    w.Write(int32_t{1});
    w.Write(std::string_view(v.typeName));
    w.Write(int32_t{1});
    w.Write(std::string_view("m_value"));
    w.Write(uint8_t{0});
    w.Write(v.primitiveType);
    w.Write(std::span<const uint8_t>(v.raw));
  } else {
    w.Write(uint8_t{10});
  }
  w.Write(uint8_t{11});
  return w.Data();
}

}  // namespace runtime
#endif
