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
    // Each id's places among the kept, chained in their order, looked up
    // for each id of the order: a search over a crowd stays linear, so the
    // searches' benchmark measures the search rather than this stand-in.
    size_t size = 16;
    while (size < kept.size() * 2) size *= 2;
    if (slots.size() < size) slots.assign(size, Slot{});
    if (++stamp == 0) {
      std::fill(slots.begin(), slots.end(), Slot{});
      stamp = 1;
    }
    const size_t mask = slots.size() - 1;
    const auto find = [&](int32_t id) -> Slot& {
      size_t i = (static_cast<uint32_t>(id) * 0x9E3779B1u >> 7) & mask;
      while (slots[i].stamp == stamp && slots[i].id != id) i = (i + 1) & mask;
      return slots[i];
    };
    nextPlace.assign(kept.size(), -1);
    for (size_t i = 0; i < kept.size(); ++i) {
      const auto place = static_cast<int32_t>(i);
      Slot& slot = find(kept[i]->id);
      if (slot.stamp != stamp) {
        slot = Slot{kept[i]->id, stamp, place, place};
      } else {
        nextPlace[static_cast<size_t>(slot.last)] = place;
        slot.last = place;
      }
    }
    for (int32_t id : *order.keep) {
      const Slot& slot = find(id);
      if (slot.stamp != stamp) continue;
      for (int32_t i = slot.first; i >= 0; i = nextPlace[static_cast<size_t>(i)])
        out.push_back(kept[static_cast<size_t>(i)]);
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
  // The order's scratch.
  struct Slot {
    int32_t id = 0;
    uint32_t stamp = 0;
    int32_t first = -1, last = -1;
  };
  std::vector<Slot> slots;
  uint32_t stamp = 0;
  std::vector<int32_t> nextPlace;

 private:
  float byPos(const engine::Vector3& to) {
    for (FakePawn* p : pawns) {
      if (p->position == to) return p->navDistance;
    }
    return 0.0f;
  }
};

}  // namespace shelltest
