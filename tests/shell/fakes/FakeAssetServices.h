#pragma once
// The asset manager's services from above: the window manager's object,
// which runs the routines it is handed, and the photo-zone registry; both
// counted.
#include "engine/Behaviour.h"
#include "shell/AssetServices.h"

namespace shelltest {

// Records the window manager's routines; runs them on an object of its own.
class FakeAssetServices : public VORN::AssetServices {
 public:
  engine::Behaviour* windowManager = nullptr;
  int started = 0;
  engine::Component* photoZone = nullptr;
  int photoZoneSets = 0;
  bool StartOnWindowManager(engine::Routine& routine) override {
    if (!windowManager) return false;
    ++started;
    windowManager->StartRoutine(std::move(routine));
    return true;
  }
  engine::Component* PhotoZone() override { return photoZone; }
  void SetPhotoZone(engine::Component* zone) override {
    ++photoZoneSets;
    if (!photoZone) photoZone = zone;
  }
};

}  // namespace shelltest
