/*
 * Converts between a list of bookmark numbers and its comma-joined text. Writing drops repeated
 * numbers; reading keeps them and skips pieces that do not parse. Both keep the order given.
 */
#include "messages/c2wb/BookmarkText.h"

#include <limits>
#include <unordered_set>

#include "framework/detail/NumberParse.h"
#include "messages/common/Codec.h"

namespace VORN::NetPacket::C2WB {
namespace {

// Enough of a bad piece to recognise it; the rest is the server's problem.
constexpr size_t kLoggedPiece = 32;

void LogBadPiece(std::string_view piece) {
  std::string what = "bookmark piece \"";
  what += piece.substr(0, kLoggedPiece);
  if (piece.size() > kLoggedPiece) what += "...";
  what += "\" is not a number, skipped";
  LogDecodeSkip("VORN.NetPacket.C2WB.sNetRecv_BookMarkList", what);
}

}  // namespace

std::string BookmarkText(std::span<const int64_t> numbers) {
  std::string text;
  std::unordered_set<int64_t> seen;
  seen.reserve(numbers.size());
  for (const int64_t n : numbers) {
    // The insert fails for a number already written, so 5, 17, 5 gives "5,17".
    if (!seen.insert(n).second) continue;
    if (!text.empty()) text += ',';
    text += std::to_string(n);
  }
  return text;
}

std::optional<std::vector<int64_t>> ReadBookmarkText(std::string_view text) {
  // Without this return the loop would log one empty piece and give an empty list, which callers
  // could not tell from a list that replaces theirs.
  if (text.empty()) return std::nullopt;
  std::vector<int64_t> numbers;
  for (;;) {
    const size_t comma = text.find(',');
    const std::string_view piece = text.substr(0, comma);
    int64_t v = 0;
    if (Arvelin::detail::ParseInteger(piece, std::numeric_limits<int64_t>::min(),
                                      std::numeric_limits<int64_t>::max(), v)) {
      numbers.push_back(v);
    } else {
      LogBadPiece(piece);
    }
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  // May be empty: a text such as "x" has only bad pieces and gives a present, empty list, not
  // nullopt.
  return numbers;
}

std::optional<std::vector<int64_t>> ReadBookmarkText(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  return ReadBookmarkText(std::string_view(*text));
}

}  // namespace VORN::NetPacket::C2WB
