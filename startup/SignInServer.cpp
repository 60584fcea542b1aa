/*
 * Forwards sign-in requests to the network manager and holds the one server object in use.
 * SignInServer::inst builds the forwarding server on first need, unless Set has put another in its
 * place.
 */
#include "startup/SignInServer.h"

#include "net/http/NetHttpClients.h"
#include "net/http/NetHttpLoginClient.h"
#include "net/tcp/NetworkManager.h"

namespace VORN {
namespace {

class NetSignInServer final : public SignInServer {
 public:
#define VORN_SIGNIN_FORWARD(Name)                                                                   \
  void Send##Name(NetPacket::C2LS::sNetSend_##Name##T net, OnResult onAction, OnResult onFail) override { \
    NetworkManager::inst().HttpLogin().Send##Name(std::move(net), std::move(onAction),        \
                                                             std::move(onFail));                          \
  }
  // One override comes from each name in VORN_SIGNIN_REQUESTS, so a request added to that list
  // appears in the interface and here together.
  VORN_SIGNIN_REQUESTS(VORN_SIGNIN_FORWARD)
#undef VORN_SIGNIN_FORWARD
  void SetHttpLoginTokenRequest(const std::string& AccountId, const std::string& Authkey,
                                std::function<void(eNetResultType)> onAction, OnResult onFail) override {
    NetworkManager::inst().SetHttpLoginTokenRequest(AccountId, Authkey, std::move(onAction), std::move(onFail));
  }
  void ForgetLoginToken() override { NetworkManager::inst().HttpClients().ForgetLoginToken(); }
  void SendNtfyUserTypeSync(eNetSNSAccessType userType) override {
    NetworkManager::inst().SendNtfyUserTypeSync(userType);
  }
};

std::shared_ptr<SignInServer>& Current() {
  static std::shared_ptr<SignInServer> server;
  return server;
}

}  // namespace

SignInServer& SignInServer::inst() {
  // Setting a null server brings the forwarding one back at the next call. Do not keep the
  // returned reference across Set, which may release the object.
  if (!Current()) Current() = std::make_shared<NetSignInServer>();
  return *Current();
}

void SignInServer::Set(std::shared_ptr<SignInServer> server) { Current() = std::move(server); }

}  // namespace VORN
