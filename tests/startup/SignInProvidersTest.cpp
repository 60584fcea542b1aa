// Sign-in through each provider, the stored identity across restarts, and
// what never reaches the log.
#include <algorithm>
#include <regex>
#include <thread>

#include "framework/SecurityPlayerPrefs.h"
#include "framework/Utils.h"
#include "engine/platform/ScriptedWebView.h"
#include "startup/SignInPcLogin.h"
#include "startup/WebViewManager.h"
#include "tests/fixtures/peers/CdnPeerTrust.h"
#include "tests/fixtures/peers/TlsHttpServer.h"
#include "tests/startup/SignInTestSupport.h"

namespace {

using namespace signintest;
using VORN::eNetSNSAccessType;
using VORN::eDialogButtonType;
using VORN::Experimental::AccountManager;
using VORN::Experimental::cAuthProviderFacebook;
using VORN::Experimental::IdAuthenticator;
using Utility::SecurityPlayerPrefs;
using Category = VORN::eConfigCategoryType;

// Collects what the account manager reports through two separate channels: auth_ gets the provider
// results, logins_ the completed logins. The two can disagree. When a provider succeeds but the
// login after it does not, auth_ holds a success followed by a failure and logins_ stays empty, so
// tests check both.
class signinProviders : public SignInTest {
 protected:
  // static_cast makes no run-time check, so this holds only while the manager's authenticator is
  // an IdAuthenticator. Tests use it to reach one provider directly, without going through the
  // provider choice.
  IdAuthenticator& Authenticator() { return static_cast<IdAuthenticator&>(manager_->authenticator()); }
  AuthLog auth_;
  std::vector<VORN::Types::cLoginResult> logins_;
  // The handler captures the fixture by pointer, so it must not be called after the test has
  // ended.
  AccountManager::OnLoginComplete LoginHandler() {
    return [this](const VORN::Types::cLoginResult& r) { logins_.push_back(r); };
  }
  // Opens the provider choice the way the start button does.
  void PressLogin() { manager_->Login(auth_.Handler(), LoginHandler(), [] {}); }
  // Reads the id from the plain settings, with "" when there is none, to show which of the two
  // stores an id went to.
  std::string PlainLoginId() { return VORN::ConfigManager::GetString_Common(Category::PLATFORM, "LOGIN_ID", ""); }
};

// Plays two launches. The first goes through choice, warning and login. The second must send the
// same id without opening the choice again. Each launch scripts its own Login_ID reply, because a
// scripted reply serves one request and a request without one ends as a transport failure.
TEST_F(signinProviders, GuestSignsInWithAFreshIdAndIsReusedAfterARestart) {
  server_->Script("Login_ID", LoginOk());
  PressLogin();
  ASSERT_EQ(providerSelectOpens_, 1);
  ASSERT_NE(Offered(eNetSNSAccessType::GUEST), nullptr);
  Choose(eNetSNSAccessType::GUEST);
  ASSERT_EQ(popups_->dialogs.size(), 1u);
  EXPECT_EQ(popups_->dialogs[0].contents, "POP_GUESTLOGIN_WARNING");
  // The right button accepts the warning. The provider result is there as soon as the press
  // returns, while the login request needs frames to run.
  popups_->Press(eDialogButtonType::RightButton);
  EXPECT_EQ(popups_->dialogCloses, 1);
  ASSERT_EQ(auth_.results.size(), 1u);
  // Copied rather than referenced: later results may make the vector reallocate, and the id is
  // compared again after the restart.
  const auto r = auth_.results[0];
  EXPECT_TRUE(r.isSuccess);
  EXPECT_EQ(r.snsType, eNetSNSAccessType::GUEST);
  // regex_match needs the whole string to fit. The 14 digits are compared exactly, so they must
  // come out the same in every run, while the 32 hex digits are checked only for their form.
  EXPECT_TRUE(std::regex_match(r.snsId, std::regex("GUEST-20240131230509-[0-9a-f]{32}"))) << r.snsId;
  EXPECT_EQ(r.authToken, std::optional<std::string>("")) << "a guest's code: present and empty";
  ASSERT_EQ(popups_->messages.size(), 1u);
  EXPECT_EQ(popups_->messages[0], "POP_GUESTLOGIN_TOAST_MESSAGE") << "no text table: the key";
  Frames(2);
  auto sent = server_->Requests<C2LS::sNetSend_Login_IDT>("Login_ID");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]->UserType, eNetSNSAccessType::GUEST);
  EXPECT_EQ(sent[0]->OsType, 29);
  EXPECT_EQ(sent[0]->UserId, r.snsId);
  EXPECT_EQ(sent[0]->AuthCode, std::optional<std::string>(""));
  // Absent and empty are different here: a guest sends an AuthCode that is present but empty, and
  // no IdToken at all.
  EXPECT_FALSE(sent[0]->IdToken.has_value());
  EXPECT_EQ(sent[0]->ProtoclVer, 1);
  EXPECT_EQ(sent[0]->BuildVer, 5756);
  EXPECT_EQ(sent[0]->UserPlatformType, VORN::eNetClientPlatformType::ANDROID);
  EXPECT_EQ(sent[0]->AppsflyerId, "attr-install-1");
  ASSERT_EQ(logins_.size(), 1u);
  EXPECT_EQ(logins_[0].SnsID, r.snsId);
  EXPECT_EQ(SecurityPlayerPrefs::GetString("GUEST_LOGIN_ID", ""), r.snsId);
  EXPECT_EQ(PlainLoginId(), "") << "the guest id stays out of plain settings";
  EXPECT_FALSE(closed_.empty()) << "a successful login closes the sign-in popups";

  // Plays the restart. The server keeps its list of requests across it, so the second launch's
  // login is found at index 1.
  Start();
  server_->Script("Login_ID", LoginOk());
  PressLogin();
  EXPECT_EQ(providerSelectOpens_, 1) << "the stored guest signs in without the choice";
  Frames(2);
  sent = server_->Requests<C2LS::sNetSend_Login_IDT>("Login_ID");
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1]->UserId, r.snsId);
}

// Declining the warning closes the dialog like accepting it does, but reports nothing, not even a
// failure, and leaves the account id unset.
TEST_F(signinProviders, GuestWarningCancelMakesNoId) {
  PressLogin();
  Choose(eNetSNSAccessType::GUEST);
  popups_->Press(eDialogButtonType::LeftButton);
  EXPECT_TRUE(auth_.results.empty());
  EXPECT_EQ(popups_->dialogCloses, 1);
  EXPECT_FALSE(VORN::DataManager::inst()->AccountId().has_value());
}

// A stored guest gives two results per press when it can't get in: first the success of the stored
// identity, then the failure that ends the attempt. A caller that waits for the outcome depends on
// that second result.
TEST_F(signinProviders, HiddenGuestOrLostTransportReportsAFailureInsteadOfWaiting) {
  // Guest stored, then guest sign-in hidden by the build: nothing is sent.
  SecurityPlayerPrefs::SetString("GUEST_LOGIN_ID", "GUEST-x");
  // The id and the user type together make up the stored guest, so both are written before the
  // restart that reads them.
  VORN::ConfigManager::SetInt_Common(Category::USER, VORN::eConfigKeyType::PLATFORM_USER_TYPE, 1);
  Start();
  // Hidden only after the restart, so the stored guest has already been picked up when the press
  // finds guest sign-in switched off.
  VORN::BuildSettingDocument::SetIsShowGuestLogin(false);
  PressLogin();
  ASSERT_EQ(auth_.results.size(), 2u);
  EXPECT_TRUE(auth_.results[0].isSuccess);
  EXPECT_FALSE(auth_.results[1].isSuccess);
  EXPECT_EQ(server_->Count("Login_ID"), 0u);

  // Shown again, but the login server is unreachable.
  VORN::BuildSettingDocument::SetIsShowGuestLogin(true);
  // Emptied so that the count of two below belongs to this press alone. No Login_ID reply is
  // scripted, which is what makes the server unreachable.
  auth_.results.clear();
  PressLogin();
  Frames(2);
  ASSERT_EQ(auth_.results.size(), 2u);
  EXPECT_FALSE(auth_.results[1].isSuccess);
  EXPECT_TRUE(logins_.empty());
}

// The choice is opened once and used three times, so a cancelled or failed attempt must leave it
// usable for the next one.
TEST_F(signinProviders, GoogleCancelFaultAndSuccess) {
  auto google = std::make_shared<engine::GoogleSignInFake>();
  engine::PlatformServices::SetGoogleSignIn(google);
  engine::GoogleUser user{"g-user", "g-auth-code-planted", "g-id-token-planted", "me@example.test"};
  // One outcome is used up per attempt, in this order. Only the last carries a user.
  google->signIns = {{engine::TaskStatus::Canceled}, {engine::TaskStatus::Faulted, {}, "boom"},
                     {engine::TaskStatus::Ok, user}};
  server_->Script("Login_ID", LoginOk());
  PressLogin();
  for (int attempt = 0; attempt < 3; ++attempt) {
    Choose(eNetSNSAccessType::GOOGLE);
    Frames(3);
  }
  ASSERT_EQ(auth_.results.size(), 3u);
  // A failed result still names its provider, so the caller knows which one ended, but carries
  // neither id nor token.
  for (int i = 0; i < 2; ++i) {
    EXPECT_FALSE(auth_.results[i].isSuccess);
    EXPECT_EQ(auth_.results[i].snsType, eNetSNSAccessType::GOOGLE);
    EXPECT_TRUE(auth_.results[i].snsId.empty() && auth_.results[i].idToken.empty());
  }
  const auto& ok = auth_.results[2];
  EXPECT_TRUE(ok.isSuccess);
  EXPECT_EQ(ok.snsId, "g-user");
  EXPECT_EQ(ok.authToken, "g-auth-code-planted");
  EXPECT_EQ(ok.idToken, "g-id-token-planted");
  // The id token also fills the password field, and from there it reaches the server as Pwd,
  // checked at the end of the test.
  EXPECT_EQ(ok.password, "g-id-token-planted");
  EXPECT_EQ(ok.email, "me@example.test");
  EXPECT_EQ(google->configuration.webClientId, "web-client-1");
  EXPECT_TRUE(google->configuration.requestIdToken && google->configuration.requestAuthCode &&
              google->configuration.requestEmail && !google->configuration.useGameSignIn);
  EXPECT_EQ(google->Count("SignOut"), 1u) << "signed out only after the success";
  // The two failed attempts must not have reached the login server, so one request is expected for
  // three attempts.
  auto sent = server_->Requests<C2LS::sNetSend_Login_IDT>("Login_ID");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]->AuthCode, "g-auth-code-planted");
  EXPECT_EQ(sent[0]->Pwd, "g-id-token-planted");
}

// Apple sign-in has two stages, the provider sign-in and then the fetch of the cloud id token, and
// either can fail. The first three attempts stop at stage one, the fourth at stage two, and the
// fifth passes both.
TEST_F(signinProviders, AppleFailuresReportFalseAndSuccessCarriesTheCloudToken) {
  auto cloud = std::make_shared<engine::CloudAuthFake>();
  engine::PlatformServices::SetCloudAuth(cloud);
  using S = engine::TaskStatus;
  // The two queues advance at different speeds. Attempts one to three never ask for a token, so
  // attempt four takes the first idTokens entry and fails with "no token", and attempt five takes
  // the second and gets "c-id-token".
  cloud->providerSignIns = {{S::Null}, {S::Canceled}, {S::Faulted, {}, "denied"}, {S::Ok, {"c-uid"}},
                            {S::Ok, {"c-uid"}}};
  cloud->idTokens = {{S::Faulted, {}, "no token"}, {S::Ok, "c-id-token"}};
  engine::LogCapture log;
  server_->Script("Login_ID", LoginOk());
  PressLogin();
  for (int attempt = 0; attempt < 5; ++attempt) {
    Choose(eNetSNSAccessType::APPLE);
    Frames(4);
  }
  ASSERT_EQ(auth_.results.size(), 5u);
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(auth_.results[i].isSuccess) << i;
  // The four failures look alike to the caller, so the log line is what tells them apart.
  EXPECT_TRUE(log.Contains("TASK RESULT IS NULL"));
  EXPECT_TRUE(log.Contains("TASK CANCELED"));
  EXPECT_TRUE(log.Contains("TASK FAILED  !!! denied"));
  EXPECT_TRUE(log.Contains("TOKEN TASK FAILED"));
  const auto& ok = auth_.results[4];
  EXPECT_TRUE(ok.isSuccess);
  EXPECT_EQ(ok.snsType, eNetSNSAccessType::APPLE);
  EXPECT_EQ(ok.snsId, "c-uid");
  // The cloud id token is used both as the code and as the id token.
  EXPECT_EQ(ok.authToken, "c-id-token");
  EXPECT_EQ(ok.idToken, "c-id-token");
  EXPECT_EQ(cloud->lastProvider.providerId, "apple.com");
  EXPECT_EQ(cloud->lastProvider.scopes, std::vector<std::string>{"name"});
  EXPECT_EQ(cloud->lastProvider.customParameters.at("language"), "ko-KR");
  // One sign-out for five attempts, although two of them had an Ok provider sign-in: the attempt
  // whose token fetch failed adds none.
  EXPECT_EQ(cloud->Count("SignOut"), 1u);
}

TEST_F(signinProviders, ReleaseBuildOffersOnlyGuestAndIdAccount) {
  PressLogin();
  std::vector<eNetSNSAccessType> kinds;
  for (auto& p : offered_) kinds.push_back(p->GetAuthProviderType());
  // Vector equality covers order and length, so VISTORA must come first, and one provider too many
  // fails the test just as a missing one does.
  EXPECT_EQ(kinds, (std::vector<eNetSNSAccessType>{eNetSNSAccessType::VISTORA, eNetSNSAccessType::GUEST}));
}

// Checks the challenge against the standard's own example, so a wrong hash, the ordinary base64
// alphabet or left-over padding would all show up here.
TEST(signinPkce, Rfc7636AppendixBVector) {
  EXPECT_EQ(Arvelin::Utils::GenerateCodeChallenge("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk"),
            "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM");
  const std::string verifier = Arvelin::Utils::GenerateCodeVerifier();
  // 43 characters is the shortest verifier the standard allows. It is also what 32 bytes take in
  // unpadded base64url: 256 bits at 6 per character, rounded up. The next check makes sure that
  // two calls in a row don't give the same value.
  EXPECT_EQ(verifier.size(), 43u);
  EXPECT_NE(verifier, Arvelin::Utils::GenerateCodeVerifier());
}

// Drives the Facebook provider directly instead of through the choice. Results arrive in auth_
// only, and no login follows them. view_ is set when the provider opens its dialog, which happens
// after the PKCE reply.
class signinFacebook : public signinProviders {
 protected:
  cAuthProviderFacebook& Facebook() { return *Authenticator()._authProviderFacebook; }
  // Starts an attempt and lets the PKCE reply arrive.
  void Begin() {
    StartAttempt(3);
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_NE(view_, nullptr);
  }
  // Scripts exactly one PKCE reply before the attempt starts, so the reply is ready whenever the
  // request goes out. ClearLoginData() drops what an earlier attempt left behind, which lets one
  // test run several attempts in a row.
  void StartAttempt(int frames) {
    C2LS::sNetRecv_PKCET pkce;
    pkce.Result = VORN::eNetResultType::SUCCESS;
    server_->Script("PKCE", pkce);
    Facebook().ClearLoginData();
    Facebook().Authenticate(auth_.Handler(), nullptr);
    Frames(frames);
  }
};

// Ties the two halves of PKCE together: the verifier goes to the server, the page sees only its
// challenge, and both must belong to the same attempt. The challenge is therefore recomputed from
// the verifier the server received.
TEST_F(signinFacebook, AuthorizationAddressCarriesTheChallengeOfTheVerifierSentToTheServer) {
  Begin();
  auto pkce = server_->Requests<C2LS::sNetSend_PKCET>("PKCE");
  ASSERT_EQ(pkce.size(), 1u);
  EXPECT_EQ(pkce[0]->UserType, eNetSNSAccessType::FACEBOOK);
  ASSERT_EQ(view_->loaded.size(), 1u);
  const std::string& url = view_->loaded[0];
  const std::string challenge = Arvelin::Utils::GenerateCodeChallenge(pkce[0]->CodeVerifier.value_or(""));
  const std::string expected = "https://oauth.test/v23.0/dialog/oauth?client_id=fb-app-7&redirect_uri=https%3A%2F%2F"
                               "login.test%2FFacebookAuth&response_type=code&scope=public_profile&state=" +
                               pkce[0]->State.value_or("") + "&code_challenge=" + challenge +
                               "&code_challenge_method=S256";
  EXPECT_EQ(url, expected);
  // Needed besides the comparison above: a missing state would become "" there and still match an
  // address with an empty state.
  EXPECT_EQ(pkce[0]->State.value_or("").size(), 36u);
  EXPECT_EQ(view_->calls.front(), "Open:X");
}

// The redirect page is the login web host of the service the client's own
// patch-verify entry names; an entry of another kind has none.
TEST_F(signinFacebook, TheRedirectHostIsTheOneOfTheServiceTheVerifyEntryNames) {
  // Changes a copy of the current settings and sets it back whole, so all values other than the
  // hosts stay as the fixture left them.
  auto s = VORN::SignInSettings::Current();
  s.loginWebHosts = {{Arvelin::eAppServiceType::QA, "qa.test"},
                     {Arvelin::eAppServiceType::QA2, "qa2.test"},
                     {Arvelin::eAppServiceType::REVIEW, "review.test"},
                     {Arvelin::eAppServiceType::LIVE, "live.test"}};
  VORN::SignInSettings::Set(s);
  // The last two rows give no address: "dev" has no host, and "LIVE" shows that the entry's name
  // is matched by case, since "live" in lower case is found.
  const struct {
    const char* entry;
    const char* redirect;
  } cases[] = {{"qa", "https://qa.test/FacebookAuth"},        {"qa2", "https://qa2.test/FacebookAuth"},
               {"review", "https://review.test/FacebookAuth"}, {"live", "https://live.test/FacebookAuth"},
               {"dev", ""},                                     {"LIVE", ""}};
  // GetRedirectUrl() is static and needs no attempt to be running. It has to follow the entry on
  // each call, because the loop replaces the entry between calls.
  for (const auto& c : cases) {
    VORN::cPatchVerifyInfo entry;
    entry.VerifyServerType = c.entry;
    VORN::BuildSettingDocument::SetCurPatchVerifyInfo(entry);
    EXPECT_EQ(cAuthProviderFacebook::GetRedirectUrl(), c.redirect) << c.entry;
  }
}

// A scheme message passes two gates. First the redirect page must have been started in this
// attempt, or the message is ignored and the attempt goes on. Then it needs result=SUCCESS and
// exactly one auth_code, or it is reported as a failure. With two codes neither is picked. The
// code comes from the message: the first case yields "C2", not the "c" in the page's own address.
TEST_F(signinFacebook, SchemeMessageCountsOnlyAfterTheRedirectPageAndWithSuccessAndCode) {
  // reported tells whether the message ends the attempt at all; success and code matter only when
  // it does.
  struct Case {
    const char* page;  // "" for none
    const char* message;
    bool reported;
    bool success;
    const char* code;
  } cases[] = {
      {"https://login.test/FacebookAuth?code=c&state=s", "vorn.scheme://auth?result=SUCCESS&auth_code=C2", true, true,
       "C2"},
      {"https://login.test/FacebookAuth", "vorn.scheme://auth?result=FAIL&auth_code=C2", true, false, ""},
      {"https://login.test/FacebookAuth", "vorn.scheme://auth?result=SUCCESS", true, false, ""},
      {"https://login.test/FacebookAuth", "vorn.scheme://auth?result=SUCCESS&auth_code=a&auth_code=b", true, false,
       ""},
      // An injected page that is not the redirect page is ignored.
      {"https://evil.test/FacebookAuth", "vorn.scheme://auth?result=SUCCESS&auth_code=EVIL", false, false, ""},
      {"", "vorn.scheme://auth?result=SUCCESS&auth_code=EVIL", false, false, ""},
  };
  // Each case gets a fresh attempt, so a redirect page seen in one case can't open the gate for
  // the next.
  for (const auto& c : cases) {
    auth_.results.clear();
    Begin();
    // An empty page string starts with the terminating zero, so no page event is sent and the
    // message arrives on its own.
    if (*c.page) view_->events.onPageStarted(c.page);
    view_->events.onMessageReceived(c.message, 2);
    ASSERT_EQ(auth_.results.size(), c.reported ? 1u : 0u) << c.page << " " << c.message;
    if (!c.reported) continue;
    EXPECT_EQ(auth_.results[0].isSuccess, c.success) << c.message;
    // A failed report carries no code at all.
    EXPECT_EQ(auth_.results[0].authToken, c.success ? std::optional<std::string>(c.code) : std::nullopt) << c.message;
    EXPECT_EQ(view_->calls.back(), "Close");
  }
}

// The flow on the web view manager's one view, its pages played by a scripted backend.
class signinFacebookManagedView : public signinFacebook {
 protected:
  // The base set-up runs first, so the makeWebView set here is the one that stays in force. The
  // dialog then comes from the real manager, with only the backend beneath it scripted.
  void SetUp() override {
    signinFacebook::SetUp();
    backend_ = std::make_shared<engine::ScriptedWebView>();
    engine::WebView::SetBackend(backend_);
    engine::GameObject::Create("WebViewManager")->AddComponent<VORN::WebViewManager>();
    VORN::Experimental::SignInWindows::inst().makeWebView = [] { return VORN::WebViewManager::CreateSignInWebView(); };
  }
  // Undoes SetUp() in reverse: the view is closed while its backend is still installed, then the
  // backend is removed, then the base is torn down.
  void TearDown() override {
    VORN::WebViewManager::CloseWebView();
    engine::WebView::SetBackend(nullptr);
    signinFacebook::TearDown();
  }
  // Hides the fixture's Start() without arguments, so within this class Start means one sign-in
  // attempt and not a restart. Clearing the recorded calls leaves only this attempt's in calls(),
  // and ten frames give the scripted pages time to play.
  void Start(std::vector<engine::ScriptedWebView::Step> pages) {
    backend_->ClearScripts();
    backend_->ClearCalls();
    // Only the beginning of the address is given, as the rest holds a state and a challenge that
    // differ per attempt.
    backend_->Script("https://oauth.test/", std::move(pages));
    StartAttempt(10);
  }
  std::shared_ptr<engine::ScriptedWebView> backend_;
};

TEST_F(signinFacebookManagedView, TheRedirectsSchemeMessageSignsInAndClosesTheView) {
  using Step = engine::ScriptedWebView::Step;
  // The second navigation goes to the app's own scheme. The manager must hand it on as a message
  // instead of loading it as a page, and the code "C9" comes from there.
  Start({{Step::Kind::Navigate, "https://login.test/FacebookAuth?code=c&state=s"},
         {Step::Kind::Navigate, "vorn.scheme://auth?result=SUCCESS&auth_code=C9"}});
  ASSERT_EQ(auth_.results.size(), 1u);
  EXPECT_TRUE(auth_.results[0].isSuccess);
  EXPECT_EQ(auth_.results[0].authToken, "C9");
  EXPECT_TRUE(VORN::WebViewManager::IsWebViewClosed());
  const auto& calls = backend_->calls();
  // rfind with position 0 can match only at the very start, which makes it a starts-with test.
  const auto load = std::find_if(calls.begin(), calls.end(), [](const std::string& c) { return c.rfind("Load ", 0) == 0; });
  ASSERT_NE(load, calls.end());
  EXPECT_EQ(load->rfind("Load https://oauth.test/v23.0/dialog/oauth?client_id=fb-app-7&", 0), 0u) << *load;
  // Only checks that each call was made, in whatever order. That "Destroyed" comes last is checked
  // separately below.
  for (const char* call : {"Show", "CleanCache", "Hide", "Destroyed"})
    EXPECT_NE(std::find(calls.begin(), calls.end(), call), calls.end()) << call;
  EXPECT_EQ(calls.back(), "Destroyed");
}

// The sign-in page may open its own windows; the manager's other views may not.
TEST_F(signinFacebookManagedView, OnlyTheSignInViewAllowsThePagesOwnWindows) {
  using Step = engine::ScriptedWebView::Step;
  // The script stops at the redirect page, with no message or close request, so the view is still
  // open when its flag is read.
  Start({{Step::Kind::Navigate, "https://login.test/FacebookAuth?code=c&state=s"}});
  ASSERT_NE(VORN::WebViewManager::webView(), nullptr);
  EXPECT_TRUE(VORN::WebViewManager::webView()->SupportMultipleWindows);
  // Replaces the manager's one view. The setting of the sign-in view must not carry over to the
  // new one.
  VORN::WebViewManager::CreateFullScreenWebView(true, true, VORN::WebViewManager::DefaultToolBarOption);
  ASSERT_NE(VORN::WebViewManager::webView(), nullptr);
  EXPECT_FALSE(VORN::WebViewManager::webView()->SupportMultipleWindows);
}

TEST_F(signinFacebookManagedView, ThePlayerClosingTheViewReportsNothing) {
  using Step = engine::ScriptedWebView::Step;
  // The redirect page has been reached, so a scheme message would count by now, but the player
  // closes the view first. That is neither a success nor a failure, and the handler hears nothing.
  Start({{Step::Kind::Navigate, "https://login.test/FacebookAuth?code=c&state=s"}, {Step::Kind::CloseRequest}});
  EXPECT_TRUE(auth_.results.empty());
  EXPECT_TRUE(VORN::WebViewManager::IsWebViewClosed());
  EXPECT_TRUE(Facebook()._sendAuthCodePkct);
}

TEST_F(signinFacebook, ErrorRedirectReportsFalseAndClosingTheViewReportsNothing) {
  Begin();
  // The error in the redirect's own query ends the attempt when the page starts, without waiting
  // for a scheme message.
  view_->events.onPageStarted("https://login.test/FacebookAuth?error=access_denied&state=s");
  ASSERT_EQ(auth_.results.size(), 1u);
  EXPECT_FALSE(auth_.results[0].isSuccess);
  EXPECT_EQ(auth_.results[0].snsType, eNetSNSAccessType::FACEBOOK);
  // The last three calls are compared in order: the scheme is removed first, then the view is
  // hidden, and it is closed last.
  const std::vector<std::string> tail(view_->calls.end() - 3, view_->calls.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"RemoveUrlScheme:vorn.scheme", "Hide:0.4", "Close"}));

  auth_.results.clear();
  Begin();
  // Returning true lets the view close. The frames after it give a late report the chance to show
  // up.
  EXPECT_TRUE(view_->events.onShouldClose());
  Frames(2);
  EXPECT_TRUE(auth_.results.empty());
}

TEST_F(signinFacebook, EachAttemptWaitsForItsOwnPkceReplyAndGivesUpAfterTheTimeOut) {
  Begin();
  auth_.results.clear();
  Facebook().ClearLoginData();
  // Called directly because StartAttempt() would script a reply, and the one from Begin() has been
  // used up. A provider that still relied on the earlier reply would open a dialog here.
  Facebook().Authenticate(auth_.Handler(), nullptr);  // no PKCE reply scripted: transport fails
  // Set to null so that a dialog opened by this attempt can be told from the one Begin() left.
  view_ = nullptr;
  Frames(3);
  EXPECT_EQ(view_, nullptr) << "no dialog before this attempt's verifier reached the server";
  EXPECT_TRUE(auth_.results.empty());
  // 40 frames of one second each make 40 seconds of engine time without a real wait. The PKCE
  // time-out must stay below that for this test to hold.
  engine::Engine::RunFrames(40, 1.0f);  // past the PKCE time-out
  ASSERT_EQ(auth_.results.size(), 1u) << "the wait ends in a failure, not a hang";
  EXPECT_FALSE(auth_.results[0].isSuccess);
  EXPECT_EQ(view_, nullptr);
}

// The login reply brings a custom token, and the cloud sign-in with it has to succeed before
// anything is saved or reported as a login. The first round fails at that step although the login
// server had said yes; the second passes.
TEST_F(signinFacebook, CustomTokenFailureSavesNothingAndReportsFalse) {
  auto cloud = std::make_shared<engine::CloudAuthFake>();
  engine::PlatformServices::SetCloudAuth(cloud);
  cloud->customTokenSignIns = {{engine::TaskStatus::Faulted, {}, "bad token"}, {engine::TaskStatus::Ok, {"fb"}}};
  auto reply = LoginOk();
  reply.FirebaseCustomToken = "custom-token-planted";
  // Scripted twice, once for each CompleteAuth() call.
  server_->Script("Login_ID", reply);
  server_->Script("Login_ID", reply);
  VORN::Types::sAuthResult fb;
  fb.isSuccess = true;
  fb.snsType = eNetSNSAccessType::FACEBOOK;
  fb.authToken = "fb-code";
  manager_->CompleteAuth(fb, auth_.Handler(), LoginHandler(), false);
  Frames(4);
  EXPECT_TRUE(logins_.empty());
  // The first entry is the provider's success, the second the failure that follows from the cloud
  // sign-in.
  ASSERT_EQ(auth_.results.size(), 2u);
  EXPECT_FALSE(auth_.results[1].isSuccess);
  // The user type must not have been written yet, or the next start would find a login that was
  // never completed.
  EXPECT_FALSE(VORN::ConfigManager::HasKey_Common(Category::USER, VORN::eConfigKeyType::PLATFORM_USER_TYPE));
  manager_->CompleteAuth(fb, auth_.Handler(), LoginHandler(), false);
  Frames(4);
  EXPECT_EQ(logins_.size(), 1u);
  EXPECT_EQ(VORN::ConfigManager::GetInt_Common(Category::USER, VORN::eConfigKeyType::PLATFORM_USER_TYPE), 14);
}

// Follows one install through a Google login, an ID account login and a log-out, each with a
// restart after it. The counters run on through all of it, so the expected values are totals and
// not counts per step.
TEST_F(signinProviders, RestartsNeverReplayATokenAndAskTheIdAccountForItsPassword) {
  // A former guest signs in with Google: the next start must not send the guest id as Google's.
  SecurityPlayerPrefs::SetString("GUEST_LOGIN_ID", "GUEST-20240101000000-00000000000000000000000000000000");
  server_->Script("Login_ID", LoginOk());
  // The fields are given by position, so a new member in the middle of sAuthResult would shift
  // them. The id token appears twice because it also serves as the password, as in a real Google
  // sign-in.
  VORN::Types::sAuthResult google{true, eNetSNSAccessType::GOOGLE, "g-user", "", "g-code", "g-token", "", "g-token"};
  manager_->CompleteAuth(google, nullptr, LoginHandler(), false);
  Frames(2);
  ASSERT_EQ(logins_.size(), 1u);
  // The kind and the id survive the restart, the token doesn't. With nothing to log in with, the
  // press must open the choice rather than send an incomplete request, so the count stays at one.
  Start();
  EXPECT_EQ(manager_->userType(), eNetSNSAccessType::GOOGLE);
  EXPECT_EQ(manager_->loginId(), "g-user");
  EXPECT_FALSE(manager_->HasLoginInfo()) << "the id token was not kept";
  PressLogin();
  EXPECT_EQ(providerSelectOpens_, 1);
  EXPECT_EQ(server_->Count("Login_ID"), 1u);

  // An ID account: the choice opens with the login popup above it, its id filled in.
  server_->Script("Login_ID", LoginOk());
  VORN::Types::sAuthResult id{true, eNetSNSAccessType::VISTORA, "player1", "", "", "", "", "secret-pw-planted"};
  manager_->CompleteAuth(id, nullptr, LoginHandler(), false);
  Frames(2);
  Start();
  EXPECT_FALSE(manager_->HasLoginInfo());
  PressLogin();
  EXPECT_EQ(providerSelectOpens_, 2);
  EXPECT_EQ(vistoraPrefill_, std::vector<std::string>{"player1"});
  // The password must not be in the secure store either, which is why the popup can fill in only
  // the id.
  EXPECT_EQ(SecurityPlayerPrefs::GetString("PASSWORD", ""), "");
  EXPECT_EQ(server_->Count("Login_ID"), 2u);

  // Log-out: the next start opens the choice; the guest id stays stored.
  manager_->Logout();
  Start();
  EXPECT_EQ(manager_->userType(), eNetSNSAccessType::NONE);
  EXPECT_NE(SecurityPlayerPrefs::GetString("GUEST_LOGIN_ID", ""), "");
}

// Runs three links in a row: one cancelled, one without a server reply, one that succeeds. Only
// the last may change the account's kind.
TEST_F(signinProviders, ACancelledLinkSendsNothingAndASuccessfulOneSyncsTheKind) {
  // A link needs an account to attach to. This id is sent as UserId, while SnsId names the
  // provider's account.
  VORN::DataManager::inst()->SetAccountId(std::string("acct-1"));
  std::vector<bool> ended;
  // Gathers the outcome of each link in order, so a link that ended twice or never would show as a
  // wrong length.
  const auto onLinked = [&ended](bool linked) { ended.push_back(linked); };
  manager_->Link(auth_.Handler(), nullptr, onLinked);
  // Plays the player's answer to the provider choice. A default result, with no success in it,
  // stands for a cancel.
  selectHandler_(VORN::Types::sAuthResult{});
  Frames(2);
  EXPECT_EQ(server_->Count("SNSLinked"), 0u);
  ASSERT_EQ(auth_.results.size(), 1u);

  // No reply from the login server: the link ends, unlinked, the kind unchanged.
  const VORN::Types::sAuthResult google{true, eNetSNSAccessType::GOOGLE, "g-user", "", "code", "tok", "", "tok"};
  manager_->Link(auth_.Handler(), nullptr, onLinked);
  selectHandler_(google);
  Frames(2);
  EXPECT_EQ(manager_->userType(), eNetSNSAccessType::NONE);
  EXPECT_EQ(ended, (std::vector<bool>{false, false}));

  C2LS::sNetRecv_SNSLinkedT ok;
  ok.Result = VORN::eNetResultType::SUCCESS;
  server_->Script("SNSLinked", ok);
  manager_->Link(auth_.Handler(), nullptr, onLinked);
  selectHandler_(google);
  Frames(2);
  EXPECT_EQ(ended, (std::vector<bool>{false, false, true}));
  EXPECT_EQ(manager_->userType(), eNetSNSAccessType::GOOGLE);
  auto sent = server_->Requests<C2LS::sNetSend_SNSLinkedT>("SNSLinked");
  // The link without a reply had been sent as well, so there are two requests and the successful
  // one is at index 1. The cancelled one sent none.
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1]->UserId, "acct-1");
  EXPECT_EQ(sent[1]->SnsId, "g-user");
  EXPECT_EQ(server_->userTypeSyncs, std::vector<eNetSNSAccessType>{eNetSNSAccessType::GOOGLE});
  EXPECT_EQ(popups_->messages, std::vector<std::string>{"MSG_ACCOUNT_LINKED_GOOGLE"});
  EXPECT_EQ(server_->Count("Login_ID"), 0u) << "a link sends no login";
}

// FAIL alone doesn't decide the outcome: with code 1 it counts as success, with code 2 as failure.
TEST_F(signinProviders, SnsRegisterTakesFailWithCodeOneAsSuccess) {
  struct Case {
    VORN::eNetResultType result;
    int32_t code;
    bool ok;
  } cases[] = {{VORN::eNetResultType::SUCCESS, 0, true},
               {VORN::eNetResultType::FAIL, 1, true},
               {VORN::eNetResultType::FAIL, 2, false}};
  for (const auto& c : cases) {
    C2LS::sNetRecv_SNSRegisterT reply;
    reply.Result = c.result;
    reply.ErrorCode = c.code;
    server_->Script("SNSRegister", reply);
    // Starts empty, so a handler that is never called differs from one called with false, and
    // either mismatch fails the comparison.
    std::optional<bool> got;
    manager_->SendPkt_SnsRegister([&](bool ok) { got = ok; });
    Frames(2);
    EXPECT_EQ(got, c.ok) << c.code;
  }
}

TEST_F(signinProviders, NoSecretReachesTheLog) {
  // Set up before the first sign-in step, so it catches the lines of all three flows below.
  engine::LogCapture log;
  auto google = std::make_shared<engine::GoogleSignInFake>();
  engine::PlatformServices::SetGoogleSignIn(google);
  google->signIns = {{engine::TaskStatus::Ok, {"g-user", "g-auth-code-planted", "g-id-token-planted", "e"}}};
  server_->Script("Login_ID", LoginOk());
  server_->Script("Login_ID", LoginOk());
  PressLogin();
  Choose(eNetSNSAccessType::GUEST);
  popups_->Press(eDialogButtonType::RightButton);
  Frames(2);
  Choose(eNetSNSAccessType::GOOGLE);
  Frames(4);
  // The Facebook flow's verifier and code.
  C2LS::sNetRecv_PKCET pkce;
  server_->Script("PKCE", pkce);
  auto& fb = *Authenticator()._authProviderFacebook;
  fb.Authenticate(auth_.Handler(), nullptr);
  Frames(3);
  ASSERT_NE(view_, nullptr);
  view_->events.onPageStarted("https://login.test/FacebookAuth?code=fb-code-planted");
  view_->events.onMessageReceived("vorn.scheme://auth?result=SUCCESS&auth_code=fb-code-planted", 2);
  ASSERT_FALSE(auth_.results.empty());
  // The guest was chosen first, so its result is at index 0.
  const std::string guestId = auth_.results[0].snsId;
  const std::string verifier = server_->Requests<C2LS::sNetSend_PKCET>("PKCE")[0]->CodeVerifier.value_or("");
  // An empty string is found in every message, so an empty id would make the search below fail for
  // the wrong reason.
  ASSERT_FALSE(guestId.empty());
  // The guest id and the verifier are made anew in each run and so are read back; the other values
  // are fixed.
  for (const std::string& secret : {guestId, verifier, std::string("g-auth-code-planted"),
                                    std::string("g-id-token-planted"), std::string("auth-token-planted"),
                                    std::string("fb-code-planted"), std::string("DEVKEYabcdefghij123456")}) {
    for (const auto& e : log.entries()) EXPECT_EQ(e.message.find(secret), std::string::npos) << e.message;
  }
}

// Calls the provider's register request on its own, outside any login. The handler receives the
// reply object itself, so the assigned UserId can be read from it.
TEST_F(signinProviders, GuestRegisterSendsTheGuestKindAndHandsOverTheReply) {
  C2LS::sNetRecv_RegisterT reply;
  reply.Result = VORN::eNetResultType::SUCCESS;
  reply.UserId = "guest-77";
  server_->Script("Register", reply);
  // A list rather than a single value, so that calls can be counted as well as read.
  std::vector<std::shared_ptr<C2LS::sNetRecv_RegisterT>> got;
  Authenticator()._authProviderGueset->SendPkt_GuestRegister([&](auto r) { got.push_back(r); });
  Frames(2);
  const auto sent = server_->Requests<C2LS::sNetSend_RegisterT>("Register");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]->UserType, eNetSNSAccessType::GUEST);
  EXPECT_EQ(sent[0]->OsType, 29);
  ASSERT_EQ(got.size(), 1u);
  ASSERT_NE(got[0], nullptr);
  EXPECT_EQ(got[0]->UserId, "guest-77");
  // A transport failure is the HTTPS client's to show: the handler hears nothing.
  Authenticator()._authProviderGueset->SendPkt_GuestRegister([&](auto r) { got.push_back(r); });
  Frames(2);
  EXPECT_EQ(got.size(), 1u);
}

// The desktop sign-in against a real HTTPS IP echo on 127.0.0.1.
class signinPcLogin : public SignInTest {
 protected:
  // This class derives from the sign-in fixture, so the shared certificate set-up has to be passed
  // on by hand. Without it the echo server would have no certificate the client accepts.
  static void SetUpTestSuite() { vorn::test::TrustedPeerSuite::SetUpTestSuite(); }
  static void TearDownTestSuite() { vorn::test::TrustedPeerSuite::TearDownTestSuite(); }

  // Runs PcLogin with the echo answering `status` and `body`, or with no
  // endpoint set; returns the Login request it sent.
  std::shared_ptr<C2LS::sNetSend_LoginT> Run(std::optional<std::pair<int, std::string>> echo) {
    // Declared outside the if so that the server stays up until the wait below is over.
    std::unique_ptr<vorn::test::TlsHttpServer> server;
    VORN::SignInSettings s = VORN::SignInSettings::Current();
    // Cleared first, so a run without an echo has no endpoint at all instead of the one left by
    // the previous run.
    s.ipEchoUrl.clear();
    if (echo) {
      server = std::make_unique<vorn::test::TlsHttpServer>(
          vorn::test::TrustedPeerSuite::ServerCertificate(), [echo](const vorn::test::HttpRequest&) {
            vorn::test::HttpResponse r;
            r.status = echo->first;
            r.body = echo->second;
            return r;
          });
      s.ipEchoUrl = "https://127.0.0.1:" + std::to_string(server->port()) + "/ip";
    }
    VORN::SignInSettings::Set(s);
    manager_->StartRoutine(VORN::Experimental::PcLogin(eNetSNSAccessType::VISTORA, 29, "pc-user", "pc-pw-planted",
                                                       1, 5756, "pc-id-token-planted",
                                                       VORN::eNetClientPlatformType::ANDROID));
    // The echo answers over a real socket in real time, so a fixed number of frames can't be
    // relied on. The loop runs frames until the Login request shows up, sleeps briefly between
    // them, and gives up after ten seconds.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (server_->Count("Login") == 0 && std::chrono::steady_clock::now() < end) {
      Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const auto sent = server_->Requests<C2LS::sNetSend_LoginT>("Login");
    return sent.empty() ? nullptr : sent.back();
  }
};

TEST_F(signinPcLogin, SendsLoginWithTheTrimmedEchoedAddressOrAnEmptyOne) {
  struct Case {
    std::optional<std::pair<int, std::string>> echo;
    std::string address;
    bool errorLogged;
  } cases[] = {
      {std::pair{200, std::string(" 203.0.113.9\r\n")}, "203.0.113.9", false},
      {std::pair{500, std::string("203.0.113.9")}, "", true},
      {std::nullopt, "", true},
  };
  for (const auto& c : cases) {
    // A new capture per case, so an error logged in one case isn't counted in the next.
    engine::LogCapture log;
    const auto sent = Run(c.echo);
    ASSERT_NE(sent, nullptr) << c.address;
    EXPECT_EQ(sent->UserIp, c.address);
    EXPECT_EQ(sent->UserType, eNetSNSAccessType::VISTORA);
    EXPECT_EQ(sent->OsType, 29);
    EXPECT_EQ(sent->UserId, "pc-user");
    EXPECT_EQ(sent->Pwd, "pc-pw-planted");
    EXPECT_EQ(sent->ProtoclVer, 1);
    EXPECT_EQ(sent->BuildVer, 5756);
    EXPECT_EQ(sent->IdToken, "pc-id-token-planted");
    EXPECT_EQ(sent->UserPlatformType, VORN::eNetClientPlatformType::ANDROID);
    bool error = false;
    for (const auto& e : log.entries()) {
      error |= e.message.find("!!! PcLogin Failed Recv IP Error") != std::string::npos;
      // The address identifies the player, the rest are credentials.
      for (const char* hidden : {"203.0.113.9", "pc-pw-planted", "pc-id-token-planted"})
        EXPECT_EQ(e.message.find(hidden), std::string::npos) << e.message;
    }
    EXPECT_EQ(error, c.errorLogged);
    // Run() waits only while there is no Login request. Without this the next case would stop
    // waiting at once and return the previous case's request.
    server_->sent.clear();
  }
}

TEST(signinSettings, ValuesComeFromTheSettingsAndBadFilesAreRefused) {
  // The two raw strings are joined into one JSON text. The keys of loginWebHosts are the service
  // types in upper case, unlike the lower-case names in the patch-verify entry.
  const auto s = VORN::SignInSettings::FromJson(
      R"({"facebookAppId":"a1","urlScheme":"my.scheme","attributionCurrencyCode":"IDR","ipEchoUrl":"https://e.test/ip",)"
      R"("loginWebHosts":{"LIVE":"l.test","QA":"q.test"}})");
  EXPECT_EQ(s.facebookAppId, "a1");
  EXPECT_EQ(s.urlScheme, "my.scheme");
  EXPECT_EQ(s.attributionCurrencyCode, "IDR");
  EXPECT_EQ(s.ipEchoUrl, "https://e.test/ip");
  EXPECT_EQ(s.loginWebHosts.at(Arvelin::eAppServiceType::LIVE), "l.test");
  EXPECT_EQ(s.loginWebHosts.at(Arvelin::eAppServiceType::QA), "q.test");
  // Two ways to be refused: a root that isn't an object, and a known key whose value has the wrong
  // type.
  EXPECT_THROW(VORN::SignInSettings::FromJson("[1]"), runtime::FormatException);
  EXPECT_THROW(VORN::SignInSettings::FromJson(R"({"urlScheme":3})"), runtime::FormatException);
}

}  // namespace

#include "shell/GameMain.h"
#include "startup/AnalyticsManager.h"
#include "startup/SignInRegistration.h"

namespace {

// Registering only stores makers by name. Each maker, when run as a routine, adds its manager to
// the object it is given.
TEST(signinRegistration, TheMainObjectMakesTheSignInManagersOnItself) {
  // Engine, makers and windows are shared by the whole process, so they are reset before the test
  // and again after it.
  engine::Engine::Reset();
  VORN::GameMain::ResetForTests();
  VORN::Experimental::RegisterSignInManagers();
  auto* main = engine::GameObject::Create("GameMain");
  // Any behaviour can run the makers' routines.
  auto* runner = engine::GameObject::Create("runner")->AddComponent<VORN::ConfigManager>();
  for (const char* name : {"AccountManager", "AnalyticsManager"}) {
    const auto* maker = VORN::GameMain::FindManagerMaker(name);
    // The pointer is tested before its make member, so a name that was never registered fails here
    // instead of being dereferenced.
    ASSERT_TRUE(maker && maker->make) << name;
    runner->StartRoutine(maker->make(main, nullptr));
  }
  engine::Engine::RunFrames(2, 1.0f / 60.0f);
  auto* account = VORN::Experimental::AccountManager::inst();
  ASSERT_NE(account, nullptr);
  // The manager must sit on the object passed to its maker, not on the runner that carried the
  // routine.
  EXPECT_EQ(account->gameObject(), main);
  auto* analytics = VORN::AnalyticsManager::inst();
  ASSERT_NE(analytics, nullptr);
  EXPECT_TRUE(analytics->analytics) << "initialised";
  EXPECT_TRUE(VORN::Experimental::SignInWindows::inst().openProviderSelect) << "the popups' host is installed";
  // Empties the hooks the registration installed, so that later tests don't open the real popups.
  VORN::Experimental::SignInWindows::inst() = {};
  VORN::GameMain::ResetForTests();
  engine::Engine::Reset();
}

}  // namespace
