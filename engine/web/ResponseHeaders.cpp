#include "engine/web/ResponseHeaders.h"

#include <algorithm>
#include <cctype>

namespace engine::detail {

namespace {

std::string Trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return std::string(s.substr(b, e - b));
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::tolower(x) == std::tolower(y);
         });
}

}  // namespace

void ResponseHeaders::AddLine(std::string_view line) {
  if (line.substr(0, 5) == "HTTP/") {
    fields.clear();
    statusLine = Trim(line);
    return;
  }
  const size_t colon = line.find(':');
  if (colon == std::string_view::npos) return;
  // A reply's usual few fields in one allocation, not one per doubling.
  if (fields.capacity() == 0) fields.reserve(8);
  fields.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
}

std::string ResponseHeaders::Get(std::string_view name) const {
  for (const auto& [n, v] : fields)
    if (EqualsIgnoreCase(n, name)) return v;
  return {};
}

std::string ResponseHeaders::ReasonPhrase() const {
  const size_t first = statusLine.find(' ');
  if (first == std::string::npos) return {};
  const size_t second = statusLine.find(' ', first + 1);
  return second == std::string::npos ? std::string() : statusLine.substr(second + 1);
}

}  // namespace engine::detail
