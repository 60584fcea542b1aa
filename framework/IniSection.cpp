#include "framework/IniSection.h"

#include <algorithm>

#include "framework/IniFile.h"
#include "runtime/Exceptions.h"

namespace {

[[noreturn]] void ThrowIndex() {
  throw runtime::ArgumentOutOfRangeException("Index must be within the bounds.\nParameter name: index");
}

}  // namespace

IniSection::IniSection(ComparerPtr comparer)
    : comparer_(comparer ? std::move(comparer) : IniFile::DefaultComparer()) {}

IniSection::IniSection(const IniValuePairs& values, ComparerPtr comparer) : IniSection(std::move(comparer)) {
  for (const auto& [key, value] : values) values_.Add(Key(key), value);
}

IniSection::IniSection(const IniSection& values, ComparerPtr comparer) : IniSection(std::move(comparer)) {
  for (const auto& entry : values.values_) values_.Add(Key(entry.key.text), entry.value);
}

void IniSection::SetOrdered(bool ordered) {
  if (ordered == Ordered()) return;
  if (!ordered) {
    orderedKeys_.reset();
    return;
  }
  std::vector<std::string> keys;
  for (const auto& entry : values_) keys.push_back(entry.key.text);
  orderedKeys_ = std::move(keys);
}

const IniValue& IniSection::operator[](std::string_view key) const {
  const IniValue* value = values_.Find(Key(key));
  return value ? *value : IniValue::Default;
}

void IniSection::Set(std::string_view key, IniValue value) {
  if (orderedKeys_ && !values_.ContainsKey(Key(key))) orderedKeys_->emplace_back(key);
  values_.Set(Key(key), std::move(value));
}

void IniSection::Add(std::string_view key, IniValue value) {
  values_.Add(Key(key), std::move(value));
  if (orderedKeys_) orderedKeys_->emplace_back(key);
}

bool IniSection::Remove(std::string_view key) {
  if (!values_.Remove(Key(key))) return false;
  if (orderedKeys_) {
    auto& keys = *orderedKeys_;
    for (auto it = keys.begin(); it != keys.end(); ++it) {
      if (comparer_->Equals(*it, key)) {
        keys.erase(it);
        break;
      }
    }
  }
  return true;
}

bool IniSection::ContainsKey(std::string_view key) const { return values_.ContainsKey(Key(key)); }

bool IniSection::TryGetValue(std::string_view key, IniValue& value) const {
  return values_.TryGetValue(Key(key), value);
}

void IniSection::Clear() {
  values_.Clear();
  if (orderedKeys_) orderedKeys_->clear();
}

std::vector<std::string> IniSection::Keys() const {
  if (orderedKeys_) return *orderedKeys_;
  std::vector<std::string> keys;
  for (const auto& entry : values_) keys.push_back(entry.key.text);
  return keys;
}

std::vector<IniValue> IniSection::Values() const {
  std::vector<IniValue> out;
  for (const auto& entry : values_) out.push_back(entry.value);
  return out;
}

IniValuePairs IniSection::Pairs() const {
  IniValuePairs out;
  if (orderedKeys_) {
    for (const auto& key : *orderedKeys_) out.emplace_back(key, (*this)[key]);
  } else {
    for (const auto& entry : values_) out.emplace_back(entry.key.text, entry.value);
  }
  return out;
}

void IniSection::RequireOrdered(const char* operation) const {
  if (!orderedKeys_) {
    throw runtime::InvalidOperationException(std::string("Cannot call ") + operation +
                                             " on IniSection: section was not ordered.");
  }
}

void IniSection::CheckRange(int index, int count) const {
  const int size = static_cast<int>(orderedKeys_->size());
  if (index < 0 || index > size) ThrowIndex();
  if (count < 0) throw runtime::ArgumentOutOfRangeException("Count cannot be less than zero.\nParameter name: count");
  if (static_cast<int64_t>(index) + count > size) {
    throw runtime::ArgumentException(
        "Index and count were out of bounds for the array or count is greater than the number of elements from "
        "index to the end of the source collection.");
  }
}

int IniSection::FindIn(std::string_view key, int index, int count, bool fromEnd) const {
  CheckRange(index, count);
  const auto& keys = *orderedKeys_;
  if (fromEnd) {
    for (int i = index + count - 1; i >= index; --i) {
      if (comparer_->Equals(keys[static_cast<size_t>(i)], key)) return i;
    }
  } else {
    for (int i = index; i < index + count; ++i) {
      if (comparer_->Equals(keys[static_cast<size_t>(i)], key)) return i;
    }
  }
  return -1;
}

int IniSection::IndexOf(std::string_view key) const {
  RequireOrdered("IndexOf(string)");
  return FindIn(key, 0, static_cast<int>(orderedKeys_->size()), false);
}

int IniSection::IndexOf(std::string_view key, int index) const {
  RequireOrdered("IndexOf(string, int)");
  return FindIn(key, index, static_cast<int>(orderedKeys_->size()) - index, false);
}

int IniSection::IndexOf(std::string_view key, int index, int count) const {
  RequireOrdered("IndexOf(string, int, int)");
  return FindIn(key, index, count, false);
}

int IniSection::LastIndexOf(std::string_view key) const {
  RequireOrdered("LastIndexOf(string)");
  return FindIn(key, 0, static_cast<int>(orderedKeys_->size()), true);
}

int IniSection::LastIndexOf(std::string_view key, int index) const {
  RequireOrdered("LastIndexOf(string, int)");
  return FindIn(key, index, static_cast<int>(orderedKeys_->size()) - index, true);
}

int IniSection::LastIndexOf(std::string_view key, int index, int count) const {
  RequireOrdered("LastIndexOf(string, int, int)");
  return FindIn(key, index, count, true);
}

void IniSection::Insert(int index, std::string_view key, IniValue value) {
  RequireOrdered("Insert(int, string, IniValue)");
  if (index < 0 || index > static_cast<int>(orderedKeys_->size())) ThrowIndex();
  values_.Add(Key(key), std::move(value));
  orderedKeys_->insert(orderedKeys_->begin() + index, std::string(key));
}

void IniSection::InsertRange(int index, const IniValuePairs* collection) {
  RequireOrdered("InsertRange(int, IEnumerable<KeyValuePair<string, IniValue>>)");
  if (!collection) throw runtime::ArgumentNullException("Value cannot be null.\nParameter name: collection");
  if (index < 0 || index > static_cast<int>(orderedKeys_->size())) ThrowIndex();
  for (const auto& [key, value] : *collection) Insert(index++, key, value);
}

void IniSection::RemoveAt(int index) {
  RequireOrdered("RemoveAt(int)");
  if (index < 0 || index >= static_cast<int>(orderedKeys_->size())) ThrowIndex();
  const std::string key = (*orderedKeys_)[static_cast<size_t>(index)];
  orderedKeys_->erase(orderedKeys_->begin() + index);
  values_.Remove(Key(key));
}

void IniSection::RemoveRange(int index, int count) {
  RequireOrdered("RemoveRange(int, int)");
  CheckRange(index, count);
  for (int i = 0; i < count; ++i) RemoveAt(index);
}

void IniSection::Reverse() {
  RequireOrdered("Reverse()");
  std::reverse(orderedKeys_->begin(), orderedKeys_->end());
}

void IniSection::Reverse(int index, int count) {
  RequireOrdered("Reverse(int, int)");
  CheckRange(index, count);
  std::reverse(orderedKeys_->begin() + index, orderedKeys_->begin() + index + count);
}

std::vector<IniValue> IniSection::GetOrderedValues() const {
  RequireOrdered("GetOrderedValues()");
  std::vector<IniValue> out;
  for (const auto& key : *orderedKeys_) out.push_back((*this)[key]);
  return out;
}

const IniValue& IniSection::At(int index) const {
  if (!orderedKeys_) {
    throw runtime::InvalidOperationException("Cannot index IniSection using integer key: section was not ordered.");
  }
  if (index < 0 || index >= static_cast<int>(orderedKeys_->size())) ThrowIndex();
  return (*this)[(*orderedKeys_)[static_cast<size_t>(index)]];
}

void IniSection::SetAt(int index, IniValue value) {
  if (!orderedKeys_) {
    throw runtime::InvalidOperationException("Cannot index IniSection using integer key: section was not ordered.");
  }
  if (index < 0 || index >= static_cast<int>(orderedKeys_->size())) ThrowIndex();
  values_.Set(Key((*orderedKeys_)[static_cast<size_t>(index)]), std::move(value));
}
