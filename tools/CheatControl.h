#pragma once
// The developer command of the tool build: Ctrl and the middle mouse button
// put the item of the shown item tooltip on the clipboard as the chat's
// "+item" command. The player client never binds it.
namespace engine::input {
struct CallbackContext;
}

namespace VORN {
class InputManager;
}

namespace VORN::Tool {

void CheatControl(const engine::input::CallbackContext& context_);
// Subscribes CheatControl to "CheatGetStringKey" of the manager's actions.
void BindCheatControl(InputManager& manager_);

}  // namespace VORN::Tool
