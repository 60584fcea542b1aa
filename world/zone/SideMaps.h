#pragma once
// The side maps that stand beside the field world instead of replacing it:
// the dress room and the scouting room. The world manager loads each once
// and hands it its set-up; closing hides it and may wake the field world.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "framework/MapControl.h"
#include "rx/Disposable.h"

namespace VORN::tbl {
struct cShopBasicTable_Record;
}

namespace engine {
class GraphicRaycaster;
class VirtualCamera;
class Transform;
namespace input {
class InputAction;
struct CallbackContext;
}  // namespace input
}  // namespace engine

namespace VORN {

class BarrackInputManager;
class PlayerPawn;

// The field world's part map 1's effects ("FX"), on or off.
void SetFieldWorldFx(bool active);
// The field world's scene active and its post-processing on, or the
// post-processing off.
void SetFieldWorldShown(bool shown);

class SideMapBase : public Arvelin::CoreMap {
  VORN_ENGINE_TYPE(SideMapBase, Arvelin::CoreMap)

 public:
  // Hides the map; with `activeMainWorld` the field world's scene object is
  // shown again.
  virtual void CloseMap(bool activeMainWorld, bool closeUI);
  bool IsShown() const;
  bool LastCloseUI() const { return _lastCloseUI; }

 protected:
  // Shows the map over the field world, whose scene object is hidden.
  void ShowOverField(std::function<void()> action);
  void SetLastCloseUI(bool closeUI) { _lastCloseUI = closeUI; }

 private:
  bool _lastCloseUI = false;
};

// The dress room: one hero on a stage before a dolly-tracked camera, turned
// with one finger and zoomed with two; the dress-room window picks its
// costume, stance and weapon. Shown beside the field world, whose effects
// and post-processing are off meanwhile. Its scene names the camera
// "DressRoomCamera", the camera track "Track", the stage "CharParent" and
// lays the zoom's dolly out as the points under "DollyPath".
class MAP_DressRoom_01 final : public SideMapBase {
  VORN_ENGINE_TYPE(MAP_DressRoom_01, SideMapBase)

 public:
  static constexpr const char* kWindow = "UIPanel_DressRoom";
  static constexpr int kCameraPriority = 11;
  // How long the stage waits for a hero rental before it goes on without one.
  static constexpr float kRentWaitSeconds = 10.0f;

  MAP_DressRoom_01();
  ~MAP_DressRoom_01() override;

  void Setup(int64_t characterIndex, int64_t costumeIndex, std::function<void()> action);
  using SideMapBase::Init;
  void Init();
  void CreateCharacterPawn(int64_t characterIndex, int64_t clothesCostumeIndex, int64_t stanceIndex);
  void SetCharData(PlayerPawn* pawn, int64_t characterIndex, int64_t costumeIndex, int64_t stanceIndex);
  void ChangeCharcaterStance(int64_t stanceIndex, int64_t costumeIndex);
  // Runs on the room (one at a time; a set-up stops it): waits for the hero,
  // then sets up or clears the stance weapon.
  void SetupWeapon(int64_t costumeIndex, int64_t stanceIndex);
  void SetCameraCharacterTrack();
  engine::Routine OpenDressRoomUI(std::function<void()> action);
  void GetDressRoomUIGraphic();
  void ReturnPawn();
  void DestoryPawn();
  void CloseMap(bool activeMainWorld, bool closeUI) override;
  void HideWorld(bool activeMainWorld, bool closeUI);
  void CurWorldActive(bool active);

  void PrimaryStartTouch(const engine::input::CallbackContext& context);
  void PrimaryPerformedTouch(const engine::input::CallbackContext& context);
  void PrimaryEndTouch(const engine::input::CallbackContext& context);
  void SecondStartTouch(const engine::input::CallbackContext& context);
  void SecondPerformTouch(const engine::input::CallbackContext& context);
  void SecondEndTouch(const engine::input::CallbackContext& context);
  engine::Routine FirstTouchCtrl(engine::Transform* target);
  engine::Routine SecondTouchCtrl();
  void CameraZoomControl(const engine::input::CallbackContext& context);

  bool IsActive() const { return IsShown(); }
  bool CreateChar() const { return _createChar; }
  bool CreateWeapon() const { return _createWeapon; }
  int64_t CurCharIdx() const { return _curCharIdx; }
  void SetCurCharIdx(int64_t index) { _curCharIdx = index; }
  PlayerPawn* CurChar() const;
  engine::Transform* CharParent() const;
  // Until the latest rental has answered (or its wait gave up).
  engine::Routine WaitUntilChar();

  int64_t CurCostumeIdx() const { return _curCostumeIdx; }
  int32_t SetupCount() const { return _setups; }
  engine::Transform* SelectPawn() const;
  bool IsTouchRoutineRunning() const { return _touchRoutine.IsRunning(); }
  engine::VirtualCamera* DressRoomCamera() const;
  // The zoom: the dolly's path position (0 without the stage).
  float PathPosition() const;
  engine::Transform* Track() const;
  // The rented heroes not given back yet.
  size_t RentPawnCount() const;
  float CharRotSpeed() const { return _charRotSpeed; }
  float ZoomSpeed() const { return _zoomSpeed; }
  BarrackInputManager* InputMgr() const { return _inputMgr.get(); }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void BindTouch();
  void UnbindTouch();
  void StopTouchRoutine();
  engine::Routine SetupWeaponAsync(int64_t costumeIndex, int64_t stanceIndex);
  void OnRented(uint64_t ticket, PlayerPawn* pawn, int64_t characterIndex, int64_t costumeIndex, int64_t stanceIndex);

  engine::Ref<engine::VirtualCamera> _dressRoomCamera;
  engine::Ref<engine::Transform> _track;
  engine::Ref<engine::Transform> _charParent;
  float _charRotSpeed = 20.0f;
  float _zoomSpeed = 5.0f;
  // The camera whose tracked-dolly stage is the zoom, taken once.
  engine::Ref<engine::VirtualCamera> _dollyTrack;
  std::unique_ptr<BarrackInputManager> _inputMgr;
  std::vector<std::pair<engine::input::InputAction*, std::array<int, 3>>> _touchBindings;
  engine::Ref<engine::GraphicRaycaster> _graphic;
  engine::Ref<PlayerPawn> _curChar;
  engine::Ref<engine::Transform> _selectPawn;
  engine::RoutineHandle _touchRoutine;
  engine::RoutineHandle _weaponRoutine;
  int64_t _curCharIdx = 0;
  int64_t _curCostumeIdx = 0;
  bool _createChar = false;
  bool _createWeapon = false;
  std::vector<engine::Ref<PlayerPawn>> _rentPawnList;
  // The latest rental; an older one that answers late goes back to the pool.
  uint64_t _rentTicket = 0;
  uint32_t _stanceLoad = 0;
  int32_t _setups = 0;
};

}  // namespace VORN
