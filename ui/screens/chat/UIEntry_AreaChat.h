#pragma once
// The chat strip of the field screen: a fixed row of line cells showing the
// newest lines of the chat window's display tab.
#include <array>

#include "engine/Ref.h"
#include "framework/UIControl.h"
#include "rx/Disposable.h"
#include "ui/screens/chat/UISlot_ChatLog.h"

namespace engine {
class TemplateContext;
}

namespace VORN {

class UIEntry_AreaChat : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_AreaChat, Arvelin::UIEntry)

 public:
  static constexpr size_t kCells = 3;
  // The strip at `path` of the hosting template, with its cells.
  static UIEntry_AreaChat* BuildAt(engine::TemplateContext& t, const std::string& path);

  void Setup(const engine::AnyArgs& args_) override;
  void SetupChat();
  void InitObservable();

  std::array<engine::Ref<UISlot_ChatLog>, kCells> _slotChatList;

 protected:
  void OnDestroy() override;

 private:
  rx::Disposable _disposeChatUpdate;
  rx::Disposable _disposePauseingChat;
};

}  // namespace VORN
