#pragma once
// One more shape of MS-NRBF (BinaryFormatter) that stored values use: a
// List<T> of one class whose members are all primitives. The reader takes
// exactly the records the runtime writes for it (the list, its library, its
// item array with references and nulls, the objects, the end record) and
// refuses any other record, class, member or count.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "runtime/Nrbf.h"

namespace runtime {

struct NrbfMemberSpec {
  std::string_view name;
  NrbfType type;  // Boolean, Int32 or Int64
};

struct NrbfClassListSpec {
  std::string_view className;
  std::span<const NrbfMemberSpec> members;
  // The assembly the writer names (the reader takes whichever the bytes name).
  std::string_view library;
  // The most items a list may hold.
  int32_t maxCount = 0;
};

// One object: its member values in declaration order.
using NrbfRow = std::vector<NrbfValue>;

// The list's items in list order. Bytes after the end record must be zeros
// (a writer's whole working buffer). Anything else is a
// SerializationException naming what was found and where.
std::vector<NrbfRow> NrbfDecodeClassList(std::span<const uint8_t> bytes, const NrbfClassListSpec& spec);

// The bytes the runtime writes for a list built by adding the rows in order
// (its capacity and version as that leaves them). Each row must hold the
// spec's member types (ArgumentException otherwise).
std::vector<uint8_t> NrbfEncodeClassList(std::span<const NrbfRow> rows, const NrbfClassListSpec& spec);

}  // namespace runtime
