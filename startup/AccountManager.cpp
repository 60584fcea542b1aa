#include "startup/AccountManager.h"

#include "engine/SystemInfo.h"
#include "engine/Log.h"
#include "engine/platform/PlatformServices.h"
#include "engine/web/WebRequest.h"
#include "framework/SecurityPlayerPrefs.h"
#include "shell/BuildSettingDocument.h"
#include "shell/ConfigManager.h"
#include "shell/Utils.h"
#include "startup/AuthProviders.h"
#include "startup/SignInServer.h"
#include "startup/SignInWindows.h"
#include "startup/UIPanel_DebugMode.h"
#include "state/DataManager.h"

namespace VORN::Experimental {
namespace {

using Utility::SecurityPlayerPrefs;
namespace C2LS = NetPacket::C2LS;
using Category = eConfigCategoryType;

constexpr const char* kLoginIdKey = "LOGIN_ID";
constexpr const char* kEmailKey = "EMAIL";
constexpr const char* kPasswordKey = "PASSWORD";
constexpr const char* kGuestLoginIdKey = "GUEST_LOGIN_ID";

eNetSNSAccessType StoredKind(int32_t value) {
  switch (static_cast<eNetSNSAccessType>(value)) {
    case eNetSNSAccessType::GUEST:
    case eNetSNSAccessType::GOOGLE:
    case eNetSNSAccessType::LINE:
    case eNetSNSAccessType::FACEBOOK:
    case eNetSNSAccessType::APPLE:
    case eNetSNSAccessType::X:
    case eNetSNSAccessType::VISTORA:
      if (value >= 0 && value <= 255) return static_cast<eNetSNSAccessType>(value);
      break;
    default:
      break;
  }
  return eNetSNSAccessType::NONE;
}

// A credential the sign-in kind does not give (its outcome holds it empty)
// is left off the wire; an empty one it gives is written (the guest's code).
std::optional<std::string> Opt(const std::string& text) {
  if (text.empty()) return std::nullopt;
  return text;
}

// The device's attribution id as the service gives it; none without the service.
std::optional<std::string> AttributionId() {
  auto* attribution = engine::PlatformServices::Attribution();
  if (!attribution) return std::nullopt;
  return attribution->InstallationId();
}

void CloseSignInWindows() {
  auto& windows = SignInWindows::inst();
  if (!windows.close) return;
  windows.close(eSignInWindow::ProviderSelect);
  windows.close(eSignInWindow::VistoraRegistry);
  windows.close(eSignInWindow::VistoraLogin);
}

}  // namespace

AccountManager::AccountManager() : _authenticator(std::make_unique<IdAuthenticator>()) {}
AccountManager::~AccountManager() = default;

AccountManager* AccountManager::inst() {
  Arvelin::BaseAccountManager* base = Arvelin::BaseAccountManager::inst();
  return dynamic_cast<AccountManager*>(base);
}

eNetSNSAccessType AccountManager::UserType() {
  auto* m = inst();
  return m ? m->_userType : eNetSNSAccessType::NONE;
}

std::string AccountManager::LoginId() {
  auto* m = inst();
  return m ? m->_loginId : std::string();
}

std::string AccountManager::AccountId() {
  auto* m = inst();
  return m ? m->_accountId : std::string();
}

Types::IAuthenticator& AccountManager::authenticator() { return *_authenticator; }

void AccountManager::OnDestroy() {
  *_alive = false;
  BaseAccountManager::OnDestroy();
}

engine::Routine AccountManager::Initialize() {
  _userType = StoredKind(ConfigManager::GetInt_Common(Category::USER, eConfigKeyType::PLATFORM_USER_TYPE, 0));
  _email = SecurityPlayerPrefs::GetString(kEmailKey, "");
  _password = SecurityPlayerPrefs::GetString(kPasswordKey, "");  // never stored: always empty
  // A guest's id is its credential and lives only in the enciphered store;
  // every other kind keeps its own id, so a former guest id is never sent
  // under another kind.
  _loginId = _userType == eNetSNSAccessType::GUEST
                 ? SecurityPlayerPrefs::GetString(kGuestLoginIdKey, "")
                 : ConfigManager::GetString_Common(Category::PLATFORM, kLoginIdKey, "");
  _authenticator->Initialize();
  co_return;
}

bool AccountManager::HasLoginInfo() const {
  if (_userType == eNetSNSAccessType::GUEST && !_loginId.empty()) return true;
  if (_userType == eNetSNSAccessType::NONE) return false;
  return !_loginId.empty() && !_password.empty();
}

void AccountManager::Login(OnAuthComplete onAuthComplete_, OnLoginComplete onLoginComplete_,
                           Types::OnLogoutComplete onLogOutComplete_) {
  if (!HasLoginInfo()) {
    StartAuthenticate(onAuthComplete_, onLoginComplete_, onLogOutComplete_, false);
    // An ID account keeps its id but not its password: ask for the password
    // over the provider choice, the id filled in.
    auto& windows = SignInWindows::inst();
    if (_userType == eNetSNSAccessType::VISTORA && !_loginId.empty() && windows.openVistoraLogin) {
      std::weak_ptr<bool> alive = _alive;
      windows.openVistoraLogin(
          [this, alive, onAuthComplete_, onLoginComplete_](const sAuthResult& result) {
            if (!alive.expired()) CompleteAuth(result, onAuthComplete_, onLoginComplete_, false);
          },
          onLogOutComplete_, _loginId);
    }
    return;
  }
  sAuthResult result;
  result.isSuccess = true;
  result.snsType = _userType;
  result.snsId = _loginId;
  result.email = _email;
  result.password = _password;
  if (onAuthComplete_) onAuthComplete_(result);
  const auto kind = _userType;
  SendPkt_Login(result, onLoginComplete_, [onAuthComplete_, kind] {
    if (!onAuthComplete_) return;
    sAuthResult failed;
    failed.snsType = kind;
    onAuthComplete_(failed);
  });
}

void AccountManager::StartAuthenticate(OnAuthComplete onAuthComplete_, OnLoginComplete onLoginComplete_,
                                       Types::OnLogoutComplete OnLogOutComplete_, bool IsLinked_) {
  std::weak_ptr<bool> alive = _alive;
  _authenticator->Authenticate(
      [this, alive, onAuthComplete_, onLoginComplete_, IsLinked_](const sAuthResult& result) {
        if (!alive.expired()) CompleteAuth(result, onAuthComplete_, onLoginComplete_, IsLinked_);
      },
      std::move(OnLogOutComplete_));
}

void AccountManager::CompleteAuth(const sAuthResult& result, OnAuthComplete onAuthComplete_,
                                  OnLoginComplete onLoginComplete_, bool isLinked_) {
  if (onAuthComplete_) onAuthComplete_(result);
  if (!result.isSuccess) return;
  // A link takes the provider's identity only once the login server agreed
  // (RecvLinkPkt): a refused link leaves the account as it was.
  if (isLinked_) return;
  _userType = result.snsType;
  _loginId = result.snsId;
  _authToken = result.authToken;
  _idToken = result.idToken;
  _email = result.email;
  _password = result.password;
  const auto kind = result.snsType;
  SendPkt_Login(
      result,
      [onLoginComplete_](const Types::cLoginResult& reply) {
        if (onLoginComplete_) onLoginComplete_(reply);
        if (reply.Result == eNetResultType::SUCCESS) CloseSignInWindows();
      },
      [onAuthComplete_, kind] {
        if (!onAuthComplete_) return;
        sAuthResult failed;
        failed.snsType = kind;
        onAuthComplete_(failed);
      });
}

void AccountManager::SendPkt_Login(const sAuthResult& result, OnLoginComplete onRecv_,
                                   std::function<void()> onNoReply_) {
  if (result.snsType == eNetSNSAccessType::GUEST && !BuildSettingDocument::isShowGuestLogin()) {
    engine::Log::Warning("AccountManager.SendPkt_Login() >> guest sign-in is not offered: nothing sent");
    if (onNoReply_) onNoReply_();
    return;
  }
  C2LS::sNetSend_Login_IDT net;
  net.UserType = result.snsType;
  net.OsType = static_cast<int32_t>(STORE_PLATFORM_TYPE);
  net.UserId = Opt(result.snsId);
  net.AuthCode = result.authToken;
  net.AccessToken = Opt(result.accessToken);
  net.IdToken = Opt(result.idToken);
  net.Pwd = Opt(result.password);
  net.Email = Opt(result.email);
  net.ProtoclVer = PROTOCOL_VERSION;
  net.BuildVer = PACKET_BUILD_VERSION;
  net.UserPlatformType = USER_PLATFORM_TYPE;
  net.AppsflyerId = AttributionId();
  std::weak_ptr<bool> alive = _alive;
  const auto kind = result.snsType;
  SignInServer::inst().SendLogin_ID(
      std::move(net),
      [this, alive, kind, onRecv_, onNoReply_](const SignInServer::PPResult& r) {
        if (alive.expired()) return;
        const auto reply = r.Get<C2LS::sNetRecv_Login_IDT>();
        if (!reply) {
          // A reply that gives no record is lost like one that never came.
          const std::string why = r.Error.value_or("the reply of Login_ID gives no record");
          engine::Log::Error("AccountManager.SendPkt_Login() >> " + why);
          Utils::OpenUIPopUp_WebServerDisconnect(
              "", eWebServerType::LOGIN, static_cast<int32_t>(engine::WebRequestResult::DataProcessingError),
              r.ErrorCode, why, nullptr);
          if (onNoReply_) onNoReply_();
          return;
        }
        ApplyLoginReply(Types::cLoginResult(*reply), kind, onRecv_, onNoReply_);
      },
      [onNoReply_](const SignInServer::PPResult&) {
        if (onNoReply_) onNoReply_();
      });
}

void AccountManager::ApplyLoginReply(const Types::cLoginResult& reply, eNetSNSAccessType kind, OnLoginComplete onRecv_,
                                     std::function<void()> onNoReply_) {
  Types::cLoginResult result = reply;
  if (result.Result != eNetResultType::SUCCESS) {
    if (result.ErrorMsg && !result.ErrorMsg->empty()) Utils::OpenMsg(*result.ErrorMsg);
    if (onRecv_) onRecv_(result);
    return;
  }
  result.SnsID = _loginId;
  if (kind == eNetSNSAccessType::FACEBOOK) {
    std::weak_ptr<bool> alive = _alive;
    cAuthProviderFacebook::SignInWithCustomTokenFireBase(
        result.FirebaseCustomToken.value_or(""), [this, alive, result, onRecv_, onNoReply_](bool signedIn) {
          if (alive.expired()) return;
          if (!signedIn) {
            engine::Log::Error("AccountManager.SendPkt_Login() >> cloud sign-in failed: nothing saved");
            if (onNoReply_) onNoReply_();
            return;
          }
          SaveAccountData();
          if (onRecv_) onRecv_(result);
        });
    return;
  }
  SaveAccountData();
  if (onRecv_) onRecv_(result);
}

#if VORN_DEVELOPER_BUILD
void AccountManager::TestLogin(const std::string& testLoginId, OnLoginComplete onTestLoginComplete_) {
  // An id alone signs in here: production servers never get the request.
  if (!UIPanel_DebugMode::IsTestLoginAllowed(ConfigManager::CurrentAppServiceType())) {
    engine::Log::Error("AccountManager.TestLogin() >> refused on " +
                       ConfigManager::AppServiceTypeName(ConfigManager::CurrentAppServiceType()) + " servers");
    Types::cLoginResult refused;
    refused.Result = eNetResultType::FAIL;
    if (onTestLoginComplete_) onTestLoginComplete_(refused);
    return;
  }
  _loginId = testLoginId;
  C2LS::sNetSend_TestLoginT net;
  net.UserId = testLoginId;
  net.Pwd = testLoginId;
  // The device's own id as the engine reports it, empty or not.
  net.DeviceUid = engine::SystemInfo::deviceUniqueIdentifier();
  SignInServer::inst().SendTestLogin(
      std::move(net),
      [testLoginId, onTestLoginComplete_](const SignInServer::PPResult& r) {
        const auto reply = r.Get<C2LS::sNetRecv_TestLoginT>();
        Types::cLoginResult result;
        if (reply) {
          result = Types::cLoginResult(*reply, testLoginId);
        } else {
          result.Result = eNetResultType::FAIL;
        }
        if (onTestLoginComplete_) onTestLoginComplete_(result);
      },
      [onTestLoginComplete_](const SignInServer::PPResult&) {
        // The transport failed: the caller must not keep waiting.
        Types::cLoginResult failed;
        failed.Result = eNetResultType::FAIL;
        if (onTestLoginComplete_) onTestLoginComplete_(failed);
      });
}
#endif

void AccountManager::Link(OnAuthComplete onAuthComplete_, OnLoginComplete /*onLoginComplete_ is not used*/,
                          std::function<void(bool)> onLinked_) {
  std::weak_ptr<bool> alive = _alive;
  StartAuthenticate(
      [this, alive, onAuthComplete_, onLinked_](const sAuthResult& result) {
        if (alive.expired()) return;
        if (onAuthComplete_) onAuthComplete_(result);
        // A cancelled or failed choice links nothing: no request for it.
        if (!result.isSuccess) {
          if (onLinked_) onLinked_(false);
          return;
        }
        SendPkt_SNSLinked(
            result.snsType, result.snsId, result.authToken, result.idToken,
            [this, alive, result, onLinked_](std::shared_ptr<C2LS::sNetRecv_SNSLinkedT> reply) {
              if (alive.expired()) return;
              if (SignInWindows::inst().close) SignInWindows::inst().close(eSignInWindow::ProviderSelect);
              RecvLinkPkt(reply, result);
              if (onLinked_) onLinked_(reply && reply->Result == eNetResultType::SUCCESS);
            },
            [onLinked_] {
              if (onLinked_) onLinked_(false);
            });
      },
      nullptr, nullptr, true);
}

void AccountManager::SendPkt_SNSLinked(eNetSNSAccessType userType, const std::string& snsId,
                                       const std::optional<std::string>& authToken, const std::string& idToken,
                                       std::function<void(std::shared_ptr<C2LS::sNetRecv_SNSLinkedT>)> onReceived_,
                                       std::function<void()> onNoReply_) {
  C2LS::sNetSend_SNSLinkedT net;
  net.UserType = userType;
  if (auto* data = DataManager::inst()) net.UserId = data->AccountId();
  net.OsType = static_cast<int32_t>(STORE_PLATFORM_TYPE);
  net.SnsId = Opt(snsId);
  net.AuthToken = authToken;
  net.IdToken = Opt(idToken);
  std::weak_ptr<bool> alive = _alive;
  SignInServer::inst().SendSNSLinked(
      std::move(net),
      [this, alive, onReceived_](const SignInServer::PPResult& r) {
        if (alive.expired()) return;
        if (onReceived_) onReceived_(r.Get<C2LS::sNetRecv_SNSLinkedT>());
        SignInServer::inst().SendNtfyUserTypeSync(_userType);
      },
      [alive, onNoReply_](const SignInServer::PPResult&) {
        if (!alive.expired() && onNoReply_) onNoReply_();
      });
}

void AccountManager::RecvLinkPkt(const std::shared_ptr<C2LS::sNetRecv_SNSLinkedT>& reply, const sAuthResult& result) {
  if (!reply) return;
  if (reply->Result == eNetResultType::SUCCESS) {
    _userType = result.snsType;
    _loginId = result.snsId;
    _authToken = result.authToken;
    _idToken = result.idToken;
    if (result.snsType == eNetSNSAccessType::APPLE) Utils::OpenClientMsg(false, "MSG_ACCOUNT_LINKED_APPLE");
    if (result.snsType == eNetSNSAccessType::GOOGLE) Utils::OpenClientMsg(false, "MSG_ACCOUNT_LINKED_GOOGLE");
    return;
  }
  if (reply->Result == eNetResultType::FAIL) {
    engine::Log::Info("RecvPkt_SNSLinked(FAIL // " + std::to_string(reply->ErrorCode) + ")");
    return;
  }
  engine::Log::Info("RecvPkt_SNSLinked(" + std::string(EnumNameeNetResultType(reply->Result)) + " // " +
                    std::to_string(reply->ErrorCode) + ")");
  Utils::OpenErrorMsg(reply->Result);
}

void AccountManager::SendPkt_SnsRegister(std::function<void(bool)> onRegisterComplete_) {
  C2LS::sNetSend_SNSRegisterT net;
  net.UserType = _userType;
  net.OsType = static_cast<int32_t>(STORE_PLATFORM_TYPE);
  net.SnsId = Opt(_loginId);
  net.AuthToken = _authToken;
  net.IdToken = Opt(_idToken);
  SignInServer::inst().SendSNSRegister(std::move(net), [onRegisterComplete_](const SignInServer::PPResult& r) {
    const auto reply = r.Get<C2LS::sNetRecv_SNSRegisterT>();
    if (!reply) return;
    bool ok = reply->Result == eNetResultType::SUCCESS ||
              (reply->Result == eNetResultType::FAIL && reply->ErrorCode == 1);
    if (!ok) Utils::OpenErrorMsg(reply->Result);
    if (onRegisterComplete_) onRegisterComplete_(ok);
  }, {});
}

void AccountManager::Logout() {
  _authenticator->Logout();
  CleanUpAccountData();
  SignInServer::inst().ForgetLoginToken();
}

void AccountManager::ForgetWithdrawnAccount() {
  Logout();
  SecurityPlayerPrefs::DeleteKey(kGuestLoginIdKey);
  SecurityPlayerPrefs::Save();
}

void AccountManager::CleanUpAccountData() {
  if (auto* data = DataManager::inst()) data->SetAccountId(std::nullopt);
  ConfigManager::DeleteKey_Common(Category::USER, eConfigKeyType::PLATFORM_USER_TYPE);
  _userType = eNetSNSAccessType::NONE;
  ConfigManager::DeleteKey_Common(Category::PLATFORM, kLoginIdKey);
  _loginId.clear();
  SecurityPlayerPrefs::DeleteKey(kEmailKey);
  _email.clear();
  SecurityPlayerPrefs::DeleteKey(kPasswordKey);
  _password.clear();
  _authToken.reset();
  _idToken.clear();
}

void AccountManager::SaveAccountData() {
  ConfigManager::SetInt_Common(Category::USER, eConfigKeyType::PLATFORM_USER_TYPE, static_cast<int32_t>(_userType));
  if (_userType == eNetSNSAccessType::GUEST) {
    // The guest id is a credential: enciphered store only.
    ConfigManager::DeleteKey_Common(Category::PLATFORM, kLoginIdKey);
    if (!_loginId.empty()) SecurityPlayerPrefs::SetString(kGuestLoginIdKey, _loginId);
  } else {
    ConfigManager::SetString_Common(Category::PLATFORM, kLoginIdKey, _loginId);
  }
  if (!_email.empty()) SecurityPlayerPrefs::SetString(kEmailKey, _email);
  // The password and the provider tokens are not kept (the store refuses "PASSWORD").
  SecurityPlayerPrefs::Save();
}

void AccountManager::StartLoginRoutine(engine::Routine routine) {
  StopLoginRoutine();
  _loginRoutine = StartRoutine(std::move(routine));
  _hasLoginRoutine = true;
}

void AccountManager::StopLoginRoutine() {
  if (!_hasLoginRoutine) return;
  StopRoutine(_loginRoutine);
  _hasLoginRoutine = false;
}

bool AccountManager::IsLoginRoutineRunning() const { return _hasLoginRoutine && _loginRoutine.IsRunning(); }

}  // namespace VORN::Experimental
