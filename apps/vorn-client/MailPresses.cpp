#include "apps/vorn-client/MailPresses.h"

#include "engine/GameObject.h"
#include "ui/framework/UILoopVerticalScrollRect.h"
#include "engine/ui/Text.h"
#include "ui/framework/UIManager.h"
#include "ui/hud/panel/RunMainMenuRules.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/screens/mail/MailWindows.h"

namespace vorn::client {

namespace {

template <class T>
T* OpenMailWindow() {
  return VORN::UIManager::HasOpenWindow<T>() ? VORN::UIManager::GetWindow<T>() : nullptr;
}

// A press on the letter's line in the mailbox, which opens its reading popup; true when given.
bool TapLetterLine(PressPhases& presses, uint64_t letter, double now) {
  auto* box = OpenMailWindow<VORN::UIPanel_MailMain>();
  if (!box || !box->_entry_ScrollLetters) return false;
  for (auto* line : box->_entry_ScrollLetters->gameObject()->GetComponentsInChildren<VORN::UISlot_MailLetter>())
    if (line->gameObject()->activeInHierarchy() && line->MailInfo() && line->MailInfo()->Uid == letter)
      return presses.Tapped(line->_btnMessage.Get(), now);
  return false;
}

}  // namespace

bool MailReadPresses::Step(double now) {
  using Menu = VORN::runmain::eMenuButton;
  auto* hud = VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>();
  switch (phase) {
    case 0: {  // the field standing: the drop menu's mail button
      if (!FieldSettled() || !hud) return false;
      waited = "the mailbox";
      if (OpenMailWindow<VORN::UIPanel_MailMain>()) {
        Next(now);
      } else if (!hud->IsOpenDropMenu()) {
        Tapped(hud->MenuButton(Menu::DropMenuOpen), now);
      } else {
        Tapped(hud->MenuButton(Menu::MailMain), now);
      }
      return false;
    }
    case 1:  // the letter's line, read
      waited = "the letter's line";
      if (TapLetterLine(*this, letter_, now)) Next(now);
      return false;
    case 2: {  // the reading popup with the letter from the web server
      auto* popup = OpenMailWindow<VORN::UIPopup_Mail_Message>();
      waited = "the reading popup";
      if (!popup || !popup->MailInfo()) return false;
      title = popup->_txt_Title->text();
      body = popup->_txt_Content->text();
      Next(now);
      return true;
    }
    default: return true;
  }
}

bool MailClaimPresses::Step(double now) {
  auto* reward = OpenMailWindow<VORN::UIPopup_Mail_Reward>();
  switch (phase) {
    case 0: {  // the reading popup's get
      auto* popup = OpenMailWindow<VORN::UIPopup_Mail_Message>();
      waited = "the reading popup's get button";
      if (reward) {
        Next(now);
        return false;
      }
      if (popup && popup->MailInfo()) {
        if (Tapped(popup->_btn_Enter.Get(), now)) {
          awaiting = true;
          Next(now);
        }
      } else if (lostReplies > 0) {
        // The get closed the popup; the letter, unclaimed, is opened again from its line.
        waited = "the letter's line again, its claim's answer lost";
        TapLetterLine(*this, letter_, now);
      }
      return false;
    }
    case 1:  // the reward popup with the letter's items
      waited = "the mail reward popup";
      if (replyLost) {
        // The claim's answer went with the connection: the letter still waits in the mailbox.
        replyLost = false;
        phase = 0;
        phaseAt = now;
        return false;
      }
      if (!reward || !reward->_scrollRect || reward->_scrollRect->ItemSetupArgList().empty()) return false;
      awaiting = false;
      rewardRows = reward->_scrollRect->ItemSetupArgList().size();
      Next(now);
      return false;
    case 2:  // a touch on it closes it
      waited = "the mail reward popup closed";
      if (!reward) {
        Next(now);
        return true;
      }
      Tapped(reward->_btnScreenEnter.Get(), now);
      return false;
    default: return true;
  }
}

}  // namespace vorn::client
