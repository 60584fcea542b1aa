#pragma once
// The makers' reactive-stream samples, a scene of their own in the tool
// build: controls wired by streams, a trigger that emits a UI control, a
// name property, a key-down counter and a web request as a command.
#include <memory>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "framework/UIControl.h"
#include "rx/Disposable.h"
#include "rx/ReactiveProperty.h"
#include "rx/Subject.h"

namespace engine {
class WebRequest;
}

namespace VORN::ReactiveSample {

inline constexpr const char* kReactiveSampleScene = "TOOL_ReactiveSample";

class UIPanel_ReactiveSample final : public engine::Behaviour {
  VORN_ENGINE_TYPE(UIPanel_ReactiveSample, engine::Behaviour)

 public:
  // Wires the controls; the scene calls it once they are in place.
  void Wire();
  void ToggleEventHandler(bool isOn);

  engine::Ref<engine::Button> _button;
  engine::Ref<engine::Dropdown> _dropDown;
  engine::Ref<engine::Toggle> _toggle;
  engine::Ref<engine::InputField> _inputField;
  engine::Ref<engine::Text> _text;
};

class BaseObservableUIControlTrigger : public engine::Behaviour {
  VORN_ENGINE_TYPE(BaseObservableUIControlTrigger, engine::Behaviour)

 public:
  struct TriggerParameter {
    engine::Ref<Arvelin::UIControl> control;
    Arvelin::UIControl* UIControl() const { return control.Get(); }
  };
  rx::Observable<TriggerParameter> Stream() const { return _uiControlStream.AsObservable(); }
  void Initialize(Arvelin::UIControl* control) { _uiControl = control; }
  void EmitTrigger() { _uiControlStream.OnNext(TriggerParameter{_uiControl}); }

 protected:
  void OnDestroy() override { _uiControlStream.OnCompleted(); }

 private:
  rx::Subject<TriggerParameter> _uiControlStream;
  engine::Ref<Arvelin::UIControl> _uiControl;
};

class CharacterCreater final : public engine::Behaviour {
  VORN_ENGINE_TYPE(CharacterCreater, engine::Behaviour)

 public:
  void Wire();
  rx::ReactiveProperty<std::string>& CharacterName() { return _characterName; }

  engine::Ref<engine::Text> _textCharacterName;
  engine::Ref<engine::InputField> _inputFieldCharacterName;
  engine::Ref<engine::Button> _buttonCreate;

 protected:
  void OnDestroy() override { _wiring.Dispose(); }

 private:
  rx::ReactiveProperty<std::string> _characterName{std::string()};
  rx::CompositeDisposable _wiring;
};

class KeyDownCounter final : public engine::Behaviour {
  VORN_ENGINE_TYPE(KeyDownCounter, engine::Behaviour)

 public:
  static constexpr int32_t RESET_BTN_ACTIVATE_COUNT = 50;
  static constexpr int32_t KEY_DOWN_INCREASE_VALUE = 500;
  static constexpr float INCREASE_BTN_COOL_TIME = 10.0f;

  void Wire();
  rx::ReactiveProperty<int32_t>& KeyDownCount() { return _keyDownCount; }

  engine::Ref<engine::Text> _textCount;
  engine::Ref<engine::Button> _buttonReset;
  engine::Ref<engine::Button> _buttonIncreaseCount;

 protected:
  void Update() override;
  void OnDestroy() override { _wiring.Dispose(); }

 private:
  rx::ReactiveProperty<int32_t> _keyDownCount{0};
  rx::CompositeDisposable _wiring;
  float _increaseCoolUntil = -1.0f;
};

// The request's outcome is shown as what it is: a failure never reads as a
// page that loaded.
class ReactiveCommandSample final : public engine::Behaviour {
  VORN_ENGINE_TYPE(ReactiveCommandSample, engine::Behaviour)

 public:
  void Wire();
  void WebRequest(const std::string& url);
  // "Success 200\n<body>", "ProtocolError 404\n<body>", "ConnectionError 0: <error>".
  static std::string DescribeResult(const engine::WebRequest& request);

  engine::Ref<engine::InputField> _textUrl;
  engine::Ref<engine::Button> _buttonStartLoad;
  engine::Ref<engine::Toggle> _toggleButtonActivate;
  engine::Ref<engine::Text> _textResult;

 protected:
  void OnDestroy() override;

 private:
  std::shared_ptr<engine::WebRequest> _request;
  bool _loading = false;
  void RefreshButton();
};

// The samples' scene: one object per sample with its controls.
void RegisterReactiveSampleScene();

}  // namespace VORN::ReactiveSample
