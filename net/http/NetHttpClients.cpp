#include "net/http/NetHttpClients.h"

#include <algorithm>

#include "engine/web/WebRequest.h"
#include "framework/MyDebug.h"
#include "messages/common/Enums_records.h"
#include "net/tcp/NetServices.h"
#include "rx/MainThreadScheduler.h"

namespace VORN {

using NetPacket::HttpClient;

NetHttpClients::NetHttpClients()
    : _http(std::make_unique<NetPacket::NetHttpClient>()),
      _httpLogin(std::make_unique<NetPacket::NetHttpLoginClient>()),
      _httpWorldQueue(std::make_unique<NetPacket::NetHttpWorldQueueClient>()),
      _httpAuction(std::make_unique<NetPacket::NetHttpAuctionClient>()),
      _httpArena(std::make_unique<NetPacket::NetHttpArenaClientC2ARS>()) {}

NetHttpClients::~NetHttpClients() { StopHttpObservable(); }

void NetHttpClients::Initialize(engine::Behaviour* driver, INetUIManager* ui) {
  for (HttpClient* client : {static_cast<HttpClient*>(_http.get()), static_cast<HttpClient*>(_httpLogin.get()),
                             static_cast<HttpClient*>(_httpWorldQueue.get()),
                             static_cast<HttpClient*>(_httpAuction.get()), static_cast<HttpClient*>(_httpArena.get())}) {
    if (driver) {
      client->SetDriver(driver);
    } else {
      client->SetNoDriver();
    }
    client->SetUI(ui);
  }
}

bool NetHttpClients::IsHttpErrorCode(const std::string& functionName_, const PPResult& result_) {
  const std::string status = NetPacket::HttpStatusName(result_.ErrorCode);
  MyDebug::LogNet([&] { return "Request " + functionName_ + " Code : " + status; });
  if (result_.ErrorCode == 200) return false;
  MyDebug::LogError("Request " + functionName_ + " ErrorCode : " + status + " / Error : " + result_.Error.value_or(""));
  return true;
}

void NetHttpClients::SetHttpLoginTokenRequest(const std::string& AccountId, const std::string& Authkey,
                                              OnResultType onAction, OnResult onFail) {
  // Another account signing in with no sign-out between (the title's account
  // button) must not go on under the last account's token.
  if (_loginTokenAccount && *_loginTokenAccount != AccountId) ForgetLoginToken();
  _loginTokenAccount = AccountId;
  auto failed = [onFail](const PPResult& result) {
    IsHttpErrorCode("Login_SendToken", result);
    if (onFail) onFail(result);
  };
  _httpLogin->SendToken(
      AccountId, Authkey,
      [this, onAction, onFail, signIn = _loginTokenSignIn](const PPResult& result) {
        if (IsHttpErrorCode("Login_SendToken", result)) {
          if (onFail) onFail(result);
          return;
        }
        if (signIn != _loginTokenSignIn) {
          // The account that asked signed out meanwhile: its token must not
          // go out with the next account's requests, nor its steps go on.
          MyDebug::LogNet("Request Login_SendToken: the account signed out before the reply");
          return;
        }
        auto reply = result.Get<NetPacket::C2LS::sNetRecv_TokenT>();
        if (!reply) {
          // A reply that gives no record is lost like one that never came,
          // and told so: the sign-in waits on it.
          const std::string why = result.Error.value_or("the reply of Token gives no record");
          MyDebug::LogError("Request Login_SendToken: " + why);
          if (INetUIManager* ui = _httpLogin->UI()) {
            ui->OpenUIPopUp_WebServerDisconnect(
                "", Types::eWebServerType::LOGIN, static_cast<int32_t>(engine::WebRequestResult::DataProcessingError),
                result.ErrorCode, why, nullptr);
          }
          if (onFail) onFail(result);
          return;
        }
        if (reply->Result != eNetResultType::SUCCESS) {
          MyDebug::LogNet([&] { return "NetworkManager.SetHttpLoginTokenRequest() >> Resutl: " + EnumText(reply->Result); });
        } else {
          _httpLogin->SetToken(std::make_shared<const std::vector<uint8_t>>(reply->Token.ToVector()));
        }
        if (onAction) onAction(reply->Result);
      },
      failed);
}

void NetHttpClients::SetHttpTokenRequest(const std::string& AccountId, const std::string& Authkey,
                                         OnResultType onAction, bool isNotStressTest_, OnResult onFail) {
  RequestToken(AccountId, Authkey, std::move(onAction), isNotStressTest_, std::move(onFail), 1);
}

void NetHttpClients::RequestToken(std::string AccountId, std::string Authkey, OnResultType onAction,
                                  bool isNotStressTest_, OnResult onFail, int tries) {
  auto failed = [onFail](const PPResult& result) {
    IsHttpErrorCode("SendToken", result);
    if (onFail) onFail(result);
  };
  // The arguments are kept for the retry only; none of them is ever logged.
  _http->SendToken(
      AccountId, Authkey,
      [this, AccountId, Authkey, onAction, isNotStressTest_, onFail, tries](const PPResult& result) {
        if (IsHttpErrorCode("SendToken", result)) {
          if (onFail) onFail(result);
          return;
        }
        auto reply = result.Get<NetPacket::C2WB::sNetRecv_TokenT>();
        if (!reply) {
          MyDebug::LogError("Request SendToken: no reply record");
          if (onFail) onFail(result);
          return;
        }
        if (reply->ResultType == eNetResultType::SUCCESS) {
          // One list for the three clients, replaced and never changed in place.
          NetPacket::HttpClient::Token token;
          if (!reply->Token.IsNull()) token = std::make_shared<const std::vector<uint8_t>>(reply->Token.ToVector());
          _http->SetToken(token);
          _httpAuction->SetToken(token);
          _httpArena->SetToken(token);
          _token.clear();
          if (token) _token.insert(_token.end(), token->begin(), token->end());
          StopHttpObservable();  // a retry armed by an earlier refusal has nothing left to fetch
        } else if (isNotStressTest_) {
          StopHttpObservable();  // one retry at a time: the latest refusal's
          // Without a token the side servers refuse everything: asked again
          // until AllDisconnect, less and less often while the server refuses.
          const float delay = TokenRetryDelay(tries);
          const int next = std::min(tries + 1, TOKEN_MAX_STEP);
          _httpTokenRequestObservable = rx::MainThreadScheduler::Instance().Schedule(
              delay, rx::TimeKind::Unscaled, [this, AccountId, Authkey, onAction, onFail, next] {
                _httpTokenRequestObservable = {};
                RequestToken(AccountId, Authkey, onAction, true, onFail, next);
              });
        }
        if (onAction) onAction(reply->ResultType);
      },
      failed);
}

float NetHttpClients::TokenRetryDelay(int tries) {
  float delay = TOKEN_FIRST_DELAY;
  for (int i = 1; i < tries && delay < TOKEN_MAX_DELAY; ++i) delay *= 2.0f;
  return std::min(delay, TOKEN_MAX_DELAY);
}

void NetHttpClients::StopHttpObservable() {
  _httpTokenRequestObservable.Dispose();
  _httpTokenRequestObservable = {};
}

}  // namespace VORN
