/*
 * Turns input actions into game events and window calls. OnEnable subscribes handlers to the
 * action document; these check whether input is allowed and then raise events on the EventManager
 * or call the HUD and windows. Start adds listeners that live as long as the manager, among them a
 * per-frame update that sends camera rotation and zoom from flags set by the touch handlers.
 * Movement has one set of handlers, swapped between character and observer camera. A restartable
 * timer opens saving mode when no touch arrives. Subscription ids are kept so that handlers can be
 * removed, with zero meaning none.
 */
#include "presentation/input/InputManager.h"

#include <algorithm>
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/camera/OrbitCamera.h"
#include "engine/input/InputActions.h"
#include "engine/ui/EventSystem.h"
#include "framework/MyDebug.h"
#include "presentation/camera/CMPawnCamera.h"
#include "presentation/camera/CameraRigController.h"
#include "presentation/input/InputAction_VORN.h"
#include "presentation/input/InputServices.h"
#include "rx/Observable.h"
#include "shell/CameraManager.h"
#include "shell/EventManager.h"
#include "shell/GameMain.h"
#include "shell/GameMode.h"
#include "shell/RunGameMode.h"
#include "shell/SystemSettingDocument.h"
#include "shell/UpdateManager.h"
#include "state/DataManager.h"
#include "state/cOptionData.h"
#include "state/cUserPawnData.h"

namespace VORN {

using engine::Vector2;
using engine::input::InputAction;

namespace {

// Compares the squared length with a squared tolerance, so tiny values count as zero and no square
// root is needed.
bool IsZero(const Vector2& v) { return v.sqrMagnitude() < Vector2::kEqualitySqr; }
bool Same(const Vector2& a, const Vector2& b) { return IsZero(a - b); }

IInputWindows& ManagerWindows() { return InputServices::Windows(); }

// If there is no EventManager the event is dropped, so handlers need no check of their own.
void Raise(auto&& call) {
  if (EventManager* bus = EventManager::inst()) call(*bus);
}

// Returns a reference to the pointer, so that Awake, OnDestroy and ResetForTests can write through
// it. The pointer does not own the manager.
InputManager*& Instance() {
  static InputManager* instance = nullptr;
  return instance;
}

}  // namespace

InputManager::InputManager() = default;
InputManager::~InputManager() = default;

InputManager* InputManager::inst() { return Instance(); }

void InputManager::Register() {
  GameMain::SetManagerMaker("InputManager", {{}, &GameMain::MakeManager<InputManager, Arvelin::BaseInputManager>});
}

void InputManager::ResetForTests() { Instance() = nullptr; }

engine::Routine InputManager::Initialize() { co_await engine::NextFrame{}; }

void InputManager::Awake() {
  // Set before the document is built, so inst() works even if that fails. A failure leaves
  // _inputAction null, and OnEnable tries once more.
  Instance() = this;
  try {
    _inputAction = std::make_unique<InputAction_VORN>();
  } catch (const std::exception& e) {
    MyDebug::LogError(std::string("InputManager: the action document \"InputAction_VORN\" failed: ") + e.what());
  }
}

void InputManager::OnDestroy() {
  // Handlers come off while the document still exists. Once it is reset, the recorded action
  // pointers may no longer be followed.
  Unsubscribe();
  RemoveObserverControls();
  _disposableObserverInput.Dispose();
  _inputAction.reset();
  // Cleared only if it still points here, so destroying an older manager does not remove a newer
  // one that has taken its place.
  if (Instance() == this) Instance() = nullptr;
}

void InputManager::OnEnable() {
  if (!_inputAction) {
    MyDebug::LogError("InputManager.OnEnable : _inputAction == null");
    try {
      _inputAction = std::make_unique<InputAction_VORN>();
    } catch (const std::exception& e) {
      MyDebug::LogError(std::string("InputManager: the action document \"InputAction_VORN\" failed: ") + e.what());
      // Without a document there is nothing to enable, and Subscribe would dereference a null
      // pointer.
      return;
    }
  }
  _inputAction->Enable();
  Subscribe();
}

void InputManager::OnDisable() {
  if (!_inputAction) {
    MyDebug::LogError("InputManager.OnDisable : _inputAction == null");
    return;
  }
  _inputAction->Disable();
  Unsubscribe();
}

void InputManager::Subscribe() {
  // Drops whatever is still attached, so that enabling twice does not make each press count twice.
  Unsubscribe();
  InputAction_VORN& ia = *_inputAction;
  auto on = [this](void (InputManager::*m)(const Context&)) {
    return [this, m](const Context& c) { (this->*m)(c); };
  };
  // Attaches up to three phase handlers to one action. A null handler leaves its id at 0, which
  // tells Unsubscribe there is nothing to remove.
  auto add = [&](std::vector<Subscription>& into, InputAction* a, void (InputManager::*s)(const Context&),
                 void (InputManager::*p)(const Context&), void (InputManager::*c)(const Context&)) {
    Subscription sub{a};
    if (s) sub.started = a->started.Add(on(s));
    if (p) sub.performed = a->performed.Add(on(p));
    if (c) sub.canceled = a->canceled.Add(on(c));
    into.push_back(sub);
  };
  InputAction* movement = ia.PlayerControls().Movement();
  _movement = {movement};
  // Takes the handler that fits the current mode, so observer camera movement survives a disable
  // and enable. _movement must be filled in first, because MoveHandlersTo does nothing without an
  // action.
  MoveHandlersTo(_observerInputOn ? &InputManager::InputMoveCamValue : &InputManager::InputMoveValue);
  // Both contacts share the same two handlers, which tell the fingers apart by the action's id.
  add(_subscriptions, ia.CameraControls().PrimaryTouchContact(), &InputManager::InputTouchStart, nullptr,
      &InputManager::InputTouchEnd);
  add(_subscriptions, ia.CameraControls().SecondaryTouchContact(), &InputManager::InputTouchStart, nullptr,
      &InputManager::InputTouchEnd);
  add(_subscriptions, ia.PickingControls().PrimaryTouchContact(), &InputManager::InputPickingStart, nullptr,
      &InputManager::InputPickingEnd);
  add(_subscriptions, ia.PlayerControls().Action(), &InputManager::InputCommonAction, nullptr, nullptr);
  // Every hot key and combined key reaches its handler once per press.
  for (const auto& a : ia.UIControls().Get()->actions())
    add(_keySubscriptions, a.get(), nullptr, &InputManager::PlayerControlsKey, nullptr);
  for (const auto& a : ia.ComBindedControls().Get()->actions())
    add(_keySubscriptions, a.get(), nullptr, &InputManager::ComBindedControlsKey, nullptr);
}

void InputManager::Unsubscribe() {
  auto drop = [](std::vector<Subscription>& subs) {
    for (const Subscription& s : subs) {
      if (s.started) s.action->started.Remove(s.started);
      if (s.performed) s.action->performed.Remove(s.performed);
      if (s.canceled) s.action->canceled.Remove(s.canceled);
    }
    subs.clear();
  };
  // With the document gone its actions are gone too, so the records are forgotten without touching
  // the pointers in them.
  if (!_inputAction) {
    _subscriptions.clear();
    _keySubscriptions.clear();
    _movement = {};
    return;
  }
  drop(_subscriptions);
  drop(_keySubscriptions);
  // Copied into a one-element vector so that the same helper can serve it; the original record is
  // then reset by hand.
  std::vector<Subscription> movement{_movement};
  if (_movement.action) drop(movement);
  _movement = {};
}

void InputManager::MoveHandlersTo(void (InputManager::*handler_)(const Context&)) {
  InputAction* a = _movement.action;
  // Nothing is attached before Subscribe or after Unsubscribe. A change of mode made then takes
  // effect through _observerInputOn at the next Subscribe.
  if (!a) return;
  // The old handlers go first; otherwise one push would move both the character and the camera.
  if (_movement.started) a->started.Remove(_movement.started);
  if (_movement.performed) a->performed.Remove(_movement.performed);
  if (_movement.canceled) a->canceled.Remove(_movement.canceled);
  auto call = [this, handler_](const Context& c) { (this->*handler_)(c); };
  // One handler serves all three phases, so the release is heard as well as the push.
  _movement.started = a->started.Add(call);
  _movement.performed = a->performed.Add(call);
  _movement.canceled = a->canceled.Add(call);
}

engine::Routine InputManager::Start() {
  co_await Arvelin::BaseInputManager::Start();
  _started = true;
  // The callbacks hold this reference instead of a bare this and test it on every call, so an
  // event that arrives after the manager is gone does nothing.
  const engine::Ref<InputManager> self(this);
  auto me = [self]() { return self.Get(); };
  rx::AddTo(EventManager::OnEventAsObservable<cInputActiveEvent>(eEventType::INPUT_ACTIVE_INPUTSYSTEM)
                .Subscribe([me](const std::shared_ptr<cInputActiveEvent>& e) {
                  InputManager* m = me();
                  if (!m || !e || !m->_inputAction) return;
                  InputAction* movement = m->_inputAction->PlayerControls().Movement();
                  // Switches the movement action alone; touches and hot keys stay as they are.
                  if (e->_active) movement->Enable();
                  else movement->Disable();
                }),
            this);
  rx::AddTo(EventManager::OnEventAsObservable<cOptionGameSetting>(eEventType::OPTION_GAMESETTING)
                .Subscribe([me](const std::shared_ptr<cOptionGameSetting>& e) {
                  InputManager* m = me();
                  if (!m || !e) return;
                  switch (e->_gameSetting) {
                    case eOptionGameSetting::SAVEMODE_OFF:
                    case eOptionGameSetting::SAVEMODE_5M:
                    case eOptionGameSetting::SAVEMODE_10M:
                    case eOptionGameSetting::SAVEMODE_30M:
                      // The event's value merely shows that a saving mode option changed. The
                      // delay itself is read from the stored options.
                      m->SetSavingModeTimer();
                      break;
                    default:
                      break;
                  }
                }),
            this);
  rx::AddTo(EventManager::OnEventAsObservable(eEventType::OPTION_SAVINGMODE_TIMER_SET).Subscribe([me](const auto&) {
    if (InputManager* m = me()) m->SetSavingModeTimer();
  }),
            this);
  rx::AddTo(EventManager::OnEventAsObservable<cOptionTouchControlActive>(eEventType::OPTION_TOUCH_ACTIVE)
                .Subscribe([me](const std::shared_ptr<cOptionTouchControlActive>& e) {
                  if (InputManager* m = me(); m && e) m->ActiveTouchEndControl(e->_isActive);
                }),
            this);
  // Observer keys only for an observer's leader, decided as each zone world opens.
  rx::AddTo(EventManager::OnEventAsObservable(eEventType::OPEN_ZONE_WORLD).Subscribe([me](const auto&) {
    InputManager* m = me();
    if (!m) return;
    if (m->IsObserverLeader()) m->SetObserverControls();
    else m->RemoveObserverControls();
  }),
            this);
  // Rotation and zoom steps.
  rx::AddTo(UpdateManager::UpdateAsObservable(this).Subscribe([me](const rx::Unit&) {
    InputManager* m = me();
    if (!m || !m->_inputAction) return;
    // Rotation pauses while two fingers zoom. The delta comes from the finger that
    // _inputDeltaAction currently names.
    if (m->_isRotation && !m->_isZoom && m->_inputDeltaAction) {
      const Vector2 delta = m->_inputDeltaAction->ReadValue<Vector2>();
      Raise([&](EventManager& bus) { bus.OnInputCameraRotation(delta); });
    }
    if (m->_isZoom) {
      auto cam = m->_inputAction->CameraControls();
      const Vector2 d0 = cam.PrimaryTouchDelta()->ReadValue<Vector2>().normalized();
      const Vector2 d1 = cam.SecondaryTouchDelta()->ReadValue<Vector2>().normalized();
      // Both deltas have length one, so the dot product measures direction alone. Fingers moving
      // exactly apart or together give -1 and pass; fingers moving at right angles give 0 and do
      // not. The limit of -0.8 lets them stray some 37 degrees from opposite.
      if (Vector2::Dot(d0, d1) < -0.8f) {
        // Runs just on frames that pass the test, so the distance is compared with the last such
        // frame, not necessarily the previous one.
        const float zoom = m->CalculZoomFov(cam.PrimaryTouchPosition()->ReadValue<Vector2>(),
                                            cam.SecondaryTouchPosition()->ReadValue<Vector2>());
        Raise([&](EventManager& bus) { bus.OnInputCameraZoom(zoom); });
      }
    }
  }),
            this);
}

// ---- Gates ----------------------------------------------------------------

bool InputManager::_activeSaveMode() const { return ManagerWindows().IsShown("UIPanel_SavingMode"); }

bool InputManager::isUseMoveInput() const {
  // The tool's move screen allows movement whatever else is shown, even without the field HUD.
  if (ManagerWindows().IsToolMoveScreenShown()) return true;
  return ManagerWindows().IsShown("UIPanel_RunMain") && !ManagerWindows().IsShown("UIPopup_EventMain") &&
         !ManagerWindows().IsShown("UIPopup_BattlePass");
}

bool InputManager::isUseInput() const {
  IInputWindows& w = ManagerWindows();
  // Any one of these states blocks input: a tutorial, an unfinished start, loading, a channel move
  // or a selected text field.
  return !(w.IsOpenedTutorialUI() || !w.IsStartCompleted() || w.IsLoaded("UIPanel_LoadingMain") ||
           w.IsWaitChannelMove() || w.IsTextInputSelected());
}

// ---- Movement -------------------------------------------------------------

void InputManager::InputMoveValue(const Context& context_) {
  const Vector2 value = context_.ReadValue<Vector2>();
  // A zero value skips the gates, so a character already walking can still be stopped after a
  // popup or loading screen has opened.
  if (!IsZero(value) && !(isUseMoveInput() && isUseInput())) return;
  // Repeated values are not sent again: (1, 0) twice in a row raises one event. The value is
  // stored after the gates, so a blocked push does not count as sent.
  if (Same(value, preInputMoveValue)) return;
  preInputMoveValue = value;
  Raise([&](EventManager& bus) { bus.OnInputCharacterMove(value); });
}

void InputManager::InputMoveCamValue(const Context& context_) {
  _observerInputData = context_.ReadValue<Vector2>();
  // The limit is on the squared length, about 0.32 in plain length. A push of (0.3, 0) gives 0.09
  // and is sent here once, while (1, 0) is merely stored and sent by the fixed update in
  // SetObserverInput.
  if (_observerInputData.sqrMagnitude() < 0.1f) {
    const Vector2 dir = _observerInputData;
    Raise([&](EventManager& bus) { bus.OnInputCameraMoveEvent(dir); });
  }
}

// ---- Camera gestures ------------------------------------------------------

bool InputManager::IsRunModeCameraReady(bool log_) const {
  // Checks in turn what SetOrbitDamping dereferences: the world camera, its rig and the rig's
  // current free camera. The flag lets the start of a touch log the reason while the end stays
  // quiet.
  if (!CameraManager::IsCamera(CameraManager::kWorldMain)) {
    if (log_) MyDebug::Log("카메라 WorldMain == False");
    return false;
  }
  auto* pawnCamera = CameraManager::GetCamera<CMPawnCamera>(CameraManager::kWorldMain);
  CameraRigController* rig = pawnCamera ? pawnCamera->GetRigController() : nullptr;
  if (!rig) {
    if (log_) MyDebug::Log("pawnCamera_ == null 입니다.");
    return false;
  }
  if (!rig->CurFreeLockCamera()) {
    if (log_) MyDebug::Log("pawnCamera_.CurFreeLockCamera == null 입니다.");
    return false;
  }
  return true;
}

// Call it only after IsRunModeCameraReady has returned true, since the pointers are followed here
// without a test. True selects the damping used while a finger is down, false the normal one.
void InputManager::SetOrbitDamping(bool input_) const {
  auto* pawnCamera = CameraManager::GetCamera<CMPawnCamera>(CameraManager::kWorldMain);
  engine::OrbitCamera* orbit = pawnCamera->GetRigController()->CurFreeLockCamera();
  auto& avoidance = orbit->obstacleAvoidance();
  avoidance.damping = input_ ? SystemSettingDocument::InputCameraDampingValue() : SystemSettingDocument::CameraDampingValue();
  avoidance.dampingWhenOccluded =
      input_ ? SystemSettingDocument::InputCamerDampingOcclueded() : SystemSettingDocument::CamerDampingOcclueded();
}

void InputManager::InputTouchStart(const Context& context_) {
  if (!_inputAction) return;
  auto cam = _inputAction->CameraControls();
  const bool primary = context_.action && context_.action->id() == cam.PrimaryTouchContact()->id();
  const Vector2 position =
      (primary ? cam.PrimaryTouchPosition() : cam.SecondaryTouchPosition())->ReadValue<Vector2>();
  if (GameMode::IsCurrentMode<RunGameMode>()) {
    if (!IsRunModeCameraReady(true)) return;
    SetOrbitDamping(true);
  }
  if (IsPointerOverUIObject(position)) return;
  // A finger is already rotating, so this one turns the gesture into a zoom. The first finger
  // stays recorded as the owner of the rotation.
  if (_isRotation) {
    _isZoom = true;
    return;
  }
  _isRotation = true;
  // The contact's id and its delta action are stored together: InputTouchEnd uses the first to
  // recognise the finger, the update reads the second.
  _inputDetalActionId = context_.action ? context_.action->id() : std::string();
  _inputDeltaAction = primary ? cam.PrimaryTouchDelta() : cam.SecondaryTouchDelta();
}

void InputManager::InputTouchEnd(const Context& context_) {
  if (!_inputAction) return;
  auto cam = _inputAction->CameraControls();
  if (GameMode::IsCurrentMode<RunGameMode>()) {
    // If the camera went away during the gesture, the flags are cleared so that it does not carry
    // on with the next camera.
    if (!IsRunModeCameraReady(false)) {
      _isRotation = false;
      _isZoom = false;
      return;
    }
    SetOrbitDamping(false);
  }
  const std::string endedId = context_.action ? context_.action->id() : std::string();
  if (_isZoom) {
    _isZoom = false;
    // Zero marks that no distance is known, so the next pinch does not jump from where this one
    // ended.
    _preInputDistance = 0.0f;
    // One finger is left on the screen and rotation goes on with it: if the primary finger lifted,
    // the secondary takes over, and the other way round.
    if (endedId == cam.PrimaryTouchContact()->id()) {
      _inputDetalActionId = cam.SecondaryTouchContact()->id();
      _inputDeltaAction = cam.SecondaryTouchDelta();
    } else {
      _inputDetalActionId = cam.PrimaryTouchContact()->id();
      _inputDeltaAction = cam.PrimaryTouchDelta();
    }
    return;
  }
  // Ignores the lifting of a finger that does not own the rotation, for example one that came down
  // on the UI.
  if (_inputDeltaAction && endedId != _inputDetalActionId) return;
  _isRotation = false;
  _inputDeltaAction = nullptr;
  _inputDetalActionId.clear();
  // A last zero delta tells listeners that the rotation has ended.
  Raise([](EventManager& bus) { bus.OnInputCameraRotation(Vector2::zero()); });
}

float InputManager::CalculZoomFov(const Vector2& a_, const Vector2& b_) {
  const float d = Vector2::Distance(a_, b_);
  const float previous = _preInputDistance;
  _preInputDistance = d;
  // Half the change in distance, positive when the fingers close in. The first call has nothing to
  // compare with and gives 0; going from 200 to 240 gives -20, and back to 200 gives 20.
  return previous == 0.0f ? 0.0f : (previous - d) * 0.5f;
}

bool InputManager::IsPointerOverUIObject(const Vector2& position_) const {
  // A position of zero counts as being over the UI, so a touch that has no position yet starts
  // neither a camera gesture nor a tap.
  if (IsZero(position_)) return true;
  return !engine::EventSystem::RaycastAll(position_).empty();
}

// ---- Taps -----------------------------------------------------------------

void InputManager::InputPickingStart(const Context&) {
  if (!_inputAction) return;
  const Vector2 position = _inputAction->PickingControls().PrimaryTouchPosition()->ReadValue<Vector2>();
  if (IsPointerOverUIObject(position)) return;
  _isPicking = true;
  // Real time, so the tap limit does not depend on the game's time scale.
  _startPickingSec = engine::Time::realtimeSinceStartupAsDouble();
}

void InputManager::InputPickingEnd(const Context&) {
  // An end without a recorded start, such as a touch that began over the UI, is not a tap.
  if (!_isPicking || !_inputAction) return;
  _isPicking = false;
  // A finger held longer than the limit is not a tap. The position sent below is the one at
  // release, not at the start.
  if (engine::Time::realtimeSinceStartupAsDouble() - _startPickingSec > static_cast<double>(_pickingLimit)) return;
  const Vector2 position = _inputAction->PickingControls().PrimaryTouchPosition()->ReadValue<Vector2>();
  Raise([&](EventManager& bus) { bus.OnInputPicking(position); });
}

void InputManager::InputCommonAction(const Context&) {
  if (!isUseInput()) return;
  if (ManagerWindows().IsShown("UIPopup_ChatMain") || ManagerWindows().IsShown("UIPanel_CutSceneSkip")) return;
  if (ManagerWindows().IsShown("UIPanel_RunMain")) InputServices::Hud().InvokeInteractionPawnList();
}

// ---- Saving mode ----------------------------------------------------------

namespace {

bool HasGameSetting(eOptionGameSetting flag) {
  DataManager* dm = DataManager::inst();
  return dm && dm->OptionData().CheckHaveOptionSetting(eOptionCategory::GAMESETTING, flag);
}

eNetAreaType AreaType() {
  DataManager* dm = DataManager::inst();
  return dm ? dm->curMapAreaType() : eNetAreaType{};
}

bool SaveModeForbidden() {
  DataManager* dm = DataManager::inst();
  // Without a DataManager saving mode counts as forbidden, so the timer neither restarts nor opens
  // the panel.
  return !dm || dm->IsNotUseSaveMode;
}

}  // namespace

void InputManager::StopSaveModeTimer() {
  // Does nothing if no timer runs, so callers may stop without asking first.
  if (_corSaveMode) StopRoutine(*_corSaveMode);
  _corSaveMode.reset();
}

void InputManager::StartSaveModeTimer(float delay_) {
  // Stopping first keeps a single timer alive; two would open the panel at the earlier of their
  // times.
  StopSaveModeTimer();
  _corSaveMode = StartRoutine(OpenSaveModeTimer(delay_));
}

void InputManager::SetSavingModeTimer() {
  // Comes before the checks, so each early return below also leaves no timer running.
  StopSaveModeTimer();
  if (AreaType() == eNetAreaType::INSTANCE_GVG) return;
  InputAction* touchPoint = _inputAction ? _inputAction->TouchControls().TouchPoint() : nullptr;
  if (HasGameSetting(eOptionGameSetting::SAVEMODE_OFF)) {
    // With saving mode off, touches must not restart the timer, so their handler goes too. Its id
    // becomes 0 so that a later change of option can attach it again.
    if (touchPoint && _touchPointStarted) touchPoint->started.Remove(_touchPointStarted);
    _touchPointStarted = 0;
    return;
  }
  float delay = 0.0f;
  // Minutes turned into seconds, so the 5 minute option gives 300. If none of the options is set,
  // no timer starts.
  if (HasGameSetting(eOptionGameSetting::SAVEMODE_5M)) delay = 300.0f;
  else if (HasGameSetting(eOptionGameSetting::SAVEMODE_10M)) delay = 600.0f;
  else if (HasGameSetting(eOptionGameSetting::SAVEMODE_30M)) delay = 1800.0f;
  else return;
  _waitSec = delay;
  StartSaveModeTimer(delay);
  // This method runs again with every change of option; the id check keeps a second touch handler
  // from being added.
  if (touchPoint && !_touchPointStarted)
    _touchPointStarted = touchPoint->started.Add([this](const Context& c) { TouchPoint_started(c); });
}

void InputManager::TouchPoint_started(const Context&) {
  if (_activeSaveMode()) return;
  StopSaveModeTimer();
  // Each touch starts the full wait again with the delay stored by SetSavingModeTimer.
  if (!SaveModeForbidden()) StartSaveModeTimer(_waitSec);
}

engine::Routine InputManager::OpenSaveModeTimer(float delay_) {
  co_await engine::WaitForSecondsRealtime{delay_};
  // The wait is over and the routine is ending by itself, so its handle is dropped and a later
  // stop does not reach for it.
  _corSaveMode.reset();
  // The conditions are tested after the wait, because the area, the current window and the
  // permission may all have changed meanwhile.
  if (SaveModeForbidden()) co_return;
  if (ManagerWindows().IsCurrentWindow("UIPanel_SavingMode")) co_return;
  const eNetAreaType area = AreaType();
  if (area == eNetAreaType::INSTANCE_PVP || area == eNetAreaType::INSTANCE_GVG) co_return;
  ManagerWindows().OpenWindow("UIPanel_SavingMode", std::nullopt);
}

void InputManager::ActiveTouchEndControl(bool enable_) {
  InputAction* touchPoint = _inputAction ? _inputAction->TouchControls().TouchPoint() : nullptr;
  if (!touchPoint) return;
  if (enable_) {
    // The id shows whether the handler is attached, so repeated enable events add it just once.
    if (!_touchPointEnd) _touchPointEnd = touchPoint->canceled.Add([this](const Context& c) { TouchPoint_end(c); });
  } else if (_touchPointEnd) {
    touchPoint->canceled.Remove(_touchPointEnd);
    _touchPointEnd = 0;
  }
}

void InputManager::TouchPoint_end(const Context&) {
  Raise([](EventManager& bus) { bus.OnCallEvent(eEventType::OPTION_SET_SLDER_CONFIG); });
}

// ---- Observer keys --------------------------------------------------------

bool InputManager::IsObserverLeader() const {
  DataManager* dm = DataManager::inst();
  if (!dm) return false;
  std::shared_ptr<cUserPawnData> leader = dm->GetUserPawnData(dm->LeaderUid());
  if (!leader) return false;
  const auto& hidden = SystemSettingDocument::INVISIBLE_CHARACTER_INDEX();
  // The leader is an observer if its table index is in the configured list of invisible
  // characters.
  return std::find(hidden.begin(), hidden.end(), leader->TableIndex()) != hidden.end();
}

void InputManager::SetObserverControls() {
  // Existing entries mean the keys are already attached. Each zone that opens calls this again,
  // and without the check the handlers would pile up.
  if (!_inputAction || !_observerSubscriptions.empty()) return;
  auto on = [this](void (InputManager::*m)(const Context&)) {
    return [this, m](const Context& c) { (this->*m)(c); };
  };
  for (const auto& a : _inputAction->ObserverControls().Get()->actions()) {
    Subscription sub{a.get()};
    // MemberUI gets no start or cancel handler, so pressing it neither sets the flag that swallows
    // a hot key nor ends a multiple selection.
    if (a.get() != _inputAction->ObserverControls().MemberUI()) {
      sub.started = a->started.Add(on(&InputManager::StartCombindedControlsKey));
      sub.canceled = a->canceled.Add(on(&InputManager::CanceledComBindedControlsKey));
    }
    sub.performed = a->performed.Add(on(&InputManager::OnObserverEvent));
    _observerSubscriptions.push_back(sub);
  }
}

void InputManager::RemoveObserverControls() {
  if (_inputAction)
    for (const Subscription& s : _observerSubscriptions) {
      if (s.started) s.action->started.Remove(s.started);
      if (s.performed) s.action->performed.Remove(s.performed);
      if (s.canceled) s.action->canceled.Remove(s.canceled);
    }
  _observerSubscriptions.clear();
}

void InputManager::SetObserverInput() {
  MoveHandlersTo(&InputManager::InputMoveCamValue);
  _observerInputOn = true;
  // Forgets an earlier push, so the camera does not drift as soon as the mode begins.
  _observerInputData = Vector2::zero();
  _disposableObserverInput.Dispose();
  const engine::Ref<InputManager> self(this);
  // Holding a direction steadily need not raise new action events, so the stored value is sent
  // again on every fixed update. Values under the limit are left out, as InputMoveCamValue has
  // already sent them.
  _disposableObserverInput = UpdateManager::FixedUpdateAsObservable(this).Subscribe([self](const rx::Unit&) {
    InputManager* m = self.Get();
    if (!m || m->_observerInputData.sqrMagnitude() < 0.1f) return;
    const Vector2 dir = m->_observerInputData;
    Raise([&](EventManager& bus) { bus.OnInputCameraMoveEvent(dir); });
  });
}

void InputManager::RemoveObserverInput() {
  // F1 also arrives when the mode is off; the character's handlers are then in place already.
  if (!_observerInputOn) return;
  _observerInputOn = false;
  MoveHandlersTo(&InputManager::InputMoveValue);
  _disposableObserverInput.Dispose();
}

void InputManager::OnObserverEvent(const Context& context_) {
  // Asked again for each key, because the leader may have changed since the zone opened and the
  // keys were attached.
  if (!IsObserverLeader()) return;
  if (context_.control.device() != engine::input::DeviceKind::Keyboard) return;
  using engine::KeyCode;
  const KeyCode key = context_.control.keyCode();
  if (key == KeyCode::Tab) {
    Raise([](EventManager& bus) { bus.OnCallEvent(eEventType::GUILD_BATTLE_OBSERVER_TAB); });
  } else if (key == KeyCode::BackQuote) {
    Raise([](EventManager& bus) { bus.OnCallEvent(eEventType::GUILD_BATTLE_RESET_INGAME_UI); });
  } else if (key == KeyCode::F1) {
    // Target 0 goes with a return to normal character movement.
    Raise([](EventManager& bus) { bus.OnInputObserverEvent(0); });
    RemoveObserverInput();
  } else if (key >= KeyCode::F2 && key <= KeyCode::F7) {
    // Counted from F1, so F2 gives 1 and F7 gives 6. Moving from one target to another runs
    // SetObserverInput again, which replaces its own subscription.
    const int32_t target = static_cast<int32_t>(key) - static_cast<int32_t>(KeyCode::F1);
    Raise([&](EventManager& bus) { bus.OnInputObserverEvent(target); });
    SetObserverInput();
  }
}

// ---- Combined keys --------------------------------------------------------

void InputManager::StartCombindedControlsKey(const Context&) { _isCombindedLeftShiftKey = true; }

void InputManager::CanceledComBindedControlsKey(const Context&) {
  _isCombindedLeftShiftKey = false;
  // Loaded is enough here, so a window hidden while the key was down leaves multiple selection as
  // well.
  if (ManagerWindows().IsLoaded("UIPopup_InventoryMain_New")) ManagerWindows().SetInventoryMultiSelect(false);
  if (ManagerWindows().IsLoaded("UIPanel_CharacterManage_New")) ManagerWindows().SetCharacterInvenMultiSelect(false);
}

void InputManager::ComBindedControlsKey(const Context& context_) {
  if (!isUseInput()) return;
  IInputWindows& w = ManagerWindows();
  if (w.IsShown("UIPopup_ChatMain") || w.IsShown("UIPanel_CutSceneSkip")) return;
  if (!w.IsShown("UIPanel_RunMain")) return;
  if (w.IsShown("UIPanel_SavingMode")) return;
  if (context_.control.device() != engine::input::DeviceKind::Keyboard) {
    MyDebug::Log("###Combinded Controls keyCode :: " + context_.control.path());
    return;
  }
  using engine::KeyCode;
  switch (context_.control.keyCode()) {
    case KeyCode::LeftShift:
      // Multiple selection extends an existing choice, so it begins only if at least one item is
      // selected. The two windows are tested separately, and both may switch.
      if (w.IsShown("UIPopup_InventoryMain_New") && w.InventorySelectedCount() > 0) w.SetInventoryMultiSelect(true);
      if (w.IsShown("UIPanel_CharacterManage_New") && w.CharacterInvenSelectedCount() > 0)
        w.SetCharacterInvenMultiSelect(true);
      break;
    case KeyCode::F1:
    case KeyCode::F2:
    case KeyCode::F3: {
      // F1 to F3 give slots 0 to 2. While Ctrl is held, PlayerControlsKey skips these keys, so
      // changing stance does not also select a character.
      const int32_t slot = static_cast<int32_t>(context_.control.keyCode()) - static_cast<int32_t>(KeyCode::F1);
      Raise([&](EventManager& bus) { bus.OnInputHotKeyStance(slot); });
      break;
    }
    default:
      break;
  }
}

}  // namespace VORN
