// The provider choice and the ID account popups, opened and closed through
// the window manager and driven through their widgets.
#include "framework/SecurityPlayerPrefs.h"
#include "shell/AssetManager.h"
#include "startup/SignInPopups.h"
#include "startup/StartMainLogin.h"
#include "startup/UIPanel_DebugMode.h"
#include "tests/startup/SignInTestSupport.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UITemplates.h"

namespace {

using namespace signintest;
using VORN::eNetSNSAccessType;
using VORN::UIManager;
using VORN::Experimental::UIPopup_AuthProviderSelect;
using VORN::Experimental::UIPopup_VistoraLogin;
using VORN::Experimental::UIPopup_VistoraRegistry;

// A missing widget counts as hidden, so a false here can also mean that the popup has none.
// activeSelf is the object's own flag; a hidden parent does not change it.
bool Shown(const engine::Component* w) { return w && w->gameObject()->activeSelf(); }
template <class T>
bool Shown(const engine::Ref<T>& w) {
  return Shown(w.Get());
}
// A click, and the frames the window manager takes to open or close what it asks for.
void ClickOn(const engine::Ref<engine::Button>& b) {
  // A failed ASSERT leaves this helper only; the calling test goes on.
  ASSERT_TRUE(b);
  b->onClick().Invoke();
  engine::Engine::RunFrames(3, 1.0f / 60.0f);
}
void TypeInto(const engine::Ref<engine::InputField>& f, const std::string& text) {
  ASSERT_TRUE(f);
  f->SetText(text);
}

// Fixture with the window manager running, so that popups open and close over frames. The scripted
// login server and the recorded messages come from SignInTest.
class signinPopups : public SignInTest {
 protected:
  void SetUp() override {
    SignInTest::SetUp();
    VORN::RegisterUITemplates();
    VORN::Experimental::InstallSignInWindows();
    auto* assets = engine::GameObject::Create("AssetManager")->AddComponent<VORN::AssetManager>();
    // Both Initialize calls are routines that advance with the frames, so the Frames(3) below lets
    // them finish before a test opens a window.
    assets->StartRoutine(assets->Initialize());
    auto* ui = engine::GameObject::Create("UIManager")->AddComponent<UIManager>();
    ui->StartRoutine(ui->Initialize());
    Frames(3);
  }
  void OpenChoice() {
    // Logging out is counted before it is passed on, so logouts_ at 0 shows that the popup never
    // got as far as calling back.
    manager_->Login(auth_.Handler(), [this](const auto& r) { logins_.push_back(r); }, [this] {
      ++logouts_;
      manager_->Logout();
    });
    Frames(3);
  }
  UIPopup_AuthProviderSelect& Choice() {
    // Also finds a choice that has been closed, which is why tests can ask it for IsShow()
    // afterwards.
    auto* p = UIManager::GetWindow<UIPopup_AuthProviderSelect>();
    EXPECT_NE(p, nullptr);
    return *p;
  }
  AuthLog auth_;
  std::vector<VORN::Types::cLoginResult> logins_;
  int logouts_ = 0;
};

TEST_F(signinPopups, ChoiceShowsOnlyTheOfferedProviders) {
  // The fakes go in before the choice opens, and Google and Apple are expected to be offered with
  // them in place.
  engine::PlatformServices::SetGoogleSignIn(std::make_shared<engine::GoogleSignInFake>());
  engine::PlatformServices::SetCloudAuth(std::make_shared<engine::CloudAuthFake>());
  OpenChoice();
  auto& c = Choice();
  EXPECT_TRUE(Shown(c._btnGoogle) && Shown(c._btnApple) && Shown(c._btnVistora) && Shown(c._btnGuest));
  EXPECT_FALSE(Shown(c._btnFacebook) || Shown(c._btnLine) || Shown(c._btnX)) << "Facebook only with its setting";
  // No account is signed in yet, so there is nothing to log out of or change.
  EXPECT_FALSE(Shown(c._btnLogOut) || Shown(c._btnChangeAccount));
  EXPECT_EQ(c._txtGoogle->text(), "UI_ACCOUNT_GOOGLE_LOGIN");
}

TEST_F(signinPopups, WithAReusableIdentityTheGuestButtonHides) {
  Utility::SecurityPlayerPrefs::SetString("GUEST_LOGIN_ID", "GUEST-1");
  VORN::ConfigManager::SetInt_Common(VORN::eConfigCategoryType::USER, VORN::eConfigKeyType::PLATFORM_USER_TYPE, 1);
  Start();
  manager_->StartAuthenticate(nullptr, nullptr, nullptr, false);
  Frames(3);
  EXPECT_FALSE(Shown(Choice()._btnGuest));
#if VORN_DEVELOPER_BUILD
  VORN::UIPanel_DebugMode::UseTestLogin = true;
  manager_->StartAuthenticate(nullptr, nullptr, nullptr, false);
  Frames(3);
  VORN::UIPanel_DebugMode::UseTestLogin = false;
  EXPECT_TRUE(Shown(Choice()._btnGuest)) << "the test-login switch offers the guest again";
#endif
}

TEST_F(signinPopups, CloseReportsACancelAndClearsTheProviders) {
  OpenChoice();
  ClickOn(Choice()._btnClose);
  ASSERT_EQ(auth_.results.size(), 1u);
  EXPECT_FALSE(auth_.results[0].isSuccess);
  // A cancel is a failed result of kind NONE: no provider was picked.
  EXPECT_EQ(auth_.results[0].snsType, eNetSNSAccessType::NONE);
  EXPECT_FALSE(Choice().IsShow());
}

// The back key and a new opening close the choice without its close button:
// the start button must not stay blocked behind an answer that never comes.
TEST_F(signinPopups, AChoiceClosedWithoutAnAnswerFreesTheStartButtonOnce) {
  VORN::Experimental::StartMainLogin screen;
  screen.OnClickBtn_StartLogin();
  Frames(3);
  ASSERT_TRUE(Choice().IsShow());
  EXPECT_TRUE(screen._isBlockLogin);
  screen.OnClickBtn_StartLogin();
  EXPECT_TRUE(screen._isBlockLogin) << "one sign-in at a time while the choice is up";

  // Closes from the manager's side, so the popup gets no click on its close button and must report
  // the cancel while it closes.
  Arvelin::BaseUIManager::CloseWindow<UIPopup_AuthProviderSelect>(false);
  Frames(3);
  EXPECT_FALSE(Choice().IsShow());
  EXPECT_FALSE(screen._isBlockLogin);

  // The start button works again; a choice answered by a provider reports no
  // cancel of its own when it closes.
  server_->Script("Login_ID", LoginOk());
  screen.OnClickBtn_StartLogin();
  Frames(3);
  ASSERT_TRUE(Choice().IsShow());
  OpenChoice();  // a second opening replaces the handler: the first hears a cancel
  // auth_ belongs to the second opening. The cancel went to the screen's handler, which the next
  // check sees as a freed start button.
  ASSERT_EQ(auth_.results.size(), 0u);
  EXPECT_FALSE(screen._isBlockLogin);
  ClickOn(Choice()._btnVistora);
  auto* login = UIManager::GetWindow<UIPopup_VistoraLogin>();
  ASSERT_NE(login, nullptr);
  TypeInto(login->_inputId, "abcde");
  TypeInto(login->_inputPassword, "12345678");
  ClickOn(login->_btnLogIn);
  Frames(3);
  EXPECT_FALSE(Choice().IsShow());
  ASSERT_EQ(auth_.results.size(), 1u);
  EXPECT_TRUE(auth_.results[0].isSuccess) << "no cancel after the answer";
}

TEST_F(signinPopups, LogoutWithoutAccountSaysSoAndCloses) {
  OpenChoice();
  // The button is hidden without an account, but onClick is invoked directly, so the check in the
  // handler is what gets tested.
  ClickOn(Choice()._btnLogOut);
  EXPECT_EQ(popups_->messages, std::vector<std::string>{"ERRMSG_LOGOUT_AREADY_NOT_YET"});
  EXPECT_EQ(logouts_, 0);
  EXPECT_FALSE(Choice().IsShow());
}

TEST_F(signinPopups, IdLoginChecksLengthsAndSignsInThenEverythingCloses) {
  server_->Script("Login_ID", LoginOk());
  OpenChoice();
  ClickOn(Choice()._btnVistora);
  auto* login = UIManager::GetWindow<UIPopup_VistoraLogin>();
  ASSERT_NE(login, nullptr);
  EXPECT_EQ(login->_inputId->characterLimit(), 10);
  EXPECT_EQ(login->_inputPassword->characterLimit(), 15);
  EXPECT_EQ(login->_inputPassword->contentType(), engine::InputField::ContentType::Password);
  // 5 id characters and 8 password characters are the least accepted: 4 and 7 fail. The Hangul id
  // is 4 syllables in 12 UTF-8 bytes, so a byte count would let it through.
  struct Case {
    const char* id;
    const char* password;
    const char* message;  // "" when accepted
  } cases[] = {
      {"abcd", "12345678", "UI_POPUP_VISTORA_ERROR_ID"},
      {"abcde", "1234567", "UI_POPUP_VISTORA_ERROR_PW"},
      // Text units, not bytes: five Hangul syllables are five.
      {"\xEA\xB0\x80\xEA\xB0\x80\xEA\xB0\x80\xEA\xB0\x80", "12345678", "UI_POPUP_VISTORA_ERROR_ID"},
      {"abcde", "12345678", ""},
  };
  // The accepted row has to stay last, because it closes the popup that the other rows type into.
  for (const auto& c : cases) {
    popups_->messages.clear();
    TypeInto(login->_inputId, c.id);
    TypeInto(login->_inputPassword, c.password);
    ClickOn(login->_btnLogIn);
    if (*c.message) {
      EXPECT_EQ(popups_->messages, std::vector<std::string>{c.message}) << c.id << " / " << c.password;
      EXPECT_EQ(server_->Count("Login_ID"), 0u);
    }
  }
  Frames(2);
  auto sent = server_->Requests<C2LS::sNetSend_Login_IDT>("Login_ID");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]->UserType, eNetSNSAccessType::VISTORA);
  EXPECT_EQ(sent[0]->UserId, "abcde");
  EXPECT_EQ(sent[0]->Pwd, "12345678");
  EXPECT_FALSE(Choice().IsShow());
  EXPECT_FALSE(login->IsShow());
}

TEST_F(signinPopups, RegistrationNeedsTheSamePasswordAndShowsTheServersFirstKey) {
  OpenChoice();
  ClickOn(Choice()._btnVistora);
  auto* login = UIManager::GetWindow<UIPopup_VistoraLogin>();
  ClickOn(login->_btnRegistry);
  auto* reg = UIManager::GetWindow<UIPopup_VistoraRegistry>();
  ASSERT_NE(reg, nullptr);
  TypeInto(reg->_inputId, "newid1");
  TypeInto(reg->_inputPassword, "password1");
  TypeInto(reg->_inputConfirmPassword, "password2");
  EXPECT_FALSE(reg->_btnRegistry->interactable());
  // No frame runs between typing and the check, so the button follows the change of text itself.
  TypeInto(reg->_inputConfirmPassword, "password1");
  EXPECT_TRUE(reg->_btnRegistry->interactable());

  C2LS::sNetRecv_Register_IDT refused;
  refused.Result = VORN::eNetResultType::FAIL;
  // The expected message is KEY_ID_TAKEN, the first key of the first field; KEY_OTHER and KEY_PW
  // are passed over.
  refused.ErrorMsg = R"({"UserId":["KEY_ID_TAKEN","KEY_OTHER"],"Pwd":["KEY_PW"]})";
  server_->Script("Register_ID", refused);
  C2LS::sNetRecv_Register_IDT bad = refused;
  bad.ErrorMsg = "not json";
  server_->Script("Register_ID", bad);
  C2LS::sNetRecv_Register_IDT ok;
  ok.Result = VORN::eNetResultType::SUCCESS;
  ok.UserId = "newid1";
  server_->Script("Register_ID", ok);
  // The three clicks use up the scripted replies in order: refusal with JSON, refusal without,
  // then success. The popup stays open after a refusal, so the same button serves again.
  for (int i = 0; i < 3; ++i) {
    ClickOn(reg->_btnRegistry);
    Frames(2);
  }
  EXPECT_EQ(popups_->messages, std::vector<std::string>{"KEY_ID_TAKEN"}) << "bad JSON shows nothing";
  auto sent = server_->Requests<C2LS::sNetSend_Register_IDT>("Register_ID");
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0]->CPwd, "password1");
  EXPECT_EQ(sent[0]->UserPlatformType, VORN::eNetClientPlatformType::ANDROID);
  EXPECT_EQ(sent[0]->AppsflyerId, "attr-install-1");
  ASSERT_EQ(popups_->dialogs.size(), 1u);
  EXPECT_EQ(popups_->dialogs[0].contents, "UI_POPUP_VISTORA_CREATE_ACOUNT_SUCCESS");
  EXPECT_EQ(login->_inputId->text(), "newid1") << "the new id is filled into the login popup";
  // The password is not carried over, so the player types it once more to sign in.
  EXPECT_EQ(login->_inputPassword->text(), "");
  EXPECT_FALSE(Choice().IsShow());
  // The registry popup is expected to be closed once the success dialog's button has been pressed.
  popups_->Press(VORN::eDialogButtonType::MiddleButton);
  EXPECT_FALSE(reg->IsShow());
}

}  // namespace
