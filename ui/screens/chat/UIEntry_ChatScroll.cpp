/*
 * Feeds chat lines to a loop list and decides whether the view jumps to the newest line or stays
 * put. Setup compares the lines with the rows it already has, adds just the new ones when it can
 * and rebuilds the rows otherwise, then starts a routine that waits for the newest cell to report
 * back before a final scroll. A timer reads the scroll position into the bottom flag, from which
 * the next Setup chooses the row form. The timer and the clamp run from the first Setup until
 * Init, and a later Setup starts them again.
 */
#include "ui/screens/chat/UIEntry_ChatScroll.h"

#include <algorithm>
#include <cstddef>
#include <deque>
#include <functional>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Templates.h"
#include "rx/MainThreadScheduler.h"
#include "shell/UpdateManager.h"
#include "state/DataManager.h"
#include "tables/TableManager.h"
#include "ui/framework/UILoopListTemplate.h"

namespace VORN {

namespace chat_scroll_types {
VORN_REGISTER_TYPE(UIEntry_ChatScroll)
}  // namespace chat_scroll_types

namespace chat_scroll {

// Compares contents, since a line copied into _rowLines does not share an address with the log's
// own.
bool SameLine(const sChatPrintInfo& a, const sChatPrintInfo& b) {
  return a._chatType == b._chatType && a._noticeType == b._noticeType && a._systemType == b._systemType &&
         a._time == b._time && a._itemIndex == b._itemIndex && a._userUid == b._userUid && a._name == b._name &&
         a._message == b._message && a._chatTime == b._chatTime;
}

// Finds how many old rows fell off the front so that the rest is a prefix of the new lines. Shown
// A B C against new B C D gives 1; against A B C D it gives 0. No overlap, or an empty side, gives
// none and leads to a rebuild.
std::optional<size_t> DroppedBeforeExtension(const std::deque<sChatPrintInfo>& shown, const chat::LineRefs& lines) {
  if (lines.empty()) return std::nullopt;
  for (size_t dropped = 0; dropped < shown.size(); ++dropped) {
    const size_t kept = shown.size() - dropped;
    // std::equal reads as many new lines as there are kept rows, so the new list must be at least
    // that long.
    if (kept > lines.size()) continue;
    if (std::equal(shown.begin() + static_cast<std::ptrdiff_t>(dropped), shown.end(), lines.begin(),
                   [](const sChatPrintInfo& a, const sChatPrintInfo* b) { return SameLine(a, *b); }))
      return dropped;
  }
  return std::nullopt;
}

}  // namespace chat_scroll

void UIEntry_ChatScroll::DeclareFields(engine::WidgetFields<UIEntry_ChatScroll>& f) {
  LoopListField(f, "_loopScroll", &UIEntry_ChatScroll::_loopScroll, {"UISlot_ChatLog", {560.0f, 300.0f}});
  f.Field("_scrollRect", &UIEntry_ChatScroll::_scrollRect);
  f.Field("_btnNewChatAlarm", &UIEntry_ChatScroll::_btnNewChatAlarm);
  f.Field("_btnNewChatAlarm/_txtNewChatAlarm", &UIEntry_ChatScroll::_txtNewChatAlarm);
  f.Field("_handle", &UIEntry_ChatScroll::_handle);
  f.Field("_mask", &UIEntry_ChatScroll::_mask);
}

void UIEntry_ChatScroll::Awake() {
  Arvelin::UIEntry::Awake();
  if (_txtNewChatAlarm) _txtNewChatAlarm->SetText(TableManager::GetLocalizeString("UI_CHATTING_NEW_TEXT"));
  engine::Ref<UIEntry_ChatScroll> self(this);
  if (_btnNewChatAlarm)
    _btnNewChatAlarm->onClick().AddListener([self] {
      if (!self) return;
      // Set at once, so a line arriving before the next timer tick already follows.
      self->_isBottomScroll = true;
      self->MoveToNewest();
      if (self->_btnNewChatAlarm) self->_btnNewChatAlarm->gameObject()->SetActive(false);
    });
}

void UIEntry_ChatScroll::OnDestroy() {
  Init();
  Arvelin::UIEntry::OnDestroy();
}

void UIEntry_ChatScroll::Setup(const engine::AnyArgs& args_) {
  chat::Lines lines;
  bool isOpen = false;
  if (!args_ || args_->size() < 2 || !(*args_)[0].TryGet(lines) || !(*args_)[1].TryGet(isOpen)) return;
  Setup(lines, isOpen);
}

void UIEntry_ChatScroll::MoveToNewest() {
  if (!_loopScroll) return;
  _loopScroll->RefillCellsFromEnd();
  _loopScroll->SetVerticalNormalizedPosition(1.0f);
}

void UIEntry_ChatScroll::Setup(const chat::Lines& lines, bool isOpen) {
  chat::LineRefs refs;
  refs.reserve(lines.size());
  for (const sChatPrintInfo& line : lines) refs.push_back(&line);
  Setup(refs, isOpen);
}

void UIEntry_ChatScroll::Setup(const chat::LineRefs& lines, bool isOpen) {
  // Cleared before any row is set up: a report that came in during the refill would be lost if
  // this ran later, and WaitBottom would go on waiting.
  _isChatloadComplete = false;
  _logCount = static_cast<int32_t>(lines.size());
  DataManager* dm = DataManager::inst();
  // Opening, or one's own line arriving last, goes to the bottom even when the player had scrolled
  // up; other lines leave the choice to the current bottom flag.
  const bool follow = isOpen || (!lines.empty() && dm && lines.back()->_userUid == dm->FamilyUid());
  _isOpen = follow;
  if (follow) _isBottomScroll = true;

  if (_loopScroll) {
    // At the bottom each row carries its number and the load report; while
    // the player reads older lines the rows change under a still view.
    const RowForm form = _isBottomScroll ? RowForm::Numbered : RowForm::Plain;
    if (form == RowForm::Numbered && _loadedArg.IsNull()) {
      engine::Ref<UIEntry_ChatScroll> self(this);
      _loadedArg = engine::Any(std::function<void(int32_t)>([self](int32_t row) {
        if (self) self->CheckChatLoad(row);
      }));
    }
    const engine::Any main(eChatUIType::MAIN);
    auto rowOf = [&](const sChatPrintInfo& line) {
      if (form == RowForm::Plain) return UILoopScrollRect::Row{engine::Any(line), main};
      // Numbers go on from the last row: after rows 1 to 3 a single new line becomes row 4, and
      // CheckChatLoad then accepts only 4.
      return UILoopScrollRect::Row{engine::Any(line), main, engine::Any(++_newestRow), _loadedArg};
    };
    auto& held = _loopScroll->ItemSetupArgList();
    // An extension is tried only while the row form is unchanged and the copy matches the list's
    // rows in number; dropping by index could otherwise hit the wrong rows.
    const std::optional<size_t> dropped = _rowForm == form && _rowLines.size() == held.size()
                                              ? chat_scroll::DroppedBeforeExtension(_rowLines, lines)
                                              : std::nullopt;
    std::vector<UILoopScrollRect::Row> rows;
    if (dropped) {
      // Only the new lines make rows.
      const size_t kept = _rowLines.size() - *dropped;
      _rowLines.erase(_rowLines.begin(), _rowLines.begin() + static_cast<std::ptrdiff_t>(*dropped));
      std::vector<UILoopScrollRect::Row> added;
      added.reserve(lines.size() - kept);
      for (size_t i = kept; i < lines.size(); ++i) {
        added.push_back(rowOf(*lines[i]));
        _rowLines.push_back(*lines[i]);
      }
      if (form == RowForm::Numbered) {
        // The refill from the newest sets every cell up: none before it.
        held.erase(held.begin(), held.begin() + static_cast<std::ptrdiff_t>(*dropped));
        held.insert(held.end(), std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
        _loopScroll->totalCount = static_cast<int>(held.size());
        MoveToNewest();
      } else {
        // Under the still view the cells of lines still shown keep them.
        _loopScroll->DropFrontAndAddItemArguments(static_cast<int>(*dropped), std::move(added));
      }
    } else {
      // Reset before the loop numbers the rows, so a rebuild of 20 lines ends at 20, the number
      // the last cell must report.
      if (form == RowForm::Numbered) _newestRow = 0;
      rows.reserve(lines.size());
      _rowLines.clear();
      for (const sChatPrintInfo* line : lines) {
        rows.push_back(rowOf(*line));
        _rowLines.push_back(*line);
      }
      _rowForm = form;
      if (form == RowForm::Numbered) {
        _loopScroll->InitItemSetupArguments(std::move(rows));
        MoveToNewest();
      } else {
        _loopScroll->RefreshItemSetupArguments(rows);
      }
    }
  }

  // One wait at a time: the older routine was started for an earlier set of rows.
  if (_cor) StopRoutine(_cor);
  _cor = StartRoutine(WaitBottom());
  if (_scrollRect) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(_scrollRect.Get());

  engine::Ref<UIEntry_ChatScroll> self(this);
  if (_observeChat.IsDisposed())
    _observeChat = rx::Interval(0.1f).Subscribe([self](const int64_t&) {
      if (!self || !self->_loopScroll) return;
      self->_isBottomScroll = self->_loopScroll->verticalNormalizedPosition() >= chat::kFollowPosition;
      // Jumps once more on the first tick after an open or an own line, then leaves the scroll
      // position to the player.
      if (self->_isOpen) {
        self->_isOpen = false;
        self->MoveToNewest();
      }
    });
  if (_scrollControl.IsDisposed())
    _scrollControl = UpdateManager::UpdateAsObservable(this).Subscribe([self](const rx::Unit&) {
      // Pulls back a view that went past the end; an overshoot of up to 0.001 is left alone.
      if (self && self->_loopScroll && self->_loopScroll->verticalNormalizedPosition() > 1.001f)
        self->_loopScroll->SetVerticalNormalizedPosition(1.0f);
    });
}

engine::Routine UIEntry_ChatScroll::WaitBottom() {
  // Plain rows carry no load report, so a wait while the player reads older lines would not end.
  if (!_isBottomScroll) co_return;
  engine::Ref<UIEntry_ChatScroll> self(this);
  // A list of no rows sets up no cell: nothing to wait for.
  if (_logCount > 0) {
    // The wait also ends when the list is destroyed, hence the test after it.
    const engine::WaitUntil waited{[self] { return !self || self->_isChatloadComplete; }};
    co_await waited;
  }
  if (!self) co_return;
  if (_scrollRect) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(_scrollRect.Get());
  MoveToNewest();
}

void UIEntry_ChatScroll::CheckChatLoad(int32_t row) {
  if (row == _newestRow) _isChatloadComplete = true;
}

void UIEntry_ChatScroll::Init() {
  _observeChat.Dispose();
  _observeChat = {};
  _scrollControl.Dispose();
  _scrollControl = {};
}

}  // namespace VORN
