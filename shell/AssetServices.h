#pragma once
// What the game asset manager asks of the layers above: the window manager
// (the object its own loads run on) and the world manager's photo-zone
// stage. The UI and world layers register one implementation at start-up
// (AssetManager::SetServices); until then the window manager's loads run on
// the asset manager's own object and no stage is registered.
#include "engine/Component.h"
#include "engine/Routine.h"

namespace VORN {

class AssetServices {
 public:
  virtual ~AssetServices() = default;
  // Starts a routine on the window manager's object (UIManager::LoadAsset<T>
  // runs there); false when there is no window manager.
  virtual bool StartOnWindowManager(engine::Routine& /*routine*/) { return false; }
  // WorldManager::PhotoZone; SetPhotoZone keeps a stage already registered.
  virtual engine::Component* PhotoZone() { return nullptr; }
  virtual void SetPhotoZone(engine::Component* /*photoZone*/) {}
};

}  // namespace VORN
