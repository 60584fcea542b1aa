// The string table's look-ups and one-language section, and the text maps
// the table manager builds from it.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>

#include "TableTestSupport.h"
#include "runtime/Exceptions.h"
#include "tables/TableExceptions.h"
#include "tables/TableManager.h"
#include "tables/gen/cStringTable.h"

using namespace VORN;

namespace {

class StringTable : public tabletest::EngineTest {
 protected:
  static cStringTable& Strings() { return *TableManager::stringTable(); }
  static void Fill(std::string_view json) { ASSERT_TRUE(Strings().Parse(tabletest::Text(json))); }
  // A one-language section: the count, then per row the key and (unless
  // `keysOnly`) one text.
  static std::vector<uint8_t> Section(const std::vector<std::pair<std::string, std::string>>& rows,
                                      bool keysOnly = false) {
    runtime::BinaryWriter w;
    Arvelin::stream::WriteInt32(w, static_cast<int32_t>(rows.size()));
    for (const auto& [key, text] : rows) {
      Arvelin::stream::WriteString(w, key);
      if (!keysOnly) Arvelin::stream::WriteString(w, text);
    }
    return Arvelin::stream::WrittenBytes(w);
  }
  template <class K>
  static std::vector<std::pair<K, std::string>> Entries(runtime::Dictionary<K, std::string>& map) {
    std::vector<std::pair<K, std::string>> out;
    for (const auto& e : map) out.emplace_back(e.key, e.value);
    return out;
  }
};

TEST_F(StringTable, TheDisplayLanguageStartsAsIndonesian) {
  EXPECT_EQ(TableManager::languageType(), eLanguageType::ID_ID);
  Fill(R"([{"STRKEY":"K","KO_KR":"ko","ID_ID":"id"}])");
  EXPECT_EQ(TableManager::GetLocalizeString("K"), "id");
}

TEST_F(StringTable, LooksUpByLanguageAndFormats) {
  Fill(R"([{"STRKEY":"T","KO_KR":"ko","EN_US":"en","ID_ID":"id","JA_JP":"ja","ZH_TW":"zh"},
           {"STRKEY":"T","ID_ID":"later"},
           {"STRKEY":"t","ID_ID":"lower case is another key"},
           {"STRKEY":"F","ID_ID":"{0}/{1}"},
           {"STRKEY":"E","ID_ID":""}])");
  using A = std::vector<runtime::FormatArg>;
  struct Case {
    const char* name;
    eLanguageType language;
    const char* key;
    A args;
    const char* want;
  };
  const Case cases[] = {
      {"KO_KR", eLanguageType::KO_KR, "T", {}, "ko"},
      {"EN_US", eLanguageType::EN_US, "T", {}, "en"},
      {"ID_ID, first row of the key", eLanguageType::ID_ID, "T", {}, "id"},
      {"ZH_TW", eLanguageType::ZH_TW, "T", {}, "zh"},
      {"JA_JP", eLanguageType::JA_JP, "T", {}, "ja"},
      {"MAX reads KO_KR", eLanguageType::MAX, "T", {}, "ko"},
      {"keys compare exactly", eLanguageType::ID_ID, "t", {}, "lower case is another key"},
      {"missing key", eLanguageType::ID_ID, "MISSING", {}, "MISSING"},
      {"missing key formatted with its own placeholder", eLanguageType::ID_ID, "M{0}", {"x"}, "Mx"},
      {"empty cell, not the key nor another language", eLanguageType::ID_ID, "E", {}, ""},
      {"too few arguments", eLanguageType::ID_ID, "F", {1}, "{0}/{1}"},
      {"enough arguments", eLanguageType::ID_ID, "F", {1, "b"}, "1/b"},
      {"more arguments than placeholders", eLanguageType::ID_ID, "F", {1, 2, 3}, "1/2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TableManager::SetLanguageType(c.language);
    EXPECT_EQ(TableManager::GetLocalizeString(c.key, c.args), c.want);
  }
}

TEST_F(StringTable, ATableWithoutItsStoreAnswersWithTheKey) {
  Fill(R"([{"STRKEY":"K","ID_ID":"id"}])");
  Strings().Clear();
  EXPECT_EQ(TableManager::GetLocalizeString("K", {1}), "K");
  TableManager::ClearPatchTables();
  EXPECT_EQ(TableManager::GetLocalizeString("K"), "K");
  EXPECT_THROW(TableManager::Load_StringTable(eLanguageType::ID_ID, std::vector<uint8_t>{0, 0, 0, 0}),
               runtime::InvalidOperationException);
}

TEST_F(StringTable, EmptyTableGivesTheKeysInEveryTextMap) {
  TableManager::CreateTypeDictionary();
  EXPECT_EQ(TableManager::gradeColorString().At(eNetGradeType::EPIC), "COLOR_EPIC");
  EXPECT_EQ(TableManager::itemTypeString().At(eItemType::EQUIP), "ITEM_TYPE1_EQUIP");
  EXPECT_EQ(TableManager::itemSubTypeString().At(eNetItemSubType::HP_POTION), "ITEM_TYPE2_HP_POTION");
  EXPECT_EQ(TableManager::itemGradeTypeString().At(eNetGradeType::MYTHIC), "ITEM_GRADE_MYTHIC");
  EXPECT_EQ(TableManager::dungeonDifficultyTypeString().At(eNetMapDifficulty::HELL_01),
            "UI_DUNGEON_PARTYDUNGEON_LEVEL_HELL_01");
  // One entry per member, in ascending order of value.
  EXPECT_EQ(TableManager::gradeColorString().Count(), 7);
  EXPECT_EQ(TableManager::itemTypeString().Count(), 10);
  EXPECT_EQ(TableManager::itemSubTypeString().Count(), 94);
  EXPECT_EQ(TableManager::itemGradeTypeString().Count(), 7);
  EXPECT_EQ(TableManager::dungeonDifficultyTypeString().Count(), 6);
  int64_t last = -1;
  for (const auto& e : TableManager::itemSubTypeString()) {
    EXPECT_LT(last, static_cast<int64_t>(e.key));
    last = static_cast<int64_t>(e.key);
  }
}

TEST_F(StringTable, BuildingTheTypeMapsTwiceEqualsOnce) {
  Fill(R"([{"STRKEY":"COLOR_RARE","ID_ID":"<b>{0}</b>"},{"STRKEY":"ITEM_TYPE1_PET","ID_ID":"Pet"}])");
  TableManager::CreateTypeDictionary();
  const auto grades = Entries(TableManager::gradeColorString());
  const auto types = Entries(TableManager::itemTypeString());
  const auto subTypes = Entries(TableManager::itemSubTypeString());
  const auto currencies = TableManager::currencyType().Count();
  TableManager::CreateTypeDictionary();
  EXPECT_EQ(Entries(TableManager::gradeColorString()), grades);
  EXPECT_EQ(Entries(TableManager::itemTypeString()), types);
  EXPECT_EQ(Entries(TableManager::itemSubTypeString()), subTypes);
  EXPECT_EQ(TableManager::currencyType().Count(), currencies);
  EXPECT_EQ(TableManager::gradeColorString().At(eNetGradeType::RARE), "<b>{0}</b>");
  EXPECT_EQ(TableManager::itemTypeString().At(eItemType::PET), "Pet");
}

TEST_F(StringTable, SettingTheLanguageRebuildsTheTextMapsOnly) {
  Fill(R"([{"STRKEY":"COLOR_EPIC","KO_KR":"ko-epic","EN_US":"en-epic","ID_ID":"id-epic"},
           {"STRKEY":"ITEM_TYPE1_EQUIP","EN_US":"Equipment","ID_ID":"Peralatan"},
           {"STRKEY":"ITEM_TYPE2_RING","EN_US":"Ring"},
           {"STRKEY":"ITEM_GRADE_EPIC","EN_US":"Epic"},
           {"STRKEY":"UI_DUNGEON_PARTYDUNGEON_LEVEL_HARD","EN_US":"Hard"}])");
  TableManager::CreateTypeDictionary();
  EXPECT_EQ(TableManager::gradeColorString().At(eNetGradeType::EPIC), "id-epic");
  EXPECT_EQ(TableManager::itemTypeString().At(eItemType::EQUIP), "Peralatan");
  // The enumeration maps are not rebuilt: a change to them survives.
  TableManager::currencyType().Clear();
  TableManager::stringToItemSubType().Remove("RING");
  TableManager::SetLanguageType(eLanguageType::EN_US);
  EXPECT_EQ(TableManager::gradeColorString().At(eNetGradeType::EPIC), "en-epic");
  EXPECT_EQ(TableManager::itemTypeString().At(eItemType::EQUIP), "Equipment");
  EXPECT_EQ(TableManager::itemSubTypeString().At(eNetItemSubType::RING), "Ring");
  EXPECT_EQ(TableManager::itemGradeTypeString().At(eNetGradeType::EPIC), "Epic");
  EXPECT_EQ(TableManager::dungeonDifficultyTypeString().At(eNetMapDifficulty::HARD), "Hard");
  EXPECT_EQ(TableManager::currencyType().Count(), 0);
  EXPECT_FALSE(TableManager::stringToItemSubType().ContainsKey("RING"));
  TableManager::SetLanguageType(eLanguageType::KO_KR);
  EXPECT_EQ(TableManager::gradeColorString().At(eNetGradeType::EPIC), "ko-epic");
  EXPECT_EQ(TableManager::itemTypeString().At(eItemType::EQUIP), "");  // an empty cell stays empty
}

TEST_F(StringTable, GradeColourFormats) {
  Fill(R"([{"STRKEY":"COLOR_EPIC","ID_ID":"<color=#A335EE>{0}</color>"},
           {"STRKEY":"<color=#FFFFFF>{0}</color>","ID_ID":"the colour text is also a key"}])");
  // Before the text maps exist no grade has a colour.
  EXPECT_THROW(TableManager::GetGradeColorStringFormat(eNetGradeType::EPIC, {"Sword"}), runtime::KeyNotFoundException);
  TableManager::CreateStringDictionary();
  EXPECT_EQ(TableManager::GetGradeColorStringFormat(eNetGradeType::EPIC, {"Sword"}), "<color=#A335EE>Sword</color>");
  EXPECT_EQ(TableManager::GetGradeColorStringFormat(eNetGradeType::EPIC, {}), "<color=#A335EE>{0}</color>");
  // A grade without a text row: its key, which has no placeholder.
  EXPECT_EQ(TableManager::GetGradeColorStringFormat(eNetGradeType::RARE, {"Sword"}), "COLOR_RARE");
  TableManager::gradeColorString().At(eNetGradeType::NORMAL) = "<color=#FFFFFF>{0}</color>";
  EXPECT_EQ(TableManager::GetGradeColorStringFormat(eNetGradeType::NORMAL, {"x"}), "the colour text is also a key");
}

TEST_F(StringTable, OneLanguageSectionFillsOnlyThatLanguage) {
  Fill(R"([{"STRKEY":"OLD","ID_ID":"gone"}])");
  TableManager::Load_StringTable(eLanguageType::EN_US, Section({{"A", "one"}, {"B", "two"}, {"A", "dup"}}));
  const cStringTable& t = Strings();
  EXPECT_EQ(t.Count(), 2);
  EXPECT_FALSE(t.ContainsKey("OLD"));
  EXPECT_EQ(t.GetRecord("A")->EN_US, "one");
  EXPECT_EQ(t.GetRecord("A")->KO_KR, "");
  EXPECT_EQ(t.GetRecord("A")->ID_ID, "");
  EXPECT_EQ(t.GetRecord("B")->EN_US, "two");

  // Each language fills its own column.
  const std::pair<eLanguageType, Arvelin::RecordText tbl::cStringTable_Record::*> columns[] = {
      {eLanguageType::KO_KR, &tbl::cStringTable_Record::KO_KR}, {eLanguageType::EN_US, &tbl::cStringTable_Record::EN_US},
      {eLanguageType::ID_ID, &tbl::cStringTable_Record::ID_ID}, {eLanguageType::ZH_TW, &tbl::cStringTable_Record::ZH_TW},
      {eLanguageType::JA_JP, &tbl::cStringTable_Record::JA_JP}};
  for (const auto& [language, column] : columns) {
    SCOPED_TRACE(static_cast<int>(language));
    TableManager::Load_StringTable(language, Section({{"K", "text"}}));
    const auto r = t.GetRecord("K");
    for (const auto& [other, otherColumn] : columns)
      EXPECT_EQ((*r).*otherColumn, other == language ? "text" : "") << static_cast<int>(other);
  }
}

TEST_F(StringTable, OneLanguageSectionOfAnotherValueReadsKeysOnly) {
  const auto keys = Section({{"A", ""}, {"B", ""}}, true);
  std::vector<uint8_t> bytes = keys;
  bytes.push_back(0x7E);  // what follows the section stays unread
  runtime::BinaryReader r(bytes);
  Strings().Deserializes(eLanguageType::MAX, r);
  EXPECT_EQ(r.Remaining(), 1u);
  EXPECT_EQ(Strings().Count(), 2);
  EXPECT_EQ(Strings().GetRecord("B")->KO_KR, "");
}

TEST_F(StringTable, ACutOneLanguageSectionNamesTheTableAndRow) {
  const auto whole = Section({{"A", "one"}, {"B", "two"}});
  const std::vector<uint8_t> bytes(whole.begin(), whole.end() - 2);
  try {
    TableManager::Load_StringTable(eLanguageType::ID_ID, bytes);
    FAIL() << "a cut section must not load";
  } catch (const runtime::Exception& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("StringTable"), std::string::npos) << what;
    EXPECT_NE(what.find("ID_ID"), std::string::npos) << what;
  }
  // The row before the cut stays.
  EXPECT_TRUE(Strings().ContainsKey("A"));
  EXPECT_FALSE(Strings().ContainsKey("B"));
  const std::vector<uint8_t> negative{0xFF, 0xFF, 0xFF, 0xFF};
  TableManager::Load_StringTable(eLanguageType::ID_ID, negative);
  EXPECT_EQ(Strings().Count(), 0);
}

// A load keeps its texts beside its records: a record held across reloads
// reads its own load's texts (also the ones decoded from invalid bytes, which
// pass through a buffer the next text reuses), and every text copied or
// moved out of a record stays readable after that load is gone.
TEST_F(StringTable, KeptTextsLiveAsLongAsTheirRecordAndCopiesOnTheirOwn) {
  auto load = [](const std::string& tag) {
    runtime::BinaryWriter w;
    Arvelin::stream::WriteInt32(w, 2);
    for (const char* key : {"A", "B"}) {
      Arvelin::stream::WriteString(w, key);
      for (const char* column : {"KO_KR", "EN_US", "ID_ID", "JA_JP", "ZH_TW"})
        Arvelin::stream::WriteString(w, tag + " text of " + key + " in " + column);
    }
    std::vector<uint8_t> bytes = Arvelin::stream::WrittenBytes(w);
    // Each row's KO_KR becomes "<tag> \xFF invalid <key>" (of the same length).
    for (const char* key : {"A", "B"}) {
      const std::string plain = tag + " text of " + key + " in KO_KR";
      const auto at = std::search(bytes.begin(), bytes.end(), plain.begin(), plain.end());
      EXPECT_NE(at, bytes.end());
      const std::string bad = tag + " \xFF invalid " + key;
      std::copy(bad.begin(), bad.end(), at);
      std::fill(at + static_cast<std::ptrdiff_t>(bad.size()), at + static_cast<std::ptrdiff_t>(plain.size()), '.');
    }
    runtime::BinaryReader r(bytes);
    Strings().Deserializes(r);
    EXPECT_EQ(r.Remaining(), 0u);
  };
  load("first");
  cStringTable::RecordPtr held = Strings().GetRecord("B");
  Arvelin::RecordText copied = held->EN_US;
  const cStringTable::Record wholeCopy = *Strings().GetRecord("A");
  Arvelin::RecordText moved = std::move(Strings().GetRecord("A")->ZH_TW);
  std::string asString = held->ID_ID;

  load("second");
  Strings().Clear();
  Strings().New();
  load("third");
  const std::string dots(7, '.');  // "text of B in KO_KR" is 7 bytes longer than "\xFF invalid B"
  EXPECT_EQ(held->KO_KR, "first \xEF\xBF\xBD invalid B" + dots);
  EXPECT_EQ(held->JA_JP, "first text of B in JA_JP");
  EXPECT_EQ(Strings().GetRecord("A")->KO_KR, "third \xEF\xBF\xBD invalid A" + dots);
  EXPECT_EQ(Strings().GetRecord("A")->JA_JP, "third text of A in JA_JP");
  TableManager::SetLanguageType(eLanguageType::EN_US);
  EXPECT_EQ(TableManager::GetLocalizeString("A"), "third text of A in EN_US");

  held.reset();  // the first load's block goes with its last record
  EXPECT_EQ(copied, "first text of B in EN_US");
  EXPECT_EQ(wholeCopy.EN_US, "first text of A in EN_US");
  EXPECT_EQ(moved, "first text of A in ZH_TW");
  EXPECT_EQ(asString, "first text of B in ID_ID");
}

}  // namespace

namespace {

// A load keeps its texts side by side in shared chunks: each of every short
// length (and one past the inline path for short ASCII) keeps exactly its own
// bytes, with its neighbours intact.
TEST(KeptTexts, EveryLengthKeepsItsBytesBesideItsNeighbours) {
  std::vector<std::string> texts;
  for (size_t length = 0; length <= 70; ++length) {
    std::string text;
    for (size_t i = 0; i < length; ++i) text.push_back(static_cast<char>('a' + (length * 7 + i) % 26));
    texts.push_back(text);
  }
  texts.push_back("텍스트 12 설명입니다");
  runtime::BinaryWriter w;
  for (const auto& text : texts) Arvelin::stream::WriteString(w, text);
  const std::vector<uint8_t> bytes = Arvelin::stream::WrittenBytes(w);
  runtime::BinaryReader reader(bytes);
  Arvelin::TextArena arena;
  std::vector<Arvelin::RecordText> kept(texts.size());
  for (auto& text : kept) arena.Read(reader, text);
  EXPECT_EQ(reader.Remaining(), 0u);
  for (size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(kept[i].view(), texts[i]) << "text " << i;

  // A text that owned its bytes gives them back when it is kept over.
  runtime::BinaryReader again(bytes);
  std::vector<Arvelin::RecordText> owned;
  for (const auto& text : texts) owned.emplace_back(text + " of its own, long enough to be a heap block");
  for (auto& text : owned) arena.Read(again, text);
  for (size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(owned[i].view(), texts[i]) << "text " << i;
}

// A kept text is read exactly as the reader's ReadString reads it, whatever
// its bytes: ASCII up to past the 32 bytes taken whole, Hangul that ends at
// or past them, a high byte at either end of each half, invalid bytes, and a
// sequence cut off at a text's end (carried into the next, which an empty
// text between does not take). Read over and over, so that chunks fill and
// the last texts sit against the end of the data; every text keeps its
// bytes to the end.
TEST(KeptTexts, TextsReadAsTheReaderReadsThem) {
  std::vector<std::vector<uint8_t>> strings;
  for (size_t length : {1u, 15u, 16u, 17u, 31u, 32u, 33u}) strings.emplace_back(length, 'x');
  const std::vector<uint8_t> hangul = {0xED, 0x85, 0x8D};
  for (size_t count : {10u, 11u}) {
    std::vector<uint8_t> text(2, ' ');
    for (size_t i = 0; i < count; ++i) text.insert(text.end(), hangul.begin(), hangul.end());
    strings.push_back(text);  // 32 and 35 bytes
  }
  for (size_t at : {0u, 15u, 16u, 31u}) {
    std::vector<uint8_t> text(32, 'y');
    text[at] = 0xC3;
    text[at + 1 < 32 ? at + 1 : at - 1] = 0xA9;  // valid at 0, 15 and 16; cut off at 31
    strings.push_back(text);
    text[at] = 0xFF;
    strings.push_back(text);
  }
  strings.push_back({'c', 0xEC, 0x8A});
  strings.push_back({});
  strings.push_back({0xA4, 'd'});
  strings.push_back({'e', 0xC3});
  strings.push_back({0xA9, 'f'});
  runtime::BinaryWriter w;
  for (int round = 0; round < 300; ++round) {
    for (const auto& bytes : strings) {
      w.Write7BitEncodedInt(static_cast<int32_t>(bytes.size()));
      w.WriteBytes(bytes);
    }
  }
  const std::vector<uint8_t> stream = Arvelin::stream::WrittenBytes(w);
  runtime::BinaryReader expected(stream);
  runtime::BinaryReader reader(stream);
  Arvelin::TextArena arena;
  std::vector<Arvelin::RecordText> kept(300 * strings.size());
  std::vector<std::string> wanted;
  for (size_t i = 0; i < kept.size(); ++i) {
    arena.Read(reader, kept[i]);
    wanted.push_back(expected.ReadString());
    ASSERT_EQ(kept[i].view(), wanted.back()) << "text " << i;
    ASSERT_EQ(reader.Position(), expected.Position()) << "text " << i;
  }
  EXPECT_EQ(reader.Remaining(), 0u);
  for (size_t i = 0; i < kept.size(); ++i) ASSERT_EQ(kept[i].view(), wanted[i]) << "text " << i;
}

// A key's text is read in place exactly as the reader's ReadString reads it,
// whatever the record held: short and long ASCII, Hangul, an invalid byte, an
// empty string and a sequence cut off at a string's end (carried into the
// next one, which an empty string between does not take).
TEST(KeptTexts, KeyTextsReadAsTheReaderReadsThem) {
  const std::vector<std::vector<uint8_t>> strings = {
      {'S', 'T', 'R', '_', '1'},
      std::vector<uint8_t>(200, 'k'),
      {0xED, 0x85, 0x8D, 0xEC, 0x8A, 0xA4, 0xED, 0x8A, 0xB8},
      {'a', 0xFF, 'b'},
      {},
      {'c', 0xEC, 0x8A},
      {},
      {0xA4, 'd'},
      {0xC3},
      {0xA9, 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n', 'o', 'p', 'q', 'r', 's', 't'},
  };
  runtime::BinaryWriter w;
  for (const auto& bytes : strings) {
    w.Write7BitEncodedInt(static_cast<int32_t>(bytes.size()));
    w.WriteBytes(bytes);
  }
  const std::vector<uint8_t> stream = Arvelin::stream::WrittenBytes(w);
  for (const bool held : {false, true}) {
    runtime::BinaryReader expected(stream);
    runtime::BinaryReader reader(stream);
    for (size_t i = 0; i < strings.size(); ++i) {
      Arvelin::NullableString key;
      if (held) key = std::string("a key held before, longer than a short string");
      Arvelin::stream::ReadString(reader, key);
      ASSERT_TRUE(key.has_value()) << i;
      EXPECT_EQ(*key, expected.ReadString()) << "string " << i << (held ? " over a held key" : "");
      EXPECT_EQ(reader.Position(), expected.Position()) << i;
    }
  }
}

}  // namespace

namespace {

// Number arrays a load keeps beside its texts: every length (none, one, a
// few, many) after texts of odd lengths keeps its own elements, bit for bit
// and on its own alignment; a copy owns its elements and outlives the load.
TEST(KeptArrays, ArraysKeepTheirElementsBesideTexts) {
  std::vector<std::vector<int64_t>> longs;
  std::vector<std::vector<float>> floats;
  runtime::BinaryWriter w;
  for (size_t length : {0u, 1u, 3u, 5u, 2000u}) {
    std::vector<int64_t> l;
    std::vector<float> f;
    for (size_t i = 0; i < length; ++i) {
      l.push_back(static_cast<int64_t>(i * 0x9E3779B97F4A7C15ULL));
      f.push_back(static_cast<float>(i) / 3.0f - 7.0f);
    }
    if (length == 3) f[1] = -0.0f;
    longs.push_back(l);
    floats.push_back(f);
    Arvelin::stream::WriteString(w, std::string(length % 7 + 1, 'x'));
    Arvelin::stream::WriteInt64Array(w, l);
    Arvelin::stream::WriteString(w, std::string(length % 5 + 2, 'y'));
    Arvelin::stream::WriteSingleArray(w, f);
  }
  const std::vector<uint8_t> bytes = Arvelin::stream::WrittenBytes(w);
  std::vector<Arvelin::RecordArray<int64_t>> longCopies;
  std::vector<Arvelin::RecordArray<float>> floatCopies;
  {
    runtime::BinaryReader reader(bytes);
    Arvelin::TextArena arena;
    Arvelin::RecordText text;
    for (size_t k = 0; k < longs.size(); ++k) {
      Arvelin::RecordArray<int64_t> l;
      Arvelin::RecordArray<float> f{1.0f, 2.0f};  // kept over, its own elements given back
      arena.Read(reader, text);
      arena.Read(reader, l);
      arena.Read(reader, text);
      arena.Read(reader, f);
      EXPECT_EQ(l.vec(), longs[k]) << k;
      ASSERT_EQ(f.size(), floats[k].size()) << k;
      for (size_t i = 0; i < f.size(); ++i)
        EXPECT_EQ(std::bit_cast<uint32_t>(f[i]), std::bit_cast<uint32_t>(floats[k][i])) << k << " " << i;
      EXPECT_EQ(reinterpret_cast<uintptr_t>(l.data()) % alignof(int64_t), 0u) << k;
      EXPECT_EQ(reinterpret_cast<uintptr_t>(f.data()) % alignof(float), 0u) << k;
      longCopies.push_back(l);
      floatCopies.push_back(std::move(f));
    }
    EXPECT_EQ(reader.Remaining(), 0u);
  }
  for (size_t k = 0; k < longs.size(); ++k) {
    EXPECT_EQ(longCopies[k].vec(), longs[k]) << k;
    EXPECT_EQ(floatCopies[k].vec(), floats[k]) << k;
  }
}

// A count that is negative or needs more bytes than are left fails as the
// reader's array count does, consuming nothing and leaving the array as it was.
TEST(KeptArrays, BadCountsFailAsTheReaderReportsThem) {
  struct Case {
    int32_t count;
    size_t elementBytes;
    bool overflow;
  };
  for (const Case c : {Case{-1, 0, true}, Case{3, 8 * 3 - 1, false}, Case{INT32_MAX, 64, false}}) {
    runtime::BinaryWriter w;
    w.WriteInt32(c.count);
    w.WriteBytes(std::vector<uint8_t>(c.elementBytes, 1));
    const std::vector<uint8_t> bytes = Arvelin::stream::WrittenBytes(w);
    runtime::BinaryReader reader(bytes);
    runtime::BinaryReader same(bytes);
    Arvelin::TextArena arena;
    Arvelin::RecordArray<int64_t> out{4, 5};
    std::string expected;
    try {
      (void)same.ReadArrayCount(8);
    } catch (const runtime::Exception& e) {
      expected = e.what();
    }
    try {
      arena.Read(reader, out);
      ADD_FAILURE() << c.count << " read";
    } catch (const runtime::OverflowException& e) {
      EXPECT_TRUE(c.overflow) << c.count;
      EXPECT_EQ(e.what(), expected);
    } catch (const runtime::EndOfStreamException& e) {
      EXPECT_FALSE(c.overflow) << c.count;
      EXPECT_EQ(e.what(), expected);
    }
    EXPECT_EQ(reader.Position(), 0u) << c.count;
    EXPECT_EQ(out.vec(), (std::vector<int64_t>{4, 5})) << c.count;
  }
}

}  // namespace
