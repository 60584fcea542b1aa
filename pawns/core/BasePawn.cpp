#include "pawns/core/BasePawn.h"

#include "engine/Navigation.h"
#include "pawns/core/PawnServices.h"

namespace VORN {

BasePawn::BasePawn() : _curState(std::make_unique<rx::ReactiveProperty<ePawnState>>(ePawnState::NONE)) {}

BasePawn::~BasePawn() = default;

engine::Bounds BasePawn::Bounds() { return engine::Bounds(engine::Vector3::zero(), engine::Vector3::one()); }

std::span<const float> BasePawn::ScreenRelativeTransitionHeight() {
  IPawnZoneWorld* zone = PawnServices::CurZoneWorld();
  return zone ? zone->GetDefultScreenRelativeTransitionHeight(PawnType()) : std::span<const float>{};
}

bool BasePawn::IsShowDistance(const ShowDistanceInfo& distInfo) const {
  return (distInfo.CurPos - distInfo.TargetPos).sqrMagnitude() < distInfo.SqrDistance;
}

bool BasePawn::IsDead() const {
  if (!_curState) return true;
  const ePawnState s = _curState->Value();
  return s == ePawnState::NONE || s == ePawnState::STATE_DEAD;
}

rx::Observable<ePawnState> BasePawn::CurStateAsObservable() {
  if (!_curState) return rx::Observable<ePawnState>([](rx::Observer<ePawnState>) { return rx::Disposable{}; });
  return _curState->AsObservable();
}

void BasePawn::OnDestroy() { _curState.reset(); }

}  // namespace VORN
