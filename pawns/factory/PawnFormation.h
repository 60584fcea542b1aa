#pragma once
// The own party's formation: two destination points behind the leader, one
// to the left ("LEFT", follower 0) and one to the right ("RIGHT", follower
// 1), that follow the leader's place and facing, spread by the party's select
// mode, and are refreshed when the leader stops, when the mode changes, when
// the leader's crowd-control state changes and while the leader moves.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Transform.h"
#include "rx/Disposable.h"
#include "shell/Extensions.h"

namespace VORN {

class IPawnZoneWorld;

class PawnFormation : public engine::Behaviour {
  VORN_ENGINE_TYPE(PawnFormation, engine::Behaviour)

 public:
  // "PAWN_FORMATION" under the own-party root of `world` (the current zone
  // world when none is named), with "LEFT" and "RIGHT" as its children. It
  // reads that world's leader and mode for its life, whichever world is
  // current.
  static PawnFormation* CreatePawnFormation(IPawnZoneWorld* world);
  IPawnZoneWorld* World() const;
  // The follower index of a party slot, the leader slot apart.
  static int32_t FollowerIndex(int32_t slot, int32_t leaderSlot);

  void SetLeader(engine::Transform* leader) { _target = leader; }
  engine::Transform* Leader() const { return _target.Get(); }
  void SetFollower(engine::Transform* follower, int32_t slot, int32_t leaderSlot);
  engine::Transform* GetFormation(int32_t slot, int32_t leaderSlot) const;
  engine::Transform* FollowerDest(int32_t index) const { return _followerDests[static_cast<size_t>(index)].Get(); }

  void ForceRefreshFormation();
  void RefreshMovingFormationPos();
  void RefreshFormationDistance();
  void SetFomationPos();
  void SetForceFormationPos();

  bool IsAllSelect() const { return Extensions::IsAllSelectMode(_curTeamSelectMode); }
  float Deg() const { return _deg; }
  float Distance() const { return _distance; }
  float RefreshDistance() const { return _refreshDistance; }
  eTeamSelectMode CurTeamSelectMode() const { return _curTeamSelectMode; }

  // Start's work, for a formation made before its first frame.
  void Setup();

 protected:
  engine::Routine Start() override;
  void OnDestroy() override;

 private:
  void Place(size_t index, float r, float a);
  static float SpreadDeg(float d);

  // The owning world, valid while its party root (when it has one) stands.
  IPawnZoneWorld* _world = nullptr;
  engine::Ref<engine::Transform> _worldRoot;
  bool _hasWorldRoot = false;
  engine::Ref<engine::Transform> _target;
  std::array<engine::Ref<engine::Transform>, 2> _followers;
  std::array<engine::Ref<engine::Transform>, 2> _followerDests;
  float _deg = 0.0f;
  float _distance = 0.0f;
  float _refreshDistance = 0.0f;
  float _allSelectDistance = 1.0f;
  float _singleSelectDistance = 2.0f;
  float _allSelectSelectRefreshDistance = 1.5f;
  float _singleSelectRefreshDistance = 3.0f;
  float _singleFormationDistance = 3.0f;
  bool _isLeaderMoveing = false;
  bool _isFormationRefresh = false;
  eTeamSelectMode _curTeamSelectMode = eTeamSelectMode::ALL_SELECT;
  bool _isSetup = false;
  std::vector<rx::Disposable> _subscriptions;
};

}  // namespace VORN
