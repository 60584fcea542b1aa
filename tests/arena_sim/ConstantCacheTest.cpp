// The battle keeps the constants it has read; a reload of the tables, into
// the same registry or a new one, or into the very stores the old records
// were in, must show the new values.
#include <filesystem>
#include <fstream>

#include "tests/arena_sim/ArenaTestSupport.h"

namespace {

using namespace arena_test;
namespace fs = std::filesystem;

// The fixture tables with HIT_PROB_CONSTANT set to `value`, in a directory of their own.
std::string TablesWithHitProb(const std::string& name, int value) {
  const fs::path dir = fs::temp_directory_path() / ("vorn_constant_cache_" + name + std::to_string(::getpid()));
  fs::create_directories(dir);
  for (const auto& f : fs::directory_iterator(vorn::test::FixturePath("arena/tables")))
    fs::copy_file(f.path(), dir / f.path().filename(), fs::copy_options::overwrite_existing);
  std::string text = vorn::test::ReadFixture("arena/tables/ConstantTable.json");
  const std::string from = R"({"TYPE": "HIT_PROB_CONSTANT", "VALUE": 100})";
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos);
  text.replace(at, from.size(), R"({"TYPE": "HIT_PROB_CONSTANT", "VALUE": )" + std::to_string(value) + "}");
  std::ofstream(dir / "ConstantTable.json", std::ios::binary) << text;
  return dir.string();
}

enum class Reload { NewRegistry, ClearedTables, SameStores };

struct ReloadCase {
  const char* name;
  Reload how;
};

// Empties the patch tables as the case's reload does.
void EmptyForReload(Reload how) {
  if (how == Reload::NewRegistry) {
    TableManager::InitPatchTables();
    return;
  }
  for (const auto& e : *TableManager::PatchTables()) {
    if (how == Reload::ClearedTables) {
      e.table->Clear();  // as a reload of the patch tables does
    } else if (auto* constants = dynamic_cast<VORN::cConstantTable*>(e.table.get())) {
      constants->Records()->Clear();  // the store stays, at its address, and is filled again
    } else if (auto* values = dynamic_cast<VORN::cSkillAbilityValueTable*>(e.table.get())) {
      values->Records()->Clear();
    } else if (auto* levels = dynamic_cast<VORN::cSkillLevelTable*>(e.table.get())) {
      levels->Records()->Clear();
    }
  }
}

void PrintTo(const ReloadCase& c, std::ostream* os) { *os << c.name; }

class ConstantCacheTest : public ArenaTest, public ::testing::WithParamInterface<ReloadCase> {
 protected:
  void TearDown() override {
    // Back to the fixture tables for the tests that follow in this process.
    TableManager::InitPatchTables();
    EXPECT_EQ(LoadTablesFromJsonDir(vorn::test::FixturePath("arena/tables")), "");
    ArenaTest::TearDown();
  }
};

TEST_P(ConstantCacheTest, AReloadShowsTheNewValue) {
  const auto type = VORN::eConstantType::HIT_PROB_CONSTANT;
  ASSERT_EQ(Constant(type), 100.0f);
  const std::string dir = TablesWithHitProb(GetParam().name, 250);
  const void* store = TableManager::constantTable()->Records().get();
  EmptyForReload(GetParam().how);
  ASSERT_EQ(LoadTablesFromJsonDir(dir), "");
  if (GetParam().how == Reload::SameStores) { ASSERT_EQ(TableManager::constantTable()->Records().get(), store); }
  EXPECT_EQ(Constant(type), 250.0f);
  EXPECT_EQ(Constant(VORN::eConstantType::IDEF_CONSTANT), 1000.0f);
  fs::remove_all(dir);
}

// The skill tables are kept by registry entry as the constants are: after a
// reload the records read are the new tables' own.
TEST_P(ConstantCacheTest, AReloadShowsTheNewSkillRecords) {
  ASSERT_NE(SkillBasic(3001), nullptr);
  ASSERT_NE(SkillLevel(3001, 1), nullptr);
  ASSERT_NE(FindAbilityValue(4001), nullptr);
  ASSERT_NE(FindAbility(5001), nullptr);
  const std::string dir = TablesWithHitProb(std::string("skills_") + GetParam().name, 100);
  EmptyForReload(GetParam().how);
  EXPECT_EQ(FindAbilityValue(4001), nullptr);  // nothing loaded yet
  EXPECT_EQ(FindSkillLevel(3001, 1), nullptr);
  ASSERT_EQ(LoadTablesFromJsonDir(dir), "");
  EXPECT_EQ(SkillBasic(3001), TableManager::skillBasicTable()->GetRecord(3001).get());
  EXPECT_EQ(SkillLevel(3001, 1), TableManager::skillLevelTable()->GetRecord(3001, 1).get());
  EXPECT_EQ(FindAbilityValue(4001), TableManager::skillAbilityValueTable()->GetRecord(4001).get());
  EXPECT_EQ(FindAbility(5001), TableManager::skillAbilityTable()->GetRecord(5001).get());
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Reloads, ConstantCacheTest,
                         ::testing::Values(ReloadCase{"SameRegistry", Reload::ClearedTables},
                                           ReloadCase{"NewRegistry", Reload::NewRegistry},
                                           ReloadCase{"SameStores", Reload::SameStores}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
