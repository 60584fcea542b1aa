// The game's extension operations: Brotli wrappers, the tier and remaining
// time texts, the comma list, NPC shops and the typed reading of arguments.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>

#include "engine/TextAsset.h"
#include "engine/Navigation.h"
#include "engine/math/Color.h"
#include "messages/common/Records_generated.h"
#include "messages/common/Records_records.h"
#include "runtime/Exceptions.h"
#include "shell/Extensions.h"
#include "tables/TableManager.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cNPCBasicTable.h"
#include "tables/gen/cStringTable.h"
#include "tests/support/Fixtures.h"

namespace {

using VORN::Extensions;

// Gives the text tests a string table of their own. The table manager is shared by the whole
// process, so it is reset before and after each test; otherwise these made-up texts would reach
// other tests.
class ExtensionsText : public ::testing::Test {
 protected:
  void SetUp() override {
    VORN::TableManager::ResetForTests();
    // Each text shows its key and its arguments, so a wrong key or a wrong
    // argument shows in the result.
    std::string json = "[";
    // The common prefix UI_ITEM_LIMIT_LEVEL_ is 20 characters long, so k + 20 leaves the tier name
    // and the first text becomes "NOVICE {0}".
    for (const char* k : {"UI_ITEM_LIMIT_LEVEL_NOVICE", "UI_ITEM_LIMIT_LEVEL_PAGE", "UI_ITEM_LIMIT_LEVEL_SQUIRE",
                          "UI_ITEM_LIMIT_LEVEL_EXPERT", "UI_ITEM_LIMIT_LEVEL_VETERAN", "UI_ITEM_LIMIT_LEVEL_MASTER",
                          "UI_ITEM_LIMIT_LEVEL_HIGHMASTER", "UI_ITEM_LIMIT_LEVEL_GRANDMASTER"})
      json += std::string(R"({"STRKEY":")") + k + R"(","ID_ID":")" + (k + 20) + R"( {0}"},)";
    for (int i = 1; i <= 4; ++i) {
      // The first three shop texts take two numbers and the fourth takes one, matching the case
      // below a minute, where seconds stand alone. The arena texts carry another prefix, so
      // choosing the wrong family shows in the result.
      json += R"({"STRKEY":"UI_CASHSHOP_SEASEON_REMAIN_TIME_0)" + std::to_string(i) + R"(","ID_ID":"shop)" +
              std::to_string(i) + (i == 4 ? R"( {0}"},)" : R"( {0}|{1}"},)");
      json += R"({"STRKEY":"UI_PVP_SEASEON_START_TIME0)" + std::to_string(i) + R"(","ID_ID":"pvp)" +
              std::to_string(i) + R"( {0}|{1}"},)";
    }
    // Each entry ends in a comma; the last comma is overwritten with the bracket that closes the
    // array.
    json.back() = ']';
    engine::TextAsset asset("strings", std::vector<uint8_t>(json.begin(), json.end()));
    // A fatal failure here keeps the test body from running against an empty table.
    ASSERT_TRUE(VORN::TableManager::stringTable()->Parse(&asset));
  }
  void TearDown() override { VORN::TableManager::ResetForTests(); }
};

TEST_F(ExtensionsText, LevelTierBands) {
  // The first band covers 60 levels and the following ones 20 each, with the count starting again
  // at 1. Level 100 is 100 - 80 = 20 in SQUIRE. The last band is open: 250 - 180 = 70 in
  // GRANDMASTER.
  const std::vector<std::pair<int, const char*>> cases = {
      {1, "NOVICE 1"},   {60, "NOVICE 60"},   {61, "PAGE 1"},          {80, "PAGE 20"},
      {100, "SQUIRE 20"}, {101, "EXPERT 1"},  {121, "VETERAN 1"},      {141, "MASTER 1"},
      {161, "HIGHMASTER 1"}, {180, "HIGHMASTER 20"}, {181, "GRANDMASTER 1"}, {250, "GRANDMASTER 70"}};
  for (const auto& [level, text] : cases) EXPECT_EQ(Extensions::ToStringLevelTier(level), text) << level;
}

TEST_F(ExtensionsText, RemainTimeBandsAndKinds) {
  using VORN::eContentsType;
  const int64_t day = 86400;
  // The text shows the two largest units and drops the rest: a day, an hour and 61 seconds give
  // "01|01" for days and hours, without the minute and second. Numbers are padded to two digits
  // but not cut, so 100 days stay 100. Zero and negative times share the seconds text with 00.
  const std::vector<std::tuple<int64_t, eContentsType, const char*>> cases = {
      {-5, eContentsType::CASH_SHOP, "shop4 00"},
      {0, eContentsType::CASH_SHOP, "shop4 00"},
      {5, eContentsType::CASH_SHOP, "shop4 05"},
      {59, eContentsType::CASH_SHOP, "shop4 59"},
      {61, eContentsType::CASH_SHOP, "shop3 01|01"},
      {3599, eContentsType::CASH_SHOP, "shop3 59|59"},
      {3600, eContentsType::CASH_SHOP, "shop2 01|00"},
      {day + 3600 + 61, eContentsType::CASH_SHOP, "shop1 01|01"},
      {100 * day, eContentsType::CASH_SHOP, "shop1 100|00"},
      {61, eContentsType::ARENA, "pvp3 01|01"},
  };
  for (const auto& [s, kind, text] : cases) EXPECT_EQ(Extensions::ToStringRemainTime(s, kind), text) << s;
}

TEST_F(ExtensionsText, RemainTimeOfAFloatTruncatesAndTreatsNonFiniteAsBelowOne) {
  EXPECT_EQ(Extensions::ToStringRemainTime(0.9f), "shop4 00");
  // Rounding would give 60 seconds, a value that belongs to the minutes text; truncation keeps it
  // in the band below.
  EXPECT_EQ(Extensions::ToStringRemainTime(59.99f), "shop4 59");
  // Converting an infinity or NaN to an integer is undefined in C++, so such values have to be
  // caught before the conversion.
  EXPECT_EQ(Extensions::ToStringRemainTime(std::numeric_limits<float>::infinity()), "shop4 00");
  EXPECT_EQ(Extensions::ToStringRemainTime(std::nanf("")), "shop4 00");
}

TEST(Extensions, BrotliRoundTripWhateverQualityAndWindow) {
  const std::vector<uint8_t> raw = {1, 2, 3, 3, 3, 3, 3, 3, 250};
  // Brotli knows qualities 0 to 11 and windows 10 to 24. The first two pairs are the limits; the
  // third lies outside both and must still produce a stream that decodes to the same bytes.
  for (const auto& [q, w] : std::vector<std::pair<int, int>>{{0, 10}, {11, 24}, {-3, 99}})
    EXPECT_EQ(Extensions::DecompressFromBrotli(Extensions::CompressToBrotli(raw, q, w)), raw);
  // The raw bytes are not a Brotli stream: bad input is reported by an exception, not by an empty
  // result.
  EXPECT_THROW(Extensions::DecompressFromBrotli(raw), runtime::InvalidDataException);
}

// The index is the reader's position and moves on when an argument was used. An int, an empty
// value and a text are read in turn to show when it moves and when it stays.
TEST(Extensions, ParseParameterConsumesNullButNotAMismatch) {
  const engine::AnyArgs args = engine::AnyList{engine::Any(5), engine::Any(), engine::Any("text")};
  int index = 0;
  EXPECT_EQ(Extensions::ParseParameter<int>(args, index, -1), 5);
  EXPECT_EQ(index, 1);
  // An empty value counts as an argument that was passed but left blank: the default is returned
  // and the index goes from 1 to 2.
  EXPECT_EQ(Extensions::ParseParameter<int>(args, index, -1), -1);
  EXPECT_EQ(index, 2);
  // The text is not an int, so the default comes back and the index stays at 2. That lets the next
  // call read the same argument with the right type; moving on would lose it.
  EXPECT_EQ(Extensions::ParseParameter<int>(args, index, -1), -1);
  EXPECT_EQ(index, 2);
  EXPECT_EQ(Extensions::ParseParameter<std::string>(args, index, ""), "text");
  EXPECT_EQ(index, 3);
  EXPECT_EQ(Extensions::ParseParameter<int>(args, index, 7), 7) << "past the end";
  EXPECT_EQ(index, 3);

  int none = 0;
  EXPECT_EQ(Extensions::ParseParameter<int>(engine::AnyArgs{}, none, 9), 9) << "no list at all";
  int64_t wide = 0;
  int at = 0;
  // Types must match exactly, with no widening: the 5 was stored as an int, so an int64 read gives
  // the default 0.
  EXPECT_EQ(Extensions::ParseParameter<int64_t>(engine::AnyList{engine::Any(5)}, at, wide), 0)
      << "a boxed int is not an int64";
}

TEST(Extensions, ParseParameterTakesADerivedSharedRecord) {
  struct Base {
    virtual ~Base() = default;
    int v = 1;
  };
  struct Derived : Base {};
  // The value is stored as a pointer to Derived and asked for as a pointer to Base. Shared records
  // are thus looser than numbers, where the stored type has to be the requested one.
  const engine::AnyArgs args = engine::AnyList{engine::Any(std::make_shared<Derived>())};
  int index = 0;
  auto got = Extensions::ParseParameter<std::shared_ptr<Base>>(args, index, nullptr);
  ASSERT_TRUE(got);
  EXPECT_EQ(index, 1);
}

TEST(Extensions, CommaListAcceptsBracketsAndBlanksAndRefusesText) {
  EXPECT_EQ(Extensions::ToIntArrayCommaSplit("[1, 2,3]"), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(Extensions::ToIntArrayCommaSplit("1,2,3"), (std::vector<int32_t>{1, 2, 3}));
  // Empty pieces are skipped, not read as zero, so the doubled and the trailing comma add no
  // elements.
  EXPECT_EQ(Extensions::ToIntArrayCommaSplit("1,,-4,"), (std::vector<int32_t>{1, -4}));
  EXPECT_TRUE(Extensions::ToIntArrayCommaSplit("").empty());
  EXPECT_TRUE(Extensions::ToIntArrayCommaSplit("[]").empty());
  EXPECT_THROW(Extensions::ToIntArrayCommaSplit("1,x"), runtime::FormatException);
  // This is 2 to the power of 32, which would wrap to 0 in 32 bits; it has to be refused instead.
  EXPECT_THROW(Extensions::ToIntArrayCommaSplit("4294967296"), runtime::OverflowException);
}

// The two functions go through the function slots by different rules, so their results may come
// from different slots: here the type is from slot 1 and the index from slot 2. Callers must not
// treat them as a pair.
TEST(Extensions, NpcShopTypeCountsWarpButShopIndexSkipsIt) {
  using VORN::eNpcFunctionType;
  VORN::tbl::cNPCBasicTable_Record npc;
  npc.FUNCTION_TYPE_01 = eNpcFunctionType::WARP;
  npc.FUNCTION_VALUE_01 = 11;
  npc.FUNCTION_TYPE_02 = eNpcFunctionType::CONSUME_SHOP;
  npc.FUNCTION_VALUE_02 = 22;
  EXPECT_EQ(Extensions::GetNpcShopType(npc), eNpcFunctionType::WARP);
  EXPECT_EQ(Extensions::GetShopIndex(npc), 22);

  VORN::tbl::cNPCBasicTable_Record market;
  market.FUNCTION_TYPE_01 = eNpcFunctionType::MARKET;
  market.FUNCTION_VALUE_01 = 5;
  // MARKET is not a shop kind for either function, so both answer 0 even though the slot holds the
  // value 5.
  EXPECT_EQ(static_cast<int>(Extensions::GetNpcShopType(market)), 0);
  EXPECT_EQ(Extensions::GetShopIndex(market), 0);
}

TEST(Extensions, SmallTests) {
  // True means that no character lies outside ASCII, so an empty text passes too.
  EXPECT_TRUE(Extensions::ContainNoneASCII(""));
  EXPECT_TRUE(Extensions::ContainNoneASCII("plain ~"));
  // The two escaped bytes are the UTF-8 form of an accented e; both are above 127.
  EXPECT_FALSE(Extensions::ContainNoneASCII("caf\xc3\xa9"));
  // Two separate runs count as currency, 11 to 13 and 101 to 103. The next line tests the
  // neighbours on both sides, and 401, which is a peerage point and not a currency.
  for (int64_t i : {11, 12, 13, 101, 102, 103}) EXPECT_TRUE(Extensions::IsCurrencyType(i)) << i;
  for (int64_t i : {10, 14, 100, 104, 401}) EXPECT_FALSE(Extensions::IsCurrencyType(i)) << i;
  EXPECT_TRUE(Extensions::IsPeeragePoint(401));
  // The offset 3, 4, 0 has length exactly 5, so this sits on the limit; the small z in the next
  // check pushes it just beyond.
  EXPECT_TRUE(Extensions::IsLessDistance({0, 0, 0}, {3, 4, 0}, 5.0f)) << "equality counts";
  EXPECT_FALSE(Extensions::IsLessDistance({0, 0, 0}, {3, 4, 0.01f}, 5.0f));
  const std::vector<int> three = {1, 2, 3};
  EXPECT_TRUE(Extensions::IsLastIndex<int>(three, 2));
  EXPECT_FALSE(Extensions::IsValidIndex<int>(three, 3));
  EXPECT_FALSE(Extensions::IsValidIndex<int>(three, -1));
  using M = VORN::eTeamSelectMode;
  // A mode combines two independent properties, all or single and holding or not, and each
  // function looks at one of them.
  EXPECT_TRUE(Extensions::IsAllSelectMode(M::ALL_SELECT_HOLDING));
  EXPECT_FALSE(Extensions::IsAllSelectMode(M::SINGLE_SELECT_HOLDING));
  EXPECT_TRUE(Extensions::IsHoldingMode(M::SINGLE_SELECT_HOLDING));
  EXPECT_FALSE(Extensions::IsHoldingMode(M::ALL_SELECT));
}

}  // namespace

namespace {

using VORN::eNetItemSubType;

TEST(ExtensionsTypes, GradeColours) {
  using G = VORN::eNetGradeType;
  // Colours are compared as RGBA hex. NONE and the unknown grade 99 fall back to the same white as
  // NORMAL, so a grade added without a colour would look normal.
  const std::vector<std::pair<G, std::string>> cases = {
      {G::NORMAL, "FFFFFFFF"}, {G::MAGIC, "69AF50FF"},     {G::RARE, "5A96E6FF"}, {G::EPIC, "D7A0FFFF"},
      {G::LEGENDARY, "FAC337FF"}, {G::MYTHIC, "F07319FF"}, {G::NONE, "FFFFFFFF"}, {static_cast<G>(99), "FFFFFFFF"}};
  for (const auto& [grade, html] : cases)
    EXPECT_EQ(engine::ColorUtility::ToHtmlStringRGBA(Extensions::GetItemGradeColor(grade)), html) << int(grade);
  VORN::tbl::cItemBasicTable_Record item;
  // The overload for an item record must go by the grade stored in it.
  item.ITEM_GRADE_TYPE = G::MYTHIC;
  EXPECT_EQ(engine::ColorUtility::ToHtmlStringRGBA(Extensions::GetItemGradeColor(item)), "F07319FF");
}

TEST(ExtensionsTypes, FilterTypes) {
  using F = VORN::eInventorySubFilterType;
  // Several subtypes share a filter: a name change item and a soul crystal are listed with the
  // potions. Whatever has no filter of its own ends up under MISCELLANEOUS_ITEM, including NONE.
  const std::vector<std::pair<eNetItemSubType, F>> cases = {
      {eNetItemSubType::WEAPON, F::WEAPON},         {eNetItemSubType::BACK, F::BACK},
      {eNetItemSubType::CHAR_GACHA, F::CHAR_GACHA}, {eNetItemSubType::USE_QUEST, F::USE_QUEST},
      {eNetItemSubType::MATERIAL, F::MATERIAL},     {eNetItemSubType::ENCHANT_STONE, F::ENCHANT_STONE},
      {eNetItemSubType::HP_POTION, F::POTION},      {eNetItemSubType::FAMILY_NAME_CHANGE_ITEM, F::POTION},
      {eNetItemSubType::SOUL_CRYSTAL, F::POTION},   {eNetItemSubType::ARCANE, F::MISCELLANEOUS_ITEM},
      {eNetItemSubType::VIS, F::MISCELLANEOUS_ITEM}, {eNetItemSubType::NONE, F::MISCELLANEOUS_ITEM}};
  for (const auto& [sub, filter] : cases) EXPECT_EQ(Extensions::ToFilterType(sub), filter) << int(sub);
  // The filters keep the inventory's numbering.
  EXPECT_EQ(static_cast<int>(F::POTION), 11);
  EXPECT_EQ(static_cast<int>(F::ENCHANT_STONE), 29);
  EXPECT_EQ(static_cast<int>(F::USE_QUEST), 38);
}

TEST_F(ExtensionsText, EquipTypesThroughTheTableMapsAndCurrencyTexts) {
  // Builds the maps between subtypes and equipment types. The fixture has just reset the manager,
  // so without this call the conversions below would have nothing to look up.
  VORN::TableManager::CreateTypeDictionary();
  EXPECT_NE(Extensions::ToEquipType(eNetItemSubType::WEAPON), VORN::eNetEquipType{});
  // Goes there and back, which proves that the two directions agree without fixing a number.
  EXPECT_EQ(Extensions::ToItemSubType(Extensions::ToEquipType(eNetItemSubType::RING)), eNetItemSubType::RING);
  // A potion cannot be worn and gives the zero value, the same one the WEAPON check rules out as a
  // result.
  EXPECT_EQ(Extensions::ToEquipType(eNetItemSubType::HP_POTION), VORN::eNetEquipType{});
  EXPECT_EQ(Extensions::ToItemSubType(std::string_view("no such slot")), eNetItemSubType::NONE);
  EXPECT_EQ(Extensions::ToLocalizeString(VORN::eNetCurrencyType::VIS), "ITEM_TYPE2_VIS") << "the key of a missing text";
  // A currency without a name puts its number into the key, so the result still tells which value
  // was asked for.
  EXPECT_EQ(Extensions::ToLocalizeString(static_cast<VORN::eNetCurrencyType>(9999)), "ITEM_TYPE2_9999");
}

TEST(ExtensionsTypes, VectorsFromMessages) {
  VORN::NetPacket::sNetPositionT p;
  p.X = 1;
  p.Y = 2;
  p.Z = 3;
  // The direction has no place in a vector and must not leak into a component.
  p.Direction = 90;
  EXPECT_EQ(Extensions::ToVector3(p), engine::Vector3(1, 2, 3));
  flatbuffers::FlatBufferBuilder fbb;
  // Packs the object form into a buffer so that the overload reading the serialized table is
  // tested with the same numbers.
  fbb.Finish(VORN::NetPacket::sNetPositionT::Pack(fbb, &p));
  EXPECT_EQ(Extensions::ToVector3(*flatbuffers::GetRoot<VORN::NetPacket::sNetPosition>(fbb.GetBufferPointer())),
            engine::Vector3(1, 2, 3));
  VORN::NetPacket::sNetVector3T v;
  v.X = -4;
  EXPECT_EQ(Extensions::ToVector3(v), engine::Vector3(-4, 0, 0));
  EXPECT_FALSE(Extensions::IsNaN({1, 2, 3}));
  // A single NaN component is enough.
  EXPECT_TRUE(Extensions::IsNaN({1, std::nanf(""), 3}));
}

// Peak resident memory, reset first; false where the kernel does not allow it.
bool ResetPeakMemory() { return std::ofstream("/proc/self/clear_refs") << "5" ? true : false; }
// Reads one size from the process status. The number is parsed from just after the colon: leading
// blanks are skipped and parsing stops before the unit. The result is -1 when the field or the
// whole file is absent.
int64_t StatusKb(const std::string& field) {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind(field + ":", 0) == 0) return std::stoll(line.substr(field.size() + 1));
  return -1;
}

TEST(ExtensionsBrotli, ABombOfOneGibibyteIsRefusedInBoundedMemory) {
  const std::string bomb = vorn::test::ReadFixture("runtime/zeros-1GiB.br");
  const std::vector<uint8_t> bytes(bomb.begin(), bomb.end());
  // The peak is reset before the baseline is read, so that the difference below covers the
  // decompression and not the peak of an earlier test.
  const bool measured = ResetPeakMemory();
  const int64_t before = StatusKb("VmRSS");
  EXPECT_THROW(Extensions::DecompressFromBrotli(bytes), runtime::InvalidDataException);
  // The stream form is tested separately because it could write output as it goes; it has to hold
  // everything back until the input is accepted.
  std::istringstream in(bomb);
  std::ostringstream out;
  EXPECT_THROW(Extensions::DecompressFromBrotli(in, out), runtime::InvalidDataException);
  EXPECT_TRUE(out.str().empty()) << "nothing is written from a refused stream";
  // Skips just the memory check: the refusals above have already been tested on systems that
  // cannot reset the peak.
  if (!measured || before < 0) GTEST_SKIP() << "peak memory cannot be reset here";
  // The cap is 16 MiB; growth by doubling and freed buffers stay well below 1 GiB.
  EXPECT_LT(StatusKb("VmHWM") - before, 160 * 1024);
}

TEST(ExtensionsBrotli, StreamsInteroperateWithTheBrotliCommand) {
  if (std::system("brotli --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "the brotli command is not installed";
  // The process id keeps test runs that share a temporary directory apart.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("vorn-ext-brotli-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::string raw;
  // The number repeats after 97 entries, so the text is long but compresses well.
  for (int i = 0; i < 20000; ++i) raw += "deck " + std::to_string(i % 97) + ";";
  {
    // The block closes the packed file before the external command opens it; without that,
    // buffered bytes could still be missing.
    std::istringstream in(raw);
    std::ofstream packed(dir / "ours.br", std::ios::binary);
    Extensions::CompressToBrotli(in, packed, 11, 24);
  }
  {
    std::ofstream(dir / "raw.txt", std::ios::binary) << raw;
  }
  const std::string cd = "cd '" + dir.string() + "' && ";
  // Tests both directions in one shell line: the command unpacks our stream and packs the raw text
  // for us. It is an assertion because the reads below need both files.
  ASSERT_EQ(std::system((cd + "brotli -d -f -o ours.txt ours.br && brotli -f -q 9 -o theirs.br raw.txt").c_str()), 0);
  std::ifstream ours(dir / "ours.txt", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(ours), {}), raw);
  std::ifstream theirs(dir / "theirs.br", std::ios::binary);
  const std::vector<uint8_t> back = Extensions::DecompressFromBrotli(theirs);
  EXPECT_EQ(std::string(back.begin(), back.end()), raw);
  // The error code form does not throw, so a failed cleanup cannot fail the test.
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

}  // namespace

namespace {

// A flat navigation mesh at y = 0 over |x|, |z| <= 10, recording each sample.
class FlatNavMesh : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::NavMesh::SetSamplePositionHook([this](const engine::Vector3& at, float maxDistance, int32_t mask) {
      samples.push_back({at, maxDistance});
      EXPECT_EQ(mask, engine::NavMesh::AllAreas);
      engine::NavMeshHit hit;
      // A point is found when it lies over the square and its height is within the search
      // distance. The distance does not help sideways, so a point beside the mesh is missed at any
      // radius.
      if (std::fabs(at.x) > 10 || std::fabs(at.z) > 10 || std::fabs(at.y) > maxDistance) return std::optional<engine::NavMeshHit>();
      hit.position = {at.x, 0, at.z};
      hit.hit = true;
      return std::optional<engine::NavMeshHit>(hit);
    });
  }
  // The hook holds a pointer to this fixture, so it must be gone before the fixture is destroyed.
  void TearDown() override { engine::NavMesh::ResetHooks(); }
  std::vector<std::pair<engine::Vector3, float>> samples;
};

TEST_F(FlatNavMesh, SnapsAtTheFirstRaisedOrLoweredSampleThatReaches) {
  // With a reach of 1 the heights tried are 3, 3, 4, 2, 5 and 1. The last is the first within 1 of
  // the mesh, and the result takes the mesh's height 0 while x and z stay.
  EXPECT_EQ(Extensions::ToSamplePosition(engine::Vector3(2, 3, 4)), engine::Vector3(2, 0, 4));
  // Raised 0, lowered 0, raised 1, lowered 1, raised 2, then lowered 2 reaches y = 1.
  ASSERT_EQ(samples.size(), 6u);
  EXPECT_EQ(samples.back().first, engine::Vector3(2, 1, 4));
  EXPECT_EQ(samples.back().second, 1.0f);

  samples.clear();
  // A zero vector is returned as it is, even though the mesh here would have accepted the point.
  EXPECT_EQ(Extensions::ToSamplePosition(engine::Vector3::zero()), engine::Vector3::zero());
  EXPECT_TRUE(samples.empty()) << "the zero vector is not sampled";

  // Off the mesh: 200 vertical samples and 50 widening ones, then unchanged.
  VORN::NetPacket::sNetPositionT far;
  // 30 units past the edge, so neither the vertical search nor a wider radius can succeed with
  // this hook.
  far.X = 40;
  far.Y = 1;
  far.Z = 0;
  EXPECT_EQ(Extensions::ToSamplePosition(far), engine::Vector3(40, 1, 0));
  EXPECT_EQ(samples.size(), 250u);
  // The last widening sample has reached a radius of 49, which shows that the search ran to its
  // end before giving up.
  EXPECT_EQ(samples.back().second, 49.0f);
}

TEST_F(FlatNavMesh, TheMessageFormSamplesOnceFromFiftyAbove) {
  VORN::NetPacket::sNetPositionT p;
  p.X = 1;
  // Raised by 50 the sample starts at height 30, and its reach of 100 easily covers the way down
  // to the mesh, so one try suffices even for a point below the ground.
  p.Y = -20;
  p.Z = 2;
  flatbuffers::FlatBufferBuilder fbb;
  fbb.Finish(VORN::NetPacket::sNetPositionT::Pack(fbb, &p));
  const auto* table = flatbuffers::GetRoot<VORN::NetPacket::sNetPosition>(fbb.GetBufferPointer());
  EXPECT_EQ(Extensions::ToSamplePosition(*table), engine::Vector3(1, 0, 2));
  ASSERT_EQ(samples.size(), 1u);
  EXPECT_EQ(samples[0].first, engine::Vector3(1, 30, 2));
  EXPECT_EQ(samples[0].second, 100.0f);
  engine::NavMesh::ResetHooks();
  // When nothing is found the position comes back as it was sent, with -20 and not the raised 30.
  EXPECT_EQ(Extensions::ToSamplePosition(*table), engine::Vector3(1, -20, 2)) << "no mesh";
}

}  // namespace
