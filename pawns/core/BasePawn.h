#pragma once
// Base of every actor on the map (heroes, other players, monsters, NPCs,
// pets, gadgets, waypoints): an observable pawn state, the dead test and the
// hooks that the field's level-of-detail pass and the show-distance tests
// call. The pawn classes derive from it; the factories pool them.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "engine/Navigation.h"
#include "engine/Transform.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector3.h"
#include "framework/PawnControl.h"
#include "pawns/core/PawnTypes.h"
#include "rx/ReactiveProperty.h"

namespace engine {
class NavMeshAgent;
}

namespace VORN {

class BasePawn : public Arvelin::PawnControl {
  VORN_ENGINE_TYPE(BasePawn, Arvelin::PawnControl)

 public:
  // What the show-distance test compares.
  struct ShowDistanceInfo {
    engine::Vector3 CurPos;
    engine::Vector3 TargetPos;
    float SqrDistance = 0.0f;  // a squared distance
  };

  ~BasePawn() override;

  virtual ePawnType PawnType() const = 0;
  // The box the level-of-detail pass measures: a unit box at the origin here.
  virtual engine::Bounds Bounds();
  // The size factor of the level-of-detail pass.
  virtual float ObectSize() { return 1.0f; }
  // The screen-height thresholds of level changes: the zone world's default
  // table of the pawn kind (none without a zone world).
  virtual std::span<const float> ScreenRelativeTransitionHeight();
  virtual int64_t GetTableIndex() const = 0;
  virtual void UpdateStateLOD(int32_t lodLevel, bool ignoreDirty) = 0;
  virtual bool IsShowDistance(const ShowDistanceInfo& distInfo) const;
  virtual void UpdateHaveQuests() {}
  virtual int32_t GetPawnID() const { return 0; }

  // NONE once the state value is gone (the object destroyed).
  ePawnState CurState() const { return _curState ? _curState->Value() : ePawnState::NONE; }
  // No state value, NONE or STATE_DEAD.
  bool IsDead() const;
  bool IsMoveState() const { return CurState() == ePawnState::STATE_MOVE; }
  // Every state change, the current one first; none once the object is gone.
  rx::Observable<ePawnState> CurStateAsObservable();
  // Fetches ahead what a tree's guards and actions read of every pawn each
  // frame: the head (its kind's calls) and the state and id.
  void FetchStateAhead() const {
    __builtin_prefetch(this);
    __builtin_prefetch(&_curState);
    __builtin_prefetch(&_pawnId);
  }

  // The direction of the path's first segment towards the destination
  // (horizontal, not normalised), recalculated at most once per delay.
  engine::Vector3 GetMoveDirection(engine::NavMeshAgent* agent, const engine::Vector3& destinationPos,
                                   bool isDelayCalcul);
  static float GetTotalDistance(std::span<const engine::Vector3> posArray);
  // The destination snapped onto the mesh; sampled again only when the
  // destination changes.
  const engine::Vector3& SampledDestination(const engine::Vector3& destination);

 protected:
  BasePawn();
  void OnDestroy() override;
  void SetCurStateValue(ePawnState state) {
    if (_curState) _curState->SetValue(state);
    engine::wake::Raise(engine::wake::SlotOf(this));
  }

  // Inside the pawn: a crowd's trees read the state and the path of every
  // pawn each frame, and a side allocation apiece was a cache miss apiece.
  // What a frame reads comes first, side by side (the kinds' own follow
  // right after the base); the path itself, written only when it is
  // recalculated, last.
  std::optional<rx::ReactiveProperty<ePawnState>> _curState;
  // A character's id (GetPawnID), beside the state: a tree's guard checks
  // both of every pawn each frame, and the id in a line of its own was one
  // more cache miss a pawn.
  int32_t _pawnId = 0;
  // The path's first segment, taken each time the path is written: reading
  // it from the corners every frame was a cache miss a pawn.
  void KeepPathStep();
  float _initCalculateDelay = 0.1f;
  float _maxCalculateDelay = 1.0f;
  float _calculateDelay = 0.1f;
  float _preCalculateSec = 0.0f;  // real time of the next path recalculation
  float _calculateDistance = 1.0f;
  engine::Vector3 _preCalculatePos;

 private:
  engine::Vector3 _pathStep;
  bool _hasPathStep = false;
  bool _hasSampled = false;
  engine::Vector3 _sampledFor;
  engine::Vector3 _sampled;

 protected:
  std::optional<engine::NavMeshPath> _path;  // made on first use
};

}  // namespace VORN
