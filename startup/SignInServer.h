#pragma once
// The login-server requests of the sign-in flows, as one seam: the client
// sends them through the network manager's login client; tests put a
// scripted server in its place. Each request ends in exactly one of its two
// handlers: the reply, or the transport failure (after the client's popup).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "messages/c2ls/Account_records.h"
#include "messages/c2ls/Service_records.h"
#include "messages/c2ls/SignIn_records.h"
#include "net/http/BaseHttpClient.h"

namespace VORN {

// The requests, once: X(name).
#define VORN_SIGNIN_REQUESTS(X) \
  X(Login_ID)                   \
  X(Login)                      \
  X(TestLogin)                  \
  X(Register_ID)                \
  X(Register)                   \
  X(SNSLinked)                  \
  X(SNSRegister)                \
  X(PKCE)                       \
  X(RestoreAccount)             \
  X(WorldFamilyInfo)            \
  X(Maintenance)                \
  X(Leave)

class SignInServer {
 public:
  using OnResult = NetPacket::BaseHttpClient::OnResult;
  using PPResult = NetPacket::BaseHttpClient::PPResult;
  virtual ~SignInServer() = default;

#define VORN_SIGNIN_SEND(Name) \
  virtual void Send##Name(NetPacket::C2LS::sNetSend_##Name##T net, OnResult onAction, OnResult onFail) = 0;
  VORN_SIGNIN_REQUESTS(VORN_SIGNIN_SEND)
#undef VORN_SIGNIN_SEND

  // The login token of the account signing in, kept by the login client
  // for the requests that carry it: the network manager's one request.
  // `onAction` gets the reply's result; an exchange that failed (its popup
  // shown) or brought no record ends in `onFail` instead.
  virtual void SetHttpLoginTokenRequest(const std::string& AccountId, const std::string& Authkey,
                                        std::function<void(eNetResultType)> onAction, OnResult onFail) = 0;
  // The signed-out account's login token goes with it: no request of the
  // next sign-in carries it.
  virtual void ForgetLoginToken() = 0;
  // The game server's one-way note of the account's kind after a link.
  virtual void SendNtfyUserTypeSync(eNetSNSAccessType userType) = 0;

  // The one in use: the network manager's login client unless one was set.
  static SignInServer& inst();
  static void Set(std::shared_ptr<SignInServer> server);
};

}  // namespace VORN
