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

engine::Routine BlinkCycle(sBlinkPlayback p) {
  const sBlinkPlayback::Curves& curves = *p.curves;
  for (;;) {
    const int at = *p.playBlinkIndex;
    if (at < 0 || static_cast<size_t>(at) >= curves.size() || !curves[static_cast<size_t>(at)]) co_return;
    if (curves[static_cast<size_t>(at)]->length() == 0) {
      co_await engine::WaitForSecondsRealtime{*p.patternChangeWaitTime};
      continue;
    }
    *p.playBlinkIndex = engine::Random::Range(0, static_cast<int>(curves.size()));
    *p.playTime = 0.0f;
    const auto& curve = curves[static_cast<size_t>(*p.playBlinkIndex)];
    *p.playMaxTime = curve && curve->length() > 0 ? curve->keys().back().time : 0.0f;
    const engine::WaitUntil waited{[p] { return *p.playTime >= *p.playMaxTime; }};
    co_await waited;
    co_await engine::WaitForSecondsRealtime{*p.patternChangeWaitTime};
  }
}

bool BlinkFrameWeight(const sBlinkPlayback::Curves& curves, int playBlinkIndex, float playTime, float playMaxTime,
                      float& weight) {
  if (curves.empty() || playBlinkIndex < 0 || static_cast<size_t>(playBlinkIndex) >= curves.size()) return false;
  const auto& curve = curves[static_cast<size_t>(playBlinkIndex)];
  if (!curve || playTime > playMaxTime) return false;
  weight = curve->Evaluate(playTime) * 100.0f;
  return true;
}

void Blink::StartRandomBlink() {
  if (_routine.IsRunning()) StopRoutine(_routine);
  _routine = StartRoutine(
      BlinkCycle({&_blinkCurves, &_patternChangeWaitTime, &_playBlinkIndex, &_playTime, &_playMaxTime}));
}

void Blink::LateUpdate() {
  if (!_blinkSkinnedMeshRenderer) return;
  float weight = 0.0f;
  if (!BlinkFrameWeight(_blinkCurves, _playBlinkIndex, _playTime, _playMaxTime, weight)) return;
  SetBlinkWeight(weight);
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
