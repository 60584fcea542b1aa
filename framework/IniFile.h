#pragma once
// Settings files of named sections holding key=value lines. Reading never
// fails on a malformed line (it is skipped); file-system errors reach the
// caller as std::runtime_error.
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/IniSection.h"

// How Save opens its file.
enum class IniFileMode {
  Create,     // create or truncate
  CreateNew,  // fail when the file exists
  Truncate,   // fail when the file is missing
  Append,     // create or append
};

class IniFile {
 public:
  using ComparerPtr = IniSection::ComparerPtr;

  // Case-insensitive: equal when equal ignoring letter case; the hash is that
  // of the invariant lower-case text.
  static const ComparerPtr& DefaultComparer();

  explicit IniFile(ComparerPtr comparer = nullptr);

  const ComparerPtr& StringComparer() const { return comparer_; }
  bool SaveEmptySections = false;

  // Reads the file, creating it empty when missing. Sections already held
  // stay unless a header of the same name replaces them.
  void Load(const std::string& path, bool ordered = false);
  void Load(std::istream& stream, bool ordered = false);
  void LoadFromText(std::string_view bytes, bool ordered = false);

  void Save(const std::string& path, IniFileMode mode = IniFileMode::Create) const;
  void Save(std::ostream& stream) const;
  // The text Save writes.
  std::string GetContents() const;

  // The indexer's read: a missing section is created empty, stored and
  // returned.
  IniSection& operator[](std::string_view name);
  // The indexer's write: a section with another comparer is first copied into
  // an unordered one with the file's comparer.
  void Set(std::string_view name, const IniSection& section);

  // All three fail with ArgumentException when the name exists.
  IniSection& Add(std::string_view name, bool ordered = false);
  IniSection& Add(std::string_view name, const IniValuePairs& values, bool ordered = false);
  IniSection& Add(std::string_view name, const IniSection& section);

  bool ContainsSection(std::string_view name) const;
  bool TryGetSection(std::string_view name, IniSection*& section);
  bool Remove(std::string_view name);
  void Clear() { sections_.Clear(); }
  int Count() const { return sections_.Count(); }
  std::vector<std::string> Keys() const;
  // The sections in map order.
  std::vector<IniSection*> Values();
  // The sections in map order (walk them with for (auto& e : file.Sections())).
  runtime::Dictionary<IniKey, IniSection, IniKeyHash, IniKeyEq>& Sections() { return sections_; }
  const runtime::Dictionary<IniKey, IniSection, IniKeyHash, IniKeyEq>& Sections() const { return sections_; }

 private:
  IniKey Key(std::string_view text) const { return IniKey{std::string(text), comparer_.get()}; }
  IniSection Adopt(const IniSection& section) const;

  ComparerPtr comparer_;
  runtime::Dictionary<IniKey, IniSection, IniKeyHash, IniKeyEq> sections_;
};
