#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "messages/common/Records_records.h"
#include "messages/types/GameServerInfo.h"
#include "messages/types/LoginResult.h"

namespace VORN::Types {
namespace {

TEST(GameServerInfo, CrowdingLevelsInSinglePrecision) {
  const std::vector<std::pair<float, eCrowdedType>> cases = {
      {0.0f, eCrowdedType::COMFORT},   {0.40f, eCrowdedType::COMFORT}, {0.405f, eCrowdedType::CROWDED},
      {0.80f, eCrowdedType::CROWDED},  {0.805f, eCrowdedType::FULL},   {1.5f, eCrowdedType::FULL},
      {-1.0f, eCrowdedType::COMFORT},  {std::numeric_limits<float>::quiet_NaN(), eCrowdedType::NONE},
  };
  for (const auto& [rate, level] : cases) {
    NetPacket::sNetServerInfoT s;
    s.CrowdedRate = rate;
    EXPECT_EQ(sGameServerInfo(s, false, 0, "").GetCrowdedType(), level) << rate;
  }
}

TEST(GameServerInfo, TakesTheRecordsFields) {
  NetPacket::sNetServerInfoT s;
  s.WorldId = 3;
  s.ServerId = 9;
  s.Ip = "10.1.2.3";
  s.Port = 7001;
  s.IsFamilyCreate = true;
  const sGameServerInfo e(s, true, 5, "World 3");
  EXPECT_EQ(e.WorldID, 3);
  EXPECT_EQ(e.ServerID, 9);
  EXPECT_EQ(e.OrderVal, 5);
  EXPECT_EQ(e.ServerName, "World 3");
  EXPECT_EQ(e.IpAddress, "10.1.2.3");
  EXPECT_EQ(e.PortNumber, 7001u);
  EXPECT_TRUE(e.CanFamilyCreate);
  EXPECT_TRUE(e.inMaintenance);
}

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
  EXPECT_EQ(r.LogText(), "Result: WORLD_MAINTENANCE, ErrorCode: 7, UserId: ***");
}

TEST(LoginResult, FromTheTestSignInReply) {
  NetPacket::C2LS::sNetRecv_TestLoginT reply;
  reply.Result = eNetResultType::SUCCESS;
  reply.AuthToken = "t";
  const cLoginResult r(reply, std::string("tester"));
  EXPECT_EQ(r.UserId, "tester");
  EXPECT_EQ(r.ErrorCode, 0);
  EXPECT_EQ(r.UserIP, std::optional<std::string>(""));
  EXPECT_FALSE(r.ErrorMsg.has_value());
  EXPECT_EQ(r.LogText().find("AuthToken"), std::string::npos);
  EXPECT_EQ(r.LogText().find("tester"), std::string::npos);
  EXPECT_EQ(cLoginResult().LogText(), "Result: SUCCESS, ErrorCode: 0, UserId: null");
}

}  // namespace
}  // namespace VORN::Types
