// Target search and skill areas of AiActor.
#include <algorithm>
#include <cfloat>

#include "arena_sim/AiActor.h"
#include "arena_sim/AiActorManager.h"
#include "arena_sim/AiMonster.h"

namespace AiArenaLib {

namespace {

// Stable ordering by a float key with the runtime's CompareTo (NaN first).
int CompareKey(float a, float b) {
  if (a < b) return -1;
  if (a > b) return 1;
  if (a == b) return 0;
  // A NaN key ranks below every number and two NaN keys tie, so the sort gets a consistent answer
  // for each pair. Plain < and > would call NaN equal to everything, and the result would then
  // depend on the input order.
  if (a != a) return b != b ? 0 : -1;
  return 1;
}

// A stable insertion sort: the lists are a team or two long, and it needs no
// buffer (std::stable_sort allocates one on every call).
template <class KeyFn>
void OrderBy(ActorList& list, KeyFn key, bool descending) {
  // Everything before i is already in order. Keys are computed again at each comparison, so a key
  // must not change while the sort runs.
  for (size_t i = 1; i < list.size(); ++i) {
    AiActor* t = list[i];
    const float kt = key(t);
    size_t j = i;
    while (j > 0) {
      const int c = CompareKey(kt, key(list[j - 1]));
      // The comparison is strict, so equal keys never pass each other and actors that tie keep
      // their list order. In descending order a NaN key ends up last.
      if (!(descending ? c > 0 : c < 0)) break;
      list[j] = list[j - 1];
      --j;
    }
    list[j] = t;
  }
}

}  // namespace

// Returns either out or list itself, so the result lives only as long as those two. list must not
// be the same object as out, because out is cleared before list is read.
const ActorList& AiActor::UnitFilterTargetOrderCondition(Vec3 f, const ActorList& list, int32_t type, float value,
                                                         float m, ActorList& out) {
  const int32_t v = Trunc(value);
  out.clear();
  switch (type) {
    case 1:  // ATTACK_TYPE_NUM; a monster has no character record and never matches
      for (AiActor* a : list)
        if (a->CharacterBasicRecord_ && I(a->CharacterBasicRecord_->ATTACK_TYPE) == v) out.push_back(a);
      break;
    case 2:  // JOB_TYPE_NUM
      for (AiActor* a : list)
        if (a->CharacterBasicRecord_ && I(a->CharacterBasicRecord_->JOB_TYPE) == v) out.push_back(a);
      break;
    case 3:
      if (v == 1) {
        out = list;
        OrderBy(out, [&](AiActor* a) {
          // An actor standing exactly on f, such as the one searching from its own place, gets the
          // largest key and goes last instead of counting as the nearest.
          const float d = Magnitude(a->Position - f);
          return d == 0.0f ? FLT_MAX : d;
        }, false);
      } else if (v == 2) {
        out = list;
        // Farthest first, with m as the reach and 0 meaning no limit. Actors beyond the reach get
        // key 0 and drop to the end: with m = 10, distances 4, 12 and 9 come out as 9, 4, 12.
        const float limit = m == 0.0f ? FLT_MAX : m;
        OrderBy(out, [&](AiActor* a) {
          const float d = Magnitude(a->Position - f);
          return d == 0.0f || d > limit ? 0.0f : d;
        }, true);
      } else {
        return list;
      }
      break;
    case 4:
      if (v == 1) {
        out = list;
        OrderBy(out, [](AiActor* a) { return static_cast<float>(a->Hp); }, true);
      } else if (v == 2) {
        out = list;
        OrderBy(out, [](AiActor* a) { return static_cast<float>(a->Hp); }, false);
      } else {
        return list;
      }
      break;
    default:
      return list;
  }
  // A filter that matches nobody is ignored and hands back its whole input, so the result is empty
  // only when the input was.
  if (out.empty()) return list;
  return out;
}

// Fills out with a sorted copy and leaves c as it was. out must be a different list from c,
// because c may be the source of the assign.
void AiActor::GetTargetOrderCondition(ActorList& out, const ActorList& c, Vec3 f,
                                      const SkillBasicRecord::sTargetOrderCondition& cond, float m) {
  const ActorList* result = &c;
  ActorList& s1 = _orderScratch[0];
  ActorList& s2 = _orderScratch[1];
  ActorList& s3 = _orderScratch[2];
  bool finalOrder = true;
  const int32_t op = I(cond.targetOrderConditionOperator);
  // Without an operator, or with fewer than two conditions, no filter runs and the candidates are
  // only ordered nearest first.
  if (op != 0 && cond.targetOrderConditionList.size() >= 2) {
    const auto& c1 = cond.targetOrderConditionList[0];
    const auto& c2 = cond.targetOrderConditionList[1];
    const ActorList* r = &UnitFilterTargetOrderCondition(f, c, I(c1.type), static_cast<float>(c1.value), m, s1);
    if (op == 1) {
      if (!r->empty()) {
        // The second filter works on the first one's result, which may be s1 itself, so it needs
        // its own buffer: clearing s1 here would wipe its input.
        const ActorList* r2 = &UnitFilterTargetOrderCondition(f, *r, I(c2.type), static_cast<float>(c2.value), m, s2);
        if (!r2->empty()) r = r2;
      }
    } else if (op == 2) {
      if (r->empty()) r = &UnitFilterTargetOrderCondition(f, c, I(c2.type), static_cast<float>(c2.value), m, s3);
    }
    if (r->empty()) {
      result = &c;
    } else {
      result = r;
      const int32_t t1 = I(c1.type), t2 = I(c2.type);
      finalOrder = t1 == 3 || t1 == 4 || t2 == 3 || t2 == 4;
    }
  }
  out.assign(result->begin(), result->end());
  if (finalOrder) {
    OrderBy(out, [&](AiActor* a) {
      // Squared distances sort in the same order as real ones and save the square root. As in the
      // filter, an actor exactly on f goes last.
      const float d = SqrMagnitude(a->Position - f);
      return d == 0.0f ? FLT_MAX : d;
    }, false);
  }
}

// Moves this actor to where the skill leaves it and returns whether the skill placed it. Dash type
// 1 or 2 decides first; otherwise the first DASH_PASS or FLASH record does, and records after it
// are not looked at.
bool AiActor::CalcCasterEndPos(AiActor* target, Vec3 aim, AiSkill* skill) {
  const int32_t dash = I(skill->SkillBasicRecord_->SKILL_DASH_TYPE);
  const float dashDist = static_cast<float>(skill->SkillLevelRecord_->SKILL_DASH_DISTANCE);
  if (dash == 1) {
    const Vec3 dir = Normalize(target->Position - Position);
    // Travels the full dash distance towards the target, even when that carries it past the
    // target.
    Position = ClampToArena(Position + dir * dashDist);
    return true;
  }
  if (dash == 2) {
    const Vec3 dir = Normalize(target->Position - Position);
    const float s = Magnitude(aim - Position);
    // The direction is towards the target, but the length is capped by the distance to the aim
    // point: with a dash of 5, an aim 3 away gives a step of 3 and an aim 8 away gives 5.
    const float step = s > dashDist ? dashDist : s;
    Position = ClampToArena(dir * step + Position);
    return true;
  }
  for (const AbilityValueRecord* r : skill->SkillAbilityValueRecords) {
    const int32_t type = I(r->getAbilityType());
    if (type == AbilityType::DASH_PASS) {
      const float v = calcAbilityValue(target, target, r);
      const Vec3 t = target->Position;
      // v is a radius around the target. An aim point inside it is used as it is; one outside is
      // pulled back to the circle, so with v = 3 an aim 10 from the target lands 3 from it on the
      // same side.
      if (SqrMagnitude(aim - t) <= v * v)
        Position = aim;
      else
        Position = t + Normalize(aim - t) * v;
      Position = ClampToArena(Position);
      return true;
    }
    if (type == AbilityType::FLASH) {
      const float v = calcAbilityValue(target, target, r);
      const Vec3 t = target->Position;
      // Here v only decides whether the move happens. The landing distance from the target is the
      // record's second value, in the direction of the aim point.
      if (SqrMagnitude(aim - t) <= v * v) {
        Position = ClampToArena(t + Normalize(aim - t) * static_cast<float>(r->ABILITY_TYPE_VALUE_02));
        return true;
      }
      // The aim point is too far from the target: the actor stays where it is, and later records
      // are not tried.
      return false;
    }
  }
  return false;
}

// Appends to targets without clearing it or checking for duplicates, and returns true even when
// nothing was added.
bool AiActor::GetTargetWhenSkillFire(ActorList& targets, AiSkill* skill, AiActor* caster, Vec3 hitPos,
                                     ActorList& ownList, ActorList& enemyList) {
  const SkillLevelRecord* level = skill->SkillLevelRecord_;
  const int32_t n = level->SKILL_TARGET_COUNT;
  switch (skill->UseTargetType()) {
    case 1:  // ENEMY
      if (n == 1) {
        // An area has no target of its own: it hits nothing this way.
        if (caster->_targetActor) targets.push_back(caster->_targetActor);
      } else {
        IsTargetsOnPatternType(targets, hitPos, caster, enemyList, level, n, false);
      }
      break;
    case 2:  // SELF
      targets.push_back(caster);
      break;
    case 3:  // TEAM
    case 5:  // PARTY
      if (n == 1) {
        if (caster->_targetActor &&
            IsTargetOnPatternType(I(level->TARGET_PATTERN_TYPE), hitPos, caster, caster->_targetActor, level))
          targets.push_back(caster);
      } else {
        IsTargetsOnPatternType(targets, hitPos, caster, ownList, level, n, true);
      }
      break;
    case 8:  // SELF_SUMMON
      // The summon list is null until it is needed, so a caster without one adds nothing.
      if (caster->_summonList)
        for (AiMonster* m : *caster->_summonList) targets.push_back(m);
      break;
    case 10:  // FAMILY_SUMMON: the caster's summons once per ally that has summoned
      // With two allies that have a summon list and a caster with three summons, six entries are
      // added, each summon twice.
      for (AiActor* a : ownList)
        if (a->_summonList && caster->_summonList)  // a caster that never summoned has none to give
          for (AiMonster* m : *caster->_summonList) targets.push_back(m);
      break;
    default:
      break;
  }
  return true;
}

void AiActor::IsTargetsOnPatternType(ActorList& out, Vec3 h, AiActor* caster, const ActorList& candidates,
                                     const SkillLevelRecord* level, int32_t n, bool ally) {
  // A hit position of about zero stands for no position, and the area is then placed at the
  // caster.
  if (ApproxEqual(h, Vec3{})) h = caster->Position;
  // The corner lists serve as a cache for this one search: the first candidate's test fills them
  // and the others reuse them. Without the clear, candidates would be tested against the previous
  // skill's rectangle.
  _recycleVectorList1.clear();
  _recycleVectorList2.clear();
  for (AiActor* c : candidates) {
    if (c->isDead()) continue;
    if (ally && !c->IsApplyBeneficailEffects()) continue;
    if (IsTargetOnPatternType(I(level->TARGET_PATTERN_TYPE), h, caster, c, level)) {
      out.push_back(c);
      // Candidates are taken in list order, so the caller's ordering decides who is hit when more
      // than n stand in the area. Entries already in out count towards n.
      if (static_cast<int32_t>(out.size()) >= n) return;
    }
  }
}

bool AiActor::IsTargetOnPatternType(int32_t pattern, Vec3 h, AiActor* k, AiActor* target,
                                    const SkillLevelRecord* level) {
  const Vec3 x = target->Position;
  const float w = level->SKILL_WIDTH, l = level->SKILL_LENGTH, p = level->SKILL_USE_POSITION_DISTANCE,
              u = level->SKILL_USE_DISTANCE;
  switch (pattern) {
    case 1:  // HALF_CIRCLE
      return IsOnPatternTypeHalfCircle(h, k, x, w);
    case 2:  // FANWISE
      // The record's fields change meaning with the pattern: here the width is the radius and the
      // length is the opening angle in degrees.
      return IsOnPatternTypeFanwise(h, k, x, w, l);
    case 4:  // RECT
    case 11:  // BEAM
      IsOnPatternTypeRect(_recycleVectorList1, k, h, w, l);
      return IsOnRect(_recycleVectorList1, x);
    case 5:  // RECT_CENTER
      IsOnPatternTypeRectCenter(_recycleVectorList1, k, h, w, l);
      return IsOnRect(_recycleVectorList1, x);
    case 6: {  // RECT_BOTHSIDE: both sides are always tested
      // Each side keeps its corners in a list of its own. With a shared list the second call would
      // find it filled and test the first side again.
      const bool a = IsOnPatternTypeRectBothSide(_recycleVectorList1, k, h, x, w, l, -p);
      const bool b = IsOnPatternTypeRectBothSide(_recycleVectorList2, k, h, x, w, l, p);
      return a || b;
    }
    case 8:  // CIRCLE
      return IsOnPatternTypeCircle(h, x, w);
    case 9:  // CIRCLE_4
      return IsOnPatternTypeCircle4(h, k, w, p);
    case 10:  // DOUNUT
      // The width is the radius of the hole and the length is the thickness of the ring around it.
      return IsOnPatternTypeDounut(h, x, l, w);
    default:
      return IsOnPatternTypeNone(h, x, u);
  }
}

bool AiActor::IsOnPatternTypeCircle(Vec3 h, Vec3 x, float radius) { return SqrMagnitude(h - x) <= radius * radius; }

bool AiActor::IsOnPatternTypeHalfCircle(Vec3 h, AiActor* k, Vec3 x, float radius) {
  // A dot product of zero or more keeps the half in front of the caster, including points exactly
  // to the side.
  return SqrMagnitude(x - h) <= radius * radius && Dot(Normalize(x - h), k->Forward) >= 0.0f;
}

bool AiActor::IsOnPatternTypeDounut(Vec3 h, Vec3 x, float length, float exceptionRadius) {
  const float d = SqrMagnitude(h - x);
  // The inner edge is outside the ring and the outer edge belongs to it: with a hole of 3 and a
  // length of 2, distance 3 misses while 4 and 5 hit.
  return exceptionRadius * exceptionRadius < d && d <= (length + exceptionRadius) * (length + exceptionRadius);
}

// angle is the full opening in degrees.
bool AiActor::IsOnPatternTypeFanwise(Vec3 h, AiActor* k, Vec3 x, float radius, float angle) {
  // The angle is halved because it opens to both sides of Forward, then turned into radians: 90
  // degrees allows up to 45 either way, a dot product above about 0.707.
  return SqrMagnitude(x - h) <= radius * radius &&
         CosF((angle * 0.5f) * 0.017453292f) < Dot(Normalize(x - h), k->Forward);
}

bool AiActor::IsOnPatternTypeNone(Vec3 h, Vec3 x, float maxDistance) {
  return SqrMagnitude(h - x) <= maxDistance * maxDistance;
}

// Appends the actors the target type stands for and returns whether any new one was added. Targets
// already listed are kept and not repeated, so calls can build on each other. Dead actors are not
// filtered out here.
bool AiActor::findTarget(ActorList& targets, int32_t useTargetType, const ActorList& ownList,
                         const ActorList& enemyList) {
  const size_t before = targets.size();
  auto addSummons = [&](const AiActor* a) {
    if (!a->_summonList) return;
    for (AiMonster* m : *a->_summonList) {
      bool known = false;
      for (AiActor* t : targets) known |= t == m;
      if (!known) targets.push_back(m);
    }
  };
  switch (useTargetType) {
    case 1:  // ENEMY
      addTargetTeam(targets, enemyList);
      break;
    case 2:  // SELF
      // A list of one lets the caster go through the same duplicate check as a team.
      addTargetTeam(targets, ActorList{this});
      break;
    case 3:  // TEAM
    case 4:  // FAMILY
    case 5:  // PARTY
    case 6:  // ALLY_ALL
      addTargetTeam(targets, ownList);
      break;
    case 8:  // SELF_SUMMON
      addSummons(this);
      break;
    case 9:   // TEAM_SUMMON
    case 10:  // FAMILY_SUMMON
    case 11:  // PARTY_SUMMON
      for (const AiActor* a : ownList) addSummons(a);
      break;
    default:  // NONE, NEUTRAL: nobody
      break;
  }
  return targets.size() > before;
}

void AiActor::addTargetTeam(ActorList& targets, const ActorList& team) {
  for (AiActor* a : team) {
    bool known = false;
    for (AiActor* t : targets) known |= t == a;
    if (!known) targets.push_back(a);
  }
}

// Counts how many edges a ray from x towards +x crosses on the ground plane; an odd count means
// inside. Height is ignored. The corners must run around the shape in order, and an empty list
// contains nothing.
bool AiActor::IsOnRect(const std::vector<Vec3>& p, Vec3 x) {
  const size_t k = p.size();
  int count = 0;
  for (size_t i = 1; i <= k; ++i) {
    // The modulo closes the outline: the last round joins the final corner to the first.
    const Vec3 a = p[i % k];
    const Vec3 b = p[i - 1];
    // The z test must come first: it passes only when the ends differ in z, which keeps the
    // division from being by zero. For a square from 0 to 2, the point (1, 1) crosses only the
    // edge at x = 2 and is inside, while (-1, 1) crosses two and is outside.
    if ((a.z > x.z) != (b.z > x.z) && x.x < b.x + ((a.x - b.x) * (x.z - b.z)) / (a.z - b.z)) ++count;
  }
  return (count & 1) == 1;
}

// The rectangle starts at h and runs l forward along the caster's facing, with half of w on each
// side. A list that already has corners is left alone.
void AiActor::IsOnPatternTypeRect(std::vector<Vec3>& c, AiActor* k, Vec3 h, float w, float l) {
  if (!c.empty()) return;
  const Vec3 r = k->Right(), f = k->Forward;
  const Vec3 half = (r * w) * 0.5f;
  c.push_back(h - half);
  c.push_back(half + h);
  // The far right corner comes before the far left one so the outline goes round; swapped, the
  // edges would cross and the inside test would fail for part of the area.
  c.push_back(c[1] + f * l);
  c.push_back(c[0] + f * l);
}

void AiActor::IsOnPatternTypeRectCenter(std::vector<Vec3>& c, AiActor* k, Vec3 h, float w, float l) {
  if (!c.empty()) return;
  const Vec3 r = k->Right(), f = k->Forward;
  const Vec3 half = (r * w) * 0.5f, g = f * l;
  // Going back half the length puts h in the middle: with l = 10 the area reaches 5 behind h and 5
  // ahead.
  c.push_back((h - half) - g * 0.5f);
  c.push_back((half + h) - g * 0.5f);
  c.push_back(g + c[1]);
  c.push_back(g + c[0]);
}

bool AiActor::IsOnPatternTypeRectBothSide(std::vector<Vec3>& c, AiActor* k, Vec3 h, Vec3 x, float w, float l,
                                          float d) {
  if (c.empty()) {
    const Vec3 r = k->Right(), f = k->Forward;
    const Vec3 dd = r * d + (r * w) * 0.5f, g = f * l;
    c.push_back((h - dd) - g * 0.5f);
    c.push_back((dd + h) - g * 0.5f);
    c.push_back(g + c[1]);
    c.push_back(g + c[0]);
  }
  return IsOnRect(c, x);
}

bool AiActor::IsOnPatternTypeCircle4(Vec3 h, AiActor* k, float w, float p) {
  const Vec3 f = k->Forward * p, r = k->Right() * p;
  const Vec3 pts[4] = {f + h, h - f, h + r, h - r};
  for (const Vec3& q : pts)
    if (SqrMagnitude(q - h) <= w * w) return true;
  return false;
}

}  // namespace AiArenaLib
