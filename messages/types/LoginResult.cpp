/*
 * Turns either of two login-server replies into one common sign-in result and renders that result
 * as a log line. Each constructor takes what its reply offers; members it does not name keep the
 * header's initialisers, so the optional ones among them stay null.
 */
#include "messages/types/LoginResult.h"

#include "messages/common/Enums_records.h"

namespace VORN::Types {

cLoginResult::cLoginResult(const NetPacket::C2LS::sNetRecv_Login_IDT& reply)
    : Result(reply.Result),
      ErrorCode(reply.ErrorCode),
      UserId(reply.UserId),
      AuthToken(reply.AuthToken),
      DeleteTime(reply.DeleteTime),
      WorldServerList(reply.WorldServerList),
      Ban(reply.Ban),
      MaintenanceList(reply.MaintenanceList),
      FirebaseCustomToken(reply.FirebaseCustomToken),
      ErrorMsg(reply.ErrorMsg) {}

// ErrorCode and DeleteTime are set to 0 here, not read from the reply; FirebaseCustomToken and
// ErrorMsg stay null.
cLoginResult::cLoginResult(const NetPacket::C2LS::sNetRecv_TestLoginT& reply, std::optional<std::string> loginId)
    : Result(reply.Result),
      ErrorCode(0),
      UserId(std::move(loginId)),
      AuthToken(reply.AuthToken),
      DeleteTime(0),
      WorldServerList(reply.WorldServerList),
      Ban(reply.Ban),
      MaintenanceList(reply.MaintenanceList),
      UserIP(std::string()) {}

std::string cLoginResult::LogText() const {
  // the account id is an identity: its presence shows, its value never
  return "Result: " + EnumText(Result) + ", ErrorCode: " + std::to_string(ErrorCode) +
         ", UserId: " + (UserId ? "***" : "null");
}

}  // namespace VORN::Types
