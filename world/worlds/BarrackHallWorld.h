#pragma once
// The start scene's worlds: the entrance world puts its own camera under the
// barrack camera's name with the UI camera stacked on it; the barrack hall
// holds the start heroes and the start team's registration, and answers a
// hero whose select motion begins (its turning axis and its select sound).
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "rx/Disposable.h"
#include "world/zone/BaseWorld.h"

namespace VORN {

class BarrackInputManager;
class FxFactory;
class PlayerPawn;
class cCharacterData;
}  // namespace VORN
namespace engine {
class GameObject;
class Transform;
class VirtualCamera;
struct PointerEventData;
struct RaycastResult;
namespace input {
class InputAction;
struct CallbackContext;
}  // namespace input
}  // namespace engine
namespace VORN {

class EntranceWorld : public BaseWorld {
  VORN_ENGINE_TYPE(EntranceWorld, BaseWorld)

 public:
  static constexpr const char* kCameraPath = "WORLD_CAMERA/TM_BarrackCameraPos/CAM_WorldMain";

 protected:
  EntranceWorld() = default;
  void Awake() override;
  engine::Routine Start() override;
  void OnDestroy() override;
};

struct BarrackHallTestAccess;

class WORLD_BarrackHall_01 : public EntranceWorld {
  VORN_ENGINE_TYPE(WORLD_BarrackHall_01, EntranceWorld)

 public:
  enum class eCameraState : int32_t { ZOOMIN = 0, ZOOMOUT = 1 };
  enum class eBarrackState : int32_t { START = 0, MAKE = 1, MAIN = 2 };
  static constexpr const char* _BARRACK_SELECT_SOUND = "SE_UI__BARRACKS_CHARACTER_SELECT";
  static constexpr int32_t kSlotCount = 3;
  // Where the scene puts the views (under the world's camera root) and the
  // slots' select arrows (under the world).
  static constexpr const char* kStartCameraPath = "WORLD_CAMERA/CAM_BarrackStart";
  static constexpr const char* kMainCameraPath = "WORLD_CAMERA/CAM_BarrackMain";
  static constexpr const char* kMakeCameraPath = "WORLD_CAMERA/CAM_BarrackMake";
  static constexpr const char* kZoomCameraPrefix = "WORLD_CAMERA/CAM_Character_";
  static constexpr const char* kSelectArrowPrefix = "FX_CharacterSelectArrow_";
  static constexpr const char* kSlotAnchorPrefix = "TM_BarrackCharacterPos_";
  static constexpr const char* kStartAnchorPrefix = "TM_StartBarrackCharacterPos_";
  // A hero build, its model, gives up after this long (injectable).
  static constexpr float kDefaultBuildTimeoutSeconds = 10.0f;
  static float BuildTimeoutSeconds();
  static void SetBuildTimeoutSeconds(float seconds);
  // The pick ray's reach and the drag that still counts as a tap.
  static constexpr float kPickDistance = 500.0f;
  static constexpr float kTapSeconds = 0.5f;
  static constexpr float kCameraTurnLimit = 8.0f;
  static constexpr float kCameraTurnSpeed = 5.0f;

  WORLD_BarrackHall_01();
  ~WORLD_BarrackHall_01() override;

  const std::vector<engine::Ref<PlayerPawn>>& StartBarrackCharacterList() const { return _startCharacterList; }
  eCameraState BarrackCameraState() const { return _barrackCameraState; }
  eBarrackState BarrackState() const { return _barrackState; }
  float StoredCamAngle() const { return _storedCamAngle; }
  PlayerPawn* CurSelectedPawn() const { return _curSelectedPawn.Get(); }
  engine::VirtualCamera* BarrackStartCamera() const { return _barrackStartCamera.Get(); }
  engine::VirtualCamera* BarrackMainCamera() const { return _barrackMainCamera.Get(); }
  engine::VirtualCamera* BarrackMakeCamera() const { return _barrackMakeCamera.Get(); }
  const std::vector<engine::Ref<engine::VirtualCamera>>& CharacterCameraList() const { return _characterCameraList; }
  const std::array<engine::Ref<engine::GameObject>, 3>& CharacterSelectArrows() const {
    return _fxCharacterSelectArrows;
  }

  // The views by priority: 1 for the named one, 0 for the others; a name
  // other than the three is ignored.
  void ChangeBarrackCamera(std::string_view cameraName);
  // The zoom view of start hero n; an index of no zoom camera is ignored.
  void ChangeCharacterZoomCamera(int32_t n);
  void ClearCharacterSelectArrows();

  const std::array<engine::Ref<PlayerPawn>, 3>& BarrackCharacters() const { return _barrackCharacters; }
  const std::array<engine::Ref<engine::Transform>, 3>& TmBarrackCharacterPositions() const {
    return _tmBarrackCharacterPositions;
  }
  const std::map<int64_t, engine::Ref<PlayerPawn>>& PawnFoctory() const { return _PawnFoctory; }
  // Slot 0 with the team setting open, slot 2 with the third slot open,
  // slot 1 always.
  static bool IsUnLockSlot(int32_t slot);
  // The slot's hero hidden for reuse, or destroyed when its index is kept.
  void ReturnTeamSlotChar(int32_t slot);
  // The start team's finish: the unpicked heroes hidden for reuse, the
  // picked ones walked to their slots.
  void OnStartFinish();
  engine::Routine WalkToBarrackPosition();
  FxFactory* BarrackFxFactory() const { return _fxFactory.Get(); }
  // Slot -> registered character index (0: empty); slots 0..2 always there.
  const std::map<int32_t, int64_t>& RegistedPawn() const { return _registedPawn; }
  float RotateSpeed() const { return _rotateSpeed; }

  // Moves the turning axis of the start hero of that index by its hero's
  // offset, keeping its model in place; each call adds again.
  void CharacterRotationOffset(int64_t characterIndex);
  // The voice of a hero not registered, then after the hero's delay the
  // select effect.
  engine::Routine PlaySelectSound(int64_t characterIndex);
  // Undoes the offset and any turn: pawn and model back over the anchor.
  static void InitCharacterLocalPos(PlayerPawn* pawn);

  // The register and cancel events: a slot outside 0..2 is ignored.
  void RegisterStartCharacter(int32_t slot, int64_t characterIndex);
  void CancelStartCharacter(int32_t slot, int64_t characterIndex);

  // The start heroes, built one at a time under their anchors; a build
  // that fails or times out leaves no hero behind.
  engine::Routine MakeDressRoomCharacter(std::string assetName, std::string pawnName, std::string characterCode,
                                         int64_t characterIndex, int32_t position);
  void InitStartBarrackCharacterList();
  bool IsModelLoadComplete() const { return _isModelLoadComplete; }
  const std::vector<engine::Ref<engine::Transform>>& TmStartBarrackCharacterPositions() const {
    return _tmStartBarrackCharacterPositions;
  }
  // The family's team into the slots, slot by slot.
  engine::Routine MakeBarrackHallTeamChar();
  // A hero's pawn under `parent`; `assign` gets it, or none when it could
  // not be built (then the slot is emptied and the failure reported once).
  engine::Routine CreatePawnAsync(std::shared_ptr<cCharacterData> hero, std::function<void(PlayerPawn*)> assign,
                                  engine::Transform* parent);
  void SetTeamSlotChar(int32_t slot, std::shared_ptr<cCharacterData> hero);
  void SetupBarrackLight();
  void SetupDressRoomLight();

  // Touch: the barrack actions' handlers, bound while the hall is enabled.
  BarrackInputManager* Controls() const { return _controls.get(); }
  bool IsPointerOverUIObject(engine::Vector2 point);
  void CharacterClickAction();
  PlayerPawn* SpinPawn() const { return _spinPawn.Get(); }
  PlayerPawn* BeforeSelectedPawn() const { return _beforeSelectedPawn.Get(); }
  // Where a start hero stands on the barrack camera's screen (the middle of
  // its body); none without the camera, the hero, or behind the camera.
  std::optional<engine::Vector2> StartHeroScreenPoint(int64_t characterIndex) const;
  void PrimaryCameraStartTouch(const engine::input::CallbackContext& context);
  void PrimaryCameraPerformTouch(const engine::input::CallbackContext& context);
  void PrimaryCameraEndTouch(const engine::input::CallbackContext& context);
  void PrimaryCharacterStartTouch(const engine::input::CallbackContext& context);
  void PrimaryCharacterPerformTouch(const engine::input::CallbackContext& context);
  void PrimaryCharacterEndTouch(const engine::input::CallbackContext& context);
  void SecondStartTouch(const engine::input::CallbackContext& context);
  void SecondPerformTouch(const engine::input::CallbackContext& context);
  void SecondEndTouch(const engine::input::CallbackContext& context);
  void CameraZoomControl(const engine::input::CallbackContext& context);

 protected:
  void Awake() override;
  engine::Routine Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend struct BarrackHallTestAccess;

  void BindScene();
  void OnZoomIn(int32_t n);
  void OnZoomOut();
  void OnStartUiBack();
  void OnSelectChar(const std::shared_ptr<cCharacterData>& hero);
  void DestroyBarrackCharacters();
  void HideForReuse(PlayerPawn* pawn);
  PlayerPawn* FindStartCharacter(int64_t characterIndex) const;
  bool IsRegistered(int64_t characterIndex) const;
  void SetupLight(const engine::Vector3& euler);
  void BindInput();
  void UnbindInput();
  PlayerPawn* PickPawn(engine::Vector2 point) const;
  engine::Routine CameraRotation();
  engine::Routine CharacterRotation();
  engine::Routine TwoTouchControl();
  void ReportBuildFailure(const char* what, int32_t& failures, const cCharacterData& hero);

  std::vector<engine::Ref<engine::Transform>> _tmStartBarrackCharacterPositions;
  engine::Vector3 _lightRotationBarrack{50.0f, -30.0f, 0.0f};
  engine::Vector3 _lightRotationDressRoom{50.0f, 150.0f, 0.0f};
  engine::Ref<PlayerPawn> _spinPawn;
  bool _optionalTouchActive = false;
  bool _isModelLoadComplete = true;
  std::unique_ptr<BarrackInputManager> _controls;
  std::vector<std::pair<engine::input::InputAction*, std::array<int, 3>>> _inputBindings;
  engine::RoutineHandle _dragRoutine;
  int32_t _teamLoadFailures = 0;
  int32_t _slotLoadFailures = 0;
  // One pointer record and one hit list for every UI hit test.
  std::unique_ptr<engine::PointerEventData> _eventDataCurrentPosition;
  std::vector<engine::RaycastResult> _raycastResults;

  std::array<engine::Ref<engine::GameObject>, 3> _fxCharacterSelectArrows;
  std::vector<engine::Ref<engine::VirtualCamera>> _characterCameraList;
  engine::Ref<engine::VirtualCamera> _barrackStartCamera, _barrackMainCamera, _barrackMakeCamera;
  std::array<engine::Ref<engine::Transform>, 3> _tmBarrackCharacterPositions;
  std::map<int64_t, engine::Ref<PlayerPawn>> _PawnFoctory;
  std::vector<engine::Ref<PlayerPawn>> _startCharacterList;
  std::array<engine::Ref<PlayerPawn>, 3> _barrackCharacters;
  engine::Ref<PlayerPawn> _curSelectedPawn, _beforeSelectedPawn;
  float _storedCamAngle = 0.0f;
  std::map<int32_t, int64_t> _registedPawn;
  float _rotateSpeed = 20.0f;
  eBarrackState _barrackState = eBarrackState::START;
  eCameraState _barrackCameraState = eCameraState::ZOOMOUT;
  engine::Ref<FxFactory> _fxFactory;
  rx::CompositeDisposable _subscriptions;
};

// The hero's turning-axis offset (x, z) and select-effect delay by character
// code; the codes outside the tables turn about their own place and play at
// once (a negative delay).
struct sBarrackHeroPresentation {
  float offsetX = 0.0f;
  float offsetZ = 0.0f;
  float selectDelay = -1.0f;
};
sBarrackHeroPresentation BarrackHeroPresentation(std::string_view characterCode);

}  // namespace VORN
