#pragma once
// A registry of tables: from table class to its one table object, enumerated in
// the order the classes were added. A class is registered at most once.
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "runtime/Exceptions.h"
#include "tables/Table.h"
#include "tables/TableGeneration.h"

namespace VORN {

class TableRegistry {
 public:
  struct Entry {
    std::type_index type;
    std::shared_ptr<Arvelin::cBaseTable> table;
  };

  template <class T>
  void Add(std::shared_ptr<T> table) {
    AddEntry(std::type_index(typeid(T)), std::move(table));
  }
  void AddEntry(std::type_index type, std::shared_ptr<Arvelin::cBaseTable> table) {
    if (index_.count(type)) throw runtime::ArgumentException("An item with the same key has already been added.");
    index_.emplace(type, entries_.size());
    entries_.push_back(Entry{type, std::move(table)});
    Arvelin::TableChanged();
  }
  Arvelin::cBaseTable* Find(std::type_index type) const {
    auto it = index_.find(type);
    return it == index_.end() ? nullptr : entries_[it->second].table.get();
  }
  void Clear() {
    entries_.clear();
    index_.clear();
    Arvelin::TableChanged();
  }
  // Moves on with every registry change and every change of any table's
  // records (see TableGeneration.h).
  static uint64_t Generation() { return Arvelin::TableGeneration(); }
  size_t Count() const { return entries_.size(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }
  const Entry& operator[](size_t i) const { return entries_[i]; }

 private:
  std::vector<Entry> entries_;
  std::unordered_map<std::type_index, size_t> index_;
};

}  // namespace VORN
