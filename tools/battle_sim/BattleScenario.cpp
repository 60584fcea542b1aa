/*
 * Turns a scenario's JSON text into a checked BattleScenario, or into one message naming the first
 * fault. ParseBattleScenario calls Read, which tests size and nesting before it parses and then
 * reads the members in an order that matters: the length in seconds and the sorted spawn points
 * must be known before ReadEvent can bound an event by them. Small readers check and convert
 * single values and give up through Refuse, whose exception ParseBattleScenario turns back into a
 * returned message.
 */
#include "tools/battle_sim/BattleScenario.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "runtime/JsonNesting.h"

namespace VORN::Tool {

namespace {

using Json = nlohmann::json;

// The deepest a scenario nests is an event's position: four levels.
constexpr int kMaxNesting = 8;
constexpr size_t kMaxScenarioBytes = 4 * 1024 * 1024;

// A type of its own, not derived from std::exception, so that the catch in ParseBattleScenario
// takes refusals only and lets other failures, such as running out of memory, pass through.
struct Fault {
  std::string what;
};

// Never returns, so callers may use the checked value on the next line. "events[2].at" and "is not
// a number" give "events[2].at: is not a number".
[[noreturn]] void Refuse(const std::string& where, const std::string& what) { throw Fault{where + ": " + what}; }

// The reference points into the parsed document and is valid only as long as that document.
const Json& Member(const Json& object, const std::string& where, const char* name) {
  const auto it = object.find(name);
  if (it == object.end()) Refuse(where, std::string("\"") + name + "\" is missing");
  return *it;
}

// Both bounds are allowed values. NaN needs the finite test, as it compares false with either
// bound. Whole numbers are accepted too.
double Number(const Json& v, const std::string& where, double lo, double hi) {
  if (!v.is_number()) Refuse(where, "is not a number");
  const double d = v.get<double>();
  if (!std::isfinite(d) || d < lo || d > hi)
    Refuse(where, "is outside " + std::to_string(lo) + ".." + std::to_string(hi));
  return d;
}

// A number written with a fraction is refused even when it is whole, such as 3.0. The upper bound
// must not be negative, because the first comparison casts it to an unsigned type.
int64_t Integer(const Json& v, const std::string& where, int64_t lo, int64_t hi) {
  if (!v.is_number_integer()) Refuse(where, "is not an integer");
  // Unsigned values above INT64_MAX read as negative through get<int64_t>.
  if (v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(hi))
    Refuse(where, "is outside " + std::to_string(lo) + ".." + std::to_string(hi));
  const int64_t n = v.get<int64_t>();
  if (n < lo || n > hi) Refuse(where, "is outside " + std::to_string(lo) + ".." + std::to_string(hi));
  return n;
}

bool Boolean(const Json& v, const std::string& where) {
  if (!v.is_boolean()) Refuse(where, "is not true or false");
  return v.get<bool>();
}

// Each component is checked as a double and only then narrowed to float. A fault names the
// component, as in "hero[1]".
engine::Vector3 Position(const Json& v, const std::string& where) {
  if (!v.is_array() || v.size() != 3) Refuse(where, "is not a position [x, y, z]");
  float c[3];
  for (size_t i = 0; i < 3; ++i)
    c[i] = static_cast<float>(
        Number(v[i], where + "[" + std::to_string(i) + "]", -kMaxScenarioCoordinate, kMaxScenarioCoordinate));
  return {c[0], c[1], c[2]};
}

// Refusing unknown members catches misspellings: "heroHP" would otherwise be ignored and the
// default health used. Callers make sure first that the value is an object, since only object
// entries have keys.
void OnlyKnown(const Json& object, const std::string& where, std::initializer_list<const char*> names) {
  for (auto it = object.begin(); it != object.end(); ++it) {
    const std::string& key = it.key();
    if (std::none_of(names.begin(), names.end(), [&](const char* n) { return key == n; }))
      Refuse(where, "has an unknown member \"" + key + "\"");
  }
}

struct ActionName {
  const char* key;
  eBattleAction action;
};
// A new action needs an entry here, its key in ReadEvent's list of known members and a case in its
// switch.
constexpr ActionName kActions[] = {
    {"hit", eBattleAction::Hit},      {"debuff", eBattleAction::Debuff}, {"kill", eBattleAction::Kill},
    {"heroTo", eBattleAction::HeroTo}, {"ai", eBattleAction::Ai},         {"count", eBattleAction::Count},
    {"remove", eBattleAction::Remove}, {"fixTarget", eBattleAction::FixTarget}, {"key", eBattleAction::Key},
};

// The scenario passed in must already hold its length and its sorted spawn points, because the
// limits below come from them.
BattleScenarioEvent ReadEvent(const Json& e, const std::string& where, const BattleScenario& s) {
  if (!e.is_object()) Refuse(where, "is not an object");
  OnlyKnown(e, where,
            {"at", "hit", "debuff", "kill", "heroTo", "ai", "count", "remove", "fixTarget", "key", "value", "ticks", "ms"});
  BattleScenarioEvent ev;
  ev.at = Number(Member(e, where, "at"), where + ".at", 0, s.seconds);
  const ActionName* found = nullptr;
  // The loop goes on after a match so that a second action is noticed: an event with "hit" and
  // "kill" is refused instead of losing one of them.
  for (const ActionName& a : kActions) {
    if (!e.contains(a.key)) continue;
    if (found) Refuse(where, std::string("has both \"") + found->key + "\" and \"" + a.key + "\"");
    found = &a;
  }
  if (!found) Refuse(where, "names no action (hit, debuff, kill, heroTo, ai, count, remove, fixTarget, key)");
  ev.action = found->action;
  const Json& v = e[found->key];
  const std::string at = where + "." + found->key;
  // The index counts the sorted points: if the file lists "B" and then "A", 0 means "A". Read
  // refuses an empty list, so the upper bound is at least 0.
  const auto spawn = [&] {
    return static_cast<int32_t>(Integer(v, at, 0, static_cast<int64_t>(s.spawnPoints.size()) - 1));
  };
  switch (ev.action) {
    case eBattleAction::Hit:
    case eBattleAction::Kill:
    case eBattleAction::Remove: ev.spawn = spawn(); break;
    case eBattleAction::Debuff:
      ev.spawn = spawn();
      ev.value = static_cast<float>(Number(Member(e, where, "value"), where + ".value", 0, 1e6));
      ev.ticks = static_cast<int32_t>(Integer(Member(e, where, "ticks"), where + ".ticks", 0, kMaxDebuffTicks));
      ev.durationMs = static_cast<int32_t>(Integer(Member(e, where, "ms"), where + ".ms", 0, 3600000));
      break;
    case eBattleAction::HeroTo: ev.position = Position(v, at); break;
    case eBattleAction::Ai: ev.on = Boolean(v, at); break;
    case eBattleAction::Count:
      // This is an amount and not an index, so the full size is allowed: three points take a count
      // of 0 to 3, but a spawn of 0 to 2.
      ev.count = static_cast<int32_t>(Integer(v, at, 0, static_cast<int64_t>(s.spawnPoints.size())));
      break;
    case eBattleAction::FixTarget:
      // The action carries no value of its own, so false is refused instead of being read as an
      // event that does nothing.
      if (!Boolean(v, at)) Refuse(at, "is not true");
      break;
    case eBattleAction::Key: ev.key = static_cast<int32_t>(Integer(v, at, 1, 9)); break;
  }
  // The list of known members lets these three through for every event, so their tie to a debuff
  // has to be tested here.
  if (ev.action != eBattleAction::Debuff)
    for (const char* extra : {"value", "ticks", "ms"})
      if (e.contains(extra)) Refuse(where, std::string("\"") + extra + "\" belongs to a debuff");
  return ev;
}

BattleScenario Read(std::string_view text) {
  if (text.size() > kMaxScenarioBytes) Refuse("scenario", "is larger than " + std::to_string(kMaxScenarioBytes) + " bytes");
  // Nesting is measured on the raw text, before the parser builds anything from it.
  if (!runtime::JsonNestingWithin(text, kMaxNesting)) Refuse("scenario", "nests deeper than " + std::to_string(kMaxNesting));
  // The last argument turns exceptions off; malformed text gives a discarded value, which the next
  // line tests.
  const Json root = Json::parse(text.begin(), text.end(), nullptr, false);
  if (root.is_discarded()) Refuse("scenario", "is not JSON");
  if (!root.is_object()) Refuse("scenario", "is not an object");
  OnlyKnown(root, "scenario", {"monster", "count", "ai", "seconds", "heroHp", "hero", "spawnPoints", "events"});
  BattleScenario s;
  s.monster = Integer(Member(root, "scenario", "monster"), "monster", 1, INT64_MAX);
  s.seconds = Number(Member(root, "scenario", "seconds"), "seconds", 0, kMaxScenarioSeconds);
  // Optional members that are absent leave the struct's defaults in place, such as AI on and 1000
  // health.
  if (root.contains("ai")) s.ai = Boolean(root["ai"], "ai");
  if (root.contains("heroHp")) s.heroHp = static_cast<int32_t>(Integer(root["heroHp"], "heroHp", 1, INT32_MAX));
  if (root.contains("hero")) s.hero = Position(root["hero"], "hero");

  const Json& points = Member(root, "scenario", "spawnPoints");
  if (!points.is_array() || points.empty()) Refuse("spawnPoints", "is not a list of spawn points");
  if (points.size() > kMaxSpawnPoints) Refuse("spawnPoints", "has more than " + std::to_string(kMaxSpawnPoints));
  for (size_t i = 0; i < points.size(); ++i) {
    const std::string where = "spawnPoints[" + std::to_string(i) + "]";
    const Json& p = points[i];
    if (!p.is_object()) Refuse(where, "is not an object");
    OnlyKnown(p, where, {"name", "at"});
    const Json& name = Member(p, where, "name");
    if (!name.is_string() || name.get<std::string>().empty()) Refuse(where + ".name", "is not a name");
    s.spawnPoints.push_back({name.get<std::string>(), Position(Member(p, where, "at"), where + ".at")});
  }
  // The scene offers its spawn points by their objects' names.
  std::stable_sort(s.spawnPoints.begin(), s.spawnPoints.end(),
                   [](const BattleSpawnPoint& a, const BattleSpawnPoint& b) { return a.name < b.name; });
  // Equal names are neighbours after the sort, so comparing each with the one before finds every
  // duplicate.
  for (size_t i = 1; i < s.spawnPoints.size(); ++i)
    if (s.spawnPoints[i].name == s.spawnPoints[i - 1].name)
      Refuse("spawnPoints", "names \"" + s.spawnPoints[i].name + "\" twice");
  // Read after the points because their number is its limit. Without it the default of 1 stands,
  // which fits since there is at least one point.
  if (root.contains("count"))
    s.count = static_cast<int32_t>(Integer(root["count"], "count", 0, static_cast<int64_t>(s.spawnPoints.size())));

  if (root.contains("events")) {
    const Json& events = root["events"];
    if (!events.is_array()) Refuse("events", "is not a list");
    if (events.size() > kMaxScenarioEvents) Refuse("events", "has more than " + std::to_string(kMaxScenarioEvents));
    // Events are read in the file's order and sorted afterwards, so the index in a fault message
    // is the one the file's writer can count.
    for (size_t i = 0; i < events.size(); ++i)
      s.events.push_back(ReadEvent(events[i], "events[" + std::to_string(i) + "]", s));
    std::stable_sort(s.events.begin(), s.events.end(),
                     [](const BattleScenarioEvent& a, const BattleScenarioEvent& b) { return a.at < b.at; });
  }
  return s;
}

}  // namespace

// The result holds either the scenario or the message, so callers must ask which one before using
// it.
std::variant<BattleScenario, std::string> ParseBattleScenario(std::string_view text) {
  try {
    return Read(text);
  } catch (const Fault& f) {
    return f.what;
  }
}

}  // namespace VORN::Tool
