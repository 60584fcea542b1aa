#include "arena_sim/ArenaFixture.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "arena_sim/ArenaTables.h"
#include "runtime/Exceptions.h"
#include "runtime/Random.h"

namespace AiArenaLib {

using nlohmann::json;

std::string LoadTablesFromJsonDir(const std::string& dir) {
  const auto& registry = TableManager::PatchTables();
  if (!registry) return "no patch table registry";
  for (const auto& e : *registry) {
    const std::string path = dir + "/" + e.table->FileName() + ".json";
    std::ifstream in(path, std::ios::binary);
    if (!in) continue;
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    const engine::TextAsset asset(e.table->FileName(), std::vector<uint8_t>(text.begin(), text.end()));
    if (!e.table->Parse(&asset)) return path + ": " + e.table->ExceptionMessage();
    e.table->IsLoaded(true);
  }
  TableManager::SetCustomTables();
  return {};
}

namespace {

float r01(runtime::Random& r) { return static_cast<float>(r.Next(50, 90)) * 0.01f; }

const json& Need(const json& j, const char* key) {
  if (!j.is_object() || !j.contains(key)) throw runtime::FormatException(std::string("missing \"") + key + "\"");
  return j.at(key);
}

template <class T>
T Get(const json& j, const char* key, T def) {
  if (!j.is_object() || !j.contains(key)) return def;
  try {
    return j.at(key).get<T>();
  } catch (const json::exception& e) {
    throw runtime::FormatException(std::string("bad \"") + key + "\": " + e.what());
  }
}

ParamFamily ParseTeam(const json& t, eTeamSideType side) {
  std::vector<sNetArenaCharacterBasicInfoT> basics;
  std::vector<sNetArenaCharacterExtInfoT> exts;
  const json& chars = Need(t, "chars");
  if (!chars.is_array()) throw runtime::FormatException("\"chars\" is not a list");
  for (const json& c : chars) {
    sNetArenaCharacterBasicInfoT b;
    b.Uid = Get<uint64_t>(c, "uid", 0);
    b.Idx = Get<int64_t>(c, "idx", 0);
    b.Level = Get<int16_t>(c, "level", 1);
    b.BattlePower = Get<uint32_t>(c, "battlePower", 0);
    sNetArenaCharacterExtInfoT x;
    x.Uid = b.Uid;
    x.StanceIdx = Get<int64_t>(c, "stance", 0);
    if (c.contains("skills"))
      for (const json& s : c.at("skills")) {
        if (!s.is_array() || s.size() != 3) throw runtime::FormatException("a skill is [index, level, priority]");
        x.Skills.push_back({s[0].get<int64_t>(), s[1].get<int16_t>(), s[2].get<uint8_t>()});
      }
    x.Stats.assign(eNetStatType::COUNT, 0.0f);
    if (c.contains("stats")) {
      for (const auto& [name, value] : c.at("stats").items()) {
        const int i = StatTypeByName(name.c_str());
        if (i < 0) throw runtime::FormatException("unknown stat \"" + name + "\"");
        x.Stats[i] = value.get<float>();
      }
    }
    if (c.contains("equip"))
      for (const json& e : c.at("equip")) {
        sNetDeckEquipDetailInfoT d;
        d.ItemIdx = Get<int64_t>(e, "item", 0);
        d.Refine = Get<uint8_t>(e, "refine", 0);
        for (const char* k : {"minor", "enchant"})
          if (e.contains(k))
            for (const json& a : e.at(k))
              (k[0] == 'm' ? d.MinorAbility : d.EnchantAbility).push_back({a[0].get<int16_t>(), a[1].get<int32_t>()});
        x.Equip->push_back(std::move(d));
      }
    basics.push_back(b);
    exts.push_back(std::move(x));
  }
  const json formation = Get<json>(t, "formation", json::array({0, 0}));
  const json family = Get<json>(t, "family", json::array({0, 0}));
  const Vec3 forward = side == eTeamSideType::Home ? Vec3{-1.0f, 0.0f, 0.0f} : Vec3{1.0f, 0.0f, 0.0f};
  ParamFamily f(side, Get<int64_t>(t, "pet", 0), basics, exts, formation.at(0).get<int64_t>(),
                formation.at(1).get<int16_t>(), forward, stConfig(Get<float>(t, "healPer", 0.7f), Get<float>(t, "spPer", 1.0f)),
                family.at(0).get<int64_t>(), family.at(1).get<int32_t>());
  if (t.contains("actorIds")) {
    const json& ids = t.at("actorIds");
    for (size_t i = 0; i < f.Characters.size() && i < ids.size(); ++i) f.Characters[i].ActorId = ids[i].get<int32_t>();
  }
  return f;
}

int64_t SeasonTotal(int64_t season) {
  auto* t = TableManager::arenaSeasonTable();
  if (!t || !t->Records()) return 0;
  auto r = t->GetRecord(season);
  return r ? static_cast<int64_t>(r->ARENA_PLAY_TIME_MAX) * 10000 : 0;
}

}  // namespace

BattleSetup ParseBattleJson(const std::string& text) {
  json j;
  try {
    j = json::parse(text);
  } catch (const json::exception& e) {
    throw runtime::FormatException(std::string("battle input is not JSON: ") + e.what());
  }
  try {
    BattleSetup s;
    s.seed = Get<int32_t>(j, "seed", 0);
    s.season = Get<int64_t>(j, "season", 1);
    s.msPerTick = Get<int64_t>(j, "msPerTick", 1000000);
    s.totalPlayTick = j.contains("totalPlayTick") ? j.at("totalPlayTick").get<int64_t>() : SeasonTotal(s.season);
    s.home = ParseTeam(Need(j, "home"), eTeamSideType::Home);
    s.away = ParseTeam(Need(j, "away"), eTeamSideType::Away);
    return s;
  } catch (const json::exception& e) {
    throw runtime::FormatException(std::string("bad battle input: ") + e.what());
  }
}

BattleSetup GenerateBattle(int32_t generatorSeed) {
  runtime::Random pick(generatorSeed);
  auto* stances = TableManager::stanceBasicTable();
  auto* charsTable = TableManager::characterBasicTable();
  std::vector<std::pair<int64_t, int64_t>> heroes;  // character, stance
  for (const auto& e : *charsTable->Records())
    if (stances->GetRecord(e.value->STANCE_INDEX01)) heroes.emplace_back(e.value->CHARACTER_INDEX, e.value->STANCE_INDEX01);
  std::vector<int32_t> levels;
  for (const auto& e : *TableManager::characterExpTable()->Records()) levels.push_back(e.value->CHARACTER_LEVEL_INDEX);
  auto team = [&](eTeamSideType side) {
    std::vector<sNetArenaCharacterBasicInfoT> basics;
    std::vector<sNetArenaCharacterExtInfoT> exts;
    const int n = pick.Next(1, 4);
    for (int i = 0; i < n; ++i) {
      const auto& [idx, stance] = heroes[pick.Next(0, static_cast<int32_t>(heroes.size()))];
      auto st = stances->GetRecord(stance);
      sNetArenaCharacterBasicInfoT b;
      b.Uid = static_cast<uint64_t>(i + 1);
      b.Idx = idx;
      b.Level = static_cast<int16_t>(levels[pick.Next(0, static_cast<int32_t>(levels.size()))]);
      b.BattlePower = static_cast<uint32_t>(pick.Next(1000, 5000));
      sNetArenaCharacterExtInfoT x;
      x.StanceIdx = stance;
      for (int64_t s : {st->SKILL_INDEX_01, st->SKILL_INDEX_02, st->SKILL_INDEX_03, st->SKILL_INDEX_04, st->SKILL_INDEX_05})
        if (s != 0) x.Skills.push_back({s, 1, static_cast<uint8_t>(pick.Next(0, 4))});
      x.Stats.assign(eNetStatType::COUNT, 0.0f);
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
    return ParamFamily(side, 0, basics, exts, 100, 1, forward, stConfig(r01(pick), 1.0f), 3802, 1);
  };
  BattleSetup s;
  s.seed = pick.Next();
  if (pick.Next(0, 2) == 1) s.seed = -s.seed;
  s.season = 1;
  s.totalPlayTick = SeasonTotal(1);
  s.home = team(eTeamSideType::Home);
  s.away = team(eTeamSideType::Away);
  return s;
}

}  // namespace AiArenaLib
