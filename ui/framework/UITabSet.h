#pragma once
// Tabs and filters are one choice: a set of toggles with their group, so a
// tap lights one and the others go dark, and the screen's default choice
// lit from the template on. A widget declares its set beside its toggles
// (TabSetField), so it is built wherever the widget is placed; a template
// made by hand builds it with BuildTabSet. Screens choose a tab through the
// set, which raises no tab's event, and read back which one is lit.
#include <array>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Ref.h"
#include "engine/ui/Templates.h"
#include "engine/ui/Toggle.h"

namespace VORN {

class UITabSet : public engine::ToggleGroup {
  VORN_ENGINE_TYPE(UITabSet, engine::ToggleGroup)

 public:
  // Puts `tabs` (in tab order, nulls skipped) in this group and lights
  // `defaultTab` without raising its event; with none lit, the group lights
  // its first member when it starts, unless all may be switched off.
  void Adopt(const std::vector<engine::Toggle*>& tabs, std::optional<size_t> defaultTab, bool allowSwitchOff);
  size_t size() const { return _tabs.size(); }
  // Tab `index` in set order (hidden ones count), or nullptr.
  engine::Toggle* tab(size_t index) const { return index < _tabs.size() ? _tabs[index].Get() : nullptr; }
  // Lights tab `index` and darkens the others, raising no event; none
  // darkens every tab.
  void Choose(std::optional<size_t> index);
  // The lit tab's index, none when no tab is lit.
  std::optional<size_t> Chosen() const;

 private:
  std::vector<engine::Ref<engine::Toggle>> _tabs;
};

// A list cell's toggle lit when its row is the chosen one and dark
// otherwise, raising no event (a group without switch-off lets it go dark
// here all the same).
void ShowChosen(engine::Toggle* toggle, bool chosen);

// A new set on `holder` over `tabs`, lit at `defaultTab`.
UITabSet* BuildTabSet(engine::GameObject& holder, const std::vector<engine::Toggle*>& tabs,
                      std::optional<size_t> defaultTab = 0, bool allowSwitchOff = false);
UITabSet* BuildTabSet(engine::GameObject& holder, std::initializer_list<engine::Toggle*> tabs,
                      std::optional<size_t> defaultTab = 0, bool allowSwitchOff = false);
template <class W, size_t N>
UITabSet* BuildTabSet(engine::GameObject& holder, const std::array<engine::Ref<W>, N>& tabs,
                      std::optional<size_t> defaultTab = 0, bool allowSwitchOff = false) {
  std::vector<engine::Toggle*> members;
  for (const auto& t : tabs) members.push_back(t.Get());
  return BuildTabSet(holder, members, defaultTab, allowSwitchOff);
}
template <class W>
UITabSet* BuildTabSet(engine::GameObject& holder, const std::vector<engine::Ref<W>>& tabs,
                      std::optional<size_t> defaultTab = 0, bool allowSwitchOff = false) {
  std::vector<engine::Toggle*> members;
  for (const auto& t : tabs) members.push_back(t.Get());
  return BuildTabSet(holder, members, defaultTab, allowSwitchOff);
}

namespace tabset_detail {
// The set at `holder` over the toggles the template built at `tabPaths`.
UITabSet* BuildAt(engine::TemplateContext& t, const std::string& holder, const std::vector<std::string>& tabPaths,
                  std::optional<size_t> defaultTab, bool allowSwitchOff);
}  // namespace tabset_detail

// Declares a widget's tab set over toggle fields declared before it: the
// group at `holder` over the toggles at `tabPaths` (paths in the widget).
template <class T, class B>
void TabSetField(engine::WidgetFields<T>& f, std::string holder, engine::Ref<UITabSet> B::*member,
                 std::vector<std::string> tabPaths, std::optional<size_t> defaultTab = 0) {
  f.Field(std::move(holder), member,
          std::function<UITabSet*(engine::TemplateContext&, const std::string&)>(
              [tabPaths = std::move(tabPaths), defaultTab](engine::TemplateContext& t, const std::string& path) {
                return tabset_detail::BuildAt(t, path, tabPaths, defaultTab, false);
              }));
}
// Over an array field of `count` toggles declared before it at `tabs`: the
// group sits on the array's own object.
template <class T, class B>
void TabSetField(engine::WidgetFields<T>& f, const std::string& tabs, engine::Ref<UITabSet> B::*member,
                 size_t count, std::optional<size_t> defaultTab = 0) {
  std::vector<std::string> paths;
  for (size_t i = 0; i < count; ++i) paths.push_back(engine::detail::FieldElementName(tabs, i));
  TabSetField(f, tabs, member, std::move(paths), defaultTab);
}

}  // namespace VORN
