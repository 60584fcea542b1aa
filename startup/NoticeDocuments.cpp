/*
 * Pulls one string out of a small JSON document and treats malformed or unexpected input as no
 * answer instead of throwing.
 */
#include "startup/NoticeDocuments.h"

#include <nlohmann/json.hpp>

namespace VORN {

std::optional<std::string> NoticeDocumentText(std::string_view json) {
  // With exceptions off, a failed parse gives a discarded value, which the object test below
  // rejects.
  const auto doc = nlohmann::json::parse(json, nullptr, false);
  if (!doc.is_object()) return std::nullopt;
  const auto it = doc.find("text");
  if (it == doc.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

std::string FirstErrorDocumentKey(std::string_view json) {
  // The ordered type keeps the members as written. The plain one sorts by key, so for {"b": ...,
  // "a": ...} it would take "a" first.
  const auto doc = nlohmann::ordered_json::parse(json, nullptr, false);
  if (!doc.is_object() || doc.empty()) return {};
  const auto& first = doc.begin().value();
  if (!first.is_array() || first.empty() || !first[0].is_string()) return {};
  return first[0].get<std::string>();
}

}  // namespace VORN
