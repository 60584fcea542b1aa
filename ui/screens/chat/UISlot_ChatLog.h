#pragma once
// One chat line, in the chat window's list (MAIN) or the field strip (AREA):
// formatted by channel, with a join button under a party advertisement, and
// a click on another player's line that opens the user card.
#include <cstdint>

#include "engine/Ref.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "ui/screens/chat/ChatRules.h"

namespace engine {
template <class T>
class WidgetFields;
}

namespace VORN {

class UISlot_ChatLog : public Arvelin::UISlot, public engine::IPointerClickHandler {
  VORN_ENGINE_TYPE(UISlot_ChatLog, Arvelin::UISlot)

 public:
  static void DeclareFields(engine::WidgetFields<UISlot_ChatLog>& f);

  // [0] sChatPrintInfo, [1] eChatUIType, optionally [2] the row number and
  // [3] a callback taking it.
  void Setup(const engine::AnyArgs& args_) override;
  void OnPointerClick(engine::PointerEventData& eventData) override;
  void HideAreaOption();

  std::string _msgText() const { return _txt_chat ? _txt_chat->text() : std::string(); }
  void Set_msgText(std::string_view value);
  const sChatPrintInfo& chatData() const { return _chatData; }
  uint64_t partyJoinId() const { return _partyJoinId; }

  engine::Ref<engine::Text> _txt_chat;
  engine::Ref<engine::RectTransform> sizeFitter;
  engine::Ref<engine::Image> _imgChatTypeBG;
  engine::Ref<engine::Text> _txtChatType;
  engine::Ref<Arvelin::UIButton> _btnPartyJoin;
  engine::Ref<engine::RectTransform> _partyJoinRect;

 protected:
  void Awake() override;

 private:
  sChatPrintInfo _chatData;
  uint64_t _partyJoinId = 0;
};

}  // namespace VORN
