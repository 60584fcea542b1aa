/*
 * Feeds recorded byte streams to the static TableManager and compares what the tables then hold
 * with listings written beside those streams. Most tests go through ClearAndLoad, which empties
 * the shared tables and hands the bytes straight to Load_Table; the later ones place an asset and
 * drive the manager's own load routine over frames. The tables outlive a single test, so a load
 * has to start from cleared ones or rows of an earlier test could pass for new ones. Catalogue,
 * registry and listing are walked by one index, so they must keep the same order.
 */
#include <gtest/gtest.h>

#include "TestStreams.h"
#include "engine/Log.h"
#include "TableTestSupport.h"
#include "tables/TableCatalog.h"
#include "tables/TableManager.h"
#include "tables/gen/AllTables.h"
#include "tables/gen/SchemaInfo.h"

using namespace VORN;
using vorn::test::ExpectedTable;

namespace {

class PatchStream : public tabletest::EngineTest {
 protected:

  // What Load does before it reads: every table emptied and without a store.
  static PatchLoadResult ClearAndLoad(std::span<const uint8_t> bytes) {
    // The item-drop map is not reached through this registry loop, so it is cleared by its own
    // call. Without that, its lists would carry over from one load to the next.
    for (const auto& e : *TableManager::PatchTables()) e.table->Clear();
    TableManager::_itemDropInfoTables().Clear();
    return TableManager::Load_Table(bytes);
  }

  // Every field of every table against the writer's listing, naming table and column.
  static void ExpectRows(const std::vector<ExpectedTable>& expected) {
    // An ASSERT that fails in here returns from this helper and not from the calling test, so a
    // caller goes on to its next check. The size checks come first because the loops below index
    // the listing by the catalogue's and the table's own counts.
    const auto catalog = PatchTableCatalog();
    ASSERT_EQ(catalog.size(), expected.size());
    const auto& registry = *TableManager::PatchTables();
    for (size_t i = 0; i < catalog.size(); ++i) {
      const TableInfo& info = catalog[i];
      const ExpectedTable& want = expected[i];
      // Catches a listing written in another table order, which would otherwise show up as a flood
      // of unrelated field mismatches.
      ASSERT_EQ(info.className, want.className);
      std::vector<std::vector<std::string>> got;
      info.dumpRows(*registry[i].table, got);
      ASSERT_EQ(got.size(), want.rows.size()) << "table " << info.className << ": row count";
      for (size_t r = 0; r < got.size(); ++r) {
        ASSERT_EQ(got[r].size(), want.rows[r].size()) << "table " << info.className;
        for (size_t c = 0; c < got[r].size(); ++c)
          EXPECT_EQ(got[r][c], want.rows[r][c])
              << "table " << info.className << " row " << r << " column " << info.columnNames[c];
      }
    }
  }

  // Holds the item-drop values that both the sentinel and the duplicate stream are expected to
  // carry, so changing that section in either stream means changing these numbers.
  static void ExpectItemDrops() {
    auto& drops = TableManager::_itemDropInfoTables();
    ASSERT_EQ(drops.Count(), 2);
    const auto& first = *drops.At(1001);
    ASSERT_EQ(first.Count(), 2);
    // The repeated item index merged into one entry; its repeated kind appended in order.
    const auto& monsters = *first.At(eItemDropInfoType::MONSTER);
    // Asserted rather than expected, since the lines below index up to element 2.
    ASSERT_EQ(monsters.size(), 3u);
    EXPECT_EQ(monsters[0].Type, eItemDropInfoDataType::NPC);
    EXPECT_EQ(monsters[0].tableIndex(), 11);
    EXPECT_EQ(monsters[0].startDate, "2024-01-01 00:00:00");
    EXPECT_EQ(monsters[1].endDate, "2025-12-31");
    EXPECT_EQ(monsters[2].value2, 14);
    EXPECT_EQ(first.At(eItemDropInfoType::EVENT)->size(), 1u);
    // An item with no group still has its entry.
    EXPECT_EQ(drops.At(1002)->Count(), 0);
  }
};

TEST_F(PatchStream, EmptyStreamIsExactly840BytesAndLoadsEveryTableEmpty) {
  // The length and the byte offsets used with the empty stream hold for the complete set of
  // tables, so a build with a reduced schema skips the test.
  if (!schema_info::kFullSchema) GTEST_SKIP() << "needs the full schema";
  const auto bytes = vorn::test::ReadStream("empty.bytes");
  ASSERT_EQ(bytes.size(), 840u);
  ASSERT_EQ(schema_info::kEmptyStreamLength, 840);
  const PatchLoadResult r = ClearAndLoad(bytes);
  ASSERT_TRUE(r.ok()) << r.message;
  EXPECT_TRUE(TableManager::IsLoadedPatchTables());
  for (const auto& info : PatchTableCatalog()) {
    // Positions in the catalogue count from one and the registry from zero: position 1 is registry
    // entry 0.
    const auto* t = TableManager::PatchTables()->operator[](info.position - 1).table.get();
    if (info.hasSection) {
      std::vector<std::vector<std::string>> rows;
      info.dumpRows(*t, rows);
      EXPECT_TRUE(rows.empty()) << info.className;
    }
  }
  EXPECT_EQ(TableManager::_itemDropInfoTables().Count(), 0);
  // The table without a section keeps no store after the reload.
  EXPECT_EQ(TableManager::monsterAITable()->Records(), nullptr);
  // A look-up on a table that has no store must answer false instead of failing.
  EXPECT_FALSE(TableManager::monsterAITable()->ContainsKey(1));
}

TEST_F(PatchStream, SentinelStreamFillsEveryFieldOfEveryTable) {
  const auto bytes = vorn::test::ReadStream("sentinel.bytes");
  const PatchLoadResult r = ClearAndLoad(bytes);
  ASSERT_TRUE(r.ok()) << r.message;
  ExpectRows(vorn::test::ReadExpected("sentinel.txt"));
  ExpectItemDrops();
  // A table read from the stream still reports IsLoaded false; the manager's flag is set.
  EXPECT_FALSE(TableManager::itemBasicTable()->IsLoaded());
  EXPECT_TRUE(TableManager::IsLoadedPatchTables());
}

TEST_F(PatchStream, DuplicateKeyInASectionKeepsTheFirstRowAndConsumesTheRest) {
  const auto bytes = vorn::test::ReadStream("duplicate.bytes");
  const PatchLoadResult r = ClearAndLoad(bytes);
  ASSERT_TRUE(r.ok()) << r.message;
  // The listing holds the rows that are kept, without the repeat. It also proves that the repeat's
  // bytes were consumed: had the reader stopped at the duplicate, the following sections and the
  // item drops would be read from the wrong offset.
  ExpectRows(vorn::test::ReadExpected("duplicate.txt"));
  ExpectItemDrops();
}

TEST_F(PatchStream, NegativeRowCountLeavesAnEmptyStoreAndConsumesFourBytes) {
  if (!schema_info::kFullSchema) GTEST_SKIP() << "needs the full schema";
  auto bytes = vorn::test::ReadStream("empty.bytes");
  // Four 0xFF bytes are -1 as a signed 32-bit count. The rest of the stream is unchanged, so a
  // reader that took more than these four bytes for the section would run short at the end and the
  // load would not be ok.
  bytes[0] = bytes[1] = bytes[2] = bytes[3] = 0xFF;
  const PatchLoadResult r = ClearAndLoad(bytes);
  ASSERT_TRUE(r.ok()) << r.message;
  // Count is 0 on a store that exists but is empty, unlike a cleared table, whose Records is null.
  EXPECT_EQ(TableManager::systemValueTable()->Count(), 0);
}

TEST_F(PatchStream, TrailingBytesAfterTheItemDropSectionAreIgnored) {
  auto bytes = vorn::test::ReadStream("sentinel.bytes");
  bytes.insert(bytes.end(), {1, 2, 3, 4, 5});
  EXPECT_TRUE(ClearAndLoad(bytes).ok());
}

TEST_F(PatchStream, StreamsCutAnywhereFailWithTheTableNamedAndKeepEarlierTables) {
  const auto full = vorn::test::ReadStream("sentinel.bytes");
  const auto expected = vorn::test::ReadExpected("sentinel.txt");
  // Every section cut at its first byte, inside its row count, in its middle
  // and at its last byte; then the item-drop section likewise.
  std::vector<size_t> cuts;
  size_t start = 0;
  // Collects cut lengths in rising order. A section from 100 to 140 gives 100, 101, 120 and 139.
  // The comparison with the last cut drops repeats in short sections, and a table whose begin
  // equals its end adds nothing, because end - 1 was already taken for the section before it.
  auto cutSection = [&](size_t begin, size_t end) {
    for (size_t c : {begin, begin + 1, begin + (end - begin) / 2, end - 1}) {
      if (c < end && c < full.size() && (cuts.empty() || cuts.back() < c)) cuts.push_back(c);
    }
  };
  for (const auto& t : expected) {
    cutSection(start, t.end);
    start = t.end;
  }
  // The item-drop section has no entry in the listing; it runs from the end of the last table to
  // the end of the stream.
  cutSection(start, full.size());
  const auto& registry = *TableManager::PatchTables();
  for (const size_t cut : cuts) {
    const std::vector<uint8_t> bytes(full.begin(), full.begin() + static_cast<long>(cut));
    const PatchLoadResult r = ClearAndLoad(bytes);
    ASSERT_FALSE(r.ok()) << "cut at " << cut;
    // This covers the cut at 0 as well: Load_Table reports an empty span as a read error, while
    // EmptyAsset comes from loading an asset by name.
    ASSERT_EQ(r.status, ePatchLoadStatus::ReadError);
    EXPECT_FALSE(TableManager::IsLoadedPatchTables());
    size_t i = 0;
    // A cut is a length, so a section whose end equals it was read whole. The loop leaves i at the
    // table that failed, or at the size of the listing when the cut fell among the item drops.
    for (; i < expected.size() && expected[i].end <= cut; ++i) {
      if (!PatchTableCatalog()[i].hasSection) continue;
      const auto& map = registry[i].table;
      std::vector<std::vector<std::string>> rows;
      PatchTableCatalog()[i].dumpRows(*map, rows);
      ASSERT_EQ(rows.size(), expected[i].rows.size()) << expected[i].className << " cut at " << cut;
    }
    if (i < expected.size()) {
      // The failing table is named; the ones after it hold no store.
      const std::string file = PatchTableCatalog()[i].fileName;
      EXPECT_NE(r.message.find("table " + file), std::string::npos) << r.message;
      // Holds because ClearAndLoad emptied the tables before this cut; rows of the previous,
      // longer or shorter load would show here.
      for (size_t j = i + 1; j < expected.size(); ++j) {
        std::vector<std::vector<std::string>> rows;
        PatchTableCatalog()[j].dumpRows(*registry[j].table, rows);
        ASSERT_TRUE(rows.empty()) << expected[j].className;
      }
    } else {
      EXPECT_NE(r.message.find("item-drop"), std::string::npos) << r.message;
    }
  }
}

// A table cut inside a row keeps exactly the rows read whole before the cut
// (the last of them too), in order, and the fault names the row it hit: every
// fifth byte and the last of the sections of a spread of tables, three rows
// each, the third repeating the first's key.
TEST_F(PatchStream, ATableCutInsideARowKeepsEveryRowReadWholeBeforeIt) {
  const auto full = vorn::test::ReadStream("duplicate.bytes");
  const auto expected = vorn::test::ReadExpected("duplicate.txt");
  const auto& registry = *TableManager::PatchTables();
  size_t checked = 0;
  for (size_t i = 0; i < expected.size(); ++i) {
    // Two listed rows mean three in the stream, the third dropped as a repeat. Taking indexes
    // divisible by 41 keeps the number of reloads down.
    if (!PatchTableCatalog()[i].hasSection || expected[i].rows.size() != 2 || i % 41 != 0) continue;
    const size_t begin = i == 0 ? 0 : expected[i - 1].end;
    std::vector<bool> seen(3, false);
    size_t last = 0;
    // Starts just past the four-byte row count. The step is 5 but is held to the section's last
    // byte, and the inner max keeps it moving: with an end of 120, a cut at 117 goes to 119, then
    // to 120, which ends the loop.
    for (size_t cut = begin + 4; cut < expected[i].end; cut = std::min(cut + 5, std::max(cut + 1, expected[i].end - 1))) {
      const std::vector<uint8_t> bytes(full.begin(), full.begin() + static_cast<long>(cut));
      const PatchLoadResult r = ClearAndLoad(bytes);
      ASSERT_FALSE(r.ok()) << expected[i].className << " cut at " << cut;
      std::vector<std::vector<std::string>> rows;
      PatchTableCatalog()[i].dumpRows(*registry[i].table, rows);
      ASSERT_LE(rows.size(), 2u) << expected[i].className << " cut at " << cut;
      // A longer cut may not yield fewer rows than a shorter one.
      ASSERT_GE(rows.size(), last) << expected[i].className << " cut at " << cut;
      last = rows.size();
      seen[rows.size()] = true;
      for (size_t k = 0; k < rows.size(); ++k)
        ASSERT_EQ(rows[k], expected[i].rows[k]) << expected[i].className << " row " << k << " cut at " << cut;
      // Rows are numbered from zero, so the count of rows kept is also the number of the row that
      // broke: with two kept, the message says row 2.
      EXPECT_NE(r.message.find("row " + std::to_string(rows.size())), std::string::npos)
          << r.message << " cut at " << cut;
    }
    // A cut inside the third row keeps both rows before it.
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]) << expected[i].className;
    ++checked;
  }
  // Guards against the filter above matching too few tables and the test passing without having
  // checked much.
  EXPECT_GE(checked, 5u);
}

TEST_F(PatchStream, LoadRoutineReadsTheAssetAndASecondLoadDoesNotRepeatItemDrops) {
  PutBytes("PatchTable", vorn::test::ReadStream("sentinel.bytes"));
  engine::AssetCatalogue::SetCompletionLatencyFrames(2);
  // Nothing is cleared between the rounds here, so the load routine has to do it. If the second
  // load appended to the first one's drops, the monster list would hold 6 entries instead of 3.
  for (int round = 0; round < 2; ++round) {
    const int frames = Drive(TableManager::LoadPatchTables(), 10);
    ASSERT_GE(frames, 2);
    ASSERT_TRUE(TableManager::LastPatchLoadResult().ok()) << TableManager::LastPatchLoadResult().message;
    ExpectRows(vorn::test::ReadExpected("sentinel.txt"));
    ExpectItemDrops();
  }
}

TEST_F(PatchStream, MissingOrEmptyAssetIsReportedAndFillsNothing) {
  EXPECT_GE(Drive(TableManager::Load("PatchTable")), 0);
  EXPECT_EQ(TableManager::LastPatchLoadResult().status, ePatchLoadStatus::MissingAsset);
  EXPECT_FALSE(TableManager::IsLoadedPatchTables());
  EXPECT_EQ(TableManager::itemBasicTable()->Records(), nullptr);

  PutBytes("PatchTable", {});
  EXPECT_GE(Drive(TableManager::Load("PatchTable")), 0);
  EXPECT_EQ(TableManager::LastPatchLoadResult().status, ePatchLoadStatus::EmptyAsset);
  EXPECT_FALSE(TableManager::IsLoadedPatchTables());

  // A listed asset whose load fails is a missing asset too.
  PutBytes("PatchTable", vorn::test::ReadStream("empty.bytes"));
  // The bytes in place are a valid stream, so the status below can come from the failed load
  // alone.
  engine::AssetCatalogue::InjectFailure("PatchTable");
  EXPECT_GE(Drive(TableManager::Load("PatchTable")), 0);
  EXPECT_EQ(TableManager::LastPatchLoadResult().status, ePatchLoadStatus::MissingAsset);
  EXPECT_EQ(TableManager::itemBasicTable()->Records(), nullptr);
}

TEST_F(PatchStream, AFailedLoadIsLoggedWithTheTableRowAndColumn) {
  std::vector<std::string> errors;
  engine::Log::SetSink([&](engine::LogType type, std::string_view m) {
    if (type == engine::LogType::Error) errors.emplace_back(m);
  });
  // Resets the log on any exit, an early return from an ASSERT included. Declared after the
  // vector, it is destroyed first, so the sink is gone before the vector it refers to.
  struct Restore {
    ~Restore() { engine::Log::Reset(); }
  } restore;

  // Cut inside a row of a table with rows: the row and the column are named.
  const auto full = vorn::test::ReadStream("sentinel.bytes");
  const auto expected = vorn::test::ReadExpected("sentinel.txt");
  size_t at = 0;
  while (at < expected.size() && expected[at].rows.empty()) ++at;
  ASSERT_LT(at, expected.size());
  // Six bytes past this point cover the four-byte row count and two bytes of the first row, which
  // is why row 0 is expected in the message.
  const size_t begin = at == 0 ? 0 : expected[at - 1].end;
  // Each case under its own key: a loaded asset stays loaded.
  PutBytes("PatchTableCut", std::vector<uint8_t>(full.begin(), full.begin() + static_cast<long>(begin + 6)));
  EXPECT_GE(Drive(TableManager::Load("PatchTableCut")), 0);
  ASSERT_EQ(TableManager::LastPatchLoadResult().status, ePatchLoadStatus::ReadError);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(TableManager::LastPatchLoadResult().message), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("table " + std::string(PatchTableCatalog()[at].fileName)), std::string::npos)
      << errors[0];
  EXPECT_NE(errors[0].find("row 0"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("column "), std::string::npos) << errors[0];

  // Emptied before each case so that a count of 1 means one error per failed load.
  errors.clear();
  PutBytes("PatchTableEmpty", {});
  EXPECT_GE(Drive(TableManager::Load("PatchTableEmpty")), 0);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("holds no bytes"), std::string::npos) << errors[0];

  errors.clear();
  EXPECT_GE(Drive(TableManager::Load("PatchTableNowhere")), 0);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("did not arrive"), std::string::npos) << errors[0];

  errors.clear();
  PutBytes("PatchTable", full);
  EXPECT_GE(Drive(TableManager::Load("PatchTable")), 0);
  // A load that succeeds must leave no error in the log.
  EXPECT_TRUE(errors.empty());
}

TEST_F(PatchStream, CountsBeyondTheStreamAreRefusedBeforeAllocating) {
  if (!schema_info::kFullSchema) GTEST_SKIP() << "needs the full schema";
  // A huge row count in the first section and a huge item count.
  auto bytes = vorn::test::ReadStream("empty.bytes");
  // With 0x7F as the high byte the count is 2147483647, the largest signed 32-bit value. Unlike
  // the -1 of the negative-count test, it is refused as a read error.
  bytes[0] = bytes[1] = bytes[2] = 0xFF;
  bytes[3] = 0x7F;
  PatchLoadResult r = ClearAndLoad(bytes);
  EXPECT_EQ(r.status, ePatchLoadStatus::ReadError);
  EXPECT_NE(r.message.find("SystemValueTable"), std::string::npos) << r.message;
  bytes = vorn::test::ReadStream("empty.bytes");
  // The item count is the last four bytes of the 840-byte empty stream, at 836 to 839. The stream
  // is read afresh first so that the broken row count does not stop the load earlier.
  bytes[836] = bytes[837] = bytes[838] = 0xFF;
  bytes[839] = 0x7F;
  r = ClearAndLoad(bytes);
  EXPECT_EQ(r.status, ePatchLoadStatus::ReadError);
  EXPECT_NE(r.message.find("item-drop"), std::string::npos) << r.message;
}

}  // namespace
