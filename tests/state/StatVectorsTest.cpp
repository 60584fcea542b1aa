// The stat road against vectors from an independent model run on Mono
// (tests/fixtures/reference/stat_road): bucket merges and integration, every
// derived stat on the detail and seeded paths with the per-value flag on and
// off, and hero, item and pet battle power, compared bit for bit. A double-
// precision twin of a few formulas lands elsewhere on the crafted cases.
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

#include "HeroFixture.h"
#include "runtime/Numbers.h"
#include "state/StatFormulas.h"
#include "tables/RecordEdit.h"
#include "tables/TableQueries.h"

using namespace VORN;
using namespace statetest;

namespace {

// File names are appended directly, so the closing slash has to stay. VORN_FIXTURES_DIR must be
// defined as a string by the build.
const std::string kDir = std::string(VORN_FIXTURES_DIR) + "/reference/stat_road/";

// A token that starts with x holds the raw bits of a float in hex, so x3f800000 is 1.0; other
// tokens are read as decimal. Raw bits keep a value exact where decimal text could round it, and
// memcpy moves them without breaking aliasing rules.
float Bits(const std::string& tok) {
  if (tok.empty() || tok[0] != 'x') return std::stof(tok);
  const uint32_t u = static_cast<uint32_t>(std::stoul(tok.substr(1), nullptr, 16));
  float f;
  std::memcpy(&f, &u, sizeof f);
  return f;
}
// The reverse of Bits. Comparing these tokens is stricter than comparing floats: 0.0 and -0.0 are
// equal as floats but differ here.
std::string Tok(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  char buf[16];
  std::snprintf(buf, sizeof buf, "x%08x", u);
  return buf;
}

// Runs of blanks count as one separator, and a blank line gives an empty list, so callers must
// check for that before reading the first token.
std::vector<std::string> Split(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  for (std::string t; in >> t;) out.push_back(t);
  return out;
}

class StatVectors : public HeroTest {
 public:
  void SetConstant(const std::string& name, float value) {
    auto r = std::make_shared<tbl::cConstantTable_Record>();
    r->TYPE = name;
    r->VALUE = value;
    // A later value of a name replaces the earlier one.
    auto* table = TM::constantTable();
    // EditRecord returns false when the name is not in the table yet, and only then is the new
    // record added. The table thus keeps one record per name.
    if (!Arvelin::EditRecord(*table, tbl::cConstantTable_Key(name), [value](auto& old) { old.VALUE = value; }))
      table->AddRecord(r);
  }
  void SetStance(bool has, float aspd, float mspd) {
    // The table is emptied even when no stance is wanted, so that a stance from the case before
    // cannot linger. Index 10 must match the stance the test later passes to the calculation.
    Rows(TM::stanceBasicTable(), "[]");
    if (!has) return;
    auto r = std::make_shared<tbl::cStanceBasicTable_Record>();
    r->STANCE_INDEX = 10;
    r->ASPD = aspd;
    r->MSPD = mspd;
    TM::stanceBasicTable()->AddRecord(r);
  }
};

std::map<std::string, std::string> ReadVectors() {
  std::ifstream in(kDir + "vectors.txt");
  std::map<std::string, std::string> out;
  for (std::string line; std::getline(in, line);) {
    // The id stands before the separator, whose four characters are skipped. Lines without it are
    // passed over, and a file that cannot be opened gives an empty map.
    const auto at = line.find(" => ");
    if (at != std::string::npos) out[line.substr(0, at)] = line.substr(at + 4);
  }
  return out;
}

// Runs inputs.txt as a small script: a case line clears the working state, the lines after it fill
// buckets, requests and weights, and end calculates and compares. The order of lines within a case
// therefore matters, above all integrate after the adds it should net.
TEST_F(StatVectors, TheRoadMatchesTheReferenceModelBitForBit) {
  const auto expected = ReadVectors();
  // Without this check a file that could not be read would leave nothing to compare, and the test
  // would prove nothing.
  ASSERT_GT(expected.size(), 200u);
  std::ifstream in(kDir + "inputs.txt");
  ASSERT_TRUE(in.good());
  Rows(TM::constantTable(), "[]");
  std::string id;
  int level = 0;
  bool per = false;
  cStatBucket b[4];
  std::vector<eCharacterStatType> req;
  std::vector<statroad::BattlePowerRow> rows;
  float skill = 0.0f;
  int32_t pet = 0;
  size_t compared = 0;
  for (std::string line; std::getline(in, line);) {
    const auto t = Split(line);
    if (t.empty() || t[0][0] == '#') continue;
    if (t[0] == "K") {
      for (size_t i = 1; i < t.size(); ++i) {
        const auto eq = t[i].find('=');
        SetConstant(t[i].substr(0, eq), Bits(t[i].substr(eq + 1)));
      }
    } else if (t[0] == "case") {
      // The constants of K lines are not cleared here and hold for the cases that follow. The
      // guild totals are, because they live in the data manager and would otherwise carry over.
      id = t[1];
      level = std::stoi(t[2]);
      per = t[3] == "1";
      SetStance(t[4] == "1", Bits(t[5]), Bits(t[6]));
      for (auto& x : b) x.Clear();
      req.clear();
      rows.clear();
      skill = 0.0f;
      pet = 0;
      dm->GuildData()._totalStat.Clear();
    } else if (t[0] == "seed") {
      for (size_t i = 1; i < t.size(); ++i)
        for (auto& x : b) x.Set(std::stoi(t[i]), 0.0f);
    } else if (t[0] == "add") {
      cCharacterData::MergeStatValue(b[std::stoi(t[1])], std::stoi(t[2]), Bits(t[3]), false, t[4] == "1");
    } else if (t[0] == "integrate") {
      for (auto& x : b) TableManager::Character::IntegrateStatValue(x);
    } else if (t[0] == "family") {
      dm->GuildData()._totalStat.Set(std::stoi(t[1]), Bits(t[2]));
    } else if (t[0] == "req") {
      if (t[1] == "all") {
        for (int s = 0; s <= 57; ++s) req.push_back(static_cast<eCharacterStatType>(s));
        req.push_back(eCharacterStatType::NONE);
      } else {
        for (size_t i = 1; i < t.size(); ++i) req.push_back(static_cast<eCharacterStatType>(std::stoi(t[i])));
      }
    } else if (t[0] == "bp") {
      rows.push_back({static_cast<eCharacterStatType>(std::stoi(t[1])), Bits(t[2]), Bits(t[3])});
    } else if (t[0] == "skill") {
      // The terms are summed as floats in the order of the lines and cut to a whole number once,
      // at the end. Another order or a cut per term could change the result.
      skill = skill + statroad::SkillTerm(Bits(t[1]), Bits(t[2]), std::stoi(t[3]));
    } else if (t[0] == "pet") {
      // The addition wraps round at the 32-bit limit, where a plain signed addition would be
      // undefined.
      pet = runtime::WrapAdd(pet, statroad::PetTerm(Bits(t[1]), Bits(t[2])));
    } else if (t[0] == "end") {
      const auto result = DataManager::CalculTotalStatValue(&b[0], &b[1], &b[2], &b[3], 10, level, req, per);
      std::string got;
      // Results come out in request order, so the tokens line up with the stats the req lines
      // name.
      for (const auto& [s, v] : result) got += (got.empty() ? "" : " ") + Tok(v);
      const int32_t hero = runtime::WrapAdd(statroad::HeroStatPart(result, rows), statroad::SkillBattlePowerOf(skill));
      const int64_t item = statroad::ItemStatPart(result, rows, DataManager::GetConstant("CONSTANTBASE_CRI_ATK"));
      got += " | hero=" + std::to_string(hero) + " item=" + std::to_string(item) + " pet=" + std::to_string(pet);
      const auto it = expected.find(id);
      ASSERT_NE(it, expected.end()) << id;
      EXPECT_EQ(got, it->second) << id;
      ++compared;
    }
  }
  // Catches vectors that no input case reached, which the comparisons inside the loop cannot
  // notice.
  EXPECT_EQ(compared, expected.size());
}

// The same formulas evaluated in double precision, for the crafted cases.
TEST_F(StatVectors, ADoublePrecisionTwinLandsElsewhereOnTheCraftedCases) {
  const auto expected = ReadVectors();
  // nearbyint follows the current rounding mode, by default halves to even, so this twin rounds by
  // the same rule and differs in precision alone.
  auto r5 = [](double v) { return std::nearbyint(v * 100000.0) * 0.00001; };
  auto single = [&](const char* id) { return Bits(Split(expected.at(id))[0]); };
  // ATK: 1090 x (1 + 0.01 x 2).
  EXPECT_NE(static_cast<float>(r5(1090.0 * (1.0 + 0.01 * 2.0))), single("crafted-atk"));
  // HIT_PROB at level 7: h / (h + 100 x 7), h = 333 x 1.06.
  const double h = 333.0 * (1.0 + 0.01 * 6.0);
  // h is 352.98, so the result is about 0.33522. The inequality is the point: were the real road
  // moved to double precision, these cases would show it.
  EXPECT_NE(static_cast<float>(r5(h / (h + 100.0 * 7.0))), single("crafted-hitprob"));
  // CRI_ATK_RATE: 1.5 + 0.06 + 0.333 / 100.
  EXPECT_NE(static_cast<float>(r5(1.5 + 0.01 * 6.0 + 0.01 * static_cast<double>(33.3f) / 100.0)), single("crafted-criatk"));
  // MELEE_ATK: 50 + 0.01 x 1090.
  EXPECT_NE(static_cast<float>(r5(50.0 + 0.01 * r5(1090.0))), single("crafted-melee"));
  // And the single-precision road gives the vectors' values on them.
  EXPECT_EQ(single("crafted-atk"), 1111.7999267578125f);
  EXPECT_EQ(single("crafted-melee"), 60.89999771118164f);
}

}  // namespace
