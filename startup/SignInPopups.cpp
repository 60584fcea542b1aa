/*
 * Runs the three sign-in windows: the choice of provider, the ID login and the ID registration.
 * InstallSignInWindows puts functions into the shared SignInWindows table, and the windows open
 * and close one another through that table. Arguments travel as a list read by position, so the
 * openers and each Open must agree on the order. Results go back as an sAuthResult to the handler
 * given at opening; a default one stands for a cancelled choice. The provider choice also tracks
 * whether its handler has been answered, so that closing or reopening it does not leave the caller
 * waiting.
 */
#include "startup/SignInPopups.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/OpenShape.h"
#include "engine/platform/PlatformServices.h"
#include "shell/BuildSettingDocument.h"
#include "shell/StartGameMode.h"
#include "shell/GameMode.h"
#include "shell/Utils.h"
#include "startup/AccountManager.h"
#include "startup/NoticeDocuments.h"
#include "startup/SignInServer.h"
#include "startup/SignInWindows.h"
#include "startup/UIPanel_DebugMode.h"
#include "startup/WebViewManager.h"
#include "tables/TableManager.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPartsGrid.h"
#include "ui/framework/UITemplates.h"

namespace VORN::Experimental {
namespace {

using Types::sAuthResult;
namespace C2LS = NetPacket::C2LS;

// A widget with its rectangle and the parts it needs (a selectable's target
// image, a field's label), as a template builds it, so a finger reaches it.
template <class T>
engine::Ref<T> Make(engine::Component& owner, const char* name) {
  engine::TemplateContext parts(owner.gameObject()->name(), *owner.gameObject());
  return parts.Widget<T>(name);
}

// Null-tolerant, as are the helpers below: a template may leave a part out, and the window then
// works without it.
template <class W>
void Activate(const engine::Ref<W>& w, bool active) {
  if (W* p = w.Get()) p->gameObject()->SetActive(active);
}

void Bind(const engine::Ref<engine::Button>& button, std::function<void()> action) {
  if (engine::Button* b = button.Get()) b->onClick().AddListener(std::move(action));
}

void SetLabel(const engine::Ref<engine::Text>& label, const std::string& key) {
  if (engine::Text* t = label.Get()) t->SetText(TableManager::GetClientLocalizeString(key));
}

engine::InputField* Field(const engine::Ref<engine::InputField>& f) { return f.Get(); }

std::string TextOf(const engine::Ref<engine::InputField>& f) { return f ? f->text() : std::string(); }

void Clear(const engine::Ref<engine::InputField>& f) {
  if (auto* p = Field(f)) p->SetText("");
}

// Does nothing until InstallSignInWindows has filled the table.
void CloseWindow(eSignInWindow window) {
  if (auto& close = SignInWindows::inst().close) close(window);
}

}  // namespace

// ---- Provider choice.

void UIPopup_AuthProviderSelect::Awake() {
  UIPopup::Awake();
  // No template: a plain set of widgets of our own.
  if (!_btnClose) {
    _txtTitle = Make<engine::Text>(*this, "_txtTitle");
    // The rows hold pointers to the members, so the loop fills the members themselves. The name
    // gives both widget names: "Line" makes "_btnLine" and "_txtLine".
    struct Row {
      engine::Ref<engine::Button>* button;
      engine::Ref<engine::Text>* label;
      const char* name;
    } rows[] = {{&_btnGoogle, &_txtGoogle, "Google"}, {&_btnApple, &_txtApple, "Apple"},
                {&_btnFacebook, &_txtFacebook, "Facebook"}, {&_btnVistora, &_txtVistora, "Vistora"},
                {&_btnLine, &_txtLine, "Line"}, {&_btnX, &_txtX, "X"}, {&_btnGuest, &_txtGuest, "Guest"}};
    for (auto& row : rows) {
      *row.button = Make<engine::Button>(*this, (std::string("_btn") + row.name).c_str());
      *row.label = Make<engine::Text>(*this, (std::string("_txt") + row.name).c_str());
    }
    _btnChangeAccount = Make<engine::Button>(*this, "_btnChangeAccount");
    _btnLogOut = Make<engine::Button>(*this, "_btnLogOut");
    _btnClose = Make<engine::Button>(*this, "_btnClose");
    LayOutPartsOnGrid(transform());
  }
  Bind(_btnGoogle, [this] { OnClickBtnGoogle(); });
  Bind(_btnApple, [this] { OnClickBtnApple(); });
  Bind(_btnFacebook, [this] { OnClickBtnFacebook(); });
  Bind(_btnVistora, [this] { OnClickBtnVistora(); });
  Bind(_btnLine, [this] { OnClickBtnLine(); });
  Bind(_btnX, [this] { OnClickBtnX(); });
  Bind(_btnGuest, [this] { OnClickBtnGuest(); });
  Bind(_btnLogOut, [this] { OnClickBtnLogout(); });
  Bind(_btnClose, [this] { OnClickBtnClose(); });
}

// Only the window's own references go. A provider that still holds the wrapped handler from Open
// keeps its flag and the caller's handler alive, as the wrapper captures both and not the window.
void UIPopup_AuthProviderSelect::OnDestroy() {
  _onAuthComplete = nullptr;
  _answered = nullptr;
  _onLogoutComplete = nullptr;
  UIPopup::OnDestroy();
}

// By position: 0 is the auth handler, 1 the logout handler, and providers follow from 2. A list of
// four so offers two providers.
VORN_OPEN_SHAPE(UIPopup_AuthProviderSelect,
                engine::args::Opt<VORN::Types::OnAuthComplete>, engine::args::Opt<VORN::Types::OnLogoutComplete>, engine::args::Rest<std::shared_ptr<VORN::Types::IAuthProvider>>)
void UIPopup_AuthProviderSelect::Open(engine::AnyArgs args_) {
  UIPopup::Open(args_);
  // Must come before the resets: if the window is opened again while the last choice is open, the
  // earlier caller gets its cancel through the handler that is cleared next.
  ReportCancelIfUnanswered();
  _onAuthComplete = nullptr;
  _onLogoutComplete = nullptr;
  _answered = nullptr;
  _interface.clear();
  HideAllAuthButtons();
  // Opened without arguments, the window has no handler and no provider, and the provider buttons
  // stay hidden.
  if (!args_) return;
  auto& args = *args_;
  if (args.size() > 0) {
    if (auto handler = args[0].GetOr<Types::OnAuthComplete>(nullptr)) {
      // Providers answer through this too, possibly after the choice is gone.
      auto answered = std::make_shared<bool>(false);
      // Each Open has its own flag. A late answer from a provider of an earlier opening marks that
      // earlier flag and cannot make the present choice look answered.
      _answered = answered;
      // The flag is set before the handler runs, so a handler that closes or reopens this window
      // does not set off a second, cancelled result.
      _onAuthComplete = [answered, handler](const sAuthResult& r) {
        *answered = true;
        handler(r);
      };
    }
  }
  if (args.size() > 1) _onLogoutComplete = args[1].GetOr<Types::OnLogoutComplete>(nullptr);
  for (size_t i = 2; i < args.size(); ++i) {
    auto provider = args[i].GetOr<std::shared_ptr<Types::IAuthProvider>>(nullptr);
    if (!provider) continue;
    _interface.push_back(provider);
    ShowAuthButton(*provider);
  }
}

void UIPopup_AuthProviderSelect::HideAllAuthButtons() {
  for (auto* b : {&_btnGoogle, &_btnApple, &_btnFacebook, &_btnVistora, &_btnLine, &_btnX, &_btnGuest})
    Activate(*b, false);
  for (auto* t : {&_txtGoogle, &_txtApple, &_txtFacebook, &_txtVistora, &_txtLine, &_txtX, &_txtGuest})
    Activate(*t, false);
}

// A provider type without a button here stays in _interface but cannot be picked by the player.
void UIPopup_AuthProviderSelect::ShowAuthButton(const Types::IAuthProvider& provider) {
  const auto show = [](engine::Ref<engine::Button>& b, engine::Ref<engine::Text>& t) {
    Activate(b, true);
    Activate(t, true);
  };
  switch (provider.GetAuthProviderType()) {
    case eNetSNSAccessType::GUEST: show(_btnGuest, _txtGuest); break;
    case eNetSNSAccessType::GOOGLE: show(_btnGoogle, _txtGoogle); break;
    case eNetSNSAccessType::LINE: show(_btnLine, _txtLine); break;
    case eNetSNSAccessType::FACEBOOK: show(_btnFacebook, _txtFacebook); break;
    case eNetSNSAccessType::APPLE: show(_btnApple, _txtApple); break;
    case eNetSNSAccessType::X: show(_btnX, _txtX); break;
    case eNetSNSAccessType::VISTORA: show(_btnVistora, _txtVistora); break;
    default: break;
  }
}

void UIPopup_AuthProviderSelect::Show() {
  UIPopup::Show();
  auto* account = AccountManager::inst();
  // With a login that can be reused, the guest button is hidden and logout is offered while the
  // start mode's object is active. Without one, or in test login, logout is hidden and the guest
  // button needs both an offered guest provider and the build setting.
  const bool reusable = account && account->HasLoginInfo();
  if (!reusable || UIPanel_DebugMode::UseTestLogin) {
    // Only when the guest was offered at all.
    bool guestOffered = false;
    for (const auto& p : _interface) guestOffered = guestOffered || p->GetAuthProviderType() == eNetSNSAccessType::GUEST;
    Activate(_btnGuest, guestOffered && BuildSettingDocument::isShowGuestLogin());
    Activate(_btnChangeAccount, false);
    Activate(_btnLogOut, false);
  } else {
    Activate(_btnGuest, false);
    Activate(_btnChangeAccount, false);
    auto* start = GameMode::startMode();
    Activate(_btnLogOut, start && start->gameObject() && start->gameObject()->activeSelf());
  }
  UpdateAccountButtonText();
}

// Writes the plain login texts first, then replaces the one of the account in use. With a LINE
// account that label reads as linked and Google, Apple and X keep their login text; in test login
// no label is shown as linked.
void UIPopup_AuthProviderSelect::UpdateAccountButtonText() {
  SetLabel(_txtGoogle, "UI_ACCOUNT_GOOGLE_LOGIN");
  SetLabel(_txtApple, "UI_ACCOUNT_APPLE_LOGIN");
  SetLabel(_txtLine, "UI_ACCOUNT_LINE_LOGIN");
  SetLabel(_txtX, "UI_ACCOUNT_X_LOGIN");
  if (UIPanel_DebugMode::UseTestLogin) return;
  switch (AccountManager::UserType()) {
    case eNetSNSAccessType::GOOGLE: SetLabel(_txtGoogle, "UI_ACCOUNT_GOOGLE_LINKED"); break;
    case eNetSNSAccessType::LINE: SetLabel(_txtLine, "UI_ACCOUNT_LINE_LINKED"); break;
    case eNetSNSAccessType::APPLE: SetLabel(_txtApple, "UI_ACCOUNT_APPLE_LINKED"); break;
    case eNetSNSAccessType::X: SetLabel(_txtX, "UI_ACCOUNT_X_LINKED"); break;
    default: break;
  }
}

// If two providers of one kind were offered, the first in the order of opening is used. A kind
// that was not offered does nothing.
void UIPopup_AuthProviderSelect::OnProviderButton(eNetSNSAccessType kind) {
  for (const auto& p : _interface) {
    if (p->GetAuthProviderType() != kind) continue;
    Authenticate(*p);
    return;
  }
}

void UIPopup_AuthProviderSelect::Authenticate(Types::IAuthProvider& provider) {
  // A login routine still running is stopped first, and the provider's old login data cleared,
  // before the new attempt starts. The handler passed on is the wrapped one, so the provider's
  // answer also marks this choice as answered.
  if (auto* account = AccountManager::inst()) account->StopLoginRoutine();
  provider.ClearLoginData();
  provider.Authenticate(_onAuthComplete, _onLogoutComplete);
}

void UIPopup_AuthProviderSelect::OnClickBtnLogout() {
  if (AccountManager::UserType() == eNetSNSAccessType::NONE) {
    Utils::OpenMsg("ERRMSG_LOGOUT_AREADY_NOT_YET");
    CloseWindow(eSignInWindow::ProviderSelect);
    return;
  }
  // The handler does the actual logout. Its success is read from UserType afterwards: anything but
  // NONE means the account is still signed in, so the window stays open and no success message
  // appears.
  if (_onLogoutComplete) _onLogoutComplete();
  if (AccountManager::UserType() != eNetSNSAccessType::NONE) return;
  Utils::OpenMsg("MSG_LOGOUT_SUCCESS");
  if (auto* start = GameMode::startMode()) start->StartStepSequence(StartGameMode::eStep::Login);
  CloseWindow(eSignInWindow::ProviderSelect);
}

void UIPopup_AuthProviderSelect::OnClickBtnClose() {
  // The cancel goes out before closing. The wrapper marks the choice as answered, so Close does
  // not report it again.
  if (_onAuthComplete) _onAuthComplete(sAuthResult{});
  CloseWindow(eSignInWindow::ProviderSelect);
}

void UIPopup_AuthProviderSelect::ReportCancelIfUnanswered() {
  // Silent when no handler was given or when an answer has already come.
  if (!_answered || *_answered || !_onAuthComplete) return;
  // Called through a copy, because the handler may lead back into Open or OnDestroy, which clear
  // _onAuthComplete while it is still running.
  auto report = _onAuthComplete;
  report(sAuthResult{});
}

void UIPopup_AuthProviderSelect::Close(engine::AnyArgs args_) {
  UIPopup::Close(args_);
  // Stands before the test for providers, so a caller that offered none still gets its cancel.
  ReportCancelIfUnanswered();
  if (_interface.empty()) return;
  engine::Log::Info("UIPopup_AuthProviderSelect Close");
  for (const auto& p : _interface) p->ClearLoginData();
}

// ---- ID account rules.

std::string VistoraRules::Check(const engine::InputField& id, const engine::InputField& password) {
  // Gives the text key of the refusal, or an empty string when both entries are long enough. The
  // ID is tested first, so with both too short the player sees only the ID message. Just the
  // minimum is tested here; the maximum is held by the character limits set on the fields.
  if (id.textLength() < kIdMin) return "UI_POPUP_VISTORA_ERROR_ID";
  if (password.textLength() < kPasswordMin) return "UI_POPUP_VISTORA_ERROR_PW";
  return {};
}

namespace {
engine::Ref<engine::InputField> MakeField(engine::Component& owner, const char* name, int limit, bool masked) {
  auto field = Make<engine::InputField>(owner, name);
  field->SetCharacterLimit(limit);
  if (masked) field->SetContentType(engine::InputField::ContentType::Password);
  return field;
}
}  // namespace

// ---- ID login.

void UIPopup_VistoraLogin::Awake() {
  UIPopup::Awake();
  // A missing close button means that no template filled the window, so it builds its own widgets.
  // Template fields get the same limits and masking below, so the rules do not depend on how the
  // template was set up.
  if (!_btnClose) {
    _inputId = MakeField(*this, "_inputId", VistoraRules::kIdLimit, false);
    _inputPassword = MakeField(*this, "_inputPassword", VistoraRules::kPasswordLimit, true);
    _btnRegistry = Make<engine::Button>(*this, "_btnRegistry");
    _btnLogIn = Make<engine::Button>(*this, "_btnLogIn");
    _btnClose = Make<engine::Button>(*this, "_btnClose");
    LayOutPartsOnGrid(transform());
  } else {
    if (auto* f = Field(_inputId)) f->SetCharacterLimit(VistoraRules::kIdLimit);
    if (auto* f = Field(_inputPassword)) {
      f->SetCharacterLimit(VistoraRules::kPasswordLimit);
      f->SetContentType(engine::InputField::ContentType::Password);
    }
  }
  Bind(_btnRegistry, [this] { OnClickBtnRegistry(); });
  Bind(_btnLogIn, [this] { OnClickBtnLogin(); });
  Bind(_btnClose, [this] { OnClickBtnClose(); });
}

// The opener passes the logout handler second, and Open does not read it; the slot must stay so
// that the ID remains at position 2.
VORN_OPEN_SHAPE(UIPopup_VistoraLogin, engine::args::Opt<VORN::Types::OnAuthComplete>, engine::args::Opt<engine::args::Anything>, engine::args::Opt<std::string>)
void UIPopup_VistoraLogin::Open(engine::AnyArgs args_) {
  UIPopup::Open(args_);
  _onAuthComplete = nullptr;
  if (args_ && !args_->empty()) _onAuthComplete = (*args_)[0].GetOr<Types::OnAuthComplete>(nullptr);
  // Cleared before the ID is filled in, so neither entry of an earlier opening remains when no ID
  // is passed.
  Clear(_inputId);
  Clear(_inputPassword);
  if (args_ && args_->size() > 2) {
    const std::string id = (*args_)[2].GetOr<std::string>("");
    if (auto* f = Field(_inputId)) f->SetText(id);
  }
}

// Sends nothing itself: the typed ID and password go to the handler as a successful result of type
// VISTORA, where success means only that the lengths passed. The window is not closed here.
void UIPopup_VistoraLogin::OnClickBtnLogin() {
  if (!_inputId || !_inputPassword) return;
  const std::string refusal = VistoraRules::Check(*_inputId, *_inputPassword);
  if (!refusal.empty()) {
    Utils::OpenMsg(refusal);
    return;
  }
  if (!_onAuthComplete) return;
  sAuthResult r;
  r.isSuccess = true;
  r.snsType = eNetSNSAccessType::VISTORA;
  r.snsId = TextOf(_inputId);
  r.password = TextOf(_inputPassword);
  _onAuthComplete(r);
}

void UIPopup_VistoraLogin::OnClickBtnRegistry() {
  auto& open = SignInWindows::inst().openVistoraRegistry;
  if (!open) return;
  // The login window may be gone by the time a registration ends, so the callback holds a Ref and
  // asks it again instead of capturing `this`.
  engine::Ref<UIPopup_VistoraLogin> self = this;
  open([self](const sAuthResult& r) {
    UIPopup_VistoraLogin* login = self.Get();
    if (!login || !r.isSuccess) return;
    if (auto* f = Field(login->_inputId)) f->SetText(r.snsId);
    // Only the ID is carried over; the player types the password anew.
    Clear(login->_inputPassword);
  });
}

void UIPopup_VistoraLogin::OnClickBtnClose() { CloseWindow(eSignInWindow::VistoraLogin); }

// ---- ID registration.

void UIPopup_VistoraRegistry::Awake() {
  UIPopup::Awake();
  if (!_btnClose) {
    _inputId = MakeField(*this, "_inputId", VistoraRules::kIdLimit, false);
    _inputPassword = MakeField(*this, "_inputPassword", VistoraRules::kPasswordLimit, true);
    _inputConfirmPassword = MakeField(*this, "_inputConfirmPassword", VistoraRules::kPasswordLimit, true);
    _btnRegistry = Make<engine::Button>(*this, "_btnRegistry");
    _btnClose = Make<engine::Button>(*this, "_btnClose");
    // The template binds this in its editor.
    _inputConfirmPassword->onValueChanged().AddListener(
        [this](const std::string& text) { OnValueChangedInputConfirmPassword(text); });
    LayOutPartsOnGrid(transform());
  }
  Bind(_btnRegistry, [this] { OnClickBtnRegistry(); });
  Bind(_btnClose, [this] { OnClickBtnClose(); });
}

void UIPopup_VistoraRegistry::OnDestroy() {
  *_alive = false;
  UIPopup::OnDestroy();
}

VORN_OPEN_SHAPE(UIPopup_VistoraRegistry, engine::args::Opt<Types::OnAuthComplete>)
void UIPopup_VistoraRegistry::Open(engine::AnyArgs args_) {
  UIPopup::Open(args_);
  _onAuthComplete = nullptr;
  if (args_ && !args_->empty()) _onAuthComplete = (*args_)[0].GetOr<Types::OnAuthComplete>(nullptr);
  Clear(_inputId);
  Clear(_inputPassword);
  Clear(_inputConfirmPassword);
}

// Registration can be pressed only while both passwords match: with "abcd1234" above, "abcd123"
// turns the button off and the last digit turns it on. Two empty fields match as well, and the
// length check at the click refuses those.
void UIPopup_VistoraRegistry::OnValueChangedInputConfirmPassword(const std::string& text) {
  if (engine::Button* b = _btnRegistry.Get()) b->SetInteractable(text == TextOf(_inputPassword));
}

void UIPopup_VistoraRegistry::OnClickBtnRegistry() {
  if (!_inputId || !_inputPassword) return;
  const std::string refusal = VistoraRules::Check(*_inputId, *_inputPassword);
  if (!refusal.empty()) {
    Utils::OpenMsg(refusal);
    return;
  }
  // Copied now because the reply comes later, when the fields may hold other text; the result must
  // carry what was sent.
  const std::string id = TextOf(_inputId);
  const std::string password = TextOf(_inputPassword);
  C2LS::sNetSend_Register_IDT net;
  net.UserId = id;
  net.Pwd = password;
  net.CPwd = TextOf(_inputConfirmPassword);
  net.UserPlatformType = AccountManager::USER_PLATFORM_TYPE;
  // Without an attribution service the field keeps its default and the registration is still sent.
  if (auto* attribution = engine::PlatformServices::Attribution()) net.AppsflyerId = attribution->InstallationId();
  std::weak_ptr<bool> alive = _alive;
  SignInServer::inst().SendRegister_ID(
      std::move(net),
      [this, alive, id, password](const SignInServer::PPResult& r) {
        if (alive.expired()) return;
        const auto reply = r.Get<C2LS::sNetRecv_Register_IDT>();
        if (!reply) return;
        // On a refusal the window stays open for another try. A reply without a message is shown
        // by its result code, one with a message by the text key found in it.
        if (reply->Result != eNetResultType::SUCCESS) {
          if (!reply->ErrorMsg || reply->ErrorMsg->empty()) {
            Utils::OpenErrorMsg(reply->Result);
          } else if (const std::string key = FirstErrorDocumentKey(*reply->ErrorMsg); !key.empty()) {
            Utils::OpenMsg(key);
          }
          return;
        }
        if (_onAuthComplete) {
          sAuthResult done;
          done.isSuccess = true;
          done.snsType = eNetSNSAccessType::VISTORA;
          // snsId is the ID from the reply, empty when it has none; the ID the player typed
          // travels in `email`.
          done.snsId = reply->UserId.value_or("");
          done.email = id;
          done.password = password;
          _onAuthComplete(done);
        }
        DialogSetup s;
        s.title = TableManager::GetLocalizeString("UI_POPUP_NOTIFICATION_TOP");
        s.contents = TableManager::GetLocalizeString("UI_POPUP_VISTORA_CREATE_ACOUNT_SUCCESS");
        s.buttonType = eDialogButtonType::MiddleButton;
        s.buttonTexts = {TableManager::GetLocalizeString("UI_OK_BUTTON")};
        s.onClickAction = [](eDialogButtonType) {
          Utils::Popups().CloseDialog(eDialogWindow::Common);
          CloseWindow(eSignInWindow::VistoraRegistry);
        };
        // Covers a dialog closed by other means than its button. After the button both paths may
        // run; the second close does nothing, as CloseIfShown acts only on a window that is
        // showing.
        s.onClosed = [] { CloseWindow(eSignInWindow::VistoraRegistry); };
        Utils::Popups().OpenDialog(eDialogWindow::Common, std::move(s));
        CloseWindow(eSignInWindow::ProviderSelect);
      },
      {});
}

void UIPopup_VistoraRegistry::OnClickBtnClose() {
  if (_onAuthComplete) _onAuthComplete(sAuthResult{});
  CloseWindow(eSignInWindow::VistoraRegistry);
}

// ---- Through the window manager.

namespace {

// Closing a window that was never made or is already hidden does nothing, so callers need not know
// its state.
template <class T>
void CloseIfShown() {
  T* popup = UIManager::GetWindow<T>();
  if (popup && popup->IsShow()) Arvelin::BaseUIManager::CloseWindow<T>(false);
}

}  // namespace

// Has to run before the sign-in windows are used: until then the table's functions are empty, and
// the code above that tests them, such as the registry button, quietly does nothing.
void InstallSignInWindows() {
  // Each a window class the registry knows, as every other window is.
  engine::TypeRegistry::Register<UIPopup_AuthProviderSelect>();
  engine::TypeRegistry::Register<UIPopup_VistoraLogin>();
  engine::TypeRegistry::Register<UIPopup_VistoraRegistry>();
  RegisterWindowTemplate<UIPopup_AuthProviderSelect>();
  RegisterWindowTemplate<UIPopup_VistoraLogin>();
  RegisterWindowTemplate<UIPopup_VistoraRegistry>();
  auto& w = SignInWindows::inst();
  w.openProviderSelect = [](Types::OnAuthComplete onAuth, Types::OnLogoutComplete onLogout,
                            std::vector<std::shared_ptr<Types::IAuthProvider>> providers) {
    // The two handlers are added even when empty, to keep the providers at position 2 and after.
    engine::AnyList args{engine::Any(std::move(onAuth)), engine::Any(std::move(onLogout))};
    for (auto& p : providers) args.emplace_back(std::move(p));
    UIManager::OpenWindow<UIPopup_AuthProviderSelect>(std::move(args));
  };
  w.openVistoraLogin = [](Types::OnAuthComplete onAuth, Types::OnLogoutComplete onLogout, std::string id) {
    // The ID is passed even when empty, so the list has three entries and Open simply sets an
    // empty field.
    UIManager::OpenWindow<UIPopup_VistoraLogin>(
        engine::AnyList{engine::Any(std::move(onAuth)), engine::Any(std::move(onLogout)), engine::Any(std::move(id))});
  };
  w.openVistoraRegistry = [](Types::OnAuthComplete onAuth) {
    UIManager::OpenWindow<UIPopup_VistoraRegistry>(engine::AnyList{engine::Any(std::move(onAuth))});
  };
  w.close = [](eSignInWindow window) {
    switch (window) {
      case eSignInWindow::ProviderSelect: CloseIfShown<UIPopup_AuthProviderSelect>(); break;
      case eSignInWindow::VistoraLogin: CloseIfShown<UIPopup_VistoraLogin>(); break;
      case eSignInWindow::VistoraRegistry: CloseIfShown<UIPopup_VistoraRegistry>(); break;
    }
  };
  w.makeWebView = [] { return WebViewManager::CreateSignInWebView(); };
}

}  // namespace VORN::Experimental
