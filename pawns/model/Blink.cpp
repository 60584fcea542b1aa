/*
 * Splits a blink between a routine and the frame update, which meet only in the play fields.
 * BlinkCycle picks the curve, zeroes the play time and sets its end; LateUpdate turns that time
 * into a blend shape weight and moves it on. The routine's wait therefore ends only because
 * LateUpdate keeps running. The routine holds pointers to the owner's fields, so the owner must
 * outlive it, and new curves or a new pause reach a running cycle.
 */
#include "pawns/model/Blink.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include "engine/GameObject.h"
#include "engine/Mesh.h"
#include "engine/Renderer.h"
#include "engine/Time.h"
#include "engine/math/Random.h"
#include "runtime/Utf8.h"

namespace VORN {

// Only stores the values; starting is left to Start, OnEnable or StartRandomBlink.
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
  // A curve may overshoot 1: a value of 1.2 arrives here as 120 and is set as 100.
  skinnedMesh->SetBlendShapeWeight(index, std::clamp(weight, 0.0f, 100.0f));
}

void Blink::SetBlinkWeight(float weight) {
  SetBlendShapeWeightClamp(_blinkSkinnedMeshRenderer.Get(), _blinkBlendShapeIndex, weight);
}

engine::Routine BlinkCycle(sBlinkPlayback p) {
  const sBlinkPlayback::Curves& curves = *p.curves;
  for (;;) {
    // Checked anew on each round, since the owner may have swapped the curves during a wait. It
    // also keeps the random pick below from running on an empty list.
    const int at = *p.playBlinkIndex;
    if (at < 0 || static_cast<size_t>(at) >= curves.size() || !curves[static_cast<size_t>(at)]) co_return;
    if (curves[static_cast<size_t>(at)]->length() == 0) {
      co_await engine::WaitForSecondsRealtime{*p.patternChangeWaitTime};
      continue;
    }
    *p.playBlinkIndex = engine::Random::Range(0, static_cast<int>(curves.size()));
    *p.playTime = 0.0f;
    // The pick may be absent or without keys; its length is then 0 and the wait below ends at
    // once.
    const auto& curve = curves[static_cast<size_t>(*p.playBlinkIndex)];
    *p.playMaxTime = curve && curve->length() > 0 ? curve->keys().back().time : 0.0f;
    const engine::WaitUntil waited{[p] { return *p.playTime >= *p.playMaxTime; }};
    co_await waited;
    co_await engine::WaitForSecondsRealtime{*p.patternChangeWaitTime};
  }
}

// A time equal to the end still gives a weight. With keys 0:0, 0.1:1 and 0.2:0, time 0.1 gives 100
// and time 0.25 gives false, so the caller leaves the last weight in place.
bool BlinkFrameWeight(const sBlinkPlayback::Curves& curves, int playBlinkIndex, float playTime, float playMaxTime,
                      float& weight) {
  if (curves.empty() || playBlinkIndex < 0 || static_cast<size_t>(playBlinkIndex) >= curves.size()) return false;
  const auto& curve = curves[static_cast<size_t>(playBlinkIndex)];
  if (!curve || playTime > playMaxTime) return false;
  weight = curve->Evaluate(playTime) * 100.0f;
  return true;
}

void Blink::StartRandomBlink() {
  // Two cycles would write the same play fields, so the old one stops first.
  if (_routine.IsRunning()) StopRoutine(_routine);
  _routine = StartRoutine(
      BlinkCycle({&_blinkCurves, &_patternChangeWaitTime, &_playBlinkIndex, &_playTime, &_playMaxTime}));
}

void Blink::LateUpdate() {
  if (!_blinkSkinnedMeshRenderer) return;
  float weight = 0.0f;
  if (!BlinkFrameWeight(_blinkCurves, _playBlinkIndex, _playTime, _playMaxTime, weight)) return;
  SetBlinkWeight(weight);
  // Advanced after the weight is set, so a new curve is first shown at time 0.
  _playTime += engine::Time::unscaledDeltaTime();
}

void Blink::SetBlinkCurves(std::string text) { _blinkCurves = ParseCurves(text); }

// "0:0,0.1:1;0:0" gives two curves, of two keys and one. Empty text gives none, an empty piece
// between two semicolons gives a curve without keys, and a trailing separator adds nothing.
Blink::Curves Blink::ParseCurves(const std::string& text) {
  constexpr size_t kMaxKeys = 4096, kMaxCurves = 64;
  auto number = [&text](std::string_view s) {
    float v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole piece must be a number: a leading space or a second colon throws.
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v))
      throw std::invalid_argument("blinkCurves: not a finite number in " + runtime::QuotedText(text));
    return v;
  };
  Curves curves;
  size_t keys = 0;
  std::string_view rest(text);
  while (!rest.empty()) {
    const size_t semi = rest.find(';');
    std::string_view curve = rest.substr(0, semi);
    // Without the npos test, semi + 1 would wrap to 0 and the same text would be parsed again.
    rest = semi == std::string_view::npos ? std::string_view() : rest.substr(semi + 1);
    if (curves.size() == kMaxCurves)
      throw std::invalid_argument("blinkCurves: more than 64 curves in " + runtime::QuotedText(text));
    std::vector<engine::Keyframe> frames;
    while (!curve.empty()) {
      const size_t comma = curve.find(',');
      const std::string_view key = curve.substr(0, comma);
      curve = comma == std::string_view::npos ? std::string_view() : curve.substr(comma + 1);
      const size_t colon = key.find(':');
      // The key limit counts over all curves together, not per curve.
      if (colon == std::string_view::npos || ++keys > kMaxKeys)
        throw std::invalid_argument("blinkCurves: not time:value keys in " + runtime::QuotedText(text));
      frames.push_back({number(key.substr(0, colon)), number(key.substr(colon + 1))});
    }
    curves.push_back(std::make_shared<engine::AnimationCurve>(std::move(frames)));
  }
  return curves;
}

engine::Routine Blink::Start() {
  // Does nothing if OnEnable already started the cycle.
  if (!_routine.IsRunning() && !_blinkCurves.empty()) {
    if (!_blinkSkinnedMeshRenderer) _blinkSkinnedMeshRenderer = gameObject()->GetComponent<engine::SkinnedMeshRenderer>();
    if (_blinkSkinnedMeshRenderer) StartRandomBlink();
  }
  return {};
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
  // A blink cut short would otherwise leave the lid partly closed.
  SetBlinkWeight(0.0f);
}

}  // namespace VORN
