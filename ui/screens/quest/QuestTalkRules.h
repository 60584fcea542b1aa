#pragma once
// The rules of a quest talk that need no window: which kind of page a talk
// row is, what a page says, where Skip stops, and how the talk history lays
// a quest's pages out in its three columns.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace VORN {

namespace tbl {
struct cQuestPlayTalkTable_Record;
}

namespace quest_talk {

using TalkRow = std::shared_ptr<tbl::cQuestPlayTalkTable_Record>;
// The row of a step of a group, or none (the talk ends there).
using TalkLookup = std::function<TalkRow(int64_t group, int32_t step)>;

// The talk table's row, or none.
TalkRow FindTalkRow(int64_t group, int32_t step);

// The first unbroken run of a group's rows in the table's stored order.
std::vector<TalkRow> GroupRun(int64_t group);

// A page offering options: its first option text is set.
bool IsQuestionPage(const tbl::cQuestPlayTalkTable_Record& row);

// What a page shows and plays. Slot 0 is a page reached by Next, Skip or
// opening; slot k (1 to 3) the page after a question answered with option
// k, which shows that option's answer where the row has one.
struct PageLine {
  std::string textKey;
  std::string voiceKey;
};
PageLine PageLineOf(const tbl::cQuestPlayTalkTable_Record& row, int32_t selectedSlot);

// The option texts of a question page, empty for an option not offered.
std::vector<std::string> OptionKeys(const tbl::cQuestPlayTalkTable_Record& row);

// Where Skip from `step` ends: the first question page after it, or, when
// there is none, no row and the first step that has none.
struct SkipStop {
  TalkRow row;
  int32_t missingStep = 0;
};
SkipStop SkipWalk(int64_t group, int32_t step, const TalkLookup& lookup);

// ---- The talk history.

enum class HistoryColumn : int32_t { Left = 0, Middle = 1, Right = 2 };

// One entry of the history: the page it shows and, for an answer or a
// chosen option, the option number (0 for the page's own text).
struct HistoryEntry {
  HistoryColumn column = HistoryColumn::Left;
  TalkRow row;
  int32_t option = 0;
};

// Speakers alternate columns by the order they first speak in (even left,
// odd right). A question page shows no entry of its own: the option chosen
// goes to the middle, and the next page shows that option's answer. A
// question with no recorded answer left shows no choice.
std::vector<HistoryEntry> LayoutTalkHistory(std::span<const TalkRow> pages, std::span<const uint8_t> answers);

}  // namespace quest_talk
}  // namespace VORN
