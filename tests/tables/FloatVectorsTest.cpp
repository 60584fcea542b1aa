// The single-precision rules bit for bit against vectors from a separate
// model on the managed runtime (tests/fixtures/reference/table_rules): one
// stat's battle power, a hero's base battle power with growth that wraps,
// the death penalty ratio of Int64 experience, and the nearest waypoint.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "DerivedTestSupport.h"
#include "tables/TableQueries.h"
#include "tables/gen/cBattlePowerTable.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cCharacterExpTable.h"
#include "tables/gen/cCharacterLevelTable.h"
#include "tables/gen/cWaypointTable.h"

using namespace VORN;
using tabletest::DerivedTest;
using TM = TableManager;

namespace {

// Reads the vector file into its case lines by section. The key keeps the brackets, as in
// "[power]", and the lines keep their file order; a file that cannot be opened gives an empty map.
std::map<std::string, std::vector<std::string>> Sections() {
  std::ifstream in(std::string(VORN_FIXTURES_DIR) + "/reference/table_rules/table_rules_vectors.txt");
  std::map<std::string, std::vector<std::string>> out;
  std::string line, section;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    if (line[0] == '[') {
      section = line;
      continue;
    }
    out[section].push_back(line);
  }
  return out;
}

// A float token: a decimal integer, or x and the eight hex digits of its bits.
float F(const std::string& t) {
  // The hex digits are the raw bits, so x3f800000 is 1, and a NaN or a negative zero can be
  // written too; a plain 1 reaches the same value by the other path.
  if (!t.empty() && t[0] == 'x') return std::bit_cast<float>(static_cast<uint32_t>(std::stoul(t.substr(1), nullptr, 16)));
  return static_cast<float>(std::stoll(t));
}

// Empty parts are dropped, so repeated or trailing separators add no field.
std::vector<std::string> SplitFloatFields(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::stringstream ss(s);
  std::string part;
  while (std::getline(ss, part, sep))
    if (!part.empty()) out.push_back(part);
  return out;
}

// Case text, then what follows " => ".
std::pair<std::string, std::string> CaseAndResult(const std::string& line) {
  const size_t at = line.find(" => ");
  return {line.substr(0, at), line.substr(at + 4)};
}

// Comparing bits rather than floats tells 0 from -0 and lets equal NaN patterns match, which ==
// would not.
uint32_t Bits(float v) { return std::bit_cast<uint32_t>(v); }

class FloatVectors : public DerivedTest {
 protected:
  void SetUp() override {
    DerivedTest::SetUp();
    sections = Sections();
    ASSERT_FALSE(sections.empty()) << "no vectors";
  }
  // A battle power row for a stat, set bit for bit.
  static void PowerRow(eCharacterStatType stat, float mult, float sub) {
    auto* table = TM::battlePowerTable();
    // After a Clear the table has no store and AddRecord would raise, so the first row of a case
    // makes one.
    if (!table->Records()) table->New();
    auto r = std::make_shared<tbl::cBattlePowerTable_Record>();
    r->STAT_TYPE = stat;
    r->BATTLEPOWER_MULTIPLICATION = mult;
    r->BATTLEPOWER_SUB = sub;
    table->AddRecord(r);
  }
  std::map<std::string, std::vector<std::string>> sections;
};

TEST_F(FloatVectors, OneStatsBattlePowerRoundsTheProductBeforeTheSubtraction) {
  const auto& cases = sections["[power]"];
  ASSERT_GE(cases.size(), 20u);
  for (const std::string& line : cases) {
    const auto [input, result] = CaseAndResult(line);
    const auto t = SplitFloatFields(input, ' ');
    TM::battlePowerTable()->Clear();
    PowerRow(eCharacterStatType::ATK, F(t[0]), F(t[1]));
    // The input tokens are multiplier, subtrahend and stat value. Rounding the product first
    // matters: a fused multiply-subtract rounds once and can differ in the last bit.
    EXPECT_EQ(Bits(TM::Character::GetBattlePower(eNetAbilityType::ATK_IN_RATE, F(t[2]))), Bits(F(result))) << line;
  }
}

TEST_F(FloatVectors, AHerosBasePowerWrapsItsGrowthAndSumsInOrder) {
  const auto& cases = sections["[hero]"];
  ASSERT_GE(cases.size(), 20u);
  const eCharacterStatType stats[] = {eCharacterStatType::ATK, eCharacterStatType::DEF,      eCharacterStatType::MHP,
                                      eCharacterStatType::MSP, eCharacterStatType::HIT,      eCharacterStatType::EVA,
                                      eCharacterStatType::CRI, eCharacterStatType::HP_REGEN, eCharacterStatType::SP_REGEN};
  for (const std::string& line : cases) {
    const auto [input, result] = CaseAndResult(line);
    const auto halves = SplitFloatFields(input, '|');
    const auto n = SplitFloatFields(halves[0], ' ');
    const auto rows = SplitFloatFields(halves[1], ' ');
    const int32_t level = std::stoi(n[0]);
    std::vector<int32_t> v;
    // The first number is the level; the 13 after it are nine base stats and four growth values,
    // read as 64-bit and narrowed to 32.
    for (size_t i = 1; i < n.size(); ++i) v.push_back(static_cast<int32_t>(std::stoll(n[i])));
    ASSERT_EQ(v.size(), 13u);
    ASSERT_EQ(rows.size(), 9u);

    // The four tables have different types, so they go through their common base to be renewed in
    // one loop. Clear alone would leave no store, so New must follow before AddRecord.
    for (auto* t : {static_cast<Arvelin::cBaseTable*>(TM::characterExpTable()),
                    static_cast<Arvelin::cBaseTable*>(TM::characterBasicTable()),
                    static_cast<Arvelin::cBaseTable*>(TM::characterLevelTable()),
                    static_cast<Arvelin::cBaseTable*>(TM::battlePowerTable())}) {
      t->Clear();
      t->New();
    }
    // This row names the tier of the level, and the stat row below carries the same tier and the
    // hero's index, so that the rows fit together.
    auto exp = std::make_shared<tbl::cCharacterExpTable_Record>();
    exp->CHARACTER_LEVEL_INDEX = level;
    exp->TIER_TYPE = eNetCharTierType::SQUIRE;
    TM::characterExpTable()->AddRecord(exp);
    auto hero = std::make_shared<tbl::cCharacterBasicTable_Record>();
    hero->CHARACTER_INDEX = 1;
    TM::characterBasicTable()->AddRecord(hero);
    auto s = std::make_shared<tbl::cCharacterLevelTable_Record>();
    s->CHARACTER_INDEX = 1;
    s->TIER_TYPE = eNetCharTierType::SQUIRE;
    // Pointers in the order of the file's columns, so v[0] lands in ATK and v[9] in LEVELUP_ATK; a
    // changed order would feed values to the wrong stat.
    int32_t* base[] = {&s->ATK, &s->DEF, &s->MHP, &s->MSP, &s->HIT, &s->EVA, &s->CRI, &s->HP_REGEN, &s->SP_REGEN,
                       &s->LEVELUP_ATK, &s->LEVELUP_DEF, &s->LEVELUP_MHP, &s->LEVELUP_MSP};
    for (size_t i = 0; i < 13; ++i) *base[i] = v[i];
    TM::characterLevelTable()->AddRecord(s);
    for (size_t i = 0; i < 9; ++i) {
      // A dot separates the two tokens, so neither can hold a decimal point: 2.x3f000000 is
      // multiplier 2 and subtrahend 0.5.
      const auto ms = SplitFloatFields(rows[i], '.');
      PowerRow(stats[i], F(ms[0]), F(ms[1]));
    }
    EXPECT_EQ(Bits(TM::Character::CalculCharacterBattlePower(1, level)), Bits(F(result))) << line;
  }
}

TEST_F(FloatVectors, TheDeathPenaltyConvertsEachInt64StraightToSinglePrecision) {
  const auto& cases = sections["[penalty]"];
  ASSERT_GE(cases.size(), 10u);
  for (const std::string& line : cases) {
    const auto [input, result] = CaseAndResult(line);
    const auto t = SplitFloatFields(input, ' ');
    TM::characterExpTable()->Clear();
    TM::characterExpTable()->New();
    auto r = std::make_shared<tbl::cCharacterExpTable_Record>();
    r->CHARACTER_LEVEL_INDEX = 5;
    r->CHARACTER_DIE_EXP = std::stoll(t[0]);
    r->CHARACTER_EXP = std::stoll(t[1]);
    TM::characterExpTable()->AddRecord(r);
    // Going through double would round twice. Take 2^60 + 2^36 + 1: straight to float it lies just
    // above the midpoint and goes up to 2^60 + 2^37; double first drops the 1, and the tie then
    // goes down to 2^60.
    EXPECT_EQ(Bits(TM::Character::GetDicPenaltyPer(5)), Bits(F(result))) << line;
  }
}

TEST_F(FloatVectors, TheNearestWaypointAndItsDistance) {
  const auto& cases = sections["[waypoint]"];
  ASSERT_GE(cases.size(), 20u);
  for (const std::string& line : cases) {
    const auto [input, result] = CaseAndResult(line);
    const auto halves = SplitFloatFields(input, '|');
    const auto dest = SplitFloatFields(SplitFloatFields(halves[0], ' ')[0], '.');
    TM::waypointTable()->Clear();
    TM::waypointTable()->New();
    int64_t index = 0;
    for (const std::string& w : SplitFloatFields(halves[1], ' ')) {
      const auto p = SplitFloatFields(w, '.');
      auto r = std::make_shared<tbl::cWaypointTable_Record>();
      // Indexes run from 1 in file order, so a case names its expected waypoint by its place in
      // the list.
      r->WAYPOINT_INDEX = ++index;
      r->MAP_INDEX = 10;
      r->POS_X = F(p[0]);
      r->POS_Y = F(p[1]);
      r->POS_Z = F(p[2]);
      TM::waypointTable()->AddRecord(r);
    }
    // Runs after the rows of the case are in and before the query, so that what is derived from
    // the rows is fresh.
    TM::SetCustomWaypointTables();
    const auto expected = SplitFloatFields(result, ' ');
    EXPECT_EQ(TM::Waypoint::FindNearbyWaypoint(10, {F(dest[0]), F(dest[1]), F(dest[2])}), std::stoll(expected[0]))
        << line;
  }
}

}  // namespace
