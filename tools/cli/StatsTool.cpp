/*
 * Computes one hero's attacker and victim totals from table data and prints them. Option callbacks
 * fill plain locals, the content folder is loaded next, and the level row, stance passives and
 * constants are checked before any sum is made. Item and buff abilities are gathered in separate
 * accumulators, which LocalSkillCaster then integrates with the row, the equipment values and the
 * passives. A failure ends the run with its exit status before a total is printed.
 */
#include "tools/cli/StatsTool.h"

#include <cstdio>
#include <optional>

#include "state/LocalSkillCaster.h"
#include "tables/TableManager.h"
#include "tables/TableQueries.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cCharacterLevelTable.h"
#include "tools/cli/ToolCli.h"

namespace VORN::Tool {

const char* const kStatsToolUsage =
    "  stats --content DIR --hero N --level N [--tier NAME] [--stance N] [--item KIND=V]... [--buff KIND=V]...\n"
    "        [--atk-equip V] [--def-equip V] [--blk-equip V]\n"
    "      prints the attacker and victim totals of a hero of character N (level row of its tier, NOVICE\n"
    "      by default), from its equipment's main values, option and buff abilities (eNetAbilityType\n"
    "      names) and the passive abilities of stance N.\n";

namespace {

// The whole name must match, case included; a name that is not listed gives nullopt rather than a
// default member.
template <class E>
std::optional<E> EnumByName(const std::string& name) {
  for (const EnumMemberInfo& m : EnumInfo<E>::Members())
    if (m.name == name) return static_cast<E>(m.value);
  return std::nullopt;
}

// A value without a listed member is shown as its number, so an error text still tells which tier
// was asked for.
std::string EnumName(eNetCharTierType tier) {
  for (const EnumMemberInfo& m : EnumInfo<eNetCharTierType>::Members())
    if (m.value == static_cast<int64_t>(tier)) return std::string(m.name);
  return std::to_string(static_cast<int64_t>(tier));
}

struct Ability {
  eNetAbilityType kind;
  float value;
};

// "KIND=V" with KIND an ability kind's name.
std::string ReadAbility(const std::string& option, const std::string& text, std::vector<Ability>& out) {
  // Splits at the first '=': "KIND=5=6" leaves "5=6" as the value, which ParseToolFloat rejects
  // because it must consume the whole text.
  const size_t eq = text.find('=');
  if (eq == std::string::npos) return option + " " + text + " is not KIND=VALUE";
  const auto kind = EnumByName<eNetAbilityType>(text.substr(0, eq));
  if (!kind) return option + " " + text + ": no ability kind " + text.substr(0, eq);
  float v = 0.0f;
  if (std::string e = ParseToolFloat(option, text.substr(eq + 1), v); !e.empty()) return e;
  // Appended only after both halves were read. A kind given twice stays as two entries, in command
  // line order, and both are added up later.
  out.push_back({*kind, v});
  return {};
}

int StatsFail(const ToolFailure& f) { return ToolFail("stats", f); }

// One line per total, with the bit pattern that ToolFloat adds: an ATK of 1 prints as "attacker
// ATK 1 (3f800000)".
void Print(const char* side, const char* name, float v) {
  std::printf("%s %s %s\n", side, name, ToolFloat(v).c_str());
}

}  // namespace

int RunStatsTool(const std::vector<std::string>& args) {
  ToolCommonOptions common;
  // -1 stands for "not given". The ranges of the three options below exclude negative numbers, so
  // the command line cannot produce it.
  int64_t hero = -1, level = -1, stance = -1;
  eNetCharTierType tier = eNetCharTierType::NOVICE;
  std::vector<Ability> items, buffs;
  float atkEquip = 0.0f, defEquip = 0.0f, blkEquip = 0.0f;
  const auto integer = [](const char* name, int64_t lo, int64_t hi, int64_t& out) {
    // Only `out` is held by reference, as it refers to a local of RunStatsTool that outlives the
    // option list. The name and the bounds are copied, since this helper's parameters are gone by
    // the time the callback runs.
    return ToolOption{name, false, [=, &out](const std::string& v) { return ParseToolInt(name, v, lo, hi, out); }};
  };
  const auto number = [](const char* name, float& out) {
    return ToolOption{name, false, [=, &out](const std::string& v) { return ParseToolFloat(name, v, out); }};
  };
  const std::vector<ToolOption> own = {
      integer("--hero", 0, INT64_MAX, hero),
      integer("--level", 1, INT32_MAX, level),
      integer("--stance", 0, INT64_MAX, stance),
      {"--tier", false,
       [&](const std::string& v) -> std::string {
         const auto t = EnumByName<eNetCharTierType>(v);
         if (!t) return "--tier " + v + " is not a tier name";
         tier = *t;
         return {};
       }},
      {"--item", true, [&](const std::string& v) { return ReadAbility("--item", v, items); }},
      {"--buff", true, [&](const std::string& v) { return ReadAbility("--buff", v, buffs); }},
      number("--atk-equip", atkEquip),
      number("--def-equip", defEquip),
      number("--blk-equip", blkEquip),
  };
  bool help = false;
  if (auto f = ReadToolOptions(args, common, own, help)) return StatsFail(*f);
  // Tested before the required options, so --help works without a hero, a level or a content
  // folder.
  if (help) {
    std::printf("usage: vorn-tool\n%s", kStatsToolUsage);
    return 0;
  }
  if (hero < 0) return StatsFail({eToolExit::BadInput, "--hero is missing"});
  if (level < 0) return StatsFail({eToolExit::BadInput, "--level is missing"});
  if (auto f = LoadToolContent(common)) return StatsFail(*f);

  // The row is found by character and tier alone; the level goes into the two Integrate calls
  // below.
  const auto row = detail::Row(TableManager::characterLevelTable(), hero, tier);
  if (!row)
    return StatsFail({eToolExit::MissingTableData, "CharacterLevelTable has no row for character " + std::to_string(hero) +
                                                  " tier " + EnumName(tier)});
  std::vector<sSkillAbilityValue> passives;
  // Stance 0 is a real request and is looked up. Without --stance the list stays empty and no
  // passive counts.
  if (stance >= 0) {
    auto list = TableManager::Stance::GetStanceAbilityValue(stance);
    if (!list)
      return StatsFail({eToolExit::MissingTableData, "StanceBasicTable has no stance " + std::to_string(stance) +
                                                    " with a passive skill"});
    passives = std::move(*list);
  }
  // All the missing names go into one message, joined by commas, so one run shows the whole gap in
  // the table.
  if (const auto& missing = LocalSkillCaster::MissingConstants(); !missing.empty()) {
    std::string names;
    for (const std::string& n : missing) names += (names.empty() ? "" : ", ") + n;
    return StatsFail({eToolExit::MissingTableData, "ConstantTable has no row " + names});
  }

  // Items and buffs keep accumulators of their own because the Integrate calls take them as
  // separate arguments. Each ability is offered to both the attacker and the victim side.
  sAttackerValue itemAtt, buffAtt;
  sVictimValue itemVic, buffVic;
  for (const Ability& a : items) {
    LocalSkillCaster::AddAttackerAbilityValue(itemAtt, a.kind, a.value);
    LocalSkillCaster::AddVictimAbilityValue(itemVic, a.kind, a.value);
  }
  for (const Ability& a : buffs) {
    LocalSkillCaster::AddAttackerAbilityValue(buffAtt, a.kind, a.value);
    LocalSkillCaster::AddVictimAbilityValue(buffVic, a.kind, a.value);
  }
  // The narrowing loses nothing: --level was read with the range 1..INT32_MAX.
  const auto lv = static_cast<int32_t>(level);
  sAttackerTotalValue att;
  LocalSkillCaster::IntegrateAttackerValue(att, lv, atkEquip, *row, itemAtt, buffAtt, passives);
  sVictimTotalValue vic;
  LocalSkillCaster::IntegrateVictimValue(vic, lv, defEquip, blkEquip, *row, itemVic, buffVic, passives);

  // Echoes the inputs ahead of the totals; "stance -1" here means that none was given.
  std::printf("hero %lld tier %s level %d stance %lld passives %zu\n", static_cast<long long>(hero),
              EnumName(tier).c_str(), lv, static_cast<long long>(stance), passives.size());
  const std::pair<const char*, float> attacker[] = {
      {"HP_REGEN", att.HP_REGEN}, {"SP_REGEN", att.SP_REGEN},   {"ATK", att.ATK},         {"HIT", att.HIT},
      {"IDEF", att.IDEF},         {"FIRE_ATK", att.FIRE_ATK},   {"ICE_ATK", att.ICE_ATK}, {"LIGHT_ATK", att.LIGHT_ATK},
      {"PSY_ATK", att.PSY_ATK},   {"CRI", att.CRI},             {"CRI_ATK", att.CRI_ATK}, {"BOSS_ATK", att.BOSS_ATK},
      {"PVP_ATK", att.PVP_ATK},   {"CC_HIT", att.CC_HIT}};
  for (const auto& [name, v] : attacker) Print("attacker", name, v);
  const std::pair<const char*, float> victim[] = {
      {"DEF", vic.DEF},         {"EVA", vic.EVA},           {"IDEF_DEF", vic.IDEF_DEF}, {"BLK", vic.BLK},
      {"CRI_RES", vic.CRI_RES}, {"BOSS_DEF", vic.BOSS_DEF}, {"PVP_DEF", vic.PVP_DEF},   {"CC_RES", vic.CC_RES}};
  for (const auto& [name, v] : victim) Print("victim", name, v);
  return 0;
}

}  // namespace VORN::Tool
