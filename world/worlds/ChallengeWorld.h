#pragma once
// The base of the challenge tower's floors: once a floor's boss has died the
// party walks through a portal cut scene; the instance's clear takes it away.
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "world/zone/ZoneWorld.h"

namespace VORN {

class BaseCutScene;

class WORLD_BaseVevirureChallenge : public ZoneWorld {
  VORN_ENGINE_TYPE(WORLD_BaseVevirureChallenge, ZoneWorld)

 public:
  static constexpr const char* kPortalCutScene = "CUT_Portal_Outtro";

  void PlayInstanceOuttroCutScene() override;
  void StopInstanceOuttroCutScene() override;
  engine::Routine PlayOuttroCutScene_Async();
  BaseCutScene* OuttroCutScene() const { return _outtroCutScene.Get(); }

 private:
  engine::Ref<BaseCutScene> _outtroCutScene;
};

}  // namespace VORN
