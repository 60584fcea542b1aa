/*
 * Turns bracketed, comma-separated texts into sorted map indexes or ability pairs. Both readers
 * strip the outer brackets, walk the pieces between separators and let ParseInteger decide which
 * numbers count. No state outlives a call, and the overloads taking an optional only map an absent
 * text to an empty vector.
 */
#include "messages/common/ListTexts.h"

#include <algorithm>
#include <limits>

#include "framework/detail/NumberParse.h"

namespace VORN::NetPacket {
namespace {

// Only the ends are trimmed, so the inner "],[" survives as the pair separator: "[[5,10],[7,3]]"
// becomes "5,10],[7,3".
std::string_view StripBrackets(std::string_view s) {
  while (!s.empty() && (s.front() == '[' || s.front() == ']')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == '[' || s.back() == ']')) s.remove_suffix(1);
  return s;
}

// Calls f on each piece of s between separators, empty pieces included.
template <class F>
void ForEachPiece(std::string_view s, std::string_view separator, F&& f) {
  for (;;) {
    const size_t at = s.find(separator);
    if (at == std::string_view::npos) {
      f(s);
      return;
    }
    f(s.substr(0, at));
    s.remove_prefix(at + separator.size());
  }
}

}  // namespace

std::vector<int64_t> ReadMapList(std::string_view text) {
  std::vector<int64_t> maps;
  ForEachPiece(StripBrackets(text), ",", [&](std::string_view piece) {
    int64_t v = 0;
    if (Arvelin::detail::ParseInteger(piece, std::numeric_limits<int64_t>::min(),
                                      std::numeric_limits<int64_t>::max(), v)) {
      maps.push_back(v);
    }
  });
  // unique drops only neighbouring duplicates, so the sort must come first: 20, 10, 20 becomes 10,
  // 20.
  std::sort(maps.begin(), maps.end());
  maps.erase(std::unique(maps.begin(), maps.end()), maps.end());
  return maps;
}

std::vector<int64_t> ReadMapList(const std::optional<std::string>& text) {
  return text ? ReadMapList(std::string_view(*text)) : std::vector<int64_t>{};
}

std::vector<AbilityListEntry> ReadAbilityList(std::string_view text) {
  std::vector<AbilityListEntry> entries;
  ForEachPiece(StripBrackets(text), "],[", [&](std::string_view piece) {
    if (piece.empty()) return;
    int32_t numbers[2] = {0, 0};
    int count = 0;
    ForEachPiece(piece, ",", [&](std::string_view part) {
      int64_t v = 0;
      // The count test keeps writes inside the two-element array. A part that fails to parse takes
      // no slot, so "5,x,10" still gives the pair (5, 10).
      if (count < 2 && Arvelin::detail::ParseInteger(part, std::numeric_limits<int32_t>::min(),
                                                     std::numeric_limits<int32_t>::max(), v)) {
        numbers[count++] = static_cast<int32_t>(v);
      }
    });
    if (count == 2) entries.push_back({numbers[0], numbers[1]});
  });
  return entries;
}

std::vector<AbilityListEntry> ReadAbilityList(const std::optional<std::string>& text) {
  return text ? ReadAbilityList(std::string_view(*text)) : std::vector<AbilityListEntry>{};
}

}  // namespace VORN::NetPacket
