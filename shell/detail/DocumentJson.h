#pragma once
// Reading settings documents from JSON (for the shell's .cpp files only).
// A member that is missing keeps its default; a member of the wrong kind is a
// DocumentFormatException naming the document and the member.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/math/Color.h"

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

  void SetCaseInsensitive(bool on) { caseInsensitive_ = on; }

 private:
  std::string doc_;
  std::string path_;
  nlohmann::json owned_;
  const nlohmann::json* obj_ = nullptr;
  bool caseInsensitive_ = false;
};

}  // namespace VORN::detail
