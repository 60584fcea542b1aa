/*
 * Opens the refine screens' common dialogs and tells a waiting refine when its reply is lost.
 * OpenNotice and OpenQuestion go through Open, which fills one DialogSetup, and OpenVisShortage is
 * a question with a fixed right button.
 */
#include "ui/screens/items/refine/RefineUi.h"

#include "engine/Log.h"
#include "net/tcp/NetworkManager.h"
#include "shell/PopupServices.h"
#include "shell/Utils.h"
#include "ui/framework/UIManager.h"

namespace VORN::refine {

namespace {
void Open(std::string text, eDialogButtonType buttons, std::vector<std::string> labels,
          std::function<void(eDialogButtonType)> onClick) {
  DialogSetup d;
  d.title = Loc("UI_POPUP_NOTIFICATION_TOP");
  d.contents = std::move(text);
  d.buttonType = buttons;
  d.buttonTexts = std::move(labels);
  d.onClickAction = std::move(onClick);
  Utils::Popups().OpenDialog(eDialogWindow::Common, std::move(d));
}
}  // namespace

bool ReplyLost(std::string_view owner) {
  if (NetworkManager::inst().isConnectToGameServer() && !UIManager::HasOpenWindow(UIManager::kReconnect)) return false;
  // Logs at each call that finds the reply lost, so a polling caller should stop waiting at the
  // first true.
  engine::Log::Error(std::string(owner) + ": the connection went while a refine was out");
  return true;
}

void OpenNotice(std::string text, std::function<void()> onOk) {
  Open(std::move(text), eDialogButtonType::MiddleButton, {Loc("UI_OK_BUTTON")},
       [onOk = std::move(onOk)](eDialogButtonType) {
         // `onOk` runs while the notice is still open, and the close comes after it.
         if (onOk) onOk();
         Utils::Popups().CloseDialog(eDialogWindow::Common);
       });
}

void OpenVisShortage(std::string_view textKey) {
  OpenQuestion(Loc(textKey), "UI_POPUP_INVEN_SHOP_BUTTON", [] {
    // Whether the shop is open is asked at the click, not when the question appears.
    if (Utils::Popups().CheckCashShopOpen()) Utils::Popups().OpenWindow("UIPanel_CashShopMain");
  });
}

void OpenQuestion(std::string text, std::string_view okKey, std::function<void()> onOk) {
  Open(std::move(text), eDialogButtonType::LeftButton | eDialogButtonType::RightButton,
       {Loc("UI_CANCEL_BUTTON"), Loc(okKey)}, [onOk = std::move(onOk)](eDialogButtonType b) {
         // Closing comes first here, so a common dialog that `onOk` opens is not the one closed by
         // this call.
         Utils::Popups().CloseDialog(eDialogWindow::Common);
         if (b == eDialogButtonType::RightButton && onOk) onOk();
       });
}

}  // namespace VORN::refine
