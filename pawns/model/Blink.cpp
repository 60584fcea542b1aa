#include "pawns/model/Blink.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Mesh.h"
#include "engine/Renderer.h"
#include "engine/Time.h"
#include "engine/math/Random.h"

namespace VORN {

void Blink::SetData(engine::SkinnedMeshRenderer* skinnedMesh, int blinkBlendShapeIndex, float patternChangeWaitTime,
                    Curves curves) {
  _blinkSkinnedMeshRenderer = skinnedMesh;
  _blinkBlendShapeIndex = blinkBlendShapeIndex;
  _patternChangeWaitTime = patternChangeWaitTime;
  _blinkCurves = std::move(curves);
}

void Blink::SetBlendShapeWeightClamp(engine::SkinnedMeshRenderer* skinnedMesh, int index, float weight) {
  if (!skinnedMesh || index < 0) return;
  engine::Mesh* mesh = skinnedMesh->sharedMesh();
  if (!mesh || mesh->blendShapeCount() <= 0) return;
  skinnedMesh->SetBlendShapeWeight(index, std::clamp(weight, 0.0f, 100.0f));
}

void Blink::SetBlinkWeight(float weight) {
  SetBlendShapeWeightClamp(_blinkSkinnedMeshRenderer.Get(), _blinkBlendShapeIndex, weight);
}

void Blink::StartRandomBlink() {
  if (_routine.IsRunning()) StopRoutine(_routine);
  _routine = StartRoutine(BlinkRoutine());
}

engine::Routine Blink::BlinkRoutine() {
  for (;;) {
    if (_playBlinkIndex < 0 || static_cast<size_t>(_playBlinkIndex) >= _blinkCurves.size() ||
        !_blinkCurves[static_cast<size_t>(_playBlinkIndex)])
      co_return;
    if (_blinkCurves[static_cast<size_t>(_playBlinkIndex)]->length() == 0) {
      co_await engine::WaitForSecondsRealtime{_patternChangeWaitTime};
      continue;
    }
    _playBlinkIndex = engine::Random::Range(0, static_cast<int>(_blinkCurves.size()));
    _playTime = 0.0f;
    const auto& curve = _blinkCurves[static_cast<size_t>(_playBlinkIndex)];
    _playMaxTime = curve && curve->length() > 0 ? curve->keys().back().time : 0.0f;
    co_await engine::WaitUntil{[this] { return _playTime >= _playMaxTime; }};
    co_await engine::WaitForSecondsRealtime{_patternChangeWaitTime};
  }
}

void Blink::LateUpdate() {
  engine::SkinnedMeshRenderer* mesh = _blinkSkinnedMeshRenderer.Get();
  if (!mesh || _blinkCurves.empty()) return;
  if (_playBlinkIndex < 0 || static_cast<size_t>(_playBlinkIndex) >= _blinkCurves.size()) return;
  const auto& curve = _blinkCurves[static_cast<size_t>(_playBlinkIndex)];
  if (!curve || _playTime > _playMaxTime) return;
  SetBlinkWeight(curve->Evaluate(_playTime) * 100.0f);
  _playTime += engine::Time::unscaledDeltaTime();
}

void Blink::OnEnable() {
  if (!_blinkSkinnedMeshRenderer) _blinkSkinnedMeshRenderer = gameObject()->GetComponent<engine::SkinnedMeshRenderer>();
  if (!_blinkSkinnedMeshRenderer) return;
  _playTime = 0.0f;
  if (_blinkCurves.empty()) return;
  StartRandomBlink();
}

void Blink::OnDisable() {
  if (!_blinkSkinnedMeshRenderer) return;
  if (_routine.IsRunning()) StopRoutine(_routine);
  _routine = {};
  SetBlinkWeight(0.0f);
}

}  // namespace VORN
