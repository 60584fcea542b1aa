/*
 * Colours the graphics that belong to a set of toggles according to whether each toggle is on.
 * Start records what is to be watched, and Poll compares each toggle with the value last seen
 * instead of listening for events. In plain mode a change recolours the whole set. In group mode
 * two further toggles switch the set on and off, while _activeToggleIndexList remembers which
 * members were on so that they can be restored.
 */
#include "ui/framework/ZiredToggle.h"

#include <algorithm>

#include "rx/MainThreadScheduler.h"

namespace VORN {

// Toggles and their graphics are paired by index. The second list may be shorter; toggles beyond
// its end have no graphics to colour.
ToggleComponent* ZiredToggle::ChildrenOf(size_t index) const {
  return index < _ToggleChildObject.size() ? _ToggleChildObject[index].Get() : nullptr;
}

// While active, only the given slot changes. While inactive, the whole set is rewritten: slot 1
// with true turns three toggles into off, on, off, and a slot out of range turns them all off.
void ZiredToggle::SetIsOnWithoutNotify(int slot, bool value) {
  const bool inRange = slot >= 0 && static_cast<size_t>(slot) < _ToggleControl.size();
  if (isActiveAndEnabled()) {
    if (!inRange) return;
    if (Arvelin::UIToggle* toggle = _ToggleControl[static_cast<size_t>(slot)].Get()) toggle->SetIsOnWithoutNotify(value);
  } else {
    for (size_t i = 0; i < _ToggleControl.size(); ++i) {
      Arvelin::UIToggle* toggle = _ToggleControl[i].Get();
      if (toggle) toggle->SetIsOnWithoutNotify(inRange && static_cast<int>(i) == slot ? value : false);
    }
  }
  ChangeColorChildObject();
}

void ZiredToggle::ChangeColorChildObject() {
  for (size_t i = 0; i < _ToggleControl.size(); ++i) {
    Arvelin::UIToggle* toggle = _ToggleControl[i].Get();
    ToggleComponent* children = ChildrenOf(i);
    if (!toggle || !children) continue;
    const engine::Color& color = toggle->isOn() ? _enabledColor : _disabledColor;
    for (const auto& graphic : children->_childUI) {
      if (graphic) graphic->SetColor(color);
    }
  }
}

// Switching off clears the toggles but not the remembered list. With 0 and 2 on, the list stays
// {0, 2}, and switching on again brings back just those two.
void ZiredToggle::ChangeColorToggleGroup(bool isActive) {
  for (size_t i = 0; i < _ToggleControl.size(); ++i) {
    Arvelin::UIToggle* toggle = _ToggleControl[i].Get();
    if (!toggle) continue;
    ToggleComponent* children = ChildrenOf(i);
    if (!isActive) {
      toggle->SetIsOnWithoutNotify(false);
      if (children) {
        for (const auto& graphic : children->_childUI) {
          if (graphic) graphic->SetColor(_disabledColor);
        }
      }
    } else {
      const int index = static_cast<int>(i);
      if (std::find(_activeToggleIndexList.begin(), _activeToggleIndexList.end(), index) !=
          _activeToggleIndexList.end()) {
        toggle->SetIsOnWithoutNotify(true);
      }
      if (children) {
        auto recorded = _toggleColor.find(toggle);
        for (size_t j = 0; j < children->_childUI.size(); ++j) {
          engine::Graphic* graphic = children->_childUI[j].Get();
          if (!graphic) continue;
          const bool has = recorded != _toggleColor.end() && j < recorded->second.size();
          // Graphics without a recorded colour get the enabled one.
          graphic->SetColor(has ? recorded->second[j] : _enabledColor);
        }
      }
    }
    // The group's own switch is no choice of the player: the set keeps
    // remembering which toggles were on.
    if (i < _watched.size()) _watched[i].seen = toggle->isOn() ? 1 : 0;
  }
}

// Each list is checked for duplicates by itself. Add toggles before Start, which fixes the number
// of watched ones; a toggle added later is not polled.
void ZiredToggle::SetZiredComponent(Arvelin::UIToggle* toggle, ToggleComponent* component) {
  auto hasToggle = std::any_of(_ToggleControl.begin(), _ToggleControl.end(),
                               [toggle](const auto& t) { return t.Get() == toggle; });
  if (!hasToggle) _ToggleControl.emplace_back(toggle);
  auto hasComponent = std::any_of(_ToggleChildObject.begin(), _ToggleChildObject.end(),
                                  [component](const auto& c) { return c.Get() == component; });
  if (!hasComponent) _ToggleChildObject.emplace_back(component);
}

engine::Routine ZiredToggle::Start() {
  if (_isGroupControl) {
    // Group mode needs both switches; without them nothing is watched.
    if (!_tglGroupOn || !_tglGroupOff) co_return;
    if (!_ToggleControl.empty() && !_ToggleChildObject.empty()) {
      for (size_t i = 0; i < _ToggleControl.size(); ++i) {
        Arvelin::UIToggle* toggle = _ToggleControl[i].Get();
        ToggleComponent* children = ChildrenOf(i);
        if (!toggle || !children) continue;
        // The colours must be recorded before the first Poll, which may already repaint the
        // graphics.
        auto& colors = _toggleColor[toggle];
        for (const auto& graphic : children->_childUI) {
          if (graphic) colors.push_back(graphic->color());
        }
      }
    }
    _groupOn.toggle = _tglGroupOn;
    _groupOff.toggle = _tglGroupOff;
    _watchGroup = true;
  }
  _watched.resize(_ToggleControl.size());
  for (size_t i = 0; i < _ToggleControl.size(); ++i) _watched[i].toggle = _ToggleControl[i];
  // Each watch reports the value it first sees, then every change.
  Poll();
  _watch = rx::MainThreadScheduler::Instance().SchedulePeriodic(0.0f, rx::TimeKind::Unscaled, [this] { Poll(); });
}

void ZiredToggle::Poll() {
  // Returns -1 for a missing toggle or an unchanged value, otherwise the new state as 0 or 1, and
  // remembers it as seen.
  auto changed = [](Watched& w) {
    Arvelin::UIToggle* toggle = w.toggle.Get();
    if (!toggle) return -1;
    const int now = toggle->isOn() ? 1 : 0;
    if (now == w.seen) return -1;
    w.seen = now;
    return now;
  };
  if (_watchGroup) {
    // The switches are handled before the members, so that the values they set are already marked
    // as seen when the loop below looks for changes. If both turn on in one poll, off is applied
    // last.
    if (changed(_groupOn) == 1) ChangeColorToggleGroup(true);
    if (changed(_groupOff) == 1) ChangeColorToggleGroup(false);
    for (size_t i = 0; i < _watched.size(); ++i) {
      const int now = changed(_watched[i]);
      const int index = static_cast<int>(i);
      if (now == 1) {
        _activeToggleIndexList.push_back(index);
      } else if (now == 0) {
        auto it = std::find(_activeToggleIndexList.begin(), _activeToggleIndexList.end(), index);
        if (it != _activeToggleIndexList.end()) _activeToggleIndexList.erase(it);
      }
    }
    return;
  }
  if (_isGroupControl) return;
  bool any = false;
  // The call stands to the left of the "or" so that it runs for every toggle. The other way round,
  // the first change would skip the rest and leave their seen values stale.
  for (Watched& w : _watched) any = changed(w) >= 0 || any;
  if (any) ChangeColorChildObject();
}

}  // namespace VORN
