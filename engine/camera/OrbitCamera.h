#pragma once
// A virtual camera circling its follow target on three rings: top (0),
// middle (1), bottom (2), each a height and a radius. The horizontal axis
// is the heading in degrees (wrapping at ±180), the vertical axis runs from
// the bottom ring (0) to the top ring (1):
//
//   position = follow + rotateY(X) · (0, h(Y), −r(Y))
//
// with h and r linear from bottom to middle over Y 0..0.5 and from middle to
// top over 0.5..1. Each step an axis moves by input × speed × dt; the input
// stays until changed. The camera looks at its look-at target (its follow
// target without one). Obstacle avoidance casts a ray from that target to
// the camera against its layers and pulls the camera in in front of a hit,
// then lets it out again, each with its own damping; with nothing hit it
// changes nothing.
#include <array>
#include <cstdint>
#include <memory>

#include "engine/camera/VirtualCamera.h"

namespace engine {

class OrbitCamera : public VirtualCamera {
  VORN_ENGINE_TYPE(OrbitCamera, VirtualCamera)

 public:
  struct Orbit {
    float height = 0.0f;
    float radius = 0.0f;
  };
  // Two cameras can share one ring list.
  using Orbits = std::array<Orbit, 3>;

  struct Axis {
    float value = 0.0f;
    float inputValue = 0.0f;
    float maxSpeed = 0.0f;  // per unit of input per second
  };

  struct ObstacleAvoidance {
    bool enabled = false;
    int32_t collideAgainst = 0;      // layer mask
    float damping = 0.5f;            // seconds to come back out
    float dampingWhenOccluded = 5.0f;  // seconds to pull in
  };

  OrbitCamera();

  const std::shared_ptr<Orbits>& orbits() const { return orbits_; }
  void SetOrbits(std::shared_ptr<Orbits> orbits);

  Axis& xAxis() { return x_; }
  const Axis& xAxis() const { return x_; }
  Axis& yAxis() { return y_; }
  const Axis& yAxis() const { return y_; }

  ObstacleAvoidance& obstacleAvoidance() { return avoidance_; }

  // Height and radius at a vertical axis value.
  Orbit OrbitAt(float y) const;
  // The offset from the follow target at these axis values.
  Vector3 OffsetAt(float x, float y) const;

  void ForceCameraPosition(const Vector3& position, const Quaternion& rotation) override;

 protected:
  void ComputePose(float dt, Vector3& position, Quaternion& rotation) override;

 private:
  std::shared_ptr<Orbits> orbits_;
  Axis x_;
  Axis y_;
  ObstacleAvoidance avoidance_;
  float pulledDistance_ = -1.0f;  // along the ray while pulled in; negative: not
};

}  // namespace engine
