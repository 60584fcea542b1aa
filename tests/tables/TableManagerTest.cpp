// The table manager as an engine object, its static fields, the patch load's
// later steps and the item-drop file of the developer tool.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "TableTestSupport.h"
#include "framework/Main.h"
#include "tables/TableManager.h"
#include "tables/gen/cSkillAbilityTable.h"
#include "tables/gen/cSkillAbilityValueTable.h"
#include "tables/gen/cSkillLevelTable.h"
#include "tables/gen/cStringTable.h"

using namespace VORN;

namespace {

// The fixture's SetUp and TearDown both call TableManager::ResetForTests, so what a test leaves in
// the static maps does not reach the next one.
class TableManagerObject : public tabletest::EngineTest {};

TEST_F(TableManagerObject, IsTheManagerSingletonAndInitialisesAtOnce) {
  TableManager* manager = AddManager();
  EXPECT_EQ(TableManager::inst(), manager);
  // The routine is never driven here. It has to be done as soon as the call returns, so no frame
  // may be needed.
  const engine::Routine init = manager->Initialize();
  EXPECT_TRUE(init.IsDone());
  // Terminate leaves the instance registered. Only destroying the object takes it away, as a later
  // test shows.
  manager->Terminate();
  EXPECT_EQ(TableManager::inst(), manager);
}

// No manager is added in this test. The maps are static members and can be read without a
// component in the scene.
TEST_F(TableManagerObject, EveryDerivedMapStartsEmpty) {
  EXPECT_EQ(TableManager::customFamilyAbilityTables().Count(), 0);
  EXPECT_EQ(TableManager::customFamilyAbilityLevelTables().Count(), 0);
  EXPECT_EQ(TableManager::customWayPointTables().Count(), 0);
  EXPECT_EQ(TableManager::turorialRequiredPlayingQuestIndexes().Count(), 0);
  EXPECT_EQ(TableManager::tutorialRequiredPlayingQuestIndexes1().Count(), 0);
  EXPECT_EQ(TableManager::tutorialRequiredCompleteQuestIndexes().Count(), 0);
  EXPECT_EQ(TableManager::tutorialRequiredCompleteQuestIndexes1().Count(), 0);
  EXPECT_EQ(TableManager::tutorialRequiredStanceHeroIndex(), 0);
  EXPECT_TRUE(TableManager::mainMapIndexList().empty());
  EXPECT_EQ(TableManager::itemSetEffectList().Count(), 0);
  EXPECT_EQ(TableManager::itemSetUniqueEffectList().Count(), 0);
  EXPECT_EQ(TableManager::customCashShopBasicTable().Count(), 0);
  EXPECT_EQ(TableManager::itemCollectionRecords().Count(), 0);
  EXPECT_EQ(TableManager::monsterCollectionRecords().Count(), 0);
  EXPECT_EQ(TableManager::_itemDropInfoTables().Count(), 0);
  EXPECT_EQ(TableManager::_itemCraftInfoTables().Count(), 0);
  EXPECT_EQ(TableManager::npcAppearDataDic().Count(), 0);
  EXPECT_EQ(TableManager::customHeroGrowTable().Count(), 0);
  EXPECT_EQ(TableManager::customBasicCollectionTableItem().Count(), 0);
  EXPECT_EQ(TableManager::customBasicCollectionTableMonster().Count(), 0);
  EXPECT_EQ(TableManager::customMonsterGrowTable().Count(), 0);
  EXPECT_EQ(TableManager::customAuctionTapItemRecords().Count(), 0);
  EXPECT_EQ(TableManager::_MaxPetGradeType(), eNetGradeType::NONE);
  EXPECT_EQ(TableManager::gradeColorString().Count(), 0);
  EXPECT_EQ(TableManager::dungeonDifficultyTypeString().Count(), 0);
}

TEST_F(TableManagerObject, DestroyingItForgetsTheInstanceThenFreesTheNpcLists) {
  TableManager* manager = AddManager();
  ASSERT_EQ(TableManager::inst(), manager);
  auto& lists = TableManager::npcAppearDataDic();
  // One list with two entries and one empty list, so that both kinds go through the release when
  // the manager is destroyed.
  lists.Add(10, std::make_unique<TableManager::NpcList>(
                    TableManager::NpcList{{1, 100, engine::Vector3{1, 2, 3}, 90.0f}, {2, 101, {}, 0.0f}}));
  lists.Add(11, std::make_unique<TableManager::NpcList>());
  // The map index and the string row are there to show what the destruction leaves alone: only the
  // NPC lists may go.
  TableManager::mainMapIndexList().push_back(7);
  TableManager::stringTable()->Parse(tabletest::Text(R"([{"STRKEY":"K"}])"));
  engine::Object::Destroy(manager->gameObject());
  // One frame runs before the checks, so that a destruction put off to the end of the frame has
  // taken place.
  Tick();
  EXPECT_EQ(TableManager::npcAppearDataDic().Count(), 0);
  // The tables and the other maps stay.
  EXPECT_EQ(TableManager::mainMapIndexList().size(), 1u);
  EXPECT_TRUE(TableManager::stringTable()->ContainsKey("K"));
  // The singleton no longer knows it (the base cannot make one of its own).
  engine::LogCapture log;
  EXPECT_EQ(TableManager::inst(), nullptr);
}

TEST_F(TableManagerObject, ReleasingTheNpcListsTwiceIsHarmless) {
  // The first release has a list to free; the second finds the map already empty and must cope
  // with that.
  TableManager::npcAppearDataDic().Add(1, std::make_unique<TableManager::NpcList>(1));
  TableManager::ReleaseCustomTables();
  TableManager::ReleaseCustomTables();
  EXPECT_EQ(TableManager::npcAppearDataDic().Count(), 0);
}

// The main object's manager start-up brings it into being.
class TestMain : public Arvelin::BaseMain<TestMain> {
  using Base = Arvelin::BaseMain<TestMain>;
  VORN_ENGINE_TYPE(TestMain, Base)

 public:
  // Gives the test a static entry to the base's InitializeManager. The result is a routine, so a
  // caller has to drive it to its end before it looks for the component on the object passed in.
  static engine::Routine AddTableManager(engine::GameObject* go) {
    return InitializeManager<TableManager, Arvelin::BaseTableManager>(go, nullptr);
  }
};

TEST_F(TableManagerObject, TheMainObjectCreatesIt) {
  auto* go = engine::GameObject::Create("GAME_MAIN");
  // Drive returns -1 when the routine is still running after its frame limit, so a value of 0 or
  // more means that it ended.
  ASSERT_GE(Drive(TestMain::AddTableManager(go)), 0);
  ASSERT_NE(go->GetComponent<TableManager>(), nullptr);
  EXPECT_EQ(TableManager::inst(), go->GetComponent<TableManager>());
}

// ---------------------------------------------------------------------------------------------
class PatchTablesLoad : public tabletest::EngineTest {
 protected:
  // The stream of whatever the registered tables hold now, item-drop count 0.
  static std::vector<uint8_t> StreamOfTheTables() {
    // Must be called while the tables still hold their rows. The sections follow one another in
    // the order of PatchTables(), with no separator written here, and the item-drop count closes
    // the stream.
    runtime::BinaryWriter w;
    for (const auto& e : *TableManager::PatchTables()) e.table->Serialize(w);
    Arvelin::stream::WriteInt32(w, 0);
    return Arvelin::stream::WrittenBytes(w);
  }
};

TEST_F(PatchTablesLoad, LoadsThenBuildsTheTypeMapsThenLinksTheSkills) {
  // One skill level naming one ability value of one damage ability, and a colour text.
  auto ability = std::make_shared<cSkillAbilityTable::Record>();
  // The rows form a chain that the load has to follow: skill 1 at level 1 names ability value 50,
  // value 50 names ability 5, and ability 5 is of type DD. If one link is missing, the level
  // cannot be seen as having a damage ability.
  ability->SKILL_ABILITY_INDEX = 5;
  ability->ABILITY_BUFF_TYPE = eNetBuffType::DD;
  TableManager::skillAbilityTable()->AddRecord(ability);
  auto value = std::make_shared<cSkillAbilityValueTable::Record>();
  value->SKILL_ABILITYVALUE_INDEX = 50;
  value->SKILL_ABILITY_INDEX = 5;
  TableManager::skillAbilityValueTable()->AddRecord(value);
  auto level = std::make_shared<cSkillLevelTable::Record>();
  level->SKILL_INDEX = 1;
  level->SKILL_LEVEL_INDEX = 1;
  level->SKILL_ABILITYVALUE_INDEX_01 = 50;
  TableManager::skillLevelTable()->AddRecord(level);
  TableManager::stringTable()->Parse(tabletest::Text(R"([{"STRKEY":"COLOR_EPIC","ID_ID":"[{0}]"}])"));
  // The stream is taken before the reset, since the reset empties the tables it is written from.
  // From then on the rows exist only in the asset, and whatever is found later must have come
  // through the load.
  PutBytes("PatchTable", StreamOfTheTables());
  TableManager::ResetForTests();

  // At least 1, not 0: the load may not finish within its first step, it has to spread over
  // frames.
  ASSERT_GE(Drive(TableManager::LoadPatchTables()), 1);
  ASSERT_TRUE(TableManager::LastPatchLoadResult().ok()) << TableManager::LastPatchLoadResult().message;
  // The placeholder stays in the text as it is; the map holds the raw string and formats nothing.
  EXPECT_EQ(TableManager::gradeColorString().At(eNetGradeType::EPIC), "[{0}]");
  // None of the rows above names a currency, so these 15 entries do not come from them.
  EXPECT_EQ(TableManager::currencyType().Count(), 15);
  const auto loaded = TableManager::skillLevelTable()->GetRecord(1, 1);
  ASSERT_NE(loaded, nullptr);
  // True only after the whole chain of level, value and ability has been resolved.
  EXPECT_TRUE(loaded->hasDamageAbility());
  // The test never sets AbilityRecord itself, so a non-null pointer comes from the linking step.
  EXPECT_NE(TableManager::skillAbilityValueTable()->GetRecord(50)->AbilityRecord, nullptr);
}

// No asset is registered here. The load must still run to its end and build the text maps, and
// with no string row each key stands in for its text.
TEST_F(PatchTablesLoad, AMissingStreamStillEndsWithTheKeysAsTexts) {
  ASSERT_GE(Drive(TableManager::LoadPatchTables()), 0);
  EXPECT_EQ(TableManager::LastPatchLoadResult().status, ePatchLoadStatus::MissingAsset);
  EXPECT_EQ(TableManager::gradeColorString().At(eNetGradeType::EPIC), "COLOR_EPIC");
}

// ---------------------------------------------------------------------------------------------
class ItemDropFile : public tabletest::EngineTest {
 protected:
  void SetUp() override {
    tabletest::EngineTest::SetUp();
    // The seed and the test name keep apart the folders of different tests and of runs with
    // different seeds.
    dir = std::filesystem::temp_directory_path() /
          ("vorn_item_drop_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
  }
  void TearDown() override {
    std::error_code ec;
    // The overload with an error code does not throw when the removal fails, so the base TearDown
    // below still runs.
    std::filesystem::remove_all(dir, ec);
    tabletest::EngineTest::TearDown();
  }
  std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    const auto path = dir / name;
    // Binary mode keeps the bytes untranslated. The stream is a temporary that closes at the end
    // of the statement, so the file is complete before its path is returned.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                               static_cast<std::streamsize>(bytes.size()));
    return path.string();
  }
  // One item with one group of one entry.
  static std::vector<uint8_t> OneItem(int64_t item, int32_t kind) {
    // The order is item count, item index, group count, group kind, entry count, then the entry
    // itself: its type, two 64-bit values and two strings. The merge test reads 77 back as
    // tableIndex() and the first string as startDate.
    runtime::BinaryWriter w;
    Arvelin::stream::WriteInt32(w, 1);
    Arvelin::stream::WriteInt64(w, item);
    Arvelin::stream::WriteInt32(w, 1);
    Arvelin::stream::WriteInt32(w, kind);
    Arvelin::stream::WriteInt32(w, 1);
    Arvelin::stream::WriteInt32(w, 9);
    Arvelin::stream::WriteInt64(w, 77);
    Arvelin::stream::WriteInt64(w, 88);
    Arvelin::stream::WriteString(w, "2024-01-01");
    Arvelin::stream::WriteString(w, "");
    return Arvelin::stream::WrittenBytes(w);
  }
  std::filesystem::path dir;
};

TEST_F(ItemDropFile, AMissingFileIsLoggedAndChangesNothing) {
  const std::string path = (dir / "absent.bytes").string();
  for (const std::string& p : {path, dir.string()}) {  // a folder is no file either
    // A new capture for each path, so the count of one entry below holds for each call by itself.
    engine::LogCapture log;
    EXPECT_FALSE(TableManager::LoadOnlyItemDropInfo(p));
    const auto entries = log.entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].type, engine::LogType::Error);
    const std::string& line = entries[0].message;
    const std::string tail = "] Not Find File : " + p;
    // Checked first because the subtraction below is unsigned and would wrap round for a line
    // shorter than the tail.
    ASSERT_GE(line.size(), tail.size());
    EXPECT_EQ(line.substr(line.size() - tail.size()), tail) << line;
    EXPECT_EQ(line[0], '[');
  }
  EXPECT_EQ(TableManager::_itemDropInfoTables().Count(), 0);
}

TEST_F(ItemDropFile, MergesIntoTheMapAndRefusesACutFile) {
  ASSERT_TRUE(TableManager::LoadOnlyItemDropInfo(Write("a.bytes", OneItem(1000, 9))));
  // The same item and kind a second time: the entry is appended to the group, so two entries are
  // expected, and the one at position 1 comes from b.bytes.
  ASSERT_TRUE(TableManager::LoadOnlyItemDropInfo(Write("b.bytes", OneItem(1000, 9))));
  const auto* groups = TableManager::_itemDropInfoTables().Find(1000);
  ASSERT_NE(groups, nullptr);
  const auto* entries = groups->Find(eItemDropInfoType::EVENT_SUMMON);
  ASSERT_NE(entries, nullptr);
  ASSERT_EQ(entries->size(), 2u);
  EXPECT_EQ((*entries)[1].Type, eItemDropInfoDataType::EVENT);
  EXPECT_EQ((*entries)[1].tableIndex(), 77);
  EXPECT_EQ((*entries)[1].startDate, "2024-01-01");

  auto cut = OneItem(2000, 0);
  // The last three bytes belong to the strings. The counts in front stay whole, so the cut shows
  // only when the end of the entry is read.
  cut.resize(cut.size() - 3);
  EXPECT_FALSE(TableManager::LoadOnlyItemDropInfo(Write("cut.bytes", cut)));
  // A count that the file cannot hold is refused without allocating it.
  auto huge = OneItem(3000, 0);
  // Read low byte first, the item count becomes 0x7FFFFFFF, or 2147483647, the largest positive
  // 32-bit value, while the file still holds one item.
  huge[0] = huge[1] = huge[2] = 0xFF;
  huge[3] = 0x7F;
  EXPECT_FALSE(TableManager::LoadOnlyItemDropInfo(Write("huge.bytes", huge)));
}

}  // namespace
