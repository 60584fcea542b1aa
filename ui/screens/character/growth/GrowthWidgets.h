#pragma once
// Template helpers the growth windows share.
#include <string_view>
#include <utility>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/math/Vector2.h"
#include "engine/ui/RectTransform.h"
#include "shell/PopupServices.h"
#include "shell/Utils.h"
#include "tables/TableManager.h"

namespace VORN::growth_ui {

// Sizes and places a widget apart from the others, so that it takes its own
// taps.
inline void Place(engine::Component* c, engine::Vector2 at, engine::Vector2 size) {
  if (auto* rt = c ? engine::EnsureRectTransform(c->gameObject()) : nullptr) {
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(at);
  }
}

// The one-button notice of the growth windows: "UI_POPUP_NOTIFICATION_TOP"
// over the key's text, closed by "UI_BTN_STRING_OK".
inline void OpenNotice(std::string_view key) {
  DialogSetup d;
  d.title = TableManager::GetLocalizeString("UI_POPUP_NOTIFICATION_TOP");
  d.contents = TableManager::GetLocalizeString(key);
  d.buttonType = eDialogButtonType::MiddleButton;
  d.buttonTexts = {TableManager::GetLocalizeString("UI_BTN_STRING_OK")};
  d.onClickAction = [](eDialogButtonType) { Utils::Popups().CloseDialog(eDialogWindow::Common); };
  Utils::Popups().OpenDialog(eDialogWindow::Common, std::move(d));
}

}  // namespace VORN::growth_ui
