#pragma once
// The window manager's answer to the input manager: windows by class name,
// and the screens whose selections the keys act on. The game and the
// developer tool answer alike; the tool adds the screen that walks a pawn.
#include <cstdint>
#include <optional>
#include <string_view>

#include "presentation/input/InputServices.h"

namespace VORN {

class ScreenInputWindows : public IInputWindows {
 public:
  bool IsLoaded(std::string_view windowClass) override;
  bool IsShown(std::string_view windowClass) override;
  bool HasOpenWindow(std::string_view windowClass) override;
  bool IsCurrentWindow(std::string_view windowClass) override;
  void OpenWindow(std::string_view windowClass, engine::AnyArgs args) override;
  void CloseWindowToHome() override;
  // The game has no such screen: its movement passes under the field HUD only.
  bool IsToolMoveScreenShown() override { return false; }
  bool IsOpenedTutorialUI() override;
  bool IsStartCompleted() override;
  bool IsWaitChannelMove() override;
  bool IsTextInputSelected() override;
  int32_t InventorySelectedCount() override;
  void SetInventoryMultiSelect(bool on) override;
  int32_t CharacterInvenSelectedCount() override;
  void SetCharacterInvenMultiSelect(bool on) override;
  std::optional<int64_t> ItemTooltipItemIndex() override;
};

}  // namespace VORN
