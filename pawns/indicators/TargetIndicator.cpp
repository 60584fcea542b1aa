/*
 * Draws a cubic Bezier arc between two transforms through a LineRenderer and drives its whole life
 * from Update. SetTarget stores the two ends and raises _isGrid; from then on Grow rebuilds the
 * points each frame while _maxProgress climbs from 0 to 1. Once it reaches 1, Fade lowers the
 * middle alpha key until Return resets the state and gives the line up. _isGrid stays set during
 * the fade, so the arc keeps following both ends until the last frame.
 */
#include "pawns/indicators/TargetIndicator.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/math/Mathf.h"
#include "pawns/indicators/IndicatorFactory.h"

namespace VORN {

void TargetIndicator::BuildTemplate(engine::GameObject& root) {
  auto* line = root.AddComponent<engine::LineRenderer>();
  line->SetEndWidth(0.05f);
  auto* self = root.AddComponent<TargetIndicator>();
  self->_line = line;
  self->SetShape(3.0f, 2.0f, 2.0f);
}

void TargetIndicator::Awake() {
  IndicatorControl::Awake();
  _colorKeys = {engine::GradientColorKey{engine::Color(1, 1, 1, 1), 0.0f},
                engine::GradientColorKey{engine::Color(1, 1, 1, 1), 1.0f}};
  _alphaKeys = {engine::GradientAlphaKey{0.0f, 0.05f}, engine::GradientAlphaKey{1.0f, 0.5f},
                engine::GradientAlphaKey{0.0f, 0.95f}};
  _lineGradient.AssignKeys(_colorKeys, _alphaKeys);
  _linePoints.reserve(kMaxPoints);
  if (!_line) _line = CachedGameObject()->GetComponent<engine::LineRenderer>();
  // The line's points grow with the curve frame by frame: room for all of
  // them from the start.
  if (engine::LineRenderer* line = _line.Get()) {
    const int count = line->positionCount();
    line->SetPositionCount(kMaxPoints);
    line->SetPositionCount(count);
  }
}

// The four weights add up to 1: at progress 0 only p0 counts, at 1 only p3, and at 0.5 they are
// 0.125, 0.375, 0.375 and 0.125.
engine::Vector3 TargetIndicator::CalculBezierCurvePoint(float progress, const engine::Vector3& p0,
                                                        const engine::Vector3& p1, const engine::Vector3& p2,
                                                        const engine::Vector3& p3) {
  const float t = progress;
  const float u = 1.0f - t;
  const float uu = u * u;
  const float tt = t * t;
  return p0 * (uu * u) + p1 * (3.0f * uu * t) + p2 * (3.0f * u * tt) + p3 * (tt * t);
}

void TargetIndicator::WriteGradient() {
  _lineGradient.AssignKeys(_colorKeys, _alphaKeys);
  if (engine::LineRenderer* line = _line.Get()) line->SetColorGradient(_lineGradient);
}

// Does nothing on an inactive object, so a line taken out inactive starts from the state that
// Return reset earlier.
void TargetIndicator::Init() {
  engine::GameObject* go = CachedGameObject();
  if (!go || !go->activeSelf()) return;
  _isGrid = false;
  _maxProgress = 0.0f;
  _alphaKeys[1].alpha = 1.0f;
  WriteGradient();
  if (engine::LineRenderer* line = _line.Get()) line->SetPositionCount(0);
}

void TargetIndicator::SetTarget(eTeamTags teamTag_, engine::Material* mat_, engine::Transform* finder_,
                                engine::Transform* target_) {
  Init();
  if (!finder_ || !target_) {
    // Nothing to link: the line goes back rather than being lost to its pool.
    if (IndicatorFactory* f = _owner.Get()) f->ReturnTargetIndicator(this);
    return;
  }
  CachedGameObject()->SetActive(true);
  _inPool = false;
  _finder = finder_;
  _target = target_;
  engine::LineRenderer* line = _line.Get();
  if (line) {
    line->SetSharedMaterial(mat_);
    line->SetColorGradient(_lineGradient);
    // The end width is 0.05 from the template, so the line tapers towards the target, more
    // strongly for BlueTeam.
    if (teamTag_ == eTeamTags::RedTeam) line->SetStartWidth(0.1f);
    if (teamTag_ == eTeamTags::BlueTeam) line->SetStartWidth(0.3f);
  }
  _isGrid = true;
}

void TargetIndicator::Update() {
  if (_isGrid) Grow();
  engine::GameObject* go = CachedGameObject();
  if (go && go->activeInHierarchy() && _maxProgress >= 1.0f) Fade();
}

void TargetIndicator::Grow() {
  engine::Transform* finder = _finder.Get();
  engine::Transform* target = _target.Get();
  if (!finder || !target) {
    _isGrid = false;
    Return();
    return;
  }
  _linePoints.clear();
  const engine::Vector3 p0 = finder->position();
  const engine::Vector3 p3 = target->position();
  // Half the distance, capped: ends 4 apart give a height of 2 and a second control point 0.6 up;
  // ends 10 apart give 3 and 0.9.
  _curHeight = engine::Mathf::Min(0.5f * engine::Vector3::Distance(p0, p3), _maxHeight);
  _curvePoint1 = p0 + engine::Vector3::up() * _curHeight;
  _curvePoint2 = p3 + engine::Vector3::up() * (_curHeight * 0.3f);
  for (float t = 0.0f; t < _maxProgress && _linePoints.size() < static_cast<size_t>(kMaxPoints); t += 0.01f) {
    _linePoints.push_back(CalculBezierCurvePoint(t, finder->position(), _curvePoint1, _curvePoint2, target->position()));
  }
  if (engine::LineRenderer* line = _line.Get()) {
    line->SetPositionCount(static_cast<int>(_linePoints.size()));
    line->SetPositions(_linePoints);
  }
  // Raised after drawing, so the first frame has no points. At speed 2 the arc is complete after
  // half a second.
  _maxProgress = engine::Mathf::Min(_maxProgress + engine::Time::deltaTime() * _gridSpeed, 1.0f);
}

void TargetIndicator::Fade() {
  // Only the middle key changes, as the outer two are already 0. From 1 at speed 2 this takes half
  // a second.
  _alphaKeys[1].alpha -= engine::Time::deltaTime() * _hideSpeed;
  WriteGradient();
  if (_alphaKeys[1].alpha <= 0.0f) Return();
}

void TargetIndicator::Return() {
  // Must come before the object is deactivated, or Init would skip the reset.
  Init();
  if (IndicatorFactory* f = _owner.Get()) {
    f->ReturnTargetIndicator(this);
  } else if (engine::GameObject* go = CachedGameObject()) {
    go->SetActive(false);
  }
}

}  // namespace VORN
