/*
 * Keeps a process-wide table of cameras by name and drives the world main camera through it. Each
 * operation on that camera checks that the key is registered and that the lookup gave a camera,
 * and otherwise does nothing.
 */
#include "shell/CameraManager.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/audio/AudioSource.h"
#include "framework/BaseSoundManager.h"

namespace VORN {

std::map<std::string, engine::Ref<BaseCamera>, std::less<>>& CameraManager::_cameras() {
  // The transparent comparator lets find take a string_view without building a string.
  static std::map<std::string, engine::Ref<BaseCamera>, std::less<>> cameras;
  return cameras;
}

bool CameraManager::IsCamera(std::string_view key_) { return _cameras().find(key_) != _cameras().end(); }

void CameraManager::RemoveCamera(std::string_view key_) {
  const auto it = _cameras().find(key_);
  if (it != _cameras().end()) _cameras().erase(it);
}

void CameraManager::SetObserverCam(engine::Transform* transform_, eCameraMode /*mode_ is not used*/) {
  if (!IsCamera(kWorldMain)) return;
  WorldCamera* cam = GetCamera<WorldCamera>(kWorldMain);
  if (!cam) return;
  // A null transform ends the override and gives the camera back to its rig.
  if (!transform_) {
    cam->SetActiveRig(true);
    cam->ResetTarget();
    return;
  }
  cam->SetActiveRig(false);
  // The pose is copied once, so later moves of the transform need another call.
  cam->SetPositionAndRotation(transform_->position(), transform_->rotation());
}

bool CameraManager::IsObserverCamMode() {
  const WorldCamera* cam = IsCamera(kWorldMain) ? GetCamera<WorldCamera>(kWorldMain) : nullptr;
  return cam && cam->GetActiveRig();
}

void CameraManager::AttachAudioListenerAtWorldMain() {
  if (!IsCamera(kWorldMain)) return;
  WorldCamera* cam = GetCamera<WorldCamera>(kWorldMain);
  engine::AudioListener* listener = Arvelin::BaseSoundManager::audioListener();
  if (!cam || !listener) return;
  listener->transform()->SetParent(cam->transform(), false);
}

}  // namespace VORN
