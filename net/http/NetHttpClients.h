#pragma once
// The side-server part of the network manager: its one instance of each
// side-server client, how they run (driven or not), and the token requests
// that give the clients their sign-in proofs. NetworkManager owns one and
// cancels the pending token retry from AllDisconnect.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <vector>

#include "messages/common/Enums_generated.h"
#include "net/http/BaseHttpClient.h"
#include "net/http/NetHttpArenaClientC2ARS.h"
#include "net/http/NetHttpAuctionClient.h"
#include "net/http/NetHttpClient.h"
#include "net/http/NetHttpLoginClient.h"
#include "net/http/NetHttpWorldQueueClient.h"
#include "rx/Disposable.h"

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

  NetPacket::NetHttpClient& Http() { return *_http; }
  NetPacket::NetHttpLoginClient& HttpLogin() { return *_httpLogin; }
  NetPacket::NetHttpWorldQueueClient& HttpWorldQueue() { return *_httpWorldQueue; }
  NetPacket::NetHttpAuctionClient& HttpAuction() { return *_httpAuction; }
  NetPacket::NetHttpArenaClientC2ARS& HttpArena() { return *_httpArena; }

  // Logs the result ("Request {label} Code : OK") and answers whether the
  // request failed (a status other than 200), with an error line then.
  static bool IsHttpErrorCode(const std::string& functionName_, const PPResult& result_);

  // Fetches the login token into the login client. `onAction` gets the
  // reply's result when a reply record arrived; otherwise `onFail` gets the
  // failed result once.
  void SetHttpLoginTokenRequest(const std::string& AccountId, const std::string& Authkey, OnResultType onAction,
                                OnResult onFail = {});

  // Drops the login token of an account that signed out; a token reply
  // still on its way for that account is kept by no one.
  void ForgetLoginToken() {
    ++_loginTokenSignIn;
    _loginTokenAccount.reset();
    _httpLogin->SetToken(nullptr);
  }

  // Fetches the web token from the web-API server. A SUCCESS reply gives the
  // web-API, auction and arena clients one shared list, refills GetToken and
  // drops a pending retry; another result keeps the old token and, with
  // `isNotStressTest_`, asks again after TOKEN_FIRST_DELAY, doubling up to
  // TOKEN_MAX_DELAY, until a success or StopHttpObservable (a new request
  // starts the back-off afresh). One retry is pending at a time, the latest
  // refusal's.
  // `onAction` gets every reply's result. An exchange that fails, or brings
  // no record, ends the request with `onFail` once.
  void SetHttpTokenRequest(const std::string& AccountId, const std::string& Authkey, OnResultType onAction,
                           bool isNotStressTest_, OnResult onFail = {});

  // Cancels the pending web-token retry, if any.
  void StopHttpObservable();
  bool HasPendingTokenRetry() const { return !_httpTokenRequestObservable.IsDisposed(); }

  // The network manager's own copy of the web token's bytes (empty before
  // the first success).
  const std::vector<uint8_t>& GetToken() const { return _token; }

  static constexpr float TOKEN_FIRST_DELAY = 1.0f;  // seconds
  static constexpr float TOKEN_MAX_DELAY = 30.0f;
  // The wait after the `tries`-th refusal of one request.
  static float TokenRetryDelay(int tries);

 private:
  static constexpr int TOKEN_MAX_STEP = 16;  // past the cap: keeps the count small
  void RequestToken(std::string AccountId, std::string Authkey, OnResultType onAction, bool isNotStressTest_,
                    OnResult onFail, int tries);

  std::unique_ptr<NetPacket::NetHttpClient> _http;
  std::unique_ptr<NetPacket::NetHttpLoginClient> _httpLogin;
  std::unique_ptr<NetPacket::NetHttpWorldQueueClient> _httpWorldQueue;
  std::unique_ptr<NetPacket::NetHttpAuctionClient> _httpAuction;
  std::unique_ptr<NetPacket::NetHttpArenaClientC2ARS> _httpArena;
  std::vector<uint8_t> _token;
  // Counts the sign-outs, so a token reply knows whose sign-in asked for it.
  uint64_t _loginTokenSignIn = 0;
  // The account whose sign-in asked for the token held (or on its way).
  std::optional<std::string> _loginTokenAccount;
  rx::Disposable _httpTokenRequestObservable;
};

}  // namespace VORN
