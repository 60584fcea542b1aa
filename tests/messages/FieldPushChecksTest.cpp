// Pushes that lack a record their handler needs, and the entries of the
// batched update.
#include "messages/c2s/FieldPushChecks.h"
#include "tests/messages/Golden.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace VORN::NetPacket::C2S {
namespace {

using test::Golden;

using test::LogLines;

TEST(FieldPushChecks, PushWithoutTheRecordItsHandlerReadsIsDropped) {
  LogLines log;
  const std::vector<uint8_t> empty = Golden("C2S.sNetRecv_NtfyUpdateHp.empty");  // a table without fields
  EXPECT_EQ(DecodePush<sNetRecv_NtfyUpdateHp>(empty), nullptr);
  EXPECT_EQ(DecodePush<sNetRecv_NtfyUpdateSp>(empty), nullptr);
  EXPECT_EQ(DecodePush<sNetRecv_NtfyUpdateBuff>(empty), nullptr);
  EXPECT_EQ(DecodePush<sNetRecv_NtfyCastingSkill>(empty), nullptr);
  EXPECT_EQ(DecodePush<sNetRecv_NtfyCastSkill>(empty), nullptr);
  EXPECT_EQ(DecodePush<sNetRecv_NtfyAppear>(empty), nullptr);
  EXPECT_EQ(DecodePush<sNetRecv_NtfyMapLimitTimeInfo>(empty), nullptr);
  ASSERT_EQ(log.lines.size(), 7u);
  EXPECT_EQ(log.lines[0], "[Decode] VORN.NetPacket.C2S.sNetRecv_NtfyUpdateHp: Info absent; message dropped");
  EXPECT_EQ(log.lines[3],
            "[Decode] VORN.NetPacket.C2S.sNetRecv_NtfyCastingSkill: CastingSkillInfo absent; message dropped");

  // an appear whose actor lacks its base record
  sNetRecv_NtfyAppearT appear;
  appear.ActorInfo = std::make_shared<sNetActorInfoT>();
  EXPECT_EQ(DecodePush<sNetRecv_NtfyAppear>(EncodeToVector(appear)), nullptr);
  EXPECT_NE(log.lines.back().find("ActorInfo.ActorBaseInfo absent"), std::string::npos);
  appear.ActorInfo->ActorBaseInfo = std::make_shared<sNetActorBaseInfoT>();
  EXPECT_NE(DecodePush<sNetRecv_NtfyAppear>(EncodeToVector(appear)), nullptr);
}

TEST(FieldPushChecks, CompletePushesAndPushesWithoutNeedsDecode) {
  LogLines log;
  EXPECT_NE(DecodePush<sNetRecv_NtfyUpdateHp>(Golden("C2S.sNetRecv_NtfyUpdateHp.full")), nullptr);
  EXPECT_NE(DecodePush<sNetRecv_NtfyCastingSkill>(Golden("C2S.sNetRecv_NtfyCastingSkill.full")), nullptr);
  EXPECT_NE(DecodePush<sNetRecv_NtfyMapLimitTimeInfo>(Golden("C2S.sNetRecv_NtfyMapLimitTimeInfo.full")), nullptr);
  // list pushes and pushes their handlers do not read need nothing
  const auto lists = DecodePush<sNetRecv_NtfyUpdateHpList>(Golden("C2S.sNetRecv_NtfyUpdateHp.empty"));
  ASSERT_NE(lists, nullptr);
  EXPECT_TRUE(lists->List.empty());
  EXPECT_NE(DecodePush<sNetRecv_NtfySight>(Golden("C2S.sNetRecv_NtfySight.empty")), nullptr);
  EXPECT_TRUE(log.lines.empty());
  // bytes that fail verification are dropped as by Decode
  EXPECT_EQ(DecodePush<sNetRecv_NtfyUpdateHp>(std::vector<uint8_t>{1, 2, 3}), nullptr);
  EXPECT_EQ(log.lines.size(), 1u);
}

}  // namespace
}  // namespace VORN::NetPacket::C2S
