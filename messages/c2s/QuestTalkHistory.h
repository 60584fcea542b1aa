#pragma once

// The answers a player chose in quest talks, as the History texts of
// sNetQuestTalkHistory carry them: answer button positions in the order
// chosen, in decimal, joined by commas ("2,1,3").

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "messages/c2s/Quest_records.h"

namespace VORN::NetPacket::C2S {

// Quest index to its answers.
using QuestTalkAnswers = std::map<int64_t, std::vector<uint8_t>>;

// Appends "2,1,3" for the answers 2, 1, 3; nothing for none.
void AppendTalkHistoryText(std::string& out, std::span<const uint8_t> answers);

// The whole history as the update request carries it: one entry per quest
// that has an answer, in the order the answers hold their quests (key order
// for a map, insertion order for the quest book's dictionary). The request's
// entries and texts are reused, so refilling one request allocates nothing
// once it has grown.
template <class Answers = QuestTalkAnswers>
void FillTalkHistoryUpdate(const Answers& answers, sNetSend_NtfyQuestTalkHistoryUpdateT& request) {
  auto& entries = request.History.Items();
  size_t used = 0;
  for (const auto& [questIdx, chosen] : answers) {
    if (chosen.empty()) continue;
    if (used == entries.size()) entries.push_back(std::make_shared<sNetQuestTalkHistoryT>());
    auto& entry = entries[used++];
    if (!entry) entry = std::make_shared<sNetQuestTalkHistoryT>();
    entry->QuestIdx = questIdx;
    if (!entry->History) entry->History.emplace();
    entry->History->clear();
    AppendTalkHistoryText(*entry->History, chosen);
  }
  entries.resize(used);
}

// The saved history of the reply, read into a new map for the model to swap
// in whole. Each piece is read as the runtime reads an 8-bit number (blanks
// around it and a sign allowed); a piece that is no number from 0 to 255
// ("", "256", "x") is skipped with a log line. A quest left without answers
// gets no entry; of two entries for one quest the later holds.
QuestTalkAnswers ReadTalkHistory(std::span<const std::shared_ptr<sNetQuestTalkHistoryT>> history);

}  // namespace VORN::NetPacket::C2S
