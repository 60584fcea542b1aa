#pragma once
// The side-server part of the network manager: its one instance of each
// side-server client, how they run (driven or not), and the token requests
// that give the clients their sign-in proofs. NetworkManager owns one and
// cancels the pending token retry from AllDisconnect.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "messages/common/Enums_generated.h"
#include "net/http/BaseHttpClient.h"
#include "net/http/NetHttpArenaClientC2ARS.h"
#include "net/http/NetHttpLoginClient.h"
#include "net/http/NetHttpWorldQueueClient.h"

namespace engine {
class Behaviour;
}

namespace VORN {

class INetUIManager;

class NetHttpClients {
 public:
  using PPResult = NetPacket::BaseHttpClient::PPResult;
  using OnResult = NetPacket::BaseHttpClient::OnResult;
  using OnResultType = std::function<void(eNetResultType)>;

  NetHttpClients();
  ~NetHttpClients();
  NetHttpClients(const NetHttpClients&) = delete;
  NetHttpClients& operator=(const NetHttpClients&) = delete;

  // With a driving object every exchange is engine-driven; without one each
  // runs once, without popup.
  void Initialize(engine::Behaviour* driver, INetUIManager* ui);

  NetPacket::NetHttpLoginClient& HttpLogin() { return *_httpLogin; }
  NetPacket::NetHttpWorldQueueClient& HttpWorldQueue() { return *_httpWorldQueue; }
  NetPacket::NetHttpArenaClientC2ARS& HttpArena() { return *_httpArena; }

  // Logs the result ("Request {label} Code : OK") and answers whether the
  // request failed (a status other than 200), with an error line then.
  static bool IsHttpErrorCode(const std::string& functionName_, const PPResult& result_);

  // Fetches the login token into the login client. `onAction` gets the
  // reply's result when a reply record arrived; otherwise `onFail` gets the
  // failed result once.
  void SetHttpLoginTokenRequest(const std::string& AccountId, const std::string& Authkey, OnResultType onAction,
                                OnResult onFail = {});

  // Cancels the pending web-token retry, if any.
  void StopHttpObservable();

 private:
  std::unique_ptr<NetPacket::NetHttpLoginClient> _httpLogin;
  std::unique_ptr<NetPacket::NetHttpWorldQueueClient> _httpWorldQueue;
  std::unique_ptr<NetPacket::NetHttpArenaClientC2ARS> _httpArena;
};

}  // namespace VORN
