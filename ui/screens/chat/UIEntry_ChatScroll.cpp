#include "ui/screens/chat/UIEntry_ChatScroll.h"

#include <functional>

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
  _isChatloadComplete = false;
  _logCount = static_cast<int32_t>(lines.size());
  DataManager* dm = DataManager::inst();
  const bool follow = isOpen || (!lines.empty() && dm && lines.back()._userUid == dm->FamilyUid());
  _isOpen = follow;
  if (follow) _isBottomScroll = true;

  std::vector<UILoopScrollRect::Row> rows;
  rows.reserve(lines.size());
  if (_isBottomScroll) {
    engine::Ref<UIEntry_ChatScroll> self(this);
    const std::function<void(int32_t)> loaded = [self](int32_t row) {
      if (self) self->CheckChatLoad(row);
    };
    int32_t number = 0;
    for (const auto& line : lines)
      rows.push_back({engine::Any(line), engine::Any(eChatUIType::MAIN), engine::Any(++number), engine::Any(loaded)});
  } else {
    for (const auto& line : lines) rows.push_back({engine::Any(line), engine::Any(eChatUIType::MAIN)});
  }
  if (_loopScroll) {
    if (_isBottomScroll) {
      _loopScroll->InitItemSetupArguments(rows);
      MoveToNewest();
    } else {
      // The player reads older lines: the rows change under a still view.
      _loopScroll->RefreshItemSetupArguments(rows);
    }
  }

  if (_cor) StopRoutine(_cor);
  _cor = StartRoutine(WaitBottom());
  if (_scrollRect) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(_scrollRect.Get());

  engine::Ref<UIEntry_ChatScroll> self(this);
  if (_observeChat.IsDisposed())
    _observeChat = rx::Interval(0.1f).Subscribe([self](const int64_t&) {
      if (!self || !self->_loopScroll) return;
      self->_isBottomScroll = self->_loopScroll->verticalNormalizedPosition() >= chat::kFollowPosition;
      if (self->_isOpen) {
        self->_isOpen = false;
        self->MoveToNewest();
      }
    });
  if (_scrollControl.IsDisposed())
    _scrollControl = UpdateManager::UpdateAsObservable(this).Subscribe([self](const rx::Unit&) {
      if (self && self->_loopScroll && self->_loopScroll->verticalNormalizedPosition() > 1.001f)
        self->_loopScroll->SetVerticalNormalizedPosition(1.0f);
    });
}

engine::Routine UIEntry_ChatScroll::WaitBottom() {
  if (!_isBottomScroll) co_return;
  engine::Ref<UIEntry_ChatScroll> self(this);
  // A list of no rows sets up no cell: nothing to wait for.
  if (_logCount > 0) co_await engine::WaitUntil{[self] { return !self || self->_isChatloadComplete; }};
  if (!self) co_return;
  if (_scrollRect) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(_scrollRect.Get());
  MoveToNewest();
}

void UIEntry_ChatScroll::CheckChatLoad(int32_t row) {
  if (row == _logCount) _isChatloadComplete = true;
}

void UIEntry_ChatScroll::Init() {
  _observeChat.Dispose();
  _observeChat = {};
  _scrollControl.Dispose();
  _scrollControl = {};
}

}  // namespace VORN
