#pragma once
// A hero's eye blink: one of several authored curves drives the eyelid
// blend shape of the face mesh, picked at random for each blink, with a
// pause between blinks. Runs on real time, so it keeps going while the game
// is paused.
#include <memory>
#include <string>
#include <vector>

#include "engine/AnimationCurve.h"
#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace engine {
class SkinnedMeshRenderer;
}

namespace VORN {

// The blink cycle both the component and the pawn model run on their own
// fields: the playback state is the owner's, the routine only steps it.
struct sBlinkPlayback {
  using Curves = std::vector<std::shared_ptr<engine::AnimationCurve>>;  // an entry may be absent
  const Curves* curves = nullptr;
  const float* patternChangeWaitTime = nullptr;
  int* playBlinkIndex = nullptr;
  float* playTime = nullptr;
  float* playMaxTime = nullptr;
};
// Picks a curve at random per blink and waits the pause after it; ends at an
// absent current curve, waits again at one without keys.
engine::Routine BlinkCycle(sBlinkPlayback playback);
// The weight of the current curve at the play time (times 100), or false
// once the curve is over or absent.
bool BlinkFrameWeight(const sBlinkPlayback::Curves& curves, int playBlinkIndex, float playTime, float playMaxTime,
                      float& weight);

class Blink : public engine::Behaviour {
  VORN_ENGINE_TYPE(Blink, engine::Behaviour)

 public:
  using Curves = sBlinkPlayback::Curves;

  void SetData(engine::SkinnedMeshRenderer* skinnedMesh, int blinkBlendShapeIndex, float patternChangeWaitTime,
               Curves curves);
  void SetBlinkWeight(float weight);
  // Limits the weight to 0..100; nothing without a mesh with blend shapes
  // or with a negative index.
  static void SetBlendShapeWeightClamp(engine::SkinnedMeshRenderer* skinnedMesh, int index, float weight);
  void StartRandomBlink();

  // Content: the blend shape, the pause, and the curves as keys
  // "time:value,time:value;..." one curve after another. Malformed text
  // throws std::invalid_argument.
  void SetBlinkBlendShapeIndex(int index) { _blinkBlendShapeIndex = index; }
  void SetPatternChangeWaitTime(float seconds) { _patternChangeWaitTime = seconds; }
  void SetBlinkCurves(std::string curves);
  // Content's curves, "time:value,..." a curve, curves split by ';'; throws
  // std::invalid_argument naming a malformed text.
  static Curves ParseCurves(const std::string& text);

  int PlayBlinkIndex() const { return _playBlinkIndex; }
  float PlayTime() const { return _playTime; }
  bool IsRunning() const { return _routine.IsRunning(); }

 protected:
  // A template sets its curves after enabling it: the first frame starts them.
  engine::Routine Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  engine::Ref<engine::SkinnedMeshRenderer> _blinkSkinnedMeshRenderer;
  int _blinkBlendShapeIndex = 0;
  float _patternChangeWaitTime = 2.0f;
  Curves _blinkCurves;
  int _playBlinkIndex = 0;
  float _playTime = 0.0f;
  float _playMaxTime = 1.0f;
  engine::RoutineHandle _routine;
};

}  // namespace VORN
