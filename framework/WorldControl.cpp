/*
 * Looks up the world's anchor transforms by path in Awake, after the base class's own Awake, and
 * forwards the post-processing and active-scene calls to the core map, doing nothing while none is
 * set.
 */
#include "framework/WorldControl.h"

namespace Arvelin {

void WorldControl::Awake() {
  Control::Awake();
  SetWorldRootTM();
}

void WorldControl::SetWorldRootTM() {
  _tmCameraRoot = Find("WORLD_CAMERA");
  _tmLightRoot = Find("WORLD_LIGHT");
  _tmEnvRoot = Find("WORLD_ENV");
  _tmCharRoot = Find("WORLD_CHAR");
  // These four are found by a path through WORLD_CHAR, so renaming that parent breaks them as
  // well.
  _tmCharRoot_TeamPC = Find("WORLD_CHAR/TM_TeamPCRoot");
  _tmCharRoot_NPC = Find("WORLD_CHAR/TM_NPCRoot");
  _tmCharRoot_Monster = Find("WORLD_CHAR/TM_MonsterRoot");
  _tmCharRoot_OtherPC = Find("WORLD_CHAR/TM_OtherPCRoot");
  _tmEtcRoot = Find("WORLD_ETC");
}

void WorldControl::EnablePostProcessing() {
  if (_coreMap) _coreMap->EnablePostProcessing();
}

void WorldControl::DisablePostProcessing() {
  if (_coreMap) _coreMap->DisablePostProcessing();
}

void WorldControl::SetActiveScene() {
  if (_coreMap) _coreMap->SetActiveScene();
}

}  // namespace Arvelin
