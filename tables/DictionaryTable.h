#pragma once
// The keyed record table under every static-data table: one insertion-ordered
// map from key to shared record, first record of a key kept, two states (with a
// store, or none after Clear), look-ups by key, by predicate and in whole.
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "tables/RecordBlock.h"
#include "tables/RecordMap.h"
#include "tables/Table.h"
#include "tables/TableExceptions.h"

namespace Arvelin {

// Base of every table's Record, which builds its key from its own columns
// (TKey KEY() const). Records are reached by their own type only, so none
// carries a virtual table: a pointer less in every row a load makes.
template <class TKey>
struct TableRecordBase {};

template <class TKey, class TValue>
class cDictionaryTable : public cBaseTable {
 public:
  using BaseRecord = TableRecordBase<TKey>;
  using RecordPtr = std::shared_ptr<TValue>;
  using Map = RecordMap<TKey, TValue>;
  using MapPtr = std::shared_ptr<Map>;
  using Pair = std::pair<TKey, RecordPtr>;
  using Predicate = std::function<bool(const RecordPtr&)>;
  using PairPredicate = std::function<bool(const Pair&)>;

  // A live view of the keys of one store, in store order.
  class KeysView {
   public:
    explicit KeysView(MapPtr map) : map_(std::move(map)) {}
    class Iterator {
     public:
      explicit Iterator(typename Map::Iterator it) : it_(it) {}
      const TKey& operator*() const { return it_->key; }
      Iterator& operator++() {
        ++it_;
        return *this;
      }
      bool operator!=(const Iterator& o) const { return it_ != o.it_; }
      bool operator==(const Iterator& o) const { return it_ == o.it_; }

     private:
      typename Map::Iterator it_;
    };
    Iterator begin() const { return Iterator(map_->begin()); }
    Iterator end() const { return Iterator(map_->end()); }
    int32_t Count() const { return map_->Count(); }

   private:
    MapPtr map_;
  };

  explicit cDictionaryTable(std::string fileName_, bool isMultipleFile_ = false);

  StepRoutinePtr LoadAsync() override;
  void Clear() override;
  void New() override;

  virtual RecordPtr Item(const TKey& key_) const;
  RecordPtr operator[](const TKey& key_) const { return Item(key_); }
  virtual void SetRecord(RecordPtr& record_, std::span<const std::string> args_);
  virtual void AddRecord(const RecordPtr& record_);
  virtual RecordPtr GetRecord(const TKey& key_) const;
  virtual bool TryGetRecord(const TKey& key_, RecordPtr& value_) const;
  virtual bool ContainsKey(const TKey& key_) const;
  virtual void SerializeRecord(runtime::BinaryWriter& binaryWriter_, const RecordPtr& record_);
  virtual void DeserializeRecord(runtime::BinaryReader& binaryReader_, const RecordPtr& record_);

  // The store itself (live, no copy), or none while the table has no store.
  const MapPtr& Records() const { return _records; }
  KeysView Keys() const;
  int32_t Count() const;
  // A reference to the store field: reading through it later sees whatever
  // store the table then holds.
  [[deprecated("GetRecordAll() 대신 Records 속성을 사용해주세요.")]] const MapPtr& GetRecordAll() const { return _records; }

  RecordPtr Find(const Predicate& match_) const;
  std::vector<RecordPtr> FindAll(const Predicate& match_) const;
  Pair FirstOrDefault(const PairPredicate& match_) const;

 protected:
  const Map& StoreOrThrow() const;
  Map& StoreOrThrow();
  // The record of a key straight from the store (the two-value indexers).
  RecordPtr MapAt(const TKey& key_) const { return StoreOrThrow().At(key_); }

  // One section of the patch stream: the store emptied (or made), an Int32 row
  // count, then each row read and handed to AddRecord. A fault names the table,
  // the row and the column.
  using RowReader = void (*)(runtime::BinaryReader&, TValue&, int&);
  using RowWriter = void (*)(runtime::BinaryWriter&, const TValue&);
  // `plainAdd` (kPlainAdd of the table) lets a row go to the store without
  // the AddRecord call when that would only add it there.
  void ReadSection(runtime::BinaryReader& reader, size_t minRowBytes, const char* const* columnNames, RowReader read,
                   bool plainAdd = false);
  // The same with any row reader (read(reader, record, column), or with the
  // load's TextArena as a fourth argument for kept texts); the column index it
  // sets names the column in a fault.
  template <class RowFn>
  void ReadRows(runtime::BinaryReader& reader, size_t minRowBytes, const char* const* columnNames, RowFn&& read,
                bool plainAdd = false);
  // Whether `Self` adds a record with this class's AddRecord (no override
  // keeps indexes beside the store): its load then hands each row's pointer
  // to the store instead of copying it, two atomic counts less a row.
  template <class Self>
  static constexpr bool kPlainAdd =
      std::is_same_v<decltype(&Self::AddRecord), void (cDictionaryTable::*)(const RecordPtr&)>;
  void WriteSection(runtime::BinaryWriter& writer, RowWriter write);

  MapPtr _records;

 private:
  // Hands a row read whole to AddRecord while a fault leaves ReadRows.
  void AddPendingAfterFault(TValue* pending) noexcept;

  // The records the last patch-stream section read.
  std::shared_ptr<RecordBlock<TValue>> _block;
};

}  // namespace Arvelin
