// The spawn tables' own load: one JSON file per map that names one, each
// parsed into the table, and no file for a map that names none.
#include <gtest/gtest.h>

#include "TableTestSupport.h"
#include "framework/BaseAssetManager.h"
#include "tables/gen/cMapBasicTable.h"
#include "tables/gen/cMonsterSpawnListTable.h"
#include "tables/gen/cMonsterSpawnTable.h"

using namespace VORN;

namespace {

class SpawnLoad : public tabletest::EngineTest {};

TEST_F(SpawnLoad, EveryMapFileIsReadIntoTheTable) {
  auto& maps = *TableManager::mapBasicTable();
  maps.New();
  for (auto [index, spawn, list] : {std::tuple{1, "SpawnMap1", "ListMap1"}, {2, "", ""}, {3, "SpawnMap3", ""}}) {
    auto r = std::make_shared<cMapBasicTable::Record>();
    r->MAP_INDEX = index, r->MONSTER_SPAWN_FILENAME = spawn, r->MONSTER_SPAWN_LIST_FILENAME = list;
    maps.AddRecord(r);
  }
  Put("SpawnMap1", R"([{"MAP_INDEX":1,"SPAWN_INDEX":10},{"MAP_INDEX":1,"SPAWN_INDEX":11}])");
  Put("SpawnMap3", R"([{"MAP_INDEX":3,"SPAWN_INDEX":10}])");
  Put("ListMap1", R"([{"MAP_INDEX":1,"SPAWN_LIST_INDEX":5}])");
  cMonsterSpawnTable spawns("MonsterSpawnTable");
  ASSERT_GE(Drive(spawns.LoadAsync()), 0);
  EXPECT_TRUE(spawns.IsLoaded());
  EXPECT_EQ(spawns.Count(), 3);
  EXPECT_TRUE(spawns.ContainsKey(cMonsterSpawnTable::Key(3, 10)));
  // Each file is given back once read.
  EXPECT_EQ(Arvelin::BaseAssetManager::HandleCount("SpawnMap1"), 0);
  cMonsterSpawnListTable lists("MonsterSpawnListTable");
  ASSERT_GE(Drive(lists.LoadAsync()), 0);
  EXPECT_EQ(lists.Count(), 1);
  // No map names a file: an empty store, nothing loaded.
  maps.New();
  cMonsterSpawnTable none("MonsterSpawnTable");
  ASSERT_GE(Drive(none.LoadAsync()), 0);
  ASSERT_NE(none.Records(), nullptr);
  EXPECT_EQ(none.Count(), 0);
  EXPECT_FALSE(none.IsLoaded());
}

}  // namespace
