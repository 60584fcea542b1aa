/*
 * Tests how JSON text becomes table records and how a table loads its asset. ListTable notes each
 * record handed to AddRecord, so that repeated keys and nulls show, while PlainTable keeps the
 * inherited behaviour. The reference tests run case files through Parse and compare a dump of the
 * records with expected lines. The load tests step the routine by hand: the first step makes a
 * store and yields a request, the request must be driven to its end, and the second step parses
 * the asset and releases it by its key.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "tests/support/Fixtures.h"
#include "tables/Canon.h"
#include "tables/DictionaryTableImpl.h"
#include "TableTestSupport.h"
#include "tables/gen/cClientStringTable.h"
#include "tables/gen/cSoundTable.h"

namespace jt {

// Two widths with values near the edge of what their types allow: -1 needs the signed type, and
// 200 fits into 8 bits just because they are unsigned.
enum class E32 : int32_t { NONE = 0, ONE = 1, TWO = 2, MINUS = -1 };
enum class E8 : uint8_t { NONE = 0, A = 1, B = 200 };

struct Key {
  int64_t L{};
  Key() = default;
  Key(int64_t v) : L(v) {}
  bool operator==(const Key&) const = default;
  struct Hash {
    size_t operator()(const Key& k) const noexcept { return static_cast<size_t>(Arvelin::HashMix(k.L)); }
  };
};

// The record of the reference program's cases, field for field.
struct Rec : Arvelin::TableRecordBase<Key> {
  int64_t L{};
  int32_t I{};
  int16_t S{};
  uint16_t US{};
  int8_t SB{};
  uint8_t B{};
  float F{};
  bool BO{};
  Arvelin::NullableString STR{};
  E32 E{};
  E8 EB{};
  std::vector<int64_t> LA;
  std::vector<float> FA;
  std::vector<std::string> SA;
  // The key comes from L alone, so two records with the same L collide whatever their other fields
  // hold.
  Key KEY() const { return Key(L); }
  static const Arvelin::json::MemberTable& JsonMembers();
};

}  // namespace jt

namespace VORN {
template <>
struct EnumInfo<jt::E32> {
  static std::span<const EnumMemberInfo> Members() {
    static const EnumMemberInfo m[] = {{"NONE", 0}, {"ONE", 1}, {"TWO", 2}, {"MINUS", -1}};
    return m;
  }
};
template <>
struct EnumInfo<jt::E8> {
  static std::span<const EnumMemberInfo> Members() {
    static const EnumMemberInfo m[] = {{"NONE", 0}, {"A", 1}, {"B", 200}};
    return m;
  }
};
}  // namespace VORN

namespace jt {

// Makes the entry for one field: its name as text, and a captureless function that casts the
// untyped record back to Rec and sets that field. The type of the field decides how the token is
// converted.
#define JT_MEMBER(name) {#name, [](void* r, const Arvelin::json::Token& t) { Arvelin::json::Set(static_cast<Rec*>(r)->name, t); }}
const Arvelin::json::MemberTable& Rec::JsonMembers() {
  static const Arvelin::json::Member members[] = {
      JT_MEMBER(L), JT_MEMBER(I), JT_MEMBER(S), JT_MEMBER(US), JT_MEMBER(SB), JT_MEMBER(B), JT_MEMBER(F),
      JT_MEMBER(BO), JT_MEMBER(STR), JT_MEMBER(LA), JT_MEMBER(FA), JT_MEMBER(SA),
      {"E", [](void* r, const Arvelin::json::Token& t) { Arvelin::json::SetEnum(static_cast<Rec*>(r)->E, t); }},
      {"EB", [](void* r, const Arvelin::json::Token& t) { Arvelin::json::SetEnum(static_cast<Rec*>(r)->EB, t); }},
  };
  static const Arvelin::json::MemberTable table{members};
  return table;
}

// Keeps every record, also repeated keys, to compare with the reader's list.
class ListTable final : public Arvelin::cJsonTable<Key, Rec> {
 public:
  ListTable() : cJsonTable("ListTable") {}
  std::vector<RecordPtr> added;
  void AddRecord(const RecordPtr& record_) override {
    added.push_back(record_);
    // A null is noted but not handed to the base, so the list of a case can show it as null.
    if (record_) cJsonTable::AddRecord(record_);
  }
};

// Keeps the inherited AddRecord, which the failure tests need: there a null element has to raise
// and stop the adding.
class PlainTable final : public Arvelin::cJsonTable<Key, Rec> {
 public:
  PlainTable() : cJsonTable("ListTable") {}
};

// Writes the fields in a fixed order, split by semicolons, and has to match the expected lines
// character for character. A reordered field here would break the comparison with the vector file.
std::string Dump(const Rec& r) {
  std::string s = std::to_string(r.L) + ";" + std::to_string(r.I) + ";" + std::to_string(r.S) + ";" +
                  std::to_string(r.US) + ";" + std::to_string(r.SB) + ";" + std::to_string(r.B) + ";" +
                  Arvelin::Canon(r.F) + ";" + (r.BO ? "1" : "0") + ";" + Arvelin::Canon(r.STR) + ";" +
                  std::to_string(static_cast<int32_t>(r.E)) + ";" + std::to_string(static_cast<int>(r.EB)) + ";";
  // An empty list prints as null, because the record keeps no difference between a list that was
  // absent and one that was empty.
  s += r.LA.empty() ? "null" : Arvelin::Canon(r.LA);
  s += ";";
  s += r.FA.empty() ? "null" : Arvelin::Canon(r.FA);
  s += ";";
  s += r.SA.empty() ? "null" : Arvelin::Canon(r.SA);
  return s;
}

}  // namespace jt

namespace {

using jt::ListTable;

// Cases where the reference reader accepts forms beyond strict JSON that our
// reader refuses (or, for lists, keeps an absent list as an empty one).
const std::set<std::string> kKnownDifferences = {
    "single_quotes",  "unquoted_name", "trailing_comma",        "trailing_comma_member", "nan_literal",
    "leading_zero",   "hex_number",    "string_lone_surrogate", "string_array_items",    "array_empty",
};

TEST(JsonReaderReference, EveryCaseReadsAsTheReferenceReaderDoes) {
  std::map<std::string, std::string> input;
  for (const auto& line : vorn::test::FixtureLines("reference/json/cases.txt")) {
    const auto tab = line.find('\t');
    input[line.substr(0, tab)] = tab == std::string::npos ? "" : line.substr(tab + 1);
  }
  // Blank texts are skipped by the fixture reader's blank-line rule; read them raw.
  input["empty_text"] = "";
  input["blank_text"] = "   ";
  int checked = 0;
  for (const auto& line : vorn::test::FixtureLines("reference/json/vectors.txt")) {
    const auto tab = line.find('\t');
    const std::string name = line.substr(0, tab);
    const std::string want = line.substr(tab + 1);
    if (kKnownDifferences.count(name)) continue;
    std::string text = input.at(name);
    // The case files hold one case per line, so a line break within a text is spelled as a
    // backslash and an n and is turned back here.
    for (size_t p; (p = text.find("\\n")) != std::string::npos;) text.replace(p, 2, "\n");
    ListTable t;
    const bool ok = t.Parse(tabletest::Text(text));
    std::string got;
    if (ok) {
      got = "ok|";
      for (size_t i = 0; i < t.added.size(); ++i) got += (i ? "|" : "") + (t.added[i] ? jt::Dump(*t.added[i]) : "null");
    } else if (want == "nulllist") {
      // A null root fails, yet leaves a store, adds nothing and gives a message that starts with
      // the file name. Those signs tell it from a plain error; if one is lacking, the ? makes the
      // comparison fail.
      got = t.Records() && t.ExceptionMessage().find("ListTable ") == 0 && t.added.empty() ? "nulllist" : "?";
    } else if (!t.added.empty()) {
      // A null element fails in AddRecord after the earlier records went in.
      got = "ok|";
      for (size_t i = 0; i < t.added.size(); ++i) got += (i ? "|" : "") + (t.added[i] ? jt::Dump(*t.added[i]) : "null");
    } else {
      got = "error";
    }
    EXPECT_EQ(got, want) << "case " << name << ": " << text;
    ++checked;
  }
  EXPECT_GT(checked, 80);
}

// Asset bytes that are not valid UTF-8: the text is decoded with the
// runtime's replacement rules before it is read, as the reference reads the
// asset's text.
TEST(JsonReaderReference, InvalidUtf8ReadsAsTheReferenceReaderDoes) {
  std::map<std::string, std::vector<uint8_t>> input;
  for (const auto& line : vorn::test::FixtureLines("reference/json/utf8_cases.txt")) {
    const auto tab = line.find('\t');
    std::vector<uint8_t> bytes;
    // Two hex digits give one byte, so 5b5d becomes the two bytes of an empty array.
    for (size_t i = tab + 1; i + 1 < line.size(); i += 2)
      bytes.push_back(static_cast<uint8_t>(std::stoi(line.substr(i, 2), nullptr, 16)));
    input[line.substr(0, tab)] = std::move(bytes);
  }
  int checked = 0;
  for (const auto& line : vorn::test::FixtureLines("reference/json/utf8_vectors.txt")) {
    const auto tab = line.find('\t');
    const std::string name = line.substr(0, tab);
    const std::string want = line.substr(tab + 1);
    const engine::TextAsset asset(name, input.at(name));
    ListTable t;
    const bool ok = t.Parse(&asset);
    std::string got = "error";
    if (ok) {
      got = "ok|";
      for (size_t i = 0; i < t.added.size(); ++i) got += (i ? "|" : "") + (t.added[i] ? jt::Dump(*t.added[i]) : "null");
    }
    EXPECT_EQ(got, want) << "case " << name;
    ++checked;
  }
  EXPECT_GE(checked, 20);
}

TEST(JsonTable, AByteOrderMarkAheadOfTheTextIsSkipped) {
  const std::vector<uint8_t> withBom{0xEF, 0xBB, 0xBF, '[', '{', '"', 'L', '"', ':', '7', '}', ']'};
  const engine::TextAsset asset("bom", withBom);
  ListTable t;
  ASSERT_TRUE(t.Parse(&asset));
  ASSERT_EQ(t.added.size(), 1u);
  EXPECT_EQ(t.added[0]->L, 7);
}

TEST(JsonTable, EmptyArraySucceedsAndMakesAStoreOnlyWhenNoneWasThere) {
  ListTable t;
  t.Clear();
  EXPECT_TRUE(t.Parse(tabletest::Text("[]")));
  ASSERT_NE(t.Records(), nullptr);
  EXPECT_EQ(t.Count(), 0);
  EXPECT_EQ(t.ExceptionMessage(), "");
}

TEST(JsonTable, ParseAddsWithoutEmptyingAndFirstOfAKeyStays) {
  ListTable t;
  ASSERT_TRUE(t.Parse(tabletest::Text(R"([{"L":1,"I":10},{"L":1,"I":11},{"L":2}])")));
  EXPECT_EQ(t.Count(), 2);
  EXPECT_EQ(t.GetRecord(1)->I, 10);
  // Key 1 exists from the first text, so the row with 12 is dropped and 10 stays; key 3 is new,
  // which takes the count from 2 to 3.
  ASSERT_TRUE(t.Parse(tabletest::Text(R"([{"L":1,"I":12},{"L":3}])")));
  EXPECT_EQ(t.Count(), 3);
  EXPECT_EQ(t.GetRecord(1)->I, 10);
}

TEST(JsonTable, FailuresLeaveTheTableAsTheyFoundItAndNameTheFile) {
  jt::PlainTable t;
  t.Clear();
  // Not JSON: nothing changes, not even a store.
  EXPECT_FALSE(t.Parse(tabletest::Text("[{")));
  EXPECT_EQ(t.Records(), nullptr);
  EXPECT_EQ(t.ExceptionMessage().rfind("ListTable ", 0), 0u);
  // A bad value in a later element: the whole list fails before anything is added.
  EXPECT_FALSE(t.Parse(tabletest::Text(R"([{"L":1},{"I":1.5}])")));
  EXPECT_EQ(t.Records(), nullptr);
  // Null root: a store is made, then the failure.
  EXPECT_FALSE(t.Parse(tabletest::Text("null")));
  ASSERT_NE(t.Records(), nullptr);
  EXPECT_EQ(t.Count(), 0);
  // A null element: the records before it stay, the ones after it are not added.
  EXPECT_FALSE(t.Parse(tabletest::Text(R"([{"L":1},null,{"L":3}])")));
  EXPECT_TRUE(t.ContainsKey(1));
  EXPECT_FALSE(t.ContainsKey(3));
  // No asset: false, no store made.
  jt::PlainTable u;
  u.Clear();
  EXPECT_FALSE(u.Parse(nullptr));
  EXPECT_EQ(u.Records(), nullptr);
  EXPECT_EQ(u.ExceptionMessage().rfind("ListTable ", 0), 0u);
  // A later success keeps the earlier message; an empty file name leaves the space first.
  const std::string before = t.ExceptionMessage();
  // A success does not clear ExceptionMessage, so callers must go by the result of Parse and not
  // by the text.
  EXPECT_TRUE(t.Parse(tabletest::Text("[]")));
  EXPECT_EQ(t.ExceptionMessage(), before);
  // The message is the file name, a space and the cause, so with an empty name it begins with the
  // space.
  t.FileName("");
  EXPECT_FALSE(t.Parse(tabletest::Text("{}")));
  EXPECT_EQ(t.ExceptionMessage().rfind(" ", 0), 0u);
}

TEST(JsonTable, DeepNestingFailsWithTheFileNamedInsteadOfCrashing) {
  jt::PlainTable t;
  t.Clear();
  // 400,000 open arrays once took the stack down: building and freeing the tree.
  EXPECT_FALSE(t.Parse(tabletest::Text(std::string(400000, '['))));
  EXPECT_EQ(t.ExceptionMessage().rfind("ListTable ", 0), 0u);
  EXPECT_NE(t.ExceptionMessage().find("nesting"), std::string::npos) << t.ExceptionMessage();
  EXPECT_EQ(t.Records(), nullptr);
  std::string objects = "[{\"L\":1,\"I\":";
  for (int i = 0; i < 100000; ++i) objects += "{\"a\":";
  EXPECT_FALSE(t.Parse(tabletest::Text(objects)));
  // Nesting a record may carry still reads.
  EXPECT_TRUE(t.Parse(tabletest::Text(R"([{"L":1,"X":[[[[[[[[{"y":[[1]]}]]]]]]]]}])")));
  EXPECT_TRUE(t.ContainsKey(1));
}

TEST(JsonTable, TestStreamIsTheCountAlone) {
  ListTable t;
  ASSERT_TRUE(t.Parse(tabletest::Text(R"([{"L":1},{"L":2},{"L":3}])")));
  runtime::BinaryWriter w;
  t.Serialize_TEST(w);
  EXPECT_EQ(Arvelin::stream::WrittenBytes(w), (std::vector<uint8_t>{3, 0, 0, 0}));
  const std::vector<uint8_t> three{3, 0, 0, 0};
  runtime::BinaryReader r(three);
  t.Deserialize_TEST(r);
  // Three blank records are made, each with key 0, so the first stays and the other two are
  // dropped. The three parsed records are gone, which shows that reading empties the table.
  ASSERT_EQ(t.Count(), 1);
  EXPECT_EQ(t.GetRecord(0)->I, 0);
  EXPECT_EQ(t.added.size(), 3u + 3u);  // every record made reaches AddRecord
  // Four FF bytes are -1 as a signed count: no record is made and no error raised, yet the table
  // is still emptied.
  const std::vector<uint8_t> minus{0xFF, 0xFF, 0xFF, 0xFF};
  runtime::BinaryReader r2(minus);
  t.Deserialize_TEST(r2);
  EXPECT_EQ(t.Count(), 0);
  const std::vector<uint8_t> shortBytes{1, 0};
  runtime::BinaryReader r3(shortBytes);
  // Puts one record in, so that the count of 0 after the failed read proves that the table is
  // emptied even when the count cannot be read.
  t.AddRecord(std::make_shared<jt::Rec>());
  EXPECT_THROW(t.Deserialize_TEST(r3), runtime::EndOfStreamException);
  EXPECT_EQ(t.Count(), 0);
  runtime::BinaryWriter empty;
  t.Serialize_TEST(empty);
  EXPECT_EQ(Arvelin::stream::WrittenBytes(empty), (std::vector<uint8_t>{0, 0, 0, 0}));
}

TEST(JsonTable, GeneratedMembersReadTheClientStringTable) {
  VORN::cClientStringTable t("ClientStringTable");
  ASSERT_TRUE(t.Parse(tabletest::Text(
      "\xEF\xBB\xBF[{\"STRKEY\":\"A\",\"KO_KR\":\"ko\",\"EN_US\":\"en\"},{\"STRKEY\":\"A\",\"KO_KR\":\"x\"},"
      "{\"strkey\":\"B\",\"JA_JP\":null,\"EXTRA\":1}]")));
  // One A is kept of two, and the third element counts although its key is written strkey, since
  // names match without regard to case. Its null JA_JP and the unknown EXTRA do not make the text
  // fail, nor does the byte order mark.
  EXPECT_EQ(t.Count(), 2);
  EXPECT_EQ(t.GetRecord("A")->KO_KR, "ko");
  EXPECT_EQ(t.GetRecord("A")->JA_JP, "");
  EXPECT_TRUE(t.ContainsKey("B"));
}

// ---------------------------------------------------------------------------------------------
class LoadRoutine : public tabletest::EngineTest {
 protected:
  // A counted use of the key, so that the routine's release shows.
  void TakeUse(const std::string& key) {
    taken.push_back(key);
    runner->StartRoutine(
        Arvelin::BaseAssetManager::LoadAsset<engine::TextAsset>(key, std::function<void(engine::TextAsset*)>()));
  }
  void TearDown() override {
    Tick();  // loads still on their way end
    for (const auto& key : taken) Arvelin::BaseAssetManager::ReleaseAsset(key, true);
    tabletest::EngineTest::TearDown();
  }
  std::vector<std::string> taken;
  static int Uses(const std::string& key) { return Arvelin::BaseAssetManager::HandleCount(key); }
};

TEST_F(LoadRoutine, StepsParseReleaseAndEnd) {
  VORN::cSoundTable t("SoundTable");
  Put("SoundTable", R"([{"SOUND_INDEX":4}])");
  TakeUse("SoundTable");
  auto routine = t.LoadAsync();
  EXPECT_TRUE(routine->Current().IsNull());
  // Drops the store, so the one seen after the first step must come from that step and not from
  // the constructor.
  t.Clear();
  EXPECT_TRUE(routine->MoveNext());
  ASSERT_NE(t.Records(), nullptr);  // a store as soon as the first step returns
  const engine::StepValue request = routine->Current();
  ASSERT_EQ(request.kind(), engine::StepValue::Kind::Routine);
  // No runner is stepping this routine, so the test has to drive the request itself before it
  // takes the second step.
  EXPECT_GE(Drive(tabletest::Await(request.routine())), 1);
  EXPECT_EQ(Uses("SoundTable"), 1);
  // The second step does the rest: it parses, sets IsLoaded and releases the use, taking the count
  // from 1 to 0. False means finished here, not failed.
  EXPECT_FALSE(routine->MoveNext());
  EXPECT_TRUE(t.IsLoaded());
  EXPECT_TRUE(t.ContainsKey(4));
  EXPECT_EQ(Uses("SoundTable"), 0);  // released by its key
  EXPECT_EQ(routine->Current().routine(), request.routine());
  EXPECT_FALSE(routine->MoveNext());
  EXPECT_THROW(routine->Reset(), runtime::NotSupportedException);
  routine->Dispose();
  EXPECT_FALSE(routine->MoveNext());
}

TEST_F(LoadRoutine, MissingAssetLeavesIsLoadedAndReleasesNothing) {
  VORN::cSoundTable t("SoundTable");
  EXPECT_GE(Drive(t.LoadAsync()), 0);
  EXPECT_FALSE(t.IsLoaded());
  EXPECT_NE(t.Records(), nullptr);
  Put("SoundTable", "[]");
  TakeUse("SoundTable");
  EXPECT_GE(Drive(t.LoadAsync()), 1);
  EXPECT_TRUE(t.IsLoaded());
  EXPECT_EQ(Uses("SoundTable"), 0);
  // Loaded once, then failing to arrive: keeps true and releases nothing;
  // then failing to parse: false, released all the same.
  engine::AssetCatalogue::InjectFailure("SoundTable");
  EXPECT_GE(Drive(t.LoadAsync()), 1);
  // IsLoaded keeps its last value when no asset arrives, so the true seen here comes from the
  // earlier load and does not speak for this one.
  EXPECT_TRUE(t.IsLoaded());
  // (A catalogued asset, once made, keeps its bytes: the broken text gets a key of its own.)
  t.FileName("SoundTableBroken");
  Put("SoundTableBroken", "not json");
  TakeUse("SoundTableBroken");
  // Lets the load of TakeUse finish, so that the count is 1 before the routine starts and the drop
  // to 0 is the routine's doing.
  Tick();
  EXPECT_EQ(Uses("SoundTableBroken"), 1);
  EXPECT_GE(Drive(t.LoadAsync()), 1);
  EXPECT_FALSE(t.IsLoaded());
  EXPECT_EQ(Uses("SoundTableBroken"), 0);
  EXPECT_EQ(t.ExceptionMessage().rfind("SoundTableBroken ", 0), 0u);
}

TEST_F(LoadRoutine, AdvancingTwiceWithoutTheRequestFindsNoAsset) {
  VORN::cSoundTable t("SoundTable");
  Put("SoundTable", R"([{"SOUND_INDEX":4}])");
  TakeUse("SoundTable");
  auto routine = t.LoadAsync();
  EXPECT_TRUE(routine->MoveNext());
  // The request was not driven, so the second step finds no asset: the routine ends without
  // loading and leaves the use at 1.
  EXPECT_FALSE(routine->MoveNext());
  EXPECT_FALSE(t.IsLoaded());
  EXPECT_EQ(Uses("SoundTable"), 1);
}

TEST_F(LoadRoutine, ReleaseUsesTheFileNameReadAtTheStart) {
  VORN::cSoundTable t("SoundTable");
  Put("SoundTable", "[]");
  Put("Renamed", "[]");
  TakeUse("SoundTable");
  TakeUse("Renamed");
  auto routine = t.LoadAsync();
  routine->MoveNext();
  // The name changes while the load is under way. The routine remembers the key it began with, so
  // SoundTable drops to 0 and Renamed keeps its 1; reading the name again at the end would release
  // the wrong asset.
  t.FileName("Renamed");
  Drive(tabletest::Await(routine->Current().routine()));
  routine->MoveNext();
  EXPECT_TRUE(t.IsLoaded());
  EXPECT_EQ(Uses("SoundTable"), 0);
  EXPECT_EQ(Uses("Renamed"), 1);
}

TEST_F(LoadRoutine, TheDefaultLoadOfATableBaseEndsAtOnce) {
  Arvelin::cBaseTable t("Anything");
  auto routine = t.LoadAsync();
  // The routine of the base has nothing to wait for, so the first MoveNext is already the end and
  // Current stays null.
  EXPECT_FALSE(routine->MoveNext());
  EXPECT_TRUE(routine->Current().IsNull());
  EXPECT_EQ(Drive(t.LoadAsync()), 0);
}

}  // namespace
