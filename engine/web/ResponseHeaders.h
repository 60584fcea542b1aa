#pragma once
// A reply's status line and header fields, as the transfer hands them over
// one raw line at a time. Kept apart from the transfer so that any bytes a
// server sends can be fed to it directly.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::detail {

struct ResponseHeaders {
  std::string statusLine;
  std::vector<std::pair<std::string, std::string>> fields;

  // One line with or without its line end. A status line after an interim
  // 1xx reply starts a fresh set; a line without ':' is no field.
  void AddLine(std::string_view line);
  // The first field of that name, in any letter case; empty when absent.
  std::string Get(std::string_view name) const;
  // The text after the status code ("OK"); empty when there is none.
  std::string ReasonPhrase() const;
};

}  // namespace engine::detail
