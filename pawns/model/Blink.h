#pragma once
// A hero's eye blink: one of several authored curves drives the eyelid
// blend shape of the face mesh, picked at random for each blink, with a
// pause between blinks. Runs on real time, so it keeps going while the game
// is paused.
#include <memory>
#include <vector>

#include "engine/AnimationCurve.h"
#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace engine {
class SkinnedMeshRenderer;
}

namespace VORN {

class Blink : public engine::Behaviour {
  VORN_ENGINE_TYPE(Blink, engine::Behaviour)

 public:
  using Curves = std::vector<std::shared_ptr<engine::AnimationCurve>>;  // an entry may be absent

  void SetData(engine::SkinnedMeshRenderer* skinnedMesh, int blinkBlendShapeIndex, float patternChangeWaitTime,
               Curves curves);
  void SetBlinkWeight(float weight);
  // Limits the weight to 0..100; nothing without a mesh with blend shapes
  // or with a negative index.
  static void SetBlendShapeWeightClamp(engine::SkinnedMeshRenderer* skinnedMesh, int index, float weight);
  void StartRandomBlink();

  int PlayBlinkIndex() const { return _playBlinkIndex; }
  float PlayTime() const { return _playTime; }
  bool IsRunning() const { return _routine.IsRunning(); }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  engine::Routine BlinkRoutine();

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
