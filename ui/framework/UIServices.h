#pragma once
// The UI layer as the layers below see it: the message strip and the dialogs
// behind the shell's message functions, the windows the modes open by class
// name, and the window manager as the main object creates it.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "shell/GameServices.h"
#include "shell/PopupServices.h"

namespace VORN {

// Messages and dialogs through the window manager; every other question goes
// to `rest` (tables, store), which may be empty.
class UIPopupServices : public PopupServices {
 public:
  explicit UIPopupServices(std::shared_ptr<PopupServices> rest = nullptr) : rest_(std::move(rest)) {}

  void OpenMessagePanel(const std::string& text, std::optional<bool> isAutoClose) override;
  void CloseMessagePanel() override;
  void OpenDialog(eDialogWindow window, DialogSetup setup) override;
  void OpenCostPopup(CostPopupSetup setup) override;
  void CloseDialog(eDialogWindow window) override;
  void OpenWindow(std::string_view className) override;
  bool CheckCashShopOpen() override { return rest_ && rest_->CheckCashShopOpen(); }
  void AppUpdate() override {
    if (rest_) rest_->AppUpdate();
  }
  std::optional<int32_t> SystemValueInt(std::string_view key) override {
    return rest_ ? rest_->SystemValueInt(key) : std::nullopt;
  }
  std::optional<std::string> SystemValueText(std::string_view key) override {
    return rest_ ? rest_->SystemValueText(key) : std::nullopt;
  }
  std::optional<std::string> ItemName(int64_t itemIndex) override {
    return rest_ ? rest_->ItemName(itemIndex) : std::nullopt;
  }
  const std::shared_ptr<PopupServices>& rest() const { return rest_; }

 private:
  std::shared_ptr<PopupServices> rest_;
};

// The windows the modes open, close and destroy by class name.
class UIGameWindows : public IGameWindows {
 public:
  engine::Routine OpenWindowAsync(std::string className, engine::AnyArgs args) override;
  engine::Routine PostCreateWindow(std::string className) override;
  void OpenWindow(std::string_view className) override;
  bool Exists(std::string_view className) override;
  bool IsShow(std::string_view className) override;
  void ShowWindow(std::string_view className) override;
  void CloseWindow(std::string_view className) override;
  void CloseTopWindow() override;
  void DestroyWindow(std::string_view className) override;
  void DestroyWindowWithArgs(std::string_view className, engine::AnyArgs args) override;
  void DestroyWindows() override;
  void ClearSprites() override;
  engine::Routine PreCreateUIs() override;
  engine::Routine PostCreateUIs() override;
  void Clear() override;
  engine::Routine SetupRunMain() override;
  void NoticeAreaName(int64_t mapIndex) override;
  void HideTimeLimitCount() override;
  void OpenEmergencyAfterMapMove() override;
};

class UIManager;

// The UI templates, and the window manager among the main object's managers;
// `onCreated` runs once the manager has initialised (to hand it to the
// network layer, say).
void RegisterUIManager(std::function<void(UIManager&)> onCreated = {});

}  // namespace VORN
