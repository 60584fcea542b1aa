/*
 * Packs a reply's header lines into one byte string and reads them back by name. AddLine appends
 * records that ForEachField walks for Get, so the two must agree on the record layout. A status
 * line empties the set before the fields that follow it.
 */
#include "engine/web/ResponseHeaders.h"

#include <algorithm>
#include <cctype>
#include <limits>

namespace engine::detail {

namespace {

std::string_view Trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return s.substr(b, e - b);
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::tolower(x) == std::tolower(y);
         });
}

}  // namespace

void ResponseHeaders::AddLine(std::string_view line) {
  if (line.substr(0, 5) == "HTTP/") {
    block_.clear();
    count_ = 0;
    statusLine = Trim(line);
    return;
  }
  const size_t colon = line.find(':');
  if (colon == std::string_view::npos) return;
  // Split at the first colon, so a value keeps its own: "Host: a:80" gives "a:80".
  const std::string_view name = Trim(line.substr(0, colon));
  const std::string_view value = Trim(line.substr(colon + 1));
  if (name.size() > std::numeric_limits<uint32_t>::max() || value.size() > std::numeric_limits<uint32_t>::max()) return;
  // A reply's usual few fields in one allocation, not one per doubling.
  if (block_.capacity() < 512) block_.reserve(512);
  const auto n = static_cast<uint32_t>(name.size());
  const auto v = static_cast<uint32_t>(value.size());
  // "ETag: x" is stored as the lengths 4 and 1 and then "ETagx", 13 bytes in all.
  block_.append(reinterpret_cast<const char*>(&n), sizeof n);
  block_.append(reinterpret_cast<const char*>(&v), sizeof v);
  block_.append(name);
  block_.append(value);
  ++count_;
}

std::string ResponseHeaders::Get(std::string_view name) const {
  std::string found;
  ForEachField([&](std::string_view n, std::string_view v) {
    if (!EqualsIgnoreCase(n, name)) return true;
    found.assign(v);
    return false;
  });
  return found;
}

std::string ResponseHeaders::ReasonPhrase() const {
  const size_t first = statusLine.find(' ');
  if (first == std::string::npos) return {};
  // "HTTP/1.1 404 Not Found" has its second space at index 12, which leaves "Not Found"; "HTTP/2
  // 200" has none and gives an empty phrase.
  const size_t second = statusLine.find(' ', first + 1);
  return second == std::string::npos ? std::string() : statusLine.substr(second + 1);
}

}  // namespace engine::detail
