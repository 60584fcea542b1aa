/*
 * Builds cLoginResult from the sign-in reply, from the test sign-in reply plus a separate user id,
 * and from nothing. It then checks which fields are carried over, which optionals stay unset, and
 * that LogText gives away neither tokens nor the user id.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "messages/common/Records_records.h"
#include "messages/types/LoginResult.h"

namespace VORN::Types {
namespace {

TEST(LoginResult, FromTheSignInReply) {
  NetPacket::C2LS::sNetRecv_Login_IDT reply;
  reply.Result = eNetResultType::WORLD_MAINTENANCE;
  reply.ErrorCode = 7;
  reply.UserId = "acct";
  reply.AuthToken = "secret-token";
  reply.FirebaseCustomToken = "secret-custom";
  reply.ErrorMsg = "";
  reply.SnsID = "ignored";
  reply.WorldServerList = {std::make_shared<NetPacket::sNetServerInfoT>()};
  const cLoginResult r(reply);
  EXPECT_EQ(r.Result, eNetResultType::WORLD_MAINTENANCE);
  EXPECT_EQ(r.AuthToken, "secret-token");
  EXPECT_EQ(r.FirebaseCustomToken, "secret-custom");
  EXPECT_EQ(r.WorldServerList.size(), 1u);
  EXPECT_FALSE(r.SnsID.has_value());
  EXPECT_FALSE(r.UserIP.has_value());
  // The exact match also proves that the empty ErrorMsg is not printed; a UserId that is set
  // appears as ***.
  EXPECT_EQ(r.LogText(), "Result: WORLD_MAINTENANCE, ErrorCode: 7, UserId: ***");
}

TEST(LoginResult, FromTheTestSignInReply) {
  NetPacket::C2LS::sNetRecv_TestLoginT reply;
  reply.Result = eNetResultType::SUCCESS;
  reply.AuthToken = "t";
  const cLoginResult r(reply, std::string("tester"));
  EXPECT_EQ(r.UserId, "tester");
  EXPECT_EQ(r.ErrorCode, 0);
  // Present but empty here, while the first test expects UserIP unset; comparing optionals tells
  // the two apart.
  EXPECT_EQ(r.UserIP, std::optional<std::string>(""));
  EXPECT_FALSE(r.ErrorMsg.has_value());
  EXPECT_EQ(r.LogText().find("AuthToken"), std::string::npos);
  EXPECT_EQ(r.LogText().find("tester"), std::string::npos);
  EXPECT_EQ(cLoginResult().LogText(), "Result: SUCCESS, ErrorCode: 0, UserId: null");
}

}  // namespace
}  // namespace VORN::Types
