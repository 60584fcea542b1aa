#pragma once

namespace VORN::NetPacket {

// Specialised for every message table by the generated records:
// Record (the object record type), Name and FullName (dotted schema name).
template <class Table>
struct RecordTraits;

}  // namespace VORN::NetPacket
