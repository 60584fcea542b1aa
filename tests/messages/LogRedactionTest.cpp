// What a record's log line leaves out: every field marked (secret) or
// (identity), in every table of the schemas, nested records included.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "messages/common/TableRegistry.h"

namespace VORN::NetPacket {
namespace {

using Samples::AllTables;
using Samples::LogMark;

TEST(LogRedaction, NoTableLogsAHiddenFieldAndEveryOtherTextShows) {
  size_t hidden = 0;
  for (const auto& t : AllTables()) {
    SCOPED_TRACE(t.fullName);
    std::vector<LogMark> marks;
    const std::string line = t.logMarked(marks);
    for (const auto& m : marks) {
      if (m.hidden) {
        ++hidden;
        EXPECT_EQ(line.find(m.marker), std::string::npos) << m.field << " shown in: " << line;
      } else {
        EXPECT_NE(line.find(m.marker), std::string::npos) << m.field << " missing from: " << line;
      }
    }
  }
  EXPECT_GT(hidden, 0u);
}

// The credentials and identities of sign-in, account and queue messages, by
// name: taking a mark off one of them must fail here, not only change a log.
TEST(LogRedaction, CredentialsAndIdentitiesOfSignInAreHidden) {
  const char* const fields[] = {
      // login server
      "sNetSend_Login_ID.UserId", "sNetSend_Login_ID.AuthCode", "sNetSend_Login_ID.AccessToken",
      "sNetSend_Login_ID.IdToken", "sNetSend_Login_ID.Pwd", "sNetSend_Login_ID.Email",
      "sNetSend_Login_ID.AppsflyerId", "sNetRecv_Login_ID.UserId", "sNetRecv_Login_ID.AuthToken",
      "sNetRecv_Login_ID.FirebaseCustomToken", "sNetRecv_Login_ID.SnsID", "sNetSend_Register_ID.CPwd",
      "sNetSend_SelfAuthCheck.UserIp", "sNetSend_Token.UserId", "sNetSend_Token.Authkey",
      "sNetRecv_Token.Token", "sNetSend_SNSRegister.SnsId", "sNetSend_SNSLinked.SnsId",
      "sNetSend_TestLogin.DeviceUid", "sNetSend_PKCE.CodeVerifier",
      // world and game servers
      "sNetSend_Login.Id", "sNetSend_Login.AuthKey", "sNetSend_Login.DeviceUid", "sNetRecv_Login.AuthKey",
      "sNetSend_Connect.AccountId", "sNetSend_Connect.ConnectKey", "sNetRecv_CheckAuth.ConnectKey",
      "sNetRecv_Connect.Id", "sNetSend_Reconnect.UserUid", "sNetRecv_BarrackInfo.UserUid",
      "sNetRecv_CharacterInit.UserUid", "sNetArenaHistory.VsUserUid", "sNetRecv_Login.SelfAuthUrl",
      "sNetInstanceCreateRequest.RequestUser", "sNetInstanceCreateResponse.RequestUser",
      // queue server
      "sNetSend_WorldQueueRegister.Id", "sNetSend_WorldQueueRegister.Authkey",
      // web server
      "sNetSend_FcmSubscribe.FcmToken", "sNetSend_FcmSubscribe.Token", "sNetSend_GuildBattleInfo.UserUid",
      "sNetSend_GuildDiplomacyRequestList.Token",
  };
  std::vector<LogMark> all;
  for (const auto& t : AllTables()) t.logMarked(all);
  for (const char* field : fields) {
    SCOPED_TRACE(field);
    const bool found = std::any_of(all.begin(), all.end(), [&](const LogMark& m) { return m.field == field; });
    const bool shown = std::any_of(all.begin(), all.end(), [&](const LogMark& m) { return m.field == field && !m.hidden; });
    EXPECT_TRUE(found);
    EXPECT_FALSE(shown);
  }
}

}  // namespace
}  // namespace VORN::NetPacket
