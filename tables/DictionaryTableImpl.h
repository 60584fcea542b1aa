#pragma once
// Bodies of the keyed record table and the JSON table layer; included only by
// the sources that instantiate them.
#include <type_traits>
#include <utility>

#include "tables/DictionaryTable.h"
#include "tables/JsonTable.h"
#include "tables/AssetText.h"
#include "tables/TableLoadRoutine.h"

namespace Arvelin {

template <class K, class V>
cDictionaryTable<K, V>::cDictionaryTable(std::string fileName_, bool isMultipleFile_)
    : cBaseTable(std::move(fileName_), isMultipleFile_), _records(std::make_shared<Map>()) {}

template <class K, class V>
StepRoutinePtr cDictionaryTable<K, V>::LoadAsync() {
  return std::make_shared<TableLoadRoutine>(this, [this] { return _records != nullptr; });
}

template <class K, class V>
void cDictionaryTable<K, V>::Clear() {
  if (!_records) return;
  _records->Clear();  // holders of the store see it empty (and the generation moves on)
  _records.reset();
  _block.reset();
}

template <class K, class V>
void cDictionaryTable<K, V>::New() {
  _records = std::make_shared<Map>();
  TableChanged();
}

template <class K, class V>
const typename cDictionaryTable<K, V>::Map& cDictionaryTable<K, V>::StoreOrThrow() const {
  if (!_records) throw NullReferenceException();
  return *_records;
}

template <class K, class V>
typename cDictionaryTable<K, V>::Map& cDictionaryTable<K, V>::StoreOrThrow() {
  if (!_records) throw NullReferenceException();
  return *_records;
}

template <class K, class V>
typename cDictionaryTable<K, V>::RecordPtr cDictionaryTable<K, V>::Item(const K& key_) const {
  return StoreOrThrow().At(key_);
}

template <class K, class V>
void cDictionaryTable<K, V>::SetRecord(RecordPtr&, std::span<const std::string>) {
  throw NotImplementedException();
}

template <class K, class V>
void cDictionaryTable<K, V>::AddRecord(const RecordPtr& record_) {
  if (!record_) throw NullReferenceException();
  StoreOrThrow().TryAdd(record_->KEY(), record_);
}

template <class K, class V>
typename cDictionaryTable<K, V>::RecordPtr cDictionaryTable<K, V>::GetRecord(const K& key_) const {
  return StoreOrThrow().Share(key_);
}

template <class K, class V>
bool cDictionaryTable<K, V>::TryGetRecord(const K& key_, RecordPtr& value_) const {
  RecordPtr found = this->GetRecord(key_);  // through the virtual slot
  value_ = found;
  return value_ != nullptr;
}

template <class K, class V>
bool cDictionaryTable<K, V>::ContainsKey(const K& key_) const {
  return _records && _records->ContainsKey(key_);
}

template <class K, class V>
void cDictionaryTable<K, V>::SerializeRecord(runtime::BinaryWriter&, const RecordPtr&) {}

template <class K, class V>
void cDictionaryTable<K, V>::DeserializeRecord(runtime::BinaryReader&, const RecordPtr&) {}

template <class K, class V>
typename cDictionaryTable<K, V>::KeysView cDictionaryTable<K, V>::Keys() const {
  StoreOrThrow();
  return KeysView(_records);
}

template <class K, class V>
int32_t cDictionaryTable<K, V>::Count() const {
  return StoreOrThrow().Count();
}

template <class K, class V>
typename cDictionaryTable<K, V>::RecordPtr cDictionaryTable<K, V>::Find(const Predicate& match_) const {
  if (!match_) return nullptr;
  MapPtr map = _records;
  if (!map) throw NullReferenceException();
  for (const auto& entry : *map) {
    RecordPtr v = entry.value;  // the predicate may grow the store under the walk
    if (match_(v)) return v;
  }
  return nullptr;
}

template <class K, class V>
std::vector<typename cDictionaryTable<K, V>::RecordPtr> cDictionaryTable<K, V>::FindAll(
    const Predicate& match_) const {
  std::vector<RecordPtr> result;
  if (!match_) return result;
  MapPtr map = _records;
  if (!map) throw NullReferenceException();
  for (const auto& entry : *map) {
    RecordPtr v = entry.value;  // the predicate may grow the store under the walk
    if (match_(v)) result.push_back(std::move(v));
  }
  return result;
}

template <class K, class V>
typename cDictionaryTable<K, V>::Pair cDictionaryTable<K, V>::FirstOrDefault(const PairPredicate& match_) const {
  MapPtr map = _records;
  if (!map) throw runtime::ArgumentNullException("Value cannot be null. (Parameter 'source')");
  if (!match_) throw runtime::ArgumentNullException("Value cannot be null. (Parameter 'predicate')");
  for (const auto& entry : *map) {
    Pair pair(entry.key, entry.value);
    if (match_(pair)) return pair;
  }
  return Pair(K{}, nullptr);
}

template <class K, class V>
void cDictionaryTable<K, V>::ReadSection(runtime::BinaryReader& reader, size_t minRowBytes,
                                         const char* const* columnNames, RowReader read, bool plainAdd) {
  ReadRows(reader, minRowBytes, columnNames, read, plainAdd);
}

namespace detail {

// The rows a load has read and not yet handed on, oldest first, with the
// hashes their slots were fetched by.
template <class V, size_t N>
class PendingRows {
  static_assert((N & (N - 1)) == 0);

 public:
  struct Row {
    V* record;
    size_t hash;
  };
  size_t size() const noexcept { return size_; }
  bool full() const noexcept { return size_ == N; }
  void push(V* record, size_t hash) noexcept {
    rows_[(first_ + size_) & (N - 1)] = Row{record, hash};
    ++size_;
  }
  Row pop() noexcept {
    const Row row = rows_[first_];
    first_ = (first_ + 1) & (N - 1);
    --size_;
    return row;
  }

 private:
  Row rows_[N];
  size_t first_ = 0;
  size_t size_ = 0;
};

}  // namespace detail

template <class K, class V>
template <class RowFn>
void cDictionaryTable<K, V>::ReadRows(runtime::BinaryReader& reader, size_t minRowBytes,
                                      const char* const* columnNames, RowFn&& read, bool plainAdd) {
  if (_records)
    _records->Clear();
  else
    this->New();
  // The previous load's records go now unless someone holds one of them.
  _block.reset();
  _block = std::make_shared<RecordBlock<V>>();
  int32_t row = -1;
  int col = -1;
  // A key hashed without building a copy of it is added some rows after its
  // row is read, its slot fetched meanwhile: a large table's slots miss the
  // cache, and one row's read is too short to wait for one. The rows go in
  // the same order, and every row read whole before a fault is added before
  // the fault leaves (below).
  constexpr bool kLate = kRecordHashesKey<K, V> || std::is_trivially_copyable_v<K>;
  detail::PendingRows<V, 8> pending;
  // Hands `record` on: to the store under the block's ownership, or to
  // AddRecord as a record sharing it.
  const auto add = [this, plainAdd](V* record, size_t hash) {
    if (plainAdd) {
      if constexpr (kRecordHashesKey<K, V>)
        _records->TryAddOwn(record, hash, _block);
      else
        _records->TryAdd(record->KEY(), record, _block);
    } else {
      this->AddRecord(RecordPtr(_block, record));
    }
  };
  try {
    const int32_t count = reader.ReadInt32();
    size_t expected = 0;
    if (count > 0) {
      // Never reserve more rows than the bytes left could hold (nor more than a
      // modest first step: a count that lies then costs little).
      const size_t fit = minRowBytes ? reader.Remaining() / minRowBytes : static_cast<size_t>(count);
      expected = std::min({static_cast<size_t>(count), fit, size_t{1} << 17});
      _records->Reserve(expected);
    }
    for (row = 0; row < count; ++row) {
      const size_t left = static_cast<size_t>(row) < expected ? expected - static_cast<size_t>(row) : 0;
      V* record = &_block->Emplace(left);
      col = -1;
      if constexpr (std::is_invocable_v<RowFn&, runtime::BinaryReader&, V&, int&, TextArena&>)
        read(reader, *record, col, _block->Texts());
      else
        read(reader, *record, col);
      col = -1;
      if constexpr (kLate) {
        size_t hash;
        if constexpr (kRecordHashesKey<K, V>)
          hash = record->KEY_HASH();
        else
          hash = Map::HashOf(record->KEY());
        _records->Prefetch(hash);
        if (pending.full()) {
          const int32_t reading = row;
          row = reading - static_cast<int32_t>(pending.size());
          const auto oldest = pending.pop();
          add(oldest.record, oldest.hash);
          row = reading;
        }
        pending.push(record, hash);
      } else {
        add(record, 0);
      }
    }
    while (pending.size() > 0) {
      row = count - static_cast<int32_t>(pending.size());
      const auto oldest = pending.pop();
      add(oldest.record, oldest.hash);
    }
  } catch (const runtime::Exception& e) {
    while (pending.size() > 0) AddPendingAfterFault(pending.pop().record);
    throw PatchStreamException(FileName(), row, col >= 0 ? columnNames[col] : "", e.what());
  } catch (...) {
    while (pending.size() > 0) AddPendingAfterFault(pending.pop().record);
    throw;
  }
}

template <class K, class V>
void cDictionaryTable<K, V>::AddPendingAfterFault(V* pending) noexcept {
  // The fault in hand is the one reported; one from this row is dropped.
  try {
    this->AddRecord(RecordPtr(_block, pending));
  } catch (...) {
  }
}

template <class K, class V>
void cDictionaryTable<K, V>::WriteSection(runtime::BinaryWriter& writer, RowWriter write) {
  const Map& map = StoreOrThrow();
  stream::WriteInt32(writer, map.Count());
  for (const auto& entry : map) write(writer, *entry.value);
}

// ---------------------------------------------------------------------------------------------
template <class K, class V>
bool cJsonTable<K, V>::Parse(const engine::TextAsset* tableTextAsset_) {
  try {
    if (!tableTextAsset_) throw NullReferenceException();
    const std::string text = AssetText(*tableTextAsset_);
    // The whole list is read before the table changes.
    const json::Token root = json::ParseDocument(text);
    std::vector<RecordPtr> list;
    bool isNull = root.kind == json::Token::Kind::Null;
    if (!isNull) {
      if (root.kind != json::Token::Kind::Array)
        throw json::JsonReaderException("Cannot deserialize the current JSON value into a list of records.");
      list.reserve(root.items.size());
      for (const json::Token& element : root.items) {
        if (element.kind == json::Token::Kind::Null) {
          list.push_back(nullptr);
          continue;
        }
        auto record = std::make_shared<V>();
        json::ApplyObject(V::JsonMembers(), record.get(), element, this->FileName());
        list.push_back(std::move(record));
      }
    }
    if (!this->_records) this->New();
    if (isNull) throw NullReferenceException();
    for (const RecordPtr& record : list) this->AddRecord(record);
    return true;
  } catch (const runtime::Exception& e) {
    this->ExceptionMessage(this->FileName() + " " + e.what());
    return false;
  }
}

template <class K, class V>
void cJsonTable<K, V>::Serialize_TEST(runtime::BinaryWriter& binaryWriter_) {
  const int32_t count = this->Count();
  stream::WriteInt32(binaryWriter_, count);
  for (const auto& entry : *this->_records) this->cDictionaryTable<K, V>::SerializeRecord(binaryWriter_, entry.value);
}

template <class K, class V>
void cJsonTable<K, V>::Deserialize_TEST(runtime::BinaryReader& binaryReader_) {
  if (this->_records)
    this->_records->Clear();
  else
    this->New();
  const int32_t count = binaryReader_.ReadInt32();
  for (int32_t i = 0; i < count; ++i) {
    auto record = std::make_shared<V>();
    this->DeserializeRecord(binaryReader_, record);
    this->AddRecord(record);
  }
}

}  // namespace Arvelin
