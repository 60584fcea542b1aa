/*
 * Keeps a group of toggles as one indexed choice that code can set and read without raising
 * events. The BuildTabSet variants and BuildAt all end in Adopt, which fills the list that Choose
 * and Chosen work on.
 */
#include "ui/framework/UITabSet.h"

#include "engine/Log.h"

namespace VORN {

namespace tab_set_types {
VORN_REGISTER_TYPE(UITabSet)
}  // namespace tab_set_types

void UITabSet::Adopt(const std::vector<engine::Toggle*>& tabs, std::optional<size_t> defaultTab, bool allowSwitchOff) {
  _tabs.clear();
  for (engine::Toggle* t : tabs) {
    // Skipped nulls take no index: from {a, null, b}, b becomes tab 1, and defaultTab counts the
    // same way.
    if (!t) continue;
    _tabs.emplace_back(t);
    t->SetGroup(this);
  }
  SetAllowSwitchOff(allowSwitchOff);
  if (defaultTab) Choose(defaultTab);
}

void UITabSet::Choose(std::optional<size_t> index) {
  // An index past the end gives no toggle, so it darkens every tab just as none does.
  engine::Toggle* chosen = index ? tab(*index) : nullptr;
  // The chosen one first: a group without switch-off keeps its last lit tab lit.
  if (chosen) chosen->SetIsOnWithoutNotify(true);
  const bool allowed = allowSwitchOff();
  // Switching off is allowed only while the others go dark, then the group's own setting returns.
  SetAllowSwitchOff(true);
  for (const auto& t : _tabs)
    if (t && t.Get() != chosen) t->SetIsOnWithoutNotify(false);
  SetAllowSwitchOff(allowed);
}

void ShowChosen(engine::Toggle* toggle, bool chosen) {
  // A toggle already in the wanted state is left alone, and its group's setting is not touched.
  if (!toggle || toggle->isOn() == chosen) return;
  engine::ToggleGroup* group = toggle->group();
  const bool allowed = !group || group->allowSwitchOff();
  if (group) group->SetAllowSwitchOff(true);
  toggle->SetIsOnWithoutNotify(chosen);
  if (group) group->SetAllowSwitchOff(allowed);
}

// Gives the first lit tab in set order, passing over toggles that no longer exist.
std::optional<size_t> UITabSet::Chosen() const {
  for (size_t i = 0; i < _tabs.size(); ++i)
    if (_tabs[i] && _tabs[i]->isOn()) return i;
  return std::nullopt;
}

UITabSet* BuildTabSet(engine::GameObject& holder, const std::vector<engine::Toggle*>& tabs,
                      std::optional<size_t> defaultTab, bool allowSwitchOff) {
  auto* set = holder.AddComponent<UITabSet>();
  set->Adopt(tabs, defaultTab, allowSwitchOff);
  return set;
}

UITabSet* BuildTabSet(engine::GameObject& holder, std::initializer_list<engine::Toggle*> tabs,
                      std::optional<size_t> defaultTab, bool allowSwitchOff) {
  return BuildTabSet(holder, std::vector<engine::Toggle*>(tabs), defaultTab, allowSwitchOff);
}

UITabSet* tabset_detail::BuildAt(engine::TemplateContext& t, const std::string& holder,
                                 const std::vector<std::string>& tabPaths, std::optional<size_t> defaultTab,
                                 bool allowSwitchOff) {
  std::vector<engine::Toggle*> tabs;
  for (const std::string& path : tabPaths) {
    engine::Toggle* toggle = t.Child(path)->GetComponent<engine::Toggle>();
    // A set declared before its toggles would build an empty group.
    if (!toggle) engine::Log::Error(t.key() + ": no tab toggle at " + path + " for the set at " + holder);
    // A missing toggle is logged but still passed on as null; Adopt skips it, so the tabs after it
    // move down one index.
    tabs.push_back(toggle);
  }
  return BuildTabSet(*t.Child(holder), tabs, defaultTab, allowSwitchOff);
}

}  // namespace VORN
