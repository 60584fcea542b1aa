/*
 * Turns rows of primitive values into the record stream of a serialized List<T>, and back.
 * Decoding is one forward pass: the item array yields an object id per slot, and the objects that
 * follow fill the rows found by those ids. Encoding checks the rows first, then writes the same
 * records in the same order with fixed ids. Both sides share the record constants, the type codes
 * and the capacity rule, so a change to one of these must suit both.
 */
#include "runtime/NrbfClassList.h"

#include <algorithm>
#include <bit>
#include <map>
#include <string>

#include "runtime/BinaryReader.h"
#include "runtime/BinaryWriter.h"
#include "runtime/Exceptions.h"

namespace runtime {
namespace nrbf_list {

constexpr uint8_t kHeader = 0;
constexpr uint8_t kClassWithId = 1;
constexpr uint8_t kSystemClassWithMembersAndTypes = 4;
constexpr uint8_t kClassWithMembersAndTypes = 5;
constexpr uint8_t kBinaryArray = 7;
constexpr uint8_t kMemberReference = 9;
constexpr uint8_t kObjectNull = 10;
constexpr uint8_t kMessageEnd = 11;
constexpr uint8_t kBinaryLibrary = 12;
constexpr uint8_t kObjectNullMultiple256 = 13;
constexpr uint8_t kObjectNullMultiple = 14;

constexpr uint8_t kBinaryTypePrimitive = 0;
constexpr uint8_t kBinaryTypeClass = 4;
constexpr uint8_t kArraySingle = 0;

constexpr int32_t kRootId = 1;
constexpr int32_t kLibraryId = 2;
constexpr int32_t kArrayId = 3;
// Names are short; a longer one is not ours.
constexpr int32_t kMaxName = 1024;

// Completed with the class, the library and two brackets: for class Foo in library Bar the name
// ends in [[Foo, Bar]].
constexpr const char* kListPrefix = "System.Collections.Generic.List`1[[";
constexpr const char* kListMembers[3] = {"_items", "_size", "_version"};

// The format's own primitive type codes, which are not the NrbfType values: Boolean is 1 here but
// 2 in the enum, so a cast would not do. 0 marks a type this list shape does not carry.
uint8_t CodeOf(NrbfType type) {
  switch (type) {
    case NrbfType::Boolean: return 1;
    case NrbfType::Int32: return 8;
    case NrbfType::Int64: return 9;
    default: return 0;
  }
}

[[noreturn]] void Fail(const std::string& why, size_t at) {
  throw SerializationException("Not a stored list: " + why + " (at byte " + std::to_string(at) + ")");
}

// The capacity a List<T> has after n adds from empty.
int32_t CapacityAfterAdds(int32_t n) {
  // Growth starts at 4 and doubles: 3 adds leave 4, 5 leave 8, 9 leave 16. With no adds the list
  // has not allocated yet.
  if (n <= 0) return 0;
  return std::max<int32_t>(4, static_cast<int32_t>(std::bit_ceil(static_cast<uint32_t>(n))));
}

class Decoder {
 public:
  Decoder(std::span<const uint8_t> bytes, const NrbfClassListSpec& spec) : reader_(bytes), spec_(spec) {}

  std::vector<NrbfRow> Run() {
    Expect(kHeader, "the header");
    const size_t rootAt = reader_.Position();
    const int32_t rootId = Int32();
    const int32_t headerId = Int32();
    const int32_t major = Int32();
    const int32_t minor = Int32();
    if (headerId != -1 || major != 1 || minor != 0) Fail("an unknown header", rootAt);

    Expect(kBinaryLibrary, "the library");
    const size_t libAt = reader_.Position();
    libraryId_ = Int32();
    if (libraryId_ <= 0 || libraryId_ == rootId) Fail("a bad library id", libAt);
    const std::string library = Name("the library name");
    // The library comes from the bytes, so the list's type name is checked against the name they
    // declare, not against spec_.library.
    const std::string elementType = std::string(spec_.className) + ", " + library;

    Expect(kSystemClassWithMembersAndTypes, "the list");
    const size_t listAt = reader_.Position();
    if (Int32() != rootId) Fail("the list is not the root object", listAt);
    if (Name("the list class") != kListPrefix + elementType + "]]") Fail("a list of another class", listAt);
    if (Int32() != 3) Fail("a list with other members", listAt);
    for (const char* member : kListMembers)
      if (Name("a list member") != member) Fail("a list with other members", listAt);
    // Byte() moves the reader, so the order of these tests is the order in the bytes: first a kind
    // for each of _items, _size and _version, then the extra type data for each in the same order.
    if (Byte() != kBinaryTypeClass || Byte() != kBinaryTypePrimitive || Byte() != kBinaryTypePrimitive)
      Fail("list members of other kinds", listAt);
    if (Name("the item array class") != std::string(spec_.className) + "[]" || Int32() != libraryId_)
      Fail("an item array of another class", listAt);
    if (Byte() != CodeOf(NrbfType::Int32) || Byte() != CodeOf(NrbfType::Int32)) Fail("list counts not Int32", listAt);
    Expect(kMemberReference, "the item array reference");
    const int32_t arrayId = Int32();
    const size_t sizeAt = reader_.Position();
    const int32_t size = Int32();
    Int32();  // version: any
    if (size < 0 || size > spec_.maxCount) Fail("a count of " + std::to_string(size), sizeAt);
    if (arrayId <= 0 || arrayId == rootId || arrayId == libraryId_) Fail("a bad item array id", sizeAt);

    Expect(kBinaryArray, "the item array");
    const size_t arrayAt = reader_.Position();
    if (Int32() != arrayId) Fail("another array than the list's", arrayAt);
    if (Byte() != kArraySingle || Int32() != 1) Fail("an array of another shape", arrayAt);
    const int32_t length = Int32();
    // Spare capacity is allowed, but the length is bounded before a slot is stored, so a few bytes
    // claiming a huge array cannot make slots grow to that size.
    if (length < size || length > CapacityBound()) Fail("an item array of " + std::to_string(length), arrayAt);
    if (Byte() != kBinaryTypeClass || Name("the item class") != spec_.className || Int32() != libraryId_)
      Fail("an item array of another class", arrayAt);

    // The slots: references for the items, nulls after them.
    std::vector<int32_t> slots;
    while (static_cast<int32_t>(slots.size()) < length) {
      const size_t at = reader_.Position();
      const uint8_t record = Byte();
      int64_t nulls = 0;
      if (record == kMemberReference) {
        const int32_t id = Int32();
        if (static_cast<int32_t>(slots.size()) >= size) Fail("an item after the list's count", at);
        if (id <= 0 || id == rootId || id == libraryId_ || id == arrayId || rows_.contains(id))
          Fail("a bad item reference", at);
        // An empty row reserves the id: a second reference to it is refused above, and the object
        // loop below accepts only ids found here.
        rows_[id] = {};
        slots.push_back(id);
        continue;
      }
      if (record == kObjectNull)
        nulls = 1;
      else if (record == kObjectNullMultiple256)
        nulls = Byte();
      else if (record == kObjectNullMultiple)
        nulls = Int32();
      else
        Refuse(record, at);
      // Counting in 64 bits against the slots left makes the loop end exactly at length. A run of
      // 0 is refused too, as each record must fill at least one slot.
      if (nulls < 1 || nulls > length - static_cast<int64_t>(slots.size())) Fail("nulls past the array", at);
      if (static_cast<int32_t>(slots.size()) < size) Fail("a null item inside the list's count", at);
      // 0 is a filler for null slots; the output loop stops at size and does not reach them.
      slots.insert(slots.end(), static_cast<size_t>(nulls), 0);
    }

    // The objects, each once, the first with its class's members.
    int32_t classId = 0;
    for (int32_t i = 0; i < size; ++i) {
      const size_t at = reader_.Position();
      const uint8_t record = Byte();
      const int32_t id = Int32();
      auto found = rows_.find(id);
      // Objects may come in another order than their references. Exactly size distinct ids are
      // awaited and each is accepted once, so after size passes no row is left unfilled.
      if (found == rows_.end() || defined_.contains(id)) Fail("an object no item refers to", at);
      if (i == 0) {
        if (record != kClassWithMembersAndTypes) Refuse(record, at);
        ClassMembers(at);
        // Later objects name their class by the id of the first object, the one that carried the
        // member list.
        classId = id;
      } else if (record != kClassWithId || Int32() != classId) {
        Fail("an object of another class", at);
      }
      defined_[id] = true;
      found->second = Values();
    }
    Expect(kMessageEnd, "the end record");
    const size_t tailAt = reader_.Position();
    for (const uint8_t b : reader_.ReadBytes(reader_.Remaining()))
      if (b != 0) Fail("bytes after the end record", tailAt);

    std::vector<NrbfRow> out;
    out.reserve(static_cast<size_t>(size));
    // Moving works because the ids in the first size slots are distinct, so no row is taken twice.
    for (int32_t i = 0; i < size; ++i) out.push_back(std::move(rows_[slots[static_cast<size_t>(i)]]));
    return out;
  }

 private:
  // For a maxCount of 100 this is 128, the capacity that 100 adds leave; the floor of 4 matters
  // when maxCount is 0.
  int32_t CapacityBound() const { return std::max<int32_t>(4, CapacityAfterAdds(spec_.maxCount)); }

  // Reads the class description in blocks, not member by member: all names, then all kinds, then
  // all type codes. Order and count must match the spec, because Values() reads by the spec's
  // order alone.
  void ClassMembers(size_t at) {
    if (Name("the item class") != spec_.className) Fail("an object of another class", at);
    if (Int32() != static_cast<int32_t>(spec_.members.size())) Fail("an object with other members", at);
    for (const auto& m : spec_.members)
      if (Name("a member name") != m.name) Fail("an object with other members", at);
    for (size_t i = 0; i < spec_.members.size(); ++i)
      if (Byte() != kBinaryTypePrimitive) Fail("a member of another kind", at);
    for (const auto& m : spec_.members)
      if (Byte() != CodeOf(m.type)) Fail("a member of another type", at);
    if (Int32() != libraryId_) Fail("a class of another library", at);
  }

  // Values carry no tags or lengths, so a wrong type here would shift the reads after it; the
  // codes checked once in ClassMembers() cover all objects of the class.
  NrbfRow Values() {
    NrbfRow row;
    row.reserve(spec_.members.size());
    for (const auto& m : spec_.members) {
      const size_t at = reader_.Position();
      switch (m.type) {
        case NrbfType::Boolean: {
          const uint8_t b = Byte();
          if (b > 1) Fail("a Boolean of " + std::to_string(b), at);
          row.push_back(NrbfValue::Boolean(b == 1));
          break;
        }
        case NrbfType::Int32: row.push_back(NrbfValue::Int32(Int32())); break;
        case NrbfType::Int64: {
          Need(8, at);
          row.push_back(NrbfValue::Int64(reader_.ReadInt64()));
          break;
        }
        default: Fail("an unsupported member type", at);
      }
    }
    return row;
  }

  [[noreturn]] void Refuse(uint8_t record, size_t at) {
    Fail("record type " + std::to_string(record) + " where it has no place", at);
  }

  void Expect(uint8_t record, const char* what) {
    const size_t at = reader_.Position();
    const uint8_t got = Byte();
    if (got != record) Fail(std::string("record type ") + std::to_string(got) + " instead of " + what, at);
  }

  void Need(size_t n, size_t at) {
    if (reader_.Remaining() < n) Fail("the bytes end before the list does", at);
  }

  // A length-prefixed name of printable ASCII.
  std::string Name(const char* what) {
    const size_t at = reader_.Position();
    int32_t length = 0;
    try {
      length = reader_.Read7BitEncodedInt();
    } catch (const Exception&) {
      Fail(std::string(what) + " has a bad length", at);
    }
    // The sign test comes before the cast, which would turn -1 into a huge size. The test against
    // Remaining() stops a read past the end.
    if (length < 0 || length > kMaxName || static_cast<size_t>(length) > reader_.Remaining())
      Fail(std::string(what) + " of " + std::to_string(length) + " bytes", at);
    std::string out;
    for (const uint8_t b : reader_.ReadBytes(static_cast<size_t>(length))) {
      if (b < 0x20 || b > 0x7E) Fail(std::string(what) + " is not plain text", at);
      out.push_back(static_cast<char>(b));
    }
    return out;
  }

  uint8_t Byte() {
    Need(1, reader_.Position());
    return reader_.ReadByte();
  }

  int32_t Int32() {
    Need(4, reader_.Position());
    return reader_.ReadInt32();
  }

  BinaryReader reader_;
  // A reference, so the spec must outlive the decoder; NrbfDecodeClassList() builds and runs it
  // within one expression.
  const NrbfClassListSpec& spec_;
  int32_t libraryId_ = 0;
  std::map<int32_t, NrbfRow> rows_;
  // Only the presence of a key counts. It tells a filled row from one still awaited, which an
  // empty row could not do for a spec without members.
  std::map<int32_t, bool> defined_;
};

void WriteName(BinaryWriter& w, std::string_view text) {
  w.Write7BitEncodedInt(static_cast<int32_t>(text.size()));
  w.WriteBytes({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
}

std::vector<uint8_t> Encode(std::span<const NrbfRow> rows, const NrbfClassListSpec& spec) {
  if (rows.size() > static_cast<size_t>(spec.maxCount)) throw ArgumentException("more rows than the list may hold");
  // All rows are checked before the first byte is written, so the loops below can rely on the
  // spec's types in the spec's order.
  for (const auto& row : rows) {
    if (row.size() != spec.members.size()) throw ArgumentException("a row with other members");
    for (size_t i = 0; i < row.size(); ++i)
      if (row[i].Type() != spec.members[i].type) throw ArgumentException("a row member of another type");
  }
  const int32_t count = static_cast<int32_t>(rows.size());
  const std::string elementType = std::string(spec.className) + ", " + std::string(spec.library);
  BinaryWriter w;
  w.WriteByte(kHeader);
  w.WriteInt32(kRootId);
  w.WriteInt32(-1);
  w.WriteInt32(1);
  w.WriteInt32(0);
  w.WriteByte(kBinaryLibrary);
  w.WriteInt32(kLibraryId);
  WriteName(w, spec.library);
  w.WriteByte(kSystemClassWithMembersAndTypes);
  w.WriteInt32(kRootId);
  WriteName(w, kListPrefix + elementType + "]]");
  w.WriteInt32(3);
  for (const char* member : kListMembers) WriteName(w, member);
  w.WriteByte(kBinaryTypeClass);
  w.WriteByte(kBinaryTypePrimitive);
  w.WriteByte(kBinaryTypePrimitive);
  WriteName(w, std::string(spec.className) + "[]");
  w.WriteInt32(kLibraryId);
  w.WriteByte(CodeOf(NrbfType::Int32));
  w.WriteByte(CodeOf(NrbfType::Int32));
  w.WriteByte(kMemberReference);
  w.WriteInt32(kArrayId);
  w.WriteInt32(count);
  w.WriteInt32(count);  // a list built by adds: one version step per add

  // Five rows give a capacity of 8: five references with ids 4 to 8, then one record for 3 nulls.
  // No rows give an array of length 0 and no object records.
  const int32_t capacity = CapacityAfterAdds(count);
  w.WriteByte(kBinaryArray);
  w.WriteInt32(kArrayId);
  w.WriteByte(kArraySingle);
  w.WriteInt32(1);
  w.WriteInt32(capacity);
  w.WriteByte(kBinaryTypeClass);
  WriteName(w, spec.className);
  w.WriteInt32(kLibraryId);
  for (int32_t i = 0; i < count; ++i) {
    w.WriteByte(kMemberReference);
    w.WriteInt32(kArrayId + 1 + i);
  }
  const int32_t nulls = capacity - count;
  // Takes the shortest form for the run: 300 rows leave 212 nulls of 512 and fit the byte count,
  // 600 rows leave 424 of 1024 and need the Int32.
  if (nulls == 1) {
    w.WriteByte(kObjectNull);
  } else if (nulls > 1 && nulls < 256) {
    w.WriteByte(kObjectNullMultiple256);
    w.WriteByte(static_cast<uint8_t>(nulls));
  } else if (nulls >= 256) {
    w.WriteByte(kObjectNullMultiple);
    w.WriteInt32(nulls);
  }
  for (int32_t i = 0; i < count; ++i) {
    const int32_t id = kArrayId + 1 + i;
    // The first object brings the class description; the others point back to its id, kArrayId +
    // 1, and so must come after it.
    if (i == 0) {
      w.WriteByte(kClassWithMembersAndTypes);
      w.WriteInt32(id);
      WriteName(w, spec.className);
      w.WriteInt32(static_cast<int32_t>(spec.members.size()));
      for (const auto& m : spec.members) WriteName(w, m.name);
      for (size_t k = 0; k < spec.members.size(); ++k) w.WriteByte(kBinaryTypePrimitive);
      for (const auto& m : spec.members) w.WriteByte(CodeOf(m.type));
      w.WriteInt32(kLibraryId);
    } else {
      w.WriteByte(kClassWithId);
      w.WriteInt32(id);
      w.WriteInt32(kArrayId + 1);
    }
    for (const auto& value : rows[static_cast<size_t>(i)]) {
      switch (value.Type()) {
        case NrbfType::Boolean: w.WriteBoolean(value.Get<bool>()); break;
        case NrbfType::Int32: w.WriteInt32(value.Get<int32_t>()); break;
        case NrbfType::Int64: w.WriteInt64(value.Get<int64_t>()); break;
        default: break;
      }
    }
  }
  w.WriteByte(kMessageEnd);
  return w.Take();
}

}  // namespace nrbf_list

std::vector<NrbfRow> NrbfDecodeClassList(std::span<const uint8_t> bytes, const NrbfClassListSpec& spec) {
  return nrbf_list::Decoder(bytes, spec).Run();
}

std::vector<uint8_t> NrbfEncodeClassList(std::span<const NrbfRow> rows, const NrbfClassListSpec& spec) {
  return nrbf_list::Encode(rows, spec);
}

}  // namespace runtime
