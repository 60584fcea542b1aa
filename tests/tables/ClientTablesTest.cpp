// The client tables: their load at start-up on the manager's object, and the
// client string table's look-ups.
#include <gtest/gtest.h>

#include "TableTestSupport.h"
#include "tables/TableManager.h"
#include "tables/gen/cClientStringTable.h"
#include "tables/gen/cClientWebUrlTable.h"

using namespace VORN;

namespace {

class ClientTables : public tabletest::EngineTest {};

TEST_F(ClientTables, BothLoadSideBySideOnTheManagersObject) {
  AddManager();
  // Each asset takes three frames to arrive. Two loads run one after the other would need at least
  // six, so the upper bound of four below can hold only if they overlap.
  engine::AssetCatalogue::SetCompletionLatencyFrames(3);
  Put("ClientStringTable", R"([{"STRKEY":"UI_OK","KO_KR":"확인","EN_US":"OK"}])");
  Put("ClientWebUrlTable", R"([{"URLKEY":"HOME","KR":"https://kr","ID":"https://id"}])");
  // A counted use of each key elsewhere: each table's load gives one back once parsed.
  for (const char* key : {"ClientStringTable", "ClientWebUrlTable"})
    runner->StartRoutine(Arvelin::BaseAssetManager::LoadAsset<engine::TextAsset>(
        key, std::function<void(engine::TextAsset*)>()));
  const int frames = Drive(TableManager::LoadClientTables());
  EXPECT_GE(frames, 3);
  EXPECT_LE(frames, 4);  // in parallel, not one after the other
  ASSERT_TRUE(TableManager::clientStringTable()->IsLoaded());
  EXPECT_EQ(TableManager::clientStringTable()->GetRecord("UI_OK")->EN_US, "OK");
  EXPECT_TRUE(TableManager::clientWebUrlTable()->IsLoaded());
  EXPECT_EQ(TableManager::clientWebUrlTable()->GetRecord("HOME")->ID, "https://id");
  // The use taken by the loop above and the one given back by the table's load cancel out, which
  // leaves no handle on either asset.
  EXPECT_EQ(Arvelin::BaseAssetManager::HandleCount("ClientStringTable"), 0);
  EXPECT_EQ(Arvelin::BaseAssetManager::HandleCount("ClientWebUrlTable"), 0);
}

// Whatever goes wrong with an asset, the routine has to finish, leave both tables unloaded and
// keep text look-ups usable.
TEST_F(ClientTables, TheLoadEndsWhateverBecomesOfTheAssets) {
  struct Case {
    const char* name;
    const char* stringTable;  // nullptr: not in the catalogue
    bool failStrings;
  };
  const Case cases[] = {
      {"both assets missing", nullptr, false},
      {"the string table's JSON broken, the other missing", "[{", false},
      {"the string table's load fails, the other missing", "[]", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The framework sets the fixture up once per test, not once per case, so each pass tears it
    // down and builds it again to keep assets and injected failures from reaching the next case.
    // The last SetUp is matched by the framework's own TearDown.
    TearDown();
    SetUp();
    AddManager();
    if (c.stringTable) Put("ClientStringTable", c.stringTable);
    if (c.failStrings) engine::AssetCatalogue::InjectFailure("ClientStringTable");
    ASSERT_GE(Drive(TableManager::LoadClientTables()), 0);
    // True only when the JSON arrives and cannot be parsed. In the third case the text is valid
    // but the load fails, so no parse error is expected.
    const bool broken = c.stringTable && !c.failStrings;
    EXPECT_FALSE(TableManager::clientStringTable()->IsLoaded());
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test: 0 when the message begins with the table's name, npos otherwise.
    EXPECT_EQ(TableManager::clientStringTable()->ExceptionMessage().rfind("ClientStringTable ", 0),
              broken ? 0u : std::string::npos);
    // The web address asset is never put into the catalogue, so these results are the same in
    // every case: not loaded, no message, no rows.
    EXPECT_FALSE(TableManager::clientWebUrlTable()->IsLoaded());
    EXPECT_EQ(TableManager::clientWebUrlTable()->ExceptionMessage(), "");
    EXPECT_EQ(TableManager::clientWebUrlTable()->Count(), 0);
    // Texts fall back to their keys.
    EXPECT_EQ(TableManager::GetClientLocalizeString("UI_OK"), "UI_OK");
  }
}

TEST_F(ClientTables, TheTablesLoadRoutinesBelongToTheManagersObject) {
  TableManager* manager = AddManager();
  engine::AssetCatalogue::SetCompletionLatencyFrames(3);
  Put("ClientStringTable", R"([{"STRKEY":"UI_OK","KO_KR":"ok"}])");
  // The outer routine is started on the runner, not on the manager, so it outlives the manager and
  // can show that it does not wait forever for loads that were stopped.
  auto handle = runner->StartRoutine(TableManager::LoadClientTables());
  // One frame starts the loads but is short of the three they need, so they are still under way
  // when the manager is destroyed.
  Tick();
  // Destroying the manager stops the loads; the waiting routine goes on and ends.
  engine::Object::Destroy(manager->gameObject());
  EXPECT_GE(Wait(handle, 10), 0);
  EXPECT_FALSE(TableManager::clientStringTable()->IsLoaded());
}

// AddManager is left out on purpose: the load has to find another way to run its routines and
// still fill the table.
TEST_F(ClientTables, WithoutAManagerObjectTheTablesStillLoad) {
  Put("ClientStringTable", R"([{"STRKEY":"UI_OK","KO_KR":"ok"}])");
  engine::LogCapture log;
  ASSERT_GE(Drive(TableManager::LoadClientTables()), 1);
  EXPECT_TRUE(TableManager::clientStringTable()->IsLoaded());
}

TEST_F(ClientTables, TheClientStringTableHasItsByteStreamForm) {
  cClientStringTable t("ClientStringTable");
  ASSERT_TRUE(t.Parse(tabletest::Text(
      R"([{"STRKEY":"K","KO_KR":"a","EN_US":"b","ID_ID":"c","JA_JP":"d","ZH_TW":"e"}])")));
  runtime::BinaryWriter w;
  t.Serialize(w);
  // Count, then STRKEY, KO_KR, EN_US, ID_ID, ZH_TW: JA_JP has no place.
  const std::vector<uint8_t> want{1, 0, 0, 0, 1, 'K', 1, 'a', 1, 'b', 1, 'c', 1, 'e'};
  // The row count takes four bytes, low byte first. Each string is a length byte followed by its
  // text, so 1, 'K' is the key.
  EXPECT_EQ(Arvelin::stream::WrittenBytes(w), want);
  cClientStringTable u("ClientStringTable");
  runtime::BinaryReader r(want);
  u.Deserializes(r);
  EXPECT_EQ(u.GetRecord("K")->ZH_TW, "e");
  // The JSON gave JA_JP the text "d", but the stream has no field for it, so it comes back empty
  // after a round trip.
  EXPECT_EQ(u.GetRecord("K")->JA_JP, "");
}

TEST_F(ClientTables, LocalisedTextsByLanguageAndArguments) {
  // The second T row shows up as "second" if a later row ever replaces an earlier one with the
  // same key.
  ASSERT_TRUE(TableManager::clientStringTable()->Parse(tabletest::Text(R"([
    {"STRKEY":"T","KO_KR":"ko","EN_US":"en","ID_ID":"id","ZH_TW":"zh"},
    {"STRKEY":"T","KO_KR":"second","ID_ID":"second"},
    {"STRKEY":"TWO","ID_ID":"{0} and {1}"},
    {"STRKEY":"ONE","ID_ID":"only {1}"},
    {"STRKEY":"PLAIN","ID_ID":"no braces"},
    {"STRKEY":"EMPTY","ID_ID":""}])")));
  using A = std::vector<runtime::FormatArg>;
  struct Case {
    const char* name;
    eLanguageType language;
    const char* key;
    A args;
    const char* want;
  };
  // Placeholders are counted as an unbroken run from {0}. TWO has a run of 2, so one argument is
  // too few and the text stays as stored. ONE lacks {0}, so its run is 0 and formatting goes
  // ahead: two arguments give "only 2", while one argument fails and the stored text is returned.
  // A missing key passes through the same steps as its own text, which turns N{0} with 7 into N7.
  const Case cases[] = {
      {"a missing key gives the key", eLanguageType::ID_ID, "NOPE", {}, "NOPE"},
      {"a missing key with arguments gives the key", eLanguageType::ID_ID, "NOPE", {1}, "NOPE"},
      {"a missing key that holds a placeholder is formatted", eLanguageType::ID_ID, "N{0}", {7}, "N7"},
      {"the first row of a key wins", eLanguageType::ID_ID, "T", {}, "id"},
      {"EN_US", eLanguageType::EN_US, "T", {}, "en"},
      {"ZH_TW", eLanguageType::ZH_TW, "T", {}, "zh"},
      {"JA_JP without a member gives no text, not the Korean one", eLanguageType::JA_JP, "T", {}, ""},
      {"KO_KR", eLanguageType::KO_KR, "T", {}, "ko"},
      {"any other language reads KO_KR", eLanguageType::MAX, "T", {}, "ko"},
      {"an empty cell gives the empty text", eLanguageType::ID_ID, "EMPTY", {}, ""},
      {"two placeholders, one argument: unformatted", eLanguageType::ID_ID, "TWO", {"a"}, "{0} and {1}"},
      {"two placeholders, two arguments: formatted", eLanguageType::ID_ID, "TWO", {"a", 2}, "a and 2"},
      {"two placeholders, no argument: as stored", eLanguageType::ID_ID, "TWO", {}, "{0} and {1}"},
      {"no braces, arguments: unchanged", eLanguageType::ID_ID, "PLAIN", {1, 2}, "no braces"},
      {"{1} alone with two arguments: formatted", eLanguageType::ID_ID, "ONE", {1, 2}, "only 2"},
      // The run of placeholders is empty, so formatting is tried and fails.
      {"{1} alone with one argument: unformatted", eLanguageType::ID_ID, "ONE", {1}, "only {1}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The language is state shared through the manager, so it is set before each look-up; the
    // table's own method is not handed a language, yet must agree with the manager's.
    TableManager::SetLanguageType(c.language);
    EXPECT_EQ(TableManager::GetClientLocalizeString(c.key, c.args), c.want);
    EXPECT_EQ(TableManager::clientStringTable()->GetLocalizeString(c.key, c.args), c.want);
  }
}

TEST_F(ClientTables, WebAddressesByServiceRegion) {
  ASSERT_TRUE(TableManager::clientWebUrlTable()->Parse(tabletest::Text(
      R"([{"URLKEY":"HOME","KR":"https://kr","ID":"https://id","TH":"https://th"},{"URLKEY":"HOME","KR":"later"}])")));
  // Among the languages tried, only ID_ID reads the ID column and the other three read KR. An
  // unknown key comes back as it is, and the second HOME row must not replace the first.
  const struct {
    eLanguageType language;
    const char* key;
    const char* want;
  } cases[] = {
      {eLanguageType::ID_ID, "HOME", "https://id"}, {eLanguageType::EN_US, "HOME", "https://kr"},
      {eLanguageType::KO_KR, "HOME", "https://kr"}, {eLanguageType::ZH_TW, "HOME", "https://kr"},
      {eLanguageType::ID_ID, "NOPE", "NOPE"},
  };
  for (const auto& c : cases) {
    TableManager::SetLanguageType(c.language);
    EXPECT_EQ(TableManager::clientWebUrlTable()->GetLocalizeUrl(c.key), c.want) << static_cast<int>(c.language);
  }
}

}  // namespace
