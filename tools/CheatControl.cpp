/*
 * Copies the item of the open tooltip to the clipboard as a chat command, in a handler that
 * BindCheatControl subscribes to an input action.
 */
#include "tools/CheatControl.h"

#include <optional>
#include <string>

#include "engine/input/InputActions.h"
#include "engine/ui/Screen.h"
#include "framework/MyDebug.h"
#include "presentation/input/InputAction_VORN.h"
#include "presentation/input/InputManager.h"
#include "presentation/input/InputServices.h"
#include "runtime/Format.h"

namespace VORN::Tool {

void CheatControl(const engine::input::CallbackContext&) {
  IInputWindows& windows = InputServices::Windows();
  if (!windows.IsLoaded("UIPopup_ItemTooltip_New")) return;
  // A loaded tooltip may still have no item to give; the clipboard then keeps what it held.
  const std::optional<int64_t> item = windows.ItemTooltipItemIndex();
  if (!item) return;
  // Item 1001, for example, gives "+item 1001 1".
  const std::string text = runtime::Format("+item {0} 1", {*item});
  engine::Clipboard::SetText(text);
  MyDebug::Log("복사완료 :: " + text);
}

void BindCheatControl(InputManager& manager_) {
  if (InputAction_VORN* actions = manager_.inputAction())
    actions->CheatControls().CheatGetStringKey()->performed.Add(&CheatControl);
}

}  // namespace VORN::Tool
