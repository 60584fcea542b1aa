#pragma once

// The bookmark text of the web server's bookmark lists: decimal int64
// numbers joined by "," ("5,17,230"), no blanks, no comma at the end.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace VORN::NetPacket::C2WB {

// The text of a list, each number once, in the order of its first place;
// an empty list gives "" (sent as a present, empty text).
std::string BookmarkText(std::span<const int64_t> numbers);

// The numbers of a received text in order, or nullopt when the text is
// absent or empty: the list kept so far stays as it is. A piece that is not
// a decimal int64 (an empty piece, a letter, a value out of range) is
// skipped with a log line; the pieces around it are read.
std::optional<std::vector<int64_t>> ReadBookmarkText(std::string_view text);
std::optional<std::vector<int64_t>> ReadBookmarkText(const std::optional<std::string>& text);

}  // namespace VORN::NetPacket::C2WB
