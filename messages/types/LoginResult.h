#pragma once

// The outcome of one sign-in at the login server, as the start screen's
// sign-in sequence works with it.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "messages/c2ls/Account_records.h"
#include "messages/c2ls/SignIn_records.h"

namespace VORN::Types {

class cLoginResult {
 public:
  cLoginResult() = default;
  explicit cLoginResult(const NetPacket::C2LS::sNetRecv_Login_IDT& reply);
  // The test sign-in reply carries no account id: it is the typed login id.
  cLoginResult(const NetPacket::C2LS::sNetRecv_TestLoginT& reply, std::optional<std::string> loginId);

  // "Result: X, ErrorCode: n, UserId: ***" for the log; never the tokens
  // nor the account id.
  std::string LogText() const;

  eNetResultType Result = eNetResultType::SUCCESS;
  int32_t ErrorCode = 0;
  std::optional<std::string> UserId;
  std::optional<std::string> AuthToken;
  int64_t DeleteTime = 0;
  NetPacket::NetList<std::shared_ptr<NetPacket::sNetServerInfoT>> WorldServerList;
  std::shared_ptr<NetPacket::sNetBanT> Ban;
  NetPacket::NetList<std::shared_ptr<NetPacket::sNetMaintenanceT>> MaintenanceList;
  std::optional<std::string> SelfAuthUrl;
  std::optional<std::string> FirebaseCustomToken;
  std::optional<std::string> UserIP;
  std::optional<std::string> SnsID;
  std::optional<std::string> ErrorMsg;
};

}  // namespace VORN::Types
