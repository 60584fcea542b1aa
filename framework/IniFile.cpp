/*
 * Reads INI text into named sections and writes them back. The Load overloads end in LoadFromText,
 * which splits lines and fills sections_; both Save overloads take their text from GetContents.
 * Section names are wrapped in Key for each access to the map, and sections built here receive the
 * file's comparer, so names and keys follow one rule. Several methods give out references or
 * pointers into sections_, through which callers edit the stored sections directly.
 */
#include "framework/IniFile.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <sstream>
#include <stdexcept>

#include "framework/detail/TextDecode.h"
#include "framework/detail/Trim.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "runtime/Text.h"

using Arvelin::detail::Trim;
using Arvelin::detail::TrimStart;

namespace {

// Equal strings must have equal hashes, so both methods lower the text with the same function;
// "Name" and "NAME" are one key.
class CaseInsensitiveComparer final : public IniStringComparer {
 public:
  bool Equals(std::string_view a, std::string_view b) const override {
    return a == b || runtime::ToLowerInvariant(a) == runtime::ToLowerInvariant(b);
  }
  size_t GetHashCode(std::string_view text) const override {
    return std::hash<std::string>()(runtime::ToLowerInvariant(text));
  }
};

}  // namespace

// One shared instance serves all callers. Adopt compares comparers by pointer, so this keeps
// sections that use the default from being rebuilt needlessly.
const IniFile::ComparerPtr& IniFile::DefaultComparer() {
  static const ComparerPtr comparer = std::make_shared<CaseInsensitiveComparer>();
  return comparer;
}

// A null comparer is replaced by the default, so comparer_ is set from construction on.
IniFile::IniFile(ComparerPtr comparer) : comparer_(comparer ? std::move(comparer) : DefaultComparer()) {}

// A missing file is created empty and then read, so a first load succeeds with no sections. Its
// folder is not created; without one the creation fails and throws.
void IniFile::Load(const std::string& path, bool ordered) {
  if (!std::filesystem::exists(path)) {
    std::ofstream create(path, std::ios::binary);
    if (!create) throw std::runtime_error("cannot create " + path);
  }
  // A folder opens as a stream here and reads as nothing; it is no file.
  if (std::filesystem::is_directory(path)) throw std::runtime_error("cannot read a folder: " + path);
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path);
  Load(in, ordered);
}

void IniFile::Load(std::istream& stream, bool ordered) {
  const std::string bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
  LoadFromText(bytes, ordered);
}

// Adds to what is already loaded, since sections_ is not cleared first. Lines that fit no rule are
// skipped without an error.
void IniFile::LoadFromText(std::string_view bytes, bool ordered) {
  const std::string text = Arvelin::detail::DecodeTextWithBom(bytes);
  IniSection* current = nullptr;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string::npos) end = text.size();
    const std::string_view line(text.data() + pos, end - pos);
    pos = end;
    // Treats CR LF as one line break and a lone CR or LF as one too. For "a=1\r\nb=2" the first
    // line ends at 3 and the next starts at 5.
    if (pos < text.size()) pos += (text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') ? 2 : 1;

    const std::string_view lead = TrimStart(line);
    if (lead.empty()) continue;
    if (lead.front() == '[') {
      const size_t close = lead.find(']');
      // A header without a closing bracket is ignored, and the section before it stays current, so
      // the keys that follow go there.
      if (close == std::string_view::npos) continue;
      const std::string_view name = Trim(lead.substr(1, close - 1));
      IniSection section(comparer_);
      section.SetOrdered(ordered);
      sections_.Set(Key(name), std::move(section));
      // The local section has been moved from, so the pointer must come from the map. Looking it
      // up after each Set also keeps current from outliving a change to the map.
      current = sections_.Find(Key(name));
      continue;
    }
    // Keys before the first header have no section and are dropped. Only ';' starts a comment; a
    // line such as #a=1 is read as a key named #a.
    if (!current || lead.front() == ';') continue;
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos || eq == 0) continue;
    // Splits at the first '=' and trims the key only: " a = b = c" gives the key "a" and passes on
    // the value " b = c" with its leading blank.
    current->Set(Trim(line.substr(0, eq)), IniValue(std::string(line.substr(eq + 1))));
  }
}

void IniFile::Save(const std::string& path, IniFileMode mode) const {
  // Must be asked before the stream is opened, because opening creates a missing file and the mode
  // checks would then see it.
  const bool exists = std::filesystem::exists(path);
  if (mode == IniFileMode::CreateNew && exists) throw std::runtime_error("file exists: " + path);
  if (mode == IniFileMode::Truncate && !exists) throw std::runtime_error("file not found: " + path);
  std::ofstream out(path, std::ios::binary | (mode == IniFileMode::Append ? std::ios::app : std::ios::trunc));
  if (!out) throw std::runtime_error("cannot open " + path);
  Save(out);
  out.flush();
  if (!out) throw std::runtime_error("cannot write " + path);
}

void IniFile::Save(std::ostream& stream) const { stream << GetContents(); }

// Builds the whole text in memory: a section a with x=1 becomes "[a]", "x=1" and a blank line.
// Line ends are plain LF, which the binary mode in Save keeps on every platform.
std::string IniFile::GetContents() const {
  std::string out;
  for (const auto& entry : sections_) {
    const IniSection& section = entry.value;
    if (section.Count() == 0 && !SaveEmptySections) continue;
    out += '[';
    out += Trim(entry.key.text);
    out += "]\n";
    for (const auto& [key, value] : section.Pairs()) {
      out += runtime::Format("{0}={1}", {key, value.Value});
      out += '\n';
    }
    out += '\n';
  }
  return out;
}

// Reading a name that is missing adds an empty section for it. Use ContainsSection or
// TryGetSection to look without changing the file.
IniSection& IniFile::operator[](std::string_view name) {
  if (IniSection* found = sections_.Find(Key(name))) return *found;
  sections_.Add(Key(name), IniSection(comparer_));
  return *sections_.Find(Key(name));
}

// Returns a copy in either case, so later changes to the caller's section do not reach the file
// through it. A section with another comparer object is rebuilt with this file's.
IniSection IniFile::Adopt(const IniSection& section) const {
  if (section.Comparer() == comparer_) return section;
  return IniSection(section, comparer_);
}

void IniFile::Set(std::string_view name, const IniSection& section) { sections_.Set(Key(name), Adopt(section)); }

IniSection& IniFile::Add(std::string_view name, bool ordered) {
  IniSection section(comparer_);
  section.SetOrdered(ordered);
  sections_.Add(Key(name), std::move(section));
  // The reference comes from the map, as the local section has been moved from; edits through it
  // change the file's section.
  return *sections_.Find(Key(name));
}

IniSection& IniFile::Add(std::string_view name, const IniValuePairs& values, bool ordered) {
  IniSection section(values, comparer_);
  if (ordered) {
    // In the given order, which a fresh section's map keeps.
    section.SetOrdered(true);
  }
  sections_.Add(Key(name), std::move(section));
  return *sections_.Find(Key(name));
}

IniSection& IniFile::Add(std::string_view name, const IniSection& section) {
  sections_.Add(Key(name), Adopt(section));
  return *sections_.Find(Key(name));
}

bool IniFile::ContainsSection(std::string_view name) const { return sections_.ContainsKey(Key(name)); }

// Overwrites the caller's pointer even on a miss, when it becomes null. The section still belongs
// to the file.
bool IniFile::TryGetSection(std::string_view name, IniSection*& section) {
  section = sections_.Find(Key(name));
  return section != nullptr;
}

bool IniFile::Remove(std::string_view name) { return sections_.Remove(Key(name)); }

std::vector<std::string> IniFile::Keys() const {
  std::vector<std::string> keys;
  for (const auto& entry : sections_) keys.push_back(entry.key.text);
  return keys;
}

// Walks sections_ as Keys does, so the two lists match by index while the map is unchanged. The
// pointers refer to the stored sections, not to copies.
std::vector<IniSection*> IniFile::Values() {
  std::vector<IniSection*> out;
  for (auto& entry : sections_) out.push_back(&entry.value);
  return out;
}
