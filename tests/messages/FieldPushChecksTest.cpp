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

using A = PacketEntryAction;

std::shared_ptr<sNetPacketInfoT> Entry(eNetPacketInfoType kind) {
  auto e = std::make_shared<sNetPacketInfoT>();
  e->RecvPid = kind;
  return e;
}

TEST(FieldPushChecks, BatchedEntries) {
  struct Case {
    const char* what;
    std::shared_ptr<sNetPacketInfoT> entry;
    A want;
  };
  std::vector<Case> cases;
  cases.push_back({"absent entry", nullptr, A::Stop});
  cases.push_back({"NONE", Entry(eNetPacketInfoType::NONE), A::Skip});
  cases.push_back({"kind 10", Entry(static_cast<eNetPacketInfoType>(10)), A::Skip});
  cases.push_back({"kind 65535", Entry(static_cast<eNetPacketInfoType>(65535)), A::Skip});
  {
    auto e = Entry(eNetPacketInfoType::NONE);
    e->UpdateHp = std::make_shared<sNetUpdateHpInfoT>();
    cases.push_back({"NONE with a record", e, A::Skip});
  }
  const auto withRecord = [&](eNetPacketInfoType kind, auto set) {
    auto bare = Entry(kind);
    cases.push_back({"kind without its record", bare, A::Stop});
    auto full = Entry(kind);
    set(*full);
    cases.push_back({"kind with its record", full, A::Apply});
  };
  withRecord(eNetPacketInfoType::UPDATE_HP, [](sNetPacketInfoT& e) { e.UpdateHp = std::make_shared<sNetUpdateHpInfoT>(); });
  withRecord(eNetPacketInfoType::UPDATE_SP, [](sNetPacketInfoT& e) { e.UpdateSp = std::make_shared<sNetUpdateSpInfoT>(); });
  withRecord(eNetPacketInfoType::UPDATE_BUFF,
             [](sNetPacketInfoT& e) { e.UpdateBuff = std::make_shared<sNetUpdateBuffInfoT>(); });
  withRecord(eNetPacketInfoType::SUMMON_SUICIDE,
             [](sNetPacketInfoT& e) { e.SummonSuicide = std::make_shared<sNetSummonSuicideInfoT>(); });
  withRecord(eNetPacketInfoType::MOVE, [](sNetPacketInfoT& e) {
    e.Move = std::make_shared<sNetMoveInfoT>();
    e.Move->Pos = std::make_shared<sNetPositionT>();
  });
  withRecord(eNetPacketInfoType::DISAPPEAR,
             [](sNetPacketInfoT& e) { e.Disappear = std::make_shared<sNetDisappearInfoT>(); });
  withRecord(eNetPacketInfoType::CASTING_SKILL,
             [](sNetPacketInfoT& e) { e.CastingSkill = std::make_shared<sNetCastingSkillInfoT>(); });
  withRecord(eNetPacketInfoType::CAST_SKILL,
             [](sNetPacketInfoT& e) { e.CastSkill = std::make_shared<sNetCastSkillInfoT>(); });
  withRecord(eNetPacketInfoType::APPEAR, [](sNetPacketInfoT& e) {
    e.Appear = std::make_shared<sNetAppearInfoT>();
    e.Appear->ActorInfo = std::make_shared<sNetActorInfoT>();
    e.Appear->ActorInfo->ActorBaseInfo = std::make_shared<sNetActorBaseInfoT>();
  });
  {
    auto e = Entry(eNetPacketInfoType::MOVE);
    e->Move = std::make_shared<sNetMoveInfoT>();
    cases.push_back({"move without Pos", e, A::Stop});
  }
  {
    auto e = Entry(eNetPacketInfoType::APPEAR);
    e->Appear = std::make_shared<sNetAppearInfoT>();
    cases.push_back({"appear without actor", e, A::Skip});
    auto f = Entry(eNetPacketInfoType::APPEAR);
    f->Appear = std::make_shared<sNetAppearInfoT>();
    f->Appear->ActorInfo = std::make_shared<sNetActorInfoT>();
    cases.push_back({"appear without base record", f, A::Skip});
  }
  {
    // the kind alone decides: another kind's record does not count
    auto e = Entry(eNetPacketInfoType::UPDATE_SP);
    e->UpdateHp = std::make_shared<sNetUpdateHpInfoT>();
    cases.push_back({"UPDATE_SP carrying an HP record", e, A::Stop});
  }
  for (const auto& c : cases) {
    EXPECT_EQ(CheckPacketEntry(c.entry.get()), c.want) << c.what << " " << EnumText(c.entry ? c.entry->RecvPid : eNetPacketInfoType::NONE);
  }
}

TEST(FieldPushChecks, BatchOfTheFixtureStopsAtTheMisfiledEntry) {
  const auto batch = Decode<sNetRecv_NtfyPacketInfo>(Golden("C2S.sNetRecv_NtfyPacketInfo.kinds"));
  ASSERT_TRUE(batch);
  std::vector<A> actions;
  for (const auto& e : batch->List) {
    actions.push_back(CheckPacketEntry(e.get()));
    if (actions.back() == A::Stop) break;
  }
  EXPECT_EQ(actions, (std::vector<A>{A::Apply, A::Skip, A::Skip, A::Skip, A::Apply, A::Apply, A::Stop}));
}

}  // namespace
}  // namespace VORN::NetPacket::C2S
