#pragma once
// The preview stage and the map that shows it while the pet map is open.
// The stage is made once from the asset "PhotoZone" and registered with the
// world manager; the hero screens, the pet screens and the dress room use it.
#include <functional>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/math/Vector3.h"
#include "framework/MapControl.h"
#include "rx/Disposable.h"

namespace VORN {

class CharacterPawn;

// The 3D stage that menus show one hero or one pet on: a standing spot and a
// virtual camera for each kind. Activating it hands the picture from the
// world camera to the stage camera of that kind (the live virtual camera is
// the one of higher priority); deactivating hands it back. One per world.
class PhotoZone : public engine::Behaviour {
  VORN_ENGINE_TYPE(PhotoZone, engine::Behaviour)

 public:
  enum class ePhotoType : int32_t { PET = 0, CHARATER = 1 };
  // The live stage camera's priority; the other has 0.
  static constexpr int32_t kLivePriority = 11;
  // Whether the pet screen holds the stage, and how it is told to drop it
  // (the pet screen answers once it exists).
  struct PetScreen {
    std::function<bool()> isOpen;
    std::function<void()> dropStage;
  };
  static void SetPetScreen(PetScreen screen);

  void ActivePhotoZone(ePhotoType type);
  void InActivePhotoZone();
  void ChangeCameraOtherContents();
  void SetStandingInitValue();
  void SetPawn(CharacterPawn* pawn);
  // Back to the current field's pawn pool, once.
  void ReturnPawn();
  void Show() { gameObject()->SetActive(true); }
  void Hide() { gameObject()->SetActive(false); }

  engine::Transform* StandingZone() const { return _standingZone.Get(); }
  engine::VirtualCamera* PetCam() const { return _petCam.Get(); }
  engine::VirtualCamera* CharCam() const { return _charCam.Get(); }
  CharacterPawn* Pawn() const { return _pawn.Get(); }
  const engine::Vector3& initStandingPosition() const { return _initStandingPosition; }
  bool IsStandingInit() const { return _isStandingInit; }

  // The template's parts (children named "StandingZone", "PetCam" and
  // "CharCam" when not set).
  engine::Ref<engine::Transform> _standingZone;
  engine::Ref<engine::VirtualCamera> _petCam;
  engine::Ref<engine::VirtualCamera> _charCam;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void FindParts();
  void SetPriorities(int32_t pet, int32_t hero);

  engine::Vector3 _initStandingPosition;
  engine::Ref<CharacterPawn> _pawn;
  bool _isStandingInit = false;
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
