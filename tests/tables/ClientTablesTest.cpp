#include <gtest/gtest.h>

#include "tables/TableAssetSource.h"
#include "tables/TableManager.h"
#include "tables/gen/cClientStringTable.h"
#include "tables/gen/cClientWebUrlTable.h"

using namespace VORN;

namespace {

class ClientTables : public ::testing::Test {
 protected:
  void SetUp() override {
    TableManager::ResetForTests();
    Arvelin::SetTableAssetSource(&assets);
  }
  void TearDown() override {
    Arvelin::SetTableAssetSource(nullptr);
    TableManager::ResetForTests();
  }
  // Runs the routine frame by frame; answers the frames it took.
  int Drive(Arvelin::StepRoutinePtr routine) {
    Arvelin::StepRoutineDriver driver;
    auto done = driver.Start(std::move(routine));
    int frames = 0;
    while (!*done && frames < 50) {
      driver.Tick();
      ++frames;
    }
    EXPECT_TRUE(*done);
    return frames;
  }
  Arvelin::MemoryTableAssetSource assets;
};

TEST_F(ClientTables, BothLoadSideBySideAndAreReleased) {
  assets.PutText("ClientStringTable", R"([{"STRKEY":"UI_OK","KO_KR":"확인","EN_US":"OK"}])", 3);
  assets.PutText("ClientWebUrlTable", R"([{"URLKEY":"HOME","KR":"https://kr","ID":"https://id"}])", 1);
  const int frames = Drive(TableManager::LoadClientTables());
  EXPECT_LE(frames, 4);  // in parallel, not one after the other
  ASSERT_TRUE(TableManager::clientStringTable()->IsLoaded());
  EXPECT_EQ(TableManager::clientStringTable()->GetRecord("UI_OK")->EN_US, "OK");
  EXPECT_TRUE(TableManager::clientWebUrlTable()->IsLoaded());
  EXPECT_EQ(TableManager::clientWebUrlTable()->GetRecord("HOME")->ID, "https://id");
  EXPECT_EQ(assets.Released().size(), 2u);
}

TEST_F(ClientTables, MissingOrBrokenAssetsStillLetTheLoadEnd) {
  assets.PutText("ClientStringTable", "[{", 1);
  Drive(TableManager::LoadClientTables());
  EXPECT_FALSE(TableManager::clientStringTable()->IsLoaded());
  EXPECT_EQ(TableManager::clientStringTable()->ExceptionMessage().rfind("ClientStringTable ", 0), 0u);
  EXPECT_FALSE(TableManager::clientWebUrlTable()->IsLoaded());
  EXPECT_EQ(TableManager::clientWebUrlTable()->ExceptionMessage(), "");
  EXPECT_EQ(TableManager::clientWebUrlTable()->Count(), 0);
}

TEST_F(ClientTables, TheClientStringTableHasItsByteStreamForm) {
  cClientStringTable t("ClientStringTable");
  ASSERT_TRUE(t.Parse(Arvelin::TextAsset::FromText(
      R"([{"STRKEY":"K","KO_KR":"a","EN_US":"b","ID_ID":"c","JA_JP":"d","ZH_TW":"e"}])")));
  runtime::BinaryWriter w;
  t.Serialize(w);
  // Count, then STRKEY, KO_KR, EN_US, ID_ID, ZH_TW: JA_JP has no place.
  const std::vector<uint8_t> want{1, 0, 0, 0, 1, 'K', 1, 'a', 1, 'b', 1, 'c', 1, 'e'};
  EXPECT_EQ(Arvelin::stream::WrittenBytes(w), want);
  cClientStringTable u("ClientStringTable");
  runtime::BinaryReader r(want);
  u.Deserializes(r);
  EXPECT_EQ(u.GetRecord("K")->ZH_TW, "e");
  EXPECT_EQ(u.GetRecord("K")->JA_JP, "");
}

}  // namespace
