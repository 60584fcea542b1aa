/*
 * Builds the sample scene, in which each component gets its controls first and then attaches its
 * handlers in Wire. The handlers hold a Ref to their component and test it before use, since a
 * control or a request can call back after the component has gone. The name and count samples pass
 * changes through a reactive property whose subscriber updates the controls, while the web sample
 * derives its button's state from a toggle and a loading flag.
 */
#include "tools/design/ReactiveSamples.h"

#include <climits>
#include <string>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/ui/Templates.h"
#include "engine/web/WebRequest.h"

namespace VORN::ReactiveSample {

VORN_REGISTER_TYPE(UIPanel_ReactiveSample)
VORN_REGISTER_TYPE(BaseObservableUIControlTrigger)
VORN_REGISTER_TYPE(CharacterCreater)
VORN_REGISTER_TYPE(KeyDownCounter)
VORN_REGISTER_TYPE(ReactiveCommandSample)

namespace {

void SetShown(engine::Component* c, bool shown) {
  if (c && c->gameObject()->activeSelf() != shown) c->gameObject()->SetActive(shown);
}

bool AnyKeyDown() {
  // The scan leaves out key code 0 and stops at the first hit, so several keys pressed in one
  // frame count as one.
  for (int32_t k = 1; k < engine::kKeyCodeCount; ++k)
    if (engine::Input::GetKeyDown(static_cast<engine::KeyCode>(k))) return true;
  return false;
}

}  // namespace

// The button and the input field undo each other: a click shows the text and makes the field
// editable, and typing "Disable" makes the field read-only again and hides the text. The scene
// starts the field read-only, so the button comes first.
void UIPanel_ReactiveSample::Wire() {
  engine::Ref<UIPanel_ReactiveSample> self(this);
  if (_button)
    _button->onClick().AddListener([self] {
      if (!self) return;
      if (self->_text) {
        self->_text->SetText("Button Clicked.");
        SetShown(self->_text.Get(), true);
      }
      if (self->_inputField) self->_inputField->SetReadOnly(false);
    });
  if (_dropDown)
    _dropDown->onValueChanged().AddListener([self](int value) {
      // `value` is the position of the chosen option; the scene's options are "0", "1" and "2", so
      // the text shown equals the label.
      if (self && self->_text) self->_text->SetText(std::to_string(value));
    });
  if (_toggle)
    _toggle->onValueChanged().AddListener([self](bool isOn) {
      if (self) self->ToggleEventHandler(isOn);
    });
  if (_inputField)
    _inputField->onValueChanged().AddListener([self](const std::string& text) {
      // Only the exact text counts: "disable" or "Disable" with a space after it changes nothing.
      if (!self || text != "Disable") return;
      if (self->_inputField) self->_inputField->SetReadOnly(true);
      SetShown(self->_text.Get(), false);
    });
}

void UIPanel_ReactiveSample::ToggleEventHandler(bool isOn) { gameObject()->SetActive(isOn); }

void CharacterCreater::Wire() {
  if (_textCharacterName) _textCharacterName->SetText("No Named");
  engine::Ref<CharacterCreater> self(this);
  if (_buttonCreate)
    _buttonCreate->onClick().AddListener([self] {
      if (self && self->_inputFieldCharacterName) self->_characterName.SetValue(self->_inputFieldCharacterName->text());
    });
  // An empty name, such as the property's initial value, is passed over, so "No Named" stays until
  // a real name arrives. Creating with an empty field likewise leaves the shown text as it was.
  _wiring.Add(_characterName.Subscribe([self](const std::string& name) {
    if (self && !name.empty() && self->_textCharacterName) self->_textCharacterName->SetText(name);
  }));
}

void KeyDownCounter::Wire() {
  if (_textCount) _textCount->SetText("Key down count");
  engine::Ref<KeyDownCounter> self(this);
  // The one place that brings the text and the reset button in line with the count; key presses
  // and both buttons only set the value. The comparison is strict, so reset is disabled at 50 and
  // enabled at 51.
  _wiring.Add(_keyDownCount.Subscribe([self](const int32_t& count) {
    if (!self) return;
    if (self->_textCount) self->_textCount->SetText(std::to_string(count));
    if (self->_buttonReset) self->_buttonReset->SetInteractable(count > RESET_BTN_ACTIVATE_COUNT);
  }));
  if (_buttonReset)
    _buttonReset->onClick().AddListener([self] {
      if (self) self->_keyDownCount.SetValue(0);
    });
  if (_buttonIncreaseCount)
    _buttonIncreaseCount->onClick().AddListener([self] {
      // A click at time 12 sets the end of the wait to 22, and clicks before then are ignored here
      // even if the button still delivers them.
      if (!self || engine::Time::time() < self->_increaseCoolUntil) return;
      self->_keyDownCount.SetValue(self->_keyDownCount.Value() + KEY_DOWN_INCREASE_VALUE);
      self->_increaseCoolUntil = engine::Time::time() + INCREASE_BTN_COOL_TIME;
      if (self->_buttonIncreaseCount) self->_buttonIncreaseCount->SetInteractable(false);
    });
}

void KeyDownCounter::Update() {
  // The count stays below the integer's end however long the keys go on.
  if (AnyKeyDown() && _keyDownCount.Value() < INT32_MAX) _keyDownCount.SetValue(_keyDownCount.Value() + 1);
  // A negative value means that no wait is running. Setting it back to -1 makes the button's
  // return happen once per wait and not on every frame.
  if (_increaseCoolUntil >= 0 && engine::Time::time() >= _increaseCoolUntil) {
    _increaseCoolUntil = -1.0f;
    if (_buttonIncreaseCount) _buttonIncreaseCount->SetInteractable(true);
  }
}

void ReactiveCommandSample::Wire() {
  engine::Ref<ReactiveCommandSample> self(this);
  if (_buttonStartLoad)
    _buttonStartLoad->onClick().AddListener([self] {
      if (self && self->_textUrl) self->WebRequest(self->_textUrl->text());
    });
  if (_toggleButtonActivate)
    _toggleButtonActivate->onValueChanged().AddListener([self](bool) {
      if (self) self->RefreshButton();
    });
  // Gives the button its first state from the toggle, which raises no event until it is changed.
  RefreshButton();
}

// Called after each change of the toggle or of `_loading`, so neither can enable the button
// against the other. A sample without a toggle counts as allowed.
void ReactiveCommandSample::RefreshButton() {
  if (!_buttonStartLoad) return;
  const bool allowed = !_toggleButtonActivate || _toggleButtonActivate->isOn();
  _buttonStartLoad->SetInteractable(allowed && !_loading);
}

std::string ReactiveCommandSample::DescribeResult(const engine::WebRequest& request) {
  std::string head = std::string(engine::ToString(request.result())) + " " + std::to_string(request.responseCode());
  // These two outcomes show the error text. A protocol error goes on to the body below, because
  // the server did answer and its page may say why.
  if (request.result() == engine::WebRequestResult::ConnectionError ||
      request.result() == engine::WebRequestResult::DataProcessingError)
    return head + ": " + request.error();
  return head + "\n" + request.text();
}

void ReactiveCommandSample::WebRequest(const std::string& url) {
  // One request at a time: a call made while another is loading is dropped, not queued.
  if (_loading) return;
  // Set before RefreshButton, which reads it to disable the button.
  _loading = true;
  RefreshButton();
  // The engine's request: TLS peers are verified, and the wait has its limit.
  _request = engine::WebRequest::Get(url);
  engine::Ref<ReactiveCommandSample> self(this);
  _request->SendWebRequest([self](engine::WebRequest& r) {
    if (!self) return;
    // The result is read from `r` before this object lets go of the request below.
    if (self->_textResult) self->_textResult->SetText(DescribeResult(r));
    // Has to be cleared before RefreshButton, or the button would stay disabled after the first
    // request.
    self->_loading = false;
    self->_request.reset();
    self->RefreshButton();
  });
}

void ReactiveCommandSample::OnDestroy() { _request.reset(); }

namespace {

template <class W>
W* Part(engine::GameObject* root, const std::string& path) {
  // The context is made for this one look-up and bound to `root`, so the same path can be used
  // under different samples.
  engine::TemplateContext t(root->name(), *root);
  return t.Widget<W>(path);
}

}  // namespace

// Only registers the builder. In it, every control has to be assigned before Wire runs, because
// Wire passes over a null control and does not come back to attach its handler.
void RegisterReactiveSampleScene() {
  engine::SceneManager::RegisterScene(kReactiveSampleScene, [](engine::Scene) {
    engine::GameObject* panelRoot = engine::GameObject::Create("UIPanel_ReactiveSample");
    auto* panel = panelRoot->AddComponent<UIPanel_ReactiveSample>();
    panel->_button = Part<engine::Button>(panelRoot, "_button");
    panel->_dropDown = Part<engine::Dropdown>(panelRoot, "_dropDown");
    panel->_dropDown->AddOptions({"0", "1", "2"});
    panel->_toggle = Part<engine::Toggle>(panelRoot, "_toggle");
    panel->_toggle->SetIsOnWithoutNotify(true);
    panel->_inputField = Part<engine::InputField>(panelRoot, "_inputField");
    panel->_inputField->SetReadOnly(true);
    panel->_text = Part<engine::Text>(panelRoot, "_text");
    panel->Wire();

    engine::GameObject* creatorRoot = engine::GameObject::Create("CharacterCreater");
    auto* creator = creatorRoot->AddComponent<CharacterCreater>();
    creator->_textCharacterName = Part<engine::Text>(creatorRoot, "_textCharacterName");
    creator->_inputFieldCharacterName = Part<engine::InputField>(creatorRoot, "_inputFieldCharacterName");
    creator->_buttonCreate = Part<engine::Button>(creatorRoot, "_buttonCreate");
    creator->Wire();

    engine::GameObject* counterRoot = engine::GameObject::Create("KeyDownCounter");
    auto* counter = counterRoot->AddComponent<KeyDownCounter>();
    counter->_textCount = Part<engine::Text>(counterRoot, "_textCount");
    counter->_buttonReset = Part<engine::Button>(counterRoot, "_buttonReset");
    counter->_buttonIncreaseCount = Part<engine::Button>(counterRoot, "_buttonIncreaseCount");
    counter->Wire();

    engine::GameObject* commandRoot = engine::GameObject::Create("ReactiveCommandSample");
    auto* command = commandRoot->AddComponent<ReactiveCommandSample>();
    command->_textUrl = Part<engine::InputField>(commandRoot, "_textUrl");
    command->_buttonStartLoad = Part<engine::Button>(commandRoot, "_buttonStartLoad");
    command->_toggleButtonActivate = Part<engine::Toggle>(commandRoot, "_toggleButtonActivate");
    // Starts on, so that the RefreshButton at the end of Wire leaves the start button enabled.
    command->_toggleButtonActivate->SetIsOnWithoutNotify(true);
    command->_textResult = Part<engine::Text>(commandRoot, "_textResult");
    command->Wire();

    // Needs no Wire step: its stream emits when EmitTrigger is called and completes when the
    // component is destroyed.
    engine::GameObject::Create("BaseObservableUIControlTrigger")->AddComponent<BaseObservableUIControlTrigger>();
  });
}

}  // namespace VORN::ReactiveSample
