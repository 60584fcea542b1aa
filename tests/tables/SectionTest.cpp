#include <gtest/gtest.h>

#include "tables/TableExceptions.h"
#include "tables/gen/cLevelDropTable.h"
#include "tables/gen/cMonsterSpawnTable.h"
#include "tables/gen/cSoundTable.h"
#include "tables/gen/cStringTable.h"
#include "tables/gen/cSystemValueTable.h"

using namespace VORN;

namespace {

void Put32(std::vector<uint8_t>& b, int32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
}
void Put64(std::vector<uint8_t>& b, int64_t v) {
  for (int i = 0; i < 8; ++i) b.push_back(static_cast<uint8_t>(static_cast<uint64_t>(v) >> (8 * i)));
}

TEST(Section, EnumColumnsKeepTheLowBitsOfTheirWidthAndKeysCompareNarrowed) {
  std::vector<uint8_t> b;
  Put32(b, 2);
  Put64(b, 7);
  Put32(b, 261);  // an 8-bit enumeration keeps 5
  Put64(b, 1);
  Put64(b, 7);
  Put32(b, 5);  // the same key once narrowed: dropped, its bytes consumed
  Put64(b, 2);
  Put32(b, 99);  // the next section's row count
  cLevelDropTable t("LevelDropTable");
  runtime::BinaryReader r(b);
  t.Deserializes(r);
  ASSERT_EQ(t.Count(), 1);
  EXPECT_EQ(static_cast<int>(t.Records()->Entries()[0].value->MONSTER_GRADE_TYPE), 5);
  EXPECT_EQ(t.GetRecord(7, static_cast<eNetMonsterGradeType>(5))->DROP_INDEX, 1);
  EXPECT_EQ(r.ReadInt32(), 99);
}

TEST(Section, TextsBooleansAndTheErrorNamingRowAndColumn) {
  std::vector<uint8_t> b;
  Put32(b, 2);
  Put64(b, 1);
  const std::string longText(200, 'x');
  b.push_back(0xC8);  // 200 as a 7-bit length takes two bytes
  b.push_back(0x01);
  b.insert(b.end(), longText.begin(), longText.end());
  b.push_back(0);  // an empty text is one byte
  b.push_back(0);
  b.push_back(2);  // any non-zero byte is true
  Put64(b, 2);
  b.push_back(5);  // a text that runs past the end
  b.push_back('a');
  cSoundTable t("SoundTable");
  runtime::BinaryReader r(b);
  try {
    t.Deserializes(r);
    FAIL() << "no error";
  } catch (const Arvelin::PatchStreamException& e) {
    EXPECT_EQ(e.Table(), "SoundTable");
    EXPECT_EQ(e.Row(), 1);
    EXPECT_EQ(e.Column(), "SOUND_ASSETKEY");
  }
  ASSERT_EQ(t.Count(), 1);  // the row completed before the fault stays
  const auto& rec = *t.GetRecord(1);
  EXPECT_EQ(rec.SOUND_ASSETKEY, longText);
  EXPECT_EQ(rec.SOUND_NAME_STRKEY, "");
  EXPECT_TRUE(rec.CHECK_JUKEBOX);
}

// A row of fixed-width columns is checked for length once; a row cut at any
// byte must still fail on the column the cut falls in, with the reader's
// message for that column's type, and keep the rows before it.
TEST(Section, ACutAnywhereInARowOfFixedWidthColumnsNamesTheColumnItFallsIn) {
  using T = cMonsterSpawnTable;
  std::vector<size_t> widths;
  for (int c = 0; c < T::kStreamColumnCount; ++c) {
    const std::string wire = T::kStreamWires[c];
    widths.push_back(wire == "Int64" ? 8 : wire == "Int32" || wire == "Single" ? 4 : 0);
    ASSERT_NE(widths.back(), 0u) << wire;
  }
  std::vector<uint8_t> whole;
  Put32(whole, 2);
  for (int row = 0; row < 2; ++row)
    for (size_t w : widths)
      for (size_t i = 0; i < w; ++i) whole.push_back(static_cast<uint8_t>(row * 16 + i + 1));
  const size_t firstRowEnd = 4 + (whole.size() - 4) / 2;
  for (size_t cut = firstRowEnd; cut < whole.size(); ++cut) {
    SCOPED_TRACE(cut);
    const std::vector<uint8_t> b(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
    size_t column = 0;
    for (size_t end = firstRowEnd + widths[0]; end <= cut;) end += widths[++column];
    T t("MonsterSpawnTable");
    runtime::BinaryReader r(b);
    try {
      t.Deserializes(r);
      FAIL() << "no error";
    } catch (const Arvelin::PatchStreamException& e) {
      EXPECT_EQ(e.Row(), 1);
      EXPECT_EQ(e.Column(), T::kColumnNames[column]);
      EXPECT_NE(std::string(e.what()).find("reading " + std::string(T::kStreamWires[column])), std::string::npos)
          << e.what();
    }
    EXPECT_EQ(t.Count(), 1);
  }
}

// Thirty rows of a table, row 12 repeating row 3's key and row 25 row 20's;
// `put` writes a row under its key's row number with its own number beside.
// A row reaches the store some rows after it is read; whatever the number read
// before a cut, exactly those rows are kept (the first of a repeated key), in
// order, and the fault names the row the cut fell in. `rowOf` gives a kept
// record's own number (checking its key), `find` the number of the record a
// look-up of a key's row number finds.
template <class T, class Put, class RowOf, class Find>
void ExpectCutsKeepEveryRowReadWhole(const char* file, const Put& put, const RowOf& rowOf, const Find& find) {
  constexpr int kRows = 30;
  const auto keyRow = [](int row) { return row == 12 ? 3 : row == 25 ? 20 : row; };
  std::vector<uint8_t> whole;
  Put32(whole, kRows);
  std::vector<size_t> rowEnd;
  for (int row = 0; row < kRows; ++row) {
    put(whole, keyRow(row), row);
    rowEnd.push_back(whole.size());
  }
  for (int cutRow : {0, 1, 7, 8, 9, 13, 16, 17, 26, 29, kRows}) {
    const size_t rowStart = cutRow == 0 ? 4 : rowEnd[cutRow - 1];
    const size_t rowBytes = cutRow == kRows ? 1 : rowEnd[cutRow] - rowStart;
    for (size_t into : {size_t{0}, size_t{9}, rowBytes - 1}) {
      if (cutRow == kRows && into != 0) continue;
      const size_t cut = rowStart + into;
      SCOPED_TRACE(::testing::Message() << file << " row " << cutRow << " +" << into);
      const std::vector<uint8_t> b(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
      T t(file);
      runtime::BinaryReader r(b);
      if (cutRow == kRows) {
        t.Deserializes(r);
      } else {
        try {
          t.Deserializes(r);
          FAIL() << "no error";
        } catch (const Arvelin::PatchStreamException& e) {
          EXPECT_EQ(e.Row(), cutRow);
        }
      }
      std::vector<int> want;
      for (int row = 0; row < cutRow; ++row)
        if (keyRow(row) == row) want.push_back(row);
      std::vector<int> got;
      for (const auto& entry : *t.Records()) got.push_back(rowOf(entry));
      EXPECT_EQ(got, want);
      for (int row : want) EXPECT_EQ(find(t, row), row);
    }
  }
}

TEST(Section, ACutAfterManyRowsKeepsEveryRowReadWholeBeforeIt) {
  ExpectCutsKeepEveryRowReadWhole<cMonsterSpawnTable>(
      "MonsterSpawnTable",
      [](std::vector<uint8_t>& b, int key, int row) {
        Put64(b, 7);                              // MAP_INDEX
        Put64(b, key);                            // SPAWN_INDEX
        Put32(b, row);                            // the grade
        Put64(b, 100 + row);                      // SPAWN_GROUP_INDEX
        for (int c = 0; c < 4; ++c) Put32(b, 0);  // the position and turn
        Put64(b, 200 + row);                      // DIVISION_INDEX
      },
      [](const auto& entry) {
        const int row = static_cast<int>(entry.value->MONSTER_GRADE);
        EXPECT_EQ(entry.key.SPAWN_INDEX, row);
        return row;
      },
      [](const cMonsterSpawnTable& t, int row) {
        return static_cast<int>(t.GetRecord({7, row})->MONSTER_GRADE);
      });
  // A text key, hashed from the record without a copy of it.
  const auto text = [](std::vector<uint8_t>& b, const std::string& s) {
    b.push_back(static_cast<uint8_t>(s.size()));
    b.insert(b.end(), s.begin(), s.end());
  };
  ExpectCutsKeepEveryRowReadWhole<cStringTable>(
      "StringTable",
      [&text](std::vector<uint8_t>& b, int key, int row) {
        text(b, "KEY_" + std::to_string(key));
        text(b, "\xED\x96\x89 " + std::to_string(row));  // Hangul
        text(b, std::to_string(row));
        for (int c = 0; c < 3; ++c) text(b, "");
      },
      [](const auto& entry) {
        const int row = std::stoi(entry.value->EN_US.str());
        EXPECT_EQ(entry.key.STRKEY, "KEY_" + std::to_string(row));
        return row;
      },
      [](const cStringTable& t, int row) { return std::stoi(t.GetRecord("KEY_" + std::to_string(row))->EN_US.str()); });
}

TEST(Section, ValueObjectsDecodeFromTheirByteCountAndRefuseZeroBytes) {
  auto row = [](std::vector<uint8_t>& b, const std::string& key, std::vector<uint8_t> value) {
    b.push_back(static_cast<uint8_t>(key.size()));
    b.insert(b.end(), key.begin(), key.end());
    b.push_back(5);
    b.insert(b.end(), {'I', 'N', 'T', '3', '2'});
    Put32(b, static_cast<int32_t>(value.size()));
    b.insert(b.end(), value.begin(), value.end());
  };
  std::vector<uint8_t> b;
  Put32(b, 2);
  row(b, "A", runtime::NrbfEncode(runtime::NrbfValue::Int32(12)));
  row(b, "B", {});
  cSystemValueTable t("SystemValueTable");
  runtime::BinaryReader r(b);
  EXPECT_THROW(t.Deserializes(r), Arvelin::PatchStreamException);
  ASSERT_EQ(t.Count(), 1);
  EXPECT_EQ(t.GetRecord("A")->VALUE, runtime::NrbfValue::Int32(12));
  // Written back, the section reads the same.
  runtime::BinaryWriter w;
  t.Serialize(w);
  cSystemValueTable u("SystemValueTable");
  runtime::BinaryReader r2(Arvelin::stream::WrittenBytes(w));
  u.Deserializes(r2);
  EXPECT_EQ(u.GetRecord("A")->VALUE, runtime::NrbfValue::Int32(12));
  EXPECT_EQ(r2.Remaining(), 0u);
}

// Three rows of the sound table; texts long enough to live on the heap.
std::vector<uint8_t> SectionSoundRows(const std::string& tag, bool jukebox) {
  std::vector<uint8_t> b;
  Put32(b, 3);
  for (int64_t key = 1; key <= 3; ++key) {
    Put64(b, key);
    const std::string asset = tag + " asset key of row " + std::to_string(key);
    b.push_back(static_cast<uint8_t>(asset.size()));
    b.insert(b.end(), asset.begin(), asset.end());
    b.push_back(static_cast<uint8_t>(tag.size()));
    b.insert(b.end(), tag.begin(), tag.end());
    b.push_back(0);  // no artist
    b.push_back(jukebox ? 1 : 0);
  }
  return b;
}

TEST(Section, RecordsHeldAcrossReloadsKeepTheirLoadsValues) {
  cSoundTable t("SoundTable");
  auto load = [&t](const std::string& tag, bool jukebox) {
    const std::vector<uint8_t> b = SectionSoundRows(tag, jukebox);
    runtime::BinaryReader r(b);
    t.Deserializes(r);
    ASSERT_EQ(t.Count(), 3);
  };
  load("first", true);
  cSoundTable::RecordPtr held = t.GetRecord(2);
  std::weak_ptr<cSoundTable::Record> watched = t.GetRecord(3);
  // A reload, a clear and another load: the held record is never reused.
  load("second", false);
  t.Clear();
  t.New();
  load("third", false);
  EXPECT_EQ(held->SOUND_ASSETKEY, "first asset key of row 2");
  EXPECT_TRUE(held->CHECK_JUKEBOX);
  ASSERT_FALSE(watched.expired());
  EXPECT_EQ(watched.lock()->SOUND_NAME_STRKEY, "first");
  EXPECT_EQ(t.GetRecord(2)->SOUND_ASSETKEY, "third asset key of row 2");
  // Once nothing of the first load is held, its records are gone, and later
  // loads read whole fresh records wherever they are placed.
  held.reset();
  EXPECT_TRUE(watched.expired());
  std::weak_ptr<cSoundTable::Record> third = t.GetRecord(1);
  load("fourth", true);
  EXPECT_TRUE(third.expired());
  load("fifth", false);
  for (int64_t key = 1; key <= 3; ++key) {
    const auto& rec = *t.GetRecord(key);
    EXPECT_EQ(rec.SOUND_ASSETKEY, "fifth asset key of row " + std::to_string(key));
    EXPECT_EQ(rec.SOUND_NAME_STRKEY, "fifth");
    EXPECT_FALSE(rec.CHECK_JUKEBOX);
  }
}

}  // namespace
