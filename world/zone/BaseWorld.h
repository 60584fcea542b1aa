#pragma once
// The root object of a world scene in the game: the framework's world
// control, registered in the world registry under its own class as soon as it
// is created, with the character lighting the scene sets.
#include "engine/math/Color.h"
#include "framework/WorldControl.h"

namespace VORN {

struct sWorldCharacterLitInfo {
  float ColorIntensity = 0.0f;
  engine::Color ColorA;
  engine::Color RimColor;
  engine::Color SpecularColor;
};

class BaseWorld : public Arvelin::WorldControl {
  VORN_ENGINE_TYPE(BaseWorld, Arvelin::WorldControl)

 public:
  sWorldCharacterLitInfo WorldCharacterLitInfo() const { return _worldCharacterLitInfo; }

 protected:
  BaseWorld() = default;
  void Awake() override;

  engine::Ref<engine::Transform> _tmCameraPosition;
  sWorldCharacterLitInfo _worldCharacterLitInfo;
};

}  // namespace VORN
