#pragma once
// The field world's target searches and the world manager's map opening,
// step by step. They are templates over the owner, which the world layer's
// ZoneWorld and WorldManager forward to, and over its pawn class. The
// search owner answers:
//   EnsureNavPath()                               makes the shared path object
//   GetNavDistance(finder, from, to)              distance along the finder's agent
//   FinderTargetOrderConditoin(finder, pos, kept, order, maxDistance, ordered)
//                                                 fills `ordered` with the kept
//                                                 candidates in target order
//   TargetSearchScratch()                         the owner's TargetSearchScratch<Pawn>
//   CheckGvgFindNearByPawn(candidate, finder)     the guild-battle rule
//   IsTargetAttackPossible(pawnId, isBaron), IsTargetTeamSkillPossible(pawnId, isResurrection)
//   IsDead(p), PawnId(p), Position(p), TableIndex(p), IsOnNavMesh(p)
//   MonsterPartyIndex(p)                          std::optional: none for a non-monster
//   CanAttackNavArea(p)                           a monster whose expansion allows it
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/Physics.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/math/Vector3.h"
#include "framework/BaseWorldManager.h"
#include "framework/MapControl.h"
#include "shell/Consts.h"
#include "tables/gen/Enums.h"

namespace VORN {

namespace detail {

// A set of pawn ids for one search: open addressing over slots stamped with
// the search that filled them, so a new search clears nothing. Its storage
// grows (in powers of two) only when a crowd outgrows it.
class PawnIdSet {
 public:
  void Reset(size_t count) {
    size_t size = 16;
    while (size < count * 2) size *= 2;
    if (_slots.size() < size) {
      _slots.assign(size, Slot{});
      _stamp = 0;
    }
    if (++_stamp == 0) {
      std::fill(_slots.begin(), _slots.end(), Slot{});
      _stamp = 1;
    }
    _mask = _slots.size() - 1;
  }
  void Insert(int32_t id) {
    for (size_t i = Home(id);; i = (i + 1) & _mask) {
      Slot& slot = _slots[i];
      if (slot.stamp != _stamp) {
        slot = Slot{id, _stamp};
        return;
      }
      if (slot.id == id) return;
    }
  }
  bool Contains(int32_t id) const {
    for (size_t i = Home(id);; i = (i + 1) & _mask) {
      const Slot& slot = _slots[i];
      if (slot.stamp != _stamp) return false;
      if (slot.id == id) return true;
    }
  }

 private:
  // Id and stamp side by side: a probe reads one place.
  struct Slot {
    int32_t id = 0;
    uint32_t stamp = 0;
  };
  size_t Home(int32_t id) const {
    uint32_t h = static_cast<uint32_t>(id) * 0x9E3779B1u;
    h ^= h >> 15;
    return h & _mask;
  }
  std::vector<Slot> _slots;
  uint32_t _stamp = 0;
  size_t _mask = 0;
};

}  // namespace detail

// The lists a search fills on its way, kept by the search owner so that a
// search a frame reuses their storage instead of allocating.
template <class Pawn>
struct TargetSearchScratch {
  // The candidates past the cheap tests, side by side with the way to each
  // and what a ray along it meets first: as long as the largest candidate
  // list yet, of which a search fills the front.
  std::vector<Pawn*> sighted;
  std::vector<engine::Vector3> rays;
  std::vector<engine::GameObject*> firstHits;
  std::vector<Pawn*> kept;
  std::vector<Pawn*> ordered;
  detail::PawnIdSet orderedIds;  // for the look-up of the left-out ones
};

namespace detail {

inline bool Excluded(const std::vector<int32_t>* excepPawnIds_, int32_t pawnId) {
  if (!excepPawnIds_) return false;
  // A plain walk: the lists are a few ids, below what an unrolled find pays off.
  for (const int32_t id : *excepPawnIds_) {
    if (id == pawnId) return true;
  }
  return false;
}

template <class World, class Pawn>
bool TargetTypeAllows(World& world, Pawn* p, eNetSkillUseTargetType skillUseTargetType_) {
  return skillUseTargetType_ == eNetSkillUseTargetType::ENEMY ? world.IsTargetAttackPossible(world.PawnId(p), false)
                                                               : world.IsTargetTeamSkillPossible(world.PawnId(p), false);
}

inline bool HasColliderName(const std::string& name) {
  static constexpr std::string_view kCollider = "collider";
  // ASCII folding inline: the locale's tolower is a call a character.
  auto it = std::search(name.begin(), name.end(), kCollider.begin(), kCollider.end(), [](char a, char b) {
    return static_cast<char>(a >= 'A' && a <= 'Z' ? a - 'A' + 'a' : a) == b;
  });
  return it != name.end();
}

inline engine::Vector3 SightOrigin(const engine::Vector3& finderPos_) {
  return finderPos_ + engine::Vector3(0.0f, 1.0f, 0.0f);
}

// A first hit that hides nothing: a pawn, or a collider volume. The layers
// are read once for a search's many rays.
struct SightRule {
  int32_t character = Consts::LAYER_INDEX_CHARACTER;
  int32_t monster = Consts::LAYER_INDEX_MONSTER;
  bool SeesPast(const engine::GameObject& go) const {
    // The layer first: it settles most hits without the name search.
    const int32_t layer = go.layer();
    return layer == character || layer == monster || HasColliderName(go.name());
  }
};

// A straight-line distance limit tested on squared distances, answering as
// the test on the square root does: up to the largest float square that is
// not above the bound's square (exact in double) the root can not round past
// the bound, so only the far ones take the root.
class DistanceLimit {
 public:
  explicit DistanceLimit(float bound) : _bound(bound) {
    if (!(bound > 0.0f)) return;  // a bound below 0, or no number: every square takes the root's test
    const double square = static_cast<double>(bound) * bound;
    _sureSqr = static_cast<float>(square);
    if (static_cast<double>(_sureSqr) > square) _sureSqr = std::nextafter(_sureSqr, 0.0f);
  }
  bool Beyond(float sqrLength) const { return !(sqrLength <= _sureSqr) && std::sqrt(sqrLength) > _bound; }

 private:
  float _bound;
  float _sureSqr = -1.0f;
};

// Nothing in the way from one above the finder towards the target, a
// collider volume, or another pawn. A target at the finder gives no
// direction: a ray that meets nothing.
inline bool InLineOfSight(const engine::Vector3& finderPos_, const engine::Vector3& targetPos) {
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(SightOrigin(finderPos_), targetPos - finderPos_, hit)) return true;
  return SightRule().SeesPast(*hit.collider.Get());
}

}  // namespace detail

// The single best target among the candidates, as a T, or none.
template <class T, class World, class Pawn, class Order>
T* FindNearbyPawn(World& world, const engine::Vector3& finderPos_, Pawn* finderPawn_,
                  const std::vector<Pawn*>& findPawns_, eNetSkillUseTargetType skillUseTargetType_, float maxDistance_,
                  const std::vector<int32_t>* excepPawnIds_, eQuestDoningTargetType targetType_, int64_t targetIndex_,
                  const Order& targetOrderCondition_) {
  world.EnsureNavPath();
  TargetSearchScratch<Pawn>& scratch = world.TargetSearchScratch();
  std::vector<Pawn*>& kept = scratch.kept;
  kept.clear();
  for (Pawn* p : findPawns_) {
    if (!p || world.IsDead(p) || detail::Excluded(excepPawnIds_, world.PawnId(p))) continue;
    if (world.GetNavDistance(finderPawn_, finderPos_, world.Position(p)) > maxDistance_) continue;
    if (!detail::TargetTypeAllows(world, p, skillUseTargetType_)) continue;
    if (targetIndex_ != 0) {
      if (targetType_ == eQuestDoningTargetType::MON_GROUP && world.MonsterPartyIndex(p) != targetIndex_) continue;
      if (targetType_ == eQuestDoningTargetType::MONSTER && world.TableIndex(p) != targetIndex_) continue;
      if (!world.IsOnNavMesh(p)) continue;
    } else if (!world.CanAttackNavArea(p) && !world.IsOnNavMesh(p)) {
      continue;
    }
    kept.push_back(p);
  }
  std::vector<Pawn*>& ordered = scratch.ordered;
  ordered.clear();
  world.FinderTargetOrderConditoin(finderPawn_, finderPos_, kept, targetOrderCondition_, maxDistance_, ordered);
  return ordered.empty() ? nullptr : dynamic_cast<T*>(ordered.front());
}

// Up to findCount_ targets as T (null where one is not a T) into `out`;
// false, with `out` empty, when findCount_ is 0. When the order keeps fewer
// than asked, the other kept candidates come first, in their given order.
template <class T, class World, class Pawn, class Order>
bool FindNearbyPawns(World& world, const engine::Vector3& finderPos_, Pawn* finderPawn_,
                     const std::vector<Pawn*>& findPawns_, eNetSkillUseTargetType skillUseTargetType_,
                     int32_t findCount_, float maxDistance_, const std::vector<int32_t>* excepPawnIds_,
                     const Order& targetOrderCondition_, std::vector<T*>& out) {
  out.clear();
  if (findCount_ == 0) return false;
  world.EnsureNavPath();
  TargetSearchScratch<Pawn>& scratch = world.TargetSearchScratch();
  // The cheap tests over all candidates first, then the casts as one fan
  // in the same order: neither waits on the other.
  if (scratch.sighted.size() < findPawns_.size()) {
    scratch.sighted.resize(findPawns_.size());
    scratch.rays.resize(findPawns_.size());
    scratch.firstHits.resize(findPawns_.size());
  }
  Pawn** const sighted = scratch.sighted.data();
  engine::Vector3* const rays = scratch.rays.data();
  size_t count = 0;
  const detail::DistanceLimit limit(maxDistance_);
  for (Pawn* p : findPawns_) {
    if (!p || world.IsDead(p) || !world.CheckGvgFindNearByPawn(p, finderPawn_)) continue;
    const engine::Vector3 towards = world.Position(p) - finderPos_;
    // Its square root is the distance Vector3::Distance gives.
    if (maxDistance_ != 0.0f && limit.Beyond(towards.sqrMagnitude())) continue;
    if (!detail::TargetTypeAllows(world, p, skillUseTargetType_)) continue;
    if (detail::Excluded(excepPawnIds_, world.PawnId(p))) continue;
    sighted[count] = p;
    rays[count] = towards;
    ++count;
  }
  engine::GameObject** const firstHits = scratch.firstHits.data();
  engine::Physics::RaycastFan(detail::SightOrigin(finderPos_), std::span<const engine::Vector3>(rays, count),
                              std::span<engine::GameObject*>(firstHits, count));
  std::vector<Pawn*>& kept = scratch.kept;
  kept.clear();
  const detail::SightRule sight;
  for (size_t i = 0; i < count; ++i) {
    if (!firstHits[i] || sight.SeesPast(*firstHits[i])) kept.push_back(sighted[i]);
  }
  std::vector<Pawn*>& ordered = scratch.ordered;
  ordered.clear();
  world.FinderTargetOrderConditoin(finderPawn_, finderPos_, kept, targetOrderCondition_, maxDistance_, ordered);
  const size_t wanted = findCount_ < 0 ? 0 : static_cast<size_t>(findCount_);
  if (ordered.size() < wanted) {
    detail::PawnIdSet& inOrder = scratch.orderedIds;
    inOrder.Reset(ordered.size());
    for (Pawn* p : ordered) inOrder.Insert(world.PawnId(p));
    const size_t leftOut = wanted - ordered.size();
    for (Pawn* p : kept) {
      if (out.size() >= leftOut) break;
      if (!inOrder.Contains(world.PawnId(p))) out.push_back(dynamic_cast<T*>(p));
    }
    for (Pawn* p : ordered) out.push_back(dynamic_cast<T*>(p));
  } else {
    for (size_t i = 0; i < wanted; ++i) out.push_back(dynamic_cast<T*>(ordered[i]));
  }
  return true;
}

// The same into a fresh list; none when findCount_ is 0.
template <class T, class World, class Pawn, class Order>
std::optional<std::vector<T*>> FindNearbyPawns(World& world, const engine::Vector3& finderPos_, Pawn* finderPawn_,
                                               const std::vector<Pawn*>& findPawns_,
                                               eNetSkillUseTargetType skillUseTargetType_, int32_t findCount_,
                                               float maxDistance_, const std::vector<int32_t>* excepPawnIds_,
                                               const Order& targetOrderCondition_) {
  std::vector<T*> out;
  if (!FindNearbyPawns<T>(world, finderPos_, finderPawn_, findPawns_, skillUseTargetType_, findCount_, maxDistance_,
                          excepPawnIds_, targetOrderCondition_, out))
    return std::nullopt;
  return out;
}

// Loads the core map scene named after T and its part maps 1, 2, ... up to
// the first that delivers none. The owner answers:
//   LoadCoreMapSceneAsync<T>(callback(CoreMap*)), LoadPartMapSceneAsync(name, callback(PartMap*))
template <class T, class Worlds>
engine::Routine OpenMapSceneAsync(Worlds& worlds) {
  engine::Ref<Arvelin::CoreMap> coreMap;
  co_await worlds.template LoadCoreMapSceneAsync<T>([&coreMap](Arvelin::CoreMap* map) { coreMap = map; });
  if (!coreMap) co_return;
  const std::string coreName = T::StaticType().name;
  Arvelin::BaseWorldManager::SetCoreMap(coreName, coreMap.Get());
  for (int part = 1;; ++part) {
    engine::Ref<Arvelin::PartMap> partMap;
    co_await worlds.LoadPartMapSceneAsync(Arvelin::BaseWorldManager::MakePartMapName(coreName, part),
                                          [&partMap](Arvelin::PartMap* map) { partMap = map; });
    if (!partMap || !coreMap) co_return;
    coreMap->SetPartMap(part, partMap.Get());
  }
}

}  // namespace VORN
