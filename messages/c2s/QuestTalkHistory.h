#pragma once

// The answers a player chose in quest talks, as the History texts of
// sNetQuestTalkHistory carry them: answer button positions in the order
// chosen, in decimal, joined by commas ("2,1,3").

#include <cstdint>
#include <map>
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
// that has an answer, in quest order. The request's entries and texts are
// reused, so refilling one request allocates nothing once it has grown.
void FillTalkHistoryUpdate(const QuestTalkAnswers& answers, sNetSend_NtfyQuestTalkHistoryUpdateT& request);

// The saved history of the reply, read into a new map for the model to swap
// in whole. Each piece is read as the runtime reads an 8-bit number (blanks
// around it and a sign allowed); a piece that is no number from 0 to 255
// ("", "256", "x") is skipped with a log line. A quest left without answers
// gets no entry; of two entries for one quest the later holds.
QuestTalkAnswers ReadTalkHistory(std::span<const std::shared_ptr<sNetQuestTalkHistoryT>> history);

}  // namespace VORN::NetPacket::C2S
