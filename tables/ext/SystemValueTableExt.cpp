/*
 * Reads typed values from a table of keys and texts. A macro defines a Get and a TryGet for each
 * listed type. Both answer the default for a missing key, but when a text does not convert, Get
 * lets the exception out while TryGet logs it and answers the default. GetValue chooses the getter
 * by the type named in the record.
 */
#include <utility>

#include "framework/MyDebug.h"
#include "runtime/Exceptions.h"
#include "tables/gen/cSystemValueTable.h"

namespace VORN {

namespace {

// Null stands for both a missing store and a missing key. The pointer is borrowed from the table,
// so it must not be kept across a reload.
const cSystemValueTable::Record* FindRecord(const cSystemValueTable& table, std::string_view key) {
  if (!table.Records()) return nullptr;
  return table.Records()->Find(cSystemValueTable::Key(key));
}

}  // namespace

#define VORN_SYSTEM_VALUE_DEFINE(Name, Type, Convert)                                                       \
  Type cSystemValueTable::Get##Name(std::string_view key_, Type default_) const {                          \
    const Record* r = FindRecord(*this, key_);                                                                   \
    return r ? runtime::Convert(r->VALUE) : default_;                                                      \
  }                                                                                                        \
  Type cSystemValueTable::TryGet##Name(std::string_view key_, Type default_) const noexcept {              \
    try {                                                                                                  \
      return Get##Name(key_, default_);                                                                    \
    } catch (const std::exception& e) {                                                                    \
      MyDebug::LogError("SystemValue " + std::string(key_) + " is not a " #Name ": " + e.what());        \
      return default_;                                                                                     \
    }                                                                                                      \
  }
// The list supplies name, type and converter for each pair of methods, so a type added there gets
// both definitions here.
VORN_SYSTEM_VALUE_GETTERS(VORN_SYSTEM_VALUE_DEFINE)
#undef VORN_SYSTEM_VALUE_DEFINE

runtime::NrbfValue cSystemValueTable::GetValue(std::string_view key_) const {
  // Since the key is known to exist from here on, the defaults passed below are never the answer.
  // A text that does not fit its TYPE still throws, as these are the Get forms.
  const RecordPtr record = Item(Key(key_));  // a missing key throws
  const std::string& t = record->TYPE;
  using V = runtime::NrbfValue;
  if (t == "INT8" || t == "SBYTE") return V::SByte(GetInt8(key_, 0));
  if (t == "UINT8" || t == "BYTE") return V::Byte(GetUInt8(key_, 0));
  if (t == "INT16" || t == "SHORT") return V::Int16(GetInt16(key_, 0));
  if (t == "UINT16" || t == "USHORT") return V::UInt16(GetUInt16(key_, 0));
  if (t == "INT32") return V::Int32(GetInt32(key_, 0));
  if (t == "UINT32") return V::UInt32(GetUInt32(key_, 0));
  if (t == "INT64" || t == "LONG") return V::Int64(GetInt64(key_, 0));
  if (t == "UINT64" || t == "ULONG") return V::UInt64(GetUInt64(key_, 0));
  if (t == "SINGLE" || t == "FLOAT" || t == "FLOAT32") return V::Single(GetSingle(key_, 0.0f));
  if (t == "DOUBLE" || t == "FLOAT64") return V::Double(GetDouble(key_, 0.0));
  if (t == "BOOL" || t == "BOOLEAN") return V::Boolean(GetBoolean(key_, false));
  // The names are compared exactly, so an unlisted or lower-case TYPE such as "int32" ends here
  // and is given as a string.
  return V::String(GetString(key_, std::string()));
}

// Copies the value as it stands now, or 0 if the key is missing; after the table changes this must
// run again for the cache to follow.
void cSystemValueTable::SetNetworkIntervalSecCache() { _networkIntervalSecCache = GetSingle("NETWORK_INTERVAL_SEC", 0.0f); }

}  // namespace VORN
