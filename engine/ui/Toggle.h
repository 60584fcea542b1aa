#pragma once
// A check box, alone or in a group where at most one member is on (exactly
// one unless the group allows switching all off). A toggle belongs to its
// group only while it is active and enabled.
#include <vector>

#include "engine/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler, public ISubmitHandler {
  VORN_ENGINE_TYPE(Toggle, Selectable)

 public:
  using ToggleEvent = UIEvent<bool>;

  bool isOn() const { return isOn_; }
  // Sets the value; raises onValueChanged when it changes (a group's last lit
  // member asked to go dark stays lit and raises nothing).
  void SetIsOn(bool value) { Set(value, true); }
  void SetIsOnWithoutNotify(bool value) { Set(value, false); }
  ToggleEvent& onValueChanged() { return onValueChanged_; }

  ToggleGroup* group() const { return group_.Get(); }
  void SetGroup(ToggleGroup* group) { SetToggleGroup(group, true); }
  // The graphic shown while on (its object is kept, its state recorded).
  Graphic* graphic() const { return graphic_.Get(); }
  void SetGraphic(Graphic* g) { graphic_ = g; }

  void OnPointerClick(PointerEventData& eventData) override;
  void OnSubmit() override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  // Flips the value when active and interactable.
  void InternalToggle();
  void SetToggleGroup(ToggleGroup* group, bool setMemberValue);

 private:
  void Set(bool value, bool sendCallback);
  bool isOn_ = false;
  Ref<ToggleGroup> group_;
  Ref<Graphic> graphic_;
  ToggleEvent onValueChanged_;
};

class ToggleGroup : public Behaviour {
  VORN_ENGINE_TYPE(ToggleGroup, Behaviour)

 public:
  bool allowSwitchOff() const { return allowSwitchOff_; }
  void SetAllowSwitchOff(bool value) { allowSwitchOff_ = value; }

  void RegisterToggle(Toggle* toggle);
  void UnregisterToggle(Toggle* toggle);
  // Switches every other member off.
  void NotifyToggleOn(Toggle* toggle, bool sendCallback = true);
  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;
  Toggle* GetFirstActiveToggle() const;
  void SetAllTogglesOff(bool sendCallback = true);
  // Without switch-off: one member on when none is; only the first when several are.
  void EnsureValidState();
  std::vector<Toggle*> members() const;

 protected:
  void OnEnable() override { EnsureValidState(); }
  Routine Start() override;

 private:
  std::vector<Ref<Toggle>> toggles_;
  bool allowSwitchOff_ = false;
};

}  // namespace engine
