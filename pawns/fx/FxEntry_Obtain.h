#pragma once
// Loot trails: out of the dead monster, a short scatter, a pause, then an
// accelerating rush into the party leader, with the pickup sound. The
// acceleration is added once a frame, as authored.
#include <vector>

#include "pawns/fx/FxEntry.h"

namespace engine {
class TrailRenderer;
}

namespace VORN {

struct sObtainFlight {
  float _minDistance = 0.5f, _maxDistance = 1.0f;
  float _minHeight = 0.5f, _maxHeight = 1.0f;
  float _spreadingSpeed = 4.0f;
  float _startSpeed = 1.0f, _acceleration = 0.5f;
};

class FxEntry_Obtain : public FxEntry {
  VORN_ENGINE_TYPE(FxEntry_Obtain, FxEntry)
  friend struct FxContentFields;

 public:
  static constexpr float kSpeedCap = 20.0f;
  void SetTemplate(const sObtainFlight& flight) { _flight = flight; }
  engine::Routine OnPlay() override;
  // [start x, y, z].
  void Setup(std::span<const FxArg> args) override;
  void SetTarget(engine::Transform* node) override { _target = node; }
  float CurSpeed() const { return _curSpeed; }

 protected:
  engine::Vector3 _startPos;
  engine::Ref<engine::Transform> _target;
  engine::Ref<engine::TrailRenderer> _trailRenderer;
  sObtainFlight _flight;
  float _curSpeed = 0.0f;
};

class FxEntry_Obtain_New : public FxEntry {
  VORN_ENGINE_TYPE(FxEntry_Obtain_New, FxEntry)
  friend struct FxContentFields;

 public:
  static constexpr float kSpeedCap = 30.0f;
  void SetTemplate(const sObtainFlight& flight, std::vector<engine::Ref<engine::Transform>> trails) {
    _flight = flight;
    _fxTrsfs = std::move(trails);
  }
  engine::Routine OnPlay() override;
  void Setup(std::span<const FxArg> args) override;
  void SetTarget(engine::Transform* node) override { _target = node; }
  float CurSpeed() const { return _curSpeed; }

 protected:
  engine::Vector3 _startPos;
  engine::Ref<engine::Transform> _target;
  std::vector<engine::Ref<engine::Transform>> _fxTrsfs;
  std::string _fxTrsfsPaths;  // the template's trails, taken at the first set-up
  std::vector<engine::Ref<engine::TrailRenderer>> _trailRenderers;
  sObtainFlight _flight;
  float _curSpeed = 0.0f;
};

}  // namespace VORN
