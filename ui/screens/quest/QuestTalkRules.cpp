/*
 * Reads talk rows from the table and decides how they are paged, skipped and listed. A set first
 * option text marks a question page, and that test steers both SkipWalk and LayoutTalkHistory.
 * SkipWalk gets its rows through a lookup argument, so it does not depend on the table.
 */
#include "ui/screens/quest/QuestTalkRules.h"

#include <algorithm>

#include "tables/TableManager.h"
#include "tables/gen/cQuestPlayTalkTable.h"

namespace VORN::quest_talk {

namespace {
// The static empty string lets a short list or bad index yield a reference that stays valid.
// Otherwise the reference points into the list, which must outlive it.
const std::string& Entry(const std::vector<std::string>& list, int32_t i) {
  static const std::string kNone;
  return i >= 0 && static_cast<size_t>(i) < list.size() ? list[static_cast<size_t>(i)] : kNone;
}
}  // namespace

TalkRow FindTalkRow(int64_t group, int32_t step) {
  const cQuestPlayTalkTable* table = TableManager::questPlayTalkTable();
  cQuestPlayTalkTable::RecordPtr row;
  if (!table || !table->TryGetRecord(group, step, row)) return nullptr;
  return row;
}

// For group 7, keys of groups 5, 7, 7, 5, 7 give only the second and third rows.
std::vector<TalkRow> GroupRun(int64_t group) {
  std::vector<TalkRow> run;
  const cQuestPlayTalkTable* table = TableManager::questPlayTalkTable();
  if (!table || !table->Records()) return run;
  for (const auto& key : table->Keys()) {
    if (key.TALK_GROUP_INDEX == group) {
      if (TalkRow row = table->GetRecord(key)) run.push_back(std::move(row));
    } else if (!run.empty()) {
      break;
    }
  }
  return run;
}

bool IsQuestionPage(const tbl::cQuestPlayTalkTable_Record& row) { return !Entry(row.QUESTION_STRKEY, 0).empty(); }

PageLine PageLineOf(const tbl::cQuestPlayTalkTable_Record& row, int32_t selectedSlot) {
  if (selectedSlot >= 1 && selectedSlot <= 3) {
    const std::string& answer = Entry(row.QUESTION_STRKEY, selectedSlot - 1);
    // The voice comes from the same slot and may be empty; it does not fall back to the page's own
    // voice.
    if (!answer.empty()) return {answer, Entry(row.QUESTION_VOICE, selectedSlot - 1)};
  }
  return {std::string(row.TALK_STRKEY), std::string(row.VOICE_ASSETKEY)};
}

std::vector<std::string> OptionKeys(const tbl::cQuestPlayTalkTable_Record& row) {
  return {Entry(row.QUESTION_STRKEY, 0), Entry(row.QUESTION_STRKEY, 1), Entry(row.QUESTION_STRKEY, 2)};
}

// The counter is 64-bit so that adding 1 to the largest step cannot overflow. From step 2, a plain
// row 3 and a question row 4 stop at row 4; without row 4, missingStep is 4.
SkipStop SkipWalk(int64_t group, int32_t step, const TalkLookup& lookup) {
  // A step past the 32-bit range ends the walk as a missing row would.
  for (int64_t next = int64_t{step} + 1; next <= INT32_MAX; ++next) {
    TalkRow row = lookup ? lookup(group, static_cast<int32_t>(next)) : nullptr;
    if (!row) return {nullptr, static_cast<int32_t>(next)};
    if (IsQuestionPage(*row)) return {std::move(row), 0};
  }
  return {nullptr, INT32_MAX};
}

std::vector<HistoryEntry> LayoutTalkHistory(std::span<const TalkRow> pages, std::span<const uint8_t> answers) {
  std::vector<HistoryEntry> out;
  std::vector<int64_t> speakers;
  // The option the last question was answered with; -1 when that question
  // has no recorded answer (its answer page then shows its own text).
  int32_t pending = 0;
  size_t nextAnswer = 0;
  for (const TalkRow& page : pages) {
    if (!page) continue;
    auto speaker = std::find(speakers.begin(), speakers.end(), page->NPC_INDEX);
    if (speaker == speakers.end()) speaker = speakers.insert(speakers.end(), page->NPC_INDEX);
    // Question pages register their speaker too, even though they add no entry in that speaker's
    // column.
    const HistoryColumn column = (speaker - speakers.begin()) % 2 == 0 ? HistoryColumn::Left : HistoryColumn::Right;
    if (!IsQuestionPage(*page)) {
      out.push_back({column, page, 0});
      pending = 0;
    } else if (pending != 0) {
      // With a question pending, a page with option texts is read as its answer page, so it uses
      // up no recorded answer.
      out.push_back({column, page, pending > 0 ? pending : 0});
      pending = 0;
    } else if (nextAnswer < answers.size()) {
      // A number no option has (a record from elsewhere) shows no choice.
      const int32_t chosen = answers[nextAnswer++];
      pending = chosen >= 1 && chosen <= 3 ? chosen : -1;
      if (pending > 0) out.push_back({HistoryColumn::Middle, page, pending});
    } else {
      pending = -1;
    }
  }
  return out;
}

}  // namespace VORN::quest_talk
