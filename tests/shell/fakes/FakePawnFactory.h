/*
 * Hands out pawns from per-key lists that a test fills, and writes the visual requests it receives
 * to a text log in call order. Renting and parenting act on the engine objects themselves, and
 * routines run on the behaviour given at construction, which must outlive their use.
 */
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/Transform.h"

namespace shelltest {

// A pool of pawns per key and a factory that records what it does to them.
template <class Pawn>
class FakePawnFactory {
 public:
  explicit FakePawnFactory(engine::Behaviour* runner) : runner_(runner) {}
  std::map<int64_t, std::vector<Pawn*>> pool;
  std::map<Pawn*, int32_t> pawnIds;
  std::vector<std::string> log;
  bool TryRent(int64_t key, Pawn*& pawn) {
    // Indexing adds an empty list for an unknown key, so a failed rent still leaves that key in
    // the pool.
    auto& list = pool[key];
    if (list.empty()) return false;
    // Taken from the back: a list of {a, b} rents b first. A null entry counts as rented and gives
    // true with a null pawn.
    pawn = list.back();
    list.pop_back();
    if (pawn) pawn->gameObject()->SetActive(true);
    return true;
  }
  bool IsActive(Pawn* p) { return p->gameObject()->activeSelf(); }
  int32_t PawnId(Pawn* p) { return pawnIds[p]; }
  void ShowRenderer(Pawn*) { log.push_back("show"); }
  void ApplyTableIndex(Pawn*, int64_t index) { log.push_back("index " + std::to_string(index)); }
  void SetParent(Pawn* p, engine::Transform* parent) { p->transform()->SetParent(parent, true); }
  void SetLODType(Pawn*, int32_t lod) { log.push_back("lod " + std::to_string(lod)); }
  void AddLODGroup(Pawn*) { log.push_back("group"); }
  void SetLOD(Pawn*, const std::string& asset, int32_t lod, bool underground, std::function<void()> onSet) {
    log.push_back("model " + asset + " " + std::to_string(lod) + (underground ? " underground" : ""));
    onSet();
  }
  void StartRoutine(engine::Routine routine) { runner_->StartRoutine(std::move(routine)); }

 private:
  engine::Behaviour* runner_;
};

}  // namespace shelltest
