#pragma once
// A scenery object that fades out while a player pawn stands behind it and
// back in once nobody has said so for a while. The zone world tells it each
// frame the pawn stays hidden behind it.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace engine {
class Material;
class Renderer;
class Shader;
}  // namespace engine

namespace VORN {

class PlayerPawn;

class TransparentObject final : public engine::Behaviour {
  VORN_ENGINE_TYPE(TransparentObject, engine::Behaviour)

 public:
  static constexpr const char* kTransparentShader = "VORN/TransparentTextureShader";
  // The shader scenery is drawn with while nobody stands behind it.
  static constexpr const char* kSceneryShader = "VORN/Scenery";
  static constexpr const char* kColor = "_Color";
  static constexpr int kTransparentQueue = 3000;
  // The curve's time read for the fade speed, and the alpha a step takes at speed 1.
  static constexpr float kCurveTime = 0.01f;
  static constexpr float kAlphaStep = 0.03f;

  void BecomeTransparent(PlayerPawn* pawn);
  void SetMaterialTransparent();
  void BecomeOpaque();

  bool IsTransparent() const { return _isTransparent; }
  PlayerPawn* TargetPawn() const { return _targetPawn.Get(); }
  const std::vector<engine::Ref<engine::Renderer>>& Renderers() const { return _renderers; }

 protected:
  void Awake() override;

 private:
  engine::Routine FadeOut();
  engine::Routine Hold();
  engine::Routine FadeIn();

  std::vector<engine::Ref<engine::Renderer>> _renderers;
  engine::Ref<PlayerPawn> _targetPawn;
  bool _isTransparent = false;
  float _timer = 0.0f;
  std::vector<std::vector<engine::Ref<engine::Material>>> _orgSubMaterials;
  std::vector<std::vector<engine::Ref<engine::Shader>>> _orgShaders;
  engine::RoutineHandle _fadeOut;
  engine::RoutineHandle _fadeIn;
};

// The scenery's shaders, opaque and see-through, with the properties a fade
// writes; the client registers them with its other shaders.
void RegisterSceneryShaders();

}  // namespace VORN
