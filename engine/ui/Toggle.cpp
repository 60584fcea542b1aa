/*
 * Keeps a toggle's value and its group's lit members in agreement. Clicks, submits and the public
 * setters all end in Toggle::Set, which writes the value, asks an active group whether it may
 * stand and then tells the listeners. A group darkens its other members by calling back into their
 * setters, so Set runs again, nested, for each of them. Toggles join the group's list on enable
 * and leave it on disable, and the order of joining decides which member counts as first.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/Log.h"

namespace engine {

void Toggle::Set(bool value, bool sendCallback) {
  if (isOn_ == value) return;
  // Written before the group is asked, since AnyTogglesOn and the nested Set calls of other
  // members read it: with A lit and B switched on, A may go dark because B already counts as on.
  isOn_ = value;
  ToggleGroup* g = group_.Get();
  if (g && g->isActiveAndEnabled() && IsActive()) {
    if (isOn_ || (!g->AnyTogglesOn() && !g->allowSwitchOff())) {
      const bool keptOn = !isOn_;
      isOn_ = true;
      // The group's last lit member stays lit: nothing changed, nothing to tell.
      if (keptOn) return;
      g->NotifyToggleOn(this, sendCallback);
    }
  }
  if (sendCallback) onValueChanged_.Invoke(isOn_);
}

void Toggle::InternalToggle() {
  if (!IsActive() || !IsInteractable()) return;
  SetIsOn(!isOn_);
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left) return;
  InternalToggle();
}

void Toggle::OnSubmit() { InternalToggle(); }

void Toggle::SetToggleGroup(ToggleGroup* newGroup, bool setMemberValue) {
  if (ToggleGroup* old = group_.Get()) old->UnregisterToggle(this);
  // False keeps group_ as it is: OnDisable leaves the group's list with a null group, and OnEnable
  // can still rejoin through the remembered one.
  if (setMemberValue) group_ = newGroup;
  if (newGroup && IsActive()) newGroup->RegisterToggle(this);
  if (newGroup && isOn_ && IsActive()) newGroup->NotifyToggleOn(this);
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  SetToggleGroup(group_.Get(), false);
}

void Toggle::OnDisable() {
  SetToggleGroup(nullptr, false);
  Selectable::OnDisable();
}

void ToggleGroup::RegisterToggle(Toggle* toggle) {
  if (!toggle) return;
  for (auto& t : toggles_) {
    if (t.Get() == toggle) return;
  }
  toggles_.emplace_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
  std::erase_if(toggles_, [toggle](const Ref<Toggle>& t) { return !t.IsAlive() || t.Get() == toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
  bool member = false;
  for (auto& t : toggles_) member = member || t.Get() == toggle;
  if (!member) {
    Log::Error("Toggle '" + (toggle ? toggle->name() : std::string("null")) + "' is not part of ToggleGroup '" +
               name() + "'");
    return;
  }
  // Listeners run inside this loop and may register or unregister toggles, so it walks a copy.
  const auto members = toggles_;
  for (const auto& ref : members) {
    Toggle* t = ref.Get();
    if (!t || t == toggle) continue;
    if (sendCallback) {
      t->SetIsOn(false);
    } else {
      t->SetIsOnWithoutNotify(false);
    }
  }
}

bool ToggleGroup::AnyTogglesOn() const {
  return std::any_of(toggles_.begin(), toggles_.end(), [](const Ref<Toggle>& t) { return t && t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (const auto& t : toggles_) {
    if (t && t->isOn()) out.push_back(t.Get());
  }
  return out;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
  auto active = ActiveToggles();
  return active.empty() ? nullptr : active.front();
}

std::vector<Toggle*> ToggleGroup::members() const {
  std::vector<Toggle*> out;
  for (const auto& t : toggles_) {
    if (t) out.push_back(t.Get());
  }
  return out;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
  const bool old = allowSwitchOff_;
  // Without this the last lit member would find no other on and light itself again in Set.
  allowSwitchOff_ = true;
  const auto members = toggles_;
  for (const auto& ref : members) {
    if (Toggle* t = ref.Get()) {
      if (sendCallback) {
        t->SetIsOn(false);
      } else {
        t->SetIsOnWithoutNotify(false);
      }
    }
  }
  allowSwitchOff_ = old;
}

void ToggleGroup::EnsureValidState() {
  if (!allowSwitchOff_ && !AnyTogglesOn() && !toggles_.empty()) {
    if (Toggle* first = toggles_.front().Get()) {
      first->SetIsOn(true);
      NotifyToggleOn(first);
    }
  }
  auto active = ActiveToggles();
  if (active.size() > 1) {
    Toggle* first = GetFirstActiveToggle();
    for (Toggle* t : active) {
      if (t != first) t->SetIsOn(false);
    }
  }
}

Routine ToggleGroup::Start() {
  EnsureValidState();
  return {};
}

}  // namespace engine
