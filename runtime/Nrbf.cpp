/*
 * Turns one value (null, a string or a boxed primitive) into a serialized stream and back.
 * Decoding goes through a Decoder that takes a header, a single object record and an end marker in
 * stream order; its steps share one reader position and one UTF-8 state, so they cannot be
 * reordered. Encoding writes the same layout with fixed ids, and both directions take class names
 * and type codes from one table. Input the decoder refuses ends in a SerializationException naming
 * a byte offset, a value that cannot be written in an ArgumentException.
 */
#include "runtime/Nrbf.h"

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "runtime/BinaryReader.h"
#include "runtime/BinaryWriter.h"
#include "runtime/Exceptions.h"
#include "runtime/Utf8.h"

namespace runtime {
namespace {

// Record types of the format.
constexpr uint8_t kHeader = 0;
constexpr uint8_t kSystemClassWithMembersAndTypes = 4;
constexpr uint8_t kBinaryObjectString = 6;
constexpr uint8_t kObjectNull = 10;
constexpr uint8_t kMessageEnd = 11;

constexpr uint8_t kBinaryTypePrimitive = 0;

struct PrimitiveInfo {
  NrbfType type;
  const char* className;
  uint8_t code;  // PrimitiveTypeEnumeration
};

// Both lookups scan the whole table, so the order of entries is free. A type added here also needs
// a case in the value switches of BoxedPrimitive and NrbfEncode: without one the decoder refuses
// it, and the encoder would write a record that lacks its value.
constexpr PrimitiveInfo kPrimitives[] = {
    {NrbfType::Boolean, "System.Boolean", 1}, {NrbfType::Byte, "System.Byte", 2},
    {NrbfType::Char, "System.Char", 3},       {NrbfType::Decimal, "System.Decimal", 5},
    {NrbfType::Double, "System.Double", 6},   {NrbfType::Int16, "System.Int16", 7},
    {NrbfType::Int32, "System.Int32", 8},     {NrbfType::Int64, "System.Int64", 9},
    {NrbfType::SByte, "System.SByte", 10},    {NrbfType::Single, "System.Single", 11},
    {NrbfType::UInt16, "System.UInt16", 14},  {NrbfType::UInt32, "System.UInt32", 15},
    {NrbfType::UInt64, "System.UInt64", 16},
};

// Null when the type has no entry. Null and String have none, so TypeName and NrbfEncode handle
// those two before they look up and use the result unchecked.
const PrimitiveInfo* InfoOf(NrbfType type) {
  for (const auto& info : kPrimitives) {
    if (info.type == type) return &info;
  }
  return nullptr;
}

// The match is exact, case included; the name comes from the stream, so null is an ordinary answer
// that the caller must test.
const PrimitiveInfo* InfoOf(std::string_view className) {
  for (const auto& info : kPrimitives) {
    if (className == info.className) return &info;
  }
  return nullptr;
}

// The runtime serializes a decimal as a class of four Int32 fields.
constexpr const char* kDecimalMembers[4] = {"flags", "hi", "lo", "mid"};

// Serves the refusal message alone. It knows more records than the decoder reads, so a refused
// stream tells which feature it uses.
const char* RecordName(uint8_t type) {
  switch (type) {
    case 0: return "SerializedStreamHeader";
    case 1: return "ClassWithId";
    case 2: return "SystemClassWithMembers";
    case 3: return "ClassWithMembers";
    case 4: return "SystemClassWithMembersAndTypes";
    case 5: return "ClassWithMembersAndTypes";
    case 6: return "BinaryObjectString";
    case 7: return "BinaryArray";
    case 8: return "MemberPrimitiveTyped";
    case 9: return "MemberReference";
    case 10: return "ObjectNull";
    case 11: return "MessageEnd";
    case 12: return "BinaryLibrary";
    case 13: return "ObjectNullMultiple256";
    case 14: return "ObjectNullMultiple";
    case 15: return "ArraySinglePrimitive";
    case 16: return "ArraySingleObject";
    case 17: return "ArraySingleString";
    case 21: return "MethodCall";
    case 22: return "MethodReturn";
    default: return "unknown";
  }
}

// Does not return, which lets callers go on after a failed check without an else. The offset is
// the one the caller noted before reading the item, not where the reader stands now.
[[noreturn]] void Fail(const std::string& why, size_t at) {
  throw SerializationException("Not a supported serialized value: " + why + " (at byte " + std::to_string(at) + ")");
}

// Good for one Run: the reader only moves forward, and text_ may hold the start of a UTF-8
// sequence from one string to the next.
class Decoder {
 public:
  explicit Decoder(std::span<const uint8_t> bytes) : reader_(bytes) {}

  NrbfValue Run() {
    const size_t headerAt = reader_.Position();
    const uint8_t first = Byte();
    if (first != kHeader) Fail("the stream does not start with a header record", headerAt);
    // Kept until the object record is read, whose own id must equal it.
    const int32_t rootId = Int32();
    Int32();  // header id: not used by the runtime either
    const int32_t major = Int32();
    Int32();  // minor version: the runtime accepts any
    if (major != 1) Fail("format version " + std::to_string(major) + " instead of 1", headerAt);

    const size_t recordAt = reader_.Position();
    const uint8_t record = Byte();
    NrbfValue value;
    switch (record) {
      case kBinaryObjectString: {
        CheckRoot(Int32(), rootId, recordAt);
        value = NrbfValue::String(Text("the string value"));
        break;
      }
      case kSystemClassWithMembersAndTypes:
        value = BoxedPrimitive(rootId, recordAt);
        break;
      // This record carries no id, so the root id goes unchecked, and the default-constructed
      // value is the answer.
      case kObjectNull:
        break;
      default:
        Refuse(record, recordAt);
    }
    const size_t endAt = reader_.Position();
    const uint8_t end = Byte();
    if (end != kMessageEnd) {
      // These are the records accepted as the first object, so finding one here means a second
      // object and not an unknown feature; it gets its own message.
      if (end == kBinaryObjectString || end == kSystemClassWithMembersAndTypes || end == kObjectNull) {
        Fail("more than one object in the stream", endAt);
      }
      Refuse(end, endAt);
    }
    return value;  // bytes after MessageEnd are not read
  }

 private:
  [[noreturn]] void Refuse(uint8_t record, size_t at) {
    // A uint8_t prints as three digits at most, so eight characters hold it with its terminator.
    char code[8];
    std::snprintf(code, sizeof code, "%u", record);
    Fail(std::string("record type ") + code + " (" + RecordName(record) + ") is not supported", at);
  }

  void CheckRoot(int32_t id, int32_t rootId, size_t at) {
    // A negative id is refused even when both agree: id -1 under root id -1 fails.
    if (id != rootId || id < 0) {
      Fail("no top object: the object id " + std::to_string(id) + " is not the root id " + std::to_string(rootId), at);
    }
  }

  // The record groups its parts by kind, not by member: id, class name, member count, then all
  // names, all binary types, all primitive codes and last the values. Hence three loops over the
  // same members before a value is read. An Int32 is its id, "System.Int32", 1, "m_value", 0, 8
  // and four value bytes.
  NrbfValue BoxedPrimitive(int32_t rootId, size_t recordAt) {
    CheckRoot(Int32(), rootId, recordAt);
    const size_t nameAt = reader_.Position();
    const std::string className = Text("the class name");
    const PrimitiveInfo* info = InfoOf(className);
    if (info == nullptr) Fail("class \"" + className + "\" is not a supported primitive", nameAt);
    const int32_t members = Int32();
    const bool isDecimal = info->type == NrbfType::Decimal;
    const int32_t wanted = isDecimal ? 4 : 1;
    // Must come before the loops: it bounds i, which indexes the four entries of kDecimalMembers.
    if (members != wanted) {
      Fail(className + " with " + std::to_string(members) + " members instead of " + std::to_string(wanted), nameAt);
    }
    for (int32_t i = 0; i < members; ++i) {
      const size_t at = reader_.Position();
      const std::string member = Text("a member name");
      const char* expected = isDecimal ? kDecimalMembers[i] : "m_value";
      if (member != expected) Fail(className + " member \"" + member + "\" instead of \"" + expected + "\"", at);
    }
    for (int32_t i = 0; i < members; ++i) {
      const size_t at = reader_.Position();
      if (Byte() != kBinaryTypePrimitive) Fail(className + " member is not of a primitive type", at);
    }
    for (int32_t i = 0; i < members; ++i) {
      const size_t at = reader_.Position();
      const uint8_t code = Byte();
      // The decimal's own code 5 does not appear in its record; its four fields each carry the
      // code of Int32.
      const uint8_t expected = isDecimal ? 8 : info->code;  // a decimal's fields are Int32
      if (code != expected) {
        Fail(className + " member has primitive type " + std::to_string(code) + " instead of " +
                 std::to_string(expected),
             at);
      }
    }
    const size_t valueAt = reader_.Position();
    // The fixed-size reads below do not check the remaining length first. A value cut short
    // surfaces as the reader's EndOfStreamException and is turned into the same failure that Byte
    // and Int32 report.
    try {
      switch (info->type) {
        case NrbfType::Boolean: return NrbfValue::Boolean(reader_.ReadBoolean());
        case NrbfType::Byte: return NrbfValue::Byte(reader_.ReadByte());
        case NrbfType::Char: return NrbfValue::Char(Char());
        case NrbfType::Decimal: {
          NrbfDecimal d;
          // Reads follow the order of kDecimalMembers, where lo comes before mid; swapping them
          // would give a wrong magnitude without any error.
          d.flags = reader_.ReadInt32();
          d.hi = reader_.ReadInt32();
          d.lo = reader_.ReadInt32();
          d.mid = reader_.ReadInt32();
          const uint32_t flags = static_cast<uint32_t>(d.flags);
          // Bit 31 is the sign and bits 16 to 23 the scale, at most 28; the mask demands zero in
          // all other bits. 0x80020000 passes as negative with scale 2, while 0x001D0000 fails
          // with scale 29.
          if ((flags & 0x7F00FFFFu) != 0 || ((flags >> 16) & 0xFF) > 28) {
            Fail("Value was either too large or too small for a Decimal", valueAt);
          }
          return NrbfValue::Decimal(d);
        }
        case NrbfType::Double: return NrbfValue::Double(reader_.ReadDouble());
        case NrbfType::Int16: return NrbfValue::Int16(reader_.ReadInt16());
        case NrbfType::Int32: return NrbfValue::Int32(reader_.ReadInt32());
        case NrbfType::Int64: return NrbfValue::Int64(reader_.ReadInt64());
        case NrbfType::SByte: return NrbfValue::SByte(reader_.ReadSByte());
        case NrbfType::Single: return NrbfValue::Single(reader_.ReadSingle());
        case NrbfType::UInt16: return NrbfValue::UInt16(reader_.ReadUInt16());
        case NrbfType::UInt32: return NrbfValue::UInt32(reader_.ReadUInt32());
        case NrbfType::UInt64: return NrbfValue::UInt64(reader_.ReadUInt64());
        default: break;
      }
    } catch (const EndOfStreamException&) {
      Fail("End of Stream encountered before parsing was completed", valueAt);
    }
    // Reached only when a table entry has no case above.
    Fail("unexpected primitive", valueAt);
  }

  // A char is read as the runtime's reader reads one: UTF-8 bytes up to one
  // UTF-16 code unit, continuing a sequence left over by the member name.
  char16_t Char() {
    const size_t at = reader_.Position();
    char32_t unit = 0;
    // Peek does not advance the reader, so nothing is consumed until the result is known to be
    // good; ReadBytes below then steps over just the bytes used. Zero means the input ran out, a
    // negative result that the bytes are invalid.
    const int used = text_.DecodeOneStrict(reader_.Peek(), unit);
    if (used == 0) Fail("End of Stream encountered before parsing was completed", at);
    if (used < 0) Fail("the char value is not one valid UTF-8 character of the basic plane", at);
    reader_.ReadBytes(static_cast<size_t>(used));
    return static_cast<char16_t>(unit);
  }

  // A length-prefixed UTF-8 string; invalid UTF-8 is refused, and a sequence
  // cut off at the end of one string carries into the next, as the runtime
  // reads them.
  std::string Text(const char* what) {
    // Noted before the length prefix, so each failure below points at the start of the string's
    // record data and not at its characters.
    const size_t at = reader_.Position();
    int32_t length;
    try {
      length = reader_.Read7BitEncodedInt();
    } catch (const Exception& e) {
      Fail(std::string(what) + ": " + e.what(), at);
    }
    // The length is held against what is left before anything is read, so a prefix claiming two
    // billion bytes in a short stream is refused here, with the name of the item.
    if (length < 0 || static_cast<size_t>(length) > reader_.Remaining()) {
      Fail(std::string(what) + " of " + std::to_string(length) + " bytes runs past the end", at);
    }
    std::string out;
    if (!text_.DecodeStrict(reader_.ReadBytes(static_cast<size_t>(length)), out)) {
      Fail(std::string(what) + " is not valid UTF-8", at);
    }
    return out;
  }

  uint8_t Byte() {
    const size_t at = reader_.Position();
    if (reader_.Remaining() < 1) Fail("End of Stream encountered before parsing was completed", at);
    return reader_.ReadByte();
  }

  int32_t Int32() {
    const size_t at = reader_.Position();
    if (reader_.Remaining() < 4) Fail("End of Stream encountered before parsing was completed", at);
    return reader_.ReadInt32();
  }

  BinaryReader reader_;
  Utf8Decoder text_;
};

// The root id 1 must stay equal to the object id NrbfEncode writes after it, since CheckRoot
// compares the two on reading. Major version 1 is the only one Run accepts.
void WriteHeader(BinaryWriter& w) {
  w.WriteByte(kHeader);
  w.WriteInt32(1);   // root id
  w.WriteInt32(-1);  // header id
  w.WriteInt32(1);   // major version
  w.WriteInt32(0);   // minor version
}

// A decoder of its own keeps earlier strings from influencing the verdict; the decoded copy is
// thrown away.
bool ValidUtf8(std::string_view text) {
  Utf8Decoder d;
  std::string scratch;
  return d.DecodeStrict({reinterpret_cast<const uint8_t*>(text.data()), text.size()}, scratch, true);
}

}  // namespace

// ---- NrbfDecimal ----

std::string NrbfDecimal::ToString() const {
  // Joins the three words into one 96-bit magnitude. Each goes through uint32_t first: widened
  // directly, a negative lo would extend its sign over hi and mid. With hi and mid 0, lo = -1
  // gives 4294967295.
  unsigned __int128 magnitude = static_cast<unsigned __int128>(static_cast<uint32_t>(hi)) << 64 |
                                static_cast<unsigned __int128>(static_cast<uint32_t>(mid)) << 32 |
                                static_cast<uint32_t>(lo);
  std::string digits;
  while (magnitude != 0) {
    digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(magnitude % 10)));
    magnitude /= 10;
  }
  const size_t scale = static_cast<size_t>(Scale());
  const bool zero = digits.empty();
  // Pads so that at least one digit stands before the point: magnitude 5 with scale 2 goes from
  // "5" to "005" and then "0.05". Zero yields no digits in the loop and gets them here, "0" at
  // scale 0 and "0.00" at scale 2.
  if (digits.size() < scale + 1) digits.insert(0, scale + 1 - digits.size(), '0');
  if (scale != 0) digits.insert(digits.size() - scale, 1, '.');
  // A zero with the sign bit set prints without a minus.
  return (IsNegative() && !zero ? "-" : "") + digits;
}

double NrbfDecimal::ToDouble() const { return std::strtod(ToString().c_str(), nullptr); }

// ---- NrbfValue ----

std::string_view NrbfValue::TypeName() const noexcept {
  switch (Type()) {
    case NrbfType::Null: return "null";
    case NrbfType::String: return "System.String";
    default: return InfoOf(Type())->className;
  }
}

bool NrbfValue::operator==(const NrbfValue& other) const noexcept {
  // Values of different types are unequal even when the numbers match, such as an Int32 5 and an
  // Int64 5.
  if (storage_.index() != other.storage_.index()) return false;
  if (Type() == NrbfType::Double) {
    // Compares bits, not numbers: a NaN equals a NaN of the same bits, and 0.0 differs from -0.0.
    // Single does the same below.
    return std::bit_cast<uint64_t>(std::get<double>(storage_)) == std::bit_cast<uint64_t>(std::get<double>(other.storage_));
  }
  if (Type() == NrbfType::Single) {
    return std::bit_cast<uint32_t>(std::get<float>(storage_)) == std::bit_cast<uint32_t>(std::get<float>(other.storage_));
  }
  return storage_ == other.storage_;
}

// ---- decode / encode ----

NrbfValue NrbfDecode(std::span<const uint8_t> bytes) { return Decoder(bytes).Run(); }

std::vector<uint8_t> NrbfEncode(const NrbfValue& value) {
  std::vector<uint8_t> buffer;
  // Enough to avoid growing: a decimal, the longest record without text, comes to 82 bytes with
  // its header and end marker, and a string adds at most 28 to its own length.
  buffer.reserve(96 + (value.Type() == NrbfType::String ? value.AsString().size() : 0));
  BinaryWriter w(std::move(buffer));
  WriteHeader(w);
  switch (value.Type()) {
    case NrbfType::Null:
      w.WriteByte(kObjectNull);
      break;
    case NrbfType::String: {
      const std::string& text = value.AsString();
      // Text refuses invalid UTF-8, so such a string could not be read back.
      if (!ValidUtf8(text)) throw ArgumentException("The string to serialize is not valid UTF-8.");
      w.WriteByte(kBinaryObjectString);
      w.WriteInt32(1);
      w.WriteString(text);
      break;
    }
    default: {
      const PrimitiveInfo* info = InfoOf(value.Type());
      const bool isDecimal = value.Type() == NrbfType::Decimal;
      w.WriteByte(kSystemClassWithMembersAndTypes);
      // The object id, equal to the root id in the header.
      w.WriteInt32(1);
      w.WriteString(info->className);
      w.WriteInt32(isDecimal ? 4 : 1);
      if (isDecimal) {
        for (const char* member : kDecimalMembers) w.WriteString(member);
        for (int i = 0; i < 4; ++i) w.WriteByte(kBinaryTypePrimitive);
        // The code of Int32 in kPrimitives, which BoxedPrimitive expects for each decimal field.
        for (int i = 0; i < 4; ++i) w.WriteByte(8);
      } else {
        w.WriteString("m_value");
        w.WriteByte(kBinaryTypePrimitive);
        w.WriteByte(info->code);
      }
      switch (value.Type()) {
        case NrbfType::Boolean: w.WriteBoolean(value.Get<bool>()); break;
        case NrbfType::Byte: w.WriteByte(value.Get<uint8_t>()); break;
        case NrbfType::Char: {
          const char16_t c = value.Get<char16_t>();
          // One char holds half of a surrogate pair at most, and UTF-8 has no valid form for a
          // half.
          if (c >= 0xD800 && c <= 0xDFFF) {
            throw ArgumentException("A lone UTF-16 surrogate cannot be serialized as a char.");
          }
          // One, two or three bytes by size: U+00E9 becomes C3 A9, and U+20AC becomes E2 82 AC.
          // Four are not needed, as a char16_t ends at U+FFFF.
          if (c < 0x80) {
            w.WriteByte(static_cast<uint8_t>(c));
          } else if (c < 0x800) {
            w.WriteByte(static_cast<uint8_t>(0xC0 | (c >> 6)));
            w.WriteByte(static_cast<uint8_t>(0x80 | (c & 0x3F)));
          } else {
            w.WriteByte(static_cast<uint8_t>(0xE0 | (c >> 12)));
            w.WriteByte(static_cast<uint8_t>(0x80 | ((c >> 6) & 0x3F)));
            w.WriteByte(static_cast<uint8_t>(0x80 | (c & 0x3F)));
          }
          break;
        }
        case NrbfType::Decimal: {
          const NrbfDecimal& d = value.Get<NrbfDecimal>();
          const uint32_t flags = static_cast<uint32_t>(d.flags);
          // The same test as in BoxedPrimitive; change both together, or the encoder may write
          // decimals the decoder refuses.
          if ((flags & 0x7F00FFFFu) != 0 || ((flags >> 16) & 0xFF) > 28) {
            throw ArgumentException("The decimal's flags hold no valid sign and scale.");
          }
          // The values must follow the order of the member names written above.
          w.WriteInt32(d.flags);
          w.WriteInt32(d.hi);
          w.WriteInt32(d.lo);
          w.WriteInt32(d.mid);
          break;
        }
        case NrbfType::Double: w.WriteDouble(value.Get<double>()); break;
        case NrbfType::Int16: w.WriteInt16(value.Get<int16_t>()); break;
        case NrbfType::Int32: w.WriteInt32(value.Get<int32_t>()); break;
        case NrbfType::Int64: w.WriteInt64(value.Get<int64_t>()); break;
        case NrbfType::SByte: w.WriteSByte(value.Get<int8_t>()); break;
        case NrbfType::Single: w.WriteSingle(value.Get<float>()); break;
        case NrbfType::UInt16: w.WriteUInt16(value.Get<uint16_t>()); break;
        case NrbfType::UInt32: w.WriteUInt32(value.Get<uint32_t>()); break;
        case NrbfType::UInt64: w.WriteUInt64(value.Get<uint64_t>()); break;
        default: break;
      }
    }
  }
  // Run refuses a stream without this marker, also after a null.
  w.WriteByte(kMessageEnd);
  return w.Take();
}

}  // namespace runtime
