// The hot-time buffs the monster-drop push keeps in DataManager: the
// records it stores, and the dictionary's walk order, which decides the
// entry a push without a uid takes off the current map.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "messages/c2s/Event_records.h"
#include "messages/common/EventRecords_records.h"
#include "state/DataManager.h"
#include "state/models/cHotTimeBuffData.h"
#include "tests/state/LoopbackFixture.h"
#include "tests/state/models/ModelHarness.h"

namespace {

using namespace VORN;
namespace HotC2S = NetPacket::C2S;

class HotTimeBuffs : public statetest::Loopback<modeltest::ModelTest> {
 public:
  void SetUp() override {
    Loopback::SetUp();
    dm->curMapIndexEvent().SetValue(7);
  }
  void Drop(uint64_t uid, uint16_t dropRate = 0) {
    auto pkt = std::make_shared<HotC2S::sNetRecv_NtfyEventMonsterDropT>();
    pkt->Data = std::make_shared<NetPacket::sNetEventMonsterDropInfoT>();
    pkt->Data->Uid = uid;
    pkt->Data->NameKey = "HOT_" + std::to_string(uid);
    pkt->Data->AddDropRate = dropRate;
    nm->OnNtfyEventMonsterDrop(pkt);
  }
  std::vector<uint64_t> Uids() const {
    std::vector<uint64_t> out;
    for (const auto& [uid, buff] : dm->MonsterTimeBuffDic) out.push_back(uid);
    return out;
  }
};

// The pushed record: the current map, the name key, service-time moments and
// the effects in the push's order.
TEST_F(HotTimeBuffs, TheMonsterDropPushStoresItsRecord) {
  SystemValue("SERVICE_TIME_ZONE", "INT32", runtime::NrbfValue::Int32(9));
  auto pkt = std::make_shared<HotC2S::sNetRecv_NtfyEventMonsterDropT>();
  pkt->Data = std::make_shared<NetPacket::sNetEventMonsterDropInfoT>();
  pkt->Data->Uid = 41;
  pkt->Data->NameKey = "HOT_EVENT";
  pkt->Data->AddDropRate = 50;
  pkt->Data->AddVisDropRate = 20;
  pkt->Data->SpawnTickMax = 30'999;
  pkt->Data->StartTimestamp = modeltest::TestClock::kDefaultStart;
  pkt->Data->EndTimestamp = modeltest::TestClock::kDefaultStart + 3600;
  nm->OnNtfyEventMonsterDrop(pkt);

  const auto* buff = dm->MonsterTimeBuffDic.Find(41);
  ASSERT_NE(buff, nullptr);
  EXPECT_EQ(buff->StrKey, "HOT_EVENT");
  EXPECT_EQ(buff->TerrainList.Count(), 1);
  EXPECT_TRUE(buff->TerrainList.Contains(7));
  EXPECT_EQ(buff->StartTimeStamp, runtime::DateTime::ParseExact("2026-03-02 09:00:00"));
  EXPECT_EQ(buff->EndTimeStamp, runtime::DateTime::ParseExact("2026-03-02 10:00:00"));
  const std::vector<HotTimeBuffAbilityData> abilities = {
      {"UIATLAS_ICON_BUFF", "UI_ICON_SKILL_BUFF_DROP", "SKILL_HUD_BUFF_ITEM_RATE_IN_RATE", 50},
      {"UIATLAS_ICON_BUFF", "UI_ICON_SKILL_BUFF_VIS", "SKILL_HUD_BUFF_VIS_RATE_IN_RATE", 20},
      {"UIATLAS_ICON_BUFF", "BUFF_SPAWN_TIME", "SKILL_HUD_BUFF_SPAWN_TIME", 30}};
  EXPECT_EQ(buff->AbilityList, abilities);
}

// A removed entry's place goes to the next new one, so the push without a
// uid takes that one off the map first; a replaced entry keeps its place.
TEST_F(HotTimeBuffs, TheDictionarysOrderDecidesWhichBuffAPushWithoutUidEnds) {
  for (uint64_t uid : {1, 2, 3}) Drop(uid);
  Drop(0);
  EXPECT_EQ(Uids(), (std::vector<uint64_t>{2, 3}));
  Drop(4);
  EXPECT_EQ(Uids(), (std::vector<uint64_t>{4, 2, 3}));
  Drop(3, 25);
  EXPECT_EQ(Uids(), (std::vector<uint64_t>{4, 2, 3}));
  EXPECT_EQ(dm->MonsterTimeBuffDic.Find(3)->AbilityList.size(), 1u);
  Drop(0);
  EXPECT_EQ(Uids(), (std::vector<uint64_t>{2, 3}));

  // A buff of another map is passed over.
  dm->curMapIndexEvent().SetValue(8);
  Drop(5);
  dm->curMapIndexEvent().SetValue(7);
  Drop(0);
  EXPECT_EQ(Uids(), (std::vector<uint64_t>{5, 3}));
}

}  // namespace
