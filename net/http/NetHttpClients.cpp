#include "net/http/NetHttpClients.h"

#include "framework/MyDebug.h"
#include "messages/common/Enums_records.h"

namespace VORN {

using NetPacket::HttpClient;

NetHttpClients::NetHttpClients()
    : _httpLogin(std::make_unique<NetPacket::NetHttpLoginClient>()),
      _httpWorldQueue(std::make_unique<NetPacket::NetHttpWorldQueueClient>()),
      _httpArena(std::make_unique<NetPacket::NetHttpArenaClientC2ARS>()) {}

NetHttpClients::~NetHttpClients() { StopHttpObservable(); }

void NetHttpClients::Initialize(engine::Behaviour* driver, INetUIManager* ui) {
  for (HttpClient* client : {static_cast<HttpClient*>(_httpLogin.get()), static_cast<HttpClient*>(_httpWorldQueue.get()),
                             static_cast<HttpClient*>(_httpArena.get())}) {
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
  auto failed = [onFail](const PPResult& result) {
    IsHttpErrorCode("Login_SendToken", result);
    if (onFail) onFail(result);
  };
  _httpLogin->SendToken(
      AccountId, Authkey,
      [this, onAction, onFail](const PPResult& result) {
        if (IsHttpErrorCode("Login_SendToken", result)) {
          if (onFail) onFail(result);
          return;
        }
        auto reply = result.Get<NetPacket::C2LS::sNetRecv_TokenT>();
        if (!reply) {
          MyDebug::LogError("Request Login_SendToken: no reply record");
          if (onFail) onFail(result);
          return;
        }
        if (reply->Result != eNetResultType::SUCCESS) {
          MyDebug::LogNet([&] { return "NetworkManager.SetHttpLoginTokenRequest() >> Resutl: " + EnumText(reply->Result); });
        } else {
          _httpLogin->SetToken(std::make_shared<const std::vector<uint8_t>>(reply->Token.Items()));
        }
        if (onAction) onAction(reply->Result);
      },
      failed);
}

void NetHttpClients::StopHttpObservable() {}

}  // namespace VORN
