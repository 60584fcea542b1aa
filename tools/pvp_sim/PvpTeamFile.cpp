// The arena simulator's team file: the heroes of one side as a player
// fields them.
#include <nlohmann/json.hpp>

#include "runtime/JsonNesting.h"
#include "tools/pvp_sim/PvpSimulation.h"

namespace VORN::Tool {

namespace {

// Checked on the raw text, before any parsing work is spent on it.
constexpr size_t kMaxTeamFileBytes = 64 * 1024;
constexpr size_t kMaxEquip = 10;

// Accepts 0 to INT64_MAX. The library stores non-negative literals as unsigned, so
// 9223372036854775808 is refused before the conversion to int64_t could turn it negative. A number
// written as 5.0 is a float and fails too.
bool IsIndex(const nlohmann::json& v) {
  return v.is_number_integer() && !(v.is_number_unsigned() && v.get<uint64_t>() > INT64_MAX) && v.get<int64_t>() >= 0;
}

// Returns an empty text on success, otherwise one that starts with the place, as in
// "heroes[1].level: ...". After an error out may be half filled, and the caller drops it.
std::string ReadHero(const nlohmann::json& h, const std::string& at, PvpHero& out) {
  if (!h.is_object()) return at + ": is not an object";
  // Unknown names are errors because the optional members have defaults: a misspelt "levl" would
  // otherwise pass and field the hero at level 1.
  for (auto it = h.begin(); it != h.end(); ++it)
    if (it.key() != "character" && it.key() != "level" && it.key() != "stance" && it.key() != "equip")
      return at + ": has an unknown member \"" + it.key() + "\"";
  const auto c = h.find("character");
  if (c == h.end() || !IsIndex(*c) || c->get<int64_t>() < 1) return at + ".character: is not a character index";
  out.character = c->get<int64_t>();
  if (const auto l = h.find("level"); l != h.end()) {
    // The range is tested in 64 bits before narrowing, so 32768 is reported and does not wrap to
    // -32768.
    if (!l->is_number_integer() || l->get<int64_t>() < 1 || l->get<int64_t>() > INT16_MAX)
      return at + ".level: is not a level from 1 to " + std::to_string(INT16_MAX);
    out.level = static_cast<int16_t>(l->get<int64_t>());
  }
  // An explicit 0 is allowed and means the same as leaving the member out.
  if (const auto s = h.find("stance"); s != h.end()) {
    if (!IsIndex(*s)) return at + ".stance: is not a stance index";
    out.stance = s->get<int64_t>();
  }
  if (const auto e = h.find("equip"); e != h.end()) {
    if (!e->is_array() || e->size() > kMaxEquip)
      return at + ".equip: is not a list of at most " + std::to_string(kMaxEquip) + " item indexes";
    for (size_t k = 0; k < e->size(); ++k) {
      if (!IsIndex((*e)[k]) || (*e)[k].get<int64_t>() < 1)
        return at + ".equip[" + std::to_string(k) + "]: is not an item index";
      out.equip.push_back((*e)[k].get<int64_t>());
    }
  }
  return {};
}

}  // namespace

std::variant<PvpTeamFile, std::string> ParsePvpTeamFile(std::string_view text) {
  if (text.size() > kMaxTeamFileBytes) return "team: is larger than " + std::to_string(kMaxTeamFileBytes) + " bytes";
  // The deepest valid shape has four levels: the root object, the heroes list, a hero object and
  // its equip list.
  if (!runtime::JsonNestingWithin(text, 4)) return std::string("team: nests too deep");
  // With exceptions switched off by the last argument, bad input comes back as a discarded value,
  // which the next line tests.
  const auto root = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  if (root.is_discarded()) return std::string("team: is not JSON");
  if (!root.is_object()) return std::string("team: is not an object");
  for (auto it = root.begin(); it != root.end(); ++it)
    if (it.key() != "heroes" && it.key() != "formation" && it.key() != "pet")
      return "team: has an unknown member \"" + it.key() + "\"";
  PvpTeamFile team;
  const auto heroes = root.find("heroes");
  if (heroes == root.end() || !heroes->is_array() || heroes->empty() || heroes->size() > 3)
    return std::string("heroes: is not a list of one to three heroes");
  for (size_t i = 0; i < heroes->size(); ++i) {
    PvpHero hero;
    if (std::string e = ReadHero((*heroes)[i], "heroes[" + std::to_string(i) + "]", hero); !e.empty()) return e;
    team.heroes.push_back(std::move(hero));
  }
  // An absent formation keeps the default of 100, and 0 is refused. The pet below does accept 0,
  // which is its default.
  if (const auto f = root.find("formation"); f != root.end()) {
    if (!IsIndex(*f) || f->get<int64_t>() < 1) return std::string("formation: is not a formation index");
    team.formation = f->get<int64_t>();
  }
  if (const auto p = root.find("pet"); p != root.end()) {
    if (!IsIndex(*p)) return std::string("pet: is not a pet index");
    team.pet = p->get<int64_t>();
  }
  return team;
}

}  // namespace VORN::Tool
