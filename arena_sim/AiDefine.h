#pragma once
// Battle-wide constants, the enumerations the battle works with, the vector
// type and the number helpers every part of the battle shares.
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "runtime/Numbers.h"

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace AiArenaLib {

struct DefineAi {
  static constexpr int32_t ACTOR_MAX_COUNT = 3;
  static constexpr int32_t SUMMON_MAX_COUNT = 4;
  static constexpr int32_t SKILL_COUNT = 5;
  static constexpr float ARENA_RADIUS = 15.0f;
};

enum class eTeamSideType : int8_t { Home = 1, Away = 2 };

enum class eNetActorStateType : int8_t {
  NONE = 0, RESURRECT = 1, WAIT = 2, COMEBACK_SPAWN_POS = 3, IDLE_STAND = 4, IDLE_MOVE = 5, IDLE_SIGHT = 6,
  TAGET_CHASE = 7, SKILL_PREPARE = 8, SKILL_CASTING = 9, SKILL_FIRE = 10, RUNAWAY = 11, ABNORMAL_MEZ = 12,
  DEATH = 13, SKILL_OVER = 14, SKILL_CANCEL = 15,
};

enum class eNetActorType : uint32_t { NONE = 0, CHAR = 1, MONSTER = 2, NPC = 4, AREA = 8 };

enum class eSkillOrderType : int32_t { First = 0, Second = 1, Third = 2, None = 3 };

// Indices of every stat array.
namespace eNetStatType {
enum : int16_t {
  NONE = -1, MHP = 0, MSP = 1, HP_REGEN = 2, SP_REGEN = 3, MSPD = 4, RSPD = 5, WSPD = 6, ATK = 7, HIT = 8,
  HIT_PROB = 9, IDEF_RATE = 10, FIRE_ATK_RATE = 11, ICE_ATK_RATE = 12, LIGHT_ATK_RATE = 13, PSY_ATK_RATE = 14,
  CRI = 15, CRI_PROB = 16, CRI_ATK_RATE = 17, ASPD = 18, COOL_TIME_RATE = 19, BOSS_ATK_RATE = 20,
  PVP_ATK_RATE = 21, CC_HIT_PROB = 22, DEF = 23, DEF_RATE = 24, EVA = 25, EVA_PROB = 26, IDEF_DEF_RATE = 27,
  BLK = 28, BLK_PROB = 29, FIRE_DEF_RATE = 30, ICE_DEF_RATE = 31, LIGHT_DEF_RATE = 32, PSY_DEF_RATE = 33,
  CRI_RES = 34, CRI_RES_PROB = 35, BOSS_DEF_RATE = 36, PVP_DEF_RATE = 37, CC_RES_PROB = 38,
  REFLECT_DMG_PROB = 39, REFLECT_DMG_RATE = 40, PVP_SKILL_DEF_PROB = 41, PVP_SKILL_DEF = 42,
  THORNS_DMG_PROB = 43, THORNS_DMG_RATE = 44, HP_HEAL = 45, SP_HEAL = 46, HP_HEAL_POTION_RATE = 47,
  SP_HEAL_POTION_RATE = 48, EXP_RATE = 49, MELEE_ATK = 50, RANGE_ATK = 51, MAGIC_ATK = 52, MELEE_DEF = 53,
  RANGE_DEF = 54, MAGIC_DEF = 55, CRI_ATK_RES = 56, BLK_DEF = 57, BLK_DEF_RATE = 58, IBLK_RATE = 59,
  CSPD = 60, IMMUN = 61,
};
constexpr int COUNT = 62;
}  // namespace eNetStatType
// The member name of a stat type ("MHP"...), empty for an invalid one.
const char* StatTypeName(int statType);
// The stat type of a member name, -1 when none.
int StatTypeByName(const char* name);

// Ability types the battle rules name (the table enumeration has them all).
namespace AbilityType {
enum : int32_t {
  NONE = 0, ATK_IN = 21, ATK_IN_RATE = 22, HIT_IN = 25, IDEF_IN = 29, FIRE_ATK_IN = 33, FIRE_ATK_IN_RATE = 34,
  ICE_ATK_IN_RATE = 38, LIGHT_ATK_IN_RATE = 42, PSY_ATK_IN_RATE = 46, CRI_IN = 49, CRI_ATK_IN = 53, ASPD_IN = 57,
  COOL_TIME_IN = 61, BOSS_ATK_IN = 65, PVP_ATK_IN = 69, CC_HIT_PROB_IN = 73, DEF_IN = 77, EVA_IN = 81,
  IDEF_DEF_IN = 85, BLK_IN = 89, FIRE_DEF_IN = 93, ICE_DEF_IN = 97, LIGHT_DEF_IN = 101, PSY_DEF_IN = 105,
  CRI_RES_IN = 109, BOSS_DEF_IN = 113, PVP_DEF_IN = 117, CC_RES_PROB_IN = 121,
  HEAL = 10001, HEAL_RATE = 10002, HP_HEAL = 10003, HP_HEAL_RATE = 10004, SP_HEAL = 10005, SP_HEAL_RATE = 10006,
  SP_DMG = 10007, SP_DMG_RATE = 10008, HEAL_POTION = 10009, HEAL_POTION_RATE = 10010, HP_HEAL_POTION = 10011,
  HP_HEAL_POTION_RATE = 10012, SP_HEAL_POTION = 10013, SP_HEAL_POTION_RATE = 10014, DMG = 10015,
  DMG_RATE = 10016, FIRE_DMG = 10017, FIRE_DMG_RATE = 10018, ICE_DMG = 10019, ICE_DMG_RATE = 10020,
  LIGHT_DMG = 10021, LIGHT_DMG_RATE = 10022, PSY_DMG = 10023, PSY_DMG_RATE = 10024, DRAIN_SP = 10025,
  DRAIN_SP_RATE = 10026, DRAIN_HP = 10027, DRAIN_HP_RATE = 10028, DEBUFF_CLEAR = 10029, DEBUFF_CLEAR_ALL = 10030,
  BUFF_CLEAR = 10031, MHP_REINFORCE_IN = 10032, MHP_REINFORCE_IN_RATE = 10033, LINK_DMG_RATE = 10034,
  LINK_DMG_DE_RATE = 10035,
  KNOCKBACK = 15000, KNOCKDOWN = 15001, STUN = 15002, TAUNT = 15003, HOLD = 15004, FROZEN = 15005, STONE = 15006,
  SLEEP = 15007, PARALYZED = 15008, FEAR = 15009, IMMUN = 15010, MEZ_IMMUN = 15012,
  GRAB = 20000, DASH_PASS = 20001, RESURRECT_RATE = 20002, NEXT_SKILL = 20003, SUMMON_MONSTER = 20004,
  SUMMON_OBJECT = 20005, AREA = 20006, TAMING = 20007, FLASH = 20008,
};
}  // namespace AbilityType

namespace BuffType {
enum : int32_t {
  NONE = 0, BUFF = 1, BUFF_CLEAR = 2, DEBUFF = 3, DEBUFF_CLEAR = 4, DEBUFF_CLEAR_ALL = 5, MEZ = 6, MEZ_CLEAR = 7,
  DD = 8, MONSTER_COMBO = 9, RELEASE = 10,
};
}

namespace AbilityGroup {
enum : int32_t { NONE = 0, DAMAGE = 1, TAMING = 2, HEAL = 4, RESURRECT = 8, BENEFIT = 16 };
}

namespace SubType {
enum : int32_t { NONE = 0, TICK = 1, DURATION = 2, DURATION_END = 3 };
}

namespace OverlapType {
enum : int32_t { NONE = 0, OVERLAP = 1, STACK = 2, OVERLAP_CAL_TIME = 3, STACK_TIME_OVERLAP = 4 };
}

namespace AttackResult {
enum : int32_t { EVASION = 1, CRITICAL_DAM = 2, BLK_SUCCESS = 4, DAMAGE = 8 };
}

// What a crowd-control buff forbids: the bits of its fourth ability value.
namespace eNetAbilityMezType_Effect {
enum : int64_t {
  DONT_MOVE = 1, DONT_NORMAL_ATTACK = 2, DONT_SKILL_CAST = 4, DONT_STANCE_CHANGE = 8, DONT_INTERACTION = 16,
  DONT_WARP = 32, DONT_MOVE_ZONE = 64, DONT_PVP = 128, DONT_USE_ITEM = 256, DONT_EQUIP_ITEM = 512,
  UNRECOVERABLE = 1024, UNRECOVERABLE_REGEN = 2048, CONFUSION = 4096, RUNAWAY = 8192,
};
}

// The BUFF_FLAG bits of an ability value record.
namespace eNetBuffFlagType {
enum : int64_t { MAP_MOVE_DESTROY = 1, DIE_NOT_DESTROY = 2, BUFF_CLEAR_NOT_DESTROY = 4, FAMILY_BUFF = 8 };
}

// Immunity bits, one per ability type that can hold an actor.
namespace eNetMezImmunityType {
enum : int32_t {
  NONE = 0, KNOCKBACK = 1, KNOCKDOWN = 2, STUN = 4, TAUNT = 8, HOLD = 16, FROZEN = 32, STONE = 64, SLEEP = 128,
  PARALYZED = 256, FEAR = 512, GRAB = 1024, TAMING = 2048,
};
}
// The immunity bit of an ability type; 0 for a type that holds no one.
int32_t MezImmunityBit(int32_t abilityType);

// Weights of a target choice by HP, attack, distance or class; no battle rule
// chooses by them.
enum class eSelectTargetWeightType : uint8_t {
  Hp_Asc = 1, Hp_Des = 2, Atk_Asc = 3, Atk_Des = 4, Distance_Asc = 7, Distance_Des = 8, IsActorClassMelee = 21,
  IsActorClassRange = 22, IsActorClassSuppoter = 23,
};

// Single-precision vector in world units; the ground plane is x-z.
struct Vec3 {
  float x = 0.0f, y = 0.0f, z = 0.0f;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend Vec3 operator*(Vec3 a, float d) { return {a.x * d, a.y * d, a.z * d}; }
  friend Vec3 operator/(Vec3 a, float d) { return {a.x / d, a.y / d, a.z / d}; }
  bool operator==(const Vec3&) const = default;
};

// (x² + y²) + z², one rounding per operation.
inline float SqrMagnitude(Vec3 v) { return ((v.x * v.x) + (v.y * v.y)) + (v.z * v.z); }
inline float Magnitude(Vec3 v) { return std::sqrt(SqrMagnitude(v)); }
// Every move and cast aims with it: always inline.
[[gnu::always_inline]] inline Vec3 Normalize(Vec3 v) {
  const float m = Magnitude(v);
  return m > 1e-5f ? v / m : Vec3{};
}
inline float Dot(Vec3 a, Vec3 b) { return ((a.x * b.x) + (a.y * b.y)) + (a.z * b.z); }
// Positions compare equal below this squared distance.
inline bool ApproxEqual(Vec3 a, Vec3 b) { return SqrMagnitude(a - b) < 9.9999994e-11f; }
// The combat distance, summed as (dz² + (dx² + dy²)).
inline float CombatDistance(Vec3 a, Vec3 b) {
  const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return std::sqrt((dz * dz) + ((dx * dx) + (dy * dy)));
}
// Single-precision cosine, correctly rounded (glibc's cosf is off by one ulp
// for about 1 % of arguments).
inline float CosF(float x) { return static_cast<float>(std::cos(static_cast<double>(x))); }
inline float Atan2F(float y, float x) {
  return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
}
// Move current toward target by at most maxDelta.
inline Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta) {
  const Vec3 d = target - current;
  const float q = SqrMagnitude(d);
  if (q == 0.0f || (maxDelta >= 0.0f && q <= maxDelta * maxDelta)) return target;
  const float s = std::sqrt(q);
  return {current.x + ((d.x / s) * maxDelta), current.y + ((d.y / s) * maxDelta),
          current.z + ((d.z / s) * maxDelta)};
}
// A forced move ends on the arena circle.
inline Vec3 ClampToArena(Vec3 p) {
  if (Magnitude(p) > DefineAi::ARENA_RADIUS) return Normalize(p) * DefineAi::ARENA_RADIUS;
  return p;
}

// Float to int conversions of the battle: truncation, out-of-range as the
// runtime helpers define (above: max; +inf and below: min; NaN: 0).
// Read many times a step: with SSE one truncating conversion, whose answer
// for anything out of range (and NaN) is the lowest value, which then takes
// the runtime's rules; that answer in range is the lowest value itself.
inline int32_t Trunc(float v) {
#if defined(__SSE__)
  const int32_t r = _mm_cvttss_si32(_mm_set_ss(v));
  return r != INT32_MIN ? r : runtime::FloatToInt32(v);
#else
  if (v >= -2147483648.0f && v < 2147483648.0f) return static_cast<int32_t>(v);  // in range (never NaN)
  return runtime::FloatToInt32(v);
#endif
}
inline int64_t Trunc64(float v) {
#if defined(__SSE__) && defined(__x86_64__)
  const int64_t r = _mm_cvttss_si64(_mm_set_ss(v));
  return r != INT64_MIN ? r : runtime::FloatToInt64(v);
#else
  if (v >= -9223372036854775808.0f && v < 9223372036854775808.0f) return static_cast<int64_t>(v);
  return runtime::FloatToInt64(v);
#endif
}
// floor and trunc of a float without a library call (without SSE4.1 each is
// one): below 2^23 in size a float has a fraction the integer conversion
// drops; at or above it, and for infinities and NaN, it is its own answer. A
// zero answer has the argument's sign, as the library's has.
[[gnu::always_inline]] inline float TruncF(float v) {
  if (!(std::fabs(v) < 8388608.0f)) return v;
  return std::copysign(static_cast<float>(static_cast<int32_t>(v)), v);
}
[[gnu::always_inline]] inline float FloorF(float v) {
  if (!(std::fabs(v) < 8388608.0f)) return v;
  float t = static_cast<float>(static_cast<int32_t>(v));
  if (t > v) t -= 1.0f;
  return std::copysign(t, v);
}

// Float min/max: plain comparisons, so a NaN first operand loses to the bound
// in max(v, bound) (v > bound is false) and in min(v, bound).
inline float FMax(float a, float b) { return a > b ? a : b; }
inline float FMin(float a, float b) { return a < b ? a : b; }

namespace Mathf2 {
// value floored to a number of decimal places, in single precision. Powers
// of ten up to 10^10 are exact floats, the values pow gives for them: no
// call for the places the formulas use.
inline float Floor(float value, int32_t digits) {
  static constexpr float kPowersOfTen[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
  const float p = digits >= 0 && digits <= 10 ? kPowersOfTen[digits] : std::pow(10.0f, static_cast<float>(digits));
  return FloorF(value * p) / p;
}
}  // namespace Mathf2

// The step length, shared by every battle of the process.
struct PlayTick {
  static int64_t PLAY_TICK;
  static float PLAY_TICK_FLOAT;
  static void ResetForTests();
};

// How a pool makes a new entry (Create) and readies a used one for the next
// user (Return, true when it goes back into the pool). The plain form for
// values.
template <class T>
struct ValuePoolPolicy {
  T Create() const { return T{}; }
  bool Return(T& v) const {
    v = T{};
    return true;
  }
};

// A list that pools its entries: clearing it hands every entry back through
// the policy's Return and keeps it, and Add takes a pooled entry before it
// asks the policy to create one, so records refilled every event allocate
// nothing once warm.
template <class T, class Policy = ValuePoolPolicy<T>>
class RecycleList {
 public:
  void Clear() {
    const Policy policy;
    for (size_t i = 0; i < n_; ++i) policy.Return(items_[i]);
    n_ = 0;
  }
  size_t size() const { return n_; }
  bool empty() const { return n_ == 0; }
  T& Add() {
    if (n_ == items_.size()) items_.push_back(Policy().Create());
    return items_[n_++];
  }
  void Add(const T& v) { Add() = v; }
  T& operator[](size_t i) { return items_[i]; }
  const T& operator[](size_t i) const { return items_[i]; }
  T* begin() { return items_.data(); }
  T* end() { return items_.data() + n_; }
  const T* begin() const { return items_.data(); }
  const T* end() const { return items_.data() + n_; }
  // Room for n entries without creating them.
  void reserve(size_t n) { items_.reserve(n); }
  size_t capacity() const { return items_.capacity(); }
  // Creates pooled entries up to n.
  void Reserve(size_t n) {
    if (items_.size() >= n) return;
    items_.reserve(n);
    const Policy policy;
    while (items_.size() < n) items_.push_back(policy.Create());
  }

 private:
  std::vector<T> items_;
  size_t n_ = 0;
};

// Distances to the opposing actors by actor id: a handful of entries, looked
// up every step, never walked.
class DistanceTable {
 public:
  DistanceTable() = default;
  // A move changes both tables: neither may keep a count it had before.
  DistanceTable(DistanceTable&& o) noexcept : items_(std::move(o.items_)), changes_(o.changes_ + 1) {
    o.items_.clear();
    ++o.changes_;
  }
  DistanceTable& operator=(DistanceTable&& o) noexcept {
    items_ = std::move(o.items_);
    changes_ = (changes_ > o.changes_ ? changes_ : o.changes_) + 1;
    o.items_.clear();
    ++o.changes_;
    return *this;
  }
  void Set(int32_t id, float d) {
    ++changes_;
    for (auto& e : items_)
      if (e.first == id) {
        e.second = d;
        return;
      }
    items_.emplace_back(id, d);
  }
  const float* Find(int32_t id) const {
    for (const auto& e : items_)
      if (e.first == id) return &e.second;
    return nullptr;
  }
  void Reserve(size_t n) { items_.reserve(n); }
  void Clear() {
    ++changes_;
    items_.clear();
  }
  void Erase(int32_t id) {
    ++changes_;
    for (size_t i = 0; i < items_.size(); ++i)
      if (items_[i].first == id) {
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
        return;
      }
  }

  // Counts every Set, Erase and Clear: an unchanged count means unchanged
  // contents.
  uint64_t Changes() const { return changes_; }

 private:
  std::vector<std::pair<int32_t, float>> items_;
  uint64_t changes_ = 0;
};

}  // namespace AiArenaLib
