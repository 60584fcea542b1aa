/*
 * Signs the player in through one of several account kinds and hands the outcome to the caller's
 * handler as an sAuthResult. IdAuthenticator owns the providers and gives those available now to a
 * selection window. Google, Apple and Facebook run as routines on AccountManager, since they wait
 * for outside services; the ID account is left to its own window and the guest to a confirmation
 * dialog. Facebook takes the longest path: the verifier goes to the login server, a web view shows
 * the dialog, and page events or a scheme message bring the outcome back. Its _attempt separates
 * current callbacks from those of earlier attempts.
 */
#include "startup/AuthProviders.h"

#include <chrono>

#include "engine/Log.h"
#include "engine/Time.h"
#include "messages/c2ls/SignInCodes.h"
#include "messages/common/Crypto.h"
#include "shell/BuildSettingDocument.h"
#include "shell/SystemSettingDocument.h"
#include "shell/Utils.h"
#include "startup/AccountManager.h"
#include "startup/SignInServer.h"
#include "startup/SignInSettings.h"
#include "startup/SignInWindows.h"
#include "state/DataManager.h"
#include "tables/TableManager.h"

namespace VORN::Experimental {
namespace {

using Types::sAuthResult;
namespace C2LS = NetPacket::C2LS;

// Successful results start from this too: callers set isSuccess and the fields they have, and
// authToken stays absent until somebody assigns it.
sAuthResult Failed(eNetSNSAccessType kind) {
  sAuthResult r;
  r.snsType = kind;
  return r;
}

void CleanUp() {
  if (auto* m = AccountManager::inst()) m->CleanUpAccountData();
}

// The account manager takes over the routine, so a provider's Authenticate returns before the
// sign-in has finished. Without an account manager the routine is dropped.
void RunAsLoginRoutine(engine::Routine routine) {
  if (auto* m = AccountManager::inst()) m->StartLoginRoutine(std::move(routine));
}

// The wait ends for either reason and does not say which, so the caller must look at its own
// result afterwards. The shared flag is captured by value, which keeps it alive for a callback
// that arrives after the deadline. Started at second 50 with 120 seconds, it gives up at second
// 170.
engine::WaitUntil UntilOrTimeOut(const std::shared_ptr<bool>& done, float seconds) {
  const float deadline = engine::Time::realtimeSinceStartup() + seconds;
  return engine::WaitUntil{[done, deadline] { return *done || engine::Time::realtimeSinceStartup() >= deadline; }};
}

// RFC 3986 unreserved characters stay; every other byte becomes %XX.
std::string EscapeDataString(std::string_view text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  // The byte must be unsigned: with a signed char, bytes from 0x80 up would be negative and the
  // shift below would index outside hex.
  for (unsigned char c : text) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
        c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      // The high four bits give the first digit and the low four the second: '/' is 0x2F, so it
      // becomes "%2F", and ':' is 0x3A, so "%3A".
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

}  // namespace

// ---- Google.

cAuthProviderGoogle::cAuthProviderGoogle() {
  // Read once, when the provider is built, so the settings must be loaded before the authenticator
  // is constructed.
  _configuration.webClientId = SignInSettings::Current().googleWebClientId;
  _configuration.useGameSignIn = false;
  _configuration.requestEmail = true;
  _configuration.requestIdToken = true;
  _configuration.requestAuthCode = true;
}

void cAuthProviderGoogle::Authenticate(Types::OnAuthComplete onAuthComplete_, Types::OnLogoutComplete) {
  RunAsLoginRoutine(CoGoogleAuth(std::move(onAuthComplete_)));
}

void cAuthProviderGoogle::Logout() { CleanUp(); }

engine::Routine cAuthProviderGoogle::CoGoogleAuth(Types::OnAuthComplete onAuthComplete_) {
  auto* google = engine::PlatformServices::GoogleSignIn();
  sAuthResult result = Failed(eNetSNSAccessType::GOOGLE);
  // Without the platform service the attempt fails at once, with no wait.
  if (!google) {
    if (onAuthComplete_) onAuthComplete_(result);
    co_return;
  }
  google->Configure(_configuration);
  auto done = std::make_shared<bool>(false);
  // Both flag and outcome live on the heap and are shared with the callback, so a reply after the
  // time-out still writes to valid memory even though this routine has ended.
  auto outcome = std::make_shared<engine::TaskResult<engine::GoogleUser>>();
  google->SignIn([done, outcome](engine::TaskResult<engine::GoogleUser> r) {
    *outcome = std::move(r);
    *done = true;
  });
  co_await UntilOrTimeOut(done, kSignInTaskTimeOut);
  // After a time-out the outcome is still the default-built one, and the result goes out as Failed
  // made it unless that counts as ok.
  if (outcome->ok()) {
    result.isSuccess = true;
    result.snsId = outcome->value.userId;
    result.authToken = outcome->value.authCode;
    result.idToken = outcome->value.idToken;
    result.email = outcome->value.email;
    result.password = outcome->value.idToken;
  }
  if (onAuthComplete_) onAuthComplete_(result);
  // The next sign-in asks for an account again.
  if (result.isSuccess) google->SignOut();
}

// ---- Apple.

void cAuthProviderApple::Authenticate(Types::OnAuthComplete onAuthComplete_, Types::OnLogoutComplete) {
  RunAsLoginRoutine(AOS_AppleAuth(std::move(onAuthComplete_)));
}

void cAuthProviderApple::Logout() { CleanUp(); }

// Ends only the cloud service's session; Logout instead clears the account data held by
// AccountManager.
void cAuthProviderApple::SignOut() {
  if (auto* cloud = engine::PlatformServices::CloudAuth()) cloud->SignOut();
}

// Runs two tasks in a row, the provider sign-in and then the fetch of its id token, and reports
// success only when both succeed. Each wait has its own limit of 120 seconds, so an attempt can
// last about 240 seconds before it gives up.
engine::Routine cAuthProviderApple::AOS_AppleAuth(Types::OnAuthComplete onAuthComplete_) {
  // Every failure reports {false}, so the caller never waits on a dead attempt.
  const auto fail = [onAuthComplete_] {
    if (onAuthComplete_) onAuthComplete_(Failed(eNetSNSAccessType::APPLE));
  };
  auto* cloud = engine::PlatformServices::CloudAuth();
  if (!cloud) {
    fail();
    co_return;
  }
  engine::FederatedProviderData provider;
  provider.providerId = SignInSettings::Current().appleProviderId;
  provider.scopes = {"name"};
  provider.customParameters = {{"language", "ko-KR"}};
  auto done = std::make_shared<bool>(false);
  auto user = std::make_shared<engine::TaskResult<engine::CloudUser>>();
  cloud->SignInWithProvider(provider, [done, user](engine::TaskResult<engine::CloudUser> r) {
    *user = std::move(r);
    *done = true;
  });
  co_await UntilOrTimeOut(done, kSignInTaskTimeOut);
  // Only Ok goes on to the token request; the other cases log their reason, report the failure and
  // end the routine.
  switch (user->status) {
    case engine::TaskStatus::Null:
      engine::Log::Info("cAuthProviderApple.AOS_AppleAuth() >> TASK RESULT IS NULL !!! " + user->error);
      fail();
      co_return;
    case engine::TaskStatus::Canceled:
      engine::Log::Info("cAuthProviderApple.AOS_AppleAuth() >> TASK CANCELED !!! " + user->error);
      fail();
      co_return;
    case engine::TaskStatus::Faulted:
      engine::Log::Error("cAuthProviderApple.AOS_AppleAuth() >> TASK FAILED  !!! " + user->error);
      fail();
      co_return;
    case engine::TaskStatus::Ok:
      break;
  }
  *done = false;
  // The flag is shared by both tasks, so it has to be back at false before this second request;
  // left at true, the wait below would end at once with an empty token.
  auto token = std::make_shared<engine::TaskResult<std::string>>();
  cloud->GetIdToken(false, [done, token](engine::TaskResult<std::string> r) {
    *token = std::move(r);
    *done = true;
  });
  co_await UntilOrTimeOut(done, kSignInTaskTimeOut);
  if (token->status == engine::TaskStatus::Canceled) {
    engine::Log::Info("cAuthProviderApple.AOS_AppleAuth() >> TOKEN TASK CANCELED !!! " + token->error);
    fail();
    co_return;
  }
  if (!token->ok()) {
    engine::Log::Error("cAuthProviderApple.AOS_AppleAuth() >> TOKEN TASK FAILED  !!! " + token->error);
    fail();
    co_return;
  }
  // The user and token were already copied into this routine's own objects, so ending the session
  // here does not affect the result built below.
  cloud->SignOut();
  sAuthResult result = Failed(eNetSNSAccessType::APPLE);
  result.isSuccess = true;
  result.snsId = user->value.userId;
  // The one token fills both authToken and idToken, as this path obtains no separate authorization
  // code.
  result.authToken = token->value;
  result.idToken = token->value;
  if (onAuthComplete_) onAuthComplete_(result);
}

// ---- Facebook.

// One sign-in attempt: its handler, its web view and whether it has reported.
struct cAuthProviderFacebook::Attempt {
  Types::OnAuthComplete onAuthComplete;
  std::string redirectUrl;
  std::shared_ptr<SignInWebView> view;
  // Set by OnPageStarted once the view reaches redirectUrl; until then OnMessageReceived ignores
  // scheme messages.
  bool pageAtRedirect = false;
  // Keeps Report to one result per attempt, whichever of the failure paths or page events comes
  // first.
  bool reported = false;
};

// The endpoint is fixed at construction from the host in the settings, while the application id
// and redirect address are read anew for each attempt.
cAuthProviderFacebook::cAuthProviderFacebook() {
  _FacebookAuthorizationEndpoint = "https://" + SignInSettings::Current().facebookOAuthHost + kAuthorizationPath;
}

cAuthProviderFacebook::~cAuthProviderFacebook() = default;

void cAuthProviderFacebook::Authenticate(Types::OnAuthComplete onAuthComplete_, Types::OnLogoutComplete) {
  RunAsLoginRoutine(StartFacebookLogin(std::move(onAuthComplete_)));
}

void cAuthProviderFacebook::Logout() { CleanUp(); }

void cAuthProviderFacebook::ClearLoginData() {
  _IsOauthComplete = false;
  _facebookAuthCode.clear();
}

// With no service or an empty token, done is called before this function returns; otherwise it is
// called from the service's callback. Callers must cope with both.
void cAuthProviderFacebook::SignInWithCustomTokenFireBase(const std::string& customToken,
                                                          std::function<void(bool)> done) {
  auto* cloud = engine::PlatformServices::CloudAuth();
  if (!cloud || customToken.empty()) {
    if (done) done(false);
    return;
  }
  cloud->SignInWithCustomToken(customToken, [done](engine::TaskResult<engine::CloudUser> r) {
    if (done) done(r.ok());
  });
}

// The client's own patch-verify entry says which service it talks to; the
// configuration's service source is set by nothing on the client's road.
Arvelin::eAppServiceType cAuthProviderFacebook::GetVerifyServeiceType() {
  // The match is exact and case-sensitive. Any other text gives UNKNOWN, for which GetRedirectUrl
  // returns an empty string, and StartFacebookLogin then refuses the attempt.
  const std::string& kind = BuildSettingDocument::patchVerifyType();
  if (kind == "qa") return Arvelin::eAppServiceType::QA;
  if (kind == "qa2") return Arvelin::eAppServiceType::QA2;
  if (kind == "live") return Arvelin::eAppServiceType::LIVE;
  if (kind == "review") return Arvelin::eAppServiceType::REVIEW;
  return Arvelin::eAppServiceType::UNKNOWN;
}

std::string cAuthProviderFacebook::GetRedirectUrl() {
  const auto& hosts = SignInSettings::Current().loginWebHosts;
  const auto kind = GetVerifyServeiceType();
  switch (kind) {
    case Arvelin::eAppServiceType::QA:
    case Arvelin::eAppServiceType::QA2:
    case Arvelin::eAppServiceType::REVIEW:
    case Arvelin::eAppServiceType::LIVE: {
      const auto it = hosts.find(kind);
      if (it == hosts.end() || it->second.empty()) return {};
      return "https://" + it->second + "/FacebookAuth";
    }
    default:
      return {};
  }
}

std::string cAuthProviderFacebook::AuthorizationUrl(const std::string& endpoint, const std::string& clientId,
                                                    const std::string& redirectUrl, const std::string& state,
                                                    const std::string& challenge) {
  // Only redirectUrl is escaped. The other values are joined as they stand, so they must already
  // be fit for a query. S256 tells the service that the challenge is the SHA-256 form of the
  // verifier, so the two must come from the same attempt.
  return endpoint + "?client_id=" + clientId + "&redirect_uri=" + EscapeDataString(redirectUrl) +
         "&response_type=code&scope=public_profile&state=" + state + "&code_challenge=" + challenge +
         "&code_challenge_method=S256";
}

bool cAuthProviderFacebook::VornFacebookAuthReceived(const std::string& url) {
  // The old outcome is wiped before parsing, so a message that cannot be read never leaves an
  // earlier attempt's code behind.
  _isSuccessDeepLink = false;
  _facebookAuthCode.clear();
  const auto query = Arvelin::Utils::ParseQueryString(url);
  // Set even when the query cannot be parsed: it says that an answer came, not that it was good.
  // "result=SUCCESS&auth_code=abc" returns true, while "result=SUCCESS" alone sets
  // _isSuccessDeepLink but returns false for want of a code.
  _IsOauthComplete = true;
  if (!query) return false;
  std::string value;
  if (query->TryGetValue("result", value)) _isSuccessDeepLink = value.find("SUCCESS") != std::string::npos;
  if (query->TryGetValue("auth_code", value)) _facebookAuthCode = value;
  return _isSuccessDeepLink && !_facebookAuthCode.empty();
}

void cAuthProviderFacebook::Send_Facebook_PKCE_ClientToServer(const std::string& state_,
                                                              const std::string& codeVerifier) {
  C2LS::sNetSend_PKCET net;
  net.UserType = eNetSNSAccessType::FACEBOOK;
  net.State = state_;
  net.CodeVerifier = codeVerifier;
  // A weak reference, so that a pending request does not keep a replaced attempt and its web view
  // alive.
  std::weak_ptr<Attempt> attempt = _attempt;
  SignInServer::inst().SendPKCE(
      std::move(net),
      [this, attempt](const SignInServer::PPResult& r) {
        if (attempt.expired() || attempt.lock() != _attempt) return;  // an earlier attempt's reply
        const auto reply = r.Get<C2LS::sNetRecv_PKCET>();
        engine::Log::Info(reply && reply->Result == eNetResultType::SUCCESS ? "SUCCESS -- Send_X_PKCE_ClientToServer"
                                                                           : "Error -- Send_X_PKCE_ClientToServer");
        // Ends the wait in StartFacebookLogin, which polls this flag.
        _pkceResult = true;
      },
      {});
}

bool cAuthProviderFacebook::OnShouldClose() {
  _sendAuthCodePkct = true;
  return true;
}

void cAuthProviderFacebook::Report(bool isSuccess) {
  if (!_attempt || _attempt->reported) return;
  // Marked before the handler is called, so that a further call to Report from within it does
  // nothing for this attempt.
  _attempt->reported = true;
  sAuthResult r = Failed(eNetSNSAccessType::FACEBOOK);
  r.isSuccess = isSuccess;
  // Reads the code stored by VornFacebookAuthReceived, which therefore has to run before a
  // successful report.
  if (isSuccess) r.authToken = _facebookAuthCode;
  // The provider choice stays up unchanged: without a word the player cannot
  // tell a failed sign-in from one still under way.
  if (!isSuccess) Utils::OpenMsg("ERRMSG_LOGIN_FAIL");
  if (_attempt->onAuthComplete) _attempt->onAuthComplete(r);
}

void cAuthProviderFacebook::EndView() {
  if (!_attempt || !_attempt->view) return;
  // This copy keeps the view alive through the calls below, even if one of them leads to _attempt
  // being replaced.
  auto view = _attempt->view;
  view->RemoveUrlScheme(SignInSettings::Current().urlScheme);
  view->Hide(false, false, 0.4f);
  view->Close();
}

void cAuthProviderFacebook::OnPageStarted(const std::string& url) {
  if (!_attempt || !_attempt->view) return;
  _attempt->view->CleanCache();
  _attempt->view->AddUrlScheme(SignInSettings::Current().urlScheme);
  const std::string& redirect = _attempt->redirectUrl;
  if (redirect.empty() || url.compare(0, redirect.size(), redirect) != 0) return;
  _attempt->pageAtRedirect = true;
  const auto query = Arvelin::Utils::ParseQueryString(url);
  std::string error;
  // A redirect page without an error is no result yet: the view stays open and the outcome comes
  // through OnMessageReceived.
  if (!query || !query->TryGetValue("error", error) || error.empty()) return;
  engine::Log::Info("Facebook login canceled or failed. error: " + error);
  Report(false);
  EndView();
}

void cAuthProviderFacebook::OnMessageReceived(const std::string& raw, size_t argumentCount) {
  // A message without arguments is no answer, so the attempt goes on and the view stays open.
  if (!_attempt || argumentCount == 0) return;
  // Only the redirect page may hand back a code; any other page's message is ignored.
  if (!_attempt->pageAtRedirect) {
    engine::Log::Warning("cAuthProviderFacebook >> scheme message before the redirect page: ignored");
    return;
  }
  // Success or not, a message from the redirect page is final: it is parsed, reported once, and
  // the view is closed.
  const bool ok = VornFacebookAuthReceived(raw);
  if (!ok) engine::Log::Warning("cAuthProviderFacebook >> the redirect page reported no success");
  Report(ok);
  EndView();
}

engine::Routine cAuthProviderFacebook::StartFacebookLogin(Types::OnAuthComplete onAuthComplete_) {
  // Replacing _attempt is what retires the previous one: its late callbacks compare their own
  // reference with _attempt and do nothing.
  _attempt = std::make_shared<Attempt>();
  _attempt->onAuthComplete = std::move(onAuthComplete_);
  // Held weakly because the attempt owns the view and the view's events hold this reference; a
  // strong one could make a cycle that never frees them.
  const std::weak_ptr<Attempt> mine = _attempt;
  // Each attempt waits for its own verifier to reach the server.
  _pkceResult = false;
  _isSuccessDeepLink = false;
  _sendAuthCodePkct = false;
  const auto& settings = SignInSettings::Current();
  const std::string clientId = settings.facebookAppId;
  const std::string state = NetPacket::NewGuidText();
  _attempt->redirectUrl = GetRedirectUrl();
  auto& windows = SignInWindows::inst();
  // Checked before anything is sent, so the login server gets no verifier for a sign-in that
  // cannot open.
  if (clientId.empty() || _attempt->redirectUrl.empty() || !windows.makeWebView) {
    engine::Log::Error("cAuthProviderFacebook >> no Facebook sign-in in this service");
    Report(false);
    co_return;
  }
  // The verifier goes only to the login server, and the dialog's address carries just the
  // challenge derived from it.
  const std::string verifier = Arvelin::Utils::GenerateCodeVerifier();
  const std::string challenge = Arvelin::Utils::GenerateCodeChallenge(verifier);
  Send_Facebook_PKCE_ClientToServer(state, verifier);
  const float deadline = engine::Time::realtimeSinceStartup() + kPkceTimeOut;
  const engine::WaitUntil waited{[this, deadline] { return _pkceResult || engine::Time::realtimeSinceStartup() >= deadline; }};
  co_await waited;
  // A newer attempt may have begun during the wait. _pkceResult then belongs to that one, so this
  // routine stops without touching it or reporting.
  if (mine.expired() || mine.lock() != _attempt) co_return;
  if (!_pkceResult) {
    engine::Log::Error("cAuthProviderFacebook >> no answer to the PKCE request");
    Report(false);
    co_return;
  }
  const std::string url = AuthorizationUrl(_FacebookAuthorizationEndpoint, clientId, _attempt->redirectUrl, state,
                                           challenge);
  _attempt->view = windows.makeWebView();
  if (!_attempt->view) {
    Report(false);
    co_return;
  }
  // The events are handed over in Open, before Load, so the first page start is already seen. The
  // routine ends after Show; from then on these callbacks carry the attempt.
  SignInWebView::Events events;
  events.onPageStarted = [this, mine](const std::string& page) {
    if (mine.lock() == _attempt) OnPageStarted(page);
  };
  events.onMessageReceived = [this, mine](const std::string& raw, size_t count) {
    if (mine.lock() == _attempt) OnMessageReceived(raw, count);
  };
  events.onShouldClose = [this] { return OnShouldClose(); };
  _attempt->view->Open("X", std::move(events));
  _attempt->view->Load(url);
  _attempt->view->Show();
}

// ---- ID account.

void cAuthProviderVistora::Authenticate(Types::OnAuthComplete onAuthComplete_,
                                        Types::OnLogoutComplete onLogoutComplete_) {
  // The login window takes over both handlers and the whole sign-in; with no opener set, nothing
  // happens and neither handler is called.
  auto& windows = SignInWindows::inst();
  if (windows.openVistoraLogin) windows.openVistoraLogin(std::move(onAuthComplete_), std::move(onLogoutComplete_), "");
}

void cAuthProviderVistora::Logout() { CleanUp(); }

// ---- Guest.

void cAuthProviderGuest::Authenticate(Types::OnAuthComplete onAuthComplete_,
                                      Types::OnLogoutComplete onLogoutComplete_) {
  // Copied, not moved, because the dialog's callback below captures the same handler.
  _onLogInResult = onAuthComplete_;
  _onLogoutResult = std::move(onLogoutComplete_);
  Utils::OpenUIPopUp_CancelOK(
      TableManager::GetLocalizeString("POP_GUESTLOGIN_WARNING"),
      [onAuthComplete_](eDialogButtonType button) {
        // Only the right button makes a guest. Any other button just closes the dialog and reports
        // nothing.
        if (button == eDialogButtonType::RightButton) {
          engine::Log::Info("SendPkt_GuestRegister(SUCCESS)");
          const int64_t now = utcNowSeconds
                                  ? utcNowSeconds()
                                  : std::chrono::duration_cast<std::chrono::seconds>(
                                        std::chrono::system_clock::now().time_since_epoch())
                                        .count();
          // The id is made on the client, with no request to the server. It must have at least 6
          // characters, or the substr below throws std::out_of_range.
          const std::string guestId = NetPacket::C2LS::MakeGuestId(now);
          // Stored before the handler runs, so that code called from it already finds the guest's
          // id.
          if (auto* data = DataManager::inst()) data->SetAccountId(guestId);
          // "GUEST-" + 14 digits of time + "-" + random part.
          const std::string toast = "Guest_" + guestId.substr(6, 14);
          Utils::OpenMsg("POP_GUESTLOGIN_TOAST_MESSAGE", {runtime::FormatArg(toast)});
          sAuthResult r = Failed(eNetSNSAccessType::GUEST);
          r.isSuccess = true;
          r.snsId = guestId;
          r.authToken = std::string();  // a guest has no code: an empty one
          if (onAuthComplete_) onAuthComplete_(r);
        }
        Utils::Popups().CloseDialog(eDialogWindow::Common);
      },
      "UI_POPUP_NOTIFICATION_TOP");
}

void cAuthProviderGuest::Logout() { CleanUp(); }

void cAuthProviderGuest::SendPkt_GuestRegister(
    std::function<void(std::shared_ptr<C2LS::sNetRecv_RegisterT>)> onReceived_) {
  C2LS::sNetSend_RegisterT net;
  net.UserType = eNetSNSAccessType::GUEST;
  net.OsType = static_cast<int32_t>(AccountManager::STORE_PLATFORM_TYPE);
  SignInServer::inst().SendRegister(
      std::move(net),
      [onReceived_](const SignInServer::PPResult& r) {
        // The reply is passed on as Get returns it, so the receiver should check for null, as the
        // PKCE reply's handler does.
        if (onReceived_) onReceived_(r.Get<C2LS::sNetRecv_RegisterT>());
      },
      {});
}

// ---- The authenticator.

IdAuthenticator::IdAuthenticator()
    : _authProviderGoogle(std::make_shared<cAuthProviderGoogle>()),
      _authProviderApple(std::make_shared<cAuthProviderApple>()),
      _authProviderFacebook(std::make_shared<cAuthProviderFacebook>()),
      _authProviderVistora(std::make_shared<cAuthProviderVistora>()),
      _authProviderGueset(std::make_shared<cAuthProviderGuest>()) {}

void IdAuthenticator::Initialize() {
  _authProviderGoogle->Initialize();
  _authProviderApple->Initialize();
  _authProviderFacebook->Initialize();
  _authProviderVistora->Initialize();
  _authProviderGueset->Initialize();
}

// Built anew on each call, so a change in services or settings shows at the next selection. The
// list is never empty, because the ID account is added without a condition.
std::vector<std::shared_ptr<Types::IAuthProvider>> IdAuthenticator::OfferedProviders() const {
  std::vector<std::shared_ptr<Types::IAuthProvider>> offered;
  if (engine::PlatformServices::GoogleSignIn()) offered.push_back(_authProviderGoogle);
  if (engine::PlatformServices::CloudAuth()) offered.push_back(_authProviderApple);
  // The cloud service is required here as well, since SignInWithCustomTokenFireBase cannot succeed
  // without it.
  if (SystemSettingDocument::USE_FACEBOOK_LOGIN() && engine::PlatformServices::CloudAuth()) {
    offered.push_back(_authProviderFacebook);
  }
  offered.push_back(_authProviderVistora);
  if (BuildSettingDocument::isShowGuestLogin()) offered.push_back(_authProviderGueset);
  return offered;
}

void IdAuthenticator::Authenticate(Types::OnAuthComplete onAuthComplete_, Types::OnLogoutComplete onLogoutComplete_) {
  auto& windows = SignInWindows::inst();
  // With no selection window set, the request is dropped and neither handler is called.
  if (windows.openProviderSelect) {
    windows.openProviderSelect(std::move(onAuthComplete_), std::move(onLogoutComplete_), OfferedProviders());
  }
}

void IdAuthenticator::Logout() {
  // The current user type picks the provider, so call this while AccountManager still holds it;
  // the cleanup comes after the choice.
  switch (AccountManager::UserType()) {
    case eNetSNSAccessType::GUEST: _authProviderGueset->Logout(); break;
    case eNetSNSAccessType::GOOGLE: _authProviderGoogle->Logout(); break;
    case eNetSNSAccessType::APPLE: _authProviderApple->Logout(); break;
    default: break;
  }
}

SignInWindows& SignInWindows::inst() {
  // Built on first use and shared by the whole program. Its openers may be unset, which is why
  // callers test each one before using it.
  static SignInWindows windows;
  return windows;
}

}  // namespace VORN::Experimental
