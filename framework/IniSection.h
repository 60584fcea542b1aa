#pragma once
// One named section of an INI file: values by key, optionally with a key
// order. The map walks in the runtime dictionary's order; an ordered section
// also keeps every key once in its own list.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/IniValue.h"
#include "runtime/Dictionary.h"

// Key equality and hash of sections and of the file's section names.
class IniStringComparer {
 public:
  virtual ~IniStringComparer() = default;
  virtual bool Equals(std::string_view a, std::string_view b) const = 0;
  virtual size_t GetHashCode(std::string_view text) const = 0;
};

// A key together with the comparer of the map that holds it.
struct IniKey {
  std::string text;
  const IniStringComparer* comparer = nullptr;
};
struct IniKeyHash {
  size_t operator()(const IniKey& key) const { return key.comparer->GetHashCode(key.text); }
};
struct IniKeyEq {
  bool operator()(const IniKey& a, const IniKey& b) const { return a.comparer->Equals(a.text, b.text); }
};

using IniValueMap = runtime::Dictionary<IniKey, IniValue, IniKeyHash, IniKeyEq>;
using IniValuePairs = std::vector<std::pair<std::string, IniValue>>;

class IniSection {
 public:
  using ComparerPtr = std::shared_ptr<const IniStringComparer>;

  // Empty, with the given comparer (default: IniFile::DefaultComparer).
  explicit IniSection(ComparerPtr comparer = nullptr);
  // Copies of values; always unordered.
  explicit IniSection(const IniValuePairs& values, ComparerPtr comparer = nullptr);
  IniSection(const IniSection& values, ComparerPtr comparer);
  IniSection(const IniSection&) = default;
  IniSection& operator=(const IniSection&) = default;

  // Setting true starts the key list from the current keys in map order;
  // false drops it.
  bool Ordered() const { return orderedKeys_.has_value(); }
  void SetOrdered(bool ordered);

  // The value, or IniValue::Default when missing.
  const IniValue& operator[](std::string_view key) const;
  // The indexer's set; a new key goes to the end of an ordered section.
  void Set(std::string_view key, IniValue value);
  // Throws ArgumentException when the key exists.
  void Add(std::string_view key, IniValue value);
  bool Remove(std::string_view key);
  bool ContainsKey(std::string_view key) const;
  bool TryGetValue(std::string_view key, IniValue& value) const;
  int Count() const { return values_.Count(); }
  void Clear();
  const ComparerPtr& Comparer() const { return comparer_; }

  // The key list when ordered, else the map's keys.
  std::vector<std::string> Keys() const;
  // The map's values in map order (not the key list's).
  std::vector<IniValue> Values() const;
  // Pairs in key-list order when ordered, else in map order.
  IniValuePairs Pairs() const;
  // The section's own map.
  const IniValueMap& Map() const { return values_; }

  // Ordered sections only; on an unordered one they throw
  // InvalidOperationException naming the operation.
  int IndexOf(std::string_view key) const;
  int IndexOf(std::string_view key, int index) const;
  int IndexOf(std::string_view key, int index, int count) const;
  int LastIndexOf(std::string_view key) const;
  int LastIndexOf(std::string_view key, int index) const;
  int LastIndexOf(std::string_view key, int index, int count) const;
  void Insert(int index, std::string_view key, IniValue value);
  // A null collection is an ArgumentNullException.
  void InsertRange(int index, const IniValuePairs* collection);
  void InsertRange(int index, const IniValuePairs& collection) { InsertRange(index, &collection); }
  void RemoveAt(int index);
  void RemoveRange(int index, int count);
  void Reverse();
  void Reverse(int index, int count);
  std::vector<IniValue> GetOrderedValues() const;
  // The positional indexer.
  const IniValue& At(int index) const;
  void SetAt(int index, IniValue value);

 private:
  IniKey Key(std::string_view text) const { return IniKey{std::string(text), comparer_.get()}; }
  void RequireOrdered(const char* operation) const;
  void CheckRange(int index, int count) const;
  int FindIn(std::string_view key, int index, int count, bool fromEnd) const;

  ComparerPtr comparer_;
  IniValueMap values_;
  std::optional<std::vector<std::string>> orderedKeys_;
};
