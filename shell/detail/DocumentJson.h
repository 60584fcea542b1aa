#pragma once
// Reading settings documents from JSON (for the shell's .cpp files only).
// A member that is missing keeps its default; a member of the wrong kind is a
// DocumentFormatException naming the document and the member.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe.hpp>
#include <boost/mp11.hpp>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/math/Color.h"
#include "shell/DocumentFormatException.h"

namespace VORN::detail {

class DocReader {
 public:
  // Parses `text`; it must be one JSON object.
  DocReader(std::string doc, std::string_view text);
  // A reader over a nested object (for member groups).
  DocReader(std::string doc, const nlohmann::json& object, std::string path);

  const nlohmann::json& json() const { return *obj_; }
  // Exact or case-insensitive member look-up; nullptr when missing.
  const nlohmann::json* Member(std::string_view name) const;

  void Read(std::string_view name, bool& out) const;
  void Read(std::string_view name, int32_t& out) const;
  void Read(std::string_view name, int64_t& out) const;
  void Read(std::string_view name, float& out) const;
  void Read(std::string_view name, std::string& out) const;
  void Read(std::string_view name, std::vector<int64_t>& out) const;
  void Read(std::string_view name, std::vector<std::string>& out) const;
  // [r, g, b, a]
  void Read(std::string_view name, engine::Color& out) const;
  // A nested object, or nullptr-like empty reader when missing.
  bool Group(std::string_view name, const nlohmann::json*& out) const;

  [[noreturn]] void Fail(std::string_view name, std::string_view what) const;

  const std::string& doc() const { return doc_; }

  void SetCaseInsensitive(bool on) { caseInsensitive_ = on; }

 private:
  std::string doc_;
  std::string path_;
  nlohmann::json owned_;
  const nlohmann::json* obj_ = nullptr;
  bool caseInsensitive_ = false;
};

// A document's members are described once (Boost.Describe, in the order
// they are read and checked) and read by this one reader: a described member
// is a group, an object read member by member under its own name; any other
// is a value, read by the ReadValue found for its type (DocReader::Read, or a
// document's own overload beside the type).
template <class T>
void ReadValue(const DocReader& r, std::string_view name, T& out) {
  r.Read(name, out);
}

template <class T>
void ReadDescribed(const DocReader& r, T& out);

template <class T>
void ReadDescribedMember(const DocReader& r, std::string_view name, T& out) {
  if constexpr (boost::describe::has_describe_members<T>::value) {
    const nlohmann::json* group = nullptr;
    if (!r.Group(name, group)) return;
    ReadDescribed(DocReader(r.doc(), *group, std::string(name)), out);
  } else {
    ReadValue(r, name, out);
  }
}

template <class T>
void ReadDescribed(const DocReader& r, T& out) {
  boost::mp11::mp_for_each<boost::describe::describe_members<T, boost::describe::mod_public>>(
      [&](auto member) { ReadDescribedMember(r, member.name, out.*member.pointer); });
}

// Reads the text of a built-in document `<content folder>/<resourcePath>.json`;
// false with the reason in `error` when it cannot be read.
bool ReadBuiltInDocument(std::string_view name, std::string_view resourcePath, std::string& text,
                         std::string& error);

// A built-in document: parsed when it reads and parses, otherwise the
// defaults, with the reason logged and kept in `error`.
template <class Doc>
std::shared_ptr<Doc> LoadBuiltInDocument(std::string_view name, std::string_view resourcePath,
                                         std::string& error) {
  std::shared_ptr<Doc> doc;
  std::string text;
  error.clear();
  if (ReadBuiltInDocument(name, resourcePath, text, error)) {
    try {
      doc = Doc::Parse(text);
    } catch (const DocumentFormatException& e) {
      error = e.what();
    }
  }
  if (!doc) {
    engine::Log::Error(error);
    doc = std::make_shared<Doc>();
  }
  return doc;
}

}  // namespace VORN::detail
