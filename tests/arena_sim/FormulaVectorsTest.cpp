// The battle arithmetic against vectors computed by an independent model on
// the managed runtime (tests/fixtures/reference/arena_formulas): stat
// formulas, hit chance and judgement, ability values, damage, HP and SP
// changes and battle power, compared bit for bit.
#include <bit>
#include <cstring>
#include <functional>
#include <map>
#include <sstream>

#include "runtime/Numbers.h"
#include "tests/arena_sim/ArenaTestSupport.h"

namespace arena_test {

namespace {

using VORN::eConstantType;

// The trailing slash matters, because Sections and the file tests append the bare file name to
// this string.
constexpr const char* kDir = "reference/arena_formulas/";

// ---- tokens ----

// "x" + 8 hex digits is a float's bits; anything else a decimal integer.
float F(const std::string& t) {
  // Going through the bits keeps values that decimal text would lose, such as negative zero or a
  // NaN payload. "x3f800000" gives 1.0f. The digits after the "x" are read in base 16.
  if (!t.empty() && t[0] == 'x') return std::bit_cast<float>(static_cast<uint32_t>(std::stoul(t.substr(1), nullptr, 16)));
  // A decimal token is read as a 64-bit integer and then rounded to the nearest float, so 16777217
  // becomes 16777216. std::stoll stops at a decimal point, so a fraction has to be written in the
  // "x" form.
  return static_cast<float>(std::stoll(t));
}
// Throws std::invalid_argument when the token does not start with a number, so a malformed vector
// ends the test instead of reading as zero.
int64_t L(const std::string& t) { return std::stoll(t); }

// The inverse of the "x" form read by F: 1.0f prints as "x3f800000". The ten bytes written,
// terminator included, fit the buffer.
std::string Hex(float v) {
  char b[16];
  std::snprintf(b, sizeof b, "x%08x", std::bit_cast<uint32_t>(v));
  return b;
}

// Empty tokens are dropped, so repeated, leading or trailing separators do no harm: " a  b " gives
// "a" and "b", and an empty string gives no tokens at all. Use Fields where an empty position has
// a meaning.
std::vector<std::string> Split(const std::string& s, char sep = ' ') {
  std::vector<std::string> out;
  std::string cur;
  for (char c : s) {
    if (c == sep) {
      if (!cur.empty()) out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) out.push_back(cur);
  return out;
}

// Fields between separators, empty ones kept.
std::vector<std::string> Fields(const std::string& s, char sep) {
  // Starts with one empty field, so the result has one field more than there are separators:
  // "a||b" gives "a", "" and "b". The tests that check parts.size() depend on an empty part still
  // being counted.
  std::vector<std::string> out(1);
  for (char c : s) {
    if (c == sep)
      out.emplace_back();
    else
      out.back() += c;
  }
  return out;
}

// A vector line: the input, and after " => " the expected name=value pairs
// (a trailing " # ..." notes where the runtime's own conversion differs).
struct Vec {
  // The text left of the arrow, kept whole because it also names the vector in failure messages.
  std::string input;
  std::vector<std::string> in;
  // Expected values by name, still as text: the test that reads one decides whether it goes
  // through F or L.
  std::map<std::string, std::string> out;
  std::string Name() const { return input; }
};

Vec ParseVec(const std::string& line) {
  Vec v;
  std::string body = line;
  // The note is cut before anything else is parsed, otherwise its words would end up among the
  // expected pairs.
  if (auto h = body.find(" # "); h != std::string::npos) body = body.substr(0, h);
  const auto arrow = body.find(" =>");
  // Without an arrow the position is npos, so the whole body becomes the input and the expected
  // map stays empty.
  v.input = body.substr(0, arrow);
  v.in = Split(v.input);
  if (arrow != std::string::npos)
    for (const auto& kv : Split(body.substr(arrow + 3))) {
      const auto e = kv.find('=');
      v.out[kv.substr(0, e)] = kv.substr(e + 1);
    }
  return v;
}

// The lines of a vector file by section ("[name]" lines open one).
std::map<std::string, std::vector<std::string>> Sections(const std::string& file, std::string* defaults = nullptr) {
  // Section keys keep their brackets, so callers ask for "[ops]" and not "ops". Lines ahead of the
  // first header are collected under the empty key.
  std::map<std::string, std::vector<std::string>> out;
  std::string cur;
  for (const auto& l : vorn::test::FixtureLines(std::string(kDir) + file)) {
    if (l[0] == '[') {
      cur = l;
      continue;
    }
    // The prefix is nine characters long, hence substr(9). The line is kept out of the sections
    // even when the caller passes no string for it, so it cannot be mistaken for a vector.
    if (l.rfind("defaults ", 0) == 0) {
      if (defaults) *defaults = l.substr(9);
      continue;
    }
    out[cur].push_back(l);
  }
  return out;
}

// Collects mismatches with the formula and input named; stops after a few.
class Mismatches {
 public:
  void Float(const Vec& v, const std::string& what, float expected, float actual) {
    // Comparing bits is stricter than == in one way and looser in another: 0.0f and -0.0f count as
    // different, while two NaNs with the same bits count as equal. The unwritten marker used for
    // battle power needs the second property.
    if (std::bit_cast<uint32_t>(expected) == std::bit_cast<uint32_t>(actual)) return;
    Add(v, what + ": expected " + Hex(expected) + " (" + Show(expected) + "), got " + Hex(actual) + " (" + Show(actual) + ")");
  }
  void Int(const Vec& v, const std::string& what, int64_t expected, int64_t actual) {
    if (expected == actual) return;
    Add(v, what + ": expected " + std::to_string(expected) + ", got " + std::to_string(actual));
  }
  void Add(const Vec& v, const std::string& msg) {
    // Counting goes on after printing stops at 25, so the destructor can still report the full
    // number of mismatches.
    ++count_;
    if (count_ <= 25) ADD_FAILURE() << "[" << v.Name() << "] " << msg;
  }
  // Runs when the test body is left, also after a failed ASSERT in the loop. Helpers must take
  // this object by reference, since a copy would count and report on its own.
  ~Mismatches() { EXPECT_EQ(count_, 0) << "mismatches in total"; }

 private:
  static std::string Show(float f) {
    std::ostringstream o;
    // Nine significant digits are enough to tell any two different floats apart, so neighbouring
    // values do not print alike.
    o.precision(9);
    o << f;
    return o.str();
  }
  int count_ = 0;
};

// ---- the constant table ----

// Installs constant values for one case and puts the table's own records
// back at the end. The formulas cache constants per table store, so each
// installation makes a new store while the old one is still alive (a new
// address) and reads one constant to refresh the cache.
class ConstantsScope {
 public:
  using Record = VORN::cConstantTable::Record;
  // Nothing is installed yet: this remembers the shared pointers, which keep the records alive
  // while the table is emptied and refilled.
  ConstantsScope() {
    for (const auto& e : *TableManager::constantTable()->Records()) originals_.push_back(e.value);
  }
  // An empty map overrides nothing, so Install adds each remembered record back unchanged.
  ~ConstantsScope() { Install({}); }
  void Install(const std::map<std::string, float>& values) {
    auto* t = TableManager::constantTable();
    // Has to live until the constant is read at the end of Install. If it were released earlier,
    // the new store could be given the same address and the cached constants would pass for
    // current.
    auto keep = t->Records();
    t->New();
    for (const auto& r : originals_) {
      // A record without a TYPE cannot be matched by name and is added back as it is.
      auto it = r->TYPE ? values.find(*r->TYPE) : values.end();
      if (it == values.end()) {
        t->AddRecord(r);
        continue;
      }
      // The override goes into a copy, so the remembered records keep their own values. Each
      // Install therefore starts from the table's own data and not from the previous vector's
      // overrides.
      auto c = std::make_shared<Record>(*r);
      c->VALUE = it->second;
      t->AddRecord(c);
    }
    // A name that matches no record would otherwise be ignored without notice and the case would
    // run on the wrong constants. The ASSERT returns from Install, not from the test that called
    // it, which goes on with the failure recorded.
    for (const auto& [name, value] : values) {
      bool known = false;
      for (const auto& r : originals_) known = known || (r->TYPE && *r->TYPE == name);
      ASSERT_TRUE(known) << "the fixture tables have no constant " << name;
    }
    (void)Constant(eConstantType::HIT_PROB_CONSTANT);
  }

 private:
  std::vector<std::shared_ptr<Record>> originals_;
};

// Turns "NAME=value" tokens into the map Install takes. When a name is repeated, the last value
// wins.
std::map<std::string, float> ParseConstants(const std::string& defaults, float* w = nullptr) {
  std::map<std::string, float> c;
  for (const auto& kv : Split(defaults)) {
    const auto e = kv.find('=');
    // W is handed back separately because it is compared with a system value and not installed.
    // Left in the map, it would be checked by Install as the name of a constant.
    if (kv.substr(0, e) == "W") {
      if (w) *w = F(kv.substr(e + 1));
      continue;
    }
    c[kv.substr(0, e)] = F(kv.substr(e + 1));
  }
  return c;
}

// ---- actors ----

// A character duel and a summoned monster of the home character; the
// fixtures under test are detached from tables and set field by field.
struct Actors {
  // Kept next to the pointers because they are all reached through its arena.
  Ran ran;
  AiActor* character = nullptr;
  AiActor* defender = nullptr;
  AiMonster* monster = nullptr;
};

// Runs a small battle between two default fighters and takes the first actor of each side. The
// tests then overwrite the actors' state for each vector instead of building new ones, so whatever
// a case changes must be set again or put back.
Actors MakeActors() {
  Actors a{RunBattle(Team(eTeamSideType::Home, {Fighter()}, 0.7f, 0), Team(eTeamSideType::Away, {Fighter()}, 0.7f, 0), 1,
                     0, false)};
  a.character = a.ran.arena->HomeActorManager()->GetActors()[0];
  a.defender = a.ran.arena->AwayActorManager()->GetActors()[0];
  // EXPECT and not ASSERT, because a function that returns a value cannot use the ASSERT macros.
  EXPECT_TRUE(a.character->onSummonMonster(5001, 1, 2, 0, 0.7f, 1.0f));
  a.monster = (*a.character->_summonList)[0];
  return a;
}

// A quiet NaN with a recognisable payload. It is unequal to itself under ==, so it works as a
// marker only because values are compared by their bits.
constexpr uint32_t kUnwritten = 0x7fc0dead;  // a battle-power entry nothing wrote

// Clears stat values, values at creation and modifiers, so that a case sees nothing but its own
// input. Level, HP, SP and the crowd-control immunity bits are not part of this and are set by the
// tests that need them.
void ResetStore(AiStats& st) {
  std::fill(st.Stats->begin(), st.Stats->end(), 0.0f);
  st.StatsImmutable.fill(0.0f);
  for (auto& r : st.m_baseRef) r.initialize();
  // The cast gives null for a monster's store, which has no battle-power part to reset.
  if (auto* c = dynamic_cast<AiStats_Character*>(&st)) {
    for (auto& r : c->m_battlePowerRef) r.initialize();
    c->m_battlePowerStats.fill(std::bit_cast<float>(kUnwritten));
  }
}

// Reads the tokens at, at + 1, at + 2 and at + 3. Indexing is unchecked, so the caller must know
// that the line is long enough.
StStat_Reference Ref4(const std::vector<std::string>& f, size_t at) {
  return {F(f[at]), F(f[at + 1]), F(f[at + 2]), F(f[at + 3])};
}

using OpFn = std::function<void(AiStats&, bool)>;

// Lets a vector name the formula to run. The flag comes from the vector line; entries whose
// formula takes no flag ignore it. A new op needs an entry here and in RefStat, since both lookups
// throw on an unknown name.
const std::map<std::string, OpFn>& StatOps() {
  using S = AiStats;
  static const std::map<std::string, OpFn> ops = {
      {"MHP", [](S& s, bool f) { s.calcStat_MHP(0, f); }},
      {"MSP", [](S& s, bool f) { s.calcStat_MSP(0, f); }},
      {"HP_REGEN", [](S& s, bool f) { s.calcStat_HP_REGEN(f); }},
      {"SP_REGEN", [](S& s, bool f) { s.calcStat_SP_REGEN(f); }},
      {"MSPD", [](S& s, bool f) { s.calcStat_MSPD(f); }},
      {"RSPD", [](S& s, bool) { s.calcStat_RSPD(); }},
      {"WSPD", [](S& s, bool) { s.calcStat_WSPD(); }},
      {"ATK", [](S& s, bool f) { s.calcStat_ATK(f); }},
      {"HIT", [](S& s, bool f) { s.calcStat_HIT(f); }},
      {"IDEF_RATE", [](S& s, bool f) { s.calcStat_IDEF_RATE(f); }},
      {"FIRE_ATK_RATE", [](S& s, bool f) { s.calcStat_FIRE_ATK_RATE(f); }},
      {"ICE_ATK_RATE", [](S& s, bool f) { s.calcStat_ICE_ATK_RATE(f); }},
      {"LIGHT_ATK_RATE", [](S& s, bool f) { s.calcStat_LIGHT_ATK_RATE(f); }},
      {"PSY_ATK_RATE", [](S& s, bool f) { s.calcStat_PSY_ATK_RATE(f); }},
      {"CRI", [](S& s, bool f) { s.calcStat_CRI(f); }},
      {"CRI_ATK_RATE", [](S& s, bool f) { s.calcStat_CRI_ATK_RATE(f); }},
      {"ASPD", [](S& s, bool f) { s.calcStat_ASPD(f); }},
      {"COOL_TIME_RATE", [](S& s, bool f) { s.calcStat_COOL_TIME_RATE(f); }},
      {"BOSS_ATK_RATE", [](S& s, bool f) { s.calcStat_BOSS_ATK_RATE(f); }},
      {"PVP_ATK_RATE", [](S& s, bool f) { s.calcStat_PVP_ATK_RATE(f); }},
      {"CC_HIT_PROB", [](S& s, bool f) { s.calcStat_CC_HIT_PROB(f); }},
      {"IMMORTAL", [](S& s, bool) { s.calcStat_IMMORTAL(); }},
      {"DEF", [](S& s, bool f) { s.calcStat_DEF(f); }},
      {"EVA", [](S& s, bool f) { s.calcStat_EVA(f); }},
      {"BLK", [](S& s, bool f) { s.calcStat_BLK(f); }},
      {"CRI_RES", [](S& s, bool f) { s.calcStat_CRI_RES(f); }},
      {"BOSS_DEF_RATE", [](S& s, bool f) { s.calcStat_BOSS_DEF_RATE(f); }},
      {"PVP_DEF_RATE", [](S& s, bool f) { s.calcStat_PVP_DEF_RATE(f); }},
      {"CC_RES_PROB", [](S& s, bool f) { s.calcStat_CC_RES_PROB(f); }},
      {"IDEF_DEF_RATE", [](S& s, bool f) { s.calcStat_IDEF_DEF_RATE(f); }},
      {"PVP_SKILL_DEF_PROB", [](S& s, bool) { s.calcStat_PVP_SKILL_DEF_PROB(); }},
      {"PVP_SKILL_DEF", [](S& s, bool) { s.calcStat_PVP_SKILL_DEF(); }},
      {"REFLECT_DMG_PROB", [](S& s, bool) { s.calcStat_REFLECT_DMG_PROB(); }},
      {"REFLECT_DMG_RATE", [](S& s, bool) { s.calcStat_REFLECT_DMG_RATE(); }},
      {"THORNS_DMG_PROB", [](S& s, bool) { s.calcStat_THORNS_DMG_PROB(); }},
      {"THORNS_DMG_RATE", [](S& s, bool) { s.calcStat_THORNS_DMG_RATE(); }},
  };
  return ops;
}

// The stat whose modifiers and value at creation an op reads.
int32_t RefStat(const std::string& op) {
  // These numbers index the modifier and stat arrays directly. IDEF_RATE and IDEF_DEF_RATE both
  // map to 27, so a vector for either one fills the same modifiers.
  static const std::map<std::string, int32_t> m = {
      {"MHP", 0},   {"MSP", 1},          {"HP_REGEN", 2},      {"SP_REGEN", 3},       {"MSPD", 4},
      {"RSPD", 5},  {"WSPD", 6},         {"ATK", 7},           {"HIT", 8},            {"IDEF_RATE", 27},
      {"FIRE_ATK_RATE", 11},             {"ICE_ATK_RATE", 12}, {"LIGHT_ATK_RATE", 13}, {"PSY_ATK_RATE", 14},
      {"CRI", 15},  {"CRI_ATK_RATE", 17}, {"ASPD", 18},        {"COOL_TIME_RATE", 19}, {"BOSS_ATK_RATE", 20},
      {"PVP_ATK_RATE", 21},              {"CC_HIT_PROB", 22},  {"IMMORTAL", 61},       {"DEF", 23},
      {"EVA", 25},  {"BLK", 28},         {"CRI_RES", 34},      {"BOSS_DEF_RATE", 36},  {"PVP_DEF_RATE", 37},
      {"CC_RES_PROB", 38},               {"IDEF_DEF_RATE", 27}, {"PVP_SKILL_DEF_PROB", 41},
      {"PVP_SKILL_DEF", 42},             {"REFLECT_DMG_PROB", 39}, {"REFLECT_DMG_RATE", 40},
      {"THORNS_DMG_PROB", 43},           {"THORNS_DMG_RATE", 44}};
  return m.at(op);
}

// Every stat entry and battle-power value against the expected ones: the
// listed entries take their values, every other keeps what it held before.
void CompareStore(Mismatches& mm, const Vec& v, AiStats& st, const std::vector<float>& before) {
  // Entry i is looked up as "s" plus its number: "s7=x42c80000" expects stat 7 to be 100. Checking
  // the unlisted entries too catches a formula that writes to a stat it should leave alone.
  for (int i = 0; i < eNetStatType::COUNT; ++i) {
    const std::string key = "s" + std::to_string(i);
    auto it = v.out.find(key);
    const float expected = it == v.out.end() ? before[i] : F(it->second);
    mm.Float(v, std::string(StatTypeName(i)) + " (stat " + std::to_string(i) + ")", expected, (*st.Stats)[i]);
  }
  if (auto* c = dynamic_cast<AiStats_Character*>(&st)) {
    // An entry missing from the vector must still hold the marker ResetStore put there, so a
    // battle-power value written without being expected is reported.
    for (int i = 0; i < 64; ++i) {
      auto it = v.out.find("bp" + std::to_string(i));
      const float expected = it == v.out.end() ? std::bit_cast<float>(kUnwritten) : F(it->second);
      mm.Float(v, "battle-power value of stat " + std::to_string(i), expected, c->m_battlePowerStats[i]);
    }
  }
}

// A free-standing ability value record with its own ability record.
struct Ability {
  // Set changes this record in place, and the value record was linked to it in the constructor, so
  // the link holds however often Set is called.
  std::shared_ptr<VORN::tbl::cSkillAbilityTable_Record> ability = std::make_shared<VORN::tbl::cSkillAbilityTable_Record>();
  AbilityValueRecord value;
  Ability() { value.AbilityRecord = ability; }
  void Set(int32_t buffType, int32_t abilityType, int32_t calcType) {
    ability->ABILITY_BUFF_TYPE = static_cast<VORN::eNetBuffType>(buffType);
    ability->ABILITY_TYPE = static_cast<VORN::eNetAbilityType>(abilityType);
    ability->ABILITY_CALCULATION_TYPE = static_cast<VORN::eNetAbilityCalculationType>(calcType);
  }
};

// Clears the current values and leaves modifiers and values at creation alone, which is enough for
// the combat tests that write their input straight into Stats.
void ZeroStats(AiActor* a) { std::fill(a->Stats().Stats->begin(), a->Stats().Stats->end(), 0.0f); }

// Takes "index=value" tokens and writes just the listed stats. The others keep what they hold, so
// call ZeroStats first.
void SetStats(AiActor* a, const std::string& part) {
  for (const auto& kv : Split(part)) {
    const auto e = kv.find('=');
    (*a->Stats().Stats)[std::stoi(kv.substr(0, e))] = F(kv.substr(e + 1));
  }
}

// A record of an actor replaced by a copy the test may change, put back at
// the end of the scope.
template <class R>
class RecordOverride {
 public:
  // The slot is a reference to the actor's own pointer, so redirecting it makes the actor read the
  // copy. The copy is built from the slot in the initializer list, before the body points the slot
  // at it.
  explicit RecordOverride(const R*& slot) : slot_(slot), original_(slot), copy(*slot) { slot_ = &copy; }
  // Writes to the actor, which must still exist. The tests declare Actors before any override, so
  // that the override is destroyed first.
  ~RecordOverride() { slot_ = original_; }
  // Copying is ruled out because the actor's pointer refers to the copy inside this very object,
  // and two destructors would both write the slot.
  RecordOverride(const RecordOverride&) = delete;
  RecordOverride& operator=(const RecordOverride&) = delete;
  // Lets a test reset the copy between vectors, so one line's changes do not reach the next.
  const R& original() const { return *original_; }

 private:
  const R*& slot_;
  const R* original_;

 public:
  R copy;  // after the two pointers: it is built from the original
};

class FormulaVectors : public ArenaTest {};

}  // namespace

TEST(FormulaVectorsFile, SinglePrecisionWasForcedWhenTheyWereMade) {
  // The generator refuses to run unless (a*b)+c with a = b = 1 + 2^-12 and
  // c = -(1 + 2^-11) gives 0; our own arithmetic must agree.
  volatile float a = std::bit_cast<float>(0x3f800800u), c = std::bit_cast<float>(0xbf801000u);
  // The exact square is 1 + 2^-11 + 2^-24. The last term is half a step of a float in that range
  // and rounds away to even, so the sum is 0. Wider intermediates or a fused multiply-add would
  // leave 2^-24. The operands are volatile so that the sum is worked out at run time.
  EXPECT_EQ((a * a) + c, 0.0f);
  const std::string text = vorn::test::ReadFixture(std::string(kDir) + "stats_vectors.txt");
  // Looks for the generator's own record of the same check, so vectors made with another precision
  // are refused.
  EXPECT_NE(text.find("# single-precision check: (a*b)+c forced 0,"), std::string::npos);
}

TEST_F(FormulaVectors, StatFormulas) {
  std::string defaults;
  auto sections = Sections("stats_vectors.txt", &defaults);
  float w = 0.0f;
  const auto base = ParseConstants(defaults, &w);
  // This value is read through SystemFloat and not through the constant table, so the test cannot
  // install it. It can merely confirm that both sides used the same one.
  ASSERT_EQ(SystemFloat("RUSH_SPEED_ABILITY", 0.0f), w) << "the vectors were made with another RUSH_SPEED_ABILITY";
  // Indexing the map with a missing name creates an empty section. Without this check, a renamed
  // or truncated section would run no vectors and pass.
  ASSERT_GT(sections["[ops]"].size(), 500u);
  // Declared before the actors, so the table's own constants come back after the actors are gone.
  ConstantsScope constants;
  Actors actors = MakeActors();
  AiActor* character = actors.character;
  AiMonster* monster = actors.monster;
  RecordOverride<StanceBasicRecord> stanceSlot(character->StanceBasicRecord_);
  StanceBasicRecord& stance = stanceSlot.copy;
  RecordOverride<MonsterBasicRecord> recordSlot(monster->MonsterBasicRecord_);
  MonsterBasicRecord& record = recordSlot.copy;
  Mismatches mm;
  // Tokens by position: op, "C" for the character, flag, level, four battle-power modifiers from
  // 4, four base modifiers from 8, value at creation at 12, two table values at 13 and 14, current
  // MSPD, HP and SP at 15 to 17. Everything from 18 on overrides a constant.
  for (const auto& line : sections["[ops]"]) {
    const Vec v = ParseVec(line);
    const auto& f = v.in;
    const std::string& op = f[0];
    const bool isChar = f[1] == "C";
    // The cast gives both branches the same type, as the character and monster pointers differ.
    AiActor* actor = isChar ? static_cast<AiActor*>(character) : monster;
    AiStats& st = actor->Stats();
    ResetStore(st);
    const int32_t s = RefStat(op);
    // A monster has no battle-power modifiers, so tokens 4 to 7 go unread on its lines.
    if (auto* c = dynamic_cast<AiStats_Character*>(&st)) c->m_battlePowerRef[s] = Ref4(f, 4);
    st.m_baseRef[s] = Ref4(f, 8);
    st.StatsImmutable[s] = F(f[12]);
    // What these two mean depends on the op: they stand for whichever table fields the formula
    // under test reads, as assigned below.
    const float t = F(f[13]), t2 = F(f[14]);
    (*st.Stats)[eNetStatType::MSPD] = F(f[15]);
    actor->Lv = static_cast<int32_t>(L(f[3]));
    actor->Hp = static_cast<int32_t>(L(f[16]));
    actor->Sp = F(f[17]);
    // Undoes the previous line's table values. Without this, an ATK set for one vector would still
    // be there for the next.
    stance = stanceSlot.original();
    record = recordSlot.original();
    // The stance belongs to the character and the record to the monster. Setting both saves a
    // branch, as the actor under test reads its own one.
    if (op == "MSPD") stance.MSPD = record.WALK_SPEED = t;
    if (op == "ASPD") stance.ASPD = record.ASPD = t;
    if (op == "MSPD") record.RUN_SPEED = t2;
    if (op == "RSPD") record.RUN_SPEED = t;
    // Converted by the runtime's rule, because a plain C++ cast is undefined when the float does
    // not fit into 32 bits. It is computed for every op, also for those that do not use it.
    const auto ti = runtime::FloatToInt32(t);
    if (op == "ATK") record.ATK = ti;
    if (op == "HIT") record.HIT = ti;
    if (op == "DEF") record.DEF = ti;
    if (op == "EVA") record.EVA = ti;
    if (op == "CRI") record.CRI = ti;
    if (op == "CRI_RES") record.CRI_RES = ti;
    // A fresh copy of the defaults for each line, so an override lasts for one vector.
    auto cs = base;
    for (size_t i = 18; i < f.size(); ++i) {
      const auto e = f[i].find('=');
      cs[f[i].substr(0, e)] = F(f[i].substr(e + 1));
    }
    constants.Install(cs);
    // Has to be taken after the inputs are in place and before the op runs, since CompareStore
    // expects unlisted stats to equal this snapshot.
    const std::vector<float> before(st.Stats->begin(), st.Stats->end());
    StatOps().at(op)(st, f[2] == "1");
    CompareStore(mm, v, st, before);
    // HP and SP are compared just for the vectors that list them. A line with "hp" must have "sp"
    // as well, because at() throws on a missing name.
    if (v.out.count("hp")) {
      mm.Int(v, "HP", L(v.out.at("hp")), actor->Hp);
      mm.Float(v, "SP", F(v.out.at("sp")), actor->Sp);
    }
  }
}

TEST_F(FormulaVectors, FullRecalculationInItsOrder) {
  std::string defaults;
  auto sections = Sections("stats_vectors.txt", &defaults);
  const auto base = ParseConstants(defaults);
  ASSERT_GT(sections["[all]"].size(), 20u);
  ConstantsScope constants;
  Actors actors = MakeActors();
  AiActor* character = actors.character;
  AiMonster* monster = actors.monster;
  // The refresh before the recalculation must add nothing: no passive skill.
  std::unique_ptr<AiSkill> passive = std::move(character->_passiveSkill);
  RecordOverride<StanceBasicRecord> stanceSlot(character->StanceBasicRecord_);
  StanceBasicRecord& stance = stanceSlot.copy;
  RecordOverride<MonsterBasicRecord> recordSlot(monster->MonsterBasicRecord_);
  MonsterBasicRecord& record = recordSlot.copy;
  Mismatches mm;
  for (const auto& line : sections["[all]"]) {
    const Vec v = ParseVec(line);
    // Five parts divided by "|": actor kind with level, HP, SP and two speeds; the monster record;
    // stat values at the start; modifiers; constants. Fields keeps a part that is empty, so a line
    // without modifiers still has five.
    const auto parts = Fields(v.input, '|');
    ASSERT_EQ(parts.size(), 5u) << line;
    const auto head = Split(parts[0]);
    const bool isChar = head[0] == "C";
    AiActor* actor = isChar ? static_cast<AiActor*>(character) : monster;
    AiStats& st = actor->Stats();
    ResetStore(st);
    actor->Lv = static_cast<int32_t>(L(head[1]));
    actor->Hp = static_cast<int32_t>(L(head[2]));
    actor->Sp = F(head[3]);
    // No reset to the original is needed here, unlike in the single-formula test: each line writes
    // the same stance and record fields, so nothing carries over.
    stance.MSPD = F(head[4]);
    stance.ASPD = F(head[5]);
    const auto rec = Split(parts[1]);
    // The order must match the first twelve numbers of the record part. The three floats follow at
    // 12 to 14.
    int32_t* ints[] = {&record.MHP, &record.HP_REGEN, &record.HIT, &record.ATK, &record.DEF, &record.EVA,
                       &record.CRI, &record.CRI_RES, &record.FIRE_DEF_RES, &record.ICE_DEF_RES,
                       &record.LIGHT_DEF_RES, &record.PSY_DEF_RES};
    for (size_t i = 0; i < 12; ++i) *ints[i] = static_cast<int32_t>(L(rec[i]));
    record.WALK_SPEED = F(rec[12]);
    record.RUN_SPEED = F(rec[13]);
    record.ASPD = F(rec[14]);
    for (const auto& kv : Split(parts[2])) {
      const auto e = kv.find('=');
      const int s = std::stoi(kv.substr(0, e));
      // The value at creation and the current value start out the same, as each listed stat is
      // written to both arrays.
      st.StatsImmutable[s] = (*st.Stats)[s] = F(kv.substr(e + 1));
    }
    for (const auto& m : Split(parts[3])) {
      const auto e = m.find('=');
      // A token is kind, stat and component: "P.7.1=x3f000000" adds 0.5 to in_rate of the
      // battle-power modifiers of stat 7. Any other kind than "P" goes to the base modifiers.
      // Repeated tokens add up. The cast for "P" is unchecked, so such tokens belong on character
      // lines.
      const auto k = Split(m.substr(0, e), '.');
      StStat_Reference& r = k[0] == "P" ? static_cast<AiStats_Character&>(st).m_battlePowerRef[std::stoi(k[1])]
                                        : st.m_baseRef[std::stoi(k[1])];
      float* comp[] = {&r.inc, &r.in_rate, &r.de, &r.de_rate};
      *comp[std::stoi(k[2])] += F(m.substr(e + 1));
    }
    auto cs = base;
    for (const auto& kv : Split(parts[4])) {
      const auto e = kv.find('=');
      cs[kv.substr(0, e)] = F(kv.substr(e + 1));
    }
    constants.Install(cs);
    const std::vector<float> before(st.Stats->begin(), st.Stats->end());
    // All formulas run in one call, so a stat that depends on another comes out right only if the
    // other was computed first.
    st.CalcStats_All();
    CompareStore(mm, v, st, before);
    mm.Int(v, "HP", L(v.out.at("hp")), actor->Hp);
    mm.Float(v, "SP", F(v.out.at("sp")), actor->Sp);
  }
  character->_passiveSkill = std::move(passive);
}

TEST_F(FormulaVectors, HitChance) {
  auto sections = Sections("combat_vectors.txt");
  ASSERT_GT(sections["[hitprob]"].size(), 100u);
  Actors actors = MakeActors();
  // The roles are crossed on purpose of the call: the away actor attacks and the home character
  // defends. Both calcHitProb and the judgement test below are called on the defender.
  AiActor* attacker = actors.defender;
  AiActor* defender = actors.character;
  Ability ab;
  Mismatches mm;
  for (const auto& line : sections["[hitprob]"]) {
    const Vec v = ParseVec(line);
    const auto& f = v.in;
    // One ability serves all vectors, which works because each line sets all the fields used here
    // again.
    ab.Set(static_cast<int32_t>(L(f[0])), 0, 0);
    ab.value.ABILITY_HIT_TYPE = static_cast<VORN::eNetAbilityHitType>(L(f[1]));
    ab.value.ABILITY_HIT_VALUE = static_cast<int32_t>(L(f[2]));
    ZeroStats(attacker);
    ZeroStats(defender);
    (*defender->Stats().Stats)[eNetStatType::EVA_PROB] = F(f[3]);
    (*attacker->Stats().Stats)[eNetStatType::HIT_PROB] = F(f[4]);
    (*defender->Stats().Stats)[eNetStatType::CC_RES_PROB] = F(f[5]);
    (*attacker->Stats().Stats)[eNetStatType::CC_HIT_PROB] = F(f[6]);
    defender->Lv = static_cast<int32_t>(L(f[7]));
    attacker->Lv = static_cast<int32_t>(L(f[8]));
    mm.Int(v, "calcHitProb", L(v.out.at("p")), defender->calcHitProb(attacker, defender, &ab.value));
  }
}

TEST_F(FormulaVectors, HitJudgementsOfOneSkillAndTheirDraws) {
  std::string defaults;
  auto sections = Sections("combat_vectors.txt", &defaults);
  const auto base = ParseConstants(defaults);
  ASSERT_GT(sections["[judge]"].size(), 100u);
  ConstantsScope constants;
  Actors actors = MakeActors();
  AiActor* attacker = actors.defender;
  AiActor* defender = actors.character;
  // The generator made in the loop lives for one vector, so the actor's own pointer is saved here
  // and put back after the loop.
  runtime::Random* was = defender->_random;
  Mismatches mm;
  for (const auto& line : sections["[judge]"]) {
    const Vec v = ParseVec(line);
    const auto& f = v.in;
    runtime::Random rng(static_cast<int32_t>(L(f[0])));
    defender->_random = &rng;
    const auto skillHitType = static_cast<int32_t>(L(f[1]));
    defender->Lv = static_cast<int32_t>(L(f[2]));
    attacker->Lv = static_cast<int32_t>(L(f[3]));
    auto cs = base;
    cs["PVP_MEZ_RATE"] = F(f[4]);
    constants.Install(cs);
    const auto n = static_cast<size_t>(L(f[5]));
    // These carry over from ability to ability within one line and start again for the next line.
    // The final first and running chances are compared below.
    int32_t first = 0, running = 1000000, sequence = 0;
    std::string hits;
    for (size_t k = 0; k < n; ++k) {
      // Each ability takes seven tokens after the six of the head, so the second one (k = 1)
      // starts at token 13.
      const size_t o = 6 + 7 * k;
      Ability ab;
      const auto bt = static_cast<int32_t>(L(f[o]));
      ab.Set(bt, 0, 0);
      ab.value.ABILITY_HIT_TYPE = static_cast<VORN::eNetAbilityHitType>(L(f[o + 1]));
      ab.value.ABILITY_HIT_VALUE = static_cast<int32_t>(L(f[o + 2]));
      ZeroStats(attacker);
      ZeroStats(defender);
      (*defender->Stats().Stats)[eNetStatType::EVA_PROB] = F(f[o + 3]);
      (*attacker->Stats().Stats)[eNetStatType::HIT_PROB] = F(f[o + 4]);
      (*defender->Stats().Stats)[eNetStatType::CC_RES_PROB] = F(f[o + 5]);
      (*attacker->Stats().Stats)[eNetStatType::CC_HIT_PROB] = F(f[o + 6]);
      // Raised before the call, so the first ability of a skill is judged with sequence 1.
      ++sequence;
      hits += defender->CalcHitJudgement(attacker, defender, &ab.value, skillHitType, bt, first, running, sequence) ? '1'
                                                                                                                  : '0';
    }
    // One character for each ability, in order: "101" means that the second of three missed.
    // Comparing the whole string shows where the judgements part.
    if (hits != v.out.at("hits")) mm.Add(v, "hits: expected " + v.out.at("hits") + ", got " + hits);
    mm.Int(v, "first chance", L(v.out.at("first")), first);
    mm.Int(v, "running chance", L(v.out.at("running")), running);
    // The draws are not counted. One draw too many or too few would shift the seeded sequence, and
    // the next number would then almost certainly differ from the expected one.
    mm.Int(v, "next draw (draws taken)", L(v.out.at("next")), rng.Next(0, 1000000));
  }
  defender->_random = was;
}

TEST_F(FormulaVectors, AbilityValues) {
  auto sections = Sections("combat_vectors.txt");
  ASSERT_GT(sections["[value]"].size(), 100u);
  Actors actors = MakeActors();
  AiActor* caster = actors.defender;
  AiActor* target = actors.character;
  Mismatches mm;
  for (const auto& line : sections["[value]"]) {
    const Vec v = ParseVec(line);
    const auto& f = v.in;
    Ability ab;
    ab.Set(0, 0, static_cast<int32_t>(L(f[0])));
    ab.value.ABILITY_TYPE_VALUE_01 = L(f[1]);
    ab.value.ABILITY_TYPE_VALUE_02 = L(f[2]);
    ab.value.ABILITY_TYPE_VALUE_03 = L(f[3]);
    ab.value.ABILITY_TYPE_VALUE_04 = L(f[4]);
    ZeroStats(caster);
    ZeroStats(target);
    (*target->Stats().Stats)[eNetStatType::DEF] = F(f[7]);
    // Values 2 and 4 may also be stat numbers, in which case the caster's stat of that number is
    // given a value. The check below keeps other numbers from indexing outside the array. If both
    // name the same stat, the later write holds.
    const auto a2 = static_cast<int32_t>(L(f[2])), a4 = static_cast<int32_t>(L(f[4]));
    if (AiStats::isValidStatType(a2)) (*caster->Stats().Stats)[a2] = F(f[8]);
    if (AiStats::isValidStatType(a4)) (*caster->Stats().Stats)[a4] = F(f[9]);
    caster->Position = Vec3(F(f[10]), F(f[11]), F(f[12]));
    target->Position = Vec3(F(f[13]), F(f[14]), F(f[15]));
    // The vectors also cover a missing caster or target, passed as null. The method is still
    // called on the target actor, whose position and DEF are set either way.
    mm.Float(v, "calcAbilityValue", F(v.out.at("v")),
             target->calcAbilityValue(f[5] == "1" ? caster : nullptr, f[6] == "1" ? target : nullptr, &ab.value));
  }
}

TEST_F(FormulaVectors, DamageWithItsBonusesLinksAndDraws) {
  std::string defaults;
  auto sections = Sections("combat_vectors.txt", &defaults);
  const auto base = ParseConstants(defaults);
  ASSERT_GT(sections["[damage]"].size(), 100u);
  ConstantsScope constants;
  Actors actors = MakeActors();
  AiActor* byKind[] = {actors.defender, actors.character, actors.monster};  // A, H, M
  // Any letter other than "A" or "H" selects the monster.
  auto Kind = [&](const std::string& k) { return byKind[k == "A" ? 0 : k == "H" ? 1 : 2]; };
  RecordOverride<CharacterBasicRecord> basicSlot(actors.defender->CharacterBasicRecord_);
  CharacterBasicRecord& basic = basicSlot.copy;
  RecordOverride<MonsterBasicRecord> recordSlot(actors.monster->MonsterBasicRecord_);
  MonsterBasicRecord& record = recordSlot.copy;
  AiLinkBuffGroupManager* links = actors.character->BuffManager->_linkBuffGroupManager;
  Mismatches mm;
  for (const auto& line : sections["[damage]"]) {
    const Vec v = ParseVec(line);
    // Six parts: head, attacker stats, defender stats, hit-count buffs, link buffs and the
    // monster's job damage rates.
    const auto parts = Fields(v.input, '|');
    ASSERT_EQ(parts.size(), 6u) << line;
    const auto f = Split(parts[0]);
    AiActor* attacker = Kind(f[1]);
    AiActor* defender = Kind(f[2]);
    runtime::Random rng(static_cast<int32_t>(L(f[0])));
    runtime::Random* was = defender->_random;
    defender->_random = &rng;
    basic.JOB_TYPE = static_cast<decltype(basic.JOB_TYPE)>(L(f[3]));
    const bool normal = f[4] == "1";
    // Goes in with the vector's value and is compared again after the call, so it is both input
    // and output.
    int32_t result = static_cast<int32_t>(L(f[5]));
    Ability ab;
    ab.Set(0, static_cast<int32_t>(L(f[6])), 0);
    const float value = F(f[7]);
    ab.value.FORM_TYPE = static_cast<VORN::eNetAtkFormType>(L(f[8]));
    ab.value.PVP_FDMG_FACTER_RATE = F(f[9]);
    auto cs = base;
    cs["PVP_DMG_DEFAULT"] = F(f[10]);
    constants.Install(cs);
    // Both actors are cleared before either is filled. If one actor had both roles, clearing the
    // second after filling the first would wipe its stats.
    ZeroStats(attacker);
    ZeroStats(defender);
    SetStats(attacker, parts[1]);
    SetStats(defender, parts[2]);
    // Hit-count buffs straight into the two sets, each with its own records.
    std::vector<std::unique_ptr<AiBuff>> buffs;
    // The actors' sets are given raw pointers to these objects. Holding each one through a
    // unique_ptr keeps its address fixed while the vectors grow.
    std::vector<std::unique_ptr<Ability>> records;
    for (const auto& t : Split(parts[3])) {
      // Fields by position: "a" for the attacker's buff set (otherwise the defender's debuff set),
      // buff id, ability type, calculation type, values 1, 3 and 4, hit counter, and whether the
      // attacker is the caster.
      const auto x = Split(t, '.');
      auto rec = std::make_unique<Ability>();
      const bool attackerSet = x[0] == "a";
      rec->Set(attackerSet ? BuffType::BUFF : BuffType::DEBUFF, static_cast<int32_t>(L(x[2])), static_cast<int32_t>(L(x[3])));
      rec->ability->ABILITY_SUB_TYPE = static_cast<VORN::eNetAbilitySubType>(SubType::DURATION);
      rec->value.ABILITY_TYPE_VALUE_01 = L(x[4]);
      rec->value.ABILITY_TYPE_VALUE_03 = L(x[5]);
      rec->value.ABILITY_TYPE_VALUE_04 = L(x[6]);
      auto b = std::make_unique<AiBuff>();
      b->_abilityValueRecord = &rec->value;
      b->m_buffId = static_cast<int32_t>(L(x[1]));
      b->m_calcCnt = static_cast<int32_t>(L(x[7]));
      // One more than the attacker's own index stands for a caster who is not the attacker.
      b->m_casterCharUid = x[8] == "1" ? attacker->Idx : attacker->Idx + 1;
      (attackerSet ? attacker->BuffManager->m_setHitCntByBuff : defender->BuffManager->m_setHitCntByDebuff).Add(b.get());
      buffs.push_back(std::move(b));
      records.push_back(std::move(rec));
    }
    // Local to one vector. The defender's manager points at them during the call, so the pointers
    // are set to null before this iteration ends.
    AiBuff linkDe, linkRate;
    int32_t group = 0;
    for (const auto& t : Split(parts[4])) {
      if (t.rfind("de=", 0) == 0) {
        linkDe.m_calcValue = F(t.substr(3));
        defender->BuffManager->m_pLinkDmgDeRateBuff = &linkDe;
      } else {
        // Five characters of prefix are skipped, then come the rate and the number of members. The
        // rate has to be in the "x" form, since a dot would split it.
        const auto x = Split(t.substr(5), '.');
        linkRate.m_calcValue = F(x[0]);
        group = links->createLinkBuffGroup(defender);
        // The other actors join in the order A, H, M. The group's count is read again before each
        // one, so adding stops as soon as the wanted size is reached.
        const auto members = L(x[1]);
        for (AiActor* other : byKind)
          if (other != defender && static_cast<int64_t>(links->getLinkBuffGroupInfo(group)->actorList.Count()) < members)
            links->addActor(group, other);
        linkRate.m_linkBuffGroupId = group;
        defender->BuffManager->m_pLinkDmgRateBuff = &linkRate;
      }
    }
    std::vector<float> rates;
    for (const auto& r : Split(parts[5])) rates.push_back(F(r));
    record.JOB_DAMAGE_RATE = Arvelin::RecordArray<float>(rates);

    // Unlikely start values, so that an output the call fails to write shows up as -7 and not as a
    // believable 0.
    int32_t damage = -7, counter = -7;
    EXPECT_TRUE(defender->calcDamage(damage, counter, result, attacker, defender, &ab.value, value, normal));
    mm.Int(v, "damage", L(v.out.at("damage")), damage);
    mm.Int(v, "counter damage", L(v.out.at("counter")), counter);
    mm.Int(v, "attack result", L(v.out.at("result")), result);
    mm.Int(v, "next draw (draws taken)", L(v.out.at("next")), rng.Next(0, 1000000));
    std::string list;
    for (const auto& e : attacker->_addDmgList)
      list += (list.empty() ? "" : ",") + std::to_string(e.key) + ":" + Hex(e.value);
    // The expected entries go through F and Hex, so that "5:0" and "5:x00000000" compare equal.
    // The order of the entries counts, as the two lists are compared as text.
    std::string expectedList;
    for (const auto& e : Split(v.out.at("list"), ',')) {
      const auto c = e.find(':');
      expectedList += (expectedList.empty() ? "" : ",") + e.substr(0, c + 1) + Hex(F(e.substr(c + 1)));
    }
    if (list != expectedList) mm.Add(v, "bonus list: expected " + expectedList + ", got " + list);
    // The counter is looked up by buff id, so the ids on one line have to be distinct.
    for (const auto& b : buffs)
      mm.Int(v, "hit counter of buff " + std::to_string(b->m_buffId), L(v.out.at("cnt" + std::to_string(b->m_buffId))),
             b->m_calcCnt);

    // The sets and pointers still refer to buffs that are destroyed at the end of this iteration.
    // All three actors are cleared, whichever two took part.
    for (AiActor* a : byKind) {
      a->BuffManager->m_setHitCntByBuff.Clear();
      a->BuffManager->m_setHitCntByDebuff.Clear();
      a->BuffManager->m_pLinkDmgDeRateBuff = nullptr;
      a->BuffManager->m_pLinkDmgRateBuff = nullptr;
    }
    // The group stays 0 on a line without a link rate, and then there is no link to delete.
    if (group != 0) links->deleteLink(group);
    defender->_random = was;
  }
}

namespace {

// The HP and SP side of an actor as the vectors print it.
void CompareActor(Mismatches& mm, const Vec& v, AiActor* a) {
  mm.Int(v, "HP", L(v.out.at("hp")), a->Hp);
  mm.Float(v, "SP", F(v.out.at("sp")), a->Sp);
  mm.Int(v, "HP regeneration time", L(v.out.at("tickHp")), a->_tickRegenHp);
  mm.Int(v, "SP regeneration time", L(v.out.at("tickSp")), a->_tickRegenSp);
  mm.Int(v, "actor state", L(v.out.at("state")), static_cast<int64_t>(a->ActorStateType));
  mm.Int(v, "reserved state", L(v.out.at("reserve")), static_cast<int64_t>(a->eNetActorStateReserveType));
}

// Wipes the stats, states and regeneration times left by the previous vector. HP and SP are left
// to the caller.
void PrepareActor(AiActor* a) {
  ZeroStats(a);
  a->ActorStateType = eNetActorStateType::NONE;
  a->eNetActorStateReserveType = eNetActorStateType::NONE;
  a->_tickRegenHp = a->_tickRegenSp = 0;
}

// An unrecoverable crowd control, held in the mez set for one case.
struct UnrecoverableMez {
  Ability record;
  AiBuff buff;
  UnrecoverableMez() {
    record.Set(BuffType::MEZ, AbilityType::STUN, 0);
    record.value.ABILITY_TYPE_VALUE_04 = eNetAbilityMezType_Effect::UNRECOVERABLE;
    // Points into this same object, so it must stay where it was built and not be copied. The test
    // creates one and uses it for all its vectors.
    buff._abilityValueRecord = &record.value;
    buff.m_buffId = 1;
  }
};

}  // namespace

TEST_F(FormulaVectors, AbilityEffectsOnHpAndSp) {
  std::string defaults;
  auto sections = Sections("hpsp_vectors.txt", &defaults);
  auto base = ParseConstants(defaults);
  // These two come from SystemFloat, so they are checked against the vectors' defaults and then
  // taken out of the map, which Install matches name by name with the constant table.
  ASSERT_EQ(SystemFloat("CHARACTER_INSTANT_RESURRECT_HP", 0.0f), base.at("CHARACTER_INSTANT_RESURRECT_HP"));
  ASSERT_EQ(SystemFloat("CHARACTER_INSTANT_RESURRECT_SP", 0.0f), base.at("CHARACTER_INSTANT_RESURRECT_SP"));
  base.erase("CHARACTER_INSTANT_RESURRECT_HP");
  base.erase("CHARACTER_INSTANT_RESURRECT_SP");
  base.erase("MEZ_GRAB_SPEED");
  ASSERT_GT(sections["[apply]"].size(), 100u);
  ConstantsScope constants;
  constants.Install(base);
  Actors actors = MakeActors();
  AiActor* caster = actors.character;
  UnrecoverableMez mez;
  Mismatches mm;
  for (const auto& line : sections["[apply]"]) {
    const Vec v = ParseVec(line);
    const auto parts = Fields(v.input, '|');
    ASSERT_EQ(parts.size(), 3u) << line;
    const auto f = Split(parts[0]);
    AiActor* t = f[1] == "A" ? actors.defender : static_cast<AiActor*>(actors.monster);
    PrepareActor(t);
    runtime::Random rng(static_cast<int32_t>(L(f[0])));
    runtime::Random* was = t->_random;
    t->_random = &rng;
    Ability ab;
    // The order is swapped compared with the line: token 3 is the buff type and token 2 the
    // ability type.
    ab.Set(static_cast<int32_t>(L(f[3])), static_cast<int32_t>(L(f[2])), 0);
    // Tokens 4 to 8 fill these in order. After them come the value at 9, the switch for the
    // unrecoverable crowd control at 10 and the tick at 11.
    int64_t* values[] = {&ab.value.ABILITY_TYPE_VALUE_01, &ab.value.ABILITY_TYPE_VALUE_02, &ab.value.ABILITY_TYPE_VALUE_03,
                         &ab.value.ABILITY_TYPE_VALUE_04, &ab.value.ABILITY_TYPE_VALUE_05};
    for (int i = 0; i < 5; ++i) *values[i] = L(f[4 + i]);
    const float value = F(f[9]);
    if (f[10] == "1") t->BuffManager->m_setBuffListByMez.Add(&mez.buff);
    const int64_t playTicks = L(f[11]);
    const auto st = Split(parts[1]);
    (*t->Stats().Stats)[eNetStatType::MHP] = F(st[0]);
    (*t->Stats().Stats)[eNetStatType::MSP] = F(st[1]);
    (*t->Stats().Stats)[eNetStatType::ATK] = F(st[2]);
    (*t->Stats().Stats)[eNetStatType::IMMUN] = F(st[3]);
    t->Hp = static_cast<int32_t>(L(st[4]));
    t->Sp = F(st[5]);
    t->_tickRegenHp = L(st[6]);
    t->_tickRegenSp = L(st[7]);
    const auto r = Split(parts[2]);
    // Null for the monster, so the modifiers in the third part are neither set nor compared on its
    // lines.
    auto* cs = dynamic_cast<AiStats_Character*>(&t->Stats());
    if (cs) {
      for (auto& e : cs->m_baseRef) e.initialize();
      for (auto& e : cs->m_battlePowerRef) e.initialize();
      cs->m_baseRef[eNetStatType::HP_HEAL_POTION_RATE] = Ref4(r, 0);
      cs->m_baseRef[eNetStatType::SP_HEAL_POTION_RATE] = Ref4(r, 4);
      cs->m_battlePowerRef[eNetStatType::HP_HEAL_POTION_RATE] = Ref4(r, 8);
      cs->m_battlePowerRef[eNetStatType::SP_HEAL_POTION_RATE] = Ref4(r, 12);
    }
    const bool ret = t->onApplyAbility(playTicks, caster, &ab.value, value, false);
    mm.Int(v, "onApplyAbility result", L(v.out.at("ret")), ret);
    CompareActor(mm, v, t);
    mm.Int(v, "next draw (draws taken)", L(v.out.at("next")), rng.Next(0, 1000000));
    if (cs) {
      // Four comma-separated numbers per key give the battle-power modifiers as they must be after
      // the call, which shows whether an ability changed them.
      for (auto [key, stat] : {std::pair{"bp47", eNetStatType::HP_HEAL_POTION_RATE}, {"bp48", eNetStatType::SP_HEAL_POTION_RATE}}) {
        const auto e = Split(v.out.at(key), ',');
        const StStat_Reference& got = cs->m_battlePowerRef[stat];
        mm.Float(v, std::string(key) + ".inc", F(e[0]), got.inc);
        mm.Float(v, std::string(key) + ".in_rate", F(e[1]), got.in_rate);
        mm.Float(v, std::string(key) + ".de", F(e[2]), got.de);
        mm.Float(v, std::string(key) + ".de_rate", F(e[3]), got.de_rate);
      }
    }
    // The same buff object is added again by later vectors, so it has to leave the set after each
    // one.
    t->BuffManager->m_setBuffListByMez.Clear();
    t->_random = was;
  }
}

TEST_F(FormulaVectors, Regeneration) {
  auto sections = Sections("hpsp_vectors.txt");
  ASSERT_GT(sections["[regen]"].size(), 50u);
  Actors actors = MakeActors();
  Mismatches mm;
  for (const auto& line : sections["[regen]"]) {
    const Vec v = ParseVec(line);
    const auto& f = v.in;
    AiActor* t = f[1] == "A" ? actors.defender : static_cast<AiActor*>(actors.monster);
    PrepareActor(t);
    const int64_t playTicks = L(f[2]);
    (f[0] == "hp" ? t->_tickRegenHp : t->_tickRegenSp) = L(f[3]);
    t->Hp = static_cast<int32_t>(L(f[4]));
    t->Sp = F(f[5]);
    // The remaining inputs are the four HP and SP stats and IMMUN, in tokens 6 to 10.
    auto& s = *t->Stats().Stats;
    s[eNetStatType::MHP] = F(f[6]);
    s[eNetStatType::MSP] = F(f[7]);
    s[eNetStatType::HP_REGEN] = F(f[8]);
    s[eNetStatType::SP_REGEN] = F(f[9]);
    s[eNetStatType::IMMUN] = F(f[10]);
    // The first token picks one of the two methods, but CompareActor looks at both HP and SP, so a
    // method that touches the other side is caught too.
    const bool ret = f[0] == "hp" ? t->updateRegenHp(playTicks) : t->updateRegenSp(playTicks);
    mm.Int(v, "regenerated", L(v.out.at("ret")), ret);
    CompareActor(mm, v, t);
  }
}

TEST_F(FormulaVectors, DamageTaken) {
  auto sections = Sections("hpsp_vectors.txt");
  ASSERT_GT(sections["[taken]"].size(), 50u);
  Actors actors = MakeActors();
  Mismatches mm;
  for (const auto& line : sections["[taken]"]) {
    const Vec v = ParseVec(line);
    const auto& f = v.in;
    AiActor* t = f[0] == "A" ? actors.defender : static_cast<AiActor*>(actors.monster);
    PrepareActor(t);
    // Passed to addDamage and then compared, so a change the call makes to it counts as part of
    // the result.
    int32_t damage = static_cast<int32_t>(L(f[1]));
    t->Hp = static_cast<int32_t>(L(f[2]));
    t->ReinHp = static_cast<int32_t>(L(f[3]));
    auto& s = *t->Stats().Stats;
    s[eNetStatType::MHP] = F(f[4]);
    s[eNetStatType::IMMUN] = F(f[5]);
    // SP plays no part in the input, so it gets a fixed full value that the vectors can rely on.
    s[eNetStatType::MSP] = 1.0f;
    t->Sp = 1.0f;
    t->addDamage(0, nullptr, damage);
    mm.Int(v, "damage", L(v.out.at("damage")), damage);
    CompareActor(mm, v, t);
  }
}

namespace {

// Replaces a table's records for one case and puts its own back at the end.
template <class Table>
class TableScope {
 public:
  using RecordPtr = typename Table::RecordPtr;
  // The shared pointers keep the table's own records alive while others are installed. The table
  // type is deduced from this argument.
  explicit TableScope(Table* t) : table_(t) {
    for (const auto& e : *t->Records()) originals_.push_back(e.value);
  }
  ~TableScope() { Install(originals_); }
  // Replaces the whole content, while ConstantsScope swaps single values. The records are added as
  // they are and not copied.
  void Install(const std::vector<RecordPtr>& records) {
    table_->New();
    for (const auto& r : records) table_->AddRecord(r);
  }

 private:
  Table* table_;
  std::vector<RecordPtr> originals_;
};

}  // namespace

TEST_F(FormulaVectors, BattlePower) {
  auto sections = Sections("power_vectors.txt");
  ASSERT_GT(sections["[power]"].size(), 100u);
  TableScope powerTable(TableManager::battlePowerTable());
  TableScope skillTable(TableManager::skillBattlePowerTable());
  Actors actors = MakeActors();
  AiActor* owner = actors.defender;
  auto& st = static_cast<AiStats_Character&>(owner->Stats());
  const size_t ownSkills = owner->Skills.size();
  // The extra skills below are made with this index, so the character needs at least one skill of
  // its own.
  const int64_t normalAttack = owner->Skills[0]->SkillLevelRecord_->SKILL_INDEX;
  Mismatches mm;
  for (const auto& line : sections["[power]"]) {
    const Vec v = ParseVec(line);
    const auto parts = Fields(v.input, '|');
    ASSERT_EQ(parts.size(), 4u) << line;
    std::vector<std::shared_ptr<VORN::cBattlePowerTable::Record>> rows;
    for (const auto& t : Split(parts[0])) {
      const auto x = Split(t, '.');
      auto r = std::make_shared<VORN::cBattlePowerTable::Record>();
      r->STAT_TYPE = static_cast<VORN::eCharacterStatType>(L(x[0]));
      r->BATTLEPOWER_MULTIPLICATION = F(x[2]);
      r->BATTLEPOWER_SUB = F(x[3]);
      rows.push_back(r);
    }
    powerTable.Install(rows);
    // Zero and not the unwritten marker, which is a NaN and would spread through any sum it
    // enters.
    st.m_battlePowerStats.fill(0.0f);
    for (const auto& kv : Split(parts[1])) {
      const auto e = kv.find('=');
      st.m_battlePowerStats[std::stoi(kv.substr(0, e))] = F(kv.substr(e + 1));
    }
    // The skills: the character's own list, grown to the case's count, each
    // reading a level record of its own.
    const auto levels = Split(parts[2]);
    // Grows the list just when the vector has more levels than there are skills: with 4 skills and
    // 6 levels, two are added and removed again at the end.
    while (owner->Skills.size() < levels.size())
      owner->Skills.push_back(std::make_unique<AiSkill>(normalAttack, 1, eSkillOrderType::None, 0.0f));
    // Sized once before any address is taken. Growing it later could move the records and leave
    // the skills with dangling pointers.
    std::vector<SkillLevelRecord> levelRecords(levels.size());
    std::vector<const SkillLevelRecord*> levelWas;
    for (size_t i = 0; i < levels.size(); ++i) {
      levelWas.push_back(owner->Skills[i]->SkillLevelRecord_);
      // Starts from the skill's real record, so fields other than the level index keep valid
      // values.
      levelRecords[i] = *owner->Skills[i]->SkillLevelRecord_;
      levelRecords[i].SKILL_LEVEL_INDEX = L(levels[i]);
      owner->Skills[i]->SkillLevelRecord_ = &levelRecords[i];
    }
    std::vector<std::shared_ptr<VORN::cSkillBattlePowerTable::Record>> skillRows;
    for (const auto& t : Split(parts[3])) {
      const auto x = Split(t, '.');
      auto r = std::make_shared<VORN::cSkillBattlePowerTable::Record>();
      r->SKILL_LEVEL = L(x[0]);
      r->BATTLEPOWER_MULTIPLICATION = F(x[1]);
      r->BATTLEPOWER_SUB = F(x[2]);
      skillRows.push_back(r);
    }
    skillTable.Install(skillRows);
    owner->_battlePower = -7;
    st.calcBattlePower();
    mm.Int(v, "battle power", L(v.out.at("power")), owner->_battlePower);
    // The skills must let go of levelRecords before it is destroyed with this iteration.
    for (size_t i = 0; i < levels.size(); ++i) owner->Skills[i]->SkillLevelRecord_ = levelWas[i];
    while (owner->Skills.size() > ownSkills) owner->Skills.pop_back();
  }
}

TEST_F(FormulaVectors, ForcedMoves) {
  std::string defaults;
  auto sections = Sections("hpsp_vectors.txt", &defaults);
  const auto base = ParseConstants(defaults);
  ASSERT_EQ(SystemFloat("MEZ_GRAB_SPEED", 0.0f), base.at("MEZ_GRAB_SPEED"));
  ASSERT_GT(sections["[move]"].size(), 50u);
  Actors actors = MakeActors();
  AiActor* caster = actors.character;
  AiActor* t = actors.defender;
  RecordOverride<StanceBasicRecord> stanceSlot(t->StanceBasicRecord_);
  StanceBasicRecord& stance = stanceSlot.copy;
  RecordOverride<CharacterBasicRecord> basicSlot(t->CharacterBasicRecord_);
  CharacterBasicRecord& basic = basicSlot.copy;
  Mismatches mm;
  for (const auto& line : sections["[move]"]) {
    const Vec v = ParseVec(line);
    // Tokens by position: ability type, caster position from 1, target position from 4, value at
    // 7, value 2 of the ability, get-up time, recovery tick, current tick, collision circle,
    // distance and HP at 14.
    const auto& f = v.in;
    Ability ab;
    ab.Set(BuffType::MEZ, static_cast<int32_t>(L(f[0])), 0);
    caster->Position = Vec3(F(f[1]), F(f[2]), F(f[3]));
    t->Position = Vec3(F(f[4]), F(f[5]), F(f[6]));
    const float value = F(f[7]);
    ab.value.ABILITY_TYPE_VALUE_02 = L(f[8]);
    stance.KNOCKBACK_GETUP_TIME = static_cast<int32_t>(L(f[9]));
    t->_motionRecoveryTick = L(f[10]);
    const int64_t playTicks = L(f[11]);
    basic.COLLISION_CIRCLE = F(f[12]);
    // The distance is an input of its own and is not worked out from the two positions, so a
    // vector may give one that does not match them.
    caster->SetDistanceFromEnemy(t->ActorId, F(f[13]));
    t->Hp = static_cast<int32_t>(L(f[14]));
    // Start values that stand out, so the comparison shows whether the call wrote the move and the
    // duration or left them alone. They are compared even when the call returns false.
    Vec3 move(7.0f, 7.0f, 7.0f);
    int64_t duration = -7;
    const bool ret = t->calcTargetMovePos(playTicks, caster, &ab.value, value, move, Vec3{}, duration);
    mm.Int(v, "moves", L(v.out.at("ret")), ret);
    const auto m = Split(v.out.at("move"), ',');
    mm.Float(v, "move x", F(m[0]), move.x);
    mm.Float(v, "move y", F(m[1]), move.y);
    mm.Float(v, "move z", F(m[2]), move.z);
    mm.Int(v, "duration", L(v.out.at("duration")), duration);
    mm.Int(v, "motion recovery tick", L(v.out.at("motion")), t->_motionRecoveryTick);
  }
}

TEST_F(FormulaVectors, ModifierChangesRecomputeTheirStat) {
  std::string defaults;
  auto sections = Sections("stats_vectors.txt", &defaults);
  ASSERT_GT(sections["[route]"].size(), 50u);
  ConstantsScope constants;
  constants.Install(ParseConstants(defaults));
  Actors actors = MakeActors();
  AiActor* character = actors.character;
  AiMonster* monster = actors.monster;
  RecordOverride<StanceBasicRecord> stanceSlot(character->StanceBasicRecord_);
  StanceBasicRecord& stance = stanceSlot.copy;
  RecordOverride<MonsterBasicRecord> recordSlot(monster->MonsterBasicRecord_);
  MonsterBasicRecord& record = recordSlot.copy;
  Mismatches mm;
  for (const auto& line : sections["[route]"]) {
    // Such a line is no case of its own. It fills the monster record for the vectors after it, so
    // the order of lines in this section matters. The prefix is eight characters long.
    if (line.rfind("monster ", 0) == 0) {
      std::map<std::string, int32_t*> ints = {
          {"MHP", &record.MHP}, {"HP_REGEN", &record.HP_REGEN}, {"HIT", &record.HIT}, {"ATK", &record.ATK},
          {"DEF", &record.DEF}, {"EVA", &record.EVA}, {"CRI", &record.CRI}, {"CRI_RES", &record.CRI_RES},
          {"FIRE_DEF_RES", &record.FIRE_DEF_RES}, {"ICE_DEF_RES", &record.ICE_DEF_RES},
          {"LIGHT_DEF_RES", &record.LIGHT_DEF_RES}, {"PSY_DEF_RES", &record.PSY_DEF_RES}};
      std::map<std::string, float*> floats = {
          {"WALK_SPEED", &record.WALK_SPEED}, {"RUN_SPEED", &record.RUN_SPEED}, {"ASPD", &record.ASPD}};
      for (const auto& kv : Split(line.substr(8))) {
        const auto e = kv.find('=');
        const std::string name = kv.substr(0, e);
        // Integer fields are read through F as well, so their values pass through a float, which
        // holds whole numbers exactly up to 16777216.
        if (ints.count(name)) *ints[name] = static_cast<int32_t>(F(kv.substr(e + 1)));
        else *floats.at(name) = F(kv.substr(e + 1));
      }
      continue;
    }
    const Vec v = ParseVec(line);
    const auto parts = Fields(v.input, '|');
    ASSERT_EQ(parts.size(), 3u) << line;
    const auto head = Split(parts[0]);
    const bool isChar = head[0] == "C";
    AiActor* actor = isChar ? static_cast<AiActor*>(character) : monster;
    AiStats& st = actor->Stats();
    ResetStore(st);
    // Compared at the end of each vector and not covered by ResetStore, so it is cleared here.
    st.m_mezImmunValue = 0;
    actor->Lv = static_cast<int32_t>(L(head[1]));
    actor->Hp = static_cast<int32_t>(L(head[2]));
    actor->Sp = F(head[3]);
    stance.MSPD = F(head[4]);
    stance.ASPD = F(head[5]);
    for (const auto& kv : Split(parts[1])) {
      const auto e = kv.find('=');
      const int s = std::stoi(kv.substr(0, e));
      st.StatsImmutable[s] = (*st.Stats)[s] = F(kv.substr(e + 1));
    }
    const std::vector<float> before(st.Stats->begin(), st.Stats->end());
    // Changes are applied one after another on the same store. "20=x41200000:bp" changes stat 20
    // by the value 10 with the battle-power flag set; without the ending the flag is false.
    for (const auto& c : Split(parts[2])) {
      const auto e = c.find('=');
      std::string value = c.substr(e + 1);
      // The length is tested first, as size() - 3 would wrap around for a shorter text.
      const bool bp = value.size() > 3 && value.compare(value.size() - 3, 3, ":bp") == 0;
      if (bp) value.resize(value.size() - 3);
      actor->calcRefValuesAndStats(0, std::stoi(c.substr(0, e)), F(value), bp);
    }
    for (int i = 0; i < eNetStatType::COUNT; ++i) {
      auto it = v.out.find("s" + std::to_string(i));
      mm.Float(v, std::string(StatTypeName(i)) + " (stat " + std::to_string(i) + ")",
               it == v.out.end() ? before[i] : F(it->second), (*st.Stats)[i]);
    }
    mm.Int(v, "HP", L(v.out.at("hp")), actor->Hp);
    mm.Float(v, "SP", F(v.out.at("sp")), actor->Sp);
    mm.Int(v, "crowd-control immunity bits", L(v.out.at("mez")), st.m_mezImmunValue);
    // Every modifier the changes touched; every other stays zero.
    auto* cs = dynamic_cast<AiStats_Character*>(&st);
    for (int i = 0; i < eNetStatType::COUNT; ++i) {
      for (const char* kind : {"r", "p"}) {
        // A monster has no battle-power modifiers, so just the base ones are compared.
        if (kind[0] == 'p' && !cs) continue;
        const StStat_Reference& got = kind[0] == 'r' ? st.m_baseRef[i] : cs->m_battlePowerRef[i];
        // Keys are "r" or "p" plus the stat number, each with four comma-separated components. A
        // missing key means four zeros, which is the state ResetStore left.
        auto it = v.out.find(kind + std::to_string(i));
        std::vector<std::string> e = it == v.out.end() ? std::vector<std::string>{"0", "0", "0", "0"} : Split(it->second, ',');
        const std::string what = std::string(kind == std::string("r") ? "base" : "battle-power") + " modifiers of stat " +
                                 std::to_string(i);
        mm.Float(v, what + ".inc", F(e[0]), got.inc);
        mm.Float(v, what + ".in_rate", F(e[1]), got.in_rate);
        mm.Float(v, what + ".de", F(e[2]), got.de);
        mm.Float(v, what + ".de_rate", F(e[3]), got.de_rate);
      }
    }
  }
}

TEST(FormulaVectorsFile, DecimalFloor) {
  auto sections = Sections("stats_vectors.txt");
  ASSERT_GT(sections["[floor]"].size(), 100u);
  Mismatches mm;
  for (const auto& line : sections["[floor]"]) {
    const Vec v = ParseVec(line);
    const auto it = v.out.find("v");
    // Stops with the offending line in the message, where at() would throw without naming it.
    ASSERT_NE(it, v.out.end()) << line;
    // The first token is the number, the second the integer argument. The comparison is by bits,
    // so the sign of a zero result counts too.
    mm.Float(v, "Mathf2::Floor", F(it->second), Mathf2::Floor(F(v.in[0]), static_cast<int32_t>(L(v.in[1]))));
  }
}

}  // namespace arena_test
