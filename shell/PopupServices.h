#pragma once
// What the message popups ask of the layers above: the message panel and the
// dialogs (UI), the store page (platform), the content-unlock check and the
// system values (tables). The UI layer registers one implementation at
// start-up (Utils::SetPopupServices); until then nothing is shown and every
// question gets a neutral answer.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace VORN {

// UIPopup_Common::eDialogButtonType (UIPopup_EndGame's has the same values).
enum class eDialogButtonType : int32_t { None = 0, LeftButton = 1, MiddleButton = 2, RightButton = 4 };
constexpr eDialogButtonType operator|(eDialogButtonType a, eDialogButtonType b) {
  return static_cast<eDialogButtonType>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}

// The side servers a web request goes to.
enum class eWebServerType : int32_t {
  NONE = 0, RERAZOVE = 1, PATCH = 2, LOGIN = 3, WORLD_QUEUE = 4, CHAT = 5, WEB = 6, AUCTION = 7, ARENA = 8
};
std::string_view EnumName(eWebServerType value);

// The dialog windows: UIPopup_Common, UIPopup_Common_Consent (with a check
// box) and UIPopup_EndGame.
enum class eDialogWindow { Common, Consent, EndGame };

// cDialogSetupParams, and cConsentDialogSetupParams's check-box handler.
struct DialogSetup {
  std::string title;
  std::string contents;
  // The table key the contents are made of, where one is: an error dialog
  // is told by its key, whatever language its text is in.
  std::string contentsKey;
  eDialogButtonType buttonType = eDialogButtonType::MiddleButton;
  std::vector<std::string> buttonTexts;  // one per shown button, left to right
  std::function<void(eDialogButtonType)> onClickAction;
  std::function<void()> onClosed;  // whenever the dialog is hidden
  std::function<void(bool)> onClickCheckBoxFunc;
};

// UIPopup_Common_Cost::SetupArgs: one currency and its amount; with
// isFreeText the popup shows no cost line.
struct CostPopupSetup {
  std::string title;
  std::string contents;
  int64_t currencyType = 0;
  int64_t amount = 0;
  bool isFreeText = false;
  std::function<void(bool)> onClickAction;  // true: confirmed
};

class PopupServices {
 public:
  virtual ~PopupServices() = default;
  // UISystem_MessagePanel: opened with the text, and with isAutoClose when given.
  virtual void OpenMessagePanel(const std::string& /*text*/, std::optional<bool> /*isAutoClose*/) {}
  // The same for the text of a string-table key: whoever tells messages
  // apart (a refusal from a notice) reads the key, which no language changes.
  virtual void OpenKeyedMessagePanel(std::string_view /*key*/, const std::string& text,
                                     std::optional<bool> isAutoClose) {
    OpenMessagePanel(text, isAutoClose);
  }
  // Hides the panel when it exists and is shown.
  virtual void CloseMessagePanel() {}
  virtual void OpenDialog(eDialogWindow /*window*/, DialogSetup /*setup*/) {}
  virtual void OpenCostPopup(CostPopupSetup /*setup*/) {}
  // Hides the dialog, keeping it loaded.
  virtual void CloseDialog(eDialogWindow /*window*/) {}
  // Opens a window by class with no arguments (the shop's notice, the shop).
  virtual void OpenWindow(std::string_view /*className*/) {}
  // cContentsOpenTable::CheckOpenContents(CASH_SHOP): shows its own message when closed.
  virtual bool CheckCashShopOpen() { return false; }
  // PlatformManager::AppUpdate: the store page.
  virtual void AppUpdate() {}
  // System values by key; nothing when the table lacks the row.
  virtual std::optional<int32_t> SystemValueInt(std::string_view /*key*/) { return std::nullopt; }
  virtual std::optional<std::string> SystemValueText(std::string_view /*key*/) { return std::nullopt; }
  // The game text of an item's name, nothing when the item table lacks it.
  virtual std::optional<std::string> ItemName(int64_t /*itemIndex*/) { return std::nullopt; }
};

}  // namespace VORN
