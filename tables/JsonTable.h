#pragma once
// The JSON table layer: the base of every game table. Parse reads a JSON array
// of record objects; the test stream is a record count alone.
#include "tables/DictionaryTable.h"
#include "tables/JsonCore.h"

namespace Arvelin {

template <class TKey, class TValue>
class cJsonTable : public cDictionaryTable<TKey, TValue> {
 public:
  using RecordPtr = typename cDictionaryTable<TKey, TValue>::RecordPtr;
  explicit cJsonTable(std::string fileName_, bool isMultipleFile_ = false)
      : cDictionaryTable<TKey, TValue>(std::move(fileName_), isMultipleFile_) {}
  bool Parse(const engine::TextAsset* tableTextAsset_) override;
  void Serialize_TEST(runtime::BinaryWriter& binaryWriter_) override;
  void Deserialize_TEST(runtime::BinaryReader& binaryReader_) override;
};

}  // namespace Arvelin
