// The bed itself: the table pack arrives through the table loader, heroes
// through the state's push path, requests through the real network manager
// (each reply to the request it answers, in sending order), loads end in the
// order a test releases them, the clocks move apart.
#include "tests/ui/screens/support/ScreenBed.h"

#include "tables/gen/cCharacterBasicTable.h"

namespace screentest {
namespace {

class ScreenBedTest : public ScreenBed {
 protected:
  std::string Pack() const override { return "heroes"; }
};

TEST_F(ScreenBedTest, TablePackAndHeroesComeThroughTheClientRoutes) {
  const auto* heroes = VORN::TableManager::characterBasicTable();
  ASSERT_NE(heroes, nullptr);
  std::shared_ptr<VORN::tbl::cCharacterBasicTable_Record> row;
  // The result and the pointer are tested together, so a key that is found with an empty row stops
  // the test here, ahead of the dereferences below.
  ASSERT_TRUE(heroes->TryGetRecord(VORN::tbl::cCharacterBasicTable_Key(105), row) && row);
  EXPECT_EQ(row->CHARACTER_TYPE, VORN::eNetCharacterType::COLLECT);
  EXPECT_EQ(row->CREATE_LV, 10);

  // The arguments are uid, table index and level, as the reads below confirm; 105 is the row just
  // looked up in the table.
  state.Hero(9001, 105, 30).Hero(9002, 101, 7).Apply();
  ASSERT_EQ(dm->HaveCharacterDatas().Count(), 2);
  EXPECT_EQ(dm->GetHaveCharacterData(9001)->TableIndex(), 105);
  EXPECT_EQ(dm->GetHaveCharacterData(9002)->Level(), 7);
}

TEST_F(ScreenBedTest, RepliesReachTheirOwnRequestsInSendingOrder) {
  using namespace VORN::NetPacket::C2S;
  std::vector<uint64_t> answered;
  net();
  auto& nm = VORN::NetworkManager::inst();
  // Each callback copies its own leader, because the loop variable is gone when the reply comes.
  // The stored sum keeps both sides readable: thousands for the request, units for the reply.
  for (uint64_t leader : {11u, 22u})
    nm.SendCharacterSelect(leader, 0, 0, 0, [&answered, leader](std::shared_ptr<sNetRecv_CharacterSelectT> r) {
      ASSERT_TRUE(r);
      answered.push_back(leader * 1000 + r->LeaderCharUid);
    });
  auto first = net().Expect<sNetSend_CharacterSelectT>(8);
  auto second = net().Expect<sNetSend_CharacterSelectT>(8);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->LeaderCharUid, 11u);
  EXPECT_EQ(second->LeaderCharUid, 22u);
  net().ExpectNothingMore();
  sNetRecv_CharacterSelectT reply;
  reply.LeaderCharUid = 1;
  // Neither reply's uid matches a request, so only the order can pair them: 11 * 1000 + 1 = 11001,
  // then 22 * 1000 + 2 = 22002. Crossed replies would give 11002 and 22001.
  net().Reply(7, reply);
  reply.LeaderCharUid = 2;
  net().Reply(7, reply);
  EXPECT_EQ(answered, (std::vector<uint64_t>{11001, 22002}));
}

TEST_F(ScreenBedTest, HeldLoadsEndInTheOrderReleased) {
  engine::AssetCatalogue::RegisterText("bed-a", "a");
  engine::AssetCatalogue::RegisterText("bed-b", "b");
  std::vector<std::string> ended;
  // Both holds are placed before either load starts, so that neither can end during the ticks
  // before the empty check.
  Assets::Hold("bed-a");
  Assets::Hold("bed-b");
  for (const char* key : {"bed-a", "bed-b"}) {
    auto h = engine::AssetCatalogue::LoadAssetAsync(key);
    h.OnCompleted([&ended, key](const engine::AssetHandle&) { ended.emplace_back(key); });
  }
  Tick(5);
  EXPECT_TRUE(ended.empty());
  EXPECT_EQ(Assets::Pending("bed-a"), 1);
  // The later load is released first, so ending in loading order would fail the last check. The
  // ticks between the releases let each load end by itself.
  Assets::Release("bed-b");
  Tick(2);
  Assets::Release("bed-a");
  Tick(2);
  EXPECT_EQ(ended, (std::vector<std::string>{"bed-b", "bed-a"}));
}

TEST_F(ScreenBedTest, ClocksMoveApart) {
  clocks.SetUtc(runtime::DateTime(2026, 3, 1, 12, 0, 0, runtime::DateTimeKind::Utc));
  clocks.SetLocalOffset(std::chrono::minutes(9 * 60));
  const float realStart = Realtime();
  Clocks::SetTimeScale(0.5f);
  const float scaledStart = engine::Time::time();
  // Sixty frames of 1/60 s make 1 s of real time and, at scale 0.5, 0.5 s of scaled time. The
  // offset of 540 minutes turns 12 UTC into 21 local.
  Tick(60);
  EXPECT_NEAR(engine::Time::time() - scaledStart, 0.5f, 1e-3f);
  EXPECT_NEAR(Realtime() - realStart, 1.0f, 1e-3f);
  EXPECT_EQ(runtime::DateTime::UtcNow().Hour(), 12);
  EXPECT_EQ(runtime::DateTime::Now().Hour(), 21);
  clocks.AdvanceUtc(runtime::TimeSpan::FromHours(1));
  EXPECT_EQ(runtime::DateTime::UtcNow().Hour(), 13);
}

TEST_F(ScreenBedTest, DialogAndStripShowKeysWithAnEmptyStringTable) {
  VORN::Utils::OpenMsg("ERRMSG_HERO_NOT_HAVE");
  Tick(3);
  EXPECT_EQ(Strip(), "ERRMSG_HERO_NOT_HAVE");
}

}  // namespace
}  // namespace screentest
