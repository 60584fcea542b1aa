/*
 * Prepares battles outside the normal match flow: it loads game tables from JSON files, then
 * builds a BattleSetup either from a JSON description or from random draws. Tables have to be
 * loaded first, since ParseBattleJson looks up characters, skills and possibly the season in them,
 * and GenerateBattle picks heroes and levels from them. Parsing goes through small typed readers
 * that carry the member's path along, so a bad value is reported with its place in the input.
 * Table loading reports failure by a returned message, the two battle builders by exceptions.
 */
#include "arena_sim/ArenaFixture.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <type_traits>
#include <utility>

#include "arena_sim/ArenaClock.h"
#include "arena_sim/ArenaRound.h"
#include "arena_sim/ArenaTables.h"
#include "runtime/Exceptions.h"
#include "runtime/Random.h"

namespace AiArenaLib {

using nlohmann::json;

// The last read usually comes up short and fails, so gcount decides whether it still brought data:
// 70000 bytes arrive as 65536, then 4464, then nothing. The size is tested before each append, so
// out never grows past kMaxInputBytes; on false it holds only the part read so far.
bool ReadCapped(std::istream& in, std::string& out) {
  out.clear();
  char chunk[65536];
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
    if (out.size() + static_cast<size_t>(in.gcount()) > kMaxInputBytes) return false;
    out.append(chunk, static_cast<size_t>(in.gcount()));
  }
  return true;
}

// Returns an empty string on success, otherwise a message for the first file that fails. Tables
// parsed before that file stay loaded.
std::string LoadTablesFromJsonDir(const std::string& dir) {
  const auto& registry = TableManager::PatchTables();
  if (!registry) return "no patch table registry";
  for (const auto& e : *registry) {
    const std::string path = dir + "/" + e.table->FileName() + ".json";
    std::ifstream in(path, std::ios::binary);
    // A table whose file cannot be opened is passed over, so a directory may hold just some of the
    // tables.
    if (!in) continue;
    std::string text;
    if (!ReadCapped(in, text)) return path + ": larger than " + std::to_string(kMaxInputBytes) + " bytes";
    if (text.find_first_not_of(" \t\r\n") == std::string::npos)
      return path + ": empty, not a list of " + e.table->FileName() + " records";
    const engine::TextAsset asset(e.table->FileName(), std::vector<uint8_t>(text.begin(), text.end()));
    if (!e.table->Parse(&asset)) return path + ": " + e.table->ExceptionMessage();
    e.table->IsLoaded(true);
  }
  // Reached only after every file that was opened has parsed.
  TableManager::SetCustomTables();
  return {};
}

namespace {

// Gives 0.50 to 0.89 in steps of 0.01; the upper bound of Next is exclusive, as the index draws in
// GenerateBattle also require.
float r01(runtime::Random& r) { return static_cast<float>(r.Next(50, 90)) * 0.01f; }

// Every read checks kind, range and size; errors name the member by its path
// ("home.chars[0].level").
[[noreturn]] void Bad(const std::string& path, const std::string& what) {
  throw runtime::FormatException("\"" + path + "\" " + what);
}

// The pointer refers into the parsed document and lives only as long as it does. With required set
// the result is never null, which is why callers dereference it directly. A key holding JSON null
// counts as present, so it reaches the typed reader and fails there instead of taking the default.
const json* Member(const json& j, const std::string& path, const char* key, bool required) {
  if (!j.is_object()) Bad(path, "is not an object");
  auto it = j.find(key);
  if (it == j.end()) {
    if (required) Bad(path.empty() ? key : path + "." + key, "is missing");
    return nullptr;
  }
  return &*it;
}

// An empty path stands for the document root, whose members are named by the bare key.
std::string Sub(const std::string& path, const char* key) { return path.empty() ? key : path + "." + key; }
std::string At(const std::string& path, size_t i) { return path + "[" + std::to_string(i) + "]"; }

// The JSON library stores non-negative parsed integers as unsigned, so both kinds are handled;
// reading everything as int64_t would spoil a large uint64_t uid. in_range compares by value,
// without sign conversion: a level of 40000 does not fit int16_t, falls through to the end and is
// reported with the range -32768..32767. A number written as 1.0 is not an integer here.
template <class T>
T Int(const json& v, const std::string& path) {
  static_assert(std::is_integral_v<T>);
  if (!v.is_number_integer()) Bad(path, "is not an integer");
  if (v.is_number_unsigned()) {
    if (const uint64_t u = v.get<uint64_t>(); std::in_range<T>(u)) return static_cast<T>(u);
  } else if (const int64_t n = v.get<int64_t>(); std::in_range<T>(n)) {
    return static_cast<T>(n);
  }
  // Bad does not return, so no value is needed after it.
  Bad(path, v.dump() + " is outside " + std::to_string(std::numeric_limits<T>::min()) + ".." +
                std::to_string(std::numeric_limits<T>::max()));
}

float Float(const json& v, const std::string& path) {
  if (!v.is_number()) Bad(path, "is not a number");
  const double d = v.get<double>();
  // Written as a negated <= so that NaN fails too. The test comes before the cast, because
  // converting a double such as 1e39 that a float cannot hold is undefined.
  if (!(std::fabs(d) <= std::numeric_limits<float>::max())) Bad(path, v.dump() + " is outside the range of a float");
  return static_cast<float>(d);
}

// The default covers only an absent key; a present value of the wrong kind or range is still an
// error.
template <class T>
T IntOr(const json& j, const std::string& path, const char* key, T def) {
  const json* v = Member(j, path, key, false);
  return v ? Int<T>(*v, Sub(path, key)) : def;
}

float FloatOr(const json& j, const std::string& path, const char* key, float def) {
  const json* v = Member(j, path, key, false);
  return v ? Float(*v, Sub(path, key)) : def;
}

// A size of 0 accepts any length. The argument is returned so the check can wrap an expression,
// though some callers use it for the check alone.
const json& List(const json& v, const std::string& path, size_t size = 0) {
  if (!v.is_array()) Bad(path, "is not a list");
  if (size && v.size() != size) Bad(path, "does not hold " + std::to_string(size) + " entries");
  return v;
}

// [index, level] pairs of the team ("formation", "family").
template <class A, class B>
std::pair<A, B> Pair(const json& t, const std::string& path, const char* key, std::pair<A, B> def) {
  const json* v = Member(t, path, key, false);
  if (!v) return def;
  const std::string p = Sub(path, key);
  const json& a = List(*v, p, 2);
  // The entries are read with their own types, so a level too large for its type is reported as
  // "home.formation[1]".
  return {Int<A>(a[0], At(p, 0)), Int<B>(a[1], At(p, 1))};
}

constexpr size_t kMaxTeamSize = 3;

// The stats the battle reads as 32-bit whole numbers (a value past them would
// wrap, a maximum HP to the smallest number).
bool ReadAsWhole(int stat) {
  switch (stat) {
    case eNetStatType::MHP:
    case eNetStatType::MSP:
    case eNetStatType::HP_REGEN:
    case eNetStatType::SP_REGEN:
    case eNetStatType::HIT:
    case eNetStatType::ATK:
    case eNetStatType::DEF:
    case eNetStatType::EVA:
    case eNetStatType::CRI:
    case eNetStatType::CRI_RES:
      return true;
    default:
      return false;
  }
}

template <class Table>
void Known(Table* table, const char* tableName, int64_t key, const std::string& path) {
  // A table that is not loaded gives the same error as an unknown key, and the order of the tests
  // keeps GetRecord from being called on it.
  if (!table || !table->Records() || !table->GetRecord(key)) Bad(path, std::to_string(key) + " is not in " + tableName);
}

// Fills two parallel lists, one basic and one extended record per character, and passes them to
// the ParamFamily constructor, as BuildFamily does for real decks. Both lists gain their entry at
// the end of the loop body, so index i means the same character in each.
ParamFamily ParseTeam(const json& t, const std::string& side, eTeamSideType sideType) {
  std::vector<sNetArenaCharacterBasicInfoT> basics;
  std::vector<sNetArenaCharacterExtInfoT> exts;
  const std::string charsPath = Sub(side, "chars");
  const json& chars = List(*Member(t, side, "chars", true), charsPath);
  // A formation has three slots; a team of none has lost before it starts.
  if (chars.empty() || chars.size() > kMaxTeamSize)
    Bad(charsPath, "holds " + std::to_string(chars.size()) + " characters; a team has 1 to " +
                       std::to_string(kMaxTeamSize));
  for (size_t ci = 0; ci < chars.size(); ++ci) {
    const json& c = chars[ci];
    const std::string cp = At(charsPath, ci);
    if (!c.is_object()) Bad(cp, "is not a character");
    sNetArenaCharacterBasicInfoT b;
    b.Uid = IntOr<uint64_t>(c, cp, "uid", 0);
    b.Idx = Int<int64_t>(*Member(c, cp, "idx", true), Sub(cp, "idx"));
    Known(TableManager::characterBasicTable(), "CharacterBasicTable", b.Idx, Sub(cp, "idx"));
    b.Level = IntOr<int16_t>(c, cp, "level", 1);
    b.BattlePower = IntOr<uint32_t>(c, cp, "battlePower", 0);
    sNetArenaCharacterExtInfoT x;
    // Both records of a character carry the same uid.
    x.Uid = b.Uid;
    x.StanceIdx = IntOr<int64_t>(c, cp, "stance", 0);
    if (const json* skills = Member(c, cp, "skills", false)) {
      const std::string sp = Sub(cp, "skills");
      List(*skills, sp);
      for (size_t si = 0; si < skills->size(); ++si) {
        const std::string p = At(sp, si);
        const json& s = (*skills)[si];
        if (!s.is_array() || s.size() != 3) Bad(p, "is not [index, level, priority]");
        sNetArenaDeckSkillInfoT k{Int<int64_t>(s[0], At(p, 0)), Int<int16_t>(s[1], At(p, 1)),
                                  Int<uint8_t>(s[2], At(p, 2))};
        Known(TableManager::skillBasicTable(), "SkillBasicTable", k.SkillIdx, At(p, 0));
        x.Skills.push_back(k);
      }
    }
    // The array gets a slot for each stat type before names are looked up, so indexing by stat
    // type stays in bounds and a stat left out of the input is 0.
    x.Stats.assign(eNetStatType::COUNT, 0.0f);
    if (const json* stats = Member(c, cp, "stats", false)) {
      const std::string sp = Sub(cp, "stats");
      if (!stats->is_object()) Bad(sp, "is not an object");
      for (const auto& [name, value] : stats->items()) {
        const int i = StatTypeByName(name.c_str());
        if (i < 0) Bad(sp, "names an unknown stat \"" + name + "\"");
        x.Stats[i] = Float(value, Sub(sp, name.c_str()));
        // The test uses the rounded float, not the JSON number: 2147483647 becomes 2147483648.0f
        // and is refused, while 2147483520, the largest float below the limit, passes. -2147483648
        // is refused as well.
        if (ReadAsWhole(i) && !(std::fabs(x.Stats[i]) < 2147483648.0f))
          Bad(Sub(sp, name.c_str()), value.dump() + " is outside the 32-bit whole numbers the battle reads it as");
      }
    }
    if (const json* equip = Member(c, cp, "equip", false)) {
      const std::string ep = Sub(cp, "equip");
      List(*equip, ep);
      for (size_t ei = 0; ei < equip->size(); ++ei) {
        const json& e = (*equip)[ei];
        const std::string p = At(ep, ei);
        sNetDeckEquipDetailInfoT d;
        // This also rejects an entry that is not an object, through the check in Member. Item and
        // refine may both be absent and are then 0.
        d.ItemIdx = IntOr<int64_t>(e, p, "item", 0);
        d.Refine = IntOr<uint8_t>(e, p, "refine", 0);
        // Both ability lists have the same [type, value] form; the first letter of the key picks
        // the one to fill, so a further key starting with 'm' would land in MinorAbility.
        for (const char* k : {"minor", "enchant"}) {
          const json* abilities = Member(e, p, k, false);
          if (!abilities) continue;
          const std::string ap = Sub(p, k);
          List(*abilities, ap);
          for (size_t ai = 0; ai < abilities->size(); ++ai) {
            const std::string q = At(ap, ai);
            const json& a = (*abilities)[ai];
            if (!a.is_array() || a.size() != 2) Bad(q, "is not [type, value]");
            (k[0] == 'm' ? d.MinorAbility : d.EnchantAbility)
                .push_back({Int<int16_t>(a[0], At(q, 0)), Int<int32_t>(a[1], At(q, 1))});
          }
        }
        x.Equip->push_back(std::move(d));
      }
    }
    basics.push_back(b);
    exts.push_back(std::move(x));
  }
  const auto formation = Pair<int64_t, int16_t>(t, side, "formation", {0, 0});
  const auto family = Pair<int64_t, int32_t>(t, side, "family", {0, 0});
  const float healPer = FloatOr(t, side, "healPer", 0.7f);
  const float spPer = FloatOr(t, side, "spPer", 1.0f);
  const int64_t pet = IntOr<int64_t>(t, side, "pet", 0);
  // The two sides face opposite ways along x, with the same vectors that ArenaBattleInputs uses.
  const Vec3 forward = sideType == eTeamSideType::Home ? Vec3{-1.0f, 0.0f, 0.0f} : Vec3{1.0f, 0.0f, 0.0f};
  ParamFamily f(sideType, pet, basics, exts, formation.first, formation.second, forward, stConfig(healPer, spPer),
                family.first, family.second);
  // Ids are written after construction, over those the family already has. The shorter list sets
  // the end: two ids for three characters leave the third with its existing id, and surplus ids
  // are not read.
  if (const json* ids = Member(t, side, "actorIds", false)) {
    const std::string p = Sub(side, "actorIds");
    List(*ids, p);
    for (size_t i = 0; i < f.Characters.size() && i < ids->size(); ++i)
      f.Characters[i].ActorId = Int<int32_t>((*ids)[i], At(p, i));
  }
  return f;
}

}  // namespace

// Settings are checked before the teams are parsed, so an input with both kinds of mistake reports
// the setting first. Parse errors of the JSON library are rethrown as FormatException, the type
// the typed readers throw.
BattleSetup ParseBattleJson(const std::string& text) {
  json j;
  try {
    j = json::parse(text);
  } catch (const json::exception& e) {
    throw runtime::FormatException(std::string("battle input is not JSON: ") + e.what());
  }
  if (!j.is_object()) throw runtime::FormatException("battle input is not an object");
  BattleSetup s;
  s.seed = IntOr<int32_t>(j, "", "seed", 0);
  s.season = IntOr<int64_t>(j, "", "season", 1);
  // The clock is only stored in the setup; nothing here installs it in ArenaClock.
  s.clock = IntOr<int64_t>(j, "", "clock", kFixedArenaClock);
  s.msPerTick = IntOr<int64_t>(j, "", "msPerTick", 1000000);
  // This lower bound has to come before the step count below, which divides by msPerTick.
  if (s.msPerTick < kMinTicksPerStep)
    Bad("msPerTick", std::to_string(s.msPerTick) + " is below " + std::to_string(kMinTicksPerStep) + " (1 ms)");
  if (s.msPerTick > kMaxPlayTicks)
    Bad("msPerTick", std::to_string(s.msPerTick) + " is above " + std::to_string(kMaxPlayTicks) + " (about 3 years)");
  // An explicit play time makes the season lookup unnecessary, so such an input works without a
  // season record.
  if (const json* total = Member(j, "", "totalPlayTick", false)) {
    s.totalPlayTick = Int<int64_t>(*total, "totalPlayTick");
  } else {
    const std::optional<int64_t> t = ArenaSeasonPlayTicks(s.season);
    if (!t) Bad("season", std::to_string(s.season) + " is not in ArenaSeasonTable");
    s.totalPlayTick = *t;
  }
  if (s.totalPlayTick > kMaxPlayTicks)
    Bad("totalPlayTick",
        std::to_string(s.totalPlayTick) + " is above " + std::to_string(kMaxPlayTicks) + " (about 3 years)");
  // The division drops a partial step: 2500000 ticks at 1000000 per step count as 2. A negative
  // play time is caught here too and gets the same message.
  if (s.totalPlayTick < 0 || s.totalPlayTick / s.msPerTick > kMaxBattleSteps)
    Bad("totalPlayTick", std::to_string(s.totalPlayTick) + " makes more than " + std::to_string(kMaxBattleSteps) +
                             " steps of " + std::to_string(s.msPerTick));
  s.home = ParseTeam(*Member(j, "", "home", true), "home", eTeamSideType::Home);
  s.away = ParseTeam(*Member(j, "", "away", true), "away", eTeamSideType::Away);
  return s;
}

// All draws come from one generator in a fixed order, so a seed gives the same battle only while
// the tables and that order stay the same. Adding, removing or moving a draw changes everything
// drawn after it.
BattleSetup GenerateBattle(int32_t generatorSeed) {
  runtime::Random pick(generatorSeed);
  auto* stances = TableManager::stanceBasicTable();
  auto* charsTable = TableManager::characterBasicTable();
  auto* expTable = TableManager::characterExpTable();
  std::vector<std::pair<int64_t, int64_t>> heroes;  // character, stance
  if (charsTable && charsTable->Records() && stances && stances->Records())
    for (const auto& e : *charsTable->Records())
      if (stances->GetRecord(e.value->STANCE_INDEX01))
        heroes.emplace_back(e.value->CHARACTER_INDEX, e.value->STANCE_INDEX01);
  // An empty list would leave nothing for the index draw below to pick; the same holds for the
  // levels.
  if (heroes.empty())
    throw runtime::KeyNotFoundException("CharacterBasicTable has no character whose STANCE_INDEX01 is in StanceBasicTable");
  std::vector<int32_t> levels;
  if (expTable && expTable->Records())
    for (const auto& e : *expTable->Records()) levels.push_back(e.value->CHARACTER_LEVEL_INDEX);
  if (levels.empty()) throw runtime::KeyNotFoundException("CharacterExpTable has no level");
  const std::optional<int64_t> total = ArenaSeasonPlayTicks(1);
  if (!total) throw runtime::KeyNotFoundException("ArenaSeasonTable has no record 1");
  auto team = [&](eTeamSideType side) {
    std::vector<sNetArenaCharacterBasicInfoT> basics;
    std::vector<sNetArenaCharacterExtInfoT> exts;
    // One to three heroes, since 4 is excluded, which matches kMaxTeamSize.
    const int n = pick.Next(1, 4);
    for (int i = 0; i < n; ++i) {
      // Heroes are drawn independently, so a team can hold the same one more than once.
      const auto& [idx, stance] = heroes[pick.Next(0, static_cast<int32_t>(heroes.size()))];
      // The stance record is known to exist, because heroes lists only pairs whose stance was
      // found.
      auto st = stances->GetRecord(stance);
      sNetArenaCharacterBasicInfoT b;
      b.Uid = static_cast<uint64_t>(i + 1);
      b.Idx = idx;
      b.Level = static_cast<int16_t>(levels[pick.Next(0, static_cast<int32_t>(levels.size()))]);
      b.BattlePower = static_cast<uint32_t>(pick.Next(1000, 5000));
      sNetArenaCharacterExtInfoT x;
      x.StanceIdx = stance;
      // An empty skill slot is skipped without a draw, so the number of draws depends on the hero
      // picked. Priorities run from 0 to 3.
      for (int64_t s : {st->SKILL_INDEX_01, st->SKILL_INDEX_02, st->SKILL_INDEX_03, st->SKILL_INDEX_04, st->SKILL_INDEX_05})
        if (s != 0) x.Skills.push_back({s, 1, static_cast<uint8_t>(pick.Next(0, 4))});
      // Stats not drawn below, such as HP_REGEN and EVA, stay 0.
      x.Stats.assign(eNetStatType::COUNT, 0.0f);
      // Draws whole numbers, which the callers scale: r(25, 40) * 0.1f gives 2.5 to 3.9, and r(0,
      // 3) * 0.05f gives 0, 0.05 or 0.10.
      auto r = [&](int lo, int hi) { return static_cast<float>(pick.Next(lo, hi)); };
      x.Stats[eNetStatType::MHP] = r(8000, 20000);
      x.Stats[eNetStatType::MSP] = r(100, 200);
      x.Stats[eNetStatType::SP_REGEN] = r(1, 4);
      x.Stats[eNetStatType::MSPD] = r(25, 40) * 0.1f;
      x.Stats[eNetStatType::ATK] = r(400, 900);
      x.Stats[eNetStatType::HIT] = r(100, 300);
      x.Stats[eNetStatType::HIT_PROB] = r(0, 30) * 0.01f;
      x.Stats[eNetStatType::EVA_PROB] = r(0, 25) * 0.01f;
      x.Stats[eNetStatType::CRI] = r(50, 200);
      x.Stats[eNetStatType::CRI_PROB] = r(5, 30) * 0.01f;
      x.Stats[eNetStatType::CRI_ATK_RATE] = r(150, 200) * 0.01f;
      x.Stats[eNetStatType::CRI_RES_PROB] = r(0, 10) * 0.01f;
      x.Stats[eNetStatType::ASPD] = r(80, 120) * 0.01f;
      x.Stats[eNetStatType::CSPD] = r(80, 120) * 0.01f;
      x.Stats[eNetStatType::COOL_TIME_RATE] = r(0, 20) * 0.01f;
      x.Stats[eNetStatType::DEF] = r(200, 600);
      x.Stats[eNetStatType::BLK_PROB] = r(0, 15) * 0.01f;
      x.Stats[eNetStatType::BLK_DEF_RATE] = r(20, 50) * 0.01f;
      x.Stats[eNetStatType::CC_HIT_PROB] = r(0, 20) * 0.01f;
      x.Stats[eNetStatType::CC_RES_PROB] = r(0, 20) * 0.01f;
      x.Stats[eNetStatType::PVP_ATK_RATE] = r(0, 20) * 0.01f;
      x.Stats[eNetStatType::PVP_DEF_RATE] = r(0, 20) * 0.01f;
      x.Stats[eNetStatType::PVP_SKILL_DEF_PROB] = r(0, 20) * 0.01f;
      x.Stats[eNetStatType::PVP_SKILL_DEF] = r(0, 30) * 0.01f;
      x.Stats[eNetStatType::REFLECT_DMG_PROB] = r(0, 20) * 0.01f;
      x.Stats[eNetStatType::REFLECT_DMG_RATE] = r(0, 3) * 0.05f;
      x.Stats[eNetStatType::THORNS_DMG_PROB] = r(0, 20) * 0.01f;
      x.Stats[eNetStatType::THORNS_DMG_RATE] = r(0, 3) * 0.02f;
      basics.push_back(b);
      exts.push_back(std::move(x));
    }
    const Vec3 forward = side == eTeamSideType::Home ? Vec3{-1.0f, 0.0f, 0.0f} : Vec3{1.0f, 0.0f, 0.0f};
    // Pet, formation, family and the SP share are the same for each generated team; only the
    // healing share is drawn, after all the heroes.
    return ParamFamily(side, 0, basics, exts, 100, 1, forward, stConfig(r01(pick), 1.0f), 3802, 1);
  };
  BattleSetup s;
  // The battle seed is drawn before the teams, although the lambda that builds them stands above.
  s.seed = pick.Next();
  // The draw is 0 or 1, so about half of the seeds change sign and negative seeds get exercised
  // too.
  if (pick.Next(0, 2) == 1) s.seed = -s.seed;
  s.season = 1;
  s.totalPlayTick = *total;
  // Home and away are separate statements, which fixes the home team's draws ahead of the away
  // team's.
  s.home = team(eTeamSideType::Home);
  s.away = team(eTeamSideType::Away);
  return s;
}

}  // namespace AiArenaLib
