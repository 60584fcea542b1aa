/*
 * Requests are appended to public lists or counted, so a test can read back what was asked and in
 * which order. Dialogs stay in their list after closing; a private list of flags marks the closed
 * ones, and closing runs the handler the dialog was opened with. Look-ups read maps the test
 * fills, and an absent key gives nullopt.
 */
#pragma once
// Records what the popups show and answers their questions from fields.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "shell/MessagesShown.h"
#include "shell/PopupServices.h"

namespace shelltest {

class FakePopups : public VORN::PopupServices {
 public:
  struct Panel {
    std::string text;
    std::optional<bool> isAutoClose;
  };
  std::vector<Panel> panels;
  int panelCloses = 0;
  std::vector<std::pair<VORN::eDialogWindow, VORN::DialogSetup>> dialogs;
  std::vector<VORN::eDialogWindow> dialogCloses;
  std::vector<VORN::CostPopupSetup> costs;
  std::vector<std::string> windows;
  int appUpdates = 0;
  bool cashShopOpen = true;
  std::map<std::string, int32_t, std::less<>> intValues;
  std::map<std::string, std::string, std::less<>> textValues;
  std::map<int64_t, std::string> itemNames;

  // Counted as the window layer's popups count what they show.
  void OpenMessagePanel(const std::string& text, std::optional<bool> isAutoClose) override {
    VORN::CountMessageShown();
    panels.push_back({text, isAutoClose});
  }
  void CloseMessagePanel() override { ++panelCloses; }
  void OpenDialog(VORN::eDialogWindow w, VORN::DialogSetup s) override {
    dialogs.emplace_back(w, std::move(s));
    // Pushed together with the dialog, so closed_[i] belongs to dialogs[i]; erasing from dialogs
    // alone would break that pairing.
    closed_.push_back(false);
  }
  void OpenCostPopup(VORN::CostPopupSetup s) override { costs.push_back(std::move(s)); }
  void CloseDialog(VORN::eDialogWindow w) override {
    dialogCloses.push_back(w);
    // Hiding a shown dialog runs its close handler, as the window does.
    for (size_t i = dialogs.size(); i-- > 0;)
      if (dialogs[i].first == w && !closed_[i]) {
        // Set before the handler runs, so a handler that closes the same window again cannot
        // re-enter itself; it reaches the next older open dialog, if there is one.
        closed_[i] = true;
        // A copy, because the handler may open another dialog, and the growing vector could then
        // destroy the function while it runs.
        auto onClosed = dialogs[i].second.onClosed;
        if (onClosed) onClosed();
        break;
      }
  }
  void OpenWindow(std::string_view className) override { windows.emplace_back(className); }
  bool CheckCashShopOpen() override { return cashShopOpen; }
  void AppUpdate() override { ++appUpdates; }
  std::optional<int32_t> SystemValueInt(std::string_view key) override {
    auto it = intValues.find(key);
    return it == intValues.end() ? std::nullopt : std::optional<int32_t>(it->second);
  }
  std::optional<std::string> SystemValueText(std::string_view key) override {
    auto it = textValues.find(key);
    return it == textValues.end() ? std::nullopt : std::optional<std::string>(it->second);
  }
  std::optional<std::string> ItemName(int64_t itemIndex) override {
    auto it = itemNames.find(itemIndex);
    return it == itemNames.end() ? std::nullopt : std::optional<std::string>(it->second);
  }

  // Needs at least one dialog opened, and a closed one still counts. Opening another may
  // invalidate the reference.
  VORN::DialogSetup& Last() { return dialogs.back().second; }
  // The close button or the back key: the dialog is hidden without an answer.
  void CloseByButton() { CloseDialog(dialogs.back().first); }

 private:
  std::vector<bool> closed_;
};

}  // namespace shelltest
