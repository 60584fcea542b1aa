/*
 * Sends one line to the guild chat through the controls a player would use, then waits to see it
 * in the chat's list. Step is called repeatedly, and each look fetches the chat window again and
 * carries on from the current phase. If the window is missing in the middle phases, Step just
 * waits; in the last phase its absence is the goal.
 */
#include "apps/vorn-client/ChatPresses.h"

#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "ui/framework/UILoopVerticalScrollRect.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UITestDriver.h"
#include "framework/UIButton.h"
#include "framework/UIToggle.h"
#include "state/DataManager.h"
#include "ui/framework/UIManager.h"
#include "ui/hud/community/UIEntry_Community.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/screens/chat/UIEntry_ChatScroll.h"
#include "ui/screens/chat/UIPopup_ChatMain.h"
#include "ui/screens/chat/UISlot_ChatLog.h"

namespace vorn::client {

namespace {

// GetWindow may return a window that is not on screen, so it counts only when it is also shown and
// live.
VORN::UIPopup_ChatMain* ShownChat() {
  auto* chat = VORN::UIManager::GetWindow<VORN::UIPopup_ChatMain>();
  return chat && chat->IsShow() && Live(chat) ? chat : nullptr;
}

}  // namespace

bool GuildChatPresses::Step(double now) {
  VORN::DataManager* dm = VORN::DataManager::inst();
  VORN::UIPopup_ChatMain* chat = ShownChat();
  switch (phase) {
    case 0: {  // the field standing: the chat button
      waited = "the chat window from the field's chat button";
      if (chat) {
        Next(now);
        return false;
      }
      auto* hud = VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>();
      if (!FieldSettled() || !hud || !hud->_communityUI) return false;
      Tapped(hud->_communityUI->_btnChat.Get(), now);
      return false;
    }
    case 1:  // the input channel's choice
      waited = "the chat's input channels";
      if (!chat) return false;
      if (Live(chat->_rtfInputTglGroup.Get())) {
        Next(now);
        return false;
      }
      Tapped(chat->_tglInputChatTypeGroup.Get(), now);
      return false;
    case 2:  // the guild channel
      waited = "the guild input channel";
      if (!chat || !dm) return false;
      // The data manager's channel decides, not the look of the toggle. If guild is already
      // chosen, the phase passes without a tap.
      if (dm->InputChatType() == VORN::eNetChatType::GUILD) {
        Next(now);
        return false;
      }
      Tapped(chat->_tglInputGuild.Get(), now);
      return false;
    case 3:  // the line typed and entered
      waited = "the line entered";
      if (!chat || !chat->_inputMessageField || !Live(chat->_btnEnter.Get())) return false;
      // The field takes the keys once a tap has focused it, as a finger does.
      if (!chat->_inputMessageField->isFocused()) {
        Tapped(chat->_inputMessageField.Get(), now);
        return false;
      }
      if (TooSoon(now, chat->_btnEnter.Get())) return false;
      // Typed once: a tap on enter that misses is made again, the line kept.
      if (chat->_inputMessageField->text() != line_) engine::UITestDriver::Type(chat->_inputMessageField.Get(), line_);
      if (Tapped(chat->_btnEnter.Get(), now)) Next(now);
      return false;
    case 4: {  // the hub's relay in the chat's list
      waited = "the line echoed in the chat";
      if (!chat || !chat->_entryChat || !chat->_entryChat->_loopScroll) return false;
      // Counted afresh on each look over the rows in view. A row must be live, of the guild type
      // and hold exactly the same text. With two such rows echoes becomes 2, and sender is taken
      // from the later one.
      int shown = 0;
      for (const auto& slot : chat->_entryChat->_loopScroll->ViewItemList())
        if (auto* row = dynamic_cast<VORN::UISlot_ChatLog*>(slot.Get());
            row && Live(row) && row->chatData()._chatType == VORN::eChatType::GUILD && row->chatData()._message &&
            *row->chatData()._message == line_) {
          ++shown;
          sender = row->chatData()._name;
        }
      // With no match echoes stays as it was and the phase looks again.
      if (shown == 0) return false;
      echoes = shown;
      Next(now);
      return false;
    }
    case 5:  // closed by its own button
      waited = "the chat closed by its close button";
      // The close button is tapped until the window is gone, and the look that finds it gone
      // finishes the sequence.
      if (!chat) {
        Next(now);
        return true;
      }
      Tapped(chat->_btnClose.Get(), now);
      return false;
    default: return true;
  }
}

}  // namespace vorn::client
