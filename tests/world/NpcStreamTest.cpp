// The NPCs of the patch tables: their ids, the data of the current map, the
// entry pass and the streaming around the leader's slot data.
#include <climits>
#include <memory>
#include <vector>

#include "state/cMonsterPawnData.h"
#include "tests/world/WorldTestSupport.h"

namespace worldtest {
namespace {

using engine::Vector3;
using VORN::TableManager;
using VORN::ZoneWorld;

TEST(NpcIds, TheNegatedLowWordOfTheSpawnIndex) {
  const struct {
    int64_t spawn;
    int32_t id;
  } cases[] = {
      {7, -7}, {0, 0}, {-7, 7}, {INT_MAX, -INT_MAX}, {static_cast<int64_t>(INT_MIN), INT_MIN},
      {(int64_t{1} << 32) + 7, -7}, {INT64_MIN, 0},
  };
  // The id is the low 32 bits of the spawn index, negated in 32 bits. So 2^32 + 7 keeps only 7 and
  // gives -7, INT64_MIN has a low word of 0, and INT_MIN has no positive counterpart and stays
  // itself.
  for (const auto& c : cases) EXPECT_EQ(ZoneWorld::NpcPawnId(c.spawn), c.id) << c.spawn;
}

class NpcStream : public WorldTest {
 public:
  ZoneWorld* zone = nullptr;

  void SetUp() override {
    WorldTest::SetUp();
    SetParty({{11, 1, 100}});
    zone = OpenField(100);
    ASSERT_NE(zone, nullptr);
    LeaderAt({0, 0, 0});
  }
  // Moves the slot's data, not a pawn: this fixture creates no party pawns, and the distances are
  // taken from the data.
  void LeaderAt(const Vector3& at) { dm->UserPawnDatas()[0]->SetPosition(at); }
  void Npcs(std::vector<TableManager::sNpcData> list) {
    // The key must equal the map id given to OpenField in SetUp, or the refresh finds no list.
    TableManager::npcAppearDataDic().Set(int64_t{100}, std::make_unique<TableManager::NpcList>(std::move(list)));
  }
  bool Has(int32_t id) const { return zone->GetNpcPawn(id) != nullptr; }
};

TEST_F(NpcStream, TheDataOfTheMapSkipDeveloperNpcsAndKeepTheFirstOfACollidingId) {
  // Spawns 7 and 2^32 + 7 both become id -7; their table indexes, 100 and 200, tell which one was
  // kept.
  Npcs({{7, 100, {1, 0, 1}, 90}, {8, 14, {2, 0, 2}, 0}, {(int64_t{1} << 32) + 7, 200, {3, 0, 3}, 0}});
  zone->RefreshNpcDatas();
  const auto& datas = dm->NpcPawnDatas();
  ASSERT_EQ(datas.Count(), 1);
  ASSERT_TRUE(datas.ContainsKey(-7));
  EXPECT_EQ(datas.Find(-7)->get()->GetTableIndex(), 100) << "the first of the colliding id";
  EXPECT_FALSE(datas.ContainsKey(-8)) << "a developer NPC without the factory's flag";

  pawns->devNpcs = true;
  zone->RefreshNpcDatas();
  EXPECT_TRUE(dm->NpcPawnDatas().ContainsKey(-8));
  // A map without a list keeps the data it had.
  TableManager::npcAppearDataDic().Clear();
  zone->RefreshNpcDatas();
  EXPECT_EQ(dm->NpcPawnDatas().Count(), 2);
}

TEST_F(NpcStream, EntryCreatesWithinFiftyTheStreamWithinSixtyAndRemovesBeyond) {
  // The third NPC is 72.1 units away in space but exactly 60 on the ground, so it pins both the
  // flat measure and the inclusive limit.
  Npcs({{1, 100, {30, 0, 0}, 0}, {2, 100, {55, 0, 0}, 0}, {3, 100, {0, 40, 60}, 0}, {4, 100, {60.01f, 0, 0}, 0}});
  zone->RefreshNpcDatas();
  ASSERT_TRUE(Run(zone->CreateNpcPawnAsync()));
  EXPECT_EQ(pawns->npcCreations, (std::vector<int32_t>{-1})) << "only within 50 on entry";

  zone->StartAppearNpcPawnAsync();
  Tick(2);
  EXPECT_TRUE(Has(-2)) << "55 units: the first streaming pass";
  EXPECT_TRUE(Has(-3)) << "60 horizontally, whatever the height";
  EXPECT_FALSE(Has(-4)) << "60.01 is beyond";
  EXPECT_EQ(pawns->npcCreations, (std::vector<int32_t>{-1, -2, -3}));

  // The leader moves off: the far ones go on a later pass, a near one comes.
  LeaderAt({60, 0, 0});
  // From x = 60 the four NPCs are 30, 5, 84.9 and 0.01 units away, so only the third is out of
  // range.
  Tick(20);
  EXPECT_TRUE(Has(-1));
  EXPECT_TRUE(Has(-2));
  EXPECT_FALSE(Has(-3)) << "85 away now";
  EXPECT_TRUE(Has(-4));
}

TEST_F(NpcStream, WithoutLeaderDataNothingIsCreatedAndAnEmptyMapEndsTheStream) {
  Npcs({{1, 100, {1, 0, 0}, 0}});
  zone->RefreshNpcDatas();
  // The NPC stands one unit from where SetUp put the leader, so only the missing slot data can
  // hold it back.
  dm->SetUserPawnData(0, nullptr);  // an empty slot
  ASSERT_TRUE(Run(zone->CreateNpcPawnAsync()));
  zone->StartAppearNpcPawnAsync();
  Tick(30);
  EXPECT_TRUE(pawns->npcCreations.empty());
  EXPECT_TRUE(zone->IsAppearingNpcPawns());
  dm->ClearNpcPawnDatas();
  Tick(30);
  EXPECT_FALSE(zone->IsAppearingNpcPawns());
}

}  // namespace
}  // namespace worldtest
