/*
 * Keeps each group's transform at the weighted mean of its targets. Awake puts a group in a shared
 * registry, UpdateAll walks that registry, and OnDestroy or the destructor takes the group out,
 * whichever comes first.
 */
#include "engine/camera/TargetGroup.h"

#include <cmath>

#include "engine/Transform.h"

namespace engine {

namespace {

std::vector<TargetGroup*>& TargetGroupRegistry() {
  static std::vector<TargetGroup*>* live = new std::vector<TargetGroup*>();
  return *live;
}

bool Counts(const TargetGroup::Target& t) { return t.target.IsAlive() && t.weight > 0.0f && std::isfinite(t.weight); }

}  // namespace

TargetGroup::~TargetGroup() { Unregister(); }

bool TargetGroup::HasWeightedMember() const {
  for (const Target& t : targets_)
    if (Counts(t)) return true;
  return false;
}

std::optional<Vector3> TargetGroup::WeightedCentre() const {
  Vector3 sum;
  float total = 0.0f;
  for (const Target& t : targets_) {
    if (!Counts(t)) continue;
    sum += t.target.Get()->position() * t.weight;
    total += t.weight;
  }
  // No counted member means no centre; this also avoids dividing by zero.
  if (!(total > 0.0f)) return std::nullopt;
  return sum / total;
}

void TargetGroup::DoUpdate() {
  if (const auto centre = WeightedCentre()) transform()->SetPosition(*centre);
}

void TargetGroup::UpdateAll() {
  auto& live = TargetGroupRegistry();
  for (size_t i = 0; i < live.size(); ++i)
    if (live[i]->isActiveAndEnabled()) live[i]->DoUpdate();
}

void TargetGroup::Awake() {
  if (registryIndex_ != static_cast<size_t>(-1)) return;
  registryIndex_ = TargetGroupRegistry().size();
  TargetGroupRegistry().push_back(this);
}

void TargetGroup::OnDestroy() { Unregister(); }

// Fills the gap with the last group, so removal needs no search but changes the order. The own
// index is cleared last because `last` may be this very group; a second call then returns at once.
void TargetGroup::Unregister() {
  if (registryIndex_ == static_cast<size_t>(-1)) return;
  auto& live = TargetGroupRegistry();
  TargetGroup* last = live.back();
  live[registryIndex_] = last;
  last->registryIndex_ = registryIndex_;
  live.pop_back();
  registryIndex_ = static_cast<size_t>(-1);
}

}  // namespace engine
