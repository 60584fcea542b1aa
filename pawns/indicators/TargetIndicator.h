#pragma once
// The curved line that briefly links a pawn to the target it has just
// picked: it grows over an arc from the finder's head to the target's,
// follows both while they move, fades in the middle and goes back to its
// pool (also when either end disappears, or on the clear event).
#include <array>
#include <cstdint>
#include <vector>

#include "engine/Ref.h"
#include "engine/Renderer.h"
#include "engine/math/Vector3.h"
#include "pawns/core/PawnTypes.h"
#include "pawns/indicators/SkillIndicator.h"

namespace VORN {

class TargetIndicator final : public IndicatorControl {
  VORN_ENGINE_TYPE(TargetIndicator, IndicatorControl)

 public:
  static constexpr int kMaxPoints = 128;  // the curve has at most 101

  static void BuildTemplate(engine::GameObject& root);

  void SetTarget(eTeamTags teamTag_, engine::Material* mat_, engine::Transform* finder_, engine::Transform* target_);
  using IndicatorControl::Init;
  void Init();
  static engine::Vector3 CalculBezierCurvePoint(float progress, const engine::Vector3& p0, const engine::Vector3& p1,
                                                const engine::Vector3& p2, const engine::Vector3& p3);
  void Return();

  engine::LineRenderer* line() const { return _line.Get(); }
  bool isGrid() const { return _isGrid; }
  float maxProgress() const { return _maxProgress; }
  float curHeight() const { return _curHeight; }
  const engine::Vector3& curvePoint1() const { return _curvePoint1; }
  const engine::Vector3& curvePoint2() const { return _curvePoint2; }
  float middleAlpha() const { return _alphaKeys[1].alpha; }
  void SetShape(float maxHeight, float gridSpeed, float hideSpeed) {
    _maxHeight = maxHeight;
    _gridSpeed = gridSpeed;
    _hideSpeed = hideSpeed;
  }

 protected:
  friend class IndicatorFactory;
  void Awake() override;
  void Update() override;

 private:
  void Grow();
  void Fade();
  void WriteGradient();

  engine::Ref<engine::LineRenderer> _line;
  float _maxHeight = 3.0f;
  float _gridSpeed = 2.0f;
  float _hideSpeed = 2.0f;
  float _curHeight = 0.0f;
  float _maxProgress = 0.0f;
  bool _isGrid = false;
  engine::Ref<engine::Transform> _finder;
  engine::Ref<engine::Transform> _target;
  engine::Vector3 _curvePoint1;
  engine::Vector3 _curvePoint2;
  engine::Gradient _lineGradient;
  std::array<engine::GradientColorKey, 2> _colorKeys{};
  std::array<engine::GradientAlphaKey, 3> _alphaKeys{};
  std::vector<engine::Vector3> _linePoints;

  engine::Ref<IndicatorFactory> _owner;
  bool _inPool = false;
};

}  // namespace VORN
