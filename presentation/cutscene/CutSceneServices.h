#pragma once
// What the draw cut scenes ask of the field world (the world layer answers;
// until then nothing changes): the field world's post-processing and the
// scene fog, which a cut scene turns off while it plays, and where the
// scouting appearance scene hands the player back.
#include <cstdint>

namespace VORN {

class ICutSceneWorld {
 public:
  virtual ~ICutSceneWorld() = default;
  // WorldManager::curZoneWorld's Enable/DisablePostProcessing; nothing
  // without a field world.
  virtual void SetFieldPostProcessing(bool /*on*/) {}
  // The scene fog (the render settings of the field's scenes).
  virtual void SetSceneFog(bool /*on*/) {}
  // The field world's scene made the active scene again.
  virtual void SetFieldSceneActive() {}
  // WorldManager::OpenScoutWorld for the hero (no action), and
  // WorldManager::CloseScoutRoom(true, true).
  virtual void OpenScoutWorld(int64_t /*characterIndex*/) {}
  virtual void CloseScoutRoom() {}
};

class CutSceneServices {
 public:
  static ICutSceneWorld& World();
  // None puts the neutral default back.
  static void SetWorld(ICutSceneWorld* world);
};

}  // namespace VORN
