#pragma once
// A field world for the target searches: pawns as plain records, distances
// and answers set by the test, and the order condition as a list of the pawn
// ids it keeps, in order.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "engine/math/Vector3.h"
#include "shell/WorldSteps.h"

namespace shelltest {

struct FakePawn {
  virtual ~FakePawn() = default;
  int32_t id = 0;
  engine::Vector3 position;
  bool dead = false;
  bool onNavMesh = true;
  int64_t tableIndex = 0;
  float navDistance = 0.0f;
};
struct FakeMonster : FakePawn {
  int64_t partyIndex = 0;
  bool canAttackNavArea = false;
};

// The order condition: the ids it keeps, in order; nullopt keeps all in order.
struct FakeOrder {
  std::optional<std::vector<int32_t>> keep;
};

class FakeZoneWorld {
 public:
  int pathMade = 0;
  std::set<int32_t> notAttackable, notTeamTargets, gvgExcluded;
  std::vector<FakePawn*> lastKept;  // what the order condition was given

  void EnsureNavPath() { pathMade = 1; }
  float GetNavDistance(FakePawn*, const engine::Vector3&, const engine::Vector3& to) { return byPos(to); }
  void FinderTargetOrderConditoin(FakePawn*, const engine::Vector3&, const std::vector<FakePawn*>& kept,
                                  const FakeOrder& order, float, std::vector<FakePawn*>& out) {
    lastKept = kept;
    if (!order.keep) {
      out = kept;
      return;
    }
    // The kept ones by id (and their place among the kept), looked up for
    // each id of the order: a search over a crowd stays linear-logarithmic.
    byId.clear();
    for (size_t i = 0; i < kept.size(); ++i) byId.emplace_back(kept[i]->id, i);
    std::sort(byId.begin(), byId.end());
    for (int32_t id : *order.keep) {
      auto it = std::lower_bound(byId.begin(), byId.end(), std::pair<int32_t, size_t>(id, 0));
      for (; it != byId.end() && it->first == id; ++it) out.push_back(kept[it->second]);
    }
  }
  VORN::TargetSearchScratch<FakePawn>& TargetSearchScratch() { return scratch; }
  bool CheckGvgFindNearByPawn(FakePawn* p, FakePawn*) { return !gvgExcluded.count(p->id); }
  bool IsTargetAttackPossible(int32_t id, bool) { return !notAttackable.count(id); }
  bool IsTargetTeamSkillPossible(int32_t id, bool) { return !notTeamTargets.count(id); }
  bool IsDead(FakePawn* p) { return p->dead; }
  int32_t PawnId(FakePawn* p) { return p->id; }
  engine::Vector3 Position(FakePawn* p) { return p->position; }
  int64_t TableIndex(FakePawn* p) { return p->tableIndex; }
  bool IsOnNavMesh(FakePawn* p) { return p->onNavMesh; }
  std::optional<int64_t> MonsterPartyIndex(FakePawn* p) {
    if (auto* m = dynamic_cast<FakeMonster*>(p)) return m->partyIndex;
    return std::nullopt;
  }
  bool CanAttackNavArea(FakePawn* p) {
    auto* m = dynamic_cast<FakeMonster*>(p);
    return m && m->canAttackNavArea;
  }

  std::vector<FakePawn*> pawns;  // for the distance look-up
  VORN::TargetSearchScratch<FakePawn> scratch;
  std::vector<std::pair<int32_t, size_t>> byId;  // the order's scratch

 private:
  float byPos(const engine::Vector3& to) {
    for (FakePawn* p : pawns) {
      if (p->position == to) return p->navDistance;
    }
    return 0.0f;
  }
};

}  // namespace shelltest
