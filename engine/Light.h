#pragma once
// A scene light, headless: its kind and strength are state; what a world
// changes is its transform (the sun's direction).
#include "engine/Behaviour.h"

namespace engine {

// How a light was baked: kept so the light-map merge can restore it on a
// map loaded from a bundle.
struct LightBakingOutput {
  bool isBaked = false;
  int lightmapBakeType = 0;
  int mixedLightingMode = 0;
  int occlusionMaskChannel = -1;
  int probeOcclusionLightIndex = -1;
};

enum class LightType { Spot = 0, Directional = 1, Point = 2 };

class Light final : public Behaviour {
  VORN_ENGINE_TYPE(Light, Behaviour)

 public:
  LightType type() const { return type_; }
  void SetType(LightType type) { type_ = type; }
  float intensity() const { return intensity_; }
  void SetIntensity(float intensity) { intensity_ = intensity; }
  LightBakingOutput& bakingOutput() { return baking_; }

 private:
  LightType type_ = LightType::Directional;
  float intensity_ = 1.0f;
  LightBakingOutput baking_;
};

}  // namespace engine
