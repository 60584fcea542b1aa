#pragma once
// A scene light, headless: its kind and strength are state; what a world
// changes is its transform (the sun's direction).
#include "engine/Behaviour.h"

namespace engine {

enum class LightType { Spot = 0, Directional = 1, Point = 2 };

class Light final : public Behaviour {
  VORN_ENGINE_TYPE(Light, Behaviour)

 public:
  LightType type() const { return type_; }
  void SetType(LightType type) { type_ = type; }
  float intensity() const { return intensity_; }
  void SetIntensity(float intensity) { intensity_ = intensity; }

 private:
  LightType type_ = LightType::Directional;
  float intensity_ = 1.0f;
};

}  // namespace engine
