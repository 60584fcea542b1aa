#pragma once
// What the input manager asks of the layers above it: the window manager
// (windows by class name), the field HUD's widgets and the zone world. Each
// registers its answer at start-up (InputServices::Set). Until then no
// window is loaded or shown, every open logs and nothing is pressed.
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "engine/Any.h"

namespace VORN {

enum class eNetInstanceState : int8_t;

// UIManager and the screens' state the keys read and set.
class IInputWindows {
 public:
  virtual ~IInputWindows() = default;
  virtual bool IsLoaded(std::string_view /*windowClass*/) { return false; }
  // Loaded, with its canvas on.
  virtual bool IsShown(std::string_view /*windowClass*/) { return false; }
  // In the list of open windows.
  virtual bool HasOpenWindow(std::string_view /*windowClass*/) { return false; }
  virtual bool IsCurrentWindow(std::string_view /*windowClass*/) { return false; }
  virtual void OpenWindow(std::string_view windowClass, engine::AnyArgs args);
  // UIManager::CloseWindowToHome(false).
  virtual void CloseWindowToHome() {}
  // A developer tool's screen that walks a pawn of its own: while it shows,
  // the movement input passes as it does under the field HUD.
  virtual bool IsToolMoveScreenShown() { return false; }
  // The gates of isUseInput.
  virtual bool IsOpenedTutorialUI() { return false; }
  virtual bool IsStartCompleted() { return true; }
  virtual bool IsWaitChannelMove() { return false; }
  virtual bool IsTextInputSelected() { return false; }
  // The inventory popup's and the hero screen's selections and multi-select flags.
  virtual int32_t InventorySelectedCount() { return 0; }
  virtual void SetInventoryMultiSelect(bool /*on*/) {}
  virtual int32_t CharacterInvenSelectedCount() { return 0; }
  virtual void SetCharacterInvenMultiSelect(bool /*on*/) {}
  // The item the item tooltip popup shows.
  virtual std::optional<int64_t> ItemTooltipItemIndex() { return std::nullopt; }
};

// The field HUD (UIPanel_RunMain) and its entries.
class IInputHud {
 public:
  virtual ~IInputHud() = default;
  // Each presses its button when it is interactable; false when it was not.
  virtual bool PressAutoButton() { return false; }
  virtual bool PressChangeSelectModeButton() { return false; }
  virtual bool PressHomeButton() { return false; }
  // The radar key: the re-search button when the radar is on and the button
  // interactable, else the radar switched on.
  virtual void RadarKey() {}
  virtual void OpenPartyUI() {}
  virtual void DisplayMainMenu(bool /*show*/, bool /*showRightHud*/) {}
  virtual bool IsOpenWhisperChat() { return false; }
  virtual void InvokeInteractionPawnList() {}
  // UIPanel_RunMain::CheckMailRedDotOff, for the mail screen to call.
  virtual std::function<void()> MailRedDotOff() { return {}; }
};

// The current zone world.
class IInputZoneWorld {
 public:
  virtual ~IInputZoneWorld() = default;
  // ZoneWorld::_state; none without a zone world.
  virtual std::optional<eNetInstanceState> InstanceState() { return std::nullopt; }
};

class InputServices {
 public:
  IInputWindows* windows = nullptr;
  IInputHud* hud = nullptr;
  IInputZoneWorld* zoneWorld = nullptr;

  // A member left null keeps the neutral stand-in.
  static void Set(const InputServices& services);
  static void Reset();
  static const InputServices& Registered();
  static IInputWindows& Windows();
  static IInputHud& Hud();
  static IInputZoneWorld& ZoneWorld();
};

}  // namespace VORN
