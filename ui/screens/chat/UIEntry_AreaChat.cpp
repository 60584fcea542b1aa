/*
 * Keeps a small row of line cells on the newest chat lines of the tab chosen in the chat window.
 * Setup subscribes to log updates and to the toast pause, then fills the cells; after that
 * SetupChat refills them from the log in DataManager when either signal calls for it. The
 * subscriptions last until the next Setup or until destruction.
 */
#include "ui/screens/chat/UIEntry_AreaChat.h"

#include "engine/GameObject.h"
#include "engine/ui/Templates.h"
#include "shell/EventManager.h"
#include "state/DataManager.h"
#include "ui/framework/UITemplates.h"

namespace VORN {

namespace chat_area_types {
VORN_REGISTER_TYPE(UIEntry_AreaChat)
}  // namespace chat_area_types

UIEntry_AreaChat* UIEntry_AreaChat::BuildAt(engine::TemplateContext& t, const std::string& path) {
  engine::GameObject* go = t.Child(path);
  auto* strip = go->AddComponent<UIEntry_AreaChat>();
  for (size_t i = 0; i < kCells; ++i)
    strip->_slotChatList[i] = t.Widget<UISlot_ChatLog>(path + "/_slotChatList/" + std::to_string(i));
  return strip;
}

void UIEntry_AreaChat::Setup(const engine::AnyArgs&) {
  // Drops the subscriptions of an earlier Setup, so that one update does not refill the strip
  // twice.
  InitObservable();
  engine::Ref<UIEntry_AreaChat> self(this);
  _disposeChatUpdate = EventManager::OnEventAsObservable<cChatUpdateLogEvent>(eEventType::CHAT_LOG_UPDATE)
                           .Subscribe([self](const std::shared_ptr<cChatUpdateLogEvent>& e) {
                             DataManager* dm = DataManager::inst();
                             // Updates during a pause are dropped, not queued; the refill when the
                             // pause ends catches up on them.
                             if (!self || !e || !dm || dm->IsPauseingToast().Value()) return;
                             // The ALL tab mixes channels, so it follows an update of any of them.
                             if (dm->PrintChatType() == eChatType::ALL || e->_chatType == dm->PrintChatType())
                               self->SetupChat();
                           });
  if (DataManager* dm = DataManager::inst())
    _disposePauseingChat = dm->IsPauseingToast().Subscribe([self](const bool& paused) {
      if (self && !paused) self->SetupChat();
    });
  SetupChat();
}

void UIEntry_AreaChat::SetupChat() {
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  auto& log = dm->ChatTypeLog();
  // The log's lines in place: the strip copies only the few it shows.
  chat::LineRefs lines;
  if (dm->PrintChatType() == eChatType::ALL) {
    lines = chat::AreaAllLineRefs(&log[eChatType::ALL], dm->ChatTypeFlag());
  } else {
    const auto it = log.find(dm->PrintChatType());
    // A channel with no log yet leaves the cells as they were.
    if (it == log.end()) return;
    lines.reserve(it->second.size());
    for (const auto& line : it->second) lines.push_back(&line);
  }
  const chat::LineRefs shown = chat::NewestLines(lines, kCells);
  // Lines run oldest first: with two lines, cells 0 and 1 are filled, the newer in 1, and cell 2
  // is told to hide.
  for (size_t i = 0; i < kCells; ++i) {
    UISlot_ChatLog* cell = _slotChatList[i].Get();
    if (!cell) continue;
    if (i < shown.size())
      cell->Setup(engine::AnyList{engine::Any(*shown[i]), engine::Any(eChatUIType::AREA)});
    else
      cell->HideAreaOption();
  }
}

void UIEntry_AreaChat::InitObservable() {
  _disposeChatUpdate.Dispose();
  _disposePauseingChat.Dispose();
}

void UIEntry_AreaChat::OnDestroy() {
  InitObservable();
  Arvelin::UIEntry::OnDestroy();
}

}  // namespace VORN
