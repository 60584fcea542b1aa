#pragma once
// The popups of the sign-in chain: the provider choice, and the ID
// account's login and registration. Their widgets come from the window
// template; where none is bound (no template loaded), each popup makes its
// own plain set so that it works headless.
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "framework/UIWindow.h"
#include "startup/AuthTypes.h"

namespace VORN::Experimental {

class UIPopup_AuthProviderSelect final : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_AuthProviderSelect, Arvelin::UIPopup)

 public:
  static constexpr const char* STRKEY_ACCOUNT_POPUP_TITLE = "UI_POPUP_NOTIFICATION_TOP";
  static constexpr const char* STRKEY_POPUP_BTN_CANCLE = "UI_CANCEL_BUTTON";
  static constexpr const char* STRKEY_POPUP_BTN_OK = "UI_OK_BUTTON";

  // Arguments: the result handler, the log-out action, then providers.
  void Open(engine::AnyArgs args_) override;
  void Show() override;
  void Close(engine::AnyArgs args_) override;
  void HideAllAuthButtons();
  void ShowAuthButton(const Types::IAuthProvider& provider);
  void UpdateAccountButtonText();
  void Authenticate(Types::IAuthProvider& provider);
  void Logout(Types::IAuthProvider& provider) { provider.Logout(); }
  void OnClickBtnGoogle() { OnProviderButton(eNetSNSAccessType::GOOGLE); }
  void OnClickBtnApple() { OnProviderButton(eNetSNSAccessType::APPLE); }
  void OnClickBtnFacebook() { OnProviderButton(eNetSNSAccessType::FACEBOOK); }
  void OnClickBtnVistora() { OnProviderButton(eNetSNSAccessType::VISTORA); }
  void OnClickBtnLine() { OnProviderButton(eNetSNSAccessType::LINE); }
  void OnClickBtnX() { OnProviderButton(eNetSNSAccessType::X); }
  void OnClickBtnGuest() { OnProviderButton(eNetSNSAccessType::GUEST); }
  void OnClickBtnLogout();
  void OnClickBtnClose();

  engine::Ref<engine::Text> _txtTitle;
  engine::Ref<engine::Button> _btnGoogle, _btnApple, _btnFacebook, _btnVistora, _btnLine, _btnX, _btnGuest;
  engine::Ref<engine::Text> _txtGoogle, _txtApple, _txtFacebook, _txtVistora, _txtLine, _txtX, _txtGuest;
  engine::Ref<engine::Button> _btnChangeAccount, _btnLogOut, _btnClose;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnProviderButton(eNetSNSAccessType kind);
  // A caller waits for one answer per opening: a choice closed (back key,
  // log-out, a new opening) without one reports a cancel.
  void ReportCancelIfUnanswered();

  Types::OnAuthComplete _onAuthComplete;
  Types::OnLogoutComplete _onLogoutComplete;
  std::shared_ptr<bool> _answered;
  std::vector<std::shared_ptr<Types::IAuthProvider>> _interface;
};

// ID account rules: an ID of 5 to 10 and a password of 8 to 15 text units.
struct VistoraRules {
  static constexpr int kIdLimit = 10;
  static constexpr int kPasswordLimit = 15;
  static constexpr int kIdMin = 5;
  static constexpr int kPasswordMin = 8;
  // The refusal's message key, or "" when both pass.
  static std::string Check(const engine::InputField& id, const engine::InputField& password);
};

class UIPopup_VistoraLogin final : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_VistoraLogin, Arvelin::UIPopup)

 public:
  // Arguments: the result handler, the log-out action (unused), and an id
  // to fill in (the stored id of an ID account whose password is not kept).
  void Open(engine::AnyArgs args_) override;
  void OnClickBtnLogin();
  void OnClickBtnRegistry();
  void OnClickBtnClose();

  engine::Ref<engine::InputField> _inputId, _inputPassword;
  engine::Ref<engine::Button> _btnRegistry, _btnLogIn, _btnClose;

 protected:
  void Awake() override;

 private:
  Types::OnAuthComplete _onAuthComplete;
};

class UIPopup_VistoraRegistry final : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_VistoraRegistry, Arvelin::UIPopup)

 public:
  void Open(engine::AnyArgs args_) override;
  void OnClickBtnRegistry();
  void OnClickBtnClose();
  void OnValueChangedInputConfirmPassword(const std::string& text);

  engine::Ref<engine::InputField> _inputId, _inputPassword, _inputConfirmPassword;
  engine::Ref<engine::Button> _btnRegistry, _btnClose;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  Types::OnAuthComplete _onAuthComplete;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

// The sign-in chain's windows (SignInWindows): the three popups opened and
// closed by class through the window manager from their templates, and the
// web view through WebViewManager.
void InstallSignInWindows();

}  // namespace VORN::Experimental
