#pragma once
// Turns the game's input actions into events on the event bus: hero
// movement, camera rotation and pinch zoom, taps on the world, the
// interaction key, the observer keys, the combined keys and the keyboard
// hot keys. It runs the saving-mode timer on the real clock and raises the
// slider-store event when a touch ends. The only raiser of the INPUT_*
// events; one manager for the life of the process.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/Input.h"
#include "engine/Routine.h"
#include "engine/math/Vector2.h"
#include "framework/ManagerShells.h"
#include "rx/Disposable.h"

namespace engine::input {
class InputAction;
struct CallbackContext;
}  // namespace engine::input

namespace VORN {

class InputAction_VORN;

class InputManager final : public Arvelin::BaseInputManager {
  VORN_ENGINE_TYPE(InputManager, Arvelin::BaseInputManager)

 public:
  using Context = engine::input::CallbackContext;

  InputManager();
  ~InputManager() override;
  static InputManager* inst();
  // Registers the maker the main object creates the manager with.
  static void Register();

  engine::Routine Initialize() override;
  void Terminate() override {}

  // Gates.
  bool _activeSaveMode() const;
  bool isUseMoveInput() const;
  bool isUseInput() const;

  void SetSavingModeTimer();
  engine::Routine OpenSaveModeTimer(float delay_);
  void ActiveTouchEndControl(bool enable_);
  float CalculZoomFov(const engine::Vector2& a_, const engine::Vector2& b_);
  bool IsPointerOverUIObject(const engine::Vector2& position_) const;
  void SetObserverControls();
  void RemoveObserverControls();
  void SetObserverInput();
  void RemoveObserverInput();
  void SelectCharacter(int32_t slot_);
  static bool IsNoUseKey(engine::KeyCode key_);

  // Action handlers.
  void InputMoveValue(const Context& context_);
  void InputMoveCamValue(const Context& context_);
  void InputTouchStart(const Context& context_);
  void InputTouchEnd(const Context& context_);
  void InputPickingStart(const Context& context_);
  void InputPickingEnd(const Context& context_);
  void InputCommonAction(const Context& context_);
  void TouchPoint_started(const Context& context_);
  void TouchPoint_end(const Context& context_);
  void StartCombindedControlsKey(const Context& context_);
  void CanceledComBindedControlsKey(const Context& context_);
  void ComBindedControlsKey(const Context& context_);
  void OnObserverEvent(const Context& context_);
  void PlayerControlsKey(const Context& context_);

  InputAction_VORN* inputAction() const { return _inputAction.get(); }
  // The movement input as last handed to the leader.
  engine::Vector2 moveInput() const { return preInputMoveValue; }
  bool isRotation() const { return _isRotation; }
  bool isZoom() const { return _isZoom; }
  bool isCombindedLeftShiftKey() const { return _isCombindedLeftShiftKey; }
  bool isObserverInput() const { return _observerInputOn; }
  bool isSaveModeTimerRunning() const { return _corSaveMode.has_value(); }
  float waitSec() const { return _waitSec; }
  float pickingLimit() const { return _pickingLimit; }

  // Tests.
  static void ResetForTests();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  engine::Routine Start() override;
  void OnDestroy() override;

 private:
  struct Subscription {
    engine::input::InputAction* action = nullptr;
    int started = 0, performed = 0, canceled = 0;
  };
  void Subscribe();
  void Unsubscribe();
  void MoveHandlersTo(void (InputManager::*handler_)(const Context&));
  void StopSaveModeTimer();
  void StartSaveModeTimer(float delay_);
  bool IsRunModeCameraReady(bool log_) const;
  void SetOrbitDamping(bool input_) const;
  bool IsObserverLeader() const;
  bool RunHotKey(engine::KeyCode key_);
  void RunFieldKey(engine::KeyCode key_, bool& handled_);

  std::unique_ptr<InputAction_VORN> _inputAction;
  bool _isRotation = false;
  bool _isZoom = false;
  float _preInputDistance = 0.0f;
  std::string _inputDetalActionId;
  engine::input::InputAction* _inputDeltaAction = nullptr;
  bool _isPicking = false;
  double _startPickingSec = 0.0;  // real time, kept as a double
  float _pickingLimit = 0.15f;
  std::optional<engine::RoutineHandle> _corSaveMode;
  float _waitSec = 0.0f;
  bool _isCombindedLeftShiftKey = false;
  rx::Disposable _disposableObserverInput;
  engine::Vector2 _observerInputData;
  engine::Vector2 preInputMoveValue;

  std::vector<Subscription> _subscriptions;  // the enabled step's
  std::vector<Subscription> _keySubscriptions;  // hot keys and combined keys
  std::vector<Subscription> _observerSubscriptions;
  Subscription _movement;
  int _touchPointStarted = 0;
  int _touchPointEnd = 0;
  bool _observerInputOn = false;
  bool _started = false;
};

}  // namespace VORN
