#pragma once
// Loop lists whose cells are one choice. A horizontal list of tabs: its
// content holds the toggle group its cells join as they wake, so one tab is
// lit and tapping the lit one keeps it lit.
#include <string>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Toggle.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UITabSet.h"

namespace VORN {

// A loop list whose cells are one choice: its content holds the group the
// cells join; `allowSwitchOff` lets a tap on the lit cell turn it off.
template <class T, class L, class B>
void ChoiceListField(engine::WidgetFields<T>& f, std::string name, engine::Ref<L> B::*member, LoopListTemplate list,
                     bool allowSwitchOff) {
  f.Field(std::move(name), member,
          std::function<L*(engine::TemplateContext&, const std::string&)>(
              [list, allowSwitchOff](engine::TemplateContext& t, const std::string& path) {
                L* built = BuildLoopList<L>(t, path, list);
                // The cells join the set as the list makes them.
                if (built && built->content())
                  BuildTabSet(*built->content()->gameObject(), {}, std::nullopt, allowSwitchOff);
                return built;
              }));
}

template <class T, class L, class B>
void TabListField(engine::WidgetFields<T>& f, std::string name, engine::Ref<L> B::*member, LoopListTemplate list) {
  list.direction = LoopScrollRectDirection::Horizontal;
  ChoiceListField(f, std::move(name), member, std::move(list), false);
}

// A tab cell's toggle joins the group of the content it was placed under.
inline void JoinParentToggleGroup(engine::Toggle* toggle, engine::Transform* cell) {
  if (!toggle || !cell) return;
  if (engine::Transform* parent = cell->parent())
    if (auto* group = parent->gameObject()->GetComponent<engine::ToggleGroup>()) toggle->SetGroup(group);
}

}  // namespace VORN
