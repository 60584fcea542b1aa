#pragma once
// The player's sign-in identity: which kind of account the device uses, the
// id that goes with it, whether a sign-in can reuse it, the login request,
// linking a further provider, and clean-up at log-out.
//
// Credentials never outlive the run: no password and no provider token is
// stored, so only a guest signs in again by itself; an ID account asks for
// its password with its id filled in, and the other providers sign in anew.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/Routine.h"
#include "framework/ManagerShells.h"
#include "messages/types/LoginResult.h"
#include "startup/AuthTypes.h"

namespace VORN::Experimental {

class IdAuthenticator;

class AccountManager final : public Arvelin::BaseAccountManager {
  VORN_ENGINE_TYPE(AccountManager, Arvelin::BaseAccountManager)

 public:
  static constexpr int32_t PROTOCOL_VERSION = 1;
  static constexpr int32_t PACKET_BUILD_VERSION = 5756;
  static constexpr eNetClientPlatformStoreType STORE_PLATFORM_TYPE = eNetClientPlatformStoreType::GOOGLE_PLAY;
  static constexpr eNetClientPlatformType USER_PLATFORM_TYPE = eNetClientPlatformType::ANDROID;

  using sAuthResult = Types::sAuthResult;
  using OnAuthComplete = Types::OnAuthComplete;
  using OnLoginComplete = std::function<void(const Types::cLoginResult&)>;

  AccountManager();
  ~AccountManager() override;

  // None when the manager singleton is of another class.
  static AccountManager* inst();
  static eNetSNSAccessType UserType();
  static std::string LoginId();
  static std::string AccountId();

  engine::Routine Initialize() override;
  void Terminate() override {}

  bool HasLoginInfo() const;
  void Login(OnAuthComplete onAuthComplete_, OnLoginComplete onLoginComplete_, Types::OnLogoutComplete onLogOutComplete_);
  void StartAuthenticate(OnAuthComplete onAuthComplete_, OnLoginComplete onLoginComplete_,
                         Types::OnLogoutComplete OnLogOutComplete_, bool IsLinked_);
  void CompleteAuth(const sAuthResult& result, OnAuthComplete onAuthComplete_, OnLoginComplete onLoginComplete_,
                    bool isLinked_);
  // `onNoReply_` runs when no result will reach `onRecv_`: nothing was sent,
  // the transport failed, or the cloud sign-in after a Facebook login failed.
  void SendPkt_Login(const sAuthResult& result, OnLoginComplete onRecv_, std::function<void()> onNoReply_ = {});
#if VORN_DEVELOPER_BUILD
  // Signs in with an id alone; refused (a failed result) on production kinds.
  void TestLogin(const std::string& testLoginId, OnLoginComplete onTestLoginComplete_);
#endif
  // `onLinked_` runs once the flow ends: true when the login server linked
  // the account, false on a cancelled or failed choice, a refusal or no reply.
  void Link(OnAuthComplete onAuthComplete_, OnLoginComplete onLoginComplete_,
            std::function<void(bool)> onLinked_ = {});
  void SendPkt_SNSLinked(eNetSNSAccessType userType, const std::string& snsId, const std::optional<std::string>& authToken,
                         const std::string& idToken,
                         std::function<void(std::shared_ptr<NetPacket::C2LS::sNetRecv_SNSLinkedT>)> onReceived_,
                         std::function<void()> onNoReply_ = {});
  void RecvLinkPkt(const std::shared_ptr<NetPacket::C2LS::sNetRecv_SNSLinkedT>& reply, const sAuthResult& result);
  void SendPkt_SnsRegister(std::function<void(bool)> onRegisterComplete_);
  void SendPkt_Link() {}
  void Logout();
  // After a withdrawal: a sign-out that also drops the guest id kept from
  // before a link, a credential of an account that no longer exists.
  void ForgetWithdrawnAccount();
  void OnLogoutComplete() { CleanUpAccountData(); }
  void CleanUpAccountData();
  void SaveAccountData();
  void StartLoginRoutine(engine::Routine routine);
  void StopLoginRoutine();
  bool IsLoginRoutineRunning() const;

  Types::IAuthenticator& authenticator();

  // Account fields, for the popups and tests.
  eNetSNSAccessType userType() const { return _userType; }
  const std::string& loginId() const { return _loginId; }

 protected:
  void OnDestroy() override;

 private:
  void ApplyLoginReply(const Types::cLoginResult& result, eNetSNSAccessType type, OnLoginComplete onRecv_,
                       std::function<void()> onNoReply_);

  eNetSNSAccessType _userType = eNetSNSAccessType::NONE;
  std::string _loginId;
  std::optional<std::string> _authToken;
  std::string _idToken;
  std::string _accountId;
  engine::RoutineHandle _loginRoutine;
  bool _hasLoginRoutine = false;
  std::string _email;
  std::string _password;
  std::unique_ptr<IdAuthenticator> _authenticator;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace VORN::Experimental
