/*
 * Works out where the two followers should stand and moves a destination point for each. Setup
 * reads the distances, copies the world's current state and subscribes to it; from then on the
 * callbacks drive the refresh methods, which share Place for angled spots. A point keeps its place
 * until one of these methods moves it, so turning the leader does not by itself shift it. With no
 * leader set, the refresh methods leave the points alone.
 */
#include "pawns/factory/PawnFormation.h"

#include <cmath>

#include "engine/GameObject.h"
#include "pawns/core/PawnServices.h"
#include "tables/TableManager.h"
#include "tables/gen/cSystemValueTable.h"

namespace VORN {

namespace {

constexpr float kFormationDegToRad = 0.017453292f;

// Gives 0 when there is no table, and Setup stores that result over the header's defaults of 2 and
// 3.
float SystemFloat(const char* key) {
  const auto* values = TableManager::systemValueTable();
  return values ? values->TryGetSingle(key, 0.0f) : 0.0f;
}

}  // namespace

PawnFormation* PawnFormation::CreatePawnFormation(IPawnZoneWorld* world) {
  engine::GameObject* go = engine::GameObject::Create("PAWN_FORMATION");
  IPawnZoneWorld* zone = world;
  engine::Transform* root = zone ? zone->tmCharRoot_TeamPC() : nullptr;
  if (root) go->transform()->SetParent(root, false);
  auto* formation = go->AddComponent<PawnFormation>();
  formation->_world = zone;
  formation->_worldRoot = root;
  formation->_hasWorldRoot = root != nullptr;
  // The order matters: index 0 is the point that Place swings to the left, index 1 the one to the
  // right.
  const char* names[] = {"LEFT", "RIGHT"};
  for (size_t i = 0; i < 2; ++i) {
    engine::GameObject* point = engine::GameObject::Create(names[i]);
    point->transform()->SetParent(go->transform(), false);
    formation->_followerDests[i] = point->transform();
  }
  return formation;
}

// Once a root that existed at creation is destroyed, this returns null instead of a world pointer
// that may be stale. A world that had no root is returned unchecked.
IPawnZoneWorld* PawnFormation::World() const { return _hasWorldRoot && !_worldRoot.Get() ? nullptr : _world; }

// Closes the gap the leader leaves: with leader 1, slots 0 and 2 become 0 and 1; with leader 0,
// slots 1 and 2 do. Slot 0 under leader 0 gives -1, which callers must reject.
int32_t PawnFormation::FollowerIndex(int32_t slot, int32_t leaderSlot) {
  if (leaderSlot == 0 || (leaderSlot == 1 && slot > 1)) return slot - 1;
  return slot;
}

void PawnFormation::SetFollower(engine::Transform* follower, int32_t slot, int32_t leaderSlot) {
  const int32_t index = FollowerIndex(slot, leaderSlot);
  if (index < 0 || index > 1) return;
  _followers[static_cast<size_t>(index)] = follower;
  ForceRefreshFormation();
}

engine::Transform* PawnFormation::GetFormation(int32_t slot, int32_t leaderSlot) const {
  const int32_t index = FollowerIndex(slot, leaderSlot);
  if (index < 0 || index > 1) return nullptr;
  return _followerDests[static_cast<size_t>(index)].Get();
}

// The distance cancels out of the ratio, so any positive d gives atan(0.385), about 21 degrees; 0
// gives 0.
float PawnFormation::SpreadDeg(float d) { return std::atan2(d / 1.3f * 0.5f, d) * 57.29578f; }

// Steps back from the leader by r along its facing turned by a. At yaw 0, a = 21 and r = 1, point
// 0 lands near (-0.36, 0, -0.93) from the leader and point 1 mirrors it in x.
void PawnFormation::Place(size_t index, float r, float a) {
  engine::Transform* leader = _target.Get();
  engine::Transform* point = _followerDests[index].Get();
  if (!leader || !point) return;
  float yaw = std::fmod(leader->eulerAngles().y, 360.0f);
  // fmod keeps the sign, so -90 has to be lifted to 270.
  if (yaw < 0.0f) yaw += 360.0f;
  const float t = (index == 0 ? a + yaw : -a + yaw) * kFormationDegToRad;
  point->SetPosition(leader->position() - engine::Vector3(std::sin(t), 0.0f, std::cos(t)) * r);
}

engine::Routine PawnFormation::Start() {
  Setup();
  return {};
}

// The flag lets an early call and the later Start both run this without subscribing twice. The
// mode is copied before the distances are chosen, because IsAllSelect reads it.
void PawnFormation::Setup() {
  if (_isSetup) return;
  _isSetup = true;
  _singleSelectDistance = SystemFloat("SOLO_CONTROL_TEAM_DISTANCE");
  _singleSelectRefreshDistance = SystemFloat("BATTLE_SOLO_CONTROL_TEAM_RANGE");
  IPawnZoneWorld* zone = World();
  auto* moving = zone ? zone->IsMyLeaderPawnMovingProperty() : nullptr;
  auto* mode = zone ? zone->TeamSelectModeProperty() : nullptr;
  auto* mez = zone ? zone->IsMyLeaderMezStateProperty() : nullptr;
  if (moving) _isLeaderMoveing = moving->Value();
  if (mode) _curTeamSelectMode = mode->Value();
  _distance = IsAllSelect() ? _allSelectDistance : _singleSelectDistance;
  _refreshDistance = IsAllSelect() ? _allSelectSelectRefreshDistance : _singleSelectRefreshDistance;
  _deg = SpreadDeg(_distance);
  // The callbacks hold a Ref, not a bare this, so one that arrives after destruction finds null
  // and does nothing.
  engine::Ref<PawnFormation> self(this);
  if (moving)
    _subscriptions.push_back(moving->Subscribe([self](const bool& value) {
      PawnFormation* f = self.Get();
      if (!f) return;
      f->_isLeaderMoveing = value;
      if (!value) f->SetForceFormationPos();
    }));
  if (mode)
    _subscriptions.push_back(mode->Subscribe([self](const eTeamSelectMode& value) {
      PawnFormation* f = self.Get();
      if (!f) return;
      f->_curTeamSelectMode = value;
      f->RefreshFormationDistance();
      if (!f->_isLeaderMoveing) f->SetFomationPos();
    }));
  if (mez)
    _subscriptions.push_back(mez->Subscribe([self](const bool&) {
      if (PawnFormation* f = self.Get()) f->SetForceFormationPos();
    }));
}

void PawnFormation::OnDestroy() {
  for (auto& d : _subscriptions) d.Dispose();
  _subscriptions.clear();
}

void PawnFormation::ForceRefreshFormation() {
  if (!_target) return;
  const float r = IsAllSelect() ? _allSelectDistance : _singleFormationDistance;
  IPawnZoneWorld* zone = World();
  for (size_t i = 0; i < 2; ++i) {
    engine::Transform* follower = _followers[i].Get();
    engine::Transform* point = _followerDests[i].Get();
    if (!follower || !point) continue;
    // A follower too far off gets a spot by the leader; otherwise its own position becomes its
    // goal, so it has nowhere to go.
    if (zone && zone->IsMyFollowPawnDistanceLimitOver(follower->position()))
      Place(i, r, _deg);
    else
      point->SetPosition(follower->position());
  }
}

void PawnFormation::RefreshMovingFormationPos() {
  engine::Transform* leader = _target.Get();
  if (!leader) return;
  RefreshFormationDistance();
  // 120 degrees at 0.5 puts the points beside and slightly ahead of the leader: at yaw 0, point 0
  // is at (-0.43, 0, 0.25).
  const float a = IsAllSelect() ? 120.0f : _deg;
  const float r = IsAllSelect() ? 0.5f : _singleFormationDistance;
  for (size_t i = 0; i < 2; ++i) {
    engine::Transform* follower = _followers[i].Get();
    if (!follower) continue;
    if (engine::Vector3::Distance(follower->position(), leader->position()) < _refreshDistance) continue;
    Place(i, r, a);
    // Tells the next SetForceFormationPos to replace these moving spots even if they are within
    // range.
    _isFormationRefresh = true;
  }
}

void PawnFormation::RefreshFormationDistance() {
  // Modes above 3 keep the distances of the mode before them.
  if (static_cast<int32_t>(_curTeamSelectMode) > 3) return;
  const float distance = IsAllSelect() ? _allSelectDistance : _singleSelectDistance;
  if (distance == _distance) return;
  _distance = distance;
  _refreshDistance = IsAllSelect() ? _allSelectSelectRefreshDistance : _singleSelectRefreshDistance;
  _deg = SpreadDeg(_distance);
}

void PawnFormation::SetFomationPos() {
  engine::Transform* leader = _target.Get();
  if (!leader) return;
  for (size_t i = 0; i < 2; ++i) {
    engine::Transform* point = _followerDests[i].Get();
    if (!point) continue;
    // A point within 0.00001 of the world origin counts as not yet placed and starts at the
    // leader.
    if (point->position().sqrMagnitude() < 1e-10f) point->SetPosition(leader->position());
    if (IsAllSelect() && engine::Vector3::Distance(point->position(), leader->position()) > _refreshDistance)
      Place(i, _distance, _deg);
  }
}

void PawnFormation::SetForceFormationPos() {
  engine::Transform* leader = _target.Get();
  if (!leader || !IsAllSelect()) return;
  for (size_t i = 0; i < 2; ++i) {
    engine::Transform* point = _followerDests[i].Get();
    if (!point) continue;
    if (engine::Vector3::Distance(point->position(), leader->position()) > _distance || _isFormationRefresh)
      Place(i, _distance, _deg);
  }
  // Cleared after the loop so that both points see the flag.
  _isFormationRefresh = false;
}

}  // namespace VORN
