/*
 * Turns the answers chosen in quest talks into comma-joined decimal text and back. The reader
 * splits each quest's text at its commas, keeps the pieces that parse as a byte and collects them
 * in a map by quest index. A bad piece costs only itself and a log line.
 */
#include "messages/c2s/QuestTalkHistory.h"

#include <charconv>
#include <string_view>

#include "framework/detail/NumberParse.h"
#include "messages/common/Codec.h"
#include "messages/common/RecordSupport.h"

namespace VORN::NetPacket::C2S {

void AppendTalkHistoryText(std::string& out, std::span<const uint8_t> answers) {
  for (size_t i = 0; i < answers.size(); ++i) {
    if (i > 0) out += ',';
    // The largest value, 255, takes three digits, so to_chars cannot run out of room and its error
    // code needs no look.
    char digits[4];
    const auto end = std::to_chars(digits, digits + sizeof digits, answers[i]).ptr;
    out.append(digits, end);
  }
}

namespace {

constexpr std::string_view kTable = "VORN.NetPacket.sNetQuestTalkHistory";

void LogBadPiece(int64_t questIdx, std::string_view piece) {
  std::string what = "History of quest " + std::to_string(questIdx) + ": piece ";
  // a server's text, shown short and escaped
  constexpr size_t kShown = 16;
  AppendLogValue(what, std::string(piece.substr(0, kShown)));
  if (piece.size() > kShown) what += "...";
  what += " is no answer; skipped";
  LogDecodeSkip(kTable, what);
}

}  // namespace

QuestTalkAnswers ReadTalkHistory(std::span<const std::shared_ptr<sNetQuestTalkHistoryT>> history) {
  QuestTalkAnswers answers;
  for (const auto& entry : history) {
    if (!entry || !entry->History) continue;
    std::vector<uint8_t> chosen;
    std::string_view rest = *entry->History;
    for (;;) {
      const size_t comma = rest.find(',');
      const std::string_view piece = rest.substr(0, comma);
      int64_t value = 0;
      if (Arvelin::detail::ParseInteger(piece, 0, 255, value)) {
        chosen.push_back(static_cast<uint8_t>(value));
      } else {
        LogBadPiece(entry->QuestIdx, piece);
      }
      // Tested after the piece is read, so the last piece counts too: "2," gives 2 and then an
      // empty piece, which is logged.
      if (comma == std::string_view::npos) break;
      rest.remove_prefix(comma + 1);
    }
    // An entry whose text yields no answer also removes what an earlier entry stored for that
    // quest; a null entry or an absent text leaves it in place.
    if (chosen.empty()) {
      answers.erase(entry->QuestIdx);
    } else {
      answers[entry->QuestIdx] = std::move(chosen);
    }
  }
  return answers;
}

}  // namespace VORN::NetPacket::C2S
