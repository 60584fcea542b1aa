#pragma once
// The pet preview stage and the map that shows it while the pet map is
// open. The stage is made once from the asset "PhotoZone" and registered
// with the world manager; the dress room asks it for its other camera too.
#include "engine/Ref.h"
#include "framework/MapControl.h"
#include "rx/Disposable.h"

namespace VORN {

class PhotoZone : public Arvelin::Control {
  VORN_ENGINE_TYPE(PhotoZone, Arvelin::Control)

 public:
  enum class eCameraType : int32_t { PET = 0, OTHER_CONTENTS = 1 };

  void SetStandingInitValue() { _isStandingInit = true; }
  bool IsStandingInit() const { return _isStandingInit; }
  void ChangeCameraOtherContents() { _cameraType = eCameraType::OTHER_CONTENTS; }
  eCameraType CameraType() const { return _cameraType; }

 private:
  bool _isStandingInit = false;
  eCameraType _cameraType = eCameraType::PET;
};

class MAP_PhotoZone_01 final : public Arvelin::CoreMap {
  VORN_ENGINE_TYPE(MAP_PhotoZone_01, Arvelin::CoreMap)

 public:
  VORN::PhotoZone* PhotoZone() const { return _photozone.Get(); }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnPetMapOpen();
  void OnPetMapClose();

  engine::Ref<VORN::PhotoZone> _photozone;
  bool _isCreatingPhotoZone = false;
  rx::CompositeDisposable _subscriptions;
};

}  // namespace VORN
