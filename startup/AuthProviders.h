#pragma once
// One sign-in provider per account kind, each turning the player's choice
// into one sign-in result, and the authenticator that offers them.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Routine.h"
#include "engine/platform/PlatformServices.h"
#include "messages/c2ls/Account_records.h"
#include "framework/Utils.h"
#include "runtime/Dictionary.h"
#include "startup/AuthTypes.h"

namespace VORN::Experimental {

class SignInWebView;

// Every outside task is awaited this long at most (seconds of real time).
inline constexpr float kSignInTaskTimeOut = 120.0f;

class cAuthProviderGoogle final : public Types::IAuthProvider {
 public:
  cAuthProviderGoogle();
  void Authenticate(Types::OnAuthComplete onAuthComplete_, Types::OnLogoutComplete onLogoutComplete_) override;
  eNetSNSAccessType GetAuthProviderType() const override { return eNetSNSAccessType::GOOGLE; }
  void Initialize() override {}
  void Logout() override;
  void ClearLoginData() override {}

  engine::Routine CoGoogleAuth(Types::OnAuthComplete onAuthComplete_);

 private:
  engine::GoogleSignInConfiguration _configuration;
};

class cAuthProviderApple final : public Types::IAuthProvider {
 public:
  void Authenticate(Types::OnAuthComplete onAuthComplete_, Types::OnLogoutComplete onLogoutComplete_) override;
  eNetSNSAccessType GetAuthProviderType() const override { return eNetSNSAccessType::APPLE; }
  void Initialize() override {}
  void Logout() override;
  void ClearLoginData() override {}
  void SignOut();

  engine::Routine AOS_AppleAuth(Types::OnAuthComplete onAuthComplete_);
};

class cAuthProviderFacebook final : public Types::IAuthProvider {
 public:
  static constexpr const char* kAuthorizationPath = "/v23.0/dialog/oauth";
  // The login server must have stored the verifier before the dialog opens.
  static constexpr float kPkceTimeOut = 30.0f;

  cAuthProviderFacebook();
  ~cAuthProviderFacebook() override;
  void Authenticate(Types::OnAuthComplete onAuthComplete_, Types::OnLogoutComplete onLogoutComplete_) override;
  eNetSNSAccessType GetAuthProviderType() const override { return eNetSNSAccessType::FACEBOOK; }
  void Initialize() override {}
  void Logout() override;
  void ClearLoginData() override;

  // Signs in to the cloud sign-in service with the login server's custom
  // token; false when that fails or there is no such service.
  static void SignInWithCustomTokenFireBase(const std::string& customToken, std::function<void(bool)> done);
  static Arvelin::eAppServiceType GetVerifyServeiceType();
  static std::string GetRedirectUrl();
  static std::string AuthorizationUrl(const std::string& endpoint, const std::string& clientId,
                                      const std::string& redirectUrl, const std::string& state,
                                      const std::string& challenge);
  // Reads a scheme message's query; true only for a "result" holding
  // "SUCCESS" with a non-empty "auth_code" and no key twice.
  bool VornFacebookAuthReceived(const std::string& url);
  void Send_Facebook_PKCE_ClientToServer(const std::string& state_, const std::string& codeVerifier);
  bool OnShouldClose();

  engine::Routine StartFacebookLogin(Types::OnAuthComplete onAuthComplete_);

  // State, for the popup and tests.
  bool _IsOauthComplete = false;
  bool _isSuccessDeepLink = false;
  bool _sendAuthCodePkct = false;
  std::string _FacebookAuthorizationEndpoint;
  bool _pkceResult = false;
  std::string _facebookAuthCode;
  std::string _facebookAuthUID;

 private:
  void OnPageStarted(const std::string& url);
  void OnMessageReceived(const std::string& raw, size_t argumentCount);
  void Report(bool isSuccess);
  void EndView();

  struct Attempt;
  std::shared_ptr<Attempt> _attempt;
};

class cAuthProviderVistora final : public Types::IAuthProvider {
 public:
  void Authenticate(Types::OnAuthComplete onAuthComplete_, Types::OnLogoutComplete onLogoutComplete_) override;
  eNetSNSAccessType GetAuthProviderType() const override { return eNetSNSAccessType::VISTORA; }
  void Initialize() override {}
  void Logout() override;
  void ClearLoginData() override {}
};

class cAuthProviderGuest final : public Types::IAuthProvider {
 public:
  // The clock of the guest id (Unix seconds, UTC); the system clock when empty.
  static inline std::function<int64_t()> utcNowSeconds;

  void Authenticate(Types::OnAuthComplete onAuthComplete_, Types::OnLogoutComplete onLogoutComplete_) override;
  eNetSNSAccessType GetAuthProviderType() const override { return eNetSNSAccessType::GUEST; }
  void Initialize() override {}
  void Logout() override;
  void ClearLoginData() override {}
  // The login server's guest registration; the client itself never sends it.
  void SendPkt_GuestRegister(std::function<void(std::shared_ptr<NetPacket::C2LS::sNetRecv_RegisterT>)> onReceived_);

 private:
  Types::OnAuthComplete _onLogInResult;
  Types::OnLogoutComplete _onLogoutResult;
};

class IdAuthenticator final : public Types::IAuthenticator {
 public:
  IdAuthenticator();
  void Authenticate(Types::OnAuthComplete onAuthComplete_, Types::OnLogoutComplete onLogoutComplete_) override;
  void Initialize() override;
  void Logout() override;

  // The providers offered now: Google and Apple only where their services
  // exist, Facebook also only when the service settings ask for it, guest
  // only when the build shows it.
  std::vector<std::shared_ptr<Types::IAuthProvider>> OfferedProviders() const;

  std::shared_ptr<cAuthProviderGoogle> _authProviderGoogle;
  std::shared_ptr<cAuthProviderApple> _authProviderApple;
  std::shared_ptr<cAuthProviderFacebook> _authProviderFacebook;
  std::shared_ptr<cAuthProviderVistora> _authProviderVistora;
  std::shared_ptr<cAuthProviderGuest> _authProviderGueset;
};

}  // namespace VORN::Experimental
